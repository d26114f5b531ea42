// Where a roof rests on the walls beneath it: the base elevation that puts its underside on
// the top of each wall under an eave, as an eave sits on its wall plate, the overhang beyond
// the wall falling below that top.
#pragma once
#include <vector>

struct DocState;
struct Layer;
struct Objex;
struct Poinz;

// The flat top of one straight wall segment: its drawn line (plan units), the band the wall's
// thickness covers across it (offsets along the line's side-one normal (dz, -dx) / length,
// plan units) and the top's height (world inches: its base, its height and the floor depth
// the wall carries above it).
struct WallTop {
  float px, pz, qx, qz;
  float lo, hi;
  float top;
};

// The flat top of the wall's segment from p to q: false for a sloped or stepped segment (a
// wall style), a curved one, one of no length and one whose numbers are not finite.
bool FlatWallTop(Objex* wall, Poinz* p, Poinz* q, const DocState* ds, WallTop* out);

// The base elevation (world inches) at which the roof (a gable or hip roof of four corners, or
// a roof panel) touches the wall top with its underside where the wall's outer edge passes
// under it: the outer face when the eave overhangs it, the eave itself when the eave lies on
// the wall. False when the segment lies under no slope of the roof: across the slope, beyond
// its ridge, beside its eave or wholly outside it.
bool RoofElevationOnWall(const Objex* roof, const WallTop& wall, const DocState* ds, float* elevation);

// The straight flat wall tops of the layer's walls, in groups at any depth.
std::vector<WallTop> LayerWallTops(Layer* layer, const DocState* ds);

// The highest of the elevations at which the roof rests on each of the wall tops (the one the
// roof then rests on, clear of all the others): false when it lies over none.
bool RoofRestingElevation(const Objex* roof, const std::vector<WallTop>& walls, const DocState* ds,
                          float* elevation);
