#include "app/decoder/dds_rgb.h"

#include <climits>
#include <vector>

namespace {

uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A channel's mask as its lowest bit and width (0 for no channel); false
// for bits that are no single run or a run wider than 16 bits.
bool Channel(uint32_t mask, unsigned* shift, unsigned* width)
{
    *shift = 0;
    *width = 0;
    if (mask == 0)
        return true;
    *shift = unsigned(__builtin_ctz(mask));
    const uint32_t run = mask >> *shift;
    if (run & (run + 1)) // (not of the form 0...01...1)
        return false;
    *width = unsigned(__builtin_popcount(mask));
    return *width <= 16;
}

struct SLayout
{
    unsigned bits = 0;
    uint32_t masks[4] = {}; // red, green, blue, alpha (0 without one)
};

bool LayoutOf(const unsigned char* header, SLayout* layout)
{
    const uint32_t formatFlags = Le32(header + 80);
    if (!(formatFlags & 0x40))
        return false;
    layout->bits = Le32(header + 88);
    if (layout->bits != 8 && layout->bits != 16 && layout->bits != 24 && layout->bits != 32)
        return false;
    for (int c = 0; c < 3; ++c)
        layout->masks[c] = Le32(header + 92 + 4 * c);
    layout->masks[3] = (formatFlags & 0x1) ? Le32(header + 104) : 0;
    const uint32_t inside = layout->bits == 32 ? 0xFFFFFFFFu : (1u << layout->bits) - 1;
    // (channels may share bits: each takes its own)
    for (uint32_t mask : layout->masks) {
        unsigned shift, width;
        if (!Channel(mask, &shift, &width) || (mask & ~inside))
            return false;
    }
    return (layout->masks[0] | layout->masks[1] | layout->masks[2]) != 0;
}

} // namespace

namespace DdsRgb {

bool Readable(const unsigned char* header, int64_t size)
{
    SLayout layout;
    return size >= 128 && LayoutOf(header, &layout);
}

FIBITMAP* Load(FreeImageIO* io, fi_handle handle)
{
    unsigned char header[128] = {};
    io->read_proc(header, 1, sizeof(header), handle);
    SLayout layout;
    const uint32_t flags = Le32(header + 8), height = Le32(header + 12), width = Le32(header + 16);
    if (!LayoutOf(header, &layout) || width < 1 || height < 1 || width > INT_MAX || height > INT_MAX)
        return nullptr;
    // Rows of whole bytes, at the header's pitch where it gives one.
    const int64_t row = (int64_t(width) * layout.bits + 7) / 8;
    const int64_t pitch = (flags & 0x8) ? int64_t(int32_t(Le32(header + 20))) : row;
    if (pitch < row)
        return nullptr;
    unsigned shifts[4], widths[4];
    bool wide = false;
    for (int c = 0; c < 4; ++c) {
        Channel(layout.masks[c], &shifts[c], &widths[c]);
        wide = wide || widths[c] > 8;
    }
    // 8 bits a sample, or 16 where a channel has more than 8
    const bool alpha = layout.masks[3] != 0;
    FIBITMAP* dib = wide ? FreeImage_AllocateT(alpha ? FIT_RGBA16 : FIT_RGB16, int(width), int(height))
                         : FreeImage_Allocate(int(width), int(height), alpha ? 32 : 24, FI_RGBA_RED_MASK,
                                              FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!dib)
        return nullptr;
    const unsigned bytes = layout.bits / 8, channels = alpha ? 4 : 3;
    const uint64_t full = wide ? 65535 : 255;
    const int places[4] = { FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA };
    std::vector<unsigned char> line(static_cast<size_t>(row));
    for (uint32_t y = 0; y < height; ++y) {
        io->read_proc(line.data(), 1, unsigned(row), handle);
        if (y + 1 < height && pitch > row)
            io->seek_proc(handle, long(pitch - row), SEEK_CUR);
        BYTE* out = FreeImage_GetScanLine(dib, int(height - 1 - y));
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* in = line.data() + size_t(x) * bytes;
            uint32_t value = 0;
            for (unsigned i = 0; i < bytes; ++i)
                value |= uint32_t(in[i]) << (8 * i);
            // each channel's value of its own width to the nearest of the
            // bitmap's; a missing colour is 0
            for (unsigned c = 0; c < channels; ++c) {
                uint64_t sample = 0;
                if (widths[c]) {
                    const uint64_t top = (uint64_t(1) << widths[c]) - 1, v = (value >> shifts[c]) & top;
                    sample = (v * full + top / 2) / top;
                }
                if (wide)
                    reinterpret_cast<WORD*>(out)[size_t(x) * channels + c] = WORD(sample);
                else
                    out[size_t(x) * channels + unsigned(places[c])] = BYTE(sample);
            }
        }
    }
    FreeImage_SetTransparent(dib, alpha ? TRUE : FALSE);
    return dib;
}

} // namespace DdsRgb
