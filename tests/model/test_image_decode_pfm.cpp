// The PFM decoder: rows stored from the bottom up come out the right way up
// (a file of known rows, files written here in every layout, one written by
// ImageMagick), and damaged headers or short files are refused before any
// allocation.

#include "model/image_decode.h"
#include "model/image_files.h"
#include "tests/support/child_process.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ImageDecode::EOutcome;

struct SPfmDecoded
{
    EOutcome outcome = EOutcome::Damaged;
    FIBITMAP* bitmap = nullptr;
    QString reason;
    ~SPfmDecoded()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};

void PfmDecode(const QByteArray& bytes, int flags, SPfmDecoded* out)
{
    const ImageDecode::SSource source{ reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size() };
    out->outcome = ImageDecode::DecodePfm(source, flags, &out->bitmap, &out->reason);
}

// The sample of row r (0 = the file's first row), column x, channel c.
float PfmSample(int r, int x, int c)
{
    return float(r) * 10.0f + float(x) + float(c) * 0.25f;
}

// A file of w x h with the given header text up to the raster; its rows in
// file order, each sample PfmSample, in the byte order asked for.
QByteArray PfmFile(const QByteArray& header, int w, int h, int channels, bool bigEndian)
{
    QByteArray bytes = header;
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const float v = PfmSample(r, x, c);
                quint32 bits;
                std::memcpy(&bits, &v, 4);
                bits = bigEndian ? qToBigEndian(bits) : qToLittleEndian(bits);
                bytes.append(reinterpret_cast<const char*>(&bits), 4);
            }
    return bytes;
}

QString PfmFixture(const char* name)
{
    return QStringLiteral(DECODE_FIXTURES "/") + QLatin1String(name);
}

} // namespace

// A 16 x 8 RGB file whose top row is 1.0, falling to 0.0 at the bottom, as
// the program loads any file: the top row bright.
TEST(ImageDecodePfm, FileOfKnownRowsLoadsWithItsTopRowOnTop)
{
    FreeImage_Initialise(FALSE);
    QString error;
    FIBITMAP* dib = LoadImageFileChecked(FIF_PFM, PfmFixture("pfm_top_bright_16x8.pfm"), 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    EXPECT_EQ(FreeImage_GetImageType(dib), FIT_RGBF);
    ASSERT_EQ(FreeImage_GetWidth(dib), 16u);
    ASSERT_EQ(FreeImage_GetHeight(dib), 8u);
    // FreeImage's scan line 7 is the top row
    for (int y = 0; y < 8; ++y) {
        const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(dib, y));
        for (int i = 0; i < 16 * 3; ++i)
            ASSERT_FLOAT_EQ(line[i], float(y) / 7.0f) << "scan line " << y << ", sample " << i;
    }
    FreeImage_Unload(dib);
}

// Every layout a writer may choose: the file's first row is scan line 0 (the
// bottom row), the samples as stored.
TEST(ImageDecodePfm, EveryLayoutGivesTheFileRowsBottomUp)
{
    struct SCase
    {
        const char* what;
        QByteArray header;
        int w, h, channels;
        bool bigEndian;
        int flags;
    };
    const SCase cases[] = {
        { "rgb, little-endian", "PF\n5 3\n-1.000000\n", 5, 3, 3, false, 0 },
        { "rgb, big-endian", "PF\n5 3\n1.0\n", 5, 3, 3, true, 0 },
        { "grey", "Pf\n7 4\n-1.0\n", 7, 4, 1, false, 0 },
        { "grey, big-endian", "Pf\n7 4\n2.5\n", 7, 4, 1, true, 0 },
        { "one line, spaces", "PF 3 2 -1 ", 3, 2, 3, false, 0 },
        { "comments", "PF\n# made here\n4 2\n# scale\n-1.0\n", 4, 2, 3, false, 0 },
        { "CR LF", "PF\r\n4 2\r\n-1.0\r\n", 4, 2, 3, false, 0 },
        { "scale with an exponent", "PF\n2 2\n-1e0\n", 2, 2, 3, false, 0 },
        { "one pixel", "Pf\n1 1\n-1.0\n", 1, 1, 1, false, 0 },
        { "header only", "PF\n6 5\n-1.0\n", 6, 5, 3, false, FIF_LOAD_NOPIXELS },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SPfmDecoded got;
        PfmDecode(PfmFile(c.header, c.w, c.h, c.channels, c.bigEndian), c.flags, &got);
        ASSERT_EQ(got.outcome, EOutcome::Decoded) << got.reason.toStdString();
        ASSERT_NE(got.bitmap, nullptr);
        EXPECT_EQ(FreeImage_GetImageType(got.bitmap), c.channels == 3 ? FIT_RGBF : FIT_FLOAT);
        EXPECT_EQ(int(FreeImage_GetWidth(got.bitmap)), c.w);
        EXPECT_EQ(int(FreeImage_GetHeight(got.bitmap)), c.h);
        EXPECT_EQ(FreeImage_GetBPP(got.bitmap), unsigned(32 * c.channels));
        if (c.flags & FIF_LOAD_NOPIXELS) {
            EXPECT_FALSE(FreeImage_HasPixels(got.bitmap));
            continue;
        }
        for (int y = 0; y < c.h; ++y) {
            const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(got.bitmap, y));
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < c.channels; ++k)
                    ASSERT_EQ(line[x * c.channels + k], PfmSample(y, x, k)) << y << "," << x << "," << k;
        }
    }
}

// Damaged headers and short files: refused as damaged, with a reason and
// without a bitmap (a claimed size is weighed against the file first).
TEST(ImageDecodePfm, DamagedFilesAreRefused)
{
    const QByteArray whole = PfmFile("PF\n4 3\n-1.0\n", 4, 3, 3, false);
    struct SCase
    {
        const char* what;
        QByteArray bytes;
    };
    const SCase cases[] = {
        { "empty", QByteArray() },
        { "magic only", "PF" },
        { "cut in the header", "PF\n4 3" },
        { "no raster", "PF\n4 3\n-1.0\n" },
        { "one byte short", whole.left(whole.size() - 1) },
        { "one row short", whole.left(whole.size() - 4 * 12) },
        { "other magic", "P6" + whole.mid(2) },
        { "lower-case magic", "pF" + whole.mid(2) },
        { "zero width", PfmFile("PF\n0 3\n-1.0\n", 4, 3, 3, false) },
        { "negative height", PfmFile("PF\n4 -3\n-1.0\n", 4, 3, 3, false) },
        { "signed width", PfmFile("PF\n+4 3\n-1.0\n", 4, 3, 3, false) },
        { "width with letters", PfmFile("PF\n4x 3\n-1.0\n", 4, 3, 3, false) },
        { "width in hex", PfmFile("PF\n0x4 3\n-1.0\n", 4, 3, 3, false) },
        { "width of 2^31", PfmFile("PF\n2147483648 1\n-1.0\n", 4, 3, 3, false) },
        { "huge size, small file", PfmFile("PF\n60000 60000\n-1.0\n", 4, 3, 3, false) },
        { "wide, small file", PfmFile("PF\n100000 1\n-1.0\n", 4, 3, 3, false) },
        { "scale missing", PfmFile("PF\n4 3\n", 4, 3, 3, false) },
        { "scale not a number", PfmFile("PF\n4 3\nabc\n", 4, 3, 3, false) },
        { "scale infinite", PfmFile("PF\n4 3\n-1e999\n", 4, 3, 3, false) },
        { "scale nan", PfmFile("PF\n4 3\nnan\n", 4, 3, 3, false) },
        { "no space before the raster", whole.left(11) + whole.mid(12) },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SPfmDecoded got;
        PfmDecode(c.bytes, 0, &got);
        EXPECT_EQ(got.outcome, EOutcome::Damaged);
        EXPECT_EQ(got.bitmap, nullptr);
        EXPECT_FALSE(got.reason.isEmpty());
    }
}

// A file another program wrote (ImageMagick: white at the top, black at the
// bottom) loads the same way up.
TEST(ImageDecodePfm, FileOfAnotherProgramLoadsTheSameWayUp)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick (scripts/deps) is not installed";
    FreeImage_Initialise(FALSE);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gradient.pfm"));
    const TestSupport::SChildRun p = TestSupport::RunChild(
        convert, { QStringLiteral("-size"), QStringLiteral("6x10"), QStringLiteral("gradient:white-black"),
                   QStringLiteral("-depth"), QStringLiteral("32"), path });
    ASSERT_TRUE(p.Ok()) << p.error.toStdString() << p.err.toStdString();
    QString error;
    FIBITMAP* dib = LoadImageFileChecked(FIF_PFM, path, 0, &error);
    ASSERT_NE(dib, nullptr) << error.toStdString();
    ASSERT_EQ(FreeImage_GetHeight(dib), 10u);
    const float top = reinterpret_cast<const float*>(FreeImage_GetScanLine(dib, 9))[0];
    const float bottom = reinterpret_cast<const float*>(FreeImage_GetScanLine(dib, 0))[0];
    EXPECT_NEAR(top, 1.0f, 1e-3f);
    EXPECT_NEAR(bottom, 0.0f, 1e-3f);
    for (int y = 1; y < 10; ++y)
        EXPECT_LT(reinterpret_cast<const float*>(FreeImage_GetScanLine(dib, y - 1))[0],
                  reinterpret_cast<const float*>(FreeImage_GetScanLine(dib, y))[0]);
    FreeImage_Unload(dib);
}
