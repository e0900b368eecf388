#include "engine/imaging/mp_storage.h"

#include "engine/runtime/mp_settings.h"

#include "../../support/test_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class StorageTransform : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(8, 0, 0); }
};

std::vector<unsigned short> Flat(int w, int h, unsigned short value)
{
    return std::vector<unsigned short>(size_t(w) * h * 3, value);
}

// Orthonormal 2-D DCT-II of the 8 x 8 block at (bx, by) of a plane, / 64.
double ReferenceCoefficient(const unsigned short* plane, int width, int bx, int by, int v, int u)
{
    const double pi = 3.14159265358979323846;
    double sum = 0.0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            sum += plane[size_t(by * 8 + y) * width + bx * 8 + x] * std::cos((2 * x + 1) * u * pi / 16) *
                   std::cos((2 * y + 1) * v * pi / 16);
    const double au = u == 0 ? std::sqrt(0.125) : 0.5, av = v == 0 ? std::sqrt(0.125) : 0.5;
    return sum * au * av / 64.0;
}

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
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_LE(std::abs(int(once[i]) - int(source[i])), 4) << i;
    roundTrip();
    roundTrip();
    EXPECT_EQ(image, once);
}

TEST_F(StorageTransform, ForwardTransformIsTheOrthonormalDctOverSixtyFour)
{
    const int w = 16, h = 8;
    std::vector<unsigned short> plane = TestImages::RandomRGB48(w, h, 7);
    plane.resize(size_t(w) * h);
    std::vector<unsigned short> out(plane.size(), 1234);
    MP_ForwardDCT8x8(plane.data(), out.data(), w, h);
    for (int b = 0; b < 2; ++b)
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) {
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
        const unsigned short* enc = image.data() + c * 90;
        for (int z = 0; z < 64; ++z) {
            const int v = g_aZigZag8x8[z] >> 3, u = g_aZigZag8x8[z] & 7;
            EXPECT_NEAR(enc[z], ReferenceCoefficient(plane.data(), w, 0, 0, v, u) + 32767.0, 1.0) << z;
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 10; ++x)
                EXPECT_EQ(enc[64 + y * 2 + (x - 8)], plane[size_t(y) * w + x]);
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(enc[80 + x], plane[size_t(8) * w + x]);
    }
    EXPECT_EQ(g_aZigZag8x8[2], 8);   // (1, 0) after (0, 1)
    EXPECT_EQ(g_aZigZag8x8[3], 16);  // (2, 0)
}

TEST_F(StorageTransform, SmallImagesAreStoredAsPlanesInRowOrder)
{
    struct SSize
    {
        int w, h;
    };
    for (const SSize s : {SSize{7, 20}, SSize{20, 5}, SSize{1, 1}}) {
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

} // namespace
