/*
 * Sets up a dock of fixed width whose contents scroll vertically, and switches it between an
 * inactive and an active look. The width comes from static functions of the screen class, so the
 * constructor and outside callers get the same numbers. Activation fetches the help text through
 * the virtual infoText and passes it to g_pInfoDock, which is defined here and stays null until it
 * is assigned.
 */
#include "gui/widgets/hdr_dockwidget.h"

#include "foundation/screen.h"
#include "gui/widgets/hdr_infodock_base.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

HDRInfoDockBase* g_pInfoDock = nullptr;

HDRDockWidget::HDRDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
    , m_sBaseTitle(title)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setFixedWidth(DockWidth());

    m_pContentWidget = new QWidget();
    m_pContentWidget->setFixedWidth(ContentWidth());
    m_pScrollArea = new QScrollArea();
    m_pScrollArea->setWidget(m_pContentWidget);
    // The contents grow with what the dock puts in them; the scroll area then
    // scrolls vertically.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    m_pContentLayout = new QVBoxLayout(m_pContentWidget);
    setWidget(m_pScrollArea);
    m_pInnerLayout = new QVBoxLayout();
    m_pInnerLayout->setContentsMargins(4, 5, 4, 5);
    setWindowTitle(m_sBaseTitle);
}

HDRDockWidget::~HDRDockWidget()
{
    // A dock that never placed its inner layout still owns it.
    if (m_pInnerLayout != nullptr && m_pInnerLayout->parent() == nullptr)
        delete m_pInnerLayout;
}

int HDRDockWidget::DockWidth()
{
    // A small screen leaves the switch and shares the fallback: 282 + 80 = 362. Medium gives 432,
    // large 532.
    switch (GUI::GetScreenClass()) {
    case GUI::eSCREEN_LARGE: return 282 + 250;
    case GUI::eSCREEN_MEDIUM: return 282 + 150;
    case GUI::eSCREEN_SMALL: break;
    }
    return 282 + 80;
}

int HDRDockWidget::ContentWidth()
{
    // On a small screen 362 - 10 = 352. The horizontal scroll bar is off, so anything wider would
    // be cut off.
    return DockWidth() - 10;
}

void HDRDockWidget::setActive(bool active)
{
    // Deactivation resets just the title; the text handed over earlier stays in the information
    // dock.
    if (!active) {
        setWindowTitle(m_sBaseTitle);
        return;
    }
    setWindowTitle(QStringLiteral(">> ") + m_sBaseTitle + QStringLiteral(" <<"));
    QString text;
    infoText(text);
    if (g_pInfoDock != nullptr)
        g_pInfoDock->setInfoText(text);
}
