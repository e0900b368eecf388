// The grain of the post-processing run on its working image: the film type's
// grain and the grain step (analog grain, then fractal grain, one to three
// rounds), with the grain textures in their slots. The grain follows the
// settings and the video frame only: the same on every run and for any
// thread count, new for the next frame.
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"

#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The dock's film-type and grain groups as the run reads them.
struct GrainChainDock : IPostProcessingDock
{
    // The defaults select no film type and switch both grain steps off, so each test turns on only
    // what it needs.
    int filmType = 0;
    float filmGraining = 0.0f;
    // One flat table of 512 records with 25 floats each. filmTypeRecord hands out a pointer into
    // it, so the vector must not be resized while a run may read it, and ids must stay within 0 to
    // 511.
    std::vector<float> filmTable = std::vector<float>(512 * 25, 0.0f);
    bool analog = false, fractal = false;
    int rounds = 1, space = 0;
    bool isKernelInCatalogue(const QString&) const override { return true; }
    int currentFilmType() const override { return filmType; }
    float filmTypeIntensity() const override { return 1.0f; }
    float filmTypeGraining() const override { return filmGraining; }
    const float* filmTypeRecord(int id) const override { return &filmTable[size_t(id) * 25]; }
    // The index counts from zero: 1 round gives 0 and 3 rounds give 2.
    int grainQualityIndex() const override { return rounds - 1; }
    int getGrainColorSpace() const override { return space; }
    bool isGrainAnalogActive() const override { return analog; }
    // Form 6 goes with texture slot 906, the one the missing-texture test empties.
    float getGrainAnalogForm() const override { return 6.0f; }
    float grainAnalogISO() const override { return 0.5f; }
    float grainAnalogSize() const override { return 0.4f; }
    float grainAnalogRandomValue() const override { return 0.3f; }
    int grainAnalogMaskButton() const override { return 1; }
    bool isGrainFractalActive() const override { return fractal; }
    float grainFractalISO() const override { return 0.3f; }
    float grainFractalIteration() const override { return 0.4f; }
    float grainFractalRandomValue() const override { return 0.7f; }
};

// Collects the dispatched function names in call order for as long as it lives. The destructor
// clears the observer instead of restoring an earlier one, so recorders must not overlap, and a
// block around one keeps later runs out of its list.
struct GrainChainRecorder
{
    std::vector<std::string> names;
    GrainChainRecorder() { MP_SetDispatchObserver(Record, this); }
    ~GrainChainRecorder() { MP_SetDispatchObserver(nullptr, nullptr); }
    // The observer is a plain function, so the recorder comes back through the context pointer.
    static void Record(const char* name, int, int, const MP_Params*, void* ctx)
    {
        static_cast<GrainChainRecorder*>(ctx)->names.push_back(name);
    }
};

// A working image with dark and bright halves, a gentle ramp in each.
std::vector<uint16_t> GrainChainPhoto(int w, int h)
{
    std::vector<uint16_t> img(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For the 160 x 120 image the samples run from 6000 to 52000 + 20 * 119 + 1400 =
            // 55780. That fits 16 bits and leaves room for grain in both directions before
            // clipping.
            const int base = x < w / 2 ? 6000 : 52000;
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * w + x) * 3 + size_t(c)] = uint16_t(base + 20 * y + 700 * c);
        }
    return img;
}

class PostProcessingGrain : public ::testing::Test
{
protected:
    static constexpr int kW = 160, kH = 120;
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 8, 800, 600); }
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        MP_UI_SetFilmTypePost(0);
        MP_UI_SetVideoFrameNumber(0);
        PostProcessingServices::SetDock(&m_Dock);
        m_Source = GrainChainPhoto(kW, kH);
        // Grain textures: seeded noise in the green channel.
        for (int slot = 900; slot <= 917; ++slot) {
            // 64 * 64 pixels of three 16-bit samples, 6 bytes each. The buffer is not freed here:
            // it stays in its slot until MP_FreeImageSlot in TearDown.
            auto* px = static_cast<uint16_t*>(std::malloc(64 * 64 * 6));
            // Seeding with the slot number gives each slot its own noise, repeated exactly in
            // every test.
            uint32_t s = uint32_t(slot);
            for (int i = 0; i < 64 * 64 * 3; ++i) {
                // Unsigned arithmetic wraps at 32 bits by definition, and the upper half becomes
                // the sample. Slot 900 starts with 900 * 214013 + 2531011 = 195142711, which
                // shifted by 16 gives 2977.
                s = s * 214013u + 2531011u;
                px[i] = uint16_t(s >> 16);
            }
            MP_UI_SetImageSlot(slot, 64, 64, px, 6);
        }
    }
    void TearDown() override
    {
        // The missing-texture test has already freed slot 906, so this call must accept an empty
        // slot.
        for (int slot = 900; slot <= 917; ++slot)
            MP_FreeImageSlot(slot);
        // Process changes the frame number and the thread count, which are global, so both go back
        // to their starting values for the next test.
        MP_UI_SetVideoFrameNumber(0);
        MP_InitThreadCount(8);
        // The services hold a pointer to m_Dock, which dies with the fixture, so it has to be
        // withdrawn here.
        PostProcessingServices::SetDock(nullptr);
        ReleasePostProcessingImages();
        MP_FreePipelineBuffers(1);
    }
    std::vector<uint16_t> Process(int frame = 0, int threads = 8)
    {
        MP_UI_SetVideoFrameNumber(frame);
        MP_InitThreadCount(threads);
        // The source is loaded anew for every run, so grain never builds up from one call to the
        // next and results can be compared directly.
        EXPECT_TRUE(SetPostProcessingImage(m_Source.data(), kW, kH, 0, 0, false));
        CPostProcessing pp;
        pp.Process(kW, kH, false);
        // The result is copied out because the next run reuses the global image. The length
        // assumes the working image keeps the source's size and three-channel layout.
        return std::vector<uint16_t>(g_pPostProcessingImage.pPixels, g_pPostProcessingImage.pPixels + m_Source.size());
    }
    // Mean absolute change of channel 0 over the dark or the bright half.
    double MeanChange(const std::vector<uint16_t>& out, bool bright) const
    {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = bright ? kW / 2 : 0; x < (bright ? kW : kW / 2); ++x, ++n) {
                const size_t i = (size_t(y) * kW + x) * 3;
                // Absolute differences keep brighter and darker grain from cancelling out.
                sum += std::abs(int(out[i]) - int(m_Source[i]));
            }
        return sum / n;
    }
    // The grain only depends on the frame: equal on a rerun and for 1 and 3
    // threads, new for frame 1.
    void ExpectGrainOfTheFrameOnly(const std::vector<uint16_t>& first)
    {
        // Without this check the equalities below would also hold for a run that adds no grain at
        // all. The caller must pass a result made at frame 0 with the current dock settings.
        EXPECT_NE(first, m_Source);
        EXPECT_EQ(Process(0), first);
        EXPECT_EQ(Process(0, 1), first);
        EXPECT_EQ(Process(0, 3), first);
        const std::vector<uint16_t> next = Process(1);
        EXPECT_NE(next, first);
        // Frame 1 was first run on 8 threads, so this covers thread independence beyond frame 0.
        EXPECT_EQ(Process(1, 3), next);
    }
    GrainChainDock m_Dock;
    std::vector<uint16_t> m_Source;
};

TEST_F(PostProcessingGrain, TheFilmTypeAddsItsGrainMostlyToTheShadows)
{
    m_Dock.filmType = 3;
    const float neutral[25] = {0, 0.5f, 0.5f, 0, 0.5f, 0.36f, 0, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                               0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Record 3 starts at float 75, and the 25 values fill it completely.
    std::memcpy(&m_Dock.filmTable[3 * 25], neutral, sizeof(neutral));
    m_Dock.filmGraining = 0.8f;
    std::vector<uint16_t> first;
    {
        GrainChainRecorder rec;
        first = Process();
        EXPECT_EQ(rec.names, std::vector<std::string>{"MP_calcPixelAddGrain"});
    }
    ExpectGrainOfTheFrameOnly(first);
    // The masking curve gives the shadows the full grain, the highlights about a third.
    const double dark = MeanChange(first, false), bright = MeanChange(first, true);
    // A floor for the dark half, so the ratio below is not taken between two tiny numbers.
    EXPECT_GT(dark, 50.0);
    // Looser than the threefold difference of the curve: a dark mean of 180 passes with any bright
    // mean below 100.
    EXPECT_GT(dark, 1.8 * bright);
    EXPECT_GT(bright, 0.0);
    // Grain 0 runs nothing.
    m_Dock.filmGraining = 0.0f;
    GrainChainRecorder rec;
    // Exact equality also shows that the neutral record itself leaves the pixels unchanged.
    EXPECT_EQ(Process(), m_Source);
    EXPECT_TRUE(rec.names.empty());
}

TEST_F(PostProcessingGrain, TheGrainStepRunsAnalogThenFractalGrainInEachModel)
{
    m_Dock.analog = m_Dock.fractal = true;
    const char* const analog[3] = {"MP_calcPixelAnalogGrain", "MP_calcPixelAnalogHSVGrain",
                                   "MP_calcPixelAnalogHSLGrain"};
    const char* const fractal[3] = {"MP_calcPixelFractalGrain", "MP_calcPixelFractalHSVGrain",
                                    "MP_calcPixelFractalHSLGrain"};
    std::vector<std::vector<uint16_t>> results;
    for (int space = 0; space < 3; ++space) {
        for (int rounds : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "space " << space << " rounds " << rounds);
            m_Dock.space = space;
            m_Dock.rounds = rounds;
            std::vector<uint16_t> first;
            {
                // The recorder must be gone before ExpectGrainOfTheFrameOnly, whose further runs
                // would add to the list.
                GrainChainRecorder rec;
                first = Process();
                // All analog rounds come before the first fractal one: space 1 with 3 rounds
                // expects three analog HSV names, then three fractal HSV names.
                std::vector<std::string> expect(size_t(rounds), analog[space]);
                expect.insert(expect.end(), size_t(rounds), fractal[space]);
                EXPECT_EQ(rec.names, expect);
            }
            ExpectGrainOfTheFrameOnly(first);
            // Each result is compared with all earlier ones, so the six combinations of space and
            // rounds must differ pairwise.
            for (const auto& other : results)
                EXPECT_NE(first, other);
            results.push_back(first);
        }
    }
}

TEST_F(PostProcessingGrain, AMissingGrainTextureLeavesTheAnalogRoundsOut)
{
    m_Dock.analog = true;
    MP_FreeImageSlot(906);
    EXPECT_EQ(Process(), m_Source);
    // Another form's texture is not taken instead.
    m_Dock.fractal = true;
    const std::vector<uint16_t> withFractal = Process();
    m_Dock.analog = false;
    // Fractal grain alone gives the same pixels as both steps with slot 906 empty, so the analog
    // step added nothing and did not stop the fractal one.
    EXPECT_EQ(Process(), withFractal);
}

}  // namespace
