// One version of a file's contents, to tell whether anyone changed the file since it was
// looked at: its size and a digest of its bytes (file times may be too coarse to tell a change
// made a moment later).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FileVersion {
  bool exists = false;  // a regular file that could be read whole
  int64_t size = 0;
  uint64_t digest[2] = {0, 0};
  bool operator==(const FileVersion&) const = default;
};
// The version of the regular file at `path` (following links); !exists when there is none
// or it cannot be read. Reads the file once, no more than its size when opened.
FileVersion FileVersionAt(const std::string& path);
// The version of a file that holds exactly these bytes: what was just read from a file or
// written to it, taken from the bytes in hand rather than from the file, which another
// program may have replaced a moment later.
FileVersion FileVersionOf(const void* data, size_t size);
