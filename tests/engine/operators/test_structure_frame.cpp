// The structure family's frame: pass and band cuts, progress cadences, the
// plain-or-layered choice, the layered round trip, and for the four drivers
// of the main module: thread counts, in place, abort.
#include "engine/operators/structure/mp_structure_frame.h"
#include "tests/engine/operators/operator_test_util.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace structure_frame_test {

namespace {

using optest::Image;

// What the recording task saw, in queue order per pass.
struct SBand
{
    int y0, y1, index, count;
};
// Worker threads run the recording task at the same time, and push_back on one shared vector
// without this lock would be a data race. The entries come in the order in which the threads got
// the lock, so the tests sort before they compare.
std::mutex g_bandMutex;
std::vector<SBand> g_bands;

// Takes the place of an image kernel: it touches no pixels and notes the cut it was given, so the
// frame's run functions can be tested with an empty MP_Params.
void RecordBandTask(TaskFuncParams t)
{
    std::lock_guard<std::mutex> lock(g_bandMutex);
    g_bands.push_back({t.y0, t.y1, t.task_index, t.task_count});
}

std::mutex g_structureFrameProgressMutex;
std::vector<std::pair<int, float>> g_structureFrameProgress;
void RecordStructureProgress(int step, float fraction)
{
    std::lock_guard<std::mutex> lock(g_structureFrameProgressMutex);
    g_structureFrameProgress.emplace_back(step, fraction);
}

class StructureFrame : public optest::OperatorTest
{
protected:
    void SetUp() override
    {
        optest::OperatorTest::SetUp();
        g_bands.clear();
        g_structureFrameProgress.clear();
    }
    void TearDown() override
    {
        // The cadence test sets these three globals to 5, 0.25 and 0.5; without the reset, later
        // tests in the same process would report under that step and range.
        g_iKernelProgressStep = -1;
        g_fKernelProgressOffset = 0.0f;
        g_fKernelProgressScale = 1.0f;
        optest::OperatorTest::TearDown();
    }

    // Rows written per row by the recorded bands.
    static std::vector<int> RowCounts(int h)
    {
        std::vector<int> rows(size_t(h), 0);
        // A count of 1 means the row was handed out once, 0 a gap between bands, and 2 an overlap
        // that two tasks would both write.
        for (const SBand& b : g_bands)
            for (int y = b.y0; y < b.y1; ++y)
                rows[size_t(y)]++;
        return rows;
    }
};

// A cadence of n reports after the first pass and then after every n-th one. With 9 passes of 512
// rows and cadence 4 that is after passes 1, 5 and 9, so at 512, 2560 and 4608 rows.
TEST_F(StructureFrame, PassesCutRowsOnceAndReportByCadence)
{
    struct Case
    {
        int h, threads, cadence;
        int tasks;                 // tasks queued, -1: not checked
        int passes;
        std::vector<int> ends;     // band ends in order, empty: not checked
        std::vector<int> reported; // rows done at each report
    };
    // Band k of 8 over 100 rows ends at 100 * k / 8 rounded down: 12, 25, 37 and so on. For 3 rows
    // on 8 threads the same division gives 0, 0, 1, 1, 1, 2, 2, 3; the empty bands are not queued,
    // which leaves 3 tasks.
    const Case cases[] = {
        {100, 8, 8, 8, 1, {12, 25, 37, 50, 62, 75, 87, 100}, {100}},
        {3, 8, 1, 3, 1, {1, 2, 3}, {3}},
        {1200, 8, 1, 16, 2, {}, {600, 1200}},
        {4608, 8, 4, 72, 9, {}, {512, 2560, 4608}},
        {4608, 8, 8, 72, 9, {}, {512, 4608}},
        {4608, 8, 1, 72, 9, {}, {512, 1024, 1536, 2048, 2560, 3072, 3584, 4096, 4608}},
        // The single-precision sum of the last pass falls a row short here.
        {385, 1, 1, 6, 6, {}, {64, 128, 192, 256, 320, 385}},
        {1, 3, 1, 1, 1, {1}, {1}},
        // Preparatory passes report nothing.
        {4608, 8, 0, 72, 9, {}, {}},
    };
    MP_SetProgressHook(RecordStructureProgress);
    g_iKernelProgressStep = 5;
    // A report is expected to be offset + rows done / h * scale. For 1200 rows the first one, at
    // 600, is 0.25 + 0.5 * 0.5 = 0.5, and the last is 0.75.
    g_fKernelProgressOffset = 0.25f;
    g_fKernelProgressScale = 0.5f;
    MP_Params params{};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " threads " << c.threads << " every " << c.cadence);
        MP_InitThreadCount(c.threads);
        g_bands.clear();
        g_structureFrameProgress.clear();
        EXPECT_EQ(MP_StructurePassCount(c.h, c.threads), c.passes);
        MP_StructureRunPasses(RecordBandTask, &params, &g_StructureJob, c.h, c.cadence);
        const std::vector<int> rows = RowCounts(c.h);
        EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](int n) { return n == 1; }));
        EXPECT_EQ(int(g_bands.size()), c.tasks);
        for (const SBand& b : g_bands) {
            EXPECT_LT(b.y0, b.y1);
            // The count handed to a task stays the thread count even when fewer tasks are queued:
            // the three bands of the 3-row case carry 8.
            EXPECT_EQ(b.count, c.threads);
        }
        if (!c.ends.empty()) {
            std::vector<SBand> sorted = g_bands;
            std::sort(sorted.begin(), sorted.end(), [](const SBand& a, const SBand& b) { return a.y0 < b.y0; });
            std::vector<int> ends;
            for (const SBand& b : sorted)
                ends.push_back(b.y1);
            EXPECT_EQ(ends, c.ends);
        }
        ASSERT_EQ(g_structureFrameProgress.size(), c.reported.size());
        for (size_t k = 0; k < c.reported.size(); ++k) {
            EXPECT_EQ(g_structureFrameProgress[k].first, 5);
            EXPECT_FLOAT_EQ(g_structureFrameProgress[k].second, 0.25f + float(c.reported[k]) / float(c.h) * 0.5f);
        }
    }
}

// Ends are rounded down and the last one lands on the total: 10 rows on 4 threads end at 2, 5, 7
// and 10, and 65536 table entries in 3 parts at 21845, 43690 and 65536.
TEST_F(StructureFrame, SingleIndexAndTableCuts)
{
    EXPECT_EQ(MP_StructureSingleBandEnd(1, 4, 10), 2);
    EXPECT_EQ(MP_StructureSingleBandEnd(2, 4, 10), 5);
    EXPECT_EQ(MP_StructureSingleBandEnd(3, 4, 10), 7);
    EXPECT_EQ(MP_StructureSingleBandEnd(4, 4, 10), 10);
    EXPECT_EQ(MP_StructureTableEnd(1, 3), 21845);
    EXPECT_EQ(MP_StructureTableEnd(2, 3), 43690);
    EXPECT_EQ(MP_StructureTableEnd(3, 3), 65536);

    MP_Params params{};
    MP_InitThreadCount(4);
    MP_StructureRunSinglePass(RecordBandTask, &params, &g_SceneJob, 10);
    EXPECT_EQ(g_bands.size(), 4u);
    EXPECT_EQ(RowCounts(10), std::vector<int>(10, 1));

    g_bands.clear();
    // All five tasks get the same range, 3 to 9, so the index alone tells them apart. Five tasks
    // on 4 threads also show that their number need not match the thread count.
    MP_StructureRunIndexPass(RecordBandTask, &params, &g_GlowJob, 3, 9, 5);
    ASSERT_EQ(g_bands.size(), 5u);
    std::vector<int> indices;
    for (const SBand& b : g_bands) {
        EXPECT_EQ(b.y0, 3);
        EXPECT_EQ(b.y1, 9);
        EXPECT_EQ(b.count, 5);
        indices.push_back(b.index);
    }
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4}));

    for (int tasks : {1, 3, 7, 16}) {
        g_bands.clear();
        MP_StructureRunTablePass(RecordBandTask, &params, &g_StructureJob, tasks);
        EXPECT_EQ(int(g_bands.size()), tasks);
        EXPECT_EQ(RowCounts(MP_CURVE_TABLE_SIZE), std::vector<int>(MP_CURVE_TABLE_SIZE, 1)) << tasks;
    }
    MP_InitThreadCount(40);
    EXPECT_EQ(MP_StructureTableTasks(), 16);
    MP_InitThreadCount(3);
    EXPECT_EQ(MP_StructureTableTasks(), 3);
}

// A black image brightened at the edges: the plain task lifts black to 1
// before it multiplies, the layered one keeps black.
TEST_F(StructureFrame, ComboAndShapesChooseTheTask)
{
    struct Case
    {
        float method, opacity;
        bool shape;
        bool layered;
    };
    // The plain task needs method 0, full opacity and no shape, all three together. The other rows
    // break one condition at a time, the last with a method number far up.
    const Case cases[] = {
        {0, 100, false, false}, {0, 99, false, true}, {1, 100, false, true}, {0, 100, true, true},
        {200, 100, false, true},
    };
    const int w = 40, h = 30;
    const Image black = optest::Grey(w, h, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.opacity << " " << c.shape);
        MP_Params p{};
        p.lumr = 0.299f;
        p.lumg = 0.587f;
        p.lumb = 0.114f;
        p.p[0][0] = 1.0f;  // brighten
        p.p[1][0] = 1.0f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f;
        p.p[5][0] = c.method;
        p.p[5][1] = c.opacity;
        if (c.shape) {
            const float set[8] = {1, 5, 5, 1, 0.5f, 1, 0.5f, 0.5f};  // covers the whole image
            std::memcpy(&p.p[6][0], set, sizeof set);
        }
        const Image out = optest::RunOp("MP_calcPixelVignette", w, h, black, p);
        EXPECT_EQ(optest::At(out, w, 0, 0) == 0, c.layered);
    }
}

// Outside every adding shape the layered task writes the source back through
// the unit scale, as the frame's round trip does.
TEST_F(StructureFrame, LayeredRoundTripOutsideShapes)
{
    const int w = 256, h = 300;
    Image src(size_t(w) * h * 3, 0);
    // With w = 256, value v sits in column v % 256 of row v / 256, so rows 0 to 255 hold each
    // 16-bit value once in red and once, running backwards, in green.
    for (int v = 0; v < 65536; ++v)
        optest::SetPixel(src, w, v % w, v / w, v, 65535 - v, v);
    for (int y = 256; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(src, w, x, y, 30000, 10000, 5000);
    for (const char* name : {"MP_calcPixelHueShift", "MP_calcPixelHueExpose", "MP_calcPixelVignette",
                             "MP_calcPixelCenterLight"}) {
        SCOPED_TRACE(name);
        MP_Params p{};
        p.lumr = 0.299f;
        p.lumg = 0.587f;
        p.lumb = 0.114f;
        for (int k = 0; k < 6; ++k)
            p.p[k][0] = 0.9f;
        // Character 12 is the first one after MP_calcPixel, so an H picks out the two hue drivers.
        // The row before the geometry row holds method and opacity.
        const bool hue = name[12] == 'H';
        const bool vignette = std::strcmp(name, "MP_calcPixelVignette") == 0;
        const int geometry = hue ? 7 : (vignette ? 6 : 5);
        if (!hue) {
            p.p[3][0] = p.p[3][1] = 0.5f;
            // The loop above also put 0.9 into the method field of these two drivers, so it has to
            // go back to 0. For the hue drivers that field is in row 6, which the loop does not
            // reach.
            p.p[geometry - 1][0] = 0;
            p.p[geometry - 1][1] = 100;
        } else {
            p.p[6][1] = 100;
        }
        if (vignette)
            p.p[4][2] = 1.0f;
        // A small adding shape in the bottom rows, below the test values.
        const float set[8] = {1, 0.02f, 0.02f, 0.5f, 0.5f, 1, 0.5f, 0.97f};
        std::memcpy(&p.p[geometry][0], set, sizeof set);
        // The geometry is prepared on a copy, so the record passed to RunOp stays as a caller
        // would fill it. The probe then confirms for each test pixel that it lies outside the
        // shape, the condition for the expected round trip.
        MP_Params probe = p;
        ASSERT_EQ(MP_calcGeometryPrepare(w, h, geometry, &probe), 0);
        const Image out = optest::RunOp(name, w, h, src, p);
        for (int v = 0; v < 65536; ++v) {
            const int x = v % w, y = v / w;
            ASSERT_LE(MP_calcGeometryMethodOpacity(x, y, w, h, geometry, &probe), 0.0f) << v;
            ASSERT_EQ(optest::At(out, w, x, y, 0), optest::RoundTrip(static_cast<unsigned short>(v))) << v;
            ASSERT_EQ(optest::At(out, w, x, y, 1), optest::RoundTrip(static_cast<unsigned short>(65535 - v))) << v;
        }
        EXPECT_EQ(optest::At(out, w, 0, 0, 0), 0);
        EXPECT_EQ(optest::At(out, w, 0, 0, 1), 65535);
        // Inside the shape the effect shows.
        EXPECT_NE(optest::At(out, w, w / 2, int(0.97f * h)), optest::At(src, w, w / 2, int(0.97f * h)));
    }
}

// ---- All four drivers -----------------------------------------------------------

struct SStructureFrameDriverCase
{
    const char* name;
    // combo is the row of p with method and opacity, geometry the row where the shapes start.
    int combo, geometry;
};
const SStructureFrameDriverCase kStructureFrameDrivers[] = {
    {"MP_calcPixelHueShift", 6, 7},
    {"MP_calcPixelHueExpose", 6, 7},
    {"MP_calcPixelVignette", 5, 6},
    {"MP_calcPixelCenterLight", 4, 5},
};

// Settings far from neutral, plain (no shape) or layered (shape, opacity).
MP_Params DriverParams(const SStructureFrameDriverCase& d, bool layered)
{
    MP_Params p{};
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    const float sliders[6] = {0.1f, 0.8f, 0.3f, 0.95f, 0.2f, 0.7f};
    // Sliders fill the rows before the combo row: six for the hue drivers, five for the vignette,
    // four for the centre light. For the last two, row 3 is overwritten below with a pair of
    // values.
    for (int k = 0; k < 6 && k < d.combo; ++k)
        p.p[k][0] = sliders[k];
    if (d.combo < 6) {
        p.p[3][0] = 0.4f;
        p.p[3][1] = 0.55f;
    }
    if (d.combo == 5) {
        p.p[4][2] = 0.9f;
        p.p[4][3] = 0.5f;
        p.p[4][4] = 0.2f;
    }
    // Method 3, opacity 80 or the shape would each be enough for the layered task; the plain
    // record needs 0, 100 and the zeroed shape rows.
    p.p[d.combo][0] = layered ? 3.0f : 0.0f;
    p.p[d.combo][1] = layered ? 80.0f : 100.0f;
    if (layered) {
        const float set[8] = {1, 0.4f, 0.3f, 0.5f, 0.5f, 1, 0.4f, 0.5f};
        std::memcpy(&p.p[d.geometry][0], set, sizeof set);
    }
    return p;
}

Image Chart(int w, int h)
{
    Image img(size_t(w) * h * 3);
    // Neighbouring pixels differ strongly in all channels, so a pixel taken from the wrong place
    // is likely to change the result.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            optest::SetPixel(img, w, x, y, static_cast<unsigned short>((x * 2971 + y * 613) % 65536),
                             static_cast<unsigned short>((x * 131 + y * 7919) % 65536),
                             static_cast<unsigned short>((x * y * 37 + 1000) % 65536));
    return img;
}

// Other thread counts cut the rows at other places, and in place the source is overwritten while
// bands are still to come, so a task that read pixels outside its own band could give different
// bytes.
TEST_F(StructureFrame, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    const int w = 37, h = 400;
    const Image src = Chart(w, h);
    for (const SStructureFrameDriverCase& d : kStructureFrameDrivers)
        for (bool layered : {false, true}) {
            SCOPED_TRACE(testing::Message() << d.name << (layered ? " layered" : " plain"));
            const MP_Params p = DriverParams(d, layered);
            MP_InitThreadCount(8);
            const Image ref = optest::RunOp(d.name, w, h, src, p);
            // Without this check a driver that did nothing would pass all the comparisons below.
            EXPECT_NE(ref, optest::RoundTrip(src));
            for (int threads : {1, 3}) {
                MP_InitThreadCount(threads);
                EXPECT_EQ(optest::RunOp(d.name, w, h, src, p), ref) << threads;
                EXPECT_EQ(optest::RunInPlace(d.name, w, h, src, p), ref) << threads;
            }
            MP_InitThreadCount(8);
            EXPECT_EQ(optest::RunInPlace(d.name, w, h, src, p), ref);
        }
}

TEST_F(StructureFrame, AbortBeforeTheCallWritesNothing)
{
    const int w = 20, h = 10;
    const Image src = Chart(w, h);
    for (const SStructureFrameDriverCase& d : kStructureFrameDrivers)
        for (bool layered : {false, true}) {
            SCOPED_TRACE(d.name);
            // The flag is up before the call, so the driver has to return MP_CALCABORTED with the
            // output still at the filler value 7. The flag is global and is lowered afterwards, or
            // it would stop the next run.
            MP_UI_SetCalcAbort(1);
            const Image out = optest::RunOp(d.name, w, h, src, DriverParams(d, layered), MP_CALCABORTED);
            MP_UI_SetCalcAbort(0);
            EXPECT_EQ(out, Image(src.size(), 7));
        }
}

// Records from presets and projects: NaN and out-of-range sliders, combo
// methods far outside the list, opacity above 100.
TEST_F(StructureFrame, DamagedRecordsStayInRange)
{
    const int w = 24, h = 16;
    const Image src = Chart(w, h);
    const float nan = std::nanf("");
    for (const SStructureFrameDriverCase& d : kStructureFrameDrivers) {
        SCOPED_TRACE(d.name);
        MP_Params p = DriverParams(d, false);
        // Row 0 gets NaN, 1e30, -7, NaN, 1e30, and each later row starts one place further on. The
        // second record below repeats this pattern with the expected limits, 1 for 1e30 and 0 for
        // the other two, so both loops must change together.
        for (int k = 0; k < d.combo; ++k)
            for (int i = 0; i < 5; ++i)
                p.p[k][i] = (k + i) % 3 == 0 ? nan : ((k + i) % 3 == 1 ? 1e30f : -7.0f);
        p.p[d.combo][0] = 1e9f;
        p.p[d.combo][1] = 1e9f;
        const Image a = optest::RunOp(d.name, w, h, src, p);
        // The same as the sliders at their limits (NaN reads as 0).
        MP_Params q = p;
        for (int k = 0; k < d.combo; ++k)
            for (int i = 0; i < 5; ++i)
                q.p[k][i] = (k + i) % 3 == 1 ? 1.0f : 0.0f;
        q.p[d.combo][0] = 95.0f;  // unknown methods keep the effect
        q.p[d.combo][1] = 100.0f;
        EXPECT_EQ(a, optest::RunOp(d.name, w, h, src, q));
    }
}

}  // namespace

}  // namespace structure_frame_test
