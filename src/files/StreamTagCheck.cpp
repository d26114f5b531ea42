/*
 * Checks the order of tags in the design-file object stream. ObjectStreamTags keeps the open
 * bracket, the count of inner brackets and the last accepted tag, and ExpectShortTag checks one
 * fixed tag.
 */
#include "files/StreamTagCheck.h"

#include "files/ByteStream.h"
#include "files/FileTags.h"

bool ObjectStreamTags::accept(int16_t tag, int16_t extraEnd) {
  // Brackets may open only right after an object record.
  const bool afterRecord = previous_ == kTagObject;
  bool ok = false;
  switch (tag) {
    case kTagObject:
      ok = true;
      break;
    case kTagLayer:
    case kTagObjectsEnd:
      ok = open_ == 0;
      break;
    case kTagGroupBegin:
      ok = open_ == 0 && afterRecord;
      if (ok) open_ = tag;
      break;
    case kTagCabinetBegin:
      ok = afterRecord;
      // Inside an open bracket a cabinet opens an inner bracket; at the top it opens the bracket
      // itself.
      if (ok && open_) ++inner_;
      else if (ok) open_ = tag;
      break;
    case kTagInnerGroupBegin:
      ok = open_ != 0 && afterRecord;
      if (ok) ++inner_;
      break;
    case kTagInnerGroupEnd:
      ok = inner_ > 0;
      if (ok) --inner_;
      break;
    case kTagGroupEnd:
    case kTagCabinetEnd:
      // An end tag must match its opener with no inner bracket left open: 207 after 202 is
      // refused.
      ok = inner_ == 0 && open_ == (tag == kTagGroupEnd ? kTagGroupBegin : kTagCabinetBegin);
      if (ok) open_ = 0;
      break;
    default:
      ok = extraEnd != 0 && tag == extraEnd && open_ == 0;
      break;
  }
  if (ok) previous_ = tag;
  return ok;
}

bool ExpectShortTag(int16_t tag) {
  int16_t read = 0;
  ReadShort(&read);
  if (gStream.readError) return false;
  if (read != tag) {
    gStream.readError = true;
    return false;
  }
  return true;
}
