#include "model/image_decode.h"

#include "engine/imaging/mp_freeimage.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

QString IsolatedTr(const char* text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

// The file in memory as a FreeImage handle; notes reads past the end.
class CMemoryHandle
{
public:
    explicit CMemoryHandle(const ImageDecode::SSource& file) : m_File(file) {}

    fi_handle Handle() { return this; }
    FreeImageIO* IO() { return &m_IO; }
    void Rewind()
    {
        m_iPos = 0;
        m_bShortRead = false;
    }
    bool ShortRead() const { return m_bShortRead; }

private:
    static CMemoryHandle* Of(fi_handle handle) { return static_cast<CMemoryHandle*>(handle); }
    static unsigned Read(void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        CMemoryHandle* self = Of(handle);
        if (size == 0 || count == 0)
            return 0;
        const qint64 left = std::max<qint64>(0, self->m_File.size - self->m_iPos);
        const qint64 items = std::min<qint64>(qint64(count), left / qint64(size));
        if (items > 0)
            std::memcpy(buffer, self->m_File.data + self->m_iPos, size_t(items) * size);
        self->m_iPos += items * qint64(size);
        if (items < qint64(count))
            self->m_bShortRead = true;
        return unsigned(items);
    }
    static unsigned Write(void*, unsigned, unsigned, fi_handle) { return 0; }
    static int Seek(fi_handle handle, long offset, int origin)
    {
        CMemoryHandle* self = Of(handle);
        const qint64 base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? self->m_iPos : self->m_File.size;
        const qint64 target = base + qint64(offset);
        if (target < 0)
            return -1;
        self->m_iPos = target;
        return 0;
    }
    static long Tell(fi_handle handle) { return long(Of(handle)->m_iPos); }

    ImageDecode::SSource m_File;
    qint64 m_iPos = 0;
    bool m_bShortRead = false;
    FreeImageIO m_IO = { Read, Write, Seek, Tell };
};

// Decoder messages that tell of damaged or missing data. Other messages
// (notes about odd but harmless metadata) do not fail a load.
bool IsDamageMessage(FREE_IMAGE_FORMAT format, const std::string& message)
{
    const QString text = QString::fromLocal8Bit(message.c_str()).toLower();
    // Bytes after the last scan are harmless: the image itself is complete.
    if (format == FIF_JPEG && text.contains(QLatin1String("before marker 0xd9")))
        return false;
    static const char* const c_Damage[] = { "premature", "corrupt", "eof",     "end of file", "read error",
                                            "truncat",   "incomplete", "does not end", "too short", "error",
                                            "invalid",   "unexpected", "bad" };
    for (const char* word : c_Damage)
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

// Decoders that fill a buffer of a fixed size and so ask past the end of
// every intact file.
bool DecoderReadsAheadInBlocks(FREE_IMAGE_FORMAT format)
{
    switch (format) {
    case FIF_JPEG:
    case FIF_J2K:
    case FIF_JP2:
    case FIF_RAW:
    case FIF_JXR:
    case FIF_TARGA:
    case FIF_PCX:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace ImageDecode {

EOutcome DecodeIsolated(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { MP_InstallFreeImageMessageHandler(); });
    *bitmap = nullptr;
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(format);
    if (format < 0 || !FreeImage_FIFSupportsReading(fif))
        return damaged(IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "kein lesbares Bildformat")));
    CMemoryHandle handle(file);
    MP_FreeImageMessageCapture capture;
    // The declared size first, where the decoder can read it alone: a header
    // that lies must not allocate gigabytes.
    if (!(flags & FIF_LOAD_NOPIXELS) && fif != FIF_JPEG && FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = FreeImage_LoadFromHandle(fif, handle.IO(), handle.Handle(), flags | FIF_LOAD_NOPIXELS);
        handle.Rewind();
        if (header) {
            const qint64 width = FreeImage_GetWidth(header), height = FreeImage_GetHeight(header);
            const qint64 bpp = FreeImage_GetBPP(header);
            FreeImage_Unload(header);
            QString why;
            if (!AllowedDecodedSize(width, height, bpp, file.size, &why))
                return damaged(why);
        }
    }
    FIBITMAP* decoded = FreeImage_LoadFromHandle(fif, handle.IO(), handle.Handle(), flags);
    QString damage;
    // A decoder that ran out of bytes decoded what the file does not hold
    // (those that read ahead in blocks stop at the end by design).
    if (decoded && handle.ShortRead() && !DecoderReadsAheadInBlocks(fif) && !(flags & FIF_LOAD_NOPIXELS))
        damage = IsolatedTr("die Datei endet vor dem Ende der Bilddaten");
    for (const auto& [messageFormat, message] : capture.m_Messages)
        if (IsDamageMessage(messageFormat, message)) {
            damage = QString::fromLocal8Bit(message.c_str()).trimmed();
            break;
        }
    if (!damage.isEmpty()) {
        if (decoded)
            FreeImage_Unload(decoded);
        return damaged(damage);
    }
    if (!decoded)
        return damaged(QString());
    *bitmap = decoded;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
