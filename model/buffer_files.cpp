#include "model/buffer_files.h"
#include "foundation/file_guard.h"
#include "foundation/safe_save.h"

#include "model/alignment_thread.h"

#include "engine/imaging/mp_storage.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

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

// Whether a written chunk is flushed to the disk before it counts as written.
std::atomic<bool> s_bSyncBufferFiles{true};
// Whether exposure images pass through the storage transform.
std::atomic<bool> s_bExposureStorageTransform{true};

QString Tr(const char* text)
{
    return QCoreApplication::translate("BufferFiles", text);
}

// Encodings a chunk header may name: raw bytes and the storage transform.
bool KnownEncoding(int encoding)
{
    return encoding == 0 || encoding == MP_STORAGE_MODE_DCT;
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
    if (!data || length > kMaxBufferChunk || !KnownEncoding(header.encoding))
        return 1;
    header.chunkOffset = offset;
    header.chunkLength = length;
    const uint8_t* bytes = data + offset;
    // qCompress's form (big-endian length, then the zlib stream of compress2),
    // built in one buffer with the header in front.
    std::unique_ptr<uint8_t, decltype(&std::free)> packed(nullptr, &std::free);
    uint64_t stored = length;
    if (header.compressed && length == 0) {
        packed.reset(static_cast<uint8_t*>(std::calloc(kBufferFileHeaderSize + 4, 1)));
        if (!packed)
            return 1;
        stored = 4;
    } else if (header.compressed) {
        uLongf bound = compressBound(uLong(length));
        packed.reset(static_cast<uint8_t*>(MP_AllocLarge(kBufferFileHeaderSize + 4 + size_t(bound))));
        if (!packed ||
            compress2(packed.get() + kBufferFileHeaderSize + 4, &bound, bytes, uLong(length),
                      std::clamp(MP_GetCompressionLevel(), 0, 9)) != Z_OK)
            return 1;   // out of memory
        qToBigEndian(uint32_t(length), packed.get() + kBufferFileHeaderSize);
        stored = 4 + uint64_t(bound);
    }
    uint8_t head[kBufferFileHeaderSize];
    EncodeHeader(header, stored, packed ? packed.get() : head);

    // Written beside and renamed over the name: a link there is replaced, and
    // a failed write keeps the earlier file. The name is a temporary one the
    // caller renames again, so the folder is flushed by the caller.
    Helper::CSafeFile safe(path, s_bSyncBufferFiles.load(std::memory_order_relaxed), false);
    if (!safe.open())
        return 1;
    QIODevice& file = *safe.device();
    const bool ok = packed ? file.write(reinterpret_cast<const char*>(packed.get()),
                                        qint64(kBufferFileHeaderSize + stored)) == qint64(kBufferFileHeaderSize + stored)
                           : file.write(reinterpret_cast<const char*>(head), kBufferFileHeaderSize) == kBufferFileHeaderSize &&
                                 file.write(reinterpret_cast<const char*>(bytes), qint64(length)) == qint64(length);
    if (!ok)
        return 1;
    return safe.commit() ? 0 : 1;
}

void SetBufferFileSync(bool on)
{
    s_bSyncBufferFiles.store(on, std::memory_order_relaxed);
}

bool BufferFileSync()
{
    return s_bSyncBufferFiles.load(std::memory_order_relaxed);
}

void SetExposureStorageTransform(bool on)
{
    s_bExposureStorageTransform.store(on, std::memory_order_relaxed);
}

bool ExposureStorageTransform()
{
    return s_bExposureStorageTransform.load(std::memory_order_relaxed);
}

namespace {

// Temporary name of a chunk while its buffer is being written.
QString PendingChunkPath(const QString& basePath, int index)
{
    return BufferChunkPath(basePath, index) + QStringLiteral(".tmp");
}

// Renames every pending chunk over its final name once all were written,
// then flushes the folder while files are synced; after a failure removes
// them, so the chunks of the last good save stay.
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
    if (result == 0 && count > 0 && s_bSyncBufferFiles.load(std::memory_order_relaxed))
        Helper::SyncFolder(QFileInfo(basePath).absolutePath());
    return result;
}

}  // namespace

int SaveBufferFiles(const uint8_t* data, uint64_t size, const QString& basePath, int encoding)
{
    const bool parallel = MP_GetMultithreadCompression() != 0;
    const QVector<uint64_t> chunks = PlanBufferChunks(size, MP_GetThreadCount(), parallel);
    if (chunks.isEmpty())
        return parallel ? 0 : 1;
    if (!data || !KnownEncoding(encoding))
        return 1;

    SBufferFileHeader header;
    header.totalSize = size;
    header.chunkCount = uint32_t(chunks.size());
    // Level 0 stores: the payload is the raw bytes (as with compression off),
    // not a zlib stream of stored blocks, which costs a copy and a checksum
    // pass for no gain. Decided once, so every chunk of the buffer agrees.
    header.compressed = MP_GetBufferCompression() != 0 && MP_GetCompressionLevel() > 0;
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
    QString refusal;
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path)) {
        // a pipe, device or folder in its place is refused without blocking
        if (!Helper::OpenForReading(file, path, Helper::ReadLimit::SideFile, &refusal))
            return Fail(error, refusal);
    } else {
        return Fail(
            error,
            Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 fehlt oder kann nicht gelesen werden.")).arg(path));
    }
    if (!DecodeHeader(file.read(kBufferFileHeaderSize), h, stored))
        return Fail(
            error,
            Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist keine Pufferdatei oder beschädigt.")).arg(path));
    if (!KnownEncoding(h->encoding))
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist in einer unbekannten Kodierung (%2) "
                                                               "gespeichert."))
                               .arg(path)
                               .arg(h->encoding));
    if (i == 0)
        *first = *h;
    if (h->totalSize != size || h->chunkCount != first->chunkCount || h->chunkIndex != i ||
        h->compressed != first->compressed || h->encoding != first->encoding || h->chunkOffset != offset ||
        h->chunkLength > size - offset || h->chunkLength == 0 || i >= h->chunkCount)
        return Fail(
            error,
            Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 gehört nicht zu diesem Bild oder Puffer.")).arg(path));
    // the payload is read only when the file holds exactly what the header says
    if (uint64_t(file.size()) != kBufferFileHeaderSize + *stored)
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist unvollständig.")).arg(path));
    if (!h->compressed && *stored != h->chunkLength)
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist beschädigt.")).arg(path));
    return 0;
}

int IncompleteBuffer(const SBufferFileHeader& h, uint32_t i, uint64_t offset, uint64_t size,
                     const QString& basePath, QString* error)
{
    if (i + 1 == h.chunkCount && offset < size)
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist unvollständig.")).arg(basePath));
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

namespace {

// One chunk of a buffer being read: its open file, checked header and the
// outcome of its reading.
struct SChunkRead
{
    QString path;   // the file opened through a descriptor has no name of its own
    std::unique_ptr<QFile> file;
    SBufferFileHeader header;
    uint64_t stored = 0;
    int result = 0;
    QString error;
};

struct SLoadJob
{
    uint8_t* destination;
    SChunkRead* chunks;
};

// Reads or inflates one chunk straight into its place in the destination.
void ReadChunk(uint8_t* destination, SChunkRead& c)
{
    const SBufferFileHeader& h = c.header;
    const QString& path = c.path;
    uint8_t* target = destination + h.chunkOffset;
    if (!h.compressed) {
        if (uint64_t(c.file->read(reinterpret_cast<char*>(target), qint64(c.stored))) != c.stored)
            c.result = Fail(&c.error,
                            Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 kann nicht gelesen werden.")).arg(path));
        c.file->close();
        return;
    }
    std::unique_ptr<uint8_t, decltype(&std::free)> bytes(static_cast<uint8_t*>(MP_AllocLarge(size_t(c.stored))),
                                                          &std::free);
    const bool read = bytes && uint64_t(c.file->read(reinterpret_cast<char*>(bytes.get()), qint64(c.stored))) ==
                                   c.stored;
    c.file->close();
    if (!read) {
        c.result =
            Fail(&c.error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 kann nicht gelesen werden.")).arg(path));
        return;
    }
    // qCompress format: big-endian length, then the zlib stream, which must
    // end exactly at the file's end and give exactly the chunk's bytes
    uLongf length = uLongf(h.chunkLength);
    uLong used = uLong(c.stored >= 4 ? c.stored - 4 : 0);
    if (c.stored < 4 || qFromBigEndian<uint32_t>(bytes.get()) != h.chunkLength ||
        uncompress2(target, &length, bytes.get() + 4, &used) != Z_OK || uint64_t(used) != c.stored - 4 ||
        uint64_t(length) != h.chunkLength)
        c.result = Fail(&c.error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist beschädigt.")).arg(path));
}

void ReadChunkTask(TaskFuncParams p)
{
    const SLoadJob& job = *static_cast<const SLoadJob*>(p.job);
    for (int i = p.y0; i < p.y1; ++i)
        ReadChunk(job.destination, job.chunks[i]);
}

// Opens every chunk of a buffer of size bytes and checks its header and
// file size, in order; a raw-only reader refuses transformed chunks.
int OpenChunks(uint64_t size, const QString& basePath, bool rawOnly, std::vector<SChunkRead>* chunks,
               QString* error)
{
    SBufferFileHeader first;
    uint64_t offset = 0;
    for (uint32_t i = 0; offset < size; ++i) {
        SChunkRead c;
        c.path = BufferChunkPath(basePath, int(i));
        c.file = std::make_unique<QFile>(c.path);
        if (OpenChunk(*c.file, i, size, offset, &first, &c.header, &c.stored, error))
            return 1;
        if (rawOnly && c.header.encoding != 0)
            return Fail(error,
                        Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 gehört nicht zu diesem Bild oder Puffer."))
                            .arg(c.path));
        offset += c.header.chunkLength;
        if (IncompleteBuffer(c.header, i, offset, size, basePath, error))
            return 1;
        chunks->push_back(std::move(c));
    }
    return 0;
}

// Reads the opened chunks side by side on the task pool, each straight into
// its place in destination.
int ReadChunks(uint8_t* destination, std::vector<SChunkRead>& chunks, QString* error)
{
    SLoadJob job{destination, chunks.data()};
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    const int count = int(chunks.size());
    MP_MT_RunBands(ReadChunkTask, &tmpl, count, count);
    for (const SChunkRead& c : chunks)
        if (c.result)
            return Fail(error, c.error);
    return 0;
}

// Name of the chunk file that holds byte at of the buffer.
QString ChunkHolding(const std::vector<SChunkRead>& chunks, uint64_t at)
{
    const auto after = std::upper_bound(chunks.begin(), chunks.end(), at,
                                        [](uint64_t v, const SChunkRead& c) { return v < c.header.chunkOffset; });
    return (after == chunks.begin() ? after : after - 1)->path;
}

}  // namespace

int LoadBufferFiles(uint8_t* destination, uint64_t size, const QString& basePath, int* encoding,
                    QString* error)
{
    if (size == 0)
        return 0;
    if (!destination)
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Kein Speicher für die Datei %1.")).arg(basePath));

    // Every chunk's header and size are checked first; then the chunks are
    // read. A caller that takes the bytes as they are reads only raw buffers.
    std::vector<SChunkRead> chunks;
    if (OpenChunks(size, basePath, !encoding, &chunks, error) || ReadChunks(destination, chunks, error))
        return 1;
    if (encoding)
        *encoding = chunks.front().header.encoding;
    return 0;
}

int LoadImageBufferFiles(uint16_t* image, int width, int height, const QString& basePath, QString* error)
{
    if (!image || width <= 0 || height <= 0)
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Kein Speicher für die Datei %1.")).arg(basePath));
    const uint64_t size = uint64_t(width) * uint64_t(height) * 6;
    std::vector<SChunkRead> chunks;
    if (OpenChunks(size, basePath, false, &chunks, error))
        return 1;
    // Transformed images are read into a scratch block and decoded from
    // there into the image: no copy of the stored values.
    const int encoding = chunks.front().header.encoding;
    std::unique_ptr<uint16_t, decltype(&std::free)> scratch(nullptr, &std::free);
    if (encoding == MP_STORAGE_MODE_DCT)
        scratch.reset(static_cast<uint16_t*>(MP_AllocLarge(size_t(size))));
    uint16_t* target = scratch ? scratch.get() : image;
    if (ReadChunks(reinterpret_cast<uint8_t*>(target), chunks, error))
        return 1;
    if (encoding != MP_STORAGE_MODE_DCT)
        return 0;
    size_t bad = 0;
    const int checked = MP_CheckStoredBuffer(target, width, height, encoding, &bad);
    if (checked == MP_BADSTOREDVALUE)
        return Fail(error, Tr(QT_TRANSLATE_NOOP("BufferFiles", "Die Datei %1 ist beschädigt."))
                               .arg(ChunkHolding(chunks, uint64_t(bad) * 2)));
    if (checked != MP_SUCCESS || MP_DecodeBufferFromStorageTo(target, image, width, height, encoding) != MP_SUCCESS)
        return Fail(error,
                    QCoreApplication::translate("IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung."));
    return 0;
}
