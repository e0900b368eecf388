/*
 * Runs the main window's operations on a whole exposure series and checks their effect on the
 * exposures themselves: order and selection, rotation and mirroring, and the painted weight maps.
 * The transform and de-ghosting tests fill the maps with a known ramp, take a snapshot, call the
 * window and compare with a second snapshot. Whether an operation recomputed the result is read
 * from the fixture's count of fusion calls. Messages that would block are answered in advance, so
 * the answer has to be queued before the call that shows them.
 */
#include "tests/gui/shell/calc_fixture.h"

#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QMessageBox>

#include <vector>

namespace {

using TestSupport::CCalcWindowTest;

class MainWindowSeriesOps : public CCalcWindowTest
{
protected:
    // Every image and painted weight map of the series, at both sizes.
    struct SSnapshot
    {
        std::vector<std::vector<uint16_t>> images;
        std::vector<std::vector<int16_t>> maps;
        std::vector<int> sizes;
        bool operator==(const SSnapshot&) const = default;
    };
    // Copies the pixel data instead of keeping pointers, so a snapshot stays valid when an
    // operation changes or replaces the buffers. The sizes are stored too, because a turned image
    // has the same number of pixels as before.
    static SSnapshot Snapshot(const CExposureSeries* s)
    {
        SSnapshot out;
        for (const CExposure* e : s->m_vExposures) {
            const size_t full = size_t(e->m_iWidth) * e->m_iHeight;
            const size_t prev = size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight;
            out.images.emplace_back(e->m_pImage, e->m_pImage + full * 3);
            out.images.emplace_back(e->m_pPreview, e->m_pPreview + prev * 3);
            out.maps.emplace_back(e->m_pManualWeight, e->m_pManualWeight + full);
            out.maps.emplace_back(e->m_pManualWeightPreview, e->m_pManualWeightPreview + prev);
            out.sizes.insert(out.sizes.end(), {e->m_iWidth, e->m_iHeight, e->m_iPreviewWidth, e->m_iPreviewHeight});
        }
        return out;
    }
    // Painted maps that are not symmetric, so that any transform shows.
    static void PaintRamps(CExposureSeries* s)
    {
        int k = 0;
        for (CExposure* e : s->m_vExposures) {
            for (int i = 0; i < e->m_iWidth * e->m_iHeight; ++i)
                e->m_pManualWeight[i] = int16_t((i * 7 + k) % 20000 - 10000);
            for (int i = 0; i < e->m_iPreviewWidth * e->m_iPreviewHeight; ++i)
                e->m_pManualWeightPreview[i] = int16_t((i * 3 + k) % 20000 - 10000);
            k += 1000;
        }
    }
};

TEST_F(MainWindowSeriesOps, InvertingAndSkippingReorderAndSelectExposures)
{
    HDRMainWindow& w = window();
    w.invertExposureOrder();   // without a series: nothing
    w.setSkipImages(2);

    CExposureSeries* s = MakeSeries(5, false);
    // Holds the exposure pointers in their first order; inverting the series does not change this
    // copy.
    const QVector<CExposure*> order = s->m_vExposures;
    w.invertExposureOrder();
    EXPECT_EQ(s->m_vExposures, QVector<CExposure*>({order[4], order[3], order[2], order[1], order[0]}));
    w.invertExposureOrder();
    EXPECT_EQ(s->m_vExposures, order);
    delete w.m_pExposureSeries;
    // Cleared at once, so that the window does not keep a pointer to the deleted series while the
    // next one is made.
    w.m_pExposureSeries = nullptr;

    s = MakeSeries(7, false);
    auto active = [s] {
        std::vector<int> on;
        for (int i = 0; i < int(s->m_vExposures.size()); ++i)
            if (s->m_vExposures[i]->m_bActive)
                on.push_back(i);
        return on;
    };
    struct SCase
    {
        int n;
        std::vector<int> on;
    };
    // With n above 0 the expected indices are the multiples of n, so 3 leaves 0, 3 and 6 of seven;
    // 0 and negative values activate everything. Going from 3 to 2 must switch 2 and 4 back on,
    // which shows that each call starts from all exposures and not from the previous selection.
    for (const SCase& c : {SCase{3, {0, 3, 6}}, SCase{2, {0, 2, 4, 6}}, SCase{0, {0, 1, 2, 3, 4, 5, 6}},
                           SCase{3, {0, 3, 6}}, SCase{-4, {0, 1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.n);
        w.setSkipImages(c.n);
        EXPECT_EQ(active(), c.on);
    }
    w.setSkipImages(3);
    w.activateAllExposures();
    EXPECT_EQ(active(), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_GT(Calls(kFusion), 0);   // each recomputes
}

TEST_F(MainWindowSeriesOps, TransformsAndTheirInversesRestoreEveryImageAndMap)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(3);
    PaintRamps(s);
    ASSERT_NE(w.m_pSelectivePainter, nullptr);
    w.m_pSelectivePainter->clearOperations();
    const SSnapshot before = Snapshot(s);
    QStringList events;
    // The sink refers to the local events list, so it is removed below before that list goes out
    // of scope.
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });

    w.RotateLeft();
    // A quarter turn swaps width and height, in each exposure as well as in the series.
    EXPECT_EQ(s->m_vExposures[0]->m_iWidth, kH);
    EXPECT_EQ(s->m_iWidth, kH);
    w.RotateRight();
    EXPECT_TRUE(Snapshot(s) == before);
    w.Mirror();
    // Without this check a transform that did nothing would also pass the comparison after its
    // second call.
    EXPECT_FALSE(Snapshot(s) == before);
    w.Mirror();
    EXPECT_TRUE(Snapshot(s) == before);
    w.Flip();
    EXPECT_FALSE(Snapshot(s) == before);
    w.Flip();
    EXPECT_TRUE(Snapshot(s) == before);
    HDRMainWindow::setUsageEventSink(nullptr);
    EXPECT_EQ(w.m_pSelectivePainter->operations(),
              QStringList({"rotateLeft", "rotateRight", "mirror", "mirror", "flip", "flip"}));
    EXPECT_EQ(events, QStringList({"0415_RotateLeft", "0414_RotateRight", "0412_Mirror", "0412_Mirror", "0413_Flip",
                                   "0413_Flip"}));
    EXPECT_GT(Calls(kFusion), 0);
}

TEST_F(MainWindowSeriesOps, RotationInFilterPluginModeShowsNoticeZeroAndChangesNothing)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(3);
    PaintRamps(s);
    w.m_pSelectivePainter->clearOperations();
    const SSnapshot before = Snapshot(s);
    w.m_strPluginType = QStringLiteral("FILTER");
    const TestSupport::CModalWatchdog watchdog;
    int notices = 0;
    // Sends both rotations through the same check; notices keeps counting across the loop and must
    // end at 2.
    for (void (HDRMainWindow::*rotate)() : {&HDRMainWindow::RotateLeft, &HDRMainWindow::RotateRight}) {
        QString text;
        TestSupport::AnswerNextMessageBox(&text, &notices);
        (w.*rotate)();
        EXPECT_EQ(text, QStringLiteral("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht "
                                       "ausgeführt werden."));
    }
    // mirroring keeps the size and is allowed
    w.Mirror();
    w.m_strPluginType.clear();
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(w.m_pSelectivePainter->operations(), QStringList({"mirror"}));
    // The second mirroring undoes the first, so equality with the first snapshot also proves that
    // the refused rotations left images and maps alone.
    w.Mirror();
    EXPECT_TRUE(Snapshot(s) == before);
}

TEST_F(MainWindowSeriesOps, DeGhostingControlsReplaceOrClearThePaintedMaps)
{
    HDRMainWindow& w = window();
    w.applyDeGhostSettings(true);   // without a series: nothing
    w.clearWeightMapsAndUpdate(true);
    w.updateOperatorIfSeries();
    EXPECT_EQ(Calls(kFusion), 0);

    CExposureSeries* s = MakeSeries(3);
    // Counts painted pixels in the full-size maps of all exposures; the preview maps are not
    // included.
    auto painted = [s] {
        size_t nonZero = 0;
        for (const CExposure* e : s->m_vExposures)
            for (int i = 0; i < e->m_iWidth * e->m_iHeight; ++i)
                nonZero += e->m_pManualWeight[i] != 0;
        return nonZero;
    };
    PaintRamps(s);
    // With false the maps are cleared without a new fusion; with true, below, the result is
    // recomputed too. The ramps are painted again in between, so that the second call has
    // something to clear.
    w.clearWeightMapsAndUpdate(false);
    EXPECT_EQ(painted(), 0u);
    EXPECT_EQ(Calls(kFusion), 0);
    PaintRamps(s);
    w.clearWeightMapsAndUpdate(true);
    EXPECT_EQ(painted(), 0u);
    EXPECT_GT(Calls(kFusion), 0);

    // the ramp is replaced by what de-ghosting writes from scratch
    PaintRamps(s);
    w.applyDeGhostSettings(false);
    const SSnapshot first = Snapshot(s);
    PaintRamps(s);
    w.applyDeGhostSettings(false);
    EXPECT_TRUE(Snapshot(s) == first);
    // Earlier calls have already raised the counter, so the check needs the value from just before
    // the update.
    const int before = Calls(kFusion);
    w.updateOperatorIfSeries();
    EXPECT_GT(Calls(kFusion), before);
}

} // namespace
