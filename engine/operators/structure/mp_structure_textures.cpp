#include "engine/operators/structure/mp_structure_textures.h"

namespace {

struct SSlotRange
{
    int first, last;
    int width, height;
    int bytesPerPixel = 3;
};

// 8-bit RGB groups of the structure operators, and the RGB48 groups (bokeh
// kernels, dust, structure light, toning).
constexpr SSlotRange kRanges[] = {
    {1, 1, 1000, 1000},      // moon
    {4, 10, 512, 512},       // cloth
    {11, 17, 512, 512},      // crack
    {18, 24, 512, 512},      // paper
    {25, 31, 512, 512},      // metal
    {32, 32, 576, 640, 6},   // snow sprite sheet
    {46, 52, 512, 512},      // linen
    {61, 67, 512, 512, 6},   // dust sheets
    {68, 99, 64, 64, 6},     // bokeh kernels
    {110, 139, 512, 512, 6},   // structure light
    {140, 171, 128, 128, 6},   // toning
    {200, 227, 512, 512},    // stone
    {240, 260, 320, 320},    // vignette
    {280, 291, 768, 768},    // double exposure
    {300, 329, 1024, 1024},  // film frame
    {340, 345, 1024, 1024},  // projection wall
    {400, 403, 1024, 1024},  // wave
    {520, 527, 512, 512},    // fog
    {600, 623, 1000, 1000},  // light: glow
    {630, 653, 1000, 1000},  // light: border
    {660, 677, 64, 64, 6},   // light bokeh kernels
    {680, 689, 1024, 1024},  // light: leaks
    {720, 737, 512, 512},    // firework
    {740, 763, 600, 600},    // light: spot
    {790, 799, 1000, 1000},  // light: window
    {930, 941, 1000, 1000},  // light: laser
    {1000, 1055, 512, 512},  // micro-structure groups
    {1200, 1223, 1024, 1024},  // light: bokeh glow
    {1230, 1253, 1024, 1024},  // light: neon lights
};

// Puzzle textures 33..39 each have their own size.
constexpr int kPuzzleSizes[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                                    {1024, 768}, {768, 1024}, {512, 512}};

}  // namespace

bool MP_StructureTextureFormat(int slot, int* width, int* height, int* bytesPerPixel)
{
    int w = 0, h = 0, bpp = 3;
    if (slot >= 33 && slot <= 39) {
        w = kPuzzleSizes[slot - 33][0];
        h = kPuzzleSizes[slot - 33][1];
    } else {
        for (const SSlotRange& r : kRanges)
            if (slot >= r.first && slot <= r.last) {
                w = r.width;
                h = r.height;
                bpp = r.bytesPerPixel;
                break;
            }
    }
    if (w == 0)
        return false;
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (bytesPerPixel)
        *bytesPerPixel = bpp;
    return true;
}

bool MP_StructureTexture::Acquire(int slot)
{
    Release();
    int w, h, bpp;
    if (!MP_StructureTextureFormat(slot, &w, &h, &bpp))
        return false;
    MP_ImageSlotView view{};
    if (!MP_HoldImageSlot(slot, &view))
        return false;
    if (!view.data || view.width != w || view.height != h || view.bytesPerPixel != bpp) {
        MP_ReleaseImageSlot(slot);
        return false;
    }
    m_slot = slot;
    data = static_cast<const unsigned char*>(view.data);
    width = w;
    height = h;
    return true;
}

void MP_StructureTexture::Release()
{
    if (m_slot >= 0)
        MP_ReleaseImageSlot(m_slot);
    m_slot = -1;
    data = nullptr;
    width = height = 0;
}

#include <cstring>

void MP_StructureBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                          const MP_Params* params, int comboRow, int geometryRow)
{
    SOperatorJob& job = g_StructureJob;
    std::memset(static_cast<void*>(&job), 0, sizeof job);
    job.width = width;
    job.height = height;
    job.source = source;
    job.dest = dest;
    job.layeropa = 1.0f;
    const float mode = params->p[comboRow][0];
    job.layertype = mode > 0.0f ? static_cast<int>(mode < 1000.0f ? mode : 1000.0f) : 0;
    const float opacity = params->p[comboRow][1];
    job.layeropa = opacity > 0.0f ? (opacity < 100.0f ? opacity * 0.01f : 1.0f) : 0.0f;
    job.geometryrow = geometryRow;
}

unsigned short* MP_StructureScratch(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // The bands write RGB48 whatever byte count the caller passes.
    return MP_GetBuffer(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6u);
}
