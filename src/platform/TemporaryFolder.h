// The application's private temporary folder, where undo snapshots and exchange
// files live.
#pragma once
#include <cstdint>
#include <string>

// $XDG_RUNTIME_DIR/com.zelkoworks.casavelt. Without the variable, the same folder in the
// runtime folder the system made for the user (/run/user/<uid>, a folder of the user's with
// mode 0700), so that starts with and without the variable meet; without that either,
// <temp>/com.zelkoworks.casavelt-<uid>, unless something not the user's own private folder
// is there already (another user may make it first): then
// <cache>/com.zelkoworks.casavelt-runtime, in $XDG_CACHE_HOME or ~/.cache. Does not create
// the folder.
std::string ApplicationTemporaryPath();
// Why the folder lies elsewhere than the temp location named after the user, in a sentence for
// the user; empty when it does not.
std::string ApplicationTemporaryPathNote();
// For tests: the folder holding the users' runtime folders ("/run/user").
void SetUsersRuntimeRootForTesting(const std::string& root);

// Creates ApplicationTemporaryPath() (see CreatePrivateFolder), and the cache folder it lies
// in when that is missing.
bool CreateApplicationTemporaryFolder();

// Bytes the user may still write in the file system of the folder at `path`; -1 when that
// cannot be told.
int64_t FreeBytesInFolder(const std::string& path);

// Makes sure `path` is a folder of ours, mode 0700: creates it when missing. Refuses
// (false) a symbolic link, something that is not a folder, a folder of another user
// and one that others may write to; a folder of ours that others may only read or
// enter is narrowed to 0700.
bool CreatePrivateFolder(const std::string& path);
