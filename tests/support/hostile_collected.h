#pragma once
// The collected hostile image files (tests/model/fixtures/hostile/) and what
// loading each must end in; the model test and the program's journey share it.

#include <ostream>

namespace TestSupport {

struct SHostileFile
{
    const char* file;
    bool loads;   // else refused
    int width = 40, height = 24;   // of a file that loads
    // shown in the main window; a picture that keeps a side under 500 after
    // the load-time raise is refused by the series as too small
    bool shown = true;
    // the decoder child's peak resident size stays under this many MB (0: not weighed)
    int childMb = 0;
    // a loaded picture is compared with ImageMagick's decode; not where the
    // file is damaged (the picture is its decoder's) or ImageMagick misreads it
    bool reference = true;
    // loaded first in the same process (a file of the collection): what its
    // load leaves in the heap is what the file's fault showed
    const char* after = nullptr;
    // a TIFF of 16-bit IEEE float samples, contiguous and not min-is-white
    // grey (which is inverted): the picture holds each of them widened
    // exactly to a float (as tifffile reads them), grey as FIT_FLOAT, three
    // samples as FIT_RGBF and four as FIT_RGBAF, as stored
    bool halves = false;
    // a file of the collection holding the same image otherwise stored: the
    // picture is that file's
    const char* sameAs = nullptr;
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
    // second collection: damaged files FreeImage decoded at made-up sizes in
    // its child, now weighed against what their coding holds
    { "falsesuccess_tiff_1bit_isolated_40x65560.tif", false },     // 1-bit: one strip of 1,920 bytes for 65,560 rows
    { "falsesuccess_tiff_1bit_40x1048576_from_2176B.tif", false }, // the same for 1,048,576 rows
    { "falsesuccess_tiff_logl_photometric_40x65560.tif", false },  // LogL, uncompressed, 1,920 bytes
    { "falsesuccess_tiff_oldjpeg_flat_40x65535.tif", false },      // old-style JPEG, one strip of 24 rows
    { "falsesuccess_pict_unknown_opcode_40x65256.pict", false },   // pixel map behind opcodes the old check left alone
    { "falsesuccess_dng_55762x48_from_873B.dng", false },          // cut: its strip past the end
    { "falsesuccess_dng_height65536.dng", false },                 // one strip of 64 x 48 for 64 x 65,536
    { "falsesuccess_dng_64x100000.dng", false },                   // the same for 64 x 100,000
    { "falsesuccess_xpm_width65535.xpm", false },                  // 65,535 x 24 from 5,905 characters
    { "falsesuccess_rle8_bmp_shifted_stream_flat.bmp", false },    // RLE8 stream out of step, 762 of the 884 bytes its header names
    { "falsesuccess_j2k_flat_grey.j2k", true },                    // flat grey, as other readers give it
    // faults of FreeImage's decoders in the child: refused before it runs
    { "childcrash_xpm_null_write.xpm", false },        // a height of 99,999,999,999
    { "childcrash_hdr_height_minus1.hdr", false },     // -Y -1
    { "memrefused_sgi_child_limit.sgi", false },       // 65,535 x 65,304 x 3 verbatim from 1.5 KB
    { "memrefused_tiff_tiled_child_limit.tif", false }, // tiles 4,294,967,295 pixels wide
    // a valid thin PNG loads; the load-time raise keeps it near a megapixel
    // (22 x 44,721), and the series refuses it as too small
    { "valid_png_8x16000_tall.png", true, 8, 16000, false },
    // third collection: pictures that held what the heap held before (the
    // same file, other pixels in each process), and files weighed too
    // loosely; every one of them keeps its outcome and picture under any
    // heap contents
    // ImageLength 1 below RowsPerStrip 2: its first row (ImageMagick gives zeros)
    { .file = "tiff_deflate_rgba16_len1_strip2rows_whole_picture_uninit.tif", .loads = true, .width = 3, .height = 1,
      .reference = false },
    { "tiff_deflate_rgb8_tile_tail_uninit.tif", true, 53, 37 }, // a tile's last row decodes short: a defined fill
    { "exr_b44_offset_table_uninit.exr", false },                // two bytes of the line offsets zeroed
    { "dng_cfa_truncated_uninit.dng", false },                   // cut inside its strip
    // the last row's end is missing: zeros
    { .file = "pcx_1bit_lastrow_uninit.pcx", .loads = true, .width = 53, .height = 37, .reference = false },
    { "tga_rle_pal_nondeterministic_b.tga", false },             // damaged run-length packets
    // 1 x 32 grey under packets of 48 pixels: the first ends past the last
    // pixel, and FreeImage wrote the rest behind its bitmap (rows padded to
    // four bytes); too small for a series
    { "tga_rle_grey_last_packet_past_end.tga", true, 1, 32, false },
    // DDS headers claiming 2,097,152 rows of DXT1 blocks (128 bytes, no data)
    // and 8,388,661 columns uncompressed (1,188 bytes): weighed before the
    // child decodes them; the command line takes no .dds, so each is here
    // under .tga as well (the decoder goes by content)
    { .file = "dds_dxt1_height2M_header_only_128B.dds", .loads = false, .childMb = 300 },
    { .file = "dds_dxt1_height2M_header_only_128B.tga", .loads = false, .childMb = 300 },
    { .file = "dds_none_width_x_1188B_child_917MB.dds", .loads = false, .childMb = 300 },
    { .file = "dds_none_width_x_1188B_child_917MB.tga", .loads = false, .childMb = 300 },
    // CCITT Group 3, 1-D only: 373 bytes of 53-pixel rows under a width of
    // 65,535 (a 1-D row that wide needs about 41 bytes)
    { "falsesuccess_tiff_g3_1d_65535x37_from_556B.tif", false },
    // fourth collection: a DWAB channel rule renamed (R to X), so that no
    // rule picks the R channel, whose samples no section of the chunk gives;
    // a DNG colour pattern naming colours that are no plane (0, 2, 4, 170)
    { "exr_dwab_float_rule_R_renamed.exr", false },
    { "exr_dwab_half_rule_R_renamed.exr", false },
    { "dng_cfa_pattern_0_2_4_170.dng", false },
    // fifth collection: half-float TIFFs of 41 x 29 in strips of 8 rows,
    // uncompressed, once given to FreeImage, which read all but RGB wrong
    // (grey as the raw 16-bit codes, RGBA as doubles, three samples under
    // another photometric as floats of two halves each, the last row of a
    // strip read past its buffer); each loaded after a PNG of 1 x 65,535
    { .file = "tif_f16_valid_seed.tif", .loads = true, .width = 41, .height = 29, .reference = false,
      .after = "warmup_png_1x65535_grey.png", .halves = true },
    { .file = "f16_grey_tifffile.tif", .loads = true, .width = 41, .height = 29, .reference = false,
      .after = "warmup_png_1x65535_grey.png", .halves = true },
    { .file = "f16_rgba_tifffile.tif", .loads = true, .width = 41, .height = 29, .reference = false,
      .after = "warmup_png_1x65535_grey.png", .halves = true },
    { .file = "f16_minisblack_3spp_tifffile.tif", .loads = true, .width = 41, .height = 29, .reference = false,
      .after = "warmup_png_1x65535_grey.png", .halves = true },
    { .file = "tif_f16_photometric_2_to_1_minisblack.tif", .loads = true, .width = 41, .height = 29,
      .reference = false, .after = "warmup_png_1x65535_grey.png", .halves = true },
    { .file = "tif_f16_photometric_2_to_0_miniswhite.tif", .loads = true, .width = 41, .height = 29,
      .reference = false, .after = "warmup_png_1x65535_grey.png", .halves = true },
    // sixth collection: one 48 x 32 mosaic in DNGs, uncompressed, in lossless
    // JPEG tiles and in two lossless JPEG strips (of which LibRaw read the
    // first alone); ImageMagick develops a DNG otherwise
    { .file = "dng_cfa16_plain.dng", .loads = true, .width = 48, .height = 32, .reference = false },
    { .file = "dng_cfa_ljpeg_tiled.dng", .loads = true, .width = 48, .height = 32, .reference = false,
      .sameAs = "dng_cfa16_plain.dng" },
    { .file = "dng_cfa_ljpeg_strip.dng", .loads = true, .width = 48, .height = 32, .reference = false,
      .sameAs = "dng_cfa_ljpeg_tiled.dng" },
};

inline void PrintTo(const SHostileFile& f, std::ostream* out)
{
    *out << f.file;
}

} // namespace TestSupport
