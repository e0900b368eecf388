// A batch series row under a real X server (Xvfb): the mouse entering and
// leaving thumbnails drives the hover pop-up, and the context menu finds the
// thumbnail under the mouse. The program runs itself again under xvfb-run.

#include "gui/windows/hdr_batch_series_row.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_settings.h"
#include "model/exposure.h"

#include <FreeImage.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// "xcb" is Qt's X11 platform plugin. The same test both skips the hover cases outside X11 and
// stops the launching test from starting itself again inside it.
bool RowOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

CExposureBatch* MakeHoverExposure(const QString& name, int shade)
{
    FIBITMAP* b = FreeImage_Allocate(600, 500, 24);
    if (!b)
        return nullptr;
    // The value changes every 12 bytes, that is 4 whole pixels, so the three channels stay equal.
    // With shades up to 80 the maximum is 80 + 149 = 229, so nothing wraps.
    for (int y = 0; y < 500; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < 600 * 3; ++x)
            row[x] = BYTE((shade + x / 12) % 256);
    }
    auto* e = new CExposureBatch();
    const bool ok = e->SetSource(QStringLiteral("/hover/") + name, b) && e->Prepare(b, -1.0f);
    FreeImage_Unload(b);
    if (!ok) {
        delete e;
        return nullptr;
    }
    return e;
}

class BatchRowX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown still runs.
        if (!RowOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        MP_InitSettings(2, 1920, 1080);
        // The row shows its hover picture in this global label, so it must exist before the mouse
        // enters a thumbnail.
        g_pBatchHoverPopup = new QLabel(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint);
        m_pRow = new HDRBatchExposureWidget(0);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_pRow->addExposure(MakeHoverExposure(QStringLiteral("h%1.jpg").arg(i), 40 * i)));
        m_pRow->updateThumbnails(true);
        m_pRow->setFixedWidth(900);
        // The pop-up opens above the thumbnail, so the row sits far enough down to leave room for
        // it.
        m_pRow->move(100, 500);
        m_pRow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pRow));
        // Parks the pointer away from the thumbnails, so that the next move onto one counts as
        // entering it.
        QTest::mouseMove(m_pRow, QPoint(890, 5));
        QTest::qWait(100);
    }
    void TearDown() override
    {
        delete m_pRow;
        delete g_pBatchHoverPopup;
        g_pBatchHoverPopup = nullptr;
        // The source points to a label that was deleted with the row.
        g_pBatchHoverSource = nullptr;
    }
    // Centre of thumbnail i in row coordinates, the form that mouseMove on the row expects.
    QPoint LabelCentre(int i) const
    {
        HDRExposureLabel* l = m_pRow->thumbnailLabel(i);
        return l->mapTo(m_pRow, l->rect().center());
    }
    // Null until SetUp gets past the platform check, which makes the delete in TearDown harmless
    // after a skip.
    HDRBatchExposureWidget* m_pRow = nullptr;
};

} // namespace

TEST(BatchRowUnderXvfb, RunsTheX11CasesOnAVirtualScreen)
{
    if (RowOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The expected text counts the passed BatchRowX11 cases, and skipped ones do not count. A new
    // case in that fixture needs the number raised.
    RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("BatchRowX11.*"),
                 QStringLiteral("[  PASSED  ] 2 tests"), 120000);
}

TEST_F(BatchRowX11, HoverShowsThePopupOverTheThumbnail)
{
    // not connected: no pop-up
    QTest::mouseMove(m_pRow, LabelCentre(0));
    // Runs the event loop so that the enter event is delivered before the check.
    QTest::qWait(200);
    EXPECT_FALSE(g_pBatchHoverPopup->isVisible());
    QTest::mouseMove(m_pRow, QPoint(890, 5));
    QTest::qWait(100);

    m_pRow->setConnected(true);
    QTest::mouseMove(m_pRow, LabelCentre(1));
    QTest::qWait(200);
    HDRExposureLabel* label = m_pRow->thumbnailLabel(1);
    ASSERT_TRUE(g_pBatchHoverPopup->isVisible());
    EXPECT_EQ(g_pBatchHoverSource, label);
    EXPECT_EQ(g_pBatchHoverPopup->size(), label->pixmap().size());
    const QPoint g = m_pRow->mapToGlobal(label->pos());
    // Centred over the thumbnail with a gap of 10 above it. A label 100 wide at (300, 620) with a
    // pop-up of 200 x 160 gives x = 300 + 50 - 100 = 250 and y = 620 - 160 - 10 = 450.
    EXPECT_EQ(g_pBatchHoverPopup->pos(),
              QPoint(g.x() + label->width() / 2 - g_pBatchHoverPopup->width() / 2,
                     g.y() - g_pBatchHoverPopup->height() - 10));
    // leaving the thumbnail hides it again
    QTest::mouseMove(m_pRow, QPoint(890, 5));
    QTest::qWait(200);
    EXPECT_FALSE(g_pBatchHoverPopup->isVisible());
    EXPECT_EQ(g_pBatchHoverSource, nullptr);
}

TEST_F(BatchRowX11, ContextMenuActsOnTheThumbnailUnderTheMouse)
{
    m_pRow->setConnected(true);
    // Unchecked beforehand, so that the right click has something to switch back on.
    m_pRow->setChecked(false);
    HDRExposureLabel* removed = nullptr;
    QObject::connect(m_pRow, &HDRBatchExposureWidget::removeExposure, [&](HDRExposureLabel* l) { removed = l; });
    QTest::mouseMove(m_pRow, LabelCentre(2));
    QTest::qWait(200);
    bool openDuringMenu = false;
    QObject scope;  // pending timers die with the test
    // The menu blocks sendEvent below while it is open, so everything done inside it has to be
    // queued beforehand.
    QTimer::singleShot(400, &scope, [&] {
        openDuringMenu = g_bBatchContextMenuOpen;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Searching the open menu proves that the entry is really offered; triggering the row's
        // action directly would not.
        for (QAction* a : menu->actions())
            if (a == m_pRow->action(HDRBatchExposureWidget::eACT_REMOVE_IMAGE) && a->isEnabled())
                a->trigger();
        menu->close();
    });
    // Fallback in case the first timer found no menu yet: closing it late lets the test fail
    // instead of hanging.
    QTimer::singleShot(5000, &scope, [] {
        if (QWidget* w = QApplication::activePopupWidget())
            w->close();
    });
    const QPoint local = LabelCentre(2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, m_pRow->mapToGlobal(local));
    QApplication::sendEvent(m_pRow, &event);
    EXPECT_TRUE(openDuringMenu);
    // sendEvent has returned, so the menu is closed and the flag must be down again.
    EXPECT_FALSE(g_bBatchContextMenuOpen);
    EXPECT_TRUE(m_pRow->isChecked());   // a right click re-activates the row
    EXPECT_EQ(removed, m_pRow->thumbnailLabel(2));
}
