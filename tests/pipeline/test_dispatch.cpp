/*
 * Checks the table of kernel names and the CPU dispatcher that takes a name, finds its rows and
 * runs their drivers. The table tests pin down order, uniqueness and matching, on which the later
 * lookups depend. The dispatch tests run a name on a tiny synthetic image, then call the expected
 * drivers directly on equal copies and compare return code, source and destination. A dispatch
 * also leaves a progress context and a record of the rows it ran; both belong to the calling
 * thread, so they must be read there before its next dispatch.
 */
#include "pipeline/mp_dispatch_cpu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pipeline/mp_kernel_table.h"
#include "pipeline/mp_kernel_traits.h"
#include "engine/operators/mp_params.h"

namespace {

constexpr int W = 8;
constexpr int H = 4;

// The samples are bits 16 to 31 of a multiplicative hash of the index, so equal seeds give equal
// images without any stored data. With a small seed, index 1 gives 2654435761 >> 16 = 40503.
std::vector<unsigned short> TestImage(unsigned seed)
{
    std::vector<unsigned short> img(W * H * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<unsigned short>((i * 2654435761u + seed) >> 16);
    return img;
}

std::unique_ptr<MP_Params> TestParams()
{
    auto p = std::make_unique<MP_Params>();
    // Clearing has to come before the assignments below, or it would wipe them. It also makes two
    // records compare as equal starting points for a dispatched and a direct run.
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->previewscalingfactor = 1.0f;
    p->kernel_exponent = 4.0f;
    p->unit_kernel_multiplier = 1.0f;
    p->loopstep = 1;
    p->width = W;
    p->height = H;
    return p;
}

std::vector<std::string> LastRunNames()
{
    int rows[32];
    // The returned count may exceed the array, so the loop below is bounded by both the count and
    // 32. The values are row indexes into the kernel table.
    const int n = MP_GetLastDispatchedRows(rows, 32);
    std::vector<std::string> names;
    for (int i = 0; i < n && i < 32; ++i)
        names.push_back(g_MP_KernelTable[rows[i]].name);
    return names;
}

int CallDirect(const MP_KernelRecord& rec, unsigned short* src, unsigned short* dst, MP_Params* p)
{
    // A record holds one of two driver signatures. The pass variant takes the record's pass count
    // as an extra first argument, 4 in the case of row 138.
    if (rec.passDriver)
        return rec.passDriver(rec.passes, W, H, src, dst, 6, 6, p);
    return rec.driver(W, H, src, dst, 6, 6, p);
}

}  // namespace

// The table is the dispatcher's list of 395 names in their fixed order.
TEST(KernelTable, DispatchListShape)
{
    // This is fatal on failure because the fixed indexes further down reach row 394. The table may
    // be longer than the dispatch range; rows beyond that range must have no driver.
    ASSERT_GE(g_MP_KernelTableSize, MP_KERNEL_DISPATCH_COUNT);
    std::set<std::string> seen;
    std::set<void*> drivers;
    for (int i = 0; i < g_MP_KernelTableSize; ++i)
    {
        const MP_KernelRecord& r = g_MP_KernelTable[i];
        EXPECT_EQ(std::strncmp(r.name, "MP_calcPixel", 12), 0) << r.name;
        EXPECT_TRUE(seen.insert(r.name).second) << "twice: " << r.name;
        const bool hasDriver = r.driver || r.passDriver;
        EXPECT_EQ(hasDriver, i < MP_KERNEL_DISPATCH_COUNT) << r.name;
        // The two driver types differ, so both are cast to one pointer type to count distinct
        // functions: 395 rows with one shared driver leave 394.
        if (hasDriver)
            drivers.insert(r.driver ? reinterpret_cast<void*>(r.driver) : reinterpret_cast<void*>(r.passDriver));
    }
    EXPECT_EQ(drivers.size(), 394u);  // ColorDHarmonic shares ColorHarmonic's driver

    struct { int index; const char* name; } fixed[] = {
        {0, "MP_calcPixelCombinedPrePass"},   {10, "MP_calcPixelTMfattal"},
        {26, "MP_calcPixelMaskRemove"},       {123, "MP_calcPixelColorHarmonic"},
        {127, "MP_calcPixelColorDHarmonic"},  {138, "MP_calcPixelGaussAura"},
        {154, "MP_calcPixelNeonLight"},       {284, "MP_calcPixelNeonLights"},
        {353, "MP_calcPixel3duv"},            {365, "MP_calcPixelHDRaverage"},
        {394, "MP_calcPixelHDRlinBlurHorVer"},
    };
    for (const auto& f : fixed)
        EXPECT_STREQ(g_MP_KernelTable[f.index].name, f.name);

    EXPECT_EQ(g_MP_KernelTable[127].driver, &MP_calcPixelColorHarmonic);
    EXPECT_EQ(g_MP_KernelTable[123].driver, &MP_calcPixelColorHarmonic);
    EXPECT_EQ(g_MP_KernelTable[138].passDriver, &MP_calcPixelGaussAura);
    EXPECT_EQ(g_MP_KernelTable[138].passes, 4);
}

// Only "NeonLight" is the beginning of another dispatcher name.
TEST(KernelTable, OnlyNeonLightIsAPrefix)
{
    for (int i = 0; i < MP_KERNEL_DISPATCH_COUNT; ++i)
    {
        const char* name = g_MP_KernelTable[i].name;
        // A name matches itself, which gives 1. NeonLight also matches the start of NeonLights,
        // which gives 2, and this is why one dispatch of it runs two drivers.
        int matches = 0;
        for (int j = 0; j < MP_KERNEL_DISPATCH_COUNT; ++j)
            matches += MP_KernelNameMatches(name, int(std::strlen(name)), g_MP_KernelTable[j].name);
        EXPECT_EQ(matches, std::strcmp(name, "MP_calcPixelNeonLight") == 0 ? 2 : 1) << name;
    }
}

// 390 dispatcher names are CPU-only (with every speed flag set); the other
// five may run as kernels.
TEST(KernelTable, CpuOnlyCoversAllButFive)
{
    // A speed flag can decide whether a name counts as CPU-only, so the totals of 390 and 5 hold
    // only with all flags at 1.
    for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
        MP_SetKernelSpeedFlagAt(i, 1);
    std::set<std::string> notCpuOnly;
    int cpuOnly = 0;
    for (int i = 0; i < MP_KERNEL_DISPATCH_COUNT; ++i)
    {
        if (MP_IsKernelCPUOnly(g_MP_KernelTable[i].name))
            ++cpuOnly;
        else
            notCpuOnly.insert(g_MP_KernelTable[i].name);
    }
    // The flags are shared state, so they are set to 0 again before later tests run.
    for (int i = 0; i < MP_KERNEL_SPEED_FLAG_COUNT; ++i)
        MP_SetKernelSpeedFlagAt(i, 0);
    EXPECT_EQ(cpuOnly, 390);
    EXPECT_EQ(notCpuOnly, (std::set<std::string>{"MP_calcPixelChromaticAberration", "MP_calcPixelColorClouds",
                                                 "MP_calcPixelDeNoiseBanding", "MP_calcPixelPencilPaint",
                                                 "MP_calcPixelWarp"}));
}

// Which drivers a name reaches, and that the call returns what those drivers
// return when called directly in the same order on the same inputs.
TEST(Dispatch, NameReachesItsDrivers)
{
    // The runs are listed in execution order, and that order matters: the second driver of a pair
    // works on what the first left in the buffers.
    struct Case { const char* name; std::vector<std::string> runs; };
    // Besides plain hits, the cases cover a name longer than a table entry, one that differs only
    // in letter case, and one that is known but has no driver in the dispatch range.
    const Case cases[] = {
        {"MP_calcPixelTMfattal", {"MP_calcPixelTMfattal"}},
        {"MP_calcPixelNeonLight", {"MP_calcPixelNeonLight", "MP_calcPixelNeonLights"}},
        {"MP_calcPixelNeonLights", {"MP_calcPixelNeonLights"}},
        {"MP_calcPixelColorDHarmonic", {"MP_calcPixelColorDHarmonic"}},
        {"MP_calcPixelGaussAura", {"MP_calcPixelGaussAura"}},
        {"MP_calcPixelHDRlinBlurHorVer", {"MP_calcPixelHDRlinBlurHorVer"}},
        {"", {}},
        {"MP_calcPixelTMfattalX", {}},
        {"mp_calcPixelTMfattal", {}},
        {"MP_calcPixelDetailSigma", {}},  // trait row only: the series runs it
        {"MP_calcPixelNoSuchOperator", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto src = TestImage(1);
        const auto dst0 = TestImage(2);
        auto s1 = src, d1 = dst0;
        auto p1 = TestParams();
        const int got = MP_ExecuteKernelCPU(c.name, W, H, s1.data(), d1.data(), 6, 6, p1.get(), 5, 0.25f, 0.5f);
        EXPECT_EQ(LastRunNames(), c.runs);

        // The direct run needs fresh copies of both buffers and a new record, since the dispatched
        // run may have changed all three.
        auto s2 = src, d2 = dst0;
        auto p2 = TestParams();
        // With no drivers to run, this start value is the expected result: an unmatched name
        // counts as success.
        int want = MP_SUCCESS;
        for (const std::string& n : c.runs) {
            const int r = CallDirect(*MP_FindKernelRecord(n.c_str()), s2.data(), d2.data(), p2.get());
            // A step reached by the prefix only that fails (neon lights without
            // their textures) leaves the named operator's result.
            if (n == c.name || r != -1)
                want = r;
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(d1, d2);
        EXPECT_EQ(s1, s2);
        if (c.runs.empty())
        {
            EXPECT_EQ(d1, dst0);
        }
    }
}

TEST(Dispatch, ColorDHarmonicEqualsColorHarmonic)
{
    // Source and destination are the same buffer here, so the shared driver is compared when
    // working in place.
    auto a = TestImage(3), b = TestImage(3);
    auto pa = TestParams(), pb = TestParams();
    const int ra = MP_ExecuteKernelCPU("MP_calcPixelColorHarmonic", W, H, a.data(), a.data(), 6, 6, pa.get(), -1, 0, 1);
    const int rb = MP_ExecuteKernelCPU("MP_calcPixelColorDHarmonic", W, H, b.data(), b.data(), 6, 6, pb.get(), -1, 0, 1);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(a, b);
}

TEST(Dispatch, NullBufferReturnsZeroPointerWithProgressSet)
{
    auto img = TestImage(4);
    const auto before = img;
    auto p = TestParams();
    // The progress values are stored even though the call is refused, and the record of drivers is
    // emptied rather than left from an earlier dispatch.
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelTMfattal", W, H, img.data(), nullptr, 6, 6, p.get(), 7, 0.125f, 0.75f),
              MP_ZEROPOINTER);
    EXPECT_EQ(g_iKernelProgressStep, 7);
    EXPECT_EQ(g_fKernelProgressOffset, 0.125f);
    EXPECT_EQ(g_fKernelProgressScale, 0.75f);
    EXPECT_TRUE(LastRunNames().empty());

    // The other pointer is null this time, with different progress values, so leftovers of the
    // first call cannot satisfy the checks.
    EXPECT_EQ(MP_ExecuteKernelCPU("MP_calcPixelTMfattal", W, H, nullptr, img.data(), 6, 6, p.get(), 3, 0.5f, 0.25f),
              MP_ZEROPOINTER);
    EXPECT_EQ(g_iKernelProgressStep, 3);
    EXPECT_EQ(g_fKernelProgressOffset, 0.5f);
    EXPECT_EQ(g_fKernelProgressScale, 0.25f);
    EXPECT_TRUE(LastRunNames().empty());
    EXPECT_EQ(img, before);
    // Progress is offset plus scale times the fraction, taken from the last call: 0.5 + 0.25 * 0.5
    // = 0.625. These are exact binary fractions, so equality is fine.
    EXPECT_EQ(MP_GetKernelProgressValue(0.5f), 0.625f);
}

TEST(Dispatch, UnknownNameReturnsZeroAndIsLoggedOnce)
{
    // This name must not be dispatched elsewhere in the process, because a logged name stays
    // marked and the first expectation below would then fail.
    const char* name = "MP_calcPixelAddOnOperatorForLogTest";
    auto img = TestImage(5);
    const auto before = img;
    auto p = TestParams();
    EXPECT_FALSE(MP_KernelLogSeen(MP_LOG_UNKNOWN_KERNEL, name));
    EXPECT_EQ(MP_ExecuteKernelCPU(name, W, H, img.data(), img.data(), 6, 6, p.get(), 5, 0, 1), MP_SUCCESS);
    EXPECT_TRUE(MP_KernelLogSeen(MP_LOG_UNKNOWN_KERNEL, name));
    EXPECT_EQ(MP_ExecuteKernelCPU(name, W, H, img.data(), img.data(), 6, 6, p.get(), 5, 0, 1), MP_SUCCESS);
    EXPECT_EQ(MP_KernelLogOnce(MP_LOG_UNKNOWN_KERNEL, name), 0);  // already logged
    EXPECT_EQ(img, before);
}

// Many threads logging the same new name: exactly one writes the line.
TEST(Dispatch, LogOnceIsOncePerNameAcrossThreads)
{
    // The log call returns 1 to the caller that writes the line and 0 to the others, so the sum
    // over 8 * 100 calls must be 1.
    std::atomic<int> firsts{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&firsts] {
            for (int i = 0; i < 100; ++i)
                firsts += MP_KernelLogOnce("concurrency test", "MP_calcPixelSameName");
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(firsts.load(), 1);
}

// GUI, batch and loader threads dispatch at the same time: each thread keeps
// its own progress context and record of the drivers it ran.
TEST(Dispatch, ProgressContextAndTraceArePerThread)
{
    std::atomic<int> errors{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([t, &errors] {
            // Image and record are private to the thread, so the only state that could mix is the
            // dispatcher's own.
            auto img = TestImage(unsigned(t));
            auto p = TestParams();
            const char* name = (t % 2) ? "MP_calcPixelNeonLight" : "MP_calcPixelNoSuchOperator";
            const size_t runs = (t % 2) ? 2 : 0;
            for (int i = 0; i < 300; ++i)
            {
                // Eighths are exact in binary, for example 3 / 8 = 0.375, so the comparison below
                // can use plain inequality.
                const float off = float(t) / 8.0f;
                MP_ExecuteKernelCPU(name, W, H, img.data(), img.data(), 6, 6, p.get(), t, off, 0.5f);
                if (g_iKernelProgressStep != t || g_fKernelProgressOffset != off || LastRunNames().size() != runs)
                    ++errors;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(errors.load(), 0);
}
