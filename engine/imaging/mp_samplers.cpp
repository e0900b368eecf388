// Zoom-table row samplers and their column records.
#include "engine/imaging/mp_samplers.h"

namespace {

// Source row pair and zoom weight of a row at source position y.
struct ZoomRow
{
    // Both point to the first value of a source row. They are equal at the image's top and bottom
    // edges, where wy then has no effect.
    const unsigned short* top;
    const unsigned short* bottom;
    int wy;
};

// Requires height > 0, because the axis clamp would give row -1 for height 0; both callers test
// MP_SamplerEmpty first.
inline ZoomRow ZoomRowSetup(float y, int width, int height, const unsigned short* image)
{
    int y0, y1;
    float fy;
    MP_SamplerClampAxis(y, height, y0, y1, fy);
    // Widened before multiplying so that row offsets of large images do not overflow int.
    const size_t row = static_cast<size_t>(width) * 3;
    return ZoomRow{image + row * static_cast<size_t>(y0), image + row * static_cast<size_t>(y1),
                   MP_SamplerZoomWeight(fy)};
}

// a and b are value offsets (column * 3), not column numbers. With weights in 0..16384 the mix
// never exceeds its largest input, so the narrowing cast loses nothing.
inline void ZoomMix(const ZoomRow& r, size_t a, size_t b, int wx, unsigned short* d)
{
    for (int c = 0; c < 3; ++c)
        d[c] = static_cast<unsigned short>(
            MP_SamplerMix16(r.top[a + c], r.bottom[a + c], r.top[b + c], r.bottom[b + c], wx, r.wy));
}

template <bool Skip>
void ZoomRow16(float x, float step, float y, int width, int height, const unsigned short* image, unsigned short* dst)
{
    if (MP_SamplerEmpty(width, height, image) || dst == nullptr)
        return;
    const ZoomRow r = ZoomRowSetup(y, width, height, image);
    const float fw = static_cast<float>(width);
    // x is built up by repeated addition exactly as in MP_ZoomPrepareColumns. Computing startX + i
    // * step in only one of them would round differently and make direct and table rows disagree.
    for (int i = 0; i < width; ++i, x += step) {
        // 0 <= floor(x) < width exactly when 0 <= x < width
        if (Skip && !(x >= 0.0f && x < fw))
            continue;
        int x0, x1;
        float fx;
        // At width 4, x = 3.5 gives x0 = x1 = 3, so the last column is mixed with itself.
        MP_SamplerClampAxis(x, width, x0, x1, fx);
        ZoomMix(r, static_cast<size_t>(x0) * 3, static_cast<size_t>(x1) * 3, MP_SamplerZoomWeight(fx),
                dst + static_cast<size_t>(i) * 3);
    }
}

template <bool Skip>
void ZoomRowTable16(float y, int width, int height, const unsigned short* image, unsigned short* dst,
                    const MP_ZoomColumn* table)
{
    if (MP_SamplerEmpty(width, height, image) || dst == nullptr || table == nullptr)
        return;
    const ZoomRow r = ZoomRowSetup(y, width, height, image);
    for (int i = 0; i < width; ++i) {
        // The offsets are used without a range check, so the table needs at least width records
        // prepared for this same width.
        const MP_ZoomColumn& col = table[i];
        if (Skip && col.inside != 1)
            continue;
        ZoomMix(r, static_cast<size_t>(col.first), static_cast<size_t>(col.second), col.weight,
                dst + static_cast<size_t>(i) * 3);
    }
}

} // namespace

void MP_ZoomRowRGB16Clamp(float startX, float step, float y, int width, int height, const unsigned short* image,
                          unsigned short* dst)
{
    ZoomRow16<false>(startX, step, y, width, height, image, dst);
}

void MP_ZoomRowRGB16Skip(float startX, float step, float y, int width, int height, const unsigned short* image,
                         unsigned short* dst)
{
    ZoomRow16<true>(startX, step, y, width, height, image, dst);
}

// Records depend on no row, so one table serves a whole image. Prepare it again when startX, step,
// width or MP_zoom_table changes, since weights are stored by value. Example: width 4, startX
// -0.5, step 1 gives offset pairs 0/0 (outside), 0/3, 3/6, 6/9, the last three with weight
// MP_zoom_table[127].
void MP_ZoomPrepareColumns(float startX, float step, int width, MP_ZoomColumn* table)
{
    if (width <= 0 || table == nullptr)
        return;
    const float fw = static_cast<float>(width);
    float x = startX;
    for (int i = 0; i < width; ++i, x += step) {
        int x0, x1;
        float fx;
        MP_SamplerClampAxis(x, width, x0, x1, fx);
        MP_ZoomColumn& col = table[i];
        col.first = x0 * 3;
        col.second = x1 * 3;
        if (x >= 0.0f && x < fw) {
            col.weight = MP_SamplerZoomWeight(fx);
            col.inside = 1;
        } else {
            // first equals second here, so the clamped row gets the same value as the direct one,
            // whatever the weight.
            col.weight = 0;  // edge pixel
            col.inside = 0;
        }
    }
}

void MP_ZoomRowRGB16TableClamp(float /*startX*/, float /*step*/, float y, int width, int height,
                               const unsigned short* image, unsigned short* dst, const MP_ZoomColumn* table)
{
    ZoomRowTable16<false>(y, width, height, image, dst, table);
}

void MP_ZoomRowRGB16TableSkip(float /*startX*/, float /*step*/, float y, int width, int height,
                              const unsigned short* image, unsigned short* dst, const MP_ZoomColumn* table)
{
    ZoomRowTable16<true>(y, width, height, image, dst, table);
}
