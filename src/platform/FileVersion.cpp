// Versions of files: a digest of their bytes.
#include "platform/FileVersion.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

FileVersion FileVersionAt(const std::string& path) {
  FileVersion version;
  if (path.empty()) return version;
  // Not blocking: a FIFO put in the file's place must not hang the caller.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return version;
  struct stat st;
  std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || XXH3_128bits_reset(state.get()) != XXH_OK) {
    ::close(fd);
    return version;
  }
  // The size seen when opened bounds the read; a file that grows meanwhile reads as changed.
  std::vector<uint8_t> buffer(size_t(1) << 16);
  const int64_t expected = int64_t(st.st_size);
  int64_t read = 0;
  bool ok = true;
  while (read < expected) {
    const size_t want = size_t(std::min<int64_t>(int64_t(buffer.size()), expected - read));
    const ssize_t got = ::read(fd, buffer.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;  // shorter than it was: the digest of what is there
      break;
    }
    XXH3_128bits_update(state.get(), buffer.data(), size_t(got));
    read += got;
  }
  ::close(fd);
  if (!ok) return version;
  const XXH128_hash_t digest = XXH3_128bits_digest(state.get());
  version.exists = true;
  version.size = read;
  version.digest[0] = digest.low64;
  version.digest[1] = digest.high64;
  return version;
}

FileVersion FileVersionOf(const void* data, size_t size) {
  FileVersion version;
  if (size > 0 && !data) return version;
  // The one-shot digest equals the piecewise one FileVersionAt takes of the same bytes.
  const XXH128_hash_t digest = XXH3_128bits(data, size);
  version.exists = true;
  version.size = int64_t(size);
  version.digest[0] = digest.low64;
  version.digest[1] = digest.high64;
  return version;
}
