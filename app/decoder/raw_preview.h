#pragma once
// A RAW file's preview as FreeImage's RAW reader is given it: LibRaw picks
// its thumbnail, and FreeImage takes a bitmap thumbnail for width x height
// pixels of three bytes, whatever LibRaw holds of it. Where LibRaw holds
// fewer bytes (a preview whose strips are short of its pixels: of one
// sample or two, of fewer than 8 bits, or cut short), FreeImage read on
// past them into bytes nobody wrote and past LibRaw's block. No Qt here:
// the decoder program links FreeImage, libtiff and libc only.

#include <cstdint>

namespace RawPreview {

enum class EKind {
    Unknown, // LibRaw's functions are not in this process
    None,    // LibRaw gives no thumbnail
    Jpeg,    // a JPEG stream (FreeImage decodes it within its bytes)
    Bitmap,  // 8-bit pixels, as FreeImage takes them: three bytes each
};

struct SThumbnail
{
    EKind kind = EKind::Unknown;
    uint32_t width = 0, height = 0;
    uint64_t bytes = 0; // what LibRaw's block of it holds
};

// The thumbnail LibRaw gives FreeImage for the file's bytes (asked through
// LibRaw's C functions, of the library FreeImage loaded).
SThumbnail OfLibRaw(const unsigned char* data, int64_t size);

// The bytes LibRaw reads of a bitmap thumbnail of width x height from a
// directory's strips where it keeps the strip table (2 to 16383 entries):
// one strip after another, those wholly in the file (the others it skips,
// leaving the end of its block unwritten); the least of any such directory
// of that size, or -1 where there is none.
int64_t StripBytesRead(const unsigned char* data, int64_t size, uint32_t width, uint32_t height);

// Whether FreeImage's picture of the file's preview would hold bytes that
// are not the file's: a bitmap thumbnail whose bytes, or those LibRaw
// reads from its strips, are fewer than its pixels' three bytes each.
bool Short(const unsigned char* data, int64_t size);

} // namespace RawPreview
