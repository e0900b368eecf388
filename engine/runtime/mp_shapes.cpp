/*
 * Turns the area sets of a parameter row into lookup tables, builds the curve tables, and computes
 * and blurs a chroma map. The heavier loops are band functions that receive a job struct through
 * TaskFuncParams and run through MP_MT_RunBands or MP_MT_RunColumnBands. A preparation allocates,
 * rewrites the sets, fills the falloff and distance tables, then the row lists, and at the end
 * publishes the image size that the per-pixel evaluation in the header checks. Results live in
 * g_MPGeometry and in file-level tables and buffers without locks, so an update must not overlap
 * with another update or with readers.
 */
#include "engine/runtime/mp_shapes.h"

#include "engine/runtime/mp_mask_services.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The remaining members start at zero: capacities of 0 make the first preparation allocate, and a
// width and height of 0 make the evaluation treat every pixel as outside all sets.
MP_GeometryState g_MPGeometry = [] {
    MP_GeometryState s{};
    // Values no preparation produces, so the first use of a set builds its table.
    for (auto& c : s.falloffCache)
        c[0] = c[1] = c[2] = -1e30f;
    return s;
}();

namespace {

// Bands of the table builders: one per 2^16 entries (small tables are built
// on the calling thread without waking the workers), at most min(16, thread
// count).
int TableBands(size_t entries)
{
    const int n = MP_GetThreadCount();
    const int most = n < 16 ? (n < 1 ? 1 : n) : 16;
    // For example, 200000 entries give 200000 >> 16 = 3 bands, or fewer when the thread count is
    // below 3.
    const size_t bands = entries >> 16;
    return bands < 1 ? 1 : (bands < size_t(most) ? int(bands) : most);
}

void FreeDist()
{
    for (auto& d : g_MPGeometry.dist) {
        std::free(d);
        d = nullptr;
    }
    // The capacity drops together with the pointers, otherwise the next allocation would take the
    // null tables for large enough ones.
    g_MPGeometry.capacity = 0;
}

void FreeRows()
{
    MP_GeometryState& g = g_MPGeometry;
    std::free(g.addList);
    std::free(g.subList);
    std::free(g.addCount);
    std::free(g.subCount);
    g.addList = g.subList = g.addCount = g.subCount = nullptr;
    g.rowCapacity = 0;
}

// ---- Shape preparation tasks ------------------------------------------------

struct FalloffJob
{
    // Entry n of each array belongs to set sets[n]; only the first count entries are filled, with
    // the sets whose falloff parameters have changed.
    int sets[MP_MAX_GEOMETRYSETS];
    int count;
    float edge[MP_MAX_GEOMETRYSETS];
    float inv[MP_MAX_GEOMETRYSETS];  // 1 / (t * sharpness + 0.92)
    float strength[MP_MAX_GEOMETRYSETS];
};

// Fills entries y0..y1 of each listed falloff table; here a "row" of the band is a table index,
// not an image row.
void FalloffBand(TaskFuncParams t)
{
    const FalloffJob* job = static_cast<const FalloffJob*>(t.job);
    for (int n = 0; n < job->count; ++n) {
        const int k = job->sets[n];
        float* f = g_MPGeometry.falloff[k];
        for (int j = t.y0; j < t.y1; ++j) {
            // Index j stands for a distance sum s with s >> 14 == j. The factor 16385 stretches
            // the 16384 indices over the full range: the last one gives 16383 * 16385 = 2^28 - 1,
            // which still fits an int and rounds to 2^28 as a float. So len runs from exactly 0,
            // where the value is the strength, to exactly 1, where it is 0.
            const float len = static_cast<float>(j * 16385) / 268435456.0f;
            f[j] = std::pow(1.0f - std::pow(len, job->inv[n]), job->edge[n]) * job->strength[n];
        }
    }
}

// Inputs for the distance tables, packed like the falloff job: entry n belongs to set sets[n].
// Radii are already reciprocals and centres already pixels.
struct DistJob
{
    int sets[MP_MAX_GEOMETRYSETS];
    int count;
    float xf[MP_MAX_GEOMETRYSETS], yf[MP_MAX_GEOMETRYSETS];
    float cx[MP_MAX_GEOMETRYSETS], cy[MP_MAX_GEOMETRYSETS];
    float t[MP_MAX_GEOMETRYSETS];
    int width, height;
    int wrap;
};

// Raises a distance, scaled so that 1 is the radius, to the shape exponent in 2^28 fixed point.
// The sum of a column part and a row part is then the superellipse equation, with 2^28 as the
// outline. For d = 0.5 and t = 2 the part is 0.25 * 2^28 = 67108864.
inline int32_t DistPart(float d, float t)
{
    if (d <= 1.0f)
        return static_cast<int32_t>(std::pow(d, t) * 268435456.0f);
    // Beyond the radius the power is skipped and a value above the limit is returned. Two such
    // parts add up to 2^30, which still fits an int32_t.
    return 2 * MP_GEOMETRY_ONE;
}

// One index range serves both axes: even slots hold the column part of index i and odd slots the
// row part. The range runs to the larger image side, so each axis is tested against its own size.
void DistBand(TaskFuncParams tp)
{
    const DistJob* job = static_cast<const DistJob*>(tp.job);
    const float W = static_cast<float>(job->width);
    for (int n = 0; n < job->count; ++n) {
        const int k = job->sets[n];
        int32_t* dist = g_MPGeometry.dist[k];
        for (int i = tp.y0; i < tp.y1; ++i) {
            const float fi = static_cast<float>(i);
            if (i < job->width) {
                float a = std::fabs(fi - job->cx[n]);
                if (job->wrap) {
                    // In panorama mode the left and right borders meet, so the shortest of three
                    // distances counts. With W = 1000 and a centre at 950, column 20 is 930 away
                    // directly but |20 + 1000 - 950| = 70 across the border.
                    a = MP_MinF(a, std::fabs(fi - W - job->cx[n]));
                    a = MP_MinF(a, std::fabs(fi + W - job->cx[n]));
                }
                dist[2 * i] = DistPart(a * job->xf[n], job->t[n]);
            }
            if (i < job->height)
                dist[2 * i + 1] = DistPart(std::fabs(fi - job->cy[n]) * job->yf[n], job->t[n]);
        }
    }
}

struct RowListJob
{
    const int32_t* addidx;
    int addam;
    const int32_t* subidx;
    int subam;
};

// Keeps for each row only the sets that can reach it. Column parts are not negative, so a row part
// above the limit already rules the set out for the whole row, and the pixel loop need not visit
// it.
void RowListBand(TaskFuncParams t)
{
    const RowListJob* job = static_cast<const RowListJob*>(t.job);
    MP_GeometryState& g = g_MPGeometry;
    const int lim = MP_GEOMETRY_ONE - 1;
    for (int y = t.y0; y < t.y1; ++y) {
        // Each row owns a fixed stride of MP_MAX_GEOMETRYSETS slots, so bands write without
        // overlap. Slots past the row's count keep old or uninitialised bytes, and readers must
        // stop at the count.
        uint8_t* al = g.addList + y * MP_MAX_GEOMETRYSETS;
        uint8_t* sl = g.subList + y * MP_MAX_GEOMETRYSETS;
        int na = 0, ns = 0;
        for (int i = 0; i < job->addam; ++i) {
            const int k = job->addidx[i];
            if (g.dist[k][2 * y + 1] <= lim)
                al[na++] = static_cast<uint8_t>(k);
        }
        for (int i = 0; i < job->subam; ++i) {
            const int k = job->subidx[i];
            if (g.dist[k][2 * y + 1] <= lim)
                sl[ns++] = static_cast<uint8_t>(k);
        }
        g.addCount[y] = static_cast<uint8_t>(na);
        g.subCount[y] = static_cast<uint8_t>(ns);
    }
}

}  // namespace

// Buffers only grow, and the two kinds grow separately. After a 4000 x 3000 image, a 3000 x 4000
// one reuses the distance tables, which have 4000 entries, but reallocates the row lists from 3000
// to 4000 rows. Old contents are not carried over, so the tables must be filled again after a call
// that grows them.
int MP_AllocGeometryBuffers(int width, int height)
{
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    MP_GeometryState& g = g_MPGeometry;
    const int n = width > height ? width : height;
    if (n > g.capacity) {
        FreeDist();
        for (auto& d : g.dist) {
            d = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * 2 * size_t(n)));
            if (!d) {
                // Some tables may be allocated and others null at this point, so everything is
                // released instead of keeping a partial set.
                MP_FreeGeometryBuffers();
                return MP_OUTOFMEMORY;
            }
        }
        g.capacity = n;
    }
    if (height > g.rowCapacity) {
        FreeRows();
        const size_t lists = size_t(height) * MP_MAX_GEOMETRYSETS;
        g.addList = static_cast<uint8_t*>(std::malloc(lists));
        g.subList = static_cast<uint8_t*>(std::malloc(lists));
        g.addCount = static_cast<uint8_t*>(std::calloc(size_t(height), 1));
        g.subCount = static_cast<uint8_t*>(std::calloc(size_t(height), 1));
        if (!g.addList || !g.subList || !g.addCount || !g.subCount) {
            MP_FreeGeometryBuffers();
            return MP_OUTOFMEMORY;
        }
        g.rowCapacity = height;
    }
    return MP_SUCCESS;
}

// Clearing the size as well keeps the per-pixel evaluation from following the freed pointers. The
// falloff tables are part of the state itself and stay, along with their cache keys.
void MP_FreeGeometryBuffers()
{
    FreeDist();
    FreeRows();
    g_MPGeometry.width = 0;
    g_MPGeometry.height = 0;
}

// Converts the sets in place, so the row must hold fresh slider values on each call; a second run
// over the same row would take reciprocal radii and pixel centres for fractions.
int MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params)
{
    if (!params)
        return MP_ZEROPOINTER;
    params->geometry_addam = 0;
    params->geometry_subam = 0;
    params->geometry_needed = 0;
    MP_GeometryState& g = g_MPGeometry;
    // The old size is withdrawn before any table changes, so an early return leaves no prepared
    // image behind.
    g.width = 0;
    g.height = 0;
    if (width <= 0 || height <= 0 || row < 0 || row >= MP_MAX_PARAMETER)
        return MP_BADSIZE;
    const int rc = MP_AllocGeometryBuffers(width, height);
    if (rc != MP_SUCCESS)
        return rc;

    // Views the row of floats as consecutive sets of eight; the static_asserts in the header keep
    // the struct size and the row length in step with this cast.
    SGeometrySet* sets = reinterpret_cast<SGeometrySet*>(params->p[row]);
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);

    FalloffJob fj{};
    DistJob dj{};
    dj.width = width;
    dj.height = height;
    dj.wrap = MP_GetPanoramaMode() != 0;

    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        SGeometrySet& s = sets[i];
        if (s.direction == 0.0f)
            continue;
        // The lists store set numbers, not positions, so unused sets leave gaps: sets 0 and 5
        // adding give the list {0, 5}.
        if (s.direction == 1.0f)
            params->geometry_addidx[params->geometry_addam++] = i;
        else if (s.direction == 2.0f)
            params->geometry_subidx[params->geometry_subam++] = i;

        // The 0.001 floor keeps a zero radius from dividing by zero. A radius of 0.5 at a width of
        // 1000 becomes 1 / 500.5, so the band code needs one multiplication per distance.
        s.xradius = 1.0f / ((s.xradius * 0.999f + 0.001f) * W);
        s.yradius = 1.0f / ((s.yradius * 0.999f + 0.001f) * H);
        // Reverses the slider: hardness 0 gives an edge exponent of 2.0, and hardness 1 gives
        // 0.001, which keeps the strength nearly flat up to the outline.
        s.hardness = (1.0f - s.hardness) * 1.999f + 0.001f;
        const float e = s.shape * 0.999f + 0.001f;
        // Two pieces that meet at exponent 2, the true ellipse. Slider 0 gives e = 0.001 and t =
        // 1.002, close to a diamond; slider 1 gives e = 1, q = 4 and t = 18, close to a rectangle.
        if (e < 0.5f) {
            s.shape = 2.0f * e + 1.0f;
        } else {
            const float q = (e - 0.5f) * 8.0f;
            s.shape = q * q + 2.0f;
        }
        s.centerx = s.centerx * W;
        s.centery = s.centery * H;
        ++params->geometry_needed;

        float* cache = g.falloffCache[i];
        // The falloff depends on these three converted values only, so moving or resizing a shape
        // reuses its table. The distance tables depend on position and size and are queued for
        // every set in use.
        if (cache[0] != s.hardness || cache[1] != s.shape || cache[2] != s.strength) {
            fj.sets[fj.count] = i;
            fj.edge[fj.count] = s.hardness;
            fj.inv[fj.count] = 1.0f / (s.shape * MP_GEOMETRY_SHARPNESS_EXP + 0.92f);
            fj.strength[fj.count] = s.strength;
            ++fj.count;
            cache[0] = s.hardness;
            cache[1] = s.shape;
            cache[2] = s.strength;
        }
        const int n = dj.count++;
        dj.sets[n] = i;
        dj.xf[n] = s.xradius;
        dj.yf[n] = s.yradius;
        dj.cx[n] = s.centerx;
        dj.cy[n] = s.centery;
        dj.t[n] = s.shape;
    }

    TaskFuncParams tmpl{};
    const int n = width > height ? width : height;
    if (fj.count > 0) {
        tmpl.job = &fj;
        // two powers per entry: a band per set
        MP_MT_RunBands(FalloffBand, &tmpl, MP_GEOMETRY_FALLOFF_SIZE,
                       TableBands(size_t(fj.count) * MP_GEOMETRY_FALLOFF_SIZE * 4));
    }
    if (dj.count > 0) {
        tmpl.job = &dj;
        MP_MT_RunBands(DistBand, &tmpl, n, TableBands(size_t(dj.count) * size_t(n)));
    }
    // The size stays 0 here and geometry_addam is 0, so the evaluation returns full opacity
    // everywhere.
    if (params->geometry_needed == 0)
        return MP_SUCCESS;

    // This job must come after the distance bands, because it reads the row parts they wrote. It
    // points into params, which is sound because the band call returns only when its bands have
    // ended.
    RowListJob rj{params->geometry_addidx, params->geometry_addam, params->geometry_subidx,
                  params->geometry_subam};
    tmpl.job = &rj;
    MP_MT_RunBands(RowListBand, &tmpl, height, TableBands(size_t(height) * size_t(params->geometry_needed)));
    // Published last, once the tables and row lists the evaluation reads have been through their
    // band runs.
    g.width = width;
    g.height = height;
    return MP_SUCCESS;
}

// ---- Curve tables ---------------------------------------------------------------

namespace {

float s_inversePowerTable[65536];
float s_powerTable[65536];
int16_t s_contrastCurveTable[65536];
// Arguments of the last update, compared exactly to decide whether a table has to be rebuilt.
float s_inversePowerA = -1.0f, s_inversePowerB = -1.0f;
float s_powerS = -1.0f;

// Maps index 0..65535 onto 0..1 with both ends exact: 65535 * 65537 = 2^32 - 1 just fits 32
// unsigned bits and rounds to 2^32 as a float, giving 1.0.
inline float TableX(int i)
{
    return static_cast<float>(static_cast<uint32_t>(i) * 65537u) / 4294967296.0f;
}

// Shared by the three curve builders; the power and contrast curves use only a.
struct CurveJob
{
    float a, b;
};

void InversePowerBand(TaskFuncParams t)
{
    const CurveJob* job = static_cast<const CurveJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        s_inversePowerTable[i] = 1.0f - std::pow(TableX(i), job->a) * job->b;
}

void PowerBand(TaskFuncParams t)
{
    const CurveJob* job = static_cast<const CurveJob*>(t.job);
    for (int i = t.y0; i < t.y1; ++i)
        s_powerTable[i] = std::pow(TableX(i), job->a);
}

// Entry i stands for the signed offset i - 32768. Factors below 1 bend and lower the curve, larger
// ones steepen a straight line and clip it; at c = 1 both forms equal y * 32767, so there is no
// jump.
void ContrastBand(TaskFuncParams t)
{
    const CurveJob* job = static_cast<const CurveJob*>(t.job);
    const float c = job->a;
    for (int i = t.y0; i < t.y1; ++i) {
        const float y = static_cast<float>(i - 32768) / 32768.0f;
        float v;
        // For entry 40960, y is 0.25: c = 0.5 gives 0.25^0.75 * 0.5 * 32767, stored as 5792, and c
        // = 2 gives 0.5 * 32767, stored as 16383. Zero is handled apart because a power of 0 with
        // a negative exponent is infinite.
        if (c < 1.0f) {
            v = y == 0.0f ? 0.0f : MP_Sign(y) * std::pow(std::fabs(y), c * 0.5f + 0.5f) * c * 32767.0f;
        } else {
            v = MP_ClampF(y * c, -1.0f, 1.0f) * 32767.0f;
        }
        // Negative or tiny factors can push the power out of range.
        if (!(v > -32767.0f))
            v = v < 0.0f ? -32767.0f : 0.0f;
        if (v > 32767.0f)
            v = 32767.0f;
        s_contrastCurveTable[i] = static_cast<int16_t>(v);
    }
}

void RunTable(TaskFunc f, CurveJob* job)
{
    TaskFuncParams tmpl{};
    tmpl.job = job;
    // 65536 entries would count as a single band, but each costs a power, so the size passed in
    // asks for the largest band count instead.
    MP_MT_RunBands(f, &tmpl, 65536, TableBands(SIZE_MAX));
}

}  // namespace

void MP_UpdateInversePowerTable(float a, float b)
{
    if (a == s_inversePowerA && b == s_inversePowerB)
        return;
    s_inversePowerA = a;
    s_inversePowerB = b;
    // The table keeps its earlier contents here, but the new arguments are already recorded, so a
    // return to the earlier pair still triggers a rebuild.
    if (b < 0.001f)
        return;
    CurveJob job{a, b};
    RunTable(InversePowerBand, &job);
}

void MP_UpdatePowerTable(float s)
{
    if (s == s_powerS)
        return;
    s_powerS = s;
    // The exponent runs from 1.001 at s = 0 to 2.0 at s = 1.
    CurveJob job{s * 0.999f + 1.001f, 0.0f};
    RunTable(PowerBand, &job);
}

void MP_UpdateContrastCurveTable(float k)
{
    CurveJob job{2.0f * k, 0.0f};
    RunTable(ContrastBand, &job);
}

void MP_UI_SetPaintedWeightIntensity(float x)
{
    MP_UpdateContrastCurveTable(x);
}

namespace {

// The curve of a 100 % intensity slider until the first update, built on the
// loading thread (no band tasks before main).
struct SContrastCurveInit
{
    SContrastCurveInit()
    {
        // The factor 1.0 is 2 * k for k = 0.5, which gives the straight line y * 32767.
        CurveJob job{1.0f, 0.0f};
        TaskFuncParams t{};
        t.job = &job;
        t.y0 = 0;
        t.y1 = 65536;
        ContrastBand(t);
    }
} s_contrastCurveInit;

}  // namespace

const float* MP_GetInversePowerTable() { return s_inversePowerTable; }
const float* MP_GetPowerTable() { return s_powerTable; }
const int16_t* MP_GetContrastCurveTable() { return s_contrastCurveTable; }

// ---- Luminance colour map ---------------------------------------------------------

namespace {

// Work buffers kept between calls. The first grey plane holds the luminance and later serves as
// blur scratch, the second holds the detail map; the first RGB buffer takes the blurred map and
// the second is the blur's temporary.
unsigned short* s_colGrey[2] = {nullptr, nullptr};
unsigned short* s_colRGB[2] = {nullptr, nullptr};
size_t s_colPixels = 0;
int s_colWidth = 0, s_colHeight = 0;

// Compares pixel counts, not sides, so a 3000 x 4000 map fits the buffers of a 4000 x 3000 one. On
// failure everything is released and the recorded size is 0.
bool GrowColmapBuffers(int w, int h)
{
    const size_t n = size_t(w) * size_t(h);
    if (n > s_colPixels || !s_colGrey[0]) {
        MP_free_TMcalcColmap();
        for (auto& p : s_colGrey)
            p = static_cast<unsigned short*>(std::malloc(n * sizeof(unsigned short)));
        for (auto& p : s_colRGB)
            p = static_cast<unsigned short*>(std::malloc(n * 3 * sizeof(unsigned short)));
        if (!s_colGrey[0] || !s_colGrey[1] || !s_colRGB[0] || !s_colRGB[1]) {
            MP_free_TMcalcColmap();
            return false;
        }
        s_colPixels = n;
    }
    s_colWidth = w;
    s_colHeight = h;
    return true;
}

struct ChromaJob
{
    const unsigned short* src;
    unsigned short* map;
    int width;
    int power;  // 1..4
};

// Replaces each pixel by the shares of its channels, scaled to add up to at most about 32767, so
// brightness drops out. Higher powers favour the strongest channel.
void ChromaBand(TaskFuncParams t)
{
    const ChromaJob* job = static_cast<const ChromaJob*>(t.job);
    const size_t first = size_t(t.y0) * job->width, end = size_t(t.y1) * job->width;
    for (size_t i = first; i < end; ++i) {
        float c[3];
        for (int k = 0; k < 3; ++k) {
            // The small offset keeps the sum above zero: a black pixel becomes the neutral 10922,
            // 10922, 10922 instead of a division by zero.
            const float v = static_cast<float>(job->src[3 * i + k]) * MP_INV65535 + 0.001f;
            float p = v;
            for (int e = 1; e < job->power; ++e)
                p *= v;
            c[k] = p;
        }
        const float sum = c[0] + c[1] + c[2];
        for (int k = 0; k < 3; ++k)
            job->map[3 * i + k] = static_cast<unsigned short>(32767.0f * c[k] / sum);
    }
}

struct GuardJob
{
    unsigned short* map;
    const unsigned short* blurred;
    const unsigned short* detail;
    int width;
};

// Mixes the sharp and the blurred map per pixel, keeping the sharp colour where the detail map is
// high. The result replaces the sharp map in place.
void GuardBand(TaskFuncParams t)
{
    const GuardJob* job = static_cast<const GuardJob*>(t.job);
    const size_t first = size_t(t.y0) * job->width, end = size_t(t.y1) * job->width;
    for (size_t i = first; i < end; ++i) {
        const uint32_t f = job->detail[i] >> 1;
        for (int k = 0; k < 3; ++k) {
            const size_t j = 3 * i + k;
            // The weights add up to 32767 while the shift divides by 32768, so values sink
            // slightly: 10922 in both maps gives 10921. The sum stays below 2^31 for any 16-bit
            // inputs.
            job->map[j] = static_cast<unsigned short>((f * job->map[j] + (32767u - f) * job->blurred[j]) >> 15);
        }
    }
}

// Highest set bit of `flags` among bits[0..3] (1..4), or 0.
int HighestOf(int flags, const int bits[4])
{
    for (int k = 3; k >= 0; --k)
        if (flags & bits[k])
            return k + 1;
    return 0;
}

}  // namespace

// Runs up to three stages chosen by the flag bits: channel shares, box blur, and a detail-guided
// mix of the two. When several bits of one group are set, the highest counts.
int MP_TMcalcColmap(float strength, const unsigned short* source, unsigned short* colmap, int width, int height)
{
    if (!source || !colmap)
        return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0)
        return MP_BADSIZE;
    const int flags = MP_GetLuminancePerPixelFlags();

    static const int kPowerBits[4] = {0x100, 0x200, 0x400, 0x800};
    // The zero in the first slot never matches, so this group yields 0, 2, 3 or 4, and 0 is raised
    // to one pass below.
    static const int kPassBits[4] = {0, 0x20, 0x40, 0x80};
    static const int kRadiusBits[4] = {0x1000, 0x2000, 0x4000, 0x8000};
    static const int kGuardBits[4] = {0x10000, 0x20000, 0x40000, 0x80000};

    const int power = HighestOf(flags, kPowerBits);
    // Without a power bit the map keeps what the caller put there, and the later stages work on
    // that.
    if (power > 0) {
        ChromaJob job{source, colmap, width, power};
        TaskFuncParams tmpl{};
        tmpl.job = &job;
        MP_MT_RunBands(ChromaBand, &tmpl, height);
    }

    const int radiusStep = HighestOf(flags, kRadiusBits);
    if (radiusStep == 0)
        return MP_SUCCESS;
    if (!GrowColmapBuffers(width, height))
        return MP_OUTOFMEMORY;

    const float radiusFactor = strength * 0.025f * static_cast<float>(radiusStep);
    int passes = HighestOf(flags, kPassBits);
    if (passes < 1)
        passes = 1;
    const int m = width < height ? width : height;
    const int guardStep = HighestOf(flags, kGuardBits);
    // The radius is a share of the shorter side: strength 1, step 2 and a side of 1000 give about
    // 50 pixels. It is at least the number of passes, so radius / passes does not round down to 0.
    const int blurRadius = MP_Max(passes, static_cast<int>(static_cast<float>(m) * radiusFactor));

    if (guardStep == 0) {
        MP_MT_BlurRGB48Colmap(blurRadius, passes, width, height, colmap, colmap, s_colRGB[1]);
        return MP_SUCCESS;
    }

    const float guard = 0.025f * static_cast<float>(guardStep);
    MP_Params prm{};
    prm.loopstep = 1;
    prm.previewscalingfactor = 1.0f;
    prm.kernel_exponent = 2.0f;
    MP_GetLuminanceWeights(&prm.lumr, &prm.lumg, &prm.lumb);
    prm.panoramamode = MP_GetPanoramaMode();
    prm.width = width;
    prm.height = height;

    MP_MT_CalcGrey16Luminance(source, nullptr, s_colGrey[0], width, height, &prm);
    MP_MT_CalcGrey16DetailMap(0.5f, 0.0f, 1, 1, MP_MT_GetBandCount(), width, height, s_colGrey[0], s_colGrey[1],
                              &prm);
    const float guardRadius = static_cast<float>(m) * guard;
    if (guardRadius >= 0.001f) {
        MP_MT_NormalizeGrey16(s_colGrey[1], width, height, &prm);
        // The luminance has already gone into the detail map, so its plane is free to serve as
        // scratch here.
        MP_MT_BlurGrey16WithBuffer(s_colGrey[1], width, height, guardRadius, s_colGrey[0]);
    }
    MP_MT_NormalizeGrey16(s_colGrey[1], width, height, &prm);
    // The blur goes to a separate buffer because the mix below still needs the sharp map.
    MP_MT_BlurRGB48Colmap(blurRadius, passes, width, height, colmap, s_colRGB[0], s_colRGB[1]);

    GuardJob gj{colmap, s_colRGB[0], s_colGrey[1], width};
    TaskFuncParams tmpl{};
    tmpl.job = &gj;
    MP_MT_RunBands(GuardBand, &tmpl, height);
    return MP_SUCCESS;
}

void MP_free_TMcalcColmap()
{
    for (auto& p : s_colGrey) {
        std::free(p);
        p = nullptr;
    }
    for (auto& p : s_colRGB) {
        std::free(p);
        p = nullptr;
    }
    s_colPixels = 0;
    s_colWidth = 0;
    s_colHeight = 0;
}

// ---- Colour-map box blur -------------------------------------------------------------

namespace {

// One direction of the box blur. The average is taken by multiplying with k, a 16-bit fixed-point
// reciprocal of the window length, instead of dividing.
struct ColmapBlurJob
{
    const unsigned short* src;
    unsigned short* dst;
    int width, height;
    int r;
    uint32_t k;  // 65536 / (2r)
};

// Window x - r + 1 .. x + r along a row, edges clamped.
void ColmapRows(TaskFuncParams t)
{
    const ColmapBlurJob* job = static_cast<const ColmapBlurJob*>(t.job);
    const int w = job->width, r = job->r;
    const uint32_t k = job->k;
    auto cl = [w](int x) { return x < 0 ? 0 : (x >= w ? w - 1 : x); };
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* s = job->src + size_t(y) * w * 3;
        unsigned short* d = job->dst + size_t(y) * w * 3;
        uint32_t S[3] = {0, 0, 0};
        // Fills the window for x = 0. With r = 2 it covers -1..2, which clamps to pixels 0, 0, 1,
        // 2.
        for (int x = -r + 1; x <= r; ++x) {
            const unsigned short* p = s + 3 * cl(x);
            S[0] += p[0];
            S[1] += p[1];
            S[2] += p[2];
        }
        for (int x = 0; x < w; ++x) {
            // The sum is slid after it is written: with r = 2, pixel 5 averages 4..7, then 8
            // enters and 4 leaves for pixel 6.
            const unsigned short* add = s + 3 * cl(x + r + 1);
            const unsigned short* rem = s + 3 * cl(x - r + 1);
            for (int c = 0; c < 3; ++c) {
                // The two shifts together divide by 65536, and the rounding is downwards: with r =
                // 3, k is 10922, and a flat 10000 sums to 60000 and comes out as 9983.
                d[3 * x + c] = static_cast<unsigned short>(((S[c] >> 8) * k) >> 8);
                S[c] += add[c];
                S[c] -= rem[c];
            }
        }
    }
}

// Window y - r + 1 .. y + r down the task's columns, edges clamped.
void ColmapCols(TaskFuncParams t)
{
    const ColmapBlurJob* job = static_cast<const ColmapBlurJob*>(t.job);
    const int w = job->width, h = job->height, r = job->r;
    const uint32_t k = job->k;
    const int n = (t.x1 - t.x0) * 3;
    if (n <= 0)
        return;
    // One running sum per channel and column of the band, so the image is walked row by row
    // instead of jumping down each column. The sums must start at zero because the first window is
    // added onto them.
    uint32_t* S = static_cast<uint32_t*>(std::calloc(size_t(n), sizeof(uint32_t)));
    if (!S)
        return;
    auto cl = [h](int y) { return y < 0 ? 0 : (y >= h ? h - 1 : y); };
    const size_t stride = size_t(w) * 3;
    const size_t off = size_t(t.x0) * 3;
    for (int y = -r + 1; y <= r; ++y) {
        const unsigned short* p = job->src + size_t(cl(y)) * stride + off;
        for (int i = 0; i < n; ++i)
            S[i] += p[i];
    }
    for (int y = 0; y < h; ++y) {
        unsigned short* d = job->dst + size_t(y) * stride + off;
        const unsigned short* add = job->src + size_t(cl(y + r + 1)) * stride + off;
        const unsigned short* rem = job->src + size_t(cl(y - r + 1)) * stride + off;
        for (int i = 0; i < n; ++i) {
            d[i] = static_cast<unsigned short>(((S[i] >> 8) * k) >> 8);
            S[i] += add[i];
            S[i] -= rem[i];
        }
    }
    std::free(S);
}

}  // namespace

void MP_MT_BlurRGB48Colmap(int radius, int passes, int width, int height, const unsigned short* source,
                           unsigned short* destination, unsigned short* temporary)
{
    if (!source || !destination || !temporary || passes <= 0 || width <= 0 || height <= 0)
        return;
    int r = radius / passes;
    // Integer division: a radius smaller than the number of passes gives 0, and the call returns
    // without writing the destination.
    if (r <= 0)
        return;
    if (r > width - 1)
        r = width - 1;
    if (r <= 0)
        return;
    // The same r and reciprocal serve both directions. A width of 1 caps r at 0, and the return
    // above keeps that from dividing by zero here.
    const uint32_t k = 65536u / uint32_t(2 * r);
    ColmapBlurJob rows{source, temporary, width, height, r, k};
    ColmapBlurJob cols{temporary, destination, width, height, r, k};
    TaskFuncParams tr{};
    tr.job = &rows;
    TaskFuncParams tc{};
    tc.job = &cols;
    // Each pass writes rows into the temporary and columns back out. The row call must finish
    // first, since a column window crosses the row bands. Only the first pass reads the source,
    // and it does so before the destination is written, which is why the two may be the same
    // buffer.
    for (int p = 0; p < passes; ++p) {
        rows.src = p == 0 ? source : destination;
        MP_MT_RunBands(ColmapRows, &tr, height);
        MP_MT_RunColumnBands(ColmapCols, &tc, width);
    }
}
