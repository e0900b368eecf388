/*
 * Runs RAW adjustment records over small synthetic images and checks which engine operators they
 * start, with which parameter rows, and what pixels come out. A recorder hooks the engine's
 * dispatch observer and copies each run's name, size, engine state and parameters, so the
 * expectations can be plain tables. Each case starts from a neutral record that runs nothing and
 * moves a few values away from it. The later parts apply the same idea to the protect-mask
 * presets, the mask blend and the geometry of painted masks. Settings, progress, pipeline buffers,
 * the observer and the callbacks are engine-wide state, so a test has to set what it relies on and
 * put back what it changed.
 */
#include "model/exposure_series.h"

#include "engine/editing/mp_painter_data.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/masks/mp_mask_toolkit.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "model/raw_module_data.h"
#include "model/exposure_services.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/progress_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using D = SRawModuleData;

// A global because the refresh callback is a plain function without a context argument. Only tests
// whose fixture installs CountRefresh move it, and SetUp sets it back to 0.
int g_iLuminanceRefreshes = 0;  // luminance-weight refreshes seen

// Every operator run seen at the dispatcher (by name or called directly)
// while it lives, with its rows and the engine state during the run.
struct SeriesRawAdjustRunRecorder
{
    // A copy of what the engine had at the moment of the call. The steps of one adjustment share a
    // parameter block that later steps write into, so keeping a pointer to it would show the last
    // step's rows for every run.
    struct SRun
    {
        std::string name;
        int width, height, debug, panorama;
        float scale;
        int refreshes;  // luminance-weight refreshes before the run
        // Stored flat, so entry k of row r is at r * 256 + k: row 2, entry 3 is index 515. It
        // stays empty when the operator was given no parameter block, and Row() must not be called
        // on such a run.
        std::vector<float> rows;  // 11 rows of 256
        float Row(int r, int k = 0) const { return rows[size_t(r) * 256 + size_t(k)]; }
    };
    std::vector<SRun> runs;
    // Registers this object's address, so the recorder must stay where it is while it lives. The
    // destructor clears the observer and does not put an earlier one back: after a second recorder
    // has come and gone, the first receives nothing more.
    SeriesRawAdjustRunRecorder() { MP_SetDispatchObserver(Record, this); }
    ~SeriesRawAdjustRunRecorder() { MP_SetDispatchObserver(nullptr, nullptr); }
    // A copy would not be the registered object, yet its destructor would still switch off the
    // observer of the one that is.
    SeriesRawAdjustRunRecorder(const SeriesRawAdjustRunRecorder&) = delete;
    SeriesRawAdjustRunRecorder& operator=(const SeriesRawAdjustRunRecorder&) = delete;
    // Static so that it fits the observer's function pointer; the recorder itself comes back
    // through ctx.
    static void Record(const char* name, int w, int h, const MP_Params* p, void* ctx)
    {
        // Debug output and panorama mode are read here, during the run, because the adjustment
        // changes them only for its own duration and restores them before it returns. A run
        // without parameters is recorded with scale 0.
        SRun run{name, w, h, MP_GetDebugOutput(), MP_GetPanoramaMode(), p ? p->previewscalingfactor : 0.0f,
                  g_iLuminanceRefreshes, {}};
        // Reads the 11 rows as one contiguous stretch of 11 * 256 floats starting at the first
        // entry.
        if (p)
            run.rows.assign(&p->p[0][0], &p->p[0][0] + 11 * 256);
        static_cast<SeriesRawAdjustRunRecorder*>(ctx)->runs.push_back(run);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const SRun& r : runs)
            out.push_back(r.name);
        return out;
    }
};

// A record whose every value sits at its neutral setting, no protect mask.
D Neutral()
{
    // Every value first goes to 0, which is neutral for the effects that only add something. The
    // values with another resting point are then overwritten, so a newly added value that does not
    // rest at 0 needs an entry further down, or the neutral test starts seeing runs.
    D d;
    for (int id = 0; id < D::kFloatValueCount; ++id)
        d.SetValue(D::EValueFloat(id), 0.0f);
    // These are two-sided values: 0.5 means no change, and lower and higher settings work in
    // opposite directions.
    const D::EValueFloat halves[] = {
        D::eCOLOR_CA_GREEN,        D::eCOLOR_CA_BLUE,          D::eCOLOR_CA_RED,          D::eCOLORBALANCE_CR,
        D::eCOLORBALANCE_MG,       D::eCOLORBALANCE_YB,        D::eCOLORBALANCE_WHITE,    D::eCOLORBALANCE_WHITE_CR,
        D::eCOLORBALANCE_WHITE_MG, D::eCOLORBALANCE_WHITE_YB,  D::eCOLORBALANCE_BLACK,    D::eCOLORBALANCE_BLACK_CR,
        D::eCOLORBALANCE_BLACK_MG, D::eCOLORBALANCE_BLACK_YB,  D::eEXPOSE_EV,             D::eEXPOSE_EV_FINE,
        D::eEXPOSE_GAMMA,          D::eEXPOSE_CONTRAST,        D::eEXPOSE_DYN_BRIGHTNESS, D::eEXPOSE_DEEPSHADOWS,
        D::eEXPOSE_SHADOWS,        D::eEXPOSE_LIGHTS,          D::eEXPOSE_HIGHLIGHTS,     D::eEXPOSE_SOFTCONTRAST,
        D::eDETAIL_SOFTDETAIL,     D::eCOLOR_DYNAMIC,          D::eCOLOR_DYNAMICADAPTIVE, D::eCOLOR_INTENSITY,
        D::eCOLOR_HUEANGLE,        D::eCOLOR_RYBHUE,           D::ePALETTE_RED,           D::ePALETTE_ORANGE,
        D::ePALETTE_YELLOW,        D::ePALETTE_GREEN,          D::ePALETTE_CYAN,          D::ePALETTE_BLUE,
        D::ePALETTE_PURPLE,        D::ePALETTE_MAGENTA,        D::eCOLOR_SHADOWS,         D::eCOLOR_LIGHTS,
        D::eDISTORTION_VIGNETTE,   D::eDISTORTION_LENS,        D::eDISTORTION_ROTATE,     D::eDISTORTION_VERTICAL,
        D::eDISTORTION_HORIZONTAL, D::eDISTORTION_ZOOM,        D::eDISTORTION_TRAPEZH,    D::eDISTORTION_TRAPEZV,
        D::eDISTORTION_STRETCHV,   D::eDISTORTION_STRETCHH,    D::eDISTORTION_ASPECT,     D::eDISTORTION_SCROLLH,
        D::eDISTORTION_SCROLLV,    D::eFX_ND_TOP,              D::eFX_ND_BOTTOM,          D::eFX_ND_LEFT,
        D::eFX_ND_RIGHT};
    for (D::EValueFloat id : halves)
        d.SetValue(id, 0.5f);
    // Clarity and micro detail rest at a quarter of their range, so 0.2 and 0.75 lie on different
    // sides of neutral.
    d.SetValue(D::eDETAIL_CLARITY, 0.25f);
    d.SetValue(D::eDETAIL_MICRODETAIL, 0.25f);
    d.SetValue(D::eEXPOSE_WHITEPOINT, 1.0f);
    d.SetValue(D::eWHITEBALANCE_TEMPERATURE, 0.34814814f);
    d.SetValue(D::eWHITEBALANCE_RED, 0.7f);  // equal channels: no white balance
    d.SetValue(D::eWHITEBALANCE_GREEN, 0.7f);
    d.SetValue(D::eWHITEBALANCE_BLUE, 0.7f);
    // Quality starts no operator by itself. It only shapes the rows of the denoise and sharpen
    // steps, which is why the expected rows contain 0.4 + 0.001.
    d.SetValue(D::eDENOISE_QUALITY, 0.4f);
    d.SetFlag(D::eDISTORTION_AUTOFIT, true);  // alone never a geometry step
    d.iProtectMaskPreset = 0;
    d.iShowProtectMask = 0;
    d.fProtectMaskSoftness = 0.05f;
    return d;
}

std::vector<uint16_t> Gradient(int w, int h)
{
    // Despite the name this is a scattered pattern, not a ramp: the index times a large odd
    // constant, of which bits 16 to 31 are kept. Indices 0, 1 and 2 give 0, 40503 and 15470. It
    // has no random source, so every call with the same size gives the same image and results of
    // separate calls can be compared.
    std::vector<uint16_t> img(size_t(w) * h * 3);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = uint16_t((i * 2654435761u) >> 16);
    return img;
}

void CountRefresh()
{
    ++g_iLuminanceRefreshes;
}

// Gives each test a series without exposures and a known engine state. Most tests go through
// Adjust(), which takes the single-buffer path and needs no loaded images.
class RawAdjust : public ::testing::Test
{
protected:
    static constexpr int kW = 40, kH = 30;
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        // Debug output starts switched on so that a test can tell the two halves apart: it must
        // read 0 inside the runs and 1 again once the adjustment has returned.
        MP_UI_SetDebugOutput(1);
        MP_UI_SetPanoramaMode(0);
        g_iLuminanceRefreshes = 0;
        ExposureServices::SetApplyLuminanceWeights(&CountRefresh);
        ExposureServices::SetLuminanceAutoOption(false);
    }
    void TearDown() override
    {
        // The callback is removed here so that code run by later tests does not go on counting.
        ExposureServices::SetApplyLuminanceWeights(nullptr);
        MP_UI_SetDebugOutput(0);
        // Adjustments with a protect mask leave the engine's mask and image buffers allocated.
        // They are freed so that the next test does not inherit them.
        MP_FreePipelineBuffers(1);
    }
    // Runs the record on a copy of the test image; returns the result.
    std::vector<uint16_t> Adjust(const D& d)
    {
        // The source is rebuilt on every call, so m_Source is the input of the latest call and can
        // be compared with its result. The adjustment gets its own copy, src, which leaves
        // m_Source as an untouched reference for the check after the call.
        m_Source = Gradient(kW, kH);
        // Filled with 1 rather than 0, so pixels the adjustment failed to write would differ from
        // a correct copy of the source.
        std::vector<uint16_t> out(m_Source.size(), 1);
        std::vector<uint16_t> src = m_Source;
        m_Series.CalcRAWAdjustOnBuffer(d, kW, kH, src.data(), out.data(), -1, 0.0f, 1.0f, 1.0f);
        EXPECT_EQ(src, m_Source) << "the source is never changed";
        return out;
    }
    CExposureSeries m_Series;
    std::vector<uint16_t> m_Source;
};

TEST_F(RawAdjust, ANeutralRecordRunsNothingAndCopiesTheSourceExactly)
{
    SeriesRawAdjustRunRecorder rec;
    // Starts from a value other than 1, so the 1.0 read afterwards must have been set by the
    // adjustment, which reports completion even when no step ran.
    MP_UI_SetProgress(0.3f);
    EXPECT_EQ(Adjust(Neutral()), m_Source);
    EXPECT_TRUE(rec.runs.empty());
    EXPECT_EQ(g_iLuminanceRefreshes, 0);
    EXPECT_FLOAT_EQ(MP_GetProgress(), 1.0f);
    EXPECT_EQ(MP_GetDebugOutput(), 1);

    // Values just inside the neutral band stay neutral.
    D d = Neutral();
    // The bands differ in width. Exposure, zoom and white balance tolerate 0.0009 here, while the
    // lens value is moved by only 0.00009 because its limit is ten times tighter. For white
    // balance the distance between the channels counts, here 0.7009 against 0.7.
    d.SetValue(D::eEXPOSE_EV, 0.5009f);
    d.SetValue(D::eDISTORTION_LENS, 0.50009f);
    d.SetValue(D::eDISTORTION_ZOOM, 0.5009f);
    d.SetValue(D::eWHITEBALANCE_BLUE, 0.7009f);
    EXPECT_EQ(Adjust(d), m_Source);
    EXPECT_TRUE(rec.runs.empty());
}

TEST_F(RawAdjust, ANullBufferTouchesNothing)
{
    SeriesRawAdjustRunRecorder rec;
    D d = Neutral();
    // A value that would normally run an operator, so an empty run list shows that the null buffer
    // stopped the work and not a neutral record.
    d.SetValue(D::eEXPOSE_EV, 0.8f);
    d.SetFlag(D::ePANORAMA_MODE, true);
    std::vector<uint16_t> buf(size_t(kW) * kH * 3, 9);
    // Source and target are each null once. The one valid buffer must keep its 9s, and the engine
    // modes must read as before.
    m_Series.CalcRAWAdjustOnBuffer(d, kW, kH, nullptr, buf.data(), -1, 0, 1, 1);
    m_Series.CalcRAWAdjustOnBuffer(d, kW, kH, buf.data(), nullptr, -1, 0, 1, 1);
    EXPECT_TRUE(rec.runs.empty());
    EXPECT_EQ(buf, std::vector<uint16_t>(buf.size(), 9));
    EXPECT_EQ(MP_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_GetDebugOutput(), 1);
}

// One value away from neutral: the kernel(s) it runs and the rows they get.
TEST_F(RawAdjust, EachValueRunsItsOperatorWithItsRows)
{
    // One expected parameter: which run of the case, which row of its block, which entry of that
    // row.
    struct SRow
    {
        int run, row, entry;
        float value;
    };
    // The kernel list must match completely and in order. The rows are a selection, and entries
    // not named there are not checked.
    struct SCase
    {
        D::EValueFloat id;
        float value;
        std::vector<std::string> kernels;
        std::vector<SRow> rows;
    };
    // The neutral record's denoise quality, repeated here because some expected rows are derived
    // from it: the first luminance denoise run gets 0.4 + 0.001 = 0.401 and the second run half of
    // that, 0.2005.
    const float q = 0.4f;
    // Many values are rescaled before they reach the kernel. A magenta/green balance of 0.9
    // arrives as 0.7, half its distance from 0.5, and so does a gamma of 0.9. The colour filters
    // arrive at 0.6 of their setting, so 0.5 becomes 0.3 and 1.0 becomes 0.6. One value can also
    // start several runs: grain of the fractal kind takes four, and its run numbers 0 to 3 follow
    // the order of the kernel list.
    const std::vector<SCase> cases = {
        {D::eDENOISE_COLOR, 0.3f, {"MP_calcPixelDeNoiseColor"},
         {{0, 0, 0, 1}, {0, 1, 0, 0.3f}, {0, 2, 1, 1}, {0, 2, 10, 1}, {0, 2, 11, 1}, {0, 3, 0, 0}, {0, 3, 1, 100}}},
        {D::eDENOISE_NOISE, 0.6f, {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"},
         {{0, 0, 0, std::pow(0.6f, 1.2f)}, {0, 1, 0, q + 0.001f}, {1, 0, 0, std::pow(0.6f, 1.2f) * 0.33333f},
          {1, 1, 0, (q + 0.001f) * 0.5f}}},
        {D::eDENOISE_SMOOTH, 0.5f, {"MP_calcPixelLocalContrast", "MP_calcPixelLocalContrast"},
         {{0, 0, 0, 0.1f}, {0, 1, 0, 0.25f - std::pow(0.5f, 0.75f) * 0.1875f}, {1, 0, 0, 0.1f}}},
        {D::eDENOISE_HOTPIXEL, 0.2f, {"MP_calcPixelDeNoiseMedian"},
         {{0, 0, 0, 0.2f}, {0, 1, 1, 0}, {0, 1, 3, 0.8f}, {0, 1, 5, 1}, {0, 1, 11, 0}, {0, 2, 1, 100}}},
        {D::eWHITEBALANCE_TEMPERATURE, 0.6f, {"MP_calcPixelColorTemperature"}, {{0, 0, 0, 0.6f}, {0, 2, 1, 100}}},
        {D::eWHITEBALANCE_GREEN, 0.4f, {"MP_calcPixelWhitebalance"},
         {{0, 0, 2, 0.7f}, {0, 0, 3, 0.4f}, {0, 0, 4, 0.7f}, {0, 1, 1, 100}}},
        {D::eCOLOR_CA_BLUE, 0.7f, {"MP_calcPixelChromaticZoom"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.7f}, {0, 2, 0, 0.5f}, {0, 4, 0, 0.5f}, {0, 4, 1, 0.5f}, {0, 5, 1, 100}}},
        {D::eCOLORBALANCE_MG, 0.9f, {"MP_calcPixelColorBalance"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.7f}, {0, 2, 0, 0.5f}, {0, 3, 1, 100}}},
        {D::eCOLORBALANCE_BLACK_YB, 0.2f, {"MP_calcPixelBWcorrection"},
         {{0, 0, 0, 0.5f}, {0, 7, 0, 0.2f}, {0, 8, 1, 100}}},
        {D::eEXPOSE_EV_FINE, 0.6f, {"MP_calcPixelExposureValue"}, {{0, 0, 0, 0.5f}, {0, 1, 0, 0.6f}}},
        {D::eFX_POLFILTER, 0.4f, {"MP_calcPixelPolfilter"},
         {{0, 0, 0, 1}, {0, 1, 0, 0.38f}, {0, 3, 0, 0}, {0, 3, 1, 40}}},
        {D::eEXPOSE_GAMMA, 0.9f, {"MP_calcPixelBasicTools"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 2, 0, 0.7f}, {0, 3, 1, 1}, {0, 4, 1, 100}}},
        {D::eEXPOSE_DYN_BRIGHTNESS, 0.2f, {"MP_calcPixelDynamicLuminance"},
         {{0, 0, 0, 0.2f}, {0, 2, 1, 60}}},
        {D::eEXPOSE_DEEPSHADOWS, 1.0f, {"MP_calcPixelGradationLagrange"},
         {{0, 0, 1, 0}, {0, 0, 3, 0.37f}, {0, 0, 5, 0.48f}, {0, 0, 7, 0.63f}, {0, 0, 9, 0.8f}, {0, 0, 11, 1},
          {0, 1, 1, 100}}},
        {D::eEXPOSE_HIGHLIGHTS, 0.0f, {"MP_calcPixelGradationLagrange"},
         {{0, 0, 3, 0.2f}, {0, 0, 5, 0.37f}, {0, 0, 7, 0.52f}, {0, 0, 9, 0.63f}}},
        {D::eEXPOSE_SHADOWS, 0.8f, {"MP_calcPixelLightShadow"},
         {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 2, 0, 0.5f}, {0, 3, 0, 0.8f}}},
        {D::eEXPOSE_WHITEPOINT, 0.9f, {"MP_calcPixelmanualbwpoint"}, {{0, 0, 0, 0}, {0, 1, 0, 0.9f}}},
        {D::eDETAIL_CLARITY, 0.2f, {"MP_calcPixelLocalContrast"}, {{0, 0, 0, 1}, {0, 1, 0, 0.2f}}},
        {D::eDETAIL_CLARITY, 0.75f, {"MP_calcPixelLocalContrast"}, {{0, 1, 0, 1.0f}}},
        {D::eDETAIL_MICRODETAIL, 0.5f, {"MP_calcPixelLocalContrast"}, {{0, 0, 0, 0.1f}, {0, 1, 0, 0.5f}}},
        {D::eCOLORFILTER_CYAN, 0.5f, {"MP_calcPixelColorFilter"},
         {{0, 0, 0, 0.5f}, {0, 1, 0, 0.3f}, {0, 2, 0, 0}}},
        {D::eCOLORFILTER_PURPLE, 1.0f, {"MP_calcPixelColorFilter"}, {{0, 0, 0, 5.0f / 6.0f}, {0, 1, 0, 0.6f}}},
        {D::eCOLOR_HUEANGLE, 0.7f, {"MP_calcPixelHSL"}, {{0, 0, 0, 0.7f}, {0, 1, 0, 0.5f}, {0, 4, 1, 100}}},
        {D::ePALETTE_MAGENTA, 0.1f, {"MP_calcPixelColorPalette"}, {{0, 7, 0, 0.1f}, {0, 8, 1, 100}}},
        {D::eCOLOR_BLEACHBYPASS, 1.0f, {"MP_calcPixelBleachBypass"}, {{0, 0, 0, 0.65f}, {0, 1, 0, 0.9f}}},
        {D::eDISTORTION_VIGNETTE, 0.0f, {"MP_calcPixelVignette"},
         {{0, 0, 0, 0.15f}, {0, 2, 0, 1}, {0, 3, 0, 0.5f}, {0, 3, 1, 0.5f}, {0, 4, 2, 1}, {0, 4, 4, 1}, {0, 5, 1, 100}}},
        {D::eDISTORTION_ROTATE, 0.6f, {"MP_calcPixelRAWGeometry"},
         {{0, 3, 0, 0.6f}, {0, 4, 0, 0}, {0, 7, 0, 0.5f}, {0, 8, 0, 1}, {0, 9, 0, 0.5f}}},
        {D::eFX_GAUSS_BLUR, 0.25f, {"MP_calcPixelGaussSmooth"}, {{0, 0, 0, 0.125f}, {0, 1, 1, 25}}},
        {D::eFX_FRACTALGRAIN, 0.5f,
         {"MP_calcPixelFractalGrain", "MP_calcPixelColorIntensity", "MP_calcPixelBasicTools",
          "MP_calcPixelFractalGrain"},
         {{0, 0, 0, 0.05f}, {0, 1, 0, 0.94f}, {0, 2, 0, 0.75f}, {1, 0, 0, 0.3f}, {2, 1, 0, 0.425f},
          {3, 1, 0, 0.005f}, {3, 2, 0, 0.75f}}},
        {D::eFX_SEPIA, 0.3f, {"MP_calcPixelSepia"},
         {{0, 0, 1, 0.3f}, {0, 0, 11, 0.3f}, {0, 1, 2, 237.0f / 255}, {0, 1, 4, 120.0f / 255}}},
        {D::eFX_ND_LEFT, 0.8f, {"MP_calcPixelTiltGamma"},
         {{0, 0, 0, 0.8f}, {0, 2, 0, 1}, {0, 2, 1, 0.25f}, {0, 2, 2, 1}, {0, 2, 3, 0.75f}}},
        {D::eAI_DEHAZE, 0.4f, {"MP_calcPixelAIDeHaze"}, {{0, 0, 0, 0.3f}, {0, 1, 1, 1}}},
        {D::eAI_COLORBALANCE, 0.4f, {"MP_calcPixelAIColorBalance"}, {{0, 1, 1, 0.5f}, {0, 1, 3, 0.93f}}},
        {D::eAI_LANDSCAPE_WINTER, 0.4f, {"MP_calcPixelAILandscapeWinter"},
         {{0, 0, 0, 0.4f}, {0, 3, 0, 0.5f}, {0, 5, 1, 100}}},
        {D::eDENOISE_SHARPEN, 0.5f, {"MP_calcPixelHDLumSharpen"}, {{0, 0, 0, 0.5f}, {0, 1, 0, q + 0.001f}}},
    };
    for (const SCase& c : cases) {
        D d = Neutral();
        d.SetValue(c.id, c.value);
        // A new recorder for each case, so run numbers in the table start at 0 again.
        SeriesRawAdjustRunRecorder rec;
        Adjust(d);
        const std::string what = D::GetValueName(c.id).toStdString() + " " + std::to_string(c.value);
        // Fatal on purpose: the row checks index into the runs, and a missing run would make them
        // read past the end.
        ASSERT_EQ(rec.Names(), c.kernels) << what;
        for (const auto& run : rec.runs) {
            EXPECT_EQ(run.debug, 0) << what;
            EXPECT_EQ(run.width, kW);
        }
        // Compared with a tolerance because the table holds rounded factors such as 0.33333 and
        // results of pow.
        for (const SRow& r : c.rows)
            EXPECT_NEAR(rec.runs[size_t(r.run)].Row(r.row, r.entry), r.value, 1e-5f)
                << what << " run " << r.run << " row " << r.row << "[" << r.entry << "]";
        // Luminance weights: at the start and before steps 26 and 77.
        EXPECT_EQ(g_iLuminanceRefreshes, 3) << what;
        // SetUp resets the counter only once per test, so without this the second case would
        // already count 6.
        g_iLuminanceRefreshes = 0;
    }
}

TEST_F(RawAdjust, StepsRunInTableOrderOnAPreviewWithItsScaleAndPanoramaMode)
{
    // The values are set in a different order from the one they run in: sharpening is set first
    // and runs last.
    D d = Neutral();
    d.SetValue(D::eDENOISE_SHARPEN, 0.5f);
    d.SetValue(D::eFX_SEPIA, 0.2f);
    d.SetValue(D::eDENOISE_COLOR, 0.2f);
    d.SetValue(D::eEXPOSE_EV, 0.7f);
    d.SetFlag(D::ePANORAMA_MODE, true);
    // A series four times the buffer's size: a preview.
    m_Series.m_iWidth = kW * 4;
    // The buffer is 40 x 30 and the series now claims 160 x 120, which gives the preview scale 40
    // / 160 = 0.25 expected in every run.
    m_Series.m_iHeight = kH * 4;
    SeriesRawAdjustRunRecorder rec;
    Adjust(d);
    const std::vector<std::string> order = {"MP_calcPixelDeNoiseColor", "MP_calcPixelExposureValue",
                                            "MP_calcPixelSepia", "MP_calcPixelHDLumSharpen"};
    ASSERT_EQ(rec.Names(), order);
    for (const auto& run : rec.runs) {
        EXPECT_FLOAT_EQ(run.scale, 0.25f);
        EXPECT_EQ(run.panorama, 1);
    }
    // Luminance weights refreshed at the start, before step 26 and before 77.
    const int refreshed[4] = {1, 1, 2, 3};
    // Colour denoise and exposure run before the second refresh and so have seen one. Sepia runs
    // between the refreshes at steps 26 and 77 and has seen two, and sharpening comes after both
    // and has seen three.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rec.runs[size_t(i)].refreshes, refreshed[i]) << rec.runs[size_t(i)].name;
    // Sharpening strength shrinks with the square root of the scale.
    EXPECT_FLOAT_EQ(rec.runs[3].Row(0), 0.5f * 0.5f);
    // Rows of earlier steps that a later one does not name stay in the block.
    EXPECT_FLOAT_EQ(rec.runs[3].Row(1), 0.4f + 0.001f);
    EXPECT_FLOAT_EQ(rec.runs[1].Row(2, 3), 1.0f) << "curve row 2 left by the colour denoise";
    EXPECT_EQ(MP_GetPanoramaMode(), 0) << "restored";
    // The size was set by hand with no exposure behind it, so it goes back to 0 before the fixture
    // destroys the series.
    m_Series.m_iWidth = m_Series.m_iHeight = 0;
}

TEST_F(RawAdjust, BrillianceMeasuresTheImageAndBlendsTheResultBack)
{
    D d = Neutral();
    d.SetValue(D::eEXPOSE_BRILLIANCE, 0.25f);
    SeriesRawAdjustRunRecorder rec;
    const std::vector<uint16_t> out = Adjust(d);
    ASSERT_EQ(rec.Names(), std::vector<std::string>{"MP_calcPixelWeighedBW"});
    // Measured on the unadjusted source with the engine's own function, since brilliance is the
    // only step here and sees that image. The strength depends on the picture: average luminance
    // to the power 1.5, times the value.
    const float lavg = MP_UI_GetAverageLuminance(float(kW), float(kH), m_Source.data());
    EXPECT_FLOAT_EQ(rec.runs[0].Row(0), std::pow(lavg, 1.5f) * 0.25f);
    // The weighted black/white point at that spread, blended back half way
    // (k = sqrt(0.25)).
    std::vector<uint16_t> stretched = m_Source;
    // Rebuilds the operator's call by hand. The block is cleared first because entries left unset
    // would otherwise hold arbitrary values.
    MP_Params bw;
    std::memset(&bw, 0, sizeof bw);
    bw.p[0][0] = std::pow(lavg, 1.5f) * 0.25f;
    bw.p[1][1] = 100.0f;
    // This direct call passes the dispatcher too and is added to rec, so the checks of the
    // recorded runs have to come before it.
    ASSERT_EQ(MP_calcPixelWeighedBW(kW, kH, stretched.data(), stretched.data(), 6, 6, &bw), MP_SUCCESS);
    std::vector<uint16_t> want(m_Source.size());
    // Fixed-point blend with 16384 as one: the factor 0.5 becomes 8192 for each side. Values 1000
    // and 2000 give 1500. The sum stays below 2^31 even for two values of 65535.
    for (size_t i = 0; i < want.size(); ++i)
        want[i] = uint16_t((m_Source[i] * 8192 + stretched[i] * 8192) >> 14);
    // Makes sure the expected image differs from the source; otherwise an adjustment that did
    // nothing would pass the next check.
    EXPECT_NE(want, m_Source);
    EXPECT_EQ(out, want);
}

TEST_F(RawAdjust, AProtectMaskHoldsBackTheAdjustment)
{
    // The gradation curve is a built operator: its effect is real.
    D d = Neutral();
    d.SetValue(D::eEXPOSE_DEEPSHADOWS, 1.0f);
    const std::vector<uint16_t> plain = Adjust(d);
    // The comparisons that follow mean nothing unless the unmasked adjustment visibly changes the
    // image.
    ASSERT_NE(plain, m_Source);

    // Id 122 builds no mask (fully open): the adjusted image comes back
    // through the blend at weight 16383/16384.
    d.iProtectMaskPreset = 122;
    const std::vector<uint16_t> open = Adjust(d);
    // An open mask value of 65535 is shifted down to 16383, so 1/16384 of the source remains. With
    // 20000 adjusted and 10000 in the source the result is 19999, not 20000. Where both are equal
    // the value comes back exactly.
    for (size_t i = 0; i < open.size(); ++i)
        ASSERT_EQ(open[i], uint16_t((plain[i] * 16383 + m_Source[i] * 1) >> 14)) << i;

    // Shown instead of applied: the image is not adjusted at all.
    SeriesRawAdjustRunRecorder rec;
    // Preset 122 is still set and builds no mask, so there is nothing to paint over the image and
    // the source comes back unchanged.
    d.iShowProtectMask = 1;
    EXPECT_EQ(Adjust(d), m_Source);
    EXPECT_TRUE(rec.runs.empty());
    // Preset 5 has a real mask operator. It is the only run, although the record still holds the
    // deep shadows value, because showing the mask replaces the adjustment.
    d.iProtectMaskPreset = 5;
    const std::vector<uint16_t> shown = Adjust(d);
    EXPECT_EQ(rec.Names(), std::vector<std::string>{"MP_calcPixelMaskSky"});
    // The mask painted over the unadjusted image: grey, and the preset's own.
    std::vector<uint16_t> painted = m_Source;
    // The expected picture comes from calling the preset directly on a copy, with the show
    // argument at 1 and the record's own softness. The call paints into the buffer it is given. It
    // may add a further run to rec, so the check at the end looks at run 0.
    CExposureSeries::CreateMaskFromPreset(painted.data(), kW, kH, kW, kH, 1, 5, d.fProtectMaskSoftness);
    EXPECT_EQ(shown, painted);
    EXPECT_NE(shown, m_Source);
    // The source has unequal channels, so equal ones in every pixel show that the mask has
    // replaced the colours everywhere.
    for (size_t i = 0; i < shown.size(); i += 3)
        ASSERT_TRUE(shown[i] == shown[i + 1] && shown[i] == shown[i + 2]) << i;
    EXPECT_FLOAT_EQ(rec.runs[0].Row(3), 1.0f) << "show";
}

TEST_F(RawAdjust, InPlaceEqualsSeparateBuffers)
{
    // Two steps are active, so with one shared buffer the second has to work on the first one's
    // output. The record has no protect mask, so the equality is shown for unmasked adjustments.
    D d = Neutral();
    d.SetValue(D::eEXPOSE_HIGHLIGHTS, 0.9f);
    d.SetValue(D::eEXPOSE_GAMMA, 0.7f);
    const std::vector<uint16_t> separate = Adjust(d);
    std::vector<uint16_t> buf = Gradient(kW, kH);
    m_Series.CalcRAWAdjustOnBuffer(d, kW, kH, buf.data(), buf.data(), -1, 0, 1, 1);
    EXPECT_EQ(buf, separate);
}

TEST_F(RawAdjust, TheSeriesAdjustsEachOrdinaryExposureAndItsPreviewAndLeavesMasterFramesAlone)
{
    // Previews are 20 x 15, half the image in each direction.
    constexpr int pw = kW / 2, ph = kH / 2;
    CExposureSeries series;
    std::vector<std::vector<uint16_t>> originals;
    for (int i = 0; i < 4; ++i) {
        auto e = TestExposures::Allocated(kW, kH, pw, ph);
        ASSERT_NE(e, nullptr);
        // Each exposure gets the pattern shifted by 977 positions and raised by 6000 times its
        // index, so no two hold the same image and a result written to the wrong exposure would
        // show. The sum is stored in 16 bits and may wrap around.
        for (size_t k = 0; k < size_t(kW) * kH * 3; ++k)
            e->m_pImage[k] = uint16_t(((k + size_t(i) * 977) * 2654435761u) >> 17) + uint16_t(6000 * i);
        // A flat marker: a preview that still holds 1234 throughout was not resampled.
        std::fill(e->m_pPreview, e->m_pPreview + size_t(pw) * ph * 3, uint16_t(1234));
        // The dark frame sits before the last photograph, so exposure index and photograph number
        // drift apart: index 3 has to be reported as 3/3.
        e->m_bDark = i == 2;  // a dark frame between the photographs
        originals.emplace_back(e->m_pImage, e->m_pImage + size_t(kW) * kH * 3);
        // The series receives the raw pointer and the test gives up its hold on it. The original
        // pixels had to be copied before this, as the adjustment changes the images in place.
        series.AppendExposure(e.release());
    }
    ASSERT_EQ(series.m_vExposures.size(), 4);
    D d = Neutral();
    d.SetValue(D::eEXPOSE_EV, 0.7f);
    d.SetValue(D::eCOLOR_INTENSITY, 0.8f);

    // Each photograph on its own buffer, and its preview resampled from it.
    std::vector<std::vector<uint16_t>> want(4), wantPreview(4);
    // Index 2 is left out, so its entries in want and wantPreview stay empty and must not be read
    // later.
    for (int i : {0, 1, 3}) {
        want[size_t(i)] = originals[size_t(i)];
        series.CalcRAWAdjustOnBuffer(d, kW, kH, want[size_t(i)].data(), want[size_t(i)].data(), -1, 0, 1, 1);
        ASSERT_NE(want[size_t(i)], originals[size_t(i)]);
        wantPreview[size_t(i)].assign(size_t(pw) * ph * 3, 0);
        // The preview is expected to come from the adjusted full image, resampled over its whole
        // area, and not from adjusting the old preview.
        ASSERT_EQ(MP_MT_ResampleRegion(float(pw), float(ph), float(pw), float(kW), float(kH), 0.0f, 0.0f, float(kW),
                                       float(kH), want[size_t(i)].data(), wantPreview[size_t(i)].data()),
                  0);
    }

    // Created only after the expected images are done, so it holds nothing but the runs of the
    // series call.
    SeriesRawAdjustRunRecorder runs;
    CProgressRecorder progress({22});
    testing::internal::CaptureStdout();
    series.CalcRAWAdjust(d);
    const std::string log = testing::internal::GetCapturedStdout();

    for (int i = 0; i < 4; ++i) {
        const CExposure* e = series.m_vExposures[i];
        const std::vector<uint16_t> image(e->m_pImage, e->m_pImage + size_t(kW) * kH * 3);
        const std::vector<uint16_t> preview(e->m_pPreview, e->m_pPreview + size_t(pw) * ph * 3);
        if (i == 2) {
            EXPECT_EQ(image, originals[2]) << "the dark frame is not adjusted";
            EXPECT_EQ(preview, std::vector<uint16_t>(size_t(pw) * ph * 3, 1234));
            continue;
        }
        EXPECT_EQ(image, want[size_t(i)]) << i;
        EXPECT_EQ(preview, wantPreview[size_t(i)]) << i;
        EXPECT_NE(preview, std::vector<uint16_t>(size_t(pw) * ph * 3, 1234)) << "the preview follows " << i;
    }
    // Three photographs counted, the engine's debug output off while they
    // run and back on afterwards.
    for (const char* line : {"RAW-Adjust 1/3: ", "RAW-Adjust 2/3: ", "RAW-Adjust 3/3: ",
                             " ms - CalcRAWAdjustSelectivePainterMasks", " ms - CalcRAWAdjustManualWeightmaps"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // Four exposures but three photographs: a total of 4 anywhere in the log would mean the dark
    // frame was counted.
    EXPECT_EQ(log.find("/4"), std::string::npos);
    // Without at least one run the loop over the debug state would pass without checking anything.
    ASSERT_FALSE(runs.runs.empty());
    for (const SeriesRawAdjustRunRecorder::SRun& r : runs.runs)
        EXPECT_EQ(r.debug, 0) << r.name;
    EXPECT_EQ(MP_GetDebugOutput(), 1);
    // The step's fraction reaches k / 3 after each photograph.
    const std::vector<float> fractions = progress.Fractions(22);
    for (const float f : {1.0f / 3.0f, 2.0f / 3.0f, 1.0f})
        EXPECT_NE(std::find_if(fractions.begin(), fractions.end(), [f](float v) { return std::fabs(v - f) < 1e-5f; }),
                  fractions.end())
            << f;
}

TEST(RawAdjustTest, GeometryNeedsLensOrRotationBeyondATenThousandthAndOthersBeyondAThousandth)
{
    struct SCase
    {
        D::EValueFloat id;
        float value;
        bool needed;
    };
    // The lens at 0.50005 is 0.00005 from neutral and within its limit of 0.0001, while 0.5002 is
    // beyond it. Zoom at 0.5009 stays within 0.001 and 0.502 does not. The vignette belongs to the
    // distortion values but moves no pixels, so even 0.9 needs no geometry step.
    const SCase cases[] = {
        {D::eDISTORTION_LENS, 0.50005f, false},   {D::eDISTORTION_LENS, 0.5002f, true},
        {D::eDISTORTION_ROTATE, 0.4998f, true},   {D::eDISTORTION_ZOOM, 0.5009f, false},
        {D::eDISTORTION_ZOOM, 0.502f, true},      {D::eDISTORTION_SCROLLV, 0.4991f, false},
        {D::eDISTORTION_STRETCHH, 0.6f, true},    {D::eDISTORTION_VIGNETTE, 0.9f, false},
    };
    for (const SCase& c : cases) {
        D d = Neutral();
        d.SetValue(c.id, c.value);
        EXPECT_EQ(CExposureSeries::IsRAWGeometryNeeded(d), c.needed) << D::GetValueName(c.id).toStdString();
    }
    D d = Neutral();
    d.SetFlag(D::eDISTORTION_AUTOFIT, true);
    EXPECT_FALSE(CExposureSeries::IsRAWGeometryNeeded(d));
}

TEST(RawAdjustTest, LivePreviewSize)
{
    struct SCase
    {
        unsigned w, h;
        int ow, oh;
    };
    // The expected sizes are the smallest that still cover 160 x 120 in the image's proportions,
    // without enlarging. For 6000 x 4000 the factors are 160/6000 = 0.027 and 120/4000 = 0.03; the
    // larger one gives 180 x 120. For 200 x 100 the larger factor is 1.2, above 1, so the size
    // stays.
    const SCase cases[] = {{1600, 1200, 160, 120}, {6000, 4000, 180, 120}, {4000, 6000, 160, 240},
                           {200, 100, 200, 100},   {160, 120, 160, 120}};
    for (const SCase& c : cases) {
        // Starting at -1 shows that both outputs are written, also when the size does not change.
        int ow = -1, oh = -1;
        const float h = CExposureSeries::CalcRAWPreviewSize(c.w, c.h, &ow, &oh);
        EXPECT_EQ(ow, c.ow) << c.w << "x" << c.h;
        EXPECT_EQ(oh, c.oh) << c.w << "x" << c.h;
        EXPECT_EQ(int(h), oh);
    }
    // Both output pointers may be null; the height is still returned.
    EXPECT_FLOAT_EQ(CExposureSeries::CalcRAWPreviewSize(100, 50, nullptr, nullptr), 50.0f);
}

// ---- Protect-mask presets ----------------------------------------------------------------------

class ProtectMasks : public ::testing::Test
{
protected:
    static constexpr int kW = 24, kH = 16;
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        // Buffers left by an earlier test would hide whether a preset allocated them, so every
        // test starts without.
        MP_FreePipelineBuffers(1);
        m_Image = Gradient(kW, kH);
    }
    void TearDown() override { MP_FreePipelineBuffers(1); }
    std::vector<uint16_t> m_Image;
};

TEST_F(ProtectMasks, EachPresetRunsItsMaskOperatorsWithFixedRows)
{
    struct SRow
    {
        int run, row, entry;
        float value;
    };
    struct SCase
    {
        int id;
        std::vector<std::string> ops;
        std::vector<SRow> rows;
    };
    // An uncommon value, so that where it turns up in the rows shows where each operator takes its
    // softness: row 1 for the skin mask, row 0 for the gradation mask.
    const float soft = 0.3f;
    // Presets can share an operator and differ only in its rows, as 2 and 20 do. Some combine two
    // operators, and then only the second run is told to show the mask: for preset 47 the detail
    // run has 0 in row 4 and the skin run that follows has 1 in row 3.
    const std::vector<SCase> cases = {
        {2, {"MP_calcPixelMaskProtectSkin"}, {{0, 0, 0, 0.68f}, {0, 1, 0, soft}, {0, 2, 0, 0}, {0, 3, 0, 1}, {0, 4, 1, 100}}},
        {20, {"MP_calcPixelMaskProtectSkin"}, {{0, 0, 0, 0.5f}, {0, 2, 0, 1}}},
        {6, {"MP_calcPixelMaskSky"}, {{0, 0, 0, 1}, {0, 2, 0, 1}, {0, 4, 1, 1}, {0, 5, 1, 100}}},
        {22, {"MP_calcPixelMaskGrass"}, {{0, 0, 0, 0.7f}, {0, 2, 0, 0}}},
        {102, {"MP_calcPixelMaskDetail"}, {{0, 0, 0, 0.4f}, {0, 2, 0, 0.5f}, {0, 3, 0, 0}, {0, 4, 0, 1}}},
        {11, {"MP_calcPixelMaskDetail"}, {{0, 0, 0, 0.5f}, {0, 3, 0, 1}}},
        {104, {"MP_MaskDetailLevel"}, {{0, 0, 0, 1}, {0, 5, 0, 0.5f}, {0, 6, 1, 100}}},
        {28, {"MP_calcPixelMaskSaturation"}, {{0, 0, 0, 0.25f}, {0, 3, 0, 0}}},
        {14, {"MP_calcPixelMaskGradation"},
         {{0, 0, 0, soft}, {0, 1, 0, 0.5f}, {0, 3, 0, 1}, {0, 4, 1, 1}, {0, 4, 5, 0.1f}, {0, 4, 10, 1}, {0, 4, 11, 1}}},
        {121, {"MP_calcPixelMaskGradation"}, {{0, 4, 7, 0.05f}, {0, 4, 9, 0.2f}}},
        {30, {"MP_calcPixelMaskVignette"}, {{0, 0, 0, 0.55f}, {0, 1, 0, 1}, {0, 2, 0, 1}, {0, 3, 1, 0.5f}}},
        {110, {"MP_MaskExpVignetteLevel"}, {{0, 0, 0, 0.55f}, {0, 1, 0, 1}, {0, 2, 0, 1}, {0, 5, 0, 0.875f}}},
        {114, {"MP_calcPixelMaskExpVignette"}, {{0, 0, 0, 0.35f}, {0, 2, 0, 0}, {0, 4, 0, 0.5f}}},
        {39, {"MP_calcPixelMaskGradient"}, {{0, 0, 0, 0.65f}, {0, 1, 0, 1}, {0, 3, 1, 1}, {0, 3, 2, 0.8f}, {0, 3, 3, 1}}},
        {44, {"MP_calcPixelMaskGradient"}, {{0, 0, 0, 0.3f}, {0, 3, 0, 1}, {0, 3, 1, 0.2f}}},
        {47, {"MP_calcPixelMaskDetail", "MP_calcPixelMaskProtectSkin"},
         {{0, 0, 0, 0.97f}, {0, 4, 0, 0}, {1, 0, 0, 0.3f}, {1, 3, 0, 1}}},
        {64, {"MP_calcPixelMaskDetail", "MP_calcPixelMaskGradation"}, {{0, 0, 0, 0.75f}, {1, 4, 3, 0.25f}}},
        {106, {"MP_calcPixelMaskDetail", "MP_calcPixelMaskDetail"}, {{0, 0, 0, 1}, {1, 0, 0, 0.1f}, {1, 3, 0, 1}}},
        {76, {"MP_calcPixelMaskProtectSkin", "MP_calcPixelMaskVignette"}, {{0, 0, 0, 0.95f}, {1, 0, 0, 0.78f}}},
        {98, {"MP_calcPixelMaskSky", "MP_calcPixelMaskGradient"}, {{0, 3, 0, 0}, {1, 0, 0, 0.3f}, {1, 3, 2, 0.8f}}},
    };
    for (const SCase& c : cases) {
        SeriesRawAdjustRunRecorder rec;
        // The full size is given as twice the buffer, hence the scale of 0.5. Showing is on, so a
        // preset may paint into m_Image, which the next case uses again. The checks do not suffer
        // from that, because the rows depend on the preset and not on the picture.
        CExposureSeries::CreateMaskFromPreset(m_Image.data(), kW, kH, kW * 2, kH * 2, 1, c.id, soft);
        ASSERT_EQ(rec.Names(), c.ops) << c.id;
        EXPECT_FLOAT_EQ(rec.runs[0].scale, 0.5f);
        for (const SRow& r : c.rows)
            EXPECT_NEAR(rec.runs[size_t(r.run)].Row(r.row, r.entry), r.value, 1e-6f)
                << "id " << c.id << " run " << r.run << " row " << r.row << "[" << r.entry << "]";
    }
}

TEST_F(ProtectMasks, EveryListedIdHasOneOrTwoRunsAndOthersNone)
{
    // The range goes past both ends of the list 1 to 121, so negative ids, 0 and ids that are too
    // high are covered as well.
    for (int id = -2; id <= 125; ++id) {
        SeriesRawAdjustRunRecorder rec;
        CExposureSeries::CreateMaskFromPreset(m_Image.data(), kW, kH, kW, kH, 0, id, 0.0f);
        const size_t n = rec.runs.size();
        if (id >= 1 && id <= 121) {
            EXPECT_TRUE(n == 1 || n == 2) << id;
        } else {
            EXPECT_EQ(n, 0u) << id;
        }
        // Softness 0 reaches the smoothing row; nothing is shown.
        for (const auto& run : rec.runs) {
            // Only these two are checked because row 1 means something else for other operators:
            // the gradation mask of preset 14 has 0.5 there.
            if (run.name == "MP_calcPixelMaskProtectSkin" || run.name == "MP_calcPixelMaskDetail") {
                EXPECT_EQ(run.Row(1), 0.0f) << id;
            }
        }
    }
}

TEST_F(ProtectMasks, NoIdLeavesTheBuffersAloneAndAnIdBeyondTheListKeepsTheMaskOpen)
{
    // Id 0 returns before any buffer is allocated, which can be seen only because SetUp has freed
    // them.
    CExposureSeries::CreateMaskFromPreset(m_Image.data(), kW, kH, kW, kH, 0, 0, 0.0f);
    EXPECT_EQ(MP_GetPipelineMaskBuffer(), nullptr);
    // An id past the list still prepares the buffers: the mask with 65535 for each pixel, and the
    // image buffer with a copy of the input that a later blend can use as the previous image.
    CExposureSeries::CreateMaskFromPreset(m_Image.data(), kW, kH, kW, kH, 0, 122, 0.0f);
    ASSERT_NE(MP_GetPipelineMaskBuffer(), nullptr);
    const size_t n = size_t(kW) * kH;
    EXPECT_EQ(std::vector<uint16_t>(MP_GetPipelineMaskBuffer(), MP_GetPipelineMaskBuffer() + n),
              std::vector<uint16_t>(n, 65535));
    EXPECT_EQ(std::vector<uint16_t>(MP_GetPipelineImageBuffer(), MP_GetPipelineImageBuffer() + 3 * n), m_Image);
}

TEST(MaskBlendTest, TheMaskWeighsTheProcessedImageAgainstThePrevious)
{
    MP_InitSettings(3, 0, 0);
    const int w = 5, h = 7;
    std::vector<uint16_t> previous(size_t(w) * h * 3), processed(previous.size()), mask(size_t(w) * h);
    for (size_t i = 0; i < previous.size(); ++i) {
        // Wraps around 65536 for the higher indices, which only makes the pattern less regular.
        previous[i] = uint16_t(i * 911);
        processed[i] = uint16_t(65535 - i * 517);
    }
    // A third of the mask is closed, a third fully open and the rest in between, so both ends of
    // the weighting are covered along with partial weights.
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = i % 3 == 0 ? 0 : i % 3 == 1 ? 65535 : uint16_t(i * 1871);
    // The blend reads the processed image from the output buffer and overwrites it there, so a
    // copy is passed and processed stays available for the expected values.
    std::vector<uint16_t> out = processed;
    MP_MT_BlendRGB48ByGrey16Mask(w, h, previous.data(), out.data(), mask.data());
    for (size_t i = 0; i < mask.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const size_t k = 3 * i + c;
            // The 16-bit mask becomes a weight from 0 to 16383 out of 16384: 32768 gives 8192, an
            // even mix. Weight 0 returns the previous value exactly, but even an open mask keeps
            // 1/16384 of it.
            const int f = mask[i] >> 2;
            ASSERT_EQ(out[k], uint16_t((processed[k] * f + previous[k] * (16384 - f)) >> 14)) << i;
            if (mask[i] == 0) {
                ASSERT_EQ(out[k], previous[k]);
            }
        }
    out = processed;
    // Without a mask there is nothing to weigh, and the processed image has to stay as it is.
    MP_MT_BlendRGB48ByGrey16Mask(w, h, previous.data(), out.data(), nullptr);
    EXPECT_EQ(out, processed);
}

// ---- RAW geometry of the selective painter's masks ---------------------------------------------

SSePa_PainterData g_seriesRawAdjustPainter;
// The provider is a plain function without a context argument, so the painter data it hands out
// has to be global.
const SSePa_PainterData* SeriesRawAdjustTestPainter()
{
    return &g_seriesRawAdjustPainter;
}

TEST(PainterMaskGeometryTest, EveryMaskAndLayerImageGetsTheExposuresGeometry)
{
    MP_InitSettings(4, 0, 0);
    const int w = 12, h = 8;
    std::vector<uint16_t> effect(size_t(w) * h, 1000), layerMask(size_t(w) * h, 2000),
        layerImage(size_t(w) * h * 3, 3000);
    // Both painter tests share the global, so it is emptied first; otherwise slots filled by the
    // other test would be processed as well.
    g_seriesRawAdjustPainter = SSePa_PainterData();
    g_seriesRawAdjustPainter.uiMaskWidth = w;
    g_seriesRawAdjustPainter.uiMaskHeight = h;
    // Three slots of different kinds are filled and the others stay null. The slot numbers lie
    // inside the arrays, so finding them takes a walk past empty slots.
    g_seriesRawAdjustPainter.pStdMask[4] = effect.data();
    g_seriesRawAdjustPainter.pComMask[2] = layerMask.data();
    g_seriesRawAdjustPainter.pComImage[2] = layerImage.data();
    ExposureServices::SetPainterDataProvider(&SeriesRawAdjustTestPainter);

    CExposureSeries series;
    D d = Neutral();
    MP_UI_SetDebugOutput(1);
    {
        // Auto-fit alone: nothing is touched, no progress.
        CProgressRecorder progress{22};
        SeriesRawAdjustRunRecorder rec;
        series.CalcRAWAdjustSelectivePainterMasks(d);
        EXPECT_TRUE(rec.runs.empty());
        EXPECT_TRUE(progress.Fractions(22).empty());
    }
    // Turned and shifted at once, so that several geometry rows differ from their neutral values
    // in the comparison with the image.
    d.SetValue(D::eDISTORTION_ROTATE, 0.6f);
    d.SetValue(D::eDISTORTION_SCROLLH, 0.3f);
    CProgressRecorder progress{22};
    SeriesRawAdjustRunRecorder rec;
    series.CalcRAWAdjustSelectivePainterMasks(d);
    // Three buffers, each through the geometry operator with the rows the
    // exposures get.
    ASSERT_EQ(rec.Names(), std::vector<std::string>(3, "MP_calcPixelRAWGeometry"));
    // From here on this recorder receives the runs. The painter runs in rec are complete and have
    // been counted before it takes over.
    SeriesRawAdjustRunRecorder image;
    std::vector<uint16_t> buf = Gradient(w, h);
    // The same record on an ordinary image buffer of the same size gives the reference rows: masks
    // must move exactly as the picture does, or painted areas would no longer lie over their
    // subject.
    series.CalcRAWAdjustOnBuffer(d, w, h, buf.data(), buf.data(), -1, 0, 1, 1);
    ASSERT_EQ(image.runs.size(), 1u);
    for (const auto& run : rec.runs) {
        EXPECT_EQ(run.debug, 0);
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(run.Row(r, k), image.runs[0].Row(r, k)) << r << "," << k;
    }
    EXPECT_EQ(MP_GetDebugOutput(), 1);
    // The auto-fit keeps every border position inside: flat masks stay flat.
    EXPECT_EQ(effect, std::vector<uint16_t>(effect.size(), 1000));
    EXPECT_EQ(layerImage, std::vector<uint16_t>(layerImage.size(), 3000));
    // Progress from 0.7 to 0.9 over 46 items, then 0.9 once more.
    const std::vector<float> f = progress.Fractions(22);
    // Far more items are reported than the three buffers that were filled, so empty slots advance
    // the progress too. This count has to change when the number of slots does.
    ASSERT_EQ(f.size(), 47u);
    // The first 15 items share 3 of 16.4 parts, so one is worth 0.2 * 0.2 / 16.4 = 0.00244 and the
    // first report is 0.70244. The last item weighs the same, which puts the report before it at
    // 0.89756.
    EXPECT_NEAR(f[0], 0.7f + 0.2f * (3.0f / 16.4f) / 15.0f, 1e-6f);
    EXPECT_NEAR(f[44], 0.9f - 0.2f * (0.2f / 16.4f), 1e-5f);
    EXPECT_NEAR(f[45], 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(f[46], 0.9f);

    // The global still points into vectors that end with this test, so the provider must be
    // removed before another adjustment asks for the data.
    ExposureServices::SetPainterDataProvider(nullptr);
    MP_UI_SetDebugOutput(0);
}

// Position of the largest value of a grey map (every `stride`-th value).
std::pair<int, int> Peak(const std::vector<uint16_t>& m, int w, int stride)
{
    // With stride 3 only the first channel of an RGB image is looked at. On a tie the first
    // position wins, and an all-zero map gives (0, 0).
    const size_t n = m.size() / size_t(stride);
    size_t best = 0;
    for (size_t i = 0; i < n; ++i)
        if (m[i * stride] > m[best * stride])
            best = i;
    // The index is turned back into column and row: 311 at width 40 is column 31, row 7.
    return {int(best % size_t(w)), int(best / size_t(w))};
}

TEST(PainterMaskGeometryTest, APaintedDotFollowsTheRotatedImage)
{
    MP_InitSettings(4, 0, 0);
    const int w = 40, h = 30;
    std::vector<uint16_t> mask(size_t(w) * h, 0), image(size_t(w) * h * 3, 0);
    // A 3 x 3 dot with a single brightest pixel at (31, 7), away from the centre so that a
    // rotation moves it. The weaker rim leaves a clear maximum after interpolation. Mask and image
    // get the same dot.
    for (int y = 6; y <= 8; ++y)
        for (int x = 30; x <= 32; ++x) {
            mask[size_t(y) * w + x] = y == 7 && x == 31 ? 60000 : 30000;
            for (int c = 0; c < 3; ++c)
                image[(size_t(y) * w + x) * 3 + c] = mask[size_t(y) * w + x];
        }
    g_seriesRawAdjustPainter = SSePa_PainterData();
    g_seriesRawAdjustPainter.uiMaskWidth = w;
    g_seriesRawAdjustPainter.uiMaskHeight = h;
    g_seriesRawAdjustPainter.pStdMask[0] = mask.data();
    ExposureServices::SetPainterDataProvider(&SeriesRawAdjustTestPainter);

    CExposureSeries series;
    D d = Neutral();
    d.SetValue(D::eDISTORTION_ROTATE, 0.8f);
    series.CalcRAWAdjustSelectivePainterMasks(d);
    series.CalcRAWAdjustOnBuffer(d, w, h, image.data(), image.data(), -1, 0, 1, 1);
    const auto moved = Peak(image, w, 3);
    // Shows that the rotation really moved the dot; otherwise a mask left alone would match an
    // image left alone.
    EXPECT_NE(moved, std::make_pair(31, 7));
    EXPECT_EQ(Peak(mask, w, 1), moved);
    ExposureServices::SetPainterDataProvider(nullptr);
}

}  // namespace

namespace {

// The RAW adjustment's vignette value runs the real operator: darker or
// brighter corners, the centre kept, greys stay grey.
TEST_F(RawAdjust, TheVignetteValueDarkensOrBrightensTheCorners)
{
    // On a flat image any difference between centre and corner comes from the vignette alone.
    const std::vector<uint16_t> grey(size_t(kW) * kH * 3, 30000);
    auto at = [](const std::vector<uint16_t>& img, int x, int y, int c) { return int(img[(size_t(y) * kW + x) * 3 + c]); };
    for (float value : {0.0f, 1.0f}) {
        SCOPED_TRACE(value);
        D d = Neutral();
        d.SetValue(D::eDISTORTION_VIGNETTE, value);
        SeriesRawAdjustRunRecorder rec;
        std::vector<uint16_t> src = grey, out(grey.size(), 1);
        m_Series.CalcRAWAdjustOnBuffer(d, kW, kH, src.data(), out.data(), -1, 0.0f, 1.0f, 1.0f);
        ASSERT_EQ(rec.Names(), std::vector<std::string>{"MP_calcPixelVignette"});
        EXPECT_EQ(src, grey);
        // One step of rounding is allowed at the centre. Only the first channel is looked at here
        // and at the corners, since the loop over all pixels shows that the three channels are
        // equal.
        EXPECT_NEAR(at(out, kW / 2, kH / 2, 0), 30000, 1);
        for (int x : {0, kW - 1})
            for (int y : {0, kH - 1}) {
                if (value < 0.5f)
                    EXPECT_LT(at(out, x, y, 0), 25000) << x << " " << y;
                else
                    EXPECT_GT(at(out, x, y, 0), 35000) << x << " " << y;
            }
        for (size_t i = 0; i < out.size(); i += 3) {
            ASSERT_EQ(out[i], out[i + 1]) << i;
            ASSERT_EQ(out[i], out[i + 2]) << i;
        }
    }
}

}  // namespace

namespace {

TEST_F(RawAdjust, TheGrainValueAddsFilmGrainThatFollowsTheVideoFrameOnly)
{
    D d = Neutral();
    d.SetValue(D::eFX_GRAIN, 0.6f);
    std::vector<uint16_t> first;
    {
        // Limited to this block, so the repeated adjustments further down are not recorded.
        SeriesRawAdjustRunRecorder rec;
        first = Adjust(d);
        ASSERT_EQ(rec.Names(), std::vector<std::string>{"MP_calcPixelAddGrain"});
        EXPECT_FLOAT_EQ(rec.runs[0].Row(0), 0.6f);
        EXPECT_FLOAT_EQ(rec.runs[0].Row(1), 0.0f);
    }
    EXPECT_NE(first, m_Source);
    // The flat curve adds the same offset to all three channels where none clips.
    int equalSteps = 0;
    // Pixels near the ends of the range are left out because clipping could change one channel's
    // offset and not the other's. An equal pair of offsets adds 1 and an unequal one takes away
    // 1000, so a few mismatches outweigh all the matches.
    for (size_t i = 0; i < first.size(); i += 3) {
        const int d0 = int(first[i]) - int(m_Source[i]), d1 = int(first[i + 1]) - int(m_Source[i + 1]);
        if (m_Source[i] > 3000 && m_Source[i] < 62000 && m_Source[i + 1] > 3000 && m_Source[i + 1] < 62000)
            equalSteps += d0 == d1 ? 1 : -1000;
    }
    EXPECT_GT(equalSteps, 0);
    // The grain must not depend on how the image is split among threads, or the same picture would
    // come out differently on another machine.
    for (int threads : {1, 3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(Adjust(d), first) << threads << " threads";
    }
    MP_InitThreadCount(4);
    MP_UI_SetVideoFrameNumber(2);
    const std::vector<uint16_t> later = Adjust(d);
    // Frame number and thread count belong to the engine and TearDown does not reset them, so both
    // are put back here. With frame 0 again, the first grain pattern must return exactly.
    MP_UI_SetVideoFrameNumber(0);
    EXPECT_NE(later, first);
    EXPECT_EQ(Adjust(d), first);
}

}  // namespace
