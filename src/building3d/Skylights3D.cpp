// Skylight and dormer geometry on roof planes and the re-fitting after roof changes.
#include "building3d/Skylights3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "building3d/Roofs3D.h"
#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/CommandCodes.h"
#include "model/Delete.h"
#include "model/Duplicate.h"
#include "model/Floors2D.h"
#include "model/ObjectTransforms.h"
#include "model/ParallelObjects.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/ExtrudeFlip.h"
#include "model/Grouping.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/TextureFace.h"
#include "platform/Alerts.h"

namespace {

// Multiplies degrees into radians: 45 * kDegrees is about 0.785 and 90 * kDegrees about 1.571.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// All three channels at full 16-bit value; CreateSkylightFillerPlane passes it as both colours of
// each filler it creates.
constexpr RGBColor kWhite{65535, 65535, 65535};

// Reads the object's typeData as its roof attachment record without checking the type, so only
// call it on skylights, dormer cutouts or objects known to carry such a record; a null object
// gives null.
RoofAttachmentData* Record(Objex* o) { return o ? static_cast<RoofAttachmentData*>(o->typeData) : nullptr; }

// With useRecord nonzero and a record, the record's width and height are used as stored. Otherwise
// the document's default skylight size is converted from world to screen units.
void Size(uint8_t useRecord, const RoofAttachmentData* r, float* w, float* h) {
  if (useRecord && r) {
    *w = r->width();
    *h = r->height();
    return;
  }
  // Every caller (the Derive functions) returns early when CurDocState() is null, so ds is never
  // null here.
  DocState* ds = CurDocState();
  *w = ConvertWorldToScreen(ds->skylightWidth, ds, 0);
  *h = ConvertWorldToScreen(ds->skylightHeight(), ds, 0);
}

// True only when the object is a skylight, its record names a skylight as owner and the record's
// subtype is custom, so a dormer cutout never counts as custom.
bool IsCustom(Objex* attachment) {
  const RoofAttachmentData* r = Record(attachment);
  return attachment->type == kObjSkylight && r && r->ownerType == kObjSkylight && r->subtype == kSkylightCustom;
}

// Keeps only x and z of each point, converted to region coordinates; the height is dropped because
// fitting is tested in plan.
std::vector<RegionPoint> OutlineOf(const Objex* o) {
  std::vector<RegionPoint> pts;
  for (const Poinz* p = o->firstPoint; p; p = p->next)
    pts.push_back({PolygonRegion::Coordinate(p->position[0]), PolygonRegion::Coordinate(p->position[2])});
  return pts;
}

// A roof's typeData heads its list of parts; for a roof panel the first part's params hold the
// panel's plane (see OwnerOf and RoofAttachmentPlane).
Objex* Parts(Objex* roof) { return static_cast<Objex*>(roof->typeData); }

// While a roof's attachments are re-fitted, the regions of its skylights and planes are made
// once (their plan outlines do not change during the pass) rather than for every test.
struct RegionCache {
  // Keyed by object pointer and searched linearly; each region is built once per pass on first
  // request.
  std::vector<std::pair<const Objex*, PolygonRegion>> entries;
  // The returned pointer stays valid only until the vector grows; CachedRegion copies the region
  // before any emplace_back.
  const PolygonRegion* find(const Objex* o) const {
    for (const auto& e : entries)
      if (e.first == o) return &e.second;
    return nullptr;
  }
  // Drops the entry for an attachment about to be deleted, so a later object reusing its address
  // cannot pick up its old region during the same pass.
  void forget(const Objex* o) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->first == o) {
        entries.erase(it);
        return;
      }
  }
};
// Null outside UpdateAllRoofAttachments, which points it at a local cache and restores the
// previous value afterwards; while it is null, every CachedRegion call builds a fresh region.
RegionCache* sRegionCache = nullptr;

// Returns a copy in both paths, so callers never hold a pointer into the cache.
PolygonRegion CachedRegion(Objex* o, PolygonRegion (*make)(Objex*)) {
  if (!sRegionCache) return make(o);
  if (const PolygonRegion* r = sRegionCache->find(o)) return *r;
  sRegionCache->entries.emplace_back(o, make(o));
  return sRegionCache->entries.back().second;
}
// Adapter with the plain Objex* signature that CachedRegion's function pointer needs.
PolygonRegion MakeObjectRegion(Objex* o) { return CreateObjectAppleRegion(o); }

// The plane region, the object whose outline it is, and the plane (params) an attachment of
// `roof` sits on.
bool OwnerOf(Objex* attachment, Objex* roof, PolygonRegion* region, Objex** outline, const float** plane) {
  // On a whole roof the attachment belongs to the roof plane whose subtype matches the record's
  // panelID; no such plane means no owner and, in UpdateRoofAttachment, a search of the other
  // planes.
  if (roof->type == kObjRoof) {
    Objex* owner = FindSkylightOwnerPanel(attachment, roof);
    if (!owner) return false;
    *region = CachedRegion(owner, MakeObjectRegion);
    *outline = owner;
    *plane = owner->params;
    return true;
  }
  // A roof panel is its own outline, while its plane equation lives on the first object of its
  // part list.
  if (roof->type == kObjRoofPanel && Parts(roof)) {
    *region = CachedRegion(roof, MakeObjectRegion);
    *outline = roof;
    *plane = Parts(roof)->params;
    return true;
  }
  return false;
}

// Plan outlines in floating point, for the fit within a tolerance.
struct PlanPoint {
  // Doubles so that the tolerance tests below are not cut to region cells.
  double x, z;
};
using PlanOutline = std::vector<PlanPoint>;

// Plan x and z of every point in list order; the outline is treated as closed by the loops that
// use it.
PlanOutline PlanOutlineOf(const Objex* o) {
  PlanOutline pts;
  for (const Poinz* p = o->firstPoint; p; p = p->next) pts.push_back({p->position[0], p->position[2]});
  return pts;
}

// The outlines that carry an attachment's shape, as AttachmentRegion takes them.
std::vector<PlanOutline> AttachmentOutlines(Objex* attachment) {
  // A custom skylight contributes each of its outline parts (frames, fillers and leaves are
  // ignored); any other attachment contributes its own points.
  std::vector<PlanOutline> outlines;
  if (IsCustom(attachment)) {
    for (const Objex* part = Record(attachment)->parts; part; part = part->next)
      if (part->type == kObjSkylightOutline) outlines.push_back(PlanOutlineOf(part));
  } else {
    outlines.push_back(PlanOutlineOf(attachment));
  }
  return outlines;
}

// Even-odd inside test of a closed outline.
bool Inside(const PlanOutline& outline, PlanPoint q) {
  // Counts edge crossings to the right of q along its z line; an odd count means inside. Example:
  // square from (0,0) to (10,10), q=(5,5): only the edge at x=10 crosses to the right, so in is
  // true. Edges level in z never pass the straddle test, so the division never sees zero.
  bool in = false;
  // j starts at the last point so the first edge tested is the closing edge; with an empty outline
  // the loop body never runs.
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const PlanPoint& a = outline[i];
    const PlanPoint& b = outline[j];
    if ((a.z > q.z) != (b.z > q.z) && q.x < a.x + (q.z - a.z) * (b.x - a.x) / (b.z - a.z)) in = !in;
  }
  return in;
}

// Projects q onto the line through a and b and clamps to the segment. Example: a=(0,0), b=(10,0),
// q=(15,3): t=1.5 clamps to 1, giving hypot(5,3) about 5.83.
double DistanceToSegment(PlanPoint q, PlanPoint a, PlanPoint b) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  const double length2 = dx * dx + dz * dz;
  // A zero-length segment falls back to t=0, so the distance is measured to a.
  double t = length2 > 0 ? ((q.x - a.x) * dx + (q.z - a.z) * dz) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(q.x - (a.x + t * dx), q.z - (a.z + t * dz));
}

// Whether q lies inside the closed outline or within `tolerance` of its edges.
bool Near(const PlanOutline& outline, PlanPoint q, double tolerance) {
  // The inside test comes first; the edge distances only matter for points just outside the
  // outline.
  if (Inside(outline, q)) return true;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    if (DistanceToSegment(q, outline[j], outline[i]) <= tolerance) return true;
  return false;
}

// Whether the segment a -> b lies inside the closed outline or within `tolerance` of it. The
// segment is cut where it crosses the outline's edges; each piece lies wholly inside or wholly
// outside, and one outside is held to the tolerance at its ends and between them.
bool SegmentNear(const PlanOutline& outline, PlanPoint a, PlanPoint b, double tolerance) {
  // The segment's own ends are always cut points, so a segment that crosses nothing is sampled as
  // one piece.
  std::vector<double> cuts = {0.0, 1.0};
  const double dx = b.x - a.x, dz = b.z - a.z;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const PlanPoint& c = outline[j];
    const double ex = outline[i].x - c.x, ez = outline[i].z - c.z;
    // Cross product of the segment and the edge directions; zero means they are parallel.
    const double denominator = dx * ez - dz * ex;
    if (denominator == 0) continue;  // parallel: no single crossing
    // t locates the crossing along a->b and u along the edge; t is kept strictly between 0 and 1
    // because both ends are already cut points.
    const double t = ((c.x - a.x) * ez - (c.z - a.z) * ex) / denominator;
    const double u = ((c.x - a.x) * dz - (c.z - a.z) * dx) / denominator;
    if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
  }
  std::sort(cuts.begin(), cuts.end());
  // Five samples per piece, at both ends and the quarter points. Example: cuts {0, 0.5, 1} test t
  // = 0, 0.125, 0.25, 0.375, 0.5, then 0.5 up to 1 the same way.
  constexpr int kSteps = 4;
  for (size_t k = 0; k + 1 < cuts.size(); ++k)
    for (int step = 0; step <= kSteps; ++step) {
      const double t = cuts[k] + (cuts[k + 1] - cuts[k]) * step / kSteps;
      // One sample outside the outline and farther than the tolerance from every edge rejects the
      // whole segment.
      if (!Near(outline, {a.x + t * dx, a.z + t * dz}, tolerance)) return false;
    }
  return true;
}

// Whether the attachment's outlines lie on the plane's outline to within the float noise of
// where they stand (the tolerance the program takes for points at one place). The edges are
// enough: a panel's outline has no holes, so what they enclose lies on it too. This holds an
// attachment flush with its plane in every orientation, where the regions' truncated corners
// may put its edge a cell past the plane's.
bool WithinOutline(const Objex* planeObject, Objex* attachment) {
  const PlanOutline plane = PlanOutlineOf(planeObject);
  // Fewer than three points enclose nothing, so nothing can lie within it.
  if (plane.size() < 3) return false;
  // Reach is the largest |x|+|z| of the plane's points; it makes the tolerance grow with how far
  // from the origin the outline stands.
  double reach = 0;
  for (const PlanPoint& p : plane) reach = std::max(reach, std::fabs(p.x) + std::fabs(p.z));
  // Example: a plane reaching x=3000, z=1000 gives 0.01 + 1e-5 * 4000 = 0.05.
  const double tolerance = 0.01 + 1e-5 * reach;
  for (const PlanOutline& outline : AttachmentOutlines(attachment)) {
    // Degenerate attachment outlines are skipped, so they never cause a rejection.
    if (outline.size() < 3) continue;
    // Tests every edge including the closing one from the last point to the first.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
      if (!SegmentNear(plane, outline[j], outline[i], tolerance)) return false;
  }
  return true;
}

// Whether the attachment lies on the plane (its regions hold it, or its outline lies within the
// plane's to within the float noise) and, for a skylight, overlaps no other.
bool Fits(const PolygonRegion& plane, const Objex* planeObject, const PolygonRegion& attachment, Objex* roof,
          Objex* object) {
  // The region test runs first; the outline test only runs when the regions disagree.
  if (!plane.contains(attachment) && !WithinOutline(planeObject, object)) return false;
  // The attachment's own objectID is skipped so it is not counted as overlapping itself; dormer
  // cutouts are never checked for overlap.
  if (object->type == kObjSkylight && SkylightOverlapsWithOthers(roof, attachment, 1, object->objectID)) return false;
  return true;
}

void StoreBounds(Objex* o) { UpdateObjectBounds(o); }

// Heights of an attachment and its parts from the owner plane.
void PlaceOnPlane(Objex* attachment, const float* plane) {
  // Every height below is the plane's height at the point less plane[4], as in
  // CreateSkylightPoints and CalculateDormerPointElevations.
  const float e = plane[4];
  RoofAttachmentData* r = Record(attachment);
  auto height = [&](const Poinz* p) { return RoofPlaneHeightAt(plane, p->position[0], p->position[2]); };
  // Filler subtype 1 is shifted by kSkylightUpperFillerRise beyond e and subtype 0 back by
  // kSkylightLowerFillerDrop, matching the offsets CreateSkylightFillerPlane gives each kind; any
  // other subtype sits on the plane itself.
  auto fillers = [&](Objex* part) {
    for (Poinz* p = part->firstPoint; p; p = p->next) {
      const float y = height(p);
      if (part->subtype == 1) p->position[1] = y - (e + kSkylightUpperFillerRise);
      else if (part->subtype == 0) p->position[1] = y - (e - kSkylightLowerFillerDrop);
      else p->position[1] = y;
    }
  };
  // Custom skylights place each part by its type, then their corner points, and take bounds from
  // the outline parts.
  if (IsCustom(attachment)) {
    for (Objex* part = r->parts; part; part = part->next) {
      if (part->type == kObjFrameFace) {
        fillers(part);
        continue;
      }
      // The first pointCount/2 points of a door leaf go half the leaf's params[4] one way and the
      // rest half the other way, so the leaf keeps its thickness centred on the separator height.
      const int n = part->pointCount;
      int i = 0;
      for (Poinz* p = part->firstPoint; p; p = p->next, ++i) {
        const float y = height(p);
        if (part->type == kObjSkylightOutline) p->position[1] = y - e;
        else if (part->type == kObjSeparatorFace) p->position[1] = y - (e + 6);
        else if (part->type == kObjDoorLeafFace)
          p->position[1] = y - (e + 6) + (i < n / 2 ? -part->params[4] / 2 : part->params[4] / 2);
      }
      // The leaf's texture frame depends on its heights, so it is set again once they change.
      if (part->type == kObjDoorLeafFace) SetTextureFaceUV(part);
    }
    // The four corner points made by CreateCustomSkylightBoundsPoints follow the plane too.
    for (Poinz* p = attachment->firstPoint; p; p = p->next) p->position[1] = height(p) - e;
    // A custom skylight's extent is that of its outline parts, not of the corner points.
    GetCustomSkylightBounds(attachment, &attachment->bounds, &attachment->bounds3D);
    return;
  }
  // Only skylights with a record carry filler parts; dormer cutouts move just their own points.
  if (attachment->type == kObjSkylight && r)
    for (Objex* part = r->parts; part; part = part->next)
      if (part->type == kObjFrameFace) fillers(part);
  for (Poinz* p = attachment->firstPoint; p; p = p->next) p->position[1] = height(p) - e;
  // Bounds are refreshed after the heights change so the roof's box (UpdateAllRoofAttachments)
  // sees them.
  StoreBounds(attachment);
}

}  // namespace

// Solves plane[0]*x + plane[1]*z + plane[2]*y = plane[3] for y; a null or vertical plane (plane[2]
// zero) gives 0. Example: {0, 0.5, 1, 10} at z=4 gives (10 - 2) / 1 = 8.
float RoofPlaneHeightAt(const float* plane, float x, float z) {
  if (!plane || plane[2] == 0) return 0;
  return (plane[3] - plane[0] * x - plane[1] * z) / plane[2];
}

// Writes four x,y,z triples into out with y left at 0; heights come later from the roof plane.
void DeriveRectangularSkylightPoints(float x, float z, float* out, uint8_t useRecord, const RoofAttachmentData* r) {
  if (!out || !CurDocState()) return;
  float w = 0, h = 0;
  Size(useRecord, r, &w, &h);
  // Example: centre (0,0), w=20, h=10 gives (-10,-5), (10,-5), (10,5), (-10,5).
  const float c[4][2] = {{x - w / 2, z - h / 2}, {x + w / 2, z - h / 2}, {x + w / 2, z + h / 2}, {x - w / 2, z + h / 2}};
  for (int i = 0; i < 4; ++i) out[3 * i] = c[i][0], out[3 * i + 1] = 0, out[3 * i + 2] = c[i][1];
}

// Eight points at distance w/2 from the centre, from 45 degrees through 360 in 45-degree steps;
// out needs room for 24 floats.
void DeriveOctagonSkylightPoints(float x, float z, float* out, uint8_t useRecord, const RoofAttachmentData* r) {
  if (!out || !CurDocState()) return;
  float w = 0, h = 0;
  Size(useRecord, r, &w, &h);
  for (int k = 1; k <= 8; ++k) {
    float dx = 0, dz = 0;
    GetPointFromLengthAndAngle(45.0f * k * kDegrees, w / 2, &dx, &dz);
    out[3 * (k - 1)] = x + dx, out[3 * (k - 1) + 1] = 0, out[3 * (k - 1) + 2] = z + dz;
  }
}

// Thirty-six points at distance w/2, in 10-degree steps: i=0 is at 180 degrees, i=17 at 10, i=18
// at 360 and i=35 at 190; out needs room for 108 floats.
void DeriveEllipticalSkylightPoints(float x, float z, float* out, uint8_t useRecord, const RoofAttachmentData* r) {
  if (!out || !CurDocState()) return;
  float w = 0, h = 0;
  Size(useRecord, r, &w, &h);
  for (int i = 0; i < 36; ++i) {
    const int degrees = i < 18 ? 180 - 10 * i : 360 - 10 * (i - 18);
    float dx = 0, dz = 0;
    GetPointFromLengthAndAngle(static_cast<float>(degrees) * kDegrees, w / 2, &dx, &dz);
    out[3 * i] = x + dx, out[3 * i + 1] = 0, out[3 * i + 2] = z + dz;
  }
}

// The sizes are three floats per point: 4, 8 and 36 points; an unknown kind or a missing document
// state gives an empty vector.
std::vector<float> SkylightOutline(int16_t kind, float x, float z, uint8_t useRecord, const RoofAttachmentData* r) {
  std::vector<float> out;
  if (!CurDocState()) return out;
  switch (kind) {
    case kSkylightRectangular: out.resize(12); DeriveRectangularSkylightPoints(x, z, out.data(), useRecord, r); break;
    case kSkylightOctagonal: out.resize(24); DeriveOctagonSkylightPoints(x, z, out.data(), useRecord, r); break;
    case kSkylightElliptical: out.resize(108); DeriveEllipticalSkylightPoints(x, z, out.data(), useRecord, r); break;
    default: break;
  }
  return out;
}

// Uses x and z of each of count packed triples; a null array or count below one gives an empty
// region.
PolygonRegion CreateSkylightAppleRegion(const float* points, int32_t count) {
  if (!points || count < 1) return {};
  std::vector<RegionPoint> pts;
  for (int32_t i = 0; i < count; ++i)
    pts.push_back({PolygonRegion::Coordinate(points[3 * i]), PolygonRegion::Coordinate(points[3 * i + 2])});
  return PolygonRegion::FromPolygon(pts);
}

// An object without points gives an empty region.
PolygonRegion CreateObjectAppleRegion(const Objex* object) {
  if (!object || !object->firstPoint) return {};
  return PolygonRegion::FromPolygon(OutlineOf(object));
}

// Joins the outlines of every part in the chain, whatever its type, unlike AttachmentRegion and
// FindCustomSkylightRoofPanel, which take only outline parts.
PolygonRegion CreateCustomSkylightAppleRegion(const Objex* firstPart) {
  std::vector<std::vector<RegionPoint>> polys;
  for (const Objex* part = firstPart; part; part = part->next) polys.push_back(OutlineOf(part));
  return PolygonRegion::FromPolygons(polys);
}

PolygonRegion AttachmentRegion(Objex* attachment) {
  if (!attachment) return {};
  if (IsCustom(attachment)) {
    // Only the outline parts carry the skylight's shape.
    std::vector<std::vector<RegionPoint>> polys;
    for (const Objex* part = Record(attachment)->parts; part; part = part->next)
      if (part->type == kObjSkylightOutline) polys.push_back(OutlineOf(part));
    return PolygonRegion::FromPolygons(polys);
  }
  return CreateObjectAppleRegion(attachment);
}

// The owner is the first roof plane whose subtype equals the record's panelID; none gives null.
Objex* FindSkylightOwnerPanel(Objex* skylight, Objex* roof) {
  const RoofAttachmentData* r = Record(skylight);
  if (!r || !roof) return nullptr;
  for (Objex* p = Parts(roof); p; p = p->next)
    if (p->type == kObjRoofPlane && p->subtype == r->panelID) return p;
  return nullptr;
}

// With skip nonzero the child carrying objectID is ignored; with skip zero objectID is unused and
// every skylight child is tested.
bool SkylightOverlapsWithOthers(Objex* roof, const PolygonRegion& region, uint8_t skip, uint32_t objectID) {
  if (!roof) return false;
  for (Objex* c = roof->firstChild; c; c = c->next) {
    if (c->type != kObjSkylight || !c->typeData) continue;
    if (skip && c->objectID == objectID) continue;
    if (CachedRegion(c, AttachmentRegion).intersects(region)) return true;
  }
  return false;
}

// Tries each roof plane except the current owner, which has already failed; the first that fits
// becomes the owner by rewriting panelID, so later OwnerOf calls find it.
bool DoesRoofAttachmentFitOnAny3DPanel(Objex* roof, Objex* attachment, Objex** outPlane) {
  RoofAttachmentData* r = Record(attachment);
  if (!roof || roof->type != kObjRoof || !r) return false;
  const PolygonRegion region = CachedRegion(attachment, AttachmentRegion);
  for (Objex* p = Parts(roof); p; p = p->next) {
    if (p->type != kObjRoofPlane || p->subtype == r->panelID) continue;
    if (!Fits(CachedRegion(p, MakeObjectRegion), p, region, roof, attachment)) continue;
    r->panelID = p->subtype;
    if (outPlane) *outPlane = p;
    return true;
  }
  return false;
}

namespace {

// Scans the current layer and keeps the last match in layer order; for a roof, the last of its
// planes that holds the region is reported as the plane.
Objex* FindHolder(const PolygonRegion& region, Objex** outPlane) {
  if (outPlane) *outPlane = nullptr;
  if (!gCurDocument || !gCurDocument->itsCurLayer || region.isEmpty()) return nullptr;
  Objex* found = nullptr;
  for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
    if (o->type == kObjRoofPanel) {
      // A roof panel must hold the whole region and carry no skylight overlapping it.
      if (CreateObjectAppleRegion(o).contains(region) && !SkylightOverlapsWithOthers(o, region, 0, 0)) found = o;
    } else if (o->type == kObjRoof) {
      if (SkylightOverlapsWithOthers(o, region, 0, 0)) continue;
      for (Objex* p = Parts(o); p; p = p->next) {
        if (p->type != kObjRoofPlane || !CreateObjectAppleRegion(p).contains(region)) continue;
        found = o;
        if (outPlane) *outPlane = p;
      }
    }
  }
  // A roof panel has no separate plane object, so the plane left by an earlier roof match is
  // cleared when a panel wins.
  if (found && found->type == kObjRoofPanel && outPlane) *outPlane = nullptr;
  return found;
}

}  // namespace

// The two float arguments are unused; the region comes from the packed points alone.
Objex* FindSkylightRoofPanel(const float* points, int32_t count, float, float, Objex** outPlane) {
  return FindHolder(CreateSkylightAppleRegion(points, count), outPlane);
}

Objex* FindCustomSkylightRoofPanel(Objex* firstPart, float, float, Objex** outPlane) {
  std::vector<std::vector<RegionPoint>> polys;
  for (const Objex* part = firstPart; part; part = part->next)
    if (part->type == kObjSkylightOutline) polys.push_back(OutlineOf(part));
  return FindHolder(PolygonRegion::FromPolygons(polys), outPlane);
}

// Same last-match order as FindHolder but tests one plan point; a panel match clears the plane and
// a roof match sets it.
Objex* FindDormerRoofPanel(float x, float z, Objex** outPlane) {
  if (outPlane) *outPlane = nullptr;
  if (!gCurDocument || !gCurDocument->itsCurLayer) return nullptr;
  const int32_t px = PolygonRegion::Coordinate(x), pz = PolygonRegion::Coordinate(z);
  Objex* found = nullptr;
  Objex* foundPlane = nullptr;
  for (Objex* o = gCurDocument->itsCurLayer->firstObject; o; o = o->next) {
    if (o->type == kObjRoofPanel && CreateObjectAppleRegion(o).contains(px, pz)) {
      found = o;
      foundPlane = nullptr;
    } else if (o->type == kObjRoof) {
      for (Objex* p = Parts(o); p; p = p->next) {
        if (p->type != kObjRoofPlane || !CreateObjectAppleRegion(p).contains(px, pz)) continue;
        found = o;
        foundPlane = p;
      }
    }
  }
  if (outPlane) *outPlane = foundPlane;
  return found;
}

// A roof plane carries its own params; a roof panel's come from its first part; anything else
// gives null.
const float* RoofAttachmentPlane(Objex* roofOrPlane) {
  if (!roofOrPlane) return nullptr;
  if (roofOrPlane->type == kObjRoofPlane) return roofOrPlane->params;
  if (roofOrPlane->type == kObjRoofPanel && Parts(roofOrPlane)) return Parts(roofOrPlane)->params;
  return nullptr;
}

// Builds the skylight's points from a packed outline: a whole roof is first narrowed to the owner
// plane, then each point is turned about (x, z) and set at the plane height less plane[4].
void CreateSkylightPoints(Objex* skylight, Objex* roofOrPlane, const float* outline, int32_t count, float x, float z,
                          float angle) {
  if (!skylight || !roofOrPlane || !outline || count <= 0) return;
  Objex* owner = roofOrPlane;
  if (roofOrPlane->type == kObjRoof) {
    owner = FindSkylightOwnerPanel(skylight, roofOrPlane);
    if (!owner) return;
  }
  const float* plane = RoofAttachmentPlane(owner);
  if (!plane) return;
  // The angle is in degrees with 90 meaning no turn; 180 gives a turn of about 1.571 radians.
  const float turn = (angle - 90.0f) * kDegrees;
  for (int32_t i = 0; i < count; ++i) {
    float px = outline[3 * i], pz = outline[3 * i + 2];
    if (turn != 0) Rotate(&px, &pz, x, z, turn);
    const float y = RoofPlaneHeightAt(plane, px, pz) - plane[4];
    if (Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, px, y, pz, 0, 0, 0, 0, 0, 0, skylight))
      AppendPointToObject(p, skylight);
  }
}

void CalculateDormerPointElevations(Objex* cutout, Objex* plane) {
  if (!cutout || !plane || (plane->type != kObjRoofPlane && plane->type != kObjRoofPanel)) return;
  const float* params = RoofAttachmentPlane(plane);
  if (!params) return;
  for (Poinz* p = cutout->firstPoint; p; p = p->next)
    p->position[1] = RoofPlaneHeightAt(params, p->position[0], p->position[2]) - params[4];
}

namespace building3d {
// Copies the skylight's current points into a white frame-face part of the given kind, shifted in
// height by the kind's offset, and appends it to the end of the record's parts.
void CreateSkylightFillerPlane(Objex* skylight, int16_t kind) {
  NoteServiceCall("CreateSkylightFillerPlane", skylight);
  RoofAttachmentData* r = Record(skylight);
  if (!r) return;
  Objex* part = CreateObject(kObjFrameFace, 1, 1, &kWhite, &kWhite, 1.0f, 6, 0, nullptr, nullptr, nullptr, nullptr,
                             skylight->layer, nullptr);
  if (!part) return;
  part->subtype = kind;
  // Kind 1 moves by minus kSkylightUpperFillerRise and kind 0 by kSkylightLowerFillerDrop;
  // PlaceOnPlane applies the same offsets when re-fitting.
  const float dy = kind == 1 ? -kSkylightUpperFillerRise : kind == 0 ? kSkylightLowerFillerDrop : 0.0f;
  int32_t n = 0;
  for (const Poinz* s = skylight->firstPoint; s; s = s->next, ++n) {
    const float x = s->position[0], y = s->position[1] + dy, z = s->position[2];
    if (Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0, 0, part)) AppendPointToObject(p, part);
  }
  // Counts the points walked over, whether or not each CreatePoint succeeded.
  part->pointCount = n;
  part->next = nullptr;
  if (!r->parts) {
    r->parts = part;
    part->prev = nullptr;
  } else {
    Objex* tail = r->parts;
    while (tail->next) tail = tail->next;
    tail->next = part;
    part->prev = tail;
  }
  if (r->flipHorizontal() || r->flipVertical()) {
    Float3DRect box = EmptyFloat3DRect();
    GetObject3DBounds(skylight, 0, &box, 1);
    // FlipObject reads the global flip centre, so it is pointed at the skylight's box centre and
    // put back afterwards.
    const float savedX = gFlipCenterX, savedY = gFlipCenterY;
    gFlipCenterX = (box.floatLeft + box.floatRight) / 2;
    gFlipCenterY = (box.floatFront + box.floatBack) / 2;
    if (r->flipHorizontal()) FlipObject(part, 1);
    if (r->flipVertical()) FlipObject(part, 0);
    gFlipCenterX = savedX, gFlipCenterY = savedY;
  }
}
}  // namespace building3d

// Frees the placed parts and all five definition lists and nulls each head so the record holds no
// freed chains.
void DeleteCustomSkylightSymbols(RoofAttachmentData* r) {
  if (!r) return;
  for (Objex** head : {&r->parts, &r->defOutlines(), &r->defFrames(), &r->defLeaves(), &r->defCustomParts(),
                       &r->defExtraParts()}) {
    DeleteObjectChain(*head);
    *head = nullptr;
  }
}

// Returns 1 when the attachment no longer fits and has been deleted, otherwise 0 after setting its
// heights on its plane.
int UpdateRoofAttachment(Objex* attachment, Objex* roof) {
  if (!attachment || !roof || !CurDocState() || !Parts(roof)) return 0;
  if (attachment->type != kObjSkylight && attachment->type != kObjDormerCutout) return 0;
  PolygonRegion planeRegion;
  Objex* planeObject = nullptr;
  const float* plane = nullptr;
  const PolygonRegion region = CachedRegion(attachment, AttachmentRegion);
  bool fits = OwnerOf(attachment, roof, &planeRegion, &planeObject, &plane) &&
              Fits(planeRegion, planeObject, region, roof, attachment);
  if (!fits) {
    Objex* other = nullptr;
    // Only a whole roof has other planes to try; a roof panel has just one.
    if (roof->type == kObjRoof && DoesRoofAttachmentFitOnAny3DPanel(roof, attachment, &other)) {
      plane = other->params;
      fits = true;
    }
  }
  if (!fits) {
    // The cache entry goes before the object is freed.
    if (sRegionCache) sRegionCache->forget(attachment);
    DeleteObj(attachment);
    return 1;
  }
  PlaceOnPlane(attachment, plane);
  return 0;
}

namespace building3d {
// Installs a local region cache for the pass and restores the previous one after, so a nested pass
// keeps its own cache.
void UpdateAllRoofAttachments(Objex* roof) {
  NoteServiceCall("UpdateAllRoofAttachments", roof);
  if (!roof) return;
  int removed = 0;
  RegionCache cache;
  RegionCache* outer = sRegionCache;
  sRegionCache = &cache;
  for (Objex* c = roof->firstChild; c;) {
    // The next child is read first because UpdateRoofAttachment may delete c.
    Objex* next = c->next;
    if (c->type == kObjSkylight || c->type == kObjDormerCutout) removed += UpdateRoofAttachment(c, roof);
    c = next;
  }
  sRegionCache = outer;
  // The roof's box takes in its attachments where they now stand.
  UpdateObjectBounds(roof);
  if (!removed) return;
  // One alert per pass, however many attachments were removed.
  ShowAlert("One or more components have been removed.",
            "The roof was not large enough to accommodate all of its attachments.  One or more skylights and/or "
            "cutouts were removed.");
}
}  // namespace building3d

namespace {

// Curve segments used while straightening definition parts in StraightCopy.
constexpr int16_t kAttachmentCurveSegments = 8;
constexpr float kCustomFrameDepth = 6.0f;

// Walks to the tail on every append, so building n parts costs on the order of n squared steps.
void AppendToParts(RoofAttachmentData* r, Objex* part) {
  part->next = nullptr;
  if (!r->parts) {
    part->prev = nullptr;
    r->parts = part;
    return;
  }
  Objex* tail = r->parts;
  while (tail->next) tail = tail->next;
  tail->next = part;
  part->prev = tail;
}

// Frees the whole chain and leaves the head null.
void FreeList(Objex*& head) {
  DeleteObjectChain(head);
  head = nullptr;
}

// A copy of a definition part with its curves made straight; not on any list.
Objex* StraightCopy(Objex* source) {
  // The duplicate is unlinked from whatever list DuplicateObject put it on.
  Objex* copy = DuplicateObject(source, nullptr, nullptr, FloatPoint{0, 0}, 0, kCmdDuplicate);
  if (!copy) return nullptr;
  UnlinkObject(copy);
  copy->prev = copy->next = nullptr;
  if (DocState* ds = CurDocState()) {
    // The document's curve segment count is changed only for the conversion and restored right
    // after.
    const int16_t saved = ds->curveSegments;
    ds->curveSegments = kAttachmentCurveSegments;
    ConvertObjectCurvesToPolygons(copy);
    ds->curveSegments = saved;
  }
  return copy;
}

// Scales a part about the origin by (sx, sz), moves it by (ox, oz) and turns it about (x, z).
void Place(Objex* part, float sx, float sz, float ox, float oz, float x, float z, float turn) {
  // Each point is scaled about the origin, moved by (ox, oz), then turned about (x, z); handles
  // are scaled by the same factors.
  for (Poinz* p = part->firstPoint; p; p = p->next) {
    p->position[0] = p->position[0] * sx + ox;
    p->position[2] = p->position[2] * sz + oz;
    for (float* h : {p->inHandle, p->outHandle}) h[0] *= sx, h[2] *= sz;
    if (turn != 0) Rotate(&p->position[0], &p->position[2], x, z, turn);
  }
}

// Null when the copy fails; callers skip that definition.
Objex* PlacedCopy(Objex* source, float sx, float sz, float ox, float oz, float x, float z, float turn) {
  Objex* copy = StraightCopy(source);
  if (copy) Place(copy, sx, sz, ox, oz, x, z, turn);
  return copy;
}

// Both sides of every point take the skylight's texture, texture scale and fill colour.
void PaintFromSkylight(Objex* part, const Objex* skylight) {
  for (Poinz* p = part->firstPoint; p; p = p->next) {
    p->textureID[0] = p->textureID[1] = skylight->textureID;
    p->textureScale[0] = p->textureScale[1] = skylight->textureScale;
    p->color[0] = p->color[1] = skylight->fillColor;
  }
}

// Counts the points actually linked, not pointCount.
int32_t CountOf(const Objex* o) {
  int32_t n = 0;
  for (const Poinz* p = o->firstPoint; p; p = p->next) ++n;
  return n;
}

}  // namespace

// A duplicate of one placed part becomes a closed frame face of the given kind; kind 0 is moved 12
// in height. It is flipped about that part's own box centre rather than the skylight's.
void CreateCustomSkylightFillerPlane(Objex* skylight, Objex* part, int16_t kind) {
  RoofAttachmentData* r = Record(skylight);
  if (!skylight || !part || !r) return;
  Objex* filler = DuplicateObject(part, nullptr, nullptr, FloatPoint{0, 0}, 0, kCmdDuplicate);
  if (!filler) return;
  UnlinkObject(filler);
  filler->type = kObjFrameFace;
  filler->closed = 1;
  filler->subtype = kind;
  filler->layer = skylight->layer;
  if (kind == 0)
    for (Poinz* p = filler->firstPoint; p; p = p->next) p->position[1] += 12.0f;
  AppendToParts(r, filler);
  if (r->flipHorizontal() || r->flipVertical()) {
    Float3DRect box = EmptyFloat3DRect();
    GetObject3DBounds(part, 0, &box, 1);
    const float savedX = gFlipCenterX, savedY = gFlipCenterY;
    gFlipCenterX = (box.floatLeft + box.floatRight) / 2;
    gFlipCenterY = (box.floatFront + box.floatBack) / 2;
    if (r->flipHorizontal()) FlipObject(filler, 1);
    if (r->flipVertical()) FlipObject(filler, 0);
    gFlipCenterX = savedX, gFlipCenterY = savedY;
  }
}

namespace building3d {
// Scales the definition parts to the record's size, centres them on (x, z) and turns them by the
// record angle, replacing the previous parts.
void CreateCustomSkylightSymbols(Objex* skylight, float x, float z, float angle) {
  NoteServiceCall("CreateCustomSkylightSymbols", skylight);
  RoofAttachmentData* r = Record(skylight);
  if (!r || !CurDocState()) return;
  float w = 0, h = 0;
  Float3DRect b = EmptyFloat3DRect();
  // When the definition outlines have no extent the old parts stay and nothing is rebuilt.
  if (!GetCustomSkylightWHAndBounds(r, &w, &h, &b) || !(w > 0) || !(h > 0)) return;  // keeps the parts it has
  FreeList(r->parts);
  const float sx = r->width() / w, sz = r->height() / h;
  // Example: definition bounds 0..40 by 0..20, record 80 by 40, centre (100,50): sx=sz=2,
  // ox=100-2*20=60, oz=50-2*10=30, so corner (0,0) lands at (60,30) and (40,20) at (140,70).
  const float ox = x - sx * (b.floatLeft + b.floatRight) / 2, oz = z - sz * (b.floatBack + b.floatFront) / 2;
  const float turn = (angle - 90.0f) * kDegrees;
  for (Objex* d = r->defOutlines(); d; d = d->next) {
    Objex* part = PlacedCopy(d, sx, sz, ox, oz, x, z, turn);
    if (!part) continue;
    part->layer = skylight->layer;
    UpdateObjectBounds(part);
    AppendToParts(r, part);
    // Each outline is followed in the part list by its upper then its lower filler.
    CreateCustomSkylightFillerPlane(skylight, part, 1);
    CreateCustomSkylightFillerPlane(skylight, part, 0);
  }
  for (Objex* d = r->defFrames(); d; d = d->next) {
    // The band takes the definition's line weight and is then scaled with the rest.
    Objex* part = StraightCopy(d);
    if (!part) continue;
    // The alignment is held aside while MakeParallel runs and put back on whichever object ends up
    // as the part.
    const int32_t alignment = part->extraLong;
    part->extraLong = 0;
    if (DocState* ds = CurDocState())
      if (Objex* band = MakeParallel(part, ConvertScreenToWorld(part->width, ds, 0), 0); band && band != part) {
        // The centred band replaces the centre line, which MakeParallel has freed.
        UnlinkObject(band);
        band->prev = band->next = nullptr;
        part = band;
      }
    part->extraLong = alignment;
    Place(part, sx, sz, ox, oz, x, z, turn);
    PaintFromSkylight(part, skylight);
    part->layer = skylight->layer;
    UpdateObjectBounds(part);
    AppendToParts(r, part);
  }
  // Leaves are placed unturned so their second half can be lifted by params[4] before each point
  // is turned.
  for (Objex* d = r->defLeaves(); d; d = d->next) {
    Objex* part = PlacedCopy(d, sx, sz, ox, oz, x, z, 0);
    if (!part) continue;
    const int32_t n = CountOf(part);
    int32_t i = 0;
    for (Poinz* p = part->firstPoint; p; p = p->next, ++i) {
      if (i >= n / 2) p->position[1] += part->params[4];
      if (turn != 0) Rotate(&p->position[0], &p->position[2], x, z, turn);
    }
    PaintFromSkylight(part, skylight);
    part->layer = skylight->layer;
    UpdateObjectBounds(part);
    AppendToParts(r, part);
  }
  const float savedX = gFlipCenterX, savedY = gFlipCenterY;
  // Every part is flipped about the skylight centre (x, z), and the global centre is restored
  // after.
  gFlipCenterX = x, gFlipCenterY = z;
  if (r->flipHorizontal()) FlipSkylightSymbols(r->parts, 1);
  if (r->flipVertical()) FlipSkylightSymbols(r->parts, 0);
  gFlipCenterX = savedX, gFlipCenterY = savedY;
}
}  // namespace building3d

namespace building3d {
// Takes extents only from outline parts, starting from the ±32000 sentinels; with none the rect
// stays inverted (left above right), which CreateCustomSkylightBoundsPoints treats as empty.
void GetCustomSkylightBounds(Objex* skylight, FloatRect* rect, Float3DRect* box) {
  NoteServiceCall("GetCustomSkylightBounds", skylight);
  RoofAttachmentData* r = Record(skylight);
  FloatRect rr{32000, 32000, -32000, -32000};
  Float3DRect bb{32000, 32000, 32000, -32000, -32000, -32000};
  if (r)
    for (Objex* part = r->parts; part; part = part->next) {
      if (part->type != kObjSkylightOutline) continue;
      for (const Poinz* p = part->firstPoint; p; p = p->next) {
        const float x = p->position[0], y = p->position[1], z = p->position[2];
        // In the plan rect z gives top and bottom; in the box y gives top and bottom and z gives
        // back and front.
        rr.floatLeft = std::fmin(rr.floatLeft, x), rr.floatRight = std::fmax(rr.floatRight, x);
        rr.floatTop = std::fmin(rr.floatTop, z), rr.floatBottom = std::fmax(rr.floatBottom, z);
        bb.floatLeft = std::fmin(bb.floatLeft, x), bb.floatRight = std::fmax(bb.floatRight, x);
        bb.floatTop = std::fmin(bb.floatTop, y), bb.floatBottom = std::fmax(bb.floatBottom, y);
        bb.floatBack = std::fmin(bb.floatBack, z), bb.floatFront = std::fmax(bb.floatFront, z);
      }
    }
  if (rect) *rect = rr;
  if (box) *box = bb;
}
}  // namespace building3d

namespace building3d {
void CreateCustomSkylightBoundsPoints(Objex* skylight, const Float3DRect* b) {
  NoteServiceCall("CreateCustomSkylightBoundsPoints", skylight);
  // An inverted box (left past right) leaves the existing points untouched.
  if (!skylight || !b || b->floatLeft > b->floatRight) return;
  DeleteObjectPoints(skylight);
  const float c[4][2] = {{b->floatLeft, b->floatBack}, {b->floatRight, b->floatBack}, {b->floatRight, b->floatFront},
                         {b->floatLeft, b->floatFront}};
  // Corners go back-left, back-right, front-right, front-left, all at height 0 until placed on a
  // plane.
  for (const auto& k : c)
    if (Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, k[0], 0, k[1], 0, 0, 0, 0, 0, 0, skylight))
      AppendPointToObject(p, skylight);
  skylight->pointCount = 4;
}
}  // namespace building3d

// Resolves the plane's params and hands off to PlaceOnPlane's custom path.
void FindCustomSkylightPointElevations(Objex* skylight, Objex* plane) {
  if (!Record(skylight) || !CurDocState()) return;
  const float* params = RoofAttachmentPlane(plane);
  if (!params) return;
  PlaceOnPlane(skylight, params);
}

// Only custom skylights with a parent roof are rebuilt, about their current box centre and record
// angle, then re-fitted; returns 1 when the re-fit deleted the skylight.
int UpdateSkylightSymbols(Objex* skylight) {
  RoofAttachmentData* r = Record(skylight);
  if (!r || !skylight->parent || r->subtype != kSkylightCustom) return 0;
  Float3DRect box = EmptyFloat3DRect();
  GetObject3DBounds(skylight, 0, &box, 1);
  CreateCustomSkylightSymbols(skylight, (box.floatLeft + box.floatRight) / 2, (box.floatFront + box.floatBack) / 2,
                              r->angle());
  return UpdateRoofAttachment(skylight, skylight->parent);
}

int UpdateSkylightSymbolsLayer(Layer* layer) {
  int removed = 0;
  if (!layer) return 0;
  for (Objex* o = layer->firstObject; o; o = o->next) {
    if (o->type != kObjRoof && o->type != kObjRoofPanel) continue;
    for (Objex* c = o->firstChild; c;) {
      // The next child is read first because the re-fit may delete c.
      Objex* next = c->next;
      if (c->type == kObjSkylight) removed += UpdateSkylightSymbols(c);
      c = next;
    }
  }
  // One refresh per layer, after all its roofs are done.
  Refresh();
  return removed;
}

int UpdateSkylightSymbolsAllLayers() {
  int removed = 0;
  if (!gCurDocument) return 0;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next) removed += UpdateSkylightSymbolsLayer(l);
  return removed;
}

void ApplyVisualAttributesToSkylightSymbols(Objex* skylight, int32_t texture, RGBColor colour, uint16_t blue,
                                            ShortPoint scale) {
  RoofAttachmentData* r = Record(skylight);
  if (!r) return;
  // The separate blue argument replaces the colour's blue channel before it is applied.
  colour.blue = blue;
  for (Objex* part = r->parts; part; part = part->next) {
    // Only separator and door-leaf faces take the new look; outlines, fillers and frames keep
    // theirs.
    if (part->type != kObjSeparatorFace && part->type != kObjDoorLeafFace) continue;
    for (Poinz* p = part->firstPoint; p; p = p->next) {
      p->textureID[0] = p->textureID[1] = texture;
      p->color[0] = p->color[1] = colour;
      p->textureScale[0] = p->textureScale[1] = scale;
    }
  }
}

int GetCustomSkylightWHAndBounds(const RoofAttachmentData* record, float* width, float* height, Float3DRect* box) {
  Float3DRect b = EmptyFloat3DRect();
  // Gathers the 3D bounds of the record's outline parts; a null record leaves the box empty.
  for (Objex* o = record ? record->outlineParts : nullptr; o; o = o->next) DoGetObject3DBounds(o, 0, &b, 0);
  const bool any = !IsEmptyBounds(b);
  // Width is the x extent and height the z extent (front less back); both are 0 when there are no
  // bounds, and the return value says which case held.
  if (width) *width = any ? b.floatRight - b.floatLeft : 0;
  if (height) *height = any ? b.floatFront - b.floatBack : 0;
  if (box) *box = b;
  return any ? 1 : 0;
}
