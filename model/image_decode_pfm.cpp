#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"

#include <FreeImage.h>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <cstring>

// Portable float maps: "PF" (RGB) or "Pf" (grey), width, height and a scale
// whose sign gives the byte order (negative: little-endian), then one
// whitespace character and the rows of 32-bit floats from the bottom row up.
// That is FreeImage's own row order: the file's first row is scan line 0.
// FIT_RGBF or FIT_FLOAT as FreeImage's loader gives them; the scale's size is
// not applied (nor is it by FreeImage).

namespace {

bool PfmSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Header tokens: whitespace and '#' comment lines before each, a token ends
// at whitespace. pos is left on the character after the token.
class CPfmHeader
{
public:
    explicit CPfmHeader(const ImageDecode::SSource& file) : m_File(file) {}

    // A decimal count 1..2^31-1 without sign; false on anything else.
    bool Count(qint64* value)
    {
        QByteArray token;
        if (!Token(&token) || token.size() > 10)
            return false;
        qint64 v = 0;
        for (char c : token) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        if (v < 1 || v > 0x7fffffff)
            return false;
        *value = v;
        return true;
    }
    // A finite decimal number (the scale).
    bool Number(double* value)
    {
        QByteArray token;
        if (!Token(&token) || token.size() > 32)
            return false;
        for (char c : token)
            if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
                return false;
        bool ok = false;
        const double v = token.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
        *value = v;
        return true;
    }
    // After the last token: one whitespace character, then the rows of
    // rasterBytes (a CR LF pair when the rows fill the rest exactly after it).
    bool RasterStart(qint64 rasterBytes, qint64* start) const
    {
        if (m_iPos >= m_File.size || !PfmSpace(m_File.data[m_iPos]))
            return false;
        *start = m_iPos + 1;
        if (m_File.data[m_iPos] == '\r' && *start < m_File.size && m_File.data[*start] == '\n' &&
            m_File.size - *start - 1 == rasterBytes)
            ++*start;
        return true;
    }
    void Skip(qint64 bytes) { m_iPos += bytes; }

private:
    bool Token(QByteArray* token)
    {
        for (;;) {
            if (m_iPos >= m_File.size)
                return false;
            const unsigned char c = m_File.data[m_iPos];
            if (c == '#') {
                while (m_iPos < m_File.size && m_File.data[m_iPos] != '\n' && m_File.data[m_iPos] != '\r')
                    ++m_iPos;
            } else if (PfmSpace(c)) {
                ++m_iPos;
            } else {
                break;
            }
        }
        const qint64 begin = m_iPos;
        while (m_iPos < m_File.size && !PfmSpace(m_File.data[m_iPos]) && m_iPos - begin <= 32)
            ++m_iPos;
        *token = QByteArray(reinterpret_cast<const char*>(m_File.data + begin), int(m_iPos - begin));
        return true;
    }

    const ImageDecode::SSource& m_File;
    qint64 m_iPos = 0;
};

} // namespace

namespace ImageDecode {

EOutcome DecodePfm(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    *bitmap = nullptr;
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    if (!file.data || file.size < 3)
        return damaged(ReasonShortFile());
    if (file.data[0] != 'P' || (file.data[1] != 'F' && file.data[1] != 'f'))
        return damaged(ReasonBadHeader());
    const bool rgb = file.data[1] == 'F';
    CPfmHeader header(file);
    header.Skip(2);
    qint64 width = 0, height = 0;
    double scale = 0.0;
    if (!header.Count(&width) || !header.Count(&height) || !header.Number(&scale))
        return damaged(ReasonBadHeader());
    const int channels = rgb ? 3 : 1;
    QString why;
    if (!AllowedDecodedSize(width, height, 32 * channels, file.size, &why))
        return damaged(why);
    const qint64 rowBytes = width * channels * 4;
    qint64 start = 0;
    if (!header.RasterStart(rowBytes * height, &start))
        return damaged(ReasonBadHeader());
    // every row there before anything is allocated
    if (rowBytes * height > file.size - start)
        return damaged(ReasonShortFile());

    const bool headerOnly = (flags & FIF_LOAD_NOPIXELS) == FIF_LOAD_NOPIXELS;
    FIBITMAP* dib = FreeImage_AllocateHeaderT(headerOnly, rgb ? FIT_RGBF : FIT_FLOAT, int(width), int(height),
                                              32 * channels, 0, 0, 0);
    if (!dib)
        return damaged(ReasonNoMemory());
    if (!headerOnly) {
        const bool swap = (scale < 0.0) != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        const unsigned char* row = file.data + start;
        for (qint64 y = 0; y < height; ++y, row += rowBytes) {
            BYTE* line = FreeImage_GetScanLine(dib, int(y));
            if (!swap) {
                std::memcpy(line, row, size_t(rowBytes));
                continue;
            }
            for (qint64 i = 0; i < rowBytes; i += 4) {
                quint32 v;
                std::memcpy(&v, row + i, 4);
                v = qbswap(v);
                std::memcpy(line + i, &v, 4);
            }
        }
    }
    AttachMetadata(file, dib);
    *bitmap = dib;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
