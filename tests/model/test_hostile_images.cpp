// Hostile image files through the program's own loading path
// (LoadImageToFiBitmap), each in a child process (image_load_probe) with a
// memory and a time limit, so that a fault ends only the child and is pinned
// on its file. Two tables:
//  - mutants: small valid files of every type the program reads, made by
//    ImageMagick, FreeImage and exiv2 at test time, then damaged with fixed
//    seeds (byte and bit flips, 16- and 32-bit fields overwritten with
//    boundary values, cuts, spans repeated, copied or removed, entries of
//    TIFF and EXIF directories changed, PNG checksums made right again),
//    and then with the file's own structure: sizes in its headers
//    multiplied or shrunk while the data stays, cuts at the boundaries of
//    its strips, tiles, rows, chunks and directories;
//  - the collected files of tests/model/fixtures/hostile/, each refused or
//    loaded with its true size and pixels (some after another file of the
//    collection in the same probe, as their fault showed).
// A file fails when its load ends by a signal or an abnormal exit, asks for
// more than 1 GB (one allocation, the address-space limit, or the peak
// resident size), takes more than 10 s, "loads" at a size its bytes cannot
// hold, or gives another picture when it is loaded again with other bytes in
// the heap: every probe runs with a defined heap fill (glibc's
// MALLOC_PERTURB_, AddressSanitizer's malloc_fill_byte; the decoder child is
// a program of its own that shares none of it), and every file that loads is
// loaded again in fresh probes under a second fill; its digest must not
// change. Each type prints a totals line for each style: mutants, refused,
// loaded, faults.
// TARVO_HOSTILE_MUTANTS=<n> sets the mutants per type (600 by default, 200
// for the types added last, a quarter of them in sanitizer builds);
// TARVO_HOSTILE_SIZES_CUTS=<n> the sized and cut ones (a twelfth of 600).

#include "tests/support/child_process.h"
#include "tests/support/dng_file.h"
#include "tests/support/hostile_collected.h"
#include "tests/support/hostile_layout.h"
#include "model/image_decode.h"
#include "model/image_file_check.h"
#include "model/image_loader.h"
#include "support/exif_files.h"
#include "tests/support/sanitizer_scale.h"

#include <FreeImage.h>
#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define HOSTILE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define HOSTILE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HOSTILE_TSAN 1
#endif
#endif
#ifndef HOSTILE_ASAN
#define HOSTILE_ASAN 0
#endif
#ifndef HOSTILE_TSAN
#define HOSTILE_TSAN 0
#endif

namespace {

constexpr long long c_iHostileMemoryKb = 1LL << 20;   // 1 GB
// The heap fills of the first load and of the load again.
constexpr int c_iHostileFill[2] = { 85, 170 };
constexpr int c_iHostileMutants = 600;                 // per type, without a sanitizer
// A load may take this long (a file under 100 KB); sanitizer builds are slower.
const int c_iHostileSecondsPerFile = TestSupport::kSanitizerSlowdown > 1 ? 30 : 10;

// ---- The child harness ---------------------------------------------------------------

struct SHostileResult
{
    enum EKind { eNONE, eREFUSED, eLOADED, eSIGNAL, eEXIT, eTIMEOUT } kind = eNONE;
    int width = 0, height = 0, bpp = 0, type = 0;
    long long peakKb = 0;              // the file's peak resident size (probe's report or wait4)
    unsigned long long refused = 0;    // largest allocation the limit refused
    int code = 0;                      // signal or exit code
    QString log;                       // the end of the child's output for a fault
    int previous = -1;                 // the file the same child loaded before (a fault's suspect too)
    QString note;                      // how the fault was pinned on the file, when not plainly
    QString digest;                    // of the loaded picture (the probe's)
    long long childKb = 0;             // the largest peak of the probe's decoder children so far
    double seconds = 0;                // the load's time
    QString why;                       // the refusal's message
};

QString HostileKindName(const SHostileResult& r)
{
    switch (r.kind) {
    case SHostileResult::eNONE: return QStringLiteral("not reached");
    case SHostileResult::eREFUSED: return QStringLiteral("refused");
    case SHostileResult::eLOADED: return QStringLiteral("loaded %1 x %2 at %3 bpp").arg(r.width).arg(r.height).arg(r.bpp);
    case SHostileResult::eSIGNAL: return QStringLiteral("signal %1 (%2)").arg(r.code).arg(QLatin1String(strsignal(r.code)));
    case SHostileResult::eEXIT: return QStringLiteral("exit code %1").arg(r.code);
    case SHostileResult::eTIMEOUT: return QStringLiteral("more than %1 s").arg(c_iHostileSecondsPerFile);
    }
    return {};
}

QByteArray HostileTail(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = f.size();
    f.seek(std::max<qint64>(0, size - 1500));
    return f.readAll();
}

// Appends options to a colon-separated variable of env (made when missing).
void HostileAppendOption(std::vector<std::string>* env, const char* name, const std::string& options)
{
    const std::string prefix = std::string(name) + '=';
    auto it = std::find_if(env->begin(), env->end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    if (it == env->end())
        env->push_back(prefix + options);
    else
        *it += (it->size() > prefix.size() ? ":" : "") + options;
}

// Environment of the probe: under a sanitizer the limits are the runtime's
// (RLIMIT_AS does not work beside its shadow memory): an allocation over
// 1 GB or a resident size over 1 GB ends the child with a report. The heap
// fill: glibc fills every block it hands out with the fill's complement and
// every block freed with the fill (without its per-thread cache, which would
// hand out blocks unfilled); AddressSanitizer fills what it hands out with
// the fill (up to 64 MB of a block); ThreadSanitizer has no fill.
std::vector<std::string> HostileChildEnvironment(int fill)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MALLOC_PERTURB_=", 16) != 0)
            env.emplace_back(*e);
    if (TestSupport::kSanitizerSlowdown > 1) {
        const std::string limits = "allocator_may_return_null=0:max_allocation_size_mb=1024:hard_rss_limit_mb=1024";
        for (const char* name : { "ASAN_OPTIONS", "TSAN_OPTIONS" })
            HostileAppendOption(&env, name, limits);
    }
#if HOSTILE_ASAN
    HostileAppendOption(&env, "ASAN_OPTIONS",
                        "malloc_fill_byte=" + std::to_string(fill) + ":max_malloc_fill_size=" + std::to_string(64 << 20));
#elif !HOSTILE_TSAN
    env.push_back("MALLOC_PERTURB_=" + std::to_string(fill));
    HostileAppendOption(&env, "GLIBC_TUNABLES", "glibc.malloc.tcache_count=0");
#endif
    return env;
}

// Runs the probe over files (indices of `files` given by `mine`), restarting
// it after a file that ended it; fills results[index].
void HostileRunWorker(const QStringList& files, const std::vector<int>& mine, const QString& workDir, int worker,
                      const QString& dumpDir, int fill, std::vector<SHostileResult>* results)
{
    if (mine.empty())
        return;
    const QString listPath = workDir + QStringLiteral("/probe-list-%1.txt").arg(worker);
    const QString logPath = workDir + QStringLiteral("/probe-log-%1.txt").arg(worker);
    {
        QFile list(listPath);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int index : mine)
            list.write(files[index].toUtf8() + '\n');
    }
    const std::vector<std::string> envStrings = HostileChildEnvironment(fill);
    std::vector<char*> envp;
    for (const std::string& s : envStrings)
        envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    const QByteArray program = QByteArrayLiteral(IMAGE_LOAD_PROBE);
    const QByteArray listArg = QFile::encodeName(listPath);
    const QByteArray logArg = QFile::encodeName(logPath);
    const QByteArray dumpArg = QFile::encodeName(dumpDir);

    int next = 0;   // position in mine
    int startsWithoutProgress = 0;
    while (next < int(mine.size())) {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, logArg.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string first = std::to_string(next);
        std::vector<char*> argv = { const_cast<char*>(program.constData()), const_cast<char*>(listArg.constData()),
                                    const_cast<char*>(first.c_str()) };
        if (!dumpDir.isEmpty())
            argv.push_back(const_cast<char*>(dumpArg.constData()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            FAIL() << "cannot start " << program.constData() << ": " << std::strerror(spawned);
        }

        int current = -1;   // position in mine of the file in flight
        int lastDone = -1;  // index in files of the child's last loaded file
        bool killed = false;
        const int startedAt = next;
        auto since = std::chrono::steady_clock::now();
        std::string pending;
        for (;;) {
            pollfd p{ fds[0], POLLIN, 0 };
            const int ready = ::poll(&p, 1, 200);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready > 0) {
                char buffer[4096];
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                pending.append(buffer, size_t(n));
                for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    const QStringList words = QString::fromStdString(pending.substr(0, end)).split(QLatin1Char(' '));
                    pending.erase(0, end + 1);
                    if (words.value(0) == QLatin1String("start")) {
                        current = words.value(1).toInt();
                        since = std::chrono::steady_clock::now();
                        continue;
                    }
                    if (words.value(0) != QLatin1String("done"))
                        continue;
                    const int at = words.value(1).toInt();
                    if (at < 0 || at >= int(mine.size()))
                        continue;
                    SHostileResult& r = (*results)[size_t(mine[size_t(at)])];
                    if (words.value(2) == QLatin1String("loaded") && words.size() >= 9) {
                        r.kind = SHostileResult::eLOADED;
                        r.width = words[3].toInt();
                        r.height = words[4].toInt();
                        r.bpp = words[5].toInt();
                        r.type = words[6].toInt();
                        r.peakKb = words[7].toLongLong();
                        r.refused = words[8].toULongLong();
                        r.digest = words.value(9);
                        r.childKb = words.value(10).toLongLong();
                    } else if (words.size() >= 5) {
                        r.kind = SHostileResult::eREFUSED;
                        r.peakKb = words[3].toLongLong();
                        r.refused = words[4].toULongLong();
                        r.childKb = words.value(5).toLongLong();
                        r.why = words.mid(6).join(QLatin1Char(' '));
                    }
                    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
                    current = -1;
                    next = at + 1;
                    lastDone = mine[size_t(at)];
                    since = std::chrono::steady_clock::now();
                }
                continue;
            }
            // Nothing said: a file in flight past its time (or a child that
            // does not come to its first file) is ended.
            const double quiet = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
            const int startLimit = TestSupport::kSanitizerSlowdown > 1 ? 180 : 60;
            if (quiet > (current >= 0 ? c_iHostileSecondsPerFile : startLimit) && !killed) {
                ::kill(pid, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        rusage usage{};
        while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        if (current >= 0) {
            SHostileResult& r = (*results)[size_t(mine[size_t(current)])];
            if (killed)
                r.kind = SHostileResult::eTIMEOUT;
            else if (WIFSIGNALED(status))
                r.kind = SHostileResult::eSIGNAL, r.code = WTERMSIG(status);
            else
                r.kind = SHostileResult::eEXIT, r.code = WEXITSTATUS(status);
            r.peakKb = usage.ru_maxrss;
            r.log = QString::fromLocal8Bit(HostileTail(logPath));
            r.previous = lastDone;
            next = current + 1;
        } else if (next < int(mine.size())) {
            // ended between files or before the first one: a harness fault
            if (next == startedAt && ++startsWithoutProgress >= 2)
                FAIL() << "image_load_probe ends without loading (status " << status << "):\n"
                       << HostileTail(logPath).constData();
        }
    }
}

// Loads every file in probe children (two at a time) under the heap fill,
// one result per file.
std::vector<SHostileResult> HostileLoad(const QStringList& files, const QString& workDir,
                                        const QString& dumpDir = QString(), int workers = 2,
                                        int fill = c_iHostileFill[0])
{
    std::vector<SHostileResult> results(size_t(files.size()));
    std::vector<std::vector<int>> shares(size_t(std::max(1, workers)));
    for (int i = 0; i < files.size(); ++i)
        shares[size_t(i) % shares.size()].push_back(i);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < shares.size(); ++w)
        threads.emplace_back([&, w] { HostileRunWorker(files, shares[w], workDir, int(w), dumpDir, fill, &results); });
    for (std::thread& t : threads)
        t.join();
    // A child that ends while a file loads may have been hurt by the file
    // before (a heap damaged earlier): such a file loads again alone, and
    // when it is sound there, the fault goes to the file before.
    for (int i = 0; i < files.size(); ++i) {
        SHostileResult& r = results[size_t(i)];
        if ((r.kind != SHostileResult::eSIGNAL && r.kind != SHostileResult::eEXIT) || r.previous < 0)
            continue;
        std::vector<SHostileResult> alone(size_t(files.size()));
        HostileRunWorker(files, { i }, workDir, 1000 + i, dumpDir, fill, &alone);
        const SHostileResult::EKind again = alone[size_t(i)].kind;
        if (again != SHostileResult::eREFUSED && again != SHostileResult::eLOADED)
            continue;
        SHostileResult& before = results[size_t(r.previous)];
        before = r;
        before.previous = -1;
        before.note = QStringLiteral(" (the child ended while %1 loaded next; that file loads alone)")
                          .arg(QFileInfo(files[i]).fileName());
        r = alone[size_t(i)];
    }
    return results;
}

// Why a file's second load, alone in another probe run under the other heap
// fill, is not the first one's (the same picture, or a refusal again);
// empty when it is.
QString HostileInstability(const SHostileResult& first, const SHostileResult& again)
{
    if (first.kind == SHostileResult::eLOADED && again.kind == SHostileResult::eLOADED) {
        if (first.digest == again.digest && first.width == again.width && first.height == again.height &&
            first.bpp == again.bpp && first.type == again.type)
            return {};
        return QStringLiteral("pixels change with the heap's contents: %1 (digest %2) under heap fill %3, %4 (digest %5) "
                              "under %6")
            .arg(HostileKindName(first), first.digest)
            .arg(c_iHostileFill[0])
            .arg(HostileKindName(again), again.digest)
            .arg(c_iHostileFill[1]);
    }
    if (first.kind == again.kind && first.kind == SHostileResult::eREFUSED)
        return {};
    auto outcome = [](const SHostileResult& r) {
        return HostileKindName(r) + (r.why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.why.right(160)));
    };
    return QStringLiteral("the outcome changes with the heap's contents: %1 under heap fill %2, %3 under %4")
        .arg(outcome(first))
        .arg(c_iHostileFill[0])
        .arg(outcome(again))
        .arg(c_iHostileFill[1]);
}

// Loads the files again under the second heap fill, batched as the first
// load was (two probes, each file after others of its kind); one note per
// file, empty where the outcome is the first load's (first).
std::vector<QString> HostileLoadAgain(const QStringList& files, const std::vector<SHostileResult>& first,
                                      const QString& workDir)
{
    const std::vector<SHostileResult> second = HostileLoad(files, workDir, QString(), 2, c_iHostileFill[1]);
    std::vector<QString> notes(size_t(files.size()));
    for (size_t k = 0; k < notes.size(); ++k)
        notes[k] = HostileInstability(first[k], second[k]);
    return notes;
}

// For a report: the file alone in a probe under each heap fill, and how many
// of its picture's bytes differ then.
QString HostileDifferenceAlone(const QString& path, const QString& workDir)
{
    QByteArray pixels[2];
    SHostileResult results[2];
    for (int f = 0; f < 2; ++f) {
        const QString dump = workDir + QStringLiteral("/alone-%1").arg(f);
        QDir(dump).removeRecursively();
        QDir().mkpath(dump);
        results[f] = HostileLoad({ path }, workDir, dump, 1, c_iHostileFill[f])[0];
        QFile raw(dump + QStringLiteral("/0.pixels"));
        if (raw.open(QIODevice::ReadOnly))
            pixels[f] = raw.readAll();
    }
    if (results[0].kind != SHostileResult::eLOADED || results[1].kind != SHostileResult::eLOADED)
        return QStringLiteral("alone: %1 under heap fill %2, %3 under %4")
            .arg(HostileKindName(results[0]))
            .arg(c_iHostileFill[0])
            .arg(HostileKindName(results[1]))
            .arg(c_iHostileFill[1]);
    if (pixels[0] == pixels[1])
        return QStringLiteral("alone: the same picture under both fills");
    qsizetype differ = std::abs(pixels[0].size() - pixels[1].size());
    for (qsizetype i = 0; i < std::min(pixels[0].size(), pixels[1].size()); ++i)
        differ += pixels[0][i] != pixels[1][i];
    return QStringLiteral("alone: %1 of %2 picture bytes differ").arg(differ).arg(pixels[0].size());
}

// The most pixels the file's coding can stand for, as the structure check
// weighs it; -1 when its coding gives no bound.
qint64 HostileCodingBound(const QString& path)
{
    const int format = ReadableImageFormat(path);
    const int fd = format < 0 ? -1 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    qint64 maxPixels = -1;
    QString reason;
    if (!ImageFileCheck::CheckStructure(fd, QFileInfo(path).size(), format, false, &reason, &maxPixels))
        maxPixels = 0; // refused by the check: nothing may load
    ::close(fd);
    return maxPixels;
}

// Why the result is a fault; empty when it is none. A load is implausible
// when the engine's limits refuse its size, when it has more pixels than the
// file's coding can stand for (the format's bound), or when it is larger
// than 1 MB and more than 64 times the file (the files here are photographs
// with noise: no decoder makes that much out of so few bytes, unless it made
// pixels up).
QString HostileFault(const SHostileResult& r, const QString& path)
{
    const qint64 fileSize = QFileInfo(path).size();
    switch (r.kind) {
    case SHostileResult::eNONE:
    case SHostileResult::eSIGNAL:
    case SHostileResult::eEXIT:
    case SHostileResult::eTIMEOUT:
        return HostileKindName(r) + (r.peakKb ? QStringLiteral(", peak %1 MB").arg(r.peakKb / 1024) : QString()) +
               r.note;
    case SHostileResult::eREFUSED:
    case SHostileResult::eLOADED:
        break;
    }
    if (r.refused)
        return HostileKindName(r) + QStringLiteral(", the 1 GB limit refused an allocation of %1 MB").arg(r.refused >> 20);
    if (r.peakKb > c_iHostileMemoryKb)
        return HostileKindName(r) + QStringLiteral(" with a peak of %1 MB").arg(r.peakKb / 1024);
    if (r.kind == SHostileResult::eLOADED) {
        const qint64 bytes = qint64(r.width) * r.height * std::max(r.bpp, 1) / 8;
        if (!ImageDecode::AllowedDecodedSize(r.width, r.height, r.bpp, fileSize, nullptr) ||
            (bytes > (1 << 20) && bytes > 64 * fileSize))
            return HostileKindName(r) + QStringLiteral(" from %1 bytes").arg(fileSize);
        const qint64 bound = HostileCodingBound(path);
        if (bound >= 0 && qint64(r.width) * r.height > bound)
            return HostileKindName(r) + QStringLiteral(", more than the %1 pixels its coding holds in %2 bytes")
                                            .arg(bound)
                                            .arg(fileSize);
    }
    return {};
}

// ---- Making the valid files ------------------------------------------------------------

// FreeImage writes no DWA: OpenEXR's own writer, DWAB as half RGBA (alpha
// from the picture's green), DWAA as float RGB.
bool HostileWriteDwaExr(FIBITMAP* rgbf, const QString& path, bool dwab)
{
    const int w = int(FreeImage_GetWidth(rgbf)), h = int(FreeImage_GetHeight(rgbf));
    const Imf::PixelType type = dwab ? Imf::HALF : Imf::FLOAT;
    const int channels = dwab ? 4 : 3;
    const size_t size = dwab ? 2 : 4;
    std::vector<char> pixels(size_t(w) * size_t(h) * size_t(channels) * size);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(rgbf, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const float v[4] = { row[x].red, row[x].green, row[x].blue, row[x].green };
            for (int c = 0; c < channels; ++c) {
                char* to = &pixels[((size_t(y) * size_t(w) + size_t(x)) * size_t(channels) + size_t(c)) * size];
                if (dwab) {
                    const half value(v[c]);
                    std::memcpy(to, &value, 2);
                } else {
                    std::memcpy(to, &v[c], 4);
                }
            }
        }
    }
    try {
        Imf::Header header(w, h);
        header.compression() = dwab ? Imf::DWAB_COMPRESSION : Imf::DWAA_COMPRESSION;
        static const char* const c_Names[4] = { "R", "G", "B", "A" };
        Imf::FrameBuffer frame;
        for (int c = 0; c < channels; ++c) {
            header.channels().insert(c_Names[c], Imf::Channel(type));
            frame.insert(c_Names[c], Imf::Slice(type, pixels.data() + size_t(c) * size, size_t(channels) * size,
                                                size_t(channels) * size * size_t(w)));
        }
        Imf::OutputFile file(QFile::encodeName(path).constData(), header);
        file.setFrameBuffer(frame);
        file.writePixels(h);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

constexpr int c_iHostileW = 48, c_iHostileH = 32;

enum class EHostileMaker { Convert, FreeImageExr, Exif, Dng };

struct SHostileType
{
    const char* name;
    const char* file;              // name with the extension; a "FMT:" prefix goes to convert
    EHostileMaker maker;
    std::vector<const char*> options;   // convert's options ("{dir}": the folder), or FreeImage's flags as one number
    int share = 1;                 // by default a 1/share part of the mutants (of the types added last, a third)
};

const std::vector<SHostileType>& HostileTypes()
{
    static const std::vector<SHostileType> types = {
        { "jpeg_exif", "exif.jpg", EHostileMaker::Exif, {} },
        { "jpeg_progressive", "prog.jpg", EHostileMaker::Convert, { "-interlace", "JPEG", "-quality", "85" } },
        { "png_rgb8", "PNG24:rgb8.png", EHostileMaker::Convert, {} },
        { "png_rgba16", "PNG64:rgba16.png", EHostileMaker::Convert, { "-alpha", "set", "-depth", "16" } },
        { "png_palette", "PNG8:palette.png", EHostileMaker::Convert, { "-colors", "40" } },
        { "png_interlaced", "PNG24:interlaced.png", EHostileMaker::Convert, { "-interlace", "PNG" } },
        { "tiff_strips8", "strips.tif", EHostileMaker::Convert,
          { "-depth", "8", "-compress", "None", "-define", "tiff:rows-per-strip=4" } },
        { "tiff_lzw16", "lzw16.tif", EHostileMaker::Convert, { "-depth", "16", "-compress", "LZW" } },
        { "tiff_tiles_deflate", "tiles.tif", EHostileMaker::Convert,
          { "-depth", "8", "-compress", "Zip", "-define", "tiff:tile-geometry=16x16" } },
        { "tiff_planar16", "planar.tif", EHostileMaker::Convert, { "-depth", "16", "-interlace", "Plane", "-compress", "None" } },
        { "tiff_jpeg", "jpeg.tif", EHostileMaker::Convert, { "-depth", "8", "-compress", "JPEG" } },
        { "tiff_exif", "exif.tif", EHostileMaker::Exif, {} },
        // TIFF layouts FreeImage decodes (in the isolated child)
        { "tiff_bilevel", "bilevel.tif", EHostileMaker::Convert, { "-monochrome", "-depth", "1", "-compress", "None" } },
        { "tiff_g4", "g4.tif", EHostileMaker::Convert, { "-monochrome", "-compress", "Group4" } },
        { "tiff_cmyk_lzw", "cmyk.tif", EHostileMaker::Convert,
          { "-alpha", "off", "-depth", "8", "-colorspace", "CMYK", "-compress", "LZW" } },
        { "webp_lossy", "lossy.webp", EHostileMaker::Convert, { "-quality", "80" } },
        { "webp_lossless", "lossless.webp", EHostileMaker::Convert, { "-define", "webp:lossless=true" } },
        { "exr_half_zip", "half.exr", EHostileMaker::FreeImageExr, { "ZIP" } },
        { "exr_float", "float.exr", EHostileMaker::FreeImageExr, { "FLOAT" } },
        { "exr_half_piz", "piz.exr", EHostileMaker::FreeImageExr, { "PIZ" } },
        { "bmp_rgb24", "BMP3:rgb.bmp", EHostileMaker::Convert, { "-type", "TrueColor" } },
        { "bmp_rle8", "BMP3:rle8.bmp", EHostileMaker::Convert, { "-colors", "40", "-type", "Palette", "-compress", "RLE" } },
        { "bmp_rle8_v5", "BMP:rle8v5.bmp", EHostileMaker::Convert, { "-colors", "40", "-type", "Palette", "-compress", "RLE" } },
        { "gif", "a.gif", EHostileMaker::Convert, { "-colors", "64" } },
        { "pict", "a.pict", EHostileMaker::Convert, {} },
        { "j2k", "a.j2k", EHostileMaker::Convert, {} },
        { "jp2", "a.jp2", EHostileMaker::Convert, {} },
        { "psd_rle", "rle.psd", EHostileMaker::Convert, {} },
        { "psd_raw", "raw.psd", EHostileMaker::Convert, { "-compress", "None" } },
        { "tga", "a.tga", EHostileMaker::Convert, { "-compress", "None" } },
        { "tga_rle", "rle.tga", EHostileMaker::Convert, { "-compress", "RLE" } },
        { "ppm", "a.ppm", EHostileMaker::Convert, {} },
        { "pgm16", "a.pgm", EHostileMaker::Convert, { "-colorspace", "Gray", "-depth", "16" } },
        { "pcx_rgb", "a.pcx", EHostileMaker::Convert, { "-type", "TrueColor" } },
        { "pcx_palette", "p.pcx", EHostileMaker::Convert, { "-colors", "40", "-type", "Palette" } },
        { "ico", "a.ico", EHostileMaker::Convert, {} },
        { "ras_rgb", "a.ras", EHostileMaker::Convert, { "-type", "TrueColor" } },
        { "ras_palette", "p.ras", EHostileMaker::Convert, { "-colors", "40", "-type", "Palette" } },
        { "hdr", "a.hdr", EHostileMaker::Convert, {} },
        { "pfm", "a.pfm", EHostileMaker::Convert, {} },
        { "xpm", "a.xpm", EHostileMaker::Convert, { "-colors", "64" } },
        { "sgi_rle", "a.sgi", EHostileMaker::Convert, { "-depth", "8", "-compress", "RLE" } },
        { "dds_dxt1", "a.dds", EHostileMaker::Convert,
          { "-define", "dds:compression=dxt1", "-define", "dds:mipmaps=0" } },
        // layouts where decoders left parts of the picture unwritten: Adobe
        // Deflate 16-bit RGBA in one strip taller than the image, Deflate with
        // the floating-point predictor, OpenEXR B44, a CFA DNG, 1-bit and
        // small RGB PCX, run-length TGA with a palette and in grey,
        // uncompressed DDS
        { "tiff_deflate_rgba16_tallstrip", "tallstrip.tif", EHostileMaker::Convert,
          { "-alpha", "set", "-depth", "16", "-compress", "Zip", "-define", "tiff:rows-per-strip=64" }, 3 },
        { "tiff_deflate_float_predictor", "floatpred.tif", EHostileMaker::Convert,
          { "-depth", "32", "-define", "quantum:format=floating-point", "-define", "tiff:predictor=3", "-compress", "Zip",
            "-define", "tiff:rows-per-strip=8" }, 3 },
        { "exr_half_b44", "b44.exr", EHostileMaker::FreeImageExr, { "B44" }, 3 },
        // OpenEXR DWA: channels to their codings by rules each chunk carries
        // (RGB by DCT, alpha run-length)
        { "exr_half_dwab_rgba", "dwab.exr", EHostileMaker::FreeImageExr, { "DWAB" }, 3 },
        { "exr_float_dwaa_rgb", "dwaa.exr", EHostileMaker::FreeImageExr, { "DWAA" }, 3 },
        { "dng_cfa", "cfa.dng", EHostileMaker::Dng, {}, 3 },
        // (ImageMagick writes 1-bit PCX from a two-colour BMP it read, not from its own picture)
        { "pcx_1bit", "bit.pcx", EHostileMaker::Convert,
          { "-monochrome", "-write", "BMP3:{dir}/bit.bmp", "+delete", "{dir}/bit.bmp" }, 3 },
        // (a flat picture: under the 2 KB its decoder reads at a time)
        { "pcx_rgb_flat", "flat.pcx", EHostileMaker::Convert, { "-posterize", "4", "-type", "TrueColor" }, 3 },
        { "tga_rle_palette", "rlepal.tga", EHostileMaker::Convert, { "-colors", "40", "-type", "Palette", "-compress", "RLE" }, 3 },
        { "tga_rle_grey", "rlegrey.tga", EHostileMaker::Convert, { "-type", "Grayscale", "-compress", "RLE" }, 3 },
        { "dds_none", "none.dds", EHostileMaker::Convert, { "-define", "dds:compression=none", "-define", "dds:mipmaps=0" }, 3 },
    };
    return types;
}

QString HostileConvert()
{
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

// The picture all files show: a gradient, a box and a little noise (so that
// the compressed streams are not trivial).
QStringList HostilePicture()
{
    return { QStringLiteral("-size"), QStringLiteral("%1x%2").arg(c_iHostileW).arg(c_iHostileH),
             QStringLiteral("gradient:orange-navy"), QStringLiteral("-fill"), QStringLiteral("green"),
             QStringLiteral("-draw"), QStringLiteral("rectangle 8,6 30,22"), QStringLiteral("-seed"),
             QStringLiteral("5"), QStringLiteral("-attenuate"), QStringLiteral("0.4"), QStringLiteral("+noise"),
             QStringLiteral("Uniform") };
}

bool HostileRunConvert(const QStringList& arguments, QString* error)
{
    const TestSupport::SChildRun p = TestSupport::RunChild(HostileConvert(), arguments);
    if (!p.Ok()) {
        *error = QStringLiteral("convert %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                      p.error + QString::fromLocal8Bit(p.err));
        return false;
    }
    return true;
}

bool HostileWrite(const QString& path, const QByteArray& bytes);

// A DNG of the picture (16-bit RGB, little-endian, rows from the top): an
// RGGB mosaic of 12-bit values in uncompressed strips of 8 rows, with the
// tags LibRaw needs.
QByteArray HostileDng(const QByteArray& rgb)
{
    // each sample the 12 bits of its filter colour: R, G, G, B
    return TestSupport::CfaDngFile(c_iHostileW, c_iHostileH, 8, [&rgb](int x, int y) {
        const int channel = (y & 1) + (x & 1);
        const qsizetype at = (qsizetype(y) * c_iHostileW + x) * 6 + 2 * channel;
        return uint16_t(TestSupport::HostileLayoutGet(rgb, at, 2, false) >> 4);
    }, "Hostile", "Probe 1");
}

// Writes the valid file of the type into dir; its path, or empty with *error.
QString HostileMakeValid(const SHostileType& t, const QString& dir, QString* error)
{
    QString file = QLatin1String(t.file);
    QString format;
    if (const qsizetype colon = file.indexOf(QLatin1Char(':')); colon >= 0) {
        format = file.left(colon + 1);
        file = file.mid(colon + 1);
    }
    const QString path = dir + QLatin1Char('/') + file;
    switch (t.maker) {
    case EHostileMaker::Convert: {
        QStringList arguments = HostilePicture();
        for (const char* o : t.options)
            arguments << QString::fromLatin1(o).replace(QLatin1String("{dir}"), dir);
        if (!HostileRunConvert(arguments << format + path, error))
            return {};
        return path;
    }
    case EHostileMaker::Exif: {
        const TestExif::Tags tags = {
            { "Exif.Image.Make", "Hostile" },          { "Exif.Image.Model", "Probe 1" },
            { "Exif.Image.Orientation", "6" },         { "Exif.Image.DateTime", "2024:05:06 07:08:09" },
            { "Exif.Photo.ExposureTime", "1/125" },    { "Exif.Photo.FNumber", "56/10" },
            { "Exif.Photo.ISOSpeedRatings", "400" },   { "Exif.Photo.UserComment", "charset=Ascii hostile" },
            { "Exif.GPSInfo.GPSLatitudeRef", "N" },    { "Exif.GPSInfo.GPSLatitude", "52/1 31/1 12/1" },
            { "Exif.Iop.InteroperabilityIndex", "R98" },
        };
        if (!TestExif::WritePicture(path, c_iHostileW, c_iHostileH, 2835, tags)) {
            *error = QStringLiteral("cannot write %1 with its EXIF").arg(path);
            return {};
        }
        return path;
    }
    case EHostileMaker::FreeImageExr: {
        // FreeImage's EXR writer: half or float, ZIP, PIZ or B44, from the picture
        // ImageMagick drew.
        const QString png = dir + QStringLiteral("/exr-source.png");
        if (!HostileRunConvert(HostilePicture() << png, error))
            return {};
        FIBITMAP* source = FreeImage_Load(FIF_PNG, QFile::encodeName(png).constData(), 0);
        FIBITMAP* rgbf = source ? FreeImage_ConvertToRGBF(source) : nullptr;
        const QByteArray kind = t.options.empty() ? QByteArray() : QByteArray(t.options.front());
        const int flags = kind == "ZIP"     ? EXR_ZIP
                          : kind == "FLOAT" ? EXR_FLOAT | EXR_NONE
                          : kind == "B44"   ? EXR_B44
                                            : EXR_PIZ;
        const bool saved = kind.startsWith("DWA")
                               ? rgbf && HostileWriteDwaExr(rgbf, path, kind == "DWAB")
                               : rgbf && FreeImage_Save(FIF_EXR, rgbf, QFile::encodeName(path).constData(), flags);
        if (rgbf)
            FreeImage_Unload(rgbf);
        if (source)
            FreeImage_Unload(source);
        if (!saved) {
            *error = QStringLiteral("FreeImage cannot write %1").arg(path);
            return {};
        }
        return path;
    }
    case EHostileMaker::Dng: {
        const QString raw = dir + QStringLiteral("/dng-source.rgb");
        if (!HostileRunConvert(HostilePicture() << QStringLiteral("-depth") << QStringLiteral("16") << QStringLiteral("-endian")
                                                << QStringLiteral("LSB") << QStringLiteral("rgb:") + raw,
                               error))
            return {};
        QFile source(raw);
        if (!source.open(QIODevice::ReadOnly) || !HostileWrite(path, HostileDng(source.readAll()))) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return {};
        }
        return path;
    }
    }
    return {};
}

// ---- Damaging them -------------------------------------------------------------------

// A seeded random source with its own arithmetic, the same on every library.
class CHostileRandom
{
public:
    explicit CHostileRandom(uint32_t seed) : m_Engine(seed) {}
    uint32_t Below(uint32_t n) { return n ? uint32_t(m_Engine() % n) : 0; }
    // An offset in a file of size bytes: mostly among the first 512 (the
    // headers and tables), else anywhere.
    qsizetype Offset(qsizetype size)
    {
        if (size <= 0)
            return 0;
        const qsizetype head = std::min<qsizetype>(size, 512);
        return Below(10) < 6 ? qsizetype(Below(uint32_t(head))) : qsizetype(Below(uint32_t(size)));
    }

private:
    std::mt19937 m_Engine;
};

uint32_t HostileSeed(const char* name, int index)
{
    uint32_t h = 2166136261u;   // FNV-1a of the type's name, then the index
    for (const char* c = name; *c; ++c)
        h = (h ^ uint8_t(*c)) * 16777619u;
    return (h ^ uint32_t(index)) * 16777619u;
}

void HostilePut(QByteArray& d, qsizetype at, uint64_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes && at + i < d.size(); ++i)
        d[at + i] = char(value >> (8 * (bigEndian ? bytes - 1 - i : i)));
}

uint64_t HostileGet(const QByteArray& d, qsizetype at, int bytes, bool bigEndian)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes && at + i < d.size(); ++i)
        v |= uint64_t(uint8_t(d[at + i])) << (8 * (bigEndian ? bytes - 1 - i : i));
    return v;
}

// One damage of the file, described in *what.
void HostileMutateOnce(QByteArray& d, CHostileRandom& random, QString* what)
{
    if (d.isEmpty())
        return;
    const qsizetype size = d.size();
    const uint32_t op = random.Below(8);
    const qsizetype at = random.Offset(size);
    switch (op) {
    case 0: {   // bytes set to random values
        const int n = 1 + int(random.Below(4));
        for (int i = 0; i < n && at + i < size; ++i)
            d[at + i] = char(random.Below(256));
        *what += QStringLiteral(" bytes@%1x%2").arg(at).arg(n);
        break;
    }
    case 1: {   // bit flips
        const int n = 1 + int(random.Below(8));
        for (int i = 0; i < n; ++i) {
            const qsizetype b = i == 0 ? at : random.Offset(size);
            d[b] = char(d[b] ^ (1 << random.Below(8)));
        }
        *what += QStringLiteral(" bits@%1x%2").arg(at).arg(n);
        break;
    }
    case 2:
    case 3: {   // a 16- or 32-bit field: a boundary value, or the old one scaled
        const int bytes = op == 2 ? 2 : 4;
        const bool big = random.Below(2) != 0;
        static const uint64_t c_Values16[] = { 0, 1, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff };
        static const uint64_t c_Values32[] = { 0, 1, 0x80, 0xff, 0xffff, 0x10000, 0x7fffffff, 0x80000000, 0xffffffff };
        uint64_t value;
        if (random.Below(4) == 0) {
            static const int c_Scale[] = { -1, 1, 2, 16, 256 };
            const int scale = c_Scale[random.Below(5)];
            const uint64_t old = HostileGet(d, at, bytes, big);
            value = scale == -1 ? old - 1 : scale == 1 ? old + 1 : old * uint64_t(scale);
        } else {
            value = bytes == 2 ? c_Values16[random.Below(9)] : c_Values32[random.Below(9)];
        }
        value &= bytes == 2 ? 0xffffu : 0xffffffffu;
        HostilePut(d, at, value, bytes, big);
        *what += QStringLiteral(" %1bit%2@%3=0x%4").arg(8 * bytes).arg(big ? "be" : "le").arg(at).arg(value, 0, 16);
        break;
    }
    case 4:   // cut
        d.truncate(std::max<qsizetype>(1, at));
        *what += QStringLiteral(" cut@%1").arg(d.size());
        break;
    case 5: {   // a span repeated where it is
        const qsizetype n = std::min<qsizetype>(1 + random.Below(64), size - at);
        d.insert(at, d.mid(at, n));
        *what += QStringLiteral(" repeat@%1x%2").arg(at).arg(n);
        break;
    }
    case 6: {   // a span copied elsewhere
        const qsizetype n = std::min<qsizetype>(1 + random.Below(256), size - at);
        const qsizetype to = random.Offset(size);
        d.insert(to, d.mid(at, n));
        *what += QStringLiteral(" copy@%1x%2->%3").arg(at).arg(n).arg(to);
        break;
    }
    default: {   // a span removed
        const qsizetype n = std::min<qsizetype>(1 + random.Below(64), size - at - 1);
        if (n > 0)
            d.remove(at, n);
        *what += QStringLiteral(" remove@%1x%2").arg(at).arg(std::max<qsizetype>(n, 0));
        break;
    }
    }
}

// A field of the first TIFF structure in the file (a TIFF file, or the EXIF
// block of a JPEG): the first directory's offset, or an entry's type, count
// or value, set to a boundary value or its old one changed a little. False
// when the file holds none.
bool HostileMutateTiffField(QByteArray& d, CHostileRandom& random, QString* what)
{
    qsizetype base = d.indexOf(QByteArray("II*\0", 4));
    const qsizetype motorola = d.indexOf(QByteArray("MM\0*", 4));
    if (base < 0 || (motorola >= 0 && motorola < base))
        base = motorola;
    if (base < 0 || base + 8 > d.size())
        return false;
    const bool big = d[base] == 'M';
    const qsizetype ifd = base + qsizetype(HostileGet(d, base + 4, 4, big));
    const int entries = ifd >= 0 && ifd + 2 <= d.size() ? int(HostileGet(d, ifd, 2, big)) : 0;
    const uint32_t choice = random.Below(8);
    qsizetype at = base + 4;
    int bytes = 4;
    const char* field = "ifd0";
    if (choice > 0 && entries > 0 && ifd + 2 + 12 * qsizetype(entries) <= d.size()) {
        const qsizetype entry = ifd + 2 + 12 * qsizetype(random.Below(uint32_t(entries)));
        if (choice == 1)
            at = entry + 2, bytes = 2, field = "type";
        else if (choice < 5)
            at = entry + 4, field = "count";
        else
            at = entry + 8, field = "value";
    }
    const uint64_t old = HostileGet(d, at, bytes, big);
    uint64_t value;
    switch (random.Below(4)) {
    case 0: {
        static const uint64_t c_Values[] = { 0, 1, 0x7fff, 0xffff, 0x10000, 0x7fffffff, 0x80000000, 0xffffffff };
        value = c_Values[random.Below(8)];
        break;
    }
    case 1:
        value = random.Below(2) ? uint64_t(d.size() - base) : uint64_t(d.size() - base - 1 - random.Below(16));
        break;
    case 2:
        value = bytes == 2 ? random.Below(20) : old * (random.Below(2) ? 16 : 256);
        break;
    default:
        value = old + uint64_t(int(random.Below(9)) - 4);
        break;
    }
    value &= bytes == 2 ? 0xffffu : 0xffffffffu;
    HostilePut(d, at, value, bytes, big);
    *what += QStringLiteral(" tiff-%1@%2=0x%3").arg(QLatin1String(field)).arg(at).arg(value, 0, 16);
    return true;
}

// Gives every whole chunk of a PNG its right checksum again, so that the
// damage reaches the decoder behind the checksum test.
void HostileFixPngCrcs(QByteArray& d)
{
    for (qsizetype pos = 8; pos + 12 <= d.size();) {
        const qsizetype length = qsizetype(HostileGet(d, pos, 4, true));
        if (length < 0 || length > d.size() - pos - 12)
            break;
        HostilePut(d, pos + 8 + length, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(d.constData() + pos + 4), uInt(length + 4))), 4, true);
        pos += 12 + length;
    }
}

// The mutant `index` of the type: one to three damages (a third of them in a
// TIFF structure, where the file has one); half of the PNG mutants keep
// right checksums.
QByteArray HostileMutant(const QByteArray& valid, const char* type, int index, QString* what)
{
    CHostileRandom random(HostileSeed(type, index));
    QByteArray d = valid;
    const uint32_t pick = random.Below(10);
    const int damages = pick < 7 ? 1 : pick < 9 ? 2 : 3;
    for (int i = 0; i < damages; ++i)
        if (random.Below(3) != 0 || !HostileMutateTiffField(d, random, what))
            HostileMutateOnce(d, random, what);
    if (d.startsWith("\x89PNG\r\n\x1a\n") && random.Below(2) == 0) {
        HostileFixPngCrcs(d);
        *what += QStringLiteral(" crc");
    }
    if (d == valid) {   // a flip that changed nothing: flip for sure
        d[0] = char(d[0] ^ 0x01);
        *what += QStringLiteral(" bits@0x1");
    }
    return d;
}

int HostileMutantCount(int share = 1)
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("TARVO_HOSTILE_MUTANTS", &ok);
    if (ok && asked > 0)
        return asked;
    // a sanitizer build runs a quarter of them
    return (TestSupport::kSanitizerSlowdown > 1 ? c_iHostileMutants / 4 : c_iHostileMutants) / share;
}

// ---- Sizes and cuts ----------------------------------------------------------------------
// The second style of damage, from the valid file's own structure
// (tests/support/hostile_layout.h): a size in a header multiplied or shrunk
// while the data stays, and a cut at a boundary (the end of a strip, tile,
// row, chunk, segment or directory, or a byte before it).

using TestSupport::SHostileCut;
using TestSupport::SHostileLayout;
using TestSupport::SHostileSize;

const char* const c_HostileScales[] = { "x2", "x16", "x256", "/2", "-1", "=1" };
constexpr int c_iHostileScales = 6;

uint64_t HostileScaled(uint64_t old, int how)
{
    switch (how) {
    case 0: return old * 2;
    case 1: return old * 16;
    case 2: return old * 256;
    case 3: return old / 2;
    case 4: return old - 1;
    default: return 1;
    }
}

// The size field changed by the factor `how`.
void HostileScaleSize(QByteArray& d, const SHostileSize& f, int how, QString* what)
{
    uint64_t old = 0, value = 0;
    if (f.bytes == 0) {   // decimal text
        if (f.at + f.length > d.size())
            return;
        old = d.mid(f.at, f.length).toULongLong();
        value = HostileScaled(old, how) & 0xffffffffu;
        d.replace(f.at, f.length, QByteArray::number(qulonglong(value)));
    } else {
        if (f.at + f.bytes > d.size())
            return;
        uint64_t raw = HostileGet(d, f.at, f.bytes, f.big);
        const int bits = f.bits ? f.bits : 8 * f.bytes;
        const uint64_t mask = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
        old = (raw >> f.shift) & mask;
        value = HostileScaled(old, how) & mask;
        raw = (raw & ~(mask << f.shift)) | (value << f.shift);
        HostilePut(d, f.at, raw, f.bytes, f.big);
    }
    *what += QStringLiteral(" size %1@%2 %3->%4 (%5)").arg(f.name).arg(f.at).arg(old).arg(value).arg(QLatin1String(c_HostileScales[how]));
}

void HostileCutAt(QByteArray& d, const SHostileCut& c, int delta, QString* what)
{
    const qsizetype at = std::clamp<qsizetype>(c.at + delta, 1, d.size());
    if (at >= d.size())
        return;
    d.truncate(at);
    *what += QStringLiteral(" cut@%1 (%2%3)").arg(at).arg(c.name, delta > 0 ? QStringLiteral(" +%1").arg(delta) : delta < 0 ? QStringLiteral(" %1").arg(delta) : QString());
}

// The sized-and-cut mutants of one valid file: first every single change
// (each size by each factor, a cut at each boundary and one a byte before
// it) in an order shuffled with the type's seed, then seeded combinations
// (a size and a cut, two sizes, a cut a few bytes off a boundary). PNG
// checksums are made right again.
class CHostileSizesAndCuts
{
public:
    CHostileSizesAndCuts(const QByteArray& valid, const char* type)
        : m_Valid(valid), m_Type(type), m_Layout(TestSupport::HostileLayout(valid))
    {
        for (size_t i = 0; i < m_Layout.sizes.size(); ++i)
            for (int how = 0; how < c_iHostileScales; ++how)
                m_Singles.push_back({ 0, int(i), how });
        for (size_t i = 0; i < m_Layout.cuts.size(); ++i)
            for (int delta : { 0, -1 })
                m_Singles.push_back({ 1, int(i), delta });
        // Fisher-Yates with the table's own random source (std::shuffle differs between libraries)
        CHostileRandom random(HostileSeed(type, 0x5eed0000));
        for (size_t i = m_Singles.size(); i > 1; --i)
            std::swap(m_Singles[i - 1], m_Singles[random.Below(uint32_t(i))]);
    }

    const SHostileLayout& Layout() const { return m_Layout; }

    QByteArray Mutant(int index, QString* what) const
    {
        QByteArray d = m_Valid;
        std::vector<std::pair<int, int>> sizes;   // field, factor
        if (size_t(index) < m_Singles.size()) {
            const SSingle& single = m_Singles[size_t(index)];
            if (single.kind == 0)
                sizes.push_back({ single.item, single.arg });
            else
                HostileCutAt(d, m_Layout.cuts[size_t(single.item)], single.arg, what);
        } else {
            CHostileRandom random(HostileSeed(m_Type, 0x40000000 + index));
            const uint32_t nSizes = uint32_t(m_Layout.sizes.size()), nCuts = uint32_t(m_Layout.cuts.size());
            uint32_t style = random.Below(3);
            if (nSizes == 0)
                style = 2;
            else if (nCuts == 0)
                style = 1;
            if (nSizes == 0 && nCuts == 0) {
                HostileMutateOnce(d, random, what);
                return d;
            }
            if (style == 0 || style == 2) {
                const SHostileCut& cut = m_Layout.cuts[random.Below(nCuts)];
                HostileCutAt(d, cut, style == 0 ? -int(random.Below(2)) : int(random.Below(21)) - 16, what);
            }
            for (int k = style == 0 ? 1 : style == 1 ? 2 : 0; k > 0; --k)
                sizes.push_back({ int(random.Below(nSizes)), int(random.Below(c_iHostileScales)) });
        }
        // (from the end: a text field that changes its length moves what follows)
        std::sort(sizes.begin(), sizes.end(), [&](const auto& a, const auto& b) {
            return m_Layout.sizes[size_t(a.first)].at > m_Layout.sizes[size_t(b.first)].at;
        });
        for (const auto& [field, how] : sizes)
            HostileScaleSize(d, m_Layout.sizes[size_t(field)], how, what);
        if (d.startsWith("\x89PNG\r\n\x1a\n"))
            HostileFixPngCrcs(d);
        return d;
    }

private:
    struct SSingle
    {
        int kind;   // 0 a size, 1 a cut
        int item;
        int arg;    // the factor, or the cut's offset from its boundary
    };
    QByteArray m_Valid;
    const char* m_Type;
    SHostileLayout m_Layout;
    std::vector<SSingle> m_Singles;
};

// Sized-and-cut mutants per type: TARVO_HOSTILE_SIZES_CUTS, else a twelfth
// of the other mutants of a type of full share.
int HostileSizesAndCutsCount()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("TARVO_HOSTILE_SIZES_CUTS", &ok);
    if (ok && asked >= 0)
        return asked;
    return HostileMutantCount() / 12;
}

bool HostileWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Keeps a faulting file in the build's test-artifacts/hostile/ for a look.
void HostileKeep(const QString& path)
{
    const QString dir = QStringLiteral(HOSTILE_ARTIFACT_DIR);
    QDir().mkpath(dir);
    const QString target = dir + QLatin1Char('/') + QFileInfo(path).fileName();
    QFile::remove(target);
    QFile::copy(path, target);
}

void PrintTo(const SHostileType& t, std::ostream* out)
{
    *out << t.name;
}

class HostileImages : public ::testing::TestWithParam<SHostileType>
{
};

} // namespace

TEST_P(HostileImages, MutantsNeverFaultTakeTooMuchOrLoadMadeUpSizes)
{
    const SHostileType& t = GetParam();
    if (HostileConvert().isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    const QString validPath = HostileMakeValid(t, dir.path(), &error);
    ASSERT_FALSE(validPath.isEmpty()) << error.toStdString();
    QFile validFile(validPath);
    ASSERT_TRUE(validFile.open(QIODevice::ReadOnly));
    const QByteArray valid = validFile.readAll();
    validFile.close();
    ASSERT_LT(valid.size(), 100 * 1024);

    // the valid file loads, at its size (turned upright by its EXIF orientation)
    const std::vector<SHostileResult> intact = HostileLoad({ validPath }, dir.path(), QString(), 1);
    const bool turned = t.maker == EHostileMaker::Exif;
    EXPECT_EQ(intact[0].kind, SHostileResult::eLOADED)
        << "the valid " << QFileInfo(validPath).fileName().toStdString() << ": " << HostileKindName(intact[0]).toStdString()
        << "\n" << intact[0].log.toStdString();
    if (intact[0].kind == SHostileResult::eLOADED) {
        EXPECT_EQ(intact[0].width, turned && QLatin1String(t.file).endsWith(QLatin1String(".jpg")) ? c_iHostileH : c_iHostileW);
        EXPECT_EQ(intact[0].height, turned && QLatin1String(t.file).endsWith(QLatin1String(".jpg")) ? c_iHostileW : c_iHostileH);
    }

    const QString suffix = QFileInfo(validPath).suffix();
    const int count = HostileMutantCount(t.share);
    QStringList files;
    QStringList damages;
    for (int i = 0; i < count; ++i) {
        QString what;
        const QByteArray mutant = HostileMutant(valid, t.name, i, &what);
        const QString path = dir.path() + QStringLiteral("/%1-%2.%3").arg(QLatin1String(t.name)).arg(i, 4, 10, QLatin1Char('0')).arg(suffix);
        ASSERT_TRUE(HostileWrite(path, mutant));
        files << path;
        damages << what.trimmed();
    }
    // then the sizes and cuts
    const CHostileSizesAndCuts sizesAndCuts(valid, t.name);
    // (a valid file's structure is read: at least its width and height and two boundaries)
    EXPECT_GE(sizesAndCuts.Layout().sizes.size(), 2u) << "the size fields of " << t.file;
    EXPECT_GE(sizesAndCuts.Layout().cuts.size(), 2u) << "the boundaries of " << t.file;
    const int sized = HostileSizesAndCutsCount();
    for (int i = 0; i < sized; ++i) {
        QString what;
        const QByteArray mutant = sizesAndCuts.Mutant(i, &what);
        const QString path = dir.path() + QStringLiteral("/%1-s%2.%3").arg(QLatin1String(t.name)).arg(i, 4, 10, QLatin1Char('0')).arg(suffix);
        ASSERT_TRUE(HostileWrite(path, mutant));
        files << path;
        damages << what.trimmed();
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<SHostileResult> results = HostileLoad(files, dir.path());
    std::vector<QString> faults(size_t(files.size()));
    // the intact file and every mutant that loads, again under the other heap fill
    QStringList again = { validPath };
    std::vector<SHostileResult> first = { intact[0] };
    std::vector<int> loadedFiles = { -1 };
    for (int i = 0; i < files.size(); ++i) {
        const SHostileResult& r = results[size_t(i)];
        faults[size_t(i)] = HostileFault(r, files[i]);
        if (!faults[size_t(i)].isEmpty() || r.kind != SHostileResult::eLOADED)
            continue;
        again << files[i];
        first.push_back(r);
        loadedFiles.push_back(i);
    }
    const std::vector<QString> unstable = HostileLoadAgain(again, first, dir.path());
    EXPECT_TRUE(unstable[0].isEmpty()) << "the valid " << QFileInfo(validPath).fileName().toStdString() << ": "
                                       << unstable[0].toStdString();
    std::vector<bool> heap(size_t(files.size()), false);
    for (size_t k = 1; k < loadedFiles.size(); ++k) {
        faults[size_t(loadedFiles[k])] = unstable[k];
        heap[size_t(loadedFiles[k])] = !unstable[k].isEmpty();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // totals of each style: the mutants as before, then the sizes and cuts
    int allFaults = 0;
    QStringList report;
    QByteArray list;   // every fault, one a line

    for (const bool second : { false, true }) {
        int refused = 0, loaded = 0, faulty = 0, changing = 0, slowest = -1;
        for (int i = second ? count : 0; i < (second ? files.size() : count); ++i) {
            const SHostileResult& r = results[size_t(i)];
            if (slowest < 0 || r.seconds > results[size_t(slowest)].seconds)
                slowest = i;
            const QString& fault = faults[size_t(i)];
            if (!fault.isEmpty()) {
                ++faulty;
                changing += heap[size_t(i)] ? 1 : 0;
                HostileKeep(files[i]);
                list += QStringLiteral("%1\t%2\t%3\n").arg(QFileInfo(files[i]).fileName(), damages[i], fault).toUtf8();
                if (report.size() < 12)
                    report << QStringLiteral("%1 (%2): %3%4%5").arg(QFileInfo(files[i]).fileName(), damages[i], fault,
                                                                   heap[size_t(i)] ? QStringLiteral(" (%1)").arg(HostileDifferenceAlone(files[i], dir.path())) : QString(),
                                                                   r.log.isEmpty() ? QString() : QStringLiteral("\n    ") + r.log.right(300).trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n    ")));
            } else if (r.kind == SHostileResult::eLOADED) {
                ++loaded;
            } else {
                ++refused;
            }
        }
        const QString name = QLatin1String(t.name) + (second ? QStringLiteral("+sizes/cuts") : QString());
        const QString slow = slowest < 0 ? QString() : QStringLiteral("; slowest %1 s, %2").arg(results[size_t(slowest)].seconds, 0, 'f', 1).arg(QFileInfo(files[slowest]).fileName());
        const QString more = second ? QStringLiteral("; %1 sizes, %2 boundaries; all %3 s").arg(sizesAndCuts.Layout().sizes.size()).arg(sizesAndCuts.Layout().cuts.size()).arg(seconds, 0, 'f', 1) : QString();
        std::printf("hostile totals %-32s mutants %4d  refused %4d  loaded %4d  faults %4d  (heap-dependent %d%s%s)\n",
                    name.toUtf8().constData(), second ? int(files.size()) - count : count, refused, loaded, faulty,
                    changing, qPrintable(slow), qPrintable(more));
        allFaults += faulty;
    }
    std::fflush(stdout);
    if (allFaults > 0) {
        QSaveFile faultList(QStringLiteral(HOSTILE_ARTIFACT_DIR "/faults-%1.txt").arg(QLatin1String(t.name)));
        if (faultList.open(QIODevice::WriteOnly) && faultList.write(list) == list.size())
            faultList.commit();
    }
    EXPECT_EQ(allFaults, 0) << allFaults << " of " << files.size() << " mutants fault (kept in " HOSTILE_ARTIFACT_DIR
                            << ", listed in its faults-" << t.name << ".txt):\n" << report.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Types, HostileImages, ::testing::ValuesIn(HostileTypes()),
                         [](const ::testing::TestParamInfo<SHostileType>& info) { return std::string(info.param.name); });

// ---- The collected files ---------------------------------------------------------------

namespace {

using TestSupport::c_HostileFiles;
using TestSupport::SHostileFile;

class HostileFiles : public ::testing::TestWithParam<SHostileFile>
{
};

std::string HostileFileCaseName(const ::testing::TestParamInfo<SHostileFile>& info)
{
    std::string name = info.param.file;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(uint8_t(c)); }, '_');
    return name;
}

// The file as 8-bit RGB rows from the top, decoded by ImageMagick.
QByteArray HostileReferencePixels(const QString& path, int* width, int* height)
{
    // (ImageMagick keeps a TGA stored from the bottom row up as stored, with
    // its orientation noted: turned, as every viewer shows it)
    const TestSupport::SChildRun p =
        TestSupport::RunChild(HostileConvert(), { path, QStringLiteral("-auto-orient"), QStringLiteral("-depth"),
                                                  QStringLiteral("8"), QStringLiteral("rgb:-") });
    if (!p.finished || p.exitCode != 0)
        return {};
    const TestSupport::SChildRun size =
        TestSupport::RunChild(QStringLiteral("identify"), { QStringLiteral("-format"), QStringLiteral("%w %h"), path });
    if (!size.finished)
        return {};
    const QList<QByteArray> wh = size.out.split(' ');
    *width = wh.value(0).toInt();
    *height = wh.value(1).toInt();
    return p.out;
}

QByteArray HostilePpmPixels(const QString& path, int* width, int* height)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    // "P6\n<w> <h>\n255\n" as the probe writes it
    const QList<QByteArray> lines = all.left(64).split('\n');
    if (lines.size() < 4 || lines[0] != "P6")
        return {};
    const QList<QByteArray> wh = lines[1].split(' ');
    *width = wh.value(0).toInt();
    *height = wh.value(1).toInt();
    return all.mid(lines[0].size() + lines[1].size() + lines[2].size() + 3);
}

// Where the probe's picture (pixelsPath: its digest's bytes) is not the half
// floats of the TIFF at path, each widened exactly to a float and kept as
// stored: empty when it is.
QString HostileHalvesDiffer(const QString& path, const QString& pixelsPath)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return QStringLiteral("libtiff does not open the file");
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    std::vector<uint16_t> file(size_t(w) * h * spp);
    bool read = planar == PLANARCONFIG_CONTIG && qint64(TIFFScanlineSize(tif)) == qint64(w) * spp * 2;
    for (uint32_t y = 0; y < h && read; ++y)
        read = TIFFReadScanline(tif, file.data() + size_t(y) * w * spp, y, 0) == 1;
    TIFFClose(tif);
    if (!read)
        return QStringLiteral("libtiff does not read the file's rows");
    QFile f(pixelsPath);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no picture dumped");
    const QByteArray picture = f.readAll();
    const uint32_t type = spp == 1 ? FIT_FLOAT : spp == 3 ? FIT_RGBF : FIT_RGBAF;
    const uint32_t head[5] = { type, 32u * spp, w, h, 0 };
    const qsizetype row = qsizetype(w) * spp * 4;
    if (picture.size() != qsizetype(sizeof head) + row * h || std::memcmp(picture.constData(), head, sizeof head) != 0)
        return QStringLiteral("the picture is not %1 x %2 of type %3 at %4 bpp").arg(w).arg(h).arg(type).arg(32 * spp);
    int wrong = 0;
    QString first;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t i = 0; i < w * spp; ++i) {
            const uint16_t bits = file[size_t(y) * w * spp + i];
            Imath::half half;
            half.setBits(bits);
            const float want = half;
            uint32_t wantBits, got;
            std::memcpy(&wantBits, &want, 4);
            // rows bottom-up
            std::memcpy(&got, picture.constData() + sizeof head + qsizetype(h - 1 - y) * row + qsizetype(i) * 4, 4);
            if (got != wantBits && wrong++ == 0)
                first = QStringLiteral("row %1, sample %2: half 0x%3 gave 0x%4, not 0x%5")
                            .arg(y)
                            .arg(i)
                            .arg(bits, 4, 16, QLatin1Char('0'))
                            .arg(got, 8, 16, QLatin1Char('0'))
                            .arg(wantBits, 8, 16, QLatin1Char('0'));
        }
    return wrong ? QStringLiteral("%1 samples differ; first %2").arg(wrong).arg(first) : QString();
}

} // namespace

TEST_P(HostileFiles, LoadInAChildWithoutFaultAndAreRefusedOrLoadTheirPixels)
{
    const SHostileFile& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QLatin1String(c.file));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HOSTILE_FILES "/") + QLatin1String(c.file), path)) << c.file;
    const qint64 size = QFileInfo(path).size();
    ASSERT_LT(size, 100 * 1024);

    // after the file that leaves the heap as its fault needs, in the same probe
    QStringList files = { path };
    if (c.after) {
        const QString before = dir.filePath(QLatin1String(c.after));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HOSTILE_FILES "/") + QLatin1String(c.after), before)) << c.after;
        files.prepend(before);
    }
    const int at = int(files.size()) - 1;
    const std::vector<SHostileResult> results = HostileLoad(files, dir.path(), dir.path(), 1);
    const SHostileResult& r = results[size_t(at)];
    const QString fault = HostileFault(r, path);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString() << "\n" << r.log.toStdString();
    // the same outcome and picture again in a fresh probe under the other heap fill
    const SHostileResult again = HostileLoad(files, dir.path(), QString(), 1, c_iHostileFill[1])[size_t(at)];
    const QString unstable = HostileInstability(r, again);
    EXPECT_TRUE(unstable.isEmpty()) << unstable.toStdString() << " (" << HostileDifferenceAlone(path, dir.path()).toStdString()
                                    << ")";
    if (c.childMb > 0) {
        EXPECT_LT(r.childKb, c.childMb * 1024LL) << "the decoder child's peak resident size";
        EXPECT_LT(again.childKb, c.childMb * 1024LL) << "the decoder child's peak resident size";
    }
    if (!c.loads) {
        EXPECT_EQ(r.kind, SHostileResult::eREFUSED) << HostileKindName(r).toStdString();
        return;
    }
    ASSERT_EQ(r.kind, SHostileResult::eLOADED) << HostileKindName(r).toStdString() << "\n" << r.log.toStdString();
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    if (c.halves) {
        const QString differ = HostileHalvesDiffer(path, dir.filePath(QStringLiteral("%1.pixels").arg(at)));
        EXPECT_TRUE(differ.isEmpty()) << differ.toStdString();
    }
    if (c.sameAs) {
        const QString other = dir.filePath(QLatin1String(c.sameAs));
        ASSERT_TRUE(QFile::copy(QStringLiteral(HOSTILE_FILES "/") + QLatin1String(c.sameAs), other)) << c.sameAs;
        const SHostileResult same = HostileLoad({ other }, dir.path(), QString(), 1)[0];
        ASSERT_EQ(same.kind, SHostileResult::eLOADED) << HostileKindName(same).toStdString();
        EXPECT_EQ(r.digest, same.digest) << "not the picture of " << c.sameAs;
    }
    // a damaged file's picture is its decoder's own: no other reader to compare with
    if (!c.reference)
        return;
    // the pixels are the file's: ImageMagick's decode of it, within JPEG's rounding
    if (HostileConvert().isEmpty())
        return;
    int w = 0, h = 0, rw = 0, rh = 0;
    const QByteArray pixels = HostilePpmPixels(dir.filePath(QStringLiteral("%1.ppm").arg(at)), &w, &h);
    const QByteArray reference = HostileReferencePixels(path, &rw, &rh);
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    ASSERT_EQ(pixels.size(), qsizetype(w) * h * 3);
    ASSERT_EQ(reference.size(), pixels.size());
    const int tolerance = QLatin1String(c.file).endsWith(QLatin1String(".jpg")) ? 3 : 0;
    int worst = 0;
    for (qsizetype i = 0; i < pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(uint8_t(pixels[i])) - int(uint8_t(reference[i]))));
    EXPECT_LE(worst, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Collected, HostileFiles, ::testing::ValuesIn(c_HostileFiles), HostileFileCaseName);
