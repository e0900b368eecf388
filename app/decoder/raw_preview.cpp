// LibRaw 0.20's thumbnail as FreeImage's RAW reader takes it (each found by
// reading Debian's LibRaw and FreeImage and by experiment with written
// files):
//  - FreeImage's RAW_PREVIEW asks LibRaw for its thumbnail
//    (unpack_thumb, dcraw_make_mem_thumb); a bitmap it copies as width x
//    height pixels of three bytes, whatever LibRaw's block holds (the
//    block's size, the thumbnail's length, it does not look at). Without a
//    thumbnail it develops the photo at 8 bits, as RAW_DISPLAY does;
//  - LibRaw takes an uncompressed preview of at most 8 bits a sample for a
//    bitmap of its samples (one, two or three), its length the first
//    strip's byte count; where that is less than the pixels and the strip
//    table has 2 to 16383 entries, the sum of the byte counts, read strip
//    after strip, those wholly in the file (the others it skips, and the
//    rest of its block stays unwritten);
//  - 16-bit previews it develops into a bitmap of its own, JPEG previews
//    FreeImage decodes within their bytes.

#include "app/decoder/raw_preview.h"

#include "model/raw_layout.h"

#include <algorithm>
#include <cstddef>

#include <dlfcn.h>

namespace RawPreview {

namespace {

// LibRaw's libraw_processed_image_t up to its data.
struct SLibRawImage
{
    int type; // 1: JPEG, 2: bitmap
    uint16_t height, width, colors, bits;
    uint32_t dataSize;
};

constexpr int c_iLibRawJpeg = 1;
constexpr int c_iLibRawBitmap = 2;
// libraw_init's flags: no memory and data error callbacks (they print)
constexpr unsigned c_uLibRawQuiet = 1 | 2;

class CReader
{
public:
    CReader(const unsigned char* data, int64_t size, bool little) : m_pData(data), m_iSize(size), m_bLittle(little)
    {
    }

    // 0 outside the file
    uint32_t U16(int64_t at) const
    {
        if (at < 0 || at > m_iSize - 2)
            return 0;
        const unsigned char* p = m_pData + at;
        return m_bLittle ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[1] | p[0] << 8);
    }
    uint32_t U32(int64_t at) const
    {
        if (at < 0 || at > m_iSize - 4)
            return 0;
        const unsigned char* p = m_pData + at;
        return m_bLittle ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                         : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    }
    // where LibRaw reads an entry's values
    int64_t ValuesAt(int64_t entry) const
    {
        return RawLayout::LibRawValuesInEntry(U32(entry + 4), U16(entry + 2)) ? entry + 8 : int64_t(U32(entry + 8));
    }
    // a size field as LibRaw reads it: a SHORT, else a LONG
    uint32_t Int(int64_t entry) const
    {
        const int64_t at = ValuesAt(entry);
        return U16(entry + 2) == 3 ? U16(at) : U32(at);
    }

private:
    const unsigned char* m_pData;
    int64_t m_iSize;
    bool m_bLittle;
};

} // namespace

SThumbnail OfLibRaw(const unsigned char* data, int64_t size)
{
    using Init = void* (*)(unsigned);
    using OpenBuffer = int (*)(void*, void*, size_t);
    using UnpackThumb = int (*)(void*);
    using MakeThumb = SLibRawImage* (*)(void*, int*);
    using ClearMem = void (*)(SLibRawImage*);
    using Close = void (*)(void*);
    const auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "libraw_init"));
    const auto open = reinterpret_cast<OpenBuffer>(::dlsym(RTLD_DEFAULT, "libraw_open_buffer"));
    const auto unpack = reinterpret_cast<UnpackThumb>(::dlsym(RTLD_DEFAULT, "libraw_unpack_thumb"));
    const auto make = reinterpret_cast<MakeThumb>(::dlsym(RTLD_DEFAULT, "libraw_dcraw_make_mem_thumb"));
    const auto clear = reinterpret_cast<ClearMem>(::dlsym(RTLD_DEFAULT, "libraw_dcraw_clear_mem"));
    const auto close = reinterpret_cast<Close>(::dlsym(RTLD_DEFAULT, "libraw_close"));
    SThumbnail thumbnail;
    if (!init || !open || !unpack || !make || !clear || !close || !data || size <= 0)
        return thumbnail;
    void* raw = init(c_uLibRawQuiet);
    if (!raw)
        return thumbnail;
    thumbnail.kind = EKind::None;
    int error = 0;
    // (LibRaw's buffer stream only reads the bytes)
    SLibRawImage* image = open(raw, const_cast<unsigned char*>(data), size_t(size)) == 0 && unpack(raw) == 0
                              ? make(raw, &error)
                              : nullptr;
    if (image && (image->type == c_iLibRawBitmap || image->type == c_iLibRawJpeg)) {
        thumbnail.kind = image->type == c_iLibRawBitmap ? EKind::Bitmap : EKind::Jpeg;
        thumbnail.width = image->width;
        thumbnail.height = image->height;
        thumbnail.bytes = image->dataSize;
    }
    if (image)
        clear(image);
    close(raw);
    return thumbnail;
}

int64_t StripBytesRead(const unsigned char* data, int64_t size, uint32_t width, uint32_t height)
{
    const RawLayout::SFile file = RawLayout::Read(RawLayout::MemoryBytes(data, size), size);
    const CReader r(data, size, file.little);
    int64_t least = -1;
    for (const RawLayout::SDirectory& d : file.directories) {
        int64_t offsetsAt = -1, countsAt = -1;
        uint32_t w = 0, h = 0;
        for (int64_t i = 0; i < d.entries; ++i) {
            const int64_t e = d.offset + 2 + 12 * i;
            switch (r.U16(e)) {
            case 256:
                w = r.Int(e);
                break;
            case 257:
                h = r.Int(e);
                break;
            case 273:
                offsetsAt = e;
                break;
            case 279:
                countsAt = e;
                break;
            default:
                break;
            }
        }
        const uint32_t offsets = offsetsAt < 0 ? 0 : r.U32(offsetsAt + 4);
        const uint32_t counts = countsAt < 0 ? 0 : r.U32(countsAt + 4);
        if (w != width || h != height || offsets < 2 || offsets >= 16384 || counts < 2 || counts >= 16384)
            continue;
        // (every value a LONG, as LibRaw reads the tables; its sums and
        // places in 32 bits, as it counts them)
        const int64_t offsetValues = r.ValuesAt(offsetsAt), countValues = r.ValuesAt(countsAt);
        uint32_t total = 0;
        for (uint32_t k = 0; k < counts; ++k)
            total += r.U32(countValues + 4 * int64_t(k));
        int64_t read = 0;
        for (uint32_t k = 0; k < std::min(offsets, counts); ++k) {
            const int32_t bytes = int32_t(r.U32(countValues + 4 * int64_t(k)));
            const int32_t at = int32_t(r.U32(offsetValues + 4 * int64_t(k)));
            if (at < 0 || int64_t(at) + bytes > size || bytes > int32_t(total))
                continue;
            // (a negative count it would read as a huge one)
            if (bytes < 0) {
                read = 0;
                break;
            }
            read += bytes;
        }
        least = least < 0 ? read : std::min(least, read);
    }
    return least;
}

bool Short(const unsigned char* data, int64_t size)
{
    const SThumbnail thumbnail = OfLibRaw(data, size);
    if (thumbnail.kind != EKind::Bitmap)
        return false;
    const uint64_t pixels = 3 * uint64_t(thumbnail.width) * thumbnail.height;
    if (thumbnail.bytes < pixels)
        return true;
    const int64_t read = StripBytesRead(data, size, thumbnail.width, thumbnail.height);
    return read >= 0 && uint64_t(read) < pixels;
}

} // namespace RawPreview
