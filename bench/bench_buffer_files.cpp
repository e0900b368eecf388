// The side files of a 24 MP RGB48 exposure (144 MB): SaveBufferFiles and
// LoadBufferFiles in tmpfs at compression levels 0, 1, 3 and 5, with chunk
// mode on (parallel chunks) and off (one chunk on the calling thread), beside
// pigz at the same level (-p 8 and -p 1, the same bytes from a tmpfs file
// into a tmpfs file) and a single-threaded memcpy of the bytes, in one run.
// Goals: a compressed save within 1.5x pigz at equal level and threads
// (chunk mode on against -p 8, off against -p 1); level 0 within 3x the memcpy.
//
// Saves flush every chunk (fdatasync), as a project save does. Level 0 stores
// the bytes, so a save cannot be faster than writing them into a new file:
// that floor is timed too, in the process (one write and fdatasync into a new
// tmpfs file) and as `cp` plus `sync -f` of the raw file, and each level-0
// save is also shown against it. The memcpy copies into memory that is
// already mapped; a new tmpfs file first gets its pages from the kernel.
//
// Data: the 24 MP photograph of the bench data (see bench_images.h).
// TARVO_BENCH_REPEAT runs (default 3) per row, the fastest reported;
// TARVO_BENCH_ONLY=<levels, comma-separated> runs only those levels.

#include "bench/bench_images.h"
#include "model/buffer_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

double BestRunMs(int runs, const std::function<bool()>& f, bool* ok)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!f())
            *ok = false;
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

qint64 ChunkBytes(const QString& base)
{
    qint64 bytes = 0;
    for (int i = 0; QFileInfo::exists(BufferChunkPath(base, i)); ++i)
        bytes += QFileInfo(BufferChunkPath(base, i)).size();
    return bytes;
}

void RemoveChunks(const QString& base)
{
    for (int i = 0; QFileInfo::exists(BufferChunkPath(base, i)); ++i)
        QFile::remove(BufferChunkPath(base, i));
}

// The floor of a storing save: the bytes written into a new file on the
// calling thread and flushed.
bool WriteAndSync(const uint8_t* data, uint64_t size, const QString& path)
{
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += uint64_t(n);
    }
    const bool ok = done == size && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString input;
    benchimages::Image img;
    int w = 0, h = 0;
    if (!benchimages::StartPhotoBench(input, img, w, h))
        return 1;
    const int runs = std::max(1, qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT") > 0
                                     ? qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT")
                                     : 3);
    const QString shm = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir dir(shm + QStringLiteral("/bench_buffer_files-XXXXXX"));
    if (!dir.isValid()) {
        std::printf("no temporary folder in %s\n", qPrintable(shm));
        return 1;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(img.data());
    const uint64_t size = uint64_t(img.size()) * 2;
    const QString base = dir.filePath(QStringLiteral("image.dat"));
    const QString raw = dir.filePath(QStringLiteral("raw.bin"));
    {
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) !=
                                                    qint64(size)) {
            std::printf("cannot write %s\n", qPrintable(raw));
            return 1;
        }
    }
    const QString pigz = QStandardPaths::findExecutable(QStringLiteral("pigz"));
    // The writer's chunk threads: min(engine threads, 8).
    const int chunkThreads = std::min(MP_GetThreadCount(), 8);
    std::printf("%s: %d x %d RGB48, %.1f MB in %s; %d engine threads, %d chunks in chunk mode; best of %d\n",
                qPrintable(input), w, h, double(size) / 1e6, qPrintable(shm), MP_GetThreadCount(), chunkThreads,
                runs);

    benchimages::Image copy(img.size());
    bool ok = true;
    const double memcpyMs = benchimages::MemcpyMs(img, copy, runs);
    std::printf("memcpy (1 thread): %.1f ms\n", memcpyMs);
    const QString floorFile = dir.filePath(QStringLiteral("floor.bin"));
    const double writeMs = BestRunMs(runs, [&] { return WriteAndSync(data, size, floorFile); }, &ok);
    QFile::remove(floorFile);
    std::printf("write + fdatasync into a new file (1 thread): %.1f ms (%.2fx memcpy)\n", writeMs,
                writeMs / memcpyMs);
    const QString cpCommand = QStringLiteral("cp '%1' '%2' && sync -f '%2'").arg(raw, floorFile);
    const double cpMs = BestRunMs(runs, [&] {
        QFile::remove(floorFile);
        return QProcess::execute(QStringLiteral("sh"), { QStringLiteral("-c"), cpCommand }) == 0;
    }, &ok);
    QFile::remove(floorFile);
    std::printf("cp + sync -f of the raw file: %.1f ms\n\n", cpMs);
    std::printf("%-6s %-6s %10s %10s %9s %11s %9s %s\n", "level", "chunks", "save ms", "load ms", "ratio",
                "pigz ms", "save/ref", "goal");

    SetBufferFileSync(true);
    MP_UI_SetBufferCompression(1);
    bool allMet = true;
    QStringList floorLines;
    for (const int level : { 0, 1, 3, 5 }) {
        if (!benchimages::BenchCaseSelected(QByteArray::number(level).constData()))
            continue;
        MP_UI_SetCompressionLevel(level);
        for (const bool chunked : { true, false }) {
            MP_UI_SetMultithreadCompression(chunked ? 1 : 0);
            const double saveMs = BestRunMs(runs, [&] {
                RemoveChunks(base);
                return SaveBufferFiles(data, size, base) == 0;
            }, &ok);
            const qint64 stored = ChunkBytes(base);
            const double loadMs = BestRunMs(runs, [&] {
                return LoadBufferFiles(reinterpret_cast<uint8_t*>(copy.data()), size, base) == 0;
            }, &ok);
            if (std::memcmp(copy.data(), img.data(), size) != 0) {
                std::printf("level %d: the loaded bytes differ\n", level);
                ok = false;
            }
            double referenceMs = memcpyMs;
            double goal = 3.0;
            const char* refName = "memcpy";
            double pigzMs = -1.0;
            const int threads = chunked ? 8 : 1;
            if (!pigz.isEmpty()) {
                const QString out = dir.filePath(QStringLiteral("raw.gz"));
                const QString command = QStringLiteral("'%1' -%2 -p %3 -c '%4' > '%5'")
                                            .arg(pigz)
                                            .arg(level)
                                            .arg(threads)
                                            .arg(raw, out);
                pigzMs = BestRunMs(runs, [&] {
                    return QProcess::execute(QStringLiteral("sh"), { QStringLiteral("-c"), command }) == 0;
                }, &ok);
                QFile::remove(out);
            }
            if (level > 0) {
                referenceMs = pigzMs;
                goal = 1.5;
                refName = chunked ? "pigz -p 8" : "pigz -p 1";
            }
            const double factor = referenceMs > 0.0 ? saveMs / referenceMs : -1.0;
            const bool met = factor > 0.0 && factor <= goal;
            allMet = allMet && met;
            std::printf("%-6d %-6s %10.1f %10.1f %8.2f%% %11.1f %9.2f <= %.1fx %s%s\n", level, chunked ? "on" : "off",
                        saveMs, loadMs, 100.0 * double(stored) / double(size), pigzMs, factor, goal, refName,
                        referenceMs > 0.0 ? (met ? "" : "  (missed)") : "  (no pigz)");
            if (level == 0)
                floorLines << QStringLiteral("level 0, chunks %1: save %2x the write floor, %3x cp + sync -f")
                                  .arg(QLatin1String(chunked ? "on" : "off"))
                                  .arg(saveMs / writeMs, 0, 'f', 2)
                                  .arg(saveMs / cpMs, 0, 'f', 2);
            RemoveChunks(base);
        }
    }
    if (!floorLines.isEmpty())
        std::printf("\n%s\n", qPrintable(floorLines.join(QLatin1Char('\n'))));
    if (pigz.isEmpty())
        std::printf("\npigz is missing (scripts/bench-deps installs it); -1 marks its rows.\n");
    std::printf("\nLevel 0 is held against the memcpy (pigz -0 shown beside it).\n%s\n",
                allMet ? "All goals met." : "Some goals missed.");
    return ok && allMet ? 0 : 1;
}
