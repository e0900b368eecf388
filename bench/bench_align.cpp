// Alignment passes: a quality and speed check on frames with known motion
// (bench-data align/ set: 16-bit TIFFs and truth.json) and micro-benchmarks of
// the threshold-bitmap building blocks against a memcpy of the same bytes.
//
// The data-set check aligns frames 1..n-1 to frame 0 the way a series does
// (zoom, shift and rotation passes repeated while they gain, then detail and
// micro), all frames at once with one task group each, and reports:
//  - the time of the whole run;
//  - the point error against truth.json over a 16-pixel grid (RMS, max),
//    read back from a second run on frames whose red and blue channels encode
//    the frame coordinates (luminance from green only);
//  - the PSNR of the aligned green channel against frame 0 where all frames
//    hold real content.
// Usage: bench_align [--data DIR] [benchmark options]; DIR defaults to
// $TARVO_BENCH_DATA or /tmp/bench-data/1mp, its align/ folder is used.

#include "engine/align/mp_align.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Image
{
    int w = 0, h = 0;
    std::vector<uint16_t> rgb;
};

bool LoadTiff(const std::string& path, Image& out)
{
    FIBITMAP* bmp = FreeImage_Load(FIF_TIFF, path.c_str(), 0);
    if (!bmp)
        return false;
    if (FreeImage_GetImageType(bmp) != FIT_RGB16) {
        FIBITMAP* conv = FreeImage_ConvertToRGB16(bmp);
        FreeImage_Unload(bmp);
        if (!conv)
            return false;
        bmp = conv;
    }
    out.w = int(FreeImage_GetWidth(bmp));
    out.h = int(FreeImage_GetHeight(bmp));
    out.rgb.resize(size_t(out.w) * out.h * 3);
    for (int y = 0; y < out.h; ++y) {
        const FIRGB16* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(bmp, out.h - 1 - y));
        uint16_t* d = &out.rgb[size_t(y) * out.w * 3];
        for (int x = 0; x < out.w; ++x) {
            d[3 * x] = row[x].red;
            d[3 * x + 1] = row[x].green;
            d[3 * x + 2] = row[x].blue;
        }
    }
    FreeImage_Unload(bmp);
    return true;
}

struct Truth
{
    std::string file;
    double H[3][3];
};

constexpr float kCoordScale = 50.0f;

// Red and blue encode the frame coordinates, green keeps the picture.
Image CoordFrame(const Image& f)
{
    Image c = f;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            uint16_t* p = &c.rgb[(size_t(y) * f.w + x) * 3];
            p[0] = uint16_t(std::lround(x * kCoordScale));
            p[2] = uint16_t(std::lround(y * kCoordScale));
        }
    return c;
}

struct PassLog
{
    int globalPasses = 0;
    int accepted = 0;
    int detail = 0, micro = 0;
};

// The series' pass sequence for one frame.
PassLog AlignFrame(int group, const Image& master, const std::vector<uint8_t>& masterBitmap, Image& img)
{
    const int w = img.w, h = img.h;
    std::vector<uint8_t> work(size_t(8) * w * h);
    PassLog log;
    int rect[4];
    float before, after;
    for (int pass = 1; pass <= MP_align_max_passes; ++pass) {
        float gain = 0.0f;
        int rc = MP_AlignZoom(pass, group, work.data(), master.rgb.data(), img.rgb.data(), w, h, 1, 0.1f, 0.1f, 0.9f,
                              &before, &after, &rect[0], &rect[1], &rect[2], &rect[3], masterBitmap.data());
        if (rc == MP_ALIGN_OK) {
            gain += after - before;
            ++log.accepted;
        }
        rc = MP_AlignScroll(group, work.data(), master.rgb.data(), img.rgb.data(), w, h, 0.1f, 1.0f, &before, &after,
                            &rect[0], &rect[1], &rect[2], &rect[3], masterBitmap.data());
        if (rc == MP_ALIGN_OK) {
            gain += after - before;
            ++log.accepted;
        }
        rc = MP_AlignRotate(pass, group, work.data(), master.rgb.data(), img.rgb.data(), w, h, 1, 0.1f, 0.1f, 0.9f,
                            &before, &after, &rect[0], &rect[1], &rect[2], &rect[3], masterBitmap.data());
        if (rc == MP_ALIGN_OK) {
            gain += after - before;
            ++log.accepted;
        }
        log.globalPasses = pass;
        if (gain < MP_align_min_pass_improvement || rc == MP_ALIGN_NOINFORMATION)
            break;
    }
    log.detail = MP_AlignDetail(group, work.data(), master.rgb.data(), img.rgb.data(), w, h, 1, 0.5f, 0.5f, 64, 0.9f,
                                &before, &after, masterBitmap.data());
    log.micro = MP_AlignMikro(group, work.data(), master.rgb.data(), img.rgb.data(), w, h, 1, &before, &after,
                              masterBitmap.data());
    return log;
}

double AlignAll(const Image& master, std::vector<Image>& frames, std::vector<PassLog>& logs)
{
    const int w = master.w, h = master.h;
    std::vector<uint8_t> bm(size_t(w) * h), temp(bm.size());
    const auto t0 = std::chrono::steady_clock::now();
    MP_CreateMTB(0, master.rgb.data(), bm.data(), w, h, nullptr, nullptr, nullptr);
    MP_BlurByteMap(0, 2, w, h, bm.data(), temp.data());
    logs.assign(frames.size(), PassLog{});
    std::vector<std::thread> threads;
    for (size_t i = 1; i < frames.size(); ++i)
        threads.emplace_back([&, i] { logs[i] = AlignFrame(int(i), master, bm, frames[i]); });
    for (auto& t : threads)
        t.join();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Frame point of reference point (x, y): inverse of H.
void FramePoint(const double H[3][3], double x, double y, double& fx, double& fy)
{
    const double a = H[0][0], b = H[0][1], c = H[1][0], d = H[1][1];
    const double det = a * d - b * c;
    const double u = x - H[0][2], v = y - H[1][2];
    fx = (d * u - b * v) / det;
    fy = (-c * u + a * v) / det;
}

int RunDataSet(const std::string& dir)
{
    QFile jf(QString::fromStdString(dir + "/truth.json"));
    if (!jf.open(QIODevice::ReadOnly)) {
        std::printf("bench_align: no data set in %s\n"
                    "  make one with: /usr/bin/python3 /work/shared/bench-data/make_data.py --preset 1mp "
                    "--out /tmp/bench-data/1mp\n",
                    dir.c_str());
        return 0;
    }
    const QJsonObject root = QJsonDocument::fromJson(jf.readAll()).object();
    std::vector<Truth> truth;
    for (const QJsonValue& v : root.value("frames").toArray()) {
        const QJsonObject f = v.toObject();
        Truth t;
        t.file = f.value("file").toString().toStdString();
        const QJsonArray H = f.value("H_frame_to_ref").toArray();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                t.H[r][c] = H.at(r).toArray().at(c).toDouble();
        truth.push_back(t);
    }
    std::vector<Image> frames(truth.size());
    for (size_t i = 0; i < truth.size(); ++i)
        if (!LoadTiff(dir + "/" + truth[i].file, frames[i])) {
            std::printf("bench_align: cannot read %s\n", truth[i].file.c_str());
            return 0;
        }
    const int w = frames[0].w, h = frames[0].h;
    std::printf("Alignment of %zu frames of %d x %d to frame 0, quality %d, %d-level bitmaps, %d threads\n",
                frames.size() - 1, w, h, MP_GetAlignQuality(), MP_GetAlignMTBSize(), MP_GetThreadCount());

    // 1. the real frames, engine luminance
    std::vector<Image> real = frames;
    std::vector<PassLog> logs;
    const double ms = AlignAll(real[0], real, logs);
    std::printf("  time (all frames at once): %.1f ms\n", ms);

    // 2. coordinate-encoded frames, luminance from green
    float lr, lg, lb;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    std::vector<Image> coord;
    for (const Image& f : frames)
        coord.push_back(CoordFrame(f));
    const double msCoord = AlignAll(coord[0], coord, logs);
    MP_UI_SetLuminanceWeights(lr, lg, lb);

    // the region where every frame holds real content (4-pixel margin)
    std::vector<uint8_t> common(size_t(w) * h, 1);
    for (size_t i = 1; i < frames.size(); ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double fx, fy;
                FramePoint(truth[i].H, x, y, fx, fy);
                if (fx < 4 || fy < 4 || fx > w - 5 || fy > h - 5)
                    common[size_t(y) * w + x] = 0;
            }

    double allSq = 0.0, allMax = 0.0;
    long allN = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        double sq = 0.0, mx = 0.0, sqBefore = 0.0;
        long n = 0;
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16) {
                if (!common[size_t(y) * w + x])
                    continue;
                double fx, fy;
                FramePoint(truth[i].H, x, y, fx, fy);
                const uint16_t* p = &coord[i].rgb[(size_t(y) * w + x) * 3];
                const double ex = p[0] / kCoordScale - fx, ey = p[2] / kCoordScale - fy;
                const double e2 = ex * ex + ey * ey;
                sq += e2;
                mx = std::max(mx, std::sqrt(e2));
                sqBefore += (fx - x) * (fx - x) + (fy - y) * (fy - y);
                ++n;
            }
        // PSNR of green (16-bit) against frame 0 in the common region
        double se = 0.0;
        long m = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (common[size_t(y) * w + x]) {
                    const double d = double(real[i].rgb[(size_t(y) * w + x) * 3 + 1]) -
                                     double(frames[0].rgb[(size_t(y) * w + x) * 3 + 1]);
                    se += d * d;
                    ++m;
                }
        const double psnr = 10.0 * std::log10(65535.0 * 65535.0 / std::max(1e-9, se / double(m)));
        std::printf("  %s: point error RMS %.3f px, max %.3f px (before %.2f px RMS); PSNR green %.2f dB; "
                    "%d global passes, %d accepted, detail %d, micro %d\n",
                    truth[i].file.c_str(), std::sqrt(sq / double(n)), mx, std::sqrt(sqBefore / double(n)), psnr,
                    logs[i].globalPasses, logs[i].accepted, logs[i].detail, logs[i].micro);
        allSq += sq;
        allMax = std::max(allMax, mx);
        allN += n;
    }
    std::printf("  all frames: point error RMS %.3f px, max %.3f px (coordinate run %.1f ms)\n",
                std::sqrt(allSq / double(allN)), allMax, msCoord);

    if (std::system("command -v align_image_stack > /dev/null 2>&1") == 0) {
        std::string cmd = "cd /tmp && align_image_stack -f 2 -m -p /tmp/bench_align_ais.pto";
        for (const Truth& t : truth)
            cmd += " '" + dir + "/" + t.file + "'";
        cmd += " > /dev/null 2>&1";
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = std::system(cmd.c_str());
        const double aisMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("  align_image_stack -f 2 -m (estimate only, same frames): %.1f ms%s\n", aisMs,
                    rc == 0 ? "" : " (failed)");
    }
    return 0;
}

// ---- micro-benchmarks on a synthetic 12-megapixel image ------------------------

constexpr int kW = 4000, kH = 3000;

const std::vector<uint16_t>& Synthetic()
{
    static std::vector<uint16_t> img = [] {
        std::vector<uint16_t> v(size_t(kW) * kH * 3);
        uint32_t s = 12345;
        for (size_t i = 0; i < v.size(); i += 3) {
            s = s * 1664525u + 1013904223u;
            const size_t x = (i / 3) % kW, y = (i / 3) / kW;
            const uint16_t g = uint16_t(((x / 16 + y / 16) & 1) * 30000 + (s >> 20));
            v[i] = v[i + 1] = v[i + 2] = g;
        }
        return v;
    }();
    return img;
}

void BM_MemcpyRGB48(benchmark::State& state)
{
    const auto& src = Synthetic();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::ClobberMemory();
    }
}

void BM_CreateMTB(benchmark::State& state)
{
    const auto& src = Synthetic();
    std::vector<uint8_t> bm(size_t(kW) * kH);
    for (auto _ : state)
        MP_CreateMTB(1, src.data(), bm.data(), kW, kH, nullptr, nullptr, nullptr);
}

void BM_BlurByteMap2(benchmark::State& state)
{
    std::vector<uint8_t> bm(size_t(kW) * kH), temp(bm.size());
    for (size_t i = 0; i < bm.size(); ++i)
        bm[i] = uint8_t((i * 2654435761u) >> 29) % 6;
    for (auto _ : state)
        MP_MT_BlurByteMap2(1, kW, kH, bm.data(), temp.data());
}

void BM_ShiftRGB48(benchmark::State& state)
{
    const auto& src = Synthetic();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state)
        MP_ShiftRGB48(7, 3, kW, kH, 0, kH, dst.data(), src.data());
}

} // namespace

BENCHMARK(BM_MemcpyRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShiftRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateMTB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurByteMap2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    MP_InitLuminanceWeights();
    MP_UI_SetDebugOutput(0);
    MP_UI_SetAlignMTBSize(6);
    MP_UI_SetAlignQuality(1);
    MP_UI_CalcZoomTable(1);
    FreeImage_Initialise(FALSE);

    std::string dir;
    if (const char* env = std::getenv("TARVO_BENCH_DATA"))
        dir = env;
    else
        dir = "/tmp/bench-data/1mp";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            dir = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    RunDataSet(dir + "/align");

    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeImage_DeInitialise();
    return 0;
}
