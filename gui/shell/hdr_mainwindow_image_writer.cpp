// The result writer: a 16-bit RGB image (or the 32-bit fusion of the series)
// cropped, subtitled and scaled on request, converted to the bit depth of
// the file name's extension and saved with the metadata of a source image.
// A file is written under a temporary name in its folder and renamed when
// complete, so a failed save leaves an earlier file as it was.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/display/mp_render.h"
#include "engine/fusion/mp_hdr32.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/file_guard.h"
#include "foundation/progress.h"
#include "gui/shell/image_file_metadata.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/fusion_services.h"
#include "model/image_files.h"
#include "model/image_loader.h"

#include <FreeImage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Takes pixels to a finished file in stages. writeImageFile picks a row of c_Formats by the end of
// the name, crops and scales, and fills a FreeImage bitmap of the matching depth;
// writeFloatImageFile starts with a bitmap already made. Both hand over to SaveThroughTemporary,
// which encodes, checks, adds metadata and renames. The encoder writes through CFileSink, so a
// write error shows only after the encoder has returned. The values here name the group of options
// that imageSaveFlags reads for a format.
enum EFlags
{
    eFLAGS_NONE,
    eFLAGS_TIFF,
    eFLAGS_PNG,
    eFLAGS_PNG8,
    eFLAGS_JPEG,
    eFLAGS_WEBP,
    eFLAGS_EXR
};

struct SWriteFormat
{
    const char* szExtension;   // compared with the lower-case name's end
    int iBits;                 // 8, 16 or 32 (float)
    FREE_IMAGE_FORMAT fif;
    const char* szWritten;     // the suffix of the file actually written, or null
    EFlags eFlags;
    bool bMetadata;            // false: the source is not even read
    bool bThumbnail;
    const char* szProgress;
};

// The ending alone decides the bit depth: ".tif" is 8, ".tiff" 16 and ".tif32" 32 bits. Each
// ending starts with its dot, so none is the tail of another and the order of the rows does not
// matter.
const SWriteFormat c_Formats[] = {
    { ".tif", 8, FIF_TIFF, nullptr, eFLAGS_TIFF, true, true, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .tif gespeichert.") },
    { ".pn8", 8, FIF_PNG, ".png", eFLAGS_PNG8, true, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .png gespeichert.") },
    { ".jpg", 8, FIF_JPEG, nullptr, eFLAGS_JPEG, true, true, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .jpg gespeichert.") },
    { ".webp", 8, FIF_WEBP, nullptr, eFLAGS_WEBP, true, true, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 8-Bit .webp gespeichert.") },
    { ".tiff", 16, FIF_TIFF, nullptr, eFLAGS_TIFF, true, true, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .tiff gespeichert.") },
    { ".png", 16, FIF_PNG, nullptr, eFLAGS_PNG, true, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .png gespeichert.") },
    { ".jp2", 16, FIF_JP2, nullptr, eFLAGS_NONE, true, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .jp2 gespeichert.") },
    { ".ppm", 16, FIF_PPMRAW, nullptr, eFLAGS_NONE, false, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 16-Bit .ppm gespeichert.") },
    { ".hdr", 32, FIF_HDR, nullptr, eFLAGS_NONE, false, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als HDR .hdr gespeichert.") },
    { ".exr", 32, FIF_EXR, nullptr, eFLAGS_EXR, false, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als OpenEXR .exr gespeichert.") },
    { ".tif32", 32, FIF_TIFF, ".tif", eFLAGS_TIFF, true, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .tif32 gespeichert.") },
    { ".pfm", 32, FIF_PFM, nullptr, eFLAGS_NONE, false, false, QT_TRANSLATE_NOOP("HDRMainWindow", "wird als 32-Bit .pfm gespeichert.") },
};

// Ignores case, so "A.TIFF" finds the 16-bit row. The result points into the static table and must
// not be freed; null means the ending is unknown.
const SWriteFormat* FindFormat(const QString& path)
{
    const QString lower = path.toLower();
    for (const SWriteFormat& f : c_Formats)
        if (lower.endsWith(QLatin1String(f.szExtension)))
            return &f;
    return nullptr;
}

// The name written: only the final suffix of a pseudo-extension changes.
QString WrittenPath(const QString& path, const SWriteFormat& f)
{
    if (!f.szWritten)
        return path;
    // "photo.tif32" loses six characters and becomes "photo.tif", the same file that a request for
    // the 8-bit "photo.tif" would replace.
    return path.left(path.size() - int(std::strlen(f.szExtension))) + QLatin1String(f.szWritten);
}

// Looks the text up in the context HDRMainWindow, the one the QT_TRANSLATE_NOOP marks in this file
// name.
QString Tr(const char* text)
{
    return HDRMainWindow::tr(text);
}

// Names the path the caller asked for, which for ".pn8" and ".tif32" differs from the file
// written. The reason is posted only after a failure.
void PostSaveOutcome(bool ok, const QString& callerPath, const QString& reason = QString())
{
    if (ok) {
        PostProgressMessage(4, Tr(QT_TRANSLATE_NOOP("HDRMainWindow", "Speichern erfolgreich")), 0, 1.0f);
        return;
    }
    AddProgressText(4,
                    Tr(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + QStringLiteral(" ") + callerPath +
                        QStringLiteral(" ") + Tr(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")),
                    2);
    if (!reason.isEmpty())
        AddProgressText(4, reason, 2);
}

void PostOutOfMemory()
{
    PostProgressMessage(
        4, Tr(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher zum Speichern verfügbar.")), 2, 1.0f);
}

// Turns a failed allocation into false and gives the memory back. On success the buffer is all
// zero, which CropWithSubtitle needs: zero in its mask means no text.
template <class T>
bool TryAllocate(std::vector<T>& buffer, size_t count)
{
    try {
        buffer.assign(count, T(0));
    } catch (const std::bad_alloc&) {
        buffer.clear();
        buffer.shrink_to_fit();
        return false;
    }
    return true;
}

} // namespace

namespace {

QString FileProblem(const QString& path, const char* text, const QString& detail = QString())
{
    const QString line = Tr(text).arg(QDir::toNativeSeparators(path));
    return detail.isEmpty() ? line : line + QStringLiteral(" ") + detail;
}

// Takes the code as an argument because errno may change with the next library call; callers that
// do more work first keep a copy.
QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The end of a file: up to count bytes before its end.
QByteArray FileTail(int fd, qint64 size, int count)
{
    // A file shorter than count gives a shorter tail: 5 bytes with count 12 are read from offset
    // 0. A short read gives an empty array, which matches no expected ending.
    QByteArray tail(int(std::min<qint64>(size, count)), '\0');
    if (::pread(fd, tail.data(), size_t(tail.size()), off_t(size - tail.size())) != tail.size())
        return QByteArray();
    return tail;
}

// A file written through a descriptor of our own: a failed write is only
// remembered and the encoder goes on as if it had worked, so the image
// libraries never run their own write-error paths (FreeImage's TIFF writer
// damages memory in them when the disk is full). Writes are gathered in a
// buffer, as encoders hand over a few bytes at a time.
class CFileSink
{
public:
    // Gathers up to 1 MiB. The descriptor stays the caller's, who calls finish() and then closes
    // it.
    explicit CFileSink(int fd) : m_iFd(fd), m_Buffer(size_t(1) << 20) {}

    static unsigned DLL_CALLCONV Write(void* data, unsigned size, unsigned count, fi_handle handle)
    {
        static_cast<CFileSink*>(handle)->append(static_cast<const char*>(data), qint64(size) * count);
        return count;
    }
    static unsigned DLL_CALLCONV Read(void* data, unsigned size, unsigned count, fi_handle handle)
    {
        auto* sink = static_cast<CFileSink*>(handle);
        sink->flush();
        if (size == 0)
            return 0;
        const ssize_t n = ::pread(sink->m_iFd, data, size_t(size) * count, off_t(sink->m_iPos));
        if (n <= 0)
            return 0;
        sink->m_iPos += n;
        return unsigned(n / ssize_t(size));
    }
    static int DLL_CALLCONV Seek(fi_handle handle, long offset, int origin)
    {
        auto* sink = static_cast<CFileSink*>(handle);
        // Moves only the remembered position, without a system call. The end is the highest byte
        // appended so far, including bytes still in the buffer.
        const qint64 base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? sink->m_iPos : sink->m_iEnd;
        if (base + offset < 0)
            return -1;
        sink->m_iPos = base + offset;
        return 0;
    }
    static long DLL_CALLCONV Tell(fi_handle handle) { return long(static_cast<CFileSink*>(handle)->m_iPos); }

    // Writes what is gathered; errno of the first failed write, else 0.
    int finish()
    {
        flush();
        return m_iError;
    }

private:
    void append(const char* data, qint64 bytes)
    {
        const qint64 capacity = qint64(m_Buffer.size());
        // The buffer holds one unbroken run that starts at m_iBufferStart. After 8 bytes written
        // at 0, a seek back to 4 to patch a length breaks the run (4 is not 0 + 8), so the old
        // bytes go out before a new run starts at 4.
        if (m_iGathered > 0 && (m_iPos != m_iBufferStart + m_iGathered || m_iGathered + bytes > capacity))
            flush();
        // A block larger than the buffer is written directly. Anything gathered was flushed just
        // above, so the order of the writes is kept.
        if (bytes > capacity) {
            put(data, bytes, m_iPos);
        } else {
            if (m_iGathered == 0)
                m_iBufferStart = m_iPos;
            std::memcpy(m_Buffer.data() + m_iGathered, data, size_t(bytes));
            m_iGathered += bytes;
        }
        m_iPos += bytes;
        // Patching earlier bytes moves the position back but must not shrink the end, from which
        // SEEK_END counts.
        m_iEnd = std::max(m_iEnd, m_iPos);
    }
    void flush()
    {
        if (m_iGathered > 0)
            put(m_Buffer.data(), m_iGathered, m_iBufferStart);
        m_iGathered = 0;
    }
    // Goes on after a partial write and repeats an interrupted one. A write of 0 bytes counts as a
    // full disk, since retrying could loop forever. After the first error nothing more is written,
    // so the first cause is the one reported.
    void put(const char* data, qint64 bytes, qint64 at)
    {
        for (qint64 done = 0; m_iError == 0 && done < bytes;) {
            const ssize_t n = ::pwrite(m_iFd, data + done, size_t(bytes - done), off_t(at + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                m_iError = n < 0 ? errno : ENOSPC;
            else
                done += n;
        }
    }

    int m_iFd;
    std::vector<char> m_Buffer;
    qint64 m_iBufferStart = 0;
    qint64 m_iGathered = 0;
    qint64 m_iPos = 0;
    qint64 m_iEnd = 0;
    int m_iError = 0;
};

// The header of a portable float map of the bitmap: "PF" for FIT_RGBF, "Pf"
// for FIT_FLOAT (grey), the size, the scale in this machine's byte order.
QByteArray PfmHeader(FIBITMAP* bitmap)
{
    // Used for writing and for checking alike, so both agree on the exact length: a 640 x 480 RGB
    // image gives 3 + 8 + 10 = 21 bytes on a little-endian machine.
    const bool rgb = FreeImage_GetImageType(bitmap) == FIT_RGBF;
    return QByteArray(rgb ? "PF" : "Pf") + '\n' + QByteArray::number(FreeImage_GetWidth(bitmap)) + ' ' +
           QByteArray::number(FreeImage_GetHeight(bitmap)) + '\n' +
           (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "-1.000000\n" : "1.000000\n");
}

// A portable float map of a FIT_RGBF or FIT_FLOAT bitmap in this machine's
// byte order. Its rows go from the bottom row up, as the format says;
// FreeImage's own writer starts at the top, so other programs would show its
// files upside down.
bool EncodePfm(FIBITMAP* bitmap, CFileSink* sink)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if ((type != FIT_RGBF && type != FIT_FLOAT) || !FreeImage_HasPixels(bitmap))
        return false;
    const unsigned w = FreeImage_GetWidth(bitmap), h = FreeImage_GetHeight(bitmap);
    const QByteArray header = PfmHeader(bitmap);
    CFileSink::Write(const_cast<char*>(header.constData()), 1, unsigned(header.size()), sink);
    // Three or one 4-byte floats a pixel. The length counts samples and not the pitch, so row
    // padding could not get into the file.
    const unsigned rowBytes = w * (type == FIT_RGBF ? 12u : 4u);
    for (unsigned y = 0; y < h; ++y)   // scan line 0 is the bottom row
        CFileSink::Write(FreeImage_GetScanLine(bitmap, int(y)), 1, rowBytes, sink);
    // Says only that the bitmap was suitable. Failed writes are remembered in the sink and come
    // out through finish().
    return true;
}

// Encodes bitmap into the file on path; false with error when the encoder
// or any write failed.
bool EncodeToFile(int fif, FIBITMAP* bitmap, const QString& path, const QString& shown, int flags, QString* error)
{
    // Without O_CREAT the file must exist already; SaveThroughTemporary has created it. O_TRUNC
    // lets a second call start from an empty file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        *error = FileProblem(
            shown,
            QT_TRANSLATE_NOOP("HDRMainWindow", "%1 konnte nicht geschrieben werden:"),
            SystemError(errno));
        return false;
    }
    CFileSink sink(fd);
    FreeImageIO io{ CFileSink::Read, CFileSink::Write, CFileSink::Seek, CFileSink::Tell };
    const bool encoded =
        fif >= 0 && bitmap &&
        (fif == FIF_PFM ? EncodePfm(bitmap, &sink)
                        : FreeImage_SaveToHandle(FREE_IMAGE_FORMAT(fif), bitmap, &io, &sink, flags) != FALSE);
    // The last gathered bytes reach the file only here, so this must come before the descriptor is
    // closed.
    const int writeError = sink.finish();
    const bool closed = ::close(fd) == 0;
    // close() can report a write error the system had put off. errno is copied at once, before a
    // later call can change it.
    const int closeError = errno;
    // Write errors are looked at before the encoder's own result: the encoder was told that its
    // writes worked, so its success alone proves nothing.
    if (writeError != 0 || !closed) {
        *error = FileProblem(
            shown,
            QT_TRANSLATE_NOOP("HDRMainWindow", "%1 konnte nicht geschrieben werden:"),
            SystemError(writeError != 0 ? writeError : closeError));
        return false;
    }
    if (!encoded) {
        *error = FileProblem(shown, QT_TRANSLATE_NOOP("HDRMainWindow", "%1 konnte nicht geschrieben werden."));
        return false;
    }
    return true;
}

// Whether the written file is complete as far as its format tells: on the
// disk (fsync reports a full disk that buffered writes did not), not empty,
// of the format written by its signature, its header read back at the size
// of the bitmap, and the formats with a known end or length ending there.
bool CheckWrittenFile(int fif, FIBITMAP* bitmap, const QString& path, const QString& shown, QString* error)
{
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = FileProblem(
            shown,
            QT_TRANSLATE_NOOP("HDRMainWindow", "%1 kann nicht wieder geöffnet werden:"),
            SystemError(errno));
        return false;
    }
    struct stat st;
    const bool synced = ::fsync(fd) == 0;
    // Copied here because fstat, pread and close below may all change errno.
    const int syncError = errno;
    const bool stated = ::fstat(fd, &st) == 0;
    const qint64 size = stated ? qint64(st.st_size) : 0;
    // Twelve bytes are the size of the closing PNG chunk, the longest ending compared below.
    QByteArray tail = size > 0 ? FileTail(fd, size, 12) : QByteArray();
    QByteArray head(16, '\0');
    const bool headRead = size >= 16 && ::pread(fd, head.data(), 16, 0) == 16;
    ::close(fd);
    if (!synced) {
        *error = FileProblem(
            shown,
            QT_TRANSLATE_NOOP("HDRMainWindow", "%1 konnte nicht vollständig geschrieben werden:"),
            SystemError(syncError));
        return false;
    }
    if (!stated || size == 0) {
        *error = FileProblem(shown, QT_TRANSLATE_NOOP("HDRMainWindow", "%1 ist leer geblieben (Datenträger voll?)."));
        return false;
    }
    // Sets the error text and returns false, so each failed check can return its result directly.
    const auto incomplete = [&] {
        *error = FileProblem(
            shown,
            QT_TRANSLATE_NOOP("HDRMainWindow", "%1 ist unvollständig geschrieben worden (Datenträger voll?)."));
        return false;
    };
    const FREE_IMAGE_FORMAT written = FREE_IMAGE_FORMAT(FreeImageGetFileType(path, 16));
    const bool pnm = fif == FIF_PPMRAW || fif == FIF_PFM;
    // The PPM and PFM files may pass with another detected type, provided their first 16 bytes
    // were read, because their headers are compared separately below.
    if (written != FREE_IMAGE_FORMAT(fif) && !(pnm && headRead))
        return incomplete();
    const unsigned w = FreeImage_GetWidth(bitmap), h = FreeImage_GetHeight(bitmap);
    if (fif == FIF_PFM) {
        // the header written, then every sample: one a pixel for grey ("Pf"), three for RGB ("PF")
        const QByteArray header = PfmHeader(bitmap);
        // The cast comes first so that the product is computed in 64 bits. 640 x 480 RGB gives
        // 3686400 bytes, and with the 21-byte header the file must have exactly 3686421.
        const qint64 data = qint64(w) * h * (FreeImage_GetImageType(bitmap) == FIT_RGBF ? 12 : 4);
        // Even the shortest header, of a 1 x 1 image, has at least 16 bytes, so the 16 bytes read
        // always lie within the header.
        if (!headRead || !header.startsWith(head) || size != header.size() + data)
            return incomplete();
        return true;
    }
    if (pnm) {
        // "P6\n<w> <h>\n65535\n", then the samples
        const qint64 data = qint64(w) * h * 3 * 2;
        // The header's length is not fixed, so 8 to 64 bytes are allowed for it. A 640 x 480 image
        // has 1843200 bytes of samples and passes between 1843208 and 1843264.
        if (!headRead || head[0] != 'P' || head[1] != '6' || size < data + 8 || size > data + 64)
            return incomplete();
        return true;
    }
    // A PNG ends with its empty IEND chunk: length, name and checksum. The explicit 12 is needed
    // because the literal begins with zero bytes, where a plain C string would end.
    if (fif == FIF_PNG && tail != QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12))
        return incomplete();
    // JPEG and the JPEG 2000 codestream (the last box of a .jp2) end in EOI / EOC
    if ((fif == FIF_JPEG || fif == FIF_JP2 || fif == FIF_J2K) && !tail.endsWith(QByteArray("\xFF\xD9", 2)))
        return incomplete();
    if (fif == FIF_WEBP) {
        // The RIFF length is little-endian and leaves out the first 8 bytes: a file of 1000 bytes
        // must hold 992 here.
        const quint32 riff = quint32(uchar(head[4])) | quint32(uchar(head[5])) << 8 | quint32(uchar(head[6])) << 16 |
                             quint32(uchar(head[7])) << 24;
        if (!headRead || !head.startsWith("RIFF") || qint64(riff) + 8 != size)
            return incomplete();
    }
    // Only for formats that FreeImage can open without decoding the pixels, which keeps this last
    // check cheap.
    if (FreeImage_FIFSupportsNoPixels(FREE_IMAGE_FORMAT(fif))) {
        // read back as every image file is read (a decoder's fault must not
        // end the program while it saves)
        FIBITMAP* header = LoadImageFileChecked(fif, path, FIF_LOAD_NOPIXELS, nullptr);
        const bool same = header && FreeImage_GetWidth(header) == w && FreeImage_GetHeight(header) == h;
        if (header)
            FreeImage_Unload(header);
        if (!same)
            return incomplete();
    }
    return true;
}

} // namespace

// The steps must keep this order: encode, check, copy metadata, check again, rename. The target is
// touched only by the rename, so each earlier failure leaves it alone. Null tags mean that no
// metadata is copied, and metadataSource is then not used. error may be null and is set only on
// failure.
bool SaveThroughTemporary(int fif, FIBITMAP* bitmap, const QString& target, int flags,
                          const QString& metadataSource, const SProgramTags* tags, QString* error)
{
    QString problem;
    const bool ok = [&] {
        const QFileInfo info(target);
        // In the target's own folder, so that the rename stays within one file system. For "a.jpg"
        // the name is ".a.jpg." followed by six characters that Qt fills in.
        QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                 QStringLiteral(".XXXXXX"));
        if (!temporary.open()) {
            problem = FileProblem(
                info.absolutePath(),
                QT_TRANSLATE_NOOP("HDRMainWindow", "Im Ordner %1 kann nicht geschrieben werden:"),
                temporary.errorString());
            return false;
        }
        const QString temporaryPath = temporary.fileName();
        // Closing keeps the file on the disk and the object still owns it; EncodeToFile opens it
        // again by name.
        temporary.close();
        // Any failure from here on removes the temporary file with the object
        // and leaves the target as it was.
        if (!EncodeToFile(fif, bitmap, temporaryPath, target, flags, &problem))
            return false;
        if (!CheckWrittenFile(fif, bitmap, temporaryPath, target, &problem))
            return false;
        if (tags) {
            QString metadataError;
            // Failed metadata does not fail the save: the message is posted and the image is kept
            // without the copied tags.
            if (!CopyFileMetadata(metadataSource, temporaryPath, *tags, &metadataError)) {
                AddProgressText(4, Tr(QT_TRANSLATE_NOOP("HDRMainWindow", "Metadaten konnten nicht kopiert werden:")) + QStringLiteral(" ") + metadataError,
                                0);
                // the metadata writer may have left the file half rewritten:
                // the pixels are written again, without the copied metadata
                if (!EncodeToFile(fif, bitmap, temporaryPath, target, flags, &problem))
                    return false;
            }
            // The first check no longer counts, as either the metadata writer or the second
            // encoding has changed the file since.
            if (!CheckWrittenFile(fif, bitmap, temporaryPath, target, &problem))
                return false;
        }
        // QTemporaryFile creates files that only the owner can read; the finished image is to be
        // readable by group and others as well.
        temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther);
        // The system's rename replaces an existing target in one step, whereas QFile::rename
        // refuses when the target exists.
        if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(target).constData()) != 0) {
            problem = FileProblem(
                target,
                QT_TRANSLATE_NOOP("HDRMainWindow", "%1 konnte nicht ersetzt werden:"),
                SystemError(errno));
            return false;
        }
        // The file now belongs to the target name, so the object must no longer try to remove it.
        temporary.setAutoRemove(false);
        // the new name on the disk as well
        const QByteArray folderName = QFile::encodeName(info.absolutePath());
        // A folder that cannot be opened is no failure: the image is complete and in place by now.
        const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return true;
    }();
    if (!ok && error)
        *error = problem;
    return ok;
}

// Null for an empty path, a refused file or an unknown format; the save then goes on without
// copied metadata. The caller must unload the bitmap.
FIBITMAP* LoadMetadataSource(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // a pipe or device as the source would block the save
    QString error;
    if (!Helper::CheckReadableFile(path, Helper::ReadLimit::Image, &error)) {
        AddProgressText(4, error, 1);
        return nullptr;
    }
    const int format = ReadableImageFormat(path);
    FIBITMAP* source = nullptr;
    // Of a RAW file only the embedded preview is loaded, as the metadata is wanted and not the
    // developed picture.
    if (format >= 0)
        source = FreeImageLoad(format, path, format == FIF_RAW ? RAW_PREVIEW : 0);
    if (source && MP_GetDebugOutput())
        std::printf("Load Master to CloneMetaData: %s\n", path.toLocal8Bit().constData());
    return source;
}

namespace {

// The subtitle as a white mask in the crop image c (cw x ch x 3): painted at
// a size the painter image allows, then sampled back.
void PaintSubtitleMask(std::vector<uint16_t>& c, int cw, int ch, const SCropData& data)
{
    const double stamp = MP_GetTimestamp();
    int a = cw, b = ch, k = 1;
    // The last condition limits the width to 23170. A crop of 30000 x 20000 is halved once to
    // 15000 x 10000, with k = 2; both sides are halved together to keep the proportions.
    while (a > 32767 || b > 32767 || double(a) * double(a) > 536870911.0) {
        a /= 2;
        b /= 2;
        k *= 2;
    }
    // Halving can take a very narrow side to 0: 1 x 40000 becomes 0 x 20000, which would make no
    // valid image.
    a = std::max(1, a);
    b = std::max(1, b);
    std::printf("QImage scaling Faktor: %d - %d,%d\n", k, a, b);
    QImage mask(a, b, QImage::Format_RGB32);
    // Without a painter image the mask stays all zero, and the crop is saved without its subtitle.
    if (mask.isNull())
        return;
    mask.fill(QColor(0, 0, 0, 255));
    {
        // The painter must be finished before the pixels of its image are read, hence the block.
        QPainter painter(&mask);
        CCropWindow::PaintSubtitle(&painter, data);
    }
    const float rx = float(a) / float(cw), ry = float(b) / float(ch);
    for (int y = 0; y < ch; ++y) {
        const int my = std::min(b - 1, k == 1 ? y : int(float(y) * ry));
        const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
        uint16_t* out = c.data() + size_t(y) * size_t(cw) * 3;
        for (int x = 0; x < cw; ++x) {
            const QRgb p = line[std::min(a - 1, k == 1 ? x : int(float(x) * rx))];
            // A pixel that is not pure black becomes full white, soft glyph edges included. The
            // mask holds only 0 and 65535, equal in all three channels, so later code needs to
            // test just the first.
            if (qRed(p) || qGreen(p) || qBlue(p))
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = 65535;
        }
    }
    std::printf("CropData.strText=%s\n%.0f ms - Paint subtitle to QImage\n", data.strText.toLatin1().constData(),
                MP_GetElapsedMs(stamp));
}

// Darkens s (w wide) in the rectangle four times, growing it by one pixel
// each time, within the crop x1..x2-1, y1..y2-1.
void DarkenTextBand(std::vector<uint16_t>& s, int w, int left, int right, int top, int bottom, int x1, int x2, int y1,
                    int y2)
{
    // Each pass multiplies by 240/256. The inner rectangle gets all four: 65535 goes to 61439,
    // 57599, 53999 and 50624. The rings added later get fewer passes, so the band fades out
    // towards its edge.
    for (int pass = 0; pass < 4; ++pass) {
        // Clamped in every pass, because the growth at the end of the loop may have left the crop.
        // right and bottom are exclusive.
        left = std::max(left, x1);
        right = std::min(right, x2 - 1);
        top = std::max(top, y1);
        bottom = std::min(bottom, y2 - 1);
        for (int y = top; y < bottom; ++y) {
            uint16_t* row = s.data() + (size_t(y) * size_t(w) + size_t(left)) * 3;
            for (int i = 0; i < (right - left) * 3; ++i)
                row[i] = uint16_t((unsigned(row[i]) * 240u) >> 8);
        }
        --left;
        ++right;
        --top;
        ++bottom;
    }
}

// The crop of image (w x h) with its subtitle burnt in; false when the
// buffers cannot be had (reported) or the crop is empty.
bool CropWithSubtitle(const unsigned short* image, int w, int h, const SCropData& data, std::vector<uint16_t>& c,
                      int* cwOut, int* chOut)
{
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0, cw = 0, ch = 0;
    HDRMainWindow::calcCropRect(&data, w, h, &x1, &x2, &y1, &y2, &cw, &ch);
    if (cw < 1 || ch < 1)
        return false;
    std::vector<uint16_t> s;
    // c serves first as the text mask and then as the result. s is a full-size copy, since shadow
    // and band change pixels and the caller's image is read-only.
    if (!TryAllocate(c, size_t(cw) * size_t(ch) * 3) || !TryAllocate(s, size_t(w) * size_t(h) * 3)) {
        c.clear();
        AddProgressText(4, Tr(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.")), 0);
        return false;
    }
    std::memcpy(s.data(), image, s.size() * sizeof(uint16_t));
    const bool text = !data.strText.isEmpty();
    if (text)
        PaintSubtitleMask(c, cw, ch, data);
    std::printf("Crop Dimension: %d,%d to %d,%d\n", w, h, cw, ch);
    if (text) {
        // Starts inside out, so the first text pixel sets all four sides, and a mask without text
        // is recognised by max being below min.
        int minX = x2, maxX = x1, minY = y2, maxY = y1;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (c[(size_t(y - y1) * size_t(cw) + size_t(x - x1)) * 3] != 0) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        std::printf(" ms - Find minimum rectangle of Text (%d,%d)-(%d,%d)\n", minX, minY, maxX, maxY);
        // A subtitle that left no pixel has no rectangle: no shadow, no band.
        if (maxX >= minX && maxY >= minY) {
            MP_MT_PaintTextShadows(s.data(), c.data(), w, cw, ch, minX, maxX, minY, maxY, x1, x2, y1, y2);
            if (data.bTextBackground) {
                const float textHeight = float(maxY - minY);
                // The margin grows more slowly than the text: a height of 60 gives 10 to the power
                // 0.8, cut to 6, plus 1, so 7 pixels. Very small text gets at least 2.
                const int m = std::max(2, int(std::pow(textHeight / 6.0f, 0.8f)) + 1);
                DarkenTextBand(s, w, minX - m, maxX + m, minY - m, maxY + m, x1, x2, y1, y2);
            }
        }
    }
    for (int y = y1; y < y2; ++y) {
        uint16_t* out = c.data() + size_t(y - y1) * size_t(cw) * 3;
        const uint16_t* in = s.data() + (size_t(y) * size_t(w) + size_t(x1)) * 3;
        for (int i = 0; i < cw * 3; i += 3) {
            // Zero means no text, so the picture is taken from s, with its shadow and band. The
            // mask value is tested before this pixel is overwritten, which lets mask and result
            // share one buffer.
            if (out[i] == 0) {
                out[i] = in[i];
                out[i + 1] = in[i + 1];
                out[i + 2] = in[i + 2];
            } else {
                // Text is mixed as 76/256 picture and 180/256 white, so it stays slightly
                // transparent: over black it gives 46079, over white 65535. The weights add up to
                // 256, so the result fits 16 bits.
                for (int k = 0; k < 3; ++k)
                    out[i + k] = uint16_t((unsigned(in[i + k]) * 76u + unsigned(out[i + k]) * 180u) >> 8);
            }
        }
    }
    *cwOut = cw;
    *chOut = ch;
    return true;
}

// Reports about twenty times an image; the + 1 avoids a division by zero below 20 rows. Conversion
// fills the first half of the step, and writeImageFile goes on from 0.5.
void ReportRow(int y, int h)
{
    if (y % (h / 20 + 1) == 0)
        SetProgressOfStep(4, 0.5f * float(y) / float(h));
}

void ConvertTo8Bit(const unsigned short* image, int w, int h, FIBITMAP* bitmap)
{
    const unsigned bytes = FreeImage_GetBPP(bitmap) / 8;
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, h - 1 - y);
        const unsigned short* in = image + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            line[bytes * x + FI_RGBA_RED] = BYTE(in[3 * x] >> 8);
            line[bytes * x + FI_RGBA_GREEN] = BYTE(in[3 * x + 1] >> 8);
            line[bytes * x + FI_RGBA_BLUE] = BYTE(in[3 * x + 2] >> 8);
        }
        ReportRow(y, h);
    }
}

// A FIT_RGB16 pixel has the same red, green, blue order as the input, so whole rows of 6 bytes a
// pixel can be copied, again from the bottom up.
void ConvertTo16Bit(const unsigned short* image, int w, int h, FIBITMAP* bitmap)
{
    for (int y = 0; y < h; ++y) {
        std::memcpy(FreeImage_GetScanLine(bitmap, h - 1 - y), image + size_t(y) * size_t(w) * 3, size_t(w) * 6);
        ReportRow(y, h);
    }
}

} // namespace

// Needs the requested name, not the written one: ".pn8" and ".png" are separate rows with
// different rules. An unknown ending gives 0, and a missing options window gives the default of
// each format.
int HDRMainWindow::imageSaveFlags(const QString& FilePath, int iQuality) const
{
    const SWriteFormat* f = FindFormat(FilePath);
    if (!f)
        return 0;
    const HDROptionsWindow* o = m_pOptionsWindow ? m_pOptionsWindow : g_pOptionsWindow;
    switch (f->eFlags) {
    case eFLAGS_TIFF: {
        // Indexed by the position in the combo box, so the order here must follow its entries. No
        // selection (-1) or a further entry gives 0.
        static const int c_Tiff[] = { TIFF_NONE, TIFF_PACKBITS, TIFF_ADOBE_DEFLATE, TIFF_LZW };
        const int index = o ? o->m_pFFtifCompressionComboBox->currentIndex() : -1;
        return index >= 0 && index < 4 ? c_Tiff[index] : 0;
    }
    case eFLAGS_PNG8:
        // Browser mode skips compression and also ignores the interlace option; otherwise this
        // format uses the PNG options below.
        if (MP_GetBrowserMode() != 0)
            return PNG_Z_NO_COMPRESSION;
        [[fallthrough]];
    case eFLAGS_PNG: {
        static const int c_Png[] = { PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
                                     PNG_Z_BEST_COMPRESSION };
        const int index = o ? o->m_pFFpngCompressionComboBox->currentIndex() : -1;
        int flags = index >= 0 && index < 4 ? c_Png[index] : 0;
        if (o && o->m_pFFpngInterlaceCheckBox->isChecked())
            flags |= PNG_INTERLACED;
        return flags;
    }
    case eFLAGS_JPEG: {
        int quality = iQuality;
        // Only 1 to 99 counts as the caller's choice. 0 and 100 both mean the slider, whose middle
        // position 0.5 gives 10 + 45 = 55.
        if (quality < 1 || quality > 99) {
            const float r = o ? o->m_pFFjpgQualitySlider->valueRel() : 1.0f;
            quality = std::clamp(int(std::clamp(10.0f + 90.0f * r, 1.0f, 100.0f)), 1, 100);
        }
        // The quality is at most 100 and fills the low bits, so the option bits can be added
        // without changing it.
        if (o && o->m_pFFjpgOptimizeCheckBox->isChecked())
            quality |= JPEG_OPTIMIZE;
        if (o && o->m_pFFjpgProgressiveCheckBox->isChecked())
            quality |= JPEG_PROGRESSIVE;
        return quality;
    }
    case eFLAGS_WEBP: {
        // Lossless stands alone, as a quality has no meaning with it.
        if (o && o->m_pFFwebpLosslessCheckBox->isChecked())
            return WEBP_LOSSLESS;
        return o ? std::clamp(o->m_pFFwebpQualitySlider->value(), 1, 100) : 100;
    }
    case eFLAGS_EXR:
        return EXR_NONE;
    case eFLAGS_NONE:
        break;
    }
    return 0;
}

// Fuses the active exposures of the series into the bitmap. The stack only borrows the buffers of
// the exposures. False means there is nothing suitable to fuse, and writeImageFile then falls back
// to the 16-bit image.
bool HDRMainWindow::fillHDR32FromSeries(FIBITMAP* bitmap, int iWidth, int iHeight)
{
    CExposureSeries* s = m_pExposureSeries;
    if (!s || !bitmap)
        return false;
    const bool preview = g_Options.m_bPreviewMode;
    const int w = preview ? s->m_iPreviewWidth : s->m_iWidth;
    const int h = preview ? s->m_iPreviewHeight : s->m_iHeight;
    // The bitmap was made for the caller's size: the record must have it.
    if (w != iWidth || h != iHeight || w < 1 || h < 1)
        return false;
    auto stack = std::make_unique<SExposureStack>();
    MP_InitExposureStack(stack.get());
    stack->iWidth = w;
    stack->iHeight = h;
    int n = 0;
    for (CExposure* e : s->m_vExposures) {
        // Inactive exposures take no slot, so the stack is filled without gaps; those beyond the
        // last slot are left out.
        if (!e->m_bActive || n >= MP_STACK_SLOTS)
            continue;
        unsigned short* image = preview ? e->m_pPreview : e->m_pImage;
        // One active exposure without pixels stops the fusion, instead of giving a result that
        // lacks it.
        if (!image)
            return false;
        stack->apImages[n] = image;
        stack->apWeightMaps[n] = preview ? e->m_pWeightPreview : e->m_pWeight;
        stack->apManualWeightMaps[n] = preview ? e->m_pManualWeightPreview : e->m_pManualWeight;
        stack->afAverageLuminance[n] = e->m_fAvgLuminance;
        if (e->m_bMaster)
            stack->pReference = image;
        ++n;
    }
    if (n == 0)
        return false;
    if (!stack->pReference) {
        // Without an active master the last exposure with an average below 0.5 is the reference,
        // as the loop does not stop at the first: 0.7, 0.45, 0.2 selects the third. If none is
        // that dark, the middle one is taken.
        for (int i = 0; i < n; ++i)
            if (stack->afAverageLuminance[i] < 0.5f)
                stack->pReference = stack->apImages[i];
        if (!stack->pReference)
            stack->pReference = stack->apImages[n / 2];
    }
    stack->fSigmoid = FusionServices::Compression();
    stack->pOutputBitmap = bitmap;
    return MP_CreateHDR32Image(stack.get(), 0, h, 4) == 0;
}

// Every way out posts its result as a progress message, so callers need not report a failure
// again. A quality outside 1 to 99 leaves the JPEG quality to the options.
bool HDRMainWindow::writeImageFile(const QString& FilePath, const unsigned short* pImage, int iQuality,
                                   bool bFusionResult, const float* pFloatImage, int iWidth, int iHeight,
                                   const QString& MetadataFilePath, SCropData* pCropData, bool bLinearFloat)
{
    MP_ClearBuffer();
    const SWriteFormat* f = FindFormat(FilePath);
    // Crop and subtitle work on 16-bit pixels only, so a 32-bit file with crop data is made from
    // pImage and not from the fusion.
    const bool fusion32 = f && f->iBits == 32 && bFusionResult && !pCropData;
    // pImage may be null only for a 32-bit fusion with a float buffer or a series to draw on. The
    // 8-bit and 16-bit conversions below rely on this and do not test it.
    if (!f || iWidth < 1 || iHeight < 1 || (!pImage && !(fusion32 && (pFloatImage || m_pExposureSeries)))) {
        PostSaveOutcome(false, FilePath);
        return false;
    }

    const unsigned short* image = pImage;
    int w = iWidth, h = iHeight;
    std::vector<uint16_t> cropped, scaled;
    if (pCropData && image) {
        int cw = 0, ch = 0;
        // If the crop fails, the uncropped image is saved; the scaling below still applies to it.
        if (CropWithSubtitle(image, w, h, *pCropData, cropped, &cw, &ch)) {
            image = cropped.data();
            w = cw;
            h = ch;
        }
        const int tw = pCropData->iDstWidth, th = pCropData->iDstHeight;
        // A target size below 1 means no scaling. If the buffer cannot be had, the image keeps its
        // present size.
        if (tw >= 1 && th >= 1 && (tw != w || th != h) && TryAllocate(scaled, size_t(tw) * size_t(th) * 3)) {
            MP_MT_ResampleRegion(float(tw), float(th), float(tw), float(w), float(h), 0.0f, 0.0f, float(w), float(h),
                                 image, scaled.data());
            image = scaled.data();
            w = tw;
            h = th;
        }
    } else if (MP_GetDebugOutput()) {
        std::printf("CropData=NULL\n");
    }

    // The metadata source: never read for the formats that cannot carry it.
    FIBITMAP* source = f->bMetadata ? LoadMetadataSource(MetadataFilePath) : nullptr;

    FIBITMAP* bitmap = nullptr;
    if (f->iBits == 8)
        bitmap = FreeImage_AllocateT(FIT_BITMAP, w, h, 24);
    else if (f->iBits == 16)
        bitmap = FreeImage_AllocateT(FIT_RGB16, w, h);
    else
        bitmap = FreeImage_AllocateT(FIT_RGBF, w, h);
    bool filled = bitmap != nullptr;
    if (bitmap && f->iBits == 8) {
        ConvertTo8Bit(image, w, h, bitmap);
    } else if (bitmap && f->iBits == 16) {
        ConvertTo16Bit(image, w, h, bitmap);
    } else if (bitmap) {
        // The sources are tried in order: the prepared float buffer, the fusion of the series,
        // then the 16-bit image. A series whose size differs from w x h makes fillHDR32FromSeries
        // return false and so leads to the last.
        if (fusion32 && pFloatImage) {
            std::printf("--> 32bit image from prepared buffer \r\n");
            if (bLinearFloat)
                MP_MT_CopyFloatRGBToFIBitmapRGBF(w, h, bitmap, pFloatImage);
            else
                MP_MT_ConvertFloatRGBToFIBitmapRGBF(w, h, bitmap, pFloatImage);
        } else if (fusion32 && fillHDR32FromSeries(bitmap, w, h)) {
            std::printf("--> 32bit image from HDR fusion \r\n");
        } else if (image) {
            std::printf("--> 32bit image from the 16-bit image \r\n");
            MP_MT_ConvertRGB48ToFIBitmapRGBF(w, h, bitmap, image);
        } else {
            filled = false;
        }
    }
    if (!bitmap) {
        PostOutOfMemory();
        if (source)
            FreeImage_Unload(source);
        return false;
    }

    PostProgressMessage(4, FilePath + QStringLiteral(" ") + Tr(f->szProgress), 0, 0.5f);
    SProgramTags tags;
    // Without a loaded source neither the bitmap nor the file receives metadata: the null tags
    // passed on below switch off the copying in SaveThroughTemporary.
    const bool copyMetadata = source != nullptr;
    if (copyMetadata) {
        copyMetadataToOutput(source, bitmap);
        tags = programTags();
    }
    if (f->bThumbnail) {
        // At most 100 pixels on the longer side. FreeImage attaches a copy, so this thumbnail must
        // be unloaded here.
        if (FIBITMAP* thumbnail = FreeImage_MakeThumbnail(bitmap, 100, TRUE)) {
            FreeImage_SetThumbnail(bitmap, thumbnail);
            FreeImage_Unload(thumbnail);
        }
    }
    QString reason;
    // An unfilled bitmap stops here before a file is touched. Format flags come from the requested
    // name, while the file gets the name from WrittenPath.
    const bool ok = filled && SaveThroughTemporary(f->fif, bitmap, WrittenPath(FilePath, *f),
                                                   imageSaveFlags(FilePath, iQuality), MetadataFilePath,
                                                   copyMetadata ? &tags : nullptr, &reason);
    FreeImage_Unload(bitmap);
    if (source)
        FreeImage_Unload(source);
    PostSaveOutcome(ok, FilePath, reason);
    return ok;
}

// For a float bitmap the caller has made and still owns; it is not unloaded here. Only the 32-bit
// endings are accepted, and no metadata is copied.
bool HDRMainWindow::writeFloatImageFile(const QString& FilePath, int iWidth, int iHeight, FIBITMAP* pFloatBitmap)
{
    Q_UNUSED(iWidth);
    Q_UNUSED(iHeight);
    const SWriteFormat* f = FindFormat(FilePath);
    if (!f || f->iBits != 32) {
        PostSaveOutcome(false, FilePath);
        return false;
    }
    if (!pFloatBitmap) {
        PostOutOfMemory();
        return false;
    }
    std::printf("Saving %s\n", FilePath.toLatin1().constData());
    PostProgressMessage(4, FilePath + QStringLiteral(" ") + Tr(f->szProgress), 0, 0.5f);
    // The float TIFF is always LZW here, whatever the option says.
    const int flags = f->eFlags == eFLAGS_TIFF ? TIFF_LZW : imageSaveFlags(FilePath, 0);
    QString reason;
    const bool ok =
        SaveThroughTemporary(f->fif, pFloatBitmap, WrittenPath(FilePath, *f), flags, QString(), nullptr, &reason);
    PostSaveOutcome(ok, FilePath, reason);
    return ok;
}
