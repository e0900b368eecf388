// The RAW adjust window on real X screens (Xvfb) of three sizes: the fixed
// window size, the strip and thumbnail sizes of each screen class, Escape
// during a job and during a pick, and the colour under the real pointer. The test program runs itself again under xvfb-run.

#include "raw_module_fixture.h"

#include "gui/raw/raw_module_controls.h"
#include "model/shared_services.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace {

bool RawModuleOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

class RawModuleX11 : public RawModuleTest::CRawModuleTest
{
protected:
    void SetUp() override
    {
        if (!RawModuleOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        CRawModuleTest::SetUp();
        const QSize screen = QGuiApplication::primaryScreen()->size();
        MP_InitSettings(4, screen.width(), screen.height());
    }
    void TearDown() override
    {
        if (RawModuleOnX11())
            CRawModuleTest::TearDown();
    }
};

TEST_F(RawModuleX11, WindowAndStripTakeTheirScreenSizes)
{
    MakeSeries(3, 0);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const struct
    {
        QSize screen, window;
        int strip;
        QSize thumbnail;
    } classes[] = {{{1600, 900}, {1440, 810}, 290, {240, 180}},
                   {{2560, 1440}, {2304, 1296}, 360, {310, 232}},
                   {{3840, 2160}, {3456, 1944}, 460, {410, 307}}};
    const auto* match = std::find_if(std::begin(classes), std::end(classes),
                                     [&screen](const auto& c) { return c.screen == screen; });
    ASSERT_NE(match, std::end(classes)) << screen.width() << "x" << screen.height();
    CRawModule& d = OpenDialog();
    EXPECT_EQ(d.size(), match->window);
    // without the Windows fixed-size hint the fixed size keeps it
    d.resize(match->window / 2);
    QTest::qWait(50);
    EXPECT_EQ(d.size(), match->window);
    EXPECT_EQ(d.m_pExposureStrip->width(), match->strip);
    for (CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
        EXPECT_EQ(box->m_pLabel->size(), match->thumbnail);
    ASSERT_TRUE(Drain(d));
}

TEST_F(RawModuleX11, EscapeDuringAJobKeepsTheWindowOpen)
{
    MakeSeries(3, 0);
    CRawModule& d = OpenDialog();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(Drain(d));
    d.m_pOptionsAera->SetPreviewMode(false);
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.8f);
    d.OnUpdate(7);
    ASSERT_NE(g_pRawModuleCalcThread, nullptr);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    ASSERT_TRUE(Drain(d));
    // after the job Escape closes it
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

// xdotool moves the real pointer and presses the real key.
bool XdoTool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

TEST_F(RawModuleX11, PointerColourAndEscapeEndingAPick)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (scripts/deps installs it)";
    MakeSeries(1, 0);
    CRawModule& d = OpenDialog();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(Drain(d));
    CRawModuleImage* const view = d.m_pImage;
    view->UpdateTargetRect();
    ASSERT_FALSE(view->m_TargetRect.isEmpty());

    // The swatch shows the preview pixel under the pointer.
    const QPoint local = (view->m_TargetRect.center() + QPointF(23.0, -17.0)).toPoint();
    const QPoint global = view->mapToGlobal(local);
    ASSERT_TRUE(XdoTool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())}));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && !view->IsMouseInImage())
        QTest::qWait(20);
    ASSERT_TRUE(view->IsMouseInImage());
    QTest::qWait(50);
    const QPointF mapped = view->MapToImage(view->mapFromGlobal(QCursor::pos()));
    QColor expected;
    ASSERT_TRUE(CRawModuleImage::GetPixelColor(view, expected, mapped.x(), mapped.y()));
    EXPECT_EQ(d.m_pHistogrammAera->m_Color, expected);
    EXPECT_TRUE(d.m_pHistogrammAera->m_pColorLabel->isEnabled());

    // Escape ends a colour pick and its capture, the window stays open.
    d.m_pControls->OnPickColor(true);
    ASSERT_EQ(view->GetMode(), CRawModuleImage::eMODE_PICK_COLOR);
    QTest::qWait(50);
    ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("Escape")}));
    clock.restart();
    while (clock.elapsed() < 5000 && view->GetMode() != CRawModuleImage::eMODE_NORMAL)
        QTest::qWait(20);
    EXPECT_EQ(view->GetMode(), CRawModuleImage::eMODE_NORMAL);
    EXPECT_FALSE(d.m_bInputCaptured);
    EXPECT_TRUE(d.isVisible());
    ASSERT_TRUE(Drain(d));
}

} // namespace

TEST(RawModuleUnderXvfb, RunsOnThreeScreenClasses)
{
    if (RawModuleOnX11())
        GTEST_SKIP() << "already under Xvfb";
    for (const char* screen : {"1600x900x24", "2560x1440x24", "3840x2160x24"})
        TestSupport::RunUnderXvfb(QString::fromLatin1(screen), QStringLiteral("RawModuleX11.*"),
                                  QStringLiteral("[  PASSED  ] 3 tests"));
}
