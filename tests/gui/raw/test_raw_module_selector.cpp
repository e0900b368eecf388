// The group selector above the RAW adjust controls panel and the lower bar
// with "Anwenden" and "Schließen".

#include "raw_module_fixture.h"

#include "foundation/raw_module_statics.h"
#include "foundation/screen.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSignalSpy>

#include <iostream>
#include <sstream>

namespace {

using RawModuleTest::CRawModuleTest;

// Collects standard output for its lifetime.
class CSelectorCout
{
public:
    // Passing a buffer to rdbuf() returns the one it replaces, so a single expression both
    // redirects and remembers. Members are initialised in declaration order, which is why m_Text
    // has to stay declared before m_pSaved: its buffer must exist when it is handed over.
    CSelectorCout() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    // The destructor body runs before m_Text is destroyed, so std::cout never points at a dead
    // buffer.
    ~CSelectorCout() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    std::ostringstream m_Text;
    std::streambuf* m_pSaved;
};

// Saves the registry's group lists and puts them back.
class CSelectorRegistryGuard
{
public:
    // Holds copies of both lists, so a test may assign to or clear the globals while the guard
    // lives.
    CSelectorRegistryGuard() : m_Available(g_vecAvailableGroups), m_Active(g_vecActiveGroups) {}
    ~CSelectorRegistryGuard()
    {
        // Runs on scope exit, including the early return of a failed ASSERT, so a shortened list
        // does not leak into later tests.
        g_vecAvailableGroups = m_Available;
        g_vecActiveGroups = m_Active;
    }

private:
    QList<int> m_Available, m_Active;
};

class CRawSelectorTest : public CRawModuleTest
{
protected:
    // Opens the dialog on one image with the all-groups button selected. The closing OnUpdate(4)
    // may leave work running, so tests call Drain() before they click and before they end.
    CRawModule& OpenSelectorDialog()
    {
        MakeSeries(1, 0);
        CRawModule& d = OpenDialog();
        d.m_pControls->PrepareControls();
        d.m_pSelector->SelectAll();
        d.OnUpdate(4);
        return d;
    }
    // Searches by group number, not by position: group 3 sits at position 4 because the all-groups
    // button comes first. The result is null for a group without a button.
    static CRawModuleGroupButton* SelectorButton(const CRawModuleSelector& selector, int iGroup)
    {
        for (CRawModuleGroupButton* button : selector.m_GroupButtons)
            if (button->m_iGroup == iGroup)
                return button;
        return nullptr;
    }
    // The selector's buttons in the order its layout shows them.
    static QList<int> SelectorLayoutGroups(const CRawModuleSelector& selector)
    {
        QList<int> groups;
        QLayout* const row = selector.layout();
        // Spacings have no widget, and qobject_cast turns that null into null, so they are
        // skipped. A selector without a layout gives an empty list.
        for (int i = 0; row && i < row->count(); ++i)
            if (auto* button = qobject_cast<CRawModuleGroupButton*>(row->itemAt(i)->widget()))
                groups << button->m_iGroup;
        return groups;
    }
};

TEST_F(CRawSelectorTest, ThirteenButtonsInTheirOrderAndAMissingGroupLeavesNoGap)
{
    CRawModule& d = Dialog();
    const QList<int> all = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Stops the test on a wrong size, because the loop below indexes positions 0 to 12.
    ASSERT_EQ(d.m_pSelector->m_GroupButtons.size(), 13);
    for (int position = 0; position < 13; ++position)
        EXPECT_EQ(d.m_pSelector->m_GroupButtons[position]->m_iGroup, all[position]) << position;
    EXPECT_EQ(SelectorLayoutGroups(*d.m_pSelector), all);
    for (CRawModuleGroupButton* button : d.m_pSelector->m_GroupButtons) {
        EXPECT_TRUE(button->isCheckable());
        EXPECT_EQ(button->size(), QSize(GUI::ScaleToScreen(22, 1.0f), GUI::ScaleToScreen(22, 1.0f)));
        EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("<H4><p>tooltip Raw Adjust Window Category Selector ")));
    }
    EXPECT_TRUE(SelectorButton(*d.m_pSelector, 3)->toolTip().contains(QStringLiteral("Belichtung")));

    // A layout leaving group 5 empty: no button there, the next one follows.
    CSelectorRegistryGuard guard;
    // The list must be changed before the selector is constructed, since the constructor takes its
    // buttons from it. Eleven groups plus the all-groups button make the 12 expected below.
    g_vecAvailableGroups = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
    auto* const selector = new CRawModuleSelector(&d);
    QList<int> expected = all;
    // Removes the value 5, which stands at position 6 because the list begins with -1.
    expected.removeOne(5);
    ASSERT_EQ(selector->m_GroupButtons.size(), 12);
    QList<int> groups;
    for (CRawModuleGroupButton* button : selector->m_GroupButtons)
        groups << button->m_iGroup;
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(SelectorLayoutGroups(*selector), expected);
    // Two spacings, twelve buttons, nothing between them.
    EXPECT_EQ(selector->layout()->count(), 14);
    // The dialog is the parent and would otherwise keep this second selector until its own
    // destruction.
    delete selector;
}

TEST_F(CRawSelectorTest, PressedButtonsSelectTheirGroupAndTheAllButtonAll)
{
    CRawModule& d = OpenSelectorDialog();
    CRawModuleSelector& s = *d.m_pSelector;
    auto* const group = s.findChild<QButtonGroup*>();
    ASSERT_NE(group, nullptr);
    CRawModuleGroupButton* const allButton = SelectorButton(s, -1);
    ASSERT_NE(allButton, nullptr);
    // Qt gives the button that asked for -1 an automatic negative id.
    EXPECT_LT(group->id(allButton), 0);
    // Real groups use their number as button id, so 0 is a valid group and just the negative range
    // is left for the all-groups button.
    EXPECT_EQ(group->id(SelectorButton(s, 0)), 0);

    QSignalSpy selected(&s, &CRawModuleSelector::SigGroupSelected);
    // No job may hold the input capture while the buttons are clicked.
    ASSERT_TRUE(Drain(d));
    QTest::mouseClick(SelectorButton(s, 3), Qt::LeftButton);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.back().front().toInt(), 3);
    EXPECT_EQ(d.m_pControls->m_iSelectedGroup, 3);
    EXPECT_TRUE(SelectorButton(s, 3)->isChecked());
    // Selecting one group hides the panels of the others, so exactly one panel may be visible.
    for (int g = 0; g < CRawModuleControls::kGroupCount; ++g)
        EXPECT_EQ(d.m_pControls->m_pGroups[g]->isVisible(), g == 3) << g;

    ASSERT_TRUE(Drain(d));
    QTest::mouseClick(allButton, Qt::LeftButton);
    ASSERT_EQ(selected.count(), 2);
    // QButtonGroup reserves -1 for "no id" and starts its automatic ids at -2, so the sign is
    // tested and not the value. SelectAll() further down does report exactly -1.
    EXPECT_LT(selected.back().front().toInt(), 0);
    EXPECT_TRUE(allButton->isChecked());
    for (int g = 0; g < CRawModuleControls::kGroupCount; ++g)
        EXPECT_EQ(d.m_pControls->m_pGroups[g]->isVisible(), IsActiveGroup(g)) << g;

    // Each opening starts on all groups.
    ASSERT_TRUE(Drain(d));
    QTest::mouseClick(SelectorButton(s, 7), Qt::LeftButton);
    // Makes sure the selection has really left the all-groups state, otherwise the return to it
    // below would prove nothing.
    ASSERT_EQ(d.m_pControls->m_iSelectedGroup, 7);
    // The dialog stays hidden from here on, so the checks that follow read the checked state and
    // the selected group, not visibility.
    d.hide();
    d.m_pControls->PrepareControls();
    s.SelectAll();
    EXPECT_EQ(selected.back().front().toInt(), -1);
    EXPECT_TRUE(allButton->isChecked());
    EXPECT_FALSE(SelectorButton(s, 7)->isChecked());
    EXPECT_EQ(d.m_pControls->m_iSelectedGroup, -1);
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawSelectorTest, InactiveGroupsHideTheirButtonAndAreLogged)
{
    CRawModule& d = OpenSelectorDialog();
    CRawModuleSelector& s = *d.m_pSelector;
    CSelectorRegistryGuard guard;
    g_vecActiveGroups = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
    {
        CSelectorCout cout;
        s.EnableSelectors();
        EXPECT_NE(cout.Text().find("CRawModuleSelector::EnableSelectors() -> Disable selector: 4\n"),
                  std::string::npos);
        EXPECT_EQ(cout.Text().find("Disable selector: 3"), std::string::npos);
    }
    // isHidden() reports the button's own hide state, while isVisible() would also depend on its
    // parents being shown.
    for (CRawModuleGroupButton* button : s.m_GroupButtons)
        EXPECT_EQ(button->isHidden(), button->m_iGroup == 4) << button->m_iGroup;

    // With no active group the all-groups button still shows.
    g_vecActiveGroups.clear();
    {
        CSelectorCout cout;
        // SelectAll() is enough to refresh the buttons here; EnableSelectors() is not called
        // separately.
        s.SelectAll();
        EXPECT_EQ(cout.Text().find("Disable selector: -1"), std::string::npos);
    }
    for (CRawModuleGroupButton* button : s.m_GroupButtons)
        EXPECT_EQ(button->isHidden(), button->m_iGroup != -1) << button->m_iGroup;
    // Going back to the full list shows that EnableSelectors() also brings hidden buttons back.
    // The guard restores the lists, but not the state of the buttons.
    g_vecActiveGroups = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    s.EnableSelectors();
    for (CRawModuleGroupButton* button : s.m_GroupButtons)
        EXPECT_FALSE(button->isHidden()) << button->m_iGroup;
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawSelectorTest, FramesFollowTheChangedGroups)
{
    CRawModule& d = OpenSelectorDialog();
    CRawModuleSelector& s = *d.m_pSelector;
    const QString framed = QStringLiteral("border: 2px solid");
    // Compares every button in both directions: a missing frame fails as well as a surplus one. No
    // caller passes -1, so the all-groups button is expected without a frame each time.
    const auto check = [&](const QList<int>& changed) {
        for (CRawModuleGroupButton* button : s.m_GroupButtons)
            EXPECT_EQ(button->styleSheet().contains(framed), changed.contains(button->m_iGroup)) << button->m_iGroup;
    };
    check({});
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.8f);
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eFX_GRAIN, 0.3f);
    d.OnUpdate(4);
    check({CRawModuleGroupData::eGRP_EXPOSE, CRawModuleGroupData::eGRP_FX});
    // Even a group marked changed by hand frames its button, and the
    // all-groups button never gets one.
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, d.m_DefaultData.GetValue(SRawModuleValueBlock::eEXPOSE_EV));
    // The exposure value equals its default again, so its frame must go while the one for the
    // grain value stays.
    d.OnUpdate(4);
    check({CRawModuleGroupData::eGRP_FX});
    for (int g = 0; g < CRawModuleControls::kGroupCount; ++g)
        d.m_pControls->m_pGroups[g]->setChanged(true);
    // Called directly because the marks set by hand have no changed value behind them, and
    // OnUpdate(4) has just dropped a frame whose value was back at the default.
    s.UpdateFrames();
    check({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawSelectorTest, LowerBarButtonsShareOneFixedSizeAndApplyIgnoresProtectSettings)
{
    CRawModule& d = OpenSelectorDialog();
    GUI::CPushButton* const apply = d.m_pLowerControls->m_pApplyButton;
    GUI::CPushButton* const close = d.m_pLowerControls->m_pCloseButton;
    EXPECT_EQ(apply->text(), QStringLiteral("Anwenden"));
    EXPECT_EQ(close->text(), QStringLiteral("Schließen"));
    // The width is scaled first, then multiplied, then truncated: a scaled 76 gives 190, a scaled
    // 77 gives 192.5 and so 192. Scaling 190 directly could differ by a pixel.
    const QSize expected(int(float(GUI::ScaleToScreen(76, 1.0f)) * 2.5f), GUI::ScaleToScreen(34, 1.0f));
    for (GUI::CPushButton* button : {apply, close}) {
        EXPECT_EQ(button->minimumSize(), expected);
        EXPECT_EQ(button->maximumSize(), expected);
        EXPECT_EQ(button->size(), expected);
    }
    EXPECT_LT(apply->x(), close->x());

    d.OnUpdate(4);
    EXPECT_FALSE(apply->isEnabled());
    // Differs from the protect defaults in all three values, yet "Anwenden" stays off until the
    // grain value below changes.
    d.m_pProtectAera->m_Data = {4, true, 0.4f};
    d.OnUpdate(4);
    EXPECT_FALSE(apply->isEnabled());
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eFX_GRAIN, 0.3f);
    d.OnUpdate(4);
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_TRUE(Drain(d));

    // The buttons end the dialog: "Schließen" rejects, "Anwenden" accepts.
    QSignalSpy rejected(&d, &QDialog::rejected);
    QSignalSpy accepted(&d, &QDialog::accepted);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(d.isVisible());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(Drain(d));
    // A disabled button ignores clicks, so the state of "Anwenden" is refreshed before it is
    // pressed.
    d.OnUpdate(4);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(d.isVisible());
}

} // namespace
