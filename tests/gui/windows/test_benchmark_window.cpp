/*
 * Checks the benchmark's arithmetic on its own first, then runs the real window on a clock
 * supplied by the test. The window's timer is stopped after it is shown, so each frame comes from
 * an explicit calcView call with a chosen elapsed time and duration. A run passes through five
 * timed phases, one per operator, and the first frame after 25000 ms produces the score and its
 * usage events. A dispatch observer and a usage event hook record what ran and what was reported.
 * Engine settings and the observer are global, so the tests put them back.
 */
#include "gui/windows/benchmark_window.h"

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "model/system_info.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// ---- formulas --------------------------------------------------------------------------

TEST(BenchmarkFormulas, ThroughputScoreAndRating)
{
    struct SCase
    {
        double averageMs;
        double mps;
        double score;
        const char* rating;
    };
    // With five equal operators the score is 5 times the throughput times 9.80665: 5 * 15.10 *
    // 9.80665 is about 740.4.
    const SCase cases[] = {
        { 100.0, 15.10, 740.4, " (1/5)" },
        { 10.0, 150.98, 7403.0, " (3.5/5)" },
    };
    for (const SCase& c : cases) {
        const double mps = BenchmarkMegapixelsPerSecond(c.averageMs);
        // Both sides are compared as formatted text, because two decimals are what the report
        // prints. The unrounded throughput is not exactly 15.10.
        EXPECT_EQ(QString::asprintf("%6.2f", mps), QString::asprintf("%6.2f", c.mps)) << c.averageMs;
        const double five[c_iBenchmarkOperators] = { mps, mps, mps, mps, mps };
        const double score = BenchmarkScore(five);
        EXPECT_NEAR(score, c.score, 0.6) << c.averageMs;
        EXPECT_EQ(BenchmarkRatingText(score), QLatin1String(c.rating)) << c.averageMs;
    }
    // an unmeasured operator adds nothing
    const double two[c_iBenchmarkOperators] = { 0.0, 0.0, 15.0, 0.0, 15.0 };
    // The score is a sum, not an average: two operators at 15 give 30 * 9.80665 = 294.2, and the
    // zeros do not dilute it.
    EXPECT_DOUBLE_EQ(BenchmarkScore(two), 30.0 * 9.80665);
}

TEST(BenchmarkFormulas, StarRowsAndRatingTexts)
{
    struct SCase
    {
        double score;
        const char* rating;
        // Quarter stars on top of the first star, which is granted even for a score of 0. So 10
        // quarters stand for 1 + 10 / 4 = 3.5 stars, and 16 for the full five.
        int quarters;
    };
    // A limit belongs to the higher rating: 999.9 still gives one star, while 1000.0 gives 1.25.
    const SCase cases[] = {
        { 0.0, " (1/5)", 0 },       { 999.9, " (1/5)", 0 },      { 1000.0, " (1.25/5)", 1 },
        { 1299.0, " (1.25/5)", 1 }, { 1300.0, " (1.5/5)", 2 },   { 2200.0, " (2/5)", 4 },
        { 5200.0, " (3/5)", 8 },    { 7403.0, " (3.5/5)", 10 },  { 9800.0, " (4/5)", 12 },
        { 14300.0, " (4.75/5)", 15 }, { 15999.9, " (4.75/5)", 15 }, { 16000.0, " (5/5)", 16 },
        { 1e9, " (5/5)", 16 },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(BenchmarkRatingText(c.score), QLatin1String(c.rating)) << c.score;
        EXPECT_EQ(BenchmarkStarQuarters(c.score), c.quarters) << c.score;
    }
    // 1000: one full star, then a quarter and three empty ones
    EXPECT_EQ(BenchmarkStarRow(1000.0),
              QStringLiteral("<img src=\":images/Star100.png\"><img src=\":images/Star025.png\">"
                             "<img src=\":images/Star000.png\"><img src=\":images/Star000.png\">"
                             "<img src=\":images/Star000.png\">"));
    EXPECT_EQ(BenchmarkStarRow(16000.0).count(QStringLiteral("Star100")), 5);
    // One full star remains below the first limit, which leaves four empty ones.
    EXPECT_EQ(BenchmarkStarRow(999.9).count(QStringLiteral("Star000")), 4);
    // every image the report names is embedded
    for (const char* star : { "Star000", "Star025", "Star050", "Star075", "Star100" })
        EXPECT_TRUE(QFile::exists(QStringLiteral(":images/%1.png").arg(QLatin1String(star))) ||
                    QFile::exists(QStringLiteral(":/images/%1.png").arg(QLatin1String(star))))
            << star;
}

TEST(BenchmarkFormulas, BandKeys)
{
    struct SCase
    {
        double score;
        const char* key;
    };
    // Here the upper limit belongs to the band, the other way round from the ratings: 500.0 stays
    // in the first band and 500.5 opens the next. Anything above 25000 falls into the last one.
    const SCase cases[] = {
        { 0.0, "0583_Benchmark_to00500pts" },      { 500.0, "0583_Benchmark_to00500pts" },
        { 500.5, "0584_Benchmark_to01000pts" },    { 740.0, "0584_Benchmark_to01000pts" },
        { 2500.0, "0587_Benchmark_to03000pts" },   { 7500.0, "0590_Benchmark_to07500pts" },
        { 20000.0, "0594_Benchmark_to20000pts" },  { 25000.0, "0595_Benchmark_to25000pts" },
        { 25000.5, "0596_Benchmark_MOREpts" },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(BenchmarkBandKey(c.score), QLatin1String(c.key)) << c.score;
}

TEST(BenchmarkFormulas, NeedleSettlesAndColours)
{
    struct SCase
    {
        double frameMs;
        double angle;
    };
    const SCase cases[] = { { 1000.0, -96.9 }, { 100.0, -40.1 }, { 10.0, 33.8 } };
    for (const SCase& c : cases) {
        const double target = BenchmarkNeedleTarget(c.frameMs);
        EXPECT_NEAR(target, c.angle, 0.05) << c.frameMs;
        // repaints move the needle 7.5 % of the way until it settles there
        double angle = -120.0;
        const double first = BenchmarkNeedleStep(angle, target);
        // For the 1000 ms case the target is about -96.9, so the first step covers 7.5 % of 23.1
        // degrees and lands near -118.3.
        EXPECT_NEAR(first, -120.0 + (target + 120.0) * 0.075, 1e-9);
        // Each step leaves 92.5 % of the remaining distance, so after 400 steps practically
        // nothing is left of it.
        for (int k = 0; k < 400; ++k)
            angle = BenchmarkNeedleStep(angle, target);
        EXPECT_NEAR(angle, c.angle, 0.05) << c.frameMs;
    }
    // Red at -120, yellow at 0 and green at 120, with angles outside that range held at its ends.
    // Halfway between red and yellow, green is 127.5 and is cut to 127.
    EXPECT_EQ(BenchmarkNeedleColor(-120.0), QColor(255, 0, 0));
    EXPECT_EQ(BenchmarkNeedleColor(-200.0), QColor(255, 0, 0));
    EXPECT_EQ(BenchmarkNeedleColor(0.0), QColor(255, 255, 0));
    EXPECT_EQ(BenchmarkNeedleColor(-60.0), QColor(255, 127, 0));
    const QColor green = BenchmarkNeedleColor(120.0);
    EXPECT_LE(green.red(), 1);
    EXPECT_EQ(green.green(), 255);
    EXPECT_EQ(BenchmarkNeedleColor(300.0), green);
}

TEST(BenchmarkFormulas, PhasesAndScroll)
{
    struct SCase
    {
        double t;
        int phase;
    };
    // Each phase lasts 5000 ms and excludes both of its ends, so an exact multiple gives -1.
    // Beyond 25000 the result stays at 5, which is no operator's index.
    const SCase cases[] = { { 0.0, -1 },     { 0.5, 0 },      { 4999.9, 0 },  { 5000.0, -1 }, { 5000.1, 1 },
                            { 10000.0, -1 }, { 12000.0, 2 },  { 15000.0, -1 }, { 19999.0, 3 }, { 20000.0, -1 },
                            { 24999.0, 4 },  { 25000.0, -1 }, { 25000.1, 5 },  { 90000.0, 5 } };
    for (const SCase& c : cases)
        EXPECT_EQ(BenchmarkPhase(c.t), c.phase) << c.t;
    // Unlike BenchmarkPhase, this function assigns a boundary to the phase that begins there. At
    // 25000 no further phase begins and it returns -1.
    EXPECT_EQ(BenchmarkCurrentPhase(5000.0), 1);
    EXPECT_EQ(BenchmarkCurrentPhase(25000.0), -1);
    // steps of at least one pixel that never pass the target
    EXPECT_DOUBLE_EQ(BenchmarkScrollStep(0.0, 768.0, 0.01), 1.0);
    EXPECT_DOUBLE_EQ(BenchmarkScrollStep(0.0, 768.0, 100.0), 384.0);
    // Only 68 pixels remain here, so a large step is cut off at the target.
    EXPECT_DOUBLE_EQ(BenchmarkScrollStep(700.0, 768.0, 1000.0), 768.0);
    // The minimum step of one pixel applies downwards as well. At the target itself, as in the
    // next line, it must not apply, or the position would never come to rest.
    EXPECT_DOUBLE_EQ(BenchmarkScrollStep(768.0, 0.0, 0.01), 767.0);
    EXPECT_DOUBLE_EQ(BenchmarkScrollStep(5.0, 5.0, 50.0), 5.0);
}

// ---- window ------------------------------------------------------------------------------

// Records every operator the dispatcher runs.
struct SDispatched
{
    QStringList names;
    // Registers the address of this object, so it must stay in place while it is registered. The
    // destructor removes it before the pointer becomes invalid.
    SDispatched() { MP_SetDispatchObserver(&SDispatched::Observe, this); }
    ~SDispatched() { MP_SetDispatchObserver(nullptr, nullptr); }
    // The callback is a plain function pointer, so the object travels through ctx and is cast back
    // here.
    static void Observe(const char* name, int, int, const MP_Params*, void* ctx)
    {
        static_cast<SDispatched*>(ctx)->names << QString::fromLatin1(name);
    }
};

// Fixture around one window. The window is a member and is therefore constructed before SetUp
// applies the settings.
class BenchmarkWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(2, 1920, 1080);
        // The hook replaces real reporting with a list that the tests can read.
        m_Window.setUsageEventHook([this](const QString& key) { m_lstEvents << key; });
    }
    void TearDown() override
    {
        m_Window.hide();
        MP_InitSettings(1, 1920, 1080);
    }
    // Shows the window at clock 0 and stops its timer: frames come from the test.
    void Open()
    {
        m_dNow = 0.0;
        // The clock is set before show, because showing the window starts a run that takes its
        // start time from it.
        m_Window.setClock([this] { return m_dNow; });
        m_Window.show();
        ASSERT_NE(m_Window.frameTimer(), nullptr);
        // A live timer would add frames of its own whenever events are processed, and the counts
        // would no longer be exact.
        m_Window.frameTimer()->stop();
    }
    // One frame at elapsed t whose operator call takes frameMs on the clock.
    void FrameAt(double t, double frameMs)
    {
        // calcView reads the clock three times: elapsed, frame start, frame end
        m_Window.setClock([t, frameMs, calls = 0]() mutable {
            // The counter lives inside the closure and starts at 0 with each FrameAt. For
            // FrameAt(2500, 100) the readings are 2500, 2501 and 2601, so the frame lasts exactly
            // 100 ms. If calcView gained or lost a reading, this mapping would have to change with
            // it.
            ++calls;
            return calls == 1 ? t : (calls == 2 ? t + 1.0 : t + 1.0 + frameMs);
        });
        m_Window.calcView();
    }
    double m_dNow = 0.0;
    QStringList m_lstEvents;
    // Declared last and so destroyed first, while the list and the clock value its callbacks refer
    // to still exist.
    HDRBenchmarkWindow m_Window;
};

TEST_F(BenchmarkWindow, BuiltPicturesAndLayout)
{
    // The picture holds five sections of 768 pixels side by side, 5 * 768 = 3840.
    EXPECT_EQ(QImage(QStringLiteral(":/images/Benchmark1.png")).size(), QSize(3840, 768));
    EXPECT_EQ(m_Window.speedometer()->m_Tacho.size(), QSize(63, 63));
    EXPECT_EQ(m_Window.speedometer()->size(), QSize(768, 768));
    EXPECT_EQ(m_Window.textSizeCombo()->count(), 4);
    EXPECT_EQ(m_Window.textSizeCombo()->currentIndex(), 1);
    EXPECT_EQ(m_Window.reportBrowser()->width(), 450);
    EXPECT_NE(m_Window.workImage(), nullptr);
    EXPECT_EQ(m_Window.speedometer()->m_fAngle, -120.0f);
    // without a main window the report names the system itself, with its cores
    ASSERT_EQ(g_pMainWindow, nullptr);
    Open();
    EXPECT_TRUE(m_Window.report().contains(GetSystemName() + QStringLiteral(" - %1 logical cores").arg(MP_GetThreadCount())))
        << m_Window.report().toStdString();
    EXPECT_FALSE(GetSystemName().contains(QStringLiteral("Windows")));
    // the parameter slot writes eight cells of one row, and nothing outside
    MP_Params params;
    // Everything starts at zero, so any cell written outside the requested ones shows up.
    std::memset(&params, 0, sizeof(params));
    m_Window.SetGeometryToParams(&params, 3, 1, 2, 3, 4, 5, 6, 7, 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(params.p[3][k], float(k + 1));
    EXPECT_EQ(params.p[3][8], 0.0f);
    // The first row past the end and row -1 must both be ignored. The last valid row is then
    // checked to be untouched.
    m_Window.SetGeometryToParams(&params, MP_MAX_PARAMETER, 9, 9, 9, 9, 9, 9, 9, 9);
    m_Window.SetGeometryToParams(&params, -1, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(params.p[MP_MAX_PARAMETER - 1][0], 0.0f);
}

TEST_F(BenchmarkWindow, BoundariesRunNothingAndEveryPhaseIsMeasured)
{
    Open();
    // Created after Open, so it records only operators run by the frames below.
    SDispatched dispatched;
    // exactly on a boundary: no operator, nothing counted
    for (double t : { 5000.0, 10000.0, 15000.0, 20000.0, 25000.0 }) {
        FrameAt(t, 100.0);
        EXPECT_TRUE(dispatched.names.isEmpty()) << t;
    }
    for (int op = 0; op < c_iBenchmarkOperators; ++op)
        EXPECT_EQ(m_Window.frameCount(op), 0) << op;

    // one frame in every phase: each operator counts once
    const double mid[c_iBenchmarkOperators] = { 2500.0, 7500.0, 12500.0, 17500.0, 22500.0 };
    for (int op = 0; op < c_iBenchmarkOperators; ++op) {
        // Cleared before each frame so that a kernel seen in an earlier phase cannot satisfy the
        // check.
        dispatched.names.clear();
        FrameAt(mid[op], 100.0);
        // Tests for containment, which leaves room for other operators dispatched in the same
        // frame.
        EXPECT_TRUE(dispatched.names.contains(QLatin1String(g_BenchmarkKernels[op]))) << op;
        EXPECT_EQ(m_Window.frameCount(op), 1) << g_BenchmarkKernels[op];
        EXPECT_FALSE(m_Window.isNotMeasured(op)) << g_BenchmarkKernels[op];
        EXPECT_DOUBLE_EQ(m_Window.summedMs(op), 100.0);
    }
    EXPECT_TRUE(m_Window.report().contains(QStringLiteral("Details extrahieren")));
    EXPECT_TRUE(m_Window.report().contains(QStringLiteral(" 15.10 Megapixel/Sekunde")));

    // the score counts the measured operators, and finishes once
    FrameAt(25100.0, 100.0);
    // The expected score is built from the same formulas as the window's: five operators at 100
    // ms, about 740 points.
    double measured[c_iBenchmarkOperators] = {};
    for (int op = 0; op < c_iBenchmarkOperators; ++op)
        measured[op] = BenchmarkMegapixelsPerSecond(100.0);
    const double score = BenchmarkScore(measured);
    EXPECT_TRUE(m_Window.isFinished());
    EXPECT_TRUE(m_Window.report().contains(QString::asprintf("%6.0f ", score))) << m_Window.report().toStdString();
    // The finished event comes first and the band key second. The extra parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(m_lstEvents, (QStringList{ QStringLiteral("0581_BenchmarkFinished"), BenchmarkBandKey(score) }));
    // A further frame and a new text size both come after the score and must not send the events a
    // second time.
    FrameAt(25200.0, 100.0);
    m_Window.textSizeComboBoxChanged(2);
    EXPECT_EQ(m_lstEvents.size(), 2);
    // exit after the score sends nothing more
    m_Window.exitClicked();
    EXPECT_EQ(m_lstEvents.size(), 2);
    EXPECT_FALSE(m_Window.isVisible());
    EXPECT_EQ(m_Window.frameTimer(), nullptr);
}

TEST_F(BenchmarkWindow, AWholeRunMeasuresEveryOperatorAtItsFrameTime)
{
    Open();
    // a whole run of 100 ms frames
    for (double t = 50.0; t < 25000.0; t += 250.0)
        FrameAt(t, 100.0);
    // The loop yields 100 frames, 20 in each phase, and none of its times is a multiple of 5000.
    // This frame lies past the last phase and completes the run.
    FrameAt(25050.0, 100.0);
    ASSERT_TRUE(m_Window.isFinished());
    double mps[c_iBenchmarkOperators] = {};
    for (int op = 0; op < c_iBenchmarkOperators; ++op) {
        if (m_Window.frameCount(op) > 0) {
            // The average must equal the simulated duration exactly, so no time from outside the
            // operator call may slip into the sum.
            EXPECT_DOUBLE_EQ(m_Window.summedMs(op) / m_Window.frameCount(op), 100.0) << op;
            mps[op] = BenchmarkMegapixelsPerSecond(100.0);
        }
    }
    const double score = BenchmarkScore(mps);
    EXPECT_LE(score, 740.4);
    // value returns an empty string if the event is absent, so the test fails here without reading
    // past the end of the list.
    EXPECT_EQ(m_lstEvents.value(1), BenchmarkBandKey(score));
    for (int op = 0; op < c_iBenchmarkOperators; ++op)
        EXPECT_GT(m_Window.frameCount(op), 0) << op;
    EXPECT_EQ(m_Window.report().count(QStringLiteral("nicht gemessen")), 0);
}

TEST_F(BenchmarkWindow, ExitBeforeTheScoreCancelsOnceAndReopeningStartsAgain)
{
    Open();
    FrameAt(12000.0, 40.0);
    FrameAt(12500.0, 40.0);
    EXPECT_GT(m_Window.scrollPosition(), 0.0f);
    // Moves the needle off its start angle so that the reset on exit can be seen.
    m_Window.speedometer()->m_fAngle = 10.0f;
    m_Window.exitClicked();
    EXPECT_EQ(m_lstEvents, QStringList{ QStringLiteral("0582_BenchmarkCancelled") });
    EXPECT_EQ(m_Window.speedometer()->m_fAngle, -120.0f);
    EXPECT_EQ(m_Window.frameTimer(), nullptr);

    // closing by the frame sends no cancel event
    m_lstEvents.clear();
    Open();
    // The two frames of the cancelled run fell into phase 2, so this is the count that would show
    // leftovers.
    EXPECT_EQ(m_Window.frameCount(2), 0);
    EXPECT_FALSE(m_Window.isFinished());
    EXPECT_EQ(m_Window.scrollPosition(), 0.0f);
    EXPECT_NE(m_Window.frameTimer(), nullptr);
    // Closing the window ends the run just as exitClicked does, timer included, but only the
    // button reports a cancellation.
    m_Window.close();
    EXPECT_TRUE(m_lstEvents.isEmpty());
    EXPECT_EQ(m_Window.frameTimer(), nullptr);

    // the score and the finished events come again in a new run
    Open();
    // Jumps straight past the last phase. Nothing was measured in this run, yet it still has to
    // finish and report.
    FrameAt(25010.0, 100.0);
    EXPECT_TRUE(m_lstEvents.contains(QStringLiteral("0581_BenchmarkFinished")));
}

TEST_F(BenchmarkWindow, TextSizesAndEngineSettingsAroundAFrame)
{
    Open();
    struct SCase
    {
        int index;
        int lowest, highest;
    };
    // Each step of the combo box raises all font sizes by one: index 0 spans 2 to 5 and index 3
    // spans 5 to 8.
    const SCase cases[] = { { 0, 2, 5 }, { 1, 3, 6 }, { 2, 4, 7 }, { 3, 5, 8 } };
    FrameAt(12000.0, 50.0);
    // The run is finished first so that the report also contains its score section while the sizes
    // are collected.
    FrameAt(25001.0, 50.0);
    for (const SCase& c : cases) {
        // The box starts at index 1, so each case is a real change and triggers a new report.
        m_Window.textSizeCombo()->setCurrentIndex(c.index);
        QRegularExpression size(QStringLiteral("<font size=\"(\\d+)\">"));
        std::vector<int> sizes;
        for (auto it = size.globalMatch(m_Window.report()); it.hasNext();)
            sizes.push_back(it.next().captured(1).toInt());
        // Stops before the next lines would dereference the end iterator of an empty vector.
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), c.lowest) << c.index;
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), c.highest) << c.index;
    }

    // the reduced quality holds for the frame only
    MP_UI_SetUnitKernelMultiplier(0.8f);
    MP_UI_SetSampleRate(0.9f);
    MP_UI_SetKernelExponent(1.5f);
    MP_UI_SetLuminancePerPixelFlags(3);
    MP_UI_SetDebugOutput(0);
    FrameAt(12100.0, 50.0);
    EXPECT_EQ(MP_GetUnitKernelMultiplier(), 0.8f);
    EXPECT_EQ(MP_GetSampleRate(), 0.9f);
    EXPECT_EQ(MP_GetKernelExponent(), 1.5f);
    EXPECT_EQ(MP_GetLuminancePerPixelFlags(), 3);
    EXPECT_EQ(MP_GetDebugOutput(), 0);
}

TEST_F(BenchmarkWindow, FramesShowTheScrolledSectionOfThePicture)
{
    Open();
    // Converted to one fixed format, so the comparison does not depend on how the picture is
    // stored.
    const QImage picture = QImage(QStringLiteral(":/images/Benchmark1.png")).convertToFormat(QImage::Format_RGB32);
    // a boundary frame leaves the work image as filled from the picture
    FrameAt(5000.0, 100.0);
    // At scroll position 0 the columns of the work image equal those of the picture, which the
    // loop below relies on.
    ASSERT_EQ(m_Window.scrollPosition(), 0.0f);
    const unsigned short* work = m_Window.workImage();
    for (const QPoint p : { QPoint(0, 0), QPoint(767, 0), QPoint(100, 500), QPoint(767, 767) }) {
        const QRgb s = picture.pixel(p.x(), p.y());
        // The work image has rows of 768 pixels with three 16-bit channels each. The point (100,
        // 500) therefore starts at (500 * 768 + 100) * 3 = 1152300.
        const unsigned short* px = work + (size_t(p.y()) * 768 + p.x()) * 3;
        // Eight-bit values are widened by a shift, so full white becomes 65280 and not 65535.
        EXPECT_EQ(px[0], qRed(s) << 8) << p.x() << "," << p.y();
        EXPECT_EQ(px[1], qGreen(s) << 8);
        EXPECT_EQ(px[2], qBlue(s) << 8);
    }
    // the speedometer shows the frame
    EXPECT_FALSE(m_Window.speedometer()->pixmap().isNull());
    // The frame time reaches the speedometer even though no operator ran in this boundary frame.
    EXPECT_EQ(m_Window.speedometer()->m_fFrameTime, 100.0f);
}

} // namespace
