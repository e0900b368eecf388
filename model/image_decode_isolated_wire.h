#pragma once
// What this program and its decoder program (tarvo-decoder, app/decoder/)
// pass each other: the command line, the descriptors and exit codes, and
// the layout of the result. Without Qt: the decoder links FreeImage, libtiff
// and the C library only.
//
// The decoder reads the file from descriptor 3 and writes the result to
// descriptor 4 (both memory files); its arguments, in this order:
//   format flags maxPixels memoryBytes cpuSeconds parentPid fault marker
// (maxPixels -1: no bound; memoryBytes 0: from the file; fault: a
// c_iFault... value; marker: for tests, in hexadecimal, the complement of
// the word that c_iFaultFindMarker looks for in the decoder's memory).
//
// The result: 32-bit words in this machine's order: a magic word, the
// outcome, how the decoder met the end of the file (c_uIsoRead...), the
// decoder's messages, the bitmap (for eDecoded) or where two decodes
// differ (for eUnwritten: c_uUnwritten..., the first and the last row that
// differ, counted from the top) and a closing magic word.
//
// The decoder decodes a picture twice, the heap and the stack below the
// decode filled with another byte each time (headers, FIF_LOAD_NOPIXELS,
// once): pictures that differ hold parts the decoder left unwritten or read
// from memory it never set. The second decode runs in a process of its own
// (its own address layout and library state): the decoder starts itself
// again with the same arguments (its own pid the parent's, no fault, the
// CPU seconds it has left) and c_pSecondDecode after them, the file on
// descriptor 3, the second fill as MALLOC_PERTURB_; that process writes
// only its picture and thumbnail to descriptor 4 for the comparison.
// A bitmap is its type, size, bits per pixel, colour masks, whether it has
// pixels, the palette, the transparency table, the resolution, the
// background colour, the ICC profile, every metadata tag, the pixel rows and
// its thumbnail.

#include <cstdint>

namespace IsoWire {

constexpr int c_iInputFd = 3;
constexpr int c_iResultFd = 4;
constexpr int c_iArguments = 9; // with the program's name
// The argument after the others that starts the second decode's process.
constexpr const char* c_pSecondDecode = "second-decode";

constexpr uint32_t c_uMagic = 0x54524b31;    // "TRK1"
constexpr uint32_t c_uEndMagic = 0x454e4431; // "END1"
constexpr uint32_t c_uMaxMessages = 64;
constexpr uint32_t c_uMaxMessageBytes = 1024;
// The decoder asked for bytes past the end of the file; it reported data
// it could not read (LibRaw); two of its reads or more found nothing left.
constexpr uint32_t c_uReadShort = 1;
constexpr uint32_t c_uDataMissing = 2;
constexpr uint32_t c_uReadsPastEnd = 4;

enum EOutcome : uint32_t {
    eDecoded = 0,
    eNothing = 1,     // the decoder gave no bitmap
    eSizeRefused = 2, // the declared size is not allowed for the file
    eOutOfMemory = 3, // the decoder gave no bitmap after an allocation failed
    eUnwritten = 4    // the picture changes with the heap's fill
};

// Where two decodes differ.
constexpr uint32_t c_uUnwrittenNone = 0;
constexpr uint32_t c_uUnwrittenPicture = 1;
constexpr uint32_t c_uUnwrittenThumbnail = 2;

// Exit codes of the decoder.
constexpr int c_iExitUsage = 2;
constexpr int c_iExitMemory = 3;
constexpr int c_iExitWrite = 4;
constexpr int c_iExitSetup = 5; // another parent, or no file or result descriptor
constexpr int c_iExitMarker = 6; // (tests) the marker was found

// Faults for tests, where the decoder would decode.
constexpr int c_iFaultNone = 0;
constexpr int c_iFaultCrash = 1;
constexpr int c_iFaultSpin = 2;
constexpr int c_iFaultBlock = 3;
// Looks for the marker in its writable memory (and, for the second, puts it
// into a block of its own first); decodes when it is not there.
constexpr int c_iFaultFindMarker = 4;
constexpr int c_iFaultPlantMarker = 5;
// (benches) decodes once, as a decoder without the second decode would.
constexpr int c_iFaultSingleDecode = 6;

// The base budget of a child: what the decoders need besides the image.
constexpr int64_t c_iBaseBudget = 1LL << 30;

// Where FreeImage's TGA reader finds the pixels of a run-length file: after
// the header, the image id and the colour map it skips (-1: no such file).
inline int64_t TgaRlePixels(const unsigned char* d, int64_t size)
{
    if (size < 18 || (d[2] != 9 && d[2] != 10 && d[2] != 11))
        return -1;
    const int64_t colours = d[5] | d[6] << 8;
    const int depth = d[16], colourBits = d[7];
    int64_t offset = 18 + d[0];
    if (depth == 8 && d[1] != 0)
        offset += colours * colourBits / 8;
    else if ((depth == 15 || depth == 16) && d[1] != 0)
        offset += colours * ((colourBits + 7) / 8);
    return offset;
}

} // namespace IsoWire
