// The plug-in written from docs/addkit-plugins.md alone (tests/addkit/guide/GuidePlugin.cpp,
// which uses nothing of the program): started by the program on a design holding every kind of
// object, it walks every record of the exchange file by the guide's layout and answers with the
// top plants and the first wall moved 1 m east, which merges as meant.
#include <QTest>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "AddkitTestSupport.h"
#include "EveryObjectKind.h"
#include "files/ByteStream.h"
#include "files/FileTestSupport.h"
#include "files/PlugInFile.h"
#include "files/TagTrace.h"
#include "model/Attachments.h"
#include "model/LiveViews.h"
#include "model/Palettes.h"

namespace fs = std::filesystem;

namespace {

struct Where {
  float x, y, z;
};

// The positions of an object's points.
std::vector<Where> Positions(const Objex* o) {
  std::vector<Where> out;
  for (const Poinz* p = o->firstPoint; p; p = p->next) out.push_back({p->position[0], p->position[1], p->position[2]});
  return out;
}

class GuidePlugin : public AddkitTest {
 protected:
  // The guide's plug-in as `name`, asking for exchange version `version`.
  void installGuide(int32_t id, const std::string& name, int32_t version) {
    const std::string dir = plugins + "/" + name;
    fs::create_directories(dir);
    fs::create_symlink(CASA_GUIDE_ADDKIT_PLUGIN, dir + "/plugin");
    QImage preview(16, 16, QImage::Format_RGB32);
    preview.fill(Qt::darkBlue);
    ASSERT_TRUE(preview.save(QString::fromStdString(dir + "/preview.png")));
    const std::string appID = "test.guide." + std::to_string(id);
    std::ofstream(dir + "/mode") << id << " " << appID << "\n";
    std::ofstream(plugins + "/" + name + ".qeg")
        << "[Description]\nFileVersion=" << version << "\nDirectory=" << name
        << "\nPlugIn=plugin\nImage=preview.png\nDisplayName=" << name << "\nDisplayDescription=From the guide\n"
        << "AppleAppID=" << appID << "\nID=" << id << "\nType=1\n";
  }

  // Every kind on the First Floor, plants also on the Second; a plain wall with a door first,
  // then a wall with a custom window (its definition holding a group) and a crown whose profile
  // is a group, a deck with steps, a roof with a plain and a custom skylight, a text, a user
  // plant, a group with a group in it and a cabinet.
  // A wall around a room 200 by 150 inches from x0.
  static Objex* Room(float x0, Layer* floor) {
    Objex* wall = MakeWallWithSides(x0, nullptr, floor);
    for (Poinz* p = wall->firstPoint; p; p = p->next) {
      p->position[0] = x0 + (p->position[0] - x0) * 10;
      p->position[2] *= 10;
    }
    return wall;
  }

  void fillDesign() {
    Layer* first = GetLayerFromName("First Floor");
    Layer* second = GetLayerFromName("Second Floor");
    Objex* wall = Room(0, first);
    DoorWindowData* door = NewOpening(kDoorHinged, wall->firstPoint, wall->firstPoint->next, 30);
    door->ownerType = kObjDoor;
    door->startDistance = 100;
    MakeObject(kObjDoor, 4, 5, wall, nullptr, door);
    float x = 500;
    for (int16_t kind : kEveryObjectKind) {
      if (kind == kObjDimensionInfo || kind == kObjGroup || kind == kObjWall) continue;
      Objex* o = MakeObject(kind, 4, x, nullptr, first);
      if (kind == kObjText || kind == kObjDynamicText) GiveTestWords(o);
      x += 60;
    }
    MakeObject(kObjPlant, 1, 900, nullptr, second);
    Objex* user = MakeObject(kObjPlant, 1, 950, nullptr, second);
    user->subtype = kSubUserPlant;
    user->typeData = strdup("My maple");

    Objex* custom = Room(3000, first);
    DoorWindowData* d = NewOpening(kWindowCustom, custom->firstPoint, custom->firstPoint->next, 24);
    Objex* window = MakeObject(kObjWindow, 4, 3005, custom, nullptr, d);
    d->ownerType = kObjWindow;
    d->startDistance = 100;
    Objex* definition = MakeObject(kObjGroup, 0, 0, nullptr, nullptr);
    MakeObject(kObjClosedPoly, 3, 1, definition, nullptr);
    MakeObject(kObjLine, 2, 2, definition, nullptr);
    definition->parent = window;
    d->definitionParts = definition;
    auto* crown = static_cast<TrimData*>(custom->firstPoint->trim1);
    crown->trimCodeA = kTrimCustomProfile;
    crown->profileA = MakeObject(kObjGroup, 0, 0, nullptr, nullptr);
    MakeObject(kObjLine, 2, 1, crown->profileA, nullptr);
    Objex* inner = MakeObject(kObjGroup, 0, 0, crown->profileA, nullptr);
    MakeObject(kObjLine, 2, 3, inner, nullptr);

    Objex* deck = MakeObject(kObjDeck, 4, 2200, nullptr, first);
    MakeObject(kObjDeckSteps, 4, 2205, deck, nullptr, NewOpening(0, deck->firstPoint, deck->firstPoint->next, 30));
    Objex* roof = MakeObject(kObjRoof, 4, 2300, nullptr, first);
    for (int16_t style : {kSkylightRectangular, kSkylightCustom}) {
      auto* r = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
      r->ownerType = kObjSkylight;
      r->subtype = style;
      r->floats[0] = 10;
      r->floats[1] = 12;
      Objex* sky = MakeObject(kObjSkylight, 4, 2305, roof, nullptr, r);
      if (style == kSkylightCustom) {
        r->outlineParts = MakeObject(kObjSkylightOutline, 2, 1, nullptr, nullptr);
        r->outlineParts->parent = sky;
      }
    }
    Objex* outer = MakeObject(kObjGroup, 0, 0, nullptr, first);
    MakeObject(kObjPlant, 1, 2400, outer, nullptr);
    Objex* nested = MakeObject(kObjGroup, 0, 0, outer, nullptr);
    MakeObject(kObjLine, 2, 2410, nested, nullptr);
    auto* state = static_cast<CabinetState*>(calloc(1, sizeof(CabinetState)));
    state->angle = 90;
    Objex* cabinet = MakeObject(kObjGroup, 0, 0, nullptr, first, state);
    cabinet->subtype = kSubCabinet;
    MakeObject(kObjCabinet, 4, 2500, cabinet, nullptr);
    for (Layer* l = model->itsLayers; l; l = l->next)
      for (Objex* o = l->firstObject; o; o = o->next) UpdateObjectBounds(o);
  }

  // The type of every object record an exchange of this design at `version` holds, in order.
  std::vector<int> recordTypes(int32_t version) {
    const std::string path = file("traced.qxf");
    std::vector<uint64_t> tags;
    {
      TagTrace trace;
      EXPECT_TRUE(PlugInFileWrite(path.c_str(), 140, 0, version));
      tags = trace.offsets();
    }
    const Bytes b = ReadBytes(path);
    std::vector<int> types;
    for (uint64_t at : tags) {
      const uint16_t tag = uint16_t(b[at] | b[at + 1] << 8);
      if (tag != 300 && tag != 301 && tag != 304 && tag != 214) continue;
      types.push_back(b[at + 6] | b[at + 7] << 8);  // a u16, as the guide has it
    }
    return types;
  }
};

TEST_F(GuidePlugin, ReadsEveryKindAndItsAnswerMergesAsMeant) {
  fillDesign();
  for (int32_t version : {11000, 8000, 5000}) {
    SCOPED_TRACE(version);
    const int32_t id = 140;
    const std::string name = "Guide" + std::to_string(version);
    installGuide(id, name, version);
    buildList();
    ASSERT_NE(entry(id), nullptr);
    std::vector<int> expected = recordTypes(version);
    std::sort(expected.begin(), expected.end());

    // What should move, and what should not.
    const float dx = float(39.37 * 72.0 / ds->planScale);
    std::map<uint32_t, std::vector<Where>> before;
    uint32_t firstWall = 0;
    size_t count = 0, openings = 0;
    for (Layer* l = model->itsLayers; l; l = l->next)
      for (Objex* o = l->firstObject; o; o = o->next, ++count) {
        before[o->objectID] = Positions(o);
        if (o->type == kObjWall && !firstWall) {
          firstWall = o->objectID;
          for (const Objex* c = o->firstChild; c; c = c->next) ++openings;
        }
      }

    alerts.shown.clear();
    ASSERT_TRUE(AddkitDispatcher::sharedAddkitDispatcher().launchAddkitWithID(id));
    ASSERT_TRUE(waitUntilReleased(id));
    std::ifstream in(pluginFile(name, "report"));
    std::string verdict;
    size_t objects = 0, records = 0;
    in >> verdict >> objects >> records;
    ASSERT_EQ(verdict, "ok") << std::string(std::istreambuf_iterator<char>(in), {});
    std::vector<int> walked;
    for (int t; in >> t;) walked.push_back(t);
    EXPECT_EQ(walked, expected);
    for (int16_t kind : kEveryObjectKind) {
      if (kind == kObjDimensionInfo) continue;
      EXPECT_NE(std::find(walked.begin(), walked.end(), uint16_t(kind)), walked.end()) << "kind " << kind;
    }

    for (const AlertRequest& a : alerts.shown) ADD_FAILURE() << a.message << " " << a.informative;
    EXPECT_EQ(doc->undoManager().undoActionName(), name);
    EXPECT_FALSE(fs::exists(exchange(id)));
    size_t after = 0, moved = 0;
    for (Layer* l = model->itsLayers; l; l = l->next)
      for (Objex* o = l->firstObject; o; o = o->next, ++after) {
        auto it = before.find(o->objectID);
        ASSERT_NE(it, before.end()) << "object " << o->objectID << " of type " << o->type;
        std::vector<Where> was = it->second;
        // A version-5000 file holds no user plants.
        const bool written = !(version == 5000 && o->type == kObjPlant && o->subtype == kSubUserPlant);
        const bool shift = (o->type == kObjPlant && written) || o->objectID == firstWall;
        if (shift) {
          ++moved;
          for (Where& w : was) w.x += dx;
        }
        const std::vector<Where> now = Positions(o);
        ASSERT_EQ(now.size(), was.size()) << o->objectID;
        for (size_t k = 0; k < now.size(); ++k) {
          EXPECT_EQ(now[k].x, was[k].x) << "type " << o->type << " point " << k;
          EXPECT_EQ(now[k].y, was[k].y) << "type " << o->type << " point " << k;
          EXPECT_EQ(now[k].z, was[k].z) << "type " << o->type << " point " << k;
        }
        // The moved state is the next round's starting point.
        it->second = now;
      }
    EXPECT_EQ(after, count);
    EXPECT_GE(moved, 3u);
    Objex* wall = nullptr;
    for (Objex* o = GetLayerFromName("First Floor")->firstObject; o; o = o->next)
      if (o->objectID == firstWall) wall = o;
    ASSERT_NE(wall, nullptr);
    size_t kept = 0;
    for (const Objex* c = wall->firstChild; c; c = c->next) ++kept;
    EXPECT_GE(openings, 1u);
    EXPECT_EQ(kept, openings) << "openings left with the move";
    const PlugInData* block = nullptr;
    for (const PlugInData* p = model->itsPlugIns; p; p = p->next)
      if (p->plugInID == id) block = p;
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->size, 5);
    EXPECT_EQ(std::memcmp(block->data, "guide", 5), 0);
    // The next version's plug-in takes this one's place.
    fs::remove(plugins + "/" + name + ".qeg");
  }
}

}  // namespace
