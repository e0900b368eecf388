// Wax relief and foil: the uniform image (light straight above), a
// single-precision reference of the relief sums (clipped border, wrapped
// columns in panorama mode, a 1 x 1 image, a footprint with empty rows), the
// full variant with opacity, the record a direct caller gets back, in place
// against separate buffers, the kernel size cap, the scratch failure and the
// thread counts.
#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/mp_kernels.h"
#include "engine/runtime/mp_operator_shared.h"

#include <cmath>
#include <cstdint>
#include <random>

// Own namespace: the file shares a compiler run with the folder's other tests.
namespace creative_wax_test {

namespace {

using optest::Image;

class CreativeWax : public optest::OperatorTest
{
};

// One setting in slider units, turned into a record by WaxRecord. The defaults select the fast
// variant, because method 0 at opacity 100 means no blending.
struct SWaxSetting
{
    float radius = 0.06f;  // p[0][0]: kernelsize 3
    float sharpness = 0.5f;
    float lightX = 0.4f, lightY = 0.4f;
    float method = 0.0f, opacity = 100.0f;
    float unitMultiplier = 1.0f;
    // Not derived from radius: a test that changes one must change the other, or the sums run over
    // half-widths of another kernel size.
    int footprint = 3;  // lx built for this radius
};

MP_Params WaxRecord(const SWaxSetting& s)
{
    MP_Params p;
    std::memset(&p, 0, sizeof p);
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.loopstep = 1;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = s.unitMultiplier;
    p.cpu_loopstep_mulitplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.p[0][0] = s.radius;
    p.p[1][0] = s.sharpness;
    p.p[2][0] = s.lightX;
    p.p[2][1] = s.lightY;
    p.p[3][0] = s.method;
    p.p[3][1] = s.opacity;
    MP_calcKernelWidths(s.footprint, &p);
    return p;
}

Image WaxNoise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    Image img(size_t(w) * size_t(h) * 3);
    for (auto& v : img)
        v = static_cast<unsigned short>(rng() & 0xffff);
    return img;
}

// The operator by hand, in the documented order of operations.
Image WaxReference(const Image& src, int w, int h, const MP_Params& p, bool foil, bool panorama)
{
    // Kernel size, truncated and held in 1..50: slider 0.1 gives 5, 0 gives 1, and 1.0 with a unit
    // multiplier of 4 gives 200, which becomes 50.
    const float v = p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier;
    const int r = v >= 50.0f ? 50 : (v >= 1.0f ? int(v) : 1);
    // The 0.001 keeps the exponent above zero at sharpness 0, so a curve input of 0 still gives 0,
    // where an exponent of 0 would give 1.
    const float e = p.p[1][0] * 2.0f + 0.001f;
    const float lx = p.p[2][0] - 0.5f, ly = p.p[2][1] - 0.5f, lz = 0.1f;
    const int method = int(p.p[3][0]);
    const float opacity = p.p[3][1] * 0.01f;
    // Opacity 100 times 0.01f rounds to exactly 1 in float, so it stays on the fast variant; 60
    // takes the full one.
    const bool full = method > 0 || opacity < 1.0f;
    // Truncated 14-bit weights: 4898, 9617 and 1867 add up to 16382, not 16384, so white becomes
    // 65527 in the map instead of 65535.
    const int64_t wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    std::vector<float> map(size_t(w) * size_t(h));
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = float((src[3 * i] * wr + src[3 * i + 1] * wg + src[3 * i + 2] * wb) >> 14) * (65537.0f / 4294967296.0f);
    // For r = 3 the weight is 1.5 at k = 1, -1 at k = -2 and 0 at the centre, so equal brightness
    // on both sides cancels.
    auto weight = [&](int k) { return k == 0 ? 0.0f : (k > 0 ? 1.0f : -1.0f) * float(r) / float(std::abs(k) + 1); };
    auto curve = [&](int i) { return std::pow(float(i) * (65537.0f / 4294967296.0f), e) * (e * 0.5f + 1.0f); };
    const float L = float(std::sqrt(double(lx) * lx + double(ly) * ly + double(lz) * lz));
    Image out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            float S[3];
            for (int c = 0; c < 3; ++c)
                S[c] = float(src[3 * i + c]) * (65537.0f / 4294967296.0f);
            // The float weights and the truncated map differ slightly even on flat grey. That
            // constant cancels over a symmetric footprint but not at a clipped border, so the
            // choice can show in the bytes.
            const float lum0 = (full && !foil) ? p.lumr * S[0] + p.lumg * S[1] + p.lumb * S[2] : map[i];
            float dx = 0, dy = 0, ax = 0, ay = 0;
            for (int ky = -r; ky <= r; ++ky) {
                if (y + ky < 0 || y + ky > h - 1)
                    continue;
                int hw = p.lx[500 + ky];
                // A half-width may pass r by one column. The cap matters when lx was built for a
                // larger radius, as with footprint 60 and r = 50.
                hw = hw < 0 ? 0 : (hw > r + 1 ? r + 1 : hw);
                for (int kx = -hw; kx <= hw; ++kx) {
                    // C++ % keeps the sign of the dividend, hence the added w: with w = 7, x = 0
                    // and kx = -6 the column is 1.
                    int cx = x + kx;
                    if (panorama)
                        cx = ((cx % w) + w) % w;
                    else if (cx < 0 || cx > w - 1)
                        continue;
                    const float d = lum0 - map[size_t(y + ky) * size_t(w) + size_t(cx)];
                    dx += d * weight(kx);
                    dy += d * weight(ky);
                    // Only samples really taken count in the divisor, so a window cut at the
                    // border is not weakened against a full one.
                    ax += std::fabs(weight(kx));
                    ay += std::fabs(weight(ky));
                }
            }
            // Without a sample beside the centre column, as in the 1 x 1 image or with lx all
            // zero, ax is 0 and dx stays 0 instead of becoming zero divided by zero.
            if (ax > 0)
                dx = dx * 10.0f / ax;
            if (ay > 0)
                dy = dy * 10.0f / ay;
            // Cosine between the relief normal (dx, dy, 1) and the light. With flat relief and the
            // default light it is 0.1 / 0.173, about 0.577, and F becomes about 0.87.
            const float angle = (dx * lx + dy * ly + lz) / (std::sqrt(dx * dx + dy * dy + 1.0f) * L);
            const float fi = std::fabs(angle) * 65535.0f;
            const float F = curve(fi < 65535.0f ? int(fi) : 65535);
            for (int c = 0; c < 3; ++c) {
                unsigned short& o = out[3 * i + c];
                if (!full) {
                    if (foil) {
                        const float m = std::min(std::max(std::max(S[c], F), 0.0f), 1.0f);
                        o = (unsigned short)int(m * 65535.0f);
                    } else {
                        // F reaches about 2 at sharpness 1, so the product is cut at full scale.
                        // It is taken on the stored integer, not on S, and may truncate
                        // differently from the full variant.
                        o = (unsigned short)std::min(65535.0f, float(src[3 * i + c]) * F);
                    }
                    continue;
                }
                // E is not clamped before the mix. With S = 0.8, F = 1.5 and opacity 0.6 the mix
                // is 0.32 + 0.72 = 1.04 and ends at 1; clamping E first would give 0.92.
                const float E = foil ? std::max(S[c], F) : S[c] * F;
                // Method 0: the opacity mix, clamped.
                const float m = (1.0f - opacity) * S[c] + opacity * E;
                o = (unsigned short)int(std::min(std::max(m, 0.0f), 1.0f) * 65535.0f);
            }
        }
    return out;
}

// Runs one operator on separate buffers. The record comes by value because the operator writes
// into it, and the output starts filled with 7 so that an untouched buffer can be recognised.
Image WaxRun(bool foil, int w, int h, const Image& src, MP_Params p, int expect = 0)
{
    Image in = src, out(src.size(), 7);
    MP_KernelDriverFn* fn = foil ? MP_calcPixelPlastics : MP_calcPixelWaxPaint;
    EXPECT_EQ(fn(w, h, in.data(), out.data(), 6, 6, &p), expect);
    EXPECT_EQ(in, src);
    return out;
}

// Without relief or sideways light the cosine is 1, so the whole image gets the end value T of the
// curve. Grey 40000 at sharpness 1 would reach about 80020 and is cut at 65535.
TEST_F(CreativeWax, UniformImageIsLitStraightFromAbove)
{
    const struct
    {
        unsigned short grey;
        float sharpness;
    } cases[] = {{0, 0.5f}, {1000, 0.0f}, {30000, 0.5f}, {40000, 1.0f}, {65535, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grey);
        SWaxSetting s;
        s.sharpness = c.sharpness;
        s.lightX = s.lightY = 0.5f;
        const MP_Params p = WaxRecord(s);
        const Image src = optest::Grey(11, 9, c.grey);
        const float e = c.sharpness * 2.0f + 0.001f;
        const float T = std::pow(65535.0f * (65537.0f / 4294967296.0f), e) * (1.0f + e * 0.5f);
        const auto wax = (unsigned short)std::min(65535.0f, float(c.grey) * T);
        EXPECT_EQ(WaxRun(false, 11, 9, src, p), optest::Grey(11, 9, wax));
        // Foil: max(S, T), T >= 1, so white.
        EXPECT_EQ(WaxRun(true, 11, 9, src, p), optest::Grey(11, 9, 65535));
    }
}

TEST_F(CreativeWax, ReliefSumsMatchReference)
{
    struct SCase
    {
        const char* what;
        int w, h;
        SWaxSetting s;
        bool panorama;
    };
    SWaxSetting opaque;
    opaque.opacity = 60.0f;
    SWaxSetting wide;
    wide.radius = 0.1f;  // kernelsize 5, wider than the image
    wide.footprint = 5;
    // Light offsets of 0.4 and -0.3 differ in size and sign, so mixing up the two axes changes the
    // result.
    wide.lightX = 0.9f;
    wide.lightY = 0.2f;
    SWaxSetting emptyRows;
    emptyRows.footprint = 0;  // lx all zero: the centre column of each row
    const SCase cases[] = {
        {"fast", 13, 9, SWaxSetting{}, false},
        {"opacity", 13, 9, opaque, false},
        {"wide kernel, clipped", 4, 3, wide, false},
        {"one pixel", 1, 1, wide, false},
        {"panorama", 7, 6, wide, true},
        {"panorama opacity", 9, 5, opaque, true},
        {"empty footprint rows", 8, 8, emptyRows, false},
    };
    for (const SCase& c : cases) {
        for (bool foil : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (foil ? " foil" : " wax"));
            MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
            MP_Params p = WaxRecord(c.s);
            // Footprint 0 works as a flag: the widths are cleared by hand, whatever
            // MP_calcKernelWidths put there.
            if (c.s.footprint == 0)
                std::memset(p.lx, 0, sizeof p.lx);
            const Image src = WaxNoise(c.w, c.h, 7u + unsigned(c.w));
            EXPECT_EQ(WaxRun(foil, c.w, c.h, src, p), WaxReference(src, c.w, c.h, p, foil, c.panorama));
        }
    }
}

TEST_F(CreativeWax, PanoramaWrapsColumnsNotRows)
{
    // A bright column at the left border: in panorama mode the right border
    // sees it; a bright top row never reaches the bottom row.
    const int w = 12, h = 12;
    Image src = optest::Grey(w, h, 20000);
    for (int y = 0; y < h; ++y)
        optest::SetPixel(src, w, 0, y, 60000, 60000, 60000);
    SWaxSetting s;
    s.lightX = 0.9f;
    const MP_Params p = WaxRecord(s);
    const Image flat = WaxRun(false, w, h, src, p);
    MP_UI_SetPanoramaMode(1);
    const Image pano = WaxRun(false, w, h, src, p);
    // Column 11 has the bright column 0 as its right neighbour only when columns wrap. Column 6 is
    // six columns away from it in both directions, out of reach of kernel size 3.
    EXPECT_NE(optest::At(pano, w, w - 1, 5), optest::At(flat, w, w - 1, 5));
    EXPECT_EQ(optest::At(pano, w, w / 2, 5), optest::At(flat, w, w / 2, 5));

    Image top = optest::Grey(w, h, 20000);
    for (int x = 0; x < w; ++x)
        optest::SetPixel(top, w, x, 0, 60000, 60000, 60000);
    // Panorama mode is still on for both runs, so this shows that rows are clipped in that mode
    // too.
    const Image noWrap = WaxRun(false, w, h, top, p);
    const Image uniform = WaxRun(false, w, h, optest::Grey(w, h, 20000), p);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(optest::At(noWrap, w, x, h - 1), optest::At(uniform, w, x, h - 1));
}

TEST_F(CreativeWax, DirectCallerRecordChangesOnlyGeometry)
{
    const int w = 16, h = 12;
    SWaxSetting s;
    s.opacity = 80.0f;
    MP_Params p = WaxRecord(s);
    optest::AddCentreShape(&p, 4);
    const MP_Params before = p;
    const Image src = WaxNoise(w, h, 3);
    Image separate(src.size(), 7);
    Image in = src;
    ASSERT_EQ(MP_calcPixelWaxPaint(w, h, in.data(), separate.data(), 6, 6, &p), 0);
    EXPECT_EQ(in, src);
    EXPECT_NE(p.geometry_needed, 0);
    // Everything but row 4 and the geometry indices is as it was.
    MP_Params masked = p;
    // The fields that may change get their old values back, so one memcmp covers the rest. It
    // stops at depthmap: a field placed from there on is not compared.
    std::memcpy(masked.p[4], before.p[4], sizeof masked.p[4]);
    masked.geometry_needed = before.geometry_needed;
    std::memcpy(masked.geometry_addidx, before.geometry_addidx, sizeof masked.geometry_addidx);
    std::memcpy(masked.geometry_subidx, before.geometry_subidx, sizeof masked.geometry_subidx);
    masked.geometry_addam = before.geometry_addam;
    masked.geometry_subam = before.geometry_subam;
    EXPECT_EQ(std::memcmp(&masked, &before, offsetof(MP_Params, depthmap)), 0);

    // In place, from the same record: the same bytes.
    MP_Params again = before;
    Image inplace = src;
    ASSERT_EQ(MP_calcPixelWaxPaint(w, h, inplace.data(), inplace.data(), 6, 6, &again), 0);
    EXPECT_EQ(inplace, separate);
    // Corners lie outside the shape and keep their colour.
    EXPECT_EQ(optest::At(separate, w, 0, 0), optest::RoundTrip(optest::At(src, w, 0, 0)));
    // The same check for the fast variant of both operators; b keeps the record as it was before
    // the first call.
    for (bool foil : {false, true}) {
        MP_Params a = WaxRecord(SWaxSetting{}), b = a;
        Image img = src;
        MP_KernelDriverFn* fn = foil ? MP_calcPixelPlastics : MP_calcPixelWaxPaint;
        ASSERT_EQ(fn(w, h, img.data(), img.data(), 6, 6, &a), 0);
        EXPECT_EQ(img, WaxRun(foil, w, h, src, b));
    }
}

TEST_F(CreativeWax, KernelSizeCappedAtFifty)
{
    // Taller than the kernel: rows beyond 50 would be reached without the cap.
    const int w = 12, h = 130;
    const Image src = WaxNoise(w, h, 11);
    SWaxSetting big;
    big.radius = 1.0f;
    big.unitMultiplier = 4.0f;  // 200 without the cap
    // Rows 51 to 60 get a width as well, so a kernel larger than 50 would find samples there and
    // change the sums.
    big.footprint = 60;
    SWaxSetting fifty = big;
    fifty.unitMultiplier = 1.0f;
    EXPECT_EQ(WaxRun(false, w, h, src, WaxRecord(big)), WaxRun(false, w, h, src, WaxRecord(fifty)));
    EXPECT_EQ(WaxRun(true, w, h, src, WaxRecord(big)), WaxReference(src, w, h, WaxRecord(big), true, false));
    // A zero slider still gives kernelsize 1.
    SWaxSetting zero;
    zero.radius = 0.0f;
    zero.footprint = 1;
    EXPECT_EQ(WaxRun(false, w, h, src, WaxRecord(zero)), WaxReference(src, w, h, WaxRecord(zero), false, false));
}

TEST_F(CreativeWax, ScratchFailureWritesNothing)
{
    const Image src = WaxNoise(9, 7, 5);
    for (bool foil : {false, true}) {
        // Makes the first memory request of the run fail. The setting goes back to 0 right after
        // the run, before the next one can meet it.
        MP_SetAllocFailAt(1);
        const Image out = WaxRun(foil, 9, 7, src, WaxRecord(SWaxSetting{}), -1);
        MP_SetAllocFailAt(0);
        EXPECT_EQ(out, Image(src.size(), 7));
    }
}

TEST_F(CreativeWax, ThreadCountsGiveTheSameBytes)
{
    const int w = 37, h = 29;
    const Image src = WaxNoise(w, h, 19);
    SWaxSetting s;
    s.radius = 0.2f;
    s.footprint = 10;
    SWaxSetting o = s;
    o.opacity = 70.0f;
    for (const SWaxSetting& setting : {s, o})
        for (bool foil : {false, true}) {
            MP_InitThreadCount(1);
            const Image one = WaxRun(foil, w, h, src, WaxRecord(setting));
            MP_InitThreadCount(3);
            const Image three = WaxRun(foil, w, h, src, WaxRecord(setting));
            MP_InitThreadCount(8);
            const Image eight = WaxRun(foil, w, h, src, WaxRecord(setting));
            EXPECT_EQ(one, three);
            EXPECT_EQ(one, eight);
            // Equal results at three thread counts could still be equally wrong, so one of them is
            // held against the reference.
            EXPECT_EQ(one, WaxReference(src, w, h, WaxRecord(setting), foil, false));
        }
}

TEST_F(CreativeWax, ReportsProgressAfterEveryPass)
{
    // A local class cannot have static data members, so the list is a function-local static. It
    // outlives the test, which is why it is cleared before the hook is set.
    struct SProgressLog
    {
        static void Hook(int, float f) { values().push_back(f); }
        static std::vector<float>& values()
        {
            static std::vector<float> v;
            return v;
        }
    };
    SProgressLog::values().clear();
    MP_SetProgressHook(SProgressLog::Hook);
    MP_InitThreadCount(1);
    const int w = 8, h = 200;  // several passes of 64 rows
    Image img = WaxNoise(w, h, 2);
    MP_Params p = WaxRecord(SWaxSetting{});
    // These globals are put back before the assertions, because a failed ASSERT leaves the
    // function at once.
    const int step = g_iKernelProgressStep;
    const float offset = g_fKernelProgressOffset, scale = g_fKernelProgressScale;
    g_iKernelProgressStep = 3;
    g_fKernelProgressOffset = 0.25f;
    g_fKernelProgressScale = 0.5f;
    const int rc = MP_calcPixelWaxPaint(w, h, img.data(), img.data(), 6, 6, &p);
    MP_SetProgressHook(nullptr);
    g_iKernelProgressStep = step;
    g_fKernelProgressOffset = offset;
    g_fKernelProgressScale = scale;
    ASSERT_EQ(rc, 0);
    const std::vector<float> v = SProgressLog::values();
    ASSERT_GE(v.size(), 2u);
    // Offset 0.25 plus scale 0.5: the last report stands for the finished image.
    EXPECT_FLOAT_EQ(v.back(), 0.75f);
    for (size_t i = 1; i < v.size(); ++i)
        EXPECT_GT(v[i], v[i - 1]);
}

}  // namespace

}  // namespace creative_wax_test
