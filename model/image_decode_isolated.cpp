#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"
#include "model/image_decode_isolated.h"
#include "model/image_decode_isolated_wire.h"

#include "engine/imaging/mp_freeimage.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// The sanitizer builds give the decoder more CPU time.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVO_ISOLATED_SANITIZER 1
#endif
#endif
#if (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)) && !defined(TARVO_ISOLATED_SANITIZER)
#define TARVO_ISOLATED_SANITIZER 1
#endif

extern char** environ;

namespace ImageDecode {
// Where the build put the decoder program (written by CMake).
const char* DecoderBuildPath();
} // namespace ImageDecode

namespace {

using namespace IsoWire;

constexpr int c_iIsoModels = FIMD_EXIF_RAW + 1;

QString IsolatedTr(const char* text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

// How far past the end of an intact file a decoder asks for bytes: not at
// all; by a block (the last read comes short, a second read that finds
// nothing means the data ran out); or without a bound (libraries that fill
// a buffer of their own; LibRaw reports missing data itself).
enum class EIsoReadAhead { None, Block, Unbounded };

EIsoReadAhead DecoderReadAhead(FREE_IMAGE_FORMAT format)
{
    switch (format) {
    case FIF_JPEG:
    case FIF_J2K:
    case FIF_JP2:
    case FIF_RAW:
    case FIF_JXR:
        return EIsoReadAhead::Unbounded;
    case FIF_TARGA:
    case FIF_PCX:
        return EIsoReadAhead::Block;
    default:
        return EIsoReadAhead::None;
    }
}

// FreeImage's run-length TGA decoder reads through a cache of the bytes
// after the header (and the colour map it skips) divided by the rows: with
// fewer bytes than rows the cache is empty, with fewer than a pixel a row it
// is shorter than a pixel, and the decoder takes the heap behind it for the
// file's data.
bool IsoTgaCacheTooSmall(const ImageDecode::SSource& file)
{
    const qint64 offset = TgaRlePixels(file.data, file.size);
    if (offset < 0)
        return false;
    const unsigned char* d = file.data;
    const qint64 height = d[14] | d[15] << 8;
    const qint64 pixelBytes = std::max(1, (d[16] + 7) / 8);
    return height > 0 && file.size - offset < height * pixelBytes;
}

bool IsoValidBpp(FREE_IMAGE_TYPE type, uint32_t bpp)
{
    switch (type) {
    case FIT_BITMAP:
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case FIT_UINT16:
    case FIT_INT16:
        return bpp == 16;
    case FIT_UINT32:
    case FIT_INT32:
    case FIT_FLOAT:
        return bpp == 32;
    case FIT_DOUBLE:
    case FIT_COMPLEX:
        return bpp == 64 || bpp == 128;
    case FIT_RGB16:
        return bpp == 48;
    case FIT_RGBA16:
        return bpp == 64;
    case FIT_RGBF:
        return bpp == 96;
    case FIT_RGBAF:
        return bpp == 128;
    default:
        return false;
    }
}

// Bounded reads of the result (this process's side).
class CIsoReader
{
public:
    CIsoReader(const unsigned char* data, size_t size) : m_pData(data), m_iLeft(size) {}

    bool Ok() const { return m_bOk; }
    size_t Left() const { return m_iLeft; }
    uint32_t U32()
    {
        uint32_t value = 0;
        if (const unsigned char* p = Bytes(sizeof(value)))
            std::memcpy(&value, p, sizeof(value));
        return value;
    }
    const unsigned char* Bytes(size_t size)
    {
        if (!m_bOk || size > m_iLeft) {
            m_bOk = false;
            return nullptr;
        }
        const unsigned char* p = m_pData;
        m_pData += size;
        m_iLeft -= size;
        return p;
    }
    std::string String(size_t limit)
    {
        const uint32_t n = U32();
        if (n > limit) {
            m_bOk = false;
            return {};
        }
        const unsigned char* p = Bytes(n);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }
    void Fail() { m_bOk = false; }

private:
    const unsigned char* m_pData;
    size_t m_iLeft;
    bool m_bOk = true;
};

// A tag as the child read it; false when FreeImage refuses it.
bool IsoSetTag(FIBITMAP* dib, int model, const std::string& key, const std::string& description, uint32_t id,
               uint32_t type, uint32_t count, uint32_t length, const void* value)
{
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return false;
    FreeImage_SetTagKey(tag, key.c_str());
    if (!description.empty())
        FreeImage_SetTagDescription(tag, description.c_str());
    FreeImage_SetTagID(tag, WORD(id));
    FreeImage_SetTagType(tag, FREE_IMAGE_MDTYPE(type));
    FreeImage_SetTagCount(tag, count);
    FreeImage_SetTagLength(tag, length);
    bool set = !value || FreeImage_SetTagValue(tag, value);
    if (!set) {
        // FreeImage takes a value only when its length is count elements of
        // the type: readers that made other tags get theirs as bytes, with
        // the type and count restored afterwards.
        FreeImage_SetTagType(tag, FIDT_BYTE);
        FreeImage_SetTagCount(tag, length);
        set = FreeImage_SetTagValue(tag, value);
        FreeImage_SetTagType(tag, FREE_IMAGE_MDTYPE(type));
        FreeImage_SetTagCount(tag, count);
    }
    set = set && FreeImage_SetMetadata(FREE_IMAGE_MDMODEL(model), dib, key.c_str(), tag);
    FreeImage_DeleteTag(tag);
    return set;
}

FIBITMAP* IsoReadBitmap(CIsoReader& r, qint64 fileSize, bool withThumbnail)
{
    const auto type = FREE_IMAGE_TYPE(r.U32());
    const uint32_t width = r.U32(), height = r.U32(), bpp = r.U32();
    const uint32_t redMask = r.U32(), greenMask = r.U32(), blueMask = r.U32();
    const bool pixels = r.U32() != 0;
    if (!r.Ok() || !IsoValidBpp(type, bpp) ||
        !ImageDecode::AllowedDecodedSize(width, height, bpp, fileSize, nullptr))
        return nullptr;
    FIBITMAP* dib = pixels ? FreeImage_AllocateT(type, int(width), int(height), int(bpp), redMask, greenMask, blueMask)
                           : FreeImage_AllocateHeaderT(TRUE, type, int(width), int(height), int(bpp), redMask,
                                                       greenMask, blueMask);
    if (!dib)
        return nullptr;
    auto fail = [&] {
        FreeImage_Unload(dib);
        r.Fail();
        return nullptr;
    };
    const uint32_t colours = r.U32();
    RGBQUAD* palette = FreeImage_GetPalette(dib);
    if (colours != (palette ? FreeImage_GetColorsUsed(dib) : 0))
        return fail();
    if (colours) {
        const unsigned char* p = r.Bytes(colours * sizeof(RGBQUAD));
        if (!p)
            return fail();
        std::memcpy(palette, p, colours * sizeof(RGBQUAD));
    }
    const uint32_t transparent = r.U32();
    const unsigned char* table = transparent <= 256 ? r.Bytes(transparent) : nullptr;
    if (transparent > 256 || (transparent && !table))
        return fail();
    if (transparent)
        FreeImage_SetTransparencyTable(dib, const_cast<BYTE*>(table), int(transparent));
    FreeImage_SetTransparent(dib, r.U32() != 0);
    FreeImage_SetDotsPerMeterX(dib, r.U32());
    FreeImage_SetDotsPerMeterY(dib, r.U32());
    const bool hasBackground = r.U32() != 0;
    const unsigned char* background = r.Bytes(sizeof(RGBQUAD));
    if (hasBackground && background) {
        RGBQUAD colour;
        std::memcpy(&colour, background, sizeof(colour));
        FreeImage_SetBackgroundColor(dib, &colour);
    }
    const uint32_t iccFlags = r.U32(), iccSize = r.U32();
    const unsigned char* icc = r.Bytes(iccSize);
    if (!r.Ok())
        return fail();
    if (iccSize)
        FreeImage_CreateICCProfile(dib, const_cast<unsigned char*>(icc), long(iccSize));
    if (FIICCPROFILE* profile = FreeImage_GetICCProfile(dib))
        profile->flags = WORD(iccFlags);
    while (r.U32() == 1) {
        const uint32_t model = r.U32();
        const std::string key = r.String(r.Left()), description = r.String(r.Left());
        const uint32_t id = r.U32(), tagType = r.U32(), count = r.U32(), length = r.U32();
        const unsigned char* value = r.Bytes(length);
        if (!r.Ok() || model >= uint32_t(c_iIsoModels) || key.empty() || id > 0xffff)
            return fail();
        IsoSetTag(dib, int(model), key, description, id, tagType, count, length, length ? value : nullptr);
    }
    if (!r.Ok())
        return fail();
    if (pixels) {
        const unsigned line = FreeImage_GetLine(dib);
        if (r.U32() != line || r.Left() / line < height)
            return fail();
        for (unsigned y = 0; y < height; ++y)
            std::memcpy(FreeImage_GetScanLine(dib, int(y)), r.Bytes(line), line);
    }
    const uint32_t hasThumbnail = r.U32();
    if (hasThumbnail > 1 || (hasThumbnail && !withThumbnail) || !r.Ok())
        return fail();
    if (hasThumbnail) {
        FIBITMAP* thumbnail = IsoReadBitmap(r, fileSize, false);
        if (!thumbnail)
            return fail();
        FreeImage_SetThumbnail(dib, thumbnail);
        FreeImage_Unload(thumbnail);
    }
    return dib;
}

// ---- Starting the decoder -------------------------------------------------------------

std::mutex g_IsoLimitsLock;
ImageDecode::SIsolationLimits g_IsoLimits;
thread_local ImageDecode::EChildFaultForTests t_eIsoFaultForTests = ImageDecode::EChildFaultForTests::None;
thread_local std::string t_IsoProgramForTests;
// (its complement: this process holds the marker only where a test wrote it)
thread_local quint64 t_uIsoMarkerComplementForTests = ~quint64(0);
thread_local int t_iIsoHeapFillForTests = -1;

// (a picture is decoded twice, a header once)
int IsoCpuSeconds(const ImageDecode::SIsolationLimits& limits, qint64 fileSize, int flags)
{
    if (limits.cpuSeconds > 0)
        return limits.cpuSeconds;
    int seconds = int(std::min<qint64>(120, 8 + 2 * (fileSize >> 20)));
    if (!(flags & FIF_LOAD_NOPIXELS))
        seconds *= 2;
#ifdef TARVO_ISOLATED_SANITIZER
    seconds *= 4;
#endif
    return seconds;
}

int IsoWallSeconds(const ImageDecode::SIsolationLimits& limits, qint64 fileSize, int flags)
{
    return limits.wallSeconds > 0 ? limits.wallSeconds : 2 * IsoCpuSeconds(limits, fileSize, flags) + 10;
}

// A memory file, its descriptor above the ones the decoder is given (a
// descriptor passed at its own number would keep its close-on-exec flag).
int IsoMemoryFile(const char* name)
{
    int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        fd = ::open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 && fd <= c_iResultFd) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, c_iResultFd + 1);
        ::close(fd);
        fd = moved;
    }
    return fd;
}

bool IsoWriteAll(int fd, const unsigned char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(std::min<qint64>(size - done, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The decoder program: beside the running program (the installed folder,
// the build folder), else where the build put it; empty when neither is.
std::string IsoDecoderProgram()
{
    if (!t_IsoProgramForTests.empty())
        return ::access(t_IsoProgramForTests.c_str(), X_OK) == 0 ? t_IsoProgramForTests : std::string();
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n > 0) {
        std::string path(exe, size_t(n));
        path.resize(path.rfind('/') + 1);
        path += "tarvo-decoder";
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    const char* built = ImageDecode::DecoderBuildPath();
    if (built && *built && ::access(built, X_OK) == 0)
        return built;
    return {};
}

// The decoder's environment: this process's, with a heap of its own kind:
// glibc's allocator hands out every block cleared and fills freed ones
// (perturb byte 0xff) and keeps no cache of small freed blocks, which would
// hand them out as the decode left them (and skips the perturb byte); a
// heap fill this process was started with is not passed on. A test's fill
// f: perturb byte f ^ 0xff. The decoder reads the perturb byte for its first
// decode's fill and fills its blocks itself for the second one (under the
// sanitizers, whose allocators ignore it, for both).
std::vector<std::string> IsoChildEnvironment()
{
    const int fill = t_iIsoHeapFillForTests >= 0 && t_iIsoHeapFillForTests < 255 ? t_iIsoHeapFillForTests : -1;
    std::vector<std::string> env;
    std::string tunables = "GLIBC_TUNABLES=glibc.malloc.tcache_count=0";
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, "MALLOC_PERTURB_=", 16) == 0)
            continue;
        if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) == 0) {
            tunables = std::string(*e) + ":glibc.malloc.tcache_count=0";
            continue;
        }
        env.emplace_back(*e);
    }
    env.push_back("MALLOC_PERTURB_=" + std::to_string(fill >= 0 ? fill ^ 0xff : 255));
    env.push_back(tunables);
    return env;
}

enum class EIsoStart { Started, NoProgram, Failed };

// Starts the decoder on the file (posix_spawn: nothing of this process runs
// in the new one before the program does); the descriptors of the file and
// the result become the decoder's 3 and 4, every other one but the standard
// streams is closed.
EIsoStart IsoStartDecoder(int format, const ImageDecode::SSource& file, int flags,
                          const ImageDecode::SIsolationLimits& limits, int inputFd, int resultFd, pid_t* pid)
{
    const std::string program = IsoDecoderProgram();
    if (program.empty())
        return EIsoStart::NoProgram;
    char hex[32];
    std::snprintf(hex, sizeof(hex), "%llx", static_cast<unsigned long long>(t_uIsoMarkerComplementForTests));
    int fault = c_iFaultNone;
    switch (t_eIsoFaultForTests) {
    case ImageDecode::EChildFaultForTests::None: fault = c_iFaultNone; break;
    case ImageDecode::EChildFaultForTests::Crash: fault = c_iFaultCrash; break;
    case ImageDecode::EChildFaultForTests::Spin: fault = c_iFaultSpin; break;
    case ImageDecode::EChildFaultForTests::Block: fault = c_iFaultBlock; break;
    case ImageDecode::EChildFaultForTests::FindMarker: fault = c_iFaultFindMarker; break;
    case ImageDecode::EChildFaultForTests::PlantMarker: fault = c_iFaultPlantMarker; break;
    case ImageDecode::EChildFaultForTests::SingleDecode: fault = c_iFaultSingleDecode; break;
    }
    const std::vector<std::string> args = { program,
                                            std::to_string(format),
                                            std::to_string(flags),
                                            std::to_string(file.maxPixels),
                                            std::to_string(std::max<qint64>(0, limits.memoryBytes)),
                                            std::to_string(IsoCpuSeconds(limits, file.size, flags)),
                                            std::to_string(::getpid()),
                                            std::to_string(fault),
                                            std::string(hex) };
    const std::vector<std::string> env = IsoChildEnvironment();
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return EIsoStart::Failed;
    if (::posix_spawnattr_init(&attr) != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        return EIsoStart::Failed;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    bool ok = ::posix_spawn_file_actions_adddup2(&actions, inputFd, c_iInputFd) == 0 &&
              ::posix_spawn_file_actions_adddup2(&actions, resultFd, c_iResultFd) == 0 &&
              ::posix_spawn_file_actions_addclosefrom_np(&actions, c_iResultFd + 1) == 0 &&
              ::posix_spawnattr_setsigmask(&attr, &none) == 0 && ::posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
              ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    ok = ok && ::posix_spawn(pid, program.c_str(), &actions, &attr, argv.data(), envp.data()) == 0;
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    return ok ? EIsoStart::Started : EIsoStart::Failed;
}

enum class EIsoEnd { Exited, Signalled, TimedOut, Cancelled, Lost };

// The longest the wait sleeps before it looks at the cancel request again.
constexpr int c_iIsoCancelLookMs = 20;

// Waits for the child up to seconds, then ends it; reaps it in every case.
// A cancelled decode (DecodeCancelled) ends the child at once.
EIsoEnd IsoWait(pid_t pid, int seconds, int* code)
{
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    auto elapsedMs = [&] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    };
    const qint64 limitMs = qint64(std::max(1, seconds)) * 1000;
    bool timedOut = false, cancelled = false;
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        for (;;) {
            if (ImageDecode::DecodeCancelled()) {
                cancelled = true;
                break;
            }
            const qint64 left = limitMs - elapsedMs();
            if (left <= 0) {
                timedOut = true;
                break;
            }
            pollfd p{ pidfd, POLLIN, 0 };
            const int n = ::poll(&p, 1, int(std::min<qint64>(left, c_iIsoCancelLookMs)));
            if (n > 0)
                break;
            if (n < 0 && errno != EINTR)
                break; // reaped below, waiting without a limit
        }
        ::close(pidfd);
    } else {
        // No process descriptors: look in small steps.
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                *code = status;
                return WIFSIGNALED(status) ? EIsoEnd::Signalled : EIsoEnd::Exited;
            }
            if (done < 0 && errno != EINTR)
                return EIsoEnd::Lost;
            if (ImageDecode::DecodeCancelled()) {
                cancelled = true;
                break;
            }
            if (elapsedMs() >= limitMs) {
                timedOut = true;
                break;
            }
            const timespec step{ 0, 10 * 1000 * 1000 };
            ::nanosleep(&step, nullptr);
        }
    }
    if (timedOut || cancelled)
        ::kill(pid, SIGKILL);
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
        return EIsoEnd::Lost;
    *code = status;
    if (cancelled)
        return EIsoEnd::Cancelled;
    if (timedOut)
        return EIsoEnd::TimedOut;
    return WIFSIGNALED(status) ? EIsoEnd::Signalled : EIsoEnd::Exited;
}

QString IsoFailedText()
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "der Decoder ist an der Datei gescheitert"));
}
QString IsoCrashedText(int signal)
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "der Decoder ist abgestürzt (Signal %1)")).arg(signal);
}
QString IsoExitText(int code)
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "der Decoder ist an der Datei gescheitert (Exit-Code %1)"))
        .arg(code);
}
// The format's name for a reason ("Bild" where FreeImage has none).
QString IsoFormatName(int format)
{
    const char* name = FreeImage_GetFormatFromFIF(FREE_IMAGE_FORMAT(format));
    return name && *name ? QString::fromLatin1(name) : IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "Bild"));
}
// No picture and no word of the decoder's why.
QString IsoNoPictureText(int format)
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: der Decoder hat kein Bild geliefert (die Datei ist "
                                                      "beschädigt oder eine Variante des Formats, die er nicht liest)"))
        .arg(IsoFormatName(format));
}
// Rows counted from 1 at the top.
QString IsoUnwrittenText(uint32_t part, uint32_t first, uint32_t last)
{
    const QString rows = first == last ? IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "Zeile %1")).arg(first + 1)
                                       : IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "Zeilen %1 bis %2"))
                                             .arg(first + 1)
                                             .arg(last + 1);
    return part == c_uUnwrittenThumbnail
               ? IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles",
                                              "der Decoder hat Teile des Vorschaubildes nicht geschrieben (%1)"))
                     .arg(rows)
               : IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "der Decoder hat Teile des Bildes nicht geschrieben (%1)"))
                     .arg(rows);
}
QString IsoMemoryText()
{
    return IsolatedTr(
        QT_TRANSLATE_NOOP("ImageFiles", "das Dekodieren braucht mehr Speicher, als für diese Datei vorgesehen ist"));
}
QString IsoTimeText()
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "das Dekodieren dauert zu lange"));
}
QString IsoSizeText()
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "die angegebene Bildgröße passt nicht zur Dateigröße"));
}
QString IsoMalformedText()
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "der Decoder hat ein ungültiges Ergebnis geliefert"));
}

// A reason in the program's words for a decoder's message (the message
// itself is printed with the decoder's others): the format and what its
// decoder could not read.
QString IsoMessageReason(int format, const std::string& message)
{
    const QString text = QString::fromLocal8Bit(message.c_str()).toLower();
    const auto has = [&](const char* word) { return text.contains(QLatin1String(word)); };
    if (has("premature") || has("end of file") || has("eof") || has("truncat") || has("incomplete") ||
        has("does not end") || has("too short") || has("unexpected end") || has("end of data"))
        return ImageDecode::ReasonShortFile();
    const QString formatName = IsoFormatName(format);
    // (an allocation that ran out of memory is told apart before: here the
    // decoder made no bitmap of what the header describes)
    if (has("memory") || has("allocat"))
        return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: der Decoder legt für diese Kopfdaten kein Bild an"))
            .arg(formatName);
    if (has("support") || has("not implemented") || has("cannot handle") || has("can't handle"))
        return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: diese Variante des Formats wird nicht unterstützt"))
            .arg(formatName);
    if (has("magic") || has("signature") || has("not a ") || has("unknown format") || has("unknown file"))
        return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: die Datei trägt nicht die Kennung des Formats"))
            .arg(formatName);
    if (has("pars") || has("header") || has("info string") || has("dimension") || has("size"))
        return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: der Decoder lehnt die Kopfdaten ab")).arg(formatName);
    if (has("colo") || has("palette"))
        return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: der Decoder lehnt die Farbtabelle ab"))
            .arg(formatName);
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "%1: der Decoder meldet beschädigte Bilddaten")).arg(formatName);
}

QString IsoNoProgramText()
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "das Dekodierprogramm tarvo-decoder fehlt"));
}

} // namespace

namespace ImageDecode {

SIsolationLimits IsolationLimits()
{
    std::lock_guard<std::mutex> lock(g_IsoLimitsLock);
    return g_IsoLimits;
}

void SetIsolationLimits(const SIsolationLimits& limits)
{
    std::lock_guard<std::mutex> lock(g_IsoLimitsLock);
    g_IsoLimits = limits;
}

void SetIsolatedChildrenFaultForTests(EChildFaultForTests fault)
{
    t_eIsoFaultForTests = fault;
}

void SetDecoderProgramForTests(const char* path)
{
    t_IsoProgramForTests = path ? path : "";
}

void SetIsolatedChildrenMarkerForTests(quint64 marker)
{
    t_uIsoMarkerComplementForTests = ~marker;
}

void SetDecoderHeapFillForTests(int fill)
{
    t_iIsoHeapFillForTests = fill;
}

EOutcome DecodeIsolated(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason,
                        bool* decoderFailed)
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { MP_InstallFreeImageMessageHandler(); });
    *bitmap = nullptr;
    if (decoderFailed)
        *decoderFailed = false;
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    // the decoder ended without an answer, or with one that is no answer
    auto failed = [&](const QString& text) {
        if (decoderFailed)
            *decoderFailed = true;
        return damaged(text);
    };
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(format);
    if (format < 0 || !FreeImage_FIFSupportsReading(fif))
        return damaged(IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "kein lesbares Bildformat")));
    if (!file.data || file.size <= 0)
        return damaged(ImageDecode::ReasonShortFile());
    if (fif == FIF_TARGA && !(flags & FIF_LOAD_NOPIXELS) && IsoTgaCacheTooSmall(file))
        return damaged(ImageDecode::ReasonShortFile());

    const int inputFd = IsoMemoryFile("tarvo-decode-file");
    const int resultFd = IsoMemoryFile("tarvo-decode");
    auto closeFiles = [&] {
        if (inputFd >= 0)
            ::close(inputFd);
        if (resultFd >= 0)
            ::close(resultFd);
    };
    if (inputFd < 0 || resultFd < 0 || !IsoWriteAll(inputFd, file.data, file.size)) {
        closeFiles();
        return damaged(IsoFailedText());
    }
    const SIsolationLimits limits = IsolationLimits();
    pid_t pid = -1;
    const EIsoStart started = IsoStartDecoder(format, file, flags, limits, inputFd, resultFd, &pid);
    ::close(inputFd);
    auto closeResult = [&] { ::close(resultFd); };
    if (started != EIsoStart::Started) {
        closeResult();
        return failed(started == EIsoStart::NoProgram ? IsoNoProgramText() : IsoFailedText());
    }
    int status = 0;
    const EIsoEnd end = IsoWait(pid, IsoWallSeconds(limits, file.size, flags), &status);
    if (end != EIsoEnd::Exited || WEXITSTATUS(status) != 0)
        closeResult();
    // Given up, not the decoder's fault.
    if (end == EIsoEnd::Cancelled)
        return damaged(ImageDecode::ReasonCancelled());
    if (end == EIsoEnd::TimedOut || (end == EIsoEnd::Signalled && WTERMSIG(status) == SIGXCPU))
        return failed(IsoTimeText());
    if (end == EIsoEnd::Exited && WEXITSTATUS(status) == c_iExitMemory)
        return failed(IsoMemoryText());
    if (end == EIsoEnd::Exited && WEXITSTATUS(status) == c_iExitMarker)
        return failed(QStringLiteral("the decoder's memory holds the marker")); // (tests only)
    if (end == EIsoEnd::Signalled && WTERMSIG(status) == SIGXFSZ)
        return failed(IsoMalformedText());
    if (end == EIsoEnd::Signalled)
        return failed(IsoCrashedText(WTERMSIG(status)));
    if (end == EIsoEnd::Exited && WEXITSTATUS(status) != 0)
        return failed(IsoExitText(WEXITSTATUS(status)));
    if (end != EIsoEnd::Exited)
        return failed(IsoFailedText());

    // The result, every size checked against what the file holds.
    struct stat st {};
    if (::fstat(resultFd, &st) != 0 || st.st_size <= 0) {
        closeResult();
        return failed(IsoMalformedText());
    }
    const size_t size = size_t(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, resultFd, 0);
    closeResult();
    if (mapped == MAP_FAILED)
        return failed(IsoMalformedText());
    CIsoReader r(static_cast<const unsigned char*>(mapped), size);
    const uint32_t magic = r.U32(), outcome = r.U32();
    const uint32_t readEnd = r.U32();
    if (readEnd > (c_uReadShort | c_uDataMissing | c_uReadsPastEnd))
        r.Fail();
    const bool shortRead = readEnd & c_uReadShort;
    const uint32_t count = r.U32();
    std::vector<std::pair<int, std::string>> messages;
    if (count > c_uMaxMessages)
        r.Fail();
    for (uint32_t i = 0; i < count && r.Ok(); ++i) {
        const int messageFormat = int(r.U32());
        messages.emplace_back(messageFormat, r.String(c_uMaxMessageBytes));
    }
    FIBITMAP* decoded = nullptr;
    if (r.Ok() && magic == c_uMagic && outcome == eDecoded) {
        decoded = IsoReadBitmap(r, file.size, true);
        if (!decoded)
            r.Fail();
    }
    uint32_t unwrittenPart = c_uUnwrittenNone, firstRow = 0, lastRow = 0;
    if (r.Ok() && magic == c_uMagic && outcome == eUnwritten) {
        unwrittenPart = r.U32();
        firstRow = r.U32();
        lastRow = r.U32();
        if ((unwrittenPart != c_uUnwrittenPicture && unwrittenPart != c_uUnwrittenThumbnail) || firstRow > lastRow)
            r.Fail();
    }
    const bool whole = r.Ok() && magic == c_uMagic && outcome <= eUnwritten && r.U32() == c_uEndMagic &&
                       r.Ok() && r.Left() == 0;
    ::munmap(mapped, size);
    if (!whole) {
        if (decoded)
            FreeImage_Unload(decoded);
        return failed(IsoMalformedText());
    }

    // The decoder's messages as if it had run here (printed, and seen by
    // the callers' captures).
    MP_FreeImageMessageCapture capture;
    for (const auto& [messageFormat, text] : messages)
        FreeImageOutputMessage(FREE_IMAGE_FORMAT(messageFormat), text.c_str());
    // An allocation failed: the messages tell of that, not of damage.
    if (outcome == eOutOfMemory)
        return failed(IsoMemoryText());
    // More pixels than the file's coded data can stand for: made up.
    if (decoded && file.maxPixels >= 0 &&
        qint64(FreeImage_GetWidth(decoded)) * FreeImage_GetHeight(decoded) > file.maxPixels) {
        FreeImage_Unload(decoded);
        return damaged(IsoSizeText());
    }
    QString damage;
    // A decoder that ran out of bytes decoded what the file does not hold
    // (those that read ahead stop at the end by design, unless they read on
    // or report data they could not read).
    const EIsoReadAhead readAhead = DecoderReadAhead(fif);
    const bool ranOut = decoded && shortRead &&
                        (readAhead == EIsoReadAhead::None ||
                         (readAhead == EIsoReadAhead::Block && (readEnd & c_uReadsPastEnd)));
    if ((ranOut || (shortRead && (readEnd & c_uDataMissing))) && !(flags & FIF_LOAD_NOPIXELS))
        damage = ImageDecode::ReasonShortFile();
    // (the decoders' own words go to the output above, never to the user)
    for (const auto& [messageFormat, message] : capture.m_Messages)
        if (ImageDecode::IsDamageMessage(QString::fromLocal8Bit(message.c_str()), messageFormat == FIF_JPEG)) {
            damage = IsoMessageReason(format, message);
            break;
        }
    if (!damage.isEmpty()) {
        if (decoded)
            FreeImage_Unload(decoded);
        return damaged(damage);
    }
    if (outcome == eSizeRefused)
        return damaged(IsoSizeText());
    if (outcome == eUnwritten)
        return damaged(IsoUnwrittenText(unwrittenPart, firstRow, lastRow));
    if (!decoded && !capture.m_Messages.empty())
        return damaged(IsoMessageReason(format, capture.m_Messages.front().second));
    if (!decoded)
        return damaged(IsoNoPictureText(format));
    *bitmap = decoded;
    return EOutcome::Decoded;
}

} // namespace ImageDecode

