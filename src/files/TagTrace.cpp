/*
 * Tag writes pass through here so that the innermost live TagTrace notes each tag's output offset.
 * Traces nest, and each one restores the outer trace's list when it is destroyed.
 */
#include "files/TagTrace.h"

#include "files/ByteStream.h"

namespace {
TagTrace* sTrace = nullptr;
std::vector<uint64_t>* sOffsets = nullptr;
}  // namespace

void WriteTag(int16_t tag) {
  if (sOffsets) sOffsets->push_back(OutputOffset());
  WriteShort(tag);
}

void WriteStdTag(uint16_t tag) {
  if (sOffsets) sOffsets->push_back(OutputOffset());
  WriteStdUShort(tag);
}

TagTrace::TagTrace() : outer_(sTrace) {
  sTrace = this;
  sOffsets = &offsets_;
}

// The restore is right only when traces are destroyed in the reverse order of their construction.
TagTrace::~TagTrace() {
  sTrace = outer_;
  sOffsets = outer_ ? &outer_->offsets_ : nullptr;
}
