// tarvo-decoder: runs one of FreeImage's decoders on a file for the program
// (ImageDecode::DecodeIsolated) in a process of its own, started afresh:
// whatever a decoder reads past its buffers is this process's memory, never
// the program's, and no lock another thread of the program held is held
// here. It reads the file from a descriptor, decodes it under the limits it
// is given and writes the bitmap to another; the command line, descriptors,
// exit codes and the result's layout are in model/image_decode_isolated_wire.h.
// It links FreeImage, libtiff and the C library only.

#include "app/decoder/dds_rgb.h"
#include "app/decoder/dng_rewrite.h"
#include "app/decoder/dxt_blocks.h"
#include "app/decoder/raw_preview.h"
#include "model/decoded_size.h"
#include "model/freeimage_header_alloc.h"
#include "model/image_decode_isolated_wire.h"
#include "model/xpm_colour.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <climits>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// AddressSanitizer reserves terabytes of address space and serves the heap
// from it: here heap allocations are counted against the budget instead.
// ThreadSanitizer's allocator is limited by what it maps afresh.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_ISOLATED_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TARVO_ISOLATED_ASAN)
#define TARVO_ISOLATED_ASAN 1
#endif
#ifdef TARVO_ISOLATED_ASAN
#define TARVO_ISOLATED_HEAP_COUNT 1
#endif
// Neither sanitizer's allocator fills fresh blocks as glibc's does: a malloc
// hook fills them here.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVO_ISOLATED_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TARVO_ISOLATED_TSAN)
#define TARVO_ISOLATED_TSAN 1
#endif
#if defined(TARVO_ISOLATED_ASAN) || defined(TARVO_ISOLATED_TSAN)
#define TARVO_ISOLATED_FILL_HOOK 1
// The sanitizers' allocator interface and interceptors (GCC ships no header
// of them).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_get_ownership(const volatile void* p);
void* __interceptor_calloc(size_t count, size_t size);
void* __interceptor_realloc(void* ptr, size_t size);
int __interceptor_posix_memalign(void** ptr, size_t alignment, size_t size);
void* __interceptor_aligned_alloc(size_t alignment, size_t size);
void* __interceptor_memalign(size_t alignment, size_t size);
}
#else
#include <malloc.h>
#endif

namespace {

using namespace IsoWire;

constexpr int c_iModels = FIMD_EXIF_RAW + 1;

// The file's bytes.
struct SBytes
{
    const unsigned char* data = nullptr;
    int64_t size = 0;
};


// The file in memory as a FreeImage handle; notes reads past the end.
class CMemoryHandle
{
public:
    explicit CMemoryHandle(const SBytes& file) : m_File(file) {}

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
        const int64_t wanted = int64_t(size) * int64_t(count);
        const int64_t got = std::clamp<int64_t>(self->m_File.size - self->m_iPos, 0, wanted);
        if (got > 0)
            std::memcpy(buffer, self->m_File.data + self->m_iPos, size_t(got));
        if (got < wanted) {
            std::memset(static_cast<char*>(buffer) + got, 0, size_t(wanted - got));
            self->m_bShortRead = true;
            if (got == 0 && self->m_iReadsAtEnd < 2)
                ++self->m_iReadsAtEnd;
        }
        self->m_iPos += got;
        return unsigned(got / int64_t(size));
    }
    static unsigned Write(void*, unsigned, unsigned, fi_handle) { return 0; }
    static int Seek(fi_handle handle, long offset, int origin)
    {
        CMemoryHandle* self = Of(handle);
        const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? self->m_iPos : self->m_File.size;
        const int64_t target = base + int64_t(offset);
        if (target < 0)
            return -1;
        self->m_iPos = target;
        return 0;
    }
    static long Tell(fi_handle handle) { return long(Of(handle)->m_iPos); }

    SBytes m_File;
    int64_t m_iPos = 0;
    bool m_bShortRead = false;
    int m_iReadsAtEnd = 0;
    FreeImageIO m_IO = { Read, Write, Seek, Tell };
};


// BMPs as FreeImage reads them. This FreeImage refuses every info header
// but the 40-byte one, while ImageMagick and others write the 124-byte
// version 5 header: the copy has the first 40 bytes (and, with bit fields,
// the three masks after them), the rest of the file unchanged. And
// run-length BMPs (RLE8, RLE4) whose last row ends with an end of line
// before the end of the bitmap: FreeImage refuses that line, which ends no
// row the bitmap has; the copy ends the bitmap first (the end of line after
// it is never read). False when the file needs neither.
bool IsoBmpForFreeImage(const SBytes& file, std::vector<unsigned char>* out)
{
    const unsigned char* d = file.data;
    const int64_t size = file.size;
    auto le32 = [](const unsigned char* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    auto put32 = [](unsigned char* p, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(v >> (8 * i));
    };
    if (size < 54 || d[0] != 'B' || d[1] != 'M')
        return false;
    const int64_t infoSize = le32(d + 14), offset = le32(d + 10), compression = le32(d + 30);
    const bool longHeader = infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    if ((infoSize != 40 && !longHeader) || offset < 14 + infoSize || offset >= size)
        return false;
    bool changed = false;
    if (longHeader) {
        const int64_t kept = compression == 3 ? 52 : 40;
        out->assign(d, d + 14 + kept);
        out->insert(out->end(), d + 14 + infoSize, d + size);
        const int64_t removed = infoSize - kept;
        put32(out->data() + 2, uint32_t(out->size()));
        put32(out->data() + 10, uint32_t(offset - removed));
        put32(out->data() + 14, 40);
        changed = true;
    }
    if (compression != 1 && compression != 2)
        return changed;
    const SBytes bmp = changed ? SBytes{ out->data(), int64_t(out->size()) } : file;
    const unsigned char* b = bmp.data;
    const int64_t height = std::abs(int64_t(int32_t(le32(b + 22))));
    int64_t rows = 0;
    for (int64_t pos = le32(b + 10); pos + 2 <= bmp.size;) {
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
            const int64_t bytes = compression == 1 ? code : (code + 1) / 2;
            pos += 2 + bytes + (bytes & 1);
        }
    }
    return changed;
}


// FreeImage's run-length TGA decoder checks a packet against the bitmap's
// end as if its pixels lay without row padding, and writes a last packet
// that runs past the picture's last pixel behind the bitmap (padded rows:
// a width of 1 at 8 bits writes three times as far). Such a packet is cut
// to the pixels left; what it held past them is no part of the picture.
bool IsoTgaForFreeImage(const SBytes& file, std::vector<unsigned char>* out)
{
    const int64_t offset = TgaRlePixels(file.data, file.size);
    if (offset < 0)
        return false;
    const unsigned char* d = file.data;
    const int64_t total = int64_t(d[12] | d[13] << 8) * int64_t(d[14] | d[15] << 8);
    const int64_t pixelBytes = std::max(1, (d[16] + 7) / 8);
    int64_t pixels = 0;
    for (int64_t pos = offset; pos < file.size && pixels < total;) {
        const int packet = d[pos];
        const int64_t count = (packet & 0x7f) + 1;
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


// XPMs as FreeImage reads them. Of 0 characters a pixel (one colour for
// every pixel; netpbm writes them) it refuses the count: the copy says one
// character, gives the colour the key " " and each row width of it. A colour
// name FreeImage never sees (its lookup reads stack bytes it never wrote):
// the copy gives the colour as X11 names it, in "#rrggbb", and a name X11
// does not know, or none, as a value FreeImage refuses before any lookup
// (model/xpm_colour.h). The rest is unchanged. False when the file needs no
// copy, or when its size is more than the file can stand for (*sizeRefused).
bool IsoXpmForFreeImage(const SBytes& file, int64_t maxPixels, std::vector<unsigned char>* out, bool* sizeRefused)
{
    const unsigned char* d = file.data;
    const int64_t size = file.size;
    int64_t p = 0;
    auto find = [&](unsigned char c) {
        while (p < size && d[p] != c)
            ++p;
        return p < size;
    };
    // the next string's bytes between its quotes, as FreeImage finds them
    auto nextString = [&](int64_t* from, int64_t* to) {
        if (!find('"'))
            return false;
        *from = ++p;
        if (!find('"'))
            return false;
        *to = p++;
        return true;
    };
    if (!find('{'))
        return false;
    int64_t valuesStart = 0, valuesEnd = 0;
    if (!nextString(&valuesStart, &valuesEnd))
        return false;
    const std::string values(reinterpret_cast<const char*>(d + valuesStart), size_t(valuesEnd - valuesStart));
    int width = 0, height = 0, colours = 0, cpp = -1, used = 0;
    if (std::sscanf(values.c_str(), "%d %d %d %d%n", &width, &height, &colours, &cpp, &used) != 4 || cpp < 0 ||
        width <= 0 || height <= 0 || colours < 1 || (cpp == 0 && colours != 1))
        return false;
    const bool noKeys = cpp == 0;
    if (noKeys && (!ImageFileCheck::DecodedSizeWithinLimits(width, height, 8, size) ||
                   (maxPixels >= 0 && int64_t(width) * height > maxPixels))) {
        *sizeRefused = true;
        return false;
    }
    // the copy's strings that differ from the file's: where, and what they hold
    struct SEdit
    {
        int64_t from, to;
        std::string text;
    };
    std::vector<SEdit> edits;
    if (noKeys)
        edits.push_back({ valuesStart, valuesEnd,
                          std::to_string(width) + ' ' + std::to_string(height) + " 1 1" + values.substr(size_t(used)) });
    for (int i = 0; i < colours; ++i) {
        int64_t from = 0, to = 0;
        if (!nextString(&from, &to))
            return false;
        std::string text(reinterpret_cast<const char*>(d + from), size_t(to - from));
        // FreeImage keeps the string up to a NUL byte (which the check refuses)
        text.resize(std::min(text.size(), text.find('\0')));
        const std::string key = noKeys ? std::string(" ") : text.substr(0, std::min(text.size(), size_t(cpp)));
        const std::string given = XpmColour::ForFreeImage(key, XpmColour::Read(text, size_t(cpp)));
        if (!given.empty())
            edits.push_back({ from, to, given });
        else if (noKeys)
            edits.push_back({ from, to, key + text });
    }
    if (noKeys)
        for (int y = 0; y < height; ++y) {
            int64_t from = 0, to = 0;
            if (!nextString(&from, &to))
                return false;
            edits.push_back({ from, to, std::string(size_t(width), ' ') });
        }
    if (edits.empty())
        return false;
    out->clear();
    out->reserve(size_t(size + (noKeys ? int64_t(width) * height : 0) + 16 * int64_t(edits.size())));
    int64_t copied = 0;
    for (const SEdit& e : edits) {
        out->insert(out->end(), d + copied, d + e.from);
        out->insert(out->end(), e.text.begin(), e.text.end());
        copied = e.to;
    }
    out->insert(out->end(), d + copied, d + size);
    return true;
}


// The rows of a PCX's data as FreeImage reads them, line bytes each (a run
// is cut at its row's end), and where their data ends (*end); false when
// the file ends first.
bool IsoPcxRows(const SBytes& file, int64_t line, unsigned rows, std::vector<unsigned char>* out, int64_t* end)
{
    const unsigned char* d = file.data;
    int64_t at = 128;
    out->clear();
    for (unsigned y = 0; y < rows; ++y) {
        if (d[2] == 0) {
            if (line > file.size - at)
                return false;
            out->insert(out->end(), d + at, d + at + line);
            at += line;
            continue;
        }
        for (int64_t produced = 0; produced < line;) {
            if (at >= file.size)
                return false;
            unsigned char value = d[at++];
            int64_t count = 1;
            if ((value & 0xC0) == 0xC0) {
                if (at >= file.size)
                    return false;
                count = (value & 0x3F) ? (value & 0x3F) : 256;
                value = d[at++];
            }
            count = std::min(count, line - produced);
            out->insert(out->end(), size_t(count), value);
            produced += count;
        }
    }
    *end = at;
    return true;
}

// PCXs as FreeImage reads them. Its reader of verbatim rows in one plane
// or four steps on by the row again after each (it counts what it read as
// one byte): the copy codes those rows as runs, which it reads right. It
// refuses a window whose right or bottom edge is its left or top one, and
// leaves the last pixel of an odd width of 16 colours (four planes of a
// bit) unwritten: the copy's window is two pixels wide and high where the
// file's is one, one pixel wider at an odd width of 16 colours (the column
// read from the row's padding or beyond, the second row from the first
// row's data given again); the decodes are cut back to the file's size
// (*width and *height, else 0: IsoCut). Its reader of three planes takes
// each plane's pixels from the plane's bytes of the row and reads past the
// row where they are fewer than the window's pixels (24-bit PCXs one pixel
// wide, one byte a line, as ImageMagick and netpbm write them): there the
// copy's lines are as long as its window, its rows coded as runs anew.
// False when the file needs no copy.
bool IsoPcxForFreeImage(const SBytes& file, std::vector<unsigned char>* out, unsigned* width, unsigned* height)
{
    const unsigned char* d = file.data;
    const int64_t size = file.size;
    auto le16 = [&](int64_t at) { return unsigned(d[at] | d[at + 1] << 8); };
    auto put16 = [&](int64_t at, unsigned v) {
        (*out)[size_t(at)] = static_cast<unsigned char>(v);
        (*out)[size_t(at + 1)] = static_cast<unsigned char>(v >> 8);
    };
    *width = *height = 0;
    if (size < 128 || d[0] != 0x0A || d[2] > 1)
        return false;
    const unsigned xmin = le16(4), ymin = le16(6), xmax = le16(8), ymax = le16(10);
    if (xmax < xmin || ymax < ymin)
        return false;
    const unsigned w = xmax - xmin + 1, h = ymax - ymin + 1;
    const bool oddSixteen = d[65] == 4 && d[3] == 1 && (w & 1);
    const bool widened = w == 1 || h == 1 || oddSixteen;
    const unsigned bytesPerLine = le16(66), planes = d[65];
    const int64_t line = int64_t(bytesPerLine) * planes;
    const unsigned copyWidth = oddSixteen ? w + 1 : std::max(w, 2u), copyHeight = std::max(h, 2u);
    const int64_t needed = (int64_t(copyWidth) * d[3] + 7) / 8;
    if (widened && bytesPerLine < needed) {
        std::vector<unsigned char> rows;
        int64_t end = 0;
        if (!IsoPcxRows(file, line, h, &rows, &end))
            return false;
        const unsigned copyLine = unsigned(needed + (needed & 1));
        out->assign(d, d + 128);
        (*out)[2] = 1;
        put16(4, 0);
        put16(6, 0);
        put16(8, copyWidth - 1);
        put16(10, copyHeight - 1);
        put16(66, copyLine);
        for (unsigned y = 0; y < copyHeight; ++y) {
            const unsigned char* row = rows.data() + line * (y < h ? y : 0);
            for (unsigned plane = 0; plane < planes; ++plane)
                for (unsigned k = 0; k < copyLine; ++k) {
                    // (the bytes past the plane's are cut from the decode)
                    const unsigned char b = k < bytesPerLine ? row[plane * bytesPerLine + k] : 0;
                    if ((b & 0xC0) == 0xC0)
                        out->push_back(0xC1);
                    out->push_back(b);
                }
        }
        // (the palette of 256 colours is read from the file's end)
        out->insert(out->end(), d + end, d + size);
        *width = w;
        *height = h;
        return true;
    }
    const bool verbatim = d[2] == 0 && d[65] != 3;
    if (!widened && !verbatim)
        return false;
    if (verbatim) {
        const int64_t total = line * h;
        if (128 + total > size)
            return false;
        out->assign(d, d + 128);
        (*out)[2] = 1;
        out->reserve(size_t(size + total + 16));
        for (int64_t i = 128; i < 128 + total; ++i) {
            if ((d[i] & 0xC0) == 0xC0)
                out->push_back(0xC1);
            out->push_back(d[i]);
        }
        // (the palette of 256 colours is read from the file's end)
        out->insert(out->end(), d + 128 + total, d + size);
    } else {
        out->assign(d, d + size);
    }
    if (!widened)
        return true;
    // where the first row's data ends (a run is cut at the row's end)
    const unsigned char* c = out->data();
    const int64_t copySize = int64_t(out->size());
    int64_t end = 128;
    if (c[2] == 1) {
        for (int64_t produced = 0; produced < line && end < copySize;) {
            const unsigned char b = c[end++];
            if ((b & 0xC0) == 0xC0) {
                ++end;
                produced += (b & 0x3F) ? (b & 0x3F) : 256;
            } else {
                ++produced;
            }
        }
    } else {
        end += line;
    }
    if (end > copySize)
        return false;
    *width = w;
    *height = h;
    put16(4, 0);
    put16(6, 0);
    put16(8, copyWidth - 1);
    put16(10, copyHeight - 1);
    if (h == 1) {
        const std::vector<unsigned char> row(out->begin() + 128, out->begin() + end);
        out->insert(out->begin() + end, row.begin(), row.end());
    }
    return true;
}

// The top left width x height of a decode (a header alone stays a header).
FIBITMAP* IsoCut(FIBITMAP* dib, unsigned width, unsigned height)
{
    if (!dib || width == 0 || (FreeImage_GetWidth(dib) == width && FreeImage_GetHeight(dib) == height) ||
        width > FreeImage_GetWidth(dib) || height > FreeImage_GetHeight(dib))
        return dib;
    FIBITMAP* cut = nullptr;
    if (FreeImage_HasPixels(dib)) {
        cut = FreeImage_Copy(dib, 0, 0, int(width), int(height));
    } else {
        cut = FreeImage_AllocateHeaderT(TRUE, FreeImage_GetImageType(dib), int(width), int(height),
                                        int(FreeImage_GetBPP(dib)), FreeImage_GetRedMask(dib),
                                        FreeImage_GetGreenMask(dib), FreeImage_GetBlueMask(dib));
        if (cut && FreeImage_GetPalette(cut) && FreeImage_GetPalette(dib))
            std::memcpy(FreeImage_GetPalette(cut), FreeImage_GetPalette(dib),
                        std::min(FreeImage_GetColorsUsed(cut), FreeImage_GetColorsUsed(dib)) * sizeof(RGBQUAD));
        if (cut)
            FreeImage_CloneMetadata(cut, dib);
    }
    if (cut) {
        FreeImage_SetDotsPerMeterX(cut, FreeImage_GetDotsPerMeterX(dib));
        FreeImage_SetDotsPerMeterY(cut, FreeImage_GetDotsPerMeterY(dib));
    }
    FreeImage_Unload(dib);
    return cut;
}


// FreeImage's GIF decoder steps through the passes of an interlaced frame
// (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from
// 1) and ends the frame when a pass starts below it: a frame of 2 to 4 rows
// has no row 4, and its rows after the first stay palette colour 0. The
// copy says the first frame (the one decoded) is not interlaced, so its
// rows come out in the order they are stored; IsoGifInterlacedRows puts
// them in place after the decode. False when that frame is not interlaced.
bool IsoGifForFreeImage(const SBytes& file, std::vector<unsigned char>* out)
{
    const unsigned char* d = file.data;
    const int64_t size = file.size;
    if (size < 13 || std::memcmp(d, "GIF", 3) != 0)
        return false;
    int64_t pos = 13;
    if (d[10] & 0x80)
        pos += 3 * (int64_t(2) << (d[10] & 7));
    while (pos < size) {
        if (d[pos] == 0x2c) { // image descriptor: its flags after position and size
            if (pos + 10 > size || !(d[pos + 9] & 0x40))
                return false;
            out->assign(d, d + size);
            (*out)[size_t(pos + 9)] &= ~0x40;
            return true;
        }
        if (d[pos] != 0x21) // (the trailer, or what FreeImage refuses)
            return false;
        // an extension: its label, then sub-blocks up to an empty one
        for (pos += 2; pos < size && d[pos] != 0;)
            pos += 1 + d[pos];
        ++pos;
    }
    return false;
}

// The rows of a frame decoded in stored order put where the interlace
// passes place them.
void IsoGifInterlacedRows(FIBITMAP* dib)
{
    const unsigned height = FreeImage_GetHeight(dib), pitch = FreeImage_GetPitch(dib);
    BYTE* bits = FreeImage_GetBits(dib);
    if (height < 2 || !bits)
        return;
    const std::vector<BYTE> stored(bits, bits + size_t(pitch) * height);
    static const unsigned c_Start[4] = { 0, 4, 2, 1 }, c_Step[4] = { 8, 8, 4, 2 };
    unsigned k = 0; // the stored row, from the top
    for (int pass = 0; pass < 4; ++pass)
        for (unsigned y = c_Start[pass]; y < height; y += c_Step[pass], ++k)
            std::memcpy(bits + size_t(height - 1 - y) * pitch, stored.data() + size_t(height - 1 - k) * pitch,
                        pitch);
}


// DNGs (and the previews of other TIFF-based RAW files) as LibRaw reads them
// right (app/decoder/dng_rewrite.cpp); false when the file needs no copy.
bool IsoDngForLibRaw(const SBytes& file, std::vector<unsigned char>* out)
{
    return DngRewrite::ForLibRaw(file.data, file.size, out);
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
    for (int model = 0; model < c_iModels; ++model) {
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

// Where two decodes of a file differ: in the picture or its thumbnail, and
// the first and last row that differ, counted from the top.
struct SIsoUnwritten
{
    uint32_t part = c_uUnwrittenNone;
    uint32_t first = 0, last = 0;
};

// A decoded picture as two decodes are compared: its kind, size, palette,
// transparency table and pixel rows; a bitmap of this process, or one the
// second decode handed over (rows bottom-up, line bytes apart).
struct SIsoPicture
{
    uint32_t type = 0, width = 0, height = 0, bpp = 0;
    bool pixels = false, hasPalette = false;
    uint32_t colours = 0, transparent = 0;
    const unsigned char* palette = nullptr;
    const unsigned char* transparency = nullptr;
    FIBITMAP* dib = nullptr;
    const unsigned char* rows = nullptr;
    uint32_t line = 0;

    const unsigned char* Row(unsigned y) const
    {
        return dib ? FreeImage_GetScanLine(dib, int(y)) : rows + size_t(y) * line;
    }
};

SIsoPicture IsoPictureOf(FIBITMAP* dib)
{
    SIsoPicture p;
    p.dib = dib;
    p.type = FreeImage_GetImageType(dib);
    p.width = FreeImage_GetWidth(dib);
    p.height = FreeImage_GetHeight(dib);
    p.bpp = FreeImage_GetBPP(dib);
    p.pixels = FreeImage_HasPixels(dib);
    const RGBQUAD* palette = FreeImage_GetPalette(dib);
    p.hasPalette = palette != nullptr;
    p.colours = palette ? FreeImage_GetColorsUsed(dib) : 0;
    p.palette = reinterpret_cast<const unsigned char*>(palette);
    p.transparent = std::min(FreeImage_GetTransparencyCount(dib), 256u);
    p.transparency = FreeImage_GetTransparencyTable(dib);
    p.line = FreeImage_GetLine(dib);
    return p;
}

// The rows of b that differ from a's (the pixels' bits, not the padding of
// the scan lines); a bitmap of another kind, size or palette, or none,
// differs in every row.
bool IsoDifferingRows(const SIsoPicture& a, const SIsoPicture* b, uint32_t* first, uint32_t* last)
{
    const unsigned height = a.height;
    *first = 0;
    *last = height ? height - 1 : 0;
    if (!b || a.type != b->type || a.width != b->width || height != b->height || a.bpp != b->bpp ||
        a.pixels != b->pixels)
        return true;
    if (a.hasPalette != b->hasPalette || a.colours != b->colours ||
        (a.colours && std::memcmp(a.palette, b->palette, a.colours * sizeof(RGBQUAD)) != 0))
        return true;
    if (a.transparent != b->transparent ||
        (a.transparent && std::memcmp(a.transparency, b->transparency, a.transparent) != 0))
        return true;
    if (!a.pixels)
        return false;
    const uint64_t bits = uint64_t(a.width) * a.bpp;
    const size_t whole = size_t(bits / 8);
    // the bits of a last byte that hold pixels (the first pixels are its high bits)
    const unsigned char partial = (unsigned char)(0xff00 >> (bits % 8));
    bool differs = false;
    for (unsigned y = 0; y < height; ++y) {
        const unsigned char* rowA = a.Row(y);
        const unsigned char* rowB = b->Row(y);
        if (std::memcmp(rowA, rowB, whole) == 0 && (!partial || ((rowA[whole] ^ rowB[whole]) & partial) == 0))
            continue;
        // (scan lines are bottom-up)
        const uint32_t fromTop = height - 1 - y;
        *first = differs ? std::min(*first, fromTop) : fromTop;
        *last = differs ? std::max(*last, fromTop) : fromTop;
        differs = true;
    }
    return differs;
}

// The second decode's outcome: its picture and thumbnail, where it gave them.
struct SIsoDecodeSeen
{
    bool picture = false, thumbnail = false;
    SIsoPicture image, preview;
};

SIsoUnwritten IsoCompareDecodes(FIBITMAP* a, const SIsoDecodeSeen& b)
{
    SIsoUnwritten result;
    if (IsoDifferingRows(IsoPictureOf(a), b.picture ? &b.image : nullptr, &result.first, &result.last)) {
        result.part = c_uUnwrittenPicture;
        return result;
    }
    FIBITMAP* thumbnailA = FreeImage_GetThumbnail(a);
    if (!thumbnailA && !b.thumbnail)
        return result;
    if (!thumbnailA) {
        result.part = c_uUnwrittenThumbnail;
        result.last = b.preview.height ? b.preview.height - 1 : 0;
    } else if (IsoDifferingRows(IsoPictureOf(thumbnailA), b.thumbnail ? &b.preview : nullptr, &result.first,
                                &result.last)) {
        result.part = c_uUnwrittenThumbnail;
    }
    return result;
}

// What the comparison reads of a picture, for the first decode's process.
void IsoWritePicture(CIsoWriter& w, const SIsoPicture& p)
{
    for (const uint32_t v : { p.type, p.width, p.height, p.bpp, uint32_t(p.pixels), uint32_t(p.hasPalette),
                              p.colours, p.transparent, p.line })
        w.U32(v);
    w.Bytes(p.palette, p.colours * sizeof(RGBQUAD));
    w.Bytes(p.transparency, p.transparent);
    for (unsigned y = 0; p.pixels && y < p.height; ++y)
        w.Bytes(p.Row(y), p.line);
}

// The second decode's result: a magic word, whether it gave a picture, the
// picture, whether it has a thumbnail, the thumbnail, a closing magic word.
void IsoWriteSecondDecode(CIsoWriter& w, FIBITMAP* dib)
{
    w.U32(c_uMagic);
    w.U32(dib ? 1 : 0);
    if (dib) {
        IsoWritePicture(w, IsoPictureOf(dib));
        FIBITMAP* thumbnail = FreeImage_GetThumbnail(dib);
        w.U32(thumbnail ? 1 : 0);
        if (thumbnail)
            IsoWritePicture(w, IsoPictureOf(thumbnail));
    }
    w.U32(c_uEndMagic);
}

// Reads what IsoWriteSecondDecode wrote (the pictures point into data).
class CIsoSecondReader
{
public:
    CIsoSecondReader(const unsigned char* data, size_t size) : m_pData(data), m_iSize(size) {}

    bool Read(SIsoDecodeSeen* seen)
    {
        uint32_t magic = 0, picture = 0, thumbnail = 0, end = 0;
        if (!U32(&magic) || magic != c_uMagic || !U32(&picture) || picture > 1)
            return false;
        seen->picture = picture == 1;
        if (seen->picture && (!Picture(&seen->image) || !U32(&thumbnail) || thumbnail > 1 ||
                              (thumbnail && !Picture(&seen->preview))))
            return false;
        seen->thumbnail = thumbnail == 1;
        return U32(&end) && end == c_uEndMagic && m_iAt == m_iSize;
    }

private:
    bool U32(uint32_t* v)
    {
        const unsigned char* p = Take(sizeof(*v));
        if (p)
            std::memcpy(v, p, sizeof(*v));
        return p != nullptr;
    }
    const unsigned char* Take(uint64_t n)
    {
        if (n > m_iSize - m_iAt)
            return nullptr;
        const unsigned char* p = m_pData + m_iAt;
        m_iAt += size_t(n);
        return p;
    }
    bool Picture(SIsoPicture* p)
    {
        uint32_t v[9] = {};
        for (uint32_t& x : v)
            if (!U32(&x))
                return false;
        p->type = v[0];
        p->width = v[1];
        p->height = v[2];
        p->bpp = v[3];
        p->pixels = v[4] != 0;
        p->hasPalette = v[5] != 0;
        p->colours = v[6];
        p->transparent = v[7];
        p->line = v[8];
        if (p->transparent > 256 ||
            (p->pixels && (uint64_t(p->width) * p->bpp + 7) / 8 > p->line))
            return false;
        p->palette = Take(uint64_t(p->colours) * sizeof(RGBQUAD));
        p->transparency = Take(p->transparent);
        p->rows = Take(p->pixels ? uint64_t(p->height) * p->line : 0);
        return p->palette && p->transparency && p->rows;
    }

    const unsigned char* m_pData;
    size_t m_iSize;
    size_t m_iAt = 0;
};

// Set once the decoder is set up.
std::vector<std::pair<int, std::string>>* g_pIsoMessages = nullptr;
bool g_bIsoChild = false;

// Ends the decoder (no exit handlers, no leak report).
[[noreturn]] void IsoExit(int code)
{
    _exit(code);
}

void IsoChildMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    if (!g_pIsoMessages || !message || g_pIsoMessages->size() >= c_uMaxMessages)
        return;
    g_pIsoMessages->emplace_back(int(format), std::string(message, strnlen(message, c_uMaxMessageBytes)));
}

void IsoChildTiffError(const char* module, const char* fmt, va_list ap)
{
    char text[c_uMaxMessageBytes];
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
// at <offset>" or "<file>: Unexpected end of file" to stderr. The decoder gives
// stderr a stream of its own: what is printed goes on to the standard error
// unchanged, and that report is noted.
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

// The byte of every block the heap hands out (calloc's stay cleared):
// decoders leave parts of their buffers unwritten on odd or damaged files
// and take them as pixels, which then show this byte. The first decode runs
// under the fill the program gives (cleared blocks, or a test's fill), the
// second under another one (IsoSecondFill).
int g_iIsoFill = 0;

// The second decode's fill: unlike the first in every byte, and zero or
// nearly all ones, the ends of a decoder's range (a raw sample of any other
// byte pair may clip to white as the first one does). (0xff cannot be
// glibc's fill: its perturb byte 0 fills nothing.)
int IsoSecondFill(int first)
{
    return first == 0 ? 0xfe : 0;
}

#ifdef TARVO_ISOLATED_FILL_HOOK
#ifdef TARVO_ISOLATED_HEAP_COUNT
std::atomic<int64_t> g_iIsoHeap{ 0 };
std::atomic<int64_t> g_iIsoHeapLimit{ INT64_MAX };
#endif
// Set while the allocation functions below run: calloc's blocks stay
// cleared, realloc's keep their bytes (ThreadSanitizer runs the hook after
// the copy), and they fill themselves what is new.
thread_local bool t_bIsoInAllocator = false;

void IsoMallocHook(const volatile void* ptr, size_t size)
{
    if (!g_bIsoChild)
        return;
#ifdef TARVO_ISOLATED_HEAP_COUNT
    if (g_iIsoHeap.fetch_add(int64_t(size)) + int64_t(size) > g_iIsoHeapLimit.load())
        IsoExit(c_iExitMemory);
#endif
    if (ptr && !t_bIsoInAllocator)
        std::memset(const_cast<void*>(ptr), g_iIsoFill, size);
}

void IsoFreeHook(const volatile void* ptr)
{
#ifdef TARVO_ISOLATED_HEAP_COUNT
    if (g_bIsoChild && ptr)
        g_iIsoHeap.fetch_sub(int64_t(__sanitizer_get_allocated_size(ptr)));
#else
    (void)ptr;
#endif
}

// An aligned block: ThreadSanitizer runs no hook for it.
void* IsoFilledAligned(void* ptr, size_t size)
{
    if (ptr && g_bIsoChild)
        std::memset(ptr, g_iIsoFill, size);
    return ptr;
}
#else
void IsoSetPerturb(int fill)
{
    ::mallopt(M_PERTURB, fill ^ 0xff);
}
#endif

void IsoSetHeapFill(int fill)
{
    g_iIsoFill = fill;
#ifndef TARVO_ISOLATED_FILL_HOOK
    IsoSetPerturb(fill);
#endif
}

// Fills the stack below the caller with the fill byte, as deep as a decode
// may reach: what a decoder reads of its stack without writing it holds the
// decode's own byte, as its blocks do. A piece a call, each call below the
// last (no stack pointer jump that valgrind would take for another stack).
// Uninstrumented: the libraries run on this stack, never on a sanitizer's
// fake one; volatile stores, no call to memset.
constexpr size_t c_iIsoStackPiece = 256 << 10;

__attribute__((noinline, no_sanitize("address", "thread"))) uint64_t IsoFillStackPieces(uint64_t word, size_t pieces)
{
    volatile uint64_t* area = static_cast<volatile uint64_t*>(__builtin_alloca(c_iIsoStackPiece));
    for (size_t i = 0; i < c_iIsoStackPiece / sizeof(uint64_t); ++i)
        area[i] = word;
    // (read after the call: no tail call, the piece stays while the next is filled)
    const uint64_t below = pieces > 1 ? IsoFillStackPieces(word, pieces - 1) : 0;
    return below + area[0];
}

void IsoFillStack(int fill)
{
    rlimit stack{};
    size_t size = 4u << 20;
    if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY)
        size = std::min<size_t>(size, size_t(stack.rlim_cur / 2));
    if (size < c_iIsoStackPiece)
        return;
    const uint64_t kept =
        IsoFillStackPieces(uint64_t(unsigned(fill) & 0xff) * 0x0101010101010101ULL, size / c_iIsoStackPiece);
    __asm__ volatile("" : : "r"(kept));
}

// A stack of its own for the decodes, mapped before the address space is
// limited: the top c_iIsoFilledStack bytes are written with the decode's fill
// byte in one pass (in huge pages where the system gives them) right before
// the decode runs on it, which costs a fraction of the faults of the same fill
// below the main thread's stack. Below that the stack is fresh, as the main
// thread's is below its fill. A page without access below its foot.
constexpr size_t c_iIsoFilledStack = 4u << 20;
constexpr size_t c_iIsoHugePage = 2u << 20;

// (kept for the process's life)
struct SIsoStack
{
    unsigned char* low = nullptr;  // the stack: [low, low + size)
    size_t size = 0;
};

SIsoStack IsoMapStack()
{
    SIsoStack stack;
    // (not under the thread sanitizer: a thread's start there calls the
    // allocation functions below before its state exists)
#ifndef TARVO_ISOLATED_TSAN
    size_t size = 8u << 20;
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        size = std::max<size_t>(std::min<size_t>(size, size_t(limit.rlim_cur)), c_iIsoFilledStack + c_iIsoHugePage);
    size = (size + c_iIsoHugePage - 1) / c_iIsoHugePage * c_iIsoHugePage;
    const size_t guard = 4096;
    const size_t mapped = size + c_iIsoHugePage + guard;
    void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                        -1, 0);
    if (base == MAP_FAILED)
        return stack;
    const uintptr_t aligned =
        (reinterpret_cast<uintptr_t>(base) + guard + c_iIsoHugePage - 1) / c_iIsoHugePage * c_iIsoHugePage;
    stack.low = reinterpret_cast<unsigned char*>(aligned);
    stack.size = size;
    ::madvise(stack.low + size - c_iIsoFilledStack, c_iIsoFilledStack, MADV_HUGEPAGE);
    // (the guard below the stack the thread is given)
    if (::mprotect(stack.low - guard, guard, PROT_NONE) != 0) {
        ::munmap(base, mapped);
        return SIsoStack{};
    }
#endif
    return stack;
}

void (*g_pIsoSetOmpThreads)(int) = nullptr;

template <typename F>
struct SIsoStackRun
{
    F* decode;
    FIBITMAP* result;
    int error;
};

template <typename F>
void* IsoRunDecode(void* arg)
{
    auto* run = static_cast<SIsoStackRun<F>*>(arg);
    // (the thread's own OpenMP setting: LibRaw's loops on this thread alone)
    if (g_pIsoSetOmpThreads)
        g_pIsoSetOmpThreads(1);
    errno = 0;
    run->result = (*run->decode)();
    run->error = errno;
    return nullptr;
}

// One decode with the stack it may read holding the fill byte: on the mapped
// stack where a thread can run there, else below the main thread's stack.
// errno as the decode left it.
template <typename F>
FIBITMAP* IsoDecodeOnFilledStack(const SIsoStack& stack, int fill, F& decode)
{
    if (stack.low != nullptr) {
        std::memset(stack.low + stack.size - c_iIsoFilledStack, fill & 0xff, c_iIsoFilledStack);
        pthread_attr_t attr;
        if (::pthread_attr_init(&attr) == 0) {
            SIsoStackRun<F> run{ &decode, nullptr, 0 };
            pthread_t thread;
            const bool started = ::pthread_attr_setstack(&attr, stack.low, stack.size) == 0 &&
                                 ::pthread_create(&thread, &attr, IsoRunDecode<F>, &run) == 0;
            ::pthread_attr_destroy(&attr);
            // (a started thread is always waited for: never a second decode beside it)
            if (started) {
                ::pthread_join(thread, nullptr);
                errno = run.error;
                return run.result;
            }
        }
    }
    IsoFillStack(fill);
    errno = 0;
    return decode();
}

// The child's address space now, from /proc (0 when unreadable).
int64_t IsoVmSize()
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
    int64_t kb = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        kb = kb * 10 + (*p - '0');
    return kb * 1024;
}

// Allows the child budget bytes more than it has now.
void IsoLimitMemory(int64_t budget, int64_t vmAtStart)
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

// This process's writable memory but its stack holds the word whose
// complement is given (the word itself is never formed here): read through
// /proc (no fault on a page that cannot be read, no sanitizer report), each
// mapping of at most 1 GB (the sanitizers' shadow is larger and holds no
// heap).
bool IsoMemoryHoldsComplementOf(uint64_t complement)
{
    const volatile uint64_t wanted = complement;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    bool found = false;
    static uint64_t s_Chunk[1 << 13];
    char line[512];
    while (maps && mem >= 0 && !found && std::fgets(line, sizeof(line), maps)) {
        unsigned long long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s", &from, &to, perms) != 3 || perms[0] != 'r' || perms[1] != 'w' ||
            to - from > (1ULL << 30) || std::strstr(line, "[stack]"))
            continue;
        for (unsigned long long at = from; at < to && !found; at += sizeof(s_Chunk)) {
            const ssize_t n = ::pread(mem, s_Chunk, size_t(std::min<unsigned long long>(sizeof(s_Chunk), to - at)),
                                      off_t(at));
            if (n <= 0)
                break;
            for (size_t i = 0; i < size_t(n) / sizeof(uint64_t) && !found; ++i)
                found = ~s_Chunk[i] == wanted;
        }
    }
    if (maps)
        std::fclose(maps);
    if (mem >= 0)
        ::close(mem);
    return found;
}

bool IsoNumber(const char* text, int base, long long* value)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    *value = base == 16 ? (long long)std::strtoull(text, &end, 16) : std::strtoll(text, &end, 10);
    return errno == 0 && end && *end == 0;
}

struct SIsoJob
{
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    SBytes file;
    int64_t maxPixels = -1;
    int flags = 0;
    int64_t memoryBytes = 0;
    int cpuSeconds = 1;
    pid_t parent = 0;
    int fault = c_iFaultNone;
    uint64_t markerComplement = 0;
    // the second decode, in a process of its own (c_pSecondDecode)
    bool second = false;
};

bool IsoReadArguments(int argc, char** argv, SIsoJob* job)
{
    long long v[c_iArguments - 1] = {};
    job->second = argc == c_iArguments + 1 && std::strcmp(argv[c_iArguments], c_pSecondDecode) == 0;
    if (argc != c_iArguments && !job->second)
        return false;
    for (int i = 1; i < c_iArguments; ++i)
        if (!IsoNumber(argv[i], i == c_iArguments - 1 ? 16 : 10, &v[i - 1]))
            return false;
    job->format = FREE_IMAGE_FORMAT(v[0]);
    job->flags = int(v[1]);
    job->maxPixels = v[2];
    job->memoryBytes = v[3];
    job->cpuSeconds = int(std::clamp<long long>(v[4], 1, 1 << 20));
    job->parent = pid_t(v[5]);
    job->fault = int(v[6]);
    job->markerComplement = uint64_t(v[7]);
    return job->format >= 0 && FreeImage_FIFSupportsReading(job->format) && job->memoryBytes >= 0 &&
           job->fault >= c_iFaultNone && job->fault <= c_iFaultSingleDecode;
}

// What the second decode needs of the first one's process.
struct SIsoSecondStart
{
    std::string program;      // this program's path
    int input = -1;           // the file's memory file (close-on-exec)
    rlimit addressSpace{};    // the limit this process started with
};

// The second decode: this program again, in a process of its own (its own
// address layout, the libraries' state fresh), under the fill and its own
// stack fill, the file handed over as the same memory file. What it gives is
// mapped into *seen; a second decode that ends otherwise ends this one so.
void IsoSecondDecode(const SIsoJob& job, const SIsoSecondStart& start, int fill, SIsoDecodeSeen* seen)
{
    int result = ::memfd_create("tarvo-decoder-second", MFD_CLOEXEC);
    if (result >= 0 && result <= c_iResultFd) {
        const int moved = ::fcntl(result, F_DUPFD_CLOEXEC, c_iResultFd + 1);
        ::close(result);
        result = moved;
    }
    if (result < 0 || start.input < 0 || start.program.empty())
        IsoExit(c_iExitSetup);
    // the CPU time this process has left
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    const long long seconds =
        std::max<long long>(1, job.cpuSeconds - (long long)(used.ru_utime.tv_sec + used.ru_stime.tv_sec));
    char marker[32];
    std::snprintf(marker, sizeof(marker), "%llx", static_cast<unsigned long long>(job.markerComplement));
    const std::string args[c_iArguments + 1] = { start.program,
                                                 std::to_string(int(job.format)),
                                                 std::to_string(job.flags),
                                                 std::to_string(job.maxPixels),
                                                 std::to_string(job.memoryBytes),
                                                 std::to_string(seconds),
                                                 std::to_string(::getpid()),
                                                 std::to_string(c_iFaultNone),
                                                 marker,
                                                 c_pSecondDecode };
    // this environment, the heap's fill its perturb byte
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "MALLOC_PERTURB_=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("MALLOC_PERTURB_=" + std::to_string(fill ^ 0xff));
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (::posix_spawn_file_actions_init(&actions) != 0 || ::posix_spawnattr_init(&attr) != 0)
        IsoExit(c_iExitSetup);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    bool ok = ::posix_spawn_file_actions_adddup2(&actions, start.input, c_iInputFd) == 0 &&
              ::posix_spawn_file_actions_adddup2(&actions, result, c_iResultFd) == 0 &&
              ::posix_spawn_file_actions_addclosefrom_np(&actions, c_iResultFd + 1) == 0 &&
              ::posix_spawnattr_setsigmask(&attr, &none) == 0 && ::posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
              ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    // (started under the address space limit this process started with;
    // its own budget it sets itself)
    rlimit limited{};
    const bool restore = ::getrlimit(RLIMIT_AS, &limited) == 0 && ::setrlimit(RLIMIT_AS, &start.addressSpace) == 0;
    pid_t pid = -1;
    ok = ok && ::posix_spawn(&pid, start.program.c_str(), &actions, &attr, argv.data(), envp.data()) == 0;
    if (restore)
        ::setrlimit(RLIMIT_AS, &limited);
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    if (!ok)
        IsoExit(c_iExitSetup);
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
        IsoExit(c_iExitSetup);
    if (WIFSIGNALED(status)) {
        // (without a sanitizer's handler)
        std::signal(WTERMSIG(status), SIG_DFL);
        ::raise(WTERMSIG(status));
        IsoExit(c_iExitSetup);
    }
    if (WEXITSTATUS(status) != 0)
        IsoExit(WEXITSTATUS(status));
    struct stat st {};
    if (::fstat(result, &st) != 0 || st.st_size <= 0)
        IsoExit(c_iExitSetup);
    void* mapped = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, result, 0);
    ::close(result);
    if (mapped == MAP_FAILED)
        IsoExit(c_iExitMemory);
    CIsoSecondReader reader(static_cast<const unsigned char*>(mapped), size_t(st.st_size));
    if (!reader.Read(seen))
        IsoExit(c_iExitSetup);
}

// This program's path (valgrind gives its client's), else how it was started.
std::string IsoOwnPath(const char* argv0)
{
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n > 0) {
        std::string path(exe, size_t(n));
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return argv0 && *argv0 == '/' ? std::string(argv0) : std::string();
}

} // namespace

#ifdef TARVO_ISOLATED_FILL_HOOK
// The sanitizer's allocation functions, each filling what it hands out as
// the malloc hook does for the others.
extern "C" void* calloc(size_t count, size_t size)
{
    t_bIsoInAllocator = true;
    void* ptr = __interceptor_calloc(count, size);
    t_bIsoInAllocator = false;
    return ptr;
}

extern "C" void* realloc(void* ptr, size_t size)
{
    const size_t old = ptr && __sanitizer_get_ownership(ptr) ? __sanitizer_get_allocated_size(ptr) : 0;
    t_bIsoInAllocator = true;
    void* moved = __interceptor_realloc(ptr, size);
    t_bIsoInAllocator = false;
    if (moved && size > old && g_bIsoChild)
        std::memset(static_cast<char*>(moved) + old, g_iIsoFill, size - old);
    return moved;
}

extern "C" int posix_memalign(void** ptr, size_t alignment, size_t size)
{
    t_bIsoInAllocator = true;
    const int result = __interceptor_posix_memalign(ptr, alignment, size);
    t_bIsoInAllocator = false;
    if (result == 0)
        IsoFilledAligned(*ptr, size);
    return result;
}

extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    t_bIsoInAllocator = true;
    void* ptr = __interceptor_aligned_alloc(alignment, size);
    t_bIsoInAllocator = false;
    return IsoFilledAligned(ptr, size);
}

extern "C" void* memalign(size_t alignment, size_t size)
{
    t_bIsoInAllocator = true;
    void* ptr = __interceptor_memalign(alignment, size);
    t_bIsoInAllocator = false;
    return IsoFilledAligned(ptr, size);
}
#endif

int main(int argc, char** argv)
{
    SIsoJob job;
    if (!IsoReadArguments(argc, argv, &job)) {
        std::fprintf(stderr, "tarvo-decoder: started by the program only (ImageDecode::DecodeIsolated)\n");
        return c_iExitUsage;
    }
    // Ends with the program; the parent must still be the one that started it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != job.parent)
        _exit(c_iExitSetup);
    // The file and the result: regular files (the program's memory files),
    // both there before anything is decoded.
    struct stat st {}, result {};
    if (::fstat(c_iInputFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        ::fstat(c_iResultFd, &result) != 0 || !S_ISREG(result.st_mode))
        _exit(c_iExitSetup);
    void* input = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, c_iInputFd, 0);
    if (input == MAP_FAILED)
        _exit(c_iExitSetup);
    // (the file kept for the second decode's process)
    SIsoSecondStart secondStart;
    if (!job.second && !(job.flags & FIF_LOAD_NOPIXELS) && job.fault != c_iFaultSingleDecode) {
        secondStart.input = ::fcntl(c_iInputFd, F_DUPFD_CLOEXEC, c_iResultFd + 1);
        secondStart.program = IsoOwnPath(argv[0]);
    }
    ::getrlimit(RLIMIT_AS, &secondStart.addressSpace);
    ::close(c_iInputFd);
    job.file = SBytes{ static_cast<const unsigned char*>(input), int64_t(st.st_size) };

    const int64_t fileSize = job.file.size;
    const int64_t given = job.memoryBytes;
    const SIsoStack decodeStack = IsoMapStack();
    const int64_t vm = IsoVmSize();
    const int64_t base = given > 0 ? given : c_iBaseBudget + 4 * fileSize;
    rlimit core{ 0, 0 };
    ::setrlimit(RLIMIT_CORE, &core);
    rlimit cpu{ rlim_t(job.cpuSeconds), rlim_t(job.cpuSeconds + 2) };
    ::setrlimit(RLIMIT_CPU, &cpu);

    std::vector<std::pair<int, std::string>> messages;
    messages.reserve(c_uMaxMessages);
    g_pIsoMessages = &messages;
    g_bIsoChild = true;
    FreeImage_SetOutputMessage(IsoChildMessage);
    IsoCaptureStderr();
    TIFFSetErrorHandler(IsoChildTiffError);
    TIFFSetWarningHandler(IsoChildTiffWarning);
    // LibRaw's parallel loops: one thread
    g_pIsoSetOmpThreads = reinterpret_cast<void (*)(int)>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (g_pIsoSetOmpThreads)
        g_pIsoSetOmpThreads(1);
    std::set_new_handler([] { IsoExit(c_iExitMemory); });
    // The first decode's fill: the one the program's perturb byte gives
    // (255: cleared blocks).
    long long perturb = 255;
    if (!IsoNumber(std::getenv("MALLOC_PERTURB_"), 10, &perturb) || perturb < 1 || perturb > 255)
        perturb = 255;
    const int firstFill = int(perturb) ^ 0xff;
    IsoSetHeapFill(firstFill);
#ifdef TARVO_ISOLATED_FILL_HOOK
    __sanitizer_install_malloc_and_free_hooks(IsoMallocHook, IsoFreeHook);
#endif
    if (job.fault == c_iFaultPlantMarker) {
        auto* planted = static_cast<volatile uint64_t*>(std::malloc(4096));
        for (size_t i = 0; planted && i < 4096 / sizeof(uint64_t); ++i)
            planted[i] = ~job.markerComplement;
    }
    if ((job.fault == c_iFaultFindMarker || job.fault == c_iFaultPlantMarker) &&
        IsoMemoryHoldsComplementOf(job.markerComplement))
        IsoExit(c_iExitMarker);
    CIsoWriter writer(c_iResultFd);
    IsoLimitMemory(base, vm);

    std::vector<unsigned char> patched;
    // the size the decodes are cut to (0: as decoded)
    unsigned cutWidth = 0, cutHeight = 0;
    bool xpmSizeRefused = false;
    // (a composed GIF, GIF_PLAYBACK, is left to FreeImage: the program reads
    // the first frame alone)
    const bool gifInterlaced =
        job.format == FIF_GIF && !(job.flags & GIF_PLAYBACK) && IsoGifForFreeImage(job.file, &patched);
    const SBytes source = gifInterlaced || (job.format == FIF_BMP && IsoBmpForFreeImage(job.file, &patched)) ||
                                  (job.format == FIF_TARGA && IsoTgaForFreeImage(job.file, &patched)) ||
                                  (job.format == FIF_XPM &&
                                   IsoXpmForFreeImage(job.file, job.maxPixels, &patched, &xpmSizeRefused)) ||
                                  (job.format == FIF_PCX &&
                                   IsoPcxForFreeImage(job.file, &patched, &cutWidth, &cutHeight)) ||
                                  (job.format == FIF_RAW && IsoDngForLibRaw(job.file, &patched))
                              ? SBytes{ patched.data(), int64_t(patched.size()) }
                              : job.file;
    // A RAW file's preview that FreeImage would copy from fewer bytes than
    // its pixels (app/decoder/raw_preview.h) is left out: the photo is
    // developed at 8 bits, as FreeImage does for a file without a preview.
    int flags = job.flags;
    if (job.format == FIF_RAW && (flags & RAW_PREVIEW) && !(flags & (RAW_UNPROCESSED | FIF_LOAD_NOPIXELS)) &&
        RawPreview::Short(source.data, source.size))
        flags = (flags & ~RAW_PREVIEW) | RAW_DISPLAY;
    const bool dxt = job.format == FIF_DDS && DxtBlocks::Coding(job.file.data, job.file.size) != 0;
    const bool ddsRgb = job.format == FIF_DDS && DdsRgb::Readable(job.file.data, job.file.size);
    CMemoryHandle handle(source);
    // One decode: FreeImage's (cut back to the file's size where its copy
    // was larger), or the DXT blocks or RGB rows read here; an interlaced
    // GIF's rows put in place.
    auto decode = [&]() -> FIBITMAP* {
        if (dxt)
            return DxtBlocks::Load(handle.IO(), handle.Handle());
        if (ddsRgb)
            return DdsRgb::Load(handle.IO(), handle.Handle());
        FIBITMAP* dib =
            IsoCut(FreeImage_LoadFromHandle(job.format, handle.IO(), handle.Handle(), flags), cutWidth, cutHeight);
        if (dib && gifInterlaced && FreeImage_HasPixels(dib))
            IsoGifInterlacedRows(dib);
        return dib;
    };
    uint32_t outcome = xpmSizeRefused ? eSizeRefused : eDecoded;
    int64_t declared = -1;
    // The declared size first, where the decoder can read it alone: a header
    // that lies must not allocate gigabytes.
    if (outcome == eDecoded && !(job.flags & FIF_LOAD_NOPIXELS) && job.format != FIF_JPEG &&
        FreeImage_FIFSupportsNoPixels(job.format)) {
        FIBITMAP* header = IsoCut(
            FreeImage_LoadFromHandle(job.format, handle.IO(), handle.Handle(), flags | FIF_LOAD_NOPIXELS),
            cutWidth, cutHeight);
        handle.Rewind();
        if (header) {
            const int64_t width = FreeImage_GetWidth(header), height = FreeImage_GetHeight(header);
            const int64_t bpp = FreeImage_GetBPP(header);
            FreeImage_Unload(header);
            if (!ImageFileCheck::DecodedSizeWithinLimits(width, height, bpp, fileSize) ||
                (job.maxPixels >= 0 && width * height > job.maxPixels))
                outcome = eSizeRefused;
            else
                declared = width * height / 8 * bpp;
        }
    }
    // A picture is decoded twice, the first one held while the second is
    // decoded: what one decode needs (three times its bitmap) and the bitmap.
    const bool twice = !(job.flags & FIF_LOAD_NOPIXELS) && job.fault != c_iFaultSingleDecode && !job.second;
    const int64_t times = twice ? 4 : 3;
    int64_t budget = given;
    if (budget <= 0) {
        int64_t extra =
            declared >= 0 ? times * declared : std::min<int64_t>(16LL << 30, 256 * fileSize) / 3 * times;
        // without a header: no more than what the file's coding can hold
        // (at 16 bytes a pixel)
        if (declared < 0 && job.maxPixels >= 0)
            extra = std::min<int64_t>(extra, times * 16 * std::min<int64_t>(job.maxPixels, MP_MAX_PIXELS));
        budget = base + extra;
    }
    IsoLimitMemory(budget, vm);
    // The result holds the image and its metadata: no more than the budget.
    rlimit size{ rlim_t(budget + (64LL << 20)), rlim_t(budget + (64LL << 20)) };
    ::setrlimit(RLIMIT_FSIZE, &size);

    FIBITMAP* decoded = nullptr;
    switch (job.fault) {
    case c_iFaultCrash:
        // (without a sanitizer's handler, which would report and exit)
        std::signal(SIGSEGV, SIG_DFL);
        ::raise(SIGSEGV);
        break;
    case c_iFaultSpin:
        for (uint64_t spin = 0;; ++spin)
            __asm__ volatile("" : : "r"(spin)); // (kept as a loop)
    case c_iFaultBlock:
        for (;;)
            ::pause();
    default:
        break;
    }
    uint32_t readEnd = 0;
    SIsoUnwritten unwritten;
    if (outcome == eDecoded) {
        g_bIsoDataError = false;
        decoded = IsoDecodeOnFilledStack(decodeStack, g_iIsoFill, decode);
        if (!decoded)
            outcome = errno == ENOMEM ? eOutOfMemory : eNothing;
        readEnd = (handle.ShortRead() ? c_uReadShort : 0) | (handle.ReadsAtEnd() > 1 ? c_uReadsPastEnd : 0) |
                  (g_bIsoDataError ? c_uDataMissing : 0);
    }
    // The second decode's process: its picture handed back, nothing else.
    if (job.second) {
        if (!decoded && outcome == eOutOfMemory)
            IsoExit(c_iExitMemory);
        IsoWriteSecondDecode(writer, decoded && FreeImage_HasPixels(decoded) ? decoded : nullptr);
        IsoExit(writer.Flush() ? 0 : c_iExitWrite);
    }
    // The same decode under another fill, in a process of its own: a picture
    // that differs holds what the decoder left unwritten, or what it read of
    // memory it never set. (The first decode's messages and reads.)
    if (decoded && twice && FreeImage_HasPixels(decoded)) {
        SIsoDecodeSeen second;
        IsoSecondDecode(job, secondStart, IsoSecondFill(firstFill), &second);
        unwritten = IsoCompareDecodes(decoded, second);
        if (unwritten.part != c_uUnwrittenNone) {
            FreeImage_Unload(decoded);
            decoded = nullptr;
            outcome = eUnwritten;
        }
    }
    writer.U32(c_uMagic);
    writer.U32(outcome);
    writer.U32(readEnd);
    g_pIsoMessages = nullptr;
    writer.U32(uint32_t(messages.size()));
    for (const auto& [format, text] : messages) {
        writer.U32(uint32_t(format));
        writer.String(text.c_str());
    }
    if (decoded)
        IsoWriteBitmap(writer, decoded, true);
    if (outcome == eUnwritten) {
        writer.U32(unwritten.part);
        writer.U32(unwritten.first);
        writer.U32(unwritten.last);
    }
    writer.U32(c_uEndMagic);
    IsoExit(writer.Flush() ? 0 : c_iExitWrite);
}
