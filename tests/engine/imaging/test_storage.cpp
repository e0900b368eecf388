/*
 * Checks a transform that turns an interleaved 16-bit RGB buffer into three planes of 8 x 8 DCT
 * coefficients, and back. Images are encoded, then compared with a slow reference formula, with
 * the source samples or with the decoded result. Within a plane come the first coefficient of
 * every block, then the second of every block and so on in zigzag order, followed by the right
 * strip and the bottom rows as plain samples. The range tests use that layout to reach one
 * coefficient of one block, and expect values beyond its reach to be refused.
 */
#include "engine/imaging/mp_storage.h"

#include "engine/runtime/mp_settings.h"

#include "../../support/test_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The first settings argument is the thread count, so these tests let the transform use 8 threads.
class StorageTransform : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(8, 0, 0); }
};

// One value fills all three channels. The width is widened first so that the whole product is
// formed in size_t.
std::vector<unsigned short> Flat(int w, int h, unsigned short value)
{
    return std::vector<unsigned short>(size_t(w) * h * 3, value);
}

// Orthonormal 2-D DCT-II of the 8 x 8 block at (bx, by) of a plane, / 64.
double ReferenceCoefficient(const unsigned short* plane, int width, int bx, int by, int v, int u)
{
    const double pi = 3.14159265358979323846;
    double sum = 0.0;
    // bx and by count blocks, not pixels: block (1, 0) starts at sample 8 of row 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            sum += plane[size_t(by * 8 + y) * width + bx * 8 + x] * std::cos((2 * x + 1) * u * pi / 16) *
                   std::cos((2 * y + 1) * v * pi / 16);
    // The zero frequency needs the smaller factor to keep the basis orthonormal. For u = v = 0 the
    // factors multiply to 0.125, so a flat block of 30000 gives 64 * 30000 * 0.125 / 64 = 3750.
    const double au = u == 0 ? std::sqrt(0.125) : 0.5, av = v == 0 ? std::sqrt(0.125) : 0.5;
    return sum * au * av / 64.0;
}

// The mean coefficient is 30000 / 8 = 3750, stored with an offset of 32767 as 36517. The other 63
// are zero and so equal the bare offset. With one block per plane, each plane is 64 consecutive
// values. The round trip is exact here because 30000 is a multiple of 8.
TEST_F(StorageTransform, FlatBlockEncodesToItsMeanAndDecodesExactly)
{
    std::vector<unsigned short> image = Flat(8, 8, 30000);
    ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), 8, 8, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(image[c * 64], 36517) << c;
        for (int z = 1; z < 64; ++z)
            EXPECT_EQ(image[c * 64 + z], 32767) << c << " " << z;
    }
    ASSERT_EQ(MP_DecodeBufferFromStorage(image.data(), 8, 8, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    for (unsigned short v : image)
        ASSERT_EQ(v, 30000);
}

TEST_F(StorageTransform, RepeatedSavesDoNotDrift)
{
    // one flat block per level: the mean is kept to a step of 8; a truncating
    // decoder also loses a unit on many levels, and again at every later save
    const int levels = 1024;
    std::vector<unsigned short> image(size_t(8) * 8 * levels * 3);
    // Each group of 192 values is one 8 x 8 block of the tall image. Adding k & 63 makes the
    // levels cover every remainder modulo 8 and end exactly at 65535 for k = 1023.
    for (int k = 0; k < levels; ++k)
        for (int i = 0; i < 64 * 3; ++i)
            image[size_t(k) * 64 * 3 + i] = (unsigned short)(k * 64 + (k & 63));
    const std::vector<unsigned short> source = image;
    auto roundTrip = [&] {
        ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), 8, 8 * levels, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        ASSERT_EQ(MP_DecodeBufferFromStorage(image.data(), 8, 8 * levels, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    };
    roundTrip();
    const std::vector<unsigned short> once = image;
    // Half a step of 8 is the most that rounding may cost: level 260 is 32.5 steps, and either
    // neighbour, 256 or 264, is 4 away.
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_LE(std::abs(int(once[i]) - int(source[i])), 4) << i;
    // After the first save the levels already lie on representable steps, so two further saves
    // must reproduce them exactly, without any tolerance.
    roundTrip();
    roundTrip();
    EXPECT_EQ(image, once);
}

TEST_F(StorageTransform, ForwardTransformIsTheOrthonormalDctOverSixtyFour)
{
    const int w = 16, h = 8;
    // The first w * h random values serve as a single plane; the rest are dropped, since this
    // function takes planar data.
    std::vector<unsigned short> plane = TestImages::RandomRGB48(w, h, 7);
    plane.resize(size_t(w) * h);
    // The fill value makes a position that was never written differ from its expected coefficient.
    std::vector<unsigned short> out(plane.size(), 1234);
    MP_ForwardDCT8x8(plane.data(), out.data(), w, h);
    for (int b = 0; b < 2; ++b)
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
                // This function leaves coefficients at their block's own place in row order; the
                // zigzag grouping is not applied yet. The tolerance of one unit allows for
                // rounding to an integer.
                const double ref = ReferenceCoefficient(plane.data(), w, b, 0, v, u) + 32767.0;
                EXPECT_NEAR(out[size_t(v) * w + b * 8 + u], ref, 1.0) << b << " " << v << " " << u;
            }
}

TEST_F(StorageTransform, PlaneLayoutGroupsCoefficientsThenStripThenBottomRows)
{
    // 10 x 9: one block per plane, a right strip of 2 samples for rows 0..7,
    // then row 8 with 10 samples; each plane exactly 90 values
    const int w = 10, h = 9;
    const std::vector<unsigned short> source = TestImages::RandomRGB48(w, h, 3);
    std::vector<unsigned short> image = source;
    ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), w, h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    for (int c = 0; c < 3; ++c) {
        std::vector<unsigned short> plane(size_t(w) * h);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = source[i * 3 + c];
        // A plane holds 64 coefficients, 8 * 2 strip samples and 10 bottom samples: 64 + 16 + 10 =
        // 90.
        const unsigned short* enc = image.data() + c * 90;
        for (int z = 0; z < 64; ++z) {
            // A zigzag entry packs the row frequency times 8 plus the column frequency, so 16
            // means v = 2, u = 0.
            const int v = g_aZigZag8x8[z] >> 3, u = g_aZigZag8x8[z] & 7;
            EXPECT_NEAR(enc[z], ReferenceCoefficient(plane.data(), w, 0, 0, v, u) + 32767.0, 1.0) << z;
        }
        // The strip is stored row by row without gaps: sample (9, 7) lands at 64 + 14 + 1 = 79,
        // just before the bottom row at 80.
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 10; ++x)
                EXPECT_EQ(enc[64 + y * 2 + (x - 8)], plane[size_t(y) * w + x]);
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(enc[80 + x], plane[size_t(8) * w + x]);
    }
    EXPECT_EQ(g_aZigZag8x8[2], 8);   // (1, 0) after (0, 1)
    EXPECT_EQ(g_aZigZag8x8[3], 16);  // (2, 0)
}

// With a side below 8 no whole block fits, so encoding merely separates the channels and the round
// trip must be lossless.
TEST_F(StorageTransform, SmallImagesAreStoredAsPlanesInRowOrder)
{
    struct SSize
    {
        int w, h;
    };
    for (const SSize s : {SSize{7, 20}, SSize{20, 5}, SSize{1, 1}}) {
        // Packs both sides into one number for failure messages: 7 x 20 shows as 720.
        SCOPED_TRACE(s.w * 100 + s.h);
        const std::vector<unsigned short> source = TestImages::RandomRGB48(s.w, s.h, 11);
        std::vector<unsigned short> image = source;
        ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), s.w, s.h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        const size_t n = size_t(s.w) * s.h;
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(image[c * n + i], source[i * 3 + c]);
        ASSERT_EQ(MP_DecodeBufferFromStorage(image.data(), s.w, s.h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        EXPECT_EQ(image, source);
    }
}

TEST_F(StorageTransform, RoundTripStaysCloseAndInRange)
{
    struct SCase
    {
        const char* name;
        int w, h;
        bool noise;
        int tolerance;
    };
    // The gradient's size leaves a strip of 3 columns and 5 bottom rows beside its whole blocks,
    // and its largest sample, 40400 + 7600 + 10000 = 58000, does not wrap. Noise puts energy in
    // all frequencies, hence the wider tolerance.
    const SCase cases[] = {{"gradient", 203, 77, false, 32}, {"noise", 64, 40, true, 128}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned short> source(size_t(c.w) * c.h * 3);
        if (c.noise)
            source = TestImages::RandomRGB48(c.w, c.h, 5);
        else
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        source[(size_t(y) * c.w + x) * 3 + ch] =
                            (unsigned short)(x * 200 + y * 100 + ch * 5000);
        std::vector<unsigned short> image = source;
        ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), c.w, c.h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        ASSERT_EQ(MP_DecodeBufferFromStorage(image.data(), c.w, c.h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        int worst = 0;
        for (size_t i = 0; i < source.size(); ++i)
            worst = std::max(worst, std::abs(int(image[i]) - int(source[i])));
        EXPECT_LE(worst, c.tolerance);
        if (c.noise)
            EXPECT_GT(worst, 0);   // lossy
    }
}

// An unknown mode and a side of zero or less both report a bad size; a null pointer has its own
// code. Each call must fail before it writes to the image.
TEST_F(StorageTransform, BadArgumentsLeaveTheImageUnchanged)
{
    std::vector<unsigned short> image = TestImages::RandomRGB48(16, 16, 1);
    const std::vector<unsigned short> before = image;
    EXPECT_EQ(MP_EncodeBufferForStorage(image.data(), 16, 16, 7), MP_BADSIZE);
    EXPECT_EQ(MP_EncodeBufferForStorage(image.data(), 0, 16, MP_STORAGE_MODE_DCT), MP_BADSIZE);
    EXPECT_EQ(MP_DecodeBufferFromStorage(image.data(), 16, -1, MP_STORAGE_MODE_DCT), MP_BADSIZE);
    EXPECT_EQ(MP_EncodeBufferForStorage(nullptr, 16, 16, MP_STORAGE_MODE_DCT), MP_ZEROPOINTER);
    EXPECT_EQ(image, before);
}

// The reach of every coefficient: blocks of 0 and 65535 picked by the sign of
// each sample's weight give each position's extremes, and they pass the check
// within two units of its bounds.
TEST_F(StorageTransform, StoredCoefficientRangesHoldEveryImageAndNoMore)
{
    const double pi = 3.14159265358979323846;
    const int w = 16, h = 8;   // block 0 the position's highest, block 1 its lowest
    for (int z = 0; z < 64; ++z) {
        SCOPED_TRACE(z);
        const int v = g_aZigZag8x8[z] / 8, u = g_aZigZag8x8[z] % 8;
        std::vector<unsigned short> image(size_t(w) * h * 3);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // White under every positive weight and black under the others gives the largest
                // sum; the inverse gives the smallest. No weight is zero, because (2x + 1) * u
                // with u below 8 is never an odd multiple of 8.
                const bool positive =
                    std::cos((2 * x + 1) * u * pi / 16) * std::cos((2 * y + 1) * v * pi / 16) > 0.0;
                for (int c = 0; c < 3; ++c) {
                    image[(size_t(y) * w + x) * 3 + c] = positive ? 65535 : 0;
                    image[(size_t(y) * w + x + 8) * 3 + c] = positive ? 0 : 65535;
                }
            }
        ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), w, h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        // A successful check must leave the output index alone, so the marker has to survive.
        size_t bad = 12345;
        EXPECT_EQ(MP_CheckStoredBuffer(image.data(), w, h, MP_STORAGE_MODE_DCT, &bad), MP_SUCCESS);
        EXPECT_EQ(bad, 12345u);
        unsigned short lowest = 0, highest = 0;
        MP_StoredCoefficientRange(z, &lowest, &highest);
        // With two blocks, coefficient z of block 0 is at z * 2 and that of block 1 right after
        // it. For z = 0 the ideal values are 8191.875 + 32767 and 32767.
        EXPECT_GE(int(image[size_t(z) * 2]), int(highest) - 2);
        EXPECT_LE(int(image[size_t(z) * 2 + 1]), int(lowest) + 2);
    }
    // noise and flat extremes pass too
    for (unsigned short flat : {0, 65535}) {
        std::vector<unsigned short> image = Flat(24, 16, flat);
        ASSERT_EQ(MP_EncodeBufferForStorage(image.data(), 24, 16, MP_STORAGE_MODE_DCT), MP_SUCCESS);
        EXPECT_EQ(MP_CheckStoredBuffer(image.data(), 24, 16, MP_STORAGE_MODE_DCT, nullptr), MP_SUCCESS) << flat;
    }
    std::vector<unsigned short> noise = TestImages::RandomRGB48(203, 77, 9);
    ASSERT_EQ(MP_EncodeBufferForStorage(noise.data(), 203, 77, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    EXPECT_EQ(MP_CheckStoredBuffer(noise.data(), 203, 77, MP_STORAGE_MODE_DCT, nullptr), MP_SUCCESS);
}

// Stored values a transformed image cannot hold are found at their first
// place; strips and bottom rows hold samples and may be anything.
TEST_F(StorageTransform, StoredValuesNoImageGivesAreRefused)
{
    const int w = 20, h = 17;   // 2 x 2 blocks, a strip of 4, one bottom row
    // Coefficient z of block b in plane c is at c * plane + z * nb + b. A plane has 340 values, so
    // z = 5, b = 3 in the last plane is 680 + 20 + 3 = 703.
    const size_t plane = size_t(w) * h, nb = 4;
    std::vector<unsigned short> source(plane * 3);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (unsigned short)(i * 97);   // a raw gradient from 0, as a raw side file holds
    std::vector<unsigned short> encoded = source;
    ASSERT_EQ(MP_EncodeBufferForStorage(encoded.data(), w, h, MP_STORAGE_MODE_DCT), MP_SUCCESS);
    unsigned short low5 = 0, high5 = 0, low0 = 0, high0 = 0;
    MP_StoredCoefficientRange(5, &low5, &high5);
    MP_StoredCoefficientRange(0, &low0, &high0);
    // Guards the cases below: one below the low bound and one above the high bound must not wrap
    // around in 16 bits.
    ASSERT_GT(low5, 0);
    ASSERT_LT(high5, 65534);
    // Coefficients fill 0 to 255, the strip of 16 rows by 4 samples 256 to 319, and the bottom row
    // 320 to 339.
    const size_t strip = 64 * nb, bottom = strip + size_t(16) * 4;

    struct SCase
    {
        const char* name;
        std::vector<std::pair<size_t, unsigned short>> edits;   // index, value
        bool raw;             // the untransformed image instead
        size_t firstBad;      // SIZE_MAX: accepted
    };
    // Bounds are inclusive. Where two values are wrong, the lower index is reported, even though
    // the other lies in a later plane.
    const SCase cases[] = {
        {"as encoded", {}, false, SIZE_MAX},
        {"raw image", {}, true, 0},
        {"coefficient above its reach", {{2 * plane + 5 * nb + 3, (unsigned short)(high5 + 1)}}, false,
         2 * plane + 5 * nb + 3},
        {"coefficient below its reach", {{plane + 5 * nb + 1, (unsigned short)(low5 - 1)}}, false, plane + 5 * nb + 1},
        {"the first of two", {{plane + 2, (unsigned short)(low0 - 1)}, {2 * plane, 65535}}, false, plane + 2},
        {"a DC value above its reach", {{nb - 1, (unsigned short)(high0 + 1)}}, false, nb - 1},
        {"coefficients at their bounds", {{5 * nb, high5}, {5 * nb + 1, low5}}, false, SIZE_MAX},
        {"strip and bottom samples", {{strip, 65535}, {plane + strip + 3, 0}, {2 * plane + bottom, 65535}}, false,
         SIZE_MAX},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case edits a fresh copy, so edits do not carry over to the next one.
        std::vector<unsigned short> stored = c.raw ? source : encoded;
        for (const auto& [at, value] : c.edits)
            stored[at] = value;
        // Starting from SIZE_MAX lets one comparison cover both outcomes, as an accepted buffer
        // leaves the index unwritten.
        size_t bad = SIZE_MAX;
        const int result = MP_CheckStoredBuffer(stored.data(), w, h, MP_STORAGE_MODE_DCT, &bad);
        EXPECT_EQ(result, c.firstBad == SIZE_MAX ? MP_SUCCESS : MP_BADSTOREDVALUE);
        EXPECT_EQ(bad, c.firstBad);
    }
    // without blocks every value is a sample
    std::vector<unsigned short> small = Flat(7, 30, 65535);
    EXPECT_EQ(MP_CheckStoredBuffer(small.data(), 7, 30, MP_STORAGE_MODE_DCT, nullptr), MP_SUCCESS);
    EXPECT_EQ(MP_CheckStoredBuffer(nullptr, w, h, MP_STORAGE_MODE_DCT, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_CheckStoredBuffer(encoded.data(), w, h, 7, nullptr), MP_BADSIZE);
    EXPECT_EQ(MP_CheckStoredBuffer(encoded.data(), 0, h, MP_STORAGE_MODE_DCT, nullptr), MP_BADSIZE);
}

} // namespace
