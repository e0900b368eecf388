// The painter's image view and colour wheel under a real X server (Xvfb):
// the pointer is warped by the server, so enter and leave come through the
// platform's event path, override cursors are real, and the zoom shortcuts of
// the group "SelectivePainter" fire on key presses in an active window.
// The test program runs itself again under xvfb-run with the xcb platform.

#include "gui/tools/selectivepainter/sepa_color_wheel.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_init.h"
#include "foundation/cursors.h"
#include "foundation/shortcuts.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Decides which half of the program runs: on another platform the launcher case starts the child
// run and the fixture's cases skip, with xcb it is the other way round.
bool PainterViewsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Processes events until the condition holds or the time is up.
template <class F>
bool WaitForPainterViews(F condition, int timeoutMs = 5000)
{
    // The condition is tested before each wait, so one that already holds returns without
    // processing events. Only the nominal 20 ms steps are counted: the default 5000 gives 250
    // waits and 251 tests, and slow event handlers make the real time longer.
    for (int waited = 0; !condition(); waited += 20) {
        if (waited >= timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

class SePaPainterViewsX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here keeps the test body from running, but gtest still calls TearDown, which
        // therefore has to work without a prepared fixture.
        if (!PainterViewsOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        MP_UI_Init(nullptr, 2, 1280, 1024);
        LoadCursors();
        // Three values per pixel, 24 million in all; size_t comes first so that the product is not
        // formed in int.
        m_Pixels.assign(size_t(4000) * 2000 * 3, 0x4000);
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetResultImage(Helper::SImageDataRef(m_Pixels.data(), QSize(4000, 2000)));
    }
    void TearDown() override
    {
        // Override cursors form a stack for the whole application. One left over would make the
        // next case's waits for a cursor, or for none, end on old state.
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
    }

    // Declared first and so destroyed last: m_Owner is given a pointer into these pixels.
    std::vector<unsigned short> m_Pixels;
    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
};

} // namespace

TEST(SePaPainterViewsUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (PainterViewsOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The expected text holds the number of the fixture's cases, so it changes when one is added
    // or removed. gtest does not count skipped cases as passed, so a child run that skips them
    // cannot produce it.
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("SePaPainterViewsX11.*"),
                              QStringLiteral("[  PASSED  ] 4 tests"), 120000);
}

TEST_F(SePaPainterViewsX11, PointerEnteringAndLeavingSetsAndRestoresThePipette)
{
    // the pointer starts outside the window
    QCursor::setPos(QPoint(1200, 1000));
    CSePa_Image view(&m_Owner);
    view.setGeometry(100, 100, 800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.UpdateDisplayImage();
    // Lets pending events settle before the spies are attached, so that they count only what
    // happens from here on.
    QTest::qWait(100);
    QSignalSpy entered(&view, &CSePa_Image::SigImageEntered);
    QSignalSpy updates(&view, &CSePa_Image::SigUpdate);
    m_Painter.SetActive(CSePa_Painter::eMODE_PICK, 0);

    QCursor::setPos(view.mapToGlobal(QPoint(400, 300)));
    ASSERT_TRUE(WaitForPainterViews([&] { return entered.count() >= 1; }));
    ASSERT_TRUE(WaitForPainterViews([&] { return view.mapFromGlobal(QCursor::pos()) == QPoint(400, 300); }));
    view.UpdateCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Copies of a QPixmap share their cache key, so equal keys mean the very same pixmap and not
    // one that merely looks alike.
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(), g_CursorPipette.pixmap().cacheKey());
    for (int i = 0; i < CSePa_Image::kLightCount; ++i)
        EXPECT_TRUE(view.GetLightHandle(i)->m_bVisible);

    // out of the window: the leave restores the cursor and hides the handles
    QCursor::setPos(view.mapToGlobal(QPoint(900, 700)));
    // The target is 100 pixels beyond the right and lower edges of the 800 x 600 view, yet still
    // on the 1280 x 1024 screen.
    ASSERT_TRUE(WaitForPainterViews([] { return QApplication::overrideCursor() == nullptr; }));
    EXPECT_FALSE(view.GetLightHandle(0)->m_bVisible);
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(updates.last().at(0).toUInt(), 4u);
    EXPECT_EQ(view.GetMousePos(), QPoint(-1, -1));
}

TEST_F(SePaPainterViewsX11, ZoomShortcutsOfTheGroupZoomTheView)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[SelectivePainter]\nzoomIn=Qt::Key_Plus\nzoomOut=Qt::Key_Minus\nzoom1To1=Ctrl+1\n");
    // QFile buffers its writes; closing brings them to the file before the manager is given the
    // path.
    file.close();
    CShortcutManager manager(path);
    manager.SetGroup(QStringLiteral("SelectivePainter"));

    CSePa_Image view(&m_Owner);
    view.setGeometry(100, 100, 800, 600);
    ConnectZoomShortcuts(&view, &manager);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.UpdateDisplayImage();

    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_NEAR(view.GetZoom(), 1.1f, 1e-5);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_NEAR(view.GetZoom(), 1.0f, 1e-5);
    QTest::keyClick(&view, Qt::Key_1, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view.GetZoom(), view.GetZoomForPixelScale(1.0f));

    // no manager, or a target without the slots' widget: nothing connected
    CSePa_Image other(&m_Owner);
    EXPECT_NO_THROW(ConnectZoomShortcuts(&other, nullptr));
    QObject plain;
    EXPECT_NO_THROW(ConnectZoomShortcuts(&plain, &manager));
}

TEST_F(SePaPainterViewsX11, WheelPipetteFollowsThePointer)
{
    CSePa_ColorWheel wheel;
    wheel.setGeometry(100, 100, 400, 440);
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel));
    CSePa_ColorWheelLabel* label = wheel.GetLabel();
    // The points below rest on this radius: with a centre at least 134 pixels from the left and
    // top edges, (2, 2) is more than 186 pixels away from it and so outside the circle.
    ASSERT_EQ(label->GetRadius(), 134);
    QCursor::setPos(label->mapToGlobal(label->GetCenter()));
    ASSERT_TRUE(WaitForPainterViews([] { return QApplication::overrideCursor() != nullptr; }));
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(), g_CursorPipette.pixmap().cacheKey());
    QCursor::setPos(label->mapToGlobal(QPoint(2, 2)));   // a transparent corner
    ASSERT_TRUE(WaitForPainterViews([] { return QApplication::overrideCursor() == nullptr; }));
    // Back onto the wheel first: with no cursor set, the wait after leaving the window would
    // succeed at once and prove nothing.
    QCursor::setPos(label->mapToGlobal(label->GetCenter()));
    ASSERT_TRUE(WaitForPainterViews([] { return QApplication::overrideCursor() != nullptr; }));
    QCursor::setPos(wheel.mapToGlobal(QPoint(-50, -50)));   // out of the window
    ASSERT_TRUE(WaitForPainterViews([] { return QApplication::overrideCursor() == nullptr; }));
}

TEST_F(SePaPainterViewsX11, TheRealPointerHoversALightsRingAndLeavingHidesTheHandles)
{
    // the 3D mask selected with light 0 on, in the middle of the image
    CSePa_MaskContainer& masks = *m_Owner.GetMaskContainer();
    const CSePa_MaskDescription desc(CSePa_MaskDescription::e3D, CSePa_MaskDescription::sSubTypeAt(3, 0));
    // The capture swallows the log. gtest allows one open stdout capture at a time, so each start
    // needs its matching GetCapturedStdout.
    testing::internal::CaptureStdout();
    masks.tCreateMasks(QSize(400, 200));
    masks.Prepare();
    masks.SelectMask(desc);
    testing::internal::GetCapturedStdout();
    masks.GetMask(desc).GetParam()->bActive = true;
    SSePa_MaskEffectParam& effect = masks.GetEffectParam(desc);
    effect.pbLIGHT_Active[0] = true;
    effect.pfPntLIGHT_PositionRel[0] = QPointF(0.5, 0.5);
    effect.pfLIGHT_RadiusRel[0] = 0.5f;
    std::vector<unsigned short> pixels(size_t(400) * 200 * 3, 0x3000);
    // Takes the place of the fixture's 4000 x 2000 image, so that image and masks have the same
    // size. The vector is local, hence the swap back at the end of the test.
    m_Owner.SetResultImage(Helper::SImageDataRef(pixels.data(), QSize(400, 200)));

    QCursor::setPos(QPoint(1200, 1000));
    CSePa_Image view(&m_Owner);
    view.setGeometry(100, 100, 800, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.UpdateDisplayImage();
    QTest::qWait(100);
    CSePa_LightHandle& handle = *view.GetLightHandle(0);
    const QPoint center = handle.GetCenter();
    // The 400 x 200 image has the 2:1 shape of the 800 x 400 view, so the relative position 0.5,
    // 0.5 lands at 400, 200.
    ASSERT_EQ(center, QPoint(400, 200));
    const QPoint ring = center + QPoint(handle.GetRadius(), 0);

    QCursor::setPos(view.mapToGlobal(ring));
    ASSERT_TRUE(WaitForPainterViews([&] { return handle.m_iDragMode == CSePa_LightHandle::eDRAG_OVER_RING; }));
    EXPECT_TRUE(handle.m_bVisible);
    EXPECT_TRUE(view.IsAnyLightHandleActive());
    QCursor::setPos(view.mapToGlobal(center + QPoint(3, 3)));
    ASSERT_TRUE(WaitForPainterViews([&] { return handle.m_iDragMode == CSePa_LightHandle::eDRAG_OVER_CENTER; }));

    // out of the window: hidden handles stop following the pointer
    QCursor::setPos(view.mapToGlobal(QPoint(900, 500)));
    ASSERT_TRUE(WaitForPainterViews([&] { return !handle.m_bVisible; }));
    EXPECT_FALSE(handle.IsShown());
    view.hide();
    testing::internal::CaptureStdout();
    masks.Clear(true);
    testing::internal::GetCapturedStdout();
    m_Owner.SetResultImage(Helper::SImageDataRef(m_Pixels.data(), QSize(4000, 2000)));
}
