#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/imaging/mp_storage.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "support/progress_recorder.h"
#include "support/reexpose_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSeriesProjectW = 64, kSeriesProjectH = 48, kPW = 16, kPH = 12;

std::vector<uint16_t> SeriesProjectImage(const CExposure& e)
{
    return std::vector<uint16_t>(e.m_pImage, e.m_pImage + size_t(kSeriesProjectW) * kSeriesProjectH * 3);
}

std::vector<int16_t> Weights(const CExposure& e)
{
    return std::vector<int16_t>(e.m_pManualWeight, e.m_pManualWeight + size_t(kSeriesProjectW) * kSeriesProjectH);
}

void Rewrite(QFile& f, const QByteArray& bytes)
{
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
}

class SeriesProject : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLivePreviewMode(0);
        MP_UI_SetBufferCompression(0);
        MP_UI_SetMultithreadCompression(1);
        ExposureServices::SetPreviewMode(false);
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path();
    }
    void TearDown() override
    {
        ExposureServices::SetPreviewMode(true);
        MP_UI_SetBufferCompression(1);
    }

    QString Path(const QString& name) const { return m_folder + QDir::separator() + name; }
    std::unique_ptr<QSettings> Settings() const
    {
        return std::make_unique<QSettings>(Path(QStringLiteral("project.ini")), QSettings::IniFormat);
    }

    // n exposures with distinct images and weights; exposure 1 is the master.
    static void Fill(CExposureSeries& s, int n)
    {
        for (int i = 0; i < n; ++i) {
            auto e = TestExposures::Allocated(kSeriesProjectW, kSeriesProjectH, kPW, kPH);
            ASSERT_TRUE(e);
            for (size_t k = 0; k < size_t(kSeriesProjectW) * kSeriesProjectH * 3; ++k)
                e->m_pImage[k] = uint16_t(k * 97 + i * 4000);
            for (size_t k = 0; k < size_t(kSeriesProjectW) * kSeriesProjectH; ++k)
                e->m_pManualWeight[k] = int16_t(int(k * 31 + i * 7) % 60000 - 30000);
            e->m_strFileName = QStringLiteral("img%1.tif").arg(i);
            e->m_strFilePath = QStringLiteral("/photos/img%1.tif").arg(i);
            e->m_fGlobalWeight = 0.25f * float(i + 1);
            e->m_fExposureValue = 0.1f + 0.2f * float(i);
            e->m_fAvgLuminance = 0.3f + 0.01f * float(i);
            e->m_bActive = i != 2;
            e->m_bDark = i == 0;
            e->m_bMaster = i == 1;
            s.AppendExposure(e.release());
        }
        s.m_pMaster = n > 1 ? s.m_vExposures[1] : nullptr;
    }

    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(SeriesProject, SaveAndLoadRoundTripKeysFlagsImagesAndWeights)
{
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        MP_UI_SetBufferCompression(compression);
        CProgressRecorder progress({9, 10});
        CExposureSeries saved;
        Fill(saved, 3);
        // Stale files of an earlier, larger save.
        for (const char* name : {"CMap0003.dat", "MWMap0004.dat", "CMap1999.dat"}) {
            QFile f(Path(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        {
            auto settings = Settings();
            saved.SaveProject(settings.get(), m_folder);
            EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt gespeichert"), 0));
            settings->sync();
            EXPECT_EQ(settings->value(QStringLiteral("ExposureSeries/Size")).toInt(), 3);
            EXPECT_TRUE(settings->contains(QStringLiteral("Exposure0002/AvgLuminance")));
            EXPECT_FALSE(settings->contains(QStringLiteral("Exposure0003/FileName")));
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(QFile::exists(Path(QString::asprintf("CMap%04d.dat", i))));
            EXPECT_TRUE(QFile::exists(Path(QString::asprintf("MWMap%04d.dat", i))));
        }
        for (const char* name : {"CMap0003.dat", "MWMap0004.dat", "CMap1999.dat"})
            EXPECT_FALSE(QFile::exists(Path(QString::fromLatin1(name)))) << name;

        CExposureSeries loaded;
        auto settings = Settings();
        loaded.LoadProject(settings.get(), m_folder);
        EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt geladen")));
        ASSERT_EQ(loaded.m_vExposures.size(), 3);
        EXPECT_EQ(loaded.m_iWidth, kSeriesProjectW);
        EXPECT_EQ(loaded.m_iPreviewHeight, kPH);
        EXPECT_EQ(loaded.m_pMaster, loaded.m_vExposures[1]);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CExposure& a = *saved.m_vExposures[i];
            const CExposure& b = *loaded.m_vExposures[i];
            EXPECT_EQ(b.m_strFileName, a.m_strFileName);
            EXPECT_EQ(b.m_strFilePath, a.m_strFilePath);
            EXPECT_EQ(b.m_bActive, a.m_bActive);
            EXPECT_EQ(b.m_bMaster, a.m_bMaster);
            EXPECT_EQ(b.m_bDark, a.m_bDark);
            EXPECT_EQ(b.m_bSynthetic, a.m_bSynthetic);
            EXPECT_EQ(b.m_fGlobalWeight, a.m_fGlobalWeight);
            EXPECT_EQ(b.m_fExposureValue, a.m_fExposureValue);
            EXPECT_EQ(b.m_fAvgLuminance, a.m_fAvgLuminance);
            std::vector<uint16_t> expected = SeriesProjectImage(a);
            if (compression) {
                // Stored through the storage transform of compressed projects.
                ASSERT_EQ(MP_EncodeBufferForStorage(expected.data(), kSeriesProjectW, kSeriesProjectH, MP_STORAGE_MODE_DCT), MP_SUCCESS);
                ASSERT_EQ(MP_DecodeBufferFromStorage(expected.data(), kSeriesProjectW, kSeriesProjectH, MP_STORAGE_MODE_DCT), MP_SUCCESS);
            }
            EXPECT_EQ(SeriesProjectImage(b), expected);
            EXPECT_EQ(Weights(b), Weights(a));
            // The preview was rebuilt from the full image.
            EXPECT_TRUE(std::any_of(b.m_pPreview, b.m_pPreview + kPW * kPH * 3, [](uint16_t v) { return v != 0; }));
        }
    }
}

TEST_F(SeriesProject, SyntheticExposureHasOnlyItsWeightFileAndIsRebuiltFromTheMaster)
{
    CExposureSeries saved;
    Fill(saved, 3);
    saved.m_vExposures[2]->m_bSynthetic = true;
    saved.m_vExposures[2]->m_fExposureValue = 0.7f;
    QFile stale(Path(QStringLiteral("CMap0002.dat")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("CMap0002.dat"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("MWMap0002.dat"))));

    ReExposeRecorder rec;
    CExposureSeries loaded;
    auto settings = Settings();
    loaded.LoadProject(settings.get(), m_folder);
    ASSERT_EQ(loaded.m_vExposures.size(), 3);
    EXPECT_TRUE(loaded.m_vExposures[2]->m_bSynthetic);
    EXPECT_EQ(Weights(*loaded.m_vExposures[2]), Weights(*saved.m_vExposures[2]));
    // The rebuild asks the re-exposure operator for the stored value.
    ASSERT_FALSE(rec.targets.empty());
    EXPECT_EQ(rec.targets.back(), 0.7f);
}

TEST_F(SeriesProject, BadProjectsFailCleanlyAndKeepTheOpenSeries)
{
    CExposureSeries saved;
    Fill(saved, 2);
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    const QString cmap = Path(QStringLiteral("CMap0001.dat"));
    QFile file(cmap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();

    struct SCase
    {
        const char* name;
        void (*damage)(QSettings&, QFile&, const QByteArray&);
    };
    const SCase cases[] = {
        {"truncated side file", [](QSettings&, QFile& f, const QByteArray& g) { Rewrite(f, g.left(g.size() - 10)); }},
        {"altered length", [](QSettings&, QFile& f, const QByteArray& g) {
             QByteArray b = g;
             b[8] = char(b[8] ^ 0x40);   // inside the header's buffer size
             Rewrite(f, b);
         }},
        {"missing side file", [](QSettings&, QFile& f, const QByteArray&) { f.remove(); }},
        {"zero width", [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/Width"), 0); }},
        {"huge size", [](QSettings& s, QFile&, const QByteArray&) {
             s.setValue(QStringLiteral("ExposureSeries/Width"), 30000);
             s.setValue(QStringLiteral("ExposureSeries/Height"), 30000);
         }},
        {"preview larger than image",
         [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/WidthPrev"), kSeriesProjectW + 1); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProgressRecorder progress({10});
        auto settings = Settings();
        QFile damaged(cmap);
        c.damage(*settings, damaged, good);

        // The series already holds an exposure: it stays as it was.
        CExposureSeries open;
        Fill(open, 1);
        CExposure* kept = open.m_vExposures[0];
        const std::vector<uint16_t> image = SeriesProjectImage(*kept);
        open.LoadProject(settings.get(), m_folder);
        EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt could not be loaded"), 2));
        ASSERT_EQ(open.m_vExposures.size(), 1);
        EXPECT_EQ(open.m_vExposures[0], kept);
        EXPECT_EQ(SeriesProjectImage(*kept), image);
        EXPECT_EQ(open.m_iWidth, kSeriesProjectW);

        // Restore the project for the next case.
        settings->setValue(QStringLiteral("ExposureSeries/Width"), kSeriesProjectW);
        settings->setValue(QStringLiteral("ExposureSeries/Height"), kSeriesProjectH);
        settings->setValue(QStringLiteral("ExposureSeries/WidthPrev"), kPW);
        Rewrite(damaged, good);
    }
}

// Flags and numbers are read only in the forms the writer writes; any other
// text is damage: the check names the key, the load keeps the open series.
TEST_F(SeriesProject, ValuesOfAnotherFormThanTheWritersAreDamage)
{
    CExposureSeries saved;
    Fill(saved, 2);
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    struct SCase
    {
        const char* key;
        const char* text;
        bool good;
    };
    const SCase cases[] = {
        {"Exposure0001/Synthetic", "true", true},
        {"Exposure0001/Synthetic", "false", true},
        {"Exposure0001/Synthetic", "fal", false},
        {"Exposure0001/Synthetic", "999999999", false},
        {"Exposure0001/Synthetic", "1", false},
        {"Exposure0001/Synthetic", "TRUE", false},
        {"Exposure0001/Synthetic", "", false},
        {"Exposure0000/Active", "yes", false},
        {"Exposure0001/Master", "true false", false},
        {"ExposureSeries/Size", "2", true},
        {"ExposureSeries/Size", "2x", false},
        {"ExposureSeries/Size", "-1", false},
        {"ExposureSeries/Width", "64.0", false},
        {"ExposureSeries/Width", "99999999999", false},
        {"ExposureSeries/ScalingFactor", "0.25", true},
        {"ExposureSeries/ScalingFactor", "quarter", false},
        {"Exposure0001/GlobalWeight", "1e-3", true},
        {"Exposure0001/GlobalWeight", "0.5kg", false},
        {"Exposure0000/ExposureValue", "", false},
    };
    for (const SCase& c : cases) {
        const QString key = QLatin1String(c.key);
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        QVariant kept;
        {
            auto settings = Settings();
            kept = settings->value(key);
            settings->setValue(key, QString::fromLatin1(c.text));
        }
        auto settings = Settings();
        QString error;
        EXPECT_EQ(CExposureSeries::CheckProjectFiles(settings.get(), m_folder, &error), c.good) << error.toStdString();
        if (!c.good)
            EXPECT_TRUE(error.contains(key)) << error.toStdString();

        CProgressRecorder progress({10});
        CExposureSeries open;
        Fill(open, 1);
        CExposure* first = open.m_vExposures[0];
        open.LoadProject(settings.get(), m_folder);
        if (c.good) {
            ASSERT_EQ(open.m_vExposures.size(), 3);
            if (key == QLatin1String("Exposure0001/Synthetic"))
                EXPECT_EQ(open.m_vExposures[2]->m_bSynthetic, QLatin1String(c.text) == QLatin1String("true"));
        } else {
            EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt could not be loaded"), 2));
            ASSERT_EQ(open.m_vExposures.size(), 1);
            EXPECT_EQ(open.m_vExposures[0], first);
        }
        settings->setValue(key, kept);
    }
}

TEST_F(SeriesProject, StaleSideFilesGoWithEveryChunkAndOtherNamesStay)
{
    CExposureSeries saved;
    Fill(saved, 3);
    saved.m_vExposures[2]->m_bSynthetic = true;
    struct SCase
    {
        const char* name;
        bool removed;
    };
    const SCase cases[] = {
        {"CMap0003.dat", true},   {"CMap0003.dat1", true},    {"CMap0003.dat7", true},   // a gap before chunk 7
        {"MWMap0004.dat3", true}, {"CMap1999.dat12", true},   {"CMap0002.dat2", true},   // synthetic: no image
        {"MWMap0002.dat5", false}, {"CMap0001.dat9", false},  // chunks of kept exposures are ignored
        {"CMap0003.dat01", false}, {"CMap0003.datx", false},  {"CMap003.dat", false},
        {"cmap0003.dat", false},  {"CMap2000.dat", false},    {"CMap0003.dat.tmp", false},
    };
    for (const SCase& c : cases) {
        QFile f(Path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
    }
    // A folder under a stale name is no file: it stays.
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("MWMap0007.dat")));
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    for (const SCase& c : cases)
        EXPECT_NE(QFile::exists(Path(QString::fromLatin1(c.name))), c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("MWMap0007.dat"))).isDir());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFile::exists(Path(QString::asprintf("MWMap%04d.dat", i)))) << i;
}

TEST_F(SeriesProject, AFailedSaveKeepsTheFilesOfTheLastGoodSave)
{
    CExposureSeries first;
    Fill(first, 4);
    {
        auto settings = Settings();
        first.SaveProject(settings.get(), m_folder);
    }
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("CMap0003.dat"))));
    QFile original(Path(QStringLiteral("CMap0001.dat")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // A folder in place of the new weight file makes the save of exposure 1 fail.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("MWMap0001.dat"))));
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("MWMap0001.dat")));
    CProgressRecorder progress({9});
    CExposureSeries second;
    Fill(second, 2);
    for (size_t k = 0; k < size_t(kSeriesProjectW) * kSeriesProjectH * 3; ++k)
        second.m_vExposures[1]->m_pImage[k] = 7;
    auto settings = Settings();
    second.SaveProject(settings.get(), m_folder);
    const QStringList errors = progress.Texts(2);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Dateifehler: Eine Datei konnte nicht geschrieben werden")});
    EXPECT_FALSE(progress.Contains(QStringLiteral("Projekt gespeichert")));
    // Stale files of the last good save are still there.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("CMap0003.dat"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("MWMap0003.dat"))));
}

TEST_F(SeriesProject, MissingKeysTakeDefaultsAndTheLastMasterWins)
{
    CExposureSeries saved;
    Fill(saved, 3);
    saved.m_vExposures[2]->m_bMaster = true;
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
        settings->remove(QStringLiteral("Exposure0000/Dark"));
        settings->setValue(QStringLiteral("ExposureSeries/ScalingFactor"), 1.5);
    }
    CExposureSeries loaded;
    auto settings = Settings();
    loaded.LoadProject(settings.get(), m_folder);
    ASSERT_EQ(loaded.m_vExposures.size(), 3);
    EXPECT_FALSE(loaded.m_vExposures[0]->m_bDark);
    EXPECT_EQ(loaded.m_pMaster, loaded.m_vExposures[2]);
    EXPECT_EQ(MP_GetPreviewScalingFactor(), 1.0f);

    // Without a size the project holds no series.
    settings->remove(QStringLiteral("ExposureSeries/Size"));
    CExposureSeries empty;
    empty.LoadProject(settings.get(), m_folder);
    EXPECT_TRUE(empty.m_vExposures.isEmpty());
}

TEST_F(SeriesProject, NonFiniteValuesReadAsMissingAndAreNotSavedBack)
{
    const char* const texts[] = {"nan", "inf", "-inf", "NaN"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CExposureSeries saved;
        Fill(saved, 2);
        {
            auto settings = Settings();
            saved.SaveProject(settings.get(), m_folder);
            for (const char* key : {"GlobalWeight", "ExposureValue", "AvgLuminance"})
                settings->setValue(QStringLiteral("Exposure0001/") + QLatin1String(key), QString::fromLatin1(text));
        }
        CExposureSeries loaded;
        auto settings = Settings();
        loaded.LoadProject(settings.get(), m_folder);
        ASSERT_EQ(loaded.m_vExposures.size(), 2);
        const CExposure& e = *loaded.m_vExposures[1];
        EXPECT_EQ(e.m_fGlobalWeight, 0.0f);
        EXPECT_EQ(e.m_fExposureValue, 0.0f);
        EXPECT_EQ(e.m_fAvgLuminance, 0.0f);
        EXPECT_EQ(loaded.m_vExposures[0]->m_fGlobalWeight, saved.m_vExposures[0]->m_fGlobalWeight);
        loaded.SaveProject(settings.get(), m_folder);
        settings->sync();
        for (const char* key : {"GlobalWeight", "ExposureValue", "AvgLuminance"})
            EXPECT_TRUE(std::isfinite(settings->value(QStringLiteral("Exposure0001/") + QLatin1String(key)).toDouble()))
                << key;
    }
}

}  // namespace
