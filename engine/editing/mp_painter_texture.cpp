/*
 * Lays a tiled 8-bit RGB texture over the 16-bit image through a painted mask, shaded by the
 * relief of both texture and image. MP_SPRunTextureLayer drives one layer: it puts a blurred
 * luminance map and its gradient pairs into the scratch buffer, fills the Phong and gamma tables,
 * derives a relief map from the texture and blends the result into pResult. Map and gradients are
 * kept for following layers as long as the marker says so, while tables and relief map are made
 * anew for each layer. The tables are globals, so they have to be filled for a layer before its
 * pixels are computed, and the entry points that touch them take the operator lock.
 */
#include "engine/editing/mp_painter_texture.h"

#include "engine/editing/mp_painter_detail.h"
#include "engine/editing/mp_painter_util.h"
#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

// Highlight factor by surface flatness, index 65535 being flat. The entries run from about 0.5 to
// 1.5, so a highlight can darken as well as brighten.
float MP_SP_PhongCurve[65536];
// One tone curve per colour channel, indexed by TableIndex.
float MP_SP_GammaCurve[3][65536];

namespace {

// Marker of the effect scratch buffer: blurred luminance map plus gradients.
constexpr int kMarkerTexture = 6;

using painter_util::Range;
using painter_util::Side;
using painter_util::Threads;
using painter_util::Clock;
using painter_util::MsSince;
using painter_util::Timed;

// The % operator keeps the sign of i, so Wrap(-1, 100) first gives -1 and then 99. Any distance
// outside the range works, but n must be above 0.
inline int Wrap(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

// ---- gradient --------------------------------------------------------------------------

struct SGradientJob
{
    // Holds W x H x 3 values: the luminance plane first, then W x H interleaved gradient pairs.
    // Rows are read from the first part and written to the second, so the tasks do not disturb
    // each other.
    unsigned short* buffer;
    int W, H;
    int x0, x1;
    float s;
};

// Takes the sum of the three pixels on one side minus the sum on the other, for both axes.
// Neighbours wrap round the image borders, so the luminance map must be valid on the opposite
// border as well.
void GradientRows(TaskFuncParams t)
{
    const SGradientJob& job = *static_cast<const SGradientJob*>(t.job);
    const size_t W = size_t(job.W);
    const unsigned short* L = job.buffer;
    unsigned short* pairs = job.buffer + W * size_t(job.H);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* up = L + size_t(Wrap(y - 1, job.H)) * W;
        const unsigned short* mid = L + size_t(y) * W;
        const unsigned short* down = L + size_t(Wrap(y + 1, job.H)) * W;
        for (int x = job.x0; x < job.x1; ++x) {
            const int xl = Wrap(x - 1, job.W), xr = Wrap(x + 1, job.W);
            const int gx = (up[xr] + mid[xr] + down[xr]) - (up[xl] + mid[xl] + down[xl]);
            const int gy = (down[xl] + down[x] + down[xr]) - (up[xl] + up[x] + up[xr]);
            unsigned short* out = pairs + (size_t(y) * W + size_t(x)) * 2;
            // The largest difference is 3 x 65535 = 196605. With s at its limit of 1 the shift
            // makes that 12287, stored as 45055, and the negative extreme becomes 20480, so the
            // cast never overflows.
            out[0] = (unsigned short)((int(float(gx) * job.s) >> 4) + 32768);
            out[1] = (unsigned short)((int(float(gy) * job.s) >> 4) + 32768);
        }
    }
}

// ---- tables ----------------------------------------------------------------------------

struct SPhongJob
{
    float specular;
    float gamma[3];
};

// The row range handed to the task is a range of table indexes here, so each task fills its own
// stretch of all four tables.
void PhongRows(TaskFuncParams t)
{
    const SPhongJob& job = *static_cast<const SPhongJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i) {
        const float v = float(i) / 65535.0f;
        MP_SP_PhongCurve[i] = std::pow(v, job.specular) + 0.5f;
        for (int c = 0; c < 3; ++c)
            MP_SP_GammaCurve[c][i] = job.gamma[c] == 1.0f ? v : std::pow(v, job.gamma[c]);
    }
}

// ---- UV map ----------------------------------------------------------------------------

struct SUVJob
{
    const unsigned char* texture;
    // Three bytes per texel like the texture: horizontal relief, grey value, vertical relief.
    unsigned char* uv;
    int tw, th;
    // The relief window is 2n + 1 texels wide and high, and shift scales its sums down to a byte.
    int n, shift;
};

// Fills only the grey byte. It has to be complete for all rows before ReliefRows starts, because
// that reads n rows above and below its own.
void GreyRows(TaskFuncParams t)
{
    const SUVJob& job = *static_cast<const SUVJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const size_t first = size_t(y) * size_t(job.tw) * 3;
        const unsigned char* p = job.texture + first;
        unsigned char* q = job.uv + first;
        for (int x = 0; x < job.tw; ++x, p += 3, q += 3)
            q[1] = (unsigned char)((p[0] + p[1] + p[2]) / 3);
    }
}

// Reads byte 1 of every texel, writes bytes 0 and 2 of its own rows.
void ReliefRows(TaskFuncParams t)
{
    const SUVJob& job = *static_cast<const SUVJob*>(t.job);
    const int n = job.n, tw = job.tw, th = job.th;
    // Byte offsets of the grey values for columns -n to tw + n - 1, already wrapped. This keeps
    // the modulo out of the inner loops and also copes with textures narrower than the window.
    std::vector<int> cols(size_t(tw) + 2 * size_t(n));
    for (int i = 0; i < tw + 2 * n; ++i)
        cols[size_t(i)] = Wrap(i - n, tw) * 3 + 1;
    for (int y = t.y0; y < t.y1; ++y) {
        // Nine entries are enough for n up to 4 (2 x 4 + 1), so a larger n needs a larger array.
        const unsigned char* rows[9];
        for (int j = -n; j <= n; ++j)
            rows[j + n] = job.uv + size_t(Wrap(y + j, th)) * size_t(tw) * 3;
        unsigned char* out = job.uv + size_t(y) * size_t(tw) * 3;
        for (int x = 0; x < tw; ++x, out += 3) {
            const int* c = cols.data() + x;  // c[n] is the centre column
            int gu = 0, gv = 0;
            for (int j = 0; j <= 2 * n; ++j) {
                const unsigned char* r = rows[j];
                int left = 0, right = 0, all = 0;
                for (int i = 0; i < n; ++i) {
                    left += r[c[i]];
                    right += r[c[n + 1 + i]];
                }
                all = left + right + r[c[n]];
                gu += right - left;
                // Rows above the centre count negative and rows below positive. The centre row
                // adds nothing to gv but does count in gu.
                if (j < n)
                    gv -= all;
                else if (j > n)
                    gv += all;
            }
            // 128 means flat. With n = 3, black against white sums to 7 x 3 x 255 = 5355, which
            // the shift by 4 makes 334, so the clamp is needed to hold the byte within 1 to 255.
            out[0] = (unsigned char)(128 + std::clamp(gu >> job.shift, -127, 127));
            out[2] = (unsigned char)(128 + std::clamp(gv >> job.shift, -127, 127));
        }
    }
}

// The slot's texture as 8-bit RGB, or false.
bool UsableTexture(const MP_ImageSlotView& view)
{
    return view.data && view.width > 0 && view.height > 0 && view.bytesPerPixel == 3;
}

// Runs the grey pass and then the relief pass over the whole texture. Returns null when the
// texture is not usable or no buffer could be had.
unsigned char* BuildUVMap(const MP_ImageSlotView& view)
{
    if (!UsableTexture(view))
        return nullptr;
    const int tw = view.width, th = view.height;
    unsigned char* uv = reinterpret_cast<unsigned char*>(MP_GetBuffer(uint64_t(tw) * uint64_t(th) * 3));
    if (!uv)
        return nullptr;
    // Textures at least 500 texels wide get a 9 x 9 window, narrower ones 7 x 7. The larger window
    // sums more texels, hence the larger shift. Height plays no part in the choice.
    SUVJob job{static_cast<const unsigned char*>(view.data), uv, tw, th, tw >= 500 ? 4 : 3, tw >= 500 ? 5 : 4};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(GreyRows, &tmpl, 0, th, Threads());
    MP_MT_RunRowRange(ReliefRows, &tmpl, 0, th, Threads());
    return uv;
}

// ---- texture mask --------------------------------------------------------------------

struct STextureJob
{
    unsigned short* result;
    const unsigned short* buffer;  // luminance map, then gradient pairs
    const unsigned char* texture;
    const unsigned char* uv;
    const unsigned short* mask;
    const int* colMap;
    const int* rowMap;
    int W, H, w;
    int tw, th;
    int x0, x1, y0, y1;
    // Intensity in fixed point, 0 to 16384 for 0 to 1.
    int k;
    int samples;
    // 21 is the sample count of the highest quality, see MP_CalcSPTextureSamples.
    float dx[21], dy[21];
    float halfW, halfH;
    // ku and kv are texels per image pixel, qu and qv texels of shift per luminance unit, ou and
    // ov a fixed shift in texels.
    float ku, kv, qu, qv, ou, ov;
    float cf, bf, hs, rf;
    float spec2048;  // sp / 2048
    float colorSource;
    int method;
};

inline float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Turns 0..1 into a table index and limits what lies outside. The comparisons are arranged so that
// NaN ends up at 0 and not in an undefined conversion to int.
inline int TableIndex(float v)
{
    const float s = 65535.0f * v;
    return s > 0.0f ? (s < 65535.0f ? int(s) : 65535) : 0;
}

// Columns go to the tasks in interleaved chunks of kChunk: every task gets a
// share of the costly painted area, and no two tasks write one cache line.
constexpr int kChunk = 32;

void TexturePixel(const STextureJob& job, int x, int y, const unsigned short* maskRow);

// With 4 tasks the stride is 128, so task 1 takes columns 32..63, 160..191 and so on, counted from
// x0. Each task goes through all rows of the region.
void TextureColumns(TaskFuncParams t)
{
    const STextureJob& job = *static_cast<const STextureJob*>(t.job);
    const int stride = t.task_count * kChunk;
    for (int y = job.y0; y < job.y1; ++y) {
        const unsigned short* maskRow = job.mask + size_t(job.rowMap[y]) * size_t(job.w);
        for (int first = job.x0 + t.task_index * kChunk; first < job.x1; first += stride) {
            const int end = std::min(job.x1, first + kChunk);
            for (int x = first; x < end; ++x)
                TexturePixel(job, x, y, maskRow);
        }
    }
}

// Reads and writes only its own image pixel. Neighbourhood information comes from the luminance
// map and the gradients, so the order in which pixels are done does not matter.
void TexturePixel(const STextureJob& job, int x, int y, const unsigned short* maskRow)
{
    const size_t W = size_t(job.W);
    const unsigned short* L = job.buffer;
    const unsigned short* pairs = job.buffer + W * size_t(job.H);
    // Brings the summed samples back to a mean in 0..1, a full sample counting 65535.
    const float N = 1.0f / (float(job.samples) * 65535.0f);
    const int m = maskRow[job.colMap[x]];
    if (m == 0)
        return;
    const size_t at = size_t(y) * W + size_t(x);
    unsigned short* C = job.result + at * 3;
    // At most 65535 x 16384, which still fits an int. A full mask value with k = 8192 gives 32767,
    // or about half coverage.
    const float a = float((m * job.k) >> 14) / 65535.0f;
    const float c[3] = {float(C[0]) / 65535.0f, float(C[1]) / 65535.0f, float(C[2]) / 65535.0f};
    const float l = float(L[at]);
    // The blurred luminance moves the sampling position, which makes the texture appear to follow
    // the shapes in the image.
    const float pu = l * job.qu + job.ou;
    const float pv = l * job.qv + job.ov;
    MP_Accumulate5 acc{0, 0, 0, 0, 0};
    for (int s = 0; s < job.samples; ++s) {
        // Positions count from the image centre, so scaling spreads the tiles from there. They may
        // be negative or beyond the texture, which is why the sampler has to wrap.
        const float u = (float(x) + job.dx[s] - job.halfW) * job.ku - pu;
        const float v = (float(y) + job.dy[s] - job.halfH) * job.kv - pv;
        MP_BilinearRGB8WrapAccumulate(u, v, job.tw, job.th, job.texture, job.uv, &acc);
    }
    const float sums[3] = {float(acc.r1), float(acc.g1), float(acc.b1)};
    float x3[3];
    for (int n = 0; n < 3; ++n) {
        const float tv = sums[n] * N;
        // Contrast pivots on mid grey: with cf = 1 a value of 0.6 becomes 0.7 and 0.5 stays.
        const float tc = Clamp01(tv + (tv - 0.5f) * job.cf);
        x3[n] = MP_SP_GammaCurve[n][TableIndex(tc)];
    }
    const float b = (1.5f * l / 65535.0f + job.spec2048 + std::max(c[0], std::max(c[1], c[2]))) * job.bf;
    const float sum = c[0] + c[1] + c[2];
    // Avoids dividing by zero on a black pixel. X is then multiplied by c = 0, so such a pixel
    // gets only the texture's own colour share.
    const float csum = sum > 0.0f ? sum : 0.001f;
    // Gives the image's colour the brightness of the texture. With colorSource 0, b = 1, a texture
    // of 0.5 in all channels and a pixel of 0.6, 0.3, 0.1, X is 1.5 and Y becomes 0.9, 0.45, 0.15.
    const float X = (1.0f - job.colorSource) * b * (x3[0] + x3[1] + x3[2]) / csum;
    float Y[3];
    for (int n = 0; n < 3; ++n)
        Y[n] = X * c[n] + job.colorSource * b * x3[n];
    // Adds the image's slope to the texture's slope. A gradient of 32768 and a mean relief of one
    // half both count as flat.
    const float nu = float(int(pairs[at * 2]) - 32768) * job.rf + (1.0f - 2.0f * float(acc.r2) * N);
    const float nv = float(int(pairs[at * 2 + 1]) - 32768) * job.rf + (1.0f - 2.0f * float(acc.b2) * N);
    // Falls with the squared slope, no square root needed: flat gives 65535, the top of the table,
    // and a slope of 1 along one axis gives 32767.
    const float q = 65535.0f / (nu * nu + nv * nv + 1.0f);
    const int si = q >= 0.0f ? (q < 65535.0f ? int(q) : 65535) : 0;
    const float specular = MP_SP_PhongCurve[si];
    // hs mixes between plain coverage (0) and coverage times the highlight factor (1). As that
    // factor can exceed 1, so can shade, and the results below need their upper limit.
    const float shade = (job.hs * specular + (1.0f - job.hs)) * a;
    // Methods below 1 are a plain mix. The others go through the layer blend function, with the
    // texture colour limited to 0..1 first.
    if (job.method < 1) {
        for (int n = 0; n < 3; ++n)
            C[n] = (unsigned short)TableIndex(std::min(c[n] * (1.0f - a) + shade * Y[n], 1.0f));
        return;
    }
    float e[3] = {Clamp01(Y[0]), Clamp01(Y[1]), Clamp01(Y[2])};
    float P[3];
    MP_calcLayerMethod(P, c, e, job.method);
    for (int n = 0; n < 3; ++n) {
        // Only NaN differs from itself, so a blend result that is not a number counts as 0.
        const float p = P[n] == P[n] ? P[n] : 0.0f;
        C[n] = (unsigned short)TableIndex(Clamp01(c[n] * (1.0f - a) + shade * p));
    }
}

// Checks its arguments, turns the layer's settings into per-pixel factors and runs the columns on
// the task pool. uv must have been built from a texture of the same size as view. colMap and
// rowMap must give valid mask positions for the whole region, as their contents are not checked.
void ApplyTexture(const SSePa_PainterData* d, int layer, const MP_ImageSlotView& view, int x0, int y0, int x1, int y1,
                  int W, int H, const int* colMap, const int* rowMap, const unsigned short* buffer,
                  const unsigned char* uv)
{
    if (!d || !d->pResult || !colMap || !rowMap || !buffer || !uv || layer < 0 || layer >= MP_SP_TXT_LAYERS ||
        !d->pTxtMask[layer] || !UsableTexture(view))
        return;
    if (W != Side(d->uiWidth) || H != Side(d->uiHeight) || W <= 0 || H <= 0 || d->uiMaskWidth == 0)
        return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    if (x1 <= x0 || y1 <= y0)
        return;
    const SSePa_TextureValues v = MP_SPTextureValues(d, layer);
    STextureJob job{};
    job.result = d->pResult;
    job.buffer = buffer;
    job.texture = static_cast<const unsigned char*>(view.data);
    job.uv = uv;
    job.mask = d->pTxtMask[layer];
    job.colMap = colMap;
    job.rowMap = rowMap;
    job.W = W;
    job.H = H;
    job.w = Side(d->uiMaskWidth);
    job.tw = view.width;
    job.th = view.height;
    job.x0 = x0;
    job.x1 = x1;
    job.y0 = y0;
    job.y1 = y1;
    job.k = int(16384.0f * v.intensity);
    job.samples = MP_CalcSPTextureSamples(v.quality, job.dx, job.dy);
    job.halfW = float(W) / 2.0f;
    job.halfH = float(H) / 2.0f;
    // Both axes divide by the longer image side, so at scale 1 one tile covers a square of M x M
    // pixels whatever the proportions of the texture.
    const float M = float(std::max(W, H));
    // Gives 0.1 at -1, 1 at 0 and 9 at 1, and the two branches meet at 0. Larger values mean more
    // texels per pixel and so smaller tiles.
    auto axis = [](float s) { return s < 0.0f ? 0.9f * (s + 1.0f) + 0.1f : (2.0f * s + 1.0f) * (2.0f * s + 1.0f); };
    const float sc11 = std::pow(v.scale, 1.1f);
    const float tw = float(view.width), th = float(view.height);
    job.ku = tw / M * sc11 * axis(v.scaleH);
    job.kv = th / M * sc11 * axis(v.scaleV);
    // At full luminance, distortion 1 and scale 1 the shift is 1.25 texture widths.
    job.qu = tw / 65535.0f * v.distortH * (0.25f * v.scale + 1.0f);
    job.qv = th / 65535.0f * v.distortV * (0.25f * v.scale + 1.0f);
    job.ou = tw * v.offsetH;
    job.ov = th * v.offsetV;
    // Raises the slope around mid grey to at most 3 and lowers it to no less than 0.25, so the
    // contrast never inverts.
    job.cf = v.contrast >= 0.0f ? 2.0f * v.contrast : 0.75f * v.contrast;
    job.bf = 2.0f * std::pow(v.luminance / 2.0f, 1.5f);
    // Whichever of highlight and image structure is stronger decides how much the shading shows.
    // Both roots lie in 0..1 thanks to the limits in MP_SPTextureValues.
    job.hs = std::max(std::sqrt((v.specularity - 1.0f) / 255.0f), std::sqrt(v.imageStructure / 2.0f));
    job.rf = v.imageStructure / 65.535f;
    job.spec2048 = v.specularity / 2048.0f;
    job.colorSource = v.colorSource;
    job.method = v.layerFX;

    // T tasks over interleaved column chunks.
    const int T = Threads();
    // A task whose first chunk would begin past x1 is not started: 100 columns make four chunks
    // and need no more than four tasks. task_count stays T regardless, as it sets the stride.
    for (int k = 0; k < T && x0 + k * kChunk < x1; ++k) {
        TaskFuncParams p{};
        p.task_index = k;
        p.task_count = T;
        p.job = &job;
        MP_MT_RunTask(TextureColumns, &p);
    }
    // The tasks work on job, which lives on this stack frame, so the function must not return
    // before they are done.
    MP_MT_WaitForTasks();
}

// Holds a texture slot for the life of the object.
class CSlotHold
{
public:
    // The slot is taken in the body because m_view is initialised after m_held. Taken in the
    // initialiser list, the view would be cleared again.
    explicit CSlotHold(int index) : m_index(index) { m_held = MP_HoldImageSlot(index, &m_view); }
    ~CSlotHold()
    {
        if (m_held)
            MP_ReleaseImageSlot(m_index);
    }
    // A copy would release the same slot a second time.
    CSlotHold(const CSlotHold&) = delete;
    CSlotHold& operator=(const CSlotHold&) = delete;
    const MP_ImageSlotView& View() const { return m_view; }
    // A held slot can still contain an image of another format. It is released all the same, as
    // the destructor looks at m_held only.
    bool Usable() const { return m_held && UsableTexture(m_view); }

private:
    int m_index;
    bool m_held = false;
    MP_ImageSlotView m_view{};
};

} // namespace

// Reads a layer's settings with their limits. The formulas depend on these, for example
// specularity not below 1 for the root and the power of (specularity - 1). Neither d nor i is
// checked here, so callers do that first.
SSePa_TextureValues MP_SPTextureValues(const SSePa_PainterData* d, int i)
{
    SSePa_TextureValues v{};
    v.intensity = Range(d->fTxtIntensity[i], 0.0f, 1.0f, 0.0f);
    v.scale = Range(d->fTxtScale[i], 1.0f, 20.0f, 1.0f);
    v.scaleH = Range(d->fTxtScaleH[i], -1.0f, 1.0f, 0.0f);
    v.scaleV = Range(d->fTxtScaleV[i], -1.0f, 1.0f, 0.0f);
    v.perspectiveH = Range(d->fTxtPerspectiveH[i], -1.0f, 1.0f, 0.0f);
    v.perspectiveV = Range(d->fTxtPerspectiveV[i], -1.0f, 1.0f, 0.0f);
    v.offsetH = Range(d->fTxtOffsetH[i], -1.0f, 1.0f, 0.0f);
    v.offsetV = Range(d->fTxtOffsetV[i], -1.0f, 1.0f, 0.0f);
    v.luminance = Range(d->fTxtLuminance[i], 0.0f, 2.0f, 1.0f);
    v.contrast = Range(d->fTxtContrast[i], -1.0f, 1.0f, 0.0f);
    v.gamma[0] = Range(d->fTxtGammaR[i], 0.0f, 1.0f, 0.5f);
    v.gamma[1] = Range(d->fTxtGammaG[i], 0.0f, 1.0f, 0.5f);
    v.gamma[2] = Range(d->fTxtGammaB[i], 0.0f, 1.0f, 0.5f);
    v.colorSource = Range(d->fTxtColorSource[i], 0.0f, 1.0f, 0.0f);
    v.specularity = Range(d->fTxtSpecularity[i], 1.0f, 256.0f, 1.0f);
    v.imageStructure = Range(d->fTxtImageStructure[i], 0.0f, 2.0f, 0.0f);
    v.distortH = Range(d->fTxtDistortH[i], -1.0f, 1.0f, 0.0f);
    v.distortV = Range(d->fTxtDistortV[i], -1.0f, 1.0f, 0.0f);
    v.index = d->iTxtTextureIdx[i];
    v.quality = std::clamp(d->iTxtTextureQuality[i], 0, 4);
    v.layerFX = d->iTxtLayerFX[i];
    return v;
}

// Fills dx and dy with sample offsets in pixels around the pixel's position and returns their
// number: 1, 5, 9, 13 or 21 for quality 0 to 4. Both arrays need room for 21 values.
int MP_CalcSPTextureSamples(int quality, float* dx, float* dy)
{
    // Half-widths of the rows k = -2..2 (-1: no row) and the step.
    static const int kHalf[5][5] = {{-1, -1, 0, -1, -1},
                                    {-1, 0, 1, 0, -1},
                                    {-1, 1, 1, 1, -1},
                                    {0, 1, 2, 1, 0},
                                    {1, 2, 2, 2, 1}};
    static const int kExtent[5] = {0, 1, 1, 2, 2};
    const int q = std::clamp(quality, 0, 4);
    const int K = kExtent[q];
    // The step is 0, 1/3 or 1/5 of a pixel for K = 0, 1, 2, which puts the samples at the centres
    // of 1, 3 or 5 equal parts. The maximum with 1 avoids dividing by zero at quality 0.
    const float step = (1.0f - 1.0f / float(2 * K + 1)) * 0.5f / float(std::max(K, 1));
    int n = 0;
    for (int k = -2; k <= 2; ++k) {
        const int h = kHalf[q][k + 2];
        // For h = -1 the loop would run from 1 to -1 and so adds no sample.
        for (int j = -h; j <= h; ++j) {
            dx[n] = float(j) * step;
            dy[n] = float(k) * step;
            ++n;
        }
    }
    return n;
}

void MP_CalcGradientFromLuminanceMap(const SSePa_PainterData* d, unsigned short* buffer, int x0, int y0, int x1,
                                     int y1, int margin, float s)
{
    MP_OperatorLock lock;
    if (!d || !buffer)
        return;
    const int W = Side(d->uiWidth), H = Side(d->uiHeight);
    margin = std::max(margin, 0);
    // Computed in 64 bits so that a large coordinate plus margin cannot overflow before it is
    // limited to the image.
    const int gx0 = int(std::max<long long>(0, (long long)x0 - margin));
    const int gy0 = int(std::max<long long>(0, (long long)y0 - margin));
    const int gx1 = int(std::min<long long>(W, (long long)x1 + margin));
    const int gy1 = int(std::min<long long>(H, (long long)y1 + margin));
    if (gx1 <= gx0 || gy1 <= gy0)
        return;
    SGradientJob job{buffer, W, H, gx0, gx1, Range(s, 0.001f, 1.0f, 1.0f)};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(GradientRows, &tmpl, gy0, gy1, Threads());
}

void MP_CalcSPPhongTable(const SSePa_PainterData* d, int layer)
{
    MP_OperatorLock lock;
    if (!d || layer < 0 || layer >= MP_SP_TXT_LAYERS)
        return;
    const SSePa_TextureValues v = MP_SPTextureValues(d, layer);
    // The + 1 keeps the divisor above zero for an empty mask.
    const float ratio = (float(d->uiWidth) * float(d->uiHeight)) / (float(d->uiMaskWidth) * float(d->uiMaskHeight) + 1.0f);
    SPhongJob job{};
    // With equal image and mask sizes the exponent runs from about 1.2 at specularity 1 to 52.2 at
    // 256. Higher exponents confine the highlight to flatter spots.
    job.specular = (255.0f * std::pow((v.specularity - 1.0f) / 255.0f, 1.5f) + 1.0f) * ratio * 0.2f + 1.0f;
    // Settings 0, 0.5 and 1 become exponents of about 1.995, 1 and 0.005, so a higher setting
    // brightens the channel.
    float a[3];
    for (int c = 0; c < 3; ++c)
        a[c] = (1.0f - v.gamma[c]) * 1.99f + 0.005f;
    for (int c = 0; c < 3; ++c) {
        // Each channel also gives way to the other two: with red at 0 and the others at 0.5,
        // green's exponent drops from 1 to about 0.5. The sum can fall below 0, and at the limit
        // of 0 the whole curve is 1.
        const float others = std::fabs(1.0f - a[(c + 1) % 3]) + std::fabs(1.0f - a[(c + 2) % 3]);
        job.gamma[c] = std::clamp(a[c] - others / 2.0f, 0.0f, 4.0f);
    }
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(PhongRows, &tmpl, 0, 65536, Threads());
}

unsigned char* MP_CalcSPTextureUVMap(const SSePa_PainterData* d, int layer)
{
    MP_OperatorLock lock;
    if (!d || layer < 0 || layer >= MP_SP_TXT_LAYERS)
        return nullptr;
    // The slot is held only while the map is built, so a caller has to make sure that the texture
    // keeps its size until the map is used.
    const CSlotHold hold(d->iTxtTextureIdx[layer]);
    return hold.Usable() ? BuildUVMap(hold.View()) : nullptr;
}

void MP_CalcSPTextureMask(const SSePa_PainterData* d, int layer, int x0, int y0, int x1, int y1, int W, int H,
                          const int* colMap, const int* rowMap, const unsigned short* buffer, const unsigned char* uv)
{
    MP_OperatorLock lock;
    if (!d || layer < 0 || layer >= MP_SP_TXT_LAYERS)
        return;
    const CSlotHold hold(d->iTxtTextureIdx[layer]);
    if (hold.Usable())
        ApplyTexture(d, layer, hold.View(), x0, y0, x1, y1, W, H, colMap, rowMap, buffer, uv);
}

// The blurred map where the texture step reads it: the region grown by 2
// (the gradient's margin and neighbours) and the opposite border rows and
// columns the wrapped neighbours reach. Each part is blurred into the
// scratch's second plane (free until the gradients), then copied back, so no
// part reads another's blurred values.
static int BlurTextureMapParts(unsigned short* scratch, int W, int H, int r, int x0, int y0, int x1, int y1)
{
    // No pass: the map stays as built, as the whole-image blur leaves it.
    if (r <= 0)
        return MP_SUCCESS;
    std::pair<int, int> xs[3] = {{std::max(0, x0 - 2), std::min(W, x1 + 2)}, {0, 0}, {0, 0}};
    std::pair<int, int> ys[3] = {{std::max(0, y0 - 2), std::min(H, y1 + 2)}, {0, 0}, {0, 0}};
    // The gradient also covers one pixel outside the region. A region starting at column 1
    // therefore already needs column 0, whose left neighbour is the last column.
    if (x0 - 1 <= 0)
        xs[1] = {W - 1, W};
    if (x1 + 1 >= W)
        xs[2] = {0, 1};
    if (y0 - 1 <= 0)
        ys[1] = {H - 1, H};
    if (y1 + 1 >= H)
        ys[2] = {0, 1};
    unsigned short* blurred = scratch + size_t(W) * size_t(H);
    for (const auto& xr : xs)
        for (const auto& yr : ys) {
            // Skips the places left at {0, 0} and any range that the image limits have emptied.
            if (xr.second <= xr.first || yr.second <= yr.first)
                continue;
            // All parts read the unblurred first plane, so overlapping parts get equal values. On
            // failure nothing has been copied back yet.
            const int rc = MP_MT_BlurUnsignedShortBufferKernelSizeRect(r, 2, W, H, scratch, blurred, xr.first,
                                                                       yr.first, xr.second, yr.second);
            if (rc != MP_SUCCESS)
                return rc;
        }
    for (const auto& xr : xs)
        for (const auto& yr : ys)
            for (int y = yr.first; y < yr.second; ++y)
                std::copy(blurred + size_t(y) * size_t(W) + size_t(xr.first),
                          blurred + size_t(y) * size_t(W) + size_t(std::max(xr.first, xr.second)),
                          scratch + size_t(y) * size_t(W) + size_t(xr.first));
    return MP_SUCCESS;
}

// Does nothing if the slot holds no usable texture, and leaves the marker alone in that case.
void MP_SPRunTextureLayer(const SSePa_PainterData* d, int layer, int x0, int y0, int x1, int y1, const int* colMap,
                          const int* rowMap, unsigned short* scratch, int* marker)
{
    // MP_CalcSPPhongTable and the gradient function take this lock again further down, so it has
    // to allow nested use by one thread.
    MP_OperatorLock lock;
    if (!d || !scratch || !marker || !d->pResult || layer < 0 || layer >= MP_SP_TXT_LAYERS || !d->pTxtMask[layer])
        return;
    // One hold from the UV map to the end of the texture step: the slot keeps
    // the size the UV map was built for.
    const CSlotHold hold(d->iTxtTextureIdx[layer]);
    if (!hold.Usable())
        return;
    const int W = Side(d->uiWidth), H = Side(d->uiHeight);
    const int w = Side(d->uiMaskWidth), h = Side(d->uiMaskHeight);
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;
    // The marker tells only what kind of data the scratch holds, not for which region. Reuse
    // therefore requires the same region as before, and whoever overwrites the scratch must change
    // the marker.
    if (*marker != kMarkerTexture) {
        // Two percent of the longer side, rounded down: 38 for 1920 pixels, and 0 for sides well
        // below 50.
        const int r = int(float(std::max(W, H)) * 0.02f);
        // The gradient (margin 1, 3 x 3) reads the blurred map 2 pixels
        // beyond the region, and the blur reaches r further.
        const int m = r + 2;
        // For W = 1920 and a region of columns 0..99, r is 38 and m is 40: columns 0..139 and
        // 1881..1919 are built, of which 0..101 and 1919 are then blurred.
        std::vector<std::pair<int, int>> xs{{std::max(0, x0 - m), std::min(W, x1 + m)}};
        std::vector<std::pair<int, int>> ys{{std::max(0, y0 - m), std::min(H, y1 + m)}};
        // Neighbours across a border wrap: build the opposite border too.
        if (x0 - 1 <= 0)
            xs.push_back({std::max(0, W - 1 - r), W});
        if (x1 + 1 >= W)
            xs.push_back({0, std::min(W, r + 1)});
        if (y0 - 1 <= 0)
            ys.push_back({std::max(0, H - 1 - r), H});
        if (y1 + 1 >= H)
            ys.push_back({0, std::min(H, r + 1)});
        Timed("MP_CalcSPLuminanceMap", [&] {
            for (const auto& xr : xs)
                for (const auto& yr : ys)
                    MP_CalcSPLuminanceMap(d, scratch, xr.first, yr.first, xr.second, yr.second, 0);
        });
        int rc = MP_SUCCESS;
        if (x0 <= 0 && y0 <= 0 && x1 >= W && y1 >= H)
            Timed("MP_MT_BlurUnsignedShortBufferKernelSize",
                  [&] { rc = MP_MT_BlurUnsignedShortBufferKernelSize(r, 2, W, H, scratch, scratch, 2, 2); });
        else
            Timed("MP_MT_BlurUnsignedShortBufferKernelSize",
                  [&] { rc = BlurTextureMapParts(scratch, W, H, r, x0, y0, x1, y1); });
        // The scratch has already been overwritten, so its former contents must not be taken as
        // valid either.
        if (rc != MP_SUCCESS) {
            *marker = 0;
            return;
        }
        // An image larger than its mask gives 1, one half the mask's size about 0.54, which
        // flattens the relief.
        const float s = std::clamp(std::pow(float(std::max(W, H)) / float(std::max(w, h)), 0.9f), 0.001f, 1.0f);
        // Has to follow the blur, since it reads the blurred map and overwrites the plane that
        // served as the blur's work space.
        Timed("MP_CalcGradientFromLuminanceMap",
              [&] { MP_CalcGradientFromLuminanceMap(d, scratch, x0, y0, x1, y1, 1, s); });
        *marker = kMarkerTexture;
    }
    // Refilled for every layer, even when the map is reused, because the tables hold the settings
    // of one layer at a time.
    Timed("Phongtable", [&] { MP_CalcSPPhongTable(d, layer); });
    unsigned char* uv = nullptr;
    Timed("Create UV-Map", [&] { uv = BuildUVMap(hold.View()); });
    const Clock::time_point start = Clock::now();
    // Without a relief map the layer is left out, but the marker stays set and the next layer can
    // still use the luminance map.
    if (uv)
        ApplyTexture(d, layer, hold.View(), x0, y0, x1, y1, W, H, colMap, rowMap, scratch, uv);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - Texturemask: %d - Index:%d - Scale:%f - Phong:%f \r\n", MsSince(start), layer,
                    d->iTxtTextureIdx[layer], double(d->fTxtScale[layer]), double(d->fTxtSpecularity[layer]));
}
