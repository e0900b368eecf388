// The panorama viewer: camera input, limits, the tour, skipped frames at
// rest, the invert flags in "panorama.ini" and the picture of a drawn
// equirectangular grid shown by the main window.

#include "tests/gui/docks/history_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace TestSupport;

namespace {

constexpr int kPanoW = 1000, kPanoH = 500;   // the loader keeps this size

// An equirectangular grid every 30 degrees (blue lines on grey) with the
// direction straight ahead, the picture's centre, marked by a red block.
FIBITMAP* GridPanorama()
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, kPanoW, kPanoH);
    for (int y = 0; y < kPanoH; ++y) {
        // FreeImage stores the bottom row first, so the row is turned round here to let y count
        // from the top of the picture.
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, kPanoH - 1 - y));
        for (int x = 0; x < kPanoW; ++x) {
            // Integer division makes both steps 83 pixels (1000 / 12 and 500 / 6), so the cells
            // are square and the lines two pixels wide.
            const bool line = x % (kPanoW / 12) < 2 || y % (kPanoH / 6) < 2;
            // Covers columns 477 to 523 and rows 227 to 273. It is tested before the grid, so the
            // lines that cross at 498 and 249 do not cut through the block.
            const bool ahead = std::abs(x - kPanoW / 2) < 24 && std::abs(y - kPanoH / 2) < 24;
            row[x] = ahead ? FIRGB16{ 60000, 4000, 4000 }
                           : FIRGB16{ 20000, 20000, WORD(line ? 60000 : 20000) };
        }
    }
    // The caller owns the bitmap and has to unload it, as ShowGrid does.
    return bmp;
}

// Scaled straight to 8 bits the block is about 233, 16, 16 and the grid's red about 78, so the
// bounds leave room for interpolation and still reject the grid.
bool Red(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 60 && qBlue(p) < 60;
}

// Tests read and write the viewer's members directly and reach it through the static window
// pointer. SetUp does not build a new viewer, so it has to put back the camera, the flags and the
// frame interval.
class PanoramaView : public CHistoryWindowTest
{
protected:
    void SetUp() override
    {
        CHistoryWindowTest::SetUp();
        // show() takes the invert flags from this file, so flags saved by an earlier test would
        // otherwise come back.
        QFile::remove(HDRPanoramaView::settingsPath());
        pano()->resetClicked();
        pano()->m_bMouseVerticalInvert = pano()->m_bMouseHorizontalInvert = false;
        pano()->m_fFrameInterval = 30.0f;
    }
    void TearDown() override
    {
        // done() also drops the frame timer, so no tick reaches the viewer while the base class
        // tears down.
        if (pano()->isVisible())
            pano()->done(0);
        CHistoryWindowTest::TearDown();
    }
    static HDRPanoramaView* pano() { return s_pWindow->m_pPanoramaView; }

    // The grid as the series in view.
    void ShowGrid()
    {
        const QString path = m_Photos.filePath(QStringLiteral("grid.tif"));
        FIBITMAP* bmp = GridPanorama();
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE));
        FreeImage_Unload(bmp);
        window().loadExposureLatitude({ path }, true);
        int w = 0, h = 0;
        ASSERT_NE(window().getDisplayedImage(&w, &h), nullptr);
        // Stops here if the loader has scaled the grid, as the view test counts on the picture
        // exactly as drawn.
        ASSERT_EQ(QSize(w, h), QSize(kPanoW, kPanoH));
    }

    // Sends a press and one move, without a release. sendEvent delivers at once, so the speeds can
    // be read as soon as this returns; the next call starts with a new press.
    void Drag(QPoint from, QPoint to)
    {
        QWidget* viewport = pano()->m_pScrollArea->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(viewport->mapToGlobal(from)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        // Qt reports a move with NoButton as its cause and the held buttons in the argument after
        // it.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    // A delta of 120 is one notch of a usual wheel; the sign gives the direction.
    void Wheel(int delta)
    {
        QWidget* viewport = pano()->m_pScrollArea->viewport();
        QWheelEvent wheel(QPointF(50, 50), QPointF(viewport->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
};

} // namespace

TEST_F(PanoramaView, DragsSetSpeedsByDirectionAndInvertFlags)
{
    struct SCase
    {
        QPoint to;   // from (200, 200)
        bool verticalInvert, horizontalInvert;
        int yawSign, pitchSign;
    };
    // A flag turns round its own axis alone: 50 px up gives a negative pitch speed, or a positive
    // one with the vertical flag, and the yaw speed stays 0 in both.
    const SCase cases[] = {
        { { 200, 150 }, false, false, 0, -1 },   // upwards
        { { 200, 150 }, true, false, 0, 1 },
        { { 150, 200 }, false, false, 1, 0 },    // to the left
        { { 150, 200 }, false, true, -1, 0 },
        { { 260, 260 }, false, false, -1, 1 },
    };
    const auto sign = [](float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    for (const SCase& c : cases) {
        pano()->m_bMouseVerticalInvert = c.verticalInvert;
        pano()->m_bMouseHorizontalInvert = c.horizontalInvert;
        // setChecked() emits no clicked signal, so the slot is called by hand. The tour thus runs
        // at the start of each case, and the drag has to end it.
        pano()->m_pAutoButton->setChecked(true);
        pano()->autoClicked();
        Drag(QPoint(200, 200), c.to);
        EXPECT_EQ(sign(pano()->m_fYawSpeed), c.yawSign) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(sign(pano()->m_fPitchSpeed), c.pitchSign) << c.to.x() << "," << c.to.y();
        EXPECT_FALSE(pano()->m_bAutoTour);
        EXPECT_FALSE(pano()->m_pAutoButton->isChecked());
    }
    // 50 px up at zoom 1.3: 50 / -7500 / sqrt(1.3)
    pano()->m_bMouseVerticalInvert = false;
    // The tours started above moved the zoom's target, but calcView has not run since, so the zoom
    // itself is still 1.3. The result is about -0.00585.
    Drag(QPoint(200, 200), QPoint(200, 150));
    EXPECT_FLOAT_EQ(pano()->m_fPitchSpeed, 50.0f / -7500.0f / std::sqrt(1.3f));
}

TEST_F(PanoramaView, PitchStopsExactlyAtTheLimit)
{
    for (float direction : { 1.0f, -1.0f }) {
        // Starts about 0.07 short of the limit with a speed that carries it past in one step. The
        // exact comparison shows a clamp, and the second calcView that the pitch rests there.
        pano()->m_fPitch = 1.5f * direction;
        pano()->m_fPitchSpeed = 0.5f * direction;
        pano()->calcView();
        EXPECT_EQ(pano()->m_fPitch, 1.5707963f * direction);
        EXPECT_EQ(pano()->m_fPitchSpeed, 0.0f);
        pano()->calcView();
        EXPECT_EQ(pano()->m_fPitch, 1.5707963f * direction);
    }
}

TEST_F(PanoramaView, WheelZoomEndsWithinItsLimitsAndEndsTheTour)
{
    for (int delta : { -120, 120 }) {
        pano()->resetClicked();
        // Sixty notches are enough to reach either limit from the reset zoom, so the surplus turns
        // must leave the target at 0.5 or 5.
        for (int i = 0; i < 60; ++i) {
            Wheel(delta);
            pano()->calcView();
        }
        EXPECT_FLOAT_EQ(pano()->m_fTargetZoom, delta < 0 ? 0.5f : 5.0f);
    }
    // the tour aims at zoom 1 and stops for a wheel turn
    pano()->m_pAutoButton->setChecked(true);
    pano()->autoClicked();
    EXPECT_TRUE(pano()->m_bAutoTour);
    EXPECT_FLOAT_EQ(pano()->m_fTargetZoom, 1.0f);
    EXPECT_EQ(pano()->m_fYawSpeed, 0.0f);
    // One calcView moves the tour on by two steps, so the count before the call is kept for the
    // comparison.
    const int step = pano()->m_iTourStep;
    pano()->calcView();
    EXPECT_EQ(pano()->m_iTourStep, step + 2);
    Wheel(120);
    EXPECT_FALSE(pano()->m_bAutoTour);
    EXPECT_FALSE(pano()->m_pAutoButton->isChecked());
    // a wheel turn with the left button held does nothing
    const float target = pano()->m_fTargetZoom;
    QWidget* viewport = pano()->m_pScrollArea->viewport();
    // Wheel() sends no held button, so this event is built by hand.
    QWheelEvent held(QPointF(50, 50), QPointF(viewport->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                     Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &held);
    EXPECT_EQ(pano()->m_fTargetZoom, target);
}

TEST_F(PanoramaView, ShowsTheGridCentreAndRendersNothingAtRest)
{
    ShowGrid();
    pano()->resetClicked();
    // With the yaw speed at 0, calcView draws the start direction itself and not one further
    // along.
    pano()->m_fZoom = 1.0f;
    pano()->m_fYawSpeed = 0.0f;
    pano()->calcView();
    const QImage frame = pano()->m_pViewLabel->pixmap().toImage();
    ASSERT_EQ(frame.size(), QSize(pano()->m_iViewWidth, pano()->m_iViewHeight));
    // yaw -1.57, pitch 0: the middle of the view looks at the middle of the picture
    EXPECT_TRUE(Red(frame.pixel(frame.width() / 2, frame.height() / 2)));
    // The block is 47 of 1000 columns wide, about 17 degrees, so a point well to the side and one
    // well above must miss it.
    EXPECT_FALSE(Red(frame.pixel(frame.width() / 4, frame.height() / 2)));
    EXPECT_FALSE(Red(frame.pixel(frame.width() / 2, frame.height() / 8)));

    // at rest: no frame is rendered until something moves
    const qint64 shown = pano()->m_pViewLabel->pixmap().cacheKey();
    pano()->m_pViewLabel->m_fLastRenderMs = -1.0f;
    pano()->calcView();
    EXPECT_EQ(pano()->m_pViewLabel->pixmap().cacheKey(), shown);
    EXPECT_EQ(pano()->m_pViewLabel->m_fLastRenderMs, -1.0f);
    Drag(QPoint(200, 200), QPoint(190, 200));
    pano()->calcView();
    EXPECT_NE(pano()->m_pViewLabel->pixmap().cacheKey(), shown);
    EXPECT_GE(pano()->m_pViewLabel->m_fLastRenderMs, 0.0f);
}

TEST_F(PanoramaView, InvertFlagsRoundTripThroughTheSettingsFile)
{
    pano()->show();
    EXPECT_FALSE(pano()->m_pVerticalInvertButton->isChecked());
    ASSERT_NE(pano()->m_pFrameTimer, nullptr);
    EXPECT_EQ(pano()->m_pFrameTimer->interval(), int(pano()->m_fFrameInterval));
    QTest::mouseClick(pano()->m_pVerticalInvertButton, Qt::LeftButton);
    EXPECT_TRUE(pano()->m_bMouseVerticalInvert);
    {
        // Reads the file while the viewer is still open, so the click itself must have written it.
        // The keys have to match the file's own spelling.
        const QSettings ini(HDRPanoramaView::settingsPath(), QSettings::IniFormat);
        EXPECT_EQ(ini.value("mousevertikalinvert").toString(), QStringLiteral("true"));
        EXPECT_EQ(ini.value("mousehorizontalinvert").toString(), QStringLiteral("false"));
    }
    pano()->done(0);
    EXPECT_EQ(pano()->m_pFrameTimer, nullptr);
    // Flag and button are cleared in memory, so that only the file can bring the vertical flag
    // back on the next show().
    pano()->m_bMouseVerticalInvert = false;
    pano()->m_pVerticalInvertButton->setChecked(false);
    // The temporary is destroyed at the end of this statement, which writes the value out before
    // show() reads the file.
    QSettings(HDRPanoramaView::settingsPath(), QSettings::IniFormat).setValue("mousehorizontalinvert", true);
    pano()->show();
    EXPECT_TRUE(pano()->m_bMouseVerticalInvert);
    EXPECT_TRUE(pano()->m_bMouseHorizontalInvert);
    EXPECT_TRUE(pano()->m_pVerticalInvertButton->isChecked());
    EXPECT_TRUE(pano()->m_pHorizontalInvertButton->isChecked());
}
