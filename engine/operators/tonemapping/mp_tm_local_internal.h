#pragma once
// Internals of the local tone-mapping family: the job block, the neighbourhood
// statistics, the three band workers and the driver, made for each member from
// its description (strength, spatial scale, statistics, tables, tone stage).

#include "engine/operators/mp_operator_tables.h"
#include "engine/operators/tonemapping/mp_tm_local.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_shapes.h"
#include "engine/runtime/mp_tasks.h"

#include <atomic>

// The family's job block (one, guarded by the operator lock).
struct STMLocalJob
{
    int width;
    int height;
    int radius;
    int step;
    int columns;            // widest kernel row half-width used (<= 501)
    int panorama;
    float strength;
    float licomp;
    int layertype;
    float layeropa;         // fraction
    float detail;           // stored, read by no worker
    float microdetail;
    float scale;            // spatial scale
    const unsigned short* source;
    unsigned short* target;
    unsigned short* lum;
    const unsigned short* colmap;
    MP_Params* params;
    const float* rangeTable;    // R[d] = 1 / (d/65535 + 0.001)
    const float* sqrtTable;     // S[i] = sqrt(i/65535)
    const float* gradTable;     // G: the gradation curve
    const float* memberTable;   // log-ratio (meanlog) or gradient exponent (lummeangrad)
    const float* powerTable;    // P: tone compression
    const float* edgeTable;     // Q: edge protection, or null when off
    std::atomic<int> rowsDone;
    std::atomic<int> failed;    // a band could not allocate its column table
};

extern STMLocalJob g_TMLocalJob;

// Kernel statistics of one pixel (fractions).
struct STMStats
{
    float lumsum;
    float lumdist;
    float lumdet;
    float lumdiff;
    float colora[3];
    int mean16;   // the weighted mean in 16-bit units when a worker forms it so, else -1
};

// What a member's kernel loop gathers besides lumd, lumsum and lumdist.
enum ETMGather
{
    eTMG_PLAIN = 0,
    eTMG_COLOR = 1,    // channel sums (colora)
    eTMG_DETAIL = 2,   // signed root differences (lumdet)
    eTMG_DIFF = 4,     // signed differences (lumdiff)
};

// Spatial scales of the members: 1/r^2 (flat) or 65535/(2r^2) (Gaussian).
enum ETMScale
{
    eTMS_FLAT,
    eTMS_GAUSS,
};

// Extra table of a member's table pass.
enum ETMTable
{
    eTMT_NONE,
    eTMT_LOGRATIO,   // LQ[i] = L2[(int)(v * 65535)]^v / L2[i]^v, v = s * 0.999
    eTMT_GRADEXP,    // M[i] = (i/65535)^(1 - 0.5 s)
};

// The table pass of the family: R, S, G and the member's table over [y0, y1).
void MP_TMTablePassTask(TaskFuncParams t);
// The tables and the spatial weights of the run; the job block must be filled.
void MP_TMPrepareTables(int scaleKind, int memberTable);
// Its parts: the kernel's column reach and spatial weights; the tone-compression
// and edge-protection tables of the chain.
void MP_TMPrepareKernel(int scaleKind);
void MP_TMPrepareChainTables();
// Radius r (a multiple of the step s, at least 1) and step of the record.
void MP_TMRadiusStep(const MP_Params* params, int* radius, int* step);

// ---- The chain around the tone stage ---------------------------------------------------

// Steps 2 to 6 of the chain for one pixel: tone compression, the member's tone
// stage, damping and dark compression, edge protection, gradation. c0 is the
// source colour, out the unclamped result.
template <class Member>
inline void MP_TMChainLum(const STMLocalJob& job, int L16, float lum0, const float c0[3], const STMStats& st,
                          float out[3])
{
    float color0b[3];
    MP_calcTMtonecompression(color0b, c0, lum0, job.licomp, job.powerTable);
    float colore[3];
    Member::Stage(job, color0b, lum0, L16, st, colore);
    float c1[3];
    MP_calcTMdarkcompression(c1, color0b, colore, lum0, MP_calcTMdampbrightness(colore, job.params));
    if (job.edgeTable)
        MP_calcTMedgeprotect(c1, color0b, c1, st.lumdist, job.strength, job.edgeTable);
    const float g = job.gradTable[L16];
    for (int c = 0; c < 3; ++c)
        out[c] = c0[c] + g * (c1[c] - c0[c]);
}

// The chain with lum0 = L16 / 65535 (the luminance map's value).
template <class Member>
inline void MP_TMChain(const STMLocalJob& job, int L16, const float c0[3], const STMStats& st, float out[3])
{
    MP_TMChainLum<Member>(job, L16, static_cast<float>(L16) * MP_INV65535, c0, st, out);
}

inline unsigned short MP_TMStore(float v)
{
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<unsigned short>(v * 65535.0f);
}

inline void MP_TMLoadPixel(float c[3], const unsigned short* px)
{
    c[0] = px[0] * MP_INV65535;
    c[1] = px[1] * MP_INV65535;
    c[2] = px[2] * MP_INV65535;
}

inline void MP_TMStorePixel(unsigned short* px, const float c[3])
{
    px[0] = MP_TMStore(c[0]);
    px[1] = MP_TMStore(c[1]);
    px[2] = MP_TMStore(c[2]);
}

// The whole chain of pixel (x, y) from its statistics into the target.
template <class Member>
inline void MP_TMChainPixel(const STMLocalJob& job, int x, int y, const STMStats& st)
{
    const size_t i = size_t(y) * job.width + x;
    float c0[3], out[3];
    MP_TMLoadPixel(c0, job.source + i * 3);
    MP_TMChain<Member>(job, job.lum[i], c0, st, out);
    MP_TMStorePixel(job.target + i * 3, out);
}

// ---- Neighbourhood statistics ------------------------------------------------------------

template <int Gather>
struct STMAccumulator
{
    float lumd = 0.0f, lumsum = 0.0f, lumdist = 0.0f, lumdet = 0.0f, lumdiff = 0.0f;
    float ch[3];
    int L16;

    STMAccumulator(int centre, float channelStart) : L16(centre)
    {
        ch[0] = ch[1] = ch[2] = channelStart;
    }

    inline void Add(const STMLocalJob& job, int N16, float spatial, const unsigned short* rgb)
    {
        const int sd = L16 - N16;
        const int d = sd < 0 ? -sd : sd;
        const float w = spatial * job.rangeTable[d];
        lumd += w;
        lumsum += static_cast<float>(N16) * w;
        lumdist += static_cast<float>(d) * w;
        if constexpr ((Gather & eTMG_COLOR) != 0) {
            ch[0] += static_cast<float>(rgb[0]) * w;
            ch[1] += static_cast<float>(rgb[1]) * w;
            ch[2] += static_cast<float>(rgb[2]) * w;
        }
        if constexpr ((Gather & eTMG_DETAIL) != 0) {
            const float r = w * job.sqrtTable[d];
            lumdet += sd >= 0 ? r : -r;
        }
        if constexpr ((Gather & eTMG_DIFF) != 0)
            lumdiff += static_cast<float>(sd) * w;
    }

    inline STMStats Finish() const
    {
        STMStats st;
        const float n = 1.0f / lumd / 65535.0f;
        st.lumsum = lumsum * n;
        st.lumdist = lumdist * n;
        st.lumdet = lumdet / lumd;
        st.lumdiff = lumdiff * n;
        st.colora[0] = ch[0] * n;
        st.colora[1] = ch[1] * n;
        st.colora[2] = ch[2] * n;
        st.mean16 = -1;
        return st;
    }
};

// Kernel sampling of pixel (x, y): rows ky = y1..y2 on the step grid (from the
// first row inside the image; in panorama mode from max(-r, -y)), columns out
// to lx[500 + ky] on the step grid, cut at the image border or, in panorama
// mode, wrapped through the band's column table (index x + kx + columns).
// The centre value of the differences is the luminance map's, or centre when
// it is not negative.
template <int Gather>
inline STMStats MP_TMKernelStats(const STMLocalJob& job, int x, int y, const int* wrap, int centre = -1)
{
    const int w = job.width, h = job.height, r = job.radius, s = job.step;
    const unsigned short* lum = job.lum;
    const unsigned short* src = job.source;
    STMAccumulator<Gather> acc(centre >= 0 ? centre : lum[size_t(y) * w + x], 0.01f);
    int y1 = -r;
    if (y + y1 < 0)
        y1 = wrap ? -y : -r + (r - y + s - 1) / s * s;
    const int y2 = r < h - 1 - y ? r : h - 1 - y;
    for (int ky = y1; ky <= y2; ky += s) {
        int lx = job.params->lx[MP_MAX_TM_KERNELSIZE + ky];
        lx = lx < 0 ? 0 : (lx > job.columns ? job.columns : lx);
        const float* wrow = MP_SpatialWeightRow(ky);
        const size_t rowBase = size_t(y + ky) * w;
        const unsigned short* lrow = lum + rowBase;
        const unsigned short* crow = src + rowBase * 3;
        if (wrap) {
            const int* cols = wrap + x + job.columns;
            for (int kx = -lx; kx <= lx; kx += s) {
                const int c = cols[kx];
                acc.Add(job, lrow[c], wrow[kx], crow + size_t(c) * 3);
            }
        } else {
            int kx = -lx;
            if (x + kx < 0)
                kx += (-x - kx + s - 1) / s * s;
            const int kxEnd = lx < w - 1 - x ? lx : w - 1 - x;
            for (; kx <= kxEnd; kx += s)
                acc.Add(job, lrow[x + kx], wrow[kx], crow + size_t(x + kx) * 3);
        }
    }
    // A kernel whose rows all miss the grid (an image narrower than the step)
    // falls back to the pixel itself rather than dividing by zero.
    if (!(acc.lumd > 0.0f))
        acc.Add(job, acc.L16, 1.0f, src + (size_t(y) * w + x) * 3);
    return acc.Finish();
}

// Column table of a panorama band: entry j is (j - columns) wrapped into
// 0..width-1, for j = 0 .. width + 2 * columns. Null when it cannot be had.
int* MP_TMAllocWrapTable(const STMLocalJob& job);
void MP_TMFreeWrapTable(int* table);

// A band's column table, held for the band: none outside panorama mode; when
// it cannot be had the run is marked failed and the band does nothing.
struct STMBandWrap
{
    int* table = nullptr;
    bool ok = true;
    explicit STMBandWrap(const STMLocalJob& job)
    {
        if (job.panorama) {
            table = MP_TMAllocWrapTable(job);
            if (!table) {
                ok = false;
                g_TMLocalJob.failed.store(1);
            }
        }
    }
    ~STMBandWrap() { MP_TMFreeWrapTable(table); }
    STMBandWrap(const STMBandWrap&) = delete;
    STMBandWrap& operator=(const STMBandWrap&) = delete;
};

// ---- Workers ------------------------------------------------------------------------------

// Kernel worker (r > 1, no masking).
template <class Member>
void MP_TMKernelWorker(TaskFuncParams t)
{
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const STMBandWrap band(job);
    if (!band.ok)
        return;
    const int* wrap = band.table;
    for (int y = t.y0; y < t.y1; ++y)
        for (int x = 0; x < job.width; ++x)
            MP_TMChainPixel<Member>(job, x, y, MP_TMKernelStats<Member::kGather>(job, x, y, wrap));
    g_TMLocalJob.rowsDone.fetch_add(t.y1 - t.y0);
}

// 3x3 worker (r = 1, no masking): the nine neighbours with rows clamped and
// columns clamped (or wrapped in panorama mode), so an edge repeats; the
// centre weighs W[0][0], edges W[-1][0], corners W[-1][-1]; channel sums
// start at 0.
template <class Member>
void MP_TM3x3Worker(TaskFuncParams t)
{
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const int w = job.width, h = job.height;
    const float wc = MP_SpatialWeightRow(0)[0];
    const float we = MP_SpatialWeightRow(-1)[0];
    const float wd = MP_SpatialWeightRow(-1)[-1];
    const float wk[3][3] = {{wd, we, wd}, {we, wc, we}, {wd, we, wd}};
    for (int y = t.y0; y < t.y1; ++y) {
        const int rows[3] = {y > 0 ? y - 1 : 0, y, y < h - 1 ? y + 1 : h - 1};
        for (int x = 0; x < w; ++x) {
            int left = x - 1, right = x + 1;
            if (left < 0)
                left = job.panorama ? w - 1 : 0;
            if (right > w - 1)
                right = job.panorama ? 0 : w - 1;
            const int cols[3] = {left, x, right};
            STMAccumulator<Member::kGather> acc(job.lum[size_t(y) * w + x], 0.0f);
            for (int j = 0; j < 3; ++j) {
                const size_t base = size_t(rows[j]) * w;
                for (int i = 0; i < 3; ++i)
                    acc.Add(job, job.lum[base + cols[i]], wk[j][i], job.source + (base + cols[i]) * 3);
            }
            MP_TMChainPixel<Member>(job, x, y, acc.Finish());
        }
    }
    g_TMLocalJob.rowsDone.fetch_add(t.y1 - t.y0);
}

// Masked worker (any r, kernel sampling): geometry opacity o of shape row 7
// (1 without shapes); o <= 0 keeps the source; otherwise the chain, the layer
// method with its opacity, and the geometry blend when o < 1.
template <class Member>
void MP_TMMaskedWorker(TaskFuncParams t)
{
    const STMLocalJob& job = *static_cast<const STMLocalJob*>(t.job);
    const STMBandWrap band(job);
    if (!band.ok)
        return;
    const int* wrap = band.table;
    const int w = job.width, h = job.height;
    const MP_Params* params = job.params;
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const float o = params->geometry_needed ? MP_calcGeometryMethodOpacity(x, y, w, h, 7, params) : 1.0f;
            float c0[3];
            MP_TMLoadPixel(c0, job.source + i * 3);
            float out[3] = {c0[0], c0[1], c0[2]};
            if (o > 0.0f) {
                const STMStats st = MP_TMKernelStats<Member::kGather>(job, x, y, wrap);
                float chain[3];
                MP_TMChain<Member>(job, job.lum[i], c0, st, chain);
                MP_calcLayerMethodOpacity(out, c0, chain, job.layertype, job.layeropa);
                if (o < 1.0f) {
                    float effect[3] = {out[0], out[1], out[2]};
                    MP_calcGeometryMethodBlend(out, c0, effect, o);
                }
            }
            MP_TMStorePixel(job.target + i * 3, out);
        }
    }
    g_TMLocalJob.rowsDone.fetch_add(t.y1 - t.y0);
}

// ---- Driver -----------------------------------------------------------------------------

struct STMMemberInfo
{
    int scaleKind;     // ETMScale
    int memberTable;   // ETMTable
    TaskFunc kernelWorker;
    TaskFunc worker3x3;
    TaskFunc maskedWorker;
};

// The driver shared by every member; strength is the member's own.
int MP_TMRunLocal(int width, int height, const unsigned short* source, unsigned short* destination,
                  MP_Params* params, float strength, const STMMemberInfo& info);

template <class Member>
inline int MP_TMRunMember(int width, int height, const unsigned short* source, unsigned short* destination,
                          MP_Params* params)
{
    static const STMMemberInfo info = {Member::kScale, Member::kTable, MP_TMKernelWorker<Member>,
                                       MP_TM3x3Worker<Member>, MP_TMMaskedWorker<Member>};
    if (!params)
        return MP_ZEROPOINTER;
    return MP_TMRunLocal(width, height, source, destination, params, Member::Strength(params), info);
}

// The driver entry of a member.
#define MP_TM_LOCAL_MEMBER(fn, Member)                                                            \
    int fn(int width, int height, unsigned short* src, unsigned short* dst, int, int, MP_Params* params) \
    {                                                                                             \
        return MP_TMRunMember<Member>(width, height, src, dst, params);                           \
    }
