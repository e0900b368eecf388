// The post-processing dock's information group and the green styles of its
// network area, inside the real main window: the rows built in order, one
// row per active special function, the clear buttons switching their
// function off, the icons leading to the finishing mode, the sizes of each
// screen class, and the colours that follow the interface style.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_settings.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using Dock = HDRPostProcessingDockWidget;

// Builds the tooltip expected for a key. The key itself stands inside the markup, so the
// comparisons hold as long as the dock shows it untranslated.
QString WrappedKey(const QByteArray& key)
{
    return QStringLiteral("<H4><p>") + QString::fromUtf8(key) + QStringLiteral("</p></H4><p></p>");
}

// The fixture works on the suite's main window, so functions are cleared both before and after a
// test. Otherwise a function left active by one test would add a row to the list another test
// compares.
class PostProcessingInfoArea : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // The option is saved and set to 0 before the clean-up, so the resets in
        // switchEverythingOff() run under the same option whatever value was found.
        m_iResetOption = MP_GetPanelResetOption();
        MP_SetPanelResetOption(0);
        switchEverythingOff();
    }
    void TearDown() override
    {
        // The clean-up still runs under option 0. The saved option goes back last, after the
        // resets have finished.
        switchEverythingOff();
        MP_SetPanelResetOption(m_iResetOption);
    }
    Dock& dock() { return *w().m_pPostProcessingDockWidget; }
    // Goes through the dock's own reset paths. The LUT and network areas are refreshed right after
    // their data is dropped, and the info area is recalculated last, when the other states have
    // settled.
    void switchEverythingOff()
    {
        Dock& d = dock();
        d.clearLUT();
        d.updateLUTArea();
        d.resetFinishingTools(false);
        d.m_pFarbfilterResetButton->click();
        d.filmTypResetButtonClicked();
        d.resetFocusPeaking();
        MP_NN_ReleaseNetwork();
        d.updateNNArea();
        d.RecalcExpertInfoArea();
    }
    // The rows shown; every row shows or hides as a whole.
    QList<int> shownRows()
    {
        QList<int> rows;
        const auto all = dock().infoAreaRows();
        for (int i = 0; i < Dock::c_iExpertInfoRows; ++i) {
            // isHidden() tells whether the widget itself was hidden, not whether its parents are
            // on screen, so the check works even while the dock or its group is not visible. Icon
            // and clear button are both compared with the label, which then stands for the row.
            EXPECT_EQ(all[i].pLabel->isHidden(), all[i].pButton->isHidden()) << i;
            EXPECT_EQ(all[i].pLabel->isHidden(), all[i].pClearButton->isHidden()) << i;
            if (!all[i].pLabel->isHidden())
                rows << i;
        }
        return rows;
    }
    // Option found by SetUp(), kept so that TearDown() can put it back.
    int m_iResetOption = 0;
};

TEST_F(PostProcessingInfoArea, RowsAreBuiltInOrderWithTheirTextsAndTooltips)
{
    Dock& d = dock();
    // Label text, the function's word in the tooltip keys, icon, clear icon.
    const struct
    {
        // UTF-8, because one of the texts has an umlaut; it is decoded with fromUtf8() before the
        // comparison.
        const char* text;
        const char* function;
        const char* icon;
        const char* clearIcon;
    } expected[Dock::c_iExpertInfoRows] = {
        {"Farbfilter aktiv", "ColorFilter", "InfoArea_Farbfilter", "InfoArea_Default"},
        {"Fotofilm aktiv", "FilmType", "InfoArea_Fotofilm", "InfoArea_Default"},
        {"Optimierungs-Assistent aktiv", "Optimizer", "InfoArea_Optimizer", "InfoArea_Clear"},
        {"X Color aktiv", "HSLBlend", "InfoArea_HSLBlend", "InfoArea_Default"},
        {"Farbtonung aktiv", "ColorTone", "InfoArea_Farbtonung", "InfoArea_Default"},
        {"Virtual Detail aktiv", "VirtualDetail", "InfoArea_VirtualDetail", "InfoArea_Default"},
        {"Natürliches Korn aktiv", "GrainAnalog", "InfoArea_Grain", "InfoArea_Default"},
        {"Fraktales Korn aktiv", "GrainFraktal", "InfoArea_GrainFraktal", "InfoArea_Default"},
        {"LUT aktiv", "LUT", "InfoArea_LUT", "InfoArea_Default"},
        {"NN aktiv", "NN", "InfoArea_NN", "InfoArea_Default"},
        {"Focus-Peaking aktiv", "FocusPeaking", "InfoArea_FocusPeaking", "InfoArea_Default"},
    };
    auto* layout = qobject_cast<QVBoxLayout*>(d.m_pInfoAreaGroupBox->layout());
    // The cast is asserted because the layout is dereferenced from here on.
    ASSERT_TRUE(layout);
    // The extra item is the row of the "none" label. The table's 11 functions therefore make 12
    // items, at positions 0 to 11.
    ASSERT_EQ(layout->count(), Dock::c_iExpertInfoRows + 1);
    const auto rows = d.infoAreaRows();
    for (int i = 0; i < Dock::c_iExpertInfoRows; ++i) {
        // The trace adds the row number to a failure, since the checks below are the same for each
        // row.
        SCOPED_TRACE(i);
        // Icon, label and clear button side by side in a row of their own.
        auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(i)->layout());
        // Null both when the item holds no layout and when the layout is of another kind, so this
        // one check covers both before row is used.
        ASSERT_TRUE(row);
        ASSERT_EQ(row->count(), 3);
        EXPECT_EQ(row->itemAt(0)->widget(), rows[i].pButton);
        EXPECT_EQ(row->itemAt(1)->widget(), rows[i].pLabel);
        EXPECT_EQ(row->itemAt(2)->widget(), rows[i].pClearButton);
        EXPECT_EQ(rows[i].pLabel->text(), QString::fromUtf8(expected[i].text));
        // The key is put together from the function's word. For row 0 it becomes "tooltip InfoArea
        // ColorFilter", and the two checks add " Button" and " Clear Button".
        const QByteArray key = QByteArray("tooltip InfoArea ") + expected[i].function;
        EXPECT_EQ(rows[i].pButton->toolTip(), WrappedKey(key + " Button"));
        EXPECT_EQ(rows[i].pClearButton->toolTip(), WrappedKey(key + " Clear Button"));
        // The theme has a picture for every name.
        EXPECT_EQ(rows[i].pButton->icon().name(), QLatin1String(expected[i].icon));
        // Only the optimizer row expects a clear icon of its own; the other rows share
        // "InfoArea_Default". QIcon::name() is empty for an icon without a theme name, so a plain
        // pixmap would fail here too.
        EXPECT_EQ(rows[i].pClearButton->icon().name(), QLatin1String(expected[i].clearIcon));
        for (GUI::CPushButton* b : {rows[i].pButton, rows[i].pClearButton}) {
            EXPECT_TRUE(b->isFlat());
            EXPECT_FALSE(b->isCheckable());
        }
    }
    // Position 11 for 11 functions, directly below the last function row. It is a layout of its
    // own like the others, so the label is reached through it.
    auto* last = layout->itemAt(Dock::c_iExpertInfoRows)->layout();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->itemAt(0)->widget(), d.m_pInfoAreaNoneLabel);
    EXPECT_EQ(d.m_pInfoAreaNoneLabel->text(), QStringLiteral("keine Sonderfunktionen aktiv"));
    EXPECT_EQ(layout->spacing(), 4);
}

// Each table entry knows its row, how to switch the function on and how to tell that it is off.
// The loop runs the same round for each: nothing shown, switch on, exactly this row shown, clear
// button clicked, nothing shown again.
TEST_F(PostProcessingInfoArea, EachActiveFunctionShowsExactlyItsRowAndItsClearButtonSwitchesItOff)
{
    Dock& d = dock();
    // An empty combo box first gets a neutral entry at index 0. Without it the test film would
    // land at index 0, and the film case's off(), which checks for index 0, would be true from the
    // start.
    const bool neutralAdded = d.m_pFilmTypComboBox->count() == 0;
    if (neutralAdded)
        d.m_pFilmTypComboBox->addItem(QString(), 0);
    // Taken before the film is appended, so the count is the index the new entry will get: with
    // only the neutral entry present, 1.
    const int filmRow = d.m_pFilmTypComboBox->count();
    d.m_pFilmTypComboBox->addItem(QStringLiteral("Testfilm"), 4711);

    // The functions capture by reference, so the dock reference and filmRow must outlive the
    // table. Row 3, X Color, is missing here because it has no way to be switched on; it is
    // checked after the loop.
    const struct
    {
        int row;
        std::function<void()> on;
        std::function<bool()> off;
    } cases[] = {
        {0, [&] { d.farbfilterButtons()[2]->click(); },
         [&] { return d.m_pGreyScaleIntensitySlider->valueRel() == 0.0f && !d.m_pFarbfilterResetButton->isEnabled(); }},
        {1, [&] { d.m_pFilmTypComboBox->setCurrentIndex(filmRow); },
         [&] { return d.m_pFilmTypComboBox->currentIndex() == 0; }},
        {2, [&] { d.m_pOptimizeAllActiveButton->click(); }, [&] { return !d.m_pOptimizeAllActiveButton->isChecked(); }},
        {4, [&] { d.colorTonesTypButtons()[2]->click(); },
         [&] {
             // Off means that no tone type is checked, whichever button was clicked before.
             for (const GUI::CPushButton* b : d.colorTonesTypButtons())
                 if (b->isChecked())
                     return false;
             return true;
         }},
        {5, [&] { d.virtualDetailCatButtons()[1]->click(); }, [&] { return !d.isVirtualDetailActive(); }},
        {6, [&] { d.m_pGrainAnalogButton->click(); }, [&] { return !d.isGrainAnalogActive(); }},
        {7, [&] { d.m_pGrainFraktalButton->click(); }, [&] { return !d.isGrainFractalActive(); }},
        {8,
         [&] {
             // The size is written straight into the member, so the row can be tested without a
             // LUT file. updateLUTArea() then makes the dock take notice of it.
             d.m_iLUTSize = 2;  // a LUT held
             d.updateLUTArea();
         },
         [&] { return d.getLUTSize() == 0; }},
        {9,
         [&] {
             // The case needs no training and no image. It is enough that the neuron count is no
             // longer 0, which is what off() looks at.
             MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
             d.updateNNArea();
         },
         [&] { return MP_NN_GetNeuronCount() == 0; }},
        {10, [&] { d.m_pFocusPeakingButton->click(); }, [&] { return !d.isFocusPeakingActive(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Starts each round from freshly computed rows, so a failure here points at the previous
        // case not having been cleared.
        d.RecalcExpertInfoArea();
        ASSERT_TRUE(shownRows().isEmpty());
        EXPECT_FALSE(d.m_pInfoAreaNoneLabel->isHidden());
        c.on();
        // Proves that the switch-on step worked. Without it the check after the clear button could
        // pass although the function had never been active.
        ASSERT_FALSE(c.off());
        // Recalculated by hand, so the test does not depend on whether the switch-on step already
        // refreshes the area.
        d.RecalcExpertInfoArea();
        // Compared as a whole list, so a second row that appears along with the right one fails as
        // well.
        EXPECT_EQ(shownRows(), QList<int>{c.row});
        EXPECT_TRUE(d.m_pInfoAreaNoneLabel->isHidden());
        d.infoAreaRows()[c.row].pClearButton->click();
        EXPECT_TRUE(c.off());
        // There is no recalculation between the click and this check: the clear button has to
        // bring the rows up to date itself.
        EXPECT_TRUE(shownRows().isEmpty());
        EXPECT_FALSE(d.m_pInfoAreaNoneLabel->isHidden());
    }
    d.m_pLUTResetButton = nullptr;

    // The X Color row has nothing to watch and its clear button does nothing.
    d.m_pInfoAreaHSLBlendClearButton->click();
    EXPECT_TRUE(shownRows().isEmpty());
    // The film goes first. Removing the neutral entry at 0 before it would shift the film down by
    // one and filmRow would no longer point at it.
    d.m_pFilmTypComboBox->removeItem(filmRow);
    if (neutralAdded)
        d.m_pFilmTypComboBox->removeItem(0);
}

TEST_F(PostProcessingInfoArea, EveryIconLeadsToTheFinishingModeWhichHidesTheGroup)
{
    Dock& d = dock();
    for (const Dock::SInfoAreaRow& row : d.infoAreaRows()) {
        // The previous icon left the dock in finishing mode, so expert mode is chosen again for
        // each row. The two checks that follow make sure the click starts from the opposite state.
        d.m_pModeExpertButton->click();
        ASSERT_TRUE(d.m_pModeExpertButton->isChecked());
        EXPECT_FALSE(d.m_pInfoAreaGroupBox->isHidden());
        row.pButton->click();
        EXPECT_TRUE(d.m_pModeFinishButton->isChecked());
        EXPECT_FALSE(d.m_pModeExpertButton->isChecked());
        EXPECT_TRUE(d.m_pInfoAreaGroupBox->isHidden());
    }
}

// ---- green area styles ----

// The background colour of each button state of a sheet made by the main
// window's colour style, by selector.
QMap<QString, QString> StateColours(const QString& sheet)
{
    // Multiline mode lets ^ match at each line start. The selector may not contain a space, so
    // descendant selectors are left out, and background-color must be the first property.
    // "QPushButton:hover { background-color: rgb(98, 123, 98);" gives the key "QPushButton:hover"
    // and the value "rgb(98, 123, 98)".
    static const QRegularExpression state(QStringLiteral("^(QPushButton[^ ]*) \\{ background-color: (rgb\\([^)]*\\));"),
                                          QRegularExpression::MultilineOption);
    QMap<QString, QString> colours;
    for (auto it = state.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // If a selector occurs twice in the sheet, the later colour replaces the earlier one.
        colours[m.captured(1)] = m.captured(2);
    }
    return colours;
}

// Writes a colour exactly as StateColours() captures it, blanks included: {68, 79, 68} becomes
// "rgb(68, 79, 68)". A different spacing would break the text comparisons.
QString Rgb(const std::array<int, 3>& c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c[0]).arg(c[1]).arg(c[2]);
}

// The background is read as 0xRRGGBB, red first. The white and black cases cover both ends of the
// range, and the last one has three different bytes so that mixed-up components would show.
TEST(GreenAreaColors, MixBackgroundAndGreenPerComponentWithRemaindersDropped)
{
    const struct
    {
        unsigned int background;
        // m65 holds 65 percent background and 35 percent green, m20 holds 20 and 80. For 0x2E,
        // which is 46, red gives (65 * 46 + 35 * 111) / 100 = 68.75, hence 68, and (20 * 46 + 80 *
        // 111) / 100 = 98.
        std::array<int, 3> m65, m20;
    } cases[] = {
        {0x2E2E2Eu, {68, 79, 68}, {98, 123, 98}},
        {0x000000u, {38, 50, 38}, {88, 114, 88}},
        {0xFFFFFFu, {204, 215, 204}, {139, 165, 139}},
        // Each component from its own byte: (65 * 16 + 3885) / 100 = 49.25.
        {0x102030u, {49, 70, 70}, {92, 120, 98}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        const Dock::SGreenAreaColors colours = Dock::greenAreaColors(c.background);
        EXPECT_EQ(colours.nearBackground, c.m65);
        EXPECT_EQ(colours.nearGreen, c.m20);
        // The plain and the light green are the same for each background; only the two mixes
        // depend on it.
        EXPECT_EQ(colours.green, (std::array<int, 3>{111, 143, 111}));
        EXPECT_EQ(colours.light, (std::array<int, 3>{122, 157, 122}));
    }
}

class PostProcessingAreaStyles : public TestSupport::CSharedMainWindowSuite
{
protected:
    Dock& dock() { return *w().m_pPostProcessingDockWidget; }
    // The five widgets whose sheets the tests compare: two load buttons, two image labels and the
    // train button. A test below counts on there being five.
    QList<QWidget*> styled()
    {
        Dock& d = dock();
        return {d.m_pNNLoadOriginalImageButton, d.m_pNNOriginalImageLabel, d.m_pNNLoadDestinationImageButton,
                d.m_pNNDestinationImageLabel, d.m_pNNTrainButton};
    }
    QStringList sheets()
    {
        QStringList list;
        for (QWidget* widget : styled())
            list << widget->styleSheet();
        return list;
    }
};

// Sets each background, restyles by hand and compares the sheets with colours computed from the
// same background.
TEST_F(PostProcessingAreaStyles, ChoiceActionAndFrameStylesFollowTheBackground)
{
    Dock& d = dock();
    // The background is a global setting, so it is kept here and put back at the end of the test.
    const unsigned int before = MP_GetBackgroundColor();
    for (unsigned int background : {0x2E2E2Eu, 0x000000u, 0xFFFFFFu}) {
        SCOPED_TRACE(background);
        // The colour has to be set before the restyle, which reads it; the expected colours are
        // computed from the same value.
        MP_UI_SetBackgroundColor(background);
        d.SetDynamicStyleSheets();
        const Dock::SGreenAreaColors c = Dock::greenAreaColors(background);
        // Whole maps are compared, so a missing state or an additional one fails just like a wrong
        // colour.
        const QMap<QString, QString> choice = {{QStringLiteral("QPushButton"), Rgb(c.nearBackground)},
                                               {QStringLiteral("QPushButton:hover"), Rgb(c.nearGreen)},
                                               {QStringLiteral("QPushButton:hover:checked"), Rgb(c.light)},
                                               {QStringLiteral("QPushButton:checked"), Rgb(c.green)}};
        // The action style is the choice style with the checked and unchecked colours exchanged:
        // plain trades places with checked, and hover with hover:checked.
        const QMap<QString, QString> action = {{QStringLiteral("QPushButton"), Rgb(c.green)},
                                               {QStringLiteral("QPushButton:hover"), Rgb(c.light)},
                                               {QStringLiteral("QPushButton:hover:checked"), Rgb(c.nearGreen)},
                                               {QStringLiteral("QPushButton:checked"), Rgb(c.nearBackground)}};
        for (GUI::CPushButton* b : {d.m_pNNLoadOriginalImageButton, d.m_pNNLoadDestinationImageButton})
            EXPECT_EQ(StateColours(b->styleSheet()), choice);
        EXPECT_EQ(StateColours(d.m_pNNTrainButton->styleSheet()), action);
        // The frame is the plain green for each of the three backgrounds, so its sheet can be
        // compared as fixed text.
        for (QLabel* label : {d.m_pNNOriginalImageLabel, d.m_pNNDestinationImageLabel})
            EXPECT_EQ(label->styleSheet(), QStringLiteral("border: 2px solid rgb(111, 143, 111);"));
        // The rest of the sheet is the main window's, tokens resolved.
        EXPECT_FALSE(d.m_pNNTrainButton->styleSheet().contains(QStringLiteral("STYLE_")));
    }
    MP_UI_SetBackgroundColor(before);
}

TEST_F(PostProcessingAreaStyles, OnlyAStyleChangeThatChangesSomethingRestylesTheArea)
{
    Dock& d = dock();
    HDRMainWindow& window = w();
    // Makes the first style the active one whatever was active before, so that choosing it again
    // below is a change to the same style.
    window.styleSheet1Act->trigger();
    // A sheet the styling code would not produce. As long as it is still there, nobody has
    // restyled the widget.
    const QString marker = QStringLiteral("QWidget { color: #010203; }");
    for (QWidget* widget : styled())
        widget->setStyleSheet(marker);
    // The active style chosen again changes nothing.
    window.styleSheet1Act->trigger();
    // One marker for each of the five widgets in styled().
    EXPECT_EQ(sheets(), QStringList(5, marker));

    window.styleSheet4Act->trigger();
    // Read after the switch, so the expected colours belong to the new style's background.
    const Dock::SGreenAreaColors c = Dock::greenAreaColors(MP_GetBackgroundColor());
    EXPECT_EQ(StateColours(d.m_pNNLoadOriginalImageButton->styleSheet()).value(QStringLiteral("QPushButton")),
              Rgb(c.nearBackground));
    // The train button has the action style, whose near-background colour sits on the checked
    // state and not on the plain one.
    EXPECT_EQ(StateColours(d.m_pNNTrainButton->styleSheet()).value(QStringLiteral("QPushButton:checked")),
              Rgb(c.nearBackground));
    EXPECT_EQ(d.m_pNNDestinationImageLabel->styleSheet(), QStringLiteral("border: 2px solid rgb(111, 143, 111);"));

    // Back to the first style: the colours follow its background.
    window.styleSheet1Act->trigger();
    const Dock::SGreenAreaColors first = Dock::greenAreaColors(MP_GetBackgroundColor());
    // Makes sure the two styles lead to different colours. If they were equal, the next check
    // would pass without any restyle.
    EXPECT_NE(Rgb(first.nearBackground), Rgb(c.nearBackground));
    EXPECT_EQ(StateColours(d.m_pNNLoadDestinationImageButton->styleSheet()).value(QStringLiteral("QPushButton")),
              Rgb(first.nearBackground));
}

// ---- without a main window ----

class PostProcessingInfoAreaAlone : public ::testing::Test
{
protected:
    // build() changes the screen size in the global settings, so the usual one is set again for
    // the tests that follow.
    void TearDown() override { MP_InitSettings(1, 1920, 1080); }
    // The settings come before the constructor, because the dock takes its sizes from the screen
    // class while it is built. Its console output is captured and dropped, and the capture has to
    // be ended before another one can begin.
    std::unique_ptr<Dock> build(int width, int height)
    {
        MP_InitSettings(1, width, height);
        testing::internal::CaptureStdout();
        auto d = std::make_unique<Dock>(QStringLiteral("post"));
        testing::internal::GetCapturedStdout();
        return d;
    }
};

TEST_F(PostProcessingInfoAreaAlone, ButtonsAndTopMarginFollowTheScreenClass)
{
    const struct
    {
        // side is the edge of the square buttons, top the upper margin of the group. The largest
        // screen has its own values, 28 and 12; the two smaller ones share 20 and 6.
        int width, height, side, top;
    } cases[] = {{3264, 1836, 28, 12}, {2176, 1224, 20, 6}, {1920, 1080, 20, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::unique_ptr<Dock> d = build(c.width, c.height);
        for (const Dock::SInfoAreaRow& row : d->infoAreaRows())
            for (GUI::CPushButton* b : {row.pButton, row.pClearButton}) {
                // Minimum and maximum are both checked, since only equal limits keep a layout from
                // stretching or shrinking the button.
                EXPECT_EQ(b->minimumSize(), QSize(c.side, c.side));
                EXPECT_EQ(b->maximumSize(), QSize(c.side, c.side));
            }
        // Only the top margin depends on the screen class; left, right and bottom stay at 6.
        EXPECT_EQ(d->m_pInfoAreaGroupBox->layout()->contentsMargins(), QMargins(6, c.top, 6, 6));
    }
}

TEST_F(PostProcessingInfoAreaAlone, WithoutAMainWindowTheAreasKeepTheirSheets)
{
    // The precondition of the whole test. With a main window present the sheets could be replaced
    // rightfully.
    ASSERT_EQ(g_pMainWindow, nullptr);
    std::unique_ptr<Dock> d = build(1920, 1080);
    const QString marker = QStringLiteral("QWidget { color: #010203; }");
    const QList<QWidget*> widgets = {d->m_pNNLoadOriginalImageButton, d->m_pNNOriginalImageLabel,
                                     d->m_pNNLoadDestinationImageButton, d->m_pNNDestinationImageLabel,
                                     d->m_pNNTrainButton};
    for (QWidget* widget : widgets)
        widget->setStyleSheet(marker);
    const unsigned int before = MP_GetBackgroundColor();
    // A changed background gives the calls below something to react to, so unchanged sheets mean
    // that they really left the widgets alone.
    MP_UI_SetBackgroundColor(0x000000u);
    d->SetDynamicStyleSheets();
    d->setNNAreaStyleSheets();
    d->setLUTAreaStyleSheets();
    MP_UI_SetBackgroundColor(before);
    for (QWidget* widget : widgets)
        EXPECT_EQ(widget->styleSheet(), marker);
}

} // namespace
