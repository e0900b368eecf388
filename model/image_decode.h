#pragma once
// Image decoders. The formats users bring most (JPEG, TIFF, PNG, WebP, EXR)
// are decoded here with their maintained libraries; FreeImage decodes the
// rest in a child process with memory and time limits, so that a fault in
// its unmaintained decoders ends only that child. Every decoder works on the
// whole file in memory, bounds every size it allocates by the file's size and
// the engine's pixel limit before it allocates, and treats a short read as
// damage. Metadata (EXIF, IPTC, XMP, comments) is read by exiv2, never by a
// pixel decoder.
//
// A decoded bitmap is what FreeImage's decoder of the format gives for the
// same file: the same image type, bits per pixel, palette, colour masks and
// pixel bits (scan lines bottom-up), with the ICC profile and the resolution;
// with FIF_LOAD_NOPIXELS in the flags a header-only bitmap of the same kind.
// All functions are safe on several threads at once, each with its own file.

#include <QString>
#include <QtGlobal>

struct FIBITMAP;

namespace ImageDecode {

enum class EOutcome {
    Decoded,     // *bitmap holds the image
    Unsupported, // an intact variant this decoder does not handle: decode it isolated
    Damaged      // *reason says what is wrong (no file name); no bitmap
};

// The whole file in memory.
struct SSource
{
    const unsigned char* data = nullptr;
    qint64 size = 0;
    // The most pixels the file's coded data can stand for, from its structure
    // check (ImageFileCheck::CheckStructure); -1: no bound known. The isolated
    // decoder refuses a larger declared or decoded image.
    qint64 maxPixels = -1;
};

// flags are FreeImage's load flags of the format (FIF_LOAD_NOPIXELS,
// JPEG_ACCURATE, JPEG_EXIFROTATE, ...). Each decoder attaches the file's
// metadata (AttachMetadata) to what it returns.
EOutcome DecodeJpeg(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);
EOutcome DecodePng(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);
EOutcome DecodeTiff(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);
EOutcome DecodeWebp(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);
EOutcome DecodeExr(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);
// PFM: FreeImage's bitmap type, the rows the right way up (the file's first
// row is the bottom one; FreeImage's loader puts it on top).
EOutcome DecodePfm(const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);

// FreeImage's decoder of the format (a FREE_IMAGE_FORMAT), run in a child
// process; the bitmap and its metadata come back to this process. A child
// that faults, runs out of its memory or time limit, or reports damage gives
// Damaged, and so does an image (declared or decoded) larger than
// file.maxPixels, and a picture that changes with the child's heap (the
// decoder left parts of it unwritten). Never Unsupported; a Damaged always
// with its reason. decoderFailed (when given) tells whether the child ended
// without its answer (a signal, a limit, a failure exit, no result).
EOutcome DecodeIsolated(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason,
                        bool* decoderFailed = nullptr);

// The decoder for the format: one of the above, Unsupported falling back to
// DecodeIsolated.
EOutcome Decode(int format, const SSource& file, int flags, FIBITMAP** bitmap, QString* reason);

// Gives the bitmap the file's metadata as FreeImage's models hold it (EXIF
// main, EXIF, GPS, interoperability and maker note; IPTC; XMP; comments),
// read by exiv2. Damaged or unreadable metadata is left out: the pixels
// still load.
void AttachMetadata(const SSource& file, FIBITMAP* bitmap);

// Whether a decoded image of width x height at bitsPerPixel may be allocated
// for a file of fileSize bytes: within the engine's pixel limit and plausible
// for the file (no format compresses a photograph by thousands to one). On
// failure reason (when given) says why.
bool AllowedDecodedSize(qint64 width, qint64 height, qint64 bitsPerPixel, qint64 fileSize, QString* reason);

// Whether a decoder's message tells of damaged or missing data; notes about
// odd but harmless metadata do not. For JPEG, bytes after the last scan are
// harmless too: the image itself is complete.
bool IsDamageMessage(const QString& message, bool jpeg);

// The decoders' reasons, translated.
QString ReasonShortFile();
QString ReasonBadHeader();
// Damaged compressed data; the library's own words, when given, go to the
// log only.
QString ReasonBadData(const QString& detail = QString());
QString ReasonNoMemory();
// A decode given up on the cancel request.
QString ReasonCancelled();

// While one lives, the decodes of the calling thread give up as soon as they
// look and the cancel request (MP_GetCancelRequest) is set: a JPEG between
// its row batches, the decoder program by being ended (EOutcome::Damaged,
// ReasonCancelled). Other threads' decodes run to their end. The loads of a
// series open one on each of their threads.
class CCancellableDecodes
{
public:
    CCancellableDecodes();
    ~CCancellableDecodes();
    CCancellableDecodes(const CCancellableDecodes&) = delete;
    CCancellableDecodes& operator=(const CCancellableDecodes&) = delete;

private:
    bool m_bWas;
};
// Whether a decode of this thread is to give up now.
bool DecodeCancelled();

} // namespace ImageDecode
