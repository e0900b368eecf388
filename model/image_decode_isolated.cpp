#include "model/image_decode.h"
#include "model/freeimage_header_alloc.h"
#include "model/image_decode_isolated.h"

#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_defs.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space
// and serve most allocations from it: their children count heap allocations
// (AddressSanitizer) or limit only what is mapped afresh (ThreadSanitizer,
// which stops calling allocation hooks in a child of a multi-threaded
// process).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_ISOLATED_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define TARVO_ISOLATED_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TARVO_ISOLATED_ASAN)
#define TARVO_ISOLATED_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TARVO_ISOLATED_TSAN)
#define TARVO_ISOLATED_TSAN 1
#endif
#ifdef TARVO_ISOLATED_ASAN
#define TARVO_ISOLATED_HEAP_COUNT 1
// The sanitizers' allocator interface (GCC ships no header of it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif
#ifdef TARVO_ISOLATED_TSAN
// A child has one thread, and ThreadSanitizer no longer sees its
// allocations after a fork of a multi-threaded process: it ignores the
// child's accesses.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace {

QString IsolatedTr(const char* text)
{
    return QCoreApplication::translate("ImageFiles", text);
}

// The file in memory as a FreeImage handle; notes reads past the end.
class CMemoryHandle
{
public:
    explicit CMemoryHandle(const ImageDecode::SSource& file) : m_File(file) {}

    fi_handle Handle() { return this; }
    FreeImageIO* IO() { return &m_IO; }
    void Rewind()
    {
        m_iPos = 0;
        m_bShortRead = false;
        m_iReadsAtEnd = 0;
    }
    bool ShortRead() const { return m_bShortRead; }
    // Reads that found nothing left: the decoder wanted bytes after the last.
    int ReadsAtEnd() const { return m_iReadsAtEnd; }

private:
    static CMemoryHandle* Of(fi_handle handle) { return static_cast<CMemoryHandle*>(handle); }
    static unsigned Read(void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        CMemoryHandle* self = Of(handle);
        if (size == 0 || count == 0)
            return 0;
        // As fread: whole items and the start of a cut one. What the file
        // cannot fill is cleared: decoders that read ahead, or ignore the
        // count, take the rest of their buffer for data.
        const qint64 wanted = qint64(size) * qint64(count);
        const qint64 got = std::clamp<qint64>(self->m_File.size - self->m_iPos, 0, wanted);
        if (got > 0)
            std::memcpy(buffer, self->m_File.data + self->m_iPos, size_t(got));
        if (got < wanted) {
            std::memset(static_cast<char*>(buffer) + got, 0, size_t(wanted - got));
            self->m_bShortRead = true;
            if (got == 0 && self->m_iReadsAtEnd < 2)
                ++self->m_iReadsAtEnd;
        }
        self->m_iPos += got;
        return unsigned(got / qint64(size));
    }
    static unsigned Write(void*, unsigned, unsigned, fi_handle) { return 0; }
    static int Seek(fi_handle handle, long offset, int origin)
    {
        CMemoryHandle* self = Of(handle);
        const qint64 base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? self->m_iPos : self->m_File.size;
        const qint64 target = base + qint64(offset);
        if (target < 0)
            return -1;
        self->m_iPos = target;
        return 0;
    }
    static long Tell(fi_handle handle) { return long(Of(handle)->m_iPos); }

    ImageDecode::SSource m_File;
    qint64 m_iPos = 0;
    bool m_bShortRead = false;
    int m_iReadsAtEnd = 0;
    FreeImageIO m_IO = { Read, Write, Seek, Tell };
};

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

// BMPs as FreeImage reads them. This FreeImage refuses every info header
// but the 40-byte one, while ImageMagick and others write the 124-byte
// version 5 header: the copy has the first 40 bytes (and, with bit fields,
// the three masks after them), the rest of the file unchanged. And
// run-length BMPs (RLE8, RLE4) whose last row ends with an end of line
// before the end of the bitmap: FreeImage refuses that line, which ends no
// row the bitmap has; the copy ends the bitmap first (the end of line after
// it is never read). False when the file needs neither.
bool IsoBmpForFreeImage(const ImageDecode::SSource& file, std::vector<unsigned char>* out)
{
    const unsigned char* d = file.data;
    const qint64 size = file.size;
    auto le32 = [](const unsigned char* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    auto put32 = [](unsigned char* p, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(v >> (8 * i));
    };
    if (size < 54 || d[0] != 'B' || d[1] != 'M')
        return false;
    const qint64 infoSize = le32(d + 14), offset = le32(d + 10), compression = le32(d + 30);
    const bool longHeader = infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    if ((infoSize != 40 && !longHeader) || offset < 14 + infoSize || offset >= size)
        return false;
    bool changed = false;
    if (longHeader) {
        const qint64 kept = compression == 3 ? 52 : 40;
        out->assign(d, d + 14 + kept);
        out->insert(out->end(), d + 14 + infoSize, d + size);
        const qint64 removed = infoSize - kept;
        put32(out->data() + 2, uint32_t(out->size()));
        put32(out->data() + 10, uint32_t(offset - removed));
        put32(out->data() + 14, 40);
        changed = true;
    }
    if (compression != 1 && compression != 2)
        return changed;
    const ImageDecode::SSource bmp = changed ? ImageDecode::SSource{ out->data(), qint64(out->size()) } : file;
    const unsigned char* b = bmp.data;
    const qint64 height = std::abs(qint64(int32_t(le32(b + 22))));
    qint64 rows = 0;
    for (qint64 pos = le32(b + 10); pos + 2 <= bmp.size;) {
        const int count = b[pos], code = b[pos + 1];
        if (count) { // a run
            pos += 2;
        } else if (code == 0) { // end of line
            if (++rows == height) {
                if (pos + 4 > bmp.size || b[pos + 2] != 0 || b[pos + 3] != 1)
                    return changed;
                if (!changed)
                    out->assign(d, d + size);
                (*out)[size_t(pos + 1)] = 1;
                (*out)[size_t(pos + 3)] = 0;
                return true;
            }
            pos += 2;
        } else if (code == 1) { // end of bitmap
            return changed;
        } else if (code == 2) { // move
            // a move to past the last row ends the bitmap (FreeImage's RLE8
            // reader stops there and refuses the end it never reads)
            if (pos + 4 <= bmp.size && (rows += b[pos + 3]) >= height) {
                if (!changed)
                    out->assign(d, d + size);
                (*out)[size_t(pos + 1)] = 1;
                return true;
            }
            pos += 4;
        } else { // literal pixels, padded to words
            const qint64 bytes = compression == 1 ? code : (code + 1) / 2;
            pos += 2 + bytes + (bytes & 1);
        }
    }
    return changed;
}

// Where FreeImage's TGA reader finds the pixels of a run-length file: after
// the header, the image id and the colour map it skips (-1: no such file).
qint64 IsoTgaRlePixels(const ImageDecode::SSource& file)
{
    const unsigned char* d = file.data;
    if (file.size < 18 || (d[2] != 9 && d[2] != 10 && d[2] != 11))
        return -1;
    const qint64 colours = d[5] | d[6] << 8;
    const int depth = d[16], colourBits = d[7];
    qint64 offset = 18 + d[0];
    if (depth == 8 && d[1] != 0)
        offset += colours * colourBits / 8;
    else if ((depth == 15 || depth == 16) && d[1] != 0)
        offset += colours * ((colourBits + 7) / 8);
    return offset;
}

// FreeImage's run-length TGA decoder reads through a cache of the bytes
// after the header (and the colour map it skips) divided by the rows: with
// fewer bytes than rows the cache is empty, with fewer than a pixel a row it
// is shorter than a pixel, and the decoder takes the heap behind it for the
// file's data.
bool IsoTgaCacheTooSmall(const ImageDecode::SSource& file)
{
    const qint64 offset = IsoTgaRlePixels(file);
    if (offset < 0)
        return false;
    const unsigned char* d = file.data;
    const qint64 height = d[14] | d[15] << 8;
    const qint64 pixelBytes = std::max(1, (d[16] + 7) / 8);
    return height > 0 && file.size - offset < height * pixelBytes;
}

// FreeImage's run-length TGA decoder checks a packet against the bitmap's
// end as if its pixels lay without row padding, and writes a last packet
// that runs past the picture's last pixel behind the bitmap (padded rows:
// a width of 1 at 8 bits writes three times as far). Such a packet is cut
// to the pixels left; what it held past them is no part of the picture.
bool IsoTgaForFreeImage(const ImageDecode::SSource& file, std::vector<unsigned char>* out)
{
    const qint64 offset = IsoTgaRlePixels(file);
    if (offset < 0)
        return false;
    const unsigned char* d = file.data;
    const qint64 total = qint64(d[12] | d[13] << 8) * qint64(d[14] | d[15] << 8);
    const qint64 pixelBytes = std::max(1, (d[16] + 7) / 8);
    qint64 pixels = 0;
    for (qint64 pos = offset; pos < file.size && pixels < total;) {
        const int packet = d[pos];
        const qint64 count = (packet & 0x7f) + 1;
        if (pixels + count > total) {
            out->assign(d, d + file.size);
            (*out)[size_t(pos)] = (unsigned char)((packet & 0x80) | (total - pixels - 1));
            return true;
        }
        pixels += count;
        pos += 1 + ((packet & 0x80) ? pixelBytes : count * pixelBytes);
    }
    return false;
}

// ---- The result the child sends -----------------------------------------------------
//
// All values are 32-bit words in this machine's order: a magic word, the
// outcome, how the decoder met the end of the file (c_uIsoRead...), the
// decoder's messages,
// the bitmap (for eIsoDecoded) and a closing magic word. A bitmap is its
// type, size, bits per pixel, colour masks, whether it has pixels, the
// palette, the transparency table, the resolution, the background colour,
// the ICC profile, every metadata tag, the pixel rows and its thumbnail.

constexpr uint32_t c_uIsoMagic = 0x54524b31;    // "TRK1"
constexpr uint32_t c_uIsoEndMagic = 0x454e4431; // "END1"
constexpr uint32_t c_uIsoMaxMessages = 64;
constexpr uint32_t c_uIsoMaxMessageBytes = 1024;
constexpr int c_iIsoModels = FIMD_EXIF_RAW + 1;
// The decoder asked for bytes past the end of the file; it reported data
// it could not read (LibRaw); two of its reads or more found nothing left.
constexpr uint32_t c_uIsoReadShort = 1;
constexpr uint32_t c_uIsoDataMissing = 2;
constexpr uint32_t c_uIsoReadsPastEnd = 4;

enum EIsoOutcome : uint32_t {
    eIsoDecoded = 0,
    eIsoNothing = 1,     // the decoder gave no bitmap
    eIsoSizeRefused = 2, // the declared size is not allowed for the file
    eIsoOutOfMemory = 3  // the decoder gave no bitmap after an allocation failed
};

// Exit codes of the child.
constexpr int c_iIsoExitMemory = 3;
constexpr int c_iIsoExitWrite = 4;
constexpr int c_iIsoExitSetup = 5;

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

// Buffered writes to the result file (child side).
class CIsoWriter
{
public:
    explicit CIsoWriter(int fd) : m_iFd(fd), m_Buffer(1 << 16) {}

    void U32(uint32_t value) { Bytes(&value, sizeof(value)); }
    void Bytes(const void* data, size_t size)
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0 && m_bOk) {
            if (m_iUsed == m_Buffer.size())
                Flush();
            const size_t n = std::min(size, m_Buffer.size() - m_iUsed);
            std::memcpy(m_Buffer.data() + m_iUsed, p, n);
            m_iUsed += n;
            p += n;
            size -= n;
        }
    }
    void String(const char* text)
    {
        const size_t n = text ? std::strlen(text) : 0;
        U32(uint32_t(n));
        Bytes(text, n);
    }
    bool Flush()
    {
        size_t done = 0;
        while (m_bOk && done < m_iUsed) {
            const ssize_t n = ::write(m_iFd, m_Buffer.data() + done, m_iUsed - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                m_bOk = false;
            else
                done += size_t(n);
        }
        m_iUsed = 0;
        return m_bOk;
    }

private:
    int m_iFd;
    std::vector<char> m_Buffer;
    size_t m_iUsed = 0;
    bool m_bOk = true;
};

void IsoWriteBitmap(CIsoWriter& w, FIBITMAP* dib, bool withThumbnail)
{
    const bool pixels = FreeImage_HasPixels(dib);
    w.U32(FreeImage_GetImageType(dib));
    w.U32(FreeImage_GetWidth(dib));
    w.U32(FreeImage_GetHeight(dib));
    w.U32(FreeImage_GetBPP(dib));
    w.U32(FreeImage_GetRedMask(dib));
    w.U32(FreeImage_GetGreenMask(dib));
    w.U32(FreeImage_GetBlueMask(dib));
    w.U32(pixels ? 1 : 0);
    const RGBQUAD* palette = FreeImage_GetPalette(dib);
    const uint32_t colours = palette ? FreeImage_GetColorsUsed(dib) : 0;
    w.U32(colours);
    w.Bytes(palette, colours * sizeof(RGBQUAD));
    const uint32_t transparent = uint32_t(std::clamp(FreeImage_GetTransparencyCount(dib), 0u, 256u));
    w.U32(transparent);
    w.Bytes(FreeImage_GetTransparencyTable(dib), transparent);
    w.U32(FreeImage_IsTransparent(dib) ? 1 : 0);
    w.U32(FreeImage_GetDotsPerMeterX(dib));
    w.U32(FreeImage_GetDotsPerMeterY(dib));
    RGBQUAD background{};
    const bool hasBackground = FreeImage_HasBackgroundColor(dib) && FreeImage_GetBackgroundColor(dib, &background);
    w.U32(hasBackground ? 1 : 0);
    w.Bytes(&background, sizeof(background));
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(dib);
    const uint32_t iccSize = icc && icc->data ? icc->size : 0;
    w.U32(icc ? icc->flags : 0);
    w.U32(iccSize);
    w.Bytes(icc ? icc->data : nullptr, iccSize);
    for (int model = 0; model < c_iIsoModels; ++model) {
        FITAG* tag = nullptr;
        FIMETADATA* search = FreeImage_FindFirstMetadata(FREE_IMAGE_MDMODEL(model), dib, &tag);
        if (!search)
            continue;
        do {
            if (!tag)
                continue;
            const uint32_t length = FreeImage_GetTagLength(tag);
            const void* value = FreeImage_GetTagValue(tag);
            w.U32(1);
            w.U32(uint32_t(model));
            w.String(FreeImage_GetTagKey(tag));
            w.String(FreeImage_GetTagDescription(tag));
            w.U32(FreeImage_GetTagID(tag));
            w.U32(FreeImage_GetTagType(tag));
            w.U32(FreeImage_GetTagCount(tag));
            w.U32(value ? length : 0);
            w.Bytes(value, value ? length : 0);
        } while (FreeImage_FindNextMetadata(search, &tag));
        FreeImage_FindCloseMetadata(search);
    }
    w.U32(0);
    if (pixels) {
        const unsigned line = FreeImage_GetLine(dib);
        w.U32(line);
        for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y)
            w.Bytes(FreeImage_GetScanLine(dib, int(y)), line);
    }
    FIBITMAP* thumbnail = withThumbnail ? FreeImage_GetThumbnail(dib) : nullptr;
    w.U32(thumbnail ? 1 : 0);
    if (thumbnail)
        IsoWriteBitmap(w, thumbnail, false);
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

// ---- The child ------------------------------------------------------------------------

std::mutex g_IsoLimitsLock;
ImageDecode::SIsolationLimits g_IsoLimits;
using IsoSetThreadsFn = void (*)(int);
IsoSetThreadsFn g_pIsoSetOmpThreads = nullptr;
thread_local ImageDecode::EChildFaultForTests t_eIsoFaultForTests = ImageDecode::EChildFaultForTests::None;

// Set in a child only (a process of its own: no other thread sees them).
std::vector<std::pair<int, std::string>>* g_pIsoMessages = nullptr;
bool g_bIsoChild = false;

// Ends a child (without the parent's exit handlers and buffers).
[[noreturn]] void IsoExit(int code)
{
#ifdef TARVO_ISOLATED_TSAN
    if (g_bIsoChild)
        __tsan_ignore_thread_end();
#endif
    _exit(code);
}

void IsoChildMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    if (!g_pIsoMessages || !message || g_pIsoMessages->size() >= c_uIsoMaxMessages)
        return;
    g_pIsoMessages->emplace_back(int(format), std::string(message, strnlen(message, c_uIsoMaxMessageBytes)));
}

void IsoChildTiffError(const char* module, const char* fmt, va_list ap)
{
    char text[c_uIsoMaxMessageBytes];
    int n = 0;
    if (module && *module)
        n = std::snprintf(text, sizeof(text), "%s: ", module);
    if (n < 0 || n >= int(sizeof(text)))
        n = 0;
    std::vsnprintf(text + n, sizeof(text) - size_t(n), fmt ? fmt : "", ap);
    IsoChildMessage(FIF_TIFF, text);
}

void IsoChildTiffWarning(const char*, const char*, va_list) {}

// LibRaw tells of raw data it could not read (a cut or damaged file) only
// through its default data callback, which prints "<file>: data corrupted
// at <offset>" or "<file>: Unexpected end of file" to stderr. A child gives
// stderr a stream of its own (without a lock another thread may have held
// at the fork): what is printed goes on to the standard error unchanged,
// and that report is noted.
bool g_bIsoDataError = false;
char g_IsoStderrLine[256];
size_t g_iIsoStderrLine = 0;

ssize_t IsoStderrWrite(void*, const char* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(STDERR_FILENO, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            if (g_iIsoStderrLine + 1 < sizeof(g_IsoStderrLine))
                g_IsoStderrLine[g_iIsoStderrLine++] = data[i];
            continue;
        }
        g_IsoStderrLine[g_iIsoStderrLine] = 0;
        if (std::strstr(g_IsoStderrLine, ": data corrupted at ") ||
            std::strstr(g_IsoStderrLine, ": Unexpected end of file"))
            g_bIsoDataError = true;
        g_iIsoStderrLine = 0;
    }
    return ssize_t(size);
}

void IsoCaptureStderr()
{
    cookie_io_functions_t io{};
    io.write = IsoStderrWrite;
    if (FILE* stream = ::fopencookie(nullptr, "w", io)) {
        ::setvbuf(stream, nullptr, _IONBF, 0);
        stderr = stream;
    }
}

#ifdef TARVO_ISOLATED_HEAP_COUNT
std::atomic<qint64> g_iIsoHeap{ 0 };
std::atomic<qint64> g_iIsoHeapLimit{ INT64_MAX };

void IsoMallocHook(const volatile void* ptr, size_t size)
{
    if (!g_bIsoChild)
        return;
    if (g_iIsoHeap.fetch_add(qint64(size)) + qint64(size) > g_iIsoHeapLimit.load())
        IsoExit(c_iIsoExitMemory);
    // (see IsoClearFreshBlocks)
    if (ptr)
        std::memset(const_cast<void*>(ptr), 0, size);
}

void IsoFreeHook(const volatile void* ptr)
{
    if (g_bIsoChild && ptr)
        g_iIsoHeap.fetch_sub(qint64(__sanitizer_get_allocated_size(ptr)));
}
#endif

// Decoders leave parts of their buffers unwritten on damaged files (rows
// past the data, a line wider than the bytes read into it) and take them as
// pixels. In a child every block the heap hands out is cleared first, so
// that those parts hold 0 and not what this program's heap held at the fork.
// Under AddressSanitizer its malloc hook clears each block; with glibc's
// allocator its perturb byte does (0xff: blocks come out filled with 0,
// freed ones are filled with 0xff), except on the fast path through the
// forking thread's cache of small freed blocks. That cache (and what the
// allocator moves into it from its bins of the same size) is emptied here
// once: a block from it starts with the cache's link word, never 0, while a
// cleared one starts with 0. The blocks taken stay allocated (the child ends
// soon). Left open: a small block the decode frees and gets back through
// the cache holds the link word in its first 8 bytes, and past what its
// first use asked for (at most 46 bytes) what the heap held there.
void IsoClearFreshBlocks()
{
#if !defined(TARVO_ISOLATED_HEAP_COUNT) && !defined(TARVO_ISOLATED_TSAN) && defined(__GLIBC__)
    ::mallopt(M_PERTURB, 0xff);
    constexpr size_t c_iLargestCached = 1032; // glibc's largest cached request
    for (int pass = 0; pass < 4; ++pass) {
        bool cached = false;
        for (size_t size = 24; size <= c_iLargestCached; size += 16) {
            // until three blocks in a row come cleared from the bins or the top
            for (int cleared = 0, n = 0; cleared < 3 && n < (1 << 16); ++n) {
                void* block = ::malloc(size);
                if (!block)
                    return;
                // (the compiler may neither drop the block nor assume what it holds)
                __asm__ volatile("" : : "r"(block) : "memory");
                uintptr_t first = 0;
                std::memcpy(&first, block, sizeof(first));
                cleared = first == 0 ? cleared + 1 : 0;
                cached = cached || first != 0;
            }
        }
        if (!cached)
            break;
    }
#endif
}

// The child's address space now, from /proc (0 when unreadable).
qint64 IsoVmSize()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[8192];
    size_t used = 0;
    while (used + 1 < sizeof(text)) {
        const ssize_t n = ::read(fd, text + used, sizeof(text) - 1 - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += size_t(n);
    }
    ::close(fd);
    text[used] = 0;
    const char* p = std::strstr(text, "VmSize:");
    if (!p)
        return 0;
    p += 7;
    while (*p == ' ' || *p == '\t')
        ++p;
    qint64 kb = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        kb = kb * 10 + (*p - '0');
    return kb * 1024;
}

// Allows the child budget bytes more than it has now.
void IsoLimitMemory(qint64 budget, qint64 vmAtStart)
{
#ifdef TARVO_ISOLATED_HEAP_COUNT
    (void)vmAtStart;
    g_iIsoHeapLimit = budget;
#else
    // (with ThreadSanitizer: what its allocator maps afresh, large blocks)
    rlimit limit{};
    if (vmAtStart <= 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    const rlim_t wanted = rlim_t(vmAtStart) + rlim_t(budget);
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

struct SIsoJob
{
    FREE_IMAGE_FORMAT format;
    ImageDecode::SSource file;
    int flags;
    ImageDecode::SIsolationLimits limits;
    pid_t parent;
    int resultFd;
    ImageDecode::EChildFaultForTests faultForTests;
};

// The base budget of a child: what the decoders need besides the image.
constexpr qint64 c_iIsoBaseBudget = 1LL << 30;

int IsoCpuSeconds(const ImageDecode::SIsolationLimits& limits, qint64 fileSize)
{
    if (limits.cpuSeconds > 0)
        return limits.cpuSeconds;
    int seconds = int(std::min<qint64>(120, 8 + 2 * (fileSize >> 20)));
#if defined(TARVO_ISOLATED_ASAN) || defined(TARVO_ISOLATED_TSAN)
    seconds *= 4;
#endif
    return seconds;
}

int IsoWallSeconds(const ImageDecode::SIsolationLimits& limits, qint64 fileSize)
{
    return limits.wallSeconds > 0 ? limits.wallSeconds : 2 * IsoCpuSeconds(limits, fileSize) + 10;
}

[[noreturn]] void IsoRunChild(const SIsoJob& job)
{
    // Only this thread exists here. Nothing but the decode: no Qt, no stdio
    // (another thread may have held their locks at the fork); malloc is
    // prepared for fork by the C library.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int sig : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU, SIGXFSZ, SIGTERM, SIGPIPE })
        ::sigaction(sig, &plain, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != job.parent)
        _exit(c_iIsoExitSetup);
    // The parent keeps LibRaw out of its format sniffing; here it may run.
    FreeImage_SetPluginEnabled(FIF_RAW, TRUE);
#ifdef TARVO_ISOLATED_TSAN
    __tsan_ignore_thread_begin();
#endif
    // Keep the standard streams (sanitizer reports) and the result.
    if (job.resultFd > 3)
        ::close_range(3, unsigned(job.resultFd - 1), 0);
    ::close_range(unsigned(job.resultFd + 1), ~0u, 0);

    const qint64 fileSize = job.file.size;
    const qint64 given = job.limits.memoryBytes;
    const qint64 vm = IsoVmSize();
    const qint64 base = given > 0 ? given : c_iIsoBaseBudget + 4 * fileSize;
    rlimit core{ 0, 0 };
    ::setrlimit(RLIMIT_CORE, &core);
    const int cpuSeconds = IsoCpuSeconds(job.limits, fileSize);
    rlimit cpu{ rlim_t(cpuSeconds), rlim_t(cpuSeconds + 2) };
    ::setrlimit(RLIMIT_CPU, &cpu);

    std::vector<std::pair<int, std::string>> messages;
    messages.reserve(c_uIsoMaxMessages);
    g_pIsoMessages = &messages;
    g_bIsoChild = true;
    FreeImage_SetOutputMessage(IsoChildMessage);
    IsoCaptureStderr();
    TIFFSetErrorHandler(IsoChildTiffError);
    TIFFSetWarningHandler(IsoChildTiffWarning);
    if (g_pIsoSetOmpThreads)
        g_pIsoSetOmpThreads(1); // LibRaw's parallel loops: no thread pool in a child
    std::set_new_handler([] { IsoExit(c_iIsoExitMemory); });
#ifdef TARVO_ISOLATED_HEAP_COUNT
    __sanitizer_install_malloc_and_free_hooks(IsoMallocHook, IsoFreeHook);
#endif
    CIsoWriter writer(job.resultFd);
    IsoLimitMemory(base, vm);
    IsoClearFreshBlocks();

    std::vector<unsigned char> patched;
    const ImageDecode::SSource source =
        (job.format == FIF_BMP && IsoBmpForFreeImage(job.file, &patched)) ||
                (job.format == FIF_TARGA && IsoTgaForFreeImage(job.file, &patched))
            ? ImageDecode::SSource{ patched.data(), qint64(patched.size()) }
            : job.file;
    CMemoryHandle handle(source);
    uint32_t outcome = eIsoDecoded;
    qint64 declared = -1;
    // The declared size first, where the decoder can read it alone: a header
    // that lies must not allocate gigabytes.
    if (!(job.flags & FIF_LOAD_NOPIXELS) && job.format != FIF_JPEG && FreeImage_FIFSupportsNoPixels(job.format)) {
        FIBITMAP* header = FreeImage_LoadFromHandle(job.format, handle.IO(), handle.Handle(), job.flags | FIF_LOAD_NOPIXELS);
        handle.Rewind();
        if (header) {
            const qint64 width = FreeImage_GetWidth(header), height = FreeImage_GetHeight(header);
            const qint64 bpp = FreeImage_GetBPP(header);
            FreeImage_Unload(header);
            if (!ImageDecode::AllowedDecodedSize(width, height, bpp, fileSize, nullptr) ||
                (job.file.maxPixels >= 0 && width * height > job.file.maxPixels))
                outcome = eIsoSizeRefused;
            else
                declared = width * height / 8 * bpp;
        }
    }
    qint64 budget = given;
    if (budget <= 0) {
        qint64 extra = declared >= 0 ? 3 * declared : std::min<qint64>(16LL << 30, 256 * fileSize);
        // without a header: no more than what the file's coding can hold
        // (three times at 16 bytes a pixel)
        if (declared < 0 && job.file.maxPixels >= 0)
            extra = std::min(extra, 3 * 16 * std::min<qint64>(job.file.maxPixels, MP_MAX_PIXELS));
        budget = base + extra;
    }
    IsoLimitMemory(budget, vm);
    // The result holds the image and its metadata: no more than the budget.
    rlimit size{ rlim_t(budget + (64LL << 20)), rlim_t(budget + (64LL << 20)) };
    ::setrlimit(RLIMIT_FSIZE, &size);

    FIBITMAP* decoded = nullptr;
    switch (job.faultForTests) {
    case ImageDecode::EChildFaultForTests::Crash:
        ::raise(SIGSEGV);
        break;
    case ImageDecode::EChildFaultForTests::Spin:
        for (volatile uint64_t spin = 0;; spin = spin + 1) {
        }
    case ImageDecode::EChildFaultForTests::Block:
        for (;;)
            ::pause();
    case ImageDecode::EChildFaultForTests::None:
        break;
    }
    if (outcome == eIsoDecoded) {
        g_bIsoDataError = false;
        errno = 0;
        decoded = FreeImage_LoadFromHandle(job.format, handle.IO(), handle.Handle(), job.flags);
        if (!decoded)
            outcome = errno == ENOMEM ? eIsoOutOfMemory : eIsoNothing;
    }
    writer.U32(c_uIsoMagic);
    writer.U32(outcome);
    writer.U32((handle.ShortRead() ? c_uIsoReadShort : 0) | (handle.ReadsAtEnd() > 1 ? c_uIsoReadsPastEnd : 0) |
               (g_bIsoDataError ? c_uIsoDataMissing : 0));
    g_pIsoMessages = nullptr;
    writer.U32(uint32_t(messages.size()));
    for (const auto& [format, text] : messages) {
        writer.U32(uint32_t(format));
        writer.String(text.c_str());
    }
    if (decoded)
        IsoWriteBitmap(writer, decoded, true);
    writer.U32(c_uIsoEndMagic);
    IsoExit(writer.Flush() ? 0 : c_iIsoExitWrite);
}

// ---- This process's side --------------------------------------------------------------

#if defined(TARVO_ISOLATED_TSAN) || defined(TARVO_ISOLATED_ASAN)
// The sanitizers' allocators are not prepared for fork: a child forked while
// another thread allocates may wait for ever on the allocator's lock. Under
// them, no decode here allocates while another forks.
std::shared_mutex g_IsoForkLock;
#endif

int IsoResultFile()
{
    const int fd = ::memfd_create("tarvo-decode", MFD_CLOEXEC);
    if (fd >= 0)
        return fd;
    return ::open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

enum class EIsoEnd { Exited, Signalled, TimedOut, Lost };

// Waits for the child up to seconds, then ends it; reaps it in every case.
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
    bool timedOut = false;
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        for (;;) {
            const qint64 left = limitMs - elapsedMs();
            if (left <= 0) {
                timedOut = true;
                break;
            }
            pollfd p{ pidfd, POLLIN, 0 };
            const int n = ::poll(&p, 1, int(std::min<qint64>(left, 1 << 30)));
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
            if (elapsedMs() >= limitMs) {
                timedOut = true;
                break;
            }
            const timespec step{ 0, 10 * 1000 * 1000 };
            ::nanosleep(&step, nullptr);
        }
    }
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
        return EIsoEnd::Lost;
    *code = status;
    if (timedOut)
        return EIsoEnd::TimedOut;
    return WIFSIGNALED(status) ? EIsoEnd::Signalled : EIsoEnd::Exited;
}

QString IsoFailedText()
{
    return IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "der Decoder ist an der Datei gescheitert"));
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

EOutcome DecodeIsolated(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason)
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        MP_InstallFreeImageMessageHandler();
        g_pIsoSetOmpThreads = reinterpret_cast<IsoSetThreadsFn>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    });
    *bitmap = nullptr;
    auto damaged = [&](const QString& text) {
        if (reason)
            *reason = text;
        return EOutcome::Damaged;
    };
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(format);
    if (format < 0 || !FreeImage_FIFSupportsReading(fif))
        return damaged(IsolatedTr(QT_TRANSLATE_NOOP("ImageFiles", "kein lesbares Bildformat")));
    if (!file.data || file.size <= 0)
        return damaged(ImageDecode::ReasonShortFile());
    if (fif == FIF_TARGA && !(flags & FIF_LOAD_NOPIXELS) && IsoTgaCacheTooSmall(file))
        return damaged(ImageDecode::ReasonShortFile());

    const SIsoJob job{ fif, file, flags, IsolationLimits(), ::getpid(), IsoResultFile(),
                       t_eIsoFaultForTests };
    if (job.resultFd < 0)
        return damaged(IsoFailedText());
#if defined(TARVO_ISOLATED_TSAN) || defined(TARVO_ISOLATED_ASAN)
    std::unique_lock<std::shared_mutex> forking(g_IsoForkLock);
#endif
    const pid_t pid = ::fork();
    if (pid == 0)
        IsoRunChild(job);
#if defined(TARVO_ISOLATED_TSAN) || defined(TARVO_ISOLATED_ASAN)
    forking.unlock();
#endif
    if (pid < 0) {
        ::close(job.resultFd);
        return damaged(IsoFailedText());
    }
    int status = 0;
    const EIsoEnd end = IsoWait(pid, IsoWallSeconds(job.limits, file.size), &status);
#if defined(TARVO_ISOLATED_TSAN) || defined(TARVO_ISOLATED_ASAN)
    std::shared_lock<std::shared_mutex> reading(g_IsoForkLock);
#endif
    auto closeResult = [&] { ::close(job.resultFd); };
    if (end == EIsoEnd::TimedOut || (end == EIsoEnd::Signalled && WTERMSIG(status) == SIGXCPU)) {
        closeResult();
        return damaged(IsoTimeText());
    }
    if (end == EIsoEnd::Exited && WEXITSTATUS(status) == c_iIsoExitMemory) {
        closeResult();
        return damaged(IsoMemoryText());
    }
    if (end == EIsoEnd::Signalled && WTERMSIG(status) == SIGXFSZ) {
        closeResult();
        return damaged(IsoMalformedText());
    }
    if (end != EIsoEnd::Exited || WEXITSTATUS(status) != 0) {
        closeResult();
        return damaged(IsoFailedText());
    }

    // The result, every size checked against what the file holds.
    struct stat st {};
    if (::fstat(job.resultFd, &st) != 0 || st.st_size <= 0) {
        closeResult();
        return damaged(IsoMalformedText());
    }
    const size_t size = size_t(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, job.resultFd, 0);
    closeResult();
    if (mapped == MAP_FAILED)
        return damaged(IsoMalformedText());
    CIsoReader r(static_cast<const unsigned char*>(mapped), size);
    const uint32_t magic = r.U32(), outcome = r.U32();
    const uint32_t readEnd = r.U32();
    if (readEnd > (c_uIsoReadShort | c_uIsoDataMissing | c_uIsoReadsPastEnd))
        r.Fail();
    const bool shortRead = readEnd & c_uIsoReadShort;
    const uint32_t count = r.U32();
    std::vector<std::pair<int, std::string>> messages;
    if (count > c_uIsoMaxMessages)
        r.Fail();
    for (uint32_t i = 0; i < count && r.Ok(); ++i) {
        const int messageFormat = int(r.U32());
        messages.emplace_back(messageFormat, r.String(c_uIsoMaxMessageBytes));
    }
    FIBITMAP* decoded = nullptr;
    if (r.Ok() && magic == c_uIsoMagic && outcome == eIsoDecoded) {
        decoded = IsoReadBitmap(r, file.size, true);
        if (!decoded)
            r.Fail();
    }
    const bool whole = r.Ok() && magic == c_uIsoMagic && outcome <= eIsoOutOfMemory && r.U32() == c_uIsoEndMagic &&
                       r.Ok() && r.Left() == 0;
    ::munmap(mapped, size);
    if (!whole) {
        if (decoded)
            FreeImage_Unload(decoded);
        return damaged(IsoMalformedText());
    }

    // The decoder's messages as if it had run here (printed, and seen by
    // the callers' captures).
    MP_FreeImageMessageCapture capture;
    for (const auto& [messageFormat, text] : messages)
        FreeImageOutputMessage(FREE_IMAGE_FORMAT(messageFormat), text.c_str());
    // An allocation failed: the messages tell of that, not of damage.
    if (outcome == eIsoOutOfMemory)
        return damaged(IsoMemoryText());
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
                         (readAhead == EIsoReadAhead::Block && (readEnd & c_uIsoReadsPastEnd)));
    if ((ranOut || (shortRead && (readEnd & c_uIsoDataMissing))) && !(flags & FIF_LOAD_NOPIXELS))
        damage = ImageDecode::ReasonShortFile();
    for (const auto& [messageFormat, message] : capture.m_Messages)
        if (ImageDecode::IsDamageMessage(QString::fromLocal8Bit(message.c_str()), messageFormat == FIF_JPEG)) {
            damage = QString::fromLocal8Bit(message.c_str()).trimmed();
            break;
        }
    if (!damage.isEmpty()) {
        if (decoded)
            FreeImage_Unload(decoded);
        return damaged(damage);
    }
    if (outcome == eIsoSizeRefused)
        return damaged(IsoSizeText());
    if (!decoded)
        return damaged(QString());
    *bitmap = decoded;
    return EOutcome::Decoded;
}

} // namespace ImageDecode
