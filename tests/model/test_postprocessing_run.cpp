/*
 * Runs CPostProcessing::Process on small images and checks which operators are dispatched, with
 * which parameters, and what happens to the pixels. The Run fixture installs a fake dock and
 * recording hooks; a test sets dock fields and engine modes, Process copies the source into the
 * working slot and runs the setting, and the result is read back from that slot. A dispatch
 * observer records each operator, while the painter, colour-module and network entry points are
 * replaced by recorders. Dock, modes, providers and observer are global, so a test has to undo
 * what it changes beyond what TearDown resets.
 */
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"

#include "engine/operators/masks/mp_mask_toolkit.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/stencil/mp_stencil.h"
#include "model/exposure_services.h"
#include "model/usage_counter.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_traits.h"

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_painter_data.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "model/exposure_series.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The dock controls the run reads, set by each test.
struct RunDock : IPostProcessingDock
{
    // The middle of the slider stands for factor 1, so by default the result of the stack is not
    // blended with the input.
    float intensity = 0.5f;
    int filmType = 0;
    float filmIntensity = 0.0f, filmGraining = 0.0f;
    // 512 records of 25 floats, so film type id starts at index id * 25 and the last valid id is
    // 511.
    std::vector<float> filmTable = std::vector<float>(512 * 25, 0.0f);
    // Mutable because the lookup that counts itself here is a const method.
    mutable int filmLookups = 0;
    int toneType = 0;
    float toneOpacity = 0.0f, toneSaturation = 0.0f;
    // One bit per category, the lowest for category 1: 0x02 selects category 2 and 0x81 selects
    // categories 1 and 8.
    uint32_t detailCategories = 0;
    // The first value differs from the others, so a test can tell that it reached the right row.
    float detail[8] = {0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

    // Indexed by the eOPT_ constants, as are the trends in the next line.
    bool checked[5] = {};
    float trend[5] = {};
    float opacity = 1.0f;
    int type = 0;
    // What the run reports back, in order of the calls, as pairs of optimizer and estimate. Tests
    // use these measured estimates to work out the parameters they expect.
    std::vector<std::pair<int, float>> estimates;

    int grainRounds = 1, grainSpace = 0, grainMask = 1;
    bool analog = false, fractal = false;

    bool sca = false;
    bool isSCADisplayActive() const override { return sca; }

    bool nn = false;
    float nnIntensity = 1.0f;
    int nnProtect = 0;
    bool isNNActive() const override { return nn; }
    float getNNIntensity() const override { return nnIntensity; }
    int nnProtectPreset() const override { return nnProtect; }

    bool peaking = false;
    float peakingValue = 0.25f;
    int peakingPreviews = 0;
    bool isFocusPeakingActive() const override { return peaking; }
    float getFocusPeakingValue() const override { return peakingValue; }
    void updateFocusPeakingHistogram() override { ++peakingPreviews; }

    bool painterEarly = false;
    bool isSelectivePainterOptimize() const override { return painterEarly; }
    // The values differ from each other, so two arguments swapped on the way to the engine would
    // show up in the recorded call.
    void getAmbientLightParameters(int* active, int* mode, int* subMode, float* intensity, float* softness,
                                   float* colour, float* shadow, float* midtone, float* light) const override
    {
        *active = 1;
        *mode = 2;
        *subMode = 3;
        *intensity = 0.4f;
        *softness = 0.5f;
        *colour = -0.2f;
        *shadow = 0.1f;
        *midtone = 0.2f;
        *light = 0.3f;
    }

    bool lut = false;
    int lutSize = 0;
    float lutIntensity = 1.0f;
    // The getters are const but return writable pointers, which is why the tables are mutable. An
    // empty table is reported as a null pointer.
    mutable std::vector<float> lutTable, lutCalc;
    bool isLUTActive() const override { return lut; }
    int getLUTSize() const override { return lutSize; }
    float* getLUTTable() const override { return lutTable.empty() ? nullptr : lutTable.data(); }
    float* getLUTCalcTable() const override { return lutCalc.empty() ? nullptr : lutCalc.data(); }
    float getLUTIntensity() const override { return lutIntensity; }
    bool isKernelInCatalogue(const QString&) const override { return true; }
    // The run receives an index, not a count: three rounds are index 2.
    int grainQualityIndex() const override { return grainRounds - 1; }
    int getGrainColorSpace() const override { return grainSpace; }
    bool isGrainAnalogActive() const override { return analog; }
    float getGrainAnalogForm() const override { return 6.0f; }
    float grainAnalogISO() const override { return 0.6f; }
    float grainAnalogSize() const override { return 0.3f; }
    float grainAnalogRandomValue() const override { return 2.0f; }
    int grainAnalogMaskButton() const override { return grainMask; }
    bool isGrainFractalActive() const override { return fractal; }
    float grainFractalISO() const override { return 0.9f; }
    float grainFractalIteration() const override { return 0.4f; }
    float grainFractalRandomValue() const override { return 1.0f; }
    bool isOptimizerChecked(int o) const override { return checked[o]; }
    float optimizerTrend(int o) const override { return trend[o]; }
    float optimizeOpacity() const override { return opacity; }
    int optimizeType() const override { return type; }
    void setOptimizerEstimate(int o, float v) override { estimates.push_back({o, v}); }
    float intensityValue() const override { return intensity; }
    int currentFilmType() const override { return filmType; }
    float filmTypeIntensity() const override { return filmIntensity; }
    float filmTypeGraining() const override { return filmGraining; }
    // Unchecked like the dock's table: the run must not ask outside it.
    const float* filmTypeRecord(int id) const override
    {
        ++filmLookups;
        return &filmTable[size_t(id) * 25];
    }
    int getColorTonesType() const override { return toneType; }
    float getColorTonesOpacity() const override { return toneOpacity; }
    float getColorTonesSaturation() const override { return toneSaturation; }
    bool isVirtualDetailActive() const override { return detailCategories != 0; }
    uint32_t getVirtualDetailCategories() const override { return detailCategories; }
    // Copies the whole array, so detail must keep the same eight floats as the parameter.
    void getVirtualDetailValues(float v[8]) const override { std::memcpy(v, detail, sizeof(detail)); }
};

// Every operator run at the dispatcher, with its rows; a mask operator's run
// writes a mask that closes the left half of the image.
struct RunRecorder
{
    struct SRun
    {
        std::string name;
        std::vector<float> rows;
        // The rows lie one after another with 256 values each, so value k of row r is at r * 256 +
        // k. A run holds rows 0 to 10.
        float Row(int r, int k = 0) const { return rows[size_t(r) * 256 + size_t(k)]; }
    };
    std::vector<SRun> runs;
    // Recording lasts as long as the object lives. The destructor clears the observer whoever set
    // it, so two recorders, or a recorder and another observer, must not overlap in time.
    RunRecorder() { MP_SetDispatchObserver(Record, this); }
    ~RunRecorder() { MP_SetDispatchObserver(nullptr, nullptr); }
    // Called for each dispatched operator. The rows are copied because the parameters belong to
    // the caller and may change once the call is over.
    static void Record(const char* name, int w, int h, const MP_Params* p, void* ctx)
    {
        SRun run{name, {}};
        // Reads the eleven rows as one run of 2816 floats, which relies on them lying next to each
        // other in MP_Params.
        run.rows.assign(&p->p[0][0], &p->p[0][0] + 11 * 256);
        static_cast<RunRecorder*>(ctx)->runs.push_back(run);
        if (std::string(name) == "MP_calcPixelMaskLuminance" && MP_GetPipelineMaskBuffer())
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    MP_GetPipelineMaskBuffer()[size_t(y) * w + x] = x < w / 2 ? 0 : 65535;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const SRun& r : runs)
            out.push_back(r.name);
        return out;
    }
};

// Creates an active operator with six blocks and sets value 0 of the listed rows. A row must be
// between 0 and 5, and block kinds are not set because these tests address blocks by position.
SPostProcessingOperator Op(const char* kernel, std::vector<std::pair<int, float>> values = {})
{
    SPostProcessingOperator op;
    op.strKernel = kernel;
    op.bActive = true;
    op.vecParameters.resize(6);
    for (auto& [row, v] : values)
        op.vecParameters[size_t(row)].pfValues[0] = v;
    return op;
}

// Brightness operator with its full luminance spline and a normal layer.
SPostProcessingOperator Brighten(float brightness)
{
    // The spline is six x, y pairs whose y is 1 everywhere, so the operator acts fully at every
    // luminance. Value 1 of row 4 is the layer opacity, which would otherwise be 0.
    SPostProcessingOperator op = Op("MP_calcPixelBasicTools", {{0, brightness}, {1, 0.5f}, {2, 0.5f}});
    const float spline[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(op.vecParameters[3].pfValues, spline, sizeof(spline));
    op.vecParameters[4].pfValues[1] = 100.0f;
    return op;
}

// The run's calls of the painter and colour-module engines, recorded (below).
int RecordRunPainterEffects(SSePa_PainterData* data, int layers);
// Both functions are declared here because SetUp installs them as hooks, while their bodies need
// the recording structures defined further down.
int RecordRunColorModuleEffects(SCMEffectsParams* params);

// Gives every test the same noisy source, a dock with its default settings and hooks that record.
// The real engine runs behind it, so modes a test switches on stay on for later tests unless the
// test or SetUp resets them.
class Run : public ::testing::Test
{
protected:
    static constexpr int kW = 40, kH = 30;
    // The engine's tables, built at start-up in the application.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetFilmTypePost(0);
        PostProcessingServices::SetDock(&m_Dock);
        // With the hooks in place the painter and colour-module effects are recorded and leave the
        // image as it is.
        PostProcessingServices::SetEditingEffectsHooks(&RecordRunPainterEffects, &RecordRunColorModuleEffects);
        m_Source.resize(size_t(kW) * kH * 3);
        // Fills the image with scattered but repeatable values from 4000 to 29999. The gap up to
        // 65535 leaves room for brightening without running into the limit at once.
        for (size_t i = 0; i < m_Source.size(); ++i)
            m_Source[i] = uint16_t(4000 + (i * 2654435761u >> 20) % 26000);
    }
    void TearDown() override
    {
        // The dock is a member of the fixture, so the services must let go of it before the
        // fixture is destroyed. The images, pipeline buffers and network released below are global
        // and would otherwise reach the next test.
        PostProcessingServices::SetDock(nullptr);
        PostProcessingServices::SetEditingEffectsHooks(nullptr, nullptr);
        ReleasePostProcessingImages();
        MP_FreePipelineBuffers(1);
        MP_NN_ReleaseNetwork();
    }
    // The setting run over the source on the main slot; the result.
    std::vector<uint16_t> Process(CPostProcessing& pp, bool preview = false)
    {
        // Box 0 by 0 keeps the size of the source. The run works on the slot, so m_Source stays
        // unchanged and can be used for comparison afterwards.
        EXPECT_TRUE(SetPostProcessingImage(m_Source.data(), kW, kH, 0, 0, preview));
        pp.Process(kW, kH, preview);
        const SPostProcessingImage& slot = preview ? g_pPostProcessingPreviewImage : g_pPostProcessingImage;
        // A copy, because the next run writes into the same slot.
        return std::vector<uint16_t>(slot.pPixels, slot.pPixels + m_Source.size());
    }
    // Runs one operator as a whole setting. The stages controlled by the dock, such as the
    // intensity blend, still take part, so what the dock holds at the time of the call matters.
    std::vector<uint16_t> Alone(const SPostProcessingOperator& op)
    {
        CPostProcessing pp;
        pp.m_vecOperators = {op};
        return Process(pp);
    }
    RunDock m_Dock;
    std::vector<uint16_t> m_Source;
};

// The recorder paints a mask that is 0 on the left and open on the right. The two operators under
// the mask must change just the right half, and the one after the removal acts on the whole image.
TEST_F(Run, MaskOperatorsLimitTheOperatorsUpToTheirRemoval)
{
    CPostProcessing pp;
    pp.m_vecOperators = {Op("MP_calcPixelMaskLuminance"), Brighten(0.6f), Brighten(0.6f),
                         Op("MP_calcPixelMaskRemove"), Brighten(0.6f)};
    pp.m_vecOperators.push_back(Brighten(0.9f));
    pp.m_vecOperators.back().bActive = false;  // passed over
    RunRecorder rec;
    const std::vector<uint16_t> out = Process(pp);
    // Checked before Alone() is called below, because the recorder is still active and would add
    // that run as well.
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"MP_calcPixelMaskLuminance", "MP_calcPixelBasicTools",
                                                     "MP_calcPixelBasicTools", "MP_calcPixelMaskRemove",
                                                     "MP_calcPixelBasicTools"}));
    const std::vector<uint16_t> last = Alone(Brighten(0.6f));
    size_t leftSame = 0, rightDiffer = 0, left = 0, right = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * kW + x) * 3 + c;
                if (x < kW / 2) {
                    ++left;
                    // The left half must equal a run of the last operator alone, since the two
                    // before it were masked out there.
                    leftSame += out[i] == last[i];
                } else {
                    ++right;
                    rightDiffer += out[i] != last[i];
                }
            }
    // Left of the mask only the operator after the removal acted.
    EXPECT_EQ(leftSame, left);
    // More than half is enough, because single channel values may come out equal by chance.
    EXPECT_GT(rightDiffer, right / 2);
    // After the run the force mode must be back at 0 and the pipeline buffers gone, or the next
    // run would start with what this one left.
    EXPECT_EQ(MP_GetCalcForceMode(), 0) << "the force mode is restored";
    EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr);
}

TEST_F(Run, MaskBlendStillRunsAfterALargerLivePreviewKeptTheBuffers)
{
    // A live preview keeps the pipeline buffers of a larger run; the smaller
    // run must still blend through its mask.
    MP_UI_SetLivePreviewMode(1);
    // The kept buffers are twice as wide and high, 80 by 60 instead of 40 by 30. The mask is
    // written with the width of the smaller run as its row length, so blending with the larger
    // width would pick up the wrong pixels and change the left half.
    MP_AllocPipelineBuffers(2 * kW, 2 * kH, 1);
    CPostProcessing pp;
    pp.m_vecOperators = {Op("MP_calcPixelMaskLuminance"), Brighten(0.6f)};
    RunRecorder rec;  // paints the mask: 0 on the left half
    const std::vector<uint16_t> out = Process(pp);
    MP_UI_SetLivePreviewMode(0);
    size_t leftSame = 0, left = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW / 2; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * kW + x) * 3 + c;
                ++left;
                leftSame += out[i] == m_Source[i];
            }
    EXPECT_EQ(leftSame, left) << "left of the mask the image stays as it was";
    EXPECT_NE(out, m_Source);
}

// The factor is twice the slider value: 0.25 blends half and half, and 0 returns the input. Close
// to the middle no blending takes place, so 0.5009 leaves the result as it is, while 0.502 already
// gives 1.004.
TEST_F(Run, IntensityBlendsAgainstTheImageBeforeTheStack)
{
    // Taken while the slider is still in the middle, so this is the result of the stack without
    // any blend.
    const std::vector<uint16_t> plain = Alone(Brighten(0.8f));
    ASSERT_NE(plain, m_Source);
    struct SCase
    {
        float slider;
        float factor;  // 1: the stack's result as it is
    };
    for (const SCase& c : {SCase{0.502f, 1.004f}, SCase{0.5009f, 1.0f}, SCase{0.25f, 0.5f}, SCase{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.slider);
        m_Dock.intensity = c.slider;
        const std::vector<uint16_t> out = Alone(Brighten(0.8f));
        for (size_t i = 0; i < out.size(); ++i) {
            // Moves from the source towards the result of the stack by the factor. A factor above
            // 1 goes past it, which is why the expectation is capped at 65535. Half a step is
            // allowed for rounding.
            const float expect = float(m_Source[i]) + c.factor * (float(plain[i]) - float(m_Source[i]));
            ASSERT_LE(std::fabs(float(out[i]) - std::min(65535.0f, expect)), 0.5f) << i;
        }
    }
    // A preview run never blends.
    m_Dock.intensity = 0.0f;
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.8f)};
    EXPECT_EQ(Process(pp, true), plain);
}

// The micro-structure step on drawn textures (checker cells in the green
// byte): a category whose seven slots hold textures changes the result; with
// one of them empty the step refuses and leaves the result as it was.
TEST_F(Run, MicroStructureStepEmbossesOnlyWithItsTextures)
{
    // Run before a category is selected, as the reference for the step doing nothing.
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.6f)};
    const std::vector<uint16_t> without = Process(pp);
    m_Dock.detailCategories = 0x02;  // category 2: slots 1007..1013
    for (int s = 1007; s <= 1013; ++s) {
        // The buffer is handed over to the image slot and is released through MP_FreeImageSlot,
        // not by the test itself.
        unsigned char* t = static_cast<unsigned char*>(std::malloc(512 * 512 * 3));
        for (int i = 0; i < 512 * 512; ++i) {
            const int x = i % 512, y = i / 512;
            t[3 * i] = t[3 * i + 2] = 0;
            // Squares of 4 by 4 pixels alternate between 10 and 250, which gives the step strong
            // edges to work with. Red and blue stay 0.
            t[3 * i + 1] = ((x / 4 + y / 4) & 1) ? 250 : 10;
        }
        MP_UI_SetImageSlot(s, 512, 512, t, 3);
    }
    const std::vector<uint16_t> with = Process(pp);
    EXPECT_NE(with, without);
    // Empties one slot in the middle of the seven, so looking at the first slot alone would not be
    // enough to refuse the step.
    MP_FreeImageSlot(1010);
    EXPECT_EQ(Process(pp), without);
    for (int s = 1007; s <= 1013; ++s)
        MP_FreeImageSlot(s);
}

// Expected order: the film type before or after the stack depending on its mode, then two
// colour-tone passes, then one micro-structure pass per selected category.
TEST_F(Run, StagesRunInTheirOrderAndPreviewsLeaveOutMicroStructure)
{
    m_Dock.filmType = 3;
    m_Dock.filmIntensity = 1.0f;
    float* film = &m_Dock.filmTable[3 * 25];
    // Index 4 is 0.8 where a neutral record has 0.5, so the film type needs a single pass,
    // MP_calcPixelColorIntensity.
    const float neutral[25] = {0, 0.5f, 0.5f, 0, 0.8f, 0.36f, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                               0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::memcpy(film, neutral, sizeof(neutral));  // only the saturation differs
    m_Dock.toneType = 6;
    m_Dock.toneOpacity = 0.5f;
    m_Dock.detailCategories = 0x81;  // categories 1 and 8
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.8f)};
    const std::vector<std::string> stages = {"MP_calcPixelSepia", "MP_calcPixelSepia",
                                             "MP_calcPixelAddMicroStructure", "MP_calcPixelAddMicroStructure"};
    struct SCase
    {
        int post;
        bool preview;
        std::vector<std::string> names;
    };
    const SCase cases[] = {
        {0, false, {"MP_calcPixelColorIntensity", "MP_calcPixelBasicTools"}},
        {1, false, {"MP_calcPixelBasicTools", "MP_calcPixelColorIntensity"}},
        {0, true, {"MP_calcPixelColorIntensity", "MP_calcPixelBasicTools"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.post * 2 + c.preview);
        MP_UI_SetFilmTypePost(c.post);
        RunRecorder rec;
        Process(pp, c.preview);
        std::vector<std::string> expect = c.names;
        // A preview takes the first two stage names and a full run takes all four, because the
        // micro-structure passes are left out of previews.
        expect.insert(expect.end(), stages.begin(), stages.begin() + (c.preview ? 2 : 4));
        EXPECT_EQ(rec.Names(), expect);
        EXPECT_EQ(pp.m_iFilmType, 3) << "the film type comes from the dock";
        if (!c.preview) {
            // Runs 4 and 5 are the micro-structure passes for categories 1 and 8. Row 0 holds
            // seven times the number of categories before it, divided by 55: 0 for the first and
            // 49 / 55 for the eighth.
            EXPECT_FLOAT_EQ(rec.runs[4].Row(0), 0.0f);
            EXPECT_FLOAT_EQ(rec.runs[5].Row(0), 49.0f / 55.0f);
            EXPECT_FLOAT_EQ(rec.runs[5].Row(1), 0.6f);
            EXPECT_FLOAT_EQ(rec.runs[5].Row(9, 1), 100.0f);
        }
    }
}

// With an empty stack just the two colour-tone passes run. Their strength curves mirror each other
// in purpose: the first falls from 0.5 to 0 towards the light end, the second rises from 0 to 0.5.
TEST_F(Run, ColorTonesSplitTheRangeBetweenTheTwoColours)
{
    m_Dock.toneType = 6;
    m_Dock.toneOpacity = 0.5f;
    m_Dock.toneSaturation = 1.0f;
    CPostProcessing pp;
    RunRecorder rec;
    Process(pp);
    ASSERT_EQ(rec.Names(), (std::vector<std::string>{"MP_calcPixelSepia", "MP_calcPixelSepia"}));
    const float first[6] = {0.5f, 0.3f, 0.1f, 0.025f, 0.01f, 0.0f};
    const float second[6] = {0.0f, 0.025f, 0.05f, 0.15f, 0.4f, 0.5f};
    float a[3], b[3];
    // RunDock does not override this getter, so the colours are those the dock interface supplies
    // by default.
    m_Dock.getColorTonesColors(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2]);
    // The expected colours go through the same normalisation as in the run. What is checked is
    // therefore which pass receives which colour, not the normalisation itself.
    PostProcessingServices::NormalizeColorTone(a[0], a[1], a[2], 1.0f, &a[0], &a[1], &a[2]);
    PostProcessingServices::NormalizeColorTone(b[0], b[1], b[2], 1.0f, &b[0], &b[1], &b[2]);
    for (int i = 0; i < 6; ++i) {
        // Row 0 stores the curve as x, y pairs, so the odd positions are the strengths. Position
        // 10, checked after the loop, is the x of the last point.
        EXPECT_FLOAT_EQ(rec.runs[0].Row(0, 2 * i + 1), first[i]) << i;
        EXPECT_FLOAT_EQ(rec.runs[1].Row(0, 2 * i + 1), second[i]) << i;
    }
    EXPECT_FLOAT_EQ(rec.runs[0].Row(0, 10), 1.0f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(rec.runs[0].Row(1, 2 + c), b[c]) << "dark end in the opposite colour";
        EXPECT_FLOAT_EQ(rec.runs[1].Row(1, 2 + c), a[c]);
    }
    EXPECT_GT(b[1], b[0]) << "red's opposite is cyan";
    EXPECT_FLOAT_EQ(rec.runs[1].Row(2, 1), 100.0f);
}

TEST_F(Run, FilmTypeIdsOutsideTheTableMeanNone)
{
    // With full intensity an empty run can be due to the id alone, not to a film type faded down
    // to nothing.
    m_Dock.filmIntensity = 1.0f;
    for (int id : {0, -4, 512, 100000}) {
        m_Dock.filmType = id;
        m_Dock.filmLookups = 0;
        CPostProcessing pp;
        RunRecorder rec;
        Process(pp);
        EXPECT_TRUE(rec.runs.empty()) << id;
        // Zero lookups show that the id is tested before the dock is asked, which matters because
        // the lookup itself does not check it.
        EXPECT_EQ(m_Dock.filmLookups, 0) << id;
    }
    // The last valid id, whose record starts at index 511 * 25 = 12775. The lines below make it
    // neutral except for the black point, so one pass is expected.
    m_Dock.filmType = 511;
    m_Dock.filmTable[511 * 25 + 24] = 1.0f;  // all neutral but the black point
    m_Dock.filmTable[511 * 25 + 23] = 0.1f;
    for (int i : {1, 2, 4, 8, 9, 10, 11, 12, 13, 14, 15})
        m_Dock.filmTable[511 * 25 + i] = 0.5f;
    m_Dock.filmTable[511 * 25 + 5] = 0.36f;
    m_Dock.filmIntensity = 0.0f;  // the black and white point are not faded
    CPostProcessing pp;
    RunRecorder rec;
    Process(pp);
    ASSERT_EQ(rec.Names(), std::vector<std::string>{"MP_calcPixelmanualbwpoint"});
    EXPECT_FLOAT_EQ(rec.runs[0].Row(0), 0.1f);
    EXPECT_FLOAT_EQ(rec.runs[0].Row(1), 1.0f);
}

TEST_F(Run, OperatorsWithMoreBlocksThanRowsAndEmptyStacksRunSafely)
{
    SPostProcessingOperator op = Brighten(0.8f);
    // Sixteen blocks are more than the eleven rows an operator receives. The additional ones must
    // be ignored, so the result has to equal the one without them.
    op.vecParameters.resize(16);
    op.vecParameters[15].pfValues[0] = 1.0f;
    CPostProcessing pp;
    pp.m_vecOperators = {op};
    pp.m_bModified = true;
    EXPECT_EQ(Process(pp), Alone(Brighten(0.8f)));
    EXPECT_FALSE(pp.m_bModified) << "a full run clears the modified mark";

    CPostProcessing none;
    none.m_bModified = true;
    // An empty stack leaves the pixels alone. Being a preview, the run also keeps the modified
    // mark, which a full run clears.
    EXPECT_EQ(Process(none, true), m_Source);
    EXPECT_TRUE(none.m_bModified);
}

TEST_F(Run, PanoramaModeIsOffForSmallImagesAndRestored)
{
    MP_UI_SetPanoramaMode(1);
    // Stays -1 if the observer is never called, so the check for 0 also proves that an operator
    // ran.
    int seen = -1;
    // The lambda captures nothing, as it has to convert to a plain function pointer. It reaches
    // seen through the context argument.
    MP_SetDispatchObserver([](const char*, int, int, const MP_Params*, void* ctx) {
        *static_cast<int*>(ctx) = MP_GetPanoramaMode();
    }, &seen);
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.8f)};
    Process(pp);
    MP_SetDispatchObserver(nullptr, nullptr);
    EXPECT_EQ(seen, 0);
    // The mode is switched off for the length of the run and must be back at the user's choice
    // afterwards.
    EXPECT_EQ(MP_GetPanoramaMode(), 1);
    MP_UI_SetPanoramaMode(0);
}

TEST_F(Run, OptimizerDeNoiseAddsTheTrendToTheEstimate)
{
    m_Dock.checked[eOPT_DENOISE] = true;
    m_Dock.trend[eOPT_DENOISE] = 0.1f;
    m_Dock.opacity = 0.7f;
    CPostProcessing pp;
    {
        // Kept in an inner scope so that this recorder is gone before the loop below creates its
        // own.
        RunRecorder rec;
        Process(pp);
        ASSERT_EQ(rec.Names(), (std::vector<std::string>{"MP_calcPixelDeNoiseLumHD", "MP_calcPixelColorClouds"}));
        ASSERT_EQ(m_Dock.estimates.size(), 1u);
        const float h = m_Dock.estimates[0].second;
        // The strength is the square of estimate plus trend, limited to 0 to 1. An estimate of 0.4
        // with the trend of 0.1 would give 0.5 and so 0.25, and the second pass would receive the
        // fourth root of that, about 0.707.
        const float L = std::pow(std::clamp(h + 0.1f, 0.0f, 1.0f), 2.0f);
        EXPECT_FLOAT_EQ(rec.runs[0].Row(0), L);
        EXPECT_FLOAT_EQ(rec.runs[0].Row(1), 0.112f);
        EXPECT_FLOAT_EQ(rec.runs[0].Row(2, 5), 0.7f);
        EXPECT_FLOAT_EQ(rec.runs[1].Row(0), 0.05f);
        EXPECT_FLOAT_EQ(rec.runs[1].Row(1), std::pow(L, 0.25f));
    }
    // Preview runs, browser mode and structure display leave it out; batch
    // mode runs it without telling the dock.
    for (int c = 0; c < 3; ++c) {
        RunRecorder rec;
        // The three turns are a preview run, browser mode and structure display, each on its own.
        MP_UI_SetBrowserMode(c == 1);
        pp.m_bShowStructure = c == 2;
        Process(pp, c == 0);
        EXPECT_TRUE(rec.runs.empty()) << c;
    }
    MP_UI_SetBrowserMode(0);
    pp.m_bShowStructure = false;
    // Emptied so that the check at the end sees just what the batch run reports, which must be
    // nothing.
    m_Dock.estimates.clear();
    MP_UI_SetBatchMode(1);
    RunRecorder rec;
    Process(pp);
    MP_UI_SetBatchMode(0);
    EXPECT_EQ(rec.runs.size(), 2u);
    EXPECT_TRUE(m_Dock.estimates.empty());
}

TEST_F(Run, OptimizerHighKeyRaisesTheToneAndOpensTheLights)
{
    m_Dock.checked[eOPT_GAMMA] = m_Dock.checked[eOPT_CONTRAST] = true;
    m_Dock.trend[eOPT_GAMMA] = 0.3f;
    m_Dock.type = 9;  // "High Key"
    // The entry in the dock's list is not the style number: entry 9 maps to style 6 and entry 12
    // to style 0.
    EXPECT_EQ(CPostProcessing::OptimizerStyle(9), 6);
    EXPECT_EQ(CPostProcessing::OptimizerStyle(12), 0);
    CPostProcessing pp;
    RunRecorder rec;
    Process(pp);
    ASSERT_EQ(m_Dock.estimates.size(), 2u);
    // The first reported estimate belongs to the tone, so it is added to the gamma trend and
    // limited to 0 to 1.
    const float g = std::clamp(0.3f + m_Dock.estimates[0].second, 0.0f, 1.0f);
    // High Key lifts the tone into a narrower, brighter range. For g = 0.5 the inner value is 0.5,
    // raised to 1.07 * 0.4 = 0.428 in all, which gives about 0.743 and so the brightness operator.
    const float b = std::pow(std::pow(g * 0.4f + 0.3f, 1.07f), 0.4f);
    const std::vector<std::string> names = rec.Names();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "MP_calcPixelautomaticbwpoint");
    EXPECT_EQ(names[1], b >= 0.5f ? "MP_calcPixelBasicTools" : "MP_calcPixelDynamicLuminance");
    if (b >= 0.5f) {
        EXPECT_FLOAT_EQ(rec.runs[1].Row(2), b);
    }
    EXPECT_EQ(names[2], "MP_calcPixelLightShadow");
    // The lights open further as the tone rises: g = 0.5 gives 0.625. The value in row 3 stays at
    // 0.5.
    EXPECT_FLOAT_EQ(rec.runs[2].Row(2), 0.5f + 0.25f * g);
    EXPECT_FLOAT_EQ(rec.runs[2].Row(3), 0.5f);
    EXPECT_EQ(names[3], "MP_calcPixelLocalContrast");
    // The first local-contrast value grows with the image size in megapixels divided by 18. For 40
    // by 30 pixels that is about 0.00007, so it stays close to its base of 0.1.
    const float z = float(kW) * float(kH) / 1000000.0f / 18.0f;
    EXPECT_FLOAT_EQ(rec.runs[3].Row(0), 0.2f * z + 0.1f);
}

TEST_F(Run, ToneMappingAddsSubRoundsByThe3dLevel)
{
    // A global engine setting. It is put back to 0 straight after the run, before any assertion
    // could end the test.
    MP_UI_SetTM3dLevel(2);
    MP_UI_SetTonemappingMultipleMode(0);
    SPostProcessingOperator op = Op("MP_calcPixelTMmeandiff", {{0, 0.3f}, {1, 0.6f}, {3, 0.2f}, {4, 0.4f}});
    CPostProcessing pp;
    pp.m_vecOperators = {op};
    RunRecorder rec;
    Process(pp);
    MP_UI_SetTM3dLevel(0);
    // Level 2 adds five smaller passes after the operator, with sharpening and noise reduction
    // taking turns and sharpening both first and last.
    ASSERT_EQ(rec.Names(), (std::vector<std::string>{"MP_calcPixelTMmeandiff", "MP_calcPixelSubSharpen",
                                                     "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSubSharpen",
                                                     "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSubSharpen"}));
    // Row 1 of the additional passes: two at about 0.294, then three at about 0.588.
    const float steps[] = {1 / 3.4f, 1 / 3.4f, 2 / 3.4f, 2 / 3.4f, 2 / 3.4f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(rec.runs[size_t(i) + 1].Row(1), steps[i], 1e-6f) << i;
        EXPECT_FLOAT_EQ(rec.runs[size_t(i) + 1].Row(0), 0.4f) << "max of rows 3 and 4";
    }
}

// The number of passes grows with sharpness: 200 at 1, 180 at 0.5 and a single one at 0. A preview
// always makes do with one pass, even at full sharpness.
TEST_F(Run, IteratedDeNoiseRoundsFollowSharpness)
{
    struct SCase
    {
        float sharpness;
        bool preview;
        size_t rounds;
    };
    for (const SCase& c : {SCase{1.0f, false, 200}, SCase{0.5f, false, 180}, SCase{0.0f, false, 1},
                           SCase{1.0f, true, 1}}) {
        CPostProcessing pp;
        pp.m_vecOperators = {Op("MP_calcPixelDeNoiseLumIterHD", {{0, c.sharpness}, {1, 0.8f}, {2, 1.0f}})};
        RunRecorder rec;
        Process(pp, c.preview);
        ASSERT_EQ(rec.runs.size(), c.rounds) << c.sharpness;
        if (c.rounds > 1) {
            // From the second pass on the sharpness is scaled by 0.9659, and the value of row 1 is
            // halved from 0.8 to 0.4. Cases with a single pass have no second entry to look at.
            EXPECT_FLOAT_EQ(rec.runs[1].Row(0), c.sharpness * 0.9659f);
            EXPECT_FLOAT_EQ(rec.runs[1].Row(1), 0.4f);
        }
    }
}

// The operator runs twice. Mode 38 is used in both passes, while an ordinary mode such as 5 is
// replaced by 0 in the first and applied in the second.
TEST_F(Run, HdDeNoiseKeepsChannelBlendModesInItsFirstPass)
{
    for (float mode : {38.0f, 5.0f}) {
        CPostProcessing pp;
        pp.m_vecOperators = {Op("MP_calcPixelDeNoiseLumHD", {{0, 0.6f}, {1, 0.5f}, {3, mode}})};
        pp.m_vecOperators[0].vecParameters[3].pfValues[1] = 100.0f;
        RunRecorder rec;
        Process(pp);
        ASSERT_EQ(rec.runs.size(), 2u);
        EXPECT_EQ(rec.runs[0].Row(3), mode == 38.0f ? 38.0f : 0.0f);
        EXPECT_EQ(rec.runs[1].Row(3), mode);
        // The second pass works with about a third of the first value, 0.2 instead of 0.6, and
        // with half of the second, 0.25 instead of 0.5.
        EXPECT_FLOAT_EQ(rec.runs[1].Row(0), 0.6f * 0.33333f);
        EXPECT_FLOAT_EQ(rec.runs[1].Row(1), 0.25f);
    }
}

TEST_F(Run, GrainRoundsAverageIndependentLayersInFullRunsOnly)
{
    m_Dock.analog = m_Dock.fractal = true;
    m_Dock.grainRounds = 3;
    m_Dock.grainSpace = 1;
    m_Dock.grainMask = 3;  // shadows
    CPostProcessing pp;
    {
        RunRecorder rec;
        Process(pp, true);
        // Grain is left out of previews, so no operator is dispatched although both kinds are
        // switched on.
        EXPECT_TRUE(rec.runs.empty());
    }
    RunRecorder rec;
    Process(pp);
    // Three rounds of each kind, first all analog ones and then all fractal ones.
    ASSERT_EQ(rec.runs.size(), 6u);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const RunRecorder::SRun& a = rec.runs[size_t(r)];
        const RunRecorder::SRun& f = rec.runs[size_t(r) + 3];
        EXPECT_EQ(a.name, "MP_calcPixelAnalogHSVGrain");
        EXPECT_EQ(f.name, "MP_calcPixelFractalHSVGrain");
        EXPECT_FLOAT_EQ(a.Row(0), 6.0f / 17.0f + 0.000001f);
        EXPECT_FLOAT_EQ(a.Row(1), 0.2f);
        // The random value moves on by 17 with every round, giving 2, 19 and 36. Without that each
        // round would draw the same grain and averaging would change nothing.
        EXPECT_FLOAT_EQ(a.Row(3), 17.0f * float(r) + 2.0f);
        EXPECT_FLOAT_EQ(a.Row(4, 3), 0.85f);
        // Opacities of 100, 50 and 33.3 percent make a true average: the second layer takes half,
        // the third a third, and each of the three ends up with the same share.
        EXPECT_FLOAT_EQ(a.Row(6, 1), 100.0f / float(r + 1));
        EXPECT_FLOAT_EQ(f.Row(0), 0.3f);
        // The fractal grain uses steps of 13 instead, which gives 1, 14 and 27.
        EXPECT_FLOAT_EQ(f.Row(1), 13.0f * float(r) + 1.0f);
        EXPECT_FLOAT_EQ(f.Row(4, 1), 100.0f / float(r + 1));
    }
}

// The display replaces the picture: every pixel shows the luminance weight of each channel scaled
// to 65535, whatever the stack produced.
TEST_F(Run, TheScaDisplayShowsTheLuminanceWeights)
{
    m_Dock.sca = true;
    MP_UI_SetLuminancePerPixelFlags(0);
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.8f)};
    const std::vector<uint16_t> out = Process(pp, true);  // previews too
    float lum[3];
    MP_GetLuminanceWeights(&lum[0], &lum[1], &lum[2]);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], uint16_t(std::lround(lum[i % 3] * 65535.0f))) << i;
    // If the weights were equal, the loop above could not tell the channels apart.
    ASSERT_NE(lum[0], lum[1]);
}

TEST_F(Run, StencilStrokesApplyInPreviewRunsToo)
{
    // Static, because the provider hands out bare pointers to these arrays, and because a lambda
    // without captures can use them.
    static const float srcX[] = {0.2f}, srcY[] = {0.3f}, dstX[] = {0.7f}, dstY[] = {0.6f}, radius[] = {0.2f};
    PostProcessingServices::SetStencilStrokeProvider([] {
        PostProcessingServices::SStencilStrokes s;
        s.count = 1;
        s.srcX = srcX;
        s.srcY = srcY;
        s.dstX = dstX;
        s.dstY = dstY;
        s.radius = radius;
        return s;
    });
    std::vector<uint16_t> expect = m_Source;
    // The expected picture comes from calling the stencil engine directly, with source and result
    // in the same buffer. The run must give exactly the same pixels.
    MP_StencilApplyAll(1, dstX, dstY, radius, srcX, srcY, kW, kH, expect.data(), expect.data());
    ASSERT_NE(expect, m_Source);
    CPostProcessing pp;
    MP_UI_SetStencilActive(0);
    EXPECT_EQ(Process(pp, true), m_Source);
    MP_UI_SetStencilActive(1);
    EXPECT_EQ(Process(pp, true), expect);
    MP_UI_SetStencilActive(0);
    PostProcessingServices::SetStencilStrokeProvider(nullptr);
}

TEST(PostProcessingSteps, NeighbouringStepsOnTheCpu)
{
    // ColorClouds runs on OpenCL, Sharpen only on the CPU.
    ASSERT_EQ(MP_IsKernelCPUOnly("MP_calcPixelColorClouds"), 0);
    ASSERT_EQ(MP_IsKernelCPUOnly("MP_calcPixelSharpen"), 1);
    CPostProcessing pp;
    // Entry 2 gets switched off below, and entry 4 has no values and so no effect. When looking
    // for a neighbour, both are passed over.
    pp.m_vecOperators = {Op("MP_calcPixelColorClouds", {{0, 0.5f}, {1, 0.5f}}), Op("MP_calcPixelSharpen", {{0, 0.5f}}),
                         Op("MP_calcPixelSharpen", {{0, 0.5f}}), Op("MP_calcPixelColorClouds", {{0, 0.5f}, {1, 0.5f}}),
                         Op("MP_calcPixelSharpen")};
    pp.m_vecOperators[2].bActive = false;
    // With no effective neighbour the answer is true, as the image is then in main memory anyway.
    // The same holds after the last effective entry.
    EXPECT_TRUE(pp.IsPreviousStepOnCPU(0)) << "nothing before";
    EXPECT_FALSE(pp.IsPreviousStepOnCPU(1));
    EXPECT_TRUE(pp.IsPreviousStepOnCPU(3)) << "the switched-off entry is passed over";
    EXPECT_TRUE(pp.IsNextStepOnCPU(0));
    EXPECT_FALSE(pp.IsNextStepOnCPU(1)) << "the switched-off entry is passed over";
    EXPECT_TRUE(pp.IsNextStepOnCPU(3)) << "an ineffective entry decides nothing";
    // A black point pass or a smoothing pre-pass decides for its entry.
    pp.m_vecOperators[3].bCalcBW = true;
    EXPECT_TRUE(pp.IsPreviousStepOnCPU(4));
    EXPECT_FALSE(pp.IsNextStepOnCPU(1));
    pp.m_vecOperators[3].iprecalcSmooth = 1;
    EXPECT_TRUE(pp.IsNextStepOnCPU(1));
}

TEST(WorkingImages, PreviewSizeFitsTheSourceAndBuffersAreKept)
{
    struct SCase
    {
        int srcW, srcH, boxW, boxH, w, h;
    };
    // 6000 by 4000 in a box of 300 by 300 is limited by its width and becomes 300 by 200. A box of
    // 0 by 0 keeps the size, and a box larger than the image does not enlarge it.
    const SCase cases[] = {{6000, 4000, 300, 300, 300, 200}, {60, 40, 0, 0, 60, 40}, {60, 40, 100, 100, 60, 40}};
    for (const SCase& c : cases) {
        std::vector<uint16_t> src(size_t(c.srcW) * c.srcH * 3);
        // Sets just every 997th value, which is enough to notice a wrong copy and quick even for
        // 72 million values.
        for (size_t i = 0; i < src.size(); i += 997)
            src[i] = uint16_t(i);
        ASSERT_TRUE(SetPostProcessingImage(src.data(), c.srcW, c.srcH, c.boxW, c.boxH, true));
        EXPECT_EQ(g_pPostProcessingPreviewImage.iWidth, c.w);
        EXPECT_EQ(g_pPostProcessingPreviewImage.iHeight, c.h);
        if (c.w == c.srcW) {
            EXPECT_TRUE(std::equal(src.begin(), src.end(), g_pPostProcessingPreviewImage.pPixels));
        }
    }
    std::vector<uint16_t> src(60 * 40 * 3, 7);
    ASSERT_TRUE(SetPostProcessingImage(src.data(), 60, 40, 0, 0, false));
    uint16_t* first = GetPostProcessingImage();
    ASSERT_TRUE(SetPostProcessingImage(src.data(), 60, 40, 0, 0, false));
    // The same address after a second image of equal size shows that the buffer was reused and not
    // allocated again.
    EXPECT_EQ(GetPostProcessingImage(), first);
    int w = 0, h = 0;
    GetPostProcessingImageSize(&w, &h);
    // Packs width and height into one number, 60 * 1000 + 40. The border colour below is checked
    // the same way, with 46 in all three channels.
    EXPECT_EQ(w * 1000 + h, 60040);
    CreatePostProcessingPixmap(false, false);
    unsigned char r, g, b;
    GetDisplayBorderColor(&r, &g, &b);
    EXPECT_EQ(r + g * 256 + b * 65536, 46 * (1 + 256 + 65536));
    ReleasePostProcessingImages();
    EXPECT_EQ(GetPostProcessingImage(), nullptr);
}

}  // namespace

namespace {

// Follows one table through several runs, and their order matters: the live-preview step depends
// on the adjusted table that the run before it left behind.
TEST_F(Run, TheLutPanelAppliesItsAdjustedTableInPreviewRunsToo)
{
    // A 2-grid LUT that inverts every channel.
    m_Dock.lutSize = 2;
    m_Dock.lutTable.assign(8 * 3, 0.0f);
    // Each bit of the entry number is one channel, with red changing fastest. Entry 5 has red and
    // blue set, so it turns into pure green.
    for (int e = 0; e < 8; ++e)
        for (int c = 0; c < 3; ++c)
            m_Dock.lutTable[size_t(e) * 3 + c] = (e >> c) & 1 ? 0.0f : 1.0f;
    // Starts as flat grey, so a run that applied this table without filling it first would be
    // noticed.
    m_Dock.lutCalc.assign(8 * 3, 0.5f);
    CPostProcessing pp;
    EXPECT_EQ(Process(pp, true), m_Source) << "panel off";
    m_Dock.lut = true;
    const std::vector<uint16_t> inverted = Process(pp, true);
    for (size_t i = 0; i < inverted.size(); ++i)
        ASSERT_NEAR(int(inverted[i]), 65535 - int(m_Source[i]), 2) << i;
    // Intensity 0 adjusts the table back to the identity.
    m_Dock.lutIntensity = 0.0f;
    const std::vector<uint16_t> same = Process(pp, false);
    for (size_t i = 0; i < same.size(); ++i)
        ASSERT_NEAR(int(same[i]), int(m_Source[i]), 2) << i;
    // A live preview past its first video frame keeps the adjusted table.
    m_Dock.lutIntensity = 1.0f;
    MP_UI_SetLivePreviewMode(1);
    // Intensity is back at 1, but past the first frame the table is not worked out again. The
    // result therefore still equals that of the run with intensity 0.
    MP_UI_SetVideoFrameNumber(3);
    const std::vector<uint16_t> kept = Process(pp, true);
    MP_UI_SetLivePreviewMode(0);
    MP_UI_SetVideoFrameNumber(0);
    EXPECT_EQ(kept, same);
    // No LUT, or an editor window open: nothing happens.
    MP_UI_SetEditorWindowOpen(1);
    EXPECT_EQ(Process(pp, true), m_Source);
    MP_UI_SetEditorWindowOpen(0);
    m_Dock.lutSize = 0;
    EXPECT_EQ(Process(pp, true), m_Source);
}

// The editing-tool engine's entry points as the run calls them.
struct SEditingCalls
{
    // The records are copied at the time of the call. Pointers inside them are not followed, just
    // compared with the expected addresses.
    std::vector<SSePa_PainterData> painter;
    std::vector<int> painterLayers;
    std::vector<SCMEffectsParams> colour;
    std::vector<float> ambient;
    // Number of operators dispatched before the painter was called, or -1 if no recorder was
    // announced.
    int dispatchedBefore = -1;
} g_Editing;
// Borrowed from the test that owns the recorder. It has to be set back to null before that
// recorder is destroyed.
const RunRecorder* g_pRecorder = nullptr;  // the dispatcher runs so far

int RecordRunPainterEffects(SSePa_PainterData* data, int layers)
{
    g_Editing.dispatchedBefore = g_pRecorder ? int(g_pRecorder->runs.size()) : -1;
    g_Editing.painter.push_back(*data);
    g_Editing.painterLayers.push_back(layers);
    return 0;
}

int RecordRunColorModuleEffects(SCMEffectsParams* params)
{
    g_Editing.colour.push_back(*params);
    return 0;
}

}  // namespace

// Defined outside the unnamed namespace on purpose: the run calls it by its external name, and a
// local function would not be found by the linker.
void MP_UI_SetSPAmbientLight(int active, int mode, int subMode, float intensity, float softness, float colour,
                             float shadow, float midtone, float light)
{
    // The three integers are stored as floats so that the whole call can be compared as one list.
    g_Editing.ambient = {float(active), float(mode), float(subMode), intensity, softness, colour, shadow, midtone,
                         light};
}

namespace {

// Returned by address through the provider, so a test can change the record between two runs and
// the next run sees it.
SSePa_PainterData g_Painter;
const SSePa_PainterData* TestPainter()
{
    return &g_Painter;
}
SCMEffectsParams g_ColorModule;
const SCMEffectsParams* TestColorModule()
{
    return &g_ColorModule;
}

// The painter and colour module need their mode switched on, a provider and a full run outside
// batch mode. The run works on copies of their records, pointed at the working image.
TEST_F(Run, SelectivePainterAndColourModuleWorkOnTheWholeWorkingImageInFullRuns)
{
    std::vector<unsigned short> maskPixels(size_t(kW) * kH);
    unsigned short* mask = maskPixels.data();
    g_Painter = SSePa_PainterData();
    // A mark in the painter's own record. The engine must receive -1 for the area, while the 7 has
    // to be still there afterwards.
    g_Painter.iAreaX = 7;
    g_Painter.uiMaskWidth = kW;
    g_Painter.uiMaskHeight = kH;
    g_Painter.pStdMask[3] = mask;
    g_ColorModule = SCMEffectsParams();
    g_ColorModule.aiActive[4] = 1;
    g_ColorModule.afDstHue[4] = 0.25f;
    ExposureServices::SetPainterDataProvider(&TestPainter);
    PostProcessingServices::SetColorModuleProvider(&TestColorModule);
    g_Editing = SEditingCalls();
    CPostProcessing pp;

    // Switched off, in a preview run or in batch mode: not called.
    Process(pp);
    MP_UI_SetSelectivePainterActive(1);
    MP_UI_SetColorModuleActive(1);
    Process(pp, true);
    MP_UI_SetBatchMode(1);
    Process(pp);
    MP_UI_SetBatchMode(0);
    EXPECT_TRUE(g_Editing.painter.empty());
    EXPECT_TRUE(g_Editing.colour.empty());

    Process(pp);
    // The slot keeps its buffer between runs of the same size, so this address can be compared
    // with the one in the recorded call.
    const uint16_t* image = g_pPostProcessingImage.pPixels;
    ASSERT_EQ(g_Editing.painter.size(), 1u);
    const SSePa_PainterData& d = g_Editing.painter[0];
    EXPECT_EQ(d.iAreaX, -1);
    EXPECT_EQ(d.iAreaY, -1);
    EXPECT_EQ(d.uiWidth, unsigned(kW));
    EXPECT_EQ(d.uiHeight, unsigned(kH));
    // Source and result are the same buffer, so the effect works in place on the whole image.
    EXPECT_EQ(d.pSource, image);
    EXPECT_EQ(d.pResult, image);
    EXPECT_EQ(d.pStdMask[3], mask) << "the painter's layers are handed on";
    EXPECT_EQ(g_Editing.painterLayers[0], 55);
    EXPECT_EQ(g_Editing.ambient, (std::vector<float>{1, 2, 3, 0.4f, 0.5f, -0.2f, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(g_Painter.iAreaX, 7) << "the painter's own record is not changed";

    // Masks of another size than the working image: no layer reaches the engine.
    g_Painter.pComImage[2] = mask;
    g_Painter.p3DMask = mask;
    g_Painter.pClzMask[1] = mask;
    // One column too few and one row too many: any difference in size must keep the layers away
    // from the engine, which would otherwise read them with the wrong dimensions.
    for (const QSize other : {QSize(kW - 1, kH), QSize(kW, kH + 1)}) {
        g_Painter.uiMaskWidth = unsigned(other.width());
        g_Painter.uiMaskHeight = unsigned(other.height());
        Process(pp);
        ASSERT_EQ(g_Editing.painter.size(), 2u);
        const SSePa_PainterData& o = g_Editing.painter[1];
        EXPECT_EQ(o.pStdMask[3], nullptr);
        EXPECT_EQ(o.pComImage[2], nullptr);
        EXPECT_EQ(o.p3DMask, nullptr);
        EXPECT_EQ(o.pClzMask[1], nullptr);
        EXPECT_EQ(g_Painter.pStdMask[3], mask);
        // Removes the records of this turn, so that the checks below find the first call again and
        // the counts start from one.
        g_Editing.painter.pop_back();
        g_Editing.painterLayers.pop_back();
        g_Editing.colour.pop_back();
    }
    ASSERT_EQ(g_Editing.colour.size(), 1u);
    const SCMEffectsParams& c = g_Editing.colour[0];
    EXPECT_EQ(c.iWidth, kW);
    EXPECT_EQ(c.iHeight, kH);
    EXPECT_EQ(c.pSrc, image);
    EXPECT_EQ(c.pDst, image);
    EXPECT_EQ(c.aiActive[4], 1);
    EXPECT_FLOAT_EQ(c.afDstHue[4], 0.25f);

    // Without a painter or colour module nothing is called.
    ExposureServices::SetPainterDataProvider(nullptr);
    PostProcessingServices::SetColorModuleProvider(nullptr);
    Process(pp);
    EXPECT_EQ(g_Editing.painter.size(), 1u);
    EXPECT_EQ(g_Editing.colour.size(), 1u);
    MP_UI_SetSelectivePainterActive(0);
    MP_UI_SetColorModuleActive(0);
}

TEST_F(Run, TheSelectivePainterRunsBeforeTheFilmTypeOnlyWhenItOptimizes)
{
    // Film type after the stack: its passes are seen at the dispatcher.
    m_Dock.filmType = 3;
    m_Dock.filmIntensity = 1.0f;
    // One value away from zero gives the film type something to do, so there are dispatched passes
    // to compare the painter's position with.
    m_Dock.filmTable[size_t(3) * 25 + 0] = 0.1f;
    MP_UI_SetFilmTypePost(1);
    ExposureServices::SetPainterDataProvider(&TestPainter);
    MP_UI_SetSelectivePainterActive(1);
    CPostProcessing pp;
    for (bool early : {true, false}) {
        m_Dock.painterEarly = early;
        g_Editing = SEditingCalls();
        RunRecorder rec;
        // Lets the painter hook read how many operators have been dispatched so far. Cleared right
        // after the run because rec ends with each turn of the loop.
        g_pRecorder = &rec;
        Process(pp);
        g_pRecorder = nullptr;
        ASSERT_EQ(g_Editing.painter.size(), 1u);
        ASSERT_FALSE(rec.runs.empty());
        if (early)
            EXPECT_EQ(g_Editing.dispatchedBefore, 0);
        else
            EXPECT_EQ(g_Editing.dispatchedBefore, int(rec.runs.size()));
    }
    MP_UI_SetSelectivePainterActive(0);
    MP_UI_SetFilmTypePost(0);
    ExposureServices::SetPainterDataProvider(nullptr);
}

}  // namespace

// Network inference as the run calls it: a network that inverts its source.
struct SNetworkCalls
{
    struct SCall
    {
        // The pixels as they were during the call. The two pointers below serve for comparing
        // addresses and must not be followed afterwards.
        std::vector<uint16_t> source;
        const unsigned short* src;
        unsigned short* dst;
        int w, h;
        float strength;
        std::vector<float> curve;  // x0..x5, y0..y5
        int step;
        float offset, span;
        // Copied during the call because the pipeline buffers are freed before the run returns.
        // Empty if there was no mask.
        std::vector<uint16_t> mask;  // the pipeline mask during the call
    };
    std::vector<SCall> calls;
} g_Network;

// The engine's current network: none, or a small one of `neurons` neurons.
void SetNeurons(int neurons)
{
    // Any earlier network goes first, so a count of 0 leaves the engine without one. For 5 neurons
    // the last layer size passed is 2, and the check at the end confirms the total.
    MP_NN_ReleaseNetwork();
    if (neurons > 0)
        MP_NN_CreateNetwork(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, neurons - 3, 1);
    ASSERT_EQ(MP_NN_GetNeuronCount(), neurons);
}

// Takes the place of the engine's function under the same external name. It records its arguments
// and then inverts the image, which makes its effect on the result easy to predict.
void MP_NN_ApplyCurrentNetwork(const unsigned short* src, unsigned short* dst, int width, int height, float strength,
                               float x0, float x1, float x2, float x3, float x4, float x5, float y0, float y1,
                               float y2, float y3, float y4, float y5, int progressStep, float progressOffset,
                               float progressSpan)
{
    const size_t n = size_t(width) * size_t(height);
    SNetworkCalls::SCall call{std::vector<uint16_t>(src, src + n * 3), src, dst, width, height, strength,
                              {x0, x1, x2, x3, x4, x5, y0, y1, y2, y3, y4, y5}, progressStep, progressOffset,
                              progressSpan, {}};
    if (const uint16_t* mask = MP_GetPipelineMaskBuffer())
        call.mask.assign(mask, mask + n);
    g_Network.calls.push_back(call);
    for (size_t i = 0; i < n * 3; ++i)
        dst[i] = uint16_t(65535 - src[i]);
}

namespace {

std::vector<uint16_t> Inverted(const std::vector<uint16_t>& image)
{
    std::vector<uint16_t> out(image.size());
    for (size_t i = 0; i < image.size(); ++i)
        out[i] = uint16_t(65535 - image[i]);
    return out;
}

TEST_F(Run, TheNetworkRunsOnACopyInFullRunsWithThePanelOnAndANetwork)
{
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.7f)};
    // Computed while the dock's network panel is still off, so it is the input that the network
    // should see later.
    const std::vector<uint16_t> stack = Alone(Brighten(0.7f));
    struct SCase
    {
        int neurons;
        bool active;
        bool preview;
    };
    // In each case one condition is missing: no network, the panel switched off, or a preview run.
    for (const SCase& c : {SCase{0, true, false}, SCase{5, false, false}, SCase{5, true, true}}) {
        g_Network = SNetworkCalls();
        SetNeurons(c.neurons);
        m_Dock.nn = c.active;
        Process(pp, c.preview);
        EXPECT_TRUE(g_Network.calls.empty()) << c.neurons << c.active << c.preview;
    }
    g_Network = SNetworkCalls();
    SetNeurons(5);
    m_Dock.nn = true;
    m_Dock.nnIntensity = 0.35f;
    const std::vector<uint16_t> out = Process(pp);
    ASSERT_EQ(g_Network.calls.size(), 1u);
    const SNetworkCalls::SCall& call = g_Network.calls[0];
    EXPECT_EQ(call.dst, g_pPostProcessingImage.pPixels);
    // The network reads neighbouring pixels from its source, so it must not read from the buffer
    // it writes to.
    EXPECT_NE(call.src, call.dst);
    EXPECT_EQ(call.source, stack) << "the source is a copy of the stack's result";
    EXPECT_EQ(call.w, kW);
    EXPECT_EQ(call.h, kH);
    EXPECT_FLOAT_EQ(call.strength, 0.35f);
    // Six evenly spaced x positions followed by six y values of 1, so the strength is the same at
    // every luminance.
    EXPECT_EQ(call.curve, (std::vector<float>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(call.step, 49);
    EXPECT_FLOAT_EQ(call.offset, 0.0f);
    EXPECT_FLOAT_EQ(call.span, 1.0f);
    EXPECT_TRUE(call.mask.empty());
    // With no mask the output of the network is the final result, pixel for pixel.
    EXPECT_EQ(out, Inverted(stack));
    m_Dock.nn = false;
}

TEST_F(Run, TheNetworkIsLimitedByItsProtectMaskOnlyWithAPreset)
{
    // The mask drivers are not built: the gradient preset's run closes the
    // left half of the image here.
    MP_SetDispatchObserver([](const char* name, int w, int h, const MP_Params*, void*) {
        if (std::string(name) == "MP_calcPixelMaskGradient" && MP_GetPipelineMaskBuffer())
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    MP_GetPipelineMaskBuffer()[size_t(y) * w + x] = uint16_t(x < w / 2 ? 0 : 40000);
    }, nullptr);
    CExposureSeries series;
    g_Network = SNetworkCalls();
    SetNeurons(5);
    m_Dock.nn = true;
    CPostProcessing pp;
    struct SCase
    {
        int preset;
        bool series;
        bool masked;
    };
    // The protection mask needs both a preset and an exposure series. If one of them is missing,
    // the network acts on the whole image.
    for (const SCase& c : {SCase{44, true, true}, SCase{0, true, false}, SCase{44, false, false}}) {
        SCOPED_TRACE(c.preset * 2 + c.series);
        pp.SetExposureSeries(c.series ? &series : nullptr);
        m_Dock.nnProtect = c.preset;
        g_Network.calls.clear();
        const std::vector<uint16_t> out = Process(pp);
        ASSERT_EQ(g_Network.calls.size(), 1u);
        const std::vector<uint16_t>& mask = g_Network.calls[0].mask;
        EXPECT_EQ(MP_GetPipelineImageBuffer(), nullptr) << "the pipeline buffers are freed";
        if (!c.masked) {
            EXPECT_TRUE(mask.empty());
            EXPECT_EQ(out, Inverted(m_Source));
            continue;
        }
        ASSERT_EQ(mask.size(), size_t(kW) * kH);
        // A uniform mask would fit almost any blend, so the mask must contain at least two
        // different weights.
        const auto [lo, hi] = std::minmax_element(mask.begin(), mask.end());
        ASSERT_LT(*lo, *hi) << "a mask that weighs the pixels differently";
        std::vector<uint16_t> expect = Inverted(m_Source);
        std::vector<uint16_t> before = m_Source;
        // Blends the untouched source and the inverted image by the recorded mask and leaves the
        // outcome in expect. Mask value 0 keeps the source, and 40000 lets about 61 percent of the
        // network through.
        MP_MT_BlendRGB48ByGrey16Mask(kW, kH, before.data(), expect.data(), const_cast<uint16_t*>(mask.data()));
        EXPECT_EQ(out, expect);
    }
    // This observer was set without a recorder, so no destructor removes it.
    MP_SetDispatchObserver(nullptr, nullptr);
    pp.SetExposureSeries(nullptr);
    m_Dock.nn = false;
    m_Dock.nnProtect = 0;
}

TEST_F(Run, FocusPeakingMarksAtTheTruncatedThresholdInFullRunsWithoutAToolWindow)
{
    // A flat grey image with one brighter pixel: it and its eight neighbours
    // differ by 16383 = trunc(0.25 x 65535), one short of the rounded value.
    std::fill(m_Source.begin(), m_Source.end(), uint16_t(20000));
    // Far enough from the border for all eight neighbours to exist.
    const int cx = 10, cy = 12;
    for (int c = 0; c < 3; ++c)
        m_Source[(size_t(cy) * kW + cx) * 3 + c] = 36383;
    m_Dock.peaking = true;
    CPostProcessing pp;
    const std::vector<uint16_t> out = Process(pp);
    EXPECT_EQ(m_Dock.peakingPreviews, 1);
    size_t marked = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint16_t* px = &out[(size_t(y) * kW + x) * 3];
            // The 3 by 3 square around the bright pixel, which accounts for the nine marks
            // expected below.
            const bool near = std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1;
            if (near) {
                EXPECT_GT(px[2], px[0]) << x << "," << y << " is marked blue";
                marked += px[2] > px[0];
            } else {
                ASSERT_EQ(px[0], 20000) << x << "," << y;
                ASSERT_EQ(px[2], 20000) << x << "," << y;
            }
        }
    EXPECT_EQ(marked, 9u);

    // Batch mode marks without refreshing the dock's preview; a tool window,
    // the button off or a preview run leave the image unmarked.
    MP_UI_SetBatchMode(1);
    // The marks are the same in batch mode, but the counter of preview updates must stay at 1 here
    // and in all the runs that follow.
    EXPECT_EQ(Process(pp), out);
    MP_UI_SetBatchMode(0);
    EXPECT_EQ(m_Dock.peakingPreviews, 1);
    MP_UI_SetToolWindowOpen(1);
    EXPECT_EQ(Process(pp), m_Source);
    MP_UI_SetToolWindowOpen(0);
    EXPECT_EQ(Process(pp, true), m_Source);
    m_Dock.peaking = false;
    EXPECT_EQ(Process(pp), m_Source);
    EXPECT_EQ(m_Dock.peakingPreviews, 1);
}

}  // namespace

namespace {

// A footprint operator at raw radius 12 with strength s, full mask curve in
// row 2 and a normal layer at 100 % in row 3.
SPostProcessingOperator FootprintOp(const char* kernel, float s)
{
    // The slider stores the radius as a fraction of 50, so 12 becomes 0.24.
    SPostProcessingOperator op = Op(kernel, {{0, 12.0f / 50.0f}, {1, s}});
    const float spline[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(op.vecParameters[2].pfValues, spline, sizeof(spline));
    op.vecParameters[3].pfValues[1] = 100.0f;
    return op;
}

// Mean distance of the pixels' luminance from the source's.
double LuminanceDistance(const std::vector<uint16_t>& img, const std::vector<uint16_t>& src)
{
    // Luminance is the weighted sum of the channels with the engine's current weights, so the
    // distance is measured in the same terms as the recovery uses.
    float l[3];
    MP_GetLuminanceWeights(&l[0], &l[1], &l[2]);
    double d = 0.0;
    for (size_t i = 0; i < img.size(); i += 3) {
        double a = 0.0, b = 0.0;
        for (int c = 0; c < 3; ++c) {
            a += l[c] * img[i + size_t(c)];
            b += l[c] * src[i + size_t(c)];
        }
        // Absolute differences, so brighter and darker pixels cannot cancel each other out.
        d += std::fabs(a - b);
    }
    return d / double(img.size() / 3);
}

}  // namespace

// The recovery operator compares with the image from before the stack, not with what the operator
// ahead of it produced.
TEST_F(Run, DetailRecoveryPullsTheLuminanceBackToTheImageAsItEnteredTheRun)
{
    // Brightening moves every luminance away from the kept input; the
    // recovery after it pulls the detailed (noisy) source's luminance back.
    const std::vector<uint16_t> bright = Alone(Brighten(0.6f));
    const double before = LuminanceDistance(bright, m_Source);
    // The brightening must move the image a long way first, or there would be nothing to pull
    // back.
    ASSERT_GT(before, 10000.0);
    for (float strength : {1.0f, 0.0f}) {
        CPostProcessing pp;
        pp.m_vecOperators = {Brighten(0.6f), FootprintOp("MP_calcPixelDeNoiseRecover", strength)};
        const std::vector<uint16_t> out = Process(pp);
        if (strength == 0.0f) {
            // Strength 0 must leave the image exactly as the brightening made it.
            EXPECT_EQ(out, bright);
            continue;
        }
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(out[i], bright[i]) << i;
        // At full strength the distance has to shrink by at least a tenth.
        EXPECT_LT(LuminanceDistance(out, m_Source), before * 0.9);
    }
}

namespace {

// Held in a global because the provider is a plain function without arguments.
int g_iProvidedMaskMode = 0;
int ProvidedMaskMode()
{
    return g_iProvidedMaskMode;
}

}  // namespace

TEST_F(Run, TheMaskModeComesFromItsProviderBeforeTheFirstOperator)
{
    struct SSeen
    {
        int first = -1;
        int runs = 0;
    };
    PostProcessingServices::SetMaskModeProvider(&ProvidedMaskMode);
    for (const int mode : {1, 0, 1}) {
        g_iProvidedMaskMode = mode;
        // Starts from the opposite mode, so the right value during the run can come from nothing
        // but the provider.
        MP_UI_SetMaskVRMode(1 - mode);  // left over from an earlier run
        SSeen seen;
        MP_SetDispatchObserver([](const char*, int, int, const MP_Params*, void* ctx) {
            auto* s = static_cast<SSeen*>(ctx);
            // The mode is noted at the first operator, which shows that it was set before the
            // stack began and not somewhere along the way.
            if (s->runs++ == 0)
                s->first = MP_GetMaskVRMode();
        }, &seen);
        CPostProcessing pp;
        pp.m_vecOperators = {Brighten(0.8f), Brighten(0.6f)};
        Process(pp);
        MP_SetDispatchObserver(nullptr, nullptr);
        EXPECT_EQ(seen.runs, 2) << mode;
        EXPECT_EQ(seen.first, mode);
        EXPECT_EQ(MP_GetMaskVRMode(), mode);
    }
    // Without a provider the run works in the normal mode.
    PostProcessingServices::SetMaskModeProvider(nullptr);
    // Set to 1 beforehand, so the 0 at the end shows that a run without a provider resets the
    // mode.
    MP_UI_SetMaskVRMode(1);
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.8f)};
    Process(pp, true);
    EXPECT_EQ(MP_GetMaskVRMode(), 0);
}

// The histogram plot's columns crossed by the white luminance line above the floor.
std::vector<int> LitColumns(const QImage& plot)
{
    // Filled from left to right with each column at most once, since the search in a column stops
    // at the first hit.
    std::vector<int> columns;
    for (int x = 0; x < plot.width(); ++x)
        for (int y = 0; y < plot.height(); ++y) {
            const QRgb c = plot.pixel(x, y);
            if (qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250) {  // the luminance line
                columns.push_back(x);
                break;
            }
        }
    return columns;
}

// Covers the size of the plot, the border colour it sets and the position of its bars for an image
// with two tones.
TEST(PostProcessingHistogram, BoxIsClampedToTheImageAndTwoTonesGiveTwoBars)
{
    MP_InitSettings(4, 0, 0);
    constexpr int W = 300, H = 200;
    // Left half dark grey, right half light grey.
    std::vector<uint16_t> image(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                image[(size_t(y) * W + x) * 3 + c] = x < W / 2 ? 16000 : 48000;
    ReleasePostProcessingImages();
    // With no working image the result is a null pixmap, although the box itself is valid.
    EXPECT_TRUE(CreatePostProcessingHistogramPixmap(100, 80, true, false, false, false, false).isNull());
    ASSERT_TRUE(SetPostProcessingImage(image.data(), W, H, 0, 0, false));

    struct SCase
    {
        int w, h;        // requested box
        int outW, outH;  // pixmap size
    };
    // Width and height are limited separately: 1000 by 150 becomes 300 by 150, without keeping the
    // proportions of the box.
    const SCase cases[] = {{256, 100, 256, 100}, {1000, 150, 300, 150}, {200, 900, 200, 200}, {5000, 5000, 300, 200}};
    for (const SCase& c : cases) {
        unsigned char r = 0, g = 0, b = 0;
        (void)CreatePostProcessingPixmap(true, false);  // measures some other border colour
        // Has to bring the border colour back to 46, since the call before it may have left
        // another one.
        const QPixmap pixmap = CreatePostProcessingHistogramPixmap(c.w, c.h, true, false, false, false, false);
        ASSERT_FALSE(pixmap.isNull()) << c.w << "x" << c.h;
        EXPECT_EQ(pixmap.width(), c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(pixmap.height(), c.outH) << c.w << "x" << c.h;
        GetDisplayBorderColor(&r, &g, &b);
        EXPECT_EQ(int(r), 46);
        EXPECT_EQ(int(g), 46);
        EXPECT_EQ(int(b), 46);
    }
    // Two tones: two bars, one in each half of the plot, about where the
    // tones lie on the axis.
    const QImage plot = CreatePostProcessingHistogramPixmap(256, 100, true, false, false, false, false).toImage();
    const std::vector<int> lit = LitColumns(plot);
    ASSERT_FALSE(lit.empty());
    std::vector<std::pair<int, int>> bars;  // first and last column of each run
    for (int x : lit) {
        // A column joins the current bar if it directly follows it; a gap of one column or more
        // starts a new bar.
        if (bars.empty() || x > bars.back().second + 1)
            bars.push_back({x, x});
        else
            bars.back().second = x;
    }
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_LT(bars[0].second, 128);
    EXPECT_GT(bars[1].first, 128);
    // The tone's place on an axis of 256 columns: 16000 falls on column 62 and 48000 on column
    // 187. Eight columns either way allow for the width and smoothing of the bars.
    EXPECT_NEAR(bars[0].first, 256 * 16000 / 65535, 8);
    EXPECT_NEAR(bars[1].first, 256 * 48000 / 65535, 8);

    // No box: a null pixmap, nothing drawn.
    for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, 100}, std::pair{100, -1}})
        EXPECT_TRUE(CreatePostProcessingHistogramPixmap(w, h, true, true, true, true, false).isNull()) << w << "x" << h;
    ReleasePostProcessingImages();
    EXPECT_TRUE(CreatePostProcessingHistogramPixmap(256, 100, true, false, false, false, false).isNull());
}

namespace {

// The film type's vignette runs the real operator on the working image: the
// corners go dark, the centre stays, and the result is the operator's own.
TEST_F(Run, FilmTypeVignetteDarkensTheCornersOfTheWorkingImage)
{
    m_Dock.filmType = 5;
    m_Dock.filmIntensity = 1.0f;
    float* film = &m_Dock.filmTable[5 * 25];
    // Index 22 is -0.8 and all else is neutral, so the vignette is the one pass the film type
    // needs.
    const float neutral[25] = {0, 0.5f, 0.5f, 0, 0.5f, 0.36f, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                               0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, -0.8f, 0, 1};
    std::memcpy(film, neutral, sizeof(neutral));
    CPostProcessing pp;
    RunRecorder rec;
    const std::vector<uint16_t> out = Process(pp);
    ASSERT_EQ(rec.Names(), std::vector<std::string>{"MP_calcPixelVignette"});
    auto at = [](const std::vector<uint16_t>& img, int x, int y, int c) { return img[(size_t(y) * kW + x) * 3 + c]; };
    for (int c = 0; c < 3; ++c) {
        // The centre may differ by one step from rounding. In the corners less than half of the
        // original value must remain.
        EXPECT_NEAR(at(out, kW / 2, kH / 2, c), at(m_Source, kW / 2, kH / 2, c), 1);
        for (int x : {0, kW - 1})
            for (int y : {0, kH - 1})
                EXPECT_LT(at(out, x, y, c), at(m_Source, x, y, c) / 2) << x << " " << y;
    }
    // The same bytes as the operator run on its own with the rows the run gave it.
    MP_Params p;
    MP_InitParams(&p, kW, kH, kW, kH);
    // Overwrites the default rows with those recorded during the run, so both calls work with the
    // same parameters.
    std::memcpy(&p.p[0][0], rec.runs[0].rows.data(), sizeof(float) * 11 * 256);
    // A copy, because the operator is executed in place.
    std::vector<uint16_t> direct = m_Source;
    ASSERT_EQ(MP_ExecuteKernelCPU("MP_calcPixelVignette", kW, kH, direct.data(), direct.data(), 6, 6, &p, -1, 0.0f,
                                  1.0f),
              0);
    EXPECT_EQ(out, direct);
}

}  // namespace

namespace {
std::vector<std::pair<std::string, int>> g_RunCounts;
void RecordRunCount(const char* name, int value) { g_RunCounts.emplace_back(name, value); }
}  // namespace

// Full runs and ordinary previews each report their time once. Live previews and runs without an
// image report nothing.
TEST_F(Run, LongestRunIsCountedInWholeMillisecondsButNotForLivePreviews)
{
    g_RunCounts.clear();
    UsageCounter::SetCount(RecordRunCount);
    CPostProcessing pp;
    pp.m_vecOperators = {Brighten(0.7f)};
    Process(pp);
    ASSERT_EQ(g_RunCounts.size(), 1u);
    EXPECT_EQ(g_RunCounts[0].first, "m_iHighestPPCalcTime");
    // A run on so small an image may take less than a millisecond, so 0 is a valid time.
    EXPECT_GE(g_RunCounts[0].second, 0);
    Process(pp, true);
    EXPECT_EQ(g_RunCounts.size(), 2u);
    MP_UI_SetLivePreviewMode(1);
    Process(pp);
    MP_UI_SetLivePreviewMode(0);
    EXPECT_EQ(g_RunCounts.size(), 2u);
    // no working image: nothing runs and nothing is counted
    ReleasePostProcessingImages();
    // Called directly, because the Process helper of the fixture would set the working image
    // again.
    pp.Process(kW, kH, false);
    // The counter callback is global and would otherwise stay installed for later tests.
    UsageCounter::SetCount(nullptr);
    EXPECT_EQ(g_RunCounts.size(), 2u);
}
