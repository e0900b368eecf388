// The paint tool bar and the texture selector under a real X server (Xvfb):
// the pointer is warped by the server, so hover, enter and leave come through
// the platform; timers run in real time; keys reach the window's shortcuts.
// The test program runs itself again under xvfb-run with the xcb platform.

#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_selector.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"

#include "engine/runtime/mp_init.h"
#include "foundation/shortcuts.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/shell/xvfb_run.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

bool PainterToolsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

template <class F>
bool WaitForPainterTools(F condition, int timeoutMs = 5000)
{
    for (int waited = 0; !condition(); waited += 10) {
        if (waited >= timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

class SePaToolsX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PainterToolsOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        MP_UI_Init(nullptr, 2, 1280, 1024);
        QCursor::setPos(QPoint(1270, 1010));
    }
};

} // namespace

TEST(SePaToolsUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (PainterToolsOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("SePaToolsX11.*"),
                              QStringLiteral("[  PASSED  ] 3 tests"), 120000);
}

TEST_F(SePaToolsX11, HoveringAThumbnailShowsTheOpenButtonAfterHalfASecond)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 300);
    auto* thumbnail = new CSePa_TextureThumbnail(0, &window);
    thumbnail->SetSize(QSize(110, 100));
    thumbnail->move(50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CSePa_ThumbnailButton* open = thumbnail->Button(CSePa_TextureThumbnail::eBUTTON_OPEN);

    // Timed from the move itself: a late poll of the timer cannot shorten the delay seen.
    QElapsedTimer clock;
    clock.start();
    QCursor::setPos(thumbnail->mapToGlobal(QPoint(30, 50)));
    ASSERT_TRUE(WaitForPainterTools([&] { return open->m_pShowTimer->isActive() || open->m_bVisible; }));
    ASSERT_TRUE(WaitForPainterTools([&] { return open->m_bVisible; }));
    EXPECT_GE(clock.elapsed(), 400);

    // over the open button: hovered, with its tooltip
    QCursor::setPos(thumbnail->mapToGlobal(open->m_rect.center()));
    ASSERT_TRUE(WaitForPainterTools([&] { return open->m_iState == 1; }));
    EXPECT_TRUE(open->m_bToolTipShown);
    ASSERT_TRUE(WaitForPainterTools([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), open->m_strToolTip);
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("<H4><p>")));

    // a click opens load and save at once (no delete for an unused slot)
    QTest::mouseClick(thumbnail, Qt::LeftButton, Qt::NoModifier, open->m_rect.center());
    EXPECT_FALSE(open->m_bVisible);
    EXPECT_TRUE(thumbnail->Button(CSePa_TextureThumbnail::eBUTTON_LOAD)->m_bVisible);
    EXPECT_FALSE(thumbnail->Button(CSePa_TextureThumbnail::eBUTTON_DELETE)->m_bVisible);
    // leaving keeps the open arrangement
    QCursor::setPos(QPoint(1270, 1010));
    QTest::qWait(700);
    EXPECT_TRUE(thumbnail->Button(CSePa_TextureThumbnail::eBUTTON_LOAD)->m_bVisible);
    EXPECT_TRUE(thumbnail->Button(CSePa_TextureThumbnail::eBUTTON_CLOSE)->m_bVisible);
}

TEST_F(SePaToolsX11, LeavingTheDatabasePanelFoldsItAfterHalfASecond)
{
    CSePa_Selector selector;
    selector.setGeometry(50, 50, 1000, 900);
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    CSePa_TextureDatabaseControls* db = selector.DatabaseControls();
    const QPoint inside = db->mapToGlobal(QPoint(db->width() / 2, db->height() / 2));
    const QPoint outside = selector.mapToGlobal(QPoint(selector.width() / 2, 20));

    QCursor::setPos(db->DatabaseButton()->mapToGlobal(db->DatabaseButton()->rect().center()));
    QTest::qWait(50);
    QTest::mouseClick(db->DatabaseButton(), Qt::LeftButton);
    ASSERT_TRUE(db->SetControlsShown());

    // out and back within 500 ms: still open afterwards
    QCursor::setPos(outside);
    ASSERT_TRUE(WaitForPainterTools([&] { return db->HideTimer()->isActive(); }));
    QTest::qWait(150);
    QCursor::setPos(inside);
    ASSERT_TRUE(WaitForPainterTools([&] { return !db->HideTimer()->isActive(); }));
    QTest::qWait(700);
    EXPECT_TRUE(db->SetControlsShown());
    EXPECT_EQ(db->LoadCapsule()->currentIndex(), 1);

    // out for good: folded after 500 ms (timed from the move)
    QElapsedTimer clock;
    clock.start();
    QCursor::setPos(outside);
    ASSERT_TRUE(WaitForPainterTools([&] { return db->HideTimer()->isActive() || !db->SetControlsShown(); }));
    ASSERT_TRUE(WaitForPainterTools([&] { return !db->SetControlsShown(); }));
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(db->LoadCapsule()->currentIndex(), 0);
    EXPECT_TRUE(db->DatabaseButton()->isEnabled());
}

TEST_F(SePaToolsX11, EscapeAndTheGroupsKeysDrivePainting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SelectivePainter]\npaintModeAdd=A\npaintModePick=P\nbrushSizePlusBFast=Shift+Up\n");
    file.close();
    CShortcutManager manager(path);

    CSelectivePainter owner(nullptr, CSelectivePainter::eCONTAINERS_ONLY);
    CSePa_Painter painter;
    CSePa_MaskContainer masks;
    masks.SelectMask(CSePa_MaskDescription(CSePa_MaskDescription::eSTANDARD, 0));
    owner.SetPainter(&painter);
    owner.SetMaskContainer(&masks);
    // the bar in a plain window (the painter's dialog would close on Escape itself)
    QWidget window;
    window.setGeometry(20, 20, 1200, 200);
    auto* controls = new CSePa_PaintControls(&owner);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(controls);
    owner.SetPaintControls(controls);
    owner.SetupShortcuts(&manager);
    QSignalSpy updates(controls, &CSePa_PaintControls::SigUpdate);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Escape without an active mode does nothing
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(updates.isEmpty());
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(painter.Mode(), CSePa_Painter::eMODE_ADD);
    EXPECT_TRUE(controls->PaintModeButton(0)->isChecked());
    // the fast key: Shift held alone makes the step ten times larger
    controls->SizeSlider()->SetValue(500, true);
    QTest::keyClick(&window, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(controls->SizeSlider()->GetValue(), 550);

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(painter.Mode(), CSePa_Painter::eMODE_INACTIVE);
    EXPECT_EQ(controls->PaintModeGroup()->GetSelectedId(), -1);
    EXPECT_EQ(updates.last().at(0).toUInt(), 0u);
    const int count = int(updates.count());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(updates.count(), count);
    QTest::keyClick(&window, Qt::Key_P);
    EXPECT_EQ(painter.Mode(), CSePa_Painter::eMODE_PICK);
    EXPECT_EQ(updates.last().at(0).toUInt(), 8u);
}
