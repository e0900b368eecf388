// Flags and motifs from the texture slots: "Flaggen" mixes a flag picture,
// stretched over the image, into it; the football and Halloween motifs
// multiply the image by a picture that covers it with its own proportions
// (centred, cut at two sides). The pictures are 8-bit RGB.

#include "engine/operators/creative/mp_creative_colour.h"

#include "engine/imaging/mp_samplers.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_held_slot.h"
#include "engine/runtime/mp_memory.h"

#include <cstdint>

namespace {

// The held picture and its placement: stretched, the sample of pixel
// (x, y) is x (1 / width) tw; covering, ((x / width - 0.5) kx + 0.5) tw
// (rows likewise).
struct STextureOverlay
{
    const unsigned char* data;
    int tw, th;
    float fw, fh;  // image size
    float kx, ky;  // covering: the share of the picture in use
    float intensity;
    bool cover;
};

STextureOverlay s_Overlay;

inline void OverlayEffect(const STextureOverlay& o, int x, int y, const float S[3], float E[3])
{
    float sx, sy;
    if (o.cover) {
        sx = ((static_cast<float>(x) / o.fw - 0.5f) * o.kx + 0.5f) * static_cast<float>(o.tw);
        sy = ((static_cast<float>(y) / o.fh - 0.5f) * o.ky + 0.5f) * static_cast<float>(o.th);
    } else {
        sx = static_cast<float>(x) * (1.0f / o.fw) * 1.0f * static_cast<float>(o.tw);
        sy = static_cast<float>(y) * (1.0f / o.fh) * 1.0f * static_cast<float>(o.th);
    }
    const MP_RGBFloat t = MP_BilinearRGB8Wrap(sx, sy, o.tw, o.th, o.data);
    const float T[3] = {t.r, t.g, t.b};
    const float I = o.intensity;
    for (int c = 0; c < 3; ++c)
        E[c] = (1.0f - I) * S[c] + I * (o.cover ? S[c] * T[c] : T[c]);
}

void OverlayFastBand(TaskFuncParams t)
{
    const SOperatorJob& job = *static_cast<const SOperatorJob*>(t.job);
    const STextureOverlay& o = s_Overlay;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(job.width) + static_cast<std::size_t>(x)) * 3;
            float S[3], E[3];
            MP_UnitLoad(S, job.source + i);
            OverlayEffect(o, x, y, S, E);
            for (int c = 0; c < 3; ++c)
                job.dest[i + c] = MP_UnitStore(E[c]);
        }
}

void OverlayFullBand(TaskFuncParams t)
{
    const STextureOverlay& o = s_Overlay;
    MP_FrameBlendRows(t, [&](int x, int y, const float S[3], float F[3]) {
        OverlayEffect(o, x, y, S, F);
        return 1.0f;
    });
}

using SHeldSlot = MP_HeldRGB8Slot;

int OverlayDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                  int firstSlot, int steps, bool cover)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    // The slider is limited to 0..1, so the slot stays within the range.
    const int slot = static_cast<int>(MP_SliderValue(params, 0) * static_cast<float>(steps) + 0.05f) + firstSlot;
    SHeldSlot texture(slot);
    if (!texture.data())
        return MP_OUTOFMEMORY;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6;
    MP_CreativeOutput output(bytes, source, dest);
    if (!output.get())
        return MP_OUTOFMEMORY;
    MP_FrameBeginJob(width, height, source, output.get(), params, 2, 3);

    STextureOverlay& o = s_Overlay;
    o.data = texture.data();
    o.tw = texture.width();
    o.th = texture.height();
    o.intensity = MP_SliderValue(params, 1);
    o.cover = cover;
    o.fw = static_cast<float>(width);
    o.fh = static_cast<float>(height);
    const float a = o.fw / o.fh;
    const float b = static_cast<float>(o.tw) / static_cast<float>(o.th);
    o.kx = a >= b ? 1.0f : a / b;
    o.ky = a >= b ? b / a : 1.0f;
    const bool full = MP_OperatorNeedsComposition(g_OperatorJob, params);
    MP_RunOperatorMultiPass(full ? OverlayFullBand : OverlayFastBand, params, height, 4);
    MP_FrameCopyScratch(output.get(), dest, width, height);
    o.data = nullptr;
    return MP_FrameAbortCode();
}

}  // namespace

int MP_calcPixelFlags(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    return OverlayDriver(width, height, source, dest, params, 360, 31, false);
}

int MP_calcPixelMotiv(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                      MP_Params* params)
{
    return OverlayDriver(width, height, source, dest, params, 420, 9, true);
}

int MP_calcPixelHWMotiv(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                        MP_Params* params)
{
    return OverlayDriver(width, height, source, dest, params, 480, 17, true);
}
