// Keeping the openings of a wall in step with it: re-fitting doors, windows, accessories and
// components to their segments after a wall edit (sliding back the ones left sticking out,
// removing the ones wider than their segments), the move tool's slide and stretch of one door or
// window, and trimming a wall's free ends against the other walls of a layer.
#pragma once
#include <cstdint>

struct DocState;
struct DoorWindowData;
struct Layer;
struct Objex;
struct Poinz;

// Every attachment of a wall with a third point (a component of any kind on either face, a flood
// light, an accessory, an attached dimension) keeps it where its tool put it: from the middle
// of its two ends on the segment, straight across the wall by its reach, to the left of the
// segment's direction when `flip` is set, else to the right. The reach of an accessory's marker
// is half the wall plus its depth (at least 6 plan units); of any other attachment, its depth
// (the record's height). A reach or distance that is no number or runs past the plan's extent
// (a damaged record) leaves the point where it is.
float AttachmentDepthReach(const Objex* attachment, const DoorWindowData* record, const DocState* ds);
void PlaceAttachmentDepthPoint(Poinz* third, const Poinz* segmentStart, const Poinz* segmentEnd, float distance,
                               float reach, uint8_t flip);

// Where the ends of an attachment's segment stood when the attachment was last placed, read back
// from its own points and record (its middle lies the start distance past the start and the
// remaining length short of the end); false when its points cannot tell.
bool PlacedSegmentEnds(const Objex* attachment, const DoorWindowData* record, float start[2], float end[2]);
// An attachment keeps its distance from the end of its segment that did not move since it was
// placed, whichever way the wall was drawn: when only the segment's start moved, the start
// distance becomes the new length less the remaining length; when both moved and the length
// changed (both ends typed), it stays where it stood, its middle at the foot of its old place on
// the segment as it is now; otherwise (only the end moved, both moved as in a move of the whole
// wall, neither) the start distance stays.
void KeepAttachmentAtStillEnd(Objex* attachment);
// Every re-fit of a wall attachment, and every measurement of an attached dimension, begins
// with this: KeepAttachmentAtStillEnd, then one that its segment can hold (no wider than the
// segment and the leeway, kOpeningEndClearance) but that sticks out past an end by more than the
// leeway slides back along it, as the placing tools place it, until it sticks out no more than
// the leeway: never by more than it sticks out. One within the leeway stays where it stood.
void KeepAttachmentOnSegment(Objex* attachment);

// Places one attachment again from its anchors and start distance (kept on its segment as
// above, whatever the road that changed its segment or its width), its third point as above.
// Only one wider than its segment and the leeway (or whose record gives it no place) is
// deleted, with an alert that names it and says why (an attached dimension goes without one).
// 1 when it was deleted, 0 otherwise (also 0 for a deleted attached dimension, and when a
// document, DocState, parent, layer, record or anchor is missing).
int UpdateWallAttachment(Objex* attachment);
// An attachment a tool or a drag has just put on its segment (its record's width and start
// distance set, its ends where the tool put them): placed again by its record wherever the
// re-fit keeps it, as every re-fit of the wall and a design read back place it (the ends a tool
// gives are the record's only to within float noise on a segment at an angle, and one left
// sticking out past an end by more than the leeway, if only by that noise, slides back as the
// re-fit slides it); one the re-fit would remove (wider than its segment and the leeway) only
// has its frame built, where it stands, so that no tool removes what it has just placed.
void PlaceAttachmentByRecord(Objex* attachment, float width, float startDistance, float segmentLength);
// Re-fits every child of a wall (after the attached dimensions of the current layer), then
// stores the wall's box anew (it takes in its attachments where they now stand); the count
// removed, with one alert naming every one that went. Reached through model/Services.h.
namespace tools { int UpdateAllWallAttachments(Objex* wall); }
// While one lives, the re-fit of that wall's attachments waits (does nothing): a wall end drag
// moves the end before its drop decides where the end stays (a stub is put back), and what the
// wall holds is fitted once the drop has decided, not to a stub on the way.
class HeldWallRefit {
 public:
  explicit HeldWallRefit(const Objex* wall);
  ~HeldWallRefit();
  HeldWallRefit(const HeldWallRefit&) = delete;
  HeldWallRefit& operator=(const HeldWallRefit&) = delete;

 private:
  const Objex* saved_;
};
// The same for every object of a visible layer / of every visible layer of a list.
void UpdateAllWallAttachmentsLayer(Layer* layer);
void UpdateAllWallAttachmentsAllLayers(Layer* firstLayer);
// Slides or stretches the door or window under gClickInfo along its segment (the move tool's
// hand-over at the mouse-down); a click without a drag selects it.
void TranslateWallAttachment();
// Trims both free ends of a wall against the walls of a layer, then rebuilds it.
void LimitWallObject(Objex* wall, Layer* layer);
// LimitWallObject for every object of a layer, from its last object to its first.
void LimitWallLayer(Layer* layer, Layer* limitLayer);
