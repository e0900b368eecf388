/*
 * Runs removeUnusedExposures() and calcMapMean() on a real main window. Images are written to
 * disk, loaded as a series and given chosen weights, and the removal dialogs are answered by a
 * script. LoadFrames() starts the frames well used; a test then sets weights to 0 to make frames
 * unused, or clears m_bActive to take them out of the count. The script must exist before the call
 * because the boxes are answered while it runs. The checks cover the sequence of boxes, the frames
 * left, and whether the series was reloaded or kept.
 */
#include "tests/gui/shell/analysis_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "model/exposure.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using TestSupport::CBoxScript;
using TestSupport::CCalcWindowTest;

class MainWindowSignificance : public CCalcWindowTest
{
protected:
    // n textured 16-bit TIFF frames on disk, loaded as a new series, each
    // with both weight maps at 20000 (well above the threshold).
    CExposureSeries* LoadFrames(int n)
    {
        // EXPECT is used because a gtest ASSERT needs a void function. Callers check the returned
        // pointer with ASSERT_NE before they use it.
        EXPECT_TRUE(m_Dir.isValid());
        const auto plane = TestSupport::TexturedPlane(kW, kH, 0, 0, kW, kH, 0);
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            paths << m_Dir.filePath(QStringLiteral("frame_%1.tif").arg(i));
            // The factor rises by 0.1 per frame, so five frames run from 0.8 to 1.2 and the middle
            // one, index 2, gets 1.0.
            FIBITMAP* bmp = TestSupport::PlaneBitmap(plane, kW, kH, 0.8f + 0.1f * float(i));
            EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(paths.back()).constData(), TIFF_NONE));
            FreeImage_Unload(bmp);
        }
        MP_UI_SetAskToSave(0);
        // gtest allows one stdout capture at a time, so this one is closed before a test opens its
        // own.
        testing::internal::CaptureStdout();
        window().loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        CExposureSeries* series = window().m_pExposureSeries;
        EXPECT_NE(series, nullptr);
        if (series) {
            EXPECT_EQ(series->m_vExposures.size(), n);
            for (CExposure* e : series->m_vExposures)
                SetWeights(e, 20000);
        }
        return series;
    }
    // Both weight maps of the exposure set to value.
    static void SetWeights(CExposure* e, unsigned short value)
    {
        // A failed ASSERT leaves this helper but not the calling test; it keeps the fills below
        // from writing through a null map.
        ASSERT_NE(e->m_pWeight, nullptr);
        ASSERT_NE(e->m_pWeightPreview, nullptr);
        // Widening the width to size_t before the product keeps a large image from overflowing
        // int. The preview map has its own dimensions.
        std::fill(e->m_pWeight, e->m_pWeight + size_t(e->m_iWidth) * e->m_iHeight, value);
        std::fill(e->m_pWeightPreview, e->m_pWeightPreview + size_t(e->m_iPreviewWidth) * e->m_iPreviewHeight, value);
    }
    static int MasterIndex(CExposureSeries* series)
    {
        for (int i = 0; i < series->m_vExposures.size(); ++i)
            if (series->m_vExposures[i]->m_bMaster)
                return i;
        // A series without a master gives -1, so a caller must check the result before using it as
        // an index.
        return -1;
    }
    static QStringList Names(CExposureSeries* series)
    {
        QStringList out;
        for (CExposure* e : series->m_vExposures)
            out << e->GetFileName();
        return out;
    }
    // Deleted with the fixture, so the files are still on disk when a removal reloads them in the
    // middle of a test.
    QTemporaryDir m_Dir;
};

TEST_F(MainWindowSignificance, MapMeanOfThreeValues)
{
    // The samples add up to 65536, one more than 16 bits can hold, so the sum needs a wider type.
    // The mean is 21845.33, and a null map yields 0.
    const quint16 map[3] = {0, 1, 65535};
    EXPECT_NEAR(window().calcMapMean(map, 3, 1), 65536.0 / 3.0, 1e-9);
    EXPECT_EQ(window().calcMapMean(nullptr, 3, 1), 0.0);
}

TEST_F(MainWindowSignificance, WeightBasedRemovesTheUnusedAndReloadsTheKeptFiles)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadFrames(5);
    ASSERT_NE(series, nullptr);
    const int master = MasterIndex(series);
    // The frames to clear are picked by index below, and clearing frame 2 is meant to show that a
    // master can be removed as well.
    ASSERT_EQ(master, 2);
    // unused: the master and frame 0; frame 4 is unused too but inactive
    SetWeights(series->m_vExposures[2], 0);
    SetWeights(series->m_vExposures[0], 0);
    SetWeights(series->m_vExposures[4], 0);
    series->m_vExposures[4]->m_bActive = false;
    // a synthetic exposure without weight is never measured or removed
    series->ToggleSyntheticExposure(nullptr, 0.5f, true, false);
    // It sits at index 5, the sixth entry, behind the five loaded frames.
    ASSERT_TRUE(series->m_vExposures.back()->m_bSynthetic);
    SetWeights(series->m_vExposures.back(), 0);
    g_Options.m_bPreviewMode = false;

    // Set after loading, because LoadFrames() switches it to 0. With it at 1, the exact count of
    // three boxes shows that the reload adds no question of its own, and the value must still be 1
    // afterwards.
    MP_UI_SetAskToSave(1);
    const TestSupport::CModalWatchdog watchdog(120000);   // slow under sanitizers
    CBoxScript script({QStringLiteral("Gewichtsbasiert"), QStringLiteral("Entfernen"), QStringLiteral("Neu Laden")});
    testing::internal::CaptureStdout();
    w.removeUnusedExposures();
    const std::string log = testing::internal::GetCapturedStdout();
    // Asserted after the capture has ended, so an early return leaves no capture open for the next
    // test.
    ASSERT_EQ(script.seen().size(), 3u);
    EXPECT_EQ(script.seen()[0].text, QStringLiteral("Methode auswählen?"));
    EXPECT_EQ(script.seen()[0].buttons,
              (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Gewichtsbasiert"),
                           QStringLiteral("Inhaltsbasiert")}));
    EXPECT_EQ(script.seen()[1].text, QStringLiteral("Ungenutzte Bilder entfernen?"));
    EXPECT_EQ(script.seen()[1].informative,
              QStringLiteral("Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?"));
    EXPECT_EQ(script.seen()[2].text, QStringLiteral("Reduzierte Bildasequenz laden?"));
    // 4 active images: T = 327.675; inactive and synthetic not measured
    EXPECT_NE(log.find("327.68"), std::string::npos) << log;
    // The log numbers are one-based with three digits: the inactive frame at index 4 would be 005,
    // the synthetic one at index 5 would be 006.
    EXPECT_EQ(log.find("Nr: 005"), std::string::npos);
    EXPECT_EQ(log.find("Nr: 006"), std::string::npos);
    size_t marks = 0;
    // Searching on from one past the last hit counts every mark. The two expected ones belong to
    // frames 0 and 2, whose mean of 0 is below the threshold; frames 1 and 3 at 20000 lie far
    // above it.
    for (size_t at = log.find(" (*) "); at != std::string::npos; at = log.find(" (*) ", at + 1))
        ++marks;
    EXPECT_EQ(marks, 2u);
    // the reloaded series holds the kept active files only, sorted
    series = w.m_pExposureSeries;
    // The pointer was fetched again because a reload can put another series in place of the one
    // held so far.
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(Names(series), (QStringList{QStringLiteral("frame_1.tif"), QStringLiteral("frame_3.tif")}));
    EXPECT_EQ(MP_GetAskToSave(), 1);
    EXPECT_FALSE(watchdog.Fired());
    MP_UI_SetAskToSave(0);
}

// Takes the other method and declines the reload, so the same series object must survive, shrunk
// from four frames to three.
TEST_F(MainWindowSignificance, ContentBasedRemovesTheMasterAndChoosesANewOne)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadFrames(4);
    ASSERT_NE(series, nullptr);
    const int master = MasterIndex(series);
    ASSERT_GE(master, 0);
    const QString masterName = series->m_vExposures[master]->GetFileName();
    SetWeights(series->m_vExposures[master], 0);
    // an inactive frame without weight is neither counted nor removed
    const int inactive = master == 0 ? 3 : 0;
    const QString inactiveName = series->m_vExposures[inactive]->GetFileName();
    SetWeights(series->m_vExposures[inactive], 0);
    series->m_vExposures[inactive]->m_bActive = false;
    g_Options.m_bPreviewMode = true;
    // Cleared after loading, so that a fusion counted at the end stems from the removal.
    TestSupport::DispatchCounts().clear();

    const TestSupport::CModalWatchdog watchdog(120000);   // slow under sanitizers
    CBoxScript script({QStringLiteral("Inhaltsbasiert"), QStringLiteral("Entfernen"),
                       QStringLiteral("Nicht neu laden")});
    testing::internal::CaptureStdout();
    w.removeUnusedExposures();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(script.seen().size(), 3u);
    EXPECT_EQ(script.seen()[1].text, QStringLiteral("Ungenutztes Bild entfernen?"));
    EXPECT_EQ(script.seen()[1].informative,
              QStringLiteral("Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?"));
    EXPECT_EQ(w.m_pExposureSeries, series);
    ASSERT_EQ(series->m_vExposures.size(), 3);
    EXPECT_FALSE(Names(series).contains(masterName));
    EXPECT_TRUE(Names(series).contains(inactiveName));
    // The master itself was removed, so exactly one of the remaining frames must have taken over
    // the role.
    EXPECT_EQ(std::count_if(series->m_vExposures.begin(), series->m_vExposures.end(),
                            [](CExposure* e) { return e->m_bMaster; }),
              1);
    EXPECT_GT(Calls(kFusion), 0);   // recomputed without it
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(MainWindowSignificance, CancelAndNothingFoundLeaveTheSeries)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadFrames(3);
    ASSERT_NE(series, nullptr);
    SetWeights(series->m_vExposures[0], 0);
    g_Options.m_bPreviewMode = false;
    const TestSupport::CModalWatchdog watchdog(120000);   // slow under sanitizers
    {
        // Each block has its own script, so seen() holds the boxes of a single run.
        CBoxScript script({QStringLiteral("Abbrechen")});
        testing::internal::CaptureStdout();
        w.removeUnusedExposures();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(script.seen().size(), 1u);
        EXPECT_EQ(series->m_vExposures.size(), 3);
    }
    {
        // the removal question declined
        CBoxScript script({QStringLiteral("Gewichtsbasiert"), QStringLiteral("Abbrechen")});
        testing::internal::CaptureStdout();
        w.removeUnusedExposures();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(script.seen().size(), 2u);
        EXPECT_EQ(series->m_vExposures.size(), 3);
    }
    // With frame 0 back at 20000 nothing is unused, so the method question is followed by a notice
    // with one button instead of the removal question.
    SetWeights(series->m_vExposures[0], 20000);
    {
        CBoxScript script({QStringLiteral("Gewichtsbasiert"), QStringLiteral("Ok")});
        testing::internal::CaptureStdout();
        w.removeUnusedExposures();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(script.seen().size(), 2u);
        EXPECT_EQ(script.seen()[1].text, QStringLiteral("Es konnten keine ungenutzten Bilder gefunden werden."));
        EXPECT_EQ(script.seen()[1].buttons, QStringList{QStringLiteral("Ok")});
        EXPECT_EQ(series->m_vExposures.size(), 3);
    }
    EXPECT_FALSE(watchdog.Fired());
}

} // namespace
