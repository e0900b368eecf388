// The grey conversion, film type, colour-tone and film-grain groups of the
// post-processing dock in the real main window, bound to a setting over a
// fused series: what each click sets and how many post-processing runs and
// preset refreshes it causes. The film types come from a small list file.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_maths.h"
#include "foundation/app_paths.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

using Dock = HDRPostProcessingDockWidget;
using TestSupport::ProgressWindowsMade;

// Row 0 the neutral entry, row 1 a separator, rows 2 and 3 the film types 1
// and 2; a hidden and a too new entry are skipped.
const char* const kFilmTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<filmtypes>
  <operator visible="1" version="1" name="kein Filmtyp" grainstrength="0.2" brightness="0.5" contrast="0.5"/>
  <operator visible="1" version="1" name="Separator Farbe"/>
  <operator visible="1" version="300" name="Film A" grainstrength="0.35" brightness="0.6" contrast="0.5" whitepoint="1"/>
  <operator visible="true" version="1" name="versteckt" grainstrength="0.9"/>
  <operator visible="1" version="301" name="zu neu" grainstrength="0.9"/>
  <operator visible="1" name="Film B" grainstrength="0.6" whitepoint="1"/>
</filmtypes>
)";

class PostProcessingGreyGrain : public TestSupport::CCalcWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        s_pAppFolder = new QTemporaryDir();
        QDir(s_pAppFolder->path()).mkpath(QStringLiteral("settings"));
        QFile file(s_pAppFolder->path() + QStringLiteral("/settings/filmtypes_tarvo.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kFilmTypes);
        file.close();
        Helper::SetAppFolderOverride(s_pAppFolder->path());
        CCalcWindowTest::SetUpTestSuite();
        // One preset tile for the suite (the dock owns its tiles and their presets).
        s_pTileSetting = window().m_pPresetsDockWidget->addPresetGroupBox(QString(), true)->m_pPostProcessing;
    }
    static void TearDownTestSuite()
    {
        CCalcWindowTest::TearDownTestSuite();
        s_pTileSetting = nullptr;
        Helper::SetAppFolderOverride(QString());
        delete s_pAppFolder;
        s_pAppFolder = nullptr;
    }
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        MP_SetPanelResetOption(0);
        MakeSeries(2);
        // The tile's preset is the current one: the presets refresh re-applies it.
        m_Setting.m_vecOperators.assign(1, TestSupport::BrightenOperator());
        HDRMainWindow& w = window();
        w.m_pCurrentPostProcessing = &m_Setting;
        w.updateDockWidgets(3);
        dock().setPostProcessing(&m_Setting);
        Count();
    }
    void TearDown() override
    {
        dock().setPostProcessing(nullptr);
        CCalcWindowTest::TearDown();
    }
    static Dock& dock() { return *window().m_pPostProcessingDockWidget; }
    // Runs, preview stops and preview refreshes since the last call.
    struct SCounts
    {
        int runs, stops, refreshes;
    };
    SCounts Count()
    {
        const HDRPresetsDockWidget* p = window().m_pPresetsDockWidget;
        const SCounts now = {ProgressWindowsMade(), p->previewStopCount(), p->previewRefreshCount()};
        const SCounts delta = {now.runs - m_Last.runs, now.stops - m_Last.stops, now.refreshes - m_Last.refreshes};
        m_Last = now;
        return delta;
    }
    int Runs() { return Count().runs; }

    static inline QTemporaryDir* s_pAppFolder = nullptr;
    CPostProcessing& m_TileSetting = *s_pTileSetting;
    CPostProcessing& m_Setting = *s_pTileSetting;
    static inline CPostProcessing* s_pTileSetting = nullptr;
    SCounts m_Last = {0, 0, 0};
};

#define EXPECT_COUNTS(c, r, s, f)                                                                                      \
    do {                                                                                                               \
        const auto counts_ = (c);                                                                                      \
        EXPECT_EQ(counts_.runs, r);                                                                                    \
        EXPECT_EQ(counts_.stops, s);                                                                                   \
        EXPECT_EQ(counts_.refreshes, f);                                                                               \
    } while (0)

// ---- grey conversion ----

TEST_F(PostProcessingGreyGrain, AColourFilterClickIsOneRunAndReachesTheSettingAndEveryTile)
{
    Dock& d = dock();
    struct SCase
    {
        int button; // -1: the reset button
        float hue, intensity;
        bool resetEnabled;
    };
    const SCase cases[] = {{1, 0.0f, 0.333f, true},         {0, 0.5f, 0.0f, false},
                           {2, 1.0f / 12.0f, 0.333f, true}, {5, 0.5f, 0.333f, true},
                           {7, 5.0f / 6.0f, 0.333f, true},  {-1, 0.5f, 0.0f, false},
                           {6, 2.0f / 3.0f, 0.333f, true},  {0, 0.5f, 0.0f, false}};
    for (const SCase& c : cases) {
        (c.button < 0 ? d.m_pFarbfilterResetButton : d.m_apFarbfilterButtons[c.button])->click();
        // The sliders are set silently: one change, one run, one refresh.
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_NEAR(d.m_pGreyScaleColorSlider->valueRel(), c.hue, 0.003f) << c.button;
        EXPECT_NEAR(d.m_pGreyScaleIntensitySlider->valueRel(), c.intensity, 0.003f) << c.button;
        EXPECT_EQ(d.m_pFarbfilterResetButton->isEnabled(), c.resetEnabled) << c.button;
        for (const CPostProcessing* s : {&m_Setting, &m_TileSetting}) {
            EXPECT_FLOAT_EQ(s->m_fGreyScaleColor, d.m_pGreyScaleColorSlider->valueRel()) << c.button;
            EXPECT_FLOAT_EQ(s->m_fGreyScaleIntensity, d.m_pGreyScaleIntensitySlider->valueRel()) << c.button;
        }
    }
}

TEST_F(PostProcessingGreyGrain, GreyResetButtonFollowsTheNeutralPointWithinATenthOfAPercent)
{
    Dock& d = dock();
    d.m_apFarbfilterButtons[0]->click();
    Count();
    // A user move of either slider runs once and lands in the setting.
    struct SCase
    {
        HDRSlider* slider;
        int value;
        bool enabled;
    };
    const SCase cases[] = {{d.m_pGreyScaleColorSlider, 181, true},
                           {d.m_pGreyScaleColorSlider, 180, false},
                           {d.m_pGreyScaleIntensitySlider, 1, true},
                           {d.m_pGreyScaleIntensitySlider, 0, false},
                           {d.m_pGreyScaleColorSlider, 0, true}};
    for (const SCase& c : cases) {
        c.slider->innerSlider()->setValue(c.value);
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_EQ(d.m_pFarbfilterResetButton->isEnabled(), c.enabled) << c.value;
        EXPECT_FLOAT_EQ(m_TileSetting.m_fGreyScaleColor, d.m_pGreyScaleColorSlider->valueRel());
        EXPECT_FLOAT_EQ(m_Setting.m_fGreyScaleIntensity, d.m_pGreyScaleIntensitySlider->valueRel());
    }
    d.m_pFarbfilterResetButton->click();
    EXPECT_FALSE(d.m_pFarbfilterResetButton->isEnabled());
}

// ---- film type ----

TEST_F(PostProcessingGreyGrain, TheListFileFillsTheComboAndTheTable)
{
    const Dock& d = dock();
    ASSERT_EQ(d.m_pFilmTypComboBox->count(), 4);
    EXPECT_EQ(d.filmTypeCount(), 3);
    const int data[4] = {0, 0, 1, 2};
    const char* const names[4] = {"kein Filmtyp", "", "Film A", "Film B"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(d.m_pFilmTypComboBox->itemData(row).toInt(), data[row]) << row;
        EXPECT_EQ(d.m_pFilmTypComboBox->itemText(row), QString::fromUtf8(names[row])) << row;
    }
    ASSERT_NE(d.filmTypeRecord(1), nullptr);
    EXPECT_FLOAT_EQ(d.filmTypeRecord(1)[Dock::c_iFilmTypeGrainStrength], 0.35f);
    EXPECT_FLOAT_EQ(d.filmTypeRecord(1)[1], 0.6f);
    EXPECT_FLOAT_EQ(d.filmTypeRecord(2)[24], 1.0f);
    EXPECT_EQ(d.filmTypeRecord(3), nullptr);
    EXPECT_EQ(d.filmTypeRecord(-1), nullptr);
}

TEST_F(PostProcessingGreyGrain, ChoosingAFilmTypeSetsFullIntensityAndItsGrainAndTheResetReturnsToNone)
{
    Dock& d = dock();
    struct SCase
    {
        int row, number;
        float grain;
    };
    for (const SCase& c : {SCase{2, 1, 0.35f}, SCase{3, 2, 0.6f}}) {
        d.m_pFilmTypIntensitySlider->innerSlider()->setValue(30 + c.row);
        d.m_pFilmTypGrainingSlider->innerSlider()->setValue(90 + c.row);
        EXPECT_COUNTS(Count(), 2, 2, 2); // each slider requests its run
        d.m_pFilmTypComboBox->setCurrentIndex(c.row);
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_EQ(d.currentFilmType(), c.number);
        EXPECT_FLOAT_EQ(d.m_pFilmTypIntensitySlider->valueRel(), 1.0f);
        EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), c.grain, 0.006f);
        EXPECT_NEAR(d.m_pFilmTypGrainingSlider->defaultValueRel(), c.grain, 0.006f);
        EXPECT_EQ(m_Setting.m_iFilmType, c.number);
        EXPECT_EQ(m_TileSetting.m_iFilmType, c.number);
        EXPECT_TRUE(d.m_pFilmTypResetButton->isEnabled());
    }
    d.m_pFilmTypResetButton->click();
    EXPECT_COUNTS(Count(), 1, 1, 1);
    EXPECT_EQ(d.m_pFilmTypComboBox->currentIndex(), 0);
    EXPECT_EQ(m_Setting.m_iFilmType, 0);
    EXPECT_EQ(m_TileSetting.m_iFilmType, 0);
    EXPECT_FALSE(d.m_pFilmTypResetButton->isEnabled());
    EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), 0.2f, 0.006f);
}

TEST_F(PostProcessingGreyGrain, AFilmTypeNumberWithoutARecordIsNoFilmType)
{
    Dock& d = dock();
    for (int number : {3, 40, 100000, -2}) {
        d.m_pFilmTypComboBox->addItem(QStringLiteral("fremd"), number);
        d.m_pFilmTypComboBox->setCurrentIndex(d.m_pFilmTypComboBox->count() - 1);
        EXPECT_EQ(d.currentFilmType(), 0) << number;
        EXPECT_EQ(m_Setting.m_iFilmType, 0) << number;
        EXPECT_EQ(m_TileSetting.m_iFilmType, 0) << number;
        EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), 0.2f, 0.006f) << number;
        // It can still be reset to the first row.
        EXPECT_TRUE(d.m_pFilmTypResetButton->isEnabled()) << number;
        d.m_pFilmTypResetButton->click();
        d.m_pFilmTypComboBox->removeItem(d.m_pFilmTypComboBox->count() - 1);
    }
}

TEST_F(PostProcessingGreyGrain, ThePositionSwitchRunsOnlyWithAFilmType)
{
    Dock& d = dock();
    d.m_pFilmTypResetButton->click();
    MP_UI_SetFilmTypePost(1);
    d.m_pFilmTypPreButton->setChecked(false);
    d.m_pFilmTypPostButton->setChecked(true);
    Count();
    d.m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_GetFilmTypePost(), 0);
    EXPECT_FALSE(d.m_pFilmTypPostButton->isChecked());
    EXPECT_COUNTS(Count(), 0, 0, 0);
    d.m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_GetFilmTypePost(), 1);
    EXPECT_TRUE(d.m_pFilmTypPostButton->isChecked());
    EXPECT_COUNTS(Count(), 0, 0, 0);

    d.m_pFilmTypComboBox->setCurrentIndex(2);
    Count();
    d.m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_GetFilmTypePost(), 0);
    EXPECT_COUNTS(Count(), 1, 1, 1);
    d.m_pFilmTypPostButton->click(); // the hidden twin switches back
    EXPECT_EQ(MP_GetFilmTypePost(), 1);
    EXPECT_FALSE(d.m_pFilmTypPreButton->isChecked());
    EXPECT_COUNTS(Count(), 1, 1, 1);
    d.m_pFilmTypResetButton->click();
}

// ---- colour tones ----

TEST_F(PostProcessingGreyGrain, TheToneTypeIsTheHighestCheckedButton)
{
    Dock& d = dock();
    struct SCase
    {
        QList<int> checked;
        int type;
    };
    const SCase cases[] = {{{}, 0}, {{1}, 1}, {{2, 5}, 5}, {{8, 3}, 8}};
    for (const SCase& c : cases) {
        for (int k = 0; k < 8; ++k)
            d.m_apColorTonesTypButtons[k]->setChecked(c.checked.contains(k + 1));
        EXPECT_EQ(d.getColorTonesType(), c.type) << c.type;
    }
    d.m_pColorTonesResetButton->setEnabled(true);
    d.m_pColorTonesResetButton->click();
    EXPECT_EQ(d.getColorTonesType(), 0);
}

TEST_F(PostProcessingGreyGrain, ToneColoursAndTheirComplementsFollowTheHueWheel)
{
    Dock& d = dock();
    struct SCase
    {
        float h;
        float colour[3], complement[3];
    };
    const SCase cases[] = {{0.0f, {1, 0.1f, 0.1f}, {0.1f, 1, 1}},
                           {1.0f / 12.0f, {1, 0.55f, 0.1f}, {0.1f, 0.55f, 1}},
                           {0.5f, {0.1f, 1, 1}, {1, 0.1f, 0.1f}},
                           {0.75f, {0.55f, 0.1f, 1}, {0.55f, 1, 0.1f}}};
    for (const SCase& c : cases) {
        d.m_pColorTonesSlider3->setValueRel(c.h);
        float v[6];
        d.getColorTonesColors(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], c.colour[i], 1e-4f) << c.h << " " << i;
            EXPECT_NEAR(v[3 + i], c.complement[i], 1e-4f) << c.h << " " << i;
        }
        float g = -1.0f;
        d.getColorTonesColors(nullptr, &g, nullptr, nullptr, nullptr,
                              nullptr); // outputs are optional
        EXPECT_FLOAT_EQ(g, v[1]);
    }
    float r, g, b;
    // Raised to e + 0.01 = 2, then of unit length.
    Dock::normalizeColorTone(1.0f, 0.1f, 0.1f, 1.99f, &r, &g, &b);
    EXPECT_NEAR(r, 1.0f / std::sqrt(1.0002f), 1e-5f);
    EXPECT_NEAR(g, 0.01f / std::sqrt(1.0002f), 1e-5f);
    EXPECT_FLOAT_EQ(g, b);
    Dock::normalizeColorTone(0.0f, 0.0f, 0.0f, 0.0f, &r, nullptr,
                             &b); // length at least 0.001
    EXPECT_FLOAT_EQ(r, 0.0f);
}

TEST_F(PostProcessingGreyGrain, ATypeButtonSetsItsPresetAsTheDefaultsAndTheResetHidesTheControls)
{
    Dock& d = dock();
    const float presets[8][3] = {{0.5f, 0.5f, 24 / 360.f},  {0.75f, 0.75f, 222 / 360.f}, {0.5f, 0.35f, 90 / 360.f},
                                 {0.5f, 0.6f, 180 / 360.f}, {0.4f, 0.6f, 144 / 360.f},   {0.6f, 0.25f, 270 / 360.f},
                                 {0.5f, 0.4f, 57 / 360.f},  {0.5f, 0.35f, 10 / 360.f}};
    HDRSlider* sliders[3] = {d.m_pColorTonesSlider1, d.m_pColorTonesSlider2, d.m_pColorTonesSlider3};
    for (int k = 0; k < 8; ++k) {
        d.m_apColorTonesTypButtons[(k + 3) % 8]->setChecked(true); // left from before: cleared by the click
        d.m_apColorTonesTypButtons[k]->click();
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_EQ(d.getColorTonesType(), k + 1);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(d.m_apColorTonesTypButtons[j]->isChecked(), j == k);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(sliders[i]->valueRel(), presets[k][i], 0.006f) << k << " " << i;
            // A slider moved and reset returns to the preset.
            sliders[i]->innerSlider()->setValue(sliders[i]->minimum() + 3);
            sliders[i]->resetToDefault();
            EXPECT_NEAR(sliders[i]->valueRel(), presets[k][i], 0.006f) << k << " " << i;
        }
        EXPECT_COUNTS(Count(), 3, 3, 3);
        EXPECT_FALSE(d.m_pColorTonesSlider1->isHidden());
        EXPECT_FALSE(d.m_pColorTonesProtectComboBox->isHidden());
        EXPECT_FALSE(d.m_pColorTonesProtectLabel->isHidden());
        EXPECT_TRUE(d.m_pColorTonesResetButton->isEnabled());
    }
    d.m_pColorTonesProtectComboBox->setCurrentIndex(3);
    EXPECT_COUNTS(Count(), 1, 1, 1);
    EXPECT_EQ(d.colorTonesProtectPreset(), 2);
    d.m_pColorTonesResetButton->click();
    EXPECT_COUNTS(Count(), 1, 1, 1);
    EXPECT_EQ(d.getColorTonesType(), 0);
    EXPECT_EQ(d.m_pColorTonesProtectComboBox->currentIndex(), 0);
    for (HDRSlider* s : sliders) {
        EXPECT_FLOAT_EQ(s->valueRel(), 0.0f);
        EXPECT_FLOAT_EQ(s->defaultValueRel(), 0.0f);
        EXPECT_TRUE(s->isHidden());
    }
    for (QWidget* w :
         {static_cast<QWidget*>(d.m_pColorTonesProtectComboBox), static_cast<QWidget*>(d.m_pColorTonesProtectLabel),
          static_cast<QWidget*>(d.m_apColorTonesSpacerLabels[0]),
          static_cast<QWidget*>(d.m_apColorTonesSpacerLabels[1])})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(d.m_pColorTonesResetButton->isEnabled());
}

TEST_F(PostProcessingGreyGrain, TheSaturationGrooveShowsTheToneColour)
{
    Dock& d = dock();
    d.m_apColorTonesTypButtons[0]->click();
    d.m_pColorTonesSlider3->innerSlider()->setValue(0); // red
    // (1, 0.1, 0.1) raised to 0.01 and 1.01, of unit length, times 255.
    EXPECT_TRUE(d.m_pColorTonesSlider2->innerSlider()->styleSheet().contains(
        QStringLiteral("stop:0.0 #959292, stop:1.0 #fc1818")))
        << d.m_pColorTonesSlider2->innerSlider()->styleSheet().toStdString();
    d.m_pColorTonesSlider3->innerSlider()->setValue(240); // blue
    EXPECT_TRUE(d.m_pColorTonesSlider2->innerSlider()->styleSheet().contains(
        QStringLiteral("stop:0.0 #929295, stop:1.0 #1818fc")));
    d.m_pColorTonesResetButton->click();
}

TEST_F(PostProcessingGreyGrain, TheChainReadsTheToneAndGrainControls)
{
    Dock& d = dock();
    d.m_pGrainAnalogButton->click();
    d.m_pGrainSpaceButton3->click();
    d.m_pGrainQualityComboBox->setCurrentIndex(2);
    EXPECT_GT(Calls("MP_calcPixelAnalogHSLGrain"), 0);
    TestSupport::DispatchCounts().clear();
    d.m_pGrainAnalogISOSlider->innerSlider()->setValue(800);
    EXPECT_EQ(Calls("MP_calcPixelAnalogHSLGrain"),
              3); // one pass per quality level
    EXPECT_EQ(Calls("MP_calcPixelAnalogGrain"), 0);
    EXPECT_EQ(Calls("MP_calcPixelFractalGrain"), 0);
    d.m_pGrainSpaceButton1->click();
    d.m_pGrainAnalogResetButton->click();
    d.resetGrainQuality();
    TestSupport::DispatchCounts().clear();
    d.m_pGrainAnalogISOSlider->innerSlider()->setValue(900);
    EXPECT_EQ(Calls("MP_calcPixelAnalogGrain"), 0);
    d.m_pGrainAnalogResetButton->click();
}

// ---- film grain ----

TEST_F(PostProcessingGreyGrain, ClickingTheCheckedButtonOfASetKeepsItWithoutARun)
{
    Dock& d = dock();
    d.m_pGrainAnalogButton->setChecked(true);
    d.updateGrainControls();
    struct SSet
    {
        QList<GUI::CPushButton*> buttons;
    };
    const SSet sets[] = {
        {{d.m_pGrainSpaceButton1, d.m_pGrainSpaceButton2, d.m_pGrainSpaceButton3}},
        {{d.m_apGrainAnalogFormButtons[0], d.m_apGrainAnalogFormButtons[1], d.m_apGrainAnalogFormButtons[2],
          d.m_apGrainAnalogFormButtons[3], d.m_apGrainAnalogFormButtons[4], d.m_apGrainAnalogFormButtons[5]}},
        {{d.m_apGrainAnalogMaskButtons[0], d.m_apGrainAnalogMaskButtons[1], d.m_apGrainAnalogMaskButtons[2],
          d.m_apGrainAnalogMaskButtons[3]}}};
    for (const SSet& s : sets) {
        ASSERT_TRUE(s.buttons[0]->isChecked());
        Count();
        s.buttons[0]->click();
        EXPECT_TRUE(s.buttons[0]->isChecked());
        EXPECT_EQ(Runs(), 0);
        // Another button runs once; the same one again does not.
        const std::pair<int, int> clicks[] = {{2, 1}, {1, 1}, {1, 0}};
        for (const auto& [i, runs] : clicks) {
            s.buttons[i]->click();
            EXPECT_EQ(Runs(), runs) << i;
            for (int j = 0; j < s.buttons.size(); ++j)
                EXPECT_EQ(s.buttons[j]->isChecked(), j == i);
        }
        s.buttons[0]->click();
        EXPECT_EQ(Runs(), 1);
    }
    EXPECT_EQ(d.getGrainColorSpace(), 0);
    d.m_pGrainAnalogButton->setChecked(false);
    d.updateGrainControls();
}

TEST_F(PostProcessingGreyGrain, SpaceFormAndMaskAccessorsReportTheHighestCheckedButton)
{
    Dock& d = dock();
    struct SForm
    {
        QList<int> checked;
        float form;
    };
    for (const SForm& c :
         {SForm{{1}, 0.0f}, SForm{{2}, 3.0f}, SForm{{6}, 15.0f}, SForm{{2, 4}, 9.0f}, SForm{{}, 0.0f}}) {
        for (int k = 0; k < 6; ++k)
            d.m_apGrainAnalogFormButtons[k]->setChecked(c.checked.contains(k + 1));
        EXPECT_FLOAT_EQ(d.getGrainAnalogForm(), c.form);
    }
    struct SSpace
    {
        bool rgb, hsv, hsl;
        int space;
    };
    for (const SSpace& c : {SSpace{true, false, false, 0}, SSpace{false, true, false, 1}, SSpace{false, true, true, 2},
                            SSpace{false, false, false, 0}}) {
        d.m_pGrainSpaceButton1->setChecked(c.rgb);
        d.m_pGrainSpaceButton2->setChecked(c.hsv);
        d.m_pGrainSpaceButton3->setChecked(c.hsl);
        EXPECT_EQ(d.getGrainColorSpace(), c.space);
    }
    d.m_apGrainAnalogMaskButtons[0]->setChecked(false);
    d.m_apGrainAnalogMaskButtons[2]->setChecked(true);
    EXPECT_EQ(d.grainAnalogMaskButton(), 3);
    d.resetAnalogGrain();
    d.resetGrainColorSpace();
    EXPECT_EQ(d.grainAnalogMaskButton(), 1);
    EXPECT_FLOAT_EQ(d.getGrainAnalogForm(), 0.0f);
    EXPECT_EQ(d.getGrainColorSpace(), 0);
}

TEST_F(PostProcessingGreyGrain, ResetsRunOnlyForAGeneratorThatWasOnAndEnableByTheirDefaults)
{
    Dock& d = dock();
    d.resetAnalogGrain();
    d.resetFractalGrain();
    d.updateGrainControls();
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_FALSE(d.m_pGrainFraktalResetButton->isEnabled());
    EXPECT_FALSE(d.m_pGrainQualityComboBox->isEnabled());
    EXPECT_FALSE(d.m_pGrainAnalogWidget->isEnabled());
    Count();

    // Off: a reset changes the controls only.
    d.m_pGrainAnalogSizeSlider->innerSlider()->setValue(40);
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(d.m_pGrainAnalogResetButton->isEnabled());
    d.m_pGrainAnalogResetButton->click();
    EXPECT_EQ(Runs(), 0);
    EXPECT_NEAR(d.m_pGrainAnalogSizeSlider->valueRel(), 0.1f, 0.001f);
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());

    // On differs from the default state (off with option 0).
    d.m_pGrainAnalogButton->click();
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(d.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_TRUE(d.m_pGrainAnalogWidget->isEnabled());
    EXPECT_TRUE(d.m_pGrainAnalogRandomButton->isEnabled());
    EXPECT_FALSE(d.m_apGrainAnalogFormButtons[5]->isHidden());
    EXPECT_TRUE(d.m_pGrainAnalogFormLabel->isHidden());
    EXPECT_TRUE(d.m_pGrainQualityComboBox->isEnabled());
    d.m_apGrainAnalogMaskButtons[1]->click();
    d.m_apGrainAnalogFormButtons[3]->click();
    d.m_pGrainAnalogProtectComboBox->setCurrentIndex(2);
    d.m_pGrainAnalogRandomValue = 0.25f;
    Count();
    d.m_pGrainAnalogResetButton->click();
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(d.m_pGrainAnalogButton->isChecked());
    EXPECT_TRUE(d.m_apGrainAnalogMaskButtons[0]->isChecked());
    EXPECT_FALSE(d.m_apGrainAnalogMaskButtons[1]->isChecked());
    EXPECT_FLOAT_EQ(d.getGrainAnalogForm(), 0.0f);
    EXPECT_EQ(d.grainAnalogProtectPreset(), 0);
    EXPECT_FLOAT_EQ(d.m_pGrainAnalogRandomValue, 0.5f);
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_TRUE(d.m_apGrainAnalogFormButtons[5]->isHidden());
    EXPECT_EQ(Runs(), 0); // the protect combo was reset silently

    // Option 1: the analog grain is on after its reset, which is then the
    // default.
    MP_SetPanelResetOption(1);
    d.m_pGrainAnalogResetButton->setEnabled(true);
    d.m_pGrainAnalogResetButton->click();
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(d.m_pGrainAnalogButton->isChecked());
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());
    d.m_pGrainAnalogButton->click();
    EXPECT_TRUE(d.m_pGrainAnalogResetButton->isEnabled());
    MP_SetPanelResetOption(0);

    // The fractal reset stays enabled while the fractal grain is on.
    d.m_pGrainFraktalButton->click();
    EXPECT_EQ(Runs(), 2);
    EXPECT_TRUE(d.m_pGrainFraktalResetButton->isEnabled());
    EXPECT_TRUE(d.m_pGrainFraktalWidget->isEnabled());
    d.m_pGrainFraktalResetButton->click();
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(d.m_pGrainFraktalButton->isChecked());
    EXPECT_FALSE(d.m_pGrainFraktalResetButton->isEnabled());
    d.m_pGrainFraktalISOSlider->innerSlider()->setValue(1000);
    EXPECT_TRUE(d.m_pGrainFraktalResetButton->isEnabled());
    d.m_pGrainFraktalResetButton->click();
    EXPECT_EQ(Runs(), 1); // the slider's own run only
    EXPECT_NEAR(d.m_pGrainFraktalISOSlider->valueRel(), 1.0f / 32.0f, 0.001f);
}

TEST_F(PostProcessingGreyGrain, DiceButtonsDeriveTheNextValueFromTheStoredOne)
{
    Dock& d = dock();
    d.m_pGrainAnalogButton->setChecked(true);
    d.m_pGrainFraktalButton->setChecked(true);
    d.updateGrainControls();
    auto expected = [](int seed) {
        MP_SetRandomSeed(seed);
        return float(MP_Random() & 0x7FFF) / 32767.0f;
    };
    struct SCase
    {
        float stored;
        int seed; // trunc(x * 65536 + x) in single precision, x = stored * 16384 +
                  // 11111
    };
    for (const SCase& c : {SCase{0.0f, 728181632}, SCase{0.5f, 1265060736}}) {
        const float want = expected(c.seed);
        d.m_pGrainAnalogRandomValue = c.stored;
        Count();
        d.m_pGrainAnalogRandomButton->click();
        EXPECT_EQ(Runs(), 1);
        EXPECT_FLOAT_EQ(d.m_pGrainAnalogRandomValue, want) << c.stored;
        d.m_pGrainFraktalRandomValue = c.stored;
        d.m_pGrainFraktalRandomButton->click();
        EXPECT_FLOAT_EQ(d.m_pGrainFraktalRandomValue, want) << c.stored;
    }
    // The same clicks give the same values, whatever the generator did between.
    std::vector<float> first, second;
    for (std::vector<float>* run : {&first, &second}) {
        d.m_pGrainAnalogRandomValue = 0.5f;
        MP_SetRandomSeed(run == &first ? 1 : 99);
        for (int i = 0; i < 4; ++i) {
            d.m_pGrainAnalogRandomButton->click();
            run->push_back(d.m_pGrainAnalogRandomValue);
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
    d.resetAnalogGrain();
    d.resetFractalGrain();
    d.updateGrainControls();
}

} // namespace

namespace {

// ---- project state ----

TEST_F(PostProcessingGreyGrain, ProjectKeysRestoreTheGroupsWithoutARun)
{
    Dock& d = dock();
    d.m_apFarbfilterButtons[2]->click();
    d.m_pFilmTypComboBox->setCurrentIndex(3);
    d.m_pFilmTypPreButton->setChecked(false);
    d.m_pFilmTypPreButton->click();
    d.m_apColorTonesTypButtons[2]->click();
    d.m_pColorTonesProtectComboBox->setCurrentIndex(3);
    d.m_pGrainAnalogButton->click();
    d.m_apGrainAnalogFormButtons[3]->click();
    d.m_apGrainAnalogMaskButtons[2]->click();
    d.m_pGrainSpaceButton2->click();
    d.m_pGrainQualityComboBox->setCurrentIndex(0);
    d.m_pGrainAnalogSizeSlider->innerSlider()->setValue(37);
    d.m_pGrainAnalogRandomButton->click();
    d.m_pGrainFraktalRandomValue = 0.125f;

    struct SSnapshot
    {
        float hue, intensity, toneSat, size, analogRandom, fractalRandom;
        int film, filmPost, tone, toneProtect, space, form, mask, quality;
        bool analog, fractal;
        bool operator==(const SSnapshot&) const = default;
    };
    auto snapshot = [&d] {
        return SSnapshot{d.m_pGreyScaleColorSlider->valueRel(),
                         d.m_pGreyScaleIntensitySlider->valueRel(),
                         d.getColorTonesSaturation(),
                         d.grainAnalogSize(),
                         d.m_pGrainAnalogRandomValue,
                         d.m_pGrainFraktalRandomValue,
                         d.currentFilmType(),
                         MP_GetFilmTypePost(),
                         d.getColorTonesType(),
                         d.colorTonesProtectPreset(),
                         d.getGrainColorSpace(),
                         int(d.getGrainAnalogForm()),
                         d.grainAnalogMaskButton(),
                         d.grainQualityIndex(),
                         d.isGrainAnalogActive(),
                         d.isGrainFractalActive()};
    };
    const SSnapshot saved = snapshot();
    EXPECT_EQ(saved.film, 2);
    EXPECT_EQ(saved.filmPost, 0);
    QTemporaryDir folder;
    QSettings ini(folder.path() + QStringLiteral("/p.tarvoProject"), QSettings::IniFormat);
    d.SaveProject(&ini, folder.path());
    EXPECT_TRUE(ini.contains(QStringLiteral("PostProcessingDock/m_pGrainAnalogFormButton4")));
    EXPECT_TRUE(ini.contains(QStringLiteral("PostProcessingDock/m_pColorTonesSlider3")));

    d.m_pFarbfilterResetButton->click();
    d.m_pFilmTypResetButton->click();
    d.m_pFilmTypPreButton->click();
    d.m_pColorTonesResetButton->click();
    d.m_pGrainAnalogResetButton->click();
    d.resetGrainColorSpace();
    d.resetGrainQuality();
    ASSERT_FALSE(snapshot() == saved);
    Count();
    d.LoadProject(&ini, folder.path());
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(snapshot() == saved);
    EXPECT_TRUE(d.m_pFarbfilterResetButton->isEnabled());
    EXPECT_TRUE(d.m_pFilmTypResetButton->isEnabled());
    EXPECT_FALSE(d.m_pColorTonesSlider1->isHidden());
    EXPECT_TRUE(d.m_pGrainAnalogWidget->isEnabled());

    // A stored row outside a combo falls back to its first row.
    ini.setValue(QStringLiteral("PostProcessingDock/m_pFilmTypComboBox"), 99);
    ini.setValue(QStringLiteral("PostProcessingDock/m_pGrainQualityComboBox"), -3);
    d.LoadProject(&ini, folder.path());
    EXPECT_EQ(d.m_pFilmTypComboBox->currentIndex(), 0);
    EXPECT_EQ(d.grainQualityIndex(), 0);

    d.m_pFarbfilterResetButton->click();
    d.m_pFilmTypPreButton->setChecked(false);
    d.m_pFilmTypPostButton->setChecked(true);
    MP_UI_SetFilmTypePost(1);
    d.m_pColorTonesResetButton->click();
    d.m_pGrainAnalogResetButton->click();
    d.resetGrainColorSpace();
    d.resetGrainQuality();
    d.resetFractalGrain();
    d.updateGrainControls();
}

} // namespace
