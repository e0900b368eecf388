/*
 * Turns a container's list of named buffers into the entries of a data buffer batch, and decides
 * whether stored data files and their settings keys can be read. A Prepare call rebuilds the batch
 * from the file list, so it comes after AddFile. The checks look at file metadata, chunk headers
 * and settings values and explain a refusal in an optional error string.
 */
#include "gui/tools/selectivepainter/sepa_task_param.h"

#include "engine/runtime/mp_defs.h"
#include "foundation/helper_exceptions.h"
#include "foundation/safe_save.h"
#include "gui/widgets/gui_support.h"
#include "model/buffer_files.h"

#include <QFile>
#include <QVariant>

#include <sys/stat.h>

namespace {

// A null buffer still goes to Append, as a null pointer of 0 x 0, so the batch is given one entry
// per file in list order.
template <class TBuf>
void AppendTaskBuffer(SDataBufferBatch& batch, const QString& name, TBuf* buffer, int bytesPerPixel)
{
    unsigned short* data = buffer ? buffer->HandleClearPolicy() : nullptr;
    const int w = buffer ? buffer->GetWidth() : 0;
    const int h = buffer ? buffer->GetHeight() : 0;
    batch.Append(name, reinterpret_cast<unsigned char*>(data), w, h, bytesPerPixel);
    GUI::LogLine(QStringLiteral("%1  0x%2   %3   %4   %5")
                     .arg(name)
                     .arg(quintptr(data), 0, 16)
                     .arg(w)
                     .arg(h)
                     .arg(bytesPerPixel));
}

} // namespace

void SSePa_TaskParam::PrepareMaskBuffers()
{
    // Clear comes from the batch base and leaves m_Files alone; without it a repeated call would
    // pile up entries.
    Clear();
    if (m_Files.isEmpty())
        throw Helper::CExceptionIOFailure();
    for (const SFile& f : m_Files)
        AppendTaskBuffer(*this, f.strName, f.pMask, 2);
}

void SSePa_TaskParam::PrepareImageBuffers()
{
    Clear();
    if (m_Files.isEmpty())
        throw Helper::CExceptionIOFailure();
    // 6 bytes are three channels of 16 bits. A file added with a mask has a null pImage and yields
    // an entry without data.
    for (const SFile& f : m_Files)
        AppendTaskBuffer(*this, f.strName, f.pImage, 6);
}

QString SSePa_TaskParam::GetDataFileName(const QString& folder, const QString& baseName, int index)
{
    // Index 4 gives "04" and 123 stays "123": the width of 2 pads but does not cut.
    return QStringLiteral("%1/%2%3.dat").arg(folder, baseName).arg(index, 2, 10, QLatin1Char('0'));
}

bool SSePa_TaskParam::CheckDataFile(const QString& path, qint64 bytes, QString* error)
{
    struct stat st;
    QString reason;
    // lstat looks at the link itself where stat would follow it, so a link is refused even when
    // its target is a proper data file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        reason = QStringLiteral("%1: missing").arg(path);
    else if (S_ISLNK(st.st_mode))
        reason = QStringLiteral("%1: a link, not a data file").arg(path);
    else if (!S_ISREG(st.st_mode))
        reason = QStringLiteral("%1: not a regular file").arg(path);
    else if (qint64(st.st_size) != bytes && bytes > 0) {
        // The main window's writer stores chunk files with a header, most
        // often compressed: their headers must describe a buffer of this size.
        QString chunks;
        // A 100 x 50 mask needs 100 * 50 * 2 = 10000 bytes: a file of that size passes without
        // this call, one of 4000 only if its headers match.
        if (CheckBufferFiles(uint64_t(bytes), path, &chunks) != 0)
            reason = QStringLiteral("%1: %2 bytes instead of %3 (%4)")
                         .arg(path)
                         .arg(qint64(st.st_size))
                         .arg(bytes)
                         .arg(chunks);
    }
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

void SSePa_TaskParam::WriteDataFormat(QSettings& settings, const QString& compressionKey, const QString& piecesKey)
{
    settings.setValue(compressionKey, kCompressed);
    settings.setValue(piecesKey, kPieces);
}

bool SSePa_TaskParam::CheckDataFormat(const QSettings& settings, const QString& compressionKey,
                                      const QString& piecesKey, QString* error)
{
    // files written before the keys existed hold raw single pieces
    const QVariant compressed = settings.value(compressionKey);
    const QVariant pieces = settings.value(piecesKey);
    // Compared as text, so a stored bool and the word read back from an INI file both pass as
    // "false"; "0" is refused.
    const bool compressedOk = !compressed.isValid() || compressed.toString() == QLatin1String("false");
    bool piecesRead = false;
    const int pieceCount = pieces.toString().toInt(&piecesRead);
    const bool piecesOk = !pieces.isValid() || (piecesRead && pieceCount == kPieces);
    if (compressedOk && piecesOk)
        return true;
    if (error)
        *error = QStringLiteral("the data files are stored in a layout this version cannot read (%1 = %2, %3 = %4)")
                     .arg(compressionKey, compressed.toString(), piecesKey, pieces.toString());
    return false;
}

bool SSePa_TaskParam::CheckStoredHeader(const QSettings& settings, const QString& resolutionKey,
                                        const QString& compressionKey, const QString& piecesKey,
                                        const QSize& photoSize, const QString& what, QSize* size, QString* error)
{
    const QVariant stored = settings.value(resolutionKey);
    // Only a value typed as QSize counts; text or a number is treated as nothing stored.
    const QSize found = stored.typeId() == QMetaType::QSize ? stored.toSize() : QSize();
    *size = QSize();
    if (found.width() <= 0 || found.height() <= 0)
        return true;
    QString reason;
    if (photoSize.isValid() && found != photoSize)
        reason = QStringLiteral("%1: %2 are %3 x %4 pixels, the photo %5 x %6: they are not loaded")
                     .arg(Helper::SettingsFilePath(settings), what)
                     .arg(found.width())
                     .arg(found.height())
                     .arg(photoSize.width())
                     .arg(photoSize.height());
    else if (MP_PixelCount(found.width(), found.height()) == 0)
        reason = QStringLiteral("%1 of %2 x %3 pixels are too large").arg(what).arg(found.width()).arg(found.height());
    // The layout is checked only once the size has passed and writes its refusal into the same
    // reason; *size is filled only when both hold.
    if (reason.isEmpty() && CheckDataFormat(settings, compressionKey, piecesKey, &reason)) {
        *size = found;
        return true;
    }
    if (error)
        *error = reason;
    return false;
}
