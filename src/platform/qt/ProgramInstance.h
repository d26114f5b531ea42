// One running program per user and display. The first start listens on a local socket in the
// user's private temporary folder; a later start on the same display hands the design files it
// was given to that program and ends, and the running program opens them.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The display this start shows its windows on: $WAYLAND_DISPLAY, else $DISPLAY without its
// screen number ("host:0.1" is "host:0"); empty without either.
QString ProgramDisplayName();

// The socket of the user's running program on this display: "com.zelkoworks.casavelt-<uid>"
// in ApplicationTemporaryPath(), followed by "@" and the display name (its characters other
// than letters, digits, '.' and '-' made '_') when there is a display.
QString ProgramSocketPath();

// The message a start hands over: a fixed head, the count of files, then each file's path
// (its bytes as the file system names it) after its length. Paths are absolute.
inline constexpr size_t kMaxHandedOverFiles = 256;
inline constexpr size_t kMaxHandedOverPathBytes = 4096;
inline constexpr size_t kMaxHandOverMessageBytes = 8 + 4 + kMaxHandedOverFiles * (4 + kMaxHandedOverPathBytes);

QByteArray HandOverMessage(const std::vector<std::string>& absolutePaths);

struct HandOverRead {
  enum class State { kIncomplete, kComplete, kRefused } state = State::kIncomplete;
  std::vector<std::string> paths;  // when complete
  std::string problem;             // when refused: why, in a few words
};
// Reads the bytes received so far (untrusted): incomplete while a well-formed message may
// still come; refused for a wrong head, a count or a length past its bound, an empty or
// relative path, a NUL in a path, or bytes after the message's end.
HandOverRead ReadHandOverMessage(const QByteArray& bytes);

// What a running program may hold of hand-overs it has not passed on yet (it passes one on
// only while no modal window waits for an answer), counted as the bytes of their paths and a
// fixed share for each. A start that would pass it is asked to come back, and waits.
inline constexpr size_t kHandOverHeldShareBytes = 64;
inline constexpr size_t kMaxHeldHandOverBytes = size_t(16) << 20;

// How long a start waits for a program that has not finished starting (it answers once its
// start-up is done) before it takes it for one that will never answer.
inline constexpr int kProgramStartUpWaitMs = 60000;

class ProgramInstance : public QObject {
  Q_OBJECT
 public:
  explicit ProgramInstance(const QString& socketPath, QObject* parent = nullptr);
  ~ProgramInstance() override;

  enum class Claim {
    kFirst,       // no program of the user ran on this display: this one listens for later starts
    kHandedOver,  // the running program took the files: this start ends
    kAlone,       // neither could be done (see outcome()): the program runs alone
  };
  // Hands the files (relative paths are taken from the working folder) to the running
  // program, or becomes the program later starts hand theirs to. The running program holds a
  // lock file beside the socket for its whole life; the start that takes the lock is the
  // first, so that two at once cannot both be, and a program that died (its lock went with
  // it) is replaced by the next start, the one waiting for its answer included. A running
  // program that takes no files within `answerWaitMs` leaves this one running alone, unless it
  // is still starting: it is waited for until its start-up has lasted `startUpWaitMs`. One
  // that holds all it may asks this start to come back, which it does for as long as asked.
  Claim claim(const QStringList& files, int answerWaitMs = 20000, int startUpWaitMs = kProgramStartUpWaitMs);
  // What the claim did, in a sentence for the user: why this start runs alone, or which
  // program took the files; empty for the first.
  const QString& outcome() const { return outcome_; }

  // Files handed over wait until the program can open them and `mayPassOn` (when set) allows;
  // from then on each hand-over is passed on as soon as it allows. Until then the program is
  // starting, and later starts wait for it.
  void setReady(std::function<bool()> mayPassOn = {});
  // Hand-overs taken and not yet passed on.
  size_t waitingHandOvers() const { return waiting_.size(); }
  // The bytes of held hand-overs past which a start is asked to come back (tests lower it).
  void setHeldBytesBound(size_t bytes) { heldBytesBound_ = bytes; }

 Q_SIGNALS:
  // Absolute paths another start handed over (possibly none: it asks to be shown).
  void filesReceived(const QStringList& paths);

 private:
  void acceptConnections();
  void passOnWaiting();
  Claim alone(const QString& why);
  size_t heldBytes() const;

  QString socketPath_;
  int socketFolder_ = -1;   // held open while the socket is reached through it
  QString socketAddress_;  // where the socket is bound and reached
  QString outcome_;
  QLocalServer* server_ = nullptr;
  int ownerLock_ = -1;
  int startingLock_ = -1;
  size_t heldBytesBound_ = kMaxHeldHandOverBytes;
  size_t waitingBytes_ = 0;
  bool ready_ = false;
  std::function<bool()> mayPassOn_;
  QTimer* retry_ = nullptr;
  struct Held {
    QStringList paths;
    size_t bytes = 0;
  };
  std::deque<Held> waiting_;
};
