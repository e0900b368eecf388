// The painter window's centre and side panels on an offscreen owner: the
// chooser pages and the Escape key, the mask display's opacity override,
// colours and gradient, the navigation panel and the close button.

#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_color_wheel.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selector.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "engine/runtime/mp_init.h"
#include "foundation/shortcuts.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/hdr_collapsible.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Builds the five panels by hand on one painter window and connects them as the tests need. gtest
// makes a new fixture for each test, so no panel state passes from one test to the next.
class SePaPanels : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        // 400 x 300 pixels with three values each make 360000 entries. The vector gets its full
        // size before its data pointer goes into the image reference; growing it later could move
        // the block and leave that pointer dangling.
        m_Pixels.assign(size_t(400) * 300 * 3, 0x4000);
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        m_Owner.SetResultImage(Helper::SImageDataRef(m_Pixels.data(), QSize(400, 300)));
        // gtest allows one stdout capture at a time, so each CaptureStdout here is closed by its
        // GetCapturedStdout before the next one starts. A nested capture would abort the run.
        testing::internal::CaptureStdout();
        auto* layout = new QHBoxLayout(&m_Owner);
        m_pPaint = new CSePa_PaintControls(&m_Owner);
        m_pCentral = new CSePa_CentralControls(&m_Owner, &m_Owner);
        m_pMain = new CSePa_MainControls(&m_Owner, &m_Owner);
        m_pDisplay = new CSePa_MaskDisplayControls(&m_Owner, &m_Owner);
        m_pPage = new CSePa_PageControls(&m_Owner, &m_Owner);
        testing::internal::GetCapturedStdout();
        layout->addWidget(m_pPaint);
        layout->addWidget(m_pCentral);
        layout->addWidget(m_pMain);
        layout->addWidget(m_pDisplay);
        layout->addWidget(m_pPage);
        m_Owner.SetPaintControls(m_pPaint);
        m_Owner.SetCentralControls(m_pCentral);
        m_Owner.SetMaskDisplayControls(m_pDisplay);
        // The central controls only emit the stop request; this connection is what lets it reach
        // the paint controls. OpeningTheWheelEndsTheBrushModeFirst depends on it.
        QObject::connect(m_pCentral, &CSePa_CentralControls::SigStopPainting, m_pPaint,
                         &CSePa_PaintControls::OnStopPainting);
        m_Owner.resize(1600, 700);
    }

    void TearDown() override
    {
        // The layout made the panels children of m_Owner, so they are deleted inside its
        // destructor. The owner's pointers to them are cleared while everything is still alive.
        m_Owner.SetPaintControls(nullptr);
        m_Owner.SetCentralControls(nullptr);
        m_Owner.SetMaskDisplayControls(nullptr);
    }

    // Window shortcuts fire only in the active window, so tests that send keys wait here first. A
    // false result means activation timed out, and the callers assert on it.
    bool ShowActive()
    {
        m_Owner.show();
        m_Owner.activateWindow();
        return QTest::qWaitForWindowActive(&m_Owner);
    }

    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testing::internal::CaptureStdout();
        // The key goes to the widget that has the focus, as a real key press would, or to the
        // window itself when nothing has it.
        QTest::keyClick(m_Owner.focusWidget() ? m_Owner.focusWidget() : static_cast<QWidget*>(&m_Owner), key,
                        modifiers);
        QApplication::processEvents();
        testing::internal::GetCapturedStdout();
    }

    // Declared before m_Owner and therefore destroyed after it, so the pixels outlive the window
    // that was given a reference to them.
    std::vector<unsigned short> m_Pixels;
    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    CSePa_PaintControls* m_pPaint = nullptr;
    CSePa_CentralControls* m_pCentral = nullptr;
    CSePa_MainControls* m_pMain = nullptr;
    CSePa_MaskDisplayControls* m_pDisplay = nullptr;
    CSePa_PageControls* m_pPage = nullptr;
};

TEST_F(SePaPanels, EscapeStepsBackFromEachChooserBeforeItClosesThePainter)
{
    ASSERT_TRUE(ShowActive());
    // With the panel's shortcut off on the image page, the key is left to the dialog's own Escape
    // handling.
    EXPECT_FALSE(m_pCentral->EscShortcut()->isEnabled());
    struct
    {
        int page;
        bool wheel;
    } const cases[] = {{CSePa_CentralControls::ePAGE_SELECTOR, false}, {CSePa_CentralControls::ePAGE_COLORWHEEL, true}};
    // Each round ends back on the image page, which is where the next one has to start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // A new spy per round keeps the count of two below independent of the round before.
        QSignalSpy updates(m_pCentral, &CSePa_CentralControls::SigUpdate);
        if (c.wheel)
            m_pCentral->OnOpenColorWheel(7, QColor(10, 20, 30));
        else
            m_pCentral->OnOpenSelector(805);
        EXPECT_EQ(m_pCentral->CurrentPage(), c.page);
        EXPECT_EQ(m_Owner.GetCentralPageIndex(), c.page);
        EXPECT_TRUE(m_pCentral->EscShortcut()->isEnabled());
        // the window's own close does nothing while a chooser is open
        m_Owner.reject();
        EXPECT_TRUE(m_Owner.isVisible());

        PressKey(Qt::Key_Escape);
        EXPECT_TRUE(m_Owner.isVisible());
        EXPECT_EQ(m_pCentral->CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);
        EXPECT_FALSE(m_pCentral->EscShortcut()->isEnabled());
        // One update comes from opening the chooser and one from Escape closing it.
        ASSERT_EQ(updates.count(), 2);
        EXPECT_EQ(updates.last().at(0).toUInt(), 0u);
    }
    // Closing a chooser does not wipe it: the wheel keeps its id and colour, and the selector
    // keeps 805 although the wheel was opened after it.
    EXPECT_EQ(m_pCentral->ColorWheel()->GetColorId(), 7);
    EXPECT_EQ(m_pCentral->ColorWheel()->GetCurrentColor(), QColor(10, 20, 30));
    EXPECT_EQ(m_pCentral->Selector()->GetCurrentSelection(), 805);

    // on the image page Escape is the window's: it closes the painter
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(m_Owner.isVisible());
    // Rejected tells this way out from the close button, which ends with Accepted.
    EXPECT_EQ(m_Owner.result(), QDialog::Rejected);
}

TEST_F(SePaPanels, TheWheelsCloseSignalReturnsToTheImage)
{
    m_pCentral->OnOpenColorWheel(1, Qt::red);
    // The spy starts after the wheel is open, so the single update counted below belongs to the
    // close.
    QSignalSpy updates(m_pCentral, &CSePa_CentralControls::SigUpdate);
    emit m_pCentral->ColorWheel()->SigClose();
    EXPECT_EQ(m_pCentral->CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);
    EXPECT_FALSE(m_pCentral->EscShortcut()->isEnabled());
    ASSERT_EQ(updates.count(), 1);
    m_pCentral->OnOpenSelector(800);
    emit m_pCentral->Selector()->SigClose();
    EXPECT_EQ(m_pCentral->CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);
}

TEST_F(SePaPanels, OpeningTheWheelEndsTheBrushModeFirst)
{
    testing::internal::CaptureStdout();
    QTest::mouseClick(m_pPaint->PaintModeButton(0), Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_ADD);
    std::vector<int> order;
    // The entry tells both the signal and the mode it met: a stop adds -1 if painting has ended or
    // 1 if not, an update adds 0 or 2. The fixture's connection is older, so its slot runs before
    // this one.
    QObject::connect(m_pCentral, &CSePa_CentralControls::SigStopPainting, m_pCentral, [&] {
        order.push_back(m_Painter.Mode() == CSePa_Painter::eMODE_INACTIVE ? -1 : 1);
    });
    QObject::connect(m_pCentral, &CSePa_CentralControls::SigUpdate, m_pCentral, [&] {
        order.push_back(m_Painter.Mode() == CSePa_Painter::eMODE_INACTIVE ? 0 : 2);
    });
    testing::internal::CaptureStdout();
    m_pCentral->OnOpenColorWheel(2, Qt::blue);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Painter.Mode(), CSePa_Painter::eMODE_INACTIVE);
    EXPECT_FALSE(m_pPaint->PaintModeButton(0)->isChecked());
    // the stop comes before the repaint request, which finds the mode ended
    ASSERT_EQ(order.size(), 2u);
    // A 0 in second place can only be an update that found the mode inactive; an update sent too
    // early would have left a 2.
    EXPECT_EQ(order[1], 0);
}

TEST_F(SePaPanels, ResetLeavesTheViewWithoutAnImageUntilTheNextFullUpdate)
{
    m_pCentral->Image()->resize(400, 300);
    m_pCentral->Image()->UpdateDisplayImage();
    ASSERT_FALSE(m_pCentral->Image()->GetDisplayImage().isNull());
    // An open chooser gives Reset a page to leave as well as an image to drop.
    m_pCentral->OnOpenSelector(801);
    testing::internal::CaptureStdout();
    m_pCentral->Reset();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_pCentral->Image()->GetDisplayImage().isNull());
    EXPECT_EQ(m_pCentral->CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);
    EXPECT_FALSE(m_pCentral->EscShortcut()->isEnabled());
    // No new result image is set here: the owner still has its own, and a full update is enough to
    // build the display image again.
    m_pCentral->Image()->UpdateDisplayImage();
    EXPECT_FALSE(m_pCentral->Image()->GetDisplayImage().isNull());
}

TEST_F(SePaPanels, OpacityKeyTogglesTheOverridesAndDisablesTheSlider)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    {
        // The inner scope closes the file, which flushes it to disk before the shortcut manager is
        // given the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SelectivePainter]\ntoggleMaskOpacity=O\n");
    }
    CShortcutManager manager(path);
    m_Owner.SetupShortcuts(&manager);
    // One configured key yields two shortcuts, the plain one and the one with Shift.
    ASSERT_EQ(m_pDisplay->findChildren<QShortcut*>().size(), 2);
    ASSERT_TRUE(ShowActive());

    m_pDisplay->OpacitySlider()->SetValueRel(0.3f, false);
    // The slider may land slightly off 0.3, so the later checks compare with the value it really
    // stored.
    const float chosen = m_pDisplay->m_fMaskOpacity;
    ASSERT_NEAR(chosen, 0.3f, 0.011f);
    QSignalSpy updates(m_pDisplay, &CSePa_MaskDisplayControls::SigUpdate);
    auto key = [&](Qt::KeyboardModifiers modifiers) {
        PressKey(Qt::Key_O, modifiers);
        // The slider's enabled state is read only after this refresh, so each press is followed by
        // one.
        m_pDisplay->UpdateControls();
    };

    key(Qt::NoModifier);
    EXPECT_FLOAT_EQ(m_pDisplay->GetDisplayOpacity(), 0.0f);
    EXPECT_FALSE(m_pDisplay->OpacitySlider()->isEnabled());
    key(Qt::NoModifier);
    EXPECT_FLOAT_EQ(m_pDisplay->GetDisplayOpacity(), chosen);
    EXPECT_TRUE(m_pDisplay->OpacitySlider()->isEnabled());

    // plain, then Shift: straight from the 0.0 to the 1.0 override
    key(Qt::NoModifier);
    key(Qt::ShiftModifier);
    EXPECT_TRUE(m_pDisplay->m_bOpacityOverride);
    EXPECT_FLOAT_EQ(m_pDisplay->GetDisplayOpacity(), 1.0f);
    EXPECT_FALSE(m_pDisplay->OpacitySlider()->isEnabled());
    key(Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(m_pDisplay->GetDisplayOpacity(), chosen);
    // Five presses give five updates, one each, including those that switch an override off.
    EXPECT_EQ(updates.count(), 5);
    for (const QList<QVariant>& u : updates)
        EXPECT_EQ(u.at(0).toUInt(), 0u);
    // The overrides never write to the chosen opacity, which is why switching them off can bring
    // it back.
    EXPECT_FLOAT_EQ(m_pDisplay->m_fMaskOpacity, chosen);
}

TEST_F(SePaPanels, ColourButtonsAndTheGrooveGradient)
{
    m_pDisplay->UpdateOpacityGradient();
    EXPECT_EQ(m_pDisplay->OpacityGradient(), QStringLiteral("stop:0 #3f3f3f, stop:1 #a8a818"));
    EXPECT_TRUE(m_pDisplay->ColorButton(3)->isChecked());

    QSignalSpy updates(m_pDisplay, &CSePa_MaskDisplayControls::SigUpdate);
    // Button 3 is already checked, so clicking it changes nothing and must not ask for a repaint.
    QTest::mouseClick(m_pDisplay->ColorButton(3), Qt::LeftButton);
    EXPECT_EQ(updates.count(), 0);
    QTest::mouseClick(m_pDisplay->ColorButton(0), Qt::LeftButton);
    EXPECT_EQ(m_pDisplay->m_iMaskColor, 0);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.last().at(0).toUInt(), 0u);
    m_pDisplay->UpdateControls();
    EXPECT_EQ(m_pDisplay->OpacityGradient(), QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    EXPECT_TRUE(m_pDisplay->ColorButton(0)->isChecked());
    EXPECT_FALSE(m_pDisplay->ColorButton(3)->isChecked());

    // Colour, override and opacity are all away from their defaults by now, so Clear has to
    // restore each one: colour 3, no override and 0.5.
    m_pDisplay->m_bOpacityOverride = true;
    m_pDisplay->m_fMaskOpacity = 0.9f;
    testing::internal::CaptureStdout();
    m_Owner.Clear();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_pDisplay->m_iMaskColor, 3);
    EXPECT_TRUE(m_pDisplay->ColorButton(3)->isChecked());
    EXPECT_FALSE(m_pDisplay->m_bOpacityOverride);
    EXPECT_FLOAT_EQ(m_pDisplay->GetDisplayOpacity(), 0.5f);
    EXPECT_NEAR(m_pDisplay->OpacitySlider()->GetValueRel(), 0.5f, 0.011f);
}

TEST_F(SePaPanels, RadarGroupOpensExpandedWithoutAStoredState)
{
    // Closed first, so that the open state below can only come from Init.
    m_pMain->Collapsible()->setOpened(false);
    ASSERT_FALSE(m_pMain->Collapsible()->IsOpened());
    m_pMain->Init();
    EXPECT_TRUE(m_pMain->Collapsible()->IsOpened());
}

TEST_F(SePaPanels, ZoomRowDrivesTheViewAndPanelsFollowThePage)
{
    ASSERT_TRUE(ShowActive());
    m_pCentral->Image()->UpdateDisplayImage();
    m_pMain->ZoomSlider()->SetValueRel(0.6f, false);
    EXPECT_NEAR(m_pCentral->Image()->GetZoomRel(), 0.6f, 0.011f);
    m_pMain->ZoomSlider()->SetValueRel(0.0f, true);
    m_pMain->Update(0);
    // The slider is compared with the view's own zoom and not with a fixed number: after an update
    // the two have to agree.
    EXPECT_NEAR(m_pMain->ZoomSlider()->GetValueRel(), m_pCentral->Image()->GetZoomRel(), 0.011f);
    EXPECT_TRUE(m_pMain->isEnabled());

    m_pCentral->OnOpenColorWheel(1, Qt::green);
    m_pMain->Update(0);
    EXPECT_FALSE(m_pMain->isEnabled());
    // Back on the image page, the page no longer disables the panel. If the pick mode did not
    // count, the next update would enable it again.
    m_pCentral->OnCloseCentralControls();
    m_Painter.SetActive(CSePa_Painter::eMODE_PICK_MASK, 0);
    m_pMain->Update(0);
    EXPECT_FALSE(m_pMain->isEnabled());
}

TEST_F(SePaPanels, CloseButtonAcceptsThePainter)
{
    ASSERT_TRUE(ShowActive());
    QTest::mouseClick(m_pPage->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(m_Owner.isVisible());
    EXPECT_EQ(m_Owner.result(), QDialog::Accepted);
}

} // namespace
