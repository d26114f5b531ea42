// Lists of objects a record holds (a custom window's definition, a trim profile) come back as
// they were written on every road that writes and reads a design (the design file, the undo
// snapshot, the clipboard, templates and the plug-in exchange), whether the wall holding them
// stands alone or in groups at any depth, and are written as the same bytes wherever the wall
// stands; designs saved with such lists read back as far as their bytes allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "ModelInvariants.h"
#include "TestDocument.h"
#include "files/ByteStream.h"
#include "files/Clipboard.h"
#include "files/DesignFile.h"
#include "files/FileTags.h"
#include "files/FileTestSupport.h"
#include "files/ObjectRecords.h"
#include "files/PlugInFile.h"
#include "files/PlugOutFile.h"
#include "files/StreamState.h"
#include "files/TemplateFile.h"
#include "files/Undo.h"
#include "model/Attachments.h"
#include "model/CommandCodes.h"
#include "model/CommandWalkers.h"
#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/Records.h"
#include "platform/Alerts.h"

namespace fs = std::filesystem;

namespace {

fs::path Kept() { return fs::path(__FILE__).parent_path() / "data" / "regressions"; }

// The objects of a list, one word each: the type, and a group's members in brackets.
std::string DescribeList(const Objex* head);

std::string Describe(const Objex* o) {
  std::string s = std::to_string(o->type);
  if (o->type == kObjGroup) {
    s += o->subtype == kSubCabinet ? "cabinet(" : "(";
    s += DescribeList(o->firstChild) + ")";
  }
  return s;
}

std::string DescribeList(const Objex* head) {
  std::string s;
  for (const Objex* o = head; o; o = o->next) s += (o == head ? "" : " ") + Describe(o);
  return s;
}

// A custom window's definition as Describe writes it: the outline, the frame parts (one alone,
// then a group of two, the second holding a group of its own when `nested`), the leaf faces;
// and its two trim slots.
std::string DescribeDefinition(const Objex* window) {
  const auto* d = static_cast<const DoorWindowData*>(window->typeData);
  std::string s = "outline " + DescribeList(d->maskObject) + "; frame " + DescribeList(d->definitionParts) +
                  "; leaf " + DescribeList(d->definitionLeafParts);
  for (const TrimSlot* slot : {&d->trimSlotA, &d->trimSlotB})
    s += "; trim " + (slot->profile ? Describe(slot->profile) : std::string("none"));
  return s;
}

constexpr const char* kWritten = "outline 61; frame 8 1000(8 1000(8 8)); leaf 128; trim 1000(6 6); trim none";

// The custom profiles of a wall's trims, point by point and side by side ("-" for none).
std::string DescribeWallTrims(const Objex* wall) {
  std::string s;
  for (const Poinz* p = wall->firstPoint; p; p = p->next)
    for (const void* side : {p->trim1, p->trim2}) {
      const auto* t = static_cast<const TrimData*>(side);
      for (const Objex* profile : {t ? t->profileA : nullptr, t ? t->profileB : nullptr})
        s += (s.empty() ? "" : " ") + (profile ? Describe(profile) : std::string("-"));
    }
  return s;
}

// The first point's crowns: a group holding a line and a group of two lines, and a line.
constexpr const char* kWrittenWallTrims = "1000(6 1000(6 6)) 6 - - - - - - - - - - - - - -";

Objex* PartOf(Objex* window, int16_t type, float x, Objex** list) {
  Objex* o = MakeObject(type, type == kObjGroup ? 0 : 3, x, nullptr, nullptr);
  o->parent = window;
  while (*list) list = &(*list)->next;
  *list = o;
  return o;
}

// A wall from x0 holding a custom window whose definition is kWritten: its groups hang from the
// window as the window tool's copies of a definition's objects do.
Objex* AddCustomWindowWall(Layer* floor, float x0) {
  Objex* wall = MakeWallWithSides(x0, nullptr, floor);
  DoorWindowData* d = NewOpening(kWindowCustom, wall->firstPoint, wall->firstPoint->next, 24);
  Objex* window = MakeObject(kObjWindow, 4, x0 + 5, wall, nullptr, d);
  PartOf(window, kObjSkylightOutline, 0, &d->maskObject);
  PartOf(window, kObjClosedPoly, 0, &d->definitionParts);
  Objex* group = PartOf(window, kObjGroup, 0, &d->definitionParts);
  MakeObject(kObjClosedPoly, 3, 10, group, nullptr);
  Objex* inner = MakeObject(kObjGroup, 0, 0, group, nullptr);
  MakeObject(kObjClosedPoly, 3, 20, inner, nullptr);
  MakeObject(kObjClosedPoly, 3, 30, inner, nullptr);
  PartOf(window, kObjDoorLeafFace, 0, &d->definitionLeafParts);
  Objex* profile = MakeObject(kObjGroup, 0, 0, nullptr, nullptr);
  profile->parent = window;
  MakeObject(kObjLine, 2, 0, profile, nullptr);
  MakeObject(kObjLine, 2, 5, profile, nullptr);
  d->trimSlotA = {1, 2200, 100, 100, {7, 8, 9}, profile};
  auto* crown = static_cast<TrimData*>(wall->firstPoint->trim1);
  crown->trimCodeA = crown->trimCodeB = kTrimCustomProfile;
  crown->profileA = MakeObject(kObjGroup, 0, 0, nullptr, nullptr);
  MakeObject(kObjLine, 2, 0, crown->profileA, nullptr);
  Objex* nested = MakeObject(kObjGroup, 0, 0, crown->profileA, nullptr);
  MakeObject(kObjLine, 2, 3, nested, nullptr);
  MakeObject(kObjLine, 2, 6, nested, nullptr);
  crown->profileB = MakeObject(kObjLine, 2, 9, nullptr, nullptr);
  return wall;
}

// The wall holding the window, wherever it stands in the groups of `o`.
Objex* FindWall(Objex* o) {
  for (; o; o = o->next) {
    if (o->type == kObjWall) return o;
    if (o->type == kObjGroup)
      if (Objex* w = FindWall(o->firstChild)) return w;
  }
  return nullptr;
}

Objex* FindWindow(Objex* first) {
  Objex* wall = FindWall(first);
  return wall && wall->firstChild && wall->firstChild->type == kObjWindow ? wall->firstChild : nullptr;
}

int Depth(const Objex* wall) {
  int n = 0;
  for (const Objex* p = wall->parent; p; p = p->parent) ++n;
  return n;
}

// The wall with its window on the First Floor, grouped `depth` times with Plan > Group's calls,
// each time with a line of its own.
Objex* BuildWallInGroups(TestDocument& doc, int depth) {
  Objex* top = AddCustomWindowWall(doc.first, 0);
  for (int i = 0; i < depth; ++i) {
    Objex* line = doc.addObject(kObjLine, false, {{0, 100.0f + 10 * i}, {50, 100.0f + 10 * i}}, doc.first);
    SelectAllLayers(doc.model.itsLayers, kSelectOff, 0);
    SelectObj(top, kSelectOn, 0);
    SelectObj(line, kSelectOn, 0);
    gGroupLeader = nullptr;
    TopLevelObjectAllLayers(doc.model.itsLayers, kCmdGroup, CommandArg::None());
    top = gGroupLeader;
    gGroupLeader = nullptr;
  }
  SelectAllLayers(doc.model.itsLayers, kSelectOff, 0);
  return top;
}

// A plug-in's answer handing back every top object of the First Floor as the exchange writes it.
Bytes AnswerHandingBack(int32_t version) {
  BeginOutputBuffer();
  sWriteVersion = version;
  WriteStdULong(131);
  WriteStdULong(uint32_t(version));
  WriteStdUShort(kPlatformApple);
  for (Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next) {
    WriteStdUShort(kTagExchangeReplaceObject);
    WriteStdULong(o->objectID);
    WriteAPlugInObject(o);
  }
  WriteStdUShort(kTagExchangeObjectsEnd);
  Bytes answer = gStream.outDataBuffer;
  ReleaseOutputBuffer();
  return answer;
}

class ListsInRecords : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("casa-lists-" + std::to_string(getpid()));
  ScopedAlertRecorder alerts;
  void SetUp() override {
    fs::create_directories(dir);
    ResetByteStream();
  }
  void TearDown() override {
    ResetByteStream();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string file(const char* name) const { return (dir / name).string(); }
};

// The tester's road in each depth, as one wall alone and in one, two and four groups: saved and
// opened, read as a template, undone to and pasted, the window's definition and trims are
// what was written, and the wall stands as deep in its groups as it stood.
TEST_F(ListsInRecords, ADefinitionComesBackOnEveryRoadAloneAndInGroups) {
  for (int depth : {0, 1, 2, 4}) {
    SCOPED_TRACE("groups around the wall: " + std::to_string(depth));
    const std::string saved = file("design.pro");
    {
      TestDocument doc;
      BuildWallInGroups(doc, depth);
      Objex* window = FindWindow(doc.first->firstObject);
      ASSERT_NE(window, nullptr);
      ASSERT_EQ(DescribeDefinition(window), kWritten);
      ASSERT_EQ(DescribeWallTrims(window->parent), kWrittenWallTrims);
      ASSERT_EQ(KeyFileWrite(saved.c_str()), 1);
    }
    // The exchange carries one group around the wall: the members of groups in groups follow
    // flat in their top group, as the exchange lays out every floor.
    auto expectWhole = [](Objex* first, int wallDepth) {
      Objex* window = FindWindow(first);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(DescribeDefinition(window), kWritten);
      EXPECT_EQ(DescribeWallTrims(window->parent), kWrittenWallTrims);
      EXPECT_EQ(Depth(window->parent), wallDepth);
    };
    const int exchangedDepth = std::min(depth, 1);
    // Save and open.
    {
      TestDocument doc;
      ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
      const Layer* first = GetLayerFromName("First Floor");
      ASSERT_EQ(CountObjects(first), 1u);
      expectWhole(first->firstObject, depth);
      EXPECT_MODEL_SOUND();
      // Undo of a later edit reads the step back.
      InitializeUndo();
      doc.addObject(kObjLine, false, {{0, 300}, {10, 300}}, doc.model.itsCurLayer);
      StoreUndo("Line");
      DoUndo();
      first = GetLayerFromName("First Floor");
      ASSERT_EQ(CountObjects(first), 1u) << "the Undo did not restore the step";
      expectWhole(first->firstObject, depth);
      // Copy and Paste.
      SelectAllLayers(doc.model.itsLayers, kSelectOff, 0);
      SelectObj(first->firstObject, kSelectOn, 0);
      ReadyToPaste(doc.model, 77);
      DoCopyObjects();
      DoPasteObjects();
      ASSERT_EQ(CountObjects(first), 2u) << "nothing was pasted";
      expectWhole(first->firstObject->next, depth);
      EXPECT_MODEL_SOUND();
      FreeScrap();
    }
    // Written for a plug-in and read back as the design; and handed back by the plug-in in
    // its answer, in place of the wall's top object, at each version that carries definitions.
    for (int32_t version : {kVersionExchange8000, kVersionExchange9000, kVersionExchange11000}) {
      SCOPED_TRACE(version);
      TestDocument doc;
      ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
      const std::string exchange = file("data.qxf");
      ASSERT_TRUE(PlugInFileWrite(exchange.c_str(), 131, 0, version));
      ASSERT_TRUE(PlugInFileRead(exchange.c_str(), 131));
      Layer* first = GetLayerFromName("First Floor");
      ASSERT_EQ(CountObjects(first), 1u);
      expectWhole(first->firstObject, exchangedDepth);
      EXPECT_MODEL_SOUND();

      ASSERT_EQ(KeyFileRead(saved.c_str()), 1);
      first = GetLayerFromName("First Floor");
      const Objex* top = first->firstObject;
      ::WriteBytes(exchange, AnswerHandingBack(version));
      ASSERT_EQ(PlugOutFileRead(exchange.c_str()), 1);
      ASSERT_EQ(CountObjects(first), 1u);
      ASSERT_NE(first->firstObject, top);
      expectWhole(first->firstObject, exchangedDepth);
      EXPECT_MODEL_SOUND();
    }
    // Read as a template.
    {
      TestDocument doc;
      ASSERT_EQ(TemplateFileRead(saved.c_str()), 1);
      ASSERT_EQ(CountObjects(doc.first), 1u);
      expectWhole(doc.first->firstObject, depth);
    }
  }
  EXPECT_TRUE(alerts.shown.empty());
}

// What `write` writes for `obj`.
template <typename Write>
Bytes Written(Objex* obj, Write write) {
  BeginOutputBuffer();
  sWriteVersion = kVersionExchange11000;
  write(obj);
  Bytes out = gStream.outDataBuffer;
  ReleaseOutputBuffer();
  return out;
}

bool Holds(const Bytes& whole, const Bytes& part) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// The lists a record holds are written with brackets of their own, never with those around the
// record: the wall's entry (its definition's groups, its trims' groups) is the same bytes alone
// and inside groups at any depth, in the design file's object stream as in the exchange. A
// reader would not tell: it reads lists written either way back whole.
TEST_F(ListsInRecords, ARecordsListsAreTheSameBytesAloneAndInGroups) {
  for (int depth : {1, 2, 3, 5}) {
    SCOPED_TRACE("groups around the wall: " + std::to_string(depth));
    TestDocument doc;
    Objex* top = BuildWallInGroups(doc, depth);
    Objex* wall = FindWall(top);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(Depth(wall), depth);
    const Bytes alone = Written(wall, WriteAnObject);
    EXPECT_TRUE(Holds(Written(top, WriteAnObject), alone)) << "design file";
    const Bytes exchanged = Written(wall, WriteAPlugInObject);
    EXPECT_TRUE(Holds(Written(top, WriteAPlugInObject), exchanged)) << "exchange";
  }
}

// Every trim of a floor: the walls' custom profiles and their doors' and windows' trim slots, in
// the order the floor holds them (groups walked through).
std::string DescribeFloorTrims(const Objex* o) {
  std::string s;
  for (; o; o = o->next) {
    if (o->type == kObjGroup) s += DescribeFloorTrims(o->firstChild);
    if (o->type != kObjWall) continue;
    s += "[wall " + DescribeWallTrims(o);
    for (const Objex* c = o->firstChild; c; c = c->next)
      if (const auto* d = static_cast<const DoorWindowData*>(c->typeData))
        for (const TrimSlot* slot : {&d->trimSlotA, &d->trimSlotB})
          s += "; slot " + std::to_string(slot->flag) + " " + (slot->profile ? Describe(slot->profile) : "none");
    s += "]";
  }
  return s;
}

// The tester's designs: a window whose trim slot holds a group of two lines (and the wall's crown
// too, in "both"), and a one-line profile. Written for a plug-in and read back, or handed back
// in a plug-in's answer, every trim is as it was. The exchange files the program wrote before,
// the window's profile group written without a bracket, are refused whole: the design stays
// as it was.
TEST_F(ListsInRecords, TheTestersExchangeFilesAndAnswer) {
  const std::string exchange = file("data.qxf");
  for (const char* name : {"grouped-slot", "grouped-both", "plain-slot"}) {
    SCOPED_TRACE(name);
    const std::string design = (Kept() / ("exchange-trim-" + std::string(name) + ".pro")).string();
    TestDocument doc;
    ASSERT_EQ(KeyFileRead(design.c_str()), 1);
    const std::string trims = DescribeFloorTrims(GetLayerFromName("First Floor")->firstObject);
    if (std::string(name) != "plain-slot") EXPECT_NE(trims.find("1000(6 6)"), std::string::npos) << trims;
    for (int32_t version : {kVersionExchange9000, kVersionExchange11000}) {
      ASSERT_EQ(KeyFileRead(design.c_str()), 1);
      ASSERT_TRUE(PlugInFileWrite(exchange.c_str(), 131, 0, version));
      ASSERT_TRUE(PlugInFileRead(exchange.c_str(), 131));
      EXPECT_EQ(DescribeFloorTrims(GetLayerFromName("First Floor")->firstObject), trims) << version;
      EXPECT_MODEL_SOUND();
      ASSERT_EQ(KeyFileRead(design.c_str()), 1);
      ::WriteBytes(exchange, AnswerHandingBack(version));
      ASSERT_EQ(PlugOutFileRead(exchange.c_str()), 1);
      EXPECT_EQ(DescribeFloorTrims(GetLayerFromName("First Floor")->firstObject), trims) << version;
      EXPECT_MODEL_SOUND();
    }
    // What the program wrote before: refused unless its profile was a single object.
    ASSERT_EQ(KeyFileRead(design.c_str()), 1);
    const Objex* before = GetLayerFromName("First Floor")->firstObject;
    const bool plain = std::string(name) == "plain-slot";
    const std::string old = (Kept() / ("exchange-trim-" + std::string(name) + ".exchange")).string();
    EXPECT_EQ(PlugInFileRead(old.c_str(), 131), plain);
    if (!plain) EXPECT_EQ(GetLayerFromName("First Floor")->firstObject, before);
    EXPECT_EQ(DescribeFloorTrims(GetLayerFromName("First Floor")->firstObject), trims);
  }
  EXPECT_TRUE(alerts.shown.empty());
  // The tester's answers, handing the window's wall back as a new wall: merged with its trims
  // whole (the profile's group came in its bracket).
  for (const char* name : {"grouped", "plain"}) {
    SCOPED_TRACE(name);
    TestDocument doc;
    const std::string design = (Kept() / ("exchange-trim-" + std::string(name) + "-slot.pro")).string();
    ASSERT_EQ(KeyFileRead(design.c_str()), 1);
    const std::string trims = DescribeFloorTrims(GetLayerFromName("First Floor")->firstObject);
    ::WriteBytes(exchange, ReadBytes((Kept() / ("exchange-answer-" + std::string(name) + ".dat")).string()));
    ASSERT_EQ(PlugOutFileRead(exchange.c_str()), 1);
    EXPECT_EQ(DescribeFloorTrims(GetLayerFromName("First Floor")->firstObject), trims + trims);
    EXPECT_MODEL_SOUND();
  }
  EXPECT_TRUE(alerts.shown.empty());
}

// The design the tester saved with the wall in a group: its definition's group was written with
// the inner group tags, which now read as that group's bracket. The design opens whole, and
// saved again it opens as it was. The same design saved without the group opens as it always
// did: its definition's group was written with its members flat after it.
TEST_F(ListsInRecords, TheTestersSavedDesignsOpen) {
  const std::string again = file("again.pro");
  {
    TestDocument doc;
    ASSERT_EQ(KeyFileRead((Kept() / "custom-window-in-a-group-unreadable.pro").c_str()), 1);
    const Layer* first = GetLayerFromName("First Floor");
    ASSERT_EQ(CountObjects(first), 1u);
    Objex* group = first->firstObject;
    ASSERT_EQ(group->type, kObjGroup);
    Objex* window = FindWindow(group->firstChild);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Depth(window->parent), 1);
    const auto* d = static_cast<const DoorWindowData*>(window->typeData);
    EXPECT_EQ(d->subtype, kWindowCustom);
    const std::string definition = DescribeDefinition(window);
    EXPECT_EQ(definition, "outline 61; frame 8 1000(8 8); leaf 128; trim none; trim none");
    EXPECT_MODEL_SOUND();
    ASSERT_EQ(KeyFileWrite(again.c_str()), 1);
    TestDocument other;
    ASSERT_EQ(KeyFileRead(again.c_str()), 1);
    Objex* reread = FindWindow(GetLayerFromName("First Floor")->firstObject);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(DescribeDefinition(reread), definition);
  }
  {
    TestDocument doc;
    ASSERT_EQ(KeyFileRead((Kept() / "custom-window-alone-readable.pro").c_str()), 1);
    const Layer* first = GetLayerFromName("First Floor");
    ASSERT_EQ(CountObjects(first), 2u);
    Objex* window = FindWindow(first->firstObject);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(DescribeDefinition(window), "outline 61; frame 8 1000() 8 8; leaf 128; trim none; trim none");
  }
}

}  // namespace
