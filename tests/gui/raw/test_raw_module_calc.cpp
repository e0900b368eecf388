// The RAW adjust module's preview calculation: one job at a time on the
// calculation thread, the queue of pending labels, the busy indicator and
// the thread's failure handling.

#include "raw_module_fixture.h"

#include "foundation/raw_module_statics.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>

#include <stdexcept>
#include <vector>

namespace {

using RawModuleTest::CRawModuleTest;

// A plain label of the module for the indicator and job checks.
class CCalcProbeLabel : public CRawModuleLabel
{
public:
    CCalcProbeLabel(bool small) : CRawModuleLabel(nullptr, small) {}
    Helper::CGrowingBuffer<unsigned short int>& GetResultBuffer() override { return m_Buffer; }
    // The count lets a test tell an image that was shown from one that ShowImage turned away.
    void OnImageShown(const Helper::SImageDataRef&) override { ++m_iShown; }

    Helper::CGrowingBuffer<unsigned short int> m_Buffer;
    int m_iShown = 0;
};

// Stands in for a job that fails halfway. An exception that left QThread's run() would end the
// whole program, so the base class has to catch it and let the thread finish.
class CThrowingCalcThread : public CRawModuleCalcThread
{
public:
    using CRawModuleCalcThread::CRawModuleCalcThread;

protected:
    void Process() override { throw std::runtime_error("calc failed"); }
};

// Whether any pixel of the rendered label differs from the fill colour.
bool CalcIndicatorDrawn(CRawModuleLabel& label, const QSize& size)
{
    label.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 10));
    // Rendering without DrawWindowBackground keeps the fill colour wherever the label paints
    // nothing; with it the background alone would count as something drawn.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(10, 200, 10).rgb())
                return true;
    return false;
}

TEST_F(CRawModuleTest, PreviewThenVisibleThumbnailsAreServedOneAfterAnother)
{
    MakeSeries(4, 0);
    CRawModule& d = Dialog();
    // Thumbnails out of view are not computed, so the height must be raised before the dialog
    // opens, or the boxes at the bottom would stay pending and the expected order would not come
    // about.
    d.setFixedSize(d.m_iWidth, 1400);   // room for all four boxes
    OpenDialog();
    ASSERT_TRUE(Drain(d));
    ASSERT_EQ(d.m_pExposureStrip->m_Exposures.size(), 4);

    // This is also the expected order of service: the preview first, then the strip's boxes in
    // their own order.
    std::vector<CRawModuleLabel*> labels{d.m_pImage};
    for (CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
        labels.push_back(box->m_pLabel);
    std::vector<CRawModuleLabel*> finished;
    bool overlapped = false;
    // Qt calls slots in the order of connection. These are connected after the dialog is open, so
    // its own slot has run by the time the states are read here.
    for (CRawModuleLabel* label : labels)
        QObject::connect(label, &CRawModuleLabel::SigUpdate, &d, [&, label](quint32 flags) {
            // Other flag values on this signal do not report a finished calculation and must not
            // enter the list.
            if (flags != 4)
                return;
            finished.push_back(label);
            // the dialog's update has already started the next one: only it runs
            int running = 0;
            for (CRawModuleLabel* other : labels)
                running += other->m_bCalcRunning ? 1 : 0;
            // The result is kept once set, so an overlap at any one finish fails the test even if
            // later ones are in order.
            overlapped = overlapped || running > 1 || label->m_bCalcRunning;
        });

    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.7f);
    d.OnUpdate(7);
    // the preview runs first; every thumbnail waits for its turn
    EXPECT_TRUE(d.m_pImage->m_bCalcRunning);
    for (size_t i = 1; i < labels.size(); ++i) {
        EXPECT_TRUE(labels[i]->m_bCalcPending);
        EXPECT_FALSE(labels[i]->m_bCalcRunning);
    }
    ASSERT_TRUE(Drain(d));
    // Comparing whole vectors checks order and number together: five finishes for one preview and
    // four thumbnails, none missing and none twice.
    EXPECT_EQ(finished, labels);
    EXPECT_FALSE(overlapped);
    for (CRawModuleLabel* label : labels) {
        EXPECT_FALSE(label->m_bCalcPending);
        EXPECT_FALSE(label->pixmap().isNull());
    }
    EXPECT_FALSE(d.m_bInputCaptured);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // the thumbnails were computed at thumbnail size
    int tw = 0, th = 0;
    const CExposure* first = m_pSeries->m_vExposures[0];
    CExposureSeries::CalcRAWPreviewSize(first->m_iPreviewWidth, first->m_iPreviewHeight, &tw, &th);
    EXPECT_EQ(labels[1]->pixmap().size(), QSize(tw, th));
    EXPECT_EQ(d.m_pImage->pixmap().size(), QSize(first->m_iPreviewWidth, first->m_iPreviewHeight));
}

TEST_F(CRawModuleTest, PreviewShowsTheAdjustedImage)
{
    MakeSeries(2, 1);
    CRawModule& d = OpenDialog();
    ASSERT_TRUE(Drain(d));
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.9f);
    d.OnUpdate(1);
    ASSERT_TRUE(Drain(d));
    ASSERT_EQ(d.m_pImage->m_iExposureIndex, 1);
    const CExposure* master = m_pSeries->m_vExposures[1];
    const int w = master->m_iPreviewWidth, h = master->m_iPreviewHeight;
    // Three 16-bit channels per pixel. Converting w first makes the whole product a size_t instead
    // of an int.
    std::vector<uint16_t> expected(size_t(w) * h * 3);
    SRawModuleData record;
    // Only the value block is copied; whatever else the record holds keeps its initial state.
    static_cast<SRawModuleValueBlock&>(record) = d.m_WorkingData;
    // The reference comes from calling the series directly on the untouched preview, so the test
    // compares the dialog's whole path, thread included, with the bare calculation.
    m_pSeries->CalcRAWAdjustOnBuffer(record, w, h, master->m_pPreview, expected.data(), -1, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(d.m_pImage->m_ResultImage.IsValid());
    // the adjustment changed the picture
    EXPECT_FALSE(std::equal(expected.begin(), expected.end(), master->m_pPreview));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), d.m_pImage->m_ResultImage.m_pData));
    // the source stays as it was
    EXPECT_EQ(d.m_pImage->m_SourceImage.m_pData, master->m_pPreview);
    const QImage shown = d.m_pImage->pixmap().toImage();
    // Column 3 of row 2 starts at value (2 * w + 3) * 3, which is its red channel. The shift keeps
    // the high byte, so 30000 would be shown as 117.
    EXPECT_EQ(qRed(shown.pixel(3, 2)), expected[(size_t(2) * w + 3) * 3] >> 8);
    EXPECT_EQ(d.m_pImage->m_iShownImage, 2);
}

TEST_F(CRawModuleTest, ScrolledOutThumbnailWaitsUntilScrolledIn)
{
    MakeSeries(6, 0);
    CRawModule& d = OpenDialog();
    ASSERT_TRUE(Drain(d));
    d.OnUpdate(7);
    ASSERT_TRUE(Drain(d));
    CRawModuleExposureSeries* strip = d.m_pExposureStrip;
    CRawModuleExposureLabel* top = strip->m_Exposures.front()->m_pLabel;
    CRawModuleExposureLabel* bottom = strip->m_Exposures.back()->m_pLabel;
    // If all six boxes fitted into the strip, nothing would be left waiting and the rest would
    // prove nothing, so the test stops here in that case.
    ASSERT_TRUE(bottom->visibleRegion().isEmpty()) << "the strip shows every box";
    EXPECT_FALSE(top->m_bCalcPending);
    EXPECT_FALSE(top->pixmap().isNull());
    EXPECT_TRUE(bottom->m_bCalcPending);
    EXPECT_TRUE(bottom->pixmap().isNull());
    // staying out of view keeps it pending through later updates
    d.OnUpdate(4);
    ASSERT_TRUE(Drain(d));
    EXPECT_TRUE(bottom->m_bCalcPending);

    // The spy starts after the earlier jobs are done, so its count comes from scrolling alone. The
    // scroll bar signals directly, which is why the count can be checked without waiting.
    QSignalSpy asked(strip, &CRawModuleExposureSeries::SigUpdate);
    strip->verticalScrollBar()->setValue(strip->verticalScrollBar()->maximum());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().front().toUInt(), 4u);
    ASSERT_TRUE(Drain(d));
    EXPECT_FALSE(bottom->m_bCalcPending);
    EXPECT_FALSE(bottom->pixmap().isNull());
    // scrolling with nothing pending asks for nothing
    asked.clear();
    // Boxes between the two ends may still be pending, and scrolling past them would rightly ask
    // for an update. Clearing the flags by hand creates the state to be tested.
    for (CRawModuleExposure* box : strip->m_Exposures)
        box->m_pLabel->m_bCalcPending = false;
    strip->verticalScrollBar()->setValue(strip->verticalScrollBar()->minimum());
    EXPECT_EQ(asked.count(), 0);
}

TEST_F(CRawModuleTest, IndicatorOnlyAfterHalfASecondOfWaiting)
{
    MakeSeries(2, 0);
    CRawModule& d = OpenDialog();
    ASSERT_TRUE(Drain(d));
    CRawModuleImage* image = d.m_pImage;

    // a fast job never shows the indicator
    d.OnUpdate(1);
    bool everShown = false;
    QElapsedTimer clock;
    clock.start();
    // The loop outlasts the 500 ms delay and looks at the flag on every turn, since an indicator
    // that appeared only briefly would be missed by one check at the end.
    while (clock.elapsed() < 900) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        everShown = everShown || image->m_bShowIndicator;
    }
    ASSERT_FALSE(image->m_bCalcPending) << "the job took longer than the indicator's delay";
    EXPECT_FALSE(everShown);

    // a request that cannot start (a pick holds the capture) shows it after
    // 500 ms, its highlighted dot stepping backwards
    ASSERT_TRUE(d.BeginInputCapture(image));
    // The capture keeps the job from starting, so this call merely leaves the label pending, which
    // is the state the delay is measured in.
    d.OnUpdate(1);
    EXPECT_EQ(g_pRawModuleCalcThread, nullptr);
    QTest::qWait(350);
    EXPECT_TRUE(image->m_bCalcPending);
    EXPECT_FALSE(image->m_bShowIndicator);
    QTRY_VERIFY_WITH_TIMEOUT(image->m_bShowIndicator, 2000);
    const int step = image->m_iIndicatorStep;
    // Adding 15 modulo 16 is one step back without going negative: 5 becomes 4 and 0 becomes 15.
    QTRY_VERIFY_WITH_TIMEOUT(image->m_iIndicatorStep == (step + 15) % 16, 1000);
    // the first update after the pick starts the job
    d.EndInputCapture();
    // Even with no flag bit set an update starts what is already pending.
    d.OnUpdate(0);
    EXPECT_NE(g_pRawModuleCalcThread, nullptr);
    ASSERT_TRUE(Drain(d));
    EXPECT_FALSE(image->m_bShowIndicator);
}

TEST_F(CRawModuleTest, IndicatorNeedsRoomForItsDots)
{
    // Each pair lies on both sides of a limit: 90 pixels for the normal indicator and 54 for the
    // small one.
    const struct
    {
        bool small;
        int side;
        bool drawn;
    } cases[] = {{false, 89, false}, {false, 90, true}, {true, 53, false}, {true, 54, true}};
    for (const auto& c : cases) {
        CCalcProbeLabel label(c.small);
        label.m_bShowIndicator = true;
        EXPECT_EQ(CalcIndicatorDrawn(label, QSize(c.side, c.side)), c.drawn) << c.small << " " << c.side;
        // Another 40 pixels of width change nothing, as the shorter side decides: 129 x 89 still
        // draws no dots.
        EXPECT_EQ(CalcIndicatorDrawn(label, QSize(c.side + 40, c.side)), c.drawn) << c.small << " " << c.side;
        label.m_bShowIndicator = false;
        EXPECT_FALSE(CalcIndicatorDrawn(label, QSize(200, 200)));
    }
}

TEST_F(CRawModuleTest, MismatchedJobLeavesTheTargetAndEndsTheCapture)
{
    MakeSeries(1, 0);
    CRawModule& d = Dialog();
    CCalcProbeLabel label(false);
    std::vector<uint16_t> source(10 * 10 * 3, 30000);
    std::vector<uint16_t> target(10 * 8 * 3, 1234);
    // In turn: source and target differ in height, the source has no pixels, and the target has no
    // width. The target buffer is filled with 1234 beforehand so that any write into it would
    // show.
    const struct
    {
        Helper::SImageDataRef source, target;
    } jobs[] = {
        {{source.data(), QSize(10, 10)}, {target.data(), QSize(10, 8)}},
        {{nullptr, QSize(10, 8)}, {target.data(), QSize(10, 8)}},
        {{source.data(), QSize(10, 8)}, {target.data(), QSize(0, 8)}},
    };
    for (const auto& j : jobs) {
        label.m_ResultImage = j.target;
        // The mismatch is not refused at the start: the capture begins and the thread runs, and
        // its end has to release both although nothing was calculated.
        label.StartCalculation(SRawModuleCalcJob{j.source, j.target, d.m_WorkingData});
        EXPECT_TRUE(d.m_bInputCaptured);
        // The pointer is cleared through the event loop after the thread has ended, so the test
        // must keep processing events instead of just waiting for the thread.
        QTRY_VERIFY_WITH_TIMEOUT(g_pRawModuleCalcThread == nullptr, 5000);
        EXPECT_FALSE(d.m_bInputCaptured);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(std::all_of(target.begin(), target.end(), [](uint16_t v) { return v == 1234; }));
    }
    // while a capture is active no job starts
    ASSERT_TRUE(d.BeginInputCapture(nullptr));
    label.StartCalculation(SRawModuleCalcJob{jobs[0].source, jobs[0].target, d.m_WorkingData});
    EXPECT_EQ(g_pRawModuleCalcThread, nullptr);
    EXPECT_FALSE(label.m_bCalcRunning);
    d.EndInputCapture();
}

TEST_F(CRawModuleTest, ExceptionInTheThreadStillFinishesIt)
{
    std::vector<uint16_t> pixels(4 * 4 * 3, 7);
    const Helper::SImageDataRef ref(pixels.data(), QSize(4, 4));
    CThrowingCalcThread thread(nullptr, SRawModuleCalcJob{ref, ref, SRawModuleData()});
    // The spy has to exist before start(), because a thread that fails at once could finish before
    // a later connection is made.
    QSignalSpy finished(&thread, &QThread::finished);
    thread.start();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(thread.isFinished());
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint16_t v) { return v == 7; }));
}

TEST_F(CRawModuleTest, DisplayConversionUsesTheSharedBuffer)
{
    CCalcProbeLabel label(true);
    std::vector<uint16_t> pixels(3 * 2 * 3);
    // The values run from 0 to 17 * 3000 = 51000, so they fit into 16 bits and each channel
    // differs from the others.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint16_t(i * 3000);
    label.ShowImage(Helper::SImageDataRef(pixels.data(), QSize(3, 2)));
    EXPECT_EQ(label.m_iShown, 1);
    // Two names for one object: equal addresses prove that a conversion through either uses the
    // same memory. Its capacity of at least 6 is one cell for each of the 3 x 2 pixels.
    EXPECT_EQ(&g_RawModuleDisplayBuffer, &RawModule::g_LabelBuffer32);
    EXPECT_GE(g_RawModuleDisplayBuffer.GetCapacity(), 6u);
    const QImage shown = label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(3, 2));
    // Pixel (1, 1) is number 1 * 3 + 1 = 4, so its channels start at index 12: 36000, 39000 and
    // 42000 become 140, 152 and 164.
    EXPECT_EQ(shown.pixel(1, 1), qRgb(pixels[12] >> 8, pixels[13] >> 8, pixels[14] >> 8));
    // an empty image keeps the pixmap
    label.ShowImage(Helper::SImageDataRef(nullptr, QSize(3, 2)));
    label.ShowImage(Helper::SImageDataRef(pixels.data(), QSize(0, 2)));
    EXPECT_EQ(label.m_iShown, 1);
    EXPECT_EQ(label.pixmap().size(), QSize(3, 2));
}

} // namespace
