// The painter's mask control column on an offscreen owner: the sub-type
// lists and their "SubTypes" group (hostile groups fall back to the
// defaults), the scroll area keeping its position, the tool slots and what
// they ask of the painter, the gradient dialog, the Standard, 3D and
// Colorize pages.

#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "engine/runtime/mp_init.h"
#include "foundation/shortcuts.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_gradient_dialog.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_scroll_area.h"
#include "gui/tools/selectivepainter/sepa_type_control_stack.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>


namespace {

using TMaskCtlDesc = CSePa_MaskDescription;

// Closes every modal window that comes up while run() runs; returns how many.
template <class F>
int RejectMaskControlBoxes(F run)
{
    // The count is captured by reference and the timer is a local, so the connection ends with the
    // timer on return and the lambda never outlives the counter.
    int boxes = 0;
    QTimer timer;
    // Each tick closes the modal dialog that is active at that moment, so dialogs opened one after
    // another are counted one by one. Rejecting through done() ends the dialog's own event loop
    // and lets run() go on.
    QObject::connect(&timer, &QTimer::timeout, [&boxes] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++boxes;
            modal->done(QDialog::Rejected);
        }
    });
    // The timer fires only while events are processed, which during run() means inside a modal
    // dialog's loop. A run() that opens nothing returns at once with a count of 0, without waiting
    // out the 20 ms.
    timer.start(20);
    run();
    timer.stop();
    return boxes;
}

// The middle of the handle as the slider itself sees it (its style sheet
// shapes the handle).
QPoint MaskControlSliderHandle(GUI::COpacitySlider* slider)
{
    const int y = slider->height() / 2;
    // With no handle pixel in the middle row both ends stay -1 and the result is x = (-1 + -1) / 2
    // = -1, which a caller has to check. A handle covering x 40 to 51 gives (40 + 51) / 2 = 45.
    int first = -1, last = -1;
    for (int x = 0; x < slider->width(); ++x)
        if (slider->IsOnHandle(QPoint(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    return QPoint((first + last) / 2, y);
}

// Wires an owner, a painter and a mask container to a fresh control column for each test. The
// column is never handed the painter or the container itself; it gets the owner, which has both
// set before the column is built. Tests act on the column's widgets and slots and then read the
// results from the container's records, the painter's calculation count and the column's signals.
class SePaMaskControls : public ::testing::Test
{
protected:
    // Runs once for the whole suite, not before each test. The interface size is shared state, so
    // a test that changes it has to put 800x600 back before it ends.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        // The constructor's console output is swallowed here. GoogleTest allows one stdout capture
        // at a time, so a CaptureStdout() has to be closed by GetCapturedStdout() before the next
        // one starts.
        testing::internal::CaptureStdout();
        m_pControls = new CSePa_MaskControls(&m_Owner);
        testing::internal::GetCapturedStdout();
        // Carries a choice made in the sub-type list over to the container. Without this
        // connection the column would still announce the mask, but the container's selected mask
        // would not follow.
        QObject::connect(m_pControls, &CSePa_MaskControls::SigSelected, &m_Masks, &CSePa_MaskContainer::OnSelectMask);
    }

    // Selects a mask of a type through the type and sub-type controls and
    // switches it on.
    SSePa_MaskEffectParam& Choose(int type, int subType, bool active = true)
    {
        // The selector opens on the open mask, as the window sets it.
        m_pControls->m_OpenMask = TMaskCtlDesc(TMaskCtlDesc::EType(type), subType);
        // The open mask has to be set before this call, since the list takes its starting entry
        // from it, and it is cleared right after so that later type changes in the test do not
        // start from it again.
        m_pControls->OnTypeSelected(type, true);
        m_pControls->m_OpenMask = TMaskCtlDesc();
        // The mask is selected in the container directly as well, so the lines below work on the
        // requested mask whatever the list has announced.
        m_Masks.SelectMask(TMaskCtlDesc(TMaskCtlDesc::EType(type), subType));
        m_Masks.GetMask(m_Masks.GetSelectedMask()).GetParam()->bActive = active;
        // Buttons and pages are brought in line with the records by Update(), not by writing to a
        // record. Tests that change a record by hand therefore call it again before they look at a
        // widget.
        m_pControls->Update(0);
        // A reference into the container, not a copy: tests keep it and read through it what later
        // clicks and slots have written.
        return m_Masks.GetEffectParam(m_Masks.GetSelectedMask());
    }

    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    CSePa_MaskControls* m_pControls = nullptr;
};

} // namespace

TEST_F(SePaMaskControls, SubTypeAtFollowsTheSelectorOrder)
{
    // The answer for a type or position that does not exist. All bits set cannot be mistaken for a
    // sub-type, as 0 is a valid one.
    const unsigned int none = ~0u;
    // A position in the list is not the sub-type's number. In Standard, position 1 holds 12,
    // position 2 holds 13 and position 3 holds 1; its eleven entries end at position 10, so 11 is
    // the first one past the end. Colorize has eight entries, so position 8 is already outside.
    const struct
    {
        int type, position;
        unsigned int expected;
    } cases[] = {
        {TMaskCtlDesc::eSTANDARD, 0, 0u},  {TMaskCtlDesc::eSTANDARD, 1, 12u},    {TMaskCtlDesc::eSTANDARD, 2, 13u},
        {TMaskCtlDesc::eSTANDARD, 3, 1u},  {TMaskCtlDesc::eSTANDARD, 10, 11u},   {TMaskCtlDesc::eSTANDARD, 11, none},
        {TMaskCtlDesc::eSTANDARD, -1, none}, {6, 0, none},                       {-1, 0, none},
        {TMaskCtlDesc::e3D, 0, 0u},        {TMaskCtlDesc::eCOLORFILTER, 9, 9u}, {TMaskCtlDesc::eCOLORIZE, 8, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_pControls->SubTypeAt(c.type, c.position), c.expected) << c.type << " / " << c.position;
    // A type outside the range gets a placeholder name instead of being used as an index, on both
    // sides: 6 is one past the last type, -1 lies before the first.
    EXPECT_EQ(CSePa_MaskControls::TypeName(6), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(CSePa_MaskControls::TypeName(-1), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(CSePa_MaskControls::TypeName(4), QStringLiteral("Colorfilter"));
    // No translator is installed in this test, so the name reads as its bare key.
    EXPECT_EQ(m_pControls->SubTypeName(TMaskCtlDesc::eSTANDARD, 12), QStringLiteral("mask_standard_redeyes"));
}

TEST_F(SePaMaskControls, PanelWidthFollowsTheScreenClass)
{
    // The last screen is just 1280 wide but 1836 high and lands in the same class as 3840x2160, so
    // the width of the screen alone does not decide the panel width.
    const struct
    {
        int width, height, expected;
    } screens[] = {{1920, 1080, 360}, {2560, 1440, 428}, {3840, 2160, 525}, {1280, 1836, 525}};
    for (const auto& s : screens) {
        // GetPanelWidth() is static and depends on this global setting, so the interface is set up
        // anew for each screen.
        MP_UI_Init(nullptr, 4, s.width, s.height);
        EXPECT_EQ(CSePa_MaskControls::GetPanelWidth(), s.expected) << s.width << "x" << s.height;
    }
    // Puts back the size that SetUpTestSuite() chose; it does not run again before the next test,
    // which would otherwise build its column for a 1280x1836 screen.
    MP_UI_Init(nullptr, 4, 800, 600);
    EXPECT_EQ(m_pControls->width(), 380);
}

TEST_F(SePaMaskControls, ResetTypesRestoresTheEditableListsOnly)
{
    // The orders of the two fixed lists are noted before anything is touched, to show at the end
    // that neither the refused edits nor the reset has altered them.
    const QList<unsigned int> standard = m_pControls->SubTypeOrder(TMaskCtlDesc::eSTANDARD);
    const QList<unsigned int> colorfilter = m_pControls->SubTypeOrder(TMaskCtlDesc::eCOLORFILTER);
    // Moving takes the entry out and closes the gap, it does not swap. Position 0 to 11 turns 0,
    // 1, ... 11 into 1, 2, ... 11, 0, so position 0 then holds 1; a swap would leave 11 there.
    ASSERT_TRUE(m_pControls->MoveSubType(TMaskCtlDesc::eCOMPOSITE, 0, 11));
    ASSERT_TRUE(m_pControls->RenameSubType(TMaskCtlDesc::eCOMPOSITE, 3, QStringLiteral("Sky")));
    ASSERT_TRUE(m_pControls->RenameSubType(TMaskCtlDesc::eCOLORIZE, 0, QStringLiteral("Warm")));
    // Standard and Colorfilter are fixed lists: moving and renaming are refused with false rather
    // than carried out.
    EXPECT_FALSE(m_pControls->MoveSubType(TMaskCtlDesc::eSTANDARD, 0, 1));
    EXPECT_FALSE(m_pControls->RenameSubType(TMaskCtlDesc::eCOLORFILTER, 0, QStringLiteral("x")));
    EXPECT_EQ(m_pControls->SubTypeAt(TMaskCtlDesc::eCOMPOSITE, 0), 1u);

    testing::internal::CaptureStdout();
    m_pControls->ResetTypes();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("CSePa_MaskControls::ResetTypes()"), std::string::npos);
    // After the reset position and sub-type agree again. The names count from one, so sub-type 0
    // is mask_composite_1 and sub-type 11 is mask_composite_12.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m_pControls->SubTypeAt(TMaskCtlDesc::eCOMPOSITE, i), unsigned(i));
        EXPECT_EQ(m_pControls->SubTypeName(TMaskCtlDesc::eCOMPOSITE, i), QStringLiteral("mask_composite_%1").arg(i + 1));
    }
    EXPECT_EQ(m_pControls->SubTypeName(TMaskCtlDesc::eCOLORIZE, 0), QStringLiteral("mask_colorize_1"));
    EXPECT_EQ(m_pControls->SubTypeNames(TMaskCtlDesc::eTEXTURE).size(), 16);
    EXPECT_EQ(m_pControls->SubTypeOrder(TMaskCtlDesc::eSTANDARD), standard);
    EXPECT_EQ(m_pControls->SubTypeOrder(TMaskCtlDesc::eCOLORFILTER), colorfilter);

    // The selector shows the restored names in order.
    m_pControls->OnTypeSelected(TMaskCtlDesc::eCOMPOSITE, true);
    // Asserted, not just expected, because the loop below reads twelve entries by index.
    ASSERT_EQ(m_pControls->SubTypeSelector()->count(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m_pControls->SubTypeSelector()->itemText(i), QStringLiteral("mask_composite_%1").arg(i + 1));
}

TEST_F(SePaMaskControls, SubTypesGroupRoundTripsOrderAndNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SelectivePainter.ini"));
    // Takes the last entry to the front, giving 11, 0, 1, ... 10. The Texture move gives 0, 1, 3,
    // 4, 5, 2, 6 and so on, so both a move to an end and one within the list have to survive the
    // file.
    m_pControls->MoveSubType(TMaskCtlDesc::eCOMPOSITE, 11, 0);
    m_pControls->MoveSubType(TMaskCtlDesc::eTEXTURE, 2, 5);
    m_pControls->RenameSubType(TMaskCtlDesc::eTEXTURE, 4, QStringLiteral("Holz"));
    // The comma matters: an ini file separates the entries of a string list by commas, so this
    // name comes back as one entry only if it is quoted properly on the way out.
    m_pControls->RenameSubType(TMaskCtlDesc::eCOLORIZE, 7, QStringLiteral("Sepia, warm"));
    {
        // The inner scope destroys the QSettings object, which writes its pending changes to the
        // file before the second object reads it.
        QSettings settings(path, QSettings::IniFormat);
        testing::internal::CaptureStdout();
        m_pControls->tSave(&settings);
        testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    // A second column begins with the default lists, so any order or name that matches the edited
    // one must have come through the file.
    CSePa_MaskControls loaded(&m_Owner);
    {
        QSettings settings(path, QSettings::IniFormat);
        loaded.tLoad(&settings);
    }
    testing::internal::GetCapturedStdout();
    // Runs over the fixed lists too: loading must leave Standard and Colorfilter as they are in a
    // column that never saved anything.
    for (int type = 0; type < CSePa_MaskControls::kTypeCount; ++type) {
        EXPECT_EQ(loaded.SubTypeOrder(type), m_pControls->SubTypeOrder(type)) << type;
        EXPECT_EQ(loaded.SubTypeNames(type), m_pControls->SubTypeNames(type)) << type;
    }
    EXPECT_EQ(loaded.SubTypeAt(TMaskCtlDesc::eCOMPOSITE, 0), 11u);
    EXPECT_EQ(loaded.SubTypeName(TMaskCtlDesc::eCOLORIZE, 7), QStringLiteral("Sepia, warm"));
}

TEST_F(SePaMaskControls, DamagedSubTypeListsFallBackToTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.ini"));
    // A valid order, but reversed: 11, 10, ... 0. If a damaged list were taken over even in part,
    // position 0 would hold 11 and the check for the default order would notice.
    QStringList permutation;
    for (int i = 11; i >= 0; --i)
        permutation << QString::number(i);
    // Overwriting the leading 11 with 0 keeps the length at twelve, but 0 now appears twice and 11
    // is missing. A check of length and range alone would let this pass.
    QStringList duplicate = permutation;
    duplicate[0] = QStringLiteral("0");
    // Index 3 of the reversed list held 8. The length is still right and no entry repeats, so 999
    // can be caught just by its range.
    QStringList far = permutation;
    far[3] = QStringLiteral("999");
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("n%1").arg(i);
    // The number of names is right and none is empty; the length of 100000 characters is the sole
    // reason to reject this list.
    QStringList longName = names;
    longName[5] = QString(100000, QLatin1Char('x'));
    // Each case damages either the order or the names and leaves the other list valid. The
    // replacements work on temporary copies, since replaceInStrings() changes the list it is
    // called on, and they hit one entry each: among 0 to 11 only "7" contains a 7, and among n0 to
    // n11 only "n2" contains n2.
    const struct
    {
        const char* what;
        QStringList order;
        QStringList names;
    } cases[] = {
        {"short order", permutation.mid(1), names},
        {"duplicate", duplicate, names},
        {"position 999", far, names},
        {"not a number", QStringList(permutation).replaceInStrings(QStringLiteral("7"), QStringLiteral("x")), names},
        {"long name", permutation, longName},
        {"empty name", permutation, QStringList(names).replaceInStrings(QStringLiteral("n2"), QString())},
        {"too few names", permutation, names.mid(2)},
    };
    for (const auto& c : cases) {
        // Removes the file of the previous case so that each load sees just the keys written in
        // this round.
        QFile::remove(path);
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.beginGroup(QStringLiteral("SubTypes"));
            settings.setValue(QStringLiteral("Order_Composite"), c.order);
            settings.setValue(QStringLiteral("Name_Composite"), c.names);
            // Only names are stored for Colorize, no order. This sound list sits in the same group
            // as the damaged one and shows that damage to one type does not stop the others from
            // loading.
            settings.setValue(QStringLiteral("Name_Colorize"),
                              QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                          QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")});
            settings.endGroup();
        }
        // The column is shared by all cases, so the Colorize names loaded in the previous round
        // have to be cleared first.
        m_pControls->ResetTypes();
        // Composite is moved away from its defaults before loading. Finding the defaults
        // afterwards then proves that the load restored them, not that it left the list alone.
        m_pControls->MoveSubType(TMaskCtlDesc::eCOMPOSITE, 0, 4);
        // Texture has no key in the file, so this name must still be there after the load: a
        // missing list is no damage and does not trigger a reset.
        m_pControls->RenameSubType(TMaskCtlDesc::eTEXTURE, 1, QStringLiteral("mine"));
        const QList<unsigned int> standard = m_pControls->SubTypeOrder(TMaskCtlDesc::eSTANDARD);
        testing::internal::CaptureStdout();
        {
            QSettings settings(path, QSettings::IniFormat);
            m_pControls->tLoad(&settings);
        }
        const std::string log = testing::internal::GetCapturedStdout();
        // The message names the type, so it shows which list was turned down.
        EXPECT_NE(log.find("Damaged sub-type list of Composite"), std::string::npos) << c.what;
        // Order and names fall back together. In the cases with bad names the stored order is a
        // valid permutation, yet it must not be used either.
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(m_pControls->SubTypeAt(TMaskCtlDesc::eCOMPOSITE, i), unsigned(i)) << c.what;
            EXPECT_EQ(m_pControls->SubTypeName(TMaskCtlDesc::eCOMPOSITE, i), QStringLiteral("mask_composite_%1").arg(i + 1))
                << c.what;
        }
        // The sound lists of the group load, the missing ones stay.
        EXPECT_EQ(m_pControls->SubTypeName(TMaskCtlDesc::eCOLORIZE, 7), QStringLiteral("h")) << c.what;
        EXPECT_EQ(m_pControls->SubTypeName(TMaskCtlDesc::eTEXTURE, 1), QStringLiteral("mine")) << c.what;
        EXPECT_EQ(m_pControls->SubTypeOrder(TMaskCtlDesc::eSTANDARD), standard) << c.what;
    }
}

TEST(SePaScrollArea, KeepsItsPositionOnlyWhileTheRangeStays)
{
    CSePa_ScrollArea area;
    area.resize(200, 200);
    // setWidget() hands the content over to the scroll area, which deletes it; it must not be
    // deleted here.
    auto* content = new QWidget();
    content->resize(180, 1000);
    area.setWidget(content);
    area.show();
    QScrollBar* bar = area.verticalScrollBar();
    // Content 1000 high in an area of 200 leaves a range of roughly 800. The check makes sure that
    // half of it is clearly different from 0, the position the bar is moved to later.
    ASSERT_GT(bar->maximum(), 400);
    const int half = bar->maximum() / 2;
    bar->setValue(half);

    testing::internal::CaptureStdout();
    // Disabling stores the current position. The bar is then moved to 0 while the area is
    // disabled, and enabling has to bring it back.
    area.setEnabled(false);
    EXPECT_EQ(area.m_iSavedScrollPos, half);
    bar->setValue(0);
    area.setEnabled(true);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bar->value(), half);
    EXPECT_NE(log.find("Vertical scroll position restored."), std::string::npos);

    // Setting the same state again does nothing.
    testing::internal::CaptureStdout();
    // The area is already enabled, so no restoring may run; the empty log shows it.
    area.setEnabled(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string());

    // Now the content grows from 1000 to 1400 while the area is disabled, so the range differs
    // from the one the position was stored for. The stored value is discarded, back to -1, and the
    // bar stays where it is.
    testing::internal::CaptureStdout();
    area.setEnabled(false);
    bar->setValue(0);
    content->resize(180, 1400);
    area.setEnabled(true);
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(area.m_iSavedScrollPos, -1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(log.find("Vertical scroll position restored."), std::string::npos);
}

TEST_F(SePaMaskControls, StandardPageShowsSmartModeForItsSubTypes)
{
    // Standard's eleven sub-types are covered; 0 and 12 are the two without smart mode.
    const struct
    {
        int subType;
        bool shown;
    } cases[] = {{0, false}, {12, false}, {1, true}, {2, true}, {3, true}, {4, true},
                 {8, true},  {9, true},   {10, true}, {11, true}, {13, true}};
    for (const auto& c : cases) {
        SSePa_MaskEffectParam& effect = Choose(TMaskCtlDesc::eSTANDARD, c.subType);
        EXPECT_EQ(m_pControls->TypeStack()->currentIndex(), 1) << c.subType;
        // isHidden() asks for the widget's own state. The owner is not shown in this test, so
        // isVisible() would be false for every sub-type.
        EXPECT_EQ(!m_pControls->StandardWidget()->isHidden(), c.shown) << c.subType;
        // The box follows the record; a click writes it back and recalculates.
        EXPECT_EQ(m_pControls->SmartModeBox()->isChecked(), effect.bSTD_SmartMode);
        // A fresh record still has its default values, so there is nothing to set back and the
        // button is off.
        EXPECT_FALSE(m_pControls->DefaultsButton(CSePa_MaskControls::eDEFAULTS_STANDARD)->isEnabled()) << c.subType;
    }
    SSePa_MaskEffectParam& effect = Choose(TMaskCtlDesc::eSTANDARD, 3);
    // The count is compared with its earlier value, so a calculation that happened while the masks
    // were chosen does not matter.
    const int before = m_Painter.CalcCount();
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    m_pControls->SmartModeBox()->click();
    EXPECT_NE(m_pControls->SmartModeBox()->isChecked(), effect.bSTD_SmartMode == false);
    EXPECT_EQ(effect.bSTD_SmartMode, m_pControls->SmartModeBox()->isChecked());
    EXPECT_EQ(m_Painter.CalcCount(), before + 1);
    ASSERT_EQ(updates.count(), 1);
    // The argument of SigUpdate tells whether the result was recalculated: 1 here goes along with
    // the painter's count rising by one, while 0 in the tests below comes with an unchanged count.
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 1u);
    m_pControls->Update(0);
    EXPECT_TRUE(m_pControls->DefaultsButton(CSePa_MaskControls::eDEFAULTS_STANDARD)->isEnabled());

    // A mask that is switched off hides the page.
    Choose(TMaskCtlDesc::eSTANDARD, 3, false);
    // Page 0 stands for no controls: the type is still Standard, whose page is 1, but the mask is
    // not active.
    EXPECT_EQ(m_pControls->TypeStack()->currentIndex(), 0);
}

TEST_F(SePaMaskControls, GradientDialogAcceptsTheClickedGradient)
{
    CGradientDialog* dialog = m_pControls->GradientDialog();
    ASSERT_NE(dialog, nullptr);
    // No gradient has been picked yet; -1 cannot be confused with gradient 0.
    EXPECT_EQ(dialog->m_iGradient, -1);
    EXPECT_EQ(dialog->findChildren<GUI::CPushButton*>().size(), CGradientDialog::kGradients);
    // Show() blocks until the dialog ends, so the click has to be scheduled beforehand. If the
    // button is not found the dialog is rejected instead, which makes the test fail rather than
    // hang.
    QTimer::singleShot(50, [dialog] {
        auto* button = dialog->findChild<GUI::CPushButton*>(QStringLiteral("Gradient07"));
        if (button != nullptr)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            dialog->reject();
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(dialog->Show(), GUI::CDialog::eACCEPTED);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("CGradientDialog::OnItem(): 7"), std::string::npos);
    EXPECT_EQ(dialog->m_iGradient, 7);
    // Minimum, maximum and current size agree, so the dialog cannot be resized.
    EXPECT_EQ(dialog->size(), dialog->minimumSize());
    EXPECT_EQ(dialog->size(), dialog->maximumSize());

    // Closing changes nothing: no undo point, no update.
    m_Masks.tCreateMasks(QSize(4, 3));
    m_Masks.Prepare();
    Choose(TMaskCtlDesc::eSTANDARD, 1);
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    QTimer::singleShot(50, dialog, [dialog] { dialog->CloseButton()->click(); });
    testing::internal::CaptureStdout();
    // The click returns only after the dialog it opens has been closed by the timer set above.
    m_pControls->AddGradientButton()->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("CGradientDialog::OnClose()"), std::string::npos);
    EXPECT_EQ(log.find("AddGradientToSelectedMask"), std::string::npos);
    // The last accepted gradient stays in the dialog after closing it, so m_iGradient alone does
    // not say whether something was picked; the result of Show() has to decide.
    EXPECT_EQ(dialog->m_iGradient, 7);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(m_Masks.UndoList().isEmpty());
    EXPECT_FALSE(m_Masks.GetMask(m_Masks.GetSelectedMask()).GetParam()->bOccupied);
    EXPECT_EQ(m_Painter.CalcCount(), 0);

    // An accepted gradient stores an undo point first and recalculates.
    QTimer::singleShot(50, dialog, [dialog] {
        if (auto* button = dialog->findChild<GUI::CPushButton*>(QStringLiteral("Gradient03")))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            dialog->reject();
    });
    testing::internal::CaptureStdout();
    m_pControls->AddGradientButton()->click();
    testing::internal::GetCapturedStdout();
    // The same lists and counters were empty after the closed dialog, so the one undo point, the
    // one update and the one calculation all belong to this accepted gradient.
    EXPECT_EQ(m_Masks.UndoList().size(), 1);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 1u);
    EXPECT_EQ(m_Painter.CalcCount(), 1);
}

TEST_F(SePaMaskControls, ToolSlotsRecalculateOnlyWhenTheToolWorked)
{
    m_Masks.tCreateMasks(QSize(6, 4));
    m_Masks.Prepare();   // undo points are stored during a showing
    Choose(TMaskCtlDesc::eSTANDARD, 1);
    CSePa_MaskBuffer& mask = m_Masks.GetMask(m_Masks.GetSelectedMask());
    ASSERT_NE(mask.GetRawData(), nullptr);
    // The pointer is kept for the whole test and read again after each tool, so the tools have to
    // work on this buffer in place.
    unsigned short* pixels = mask.HandleClearPolicy();
    // The mask has 6 x 4 = 24 pixels, filled with 0, 1000, ... 23000. Distinct values within the
    // 16-bit range make the effect on a single pixel easy to follow.
    for (int i = 0; i < 24; ++i)
        pixels[i] = static_cast<unsigned short>(i * 1000);
    // The pixels were written directly, not by a tool, so the mask is marked as occupied by hand
    // before the buttons are refreshed.
    mask.GetParam()->bOccupied = true;
    m_pControls->Update(0);
    EXPECT_TRUE(m_pControls->InvertButton()->isEnabled());
    EXPECT_TRUE(m_pControls->OperationButton(5)->isEnabled());
    // Nothing has been copied yet, so there is nothing to paste.
    EXPECT_FALSE(m_pControls->PasteButton(0)->isEnabled());

    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    testing::internal::CaptureStdout();
    // The depth map tool has nothing to deliver here, so it asks for a repaint with 0 and leaves
    // the painter's count at 0.
    m_pControls->DepthmapButton()->click();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(updates.count(), 1);
    // takeFirst() also empties the spy, so the next check for exactly one signal counts the next
    // tool alone.
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 0u);
    EXPECT_EQ(m_Painter.CalcCount(), 0);

    testing::internal::CaptureStdout();
    m_pControls->InvertButton()->click();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 1u);
    EXPECT_EQ(m_Painter.CalcCount(), 1);
    // Pixel 3 held 3000 and becomes 65535 - 3000 = 62535.
    EXPECT_EQ(pixels[3], 65535 - 3000);
    EXPECT_FALSE(m_Masks.UndoList().isEmpty());

    // Strengthening lifts every partly selected pixel (gamma 0.84).
    const unsigned short before = pixels[10];
    testing::internal::CaptureStdout();
    m_pControls->OperationButton(5)->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("fGamma: 0.84"), std::string::npos);
    EXPECT_GT(pixels[10], before);
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 1u);

    // A paste mode outside 0..3 only repaints; copy enables the paste buttons.
    testing::internal::CaptureStdout();
    m_pControls->OnPaste(7);
    m_pControls->CopyButton()->click();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(updates.count(), 2);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0u);
    EXPECT_EQ(updates.at(1).at(0).toUInt(), 0u);
    // Still the two calculations from inverting and strengthening; neither the unknown paste mode
    // nor the copy adds one.
    EXPECT_EQ(m_Painter.CalcCount(), 2);
    m_pControls->Update(0);
    EXPECT_TRUE(m_pControls->PasteButton(0)->isEnabled());
    // The copy is the selected mask: combining it with itself is not offered.
    EXPECT_FALSE(m_pControls->PasteButton(3)->isEnabled());

    // Without an owner nothing is reached: clear still recalculates, the
    // operations do nothing, a failed load only repaints.
    testing::internal::CaptureStdout();
    CSePa_MaskControls lone(nullptr);
    QSignalSpy loneUpdates(&lone, &CSePa_MaskControls::SigUpdate);
    lone.ClearButton()->click();
    lone.OnOperation(0);
    lone.LoadButton()->click();
    testing::internal::GetCapturedStdout();
    // Three calls but two signals: clear reports 1, the operation stays silent and the load
    // reports 0.
    ASSERT_EQ(loneUpdates.count(), 2);
    EXPECT_EQ(loneUpdates.at(0).at(0).toUInt(), 1u);
    EXPECT_EQ(loneUpdates.at(1).at(0).toUInt(), 0u);
}

TEST_F(SePaMaskControls, UndoButtonsOfferOnlyStepsOfTheSelectedMask)
{
    m_Masks.tCreateMasks(QSize(5, 3));
    m_Masks.Prepare();
    // One capture spans all steps. The states are kept in locals and checked after it ends, so the
    // message of a failed check is not swallowed with the output.
    testing::internal::CaptureStdout();
    Choose(TMaskCtlDesc::eSTANDARD, 1);
    CSePa_MaskBuffer& mask = m_Masks.GetMask(m_Masks.GetSelectedMask());
    unsigned short* pixels = mask.HandleClearPolicy();
    pixels[0] = 100;
    mask.GetParam()->bOccupied = true;
    m_pControls->Update(0);
    const bool undoBeforeStore = m_pControls->UndoButton()->isEnabled();
    // Stores the mask while pixel 0 is 100; it is then set to 200. Undo must bring back 100 and
    // keep the 200 for redo.
    m_Masks.StoreUndo(true);
    pixels[0] = 200;
    m_pControls->Update(0);
    const bool undoAfterStore = m_pControls->UndoButton()->isEnabled();
    const bool redoAfterStore = m_pControls->RedoButton()->isEnabled();
    m_pControls->UndoButton()->click();
    m_pControls->Update(0);
    const unsigned short undone = pixels[0];
    const bool undoAfterUndo = m_pControls->UndoButton()->isEnabled();
    const bool redoAfterUndo = m_pControls->RedoButton()->isEnabled();

    // Another mask does not own the lists: no step is offered although the
    // redo list holds one.
    Choose(TMaskCtlDesc::eSTANDARD, 2);
    // Choose() has already called Update(), so the button shows the state for the second mask.
    const bool redoOnOther = m_pControls->RedoButton()->isEnabled();
    const bool redoListKept = !m_Masks.RedoList().isEmpty();
    // Going back to the first mask must offer the step again, which shows that changing masks
    // hides the redo list without clearing it.
    Choose(TMaskCtlDesc::eSTANDARD, 1);
    const bool redoBack = m_pControls->RedoButton()->isEnabled();
    m_pControls->RedoButton()->click();
    m_pControls->Update(0);
    testing::internal::GetCapturedStdout();

    EXPECT_FALSE(undoBeforeStore);
    EXPECT_TRUE(undoAfterStore);
    EXPECT_FALSE(redoAfterStore);
    EXPECT_EQ(undone, 100);
    EXPECT_FALSE(undoAfterUndo);
    EXPECT_TRUE(redoAfterUndo);
    EXPECT_TRUE(redoListKept);
    EXPECT_FALSE(redoOnOther);
    EXPECT_TRUE(redoBack);
    EXPECT_EQ(pixels[0], 200);
    // Redo has moved the single step back, so undo is possible again and redo is used up.
    EXPECT_TRUE(m_pControls->UndoButton()->isEnabled());
    EXPECT_FALSE(m_pControls->RedoButton()->isEnabled());
}

TEST_F(SePaMaskControls, LayerEffectsStayEmptyWithoutTheDockAndStoreOnlyKnownIds)
{
    // No dock supplies any effects here, so the test fills the list itself; the second argument of
    // addItem() is the id to be stored, not the position.
    EXPECT_EQ(m_pControls->LayerFXSelector()->count(), 0);
    Choose(TMaskCtlDesc::eCOLORIZE, 500);
    GUI::CComboBox* fx = m_pControls->LayerFXSelector();
    fx->addItem(QStringLiteral("Normal"), 0);
    fx->addItem(QStringLiteral("Multiply"), 5);
    fx->addItem(QStringLiteral("Broken"), 999);
    testing::internal::CaptureStdout();
    // The first item added to an empty combo box becomes the current one, so index 1 is a real
    // change and the slot runs.
    fx->setCurrentIndex(1);
    EXPECT_EQ(m_Masks.GetMask(m_Masks.GetSelectedMask()).GetParam()->iLayerFX, 5);
    // 999 is not a known effect. The record held 5 from the step before, so reading 0 shows that
    // the unknown id was replaced, not merely ignored.
    fx->setCurrentIndex(2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Masks.GetMask(m_Masks.GetSelectedMask()).GetParam()->iLayerFX, 0);
}

TEST_F(SePaMaskControls, LightControlsFollowTheSelectedLight)
{
    SSePa_MaskEffectParam& effect = Choose(TMaskCtlDesc::e3D, 300);
    EXPECT_EQ(m_pControls->TypeStack()->currentIndex(), 4);
    EXPECT_EQ(m_pControls->m_iSelectedLight, 0);
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    testing::internal::CaptureStdout();
    // Changing the light alters just what the controls show, hence the update with 0.
    m_pControls->LightSelector()->setCurrentIndex(2);
    EXPECT_EQ(m_pControls->m_iSelectedLight, 2);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 0u);

    // Activating copies the radius slider into the light.
    m_pControls->LightSlider(1)->SetValueRel(0.8f, true);
    m_pControls->ActivateLightButton()->click();
    EXPECT_TRUE(effect.pbLIGHT_Active[2]);
    EXPECT_FALSE(effect.pbLIGHT_Active[0]);
    // The tolerance of 0.011 accepts a slider value rounded to hundredths.
    EXPECT_NEAR(effect.pfLIGHT_RadiusRel[2], 0.8f, 0.011f);
    EXPECT_EQ(updates.takeFirst().at(0).toUInt(), 1u);

    // Lights outside 0..9 change nothing.
    m_pControls->LGT_OnSelect(10);
    m_pControls->LGT_OnSelect(-1);
    EXPECT_EQ(m_pControls->m_iSelectedLight, 2);
    // Written into the member directly, because LGT_OnSelect() would refuse it. This way the three
    // slots below have to check the index themselves before they use it on the light arrays.
    m_pControls->m_iSelectedLight = 12;
    const int calcs = m_Painter.CalcCount();
    m_pControls->LGT_OnActivate();
    m_pControls->LGT_OnRadius();
    m_pControls->LGT_OnColorPicked(2, Qt::red);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Painter.CalcCount(), calcs);
    // The earlier updates were taken out of the spy, so an empty spy means that none of the
    // refused calls sent one.
    EXPECT_TRUE(updates.isEmpty());
    m_pControls->m_iSelectedLight = 2;

    // The shadow warning comes once per mask, and "off" never asks.
    QComboBox* shadow = m_pControls->ShadowTypeSelector();
    // The entries are looked up by their stored shadow type, so the test does not depend on their
    // order in the list.
    EXPECT_EQ(RejectMaskControlBoxes([&] { shadow->setCurrentIndex(shadow->findData(0)); }), 0);
    EXPECT_EQ(RejectMaskControlBoxes([&] { shadow->setCurrentIndex(shadow->findData(3)); }), 1);
    // The box was rejected, yet the chosen type stays: it is a notice, not a question that can
    // undo the choice.
    EXPECT_EQ(effect.piLIGHT_ShadowType[2], 3);
    // The flag sits in the mask's record, not with a single light, and is what keeps the next
    // change from asking again.
    EXPECT_TRUE(effect._bLIGHT_ShadowWarningShown_);
    EXPECT_EQ(RejectMaskControlBoxes([&] { shadow->setCurrentIndex(shadow->findData(1)); }), 0);
    EXPECT_EQ(effect.piLIGHT_ShadowType[2], 1);
}

TEST_F(SePaMaskControls, DisabledLightPageKeepsOnlyActivateAndRemove)
{
    Choose(TMaskCtlDesc::e3D, 300);
    // A record of its own, not the one in the container. Update3DControls() shows the record it is
    // given, so light 4 can be set up here without touching the mask.
    SSePa_MaskEffectParam p;
    p.pbLIGHT_Active[4] = true;
    p.pfLIGHT_IntensityRel[4] = 0.9f;
    p.pColLIGHT_Color[4] = Qt::red;
    p.ColLIGHT_AmbientColor = Qt::blue;
    m_pControls->m_iSelectedLight = 4;
    m_pControls->Update3DControls(true, p);
    EXPECT_TRUE(m_pControls->LightSlider(0)->IsEnabled());
    // The light is red instead of its default colour, so there is something to reset.
    EXPECT_TRUE(m_pControls->ResetLightColorButton()->isEnabled());
    EXPECT_NEAR(m_pControls->LightSlider(0)->GetValueRel(), 0.9f, 0.011f);
    EXPECT_EQ(m_pControls->LightSelector()->currentIndex(), 4);

    // The same record again, now for a disabled page, so any difference comes from the flag alone.
    m_pControls->Update3DControls(false, p);
    for (int k = 0; k < CSePa_MaskControls::kLightSliders; ++k)
        EXPECT_FALSE(m_pControls->LightSlider(k)->IsEnabled()) << k;
    for (int k = 0; k < CSePa_MaskControls::kAmbientSliders; ++k)
        EXPECT_FALSE(m_pControls->AmbientSlider(k)->IsEnabled()) << k;
    // The widgets have different classes; the list type is spelled out because it could not be
    // deduced from mixed pointers.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pControls->PickAmbientColorButton(), m_pControls->AmbientColorElement(),
             m_pControls->ResetAmbientColorButton(), m_pControls->LightSelector(), m_pControls->PickLightColorButton(),
             m_pControls->LightColorElement(), m_pControls->ResetLightColorButton(), m_pControls->DepthAdaptiveButton(),
             m_pControls->ShadowTypeSelector(), m_pControls->Defaults3DButton()})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className() << " " << w->toolTip().toStdString();
    // Light 4 is active and differs from the defaults, so it can be removed even though the page
    // is disabled.
    EXPECT_TRUE(m_pControls->ActivateLightButton()->isEnabled());
    EXPECT_TRUE(m_pControls->RemoveLightButton()->isEnabled());

    // A light at its defaults cannot be removed.
    m_pControls->m_iSelectedLight = 1;
    m_pControls->Update3DControls(false, p);
    EXPECT_FALSE(m_pControls->RemoveLightButton()->isEnabled());
    EXPECT_TRUE(m_pControls->ActivateLightButton()->isEnabled());
}

TEST_F(SePaMaskControls, ColorizePageResetsPicksAndDefaults)
{
    SSePa_MaskEffectParam& effect = Choose(TMaskCtlDesc::eCOLORIZE, 502);
    EXPECT_EQ(m_pControls->TypeStack()->currentIndex(), 6);
    effect.ColCOLORIZE_DstColor = QColor(10, 200, 30);
    m_pControls->Update(0);
    // The reset button depends on the colour: on while it differs from the default, off again once
    // the grey of 128, 128, 128 is back.
    EXPECT_TRUE(m_pControls->ResetDstColorButton()->isEnabled());
    EXPECT_EQ(m_pControls->DstColorElement()->GetColor(), QColor(10, 200, 30));

    testing::internal::CaptureStdout();
    m_pControls->ResetDstColorButton()->click();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(effect.ColCOLORIZE_DstColor, QColor(128, 128, 128, 255));
    m_pControls->Update(0);
    EXPECT_FALSE(m_pControls->ResetDstColorButton()->isEnabled());

    // Wheel colours reach only the field that asked.
    SSePa_MaskEffectParam lights;
    testing::internal::CaptureStdout();
    // The first argument names the field that asked for the colour. Ids 1 and 2 belong to others
    // and are ignored; 3 is the destination colour.
    m_pControls->COLORIZE_OnDstColorPicked(1, Qt::red);
    m_pControls->COLORIZE_OnDstColorPicked(2, Qt::red);
    EXPECT_EQ(effect.ColCOLORIZE_DstColor, QColor(128, 128, 128));
    m_pControls->COLORIZE_OnDstColorPicked(3, Qt::red);
    EXPECT_EQ(effect.ColCOLORIZE_DstColor, QColor(Qt::red));
    // The light slot gets the id of the destination colour and must ignore it. The default record
    // "lights" serves as the reference for the ambient colour and the lights' colours.
    m_pControls->LGT_OnColorPicked(3, Qt::green);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(effect.ColLIGHT_AmbientColor, lights.ColLIGHT_AmbientColor);
    for (int k = 0; k < SSePa_MaskEffectParam::kLights; ++k)
        EXPECT_EQ(effect.pColLIGHT_Color[k], lights.pColLIGHT_Color[k]) << k;
    QSignalSpy wheel(m_pControls, &CSePa_MaskControls::SigOpenColorWheel);
    // The request carries the id 3 and the current colour, so the wheel can open on it and its
    // answer reaches this field by the same id.
    m_pControls->PickDstColorButton()->click();
    ASSERT_EQ(wheel.count(), 1);
    EXPECT_EQ(wheel.at(0).at(0).toInt(), 3);
    EXPECT_EQ(wheel.at(0).at(1).value<QColor>(), QColor(Qt::red));

    // Double-clicking the opacity slider's handle returns it to 1.0.
    m_Owner.resize(m_pControls->width(), 1600);
    m_pControls->resize(m_pControls->width(), 1600);
    m_Owner.show();
    m_Owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_Owner));
    // Slider 0 of the Colorize page writes to fCOLORIZE_Luminance.
    GUI::CSlider* opacity = m_pControls->ColorizeSlider(0);
    testing::internal::CaptureStdout();
    // Passing false lets the change through to the record, as the check after it shows.
    opacity->SetValueRel(0.3f, false);
    testing::internal::GetCapturedStdout();
    EXPECT_NEAR(effect.fCOLORIZE_Luminance, 0.3f, 0.011f);
    // The mouse has to hit the inner slider widget, not the CSlider around it, and the handle's
    // position is in that widget's coordinates.
    GUI::COpacitySlider* groove = opacity->GetSlider();
    const QPoint handle = MaskControlSliderHandle(groove);
    // Catches the -1 that the helper returns when it finds no handle.
    ASSERT_GE(handle.x(), 0);
    testing::internal::CaptureStdout();
    // A double click reaches a widget as press, release, double click, release, so the whole
    // sequence is played.
    QTest::mousePress(groove, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(groove, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseDClick(groove, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(groove, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::qWait(50);
    testing::internal::GetCapturedStdout();
    EXPECT_NEAR(opacity->GetValueRel(), 1.0f, 1e-6f);
    EXPECT_NEAR(effect.fCOLORIZE_Luminance, 1.0f, 1e-6f);
    m_pControls->Update(0);
    EXPECT_TRUE(m_pControls->DefaultsButton(CSePa_MaskControls::eDEFAULTS_COLORIZE)->isEnabled());
    m_Owner.hide();
}

TEST_F(SePaMaskControls, ColorfilterShowsAnEmptyPage)
{
    Choose(TMaskCtlDesc::eCOLORFILTER, 403);
    ASSERT_EQ(m_pControls->TypeStack()->currentIndex(), 5);
    QWidget* page = m_pControls->TypeStack()->currentWidget();
    // No child widgets, an empty layout and zero margins together make sure that the page takes up
    // no room of its own.
    EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(page->layout()->count(), 0);
    EXPECT_EQ(page->layout()->contentsMargins(), QMargins());
    // The sub-type list is still filled for this type; only the page is empty, and 403 is picked
    // by its number.
    EXPECT_EQ(m_pControls->SubTypeSelector()->count(), 10);
    EXPECT_EQ(m_pControls->SubTypeSelector()->currentText(), QStringLiteral("mask_colorfilter_yellow_green"));
}

TEST_F(SePaMaskControls, TypeStackSignalsOnlyOverThe3DPage)
{
    CSePa_TypeControlStack* stack = m_pControls->TypeStack();
    QSignalSpy enters(stack, &CSePa_TypeControlStack::SigEnter);
    QSignalSpy leaves(stack, &CSePa_TypeControlStack::SigLeave);
    // The events are built and sent by hand, so no window has to be shown and no pointer moved.
    // sendEvent() delivers them at once and the counts can be read right after.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(stack, &enter);
    QApplication::sendEvent(stack, &leave);
    Choose(TMaskCtlDesc::eSTANDARD, 1);
    QApplication::sendEvent(stack, &enter);
    QApplication::sendEvent(stack, &leave);
    // Neither the page shown at the start nor the Standard page may signal; the same pair of
    // events then counts once on the 3D page.
    EXPECT_EQ(enters.count(), 0);
    EXPECT_EQ(leaves.count(), 0);
    Choose(TMaskCtlDesc::e3D, 300);
    QApplication::sendEvent(stack, &enter);
    QApplication::sendEvent(stack, &leave);
    EXPECT_EQ(enters.count(), 1);
    EXPECT_EQ(leaves.count(), 1);
}

TEST_F(SePaMaskControls, SubTypeSelectionNamesTheMaskAndStopsPainting)
{
    QSignalSpy selected(m_pControls, &CSePa_MaskControls::SigSelected);
    QSignalSpy stops(m_pControls, &CSePa_MaskControls::SigStopPainting);
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    testing::internal::CaptureStdout();
    m_pControls->OnTypeSelected(TMaskCtlDesc::eSTANDARD);
    ASSERT_EQ(m_pControls->SubTypeSelector()->count(), 11);
    m_pControls->SubTypeSelector()->setCurrentIndex(1);
    m_pControls->OnTypeSelected(TMaskCtlDesc::eSTANDARD);
    m_pControls->OnTypeSelected(6);
    testing::internal::GetCapturedStdout();
    // Four calls give two selections, and type 6 names no type at all. The last one carries
    // sub-type 12, the number held at position 1, not the position itself.
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<CSePa_MaskDescription>(), TMaskCtlDesc(TMaskCtlDesc::eSTANDARD, 12));
    EXPECT_EQ(stops.count(), 2);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 16u);
    // The container has followed the signal through the connection made in SetUp().
    EXPECT_EQ(m_Masks.GetSelectedMask(), TMaskCtlDesc(TMaskCtlDesc::eSTANDARD, 12));
}

TEST(SePaMaskControlNames, DarkenAndBrightenReadByTheirEffectInBothLanguages)
{
    // Sub-type 1 darkens and 2 brightens, whatever their keys say.
    const struct
    {
        const char* language;
        const char* darken;
        const char* brighten;
    } languages[] = {{"en", "Darken", "Brighten"}, {"de_DE", "Abdunkeln", "Aufhellen"}};
    for (const auto& l : languages) {
        QTranslator translator;
        // The directory is a string literal from the build that is joined to the file name.
        // Loading is asserted, because without the file the names would stay bare keys and the
        // checks below would mislead.
        ASSERT_TRUE(translator.load(QStringLiteral(TARVO_QM_DIR "/translation_") + QLatin1String(l.language) +
                                    QStringLiteral(".qm")))
            << l.language;
        QCoreApplication::installTranslator(&translator);
        testing::internal::CaptureStdout();
        // The translator is installed just while the column is built and removed before the names
        // are read, so the names must be translated in the constructor and kept.
        CSePa_MaskControls controls(nullptr);
        testing::internal::GetCapturedStdout();
        QCoreApplication::removeTranslator(&translator);
        EXPECT_EQ(controls.SubTypeName(TMaskCtlDesc::eSTANDARD, 1), QLatin1String(l.darken)) << l.language;
        EXPECT_EQ(controls.SubTypeName(TMaskCtlDesc::eSTANDARD, 2), QLatin1String(l.brighten)) << l.language;
        EXPECT_NE(controls.SubTypeName(TMaskCtlDesc::eCOMPOSITE, 0), QStringLiteral("mask_composite_1")) << l.language;
        // Sub-type 11 ends in " 12" because the names count from one; the number is the part that
        // is the same in both languages.
        EXPECT_TRUE(controls.SubTypeName(TMaskCtlDesc::eCOMPOSITE, 11).endsWith(QStringLiteral(" 12"))) << l.language;
    }
}
