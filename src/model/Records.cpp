// Creating, linking, unlinking and finding layers, objects and points.
#include "model/Records.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/CustomTextures.h"
#include "model/DocState.h"
#include "model/DesignEdits.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Selection.h"
#include "model/TextureFace.h"

uint64_t gDesignEditCount = 0;

// Returns null when allocation fails. Because the block is zeroed and at most one byte less than
// the name field is copied, a long name is cut short but always stays terminated. The links start
// null and the height starts at 96.
Layer* CreateLayer(const char* name, uint8_t visible, uint8_t selectable, Objex* firstObject) {
  auto* layer = static_cast<Layer*>(calloc(1, sizeof(Layer)));
  if (!layer) return nullptr;
  if (name) {
    strncpy(layer->name, name, sizeof(layer->name) - 1);
  }
  layer->visible = visible;
  layer->selectable = selectable;
  layer->firstObject = firstObject;
  layer->height = 96.0f;
  return layer;
}

// The edit is noted even when there is no layer or no document. The first layer of an empty
// document also becomes its current layer. Otherwise the list is walked to its end, so each append
// takes time in proportion to the number of layers.
void AppendLayerToDocument(Layer* layer) {
  NoteDesignEdit();
  if (!layer || !gCurDocument) return;
  if (!gCurDocument->itsLayers) {
    gCurDocument->itsLayers = layer;
    gCurDocument->itsCurLayer = layer;
    layer->prev = nullptr;
  } else {
    Layer* last = gCurDocument->itsLayers;
    while (last->next) last = last->next;
    last->next = layer;
    layer->prev = last;
  }
  // Clearing the link stops a layer that still carries an old next pointer from pulling other
  // layers into this document.
  layer->next = nullptr;
}

// Only the layer's neighbours are relinked to each other; afterwards the layer itself has no
// links.
void UnlinkLayer(Layer* layer) {
  NoteDesignEdit();
  if (!layer) return;
  if (layer->prev) layer->prev->next = layer->next;
  if (layer->next) layer->next->prev = layer->prev;
  layer->prev = layer->next = nullptr;
}

// The match is exact and case-sensitive. When several layers share a name, the first one in the
// list wins.
Layer* GetLayerFromName(const char* name) {
  if (!name || !gCurDocument) return nullptr;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    if (strcmp(l->name, name) == 0) return l;
  return nullptr;
}

// The base is the sum of the heights of every layer before this one. For example, with layers of
// 96 and 120 below it, the base is 216. The first layer's base is 0.
float GetLayerAbsBaseHeight(const Layer* layer) {
  if (!layer) return 0;
  float sum = 0;
  for (const Layer* l = layer->prev; l; l = l->prev) sum += l->height;
  return sum;
}

// With no document state, the object comes back zeroed and none of the arguments are stored. The
// points and children passed in are linked as given; their owner and parent fields are not set
// here.
Objex* CreateObject(int16_t type, uint8_t closed, uint8_t visible, const RGBColor* pen,
                    const RGBColor* fill, float width, int16_t penStyle, int16_t fillPattern,
                    const FloatRect* bounds, Poinz* firstPoint, Objex* firstChild, Objex* parent,
                    Layer* layer, void* typeData) {
  auto* obj = static_cast<Objex*>(calloc(1, sizeof(Objex)));
  if (!obj) return nullptr;
  DocState* ds = CurDocState();
  if (!ds) return obj;
  obj->type = type;
  obj->closed = closed;
  obj->visible = visible;
  if (pen) obj->penColor = *pen;
  if (fill) obj->fillColor = *fill;
  obj->width = width;
  obj->penStyle = penStyle;
  obj->fillPattern = fillPattern;
  if (bounds) obj->bounds = *bounds;
  obj->firstPoint = firstPoint;
  obj->firstChild = firstChild;
  obj->parent = parent;
  obj->layer = layer;
  obj->typeData = typeData;
  obj->levels = 1;
  obj->capped = 1;
  obj->auxShort = 2;
  obj->needsRender = 1;
  // A new object takes the document's current growth level and base elevation, so a new plant
  // stands where the growth control shows.
  obj->plantAge = ds->plantAge;
  obj->baseElevation = ds->baseElevation;
  obj->textureScale1 = obj->textureScale2 = obj->textureScale3 = obj->textureScale4 =
      obj->textureScale = ShortPoint{100, 100};
  // The object gets the counter's current value, and the counter then moves on, so every object
  // made through this call gets a new id.
  obj->objectID = ds->nextObjectID++;
  return obj;
}

// Unlike CreateObject, this returns null rather than a blank point when there is no document
// state.
Poinz* CreatePoint(int16_t pointType, uint8_t selected, uint8_t locked, float ix, float iy, float iz,
                   float x, float y, float z, float ox, float oy, float oz, float lx, float ly,
                   float lz, Objex* owner) {
  DocState* ds = CurDocState();
  if (!ds) return nullptr;
  // A block of its own, freed with free() as every point is; filled whole from the blank
  // point (every field zero but the defaults below) rather than cleared and then written.
  auto* p = static_cast<Poinz*>(malloc(sizeof(Poinz)));
  if (!p) return nullptr;
  // The blank point is built once, at compile time; because it starts value-initialised, its prev
  // and next links and every field not set below are zero.
  static constexpr Poinz kBlank = [] {
    Poinz b{};
    b.detectable = 1;
    b.pathLength = b.ringLength = 1.0f;
    b.color[0] = b.color[1] = RGBColor{65535, 65535, 65535};
    b.textureScale[0] = b.textureScale[1] = ShortPoint{100, 100};
    return b;
  }();
  memcpy(p, &kBlank, sizeof(Poinz));
  p->pointType = pointType;
  p->selected = selected;
  p->locked = locked;
  p->inHandle[0] = ix, p->inHandle[1] = iy, p->inHandle[2] = iz;
  p->position[0] = x, p->position[1] = y, p->position[2] = z;
  p->outHandle[0] = ox, p->outHandle[1] = oy, p->outHandle[2] = oz;
  p->linkVector[0] = lx, p->linkVector[1] = ly, p->linkVector[2] = lz;
  p->owner = owner;
  // The point gets the point counter's current value, and the counter then moves on, as object ids
  // do.
  p->pointID = ds->nextPointID++;
  return p;
}

// This is a linear search by identity. A null list holds nothing.
bool FloorListHolds(const Layer* first, const Layer* layer) {
  for (const Layer* l = first; l; l = l->next)
    if (l == layer) return true;
  return false;
}

// Returns null for a layer with no objects.
Objex* LastObjectOfLayer(Layer* layer) {
  if (!layer || !layer->firstObject) return nullptr;
  // The hint holds while it ends this layer's own list: no next, no parent, on this layer,
  // and linked from its predecessor or the layer's head.
  if (Objex* h = layer->lastObject; h && !h->next && !h->parent && h->layer == layer &&
                                    (h->prev ? h->prev->next == h : layer->firstObject == h))
    return h;
  // The hint failed the check, so the list is walked from its head. The result is stored so the
  // next call can return in constant time.
  Objex* last = layer->firstObject;
  while (last->next) last = last->next;
  layer->lastObject = last;
  return last;
}

// This works like LastObjectOfLayer, but for a parent's children. The layer is not checked here,
// because the hint is tied to the parent.
Objex* LastChildOfObject(Objex* parent) {
  if (!parent || !parent->firstChild) return nullptr;
  if (Objex* h = parent->lastChild; h && !h->next && h->parent == parent &&
                                    (h->prev ? h->prev->next == h : parent->firstChild == h))
    return h;
  Objex* last = parent->firstChild;
  while (last->next) last = last->next;
  parent->lastChild = last;
  return last;
}

// Must run while the object's prev link is still set, so that a tail hint can move back to its
// predecessor. For a child, the layer hint is cleared rather than moved, because a child's
// predecessor is not in the layer's top-level list; a cleared hint is recomputed by a walk on next
// use.
void ForgetObjectAsTail(Objex* object) {
  if (!object) return;
  if (object->parent && object->parent->lastChild == object) object->parent->lastChild = object->prev;
  if (object->layer && object->layer->lastObject == object)
    object->layer->lastObject = object->parent ? nullptr : object->prev;
}

// For callers that link the object after `after` themselves: when `after` was the tail, the hint
// now names the object. Nothing is linked here.
void NoteObjectLinkedAfter(Objex* object, Objex* after) {
  if (!object || !after) return;
  if (after->parent) {
    if (after->parent->lastChild == after) after->parent->lastChild = object;
  } else if (after->layer && after->layer->lastObject == after) {
    after->layer->lastObject = object;
  }
}

// The object's own links are overwritten, but its old neighbours are not touched, so it must
// already be unlinked. Its parent field is left as it was.
void AppendObjectToLayer(Objex* object, Layer* layer) {
  if (!object || !layer) return;
  NoteDesignEdit();
  Objex* last = LastObjectOfLayer(layer);
  object->layer = layer;
  object->next = nullptr;
  object->prev = last;
  if (last) last->next = object;
  else layer->firstObject = object;
  layer->lastObject = object;
}

// Only a top-level object on a layer can serve as the anchor; otherwise nothing happens. The
// layer's tail hint needs no change, because the inserted object always has a successor.
void InsertObjectBefore(Objex* object, Objex* before) {
  if (!object || !before || before->parent || !before->layer) return;
  NoteDesignEdit();
  Layer* layer = before->layer;
  object->layer = layer;
  object->parent = nullptr;
  object->prev = before->prev;
  object->next = before;
  if (before->prev) before->prev->next = object;
  else layer->firstObject = object;
  before->prev = object;
}

// The child's layer field is not set here.
void AppendChildToObject(Objex* child, Objex* parent) {
  if (!child || !parent) return;
  NoteDesignEdit();
  Objex* last = LastChildOfObject(parent);
  child->parent = parent;
  child->next = nullptr;
  child->prev = last;
  if (last) last->next = child;
  else parent->firstChild = child;
  parent->lastChild = child;
}

namespace {

// The point last appended and its object, so that appending a run of points to one object
// stays constant-time. Kept only while the object's first point and count are what they were
// after that append, so that a list edited, emptied or freed since is walked again (and the
// kept point is not read); the point must still end the object's own list.
struct PointTail {
  // This field is matched against the object passed in, which lets a kept tail from another object
  // be ignored.
  const Objex* object = nullptr;
  // These two values record the object's first point and point count right after the append; a
  // later change to either makes the kept point unusable.
  const Poinz* first = nullptr;
  int32_t count = 0;
  Poinz* last = nullptr;
};
PointTail sPointTail;

// Returns null when the object has no points.
Poinz* LastPointOf(Objex* object) {
  const PointTail& k = sPointTail;
  if (k.object == object && k.first == object->firstPoint && k.count == object->pointCount && k.last) {
    Poinz* h = k.last;
    if (!h->next && h->owner == object && (h->prev ? h->prev->next == h : object->firstPoint == h)) return h;
  }
  Poinz* last = object->firstPoint;
  while (last && last->next) last = last->next;
  return last;
}

}  // namespace

// Keeping the tail makes appending N points to one object take time in proportion to N, not N
// squared.
void AppendPointToObject(Poinz* point, Objex* object) {
  if (!point || !object) return;
  NoteDesignEdit();
  Poinz* last = LastPointOf(object);
  point->owner = object;
  point->next = nullptr;
  point->prev = last;
  if (last) last->next = point;
  else object->firstPoint = point;
  object->pointCount++;
  // The kept tail records the state after this append; any insert or removal that changes the
  // first point or the count makes the next lookup walk the list.
  sPointTail = PointTail{object, object->firstPoint, object->pointCount, point};
}

// `after` must be a point of this object, or null to insert at the head. The kept tail is dropped
// because an insert after the last point would end the list at a different point.
void InsertPointInObject(Poinz* point, Objex* object, Poinz* after) {
  if (!point || !object) return;
  NoteDesignEdit();
  if (sPointTail.object == object) sPointTail = PointTail{};
  point->owner = object;
  if (!after) {
    point->prev = nullptr;
    point->next = object->firstPoint;
    if (object->firstPoint) object->firstPoint->prev = point;
    object->firstPoint = point;
  } else {
    point->prev = after;
    point->next = after->next;
    if (after->next) after->next->prev = point;
    after->next = point;
  }
  object->pointCount++;
}

// Walls are refused entirely. The neighbour whose settings are copied is the next point, or, when
// the new point ends the list, the first point (wrapping around the ring). When the new point is
// the only point, nothing is copied.
void InsertPointInObjectAndUpdatePointInfo(Poinz* point, Objex* object, Poinz* after) {
  if (!point || !object || object->type == kObjWall) return;
  InsertPointInObject(point, object, after);
  Poinz* n = point->next ? point->next : object->firstPoint;
  if (!n || n == point) return;
  point->selected = n->selected;
  point->owner = n->owner;
  // Points of other objects than walls keep their side trim values as words.
  CopyPointSegmentValues(n, point);
  // A deck's new point takes its height from the neighbour, which keeps the deck surface level.
  if (object->type == kObjDeck) point->position[1] = n->position[1];
  // The trim records stay owned by the neighbour; the new point only refers to them
  // until a wall builder gives it records of its own.
  point->trim1 = n->trim1;
  point->trim2 = n->trim2;
}

// The object's tail hints are moved first, while its prev link still holds. Its layer is cleared
// but its parent is kept. The same pointer is returned.
Objex* UnlinkObject(Objex* object) {
  if (!object) return nullptr;
  NoteDesignEdit();
  ForgetObjectAsTail(object);
  if (object->prev) {
    object->prev->next = object->next;
  } else if (object->parent && object->parent->firstChild == object) {
    object->parent->firstChild = object->next;
  } else if (object->layer && object->layer->firstObject == object) {
    object->layer->firstObject = object->next;
  }
  if (object->next) object->next->prev = object->prev;
  object->prev = object->next = nullptr;
  object->layer = nullptr;
  return object;
}

// Only top-level objects and their direct children are searched; an object nested deeper is not
// found.
Objex* GetObjectFromObjectID(uint32_t id) {
  if (!gCurDocument) return nullptr;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    for (Objex* o = l->firstObject; o; o = o->next) {
      if (o->objectID == id) return o;
      for (Objex* c = o->firstChild; c; c = c->next)
        if (c->objectID == id) return c;
    }
  return nullptr;
}

static bool ObjectOwnsPointID(const Objex* o, uint32_t id) {
  for (const Poinz* p = o->firstPoint; p; p = p->next)
    if (p->pointID == id) return true;
  return false;
}

// This returns the object that owns the point, searching the same two levels as
// GetObjectFromObjectID.
Objex* GetObjectFromPointID(uint32_t id) {
  if (!gCurDocument) return nullptr;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    for (Objex* o = l->firstObject; o; o = o->next) {
      if (ObjectOwnsPointID(o, id)) return o;
      for (Objex* c = o->firstChild; c; c = c->next)
        if (ObjectOwnsPointID(c, id)) return c;
    }
  return nullptr;
}

// Only the points of top-level objects are searched, not the points of their children.
Poinz* GetPointFromPointID(uint32_t id) {
  if (!gCurDocument) return nullptr;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    for (Objex* o = l->firstObject; o; o = o->next)
      for (Poinz* p = o->firstPoint; p; p = p->next)
        if (p->pointID == id) return p;
  return nullptr;
}

// n counts from 1 over selected top-level objects, in layer order: n = 2 gives the second one
// found. Zero or less gives null.
Objex* GetASelectedObject(int n) {
  if (n <= 0 || !gCurDocument) return nullptr;
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    for (Objex* o = l->firstObject; o; o = o->next) {
      if (IsObjectSelected(o) && --n == 0) return o;
    }
  return nullptr;
}

// The coordinates are written even when the bounds call reports failure; the returned value is
// that call's result. For example, a box from 10 to 30 gives a centre x of 20.
bool CenterOfObject(Objex* object, float* x, float* z) {
  if (!object || !x || !z) return false;
  FloatRect r = EmptyFloatRect();
  bool result = GetObjectBounds(object, 0, &r, 1, 0);
  *x = r.floatLeft + (r.floatRight - r.floatLeft) / 2;
  *z = r.floatTop + (r.floatBottom - r.floatTop) / 2;
  return result;
}

// Follows parent links up to the top-level object; null stays null.
static Objex* RootOf(Objex* o) {
  while (o && o->parent) o = o->parent;
  return o;
}

// Asks whether the object's top-level ancestor is a group carrying this marker value.
bool IsObjectSymbolEditorObject(Objex* object) {
  Objex* root = RootOf(object);
  return root && root->type == kObjGroup && root->groupMarker == 123;
}

bool IsObjectSectionDetailObject(Objex* object) {
  Objex* root = RootOf(object);
  return root && root->type == kObjGroup && root->groupMarker == 117;
}

// The type-specific data is read as door and window data only for these five attachment kinds; any
// other kind, or missing data, gives null.
DoorWindowData* AttachmentData(const Objex* child) {
  if (!child || !child->typeData) return nullptr;
  switch (child->type) {
    case kObjDoor: case kObjWindow: case kObjDeckSteps: case kObjComponent: case kObjAccessory:
      return static_cast<DoorWindowData*>(child->typeData);
    default:
      return nullptr;
  }
}

bool SegmentContainsAttachments(Objex* object, Poinz* a, Poinz* b) {
  if (!object || (object->type != kObjWall && object->type != kObjDeck)) return false;
  // The segment starts at a when b follows a. Otherwise b is taken as the start, so a pair given
  // in either order resolves to the point that starts the segment, and a null a falls back to b.
  Poinz* start = (a && a->next == b) ? a : b;
  for (Objex* c = object->firstChild; c; c = c->next) {
    DoorWindowData* d = AttachmentData(c);
    if (d && d->anchorStart == start) return true;
  }
  return false;
}

// An attachment belongs to the segment whose start point matches its anchorStart.
bool DoesPointContainAttachments(Objex* object, Poinz* point) {
  if (!object || (object->type != kObjWall && object->type != kObjDeck)) return false;
  for (Objex* c = object->firstChild; c; c = c->next) {
    DoorWindowData* d = AttachmentData(c);
    if (d && d->anchorStart == point) return true;
  }
  return false;
}

int32_t GetCurrentView() {
  if (!CurDocState()) return 0;
  // The angles are rounded to the nearest whole degree, so an angle of 89.6 counts as 90.
  int x = static_cast<int>(gXViewAngle + 0.5f);
  int y = static_cast<int>(gYViewAngle + 0.5f);
  if (!gPerspective) {
    if (x == 90 && y == 0) return kCmdViewTop;
    if (x == 0) {
      switch (y) {
        case 270: return kCmdViewLeft;
        case 90: return kCmdViewRight;
        case 0: return kCmdViewFront;
        case 180: return kCmdViewBack;
        default: break;
      }
    }
  }
  // Any perspective view whose factor is neither 1 nor 6 gives 0.
  if (gViewFactor == 1.0f && gPerspective) return kCmdViewPerspectiveNear;
  if (gViewFactor == 6.0f) return gPerspective ? kCmdViewPerspectiveFar : kCmdViewOther;
  return gPerspective ? 0 : kCmdViewOther;
}

// The rectangle is normalised: the corners (5,9) and (2,3) give left 2, right 5, top 3 and bottom
// 9.
void Point2Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RECT* rect) {
  if (!rect) return;
  rect->left = x1 < x2 ? x1 : x2;
  rect->right = x1 < x2 ? x2 : x1;
  rect->top = y1 < y2 ? y1 : y2;
  rect->bottom = y1 < y2 ? y2 : y1;
}

// Unit codes 2 to 8 are converted; any other code, and a null state, return the value unchanged.
float GetInchesFromWorld(float value, const DocState* ds) {
  if (!ds) return value;
  switch (ds->worldUnits) {
    case 2: return ConvertFeetToInches(value);
    case 3: return ConvertYardsToInches(value);
    case 4: return ConvertMilesToInches(value);
    case 5: return ConvertMMToInches(value);
    case 6: return ConvertCMToInches(value);
    case 7: return ConvertDMToInches(value);
    case 8: return ConvertMetersToInches(value);
    default: return value;
  }
}

// This is the inverse of GetInchesFromWorld, using the same unit codes.
float GetWorldFromInches(float value, const DocState* ds) {
  if (!ds) return value;
  switch (ds->worldUnits) {
    case 2: return ConvertInchesToFeet(value);
    case 3: return ConvertInchesToYards(value);
    case 4: return ConvertInchesToMiles(value);
    case 5: return ConvertInchesToMM(value);
    case 6: return ConvertInchesToCM(value);
    case 7: return ConvertInchesToDM(value);
    case 8: return ConvertInchesToMeters(value);
    default: return value;
  }
}

// newPoint splits the segment that starts at point, at plan distance d from it. An attachment
// starting beyond d moves onto the new segment: with dx 3 and dz 4, d is 5, and a start of 8
// becomes a start of 3 from newPoint. Otherwise the attachment now ends at newPoint: a start of 2
// leaves a remaining length of 3. Every attachment is then updated, even when none moved.
void UpdateAttachmentsWithNewPoint(Objex* object, Poinz* point, Poinz* newPoint) {
  if (!object || !point || !newPoint) return;
  if (object->type != kObjWall && object->type != kObjDeck) return;
  float dx = newPoint->position[0] - point->position[0];
  float dz = newPoint->position[2] - point->position[2];
  float d = std::sqrt(dx * dx + dz * dz);
  for (Objex* c = object->firstChild; c; c = c->next) {
    DoorWindowData* rec = AttachmentData(c);
    if (!rec || rec->anchorStart != point) continue;
    float s = rec->startDistance;
    if (s > d) {
      rec->startDistance = s - d;
      rec->anchorStart = newPoint;
    } else {
      rec->anchorEnd = newPoint;
      rec->remainingLength = d - s;
    }
  }
  UpdateAllWallAttachments(object);
}

// Only a slot that shows this texture takes the size, which is narrowed to 16 bits.
static void CopyCustomTextureSize(TrimSlot& slot, int32_t textureID, int32_t w, int32_t h) {
  if (slot.textureID == textureID) {
    slot.textureWidth = static_cast<int16_t>(w);
    slot.textureHeight = static_cast<int16_t>(h);
  }
}

// Ids below 20000 return at once. Only the door and window children of top-level walls, and the
// skylights of top-level roofs and roof panels, are updated.
void UpdateAllAttachmentsCustomTextureWH(int32_t textureID) {
  if (textureID < 20000 || !gCurDocument || !gCurDocument->itsLayers) return;
  int32_t w = -1, h = -1;
  LoadCustomTextureWH(textureID, &w, &h);
  for (Layer* l = gCurDocument->itsLayers; l; l = l->next)
    for (Objex* o = l->firstObject; o; o = o->next) {
      if (o->type == kObjWall) {
        for (Objex* c = o->firstChild; c; c = c->next) {
          if (c->type != kObjDoor && c->type != kObjWindow) continue;
          if (DoorWindowData* d = AttachmentData(c)) {
            CopyCustomTextureSize(d->trimSlotA, textureID, w, h);
            CopyCustomTextureSize(d->trimSlotB, textureID, w, h);
          }
        }
      } else if (o->type == kObjRoof || o->type == kObjRoofPanel) {
        for (Objex* c = o->firstChild; c; c = c->next) {
          if (c->type != kObjSkylight || !c->typeData) continue;
          auto* r = static_cast<RoofAttachmentData*>(c->typeData);
          CopyCustomTextureSize(r->slots[0], textureID, w, h);
          CopyCustomTextureSize(r->slots[1], textureID, w, h);
        }
      }
    }
}

// The box only grows: each side becomes at least params[1] wide and params[2] deep, measured from
// the diagonal corners p0 and p2. For example, with p0.x at 0, p2.x at 10 and w at 15, p0 and p3
// move to x 0 and p1 and p2 move to x 15.
void AdjustEnhancedTextObjectSize(Objex* object) {
  if (!object) return;
  float w = object->params[1], h = object->params[2];
  if (w < 1 || h < 1 || object->pointCount < 4) return;
  Poinz* p0 = object->firstPoint;
  Poinz* p1 = p0 ? p0->next : nullptr;
  Poinz* p2 = p1 ? p1->next : nullptr;
  Poinz* p3 = p2 ? p2->next : nullptr;
  if (!p3) return;
  float xmin = std::fmin(p0->position[0], p2->position[0]);
  float xmax = std::fmax(p0->position[0], p2->position[0]);
  float zmin = std::fmin(p0->position[2], p2->position[2]);
  float zmax = std::fmax(p0->position[2], p2->position[2]);
  if (w > xmax - xmin) {
    p0->position[0] = p3->position[0] = xmin;
    p1->position[0] = p2->position[0] = xmin + w;
  }
  if (h > zmax - zmin) {
    p0->position[2] = p1->position[2] = zmin;
    p2->position[2] = p3->position[2] = zmin + h;
  }
  object->bounds = EmptyFloatRect();
  GetObjectBounds(object, 0, &object->bounds, 0, 0);
  // The 3D bounds must be recomputed before TakeTextSizeFromBox reads them, so the size parameters
  // take the grown box, or a box that was already larger.
  object->bounds3D = EmptyFloat3DRect();
  GetObject3DBounds(object, 0, &object->bounds3D, 0);
  TakeTextSizeFromBox(object);
  // The texture frame and the segments' lengths follow the points, as a read of the text works
  // them out: a box grown back here is the box Undo and Redo give back.
  SetTextureFaceUV(object);
  SetObjectPointLengths(object);
}

// fabs keeps the size positive even when the bounds are reversed. Objects that are not text are
// left alone.
void TakeTextSizeFromBox(Objex* object) {
  if (!object || (object->type != kObjText && object->type != kObjDynamicText)) return;
  object->params[1] = std::fabs(object->bounds3D.floatRight - object->bounds3D.floatLeft);
  object->params[2] = std::fabs(object->bounds3D.floatFront - object->bounds3D.floatBack);
}

// In a closed object, the last point wraps around to the first. An open object's last point, and a
// closed object's only point, give null.
Poinz* NextRingPoint(const Poinz* p) {
  if (!p) return nullptr;
  if (p->next) return p->next;
  return (p->owner && p->owner->closed && p->owner->firstPoint != p) ? p->owner->firstPoint : nullptr;
}
