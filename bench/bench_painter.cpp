// The selective painter's Standard per-pixel effects on the benchmark
// photograph (24 MP RGB48) under a whole-image mask, through
// MP_UI_CalcSPEffects in place (as the post-processing chain calls it):
// each effect alone at the engine's thread count, and Expose, ColorIntensity
// and Contrast together, beside a single-threaded memcpy of the image.
// Goal: each effect alone within 3x the memcpy. Exits 1 when the data is
// missing, a call fails or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
#include "bench/bench_images.h"
#include "engine/editing/mp_painter_effects.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

using benchimages::Image;

struct SEffect
{
    const char* label;
    std::vector<int> ids;
};

} // namespace

int main()
{
    QString input;
    Image photo;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, photo, w, h))
        return 1;
    MP_UI_SetDebugOutput(0);
    Image work(photo.size());
    const double floorMs = benchimages::PrintImageAndMemcpyFloor(photo, w, h, work);

    // A smooth mask over the whole image, 1/4 of the photo's size, mostly
    // well painted.
    const int mw = w / 4, mh = h / 4;
    Image mask(size_t(mw) * mh);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            mask[size_t(y) * mw + x] = (unsigned short)(32768 + (x * 32767) / mw);

    const SEffect effects[] = {
        {"EffectBlend", {MP_SP_EFFECTBLEND}},
        {"OriginalBlend", {MP_SP_ORIGINALBLEND}},
        {"Blur", {MP_SP_BLUR}},
        {"ColorShift", {MP_SP_COLORSHIFT}},
        {"ColorIntensity", {MP_SP_COLORINTENSITY}},
        {"ColorIntensity_Neg", {MP_SP_COLORINTENSITY_NEG}},
        {"Expose", {MP_SP_EXPOSE}},
        {"Expose_Neg", {MP_SP_EXPOSE_NEG}},
        {"Contrast", {MP_SP_CONTRAST}},
        {"Contrast_Neg", {MP_SP_CONTRAST_NEG}},
        {"Redeyes", {MP_SP_REDEYES}},
        {"Expose+ColorIntensity+Contrast", {MP_SP_EXPOSE, MP_SP_COLORINTENSITY, MP_SP_CONTRAST}},
    };
    bool ok = true;
    std::printf("%-32s %10s %10s %8s\n", "effect", "plain ms", "smart ms", "x memcpy");
    for (const SEffect& e : effects) {
        if (!benchimages::BenchCaseSelected(e.label))
            continue;
        double ms[2] = {0.0, 0.0};
        for (int smart : {0, 1}) {
            ms[smart] = benchimages::BestMs(3, [&] {
                work = photo;
                SSePa_PainterData d;
                d.uiWidth = unsigned(w);
                d.uiHeight = unsigned(h);
                d.uiMaskWidth = unsigned(mw);
                d.uiMaskHeight = unsigned(mh);
                d.pReference = photo.data();
                d.pSource = d.pResult = work.data();
                for (int id : e.ids) {
                    d.pStdMask[id] = mask.data();
                    d.iStdActive[id] = 1;
                    d.fStdIntensity[id] = 0.8f;
                    d.iStdSmartMode[id] = smart;
                }
                QElapsedTimer t;
                t.start();
                const int rc = MP_UI_CalcSPEffects(&d, MP_SP_STANDARD);
                const double elapsed = double(t.nsecsElapsed()) / 1e6;
                if (rc != MP_SUCCESS) {
                    std::printf("%s returned %d\n", e.label, rc);
                    ok = false;
                }
                return elapsed;
            });
        }
        const double worst = std::max(ms[0], ms[1]) / floorMs;
        const bool single = e.ids.size() == 1;
        const bool met = !single || worst <= 3.0;
        ok = ok && met;
        std::printf("%-32s %10.1f %10.1f %8.2f%s\n", e.label, ms[0], ms[1], worst,
                    single ? (met ? "" : "  (goal 3x missed)") : "  (no goal)");
    }
    return ok ? 0 : 1;
}
