// Chalk drawing: a reference of every stage after the denoise pre-pass
// (chroma, edge table, cones as a pointwise maximum, wrapped paper texture,
// normalisation, composition) for all four papers; a flat image gives the
// paper; "Bleichen" 1 gives white chalk; 1, 3 and 8 threads and in place;
// empty and wrong slots and missing images.
#include "tests/engine/operators/creative_test_util.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/mp_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paint_chalk_test {

namespace {

using optest::Image;

// Empties the four paper slots after each test; the missing paper test relies on finding 510
// empty.
class PaintChalk : public optest::OperatorTest
{
protected:
    void TearDown() override
    {
        for (int s = 510; s <= 513; ++s)
            MP_FreeImageSlot(s);
        optest::OperatorTest::TearDown();
    }
};

struct SPaper
{
    int w, h;
    std::vector<unsigned char> px;
};

// Texels lie in 128..255, so the paper dims the chalk but never wipes it out. mt19937 with a plain
// modulus gives the same bytes with every standard library, which a distribution object would not
// promise.
SPaper MakePaper(int w, int h, unsigned seed)
{
    SPaper p{w, h, std::vector<unsigned char>(size_t(w) * h * 3)};
    std::mt19937 rng(seed);
    for (auto& v : p.px)
        v = static_cast<unsigned char>(128 + (rng() % 128));
    return p;
}

void PutPaper(int slot, const SPaper& p)
{
    auto* data = static_cast<unsigned char*>(std::malloc(p.px.size()));
    std::memcpy(data, p.px.data(), p.px.size());
    MP_UI_SetImageSlot(slot, p.w, p.h, data, 3);
}

struct SChalkSetting
{
    float type = 0.0f, details = 0.75f, fine = 0.5f, bleach = 1.0f, blend = 0.0f;
    float paper[3] = {0.05f, 0.25f, 0.2f};
};

MP_Params ChalkRecord(const SChalkSetting& s)
{
    MP_Params p = creativetest::Record(6);
    p.p[0][0] = s.type;
    p.p[1][0] = s.details;
    p.p[2][0] = s.fine;
    p.p[3][0] = s.bleach;
    p.p[4][0] = s.blend;
    for (int c = 0; c < 3; ++c)
        p.p[5][2 + c] = s.paper[c];
    return p;
}

// Runs the driver itself (the record as given) into a destination of 7s.
Image RunChalk(const Image& src, int W, int H, const MP_Params& rec, int expect = 0)
{
    // The driver takes non-const pointers, so it works on copies of picture and record. The 7s
    // make an untouched destination recognisable.
    Image in = src, out(src.size(), 7);
    MP_Params p = rec;
    EXPECT_EQ(MP_calcPixelChalkPaint(W, H, in.data(), out.data(), 6, 6, &p), expect);
    return out;
}

Image ChalkReference(const Image& src, int W, int H, const MP_Params& rec, const SPaper& paper)
{
    // Practically 1 / 65535: 65535 * 65537 is 2^32 - 1, so the product rounds to exactly 1.0f.
    const float inv = 65537.0f / 4294967296.0f;
    // The pre-pass runs the engine's own denoiser with a record filled here, so this test covers
    // what follows it, not the denoiser. `A` feeds chroma and edges; the composition goes back to
    // `src`.
    MP_Params d = rec;
    d.p[0][0] = 1.0f;
    for (int i = 0; i < 6; ++i) {
        d.p[1][2 * i] = 0.2f * float(i);
        d.p[1][2 * i + 1] = 1.0f;
    }
    d.p[2][0] = 0.0f;
    d.p[2][1] = 100.0f;
    std::memset(d.p[3], 0, sizeof d.p[3]);
    Image in = src, A(src.size());
    MP_calcPixelDeNoiseMinMax(W, H, in.data(), A.data(), 6, 6, &d);

    const size_t n = size_t(W) * H;
    const int m = int(rec.p[3][0] * 16384.0f);
    Image cb(src.size());
    for (size_t i = 0; i < n; ++i) {
        float f[3];
        for (int c = 0; c < 3; ++c)
            f[c] = float(((m * 65535 + A[i * 3 + c] * (16384 - m)) >> 14) + 1) * inv;
        const float len = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
        for (float& v : f)
            v /= len;
        // Scales the colour until its largest component is full, which keeps the hue and drops the
        // brightness. Unbleached (20000, 10000, 0) becomes about (65535, 32769, 3).
        const float k = 65535.0f / std::max(f[0], std::max(f[1], f[2]));
        for (int c = 0; c < 3; ++c)
            cb[i * 3 + c] = static_cast<unsigned short>(std::min(65535, int(f[c] * k)));
    }
    // More detail means a smaller exponent, from 0.9 at 0 down to 0.25 at 1, which lifts weak
    // edges. The table then cuts off 0.2 and stretches the rest back to full range: at exponent
    // 0.25 the entries up to 104 are zero, so those edges draw nothing.
    const float pw = (1.0f - std::sqrt(rec.p[1][0])) * 0.65f + 0.25f;
    std::vector<float> T(65536);
    for (int i = 0; i < 65536; ++i)
        T[size_t(i)] = std::max(0.0f, std::pow(float(i) * inv, pw) - 0.2f) / 0.8f * 65535.0f;
    auto sum = [&](int x, int y) {
        // Clamping repeats the border pixels, so the image border itself does not count as an
        // edge.
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        const unsigned short* p = &A[(size_t(y) * W + x) * 3];
        return p[0] + p[1] + p[2];
    };
    const float fine = rec.p[2][0];
    // Largest cone radius. The floor of 7 holds until the longer side passes 350 px; `fine` then
    // scales it from full at 0 to half at 1, so 48 x 36 at 0.5 gives 5.25.
    const float R = std::max(7.0f, float(std::max(W, H)) * 0.02f) * ((1.0f - fine) * 0.5f + 0.5f);
    std::vector<int> chalk(n, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int s = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    s += std::abs(sum(x, y) - sum(x + dx, y + dy));
            // Shift and division turn the sum over eight neighbours and three channels into a
            // mean, at most 65535, so the table index stays in range. The centre adds 0.
            const int v = int(T[size_t((s >> 3) / 3)]);
            // Stronger edges draw wider as well as brighter cones: at R = 5.25 a full edge has
            // radius 5, while a weak one whose radius is cut to 0 leaves no mark.
            const int r = int(float(v) * inv * R);
            if (v <= 0 || r <= 0)
                continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int tx = x + dx, ty = y + dy, d2 = dx * dx + dy * dy;
                    if (tx < 0 || tx >= W || ty < 0 || ty >= H || d2 >= r * r)
                        continue;
                    int& cell = chalk[size_t(ty) * W + tx];
                    // The cone falls with the squared distance: at r = 5 and 3 px away it keeps 1
                    // - 9 / 25 = 0.64 of its height. Taking the maximum makes the result
                    // independent of the order of the cones.
                    cell = std::max(cell, int((1.0f - float(d2) / float(r * r)) * float(v)));
                }
        }
    // The 0.05 keeps thirds from being cut to the paper before: 1 / 3 gives 1.05 and so paper 1.
    // Papers 1 and 2 use a smaller texture scale.
    const int tau = int(rec.p[0][0] * 3.0f + 0.05f);
    const float B = (fine * 20.0f + 2.0f) * (tau == 1 || tau == 2 ? 0.4f : 1.0f);
    const float M = float(std::max(W, H));
    for (int y = 0; y < H; ++y) {
        // tx is summed up step by step, while ty is computed afresh for each row. Both rounding
        // patterns matter for a byte-exact comparison. Dividing both by the longer side M keeps
        // the scale equal across and down.
        float tx = -0.5f * float(paper.w) * B;
        for (int x = 0; x < W; ++x, tx += float(paper.w) * B / M) {
            const float ty = (float(y) / M - 0.5f) * float(paper.h) * B;
            const int t = MP_BilinearGreen8WrapInt(tx, ty, paper.w, paper.h, paper.px.data());
            int& cell = chalk[size_t(y) * W + x];
            cell = ((t >> 2) * cell) >> 14;
        }
    }
    // Measured after the paper texture, so the brightest remaining chalk becomes full. A drawing
    // without edges has maximum 0, and the replacement 0.001 only avoids a division by zero.
    const int vmax = *std::max_element(chalk.begin(), chalk.end());
    float f = float(vmax) * inv;
    if (!(f > 0.0f))
        f = 0.001f;
    for (int& v : chalk)
        v = std::min(65535, int(float(v) * (1.0f / f)));
    Image out(src.size());
    const float e = rec.p[4][0];
    for (size_t i = 0; i < n; ++i) {
        const float C = float(chalk[i]) * inv;
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = static_cast<unsigned short>(
                int((float(src[i * 3 + c]) * e + rec.p[5][2 + c] * 65535.0f * (1.0f - e)) * (1.0f - C) +
                    float(cb[i * 3 + c]) * C));
    }
    return out;
}

// Coloured blocks with a few noisy ones: edges of every strength.
Image ChalkImage(int w, int h, unsigned seed)
{
    Image img = creativetest::Noise(w, h, seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blocks of 9 x 7 px; every block number with remainder 3 modulo 4 keeps its noise,
            // the others get one flat colour.
            const int block = (x / 9) * 3 + (y / 7);
            for (int c = 0; c < 3; ++c) {
                unsigned short& v = img[(size_t(y) * w + x) * 3 + c];
                if (block % 4 != 3)
                    v = static_cast<unsigned short>((block * (7919 + 1000 * c)) % 60000 + 2000);
            }
        }
    return img;
}

TEST_F(PaintChalk, FollowsTheStagesOnEveryPaper)
{
    // Each paper has its own size and seed, two of them not square, so a wrong slot or exchanged
    // sides would show up.
    const SPaper papers[4] = {MakePaper(16, 16, 1), MakePaper(23, 11, 2), MakePaper(9, 30, 3), MakePaper(32, 32, 4)};
    for (int s = 0; s < 4; ++s)
        PutPaper(510 + s, papers[s]);
    struct Case
    {
        int w, h, tau;
        SChalkSetting s;
    };
    const Case cases[] = {
        {48, 36, 0, {0.0f, 0.75f, 0.5f, 1.0f, 0.0f}},
        {40, 45, 1, {1.0f / 3.0f, 0.2f, 0.0f, 0.3f, 0.4f, {0.9f, 0.8f, 0.1f}}},
        {33, 20, 2, {2.0f / 3.0f, 1.0f, 1.0f, 0.0f, 1.0f}},
        {60, 41, 3, {1.0f, 0.5f, 0.3f, 0.6f, 0.2f, {0.2f, 0.4f, 0.9f}}},
    };
    for (const Case& c : cases) {
        const Image src = ChalkImage(c.w, c.h, unsigned(c.w));
        const MP_Params rec = ChalkRecord(c.s);
        const Image out = RunChalk(src, c.w, c.h, rec);
        EXPECT_EQ(out, ChalkReference(src, c.w, c.h, rec, papers[c.tau])) << "paper " << c.tau;
        EXPECT_EQ(optest::RunOp("MP_calcPixelChalkPaint", c.w, c.h, src, rec), out) << "dispatched";
    }
}

TEST_F(PaintChalk, FlatImageGivesThePaper)
{
    PutPaper(510, MakePaper(16, 16, 5));
    const int W = 30, H = 20;
    // No differences between neighbours means no cones and C = 0, so only paper and blend remain.
    // For blend 0.3 the first channel is 12000 + 2293.7, cut to 14293.
    const Image src = fusiontest::Flat(W, H, 40000, 20000, 10000);
    for (float blend : {0.0f, 0.3f, 1.0f}) {
        SChalkSetting s;
        s.blend = blend;
        const Image out = RunChalk(src, W, H, ChalkRecord(s));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], int(float(src[i]) * blend + s.paper[i % 3] * 65535.0f * (1.0f - blend)))
                << i << " blend " << blend;
    }
}

TEST_F(PaintChalk, FullBleachGivesWhiteChalk)
{
    PutPaper(510, MakePaper(16, 16, 6));
    const int W = 40, H = 30;
    const Image src = ChalkImage(W, H, 7);
    SChalkSetting s;
    s.bleach = 1.0f;
    // Black paper with blend 0 leaves nothing but chalk in the picture, so equal channels prove
    // that the chalk is white. The tolerance of 1 covers the cut to integers.
    s.paper[0] = s.paper[1] = s.paper[2] = 0.0f;
    const Image out = RunChalk(src, W, H, ChalkRecord(s));
    for (size_t i = 0; i < out.size(); i += 3) {
        EXPECT_LE(std::abs(out[i] - out[i + 1]), 1) << i / 3;
        EXPECT_LE(std::abs(out[i + 1] - out[i + 2]), 1) << i / 3;
    }
    EXPECT_GE(*std::max_element(out.begin(), out.end()), 65534);
    // Without bleaching the chalk keeps the hues.
    s.bleach = 0.0f;
    const Image coloured = RunChalk(src, W, H, ChalkRecord(s));
    int tinted = 0;
    for (size_t i = 0; i < coloured.size(); i += 3)
        tinted += std::abs(coloured[i] - coloured[i + 2]) > 1000;
    EXPECT_GT(tinted, 0);
}

TEST_F(PaintChalk, ThreadCountsAndInPlaceGiveTheSameBytes)
{
    PutPaper(510, MakePaper(16, 16, 8));
    const int W = 50, H = 170;  // cones reach across many bands
    const Image src = ChalkImage(W, H, 9);
    SChalkSetting s;
    // `fine` 0 gives the full radius of 7, the widest reach across band borders.
    s.fine = 0.0f;
    s.bleach = 0.5f;
    MP_Params rec = ChalkRecord(s);
    MP_InitThreadCount(1);
    const Image one = optest::RunOp("MP_calcPixelChalkPaint", W, H, src, rec);
    for (int threads : {3, 8}) {
        MP_InitThreadCount(threads);
        EXPECT_EQ(optest::RunOp("MP_calcPixelChalkPaint", W, H, src, rec), one) << threads;
        EXPECT_EQ(optest::RunInPlace("MP_calcPixelChalkPaint", W, H, src, rec), one) << threads;
    }
    // The layer method goes through the blend pass.
    rec.p[6][1] = 40.0f;
    const Image mixed = optest::RunOp("MP_calcPixelChalkPaint", W, H, src, rec);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(mixed[i], 0.6f * float(src[i]) + 0.4f * float(one[i]), 1.5f) << i;
}

TEST_F(PaintChalk, MissingPaperOrImagesLeaveTheDestination)
{
    const int W = 20, H = 14;
    const Image src = ChalkImage(W, H, 10);
    const Image untouched(src.size(), 7);
    EXPECT_EQ(RunChalk(src, W, H, ChalkRecord({}), -1), untouched);
    // A paper of 16-bit texels is not a chalk paper.
    auto* wide = static_cast<unsigned short*>(std::calloc(8 * 8 * 3, 2));
    MP_UI_SetImageSlot(510, 8, 8, wide, 6);
    EXPECT_EQ(RunChalk(src, W, H, ChalkRecord({}), -1), untouched);
    // A valid paper now replaces the 16-bit one, so the -1 in the loop comes from the allocations
    // alone; each of the first four must fail cleanly.
    PutPaper(510, MakePaper(8, 8, 11));
    for (int fail = 1; fail <= 4; ++fail) {
        MP_SetAllocFailAt(fail);
        EXPECT_EQ(RunChalk(src, W, H, ChalkRecord({}), -1), untouched) << fail;
    }
    MP_SetAllocFailAt(0);
}

}  // namespace

}  // namespace paint_chalk_test
