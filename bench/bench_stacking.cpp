// Frame stacking on the astro set of the shared bench data (make_data.py),
// beside Siril in the same run.
//
// Ours runs the main window's own steps of a stacking run (loading in batches
// on the job pool, conversion to 16 bit, light-frame preparation and the
// alignment jobs, the adding into the 32-bit sums, the average, the float
// master written as ".tif32") and reports the time per frame of each step,
// and the sharpness measure per light frame.
//  - Darks: the eight dark frames into a master; Siril: `convert`, then
//    `stack ... rej none -nonorm` (32-bit). The float masters must agree
//    within 1e-6 and ours must take no longer (files to files; Siril's time
//    is its whole siril-cli process).
//  - Lights: the eight dithered light frames aligned to the first; Siril:
//    `convert`, `register` (its default star registration, writing r_
//    frames) and `stack`. Residual shift: the brightest isolated unsaturated
//    stars of the first light, their centroids in every aligned frame against
//    the same pipeline's first frame; the median over the stars is the
//    frame's residual, reported as mean and largest length over the frames.
//    The same measure on the frames before alignment is checked against the
//    known shifts of astro.json (it must find them within 0.1 px). Goal:
//    ours no worse than Siril's mean.
//  - Adding a frame into the sums beside a memcpy of its bytes (best of 20):
//    goal at most twice the memcpy.
// The program exits 1 when the data or siril-cli is missing or a goal misses.
// Afterwards Google Benchmark times adding, memcpy and averaging.
//
// Data: TARVO_BENCH_DATA (default /tmp/bench-data/1mp) holding astro/, made by
//   /usr/bin/python3 make_data.py --preset 1mp --only astro --out /tmp/bench-data/1mp
// TARVO_BENCH_KEEP=1 keeps Siril's folder.
#include "bench/bench_quiet.h"
#include "bench/bench_series_window.h"
#include "engine/align/mp_align_settings.h"
#include "engine/calibrate/mp_calibrate.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "gui/shell/frame_stacking_run.h"
#include "gui/windows/hdr_options_window.h"
#include "model/alignment_thread.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_files.h"
#include "model/raw_development_settings.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ---- adding beside memcpy -------------------------------------------------------------

int g_w = 2000, g_h = 1500;

// Buffers of the add, copy and average timings, each with one element per channel value of a g_w x
// g_h RGB frame. The memcpy has a destination of its own, so it leaves the sums alone.
struct SFrames
{
    std::vector<unsigned short> frame, copy;
    // Nothing clears the sums between calls, so they grow with each timed add. A 32-bit sum has
    // room for 65537 values of 65535 (65535 * 65537 = 2^32 - 1).
    std::vector<unsigned> sum;
    std::vector<unsigned short> out16;
    std::vector<float> outFloat;
};

// Built on the first call from the g_w and g_h of that moment and kept for the rest of the
// process. A later change of the two would no longer match the buffers, while AddOnce still passes
// the new size, so they must be set before the first call.
SFrames& Frames()
{
    static SFrames f = [] {
        SFrames s;
        const size_t n = size_t(g_w) * size_t(g_h) * 3;
        s.frame.resize(n);
        // A fixed seed gives the same pixels in each run. The product wraps at 32 bits on purpose,
        // and the upper 16 bits are taken because the low bits of such a generator repeat after
        // short periods.
        uint32_t r = 12345;
        for (auto& v : s.frame) {
            r = r * 1664525u + 1013904223u;
            v = static_cast<unsigned short>(r >> 16);
        }
        s.copy.resize(n);
        s.sum.assign(n, 0);
        s.out16.resize(n);
        s.outFloat.resize(n);
        return s;
    }();
    return f;
}

// Takes the fastest of 20 calls, since interruptions by other processes only make a call slower.
// It needs functions without arguments, which is why AddOnce and CopyOnce fetch their buffers
// themselves.
double BestMs(void (*fn)())
{
    double best = 1e30;
    for (int k = 0; k < 20; ++k) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// One frame added into the running sums, the unit of work for both the goal in main and
// BM_AddToStack.
void AddOnce()
{
    SFrames& f = Frames();
    MP_MT_AddToStack(g_w, g_h, f.sum.data(), f.frame.data());
}

// The yardstick for AddOnce: the same input bytes, moved by the calling thread alone. At 2000 x
// 1500 that is 9,000,000 values or 18,000,000 bytes.
void CopyOnce()
{
    SFrames& f = Frames();
    std::memcpy(f.copy.data(), f.frame.data(), f.frame.size() * sizeof(unsigned short));
}

// Measured in wall time, because the CPU time of the calling thread would leave out work done on
// other threads.
void BM_AddToStack(benchmark::State& state)
{
    for (auto _ : state)
        AddOnce();
    // Counts the 16-bit input frame only (2 bytes per value), not the 32-bit sums, so that the
    // rate compares directly with BM_MemcpyFrame.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frames().frame.size() * 2));
}
// Registration happens during static initialisation, but the body runs only at
// RunSpecifiedBenchmarks. By then main has put the frame size of the astro set into g_w and g_h.
BENCHMARK(BM_AddToStack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyFrame(benchmark::State& state)
{
    for (auto _ : state)
        CopyOnce();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Frames().frame.size() * 2));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Averages whatever sums the earlier adds have left and fills the 16-bit and the float output in
// one call. The values do not matter here, only the time.
void BM_AverageStack(benchmark::State& state)
{
    SFrames& f = Frames();
    for (auto _ : state)
        MP_MT_AverageStack(g_w, g_h, f.sum.data(), 20, f.out16.data(), f.outFloat.data());
}
BENCHMARK(BM_AverageStack)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- our run --------------------------------------------------------------------------

double Since(const QElapsedTimer& t)
{
    // Goes through nanoseconds because elapsed() gives whole milliseconds, too coarse for steps
    // that are summed frame by frame.
    return double(t.nsecsElapsed()) / 1e6;
}

// Result of one RunOurs call. Most step times are added up with +=, so each run needs a fresh
// object. Load, align and add grow once per batch; convert, prepare and sharpness once per frame;
// average and save are set once.
struct SOurs
{
    // ms summed over the frames
    double load = 0, convert = 0, prepare = 0, align = 0, add = 0, sharpness = 0, average = 0, save = 0;
    // Wall time of the whole run. It is larger than the sum of the steps, as it also holds the
    // setup, the copies kept in aligned and the clean-up.
    double total = 0;
    int frames = 0, width = 0, height = 0;
    std::vector<float> master;                        // float master, RGB, rows from the top
    std::vector<std::vector<unsigned short>> aligned; // light frames as added (lights only)
};

// The steps of HDRMainWindow::stackImageSequence after the boxes: loading in
// batches of the thread count on the job pool, conversion, light-frame
// preparation with the alignment jobs, adding, the average and the float
// master written to savePath.
bool RunOurs(HDRMainWindow& window, const QStringList& frames, int type, const QString& savePath, SOurs* r)
{
    // Started before the settings are read, so that the total compared with Siril covers
    // everything from file to file.
    QElapsedTimer all;
    all.start();
    SStackingRun run;
    run.frames = frames;
    run.frameType = type;
    const int n = int(frames.size());
    const SRawDevelopmentSettings raw = RawDevelopmentSettings::Current();
    run.alignQuality = raw.getAlignQuality();
    // The current weights are kept in run because the line below replaces them with equal thirds;
    // they go back once the master is written. Without an options window neither change happens.
    MP_GetLuminanceWeights(&run.savedWeights[0], &run.savedWeights[1], &run.savedWeights[2]);
    if (window.m_pOptionsWindow)
        window.m_pOptionsWindow->setLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    run.searchRadius = AlignSliderValue(raw.getAlignmentSearchRadiusSlider());
    run.accuracy = AlignSliderValue(raw.getAlignmentAccuracySlider());
    run.interpolation = raw.getAlignmentReduceArtifacts();
    // Set once before the first batch, so that the frames of all batches are aligned under the
    // same settings.
    MP_UI_SetAlignQuality(run.alignQuality);
    MP_UI_CalcZoomTable(run.interpolation);
    // This is also the batch size and the step of the loop below. The lower bound of 1 matters
    // there: a step of 0 would keep the loop at its first batch.
    run.threads = std::min(std::max(1, MP_GetThreadCount()), 64);
    // The three lists are indexed by the frame's place in the whole run, not in its batch. A null
    // entry means that the slot holds nothing at the moment.
    run.bitmaps.assign(size_t(n), nullptr);
    run.buffers.assign(size_t(n), nullptr);
    run.previews.assign(size_t(n), -1.0f);
    // Only one batch is held decoded at a time, which bounds the memory. Eight frames with three
    // threads give the batches 0-2, 3-5 and 6-7; end is exclusive and cuts the last one short.
    for (int i = 0; i < n; i += run.threads) {
        const int end = std::min(i + run.threads, n);
        MP_ClearBuffer();
        QElapsedTimer t;
        t.start();
        {
            // The loading pool lives only in this block, so the bitmap pointers and preview values
            // have to be taken out of its jobs before the block ends.
            CAlignmentThreadPool loading;
            for (int k = i; k < end; ++k)
                loading.AddThread(eJOB_LOAD_BITMAP)->m_strFilePath = frames[k];
            loading.Run();
            for (int k = i; k < end; ++k) {
                // Jobs sit in the pool in the order they were added, hence the index k - i: in a
                // batch that starts at frame 4, frame 6 is job 2.
                run.bitmaps[size_t(k)] = loading.m_vThreads[k - i]->m_pBitmap;
                run.previews[size_t(k)] = loading.m_vThreads[k - i]->m_fPreviewLuminance;
            }
        }
        r->load += Since(t);
        // Collects the alignment jobs of the batch while its frames are converted. For darks
        // nothing is added to it.
        CAlignmentThreadPool alignment;
        for (int k = i; k < end; ++k) {
            FIBITMAP* bitmap = run.bitmaps[size_t(k)];
            // One frame that fails to load ends the run; a master of fewer frames would not be
            // comparable with Siril's.
            if (!bitmap)
                return false;
            const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
            const size_t values = size_t(w) * size_t(h) * 3;
            // The first frame fixes the stack's size and the reference path. The sums come from
            // calloc because frames are added onto them and they have to start at zero.
            if (!run.accumulator) {
                run.stackWidth = w;
                run.stackHeight = h;
                run.referencePath = frames[k];
                run.accumulator = static_cast<unsigned*>(std::calloc(values, sizeof(unsigned)));
                if (!run.accumulator)
                    return false;
            }
            // The sums are laid out for the first frame's size, so a frame of another size cannot
            // be added and ends the run.
            if (w != run.stackWidth || h != run.stackHeight)
                return false;
            // Two bytes per channel value. Allocated with malloc because the buffer is given back
            // with free further down.
            run.buffers[size_t(k)] = static_cast<unsigned short*>(std::malloc(values * 2));
            if (!run.buffers[size_t(k)])
                return false;
            t.restart();
            ConvertFIBitmapToRGB48(bitmap, run.buffers[size_t(k)], true);
            r->convert += Since(t);
            if (type == 4) {
                // the sharpness check measures each frame the same way
                t.restart();
                // Runs before prepareLightFrame gets the same buffer, so it sees the frame as
                // converted. Only its time is kept.
                MP_UI_EstimateSharpenImageCompare(w, h, 1, run.buffers[size_t(k)], 7);
                r->sharpness += Since(t);
                t.restart();
                // Receives the pool so that alignment can be queued instead of done on the spot;
                // the time taken here is therefore that of the preparation only. The buffer has to
                // stay allocated until the pool has run.
                window.prepareLightFrame(run, run.buffers[size_t(k)], w, h, run.previews[size_t(k)], frames[k],
                                         &alignment);
                r->prepare += Since(t);
            }
            ++run.stackedCount;
            // The 16-bit buffer now holds the pixels, so the bitmap can go. Clearing the slot
            // keeps a dangling pointer out of run, which is still used for releasing frames later.
            FreeImage_Unload(bitmap);
            run.bitmaps[size_t(k)] = nullptr;
        }
        t.restart();
        // Runs after the whole batch is prepared and before the adding, which has to find the
        // aligned pixels in the buffers.
        alignment.Run();
        r->align += Since(t);
        t.restart();
        // Adds the frames i up to but not including end, the same half-open range as the loops of
        // this batch.
        window.addBatchToStack(run, i, end);
        r->add += Since(t);
        for (int k = i; k < end; ++k) {
            // The copy for the residual measurement is taken between aligning and freeing: earlier
            // it would show the unaligned frame, later the buffer is gone. Its time counts in the
            // total but in no step.
            if (type == 4)
                r->aligned.emplace_back(run.buffers[size_t(k)],
                                        run.buffers[size_t(k)] + size_t(run.stackWidth) * run.stackHeight * 3);
            std::free(run.buffers[size_t(k)]);
            run.buffers[size_t(k)] = nullptr;
        }
    }
    run.ReleaseFrames();
    run.ReleaseMaps();
    MP_ClearBuffer();
    QElapsedTimer t;
    t.start();
    std::vector<unsigned short> image;
    // Delivers the 16-bit image and the float master together. Both go into the file, and the
    // float values are what main compares with Siril's master.
    if (!window.averageStack(run, &image, &r->master))
        return false;
    r->average = Since(t);
    t.restart();
    const bool written = window.writeImageFile(savePath, image.data(), 100, true, r->master.data(), run.stackWidth,
                                               run.stackHeight, run.referencePath, nullptr, true);
    r->save = Since(t);
    if (window.m_pOptionsWindow)
        window.m_pOptionsWindow->setLuminanceWeights(run.savedWeights[0], run.savedWeights[1],
                                                     run.savedWeights[2]);
    // Taken after the file is written and the weights are restored, so both are part of the total.
    r->total = Since(all);
    r->frames = run.stackedCount;
    r->width = run.stackWidth;
    r->height = run.stackHeight;
    // Success needs the written file and every requested frame in the stack.
    return written && run.stackedCount == n;
}

// ---- Siril ----------------------------------------------------------------------------------

// A FITS image of Siril (BITPIX 16 or -32, 1 or 3 planes) as RGB floats in
// 0..1, rows from the top (Siril stores the bottom row first).
bool ReadFits(const QString& path, std::vector<float>& rgb, int* width, int* height)
{
    // Reads the whole file, walks the header cards and then converts the samples. It returns false
    // for an unsupported layout or too little data, before the output is touched.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = file.readAll();
    // The third axis starts at 1 because a single-plane image may have no NAXIS3 card. The scaling
    // defaults leave values unchanged when BZERO and BSCALE are absent.
    int bitpix = 0, axes[3] = { 0, 0, 1 };
    double bzero = 0.0, bscale = 1.0;
    qsizetype at = 0;
    bool end = false;
    // A FITS header is a run of 80-byte cards closed by END. If the data runs out first, end stays
    // false and the file is refused below.
    while (!end && at + 80 <= all.size()) {
        const QByteArray card = all.mid(at, 80);
        at += 80;
        const QByteArray key = card.left(8).trimmed();
        // The value starts at byte 10, behind the "= " that follows the 8-byte key, and stops at
        // the slash that opens the card's comment.
        const QByteArray value = card.mid(10).split('/').value(0).trimmed();
        if (key == "END")
            end = true;
        else if (key == "BITPIX")
            bitpix = value.toInt();
        else if (key == "NAXIS1")
            axes[0] = value.toInt();
        else if (key == "NAXIS2")
            axes[1] = value.toInt();
        else if (key == "NAXIS3")
            axes[2] = value.toInt();
        else if (key == "BZERO")
            bzero = value.toDouble();
        else if (key == "BSCALE")
            bscale = value.toDouble();
    }
    const int w = axes[0], h = axes[1], planes = axes[2];
    const int bytes = std::abs(bitpix) / 8;
    // The pixel data starts at the next multiple of 2880 bytes. A header of 30 cards ends at 2400
    // and moves to 2880; one that ends exactly at 2880 stays there.
    at = (at + 2879) / 2880 * 2880;
    if (!end || w <= 0 || h <= 0 || (planes != 1 && planes != 3) || (bitpix != 16 && bitpix != -32) ||
        at + qsizetype(w) * h * planes * bytes > all.size())
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(all.constData() + at);
    rgb.assign(size_t(w) * h * 3, 0.0f);
    for (int c = 0; c < 3; ++c) {
        // A single-plane image is repeated into all three channels, so callers get RGB in either
        // case.
        const int plane = planes == 3 ? c : 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Planes lie one after another and their rows run from the bottom up, so output
                // row 0 reads file row h - 1. With w = 4, h = 3, plane 1 and x = y = 0 the sample
                // index is (3 + 2) * 4 = 20.
                const unsigned char* p = data + ((size_t(plane) * h + (h - 1 - y)) * w + x) * bytes;
                float v = 0.0f;
                if (bitpix == 16) {
                    // FITS integers are big-endian and signed. With BZERO 32768 and BSCALE 1, a
                    // stored -32768 becomes 0 and 32767 becomes 65535, which is 1.0 after the
                    // division.
                    const int16_t s = int16_t((p[0] << 8) | p[1]);
                    v = float((double(s) * bscale + bzero) / 65535.0);
                } else {
                    // Putting the four bytes together by shifts gives the right bits on any host
                    // byte order; memcpy then reads them as a float without an aliasing or
                    // alignment problem. Float samples are used as stored, without BZERO and
                    // BSCALE.
                    const uint32_t u = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
                    std::memcpy(&v, &u, 4);
                }
                rgb[(size_t(y) * w + x) * 3 + c] = v;
            }
    }
    *width = w;
    *height = h;
    return true;
}

// Runs script (lines after "requires") on links to the frames in a folder of
// its own; ms of the siril-cli process, < 0 with a reason on failure.
double RunSiril(QTemporaryDir& dir, const QStringList& frames, const QByteArray& script, QString* why)
{
    // Builds a working folder in dir, writes the script there and times the process from start to
    // exit. The folder belongs to the caller, who reads the results from it after the return.
    const QString siril = QStandardPaths::findExecutable(QStringLiteral("siril-cli"));
    if (siril.isEmpty()) {
        *why = QStringLiteral("siril-cli not found (scripts/bench-deps installs it)");
        return -1.0;
    }
    // Any non-empty value keeps the folder, "0" included.
    dir.setAutoRemove(qEnvironmentVariable("TARVO_BENCH_KEEP").isEmpty());
    const QString d = dir.path();
    // The input folder holds nothing but the links, so that convert picks up exactly the chosen
    // frames. Linking also keeps copying out of the preparation.
    QDir(d).mkdir(QStringLiteral("in"));
    for (const QString& f : frames)
        if (!QFile::link(QFileInfo(f).absoluteFilePath(), d + QStringLiteral("/in/") + QFileInfo(f).fileName())) {
            *why = QStringLiteral("no link to ") + f;
            return -1.0;
        }
    QFile ssf(d + QStringLiteral("/run.ssf"));
    if (!ssf.open(QIODevice::WriteOnly) || ssf.write("requires 0.99.4\n" + script) < 0) {
        *why = QStringLiteral("script not written");
        return -1.0;
    }
    // Closing flushes the script to disk before the other process opens it.
    ssf.close();
    QElapsedTimer t;
    t.start();
    QProcess proc;
    proc.setWorkingDirectory(d);
    // With both output channels merged, the last line printed can serve as the reason for a
    // failure, whichever channel it came from.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(siril, { QStringLiteral("-d"), d, QStringLiteral("-s"), d + QStringLiteral("/run.ssf") });
    // Waits up to ten minutes. A program that does not start, runs over the time or crashes counts
    // as failed, as does a non-zero exit code below.
    const bool finished = proc.waitForFinished(600000) && proc.exitStatus() == QProcess::NormalExit;
    const double ms = Since(t);
    if (!finished || proc.exitCode() != 0) {
        const QList<QByteArray> lines = proc.readAll().trimmed().split('\n');
        *why = QStringLiteral("siril-cli failed: ") + QString::fromUtf8(lines.value(lines.size() - 1));
        return -1.0;
    }
    return ms;
}

// ---- residual shift -------------------------------------------------------------------------

using Luma = std::vector<float>;

Luma LumaOf(const unsigned short* rgb, int w, int h)
{
    Luma l(size_t(w) * h);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = (float(rgb[3 * i]) + float(rgb[3 * i + 1]) + float(rgb[3 * i + 2])) / 65535.0f;
    return l;
}

Luma LumaOf(const std::vector<float>& rgb, int w, int h)
{
    Luma l(size_t(w) * h);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2];
    return l;
}

// Takes its argument by value because nth_element reorders it. For an even count it returns the
// upper of the two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0, so an offset of 0
// alone does not prove that stars were measured; main checks their number.
float Median(std::vector<float> v)
{
    if (v.empty())
        return 0.0f;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Either a pixel position, with y counted from the top row, or an offset between two positions.
struct SPoint
{
    double x = 0, y = 0;
};

// Border left out of the star search. Centroid stops within 8 pixels of the edge, so a star found
// at this margin can be shifted by 16 pixels in another frame and still be measured. It also keeps
// the neighbour reads of the search inside the image.
constexpr int kMargin = 24;

// The brightest isolated stars of l well below saturation (at most 150);
// single bright pixels (hot pixels, fixed on the sensor) are left out.
std::vector<SPoint> FindStars(const Luma& l, int w, int h, const unsigned short* rgb)
{
    // Estimates background and noise from every 97th pixel, which is much cheaper than a median
    // over the image: 2000 x 1500 pixels give about 30,900 samples.
    std::vector<float> sample;
    for (size_t i = 0; i < l.size(); i += 97)
        sample.push_back(l[i]);
    const float median = Median(sample);
    for (float& v : sample)
        v = std::fabs(v - median);
    // The sample now holds distances from the median. For normally distributed noise, 1.4826 times
    // their median equals the standard deviation, and the few bright star pixels hardly affect it.
    const float sigma = 1.4826f * Median(sample);
    struct SPeak
    {
        int x, y;
        float v;
    };
    std::vector<SPeak> peaks;
    for (int y = kMargin; y < h - kMargin; ++y)
        for (int x = kMargin; x < w - kMargin; ++x) {
            const float v = l[size_t(y) * w + x];
            if (v < median + 30.0f * sigma)
                continue;
            // A peak has to be strictly brighter than its 24 neighbours. A plateau of equal
            // values, such as a saturated core, therefore yields no peak.
            bool top = true;
            for (int dy = -2; dy <= 2 && top; ++dy)
                for (int dx = -2; dx <= 2 && top; ++dx)
                    top = (dx == 0 && dy == 0) || l[size_t(y + dy) * w + x + dx] < v;
            if (top)
                peaks.push_back({ x, y, v });
        }
    std::vector<SPoint> stars;
    // Brightest first, so that the limit of 150 below keeps the brightest stars that qualify.
    std::sort(peaks.begin(), peaks.end(), [](const SPeak& a, const SPeak& b) { return a.v > b.v; });
    for (const SPeak& p : peaks) {
        // Looks at each channel of the 3 x 3 core separately, since one clipped channel would
        // already distort the centroid but could hide in the sum.
        bool clipped = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                for (int c = 0; c < 3; ++c)
                    clipped = clipped || rgb[(size_t(p.y + dy) * w + p.x + dx) * 3 + c] > 50000;
        // a star spreads into its neighbours, a hot pixel does not
        const float* row = &l[size_t(p.y) * w + p.x];
        // Mean of the four direct neighbours above the background. For a peak 1.0 above the median
        // it has to exceed 0.15; around a lone hot pixel it stays near 0.
        const float around = (row[-1] + row[1] + row[-w] + row[w]) / 4.0f - median;
        const bool spread = around > 0.15f * (p.v - median);
        // Compares with all peaks, including those rejected themselves, because any second light
        // source within 12 pixels could pull the centroid. Of two close peaks both are dropped.
        bool alone = true;
        for (const SPeak& q : peaks)
            if (&q != &p && std::abs(q.x - p.x) <= 12 && std::abs(q.y - p.y) <= 12)
                alone = false;
        if (!clipped && spread && alone)
            stars.push_back({ double(p.x), double(p.y) });
        if (stars.size() >= 150)
            break;
    }
    return stars;
}

// Centroid above the local background, recentred four times from start.
SPoint Centroid(const Luma& l, int w, int h, SPoint start)
{
    // Each pass centres its windows on the last result, so a start a few pixels off can still move
    // onto the star.
    SPoint c = start;
    for (int pass = 0; pass < 4; ++pass) {
        const int cx = int(std::lround(c.x)), cy = int(std::lround(c.y));
        // The windows below reach 7 pixels from the centre; nearer to the edge the last position
        // is returned unchanged.
        if (cx < 8 || cy < 8 || cx >= w - 8 || cy >= h - 8)
            return c;
        // The two outermost rings of a 15 x 15 window, 225 - 121 = 104 pixels. Their median gives
        // the local background even if a few of them are bright.
        std::vector<float> ring;
        for (int dy = -7; dy <= 7; ++dy)
            for (int dx = -7; dx <= 7; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) >= 6)
                    ring.push_back(l[size_t(cy + dy) * w + cx + dx]);
        const float background = Median(ring);
        double sum = 0, sx = 0, sy = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                // Values below the background count as 0; negative weights could push the centroid
                // out of the window or cancel the sum.
                const double v = std::max(0.0f, l[size_t(cy + dy) * w + cx + dx] - background);
                sum += v;
                sx += v * (cx + dx);
                sy += v * (cy + dy);
            }
        // Without any light above the background there is nothing to divide by, so the last
        // position stands.
        if (sum <= 0)
            return c;
        // The brightness-weighted mean position: weights 1 at x = 10 and 3 at x = 11 give 10.75.
        c = { sx / sum, sy / sum };
    }
    return c;
}

// Offset of frame against first (same pipeline), median over the stars.
SPoint Offset(const Luma& first, const Luma& frame, int w, int h, const std::vector<SPoint>& stars)
{
    // The star is first refined in the reference frame, and that position is the start in the
    // other frame. This suits shifts small enough for the star to reach into the 9 x 9 window. The
    // medians of x and y are taken separately, so a few badly matched stars do not move the
    // result.
    std::vector<float> ox, oy;
    for (const SPoint& s : stars) {
        const SPoint a = Centroid(first, w, h, s);
        const SPoint b = Centroid(frame, w, h, a);
        ox.push_back(float(b.x - a.x));
        oy.push_back(float(b.y - a.y));
    }
    return { Median(ox), Median(oy) };
}

// Lengths in pixels over the frames after the first.
struct SResidual
{
    double mean = 0, largest = 0;
};

// Measures each frame against the first of its own list, so an offset common to a whole pipeline
// drops out. The star positions come from the first stored light and serve only as starting points
// for the centroids.
SResidual Residuals(const std::vector<Luma>& frames, int w, int h, const std::vector<SPoint>& stars,
                    const char* name)
{
    SResidual r;
    std::printf("  %-6s residual per frame (px):", name);
    for (size_t k = 1; k < frames.size(); ++k) {
        const SPoint o = Offset(frames[0], frames[k], w, h, stars);
        const double len = std::hypot(o.x, o.y);
        std::printf(" %.3f", len);
        // The reference frame has no residual and is not counted: eight frames are averaged over
        // seven. With a single frame the loop does not run and both values stay 0.
        r.mean += len / double(frames.size() - 1);
        r.largest = std::max(r.largest, len);
    }
    std::printf("\n");
    return r;
}

// Divides the step times by the number of frames, except averaging and saving, which happen once
// per run.
void PrintPerFrame(const char* what, const SOurs& o, bool lights)
{
    const double n = std::max(1, o.frames);
    std::printf("  ours %s, ms per frame: load %.2f, convert %.2f, add %.2f", what, o.load / n, o.convert / n,
                o.add / n);
    if (lights)
        std::printf(", preparation %.2f, align %.2f, sharpness %.2f", o.prepare / n, o.align / n,
                    o.sharpness / n);
    std::printf("; average %.2f ms, save %.2f ms; total %.3f s (%.3f s per frame)\n", o.average, o.save,
                o.total / 1000.0, o.total / 1000.0 / n);
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the application and the window, so the folder is removed after both are
    // gone.
    QTemporaryDir home;
    benchwindow::PrepareEnvironment(home);
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    // Cleared by a missed goal, while the program goes on to print the remaining measurements.
    // Missing data or a failed run of our own returns at once instead.
    bool met = true;

    const QString data = qEnvironmentVariable("TARVO_BENCH_DATA", QStringLiteral("/tmp/bench-data/1mp"));
    const QString astro = data + QStringLiteral("/astro");
    QFile metaFile(astro + QStringLiteral("/astro.json"));
    if (!metaFile.open(QIODevice::ReadOnly)) {
        std::printf("astro set missing: %s\nmake it with\n  /usr/bin/python3 ../shared/bench-data/make_data.py "
                    "--preset 1mp --only astro --out /tmp/bench-data/1mp\n(or set TARVO_BENCH_DATA).\n",
                    qPrintable(astro));
        return 1;
    }
    const QJsonObject meta = QJsonDocument::fromJson(metaFile.readAll()).object();
    const QJsonObject files = meta.value(QStringLiteral("files")).toObject();
    // An absent kind gives an empty list, which the count check below reports.
    auto listOf = [&](const char* kind) {
        QStringList list;
        for (const QJsonValue& v : files.value(QLatin1String(kind)).toArray())
            list << astro + QLatin1Char('/') + v.toString();
        // The order by name is shared by three users: it decides the reference frame, matches the
        // lights to the known shifts by index, and matches the order of the links that Siril
        // converts.
        list.sort();
        return list;
    };
    const QStringList darks = listOf("dark"), lights = listOf("light");
    for (const QString& f : darks + lights)
        if (!QFileInfo::exists(f)) {
            std::printf("frame missing: %s\n", qPrintable(f));
            return 1;
        }
    // A residual needs a reference and at least one more frame.
    if (darks.size() < 2 || lights.size() < 2) {
        std::printf("the astro set needs at least two darks and two lights\n");
        return 1;
    }

    // Held by pointer so that it can be destroyed before the add and memcpy timings near the end.
    auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
    // one band worker per core this process may use
    MP_InitThreadCount(QThread::idealThreadCount());
    std::printf("astro set %s: %d x %d, %d darks, %d lights; %d threads\n", qPrintable(astro),
                meta.value(QStringLiteral("width")).toInt(), meta.value(QStringLiteral("height")).toInt(),
                int(darks.size()), int(lights.size()), MP_GetThreadCount());
    QTemporaryDir out;

    // ---- darks
    SOurs darkOurs;
    bool ok = false;
    {
        // Lives only for the run, so the result lines printed after the block are not affected.
        const CQuietStdout quiet;
        ok = RunOurs(*window, darks, 2, out.filePath(QStringLiteral("master_dark.tif32")), &darkOurs);
    }
    if (!ok) {
        std::printf("our dark run failed\n");
        return 1;
    }
    QTemporaryDir darkDir;
    QString why;
    // No rejection and no normalisation make Siril's master a plain average, the same calculation
    // as ours; otherwise the two could not agree to 1e-6.
    const double darkSiril = RunSiril(darkDir, darks,
                                      "setext fit\nset32bits\ncd in\nconvert dark -out=../seq\ncd ../seq\n"
                                      "stack dark rej none -nonorm -out=../master_dark\n",
                                      &why);
    std::printf("darks:\n");
    PrintPerFrame("darks", darkOurs, false);
    if (darkSiril < 0) {
        std::printf("  Siril: %s\n", qPrintable(why));
        met = false;
    } else {
        std::vector<float> siril;
        int sw = 0, sh = 0;
        // Stays at this huge value when Siril's master cannot be read or differs in size, so the
        // goal then counts as missed.
        double largest = 1e30;
        if (ReadFits(darkDir.filePath(QStringLiteral("master_dark.fit")), siril, &sw, &sh) &&
            sw == darkOurs.width && sh == darkOurs.height && siril.size() == darkOurs.master.size()) {
            // Both masters are RGB floats with rows from the top, so they can be compared value by
            // value.
            largest = 0;
            for (size_t i = 0; i < siril.size(); ++i)
                largest = std::max(largest, std::fabs(double(siril[i]) - double(darkOurs.master[i])));
        }
        std::printf("  Siril (convert + stack rej none -nonorm): %.3f s (%.3f s per frame)\n", darkSiril / 1000.0,
                    darkSiril / 1000.0 / darks.size());
        std::printf("  float masters: largest difference %.3g (goal <= 1e-6)%s\n", largest,
                    largest <= 1e-6 ? "" : "  MISSED");
        std::printf("  time ours / Siril: %.2f (goal <= 1)%s\n", darkOurs.total / darkSiril,
                    darkOurs.total <= darkSiril ? "" : "  MISSED");
        met = met && largest <= 1e-6 && darkOurs.total <= darkSiril;
    }

    // ---- lights
    SOurs lightOurs;
    {
        const CQuietStdout quiet;
        ok = RunOurs(*window, lights, 4, out.filePath(QStringLiteral("master_light.tif32")), &lightOurs);
    }
    if (!ok) {
        std::printf("our light run failed\n");
        return 1;
    }
    const int w = lightOurs.width, h = lightOurs.height;
    QTemporaryDir lightDir;
    const double lightSiril = RunSiril(lightDir, lights,
                                       "setext fit\nset32bits\ncd in\nconvert light -out=../seq\ncd ../seq\n"
                                       "register light\nstack r_light rej none -nonorm -out=../master_light\n",
                                       &why);
    std::printf("lights:\n");
    PrintPerFrame("lights", lightOurs, true);
    // stars of the first light as stored, and the measure checked on the frames as stored
    std::vector<std::vector<unsigned short>> rawFrames;
    // The lights are read once more, outside the timed run, because RunOurs keeps only the aligned
    // versions.
    for (const QString& f : lights) {
        FIBITMAP* bmp = LoadImageFileChecked(FreeImageGetFileType(f), f, 0, nullptr);
        if (!bmp)
            return 1;
        rawFrames.emplace_back(size_t(w) * h * 3);
        ConvertFIBitmapToRGB48(bmp, rawFrames.back().data(), true);
        FreeImage_Unload(bmp);
    }
    std::vector<Luma> rawLuma;
    for (const auto& f : rawFrames)
        rawLuma.push_back(LumaOf(f.data(), w, h));
    // Chosen once on the stored first light, so that the input, our frames and Siril's are all
    // judged by the same stars.
    const std::vector<SPoint> stars = FindStars(rawLuma[0], w, h, rawFrames[0].data());
    std::printf("  %d stars measured\n", int(stars.size()));
    double truthError = 0;
    const QJsonArray known = meta.value(QStringLiteral("lights")).toArray();
    for (int k = 1; k < int(rawLuma.size()) && k < int(known.size()); ++k) {
        // light k shows the scene point p + d at p: a star moves by -d
        const SPoint o = Offset(rawLuma[0], rawLuma[size_t(k)], w, h, stars);
        const QJsonObject t = known[k].toObject();
        // The measured offset should be -d, so adding the known shift leaves the error: a dx_px of
        // 3.2 measured as -3.15 gives 0.05.
        truthError = std::max(truthError, std::hypot(o.x + t.value(QStringLiteral("dx_px")).toDouble(),
                                                     o.y + t.value(QStringLiteral("dy_px")).toDouble()));
    }
    std::printf("  the measure against the known shifts, before alignment: largest error %.3f px (must be <= "
                "0.1)\n",
                truthError);
    // With too few stars, or a measure that misses the known shifts, the residuals below would
    // prove nothing, so the run cannot pass.
    if (stars.size() < 10 || truthError > 0.1) {
        std::printf("  the residual measure is not trustworthy on this set\n");
        met = false;
    }
    std::vector<Luma> oursLuma;
    for (const auto& f : lightOurs.aligned)
        oursLuma.push_back(LumaOf(f.data(), w, h));
    // The unaligned input shows how much shift there was to remove; it is printed for comparison
    // and not judged.
    const SResidual before = Residuals(rawLuma, w, h, stars, "input");
    const SResidual ours = Residuals(oursLuma, w, h, stars, "ours");
    std::printf("  input: mean %.3f px, largest %.3f px; ours: mean %.3f px, largest %.3f px\n", before.mean,
                before.largest, ours.mean, ours.largest);
    if (lightSiril < 0) {
        std::printf("  Siril: %s\n", qPrintable(why));
        met = false;
    } else {
        std::vector<Luma> sirilLuma;
        // Siril's sequence files count from 1 with five digits, so k = 1 reads r_light_00001.fit.
        // The first unreadable or differently sized frame ends the loop.
        for (int k = 1; k <= int(lights.size()); ++k) {
            std::vector<float> rgb;
            int sw = 0, sh = 0;
            if (!ReadFits(lightDir.filePath(QStringLiteral("seq/r_light_%1.fit").arg(k, 5, 10, QLatin1Char('0'))),
                          rgb, &sw, &sh) ||
                sw != w || sh != h)
                break;
            sirilLuma.push_back(LumaOf(rgb, w, h));
        }
        // A partial list would average over fewer frames than ours, so no comparison is made.
        if (sirilLuma.size() != size_t(lights.size())) {
            std::printf("  Siril's registered frames could not be read\n");
            met = false;
        } else {
            const SResidual siril = Residuals(sirilLuma, w, h, stars, "Siril");
            std::printf("  Siril (convert + register + stack): %.3f s (%.3f s per frame); residual mean %.3f px, "
                        "largest %.3f px\n",
                        lightSiril / 1000.0, lightSiril / 1000.0 / lights.size(), siril.mean, siril.largest);
            std::printf("  residual ours / Siril (mean): %.3f / %.3f px (goal: no worse)%s\n", ours.mean,
                        siril.mean, ours.mean <= siril.mean ? "" : "  MISSED");
            // For information only: the goal for the lights is the mean residual, not the time.
            std::printf("  seconds per frame ours / Siril: %.3f / %.3f\n", lightOurs.total / 1000.0 / lights.size(),
                        lightSiril / 1000.0 / lights.size());
            met = met && ours.mean <= siril.mean;
        }
    }
    // Destroys the window before the memory timings, so that it takes no part in them.
    window.reset();

    // ---- adding beside memcpy, at the set's frame size
    g_w = w;
    // Both sizes have to be in place before the Frames() call below, which allocates the buffers
    // for good.
    g_h = h;
    Frames();
    AddOnce();   // pages touched once
    CopyOnce();
    const double add = BestMs(AddOnce), copy = BestMs(CopyOnce);
    // The lower bound on the divisor only protects the printed ratio; the goal itself compares the
    // two times directly.
    std::printf("adding: frame %dx%d, %d threads: add %.3f ms, memcpy %.3f ms, ratio %.2f (goal <= 2)%s\n", g_w, g_h,
                MP_GetThreadCount(), add, copy, add / std::max(copy, 1e-6), add <= 2.0 * copy ? "" : "  MISSED");
    met = met && add <= 2.0 * copy;
    std::printf("goals %s\n", met ? "met" : "MISSED");
    // The registered benchmarks run after the verdict is printed, and their times do not change
    // the exit code.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
