// Sharpen, the light sharpen pass and brightness/contrast/gamma on the
// benchmark photograph (24 MP RGB48), in one run:
//  - each driver at its defaults through the dispatcher at 1, 2, 4 and 8
//    threads, beside a single-threaded memcpy of the image;
//  - speed against `vips sharpen` on the same image (vips' own format in and
//    out, with as many threads; a `vips copy` of the same files beside it
//    shows what of that time is reading and writing);
//  - quality: the photo blurred with a Gaussian of sigma 1 px, sharpened by
//    Sharpen at the default and at the best Staerke, by `vips sharpen` (at its
//    defaults and with sigma 1) and by
//    an OpenCV unsharp mask (sigma 1, amount 1), PSNR and SSIM against the
//    clean photo (metrics.py fidelity);
//  - shake reduction: a centre crop blurred by a 9-pixel line (shake) and by
//    a Gaussian of sigma 1 px, the kernel sharpen drivers and the fused-result
//    sharpening at their defaults and at their best settings, beside
//    `vips sharpen` and an OpenCV unsharp mask at theirs; the best settings
//    of all come from one joint search of every slider (coarse grid, then
//    coordinate refinement).
// Goals at default parameters (the engine's thread count): BasicTools within
// 3x the memcpy; Sharpen and SubSharpen in memory at least as fast as the
// compute share of `vips sharpen` (its time minus the `vips copy`); on the
// shaken crop the shake reduction at its best beats both peers' best PSNR. Exits 1
// when the data or a peer is missing or a goal is missed.
//
// Data: /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000
//       --only bracket --out /tmp/bench-data/tm24   (or TARVO_BENCH_DATA=<that folder>;
//       only source/reference.tif is read)
// Peers: apt-get install libvips-tools python3-opencv.
#include "bench/bench_images.h"
#include "bench/bench_tools.h"
#include "engine/operators/mp_kernels.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchimages::Image;
using benchimages::LoadRGB48;
using benchimages::Psnr;
using benchimages::SaveRGB48;

Image g_src;
int g_w = 0, g_h = 0;

struct SDriver
{
    const char* name;
    const char* label;
};
const SDriver kDrivers[] = {{"MP_calcPixelSharpen", "Sharpen"},
                            {"MP_calcPixelSubSharpen", "SubSharpen"},
                            {"MP_calcPixelBasicTools", "BasicTools"}};

// The record at the catalogue's defaults: sliders 0.5, mask curve 1, blend
// mode 0 at 100 %, no shapes. The light sharpen pass (no catalogue entry)
// gets strength 0.5 and weight 0.5.
std::unique_ptr<MP_Params> MakeParams(const char* name, float strength)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), g_w, g_h, g_w, g_h);
    const std::string n = name;
    const int sliders = n == "MP_calcPixelSharpen" ? 1 : (n == "MP_calcPixelSubSharpen" ? 2 : 3);
    for (int r = 0; r < sliders; ++r)
        p->p[r][0] = 0.5f;
    p->p[0][0] = strength;
    const int mask = n == "MP_calcPixelSharpen" ? 1 : (n == "MP_calcPixelBasicTools" ? 3 : -1);
    if (mask >= 0) {
        for (int i = 0; i < 6; ++i) {
            p->p[mask][2 * i] = 0.2f * float(i);
            p->p[mask][2 * i + 1] = 1.0f;
        }
        p->p[mask + 1][0] = 0.0f;
        p->p[mask + 1][1] = 100.0f;
    }
    return p;
}

double RunMs(const char* name, const Image& src, Image& dst, float strength = 0.5f)
{
    auto p = MakeParams(name, strength);
    QElapsedTimer t;
    t.start();
    const int rc = MP_ExecuteKernelCPU(name, g_w, g_h, const_cast<unsigned short*>(src.data()), dst.data(), 6, 6,
                                       p.get(), -1, 0.0f, 1.0f);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rc != MP_SUCCESS)
        std::printf("%s returned %d\n", name, rc);
    return ms;
}

double BestRunMs(const char* name, Image& dst, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, RunMs(name, g_src, dst));
    return best;
}

// Blur with sigma 1 and the OpenCV unsharp mask, 16-bit TIFF in and out.
const char* const kOpenCVScript = R"(
import sys, cv2, numpy as np
mode, src, dst = sys.argv[1:4]
img = cv2.imread(src, cv2.IMREAD_UNCHANGED).astype(np.float32)
blur = cv2.GaussianBlur(img, (0, 0), 1.0, borderType=cv2.BORDER_REFLECT)
out = blur if mode == 'blur' else img + (img - blur)
cv2.imwrite(dst, np.clip(np.rint(out), 0, 65535).astype(np.uint16))
)";

void BM_Driver(benchmark::State& state)
{
    const SDriver& d = kDrivers[state.range(0)];
    Image dst(g_src.size());
    for (auto _ : state)
        state.SetIterationTime(RunMs(d.name, g_src, dst) / 1000.0);
    state.SetLabel(d.label);
}

// ---- Shake reduction -----------------------------------------------------------------
// A centre crop of the photo (shake reduction estimates kernels at several
// scales, so the sweeps run on a crop), blurred by a 9-pixel horizontal line
// (camera shake) and by a Gaussian of sigma 1 px; each operator at its
// defaults and at its best settings, beside `vips sharpen` and an OpenCV
// unsharp mask at theirs.

struct SCrop
{
    Image clean;
    int w = 0, h = 0;
};

SCrop CentreCrop(int cw, int ch)
{
    SCrop c;
    c.w = std::min(cw, g_w);
    c.h = std::min(ch, g_h);
    const int x0 = (g_w - c.w) / 2, y0 = (g_h - c.h) / 2;
    c.clean.resize(size_t(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y)
        std::memcpy(&c.clean[size_t(y) * c.w * 3], &g_src[(size_t(y + y0) * g_w + x0) * 3], size_t(c.w) * 6);
    return c;
}

// Separable blur with the given taps (odd count), edges clamped; rows only
// when vertical is false.
Image Blur(const Image& img, int w, int h, const std::vector<float>& taps, bool vertical)
{
    const int r = int(taps.size()) / 2;
    Image tmp(img.size()), out(img.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float s = 0.0f;
                for (int k = -r; k <= r; ++k)
                    s += taps[size_t(k + r)] * float(img[(size_t(y) * w + std::clamp(x + k, 0, w - 1)) * 3 + c]);
                tmp[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::lround(std::clamp(s, 0.0f, 65535.0f)));
            }
    if (!vertical)
        return tmp;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float s = 0.0f;
                for (int k = -r; k <= r; ++k)
                    s += taps[size_t(k + r)] * float(tmp[(size_t(std::clamp(y + k, 0, h - 1)) * w + x) * 3 + c]);
                out[(size_t(y) * w + x) * 3 + c] = static_cast<unsigned short>(std::lround(std::clamp(s, 0.0f, 65535.0f)));
            }
    return out;
}

// ---- Slider search ---------------------------------------------------------------------
// The best setting of an operator or a peer, every slider (0..1) searched
// jointly: a coarse grid over some sliders, then coordinate refinement of
// every slider in steps of 0.1, 0.05 and 0.02 (a slider with whole steps,
// such as the local radius, moves by one), each move followed while the PSNR
// rises. Our
// operators and both peers go through the same search.

struct SSlider
{
    float start;              // value where the grid leaves it
    std::vector<float> grid;  // coarse grid values; empty: start only
    float granularity = 0.0f; // smallest move that changes the setting
    float high = 1.0f;        // upper limit (run time)
};

struct SBest
{
    std::vector<float> value;
    double psnr = -1.0;
    double ms = 0.0;
    int evals = 0;
    double searchMs = 0.0;
};

// PSNR of a setting (negative when the run failed) and its time in ms.
using SScore = std::function<double(const std::vector<float>&, double&)>;

SBest SearchSliders(const std::vector<SSlider>& sliders, const SScore& score)
{
    QElapsedTimer clock;
    clock.start();
    SBest best;
    std::map<std::vector<long>, double> seen;
    auto eval = [&](std::vector<float> v) {
        std::vector<long> key;
        for (size_t i = 0; i < v.size(); ++i) {
            v[i] = std::clamp(v[i], 0.0f, sliders[i].high);
            key.push_back(std::lround(double(v[i]) * 1e4));
        }
        if (seen.count(key))
            return;
        double ms = 0.0;
        const double p = score(v, ms);
        seen[key] = p;
        ++best.evals;
        if (p > best.psnr + 1e-6) {
            best.psnr = p;
            best.value = v;
            best.ms = ms;
        }
    };
    const size_t n = sliders.size();
    std::vector<float> v(n);
    std::function<void(size_t)> grid = [&](size_t i) {
        if (i == n) {
            eval(v);
            return;
        }
        if (sliders[i].grid.empty()) {
            v[i] = sliders[i].start;
            grid(i + 1);
        }
        for (float g : sliders[i].grid) {
            v[i] = g;
            grid(i + 1);
        }
    };
    grid(0);
    for (float step : {0.1f, 0.05f, 0.02f})
        for (int round = 0; round < 3 && best.psnr >= 0.0; ++round) {
            const double before = best.psnr;
            for (size_t i = 0; i < n; ++i) {
                const float d = sliders[i].granularity > 0.0f ? sliders[i].granularity : step;
                for (float dir : {-d, d})
                    for (;;) {
                        const double reached = best.psnr;
                        std::vector<float> w = best.value;
                        w[i] += dir;
                        eval(w);
                        if (!(best.psnr > reached))
                            break;
                    }
            }
            if (!(best.psnr > before))
                break;
        }
    best.searchMs = double(clock.nsecsElapsed()) / 1e6;
    return best;
}

std::string SettingText(const std::vector<float>& v)
{
    std::string s;
    char b[16];
    for (float x : v) {
        std::snprintf(b, sizeof b, "%s%.2f", s.empty() ? "" : " ", double(x));
        s += b;
    }
    return s;
}

// ---- Shake reduction operators ----------------------------------------------------------

struct SShakeOp
{
    const char* label;
    MP_KernelDriverFn* fn;
    int layerRow;              // layer row; the sliders are the rows before it
    float defaults[7];
};
// Catalogue defaults; the fused-result sharpening with its caller's settings;
// the local kernel sharpen (no catalogue entry) at radius 2, strength 0.5.
const SShakeOp kShakeOps[] = {
    {"KernelSharpen", MP_calcPixelKernelSharpen, 7, {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f}},
    {"KernelRGBSharpen", MP_calcPixelKernelRGBSharpen, 7, {0.5f, 0.0f, 0.5f, 0.499f, 0.4975f, 0.75f, 0.5f}},
    {"fused-result sharpen", MP_calcPixelKernelRGBSharpen_SR_maskblend, 7, {0.2f, 0.0f, 0.5f, 0.5f, 0.5f, 0.9f, 0.6f}},
    {"LocalKernelSharpen", MP_calcPixelLocalKernelSharpen, 4, {0.1f, 0.5f, 0.75f, 0.5f, 0.0f, 0.0f, 0.0f}}};

// Runs op in place on a copy of in with the given sliders (its defaults when
// empty), layer method 0 at 100 %; returns ms.
double RunShake(const SShakeOp& op, const SCrop& c, const Image& in, Image& out, const std::vector<float>& sliders)
{
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), c.w, c.h, c.w, c.h);
    p->previewscalingfactor = 1.0f;
    for (int r = 0; r < op.layerRow; ++r)
        p->p[r][0] = sliders.empty() ? op.defaults[r] : sliders[size_t(r)];
    p->p[op.layerRow][0] = 0.0f;
    p->p[op.layerRow][1] = 100.0f;
    out = in;
    QElapsedTimer t;
    t.start();
    op.fn(c.w, c.h, out.data(), out.data(), 6, 6, p.get());
    return double(t.nsecsElapsed()) / 1e6;
}

// The search space of op: every slider from its default; the grid covers the
// largest radius (shake), the estimate type and the strength. The local
// radius moves in whole steps of t (1/15) up to t = 5: its cost grows with
// (2t + 1)^4.
std::vector<SSlider> ShakeSliders(const SShakeOp& op)
{
    std::vector<SSlider> s;
    for (int r = 0; r < op.layerRow; ++r)
        s.push_back({op.defaults[r], {}});
    if (op.layerRow == 4) {
        s[0].grid = {0.0f, 1.0f / 15.0f, 2.0f / 15.0f, 3.0f / 15.0f};
        s[0].granularity = 1.0f / 15.0f;
        s[0].high = 4.0f / 15.0f;
        s[1].grid = {0.5f, 1.0f};
        s[3].grid = {0.0f, 1.0f};
    } else {
        s[0].grid = {0.02f, 0.05f, 0.1f, 0.2f};
        s[1].grid = {0.0f, 1.0f};
        s[2].grid = {0.1f, 0.3f};
    }
    return s;
}

// Peers as sliders of 0..1: vips sharpen's sigma 8u (at least 0.1), x1 10u,
// y2 and y3 100u, m1 and m2 20u; OpenCV's unsharp mask sigma 8u (at least
// 0.1), amount 4u and threshold 0.05u of the full range. Grids of 16 points
// as ours: sigma by the slope m2 or the amount.
std::vector<SSlider> VipsSliders()
{
    return {{0.0625f, {0.0625f, 0.125f, 0.25f, 0.375f}}, {0.2f, {}}, {0.1f, {}}, {0.2f, {}}, {0.0f, {}},
            {0.15f, {0.05f, 0.15f, 0.5f, 1.0f}}};
}

QStringList VipsArgs(const std::vector<float>& u)
{
    auto num = [](double v) { return QString::number(v, 'g', 6); };
    return {"--sigma", num(std::max(0.1, 8.0 * u[0])), "--x1", num(10.0 * u[1]), "--y2", num(100.0 * u[2]),
            "--y3", num(100.0 * u[3]), "--m1", num(20.0 * u[4]), "--m2", num(20.0 * u[5])};
}

std::vector<SSlider> UnsharpSliders()
{
    return {{0.125f, {0.0625f, 0.125f, 0.25f, 0.5f}}, {0.25f, {0.0625f, 0.125f, 0.25f, 0.5f}}, {0.0f, {}}};
}

// OpenCV unsharp mask as a server: each line "u0 u1 u2" gives the PSNR of
// that setting against the truth; "save u0 u1 u2 path" writes its result.
const char* const kUnsharpServer = R"(
import sys, cv2, numpy as np
src, truth = sys.argv[1:3]
img = cv2.imread(src, cv2.IMREAD_UNCHANGED).astype(np.float32)
ref = cv2.imread(truth, cv2.IMREAD_UNCHANGED).astype(np.float32)
def unsharp(u):
    blur = cv2.GaussianBlur(img, (0, 0), max(0.1, 8 * u[0]), borderType=cv2.BORDER_REFLECT)
    d = img - blur
    d[np.abs(d) < 0.05 * u[2] * 65535] = 0
    return np.clip(np.rint(img + 4 * u[1] * d), 0, 65535)
print("ready", flush=True)
for line in sys.stdin:
    f = line.split()
    if f and f[0] == "save":
        cv2.imwrite(f[4], unsharp([float(x) for x in f[1:4]]).astype(np.uint16))
        print("saved", flush=True)
    elif len(f) == 3:
        mse = np.mean(((unsharp([float(x) for x in f]) - ref) / 65535.0) ** 2)
        print("%.6f" % (10 * np.log10(1.0 / max(mse, 1e-30))), flush=True)
)";

// One line of the server's answer (empty when it has gone).
QString ServerLine(QProcess& proc)
{
    while (!proc.canReadLine())
        if (!proc.waitForReadyRead(600000))
            return {};
    return QString::fromUtf8(proc.readLine()).trimmed();
}

struct SShakeRow
{
    std::string label;
    QString file;
    double ms = -1.0;
};

// One blurred input: every row saved under work, then scored. Returns the
// best PSNR of the shake reduction and of the peers.
void ShakeInput(const char* name, const SCrop& c, const Image& blurred, const QString& vips, const QString& python,
                const QString& work, int threads, double& ours, double& peers)
{
    const QString base = work + "/shake_" + name;
    const QString in = base + "_input.tif", truth = work + "/shake_clean.tif";
    SaveRGB48(in, blurred, c.w, c.h);
    std::vector<SShakeRow> rows;
    rows.push_back({std::string("blurred input (") + name + ")", in});
    std::printf("\nBest settings on the %s crop (joint slider search):\n", name);
    Image out;
    ours = -1.0;
    for (const SShakeOp& op : kShakeOps) {
        const double ms = RunShake(op, c, blurred, out, {});
        const QString file = base + "_" + QString(op.label).replace(' ', '_');
        SaveRGB48(file + "_default.tif", out, c.w, c.h);
        rows.push_back({std::string(op.label) + ", defaults", file + "_default.tif", ms});
        const SBest best = SearchSliders(ShakeSliders(op), [&](const std::vector<float>& v, double& t) {
            t = RunShake(op, c, blurred, out, v);
            return Psnr(out, c.clean);
        });
        RunShake(op, c, blurred, out, best.value);
        SaveRGB48(file + "_best.tif", out, c.w, c.h);
        rows.push_back({std::string(op.label) + ", best", file + "_best.tif", best.ms});
        std::printf("  %-22s sliders %s: %.3f dB (%d runs, %.0f s)\n", op.label, SettingText(best.value).c_str(),
                    best.psnr, best.evals, best.searchMs / 1000.0);
        ours = std::max(ours, best.psnr);
    }
    peers = -1.0;
    const QString vipsTry = base + "_vips_try.tif";
    const SBest vb = SearchSliders(VipsSliders(), [&](const std::vector<float>& u, double& t) {
        t = RunProgram(vips, QStringList{"sharpen", in, vipsTry} + VipsArgs(u), threads);
        Image v;
        int vw = 0, vh = 0;
        if (t < 0.0 || !LoadRGB48(vipsTry, v, vw, vh) || vw != c.w || vh != c.h)
            return -1.0;
        return Psnr(v, c.clean);
    });
    if (vb.psnr >= 0.0 &&
        RunProgram(vips, QStringList{"sharpen", in, base + "_vips_best.tif"} + VipsArgs(vb.value), threads) >= 0.0) {
        const std::string args = VipsArgs(vb.value).join(' ').toStdString();
        rows.push_back({"vips sharpen, best", base + "_vips_best.tif"});
        std::printf("  %-22s %s: %.3f dB (%d runs, %.0f s)\n", "vips sharpen", args.c_str(), vb.psnr, vb.evals,
                    vb.searchMs / 1000.0);
        peers = std::max(peers, vb.psnr);
    }
    {
        QFile f(work + "/unsharp_server.py");
        if (f.open(QIODevice::WriteOnly))
            f.write(kUnsharpServer);
    }
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OMP_NUM_THREADS", QString::number(threads));
    server.setProcessEnvironment(env);
    server.start(python, {work + "/unsharp_server.py", in, truth});
    if (server.waitForStarted() && ServerLine(server) == "ready") {
        auto line = [](const std::vector<float>& u) {
            return QString("%1 %2 %3")
                .arg(double(u[0]), 0, 'g', 6)
                .arg(double(u[1]), 0, 'g', 6)
                .arg(double(u[2]), 0, 'g', 6);
        };
        const SBest ob = SearchSliders(UnsharpSliders(), [&](const std::vector<float>& u, double& t) {
            QElapsedTimer clock;
            clock.start();
            server.write((line(u) + "\n").toUtf8());
            bool ok = false;
            const double p = ServerLine(server).toDouble(&ok);
            t = double(clock.nsecsElapsed()) / 1e6;
            return ok ? p : -1.0;
        });
        const QString file = base + "_opencv_best.tif";
        if (ob.psnr >= 0.0) {
            server.write(("save " + line(ob.value) + " " + file + "\n").toUtf8());
            if (ServerLine(server) == "saved") {
                rows.push_back({"OpenCV unsharp mask, best", file});
                std::printf("  %-22s sigma %.2f amount %.2f threshold %.4f: %.3f dB (%d runs, %.0f s)\n",
                            "OpenCV unsharp mask", std::max(0.1, 8.0 * ob.value[0]), 4.0 * ob.value[1],
                            0.05 * ob.value[2], ob.psnr, ob.evals, ob.searchMs / 1000.0);
                peers = std::max(peers, ob.psnr);
            }
        }
        server.closeWriteChannel();
        server.waitForFinished();
    }
    std::printf("\n%-58s %9s %9s %9s\n", (std::string("shake reduction on the ") + name + " crop").c_str(), "PSNR dB",
                "SSIM", "ms");
    for (const SShakeRow& r : rows) {
        const SFidelity s = Fidelity(python, r.file, truth);
        if (r.ms >= 0.0)
            std::printf("%-58s %9.2f %9.4f %9.1f\n", r.label.c_str(), s.psnr, s.ssim, r.ms);
        else
            std::printf("%-58s %9.2f %9.4f %9s\n", r.label.c_str(), s.psnr, s.ssim, "-");
    }
}

// Returns whether the shake reduction at its best beats both peers' best
// PSNR on the shaken input.
bool ShakeReduction(const QString& vips, const QString& python, const QString& work, int threads)
{
    const SCrop c = CentreCrop(1200, 800);
    SaveRGB48(work + "/shake_clean.tif", c.clean, c.w, c.h);
    std::printf("\nShake reduction on a %d x %d centre crop, %d threads\n", c.w, c.h, threads);
    const Image line = Blur(c.clean, c.w, c.h, std::vector<float>(9, 1.0f / 9.0f), false);
    std::vector<float> gauss(9);
    float sum = 0.0f;
    for (int k = -4; k <= 4; ++k)
        sum += gauss[size_t(k + 4)] = std::exp(-0.5f * float(k * k));
    for (float& g : gauss)
        g /= sum;
    const Image soft = Blur(c.clean, c.w, c.h, gauss, true);
    double oursShake = 0, peersShake = 0, oursGauss = 0, peersGauss = 0;
    ShakeInput("shaken", c, line, vips, python, work, threads, oursShake, peersShake);
    ShakeInput("gaussian", c, soft, vips, python, work, threads, oursGauss, peersGauss);
    const bool met = oursShake > peersShake;
    std::printf("\nGoal (shaken input: shake reduction at its best beats both peers' best PSNR): %s "
                "(%.2f dB against %.2f dB; Gaussian input %.2f dB against %.2f dB)\n",
                met ? "met" : "MISSED", oursShake, peersShake, oursGauss, peersGauss);
    return met;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    if (!benchimages::StartPhotoBench(input, g_src, g_w, g_h))
        return 1;
    const int threads = MP_GetThreadCount();

    // ---- Speed against the memcpy floor ----
    Image dst(g_src.size());
    const double copyMs = benchimages::PrintImageAndMemcpyFloor(g_src, g_w, g_h, dst);
    std::printf("%-12s %8s %10s %10s\n", "driver", "threads", "ms", "x memcpy");
    double atDefault[3] = {0.0, 0.0, 0.0};
    for (int d = 0; d < 3; ++d) {
        for (int t : {1, 2, 4, 8}) {
            MP_InitThreadCount(t);
            const double ms = BestRunMs(kDrivers[d].name, dst, 3);
            std::printf("%-12s %8d %10.1f %10.2f\n", kDrivers[d].label, t, ms, ms / copyMs);
        }
        MP_InitThreadCount(threads);
        atDefault[d] = BestRunMs(kDrivers[d].name, dst, 5);
        std::printf("%-12s %8s %10.1f %10.2f\n", kDrivers[d].label, "default", atDefault[d], atDefault[d] / copyMs);
    }
    const bool basicGoal = atDefault[2] <= 3.0 * copyMs;

    // ---- Peers ----
    const QString vips = QStandardPaths::findExecutable("vips");
    const QString python = QFileInfo::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QString();
    if (vips.isEmpty() || python.isEmpty()) {
        std::printf("\nvips or /usr/bin/python3 not found (apt-get install libvips-tools python3-opencv): "
                    "no peer, goals not judged\n");
        return 1;
    }
    const QString work = QDir::tempPath() + "/tarvo-bench-enhance";
    QDir().mkpath(work);
    if (RunProgram(vips, {"copy", input, work + "/source.v"}, threads) < 0.0)
        return 1;
    const double vipsSharpMs = BestProgramMs(vips, {"sharpen", work + "/source.v", work + "/vips_sharp.v"}, threads, 3);
    const double vipsCopyMs = BestProgramMs(vips, {"copy", work + "/source.v", work + "/vips_copy.v"}, threads, 3);
    if (vipsSharpMs < 0.0 || vipsCopyMs < 0.0)
        return 1;
    const double vipsComputeMs = std::max(1.0, vipsSharpMs - vipsCopyMs);
    std::printf("\n%-40s %10s\n", "speed against vips (default threads)", "ms");
    std::printf("%-40s %10.1f\n", "vips sharpen .v -> .v", vipsSharpMs);
    std::printf("%-40s %10.1f\n", "vips copy .v -> .v (reading and writing)", vipsCopyMs);
    std::printf("%-40s %10.1f\n", "vips sharpen compute (difference)", vipsComputeMs);
    std::printf("%-40s %10.1f\n", "Sharpen (in memory)", atDefault[0]);
    std::printf("%-40s %10.1f\n", "SubSharpen (in memory)", atDefault[1]);
    const bool sharpGoal = atDefault[0] <= vipsComputeMs && atDefault[1] <= vipsComputeMs;

    // ---- Quality on the blurred photo ----
    QFile::remove(work + "/script.py");
    {
        QFile f(work + "/script.py");
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(kOpenCVScript);
    }
    const QString blurred = work + "/blurred.tif";
    if (RunProgram(python, {work + "/script.py", "blur", input, blurred}, threads) < 0.0)
        return 1;
    Image blur;
    int bw = 0, bh = 0;
    if (!LoadRGB48(blurred, blur, bw, bh) || bw != g_w || bh != g_h)
        return 1;
    // Best Staerke by PSNR, in steps of 0.05.
    float best = 0.0f;
    double bestPsnr = -1.0;
    Image sharp(g_src.size());
    std::printf("\nSharpen Staerke sweep (PSNR dB):");
    for (int i = 0; i <= 20; ++i) {
        const float s = 0.05f * float(i);
        RunMs("MP_calcPixelSharpen", blur, sharp, s);
        const double psnr = benchimages::Psnr(sharp, g_src);
        std::printf("%s %.2f: %.2f", i % 5 == 0 ? "\n " : ",", s, psnr);
        if (psnr > bestPsnr) {
            bestPsnr = psnr;
            best = s;
        }
    }
    RunMs("MP_calcPixelSharpen", blur, sharp, 0.5f);
    SaveRGB48(work + "/tarvo_default.tif", sharp, g_w, g_h);
    RunMs("MP_calcPixelSharpen", blur, sharp, best);
    SaveRGB48(work + "/tarvo_best.tif", sharp, g_w, g_h);
    std::printf("\n");
    if (RunProgram(vips, {"sharpen", blurred, work + "/vips.tif"}, threads) < 0.0 ||
        RunProgram(vips, {"sharpen", blurred, work + "/vips_sigma1.tif", "--sigma", "1"}, threads) < 0.0 ||
        RunProgram(python, {work + "/script.py", "unsharp", blurred, work + "/opencv.tif"}, threads) < 0.0)
        return 1;
    std::printf("\n%-40s %10s %10s\n", "quality against the clean photo", "PSNR dB", "SSIM");
    const std::pair<std::string, QString> rows[] = {
        {"blurred (sigma 1 px)", blurred},
        {"Sharpen, default Staerke 0.50", work + "/tarvo_default.tif"},
        {"Sharpen, best Staerke " + std::to_string(best).substr(0, 4), work + "/tarvo_best.tif"},
        {"vips sharpen (defaults, sigma 0.5)", work + "/vips.tif"},
        {"vips sharpen --sigma 1", work + "/vips_sigma1.tif"},
        {"OpenCV unsharp mask (sigma 1, amount 1)", work + "/opencv.tif"}};
    for (const auto& r : rows) {
        const SFidelity s = Fidelity(python, r.second, input);
        std::printf("%-40s %10.2f %10.4f\n", r.first.c_str(), s.psnr, s.ssim);
    }

    const bool shakeGoal = ShakeReduction(vips, python, work, threads);

    std::printf("\nGoal (BasicTools within 3x the memcpy): %s (%.2fx)\n", basicGoal ? "met" : "MISSED",
                atDefault[2] / copyMs);
    std::printf("Goal (Sharpen and SubSharpen at least as fast as vips sharpen's compute): %s (%.2fx, %.2fx)\n\n",
                sharpGoal ? "met" : "MISSED", vipsComputeMs / atDefault[0], vipsComputeMs / atDefault[1]);

    for (int d = 0; d < 3; ++d)
        benchmark::RegisterBenchmark("BM_Driver", BM_Driver)->Arg(d)->UseManualTime()->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Memcpy", benchimages::BM_Memcpy, &g_src)->UseManualTime()->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return basicGoal && sharpGoal && shakeGoal ? 0 : 1;
}
