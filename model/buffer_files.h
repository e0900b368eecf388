#pragma once
// Side files of pixel buffers: one logical buffer of N bytes is stored as one
// or more chunk files (the base path, then the base path with 1, 2, ...
// appended), each compressed with qCompress while the engine's buffer
// compression is on at a level above 0. Every chunk file starts with a header
// that names the whole buffer (size, chunk count, compression, storage
// encoding) and the chunk's place in it, so reading never depends on today's
// options and a short, missing or foreign file is refused instead of read as
// garbage.
//
// A buffer's chunks are written under temporary names (the chunk path with
// ".tmp" appended) and renamed only once every chunk is complete, so a failed
// save never leaves a mix of new and old chunks under the real names; while
// files are synced, the folder is flushed once after those renames.

#include <QString>
#include <QVector>

#include <cstddef>
#include <cstdint>

// Largest chunk: 0x6FFFFFFF bytes.
constexpr uint64_t kMaxBufferChunk = 0x6FFFFFFFull;
// Bytes of the header in front of every chunk file.
constexpr int kBufferFileHeaderSize = 48;

// What a chunk file's header says about its buffer.
struct SBufferFileHeader
{
    uint64_t totalSize = 0;     // bytes of the whole buffer
    uint32_t chunkCount = 0;
    uint32_t chunkIndex = 0;
    uint64_t chunkOffset = 0;   // place of this chunk in the buffer
    uint64_t chunkLength = 0;   // its bytes before compression
    bool compressed = false;    // payload passed through qCompress
    int encoding = 0;           // 0 raw bytes, 8 the storage transform of RGB48 images; no other
};


// Path of chunk i: the base path, with the decimal i appended when i > 0.
QString BufferChunkPath(const QString& basePath, int index);

// Chunk lengths of a buffer. Parallel: d = min(threads, 8) chunks of
// max(1, trunc((d - 1 + N) / d)) bytes; sequential: one chunk. Every chunk is
// at most kMaxBufferChunk bytes. No chunks for N = 0.
QVector<uint64_t> PlanBufferChunks(uint64_t size, int threads, bool parallel);

// Writes bytes offset .. offset + length - 1 of data as chunk file path with
// the header (its offset and length are set here); compressed at the engine's
// compression level when header.compressed is set (the bytes of qCompress).
// The file is flushed to the disk while BufferFileSync() is on. Returns 0, or
// 1 when the file cannot be written completely or the header names an
// encoding other than 0 and 8 (nothing is left under the path then). Callers write under a temporary name and rename, and flush the
// folder after their rename: this write leaves the folder unflushed.
int WriteBufferFile(const uint8_t* data, uint64_t offset, uint64_t length, const QString& path,
                    SBufferFileHeader header);

// Whether written chunks are flushed to the disk (fdatasync) before they
// count as written; on by default. Writers of scratch data that does not
// outlive the session (undo points) turn it off for their write.
void SetBufferFileSync(bool on);
bool BufferFileSync();

// Whether exposure images are written through the lossy storage transform
// while buffer compression is on; on by default. Undo points turn it off for
// their write: taking one back gives the images exactly as they were.
void SetExposureStorageTransform(bool on);
bool ExposureStorageTransform();

// Writes the buffer as chunk files, compressed while the engine's buffer
// compression is on and its level is above 0 (level 0 stores the raw bytes,
// recorded as uncompressed; files of older level-0 saves, zlib streams of
// stored blocks, still load); encoding is recorded for the reader. In parallel mode
// (the engine's multithread-compression flag) the chunks are written by job
// 18 workers of a pool of its own. Returns 0 when every chunk was written,
// else 1. N = 0 writes nothing and returns 1 in sequential mode, 0 in
// parallel mode; an encoding other than 0 and 8 writes nothing and returns 1.
int SaveBufferFiles(const uint8_t* data, uint64_t size, const QString& basePath, int encoding = 0);

// Checks, from the chunk headers and file sizes alone, that the chunk files
// of a buffer of size bytes are all there and complete (payloads are not
// read). 0 when they are, else 1 with a message in *error.
int CheckBufferFiles(uint64_t size, const QString& basePath, QString* error = nullptr);

// Reads a buffer written by SaveBufferFiles into destination (size bytes):
// every chunk's header is checked before any is read, then the chunks are
// read (or inflated) side by side on the task pool; a compressed chunk's
// stream must end at its file's end and give exactly the chunk's bytes.
// Returns 0 when every byte arrived; 1 when a chunk file is missing, short,
// damaged, in an encoding other than 0 and 8 or belongs to a buffer of
// another size, with a message naming the file in *error. Never writes past
// destination + size. *encoding receives the recorded storage encoding;
// without encoding only raw buffers (encoding 0) are read.
int LoadBufferFiles(uint8_t* destination, uint64_t size, const QString& basePath, int* encoding = nullptr,
                    QString* error = nullptr);

// Reads an RGB48 image of width x height written by SaveBufferFiles (raw or
// through the storage transform) into image and undoes the transform; stored
// coefficients that no image gives (a raw image marked as transformed) are
// refused as damage naming the chunk file. 0, or 1 with a message in *error.
int LoadImageBufferFiles(uint16_t* image, int width, int height, const QString& basePath, QString* error = nullptr);
