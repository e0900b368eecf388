// The crop window on a real X screen of 1920 x 1080 (Xvfb): the handle unit
// and window size of that screen class, the arrow keys as window shortcuts
// pressed on the real keyboard, and the crop rectangle dragged with the real
// pointer. The test program runs itself again under xvfb-run.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include "foundation/shortcuts.h"
#include "gui/tools/crop/crop_controls.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QShortcut>

#include <functional>

namespace {

bool CropOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// xdotool moves the real pointer, presses its button and the real keys.
bool CropXdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Lets events in until done() holds or limitMs passed; done()'s last answer.
bool CropWaitFor(const std::function<bool()>& done, int limitMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QTest::qWait(10);
    return done();
}

class CropX11 : public TestSupport::CCalcWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        if (CropOnX11())
            CCalcWindowTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        if (CropOnX11())
            CCalcWindowTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        if (!CropOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        CCalcWindowTest::SetUp();
    }
    void TearDown() override
    {
        if (!CropOnX11())
            return;
        if (crop() && crop()->isVisible())
            crop()->hide();
        CCalcWindowTest::TearDown();
    }

    CCropWindow* crop() { return window().m_pCropWindow; }
    CCropSelection* selection() { return crop()->m_pLabel->m_pSelection; }
    const Helper::CClampedRect& cropRect() { return selection()->m_rectCrop; }
    QPoint HandlePos(int i) { return selection()->m_pHandles[i]->m_Position; }

    // Runs the window's modal loop with action called once it is active.
    SCropResult RunActive(std::function<void(CCropWindow*)> action)
    {
        TestSupport::AnswerNextModal([action](QWidget* modal) {
            auto* w = dynamic_cast<CCropWindow*>(modal);
            ASSERT_NE(w, nullptr);
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            action(w);
            if (w->isVisible())
                w->OnReject();
        });
        return crop()->Show(0);
    }
    bool PointerTo(QPoint labelPos)
    {
        const QPoint g = crop()->m_pLabel->mapToGlobal(labelPos);
        return CropXdo({ QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()) });
    }
    // Presses the real button on the handle, drags in steps to the label
    // position to and lets go there.
    void PointerDrag(int handle, QPoint to)
    {
        const QPoint from = HandlePos(handle);
        ASSERT_TRUE(PointerTo(from + QPoint(200, 200)));
        QTest::qWait(30);
        ASSERT_TRUE(PointerTo(from));
        ASSERT_TRUE(CropWaitFor([&] { return selection()->m_pHandles[handle]->m_bHover; })) << handle;
        ASSERT_TRUE(CropXdo({ QStringLiteral("mousedown"), QStringLiteral("1") }));
        ASSERT_TRUE(CropWaitFor([&] { return selection()->m_pHandles[handle]->m_bDragging; })) << handle;
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(PointerTo(from + (to - from) * step / 4));
            QTest::qWait(30);
        }
        ASSERT_TRUE(CropXdo({ QStringLiteral("mouseup"), QStringLiteral("1") }));
        ASSERT_TRUE(CropWaitFor([&] { return !selection()->m_pHandles[handle]->m_bDragging; })) << handle;
    }
    // Presses key (xdotool's name) on the real keyboard and waits for the
    // crop's top-left corner to move by delta.
    bool KeyMoves(const QString& key, QPoint delta)
    {
        const QPoint before = cropRect().GetRect().topLeft();
        if (!CropXdo({ QStringLiteral("key"), key }))
            return false;
        return CropWaitFor([&] { return cropRect().GetRect().topLeft() == before + delta; });
    }
};

} // namespace

TEST(CropWindowUnderXvfb, RunsOnAFullHdScreen)
{
    if (CropOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("CropX11.*"),
                              QStringLiteral("[  PASSED  ] 3 tests"));
}

TEST_F(CropX11, FullHdScreenGivesHandleUnitFourAndAFixedWindow)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
    EXPECT_EQ(crop()->m_iHandleSize, 4);
    EXPECT_EQ(selection()->MinimumSide(), 52);
    MakeSeries(3);
    crop()->Reset(true, false);
    crop()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(crop()));
    EXPECT_EQ(crop()->size(), QSize(1536, 864));
    // without the Windows fixed-size hint the fixed size keeps it
    crop()->resize(700, 400);
    QTest::qWait(50);
    EXPECT_EQ(crop()->size(), QSize(1536, 864));
    // the picture lies inside the label, 2u from its sides
    const Helper::CClampedRect& image = selection()->m_rectImage;
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_GE(image.Left(), 2 * 4);
    EXPECT_GE(image.Top(), 2 * 4);
    EXPECT_LE(image.Right(), crop()->m_pLabel->width() - 2 * 4);
    EXPECT_LE(image.Bottom(), crop()->m_pLabel->height() - 2 * 4);
}

TEST_F(CropX11, ArrowKeysMoveTheCropFromAnyControlOfTheActiveWindow)
{
    // the shipped key table, as the main window hands it over at start-up
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString table = dir.filePath(QStringLiteral("shortcuts.ini"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO_SOURCE_DIR "/resources/settings/shortcuts.ini"), table));
    if (crop()->m_pLabel->findChildren<QShortcut*>().isEmpty()) {
        CShortcutManager manager(table);
        crop()->SetUpShortcuts(&manager);
    }
    ASSERT_EQ(crop()->m_pLabel->findChildren<QShortcut*>().size(), 12);
    MakeSeries(3);
    crop()->Reset(true, false);
    bool moved[5] = {};
    bool labelFocused = true;
    const SCropResult r = RunActive([&](CCropWindow* w) {
        w->SetAspect(CAspectRatio::eFREE);
        Helper::CClampedRectF rel;
        rel.Set(0.2f, 0.2f, 0.5f, 0.5f);
        selection()->SetRelativeRect(rel);
        w->Refresh(3);
        // the focus on a button of the top bar, not on the picture
        w->m_pTopControls->m_pCenterMarkButton->setFocus();
        QTest::qWait(50);
        labelFocused = w->m_pLabel->hasFocus();
        moved[0] = KeyMoves(QStringLiteral("Right"), QPoint(1, 0));
        moved[1] = KeyMoves(QStringLiteral("shift+Right"), QPoint(5, 0));
        moved[2] = KeyMoves(QStringLiteral("ctrl+Right"), QPoint(10, 0));
        moved[3] = KeyMoves(QStringLiteral("ctrl+Down"), QPoint(0, 10));
        moved[4] = KeyMoves(QStringLiteral("shift+Up"), QPoint(0, -5));
        w->OnAccept();
    });
    EXPECT_FALSE(labelFocused);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(moved[i]) << i;
    ASSERT_EQ(r.eResult, GUI::CDialog::eACCEPTED);
    EXPECT_TRUE(r.settings.bCropUsed);
    // after the window closed the keys reach the main window, not the crop
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    const QRect before = cropRect().GetRect();
    ASSERT_TRUE(CropXdo({ QStringLiteral("key"), QStringLiteral("Right") }));
    QTest::qWait(200);
    EXPECT_EQ(cropRect().GetRect(), before);
}

TEST_F(CropX11, RealPointerDragsStopAtTheMinimumAndMoveTheRectangle)
{
    MakeSeries(3);
    crop()->Reset(true, false);
    const int m = 52;
    QRect narrowed, lowered, shifted, before;
    bool clearedInside = false, keptOutside = false;
    const SCropResult r = RunActive([&](CCropWindow* w) {
        w->SetAspect(CAspectRatio::eFREE);
        const Helper::CClampedRect& image = selection()->m_rectImage;
        // the right edge dragged past the left one stops m from it
        PointerDrag(7, QPoint(image.Left() + 5, HandlePos(7).y()));
        narrowed = cropRect().GetRect();
        // the bottom edge up to the middle of the picture
        const int middle = (image.Top() + image.Bottom()) / 2;
        PointerDrag(5, QPoint(HandlePos(5).x(), middle));
        lowered = cropRect().GetRect();
        // the whole rectangle by (40, 30)
        before = lowered;
        PointerDrag(CCropSelection::eMOVE_HANDLE, HandlePos(CCropSelection::eMOVE_HANDLE) + QPoint(40, 30));
        shifted = cropRect().GetRect();
        // a real double click beside the rectangle keeps it, inside clears it
        const QPoint outside = QPoint(shifted.right() + 60, shifted.center().y());
        ASSERT_TRUE(PointerTo(outside));
        QTest::qWait(50);
        ASSERT_TRUE(CropXdo({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("1") }));
        QTest::qWait(200);
        keptOutside = selection()->HasCrop();
        ASSERT_TRUE(PointerTo(shifted.center()));
        QTest::qWait(50);
        ASSERT_TRUE(CropXdo({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("1") }));
        clearedInside = CropWaitFor([this] { return !selection()->HasCrop(); });
        w->OnReject();
    });
    EXPECT_EQ(r.eResult, GUI::CDialog::eREJECTED);
    ASSERT_FALSE(narrowed.isNull());
    EXPECT_EQ(narrowed.right() - narrowed.left(), m);
    EXPECT_EQ(lowered.left(), narrowed.left());
    EXPECT_EQ(lowered.right(), narrowed.right());
    EXPECT_NEAR(lowered.bottom(), (selection()->m_rectImage.Top() + selection()->m_rectImage.Bottom()) / 2, 1);
    EXPECT_EQ(shifted.topLeft(), before.topLeft() + QPoint(40, 30));
    EXPECT_EQ(shifted.size(), before.size());
    EXPECT_TRUE(keptOutside);
    EXPECT_TRUE(clearedInside);
    EXPECT_FALSE(crop()->m_Settings.bCropUsed);
}
