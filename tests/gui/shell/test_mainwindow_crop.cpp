/*
 * Tests how a relative crop rectangle becomes pixels and what an accepted crop does to the series.
 * Three stages are covered: calcCropRect clamps, orders and fits the aspect ratio;
 * CalcCropRectCoordsFromCropData widens the result to at least 500 pixels a side where the image
 * allows; the OnImageCrop slot opens the modal crop window and cuts the images. Because the slot
 * blocks in that window, its answer is queued before the slot is called, and a watchdog tells
 * whether a dialog was left unanswered.
 */
#include "tests/gui/shell/calc_fixture.h"

#include "gui/tools/crop/crop_label.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/hdr_messagebox.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;

class MainWindowCrop : public CCalcWindowTest
{
protected:
    // An empty series of the given full size (only its size is read).
    void SizedSeries(int w, int h)
    {
        ASSERT_TRUE(window().prepareExposureSeries());
        window().m_pExposureSeries->m_iWidth = w;
        window().m_pExposureSeries->m_iHeight = h;
    }
};

// A ratio of 0 leaves the shape free; otherwise it is width divided by height, as in 2 for 3000 x
// 1500.
SCropData Crop(float left, float top, float right, float bottom, float ratio = 0.0f)
{
    SCropData d;
    d.rectCrop.Set(left, top, right, bottom);
    d.fAspectRatio = ratio;
    return d;
}

TEST_F(MainWindowCrop, CropRectangleClampsOrdersAndKeepsTheAspectRatio)
{
    struct SCase
    {
        const char* name;
        SCropData data;
        int w, h, x1, x2, y1, y2;
    };
    // The second edge is exclusive and a rectangle keeps at least one pixel: a right edge of 0
    // gives 0..1, a left edge of 1 gives 3999..4000. A ratio shrinks the side that is too long
    // about its centre: a square in 4000 x 3000 runs from (4000 - 3000) / 2 = 500 to 3500; ratio 2
    // in 3000 x 2000 is 1500 high, 250 to 1750. Swapped edges are put in order: 0.75 and 0.25 of
    // 4000 give 1000..3000.
    const SCase cases[] = {
        {"full, free", Crop(0, 0, 1, 1), 4000, 3000, 0, 4000, 0, 3000},
        {"right 0", Crop(0, 0, 0, 1), 4000, 3000, 0, 1, 0, 3000},
        {"left 1", Crop(1, 0, 1, 1), 4000, 3000, 3999, 4000, 0, 3000},
        {"outside", Crop(-0.5f, -1, 2, 3), 4000, 3000, 0, 4000, 0, 3000},
        {"square 4000", Crop(0, 0, 1, 1, 1), 4000, 3000, 500, 3500, 0, 3000},
        {"square 3000", Crop(0, 0, 1, 1, 1), 3000, 2000, 500, 2500, 0, 2000},
        {"ratio 1.5 unchanged", Crop(0, 0, 1, 1, 1.5f), 3000, 2000, 0, 3000, 0, 2000},
        {"ratio 2", Crop(0, 0, 1, 1, 2), 3000, 2000, 0, 3000, 250, 1750},
        {"square at the left edge shifted in", Crop(0, 0, 0.1f, 1, 1), 1000, 1000, 0, 100, 450, 550},
        {"inverted edges", Crop(0.75f, 0.8f, 0.25f, 0.2f), 4000, 3000, 1000, 3000, 600, 2400},
        {"inverted and empty", Crop(0.5f, 0.5f, 0.5f, 0.5f), 4000, 3000, 2000, 2001, 1500, 1501},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int x1 = -1, x2 = -1, y1 = -1, y2 = -1, width = -1, height = -1;
        HDRMainWindow::calcCropRect(&c.data, c.w, c.h, &x1, &x2, &y1, &y2, &width, &height);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(x2, c.x2);
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(y2, c.y2);
        EXPECT_EQ(width, c.x2 - c.x1);
        EXPECT_EQ(height, c.y2 - c.y1);
    }
    // null outputs are skipped
    const SCropData full = Crop(0, 0, 1, 1, 1);
    int width = 0;
    HDRMainWindow::calcCropRect(&full, 4000, 3000, nullptr, nullptr, nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 3000);
}

TEST_F(MainWindowCrop, SeriesRectangleGrowsToTheMinimumAndStopsAtTheImage)
{
    HDRMainWindow& w = window();
    qint32 x1 = -1, x2 = -1, y1 = -1, y2 = -1;
    // no series
    const SCropData full = Crop(0, 0, 1, 1);
    EXPECT_EQ(w.CalcCropRectCoordsFromCropData(&full, &x1, &x2, &y1, &y2), -2);
    EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({0, 500, 0, 500}));

    struct SCase
    {
        const char* name;
        int w, h;
        SCropData data;
        qint32 result, x1, x2, y1, y2;
    };
    // -9 reports that a side fell short of 500, not that the outputs are unusable. Growth is about
    // the centre, then shifted into the image: 0.4875..0.5125 of 4000 is 1950..2050, so
    // 1750..2250; at the left, 0..100 would become -200..300 and is moved to 0..500; at the
    // bottom, 2700..3000 becomes 2500..3000. An image 400 wide cannot reach 500 and yields its
    // full width, still with -9.
    const SCase cases[] = {
        {"whole", 4000, 3000, Crop(0, 0, 1, 1), 0, 0, 4000, 0, 3000},
        {"100 in the middle", 4000, 3000, Crop(0.4875f, 0, 0.5125f, 1), -9, 1750, 2250, 0, 3000},
        {"100 at the left", 4000, 3000, Crop(0, 0, 0.025f, 1), -9, 0, 500, 0, 3000},
        {"low at the bottom", 4000, 3000, Crop(0, 0.9f, 1, 1), -9, 0, 4000, 2500, 3000},
        {"narrow image", 400, 3000, Crop(0.25f, 0, 0.75f, 1), -9, 0, 400, 0, 3000},
        {"no data", 4000, 3000, SCropData(), 0, 0, 4000, 0, 3000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SizedSeries(c.w, c.h);
        EXPECT_EQ(w.CalcCropRectCoordsFromCropData(&c.data, &x1, &x2, &y1, &y2), c.result);
        EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({c.x1, c.x2, c.y1, c.y2}));
        int width = 0, height = 0;
        w.calcCropSize(&c.data, &width, &height);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        delete w.m_pExposureSeries;
        w.m_pExposureSeries = nullptr;
    }
    SizedSeries(4000, 3000);
    // Missing crop data gives the same -2 as a missing series, whereas missing outputs are skipped
    // and the result stays 0.
    EXPECT_EQ(w.CalcCropRectCoordsFromCropData(nullptr, &x1, &x2, &y1, &y2), -2);
    EXPECT_EQ(w.CalcCropRectCoordsFromCropData(&full, nullptr, nullptr, nullptr, nullptr), 0);
}

// Answers the crop window when it runs: the picture's relative rectangle
// (free ratio) set, then accepted or cancelled.
void AnswerCropWindow(float left, float top, float right, float bottom, bool accept, std::function<void()> then = {})
{
    // Captured by value, as the handler runs after this function has returned, when the modal
    // window opens.
    TestSupport::AnswerNextModal([=](QWidget* modal) {
        auto* crop = dynamic_cast<CCropWindow*>(modal);
        ASSERT_NE(crop, nullptr);
        crop->SetAspect(CAspectRatio::eFREE);
        Helper::CClampedRectF rel;
        rel.Set(left, top, right, bottom);
        crop->m_pLabel->m_pSelection->SetRelativeRect(rel);
        // Runs while the window is still open and the series uncut: the moment to read the
        // rectangle or to queue an answer for a dialog that accepting brings up.
        if (then)
            then();
        if (accept)
            crop->OnAccept();
        else
            crop->OnReject();
    });
}

TEST_F(MainWindowCrop, AcceptedCropCutsEveryImageAndThePainterAfterTheWarning)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    ASSERT_NE(w.m_pCropWindow, nullptr);
    ASSERT_NE(w.m_pSelectivePainter, nullptr);
    w.m_pSelectivePainter->clearOperations();
    const CExposure* first = series->m_vExposures[0];
    const std::vector<uint16_t> before(first->m_pImage, first->m_pImage + size_t(kW) * kH * 3);
    // about 480 x 400 pixels: widened to 500 about its centre, the full height
    const TestSupport::CModalWatchdog watchdog;
    QString warning;
    qint32 x1 = -1, x2 = -1, y1 = -1, y2 = -1, result = 0;
    AnswerCropWindow(0.1f, 0.1f, 0.9f, 0.9f, true, [&] {
        // what the accepted rectangle gives on the uncut series
        EXPECT_TRUE(w.m_pCropWindow->m_pLabel->m_pSelection->HasCrop());
        SCropData snap;
        snap.rectCrop = w.m_pCropWindow->m_pLabel->m_pSelection->GetRelativeRect();
        // Must be taken before accepting: afterwards the series is smaller, and the same relative
        // rectangle would give other pixels.
        result = w.CalcCropRectCoordsFromCropData(&snap, &x1, &x2, &y1, &y2);
        // Queued inside the first answer so that it meets the warning, which opens once the crop
        // is accepted.
        TestSupport::AnswerNextModal([&](QWidget* modal) {
            if (auto* box = dynamic_cast<HDRMessageBox*>(modal)) {
                warning = box->text();
                EXPECT_EQ(box->yesButton(), nullptr);
                box->noButton()->click();
            }
        });
    });
    testing::internal::CaptureStdout();
    QMetaObject::invokeMethod(&w, "OnImageCrop");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(result, -9);
    EXPECT_EQ(warning, QStringLiteral("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst"));
    // the geometry was recomputed: the crop window's data reset
    EXPECT_FALSE(w.m_pCropWindow->m_Settings.bCropUsed);
    // 60..540 x 50..450 within a label pixel, widened
    EXPECT_NEAR(x1, 50, 2);
    // 480 pixels from 60 to 540 grow about 300 to 50..550; rounding may add one, hence 500 or 501.
    EXPECT_GE(x2 - x1, 500);
    EXPECT_LE(x2 - x1, 501);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 500);
    EXPECT_NE(log.find("Crop to (" + std::to_string(x1) + ",0) - (" + std::to_string(x2) + ",500)"),
              std::string::npos) << log;
    EXPECT_EQ(w.m_pSelectivePainter->operations(), QStringList({QStringLiteral("crop %1,0,%2,500").arg(x1).arg(x2)}));
    EXPECT_EQ(series->m_iWidth, x2 - x1);
    EXPECT_EQ(series->m_iHeight, 500);
    for (const CExposure* e : series->m_vExposures) {
        EXPECT_EQ(e->m_iWidth, x2 - x1);
        EXPECT_EQ(e->m_iHeight, 500);
    }
    // Rows are now cw pixels long, not kW. With x1 = 50, cw = 500 and kW = 600, row 250 starts at
    // value 250 * 500 * 3 = 375000 in the cut image and at (250 * 600 + 50) * 3 = 450150 in the
    // copy.
    const int cw = x2 - x1;
    // pixel (0, y) of the crop is pixel (x1, y) of the original
    for (int y : {0, 250, 499})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(first->m_pImage[(size_t(y) * cw) * 3 + c], before[(size_t(y) * kW + x1) * 3 + c]);
}

TEST_F(MainWindowCrop, CancelledOrRefusedCropChangesNothing)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = MakeSeries(3);
    w.m_pSelectivePainter->clearOperations();
    const TestSupport::CModalWatchdog watchdog;
    AnswerCropWindow(0.1f, 0.1f, 0.9f, 0.9f, false);
    QMetaObject::invokeMethod(&w, "OnImageCrop");
    EXPECT_EQ(series->m_iWidth, kW);
    EXPECT_TRUE(w.m_pSelectivePainter->operations().isEmpty());
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_FALSE(w.m_pPresetsDockWidget->previewTimer()->isActive());

    // in the post-processing view the preset previews pause and resume
    w.postProcessingAct->setChecked(true);
    // The counter may already hold earlier stops, so the pause is checked as a difference of one.
    const int stops = w.m_pPresetsDockWidget->previewStopCount();
    AnswerCropWindow(0.1f, 0.1f, 0.9f, 0.9f, false);
    QMetaObject::invokeMethod(&w, "OnImageCrop");
    w.postProcessingAct->setChecked(false);
    EXPECT_EQ(w.m_pPresetsDockWidget->previewStopCount(), stops + 1);
    EXPECT_TRUE(w.m_pPresetsDockWidget->previewTimer()->isActive());
    w.m_pPresetsDockWidget->stopPreviewCalculation();
    EXPECT_EQ(series->m_iWidth, kW);

    // filter-plug-in mode: notice 0, the crop window is not even shown
    w.m_strPluginType = QStringLiteral("FILTER");
    QString text;
    TestSupport::AnswerNextMessageBox(&text);
    QMetaObject::invokeMethod(&w, "OnImageCrop");
    // Left set, the mode would go on refusing crops in later uses of the window.
    w.m_strPluginType.clear();
    EXPECT_EQ(text, QStringLiteral("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht "
                                   "ausgeführt werden."));
    EXPECT_EQ(series->m_iWidth, kW);
    EXPECT_FALSE(watchdog.Fired());
}

} // namespace
