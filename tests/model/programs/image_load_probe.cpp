// Loads image files through the program's own loading path, one after the
// other, for the hostile-file tests: a fault, a runaway allocation or a hang
// ends this process only, and the test names the file from the lines written
// before and after each load.
//
//   image_load_probe LIST FIRST [DUMP_DIR]
//
// LIST holds one path per line; loading starts at index FIRST. The report goes
// to descriptor 3 (stdout and stderr stay free for what libraries print):
//   start <i>
//   done <i> loaded <width> <height> <bpp> <type> <peak kB> <refused bytes> <digest> <child kB>
//   done <i> refused <peak kB> <refused bytes> <child kB> <why, to the end of the line>
// peak kB is the peak resident size while the file loaded; child kB the
// largest peak of a decoder child this process has waited for so far (each
// child the decoder program, started afresh); refused bytes the
// largest allocation the memory limit refused (0 when none); digest a hash of
// the decoded picture (type, depth, size, palette and every pixel byte, not
// the rows' padding), the same for the same picture in any process. Without
// a sanitizer the process limits its own address space to its size at start
// plus 1 GB, and an allocation above 1 GB is refused and noted. With
// DUMP_DIR each loaded image is also written there as <i>.ppm (8-bit RGB,
// rows from the top) and <i>.pixels (the bytes the digest hashes).

#include "model/image_files.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Sanitizer runtimes bring their own allocator and shadow memory: there the
// limits are theirs (the test sets them), not this file's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PROBE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PROBE_SANITIZED 1
#endif
#endif

namespace {

constexpr size_t c_iProbeAllocLimit = size_t(1) << 30;

std::atomic<unsigned long long> g_ProbeRefused{ 0 };

void ProbeNoteRefused(size_t bytes)
{
    unsigned long long seen = g_ProbeRefused.load();
    while (bytes > seen && !g_ProbeRefused.compare_exchange_weak(seen, bytes)) {
    }
}

} // namespace

#ifndef PROBE_SANITIZED
// The process's allocations, seen on their way to glibc's: a request over the
// limit, or one the address-space limit refuses, is noted before the caller
// gets its null pointer.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size)
{
    if (size > c_iProbeAllocLimit) {
        ProbeNoteRefused(size);
        errno = ENOMEM;
        return nullptr;
    }
    void* p = __libc_malloc(size);
    if (!p && size)
        ProbeNoteRefused(size);
    return p;
}

void free(void* p)
{
    __libc_free(p);
}

void* calloc(size_t n, size_t size)
{
    if (size && n > c_iProbeAllocLimit / size) {
        ProbeNoteRefused(n > SIZE_MAX / size ? SIZE_MAX : n * size);
        errno = ENOMEM;
        return nullptr;
    }
    void* p = __libc_calloc(n, size);
    if (!p && n && size)
        ProbeNoteRefused(n * size);
    return p;
}

void* realloc(void* old, size_t size)
{
    if (size > c_iProbeAllocLimit) {
        ProbeNoteRefused(size);
        errno = ENOMEM;
        return nullptr;
    }
    void* p = __libc_realloc(old, size);
    if (!p && size)
        ProbeNoteRefused(size);
    return p;
}

void* memalign(size_t alignment, size_t size)
{
    if (size > c_iProbeAllocLimit) {
        ProbeNoteRefused(size);
        errno = ENOMEM;
        return nullptr;
    }
    void* p = __libc_memalign(alignment, size);
    if (!p && size)
        ProbeNoteRefused(size);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = memalign(alignment, size);
    if (!p && size)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size)
{
    return memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(size_t size)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}
}
#endif

namespace {

// A field of /proc/self/status in kB (VmSize, VmHWM, ...); 0 when missing.
long long ProbeStatusKb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long long value = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::atoll(line + n + 1);
            break;
        }
    std::fclose(f);
    return value;
}

// Starts a new peak of the resident size (Linux 4.0 and later).
void ProbeResetPeak()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)!::write(fd, "5", 1);
        ::close(fd);
    }
}

void ProbeReport(const std::string& line)
{
    const std::string text = line + '\n';
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(3, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::_Exit(3);
        done += size_t(n);
    }
}

bool ProbeDump(FIBITMAP* bitmap, const QString& path)
{
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
    if (!rgb)
        return false;
    const unsigned w = FreeImage_GetWidth(rgb), h = FreeImage_GetHeight(rgb);
    QByteArray out = "P6\n" + QByteArray::number(w) + ' ' + QByteArray::number(h) + "\n255\n";
    for (unsigned y = 0; y < h; ++y) {
        const BYTE* line = FreeImage_GetScanLine(rgb, int(h - 1 - y));
        for (unsigned x = 0; x < w; ++x) {
            out.append(char(line[3 * x + FI_RGBA_RED]));
            out.append(char(line[3 * x + FI_RGBA_GREEN]));
            out.append(char(line[3 * x + FI_RGBA_BLUE]));
        }
    }
    FreeImage_Unload(rgb);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(out) == out.size();
}

// What the digest hashes: type, bpp, width, height and palette size (32-bit
// words), the palette, then every row bottom-up with its bytes up to the
// width; in a row of less than 8 bits a pixel the bits past the width are
// left out (cleared).
QByteArray ProbePictureBytes(FIBITMAP* bitmap)
{
    const unsigned w = FreeImage_GetWidth(bitmap), h = FreeImage_GetHeight(bitmap), bpp = FreeImage_GetBPP(bitmap);
    const unsigned colours = FreeImage_GetPalette(bitmap) ? FreeImage_GetColorsUsed(bitmap) : 0;
    const uint32_t head[] = { uint32_t(FreeImage_GetImageType(bitmap)), bpp, w, h, colours };
    QByteArray bytes(reinterpret_cast<const char*>(head), sizeof head);
    if (colours)
        bytes.append(reinterpret_cast<const char*>(FreeImage_GetPalette(bitmap)), qsizetype(colours) * 4);
    const BYTE* bits = FreeImage_GetBits(bitmap);
    if (!bits || !FreeImage_HasPixels(bitmap))
        return bytes;
    const unsigned line = FreeImage_GetLine(bitmap), pitch = FreeImage_GetPitch(bitmap);
    const unsigned tailBits = (w * bpp) % 8;
    bytes.reserve(bytes.size() + qsizetype(line) * h);
    for (unsigned y = 0; y < h; ++y) {
        const qsizetype start = bytes.size();
        bytes.append(reinterpret_cast<const char*>(bits + size_t(y) * pitch), qsizetype(line));
        if (tailBits && line)
            bytes[start + line - 1] = char(uint8_t(bytes[start + line - 1]) & uint8_t(0xff00u >> tailBits));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || ::fcntl(3, F_GETFD) < 0) {
        std::fprintf(stderr, "usage: image_load_probe LIST FIRST [DUMP_DIR] (report on descriptor 3)\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly))
        return 2;
    const QStringList paths = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int first = std::atoi(argv[2]);
    const QString dumpDir = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
#ifndef PROBE_SANITIZED
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = rlim_t(ProbeStatusKb("VmSize") * 1024 + (1LL << 30));
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    for (int i = first; i < paths.size(); ++i) {
        ProbeReport("start " + std::to_string(i));
        ProbeResetPeak();
        g_ProbeRefused = 0;
        FIBITMAP* bitmap = LoadImageToFiBitmap(paths[i], nullptr);
        const std::string peak = std::to_string(ProbeStatusKb("VmHWM"));
        const std::string refused = std::to_string(g_ProbeRefused.load());
        rusage children{};
        ::getrusage(RUSAGE_CHILDREN, &children);
        const std::string child = std::to_string(children.ru_maxrss);
        if (!bitmap) {
            const std::string why = LastImageLoadError().simplified().toStdString();
            ProbeReport("done " + std::to_string(i) + " refused " + peak + ' ' + refused + ' ' + child + ' ' + why);
            continue;
        }
        const QByteArray picture = ProbePictureBytes(bitmap);
        if (!dumpDir.isEmpty()) {
            ProbeDump(bitmap, dumpDir + QStringLiteral("/%1.ppm").arg(i));
            QFile raw(dumpDir + QStringLiteral("/%1.pixels").arg(i));
            if (raw.open(QIODevice::WriteOnly | QIODevice::Truncate))
                raw.write(picture);
        }
        const QByteArray digest = QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex().left(24);
        ProbeReport("done " + std::to_string(i) + " loaded " + std::to_string(FreeImage_GetWidth(bitmap)) + ' ' +
                    std::to_string(FreeImage_GetHeight(bitmap)) + ' ' + std::to_string(FreeImage_GetBPP(bitmap)) +
                    ' ' + std::to_string(int(FreeImage_GetImageType(bitmap))) + ' ' + peak + ' ' + refused + ' ' +
                    digest.toStdString() + ' ' + child);
        FreeImage_Unload(bitmap);
    }
    return 0;
}
