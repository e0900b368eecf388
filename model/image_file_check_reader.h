#pragma once
// What the structure checks of image files share (model/image_file_check*.cpp):
// reads at offsets of the open file, a buffered stream for walking coded
// data, byte order helpers and the refusal texts.

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <unistd.h>

namespace ImageFileCheck {

inline QString FileCheckTr(const char* text)
{
    return QCoreApplication::translate("ImageFileCheck", text);
}

// Reads at absolute offsets of the open file.
class CReader
{
public:
    CReader(int fd, qint64 size) : m_iFd(fd), m_iSize(size) {}

    qint64 Size() const { return m_iSize; }

    bool Read(qint64 offset, void* data, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset > m_iSize || length > m_iSize - offset)
            return false;
        auto* out = static_cast<char*>(data);
        while (length > 0) {
            const ssize_t n = ::pread(m_iFd, out, size_t(std::min<qint64>(length, 1 << 24)), off_t(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            out += n;
            offset += n;
            length -= n;
        }
        return true;
    }

private:
    int m_iFd;
    qint64 m_iSize;
};

// Sequential reading through a buffer, for walking compressed data.
class CStream
{
public:
    CStream(const CReader& reader, qint64 offset)
        : m_Reader(reader), m_iBufStart(offset),
          m_Buffer(size_t(std::clamp<qint64>(reader.Size() - offset, 1, 1 << 20)))
    {
    }

    qint64 Pos() const { return m_iBufStart + m_iBufPos; }

    // Moves to an offset of the file (kept within the buffer when it holds it).
    bool Seek(qint64 offset)
    {
        if (offset < 0 || offset > m_Reader.Size())
            return false;
        if (offset >= m_iBufStart && offset <= m_iBufStart + m_iBufLen) {
            m_iBufPos = offset - m_iBufStart;
        } else {
            m_iBufStart = offset;
            m_iBufPos = m_iBufLen = 0;
        }
        return true;
    }

    bool Byte(uint8_t* value)
    {
        if (m_iBufPos >= m_iBufLen && !Fill())
            return false;
        *value = uint8_t(m_Buffer[size_t(m_iBufPos++)]);
        return true;
    }

    bool Skip(qint64 count)
    {
        const qint64 target = Pos() + count;
        if (count < 0 || target > m_Reader.Size())
            return false;
        if (target <= m_iBufStart + m_iBufLen) {
            m_iBufPos = target - m_iBufStart;
        } else {
            m_iBufStart = target;
            m_iBufPos = m_iBufLen = 0;
        }
        return true;
    }

private:
    bool Fill()
    {
        const qint64 start = m_iBufStart + m_iBufLen;
        const qint64 n = std::min<qint64>(qint64(m_Buffer.size()), m_Reader.Size() - start);
        if (n <= 0 || !m_Reader.Read(start, m_Buffer.data(), n))
            return false;
        m_iBufStart = start;
        m_iBufLen = n;
        m_iBufPos = 0;
        return true;
    }

    const CReader& m_Reader;
    qint64 m_iBufStart;
    std::vector<char> m_Buffer;
    qint64 m_iBufLen = 0;
    qint64 m_iBufPos = 0;
};

inline uint32_t BE32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint16_t BE16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}
inline uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
inline uint16_t LE16(const uint8_t* p)
{
    return uint16_t(p[1] << 8 | p[0]);
}
inline uint64_t LE64(const uint8_t* p)
{
    return uint64_t(LE32(p + 4)) << 32 | LE32(p);
}

inline QString ShortFile()
{
    return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck", "die Datei ist kürzer, als ihre Kopfdaten angeben"));
}
inline QString BadHeader()
{
    return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck", "ungültige Kopfdaten"));
}
inline QString BadData()
{
    return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck", "ungültige komprimierte Bilddaten"));
}
inline QString SizeNotForFile()
{
    return FileCheckTr(
        QT_TRANSLATE_NOOP("ImageFileCheck", "die angegebene Bildgröße passt nicht zur Dateigröße"));
}
inline QString NotEnoughData()
{
    return FileCheckTr(QT_TRANSLATE_NOOP("ImageFileCheck", "die Bilddaten decken das Bild nicht ab"));
}

inline bool Fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// The checks of image_file_check_tiff.cpp and image_file_check_more.cpp.
// Each sets *maxPixels to the most pixels the file's coded data can stand
// for (-1: no bound) when it passes.

// TIFF: the first directory (what FreeImage decodes). A camera RAW file with
// a TIFF header (raw): every image directory of the IFD0 chain and their
// SubIFDs; the bound is the largest image one of them holds, twice over (a
// RAW developer stretches pixels of an aspect other than 1 by up to two).
bool CheckTiff(const CReader& r, bool raw, QString* reason, qint64* maxPixels);
bool HasTiffHeader(const CReader& r);
bool CheckXpm(const CReader& r, QString* reason, qint64* maxPixels);
bool CheckSgi(const CReader& r, bool headerOnly, QString* reason, qint64* maxPixels);
bool CheckHdr(const CReader& r, QString* reason, qint64* maxPixels);
// DDS, IFF, XBM, Koala and MNG: FreeImage allocates what their headers
// declare before it reads any pixel data (it reads no header alone). Where
// FreeImage gives no image for a variant, they pass with a bound of 0.
bool CheckDds(const CReader& r, QString* reason, qint64* maxPixels);
bool CheckIff(const CReader& r, QString* reason, qint64* maxPixels);
bool CheckXbm(const CReader& r, QString* reason, qint64* maxPixels);
bool CheckKoala(const CReader& r, QString* reason, qint64* maxPixels);
bool CheckMng(const CReader& r, QString* reason, qint64* maxPixels);

} // namespace ImageFileCheck
