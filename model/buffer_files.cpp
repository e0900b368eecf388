#include "model/buffer_files.h"

#include "model/alignment_thread.h"

#include "engine/runtime/mp_settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <zlib.h>

namespace {

// Header layout (little-endian): magic "TKBF", version (u16), flags (u8, bit 0
// compressed), encoding (u8), chunk index, chunk count (u32 each), total size,
// chunk offset, chunk length, stored payload length (u64 each).
constexpr char kMagic[4] = {'T', 'K', 'B', 'F'};
constexpr uint16_t kVersion = 1;

void PutU32(uint8_t* p, uint32_t v) { qToLittleEndian(v, p); }
void PutU64(uint8_t* p, uint64_t v) { qToLittleEndian(v, p); }
uint32_t GetU32(const uint8_t* p) { return qFromLittleEndian<uint32_t>(p); }
uint64_t GetU64(const uint8_t* p) { return qFromLittleEndian<uint64_t>(p); }

void EncodeHeader(const SBufferFileHeader& h, uint64_t stored, uint8_t* out)
{
    std::memcpy(out, kMagic, 4);
    qToLittleEndian(kVersion, out + 4);
    out[6] = h.compressed ? 1 : 0;
    out[7] = uint8_t(h.encoding);
    PutU32(out + 8, h.chunkIndex);
    PutU32(out + 12, h.chunkCount);
    PutU64(out + 16, h.totalSize);
    PutU64(out + 24, h.chunkOffset);
    PutU64(out + 32, h.chunkLength);
    PutU64(out + 40, stored);
}

bool DecodeHeader(const QByteArray& file, SBufferFileHeader* h, uint64_t* stored)
{
    if (file.size() < kBufferFileHeaderSize)
        return false;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(file.constData());
    if (std::memcmp(p, kMagic, 4) != 0 || qFromLittleEndian<uint16_t>(p + 4) != kVersion || p[6] > 1)
        return false;
    h->compressed = p[6] == 1;
    h->encoding = p[7];
    h->chunkIndex = GetU32(p + 8);
    h->chunkCount = GetU32(p + 12);
    h->totalSize = GetU64(p + 16);
    h->chunkOffset = GetU64(p + 24);
    h->chunkLength = GetU64(p + 32);
    *stored = GetU64(p + 40);
    return true;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("BufferFiles", text);
}

int Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return 1;
}

}  // namespace

QString BufferChunkPath(const QString& basePath, int index)
{
    return index > 0 ? basePath + QString::number(index) : basePath;
}

QVector<uint64_t> PlanBufferChunks(uint64_t size, int threads, bool parallel)
{
    QVector<uint64_t> chunks;
    uint64_t step = kMaxBufferChunk;
    if (parallel) {
        const int d = std::clamp(threads, 1, 8);
        step = std::max<uint64_t>(1, uint64_t((double(d - 1) + double(size)) / double(d)));
        step = std::min(step, kMaxBufferChunk);
    }
    for (uint64_t rest = size; rest > 0;) {
        const uint64_t n = std::min(rest, step);
        chunks.append(n);
        rest -= n;
    }
    return chunks;
}

int WriteBufferFile(const uint8_t* data, uint64_t offset, uint64_t length, const QString& path,
                    SBufferFileHeader header)
{
    if (!data || length > kMaxBufferChunk)
        return 1;
    header.chunkOffset = offset;
    header.chunkLength = length;
    const uint8_t* bytes = data + offset;
    QByteArray packed;
    if (header.compressed) {
        packed = qCompress(bytes, qsizetype(length), MP_GetCompressionLevel());
        if (packed.isEmpty())
            return 1;   // out of memory
    }
    const uint64_t stored = header.compressed ? uint64_t(packed.size()) : length;
    uint8_t head[kBufferFileHeaderSize];
    EncodeHeader(header, stored, head);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    bool ok = file.write(reinterpret_cast<const char*>(head), kBufferFileHeaderSize) == kBufferFileHeaderSize;
    if (ok) {
        const char* payload = header.compressed ? packed.constData() : reinterpret_cast<const char*>(bytes);
        ok = file.write(payload, qint64(stored)) == qint64(stored);
    }
    if (!ok) {
        file.cancelWriting();
        return 1;
    }
    return file.commit() ? 0 : 1;
}

namespace {

// Temporary name of a chunk while its buffer is being written.
QString PendingChunkPath(const QString& basePath, int index)
{
    return BufferChunkPath(basePath, index) + QStringLiteral(".tmp");
}

// Renames every pending chunk over its final name once all were written;
// after a failure removes them, so the chunks of the last good save stay.
int CommitChunks(const QString& basePath, int count, int result)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray pending = QFile::encodeName(PendingChunkPath(basePath, i));
        const QByteArray target = QFile::encodeName(BufferChunkPath(basePath, i));
        if (result == 0 && std::rename(pending.constData(), target.constData()) != 0)
            result = 1;
        if (result != 0)
            QFile::remove(PendingChunkPath(basePath, i));
    }
    return result;
}

}  // namespace

int SaveBufferFiles(const uint8_t* data, uint64_t size, const QString& basePath, int encoding)
{
    const bool parallel = MP_GetMultithreadCompression() != 0;
    const QVector<uint64_t> chunks = PlanBufferChunks(size, MP_GetThreadCount(), parallel);
    if (chunks.isEmpty())
        return parallel ? 0 : 1;
    if (!data)
        return 1;

    SBufferFileHeader header;
    header.totalSize = size;
    header.chunkCount = uint32_t(chunks.size());
    header.compressed = MP_GetBufferCompression() != 0;
    header.encoding = encoding;

    int result = 0;
    uint64_t offset = 0;
    if (!parallel) {
        for (int i = 0; i < chunks.size() && result == 0; ++i) {
            header.chunkIndex = uint32_t(i);
            result |= WriteBufferFile(data, offset, chunks[i], PendingChunkPath(basePath, i), header);
            offset += chunks[i];
        }
        return CommitChunks(basePath, int(chunks.size()), result);
    }
    CAlignmentThreadPool pool;
    for (int i = 0; i < chunks.size(); ++i) {
        CAlignmentThread* t = pool.AddThread(eJOB_WRITE_CHUNK);
        t->m_pBuffer = const_cast<uint8_t*>(data);
        t->m_iChunkOffset = offset;
        t->m_iChunkLength = chunks[i];
        t->m_strFilePath = PendingChunkPath(basePath, i);
        t->m_BufferHeader = header;
        t->m_BufferHeader.chunkIndex = uint32_t(i);
        offset += chunks[i];
    }
    pool.Run();
    for (const CAlignmentThread* t : pool.m_vThreads)
        result |= t->m_iResult != 0 ? 1 : 0;
    return CommitChunks(basePath, int(chunks.size()), result);
}

namespace {

// Opens chunk i of a buffer of size bytes and checks its header against the
// buffer and the chunks before it (first, offset) and its file size against
// the stored length. On success file is positioned at the payload.
int OpenChunk(QFile& file, uint32_t i, uint64_t size, uint64_t offset, SBufferFileHeader* first,
              SBufferFileHeader* h, uint64_t* stored, QString* error)
{
    const QString path = file.fileName();
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, Tr("Die Datei %1 fehlt oder kann nicht gelesen werden.").arg(path));
    if (!DecodeHeader(file.read(kBufferFileHeaderSize), h, stored))
        return Fail(error, Tr("Die Datei %1 ist keine Pufferdatei oder beschädigt.").arg(path));
    if (i == 0)
        *first = *h;
    if (h->totalSize != size || h->chunkCount != first->chunkCount || h->chunkIndex != i ||
        h->compressed != first->compressed || h->encoding != first->encoding || h->chunkOffset != offset ||
        h->chunkLength > size - offset || h->chunkLength == 0 || i >= h->chunkCount)
        return Fail(error, Tr("Die Datei %1 gehört nicht zu diesem Bild oder Puffer.").arg(path));
    // the payload is read only when the file holds exactly what the header says
    if (uint64_t(file.size()) != kBufferFileHeaderSize + *stored)
        return Fail(error, Tr("Die Datei %1 ist unvollständig.").arg(path));
    if (!h->compressed && *stored != h->chunkLength)
        return Fail(error, Tr("Die Datei %1 ist beschädigt.").arg(path));
    return 0;
}

int IncompleteBuffer(const SBufferFileHeader& h, uint32_t i, uint64_t offset, uint64_t size,
                     const QString& basePath, QString* error)
{
    if (i + 1 == h.chunkCount && offset < size)
        return Fail(error, Tr("Die Datei %1 ist unvollständig.").arg(basePath));
    return 0;
}

}  // namespace

int CheckBufferFiles(uint64_t size, const QString& basePath, QString* error)
{
    SBufferFileHeader first;
    uint64_t offset = 0;
    for (uint32_t i = 0; offset < size; ++i) {
        QFile file(BufferChunkPath(basePath, int(i)));
        SBufferFileHeader h;
        uint64_t stored = 0;
        if (OpenChunk(file, i, size, offset, &first, &h, &stored, error))
            return 1;
        offset += h.chunkLength;
        if (IncompleteBuffer(h, i, offset, size, basePath, error))
            return 1;
    }
    return 0;
}

int LoadBufferFiles(uint8_t* destination, uint64_t size, const QString& basePath, int* encoding,
                    QString* error)
{
    if (size == 0)
        return 0;
    if (!destination)
        return Fail(error, Tr("Kein Speicher für die Datei %1.").arg(basePath));

    SBufferFileHeader first;
    uint64_t offset = 0;
    for (uint32_t i = 0; offset < size; ++i) {
        const QString path = BufferChunkPath(basePath, int(i));
        QFile file(path);
        SBufferFileHeader h;
        uint64_t stored = 0;
        if (OpenChunk(file, i, size, offset, &first, &h, &stored, error))
            return 1;
        // Both forms go straight into the destination: a raw payload is read
        // there, a compressed one inflated there.
        if (!h.compressed) {
            if (uint64_t(file.read(reinterpret_cast<char*>(destination + offset), qint64(stored))) != stored)
                return Fail(error, Tr("Die Datei %1 kann nicht gelesen werden.").arg(path));
        } else {
            const QByteArray bytes = file.read(qint64(stored));
            if (uint64_t(bytes.size()) != stored)
                return Fail(error, Tr("Die Datei %1 kann nicht gelesen werden.").arg(path));
            // qCompress format: big-endian length, then the zlib stream
            const char* payload = bytes.constData();
            if (stored < 4 || qFromBigEndian<uint32_t>(payload) != h.chunkLength)
                return Fail(error, Tr("Die Datei %1 ist beschädigt.").arg(path));
            uLongf length = uLongf(h.chunkLength);
            if (uncompress(destination + offset, &length, reinterpret_cast<const Bytef*>(payload + 4),
                           uLong(stored - 4)) != Z_OK ||
                uint64_t(length) != h.chunkLength)
                return Fail(error, Tr("Die Datei %1 ist beschädigt.").arg(path));
        }
        file.close();
        offset += h.chunkLength;
        if (IncompleteBuffer(h, i, offset, size, basePath, error))
            return 1;
    }
    if (encoding)
        *encoding = first.encoding;
    return 0;
}
