// Under a real X server (Xvfb) with real key presses and clicks (xdotool):
// Escape steps back from the colour wheel before it closes the painter, the
// mask opacity key and Shift with it switch the overrides, and the transfer
// window takes 90 % of a full-HD, a 1440p and a 4K screen. The test program
// runs itself again under xvfb-run with the xcb platform.

#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "tests/gui/shell/xvfb_run.h"
#include "tests/gui/widgets/modal_helpers.h"

#include "engine/runtime/mp_init.h"
#include "foundation/shortcuts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// Splits the tests into two halves by the name of the Qt platform. The launching tests work on
// other platforms and start the program again with a screen size, a filter and the summary line
// they expect; the fixtures work under xcb and skip elsewhere. In the inner run input comes from a
// separate xdotool process, so a test sends it and then polls a condition while Qt handles its
// events. The expected summaries contain test counts, which ties the launchers to the number of
// tests in the fixtures.
bool TransferOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Blocks until xdotool has ended; a failed start or a crash gives a negative code and counts as
// failure too. Success means the input was sent, not that Qt has handled it yet.
bool TransferXdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool TransferWaitFor(const std::function<bool()>& done, int limitMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, which is what lets the key or click arrive. The condition is
    // evaluated repeatedly, and once more after the limit, so it should have no side effects.
    while (!done() && clock.elapsed() < limitMs)
        QTest::qWait(10);
    return done();
}

class SePaX11Base : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TransferOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        // A missing tool is a failure and not a skip; otherwise the inner run could end without
        // having tested anything.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        MP_UI_Init(nullptr, 2, screen.width(), screen.height());
    }
};

// The painter with its centre and mask display on a real window.
class SePaPanelsX11 : public SePaX11Base
{
protected:
    void SetUp() override
    {
        SePaX11Base::SetUp();
        // A skip in the base returns only from the base's SetUp, so it has to be asked for here
        // before a window is opened.
        if (IsSkipped())
            return;
        // 400 x 300 pixels with three samples each make 360000 values. The vector needs its final
        // size before data() is taken, as a later reallocation would leave that pointer stale.
        m_Pixels.assign(size_t(400) * 300 * 3, 0x4000);
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        m_Owner.SetResultImage(Helper::SImageDataRef(m_Pixels.data(), QSize(400, 300)));
        testing::internal::CaptureStdout();
        auto* layout = new QHBoxLayout(&m_Owner);
        m_pCentral = new CSePa_CentralControls(&m_Owner, &m_Owner);
        m_pDisplay = new CSePa_MaskDisplayControls(&m_Owner, &m_Owner);
        testing::internal::GetCapturedStdout();
        // Adding the panels to the layout makes them children of the painter, which deletes them;
        // the fixture keeps plain pointers.
        layout->addWidget(m_pCentral);
        layout->addWidget(m_pDisplay);
        m_Owner.SetCentralControls(m_pCentral);
        m_Owner.SetMaskDisplayControls(m_pDisplay);
        m_Owner.resize(1200, 700);
        m_Owner.show();
        m_Owner.activateWindow();
        // xdotool sends keys to the window that has the focus, so the painter must be active
        // before a test presses one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_Owner));
    }
    void TearDown() override
    {
        // Clears the painter's pointers before its destruction deletes the panels. This also runs
        // after a skip, when the pointers were never set.
        m_Owner.SetCentralControls(nullptr);
        m_Owner.SetMaskDisplayControls(nullptr);
    }

    // Presses a key and waits for its effect. The condition must be false beforehand, or it would
    // hold at once and prove nothing, and the caller must have ended its own stdout capture.
    bool Key(const QString& key, const std::function<bool()>& then)
    {
        testing::internal::CaptureStdout();
        const bool pressed = TransferXdo({QStringLiteral("key"), key});
        const bool reached = pressed && TransferWaitFor(then);
        testing::internal::GetCapturedStdout();
        return reached;
    }

    std::vector<unsigned short> m_Pixels;
    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    CSePa_CentralControls* m_pCentral = nullptr;
    CSePa_MaskDisplayControls* m_pDisplay = nullptr;
};

// Adds nothing to the base but a suite name of its own, so a filter can pick the screen-size test
// without the painter's key tests.
class SePaTransferX11 : public SePaX11Base
{
};

} // namespace

TEST(SePaTransferUnderXvfb, FullHdScreenWithTheKeys)
{
    if (TransferOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // Three is the two SePaPanelsX11 tests plus the one of SePaTransferX11, and it has to grow
    // with them. Skipped tests are not counted as passed, so the line also proves that none was
    // skipped.
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("SePaTransferX11.*:SePaPanelsX11.*"),
                              QStringLiteral("[  PASSED  ] 3 tests"));
}

TEST(SePaTransferUnderXvfb, Screens1440pAnd4K)
{
    if (TransferOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    for (const char* screen : {"2560x1440x24", "3840x2160x24"}) {
        SCOPED_TRACE(screen);
        TestSupport::RunUnderXvfb(QString::fromLatin1(screen), QStringLiteral("SePaTransferX11.*"),
                                  QStringLiteral("[  PASSED  ] 1 test"));
    }
}

TEST_F(SePaPanelsX11, EscapeClosesTheWheelFirstThenThePainter)
{
    ASSERT_EQ(m_pCentral->CurrentPage(), CSePa_CentralControls::ePAGE_IMAGE);
    testing::internal::CaptureStdout();
    m_pCentral->OnOpenColorWheel(0, QColor(Qt::red));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(m_pCentral->CurrentPage(), CSePa_CentralControls::ePAGE_COLORWHEEL);
    EXPECT_TRUE(Key(QStringLiteral("Escape"),
                    [&] { return m_pCentral->CurrentPage() == CSePa_CentralControls::ePAGE_IMAGE; }));
    // Leaves time for a late close, so a painter that reacted to the same key press would be
    // noticed.
    QTest::qWait(100);
    EXPECT_TRUE(m_Owner.isVisible());
    // on the image page the central controls' key is off: the painter closes
    EXPECT_FALSE(m_pCentral->EscShortcut()->isEnabled());
    EXPECT_TRUE(Key(QStringLiteral("Escape"), [&] { return !m_Owner.isVisible(); }));
    EXPECT_EQ(m_Owner.result(), QDialog::Rejected);
}

TEST_F(SePaPanelsX11, OpacityKeyAndShiftWithItSwitchTheOverrides)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    {
        // The inner block closes the file and so flushes it before the shortcut manager reads the
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SelectivePainter]\ntoggleMaskOpacity=O\n");
    }
    CShortcutManager manager(path);
    m_Owner.SetupShortcuts(&manager);
    const float chosen = m_pDisplay->m_fMaskOpacity;
    // Builds a condition for Key(); the value is captured by copy because the condition outlives
    // this call.
    auto opacity = [&](float value) {
        return [this, value] { return m_pDisplay->GetDisplayOpacity() == value; };
    };
    EXPECT_TRUE(Key(QStringLiteral("o"), opacity(0.0f)));
    EXPECT_TRUE(m_pDisplay->m_bOpacityOverride);
    EXPECT_TRUE(Key(QStringLiteral("o"), opacity(chosen)));
    EXPECT_FALSE(m_pDisplay->m_bOpacityOverride);
    EXPECT_TRUE(Key(QStringLiteral("o"), opacity(0.0f)));
    // Shift switches straight from the override at 0 to the one at 1 without passing the chosen
    // value; the same combination again ends the override.
    EXPECT_TRUE(Key(QStringLiteral("shift+o"), opacity(1.0f)));
    EXPECT_TRUE(m_pDisplay->m_bOpacityOverride);
    EXPECT_TRUE(Key(QStringLiteral("shift+o"), opacity(chosen)));
    EXPECT_FALSE(m_pDisplay->m_bOpacityOverride);
}

TEST_F(SePaTransferX11, TheWindowTakesNinetyPercentOfTheScreenAndClosesByItsButton)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    CSelectivePainter owner(nullptr, CSelectivePainter::eCONTAINERS_ONLY);
    CSePa_MaskContainer masks;
    testing::internal::CaptureStdout();
    masks.tCreateMasks(QSize(160, 120));
    testing::internal::GetCapturedStdout();
    owner.SetMaskContainer(&masks);
    SelectivePainterTransfer::CTransfer* transfer = owner.GetTransfer();
    // Multiplied before dividing, so little is lost to rounding: 1920 x 1080 gives 1728 x 972 and
    // 3840 x 2160 gives 3456 x 1944. Equal minimum and maximum sizes make the window's size fixed.
    const QSize expected(screen.width() * 9 / 10, screen.height() * 9 / 10);
    EXPECT_EQ(transfer->minimumSize(), expected);
    EXPECT_EQ(transfer->maximumSize(), expected);

    std::vector<unsigned short> grey(size_t(160) * 120, 30000);
    QSize shownSize, labelSize;
    bool fits = false, clicked = false;
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        auto* t = qobject_cast<SelectivePainterTransfer::CTransfer*>(modal);
        ASSERT_NE(t, nullptr);
        // Position and size are read, and the click is aimed, only once the window is really on
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
        shownSize = t->size();
        fits = screen.contains(t->geometry());
        labelSize = t->TopControls()->SourceElement()->Image(0)->size();
        QPushButton* close = t->PageControls()->CloseButton();
        // xdotool moves the pointer in screen coordinates, so the button's centre has to be mapped
        // out of the window.
        const QPoint centre = close->mapToGlobal(close->rect().center());
        clicked = TransferXdo({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                               QStringLiteral("click"), QStringLiteral("1")});
        // If xdotool fails, this ends the modal loop all the same, and the test fails on the flag
        // instead of hanging.
        if (!clicked)
            close->click();
    });
    testing::internal::CaptureStdout();
    // filled and run directly: the painter's own set-up needs the main window's picture
    ASSERT_TRUE(transfer->Init(2, 55, grey.data(), QSize(160, 120), true));
    static_cast<GUI::CDialog*>(transfer)->Show();
    const CSePa_MaskDescription chosen = transfer->Choice();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(chosen, CSePa_MaskDescription());
    EXPECT_EQ(shownSize, expected);
    EXPECT_TRUE(fits);
    // the element pictures grow with the screen class: 320 x 240, 427 x 320, 640 x 480
    const int side = screen.width() >= 3264 ? 640 : screen.width() >= 2176 ? 427 : 320;
    // The width alone picks the class: 1920 gives 320, 2560 reaches 2176 and gives 427, 3840
    // reaches 3264 and gives 640.
    EXPECT_EQ(labelSize.width(), side);
}
