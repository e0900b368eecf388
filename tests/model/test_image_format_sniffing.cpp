// Telling a file's format never runs LibRaw in this process: FreeImage checks
// every TIFF-like file with it, and LibRaw aborts on damaged ones. Camera RAW
// files are told by their extension and confirmed in the isolated decoder.

#include "model/image_files.h"
#include "model/image_loader.h"
#include "tests/support/child_process.h"

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A minimal DNG (a 48 x 32 Bayer mosaic with the tags LibRaw needs).
const char* const c_SniffDngScript = R"(
import sys, numpy as np, tifffile
data = (np.random.RandomState(1).rand(32, 48) * 4000).astype(np.uint16)
tags = [(50706, 'B', 4, (1, 4, 0, 0), True), (50707, 'B', 4, (1, 1, 0, 0), True),
        (33421, 'H', 2, (2, 2), True), (33422, 'B', 4, (0, 1, 1, 2), True),
        (271, 's', 0, 'Canon', True), (272, 's', 0, 'Test', True), (50708, 's', 0, 'Test Cam', True)]
tifffile.imwrite(sys.argv[1], data, photometric=32803, extratags=tags)
)";

bool SniffCopy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

TEST(FormatSniffing, CameraRawIsToldByItsExtensionAndConfirmedApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dng = dir.filePath(QStringLiteral("mosaic.dng"));
    TestSupport::SChildOptions options;
    options.timeoutMs = 120000;
    const TestSupport::SChildRun p = TestSupport::RunChild(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(c_SniffDngScript), dng },
        options);
    if (!p.started)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(p.finished) << p.error.toStdString();
    if (p.err.contains("No module named"))
        GTEST_SKIP() << "python3-tifffile (scripts/deps) is not installed";
    ASSERT_EQ(p.exitCode, 0) << p.err.toStdString();

    EXPECT_EQ(FreeImageGetFileType(dng, 0), FIF_RAW);
    EXPECT_EQ(FreeImageGetFIFFromFilename(QStringLiteral("/any/where/IMG_0001.NEF")), FIF_RAW);
    EXPECT_EQ(FreeImageGetFIFFromFilename(QStringLiteral("/any/where.nef/picture.tif")), FIF_TIFF);
    FIBITMAP* developed = LoadImageToFiBitmap(dng, nullptr);
    ASSERT_NE(developed, nullptr) << LastImageLoadError().toStdString();
    EXPECT_EQ(FreeImage_GetImageType(developed), FIT_RGB16);
    EXPECT_EQ(FreeImage_GetWidth(developed), 48u);
    EXPECT_EQ(FreeImage_GetHeight(developed), 32u);
    FreeImage_Unload(developed);

    // The same bytes under a TIFF name are a TIFF (LibRaw is not asked).
    const QString asTiff = dir.filePath(QStringLiteral("mosaic.tif"));
    ASSERT_TRUE(SniffCopy(dng, asTiff));
    EXPECT_EQ(FreeImageGetFileType(asTiff, 0), FIF_TIFF);
}

// 944 bytes on which LibRaw's check overflows a buffer and aborts: telling
// the format and loading it end in this process's own answer. Under a RAW
// name the file stays a RAW file (the decoder that died on it has not said
// it is none) and is refused as one.
TEST(FormatSniffing, AFileThatMakesLibRawAbortIsToldAndRefusedHere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/hostile/tiff_libraw_sniff_abort.tif");
    for (const char* name : { "abort.tif", "abort.nef", "abort" }) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(SniffCopy(source, path));
        const int format = FreeImageGetFileType(path, 0);
        EXPECT_EQ(format == FIF_RAW, QLatin1String(name).endsWith(QLatin1String(".nef")));
        QString error;
        EXPECT_EQ(LoadImageFileChecked(format < 0 ? FIF_TIFF : format, path, 0, &error), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
}
