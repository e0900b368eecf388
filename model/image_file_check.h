#pragma once
// Structure checks of image files before a decoder reads them. FreeImage's
// decoders trust the sizes in a file's header: a damaged PSD makes them copy
// with negative sizes, a damaged EXR header makes them spin, a short BMP,
// TGA or PNM loads as a whole image of garbage, and a header that lies about
// the size makes them allocate gigabytes for a file of a hundred bytes.
// These checks compare the declared layout with the bytes the file holds.

#include "model/decoded_size.h"

#include <QString>

namespace ImageFileCheck {

// Whether the open file (descriptor fd, fileSize bytes) of the FreeImage
// format is consistent with the layout its header declares. Formats without
// a check of their own pass. headerOnly skips walking compressed pixel data
// (for a decode that reads the header alone). On failure reason receives a
// short description of the damage (without the file name).
//
// maxPixels (when given) receives the most pixels the file's coded data can
// stand for: the size the check found its data to hold, or its format's
// best ratio of pixels to bytes times the file's size; -1 where the coding
// gives no bound (JPEG 2000, whose empty code blocks are valid; WebP and
// DWA-compressed OpenEXR, whose codings pack flat areas without a useful
// bound; arithmetic JPEG; TIFF compressions without a known best ratio). A
// decoder that reports a larger image made pixels up. OpenEXR's bound is its
// chunks' data at their compression's best ratio; a larger window is refused.
bool CheckStructure(int fd, qint64 fileSize, int format, bool headerOnly, QString* reason,
                    qint64* maxPixels = nullptr);

// The most pixels a byte of a file of the FreeImage format can stand for by
// its coding at its best (for the formats without a walk of their own);
// -1 when not known.
qint64 CodingPixelsPerByte(int format);

// The fewest bits that code a row of width pixels one-dimensionally in
// CCITT's modified Huffman coding (white and black runs in turn, each of
// make-up codes and a terminating code), without an end-of-line code.
qint64 FaxRowBits1D(qint64 width);

} // namespace ImageFileCheck
