// The VRML 2.0 writer of the 3D model.
#include "render3d/VRMLExport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "building3d/PlaneObjects.h"
#include "files/ByteStream.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/PlaneObjectRecords.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Services.h"
#include "platform/Alerts.h"
#include "render3d/CarvedFaces.h"
#include "render3d/ListWalkRules.h"

namespace {

constexpr int16_t kRenderKindPlanar = 6, kRenderKindPlant = 8, kRenderKindPhoto = 131;

void Write(const char* text) { WriteSome(text, static_cast<uint32_t>(std::strlen(text))); }

// Appends a number with two decimals and a point whatever the locale; a value that rounds to
// zero is written "0.00", never "-0.00". A value that is not finite is written as 0.
void AppendNumber(char*& out, double value) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    std::memcpy(buffer, "0.00", 4);
    end = buffer + 4;
  }
  const char* begin = buffer;
  if (end - begin == 5 && std::memcmp(begin, "-0.00", 5) == 0) ++begin;
  std::memcpy(out, begin, static_cast<size_t>(end - begin));
  out += end - begin;
}

// The same text for a coordinate, without the general conversion's cost: a float times 100 is
// exact in a double (24 + 7 bits of mantissa), so rounding that to the nearest whole number,
// ties to even as the conversion rounds, gives the same two decimals.
void AppendCoordinate(char*& out, float value) {
  const double scaled = static_cast<double>(value) * 100.0;
  if (!(std::fabs(scaled) < 9e15)) {  // not finite, or too large for the whole-number path
    AppendNumber(out, value);
    return;
  }
  long long hundredths = std::llrint(scaled);
  if (hundredths < 0) {
    *out++ = '-';
    hundredths = -hundredths;
  }
  const auto [end, ec] = std::to_chars(out, out + 24, hundredths / 100);
  out = end;
  const int fraction = static_cast<int>(hundredths % 100);
  *out++ = '.';
  *out++ = static_cast<char>('0' + fraction / 10);
  *out++ = static_cast<char>('0' + fraction % 10);
}

RGBColor ColourOf(const PlaneObject* object) {
  if (object->renderKind == kRenderKindPlanar && object->colorLinkA) return *object->colorLinkA;
  if (object->colorLinkB) return *object->colorLinkB;
  return object->renderKind != kRenderKindPlanar ? object->colorA : object->colorB;
}

}  // namespace

void ExportVRMLHeader() {
  const DocState* ds = CurDocState();
  if (!ds) return;
  auto whole = [](float value) {
    const double v = std::trunc(static_cast<double>(value) + 0.5);
    return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<long>(v) : 0L;
  };
  // The model is in plan units (72 to the plan scale's inches) and VRML viewers read metres:
  // one scale around the whole scene (the viewpoint too) gives its true size, the
  // coordinates kept as the model holds them.
  const double metres = static_cast<double>(UsablePlanScale(ds)) / 72.0 * 0.0254;
  char text[224];
  const int n = std::snprintf(text, sizeof text,
                              "#VRML V2.0 utf8\nTransform {\nscale %.9g %.9g %.9g\nchildren [\n"
                              "Viewpoint {position 0 %ld %ld}\n",
                              metres, metres, metres, whole(ds->walkElevation), whole(ds->planBounds.floatBottom));
  if (n > 0) WriteSome(text, static_cast<uint32_t>(std::min<int>(n, sizeof text - 1)));
}

void ExportVRMLFooter() { Write("]\n}\n"); }

namespace {

// One Shape in the colour: the points, then their faces: the whole list as one polygon, or with
// `triangles` one face for each three points.
void WriteShape(const RGBColor& colour, const PlaneVertex* vertices, int32_t n, bool triangles) {
  char head[256];
  char* out = head;
  auto put = [&out](const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    out += length;
  };
  put("Shape {\nappearance Appearance {\nmaterial Material {\nambientIntensity .35\ndiffuseColor ");
  AppendNumber(out, colour.red / 65535.0);
  put(" ");
  AppendNumber(out, colour.green / 65535.0);
  put(" ");
  AppendNumber(out, colour.blue / 65535.0);
  put("\n}\n}\ngeometry IndexedFaceSet {\ncoord Coordinate {\npoint [");
  WriteSome(head, static_cast<uint32_t>(out - head));
  for (int32_t i = 0; i < n; ++i) {
    const PlaneVertex& v = vertices[i];
    char line[224];
    out = line;
    AppendCoordinate(out, v.x);
    *out++ = ' ';
    AppendCoordinate(out, -v.y);
    *out++ = ' ';
    AppendCoordinate(out, v.z);
    put(i + 1 < n ? ",\n" : "]\n}\n");
    WriteSome(line, static_cast<uint32_t>(out - line));
  }
  Write("coordIndex [");
  for (int32_t i = 0; i < n; ++i) {
    char index[24];
    auto [end, ec] = std::to_chars(index, index + 16, i);
    *end++ = ' ';
    if (triangles && i % 3 == 2) {
      std::memcpy(end, "-1 ", 3);
      end += 3;
    }
    WriteSome(index, static_cast<uint32_t>(end - index));
  }
  Write("]\nconvex FALSE\nsolid FALSE\n}\n}\n");
}

// Plane objects that only mask the stencil, or only fill the depth buffer: the 3D window shows
// nothing of them.
bool OnlyMasks(const PlaneObject* po) {
  return render3d::walk::IsHolePart(po) || po->partType == kObjFrameFace ||
         (po->sourceObject && po->sourceObject->type == kObjFrameFace);
}

// The object's planes with the outlines cut through them.
void ExportVRMLCarvedPlaneObject(PlaneObject* object, const std::vector<const Plane*>& cutters) {
  render3d::CarvedPlaneObject carved;
  render3d::CarvePlanesThrough(object, cutters, &carved);
  const RGBColor colour = ColourOf(object);
  for (const render3d::CarvedPlane& plane : carved.planes) {
    if (plane.whole) {
      const Plane* p = plane.source;
      if (p->vertices && p->vertexCount >= 1) WriteShape(colour, p->vertices, p->vertexCount, false);
    } else if (!plane.triangles.empty()) {
      WriteShape(colour, plane.triangles.data(), static_cast<int32_t>(plane.triangles.size()), true);
    }
  }
}

}  // namespace

void ExportVRMLPlaneObject(PlaneObject* object) {
  if (!object) return;
  const RGBColor colour = ColourOf(object);
  for (const Plane* plane = object->planes; plane; plane = plane->next) {
    // A polygon without corners would leave its point list open.
    if (!plane->vertices || plane->vertexCount < 1) continue;
    WriteShape(colour, plane->vertices, plane->vertexCount, false);
  }
}

void VRMLExportGLPlaneObjects(PlaneObject* list) {
  namespace walk = render3d::walk;
  // The holes of each floor go through the floor parts of that floor, as the floor pass's
  // stencil takes them out of what it draws; the holes themselves are never drawn.
  const std::array<Layer*, 3> floors = walk::Floors();
  std::array<std::vector<const Plane*>, 3> holes;
  for (PlaneObject* po = list; po; po = po->next) {
    if (!walk::IsHolePart(po)) continue;
    for (size_t k = 0; k < floors.size(); ++k)
      if (floors[k] && walk::HoleOnFloor(po, floors[k]))
        for (const Plane* p = po->planes; p; p = p->next) holes[k].push_back(p);
  }
  std::vector<const Plane*> cutters;
  for (PlaneObject* object = list; object; object = object->next) {
    if (object->renderKind == kRenderKindPlant || object->renderKind == kRenderKindPhoto) continue;
    if (OnlyMasks(object)) continue;
    // The object's cut-outs only mask it in the 3D window: they are cut through it here.
    cutters.clear();
    for (const PlaneObject* child = object->children; child; child = child->next)
      for (const Plane* p = child->planes; p; p = p->next) cutters.push_back(p);
    for (size_t k = 0; k < floors.size(); ++k)
      if (floors[k] && !holes[k].empty() && walk::FloorOnFloor(object, floors[k]))
        cutters.insert(cutters.end(), holes[k].begin(), holes[k].end());
    if (cutters.empty()) ExportVRMLPlaneObject(object);
    else ExportVRMLCarvedPlaneObject(object, cutters);
    for (PlaneObject* trim = object->attachments; trim; trim = trim->next)
      if (!OnlyMasks(trim)) ExportVRMLPlaneObject(trim);
  }
}

bool WriteVRMLFile(const char* path) {
  if (!CurDocState() || !path || !*path) return false;
  BeginOutputBuffer();
  ExportVRMLHeader();
  if (gGLPlaneObjects) VRMLExportGLPlaneObjects(gGLPlaneObjects);
  ExportVRMLFooter();
  const bool written = WriteOutputFile(path, /*durable=*/true);
  ReleaseOutputBuffer();
  if (!written)
    ShowAlert("Unable to export the VRML file.", "Please ensure adequate disk space is available and try again.",
              /*sheet=*/false);
  return written;
}
