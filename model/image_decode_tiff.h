#pragma once
// The TIFF decoder's switch for the load bench (bench/bench_load_tiff.cpp):
// the same run can load through FreeImage's own TIFF loader, the decoding the
// program used before, to time both. Nothing else sets it.

namespace ImageDecode {

enum class ETiffDecoder {
    Libtiff,  // DecodeTiff's own decoding (the default)
    FreeImage // FreeImage_LoadFromMemory(FIF_TIFF), its own metadata, no checks
};

// Process-wide; set it only while no load is running.
void SetTiffDecoderForBench(ETiffDecoder decoder);

} // namespace ImageDecode
