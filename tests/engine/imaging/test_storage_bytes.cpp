// The storage transform's bytes are part of the side-file format: encoding
// must give the same values as the files written so far, whatever the thread
// count and whether it encodes in place or into another buffer, and decoding
// those values must give the same image.

#include "engine/imaging/mp_storage.h"

#include "engine/runtime/mp_settings.h"

#include "../../support/test_images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// FNV-1a over the values' bytes.
uint64_t Digest(const std::vector<unsigned short>& v)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned short x : v)
        for (int b = 0; b < 2; ++b) {
            h ^= uint8_t(x >> (8 * b));
            h *= 1099511628211ull;
        }
    return h;
}

// A smooth ramp with noise on top, so that the coefficients span a range.
std::vector<unsigned short> Photo(int w, int h)
{
    std::vector<unsigned short> v = TestImages::RandomRGB48(w, h, 7u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned short& p = v[(size_t(y) * w + x) * 3 + c];
                p = static_cast<unsigned short>((x * 97 + y * 61 + c * 5000) % 50000 + (p >> 10));
            }
    return v;
}

struct SCase
{
    int width, height;
    uint64_t encoded, decoded;   // digests of the format as written so far
};

// Whole blocks only, an odd width and height (right strip and bottom rows),
// and an image smaller than one block (planes only).
const SCase kCases[] = {
    {64, 48, 2633899315616992978ull, 2617954948227740897ull},
    {203, 101, 1485486194826026023ull, 15546075719776302362ull},
    {13, 7, 15076248562629474767ull, 2753621382887589123ull},
};

TEST(StorageBytes, EncodingAndDecodingKeepTheirBytesAtAnyThreadCount)
{
    for (int threads : {1, 8}) {
        MP_InitSettings(threads, 0, 0);
        for (const SCase& c : kCases) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << threads << " threads");
            const std::vector<unsigned short> source = Photo(c.width, c.height);
            std::vector<unsigned short> inPlace = source;
            ASSERT_EQ(MP_EncodeBufferForStorage(inPlace.data(), c.width, c.height, MP_STORAGE_MODE_DCT), MP_SUCCESS);
            EXPECT_EQ(Digest(inPlace), c.encoded);

            std::vector<unsigned short> out(source.size(), 1);
            ASSERT_EQ(MP_EncodeBufferForStorageTo(source.data(), out.data(), c.width, c.height, MP_STORAGE_MODE_DCT),
                      MP_SUCCESS);
            EXPECT_EQ(out, inPlace);
            EXPECT_EQ(source, Photo(c.width, c.height));

            // decoding into another buffer gives the same image and keeps the stored values
            std::vector<unsigned short> decoded(source.size(), 1);
            ASSERT_EQ(MP_DecodeBufferFromStorageTo(inPlace.data(), decoded.data(), c.width, c.height,
                                                   MP_STORAGE_MODE_DCT),
                      MP_SUCCESS);
            EXPECT_EQ(out, inPlace);
            EXPECT_EQ(Digest(decoded), c.decoded);

            ASSERT_EQ(MP_DecodeBufferFromStorage(inPlace.data(), c.width, c.height, MP_STORAGE_MODE_DCT), MP_SUCCESS);
            EXPECT_EQ(Digest(inPlace), c.decoded);
        }
    }
}

TEST(StorageBytes, EncodingOrDecodingIntoNoBufferIsRefused)
{
    MP_InitSettings(8, 0, 0);
    const std::vector<unsigned short> source = Photo(16, 16);
    EXPECT_EQ(MP_EncodeBufferForStorageTo(source.data(), nullptr, 16, 16, MP_STORAGE_MODE_DCT), MP_ZEROPOINTER);
    std::vector<unsigned short> out(source.size(), 5);
    EXPECT_EQ(MP_EncodeBufferForStorageTo(nullptr, out.data(), 16, 16, MP_STORAGE_MODE_DCT), MP_ZEROPOINTER);
    EXPECT_EQ(MP_EncodeBufferForStorageTo(source.data(), out.data(), 16, 16, 7), MP_BADSIZE);
    EXPECT_EQ(out, std::vector<unsigned short>(source.size(), 5));
    EXPECT_EQ(MP_DecodeBufferFromStorageTo(source.data(), nullptr, 16, 16, MP_STORAGE_MODE_DCT), MP_ZEROPOINTER);
    EXPECT_EQ(MP_DecodeBufferFromStorageTo(nullptr, out.data(), 16, 16, MP_STORAGE_MODE_DCT), MP_ZEROPOINTER);
    EXPECT_EQ(MP_DecodeBufferFromStorageTo(source.data(), out.data(), 0, 16, MP_STORAGE_MODE_DCT), MP_BADSIZE);
    EXPECT_EQ(out, std::vector<unsigned short>(source.size(), 5));
}

} // namespace
