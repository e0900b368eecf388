// Journey 3: the fused result saved as JPEG and as 16-bit TIFF from the
// exposure view and from the post-processing view, answering the preview
// question either way; every file is written, readable, and carries the
// master's EXIF.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_lists.h"

#include <QListWidget>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneySaveX11 : public CJourneyWindowTest
{
};

const QString c_strSaveMake = QStringLiteral("Korrel Journey");
const QString c_strSaveModel = QStringLiteral("Bracket Five");

// exiftool's JSON of the tags of the file, empty when it failed.
QJsonObject SavedExif(const QString& path)
{
    QProcess run;
    run.start(QStringLiteral("exiftool"), { QStringLiteral("-j"), QStringLiteral("-Make"), QStringLiteral("-Model"),
                                            QStringLiteral("-DateTimeOriginal"), path });
    if (!run.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(run.readAllStandardOutput()).array().at(0).toObject();
}

bool TagSaveFrames(const QStringList& frames)
{
    QProcess run;
    run.start(QStringLiteral("exiftool"),
              QStringList{ QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                           QStringLiteral("-Make=") + c_strSaveMake, QStringLiteral("-Model=") + c_strSaveModel,
                           QStringLiteral("-DateTimeOriginal=2026:05:04 10:11:12") } +
                  frames);
    return run.waitForFinished(60000) && run.exitCode() == 0;
}

struct SSavedFile
{
    int width = 0, height = 0;
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    unsigned bpp = 0;
};

SSavedFile ReadSavedFile(const QString& path)
{
    SSavedFile out;
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bmp = fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, name.constData(), 0);
    if (!bmp)
        return out;
    out.width = int(FreeImage_GetWidth(bmp));
    out.height = int(FreeImage_GetHeight(bmp));
    out.type = FreeImage_GetImageType(bmp);
    out.bpp = FreeImage_GetBPP(bmp);
    FreeImage_Unload(bmp);
    return out;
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
    // Frames above the preview's megapixel: the program works on a preview.
    const QJsonObject made = Tool({ QStringLiteral("bracket"), QStringLiteral(JOURNEY_MAKE_DATA),
                                    DataPath(QStringLiteral("set")), QStringLiteral("1440"), QStringLiteral("1080") });
    const QString folder = made.value(QStringLiteral("folder")).toString();
    QStringList names, paths;
    for (const QJsonValue& v : made.value(QStringLiteral("frames")).toArray()) {
        names << v.toString();
        paths << folder + QLatin1Char('/') + v.toString();
    }
    ASSERT_EQ(names.size(), 5);
    ASSERT_TRUE(TagSaveFrames(paths)) << "exiftool is missing (scripts/deps installs it)";

    CJourneyScript script;
    script.Files(folder, names);
    testing::internal::CaptureStdout();
    w.loadExposureLatitudeAct->trigger();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(w.m_pExposureSeries, nullptr);
    ASSERT_EQ(w.m_pExposureSeries->m_vExposures.size(), 5);
    ASSERT_LT(MP_GetPreviewScalingFactor(), 1.0f);
    const int fullW = w.m_pExposureSeries->m_iWidth, fullH = w.m_pExposureSeries->m_iHeight;
    const int previewW = w.m_pExposureSeries->m_iPreviewWidth, previewH = w.m_pExposureSeries->m_iPreviewHeight;

    const QString out = DataPath(QStringLiteral("saved"));
    ASSERT_TRUE(QDir().mkpath(out));
    struct SSaveCase
    {
        const char* name;
        bool postProcessing; // saved from the post-processing view
        const char* answer;  // to "Preview-Modus! Neu berechnen?"
        bool sixteenBit;
    };
    const SSaveCase cases[] = {
        { "exposure_view.jpg", false, "Ja", false },
        { "exposure_view.tiff", false, "Nein", true },
        { "postprocessing_view.jpg", true, "Nein", false },
        { "postprocessing_view.tiff", true, "Ja", true },
    };
    for (const SSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.postProcessing && !w.postProcessingAct->isChecked()) {
            testing::internal::CaptureStdout();
            w.postProcessingAct->trigger();
            QTest::qWait(20);
            testing::internal::GetCapturedStdout();
            ASSERT_TRUE(w.m_pPostProcessingDockWidget->isVisible());
        }
        script.Files(out, { QLatin1String(c.name) });
        script.Answer(QStringLiteral("Preview-Modus! Neu berechnen?"), QLatin1String(c.answer));
        const qsizetype seen = script.m_lstSeen.size();
        testing::internal::CaptureStdout();
        w.saveResultImageAct->trigger();
        QTest::qWait(20);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(script.m_lstSeen.mid(seen).contains(QStringLiteral("Preview-Modus! Neu berechnen?")))
            << script.m_lstSeen.mid(seen).join('|').toStdString();
        const QString path = out + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(QFileInfo::exists(path)) << script.m_lstSeen.mid(seen).join('|').toStdString();
        const SSavedFile saved = ReadSavedFile(path);
        const bool full = QLatin1String(c.answer) == QLatin1String("Ja");
        EXPECT_EQ(saved.width, full ? fullW : previewW);
        EXPECT_EQ(saved.height, full ? fullH : previewH);
        EXPECT_EQ(saved.type, c.sixteenBit ? FIT_RGB16 : FIT_BITMAP);
        const QJsonObject exif = SavedExif(path);
        EXPECT_EQ(exif.value(QStringLiteral("Make")).toString(), c_strSaveMake);
        EXPECT_EQ(exif.value(QStringLiteral("Model")).toString(), c_strSaveModel);
        EXPECT_EQ(exif.value(QStringLiteral("DateTimeOriginal")).toString(), QStringLiteral("2026:05:04 10:11:12"));
        // Back in preview mode after the save.
        EXPECT_TRUE(g_Options.m_bPreviewMode);
    }
}
