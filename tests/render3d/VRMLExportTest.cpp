// The VRML 2.0 writer of the 3D model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShownLiveView.h"
#include "TestDocument.h"
#include "building3d/PlaneObjects.h"
#include "building3d/RenderRoad.h"
#include "building3d/RoofAttachments3D.h"
#include "building3d/Skylights3D.h"
#include "model/Services.h"
#include "openings/OpeningsTestSupport.h"
#include "files/ByteStream.h"
#include "model/PlaneObjectRecords.h"
#include "platform/Alerts.h"
#include "render3d/VRMLExport.h"

namespace {

// Plane objects on the stack with their planes and vertices, listed into the scene for a
// test and taken out again.
struct Scene {
  std::vector<std::vector<PlaneVertex>> corners;
  std::vector<Plane> planes;
  std::vector<PlaneObject> objects;
  explicit Scene(size_t count) : objects(count) {
    planes.reserve(64);
    corners.reserve(64);
  }
  // Adds a polygon of the given corners to object i.
  void polygon(size_t i, std::initializer_list<std::array<float, 3>> points) {
    auto& list = corners.emplace_back();
    for (const auto& p : points) list.push_back(PlaneVertex{p[0], p[1], p[2], 0, 0, 0});
    Plane& plane = planes.emplace_back();
    plane.vertices = list.empty() ? nullptr : list.data();
    plane.vertexCount = static_cast<int32_t>(list.size());
    Plane** link = &objects[i].planes;
    while (*link) link = &(*link)->next;
    *link = &plane;
  }
};

std::string Written(PlaneObject* list) {
  BeginOutputBuffer();
  VRMLExportGLPlaneObjects(list);
  std::string text(gStream.outDataBuffer.begin(), gStream.outDataBuffer.end());
  ReleaseOutputBuffer();
  return text;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class VRMLExport : public ::testing::Test {
 protected:
  TestDocument doc;
  void TearDown() override { ResetByteStream(); }
};

TEST_F(VRMLExport, HeaderNamesTheViewpointAtTheEyeAndThePlanBottom) {
  const struct {
    float eye, bottom;
    const char* text;
  } cases[] = {{96, 2400, "Viewpoint {position 0 96 2400}\n"},
               {60.5f, 100.4f, "Viewpoint {position 0 61 100}\n"},
               {-0.7f, -10.6f, "Viewpoint {position 0 0 -10}\n"}};
  // The model's plan units (72 to the plan scale's inches) become metres through one scale
  // that holds the viewpoint too.
  const struct {
    float planScale;
    const char* scale;
  } scales[] = {{36, "0.0127"}, {72, "0.0254"}, {48, "0.0169333333"}};
  for (const auto& s : scales)
    for (const auto& c : cases) {
      doc.ds()->planScale = s.planScale;
      doc.ds()->walkEyeHeight() = c.eye;
      doc.ds()->planBounds.floatBottom = c.bottom;
      BeginOutputBuffer();
      ExportVRMLHeader();
      const std::string opening =
          std::string("#VRML V2.0 utf8\nTransform {\nscale ") + s.scale + " " + s.scale + " " + s.scale + "\nchildren [\n";
      EXPECT_EQ(std::string(gStream.outDataBuffer.begin(), gStream.outDataBuffer.end()), opening + c.text) << c.eye;
      ReleaseOutputBuffer();
    }
}

TEST_F(VRMLExport, AWhiteTriangleByteForByte) {
  Scene scene(1);
  scene.objects[0].colorA = {65535, 65535, 65535};
  scene.polygon(0, {{0, 0, 0}, {12, 0, 0}, {12, 96, 0}});
  EXPECT_EQ(Written(&scene.objects[0]),
            "Shape {\nappearance Appearance {\nmaterial Material {\nambientIntensity .35\n"
            "diffuseColor 1.00 1.00 1.00\n}\n}\ngeometry IndexedFaceSet {\ncoord Coordinate {\n"
            "point [0.00 0.00 0.00,\n12.00 0.00 0.00,\n12.00 -96.00 0.00]\n}\n"
            "coordIndex [0 1 2 ]\nconvex FALSE\nsolid FALSE\n}\n}\n");
}

TEST_F(VRMLExport, NumbersKeepTheirPointAndNoNegativeZero) {
  Scene scene(1);
  scene.objects[0].colorA = {32768, 0, 65535};
  scene.polygon(0, {{-0.004f, 0.001f, 1234.567f}, {-1.5f, -2.25f, 0}, {0, 0, -0.0f}});
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const std::string text = Written(&scene.objects[0]);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_NE(text.find("diffuseColor 0.50 0.00 1.00\n"), std::string::npos) << text;
  EXPECT_NE(text.find("point [0.00 0.00 1234.57,\n-1.50 2.25 0.00,\n0.00 0.00 0.00]\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("-0.00"), std::string::npos);
  EXPECT_EQ(text.find(','), text.find(",\n"));  // every comma ends a vertex line
  if (!german) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed: the locale case ran in C";
}

TEST_F(VRMLExport, CoordinatesRoundAsTheFullConversionDoes) {
  // Exact ties go to the even digit, values just under a tie stay under it, and values too
  // large for whole hundredths or not finite take the general conversion.
  std::vector<float> values = {0.125f, 0.375f, -0.125f, 2.675f, 1.005f, -0.005f, -0.004f, 0.995f,
                               99.995f, 12345.678f, 1e12f, -3e13f, 1e15f, 3.0e38f, -7.5e-3f};
  uint32_t bits = 0x3C23D70A;  // a spread of magnitudes and fractions
  for (int i = 0; i < 2000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    const float v = static_cast<float>(static_cast<int32_t>(bits >> 8) - (1 << 23)) / static_cast<float>(1 << (bits % 20));
    values.push_back(v);
  }
  Scene scene(values.size() / 3 + 1);
  scene.planes.reserve(values.size());  // the planes are linked by address
  scene.corners.reserve(values.size());
  std::string expected;
  for (size_t i = 0; i + 2 < values.size(); i += 3) {
    scene.polygon(i / 3, {{values[i], -values[i + 1], values[i + 2]}, {0, 0, 0}, {1, 0, 0}});
    if (i) scene.objects[i / 3 - 1].next = &scene.objects[i / 3];
    char line[256];
    auto two = [](float v) {
      char text[64];
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
      return std::string(std::strcmp(text, "-0.00") == 0 ? "0.00" : text);
    };
    std::snprintf(line, sizeof line, "point [%s %s %s,\n", two(values[i]).c_str(), two(values[i + 1]).c_str(),
                  two(values[i + 2]).c_str());
    expected += line;
  }
  std::string points;
  const std::string text = Written(&scene.objects[0]);
  for (size_t at = text.find("point ["); at != std::string::npos; at = text.find("point [", at + 1))
    points += text.substr(at, text.find('\n', at) - at + 1);
  EXPECT_EQ(points, expected);
}

TEST_F(VRMLExport, EmptyPlanesWriteNothingShortOnesAreKept) {
  Scene scene(3);
  scene.polygon(0, {});                       // no vertex array
  scene.objects[0].next = &scene.objects[1];  // object 1 has no planes
  scene.objects[1].next = &scene.objects[2];
  Plane countless;                            // an array but no count
  PlaneVertex corner{1, 2, 3, 0, 0, 0};
  countless.vertices = &corner;
  countless.vertexCount = 0;
  scene.objects[2].planes = &countless;
  EXPECT_EQ(Written(&scene.objects[0]), "");
  scene.objects[2].planes = nullptr;
  scene.polygon(0, {{0, 0, 0}, {1, 0, 0}});   // two corners
  scene.polygon(2, {{0, 2, 0}});              // one corner
  scene.polygon(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const std::string text = Written(&scene.objects[0]);
  EXPECT_EQ(Count(text, "Shape {"), 3);
  EXPECT_NE(text.find("point [0.00 0.00 0.00,\n1.00 0.00 0.00]\n}\ncoordIndex [0 1 ]\n"), std::string::npos);
  EXPECT_NE(text.find("coordIndex [0 1 2 3 ]"), std::string::npos);
  EXPECT_NE(text.find("point [0.00 -2.00 0.00]\n}\ncoordIndex [0 ]\n"), std::string::npos);
}

TEST_F(VRMLExport, OrderKindsAndColours) {
  // 0: a wall face (kind 6) with a cut-out child and a trim; 1: a plant billboard with a
  // child; 2: a user plant (kind 9); 3: a photo; 4: a curved strip (kind 7).
  Scene scene(7);
  PlaneObject &face = scene.objects[0], &cutout = scene.objects[5], &trim = scene.objects[6];
  RGBColor sideA{65535, 0, 0}, sideB{0, 65535, 0};
  face.renderKind = 6;
  face.colorA = {1, 1, 1};
  face.colorB = {0, 0, 65535};
  face.colorLinkA = &sideA;
  face.children = &cutout;
  face.attachments = &trim;
  cutout.colorA = {13107, 13107, 13107};  // 0.20
  trim.colorA = {26214, 26214, 26214};    // 0.40
  scene.objects[1].renderKind = 8;
  scene.objects[1].children = &scene.objects[5];
  scene.objects[2].renderKind = 9;
  scene.objects[2].colorA = {39321, 39321, 39321};  // 0.60
  scene.objects[3].renderKind = 131;
  scene.objects[4].renderKind = 7;
  scene.objects[4].colorA = {52428, 52428, 52428};  // 0.80
  scene.objects[4].colorLinkB = &sideB;
  for (size_t i = 0; i < 7; ++i)
    if (i == 5) scene.polygon(i, {{6, 2, 0}, {8, 2, 0}, {8, 4, 0}});  // inside the face
    else scene.polygon(i, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  for (size_t i = 0; i < 4; ++i) scene.objects[i].next = &scene.objects[i + 1];

  const std::string text = Written(&scene.objects[0]);
  std::vector<std::string> colours;
  for (size_t at = text.find("diffuseColor "); at != std::string::npos; at = text.find("diffuseColor ", at + 1))
    colours.push_back(text.substr(at + 13, text.find('\n', at) - at - 13));
  // The cut-out only opens the face: it is not written.
  const std::vector<std::string> expected = {"1.00 0.00 0.00", "0.40 0.40 0.40", "0.60 0.60 0.60", "0.00 1.00 0.00"};
  EXPECT_EQ(colours, expected);

  // Without its links a planar face takes side B's colour, another kind side A's.
  face.colorLinkA = nullptr;
  face.children = face.attachments = nullptr;
  face.next = nullptr;
  EXPECT_NE(Written(&face).find("diffuseColor 0.00 0.00 1.00\n"), std::string::npos);
  face.colorLinkB = &sideB;
  EXPECT_NE(Written(&face).find("diffuseColor 0.00 1.00 0.00\n"), std::string::npos);
}

TEST_F(VRMLExport, FileBracesBalanceAndIndicesMatchThePoints) {
  Scene scene(2);
  scene.polygon(0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 15, 0}, {0, 10, 0}});
  scene.polygon(1, {{0, 0, 0}, {10, 0, 5}, {10, 10, 5}});
  scene.polygon(1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}});
  scene.objects[0].next = &scene.objects[1];
  PlaneObject* const oldList = gGLPlaneObjects;
  gGLPlaneObjects = &scene.objects[0];
  char pattern[] = "/tmp/casa-vrml-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/model.wrl";
  const bool written = WriteVRMLFile(path.c_str());
  gGLPlaneObjects = oldList;
  ASSERT_TRUE(written);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  // One Transform scales plan units to metres and holds every shape, its coordinates as the
  // model has them (a viewer shows the true size).
  EXPECT_EQ(text.rfind("#VRML V2.0 utf8\nTransform {\nscale 0.0127 0.0127 0.0127\nchildren [\n"
                       "Viewpoint {position 0 ",
                       0),
            0u);
  EXPECT_EQ(Count(text, "Transform {"), 1);
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 4), "]\n}\n");
  EXPECT_NE(text.find("\n10.00 0.00 5.00,\n"), std::string::npos);
  EXPECT_LT(text.find("children ["), text.find("Shape {"));
  EXPECT_EQ(Count(text, "{"), Count(text, "}"));
  EXPECT_EQ(Count(text, "["), Count(text, "]"));
  EXPECT_EQ(Count(text, "Shape {"), 3);
  // Each shape's index list counts its points.
  for (size_t at = text.find("point ["); at != std::string::npos; at = text.find("point [", at + 1)) {
    const size_t end = text.find(']', at);
    const int points = Count(text.substr(at, end - at), ",") + 1;
    const size_t list = text.find("coordIndex [", end);
    const std::string indices = text.substr(list + 12, text.find(']', list) - list - 12);
    EXPECT_EQ(Count(indices, " "), points);
  }
  std::filesystem::remove_all(pattern);

  // A path that cannot be written says so.
  ScopedAlertRecorder alerts;
  EXPECT_FALSE(WriteVRMLFile("/nonexistent-folder/model.wrl"));
  EXPECT_TRUE(alerts.sawMessage("Unable to export the VRML file."));
  EXPECT_FALSE(WriteVRMLFile(""));
}

// ---- Openings as the 3D window shows them ----

struct Vec3 {
  double x, y, z;
};
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Twice the area vector of a polygon (its Newell normal).
Vec3 AreaVector(const std::vector<Vec3>& p) {
  Vec3 s{0, 0, 0};
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec3 a = p[i], b = p[(i + 1) % p.size()];
    s.x += (a.y - b.y) * (a.z + b.z);
    s.y += (a.z - b.z) * (a.x + b.x);
    s.z += (a.x - b.x) * (a.y + b.y);
  }
  return s;
}
double Area(const std::vector<Vec3>& p) { return std::sqrt(Dot3(AreaVector(p), AreaVector(p))) / 2; }
Vec3 Unit(Vec3 v) {
  const double l = std::sqrt(Dot3(v, v));
  return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 0};
}
Vec3 Centroid(const std::vector<Vec3>& p) {
  Vec3 c{0, 0, 0};
  for (const Vec3& v : p) c.x += v.x, c.y += v.y, c.z += v.z;
  return {c.x / double(p.size()), c.y / double(p.size()), c.z / double(p.size())};
}

// The faces of an exported file, in model coordinates (y as the model holds it): each point
// list with its index list, split at -1.
std::vector<std::vector<Vec3>> ReadFaces(const std::string& text) {
  std::vector<std::vector<Vec3>> faces;
  for (size_t at = text.find("point ["); at != std::string::npos; at = text.find("point [", at + 1)) {
    std::vector<Vec3> points;
    std::istringstream in(text.substr(at + 7, text.find(']', at) - at - 7));
    std::string item;
    while (std::getline(in, item, ',')) {
      std::istringstream xyz(item);
      Vec3 v{};
      xyz >> v.x >> v.y >> v.z;
      v.y = -v.y;
      points.push_back(v);
    }
    const size_t list = text.find("coordIndex [", at);
    std::istringstream indices(text.substr(list + 12, text.find(']', list) - list - 12));
    std::vector<Vec3> face;
    for (long i; indices >> i;) {
      if (i < 0) {
        faces.push_back(face);
        face.clear();
      } else {
        face.push_back(points.at(size_t(i)));
      }
    }
    if (!face.empty()) faces.push_back(face);
  }
  return faces;
}

// Whether the line through `from` along `along` crosses the face within `reach` of it, inside
// the face's outline (faces the line runs along are not crossed).
bool Crosses(const std::vector<Vec3>& face, Vec3 from, Vec3 along, double reach) {
  const Vec3 n = Unit(AreaVector(face));
  const double facing = Dot3(n, along);
  if (std::fabs(facing) < 1e-3) return false;
  const double t = Dot3(n, Sub(face[0], from)) / facing;
  if (std::fabs(t) > reach) return false;
  const Vec3 hit{from.x + t * along.x, from.y + t * along.y, from.z + t * along.z};
  // Inside: the same turn about every edge, on an edge counting as inside.
  int sign = 0;
  for (size_t i = 0; i < face.size(); ++i) {
    const double turn = Dot3(Cross(Sub(face[(i + 1) % face.size()], face[i]), Sub(hit, face[i])), n);
    const int s = turn > 1e-6 ? 1 : turn < -1e-6 ? -1 : 0;
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// The exported area lying in the plane of `plane` (within 0.05) and over its box.
double AreaInPlane(const std::vector<std::vector<Vec3>>& faces, const std::vector<Vec3>& plane) {
  const Vec3 n = Unit(AreaVector(plane));
  Vec3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  for (const Vec3& v : plane) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  double area = 0;
  for (const auto& f : faces) {
    if (f.size() < 3) continue;
    bool in = true;
    for (const Vec3& v : f)
      in = in && std::fabs(Dot3(n, Sub(v, plane[0]))) < 0.05 && v.x >= lo.x - 0.05 && v.x <= hi.x + 0.05 &&
           v.y >= lo.y - 0.05 && v.y <= hi.y + 0.05 && v.z >= lo.z - 0.05 && v.z <= hi.z + 0.05;
    if (in) area += Area(f);
  }
  return area;
}

// The area of the cut-out carried along its own normal onto the (convex) plane, within the plane:
// what the opening takes from it; nothing when it lies edge-on to the plane.
double OpenArea(const std::vector<Vec3>& plane, const std::vector<Vec3>& cut) {
  const Vec3 n = Unit(AreaVector(plane)), h = Unit(AreaVector(cut));
  const double facing = Dot3(n, h);
  if (std::fabs(facing) < 0.05) return 0;
  std::vector<Vec3> clipped;
  for (const Vec3& v : cut) {
    const double t = Dot3(n, Sub(plane[0], v)) / facing;
    clipped.push_back({v.x + t * h.x, v.y + t * h.y, v.z + t * h.z});
  }
  for (size_t e = 0; e < plane.size() && !clipped.empty(); ++e) {
    const Vec3 a = plane[e], b = plane[(e + 1) % plane.size()];
    auto side = [&](Vec3 p) { return Dot3(Cross(Sub(b, a), Sub(p, a)), n); };
    std::vector<Vec3> kept;
    for (size_t i = 0; i < clipped.size(); ++i) {
      const Vec3 p = clipped[i], q = clipped[(i + 1) % clipped.size()];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) kept.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        const double t = sp / (sp - sq);
        kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
      }
    }
    clipped = kept;
  }
  return clipped.size() >= 3 ? Area(clipped) : 0;
}

std::vector<Vec3> Corners(const Plane* p) {
  std::vector<Vec3> out;
  for (int32_t i = 0; i < p->vertexCount; ++i) out.push_back({p->vertices[i].x, p->vertices[i].y, p->vertices[i].z});
  return out;
}

// A design with one of each opening, built as the 3D window builds it: a floor cut-out, a
// window and a door in two walls, a skylight in one roof panel and a dormer cut-out in another.
// Each is apart from the others, so that what crosses one opening belongs to its own object.
struct VRMLOpenings : OpeningsTest {
  ShownLiveView view;
  ~VRMLOpenings() override {
    FreeScene();
    ResetByteStream();
  }

  Objex* slab(int16_t type, Layer* floor, float x0, float z0, float x1, float z1) {
    Objex* o = doc.addObject(type, true, {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, floor);
    o->params[2] = 12;  // its thickness
    UpdateObjectBounds(o);
    return o;
  }
  Objex* panel(float x0, float z0) {
    Objex* p = doc.addObject(kObjRoofPanel, true, {{x0, z0}, {x0 + 200, z0}, {x0 + 200, z0 + 200}, {x0, z0 + 200}},
                             doc.first);
    p->width = 0;
    UpdateObjectBounds(p);
    Update3DRoofPanel(p);
    return p;
  }
  static RoofAttachmentData* Record(int16_t ownerType, int16_t subtype) {
    auto* r = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
    r->ownerType = ownerType;
    r->subtype = subtype;
    r->width() = 40;
    r->height() = 30;
    r->trimWidth() = 6;
    r->angle() = 90;
    return r;
  }
};

// Every opening is open in the export (nothing crosses the line through its middle, across the
// surface it opens), the surface around it is all there (its plane's area less the opening's),
// and nothing that only masks the stencil is written. A floor's holes go through the floors of
// its own floor only.
TEST_F(VRMLOpenings, EachOpeningIsAHoleInAWholeSurface) {
  const RGBColor white{65535, 65535, 65535};
  // A floor cut-out, and one on the First Floor under the Second Floor's floor.
  slab(kObjFloor, doc.first, 0, 0, 200, 200);
  slab(kObjCutout, doc.first, 60, 40, 100, 100);
  Objex* upstairs = slab(kObjFloor, doc.second, 0, 1000, 200, 1200);
  Objex* under = slab(kObjCutout, doc.first, 80, 1080, 120, 1120);
  // A window and a door, in walls drawn either way.
  Objex* windowWall = Wall({{0, 400}, {120, 400}});
  Opening(windowWall, windowWall->firstPoint, kWindowRectangular, 60, 36, 40, 30);
  Objex* doorWall = Wall({{120, 600}, {0, 600}});
  Opening(doorWall, doorWall->firstPoint, kDoorHinged, 50, 30, 80, 0);
  // A skylight and a dormer cut-out in two flat panels.
  Objex* skyPanel = panel(400, 0);
  RoofAttachmentData* r = Record(kObjSkylight, kSkylightRectangular);
  Objex* sky = CreateObject(kObjSkylight, 1, 1, &white, &white, 1, 6, 0, nullptr, nullptr, nullptr, skyPanel,
                            skyPanel->layer, r);
  r->object() = sky;
  const std::vector<float> outline = SkylightOutline(kSkylightRectangular, 500, 100, 1, r);
  CreateSkylightPoints(sky, skyPanel, outline.data(), static_cast<int32_t>(outline.size() / 3), 500, 100, 90);
  AppendChildToObject(sky, skyPanel);
  UpdateObjectBounds(sky);
  Objex* dormerPanel = panel(700, 0);
  Objex* dormer = CreateObject(kObjDormerCutout, 1, 1, &white, &white, 1, 6, 0, nullptr, nullptr, nullptr, dormerPanel,
                               dormerPanel->layer, nullptr);
  for (auto [x, z] : {std::pair{760.f, 60.f}, {820.f, 60.f}, {820.f, 110.f}, {760.f, 110.f}})
    AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, dormer), dormer);
  RoofAttachmentData* d = Record(kObjDormerCutout, 0);
  d->object() = dormer;
  dormer->typeData = d;
  AppendChildToObject(dormer, dormerPanel);
  UpdateObjectBounds(dormer);

  RenderAllLayers();
  const std::vector<std::vector<Vec3>> faces = ReadFaces(Written(gGLPlaneObjects));
  ASSERT_FALSE(faces.empty());

  // The openings: the cut-outs of each surface, and the holes of the floor cut-outs (the faces
  // the stencil takes them from), by the plan object they open.
  std::map<const Objex*, int> openings;
  std::set<const Objex*> opened;
  for (PlaneObject* po = gGLPlaneObjects; po; po = po->next) {
    std::vector<const Plane*> cuts;
    for (PlaneObject* c = po->children; c; c = c->next)
      for (const Plane* p = c->planes; p; p = p->next) cuts.push_back(p);
    const bool hole = po->partType == kObjCutout || po->partType == kObjCutoutFirstPass;
    if (hole)
      for (const Plane* p = po->planes; p; p = p->next) cuts.push_back(p);
    for (const Plane* cut : cuts) {
      const std::vector<Vec3> c = Corners(cut);
      ++openings[po->base2DObject];
      const Vec3 middle = Centroid(c), across = Unit(AreaVector(c));
      int crossing = 0;
      for (const auto& f : faces) crossing += Crosses(f, middle, across, 24);
      // Under the Second Floor's floor the First Floor's cut-out opens nothing of it: its top
      // and bottom.
      EXPECT_EQ(crossing, po->base2DObject == under ? 2 : 0)
          << "opening of a type " << po->base2DObject->type << " object at (" << middle.x << ", " << middle.y
          << ", " << middle.z << ")";
    }
    if (hole || !po->children) continue;
    opened.insert(po->base2DObject);
    // Each plane of a surface with cut-outs keeps all of itself but its openings.
    for (const Plane* p = po->planes; p; p = p->next) {
      const std::vector<Vec3> plane = Corners(p);
      double open = 0;
      for (const Plane* cut : cuts) open += OpenArea(plane, Corners(cut));
      EXPECT_NEAR(AreaInPlane(faces, plane), Area(plane) - open, 0.5) << "a type " << po->base2DObject->type << " object";
    }
  }
  for (const Objex* o : {windowWall, doorWall, skyPanel, dormerPanel}) {
    EXPECT_GT(openings[o], 0) << o->type;
    EXPECT_EQ(opened.count(o), 1u) << o->type;
  }
  // The floor keeps its top and bottom less the cut-out (the cut-out's own faces are not
  // written); the Second Floor's floor is whole over the First Floor's cut-out.
  const auto level = [](float x0, float z0, float x1, float z1, double y) {
    return std::vector<Vec3>{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
  };
  std::vector<double> heights;
  for (PlaneObject* po = gGLPlaneObjects; po; po = po->next)
    if (po->partType == kObjCutout || po->partType == kObjCutoutFirstPass) heights.push_back(po->planes->vertices[0].y);
  ASSERT_GE(heights.size(), 2u);
  for (double y : heights) {
    const double floorArea = AreaInPlane(faces, level(0, 0, 200, 200, y));
    if (floorArea > 0) EXPECT_NEAR(floorArea, 200 * 200 - 40 * 60, 0.5) << y;
    EXPECT_NEAR(AreaInPlane(faces, level(60, 40, 100, 100, y)), 0, 0.5) << y;
  }
  int upstairsPlanes = 0;
  for (PlaneObject* po = gGLPlaneObjects; po; po = po->next)
    if (po->base2DObject == upstairs)
      for (const Plane* p = po->planes; p; p = p->next, ++upstairsPlanes)
        EXPECT_NEAR(AreaInPlane(faces, Corners(p)), Area(Corners(p)), 0.5);
  EXPECT_GE(upstairsPlanes, 2);
}

}  // namespace
