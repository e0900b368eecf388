// 3D rotation: the picture becomes a solid relief over the depth map, turned
// about three axes, seen through a perspective camera and drawn as depth-
// tested disc splats on black; optionally a red/cyan anaglyph and a specular
// light. Splats of different render bands meet anywhere in the picture: each
// output row has a spin lock, held while a splat tests and writes its span in
// that row, so every depth test with its store and colour write is one step.

#include "engine/operators/depth/mp_depth.h"

#include "engine/operators/mp_kernels.h"
#include "engine/operators/structure/mp_structure_frame.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

namespace {

constexpr float kPi = 3.14159265f;
// Starting depth of each buffer entry. Larger values are nearer, so the first splat to reach a
// pixel passes the test.
constexpr float kFar = -1.0e8f;

// Shared by all render bands. The camera values and tables are set before rendering and only read
// after that; zbuf and target change, and only under the lock of the row concerned.
struct SRotationJob : SDepthJob
{
    float ca, sa, cb, sb, cc, sc;  // cosines and sines of the three angles
    float q;                       // perspective
    float eye;                     // eye distance e = 1.6 - q
    float proj;                    // P = W m e
    float radius;                  // K = (q + 1) m
    float offset;                  // shade offset o
    float longest;                 // W = max(width, height)
    bool anaglyph;
    float* zbuf;                   // width * height (two per pixel with anaglyph)
    unsigned short* target;        // the scratch picture
    std::atomic<unsigned char>* locks;  // one per output row
    // Half-widths of disc rows. The largest index is 31 * 31 = 961, because Splat limits the
    // radius to 31.
    int hw[1024];                  // trunc(sqrt(j))
};

inline const SRotationJob& RotationJobOf(const TaskFuncParams& t)
{
    // The task holds the job as an SOperatorJob pointer, so the cast goes back through that base
    // in the same way.
    return *static_cast<const SRotationJob*>(static_cast<const SOperatorJob*>(t.job));
}

// Scoped spin lock. It is not recursive: a thread that takes the same row twice would wait for
// itself. Splat holds one row at a time, so two splats cannot block each other.
class RowLock
{
public:
    explicit RowLock(std::atomic<unsigned char>& flag) : m_flag(flag)
    {
        // After a failed exchange the wait only reads the flag and yields, then tries again.
        // Acquire here pairs with the release in the destructor, so the new holder sees the depths
        // and colours that the previous one wrote to the row.
        while (m_flag.exchange(1, std::memory_order_acquire) != 0)
            while (m_flag.load(std::memory_order_relaxed) != 0)
                std::this_thread::yield();
    }
    ~RowLock() { m_flag.store(0, std::memory_order_release); }
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;

private:
    std::atomic<unsigned char>& m_flag;
};

enum EPointKind
{
    ePK_FRONT,
    ePK_BACK,
    ePK_WALL
};

// Turns (x, y, z) by the three rotations; z is the component after the second.
inline void Rotate(const SRotationJob& j, float x0, float y0, float z0, float& X, float& Y, float& Z)
{
    // The order is fixed: a turns y and z, b turns x and z, c turns x and y. The last turn leaves
    // z alone, so Z is final after the second. With a at a quarter turn and the others 0, (0, 1,
    // 0) becomes (0, 0, 1). Lengths are kept, so normals go through the same function.
    const float y1 = y0 * j.ca - z0 * j.sa;
    const float z1 = z0 * j.ca + y0 * j.sa;
    const float x2 = x0 * j.cb - z1 * j.sb;
    Z = z1 * j.cb + x0 * j.sb;
    X = x2 * j.cc - y1 * j.sc;
    Y = x2 * j.sc + y1 * j.cc;
}

// Draws one splat of colour rgb at screen (sx, sy) with depth z2.
inline void Splat(const SRotationJob& j, int sx, int sy, float z2, const unsigned short rgb[3])
{
    const int w = j.width, h = j.height;
    // Nearer splats are larger: z2 = 0.7 with K = 2.2 gives 1.44 * 2.2 = 3.17, so R = 3. The lower
    // limit of 2 gives each splat some overlap with its neighbours, the upper one keeps R * R
    // inside hw.
    int R = static_cast<int>((z2 + 0.5f) * (z2 + 0.5f) * j.radius);
    R = R < 2 ? 2 : (R > 31 ? 31 : R);
    // Makes the disc a shallow dome, at most 0.01 deeper at the rim than at the centre. Where
    // splats of equal size and depth overlap, each pixel therefore goes to the nearest centre.
    const float f = 0.01f / static_cast<float>(R * R);
    const int y0 = std::max(0, sy - R), y1 = std::min(h - 1, sy + R);
    // Half the distance between the two eye pictures. For w = 2000, q = 0 and z2 = 0.25 it is 0.5
    // * 0.25 * 60 = 7.5, cut to 7. It takes the sign of z2, so points behind the zero plane shift
    // the other way.
    const int D = j.anaglyph ? static_cast<int>((0.5f * j.q + 0.5f) * z2 * (static_cast<float>(w) * 0.03f)) : 0;
    for (int yy = y0; yy <= y1; ++yy) {
        const int l = yy - sy;
        // For R = 3 and l = 2 this is trunc(sqrt(5)) = 2, a span of five pixels; the top and
        // bottom rows of the disc are one pixel.
        const int J = j.hw[R * R - l * l];
        const std::size_t row = static_cast<std::size_t>(yy) * static_cast<std::size_t>(w);
        RowLock lock(j.locks[yy]);
        for (int xx = sx - J; xx <= sx + J; ++xx) {
            const int dx = xx - sx;
            const float v = z2 - static_cast<float>(l * l + dx * dx) * f;
            if (!j.anaglyph) {
                if (xx < 0 || xx >= w)
                    continue;
                const std::size_t i = row + static_cast<std::size_t>(xx);
                if (v > j.zbuf[i]) {
                    j.zbuf[i] = v;
                    unsigned short* out = j.target + i * 3;
                    out[0] = rgb[0];
                    out[1] = rgb[1];
                    out[2] = rgb[2];
                }
                continue;
            }
            // Red moves by +D and green with blue by -D. Each half has its own border check and
            // depth entry, because the two eyes may see different splats at one pixel.
            const int xl = xx + D;
            if (xl >= 0 && xl < w) {
                const std::size_t i = row + static_cast<std::size_t>(xl);
                if (v > j.zbuf[2 * i]) {
                    j.zbuf[2 * i] = v;
                    j.target[i * 3] = rgb[0];
                }
            }
            const int xr = xx - D;
            if (xr >= 0 && xr < w) {
                const std::size_t i = row + static_cast<std::size_t>(xr);
                if (v > j.zbuf[2 * i + 1]) {
                    j.zbuf[2 * i + 1] = v;
                    j.target[i * 3 + 1] = rgb[1];
                    j.target[i * 3 + 2] = rgb[2];
                }
            }
        }
    }
}

inline unsigned short Clamp16(int v)
{
    return static_cast<unsigned short>(v > 65535 ? 65535 : v);
}

// The render callback of solid model T with or without light.
template <int T, bool Light>
void RenderBand(TaskFuncParams t)
{
    const SRotationJob& j = RotationJobOf(t);
    const int w = j.width, h = j.height;
    const float halfw = 0.5f * static_cast<float>(w), halfh = 0.5f * static_cast<float>(h);
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* src = j.source + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        const float y0 = (static_cast<float>(y) - halfh) / j.longest;
        for (int x = 0; x < w; ++x, src += 3) {
            const unsigned short* m = MP_DepthSample(j, x, y);
            int d = m[1];
            if (T != 0)
                d = std::max(d, 511);
            const bool border = x == 0 || x == w - 1 || y == 0 || y == h - 1;
            const int top = d;
            // Model 0 is a sheet 3071 thick that follows the relief, model 1 a block with a flat
            // back at -1023, model 2 the relief mirrored about 0.
            const int bottom = T == 0 ? d - 3071 : (T == 1 ? -1023 : -d);
            const int interior = T == 0 ? 3071 : (T == 1 ? d + 1023 : 2 * d);
            // An interior pixel steps straight from front to back and draws two points. A border
            // pixel goes down in steps of 255 to fill the side wall; in model 0 that is 13 points
            // from d to d - 3060.
            const int step = border ? 255 : interior;
            // Both axes are divided by the longer side, which keeps the proportions: at 4000 x
            // 2000, x0 spans 1.0 and y0 spans 0.5.
            const float x0 = (static_cast<float>(x) - halfw) / j.longest;
            float nxDepth = 0.0f, nyDepth = 0.0f, wallx = 0.0f, wally = 0.0f;
            if (Light) {
                // A slope stored as 32768 gives 0, and the extremes give about 20 against a z part
                // of 1.
                nxDepth = static_cast<float>(static_cast<int>(m[0]) - 32768) * 40.0f / 65535.0f;
                nyDepth = static_cast<float>(static_cast<int>(m[2]) - 32768) * 40.0f / 65535.0f;
                // At a corner the later tests win, so it takes the normal of the top or bottom
                // wall.
                if (x == 0)
                    wallx = -1.0f, wally = 0.0f;
                if (x == w - 1)
                    wallx = 1.0f, wally = 0.0f;
                if (y == 0)
                    wallx = 0.0f, wally = -1.0f;
                if (y == h - 1)
                    wallx = 0.0f, wally = 1.0f;
            }
            for (int tv = top; tv >= bottom; tv -= step) {
                EPointKind kind;
                // The tolerances are needed because the 255 steps of a border pixel seldom end
                // exactly on the back. In model 0, of the 13 border points, 2 count as front, 10
                // as wall and 1 as back.
                if (T == 0)
                    kind = std::abs(tv - d) <= 255 ? ePK_FRONT
                                                   : (std::abs(tv - (d - 3071)) <= 255 ? ePK_BACK : ePK_WALL);
                else if (T == 1)
                    kind = tv == d ? ePK_FRONT : (std::abs(tv + 1023) <= 255 ? ePK_BACK : ePK_WALL);
                else
                    kind = tv == d ? ePK_FRONT : (std::abs(tv + d) <= 510 ? ePK_BACK : ePK_WALL);
                // Models 0 and 1 turn about the level 24576, which maps to 0, while the mirrored
                // model 2 turns about its own middle.
                const float z0 = (T == 2 ? static_cast<float>(tv) : static_cast<float>(tv - 24576)) * 0.35f / 65535.0f;
                float X, Y, z2;
                Rotate(j, x0, y0, z0, X, Y, z2);
                // With W = 2000, zoom 1 and e = 1, a point at z2 = 0 is scaled by 2000 and one at
                // 0.2 by 2500, so near parts grow. At z2 = 0 the factor is W m whatever the
                // perspective. The check below also drops infinite and NaN positions before the
                // cast to int.
                const float k = j.proj / (j.eye - z2);
                const float fsx = X * k + halfw, fsy = Y * k + halfh;
                // Outside the picture (also far outside the int range): dropped.
                if (!(fsx > -1.0f && fsx < static_cast<float>(w) && fsy > -1.0f && fsy < static_cast<float>(h)))
                    continue;
                const int sx = static_cast<int>(fsx), sy = static_cast<int>(fsy);
                if (sx < 0 || sx >= w || sy < 0 || sy >= h)
                    continue;
                int A;
                if (Light) {
                    float nx, ny, nz;
                    // The back of model 1 is flat, so its normal ignores the slopes; the other
                    // models reuse those of the front with z reversed. Walls point outwards in the
                    // picture plane.
                    if (kind == ePK_FRONT)
                        nx = nxDepth, ny = nyDepth, nz = 1.0f;
                    else if (kind == ePK_BACK)
                        nx = T == 1 ? 0.0f : nxDepth, ny = T == 1 ? 0.0f : nyDepth, nz = -1.0f;
                    else
                        nx = wallx, ny = wally, nz = 0.0f;
                    float NX, NY, NZ;
                    Rotate(j, nx, ny, nz, NX, NY, NZ);
                    const float lz = 1.0f - z2;
                    const float q = std::sqrt(NX * NX + NY * NY + NZ * NZ) * std::sqrt(X * X + Y * Y + lz * lz);
                    float cosine = q > 0.0f ? (NX * X + NY * Y + NZ * lz) / q : 0.0f;
                    if (!(cosine > 0.0f))
                        cosine = 0.0f;
                    // A is brightness in fixed point, 16384 standing for 1.0. Depth supplies up to
                    // 16383, and the sixth power of the cosine adds the highlight: 0.9 gives 0.531
                    // * 16383 = 8706, while lower cosines fade fast.
                    const float base = (z2 + j.offset) * 16384.0f;
                    const int b = base > 0.0f ? (base < 16383.0f ? static_cast<int>(base) : 16383) : 0;
                    const float c2 = cosine * cosine;
                    A = b + static_cast<int>(c2 * c2 * c2 * 16383.0f);
                    A = A < 0 ? 0 : (A > 32767 ? 32767 : A);
                } else {
                    // Unlit, at z2 = 0 with offset 0.7, A is 17203, a gain of 1.05. The limit of
                    // 32767 also matters for the products below: 65535 * 32767 still fits in an
                    // int.
                    const float base = (z2 + j.offset) * 1.5f * 16384.0f;
                    A = base > 0.0f ? (base < 32767.0f ? static_cast<int>(base) : 32767) : 0;
                }
                unsigned short rgb[3];
                if (kind == ePK_FRONT) {
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = Clamp16((static_cast<int>(src[c]) * A) >> 14);
                } else if (kind == ePK_BACK && T == 0) {
                    // The back shows three quarters of the source colour plus a lift of 4095, so
                    // black areas stay visible: 40000 becomes 34095 before shading.
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = Clamp16((A * (((3 * static_cast<int>(src[c])) >> 2) + 4095)) >> 14);
                } else if (kind == ePK_BACK && T == 2) {
                    // Green counts twice, and the weights sum to 4, hence the shift by 2. The
                    // mirrored back is thus a grey version of the front.
                    const int grey = (static_cast<int>(src[0]) + 2 * static_cast<int>(src[1]) + static_cast<int>(src[2])) >> 2;
                    rgb[0] = rgb[1] = rgb[2] = Clamp16((A * (((3 * grey) >> 2) + 4095)) >> 14);
                } else {
                    // Walls, and the flat back of model 1, take no picture colour; their grey is
                    // the brightness itself, at most 32767.
                    rgb[0] = rgb[1] = rgb[2] = static_cast<unsigned short>(A);
                }
                Splat(j, sx, sy, z2, rgb);
            }
        }
    }
}

// The rendered picture (job.effectImage) over the source.
void RotationBlendBand(TaskFuncParams t)
{
    const SRotationJob& j = RotationJobOf(t);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* E) {
        const unsigned short* e =
            j.effectImage + (static_cast<std::size_t>(y) * static_cast<std::size_t>(j.width) + static_cast<std::size_t>(x)) * 3;
        MP_UnitLoad(E, e);
        return 1.0f;
    });
}

TaskFunc RenderFunc(int T, bool light)
{
    switch (T) {
    case 0:
        return light ? RenderBand<0, true> : RenderBand<0, false>;
    case 1:
        return light ? RenderBand<1, true> : RenderBand<1, false>;
    case 2:
        return light ? RenderBand<2, true> : RenderBand<2, false>;
    default:
        return nullptr;
    }
}

}  // namespace

int MP_calcPixel3drotation(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    if (MP_DepthMapCheck(params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_OperatorLock lock;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Rows are limited to 0..1 first: presets cannot reach a model beyond 2.
    const bool anaglyph = MP_SliderValue(params, 5) >= 0.5f;
    // Slider values from about 0.49 select model 1 and from about 0.98 model 2. The light below
    // likewise needs about 0.95 or more.
    const int T = static_cast<int>(MP_SliderValue(params, 6) * 2.05f);
    const bool light = static_cast<int>(MP_SliderValue(params, 7) * 1.05f) != 0;

    unsigned short* scratch = MP_GetBuffer(static_cast<std::uint64_t>(pixels) * 6);
    if (!scratch)
        return MP_OUTOFMEMORY;
    const std::size_t zcount = anaglyph ? 2 * pixels : pixels;
    float* zbuf = static_cast<float*>(MP_Alloc(static_cast<std::uint64_t>(zcount) * sizeof(float)));
    if (!zbuf)
        return MP_OUTOFMEMORY;
    auto* locks = static_cast<std::atomic<unsigned char>*>(MP_Alloc(static_cast<std::uint64_t>(height)));
    if (!locks) {
        // The depth buffer and the locks are released by hand on each way out, so a new early
        // return between here and the frees below must release both.
        MP_Free(zbuf);
        return MP_OUTOFMEMORY;
    }
    for (int i = 0; i < height; ++i)
        new (&locks[i]) std::atomic<unsigned char>(0);

    auto job = std::make_unique<SRotationJob>();
    // Resets only the SDepthJob part of the job, since it takes that base by reference. The map
    // must be bound after it.
    MP_DepthBeginJob(*job, width, height, source, scratch, params, 8, 9);
    MP_DepthBindMap(*job, params, width, height, true);
    // Slider 0.5 is no turn, 0.75 a quarter turn; the ends are -pi and pi.
    const float a = MP_SliderValue(params, 0) * 2.0f * kPi - kPi;
    const float b = MP_SliderValue(params, 1) * 2.0f * kPi - kPi;
    const float c = MP_SliderValue(params, 2) * 2.0f * kPi - kPi;
    job->ca = std::cos(a), job->sa = std::sin(a);
    job->cb = std::cos(b), job->sb = std::sin(b);
    job->cc = std::cos(c), job->sc = std::sin(c);
    job->q = MP_SliderValue(params, 3);
    const float zoom = MP_SliderValue(params, 4) + 0.15f;
    job->longest = MP_MaxF(static_cast<float>(width), static_cast<float>(height));
    job->eye = 1.6f - job->q;
    job->proj = job->longest * zoom * job->eye;
    job->radius = (job->q + 1.0f) * zoom;
    job->offset = T == 2 ? 0.5f : 0.7f;
    job->anaglyph = anaglyph;
    job->zbuf = zbuf;
    job->target = scratch;
    job->locks = locks;
    for (int i = 0; i < 1024; ++i)
        job->hw[i] = static_cast<int>(std::sqrt(static_cast<float>(i)));

    std::fill(zbuf, zbuf + zcount, kFar);
    // Pixels that no splat reaches keep this black.
    std::memset(scratch, 0, pixels * 6);
    // A null function for an unknown model skips rendering, and the result is the cleared picture.
    const TaskFunc render = RenderFunc(T, light);
    if (render)
        MP_StructureRunSinglePass(render, params, static_cast<SOperatorJob*>(job.get()), height,
                                  MP_GetThreadCount());
    // The later steps read only the finished scratch picture, so both buffers can go before the
    // abort check.
    MP_Free(locks);
    MP_Free(zbuf);
    int rc = MP_FrameAbortCode();
    if (rc != MP_SUCCESS)
        return rc;

    // Without layering or the like, the rendered picture is copied whole and no blend pass runs.
    if (!MP_OperatorNeedsComposition(*job, params)) {
        std::memcpy(dest, scratch, pixels * 6);
        return MP_SUCCESS;
    }
    // During rendering the job's dest was the scratch picture. It now becomes the input, and dest
    // the real output, before RotationBlendBand runs.
    job->effectImage = scratch;
    job->dest = dest;
    MP_StructureRunPasses(RotationBlendBand, params, static_cast<SOperatorJob*>(job.get()), height, eSC_NONE);
    return MP_FrameAbortCode();
}
