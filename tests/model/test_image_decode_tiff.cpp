// The TIFF decoder against FreeImage's TIFF loader: valid files of every
// layout it takes (made here by tifffile, ImageMagick and FreeImage) decode
// to the same bitmap, bit for bit, with the same ICC profile and resolution,
// also header-only; where it departs from FreeImage on purpose (16-bit and
// float min-is-white grey inverted, YCbCr JPEG not turned by its orientation
// tag) against values known from the files; large files decoded in bands on
// several threads as on one; half floats of every layout it takes to their
// exact values, the others refused; the layouts it leaves to FreeImage say so;
// damaged and hostile files are refused, each in a child process whose
// address space allows no large allocation.

#include "engine/imaging/mp_freeimage.h"
#include "engine/runtime/mp_settings.h"
#include "model/freeimage_header_alloc.h"
#include "model/image_decode.h"
#include "model/image_file_check.h"
#include "model/image_files.h"
#include "support/exif_files.h"
#include "support/heap_fill_decode.h"
#include "tests/support/child_process.h"

#include <FreeImage.h>
#include <Imath/half.h>
#include <tiffio.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ImageDecode::EOutcome;

QByteArray TiffTestBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ImageDecode::SSource TiffTestSource(const QByteArray& bytes)
{
    return { reinterpret_cast<const unsigned char*>(bytes.constData()), qint64(bytes.size()) };
}

struct STiffTestUnload
{
    void operator()(FIBITMAP* b) const
    {
        if (b)
            FreeImage_Unload(b);
    }
};
using TiffTestBitmap = std::unique_ptr<FIBITMAP, STiffTestUnload>;

TiffTestBitmap TiffTestReference(const QByteArray& bytes, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData())),
                                            DWORD(bytes.size()));
    FIBITMAP* b = FreeImage_LoadFromMemory(FIF_TIFF, memory, flags);
    FreeImage_CloseMemory(memory);
    return TiffTestBitmap(b);
}

TiffTestBitmap TiffTestDecode(const QByteArray& bytes, int flags, EOutcome* outcome, QString* reason)
{
    FIBITMAP* b = nullptr;
    *outcome = ImageDecode::DecodeTiff(TiffTestSource(bytes), flags, &b, reason);
    return TiffTestBitmap(b);
}

uint16_t TiffTestLE16(const QByteArray& d, qsizetype at)
{
    return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}
uint32_t TiffTestLE32(const QByteArray& d, qsizetype at)
{
    return uint32_t(TiffTestLE16(d, at)) | uint32_t(TiffTestLE16(d, at + 2)) << 16;
}

// The value (or offset) field of a tag of the first directory of a
// little-endian classic TIFF; -1 when it is not there.
qsizetype TiffTestTagField(const QByteArray& d, uint16_t tag)
{
    if (d.size() < 8 || !d.startsWith("II*"))
        return -1;
    const qint64 ifd = TiffTestLE32(d, 4);
    if (ifd + 2 > d.size())
        return -1;
    const int entries = TiffTestLE16(d, ifd);
    for (int e = 0; e < entries && ifd + 2 + 12 * (e + 1) <= d.size(); ++e)
        if (TiffTestLE16(d, ifd + 2 + 12 * e) == tag)
            return ifd + 2 + 12 * e + 8;
    return -1;
}

// The file with its orientation tag (when it has one) set to the value.
QByteArray TiffTestWithOrientation(QByteArray d, uint16_t orientation)
{
    const qsizetype field = TiffTestTagField(d, TIFFTAG_ORIENTATION);
    if (field >= 0) {
        d[field] = char(orientation & 0xff);
        d[field + 1] = char(orientation >> 8);
    }
    return d;
}

// Everything a caller can see of a bitmap, compared.
void TiffTestExpectSame(FIBITMAP* ours, FIBITMAP* ref)
{
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(ours), FreeImage_GetImageType(ref));
    EXPECT_EQ(FreeImage_GetBPP(ours), FreeImage_GetBPP(ref));
    ASSERT_EQ(FreeImage_GetWidth(ours), FreeImage_GetWidth(ref));
    ASSERT_EQ(FreeImage_GetHeight(ours), FreeImage_GetHeight(ref));
    EXPECT_EQ(FreeImage_HasPixels(ours), FreeImage_HasPixels(ref));
    EXPECT_EQ(FreeImage_GetColorType(ours), FreeImage_GetColorType(ref));
    EXPECT_EQ(FreeImage_GetRedMask(ours), FreeImage_GetRedMask(ref));
    EXPECT_EQ(FreeImage_GetGreenMask(ours), FreeImage_GetGreenMask(ref));
    EXPECT_EQ(FreeImage_GetBlueMask(ours), FreeImage_GetBlueMask(ref));
    EXPECT_EQ(FreeImage_IsTransparent(ours), FreeImage_IsTransparent(ref));
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(ours), FreeImage_GetDotsPerMeterX(ref));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(ours), FreeImage_GetDotsPerMeterY(ref));
    ASSERT_EQ(FreeImage_GetColorsUsed(ours), FreeImage_GetColorsUsed(ref));
    if (FreeImage_GetColorsUsed(ref) > 0)
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(ours), FreeImage_GetPalette(ref),
                              FreeImage_GetColorsUsed(ref) * sizeof(RGBQUAD)),
                  0);
    const FIICCPROFILE* iccOurs = FreeImage_GetICCProfile(ours);
    const FIICCPROFILE* iccRef = FreeImage_GetICCProfile(ref);
    ASSERT_EQ(iccOurs->size, iccRef->size);
    EXPECT_EQ(iccOurs->flags, iccRef->flags);
    if (iccRef->size > 0)
        EXPECT_EQ(std::memcmp(iccOurs->data, iccRef->data, iccRef->size), 0);
    if (!FreeImage_HasPixels(ref))
        return;
    const unsigned line = FreeImage_GetLine(ref);
    int differing = 0, first = -1;
    for (unsigned y = 0; y < FreeImage_GetHeight(ref); ++y)
        if (std::memcmp(FreeImage_GetScanLine(ours, int(y)), FreeImage_GetScanLine(ref, int(y)), line) != 0) {
            ++differing;
            if (first < 0)
                first = int(y);
        }
    EXPECT_EQ(differing, 0) << "first differing scan line " << first;
}

// ---- The valid files -----------------------------------------------------------------

// tifffile's cases: name, array (dtype and samples), keyword arguments.
const char c_TiffTestScript[] = R"PY(
import sys, numpy as np, tifffile
d = sys.argv[1]
rng = np.random.default_rng(5)
H, W = 37, 53
def img(dtype, ch):
    shape = (H, W) if ch == 1 else (H, W, ch)
    if dtype == 'f':
        return (rng.random(shape, dtype=np.float32) * 4 - 1).astype(np.float32)
    if np.dtype(dtype).kind == 'f':
        return (rng.random(shape) * 4 - 1).astype(dtype)
    return rng.integers(0, np.iinfo(dtype).max + 1, shape, dtype=dtype)
icc = bytes(rng.integers(0, 256, 301, dtype=np.uint8))
iccTag = [(34675, 7, len(icc), icc, True)]
def w(name, data, **kw):
    if kw.get('planarconfig') == 'separate':
        data = np.moveaxis(data, -1, 0)
    kw.setdefault('metadata', None)
    tifffile.imwrite(d + '/' + name + '.tif', data, **kw)
u8, u16 = np.uint8, np.uint16
cmap = rng.integers(0, 65536, (3, 256), dtype=np.uint16)
w('grey8', img(u8, 1), photometric='minisblack')
w('grey8-miniswhite', img(u8, 1), photometric='miniswhite', rowsperstrip=5)
w('palette8', img(u8, 1), photometric='palette', colormap=cmap)
w('palette8-narrow', img(u8, 1), photometric='palette', colormap=(cmap >> 8))
w('rgb8', img(u8, 3), photometric='rgb', resolution=(300, 150), resolutionunit='INCH')
w('rgb8-separate', img(u8, 3), photometric='rgb', planarconfig='separate', rowsperstrip=8)
w('rgba8-unassociated', img(u8, 4), photometric='rgb', extrasamples=['unassalpha'])
w('rgba8-associated', img(u8, 4), photometric='rgb', extrasamples=['assocalpha'], compression='zlib')
a8 = img(u8, 4)
w('rgba8-tiled-separate', a8, photometric='rgb', extrasamples=['unassalpha'], planarconfig='separate', tile=(16, 32))
w('twin-rgba8', a8, photometric='rgb', extrasamples=['unassalpha'])
w('grey16', img(u16, 1), photometric='minisblack', byteorder='>')
w('grey16-tiled-deflate', img(u16, 1), photometric='minisblack', tile=(16, 16), compression='adobe_deflate')
w('rgb16', img(u16, 3), photometric='rgb', extratags=iccTag, resolution=(118.11, 40.5), resolutionunit='CENTIMETER')
w('rgb16-bigendian-strips', img(u16, 3), photometric='rgb', byteorder='>', rowsperstrip=3)
w('rgb16-deflate-predictor', img(u16, 3), photometric='rgb', compression='zlib', predictor=True, rowsperstrip=10)
w('rgb16-separate', img(u16, 3), photometric='rgb', planarconfig='separate', rowsperstrip=16, extratags=iccTag)
w('rgb16-tiled', img(u16, 3), photometric='rgb', tile=(32, 16), resolution=(72, 72), resolutionunit='NONE')
w('rgba16', img(u16, 4), photometric='rgb', extrasamples=['unassalpha'], compression='zlib', predictor=True)
a16 = img(u16, 4)
w('rgba16-separate-tiled', a16, photometric='rgb', extrasamples=['assocalpha'], planarconfig='separate', tile=(16, 16))
w('twin-rgba16', a16, photometric='rgb', extrasamples=['assocalpha'], rowsperstrip=7)
w('greyf', img('f', 1), photometric='minisblack')
w('grey16-miniswhite', img(u16, 1), photometric='miniswhite', rowsperstrip=5)
w('grey16-miniswhite-tiled-deflate', img(u16, 1), photometric='miniswhite', tile=(16, 16), compression='zlib')
w('greyf-miniswhite', img('f', 1), photometric='miniswhite', byteorder='>')
w('rgbf', img('f', 3), photometric='rgb', compression='zlib', extratags=iccTag)
w('rgbf-separate', img('f', 3), photometric='rgb', planarconfig='separate', byteorder='>')
w('rgbaf', img('f', 4), photometric='rgb', extrasamples=['unassalpha'], tile=(16, 16))
# left to FreeImage
w('u-grey-alpha8', img(u8, 2), photometric='minisblack', extrasamples=['unassalpha'])
w('u-int16', img(np.int16, 1), photometric='minisblack')
w('u-uint32', img(np.uint32, 1), photometric='minisblack')
w('u-double', img(np.float64, 1), photometric='minisblack')
w('u-rgb-extra', img(u8, 5), photometric='rgb', extrasamples=['unassalpha', 'unspecified'])
w('u-cmyk', img(u8, 4), photometric='separated')
w('u-lzma', img(u8, 3), photometric='rgb', compression='lzma')
w('u-ycbcr-none', img(u8, 3), photometric='ycbcr')
w('u-bilevel-tifffile', img(u8, 1) > 128)
)PY";

struct STiffTestMade
{
    const char* name;
    QStringList arguments; // ImageMagick's, before the output file
};

// The ImageMagick picture: smooth, so that JPEG stays close to it.
QStringList TiffTestPicture(const char* size = "53x37")
{
    return { QStringLiteral("-size"), QLatin1String(size), QStringLiteral("gradient:red-blue"),
             QStringLiteral("-fill"), QStringLiteral("yellow"), QStringLiteral("-draw"),
             QStringLiteral("circle 20,15 30,20"), QStringLiteral("-alpha"), QStringLiteral("off"),
             QStringLiteral("-depth"), QStringLiteral("8") };
}

class TiffDecode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // libtiff's messages for FreeImage's loads go where the program sends them
        MP_InstallFreeImageMessageHandler();
        ASSERT_TRUE(m_Dir.isValid());
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name + QStringLiteral(".tif")); }

    // tifffile's files, or a skip when python3-tifffile is missing.
    void MakeTifffileCases()
    {
        TestSupport::SChildOptions options;
        options.timeoutMs = 120000;
        const TestSupport::SChildRun p =
            TestSupport::RunChild(QStringLiteral("/usr/bin/python3"),
                                  { QStringLiteral("-c"), QString::fromUtf8(c_TiffTestScript), m_Dir.path() }, options);
        if (!p.started)
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(p.finished) << p.error.toStdString();
        if (p.err.contains("No module named"))
            GTEST_SKIP() << "python3-tifffile (scripts/deps) is not installed";
        ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();
    }

    bool MakeMagick(const char* name, const QStringList& arguments)
    {
        const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        if (convert.isEmpty())
            return false;
        const TestSupport::SChildRun p =
            TestSupport::RunChild(convert, arguments + QStringList{ Path(QLatin1String(name)) });
        EXPECT_TRUE(p.finished) << p.error.toStdString();
        EXPECT_EQ(p.exitCode, 0) << p.err.toStdString();
        return p.Ok();
    }

    // FreeImage's own writer: LZW with the horizontal or floating-point
    // predictor by default, PackBits, Deflate, JPEG of RGB.
    void MakeFreeImage(const char* name, FREE_IMAGE_TYPE type, int bpp, int flags)
    {
        FIBITMAP* rgb = FreeImage_Allocate(61, 29, 24);
        for (int y = 0; y < 29; ++y) {
            BYTE* line = FreeImage_GetScanLine(rgb, y);
            for (int x = 0; x < 61; ++x) {
                line[3 * x + FI_RGBA_RED] = BYTE(x * 4);
                line[3 * x + FI_RGBA_GREEN] = BYTE(y * 8 + (x & 3));
                line[3 * x + FI_RGBA_BLUE] = BYTE((x * y) & 0xff);
            }
        }
        FIBITMAP* b = type == FIT_RGB16    ? FreeImage_ConvertToRGB16(rgb)
                      : type == FIT_RGBA16 ? FreeImage_ConvertToRGBA16(rgb)
                      : type == FIT_RGBF ? FreeImage_ConvertToRGBF(rgb)
                      : type == FIT_UINT16 ? FreeImage_ConvertToUINT16(rgb)
                      : bpp == 8           ? FreeImage_ConvertTo8Bits(rgb)
                      : bpp == 32          ? FreeImage_ConvertTo32Bits(rgb)
                                           : FreeImage_Clone(rgb);
        FreeImage_Unload(rgb);
        ASSERT_NE(b, nullptr);
        FreeImage_SetDotsPerMeterX(b, 3937);
        FreeImage_SetDotsPerMeterY(b, 5000);
        const bool saved = FreeImage_Save(FIF_TIFF, b, QFile::encodeName(Path(QLatin1String(name))).constData(), flags);
        FreeImage_Unload(b);
        ASSERT_TRUE(saved) << name;
    }

    // YCbCr JPEG with 2 x 2 subsampling (as cameras and scanners write it),
    // in strips of 16 rows or tiles of 16 x 16, with an orientation tag.
    void MakeYCbCrJpeg(const char* name, bool tiled, uint16_t orientation)
    {
        constexpr uint32_t w = 53, h = 37, unit = 16;
        TIFF* out = TIFFOpen(QFile::encodeName(Path(QLatin1String(name))).constData(), "w");
        ASSERT_NE(out, nullptr);
        TIFFSetField(out, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(out, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(out, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(out, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(out, TIFFTAG_JPEGQUALITY, 90);
        TIFFSetField(out, TIFFTAG_ORIENTATION, orientation);
        if (tiled) {
            TIFFSetField(out, TIFFTAG_TILEWIDTH, unit);
            TIFFSetField(out, TIFFTAG_TILELENGTH, unit);
        } else {
            TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, unit);
        }
        auto pixel = [](uint32_t x, uint32_t y, BYTE* p) {
            p[0] = BYTE(x * 4);
            p[1] = BYTE(y * 6 + ((x / 8) & 1) * 40);
            p[2] = BYTE(255 - x * 3);
        };
        std::vector<BYTE> buffer(unit * (tiled ? unit : w) * 3);
        uint32_t index = 0;
        for (uint32_t y0 = 0; y0 < h; y0 += unit)
            for (uint32_t x0 = 0; x0 < (tiled ? w : 1); x0 += unit, ++index) {
                const uint32_t cols = tiled ? unit : w;
                for (uint32_t y = 0; y < unit; ++y)
                    for (uint32_t x = 0; x < cols; ++x)
                        pixel(std::min(x0 + x, w - 1), std::min(y0 + y, h - 1), &buffer[(y * cols + x) * 3]);
                const tmsize_t bytes = tmsize_t(cols * std::min(unit, tiled ? unit : h - y0) * 3);
                ASSERT_GE(tiled ? TIFFWriteEncodedTile(out, index, buffer.data(), bytes)
                                : TIFFWriteEncodedStrip(out, index, buffer.data(), bytes),
                          0);
            }
        TIFFClose(out);
    }

    QTemporaryDir m_Dir;
};

const char* const c_TiffTestValid[] = {
    "grey8", "grey8-miniswhite", "palette8", "palette8-narrow", "rgb8", "rgb8-separate", "rgba8-unassociated",
    "rgba8-associated", "rgba8-tiled-separate", "grey16", "grey16-tiled-deflate", "rgb16", "rgb16-bigendian-strips",
    "rgb16-deflate-predictor", "rgb16-separate", "rgb16-tiled", "rgba16", "rgba16-separate-tiled", "greyf", "rgbf",
    "rgbf-separate", "rgbaf",
};

// FreeImage refuses tiled files with separate planes: decoded here all the same.
bool TiffTestFreeImageRefuses(const QString& name)
{
    return name.contains(QStringLiteral("tiled-separate")) || name.contains(QStringLiteral("separate-tiled"));
}

} // namespace

TEST_F(TiffDecode, ValidFilesDecodeAsFreeImageLoadsThem)
{
    MakeTifffileCases();
    if (IsSkipped())
        return;
    QStringList names;
    for (const char* name : c_TiffTestValid)
        names << QLatin1String(name);

    const QStringList picture = TiffTestPicture();
    const STiffTestMade magick[] = {
        { "im-rgb8-lzw-predictor", picture + QStringList{ "-compress", "LZW", "-define", "tiff:predictor=2" } },
        { "im-rgb16-lzw", picture + QStringList{ "-depth", "16", "-compress", "LZW", "-define", "tiff:predictor=2" } },
        { "im-rgb8-packbits", picture + QStringList{ "-compress", "RLE" } },
        { "im-rgb16-lzw-tiled", picture + QStringList{ "-depth", "16", "-compress", "LZW", "-define",
                                                        "tiff:tile-geometry=16x16" } },
        { "im-rgb8-lzw-planes", picture + QStringList{ "-compress", "LZW", "-interlace", "Plane" } },
        { "im-jpeg-rgb", picture + QStringList{ "-compress", "JPEG", "-quality", "90" } },
        { "im-jpeg-rgb-tiled", picture + QStringList{ "-compress", "JPEG", "-define", "tiff:tile-geometry=16x16" } },
        { "im-jpeg-grey", picture + QStringList{ "-colorspace", "Gray", "-compress", "JPEG" } },
        { "im-rgba8-lzw", picture + QStringList{ "-alpha", "set", "-channel", "A", "-evaluate", "set", "60%",
                                                  "+channel", "-compress", "LZW" } },
        { "im-rgba16-associated", picture + QStringList{ "-alpha", "set", "-channel", "A", "-evaluate", "set", "30%",
                                                          "+channel", "-depth", "16", "-define",
                                                          "tiff:alpha=associated" } },
    };
    for (const STiffTestMade& m : magick)
        if (MakeMagick(m.name, m.arguments))
            names << QLatin1String(m.name);

    const struct
    {
        const char* name;
        bool tiled;
        uint16_t orientation;
    } ycbcr[] = {
        { "ycbcr-jpeg", false, ORIENTATION_TOPLEFT },      { "ycbcr-jpeg-tiled", true, ORIENTATION_TOPLEFT },
        { "ycbcr-jpeg-topright", false, ORIENTATION_TOPRIGHT }, { "ycbcr-jpeg-botright", true, ORIENTATION_BOTRIGHT },
        { "ycbcr-jpeg-botleft", false, ORIENTATION_BOTLEFT }, { "ycbcr-jpeg-lefttop", false, ORIENTATION_LEFTTOP },
        { "ycbcr-jpeg-rightbot", true, ORIENTATION_RIGHTBOT },
    };
    for (const auto& y : ycbcr) {
        MakeYCbCrJpeg(y.name, y.tiled, y.orientation);
        names << QLatin1String(y.name);
    }

    MakeFreeImage("fi-rgb16-lzw", FIT_RGB16, 48, TIFF_DEFAULT);
    MakeFreeImage("fi-rgbf-lzw", FIT_RGBF, 96, TIFF_DEFAULT);
    MakeFreeImage("fi-rgbf-deflate", FIT_RGBF, 96, TIFF_ADOBE_DEFLATE);
    MakeFreeImage("fi-grey16-packbits", FIT_UINT16, 16, TIFF_PACKBITS);
    MakeFreeImage("fi-grey8-packbits", FIT_BITMAP, 8, TIFF_PACKBITS);
    MakeFreeImage("fi-rgb8-jpeg", FIT_BITMAP, 24, TIFF_JPEG);
    MakeFreeImage("fi-rgba8-none", FIT_BITMAP, 32, TIFF_NONE);
    MakeFreeImage("fi-rgba16-none", FIT_RGBA16, 64, TIFF_NONE);
    MakeFreeImage("fi-rgb8-deflate", FIT_BITMAP, 24, TIFF_DEFLATE);
    names << QStringLiteral("fi-rgb16-lzw") << QStringLiteral("fi-rgbf-lzw") << QStringLiteral("fi-rgbf-deflate")
          << QStringLiteral("fi-grey16-packbits") << QStringLiteral("fi-grey8-packbits")
          << QStringLiteral("fi-rgb8-jpeg") << QStringLiteral("fi-rgba8-none") << QStringLiteral("fi-rgba16-none")
          << QStringLiteral("fi-rgb8-deflate");

    // a picture with an EXIF directory (exiv2 rewrites the file)
    ASSERT_TRUE(TestExif::WritePicture(Path(QStringLiteral("exif")), 61, 29, 5906,
                                       { { "Exif.Image.Make", "Tarvo" }, { "Exif.Photo.ExposureTime", "1/250" },
                                         { "Exif.Image.Orientation", "6" } }));
    names << QStringLiteral("exif");

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = TiffTestBytes(Path(name));
        ASSERT_FALSE(bytes.isEmpty());
        for (const int flags : { 0, int(FIF_LOAD_NOPIXELS) }) {
            SCOPED_TRACE(flags ? "header only" : "pixels");
            EOutcome outcome;
            QString reason;
            const TiffTestBitmap ours = TiffTestDecode(bytes, flags, &outcome, &reason);
            ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
            EXPECT_EQ(FreeImage_HasPixels(ours.get()), flags == 0);
            // FreeImage turns YCbCr JPEG by its orientation tag, this decoder
            // shows every TIFF as stored: against the file with the tag at 1
            const bool ycbcr = name.startsWith(QLatin1String("ycbcr"));
            const TiffTestBitmap ref =
                TiffTestReference(ycbcr ? TiffTestWithOrientation(bytes, ORIENTATION_TOPLEFT) : bytes, flags);
            if (TiffTestFreeImageRefuses(name)) {
                EXPECT_EQ(ref, nullptr);
                continue;
            }
            TiffTestExpectSame(ours.get(), ref.get());
        }
    }
}

// Tiled files with separate planes, which FreeImage refuses: the pixels
// FreeImage loads from the same picture written as interleaved strips.
TEST_F(TiffDecode, TiledSeparatePlanesMatchInterleavedStrips)
{
    MakeTifffileCases();
    if (IsSkipped())
        return;
    const QStringList pairs[] = {
        { "rgba8-tiled-separate", "twin-rgba8" },
        { "rgba16-separate-tiled", "twin-rgba16" },
    };
    for (const QStringList& pair : pairs) {
        SCOPED_TRACE(pair[0].toStdString());
        EOutcome outcome;
        QString reason;
        const TiffTestBitmap tiled = TiffTestDecode(TiffTestBytes(Path(pair[0])), 0, &outcome, &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        const TiffTestBitmap ref = TiffTestReference(TiffTestBytes(Path(pair[1])), 0);
        TiffTestExpectSame(tiled.get(), ref.get());
    }
}

namespace {

// The samples of a grey bitmap (16-bit or float), row by row from the top.
template <typename T>
std::vector<T> TiffTestSamples(FIBITMAP* b)
{
    std::vector<T> out;
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    for (int y = h - 1; y >= 0; --y) {
        const T* line = reinterpret_cast<const T*>(FreeImage_GetScanLine(b, y));
        out.insert(out.end(), line, line + w);
    }
    return out;
}

QByteArray TiffTestFixture(const char* name)
{
    return TiffTestBytes(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/decode/") + QLatin1String(name));
}

} // namespace

// Min-is-white grey: 0 is white. FreeImage inverts only the palette of 8-bit
// grey and shows 16-bit grey as a negative; here both come out with white
// high, floats as 1 - v.
TEST_F(TiffDecode, MinIsWhiteGreyComesOutWithWhiteHigh)
{
    // stored: left half 0 (white), right half 65535 (black)
    {
        EOutcome outcome;
        QString reason;
        const TiffTestBitmap ours = TiffTestDecode(TiffTestFixture("tiff_grey16_miniswhite_32x16.tif"), 0, &outcome,
                                                   &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        ASSERT_EQ(FreeImage_GetImageType(ours.get()), FIT_UINT16);
        ASSERT_EQ(FreeImage_GetWidth(ours.get()), 32u);
        ASSERT_EQ(FreeImage_GetHeight(ours.get()), 16u);
        const std::vector<uint16_t> v = TiffTestSamples<uint16_t>(ours.get());
        int wrong = 0;
        for (size_t i = 0; i < v.size(); ++i)
            wrong += v[i] != (i % 32 < 16 ? 65535 : 0);
        EXPECT_EQ(wrong, 0) << "first row starts " << v[0] << ", ends " << v[31];
    }
    // random samples, strips and deflated tiles, floats: against FreeImage's
    // samples as stored
    MakeTifffileCases();
    if (IsSkipped())
        return;
    for (const char* name : { "grey16-miniswhite", "grey16-miniswhite-tiled-deflate", "greyf-miniswhite" }) {
        SCOPED_TRACE(name);
        const QByteArray bytes = TiffTestBytes(Path(QLatin1String(name)));
        EOutcome outcome;
        QString reason;
        const TiffTestBitmap ours = TiffTestDecode(bytes, 0, &outcome, &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        const TiffTestBitmap stored = TiffTestReference(bytes, 0);
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(ours.get()), FreeImage_GetImageType(stored.get()));
        int wrong = 0;
        if (FreeImage_GetImageType(ours.get()) == FIT_UINT16) {
            const std::vector<uint16_t> a = TiffTestSamples<uint16_t>(ours.get());
            const std::vector<uint16_t> b = TiffTestSamples<uint16_t>(stored.get());
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                wrong += a[i] != 65535 - b[i];
        } else {
            const std::vector<float> a = TiffTestSamples<float>(ours.get());
            const std::vector<float> b = TiffTestSamples<float>(stored.get());
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                wrong += a[i] != 1.0f - b[i];
        }
        EXPECT_EQ(wrong, 0);
    }
}

// YCbCr JPEG with an orientation tag is shown as stored, like every other
// TIFF: the pixels of the same file with the tag at 1 (FreeImage turned
// orientations 2 to 4), also through the program's load path.
TEST_F(TiffDecode, YCbCrJpegIsShownAsStoredWhateverItsOrientation)
{
    const struct
    {
        const char* file;
    } cases[] = { { "t_ycbcr_jpeg_orient2.tif" }, { "t_ycbcr_jpeg_orient5.tif" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = TiffTestFixture(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        const QByteArray upright = TiffTestWithOrientation(bytes, ORIENTATION_TOPLEFT);
        ASSERT_NE(upright, bytes);
        EOutcome outcome;
        QString reason;
        const TiffTestBitmap ours = TiffTestDecode(bytes, 0, &outcome, &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        const TiffTestBitmap oursUpright = TiffTestDecode(upright, 0, &outcome, &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        TiffTestExpectSame(ours.get(), oursUpright.get());
        TiffTestExpectSame(ours.get(), TiffTestReference(upright, 0).get());
        // and so through the program's load path with its orientation step
        const TiffTestBitmap loaded(RotateByExifOrientation(LoadImageToFiBitmap(
            QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/decode/") + QLatin1String(c.file), nullptr)));
        TiffTestExpectSame(loaded.get(), oursUpright.get());
    }
}

namespace {

// Sets the engine's thread count for a scope.
class CTiffTestThreads
{
public:
    explicit CTiffTestThreads(int count) : m_Before(MP_GetThreadCount()) { MP_InitThreadCount(count); }
    ~CTiffTestThreads() { MP_InitThreadCount(m_Before); }

private:
    int m_Before;
};

// Writes the pixels of an open file of w x h in tiles or scanlines of
// c.unit (planes one after another when c.separate), each sample of bytes
// made by put(at, x, y, sample), x and y within the image. libtiff codes the
// buffer in place: every unit is made again.
template <typename TCase, typename TPut>
bool TiffTestWritePixels(TIFF* out, uint32_t w, uint32_t h, const TCase& c, int bytes, const TPut& put)
{
    const int planes = c.separate ? c.samples : 1, perPixel = c.separate ? 1 : c.samples;
    bool ok = true;
    if (c.tiled) {
        std::vector<uint8_t> tile(size_t(c.unit) * c.unit * perPixel * bytes);
        for (int p = 0; p < planes && ok; ++p)
            for (uint32_t y0 = 0; y0 < h && ok; y0 += c.unit)
                for (uint32_t x0 = 0; x0 < w && ok; x0 += c.unit) {
                    for (uint32_t y = 0; y < c.unit; ++y)
                        for (uint32_t x = 0; x < c.unit; ++x)
                            for (int s = 0; s < perPixel; ++s)
                                put(&tile[((size_t(y) * c.unit + x) * perPixel + s) * bytes],
                                    std::min(x0 + x, w - 1), std::min(y0 + y, h - 1), c.separate ? p : s);
                    ok = TIFFWriteTile(out, tile.data(), x0, y0, 0, uint16_t(p)) >= 0;
                }
        return ok;
    }
    std::vector<uint8_t> row(size_t(w) * perPixel * bytes);
    for (int p = 0; p < planes && ok; ++p)
        for (uint32_t y = 0; y < h && ok; ++y) {
            for (uint32_t x = 0; x < w; ++x)
                for (int s = 0; s < perPixel; ++s)
                    put(&row[(size_t(x) * perPixel + s) * bytes], x, y, c.separate ? p : s);
            ok = TIFFWriteScanline(out, row.data(), y, uint16_t(p)) >= 0;
        }
    return ok;
}

// A large file of many strips or tiles, written with libtiff.
struct STiffTestLarge
{
    const char* name;
    uint16_t photometric, samples, bits, compression;
    uint32_t unit; // rows per strip, or tile side when tiled
    bool tiled, separate, bigEndian;
    bool freeImageReads; // FreeImage refuses tiled files with separate planes
};

bool TiffTestWriteLarge(const QString& path, const STiffTestLarge& c, uint32_t w, uint32_t h)
{
    TIFF* out = TIFFOpen(QFile::encodeName(path).constData(), c.bigEndian ? "wb" : "wl");
    if (!out)
        return false;
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, c.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, c.photometric);
    if (c.samples == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(out, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (c.compression == COMPRESSION_ADOBE_DEFLATE || c.compression == COMPRESSION_LZW)
        TIFFSetField(out, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (c.photometric == PHOTOMETRIC_YCBCR) {
        TIFFSetField(out, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(out, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(out, TIFFTAG_JPEGQUALITY, 90);
    }
    if (c.tiled) {
        TIFFSetField(out, TIFFTAG_TILEWIDTH, c.unit);
        TIFFSetField(out, TIFFTAG_TILELENGTH, c.unit);
    } else {
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, c.unit);
    }
    // smooth enough for JPEG, different in every strip and tile
    auto sample = [&](uint32_t x, uint32_t y, int s) -> uint32_t {
        const uint32_t v = (x * 3 + y * 5 + uint32_t(s) * 71 + ((x / 64 + y / 64) % 5) * 40) % 1021;
        return c.bits == 8 ? v / 4 : v * 64 + (x * 7 + y) % 64;
    };
    const int bytes = c.bits / 8;
    const bool ok = TiffTestWritePixels(out, w, h, c, bytes, [&](uint8_t* at, uint32_t x, uint32_t y, int s) {
        const uint32_t v = sample(x, y, s);
        const uint16_t v16 = uint16_t(v);
        if (bytes == 1)
            *at = uint8_t(v);
        else
            std::memcpy(at, &v16, 2);
    });
    TIFFClose(out);
    return ok;
}

} // namespace

// Large files go in bands of strips or tiles over several threads, each with
// a libtiff handle of its own: the same bitmap as on one thread and as
// FreeImage's, for uncompressed strips taken straight from the file (in both
// byte orders), compressed strips, and tiles of several codings; also while
// the engine's calculation is cancelled (its pool then runs no band).
TEST_F(TiffDecode, LargeFilesDecodeInBandsAsOnOneThread)
{
    constexpr uint32_t w = 1200, h = 900; // at least 2 MB decoded: two bands or more
    const STiffTestLarge cases[] = {
        { "strips-none-rgb16-bigendian", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_NONE, 1, false, false, true, true },
        { "strips-none-rgb8", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, 3, false, false, false, true },
        { "strips-none-grey16-miniswhite", PHOTOMETRIC_MINISWHITE, 1, 16, COMPRESSION_NONE, 2, false, false, false,
          false },
        { "strips-deflate-rgb16", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_ADOBE_DEFLATE, 4, false, false, false, true },
        { "tiles-lzw-rgba16", PHOTOMETRIC_RGB, 4, 16, COMPRESSION_LZW, 64, true, false, false, true },
        { "tiles-none-rgb16-separate", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_NONE, 64, true, true, true, false },
        { "tiles-jpeg-ycbcr", PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_JPEG, 64, true, false, false, true },
    };
    for (const STiffTestLarge& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QLatin1String(c.name));
        ASSERT_TRUE(TiffTestWriteLarge(path, c, w, h));
        const QByteArray bytes = TiffTestBytes(path);
        EOutcome outcome;
        QString reason;
        TiffTestBitmap one, bands;
        {
            CTiffTestThreads threads(1);
            one = TiffTestDecode(bytes, 0, &outcome, &reason);
            ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        }
        {
            CTiffTestThreads threads(4);
            bands = TiffTestDecode(bytes, 0, &outcome, &reason);
            ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        }
        TiffTestExpectSame(bands.get(), one.get());
        if (c.freeImageReads)
            TiffTestExpectSame(bands.get(), TiffTestReference(bytes, 0).get());
        // a cancelled calculation stops the engine's bands, never a load
        {
            CTiffTestThreads threads(4);
            MP_UI_SetCalcAbort(1);
            const TiffTestBitmap whileAborted = TiffTestDecode(bytes, 0, &outcome, &reason);
            MP_UI_SetCalcAbort(0);
            ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
            TiffTestExpectSame(whileAborted.get(), one.get());
        }
    }
}

// The decoders' bitmap with pixels left uncleared: what FreeImage allocates
// for the same kind (header, palette, masks, pitch), its pixels where
// FreeImage's functions look for them, inside the block FreeImage_Unload
// frees with its profile and metadata, and the padding at the end of each
// scan line cleared even where the heap hands out used memory.
TEST(FreeImageUnclearedBitmap, IsFreeImagesBitmapWithThePaddingCleared)
{
    const struct
    {
        FREE_IMAGE_TYPE type;
        int width, height, bpp;
        unsigned red, green, blue;
    } cases[] = {
        { FIT_BITMAP, 53, 7, 8, 0, 0, 0 },
        { FIT_BITMAP, 53, 7, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK },
        { FIT_BITMAP, 53, 7, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK },
        { FIT_BITMAP, 53, 7, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK },
        { FIT_UINT16, 53, 7, 16, 0, 0, 0 },
        { FIT_FLOAT, 53, 7, 32, 0, 0, 0 },
        { FIT_RGB16, 53, 7, 48, 0, 0, 0 },
        { FIT_RGBA16, 53, 7, 64, 0, 0, 0 },
        { FIT_RGBF, 53, 7, 96, 0, 0, 0 },
        { FIT_RGBAF, 53, 7, 128, 0, 0, 0 },
        { FIT_BITMAP, 1001, 997, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK }, // a huge-page block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.width << " x " << c.height << ", " << c.bpp);
        const TiffTestBitmap ref(
            FreeImage_AllocateHeaderT(FALSE, c.type, c.width, c.height, c.bpp, c.red, c.green, c.blue));
        ASSERT_NE(ref, nullptr);
        const size_t bytes = size_t(FreeImage_GetPitch(ref.get())) * FreeImage_GetHeight(ref.get()) + 512;
        // used memory of about the block's size, given back to the heap first
        void* volatile used = std::malloc(bytes);
        ASSERT_NE(used, nullptr);
        std::memset(used, 0xa5, bytes);
        std::free(used);
        const TiffTestBitmap ours(AllocateBitmapUncleared(c.type, c.width, c.height, c.bpp, c.red, c.green, c.blue));
        ASSERT_NE(ours, nullptr);
        ASSERT_TRUE(FreeImage_HasPixels(ours.get()));
        EXPECT_EQ(FreeImage_GetPitch(ours.get()), FreeImage_GetPitch(ref.get()));
        EXPECT_EQ(std::memcmp(FreeImage_GetInfoHeader(ours.get()), FreeImage_GetInfoHeader(ref.get()),
                              sizeof(BITMAPINFOHEADER)),
                  0);
        BYTE* bits = FreeImage_GetBits(ours.get());
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bits) % 16, 0u);
        const unsigned line = FreeImage_GetLine(ours.get()), pitch = FreeImage_GetPitch(ours.get());
        int dirty = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(ours.get()); ++y) {
            EXPECT_EQ(FreeImage_GetScanLine(ours.get(), int(y)), bits + size_t(y) * pitch);
            for (unsigned i = line; i < pitch; ++i)
                dirty += bits[size_t(y) * pitch + i] != 0;
            // every pixel byte is the caller's to write
            std::memset(bits + size_t(y) * pitch, 0x3c, line);
        }
        EXPECT_EQ(dirty, 0);
        // the whole bitmap behaves as FreeImage's own: every pixel written
        // into the reference too, the two are the same, a clone of ours too
        for (unsigned y = 0; y < FreeImage_GetHeight(ref.get()); ++y)
            std::memset(FreeImage_GetScanLine(ref.get(), int(y)), 0x3c, line);
        TiffTestExpectSame(ours.get(), ref.get());
        const TiffTestBitmap clone(FreeImage_Clone(ours.get()));
        TiffTestExpectSame(clone.get(), ref.get());
        // a profile and metadata, freed with the bitmap
        const char profile[40] = "profile";
        ASSERT_NE(FreeImage_CreateICCProfile(ours.get(), const_cast<char*>(profile), long(sizeof(profile))), nullptr);
        ASSERT_TRUE(FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, ours.get(), "Comment", "uncleared"));
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, ours.get()), 1u);
    }
}

TEST_F(TiffDecode, LayoutsLeftToFreeImageAreUnsupported)
{
    MakeTifffileCases();
    if (IsSkipped())
        return;
    QStringList names = { "u-grey-alpha8", "u-int16", "u-uint32", "u-double", "u-rgb-extra",
                          "u-cmyk", "u-lzma", "u-ycbcr-none", "u-bilevel-tifffile" };
    const QStringList picture = TiffTestPicture();
    const STiffTestMade magick[] = {
        { "u-bilevel", picture + QStringList{ "-monochrome", "-depth", "1" } },
        { "u-grey4", picture + QStringList{ "-colorspace", "Gray", "-depth", "4" } },
        { "u-cmyk-lzw", picture + QStringList{ "-colorspace", "CMYK", "-compress", "LZW" } },
        { "u-lab", picture + QStringList{ "-colorspace", "Lab" } },
    };
    for (const STiffTestMade& m : magick)
        if (MakeMagick(m.name, m.arguments))
            names << QLatin1String(m.name);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = TiffTestBytes(Path(name));
        ASSERT_FALSE(bytes.isEmpty());
        for (const int flags : { 0, int(FIF_LOAD_NOPIXELS) }) {
            EOutcome outcome;
            QString reason;
            const TiffTestBitmap ours = TiffTestDecode(bytes, flags, &outcome, &reason);
            EXPECT_EQ(outcome, EOutcome::Unsupported) << reason.toStdString();
            EXPECT_EQ(ours, nullptr);
        }
    }
}

// ---- Half floats -----------------------------------------------------------------------

namespace {

// Halves that matter and their exact value as a float: zeros of both signs,
// subnormals, the smallest normal, the largest finite, infinities, NaNs
// (quiet and signalling, their payload kept, as numpy widens them).
const struct
{
    uint16_t half;
    uint32_t floatBits;
} c_TiffTestHalves[] = {
    { 0x0000, 0x00000000 }, { 0x8000, 0x80000000 }, { 0x0001, 0x33800000 }, { 0x8001, 0xb3800000 },
    { 0x0200, 0x38000000 }, { 0x03ff, 0x387fc000 }, { 0x0400, 0x38800000 }, { 0x3c00, 0x3f800000 },
    { 0xc000, 0xc0000000 }, { 0x3555, 0x3eaaa000 }, { 0x7bff, 0x477fe000 }, { 0xfbff, 0xc77fe000 },
    { 0x7c00, 0x7f800000 }, { 0xfc00, 0xff800000 }, { 0x7e00, 0x7fc00000 }, { 0x7d01, 0x7fa02000 },
    { 0xfe01, 0xffc02000 },
};

// Sample s of pixel (x, y): every seventh one of the halves above, the
// others spread over all 65,536 codes.
uint16_t TiffTestHalfAt(uint32_t x, uint32_t y, uint32_t w, int samples, int s)
{
    const uint32_t i = (y * w + x) * uint32_t(samples) + uint32_t(s);
    if (i % 7 == 0)
        return c_TiffTestHalves[(i / 7) % std::size(c_TiffTestHalves)].half;
    return uint16_t((i * 2654435761u) >> 11);
}

uint32_t TiffTestHalfBits(uint16_t h)
{
    for (const auto& k : c_TiffTestHalves)
        if (k.half == h)
            return k.floatBits;
    Imath::half v;
    v.setBits(h);
    const float f = v;
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

QByteArray TiffTestDeflate(const QByteArray& raw, int level);

struct STiffTestHalfCase
{
    const char* name;
    uint16_t photometric, samples, compression, predictor;
    bool tiled, separate, bigEndian;
    FREE_IMAGE_TYPE type; // of the decoded bitmap
    uint32_t width = 41, height = 29, unit = 8; // rows per strip, or tile side (a multiple of 16)
    uint16_t subH = 1, subV = 1; // YCbCr subsampling (0: no field)
};

// Rows of halves (contiguous samples) under the floating-point predictor as
// TIFF Technical Note 3 gives it: each row's bytes in planes, the most
// significant first, each byte less the one a pixel before; deflated.
QByteArray TiffTestFloatPredicted(const std::vector<uint16_t>& halves, int rowSamples, int samples)
{
    QByteArray coded;
    for (size_t start = 0; start < halves.size(); start += size_t(rowSamples)) {
        QByteArray row(2 * rowSamples, '\0');
        for (int i = 0; i < rowSamples; ++i) {
            row[i] = char(halves[start + size_t(i)] >> 8);
            row[rowSamples + i] = char(halves[start + size_t(i)] & 0xff);
        }
        for (int j = int(row.size()) - 1; j >= samples; --j)
            row[j] = char(uint8_t(row[j]) - uint8_t(row[j - samples]));
        coded += row;
    }
    return TiffTestDeflate(coded, 6);
}

// The case's samples (TiffTestHalfAt) written with libtiff as halves, or
// (floats) as the same values in 32-bit floats. libtiff 4.5 writes the
// floating-point predictor of a big-endian file with the samples' bytes
// reversed: such strips are coded here (the floats then little-endian).
bool TiffTestWriteHalves(const QString& path, const STiffTestHalfCase& c, bool floats = false)
{
    const bool ownPredictor = c.bigEndian && c.predictor == PREDICTOR_FLOATINGPOINT;
    if (ownPredictor && (c.tiled || c.separate || c.compression != COMPRESSION_ADOBE_DEFLATE))
        return false;
    TIFF* out = TIFFOpen(QFile::encodeName(path).constData(), c.bigEndian && !(ownPredictor && floats) ? "wb" : "wl");
    if (!out)
        return false;
    const uint32_t w = c.width, h = c.height;
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, floats ? 32 : 16);
    TIFFSetField(out, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, c.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, c.photometric);
    if (c.predictor != PREDICTOR_NONE)
        TIFFSetField(out, TIFFTAG_PREDICTOR, c.predictor);
    const int extras = c.photometric == PHOTOMETRIC_RGB || c.photometric == PHOTOMETRIC_YCBCR ? c.samples - 3
                       : c.photometric == PHOTOMETRIC_SEPARATED                              ? c.samples - 4
                                                                                             : c.samples - 1;
    if (extras > 0 && extras < 8) {
        const uint16_t kinds[8] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(out, TIFFTAG_EXTRASAMPLES, uint16_t(extras), kinds);
    }
    std::vector<uint16_t> map;
    if (c.photometric == PHOTOMETRIC_PALETTE) {
        map.resize(size_t(3) << 16);
        TIFFSetField(out, TIFFTAG_COLORMAP, map.data(), map.data() + 65536, map.data() + 2 * 65536);
    }
    if (c.photometric == PHOTOMETRIC_YCBCR && c.subH)
        TIFFSetField(out, TIFFTAG_YCBCRSUBSAMPLING, c.subH, c.subV);
    if (c.tiled) {
        TIFFSetField(out, TIFFTAG_TILEWIDTH, c.unit);
        TIFFSetField(out, TIFFTAG_TILELENGTH, c.unit);
    } else {
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, c.unit);
    }
    const int bytes = floats ? 4 : 2;
    auto put = [&](uint8_t* at, uint32_t x, uint32_t y, int s) {
        const uint16_t v = TiffTestHalfAt(x, y, w, c.samples, s);
        const uint32_t f = TiffTestHalfBits(v);
        std::memcpy(at, floats ? static_cast<const void*>(&f) : static_cast<const void*>(&v), size_t(bytes));
    };
    bool ok = true;
    if (ownPredictor && !floats) {
        for (uint32_t y0 = 0; y0 < h && ok; y0 += c.unit) {
            std::vector<uint16_t> strip;
            for (uint32_t y = y0; y < std::min(h, y0 + c.unit); ++y)
                for (uint32_t x = 0; x < w; ++x)
                    for (int s = 0; s < c.samples; ++s)
                        strip.push_back(TiffTestHalfAt(x, y, w, c.samples, s));
            const QByteArray coded = TiffTestFloatPredicted(strip, int(w) * c.samples, c.samples);
            ok = !coded.isEmpty() && TIFFWriteRawStrip(out, y0 / c.unit, const_cast<char*>(coded.constData()),
                                                       tmsize_t(coded.size())) == tmsize_t(coded.size());
        }
    } else {
        ok = TiffTestWritePixels(out, w, h, c, bytes, put);
    }
    TIFFClose(out);
    return ok;
}

// Samples of the bitmap that are not the case's halves as floats (grey
// min-is-white as 1 - v, as 32-bit floats are decoded): a note on the first
// of them, empty when there are none.
std::string TiffTestHalvesDiffer(FIBITMAP* b, const STiffTestHalfCase& c)
{
    if (!b || FreeImage_GetImageType(b) != c.type || FreeImage_GetWidth(b) != c.width ||
        FreeImage_GetHeight(b) != c.height || FreeImage_GetBPP(b) != 32u * c.samples)
        return "not a bitmap of the case's type and size";
    const bool invert = c.photometric == PHOTOMETRIC_MINISWHITE && c.samples == 1;
    int wrong = 0;
    std::string first;
    for (uint32_t y = 0; y < c.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(b, int(c.height - 1 - y));
        for (uint32_t x = 0; x < c.width; ++x)
            for (int s = 0; s < c.samples; ++s) {
                const uint16_t h = TiffTestHalfAt(x, y, c.width, c.samples, s);
                uint32_t want = TiffTestHalfBits(h), got;
                if (invert) {
                    float f;
                    std::memcpy(&f, &want, 4);
                    f = 1.0f - f;
                    std::memcpy(&want, &f, 4);
                }
                std::memcpy(&got, line + (size_t(x) * c.samples + s) * 4, 4);
                if (got != want && wrong++ == 0) {
                    char note[120];
                    std::snprintf(note, sizeof note, "pixel %u, %u sample %d: half 0x%04x gave 0x%08x, not 0x%08x", x,
                                  y, s, h, got, want);
                    first = note;
                }
            }
    }
    return wrong ? std::to_string(wrong) + " samples differ; first " + first : std::string();
}

const STiffTestHalfCase c_TiffTestHalfCases[] = {
    { "grey-none", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_FLOAT },
    { "grey-none-bigendian", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_NONE, PREDICTOR_NONE, false, false, true,
      FIT_FLOAT },
    { "grey-lzw-horizontal-bigendian", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false,
      false, true, FIT_FLOAT },
    { "grey-miniswhite-deflate-float-tiled", PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_ADOBE_DEFLATE,
      PREDICTOR_FLOATINGPOINT, true, false, false, FIT_FLOAT, 41, 29, 16 },
    { "grey-miniswhite-none", PHOTOMETRIC_MINISWHITE, 1, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false,
      FIT_FLOAT },
    { "rgb-none", PHOTOMETRIC_RGB, 3, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_RGBF },
    { "rgb-none-separate-bigendian", PHOTOMETRIC_RGB, 3, COMPRESSION_NONE, PREDICTOR_NONE, false, true, true,
      FIT_RGBF },
    { "rgb-deflate-float", PHOTOMETRIC_RGB, 3, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT, false, false, false,
      FIT_RGBF },
    { "rgb-deflate-float-bigendian", PHOTOMETRIC_RGB, 3, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT, false,
      false, true, FIT_RGBF },
    { "grey-deflate-float-bigendian", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT,
      false, false, true, FIT_FLOAT },
    { "rgb-deflate-horizontal-bigendian", PHOTOMETRIC_RGB, 3, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, false,
      false, true, FIT_RGBF },
    { "rgb-deflate", PHOTOMETRIC_RGB, 3, COMPRESSION_DEFLATE, PREDICTOR_NONE, false, false, false, FIT_RGBF },
    { "rgb-lzw-float-tiled", PHOTOMETRIC_RGB, 3, COMPRESSION_LZW, PREDICTOR_FLOATINGPOINT, true, false, false,
      FIT_RGBF, 41, 29, 16 },
    { "rgb-packbits-tiled-separate", PHOTOMETRIC_RGB, 3, COMPRESSION_PACKBITS, PREDICTOR_NONE, true, true, false,
      FIT_RGBF, 41, 29, 16 },
    { "rgba-none-tiled-separate-bigendian", PHOTOMETRIC_RGB, 4, COMPRESSION_NONE, PREDICTOR_NONE, true, true, true,
      FIT_RGBAF, 41, 29, 16 },
    { "rgba-deflate-horizontal", PHOTOMETRIC_RGB, 4, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, false, false,
      false, FIT_RGBAF },
    { "rgba-lzw-float-separate", PHOTOMETRIC_RGB, 4, COMPRESSION_LZW, PREDICTOR_FLOATINGPOINT, false, true, false,
      FIT_RGBAF },
    { "minisblack3-none", PHOTOMETRIC_MINISBLACK, 3, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_RGBF },
    { "minisblack3-deflate-float-tiled", PHOTOMETRIC_MINISBLACK, 3, COMPRESSION_ADOBE_DEFLATE,
      PREDICTOR_FLOATINGPOINT, true, false, false, FIT_RGBF, 41, 29, 16 },
    { "miniswhite3-lzw-horizontal-separate", PHOTOMETRIC_MINISWHITE, 3, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false,
      true, false, FIT_RGBF },
    { "miniswhite3-none-bigendian", PHOTOMETRIC_MINISWHITE, 3, COMPRESSION_NONE, PREDICTOR_NONE, false, false, true,
      FIT_RGBF },
    // large enough for bands of strips and tiles on several threads
    { "rgb-deflate-float-large", PHOTOMETRIC_RGB, 3, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT, false, false,
      false, FIT_RGBF, 700, 600, 16 },
    { "grey-none-tiled-large-bigendian", PHOTOMETRIC_MINISBLACK, 1, COMPRESSION_NONE, PREDICTOR_NONE, true, false,
      true, FIT_FLOAT, 1100, 900, 64 },
};

} // namespace

// Half-float TIFFs of every layout the decoder takes for 16- and 32-bit
// samples: each half exactly as a float, mapped as the same values in 32-bit
// floats are (through the program's load path, FreeImage's where it takes the
// 32-bit layout), also header-only; the file check takes them, and a last
// strip or tile whose byte count falls short is refused.
TEST_F(TiffDecode, HalfFloatLayoutsDecodeToTheirExactValues)
{
    CTiffTestThreads threads(4);
    for (const STiffTestHalfCase& c : c_TiffTestHalfCases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QLatin1String(c.name));
        ASSERT_TRUE(TiffTestWriteHalves(path, c));
        const QByteArray bytes = TiffTestBytes(path);
        EOutcome outcome;
        QString reason;
        const TiffTestBitmap ours = TiffTestDecode(bytes, 0, &outcome, &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        const std::string differ = TiffTestHalvesDiffer(ours.get(), c);
        EXPECT_TRUE(differ.empty()) << differ;
        const TiffTestBitmap header = TiffTestDecode(bytes, FIF_LOAD_NOPIXELS, &outcome, &reason);
        ASSERT_EQ(outcome, EOutcome::Decoded) << reason.toStdString();
        EXPECT_FALSE(FreeImage_HasPixels(header.get()));
        EXPECT_EQ(FreeImage_GetImageType(header.get()), c.type);
        EXPECT_EQ(FreeImage_GetBPP(header.get()), 32u * c.samples);

        // the load path: the file check, then this decoder
        const TiffTestBitmap loaded(LoadImageToFiBitmap(path, nullptr));
        ASSERT_NE(loaded, nullptr) << LastImageLoadError().toStdString();
        TiffTestExpectSame(loaded.get(), ours.get());
        // the same values as 32-bit floats (FreeImage refuses tiled planes)
        if (!(c.tiled && c.separate)) {
            const QString floatPath = Path(QLatin1String(c.name) + QStringLiteral("-float32"));
            ASSERT_TRUE(TiffTestWriteHalves(floatPath, c, true));
            const TiffTestBitmap floats(LoadImageToFiBitmap(floatPath, nullptr));
            ASSERT_NE(floats, nullptr) << LastImageLoadError().toStdString();
            TiffTestExpectSame(ours.get(), floats.get());
        }
        // the file check weighs the samples as 16 bits: it takes the file
        // and gives at least its pixels, and refuses it when the last
        // uncompressed unit lacks its last bytes, as the decoder does
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            qint64 pixels = 0;
            EXPECT_TRUE(ImageFileCheck::CheckStructure(f.handle(), f.size(), FIF_TIFF, false, &reason, &pixels))
                << reason.toStdString();
            EXPECT_TRUE(pixels < 0 || pixels >= qint64(c.width) * c.height) << pixels;
        }
        if (c.bigEndian)
            continue;
        QByteArray cut = bytes;
        const qsizetype field = TiffTestTagField(cut, c.tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS);
        ASSERT_GE(field, 0);
        const int type = TiffTestLE16(cut, field - 6), size = type == TIFF_SHORT ? 2 : 4;
        ASSERT_TRUE(type == TIFF_SHORT || type == TIFF_LONG) << type;
        const uint32_t units = TiffTestLE32(cut, field - 4);
        const qsizetype at = (qint64(units) * size <= 4 ? field : qsizetype(TiffTestLE32(cut, field))) +
                             qsizetype(units - 1) * size;
        const uint32_t count = size == 2 ? TiffTestLE16(cut, at) : TiffTestLE32(cut, at);
        for (int k = 0; k < size; ++k)
            cut[at + k] = char(((count / 2) >> (8 * k)) & 0xff);
        const QString cutPath = Path(QLatin1String(c.name) + QStringLiteral("-cut"));
        {
            QFile f(cutPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(cut), cut.size());
        }
        if (c.compression == COMPRESSION_NONE) {
            QFile f(cutPath);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(ImageFileCheck::CheckStructure(f.handle(), f.size(), FIF_TIFF, false, &reason));
        }
        EXPECT_EQ(LoadImageToFiBitmap(cutPath, nullptr), nullptr);
        EXPECT_TRUE(LastImageLoadError().contains(QFileInfo(cutPath).fileName())) << LastImageLoadError().toStdString();
    }
}

// Half-float layouts this decoder does not read are refused, with the
// reason, never handed to FreeImage (which reads most of them wrong).
TEST_F(TiffDecode, HalfFloatLayoutsNotReadAreRefusedWithTheirReason)
{
    std::vector<STiffTestHalfCase> cases = {
        { "grey-alpha", PHOTOMETRIC_MINISBLACK, 2, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        { "minisblack4", PHOTOMETRIC_MINISBLACK, 4, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false,
          FIT_UNKNOWN },
        { "palette", PHOTOMETRIC_PALETTE, 1, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        { "palette3", PHOTOMETRIC_PALETTE, 3, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        { "cmyk", PHOTOMETRIC_SEPARATED, 4, COMPRESSION_LZW, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        { "ycbcr", PHOTOMETRIC_YCBCR, 3, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        { "rgb-extra", PHOTOMETRIC_RGB, 5, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        // libtiff sizes no strip of contiguous YCbCr with other than three
        // samples, and opens no such file (subsampling given or not)
        { "ycbcr-alpha", PHOTOMETRIC_YCBCR, 4, COMPRESSION_NONE, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN },
        { "ycbcr-alpha-lzw-no-subsampling", PHOTOMETRIC_YCBCR, 4, COMPRESSION_LZW, PREDICTOR_NONE, false, false, false,
          FIT_UNKNOWN, 41, 29, 8, 0, 0 },
        { "ycbcr-alpha-big-endian", PHOTOMETRIC_YCBCR, 4, COMPRESSION_NONE, PREDICTOR_NONE, false, false, true,
          FIT_UNKNOWN },
    };
    if (TIFFIsCODECConfigured(COMPRESSION_LZMA))
        cases.push_back(
            { "rgb-lzma", PHOTOMETRIC_RGB, 3, COMPRESSION_LZMA, PREDICTOR_NONE, false, false, false, FIT_UNKNOWN });
    for (const STiffTestHalfCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("refused-") + QLatin1String(c.name));
        ASSERT_TRUE(TiffTestWriteHalves(path, c));
        const QByteArray bytes = TiffTestBytes(path);
        for (const int flags : { 0, int(FIF_LOAD_NOPIXELS) }) {
            EOutcome outcome;
            QString reason;
            const TiffTestBitmap ours = TiffTestDecode(bytes, flags, &outcome, &reason);
            EXPECT_EQ(outcome, EOutcome::Damaged);
            EXPECT_EQ(ours, nullptr);
            EXPECT_TRUE(reason.startsWith(QStringLiteral("16-Bit-Gleitkommawerte mit %1 Kanälen").arg(c.samples)))
                << reason.toStdString();
        }
        EXPECT_EQ(LoadImageToFiBitmap(path, nullptr), nullptr);
        EXPECT_TRUE(LastImageLoadError().contains(QFileInfo(path).fileName()) &&
                    LastImageLoadError().contains(QStringLiteral("16-Bit-Gleitkommawerte")))
            << LastImageLoadError().toStdString();
    }
}

// ---- Damaged and hostile files -------------------------------------------------------

namespace {

enum ETiffTestChild
{
    eTiffChildDecoded = 10,
    eTiffChildUnsupported,
    eTiffChildDamaged,
    eTiffChildDamagedNoReason,
    eTiffChildOther
};

// Decodes in a child process that may map no more than 256 MB beyond what it
// has: a large allocation fails there. The child's exit code tells the outcome
// (its reason through a pipe).
int TiffTestDecodeInChild(const QByteArray& bytes, QString* reason)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit r{ limit, limit };
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            ::_exit(eTiffChildOther);
        // the bound holds: half a gigabyte is refused
        void* volatile probe = std::malloc(size_t(512) << 20);
        if (probe) {
            std::free(probe);
            ::_exit(eTiffChildOther);
        }
        FIBITMAP* b = nullptr;
        QString why;
        const EOutcome outcome = ImageDecode::DecodeTiff(TiffTestSource(bytes), 0, &b, &why);
        const QByteArray text = why.toUtf8();
        if (::write(fds[1], text.constData(), size_t(text.size())) < 0)
            ::_exit(eTiffChildOther);
        ::_exit(outcome == EOutcome::Decoded       ? eTiffChildDecoded
                : outcome == EOutcome::Unsupported ? eTiffChildUnsupported
                : why.isEmpty()                    ? eTiffChildDamagedNoReason
                                                   : eTiffChildDamaged);
    }
    ::close(fds[1]);
    QByteArray text;
    char chunk[256];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof(chunk))) > 0;)
        text.append(chunk, qsizetype(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    *reason = QString::fromUtf8(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString TiffTestShortData()
{
    return QStringLiteral("die Datei endet vor dem Ende der Bilddaten");
}
QString TiffTestBadData()
{
    return QStringLiteral("die Bilddaten sind fehlerhaft");
}
QString TiffTestBadTiles()
{
    return QStringLiteral("die angegebene Kachelgröße passt nicht zur Bildgröße");
}

} // namespace

// Copies of files that made FreeImage allocate gigabytes or invent pixels.
TEST_F(TiffDecode, HostileFilesAreRefusedWithoutLargeAllocations)
{
    const struct
    {
        const char* file;
        QString reason;
    } cases[] = {
        { "falsesuccess_t8_planar_tif_01055.tif", TiffTestShortData() }, // 3 strip entries of 32772: no made-up rows
        { "falsesuccess_t_jpeg_tif_00797.tif", TiffTestBadData() },      // a 40 x 24 JPEG for a 32808 x 24 strip
        { "tiff_tile_16Mx32.tif", TiffTestBadTiles() },
        { "tiff_tile_16kx16k.tif", TiffTestBadTiles() },
        { "tiff_tilelength_16M.tif", TiffTestBadTiles() },
        { "tiff_tilewidth_16M.tif", TiffTestBadTiles() },
        { "tiff_tilewidth_268M.tif", TiffTestBadTiles() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes =
            TiffTestBytes(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/") + QLatin1String(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        QString reason;
        EXPECT_EQ(TiffTestDecodeInChild(bytes, &reason), eTiffChildDamaged) << reason.toStdString();
        EXPECT_EQ(reason.toStdString(), c.reason.toStdString());
    }
}

// Valid files damaged: strips cut off, compressed data garbled, a strip's
// byte count beyond the file or too short for its rows, a lying image size.
TEST_F(TiffDecode, DamagedStripsAndTilesAreRefused)
{
    MakeTifffileCases();
    if (IsSkipped())
        return;
    MakeFreeImage("fi-rgb16-lzw", FIT_RGB16, 48, TIFF_DEFAULT);
    const QByteArray none = TiffTestBytes(Path(QStringLiteral("rgb16")));
    const QByteArray strips = TiffTestBytes(Path(QStringLiteral("grey8-miniswhite")));
    const QByteArray deflate = TiffTestBytes(Path(QStringLiteral("rgb16-deflate-predictor")));
    const QByteArray tiled = TiffTestBytes(Path(QStringLiteral("grey16-tiled-deflate")));
    const QByteArray lzw = TiffTestBytes(Path(QStringLiteral("fi-rgb16-lzw")));
    ASSERT_FALSE(none.isEmpty() || strips.isEmpty() || deflate.isEmpty() || tiled.isEmpty() || lzw.isEmpty());

    struct SDamaged
    {
        const char* name;
        QByteArray bytes;
        QString reason;
    };
    std::vector<SDamaged> cases;
    auto garble = [](QByteArray d, uint16_t offsetsTag) {
        // the middle of the second strip or tile
        const qsizetype field = TiffTestTagField(d, offsetsTag);
        const qsizetype at = field < 0 ? -1 : qsizetype(TiffTestLE32(d, TiffTestLE32(d, field) + 4));
        for (qsizetype i = at + 8; at >= 0 && i < at + 40 && i < d.size(); ++i)
            d[i] = char(0xa5 ^ d[i]);
        return d;
    };
    auto setCount = [](QByteArray d, uint32_t value) {
        // the last strip's byte count, SHORT or LONG, in the entry or its table
        // (libtiff recomputes the counts of the first strips when they look wrong)
        const qsizetype field = TiffTestTagField(d, 279);
        const int size = TiffTestLE16(d, field - 6) == 3 ? 2 : 4;
        const uint32_t count = TiffTestLE32(d, field - 4);
        const qsizetype at = (count * size <= 4 ? field : qsizetype(TiffTestLE32(d, field))) + (count - 1) * size;
        for (int i = 0; i < size; ++i)
            d[at + i] = char(value >> (8 * i));
        return d;
    };
    cases.push_back({ "uncompressed cut", none.left(none.size() * 2 / 3), TiffTestShortData() });
    cases.push_back({ "deflate cut", deflate.left(deflate.size() * 2 / 3), TiffTestShortData() });
    cases.push_back({ "lzw strip shortened", setCount(lzw, 40), TiffTestBadData() });
    cases.push_back({ "deflate garbled", garble(deflate, 273), TiffTestBadData() });
    cases.push_back({ "lzw garbled", garble(lzw, 273), TiffTestBadData() });
    cases.push_back({ "tile garbled", garble(tiled, 324), TiffTestBadData() });
    cases.push_back({ "strip beyond the file", setCount(strips, 60000), TiffTestShortData() });
    cases.push_back({ "strip too short for its rows", setCount(strips, 60), TiffTestShortData() });
    {
        QByteArray lie = none;
        const qsizetype w = TiffTestTagField(lie, 256), h = TiffTestTagField(lie, 257);
        ASSERT_GE(w, 0);
        ASSERT_GE(h, 0);
        for (const qsizetype at : { w, h })
            for (int i = 0; i < 4; ++i)
                lie[at + i] = char(uint32_t(30000) >> (8 * i));
        cases.push_back(
            { "lying size", lie, QStringLiteral("die angegebene Bildgröße passt nicht zur Dateigröße") });
    }
    for (const SDamaged& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        EXPECT_EQ(TiffTestDecodeInChild(c.bytes, &reason), eTiffChildDamaged) << reason.toStdString();
        EXPECT_EQ(reason.toStdString(), c.reason.toStdString());
    }
}

namespace {

std::atomic<int> g_TiffTestGlobalMessages{ 0 };

void TiffTestCountGlobal(const char*, const char*, va_list)
{
    ++g_TiffTestGlobalMessages;
}

} // namespace

// Loads on several threads at once, intact and damaged files mixed: each
// gets its own outcome, and no libtiff message reaches the process-wide
// handlers (which FreeImage's loads share).
TEST_F(TiffDecode, ThreadsDecodeApartWithoutTheGlobalHandlers)
{
    MakeTifffileCases();
    if (IsSkipped())
        return;
    const QByteArray good = TiffTestBytes(Path(QStringLiteral("rgb16-deflate-predictor")));
    QByteArray garbled = good;
    for (qsizetype i = garbled.size() / 2; i < garbled.size() / 2 + 64; ++i)
        garbled[i] = char(0x5a ^ garbled[i]);
    const QByteArray jpeg = TiffTestBytes(QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/falsesuccess_t_jpeg_tif_00797.tif"));
    ASSERT_FALSE(good.isEmpty() || jpeg.isEmpty());
    const TiffTestBitmap ref = TiffTestReference(good, 0);
    ASSERT_NE(ref, nullptr);

    const TIFFErrorHandler oldError = TIFFSetErrorHandler(TiffTestCountGlobal);
    const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(TiffTestCountGlobal);
    g_TiffTestGlobalMessages = 0;
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const int kind = (t + i) % 3;
                const QByteArray& bytes = kind == 0 ? good : kind == 1 ? garbled : jpeg;
                FIBITMAP* b = nullptr;
                QString reason;
                const EOutcome outcome = ImageDecode::DecodeTiff(TiffTestSource(bytes), 0, &b, &reason);
                const bool right =
                    kind == 0 ? outcome == EOutcome::Decoded && b &&
                                    std::memcmp(FreeImage_GetBits(b), FreeImage_GetBits(ref.get()),
                                                size_t(FreeImage_GetPitch(b)) * FreeImage_GetHeight(b)) == 0
                              : outcome == EOutcome::Damaged && !b && reason == TiffTestBadData();
                if (!right)
                    ++wrong;
                if (b)
                    FreeImage_Unload(b);
            }
        });
    for (std::thread& t : threads)
        t.join();
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_TiffTestGlobalMessages.load(), 0);
}

// ---- Pixels from the file, whatever the heap held --------------------------------------

namespace {

// The program's loading path on four engine threads (a large file in bands).
FIBITMAP* TiffTestLoadForFill(const QString& path, QString* error)
{
    MP_InitThreadCount(4);
    return LoadImageFileChecked(FreeImageGetFileType(path, 0), path, 0, error);
}

// A Deflate TIFF written strip by strip or tile by tile from streams made
// here. Every unit's bytes as stored (before the predictor is undone) are its
// own pseudo-random bytes, the last 64 of a full unit one value of its own
// (never zero): data running on with that value has a run across the unit's
// end.
struct STiffTestUnits
{
    uint32_t width, height, unit; // rows per strip, or the tile side
    uint16_t samples, bits, format, predictor;
    bool tiled, separate;

    int Planes() const { return separate ? samples : 1; }
    qint64 RowBytes() const { return qint64(tiled ? unit : width) * (separate ? 1 : samples) * bits / 8; }
    qint64 Across() const { return tiled ? (width + unit - 1) / unit : 1; }
    qint64 Down() const { return (height + unit - 1) / unit; }
    qint64 Units() const { return Across() * Down() * Planes(); }
    // rows the unit holds in a file written as the rules say
    qint64 Rows(qint64 u) const
    {
        const qint64 row = (u % (Across() * Down())) / Across() * unit;
        return tiled ? unit : std::min<qint64>(unit, height - row);
    }
    bool LastStripOfPlane(qint64 u) const { return !tiled && (u + 1) % Down() == 0; }
};

char TiffTestUnitEnd(qint64 u)
{
    return char(0x40 + u % 100);
}

QByteArray TiffTestFullUnit(const STiffTestUnits& s, qint64 u)
{
    QByteArray raw(s.RowBytes() * s.unit, TiffTestUnitEnd(u));
    uint32_t state = uint32_t(u) * 2654435761u + 12345u;
    for (qsizetype i = 0; i < raw.size() - 64; ++i) {
        state = state * 1664525u + 1013904223u;
        raw[i] = char(state >> 24);
    }
    return raw;
}

QByteArray TiffTestDeflate(const QByteArray& raw, int level)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), level) != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}

bool TiffTestWriteUnits(const QString& path, const STiffTestUnits& s, const std::vector<QByteArray>& streams)
{
    TIFF* out = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!out)
        return false;
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, s.width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, s.height);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, s.bits);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, s.samples);
    TIFFSetField(out, TIFFTAG_SAMPLEFORMAT, s.format);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, s.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(out, TIFFTAG_PREDICTOR, s.predictor);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, s.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    if (s.samples == 4) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(out, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (s.tiled) {
        TIFFSetField(out, TIFFTAG_TILEWIDTH, s.unit);
        TIFFSetField(out, TIFFTAG_TILELENGTH, s.unit);
    } else {
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, s.unit);
    }
    bool ok = qint64(streams.size()) == s.Units();
    for (size_t u = 0; ok && u < streams.size(); ++u) {
        void* data = const_cast<char*>(streams[u].constData());
        ok = !streams[u].isEmpty() &&
             (s.tiled ? TIFFWriteRawTile(out, uint32_t(u), data, tmsize_t(streams[u].size()))
                      : TIFFWriteRawStrip(out, uint32_t(u), data, tmsize_t(streams[u].size()))) ==
                 tmsize_t(streams[u].size());
    }
    TIFFClose(out);
    return ok;
}

// A file with Deflate units that hold more data than they may (the same file
// written as the rules say beside it).
struct STiffTestLongUnits
{
    const char* name;
    STiffTestUnits layout;
    bool fullLastStrips; // each plane's last strip holds all RowsPerStrip rows: more of the picture
    qint64 longUnit;     // this unit's data runs on past the unit (-1: none)
    int level;           // zlib level of those units' data; 0: one stored block
};

} // namespace

// Deflate strips and tiles whose data holds more than the unit (libtiff
// takes the first bytes; libdeflate, which it uses for whole units, stops
// before the last run or stored block that does not fit): the same picture
// under either heap fill, in every layout and in bands. A last strip shorter
// than RowsPerStrip whose data holds all its rows, as some writers leave it,
// and one strip of more rows than the image has, give the picture exactly;
// a strip or tile holding more than it may gives the file's pixels before
// the point where the surplus starts and zero after it, nothing else.
TEST_F(TiffDecode, DeflateUnitsHoldingMoreThanTheirPixelsGiveTheSamePictureWhateverTheHeapHeld)
{
    if (TestSupport::DecodeAsHeapFillChild(TiffTestLoadForFill))
        return;
    const STiffTestLongUnits cases[] = {
        { "strips rgb16 horizontal predictor, last strip of all its rows", { 53, 37, 5, 3, 16, 1, 2, false, false },
          true, -1, 6 },
        { "strips rgba16 separate, stored last strips of all their rows", { 53, 37, 5, 4, 16, 1, 2, false, true },
          true, -1, 0 },
        { "one strip of floats, floating-point predictor, image shorter than the strip",
          { 53, 3, 8, 1, 32, 3, 3, false, false }, true, -1, 6 },
        { "one strip rgba16, image one row of a two-row strip, stored", { 3, 1, 2, 4, 16, 1, 1, false, false }, true,
          -1, 0 },
        { "strips rgb8, a middle strip running on", { 53, 37, 5, 3, 8, 1, 1, false, false }, false, 3, 6 },
        { "strips rgb8, a stored middle strip running on", { 53, 37, 5, 3, 8, 1, 1, false, false }, false, 3, 0 },
        { "tiles rgb8, the first tile running on", { 53, 37, 16, 3, 8, 1, 1, true, false }, false, 0, 6 },
        { "tiles rgb8, a stored tile running on", { 53, 37, 16, 3, 8, 1, 1, true, false }, false, 4, 0 },
        { "tiles rgb16 separate horizontal predictor, a stored tile of the second plane running on",
          { 53, 37, 16, 3, 16, 1, 2, true, true }, false, 13, 0 },
        { "bands of strips rgb16, a stored middle strip running on, the last strip of all its rows",
          { 800, 700, 6, 3, 16, 1, 2, false, false }, true, 40, 0 },
    };
    QStringList paths;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const STiffTestLongUnits& c = cases[i];
        const STiffTestUnits& s = c.layout;
        std::vector<QByteArray> intact, damaged;
        for (qint64 u = 0; u < s.Units(); ++u) {
            const QByteArray full = TiffTestFullUnit(s, u);
            intact.push_back(TiffTestDeflate(full.left(s.Rows(u) * s.RowBytes()), 6));
            if (u == c.longUnit)
                damaged.push_back(TiffTestDeflate(full + QByteArray(600, TiffTestUnitEnd(u)), c.level));
            else if (c.fullLastStrips && s.LastStripOfPlane(u))
                damaged.push_back(TiffTestDeflate(full, c.level));
            else
                damaged.push_back(intact.back());
        }
        paths << Path(QStringLiteral("intact%1").arg(i)) << Path(QStringLiteral("damaged%1").arg(i));
        ASSERT_TRUE(TiffTestWriteUnits(paths[paths.size() - 2], s, intact)) << c.name;
        ASSERT_TRUE(TiffTestWriteUnits(paths.back(), s, damaged)) << c.name;
    }
    QString failure;
    const auto results = TestSupport::DecodeUnderTwoHeapFills(paths, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const STiffTestLongUnits& c = cases[i];
        const STiffTestUnits& s = c.layout;
        SCOPED_TRACE(c.name);
        const TestSupport::SFillDecoded& intact = results[2 * i][0];
        const TestSupport::SFillDecoded& damaged = results[2 * i + 1][0];
        ASSERT_TRUE(intact.loaded) << intact.error.toStdString();
        EXPECT_TRUE(results[2 * i][1] == intact);
        ASSERT_TRUE(damaged.loaded) << damaged.error.toStdString();
        EXPECT_TRUE(results[2 * i + 1][1] == damaged) << "the pixels differ with the heap's fill";
        ASSERT_EQ(damaged.pixels.size(), intact.pixels.size());
        // the long unit's rows and bytes; everything else is the intact picture
        const qint64 pixelBytes = qint64(s.samples) * s.bits / 8;
        const qint64 index = c.longUnit % (s.Across() * s.Down());
        const qint64 y0 = index / s.Across() * s.unit, x0 = index % s.Across() * s.unit;
        int differing = 0, foreign = 0;
        for (uint32_t y = 0; y < s.height; ++y) {
            const QByteArray got = damaged.Row(y), want = intact.Row(y);
            for (qsizetype b = 0; b < got.size(); ++b) {
                if (got[b] == want[b])
                    continue;
                const bool inLong = c.longUnit >= 0 && y >= y0 && y < y0 + s.unit && b >= x0 * pixelBytes &&
                                    b < (x0 + (s.tiled ? s.unit : s.width)) * pixelBytes;
                ++(inLong ? differing : foreign);
                // without a predictor a byte of the long unit is the file's or the fill
                if (inLong && s.predictor == 1 && got[b] != 0)
                    ++foreign;
            }
        }
        EXPECT_EQ(foreign, 0);
        if (c.longUnit < 0)
            EXPECT_EQ(differing, 0);
    }
}

// The collection's files: a single strip of two rows for an image of one
// (the row is the strip's first), and a tile whose data runs on past it.
TEST_F(TiffDecode, DeflateReproducersGiveTheSamePictureWhateverTheHeapHeld)
{
    if (TestSupport::DecodeAsHeapFillChild(TiffTestLoadForFill))
        return;
    const QString dir = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/");
    const QStringList paths = { dir + QStringLiteral("tiff_deflate_rgba16_len1_strip2rows_whole_picture_uninit.tif"),
                                dir + QStringLiteral("tiff_deflate_rgb8_tile_tail_uninit.tif") };
    QString failure;
    const auto results = TestSupport::DecodeUnderTwoHeapFills(paths, &failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(paths[qsizetype(i)].toStdString());
        ASSERT_TRUE(results[i][0].loaded) << results[i][0].error.toStdString();
        EXPECT_TRUE(results[i][0] == results[i][1]) << "the pixels differ with the heap's fill";
    }
    // the strip's first row, RGBA 16-bit: its data inflated, the first 24 bytes
    const QByteArray file = TiffTestBytes(paths[0]);
    const qsizetype offsets = TiffTestTagField(file, 273), counts = TiffTestTagField(file, 279);
    ASSERT_GE(offsets, 0);
    ASSERT_GE(counts, 0);
    const QByteArray stream = file.mid(TiffTestLE32(file, offsets), TiffTestLE32(file, counts));
    QByteArray strip(48, '\0');
    uLongf size = uLongf(strip.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(strip.data()), &size,
                         reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
              Z_OK);
    EXPECT_EQ(results[0][0].width, 3u);
    EXPECT_EQ(results[0][0].height, 1u);
    EXPECT_EQ(results[0][0].pixels.toHex().toStdString(), strip.left(24).toHex().toStdString());
    EXPECT_EQ(results[1][0].width, 53u);
    EXPECT_EQ(results[1][0].height, 37u);
}
