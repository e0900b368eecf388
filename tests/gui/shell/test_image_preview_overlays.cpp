// What the preview label paints: the picture from its scaled copy (the same
// pixels as drawing the pixmap directly), the radius circle, the navigator,
// the film strip, the remaining-time text, panorama brush strokes and the
// colour-pick magnifier.

#include "tests/gui/shell/preview_fixture.h"

#include "gui/docks/hdr_postprocessing_dock.h"
#include "model/exposure_series.h"

#include <QPainter>
#include <QTest>

#include <memory>

using namespace TestSupport;

namespace {

// Grabs the painted label as an image and compares its pixels with the source picture or with a
// black background on which an overlay stands out. What is painted depends on flags outside the
// preview, such as display quality, playback, panorama and the kind of pick, so the tests set them
// before painting. Painting also moves state on: the film strip advances with each grab, and the
// navigator's state is read only after one. A grab added or removed between two checks can
// therefore change the result.
class PreviewOverlays : public CPreviewTest
{
protected:
    // These settings live outside the fixture's objects and would carry over into the next test.
    // The defaults set here are quality 1, scale 1.0 and no pick.
    void TearDown() override
    {
        MP_UI_SetRadiusDisplay(0);
        MP_UI_SetRealtimePreview(0);
        MP_UI_SetPanoramaSource(0);
        MP_UI_SetPreviewScalingFactor(1.0f);
        MP_UI_SetDisplayQuality(1);
        g_iGlobalPickKind = -1;
        // Qt keeps override cursors on a stack, so the loop runs until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        CPreviewTest::TearDown();
    }

    // grab() runs the label's paint code at once, without the event loop, which is why some tests
    // call this and drop the image. The fixed format makes images comparable with ==.
    QImage Painted() { return label()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The label's picture drawn straight from the pixmap at the label's size.
    QImage Direct(const QPixmap& pm, bool smooth)
    {
        QImage out(label()->size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        // Replaces the transparent pixels instead of blending with them, so the picture's own
        // values reach the image.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawPixmap(QRect(QPoint(0, 0), label()->size()), pm);
        painter.end();
        return out.convertToFormat(QImage::Format_RGB32);
    }
};

QPixmap Black(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::black);
    return pm;
}

} // namespace

TEST_F(PreviewOverlays, ScaledCopyPaintsTheSamePixelsAsTheDirectDrawing)
{
    const QPixmap picture = CodedPicture(3000, 2000);
    preview().setImage(picture);
    for (bool smooth : {true, false}) {
        MP_UI_SetDisplayQuality(smooth ? 1 : 0);
        // Two zooms shrink the picture and one enlarges it, each with and without smoothing; the
        // images have to match exactly.
        for (int zoom : {16, 33, 150}) {
            setZoom(zoom);
            EXPECT_EQ(Painted(), Direct(picture, smooth)) << "smooth " << smooth << " zoom " << zoom;
        }
    }
    // the copy is kept until the picture, size or quality changes
    setZoom(20);
    const qint64 key = label()->scaledPicture().cacheKey();
    EXPECT_EQ(label()->scaledPicture().cacheKey(), key);
    // The loop ended with quality 0, so this is a real change and the scaled copy has to be built
    // again, which shows as a new cache key.
    MP_UI_SetDisplayQuality(1);
    EXPECT_NE(label()->scaledPicture().cacheKey(), key);
}

TEST_F(PreviewOverlays, RadiusCircleFollowsRadiusZoomAndPreviewScaling)
{
    // The dock holds its LUT tables inline: too large for the stack.
    auto owned = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("post"));
    HDRPostProcessingDockWidget& dock = *owned;
    dock.show();
    preview().setImage(Black(1200, 700));
    preview().previewModeButton()->setChecked(true);
    MP_UI_SetPreviewScalingFactor(0.5f);
    MP_UI_SetRadiusDisplay(1);
    // The circle is centred on the visible area, not on the picture, so the area's middle is
    // converted to label coordinates.
    const QPoint c = label()->mapFromParent(QPoint(area()->width() / 2, area()->height() / 2));
    // leftmost bright pixel on the centre row, -1 for none
    auto leftEdge = [&] {
        const QImage img = Painted();
        for (int x = 0; x < c.x(); ++x)
            if (qRed(img.pixel(x, c.y())) > 150)
                return x;
        return -1;
    };
    // With a radius this small nothing is drawn: the grab equals the plain black picture.
    MP_UI_SetDisplayRadius(0.5f);
    EXPECT_EQ(Painted(), Black(1200, 700).toImage().convertToFormat(QImage::Format_RGB32));
    MP_UI_SetDisplayRadius(100.0f);
    EXPECT_NEAR(leftEdge(), c.x() - 25, 2);   // 100 x 0.5 = 50 px across
    // Without preview mode the scaling factor of 0.5 no longer applies: the circle is 100 pixels
    // across and its edge lies 50 left of the centre.
    preview().previewModeButton()->setChecked(false);
    EXPECT_NEAR(leftEdge(), c.x() - 50, 2);
    // The circle belongs to the visible dock; once that is hidden, no bright pixel is found and
    // the search returns -1.
    dock.hide();
    EXPECT_EQ(leftEdge(), -1);
}

TEST_F(PreviewOverlays, NavigatorShowsForLeftAtOnceForRightAfterFivePixelsNeverWhenTheyFit)
{
    preview().setImage(Black(3000, 2000));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    Painted();
    EXPECT_TRUE(label()->navigatorShown());
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    Painted();
    EXPECT_FALSE(label()->navigatorShown());

    QTest::mousePress(viewport(), Qt::RightButton, {}, QPoint(300, 200));
    Painted();
    EXPECT_FALSE(label()->navigatorShown());
    // The squared distance counts: 3 and 3 give 9 + 9 = 18. One more pixel down gives 9 + 16 = 25,
    // which reaches the limit.
    SendMouse(viewport(), QEvent::MouseMove, QPoint(303, 203), Qt::NoButton, Qt::RightButton);
    Painted();
    EXPECT_FALSE(label()->navigatorShown());   // 18 < 25
    SendMouse(viewport(), QEvent::MouseMove, QPoint(303, 204), Qt::NoButton, Qt::RightButton);
    Painted();
    EXPECT_TRUE(label()->navigatorShown());
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, QPoint(303, 204));

    // At 400 x 300 the picture fits the area, so there is nothing to navigate, even with the left
    // button held.
    preview().setImage(Black(400, 300));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
    Painted();
    EXPECT_FALSE(label()->navigatorShown());
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(300, 200));
}

TEST_F(PreviewOverlays, RemainingTimeEstimate)
{
    struct SCase
    {
        float p, ms;
        const char* tail;
    };
    // For p = 0.5 the results equal ms in seconds plus a tenth plus one: 10 + 1 + 1 = 12, 60 + 6 +
    // 1 = 67, 120 + 12 + 1 = 133. The cases also cover singular and plural minutes.
    for (const SCase& c : {SCase{0.5f, 10000.0f, ": 12 Sekunden"}, SCase{0.5f, 60000.0f, ": 1 Minute 7 Sekunden"},
                           SCase{0.5f, 120000.0f, ": 2 Minuten 13 Sekunden"}}) {
        const QString text = PreviewRemainingTimeText(c.p, c.ms);
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.tail))) << text.toStdString();
    }
    // With no progress or no time there is no basis for an estimate, so the text is empty.
    EXPECT_TRUE(PreviewRemainingTimeText(0.0f, 10000.0f).isEmpty());
    EXPECT_TRUE(PreviewRemainingTimeText(0.5f, 0.0f).isEmpty());
}

TEST_F(PreviewOverlays, FilmStripScrollsOnePixelPerPaintDuringPlayback)
{
    preview().setImage(Black(800, 400));
    MP_UI_SetRealtimePreview(1);
    const QImage tile = QImage(QStringLiteral(":/images/Filmstreifen.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(tile.size(), QSize(74, 30));
    // The first paint shows the tile unshifted and the next is moved by one pixel, so no other
    // grab may come between the two.
    const QImage first = Painted();
    for (int x = 0; x < 74; ++x)
        ASSERT_EQ(first.pixel(x, 10), tile.pixel(x, 10)) << x;
    const QImage second = Painted();
    EXPECT_EQ(label()->filmFrame(), 2);
    // Stops at 73, because the last column already shows the beginning of the next tile.
    for (int x = 0; x < 73; ++x)
        ASSERT_EQ(second.pixel(x, 10), tile.pixel(x + 1, 10)) << x;
    // The lower strip ends at row 399 of the 400 high picture, which is the tile's row 29. Ten
    // rows further up it matches the tile's row 19, shifted by one column as above.
    EXPECT_EQ(second.pixel(5, 399 - 10), tile.pixel(6, 29 - 10));
    MP_UI_SetRealtimePreview(0);
    // The first paint after playback sets the counter back to 0.
    Painted();
    EXPECT_EQ(label()->filmFrame(), 0);
}

TEST_F(PreviewOverlays, PanoramaStrokeAtTheRightEdgeIsAlsoStampedAtTheLeft)
{
    CExposureSeries series;
    series.m_iWidth = 2000;
    series.m_iHeight = 1000;
    preview().setImage(Black(1200, 700));
    preview().setBrushMode(true, QCursor(), 2.0f, 1.0f, 255, 0, 0);
    // The stamp follows the series' width of 2000, not the 1200 of the shown pixmap.
    EXPECT_FLOAT_EQ(label()->stampSide(), 200.0f);   // 2000 x 0.05 x 2
    for (int panorama : {0, 1}) {
        MP_UI_SetPanoramaSource(panorama);
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(1195, 300));
        // Painted while the button is still held, so the image shows the unfinished stroke. It
        // starts 5 pixels from the right edge, and in a panorama the part beyond the edge appears
        // at the left, around x 40; the middle stays black.
        const QImage img = Painted();
        EXPECT_GT(qRed(img.pixel(1190, 300)), 0);
        EXPECT_EQ(qRed(img.pixel(40, 300)) > 0, panorama == 1) << panorama;
        EXPECT_EQ(qRed(img.pixel(600, 300)), 0);
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(1195, 300));
    }
}

TEST_F(PreviewOverlays, MagnifierShowsTheCornerBlockAndNothingOnTinyPixmaps)
{
    const QPixmap picture = CodedPicture(50, 40);
    const QImage source = picture.toImage();
    preview().setImage(picture);
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // The magnifier is tested with a cross cursor set and this pick kind; kind 0 further down
    // shows none.
    g_iGlobalPickKind = 4;
    SendMouse(label(), QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    QLabel* magnifier = label()->magnifier();
    ASSERT_TRUE(magnifier->isVisible());
    const QImage shown = magnifier->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(105, 105));
    // The 7 x 7 block is enlarged 15 times to 105 x 105. Around (1, 1) it would begin at -2, so it
    // is moved to start at (0, 0). Each cell is sampled at its middle, offset 7, away from the
    // frame.
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(shown.pixel(i * 15 + 7, j * 15 + 7), source.pixel(i, j) | 0xFF000000u) << i << "," << j;
    // the white centre frame sits on pixel (3, 3), not on the pointer's (0, 0)
    EXPECT_EQ(shown.pixel(3 * 15, 3 * 15 + 7), 0xFFFFFFFFu);
    EXPECT_NE(shown.pixel(15, 7), 0xFFFFFFFFu);

    // a position pick shows none
    g_iGlobalPickKind = 0;
    SendMouse(label(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(magnifier->isVisible());

    // a pixmap smaller than the block shows none and reads nothing outside it
    g_iGlobalPickKind = 4;
    // A 5 x 5 picture cannot hold the 7 x 7 block, even when it is moved to the corner.
    preview().setImage(CodedPicture(5, 5));
    SendMouse(label(), QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(magnifier->isVisible());
}
