// The protect area of the RAW adjust window: the list of protection kinds
// from the post-processing dock, the view button and softness slider, the
// values going into the record, the reset and a kind the list lacks. The
// list needs the main window's dock: one quiet main window for the suite.

#include "raw_module_fixture.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>
#include <iostream>
#include <sstream>

namespace {

using RawModuleTest::CRawModuleTest;

// Collects standard output for its lifetime.
class CProtectAreaCout
{
public:
    CProtectAreaCout() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    ~CProtectAreaCout() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    std::ostringstream m_Text;
    std::streambuf* m_pSaved;
};

int CountProtectAreaLines(const std::string& text, const std::string& line)
{
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

// A point on the handle of the softness slider, for a double-click.
QPoint ProtectSoftenHandle(GUI::COpacitySlider* slider)
{
    for (int x = 0; x < slider->width(); ++x) {
        const QPoint point(x, slider->height() / 2);
        if (slider->IsOnHandle(point))
            return point;
    }
    return QPoint(-1, -1);
}

// The RAW adjust window of one quiet main window (which has the dock).
class CRawProtectAreaSuite : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        m_pModule = w().m_pRawModule;
        ASSERT_NE(m_pModule, nullptr);
        ASSERT_NE(w().m_pPostProcessingDockWidget, nullptr);
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
        m_pModule->Clear();
        m_pModule->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pModule));
        CRawModuleLabel::WaitForCalculation();
        m_pModule->OnUpdate(4);
    }
    void TearDown() override
    {
        if (m_pModule) {
            CRawModuleLabel::WaitForCalculation();
            m_pModule->hide();
            m_pModule->Clear();
        }
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    }
    CRawModuleProtectAera& Area() { return *m_pModule->m_pProtectAera; }
    // A row of the list carrying a mask id other than 0.
    int FirstKindRow()
    {
        for (int row = 1; row < Area().m_pEffectComboBox->count(); ++row)
            if (Area().m_pEffectComboBox->itemData(row, Qt::UserRole).toInt() > 0)
                return row;
        return -1;
    }

    CRawModule* m_pModule = nullptr;
};

TEST_F(CRawProtectAreaSuite, ChoosingAKindEnablesViewAndSoftnessAndTheFirstEntryClearsTheRecord)
{
    CRawModuleProtectAera& a = Area();
    GUI::CComboBox* const list = a.m_pEffectComboBox;
    ASSERT_GT(list->count(), 1);
    EXPECT_EQ(list->itemData(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(a.m_pShowButton->isEnabled());
    EXPECT_FALSE(a.m_pSoftenSlider->isEnabled());
    const int row = FirstKindRow();
    ASSERT_GT(row, 0);
    const int kind = list->itemData(row, Qt::UserRole).toInt();

    QSignalSpy updates(&a, &CRawModuleProtectAera::SigUpdate);
    {
        CProtectAreaCout cout;
        list->setCurrentIndex(row);
        EXPECT_NE(cout.Text().find("CRawModuleProtectAera::OnEffectSelected() - Idx: " + std::to_string(row) +
                                   " / Type: " + std::to_string(kind) + "\n"),
                  std::string::npos);
    }
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.front().front().toUInt(), 7u);
    EXPECT_EQ(a.m_Data.iType, kind);
    EXPECT_TRUE(a.m_pShowButton->isEnabled());
    EXPECT_TRUE(a.m_pSoftenSlider->isEnabled());
    EXPECT_EQ(m_pModule->m_WorkingData.iProtectMaskPreset, kind);

    // View on and a softer edge: both reach the record.
    a.m_pShowButton->click();
    EXPECT_TRUE(a.m_Data.bShow);
    a.m_pSoftenSlider->SetValue(30, false);
    EXPECT_EQ(a.m_Data.fSoften, 0.3f);
    EXPECT_EQ(m_pModule->m_WorkingData.iShowProtectMask, 1);
    EXPECT_EQ(m_pModule->m_WorkingData.fProtectMaskSoftness, 0.3f);

    // The first entry: controls off, the record 0, 0, 0.05 although the
    // view button stays checked.
    list->setCurrentIndex(0);
    EXPECT_EQ(a.m_Data.iType, 0);
    EXPECT_TRUE(a.m_pShowButton->isChecked());
    EXPECT_FALSE(a.m_pShowButton->isEnabled());
    EXPECT_FALSE(a.m_pSoftenSlider->isEnabled());
    EXPECT_EQ(m_pModule->m_WorkingData.iProtectMaskPreset, 0);
    EXPECT_EQ(m_pModule->m_WorkingData.iShowProtectMask, 0);
    EXPECT_EQ(m_pModule->m_WorkingData.fProtectMaskSoftness, 0.05f);
    // An index outside the list is ignored.
    updates.clear();
    a.OnEffectSelected(list->count());
    a.OnEffectSelected(-1);
    EXPECT_EQ(updates.count(), 0);
}

TEST_F(CRawProtectAreaSuite, ResetButtonIsOnExactlyWhileAValueDiffers)
{
    CRawModuleProtectAera& a = Area();
    EXPECT_FALSE(a.m_pResetButton->isEnabled());
    const int kind = a.m_pEffectComboBox->itemData(FirstKindRow(), Qt::UserRole).toInt();
    const struct
    {
        CRawModuleProtectAera::SData data;
        bool enabled;
    } cases[] = {
        {{0, false, 0.05f}, false},
        {{kind, false, 0.05f}, true},
        {{0, true, 0.05f}, true},
        {{0, false, 0.06f}, true},
        // softness compared exactly
        {{0, false, std::nextafter(0.05f, 1.0f)}, true},
        {{0, false, std::nextafter(0.05f, 0.0f)}, true},
    };
    for (const auto& c : cases) {
        a.m_Data = c.data;
        m_pModule->OnUpdate(4);
        EXPECT_EQ(a.m_pResetButton->isEnabled(), c.enabled)
            << c.data.iType << " " << c.data.bShow << " " << c.data.fSoften;
    }
    // Position 5 of the slider is exactly the default.
    a.m_Data = CRawModuleProtectAera::SData();
    m_pModule->OnUpdate(4);
    a.m_pSoftenSlider->SetValue(40, false);
    EXPECT_TRUE(a.m_pResetButton->isEnabled());
    a.m_pSoftenSlider->SetValue(5, false);
    EXPECT_EQ(a.m_Data.fSoften, 0.05f);
    EXPECT_FALSE(a.m_pResetButton->isEnabled());

    // Declined, the reset changes nothing; confirmed, everything is back.
    a.m_Data = {kind, true, 0.4f};
    m_pModule->OnUpdate(4);
    const TestSupport::CModalWatchdog watchdog;
    for (bool yes : {false, true}) {
        bool asked = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&]() {
            auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || asked)
                return;
            asked = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Bereichsschutz: Einstellungen zurücksetzen"));
            (yes ? box->yesButton() : box->noButton())->click();
        });
        answer.start(5);
        a.m_pResetButton->click();
        answer.stop();
        EXPECT_TRUE(asked);
        if (!yes) {
            EXPECT_EQ(a.m_Data.iType, kind);
            EXPECT_TRUE(a.m_Data.bShow);
            EXPECT_EQ(a.m_Data.fSoften, 0.4f);
            EXPECT_TRUE(a.m_pResetButton->isEnabled());
        }
    }
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(a.m_Data.iType, 0);
    EXPECT_FALSE(a.m_Data.bShow);
    EXPECT_EQ(a.m_Data.fSoften, 0.05f);
    EXPECT_EQ(a.m_pEffectComboBox->currentIndex(), 0);
    EXPECT_FALSE(a.m_pShowButton->isChecked());
    EXPECT_EQ(a.m_pSoftenSlider->GetValue(), 5);
    EXPECT_FALSE(a.m_pResetButton->isEnabled());

    // With questions switched off the reset is silent.
    a.m_Data = {kind, false, 0.2f};
    m_pModule->OnUpdate(4);
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    a.m_pResetButton->click();
    EXPECT_EQ(a.m_Data.iType, 0);
    EXPECT_FALSE(a.m_pResetButton->isEnabled());
}

TEST_F(CRawProtectAreaSuite, DoubleClickOnTheSliderReturnsToTheDefaultSoftness)
{
    CRawModuleProtectAera& a = Area();
    a.m_Data = {a.m_pEffectComboBox->itemData(FirstKindRow(), Qt::UserRole).toInt(), false, 0.6f};
    m_pModule->OnUpdate(4);
    ASSERT_EQ(a.m_pSoftenSlider->GetValue(), 60);
    GUI::COpacitySlider* const inner = a.m_pSoftenSlider->GetSlider();
    const QPoint handle = ProtectSoftenHandle(inner);
    ASSERT_GE(handle.x(), 0);
    CProtectAreaCout cout;
    QTest::mouseDClick(inner, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(a.m_Data.fSoften, 0.05f);
    EXPECT_EQ(a.m_pSoftenSlider->GetValue(), 5);
    EXPECT_GE(CountProtectAreaLines(cout.Text(), "CRawModuleProtectAera::OnSoften(): 0.05\n"), 1) << cout.Text();
    EXPECT_EQ(m_pModule->m_WorkingData.fProtectMaskSoftness, 0.05f);
}

TEST_F(CRawProtectAreaSuite, AKindTheListLacksKeepsItsValueWithoutClaimingAnEntry)
{
    CRawModuleProtectAera& a = Area();
    GUI::CComboBox* const list = a.m_pEffectComboBox;
    const int row = FirstKindRow();
    const int kind = list->itemData(row, Qt::UserRole).toInt();
    ASSERT_EQ(FindComboBoxIndexByData(list, 9999), -1);

    // A project from a longer list: the value stays and goes into the record,
    // the list shows no entry, and nothing is reported as chosen.
    a.m_Data = {9999, true, 0.3f};
    {
        CProtectAreaCout cout;
        m_pModule->OnUpdate(4);
        EXPECT_EQ(cout.Text().find("OnEffectSelected"), std::string::npos);
    }
    EXPECT_EQ(a.m_Data.iType, 9999);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(m_pModule->m_WorkingData.iProtectMaskPreset, 9999);
    EXPECT_EQ(m_pModule->m_WorkingData.iShowProtectMask, 1);
    EXPECT_TRUE(a.m_pShowButton->isEnabled());

    // A project naming a listed kind: the list moves to it at the next
    // update and reports it once.
    a.m_Data = {kind, false, 0.05f};
    {
        CProtectAreaCout cout;
        m_pModule->OnUpdate(4);
        EXPECT_EQ(CountProtectAreaLines(cout.Text(), "CRawModuleProtectAera::OnEffectSelected() - Idx: "), 1);
    }
    EXPECT_EQ(list->currentIndex(), row);
    EXPECT_EQ(m_pModule->m_WorkingData.iProtectMaskPreset, kind);
}

// The main window's icon theme draws the selector's and the view button's
// icons; names it lacks give an empty icon.
TEST_F(CRawProtectAreaSuite, SelectorAndViewIconsComeFromTheIconTheme)
{
    for (CRawModuleGroupButton* button : m_pModule->m_pSelector->m_GroupButtons)
        EXPECT_FALSE(button->icon().isNull()) << button->m_iGroup;
    EXPECT_FALSE(Area().m_pShowButton->icon().isNull());
    EXPECT_TRUE(GUI::ThemeIcon(QStringLiteral("Raw_Cat13_Missing")).isNull());
}

// Without a main window there is no dock and so no list.
TEST_F(CRawModuleTest, ProtectAreaWithoutTheDockHasAnEmptyListAndNoProtection)
{
    ASSERT_EQ(g_pMainWindow, nullptr);
    CRawModule& d = Dialog();
    CRawModuleProtectAera& a = *d.m_pProtectAera;
    EXPECT_EQ(a.m_pEffectComboBox->count(), 0);
    EXPECT_EQ(a.m_pEffectComboBox->currentIndex(), -1);
    QSignalSpy updates(&a, &CRawModuleProtectAera::SigUpdate);
    a.m_pEffectComboBox->setCurrentIndex(0);
    a.OnEffectSelected(0);
    d.OnUpdate(4);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(a.m_Data.iType, 0);
    EXPECT_EQ(d.m_WorkingData.iProtectMaskPreset, 0);
    EXPECT_FALSE(a.m_pResetButton->isEnabled());
    EXPECT_FALSE(a.m_pShowButton->isEnabled());
    EXPECT_EQ(a.m_pSoftenSlider->GetValue(), 5);
}

} // namespace
