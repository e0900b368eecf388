// Journey 3: a fused bracket saved as JPEG and as 16-bit TIFF with the save
// command, from the exposure view and from the post-processing view; every
// file is there, readable at the result's size and depth, and carries the
// EXIF of the series' master.

#include "tests/journey/journey_support.h"
#include "tests/support/decoded_file.h"

#include "gui/docks/hdr_view_docks.h"
#include "gui/windows/hdr_options_window.h"

#include <exiv2/exiv2.hpp>

#include <QCheckBox>
#include <QToolBar>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

// Outside X11 the plain test starts this fixture's test through RunJourneyUnderXvfb; on X11 it
// skips itself. The fixture's test stamps EXIF into generated frames, loads them through the
// window's load action with scripted dialog answers, then works through a table of saves. Each
// saved file is read back from disk, through FreeImage for format, depth and size and through
// Exiv2 for tags. The frames must be stamped before the load, and the exposure view cases must
// stand before the post-processing ones, because the loop switches the view in that direction
// only.
class JourneySaveX11 : public CJourneyWindowTest
{
};

// An EXIF tag of the file, empty when it has none or cannot be read.
std::string SavedExifTag(const QString& path, const char* key)
{
    // Exiv2 throws for a file it cannot open or parse. Turned into an empty string, this fails the
    // tag comparison for that one file instead of ending the test with an exception.
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string() : it->toString();
    } catch (const Exiv2::Error&) {
        return {};
    }
}

bool WriteSavedExif(const QString& path)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        // A copy, unlike the reference in SavedExifTag: the three tags are set in it, other tags
        // the frame has are kept, and the file changes only with writeMetadata.
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Image.Make"] = "Tarvo Journey";
        exif["Exif.Image.Model"] = "Bracket Three";
        exif["Exif.Photo.DateTimeOriginal"] = "2026:12:15 10:00:00";
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const Exiv2::Error&) {
        return false;
    }
}

// The defaults stand for a failed read. An unrecognised file leaves everything at its default; a
// recognised file that does not decode has its format set but type unknown and sizes zero.
struct SSavedImage
{
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    int bits = 0, width = 0, height = 0;
};

SSavedImage ReadSavedImage(const QString& path)
{
    SSavedImage info;
    // Kept in a variable because both FreeImage calls use its constData pointer, which is valid
    // only while the array lives.
    const QByteArray name = QFile::encodeName(path);
    info.format = FreeImage_GetFileType(name.constData(), 0);
    if (info.format == FIF_UNKNOWN)
        return info;
    FIBITMAP* bmp = TestSupport::LoadDecoded(info.format, name.constData(), 0);
    if (!bmp)
        return info;
    info.type = FreeImage_GetImageType(bmp);
    info.bits = int(FreeImage_GetBPP(bmp));
    info.width = int(FreeImage_GetWidth(bmp));
    info.height = int(FreeImage_GetHeight(bmp));
    // The bitmap belongs to this function once loaded, so it is released after the last value has
    // been copied out of it.
    FreeImage_Unload(bmp);
    return info;
}

} // namespace

TEST(JourneySave, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneySaveX11.*"), 1);
}

TEST_F(JourneySaveX11, JpegAndSixteenBitTiffFromBothViewsWithTheMastersExif)
{
    HDRMainWindow& w = window();
    const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA), DataPath("set"),
                                    QStringLiteral("720"), QStringLiteral("540") });
    const QString folder = made.value(QStringLiteral("folder")).toString();
    QStringList names;
    for (const QJsonValue& v : made.value(QStringLiteral("frames")).toArray())
        names << v.toString();
    ASSERT_EQ(names.size(), 5);
    // Every frame carries the camera's EXIF, as photographs do.
    for (const QString& name : names)
        ASSERT_TRUE(WriteSavedExif(folder + QLatin1Char('/') + name)) << name.toStdString();

    CJourneyScript script;
    // In preview mode the result is computed at full size first.
    script.Answer(QStringLiteral("Preview-Modus! Neu berechnen?"), QStringLiteral("Ja"));
    // This user saves without the crop window first.
    w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    // The folder and names are handed over before the action is triggered, since the checks right
    // after the trigger already expect the loaded series.
    script.Files(folder, names);
    // Captured output is dropped to keep the log readable. GoogleTest allows one stdout capture at
    // a time, so each one is ended before the next begins.
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr) << script.m_lstSeen.join('|').toStdString();
    ASSERT_EQ(w.m_pExposureSeries->m_vExposures.size(), 5);
    ASSERT_TRUE(w.saveResultImageAct->isEnabled());

    const QString out = DataPath(QStringLiteral("saved"));
    ASSERT_TRUE(QDir().mkpath(out));
    const auto save = [&](const QString& name) {
        script.Files(out, { name });
        testing::internal::CaptureStdout();
        w.saveResultImageAct->trigger();
        QTest::qWait(20);
        testing::internal::GetCapturedStdout();
        return out + QLatin1Char('/') + name;
    };
    struct SSaveCase
    {
        const char* name;
        FREE_IMAGE_FORMAT format;
        FREE_IMAGE_TYPE type;
        bool postProcessing;
    };
    const SSaveCase cases[] = {
        {"exposure.jpg", FIF_JPEG, FIT_BITMAP, false},
        {"exposure.tiff", FIF_TIFF, FIT_RGB16, false},
        {"postprocessing.jpg", FIF_JPEG, FIT_BITMAP, true},
        {"postprocessing.tiff", FIF_TIFF, FIT_RGB16, true},
    };
    for (const SSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // True for the first post-processing case only: after the switch the exposure dock is
        // hidden, so the TIFF case saves from the same view without triggering the action again.
        if (c.postProcessing && w.m_pExposureSeriesDock->isVisible()) {
            testing::internal::CaptureStdout();
            w.postProcessingAct->trigger();
            testing::internal::GetCapturedStdout();
            ASSERT_NE(w.m_pCurrentPostProcessing, nullptr);
            ASSERT_FALSE(w.m_pExposureSeriesDock->isVisible());
        }
        const QString path = save(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFileInfo::exists(path)) << script.m_lstSeen.join('|').toStdString() << " | "
                                             << script.m_lstProgressLogs.join('|').toStdString();
        const SSavedImage saved = ReadSavedImage(path);
        // FreeImage takes the format from the file's signature, so a TIFF written under a .jpg
        // name would fail here.
        EXPECT_EQ(saved.format, c.format);
        EXPECT_EQ(saved.type, c.type);
        // The aligned series' size (alignment crops to the common area).
        EXPECT_EQ(saved.width, w.m_pExposureSeries->m_iWidth);
        EXPECT_EQ(saved.height, w.m_pExposureSeries->m_iHeight);
        // Three channels per pixel: 3 x 16 = 48 bits for the TIFF, 3 x 8 = 24 for the JPEG.
        EXPECT_EQ(saved.bits, c.type == FIT_RGB16 ? 48 : 24);
        EXPECT_EQ(SavedExifTag(path, "Exif.Image.Make"), "Tarvo Journey");
        EXPECT_EQ(SavedExifTag(path, "Exif.Image.Model"), "Bracket Three");
        EXPECT_EQ(SavedExifTag(path, "Exif.Photo.DateTimeOriginal"), "2026:12:15 10:00:00");
    }
    EXPECT_TRUE(script.m_lstProgressLogs.isEmpty()) << script.m_lstProgressLogs.join('|').toStdString();
}
