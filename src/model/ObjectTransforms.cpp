// Object transforms in the working plane (translate, scale, rotate, shear, plan flip),
// the roof attachments and skylight symbols that follow them, and the point-level
// transforms of drag previews.
#include "model/ObjectTransforms.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/ExtrudeFlip.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/TextureFace.h"

namespace {

// Command value that FlipPlanObject takes as a horizontal flip; any other command value mirrors
// the vertical axis of the working plane instead.
constexpr int32_t kFlipPlanHorizontal = 5363;
// This is 180/π, which turns the radian angles of transforms into the degree fields that objects
// store, and back again.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Transforms that honour selection move a point only when it is selected and not locked; the plan
// transforms skip this test.
bool Eligible(const Poinz* p) { return p->selected && !p->locked; }

// A handle whose two in-plane components are both 0 marks a straight segment.
bool IsMarkerHandle(const float* h, int a, int b) { return h[a] == 0 && h[b] == 0; }

// A factor taken from a zero extent comes out infinite or NaN, and it is replaced by 1, so that
// axis is left unscaled.
float Finite(float factor) { return std::isfinite(factor) ? factor : 1.0f; }

// This re-derives what depends on point positions after a transform and marks the object for
// rendering; rotations pass false, so point lengths are not recomputed for them.
void RefreshObject(Objex* obj, bool lengths) {
  UpdateObjectBounds(obj);
  TakeTextSizeFromBox(obj);
  SetTextureFaceUV(obj);
  if (lengths) SetObjectPointLengths(obj);
  obj->needsRender = 1;
}

bool IsRoof(const Objex* obj) { return obj->type == kObjRoof || obj->type == kObjRoofPanel; }
// typeData is required because RoofData casts it unchecked; an attachment without it is neither
// carried nor flipped.
bool IsRoofAttachment(const Objex* child) {
  return (child->type == kObjSkylight || child->type == kObjDormerCutout) && child->typeData;
}

// Callers check IsRoofAttachment or typeData first, so the cast never sees a null pointer.
RoofAttachmentData* RoofData(Objex* child) { return static_cast<RoofAttachmentData*>(child->typeData); }

using ObjectRoutine = void (*)(Objex*, TransformInfo*);

// Moves the skylights and dormer cut-outs of a roof along with it.
void CarryRoofAttachments(Objex* roof, ObjectRoutine routine, ObjectRoutine symbols, TransformInfo* xform,
                          bool rotation, bool plan) {
  // A plan transform moves every attachment, and a selection transform moves one when the whole
  // roof is selected or the attachment is. Skylight symbols follow only an attachment that moved.
  if (!IsRoof(roof)) return;
  for (Objex* child = roof->firstChild; child; child = child->next) {
    if (!IsRoofAttachment(child)) continue;
    bool moved = plan;
    if (plan) {
      routine(child, xform);
    } else if (IsEntireRoofObjectSelected(roof)) {
      // This selects the child so that the selected-points routine acts on all of it, and the call
      // with 2 comes after the move.
      SelectObj(child, 1, 0);
      routine(child, xform);
      SelectObj(child, 2, 0);
      moved = true;
    } else if (IsObjectSelected(child)) {
      routine(child, xform);
      moved = true;
    }
    // Dormer cut-outs and attachments that stayed put get no symbol move; a skylight's parts list
    // is moved by the same transform.
    if (!moved || child->type != kObjSkylight) continue;
    symbols(RoofData(child)->parts, xform);
    // A custom skylight's corner points are the plan box of its turned parts, whether the
    // skylight or the whole plan turns: turned with the parts, they would stand off the box
    // that a later turn of the skylight builds.
    if (rotation && RoofData(child)->subtype == kSkylightCustom) {
      // Both boxes start empty so that GetCustomSkylightBounds grows them from the turned parts
      // alone, not from old corners.
      FloatRect rect = EmptyFloatRect();
      Float3DRect box = EmptyFloat3DRect();
      GetCustomSkylightBounds(child, &rect, &box);
      CreateCustomSkylightBoundsPoints(child, &box);
    }
  }
}

// Handles are offsets from their point, so a translation changes only positions, and only on the
// two working-plane axes a and b.
void TranslatePoints(Objex* obj, const TransformInfo* xform, bool all, int a, int b) {
  for (Poinz* p = obj->firstPoint; p; p = p->next) {
    if (!all && !Eligible(p)) continue;
    p->position[a] += xform->delta[a];
    p->position[b] += xform->delta[b];
  }
}

// Being an offset, a handle is turned about its own point, not about the transform centre; a
// straight-segment marker is left at (0, 0).
void RotateHandle(float* h, int a, int b, float angle) {
  if (!IsMarkerHandle(h, a, b)) RotateVector(&h[a], &h[b], angle);
}

// The position is turned about the transform centre, while both handles are turned as vectors by
// the same angle.
void RotatePoints(Objex* obj, const TransformInfo* xform, bool all, int a, int b) {
  for (Poinz* p = obj->firstPoint; p; p = p->next) {
    if (!all && !Eligible(p)) continue;
    RotateHandle(p->inHandle, a, b, xform->angle);
    Rotate(&p->position[a], &p->position[b], xform->centre[a], xform->centre[b], xform->angle);
    RotateHandle(p->outHandle, a, b, xform->angle);
  }
}

// Direction fields that follow a rotation.
void RotateDirections(Objex* obj, float angle, bool panelAlways) {
  // Example: a roof panel at params[0] = 350 turned by 20° gives 370, which wraps to 10. Panels
  // follow only in plan transforms or when their root is selected.
  float degrees = static_cast<float>(angle * kDegreesPerRadian);
  if (IsObjectACWObject(obj)) obj->params[4] = WrapDegreesOnce(obj->params[4] + degrees);
  if (obj->type == kObjRoofPanel && (panelAlways || IsRootObjectSelected(obj)))
    obj->params[0] = WrapDegreesOnce(obj->params[0] + degrees);
  if (obj->type == kObjSkylight && obj->typeData) {
    // A custom skylight's parts are built turned by its angle and then mirrored by its flip
    // flags: mirrored once, the turn seen in the plan is a turn the other way before the
    // mirror.
    RoofAttachmentData* r = RoofData(obj);
    // Example: with only flipHorizontal set, a 10° plan turn lowers the skylight's angle by 10,
    // because a single mirror reverses the sense of the turn.
    const float turn = static_cast<float>(angle * 180.0 / std::numbers::pi);
    r->angle() += (r->flipHorizontal() != 0) != (r->flipVertical() != 0) ? -turn : turn;
  }
}

// Grows the box by the object and its children (not roof slope arrows) with every
// point turned in the plan about (cx, cz); the model is not touched.
void RotatedObject3DBounds(const Objex* obj, float cx, float cz, float angle, Float3DRect* box) {
  // A wall is measured by the body object held in its typeData rather than by its own points.
  if (const Objex* body = obj->type == kObjWall ? static_cast<const Objex*>(obj->typeData) : nullptr) {
    RotatedObject3DBounds(body, cx, cz, angle, box);
    return;
  }
  // The copies are relinked only after the vector is full, so no reallocation can move them under
  // the prev/next pointers that the spline-bounds call follows.
  std::vector<Poinz> copies;
  for (const Poinz* p = obj->firstPoint; p; p = p->next) copies.push_back(*p);
  for (size_t i = 0; i < copies.size(); ++i) {
    Poinz& q = copies[i];
    q.prev = i > 0 ? &copies[i - 1] : nullptr;
    q.next = i + 1 < copies.size() ? &copies[i + 1] : nullptr;
    RotateHandle(q.inHandle, 0, 2, angle);
    Rotate(&q.position[0], &q.position[2], cx, cz, angle);
    RotateHandle(q.outHandle, 0, 2, angle);
  }
  // A segment counts as curved when the out handle of its start or the in handle of its end has
  // any non-zero component, on any axis.
  auto curved = [](const Poinz& p0, const Poinz& p1) {
    for (int k = 0; k < 3; ++k)
      if (p0.outHandle[k] != 0 || p1.inHandle[k] != 0) return true;
    return false;
  };
  for (size_t i = 0; i < copies.size(); ++i) {
    // A curved segment grows the box by its spline bounds, while a point reached by a straight
    // segment (and the first point) adds only its position.
    if (i > 0 && curved(copies[i - 1], copies[i]))
      GetObjectSpline3DBounds(&copies[i - 1], &copies[i], box);
    else
      Refine3DBounds(copies[i].position[0], copies[i].position[1], copies[i].position[2], box);
  }
  // The closing segment of a closed object is added only when it is curved; the positions at both
  // of its ends are already in the box.
  if (obj->closed && copies.size() > 1 && curved(copies.back(), copies.front()))
    GetObjectSpline3DBounds(&copies.back(), &copies.front(), box);
  for (const Objex* child = obj->firstChild; child; child = child->next)
    if (child->type != kObjRoofSlopeArrow) RotatedObject3DBounds(child, cx, cz, angle, box);
}

// The box starts empty so that GetObject3DBounds grows it from the object alone.
Float3DRect Object3DBox(Objex* obj) {
  Float3DRect box = EmptyFloat3DRect();
  GetObject3DBounds(obj, 0, &box, 0);
  return box;
}

// The centre is the plan (x, z) middle of the 3D box; the whole hierarchy turns, through
// RotateTheObject.
void RotateAboutBoxCentre(Objex* obj, float degrees) {
  Float3DRect box = Object3DBox(obj);
  TransformInfo xform{};
  xform.angle = static_cast<float>(degrees * std::numbers::pi / 180.0);
  xform.centre[0] = box.floatLeft + (box.floatRight - box.floatLeft) * 0.5f;
  xform.centre[2] = box.floatBack + (box.floatFront - box.floatBack) * 0.5f;
  RotateTheObject(obj, &xform);
}

}  // namespace

// Maps a view plane to the position indices that transforms move: 2 gives x and z (the plan), 3
// gives z and y, 1 gives x and y. Any other value returns false, and callers then move no points.
bool WorkingPlaneAxes(int16_t viewPlane, int* first, int* second) {
  switch (viewPlane) {
    case 2: *first = 0, *second = 2; return true;
    case 3: *first = 2, *second = 1; return true;
    case 1: *first = 0, *second = 1; return true;
    default: return false;
  }
}

// Only one step of 360 is applied, so the range comes out right only for inputs in (-360, 720].
// Example: 370 gives 10, -30 gives 330, and 360 stays 360.
float WrapDegreesOnce(float degrees) {
  if (degrees > 360) return degrees - 360;
  if (degrees < 0) return degrees + 360;
  return degrees;
}

// The angle becomes a 1000-long vector, one component is negated, and the angle is read back in
// [0, 360). Example: 30° mirrored horizontally gives (866, 500), then (-866, 500), then 150°.
float MirrorAngleDegrees(float degrees, bool horizontal) {
  float dx = 0, dy = 0;
  GetPointFromLengthAndAngle(static_cast<float>(degrees / kDegreesPerRadian), 1000.0f, &dx, &dy);
  if (horizontal) dx = -dx;
  else dy = -dy;
  float length = 0;
  return static_cast<float>(GetLineLengthAndAngle(0, 0, dx, dy, &length) * kDegreesPerRadian);
}

// True for a group whose first child is a 3D symbol part, or for a symbol part whose own root is
// not a cabinet; null gives false.
bool IsObjectACWObject(const Objex* object) {
  if (!object) return false;
  if (object->type == kObjGroup) return object->firstChild && object->firstChild->type == kObjSymbolPart3D;
  if (object->type == kObjSymbolPart3D) {
    const Objex* root = GetOwnRootObject(object);
    return root && root->subtype != kSubCabinet;
  }
  return false;
}

void TranslateObject(Objex* object, TransformInfo* xform) {
  DocState* ds = CurDocState();
  if (!object || !xform || !ds) return;
  // Attachments are carried before the roof's own points move, with the same xform.
  CarryRoofAttachments(object, TranslateObject, TranslateSkylightSymbols, xform, false, false);
  int a, b;
  if (WorkingPlaneAxes(ds->viewPlane, &a, &b)) TranslatePoints(object, xform, false, a, b);
  RefreshObject(object, true);
}

void TranslatePlanObject(Objex* object, TransformInfo* xform) {
  DocState* ds = CurDocState();
  if (!object || !xform || !ds) return;
  CarryRoofAttachments(object, TranslatePlanObject, TranslateSkylightSymbols, xform, false, true);
  int a, b;
  // Here every point moves, whatever its selection or lock.
  if (WorkingPlaneAxes(ds->viewPlane, &a, &b)) TranslatePoints(object, xform, true, a, b);
  RefreshObject(object, true);
}

void ScaleObject(Objex* object, TransformInfo* xform) {
  DocState* ds = CurDocState();
  if (!object || !xform || !ds) return;
  int a, b;
  if (WorkingPlaneAxes(ds->viewPlane, &a, &b)) {
    // A factor from a zero extent is not finite: that axis stays as it is.
    float s1 = Finite(xform->scale[a]), s2 = Finite(xform->scale[b]);
    float c1 = xform->centre[a], c2 = xform->centre[b];
    for (Poinz* p = object->firstPoint; p; p = p->next) {
      if (!Eligible(p)) continue;
      p->position[a] = c1 + (p->position[a] - c1) * s1;
      p->position[b] = c2 + (p->position[b] - c2) * s2;
      for (float* h : {p->inHandle, p->outHandle}) {
        if (IsMarkerHandle(h, a, b)) continue;
        h[a] *= s1;
        h[b] *= s2;
      }
    }
  }
  RefreshObject(object, true);
}

// Scales the object and then, depth first, every descendant, all about the same centre.
void ScaleTheObject(Objex* object, TransformInfo* xform) {
  if (!object) return;
  ScaleObject(object, xform);
  for (Objex* child = object->firstChild; child; child = child->next) ScaleTheObject(child, xform);
}

void RotateObject(Objex* object, TransformInfo* xform) {
  DocState* ds = CurDocState();
  if (!object || !xform || !ds) return;
  CarryRoofAttachments(object, RotateObject, RotateSkylightSymbols, xform, true, false);
  int a, b;
  if (WorkingPlaneAxes(ds->viewPlane, &a, &b)) RotatePoints(object, xform, false, a, b);
  RotateDirections(object, xform->angle, false);
  // Lengths are not recomputed after a rotation.
  RefreshObject(object, false);
}

void RotateTheObject(Objex* object, TransformInfo* xform) {
  if (!object) return;
  RotateObject(object, xform);
  for (Objex* child = object->firstChild; child; child = child->next) RotateTheObject(child, xform);
}

void RotatePlanObject(Objex* object, TransformInfo* xform) {
  DocState* ds = CurDocState();
  if (!object || !xform || !ds) return;
  CarryRoofAttachments(object, RotatePlanObject, RotateSkylightSymbols, xform, true, true);
  int a, b;
  if (WorkingPlaneAxes(ds->viewPlane, &a, &b)) RotatePoints(object, xform, true, a, b);
  RotateDirections(object, xform->angle, true);
  RefreshObject(object, true);
}

// The shear ends and the centre are packed into drag form for ShearPoint. Flags 0 skip its
// selection test, since Eligible has already filtered the points.
void ShearObject(Objex* object, TransformInfo* xform) {
  DocState* ds = CurDocState();
  if (!object || !xform || !ds) return;
  int a, b;
  if (WorkingPlaneAxes(ds->viewPlane, &a, &b)) {
    DragTransformInfo drag{};
    for (int k = 0; k < 3; ++k) {
      drag.start[k] = xform->shearFrom[k];
      drag.current[k] = xform->shearTo[k];
      drag.anchor[k] = xform->centre[k];
    }
    for (Poinz* p = object->firstPoint; p; p = p->next)
      if (Eligible(p)) ShearPoint(p, 0, &drag);
  }
  RefreshObject(object, true);
}

// Roof attachments are flipped first, along with their skylight symbols, and each skylight's flip
// flag is toggled: flags[0] for horizontal, flags[1] for vertical.
void FlipPlanObject(Objex* object, int32_t command) {
  DocState* ds = CurDocState();
  if (!object || !ds) return;
  bool horizontal = command == kFlipPlanHorizontal;
  if (IsRoof(object)) {
    for (Objex* child = object->firstChild; child; child = child->next) {
      if (!IsRoofAttachment(child)) continue;
      FlipPlanObject(child, command);
      if (child->type != kObjSkylight) continue;
      PlanFlipSkylightSymbols(RoofData(child)->parts, command);
      uint8_t& flag = RoofData(child)->flags[horizontal ? 0 : 1];
      flag = !flag;
    }
  }
  int a, b;
  bool mirrored = WorkingPlaneAxes(ds->viewPlane, &a, &b);
  // A place on the axis stays 0, not -0: a flip of the object about a centre never gives a -0
  // back, so a point left at -0 would come back from two flips with other bytes. The handles
  // and link vector are negated, as a flip of the object negates them.
  const auto mirrorPlace = [](float& v) { v = 0.0f - v; };
  // Points are mirrored about 0 on the chosen axis, not about the object's centre. Only in plan
  // view (2) are the handles and link vector negated as well.
  for (Poinz* p = object->firstPoint; mirrored && p; p = p->next) {
    if (object->type == kObjWall) MirrorWallSegmentSides(p);
    switch (ds->viewPlane) {
      case 2: {
        int k = horizontal ? 0 : 2;
        mirrorPlace(p->position[k]);
        for (float* v : {p->inHandle, p->outHandle, p->linkVector}) v[k] = -v[k];
        break;
      }
      case 3: mirrorPlace(p->position[horizontal ? 2 : 1]); break;
      case 1: mirrorPlace(p->position[horizontal ? 0 : 1]); break;
      default: break;
    }
  }
  RefreshObject(object, true);
  // Stored angles are mirrored after the points.
  if (object->type == kObjGroup && IsObjectACWObject(object))
    object->params[4] = MirrorAngleDegrees(object->params[4], horizontal);
  if (object->type == kObjRoofPanel) object->params[0] = MirrorAngleDegrees(object->params[0], horizontal);
  if (object->type == kObjGroup && object->subtype == kSubCabinet && object->typeData) {
    float angle;
    memcpy(&angle, object->typeData, sizeof angle);
    // The cabinet angle is the first float of typeData, copied with memcpy. Example: 30 mirrored
    // horizontally gives 300, then 240, then 330.
    angle = WrapDegreesOnce(MirrorAngleDegrees(angle + 270, horizontal) + 90);
    memcpy(object->typeData, &angle, sizeof angle);
  }
}

void RotateObjectInDegrees(Objex* object, float degrees) {
  if (!object || !CurDocState()) return;
  // A zero turn skips the rotation, but the object is still rendered and its bounds updated.
  if (degrees != 0) RotateAboutBoxCentre(object, degrees);
  RenderEntireObject(object);
  UpdateObjectBounds(object);
}

// Reports the extents in the object's unturned frame, from copies turned back by params[4] degrees
// about the plan box centre. An empty box reports zeros, and a null output is skipped.
void GetCustomFormwerkSize(Objex* object, float* width, float* height, float* depth) {
  if (!object || !CurDocState()) return;
  Float3DRect box = Object3DBox(object);
  float angle = object->params[4];
  if (angle > 0) {
    // Measured on turned copies of the points: the object itself stays as it is.
    float cx = box.floatLeft + (box.floatRight - box.floatLeft) * 0.5f;
    float cz = box.floatBack + (box.floatFront - box.floatBack) * 0.5f;
    box = EmptyFloat3DRect();
    RotatedObject3DBounds(object, cx, cz, static_cast<float>(-angle * std::numbers::pi / 180.0), &box);
  }
  if (IsEmptyBounds(box)) box = Float3DRect{};
  if (width) *width = box.floatRight - box.floatLeft;
  if (height) *height = box.floatBottom - box.floatTop;
  if (depth) *depth = box.floatFront - box.floatBack;
}

void ResizeCustomFormwerkObject(Objex* object, uint8_t percent, float width, float height, float depth,
                                uint8_t xFlag, uint8_t yFlag, uint8_t zFlag) {
  DocState* ds = CurDocState();
  if (!object || !ds) return;
  // Selected first: the object transforms move selected points only, and the turn back
  // must act on the object just as the turn forward does.
  SelectObj(object, 1, 0);
  float angle = object->params[4];
  bool turned = angle > 0;
  if (turned) RotateAboutBoxCentre(object, -angle);

  Float3DRect box = Object3DBox(object);
  if (IsEmptyBounds(box)) box = Float3DRect{};
  // The extents are converted to world units, the units in which the wanted sizes are compared.
  float W = ConvertScreenToWorld(box.floatRight - box.floatLeft, ds, 0);
  float H = ConvertScreenToWorld(box.floatBottom - box.floatTop, ds, 0);
  float D = ConvertScreenToWorld(box.floatFront - box.floatBack, ds, 0);
  auto factor = [percent](float wanted, float size, uint8_t flag) {
    // In absolute mode, wanting 3 on a size of 2 gives a factor of 1.5. In percent mode, 50% of
    // 0.1 would give 0.05, below 0.0625 on a flagged axis, so the factor becomes 0.625.
    if (!percent) return size != 0 ? wanted / size : 1.0f;  // no extent: the axis stays
    float f = wanted / 100.0f;
    if (flag && size * f < 0.0625f && size != 0) f = 0.0625f / size;
    return f;
  };
  float fx = factor(width, W, xFlag), fy = factor(height, H, yFlag), fz = factor(depth, D, zFlag);

  int16_t savedPlane = ds->viewPlane;
  // ScaleObject scales only the view plane's two axes, so the plane becomes x–z when x or z is
  // flagged, otherwise x–y, and is restored after the scale.
  ds->viewPlane = (xFlag || zFlag) ? 2 : 1;
  TransformInfo xform{};
  xform.scale[0] = xFlag ? fx : 1;
  xform.scale[1] = yFlag ? fy : 1;
  xform.scale[2] = zFlag ? fz : 1;
  xform.centre[0] = box.floatLeft + (box.floatRight - box.floatLeft) * 0.5f;
  // Centring y on floatBottom keeps that face of the box in place while the height scales.
  xform.centre[1] = box.floatBottom;
  xform.centre[2] = box.floatBack + (box.floatFront - box.floatBack) * 0.5f;
  ScaleTheObject(object, &xform);
  UpdateObjectBounds(object);
  ds->viewPlane = savedPlane;

  // The object is turned forward by the same angle, about its new box centre.
  if (turned) RotateAboutBoxCentre(object, angle);
  RenderEntireObject(object);
  UpdateObjectBounds(object);
}

// Each symbol is selected around the move, because TranslateObject moves selected points only; the
// same holds for the three helpers below.
void TranslateSkylightSymbols(Objex* list, TransformInfo* xform) {
  for (Objex* o = list; o; o = o->next) {
    SelectObj(o, 1, 0);
    TranslateObject(o, xform);
    SelectObj(o, 2, 0);
  }
}

void RotateSkylightSymbols(Objex* list, TransformInfo* xform) {
  for (Objex* o = list; o; o = o->next) {
    SelectObj(o, 1, 0);
    RotateObject(o, xform);
    SelectObj(o, 2, 0);
  }
}

void NudgeSkylightSymbols(Objex* list, float distance, int16_t direction) {
  for (Objex* o = list; o; o = o->next) {
    SelectObj(o, 1, 0);
    NudgeObject(o, distance, direction);
    SelectObj(o, 2, 0);
  }
}

void FlipSkylightSymbols(Objex* list, int16_t horizontal) {
  for (Objex* o = list; o; o = o->next) {
    SelectObj(o, 1, 0);
    FlipObject(o, horizontal);
    SelectObj(o, 2, 0);
  }
}

// No selection is needed here, since FlipPlanObject mirrors every point.
void PlanFlipSkylightSymbols(Objex* list, int32_t command) {
  for (Objex* o = list; o; o = o->next) FlipPlanObject(o, command);
}

void TranslatePoint(Poinz* point, int32_t flags, const DragTransformInfo* xform) {
  DocState* ds = CurDocState();
  int a, b;
  if (!point || !xform || !ds || !WorkingPlaneAxes(ds->viewPlane, &a, &b)) return;
  if ((flags & kPointXformSelectedOnly) && !Eligible(point)) return;
  float d1 = xform->current[a] - xform->start[a];
  float d2 = xform->current[b] - xform->start[b];
  // When constrained, only the larger in-plane delta is kept; on a tie the first is zeroed.
  // Example: d1 = 3, d2 = -5 moves along the second axis only.
  if (flags & kPointXformConstrain) {
    if (std::fabs(d1) > std::fabs(d2)) d2 = 0;
    else d1 = 0;
  }
  point->position[a] += d1;
  point->position[b] += d2;
}

void ScalePoint(Poinz* point, int32_t flags, const DragTransformInfo* xform) {
  DocState* ds = CurDocState();
  int a, b;
  if (!point || !xform || !ds || !WorkingPlaneAxes(ds->viewPlane, &a, &b)) return;
  if ((flags & kPointXformSelectedOnly) && !Eligible(point)) return;
  // The ratio is (current − anchor) / (start − anchor), and a zero span gives 1. Example: anchor
  // 0, start 4, current 6 gives 1.5.
  auto ratio = [xform](int k) {
    float span = xform->start[k] - xform->anchor[k];
    return span == 0 ? 1.0f : Finite((xform->current[k] - xform->anchor[k]) / span);
  };
  float r1 = ratio(a), r2 = ratio(b);
  // Constrained: one ratio for both in-plane axes (the second takes the first's).
  if (flags & kPointXformConstrain) r2 = r1;
  // With both ratios at 1 the point and its handles are left exactly as they are.
  if (r1 == 1 && r2 == 1) return;
  for (float* h : {point->inHandle, point->outHandle}) {
    if (IsMarkerHandle(h, a, b)) continue;
    h[a] *= r1;
    h[b] *= r2;
  }
  Scale(&point->position[a], &point->position[b], xform->anchor[a], xform->anchor[b], r1, r2);
}

void ShearPoint(Poinz* point, int32_t flags, const DragTransformInfo* xform) {
  DocState* ds = CurDocState();
  int a, b;
  if (!point || !xform || !ds || !WorkingPlaneAxes(ds->viewPlane, &a, &b)) return;
  if ((flags & kPointXformSelectedOnly) && !Eligible(point)) return;
  float ax = xform->start[a], ay = xform->start[b];
  float bx = xform->current[a], by = xform->current[b];
  float cx = xform->anchor[a], cy = xform->anchor[b];
  float* handles[2] = {point->inHandle, point->outHandle};
  float ends[2][2];
  bool moved[2];
  // The handle ends are made absolute from the unsheared position, sheared, and made relative
  // again after the point moves, so the curve follows the shear.
  for (int i = 0; i < 2; ++i) {
    moved[i] = !IsMarkerHandle(handles[i], a, b);
    if (!moved[i]) continue;
    ends[i][0] = point->position[a] + handles[i][a];
    ends[i][1] = point->position[b] + handles[i][b];
    Shear(ax, ay, bx, by, &ends[i][0], &ends[i][1], cx, cy);
  }
  Shear(ax, ay, bx, by, &point->position[a], &point->position[b], cx, cy);
  for (int i = 0; i < 2; ++i) {
    if (!moved[i]) continue;
    handles[i][a] = ends[i][0] - point->position[a];
    handles[i][b] = ends[i][1] - point->position[b];
  }
}

void RotatePoint(Poinz* point, int32_t flags, const DragTransformInfo* xform) {
  DocState* ds = CurDocState();
  int a, b;
  if (!point || !xform || !ds || !WorkingPlaneAxes(ds->viewPlane, &a, &b)) return;
  if ((flags & kPointXformSelectedOnly) && !Eligible(point)) return;
  // The turn is the change from the start angle to the current angle; a zero change leaves the
  // point untouched.
  float delta = GetRotate(xform->startAngle, xform->currentAngle);
  if (delta == 0) return;
  RotateHandle(point->inHandle, a, b, delta);
  Rotate(&point->position[a], &point->position[b], xform->anchor[a], xform->anchor[b], delta);
  RotateHandle(point->outHandle, a, b, delta);
}
