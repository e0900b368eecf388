/*
 * Compares a family of box-blur functions with a reference that sums every window directly.
 * Members() describes each function by pixel kind, radius split, rounding rule, edge mode and pass
 * order; Expected() turns that description into a chain of RefPass() calls on the same random
 * image the function then blurs. The later tests pin what the table cannot show, such as separate
 * source and destination buffers, error codes, pass limits, very long rows and exact fixed-point
 * figures. The thread count is global state, so tests that change it finish by setting it to 8.
 */
#include "engine/imaging/mp_blur.h"

#include "engine/runtime/mp_settings.h"
#include "engine/operators/mp_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Plain box reference: every window summed directly --------------------------

enum class Px { U16, S16, U8, F32, RGB48, F32RGB };

// Samples are interleaved, so this factor converts between pixel counts and element counts or
// indices.
int Channels(Px k)
{
    return (k == Px::RGB48 || k == Px::F32RGB) ? 3 : 1;
}

// Window sum -> value; column marks the vertical pass.
using ValueRule = std::function<double(double sum, int n, bool column)>;

// The sum loses its low 8 bits before the multiplication, so results tend to fall below the true
// mean. Three samples of 65535 sum to 196605; shifted that is 767, and 767 * 21845 >> 8 = 65449.
// The loss happens again in the next direction.
double Recip16(double s, int n, bool)
{
    const int64_t S = int64_t(s);
    const int64_t k = 65536 / n;
    return double(((S >> 8) * k) >> 8);  // arithmetic shifts: floors negative sums
}
// Multiplies before shifting, so just the truncated reciprocal and the final shift lose anything.
// Five samples of 255 give 1275 * 13107 >> 16 = 254.
double Recip16Full(double s, int n, bool)
{
    return double((int64_t(s) * (65536 / n)) >> 16);
}
double Recip24(double s, int n, bool)
{
    // The constant lies 600 above 2^24, so large means can come out above the input. Three samples
    // of 65535 give 65537, which is why the next line caps the value at 65535.
    const int64_t v = (int64_t(s) * (16777816 / n)) >> 24;
    return double(std::min<int64_t>(v, 65535));
}
// Negative means survive the row pass and are cut to 0 in the column pass. Clipping earlier would
// change the sums the column pass works on.
double FloatMean(double s, int n, bool column)
{
    const double v = s / n;
    return column ? std::max(0.0, v) : v;
}
// The row pass hands on bare sums and the column pass divides by n * n, so both must use the same
// window. With n = 3 a flat 0.5 becomes 1.5, then 4.5 / 9 = 0.5.
double FloatRawThenScale(double s, int n, bool column)
{
    return column ? s / (double(n) * n) : s;
}

int Wrap(int i, int n)
{
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again. For n = 9, -1 gives 8, and so does -10; offsets of several image widths still land
    // inside.
    return ((i % n) + n) % n;
}

// One pass in one direction; channel 1 is left alone when skip1.
std::vector<double> RefPass(const std::vector<double>& in, int w, int h, int ch, int r,
                            bool horizontal, bool wrap, const ValueRule& rule, bool skip1)
{
    // Starting from a copy lets a skipped channel keep its input values.
    std::vector<double> out(in);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < ch; ++c) {
                if (skip1 && c == 1)
                    continue;
                double s = 0;
                // The window always has 2r + 1 samples. Near a clamped edge the border sample is
                // counted several times, so the divisor passed to the rule stays the same across
                // the image.
                for (int j = -r; j <= r; ++j) {
                    int xx = x, yy = y;
                    if (horizontal)
                        xx = wrap ? Wrap(x + j, w) : std::clamp(x + j, 0, w - 1);
                    else
                        yy = wrap ? Wrap(y + j, h) : std::clamp(y + j, 0, h - 1);
                    s += in[(size_t(yy) * w + xx) * ch + c];
                }
                out[(size_t(y) * w + x) * ch + c] = rule(s, 2 * r + 1, !horizontal);
            }
    return out;
}

// ---- Members under test ----------------------------------------------------------

enum class Split { Floor, CeilRemainder, CeilAtLeastOne, PlusOneRemainder, FloatQuotient, Single };

// Per-pass radii (before the width limit); 0 = pass skipped.
std::vector<int> Radii(Split rule, int R, int P)
{
    std::vector<int> r;
    // Single-pass functions take no pass count, so P is ignored and R is used whole.
    if (rule == Split::Single) {
        r.push_back(R);
        return r;
    }
    // Must come before the divisions below, which would otherwise divide by zero for P = 0.
    if (P < 1)
        return r;
    switch (rule) {
    case Split::Floor:
    case Split::FloatQuotient:
        // The remainder is dropped: 10 over 3 passes gives 3, 3, 3.
        for (int k = 0; k < P; ++k)
            r.push_back(R / P);
        break;
    case Split::CeilRemainder:
    case Split::PlusOneRemainder: {
        // Rounding up, 10 over 3 passes gives 4, 4, 2. The second formula rounds up fully just for
        // P = 2: 9 over 2 gives 5, 4, while 10 over 3 gives 3, 3, 3 and leaves 1 unused.
        int q = rule == Split::CeilRemainder ? (R + P - 1) / P : (R + 1) / P;
        int left = R;
        for (int k = 0; k < P; ++k) {
            // Once the radius is used up, later passes get 0, as in 1, 1, 1, 0 for 3 over 4. A
            // negative radius is recorded as it is but must not increase what is left.
            const int rk = std::min(q, left);
            left -= std::max(rk, 0);
            r.push_back(rk);
        }
        break;
    }
    case Split::CeilAtLeastOne: {
        const int q = (R + P - 1) / P;
        int left = R, next = q;
        for (int k = 0; k < P; ++k) {
            r.push_back(next);
            left -= q;
            // Never lets a pass fall below 1, so the radii can add up to more than R: 2 over 4
            // passes gives 1, 1, 1, 1. With 10 over 4 the last pass gets the remainder, 3, 3, 3,
            // 1.
            next = left < q ? std::max(left, 1) : q;
        }
        break;
    }
    default: break;
    }
    return r;
}

// One row of the comparison table. Most fields tell Expected() how to predict the result, and run
// hides the differing signatures behind one call. A wrong field here shows up as a mismatch, just
// as a wrong blur would.
struct Member
{
    const char* name;
    Px kind;
    Split split;
    ValueRule rule;
    bool wrap;
    int direction;  // 0 both, 1 rows only, 2 columns only, 3 all row passes before all column passes
    bool skip1;
    // Runs the member in place on buf; returns the code.
    std::function<int(int R, int P, int w, int h, void* buf)> run;
};

// The parameter-record functions read radius and passes as floats from these two slots, so integer
// arguments are converted by the callers.
std::unique_ptr<MP_Params> Params(float R, float P)
{
    auto p = std::make_unique<MP_Params>();
    p->p[0][0] = R;
    p->p[1][0] = P;
    return p;
}

// A function added here is picked up by the table test, by the pass-count test unless its split is
// Single, and by the thread-count comparison if its pixels are floats. Most entries pass one
// buffer as source and destination.
std::vector<Member> Members()
{
    using US = unsigned short;
    return {
        {"KernelSize", Px::U16, Split::CeilRemainder, Recip16, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_MT_BlurUnsignedShortBufferKernelSize(R, P, w, h, (US*)b, (US*)b, 2, 2);
         }},
        {"UShortWithTemp", Px::U16, Split::Floor, Recip16, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             std::vector<US> t(size_t(w) * h);
             return MP_MT_BlurUnsignedShortBufferWithTemp(R, P, w, h, (US*)b, (US*)b, 2, 2, t.data());
         }},
        {"Scratch", Px::U16, Split::CeilAtLeastOne, Recip16, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_MT_BlurUnsignedShortBufferScratch(R, P, w, h, (US*)b, (US*)b, 2, 2);
         }},
        {"PingPong", Px::U16, Split::Floor, Recip16, false, 3, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_MT_BlurUnsignedShortBufferPingPong(R, P, w, h, (US*)b, (US*)b, 2, 2);
         }},
        {"Short", Px::S16, Split::Floor, Recip16, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_MT_BlurShortBuffer(R, P, w, h, (short*)b, (short*)b, 2, 2);
         }},
        {"ShortWithTemp", Px::S16, Split::Floor, Recip16, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             std::vector<short> t(size_t(w) * h);
             return MP_MT_BlurShortBufferWithTemp(R, P, w, h, (short*)b, (short*)b, 2, 2, t.data());
         }},
        {"ShortWrap", Px::S16, Split::FloatQuotient, Recip16, true, 0, false,
         [](int R, int P, int w, int h, void* b) {
             auto p = Params(float(R), float(P));
             return MP_BlurGrey16Wrap(w, h, (short*)b, (short*)b, 2, 2, p.get());
         }},
        {"Grey16Params", Px::U16, Split::PlusOneRemainder, Recip16, true, 0, false,
         [](int R, int P, int w, int h, void* b) {
             auto p = Params(float(R), float(P));
             return MP_BlurGrey16Params(w, h, (US*)b, (US*)b, 2, 2, p.get());
         }},
        {"RGB48", Px::RGB48, Split::Floor, Recip24, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_MT_BlurRGB48Buffer(R, P, w, h, (US*)b, (US*)b, 6, 6);
         }},
        {"RGB48WithTemp", Px::RGB48, Split::Floor, Recip24, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             // The work buffer must hold whole pixels, hence three elements for each.
             std::vector<US> t(size_t(w) * h * 3);
             return MP_MT_BlurRGB48BufferWithTemp(R, P, w, h, (US*)b, (US*)b, 6, 6, t.data());
         }},
        {"RGB48Horizontal", Px::RGB48, Split::Single, Recip24, false, 1, false,
         [](int R, int, int w, int h, void* b) {
             // The two single-pass entries read from a copy, so here they run with separate
             // buffers. Sharing one buffer has its own test, SinglePassMembersWorkInPlace.
             std::vector<US> src((US*)b, (US*)b + size_t(w) * h * 3);
             return MP_MT_BlurRGB48BufferHorizontal(R, w, h, src.data(), (US*)b);
         }},
        {"RGB48Vertical", Px::RGB48, Split::Single, Recip24, false, 2, false,
         [](int R, int, int w, int h, void* b) {
             std::vector<US> src((US*)b, (US*)b + size_t(w) * h * 3);
             return MP_MT_BlurRGB48BufferVertical(R, w, h, src.data(), (US*)b);
         }},
        {"RGB48Channels02", Px::RGB48, Split::Floor, Recip16, false, 0, true,
         [](int R, int P, int w, int h, void* b) {
             // Unlike the other RGB48 entries this one follows the 16-bit rule, and skip1 makes
             // the reference carry channel 1 through unchanged.
             return MP_MT_BlurRGB48BufferChannels02(R, P, w, h, (US*)b, (US*)b, 6, 6);
         }},
        {"ByteWithTemp", Px::U8, Split::CeilRemainder, Recip16Full, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             std::vector<unsigned char> t(size_t(w) * h);
             return MP_MT_BlurByteBufferWithTemp(R, P, w, h, (unsigned char*)b, (unsigned char*)b,
                                                 1, 1, t.data());
         }},
        {"Float", Px::F32, Split::Floor, FloatMean, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_BlurFloatBuffer(R, P, w, h, (float*)b, (float*)b, 4, 4);
         }},
        {"FloatRGB", Px::F32RGB, Split::Floor, FloatRawThenScale, false, 0, false,
         [](int R, int P, int w, int h, void* b) {
             return MP_MT_BlurFloatRGBBuffer(R, P, w, h, (float*)b, (float*)b, 12, 12);
         }},
    };
}

// A random image of the member's pixel kind, as doubles and as raw bytes.
struct TestImage
{
    Px kind;
    int w, h;
    // values feeds the reference and bytes feeds the function under test. The constructor fills
    // both with the same numbers; a run changes bytes alone, so the two must not be assumed equal
    // afterwards.
    std::vector<double> values;
    std::vector<unsigned char> bytes;

    TestImage(Px k, int w_, int h_, uint32_t seed) : kind(k), w(w_), h(h_)
    {
        const size_t n = size_t(w) * h * Channels(k);
        values.resize(n);
        for (auto& v : values) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of this kind of generator repeat after short periods, so the lowest 8
            // are thrown away.
            const uint32_t r = seed >> 8;
            switch (k) {
            case Px::U16:
            case Px::RGB48: v = double(r & 0xFFFF); break;
            case Px::S16: v = double(int(r & 0xFFFF) - 32768); break;
            case Px::U8: v = double(r & 0xFF); break;
            case Px::F32:
            // Covers -1.0 to 2.0 in steps of 0.001; the negative part is needed to reach the
            // clipping in FloatMean. Going through float first makes the double equal to what the
            // buffer will hold.
            case Px::F32RGB: v = double(float(int(r % 3001) - 1000) / 1000.0f); break;
            }
        }
        bytes.resize(n * ElementSize());
        for (size_t i = 0; i < n; ++i)
            Store(i, values[i]);
    }
    // Size of one channel sample, not of a pixel; indices passed to Store() and Load() count
    // samples too.
    size_t ElementSize() const
    {
        switch (kind) {
        case Px::U8: return 1;
        case Px::F32:
        case Px::F32RGB: return 4;
        default: return 2;
        }
    }
    // Converts without a range check, so v must fit the pixel kind.
    void Store(size_t i, double v)
    {
        void* p = bytes.data() + i * ElementSize();
        switch (kind) {
        case Px::U16:
        case Px::RGB48: *static_cast<uint16_t*>(p) = uint16_t(v); break;
        case Px::S16: *static_cast<int16_t*>(p) = int16_t(v); break;
        case Px::U8: *static_cast<uint8_t*>(p) = uint8_t(v); break;
        default: *static_cast<float*>(p) = float(v); break;
        }
    }
    double Load(size_t i) const
    {
        const void* p = bytes.data() + i * ElementSize();
        switch (kind) {
        case Px::U16:
        case Px::RGB48: return *static_cast<const uint16_t*>(p);
        case Px::S16: return *static_cast<const int16_t*>(p);
        case Px::U8: return *static_cast<const uint8_t*>(p);
        default: return *static_cast<const float*>(p);
        }
    }
};

// Expected result of running the member in place.
std::vector<double> Expected(const Member& m, const TestImage& img, int R, int P)
{
    std::vector<double> cur = img.values;
    const int ch = Channels(m.kind);
    int radius = R, passes = P;
    if (m.split == Split::FloatQuotient) {
        // Returns the image unchanged before the division by P.
        if (P <= 0)
            return cur;
        // Divides as floats and then truncates, so 10 over 3 gives a radius of 3 in each pass.
        radius = int(float(R) / float(P));
        passes = P;
        std::vector<int> r(size_t(passes), radius);
        for (int rk : r) {
            const int rr = std::min(rk, img.w - 1);
            // The test looks at the radius before the width limit. On a one-pixel-wide image rr is
            // 0, yet the pass still runs with a one-sample window, and the rounding rule can still
            // change the values.
            if (rk <= 0)
                continue;
            cur = RefPass(cur, img.w, img.h, ch, rr, true, m.wrap, m.rule, m.skip1);
            cur = RefPass(cur, img.w, img.h, ch, rr, false, m.wrap, m.rule, m.skip1);
        }
        return cur;
    }
    if (m.direction == 3) {
        // Doing all row passes first is not interchangeable with alternating directions, because
        // the integer rules cut off fractions after every pass.
        for (bool horizontal : {true, false})
            for (int rk : Radii(m.split, radius, passes))
                if (rk > 0)
                    cur = RefPass(cur, img.w, img.h, ch, std::min(rk, img.w - 1), horizontal, m.wrap,
                                  m.rule, m.skip1);
        return cur;
    }
    for (int rk : Radii(m.split, radius, passes)) {
        if (rk <= 0)
            continue;
        // the vertical pass alone caps its window by the height
        const int rr = std::min(rk, (m.direction == 2 ? img.h : img.w) - 1);
        // Direction 1 stops after the rows and direction 2 runs just the columns. Otherwise rows
        // come first and the columns read their result, with the same radius for both.
        if (m.direction != 2)
            cur = RefPass(cur, img.w, img.h, ch, rr, true, m.wrap, m.rule, m.skip1);
        if (m.direction != 1)
            cur = RefPass(cur, img.w, img.h, ch, rr, false, m.wrap, m.rule, m.skip1);
    }
    return cur;
}

bool IsFloat(Px k)
{
    return k == Px::F32 || k == Px::F32RGB;
}

struct Size
{
    const char* label;
    int w, h, R, P;
};

// width 1; 2r >= width; radius above the height; a plain random image with
// three passes (ceiling split 4, 4, 2).
const Size kSizes[] = {
    {"width1", 1, 7, 6, 2},
    {"radiusAtLeastHalfWidth", 5, 9, 8, 2},
    {"radiusAboveHeight", 40, 3, 14, 2},
    {"random", 37, 23, 10, 3},
    {"oneRow", 9, 1, 4, 1},
    {"radiusFarAboveBothSides", 6, 4, 60000, 1},
};

// The parameter is the thread count. It is set before the test body and put back to 8 afterwards
// so that later tests do not inherit it.
class BlurTable : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { MP_InitThreadCount(GetParam()); }
    void TearDown() override { MP_InitThreadCount(8); }
};

TEST_P(BlurTable, EveryMemberMatchesThePlainBoxReference)
{
    for (const Member& m : Members()) {
        for (const Size& s : kSizes) {
            SCOPED_TRACE(std::string(m.name) + " " + s.label);
            // The seed depends on the size alone, so functions with the same pixel kind are
            // checked on the same image.
            TestImage img(m.kind, s.w, s.h, uint32_t(s.w * 131 + s.h));
            const std::vector<double> expect = Expected(m, img, s.R, s.P);
            // The run overwrites its buffer, so it gets a copy.
            TestImage out = img;
            ASSERT_EQ(m.run(s.R, s.P, s.w, s.h, out.bytes.data()), MP_SUCCESS);
            size_t bad = 0;
            for (size_t i = 0; i < expect.size(); ++i) {
                const double got = out.Load(i);
                // Integer kinds must match exactly. Float kinds get a margin of 1e-4, absolute
                // near zero and relative for larger values, because the reference adds up in
                // double precision.
                const bool ok = IsFloat(m.kind)
                                    ? std::fabs(got - expect[i]) <= 1e-4 * (1.0 + std::fabs(expect[i]))
                                    : got == expect[i];
                // The counter goes up for every mismatch, but just the first three are printed,
                // which keeps a wholly wrong image from flooding the log.
                if (!ok && bad++ < 3)
                    ADD_FAILURE() << "element " << i << " got " << got << " expected " << expect[i];
            }
            EXPECT_EQ(bad, 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, BlurTable, ::testing::Values(1, 8));

// Float members are compared bit for bit across thread counts (the integer
// members already match the exact reference under both counts).
TEST(Blur, FloatResultsDoNotDependOnTheThreadCount)
{
    for (const Member& m : Members()) {
        if (!IsFloat(m.kind))
            continue;
        SCOPED_TRACE(m.name);
        TestImage img(m.kind, 61, 45, 7);
        TestImage a = img, b = img;
        MP_InitThreadCount(1);
        m.run(9, 2, img.w, img.h, a.bytes.data());
        MP_InitThreadCount(8);
        m.run(9, 2, img.w, img.h, b.bytes.data());
        // Comparing raw bytes catches a difference in the last bit, which the tolerance in the
        // table test would let through. Such differences arise when float sums are added in
        // another order.
        EXPECT_EQ(a.bytes, b.bytes);
    }
}

TEST(Blur, RadiusSplits)
{
    struct Case
    {
        int rule, R, P;
        std::vector<int> radii;
    };
    const Case cases[] = {
        {1, 10, 3, {4, 4, 2}},     // ceiling with remainder
        {1, 3, 4, {1, 1, 1, 0}},   // the remainder runs out
        {2, 10, 4, {3, 3, 3, 1}},  // ceiling, at least 1
        {2, 2, 4, {1, 1, 1, 1}},
        {0, 10, 3, {3, 3, 3}},     // floor
        {0, 1, 2, {0, 0}},
        {3, 10, 2, {5, 5}},        // (R + 1) / P with remainder
        {3, 9, 2, {5, 4}},
        {0, 10, 0, {}},            // no passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rule << " " << c.R << "/" << c.P);
        std::vector<int> got;
        // Asks for each pass on its own by index, so the function has to work out the remainder
        // left at pass k without a running state. With P = 0 the loop makes no call and the list
        // stays empty.
        for (int k = 0; k < c.P; ++k)
            got.push_back(MP_CalcBlurPassRadius(c.rule, c.R, c.P, k));
        EXPECT_EQ(got, c.radii);
    }
}

// The fixed-point figures of the sum-to-value rules on flat images.
TEST(Blur, FixedPointFiguresOnFlatImages)
{
    const int w = 8, h = 6;
    auto flat16 = [&](int ch, unsigned short v) { return std::vector<unsigned short>(size_t(w) * h * ch, v); };

    auto rgb = flat16(3, 65535);
    ASSERT_EQ(MP_MT_BlurRGB48Buffer(1, 1, w, h, rgb.data(), rgb.data(), 6, 6), 0);
    EXPECT_EQ(rgb[20], 65535);  // overshoot clamped
    rgb = flat16(3, 32768);
    MP_MT_BlurRGB48Buffer(1, 1, w, h, rgb.data(), rgb.data(), 6, 6);
    // Traces the 24-bit rule with window 3: the row pass turns 32768 into 32769 and the column
    // pass makes that 32770. At 1000 the excess is about 0.04 per pass and is cut off, so the
    // value stays.
    EXPECT_EQ(rgb[20], 32770);
    rgb = flat16(3, 1000);
    MP_MT_BlurRGB48Buffer(1, 1, w, h, rgb.data(), rgb.data(), 6, 6);
    EXPECT_EQ(rgb[20], 1000);

    auto grey = flat16(1, 65535);
    MP_MT_BlurUnsignedShortBufferKernelSize(1, 1, w, h, grey.data(), grey.data(), 2, 2);
    // Two passes of the 16-bit rule: 65535 becomes 65449 after the rows. Then 196347 >> 8 = 766,
    // and 766 * 21845 >> 8 = 65364.
    EXPECT_EQ(grey[17], 65364);

    std::vector<unsigned char> bytes(size_t(w) * h, 255), temp(size_t(w) * h);
    MP_MT_BlurByteBufferWithTemp(2, 1, w, h, bytes.data(), bytes.data(), 1, 1, temp.data());
    // With five samples the rows give 254, then 1270 * 13107 >> 16 = 253.
    EXPECT_EQ(bytes[17], 253);

    // One pixel wide: radius 0, a window of one sample in each direction.
    std::vector<unsigned short> column = {27962, 27963, 55925, 65535, 27000, 0};  // 1 x 2 pixels
    MP_MT_BlurRGB48Buffer(3, 1, 1, 2, column.data(), column.data(), 6, 6);
    // With one sample the 24-bit rule adds v * 600 / 2^24, cut to a whole number. That is 0 for
    // 27962 but 1 for 27963, and two directions make it 27965. 55925 gains 2 each time, and 65535
    // is held by the cap.
    EXPECT_EQ(column, (std::vector<unsigned short>{27962, 27965, 55929, 65535, 27000, 0}));
    std::vector<unsigned short> g1 = {0x1234, 0xFFFF, 0x00FF};
    MP_MT_BlurUnsignedShortBufferKernelSize(4, 1, 1, 3, g1.data(), g1.data(), 2, 2);
    // A one-sample window reduces the 16-bit rule to clearing the low byte, so 0x00FF becomes 0.
    // The second direction then changes nothing more.
    EXPECT_EQ(g1, (std::vector<unsigned short>{0x1200, 0xFF00, 0x0000}));
}

TEST(Blur, SignedMapsKeepTheirSignPattern)
{
    const int w = 8, h = 4;
    std::vector<short> m(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m[size_t(y) * w + x] = x < 4 ? -1000 : 1000;
    // Two passes of radius 1. Next to the border a window holds two samples of its own sign and
    // one of the other, so the mean shrinks to about a third but must not change sign.
    ASSERT_EQ(MP_MT_BlurShortBuffer(2, 2, w, h, m.data(), m.data(), 2, 2), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < 4)
                EXPECT_LT(m[size_t(y) * w + x], 0) << x;
            else
                EXPECT_GT(m[size_t(y) * w + x], 0) << x;
        }
}

TEST(Blur, WrapSpreadsAcrossTheImageEdges)
{
    const int w = 9, h = 7;
    std::vector<unsigned short> img(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        img[size_t(y) * w] = 60000;  // bright column at x = 0
    // One pass of radius 2 spreads column 0 to columns 1 and 2, and around the edge to 7 and 8.
    // Column 4 lies outside that reach on both sides.
    auto p = Params(2.0f, 1.0f);
    ASSERT_EQ(MP_BlurGrey16Params(w, h, img.data(), img.data(), 2, 2, p.get()), 0);
    EXPECT_GT(img[size_t(3) * w + w - 1], 0);  // reached the last column
    EXPECT_EQ(img[size_t(3) * w + 4], 0);      // but not the middle
}

TEST(Blur, PassCountBelowOneBlursNothing)
{
    const int w = 6, h = 5;
    for (const Member& m : Members()) {
        // These take no pass count, so the test does not apply to them.
        if (m.split == Split::Single)
            continue;
        SCOPED_TRACE(m.name);
        TestImage fresh(m.kind, w, h, 5);
        for (int P : {0, -3}) {
            TestImage out = fresh;
            EXPECT_EQ(m.run(12, P, w, h, out.bytes.data()), MP_SUCCESS);
            EXPECT_EQ(out.bytes, fresh.bytes);
        }
    }
    // The full RGB48 members copy a distinct source when no pass runs.
    TestImage src(Px::RGB48, w, h, 9);
    // Zero-filled, so the comparison below succeeds just when the source was really copied.
    std::vector<unsigned short> dst(size_t(w) * h * 3, 0);
    const auto* s = reinterpret_cast<const unsigned short*>(src.bytes.data());
    EXPECT_EQ(MP_MT_BlurRGB48Buffer(12, 0, w, h, s, dst.data(), 6, 6), 0);
    EXPECT_TRUE(std::equal(dst.begin(), dst.end(), s));
}

TEST(Blur, ErrorCodes)
{
    std::vector<unsigned short> a(48), b(48);
    EXPECT_EQ(MP_MT_BlurRGB48Buffer(2, 1, 0, 4, a.data(), b.data(), 6, 6), MP_BADSIZE);
    // The height is bad and the work buffer is null; the size error has to win, so the size is
    // checked first.
    EXPECT_EQ(MP_MT_BlurRGB48BufferWithTemp(2, 1, 4, -1, a.data(), b.data(), 6, 6, nullptr), MP_BADSIZE);
    EXPECT_EQ(MP_MT_BlurRGB48BufferHorizontal(2, 0, 4, a.data(), b.data()), MP_BADSIZE);
    EXPECT_EQ(MP_MT_BlurRGB48BufferVertical(2, 4, 0, a.data(), b.data()), MP_BADSIZE);
    // With a valid size, a null work buffer is reported as lack of memory, not as a null pointer.
    EXPECT_EQ(MP_MT_BlurRGB48BufferWithTemp(2, 1, 4, 4, a.data(), b.data(), 6, 6, nullptr), MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferWithTemp(2, 1, 4, 4, a.data(), b.data(), 2, 2, nullptr),
              MP_OUTOFMEMORY);
    EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(2, 1, 4, 4, nullptr, b.data(), 2, 2), MP_ZEROPOINTER);
}

// Members whose later passes read the source only compound when the buffers
// are one; those that read the destination compound with separate buffers.
TEST(Blur, LaterPassesReadSourceOrDestination)
{
    const int w = 23, h = 17;
    TestImage img(Px::RGB48, w, h, 11);
    const auto* src = reinterpret_cast<const unsigned short*>(img.bytes.data());
    std::vector<unsigned short> twoPasses(size_t(w) * h * 3), inPlace(src, src + size_t(w) * h * 3);
    // Equal results with separate and shared buffers mean the second pass read the destination,
    // not the source.
    MP_MT_BlurRGB48Buffer(6, 2, w, h, src, twoPasses.data(), 6, 6);
    MP_MT_BlurRGB48Buffer(6, 2, w, h, inPlace.data(), inPlace.data(), 6, 6);
    EXPECT_EQ(twoPasses, inPlace);

    // Takes the first w * h samples of the colour image as grey pixels; any varied data would do.
    std::vector<unsigned short> grey(src, src + size_t(w) * h), once(size_t(w) * h), twice(size_t(w) * h);
    std::vector<unsigned short> temp(size_t(w) * h);
    // Two passes of radius 3 must equal a single one: with separate buffers the second pass starts
    // again from the source and rewrites the same result. A caller who wants the passes to add up
    // has to blur in place.
    MP_MT_BlurUnsignedShortBufferWithTemp(6, 2, w, h, grey.data(), twice.data(), 2, 2, temp.data());
    MP_MT_BlurUnsignedShortBufferWithTemp(3, 1, w, h, grey.data(), once.data(), 2, 2, temp.data());
    EXPECT_EQ(twice, once);
}

// The ping-pong member hands an even pass count's result to a distinct destination.
TEST(Blur, PingPongEndsInTheDestination)
{
    const int w = 19, h = 13;
    for (int P : {1, 2, 3, 4}) {
        SCOPED_TRACE(P);
        TestImage img(Px::U16, w, h, 21);
        const auto* s = reinterpret_cast<const unsigned short*>(img.bytes.data());
        // The destination starts at zero, so a result left behind in an intermediate buffer would
        // show. Odd and even counts are both tried because alternating buffers end on different
        // sides.
        std::vector<unsigned short> expect(s, s + size_t(w) * h), src = expect, dst(size_t(w) * h, 0);
        // The radius grows with P, so each pass has radius 2 whatever the count.
        MP_MT_BlurUnsignedShortBufferPingPong(2 * P, P, w, h, expect.data(), expect.data(), 2, 2);
        ASSERT_EQ(MP_MT_BlurUnsignedShortBufferPingPong(2 * P, P, w, h, src.data(), dst.data(), 2, 2), 0);
        EXPECT_EQ(dst, expect);
    }
}

// Rows past 32768 pixels need 64-bit sums; the passes keep their order
// (all row passes, then all column passes) and their values.
TEST(Blur, PingPongOnVeryWideRowsKeepsItsOrder)
{
    // Points into the local vector, which therefore has to outlive it.
    const Member* pp = nullptr;
    const std::vector<Member> members = Members();
    for (const Member& m : members)
        if (std::string(m.name) == "PingPong")
            pp = &m;
    ASSERT_NE(pp, nullptr);
    // A row of 33000 samples of 65535 sums to 2162655000, just above the signed 32-bit maximum of
    // 2147483647.
    const int w = 33000, h = 7;
    for (int P : {2, 3}) {
        SCOPED_TRACE(P);
        TestImage img(Px::U16, w, h, 33);
        const std::vector<double> expect = Expected(*pp, img, 6 * P, P);
        TestImage out = img;
        ASSERT_EQ(pp->run(6 * P, P, w, h, out.bytes.data()), MP_SUCCESS);
        size_t bad = 0;
        for (size_t i = 0; i < expect.size(); ++i)
            if (out.Load(i) != expect[i] && bad++ < 3)
                ADD_FAILURE() << "element " << i << " got " << out.Load(i) << " expected " << expect[i];
        EXPECT_EQ(bad, 0u);
    }
}

TEST(Blur, Channels02LeavesChannel1OfTheDestination)
{
    const int w = 11, h = 8;
    TestImage img(Px::RGB48, w, h, 4);
    const auto* s = reinterpret_cast<const unsigned short*>(img.bytes.data());
    // The destination is separate and prefilled, so channel 1 must be neither blurred nor copied
    // from the source.
    std::vector<unsigned short> dst(size_t(w) * h * 3, 777);
    ASSERT_EQ(MP_MT_BlurRGB48BufferChannels02(4, 2, w, h, s, dst.data(), 6, 6), 0);
    for (size_t i = 1; i < dst.size(); i += 3)
        ASSERT_EQ(dst[i], 777);
}

} // namespace

namespace {

// The single-pass members read ahead of what they write; one buffer as
// source and destination must give the same result as two.
TEST(Blur, SinglePassMembersWorkInPlace)
{
    const int w = 29, h = 31;
    TestImage img(Px::RGB48, w, h, 8);
    const auto* s = reinterpret_cast<const unsigned short*>(img.bytes.data());
    using Fn = int (*)(int, int, int, const unsigned short*, unsigned short*);
    for (Fn f : {Fn(MP_MT_BlurRGB48BufferHorizontal), Fn(MP_MT_BlurRGB48BufferVertical)}) {
        // Width and height differ, so mixing them up would show. inPlace starts as a copy of the
        // source, and its length comes from apart, which has to be declared first.
        std::vector<unsigned short> apart(size_t(w) * h * 3), inPlace(s, s + apart.size());
        ASSERT_EQ(f(5, w, h, s, apart.data()), 0);
        ASSERT_EQ(f(5, w, h, inPlace.data(), inPlace.data()), 0);
        EXPECT_EQ(apart, inPlace);
    }
}

// The single-pass members' windows follow the direction they run in: a tall
// column or a long row of full white summed over its whole length must not
// overflow the running sums.
TEST(Blur, SinglePassWindowsFollowTheirDirection)
{
    using Fn = int (*)(int, int, int, const unsigned short*, unsigned short*);
    struct Case
    {
        const char* label;
        Fn f;
        int w, h, radius;
    };
    // The radius allows a window of 79999 samples, whose sum of 5242734465 exceeds even unsigned
    // 32 bits. Each image is one pixel across, so a limit taken from the wrong side would shrink
    // the window to one sample.
    const Case cases[] = {
        {"vertical, tall column", MP_MT_BlurRGB48BufferVertical, 1, 40000, 39999},
        {"horizontal, long row", MP_MT_BlurRGB48BufferHorizontal, 40000, 1, 39999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<unsigned short> white(size_t(c.w) * c.h * 3, 65535);
        // Prefilled with 1, so an element that was never written counts as a mismatch.
        std::vector<unsigned short> out(white.size(), 1);
        ASSERT_EQ(c.f(c.radius, c.w, c.h, white.data(), out.data()), MP_SUCCESS);
        const int n = 2 * std::min(c.radius, std::max(c.w, c.h) - 1) + 1;
        // For 79999 samples the truncated reciprocal is 209, which gives 65310 instead of 65535. A
        // one-sample window would give 65535, so the expected value also reveals a window limited
        // by the wrong side.
        const auto expect = static_cast<unsigned short>(Recip24(double(n) * 65535.0, n, false));
        EXPECT_EQ(std::count(out.begin(), out.end(), expect), std::ptrdiff_t(out.size())) << expect;
    }
}

} // namespace

// A pass count past the limit is refused at once, the destination untouched;
// the limit itself still runs.
TEST(BlurPasses, PassCountsPastTheLimitAreRefused)
{
    const int w = 6, h = 4;
    const size_t n = size_t(w) * h;
    // The first count would keep a blur busy for a very long time if the check came late. The
    // other two sit on either side of the limit.
    for (int passes : {1000000000, MP_MAX_BLUR_PASSES + 1, MP_MAX_BLUR_PASSES}) {
        const bool refused = passes > MP_MAX_BLUR_PASSES;
        const int want = refused ? MP_BADSIZE : MP_SUCCESS;
        // radius = passes: every rule gives each pass a radius of 1
        const int R = passes;
        std::vector<unsigned short> g16(n, 1000), g16out(n, 7), g16tmp(n), rgb(n * 3, 1000), rgbout(n * 3, 7),
            rgbtmp(n * 3);
        std::vector<short> s16(n, 100), s16out(n, 7), s16tmp(n);
        std::vector<unsigned char> b8(n, 10), b8out(n, 7), b8tmp(n);
        std::vector<float> f(n * 3, 0.5f), fout(n * 3, 7.0f);
        SCOPED_TRACE(passes);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferKernelSize(R, passes, w, h, g16.data(), g16out.data(), 2, 2), want);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferWithTemp(R, passes, w, h, g16.data(), g16out.data(), 2, 2,
                                                        g16tmp.data()), want);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferScratch(R, passes, w, h, g16.data(), g16out.data(), 2, 2), want);
        EXPECT_EQ(MP_MT_BlurUnsignedShortBufferPingPong(R, passes, w, h, g16.data(), g16out.data(), 2, 2), want);
        EXPECT_EQ(MP_MT_BlurShortBuffer(R, passes, w, h, s16.data(), s16out.data(), 2, 2), want);
        EXPECT_EQ(MP_MT_BlurShortBufferWithTemp(R, passes, w, h, s16.data(), s16out.data(), 2, 2, s16tmp.data()),
                  want);
        EXPECT_EQ(MP_MT_BlurRGB48Buffer(R, passes, w, h, rgb.data(), rgbout.data(), 6, 6), want);
        EXPECT_EQ(MP_MT_BlurRGB48BufferWithTemp(R, passes, w, h, rgb.data(), rgbout.data(), 6, 6, rgbtmp.data()),
                  want);
        EXPECT_EQ(MP_MT_BlurRGB48BufferChannels02(R, passes, w, h, rgb.data(), rgbout.data(), 6, 6), want);
        EXPECT_EQ(MP_MT_BlurByteBufferWithTemp(R, passes, w, h, b8.data(), b8out.data(), 1, 1, b8tmp.data()), want);
        EXPECT_EQ(MP_BlurFloatBuffer(R, passes, w, h, f.data(), fout.data(), 4, 4), want);
        EXPECT_EQ(MP_MT_BlurFloatRGBBuffer(R, passes, w, h, f.data(), fout.data(), 12, 12), want);
        // The record carries the count as a float, and the same limit has to hold after that
        // conversion.
        auto params = Params(float(R), float(passes));
        EXPECT_EQ(MP_BlurGrey16Wrap(w, h, s16.data(), s16out.data(), 2, 2, params.get()), want);
        EXPECT_EQ(MP_BlurGrey16Params(w, h, g16.data(), g16out.data(), 2, 2, params.get()), want);
        // Contents are checked just for refused calls, where the prefilled 7 must survive. At the
        // limit itself the return code is the whole test.
        if (refused) {
            EXPECT_EQ(g16out, std::vector<unsigned short>(n, 7));
            EXPECT_EQ(s16out, std::vector<short>(n, 7));
            EXPECT_EQ(rgbout, std::vector<unsigned short>(n * 3, 7));
            EXPECT_EQ(b8out, std::vector<unsigned char>(n, 7));
            EXPECT_EQ(fout, std::vector<float>(n * 3, 7.0f));
        }
    }
    // a pass count that is not a number
    std::vector<short> s16(24, 100), s16out(24, 7);
    std::vector<unsigned short> g16(24, 1000), g16out(24, 7);
    // Comparisons with NaN are false, so a plain "greater than the limit" test would let it
    // through, and converting it to int is undefined. It has to be rejected explicitly, again
    // without touching the destination.
    auto params = Params(4.0f, std::nanf(""));
    EXPECT_EQ(MP_BlurGrey16Wrap(6, 4, s16.data(), s16out.data(), 2, 2, params.get()), MP_BADSIZE);
    EXPECT_EQ(MP_BlurGrey16Params(6, 4, g16.data(), g16out.data(), 2, 2, params.get()), MP_BADSIZE);
    EXPECT_EQ(s16out, std::vector<short>(24, 7));
    EXPECT_EQ(g16out, std::vector<unsigned short>(24, 7));
}
