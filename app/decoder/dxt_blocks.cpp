/*
 * Decodes the top level of a DXT1, DXT3 or DXT5 DDS file into a 32-bit FreeImage bitmap. The
 * header check picks the coding, and loading then reads one row of 4 x 4 blocks at a time, in file
 * order and without seeking, so the handle must stand at the start of the file. Each block is
 * turned into four colours and, outside DXT1, 16 alphas, from which its pixels are looked up.
 */
#include "app/decoder/dxt_blocks.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters; widening before the
// shift keeps a high top byte out of the sign bit.
uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct SColour
{
    unsigned char r, g, b, a;
};

// 5-6-5 bits widened by repeating their high bits.
SColour Expand565(unsigned v)
{
    const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    // A 5-bit 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255, so full scale stays full.
    return SColour{ (unsigned char)(r << 3 | r >> 2), (unsigned char)(g << 2 | g >> 4),
                    (unsigned char)(b << 3 | b >> 2), 255 };
}

// The four colours of an 8-byte colour block. DXT1 blocks whose first
// colour is not above the second have three and transparent black; DXT3 and
// DXT5 blocks always four.
void BlockColours(const unsigned char* block, bool dxt1, SColour colours[4])
{
    const unsigned v0 = unsigned(block[0] | block[1] << 8), v1 = unsigned(block[2] | block[3] << 8);
    const SColour c0 = Expand565(v0), c1 = Expand565(v1);
    colours[0] = c0;
    colours[1] = c1;
    // The order of the raw 16-bit values selects the mode, so they are compared before widening
    // loses it. Divisions truncate: ends of 255 and 0 give 170 and 85.
    if (v0 > v1 || !dxt1) {
        colours[2] = SColour{ (unsigned char)((2 * c0.r + c1.r) / 3), (unsigned char)((2 * c0.g + c1.g) / 3),
                              (unsigned char)((2 * c0.b + c1.b) / 3), 255 };
        colours[3] = SColour{ (unsigned char)((c0.r + 2 * c1.r) / 3), (unsigned char)((c0.g + 2 * c1.g) / 3),
                              (unsigned char)((c0.b + 2 * c1.b) / 3), 255 };
    } else {
        colours[2] = SColour{ (unsigned char)((c0.r + c1.r) / 2), (unsigned char)((c0.g + c1.g) / 2),
                              (unsigned char)((c0.b + c1.b) / 2), 255 };
        colours[3] = SColour{ 0, 0, 0, 0 };
    }
}

// The 16 alphas of a DXT3 (4 bits each) or DXT5 (two ends and 3-bit
// indices into the steps between them) alpha block.
void BlockAlphas(int coding, const unsigned char* block, unsigned char alphas[16])
{
    if (coding == 3) {
        // The low half of each byte is the earlier pixel; times 17 maps 15 to 255.
        for (int i = 0; i < 16; ++i)
            alphas[i] = (unsigned char)(((block[i / 2] >> (4 * (i & 1))) & 15) * 17);
        return;
    }
    const unsigned a0 = block[0], a1 = block[1];
    unsigned steps[8] = { a0, a1, 0, 0, 0, 0, 0, 255 };
    // With ends 255 and 0 the six steps run from 219 down to 36, overwriting the preset 255 in the
    // last slot. Otherwise four steps are made, and the last two slots stay 0 and 255.
    if (a0 > a1) {
        for (unsigned i = 0; i < 6; ++i)
            steps[2 + i] = ((6 - i) * a0 + (1 + i) * a1 + 3) / 7;
    } else {
        for (unsigned i = 0; i < 4; ++i)
            steps[2 + i] = ((4 - i) * a0 + (1 + i) * a1 + 2) / 5;
        steps[6] = 0;
    }
    // The 48 index bits are joined first because an index can straddle bytes: pixel 2 uses bits 6
    // to 8.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alphas[i] = (unsigned char)steps[(bits >> (3 * i)) & 7];
}

} // namespace

namespace DxtBlocks {

int Coding(const unsigned char* header, int64_t size)
{
    if (size < 128)
        return 0;
    // (FreeImage takes uncompressed RGB first, whatever the code says)
    const uint32_t formatFlags = Le32(header + 80);
    if ((formatFlags & 0x40) || !(formatFlags & 0x4))
        return 0;
    if (std::memcmp(header + 84, "DXT1", 4) == 0)
        return 1;
    if (std::memcmp(header + 84, "DXT3", 4) == 0)
        return 3;
    if (std::memcmp(header + 84, "DXT5", 4) == 0)
        return 5;
    return 0;
}

FIBITMAP* Load(FreeImageIO* io, fi_handle handle)
{
    unsigned char header[128] = {};
    io->read_proc(header, 1, sizeof(header), handle);
    const int coding = Coding(header, sizeof(header));
    const uint32_t height = Le32(header + 12), width = Le32(header + 16);
    // The INT_MAX bound keeps the int casts valid and the rounding up to blocks below from
    // wrapping.
    if (!coding || width < 1 || height < 1 || width > INT_MAX || height > INT_MAX)
        return nullptr;
    FIBITMAP* dib =
        FreeImage_Allocate(int(width), int(height), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!dib)
        return nullptr;
    // The blocks cover the size rounded up to 4; what lies outside it is no
    // part of the picture.
    const unsigned blockBytes = coding == 1 ? 8 : 16;
    const uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
    std::vector<unsigned char> row(size_t(across) * blockBytes);
    for (uint32_t by = 0; by < down; ++by) {
        // The count is not looked at: the handle in main.cpp clears what a cut file cannot fill,
        // so missing blocks decode as zeros, not as the previous row's data.
        io->read_proc(row.data(), blockBytes, across, handle);
        for (uint32_t bx = 0; bx < across; ++bx) {
            const unsigned char* block = row.data() + size_t(bx) * blockBytes;
            // The colour half is the last 8 bytes: offset 0 in DXT1, 8 after the alphas otherwise.
            const unsigned char* colourBlock = block + blockBytes - 8;
            SColour colours[4];
            BlockColours(colourBlock, coding == 1, colours);
            unsigned char alphas[16];
            if (coding != 1)
                BlockAlphas(coding, block, alphas);
            const uint32_t indices = Le32(colourBlock + 4);
            for (int i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + uint32_t(i & 3), y = by * 4 + uint32_t(i >> 2);
                // At width 5 the second block supplies only column 4; writing its other columns
                // would leave the picture.
                if (x >= width || y >= height)
                    continue;
                const SColour& c = colours[(indices >> (2 * i)) & 3];
                // Scan lines are stored bottom-up, so the file's top row goes to the highest one.
                BYTE* pixel = FreeImage_GetScanLine(dib, int(height - 1 - y)) + size_t(x) * 4;
                pixel[FI_RGBA_RED] = c.r;
                pixel[FI_RGBA_GREEN] = c.g;
                pixel[FI_RGBA_BLUE] = c.b;
                pixel[FI_RGBA_ALPHA] = coding == 1 ? c.a : alphas[i];
            }
        }
    }
    return dib;
}

} // namespace DxtBlocks
