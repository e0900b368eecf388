/*
 * Checks the shared frame that operators run in: splitting rows, columns and tables among threads,
 * progress reports, the job set-up, input guards and the block blend. Small task functions count
 * how often a row, cell or table entry is visited, and the tests require exactly one visit each.
 * Tasks receive only a TaskFuncParams, so they reach their counters through globals that a test
 * sets before a run and clears afterwards. Thread count, progress range, abort flag and modes are
 * global as well, and the fixture sets them back around each test.
 */
#include "engine/operators/frame/mp_frame.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_settings.h"
#include "tests/engine/fusion/fusion_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace operator_frame_test {

namespace {

// Everything is zero except the luminance weights and the loop step fields, so a test fills in
// only the rows it needs.
std::unique_ptr<MP_Params> OperatorFrameParams()
{
    auto p = std::make_unique<MP_Params>();
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->lumr = 0.299f;
    p->lumg = 0.587f;
    p->lumb = 0.114f;
    p->loopstep = 1;
    p->cpu_loopstep_mulitplier = 7.875f;
    return p;
}

// What a band task saw: rows written per row, bands run, empty bands.
struct SBandLog
{
    // Bands run on several threads at once, so the counters are atomic. Atomics cannot be moved,
    // so the vector gets its final size in the constructor.
    std::vector<std::atomic<int>> rows;
    std::atomic<int> bands{0};
    std::atomic<int> empty{0};
    explicit SBandLog(int n) : rows(size_t(n)) {}
};
// Points at a log that is local to the running test and must be set before a run starts.
SBandLog* g_log = nullptr;

void LogRowsTask(TaskFuncParams t)
{
    g_log->bands++;
    // A range without rows would hide in the row counters, so it is counted separately.
    if (t.y1 <= t.y0)
        g_log->empty++;
    for (int y = t.y0; y < t.y1; ++y)
        g_log->rows[size_t(y)]++;
}

std::vector<std::pair<int, float>> g_operatorFrameReports;
std::mutex g_operatorFrameReportMutex;
// The lock lets the hook be called from any thread without corrupting the list.
void OperatorFrameRecordProgress(int step, float fraction)
{
    std::lock_guard<std::mutex> lock(g_operatorFrameReportMutex);
    g_operatorFrameReports.emplace_back(step, fraction);
}

class OperatorFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override
    {
        MP_InitThreadCount(8);
        g_operatorFrameReports.clear();
        // Cases of other suites in this process may leave a partial range.
        g_fKernelProgressOffset = 0.0f;
        g_fKernelProgressScale = 1.0f;
    }
    // These settings would otherwise reach later tests in the same process, above all the abort
    // flag, which makes a run stop early.
    void TearDown() override
    {
        MP_SetProgressHook(nullptr);
        g_iKernelProgressStep = -1;
        g_fKernelProgressOffset = 0.0f;
        g_fKernelProgressScale = 1.0f;
        MP_UI_SetCalcAbort(0);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetLuminancePerPixelFlags(0);
        MP_InitThreadCount(8);
    }
};

}  // namespace

TEST_F(OperatorFrame, PassesCoverEveryRowOnceAndReportEveryEighthPass)
{
    struct Case
    {
        int h, threads, passes;
    };
    // The expected pass counts all fit H / (64 x threads), rounded down and at least 1: 600 / 64
    // gives 9, 4608 / 512 gives 9, 500 / 512 gives 1.
    const Case cases[] = {{1, 8, 1}, {7, 8, 1}, {63, 1, 1}, {500, 8, 1}, {4608, 8, 9}, {600, 1, 9}, {1100, 1, 17}};
    MP_SetProgressHook(OperatorFrameRecordProgress);
    g_iKernelProgressStep = 5;
    // Together these map the run's own 0..1 to the range 0.25..0.75.
    g_fKernelProgressOffset = 0.25f;
    g_fKernelProgressScale = 0.5f;
    auto p = OperatorFrameParams();
    for (const Case& c : cases) {
        MP_InitThreadCount(c.threads);
        EXPECT_EQ(MP_CalcOperatorPassCount(c.h, c.threads), c.passes) << c.h;
        SBandLog log(c.h);
        g_log = &log;
        g_operatorFrameReports.clear();
        MP_RunOperatorMultiPass(LogRowsTask, p.get(), c.h);
        for (int y = 0; y < c.h; ++y)
            ASSERT_EQ(log.rows[size_t(y)].load(), 1) << "H " << c.h << " row " << y;
        EXPECT_EQ(log.empty.load(), 0);
        EXPECT_LE(log.bands.load(), c.passes * c.threads);
        // Passes 0, 8, 16, ...: progress = rows done / H, placed by offset and scale.
        ASSERT_EQ(int(g_operatorFrameReports.size()), (c.passes - 1) / 8 + 1) << c.h;
        for (size_t k = 0; k < g_operatorFrameReports.size(); ++k) {
            // The start row of pass 8k + 1 equals the number of rows finished when pass 8k ends.
            // Nine passes give two reports, after passes 0 and 8.
            const int done = MP_PassStart(int(k) * 8 + 1, c.passes, c.h);
            EXPECT_EQ(g_operatorFrameReports[k].first, 5);
            EXPECT_FLOAT_EQ(g_operatorFrameReports[k].second, 0.25f + float(done) / float(c.h) * 0.5f);
        }
    }
    // The last log is gone after the loop, so the pointer is cleared.
    g_log = nullptr;
}

namespace {

std::atomic<int> g_tableTasks{0};
std::vector<std::atomic<int>>* g_tableHits = nullptr;
// Table tasks use y0 and y1 as a range of entries, with y1 excluded.
void CountTableTask(TaskFuncParams t)
{
    g_tableTasks++;
    for (int i = t.y0; i < t.y1; ++i)
        (*g_tableHits)[size_t(i)]++;
}

}  // namespace

TEST_F(OperatorFrame, TablesRunInAtMostSixteenRanges)
{
    auto p = OperatorFrameParams();
    for (int threads : {1, 3, 16, 20, 64}) {
        MP_InitThreadCount(threads);
        std::vector<std::atomic<int>> hits(MP_CURVE_TABLE_SIZE);
        g_tableHits = &hits;
        g_tableTasks = 0;
        MP_RunTableTask(CountTableTask, p.get());
        // Up to 16 threads get one range each; 20 and 64 threads still give 16.
        EXPECT_EQ(g_tableTasks.load(), std::min(threads, 16)) << threads;
        for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
            ASSERT_EQ(hits[size_t(i)].load(), 1) << i;
    }
    g_tableHits = nullptr;
}

TEST_F(OperatorFrame, LuminancePlaneUsesTruncatedWeightsAndLimits)
{
    // 0.299 * 16384 = 4898.8 -> 4898; a weight sum above one stops at 65535.
    const std::vector<unsigned short> img = {65535, 0, 0, 0, 65535, 0, 1000, 2000, 3000, 65535, 65535, 65535};
    std::vector<unsigned short> plane(4, 7);
    auto p = OperatorFrameParams();
    MP_FrameBeginJob(4, 1, img.data(), nullptr, p.get(), -1, 2);
    g_OperatorJob.lummap16 = plane.data();
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, p.get(), 1);
    // The integer weights are 4898, 9617 and 1867 with 14 fraction bits. Since they are cut and
    // not rounded, full red gives 19591.
    EXPECT_EQ(plane[0], (4898 * 65535) >> 14);
    EXPECT_EQ(plane[1], (9617 * 65535) >> 14);
    // The sum is 29733000, which shifts down to 1814.
    EXPECT_EQ(plane[2], (4898 * 1000 + 9617 * 2000 + 1867 * 3000) >> 14);
    // Three weights of 1 add up to 196605 for white, which would not fit into 16 bits without the
    // limit.
    p->lumr = p->lumg = p->lumb = 1.0f;
    MP_RunLuminancePlane(MP_MT_LuminancePlaneTask, p.get(), 1);
    EXPECT_EQ(plane[3], 65535);

    // Per-pixel weights (sum 32768) when the flags ask for them.
    const std::vector<unsigned short> weights(12, 32768 / 2);
    // Three weights per pixel, each 16384, with 15 fraction bits.
    g_OperatorJob.colmap = weights.data();
    MP_RunLuminancePlane(MP_MT_LuminancePlanePerPixelTask, p.get(), 1);
    EXPECT_EQ(plane[2], 6000);  // flags off: the fixed weights
    MP_UI_SetLuminancePerPixelFlags(1);
    MP_RunLuminancePlane(MP_MT_LuminancePlanePerPixelTask, p.get(), 1);
    // A weight of one half on full red gives 32767.5, cut to 32767.
    EXPECT_EQ(plane[0], 32767);
    EXPECT_EQ(plane[2], (16384 * 6000) >> 15);
}

TEST_F(OperatorFrame, SplineAndPowerTablesHoldTheirFormulas)
{
    auto p = OperatorFrameParams();
    const float ys[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    // Six points on the diagonal, x in the even and y in the odd columns, so the spline should
    // come out close to the identity.
    for (int i = 0; i < 6; ++i) {
        p->p[2][2 * i] = 0.2f * float(i);
        p->p[2][2 * i + 1] = ys[i];
    }
    MP_FrameBeginJob(1, 1, nullptr, nullptr, p.get(), -1, 5);
    g_OperatorJob.maskrow = 2;
    g_OperatorJob.tablekind = eFT_DIFFERENCE;
    g_OperatorJob.exponent = 0.5f;
    g_OperatorJob.tableconstant = 0.05f;
    MP_RunTableTask(MP_MT_SplineTableTask, p.get());
    for (int i : {0, 1, 300, 32768, 65535}) {
        const float v = float(i) * MP_INV65535;
        EXPECT_NEAR(MP_MaskCurveTable[i], v, 0.015) << i;  // end points at -0.01 and 1.01
        EXPECT_EQ(MP_DifferencePowerTable[i], std::pow(v, 0.5f));
        // The difference tables accept negative indices, because a difference of two channels can
        // have either sign; both signs must give the same entry.
        EXPECT_EQ(MP_DifferencePowerTable[-i], MP_DifferencePowerTable[i]);
        // The constant keeps the reciprocal finite at difference 0, where it is 1 / 0.05 = 20.
        EXPECT_EQ(MP_DifferenceReciprocalTable[-i], 1.0f / (v + 0.05f));
    }
    g_OperatorJob.exponent = 2.5f;
    MP_RunTableTask(MP_MT_PowerTableTask, p.get());
    for (int i : {0, 1, 12345, 65535})
        EXPECT_EQ(MP_OperatorTable[i], std::pow(float(i) * MP_INV65535, 2.5f)) << i;
}

TEST_F(OperatorFrame, EntryCheckAndSliderGuards)
{
    unsigned short px[3] = {1, 2, 3};
    auto p = OperatorFrameParams();
    struct Case
    {
        int w, h;
        unsigned short* src;
        unsigned short* dst;
        MP_Params* params;
        int expect;
    };
    // 70000 x 70000 is 4.9 billion pixels, more than a 32-bit integer can count, so it must be
    // refused as a size although both sides are positive.
    const Case cases[] = {{1, 1, px, px, p.get(), MP_SUCCESS},     {0, 1, px, px, p.get(), MP_BADSIZE},
                          {1, -3, px, px, p.get(), MP_BADSIZE},    {70000, 70000, px, px, p.get(), MP_BADSIZE},
                          {1, 1, nullptr, px, p.get(), MP_ZEROPOINTER}, {1, 1, px, px, nullptr, MP_ZEROPOINTER}};
    for (const Case& c : cases)
        EXPECT_EQ(MP_FrameCheckCall(c.w, c.h, c.src, c.dst, c.params), c.expect) << c.w << "x" << c.h;

    // NaN fails every ordered comparison and could slip through a simple limit, so it has its own
    // expected value, 0.
    const float values[][2] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {7.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (const auto& v : values) {
        p->p[0][0] = v[0];
        EXPECT_EQ(MP_SliderValue(p.get(), 0), v[1]) << v[0];
    }
    EXPECT_EQ(MP_TableIndex(-1.0f), 0);
    EXPECT_EQ(MP_TableIndex(65535.9f), 65535);
    // Converting a float outside the int range is undefined in C++, so the limit has to apply
    // before the conversion.
    EXPECT_EQ(MP_TableIndex(1e30f), 65535);
    EXPECT_EQ(MP_TableIndex(NAN), 0);

    // Opacity from the blend row, limited to 0..1.
    const float opacities[][2] = {{100.0f, 1.0f}, {50.0f, 0.5f}, {250.0f, 1.0f}, {-4.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& o : opacities) {
        p->p[4][0] = 3.0f;
        p->p[4][1] = o[0];
        // The 4 names the blend row: its column 0 holds the method and column 1 the opacity in
        // percent, so 50 becomes 0.5 and 250 is cut to 1.
        MP_FrameBeginJob(1, 1, px, px, p.get(), 4, 5);
        EXPECT_FLOAT_EQ(g_OperatorJob.layeropa, o[1]) << o[0];
        EXPECT_EQ(g_OperatorJob.layertype, 3);
    }
}

TEST_F(OperatorFrame, ScratchCopyIsSkippedAfterAnAbort)
{
    const int w = 9, h = 5;
    const auto scratch = fusiontest::Noise(w, h, 3);
    std::vector<unsigned short> dest(scratch.size(), 11);
    MP_UI_SetCalcAbort(1);
    EXPECT_EQ(MP_FrameCopyScratch(scratch.data(), dest.data(), w, h), 0);
    // The return value tells whether the copy took place. After an abort the scratch image may be
    // only partly computed, so the target must keep its old pixels.
    EXPECT_EQ(dest, std::vector<unsigned short>(scratch.size(), 11));
    MP_UI_SetCalcAbort(0);
    EXPECT_EQ(MP_FrameCopyScratch(scratch.data(), dest.data(), w, h), 1);
    EXPECT_EQ(dest, scratch);
}

namespace {

std::vector<std::atomic<int>>* g_cells = nullptr;
int g_cellWidth = 0;
// Each task starts at its own column x0 and moves on by task_count, so neighbouring tasks share
// the rows and interleave the columns.
void CountCellsTask(TaskFuncParams t)
{
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = t.x0; x < t.x1; x += t.task_count)
            (*g_cells)[size_t(y) * size_t(g_cellWidth) + size_t(x)]++;
}

}  // namespace

TEST_F(OperatorFrame, HDPassesInterleaveColumnsAndReportEveryPass)
{
    struct Case
    {
        int w, h, threads, passes;
    };
    // sqrt(W H) / (T 64): 1024 / 128 = 8; 300 / 64 = 4.6; small images one pass.
    const Case cases[] = {{1024, 1024, 2, 8}, {300, 300, 1, 4}, {5, 3, 8, 1}, {3, 40, 8, 1}};
    MP_SetProgressHook(OperatorFrameRecordProgress);
    g_iKernelProgressStep = 2;
    auto p = OperatorFrameParams();
    for (const Case& c : cases) {
        MP_InitThreadCount(c.threads);
        // The count is rounded down and at least 1: 300 / 64 = 4.7 gives 4.
        EXPECT_EQ(MP_CalcHDPassCount(c.w, c.h, c.threads), c.passes);
        std::vector<std::atomic<int>> cells(size_t(c.w) * size_t(c.h));
        g_cells = &cells;
        g_cellWidth = c.w;
        g_operatorFrameReports.clear();
        MP_RunOperatorHDPasses(CountCellsTask, p.get(), c.w, c.h);
        for (size_t i = 0; i < cells.size(); ++i)
            ASSERT_EQ(cells[i].load(), 1) << c.w << "x" << c.h << " cell " << i;
        ASSERT_EQ(int(g_operatorFrameReports.size()), c.passes);
        // SetUp leaves offset 0 and scale 1, so the last of the passes must report exactly the
        // full range.
        EXPECT_FLOAT_EQ(g_operatorFrameReports.back().second, 1.0f);
    }
    g_cells = nullptr;
}

TEST_F(OperatorFrame, FootprintStepRadiusAndWalk)
{
    auto p = OperatorFrameParams();
    // k = 1 + r0 / 7; r cut to a multiple of k, at least 1.
    const int steps[][3] = {{5, 1, 5}, {20, 3, 18}, {7, 2, 6}, {0, 1, 1}};
    for (const auto& s : steps) {
        // For 20 the step is 1 + 20 / 7 = 3 and the radius 18, the largest multiple of 3 that
        // fits; 0 would give radius 0 and is raised to 1.
        const MP_Footprint f = MP_calcFootprint(s[0], p.get());
        EXPECT_EQ(f.step, s[1]) << s[0];
        EXPECT_EQ(f.radius, s[2]) << s[0];
    }
    // Square footprint of half-width 2, step 2, at the corner of a 10 x 8 image.
    for (int ky = -2; ky <= 2; ++ky)
        p->lx[MP_MAX_KERNEL_HEIGHT + ky] = 2;
    // lx holds the half-width for each kernel row, with the centre row at MP_MAX_KERNEL_HEIGHT so
    // that negative offsets stay inside the array.
    const MP_Footprint f{2, 2};
    std::set<std::pair<int, int>> seen;
    // Inserting a position that is already in the set fails, so a pixel visited twice is reported.
    auto visit = [&](int cx, int cy) { EXPECT_TRUE(seen.emplace(cx, cy).second); };
    // The offsets are -2, 0 and 2 on both axes. At the corner -2 is outside, which leaves 2 x 2
    // positions.
    EXPECT_EQ(MP_FootprintWalk(0, 0, 10, 8, f, p->lx, false, visit), 4);
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 0}, {2, 0}, {0, 2}, {2, 2}}));
    // Near the bottom: rows 5 and 7; column offset -2 is cut, 0 and 2 stay.
    seen.clear();
    EXPECT_EQ(MP_FootprintWalk(1, 7, 10, 8, f, p->lx, false, visit), 4);
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 5}, {3, 5}, {1, 7}, {3, 7}}));
    // Panorama: columns wrap, rows stay cut.
    seen.clear();
    // Column -2 wraps to 8 in a width of 10 while row -2 is still dropped, so 3 x 2 positions
    // remain.
    EXPECT_EQ(MP_FootprintWalk(0, 0, 10, 8, f, p->lx, true, visit), 6);
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{8, 0}, {0, 0}, {2, 0}, {8, 2}, {0, 2}, {2, 2}}));
}

TEST_F(OperatorFrame, PointPassCoversEveryRowOnceWithoutProgress)
{
    MP_SetProgressHook(OperatorFrameRecordProgress);
    g_iKernelProgressStep = 5;
    auto p = OperatorFrameParams();
    for (int h : {1, 63, 385, 1000}) {
        for (int threads : {1, 3, 8}) {
            MP_InitThreadCount(threads);
            SBandLog log(h);
            g_log = &log;
            MP_RunPointPass(LogRowsTask, p.get(), h);
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(log.rows[size_t(y)].load(), 1) << "H " << h << " threads " << threads << " row " << y;
            EXPECT_EQ(log.empty.load(), 0);
            // One band per thread but never more bands than rows: h = 1 with 8 threads runs one
            // band.
            EXPECT_EQ(log.bands.load(), std::min(h, threads)) << h << " " << threads;
        }
    }
    g_log = nullptr;
    EXPECT_TRUE(g_operatorFrameReports.empty());
}

TEST_F(OperatorFrame, TableRangesFollowTheGivenCount)
{
    auto p = OperatorFrameParams();
    // A count given by the caller is used as it stands; 20 is above the limit of 16 that applies
    // when the thread count decides.
    for (int ranges : {1, 3, 20}) {
        std::vector<std::atomic<int>> hits(MP_CURVE_TABLE_SIZE);
        g_tableHits = &hits;
        g_tableTasks = 0;
        MP_RunTableTask(CountTableTask, p.get(), ranges);
        EXPECT_EQ(g_tableTasks.load(), ranges);
        for (int i = 0; i < MP_CURVE_TABLE_SIZE; ++i)
            ASSERT_EQ(hits[size_t(i)].load(), 1) << ranges << " entry " << i;
    }
    g_tableHits = nullptr;
}

TEST_F(OperatorFrame, RunCheckAddsTheAbortCode)
{
    auto p = OperatorFrameParams();
    unsigned short px[3] = {1, 2, 3};
    EXPECT_EQ(MP_FrameCheckRun(1, 1, px, px, p.get()), MP_SUCCESS);
    EXPECT_EQ(MP_FrameCheckRun(1, 1, nullptr, px, p.get()), MP_ZEROPOINTER);
    EXPECT_EQ(MP_FrameCheckRun(0, 1, px, px, p.get()), MP_BADSIZE);
    MP_UI_SetCalcAbort(1);
    EXPECT_EQ(MP_FrameCheckRun(1, 1, px, px, p.get()), MP_CALCABORTED);
    // The abort flag is still set, so this shows that a bad argument takes precedence over the
    // abort code.
    EXPECT_EQ(MP_FrameCheckRun(1, 1, px, nullptr, p.get()), MP_ZEROPOINTER);
}

// The blend chain's block tail gives the bytes of the per-pixel chain (mask
// mix, opacity, clamp, shape weight 1, store), vector steps and tail alike.
TEST_F(OperatorFrame, BlendBlockMatchesThePerPixelChain)
{
    MP_FrameBlock b;
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
        // The upper 24 bits fit a float exactly and give values from 0 to just below 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int j = 0; j < MP_FRAME_BLOCK; ++j) {
        const float m[] = {1.0f, 0.0f, -1.0f, 0.37f};
        // The first eight entries repeat the masks 1, 0, -1 and 0.37 so that even n = 3 meets
        // full, empty and negative. The rest are spread from -0.2 to 1.2.
        b.M[j] = j < 8 ? m[j % 4] : next() * 1.4f - 0.2f;  // negative: F stored as it stands
        for (int c = 0; c < 3; ++c) {
            b.S[c][j] = float(int(next() * 65535.0f)) * MP_INV65535;
            b.F[c][j] = b.M[j] < 0.0f ? next() : next() * 1.6f - 0.3f;  // effects beyond 0..1 get clamped
        }
    }
    for (float opacity : {1.0f, 0.99f, 0.3f, 0.0f})
        for (int n : {MP_FRAME_BLOCK, 13, 8, 3}) {
            // Lengths such as 13 and 3 are not multiples of 8 and force a remainder after the
            // vector steps.
            std::vector<unsigned short> out(size_t(3 * n), 7);
            MP_FrameBlendBlock(b, n, opacity, out.data());
            for (int j = 0; j < n; ++j) {
                const float S[3] = {b.S[0][j], b.S[1][j], b.S[2][j]};
                float F[3] = {b.F[0][j], b.F[1][j], b.F[2][j]}, D[3];
                const float m = b.M[j], g = 1.0f;
                for (int c = 0; c < 3; ++c)
                    F[c] = m * F[c] + (1.0f - m) * S[c];
                MP_calcLayerMethodOpacity(D, S, F, 0, opacity);
                for (int c = 0; c < 3; ++c) {
                    // For a negative mask the original effect is compared, not F, which the mixing
                    // loop has already overwritten.
                    const unsigned short want =
                        m < 0.0f ? MP_UnitStore(b.F[c][j]) : MP_UnitStore((1.0f - g) * S[c] + g * D[c]);
                    ASSERT_EQ(out[size_t(3 * j + c)], want) << "opacity " << opacity << " n " << n << " pixel " << j;
                }
            }
        }
}

// The methods the block tail skips are exactly those that leave the effect.
TEST_F(OperatorFrame, MethodsThatKeepTheEffect)
{
    // Green, orange and blue bases: the hue-range methods act on one of them.
    const float bases[3][3] = {{0.2f, 0.7f, 0.3f}, {0.7f, 0.45f, 0.2f}, {0.2f, 0.3f, 0.8f}};
    // Runs past both ends of the method list, so numbers without a method are compared as well.
    for (int method = -2; method < MP_LAYER_METHOD_COUNT + 3; ++method) {
        bool kept = true;
        // A method counts as keeping the effect only if it does so for all three bases, since a
        // hue-range method leaves some bases alone.
        for (const float* B : bases) {
            float E[3] = {0.9f, 0.1f, 0.6f}, out[3];
            MP_calcLayerMethod(out, B, E, method);
            kept = kept && out[0] == 0.9f && out[1] == 0.1f && out[2] == 0.6f;
        }
        EXPECT_EQ(MP_LayerMethodKeepsEffect(method), kept) << method;
    }
}

}  // namespace operator_frame_test
