// Photo mosaics: the image cut into blocks, each painted with the library
// tile nearest to it, tinted towards the block's mean colour. The tiles are
// crops of the photograph itself or the photos of a theme slot, in five
// tone curves (and, for crops, four orientations).

#include "engine/operators/creative/mp_generators.h"

#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/frame/mp_frame.h"
#include "engine/operators/frame/mp_shared_band_tasks.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_operator_tables.h"
#include "engine/runtime/mp_kernel_progress.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Cuts the image into tile-sized blocks and rebuilds it from a library of small tiles. A run works
// out the sizes, fills the library through the tone tables, then queues one task per block row;
// each task picks the nearest tile for its blocks and paints it tinted into a separate mosaic
// buffer. Only when the tasks are done is that buffer blended or copied into dest, so matching
// sees an unchanged source even if both are the same image. Tone tables and job values are
// globals, set up before the tasks start and guarded by the operator lock.
constexpr float kExponents[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// v -> (int)((v * 65537 / 2^32)^e * 65535) for the five exponents.
unsigned short g_toneTables[5][65536];
// Once filled, the tables stay for later runs. The flag has no lock of its own; RunMosaic fills
// them while holding the operator lock.
bool g_toneTablesReady = false;

void FillToneTables()
{
    if (g_toneTablesReady)
        return;
    // Exponents below 1 brighten and those above 1 darken, while black stays black. A quarter of
    // full scale becomes about a half with 0.5 and about a sixteenth with 2.
    for (int e = 0; e < 5; ++e)
        for (int v = 0; v < 65536; ++v)
            g_toneTables[e][v] =
                static_cast<unsigned short>(static_cast<int>(std::pow(static_cast<float>(v) * MP_INV65535, kExponents[e]) * 65535.0f));
    g_toneTablesReady = true;
}

// Tone curve e of tile `from` into `to`, in orientation o: 0 as it is,
// 1 upside down, 2 left to right, 3 half a turn.
void ToneTile(const unsigned short* from, unsigned short* to, int tw, int th, int e, int o)
{
    const unsigned short* table = g_toneTables[e];
    for (int y = 0; y < th; ++y) {
        // The mirrored index is on the reading side, so `to` is written in plain order. The two
        // tiles must not overlap, or a flip would read pixels already replaced. In a 5 x 5 tile,
        // orientation 3 fills (0, 0) from (4, 4).
        const int sy = (o == 1 || o == 3) ? th - 1 - y : y;
        for (int x = 0; x < tw; ++x) {
            const int sx = (o == 2 || o == 3) ? tw - 1 - x : x;
            const unsigned short* s = from + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(sx)) * 3;
            unsigned short* d = to + (static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)) * 3;
            d[0] = table[s[0]];
            d[1] = table[s[1]];
            d[2] = table[s[2]];
        }
    }
}

// The pointers are borrowed: source belongs to the caller, mosaic and library to the
// SMosaicBuffers of the running RunMosaic, so they are valid only until it returns.
struct SMosaicJob
{
    const unsigned short* source;
    unsigned short* mosaic;
    const unsigned short* library;
    int width, height;
    SMosaicSetup setup;
};

// Working values of the running matching tasks (the operator lock is held).
SMosaicJob g_mosaic;

// Matches and paints the blocks of the block row starting at row y0.
void MosaicMatchTask(TaskFuncParams t)
{
    const SMosaicJob& m = g_mosaic;
    const int tw = m.setup.tw, th = m.setup.th;
    const std::size_t tileValues = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 3;
    const int y0 = t.y0;
    // The last block row and column are cut at the image edge: height 100 with tiles of 30 leaves
    // 10 rows at y0 = 90. Such a block gets the upper left part of its tile.
    const int bh = (y0 + th < m.height ? y0 + th : m.height) - y0;
    const float tau = m.setup.tint;
    for (int x0 = 0; x0 < m.width; x0 += tw) {
        const int bw = (x0 + tw < m.width ? x0 + tw : m.width) - x0;
        const int choice = MP_MosaicChooseTile(m.source, m.width, x0, y0, bw, bh, m.library, m.setup.tiles, tw, th);
        const unsigned short* tile = m.library + static_cast<std::size_t>(choice) * tileValues;
        // 64-bit sums, because 32 bits would overflow after some 65000 white pixels.
        std::uint64_t sum[3] = {0, 0, 0};
        for (int r = 0; r < bh; ++r) {
            const unsigned short* s =
                m.source + (static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(m.width) + static_cast<std::size_t>(x0)) * 3;
            for (int c = 0; c < bw * 3; c += 3) {
                sum[0] += s[c];
                sum[1] += s[c + 1];
                sum[2] += s[c + 2];
            }
        }
        const std::uint64_t count = static_cast<std::uint64_t>(bw) * static_cast<std::uint64_t>(bh);
        if (count == 0)
            continue;
        const int a[3] = {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                          static_cast<int>(sum[2] / count)};
        float L = static_cast<float>(a[0] + a[1] + a[2]) / 3.0f * MP_INV65535;
        // The floor keeps the division by L below defined for a black block.
        L = L > 0.001f ? L : 0.001f;
        for (int r = 0; r < bh; ++r) {
            unsigned short* d =
                m.mosaic + (static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(m.width) + static_cast<std::size_t>(x0)) * 3;
            const unsigned short* tp = tile + static_cast<std::size_t>(r) * static_cast<std::size_t>(tw) * 3;
            for (int c = 0; c < bw * 3; c += 3) {
                const float C = static_cast<float>(tp[c] + tp[c + 1] + tp[c + 2]) / 3.0f * MP_INV65535;
                for (int k = 0; k < 3; ++k) {
                    // Gives the block's mean colour the lightness of this tile pixel. A mean of
                    // 30000, 20000, 10000 and a tile pixel averaging 40000 give 60000, 40000,
                    // 20000; brighter tile pixels can exceed the range, hence the limit on the
                    // next line.
                    float D = static_cast<float>(a[k]) * C / L;
                    D = D < 65535.0f ? D : 65535.0f;
                    // Tint 0 leaves the tile as it is; tint 1 keeps only its light and dark
                    // pattern in the block's colour. Tasks write disjoint rows of the mosaic, so
                    // they need no locking.
                    d[c + k] = static_cast<unsigned short>(
                        static_cast<int>(static_cast<float>(tp[c + k]) * (1.0f - tau) + D * tau));
                }
            }
        }
    }
}

// Owns the work memory of one run and the hold on the theme slot, and gives both back on every
// return path. It must not be copied, or the buffers would be freed twice.
struct SMosaicBuffers
{
    unsigned short* mosaic = nullptr;
    unsigned short* library = nullptr;
    unsigned short* crop = nullptr;
    unsigned short* photo = nullptr;
    // Stays -1 until a slot is really held, so that the destructor releases only what was taken.
    int slot = -1;
    ~SMosaicBuffers()
    {
        MP_Free(mosaic);
        MP_Free(library);
        MP_Free(crop);
        MP_Free(photo);
        if (slot >= 0)
            MP_ReleaseImageSlot(slot);
    }
};

// Shared driver of both mosaics. The buffers are declared after the lock, so they are released
// before it.
int RunMosaic(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params, int theme)
{
    const int check = MP_FrameCheckRun(width, height, source, dest, params);
    if (check != MP_SUCCESS)
        return check;
    MP_OperatorLock lock;
    const SMosaicSetup setup = MP_MosaicSetup(width, height, params, theme);
    SMosaicBuffers b;
    MP_ImageSlotView view{};
    if (theme) {
        if (!MP_HoldImageSlot(setup.slot, &view))
            return -1;
        // Recorded before the format check, so the return below also releases the slot.
        b.slot = setup.slot;
        // Under 6 pixels a side the photos would be empty.
        if (!view.data || view.bytesPerPixel != 6 || view.width < 6 || view.height < 6)
            return -1;
    }
    const std::uint64_t tileBytes = static_cast<std::uint64_t>(setup.tw) * static_cast<std::uint64_t>(setup.th) * 6;
    b.mosaic = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 6));
    b.library = static_cast<unsigned short*>(MP_Alloc(tileBytes * static_cast<std::uint64_t>(setup.tiles)));
    b.crop = static_cast<unsigned short*>(MP_Alloc(tileBytes));
    // The slot picture is read as a sheet of 6 x 6 photos. Columns and rows left over by the
    // division are ignored: a width of 1000 gives photos of 166 pixels and uses 996.
    const int pw = theme ? view.width / 6 : 0, ph = theme ? view.height / 6 : 0;
    if (theme)
        b.photo = static_cast<unsigned short*>(MP_Alloc(static_cast<std::uint64_t>(pw) * static_cast<std::uint64_t>(ph) * 6));
    if (!b.mosaic || !b.library || !b.crop || (theme && !b.photo))
        return MP_OUTOFMEMORY;

    // Needed here for the theme branch, which calls ToneTile directly.
    FillToneTables();
    if (!theme) {
        MP_MosaicBuildPhotoLibrary(setup, width, height, source, b.library, b.crop);
    } else {
        const std::size_t tileValues = static_cast<std::size_t>(tileBytes / 2);
        const unsigned short* slot = static_cast<const unsigned short*>(view.data);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                // Copies one photo out of the sheet row by row, so that the resampler gets a
                // picture whose rows follow each other without the neighbouring photos.
                for (int r = 0; r < ph; ++r)
                    std::memcpy(b.photo + static_cast<std::size_t>(r) * static_cast<std::size_t>(pw) * 3,
                                slot + ((static_cast<std::size_t>(i) * static_cast<std::size_t>(ph) + static_cast<std::size_t>(r)) *
                                            static_cast<std::size_t>(view.width) +
                                        static_cast<std::size_t>(j) * static_cast<std::size_t>(pw)) * 3,
                                static_cast<std::size_t>(pw) * 6);
                MP_MT_ResampleRegion(static_cast<float>(setup.tw), static_cast<float>(setup.th), static_cast<float>(setup.tw),
                                     static_cast<float>(pw), static_cast<float>(ph), 0.0f, 0.0f, static_cast<float>(pw),
                                     static_cast<float>(ph), b.photo, b.crop);
                // Theme photos are kept upright, so each yields 5 tiles; 36 photos give the 180
                // that MP_MosaicSetup counts.
                for (int e = 0; e < 5; ++e)
                    ToneTile(b.crop, b.library + static_cast<std::size_t>((i * 6 + j) * 5 + e) * tileValues, setup.tw,
                             setup.th, e, 0);
            }
    }

    SMosaicJob& m = g_mosaic;
    m.source = source;
    m.mosaic = b.mosaic;
    m.library = b.library;
    m.width = width;
    m.height = height;
    m.setup = setup;
    const int threads = MP_GetThreadCount();
    TaskFuncParams tmpl{};
    tmpl.params = params;
    tmpl.job = &m;
    int queued = 0;
    for (int y0 = 0; y0 < height; y0 += setup.th) {
        TaskFuncParams t = tmpl;
        t.y0 = y0;
        t.y1 = y0 + setup.th < height ? y0 + setup.th : height;
        MP_MT_RunTask(MosaicMatchTask, &t);
        // Waiting after every `threads` block rows lets progress be reported between batches. With
        // 10 rows and 4 threads it waits after 4 and 8, and the wait behind the loop covers the
        // last 2.
        if (++queued % threads == 0) {
            MP_MT_WaitForTasks();
            MP_ReportKernelProgress(static_cast<float>(y0) / static_cast<float>(height));
        }
    }
    MP_MT_WaitForTasks();
    // Leaves before dest is touched, so an abort during matching does not change it.
    if (MP_GetCalcAbort() == 1)
        return MP_FrameAbortCode();

    // From here on dest may be written, even where it is the source, as all matching has ended.
    MP_FrameBeginJob(width, height, source, dest, params, 3, 4);
    SOperatorJob& job = g_OperatorJob;
    if (MP_OperatorNeedsComposition(job, params)) {
        job.effect = b.mosaic;
        MP_RunOperatorMultiPass(MP_BlendEffectImageBandGeo4, params, height, 8);
    } else {
        MP_FrameCopyScratch(b.mosaic, dest, width, height);
    }
    MP_ReportKernelProgress(1.0f);
    return MP_FrameAbortCode();
}

}  // namespace

SMosaicSetup MP_MosaicSetup(int width, int height, const MP_Params* params, int theme)
{
    SMosaicSetup s{};
    float b;
    if (theme) {
        // Yields slot 540, 541 or 542; the 0.05 guards the middle and the end of the slider
        // against rounding down.
        s.slot = 540 + static_cast<int>(MP_SliderValue(params, 0) * 2.0f + 0.05f);
        b = (1.0f - MP_SliderValue(params, 1)) * 0.026f + 0.004f;
        s.crops = 0;
        s.tiles = 180;
    } else {
        s.slot = -1;
        // Tile size as a share of the picture, from 3 % at slider 0 down to 0.8 % at 1; a higher
        // setting means more and smaller tiles.
        b = (1.0f - MP_SliderValue(params, 0)) * 0.022f + 0.008f;
        const int n = static_cast<int>((MP_SliderValue(params, 1) + 0.001f) * 9.0f + 1.0f);
        s.crops = n < 1 ? 1 : (n > 10 ? 10 : n);
        // 20 is 5 tone curves times 4 orientations and must match the loops in
        // MP_MosaicBuildPhotoLibrary. Ten crops per axis make 2000 tiles.
        s.tiles = s.crops * s.crops * 20;
    }
    s.tint = MP_SliderValue(params, 2);
    // The same share of width and height gives tiles the proportions of the picture, until the
    // minimum of 5 applies. That minimum also keeps the block loops, which step by tw and th, from
    // standing still.
    const int tw = static_cast<int>(static_cast<float>(width) * b), th = static_cast<int>(static_cast<float>(height) * b);
    s.tw = tw > 5 ? tw : 5;
    s.th = th > 5 ? th : 5;
    return s;
}

void MP_MosaicBuildPhotoLibrary(const SMosaicSetup& setup, int width, int height, const unsigned short* source,
                                unsigned short* library, unsigned short* crop)
{
    // Repeated for callers that come here directly; after the first time it only tests the flag.
    FillToneTables();
    const int n = setup.crops;
    const std::size_t tileValues = static_cast<std::size_t>(setup.tw) * static_cast<std::size_t>(setup.th) * 3;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height), fn = static_cast<float>(n);
    // Runs through the library without gaps, at ((i * n + j) * 5 + e) * 4 + o. With 2 crops per
    // axis, i = 1, j = 0, e = 2, o = 3 is tile 51. The order matters, because the first of equal
    // tiles is chosen.
    std::size_t k = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Each crop covers 1/n of the width and height and overwrites the previous one in the
            // crop buffer, so its 20 variants are made before moving on.
            MP_MT_ResampleRegion(static_cast<float>(setup.tw), static_cast<float>(setup.th), static_cast<float>(setup.tw), fw, fh,
                                 fw * static_cast<float>(j) / fn, fh * static_cast<float>(i) / fn,
                                 fw * static_cast<float>(j + 1) / fn, fh * static_cast<float>(i + 1) / fn, source, crop);
            for (int e = 0; e < 5; ++e)
                for (int o = 0; o < 4; ++o, ++k)
                    ToneTile(crop, library + k * tileValues, setup.tw, setup.th, e, o);
        }
}

// Expects bw to be at most tw: rows are limited to the tile height, but columns are not checked.
int MP_MosaicChooseTile(const unsigned short* source, int width, int x0, int y0, int bw, int bh,
                        const unsigned short* library, int tiles, int tw, int th)
{
    const std::size_t tileValues = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 3;
    std::int64_t best = 2147483647;
    int choice = 0;
    for (int i = 0; i < tiles; ++i) {
        const unsigned short* tile = library + static_cast<std::size_t>(i) * tileValues;
        std::int64_t A = 0;
        bool dropped = false;
        for (int r = 0; r < bh && r < th; ++r) {
            const unsigned short* s =
                source + (static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0)) * 3;
            const unsigned short* tp = tile + static_cast<std::size_t>(r) * static_cast<std::size_t>(tw) * 3;
            std::int64_t D = 0;
            for (int c = 0; c < bw * 3; ++c) {
                const int d = static_cast<int>(s[c]) - static_cast<int>(tp[c]);
                D += d < 0 ? -d : d;
            }
            // The shift is applied per row, so a row differing by less than 256 in total counts as
            // equal, and one differing by 1000 adds 3.
            A += D >> 8;
            // The sum never shrinks, so a tile that has reached the best value cannot win any
            // more. Testing for equality too is what keeps the earlier of two equal tiles.
            if (A >= best) {
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            best = A;
            choice = i;
        }
    }
    return choice;
}

int MP_calcPixelFotoMosaik(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                           MP_Params* params)
{
    return RunMosaic(width, height, source, dest, params, 0);
}

int MP_calcPixelThemeMosaik(int width, int height, unsigned short* source, unsigned short* dest, int, int,
                            MP_Params* params)
{
    return RunMosaic(width, height, source, dest, params, 1);
}
