// The private temporary folder: where it lies and how it is made safe to use.
#include "platform/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
// The identifier is used as the folder's name, or as the start of it, in each of the locations
// chosen below.
const char kBundleIdentifier[] = "com.zelkoworks.casavelt";
// Holds each user's runtime folder; tests may replace it, and an empty root makes
// UserRuntimeFolder give "" at once.
std::string sUsersRuntimeRoot = "/run/user";

// Keeps a lone "/", so "/tmp//" becomes "/tmp" while "/" stays "/".
std::string WithoutTrailingSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Only an absolute value counts. An unset, empty or relative variable gives "", so the caller
// falls through to its next choice.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? WithoutTrailingSlashes(value) : std::string();
}

// Whether `path` is a folder (not a link) of the user's that nobody else may write in.
bool IsOwnPrivateFolder(const std::string& path, bool onlyOwnerMayEnter) {
  struct stat st;
  // lstat is used so that a symbolic link to a folder is not taken for the folder. The folder must
  // also belong to the real user id.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  // With onlyOwnerMayEnter, every group and other bit must be clear. Otherwise only the group and
  // other write bits are checked, so 0755 passes but 0775 fails.
  return (st.st_mode & (onlyOwnerMayEnter ? 077 : (S_IWGRP | S_IWOTH))) == 0;
}

// Gives the runtime folder under the root named by this user's id, but only when it is the user's
// with no group or other access; otherwise "".
std::string UserRuntimeFolder() {
  if (sUsersRuntimeRoot.empty()) return {};
  const std::string folder = sUsersRuntimeRoot + "/" + std::to_string(unsigned(::getuid()));
  return IsOwnPrivateFolder(folder, true) ? folder : std::string();
}

// With TMPDIR unset or relative the base is /tmp. A TMPDIR of "/" is cleared so the result does
// not start with "//"; for user id 1000 and no TMPDIR the result is "/tmp/<identifier>-1000".
std::string NamedTemporaryPath() {
  std::string base = AbsoluteVariable("TMPDIR");
  if (base.empty()) base = "/tmp";
  if (base == "/") base.clear();
  return base + "/" + kBundleIdentifier + "-" + std::to_string(unsigned(::getuid()));
}

// Something other than the user's own private folder at the named temp location.
bool NamedTemporaryPathTaken(const std::string& path) {
  struct stat st;
  // When nothing is at the path it is not taken, since the folder can still be made there. The
  // looser check is used because CreatePrivateFolder narrows a readable folder to 0700.
  return ::lstat(path.c_str(), &st) == 0 && !IsOwnPrivateFolder(path, false);
}

// Uses XDG_CACHE_HOME when it is absolute, else $HOME/.cache. A home of "/", or no home, gives "",
// which means there is no cache fallback.
std::string CacheFolder() {
  std::string cache = AbsoluteVariable("XDG_CACHE_HOME");
  if (!cache.empty()) return cache;
  const std::string home = AbsoluteVariable("HOME");
  return home.empty() || home == "/" ? std::string() : home + "/.cache";
}
}  // namespace

void SetUsersRuntimeRootForTesting(const std::string& root) { sUsersRuntimeRoot = WithoutTrailingSlashes(root); }

std::string ApplicationTemporaryPath() {
  const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
  // A runtime variable of exactly "/" yields "/<identifier>" rather than "//<identifier>".
  if (!runtime.empty()) return (runtime == "/" ? std::string() : runtime) + "/" + kBundleIdentifier;
  const std::string own = UserRuntimeFolder();
  if (!own.empty()) return own + "/" + kBundleIdentifier;
  const std::string named = NamedTemporaryPath();
  const std::string cache = CacheFolder();
  // The cache is used only when the named path is taken and a cache folder is known. With no
  // cache, the taken path is still returned, and CreatePrivateFolder then refuses it.
  if (!NamedTemporaryPathTaken(named) || cache.empty()) return named;
  return cache + "/" + kBundleIdentifier + "-runtime";
}

std::string ApplicationTemporaryPathNote() {
  // Follows the same order of choices as ApplicationTemporaryPath, so a note appears only when
  // both runtime choices fail and the named path is taken.
  if (!AbsoluteVariable("XDG_RUNTIME_DIR").empty() || !UserRuntimeFolder().empty()) return {};
  const std::string named = NamedTemporaryPath();
  if (!NamedTemporaryPathTaken(named)) return {};
  if (CacheFolder().empty())
    return "The folder " + named + " was made by another user, or is not private, and no cache folder is known.";
  return "The folder " + named + " was made by another user, or is not private; casavelt keeps its temporary files "
         "in " + ApplicationTemporaryPath() + " instead.";
}

bool CreateApplicationTemporaryFolder() {
  const std::string path = ApplicationTemporaryPath();
  const std::string cache = CacheFolder();
  // Only when the chosen path lies inside the cache folder are its missing parents made; mkdir
  // alone would not make them. Errors are ignored here because CreatePrivateFolder reports the
  // failure.
  if (!cache.empty() && path.rfind(cache + "/", 0) == 0) {
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
  }
  return CreatePrivateFolder(path);
}

int64_t FreeBytesInFolder(const std::string& path) {
  struct statvfs fs;
  // f_bavail counts the blocks free to unprivileged users, in units of f_frsize. The product is
  // capped at INT64_MAX.
  if (path.empty() || ::statvfs(path.c_str(), &fs) != 0) return -1;
  const uint64_t bytes = uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
  return bytes > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(bytes);
}

bool CreatePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  // An entry that already exists is not an error here; the checks through the descriptor decide
  // whether it may be used.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // Check what is there now through a descriptor, so that the checks and the mode
  // change apply to the same folder.
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // Opening fails on a symbolic link because of O_NOFOLLOW, and on anything that is not a folder
  // because of O_DIRECTORY.
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  // Only the permission bits are compared, so a folder already at 0700 is left alone. One at 0755
  // is narrowed to 0700 through the same descriptor that was checked.
  if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ok;
}
