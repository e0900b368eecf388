// The panorama viewer's whole frame (render, QImage, pixmap for the label) at
// 1728 x 864 on a 1920 x 1080 screen from an 8000 x 4000 16-bit
// equirectangular picture drawn here (a latitude and longitude grid every 15
// degrees with the four directions marked on the equator), on 1 to all
// threads, beside ffmpeg's v360 filter (equirectangular to flat, nearest
// sampling, same size and field of view) on the same picture in the same
// run; ffmpeg's time per frame is the difference of a 51-frame and a 1-frame
// run (-benchmark rtime) over 50. The geometry is checked against a
// per-pixel double-precision evaluation of the projection on a picture whose
// pixels carry their own position, as the angle on the sphere between the
// shown and the projected position in units of one source pixel's angle.
// Goals: the frame on all threads at most ffmpeg's time per frame; every
// pixel within one source pixel of the projection.

#include "bench/bench_images.h"
#include "bench/bench_viewer_common.h"
#include "engine/display/mp_views.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_panorama_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPanoW = 8000, kPanoH = 4000;

// Dark blue sky over brown ground, white grid lines every 15 degrees (3 px
// wide), the equator yellow, and coloured blocks at north (red), east
// (green), south (blue) and west (magenta) on the equator.
benchimages::Image GridPicture()
{
    benchimages::Image img(size_t(kPanoW) * kPanoH * 3);
    const int step = kPanoW / 24;
    for (int y = 0; y < kPanoH; ++y)
        for (int x = 0; x < kPanoW; ++x) {
            unsigned short* p = img.data() + (size_t(y) * kPanoW + x) * 3;
            const bool sky = y < kPanoH / 2;
            unsigned short r = sky ? 9000 : 26000, g = sky ? 16000 : 18000, b = sky ? 40000 : 9000;
            if (x % step < 3 || y % step < 3)
                r = g = b = 60000;
            if (std::abs(y - kPanoH / 2) < 4) {
                r = g = 62000;
                b = 5000;
            }
            const int quarter = x * 4 / kPanoW, within = x % (kPanoW / 4);
            if (std::abs(y - kPanoH / 2) < 120 && within > kPanoW / 8 - 120 && within < kPanoW / 8 + 120) {
                static const unsigned short c_Marks[4][3] = {
                    {65535, 0, 0}, {0, 65535, 0}, {0, 0, 65535}, {65535, 0, 65535}};
                r = c_Marks[quarter][0];
                g = c_Marks[quarter][1];
                b = c_Marks[quarter][2];
            }
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
    return img;
}

// Red high byte = column mod 256, green high byte = row mod 256.
benchimages::Image CodedPicture()
{
    benchimages::Image img(size_t(kPanoW) * kPanoH * 3);
    for (int y = 0; y < kPanoH; ++y)
        for (int x = 0; x < kPanoW; ++x) {
            unsigned short* p = img.data() + (size_t(y) * kPanoW + x) * 3;
            p[0] = static_cast<unsigned short>((x & 255) << 8);
            p[1] = static_cast<unsigned short>((y & 255) << 8);
            p[2] = 0;
        }
    return img;
}

// Signed distance a - b on a circle of 256.
double Wrapped(double a, double b)
{
    double d = std::fmod(a - b, 256.0);
    if (d > 128.0)
        d -= 256.0;
    if (d < -128.0)
        d += 256.0;
    return d;
}

struct SDeviation
{
    double picture = 0.0;   // largest distance on the picture, source pixels
    double sphere = 0.0;    // largest angle on the sphere, in a source pixel's angle (360 / width degrees)
};

// Distances between each shown pixel (its centre) and the projection of its
// view position, over the whole view.
SDeviation Deviation(float yaw, float pitch, float zoom, int vw, int vh, const benchimages::Image& coded)
{
    std::vector<unsigned int> view(size_t(vw) * vh);
    MP_UI_RenderPanoramaView(yaw, pitch, zoom, vw, vh, vw, kPanoW, kPanoH, coded.data(), view.data());
    const double sp = std::sin(double(pitch)), cp = std::cos(double(pitch));
    const double sy = std::sin(double(yaw)), cy = std::cos(double(yaw));
    const double unit = 2.0 * M_PI / kPanoW;
    SDeviation worst;
    for (int r = 0; r < vh; ++r)
        for (int c = 0; c < vw; ++c) {
            const double h = (2.0 * c / vw - 1.0) / zoom, v = (double(r) / vh - 0.5) / zoom;
            const double x = sy * sp * v + cy * h - 0.7 * sy * cp;
            const double y = -cp * v - 0.7 * sp;
            const double z = sy * h - cy * sp * v + 0.7 * cy * cp;
            const double len = std::sqrt(x * x + y * y + z * z);
            const double u = (0.5 - std::atan2(z, x) / (2.0 * M_PI)) * kPanoW;
            const double w = (0.5 - std::asin(y / len) / M_PI) * kPanoH;
            const unsigned int p = view[size_t(r) * vw + c];
            // u = kPanoW is column 0 again; the columns' codes jump at the
            // seam (kPanoW is no multiple of 256), so measure from both sides
            double du = Wrapped(double((p >> 16) & 255) + 0.5, u);
            const double across = Wrapped(double((p >> 16) & 255) + 0.5, u < kPanoW / 2 ? u + kPanoW : u - kPanoW);
            if (std::fabs(across) < std::fabs(du))
                du = across;
            const double dv = Wrapped(double((p >> 8) & 255) + 0.5, w);
            worst.picture = std::max({worst.picture, std::fabs(du), std::fabs(dv)});
            // great-circle angle between the two picture positions
            const double lon1 = (0.5 - u / kPanoW) * 2.0 * M_PI, lat1 = (0.5 - w / kPanoH) * M_PI;
            const double lon2 = (0.5 - (u + du) / kPanoW) * 2.0 * M_PI, lat2 = (0.5 - (w + dv) / kPanoH) * M_PI;
            const double hs = std::pow(std::sin((lat2 - lat1) / 2.0), 2.0) +
                              std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2.0), 2.0);
            worst.sphere = std::max(worst.sphere, 2.0 * std::asin(std::min(1.0, std::sqrt(hs))) / unit);
        }
    return worst;
}

// ffmpeg's wall time of frames frames of the filter, seconds; < 0 on failure.
double FfmpegSeconds(const QString& ffmpeg, const QString& input, int frames)
{
    const QString filter = QStringLiteral("format=gbrp16le,loop=loop=%1:size=1:start=0,"
                                          "v360=input=e:output=flat:interp=near:w=1728:h=864:h_fov=110.0:v_fov=71.1")
                               .arg(frames - 1);
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-benchmark"),
                       QStringLiteral("-i"), input, QStringLiteral("-vf"), filter, QStringLiteral("-f"),
                       QStringLiteral("null"), QStringLiteral("-")});
    if (!run.waitForFinished(600000) || run.exitCode() != 0) {
        std::printf("%s\n", run.readAll().right(2000).constData());
        return -1.0;
    }
    const QString out = QString::fromLocal8Bit(run.readAll());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("rtime=([0-9.]+)s")).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchviewers::UseOffscreenScreen(1920, 1080);
    QApplication app(argc, argv);
    const int cores = QThread::idealThreadCount();
    MP_InitSettings(cores, 1920, 1080);

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::printf("ffmpeg is missing (apt-get install ffmpeg)\n");
        return 1;
    }
    HDRPanoramaView view;
    const int vw = view.m_iViewWidth, vh = view.m_iViewHeight;
    if (vw != 1728 || vh != 864) {
        std::printf("the view is %d x %d, not 1728 x 864 (no 1920 x 1080 screen)\n", vw, vh);
        return 1;
    }
    const benchimages::Image grid = GridPicture();
    const QString input = QDir::tempPath() + QStringLiteral("/tarvo_bench_panorama_grid.tif");
    if (!QFileInfo::exists(input) && !benchimages::SaveRGB48(input, grid, kPanoW, kPanoH)) {
        std::printf("cannot write %s\n", qPrintable(input));
        return 1;
    }

    bool ok = true;
    {
        const benchimages::Image coded = CodedPicture();
        const float views[][3] = {{-1.57f, 0.0f, 1.0f}, {2.5f, -0.3f, 0.5f}, {-3.0f, 0.2f, 3.0f}, {0.4f, 1.2f, 1.0f}};
        for (const auto& v : views) {
            const SDeviation d = Deviation(v[0], v[1], v[2], vw, vh, coded);
            const bool pass = d.sphere <= 1.0;
            ok = ok && pass;
            std::printf("geometry at yaw %.2f pitch %.2f zoom %.1f: on the sphere within %.2f source pixels, goal "
                        "<= 1 %s (on the picture %.2f, where rows near a pole spread out)\n",
                        double(v[0]), double(v[1]), double(v[2]), d.sphere, pass ? "ok" : "MISSED", d.picture);
        }
    }

    std::vector<int> threads;
    for (int t = 1; t < cores; t *= 2)
        threads.push_back(t);
    threads.push_back(cores);
    double allMs = 0.0;
    for (int t : threads) {
        MP_InitThreadCount(t);
        view.m_fYaw = -1.57f;
        const double ms = benchimages::BestMs(20, [&] {
            view.m_fYaw += 0.01f;   // a turning camera
            QElapsedTimer timer;
            timer.start();
            view.renderFrame(grid.data(), kPanoW, kPanoH);
            return double(timer.nsecsElapsed()) / 1e6;
        });
        std::printf("panorama frame %d x %d from %d x %d on %2d threads: %.3f ms (best of 20)\n", vw, vh, kPanoW,
                    kPanoH, t, ms);
        if (t == cores)
            allMs = ms;
    }
    const double one = FfmpegSeconds(ffmpeg, input, 1);
    const double many = FfmpegSeconds(ffmpeg, input, 51);
    if (one < 0.0 || many < 0.0) {
        std::printf("ffmpeg's v360 run failed\n");
        return 1;
    }
    const double ffmpegMs = (many - one) / 50.0 * 1000.0;
    const bool pass = allMs <= ffmpegMs;
    ok = ok && pass;
    std::printf("ffmpeg v360 e:flat nearest, 1728 x 864: %.3f ms per frame (rtime %.3f s for 51, %.3f s for 1); "
                "frame on %d threads %.3f ms = %.2fx, goal <= 1x %s\n",
                ffmpegMs, many, one, cores, allMs, allMs / ffmpegMs, pass ? "ok" : "MISSED");

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
