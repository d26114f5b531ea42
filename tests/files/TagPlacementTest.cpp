// Every tag of every kind of stream the program reads from outside (a design, an undo snapshot,
// the clipboard's scrap, a template, a cabinet file, a plug-in's exchange file and its answer) taken out, or replaced by the tag
// that follows it, refuses the read, and the open design stays as it was: no loop takes a tag
// it did not check. The loops that pass over what they do not know (a plug-in's answer among
// its objects, the data blocks) never do so in silence where objects are concerned.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestDocument.h"
#include "files/ByteStream.h"
#include "files/CabinetFile.h"
#include "files/Clipboard.h"
#include "files/DesignFile.h"
#include "files/FileTestSupport.h"
#include "files/PlugInFile.h"
#include "files/PlugOutFile.h"
#include "files/StreamState.h"
#include "files/TagTrace.h"
#include "files/TemplateFile.h"
#include "files/Undo.h"
#include "model/Attachments.h"
#include "model/CabinetState.h"
#include "model/Delete.h"
#include "model/Globals.h"
#include "model/LiveViews.h"
#include "platform/Alerts.h"

namespace fs = std::filesystem;

namespace {

// A stream with the offsets of its tags and how wide they are.
struct Traced {
  Bytes bytes;
  std::vector<uint64_t> tags;
  bool bigEndian = true;
};

uint16_t TagAt(const Traced& t, uint64_t at) {
  return t.bigEndian ? uint16_t(t.bytes[at] << 8 | t.bytes[at + 1]) : uint16_t(t.bytes[at] | t.bytes[at + 1] << 8);
}

// The damaged streams: each tag taken out, and each tag replaced by the next other tag. A reader
// that reads nothing after the end of its objects cannot tell an end put in early from the end:
// with `early` (that end tag) no tag is replaced by it.
std::vector<std::pair<std::string, Bytes>> Damaged(const Traced& t, uint16_t early) {
  std::vector<std::pair<std::string, Bytes>> out;
  for (size_t i = 0; i < t.tags.size(); ++i) {
    const uint64_t at = t.tags[i];
    const std::string name = "tag " + std::to_string(TagAt(t, at)) + " at " + std::to_string(at);
    Bytes without = t.bytes;
    without.erase(without.begin() + long(at), without.begin() + long(at) + 2);
    out.push_back({name + " taken out", without});
    for (size_t k = i + 1; k < t.tags.size(); ++k) {
      if (TagAt(t, t.tags[k]) == TagAt(t, at)) continue;
      if (early && TagAt(t, t.tags[k]) == early) break;
      Bytes swapped = t.bytes;
      swapped[at] = t.bytes[t.tags[k]];
      swapped[at + 1] = t.bytes[t.tags[k] + 1];
      out.push_back({name + " replaced by " + std::to_string(TagAt(t, t.tags[k])), swapped});
      break;
    }
  }
  return out;
}

// A door or window record with a trim in each slot.
DoorWindowData* Opening(int16_t subtype, Poinz* a, Poinz* b, float width) {
  DoorWindowData* d = NewOpening(subtype, a, b, width);
  d->trimSlotA = {0, 2200, 100, 100, {7, 8, 9}, nullptr};
  d->trimSlotB = {0, 2201, 100, 100, {9, 8, 7}, nullptr};
  return d;
}

// An object held in a record's list (no layer), in `*list`.
Objex* Part(int16_t type, int points, Objex** list, Objex* owner) {
  Objex* o = MakeObject(type, points, 1, nullptr, nullptr);
  while (*list) list = &(*list)->next;
  *list = o;
  o->parent = owner;
  return o;
}

// The design every stream is made from: a wall with a door, a custom window (its definition
// holding a group) and a crown whose profile is a group; a deck with steps; a roof with a
// skylight; a text and a plant; a group with a group in it; a group holding a cabinet, a symbol
// and a wall (groups in a group, one a cabinet); a cabinet at the top; a plug-in's data block.
void FillDesign(TestDocument& doc) {
  Layer* first = doc.first;
  Objex* wall = MakeWallWithSides(0, nullptr, first);
  Poinz* w0 = wall->firstPoint;
  MakeObject(kObjDoor, 4, 5, wall, nullptr, Opening(kDoorHinged, w0, w0->next, 36));
  DoorWindowData* window = Opening(kWindowCustom, w0->next, w0->next->next, 24);
  Objex* win = MakeObject(kObjWindow, 4, 42, wall, nullptr, window);
  Part(kObjSkylightOutline, 2, &window->maskObject, win);
  Objex* defGroup = Part(kObjGroup, 0, &window->definitionParts, win);
  MakeObject(kObjClosedPoly, 3, 1, defGroup, nullptr);
  MakeObject(kObjLine, 2, 2, defGroup, nullptr);
  auto* crown = static_cast<TrimData*>(w0->trim1);
  crown->trimCodeA = kTrimCustomProfile;
  crown->profileA = MakeObject(kObjGroup, 0, 0, nullptr, nullptr);
  MakeObject(kObjLine, 2, 1, crown->profileA, nullptr);
  MakeObject(kObjLine, 2, 3, crown->profileA, nullptr);

  Objex* deck = MakeObject(kObjDeck, 4, 100, nullptr, first);
  MakeObject(kObjDeckSteps, 4, 105, deck, nullptr, Opening(0, deck->firstPoint, deck->firstPoint->next, 30));
  Objex* roof = MakeObject(kObjRoof, 4, 200, nullptr, first);
  auto* sky = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
  sky->ownerType = kObjSkylight;
  sky->subtype = kSkylightRectangular;
  sky->floats[0] = 10;
  sky->floats[1] = 12;
  MakeObject(kObjSkylight, 4, 205, roof, nullptr, sky);

  Objex* text = MakeObject(kObjText, 2, 300, nullptr, doc.second);
  text->typeData = strdup("Porch");
  auto* font = static_cast<LOGFONT*>(calloc(1, sizeof(LOGFONT)));
  font->lfHeight = 14;
  strcpy(font->lfFaceName, "Serif");
  text->extraData = font;
  MakeObject(kObjPlant, 1, 320, nullptr, doc.second);

  Objex* outer = MakeObject(kObjGroup, 0, 0, nullptr, doc.second);
  MakeObject(kObjLine, 2, 400, outer, nullptr);
  Objex* inner = MakeObject(kObjGroup, 0, 0, outer, nullptr);
  MakeObject(kObjLine, 2, 410, inner, nullptr);
  MakeObject(kObjLine, 2, 420, inner, nullptr);

  GroupCabinetSymbolAndWall(doc.model, doc.third);
  auto* state = static_cast<CabinetState*>(calloc(1, sizeof(CabinetState)));
  state->angle = 90;
  Objex* cabinet = MakeObject(kObjGroup, 0, 0, nullptr, doc.third, state);
  cabinet->subtype = kSubCabinet;
  cabinet->baseElevation = 30;
  MakeObject(kObjCabinet, 4, 700, cabinet, nullptr)->baseElevation = 30;

  char* data = static_cast<char*>(malloc(4));
  memcpy(data, "blob", 4);
  StorePlugInData(data, 4, 131);
  // Every object selected: the scrap holds them all.
  SelectAllLayers(doc.model.itsLayers, 1, 1);
}

// The design as a design file writes it: what a refused read must leave as it was.
Bytes DesignBytes() {
  BeginOutputBuffer();
  WriteDesignToOutputBuffer();
  Bytes out = gStream.outDataBuffer;
  ReleaseOutputBuffer();
  return out;
}

class TagPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetByteStream();
    SetAlertPresenter(&alerts);
    FillDesign(doc);
    // Written once, so that palette-linked slots and cabinet elevations have settled.
    DesignBytes();
  }
  void TearDown() override {
    SetAlertPresenter(nullptr);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    ResetByteStream();
  }
  std::string file(const std::string& name) {
    fs::create_directories(dir);
    return (dir / name).string();
  }
  // Each damaged form of `t` read by `read` (true when it was taken) is refused, with a
  // message when `message` says the reader gives one, and leaves the design as it was (its ID
  // counters aside).
  void ExpectEveryDamageRefused(const Traced& t, const std::function<bool(const Bytes&)>& read, bool message,
                                size_t leastTags = 20, uint16_t early = 0) {
    ASSERT_GE(t.tags.size(), leastTags);
    const Bytes before = DesignBytes();
    const uint32_t o0 = doc.ds()->nextObjectID, p0 = doc.ds()->nextPointID;
    for (const auto& [name, bytes] : Damaged(t, early)) {
      alerts.shown.clear();
      EXPECT_FALSE(read(bytes)) << name;
      if (message) EXPECT_FALSE(alerts.shown.empty()) << name;
      // The ID counters may have gone on past IDs the refused read met; they never go back.
      EXPECT_GE(doc.ds()->nextObjectID, o0) << name;
      EXPECT_GE(doc.ds()->nextPointID, p0) << name;
      doc.ds()->nextObjectID = o0;
      doc.ds()->nextPointID = p0;
      const Bytes after = DesignBytes();
      const auto [at, _] = std::mismatch(after.begin(), after.end(), before.begin(), before.end());
      ASSERT_TRUE(after == before) << name << ": the design changed at byte " << (at - after.begin()) << " of "
                                   << after.size();
    }
  }

  TestDocument doc;
  RecordingAlertPresenter alerts;
  fs::path dir = fs::temp_directory_path() / ("tag-placement-" + std::to_string(getpid()));
};

TEST_F(TagPlacement, ADesignWithATagMissingOrOutOfPlaceIsRefused) {
  Traced t;
  const std::string path = file("design.pro");
  {
    TagTrace trace;
    ASSERT_EQ(KeyFileWrite(path.c_str()), 1);
    t.tags = trace.offsets();
  }
  t.bytes = ReadBytes(path);
  const std::string damaged = file("damaged.pro");
  ExpectEveryDamageRefused(t, [&](const Bytes& b) {
    WriteBytes(damaged, b);
    return KeyFileRead(damaged.c_str()) == 1;
  }, false);
}

TEST_F(TagPlacement, AScrapWithATagMissingOrOutOfPlacePastesNothing) {
  Traced t;
  {
    TagTrace trace;
    DoCopyObjects();
    t.tags = trace.offsets();
  }
  t.bytes = Bytes(gStream.privateScrap, gStream.privateScrap + gStream.scrapLength);
  ReadyToPaste(doc.model, doc.model.itsDocID);
  // A paste deselects what was selected first: the selection it leaves is compared from here.
  SetScrap({0, 0});
  DoPasteObjects();
  SelectAllLayers(doc.model.itsLayers, 1, 1);
  ExpectEveryDamageRefused(t, [&](const Bytes& b) {
    SetScrap(b);
    const Bytes before = DesignBytes();
    DoPasteObjects();
    // A paste first deselects what was selected.
    SelectAllLayers(doc.model.itsLayers, 1, 1);
    return DesignBytes() != before;
  }, false);
}

TEST_F(TagPlacement, ATemplateWithATagMissingOrOutOfPlaceAddsNothing) {
  Traced t;
  const std::string path = file("template.QTF");
  {
    TagTrace trace;
    ASSERT_EQ(KeyFileWrite(path.c_str()), 1);
    t.tags = trace.offsets();
  }
  t.bytes = ReadBytes(path);
  // A template is read up to the end of its objects: the blocks after it are a design's.
  while (!t.tags.empty() && TagAt(t, t.tags.back()) != kTagObjectsEnd) t.tags.pop_back();
  const std::string damaged = file("damaged.QTF");
  ExpectEveryDamageRefused(t, [&](const Bytes& b) {
    WriteBytes(damaged, b);
    return TemplateFileRead(damaged.c_str()) == 1;
  }, true);
}

TEST_F(TagPlacement, AnUndoSnapshotWithATagMissingOrOutOfPlaceIsNotRestored) {
  Traced t;
  const std::string path = file("snapshot.dat");
  {
    TagTrace trace;
    ASSERT_EQ(SaveState(path.c_str()), 1);
    t.tags = trace.offsets();
  }
  t.bytes = ReadBytes(path);
  const std::string damaged = file("damaged.dat");
  ExpectEveryDamageRefused(t, [&](const Bytes& b) {
    WriteBytes(damaged, b);
    return RestoreState(damaged.c_str()) == 1;
  }, false);
}

TEST_F(TagPlacement, ACabinetFileWithATagMissingOrOutOfPlaceAddsNothing) {
  Traced t;
  const std::string path = file("cabinet.cab");
  doc.model.itsCurLayer = doc.third;
  for (Objex* o = doc.third->firstObject; o; o = o->next)
    if (o->subtype == kSubCabinet) SelectObj(o, 1, 0);
  {
    TagTrace trace;
    ASSERT_EQ(CabinetFileWrite(path.c_str()), 1);
    t.tags = trace.offsets();
  }
  t.bytes = ReadBytes(path);
  const std::string damaged = file("damaged.cab");
  ExpectEveryDamageRefused(t, [&](const Bytes& b) {
    WriteBytes(damaged, b);
    CabinetState* state = nullptr;
    const int read = CabinetFileRead(damaged.c_str(), &state);
    free(state);
    return read == 1;
  }, true, 2, kTagObjectsEnd);
}

TEST_F(TagPlacement, AnExchangeFileWithATagMissingOrOutOfPlaceIsRefused) {
  for (int32_t v : {5000, 7500, 8000, 9000, 10000, 11000}) {
    SCOPED_TRACE(v);
    Traced t;
    t.bigEndian = false;
    const std::string path = file("data.qxf");
    {
      TagTrace trace;
      ASSERT_TRUE(PlugInFileWrite(path.c_str(), 131, 0, v));
      t.tags = trace.offsets();
    }
    t.bytes = ReadBytes(path);
    // The data block after the objects is read by values, passing over what it does not know.
    while (!t.tags.empty() && TagAt(t, t.tags.back()) != kTagExchangeObjectsEnd) t.tags.pop_back();
    const std::string damaged = file("damaged.qxf");
    ExpectEveryDamageRefused(t, [&](const Bytes& b) {
      WriteBytes(damaged, b);
      return PlugInFileRead(damaged.c_str(), 131);
    }, false);
  }
}

// The answer a plug-in hands back: every object of the First Floor replaced by itself, the
// Second Floor's added again on that floor, the Third Floor's first object removed, a data block.
// Its object loop passes over values that are none of its tags: a damaged answer is refused,
// saying where and leaving the design as it was, or merged with the message that says how many
// values were passed over. None is merged in silence.
TEST_F(TagPlacement, AnAnswerWithATagMissingOrOutOfPlaceIsRefusedOrSaysWhatItSkipped) {
  for (int32_t v : {5000, 11000}) {
    SCOPED_TRACE(v);
    Traced t;
    t.bigEndian = false;
    {
      TagTrace trace;
      BeginOutputBuffer();
      sWriteVersion = v;
      WriteStdULong(131);
      WriteStdULong(uint32_t(v));
      WriteStdUShort(2);
      for (Objex* o = doc.first->firstObject; o; o = o->next) {
        WriteStdTag(kTagExchangeReplaceObject);
        WriteStdULong(o->objectID);
        WriteAPlugInObject(o);
      }
      WriteStdTag(kTagExchangeTargetLayer);
      WriteStdULong(12);
      WriteSome("Second Floor", 12);
      for (Objex* o = doc.second->firstObject; o; o = o->next) WriteAPlugInObject(o);
      WriteStdTag(kTagExchangeDeleteObject);
      WriteStdULong(doc.third->firstObject->objectID);
      WriteStdTag(kTagExchangeObjectsEnd);
      WriteStdTag(kTagExchangeBlackBox);
      WriteStdULong(4);
      WriteSome("data", 4);
      WriteStdTag(kTagExchangeBlackBoxEnd);
      t.bytes = gStream.outDataBuffer;
      ReleaseOutputBuffer();
      t.tags = trace.offsets();
    }
    // The data block is read by values after the objects' end; an end put in early cannot be
    // told from the end.
    while (!t.tags.empty() && TagAt(t, t.tags.back()) != kTagExchangeObjectsEnd) t.tags.pop_back();
    ASSERT_GE(t.tags.size(), 20u);
    // A merged answer changed the design: it is put back from this file.
    const std::string saved = file("before.pro");
    ASSERT_EQ(KeyFileWrite(saved.c_str()), 1);
    // The design as it comes back each time (on floors read anew).
    auto readBack = [&] {
      ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
      doc.first = GetLayerFromName("First Floor");
      doc.second = GetLayerFromName("Second Floor");
      doc.third = GetLayerFromName("Third Floor");
    };
    readBack();
    const Bytes before = DesignBytes();
    const uint32_t o0 = doc.ds()->nextObjectID, p0 = doc.ds()->nextPointID;
    int refused = 0, reported = 0;
    for (const auto& [name, bytes] : Damaged(t, kTagExchangeObjectsEnd)) {
      alerts.shown.clear();
      SetInputBuffer(bytes.data(), bytes.size());
      const int merged = PlugOutReadLoaded(true);
      ReleaseInputBuffer();
      ASSERT_EQ(alerts.shown.size(), 1u) << name;
      if (merged) {
        ++reported;
        EXPECT_EQ(alerts.shown[0].message, kPlugOutSkippedTitle) << name;
        readBack();
        const Bytes after = DesignBytes();
        const auto [at, _] = std::mismatch(after.begin(), after.end(), before.begin(), before.end());
        ASSERT_TRUE(after == before) << name << " at " << (at - after.begin()) << " of " << after.size();
        continue;
      }
      ++refused;
      EXPECT_NE(alerts.shown[0].informative.find("damaged near byte"), std::string::npos) << name;
      EXPECT_GE(doc.ds()->nextObjectID, o0) << name;
      EXPECT_GE(doc.ds()->nextPointID, p0) << name;
      doc.ds()->nextObjectID = o0;
      doc.ds()->nextPointID = p0;
      ASSERT_TRUE(DesignBytes() == before) << name;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(reported, 0);
  }
}

// What the damaged streams never bring together: a frame closed by the other kind's end tag,
// and a floor tag standing inside an open frame with the frame closed right after it (in an
// answer, a floor's name or an object named for removal there). Each is refused, and the whole
// streams they are made from are taken.
TEST_F(TagPlacement, AFrameClosedByTheOtherKindsEndOrHoldingAFloorIsRefused) {
  auto tagAt = [](const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
  auto setTag = [](Bytes& b, size_t at, uint16_t tag) { b[at] = uint8_t(tag), b[at + 1] = uint8_t(tag >> 8); };
  // `piece` put in just before the byte at `at`.
  auto insertedAt = [](const Bytes& b, size_t at, const Bytes& piece) {
    Bytes out(b.begin(), b.begin() + long(at));
    out.insert(out.end(), piece.begin(), piece.end());
    out.insert(out.end(), b.begin() + long(at), b.end());
    return out;
  };
  const Bytes before = DesignBytes();

  // An answer: the Second Floor's objects (a group among them) added again.
  Bytes answer;
  std::vector<uint64_t> answerTags;
  {
    TagTrace trace;
    BeginOutputBuffer();
    sWriteVersion = 11000;
    WriteStdULong(131);
    WriteStdULong(11000);
    WriteStdUShort(2);
    WriteStdTag(kTagExchangeTargetLayer);
    WriteStdULong(12);
    WriteSome("Second Floor", 12);
    for (Objex* o = doc.second->firstObject; o; o = o->next) WriteAPlugInObject(o);
    WriteStdTag(kTagExchangeObjectsEnd);
    answer = gStream.outDataBuffer;
    ReleaseOutputBuffer();
    answerTags = trace.offsets();
  }
  const Bytes target(answer.begin() + long(answerTags[0]), answer.begin() + long(answerTags[1]));
  Bytes removal(2 + 4);
  setTag(removal, 0, kTagExchangeDeleteObject);
  const uint32_t removed = doc.third->firstObject->objectID;
  for (int k = 0; k < 4; ++k) removal[size_t(2 + k)] = uint8_t(removed >> (8 * k));
  auto merged = [&](const Bytes& b) {
    SetInputBuffer(b.data(), b.size());
    const int result = PlugOutReadLoaded(true);
    ReleaseInputBuffer();
    return result;
  };
  int ends = 0;
  for (const uint64_t at : answerTags) {
    if (tagAt(answer, at) != kTagExchangeGroupEnd) continue;
    ++ends;
    Bytes other = answer;
    setTag(other, at, kTagExchangeCabinetEnd);
    EXPECT_EQ(merged(other), 0) << at;
    EXPECT_EQ(merged(insertedAt(answer, at, target)), 0) << at;
    EXPECT_EQ(merged(insertedAt(answer, at, removal)), 0) << at;
  }
  EXPECT_GE(ends, 1);
  EXPECT_TRUE(DesignBytes() == before);

  // Exchange files of the oldest and the newest version.
  std::vector<Bytes> wholes;
  const std::string damaged = file("damaged.qxf");
  auto read = [&](const Bytes& b) {
    WriteBytes(damaged, b);
    return PlugInFileRead(damaged.c_str(), 131);
  };
  for (int32_t v : {5000, 11000}) {
    SCOPED_TRACE(v);
    const std::string path = file("data.qxf");
    std::vector<uint64_t> tags;
    {
      TagTrace trace;
      ASSERT_TRUE(PlugInFileWrite(path.c_str(), 131, 0, v));
      tags = trace.offsets();
    }
    const Bytes whole = ReadBytes(path);
    wholes.push_back(whole);
    int swapped = 0, floorsInside = 0;
    for (size_t i = 0; i + 1 < tags.size(); ++i) {
      const uint16_t tag = tagAt(whole, tags[i]);
      if (tag != kTagExchangeGroupEnd && tag != kTagExchangeCabinetEnd) continue;
      Bytes other = whole;
      setTag(other, tags[i], tag == kTagExchangeGroupEnd ? kTagExchangeCabinetEnd : kTagExchangeGroupEnd);
      EXPECT_FALSE(read(other)) << "frame end " << tag << " at " << tags[i];
      ++swapped;
      if (tagAt(whole, tags[i + 1]) != kTagExchangeLayer || i + 2 >= tags.size()) continue;
      // The floor's record moved in front of the frame's end.
      const Bytes floor(whole.begin() + long(tags[i + 1]), whole.begin() + long(tags[i + 2]));
      Bytes inside = insertedAt(whole, tags[i], floor);
      inside.erase(inside.begin() + long(tags[i + 1] + floor.size()), inside.begin() + long(tags[i + 2] + floor.size()));
      ASSERT_EQ(inside.size(), whole.size());
      EXPECT_FALSE(read(inside)) << "a floor inside the frame ending at " << tags[i];
      ++floorsInside;
    }
    EXPECT_GE(swapped, 2);
    EXPECT_GE(floorsInside, 1);
    EXPECT_TRUE(DesignBytes() == before);
  }

  EXPECT_EQ(merged(answer), 1);
  for (const Bytes& whole : wholes) EXPECT_TRUE(read(whole));
}

// The reported streams: the exchange file written for a design with groups two deep and its
// plug-in's answer, each also with the object tag after the top group's record taken out. The
// whole ones are read and merged; the damaged exchange file is refused and the design stays as
// it was; the damaged answer, whose object loop passes over the values it does not know, is
// merged with the message that says how many it passed over.
TEST_F(TagPlacement, TheReportedStreamsWithAnObjectTagTakenOutAreNotTakenInSilence) {
  const fs::path data = fs::path(__FILE__).parent_path() / "data" / "regressions";
  auto path = [&](const char* name) { return (data / (std::string("exchange12-") + name)).string(); };
  TestDocument design;
  ASSERT_EQ(KeyFileRead(path("window-mixed-depth2.pro").c_str()), 1);
  const Bytes before = DesignBytes();
  EXPECT_FALSE(PlugInFileRead(path("dropped-300.exchange").c_str(), 131));
  EXPECT_TRUE(DesignBytes() == before);
  const Bytes answer = ReadBytes(path("dropped-300-answer.dat"));
  SetInputBuffer(answer.data(), answer.size());
  const int merged = PlugOutReadLoaded(true);
  ReleaseInputBuffer();
  ASSERT_EQ(alerts.shown.size(), 1u);
  if (merged) {
    EXPECT_EQ(alerts.shown[0].message, kPlugOutSkippedTitle);
    ASSERT_EQ(KeyFileRead(path("window-mixed-depth2.pro").c_str()), 1);
  } else {
    EXPECT_EQ(alerts.shown[0].message, kPlugOutAlertTitle);
    EXPECT_NE(alerts.shown[0].informative.find("damaged near byte"), std::string::npos);
  }
  EXPECT_TRUE(DesignBytes() == before);

  alerts.shown.clear();
  const Bytes control = ReadBytes(path("control-answer.dat"));
  SetInputBuffer(control.data(), control.size());
  EXPECT_EQ(PlugOutReadLoaded(true), 1);
  ReleaseInputBuffer();
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(PlugInFileRead(path("control.exchange").c_str(), 131));
}

}  // namespace
