// A 3D view stood in for while a test builds the scene: shown, 64 pixels square, every object
// built at once (nothing left for when the window shows, nothing built in the background).
// What it replaced is put back when it goes.
#pragma once
#include <cstdint>

#include "building3d/RenderRoad.h"
#include "model/Services.h"

struct ShownLiveView {
  LiveViewHost savedHost = gLiveViewHost;
  uint8_t savedRenderOnShow = gRenderOnShow;
  uint8_t savedForceNow = gForceRenderObjectNow;
  uint8_t savedBackground = gEnableBackgroundRendering;

  ShownLiveView() {
    gLiveViewHost.viewBounds = [](int32_t* w, int32_t* h) { *w = *h = 64; };
    gLiveViewHost.isVisible = [] { return true; };
    gRenderOnShow = gForceRenderObjectNow = gEnableBackgroundRendering = 0;
  }
  ~ShownLiveView() {
    gLiveViewHost = savedHost;
    gRenderOnShow = savedRenderOnShow;
    gForceRenderObjectNow = savedForceNow;
    gEnableBackgroundRendering = savedBackground;
  }
  ShownLiveView(const ShownLiveView&) = delete;
  ShownLiveView& operator=(const ShownLiveView&) = delete;
};
