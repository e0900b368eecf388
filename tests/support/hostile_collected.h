#pragma once
// The collected hostile image files (tests/model/fixtures/hostile/) and what
// loading each must end in; the model test and the program's journey share it.

#include <ostream>

namespace TestSupport {

struct SHostileFile
{
    const char* file;
    bool loads;   // else refused
};

inline const SHostileFile c_HostileFiles[] = {
    // false successes: a few hundred bytes whose header claims a larger image
    { "falsesuccess_a_gif_00995.gif", false },     // 65,320 x 255
    { "falsesuccess_e_half_exr_01244.exr", false }, // 27,432 x 24
    { "falsesuccess_j2_j2k_00066.j2k", false },     // 65,064 x 24
    { "falsesuccess_t8_planar_tif_01055.tif", false }, // 40 x 262,168
    { "falsesuccess_t_jpeg_tif_00797.tif", false }, // JPEG in TIFF, 8.4 GB asked
    // EXIF IFD0 offset damaged, the pixels intact: they load, the metadata is left out
    { "jpeg_exif_segv_a.jpg", true },
    { "jpeg_exif_segv_b.jpg", true },
    // damaged PackBits rows and row lengths
    { "pict_packbits_zeroed.pict", false },
    { "pict_rowbytes_1byte.pict", false },
    // tiles raised to 16M x 32, 16k x 16k, 16M long, 16M and 268M wide
    { "tiff_tile_16Mx32.tif", false },
    { "tiff_tile_16kx16k.tif", false },
    { "tiff_tilelength_16M.tif", false },
    { "tiff_tilewidth_16M.tif", false },
    { "tiff_tilewidth_268M.tif", false },
    // a valid RLE8 BMP with a V5 header, as ImageMagick writes it
    { "valid_rle8_v5_refused.bmp", true },
    // found by the fuzzer: PNG text, international text, compressed text and
    // EXIF chunks claiming about a gigabyte, an OpenEXR attribute size that
    // shifts the header by 32 bytes, a TIFF on which LibRaw's check aborts
    { "png_text_length_1g.png", false },
    { "png_itxt_length_973m.png", false },
    { "png_ztxt_length_969m.png", false },
    { "png_exif_length_956m.png", false },
    { "exr_box2i_size_48.exr", false },
    { "exr_chlist_past_its_size.exr", false }, // channels read past the size declared
    { "tiff_libraw_sniff_abort.tif", false },
};

inline void PrintTo(const SHostileFile& f, std::ostream* out)
{
    *out << f.file;
}

} // namespace TestSupport
