#pragma once
// The file tasks of a buffer container: (file name, buffer) pairs turned into
// the lists of the buffer batch that writes or reads the painter's data
// files ("StandardMask04.dat", "CompositeImage00.dat", ...) in one run.

#include "foundation/data_buffer_batch.h"
#include "gui/tools/selectivepainter/sepa_buffers.h"

#include <QList>
#include <QSize>
#include <QSettings>
#include <QString>

struct SSePa_TaskParam : public SDataBufferBatch
{
    struct SFile
    {
        QString strName;
        Helper::CMono16Buffer* pMask = nullptr;
        Helper::CRGB48Buffer* pImage = nullptr;
    };

    SSePa_TaskParam() { m_Files.reserve(kPrealloc); }

    void AddFile(const QString& name, Helper::CMono16Buffer* mask) { m_Files.append({name, mask, nullptr}); }
    void AddFile(const QString& name, Helper::CRGB48Buffer* image) { m_Files.append({name, nullptr, image}); }
    void ClearFiles() { m_Files.clear(); }
    const QList<SFile>& Files() const { return m_Files; }

    // The batch lists for the masks (2 bytes per pixel) or the pictures (6)
    // of the file list; throws Helper::CExceptionIOFailure for an empty list.
    void PrepareMaskBuffers();
    void PrepareImageBuffers();

    // folder + "/" + base name + index (at least two digits) + ".dat".
    static QString GetDataFileName(const QString& folder, const QString& baseName, int index);
    // Whether path is a regular file (not a link) of exactly bytes bytes, or
    // the first of chunk files whose headers describe a buffer of bytes bytes
    // (only the headers are read); false with the reason otherwise.
    static bool CheckDataFile(const QString& path, qint64 bytes, QString* error = nullptr);

    // How the data files of a container are stored: raw little-endian
    // pixels, one piece per buffer. Written beside the resolution key; a
    // file that names another layout is refused.
    static constexpr bool kCompressed = false;
    static constexpr int kPieces = 1;
    static void WriteDataFormat(QSettings& settings, const QString& compressionKey, const QString& piecesKey);
    static bool CheckDataFormat(const QSettings& settings, const QString& compressionKey, const QString& piecesKey,
                                QString* error = nullptr);

    // The stored header of a container: its resolution (resolutionKey) must
    // equal the photo's size when one is given, stay within the engine's pixel
    // limit, and the data layout must be one this version reads. "what" names
    // the buffers in the reason. True with an empty *size when nothing is stored.
    static bool CheckStoredHeader(const QSettings& settings, const QString& resolutionKey,
                                  const QString& compressionKey, const QString& piecesKey, const QSize& photoSize,
                                  const QString& what, QSize* size, QString* error = nullptr);

private:
    QList<SFile> m_Files;
};
