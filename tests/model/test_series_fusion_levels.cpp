// Levels and sources of the series' fused result with every operator of the
// fusion dock at the values its sliders start with: a flat series keeps its
// level (through the fusion's output curve, the only step of the default run
// meant to move levels), and a focus set takes each region from the frame
// that is sharp there.
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/fusion_services.h"

#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fusion dock's operators with their sliders' starting values, rows 0..4
// (hidden sliders are 0).
struct SOp
{
    const char* kernel;
    float rows[5];
};

const SOp kOperators[] = {
    {"MP_calcPixelHDRaverage", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {"MP_calcPixelHDRfocusstackmce", {0.5f, 0.0f, 0.0f, 0.0f, 0.05f}},
    {"MP_calcPixelHDRfocusstackmse", {0.5f, 0.0f, 0.0f, 0.0f, 0.05f}},
    {"MP_calcPixelHDRfocusstackrgb", {0.5f, 0.0f, 0.0f, 0.0f, 0.05f}},
    {"MP_calcPixelHDRfocusstackvar", {0.5f, 0.0f, 0.0f, 0.0f, 0.05f}},
    {"MP_calcPixelHDRfocusstackpyramidmce", {0.5f, 0.5f, 0.0f, 0.0f, 0.1f}},
    {"MP_calcPixelHDRfocusstackpyramidmse", {0.5f, 0.5f, 0.0f, 0.0f, 0.1f}},
    {"MP_calcPixelHDRfocusstackpyramidrgb", {0.5f, 0.5f, 0.0f, 0.0f, 0.1f}},
    {"MP_calcPixelHDRfocusstackpyramidvar", {0.5f, 0.5f, 0.0f, 0.0f, 0.1f}},
    {"MP_calcPixelHDRfocusstacklin", {0.5f, 0.0f, 0.0f, 0.0f, 0.15f}},
    {"MP_calcPixelHDRfocusstacklum", {0.5f, 0.0f, 0.0f, 0.0f, 0.15f}},
    {"MP_calcPixelHDRfocusstackpsfrgb", {0.5f, 0.0f, 0.0f, 0.0f, 0.05f}},
    {"MP_calcPixelHDRfocusstackpsflum", {0.5f, 0.0f, 0.0f, 0.0f, 0.05f}},
};

// The fusion's output curve for a weighted mean m (0..65535) at compression
// s, computed independently in double precision.
double OutputCurve(double m, double s)
{
    const double c = std::fabs(s - 0.5) * 2.0 * 0.7 + 0.1;
    const double k = 1.732 - 1.722 * s;
    auto y = [&](double x) { return 1.0 / (std::exp(-c * (x - 5.0)) * k + 1.0); };
    const double y0 = y(0.0), y10 = y(10.0);
    return std::floor((y(10.0 * m / 65536.0) - y0) * 65535.0 / (y10 - y0));
}

class SeriesFusionLevels : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
        MP_UI_SetPreviewMegapixels(0.02f);
        ExposureServices::SetPreviewMode(false);
        FusionServices::Reset();
    }
    void TearDown() override
    {
        FusionServices::Reset();
        ExposureServices::SetPreviewMode(true);
    }

    // A series of full-size frames (the preview gets a copy scaled by
    // nearest neighbour); the middle frame is the master.
    static std::unique_ptr<CExposureSeries> Series(const std::vector<std::vector<uint16_t>>& frames, int w, int h,
                                                   const SOp& op)
    {
        float fw = 0.0f, fh = 0.0f;
        MP_CalcPreviewSize(float(w), float(h), MP_GetPreviewMegapixels(), &fw, &fh, nullptr);
        const int pw = std::max(1, int(fw)), ph = std::max(1, int(fh));
        auto s = std::make_unique<CExposureSeries>();
        for (const std::vector<uint16_t>& f : frames) {
            auto e = TestExposures::Allocated(w, h, pw, ph);
            if (!e)
                return nullptr;
            std::copy(f.begin(), f.end(), e->m_pImage);
            double sum = 0.0;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const uint16_t v = f[(size_t(y * h / ph) * w + size_t(x * w / pw)) * 3 + c];
                        e->m_pPreview[(size_t(y) * pw + x) * 3 + c] = v;
                        sum += v;
                    }
            e->m_fAvgLuminance = float(sum / (65535.0 * 3.0 * pw * ph));
            s->AppendExposure(e.release());
        }
        s->m_pMaster = s->m_vExposures[s->m_vExposures.size() / 2];
        s->m_pMaster->m_bMaster = true;
        s->m_strFusionOperator = QString::fromLatin1(op.kernel);
        for (int r = 0; r < 5; ++r)
            s->m_fParams[r][0] = op.rows[r];
        return s;
    }
};

// Every operator, flat frames of one colour: every pixel of the result is the
// output curve of that colour, within one unit (weights, normalisation,
// smoothing and the focus-stack sharpening add no offset of their own).
// One case per operator (each case fuses seven series).
class SeriesFusionFlat : public SeriesFusionLevels, public ::testing::WithParamInterface<SOp>
{
};

TEST_P(SeriesFusionFlat, FlatSeriesFusesToTheOutputCurveOfItsLevel)
{
    constexpr int kW = 160, kH = 120;
    const uint16_t colours[][3] = {
        {0, 0, 0}, {1200, 1200, 1200}, {16384, 16384, 16384}, {32768, 32768, 32768},
        {50000, 50000, 50000}, {65535, 65535, 65535}, {9000, 30000, 52000},
    };
    const SOp& op = GetParam();
    for (const auto& col : colours) {
        std::vector<uint16_t> frame(size_t(kW) * kH * 3);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = col[i % 3];
        auto s = Series({frame, frame, frame}, kW, kH, op);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->CalcHDR(true, true));
        ASSERT_NE(s->m_pImage, nullptr);
        int worst = 0;
        size_t where = 0;
        for (size_t i = 0; i < size_t(kW) * kH * 3; ++i) {
            const int want = int(OutputCurve(col[i % 3], 0.5));
            const int d = std::abs(int(s->m_pImage[i]) - want);
            if (d > worst) {
                worst = d;
                where = i;
            }
        }
        EXPECT_LE(worst, 1) << op.kernel << " colour " << col[0] << "," << col[1] << "," << col[2]
                            << ": value " << s->m_pImage[where] << " at pixel " << where / 3 << " channel "
                            << where % 3 << ", curve " << OutputCurve(col[where % 3], 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Operators, SeriesFusionFlat, ::testing::ValuesIn(kOperators),
                         [](const ::testing::TestParamInfo<SOp>& info) {
                             return std::string(info.param.kernel + std::strlen("MP_calcPixel"));
                         });

// The reference curve the flat table is judged by: at compression 0.5 black
// and white stay and the middle rises by 552 units (0.84 % of full scale).
TEST(SeriesFusionCurve, ReferenceKeepsTheEndsAndLiftsTheMiddle)
{
    EXPECT_EQ(OutputCurve(0.0, 0.5), 0.0);
    EXPECT_GE(OutputCurve(65535.0, 0.5), 65533.0);
    EXPECT_NEAR(OutputCurve(32768.0, 0.5), 33320.0, 1.0);
}

// Deterministic texture with detail at every scale down to one pixel.
std::vector<uint16_t> SeriesFusionLevelsTexture(int w, int h)
{
    std::vector<uint16_t> out(size_t(w) * h * 3);
    uint32_t state = 12345u;
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        state = state * 1664525u + 1013904223u;
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        const double v = 30000.0 + 9000.0 * std::sin(x * 0.37) * std::cos(y * 0.23) +
                         double(state >> 20) * 3.0 - 6144.0;
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = uint16_t(std::clamp(v * (0.8 + 0.15 * c), 0.0, 65535.0));
    }
    return out;
}

// Box blur, radius r, three passes: the texture out of focus.
std::vector<uint16_t> Blurred(const std::vector<uint16_t>& in, int w, int h, int r)
{
    std::vector<double> a(in.begin(), in.end()), b(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c) {
                        double sum = 0.0;
                        for (int d = -r; d <= r; ++d) {
                            const int xx = dir == 0 ? std::clamp(x + d, 0, w - 1) : x;
                            const int yy = dir == 1 ? std::clamp(y + d, 0, h - 1) : y;
                            sum += a[(size_t(yy) * w + xx) * 3 + c];
                        }
                        b[(size_t(y) * w + x) * 3 + c] = sum / double(2 * r + 1);
                    }
            std::swap(a, b);
        }
    }
    std::vector<uint16_t> out(in.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint16_t(std::lround(a[i]));
    return out;
}

// Two frames, each sharp in one half and out of focus in the other: every
// focus operator gives, outside the seam's blend width, exactly what the same
// run gives on a series of the all-sharp frame (curve and sharpening
// included). The blend width is the operator's window on the full image
// (radius over working scale, four times that for the three-level pyramid)
// plus the weight maps' smoothing radius and the sharpening's neighbour.
// "Focus Stacking Lin" weighs single pixels and may pick the soft frame at a
// few of them.
TEST_F(SeriesFusionLevels, TwoFrameFocusSetTakesTheSharpHalves)
{
    constexpr int kW = 1024, kH = 72;
    const std::vector<uint16_t> sharp = SeriesFusionLevelsTexture(kW, kH);
    const std::vector<uint16_t> soft = Blurred(sharp, kW, kH, 6);
    std::vector<uint16_t> left(sharp.size()), right(sharp.size());
    for (size_t i = 0; i < sharp.size(); ++i) {
        const bool isLeft = int((i / 3) % size_t(kW)) < kW / 2;
        left[i] = isLeft ? sharp[i] : soft[i];
        right[i] = isLeft ? soft[i] : sharp[i];
    }
    for (const SOp& op : kOperators) {
        const std::string kernel = op.kernel;
        if (kernel == "MP_calcPixelHDRaverage")
            continue;
        auto truth = Series({sharp, sharp}, kW, kH, op);
        auto mixed = Series({left, right}, kW, kH, op);
        ASSERT_TRUE(truth && mixed);
        ASSERT_TRUE(truth->CalcHDR(true, true));
        ASSERT_TRUE(mixed->CalcHDR(true, true));

        const double scale = std::clamp(std::pow((op.rows[1] * 9.0 + 1.0) * 0.1, 0.6), 0.05, 1.0);
        const double radius = std::trunc(op.rows[0] * 50.0) / scale *
                              (kernel.find("pyramid") != std::string::npos ? 4.0 : 1.0);
        const double smooth = std::floor(std::max(0.0, std::floor(std::min(kW, kH) * std::pow(op.rows[4], 0.75) * 0.48 - 1.0)) * 0.2);
        const int margin = int(std::ceil(radius + smooth)) + 2;
        ASSERT_LT(margin, kW / 2 - 16) << kernel;

        // The frame out of focus keeps the floor weight 32 against 65535 and
        // leaks in by 32/65567 of its difference (then curve and sharpening).
        int compared = 0, off = 0;
        double worst = 0.0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (std::abs(x - kW / 2) < margin)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (size_t(y) * kW + x) * 3 + c;
                    const double leak = 2.0 * 32.0 / 65567.0 * std::abs(double(sharp[i]) - double(soft[i]));
                    const double d = std::abs(double(mixed->m_pImage[i]) - double(truth->m_pImage[i])) - leak;
                    worst = std::max(worst, d);
                    off += d > 2.0 ? 1 : 0;
                    ++compared;
                }
            }
        EXPECT_GT(compared, kH * 32 * 3) << kernel;
        if (kernel == "MP_calcPixelHDRfocusstacklin") {
            // its measure is a single pixel's distance from the window mean:
            // where the sharp pixel sits at its mean, the soft frame may win
            EXPECT_LE(off, compared / 40) << kernel << ": margin " << margin << ", " << off << " of " << compared;
        } else {
            EXPECT_LE(worst, 2.0) << kernel << ": margin " << margin << ", " << off << " of " << compared << " off";
        }
    }
}

}  // namespace
