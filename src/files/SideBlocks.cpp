// Black boxes, saved 3D views and text records.
#include "files/SideBlocks.h"

#include <cstdlib>
#include <cstring>

#include "files/ByteStream.h"
#include "files/StreamTagCheck.h"
#include "files/StreamState.h"
#include "files/TagTrace.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LiveViews.h"
#include "model/Records.h"
#include "platform/Strings.h"

// Default font for a text record that carries no text: a negative lfHeight asks for a character
// height of 16, weight 400 is normal, face Arial.
LOGFONT gTextFontInfo = [] {
  LOGFONT f{};
  f.lfHeight = -16;
  f.lfWeight = 400;
  strcpy(f.lfFaceName, "Arial");
  return f;
}();

// Writes one block per plug-in of the current document (tag, ID, size, bytes, end tag), then the
// list's end tag. Without a document not even the list end is written.
void DoWriteBlackBoxes() {
  if (!gCurDocument) return;
  for (PlugInData* p = gCurDocument->itsPlugIns; p; p = p->next) {
    WriteTag(kTagBlackBox);
    WriteLong(p->plugInID);
    // A plug-in with no data, or a size of 0 or less, writes size 0 and no bytes, which the reader
    // takes as a block without data.
    if (p->size > 0 && p->data) {
      WriteLong(p->size);
      WriteSome(p->data, static_cast<uint32_t>(p->size));
    } else {
      WriteLong(0);
    }
    WriteTag(kTagBlackBoxEnd);
  }
  WriteTag(kTagBlackBoxListEnd);
}

void DoReadBlackBoxes() {
  if (!gCurDocument) return;
  PlugInDataStore boxes;
  // Blocks (600, the plug-in ID, the size, the bytes, 601) up to the list's end (602): any
  // other tag fails the stream.
  while (!StreamFailed() && GetMark() < GetLength()) {
    int16_t tag = 0;
    ReadShort(&tag);
    if (StreamFailed() || tag == kTagBlackBoxListEnd) break;
    if (tag != kTagBlackBox) {
      gStream.readError = true;
      break;
    }
    int32_t id = 0, size = 0;
    ReadLong(&id);
    ReadLong(&size);
    if (StreamFailed()) break;
    char* data = nullptr;
    // A size of 0 or less leaves data null and is stored as size 0, so no bytes are read for it.
    if (size >= 1) {
      if (static_cast<uint32_t>(size) > GetRemaining() || size > kMaxBlackBoxSize) {
        SkipSome(static_cast<uint32_t>(size));  // sets the stream error
        break;
      }
      data = static_cast<char*>(calloc(1, static_cast<size_t>(size)));
      // An allocation or read that fails frees the buffer and fails the stream, so no partly
      // filled block is stored.
      if (!data || !ReadSome(data, static_cast<uint32_t>(size))) {
        free(data);
        gStream.readError = true;
        break;
      }
    }
    // The end tag must follow the bytes. Without it the block's data is freed, and only blocks
    // closed by their end tag are stored.
    if (!ExpectShortTag(kTagBlackBoxEnd)) {
      free(data);
      break;
    }
    boxes.store(data, size >= 1 ? size : 0, id);
  }
}

// Only these three versions carry the live-view block, and writer and reader ask the same
// question. In a file of any other version there is no count here at all.
static bool WritesLiveViews(int32_t v) {
  return v == kVersionDesign10900 || v == kVersionDesign11000 || v == kVersionDesign11100;
}

// Writes the count, then each view's fields in a fixed order and width. DoReadLiveViews reads them
// in exactly this order, so a field added, moved or resized here must change there too.
void DoWriteLiveViews() {
  if (!gCurDocument || !WritesLiveViews(sWriteVersion)) return;
  WriteLong(CountLiveViewsList());
  for (LiveViewsList* v = gCurDocument->itsLiveViews; v; v = v->next) {
    // The name goes out without its NUL and with at most one byte less than the field: a 32-byte
    // field writes at most 31 bytes. The length written before it tells the reader how many bytes
    // to take.
    int32_t n = static_cast<int32_t>(strnlen(v->name, sizeof(v->name) - 1));
    WriteLong(n);
    WriteSome(v->name, static_cast<uint32_t>(n));
    WriteShort(v->navigationMode);
    // One-byte fields go through WriteSome with a length of 1, so no byte order applies to them.
    WriteSome(&v->navigationSubMode, 1);
    for (float f : {v->flyPitch, v->flyAngle, v->walkAngle, v->walkPosition.floatH,
                    v->walkPosition.floatV, v->flyAltitude, v->walkElevation,
                    v->lookOffset.floatH, v->lookOffset.floatV})
      WriteFloat(f);
    WriteLong(v->viewSetting13);
    WriteShort(v->cutAwayPlane);
    WriteLong(v->viewSetting5);
    WriteSome(&v->viewSetting1, 1);
    WriteLong(v->viewSetting2);
    WriteSome(&v->topoFlag2, 1);
    WriteShort(v->viewSetting12);
    WriteSome(&v->viewSetting10, 1);
    WriteShort(v->viewSetting4);
    WriteSome(&v->shadowsOn, 1);
    WriteUShort(v->viewSetting3);
    WriteFloat(v->viewSetting11);
    WriteSome(&v->sunShadows, 1);
    WriteFloat(v->sunAngle1);
    WriteFloat(v->sunAngle2);
    WriteShort(v->sunSetting2);
    WriteFloat(v->viewSetting14);
    WriteFloat(v->viewSetting6);
    WriteSome(&v->viewSetting7, 1);
  }
}

void DoReadLiveViews() {
  DocState* ds = CurDocState();
  if (!ds || !WritesLiveViews(sInputVersion)) return;
  int32_t count = 0;
  ReadLong(&count);
  // A count of 0 or less leaves the current views and view name untouched.
  if (count <= 0 || StreamFailed()) return;
  // The old list and current name go before any entry is read. A block damaged partway leaves only
  // the views read up to that point.
  ds->currentLiveViewName[0] = 0;
  DeleteLiveViewsList();
  LiveViewsList* last = nullptr;  // each view goes after the one before
  for (int32_t i = 0; i < count && !StreamFailed() && GetMark() < GetLength(); ++i) {
    int32_t n = 0;
    ReadLong(&n);
    // A name longer than the field or than the input is damage: stop here.
    if (StreamFailed() || n < 0 || static_cast<uint32_t>(n) > GetRemaining()) {
      // Skipping one byte more than remains fails the stream, so the caller sees the damage
      // instead of reading on.
      SkipSome(GetRemaining() + 1);
      break;
    }
    LiveViewsList* v = AddLiveViewsListEntry(last);
    // A null entry ends the loop with the rest of the block unread.
    if (!v) break;
    last = v;
    memset(v->name, 0, sizeof(v->name));
    ReadFixedString(v->name, sizeof(v->name), static_cast<uint32_t>(n));
    ReadShort(&v->navigationMode);
    ReadSome(&v->navigationSubMode, 1);
    for (float* f : {&v->flyPitch, &v->flyAngle, &v->walkAngle, &v->walkPosition.floatH,
                     &v->walkPosition.floatV, &v->flyAltitude, &v->walkElevation,
                     &v->lookOffset.floatH, &v->lookOffset.floatV})
      ReadFloat(f);
    ReadLong(&v->viewSetting13);
    ReadShort(&v->cutAwayPlane);
    ReadLong(&v->viewSetting5);
    ReadSome(&v->viewSetting1, 1);
    ReadLong(&v->viewSetting2);
    ReadSome(&v->topoFlag2, 1);
    ReadShort(&v->viewSetting12);
    ReadSome(&v->viewSetting10, 1);
    ReadShort(&v->viewSetting4);
    ReadSome(&v->shadowsOn, 1);
    ReadUShort(&v->viewSetting3);
    ReadFloat(&v->viewSetting11);
    ReadSome(&v->sunShadows, 1);
    ReadFloat(&v->sunAngle1);
    ReadFloat(&v->sunAngle2);
    ReadShort(&v->sunSetting2);
    ReadFloat(&v->viewSetting14);
    ReadFloat(&v->viewSetting6);
    ReadSome(&v->viewSetting7, 1);
  }
}

// Writes the text's length and its bytes without the NUL, then the font. No text writes length 0
// and no font writes a zeroed LOGFONT, so the reader always finds a font after the text.
void WriteEnhancedTextData(const Objex* obj) {
  const char* text = obj ? static_cast<const char*>(obj->typeData) : nullptr;
  int32_t n = text ? static_cast<int32_t>(strlen(text)) : 0;
  WriteLong(n);
  if (n > 0) WriteSome(text, static_cast<uint32_t>(n));
  LOGFONT font{};
  if (obj && obj->extraData) font = *static_cast<const LOGFONT*>(obj->extraData);
  ApplePortWriteLOGFONT(&font);
}

// Reads a Long length and that many bytes into a new NUL-terminated block; null for none.
static char* ReadTextBlock() {
  int32_t n = 0;
  ReadLong(&n);
  if (n <= 0 || StreamFailed()) return nullptr;
  if (static_cast<uint32_t>(n) > GetRemaining()) {
    SkipSome(static_cast<uint32_t>(n));  // sets the stream error
    return nullptr;
  }
  // The 5 extra zeroed bytes leave the n bytes read NUL-terminated.
  auto* text = static_cast<char*>(calloc(1, static_cast<size_t>(n) + 5));
  if (!text) {
    // Even when allocation fails the n bytes are skipped, so the next field is read from its own
    // place.
    SkipSome(static_cast<uint32_t>(n));
    return nullptr;
  }
  ReadSome(text, static_cast<uint32_t>(n));
  return text;
}

// Frees the object's former text and font and takes ownership of `text`. With no text, the object
// gets the localized "(empty)" and a copy of gTextFontInfo instead of the font that was read.
static void SetTextAndFont(Objex* obj, char* text, const LOGFONT* font) {
  free(obj->typeData);
  free(obj->extraData);
  if (text) {
    obj->typeData = text;
    auto* copy = static_cast<LOGFONT*>(malloc(sizeof(LOGFONT)));
    if (copy) *copy = *font;
    obj->extraData = copy;
  } else {
    obj->typeData = strdup(LocalizedString("(empty)").c_str());
    auto* copy = static_cast<LOGFONT*>(malloc(sizeof(LOGFONT)));
    if (copy) *copy = gTextFontInfo;
    obj->extraData = copy;
  }
}

void ReadEnhancedTextData(Objex* obj) {
  if (!obj || !CurDocState()) return;
  char* text = ReadTextBlock();
  LOGFONT font{};
  // The font is read even when there is no text, because it always follows the text in the stream.
  ApplePortReadLOGFONT(&font);
  TakeTextSizeFromBox(obj);
  SetTextAndFont(obj, text, &font);
}

void ReadTextData(Objex* obj) {
  if (!obj || !gCurDocument) return;
  obj->type = kObjText;
  obj->params[0] = 0;
  // Type and first parameter are set before this check. Without a doc state the object is marked
  // as text but keeps its old data, and nothing is read from the stream.
  if (!CurDocState()) return;
  char* text = ReadTextBlock();
  int32_t m = 0;
  ReadLong(&m);
  // A second counted block follows the text and is passed over unread.
  if (m > 0) SkipSome(static_cast<uint32_t>(m));
  int16_t alignment = 0;
  ReadShort(&alignment);
  // A stored alignment of -1 becomes 2, 1 stays 1, and any other value becomes 0 (5 gives 0).
  obj->extraLong = alignment == -1 ? 2 : alignment == 1 ? 1 : 0;
  LOGFONT font{};
  ApplePortReadLOGFONT(&font);
  SetTextAndFont(obj, text, &font);
}
