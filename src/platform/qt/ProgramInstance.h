// One running program per user. The first start listens on a local socket in the user's
// private temporary folder; a later start hands the design files it was given to that program
// and ends, and the running program opens them.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The socket of the user's running program: "com.zelkoworks.casavelt-<uid>" in
// ApplicationTemporaryPath().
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

class ProgramInstance : public QObject {
  Q_OBJECT
 public:
  explicit ProgramInstance(const QString& socketPath, QObject* parent = nullptr);
  ~ProgramInstance() override;

  enum class Claim {
    kFirst,       // no program of the user ran: this one listens for later starts
    kHandedOver,  // the running program took the files: this start ends
    kAlone,       // neither could be done (told on the standard error): the program runs alone
  };
  // Hands the files (relative paths are taken from the working folder) to the running
  // program, or becomes the program later starts hand theirs to. Starts take turns under a
  // lock file beside the socket, so that two at once cannot both become the first; a socket
  // left behind by a program that ended without removing it is replaced. A running program
  // that takes no files within `answerWaitMs` leaves this one running alone.
  Claim claim(const QStringList& files, int answerWaitMs = 20000);

  // Files handed over wait until the program can open them; from then on each hand-over is
  // passed on at once.
  void setReady();

 Q_SIGNALS:
  // Absolute paths another start handed over (possibly none: it asks to be shown).
  void filesReceived(const QStringList& paths);

 private:
  void acceptConnections();
  void deliver(const QStringList& paths);

  QString socketPath_;
  QLocalServer* server_ = nullptr;
  bool ready_ = false;
  std::vector<QStringList> waiting_;
};
