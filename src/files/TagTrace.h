// The tags the writers put in a stream, written through one call each so that a test can learn
// where every tag of a write stands (and take one out, or swap it, to see the reader refuse).
#pragma once
#include <cstdint>
#include <vector>

// A tag of the big-endian design-file family.
void WriteTag(int16_t tag);
// A tag of the little-endian exchange family.
void WriteStdTag(uint16_t tag);

// While one lives, the offset in the write of every tag written is noted.
class TagTrace {
 public:
  TagTrace();
  ~TagTrace();
  TagTrace(const TagTrace&) = delete;
  TagTrace& operator=(const TagTrace&) = delete;
  const std::vector<uint64_t>& offsets() const { return offsets_; }

 private:
  std::vector<uint64_t> offsets_;
  TagTrace* outer_;
};
