// The grey conversion, film type, colour-tone and film-grain groups of the
// post-processing dock in the real main window, bound to a setting over a
// fused series: what each click sets and how many post-processing runs and
// preset refreshes it causes. The film types come from a small list file.

#include "tests/gui/docks/film_type_suite.h"
#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_maths.h"
#include "foundation/app_paths.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QTest>
#include <QVBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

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

// SetUp binds the setting, sets the reset option and clears the counters, but it clicks no reset
// button. The dock belongs to a window reached through static functions, so tests that move
// controls put them back before they end, and a new test should do the same.
class PostProcessingGreyGrain : public TestSupport::CFilmTypeSuiteTest
{
protected:
    // The list text is handed over at suite level because a dock reads its film types while it is
    // being built. A per-test list would come too late for the window's dock.
    static void SetUpTestSuite() { SetUpFilmTypeSuite(kFilmTypes); }
    static void TearDownTestSuite() { TearDownFilmTypeSuite(); }
    // The order matters: the series and the tile's operator must exist before updateDockWidgets
    // and setPostProcessing look at them, and the counters are read last so that none of this
    // preparation shows up in a test's first count.
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        // With option 0 a reset leaves the analog grain off. Setting it here also covers a test
        // that switched to option 1 and ended before it could switch back.
        MP_SetPanelResetOption(0);
        MakeSeries(2);
        // The tile's preset is the current one: the presets refresh re-applies it.
        m_Setting.m_vecOperators.assign(1, TestSupport::BrightenOperator());
        HDRMainWindow& w = window();
        w.m_pCurrentPostProcessing = &m_Setting;
        w.updateDockWidgets(3);
        dock().setPostProcessing(&m_Setting);
        // The result is dropped on purpose. The call moves the baseline in m_Last past the runs
        // and refreshes that the set-up itself caused.
        Count();
    }
    void TearDown() override
    {
        // The dock is unbound before the base class tears down, so it holds no pointer to the
        // setting while that happens.
        dock().setPostProcessing(nullptr);
        CCalcWindowTest::TearDown();
    }
    static Dock& dock() { return *window().m_pPostProcessingDockWidget; }
    // Runs, preview stops and preview refreshes since the last call.
    struct SCounts
    {
        int runs, stops, refreshes;
    };
    // Turns three running totals into differences and moves the baseline at the same time. Reading
    // it twice in a row without a click between gives zeros the second time, so a test must take
    // its counts exactly once per step.
    SCounts Count()
    {
        const HDRPresetsDockWidget* p = window().m_pPresetsDockWidget;
        const SCounts now = {ProgressWindowsMade(), p->previewStopCount(), p->previewRefreshCount()};
        const SCounts delta = {now.runs - m_Last.runs, now.stops - m_Last.stops, now.refreshes - m_Last.refreshes};
        m_Last = now;
        return delta;
    }
    // Moves the baseline of the stops and refreshes as well. A Count() straight after it no longer
    // sees the stops and refreshes of the same click.
    int Runs() { return Count().runs; }

    // References are bound when the fixture object is constructed, which is before SetUp runs, so
    // s_pTileSetting must already be valid from the suite's set-up. Both names refer to the same
    // object.
    CPostProcessing& m_TileSetting = *s_pTileSetting;
    CPostProcessing& m_Setting = *s_pTileSetting;
    // Starting from zero makes the first Count() return the totals since the counters began. The
    // call at the end of SetUp absorbs that.
    SCounts m_Last = {0, 0, 0};
};

// The argument is evaluated once into counts_. Count() moves its own baseline, so naming it in
// three separate checks would compare the second and third against zeros. The do-while makes the
// macro a single statement, usable after an if.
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
    // Hue and intensity are slider fractions: a hue of 30 degrees is 30 / 360 = 1/12, an intensity
    // of 100 is 100 / 300 = 0.333. Button 0 stands for the neutral pair 0.5 and 0. The first case
    // has hue 0 yet enables the reset, because 0 is a colour and not the neutral hue.
    const SCase cases[] = {{1, 0.0f, 0.333f, true},         {0, 0.5f, 0.0f, false},
                           {2, 1.0f / 12.0f, 0.333f, true}, {5, 0.5f, 0.333f, true},
                           {7, 5.0f / 6.0f, 0.333f, true},  {-1, 0.5f, 0.0f, false},
                           {6, 2.0f / 3.0f, 0.333f, true},  {0, 0.5f, 0.0f, false}};
    // The cases run on one another's state. The reset case has to follow a colour, since click()
    // on a disabled button does nothing, and the last case leaves the conversion neutral for the
    // next test.
    for (const SCase& c : cases) {
        (c.button < 0 ? d.m_pFarbfilterResetButton : d.farbfilterButtons()[c.button])->click();
        // The sliders are set silently: one change, one run, one refresh.
        EXPECT_COUNTS(Count(), 1, 1, 1);
        // One hue step is 1 / 360 = 0.0028 and one intensity step 1 / 300 = 0.0033, so 0.003
        // forgives the rounding of the expected fractions but not a shift of two steps.
        EXPECT_NEAR(d.m_pGreyScaleColorSlider->valueRel(), c.hue, 0.003f) << c.button;
        EXPECT_NEAR(d.m_pGreyScaleIntensitySlider->valueRel(), c.intensity, 0.003f) << c.button;
        EXPECT_EQ(d.m_pFarbfilterResetButton->isEnabled(), c.resetEnabled) << c.button;
        // The setting is compared with the slider and not with the table, so an exact float match
        // can be asked for in spite of the slider's rounding.
        for (const CPostProcessing* s : {&m_Setting, &m_TileSetting}) {
            EXPECT_FLOAT_EQ(s->m_fGreyScaleColor, d.m_pGreyScaleColorSlider->valueRel()) << c.button;
            EXPECT_FLOAT_EQ(s->m_fGreyScaleIntensity, d.m_pGreyScaleIntensitySlider->valueRel()) << c.button;
        }
    }
}

TEST_F(PostProcessingGreyGrain, GreyResetButtonFollowsTheNeutralPointWithinATenthOfAPercent)
{
    Dock& d = dock();
    // Brings both sliders to the neutral point, so that the first case, 181, is a change of one
    // step. The count after it discards whatever this click caused.
    d.farbfilterButtons()[0]->click();
    Count();
    // A user move of either slider runs once and lands in the setting.
    struct SCase
    {
        HDRSlider* slider;
        int value;
        bool enabled;
    };
    // Each value differs from the one the slider holds at that moment; setValue with an equal
    // value emits nothing and there would be no run. A single step is 1 / 360 = 0.0028 or 1 / 300
    // = 0.0033 away from neutral, both more than a tenth of a percent, so it already enables the
    // button.
    const SCase cases[] = {{d.m_pGreyScaleColorSlider, 181, true},
                           {d.m_pGreyScaleColorSlider, 180, false},
                           {d.m_pGreyScaleIntensitySlider, 1, true},
                           {d.m_pGreyScaleIntensitySlider, 0, false},
                           {d.m_pGreyScaleColorSlider, 0, true}};
    for (const SCase& c : cases) {
        c.slider->innerSlider()->setValue(c.value);
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_EQ(d.m_pFarbfilterResetButton->isEnabled(), c.enabled) << c.value;
        // One setting field per slider is checked in each round, including the slider that did not
        // move, so a move that disturbed the other value would show.
        EXPECT_FLOAT_EQ(m_TileSetting.m_fGreyScaleColor, d.m_pGreyScaleColorSlider->valueRel());
        EXPECT_FLOAT_EQ(m_Setting.m_fGreyScaleIntensity, d.m_pGreyScaleIntensitySlider->valueRel());
    }
    // The last case left the hue at 0, so the button is enabled here and the click takes effect.
    d.m_pFarbfilterResetButton->click();
    EXPECT_FALSE(d.m_pFarbfilterResetButton->isEnabled());
}

// ---- film type ----

TEST_F(PostProcessingGreyGrain, TheListFileFillsTheComboAndTheTable)
{
    const Dock& d = dock();
    // Four rows but three film types: the separator takes a row in the combo and no record in the
    // table. It is an assertion because the loop below reads four rows.
    ASSERT_EQ(d.m_pFilmTypComboBox->count(), 4);
    EXPECT_EQ(d.filmTypeCount(), 3);
    // The separator in row 1 has no item data, and toInt() of an invalid variant is 0. Behind it
    // the row and the film type number drift apart: row 2 is number 1 and row 3 is number 2.
    const int data[4] = {0, 0, 1, 2};
    const char* const names[4] = {"kein Filmtyp", "", "Film A", "Film B"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(d.m_pFilmTypComboBox->itemData(row).toInt(), data[row]) << row;
        EXPECT_EQ(d.m_pFilmTypComboBox->itemText(row), QString::fromUtf8(names[row])) << row;
    }
    // Records are found by film type number, not by combo row. The null check has to stop the
    // test, as the next lines index into the returned array.
    ASSERT_NE(d.filmTypeRecord(1), nullptr);
    EXPECT_FLOAT_EQ(d.filmTypeRecord(1)[Dock::c_iFilmTypeGrainStrength], 0.35f);
    // Attribute 1 is the brightness, 0.6 for Film A, and attribute 24 in the next line is the
    // white point, 1 for Film B.
    EXPECT_FLOAT_EQ(d.filmTypeRecord(1)[1], 0.6f);
    EXPECT_FLOAT_EQ(d.filmTypeRecord(2)[24], 1.0f);
    // 3 is one past the last number and -1 lies before the first; both give a null pointer and not
    // a neighbouring record.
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
        // Values such as 32 and 92 differ both from what the sliders held and from what the film
        // type will set. The moves therefore count, and the checks after the choice prove that it
        // overwrote them.
        d.m_pFilmTypIntensitySlider->innerSlider()->setValue(30 + c.row);
        d.m_pFilmTypGrainingSlider->innerSlider()->setValue(90 + c.row);
        EXPECT_COUNTS(Count(), 2, 2, 2); // each slider requests its run
        d.m_pFilmTypComboBox->setCurrentIndex(c.row);
        // The choice changes the combo and two sliders but counts as one run, so the sliders must
        // be set without requesting runs of their own.
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_EQ(d.currentFilmType(), c.number);
        EXPECT_FLOAT_EQ(d.m_pFilmTypIntensitySlider->valueRel(), 1.0f);
        // These sliders move in steps of 0.01, so a value can be off by half a step, 0.005; 0.006
        // sits just above that.
        EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), c.grain, 0.006f);
        // The default moves with the film type as well, so resetting the slider later returns to
        // this film's grain and not to the neutral entry's.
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
    // 0.2 is the grain strength of the neutral entry in row 0. The reset chooses that row and
    // takes its grain in the same way as any other choice.
    EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), 0.2f, 0.006f);
}

TEST_F(PostProcessingGreyGrain, AFilmTypeNumberWithoutARecordIsNoFilmType)
{
    Dock& d = dock();
    // With three types in the list, 3 is the first number without a record, 40 is far behind it,
    // 100000 is beyond the 512 entries a list can give, and -2 is negative. Used unchecked as a
    // table index, the last two would read outside the table.
    for (int number : {3, 40, 100000, -2}) {
        // A row added by hand is the way to get a number into the combo that the list file did not
        // supply. It goes to the end, so its index is count() - 1.
        d.m_pFilmTypComboBox->addItem(QStringLiteral("fremd"), number);
        d.m_pFilmTypComboBox->setCurrentIndex(d.m_pFilmTypComboBox->count() - 1);
        EXPECT_EQ(d.currentFilmType(), 0) << number;
        EXPECT_EQ(m_Setting.m_iFilmType, 0) << number;
        EXPECT_EQ(m_TileSetting.m_iFilmType, 0) << number;
        EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), 0.2f, 0.006f) << number;
        // It can still be reset to the first row.
        EXPECT_TRUE(d.m_pFilmTypResetButton->isEnabled()) << number;
        // The reset comes before the removal. Removing the row while it is current would make Qt
        // pick another one and send a change of its own.
        d.m_pFilmTypResetButton->click();
        d.m_pFilmTypComboBox->removeItem(d.m_pFilmTypComboBox->count() - 1);
    }
}

TEST_F(PostProcessingGreyGrain, ThePositionSwitchRunsOnlyWithAFilmType)
{
    Dock& d = dock();
    // With no film type chosen the position of its step makes no difference to the picture, which
    // is why the first two clicks are expected to cost no run.
    d.m_pFilmTypResetButton->click();
    MP_UI_SetFilmTypePost(1);
    // setChecked does not emit clicked, so both buttons can be matched to the value just set
    // without going through the slot under test.
    d.m_pFilmTypPreButton->setChecked(false);
    d.m_pFilmTypPostButton->setChecked(true);
    Count();
    // The button is a toggle: the first click checks it and gives position 0, the second unchecks
    // it and gives position 1. The other button has to show the opposite state each time.
    d.m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_GetFilmTypePost(), 0);
    EXPECT_FALSE(d.m_pFilmTypPostButton->isChecked());
    EXPECT_COUNTS(Count(), 0, 0, 0);
    d.m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_GetFilmTypePost(), 1);
    EXPECT_TRUE(d.m_pFilmTypPostButton->isChecked());
    EXPECT_COUNTS(Count(), 0, 0, 0);

    // Row 2 is Film A, a real film type. From here on the same click has a visible effect and must
    // cost one run.
    d.m_pFilmTypComboBox->setCurrentIndex(2);
    Count();
    d.m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_GetFilmTypePost(), 0);
    EXPECT_COUNTS(Count(), 1, 1, 1);
    // click() works on a hidden button as long as it is enabled. This one was unchecked by the
    // click before, so pressing it checks it and returns to position 1, the value the test began
    // with.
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
    // Button numbers count from 1. With 2 and 5 checked the answer is 5, and with none it is 0.
    // The order inside the list has no meaning, as {8, 3} shows.
    const SCase cases[] = {{{}, 0}, {{1}, 1}, {{2, 5}, 5}, {{8, 3}, 8}};
    for (const SCase& c : cases) {
        // setChecked allows several buttons at once, which clicks would not, since a click on a
        // type button clears the others.
        for (int k = 0; k < 8; ++k)
            d.colorTonesTypButtons()[k]->setChecked(c.checked.contains(k + 1));
        EXPECT_EQ(d.getColorTonesType(), c.type) << c.type;
    }
    // The buttons were set without their slot, so nothing has brought the reset button up to date.
    // It is enabled by hand because click() on a disabled button is ignored.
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
    // Channels run from 0.1 to 1 instead of 0 to 1. At 30 degrees the pure hue is (1, 0.5, 0),
    // which becomes (1, 0.1 + 0.9 * 0.5, 0.1) = (1, 0.55, 0.1). The complement is the hue half a
    // turn on, here 210 degrees, so each complement channel is 1.1 minus the colour's.
    const SCase cases[] = {{0.0f, {1, 0.1f, 0.1f}, {0.1f, 1, 1}},
                           {1.0f / 12.0f, {1, 0.55f, 0.1f}, {0.1f, 0.55f, 1}},
                           {0.5f, {0.1f, 1, 1}, {1, 0.1f, 0.1f}},
                           {0.75f, {0.55f, 0.1f, 1}, {0.55f, 1, 0.1f}}};
    for (const SCase& c : cases) {
        // The four hues are 0, 30, 180 and 270 degrees, whole steps of the slider. That is why a
        // tolerance of 0.0001 holds although the slider stores integers.
        d.m_pColorTonesSlider3->setValueRel(c.h);
        // The first three outputs are the colour and the last three its complement.
        float v[6];
        d.getColorTonesColors(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], c.colour[i], 1e-4f) << c.h << " " << i;
            EXPECT_NEAR(v[3 + i], c.complement[i], 1e-4f) << c.h << " " << i;
        }
        // Starts at a value no channel can take, so an output that was not written would be
        // noticed.
        float g = -1.0f;
        d.getColorTonesColors(nullptr, &g, nullptr, nullptr, nullptr,
                              nullptr); // outputs are optional
        EXPECT_FLOAT_EQ(g, v[1]);
    }
    float r, g, b;
    // Raised to e + 0.01 = 2, then of unit length.
    Dock::normalizeColorTone(1.0f, 0.1f, 0.1f, 1.99f, &r, &g, &b);
    // Squaring (1, 0.1, 0.1) gives (1, 0.01, 0.01). Its length is sqrt(1 + 0.0001 + 0.0001) =
    // sqrt(1.0002), which divides both expected values.
    EXPECT_NEAR(r, 1.0f / std::sqrt(1.0002f), 1e-5f);
    EXPECT_NEAR(g, 0.01f / std::sqrt(1.0002f), 1e-5f);
    EXPECT_FLOAT_EQ(g, b);
    Dock::normalizeColorTone(0.0f, 0.0f, 0.0f, 0.0f, &r, nullptr,
                             &b); // length at least 0.001
    // Black has length 0. The lower bound turns the division into 0 / 0.001 = 0, where 0 / 0 would
    // give a value that is not a number. The null green output is simply skipped.
    EXPECT_FLOAT_EQ(r, 0.0f);
}

TEST_F(PostProcessingGreyGrain, ATypeButtonSetsItsPresetAsTheDefaultsAndTheResetHidesTheControls)
{
    Dock& d = dock();
    // The columns are opacity, saturation and hue, matching the sliders 1, 2 and 3 below. The hue
    // is written in degrees over 360: the first type has 24 degrees.
    const float presets[8][3] = {{0.5f, 0.5f, 24 / 360.f},  {0.75f, 0.75f, 222 / 360.f}, {0.5f, 0.35f, 90 / 360.f},
                                 {0.5f, 0.6f, 180 / 360.f}, {0.4f, 0.6f, 144 / 360.f},   {0.6f, 0.25f, 270 / 360.f},
                                 {0.5f, 0.4f, 57 / 360.f},  {0.5f, 0.35f, 10 / 360.f}};
    HDRSlider* sliders[3] = {d.m_pColorTonesSlider1, d.m_pColorTonesSlider2, d.m_pColorTonesSlider3};
    for (int k = 0; k < 8; ++k) {
        // The extra button is three places further on, so it is neither the one about to be
        // clicked nor the one left from the round before. Two buttons are then checked when the
        // click comes, and button k itself is still unchecked, so that its click switches it on.
        d.colorTonesTypButtons()[(k + 3) % 8]->setChecked(true); // left from before: cleared by the click
        d.colorTonesTypButtons()[k]->click();
        // One run covers the click and the three sliders it sets. The setChecked before it falls
        // into the same count, which shows that it requests nothing.
        EXPECT_COUNTS(Count(), 1, 1, 1);
        EXPECT_EQ(d.getColorTonesType(), k + 1);
        for (int j = 0; j < 8; ++j)
            EXPECT_EQ(d.colorTonesTypButtons()[j]->isChecked(), j == k);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(sliders[i]->valueRel(), presets[k][i], 0.006f) << k << " " << i;
            // A slider moved and reset returns to the preset.
            sliders[i]->innerSlider()->setValue(sliders[i]->minimum() + 3);
            // A reset that returns to the preset proves that the click moved the slider's default
            // as well as its value.
            sliders[i]->resetToDefault();
            EXPECT_NEAR(sliders[i]->valueRel(), presets[k][i], 0.006f) << k << " " << i;
        }
        // Moving and resetting one slider comes to one run together, so three sliders give three
        // and not six.
        EXPECT_COUNTS(Count(), 3, 3, 3);
        EXPECT_FALSE(d.m_pColorTonesSlider1->isHidden());
        EXPECT_FALSE(d.m_pColorTonesProtectComboBox->isHidden());
        EXPECT_FALSE(d.m_pColorTonesProtectLabel->isHidden());
        EXPECT_TRUE(d.m_pColorTonesResetButton->isEnabled());
    }
    d.m_pColorTonesProtectComboBox->setCurrentIndex(3);
    EXPECT_COUNTS(Count(), 1, 1, 1);
    // Row and preset number differ in this combo: row 3 is preset 2.
    EXPECT_EQ(d.colorTonesProtectPreset(), 2);
    d.m_pColorTonesResetButton->click();
    EXPECT_COUNTS(Count(), 1, 1, 1);
    EXPECT_EQ(d.getColorTonesType(), 0);
    EXPECT_EQ(d.m_pColorTonesProtectComboBox->currentIndex(), 0);
    // The reset clears the defaults too. Otherwise the sliders of the last chosen type would still
    // return to its preset.
    for (HDRSlider* s : sliders) {
        EXPECT_FLOAT_EQ(s->valueRel(), 0.0f);
        EXPECT_FLOAT_EQ(s->defaultValueRel(), 0.0f);
        EXPECT_TRUE(s->isHidden());
    }
    for (QWidget* w :
         {static_cast<QWidget*>(d.m_pColorTonesProtectComboBox), static_cast<QWidget*>(d.m_pColorTonesProtectLabel),
          static_cast<QWidget*>(d.m_pColorTonesProtectSpacerLabel),
          static_cast<QWidget*>(d.m_pColorTonesSliderSpacerLabel)})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(d.m_pColorTonesResetButton->isEnabled());
}

TEST_F(PostProcessingGreyGrain, TheSaturationGrooveShowsTheToneColour)
{
    Dock& d = dock();
    // The click puts the hue at 24 degrees, so the move to 0 in the next line is a real change and
    // redraws the groove.
    d.colorTonesTypButtons()[0]->click();
    d.m_pColorTonesSlider3->innerSlider()->setValue(0); // red
    // (1, 0.1, 0.1) raised to 0.01 and 1.01, of unit length, times 255.
    EXPECT_TRUE(d.m_pColorTonesSlider2->innerSlider()->styleSheet().contains(
        QStringLiteral("stop:0.0 #959292, stop:1.0 #fc1818")))
        << d.m_pColorTonesSlider2->innerSlider()->styleSheet().toStdString();
    d.m_pColorTonesSlider3->innerSlider()->setValue(240); // blue
    // Blue is (0.1, 0.1, 1), the same three numbers in another order, so the hex pairs of the red
    // case return with red and blue exchanged.
    EXPECT_TRUE(d.m_pColorTonesSlider2->innerSlider()->styleSheet().contains(
        QStringLiteral("stop:0.0 #929295, stop:1.0 #1818fc")));
    d.m_pColorTonesResetButton->click();
}

TEST_F(PostProcessingGreyGrain, TheChainReadsTheToneAndGrainControls)
{
    Dock& d = dock();
    // The generator has to come first: with no kind of grain switched on the colour space buttons
    // and the quality combo are disabled and would ignore a click.
    d.m_pGrainAnalogButton->click();
    d.m_pGrainSpaceButton3->click();
    d.m_pGrainQualityComboBox->setCurrentIndex(2);
    EXPECT_GT(Calls("MP_calcPixelAnalogHSLGrain"), 0);
    // Switching on, choosing the space and setting the quality each caused calls of their own.
    // Clearing the counts leaves just the run of the next slider move.
    TestSupport::DispatchCounts().clear();
    d.m_pGrainAnalogISOSlider->innerSlider()->setValue(800);
    // The space chosen with the third button selects the HSL kernel, and quality row 2, counted
    // from 0, means three passes. The two checks below make sure that no other grain kernel ran
    // beside it.
    EXPECT_EQ(Calls("MP_calcPixelAnalogHSLGrain"),
              3); // one pass per quality level
    EXPECT_EQ(Calls("MP_calcPixelAnalogGrain"), 0);
    EXPECT_EQ(Calls("MP_calcPixelFractalGrain"), 0);
    // The colour space and the quality are shared by both kinds of grain, so they are put back
    // separately from the reset of the analog group.
    d.m_pGrainSpaceButton1->click();
    d.m_pGrainAnalogResetButton->click();
    d.resetGrainQuality();
    TestSupport::DispatchCounts().clear();
    // The generator is off after the reset. The slider still changes and may start a run, but no
    // analog grain is calculated in it.
    d.m_pGrainAnalogISOSlider->innerSlider()->setValue(900);
    EXPECT_EQ(Calls("MP_calcPixelAnalogGrain"), 0);
    d.m_pGrainAnalogResetButton->click();
}

// ---- film grain ----

TEST_F(PostProcessingGreyGrain, ClickingTheCheckedButtonOfASetKeepsItWithoutARun)
{
    Dock& d = dock();
    // setChecked switches the generator on without its slot. updateGrainControls then enables the
    // buttons, without which the clicks below would be ignored.
    d.m_pGrainAnalogButton->setChecked(true);
    d.updateGrainControls();
    struct SSet
    {
        QList<GUI::CPushButton*> buttons;
    };
    // The sets start with their first button checked, which the loop asserts before it relies on
    // it.
    const SSet sets[] = {
        {{d.m_pGrainSpaceButton1, d.m_pGrainSpaceButton2, d.m_pGrainSpaceButton3}},
        {{d.grainAnalogFormButtons()[0], d.grainAnalogFormButtons()[1], d.grainAnalogFormButtons()[2],
          d.grainAnalogFormButtons()[3], d.grainAnalogFormButtons()[4], d.grainAnalogFormButtons()[5]}},
        {{d.grainAnalogMaskButtons()[0], d.grainAnalogMaskButtons()[1], d.grainAnalogMaskButtons()[2],
          d.grainAnalogMaskButtons()[3]}}};
    for (const SSet& s : sets) {
        ASSERT_TRUE(s.buttons[0]->isChecked());
        Count();
        // A checkable button normally unchecks itself when clicked again. Here the set has to keep
        // one checked button, and since nothing changed, no run may follow.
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
        // Back to the first button, the default of each set. It counts as a change because the
        // second one was checked.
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
    // The form value is three times the zero-based number of the highest checked button: button 2
    // gives 3, button 6 gives 15, and 2 with 4 gives 9. With none checked it is 0, the same as for
    // the first button.
    for (const SForm& c :
         {SForm{{1}, 0.0f}, SForm{{2}, 3.0f}, SForm{{6}, 15.0f}, SForm{{2, 4}, 9.0f}, SForm{{}, 0.0f}}) {
        for (int k = 0; k < 6; ++k)
            d.grainAnalogFormButtons()[k]->setChecked(c.checked.contains(k + 1));
        EXPECT_FLOAT_EQ(d.getGrainAnalogForm(), c.form);
    }
    struct SSpace
    {
        bool rgb, hsv, hsl;
        int space;
    };
    // The third button wins over the second when both are checked, and no button at all reads as
    // space 0, like the first.
    for (const SSpace& c : {SSpace{true, false, false, 0}, SSpace{false, true, false, 1}, SSpace{false, true, true, 2},
                            SSpace{false, false, false, 0}}) {
        d.m_pGrainSpaceButton1->setChecked(c.rgb);
        d.m_pGrainSpaceButton2->setChecked(c.hsv);
        d.m_pGrainSpaceButton3->setChecked(c.hsl);
        EXPECT_EQ(d.getGrainColorSpace(), c.space);
    }
    d.grainAnalogMaskButtons()[0]->setChecked(false);
    d.grainAnalogMaskButtons()[2]->setChecked(true);
    // Mask numbers count from 1, so the button at index 2 reports 3.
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
    // Brings both groups to their defaults by direct calls, so the test does not depend on what
    // ran before it. The enabled states follow with updateGrainControls.
    d.resetAnalogGrain();
    d.resetFractalGrain();
    d.updateGrainControls();
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_FALSE(d.m_pGrainFraktalResetButton->isEnabled());
    EXPECT_FALSE(d.m_pGrainQualityComboBox->isEnabled());
    EXPECT_FALSE(d.m_pGrainAnalogRandomButton->isEnabled());
    Count();

    // Off: a reset changes the controls only.
    d.m_pGrainAnalogSizeSlider->innerSlider()->setValue(40);
    // A slider move requests a run even while its generator is off. The reset in the next lines
    // does not, because it looks at whether the generator was on.
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(d.m_pGrainAnalogResetButton->isEnabled());
    d.m_pGrainAnalogResetButton->click();
    EXPECT_EQ(Runs(), 0);
    EXPECT_NEAR(d.m_pGrainAnalogSizeSlider->valueRel(), 0.1f, 0.001f);
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());

    // On differs from the default state (off with option 0).
    d.m_pGrainAnalogButton->click();
    EXPECT_EQ(Runs(), 1);
    // All other controls are at their defaults again, so the switched-on generator by itself is
    // what enables the reset.
    EXPECT_TRUE(d.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_FALSE(d.m_pGrainAnalogISOSlider->isHidden());
    EXPECT_TRUE(d.m_pGrainAnalogRandomButton->isEnabled());
    EXPECT_FALSE(d.grainAnalogFormButtons()[5]->isHidden());
    EXPECT_TRUE(d.m_pGrainAnalogFormLabel->isHidden());
    EXPECT_TRUE(d.m_pGrainQualityComboBox->isEnabled());
    // The mask, the form, the protect preset and the stored random value are moved away from their
    // defaults, so that the checks after the reset have something to prove for each.
    d.grainAnalogMaskButtons()[1]->click();
    d.grainAnalogFormButtons()[3]->click();
    d.m_pGrainAnalogProtectComboBox->setCurrentIndex(2);
    d.m_pGrainAnalogRandomValue = 0.25f;
    Count();
    d.m_pGrainAnalogResetButton->click();
    // What counts is the state before the reset: the generator was on and its grain has to leave
    // the picture, although it is off afterwards.
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(d.m_pGrainAnalogButton->isChecked());
    EXPECT_TRUE(d.grainAnalogMaskButtons()[0]->isChecked());
    EXPECT_FALSE(d.grainAnalogMaskButtons()[1]->isChecked());
    EXPECT_FLOAT_EQ(d.getGrainAnalogForm(), 0.0f);
    EXPECT_EQ(d.grainAnalogProtectPreset(), 0);
    EXPECT_FLOAT_EQ(d.m_pGrainAnalogRandomValue, 0.5f);
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());
    EXPECT_TRUE(d.grainAnalogFormButtons()[5]->isHidden());
    EXPECT_EQ(Runs(), 0); // the protect combo was reset silently

    // Option 1: the analog grain is on after its reset, which is then the
    // default.
    MP_SetPanelResetOption(1);
    // The group is at its default for option 0, so the button is disabled and has to be enabled by
    // hand for the click to get through.
    d.m_pGrainAnalogResetButton->setEnabled(true);
    d.m_pGrainAnalogResetButton->click();
    // The generator was off when the reset began, so no run is requested, even though option 1
    // leaves it on.
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(d.m_pGrainAnalogButton->isChecked());
    EXPECT_FALSE(d.m_pGrainAnalogResetButton->isEnabled());
    // With option 1 the default is on, so switching off is now the deviation that enables the
    // reset. This click requests a run that has not been counted yet.
    d.m_pGrainAnalogButton->click();
    EXPECT_TRUE(d.m_pGrainAnalogResetButton->isEnabled());
    MP_SetPanelResetOption(0);

    // The fractal reset stays enabled while the fractal grain is on.
    d.m_pGrainFraktalButton->click();
    // Two runs have gathered since the last reading: the analog grain switched off a few lines up
    // and the fractal grain switched on here.
    EXPECT_EQ(Runs(), 2);
    EXPECT_TRUE(d.m_pGrainFraktalResetButton->isEnabled());
    EXPECT_TRUE(d.m_pGrainFraktalRandomButton->isEnabled());
    d.m_pGrainFraktalResetButton->click();
    EXPECT_EQ(Runs(), 1);
    EXPECT_FALSE(d.m_pGrainFraktalButton->isChecked());
    EXPECT_FALSE(d.m_pGrainFraktalResetButton->isEnabled());
    d.m_pGrainFraktalISOSlider->innerSlider()->setValue(1000);
    EXPECT_TRUE(d.m_pGrainFraktalResetButton->isEnabled());
    d.m_pGrainFraktalResetButton->click();
    EXPECT_EQ(Runs(), 1); // the slider's own run only
    // The default is 200 on a scale that ends at 6400, and 200 / 6400 = 1/32.
    EXPECT_NEAR(d.m_pGrainFraktalISOSlider->valueRel(), 1.0f / 32.0f, 0.001f);
}

TEST_F(PostProcessingGreyGrain, DiceButtonsDeriveTheNextValueFromTheStoredOne)
{
    Dock& d = dock();
    d.m_pGrainAnalogButton->setChecked(true);
    d.m_pGrainFraktalButton->setChecked(true);
    // The dice buttons are enabled only while their generator is on, so the states set above have
    // to be applied before the first click.
    d.updateGrainControls();
    // Repeats the dice formula from outside: seed the shared generator, take one number, keep its
    // low 15 bits and scale them to 0 up to and including 1. It reseeds the generator as a side
    // effect.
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
    // For a stored 0, x is 11111 and 11111 * 65536 + 11111 = 728181607. A float of that size moves
    // in steps of 64, so it becomes 728181632. For 0.5, x is 19303 and the sum 1265060711; the
    // steps are 128 there, giving 1265060736. Doing the sum in double would give other seeds and
    // so other grain.
    for (const SCase& c : {SCase{0.0f, 728181632}, SCase{0.5f, 1265060736}}) {
        const float want = expected(c.seed);
        d.m_pGrainAnalogRandomValue = c.stored;
        Count();
        d.m_pGrainAnalogRandomButton->click();
        EXPECT_EQ(Runs(), 1);
        EXPECT_FLOAT_EQ(d.m_pGrainAnalogRandomValue, want) << c.stored;
        // The fractal button uses the same formula on its own stored value, so an equal start
        // gives an equal result.
        d.m_pGrainFraktalRandomValue = c.stored;
        d.m_pGrainFraktalRandomButton->click();
        EXPECT_FLOAT_EQ(d.m_pGrainFraktalRandomValue, want) << c.stored;
    }
    // The same clicks give the same values, whatever the generator did between.
    std::vector<float> first, second;
    for (std::vector<float>* run : {&first, &second}) {
        d.m_pGrainAnalogRandomValue = 0.5f;
        // The two rounds start the shared generator differently. Equal sequences are possible only
        // if each click seeds it anew from the stored value.
        MP_SetRandomSeed(run == &first ? 1 : 99);
        for (int i = 0; i < 4; ++i) {
            d.m_pGrainAnalogRandomButton->click();
            run->push_back(d.m_pGrainAnalogRandomValue);
        }
    }
    EXPECT_EQ(first, second);
    // Guards against a button that returns the same value each time, which would also make the two
    // sequences equal.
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
    // Moves the controls away from their defaults, so that a key that was not saved or not loaded
    // shows up as a difference later.
    d.farbfilterButtons()[2]->click();
    d.m_pFilmTypComboBox->setCurrentIndex(3);
    // Unchecked first so that the click is sure to check the button, which gives position 0
    // whatever state it was in.
    d.m_pFilmTypPreButton->setChecked(false);
    d.m_pFilmTypPreButton->click();
    d.colorTonesTypButtons()[2]->click();
    d.m_pColorTonesProtectComboBox->setCurrentIndex(3);
    d.m_pGrainAnalogButton->click();
    d.grainAnalogFormButtons()[3]->click();
    d.grainAnalogMaskButtons()[2]->click();
    d.m_pGrainSpaceButton2->click();
    d.m_pGrainQualityComboBox->setCurrentIndex(0);
    d.m_pGrainAnalogSizeSlider->innerSlider()->setValue(37);
    // The default of the ISO slider is stored in the project under a key of its own, apart from
    // the value, so it gets its own number here.
    d.m_pGrainAnalogISOSlider->setDefaultValueRel(0.25f);
    d.m_pGrainAnalogRandomButton->click();
    // Written straight to the member, because the fractal grain is off and its dice button would
    // ignore a click.
    d.m_pGrainFraktalRandomValue = 0.125f;

    struct SSnapshot
    {
        float hue, intensity, toneSat, size, isoDefault, analogRandom, fractalRandom;
        int filmPost, tone, toneProtect, space, form, mask, quality;
        bool analog, fractal;
        // Compares the floats exactly. Saving and loading therefore has to return the very same
        // values, not just close ones. The film type is left out because loading does not bring it
        // back.
        bool operator==(const SSnapshot&) const = default;
    };
    auto snapshot = [&d] {
        return SSnapshot{d.m_pGreyScaleColorSlider->valueRel(),
                         d.m_pGreyScaleIntensitySlider->valueRel(),
                         d.getColorTonesSaturation(),
                         d.grainAnalogSize(),
                         d.m_pGrainAnalogISOSlider->defaultValueRel(),
                         d.m_pGrainAnalogRandomValue,
                         d.m_pGrainFraktalRandomValue,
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
    EXPECT_EQ(saved.filmPost, 0);
    QTemporaryDir folder;
    QSettings ini(folder.path() + QStringLiteral("/p.tarvoProject"), QSettings::IniFormat);
    d.SaveProject(&ini, folder.path());
    // FilmTyp holds the combo row, 3, and not the film type number, which is 2 for that row. The
    // numbers in the button keys count from 1: the tone button at index 2 is ColorTonesTyp3 and
    // the form button at index 3 ends in 4.
    const struct
    {
        const char* key;
        double value;
    } written[] = {{"FilmTyp", 3},
                   {"FilmTypPrePost", 0},
                   {"FilmTypIntensitySlider", 1.0},
                   {"ColorTonesTyp3", 1},
                   {"ColorTonesTyp4", 0},
                   {"ColorTonesSlider2", double(d.m_pColorTonesSlider2->valueRel())},
                   {"GreyScaleColor", double(d.m_pGreyScaleColorSlider->valueRel())},
                   {"GreyScaleSaturation", double(d.m_pGreyScaleIntensitySlider->valueRel())},
                   {"m_pGrainAnalogFormButton4", 1},
                   {"m_pGrainAnalogCenterISOSlider", 0.25},
                   {"m_pGrainFraktalCenterISOSlider", double(d.m_pGrainFraktalISOSlider->defaultValueRel())}};
    for (const auto& w : written)
        EXPECT_DOUBLE_EQ(ini.value(QStringLiteral("PostProcessingDock/") + QLatin1String(w.key)).toDouble(), w.value)
            << w.key;

    // Undoes the groups one by one but leaves the film combo on row 3. The first row found after
    // loading is then the work of LoadProject and not of this block.
    d.m_pFarbfilterResetButton->click();
    d.m_pFilmTypPreButton->click();
    d.m_pColorTonesResetButton->click();
    d.m_pGrainAnalogResetButton->click();
    d.m_pGrainAnalogISOSlider->setDefaultValueRel(0.015625f);
    d.resetGrainColorSpace();
    d.resetGrainQuality();
    // Without a difference at this point the comparison after loading would pass even if nothing
    // had been read.
    ASSERT_FALSE(snapshot() == saved);
    Count();
    d.LoadProject(&ini, folder.path());
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(snapshot() == saved);
    EXPECT_TRUE(d.m_pFarbfilterResetButton->isEnabled());
    EXPECT_FALSE(d.m_pColorTonesSlider1->isHidden());
    EXPECT_FALSE(d.m_pGrainAnalogISOSlider->isHidden());
    // The film type is not restored: the first row, its grain, no reset.
    EXPECT_EQ(d.m_pFilmTypComboBox->currentIndex(), 0);
    EXPECT_EQ(d.currentFilmType(), 0);
    EXPECT_EQ(m_TileSetting.m_iFilmType, 0);
    EXPECT_FALSE(d.m_pFilmTypResetButton->isEnabled());
    EXPECT_NEAR(d.m_pFilmTypGrainingSlider->valueRel(), 0.2f, 0.006f);
    // The position is restored although the film type is not: the stored 0 checks this button and
    // unchecks its twin.
    EXPECT_TRUE(d.m_pFilmTypPreButton->isChecked());
    EXPECT_FALSE(d.m_pFilmTypPostButton->isChecked());

    // Missing keys: the neutral grey conversion, the position after the
    // stack; a stored row outside a combo is clamped into it, a value that
    // is not a number leaves the slider and an infinite default is clamped.
    ini.remove(QStringLiteral("PostProcessingDock/GreyScaleSaturation"));
    ini.remove(QStringLiteral("PostProcessingDock/FilmTypPrePost"));
    // The combo starts at row 0, so -3 is expected to become 0 and not -1, which Qt takes as no
    // selection.
    ini.setValue(QStringLiteral("PostProcessingDock/m_pGrainQualityComboBox"), -3);
    ini.setValue(QStringLiteral("PostProcessingDock/ColorTonesSlider2"), QStringLiteral("nan"));
    ini.setValue(QStringLiteral("PostProcessingDock/m_pGrainAnalogCenterISOSlider"), QStringLiteral("inf"));
    // 0.3 is neither the stored text nor the preset of the chosen tone, so finding it after
    // loading shows that the slider was left alone.
    d.m_pColorTonesSlider2->setValueRel(0.3f);
    Count();
    d.LoadProject(&ini, folder.path());
    EXPECT_EQ(Runs(), 0);
    // The hue key is still in the file. Losing the saturation key is enough to put both sliders at
    // the neutral pair.
    EXPECT_FLOAT_EQ(d.m_pGreyScaleColorSlider->valueRel(), 0.5f);
    EXPECT_FLOAT_EQ(d.m_pGreyScaleIntensitySlider->valueRel(), 0.0f);
    EXPECT_FALSE(d.m_pFarbfilterResetButton->isEnabled());
    EXPECT_EQ(MP_GetFilmTypePost(), 1);
    EXPECT_FALSE(d.m_pFilmTypPreButton->isChecked());
    EXPECT_TRUE(d.m_pFilmTypPostButton->isChecked());
    EXPECT_EQ(d.grainQualityIndex(), 0);
    EXPECT_NEAR(d.m_pColorTonesSlider2->valueRel(), 0.3f, 0.011f);
    // An infinite default ends at the top of the relative range, which is 1.
    EXPECT_FLOAT_EQ(d.m_pGrainAnalogISOSlider->defaultValueRel(), 1.0f);

    // Restores what the window's dock had before the test. The film position needs the buttons and
    // the global value set together, since setChecked does not pass through the slot that links
    // them.
    d.m_pFarbfilterResetButton->click();
    d.m_pFilmTypPreButton->setChecked(false);
    d.m_pFilmTypPostButton->setChecked(true);
    MP_UI_SetFilmTypePost(1);
    d.m_pColorTonesResetButton->click();
    d.m_pGrainAnalogISOSlider->setDefaultValueRel(0.015625f);
    d.m_pGrainAnalogResetButton->click();
    d.resetGrainColorSpace();
    d.resetGrainQuality();
    d.resetFractalGrain();
    d.updateGrainControls();
}

TEST_F(PostProcessingGreyGrain, PresetButtonsSetTheirSliderValues)
{
    Dock& d = dock();
    d.m_pFarbfilterOrangeButton->click();
    // Checks the integer slider positions where the other tests check fractions: 30 of 360 is the
    // hue 1/12, and 100 of 300 the intensity 0.333.
    EXPECT_EQ(d.m_pGreyScaleColorSlider->value(), 30);
    EXPECT_EQ(d.m_pGreyScaleIntensitySlider->value(), 100);
    d.m_pFarbfilterResetButton->click();
    d.m_pColorTonesTypButton4->click();
    // The fourth row of the preset table above, 0.5, 0.6 and 180 degrees, as slider positions.
    EXPECT_EQ(d.m_pColorTonesSlider1->value(), 50);
    EXPECT_EQ(d.m_pColorTonesSlider2->value(), 60);
    EXPECT_EQ(d.m_pColorTonesSlider3->value(), 180);
    d.m_pColorTonesResetButton->click();
}

TEST_F(PostProcessingGreyGrain, BuildingTheGroupsRequestsNothing)
{
    // A second dock built beside the window's: its builders call no slot,
    // so the window's presets see no stop and no refresh.
    Count();
    {
        // Building a dock prints to standard output, and capturing it keeps the lines out of the
        // test log.
        testing::internal::CaptureStdout();
        Dock other(QStringLiteral("post"));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(other.runRequestCount(), 0);
        other.m_pFarbfilterRotButton->click();
        EXPECT_EQ(other.m_pGreyScaleColorSlider->value(), 0);
        other.m_pFarbfilterResetButton->click();
    }
    // Read after the second dock has been destroyed, so its destruction is covered by the count
    // too.
    const SCounts c = Count();
    // Only the two clicks above reached the presets.
    EXPECT_EQ(c.stops, 2);
    EXPECT_EQ(c.refreshes, 2);
    EXPECT_EQ(c.runs, 0);
    // Points both global references at the window's dock, which goes on living, while the dock
    // built in the block above is already gone.
    g_pPostProcessingDock = &dock();
    PostProcessingServices::SetDock(&dock());
}

} // namespace

// ---- film-type list file and the groups as built, without a main window ----

namespace {

// The film-type list read from path into a fresh combo and table, with the
// line it logs.
struct SFilmTypeRead
{
    // The reading happens in the constructor body, when the combo and the table further down are
    // already constructed. The captured output is collected right after the call, so the log holds
    // the lines of this one reading.
    explicit SFilmTypeRead(const QString& path)
    {
        testing::internal::CaptureStdout();
        count = Dock::readFilmTypeList(path, &box, table.data());
        log = QString::fromStdString(testing::internal::GetCapturedStdout());
    }
    // "text:data" per row, separators as "-".
    QStringList rows() const
    {
        // A row counts as a separator when its text is empty and its data is invalid. The text
        // alone would not do: an entry with an empty name is a real film type and appears as ":3".
        QStringList r;
        for (int i = 0; i < box.count(); ++i)
            r << (box.itemText(i).isEmpty() && !box.itemData(i).isValid()
                      ? QStringLiteral("-")
                      : box.itemText(i) + QLatin1Char(':') + QString::number(box.itemData(i).toInt()));
        return r;
    }
    QComboBox box;
    // The reader gets a bare pointer without a size, so the table must have room for the full
    // number of records, however short the file is.
    std::vector<Dock::SFilmTypValues> table = std::vector<Dock::SFilmTypValues>(Dock::c_iFilmTypeRecords);
    int count = 0;
    QString log;
};

// Returns the path even if the file could not be opened. The folder has to exist already, because
// opening a file does not create it.
QString WriteFilmTypeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

QByteArray FilmTypeEntries(int count, const std::function<QByteArray(int)>& entry)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<filmtypes>\n";
    for (int i = 0; i < count; ++i)
        text += entry(i) + "\n";
    return text + "</filmtypes>\n";
}

// The attributes visible and version are chosen so that the entry is accepted; the other text is
// appended as written, for attributes under test.
QByteArray FilmTypeEntry(const QByteArray& name, const QByteArray& more = QByteArray())
{
    return "<operator visible=\"1\" version=\"100\" name=\"" + name + "\" " + more + "/>";
}

} // namespace

TEST(PostProcessingFilmTypeList, EntriesSeparatorsAndTheLogLine)
{
    QTemporaryDir dir;
    struct SCase
    {
        const char* name;
        QByteArray text;
        QStringList rows;
        int count;
        QString log;
    };
    // Four of each 15 numbers pass, so 450 / 15 * 4 = 120 rows. The film type number counts the
    // accepted entries: v15 comes after v0 to v3 and gets 4.
    QStringList versionRows;
    for (int i = 0; i < 450; ++i)
        if (i % 15 < 4)
            versionRows << QStringLiteral("v%1:%2").arg(i).arg(versionRows.size());
    // Only visible="1" shows an entry; "true", "yes", "01", " 1" and an absent attribute hide it.
    // A version that is no number does not exclude one, 301 does. A separator is a name containing
    // "Separator" with a capital S, so "separator" is an ordinary film type. Entries inside a
    // nested group are found as well, and the log line names separators and film types alike.
    const SCase cases[] = {
        // 450 entries, 120 of them of version 300 or less.
        {"versions",
         FilmTypeEntries(450,
                         [](int i) {
                             // The accepted entries alternate between 300, the highest version
                             // allowed, and -4. The rejected ones start at 301 + 4 = 305.
                             const QByteArray version = i % 15 < 4 ? QByteArray::number(i % 2 ? 300 : -4)
                                                                   : QByteArray::number(301 + i);
                             return "<operator visible=\"1\" version=\"" + version + "\" name=\"v" +
                                    QByteArray::number(i) + "\"/>";
                         }),
         versionRows, 120, QString()},
        {"visible",
         "<f><operator visible=\"0\" name=\"a\"/><operator visible=\"yes\" name=\"b\"/>"
         "<operator visible=\"true\" name=\"c\"/><operator visible=\"01\" name=\"d\"/>"
         "<operator visible=\" 1\" name=\"e\"/><operator name=\"f\"/><operator visible=\"1\" name=\"g\"/>"
         "<operator visible=\"1\" version=\"abc\" name=\"h\"/><operator visible=\"1\" version=\"301\" name=\"i\"/></f>",
         {QStringLiteral("g:0"), QStringLiteral("h:1")}, 2, QStringLiteral("filmtypes: g, h, \n")},
        {"separators",
         "<f>" + FilmTypeEntry("----Separator----") + FilmTypeEntry("A") + FilmTypeEntry("separator") +
             "<group>" + FilmTypeEntry("Warm Separator Kalt") + FilmTypeEntry("B") + "</group>" +
             FilmTypeEntry("") + "</f>",
         {QStringLiteral("-"), QStringLiteral("A:0"), QStringLiteral("separator:1"), QStringLiteral("-"),
          QStringLiteral("B:2"), QStringLiteral(":3")},
         4, QStringLiteral("filmtypes: ----Separator----, A, separator, Warm Separator Kalt, B, , \n")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SFilmTypeRead read(WriteFilmTypeFile(dir, QLatin1String(c.name), c.text));
        EXPECT_EQ(read.count, c.count);
        EXPECT_EQ(read.rows(), c.rows);
        // The case with 120 names leaves its log empty, which means not compared.
        if (!c.log.isEmpty())
            EXPECT_EQ(read.log, c.log);
    }
}

TEST(PostProcessingFilmTypeList, ValuesAFloatCannotHoldBecomeNeutral)
{
    QTemporaryDir dir;
    // Only the first entry carries the unreadable attributes. 1e40 is a proper number but larger
    // than a float can hold, about 3.4e38, so it is treated like the infinite ones.
    const SFilmTypeRead read(WriteFilmTypeFile(
        dir, QStringLiteral("values.xml"), FilmTypeEntries(4, [](int i) {
            const char* const grain[4] = {"inf", "7", "-3", "0.4"};
            const QByteArray more = i > 0 ? QByteArray()
                                          : "brightness=\"nan\" whitepoint=\"inf\" contrast=\"1e40\" "
                                            "temperature=\"-inf\" saturation=\"abc\" gradation=\"0.25\" "
                                            "pal_red=\"NaN\" ";
            return FilmTypeEntry("g", more + "grainstrength=\"" + grain[i] + "\"");
        })));
    ASSERT_EQ(read.count, 4);
    const float* r = read.table[0].afValues;
    const struct
    {
        // Index 0 is the gradation, the one readable number among them, and keeps its 0.25. The
        // neutral value differs from attribute to attribute, so an unreadable number does not
        // simply turn into 0.
        int attribute;
        float value;
    } cases[] = {{1, 0.5f}, {24, 1.0f}, {2, 0.5f}, {5, 0.36f}, {4, 0.0f}, {0, 0.25f}, {8, 0.5f}, {6, 0.0f}, {23, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(std::isfinite(r[c.attribute])) << c.attribute;
        EXPECT_FLOAT_EQ(r[c.attribute], c.value) << c.attribute;
    }
    // Finite values outside the range are moved to its nearest end and not replaced: 7 becomes 1
    // and -3 becomes 0.
    EXPECT_FLOAT_EQ(read.table[1].afValues[Dock::c_iFilmTypeGrainStrength], 1.0f);
    EXPECT_FLOAT_EQ(read.table[2].afValues[Dock::c_iFilmTypeGrainStrength], 0.0f);
    EXPECT_FLOAT_EQ(read.table[3].afValues[Dock::c_iFilmTypeGrainStrength], 0.4f);
}

namespace {

// A dock built with its program folder at folder, its output swallowed.
std::unique_ptr<Dock> BuildDockIn(const QString& folder)
{
    // The dock reads its list while it is built, so the override has to be in place before the
    // constructor and can be withdrawn as soon as it returns.
    Helper::SetAppFolderOverride(folder);
    testing::internal::CaptureStdout();
    auto d = std::make_unique<Dock>(QStringLiteral("post"));
    testing::internal::GetCapturedStdout();
    Helper::SetAppFolderOverride(QString());
    return d;
}

} // namespace

TEST(PostProcessingFilmTypeList, HostileFilesLeaveADockWithAnEmptyOrPartialList)
{
    QTemporaryDir dir;
    const QString settings = dir.path() + QStringLiteral("/app/settings");
    const QString target = settings + QStringLiteral("/filmtypes_tarvo.xml");
    struct SCase
    {
        const char* name;
        std::function<void()> make;
        int count;
        bool error;
    };
    // Returns a function that writes the file later, when the loop has created the folder. The
    // text is copied into it, as the argument is gone by then, while the path is a reference to
    // the local above.
    auto write = [&target](const QByteArray& text) {
        return [&target, text] {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
    };
    // A well-formed file with one valid entry and then 1028 bytes per comment line until 50 MB are
    // reached. The entry A would make the count 1 if the file were parsed, so the expected 0 shows
    // that it is turned away.
    QByteArray comments = "<?xml version=\"1.0\"?>\n<filmtypes>\n" + FilmTypeEntry("A");
    const QByteArray comment = "<!-- " + QByteArray(1018, 'x') + " -->\n";
    while (comments.size() < 50 * 1024 * 1024)
        comments += comment;
    comments += "</filmtypes>\n";
    // Broken XML logs an error and keeps the entries read up to that point; a path that gives no
    // readable list file logs a plain line and yields nothing. Opening a pipe without a writer
    // would block, so the fifo case would hang the test if the reader opened whatever lies at the
    // path. The 600 entries stop at 512, the size of the list.
    const SCase cases[] = {
        {"missing", [] {}, 0, false},
        {"empty", write(QByteArray()), 0, true},
        // What was read before the error stays.
        {"truncated", write("<?xml version=\"1.0\"?>\n<filmtypes>\n" + FilmTypeEntry("A") + "\n<operator visible=\"1\" na"),
         1, true},
        {"600 entries",
         write(FilmTypeEntries(600, [](int i) {
             // A separator at 50, 150, 250 and so on, six in the whole file.
             return i % 100 == 50 ? FilmTypeEntry("-- Separator --") : FilmTypeEntry("e" + QByteArray::number(i));
         })),
         512, false},
        {"unreadable numbers",
         write(FilmTypeEntries(2, [](int) { return FilmTypeEntry("n", "brightness=\"nan\" grainstrength=\"1e40\" contrast=\"abc\""); })),
         2, false},
        {"dangling link", [&target, &dir] { QFile::link(dir.path() + QStringLiteral("/gone.xml"), target); }, 0, false},
        {"folder", [&target] { QDir().mkpath(target); }, 0, false},
        {"fifo", [&target] { ::mkfifo(QFile::encodeName(target).constData(), 0600); }, 0, false},
        {"50 MB of comments", write(comments), 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The target may be a folder, a link or a pipe from the case before, so the whole tree is
        // removed and built again.
        QDir(dir.path() + QStringLiteral("/app")).removeRecursively();
        QDir().mkpath(settings);
        c.make();
        const SFilmTypeRead read(target);
        EXPECT_EQ(read.count, c.count);
        EXPECT_EQ(read.log.startsWith(QStringLiteral("ERROR in filmtypes.xml: ")), c.error) << read.log.toStdString();
        EXPECT_TRUE(read.log.endsWith(QStringLiteral("\n")));
        if (c.error) {
            EXPECT_TRUE(read.log.contains(QStringLiteral(" at line "))) << read.log.toStdString();
        }
        // The same file is read a second time, now by a dock that finds it through its program
        // folder. Both ways must agree on the number of types and rows.
        std::unique_ptr<Dock> d = BuildDockIn(dir.path() + QStringLiteral("/app"));
        EXPECT_EQ(d->filmTypeCount(), c.count);
        EXPECT_EQ(d->m_pFilmTypComboBox->count(), read.box.count());
        if (c.count == 0) {
            EXPECT_EQ(d->m_pFilmTypComboBox->currentIndex(), -1);
            EXPECT_EQ(d->currentFilmType(), 0);
            EXPECT_EQ(d->filmTypeRecord(0), nullptr);
        } else {
            EXPECT_EQ(d->m_pFilmTypComboBox->currentIndex(), 0);
        }
        // Choosing and resetting in whatever the combo holds.
        d->m_pFilmTypComboBox->setCurrentIndex(d->m_pFilmTypComboBox->count() - 1);
        d->m_pFilmTypResetButton->click();
        EXPECT_TRUE(std::isfinite(d->filmTypeGraining()));
    }
    // 600 entries: 512 items and the five separators met before the 512th.
    QDir(dir.path() + QStringLiteral("/app")).removeRecursively();
    QDir().mkpath(settings);
    // Index 3 is the case with 600 entries, so its place in the table must not change.
    cases[3].make();
    const SFilmTypeRead read(target);
    // Entry 516 is the 517th, and five separators lie before it (50, 150, 250, 350 and 450), so it
    // is film type 517 - 5 = 512. Numbers count from 0, which makes its data 511, in row 516.
    EXPECT_EQ(read.box.count(), 517);
    EXPECT_EQ(read.box.itemData(516).toInt(), 511);
}

TEST(PostProcessingFilmTypeList, ChoosingAnEntrySetsItsGrainAsTheGrainingSlider)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/settings"));
    WriteFilmTypeFile(dir, QStringLiteral("settings/filmtypes_tarvo.xml"),
                      FilmTypeEntries(3, [](int i) {
                          // The last strength is not a number and becomes 0, the neutral grain, as
                          // the final check shows.
                          const char* const grain[3] = {"0.2", "0.4", "nan"};
                          return FilmTypeEntry("f" + QByteArray::number(i),
                                               QByteArray("grainstrength=\"") + grain[i] + "\"");
                      }));
    std::unique_ptr<Dock> d = BuildDockIn(dir.path());
    ASSERT_EQ(d->filmTypeCount(), 3);
    d->m_pFilmTypComboBox->setCurrentIndex(1);
    EXPECT_EQ(d->m_pFilmTypGrainingSlider->value(), 40);
    EXPECT_EQ(d->m_pFilmTypGrainingSlider->defaultValue(), 40);
    EXPECT_EQ(d->m_pFilmTypIntensitySlider->value(), 100);
    d->m_pFilmTypComboBox->setCurrentIndex(2);
    EXPECT_EQ(d->m_pFilmTypGrainingSlider->value(), 0);
}

TEST(PostProcessingFilmTypeList, TheShippedListStartsNeutralWithItsLooksAndTwoSeparators)
{
    const QString resources = QStringLiteral(DOCK_FIXTURES "/../../../../resources");
    const SFilmTypeRead read(resources + QStringLiteral("/settings/filmtypes_tarvo.xml"));
    EXPECT_FALSE(read.log.contains(QStringLiteral("ERROR")));
    EXPECT_GE(read.count, 7);
    EXPECT_EQ(read.rows().count(QStringLiteral("-")), 2);
    // The rows are the film types plus the two separators, so no other kind of row can have crept
    // in.
    EXPECT_EQ(read.box.count(), read.count + 2);
    // The grain strength is left out of the comparison, because the first entry may bring some
    // grain of its own.
    for (int k = 0; k < 25; ++k)
        if (k != Dock::c_iFilmTypeGrainStrength)
            EXPECT_FLOAT_EQ(read.table[0].afValues[k], Dock::filmTypeNeutralValue(k)) << k;
    // Every look changes something.
    for (int n = 1; n < read.count; ++n) {
        bool changes = false;
        // The grain strength does count here, so an entry that differs from neutral by its grain
        // alone is accepted as a look.
        for (int k = 0; k < 25; ++k)
            changes = changes || read.table[n].afValues[k] != Dock::filmTypeNeutralValue(k);
        EXPECT_TRUE(changes) << n;
    }
    // The dock finds it through the program folder.
    std::unique_ptr<Dock> d = BuildDockIn(resources);
    EXPECT_EQ(d->filmTypeCount(), read.count);
}

namespace {

class PostProcessingGreyGrainBuild : public ::testing::Test
{
protected:
    // The screen size and the film position are global values and outlive the dock, so they are
    // put back for whatever test comes next.
    void TearDown() override
    {
        MP_InitSettings(1, 1920, 1080);
        MP_UI_SetFilmTypePost(1);
    }
    // Both values are set before the dock is constructed, since the sizes and the checked position
    // button are decided while it is built. Setting them afterwards would test the old ones.
    std::unique_ptr<Dock> build(int width, int height, int post = 1)
    {
        MP_InitSettings(1, width, height);
        MP_UI_SetFilmTypePost(post);
        testing::internal::CaptureStdout();
        auto d = std::make_unique<Dock>(QStringLiteral("post"));
        testing::internal::GetCapturedStdout();
        return d;
    }
};

// A widget of fixed size has equal minimum and maximum sizes. The check inside reports one that
// could still stretch, and the maximum is returned for the comparison.
QSize FixedSize(const QWidget* w)
{
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    return w->maximumSize();
}

} // namespace

TEST_F(PostProcessingGreyGrainBuild, SizesFollowTheScreenClass)
{
    const struct
    {
        int width, height;
        // The last two rows differ in the filter buttons alone, 34 against 26. The screen of 2175
        // x 1223 is the wider one but a single line lower than 1224, and it gets the smaller
        // buttons, so more width does not make up for the height.
        int filter, greyReset, filmHeight, combo, toneButton, toneReset, grainReset, grainRandom, row;
    } cases[] = {{3264, 1836, 45, 22, 24, 32, 34, 24, 24, 32, 32},
                 {1920, 1224, 34, 18, 20, 24, 24, 18, 18, 24, 24},
                 {2175, 1223, 26, 18, 20, 24, 24, 18, 18, 24, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::unique_ptr<Dock> d = build(c.width, c.height);
        for (GUI::CPushButton* b : d->farbfilterButtons())
            EXPECT_EQ(FixedSize(b), QSize(c.filter, c.filter));
        EXPECT_EQ(FixedSize(d->m_pFarbfilterResetButton), QSize(18, c.greyReset));
        EXPECT_EQ(FixedSize(d->m_pFilmTypResetButton), QSize(18, c.filmHeight));
        EXPECT_EQ(FixedSize(d->m_pFilmTypPreButton), QSize(18, c.filmHeight));
        // The browser button is 32 wide in all three cases; its height is 32 on the largest screen
        // and 26 on the other two.
        EXPECT_EQ(FixedSize(d->m_pFilmTypBrowserButton), QSize(32, c.combo == 32 ? 32 : 26));
        EXPECT_EQ(d->m_pFilmTypComboBox->maximumHeight(), c.combo);
        for (GUI::CPushButton* b : d->colorTonesTypButtons())
            EXPECT_EQ(FixedSize(b), QSize(c.toneButton, c.toneButton));
        EXPECT_EQ(FixedSize(d->m_pColorTonesResetButton), QSize(c.toneReset, c.toneReset));
        EXPECT_EQ(FixedSize(d->m_pGrainAnalogResetButton), QSize(c.grainReset, c.grainReset));
        EXPECT_EQ(FixedSize(d->m_pGrainFraktalRandomButton), QSize(c.grainRandom, c.grainRandom));
        EXPECT_EQ(d->m_pGrainQualityComboBox->maximumHeight(), c.row);
        EXPECT_EQ(d->m_pGrainAnalogMaskButton4->maximumHeight(), c.row);
    }
}

TEST_F(PostProcessingGreyGrainBuild, GroupsStartInThePartsStates)
{
    for (int post : {0, 1}) {
        SCOPED_TRACE(post);
        std::unique_ptr<Dock> d = build(1920, 1224, post);
        // Grey conversion.
        EXPECT_TRUE(d->m_pGreyConversionGroupBox->isHidden());
        EXPECT_EQ(d->m_pGreyScaleColorSlider->value(), 180);
        EXPECT_EQ(d->m_pGreyScaleIntensitySlider->maximum(), 300);
        EXPECT_EQ(d->m_pGreyScaleIntensitySlider->value(), 0);
        EXPECT_FALSE(d->m_pFarbfilterResetButton->isEnabled());
        // Film type: browser, reset, combo, pre, post in one row.
        EXPECT_TRUE(d->m_pFilmTypGroupBox->isHidden());
        EXPECT_EQ(d->m_pFilmTypComboBox->maxVisibleItems(), 70);
        // The position is taken from the global value during building, so exactly one of the two
        // buttons starts checked. The second stays hidden in both cases.
        EXPECT_EQ(d->m_pFilmTypPreButton->isChecked(), post == 0);
        EXPECT_EQ(d->m_pFilmTypPostButton->isChecked(), post == 1);
        EXPECT_TRUE(d->m_pFilmTypPostButton->isHidden());
        EXPECT_EQ(d->m_pFilmTypIntensitySlider->value(), 100);
        EXPECT_EQ(d->m_pFilmTypGrainingSlider->value(), 20);
        // The row is a layout nested as the first item of the group's own layout, hence
        // itemAt(0)->layout() and not widget().
        QLayout* filmRow = d->m_pFilmTypGroupBox->layout()->itemAt(0)->layout();
        ASSERT_NE(filmRow, nullptr);
        const QWidget* order[5] = {d->m_pFilmTypBrowserButton, d->m_pFilmTypResetButton, d->m_pFilmTypComboBox,
                                   d->m_pFilmTypPreButton, d->m_pFilmTypPostButton};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(filmRow->itemAt(i)->widget(), order[i]) << i;
        // Colour tones: a plain group, sliders last in the order hue,
        // saturation, opacity, hidden at 0 around their middle defaults.
        EXPECT_EQ(d->m_pColorTonesCollapsible, nullptr);
        EXPECT_EQ(d->m_pColorTonesGroupBox->title(), QStringLiteral("Farbtonungen"));
        QLayout* tones = d->m_pColorTonesGroupBox->layout();
        // Counted from the end, so widgets added above the sliders do not disturb the check.
        const int n = tones->count();
        EXPECT_EQ(tones->itemAt(n - 3)->widget(), d->m_pColorTonesSlider3);
        EXPECT_EQ(tones->itemAt(n - 2)->widget(), d->m_pColorTonesSlider2);
        EXPECT_EQ(tones->itemAt(n - 1)->widget(), d->m_pColorTonesSlider1);
        const HDRSlider* sliders[3] = {d->m_pColorTonesSlider1, d->m_pColorTonesSlider2, d->m_pColorTonesSlider3};
        // In the order of slider numbers, which is the reverse of their order on the screen. The
        // value 0 is not the default here: the sliders wait hidden until a tone type sets them.
        const int defaults[3] = {50, 50, 180};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(sliders[i]->isHidden());
            EXPECT_EQ(sliders[i]->value(), 0);
            EXPECT_EQ(sliders[i]->defaultValue(), defaults[i]);
        }
        EXPECT_EQ(d->m_pColorTonesProtectSpacerLabel->maximumHeight(), 8);
        EXPECT_EQ(d->m_pColorTonesSliderSpacerLabel->maximumHeight(), 8);
        // Film grain.
        EXPECT_EQ(d->m_pGrainAnalogISOSlider->defaultValue(), 100);
        EXPECT_EQ(d->m_pGrainFraktalISOSlider->defaultValue(), 200);
        EXPECT_EQ(d->m_pGrainAnalogSizeSlider->value(), 10);
        EXPECT_EQ(d->m_pGrainFraktalIterationSlider->value(), 50);
        EXPECT_EQ(d->m_pGrainQualityComboBox->currentIndex(), 1);
        EXPECT_EQ(d->m_pGrainQualityComboBox->maxVisibleItems(), 3);
        EXPECT_EQ(d->m_pGrainSpaceButton1->text(), QStringLiteral("  RGB"));
        EXPECT_TRUE(d->m_pGrainSpaceButton1->isChecked());
        EXPECT_FALSE(d->m_pGrainAnalogButton->isChecked());
        EXPECT_FALSE(d->m_pGrainAnalogResetButton->isEnabled());
        EXPECT_FALSE(d->m_pGrainFraktalResetButton->isEnabled());
    }
}

TEST_F(PostProcessingGreyGrainBuild, GrainLabelsStayHiddenAndSharedControlsWaitForAKind)
{
    std::unique_ptr<Dock> d = build(1920, 1224);
    const QWidget* shared[4] = {d->m_pGrainQualityComboBox, d->m_pGrainSpaceButton1, d->m_pGrainSpaceButton2,
                                d->m_pGrainSpaceButton3};
    // Starts and ends with both kinds off, so the way back to the disabled state is tested as well
    // as the way into the enabled one.
    const struct
    {
        bool analog, fractal;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.analog << c.fractal);
        d->m_pGrainAnalogButton->setChecked(c.analog);
        d->m_pGrainFraktalButton->setChecked(c.fractal);
        // setChecked does not emit clicked, so the visible and enabled states have to be brought
        // up to date by this call.
        d->updateGrainControls();
        // The colour space and the quality serve both kinds of grain, so one of them being on is
        // enough to enable these controls.
        for (const QWidget* w : shared)
            EXPECT_EQ(w->isEnabled(), c.analog || c.fractal);
        EXPECT_TRUE(d->m_pGrainAnalogFormLabel->isHidden());
        EXPECT_TRUE(d->m_pGrainAnalogMaskLabel->isHidden());
        EXPECT_EQ(d->m_pGrainAnalogISOSlider->isHidden(), !c.analog);
        EXPECT_EQ(d->m_pGrainAnalogFormButton6->isHidden(), !c.analog);
        EXPECT_EQ(d->m_pGrainFraktalIterationSlider->isHidden(), !c.fractal);
        EXPECT_EQ(d->m_pGrainAnalogRandomButton->isEnabled(), c.analog);
        EXPECT_EQ(d->m_pGrainFraktalRandomButton->isEnabled(), c.fractal);
    }
}

TEST_F(PostProcessingGreyGrainBuild, ADoublePressOnAnISOSliderRestoresItsDefault)
{
    std::unique_ptr<Dock> d = build(1920, 1224);
    d->m_pGrainAnalogButton->setChecked(true);
    d->m_pGrainFraktalButton->setChecked(true);
    d->updateGrainControls();
    const struct
    {
        HDRSlider* slider;
        double gap;
        // A gap of 150 counts as a double press and restores the default, 100 or 200; a gap of 250
        // is two single presses and leaves the value at 3200.
        int value;
    } cases[] = {{d->m_pGrainAnalogISOSlider, 150.0, 100},
                 {d->m_pGrainFraktalISOSlider, 150.0, 200},
                 {d->m_pGrainAnalogISOSlider, 250.0, 3200}};
    double base = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        // The jump of 10000 keeps a case's first press far from the last press of an earlier case
        // on the same slider, so the two cannot pair up.
        base += 10000.0;
        // The slider keeps the function with its copy of the shared pointer, so the clock stays
        // alive as long as the function does, while the loop below can still move it.
        auto clock = std::make_shared<double>(base);
        c.slider->setTimeSource([clock] { return *clock; });
        c.slider->setValueSilently(3200);
        // Two presses on the handle.
        for (double at : {base, base + c.gap}) {
            *clock = at;
            // Pressing and releasing in code leaves the value where it is, so a change afterwards
            // comes from the double press.
            c.slider->innerSlider()->setSliderDown(true);
            c.slider->innerSlider()->setSliderDown(false);
        }
        EXPECT_EQ(c.slider->value(), c.value);
        // An empty function removes the test clock, so the slider no longer reads it after this
        // case.
        c.slider->setTimeSource({});
    }
}
