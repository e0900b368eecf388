/*
 * Exercises the information dock in a bare QMainWindow: its size limits when locked, unlocked,
 * docked and floating, the geometry of its text view, the help text it takes from an activated
 * dock, and the signal sent on closing. The fixture builds a new window and dock for every test,
 * and the window owns the dock, so m_pDock is valid no longer than m_pWindow. Tests that measure
 * geometry add the dock, show the window and then let pending events run, because layouts are
 * carried out by events.
 */
#include "gui/docks/hdr_infodock.h"

#include "engine/runtime/mp_settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A dock with its own help text, made active the way the main docks are.
class CHelpDock : public HDRDockWidget
{
public:
    CHelpDock()
        : HDRDockWidget(QStringLiteral("Presets"))
    {
    }
    void infoText(QString& text) override { text = QStringLiteral("<p>Hilfe zu <b>Presets</b></p>"); }
};

// One arg() call replaces both markers with the same number, so paragraph 7 names 7 twice. The
// long word joined by underscores is there to exceed the width, the 80 paragraphs to exceed the
// height.
QString LongText()
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("<p>Zeile %1 eines langen Textes, der breiter und höher ist als das Dock, "
                               "mit_einem_sehr_langen_Wort_ohne_Umbruch_das_nicht_passt_%1</p>")
                    .arg(i);
    return text;
}

class InfoDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the dock is built; the pixel sizes expected below are checked for this one
        // screen size.
        MP_InitSettings(1, 1920, 1080);
        m_pWindow = std::make_unique<QMainWindow>();
        m_pWindow->setCentralWidget(new QWidget());
        m_pWindow->resize(1400, 900);
        m_pDock = new HDRInfoDockWidget(QStringLiteral("Informationen"), m_pWindow.get());
        m_pDock->setObjectName(QStringLiteral("m_pInfoDockWidget"));
    }
    void TearDown() override { m_pWindow.reset(); }

    void Settle()
    {
        // Handling one event can post others, such as a layout request after a resize, so a single
        // pass may not be enough. The fixed count keeps the wait bounded.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    std::unique_ptr<QMainWindow> m_pWindow;
    HDRInfoDockWidget* m_pDock = nullptr;
};

TEST_F(InfoDockTest, LockedSizeFollowsThePlace)
{
    m_pWindow->addDockWidget(Qt::RightDockWidgetArea, m_pDock);
    m_pWindow->show();
    m_pDock->setSizeLocked(true);
    Settle();
    EXPECT_EQ(m_pDock->width(), 282);
    EXPECT_GE(m_pDock->height(), 200);
    EXPECT_EQ(m_pDock->minimumHeight(), 200);

    m_pWindow->addDockWidget(Qt::BottomDockWidgetArea, m_pDock);
    m_pDock->hide();
    m_pDock->show();   // the sizes of the place apply on every show
    Settle();
    EXPECT_EQ(m_pDock->height(), 188);
    EXPECT_GT(m_pDock->width(), 282);   // as wide as the area allows

    m_pDock->setFloating(true);
    m_pDock->show();
    m_pDock->setSizeLocked(true);
    // Asks for less than the locked minimum, so the dock has to be held at 282 by 200 or more.
    m_pDock->resize(100, 100);
    Settle();
    EXPECT_GE(m_pDock->width(), 282);
    EXPECT_GE(m_pDock->height(), 200);
}

TEST_F(InfoDockTest, UnlockingLetsItShrinkToOnePixel)
{
    m_pWindow->addDockWidget(Qt::RightDockWidgetArea, m_pDock);
    m_pWindow->show();
    m_pDock->setSizeLocked(true);
    m_pDock->setFloating(true);
    m_pDock->show();
    Settle();
    m_pDock->setSizeLocked(false);
    // Read without Settle() in between: the limits must have changed by the time setSizeLocked
    // returns.
    EXPECT_EQ(m_pDock->minimumSize(), QSize(1, 1));
    EXPECT_EQ(m_pDock->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    m_pDock->resize(1, 1);
    Settle();
    EXPECT_EQ(m_pDock->size(), QSize(1, 1));
    EXPECT_EQ(m_pDock->sizeHint(), QSize(1, 1));
}

TEST_F(InfoDockTest, StartDockFillsItselfWithoutScrollBars)
{
    m_pDock->setObjectName(QStringLiteral("m_pInfoDockWidgetStart"));
    m_pDock->setWindowTitle(QString());
    m_pDock->setTitleBarWidget(new QWidget());
    m_pDock->setStartPageMode(true);
    m_pDock->setSizeLocked(false);
    m_pWindow->addDockWidget(Qt::TopDockWidgetArea, m_pDock);
    m_pDock->setInfoText(LongText());
    m_pWindow->show();
    for (const QSize size : {QSize(1400, 900), QSize(1000, 700)}) {
        m_pWindow->resize(size);
        m_pWindow->resizeDocks({m_pDock}, {500}, Qt::Vertical);
        Settle();
        const QTextBrowser* view = m_pDock->m_pTextBrowser;
        // In start page mode the view gives up 10 pixels of width and 8 of height, less than the
        // 20 and 30 of the ordinary dock.
        EXPECT_EQ(view->width(), m_pDock->width() - 10);
        EXPECT_EQ(view->height(), m_pDock->height() - 8);
        const QPoint corner = view->mapTo(m_pDock, QPoint(0, 0));   // inside the scroll area's frame
        EXPECT_LE(corner.x(), 1);
        EXPECT_LE(corner.y(), 1);
        // Hidden bars mean little if the text fits, which is why the scroll range is checked as
        // well.
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);   // the text is longer than the view
        auto* area = qobject_cast<QScrollArea*>(m_pDock->widget());
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    }
}

TEST_F(InfoDockTest, HelpDockTextViewKeepsAMargin)
{
    m_pWindow->addDockWidget(Qt::RightDockWidgetArea, m_pDock);
    m_pWindow->show();
    m_pDock->setSizeLocked(true);
    Settle();
    const QTextBrowser* view = m_pDock->m_pTextBrowser;
    EXPECT_EQ(view->width(), 282 - 20);
    EXPECT_EQ(view->height(), m_pDock->height() - 30);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(view->openExternalLinks());
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(InfoDockTest, ActiveDockPutsItsHelpTextHere)
{
    g_pInfoDock = m_pDock;
    CHelpDock dock;
    dock.setActive(true);
    // The view shows the text without its tags, while m_strInfoText keeps the markup as it was
    // delivered.
    EXPECT_EQ(m_pDock->m_pTextBrowser->toPlainText(), QStringLiteral("Hilfe zu Presets"));
    EXPECT_EQ(m_pDock->m_strInfoText, QStringLiteral("<p>Hilfe zu <b>Presets</b></p>"));
    EXPECT_TRUE(m_pDock->infoHtml().contains(QStringLiteral("Presets")));

    const QString shown = m_pDock->infoHtml();
    // Setting the same source text again must leave the displayed HTML unchanged.
    m_pDock->setInfoText(m_pDock->m_strInfoText);
    EXPECT_EQ(m_pDock->infoHtml(), shown);
    m_pDock->setInfoText(QString());
    EXPECT_TRUE(m_pDock->m_pTextBrowser->toPlainText().isEmpty());

    // From here on m_pDock points to a deleted object. The reset in TearDown then finds an empty
    // pointer and does nothing.
    m_pWindow.reset();   // the dock goes with its window
    EXPECT_EQ(g_pInfoDock, nullptr);
}

TEST_F(InfoDockTest, ClosingReportsIt)
{
    m_pWindow->addDockWidget(Qt::RightDockWidgetArea, m_pDock);
    m_pWindow->show();
    int closed = 0;
    QObject::connect(m_pDock, &HDRInfoDockWidget::closeClicked, [&closed] { ++closed; });
    EXPECT_TRUE(m_pDock->close());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(m_pDock->isHidden());
    EXPECT_EQ(m_pDock->allowedAreas(), Qt::AllDockWidgetAreas);
    EXPECT_TRUE(m_pDock->features().testFlag(QDockWidget::DockWidgetClosable));
}

} // namespace
