// The decoder child's cost: ImageDecode::DecodeIsolated on the small
// rare-format files of tests/model/fixtures/hostile (BMP, GIF, PCX, TGA,
// PSD; each refused or decoded as the program does) and on a 64 x 64 8-bit
// BMP made here, one file at a time, from this process's start to the
// bitmap (or refusal) back in this process. Per file: the median and the
// slowest of TARVO_BENCH_REPEAT rounds (default 20) after one round that is
// not counted.
//
// Goal: the small BMP's median well under 50 ms (at most 25 ms). Exit code
// 1 when a goal misses or a file is missing.
#include "bench_quiet.h"

#include "model/image_decode.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QByteArray DecodeBenchBmp()
{
    const int w = 64, h = 64;
    QByteArray f(54 + 1024 + w * h, '\0');
    auto put = [&](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f[at + i] = char(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, quint32(f.size()), 4);
    put(10, 54 + 1024, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    for (int i = 0; i < 256; ++i)
        put(54 + 4 * i, quint32(i * 0x010101), 4);
    for (int i = 0; i < w * h; ++i)
        f[54 + 1024 + i] = char((i * 7) & 0xff);
    return f;
}

int DecodeBenchFormat(const std::string& name)
{
    const std::string ext = name.substr(name.rfind('.') + 1);
    return ext == "bmp" ? FIF_BMP : ext == "gif" ? FIF_GIF : ext == "pcx" ? FIF_PCX : ext == "tga" ? FIF_TARGA : FIF_PSD;
}

} // namespace

int main()
{
    const int rounds = std::max(1, BenchRepeats(20));
    const std::vector<std::string> names = { "falsesuccess_rle8_bmp_shifted_stream_flat.bmp",
                                             "valid_rle8_v5_refused.bmp",
                                             "falsesuccess_a_gif_00995.gif",
                                             "pcx_1bit_lastrow_uninit.pcx",
                                             "tga_rle_grey_last_packet_past_end.tga",
                                             "tga_rle_pal_nondeterministic_b.tga",
                                             "dds_dxt1_height2M_header_only_128B.tga",
                                             "psd_rle_rows_short_of_width.psd" };
    struct SFile
    {
        std::string name;
        int format;
        QByteArray bytes;
    };
    std::vector<SFile> files{ { "small.bmp (64 x 64, 8 bits, made here)", FIF_BMP, DecodeBenchBmp() } };
    for (const std::string& name : names) {
        QFile file(QStringLiteral(HOSTILE_FILES "/") + QString::fromStdString(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing: %s\n", name.c_str());
            return 1;
        }
        files.push_back({ name, DecodeBenchFormat(name), file.readAll() });
    }
    std::printf("%-48s %8s %10s %10s %s\n", "file", "bytes", "median ms", "slowest", "outcome");
    double smallMedian = 0;
    for (const SFile& f : files) {
        std::vector<double> ms;
        std::string outcome;
        for (int round = 0; round <= rounds; ++round) {
            const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(f.bytes.constData()),
                                               f.bytes.size() };
            FIBITMAP* dib = nullptr;
            QString reason;
            const auto start = std::chrono::steady_clock::now();
            const ImageDecode::EOutcome got = ImageDecode::DecodeIsolated(f.format, source, 0, &dib, &reason);
            const auto end = std::chrono::steady_clock::now();
            outcome = got == ImageDecode::EOutcome::Decoded
                          ? "decoded " + std::to_string(FreeImage_GetWidth(dib)) + "x" +
                                std::to_string(FreeImage_GetHeight(dib))
                          : "refused: " + reason.toStdString();
            if (dib)
                FreeImage_Unload(dib);
            if (round > 0)
                ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        if (&f == &files.front())
            smallMedian = median;
        std::printf("%-48s %8lld %10.2f %10.2f %s\n", f.name.c_str(), (long long)f.bytes.size(), median, ms.back(),
                    outcome.c_str());
    }
    const bool met = smallMedian <= 25;
    std::printf("goal: small BMP median %.2f ms <= 25 ms: %s\n", smallMedian, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
