// Cabinet state records and cabinet files.
#include "files/CabinetFile.h"

#include <cstdlib>

#include "files/ByteStream.h"
#include "files/DesignFile.h"
#include "files/ObjectRecords.h"
#include "files/PaletteFile.h"
#include "files/StreamState.h"
#include "files/TagTrace.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "platform/Alerts.h"

namespace {
// Writes n floats from v, each in Std (little-endian) byte order, so a fixed-size array goes out
// as 4 * n bytes.
void WriteStdFloats(const float* v, int n) {
  for (int i = 0; i < n; ++i) WriteStdFloat(v[i]);
}
void ReadStdFloats(float* v, int n) {
  for (int i = 0; i < n; ++i) ReadStdFloat(&v[i]);
}
// One zero byte after each one-byte flag. SkipPad passes over it with ReadSome's bound check, so
// the reader stays aligned with what the writer laid down.
void WritePad() { WriteSome("\0", 1); }
void SkipPad() { SkipSome(1); }
}  // namespace

// The field order and pads must match ApplePortReadPaddedCabinetState exactly. The record is 158
// bytes: 4+4+60+1+1+12+4+16+1+1+8+4+24+4+4+2+4+4. Nothing is written for a null state.
void ApplePortWritePaddedCabinetState(const CabinetState* s) {
  if (!s) return;
  WriteStdFloat(s->angle);
  WriteStdLong(s->value2);
  WriteStdFloats(s->values3, 15);
  WriteSome(&s->flag18, 1);
  WritePad();
  WriteStdFloats(s->values19, 3);
  WriteStdLong(s->value22);
  WriteStdFloats(s->values23, 4);
  WriteSome(&s->flag27, 1);
  WritePad();
  WriteStdFloats(s->values28, 2);
  WriteStdLong(s->value30);
  WriteStdFloats(s->values31, 6);
  WriteStdLong(s->value37);
  WriteStdFloat(s->value38);
  WriteStdShort(s->value39);
  WriteStdFloat(s->value40);
  WriteStdFloat(s->elevation);
}

// Mirrors the writer field for field. After a short read, the remaining fields keep what they
// held, which is zero for the calloc'd state of DoReadCabinetState.
void ApplePortReadPaddedCabinetState(CabinetState* s) {
  if (!s) return;
  ReadStdFloat(&s->angle);
  ReadStdLong(&s->value2);
  ReadStdFloats(s->values3, 15);
  ReadSome(&s->flag18, 1);
  SkipPad();
  ReadStdFloats(s->values19, 3);
  ReadStdLong(&s->value22);
  ReadStdFloats(s->values23, 4);
  ReadSome(&s->flag27, 1);
  SkipPad();
  ReadStdFloats(s->values28, 2);
  ReadStdLong(&s->value30);
  ReadStdFloats(s->values31, 6);
  ReadStdLong(&s->value37);
  ReadStdFloat(&s->value38);
  ReadStdShort(&s->value39);
  ReadStdFloat(&s->value40);
  ReadStdFloat(&s->elevation);
}

// A big-endian framing Long comes before the Std-ordered state record. DoReadCabinetState reads it
// into a local and passes over it.
void DoWriteCabinetState(const CabinetState* state) {
  if (!state) return;
  WriteLong(kCabinetStateFraming);
  ApplePortWritePaddedCabinetState(state);
}

// calloc zeroes the state, so the fields that a truncated stream never reaches read as zero. The
// caller owns the result and releases it with free.
CabinetState* DoReadCabinetState() {
  auto* state = static_cast<CabinetState*>(calloc(1, sizeof(CabinetState)));
  if (!state) return nullptr;
  int32_t framing = 0;
  ReadLong(&framing);
  ApplePortReadPaddedCabinetState(state);
  DocState* ds = CurDocState();
  // An inserted cabinet stands on the document's base elevation; a pasted one (read through
  // the insert path too) keeps the elevation it was copied at.
  if (gOpenSymbol && !gScrapMode && ds) state->elevation = ds->baseElevation;
  return state;
}

void DoWriteCabinetObjects(Objex* firstChild) {
  for (Objex* o = firstChild; o; o = o->next) WriteAnObject(o);
  WriteTag(kTagObjectsEnd);
}

// The header, the state, the objects and the palettes are all written with version 11000. The
// version is set back to 11100 on each return after a group was found.
int CabinetFileWrite(const char* path) {
  sWriteVersion = kVersionDesign11000;
  if (!gCurDocument || !gCurDocument->itsCurLayer) return 0;
  Objex* group = nullptr;
  for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
    // Only the first selected cabinet, or cabinet-subtype object, on the current layer counts. Its
    // root object is the group that is written.
    if (IsObjectSelected(o) && (o->type == kObjCabinet || o->subtype == kSubCabinet)) {
      group = GetRootObject(o);
      break;
    }
  }
  sWriteVersion = kVersionDesign11100;
  if (!group || !group->typeData) return 0;
  sWriteVersion = kVersionDesign11000;
  auto* state = static_cast<CabinetState*>(group->typeData);
  // The group's base elevation is copied into its state, so the file records where the cabinet
  // stood.
  state->elevation = group->baseElevation;
  BeginOutputBuffer();
  DoWriteHeader();
  DoWriteCabinetState(state);
  DoWriteCabinetObjects(group->firstChild);
  DoWritePalettes(kVersionDesign11000);
  // The file is replaced atomically. The output buffer is emptied whether or not the write
  // succeeded.
  bool written = WriteOutputFile(path);
  ReleaseOutputBuffer();
  sWriteVersion = kVersionDesign11100;
  if (written) return 1;
  ShowAlert("Unable to write the cabinet file.",
            "Please ensure that adequate disk space exists on your hard drive.");
  return 0;
}

static void LowerCabinetPart(Objex* obj, const DocState* ds);

// The selected cabinet parts that follow `before` on `layer` (all of them when it is null).
static void LowerReadCabinetParts(Layer* layer, Objex* before) {
  DocState* ds = CurDocState();
  if (!layer || !ds) return;
  for (Objex* o = before ? before->next : layer->firstObject; o; o = o->next)
    if (o->type == kObjCabinet && IsObjectSelected(o)) LowerCabinetPart(o, ds);
}

// Any design-file version from 10450 on is read. A head that CheckVersionHead refuses still
// reaches DoReadHeader (the buffer holds just the head), and it ends at the alert below.
static bool IsAcceptedCabinetVersion(int32_t v) {
  return IsDesignFileVersion(v) && v >= kVersionDesign10450;
}

int CabinetFileRead(const char* path, CabinetState** outState) {
  if (!outState || !gCurDocument || !path) return 0;
  if (!LoadInputFile(path, [](const uint8_t* head, size_t size) {
        return CheckVersionHead(head, size, {kVersionDesign10450, kVersionDesign10500, kVersionDesign10700,
                                             kVersionDesign10701, kVersionDesign10750, kVersionDesign10800,
                                             kVersionDesign10900, kVersionDesign11000, kVersionDesign11100});
      }))
    return 0;
  DoReadHeader();
  *outState = nullptr;
  if (IsAcceptedCabinetVersion(sInputVersion)) {
    CabinetState* state = DoReadCabinetState();
    *outState = state;
    if (state && !StreamFailed()) {
      // The parts are appended to the current layer: only those are lowered, not cabinet
      // parts of the design that happen to be selected.
      Layer* layer = gCurDocument->itsCurLayer;
      // The last object already on the current layer is noted here. Only the objects appended
      // after it are lowered.
      Objex* before = layer ? layer->firstObject : nullptr;
      while (before && before->next) before = before->next;
      gCabinetOpen = gOpenSymbol = 1;
      bool ok = InsertObjectsFromStream();
      gCabinetOpen = gOpenSymbol = 0;
      // The input buffer is released before lowering the parts. On success, the state stays owned
      // by the caller through *outState.
      ReleaseInputBuffer();
      if (ok) {
        LowerReadCabinetParts(layer, before);
        return 1;
      }
      // The state is freed and *outState cleared, so the caller is never left holding a freed
      // pointer.
      free(state);
      *outState = nullptr;
      ShowAlert("Unable to load the cabinet file.",
                "Please ensure the file is not damaged and was not created by a newer version of Zelko! Kastwise.");
      return 0;
    }
    free(state);
    *outState = nullptr;
  }
  ShowAlert("Unable to load the cabinet file.",
            "Please ensure the file is not damaged and was not created by a newer version of Zelko! Kastwise.");
  ReleaseInputBuffer();
  return 0;
}

// The base elevation, converted to screen units, is subtracted from the y of every point. The
// elevation is then zeroed, so the height now lives in the points.
static void LowerCabinetPart(Objex* obj, const DocState* ds) {
  float e = ConvertWorldToScreen(obj->baseElevation, ds, 0);
  for (Poinz* p = obj->firstPoint; p; p = p->next) p->position[1] -= e;
  obj->baseElevation = 0;
}

// Walks every layer, unlike LowerReadCabinetParts, which walks only the objects a read appended.
void AdjustCabinetObjectElevation() {
  DocState* ds = CurDocState();
  if (!ds) return;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    for (Objex* o = l->firstObject; o; o = o->next)
      if (o->type == kObjCabinet && IsObjectSelected(o)) LowerCabinetPart(o, ds);
}

// The object itself is lowered if it is a cabinet, selected or not. Among its direct children,
// only the selected cabinets are lowered, and deeper descendants are not visited.
void AdjustTheCabinetObjectElevation(Objex* obj) {
  DocState* ds = CurDocState();
  if (!obj || !ds) return;
  if (obj->type == kObjCabinet) LowerCabinetPart(obj, ds);
  for (Objex* c = obj->firstChild; c; c = c->next)
    if (c->type == kObjCabinet && IsObjectSelected(c)) LowerCabinetPart(c, ds);
}
