// Alignment of a whole series through CExposureSeries::Align against the
// engine-level alignment of the same frames (bench-data align/ set: frames
// with known shift, rotation and zoom, truth.json).
//
// Both runs align frames 1..n-1 to frame 0 with the zoom, shift and rotation
// passes in genetic rounds (at least two, more while the summed average gain
// exceeds the quality's threshold); the engine level crops after every round,
// the series once after the last round. The frames' red and blue channels
// encode their own coordinates and the luminance comes from green, so the
// aligned frames are scored directly: the point error against truth.json over
// a 16-pixel grid inside the kept rectangle (RMS and max). The series run adds
// what the series layer does around the passes: the job pool, the border
// strips of the passes added up per frame over the rounds before the crop,
// the re-exposures (the operator is not built: it returns its code and leaves
// the images) and the preview rebuild.
// Goals, at default parameters: the series layer adds little (point error RMS
// at most 0.05 px above the engine level's, time at most 1.25 times), and the
// series' point error RMS is no more than 0.35 px with no point in its kept
// rectangle more than 1 px off. The program exits non-zero when its data is
// missing or a goal misses.
// Usage: bench_series_align [--data DIR] [--quality 0..4] [--mtb 2|4|6] [--curve 0..6]
//   [--radius R] [--accuracy A] [benchmark options] (the options of bench_align
//   on detail rounds and crops do not apply); DIR defaults to
// $TARVO_BENCH_DATA or /tmp/bench-data/1mp, its align/ folder is used.

#include "bench_align_common.h"

#include "engine/imaging/mp_resample.h"
#include "model/raw_development_settings.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// A series of the coordinate-encoded frames, frame 0 the master.
std::unique_ptr<CExposureSeries> MakeSeries(const std::vector<Image>& frames)
{
    auto series = std::make_unique<CExposureSeries>();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Image& f = frames[i];
        auto e = std::make_unique<CExposure>();
        e->m_iWidth = f.w;
        e->m_iHeight = f.h;
        float pw = 0.0f, ph = 0.0f;
        MP_CalcPreviewSize(float(f.w), float(f.h), MP_GetPreviewMegapixels(), &pw, &ph, nullptr);
        e->m_iPreviewWidth = int(pw);
        e->m_iPreviewHeight = int(ph);
        if (!e->Allocate())
            return nullptr;
        std::memcpy(e->m_pImage, f.rgb.data(), f.rgb.size() * sizeof(uint16_t));
        e->m_strFileName = QStringLiteral("frame%1.tif").arg(i);
        e->m_bMaster = i == 0;
        CExposure* raw = e.get();
        series->AppendExposure(e.release());
        if (i == 0)
            series->m_pMaster = raw;
    }
    return series;
}

// The aligned frames and their offset in the original frame, read from the
// master's own coordinate code at its top-left pixel.
Series FromSeries(const CExposureSeries& s)
{
    Series out;
    for (const CExposure* e : s.m_vExposures) {
        Image img;
        img.w = s.m_iWidth;
        img.h = s.m_iHeight;
        img.rgb.assign(e->m_pImage, e->m_pImage + size_t(img.w) * img.h * 3);
        out.frames.push_back(std::move(img));
    }
    double ox = 0.0, oy = 0.0;
    const uint16_t* p = s.m_vExposures[0]->m_pImage;
    DecodeCoord(p[0], 8.0, ox);
    DecodeCoord(p[2], 8.0, oy);
    out.ox = int(std::lround(ox));
    out.oy = int(std::lround(oy));
    return out;
}

struct Score
{
    double rms = 0.0, max = 0.0;
};

Score ScoreRun(const Series& s, const std::vector<Truth>& truth, int w, int h, const char* label)
{
    double sq = 0.0, worst = 0.0;
    long n = 0;
    for (size_t i = 1; i < s.frames.size(); ++i) {
        const ErrorStats e = PointErrors(s, i, truth[i].H, w, h, 0);
        double rot, scale, tx, ty;
        e.Fit(rot, scale, tx, ty);
        std::printf("    %s %s: point error RMS %.3f px, max %.3f px at (%d, %d), %ld points; residual rotation "
                    "%.4f deg, scale %+.2e, translation (%.3f, %.3f) px\n",
                    label, truth[i].file.c_str(), std::sqrt(e.sq / double(std::max(1L, e.n))), e.max, e.maxX, e.maxY,
                    e.n, rot, scale, tx, ty);
        sq += e.sq;
        worst = std::max(worst, e.max);
        n += e.n;
    }
    return {std::sqrt(sq / double(std::max(1L, n))), worst};
}

int RunSeriesDataSet(const std::string& dir, RunOptions opt, const SRawDevelopmentSettings& raw)
{
    std::vector<Truth> truth;
    std::vector<Image> frames;
    if (!LoadAlignDataSet(dir, "bench_series_align", truth, frames))
        return 1;
    const int w = frames[0].w, h = frames[0].h;
    opt.detailFrom = 0;
    opt.maxRounds = 0;
    opt.crop = true;
    std::printf("Series alignment of %zu frames of %d x %d to frame 0: quality %d, %d-level bitmaps, curve %d, "
                "radius %.2f, accuracy %.2f, zoom, shift and rotation in genetic rounds, %d threads\n",
                frames.size() - 1, w, h, raw.getAlignQuality(), MP_GetAlignMTBSize(), opt.curve, double(opt.radius),
                double(opt.accuracy), MP_GetThreadCount());

    float lr, lg, lb;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    Series engineRun;
    for (const Image& f : frames)
        engineRun.frames.push_back(CoordFrame(f));
    std::unique_ptr<CExposureSeries> series = MakeSeries(engineRun.frames);
    if (!series) {
        std::printf("bench_series_align: no memory for the series\n");
        return 1;
    }

    // Engine level: the passes on plain buffers.
    MP_UI_SetAlignQuality(raw.getAlignQuality());
    MP_UI_CalcZoomTable(opt.curve);
    MP_UI_SetLuminanceWeights(0.0f, 1.0f, 0.0f);
    RunLog log;
    const double engineMs = AlignSeries(engineRun, opt, log);

    // The series layer, timed around Align alone.
    MP_UI_SetDebugOutput(0);
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    series->Align(2, true, true, true, false, false, opt.radius, opt.accuracy, false, opt.curve, true, nullptr,
                  false);
    const double seriesMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    MP_UI_SetDebugOutput(0);
    MP_UI_SetLuminanceWeights(lr, lg, lb);
    const Series seriesRun = FromSeries(*series);

    std::printf("  engine level: %.1f ms, %d rounds, kept %d x %d at (%d, %d)\n", engineMs, log.rounds,
                engineRun.frames[0].w, engineRun.frames[0].h, engineRun.ox, engineRun.oy);
    const Score engineScore = ScoreRun(engineRun, truth, w, h, "engine");
    std::printf("  series: %.1f ms, kept %d x %d at (%d, %d)\n", seriesMs, seriesRun.frames[0].w,
                seriesRun.frames[0].h, seriesRun.ox, seriesRun.oy);
    const Score seriesScore = ScoreRun(seriesRun, truth, w, h, "series");
    std::printf("  all frames: engine level RMS %.3f px, max %.3f px; series RMS %.3f px, max %.3f px; "
                "time series / engine %.3f\n",
                engineScore.rms, engineScore.max, seriesScore.rms, seriesScore.max, seriesMs / engineMs);

    // The series layer adds little: its error no more than 0.05 px RMS above
    // the engine level's and its time at most 1.25 times; and the passes'
    // own goal: RMS near 0.3 px, no kept point more than 1 px off.
    const bool little = seriesScore.rms <= engineScore.rms + 0.05 && seriesMs <= 1.25 * engineMs;
    std::printf("goal series layer (default parameters): RMS %.3f %s %.3f + 0.05 px, time %.1f %s 1.25 x %.1f ms: "
                "%s\n",
                seriesScore.rms, seriesScore.rms <= engineScore.rms + 0.05 ? "<=" : ">", engineScore.rms, seriesMs,
                seriesMs <= 1.25 * engineMs ? "<=" : ">", engineMs, little ? "REACHED" : "MISSED");
    const bool accurate = seriesScore.rms <= 0.35 && seriesScore.max <= 1.0;
    std::printf("goal series alignment (default parameters): RMS %.3f %s 0.35 px, max %.3f %s 1 px: %s\n",
                seriesScore.rms, seriesScore.rms <= 0.35 ? "<=" : ">", seriesScore.max,
                seriesScore.max <= 1.0 ? "<=" : ">", accurate ? "REACHED" : "MISSED");
    return little && accurate ? 0 : 1;
}

// Per-call overhead of the series layer on a small series: a run with the
// passes off (re-exposures, pool and preview rebuild only).
void BM_SeriesAlignNoPasses(benchmark::State& state)
{
    std::vector<Image> frames(4);
    for (Image& f : frames) {
        f.w = 1000;
        f.h = 750;
        f.rgb.assign(size_t(f.w) * f.h * 3, 30000);
    }
    std::unique_ptr<CExposureSeries> series = MakeSeries(frames);
    if (!series) {
        state.SkipWithError("no memory");
        return;
    }
    MP_UI_SetDebugOutput(0);
    for (auto _ : state) {
        series->Align(2, false, false, false, false, false, 0.5f, 0.5f, false, 1, false, nullptr, false);
        MP_UI_SetDebugOutput(0);
    }
}

} // namespace

BENCHMARK(BM_SeriesAlignNoPasses)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BenchArgs args = StartBench(argc, argv);
    ExposureServices::SetPreviewMode(false);
    SRawDevelopmentSettings raw;
    raw.iAlignQuality = args.quality;
    RawDevelopmentSettings::Publish(raw);
    MP_UI_SetAlignMTBSize(args.levels);
    const int rc = RunSeriesDataSet(args.dir + "/align", args.opt, raw);
    return FinishBench(args, rc);
}
