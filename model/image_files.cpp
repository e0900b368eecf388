#include "model/image_files.h"
#include "model/image_file_check.h"
#include "model/image_decode.h"
#include "model/image_loader.h"

#include "engine/imaging/mp_freeimage.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/file_guard.h"
#include "model/raw_development_settings.h"
#include "model/raw_layout.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <unistd.h>
#include <sys/stat.h>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

// A file's bytes: a large block marked for huge pages before the file is read
// into it (a fresh block faulted in 4 KiB pages can cost more than reading).
class CFileBytes
{
public:
    CFileBytes() = default;
    CFileBytes(const CFileBytes&) = delete;
    CFileBytes& operator=(const CFileBytes&) = delete;
    ~CFileBytes() { std::free(m_pData); }

    bool Allocate(qint64 size)
    {
        std::free(m_pData);
        m_pData = size > 0 ? static_cast<unsigned char*>(MP_AllocLarge(std::uint64_t(size))) : nullptr;
        m_Size = m_pData ? size : 0;
        return m_pData || size == 0;
    }
    unsigned char* Data() { return m_pData; }
    ImageDecode::SSource Source() const { return { m_pData, m_Size }; }

private:
    unsigned char* m_pData = nullptr;
    qint64 m_Size = 0;
};

// An image file opened through the read guard, as a stdio stream for
// FreeImage's handle functions: the checks hold for what is decoded.
class COpenImage
{
public:
    bool Open(const QString& path, QString* error)
    {
        // The descriptor stays with this class (Qt closing it is invisible to
        // the thread sanitizer, which then sees descriptor reuse as a race).
        const int fd = Helper::OpenCheckedDescriptor(path, Helper::ReadLimit::Image, error);
        if (fd < 0)
            return false;
        struct stat st;
        m_Size = ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
        m_pStream = ::fdopen(fd, "rb");
        if (!m_pStream) {
            if (fd >= 0)
                ::close(fd);
            if (error)
                *error = Tr(QT_TRANSLATE_NOOP("ImageFiles", "Die Datei %1 kann nicht geöffnet werden."))
                             .arg(QDir::toNativeSeparators(path));
            return false;
        }
        return true;
    }
    ~COpenImage()
    {
        if (m_pStream)
            std::fclose(m_pStream);
    }

    int Descriptor() const { return ::fileno(m_pStream); }
    qint64 Size() const { return m_Size; }
    fi_handle Handle() { return this; }
    FreeImageIO* IO() { return &m_IO; }
    // The whole file into memory, not cleared first (false on a short read
    // or when there is no memory for it).
    bool ReadAll(CFileBytes* bytes)
    {
        if (!bytes->Allocate(m_Size))
            return false;
        qint64 done = 0;
        while (done < m_Size) {
            const ssize_t n = ::pread(Descriptor(), bytes->Data() + done, size_t(m_Size - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += qint64(n);
        }
        return true;
    }

private:
    static COpenImage* Of(fi_handle handle) { return static_cast<COpenImage*>(handle); }
    static unsigned Read(void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        return unsigned(std::fread(buffer, size, count, Of(handle)->m_pStream));
    }
    static unsigned Write(void*, unsigned, unsigned, fi_handle) { return 0; }
    static int Seek(fi_handle handle, long offset, int origin) { return std::fseek(Of(handle)->m_pStream, offset, origin); }
    static long Tell(fi_handle handle) { return std::ftell(Of(handle)->m_pStream); }

    qint64 m_Size = 0;
    FILE* m_pStream = nullptr;
    FreeImageIO m_IO = { Read, Write, Seek, Tell };
};

thread_local QString t_LastLoadError;

// FreeImage checks every file with a TIFF signature, and every file no other
// format claims, with LibRaw, which aborts on damaged files. In this process
// its RAW plugin stays off: a camera RAW file is told by its extension and
// confirmed by a header read in the isolated decoder's child process (which
// turns the plugin on for itself).
void TurnRawSniffingOff()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { FreeImage_SetPluginEnabled(FIF_RAW, FALSE); });
}

// Whether the TIFF-based RAW file holds raw data (a colour filter array or
// linear raw with a size), or a directory with a layout field whose values
// are not all in the file or that LibRaw reads otherwise than its type
// gives it.
bool HoldsRawData(const ImageDecode::SSource& file)
{
    const RawLayout::SFile layout = RawLayout::Read(RawLayout::MemoryBytes(file.data, file.size), file.size);
    return RawLayout::FirstRefusedEntry(layout) ||
           std::any_of(layout.directories.begin(), layout.directories.end(),
                       [](const RawLayout::SDirectory& d) { return d.raw; });
}

bool HasRawExtension(const QString& path)
{
    static const QStringList s_Extensions =
        QString::fromLatin1(FreeImage_GetFIFExtensionList(FIF_RAW)).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return dot > slash && dot >= 0 && s_Extensions.contains(path.mid(dot + 1).toLower());
}

} // namespace

int FreeImageGetFileType(const QString& path, int size)
{
    TurnRawSniffingOff();
    COpenImage file;
    if (!file.Open(path, nullptr))
        return -1;
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(file.IO(), file.Handle(), size);
    if ((fif == FIF_TIFF || fif == FIF_UNKNOWN) && HasRawExtension(path)) {
        CFileBytes bytes;
        FIBITMAP* header = nullptr;
        bool decoderFailed = false;
        if (file.ReadAll(&bytes) &&
            ImageDecode::DecodeIsolated(FIF_RAW, bytes.Source(), FIF_LOAD_NOPIXELS, &header, nullptr,
                                        &decoderFailed) == ImageDecode::EOutcome::Decoded) {
            FreeImage_Unload(header);
            return FIF_RAW;
        }
        // A RAW decoder that died on the file has not said it is none: its
        // refusal, not another reader's picture. Nor has one that did not
        // take the raw data the file holds (a layout field skipped past the
        // file's end, or of another type read as an offset): the check's
        // refusal naming it, or the decoder's, never the preview as the photo.
        if (decoderFailed || HoldsRawData(bytes.Source()))
            return FIF_RAW;
    }
    return fif == FIF_UNKNOWN ? -1 : int(fif);
}

int FreeImageGetFIFFromFilename(const QString& path)
{
    TurnRawSniffingOff();
    if (HasRawExtension(path))
        return FIF_RAW;
    // FreeImage walks its extension lists with strtok, which is not safe on
    // several loader threads at once.
    static QMutex s_Lock;
    const QByteArray name = QFile::encodeName(path);
    QMutexLocker lock(&s_Lock);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(name.constData());
    return fif == FIF_UNKNOWN ? -1 : int(fif);
}

FIBITMAP* FreeImageLoad(int format, const QString& path, int flags)
{
    return format < 0 ? nullptr : LoadImageFileChecked(format, path, flags, nullptr);
}

FIBITMAP* LoadImageFileChecked(int format, const QString& path, int flags, QString* error)
{
    const QString name = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& text) -> FIBITMAP* {
        if (error)
            *error = text;
        return nullptr;
    };
    auto damaged = [&](const QString& reason) {
        return fail(Tr(QT_TRANSLATE_NOOP("ImageFiles", "Die Bilddatei %1 ist beschädigt oder unvollständig: %2."))
                        .arg(name, reason));
    };
    COpenImage file;
    QString refusal;
    if (!file.Open(path, &refusal))
        return fail(refusal);
    if (format < 0 || !FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format)))
        return fail(Tr(QT_TRANSLATE_NOOP("ImageFiles", "Die Datei %1 ist kein lesbares Bild.")).arg(name));
    QString reason;
    // what the file's coded data can hold at most: the isolated decoder
    // refuses a larger image
    qint64 maxPixels = -1;
    if (!ImageFileCheck::CheckStructure(file.Descriptor(), file.Size(), format, flags & FIF_LOAD_NOPIXELS, &reason,
                                        &maxPixels))
        return damaged(reason);
    CFileBytes bytes;
    if (!file.ReadAll(&bytes))
        return damaged(ImageDecode::ReasonShortFile());
    ImageDecode::SSource source = bytes.Source();
    source.maxPixels = maxPixels;
    FIBITMAP* bitmap = nullptr;
    if (ImageDecode::Decode(format, source, flags, &bitmap, &reason) == ImageDecode::EOutcome::Decoded && bitmap)
        return bitmap;
    if (bitmap)
        FreeImage_Unload(bitmap);
    if (reason.isEmpty())
        return fail(Tr(QT_TRANSLATE_NOOP("ImageFiles", "Die Bilddatei %1 kann nicht gelesen werden.")).arg(name));
    return damaged(reason);
}

QString LastImageLoadError()
{
    return t_LastLoadError;
}

void SetLastImageLoadError(const QString& error)
{
    t_LastLoadError = error;
}

int FreeImageSave(int format, FIBITMAP* bitmap, const QString& path, int flags)
{
    if (format < 0 || !bitmap)
        return 0;
    return FreeImage_Save(FREE_IMAGE_FORMAT(format), bitmap, QFile::encodeName(path).constData(), flags) ? 1 : 0;
}

void SaveRGB48AsJpeg(const QString& path, const unsigned short* image, int flags, int width, int height)
{
    if (!image || width <= 0 || height <= 0 || !path.toLower().endsWith(QLatin1String(".jpg")))
        return;
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_BITMAP, width, height, 24);
    if (!bitmap)
        return;
    for (int i = 0; i < height; ++i) {
        // FreeImage counts rows from the bottom and stores blue, green, red.
        const unsigned short* source = image + size_t(height - 1 - i) * size_t(width) * 3;
        BYTE* line = FreeImage_GetScanLine(bitmap, i);
        for (int x = 0; x < width; ++x) {
            line[3 * x + FI_RGBA_BLUE] = BYTE(source[3 * x + 2] >> 8);
            line[3 * x + FI_RGBA_GREEN] = BYTE(source[3 * x + 1] >> 8);
            line[3 * x + FI_RGBA_RED] = BYTE(source[3 * x] >> 8);
        }
    }
    FreeImageSave(FIF_JPEG, bitmap, path, flags);
    FreeImage_Unload(bitmap);
}

namespace {

constexpr WORD c_wOrientationTag = 0x0112;


// Average luminance of a RAW file's embedded camera preview; -1 when the file
// has none or it cannot be converted.
float MeasurePreviewLuminance(const QString& path, int format)
{
    FIBITMAP* preview = FreeImageLoad(format, path, RAW_PREVIEW);
    if (!preview)
        return -1.0f;
    // Widened by FreeImage, not by ConvertFIBitmapToRGB48, which would also set
    // the engine's luminance weights from a loader thread.
    FIBITMAP* rgb = FreeImage_ConvertToRGB16(preview);
    FreeImage_Unload(preview);
    if (!rgb)
        return -1.0f;
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    float lum = -1.0f;
    if (w > 0 && h > 0) {
        std::vector<uint16_t> block(size_t(w) * size_t(h) * 3);
        for (int y = 0; y < h; ++y)
            std::memcpy(block.data() + size_t(y) * size_t(w) * 3, FreeImage_GetScanLine(rgb, y), size_t(w) * 6);
        lum = MP_UI_GetAverageLuminance(float(w), float(h), block.data());
    }
    FreeImage_Unload(rgb);
    return lum;
}

// The EXIF orientation 1..8 of the bitmap; 0 without a readable tag.
int ExifOrientation(FIBITMAP* bitmap)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag)
        return 0;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1 || !FreeImage_GetTagValue(tag))
        return 0;
    const int value = *static_cast<const WORD*>(FreeImage_GetTagValue(tag));
    return value >= 1 && value <= 8 ? value : 0;
}

// Records that the pixels are upright: an existing orientation tag becomes 1,
// so that a later turn by the tag does not turn them again.
void MarkUpright(FIBITMAP* bitmap)
{
    if (ExifOrientation(bitmap) <= 1)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    const WORD upright = 1;
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, c_wOrientationTag);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, sizeof(WORD));
    FreeImage_SetTagValue(tag, &upright);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", tag);
    FreeImage_DeleteTag(tag);
}

} // namespace



FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance)
{
    if (previewLuminance)
        *previewLuminance = -1.0f;
    QString error;
    FIBITMAP* bitmap = nullptr;
    const int format = ReadableImageFormat(path, &error);
    if (format == FIF_JPEG) {
        bitmap = LoadImageFileChecked(format, path, JPEG_ACCURATE | JPEG_EXIFROTATE, &error);
        // FreeImage turns the pixels but keeps the tag.
        if (bitmap)
            MarkUpright(bitmap);
    } else if (format == FIF_RAW) {
        float lum = -1.0f;
        if (previewLuminance && RawDevelopmentSettings::Current().isRAWjpgprvlum())
            lum = MeasurePreviewLuminance(path, format);
        bitmap = LoadImageFileChecked(format, path, RAW_DEFAULT, &error);
        if (previewLuminance)
            *previewLuminance = lum;
    } else if (format >= 0) {
        bitmap = LoadImageFileChecked(format, path, 0, &error);
    }
    SetLastImageLoadError(bitmap ? QString() : error);
    return bitmap;
}

FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap)
{
    if (!bitmap || !RawDevelopmentSettings::Current().isOrientation())
        return bitmap;
    // Per orientation: the counter-clockwise turn of FreeImage_Rotate, then a
    // horizontal mirror (2, 4, 5, 7) or none.
    struct STurn
    {
        double angle;
        bool mirror;
    };
    static const STurn c_Turns[9] = { { 0, false },  { 0, false },   { 0, true },   { 180, false }, { 180, true },
                                      { -90, true }, { -90, false }, { 90, true },  { 90, false } };
    const int orientation = ExifOrientation(bitmap);
    if (orientation <= 1)
        return bitmap;
    const STurn turn = c_Turns[orientation];
    FIBITMAP* result = bitmap;
    if (turn.angle != 0.0) {
        FIBITMAP* turned = FreeImage_Rotate(bitmap, turn.angle);
        if (!turned)
            return bitmap;
        FreeImage_CloneMetadata(turned, bitmap);
        FreeImage_Unload(bitmap);
        result = turned;
    }
    if (turn.mirror)
        FreeImage_FlipHorizontal(result);
    MarkUpright(result);
    return result;
}
