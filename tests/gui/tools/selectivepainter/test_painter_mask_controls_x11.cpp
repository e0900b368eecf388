// The mask control column under a real X server (Xvfb): the pointer is warped
// by the server, so entering and leaving the page stack and hovering the
// light selector's open list come through the platform; keys reach the
// column's shortcuts. The test program runs itself again under xvfb-run.

#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "engine/runtime/mp_init.h"
#include "foundation/shortcuts.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_type_control_stack.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "tests/gui/shell/xvfb_run.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// "xcb" is Qt's name for its X11 platform plugin. The launcher test and the fixture branch on this
// answer in opposite directions, so one binary can act as both the starter and the run that is
// started.
bool MaskControlsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Polls in steps of 10 ms, with QTest::qWait processing Qt events in between, so queued signals
// and layout changes can arrive. The condition is tested before the first wait and once more after
// the last: at 5000 ms it is evaluated up to 501 times, and one that already holds returns at
// once. Time is counted in nominal steps, so a slow event handler stretches the real limit.
template <class F>
bool WaitForMaskControls(F condition, int timeoutMs = 5000)
{
    for (int waited = 0; !condition(); waited += 10) {
        if (waited >= timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Member order matters here. The window is declared after owner, painter and masks, so it is
// destroyed before them and takes the controls, its child widget, along while the objects they
// were given still exist. That is why no test deletes m_pControls.
class SePaMaskControlsX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so m_pControls stays
        // null without harm on other platforms.
        if (!MaskControlsOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        MP_UI_Init(nullptr, 2, 1280, 1024);
        // Parks the pointer outside the window, which covers x 50 to 549 and y 50 to 989. Without
        // this, showing the window under the pointer could send an enter event that no test asked
        // for.
        QCursor::setPos(QPoint(1270, 1010));
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        m_Window.setGeometry(50, 50, 500, 940);
        testing::internal::CaptureStdout();
        m_pControls = new CSePa_MaskControls(&m_Owner, &m_Window);
        testing::internal::GetCapturedStdout();
        auto* column = new QVBoxLayout(&m_Window);
        column->addWidget(m_pControls);
        // Passes a selection made in the column on to the container, so that both agree on the
        // selected mask.
        QObject::connect(m_pControls, &CSePa_MaskControls::SigSelected, &m_Masks, &CSePa_MaskContainer::OnSelectMask);
    }

    // Brings a mask's page up and makes the mask the active selection. subType is the sub-type's
    // value, such as 502, and not its position in the list. The function does not capture output
    // itself, so each caller wraps it.
    void Choose(int type, int subType)
    {
        const CSePa_MaskDescription mask(CSePa_MaskDescription::EType(type), subType);
        // The wanted mask stands in m_OpenMask just for the duration of OnTypeSelected; an empty
        // description replaces it before the mask is selected.
        m_pControls->m_OpenMask = mask;
        m_pControls->OnTypeSelected(type, true);
        m_pControls->m_OpenMask = CSePa_MaskDescription();
        // Selects in the container directly, so the outcome does not hang on what the type change
        // emitted. Update comes last because it has to see both the selection and the active flag.
        m_Masks.SelectMask(mask);
        m_Masks.GetMask(mask).GetParam()->bActive = true;
        m_pControls->Update(0);
    }

    // Returns false if the window does not become active in Qt's default time. Callers assert on
    // it, since key presses and pointer positions mean little before the window is up.
    bool ShowWindow()
    {
        m_Window.show();
        m_Window.activateWindow();
        return QTest::qWaitForWindowActive(&m_Window);
    }

    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    QWidget m_Window;
    CSePa_MaskControls* m_pControls = nullptr;
};

} // namespace

// Starts the fixture's cases on a virtual screen. The skip keeps the test from starting another
// run when it is itself executed on X11.
TEST(SePaMaskControlsUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (MaskControlsOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The expected text carries the number of TEST_F cases in this fixture, so adding or removing
    // one means changing the 5. Skipped tests are not counted as passed by GoogleTest, so an inner
    // run that skips its cases does not produce this line.
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("SePaMaskControlsX11.*"),
                              QStringLiteral("[  PASSED  ] 5 tests"), 120000);
}

// Makes the same move onto the stack and away twice: with the standard page it must emit nothing,
// with the 3D page exactly one enter and one leave.
TEST_F(SePaMaskControlsX11, TheStackReportsThePointerOnlyOverThe3DPage)
{
    testing::internal::CaptureStdout();
    Choose(CSePa_MaskDescription::eSTANDARD, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ShowWindow());
    CSePa_TypeControlStack* stack = m_pControls->TypeStack();
    QSignalSpy enters(stack, &CSePa_TypeControlStack::SigEnter);
    QSignalSpy leaves(stack, &CSePa_TypeControlStack::SigLeave);
    // The layout has to give the stack a height first; otherwise the point at y 5 would not lie
    // inside it.
    ASSERT_TRUE(WaitForMaskControls([&] { return stack->height() > 10; }));
    QCursor::setPos(stack->mapToGlobal(QPoint(stack->width() / 2, 5)));
    // An absent signal cannot be waited for, so a fixed pause gives a wrong one time to arrive.
    QTest::qWait(200);
    QCursor::setPos(QPoint(1270, 1010));
    QTest::qWait(200);
    EXPECT_EQ(enters.count(), 0);
    EXPECT_EQ(leaves.count(), 0);

    testing::internal::CaptureStdout();
    Choose(CSePa_MaskDescription::e3D, 300);
    testing::internal::GetCapturedStdout();
    // Waits for the page switch and for the new height together, so that y 30 lies well within the
    // 3D page when the pointer is moved.
    ASSERT_TRUE(WaitForMaskControls([&] { return stack->currentIndex() == 4 && stack->height() > 100; }));
    QCursor::setPos(stack->mapToGlobal(QPoint(stack->width() / 2, 30)));
    ASSERT_TRUE(WaitForMaskControls([&] { return enters.count() == 1; }));
    EXPECT_EQ(leaves.count(), 0);
    QCursor::setPos(QPoint(1270, 1010));
    ASSERT_TRUE(WaitForMaskControls([&] { return leaves.count() == 1; }));
    // Leaving must not be followed by a second enter.
    EXPECT_EQ(enters.count(), 1);
}

TEST_F(SePaMaskControlsX11, HoveringTheOpenLightListHighlightsAndClosingClears)
{
    testing::internal::CaptureStdout();
    Choose(CSePa_MaskDescription::e3D, 300);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ShowWindow());
    GUI::CComboBox* lights = m_pControls->LightSelector();
    QSignalSpy highlights(m_pControls, &CSePa_MaskControls::SigHighlightLight);
    testing::internal::CaptureStdout();
    lights->showPopup();
    QAbstractItemView* list = lights->view();
    // The outcome is kept in a bool and asserted after the capture has ended. A failing ASSERT
    // here would return with stdout still captured, and GoogleTest aborts when the next capture
    // starts.
    const bool open = WaitForMaskControls([&] { return list->isVisible(); });
    if (open) {
        // Row 4 is the fifth entry and stands for light index 4. visualRect gives viewport
        // coordinates, so the viewport and not the list does the mapping to the screen.
        const QRect fifth = list->visualRect(list->model()->index(4, 0));
        QCursor::setPos(list->viewport()->mapToGlobal(fifth.center()));
    }
    // Skips the wait if the list never opened. The last signal is the one compared, as the pointer
    // may touch other rows on its way.
    const bool highlighted = open && WaitForMaskControls([&] {
        return !highlights.isEmpty() && highlights.last().at(0).toInt() == 4;
    });
    // Entering the image closes the list; closing clears the highlight.
    m_pControls->OnImageEntered();
    const bool closed = WaitForMaskControls([&] { return !list->isVisible(); });
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(open);
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(closed);
    ASSERT_FALSE(highlights.isEmpty());
    // The value -1 means that no light is highlighted.
    EXPECT_EQ(highlights.last().at(0).toInt(), -1);
    // Hovering selects nothing.
    EXPECT_EQ(m_pControls->m_iSelectedLight, 0);
}

TEST_F(SePaMaskControlsX11, TheUndoKeyActsLikeTheButton)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SelectivePainter]\nundo=U\nredo=R\n");
    file.close();
    CShortcutManager manager(path);
    manager.SetGroup(QStringLiteral("SelectivePainter"));
    m_pControls->SetupShortcuts(&manager);
    // The call with null must leave the installed keys in place: the key press further down still
    // has to trigger undo.
    m_pControls->SetupShortcuts(nullptr);

    testing::internal::CaptureStdout();
    m_Masks.tCreateMasks(QSize(4, 4));
    m_Masks.Prepare();
    Choose(CSePa_MaskDescription::eSTANDARD, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ShowWindow());
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    ASSERT_FALSE(m_pControls->UndoButton()->isEnabled());
    testing::internal::CaptureStdout();
    // The key goes to the window, not to the button, so it has to travel through the shortcut.
    // While the button is disabled it must emit nothing.
    QTest::keyClick(&m_Window, Qt::Key_U);
    const bool quietWhileDisabled = updates.isEmpty();
    // An undo point enables the button; the key then runs the undo step.
    m_Masks.StoreUndo(true);
    m_pControls->Update(0);
    const bool enabled = m_pControls->UndoButton()->isEnabled();
    QTest::keyClick(&m_Window, Qt::Key_U);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(quietWhileDisabled);
    EXPECT_TRUE(enabled);
    // The spy has watched both key presses, so a count of one also shows that the first press had
    // no late effect.
    ASSERT_EQ(updates.count(), 1);
    // The handler prints its own name, which shows that the key ended in OnUndo.
    EXPECT_NE(log.find("CSePa_MaskControls::OnUndo()"), std::string::npos);
    EXPECT_FALSE(m_pControls->RedoButton()->isEnabled());
}

TEST_F(SePaMaskControlsX11, TheSubTypeMenuOpensAboveThePointAndMovesTheEntry)
{
    testing::internal::CaptureStdout();
    m_Masks.tCreateMasks(QSize(4, 4));
    m_Masks.Prepare();
    Choose(CSePa_MaskDescription::eCOLORIZE, 500);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ShowWindow());
    const QPoint point(400, 600);
    QRect menuGeometry;
    QStringList visibleTexts;
    QTimer timer;
    timer.setSingleShot(true);
    // The menu is driven from a timer armed before the signal is emitted, because the results are
    // read as soon as the emit returns. The single shot starts itself again every 20 ms until a
    // popup exists, then records the menu and clicks the entry.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            timer.start(20);
            return;
        }
        menuGeometry = menu->geometry();
        for (QAction* action : menu->actions())
            if (action->isVisible())
                visibleTexts << action->text();
        for (QAction* action : menu->actions())
            if (action->data().toInt() == CSePa_MaskControls::eMENU_LAST)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    timer.start(20);
    testing::internal::CaptureStdout();
    emit m_pControls->SubTypeSelector()->SigContextMenu(1, point);
    testing::internal::GetCapturedStdout();
    // If no menu came up, the timer is still polling and has to be stopped.
    timer.stop();
    EXPECT_EQ(visibleTexts.size(), 7);
    // QRect::bottom() is top + height - 1. A menu 120 high above y 600 would have top 480 and
    // bottom 599, so adding 1 gives the point's own y.
    EXPECT_EQ(menuGeometry.bottom() + 1, point.y());
    EXPECT_EQ(menuGeometry.left(), point.x());
    // The entry at position 1 goes to the end and the ones behind it move up by one. The selected
    // mask 500 sits at position 0, which is why the current index stays 0.
    EXPECT_EQ(m_pControls->SubTypeOrder(CSePa_MaskDescription::eCOLORIZE),
              (QList<unsigned int>{0, 2, 3, 4, 5, 6, 7, 1}));
    EXPECT_EQ(m_pControls->SubTypeSelector()->currentIndex(), 0);
}

TEST_F(SePaMaskControlsX11, RenameAndRemoveAskTheirQuestions)
{
    testing::internal::CaptureStdout();
    m_Masks.tCreateMasks(QSize(4, 4));
    m_Masks.Prepare();
    Choose(CSePa_MaskDescription::eCOLORIZE, 502);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ShowWindow());
    QString asked;
    QTimer timer;
    timer.setSingleShot(true);
    // Polls until the input dialog is the active modal widget, notes the name it offers, then
    // enters a new one and accepts.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            asked = input->textValue();
            input->setTextValue(QStringLiteral("Sepia"));
            input->accept();
        } else {
            timer.start(20);
        }
    });
    timer.start(20);
    testing::internal::CaptureStdout();
    m_pControls->RenameSubItem(CSePa_MaskDescription::eCOLORIZE, 2);
    testing::internal::GetCapturedStdout();
    // Positions count from zero but the offered name counts from one, so position 2 gives the
    // suffix 3.
    EXPECT_EQ(asked, QStringLiteral("mask_colorize_3"));
    EXPECT_EQ(m_pControls->SubTypeName(CSePa_MaskDescription::eCOLORIZE, 2u), QStringLiteral("Sepia"));

    // Removal: "Nein" keeps the mask, "Ja" empties it.
    SSePa_MaskBufferParam* record = m_Masks.GetMask(m_Masks.GetSelectedMask()).GetParam();
    // Marks the mask as filled by hand, as nothing has been painted. The same record pointer is
    // read after each answer, so removal is expected to change the record in place.
    record->bOccupied = true;
    m_pControls->Update(0);
    bool answerYes = false;
    int questions = 0;
    // The rename handler has to go first. On finding no input dialog it would start the timer
    // again on each timeout, alongside the new handler.
    QObject::disconnect(&timer, nullptr, nullptr, nullptr);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget())) {
            ++questions;
            (answerYes ? box->yesButton() : box->noButton())->click();
        } else {
            timer.start(20);
        }
    });
    // "Nein" has to come first, since "Ja" clears the flag that both rounds check. The question
    // counter runs on across the rounds, hence 1 and then 2.
    for (bool yes : {false, true}) {
        answerYes = yes;
        timer.start(20);
        testing::internal::CaptureStdout();
        m_pControls->RemoveButton()->click();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(questions, yes ? 2 : 1);
        EXPECT_EQ(record->bOccupied, !yes);
    }
}
