// Texture-structure overlays: cloth, linen, crack, stone and paper displace
// the sample point by a texture and emboss the colour; metal, wave and puzzle
// shade the image as a relief lit from a light position.

#include "engine/imaging/mp_samplers.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/operators/structure/mp_structure_textures.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"

#include <cmath>
#include <cstring>

namespace {

// Used as a template argument, so the kind is settled at compile time and the pixel loops carry no
// switch.
enum EOverlay
{
    eOV_CLOTH,  // also linen and crack
    eOV_STONE,
    eOV_PAPER,
    eOV_METAL,
    eOV_WAVE,
    eOV_PUZZLE,
};

// Values of the run beside the module's job record (read-only in the passes).
struct SOverlayRun
{
    // Borrowed from the slot that RunOverlay holds; it is valid only while that run lasts.
    const unsigned char* tex;     // 8-bit texture
    const unsigned short* tex16;  // stone: the rotated 16-bit copy
    int tw, th;
    float sx, sy;  // texture point = (x * sx - ox, y * sy - oy)
    float ox, oy;
    float e;       // emboss
    // Exactly 0 is a special value: cloth and stone then take the pixel itself and do not sample.
    float a;       // displacement in pixels
    float tint[3];
    float lx, ly, lnorm;  // light and lx^2 + ly^2 + 1
    float sqrte, shadek;  // sqrt(e) and sqrt(e / 0.4)
};
// RunOverlay clears and fills this under the operator lock; the bands and the puzzle table task
// read it.
SOverlayRun s_overlay;

float (&PuzzleTable)[MP_CURVE_TABLE_SIZE] = MP_SharedFloatTable;

// Can be negative or lie past the texture's end, because the tiled mappings put the origin at the
// image centre; hence the wrapping samplers.
inline float TexX(const SOverlayRun& r, int x)
{
    return static_cast<float>(x) * r.sx - r.ox;
}
inline float TexY(const SOverlayRun& r, int y)
{
    return static_cast<float>(y) * r.sy - r.oy;
}

// Displaced points can fall outside the picture; the sampler is given the image size to clamp them
// to.
inline MP_RGBFloat Sample(const SOperatorJob& job, float x, float y)
{
    return MP_BilinearRGB16Clamp(x, y, job.width, job.height, job.source);
}

// Lit relief: mix toward white or black by O, then the shade.
inline void Relief(const MP_RGBFloat& c, float O, float shade, float F[3])
{
    // With c = 0.5 and shade 1, O = 0.2 gives 0.6 and O = -0.2 gives 1.2 * 0.5 - 0.2 = 0.4.
    F[0] = ((1.0f - O) * c.r + O) * shade;
    F[1] = ((1.0f - O) * c.g + O) * shade;
    F[2] = ((1.0f - O) * c.b + O) * shade;
}

// Cosine between the surface normal (nx, ny, 1) and the light (lx, ly, 1). The squared length of
// the light comes ready from SetLight. A surface turned away from the light gives 0, not a
// negative value that would become bright again when squared.
inline float LightCosine(const SOverlayRun& r, float nx, float ny)
{
    const float L = nx * r.lx + ny * r.ly + 1.0f;
    return L > 0.0f ? L / std::sqrt((nx * nx + ny * ny + 1.0f) * r.lnorm) : 0.0f;
}

// Puzzle: brightness factor of the relief lit from (lx, ly, 1).
inline float PuzzleFactor(const SOverlayRun& r, int x, int y)
{
    const MP_RGBFloat T = MP_BilinearRGB8Wrap(TexX(r, x), TexY(r, y), r.tw, r.th, r.tex);
    // Red and blue tilt a normal of (w, v, 2), so the relief is shallow. With w, v and the light
    // offsets all within 0.5 of zero, L is at least 1.5 and needs no test for a negative value.
    // Flat texture under a centred light gives K = 1.
    const float w = T.r - 0.5f, v = T.b - 0.5f;
    const float L = w * r.lx + v * r.ly + 2.0f;
    const float K = L / std::sqrt((w * w + v * v + 4.0f) * r.lnorm);
    return PuzzleTable[MP_TableIndex(K * 65535.0f)];
}

// Cloth's effect at pixel (x, y) from the texture's green G (units): the
// emboss factor and the source sampled at the displaced point.
inline void ClothFromGreen(const SOperatorJob& job, const SOverlayRun& r, int x, int y, float G, const float S[3],
                           float F[3])
{
    // The texture is neutral at G = 1 / 1.8 = 0.556. With e = 0.5, G = 0 darkens to 0.5 and G = 1
    // brightens to 1.4.
    const float f = 1.0f - r.e + 1.8f * G * r.e;
    MP_RGBFloat c;
    if (r.a == 0.0f) {
        // No displacement: the pixel itself (also when writing in place).
        c = MP_RGBFloat{S[0], S[1], S[2]};
    } else {
        // Ranges from -a to a and is 0 at G = 0.5. Applied with opposite signs to x and y, it
        // moves the point along one diagonal.
        const float d = (2.0f * G - 1.0f) * r.a;
        c = Sample(job, static_cast<float>(x) - d, static_cast<float>(y) + d);
    }
    F[0] = c.r * f;
    F[1] = c.g * f;
    F[2] = c.b * f;
}

// Effect colour of pixel (x, y) in units; S is the source pixel in units.
// For the wave the relief's factors are returned in O and shade.
template <int Kind>
inline void OverlayEffect(const SOperatorJob& job, int x, int y, const float S[3], float F[3], float* O = nullptr,
                          float* shade = nullptr, MP_RGBFloat* sample = nullptr)
{
    const SOverlayRun& r = s_overlay;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if constexpr (Kind == eOV_CLOTH) {
        ClothFromGreen(job, r, x, y, MP_BilinearGreen8Wrap(TexX(r, x), TexY(r, y), r.tw, r.th, r.tex), S, F);
    } else if constexpr (Kind == eOV_STONE) {
        const float G = MP_BilinearGreen16Wrap(TexX(r, x), TexY(r, y), r.tw, r.th, r.tex16);
        // As for cloth, but neutral at G = 0.4; with e = 0.5 and G = 1 the factor is 1.75.
        const float f = 1.0f - r.e + 2.5f * G * r.e;
        MP_RGBFloat c;
        if (r.a == 0.0f) {
            // No displacement: the pixel itself (also when writing in place).
            c = MP_RGBFloat{S[0], S[1], S[2]};
        } else {
            const float d = (2.0f * G - 1.0f) * r.a;
            c = Sample(job, fx - d, fy + d);
        }
        F[0] = c.r * f;
        F[1] = c.g * f;
        F[2] = c.b * f;
    } else if constexpr (Kind == eOV_PAPER) {
        const MP_RGBFloat T = MP_BilinearRGB8Wrap(TexX(r, x), TexY(r, y), r.tw, r.th, r.tex);
        // Red moves the point across and blue moves it down or up; green is left for the emboss
        // below.
        const MP_RGBFloat c = Sample(job, fx + (2.0f * T.r - 1.0f) * r.a, fy - (2.0f * T.b - 1.0f) * r.a);
        const float base = r.e * T.g, keep = 1.0f - r.e;
        F[0] = c.r * (r.tint[0] * base + keep);
        F[1] = c.g * (r.tint[1] * base + keep);
        F[2] = c.b * (r.tint[2] * base + keep);
    } else if constexpr (Kind == eOV_METAL) {
        const MP_RGBFloat T = MP_BilinearRGB8Wrap(TexX(r, x), TexY(r, y), r.tw, r.th, r.tex);
        // Red and blue become slopes from 8 to -8, with 0.5 as flat. They serve both as
        // displacement and as surface normal, so bends and shading match.
        const float nx = 8.0f - 16.0f * T.r, ny = 8.0f - 16.0f * T.b;
        // The shift grows with the emboss as well as the displacement. With e = 0.4 and a = 16, D
        // is 6.4 and the steepest slope moves the point by 51.2 pixels.
        const float D = r.a * r.e;
        const MP_RGBFloat c = Sample(job, fx - nx * D, fy + ny * D);
        const float K = LightCosine(r, nx, ny);
        const float N = 2.0f * T.g - 1.0f;
        const float o = N * r.sqrte;
        // At e = 0 this is 1 and o is 0, so the colour passes unchanged. At e = 0.4 with N = 0 and
        // K = 1 it is 0.6 + 1 = 1.6.
        const float sh = 1.0f - r.e + N * r.e + K * K * r.shadek;
        Relief(c, o, sh, F);
    } else if constexpr (Kind == eOV_WAVE) {
        const MP_RGBFloat T = MP_BilinearRGB8Wrap(TexX(r, x), TexY(r, y), r.tw, r.th, r.tex);
        const float nx = 8.0f - 16.0f * T.r, ny = 8.0f - 16.0f * T.b;
        const float D = r.a * r.e;
        const MP_RGBFloat c = Sample(job, fx - nx * D, fy + ny * D);
        const float K = LightCosine(r, nx, ny);
        // Unlike metal, the relief height comes from the mean of the sampled picture colour, not
        // from the texture's green; a mean of 0.5 is neutral.
        const float N = 2.0f * (c.r + c.g + c.b) * 0.33333f - 1.0f;
        const float o = N * r.sqrte;
        const float sh = 1.0f - r.e + N * r.e + K * K * r.shadek;
        Relief(c, o, sh, F);
        // The three outputs go together: a caller that passes O must pass shade and sample too.
        if (O) {
            *O = o;
            *shade = sh;
            *sample = c;
        }
    } else {
        const float B = PuzzleFactor(r, x, y);
        F[0] = B * S[0];
        F[1] = B * S[1];
        F[2] = B * S[2];
    }
}

// All kinds but the puzzle can read neighbouring pixels, so source and dest must differ for them,
// except when cloth or stone runs with a = 0.
template <int Kind>
void OverlayPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            float S[3], F[3];
            MP_UnitLoad(S, in);
            if constexpr (Kind == eOV_WAVE) {
                float O, sh;
                MP_RGBFloat c;
                OverlayEffect<Kind>(job, x, y, S, F, &O, &sh, &c);
                // Wave rebuilds the relief from the returned factors with the shade already scaled
                // to 16 bits, then limits and cuts off the fraction, instead of going through
                // MP_UnitStore.
                const float s65 = sh * 65535.0f;
                const float v[3] = {((1.0f - O) * c.r + O) * s65, ((1.0f - O) * c.g + O) * s65,
                                    ((1.0f - O) * c.b + O) * s65};
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<unsigned short>(static_cast<int>(MP_ClampF(v[k], 0.0f, 65535.0f)));
            } else if constexpr (Kind == eOV_PUZZLE) {
                // B x the 16-bit value itself, limited to full scale.
                const float B = PuzzleFactor(s_overlay, x, y);
                for (int k = 0; k < 3; ++k) {
                    const float v = B * static_cast<float>(in[k]);
                    // B reaches 1.2, so bright pixels can pass full scale; it is not negative, so
                    // no lower limit is needed.
                    out[k] = static_cast<unsigned short>(static_cast<int>(v < 65535.0f ? v : 65535.0f));
                }
            } else {
                OverlayEffect<Kind>(job, x, y, S, F);
                for (int k = 0; k < 3; ++k)
                    out[k] = MP_UnitStore(MP_ClampF(F[k], 0.0f, 1.0f));
            }
        }
    }
}

// Hands the effect colour to MP_FrameBlendRows for mixing. S replaces the pixel read, but
// displaced samples still come from job.source.
template <int Kind>
void OverlayLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        OverlayEffect<Kind>(job, x, y, S, F);
        return 1.0f;
    });
}

}  // namespace

namespace {

// The wrapped taps of the 8-bit texture for a band: a column's taps and
// weight are the same on every row, so they are worked out once per band (the
// wrap's remainder was most of a pixel's time), a row's once per row. Same
// taps and weights as MP_SamplerWrapTaps, so the same green.
struct SClothColumns
{
    // Each band call has its own object, so the current row and the column list are not shared
    // between threads.
    int* cols = nullptr;  // per column: first and second tap (values, x 3), weight
    std::size_t r0 = 0, r1 = 0;  // the row's two texture rows (values)
    int wy = 0;
    // -1 means no row has been set up yet, so the first pixel of a layered band triggers Row.
    int row = -1;

    ~SClothColumns() { MP_Free(cols); }

    // False for an empty texture, a width of zero or less, or failed memory; the caller then falls
    // back to sampling each pixel. Call it once per object, since a second call would overwrite
    // cols without freeing it.
    bool Begin(const SOverlayRun& r, int width)
    {
        if (MP_SamplerEmpty(r.tw, r.th, r.tex) || width <= 0)
            return false;
        cols = static_cast<int*>(MP_Alloc(static_cast<std::uint64_t>(width) * 3u * sizeof(int)));
        if (!cols)
            return false;
        for (int x = 0; x < width; ++x) {
            int i0, i1;
            float f;
            MP_SamplerWrapAxis(TexX(r, x), r.tw, i0, i1, f);
            // Stored as offsets in values, so Green needs no multiplication per tap: in a texture
            // 512 wide, the taps 511 and 0 become 1533 and 0.
            cols[3 * x] = i0 * 3;
            cols[3 * x + 1] = i1 * 3;
            cols[3 * x + 2] = MP_SamplerWeight14(f);
        }
        return true;
    }

    // Must run before Green for every new row, as Green takes r0, r1 and wy from here.
    void Row(const SOverlayRun& r, int y)
    {
        int i0, i1;
        float f;
        MP_SamplerWrapAxis(TexY(r, y), r.th, i0, i1, f);
        r0 = static_cast<std::size_t>(i0) * static_cast<std::size_t>(r.tw) * 3u;
        r1 = static_cast<std::size_t>(i1) * static_cast<std::size_t>(r.tw) * 3u;
        wy = MP_SamplerWeight14(f);
        row = y;
    }

    // Green of column x on the current row, in units.
    float Green(const unsigned char* tex, int x) const
    {
        const int* c = cols + 3 * x;
        // Green is the second byte of each RGB pixel; the offsets count from the start of a pixel.
        const unsigned char* g = tex + 1;
        // The order is both rows of the first column, then both rows of the second, with the
        // column weight before the row weight. The mix is on the 16-bit scale, so it is divided by
        // 65535 below.
        const int v = MP_SamplerMix8(g[r0 + c[0]], g[r1 + c[0]], g[r0 + c[1]], g[r1 + c[1]], c[2], wy);
        return static_cast<float>(v) * MP_INV65535;
    }
};

}  // namespace

// The band tasks of cloth, linen and crack.
void MP_calcStructureClothLayeredBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SOverlayRun& r = s_overlay;
    SClothColumns cols;
    // The general band gives the same picture, only more slowly, so failed memory does not fail
    // the run.
    if (!cols.Begin(r, job.width)) {
        OverlayLayeredBand<eOV_CLOTH>(t);
        return;
    }
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        // The blend loop supplies only pixel positions, so a new row is recognised by its number.
        if (y != cols.row)
            cols.Row(r, y);
        ClothFromGreen(job, r, x, y, cols.Green(r.tex, x), S, F);
        return 1.0f;
    });
}

// Same steps as OverlayPlainBand for cloth, but the green comes from the column list, set once per
// row.
void MP_calcStructureClothPlainBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const SOverlayRun& r = s_overlay;
    SClothColumns cols;
    if (!cols.Begin(r, job.width)) {
        OverlayPlainBand<eOV_CLOTH>(t);
        return;
    }
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        cols.Row(r, y);
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const unsigned short* in = job.source + row;
        unsigned short* out = job.dest + row;
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            float S[3], F[3];
            MP_UnitLoad(S, in);
            ClothFromGreen(job, r, x, y, cols.Green(r.tex, x), S, F);
            for (int k = 0; k < 3; ++k)
                out[k] = MP_UnitStore(MP_ClampF(F[k], 0.0f, 1.0f));
        }
    }
}

namespace {

// Brightness curve over the cosine K: K^(4e) * 1.2. With e = 0 every entry is 1.2; with e = 1, K =
// 0.9 gives 0.656 * 1.2 = 0.787.
void PuzzleTableTask(TaskFuncParams t)
{
    const float ex = 4.0f * s_overlay.e;
    for (int i = t.y0; i < t.y1; ++i)
        PuzzleTable[i] = std::pow(static_cast<float>(i) / 65535.0f, ex) * 1.2f;
}

// What tells one operator from another: its effect, its texture slots and its parameter rows.
// RunOverlay does the rest.
struct SOverlayKind
{
    int kind;
    int firstSlot;
    // The highest index, not the number of textures: 6 means seven slots.
    int types;       // texture index = (int)(p0 * types + 0.05)
    int comboRow;
    int geometryRow;
    bool mtCopy;     // copy the result by MP_MT_CopyRGB48
};

// Cloth gets the bands with the precomputed columns; they come back to the generic ones only when
// Begin fails.
template <int Kind>
void RunBands(SOperatorJob& job, MP_Params* params, int height)
{
    TaskFunc layered = OverlayLayeredBand<Kind>, plain = OverlayPlainBand<Kind>;
    if constexpr (Kind == eOV_CLOTH) {
        layered = MP_calcStructureClothLayeredBand;
        plain = MP_calcStructureClothPlainBand;
    }
    MP_StructureRunPasses(MP_StructureLayered(job, params) ? layered : plain, params, &job, height, eSC_FOURTH);
}

// Centred tiled mapping: one tile spans min(W, H) / scale pixels; stone's
// tiles are twice as large and shifted by the origin offset.
void TiledMapping(SOverlayRun& r, int width, int height, float scale, float divisor, float offx, float offy)
{
    // Needs tw and th to be set. For a 512 texture on 4000 x 2000 with scale 1 and divisor 1, sx
    // is 0.256 and ox is 512, so a tile spans 2000 pixels and column 2000 falls on texture column
    // 0.
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float m = (W < H ? W : H) * divisor;
    r.sx = static_cast<float>(r.tw) * scale / m;
    r.sy = static_cast<float>(r.th) * scale / m;
    r.ox = W * 0.5f * r.sx + static_cast<float>(r.tw) * offx;
    r.oy = H * 0.5f * r.sy + static_cast<float>(r.th) * offy;
}

// Sliders at 0.5 put the light straight above (0, 0, 1), with lnorm = 1.
void SetLight(SOverlayRun& r, const MP_Params* params, int row)
{
    r.lx = MP_SliderValue(params, row, 0) - 0.5f;
    r.ly = MP_SliderValue(params, row, 1) - 0.5f;
    r.lnorm = r.lx * r.lx + r.ly * r.ly + 1.0f;
}

// Order of a run: check, lock, texture, output image, values of the kind, geometry and job, bands,
// copy. Returns the check's code, -1 when a texture, memory or the rotation fails, or the abort
// code.
int RunOverlay(const SOverlayKind& overlay, int width, int height, unsigned short* source, unsigned short* dest,
               MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const int index = static_cast<int>(MP_SliderValue(params, 0) * static_cast<float>(overlay.types) + 0.05f);
    MP_StructureTexture tex;
    if (!tex.Acquire(overlay.firstSlot + index))
        return -1;
    // The displacement is in pixels and is multiplied by this factor. A negative or NaN factor
    // becomes 0 and switches the displacement off.
    const float psf = params->previewscalingfactor > 0.0f ? params->previewscalingfactor : 0.0f;
    const float p1 = MP_SliderValue(params, 1), p2 = MP_SliderValue(params, 2), p3 = MP_SliderValue(params, 3);

    SOverlayRun& r = s_overlay;
    // Also sets the defaults: wave and puzzle give no ox and oy and rely on these being 0, so
    // their texture starts at the image corner.
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.tex = tex.data;
    r.tw = tex.width;
    r.th = tex.height;
    // Stone without displacement writes straight into the destination.
    const bool direct = overlay.kind == eOV_STONE && p3 < 0.001f;
    unsigned short* scratch = direct ? dest : MP_StructureScratch(width, height);
    if (!scratch)
        return -1;

    unsigned short* copy = nullptr;
    unsigned short* rotated = nullptr;
    // Holds references to the two pointers, so blocks allocated further down are freed on every
    // return path, including the failures inside the switch.
    struct SFreeBlocks
    {
        unsigned short*& a;
        unsigned short*& b;
        ~SFreeBlocks()
        {
            MP_Free(a);
            MP_Free(b);
        }
    } freeBlocks{copy, rotated};

    switch (overlay.kind) {
    case eOV_CLOTH:
        r.e = p2;
        r.a = 20.0f * p3 * psf;
        TiledMapping(r, width, height, 1.0f + 5.0f * p1, 1.0f, 0.0f, 0.0f);
        break;
    case eOV_STONE: {
        r.e = p2;
        // Forced to exactly 0 in direct mode. A tiny remainder would make the bands sample
        // neighbours, which may already be overwritten when source and dest are the same image.
        r.a = direct ? 0.0f : 20.0f * p3 * psf;
        // Divisor 2 doubles the tile size. The origin offset is in parts of a tile, and sliders at
        // 0.5 give none.
        TiledMapping(r, width, height, 1.0f + 3.0f * p1, 2.0f, MP_SliderValue(params, 5, 0) - 0.5f,
                     MP_SliderValue(params, 5, 1) - 0.5f);
        const std::uint64_t values = static_cast<std::uint64_t>(r.tw) * static_cast<std::uint64_t>(r.th) * 3u;
        copy = static_cast<unsigned short*>(MP_Alloc(values * 2u));
        rotated = static_cast<unsigned short*>(MP_Alloc(values * 2u));
        if (!copy || !rotated)
            return -1;
        // Widens to 16 bits for the rotation; 255 becomes 65280.
        for (std::uint64_t i = 0; i < values; ++i)
            copy[i] = static_cast<unsigned short>(tex.data[i] * 256u);
        if (MP_MT_WarpRGB48(r.tw, r.th, copy, rotated, MP_SliderValue(params, 4) * 0.5f + 0.5f, 0.5f, 0.0f, 0.5f,
                            0.5f, 1) != 0)
            return -1;
        // The bands read the rotated copy through tex16, not tex, so the block has to live until
        // they have finished.
        r.tex16 = rotated;
        break;
    }
    case eOV_PAPER: {
        r.e = p2;
        // Paper uses one slider for both, so emboss and displacement grow together.
        r.a = 30.0f * p2 * psf;
        TiledMapping(r, width, height, 1.0f + 5.0f * p1, 1.0f, 0.0f, 0.0f);
        float tmax = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float v = MP_SliderValue(params, 3, 2 + k);
            // The floor keeps tmax above zero, so a black tint does not divide by zero.
            r.tint[k] = v > 0.001f ? v : 0.001f;
            tmax = r.tint[k] > tmax ? r.tint[k] : tmax;
        }
        // Scales by the strongest channel and adds 0.5, so the tint only shifts the colour
        // balance: (1, 0.5, 0) becomes (1.5, 1.0, 0.501).
        for (int k = 0; k < 3; ++k)
            r.tint[k] = r.tint[k] / tmax + 0.5f;
        break;
    }
    case eOV_METAL:
        // At most 0.4 for a slider of 0..1, which lets shadek below reach exactly 1 at full
        // strength.
        r.e = 0.4f * p2;
        r.a = 16.0f * p3 * psf;
        TiledMapping(r, width, height, 1.0f + 1.5f * p1, 1.0f, 0.0f, 0.0f);
        SetLight(r, params, 4);
        break;
    case eOV_WAVE:
        r.e = 0.4f * p1;
        r.a = 256.0f * p2 * psf;
        // One texture is stretched over the whole image, whatever its proportions.
        r.sx = static_cast<float>(r.tw) / static_cast<float>(width);
        r.sy = static_cast<float>(r.th) / static_cast<float>(height);
        SetLight(r, params, 3);
        break;
    case eOV_PUZZLE: {
        // Becomes the exponent 4e of the puzzle table; the scale repeats the texture one to four
        // times each way.
        r.e = p2;
        const float scale = 1.0f + 3.0f * p1;
        r.sx = scale * static_cast<float>(r.tw) / static_cast<float>(width);
        r.sy = scale * static_cast<float>(r.th) / static_cast<float>(height);
        SetLight(r, params, 3);
        break;
    }
    }
    // Must follow the switch, which sets e.
    r.sqrte = std::sqrt(r.e);
    r.shadek = std::sqrt(r.e / 0.4f);

    MP_calcGeometryPrepare(width, height, overlay.geometryRow, params);
    MP_StructureBeginJob(width, height, source, scratch, params, overlay.comboRow, overlay.geometryRow);
    SOperatorJob& job = g_StructureJob;
    // Only PuzzleFactor reads this table. The task takes e from s_overlay, so it runs after the
    // switch and before the bands.
    if (overlay.kind == eOV_PUZZLE)
        MP_StructureRunTablePass(PuzzleTableTask, params, &job, MP_GetThreadCount());
    // Turns the run-time kind into the template argument.
    switch (overlay.kind) {
    case eOV_CLOTH: RunBands<eOV_CLOTH>(job, params, height); break;
    case eOV_STONE: RunBands<eOV_STONE>(job, params, height); break;
    case eOV_PAPER: RunBands<eOV_PAPER>(job, params, height); break;
    case eOV_METAL: RunBands<eOV_METAL>(job, params, height); break;
    case eOV_WAVE: RunBands<eOV_WAVE>(job, params, height); break;
    default: RunBands<eOV_PUZZLE>(job, params, height); break;
    }
    const int aborted = MP_FrameAbortCode();
    // An aborted run leaves dest untouched when scratch was used; a direct run has its result in
    // dest already.
    if (aborted != MP_SUCCESS || direct)
        return aborted;
    if (overlay.mtCopy)
        MP_MT_CopyRGB48(scratch, dest, width, height);
    else
        std::memcpy(dest, scratch, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 6u);
    return 0;
}

}  // namespace

// Slots 4 to 10. Rows 0 to 3 hold the sliders, so combo and geometry follow in 4 and 5.
int MP_calcPixelStructureCloth(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_CLOTH, 4, 6, 4, 5, true}, w, h, s, d, p);
}

int MP_calcPixelStructureLinen(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_CLOTH, 46, 6, 4, 5, false}, w, h, s, d, p);
}

int MP_calcPixelStructureCrack(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_CLOTH, 11, 6, 4, 5, false}, w, h, s, d, p);
}

// Slots 200 to 227. The angle in row 4 and the origin in row 5 push combo and geometry to rows 6
// and 7.
int MP_calcPixelStructureStone(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_STONE, 200, 27, 6, 7, false}, w, h, s, d, p);
}

int MP_calcPixelStructurePaper(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_PAPER, 18, 6, 4, 5, false}, w, h, s, d, p);
}

// Slots 25 to 31. The light position takes row 4, so combo and geometry move to 5 and 6.
int MP_calcPixelStructureMetal(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_METAL, 25, 6, 5, 6, false}, w, h, s, d, p);
}

// Slots 400 to 403; the light is in row 3.
int MP_calcPixelStructureWave(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_WAVE, 400, 3, 4, 5, true}, w, h, s, d, p);
}

// Slots 33 to 39, whose sizes differ, so the mapping relies on the tw and th of the texture
// actually held.
int MP_calcPixelStructurePuzzle(int w, int h, unsigned short* s, unsigned short* d, int, int, MP_Params* p)
{
    return RunOverlay({eOV_PUZZLE, 33, 6, 4, 5, false}, w, h, s, d, p);
}
