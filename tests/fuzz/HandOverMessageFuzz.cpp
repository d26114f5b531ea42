// libFuzzer target: the message a later start of the program hands to the running one, read
// from arbitrary bytes as they arrive on the socket. Every prefix of the bytes must read as
// incomplete or refused, never as complete before the whole message is there; a complete read
// holds only absolute paths within their bounds, and writing those paths again gives back the
// very bytes read.
#include <QByteArray>
#include <cstdlib>
#include <string>

#include "platform/qt/ProgramInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const HandOverRead whole = ReadHandOverMessage(bytes);
  if (whole.state == HandOverRead::State::kComplete) {
    if (whole.paths.size() > kMaxHandedOverFiles) abort();
    for (const std::string& path : whole.paths) {
      if (path.empty() || path.front() != '/' || path.size() > kMaxHandedOverPathBytes ||
          path.find('\0') != std::string::npos)
        abort();
    }
    if (HandOverMessage(whole.paths) != bytes) abort();
  }
  // The bytes as a socket may deliver them: a few prefixes of the message. A prefix of a
  // well-formed message waits for the rest; a prefix that is whole already leaves the bytes after
  // it to be refused.
  for (const qsizetype cut : {qsizetype(0), qsizetype(size / 3), qsizetype(size / 2), qsizetype(size) - 1}) {
    if (cut < 0 || cut >= qsizetype(size)) continue;
    const HandOverRead part = ReadHandOverMessage(bytes.left(cut));
    if (whole.state == HandOverRead::State::kComplete && part.state != HandOverRead::State::kIncomplete) abort();
    if (part.state == HandOverRead::State::kComplete && whole.state != HandOverRead::State::kRefused) abort();
  }
  return 0;
}
