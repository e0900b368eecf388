// libFuzzer target over the image loading: the bytes are one image file. Its
// format is sniffed as the loader sniffs it, the structure check runs on it,
// and the format's decoder reads it with the loader's flags and again header
// only. Only the formats decoded in this process (JPEG, PNG, TIFF, WebP,
// OpenEXR, PFM) are fuzzed: the rest goes to FreeImage in a child process, whose
// faults end the child alone and whose start is too slow for a fuzzer, so the
// isolated decoder is replaced below by one that refuses every file. A file
// whose signature names none of the six is tried with each of them, as the
// loader does when the file name's extension names the format.
//
// Every returned bitmap is checked for what the callers rely on and unloaded:
// a bitmap only with Decoded, pixels exactly when they were asked for, a size
// within the engine's pixel limit, and metadata tags whose values hold as
// many bytes as their type and count say (FreeImage_TagToString reads that many).

#include "model/image_decode.h"
#include "model/image_file_check.h"

#include "engine/runtime/mp_defs.h"

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace ImageDecode {

EOutcome DecodeIsolated(int, const SSource&, int, FIBITMAP** bitmap, QString* reason, bool* decoderFailed)
{
    *bitmap = nullptr;
    if (decoderFailed)
        *decoderFailed = false;
    if (reason)
        *reason = QStringLiteral("not decoded in the fuzzer");
    return EOutcome::Damaged;
}

} // namespace ImageDecode

namespace {

int g_iFd = -1;

[[noreturn]] void FuzzFault(const char* what)
{
    std::fprintf(stderr, "fuzz_image_decode: %s\n", what);
    std::abort();
}

int FuzzTagWidth(FREE_IMAGE_MDTYPE type)
{
    switch (type) {
    case FIDT_BYTE:
    case FIDT_ASCII:
    case FIDT_SBYTE:
    case FIDT_UNDEFINED:
        return 1;
    case FIDT_SHORT:
    case FIDT_SSHORT:
        return 2;
    case FIDT_LONG:
    case FIDT_SLONG:
    case FIDT_FLOAT:
    case FIDT_IFD:
    case FIDT_PALETTE:
        return 4;
    case FIDT_RATIONAL:
    case FIDT_SRATIONAL:
    case FIDT_DOUBLE:
    case FIDT_LONG8:
    case FIDT_SLONG8:
    case FIDT_IFD8:
        return 8;
    default:
        return 0;
    }
}

// Walks every tag of every model as the EXIF view does.
unsigned FuzzWalkMetadata(FIBITMAP* bitmap)
{
    static const FREE_IMAGE_MDMODEL c_Models[] = { FIMD_COMMENTS,  FIMD_EXIF_MAIN,  FIMD_EXIF_EXIF,
                                                   FIMD_EXIF_GPS,  FIMD_EXIF_MAKERNOTE, FIMD_EXIF_INTEROP,
                                                   FIMD_IPTC,      FIMD_XMP,        FIMD_GEOTIFF,
                                                   FIMD_ANIMATION, FIMD_CUSTOM,     FIMD_EXIF_RAW };
    unsigned sum = 0;
    for (FREE_IMAGE_MDMODEL model : c_Models) {
        FITAG* tag = nullptr;
        FIMETADATA* walk = FreeImage_FindFirstMetadata(model, bitmap, &tag);
        if (!walk)
            continue;
        do {
            if (!tag)
                FuzzFault("metadata walk gave no tag");
            const unsigned count = FreeImage_GetTagCount(tag), length = FreeImage_GetTagLength(tag);
            const int width = FuzzTagWidth(FreeImage_GetTagType(tag));
            if (width > 0 && length < uint64_t(count) * unsigned(width))
                FuzzFault("metadata tag holds fewer bytes than its type and count");
            const auto* value = static_cast<const unsigned char*>(FreeImage_GetTagValue(tag));
            if (length > 0 && !value)
                FuzzFault("metadata tag without a value");
            for (unsigned i = 0; i < length; ++i)
                sum += value[i];
            if (model != FIMD_EXIF_RAW && model != FIMD_ANIMATION) {
                const char* text = FreeImage_TagToString(model, tag);
                for (; text && *text; ++text)
                    sum += unsigned(*text);
            }
        } while (FreeImage_FindNextMetadata(walk, &tag));
        FreeImage_FindCloseMetadata(walk);
    }
    return sum;
}

void FuzzCheckBitmap(FIBITMAP* bitmap, int flags)
{
    const qint64 width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    if (width < 1 || height < 1 || width * height > MP_MAX_PIXELS)
        FuzzFault("decoded size outside the engine's limit");
    const bool pixels = FreeImage_HasPixels(bitmap);
    if (pixels == bool(flags & FIF_LOAD_NOPIXELS))
        FuzzFault(pixels ? "pixels though only the header was asked for" : "no pixels though they were asked for");
    if (FIICCPROFILE* icc = FreeImage_GetICCProfile(bitmap); icc && icc->size > 0) {
        if (!icc->data)
            FuzzFault("ICC profile without data");
        unsigned sum = 0;
        for (unsigned i = 0; i < unsigned(icc->size); ++i)
            sum += static_cast<const unsigned char*>(icc->data)[i];
        (void)sum;
    }
    volatile unsigned sink = FuzzWalkMetadata(bitmap);
    (void)sink;
}

void FuzzDecode(int format, const ImageDecode::SSource& source, int flags)
{
    QString reason;
    if (!ImageFileCheck::CheckStructure(g_iFd, source.size, format, flags & FIF_LOAD_NOPIXELS, &reason))
        return;
    FIBITMAP* bitmap = nullptr;
    const ImageDecode::EOutcome outcome = ImageDecode::Decode(format, source, flags, &bitmap, &reason);
    if (outcome == ImageDecode::EOutcome::Decoded) {
        if (!bitmap)
            FuzzFault("Decoded without a bitmap");
        FuzzCheckBitmap(bitmap, flags);
    } else if (bitmap) {
        FuzzFault("a bitmap left behind with a failed decode");
    }
    if (bitmap)
        FreeImage_Unload(bitmap);
}

void FuzzFormat(int format, const ImageDecode::SSource& source)
{
    FuzzDecode(format, source, format == FIF_JPEG ? JPEG_ACCURATE | JPEG_EXIFROTATE : 0);
    FuzzDecode(format, source, FIF_LOAD_NOPIXELS);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The structure check reads through a descriptor: the input goes into a
    // memory file.
    g_iFd = memfd_create("fuzz_image_decode", MFD_CLOEXEC);
    if (g_iFd < 0)
        FuzzFault("no memory file");
    // As in the program: LibRaw never checks a file in this process (camera
    // RAW is confirmed in the isolated decoder's child).
    FreeImage_SetPluginEnabled(FIF_RAW, FALSE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || ftruncate(g_iFd, 0) != 0)
        return 0;
    for (size_t done = 0; done < size;) {
        const ssize_t n = pwrite(g_iFd, data + done, size - done, off_t(done));
        if (n <= 0)
            FuzzFault("memory file not written");
        done += size_t(n);
    }
    // (libFuzzer hands each input in a heap block of its exact size: ASan
    // sees every read past the end of the file.)
    const ImageDecode::SSource source{ data, qint64(size) };

    // The loader sniffs through a handle over the whole file (size 0).
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<uint8_t*>(data), DWORD(size));
    const FREE_IMAGE_FORMAT sniffed = memory ? FreeImage_GetFileTypeFromMemory(memory, 0) : FIF_UNKNOWN;
    if (memory)
        FreeImage_CloseMemory(memory);

    static const int c_InProcess[] = { FIF_JPEG, FIF_PNG, FIF_TIFF, FIF_WEBP, FIF_EXR, FIF_PFM };
    if (sniffed == FIF_UNKNOWN) {
        for (int format : c_InProcess)
            FuzzFormat(format, source);
    } else {
        for (int format : c_InProcess)
            if (format == sniffed)
                FuzzFormat(format, source);
    }
    return 0;
}
