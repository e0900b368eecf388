// The group preset menus of the RAW adjust controls panel: applying a preset
// to one group, the menu showing "Defaults", a matching preset or "User", the
// question before own settings are overwritten (also after a reopening), the
// menus' entries and keys, and the question as a real box under Xvfb.

#include "raw_module_fixture.h"

#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/shell/xvfb_run.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

#include <cstring>
#include <iostream>
#include <sstream>

namespace {

using RawModuleTest::CRawModuleTest;
using G = CRawModuleGroupData;
using PD = SRawModuleData;

// Menu positions of group 0 ("Weißabgleich").
constexpr G::EGroupPreset kPresetWarm = G::EGroupPreset(0);
constexpr G::EGroupPreset kPresetVeryWarm = G::EGroupPreset(1);
constexpr G::EGroupPreset kPresetCool = G::EGroupPreset(2);
constexpr G::EGroupPreset kPresetRedCast = G::EGroupPreset(5);

// Collects standard output for its lifetime.
class CPresetMenuCout
{
public:
    CPresetMenuCout() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    ~CPresetMenuCout() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    std::ostringstream m_Text;
    std::streambuf* m_pSaved;
};

// While alive, answers every question box with yes or no and counts them.
class CPresetMenuQuestions
{
public:
    explicit CPresetMenuQuestions(bool bYes)
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this, bYes]() {
            auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("presetAnswered").toBool())
                return;
            box->setProperty("presetAnswered", true);
            ++m_iCount;
            m_Title = box->windowTitle();
            m_pParent = box->parentWidget();
            (bYes ? box->yesButton() : box->noButton())->click();
        });
        m_Timer.start(5);
    }
    int Count() const { return m_iCount; }
    QString Title() const { return m_Title; }
    QWidget* Parent() const { return m_pParent; }

private:
    QTimer m_Timer;
    int m_iCount = 0;
    QString m_Title;
    QWidget* m_pParent = nullptr;
};

bool SamePresetBlock(const PD& a, const PD& b)
{
    return std::memcmp(static_cast<const SRawModuleValueBlock*>(&a), static_cast<const SRawModuleValueBlock*>(&b),
                       sizeof(SRawModuleValueBlock)) == 0;
}

class CRawPresetMenuTest : public CRawModuleTest
{
protected:
    // The dialog shown as an opening prepares it, the record in the controls.
    CRawModuleControls& OpenPresetPanel()
    {
        MakeSeries(1, 0);
        CRawModule& d = OpenDialog();
        d.m_pControls->PrepareControls();
        d.m_pSelector->SelectAll();
        d.OnUpdate(4);
        return *d.m_pControls;
    }
    GUI::CComboBox* Menu(int iGroup)
    {
        for (GUI::CComboBox* combo : Dialog().m_pControls->m_GroupPresetCombos)
            if (combo->GetTag() == iGroup)
                return combo;
        return nullptr;
    }
    // Chooses the entry of ePreset as a user does in the open list.
    void ChoosePreset(int iGroup, G::EGroupPreset ePreset)
    {
        GUI::CComboBox* const combo = Menu(iGroup);
        ASSERT_NE(combo, nullptr);
        const int index = CRawModuleControls::FindGroupPresetIndex(combo, ePreset);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
    }
    G::EGroupPreset Shown(int iGroup)
    {
        GUI::CComboBox* const combo = Menu(iGroup);
        return combo ? G::PresetFromVariant(combo->currentData(Qt::UserRole)) : G::EGroupPreset(-1);
    }
    // Moves the colour temperature slider (Kelvin) as the user does.
    void MoveTemperature(int iKelvin)
    {
        auto* const slider = dynamic_cast<CRawModuleSlider*>(Dialog().m_pControls->FindControl(0));
        ASSERT_NE(slider, nullptr);
        slider->SetValue(iKelvin, false);
    }
    float Temperature() { return Dialog().m_WorkingData.GetValue(PD::eWHITEBALANCE_TEMPERATURE); }
    const SRawModuleData& PresetData(int iGroup, G::EGroupPreset ePreset)
    {
        return Dialog().m_pGroupData->GetPresets(iGroup)[int(ePreset)].sData;
    }
};

TEST_F(CRawPresetMenuTest, WhiteBalanceWalkThroughAsksOnlyBeforeOwnSettings)
{
    CRawModuleControls& c = OpenPresetPanel();
    CRawModule& d = Dialog();
    const TestSupport::CModalWatchdog watchdog;
    EXPECT_EQ(Shown(0), G::ePRESET_DEFAULTS);
    EXPECT_EQ(c.m_eGroupPresets[0], G::ePRESET_DEFAULTS);
    // Own settings in another group, which no preset of group 0 may touch.
    d.m_WorkingData.SetValue(PD::eEXPOSE_EV, 0.8f);
    d.OnUpdate(4);
    ASSERT_EQ(Shown(CRawModuleGroupData::eGRP_EXPOSE), G::ePRESET_USER);

    // At the defaults "warm" applies at once and the menu stays on it.
    {
        CPresetMenuQuestions questions(false);
        PD expected = d.m_WorkingData;
        ChoosePreset(0, kPresetWarm);
        EXPECT_EQ(questions.Count(), 0);
        EXPECT_EQ(Temperature(), 7000.0f / 13500.0f);
        for (PD::EValueFloat colour : {PD::eWHITEBALANCE_RED, PD::eWHITEBALANCE_GREEN, PD::eWHITEBALANCE_BLUE})
            EXPECT_EQ(d.m_WorkingData.GetValue(colour), d.m_DefaultData.GetValue(colour)) << int(colour);
        // Nothing but the temperature changed: no other group is touched.
        expected.SetValue(PD::eWHITEBALANCE_TEMPERATURE, Temperature());
        EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, expected));
        EXPECT_EQ(Shown(0), kPresetWarm);
        EXPECT_EQ(c.m_eGroupPresets[0], kPresetWarm);
        for (int group = 1; group < CRawModuleControls::kGroupCount - 1; ++group)
            EXPECT_EQ(Shown(group), group == CRawModuleGroupData::eGRP_EXPOSE ? G::ePRESET_USER : G::ePRESET_DEFAULTS)
                << group;
    }
    // Red, green and blue of the colour picker stay at 255.
    for (int item : {1, 2, 3}) {
        auto* const spin = dynamic_cast<CRawModuleSpinBox*>(c.FindControl(item));
        ASSERT_NE(spin, nullptr) << item;
        EXPECT_EQ(spin->value(), 255) << item;
    }

    // Own settings show "User", without a question.
    {
        CPresetMenuQuestions questions(false);
        MoveTemperature(9000);
        EXPECT_EQ(questions.Count(), 0);
        EXPECT_EQ(Shown(0), G::ePRESET_USER);
        EXPECT_EQ(c.m_eGroupPresets[0], G::ePRESET_USER);
    }
    const PD own = d.m_WorkingData;

    // "kühl" asks; "Nein" keeps the values and the menu returns to "User".
    {
        CPresetMenuQuestions questions(false);
        QSignalSpy updates(&c, &CRawModuleControls::SigUpdate);
        ChoosePreset(0, kPresetCool);
        EXPECT_EQ(questions.Count(), 1);
        EXPECT_EQ(questions.Title(), QStringLiteral("Bereich Eigene Einstellungen überschreiben"));
        EXPECT_EQ(questions.Parent(), &c);
        ASSERT_GE(updates.count(), 1);
        EXPECT_EQ(updates.front().front().toUInt(), 4u);
        EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, own));
        EXPECT_EQ(Shown(0), G::ePRESET_USER);
    }
    // "Ja" gives the values of "kühl".
    {
        CPresetMenuQuestions questions(true);
        ChoosePreset(0, kPresetCool);
        EXPECT_EQ(questions.Count(), 1);
        EXPECT_EQ(Temperature(), PresetData(0, kPresetCool).GetValue(PD::eWHITEBALANCE_TEMPERATURE));
        EXPECT_EQ(Shown(0), kPresetCool);
    }
    // Back at 8000 K the menu finds "warm" again, without a question.
    {
        CPresetMenuQuestions questions(false);
        MoveTemperature(9000);
        ASSERT_EQ(Shown(0), G::ePRESET_USER);
        MoveTemperature(8000);
        EXPECT_EQ(questions.Count(), 0);
        EXPECT_EQ(Shown(0), kPresetWarm);
        EXPECT_EQ(c.m_eGroupPresets[0], kPresetWarm);
        EXPECT_EQ(Temperature(), 7000.0f / 13500.0f);
    }
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawPresetMenuTest, GroupEqualToTwoEntriesShowsTheLowerPosition)
{
    CRawModuleControls& c = OpenPresetPanel();
    CRawModule& d = Dialog();
    // "sehr warm" made equal to "kühl": the group matches both.
    QVector<SRawModuleGroupPreset>& presets = d.m_pGroupData->GetPresets(0);
    presets[int(kPresetVeryWarm)].sData = presets[int(kPresetCool)].sData;
    MoveTemperature(4000);
    EXPECT_EQ(Shown(0), kPresetVeryWarm);
    EXPECT_EQ(c.m_eGroupPresets[0], kPresetVeryWarm);
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawPresetMenuTest, ReopenedOnOwnSettingsTheFirstPresetAsks)
{
    CRawModuleControls& c = OpenPresetPanel();
    CRawModule& d = Dialog();
    const TestSupport::CModalWatchdog watchdog;
    MoveTemperature(9000);
    ASSERT_EQ(Shown(0), G::ePRESET_USER);
    ASSERT_TRUE(Drain(d));

    // Closed and opened again: the preparation forgets the recorded states,
    // the menu still shows "User".
    d.hide();
    c.PrepareControls();
    d.m_pSelector->SelectAll();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.OnUpdate(4);
    EXPECT_EQ(Shown(0), G::ePRESET_USER);
    EXPECT_EQ(c.m_eGroupPresets[0], G::ePRESET_USER);

    const PD own = d.m_WorkingData;
    {
        CPresetMenuQuestions questions(false);
        ChoosePreset(0, kPresetWarm);
        EXPECT_EQ(questions.Count(), 1);
        EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, own));
        EXPECT_EQ(Shown(0), G::ePRESET_USER);
    }
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawPresetMenuTest, MenusHoldTheirEntriesAndOnlyPresetsApply)
{
    CRawModuleControls& c = OpenPresetPanel();
    CRawModule& d = Dialog();

    // Groups 0 to 10 in order; the general group has none.
    ASSERT_EQ(c.m_GroupPresetCombos.size(), 11);
    for (int group = 0; group < 11; ++group) {
        GUI::CComboBox* const combo = c.m_GroupPresetCombos[group];
        EXPECT_EQ(combo->GetTag(), group);
        EXPECT_EQ(combo->toolTip(),
                  QStringLiteral("<H4><p>tooltip Raw Adjust Window List Of Section Presets</p></H4><p></p>"));
        EXPECT_EQ(combo->itemText(0), G::GetDefaultsName()) << group;
        EXPECT_EQ(combo->itemText(1), G::GetUserName()) << group;
        EXPECT_FALSE(combo->itemData(2, Qt::UserRole).isValid()) << group;
        // "Defaults" and "User" are never chosen from the list.
        auto* const model = qobject_cast<QStandardItemModel*>(combo->model());
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->item(0)->isSelectable()) << group;
        EXPECT_FALSE(model->item(1)->isSelectable()) << group;
        EXPECT_TRUE(model->item(3)->isSelectable()) << group;
    }
    EXPECT_EQ(Menu(11), nullptr);

    // Each preset entry names the list position it carries.
    GUI::CComboBox* const menu = Menu(0);
    const QVector<SRawModuleGroupPreset>& presets = d.m_pGroupData->GetPresets(0);
    for (int position = 0; position < presets.size(); ++position) {
        const int index = CRawModuleControls::FindGroupPresetIndex(menu, G::EGroupPreset(position));
        if (presets[position].bSeparator) {
            EXPECT_EQ(index, -1) << position;
            continue;
        }
        ASSERT_GE(index, 0) << position;
        EXPECT_EQ(menu->itemText(index), presets[position].strName) << position;
    }

    // The log counts "Defaults", "User" and two separators before the entry.
    {
        CPresetMenuCout cout;
        ChoosePreset(0, kPresetRedCast);
        EXPECT_NE(cout.Text().find("CRawModuleControls::OnGroupPreset -> Group: 0 Index: 8 Preset: 5\n"),
                  std::string::npos)
            << cout.Text();
    }
    EXPECT_EQ(Shown(0), kPresetRedCast);

    // Set in code, the fixed entries apply nothing.
    const PD before = d.m_WorkingData;
    QSignalSpy updates(&c, &CRawModuleControls::SigUpdate);
    for (G::EGroupPreset fixed : {G::ePRESET_DEFAULTS, G::ePRESET_USER}) {
        ChoosePreset(0, fixed);
        EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, before));
    }
    EXPECT_EQ(updates.count(), 0);
    c.ApplyGroupPreset(0, G::EGroupPreset(4));   // a separator's position
    c.ApplyGroupPreset(0, G::EGroupPreset(presets.size()));
    c.ApplyGroupPreset(12, kPresetWarm);
    EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, before));
    EXPECT_EQ(updates.count(), 0);
    QMetaObject::invokeMethod(&c, "OnGroupPreset", Q_ARG(int, 11));
    EXPECT_EQ(updates.count(), 0);

    // Up and Down leave a closed menu alone.
    const int shown = menu->currentIndex();
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->currentIndex(), shown);
    EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, before));

    // Collapsing a group hides its menu.
    c.m_pGroups[3]->setOpened(true);
    EXPECT_TRUE(Menu(3)->isVisible());
    c.m_pGroups[3]->setOpened(false);
    EXPECT_FALSE(Menu(3)->isVisible());
    c.m_pGroups[3]->setOpened(true);
    EXPECT_TRUE(Menu(3)->isVisible());
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawPresetMenuTest, WithQuestionsSwitchedOffAPresetOverwritesSilently)
{
    CRawModuleControls& c = OpenPresetPanel();
    CRawModule& d = Dialog();
    HDROptionsWindow options;
    ASSERT_EQ(g_pOptionsWindow, &options);
    options.m_pAutoSafeBoxCheckBox->setChecked(false);
    MoveTemperature(9000);
    ASSERT_EQ(c.m_eGroupPresets[0], G::ePRESET_USER);
    {
        CPresetMenuQuestions questions(false);
        testing::internal::CaptureStdout();
        ChoosePreset(0, kPresetCool);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(questions.Count(), 0);
        EXPECT_NE(log.find("GUI::SecurityQuery() -> Security query suppressed."), std::string::npos);
    }
    EXPECT_EQ(Temperature(), PresetData(0, kPresetCool).GetValue(PD::eWHITEBALANCE_TEMPERATURE));
    EXPECT_EQ(Shown(0), kPresetCool);
    ASSERT_TRUE(Drain(d));
}

// ---------------------------------------------------------------- under Xvfb

bool RawPresetMenuOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class RawPresetMenuX11 : public CRawPresetMenuTest
{
protected:
    void SetUp() override
    {
        if (!RawPresetMenuOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CRawPresetMenuTest::SetUp();
    }
    void TearDown() override
    {
        if (RawPresetMenuOnX11())
            CRawPresetMenuTest::TearDown();
    }
};

TEST_F(RawPresetMenuX11, TheQuestionIsAMessageBoxOverTheDialog)
{
    CRawModuleControls& c = OpenPresetPanel();
    CRawModule& d = Dialog();
    const TestSupport::CModalWatchdog watchdog;
    MoveTemperature(9000);
    ASSERT_EQ(Shown(0), G::ePRESET_USER);
    const PD own = d.m_WorkingData;
    bool seen = false;
    int ticksShown = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Answered from its second sighting on, again while it stays: the
        // first can come from events processed while a busy X server maps the
        // box, before the box's own event loop runs.
        if (++ticksShown < 2)
            return;
        if (seen) {
            QTest::mouseClick(box->noButton(), Qt::LeftButton);
            return;
        }
        seen = true;
        EXPECT_EQ(box->window()->windowTitle(), QStringLiteral("Bereich Eigene Einstellungen überschreiben"));
        EXPECT_EQ(box->text(),
                  QStringLiteral("Sollen die eigenen Einstellungen von diesem Bereich wirklich überschrieben werden?"));
        EXPECT_EQ(box->parentWidget(), &c);
        EXPECT_EQ(box->yesButton()->text(), QStringLiteral("Ja"));
        EXPECT_EQ(box->noButton()->text(), QStringLiteral("Nein"));
        // Over the dialog: a window of the dialog's, placed inside it.
        EXPECT_EQ(box->parentWidget()->window(), &d);
        EXPECT_TRUE(box->isWindow());
        EXPECT_TRUE(d.frameGeometry().contains(box->frameGeometry().center()));
        QTest::mouseClick(box->noButton(), Qt::LeftButton);
    });
    probe.start(20);
    ChoosePreset(0, kPresetCool);
    probe.stop();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(SamePresetBlock(d.m_WorkingData, own));
    EXPECT_EQ(Shown(0), G::ePRESET_USER);
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_TRUE(Drain(d));
}

} // namespace

TEST(RawPresetMenuUnderXvfb, QuestionShownOverTheDialog)
{
    if (RawPresetMenuOnX11())
        GTEST_SKIP() << "already under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("RawPresetMenuX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}
