// The one reader of image files and the metadata a bitmap receives before it
// is saved: each EXIF orientation turned upright once, format by signature
// else by extension, the RAW preview value, text tags, ICC profile and
// resolution.

#include "gui/raw/hdr_raw_development_window.h"
#include "tests/support/decoded_file.h"

#include <QCheckBox>
#include "gui/shell/hdr_mainwindow.h"
#include "model/image_files.h"
#include "tests/gui/shell/image_fixtures.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <sys/stat.h>

using namespace ImageFixtures;

namespace {

// Writes small pictures into a temporary folder, loads them through LoadImageToFiBitmap and the
// turn by the orientation tag, and checks size, colours, luminance and error text. The rest sets
// resolution, text tags and ICC profile on bitmaps in memory with static functions of
// HDRMainWindow and reads them back through FreeImage. Bitmaps are bare handles that a test must
// unload itself, and a turned bitmap is known only by the handle the turn returns. The RAW
// development window has to exist first, because its check box decides whether the turn happens.
// Only the copy of complete metadata needs a main window object.
class ImageInput : public ::testing::Test
{
protected:
    // GoogleTest skips the test body after a fatal failure here, so no test runs without a usable
    // folder or with m_pRaw still null.
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_pRaw = std::make_unique<HDRRAWDevelopmentWindow>();
    }
    QString file(const QString& name) const { return m_Dir.filePath(name); }

    QTemporaryDir m_Dir;
    // Declared after m_Dir, so it is destroyed before the folder is removed.
    std::unique_ptr<HDRRAWDevelopmentWindow> m_pRaw;
};

// Loads as the series loader does: the reader, then the turn by the tag.
FIBITMAP* LoadUpright(const QString& path, float* lum = nullptr)
{
    FIBITMAP* bmp = LoadImageToFiBitmap(path, lum);
    // A null from the reader is passed on. Otherwise callers keep only the returned handle, since
    // the turn may replace the bitmap it was given.
    return bmp ? HDRMainWindow::rotateByExifOrientation(bmp) : nullptr;
}

// Checks the upright size first, then one pixel in the middle of each quadrant, far from the
// colour borders where JPEG blurs. The ASSERT lines leave only this function, so the calling test
// runs on after a failure.
void ExpectQuadrants(FIBITMAP* bmp, int uw, int uh, int orientation, const char* kind)
{
    ASSERT_NE(bmp, nullptr) << kind << " orientation " << orientation;
    ASSERT_EQ(int(FreeImage_GetWidth(bmp)), uw) << kind << " orientation " << orientation;
    ASSERT_EQ(int(FreeImage_GetHeight(bmp)), uh) << kind << " orientation " << orientation;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            // For 64 x 32 the samples sit at x 16 and 48 and at y 8 and 24: with qx = 1, 1 * 64 /
            // 2 + 64 / 4 = 48.
            const auto got = PixelOf(bmp, qx * uw / 2 + uw / 4, qy * uh / 2 + uh / 4);
            const auto want = QuadrantColour(qx, qy);
            // JPEG is lossy, so a channel may be off by up to 40; the quadrant's place is what
            // matters here, not its exact colour.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 40) << kind << " orientation " << orientation << " quadrant " << qx
                                                 << "," << qy << " channel " << c;
        }
}

TEST_F(ImageInput, EveryOrientationLoadsUprightOnce)
{
    // The sides differ on purpose: orientations 5 to 8 swap width and height, so a missing quarter
    // turn already fails the size check.
    const int uw = 64, uh = 32;
    for (int o = 1; o <= 8; ++o) {
        const QString path = file(QStringLiteral("o%1.jpg").arg(o));
        ASSERT_TRUE(WriteOrientedPicture(path, o, uw, uh));
        // The reader, then the turn by the tag, as the series loader does.
        FIBITMAP* bmp = LoadUpright(path);
        ExpectQuadrants(bmp, uw, uh, o, "loaded");
        // A second turn by the tag leaves it as it is.
        bmp = HDRMainWindow::rotateByExifOrientation(bmp);
        ExpectQuadrants(bmp, uw, uh, o, "turned again");
        FreeImage_Unload(bmp);

        // Stored pixels with their tag: the turn alone makes them upright.
        bmp = TestSupport::LoadDecoded(FIF_JPEG, Local(path).c_str(), 0);
        ASSERT_NE(bmp, nullptr);
        bmp = HDRMainWindow::rotateByExifOrientation(bmp);
        ExpectQuadrants(bmp, uw, uh, o, "stored");
        FreeImage_Unload(bmp);
    }
}

// With the box unchecked the stored pixels must come back as they are. Orientation 8 stores the 64
// x 32 picture lying on its side as 32 x 64, so that size shows that no turn took place.
TEST_F(ImageInput, TurnsOnlyWhileAutomaticRotationIsChecked)
{
    m_pRaw->m_pOrientationCheckBox->setChecked(false);
    const QString path = file(QStringLiteral("left.jpg"));
    ASSERT_TRUE(WriteOrientedPicture(path, 8, 64, 32));
    FIBITMAP* bmp = HDRMainWindow::rotateByExifOrientation(TestSupport::LoadDecoded(FIF_JPEG, Local(path).c_str(), 0));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 32u);
    EXPECT_EQ(FreeImage_GetHeight(bmp), 64u);
    FreeImage_Unload(bmp);
    // Null goes in and comes out, so a failed load can be handed straight to the turn.
    EXPECT_EQ(HDRMainWindow::rotateByExifOrientation(nullptr), nullptr);
}

TEST_F(ImageInput, FormatBySignatureElseByExtension)
{
    // A wireless bitmap has no signature FreeImage recognises; its name does.
    FIBITMAP* src = MakeBitmap(8, 4, [](int x, int y) { return std::array<int, 3>{ x * 30, y * 60, 7 }; });
    FIBITMAP* mono = FreeImage_Threshold(src, 100);
    FreeImage_Unload(src);
    const QString wbmp = file(QStringLiteral("plain.wbmp"));
    ASSERT_TRUE(FreeImage_Save(FIF_WBMP, mono, Local(wbmp).c_str(), 0));
    // These two checks fix the precondition: the content yields no format and the name does, so
    // the load below can only succeed by way of the extension.
    ASSERT_EQ(FreeImageGetFileType(wbmp, 0), -1);
    ASSERT_EQ(FreeImageGetFIFFromFilename(wbmp), int(FIF_WBMP));
    // Starts at a value the reader would not return, so that the -1 below proves it was written. A
    // successful load of a picture without a luminance value gives -1 too.
    float lum = 5.0f;
    FIBITMAP* bmp = LoadImageToFiBitmap(wbmp, &lum);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 8u);
    EXPECT_EQ(FreeImage_GetHeight(bmp), 4u);
    // At one bit per pixel, 8 pixels fill exactly one byte, so comparing a single byte covers the
    // whole row.
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(bmp, y), FreeImage_GetScanLine(mono, y), 1), 0) << y;
    EXPECT_EQ(lum, -1.0f);
    FreeImage_Unload(bmp);
    FreeImage_Unload(mono);

    // A JPEG named .png loads by its content.
    const QString jpegNamedPng = file(QStringLiteral("photo.png"));
    ASSERT_TRUE(WriteOrientedPicture(jpegNamedPng, 1, 16, 16));
    // The luminance pointer is optional; null is accepted.
    bmp = LoadImageToFiBitmap(jpegNamedPng, nullptr);
    ASSERT_NE(bmp, nullptr);
    FreeImage_Unload(bmp);

    // Neither signature nor extension: null, and the luminance is -1.
    for (const char* name : { "noise.xyz", "noise.jpg" }) {
        // The second name has a known extension, so a format is chosen for it and the decoding
        // itself has to fail; the first already fails at choosing a format.
        QFile noise(file(QString::fromLatin1(name)));
        ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
        noise.write(QByteArray(64, 'q'));
        // Closing writes the buffered bytes out before the reader opens the same file.
        noise.close();
        lum = 5.0f;
        EXPECT_EQ(LoadImageToFiBitmap(noise.fileName(), &lum), nullptr) << name;
        EXPECT_EQ(lum, -1.0f) << name;
    }
    EXPECT_EQ(LoadImageToFiBitmap(file(QStringLiteral("missing.jpg")), &lum), nullptr);
}

TEST_F(ImageInput, DamagedOrSpecialFilesAreRefusedNamingTheFile)
{
    // A JPEG cut in half (FreeImage alone returns it with a grey lower half)
    // and a named pipe where an image was expected (opening it would block).
    FIBITMAP* src = MakeBitmap(64, 48, [](int x, int y) { return std::array<int, 3>{ x * 4, y * 5, (x * y) & 255 }; });
    const QString jpeg = file(QStringLiteral("whole.jpg"));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, src, Local(jpeg).c_str(), 0));
    FreeImage_Unload(src);
    QFile whole(jpeg);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = file(QStringLiteral("cut.jpg"));
    QFile half(cut);
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write(bytes.left(bytes.size() / 2));
    half.close();
    const QString pipe = file(QStringLiteral("pipe.tif"));
    // The .tif name gives the pipe a known extension, so the name alone would not turn it away. A
    // reader that opened it would wait for a writer, and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(Local(pipe).c_str(), 0600), 0);

    FIBITMAP* bmp = LoadImageToFiBitmap(jpeg, nullptr);
    ASSERT_NE(bmp, nullptr);
    // A successful load leaves no error text, so text found after a null result belongs to that
    // load.
    EXPECT_TRUE(LastImageLoadError().isEmpty());
    FreeImage_Unload(bmp);
    for (const QString& bad : { cut, pipe }) {
        float lum = 5.0f;
        EXPECT_EQ(LoadImageToFiBitmap(bad, &lum), nullptr) << Local(bad);
        EXPECT_EQ(lum, -1.0f);
        // The path appears with the platform's separators, so the expectation has to convert it as
        // well.
        EXPECT_TRUE(LastImageLoadError().contains(QDir::toNativeSeparators(bad))) << Local(LastImageLoadError());
    }
}

// One inch is 0.0254 m and the result is cut, not rounded: 72 / 0.0254 = 2834.6 gives 2834, and
// 240 / 0.0254 = 9448.8 gives 9448.
TEST_F(ImageInput, ResolutionFromDotsPerInch)
{
    FIBITMAP* bmp = FreeImage_Allocate(2, 2, 24);
    for (const auto& [dpi, dpm] : { std::pair{ 72, 2834u }, { 300, 11811u }, { 240, 9448u } }) {
        HDRMainWindow::setBitmapResolution(bmp, dpi);
        EXPECT_EQ(FreeImage_GetDotsPerMeterX(bmp), dpm) << dpi;
        EXPECT_EQ(FreeImage_GetDotsPerMeterY(bmp), dpm) << dpi;
    }
    // A null bitmap is ignored.
    HDRMainWindow::setBitmapResolution(nullptr, 72);
    FreeImage_Unload(bmp);
}

// Returns the tag's text, or an empty string when the key is missing. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::string TagText(FIBITMAP* bmp, FREE_IMAGE_MDMODEL model, const char* key)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(model, bmp, key, &tag) || !tag)
        return {};
    EXPECT_EQ(FreeImage_GetTagType(tag), FIDT_ASCII);
    // An ASCII tag has one byte per element, so its length and its count have to agree.
    EXPECT_EQ(FreeImage_GetTagLength(tag), FreeImage_GetTagCount(tag));
    return static_cast<const char*>(FreeImage_GetTagValue(tag));
}

TEST_F(ImageInput, TextTagsReplaceTheirKey)
{
    FIBITMAP* bmp = FreeImage_Allocate(2, 2, 24);
    HDRMainWindow::setMetadataStringTag(FIMD_IPTC, bmp, "OriginatingProgram", "other");
    EXPECT_EQ(TagText(bmp, FIMD_IPTC, "OriginatingProgram"), "other");
    HDRMainWindow::setProgramMetadata(bmp);
    // Without a translation the keys stand as the values.
    EXPECT_EQ(TagText(bmp, FIMD_IPTC, "OriginatingProgram"), "VERSION_NAME_NEUTRAL TARVO");
    EXPECT_EQ(TagText(bmp, FIMD_IPTC, "ProgramVersion"), "TARVO VERSION_PRO V6.13.04017");
    // Two entries and not three: setting the existing OriginatingProgram key replaced its value
    // instead of adding another tag.
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_IPTC, bmp), 2u);
    FreeImage_Unload(bmp);
}

TEST_F(ImageInput, IccProfileCopiedWithItsBytes)
{
    const QString master = file(QStringLiteral("master.jpg"));
    ASSERT_TRUE(WriteMasterJpeg(master, 32, 24, [](int x, int y) { return std::array<int, 3>{ x * 8, y * 8, 100 }; }));
    FIBITMAP* source = TestSupport::LoadDecoded(FIF_JPEG, Local(master).c_str(), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_GT(FreeImage_GetMetadataCount(FIMD_EXIF_MAIN, source), 0u);

    // The target holds 16 bits per channel while the source is an 8-bit JPEG, so the profile has
    // to be copied independently of the pixel type.
    FIBITMAP* out = FreeImage_AllocateT(FIT_RGB16, 32, 24);
    const QByteArray icc = MasterIccProfile();
    HDRMainWindow::cloneICCProfile(source, out);
    // A fatal check, so that memcmp does not read past a profile shorter than expected.
    ASSERT_EQ(int(FreeImage_GetICCProfile(out)->size), icc.size());
    EXPECT_EQ(std::memcmp(FreeImage_GetICCProfile(out)->data, icc.constData(), size_t(icc.size())), 0);

    FIBITMAP* plain = FreeImage_Allocate(4, 4, 24);
    FIBITMAP* target = FreeImage_Allocate(4, 4, 24);
    // A source without a profile leaves the target without one.
    HDRMainWindow::cloneICCProfile(plain, target);
    EXPECT_EQ(FreeImage_GetICCProfile(target)->size, 0u);
    FreeImage_Unload(plain);
    FreeImage_Unload(target);
    FreeImage_Unload(out);
    FreeImage_Unload(source);
}

// copyMetadataToOutput is called on a window object, so these tests take the suite's window
// through w().
class ImageMetadataCopy : public TestSupport::CSharedMainWindowSuite
{
};

TEST_F(ImageMetadataCopy, SourceModelsProfileResolutionAndProgramTags)
{
    QTemporaryDir dir;
    const QString master = dir.filePath(QStringLiteral("master.jpg"));
    ASSERT_TRUE(WriteMasterJpeg(master, 32, 24, [](int x, int y) { return std::array<int, 3>{ x * 8, y * 8, 100 }; }));
    FIBITMAP* source = TestSupport::LoadDecoded(FIF_JPEG, Local(master).c_str(), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_GT(FreeImage_GetMetadataCount(FIMD_XMP, source), 0u);
    // Planted so that the copied value and the program's own value compete for one key. The
    // program tags must be set after the source models are copied, or "old" would be left in the
    // output.
    HDRMainWindow::setMetadataStringTag(FIMD_IPTC, source, "ProgramVersion", "old");

    FIBITMAP* out = FreeImage_AllocateT(FIT_RGB16, 32, 24);
    // Either bitmap missing: nothing at all.
    w().copyMetadataToOutput(nullptr, out);
    w().copyMetadataToOutput(source, nullptr);
    EXPECT_EQ(FreeImage_GetICCProfile(out)->size, 0u);
    EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_IPTC, out), 0u);
    // Makes sure the output does not start at 300 dpi, which would leave the check further down
    // without meaning.
    EXPECT_NE(FreeImage_GetDotsPerMeterX(out), 11811u);

    // Without a series: 300 dpi.
    ASSERT_EQ(w().m_pExposureSeries, nullptr);
    w().copyMetadataToOutput(source, out);
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(out), 11811u);
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(out), 11811u);
    EXPECT_EQ(int(FreeImage_GetICCProfile(out)->size), MasterIccProfile().size());
    EXPECT_EQ(TagText(out, FIMD_XMP, "XMLPacket").find(c_szXmpTitle) != std::string::npos, true);
    EXPECT_EQ(TagText(out, FIMD_IPTC, "ProgramVersion"), "TARVO VERSION_PRO V6.13.04017");
    EXPECT_EQ(TagText(out, FIMD_IPTC, "OriginatingProgram"), "VERSION_NAME_NEUTRAL TARVO");
    // EXIF is copied file to file by the writer, never through the bitmap.
    for (FREE_IMAGE_MDMODEL model : { FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_RAW })
        EXPECT_EQ(FreeImage_GetMetadataCount(model, out), 0u) << model;
    FreeImage_Unload(out);
    FreeImage_Unload(source);
}

} // namespace
