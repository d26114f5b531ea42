// The plug-in exchange file: writers of every record and their reading mirrors.
#include "files/PlugInFile.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/AttachmentRecords.h"
#include "files/ByteStream.h"
#include "files/CabinetFile.h"
#include "files/ObjectRecords.h"
#include "files/ObjectValidation.h"
#include "files/SideBlocks.h"
#include "files/StreamState.h"
#include "files/TagTrace.h"
#include "model/Attachments.h"
#include "model/CabinetState.h"
#include "model/CustomTextures.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Grouping.h"
#include "model/ParallelObjects.h"
#include "model/ViewProjection.h"
#include "files/DesignFile.h"
#include "files/TopoGridFile.h"
#include "model/LiveViews.h"
#include "model/Palettes.h"
#include "model/Plants.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/TextureFace.h"
#include "platform/Strings.h"

namespace {

// Objects inside objects (trim profiles, definitions) nest at most this deep in a stream.
constexpr int kMaxNesting = 16;
// Roof definition parts of this type go to the last part list.
constexpr int16_t kObjRoofOtherPart = 165;
// Depth of ReadAPlugInObject calls in progress. A wall point's trim profile or a definition part
// reads an object inside an object, so the count rises with each nested read and drops on every
// way out.
int sNesting = 0;

// Sets the shared stream error. Every reader here checks StreamFailed, so after this call the
// remaining reads yield nothing usable and the read loops stop.
void Fail() { gStream.readError = true; }

// ---- Little-endian primitives ----
void W8(uint8_t v) { WriteSome(&v, 1); }
void W16(uint16_t v) { WriteStdUShort(v); }
void W32(uint32_t v) { WriteStdULong(v); }
void WF(float v) { WriteStdFloat(v); }
uint8_t R8() { return ReadByte(); }
uint16_t R16() { return ReadStdUShortValue(); }
uint32_t R32() { return ReadStdULongValue(); }
float RF() {
  float v = 0;
  ReadStdFloat(&v);
  return v;
}

// A 32-bit byte count followed by the bytes, with no terminator. Null writes a count of 0. The
// length stops at `max`, so a full 64-byte field passed with max 63 writes 63 bytes.
void WStr(const char* s, size_t max = 1u << 30) {
  const size_t n = s ? strnlen(s, max) : 0;
  W32(static_cast<uint32_t>(n));
  if (n) WriteSome(s, static_cast<uint32_t>(n));
}
// A counted string: the count is checked against the bytes left before anything is made.
// Null (nothing stored) for a count of 0 or less; the stream fails for a count past the end.
char* RStrAlloc() {
  const int32_t n = static_cast<int32_t>(R32());
  if (n <= 0 || StreamFailed()) return nullptr;
  if (static_cast<uint32_t>(n) > GetRemaining()) {
    Fail();
    return nullptr;
  }
  // The extra zeroed bytes end the string: for a count of 3, 8 bytes are cleared and 3 are filled.
  // The result is always a NUL-terminated C string that the caller frees.
  char* s = static_cast<char*>(calloc(1, static_cast<size_t>(n) + 5));
  if (!s) {
    Fail();
    return nullptr;
  }
  ReadSome(s, static_cast<uint32_t>(n));
  return s;
}
// A counted string into a fixed field: cut to the field, all bytes consumed.
void RStrField(char* field, size_t size) {
  // The count is read as signed, so a count with its top bit set is negative. Like 0, it reads no
  // bytes and empties the field.
  const int32_t n = static_cast<int32_t>(R32());
  if (n <= 0 || StreamFailed()) {
    field[0] = 0;
    return;
  }
  if (static_cast<uint32_t>(n) > GetRemaining()) {
    Fail();
    return;
  }
  // `n` was already checked against the bytes left, so ReadFixedString cannot run past the data
  // while it consumes all `n` bytes.
  ReadFixedString(field, size, static_cast<uint32_t>(n));
}
// Reads and frees a counted string for a field the reader does not keep. A count past the end
// fails the stream just as in RStrAlloc.
void SkipStr() { free(RStrAlloc()); }

// Three 16-bit channels in red, green, blue order. RColor reads them back in the same order.
void WColor(const RGBColor& c) {
  W16(c.red);
  W16(c.green);
  W16(c.blue);
}
void RColor(RGBColor* c) {
  c->red = R16();
  c->green = R16();
  c->blue = R16();
}
// Signed components go out as their 16-bit pattern and RScale casts them back, so -1 travels as
// 0xFFFF and returns as -1.
void WScale(ShortPoint s) {
  W16(static_cast<uint16_t>(s.x));
  W16(static_cast<uint16_t>(s.y));
}
void RScale(ShortPoint* s) {
  s->x = static_cast<int16_t>(R16());
  s->y = static_cast<int16_t>(R16());
}

// A texture ID field at the version being written.
void WTex(int32_t id) {
  // Before 8000 the raw 32-bit ID is written. From 8000 up to 10000 a palette ID is replaced by
  // its palette's texture ID, since those versions write no palettes. From 10000 the palette ID is
  // kept, because palettes travel with the document state.
  const int32_t v = sWriteVersion;
  if (v < kVersionExchange8000) {
    W32(static_cast<uint32_t>(id));
    return;
  }
  if (v < kVersionExchange10000 && IsTextureAPalette(id)) id = GetPaletteTextureID(id);
  WriteStdTextureID(id);
}
int32_t RTex() {
  // Must mirror WTex's split on version: below 8000 a plain 32-bit word, from 8000 the Std texture
  // ID form.
  if (sInputVersion < kVersionExchange8000) return static_cast<int32_t>(R32());
  return ReadStdTextureID();
}

// A palette-linked slot takes the entry's colour and scale before it is written, in the design
// as in the file.
RGBColor PaletteColor16(int32_t id) {
  // A colour with every channel at 255 or less is taken as 8-bit and widened by 257, which maps 0
  // to 0, 128 to 32896 and 255 to 65535. Any channel above 255 marks the colour as already 16-bit,
  // and it passes unchanged.
  RGBColor c = GetPaletteRGBColor(id);
  if (c.red <= 255 && c.green <= 255 && c.blue <= 255)
    c = {static_cast<uint16_t>(c.red * 257), static_cast<uint16_t>(c.green * 257),
         static_cast<uint16_t>(c.blue * 257)};
  return c;
}
void ResolvePaletteSlot(int32_t id, ShortPoint* scale, RGBColor* color) {
  // A slot that is not a palette keeps its own colour and scale. A palette slot's values are
  // overwritten in the caller's object, so the design in memory matches what is written.
  if (!IsTextureAPalette(id)) return;
  *color = PaletteColor16(id);
  *scale = GetPaletteTextureScale(id);
}
void WSlot(int32_t id, ShortPoint* scale, RGBColor* color) {
  // Slot layout is texture ID field, scale, colour. RSlot reads the same three in the same order.
  ResolvePaletteSlot(id, scale, color);
  WTex(id);
  WScale(*scale);
  WColor(*color);
}
void RSlot(int32_t* id, ShortPoint* scale, RGBColor* color) {
  *id = RTex();
  RScale(scale);
  RColor(color);
}
void WTrimSlot(TrimSlot& s) {
  // A trim slot holds its scale as two separate shorts. They are packed into a point for WSlot,
  // and any palette scale is copied back into them.
  ShortPoint scale{s.textureWidth, s.textureHeight};
  WSlot(s.textureID, &scale, &s.color);
  s.textureWidth = scale.x;
  s.textureHeight = scale.y;
}
void RTrimSlot(TrimSlot* s) {
  ShortPoint scale{};
  RSlot(&s->textureID, &scale, &s->color);
  s->textureWidth = scale.x;
  s->textureHeight = scale.y;
}

void WRect(const FloatRect& r) {
  WF(r.floatTop);
  WF(r.floatLeft);
  WF(r.floatBottom);
  WF(r.floatRight);
}
void RRect(FloatRect* r) {
  r->floatTop = RF();
  r->floatLeft = RF();
  r->floatBottom = RF();
  r->floatRight = RF();
}

bool IsCustomStyle(int16_t style) { return style == kDoorCustom || style == kWindowCustom; }

// A count of entries of at least `minBytes` each: false (and the stream failed when the bytes
// left cannot hold them) for anything but a usable count.
bool RCount(int32_t* n, uint32_t minBytes) {
  *n = static_cast<int32_t>(R32());
  // A count of 0 or below returns false without failing the stream, so callers treat it as an
  // empty list.
  if (StreamFailed() || *n <= 0) return false;
  // Dividing the bytes left, rather than multiplying the count, keeps the test from overflowing.
  // With 500 bytes left and 84 per entry at most 5 entries fit, so a count of 10 fails the stream
  // before anything is allocated.
  if (static_cast<uint32_t>(*n) > GetRemaining() / minBytes) {
    Fail();
    return false;
  }
  return true;
}

bool KeepsChildrenInData(int16_t t) {
  // These types write their children inside their own data record. The list and floor writers
  // therefore do not write those children again as separate objects.
  return t == kObjWall || t == kObjDeck || t == kObjRoof || t == kObjRoofPanel;
}

// A group whose first member is of this type is written without a frame: at the top of a
// floor with its members after it, in a list a record holds as its members.
constexpr int16_t kTypeOfUnframedGroups = 102;

// The tag the layout puts here (16 bits; the palette records' 32): anything else fails the
// stream.
bool TagRead(uint32_t read, uint32_t tag) {
  // A stream that has already failed answers false without comparing, so a chain of expected tags
  // stops at the first failure.
  if (StreamFailed()) return false;
  if (read != tag) {
    Fail();
    return false;
  }
  return true;
}
bool ExpectTag(uint16_t tag) { return TagRead(R16(), tag); }
bool ExpectTag32(uint32_t tag) { return TagRead(R32(), tag); }

// ---- Lists of objects a record holds ----

void WriteListEntry(Objex* obj, bool top, int openBrackets);

// The members of a group in a list written without a bracket of its own: a group among them is
// written as its members.
void WriteUnbracketedMembers(Objex* group, int openBrackets) {
  // The recursion flattens nested groups. A group member adds no bracket of its own here, only its
  // members, each written at the same bracket depth.
  for (Objex* c = group->firstChild; c; c = c->next) {
    if (c->type != kObjGroup) WriteListEntry(c, false, openBrackets);
    else WriteUnbracketedMembers(c, openBrackets);
  }
}

// One object of a list a record holds, `top` when it stands at the list's top, inside
// `openBrackets` brackets of that list (none at its top, whatever stands around the record).
void WriteListEntry(Objex* obj, bool top, int openBrackets) {
  if (!obj) return;
  // Exchange 5000 leaves user plants out entirely, children included, just as WriteAPlugInObject
  // does.
  if (sWriteVersion == kVersionExchange5000 && obj->type == kObjPlant && obj->subtype == kSubUserPlant)
    return;
  const int16_t t = obj->type;
  // A dimension info object writes no record of its own, but its children can still follow below.
  if (t != kObjDimensionInfo) {
    WriteStdTag(kTagExchangeObject);
    WritePlugInObjectInfo(obj);
    WritePlugInObjectPoints(obj);
    WritePlugInObjectData(obj);
  }
  // The children of walls, decks, roofs and roof panels were already written by
  // WritePlugInObjectData, so nothing more follows them.
  if (KeepsChildrenInData(t)) return;
  // An empty group in a bracket is bracketed too: the reader drops a group record in a bracket
  // that no bracket of its own follows.
  const bool emptyInner = t == kObjGroup && !obj->firstChild && openBrackets > 0;
  if (!obj->firstChild && !emptyInner) return;
  // A group whose first member has the unframed type gets no bracket unless it is an empty inner
  // group. Such a group falls into WriteUnbracketedMembers below.
  const bool group = t == kObjGroup && (emptyInner || obj->firstChild->type != kTypeOfUnframedGroups);
  const bool inner = group && openBrackets > 0;
  // Trace for a top group G holding A and a group H that holds B. G writes the group begin tag,
  // and A follows at depth 1. H is inner at depth 1, so it writes the inner begin, then B, then
  // the inner end. G's group end closes it.
  const bool bracket = group && (top || inner);
  // A group below the list's top, outside any bracket, cannot carry one. It is replaced by its
  // members at the current depth.
  if (!bracket && t == kObjGroup) {
    WriteUnbracketedMembers(obj, openBrackets);
    return;
  }
  bool cabinet = false;
  if (bracket) {
    // A cabinet without its state is bracketed as a plain group: its reader expects a state.
    cabinet = obj->subtype == kSubCabinet && obj->typeData;
    if (cabinet) {
      auto* state = static_cast<CabinetState*>(obj->typeData);
      state->elevation = obj->baseElevation;
      WriteStdTag(kTagExchangeCabinetBegin);
      DoWritePlugInCabinetState(state, obj->baseElevation);
    } else {
      WriteStdTag(inner ? kTagExchangeInnerGroupBegin : kTagExchangeGroupBegin);
    }
  }
  for (Objex* c = obj->firstChild; c; c = c->next) WriteListEntry(c, false, openBrackets + (bracket ? 1 : 0));
  // An inner bracket, cabinet or not, closes with the inner end tag. Only a bracket at the list's
  // top closes with the cabinet end or the group end.
  if (bracket) WriteStdTag(inner ? kTagExchangeInnerGroupEnd : cabinet ? kTagExchangeCabinetEnd : kTagExchangeGroupEnd);
}

void WriteExchangeList(Objex* head) {
  // Every object of the chain is written as standing at the list's top with no bracket open, so
  // each group there gets a full group or cabinet bracket.
  for (Objex* o = head; o; o = o->next) WriteListEntry(o, true, 0);
}

// Reads a list a record holds, after its begin tag, up to and with `endTag`. Each object at the
// list's top is read on `layer` without being put on it, left without a layer and handed to
// `take`, which owns it from then on and answers whether it kept it; the groups' brackets fill
// them as they were written. The members of a group `take` did not keep are objects of the
// list's top, as the design file reads them. Without a layer everything is read and dropped.
// Any tag out of its place, a bracket left open or a list cut off fails the stream.
template <typename Take>
void ReadExchangeList(uint16_t endTag, Layer* layer, Take take) {
  // Objects read with no layer given are built on this empty layer, collected in `dropped` and
  // deleted once the list ends.
  Layer scratch{};
  std::vector<Objex*> dropped;
  ReadGroupBracket bracket;
  bool cabinet = false;    // whether the open bracket is a cabinet's
  Objex* last = nullptr;   // the object read last at the list's top, while the list keeps it
  bool refused = false;    // the object read last at the list's top was a group not kept
  int passedOver = 0;      // brackets of groups not kept still open
  bool passedCabinet = false;  // whether the outermost of those is a cabinet's
  while (!StreamFailed()) {
    // Running out of data before `endTag` means the list was cut off, which fails the stream.
    if (StreamAtEnd()) {
      Fail();
      break;
    }
    const uint16_t tag = R16();
    if (StreamFailed()) break;
    if (tag == endTag) {
      // Meeting the end tag while a bracket is still open, whether of a kept group or of one
      // passed over, fails the stream.
      if (bracket.IsOpen() || passedOver) Fail();
      break;
    }
    // `afterRefused` holds only for the tag right after a refused group's record. A bracket
    // belonging to a refused group must follow that record at once to be passed over.
    const bool afterRefused = refused;
    refused = false;
    switch (tag) {
      case kTagExchangeObject: {
        // The object is built on the given layer, or on scratch, without being appended to it.
        // Reading nested objects raises sNesting inside this call.
        Objex* obj = ReadAPlugInObject(layer ? layer : &scratch, false);
        if (StreamFailed()) {
          DeleteObj(obj);
          break;
        }
        if (bracket.IsOpen()) {
          // Inside an open bracket the object goes to the bracket, not to `take`, and `last` is
          // left as it was.
          bracket.Link(obj);
        } else if (!obj) {
          last = nullptr;
        } else {
          obj->layer = nullptr;
          const bool group = obj->type == kObjGroup;
          if (!layer) {
            dropped.push_back(obj);
            last = obj;
          } else {
            // `last` stays set only for a kept object, so a group that `take` refused can never
            // open a bracket of its own.
            last = take(obj) ? obj : nullptr;
          }
          refused = group && !last;
        }
        break;
      }
      case kTagExchangeGroupBegin:
        // A group bracket opens only at the top, right after a kept group's record. Right after a
        // refused group it is counted in `passedOver` instead. Anywhere else it fails the stream.
        if (!bracket.IsOpen() && !passedOver && last && last->type == kObjGroup) {
          bracket.Open(last);
          cabinet = false;
        } else if (!passedOver && afterRefused) {
          passedOver = 1;
          passedCabinet = false;
        } else {
          Fail();
        }
        break;
      case kTagExchangeCabinetBegin:
        if (bracket.IsOpen()) {
          // A cabinet begin inside an open bracket is handed to the bracket. At the top it needs a
          // kept group, and `cabinet` records whether the state could be opened on it, which fixes
          // the end tag it needs.
          bracket.OpenCabinet(nullptr, DoReadPlugInCabinetState);
        } else if (!passedOver && last && last->type == kObjGroup) {
          cabinet = bracket.OpenCabinet(last, DoReadPlugInCabinetState) != nullptr;
        } else if (afterRefused) {
          // For a refused group the cabinet state is still read, to keep the stream in step, and
          // then freed. Only the first such bracket records that its end must be a cabinet end.
          free(DoReadPlugInCabinetState());
          if (!passedOver++) passedCabinet = true;
        } else {
          Fail();
        }
        break;
      case kTagExchangeInnerGroupBegin:
        // Inner brackets nest inside an open bracket. While groups are being passed over, an inner
        // bracket deepens the count only when it follows a refused group's record.
        if (bracket.IsOpen()) bracket.OpenInner();
        else if (passedOver && afterRefused) ++passedOver;
        else Fail();
        break;
      case kTagExchangeInnerGroupEnd:
        // An inner end closes the innermost inner bracket. While groups are passed over it only
        // pops a level and never the outermost one, which needs a group or cabinet end.
        if (bracket.InInner()) bracket.CloseInner();
        else if (passedOver > 1) --passedOver;
        else Fail();
        break;
      case kTagExchangeGroupEnd:
      case kTagExchangeCabinetEnd: {
        const bool cabinetEnd = tag == kTagExchangeCabinetEnd;
        // The outer bracket closes only when no inner bracket is open and the end tag's kind
        // matches how it opened. Its group's bounds are refreshed from the members read.
        if (bracket.IsOpen() && !bracket.InInner() && cabinet == cabinetEnd) {
          UpdateObjectRootBounds(bracket.group, 0, 1);
          bracket.Close();
          last = nullptr;
        } else if (passedOver == 1 && passedCabinet == cabinetEnd) {
          passedOver = 0;
          last = nullptr;
        } else {
          Fail();
        }
        break;
      }
      default:
        Fail();
        break;
    }
  }
  // A list cut short by failure still bounds and closes an open bracket, so the partly filled
  // group it holds is left with bounds from its members.
  if (bracket.IsOpen()) UpdateObjectRootBounds(bracket.group, 0, 1);
  bracket.Close();
  for (Objex* o : dropped) DeleteObj(o);
}

// An embedded trim profile after its 210: none when 211 follows, else one object (a group with
// its members) and 211.
Objex* ReadTrimProfile(Layer* layer) {
  // The begin tag must come first. Without it the stream fails and no profile is returned.
  if (!ExpectTag(kTagExchangeTrimObjectBegin)) return nullptr;
  Objex* profile = nullptr;
  ReadExchangeList(kTagExchangeTrimObjectEnd, layer, [&profile](Objex* obj) {
    // A second object in a profile list fails the stream. It is deleted here because `take` owns
    // whatever it is given.
    if (profile) {
      // A profile is one object.
      Fail();
      DeleteObj(obj);
      return false;
    }
    profile = obj;
    return true;
  });
  // On any failure the one object read is discarded, so the caller gets either a whole profile or
  // null.
  if (StreamFailed()) {
    DeleteObj(profile);
    return nullptr;
  }
  return profile;
}

void WriteProfile(Objex* profile) {
  WriteStdTag(kTagExchangeTrimObjectBegin);
  // The profile is written as the top of its own list, so a group profile gets the full bracket
  // that ReadExchangeList expects.
  WriteListEntry(profile, true, 0);
  WriteStdTag(kTagExchangeTrimObjectEnd);
}

// From 8000 a wall point writes trim blocks that can carry profiles. Older versions store only the
// two trim codes per point.
bool WritesTrimBlocks(int32_t v) { return v >= kVersionExchange8000; }

}  // namespace

// Only these six versions are written or accepted. ReadPlugInHeader refuses a file of any other
// version.
bool IsExchangeVersion(int32_t v) {
  return v == kVersionExchange5000 || v == kVersionExchange7500 || v == kVersionExchange8000 ||
         v == kVersionExchange9000 || v == kVersionExchange10000 || v == kVersionExchange11000;
}

int32_t ExchangeWriteVersion(int32_t fileVersion) {
  // For example, a version at or above 11000 writes 11000, and an exchange version such as 7500 is
  // written as it is. Any other version, such as one lying between exchange versions, falls to
  // 11000.
  if (fileVersion >= kVersionExchange11000) return kVersionExchange11000;
  return IsExchangeVersion(fileVersion) ? fileVersion : kVersionExchange11000;
}

// ---- Header ----

void DoWritePlugInHeader() {
  // The document ID, the version, the platform and two placeholder strings. ReadPlugInHeader keeps
  // only the version and the platform.
  W32(gCurDocument ? static_cast<uint32_t>(gCurDocument->itsDocID) : 0);
  W32(static_cast<uint32_t>(sWriteVersion));
  W16(static_cast<uint16_t>(kPlatformApple));
  WStr("not used");
  WStr("not used");
}

// ---- Document state ----

namespace {

// The height is stored negated; the negation wraps, so the lowest height comes back as itself.
void WFont(const LOGFONT& f) {
  // For example, a height of 12 is stored as 0xFFFFFFF4, and RFont's 0 minus that gives 12 back. A
  // height of -12 is stored as 12.
  W32(0u - static_cast<uint32_t>(f.lfHeight));
  W32(static_cast<uint32_t>(f.lfWeight));
  W8(f.lfItalic);
  W8(f.lfUnderline);
  // The face name is cut one byte short of its field, so the field read back keeps room for its
  // terminator.
  WStr(f.lfFaceName, sizeof f.lfFaceName - 1);
}
void RFont(LOGFONT* f) {
  f->lfHeight = static_cast<int32_t>(0u - R32());
  f->lfWeight = static_cast<int32_t>(R32());
  f->lfItalic = R8();
  f->lfUnderline = R8();
  RStrField(f->lfFaceName, sizeof f->lfFaceName);
}
// A material of the document state: colour, texture ID field, scale; palette-resolved.
void WMaterial(RGBColor* color, int32_t id, ShortPoint* scale) {
  // The same palette resolution as WSlot, but in colour, ID, scale order, which is the order
  // DoReadPlugInDocState reads a material in.
  ResolvePaletteSlot(id, scale, color);
  WColor(*color);
  WTex(id);
  WScale(*scale);
}
void WPoint(FloatPoint p) {
  WF(p.floatH);
  WF(p.floatV);
}
void RPoint(FloatPoint* p) {
  p->floatH = RF();
  p->floatV = RF();
}

}  // namespace

void DoWritePlugInDocState() {
  DocState* d = CurDocState();
  // Without a document state nothing is written, not even the tag.
  if (!d) return;
  const int32_t v = sWriteVersion;
  WriteStdTag(kTagExchangeDocState);                                     // 1
  W8(d->constraintFlag3), W8(d->snapToGrid);                         // 2
  WPoint(d->gridSpacing), WPoint(d->gridSnap);                       // 3
  W16(static_cast<uint16_t>(d->newPenStyle));                        // 4
  WF(static_cast<float>(d->newLineWeight));                          // 5
  WRect(d->planBounds);                                              // 6
  W16(static_cast<uint16_t>(d->dimArrowStyle));                      // 7
  WColor(d->newPenColor);                                            // 8
  for (const RGBColor& c : d->planColors) WColor(c);                 // 9
  WColor(d->annotationColor);                                        // 10
  WColor(d->foundationColor2);                                       // 11
  WFont(d->font);                                                    // 12
  WFont(gTextFontInfo);                                              // 13
  // Every version-gated field here is read by DoReadPlugInDocState under the same test on the
  // input version. A gate on only one side would shift every field after it.
  if (v >= kVersionExchange8000) W16(static_cast<uint16_t>(d->planScaleChoice));  // 14
  WF(d->planScale), W16(static_cast<uint16_t>(d->curveSegments)), WF(d->zoomFactor);  // 15
  W16(static_cast<uint16_t>(d->viewSetting12)), W16(static_cast<uint16_t>(d->dimTextSize)),
      W16(static_cast<uint16_t>(d->measureSystem));                  // 16
  WF(d->walkAngle), WPoint(d->walkPosition);                         // 17
  WF(d->walkElevation);                                              // 18
  // The background material carries the lot texture scale, and the lot material carries the
  // perimeter scale. The reader fills the same fields from the same places, so both sides must
  // keep this pairing.
  WMaterial(&d->background3DColor, d->backgroundTextureID, &d->lotTextureScale);  // 19
  WMaterial(&d->lotColor, d->lotTextureID, &d->perimeterTextureScale);            // 20
  W16(static_cast<uint16_t>(d->navigationMode)), WF(d->flyPitch), WF(d->flyAngle);  // 21
  WF(d->flyAltitude), WPoint(d->lookOffset);                         // 22
  for (int32_t c : d->colorTable)                                    // 23
    for (int shift = 0; shift < 24; shift += 8) W16(static_cast<uint16_t>((c >> shift) & 0xFF));
  WF(d->plantAge), W16(static_cast<uint16_t>(d->gridStyle));         // 24
  WStr(d->traceImagePath, sizeof d->traceImagePath - 1);             // 25
  W8(d->traceImageVisible), WF(d->traceImageScaleX), WF(d->traceImageScaleY), W8(d->drawSetting1),
      W8(d->showCallouts), W8(d->renderSetting1);                    // 26
  WF(d->setting153), WF(d->setting154), WF(d->setting155), W32(static_cast<uint32_t>(d->renderSetting3)),
      WF(d->viewSetting11);                                          // 27
  for (int32_t m : d->planMasks) W32(static_cast<uint32_t>(m));      // 28
  W32(static_cast<uint32_t>(d->newObjectPlanMask));
  W32(static_cast<uint32_t>(d->currentPlanMask));                    // 29
  W8(d->shadowsOn), WF(d->baseElevation);                            // 30
  for (int32_t l : {d->setting215, d->setting216, d->setting217, d->setting218, d->setting219})
    W32(static_cast<uint32_t>(l));                                   // 31
  W8(d->setting220), W32(static_cast<uint32_t>(d->viewSetting5)), W8(d->soffitRight),
      WF(d->wallSetting2);                                           // 32
  W32(d->nextObjectID), W32(d->nextPointID);                         // 33
  if (v >= kVersionExchange8000) {
    W8(d->sunShadows), WF(d->sunAngle1), WF(d->sunAngle2);           // 34
    W16(static_cast<uint16_t>(d->sunSetting1)), W16(static_cast<uint16_t>(d->sunSetting2)),
        WF(d->viewSetting14), WF(d->viewSetting6);                   // 35
    WF(d->topoGridSpacing), WStr(d->topoPath, sizeof d->topoPath - 1);  // 36
    W32(static_cast<uint32_t>(d->generalSetting2)), W32(static_cast<uint32_t>(d->generalSetting3)),
        W32(static_cast<uint32_t>(d->generalSetting4));              // 37
  }
  if (v >= kVersionExchange9000) {
    WF(d->fenceParam1), WF(d->fenceParam2), WF(d->fenceParam3), WF(d->fenceParam4),
        WF(d->fenceParam5);                                          // 38
    WF(d->skylightWidth), WF(d->skylightLength), WF(d->skylightSetting1),
        W32(static_cast<uint32_t>(d->generalSetting1)), W8(d->showTopoLines);  // 39
    WColor(d->topoLineColor), W16(static_cast<uint16_t>(d->imperialReadout)),
        W16(static_cast<uint16_t>(d->metricReadout)), W16(static_cast<uint16_t>(d->angleReadout));  // 40
    WF(d->setting311), W8(d->viewSetting7), W8(d->viewSetting8), W8(d->viewSetting9),
        W8(d->navigationSubMode), W8(d->viewSetting10);              // 41
    W16(static_cast<uint16_t>(d->navigationStep)), W16(static_cast<uint16_t>(d->shadowQuality)),
        W16(d->viewSetting3), W32(static_cast<uint32_t>(d->viewSetting13)),
        W16(static_cast<uint16_t>(d->cutAwayPlane)), W8(d->sceneSetting1);  // 42
  }
  if (v >= kVersionExchange11000) WColor(d->sceneColor), WColor(d->setting320);  // 43
  // From 10000 the live views and then the palettes close the state block.
  if (v >= kVersionExchange10000) {                                  // 44
    DoWritePlugInLiveViews();
    DoWritePlugInPalettes();
  }
}

void DoReadPlugInDocState() {
  DocState* d = CurDocState();
  if (!d) return;
  const int32_t v = sInputVersion;
  // A missing state tag fails the stream and leaves the state unread.
  if (!ExpectTag(kTagExchangeDocState)) return;
  d->constraintFlag3 = R8(), d->snapToGrid = R8();
  RPoint(&d->gridSpacing), RPoint(&d->gridSnap);
  d->newPenStyle = static_cast<int16_t>(R16());
  {
    const float w = RF();
    // Weights that are not finite or are out of 16-bit range become 1. Others are truncated toward
    // zero, so 2.7 gives 2 and -2.7 gives -2.
    d->newLineWeight = std::isfinite(w) && std::fabs(w) < 32767.0f ? static_cast<int16_t>(w) : 1;
  }
  RRect(&d->planBounds);
  d->dimArrowStyle = static_cast<int16_t>(R16());
  RColor(&d->newPenColor);
  for (RGBColor& c : d->planColors) RColor(&c);
  RColor(&d->annotationColor);
  RColor(&d->foundationColor2);
  RFont(&d->font);
  RFont(&gTextFontInfo);
  if (v >= kVersionExchange8000) d->planScaleChoice = static_cast<int16_t>(R16());
  d->planScale = RF(), d->curveSegments = static_cast<int16_t>(R16()), d->zoomFactor = RF();
  d->viewSetting12 = static_cast<int16_t>(R16()), d->dimTextSize = static_cast<int16_t>(R16()),
  d->measureSystem = static_cast<int16_t>(R16());
  d->walkAngle = RF(), RPoint(&d->walkPosition);
  d->walkElevation = RF();
  RColor(&d->background3DColor), d->backgroundTextureID = RTex(), RScale(&d->lotTextureScale);
  RColor(&d->lotColor), d->lotTextureID = static_cast<int16_t>(RTex()), RScale(&d->perimeterTextureScale);
  d->navigationMode = static_cast<int16_t>(R16()), d->flyPitch = RF(), d->flyAngle = RF();
  d->flyAltitude = RF(), RPoint(&d->lookOffset);
  for (int32_t& c : d->colorTable) {
    // Each entry is rebuilt from three words whose low bytes fill bits 0 to 7, 8 to 15 and 16 to
    // 23. The top byte ends as 0, and any high byte in a word is dropped.
    c = 0;
    for (int shift = 0; shift < 24; shift += 8) c |= static_cast<int32_t>(R16() & 0xFF) << shift;
  }
  d->plantAge = RF(), d->gridStyle = static_cast<int16_t>(R16());
  RStrField(d->traceImagePath, sizeof d->traceImagePath);
  d->traceImageVisible = R8(), d->traceImageScaleX = RF(), d->traceImageScaleY = RF(),
  d->drawSetting1 = R8(), d->showCallouts = R8(), d->renderSetting1 = R8();
  d->setting153 = RF(), d->setting154 = RF(), d->setting155 = RF(),
  d->renderSetting3 = static_cast<int32_t>(R32()), d->viewSetting11 = RF();
  for (int32_t& m : d->planMasks) m = static_cast<int32_t>(R32());
  d->newObjectPlanMask = static_cast<int32_t>(R32());
  d->currentPlanMask = static_cast<int32_t>(R32());
  d->shadowsOn = R8(), d->baseElevation = RF();
  for (int32_t* l : {&d->setting215, &d->setting216, &d->setting217, &d->setting218, &d->setting219})
    *l = static_cast<int32_t>(R32());
  d->setting220 = R8(), d->viewSetting5 = static_cast<int32_t>(R32()), d->soffitRight = R8(),
  d->wallSetting2 = RF();
  d->nextObjectID = R32(), d->nextPointID = R32();
  if (v >= kVersionExchange8000) {
    d->sunShadows = R8(), d->sunAngle1 = RF(), d->sunAngle2 = RF();
    d->sunSetting1 = static_cast<int16_t>(R16()), d->sunSetting2 = static_cast<int16_t>(R16()),
    d->viewSetting14 = RF(), d->viewSetting6 = RF();
    d->topoGridSpacing = RF(), RStrField(d->topoPath, sizeof d->topoPath);
    d->generalSetting2 = static_cast<int32_t>(R32()), d->generalSetting3 = static_cast<int32_t>(R32()),
    d->generalSetting4 = static_cast<int32_t>(R32());
  }
  if (v >= kVersionExchange9000) {
    d->fenceParam1 = RF(), d->fenceParam2 = RF(), d->fenceParam3 = RF(), d->fenceParam4 = RF(),
    d->fenceParam5 = RF();
    d->skylightWidth = RF(), d->skylightLength = RF(), d->skylightSetting1 = RF(),
    d->generalSetting1 = static_cast<int32_t>(R32()), d->showTopoLines = R8();
    RColor(&d->topoLineColor), d->imperialReadout = static_cast<int16_t>(R16()),
    d->metricReadout = static_cast<int16_t>(R16()), d->angleReadout = static_cast<int16_t>(R16());
    d->setting311 = RF(), d->viewSetting7 = R8(), d->viewSetting8 = R8(), d->viewSetting9 = R8(),
    d->navigationSubMode = R8(), d->viewSetting10 = R8();
    d->navigationStep = static_cast<int16_t>(R16()), d->shadowQuality = static_cast<int16_t>(R16()),
    d->viewSetting3 = R16(), d->viewSetting13 = static_cast<int32_t>(R32()),
    d->cutAwayPlane = static_cast<int16_t>(R16()), d->sceneSetting1 = R8();
  }
  if (v >= kVersionExchange11000) RColor(&d->sceneColor), RColor(&d->setting320);
  // This must follow the writer's gate and order: live views, then palettes.
  if (v >= kVersionExchange10000) {
    DoReadPlugInLiveViews();
    DoReadPlugInPalettes();
  }
}

// ---- Saved 3D views ----

void DoWritePlugInLiveViews() {
  // With no document a zero count is still written, so the layout stays intact.
  W32(static_cast<uint32_t>(gCurDocument ? CountLiveViewsList() : 0));
  if (!gCurDocument) return;
  for (const LiveViewsList* l = gCurDocument->itsLiveViews; l; l = l->next) {
    WStr(l->name, sizeof l->name - 1);
    W16(static_cast<uint16_t>(l->navigationMode));
    W8(l->navigationSubMode);
    // Nine floats in a fixed order. The reader's list of pointers must follow exactly this order.
    for (float f : {l->flyPitch, l->flyAngle, l->walkAngle, l->walkPosition.floatH,
                    l->walkPosition.floatV, l->flyAltitude, l->walkElevation, l->lookOffset.floatH,
                    l->lookOffset.floatV})
      WF(f);
    W32(static_cast<uint32_t>(l->viewSetting13));
    W16(static_cast<uint16_t>(l->cutAwayPlane));
    W32(static_cast<uint32_t>(l->viewSetting5));
    W8(l->viewSetting1);
    W32(static_cast<uint32_t>(l->viewSetting2));
    W8(l->topoFlag2);
    W16(static_cast<uint16_t>(l->viewSetting12));
    W8(l->viewSetting10);
    W16(static_cast<uint16_t>(l->viewSetting4));
    W8(l->shadowsOn);
    W16(l->viewSetting3);
    WF(l->viewSetting11);
    W8(l->sunShadows);
    WF(l->sunAngle1);
    WF(l->sunAngle2);
    W16(static_cast<uint16_t>(l->sunSetting2));
    WF(l->viewSetting14);
    WF(l->viewSetting6);
    W8(l->viewSetting7);
  }
}

void DoReadPlugInLiveViews() {
  if (!gCurDocument) return;
  int32_t count = 0;
  // A view takes at least 84 bytes.
  if (!RCount(&count, 84)) return;
  // Existing views are dropped only once the count is known to be usable, so an empty or bad count
  // keeps them.
  DeleteLiveViewsList();
  LiveViewsList* last = nullptr;  // each view goes after the one before
  for (int32_t i = 0; i < count && !StreamFailed(); ++i) {
    LiveViewsList* l = AddLiveViewsListEntry(last);
    // A failed allocation fails the stream. The views read so far stay in the document.
    if (!l) {
      Fail();
      return;
    }
    last = l;
    RStrField(l->name, sizeof l->name);
    l->navigationMode = static_cast<int16_t>(R16());
    l->navigationSubMode = R8();
    for (float* f : {&l->flyPitch, &l->flyAngle, &l->walkAngle, &l->walkPosition.floatH,
                     &l->walkPosition.floatV, &l->flyAltitude, &l->walkElevation,
                     &l->lookOffset.floatH, &l->lookOffset.floatV})
      *f = RF();
    l->viewSetting13 = static_cast<int32_t>(R32());
    l->cutAwayPlane = static_cast<int16_t>(R16());
    l->viewSetting5 = static_cast<int32_t>(R32());
    l->viewSetting1 = R8();
    l->viewSetting2 = static_cast<int32_t>(R32());
    l->topoFlag2 = R8();
    l->viewSetting12 = static_cast<int16_t>(R16());
    l->viewSetting10 = R8();
    l->viewSetting4 = static_cast<int16_t>(R16());
    l->shadowsOn = R8();
    l->viewSetting3 = R16();
    l->viewSetting11 = RF();
    l->sunShadows = R8();
    l->sunAngle1 = RF();
    l->sunAngle2 = RF();
    l->sunSetting2 = static_cast<int16_t>(R16());
    l->viewSetting14 = RF();
    l->viewSetting6 = RF();
    l->viewSetting7 = R8();
  }
}

// ---- Palettes ----

namespace {
constexpr uint32_t kTagPaletteEntry = 620;
constexpr uint32_t kTagPaletteEntriesEnd = 621;
constexpr uint32_t kTagPaletteList = 622;
constexpr uint32_t kTagPaletteListsEnd = 623;
}  // namespace

void DoWritePlugInPalettes() {
  uint32_t lists = 0;
  const DocPaletteList* head = gCurDocument ? gCurDocument->itsPaletteList : nullptr;
  for (const DocPaletteList* p = head; p; p = p->next) ++lists;
  // The list count, then each list framed by the list tag and the entries-end tag. The lists-end
  // tag closes the block even when there are no lists, as the reader expects after a zero count.
  W32(lists);
  for (const DocPaletteList* p = head; p; p = p->next) {
    W32(kTagPaletteList);
    W8(p->active);
    WStr(p->name, sizeof p->name - 1);
    W32(static_cast<uint32_t>(gTotalPaletteSections));
    // Each section is written as its collapsed flag followed by its name, cut one byte short of
    // the section name size.
    for (int s = 0; s < gTotalPaletteSections && s < kPaletteSectionCount; ++s) {
      W8(p->sectionCollapsed[s]);
      WStr(p->sectionNames[s], kPaletteSectionNameSize - 1);
    }
    uint32_t entries = 0;
    for (const PaletteList* e = p->entries; e; e = e->next) ++entries;
    W32(entries);
    for (const PaletteList* e = p->entries; e; e = e->next) {
      W32(kTagPaletteEntry);
      W32(static_cast<uint32_t>(e->refID));
      W16(static_cast<uint16_t>(e->kind));
      WColor(e->color);
      // A palette entry holds its texture ID as a plain 32-bit word, not through WTex.
      W32(static_cast<uint32_t>(e->textureID));
      WScale(e->textureScale);
      WColor(e->auxColor);
      WStr(e->texturePath);
      WStr(e->extraText);
    }
    W32(kTagPaletteEntriesEnd);
  }
  W32(kTagPaletteListsEnd);
}

void DoReadPlugInPalettes() {
  if (!gCurDocument) return;
  int32_t lists = 0;
  if (!RCount(&lists, 20)) {
    // After a zero count the writer still wrote the lists-end tag, so that tag is read here. The
    // document's palettes are left as they are.
    if (!StreamFailed()) ExpectTag32(kTagPaletteListsEnd);
    return;
  }
  // The document's palettes are cleared only once at least one list is known to follow.
  DeleteAllDocPalettes();
  for (int32_t i = 0; i < lists && !StreamFailed(); ++i) {
    if (!ExpectTag32(kTagPaletteList)) return;
    DocPaletteList* p = AddNewDocPaletteList();
    if (!p) {
      Fail();
      return;
    }
    // The new palette comes with fresh entries: the file's replace them.
    for (PaletteList* e = p->entries; e;) {
      PaletteList* n = e->next;
      free(e->texturePath);
      free(e->extraText);
      free(e);
      e = n;
    }
    p->entries = nullptr;
    p->active = R8();
    RStrField(p->name, sizeof p->name);
    int32_t sections = 0;
    // Sections past the array's size are read and dropped. Their collapsed flag is read before the
    // index test, and their name is skipped.
    if (RCount(&sections, 5)) {
      for (int32_t s = 0; s < sections && !StreamFailed(); ++s) {
        const uint8_t collapsed = R8();
        if (s < kPaletteSectionCount) {
          p->sectionCollapsed[s] = collapsed;
          RStrField(p->sectionNames[s], sizeof p->sectionNames[s]);
        } else {
          SkipStr();
        }
      }
    }
    int32_t entries = 0;
    if (RCount(&entries, 34)) {
      PaletteList* last = nullptr;
      for (int32_t k = 0; k < entries && !StreamFailed(); ++k) {
        if (!ExpectTag32(kTagPaletteEntry)) return;
        auto* e = static_cast<PaletteList*>(calloc(1, sizeof(PaletteList)));
        if (!e) {
          Fail();
          return;
        }
        e->refID = static_cast<int32_t>(R32());
        e->kind = static_cast<int16_t>(R16());
        RColor(&e->color);
        e->textureID = static_cast<int32_t>(R32());
        RScale(&e->textureScale);
        RColor(&e->auxColor);
        e->texturePath = RStrAlloc();
        e->extraText = RStrAlloc();
        // Entries are chained in file order in both directions, and the first one becomes the list
        // head.
        e->prev = last;
        if (last) last->next = e;
        else p->entries = e;
        last = e;
      }
    }
    // Each list must close with its entries-end tag. A missing tag fails the stream and ends the
    // read.
    if (!ExpectTag32(kTagPaletteEntriesEnd)) return;
  }
  ExpectTag32(kTagPaletteListsEnd);
}

// ---- Layers and objects ----

void WriteAPlugInLayer(const Layer* layer) {
  if (!layer) return;
  // A layer record sets the target for every object record after it, until the next layer record.
  // ReadLayerRecord reads the name, the two flags and the height in this order.
  WriteStdTag(kTagExchangeLayer);
  WStr(layer->name, sizeof layer->name - 1);
  W8(layer->visible);
  W8(layer->selectable);
  WF(layer->height);
}

void DoWritePlugInObjects() {
  if (!gCurDocument) return;
  // Layers go out in document order, each followed by its top-level objects, so objects are read
  // back onto the layer written just before them.
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next) {
    WriteAPlugInLayer(l);
    for (Objex* o = l->firstObject; o; o = o->next) WriteAPlugInObject(o);
  }
}

void WriteAPlugInObject(Objex* obj) {
  if (!obj) return;
  if (sWriteVersion == kVersionExchange5000 && obj->type == kObjPlant && obj->subtype == kSubUserPlant)
    return;
  if (obj->type != kObjDimensionInfo) {
    WriteStdTag(kTagExchangeObject);
    WritePlugInObjectInfo(obj);
    WritePlugInObjectPoints(obj);
    WritePlugInObjectData(obj);
  }
  // Children of walls, decks, roofs and roof panels are already in the parent's data. Other
  // children follow the parent record, inside a frame only for a group at the top of a floor.
  if (KeepsChildrenInData(obj->type) || !obj->firstChild) return;
  // `!obj->parent` limits frames to groups at the top of a floor. The reader opens a frame only
  // after such a group and refuses a second frame while one is open.
  const bool framed = obj->type == kObjGroup && !obj->parent && obj->firstChild->type != kTypeOfUnframedGroups;
  if (!framed) {
    for (Objex* c = obj->firstChild; c; c = c->next) WriteAPlugInObject(c);
    return;
  }
  const bool cabinet = obj->subtype == kSubCabinet;
  if (cabinet) {
    // The state's elevation follows the group's, in the design as in the file.
    if (auto* state = static_cast<CabinetState*>(obj->typeData)) state->elevation = obj->baseElevation;
    WriteStdTag(kTagExchangeCabinetBegin);
    DoWritePlugInCabinetState(static_cast<const CabinetState*>(obj->typeData), obj->baseElevation);
  } else {
    WriteStdTag(kTagExchangeGroupBegin);
  }
  // Members of nested groups follow flat: a group inside a group has no frame of its own.
  for (Objex* c = obj->firstChild; c; c = c->next) WriteAPlugInObject(c);
  WriteStdTag(cabinet ? kTagExchangeCabinetEnd : kTagExchangeGroupEnd);
}

void WritePlugInObjectInfo(Objex* o) {
  if (!o) return;
  const int32_t v = sWriteVersion;
  W32(o->objectID);
  W16(static_cast<uint16_t>(o->type));
  W32(static_cast<uint32_t>(o->subtype));
  W8(o->closed);
  if (v >= kVersionExchange9000) W8(o->visible);
  // A palette texture overwrites the object's pen colour, fill colour and scale before they are
  // written, so the design keeps the values the file carries.
  if (IsTextureAPalette(o->textureID)) {
    o->penColor = o->fillColor = PaletteColor16(o->textureID);
    o->textureScale = GetPaletteTextureScale(o->textureID);
  }
  WColor(o->penColor);
  for (uint16_t x : o->options) W16(x);
  WColor(o->fillColor);
  WF(o->width);
  W16(static_cast<uint16_t>(o->penStyle));
  W16(static_cast<uint16_t>(o->fillPattern));
  W16(static_cast<uint16_t>(o->levels));
  // The point count is written, but the reader zeroes it before reading the points, and
  // SettleReadCounts reconciles it afterward.
  W32(static_cast<uint32_t>(o->pointCount));
  W8(o->capped);
  W16(static_cast<uint16_t>(o->direction));
  WTex(o->textureID);
  WScale(o->textureScale);
  WRect(o->textureRect);
  WRect(o->textureRect2);
  W16(static_cast<uint16_t>(o->auxShort));
  WF(o->plantAge);
  WSlot(o->textureID1, &o->textureScale1, &o->color1);
  WSlot(o->textureID2, &o->textureScale2, &o->color2);
  WSlot(o->textureID3, &o->textureScale3, &o->color3);
  WSlot(o->textureID4, &o->textureScale4, &o->color4);
  WF(o->baseElevation);
  W8(o->auxFlag);
  W32(static_cast<uint32_t>(o->planMask));
  for (float p : o->params) WF(p);
  W32(static_cast<uint32_t>(o->extraLong));
  W32(static_cast<uint32_t>(o->extraFlags));
  if (v >= kVersionExchange8000) WStr(o->name);
  // Only a group writes its marker. Every other type writes 0, so the field is always present from
  // 9000.
  if (v >= kVersionExchange9000)
    W32(o->type == kObjGroup ? static_cast<uint32_t>(o->groupMarker) : 0u);
}

void ReadPlugInObjectInfo(Objex* o) {
  if (!o) return;
  const int32_t v = sInputVersion;
  // The ID is stored as read here. The object readers pass it through KeepReadObjectID afterward.
  o->objectID = R32();
  o->type = static_cast<int16_t>(R16());
  o->subtype = static_cast<int32_t>(R32());
  o->closed = R8();
  if (v >= kVersionExchange9000) o->visible = R8();
  RColor(&o->penColor);
  for (uint16_t& x : o->options) x = R16();
  RColor(&o->fillColor);
  o->width = RF();
  o->penStyle = static_cast<int16_t>(R16());
  o->fillPattern = static_cast<int16_t>(R16());
  o->levels = static_cast<int16_t>(R16());
  o->pointCount = static_cast<int32_t>(R32());
  o->capped = R8();
  o->direction = static_cast<int16_t>(R16());
  o->textureID = RTex();
  RScale(&o->textureScale);
  RRect(&o->textureRect);
  RRect(&o->textureRect2);
  o->auxShort = static_cast<int16_t>(R16());
  o->plantAge = RF();
  RSlot(&o->textureID1, &o->textureScale1, &o->color1);
  RSlot(&o->textureID2, &o->textureScale2, &o->color2);
  RSlot(&o->textureID3, &o->textureScale3, &o->color3);
  RSlot(&o->textureID4, &o->textureScale4, &o->color4);
  o->baseElevation = RF();
  o->auxFlag = R8();
  o->planMask = static_cast<int32_t>(R32());
  for (float& p : o->params) p = RF();
  o->extraLong = static_cast<int32_t>(R32());
  o->extraFlags = static_cast<int32_t>(R32());
  if (v >= kVersionExchange8000) {
    // Any name the object already had is freed before the file's name replaces it. A zero count
    // leaves no name.
    free(o->name);
    o->name = RStrAlloc();
  }
  if (v >= kVersionExchange9000) {
    const uint32_t marker = R32();
    // The marker is always consumed, but only a group stores it.
    if (o->type == kObjGroup) o->groupMarker = static_cast<intptr_t>(marker);
  }
}

void WritePlugInObjectPoints(Objex* o) {
  if (!o) return;
  uint32_t n = 0;
  for (const Poinz* p = o->firstPoint; p; p = p->next) ++n;
  W32(n);
  const bool wall = o->type == kObjWall;
  for (Poinz* p = o->firstPoint; p; p = p->next) {
    W32(p->pointID);
    W16(static_cast<uint16_t>(p->pointType));
    W32(static_cast<uint32_t>(p->segmentLong1));
    W8(p->selected);
    // Four 3-float vectors per point: the in handle, the position, the out handle and the link
    // vector. The reader walks the same four in the same order.
    for (const float* a : {p->inHandle, p->position, p->outHandle, p->linkVector})
      for (int k = 0; k < 3; ++k) WF(a[k]);
    WSlot(p->textureID[0], &p->textureScale[0], &p->color[0]);
    WSlot(p->textureID[1], &p->textureScale[1], &p->color[1]);
    WF(p->texU), WF(p->texV), WF(p->pathLength), WF(p->ringLength);
    WF(p->segmentElevation);
    W16(static_cast<uint16_t>(p->segmentShort1));
    W16(static_cast<uint16_t>(p->segmentShort2));
    for (float f : p->segmentFloats) WF(f);
    W32(static_cast<uint32_t>(p->segmentFlags));
    // A point that is not a wall's carries two zero words in the place where a wall point keeps
    // its trims.
    if (!wall) {
      W32(0), W32(0);
    } else if (WritesTrimBlocks(sWriteVersion)) {
      WriteStdTag(kTagExchangeTrimBegin);
      WritePlugInTrimData(static_cast<TrimData*>(p->trim1));
      WritePlugInTrimData(static_cast<TrimData*>(p->trim2));
      WriteStdTag(kTagExchangeTrimEnd);
    } else {
      // Before 8000 each trim is written as its code alone. A custom profile code, or an absent
      // trim record, is written as 0.
      for (const void* t : {p->trim1, p->trim2}) {
        const int32_t word = t ? static_cast<const TrimData*>(t)->trimCodeA : 0;
        W32(word == kTrimCustomProfile ? 0u : static_cast<uint32_t>(word));
      }
    }
  }
}

void ReadPlugInObjectPoints(Objex* o) {
  if (!o) return;
  int32_t n = 0;
  // A point record takes at least 95 bytes.
  if (!RCount(&n, 95)) return;
  const bool wall = o->type == kObjWall;
  for (int32_t i = 0; i < n && !StreamFailed(); ++i) {
    // Each point is appended before its fields are read, so a failure partway through leaves the
    // points read so far on the object.
    Poinz* p = CreatePoint(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, o);
    if (!p) {
      Fail();
      return;
    }
    AppendPointToObject(p, o);
    p->pointID = KeepReadPointID(R32());
    p->pointType = static_cast<int16_t>(R16());
    p->segmentLong1 = static_cast<int32_t>(R32());
    p->selected = R8();
    for (float* a : {p->inHandle, p->position, p->outHandle, p->linkVector})
      for (int k = 0; k < 3; ++k) a[k] = RF();
    RSlot(&p->textureID[0], &p->textureScale[0], &p->color[0]);
    RSlot(&p->textureID[1], &p->textureScale[1], &p->color[1]);
    p->texU = RF(), p->texV = RF(), p->pathLength = RF(), p->ringLength = RF();
    p->segmentElevation = RF();
    p->segmentShort1 = static_cast<int16_t>(R16());
    p->segmentShort2 = static_cast<int16_t>(R16());
    for (float& f : p->segmentFloats) f = RF();
    p->segmentFlags = static_cast<int32_t>(R32());
    if (!wall) {
      // The two words a non-wall point carries are read and dropped.
      R32(), R32();
      continue;
    }
    // A wall point needs both trim records. Missing ones are allocated zeroed before the trim
    // fields are read into them.
    for (void** t : {&p->trim1, &p->trim2})
      if (!*t) *t = calloc(1, sizeof(TrimData));
    if (!p->trim1 || !p->trim2) {
      Fail();
      return;
    }
    // From 8000 a wall point's trims are framed by the trim begin and end tags, and their profiles
    // are read on the object's layer.
    if (sInputVersion >= kVersionExchange8000) {
      if (!ExpectTag(kTagExchangeTrimBegin)) return;
      ReadPlugInTrimData(static_cast<TrimData*>(p->trim1), o->layer);
      ReadPlugInTrimData(static_cast<TrimData*>(p->trim2), o->layer);
      ExpectTag(kTagExchangeTrimEnd);
    } else {
      static_cast<TrimData*>(p->trim1)->trimCodeA = static_cast<int32_t>(R32());
      static_cast<TrimData*>(p->trim2)->trimCodeA = static_cast<int32_t>(R32());
    }
  }
}

void WritePlugInTrimData(TrimData* record) {
  // A missing record is written as all zeros, so the reader still finds every field.
  TrimData zero{};
  TrimData* t = record ? record : &zero;
  for (int side = 0; side < 2; ++side) {
    const int32_t code = side == 0 ? t->trimCodeA : t->trimCodeB;
    Objex* profile = side == 0 ? t->profileA : t->profileB;
    // A custom code is written only when its profile follows it. Without a profile it becomes 0,
    // so every custom code in the file is followed by a profile.
    if (code == kTrimCustomProfile && profile) {
      W32(kTrimCustomProfile);
      WriteProfile(profile);
    } else {
      W32(code == kTrimCustomProfile ? 0u : static_cast<uint32_t>(code));
    }
  }
  // From 9000 each trim record adds five texture slots, which the reader takes under the same
  // gate.
  if (sWriteVersion >= kVersionExchange9000)
    for (int i = 0; i < 5; ++i) WSlot(t->slotTextureIDs[i], &t->slotTextureScales[i], &t->slotColors[i]);
}

void ReadPlugInTrimData(TrimData* record, Layer* layer) {
  // With no layer given, profiles are read on the current document's current layer.
  if (!layer && gCurDocument) layer = gCurDocument->itsCurLayer;
  TrimData scratch{};
  // With no record, the fields go to a scratch record whose profiles are deleted at the end. The
  // stream is consumed without anything being kept.
  TrimData* t = record ? record : &scratch;
  for (int side = 0; side < 2 && !StreamFailed(); ++side) {
    int32_t& code = side == 0 ? t->trimCodeA : t->trimCodeB;
    Objex*& profile = side == 0 ? t->profileA : t->profileB;
    code = static_cast<int32_t>(R32());
    if (code != kTrimCustomProfile) continue;
    Objex* read = ReadTrimProfile(layer);
    // Any profile the record already held is deleted and replaced by the one read, which may be
    // null.
    DeleteObj(profile);
    profile = read;
  }
  if (sInputVersion >= kVersionExchange9000)
    for (int i = 0; i < 5; ++i) RSlot(&t->slotTextureIDs[i], &t->slotTextureScales[i], &t->slotColors[i]);
  if (!record) {
    DeleteObj(scratch.profileA);
    DeleteObj(scratch.profileB);
  }
}

// ---- Attachment records ----

namespace {

// The fields both attachment record layouts begin with, up to the horizontal flip.
void WriteAttachmentLead(const DoorWindowData* d) {
  W16(static_cast<uint16_t>(d->ownerType));
  W16(static_cast<uint16_t>(d->subtype));
  W32(static_cast<uint32_t>(d->anchorStartIndex));
  W32(static_cast<uint32_t>(d->anchorEndIndex));
  for (float f : {d->startDistance, d->remainingLength, d->width, d->height, d->elevation}) WF(f);
  // Three zero words are written here and skipped on reading, in both layouts.
  W32(0), W32(0), W32(0);
  W8(d->flipHorizontal);
}
void ReadAttachmentLead(DoorWindowData* d) {
  d->ownerType = static_cast<int16_t>(R16());
  d->subtype = static_cast<int16_t>(R16());
  d->anchorStartIndex = static_cast<int32_t>(R32());
  d->anchorEndIndex = static_cast<int32_t>(R32());
  for (float* f : {&d->startDistance, &d->remainingLength, &d->width, &d->height, &d->elevation})
    *f = RF();
  R32(), R32(), R32();
  d->flipHorizontal = R8();
}

}  // namespace

void WritePlugInObjectAttachment(DoorWindowData* record) {
  DoorWindowData zero{};
  // A missing record is written from a zeroed one, so the fixed fields keep their place. The
  // definition block is written only for a real record.
  DoorWindowData* d = record ? record : &zero;
  WriteAttachmentLead(d);
  WF(d->auxFloat1);
  W16(static_cast<uint16_t>(d->flipVertical));
  W16(static_cast<uint16_t>(d->auxShort1));
  W16(static_cast<uint16_t>(d->auxShort2));
  WF(d->auxValue);
  // A missing record still carries both trims (flag 0) so that the reader stays in step.
  if (record && IsCustomStyle(d->subtype)) {
    WriteStdTag(kTagExchangeDefinitionBegin);
    // Seven part lists go into one definition block. The reader sorts the parts back by type, not
    // by the list they came from.
    for (Objex* list : {d->maskObject, d->definitionParts, d->definitionLeafParts, d->extraParts1,
                        d->extraParts2, d->extraParts3, d->extraParts4})
      WriteExchangeList(list);
    WriteStdTag(kTagExchangeDefinitionEnd);
  }
  for (TrimSlot* s : {&d->trimSlotA, &d->trimSlotB}) {
    // A flag counts only with a profile. A flagged slot without one writes flag 0, so the reader
    // does not look for a profile that is not there.
    const bool flagged = s->flag && s->profile;
    W8(flagged ? s->flag : 0);
    WTrimSlot(*s);
    if (flagged) WriteProfile(s->profile);
  }
}

void ReadPlugInObjectAttachment(DoorWindowData* record, Objex* obj, Layer* layer) {
  DoorWindowData scratch{};
  const bool keep = record != nullptr;
  // With no record, everything is read into scratch and what was built is deleted at the end, so
  // the stream stays aligned.
  DoorWindowData* d = keep ? record : &scratch;
  ReadAttachmentLead(d);
  d->auxFloat1 = RF();
  d->flipVertical = static_cast<int16_t>(R16());
  d->auxShort1 = static_cast<int16_t>(R16());
  d->auxShort2 = static_cast<int16_t>(R16());
  d->auxValue = RF();
  // Whether a definition block follows depends on the subtype just read. The writer uses the same
  // custom-style test.
  if (IsCustomStyle(d->subtype) && !StreamFailed()) {
    if (ExpectTag(kTagExchangeDefinitionBegin))
      ReadExchangeList(kTagExchangeDefinitionEnd, layer, [&](Objex* part) {
        part->parent = obj;
        // Skylight outlines go to the mask list, door leaf faces to the leaf list, and every other
        // part to the definition parts.
        if (part->type == kObjSkylightOutline) AppendToPartList(&d->maskObject, part);
        else if (part->type == kObjDoorLeafFace) AppendToPartList(&d->definitionLeafParts, part);
        else AppendToPartList(&d->definitionParts, part);
        return true;
      });
  }
  for (TrimSlot* s : {&d->trimSlotA, &d->trimSlotB}) {
    if (StreamFailed()) break;
    s->flag = R8();
    RTrimSlot(s);
    // A zero flag means no profile follows the slot.
    if (!s->flag) continue;
    Objex* profile = ReadTrimProfile(layer);
    if (profile) profile->parent = obj;
    DeleteObj(s->profile);
    s->profile = profile;
  }
  if (!keep) {
    for (Objex* list : {d->maskObject, d->definitionParts, d->definitionLeafParts}) DeletePartList(list);
    DeleteObj(d->trimSlotA.profile);
    DeleteObj(d->trimSlotB.profile);
  }
}

void WritePlugInObjectAttachment75(const DoorWindowData* record) {
  const DoorWindowData zero{};
  const DoorWindowData* d = record ? record : &zero;
  WriteAttachmentLead(d);
  // The 7500 layout writes a zero byte after the lead fields and a zero short in place of
  // auxShort2. It carries no definition and no trims.
  W8(0);
  WF(d->auxFloat1);
  W16(static_cast<uint16_t>(d->flipVertical));
  W16(static_cast<uint16_t>(d->auxShort1));
  W16(0);
  WF(d->auxValue);
}

void ReadPlugInObjectAttachment75(DoorWindowData* record, Objex* obj) {
  DoorWindowData scratch{};
  DoorWindowData* d = record ? record : &scratch;
  ReadAttachmentLead(d);
  R8();
  d->auxFloat1 = RF();
  d->flipVertical = static_cast<int16_t>(R16());
  d->auxShort1 = static_cast<int16_t>(R16());
  R16();
  d->auxShort2 = 0;
  d->auxValue = RF();
  // The older layout has no trims, so the trims of a door or window take the object's own texture,
  // fill colour and scale.
  if (obj && (obj->type == kObjDoor || obj->type == kObjWindow)) {
    for (TrimSlot* s : {&d->trimSlotA, &d->trimSlotB}) {
      s->textureID = obj->textureID;
      s->color = obj->fillColor;
      s->textureWidth = obj->textureScale.x;
      s->textureHeight = obj->textureScale.y;
    }
  }
}

void WritePlugInRoofAttachment(RoofAttachmentData* record) {
  RoofAttachmentData zero{};
  RoofAttachmentData* r = record ? record : &zero;
  W16(static_cast<uint16_t>(r->ownerType));
  W16(static_cast<uint16_t>(r->subtype));
  for (float f : r->floats) WF(f);
  W32(static_cast<uint32_t>(r->panelID));
  W8(r->flags[0]);
  W8(r->flags[1]);
  W32(0), W32(0);
  // Only a custom skylight carries a definition block, and only when a real record is given. The
  // reader tests the same owner type and subtype.
  if (record && r->ownerType == kObjSkylight && r->subtype == kSkylightCustom) {
    WriteStdTag(kTagExchangeRoofDefinitionBegin);
    for (Objex* list : {r->outlineParts, r->separatorParts, r->leafParts, r->customParts, r->otherParts})
      WriteExchangeList(list);
    WriteStdTag(kTagExchangeRoofDefinitionEnd);
  }
  WTrimSlot(r->slots[0]);
  WTrimSlot(r->slots[1]);
}

void ReadPlugInRoofAttachment(RoofAttachmentData* record, Objex* obj, Layer* layer) {
  RoofAttachmentData scratch{};
  RoofAttachmentData* r = record ? record : &scratch;
  r->ownerType = static_cast<int16_t>(R16());
  r->subtype = static_cast<int16_t>(R16());
  for (float& f : r->floats) f = RF();
  r->panelID = static_cast<int32_t>(R32());
  r->flags[0] = R8();
  r->flags[1] = R8();
  R32(), R32();
  if (r->ownerType == kObjSkylight && r->subtype == kSkylightCustom && !StreamFailed()) {
    if (ExpectTag(kTagExchangeRoofDefinitionBegin))
      ReadExchangeList(kTagExchangeRoofDefinitionEnd, layer, [&](Objex* part) {
        part->parent = obj;
        Objex** list = nullptr;
        // Parts are sorted by type. A part of any other type is deleted and reported as not kept,
        // so a bracket after it is passed over.
        switch (part->type) {
          case kObjSkylightOutline: list = &r->outlineParts; break;
          case kObjSeparatorFace: list = &r->separatorParts; break;
          case kObjDoorLeafFace: list = &r->leafParts; break;
          case kObjCustomAttachmentPart: list = &r->customParts; break;
          case kObjRoofOtherPart: list = &r->otherParts; break;
          default: break;
        }
        if (list) AppendToPartList(list, part);
        else DeleteObj(part);
        return list != nullptr;
      });
  }
  RTrimSlot(&r->slots[0]);
  RTrimSlot(&r->slots[1]);
  // With a real record the owner is set. Otherwise the scratch record's part lists are freed.
  if (record) r->owner = obj;
  else for (Objex* list : {r->outlineParts, r->separatorParts, r->leafParts, r->customParts, r->otherParts})
    DeletePartList(list);
}

// ---- Cabinet state ----

void DoWritePlugInCabinetState(const CabinetState* state, float baseElevation) {
  CabinetState c{};
  // A missing state is written as zeros. The elevation written is always the group's base
  // elevation, not the state's own.
  if (state) c = *state;
  c.elevation = baseElevation;
  // A constant lead word, which DoReadPlugInCabinetState reads and ignores.
  W32(164);
  WF(c.angle);
  W32(static_cast<uint32_t>(c.value2));
  for (float f : c.values3) WF(f);
  // Each flag is followed by a zero padding byte, which the reader consumes and drops.
  W8(c.flag18), W8(0);
  for (float f : c.values19) WF(f);
  W32(static_cast<uint32_t>(c.value22));
  for (float f : c.values23) WF(f);
  W8(c.flag27), W8(0);
  for (float f : c.values28) WF(f);
  W32(static_cast<uint32_t>(c.value30));
  for (float f : c.values31) WF(f);
  W32(static_cast<uint32_t>(c.value37));
  WF(c.value38);
  W16(static_cast<uint16_t>(c.value39));
  WF(c.value40);
  WF(c.elevation);
}

CabinetState* DoReadPlugInCabinetState() {
  // The caller owns the returned state and releases it with free.
  auto* c = static_cast<CabinetState*>(calloc(1, sizeof(CabinetState)));
  if (!c) {
    Fail();
    return nullptr;
  }
  R32();
  c->angle = RF();
  c->value2 = static_cast<int32_t>(R32());
  for (float& f : c->values3) f = RF();
  c->flag18 = R8(), R8();
  for (float& f : c->values19) f = RF();
  c->value22 = static_cast<int32_t>(R32());
  for (float& f : c->values23) f = RF();
  c->flag27 = R8(), R8();
  for (float& f : c->values28) f = RF();
  c->value30 = static_cast<int32_t>(R32());
  for (float& f : c->values31) f = RF();
  c->value37 = static_cast<int32_t>(R32());
  c->value38 = RF();
  c->value39 = static_cast<int16_t>(R16());
  c->value40 = RF();
  c->elevation = RF();
  return c;
}

// ---- Object data ----

namespace {

bool IsDoorOrWindow(int16_t t) { return t == kObjDoor || t == kObjWindow; }

void WriteAttachmentEntry(uint16_t tag, Objex* c) {
  WriteStdTag(tag);
  WritePlugInObjectInfo(c);
  WritePlugInObjectPoints(c);
  auto* d = static_cast<DoorWindowData*>(c->typeData);
  if (sWriteVersion >= kVersionExchange8000) WritePlugInObjectAttachment(d);
  else WritePlugInObjectAttachment75(d);
}

}  // namespace

void WritePlugInObjectData(Objex* obj) {
  if (!obj) return;
  const int32_t v = sWriteVersion;
  switch (obj->type) {
    case kObjWall: {
      // AllWallAttachmentsHdlToIndex and AllWallAttachmentsIndexToHdl bracket the write. The
      // attachments are in the form the records carry only while they are written.
      AllWallAttachmentsHdlToIndex(obj);
      // Before 8000 only doors and windows of a plain style are listed. Custom styles are checked
      // on both the record and the object subtype and left out, because the 7500 attachment layout
      // carries no definition.
      auto listed = [v](const Objex* c) {
        if (v >= kVersionExchange8000) return true;
        const auto* d = static_cast<const DoorWindowData*>(c->typeData);
        return IsDoorOrWindow(c->type) && !(d && IsCustomStyle(d->subtype)) &&
               !IsCustomStyle(static_cast<int16_t>(c->subtype));
      };
      uint32_t n = 0;
      // The count must equal the number of entries written, so the same test both counts and
      // writes.
      for (Objex* c = obj->firstChild; c; c = c->next) n += listed(c) ? 1 : 0;
      W32(n);
      for (Objex* c = obj->firstChild; c; c = c->next)
        if (listed(c)) WriteAttachmentEntry(kTagExchangeWallAttachment, c);
      AllWallAttachmentsIndexToHdl(obj);
      break;
    }
    case kObjDeck: {
      AllWallAttachmentsHdlToIndex(obj);
      uint32_t n = 0;
      for (Objex* c = obj->firstChild; c; c = c->next) ++n;
      W32(n);
      for (Objex* c = obj->firstChild; c; c = c->next) WriteAttachmentEntry(kTagExchangeDeckAttachment, c);
      AllWallAttachmentsIndexToHdl(obj);
      break;
    }
    case kObjRoof: {
      // Before 9000 a roof writes no attachment list at all, not even a count. The reader skips
      // the list under the same gate.
      if (v < kVersionExchange9000) break;
      auto listed = [](const Objex* c) { return c->type == kObjSkylight || c->type == kObjDormerCutout; };
      uint32_t n = 0;
      for (Objex* c = obj->firstChild; c; c = c->next) n += listed(c) ? 1 : 0;
      W32(n);
      for (Objex* c = obj->firstChild; c; c = c->next) {
        if (!listed(c)) continue;
        WriteStdTag(kTagExchangeRoofAttachment);
        WritePlugInObjectInfo(c);
        WritePlugInObjectPoints(c);
        WritePlugInRoofAttachment(static_cast<RoofAttachmentData*>(c->typeData));
      }
      break;
    }
    case kObjDynamicText: case kObjText: {
      // The text string, then its font. A text without font data writes a zeroed font.
      WStr(static_cast<const char*>(obj->typeData));
      LOGFONT font{};
      if (obj->extraData) font = *static_cast<const LOGFONT*>(obj->extraData);
      ApplePortWriteLOGFONT(&font);
      break;
    }
    case kObjPlant:
      // From 7500 a user plant carries its data string.
      if (obj->subtype == kSubUserPlant && v >= kVersionExchange7500)
        WStr(static_cast<const char*>(obj->typeData));
      break;
    case kObjPhotoView:
      // Always a counted string (count 0 without an image) so that the stream stays readable.
      WStr(static_cast<const char*>(obj->sourceObject));
      break;
    default:
      break;
  }
}

namespace {

// A child object (attachment) made like every object read: info, then points.
Objex* ReadChildHead(Layer* layer) {
  const RGBColor white{65535, 65535, 65535}, black{};
  FloatRect empty = EmptyFloatRect();
  Objex* c = CreateObject(0, 1, 1, &white, &black, 1.0f, 6, 0, &empty, nullptr, nullptr, nullptr,
                          layer, nullptr);
  if (!c) {
    Fail();
    return nullptr;
  }
  ReadPlugInObjectInfo(c);
  c->objectID = KeepReadObjectID(c->objectID);
  // The level count read is held aside and both counts are zeroed, so reading the points counts
  // them afresh. SettleReadCounts then reconciles the two.
  const int16_t levels = c->levels;
  c->pointCount = 0;
  c->levels = 0;
  ReadPlugInObjectPoints(c);
  SettleReadCounts(c, levels);
  return c;
}

bool IsAttachmentType(int16_t t) {
  return t == kObjDoor || t == kObjWindow || t == kObjDeckSteps || t == kObjComponent || t == kObjAccessory;
}

void ReadAttachmentList(Objex* parent, Layer* layer, uint16_t expected) {
  int32_t n = 0;
  // Each entry takes at least its 2-byte tag, and the count is checked against that minimum.
  if (!RCount(&n, 2)) return;
  for (int32_t i = 0; i < n && !StreamFailed(); ++i) {
    if (!ExpectTag(expected)) return;
    Objex* c = ReadChildHead(layer);
    if (!c) return;
    auto* d = static_cast<DoorWindowData*>(calloc(1, sizeof(DoorWindowData)));
    if (!d) {
      DeleteObj(c);
      Fail();
      return;
    }
    if (sInputVersion >= kVersionExchange8000) ReadPlugInObjectAttachment(d, c, layer);
    else ReadPlugInObjectAttachment75(d, c);
    d->faces = nullptr;
    d->linkPrev = d->linkNext = nullptr;
    if (StreamFailed()) {
      FreeReadAttachmentRecord(d);
      DeleteObj(c);
      return;
    }
    // Only the attachment kinds own an attachment record: any other kind is dropped.
    if (!IsAttachmentType(c->type)) {
      FreeReadAttachmentRecord(d);
      DeleteObj(c);
      continue;
    }
    c->typeData = d;
    // The child is attached to its parent, its links are resolved within that parent, and then its
    // bounds are computed.
    AppendChildToObject(c, parent);
    WallAttachmentsIndexToHdl(c, parent);
    UpdateObjectBounds(c);
  }
}

void ReadRoofAttachments(Objex* roof, Layer* layer) {
  int32_t n = 0;
  if (!RCount(&n, 2)) return;
  for (int32_t i = 0; i < n && !StreamFailed(); ++i) {
    if (!ExpectTag(kTagExchangeRoofAttachment)) return;
    Objex* c = ReadChildHead(layer);
    if (!c) return;
    auto* r = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
    if (!r) {
      DeleteObj(c);
      Fail();
      return;
    }
    ReadPlugInRoofAttachment(r, c, layer);
    if (StreamFailed()) {
      FreeReadRoofRecord(r);
      DeleteObj(c);
      return;
    }
    // Only skylights and dormer cutouts are kept under a roof, which matches the writer's list.
    if (c->type != kObjSkylight && c->type != kObjDormerCutout) {
      FreeReadRoofRecord(r);
      DeleteObj(c);
      continue;
    }
    c->typeData = r;
    AppendChildToObject(c, roof);
    UpdateObjectBounds(c);
    if (c->type == kObjSkylight && c->firstPoint) {
      // A custom skylight gets its symbols at the centre of its bounds. Left 10 and right 30 give
      // an x of 20. Any other skylight gets its two filler planes.
      if (r->subtype == kSkylightCustom) {
        FloatRect b = c->bounds;
        CreateCustomSkylightSymbols(c, (b.floatLeft + b.floatRight) / 2, (b.floatTop + b.floatBottom) / 2,
                                    r->floats[3]);
      } else {
        CreateSkylightFillerPlane(c, 0);
        CreateSkylightFillerPlane(c, 1);
      }
    }
  }
}

// The font record after a text: the object takes the text and the font read, or "(empty)" and
// the text font when no text was stored.
void ReadTextFont(Objex* obj, char* text) {
  LOGFONT font{};
  ApplePortReadLOGFONT(&font);
  free(obj->typeData);
  free(obj->extraData);
  // The object takes ownership of `text`. With no text stored it gets a localized placeholder and
  // the global text font.
  obj->typeData = text ? text : strdup(LocalizedString("(empty)").c_str());
  auto* f = static_cast<LOGFONT*>(malloc(sizeof(LOGFONT)));
  // If malloc fails, the object is left with no font record.
  if (f) *f = text ? font : gTextFontInfo;
  obj->extraData = f;
}

}  // namespace

void ReadPlugInTextData(Objex* obj) {
  if (!obj) return;
  // The older text record becomes a plain text object. Its second string is skipped, and an
  // alignment of 0xFFFF maps to 2, 1 maps to 1, and any other value maps to 0.
  obj->type = kObjText;
  obj->params[0] = 0;
  char* text = RStrAlloc();
  SkipStr();
  const uint16_t alignment = R16();
  obj->extraLong = alignment == 0xFFFF ? 2 : alignment == 1 ? 1 : 0;
  ReadTextFont(obj, text);
}

void ReadPlugInEnhancedTextData(Objex* obj) {
  if (!obj) return;
  char* text = RStrAlloc();
  ReadTextFont(obj, text);
}

void ReadPlugInObjectData(Objex* obj, Layer* layer) {
  if (!obj) return;
  switch (obj->type) {
    case kObjWall: ReadAttachmentList(obj, layer, kTagExchangeWallAttachment); break;
    case kObjDeck: ReadAttachmentList(obj, layer, kTagExchangeDeckAttachment); break;
    case kObjRoof:
      if (sInputVersion >= kVersionExchange9000) ReadRoofAttachments(obj, layer);
      break;
    case kObjDynamicText: case kObjText: ReadPlugInEnhancedTextData(obj); break;
    case kObjExchangeText: ReadPlugInTextData(obj); break;
    case kObjPlant:
      if (obj->subtype == kSubUserPlant && sInputVersion >= kVersionExchange7500) {
        free(obj->typeData);
        obj->typeData = RStrAlloc();
      }
      break;
    case kObjPhotoView: {
      free(obj->sourceObject);
      obj->sourceObject = RStrAlloc();
      // Each photo view read takes a fresh ID from the global counter and sets it on its three
      // texture fields and on both slots of every point. No two views read share a photo texture
      // ID.
      const int32_t id = gCurrentPhotoTextureID++;
      obj->textureID1 = obj->textureID2 = obj->textureID3 = id;
      for (Poinz* p = obj->firstPoint; p; p = p->next) p->textureID[0] = p->textureID[1] = id;
      break;
    }
    default: break;
  }
}

Objex* ReadAPlugInObject(Layer* layer, bool appendToLayer) {
  // Returns null without failing the stream when there is no layer or the stream has already
  // failed.
  if (!layer || StreamFailed()) return nullptr;
  // The cap stops a file whose profiles or definitions nest deeper than kMaxNesting before the
  // recursion goes further.
  if (sNesting >= kMaxNesting) {
    Fail();
    return nullptr;
  }
  const RGBColor white{65535, 65535, 65535}, black{};
  FloatRect empty = EmptyFloatRect();
  Objex* obj = CreateObject(0, 1, 1, &black, &white, 1.0f, 6, 0, &empty, nullptr, nullptr, nullptr,
                            layer, nullptr);
  if (!obj) {
    Fail();
    return nullptr;
  }
  // The nesting count applies from here on, and every return below decrements it first.
  ++sNesting;
  const int32_t v = sInputVersion;
  ReadPlugInObjectInfo(obj);
  obj->objectID = KeepReadObjectID(obj->objectID);
  const int16_t levels = obj->levels;
  obj->levels = 0;
  obj->pointCount = 0;
  ReadPlugInObjectPoints(obj);
  SettleReadCounts(obj, levels);
  if (StreamFailed()) {
    --sNesting;
    DeleteObj(obj);
    return nullptr;
  }
  const bool plant = obj->type == kObjPlant;
  // Plant info comes from the first point's texture for every plant in a 5000 file, and for plants
  // other than user plants in later versions. Later user plants get it from their data string
  // below.
  if (plant && obj->firstPoint && (v == kVersionExchange5000 || obj->subtype != kSubUserPlant))
    obj->plantInfo = CreatePlantInfo(obj->firstPoint->textureID[0]);
  // The object is appended before its data is read, so a failure below unlinks it before deleting
  // it.
  if (appendToLayer) AppendObjectToLayer(obj, layer);
  UpdateObjectBounds(obj);
  ReadPlugInObjectData(obj, layer);
  --sNesting;
  if (StreamFailed()) {
    if (appendToLayer) UnlinkObject(obj);
    DeleteObj(obj);
    return nullptr;
  }
  if (plant && obj->subtype == kSubUserPlant && v > kVersionExchange5000 && !obj->plantInfo)
    obj->plantInfo = CreateUserPlantInfo(static_cast<const char*>(obj->typeData));
  // Groups are not rebuilt. Every other type has its texture coordinates and point lengths set
  // before RebuildReadObject.
  if (obj->type != kObjGroup) {
    SetTextureFaceUV(obj);
    SetObjectPointLengths(obj);
    // Fences from before 8000 take defaults from the current document state.
    if (obj->type == kObjFence && v < kVersionExchange8000) GiveFenceDefaults(obj, CurDocState());
    // A cabinet part's elevation is taken out of its point heights before it is built.
    if (obj->type == kObjCabinet) AdjustTheCabinetObjectElevation(obj);
    RebuildReadObject(obj, layer);
  }
  // An object whose point values fail the check after rebuilding is removed and returned as null,
  // as though the file had not held it.
  if (obj->type != kObjGroup && IsObjectPointValuesInvalid(obj)) {
    // Rebuilt, a wall refitted its floor's dimensions with it standing.
    if (appendToLayer) {
      ObjectLeavingFloor(obj);
      UnlinkObject(obj);
    }
    DeleteObj(obj);
    return nullptr;
  }
  return obj;
}

// ---- Black box ----

void DoWritePlugInBlackBox(int32_t plugInID) {
  if (!gCurDocument) return;
  // Only the first stored block with the plug-in's ID is written. Nothing is written when the
  // document holds no block for that ID.
  for (const PlugInData* p = gCurDocument->itsPlugIns; p; p = p->next) {
    if (p->plugInID != plugInID) continue;
    WriteStdTag(kTagExchangeBlackBox);
    // A missing or empty block writes a size of 0 between the tags.
    const uint32_t size = p->size > 0 && p->data ? static_cast<uint32_t>(p->size) : 0;
    W32(size);
    if (size) WriteSome(p->data, size);
    WriteStdTag(kTagExchangeBlackBoxEnd);
    return;
  }
}

void DoReadPlugInBlackBox(int32_t plugInID) {
  // Values up to the first end mark or the end of the data: each 600 brings a block that takes
  // the place of the plug-in's earlier one, anything else is passed over two bytes at a time.
  // Reading stops at the first 601, so a second block after it (the shared block a plug-in 102
  // is given) is left unread.
  while (!StreamAtEnd()) {
    const uint16_t value = R16();
    if (StreamFailed() || value == kTagExchangeBlackBoxEnd) return;
    if (value != kTagExchangeBlackBox) continue;
    const int32_t size = static_cast<int32_t>(R32());
    if (StreamFailed()) return;
    // A zero or negative size brings no data, and the scan goes on.
    if (size <= 0) continue;
    // The size is bounded by both the bytes left and kMaxBlackBoxSize before anything is
    // allocated.
    if (static_cast<uint32_t>(size) > GetRemaining() || size > kMaxBlackBoxSize) {
      Fail();
      return;
    }
    char* data = static_cast<char*>(malloc(static_cast<size_t>(size)));
    if (!data || !ReadSome(data, static_cast<uint32_t>(size))) {
      free(data);
      Fail();
      return;
    }
    // Ownership of `data` passes to StorePlugInData.
    StorePlugInData(data, size, plugInID);
  }
}

// ---- Whole file ----

bool PlugInFileWrite(const char* path, int32_t plugInID, int32_t /*minFileVersion*/, int32_t fileVersion) {
  // The version is set first because every writer below reads sWriteVersion.
  sWriteVersion = ExchangeWriteVersion(fileVersion);
  gFileWriteFailed = 1;
  if (!gCurDocument || !path) return false;
  // The order is header, document state, objects, objects-end tag, then the black box.
  // PlugInFileRead reads the parts in that same order.
  BeginOutputBuffer();
  DoWritePlugInHeader();
  DoWritePlugInDocState();
  DoWritePlugInObjects();
  WriteStdTag(kTagExchangeObjectsEnd);
  DoWritePlugInBlackBox(plugInID);
  // For the shared-data user, the shared block follows the user's own block. The reader stops at
  // the first block end, so only the user's own block is read back.
  if (plugInID == kAddkitSharedDataUser) DoWritePlugInBlackBox(kAddkitSharedData);
  const bool ok = WriteOutputFile(path, false);
  ReleaseOutputBuffer();
  gFileWriteFailed = 0;
  return ok;
}

// ---- Reading whole files ----

namespace {

bool IsFixedComponentType(int16_t t) {
  return t == 68 || t == 69 || t == 71 || t == 72 || t == 79 || t == 80 || t == 81 || t == 82 ||
         t == 88 || t == 98 || t == 110 || (t >= 117 && t <= 123) || (t >= 146 && t <= 152);
}

// Sets the layer of every descendant, at any depth.
void SetLayerBelow(Objex* obj, Layer* layer) {
  for (Objex* c = obj->firstChild; c; c = c->next) {
    c->layer = layer;
    SetLayerBelow(c, layer);
  }
}

void CloseGroup(ExchangeObjectState* s, bool cabinet) {
  Objex* g = s->openGroup;
  if (g) {
    UpdateObjectRootBounds(g, 0, 1);
    // When a group that is not a cabinet has a fixed component type as its first member, that
    // member is updated after the group's bounds are refreshed.
    if (!cabinet && g->firstChild && IsFixedComponentType(g->firstChild->type))
      UpdateFixedComponent(g->firstChild);
  }
  s->openGroup = nullptr;
  s->inGroup = false;
  s->cabinet = false;
}

}  // namespace

bool ReadExchangeObjectToken(uint16_t tag, ExchangeObjectState* s) {
  // A frame opens right after the record of a group at the top of its floor, and only one at
  // a time; a frame's end closes the frame of its kind.
  const bool mayOpen = !s->inGroup && s->last && s->last->type == kObjGroup && !s->last->parent;
  switch (tag) {
    case kTagExchangeObject: {
      // Outside a frame, the object goes straight onto the target layer. Inside a frame it is only
      // built, then joined to the open group.
      Objex* obj = ReadAPlugInObject(s->target, !s->inGroup);
      if (obj && s->inGroup) {
        if (s->openGroup) {
          obj->parent = s->openGroup;
          obj->layer = s->openGroup->layer;
          obj->prev = obj->next = nullptr;
          // A member's own children were listed flat after it: it keeps none of its own.
          if (!KeepsChildrenInData(obj->type))
            while (Objex* c = obj->firstChild) {
              UnlinkObject(c);
              DeleteObj(c);
            }
          SetLayerBelow(obj, obj->layer);
          AppendChildToObject(obj, s->openGroup);
        } else {
          // A member of a group that could not be made: placed nowhere.
          DeleteObj(obj);
          obj = nullptr;
        }
      }
      // The callback sees every object read, including null, along with its own context.
      if (s->afterObject) s->afterObject(s->context, obj);
      s->last = obj;
      return true;
    }
    case kTagExchangeGroupBegin:
      if (!mayOpen) {
        Fail();
        return true;
      }
      s->openGroup = s->last;
      // A group that has no marker takes the plug-in ID as its marker.
      if (s->openGroup->groupMarker == 0) s->openGroup->groupMarker = s->plugInID;
      s->inGroup = true;
      s->cabinet = false;
      s->last = nullptr;
      return true;
    case kTagExchangeGroupEnd:
    case kTagExchangeCabinetEnd: {
      const bool cabinet = tag == kTagExchangeCabinetEnd;
      if (!s->inGroup || s->cabinet != cabinet) {
        Fail();
        return true;
      }
      CloseGroup(s, cabinet);
      s->last = nullptr;
      return true;
    }
    case kTagExchangeCabinetBegin: {
      if (!mayOpen) {
        Fail();
        return true;
      }
      CabinetState* c = DoReadPlugInCabinetState();
      if (StreamFailed()) {
        free(c);
        return true;
      }
      Objex* g = s->last;
      // The group's old type data is freed and replaced by the cabinet state, which now belongs to
      // the group. The group's subtype and base elevation follow that state.
      free(g->typeData);
      g->typeData = c;
      g->subtype = kSubCabinet;
      g->baseElevation = c->elevation;
      s->openGroup = g;
      s->inGroup = true;
      s->cabinet = true;
      s->last = nullptr;
      return true;
    }
    default:
      // Tags this function does not handle return false, and PlugInFileRead then fails the stream.
      return false;
  }
}

namespace {

// The header of an exchange file: false for a version that is not one of the six.
bool ReadPlugInHeader() {
  // The document ID is read and dropped, and the two strings are skipped.
  R32();
  const int32_t version = static_cast<int32_t>(R32());
  sInputPlatform = static_cast<int16_t>(R16());
  SkipStr();
  SkipStr();
  if (StreamFailed() || !IsExchangeVersion(version)) return false;
  sInputVersion = version;
  return true;
}

void SetPlanViewForLayer(const char* name, DocState* ds) {
  // These are the defaults for any other name: 90 and 0 degrees on plane 2. The empty name passed
  // after a whole read also gets them.
  float x = 90, y = 0;
  int16_t plane = 2;
  if (!strcmp(name, "X_FRONT")) x = 0, y = 0, plane = 1;
  else if (!strcmp(name, "X_BACK")) x = 0, y = 180, plane = 1;
  else if (!strcmp(name, "X_LEFT")) x = 0, y = 270, plane = 3;
  else if (!strcmp(name, "X_RIGHT")) x = 0, y = 90, plane = 3;
  gXViewAngle = x;
  gYViewAngle = y;
  if (ds) ds->viewPlane = plane;
  gPerspective = 0;
  SetUpForRotationAboutArbitraryAxis(gXViewAngle, gYViewAngle, &gCosXAngle, &gSinXAngle, &gCosYAngle,
                                     &gSinYAngle, gPerspective);
}

Layer* ReadLayerRecord() {
  char name[sizeof(Layer{}.name)] = {};
  RStrField(name, sizeof name);
  const uint8_t visible = R8(), selectable = R8();
  const float height = RF();
  if (StreamFailed()) return nullptr;
  // X_TOP is renamed before the layer is made, so the plan view is set for the new name, which
  // gets the default view.
  if (!strcmp(name, "X_TOP")) snprintf(name, sizeof name, "%s", "X_TOP_FIRST_FLOOR");
  Layer* layer = CreateLayer(name, visible, selectable, nullptr);
  if (!layer) {
    Fail();
    return nullptr;
  }
  layer->height = height;
  AppendLayerToDocument(layer);
  SetPlanViewForLayer(name, CurDocState());
  return layer;
}

}  // namespace

bool PlugInFileRead(const char* path, int32_t plugInID) {
  ZLKDocumentModel* target = gCurDocument;
  if (!target || !path) return false;
  if (!LoadInputFile(path)) return false;
  if (!ReadPlugInHeader()) {
    ReleaseInputBuffer();
    return false;
  }
  // The file is read into a fresh model that is current for the read. The target design is
  // replaced only after the whole file has been read, so a failed read leaves it untouched.
  ZLKDocumentModel fresh;
  fresh.itsDocID = target->itsDocID;
  fresh.itsDocState = CreateDocState();
  bool ok = fresh.itsDocState != nullptr;
  if (ok) {
    CurrentDocumentScope scope(&fresh);
    ReadIDScope ids;
    DoReadPlugInDocState();
    ExchangeObjectState state;
    state.plugInID = plugInID;
    // A file that ends before the end of its objects was cut: it is not read. Every tag is one
    // that may stand where it is met; any other (one taken out, or one out of its place)
    // refuses the file.
    bool ended = false;
    while (!StreamAtEnd() && !StreamFailed()) {
      const uint16_t tag = R16();
      if (StreamFailed()) break;
      if (tag == kTagExchangeObjectsEnd) {
        if (state.inGroup) Fail();  // a frame left open
        ended = !state.inGroup;
        break;
      }
      if (tag == kTagExchangeLayer) {
        if (state.inGroup) {
          Fail();
          break;
        }
        // A layer that could not be made leaves the earlier target in place. `last` is cleared
        // either way, so no frame can open across a layer record.
        if (Layer* l = ReadLayerRecord()) state.target = l;
        state.last = nullptr;
        continue;
      }
      if (!state.target && tag == kTagExchangeObject) {
        Fail();  // an object before any layer
        break;
      }
      if (!ReadExchangeObjectToken(tag, &state)) Fail();
    }
    // The black box is read even after a failure, because DoReadPlugInBlackBox returns at once on
    // a failed stream.
    DoReadPlugInBlackBox(plugInID);
    ok = ended && !StreamFailed();
    // A read succeeds only if all three floors are present under these names. The current layer
    // becomes the first of them that is both visible and selectable, or none.
    Layer* floors[3] = {GetLayerFromName("First Floor"), GetLayerFromName("Second Floor"),
                        GetLayerFromName("Third Floor")};
    ok = ok && floors[0] && floors[1] && floors[2];
    if (ok) {
      fresh.itsCurLayer = nullptr;
      for (Layer* f : floors)
        if (f->visible && f->selectable) {
          fresh.itsCurLayer = f;
          break;
        }
      fresh.itsCur2DLayer = nullptr;
    }
  }
  ReleaseInputBuffer();
  if (!ok) {
    // On failure the fresh model's contents are released and the views are redrawn, while the
    // target keeps its design.
    ReleaseModelContents(&fresh);
    Refresh();
    RenderAllLayers();
    return false;
  }
  ReplaceDesign(target, &fresh);
  ReleaseModelContents(&fresh);
  // The growth control holds the level the plug-in handed back, the plants with it.
  FitGrowthControlToDesignRead(target);
  DocState* ds = target->itsDocState;
  // The empty name gives the default plan view.
  SetPlanViewForLayer("", ds);
  ds->navigationMode = 1;
  // When there is no topo path, or the topo file fails to read, the path is cleared and the grid
  // spacing is set to 72.
  if (!ds->topoPath[0] || !ReadTopoGridFile(ds->topoPath)) {
    ds->topoPath[0] = 0;
    ds->topoGridSpacing = 72.0f;
  }
  Refresh();
  RenderAllLayers();
  return true;
}
