/*
 * Stores raw pixel buffers as files without a header, one file per buffer, and reads them back,
 * with several jobs running in parallel. SDataBufferBatch gathers the entries; Save and Load check
 * them and pass the arrays to an installed handler or to the built-in functions, which run
 * WriteOne or ReadOne through RunJobs. Failures travel as return codes up to the batch, which
 * turns any nonzero code into CExceptionIOFailure. The batch keeps only pointers to the pixels, so
 * the caller's memory must stay valid until Save or Load returns.
 */
#include "foundation/data_buffer_batch.h"

#include "foundation/helper_exceptions.h"

#include "engine/runtime/mp_defs.h"
#include "foundation/safe_save.h"

#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <numeric>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain pointers without a lock, so set them while no batch is running on another thread. Null
// selects the built-in function.
FDataBufferBatchIO s_pfnSave = nullptr;
FDataBufferBatchIO s_pfnLoad = nullptr;

// Largest pixel the batches carry: four floats.
constexpr int kMaxPixelSize = 16;

// pixelSize * width * height in 64 bits; -1 for a negative value, a pixel
// size above kMaxPixelSize or a size past the engine's pixel limit.
qint64 BufferBytes(int width, int height, int pixelSize)
{
    if (width < 0 || height < 0 || pixelSize < 0 || pixelSize > kMaxPixelSize)
        return -1;
    // Zero is a valid size and stands for an empty file. Otherwise 640 x 480 pixels of 4 bytes
    // give 1228800.
    if (width == 0 || height == 0 || pixelSize == 0)
        return 0;
    const long long pixels = MP_PixelCount(width, height);
    return pixels > 0 ? qint64(pixels) * pixelSize : -1;
}

bool WriteOne(const QString& name, const unsigned char* data, qint64 bytes)
{
    Helper::CSafeFile file(name);
    if (!file.open())
        return false;
    qint64 done = 0;
    while (done < bytes) {
        // One write may take fewer bytes than asked, so the loop goes on from done.
        const qint64 n = file.device()->write(reinterpret_cast<const char*>(data) + done, bytes - done);
        if (n <= 0) {
            // No flag of its own records the failure; after cancel() the caller learns of it only
            // through the result of commit().
            file.cancel();
            break;
        }
        done += n;
    }
    return file.commit();
}

// Reads a regular file of exactly `bytes` bytes. The file is opened without
// blocking and checked before any read: a FIFO, device or folder at the path
// fails at once instead of waiting for a writer.
bool ReadOne(const QString& name, unsigned char* data, qint64 bytes)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The size must match exactly, so a file of another length is refused before the buffer is
    // touched.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes;
    qint64 done = 0;
    while (ok && done < bytes) {
        // One call asks for at most 2^30 bytes, so 2.5 GiB take at least three. An interrupted
        // call is repeated; an end of file before the expected size counts as failure.
        const ssize_t n = ::read(fd, data + done, size_t(std::min<qint64>(bytes - done, qint64(1) << 30)));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok = false;
    }
    ::close(fd);
    return ok;
}

// Returns -2 for a null array, 1 if at least one job failed, else 0. A failure does not stop the
// other jobs, so files or buffers may be complete even when the result is 1. A count of zero or
// less runs nothing and gives 0.
template <typename F>
int RunJobs(int count, QString names[], unsigned char* buffers[], int widths[], int heights[], int pixelSizes[],
            int maxParallel, F job)
{
    if (names == nullptr || buffers == nullptr || widths == nullptr || heights == nullptr || pixelSizes == nullptr)
        return -2;
    std::vector<int> indices(static_cast<std::size_t>(count > 0 ? count : 0));
    std::iota(indices.begin(), indices.end(), 0);
    std::atomic<int> failures{0};
    // Runs on several threads at once, so entries must not write to the same file or load into
    // overlapping memory.
    auto run = [&](int i) {
        // A null buffer is skipped and counts as success; its file is neither written nor read.
        if (buffers[i] == nullptr)
            return;
        const qint64 bytes = BufferBytes(widths[i], heights[i], pixelSizes[i]);
        if (bytes < 0 || !job(names[i], buffers[i], bytes))
            failures.fetch_add(1);
    };
    if (maxParallel > 0) {
        // At most maxParallel buffers in flight at once.
        QThreadPool pool;
        // A local pool applies the limit without changing the global one. blockingMap waits for
        // all jobs, so the captured references stay valid.
        pool.setMaxThreadCount(maxParallel);
        QtConcurrent::blockingMap(&pool, indices, run);
    } else {
        QtConcurrent::blockingMap(indices, run);
    }
    return failures.load() == 0 ? 0 : 1;
}

} // namespace

void SetDataBufferBatchHandlers(FDataBufferBatchIO save, FDataBufferBatchIO load)
{
    s_pfnSave = save;
    s_pfnLoad = load;
}

int WriteDataBufferFiles(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                         int pixelSizes[])
{
    return RunJobs(count, names, buffers, widths, heights, pixelSizes, 0, WriteOne);
}

int ReadDataBufferFiles(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                        int pixelSizes[])
{
    return RunJobs(count, names, buffers, widths, heights, pixelSizes, 0, ReadOne);
}

int WriteDataBufferFilesLimited(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                                int pixelSizes[], int maxParallel)
{
    return RunJobs(count, names, buffers, widths, heights, pixelSizes, maxParallel, WriteOne);
}

int ReadDataBufferFilesLimited(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                               int pixelSizes[], int maxParallel)
{
    return RunJobs(count, names, buffers, widths, heights, pixelSizes, maxParallel, ReadOne);
}

void SDataBufferBatch::Append(const QString& name, unsigned char* buffer, int width, int height, int pixelSize)
{
    // Index i across the five lists describes one buffer, so they must grow together.
    m_Names.append(name);
    m_Buffers.append(buffer);
    m_Widths.append(width);
    m_Heights.append(height);
    m_PixelSizes.append(pixelSize);
}

void SDataBufferBatch::Clear()
{
    // resize(0) keeps the allocated room.
    m_Names.resize(0);
    m_Buffers.resize(0);
    m_Widths.resize(0);
    m_Heights.resize(0);
    m_PixelSizes.resize(0);
}

namespace {
// Checks the whole batch before any file is touched: a bad size in the last entry throws with
// nothing written. An empty batch throws too. Sizes beside a null buffer are not checked, since
// RunJobs skips such an entry.
void CheckBatch(const SDataBufferBatch& batch)
{
    const qsizetype n = batch.m_Names.size();
    if (n < 1 || batch.m_Buffers.size() != n || batch.m_Widths.size() != n || batch.m_Heights.size() != n
        || batch.m_PixelSizes.size() != n)
        throw Helper::CExceptionIOFailure();
    for (qsizetype i = 0; i < n; ++i) {
        if (batch.m_Buffers[i] != nullptr
            && BufferBytes(batch.m_Widths[i], batch.m_Heights[i], batch.m_PixelSizes[i]) < 0)
            throw Helper::CExceptionIOFailure();
    }
}
} // namespace

int SDataBufferBatch::Save()
{
    CheckBatch(*this);
    // An installed handler gets the same arrays and must return 0 for success.
    FDataBufferBatchIO io = s_pfnSave != nullptr ? s_pfnSave : &WriteDataBufferFiles;
    if (io(static_cast<int>(m_Names.size()), m_Names.data(), m_Buffers.data(), m_Widths.data(), m_Heights.data(),
           m_PixelSizes.data())
        != 0)
        throw Helper::CExceptionIOFailure();
    return 0;
}

int SDataBufferBatch::Load()
{
    CheckBatch(*this);
    // After an exception from the built-in load, some buffers may hold new data and others old or
    // partial data.
    FDataBufferBatchIO io = s_pfnLoad != nullptr ? s_pfnLoad : &ReadDataBufferFiles;
    if (io(static_cast<int>(m_Names.size()), m_Names.data(), m_Buffers.data(), m_Widths.data(), m_Heights.data(),
           m_PixelSizes.data())
        != 0)
        throw Helper::CExceptionIOFailure();
    return 0;
}
