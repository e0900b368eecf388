#pragma once
// Decoding under two heap fills (heap_fill_child.h): the current case runs
// again in two fresh processes of the test program, each decoding the same
// files after the heap was filled with one byte. A pixel a decoder leaves
// unwritten then differs between the two.
//
//   TEST(Suite, Case)
//   {
//       if (TestSupport::DecodeAsHeapFillChild(decode))
//           return;                                  // this process is a child
//       ... write the files ...
//       const auto results = TestSupport::DecodeUnderTwoHeapFills(paths, &failure);
//   }

#include "heap_fill_child.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace TestSupport {

// What one decode gave.
struct SFillDecoded
{
    bool loaded = false;
    QString error;
    quint32 width = 0, height = 0, bpp = 0;
    qint32 type = 0;
    QByteArray pixels; // the scan lines without their padding, bottom-up
    QByteArray palette; // the colours used, then the transparency table

    bool operator==(const SFillDecoded& other) const
    {
        return loaded == other.loaded && error == other.error && width == other.width && height == other.height &&
               bpp == other.bpp && type == other.type && pixels == other.pixels && palette == other.palette;
    }
    // The bytes of row y counted from the top.
    QByteArray Row(quint32 y) const
    {
        const qsizetype line = height ? pixels.size() / qsizetype(height) : 0;
        return pixels.mid(qsizetype(height - 1 - y) * line, line);
    }
};

using THeapFillDecoder = std::function<FIBITMAP*(const QString& path, QString* error)>;

namespace HeapFillDetail {

inline void WriteResult(QDataStream& out, const SFillDecoded& r)
{
    out << r.loaded << r.error << r.width << r.height << r.bpp << r.type << r.pixels << r.palette;
}

inline void ReadResult(QDataStream& in, SFillDecoded* r)
{
    in >> r->loaded >> r->error >> r->width >> r->height >> r->bpp >> r->type >> r->pixels >> r->palette;
}

} // namespace HeapFillDetail

// In a child started by DecodeUnderTwoHeapFills: decodes every file named to
// it with decode and writes what it got; true then (the case is done in this
// process). False in an ordinary run.
inline bool DecodeAsHeapFillChild(const THeapFillDecoder& decode)
{
    return RunAsHeapFillChild([&](const QString& path) {
        SFillDecoded r;
        FIBITMAP* bitmap = decode(path, &r.error);
        if (bitmap) {
            r.loaded = true;
            r.width = FreeImage_GetWidth(bitmap);
            r.height = FreeImage_GetHeight(bitmap);
            r.bpp = FreeImage_GetBPP(bitmap);
            r.type = qint32(FreeImage_GetImageType(bitmap));
            const unsigned line = FreeImage_GetLine(bitmap);
            for (unsigned y = 0; y < r.height; ++y)
                r.pixels.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(bitmap, int(y))), qsizetype(line));
            if (const RGBQUAD* palette = FreeImage_GetPalette(bitmap))
                r.palette.append(reinterpret_cast<const char*>(palette),
                                 qsizetype(FreeImage_GetColorsUsed(bitmap) * sizeof(RGBQUAD)));
            r.palette.append(reinterpret_cast<const char*>(FreeImage_GetTransparencyTable(bitmap)),
                             qsizetype(FreeImage_GetTransparencyCount(bitmap)));
            FreeImage_Unload(bitmap);
        }
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        HeapFillDetail::WriteResult(out, r);
        return bytes;
    });
}

// The current case run in two children, fill 0x55 and 0xaa: what each gave
// for every file (in order; empty with *failure set when a child failed).
inline std::vector<std::array<SFillDecoded, 2>> DecodeUnderTwoHeapFills(const QStringList& paths, QString* failure)
{
    const std::vector<std::array<QByteArray, 2>> raw = RunUnderTwoHeapFills(paths, failure);
    std::vector<std::array<SFillDecoded, 2>> results(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        for (size_t k = 0; k < 2; ++k) {
            QDataStream in(raw[i][k]);
            HeapFillDetail::ReadResult(in, &results[i][k]);
            if (in.status() != QDataStream::Ok) {
                *failure = QStringLiteral("the child with fill %1 wrote too little").arg(k ? 0xaa : 0x55);
                return {};
            }
        }
    return results;
}

} // namespace TestSupport
