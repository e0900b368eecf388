#include "engine/editing/mp_focus_peaking.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct MapJob
{
    const unsigned short* grey;
    unsigned short* out;
    int width;
    int height;
    float power;
};

// The sum and the largest of the absolute differences of pixel x of the
// middle row to its eight neighbours (border pixels repeat).
inline void NeighbourDifferences(const unsigned short* const rows[3], int x, int w, int* sum, int* peak)
{
    const int xs[3] = {x > 0 ? x - 1 : x, x, x + 1 < w ? x + 1 : x};
    const int y0 = rows[1][x];
    int s = 0, p = 0;
    for (int r = 0; r < 3; ++r)
        for (int xi : xs) {
            const int d = std::abs(int(rows[r][xi]) - y0);
            p = d > p ? d : p;
            s += d;
        }
    *sum = s;
    *peak = p;
}

inline void RowsAround(const unsigned short* grey, int y, int w, int h, const unsigned short* rows[3])
{
    rows[0] = grey + size_t(y > 0 ? y - 1 : y) * size_t(w);
    rows[1] = grey + size_t(y) * size_t(w);
    rows[2] = grey + size_t(y + 1 < h ? y + 1 : y) * size_t(w);
}

struct OverlayJob
{
    const unsigned short* grey;
    unsigned short* image;
    int width;
    int height;
    int colour[3];
    int threshold;
};

void OverlayTask(TaskFuncParams t)
{
    const OverlayJob& job = *static_cast<const OverlayJob*>(t.job);
    const int w = job.width, h = job.height;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3];
        RowsAround(job.grey, y, w, h, rows);
        unsigned short* px = job.image + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, px += 3) {
            const int y0 = rows[1][x];
            int sum, peak;
            NeighbourDifferences(rows, x, w, &sum, &peak);
            if (peak < job.threshold) {
                px[0] = px[1] = px[2] = static_cast<unsigned short>(y0);
                continue;
            }
            const int64_t k = int64_t(std::sqrt(float(sum) * 0.125f / 65536.0f) * 16383.0f);
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<unsigned short>((int64_t(job.colour[c]) * 256 * k + (16383 - k) * y0) >> 14);
        }
    }
}

}  // namespace

void MP_ApplyFocusPeakingOverlay(int width, int height, unsigned short* image, int r, int g, int b, int threshold)
{
    if (!image || width <= 0 || height <= 0)
        return;
    unsigned short* grey = MP_GetBuffer(uint64_t(MP_PixelCount(width, height)) * 2);
    if (!grey)
        return;
    MP_ConvertRGB48ToGrey16(image, grey, width, height);
    auto colour = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    OverlayJob job{grey, image, width, height, {colour(r), colour(g), colour(b)}, threshold};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(OverlayTask, &tmpl, height);
}

namespace {

void MapTask(TaskFuncParams t)
{
    const MapJob& job = *static_cast<const MapJob*>(t.job);
    const int w = job.width;
    for (int y = t.y0; y < t.y1; ++y) {
        const unsigned short* rows[3];
        RowsAround(job.grey, y, w, job.height, rows);
        unsigned short* px = job.out + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, px += 3) {
            int sum, peak;
            NeighbourDifferences(rows, x, w, &sum, &peak);
            const float v = std::pow(float(sum) * 0.125f / 65536.0f, job.power) * 65535.0f;
            const unsigned short grey = static_cast<unsigned short>(v < 0.0f ? 0.0f : v > 65535.0f ? 65535.0f : v);
            px[0] = px[1] = px[2] = grey;
        }
    }
}

}  // namespace

void MP_CalcFocusPeakingMap(int width, int height, const unsigned short* in, unsigned short* out, int threshold)
{
    if (!in || !out || width <= 0 || height <= 0)
        return;
    unsigned short* grey = MP_GetBuffer(uint64_t(MP_PixelCount(width, height)) * 2);
    if (!grey)
        return;
    MP_ConvertRGB48ToGrey16(in, grey, width, height);
    MapJob job{grey, out, width, height, float(threshold) / 65535.0f + 0.5f};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(MapTask, &tmpl, height);
}

int MP_UI_RenderFocusPeakingHistogram(unsigned int* picture, int width, int height, int rowLength,
                                      const unsigned short* image, int imageWidth, int imageHeight, int x0, int y0,
                                      int alpha, int limit)
{
    if (!picture || !image || width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0 || x0 < 0 || y0 < 0
        || x0 + width > rowLength)
        return 0;
    unsigned short* grey = MP_GetBuffer(uint64_t(MP_PixelCount(imageWidth, imageHeight)) * 2);
    if (!grey)
        return 0;
    MP_ConvertRGB48ToGrey16(image, grey, imageWidth, imageHeight);
    const int64_t pixels = int64_t(imageWidth) * imageHeight;
    const int step = pixels <= 8000000 ? 1 : int(std::min<int64_t>(10, 2 + (pixels - 8000000) / 24000000));
    constexpr int kBins = 256;
    int64_t counts[kBins] = {};
    for (int y = 0; y < imageHeight; y += step) {
        const unsigned short* rows[3];
        RowsAround(grey, y, imageWidth, imageHeight, rows);
        for (int x = 0; x < imageWidth; x += step) {
            int sum, peak;
            NeighbourDifferences(rows, x, imageWidth, &sum, &peak);
            ++counts[peak >> 8];
        }
    }
    int64_t most = 1;
    for (int64_t c : counts)
        most = c > most ? c : most;
    const unsigned int a = unsigned(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha) << 24;
    const int limitBin = (limit < 0 ? 0 : limit > 65535 ? 65535 : limit) >> 8;
    for (int x = 0; x < width; ++x) {
        const int bin = int(int64_t(x) * kBins / width);
        const int bar = int(std::cbrt(double(counts[bin]) / double(most)) * height);
        const bool grid = (x * 4) % width < 4;
        for (int y = 0; y < height; ++y) {
            unsigned int colour = grid || (y * 4) % height < 4 ? 0x404040u : 0x202020u;
            if (height - y <= bar)
                colour = bin >= limitBin ? 0x4060FFu : 0xC0C0C0u;
            picture[size_t(y0 + y) * size_t(rowLength) + size_t(x0 + x)] = a | colour;
        }
    }
    return 1;
}
