// Journey: loaded work is never lost without a question. A cancelled load
// dialog or sequence browser keeps the series and its result; replacing or
// quitting changed work asks first; post-processing marks the project
// changed; Ctrl+S on a new project asks for a name and saves; saving the
// result image leaves the view as it was.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyKeepWorkX11 : public CJourneyWindowTest
{
protected:
    // Three exposures of one seeded scene (gains 0.5, 1, 2) as 16-bit TIFFs
    // in folder; their names.
    QStringList MakeBracket(const QString& folder, int seed, int w = 480, int h = 360)
    {
        if (!QDir().mkpath(folder))
            return {};
        std::vector<double> scene(size_t(w) * h * 3);
        unsigned state = 2166136261u ^ unsigned(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                state = state * 1664525u + 1013904223u;
                const double noise = double(state >> 20) / 4096.0 - 0.5;
                const bool block = ((x / (19 + seed % 7)) + (y / 13)) % 3 == 0;
                const double base = 0.05 + 0.5 * double(x) / w + (block ? 0.2 : 0.0) +
                                    0.05 * std::sin(x * 0.17 + seed) * std::cos(y * 0.11) + 0.02 * noise;
                double* px = &scene[(size_t(y) * w + x) * 3];
                px[0] = base * 1.1;
                px[1] = base * 0.9 + 0.05 * double(y) / h;
                px[2] = 0.6 - base * 0.5;
            }
        QStringList names;
        std::vector<uint16_t> pixels(scene.size());
        for (const double gain : { 0.5, 1.0, 2.0 }) {
            for (size_t i = 0; i < scene.size(); ++i)
                pixels[i] = uint16_t(std::clamp(scene[i] * gain, 0.0, 1.0) * 65535.0);
            const QString name = QStringLiteral("keep_%1_%2.tif").arg(seed).arg(names.size() + 1);
            if (!Journey::WriteJourneyTiff(folder + QLatin1Char('/') + name, pixels.data(), w, h))
                return {};
            names << name;
        }
        return names;
    }
    // The bracket loaded with the load command; false when it did not load.
    bool LoadBracket(CJourneyScript& script, const QString& folder, const QStringList& names)
    {
        script.Files(folder, names);
        Quiet([&] { window().loadExposureLatitudeAct->trigger(); });
        return TestSupport::LoadedExposureNames(window()) == names;
    }
    static void Quiet(const std::function<void()>& step)
    {
        testing::internal::CaptureStdout();
        step();
        QTest::qWait(20);
        testing::internal::GetCapturedStdout();
    }
    // The fused result as it is now.
    std::vector<uint16_t> Result()
    {
        int width = 0, height = 0;
        const unsigned short* pixels = window().getFusionResult(&width, &height);
        return pixels ? std::vector<uint16_t>(pixels, pixels + size_t(width) * height * 3) : std::vector<uint16_t>();
    }
};

} // namespace

TEST(JourneyKeepWork, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyKeepWorkX11.*"), 3);
}

TEST_F(JourneyKeepWorkX11, CancelledDialogsKeepTheSeriesAndChangedWorkAsks)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    const QString first = DataPath(QStringLiteral("first")), second = DataPath(QStringLiteral("second"));
    const QStringList firstNames = MakeBracket(first, 3), secondNames = MakeBracket(second, 8);
    ASSERT_EQ(firstNames.size(), 3);
    ASSERT_EQ(secondNames.size(), 3);
    ASSERT_TRUE(LoadBracket(script, first, firstNames)) << script.m_lstSeen.join('|').toStdString();
    const CExposureSeries* loaded = w.m_pExposureSeries;
    const std::vector<uint16_t> result = Result();
    ASSERT_FALSE(result.empty());
    // A fused new series is work not yet saved.
    EXPECT_TRUE(w.saveProjectAct->isEnabled());

    // The load dialog, cancelled.
    script.Files(first, {});
    script.m_lstSeen.clear();
    Quiet([&] { w.loadExposureLatitudeAct->trigger(); });
    EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("<file dialog>"))) << script.m_lstSeen.join('|').toStdString();
    EXPECT_FALSE(script.m_lstSeen.contains(QStringLiteral("Warnung")));
    ASSERT_EQ(w.m_pExposureSeries, loaded);
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), firstNames);
    EXPECT_EQ(Result(), result);

    // The sequence browser, closed without a choice.
    script.m_lstSeen.clear();
    Quiet([&] { w.exposureSeriesBrowseAct->trigger(); });
    EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("HDRBatchWindow"))) << script.m_lstSeen.join('|').toStdString();
    EXPECT_FALSE(script.m_lstSeen.contains(QStringLiteral("Warnung")));
    ASSERT_EQ(w.m_pExposureSeries, loaded);
    EXPECT_EQ(g_pExposureSeries, loaded);
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), firstNames);
    EXPECT_EQ(Result(), result);

    // Another series over the changed work: the question, cancelled.
    ASSERT_TRUE(w.saveProjectAct->isEnabled());
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Abbrechen"));
    script.m_lstSeen.clear();
    ASSERT_FALSE(LoadBracket(script, second, secondNames)) << script.m_lstSeen.join('|').toStdString();
    EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("Warnung"))) << script.m_lstSeen.join('|').toStdString();
    ASSERT_EQ(w.m_pExposureSeries, loaded);
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), firstNames);
    EXPECT_EQ(Result(), result);

    // Answered "Nein": the new series replaces it.
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Nein"));
    ASSERT_TRUE(LoadBracket(script, second, secondNames)) << script.m_lstSeen.join('|').toStdString();
    EXPECT_EQ(TestSupport::LoadedExposureNames(w), secondNames);

    // Quitting asks too: cancelled, the window stays with its series.
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Abbrechen"));
    script.m_lstSeen.clear();
    Quiet([&] { w.close(); });
    EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("Warnung"))) << script.m_lstSeen.join('|').toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.m_pExposureSeries, nullptr);
    // "Nein": it closes.
    script.Answer(QStringLiteral("Warnung"), QStringLiteral("Nein"));
    Quiet([&] { w.close(); });
    EXPECT_FALSE(w.isVisible());
}

TEST_F(JourneyKeepWorkX11, CtrlSOnANewProjectAsksForANameAndPostProcessingMarksItChanged)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    const QString folder = DataPath(QStringLiteral("set"));
    const QStringList names = MakeBracket(folder, 5);
    ASSERT_EQ(names.size(), 3);
    ASSERT_TRUE(LoadBracket(script, folder, names)) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(w.m_strProjectPath.isEmpty());

    const QString projects = DataPath(QStringLiteral("projects"));
    ASSERT_TRUE(QDir().mkpath(projects));
    script.Files(projects, { QStringLiteral("mine") });
    script.m_lstSeen.clear();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Quiet([&] { QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier); });
    EXPECT_TRUE(script.m_lstSeen.contains(QStringLiteral("<file dialog>"))) << script.m_lstSeen.join('|').toStdString();
    const QString project = projects + QStringLiteral("/mine.tarvoProject");
    ASSERT_TRUE(QFileInfo::exists(project)) << script.m_lstSeen.join('|').toStdString();
    EXPECT_EQ(w.m_strProjectPath, project);
    // Saved: nothing to save until the next change.
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("*") + project));

    // The post-processing view computes its result: a change of the project.
    Quiet([&] { w.postProcessingAct->trigger(); });
    ASSERT_NE(w.m_pCurrentPostProcessing, nullptr);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("*") + project)) << w.windowTitle().toStdString();

    // Ctrl+S now writes the same file again without a dialog.
    ASSERT_TRUE(QFile::remove(project));
    script.m_lstSeen.clear();
    // Progress windows took the focus (no window manager gives it back).
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Quiet([&] { QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier); });
    EXPECT_FALSE(script.m_lstSeen.contains(QStringLiteral("<file dialog>")));
    EXPECT_TRUE(QFileInfo::exists(project));
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
}

TEST_F(JourneyKeepWorkX11, SavingTheResultImageKeepsTheView)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    script.Answer(QStringLiteral("Preview-Modus! Neu berechnen?"), QStringLiteral("Ja"));
    w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    const QString folder = DataPath(QStringLiteral("set"));
    const QStringList names = MakeBracket(folder, 11, 1200, 900);
    ASSERT_EQ(names.size(), 3);
    ASSERT_TRUE(LoadBracket(script, folder, names)) << script.m_lstSeen.join('|').toStdString();
    HDRImagePreview& preview = *w.m_pImagePreview;
    const QString out = DataPath(QStringLiteral("saved"));
    ASSERT_TRUE(QDir().mkpath(out));

    // Fitted to the screen, and then at a zoom of the user's choice: each
    // stays after a save.
    for (const bool fit : { true, false }) {
        SCOPED_TRACE(fit ? "fitted" : "zoomed");
        if (fit)
            preview.checkFitToScreen();
        else
            preview.zoomInClicked();
        QTest::qWait(20);
        const int zoom = preview.zoom();
        const bool fitted = preview.isFitChecked();
        ASSERT_EQ(fitted, fit);
        const QString name = fit ? QStringLiteral("fitted.jpg") : QStringLiteral("zoomed.tiff");
        script.Files(out, { name });
        Quiet([&] { w.saveResultImageAct->trigger(); });
        ASSERT_TRUE(QFileInfo::exists(out + QLatin1Char('/') + name)) << script.m_lstSeen.join('|').toStdString();
        EXPECT_EQ(preview.zoom(), zoom);
        EXPECT_EQ(preview.isFitChecked(), fitted);
        EXPECT_GT(preview.zoom(), 5);
    }
}
