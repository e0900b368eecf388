/*
 * Lights an RGB48 image in place with coloured point lights and ambient light, reading a 16-bit
 * mask as relief: 65535 is the highest point, and depth is 1 minus the mask value. The stage
 * function reserves its memory, smooths the mask if asked, and derives a slope map from it. If a
 * light casts shadows, it then builds inverted depth, a windowed minimum of that depth and one
 * blurred byte map per such light, in that order. The light model combines slopes, maps and relief
 * and is the one step that writes pResult. The steps share two global shadow constants, which the
 * stage sets before they run, and hand job structs on the caller's stack to row bands.
 */
#include "engine/editing/mp_painter_light3d.h"

#include "engine/editing/mp_auto_adapt.h"
#include "engine/editing/mp_painter_effects.h"
#include "engine/imaging/mp_blur.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int Light3DBands()
{
    return std::max(1, MP_GetThreadCount());
}

// Tests what the steps have in common. Sides stay below 2^30, so they convert to int and twice a
// side still fits. pResult is not tested here, so a function that writes the image has to check it
// itself.
bool Light3DSizesOk(const SSePa_PainterData* d)
{
    return d && d->p3DMask && d->uiWidth > 0 && d->uiHeight > 0 && d->uiMaskWidth > 0 && d->uiMaskHeight > 0 &&
           d->uiWidth < 0x40000000u && d->uiHeight < 0x40000000u && d->uiMaskWidth < 0x40000000u &&
           d->uiMaskHeight < 0x40000000u;
}

// Values of one light, the same for the shadow maps and the light model.
struct SLight3D
{
    // Slot in the record. The collected list has no gaps, so a light's position in it can differ
    // from its slot, and the shadow maps are looked up by slot.
    int index;
    int shadowType;
    // lx and ly are image pixels. lz is on the scale of the relief's depth, where 0 is the highest
    // relief and 1 the lowest; a negative lz lies in front of the whole relief.
    float lx, ly, lz;
    float dl;
    // In units of Light3DUnit, not pixels. Squares are compared so that pixels out of reach cost
    // no square root.
    float R, R2, invR2;
    // ks mixes plain falloff (0) with the slope-dependent term (1); kg is the glow strength, held
    // to 0..1.
    float ks, kg;
    float weight[3];
};

// The lights that are on; shadowOnly keeps those that cast a shadow.
int CollectLights3D(const SSePa_PainterData* d, const int* colMap, const int* rowMap, bool shadowOnly,
                    SLight3D out[MP_SP_LIGHTS])
{
    const int W = int(d->uiWidth), H = int(d->uiHeight), w = int(d->uiMaskWidth);
    int count = 0;
    for (int j = 0; j < MP_SP_LIGHTS; ++j) {
        if (d->iLightActive[j] != 1 || (shadowOnly && d->iLightShadowType[j] <= 0))
            continue;
        SLight3D& L = out[count++];
        L.index = j;
        L.shadowType = d->iLightShadowType[j];
        // A position of 1.0 gives W, which the clamp brings back to W - 1, the last valid index of
        // the column map.
        L.lx = std::clamp(float(W) * d->fLightPosX[j], 0.0f, float(W - 1));
        L.ly = std::clamp(float(H) * d->fLightPosY[j], 0.0f, float(H - 1));
        // Only NaN differs from itself, and the clamp lets it through. It has to go before the
        // value becomes a map index below.
        if (!(L.lx == L.lx))
            L.lx = 0.0f;
        if (!(L.ly == L.ly))
            L.ly = 0.0f;
        L.dl = d->fLightDepth[j];
        // A negative base with a fractional exponent would give NaN, hence the floor at 0.
        const float depth = std::pow(std::max(L.dl, 0.0f), 0.75f);
        if (d->iLightDepthAdaptive[j] == 1) {
            const int mx = colMap[int(L.lx)], my = rowMap[int(L.ly)];
            const float t0 = float(d->p3DMask[size_t(my) * size_t(w) + size_t(mx)]) / 65535.0f;
            // Places the light relative to the relief below it. With mask value 0.5 and light
            // depth 1, lz is 0.5 * 0.98 = 0.49, just in front of the surface at 0.5; light depth 0
            // gives -1 whatever the relief.
            L.lz = depth * ((1.0f - t0) * 0.98f + 1.0f) - 1.0f;
        } else {
            // Without adaptation the range is fixed: light depth 0 gives -1 and 1 gives 1.
            L.lz = depth * 2.0f - 1.0f;
        }
        L.R = 2.0f * d->fLightRadius[j];
        L.R2 = L.R * L.R;
        L.invR2 = 1.0f / std::max(L.R2, 1e-10f);
        L.ks = d->fLightSpecularity[j];
        L.kg = std::clamp(d->fLightGlowIntensity[j], 0.0f, 1.0f);
        const float colour[3] = {d->fLightColorR[j], d->fLightColorG[j], d->fLightColorB[j]};
        // The factor 2 makes intensity 0.5 neutral, so the weight is then the light's colour
        // itself.
        for (int c = 0; c < 3; ++c)
            L.weight[c] = colour[c] * 2.0f * d->fLightIntensity[j];
    }
    return count;
}

// Normalised distance unit per image pixel.
float Light3DUnit(int W, int H)
{
    // Makes radii independent of the image size: 1.0 spans 0.9 of the diagonal. For 4000 x 3000
    // the diagonal is 5000, so a distance of 1.0 is 4500 pixels.
    return 1.0f / (0.9f * std::sqrt(float(W) * float(W) + float(H) * float(H)));
}

// ---- UV map ----------------------------------------------------------------------------

struct SUVJob
{
    // mask and uv must be separate buffers, since a row reads its neighbour rows, which may belong
    // to another band. uv holds two values per mask pixel.
    const unsigned short* mask;
    unsigned short* uv;
    int w, h;
};

// Turns the relief into slopes by comparing the sums of the three neighbours on opposite sides.
// Border pixels repeat the edge row or column, which halves the distance compared there but keeps
// the reads inside the mask.
void UVMapRows(TaskFuncParams t)
{
    const SUVJob& job = *static_cast<const SUVJob*>(t.job);
    const int w = job.w, h = job.h;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3] = {job.mask + size_t(std::max(y - 1, 0)) * w, job.mask + size_t(y) * w,
                                         job.mask + size_t(std::min(y + 1, h - 1)) * w};
        unsigned short* out = job.uv + size_t(y) * w * 2;
        for (int x = 0; x < w; ++x) {
            const int xl = std::max(x - 1, 0), xr = std::min(x + 1, w - 1);
            const int left = rows[0][xl] + rows[1][xl] + rows[2][xl];
            const int right = rows[0][xr] + rows[1][xr] + rows[2][xr];
            const int top = rows[0][xl] + rows[0][x] + rows[0][xr];
            const int bottom = rows[2][xl] + rows[2][x] + rows[2][xr];
            // Flat relief is stored as 32768 and a fall to the right lies above it. A left sum 300
            // larger than the right one gives 4 * 300 + 32768 = 33968; differences from about 8192
            // on saturate.
            out[2 * x] = (unsigned short)std::clamp(4 * (left - right) + 32768, 0, 65535);
            out[2 * x + 1] = (unsigned short)std::clamp(4 * (top - bottom) + 32768, 0, 65535);
        }
    }
}

// ---- z-buffers ---------------------------------------------------------------------------

struct SZJob
{
    // Shared by three passes. The scaling pass uses mask, maps and w and leaves in null; the two
    // minimum passes use in and S and leave mask and maps null.
    const unsigned short* mask;
    const unsigned short* in;
    unsigned short* out;
    const int* colMap;
    const int* rowMap;
    int W, H, w, S;
};

// Resamples the mask to image size and inverts it, so a smaller value means closer to the viewer.
// Mask 65535 becomes 0.
void ScaledZRows(TaskFuncParams t)
{
    const SZJob& job = *static_cast<const SZJob*>(t.job);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* m = job.mask + size_t(job.rowMap[y]) * job.w;
        unsigned short* z = job.out + size_t(y) * job.W;
        for (int x = 0; x < job.W; ++x)
            z[x] = (unsigned short)(65535 - m[job.colMap[x]]);
    }
}

// Row minimum over i in [max(x - S - 1, 0), min(x + S, W) - 1], one offset
// at a time so that the inner loop runs over contiguous values.
void MinZRowRows(TaskFuncParams t)
{
    const SZJob& job = *static_cast<const SZJob*>(t.job);
    const int W = job.W, S = job.S;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* z = job.in + size_t(y) * W;
        unsigned short* o = job.out + size_t(y) * W;
        // The copy seeds the minimum with offset 0, which is why the loop skips k == 0.
        std::memcpy(o, z, size_t(W) * 2);
        for (int k = -S - 1; k <= S - 1; ++k) {
            if (k == 0)
                continue;
            // These limits keep x + k inside the row. When an offset is wider than the image, the
            // range is empty.
            const int lo = std::max(0, -k), hi = std::min(W, W - k);
            for (int x = lo; x < hi; ++x)
                o[x] = std::min(o[x], z[x + k]);
        }
    }
}

// Repeats the row window vertically over the output of the row pass, which makes the result the
// minimum over a rectangle. With S = 8, row 100 covers rows 91 to 107. It reads rows beyond its
// own band, so the row pass must be finished for the whole image first.
void MinZColumnRows(TaskFuncParams t)
{
    const SZJob& job = *static_cast<const SZJob*>(t.job);
    const int W = job.W, H = job.H, S = job.S;
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* o = job.out + size_t(y) * W;
        const int lo = std::max(y - S - 1, 0), hi = std::min(y + S, H) - 1;
        std::memcpy(o, job.in + size_t(lo) * W, size_t(W) * 2);
        for (int i = lo + 1; i <= hi; ++i) {
            const unsigned short* r = job.in + size_t(i) * W;
            for (int x = 0; x < W; ++x)
                o[x] = std::min(o[x], r[x]);
        }
    }
}

// ---- shadow maps ---------------------------------------------------------------------------

struct SShadowJob
{
    const SSePa_PainterData* d;
    unsigned char* const* maps;
    const unsigned short* Z;
    const unsigned short* Zmin;
    const int* colMap;
    const int* rowMap;
    // Shadow-casting lights only, without gaps; maps is still indexed by the light's slot.
    const SLight3D* lights;
    int count;
    // S must be the value Zmin was built with, because the ray walk skips by it. Q is the side of
    // the blocks that share one ray.
    int W, H, S, Q;
    float b;
};

// Whether the ray from the light to image pixel (x, y) at depth d meets
// relief in front of it.
bool RayBlocked(const SShadowJob& job, const SLight3D& L, int x, int y, float d)
{
    const int W = job.W, H = job.H, S = job.S;
    const float dx = float(x) - L.lx, dy = float(y) - L.ly;
    // Dividing by the longer axis distance makes a step move at most one pixel on either axis, so
    // the walk skips no column or row along that axis.
    float n = std::max(std::fabs(dx), std::fabs(dy));
    // A pixel at the light would divide by zero. With 0.001 the step count N becomes 0, the walk
    // does not start and the pixel counts as unblocked.
    if (n < 0.001f)
        n = 0.001f;
    // Scaled to the 16-bit range so that the ray's depth compares directly with Z and Zmin.
    const float dz = 65535.0f * (d - L.lz);
    const float sx = dx / n, sy = dy / n, sz = dz / n;
    float fx = L.lx, fy = L.ly, fz = 65535.0f * L.lz;
    int counter = 0;
    // In front of depth 0 there is no relief, so the walk starts where the ray crosses that plane.
    // For lz = -1, d = 0.5 and n = 300, frac is 1 / 1.5, fz becomes 0 and 200 steps are saved.
    if (L.lz < 0.0f) {
        const float frac = std::fabs(L.lz / (d - L.lz));
        fx += frac * dx;
        fy += frac * dy;
        fz += frac * dz;
        counter = int(frac * n);
    }
    const int N = int(n);
    // Ends one step short of the pixel, so its own relief is not tested against itself.
    while (counter < N - 1) {
        fx += sx;
        fy += sy;
        fz += sz;
        const int mx = std::clamp(int(fx), 0, W - 1), my = std::clamp(int(fy), 0, H - 1);
        const size_t i = size_t(my) * W + mx;
        if (fz < float(job.Zmin[i])) {
            // Nothing within S pixels blocks here; never past the pixel.
            const int skip = std::min(S - 1, N - 2 - counter);
            // S - 1 is the shorter reach of the Zmin window, so the jump stays inside the window
            // just looked up. The cap covers the increment below: with N = 10 and counter = 5 the
            // skip is at most 3, counter goes to 8 and then 9, and the walk ends. With S = 1 there
            // is no skip.
            if (skip > 0) {
                fx += float(skip) * sx;
                fy += float(skip) * sy;
                fz += float(skip) * sz;
                counter += skip;
            }
        } else if (fz > float(job.Z[i])) {
            // The ray is deeper than the surface here, so it has gone under the relief. One such
            // position decides the result.
            return true;
        }
        ++counter;
    }
    return false;
}

// Casts one ray per light for the top left pixel of each Q x Q block and gives the whole block
// that answer. Both outcomes are written, so the maps need no clearing beforehand.
void ShadowRows(TaskFuncParams t)
{
    const SShadowJob& job = *static_cast<const SShadowJob*>(t.job);
    const SSePa_PainterData* d = job.d;
    const int W = job.W, Q = job.Q;
    const size_t w = d->uiMaskWidth;
    for (int y = t.y0; y < t.y1; y += Q) {
        const int yEnd = std::min(y + Q, t.y1);
        const unsigned short* maskRow = d->p3DMask + size_t(job.rowMap[y]) * w;
        for (int x = 0; x < W; x += Q) {
            const int xEnd = std::min(x + Q, W);
            const float depth = 1.0f - float(maskRow[job.colMap[x]]) / 65535.0f;
            for (int j = 0; j < job.count; ++j) {
                const SLight3D& L = job.lights[j];
                const float D = (float(x) - L.lx) * job.b, Dy = (float(y) - L.ly) * job.b;
                // The same depth factor 0.66 and radius test as in LightRows. They must agree,
                // since a pixel outside the radius is marked unshadowed on the ground that it gets
                // no direct light anyway.
                const float C = (depth - L.lz) * 0.66f;
                const float E = C * C + D * D + Dy * Dy;
                const bool shadow = !(Dy * Dy > L.R2 || E > L.R2) && RayBlocked(job, L, x, y, depth);
                unsigned char* map = job.maps[L.index];
                for (int yy = y; yy < yEnd; ++yy)
                    std::memset(map + size_t(yy) * W + x, shadow ? 255 : 0, size_t(xEnd - x));
            }
        }
    }
}

// ---- light model ---------------------------------------------------------------------------------

struct SLightJob
{
    const SSePa_PainterData* d;
    unsigned char* const* maps;
    const unsigned short* uv;
    const int* colMap;
    const int* rowMap;
    const SLight3D* lights;
    int count;
    int W, x0, x1;
    float b;
    // Ambient factor per channel; 1 leaves the channel as it is.
    float A[3];
    // Mean brightness above which white protection sets in.
    float tw;
};

// Computes for each pixel direct light, glow and ambient light, then mixes the result with the old
// colour according to the protection settings. It reads and writes the same pixel, so bands do not
// affect each other, but a second run would light the image again.
void LightRows(TaskFuncParams t)
{
    const SLightJob& job = *static_cast<const SLightJob*>(t.job);
    const SSePa_PainterData* d = job.d;
    const size_t w = d->uiMaskWidth;
    const float pw = d->f3DProtectWhite, pb = d->f3DProtectBlack;
    const float twSpan = std::max(1.0f - job.tw, 1e-6f);
    const SLight3D* row[MP_SP_LIGHTS];
    float rowDy[MP_SP_LIGHTS];
    for (int y = t.y0; y < t.y1; ++y) {
        int n = 0;
        for (int j = 0; j < job.count; ++j) {
            const float Dy = (float(y) - job.lights[j].ly) * job.b;
            // Lights whose vertical distance alone exceeds the radius cannot reach this row and
            // are dropped before the pixel loop.
            if (Dy * Dy <= job.lights[j].R2) {
                rowDy[n] = Dy;
                row[n++] = &job.lights[j];
            }
        }
        const size_t my = size_t(job.rowMap[y]);
        const unsigned short* maskRow = d->p3DMask + my * w;
        const unsigned short* uvRow = job.uv + my * w * 2;
        unsigned short* px = d->pResult + (size_t(y) * job.W + size_t(job.x0)) * 3;
        for (int x = job.x0; x < job.x1; ++x, px += 3) {
            const int mx = job.colMap[x];
            const float tH = float(maskRow[mx]) / 65535.0f, depth = 1.0f - tH;
            // Undoes the offset of the slope map: 32768 comes back as almost 0, and the ends as -1
            // and 1.
            const float nu = (float(uvRow[2 * mx]) / 65535.0f - 0.5f) * 2.0f;
            const float nv = (float(uvRow[2 * mx + 1]) / 65535.0f - 0.5f) * 2.0f;
            const float nl = std::sqrt(nu * nu + nv * nv + 1.0f);
            // Taken before px is overwritten, because both the lighting and the protection mix
            // need the old colour.
            const float c[3] = {float(px[0]) / 65535.0f, float(px[1]) / 65535.0f, float(px[2]) / 65535.0f};
            float dir[3] = {0.0f, 0.0f, 0.0f}, glow[3] = {0.0f, 0.0f, 0.0f};
            for (int j = 0; j < n; ++j) {
                const SLight3D& L = *row[j];
                const float Dy = rowDy[j];
                const float D = (float(x) - L.lx) * job.b;
                const float C = (depth - L.lz) * 0.66f;
                const float P = D * D + Dy * Dy;
                const float E = C * C + P;
                if (E <= L.R2) {
                    const float f = 1.0f - E * L.invR2;
                    const float dist = std::sqrt(E);
                    // A pixel at the light itself faces it.
                    const float g = 1.0f - (Dy * nv + D * nu - C) / std::max(nl * dist, 1e-20f);
                    // g runs from 0 facing away to 2 facing the light. On flat relief straight
                    // below a light at half its radius, g is 2, s is 4 * 0.5 = 2 and f is 0.75;
                    // with ks = 0.5 that gives q = 0.375 + 1 = 1.375.
                    const float s = g > 0.0f ? g * g * (1.0f - dist / L.R) : 0.0f;
                    float q = (1.0f - L.ks) * f + L.ks * s;
                    // The map value removes light in proportion: 255 takes it all, 51 leaves 204 /
                    // 255 = 0.8. A light without a map shines unshadowed.
                    if (L.shadowType != 0 && job.maps[L.index])
                        q = q * float(255 - job.maps[L.index][size_t(y) * job.W + x]) / 255.0f;
                    for (int k = 0; k < 3; ++k)
                        dir[k] += q * L.weight[k];
                }
                // Glow depends on the distance within the image plane, so neither slope nor shadow
                // weakens it.
                if (P <= L.R2) {
                    const float fall = 1.0f - P * L.invR2;
                    float k = L.kg * fall * fall;
                    // Relief well above the light's height gets no glow, relief well below it gets
                    // the full amount, and a band of width R between them fades linearly. With R =
                    // 0.4 and hl = 0.5, a height of 0.6 keeps (0.7 - 0.6) / 0.4 = 0.25.
                    const float hl = 1.0f - L.lz, half = L.R / 2.0f;
                    if (tH > hl + half)
                        k = 0.0f;
                    else if (tH < hl - half)
                        k = k * fall;
                    else
                        k = k * fall * (hl + half - tH) / std::max(L.R, 0.001f);
                    // A light at depth 0 keeps its full glow, one at depth 1 keeps 0.35 of it.
                    k = k * ((1.0f - L.dl) * 0.65f + 0.35f);
                    for (int e = 0; e < 3; ++e)
                        glow[e] += k * L.weight[e];
                }
            }
            const float amb = 0.333f * (c[0] * job.A[0] + c[1] * job.A[1] + c[2] * job.A[2]);
            // Glow is added rather than multiplied by the colour, so it also shows on black, where
            // K is 1. K shrinks towards 0 as the ambient-lit pixel nears white, which limits
            // clipping.
            const float K = 1.0f - amb * amb;
            float l[3];
            for (int k = 0; k < 3; ++k)
                l[k] = (dir[k] + job.A[k]) * c[k] + K * glow[k];
            const float M = (l[0] + l[1] + l[2]) * 0.33333f;
            // White protection grows with the square root of the excess over tw and is scaled by
            // the pixel's old brightness, so it mainly holds back pixels that were already bright.
            const float pW = M > job.tw ? std::sqrt((M - job.tw) / twSpan) * pw * (c[0] + c[1] + c[2]) * 0.33333f : 0.0f;
            // Black protection applies to dark results only: the full pb at M = 0, about 0.87 of
            // it at M = 0.1675.
            const float pB = pb > 0.0f && M < 0.33f ? std::sqrt(1.0f - M / 0.67f) * pb : 0.0f;
            float p = pW + pB;
            // Written as comparisons so that NaN ends up as 0, as well as limiting p to 0..1.
            p = p > 0.0f ? (p < 1.0f ? p : 1.0f) : 0.0f;
            for (int k = 0; k < 3; ++k) {
                // p c + (1 - p) l, exact where the light changes nothing
                const float v = std::min(c[k] + (1.0f - p) * (l[k] - c[k]), 1.0f) * 65535.0f;
                px[k] = (unsigned short)(v > 0.0f ? int(v) : 0);
            }
        }
    }
}

} // namespace

// heightMask has the size of the mask and may be a smoothed copy; the record supplies the sizes.
// uvMap needs room for two values per mask pixel.
void Calc3DLightUVMap(const SSePa_PainterData* d, const unsigned short* heightMask, unsigned short* uvMap)
{
    MP_OperatorLock lock;
    if (!Light3DSizesOk(d) || !heightMask || !uvMap)
        return;
    SUVJob job{heightMask, uvMap, int(d->uiMaskWidth), int(d->uiMaskHeight)};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(UVMapRows, &tmpl, job.h, Light3DBands());
}

// The unnamed region arguments are ignored on purpose of the result: a ray may cross relief
// outside the region, so Z is filled for the whole image.
void CalcScaledShadowZBuffer(const SSePa_PainterData* d, unsigned short* Z, int, int, int, int, int,
                             const int* colMap, const int* rowMap)
{
    MP_OperatorLock lock;
    if (!Light3DSizesOk(d) || !Z || !colMap || !rowMap)
        return;
    SZJob job{d->p3DMask, nullptr, Z, colMap, rowMap, int(d->uiWidth), int(d->uiHeight), int(d->uiMaskWidth), 0};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(ScaledZRows, &tmpl, job.H, Light3DBands());
}

void CalcMinimumShadowZBuffer(const SSePa_PainterData* d, const unsigned short* Z, unsigned short* Zmin,
                              unsigned short* temp, int, int, int, int, int, const int*, const int*)
{
    MP_OperatorLock lock;
    if (!Light3DSizesOk(d) || !Z || !Zmin || !temp)
        return;
    // Calc3DShadowMaps reads the same global for its skip length, so it must not change between
    // the two calls.
    const int S = std::max(MP_SP_SHADOWMIN_SIZE, 1);
    SZJob rows{nullptr, Z, temp, nullptr, nullptr, int(d->uiWidth), int(d->uiHeight), 0, S};
    TaskFuncParams tmpl{};
    tmpl.job = &rows;
    // The column pass reads what this pass writes to temp, across band borders, so the two cannot
    // overlap in time.
    MP_MT_RunBands(MinZRowRows, &tmpl, rows.H, Light3DBands());
    SZJob cols = rows;
    cols.in = temp;
    cols.out = Zmin;
    tmpl.job = &cols;
    MP_MT_RunBands(MinZColumnRows, &tmpl, cols.H, Light3DBands());
}

void Calc3DShadowMaps(const SSePa_PainterData* d, unsigned char* shadowMaps[MP_SP_LIGHTS], const unsigned short*,
                      const unsigned short* Z, const unsigned short* Zmin, int, int, int, int, int, const int* colMap,
                      const int* rowMap)
{
    MP_OperatorLock lock;
    if (!Light3DSizesOk(d) || !shadowMaps || !Z || !Zmin || !colMap || !rowMap)
        return;
    SLight3D lights[MP_SP_LIGHTS];
    int count = CollectLights3D(d, colMap, rowMap, true, lights);
    // A light without its map is left out.
    count = int(std::remove_if(lights, lights + count, [&](const SLight3D& L) { return !shadowMaps[L.index]; }) -
                lights);
    if (count == 0)
        return;
    const int W = int(d->uiWidth), H = int(d->uiHeight);
    const int Q = std::max(MP_SP_SHADOWMAP_STEP, 1);
    SShadowJob job{d, shadowMaps, Z, Zmin, colMap, rowMap, lights, count, W, H,
                   std::max(MP_SP_SHADOWMIN_SIZE, 1), Q, Light3DUnit(W, H)};
    // Bands of whole block rows, so that the blocks do not depend on the
    // thread count.
    const int blockRows = (H + Q - 1) / Q;
    // No more bands than block rows, so a small image is not split into empty bands.
    const int bands = std::min(Light3DBands(), blockRows);
    for (int i = 0; i < bands; ++i) {
        TaskFuncParams t{};
        t.job = &job;
        // Band ends are whole blocks, except that the last is cut to the image: H = 1000 with Q =
        // 3 makes 334 block rows, whose end 1002 becomes 1000.
        t.y0 = std::min(H, MP_BandEnd(i, blockRows, bands) * Q);
        t.y1 = std::min(H, MP_BandEnd(i + 1, blockRows, bands) * Q);
        t.task_index = i;
        t.task_count = bands;
        if (t.y1 > t.y0)
            MP_MT_RunTask(ShadowRows, &t);
    }
    // job and lights live on this stack frame, so the function must not return while a band still
    // runs.
    MP_MT_WaitForTasks();
}

void Calc3DLights(const SSePa_PainterData* d, unsigned char* const shadowMaps[MP_SP_LIGHTS],
                  const unsigned short* uvMap, const unsigned short*, const unsigned short*, int, int x0, int y0,
                  int x1, int y1, const int* colMap, const int* rowMap)
{
    MP_OperatorLock lock;
    if (!Light3DSizesOk(d) || !d->pResult || !uvMap || !colMap || !rowMap)
        return;
    const int W = int(d->uiWidth), H = int(d->uiHeight);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W);
    y1 = std::min(y1, H);
    if (x1 <= x0 || y1 <= y0)
        return;
    // A list of null entries lets LightRows index the maps without a separate test for a missing
    // list.
    static unsigned char* const kNoMaps[MP_SP_LIGHTS] = {};
    SLight3D lights[MP_SP_LIGHTS];
    SLightJob job{};
    job.d = d;
    job.maps = shadowMaps ? shadowMaps : kNoMaps;
    job.uv = uvMap;
    job.colMap = colMap;
    job.rowMap = rowMap;
    job.lights = lights;
    job.count = CollectLights3D(d, colMap, rowMap, false, lights);
    job.W = W;
    job.x0 = x0;
    job.x1 = x1;
    job.b = Light3DUnit(W, H);
    const float ambient[3] = {d->f3DAmbientColorR, d->f3DAmbientColorG, d->f3DAmbientColorB};
    // Intensity 0.5 with colour 1 gives 1, the neutral value.
    for (int c = 0; c < 3; ++c)
        job.A[c] = 2.0f * d->f3DAmbientIntensity * ambient[c];
    // Protection 0 puts the threshold at 0.99 and protection 1 at 0.01, so stronger protection
    // also starts at darker tones.
    job.tw = (1.0f - d->f3DProtectWhite) * 0.98f + 0.01f;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunRowRange(LightRows, &tmpl, y0, y1, Light3DBands());
}

// The radius follows the longer image side and the shadow type: type 3 at 4000 x 3000 gives 4000 *
// 3.5 * 0.01 = 140. Results below 3 become 2, so small images still get some softening.
int MP_CalcSPShadowBlurRadius(int shadowType, int width, int height)
{
    const float f = shadowType == 4 ? 6.0f : shadowType == 3 ? 3.5f : shadowType == 2 ? 2.0f : 1.0f;
    const int r = int(float(std::max(width, height)) * f * 0.01f);
    return r < 3 ? 2 : r;
}

namespace {

// Runs a stage step and prints its time when the debug output is on.
template <class Step>
void Light3DTimed(const char* name, Step&& step)
{
    const double stamp = MP_GetTimestamp();
    step();
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - %s \r\n", MP_GetElapsedMs(stamp), name);
}

} // namespace

int MP_CalcSP3DLightStage(const SSePa_PainterData* d, int x0, int y0, int x1, int y1, const int* colMap,
                          const int* rowMap, unsigned short* scratch)
{
    // The steps called below take this lock again on the same thread, so it has to allow nested
    // entry.
    MP_OperatorLock lock;
    if (!Light3DSizesOk(d) || !d->pResult || !colMap || !rowMap || !scratch)
        return MP_SUCCESS;
    if (!d->Is3DOn() || !MP_SP3DLightHasEffect(d))
        return MP_SUCCESS;
    const std::uint64_t W = d->uiWidth, H = d->uiHeight, w = d->uiMaskWidth, h = d->uiMaskHeight;
    // a holds the slope map, b is working space for the minimum pass and later for the shadow
    // blur, and c takes the smoothed mask. Sizes are computed in 64 bits because the products can
    // exceed 32.
    const std::uint64_t aBytes = std::max(W, w) * std::max(H, h) * 6, bBytes = W * H * 6, cBytes = w * h * 2;
    bool shadows = false;
    int mapCount = 0;
    for (int j = 0; j < MP_SP_LIGHTS; ++j)
        if (d->iLightActive[j] == 1 && d->iLightShadowType[j] > 0) {
            shadows = true;
            ++mapCount;
        }
    unsigned short* a = nullptr;
    unsigned short* b = nullptr;
    unsigned short* c = nullptr;
    unsigned char* maps[MP_SP_LIGHTS] = {};
    // Serves both ways out, so a partly filled set after a refused allocation is given back too.
    auto release = [&] {
        MP_Free(a);
        MP_Free(b);
        MP_Free(c);
        for (unsigned char*& m : maps) {
            MP_Free(m);
            m = nullptr;
        }
        a = b = c = nullptr;
    };
    // Memory is obtained before any step runs, so a refusal leaves pResult as it was.
    bool ok = MP_SPFitsAvailableMemory(aBytes + bBytes + cBytes + std::uint64_t(mapCount) * W * H);
    if (ok) {
        a = static_cast<unsigned short*>(MP_Alloc(aBytes));
        b = static_cast<unsigned short*>(MP_Alloc(bBytes));
        c = static_cast<unsigned short*>(MP_Alloc(cBytes));
        ok = a && b && c;
        for (int j = 0; ok && j < MP_SP_LIGHTS; ++j)
            if (d->iLightActive[j] == 1 && d->iLightShadowType[j] > 0) {
                maps[j] = static_cast<unsigned char*>(MP_Alloc(W * H));
                ok = maps[j] != nullptr;
            }
    }
    // A smoothing of 0.5 on a mask whose shorter side is 1000 gives radius 50. Below 1 the mask is
    // used directly and c stays unfilled.
    const int u = int(float(std::min(w, h)) * std::clamp(d->f3DUVSmoothing, 0.0f, 1.0f) * 0.1f);
    const unsigned short* height = d->p3DMask;
    if (ok && u >= 1) {
        // The smoothing takes the engine's scratch block; without it the stage
        // does not run rather than light with an unsmoothed relief.
        ok = MP_MT_BlurUnsignedShortBufferScratch(u, 2, int(w), int(h), d->p3DMask, c, 2, 2) == MP_SUCCESS;
        height = c;
    }
    if (!ok) {
        Light3DTimed("FreeMemory", release);
        return MP_OUTOFMEMORY;
    }

    int minSize = 0, step = 0;
    MP_CalcSPShadowConstants(int(W), int(H), &minSize, &step);
    // Must be set before the shadow steps, which read these globals instead of taking them as
    // arguments. For 4000 x 3000 they become 15 and 4.
    MP_SP_SHADOWMIN_SIZE = minSize;
    MP_SP_SHADOWMAP_STEP = step;
    if (MP_GetDebugOutput())
        std::printf("MP_SP_SHADOWMIN_SIZE=%d - MP_SP_SHADOWMAP_STEP=%d \r\n", minSize, step);

    const double uvStamp = MP_GetTimestamp();
    Calc3DLightUVMap(d, height, a);
    if (MP_GetDebugOutput())
        std::printf("%6.2f ms - Calc3DLightUVMap (blur: %d) \r\n", MP_GetElapsedMs(uvStamp), u);

    // scratch must hold at least 3 * W * H values: Z takes the first W * H and Zmin the third.
    unsigned short* Z = scratch;
    unsigned short* Zmin = scratch + 2 * W * H;
    if (shadows) {
        Light3DTimed("CalcScaledShadowZBuffer",
                     [&] { CalcScaledShadowZBuffer(d, Z, 0, x0, y0, x1, y1, colMap, rowMap); });
        Light3DTimed("CalcMinimumShadowZBuffer",
                     [&] { CalcMinimumShadowZBuffer(d, Z, Zmin, b, 0, x0, y0, x1, y1, colMap, rowMap); });
        Light3DTimed("Calc3DShadowMaps",
                     [&] { Calc3DShadowMaps(d, maps, a, Z, Zmin, 0, x0, y0, x1, y1, colMap, rowMap); });
        // The maps hold only 0 and 255 in blocks, and blurring them gives the shadows soft edges.
        // b is free again by now, as the minimum pass has finished with it.
        Light3DTimed("Blur3DShadowMaps", [&] {
            for (int j = 0; j < MP_SP_LIGHTS; ++j)
                if (maps[j])
                    MP_MT_BlurByteBufferWithTemp(MP_CalcSPShadowBlurRadius(d->iLightShadowType[j], int(W), int(H)),
                                                 2, int(W), int(H), maps[j], maps[j], 1, 1,
                                                 reinterpret_cast<unsigned char*>(b));
        });
    }
    // Comes last because it needs the blurred maps. Only this step is limited to the region.
    Light3DTimed("Calc3DLights", [&] { Calc3DLights(d, maps, a, Z, Zmin, 0, x0, y0, x1, y1, colMap, rowMap); });
    Light3DTimed("FreeMemory", release);
    return MP_SUCCESS;
}
