/*
 * Pixel loops over tightly packed rows, with no stride or padding; the caller provides dst with
 * room for every pixel, three shorts each for RGB.
 */
#include "foundation/pixel_layouts.h"

#include <cstddef>

namespace Helper {

namespace {
std::size_t PixelCount(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    // Widened before multiplying, as 50000 x 50000 = 2500000000 would overflow a 32-bit int.
    return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
}
} // namespace

void ConvertARGB32ToRGB48(const QSize& size, const unsigned int* src, unsigned short* dst)
{
    if (src == nullptr || dst == nullptr)
        return;
    const std::size_t n = PixelCount(size);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned int p = src[i];
        // 257 is 0x101, so the byte repeats in both halves: 0x80 becomes 0x8080 and 0xFF reaches
        // the full 0xFFFF.
        dst[3 * i + 0] = static_cast<unsigned short>(((p >> 16) & 0xFFu) * 257u);
        dst[3 * i + 1] = static_cast<unsigned short>(((p >> 8) & 0xFFu) * 257u);
        dst[3 * i + 2] = static_cast<unsigned short>((p & 0xFFu) * 257u);
    }
}

void ConvertMono16ToRGB48(const QSize& size, const unsigned short* src, unsigned short* dst)
{
    if (src == nullptr || dst == nullptr)
        return;
    const std::size_t n = PixelCount(size);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned short g = src[i];
        // The buffers must not overlap: with dst equal to src, the first pixel would overwrite
        // src[1] before it is read.
        dst[3 * i + 0] = g;
        dst[3 * i + 1] = g;
        dst[3 * i + 2] = g;
    }
}

void ConvertRGB48ToMono16(const QSize& size, const unsigned short* src, unsigned short* dst)
{
    if (src == nullptr || dst == nullptr)
        return;
    const std::size_t n = PixelCount(size);
    for (std::size_t i = 0; i < n; ++i) {
        // Summed as unsigned since three channels reach 196605; equal channels g, g, g give back
        // exactly g.
        const unsigned sum = unsigned(src[3 * i]) + unsigned(src[3 * i + 1]) + unsigned(src[3 * i + 2]);
        dst[i] = static_cast<unsigned short>(sum / 3u);
    }
}

} // namespace Helper
