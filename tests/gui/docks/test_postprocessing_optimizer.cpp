// The optimisation assistant of the post-processing dock inside the real main
// window: trends learned from "optimizer.ini" in the user folder, the
// estimates the run hands in, the offsets, the reset button and the run
// requests of its slots.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

namespace {

using Dock = HDRPostProcessingDockWidget;
using TestSupport::CModalScript;

// Runs the dock inside a main window that the tests share, so whatever a test leaves switched on,
// learned or bound would reach the next one. SetUp therefore brings the dock to a known state, and
// the trend file lives in a temporary folder of each test's own. The tests set the type records
// directly and then check what the dock's slots, sliders and file make of them.
class Optimizer : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // Has to come before the reset below: resetOptimizerTrends deletes "optimizer.ini" in the
        // current user folder, and that must be the temporary one.
        d().setUserDataPath(m_Dir.path() + QLatin1Char('/'));
        d().setPostProcessing(nullptr);
        d().resetOptimizerTrends();
        d().deactivateAllOptimizers();
        for (Dock::SOptimizerType& t : d().m_aOptimizerTypes)
            t.fEstimate = 0.5f;
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        // Taken last, so that run requests made while the state is being reset don't count for the
        // test.
        m_iRunBase = d().runRequestCount();
    }
    void TearDown() override
    {
        // The settings that tests bind are locals of the test body, so the dock must not carry the
        // pointer into the next test. The path goes too, because m_Dir removes its folder along
        // with the fixture.
        d().setPostProcessing(nullptr);
        d().setUserDataPath(QString());
    }
    Dock& d() { return *w().m_pPostProcessingDockWidget; }
    QString file() const { return m_Dir.path() + QStringLiteral("/optimizer.ini"); }
    // Writes entries (trend in percent, time stamp) for a type, oldest first.
    void writeEntries(const QString& type, const std::vector<std::pair<int, uint>>& entries)
    {
        QSettings ini(file(), QSettings::IniFormat);
        // "amount" says how many numbered groups follow. The entries {30, 500} and {10, 1500} for
        // DeNoise become amount = 2, 0/trend = 30 and 1/trend = 10, each with its timestamp beside
        // it.
        ini.setValue(type + QStringLiteral("/amount"), int(entries.size()));
        for (size_t n = 0; n < entries.size(); ++n) {
            ini.setValue(type + QStringLiteral("/%1/trend").arg(n), entries[n].first);
            ini.setValue(type + QStringLiteral("/%1/timestamp").arg(n), entries[n].second);
        }
        // Puts the entries on disk now, since the dock reads them through the file and not through
        // this object.
        ini.sync();
    }
    // Hands out the dock's live record. Writing to it goes past the slots: no slider moves, and
    // the reset button is only brought up to date by an explicit call.
    Dock::SOptimizerType& type(int i) { return d().m_aOptimizerTypes[i]; }

    // Run requests since the test began.
    int runs() { return d().runRequestCount() - m_iRunBase; }

    QTemporaryDir m_Dir;
    // The dock's request counter runs on from test to test, so only the difference from this base
    // means anything.
    int m_iRunBase = 0;
};

TEST_F(Optimizer, TrendIsTheTimeWeightedMeanOfTheNewestThirtyEntries)
{
    EXPECT_EQ(d().readOptimizerTrend(QStringLiteral("DeNoise")), 0.0f);  // no file

    // newest weighs 1, the oldest read e^-1
    writeEntries(QStringLiteral("DeNoise"), {{30, 500u}, {10, 1500u}});
    // In numbers: (10 * 1 + 30 * 0.367879) / 1.367879 = 15.3788 percent, returned as the fraction
    // 0.153788.
    EXPECT_NEAR(d().readOptimizerTrend(QStringLiteral("DeNoise")), 0.153788, 1e-5);
    // other types and spellings are not this one
    EXPECT_EQ(d().readOptimizerTrend(QStringLiteral("Gamma")), 0.0f);
    EXPECT_EQ(d().readOptimizerTrend(QStringLiteral("Denoise")), 0.0f);

    // of 40 entries only the newest 30 count
    std::vector<std::pair<int, uint>> forty;
    // The ten oldest entries hold 100 and the thirty newest hold 20. If even one of the old ones
    // were read, the mean would rise above 0.20.
    for (int n = 0; n < 40; ++n)
        forty.push_back({n < 10 ? 100 : 20, uint(1000 + n)});
    writeEntries(QStringLiteral("Gamma"), forty);
    EXPECT_NEAR(d().readOptimizerTrend(QStringLiteral("Gamma")), 0.20, 1e-6);

    // entries without a time stamp are left out of the mean; one entry alone
    // is the trend
    writeEntries(QStringLiteral("Color"), {{90, 0u}, {50, 1000u}});
    EXPECT_NEAR(d().readOptimizerTrend(QStringLiteral("Color")), 0.50, 1e-6);
    writeEntries(QStringLiteral("Sharpen"), {{-12, 7u}});
    EXPECT_NEAR(d().readOptimizerTrend(QStringLiteral("Sharpen")), -0.12, 1e-6);
}

TEST_F(Optimizer, AppendWritesTheOffsetsOfActiveTypesOnly)
{
    d().optimizerButton(eOPT_DENOISE)->setChecked(true);
    // Offsets are stored as whole percent, cut off towards zero: 0.057 becomes 5, where rounding
    // would give 6, and -0.999 becomes -99, not -100.
    type(eOPT_DENOISE).fOffset = 0.057f;
    d().optimizerButton(eOPT_CONTRAST)->setChecked(true);
    type(eOPT_CONTRAST).fOffset = -0.999f;
    type(eOPT_GAMMA).fOffset = 0.4f;  // off
    d().appendOptimizerTrends();
    d().appendOptimizerTrends();
    {
        const QSettings ini(file(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("DeNoise/amount")).toInt(), 2);
        EXPECT_EQ(ini.value(QStringLiteral("DeNoise/0/trend")).toInt(), 5);
        EXPECT_EQ(ini.value(QStringLiteral("DeNoise/1/trend")).toInt(), 5);
        EXPECT_EQ(ini.value(QStringLiteral("Contrast/0/trend")).toInt(), -99);
        // Appending stamps entries with the real clock in seconds, unlike the small made-up stamps
        // of writeEntries.
        EXPECT_GT(ini.value(QStringLiteral("DeNoise/1/timestamp")).toUInt(), 1600000000u);
        EXPECT_FALSE(ini.contains(QStringLiteral("Gamma/amount")));
        EXPECT_FALSE(ini.contains(QStringLiteral("DeNoise/2/trend")));
    }
    // the trends are read again, the offsets stay
    EXPECT_NEAR(type(eOPT_DENOISE).fTrend, 0.05f, 1e-6);
    EXPECT_NEAR(type(eOPT_CONTRAST).fTrend, -0.99f, 1e-6);
    EXPECT_EQ(type(eOPT_GAMMA).fTrend, 0.0f);
    // Only the trend takes on the stored 5 percent; the offset keeps the fraction that the file
    // has lost.
    EXPECT_FLOAT_EQ(type(eOPT_DENOISE).fOffset, 0.057f);
}

TEST_F(Optimizer, SwitchingATypeOnStartsAtItsTrendAndTheSliderShowsEstimatePlusOffset)
{
    CPostProcessing setting;
    d().setPostProcessing(&setting);
    // without a file: offset 0, the slider shows exactly the estimate
    Dock::SOptimizerType& g = type(eOPT_GAMMA);
    d().optimizerButton(eOPT_GAMMA)->click();
    EXPECT_EQ(g.fOffset, 0.0f);
    EXPECT_FALSE(d().optimizerSlider(eOPT_GAMMA)->isHidden());
    EXPECT_TRUE(d().optimizerSlider(eOPT_DENOISE)->isHidden());
    d().setGammaEstimate(0.3f);
    // The tolerance leaves room for the steps of the slider. The default value follows the
    // estimate as well, so going back to the default means an offset of 0.
    EXPECT_NEAR(d().optimizerSlider(eOPT_GAMMA)->valueRel(), 0.3f, 2e-4);
    EXPECT_NEAR(d().optimizerSlider(eOPT_GAMMA)->defaultValueRel(), 0.3f, 2e-4);
    // The click asked for this one run. The estimate that came in afterwards added none, which
    // matters because the run itself delivers estimates: a request here would start run after run.
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(setting.m_bChanged && setting.m_bChangedForAllPresets);
    EXPECT_TRUE(d().isToneOptimizerActive());
    EXPECT_FALSE(d().isDenoiseOptimizerActive());

    // a learned trend is where a type starts
    writeEntries(QStringLiteral("Sharpen"), {{20, 100u}});
    // Reads the file again, since the dock keeps the trends in memory. The click below then copies
    // the fresh trend of 0.2 into the offset, and an estimate of 0.5 puts the slider at 0.7.
    d().SetupOptimizerTrends();
    Dock::SOptimizerType& s = type(eOPT_SHARPEN);
    d().optimizerButton(eOPT_SHARPEN)->click();
    EXPECT_NEAR(s.fOffset, 0.2f, 1e-6);
    d().setOptimizerEstimate(eOPT_SHARPEN, 0.5f);  // the run's way in
    EXPECT_NEAR(d().optimizerSlider(eOPT_SHARPEN)->valueRel(), 0.7f, 2e-4);
    EXPECT_NEAR(d().optimizerTrend(eOPT_SHARPEN), 0.2f, 1e-6);
    // estimate plus offset beyond 1 is clamped
    d().setSharpenEstimate(0.9f);
    // 0.9 + 0.2 would be 1.1, so the slider stops at exactly 1.
    EXPECT_EQ(d().optimizerSlider(eOPT_SHARPEN)->valueRel(), 1.0f);

    // moving the slider makes the offset from the estimate
    d().optimizerSlider(eOPT_SHARPEN)->setValueRel(0.4f);
    // The signal is sent by hand because the dock takes over the offset and asks for a run on
    // valueUpdated. The new offset is 0.4 - 0.9 = -0.5.
    emit d().optimizerSlider(eOPT_SHARPEN)->valueUpdated();
    EXPECT_NEAR(s.fOffset, 0.4f - 0.9f, 2e-4);
    // Gamma on, Sharpen on and the moved slider make three; the estimates set in between count for
    // nothing.
    EXPECT_EQ(runs(), 3);
    // without a bound setting nothing runs
    d().setPostProcessing(nullptr);
    d().optimizerButton(eOPT_SHARPEN)->click();
    EXPECT_EQ(runs(), 3);
}

TEST_F(Optimizer, GrooveMarksTheBandBetweenEstimateAndValue)
{
    // With equal arguments the band shrinks to a single bright stop, set off by dark stops 0.001
    // to either side.
    EXPECT_EQ(Dock::optimizerGrooveStops(0.5f, 0.5f),
              QStringLiteral("stop:0 #5f5f5f, stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, "
                             "stop:0.501000 #5f5f5f, stop:1 #5f5f5f"));
    EXPECT_EQ(Dock::optimizerGrooveStops(0.25f, 0.75f),
              QStringLiteral("stop:0 #5f5f5f, stop:0.249000 #5f5f5f, stop:0.250000 #bfbfbf, "
                             "stop:0.750000 #bfbfbf, stop:0.751000 #5f5f5f, stop:1 #5f5f5f"));
    // The stops always run upwards, so swapped arguments keep the positions of the case before.
    // Only the colour tells the direction: #bfbfbf when the second argument is the larger, #9f9f9f
    // when it is the smaller.
    EXPECT_EQ(Dock::optimizerGrooveStops(0.75f, 0.25f),
              QStringLiteral("stop:0 #5f5f5f, stop:0.249000 #5f5f5f, stop:0.250000 #9f9f9f, "
                             "stop:0.750000 #9f9f9f, stop:0.751000 #5f5f5f, stop:1 #5f5f5f"));
}

TEST_F(Optimizer, ResetButtonFollowsOffsetsTrendsAndOpacity)
{
    struct Case
    {
        float offset, trend, opacity;
        bool enabled;
    };
    // An offset or trend counts from 0.01 in either direction, one whole percent, the smallest
    // amount the file can hold. Two values of 0.009 with opposite signs stay below it, while
    // opacity counts as soon as it is under 1.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, false}, {0.009f, -0.009f, 1.0f, false}, {0.01f, 0.0f, 1.0f, true},
        {-0.01f, 0.0f, 1.0f, true}, {0.0f, 0.01f, 1.0f, true},     {0.0f, 0.0f, 0.99f, true},
    };
    for (const Case& c : cases) {
        type(eOPT_COLOR).fOffset = c.offset;
        type(eOPT_COLOR).fTrend = c.trend;
        d().m_pOptimizeOpacitySlider->setValueRel(c.opacity);
        d().updateOptimizerResetButton();
        EXPECT_EQ(d().m_pOptimizeResetButton->isEnabled(), c.enabled) << c.offset << " " << c.trend << " " << c.opacity;
    }
}

TEST_F(Optimizer, ResetDeletesTheTrendsAndRunsOnlyInThePostProcessingView)
{
    CPostProcessing setting;
    d().setPostProcessing(&setting);
    writeEntries(QStringLiteral("Gamma"), {{20, 100u}});
    d().SetupOptimizerTrends();
    d().activateAllOptimizers();
    d().setGammaEstimate(0.3f);
    // The trend of 0.2 became the offset when all types were switched on: 0.3 + 0.2 = 0.5.
    ASSERT_NEAR(d().optimizerSlider(eOPT_GAMMA)->valueRel(), 0.5f, 2e-4);
    d().m_pOptimizeOpacitySlider->setValueRel(0.5f);
    d().updateOptimizerResetButton();
    ASSERT_TRUE(d().m_pOptimizeResetButton->isEnabled());

    // declining the question leaves everything
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    {
        // The script has to be in place before the click, because the modal question holds click()
        // until it is answered.
        CModalScript script;
        script.Answer(QStringLiteral("Sollen alle Trends gelöscht werden?"), QStringLiteral("Nein"));
        d().m_pOptimizeResetButton->click();
        EXPECT_EQ(script.m_lstSeen, QStringList{QStringLiteral("Sollen alle Trends gelöscht werden?")});
    }
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_NEAR(type(eOPT_GAMMA).fTrend, 0.2f, 1e-6);

    ASSERT_FALSE(w().postProcessingAct->isChecked());
    {
        CModalScript script;
        script.Answer(QStringLiteral("Sollen alle Trends gelöscht werden?"), QStringLiteral("Ja"));
        d().m_pOptimizeResetButton->click();
    }
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(type(eOPT_GAMMA).fTrend, 0.0f);
    EXPECT_EQ(type(eOPT_GAMMA).fOffset, 0.0f);
    // With the offset gone the slider falls back to the bare estimate, which the reset leaves
    // alone.
    EXPECT_NEAR(d().optimizerSlider(eOPT_GAMMA)->valueRel(), 0.3f, 2e-4);
    EXPECT_EQ(d().optimizeOpacity(), 1.0f);
    EXPECT_FALSE(d().m_pOptimizeResetButton->isEnabled());
    // A setting is bound, yet switching all types on and resetting them asked for nothing while
    // the view's action is off.
    EXPECT_EQ(runs(), 0);  // not in the post-processing view

    w().postProcessingAct->setChecked(true);
    // Called directly, the reset asks no question although the option is still ticked; the
    // question belongs to the button. The trends are already gone here, and a run is requested all
    // the same.
    d().resetOptimizerTrends();
    w().postProcessingAct->setChecked(false);
    EXPECT_EQ(runs(), 1);
}

TEST_F(Optimizer, AllOnAllOffAndTheSavedStateOfTheBatchWindow)
{
    type(eOPT_CONTRAST).fTrend = 0.3f;
    d().m_pOptimizeAllActiveButton->click();
    for (int i = 0; i < Dock::c_iOptimizerTypes; ++i)
        EXPECT_TRUE(d().isOptimizerChecked(i)) << i;
    EXPECT_FLOAT_EQ(type(eOPT_CONTRAST).fOffset, 0.3f);
    EXPECT_TRUE(d().m_pOptimizeAllActiveButton->isChecked());
    EXPECT_FALSE(d().m_pOptimizeAllInActiveButton->isChecked());
    EXPECT_FALSE(d().m_pOptimizeProtectComboBox->isHidden());

    // Differs from the trend of 0.3 on purpose. Restoring must bring back this saved offset and
    // not start the type at its trend, as switching it on by hand does.
    type(eOPT_CONTRAST).fOffset = -0.1f;
    d().saveOptimizerState();
    d().m_pOptimizeAllInActiveButton->click();
    EXPECT_FALSE(d().isDenoiseOptimizerActive() || d().isToneOptimizerActive());
    EXPECT_FALSE(d().m_pOptimizeAllActiveButton->isChecked());
    EXPECT_TRUE(d().m_pOptimizeAllInActiveButton->isChecked());
    EXPECT_TRUE(d().m_pOptimizeOpacitySlider->isHidden());
    EXPECT_TRUE(d().optimizerSlider(eOPT_GAMMA)->isHidden());

    // a click on the off indicator while it is on keeps it on
    d().m_pOptimizeAllInActiveButton->click();
    // A click toggles a checkable button, so the slot has to check it again; otherwise neither
    // indicator would be on.
    EXPECT_TRUE(d().m_pOptimizeAllInActiveButton->isChecked());

    type(eOPT_CONTRAST).fOffset = 0.0f;
    d().restoreOptimizerState();
    EXPECT_TRUE(d().isOptimizerChecked(eOPT_SHARPEN));
    EXPECT_FLOAT_EQ(type(eOPT_CONTRAST).fOffset, -0.1f);
    EXPECT_TRUE(d().m_pOptimizeAllActiveButton->isChecked());
}

TEST_F(Optimizer, ProjectKeepsStatesOffsetsTypeAndOpacity)
{
    d().optimizerButton(eOPT_DENOISE)->setChecked(true);
    type(eOPT_DENOISE).fOffset = 0.25f;
    d().m_pOptimizeTypComboBox->setCurrentIndex(9);
    d().m_pOptimizeOpacitySlider->setValueRel(0.6f);
    // Read back from the slider, which may not hit 0.6 exactly; the loaded value is compared with
    // what was really saved.
    const float opacity = d().optimizeOpacity();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        QSettings project(path, QSettings::IniFormat);
        d().SaveProject(&project, dir.path());
    }
    // Everything saved is changed first, so the checks below can only pass if LoadProject sets
    // each value itself.
    d().deactivateAllOptimizers();
    type(eOPT_DENOISE).fOffset = 0.0f;
    d().m_pOptimizeTypComboBox->setCurrentIndex(0);
    d().m_pOptimizeOpacitySlider->setValueRel(1.0f);
    QSettings project(path, QSettings::IniFormat);
    d().LoadProject(&project, dir.path());
    EXPECT_TRUE(d().isDenoiseOptimizerActive());
    EXPECT_FALSE(d().isToneOptimizerActive());
    EXPECT_FLOAT_EQ(type(eOPT_DENOISE).fOffset, 0.25f);
    EXPECT_EQ(d().optimizeType(), 9);
    EXPECT_FLOAT_EQ(d().optimizeOpacity(), opacity);
    EXPECT_FALSE(d().optimizerSlider(eOPT_DENOISE)->isHidden());
    // Lit with DeNoise as the only type saved as on: the button shows that some type is active,
    // not that all of them are.
    EXPECT_TRUE(d().m_pOptimizeAllActiveButton->isChecked());
}

// A fresh window starts with every type off and the offsets at the trends.
TEST(OptimizerStartup, OffsetsStartAtTheLearnedTrends)
{
    MP_InitSettings(1, 1920, 1080);
    // Declared before the windows so that it outlives them; they look for "optimizer.ini" in its
    // user folder.
    TestSupport::CMainWindowHome home;
    {
        auto first = TestSupport::BuildQuietWindow();
        EXPECT_FALSE(first->m_pPostProcessingDockWidget->isDenoiseOptimizerActive());
        EXPECT_TRUE(first->m_pPostProcessingDockWidget->m_pOptimizeAllInActiveButton->isChecked());
    }
    // Written between the two windows, because the trends are read while a window is being built.
    // The first one found no file.
    QSettings ini(home.userFolder() + QStringLiteral("optimizer.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Color/amount"), 1);
    ini.setValue(QStringLiteral("Color/0/trend"), 15);
    ini.setValue(QStringLiteral("Color/0/timestamp"), 99u);
    ini.sync();
    auto w = TestSupport::BuildQuietWindow();
    const Dock& d = *w->m_pPostProcessingDockWidget;
    EXPECT_NEAR(d.m_aOptimizerTypes[eOPT_COLOR].fTrend, 0.15f, 1e-6);
    EXPECT_NEAR(d.m_aOptimizerTypes[eOPT_COLOR].fOffset, 0.15f, 1e-6);
    EXPECT_EQ(d.m_aOptimizerTypes[eOPT_COLOR].fEstimate, 0.5f);
    // The learned 0.15 is above the 0.01 limit, so there is something to reset from the start.
    EXPECT_TRUE(d.m_pOptimizeResetButton->isEnabled());
}

} // namespace
