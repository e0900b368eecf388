#pragma once
// 16-bit RGB images to and from files for the bench programs (FreeImage).
#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_settings.h"

#include <FreeImage.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace benchimages {

using Image = std::vector<unsigned short>;

// Any file FreeImage reads as RGB48, rows top to bottom.
inline bool LoadRGB48(const QString& path, Image& out, int& w, int& h)
{
    const QByteArray p = QFile::encodeName(path);
    FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(p.constData(), 0), p.constData(), 0);
    if (!bmp)
        return false;
    w = int(FreeImage_GetWidth(bmp));
    h = int(FreeImage_GetHeight(bmp));
    out.assign(size_t(w) * h * 3, 0);
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    if (type == FIT_RGB16 || type == FIT_RGBA16)
        MP_MT_CopyFIBitmapRGB16(w, h, bmp, int(FreeImage_GetPitch(bmp)), out.data());
    else
        MP_MT_ConvertFIBitmap8ToRGB48(w, h, bmp, int(FreeImage_GetPitch(bmp)), out.data());
    FreeImage_Unload(bmp);
    return true;
}

// The python3 that python3-opencv installs into (the system's), else the
// first python3 on the path.
inline QString SystemPython()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                  : QStandardPaths::findExecutable("python3");
}

// FreeImage's file output with its writes gathered: libtiff seeks before
// every row it appends, and the default stdio handle flushes on each seek,
// so a plain FreeImage_Save writes the file a row at a time.
class GatheringSink
{
public:
    explicit GatheringSink(int fd) : m_fd(fd) { m_buf.reserve(kChunk); }
    bool Finish() { return Flush() && m_ok; }
    FreeImageIO Io() const { return FreeImageIO{Read, Write, Seek, Tell}; }

private:
    static constexpr size_t kChunk = size_t(1) << 20;
    static GatheringSink& Of(fi_handle h) { return *static_cast<GatheringSink*>(h); }
    bool Flush()
    {
        size_t done = 0;
        while (done < m_buf.size()) {
            const ssize_t n = ::pwrite(m_fd, m_buf.data() + done, m_buf.size() - done, off_t(m_start + done));
            if (n <= 0)
                return m_ok = false;
            done += size_t(n);
        }
        m_start += (long long)m_buf.size();
        m_buf.clear();
        return true;
    }
    static unsigned DLL_CALLCONV Write(void* p, unsigned size, unsigned count, fi_handle h)
    {
        GatheringSink& s = Of(h);
        const size_t n = size_t(size) * count;
        if (s.m_pos != s.m_start + (long long)s.m_buf.size()) {
            if (!s.Flush())
                return 0;
            s.m_start = s.m_pos;
        }
        s.m_buf.insert(s.m_buf.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
        s.m_pos += (long long)n;
        s.m_end = std::max(s.m_end, s.m_pos);
        if (s.m_buf.size() >= kChunk && !s.Flush())
            return 0;
        return count;
    }
    static unsigned DLL_CALLCONV Read(void* p, unsigned size, unsigned count, fi_handle h)
    {
        GatheringSink& s = Of(h);
        if (!s.Flush() || size == 0)
            return 0;
        const ssize_t n = ::pread(s.m_fd, p, size_t(size) * count, off_t(s.m_pos));
        if (n <= 0)
            return 0;
        s.m_pos += n;
        s.m_start = s.m_pos;
        return unsigned(size_t(n) / size);
    }
    static int DLL_CALLCONV Seek(fi_handle h, long offset, int origin)
    {
        GatheringSink& s = Of(h);
        const long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? s.m_pos : s.m_end;
        if (base + offset < 0)
            return -1;
        s.m_pos = base + offset;
        return 0;
    }
    static long DLL_CALLCONV Tell(fi_handle h) { return long(Of(h).m_pos); }

    int m_fd;
    std::vector<char> m_buf;
    long long m_start = 0, m_pos = 0, m_end = 0;
    bool m_ok = true;
};

// Uncompressed 16-bit RGB TIFF of w x h pixels, rows top to bottom.
inline bool SaveRGB48(const QString& path, const unsigned short* img, int w, int h)
{
    if (w < 1 || h < 1 || !img)
        return false;
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!bmp)
        return false;
    for (int y = 0; y < h; ++y)
        std::memcpy(FreeImage_GetScanLine(bmp, h - 1 - y), img + size_t(y) * w * 3, size_t(w) * 6);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        GatheringSink sink(fd);
        FreeImageIO io = sink.Io();
        ok = FreeImage_SaveToHandle(FIF_TIFF, bmp, &io, &sink, TIFF_NONE) != FALSE;
        ok = sink.Finish() && ok;
        ok = ::close(fd) == 0 && ok;
    }
    FreeImage_Unload(bmp);
    return ok;
}

inline bool SaveRGB48(const QString& path, const Image& img, int w, int h)
{
    return w >= 1 && h >= 1 && img.size() == size_t(w) * h * 3 && SaveRGB48(path, img.data(), w, h);
}

// The 24-megapixel photograph of the bench data (TARVO_BENCH_DATA, default
// /tmp/bench-data/tm24): false, with how to make it, when it is missing.
// The path goes to *path when given.
inline bool LoadBenchPhoto(Image& img, int& w, int& h, QString* path = nullptr)
{
    const QString input = qEnvironmentVariable("TARVO_BENCH_DATA", "/tmp/bench-data/tm24") + "/source/reference.tif";
    if (path)
        *path = input;
    if (QFileInfo::exists(input) && LoadRGB48(input, img, w, h))
        return true;
    std::printf("No benchmark image %s. Create it with\n"
                "  /usr/bin/python3 /work/shared/bench-data/make_data.py --width 6000 --height 4000 "
                "--only bracket --out /tmp/bench-data/tm24\n(or set TARVO_BENCH_DATA).\n",
                qPrintable(input));
    return false;
}

// Line-buffered output, the engine on every core, the photograph loaded.
inline bool StartPhotoBench(QString& input, Image& img, int& w, int& h)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MP_UI_Init(nullptr, QThread::idealThreadCount(), 0, 0);
    return LoadBenchPhoto(img, w, h, &input);
}

// PSNR in dB of two images of the same size, values scaled to 0..1.
inline double Psnr(const Image& a, const Image& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = (double(a[i]) - double(b[i])) / 65535.0;
        sum += d * d;
    }
    return 10.0 * std::log10(double(a.size()) / std::max(sum, 1e-30));
}

// Google Benchmark counter: ns per 16-bit sample of the manual iteration time.
inline void CountNsPerSample(benchmark::State& state, size_t samples)
{
    state.counters["ns/sample"] = benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

// Best of `runs` single-threaded copies of src into dst, in ms.
inline double MemcpyMs(const Image& src, Image& dst, int runs = 1)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        std::memcpy(dst.data(), src.data(), src.size() * 2);
        benchmark::ClobberMemory();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The image line of a photo bench and its single-threaded memcpy floor
// (best of 5, into dst), printed; returns the floor in ms.
inline double PrintImageAndMemcpyFloor(const Image& img, int w, int h, Image& dst)
{
    std::printf("Image %d x %d (%.1f MP), %d threads by default\n\n", w, h, w * double(h) / 1e6, MP_GetThreadCount());
    const double copyMs = MemcpyMs(img, dst, 5);
    std::printf("single-threaded memcpy: %.1f ms\n\n", copyMs);
    return copyMs;
}

// Whether the summary table of a bench runs the case named label: every case
// unless TARVO_BENCH_ONLY holds a comma-separated list of labels (a run of
// one operator then skips the others' slow single-threaded timings).
inline bool BenchCaseSelected(const char* label)
{
    const QString only = qEnvironmentVariable("TARVO_BENCH_ONLY");
    return only.isEmpty() || only.split(',').contains(QString::fromUtf8(label));
}

// Best of `runs` calls of run(), each returning its time in ms.
template <class Run>
inline double BestMs(int runs, Run run)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

// Google Benchmark: the copy of *src, registered with &image.
inline void BM_Memcpy(benchmark::State& state, const Image* src)
{
    Image dst(src->size());
    for (auto _ : state)
        state.SetIterationTime(MemcpyMs(*src, dst) / 1000.0);
    CountNsPerSample(state, src->size());
}

}  // namespace benchimages
