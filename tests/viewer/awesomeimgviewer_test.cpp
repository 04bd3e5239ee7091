/*
 * Exercises the image viewer as its user and its host meet it: pictures are set, regions added by
 * key, and then mouse, wheel and keyboard input is simulated and the resulting signals, selection,
 * mode and geometry are checked. Two coordinate systems run through the tests: picture pixels,
 * counted from the top-left corner, and picture-item coordinates, whose origin is the picture's
 * centre. A pixel position is the item position plus half the picture size. The fixture shows the
 * view once; tests then call showPicture() before they add regions, so that scene distances equal
 * view pixels at zoom 1.
 */
#include "awesomeimgviewer.h"

#include "awesomepointroi.h"
#include "awesomerectroi.h"
#include "widgettestkit.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QSignalSpy>

#include <ostream>

namespace {

// A new QImage has undefined contents, so it is filled before use.
QImage filledPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return picture;
}

// Counts what is really in the scene, independent of the viewer's own key map. A region dropped
// from the map but left in the scene shows up here.
int regionItemCount(const QGraphicsScene &scene)
{
    int count = 0;
    for (QGraphicsItem *item : scene.items()) {
        if (dynamic_cast<AwesomeRoiBase *>(item))
            ++count;
    }
    return count;
}

// Records the region reports of a view; its signals carry a type that a QSignalSpy cannot hold.
struct ReportRecorder
{
    // The lambdas keep a pointer to this recorder, so it must stay where it was built and live
    // until the last report. Create it after the regions and before the input under test.
    explicit ReportRecorder(AwesomeImgViewer &view)
    {
        QObject::connect(&view, &AwesomeImgViewer::filterroiChanged,
                         [this](const AwesomeRoiInfo &info, QString key) { filter.append({info, key}); });
        QObject::connect(&view, &AwesomeImgViewer::roiChanged,
                         [this](const AwesomeRoiInfo &info) { detect.append(info); });
    }

    // One entry per report with the region's key beside its data, in order of arrival.
    QList<QPair<AwesomeRoiInfo, QString>> filter;
    QList<AwesomeRoiInfo> detect;
};

class AwesomeImgViewerTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Larger than the largest picture used, 1000 x 800, so points just outside a picture still
        // lie inside the view and can be clicked.
        ASSERT_TRUE(showWidget(view, QSize(1200, 1000)));
    }

    // Shows a picture at zoom 1.
    void showPicture(QSize size = QSize(600, 400))
    {
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on and
        // reports further failures.
        ASSERT_NE(view.setImg(filledPicture(size)), nullptr);
        ASSERT_TRUE(view.setViewScale(1.0));
    }

    // Scene point of the item point `itemPoint` of the picture item (origin at the picture's centre).
    QPointF sceneAtItem(QPointF itemPoint) const { return view.pixmapItem()->mapToScene(itemPoint); }
    // Scene point of a region's origin (a point region's centre).
    static QPointF centreOf(AwesomeRoiBase *roi) { return roi->item()->scenePos(); }

    // Fails the test on Qt's complaints about connections, layouts, painting and the scene.
    QtMessageGuard guard{{QStringLiteral("QObject::"), QStringLiteral("QLayout"), QStringLiteral("QPainter"),
                          QStringLiteral("QGraphics"), QStringLiteral("QSignalSpy")}};
    // Stands after the guard, so that messages from building and destroying the view are watched
    // too, and before input, which is constructed from it.
    AwesomeImgViewer view;
    ViewInput input{view};
};

TEST_F(AwesomeImgViewerTest, RegionsAreKeyedByTheirIdentifierOrTheRegistrationCount)
{
    showPicture();
    AwesomeRoiBase *p1 = view.addPointRoi({-100, 0}, 10, 0.0, QStringLiteral("P1"), Qt::green, Qt::magenta);
    AwesomeRoiBase *p2 = view.addPointRoi({100, 0}, 10, 0.0, QStringLiteral("P2"), Qt::green, Qt::magenta);
    AwesomeRoiBase *third = view.addPointRoi({0, 50}, 10, 0.0, QString(), QColor(), QColor());
    // The region without identifier is the third one registered and gets the key "3". The keys
    // come sorted, so it precedes P1 and P2.
    EXPECT_EQ(view.rois().keys(), (QStringList{QStringLiteral("3"), QStringLiteral("P1"), QStringLiteral("P2")}));
    for (AwesomeRoiBase *roi : {p1, p2, third}) {
        SCOPED_TRACE(roi->name().toStdString());
        EXPECT_EQ(roi->objectName(), roi->name());
        EXPECT_EQ(view.roi(roi->name()), roi);
        EXPECT_EQ(roi->item()->parentItem(), view.pixmapItem());
        EXPECT_EQ(roi->style(), &view.style());
    }
    EXPECT_EQ(third->name(), QStringLiteral("3"));

    // A key used again replaces the entry; the first region is no longer the view's.
    AwesomeRoiBase *again = view.addPointRoi({0, -50}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    EXPECT_EQ(view.roi(QStringLiteral("P1")), again);
    // Locking goes through the registered regions, which shows which of the two P1 regions the
    // viewer still knows. The replaced one still exists, as p1 can be read below.
    view.lockRois(true);
    EXPECT_TRUE(again->isLocked());
    EXPECT_FALSE(p1->isLocked());
}

TEST_F(AwesomeImgViewerTest, NegativeSizesGiveSubtractiveRegionsOfTheAbsoluteSize)
{
    showPicture();
    // One negative side is enough to make the region subtractive. The centre is in pixels: (300,
    // 200) is the middle of the 600 x 400 picture and therefore item position (0, 0).
    auto *rect = dynamic_cast<AwesomeRectRoi *>(view.addRectRoi({300, 200}, {-80, 40}, 30.0, QString(), QColor(), QColor()));
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->isNegative());
    EXPECT_EQ(rect->bodyRect(), QRectF(-40, -20, 80, 40));
    EXPECT_EQ(rect->pos(), QPointF(0, 0)) << "the centre is given in picture pixels";
    EXPECT_EQ(rect->rotation(), 30.0);

    // A negative radius marks a subtractive point region in the same way. Unlike the rectangle's,
    // its centre is taken as item coordinates, so (5, 6) comes back unchanged.
    auto *point = dynamic_cast<AwesomePointRoi *>(view.addPointRoi({5, 6}, -7, AwesomeImgViewer::kNoAngle, QString(), QColor(), QColor()));
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->isNegative());
    EXPECT_DOUBLE_EQ(point->radius(), 7.0);
    EXPECT_EQ(point->pos(), QPointF(5, 6)) << "the centre is given in picture-item coordinates";
    EXPECT_FALSE(point->isCrossShown()) << "no angle, no cross";
}

TEST_F(AwesomeImgViewerTest, ReportsKeyPointsInPicturePixelsWithPixelCentresAtHalves)
{
    showPicture(QSize(600, 400));
    AwesomeRoiBase *point =
        view.addPointRoi({-300 + 100.5, -200 + 40.5}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    AwesomeRoiInfo info;
    view.makeRoiInfo(point, info);
    EXPECT_EQ(info.name, QStringLiteral("P1"));
    EXPECT_EQ(info.type, AwesomeRoiBase::PointRoi);
    EXPECT_EQ(info.points, QList<QPointF>{QPointF(100.5, 40.5)});

    // A turned rectangle reports its corners where they lie on the picture.
    AwesomeRoiBase *rect = view.addRectRoi({300, 200}, {100, 50}, 90.0, QStringLiteral("R"), QColor(), QColor());
    AwesomeRoiInfo rectInfo;
    view.makeRoiInfo(rect, rectInfo);
    ASSERT_EQ(rectInfo.points.size(), 4);
    // With y pointing down, a turn by 90 degrees takes (x, y) to (-y, x). Corner 0 at (-50, -25)
    // becomes (25, -50), which about (300, 200) is (325, 150). Corner 2 at (50, 25) becomes (-25,
    // 50) and thus (275, 250).
    EXPECT_NEAR(rectInfo.points[0].x(), 325.0, 1e-9);
    EXPECT_NEAR(rectInfo.points[0].y(), 150.0, 1e-9);
    EXPECT_NEAR(rectInfo.points[2].x(), 275.0, 1e-9);
    EXPECT_NEAR(rectInfo.points[2].y(), 250.0, 1e-9);
}

TEST_F(AwesomeImgViewerTest, DraggingReportsEachStepAsFilterChangeOrDetectChange)
{
    showPicture();
    AwesomeRoiBase *p1 = view.addPointRoi({-200, -100}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    AwesomeRoiBase *detect = view.addPointRoi({200, 100}, 10, 0.0, QStringLiteral("myDetect"), QColor(), QColor());
    // Connected after the regions are added, so it holds just the reports of the drags.
    ReportRecorder reports(view);

    // Three steps give three reports, so a host can follow the drag while it runs. The end point
    // is (-200 + 30 + 300, -100 + 20 + 200) = (130, 120) in pixels, while the item position stays
    // relative to the picture's centre.
    input.drag(centreOf(p1), centreOf(p1) + QPointF(30, 20), Qt::LeftButton, Qt::NoModifier, 3);
    ASSERT_EQ(reports.filter.size(), 3);
    EXPECT_TRUE(reports.detect.isEmpty());
    EXPECT_EQ(reports.filter.last().second, QStringLiteral("P1"));
    EXPECT_EQ(reports.filter.last().first.name, QStringLiteral("P1"));
    EXPECT_EQ(reports.filter.last().first.points, QList<QPointF>{QPointF(130, 120)}) << "in picture pixels";
    EXPECT_EQ(p1->item()->pos(), QPointF(-170, -80));

    // The region named myDetect reports through roiChanged and without a key. The filter list must
    // keep its three entries, which shows that a change goes out on one signal and not on both.
    input.drag(centreOf(detect), centreOf(detect) + QPointF(-10, 0), Qt::LeftButton, Qt::NoModifier, 2);
    ASSERT_EQ(reports.detect.size(), 2);
    EXPECT_EQ(reports.detect.last().points, QList<QPointF>{QPointF(490, 300)});
    EXPECT_EQ(reports.filter.size(), 3);
}

TEST_F(AwesomeImgViewerTest, ALockedRegionReportsTheAttemptForEveryMoveAndNoChange)
{
    showPicture();
    AwesomeRoiBase *p1 = view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    view.lockRois(true);
    ReportRecorder reports(view);
    QSignalSpy refused(&view, &AwesomeImgViewer::roiLockIng);
    // Four moves give four refusals, each a separate signal, and the first carries the region's
    // name as its argument.
    input.drag(centreOf(p1), centreOf(p1) + QPointF(40, 0), Qt::LeftButton, Qt::NoModifier, 4);
    ASSERT_EQ(refused.count(), 4);
    EXPECT_EQ(refused.first().at(0).toString(), QStringLiteral("P1"));
    EXPECT_TRUE(reports.filter.isEmpty());
    EXPECT_EQ(p1->item()->pos(), QPointF(0, 0));
}

TEST_F(AwesomeImgViewerTest, APlainPressSelectsOneRegionAndCtrlPressTogglesOneMore)
{
    showPicture();
    AwesomeRoiBase *a = view.addPointRoi({-100, 0}, 10, 0.0, QStringLiteral("A"), QColor(), QColor());
    AwesomeRoiBase *b = view.addPointRoi({100, 0}, 10, 0.0, QStringLiteral("B"), QColor(), QColor());

    // The two regions are 200 apart with a radius of 10, so a click at one centre cannot touch the
    // other.
    input.click(centreOf(a));
    EXPECT_TRUE(a->isSelected());
    input.click(centreOf(b));
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected()) << "a plain press keeps one region selected";

    input.click(centreOf(a), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected()) << "Ctrl extends the selection";
    // The second Ctrl press must undo only its own region's selection and leave B as it was.
    input.click(centreOf(a), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(a->isSelected()) << "Ctrl on a selected region deselects it";
    EXPECT_TRUE(b->isSelected());

    // An item point on the picture but 150 below both regions.
    input.click(sceneAtItem({0, 150}));
    EXPECT_FALSE(b->isSelected()) << "a press beside every region deselects them all";
}

TEST_F(AwesomeImgViewerTest, CtrlASelectsEveryRegionAndOtherCombinationsDoNot)
{
    showPicture();
    AwesomeRoiBase *a = view.addPointRoi({-100, 0}, 10, 0.0, QStringLiteral("A"), QColor(), QColor());
    AwesomeRoiBase *b = view.addPointRoi({100, 0}, 10, 0.0, QStringLiteral("B"), QColor(), QColor());
    AwesomeRoiBase *c = view.addRectRoi({300, 300}, {40, 40}, 0.0, QStringLiteral("C"), QColor(), QColor());

    // The flags are written out as one type because the braced list needs equal element types:
    // NoModifier is an enumerator, while the combination is a QFlags value. Ctrl with Shift shows
    // that the shortcut wants Ctrl alone.
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        input.keyClick(Qt::Key_A, modifiers);
        EXPECT_FALSE(a->isSelected() || b->isSelected() || c->isSelected()) << int(modifiers);
    }

    // Set up after the rejected combinations, so it counts the real shortcut only. Handling the
    // key twice would toggle the region again, which the final selection state alone might not
    // reveal.
    QSignalSpy picksA(a, &AwesomeRoiBase::toggledPick);
    input.keyClick(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(picksA.count(), 1) << "selected once and not deselected again";
}

struct PixelCase
{
    const char *description;
    // Fractions matter here: they place a press just inside or just outside an edge.
    QPointF itemPoint;     // picture-item coordinates of the press
    bool emitted;
    // Compared only when emitted is true; the other cases leave it at its default.
    QPoint pixel;
};

void PrintTo(const PixelCase &c, std::ostream *os) { *os << c.description; }

class AwesomeImgViewerPixel : public AwesomeImgViewerTest, public ::testing::WithParamInterface<PixelCase>
{
};

TEST_P(AwesomeImgViewerPixel, APressReportsThePixelInsideThePictureOnly)
{
    // The pixel is the item point plus half the size, rounded down: 499.9 + 500 = 999.9 gives
    // column 999. The left and top edges belong to the picture, the right and bottom edges do not,
    // so 500 + 500 = 1000 is outside. At -500.5 the sum is -0.5, which a plain conversion to int
    // would turn into column 0, so this case must report nothing.
    const PixelCase &c = GetParam();
    showPicture(QSize(1000, 800));
    QSignalSpy clicked(&view, &AwesomeImgViewer::pixelClicked);
    input.click(sceneAtItem(c.itemPoint));
    ASSERT_EQ(clicked.count(), c.emitted ? 1 : 0);
    // The guard keeps first() away from an empty spy.
    if (c.emitted) {
        EXPECT_EQ(clicked.first().at(0).toPoint(), c.pixel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, AwesomeImgViewerPixel,
    ::testing::Values(PixelCase{"top-left corner", {-500.0, -400.0}, true, {0, 0}},
                      PixelCase{"just inside the right edge", {499.9, 0.0}, true, {999, 400}},
                      PixelCase{"on the right edge", {500.0, 0.0}, false, {}},
                      PixelCase{"left of the picture", {-500.5, 0.0}, false, {}},
                      PixelCase{"below the picture", {0.0, 400.0}, false, {}},
                      PixelCase{"centre", {0.0, 0.0}, true, {500, 400}}));

TEST_F(AwesomeImgViewerTest, ThePlaceholderReportsNoPixelAndHoldsNoRegions)
{
    showPicture();
    view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    // Going back to the placeholder must remove the regions from the key map and from the scene,
    // hence the two counts.
    view.clearImg();
    EXPECT_FALSE(view.isImageLoaded());
    EXPECT_TRUE(view.rois().isEmpty());
    EXPECT_EQ(regionItemCount(*view.scene()), 0);
    ASSERT_NE(view.pixmapItem(), nullptr);
    EXPECT_EQ(view.pixmapItem()->pixmap().size(), QImage(QStringLiteral(":/imagena.png")).size());
    // The size comparison alone would also pass with the resource absent, since a null image and a
    // null pixmap both have size (0, 0).
    EXPECT_FALSE(view.pixmapItem()->pixmap().isNull()) << "the placeholder resource is linked";
    EXPECT_FALSE(view.pixmapItem()->flags() & QGraphicsItem::ItemIsMovable);

    QSignalSpy clicked(&view, &AwesomeImgViewer::pixelClicked);
    // The press lands on the placeholder itself, so the silence comes from there being no loaded
    // picture and not from missing the item.
    input.click(view.pixmapItem()->scenePos());
    EXPECT_EQ(clicked.count(), 0);

    // A real picture after the placeholder must bring back both the loaded state and panning.
    view.setImg(filledPicture({50, 40}));
    EXPECT_TRUE(view.isImageLoaded());
    EXPECT_TRUE(view.pixmapItem()->flags() & QGraphicsItem::ItemIsMovable);
}

TEST_F(AwesomeImgViewerTest, ClearRoisDeletesEveryRegionAndLeavesDetectModeOn)
{
    showPicture();
    view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    view.addRectRoi({100, 100}, {20, 20}, 0.0, QStringLiteral("R"), QColor(), QColor());
    // Checked in two places, because emptying the key map would not by itself take the items out
    // of the scene. The picture stays.
    view.clearRois();
    EXPECT_TRUE(view.rois().isEmpty());
    EXPECT_EQ(regionItemCount(*view.scene()), 0);
    EXPECT_TRUE(view.style().detectMode);
}

TEST_F(AwesomeImgViewerTest, GrabZonesKeepFifteenViewPixelsAndTheLabelFontFollows)
{
    showPicture(QSize(1000, 800));
    AwesomeRoiBase *p1 = view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    ASSERT_TRUE(view.setViewScale(0.5));
    view.updateLabelFont();
    // Handle size is in scene units: 15 view pixels at zoom 0.5 are 15 / 0.5 = 30.
    EXPECT_DOUBLE_EQ(view.style().handleSize, 30.0);
    const QFont app = QApplication::font();
    // The label font is the application font scaled so that its line height comes to the handle
    // size less 0.5. It was refreshed by the updateLabelFont() call above, after the zoom was set.
    const float factor = static_cast<float>((30.0 - 0.5) / QFontMetricsF(app).height());
    EXPECT_NEAR(view.style().labelFont.pointSizeF(), app.pointSizeF() * factor, 1e-6);
    // The outline width follows the handle size as well: 30 / 24 + 1 = 2.25.
    EXPECT_DOUBLE_EQ(p1->outlineWidth(), 30.0 / 24.0 + 1.0);

    // One notch zooms by 1.1, from 0.5 to 0.55, so the handle size falls to 15 / 0.55, about
    // 27.27. No other call is needed for that.
    input.wheel(view.pixmapItem()->scenePos(), 120);
    EXPECT_NEAR(view.style().handleSize, 15.0 / (0.5 * 1.1), 1e-4) << "the wheel keeps it on screen";
}

// A view that never saw clearImg() once had no drawing preview and no drawing kind.
TEST_F(AwesomeImgViewerTest, EscapeLeavesEveryModeOnAViewThatWasNeverCleared)
{
    // A view of its own, because this test needs one that has had neither a picture nor a
    // clearImg(). It also needs its own ViewInput, as the fixture's is bound to the other view.
    AwesomeImgViewer fresh;
    ASSERT_TRUE(showWidget(fresh, QSize(400, 300)));
    ViewInput freshInput(fresh);
    fresh.setDrawMode(true);
    freshInput.keyClick(Qt::Key_Escape);
    EXPECT_EQ(fresh.mode(), AwesomeImgViewer::ModeNormal);
    EXPECT_EQ(fresh.cursor().shape(), Qt::ArrowCursor);
    // The same mode again, now ended by a press and release instead of Escape. With no picture
    // there is nothing to draw on, but the mode must not remain stuck.
    fresh.setDrawMode(true);
    freshInput.click(QPointF(10, 10));
    EXPECT_EQ(fresh.mode(), AwesomeImgViewer::ModeNormal) << "a drawing without picture ends on release";

    fresh.setImg(filledPicture({200, 100}));
    ASSERT_NE(fresh.drawPreview(), nullptr);
    // The pipette switches off panning, so leaving it with Escape has to restore the movable flag
    // besides the mode and the cursor.
    fresh.setPipetteMode(true);
    EXPECT_EQ(fresh.mode(), AwesomeImgViewer::ModePipette);
    EXPECT_FALSE(fresh.pixmapItem()->flags() & QGraphicsItem::ItemIsMovable);
    freshInput.keyClick(Qt::Key_Escape);
    EXPECT_EQ(fresh.mode(), AwesomeImgViewer::ModeNormal);
    EXPECT_EQ(fresh.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(fresh.pixmapItem()->flags() & QGraphicsItem::ItemIsMovable) << "panning works again";
    EXPECT_TRUE(fresh.drawPreview()->path().isEmpty());
}

TEST_F(AwesomeImgViewerTest, APressInThePipetteModeOnlyReportsThePixel)
{
    showPicture(QSize(600, 400));
    AwesomeRoiBase *p1 = view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    view.setPipetteMode(true);
    QSignalSpy clicked(&view, &AwesomeImgViewer::pixelClicked);
    // Remembered because the drag below would otherwise move either the region under the pointer
    // or the picture.
    const QPointF pictureAt = view.pixmapItem()->pos();
    input.drag(centreOf(p1), centreOf(p1) + QPointF(50, 0));
    // One report for the whole drag: the press sends it, the moves and the release add none. The
    // region's centre is item point (0, 0) and so pixel (300, 200).
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().at(0).toPoint(), QPoint(300, 200));
    EXPECT_FALSE(p1->isSelected());
    EXPECT_EQ(p1->item()->pos(), QPointF(0, 0));
    EXPECT_EQ(view.pixmapItem()->pos(), pictureAt) << "the picture does not pan";
    EXPECT_EQ(view.mode(), AwesomeImgViewer::ModePipette) << "a release keeps the pipette";
}

// One drawing gesture and the region it should leave behind. The gesture is given in item
// coordinates, the result in picture pixels.
struct DrawCase
{
    const char *description;
    int kind;
    QPointF from;  // picture-item coordinates
    QPointF to;
    int expectedType;  // 0: nothing is created
    QList<QPointF> expectedPoints;  // picture pixels
};

void PrintTo(const DrawCase &c, std::ostream *os) { *os << c.description; }

class AwesomeImgViewerDraw : public AwesomeImgViewerTest, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(AwesomeImgViewerDraw, ADrawingCreatesItsRegionOnRelease)
{
    const DrawCase &c = GetParam();
    showPicture(QSize(600, 400));
    // The kind chooses what is drawn, the mode then arms the next press. The press starts the
    // drawing, the move updates the preview, and the release creates the region and returns to the
    // normal mode.
    view.setDrawKind(c.kind);
    view.setDrawMode(true);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    input.press(sceneAtItem(c.from));
    input.move(sceneAtItem(c.to), Qt::LeftButton);
    EXPECT_EQ(view.mode(), AwesomeImgViewer::ModeDrawing);
    // Without a kind the mode still changes, but no shape is expected in the preview.
    if (c.kind != AwesomeImgViewer::DrawNothing) {
        EXPECT_FALSE(view.drawPreview()->path().isEmpty());
    }
    input.release(sceneAtItem(c.to));

    EXPECT_EQ(view.mode(), AwesomeImgViewer::ModeNormal);
    EXPECT_TRUE(view.drawPreview()->path().isEmpty());
    // With an expected type of 0 the map must stay empty, and the test ends before first() is
    // called on it.
    ASSERT_EQ(view.rois().size(), c.expectedType ? 1 : 0);
    if (!c.expectedType)
        return;
    AwesomeRoiBase *made = view.rois().first();
    EXPECT_EQ(made->roiType(), c.expectedType);
    AwesomeRoiInfo info;
    view.makeRoiInfo(made, info);
    ASSERT_EQ(info.points.size(), c.expectedPoints.size());
    for (int i = 0; i < info.points.size(); ++i) {
        EXPECT_NEAR(info.points[i].x(), c.expectedPoints[i].x(), 1e-9) << i;
        EXPECT_NEAR(info.points[i].y(), c.expectedPoints[i].y(), 1e-9) << i;
    }
}

// Pixel values are item values plus (300, 200). The rectangle drawn from (0, 0) to (-100, -50)
// comes out normalised, with its corners listed from the top left at (200, 150), just like the one
// drawn the other way. For a point, moving by (2, 1) still counts as a click and puts the region
// at the press, (310, 220); moving by (2, 2) is already a drag and creates nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AwesomeImgViewerDraw,
    ::testing::Values(
        DrawCase{"rectangle drawn up and left", AwesomeImgViewer::DrawRect, {0, 0}, {-100, -50}, AwesomeRoiBase::RectRoi,
                 {{200, 150}, {300, 150}, {300, 200}, {200, 200}}},
        DrawCase{"four-corner region", AwesomeImgViewer::DrawAffine, {-100, -50}, {0, 0}, AwesomeRoiBase::AffineRoi,
                 {{200, 150}, {300, 150}, {300, 200}, {200, 200}}},
        DrawCase{"point from a click that barely moved", AwesomeImgViewer::DrawPoint, {10, 20}, {12, 21},
                 AwesomeRoiBase::PointRoi, {{310, 220}}},
        DrawCase{"no point from a drag", AwesomeImgViewer::DrawPoint, {10, 20}, {12, 22}, 0, {}},
        DrawCase{"nothing without a kind", AwesomeImgViewer::DrawNothing, {0, 0}, {50, 50}, 0, {}}));

TEST_F(AwesomeImgViewerTest, FixedRegionsToggleOnPressAndADragSelectsTheRegionsItCrosses)
{
    showPicture(QSize(600, 400));
    AwesomeRoiBase *a = view.addPointRoi({-100, 0}, 10, 0.0, QStringLiteral("A"), QColor(), QColor());
    AwesomeRoiBase *b = view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("B"), QColor(), QColor());
    AwesomeRoiBase *c = view.addPointRoi({100, 0}, 10, 0.0, QStringLiteral("C"), QColor(), QColor());
    view.fixRois(true);
    EXPECT_FALSE(a->item()->flags() & QGraphicsItem::ItemIsMovable);

    // Ten steps over 200 units put a move every 20, one of them exactly on B at 0 and the last on
    // C at 100. With fewer steps the pointer could jump over B.
    input.drag(centreOf(a), centreOf(c), Qt::LeftButton, Qt::NoModifier, 10);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(a->item()->pos(), QPointF(-100, 0)) << "fixed regions do not move";
    EXPECT_EQ(view.style().dragSelect, 0) << "the release ends the selection drag";

    // The first region pressed decides the direction: C is selected, so it and B are deselected.
    // The drag ends at B and never reaches A, which keeps its selection.
    input.drag(centreOf(c), centreOf(b), Qt::LeftButton, Qt::NoModifier, 10);
    EXPECT_FALSE(c->isSelected()) << "a drag from a selected region deselects";
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(a->isSelected());
}

TEST_F(AwesomeImgViewerTest, DetectAndFilterRegionsAndTheirQueries)
{
    showPicture(QSize(1000, 800));
    view.addPointRoi({0, 0}, 10, 0.0, QStringLiteral("P1"), QColor(), QColor());
    // A null centre and an empty size ask for the defaults, worked out below.
    view.setDetectRoi(true, QPointF(), QSizeF(), 0.0, QStringLiteral("Detect"));
    ASSERT_EQ(view.rois().keys(), QStringList{QStringLiteral("Detect")}) << "enabling deletes the other regions";
    auto *detect = dynamic_cast<AwesomeRectRoi *>(view.roi(QStringLiteral("Detect")));
    ASSERT_NE(detect, nullptr);
    // max(100, 1000 / 5, 800 / 5) = 200, centred at (99, 99).
    EXPECT_EQ(detect->bodyRect().size(), QSizeF(200, 200));
    AwesomeRoiInfo detectInfo;
    ASSERT_TRUE(view.detectRoiInfo(detectInfo));
    ASSERT_EQ(detectInfo.points.size(), 4);
    // Half of 200 from the centre (99, 99) gives -1: the default region reaches one pixel beyond
    // the picture, and the report does not clip it.
    EXPECT_EQ(detectInfo.points.first(), QPointF(-1, -1));

    // Must come before the filters are added: the current rotation replaces the 10 degrees passed
    // for Filter1.
    view.setRoisRotation(45.0);
    view.addFilterRect(QPointF(500, 400), QSizeF(60, 40), 10.0, QStringLiteral("Filter1"));
    view.addFilterRect(QPointF(), QSizeF(), 0.0, QStringLiteral("Filter2"));
    EXPECT_EQ(view.roi(QStringLiteral("Filter1"))->item()->rotation(), 45.0) << "filters turn with the detect region";
    // An empty size gives a default here too, a square of 800 on the 1000 x 800 picture.
    EXPECT_EQ(dynamic_cast<AwesomeRectRoi *>(view.roi(QStringLiteral("Filter2")))->bodyRect().size(), QSizeF(800, 800));

    // The detect region is left out of the filter queries below but counts among all regions, so
    // there are two filters and three in all.
    EXPECT_EQ(view.filterRoiNames(), (QStringList{QStringLiteral("Filter1"), QStringLiteral("Filter2")}));
    QList<AwesomeRoiInfo> filters;
    view.filterRoiInfos(filters);
    EXPECT_EQ(filters.size(), 2);
    std::vector<AwesomeRoiInfo> all;
    view.allRoiInfos(all);
    EXPECT_EQ(all.size(), 3u);
    const QMap<QString, QList<QPoint>> points = view.filterRoiPoints();
    ASSERT_EQ(points.value(QStringLiteral("Filter1")).size(), 4);
    // Corner 0 of the 60 x 40 rectangle is (-30, -20) from its centre. Turned by 45 degrees it is
    // about (-7.07, -35.36), which at (500, 400) gives (492.93, 364.64). Cutting off the fractions
    // would give (492, 364).
    EXPECT_EQ(points.value(QStringLiteral("Filter1")).at(0), QPoint(493, 365)) << "rounded to whole pixels";

    // This centre is in item coordinates, unlike the pixel centre passed to addFilterRect(), so it
    // becomes the item's position as it is. The body stays centred on the item's origin.
    view.setRoiGeometry(QPointF(10, 20), QSizeF(30, 40), QStringLiteral("Filter1"));
    EXPECT_EQ(view.roi(QStringLiteral("Filter1"))->item()->pos(), QPointF(10, 20));
    EXPECT_EQ(dynamic_cast<AwesomeRectRoi *>(view.roi(QStringLiteral("Filter1")))->bodyRect(), QRectF(-15, -20, 30, 40));

    // The detect region must survive, both as a key and as the one region item left in the scene.
    view.removeFilterRois();
    EXPECT_EQ(view.rois().keys(), QStringList{QStringLiteral("Detect")});
    EXPECT_EQ(regionItemCount(*view.scene()), 1);
}

} // namespace
