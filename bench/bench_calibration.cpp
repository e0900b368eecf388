// Dark- and flat-frame calibration on a synthetic calibration set, beside
// Siril's calibration of the same frames.
//
// The set (RGB48, made here, deterministic): a master bias, a master dark
// (bias, dark current and hot pixels), a vignetted master flat and a light of
// a uniform sky through the same vignetting, with the same dark current and
// hot pixels and known shot and read noise.
// Scores, on the calibrated light:
//  - residual vignetting: |1 - mean of the four corner blocks / mean of the
//    centre block| in per cent, on the output values as they are (ours keep
//    the bias pedestal, Siril subtracts it);
//  - hot-pixel residue: share of the hot pixels whose value still stands out
//    from the mean of its eight neighbours by more than five noise sigmas.
// Rows: ours at the conversion's parameters (dark: 6 passes, radius 1,
// threshold 2048; flat: the dark-calibrated flat at strength 0.2), ours with
// the flat at full strength, and Siril (siril-cli: flat minus bias, then
// preprocess of the light with dark and flat) when it runs here.
// Goals at the default parameters: the hot-pixel residue is no higher than
// Siril's (at most 0.5 % without Siril), and the default flat strength takes
// at least its share (20 %) of the vignetting away. The program exits 1 when
// a goal misses. Afterwards Google Benchmark times both calibrations.
//
// TARVO_BENCH_CAL_SIZE=WxH sets the frame size (default 2000x1500);
// TARVO_BENCH_SKIP_SIRIL=1 leaves the peer out; TARVO_BENCH_KEEP=1 keeps
// Siril's folder; TARVO_BENCH_VERBOSE=1 prints the block means.
#include "engine/calibrate/mp_calibrate.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Image = std::vector<unsigned short>;

// Sensor and scene as in the shared astro set (make_data.py): gain 1 e-/ADU,
// offset 1000 ADU, read noise 8 ADU, dark current 0.02 e-/s plus 0.1 % hot
// pixels of 5..50 e-/s, 120 s exposures, vignetting (1 + (r/r0)^2)^-2 with
// 0.55 in the corners, flats at 25000 e-; masters are means of 8 frames.
// The light shows a uniform sky of 2000 e-.
constexpr float kOffset = 1000.0f;
constexpr float kReadNoise = 8.0f;
constexpr float kExposure = 120.0f;
constexpr float kDarkCurrent = 0.02f * kExposure;
constexpr float kFlatLevel = 25000.0f;
constexpr float kSky = 2000.0f;
constexpr float kCornerVignette = 0.55f;
constexpr float kMasterFrames = 8.0f;

struct SSet
{
    int w = 2000, h = 1500;
    Image bias, dark, flat, light;
    std::vector<size_t> hot;   // pixel indices
};

SSet g_set;

// Deterministic Gaussian noise.
struct CNoise
{
    uint64_t s;
    explicit CNoise(uint64_t seed) : s(seed) {}
    double Uniform()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return (double(s >> 11) + 0.5) / 9007199254740992.0;
    }
    float Gauss()
    {
        const double u = Uniform(), v = Uniform();
        return float(std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v));
    }
};

inline unsigned short Clip(float v)
{
    return static_cast<unsigned short>(std::min(65535.0f, std::max(0.0f, std::round(v))));
}

float Vignette(int x, int y, int w, int h)
{
    const float dx = x - 0.5f * (w - 1), dy = y - 0.5f * (h - 1);
    const float rmax2 = 0.25f * float(w - 1) * float(w - 1) + 0.25f * float(h - 1) * float(h - 1);
    const float r02 = rmax2 / (1.0f / std::sqrt(kCornerVignette) - 1.0f);
    const float q = 1.0f + (dx * dx + dy * dy) / r02;
    return 1.0f / (q * q);
}

// Shot noise (Gaussian) and read noise around a mean in ADU, frames averaged.
inline unsigned short Noisy(CNoise& noise, float mean, float frames = 1.0f)
{
    const float sigma = std::sqrt(std::max(mean, 0.0f) + kReadNoise * kReadNoise) / std::sqrt(frames);
    return Clip(mean + sigma * noise.Gauss());
}

void MakeSet(SSet& s)
{
    const size_t n = size_t(s.w) * size_t(s.h);
    s.bias.resize(3 * n);
    s.dark.resize(3 * n);
    s.flat.resize(3 * n);
    s.light.resize(3 * n);
    CNoise noise(20261213);
    std::vector<float> current(n, kDarkCurrent);
    for (size_t i = 0; i < n; ++i)
        if (noise.Uniform() < 0.001) {
            s.hot.push_back(i);
            current[i] = float(5.0 + 45.0 * noise.Uniform()) * kExposure;
        }
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const size_t i = size_t(y) * s.w + x;
            const float v = Vignette(x, y, s.w, s.h);
            for (int c = 0; c < 3; ++c) {
                const size_t k = 3 * i + c;
                s.bias[k] = Noisy(noise, kOffset, kMasterFrames);
                s.dark[k] = Noisy(noise, kOffset + current[i], kMasterFrames);
                s.flat[k] = Noisy(noise, kOffset + kFlatLevel * v, kMasterFrames);
                s.light[k] = Noisy(noise, kOffset + current[i] + kSky * v);
            }
        }
}

// ---- scores -------------------------------------------------------------------------------

double BlockMean(const Image& img, int w, int x0, int y0, int bw, int bh, int c)
{
    double s = 0.0;
    for (int y = y0; y < y0 + bh; ++y)
        for (int x = x0; x < x0 + bw; ++x)
            s += img[3 * (size_t(y) * w + x) + c];
    return s / (double(bw) * bh);
}

// |1 - corners / centre| in per cent, averaged over the channels.
double ResidualVignetting(const Image& img, int w, int h)
{
    const int bw = std::max(4, w / 20), bh = std::max(4, h / 20);
    double sum = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double centre = BlockMean(img, w, w / 2 - bw, h / 2 - bh, 2 * bw, 2 * bh, c);
        const double corners = (BlockMean(img, w, 0, 0, bw, bh, c) +
                                BlockMean(img, w, w - bw, 0, bw, bh, c) +
                                BlockMean(img, w, 0, h - bh, bw, bh, c) +
                                BlockMean(img, w, w - bw, h - bh, bw, bh, c)) /
                               4.0;
        sum += std::fabs(1.0 - corners / std::max(centre, 1e-9));
        if (qEnvironmentVariableIntValue("TARVO_BENCH_VERBOSE") == 1)
            std::printf("  channel %d: centre %.1f corners %.1f\n", c, centre, corners);
    }
    return 100.0 * sum / 3.0;
}

// Share (per cent) of hot pixels still standing out by more than five noise
// sigmas (scaled to the image's own level) from their eight neighbours.
double HotResidue(const Image& img, int w, int h, const std::vector<size_t>& hot)
{
    // noise from the image itself (Siril rescales): horizontal neighbour
    // differences in the centre, over sqrt(2)
    double sq = 0.0;
    size_t cnt = 0;
    for (int y = h / 2 - 20; y < h / 2 + 20; ++y)
        for (int x = w / 2 - 20; x < w / 2 + 20; ++x) {
            const double d = double(img[3 * (size_t(y) * w + x) + 1]) -
                             double(img[3 * (size_t(y) * w + x + 1) + 1]);
            sq += d * d;
            ++cnt;
        }
    const double sigma = std::sqrt(sq / double(cnt) / 2.0);
    size_t left = 0, counted = 0;
    for (size_t i : hot) {
        const int x = int(i % w), y = int(i / w);
        if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1)
            continue;
        ++counted;
        bool stands = false;
        for (int c = 0; c < 3 && !stands; ++c) {
            double m = 0.0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy)
                        m += img[3 * (size_t(y + dy) * w + (x + dx)) + c];
            m /= 8.0;
            stands = std::fabs(double(img[3 * i + c]) - m) > 5.0 * sigma;
        }
        left += stands;
    }
    return counted ? 100.0 * double(left) / double(counted) : 0.0;
}

// ---- ours ---------------------------------------------------------------------------------

// The conversion's calibration with dark and flat frames of the image's size.
void CalibrateOurs(Image& light, const SSet& s, float strength)
{
    MP_UI_CalibrateDarkFrame(6, light.data(), s.dark.data(), unsigned(s.w), s.h, 1, 2048);
    Image flat = s.flat;
    MP_UI_CalibrateDarkFrame(6, flat.data(), s.dark.data(), unsigned(s.w), s.h, 1, 2048);
    MP_UI_CalibrateFlatFrame(light.data(), flat.data(), s.w, s.h, strength);
}

// ---- Siril --------------------------------------------------------------------------------

bool WriteTiff(const QString& path, const Image& img, int w, int h)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), img.data() + 3 * size_t(y) * w,
                    size_t(w) * 6);
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

bool ReadTiff(const QString& path, Image& img, int w, int h)
{
    const QByteArray p = QFile::encodeName(path);
    FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(p.constData(), 0), p.constData(), 0);
    if (!bmp)
        return false;
    FIBITMAP* rgb = FreeImage_GetImageType(bmp) == FIT_RGB16 ? bmp : FreeImage_ConvertToRGB16(bmp);
    const bool ok = rgb && int(FreeImage_GetWidth(rgb)) == w && int(FreeImage_GetHeight(rgb)) == h;
    if (ok) {
        img.resize(3 * size_t(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(img.data() + 3 * size_t(y) * w, FreeImage_GetScanLine(rgb, h - 1 - y),
                        size_t(w) * 6);
    }
    if (rgb && rgb != bmp)
        FreeImage_Unload(rgb);
    FreeImage_Unload(bmp);
    return ok;
}

// Runs Siril on the set: preprocess of a one-image sequence with bias, dark
// and flat, saved as 16-bit TIFF. ms < 0 and a reason when it cannot run.
double RunSiril(const SSet& s, Image& out, QString* why)
{
    const QString siril = QStandardPaths::findExecutable("siril-cli");
    if (siril.isEmpty() || qEnvironmentVariableIntValue("TARVO_BENCH_SKIP_SIRIL") == 1) {
        *why = "siril-cli not found (apt-get install -y siril) or skipped";
        return -1.0;
    }
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariable("TARVO_BENCH_KEEP").isEmpty());
    if (!dir.isValid()) {
        *why = "no temporary folder";
        return -1.0;
    }
    const QString d = dir.path();
    if (!WriteTiff(d + "/bias.tif", s.bias, s.w, s.h) || !WriteTiff(d + "/dark.tif", s.dark, s.w, s.h) ||
        !WriteTiff(d + "/flat.tif", s.flat, s.w, s.h) ||
        !QDir(d).mkdir("lights") || !WriteTiff(d + "/lights/light.tif", s.light, s.w, s.h)) {
        *why = "frames could not be written";
        return -1.0;
    }
    // Siril's own recipe: the bias is taken off the flat, the dark (which
    // holds the bias) off the light. Two scripts: Siril 1.0 writes the
    // sequence file of a conversion only when it exits.
    auto writeScript = [&](const QString& name, const QByteArray& text) {
        QFile f(d + "/" + name);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    writeScript("prepare.ssf", "requires 0.99.4\n"
                               "setext fit\n"
                               "load bias.tif\nsave master_bias\n"
                               "load dark.tif\nsave master_dark\n"
                               "load flat.tif\nisub master_bias\nsave master_flat\n"
                               "cd lights\nconvert light\n");
    writeScript("calibrate.ssf",
                "requires 0.99.4\n"
                "setext fit\n"
                "cd lights\n"
                "preprocess light -dark=../master_dark -flat=../master_flat\n"
                "load pp_light_00001\n"
                "savetif ../siril_light\n");
    QElapsedTimer timer;
    timer.start();
    QByteArray log;
    bool finished = true;
    int exitCode = 0;
    for (const char* name : {"prepare.ssf", "calibrate.ssf"}) {
        if (QString(name) == "calibrate.ssf" && !QFileInfo::exists(d + "/lights/light_.seq")) {
            QFile seq(d + "/lights/light_.seq");
            seq.open(QIODevice::WriteOnly);
            seq.write("#Siril sequence file.\nS 'light_' 1 1 1 5 -1 3\nL -1\nI 1 1\n");
        }
        QProcess proc;
        proc.setWorkingDirectory(d);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start(siril, {"-d", d, "-s", d + "/" + name});
        finished = proc.waitForFinished(600000) && proc.exitStatus() == QProcess::NormalExit;
        exitCode = proc.exitCode();
        log = proc.readAll();
        if (!finished || exitCode != 0)
            break;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!finished || exitCode != 0 || !ReadTiff(d + "/siril_light.tif", out, s.w, s.h)) {
        QList<QByteArray> lines = log.trimmed().split('\n');
        *why = QString("siril-cli did not calibrate headless: %1")
                   .arg(lines.isEmpty() ? QString("no output") : QString::fromUtf8(lines.last()));
        return -1.0;
    }
    return ms;
}

// ---- timings ------------------------------------------------------------------------------

void BM_DarkFrame(benchmark::State& state)
{
    Image light = g_set.light;
    for (auto _ : state) {
        std::memcpy(light.data(), g_set.light.data(), light.size() * 2);
        MP_UI_CalibrateDarkFrame(6, light.data(), g_set.dark.data(), unsigned(g_set.w), g_set.h, 1,
                                 2048);
    }
}

void BM_FlatFrame(benchmark::State& state)
{
    Image light = g_set.light;
    for (auto _ : state) {
        std::memcpy(light.data(), g_set.light.data(), light.size() * 2);
        MP_UI_CalibrateFlatFrame(light.data(), g_set.flat.data(), g_set.w, g_set.h, 0.2f);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MP_InitSettings(QThread::idealThreadCount(), 0, 0);
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
    FreeImage_Initialise(FALSE);
    const QString size = qEnvironmentVariable("TARVO_BENCH_CAL_SIZE");
    if (!size.isEmpty()) {
        const QStringList wh = size.split('x');
        if (wh.size() == 2 && wh[0].toInt() >= 64 && wh[1].toInt() >= 64) {
            g_set.w = wh[0].toInt();
            g_set.h = wh[1].toInt();
        }
    }
    MakeSet(g_set);
    const int w = g_set.w, h = g_set.h;
    std::printf("calibration set %d x %d, %zu hot pixels, corners at %.0f %%, sky %.0f e- over %.0f ADU\n",
                w, h, g_set.hot.size(), double(kCornerVignette * 100.0f), double(kSky), double(kOffset));

    struct Row
    {
        const char* name;
        double ms, vignetting, hot;
    };
    std::vector<Row> rows;
    rows.push_back({"uncalibrated", 0.0, ResidualVignetting(g_set.light, w, h),
                    HotResidue(g_set.light, w, h, g_set.hot)});
    for (float strength : {0.2f, 1.0f}) {
        Image light = g_set.light;
        QElapsedTimer t;
        t.start();
        CalibrateOurs(light, g_set, strength);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        rows.push_back({strength < 0.5f ? "ours default (flat 0.2)" : "ours flat 1.0", ms,
                        ResidualVignetting(light, w, h), HotResidue(light, w, h, g_set.hot)});
    }
    Image siril;
    QString why;
    const double sirilMs = RunSiril(g_set, siril, &why);
    if (sirilMs >= 0.0)
        rows.push_back({"siril preprocess", sirilMs, ResidualVignetting(siril, w, h),
                        HotResidue(siril, w, h, g_set.hot)});

    std::printf("%-26s %10s %14s %12s\n", "calibration", "time ms", "vignetting %", "hot left %");
    for (const Row& r : rows)
        std::printf("%-26s %10.1f %14.3f %12.3f\n", r.name, r.ms, r.vignetting, r.hot);
    if (sirilMs < 0.0)
        std::printf("Siril row missing: %s\n", qPrintable(why));

    const Row& raw = rows[0];
    const Row& ours = rows[1];
    const double hotLimit = sirilMs >= 0.0 ? std::max(rows.back().hot, 0.0) : 0.5;
    const bool hotOk = ours.hot <= hotLimit + 1e-9;
    const double vigLimit = 0.8 * raw.vignetting + 0.5;
    const bool vigOk = ours.vignetting <= vigLimit;
    std::printf("goal hot pixels: %.3f %% left %s %.3f %% (%s)\n", ours.hot, hotOk ? "<=" : ">",
                hotLimit, sirilMs >= 0.0 ? "Siril" : "no Siril: fixed limit");
    std::printf("goal vignetting at flat strength 0.2: %.3f %% %s %.3f %% (80 %% of uncalibrated + 0.5)\n",
                ours.vignetting, vigOk ? "<=" : ">", vigLimit);
    std::fflush(stdout);

    benchmark::RegisterBenchmark("BM_DarkFrame/6passes", BM_DarkFrame)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_FlatFrame/0.2", BM_FlatFrame)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FreeImage_DeInitialise();
    return hotOk && vigOk ? 0 : 1;
}
