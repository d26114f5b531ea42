// The view point tool in the plan view: while dragging, the view triangle is drawn over the
// plan in yellow at half opacity; the camera stays at the press and the triangle goes at the
// release.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <string>

#include "AppTestSupport.h"
#include "platform/Alerts.h"
#include "app/ZLKDocumentView.h"
#include "model/DocState.h"
#include "tools/ToolCodes.h"
#include "tools/TrackingState.h"

namespace {

class CameraToolDrag : public TrackingWindowTest {
 protected:
  void afterDocument() override { view = showPlanView(2); }
  ZLKDocumentView* view = nullptr;
};

bool Yellowish(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 190 && qBlue(c) > 60; }

TEST_F(CameraToolDrag, TriangleIsYellowAtHalfOpacityWhileDragging) {
  gCurTool = kToolViewPoint;
  const QPoint from = WidgetPointOf(view, 0, 0), to = WidgetPointOf(view, 0, 120);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  ASSERT_TRUE(view->isTracking());
  QTest::mouseMove(view, from + (to - from) / 2);
  QTest::mouseMove(view, to);
  // Inside the triangle: between the current point and the camera, near the current point.
  const QPoint inside = from + (to - from) * 3 / 4;
  const QImage during = view->grab().toImage();
  const QRgb c = during.pixel(inside);
  EXPECT_TRUE(Yellowish(c)) << qRed(c) << "," << qGreen(c) << "," << qBlue(c);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  EXPECT_FALSE(view->isTracking());
  EXPECT_FLOAT_EQ(ds->cameraPosition().floatH, 0);
  EXPECT_FLOAT_EQ(ds->cameraPosition().floatV, 0);
  const QImage after = view->grab().toImage();
  EXPECT_FALSE(Yellowish(after.pixel(inside)));
}

}  // namespace

namespace {

// A design whose walk camera stands in it: the view point tool placing the camera anew is an
// edit of the design. The title is marked, closing asks first, and the design saved holds the
// camera where it was placed.
class CameraPlacedInThePlan : public TrackingWindowTest {
 protected:
  void afterDocument() override {
    const std::string kept = std::string(CASA_SOURCE_DIR) + "/tests/app/data/regressions/a2-camera.pro";
    ASSERT_TRUE(doc->readFromFile(kept, "pro"));
    window->reinitializeDocumentUI();
    model = doc->documentModel();
    gCurDocument = model;
    ds = model->itsDocState;
    view = showPlanView(ds->currentPlanMask);
  }
  // Whether the design is marked edited: the window's "*", the document's flag and a question
  // on closing (cancelled) all say the same.
  bool markedEdited() {
    window->updateWindowState();
    ScopedAlertRecorder alerts;
    alerts.answer = 2;  // Cancel
    bool mayClose = false;
    doc->canCloseDocumentWithDelegate([&](bool ok) { mayClose = ok; });
    const bool asks = !alerts.shown.empty();
    EXPECT_EQ(window->isWindowModified(), asks);
    EXPECT_EQ(doc->isDocumentEdited(), asks);
    EXPECT_NE(mayClose, asks);
    return asks;
  }
  void dragEyeTool(QPoint from, QPoint to) {
    gCurTool = kToolViewPoint;
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseMove(view, from + (to - from) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    gCurTool = kToolSelection;
  }
  ZLKDocumentView* view = nullptr;
};

TEST_F(CameraPlacedInThePlan, TheViewPointToolMarksTheDesignAndItsSaveKeepsTheCamera) {
  ASSERT_FALSE(markedEdited());
  const FloatPoint before = ds->cameraPosition();
  // Away from the marker, whatever the design holds.
  const float x = before.floatH > 0 ? before.floatH - 200 : before.floatH + 200, z = before.floatV;
  dragEyeTool(WidgetPointOf(view, x, z), WidgetPointOf(view, x, z + 120));
  EXPECT_NEAR(ds->cameraPosition().floatH, x, 1.5);
  EXPECT_NEAR(ds->cameraPosition().floatV, z, 1.5);
  EXPECT_TRUE(markedEdited());

  const std::string path = folder + "/camera.pro";
  doc->setFileName(path);
  ASSERT_TRUE(doc->saveDocument());
  EXPECT_FALSE(markedEdited());
  const FloatPoint placed = ds->cameraPosition();
  const float angle = ds->cameraAngle();
  ASSERT_TRUE(doc->readFromFile(path, "pro"));
  ds = doc->documentModel()->itsDocState;
  EXPECT_EQ(ds->cameraPosition().floatH, placed.floatH);
  EXPECT_EQ(ds->cameraPosition().floatV, placed.floatV);
  EXPECT_EQ(ds->cameraAngle(), angle);
}

}  // namespace
