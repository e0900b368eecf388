#pragma once
// An 8-bit BMP re-encoded with run-length coding: encoded runs, an end of
// line between rows and an end of bitmap after the last (FreeImage's own RLE
// writer ends the last row with an end of line its reader refuses).

#include <QByteArray>

#include <cstdint>

namespace TestSupport {

inline QByteArray BmpToRle8(const QByteArray& raw)
{
    auto le32 = [&](qsizetype at) {
        return uint32_t(uint8_t(raw[at])) | uint32_t(uint8_t(raw[at + 1])) << 8 | uint32_t(uint8_t(raw[at + 2])) << 16 |
               uint32_t(uint8_t(raw[at + 3])) << 24;
    };
    auto put32 = [](QByteArray& d, qsizetype at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + i] = char(v >> (8 * i));
    };
    const uint32_t offset = le32(10);
    const int width = int(le32(18)), height = int(le32(22));
    const int rowBytes = (width + 3) / 4 * 4;
    QByteArray data;
    for (int y = 0; y < height; ++y) {
        const char* row = raw.constData() + offset + qsizetype(y) * rowBytes;
        for (int x = 0; x < width;) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x])
                ++run;
            data.append(char(run));
            data.append(row[x]);
            x += run;
        }
        if (y + 1 < height)
            data.append(QByteArray("\0\0", 2));
    }
    data.append(QByteArray("\0\1", 2));
    QByteArray out = raw.left(offset) + data;
    put32(out, 2, uint32_t(out.size()));
    put32(out, 30, 1);
    put32(out, 34, uint32_t(data.size()));
    return out;
}

} // namespace TestSupport
