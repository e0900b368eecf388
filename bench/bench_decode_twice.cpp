// What the decoder program's second decode costs: a 24 MP DNG (6000 x 4000,
// 12-bit RGGB mosaic, made here with the tests' DNG writer), uncompressed
// in strips and lossless JPEG in 400 x 400 tiles, loaded by
// ImageDecode::DecodeIsolated as the program loads a RAW file (RAW_DEFAULT)
// from the call to the bitmap back in this process: with the check (the
// picture decoded twice under two heap fills and compared) and decoded
// once (the test hook EChildFaultForTests::SingleDecode). Per file and way:
// the median and slowest of TARVO_BENCH_REPEAT rounds (default 3) after one
// round that is not counted; the two ways alternate round by round.
//
// Goal: with the check at most 2.2 times the single decode, for each file.
// Exit code 1 when a goal misses or a file does not load.
#include "bench_quiet.h"

#include "model/image_decode.h"
#include "model/image_decode_isolated.h"
#include "tests/support/dng_file.h"

#include <FreeImage.h>
#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int c_iWidth = 6000, c_iHeight = 4000, c_iTile = 400;

// A photograph-like mosaic: smooth light, edges and a little noise.
uint16_t TwiceSample(int x, int y)
{
    x = std::min(x, c_iWidth - 1);
    y = std::min(y, c_iHeight - 1);
    uint32_t h = uint32_t(x) * 0x9e3779b1u ^ uint32_t(y) * 0x85ebca77u;
    h ^= h >> 15;
    const int noise = int(h & 31) - 16;
    const int light = 600 + (x * 2000) / c_iWidth + (y * 1000) / c_iHeight;
    const int band = ((x / 300 + y / 200) & 1) ? 400 : 0;
    const int colour = (x & 1) + (y & 1) * 2; // R, G, G, B
    return uint16_t(std::clamp(light + band + noise - colour * 150, 0, 4095));
}

QByteArray TwiceUncompressed()
{
    TestSupport::SDngRaw raw = TestSupport::DngRawLayout(c_iWidth, c_iHeight, 1, false, c_iWidth, 256);
    for (int y0 = 0; y0 < c_iHeight; y0 += 256) {
        const int rows = std::min(256, c_iHeight - y0);
        QByteArray strip(qsizetype(rows) * c_iWidth * 2, '\0');
        char* p = strip.data();
        for (int y = y0; y < y0 + rows; ++y)
            for (int x = 0; x < c_iWidth; ++x) {
                const uint16_t v = TwiceSample(x, y);
                *p++ = char(v & 0xff);
                *p++ = char(v >> 8);
            }
        raw.units.push_back(strip);
    }
    return TestSupport::DngFile(raw);
}

QByteArray TwiceLosslessJpeg()
{
    TestSupport::SDngRaw raw = TestSupport::DngRawLayout(c_iWidth, c_iHeight, 7, true, c_iTile, c_iTile);
    for (int y0 = 0; y0 < c_iHeight; y0 += c_iTile)
        for (int x0 = 0; x0 < c_iWidth; x0 += c_iTile)
            raw.units.push_back(TestSupport::CfaLosslessJpegUnit(x0, y0, c_iTile, c_iTile, TwiceSample));
    return TestSupport::DngFile(raw);
}

} // namespace

int main()
{
    const int rounds = std::max(1, BenchRepeats(3));
    struct SFile
    {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<SFile> files = { { "24 MP DNG, uncompressed strips", TwiceUncompressed() },
                                       { "24 MP DNG, lossless JPEG tiles", TwiceLosslessJpeg() } };
    std::printf("%-34s %10s %12s %10s %12s %10s %7s\n", "file", "MB", "single ms", "slowest", "checked ms", "slowest",
                "ratio");
    bool met = true;
    for (const SFile& f : files) {
        std::vector<double> ms[2];
        std::string failure;
        for (int round = 0; round <= rounds && failure.empty(); ++round)
            for (int checked = 0; checked < 2; ++checked) {
                ImageDecode::SetIsolatedChildrenFaultForTests(checked ? ImageDecode::EChildFaultForTests::None
                                                                      : ImageDecode::EChildFaultForTests::SingleDecode);
                const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(f.bytes.constData()),
                                                   f.bytes.size() };
                FIBITMAP* dib = nullptr;
                QString reason;
                const auto start = std::chrono::steady_clock::now();
                const ImageDecode::EOutcome got = ImageDecode::DecodeIsolated(FIF_RAW, source, RAW_DEFAULT, &dib, &reason);
                const auto end = std::chrono::steady_clock::now();
                if (got != ImageDecode::EOutcome::Decoded || !dib || FreeImage_GetWidth(dib) != unsigned(c_iWidth))
                    failure = "not loaded: " + reason.toStdString();
                if (dib)
                    FreeImage_Unload(dib);
                if (round > 0)
                    ms[checked].push_back(std::chrono::duration<double, std::milli>(end - start).count());
            }
        ImageDecode::SetIsolatedChildrenFaultForTests(ImageDecode::EChildFaultForTests::None);
        if (!failure.empty()) {
            std::printf("%-34s %s\n", f.name, failure.c_str());
            met = false;
            continue;
        }
        for (auto& m : ms)
            std::sort(m.begin(), m.end());
        const double single = ms[0][ms[0].size() / 2], checked = ms[1][ms[1].size() / 2];
        const double ratio = checked / single;
        std::printf("%-34s %10.1f %12.1f %10.1f %12.1f %10.1f %7.2f\n", f.name, double(f.bytes.size()) / 1e6, single,
                    ms[0].back(), checked, ms[1].back(), ratio);
        const bool fileMet = ratio <= 2.2;
        std::printf("goal: %s checked %.1f ms <= 2.2 x single %.1f ms: %s\n", f.name, checked, single,
                    fileMet ? "met" : "MISSED");
        met = met && fileMet;
    }
    return met ? 0 : 1;
}
