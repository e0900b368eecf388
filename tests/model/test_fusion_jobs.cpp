/*
 * Checks that engine work handed to CAlignmentThreadPool, as row stripes or whole maps, gives the
 * same data and return codes as direct engine calls. Stack owns the buffers an engine record
 * points to, and copying it yields one instance for the pool and one for the direct call. Stripes
 * cuts the rows into ranges, AddStripes makes one worker per range on a shared record, and Run
 * executes them. The merge test finishes normalisation first, resets the fusion statistics and
 * only then fuses. Other tests cover missing buffers and blur jobs that each work on their own
 * map.
 */
#include "model/alignment_thread.h"

#include "engine/fusion/mp_stack_merge.h"
#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Map = std::vector<unsigned short>;

// Depth sentinel: no grey step of 2 to 4 images hits it.
constexpr unsigned short kUnwritten = 12345;

// Linear congruential step modulo 2^32 that advances the caller's state and returns its upper 16
// bits, 0 to 65535; the low bits of such a generator repeat after short periods. The same seed
// gives the same sequence, so test data is reproducible.
uint32_t Next(uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return s >> 16;
}

// A stack record with its own buffers: n textured exposures, varied weight
// maps, manual weights of both signs. Copies are deep, so a reference run and
// a pool run start from the same data.
struct Stack
{
    int w = 0, h = 0;
    // The record holds raw pointers into the vectors below, so these must not be resized or
    // replaced while the record is in use.
    std::unique_ptr<SExposureStack> rec = std::make_unique<SExposureStack>();
    std::vector<Map> images, weights;
    std::vector<std::vector<short>> manual;
    Map result, depth;

    Stack(int width, int height, int n, uint32_t seed) : w(width), h(height)
    {
        const size_t px = size_t(w) * h;
        uint32_t s = seed;
        for (int i = 0; i < n; ++i) {
            Map img(px * 3);
            for (size_t p = 0; p < px; ++p) {
                // Brighter per exposure, with texture on top.
                const unsigned base = 6000u + unsigned(i) * 14000u;
                // The fourth exposure peaks at 48000 + 8999 + 600 = 57599, which fits 16 bits. A
                // fifth could reach 71599 and wrap, so it would no longer be the brightest.
                for (int c = 0; c < 3; ++c)
                    img[p * 3 + c] = static_cast<unsigned short>(base + Next(s) % 9000u + unsigned(c) * 300u);
            }
            images.push_back(std::move(img));
            Map wm(px);
            for (auto& v : wm) {
                const uint32_t r = Next(s);
                // About one weight in eight becomes zero; the others keep a nonzero low digit and
                // so cannot be zero.
                v = (r & 7u) == 0 ? 0 : static_cast<unsigned short>(r);   // some zero weights
            }
            weights.push_back(std::move(wm));
            std::vector<short> mm(px);
            for (auto& v : mm) {
                const uint32_t r = Next(s);
                // About a quarter of the entries get a value from -20000 to 19999, the rest stay
                // 0, so pixels with and without manual weights both occur.
                v = (r & 3u) == 0 ? static_cast<short>(int(r % 40000u) - 20000) : 0;
            }
            manual.push_back(std::move(mm));
        }
        // Both outputs start with a recognisable fill, so a test can tell written entries from
        // untouched ones.
        result.assign(px * 3, 0x1234);
        depth.assign(px, kUnwritten);
        MP_InitExposureStack(rec.get());
        rec->iWidth = w;
        rec->iHeight = h;
        for (int i = 0; i < n; ++i) {
            rec->apImages[i] = images[size_t(i)].data();
            rec->apWeightMaps[i] = weights[size_t(i)].data();
            rec->apManualWeightMaps[i] = manual[size_t(i)].data();
        }
        rec->pResult = result.data();
        rec->pDepthMap = depth.data();
    }

    // Same record (null slots stay null), pointing at copied buffers.
    Stack(const Stack& o)
        : w(o.w), h(o.h), images(o.images), weights(o.weights), manual(o.manual), result(o.result),
          depth(o.depth)
    {
        *rec = *o.rec;
        // After the record assignment the pointers still refer to the other stack's buffers, so
        // each one is redirected here to this stack's copy; missing this would let two runs write
        // the same memory. Plain settings such as fSigmoid come along with the assignment. rec
        // itself already exists, because its default member initialiser also runs for this
        // constructor.
        for (size_t i = 0; i < images.size(); ++i) {
            rec->apImages[i] = o.rec->apImages[i] ? images[i].data() : nullptr;
            rec->apWeightMaps[i] = o.rec->apWeightMaps[i] ? weights[i].data() : nullptr;
            rec->apManualWeightMaps[i] = o.rec->apManualWeightMaps[i] ? manual[i].data() : nullptr;
        }
        rec->pResult = o.rec->pResult ? result.data() : nullptr;
        rec->pDepthMap = o.rec->pDepthMap ? depth.data() : nullptr;
    }
};

// The series' stripes: end row k * H / count, or the fusion's two halves of 64.
std::vector<std::pair<int, int>> Stripes(int h, int count, int first = 1, int last = -1)
{
    if (last < 0)
        last = count;
    std::vector<std::pair<int, int>> out;
    // Starts where stripe first - 1 ends, so separately built halves meet without gap or overlap.
    // With h = 203 and count = 128, stripes 1 to 64 end at row 64 * 203 / 128 = 101, and stripe 65
    // begins there.
    int begin = int(int64_t(first - 1) * h / count);
    for (int k = first; k <= last; ++k) {
        // Ends are exclusive and rounded down, so stripes can be empty: with h = 37 and count = 64
        // the first is (0, 0) and the second (0, 1). The last, k = count, ends exactly at h. The
        // 64-bit product avoids overflow.
        const int end = std::min(h, int(int64_t(k) * h / count));
        out.emplace_back(begin, end);
        begin = end;
    }
    return out;
}

// Workers are only prepared here and do nothing until Run. They all share the caller's record,
// which must outlive the run; their row ranges are what keeps them apart.
void AddStripes(CAlignmentThreadPool& pool, int job, SExposureStack* stack,
                const std::vector<std::pair<int, int>>& stripes, int flag)
{
    for (const auto& [begin, end] : stripes) {
        CAlignmentThread* t = pool.AddThread(job);
        t->m_pStack = stack;
        t->m_iRowBegin = begin;
        t->m_iRowEnd = end;
        t->m_bFlag = flag;
    }
}

void ExpectAllResults(const CAlignmentThreadPool& pool, int code)
{
    // Goes over every worker in the pool, including those from earlier runs and those with empty
    // row ranges, which must report the same code.
    for (const CAlignmentThread* t : pool.m_vThreads) {
        EXPECT_EQ(t->m_iResult, code) << "job " << t->m_iJob << " rows " << t->m_iRowBegin;
        EXPECT_TRUE(t->isFinished());
    }
}

// Reads the engine-wide mode on construction and puts it back on scope exit, also when an ASSERT
// leaves the test early. It has to be created before the mode is changed.
struct FocusModeGuard
{
    int saved = MP_GetFocusStackMode();
    ~FocusModeGuard() { MP_UI_SetFocusStackMode(saved); }
};

// Does the same for the panorama mode, which the blur test switches between 0 and 1.
struct PanoramaGuard
{
    int saved = MP_GetPanoramaMode();
    ~PanoramaGuard() { MP_UI_SetPanoramaMode(saved); }
};

// One parameter set for both FusionJobs tests. The depth test uses the sizes, flag and maxParallel
// but does not apply focus or sigmoid.
struct MergeCase
{
    const char* name;
    int w, h, images;
    int focus;      // focus-stack flag of the engine
    int flag;       // "Tiefenkarte invertieren"
    float sigmoid;
    int maxParallel;
};

std::ostream& operator<<(std::ostream& os, const MergeCase& c)
{
    return os << c.name << " parallel " << c.maxParallel;
}

class FusionJobs : public ::testing::TestWithParam<MergeCase>
{
};

// Normalisation stripes, then the two fusion halves, on the pool; the same on a
// copy with one call of each engine routine over the whole height.
TEST_P(FusionJobs, StripesMatchOneDirectCall)
{
    const MergeCase& c = GetParam();
    FocusModeGuard focus;
    MP_UI_SetFocusStackMode(c.focus);

    // The seed depends on the width alone, so cases that differ only in maxParallel work on
    // identical data.
    Stack pooled(c.w, c.h, c.images, 77u + unsigned(c.w));
    pooled.rec->fSigmoid = c.sigmoid;
    // Copied after the sigmoid is set and before any engine call, so both runs start from equal
    // settings and buffers.
    Stack direct(pooled);

    ASSERT_EQ(MP_NormalizeWeightRows(direct.rec.get(), 0, c.h, c.flag), MP_SUCCESS);
    // The reset sits between normalisation and fusion in both runs, so the extremes compared at
    // the end are gathered from the same starting point.
    MP_ResetFusionStatistics(direct.rec.get());
    ASSERT_EQ(MP_FuseStackRows(direct.rec.get(), 0, c.h), MP_SUCCESS);

    CAlignmentThreadPool pool;
    pool.m_iMaxParallel = c.maxParallel;
    // Normalisation gets its own Run because it changes the weight maps in place, and the fusion
    // must see them finished, as in the direct sequence.
    AddStripes(pool, eJOB_NORMALIZE_STRIPE, pooled.rec.get(), Stripes(c.h, 64), c.flag);
    pool.Run();
    MP_ResetFusionStatistics(pooled.rec.get());
    // Second Run of the same pool starts only the new workers.
    AddStripes(pool, eJOB_FUSE_STRIPE, pooled.rec.get(), Stripes(c.h, 128, 1, 64), 0);
    pool.Run();
    // The statistics are not reset between the halves, so the extremes cover the whole height. For
    // 203 rows this half starts at row 101.
    AddStripes(pool, eJOB_FUSE_STRIPE, pooled.rec.get(), Stripes(c.h, 128, 65, 128), 0);
    pool.Run();
    // Finished workers stay in the pool: 64 from normalisation plus two fusion halves of 64.
    ASSERT_EQ(pool.m_vThreads.size(), 64 + 128);
    ExpectAllResults(pool, MP_SUCCESS);

    for (int i = 0; i < c.images; ++i)
        EXPECT_EQ(pooled.weights[size_t(i)], direct.weights[size_t(i)]) << "weight map " << i;
    EXPECT_EQ(pooled.result, direct.result);
    EXPECT_NE(pooled.result, Map(pooled.result.size(), 0x1234));   // every row was written

    // Extremes do not depend on the stripe order; the runner-up only lies above the minimum.
    EXPECT_EQ(pooled.rec->fFusionMax, direct.rec->fFusionMax);
    EXPECT_EQ(pooled.rec->fFusionMin, direct.rec->fFusionMin);
    EXPECT_GT(pooled.rec->fFusionRunnerUp, pooled.rec->fFusionMin);
}

// Depth-map stripes on the pool against one direct call.
TEST_P(FusionJobs, DepthStripesMatchOneDirectCall)
{
    const MergeCase& c = GetParam();
    Stack pooled(c.w, c.h, c.images, 991u + unsigned(c.h));
    Stack direct(pooled);
    // Depth maps are built from the raw random weights here, with no normalisation before.
    ASSERT_EQ(MP_CreateDepthMapRows(direct.rec.get(), 0, c.h, c.flag), MP_SUCCESS);

    CAlignmentThreadPool pool;
    pool.m_iMaxParallel = c.maxParallel;
    AddStripes(pool, eJOB_DEPTH_STRIPE, pooled.rec.get(), Stripes(c.h, 64), c.flag);
    pool.Run();
    ExpectAllResults(pool, MP_SUCCESS);

    EXPECT_EQ(pooled.depth, direct.depth);
    // Equality alone would also hold if both runs skipped the same pixel; the count shows that no
    // entry kept its initial fill.
    EXPECT_EQ(std::count(pooled.depth.begin(), pooled.depth.end(), kUnwritten), 0);
    // The stripes read the maps only.
    for (int i = 0; i < c.images; ++i)
        EXPECT_EQ(pooled.weights[size_t(i)], direct.weights[size_t(i)]);
    EXPECT_EQ(pooled.result, direct.result);
}

// At 37 rows, 27 of the 64 stripes are empty, at 203 rows each holds 3 or 4, and with one row only
// the last has work. A limit of 1 next to 64 compares serial with parallel runs. Images stay at 4
// or fewer so that Stack's brightness values do not wrap.
const MergeCase kMergeCases[] = {
    // Fewer rows than stripes: many stripes are empty.
    {"short", 29, 37, 3, 0, 0, 0.5f, 1},
    {"short", 29, 37, 3, 0, 0, 0.5f, 64},
    {"tall", 48, 203, 4, 0, 1, 0.8f, 1},
    {"tall", 48, 203, 4, 0, 1, 0.8f, 64},
    {"focus", 33, 150, 4, 1, 0, 0.3f, 64},
    {"focus_inverted", 33, 150, 3, 1, 1, 0.5f, 64},
    {"one_row", 17, 1, 3, 0, 0, 0.5f, 64},
};

// GoogleTest needs unique names made of letters, digits and underscores, so case names must keep
// to these. The index separates equal cases; the second entry becomes short_p64_1.
INSTANTIATE_TEST_SUITE_P(Stripes, FusionJobs, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& i) {
                             return std::string(i.param.name) + "_p" +
                                    std::to_string(i.param.maxParallel) + "_" + std::to_string(i.index);
                         });

// A stack whose slots all lack one of their three maps: the fusion and depth
// stripes return the engine's code and write nothing; the normalisation of a
// single weight map has nothing to do.
TEST(FusionJobsErrors, NoCompleteSlot)
{
    Stack pooled(21, 40, 3, 5u);
    for (int i = 0; i < 3; ++i)
        pooled.rec->apManualWeightMaps[i] = nullptr;
    // Slot 0 keeps its image and weight map, slots 1 and 2 only their images. That leaves one
    // weight map, the case in which normalisation succeeds without changing it.
    pooled.rec->apWeightMaps[1] = pooled.rec->apWeightMaps[2] = nullptr;
    Stack direct(pooled);
    const Stack untouched(pooled);

    const int fuseCode = MP_FuseStackRows(direct.rec.get(), 0, direct.h);
    const int depthCode = MP_CreateDepthMapRows(direct.rec.get(), 0, direct.h, 0);
    const int normCode = MP_NormalizeWeightRows(direct.rec.get(), 0, direct.h, 0);
    EXPECT_EQ(fuseCode, MP_ZEROPOINTER);
    EXPECT_EQ(depthCode, MP_ZEROPOINTER);
    EXPECT_EQ(normCode, MP_SUCCESS);

    for (int maxParallel : {1, 64}) {
        CAlignmentThreadPool pool;
        pool.m_iMaxParallel = maxParallel;
        // All three jobs can share one Run here because none of them may write, so their order has
        // no effect. For the same reason the second round can reuse the stack of the first.
        AddStripes(pool, eJOB_NORMALIZE_STRIPE, pooled.rec.get(), Stripes(pooled.h, 64), 0);
        AddStripes(pool, eJOB_FUSE_STRIPE, pooled.rec.get(), Stripes(pooled.h, 128), 0);
        AddStripes(pool, eJOB_DEPTH_STRIPE, pooled.rec.get(), Stripes(pooled.h, 64), 1);
        pool.Run();
        // Empty stripes are held to the same codes: 40 rows cut into 128 fusion stripes leave 88
        // without rows, and these must report the missing maps too.
        for (const CAlignmentThread* t : pool.m_vThreads) {
            const int expected = t->m_iJob == eJOB_FUSE_STRIPE    ? fuseCode
                                 : t->m_iJob == eJOB_DEPTH_STRIPE ? depthCode
                                                                  : normCode;
            EXPECT_EQ(t->m_iResult, expected) << "job " << t->m_iJob << " rows " << t->m_iRowBegin;
        }
        EXPECT_EQ(pooled.result, untouched.result);
        EXPECT_EQ(pooled.depth, untouched.depth);
        EXPECT_EQ(pooled.weights, untouched.weights);
        EXPECT_EQ(pooled.rec->fFusionMax, untouched.rec->fFusionMax);
        EXPECT_EQ(pooled.rec->fFusionMin, untouched.rec->fFusionMin);
    }
}

// Missing record, missing result buffer: the engine's codes, nothing written.
TEST(FusionJobsErrors, MissingRecordOrResult)
{
    Stack pooled(16, 24, 3, 9u);
    // Images and all weight maps remain, so the errors expected with a record come from the result
    // buffer alone; the depth job needs it as well.
    pooled.rec->pResult = nullptr;
    const Stack untouched(pooled);

    // Without a record, the expected code is whatever the direct call returns; with one, it is
    // fixed to MP_ZEROPOINTER.
    struct Row
    {
        int job;
        bool withStack;
        int expected;
    } rows[] = {
        {eJOB_FUSE_STRIPE, false, MP_FuseStackRows(nullptr, 0, 24)},
        {eJOB_NORMALIZE_STRIPE, false, MP_NormalizeWeightRows(nullptr, 0, 24, 0)},
        {eJOB_DEPTH_STRIPE, false, MP_CreateDepthMapRows(nullptr, 0, 24, 0)},
        {eJOB_FUSE_STRIPE, true, MP_ZEROPOINTER},
        {eJOB_DEPTH_STRIPE, true, MP_ZEROPOINTER},
    };
    CAlignmentThreadPool pool;
    pool.m_iMaxParallel = 64;
    for (const Row& r : rows) {
        CAlignmentThread* t = pool.AddThread(r.job);
        t->m_pStack = r.withStack ? pooled.rec.get() : nullptr;
        t->m_iRowBegin = 0;
        t->m_iRowEnd = 24;
    }
    pool.Run();
    // Workers are matched to rows by index, which relies on AddThread appending in call order. The
    // first check makes sure a row really expects an error, so two successes cannot count as a
    // match.
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_NE(rows[i].expected, MP_SUCCESS) << "row " << i;
        EXPECT_EQ(pool.m_vThreads[qsizetype(i)]->m_iResult, rows[i].expected) << "row " << i;
    }
    EXPECT_EQ(pooled.depth, untouched.depth);
    EXPECT_EQ(pooled.weights, untouched.weights);
}

// ---- Job 6: box blur of a computed weight map ------------------------------------------

MP_Params BlurParams(float radius, float passes)
{
    MP_Params p;
    // Zeroes the whole record first, so the driver finds defined values in the entries not set
    // below.
    std::memset(&p, 0, sizeof(p));
    p.p[0][0] = radius;
    p.p[1][0] = passes;
    return p;
}

Map NoiseMap(int w, int h, uint32_t seed)
{
    // The seed is taken by value, so drawing numbers does not change the caller's copy.
    Map m(size_t(w) * h);
    for (auto& v : m)
        v = static_cast<unsigned short>(Next(seed));
    return m;
}

// One worker per map, all at once, each blurring its map in place; the same
// maps through direct driver calls.
TEST(FusionJobsBlur, MapsBlurredInPlaceMatchDirectCalls)
{
    PanoramaGuard panorama;
    constexpr int kW = 41, kH = 27, kMaps = 6;
    for (int pano : {0, 1})
        for (int maxParallel : {1, 64}) {
            SCOPED_TRACE(testing::Message() << "panorama " << pano << " parallel " << maxParallel);
            MP_UI_SetPanoramaMode(pano);
            // All six workers and the direct calls use this one record, so it has to stay alive
            // and unchanged until the runs are done.
            MP_Params params = BlurParams(9.0f, 3.0f);   // three passes of radius 3
            std::vector<Map> pooled, direct;
            for (int i = 0; i < kMaps; ++i)
                pooled.push_back(NoiseMap(kW, kH, 100u + unsigned(i)));
            direct = pooled;
            // Kept to show that the blur altered each map; otherwise a worker and a driver that
            // both did nothing would compare equal.
            const std::vector<Map> original = pooled;

            CAlignmentThreadPool pool;
            pool.m_iMaxParallel = maxParallel;
            for (int i = 0; i < kMaps; ++i) {
                CAlignmentThread* t = pool.AddThread(eJOB_BLUR_WEIGHTS);
                t->m_iWidth = kW;
                t->m_iHeight = kH;
                // Source and destination are the same buffer, so the blur runs in place. Each
                // worker has its own map, and the differing seeds would expose a mix-up between
                // maps.
                t->m_pImageA = pooled[size_t(i)].data();
                t->m_pImageB = pooled[size_t(i)].data();
                t->m_pParams = &params;
            }
            pool.Run();
            ExpectAllResults(pool, MP_SUCCESS);
            for (int i = 0; i < kMaps; ++i) {
                Map& d = direct[size_t(i)];
                ASSERT_EQ(MP_calcPixelHDRlinBlurHorVer(kW, kH, d.data(), d.data(), 2, 2, &params), MP_SUCCESS);
                EXPECT_EQ(pooled[size_t(i)], d) << "map " << i;
                EXPECT_NE(pooled[size_t(i)], original[size_t(i)]) << "map " << i;
            }
        }
}

// Without a parameter record the driver's code comes back and the map stays.
TEST(FusionJobsBlur, MissingParamsReported)
{
    Map map = NoiseMap(9, 9, 3u);
    const Map original = map;
    // The direct call runs on the same map as the worker, so the final comparison shows that
    // neither of them wrote to it.
    const int expected = MP_calcPixelHDRlinBlurHorVer(9, 9, map.data(), map.data(), 2, 2, nullptr);
    ASSERT_NE(expected, MP_SUCCESS);
    CAlignmentThreadPool pool;
    // m_pParams is left as AddThread delivers it, and the worker must return the code that the
    // driver gives for a null record.
    CAlignmentThread* t = pool.AddThread(eJOB_BLUR_WEIGHTS);
    t->m_iWidth = 9;
    t->m_iHeight = 9;
    t->m_pImageA = map.data();
    t->m_pImageB = map.data();
    pool.Run();
    EXPECT_EQ(t->m_iResult, expected);
    EXPECT_EQ(map, original);
}

} // namespace
