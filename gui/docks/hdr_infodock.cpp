/*
 * Shows one HTML text in a dock and sizes the text view by hand instead of leaving it to the
 * layout. Every resize derives fixed sizes for the content widget and the text view from the
 * dock's own size, with other margins in start page mode. Locking stores a flag and limits the
 * dock according to where it sits; since that does nothing while the dock is hidden, the show
 * event applies it again. Start page mode also centres the page and hides the scroll bars on each
 * resize and show.
 */
#include "gui/docks/hdr_infodock.h"

#include "foundation/app_paths.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int c_iLockedWidth = 282;
constexpr int c_iLockedMinHeight = 200;
constexpr int c_iLockedBarHeight = 188;

} // namespace

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRInfoDockBase(title, parent, flags)
{
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The text view is placed by the resize handling; layout margins would
    // push it past the content's edge.
    m_pContentLayout->setContentsMargins(0, 0, 0, 0);
    m_pTextBrowser = new QTextBrowser(this);
    m_pContentLayout->addWidget(m_pTextBrowser);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setOpenExternalLinks(true);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // Pictures of the pages ("images/...") lie beside the program.
    m_pTextBrowser->setSearchPaths({Helper::GetAppFolder()});
}

HDRInfoDockWidget::~HDRInfoDockWidget()
{
    // Several docks of this class can exist, so the global is cleared just when it points to this
    // one.
    if (g_pInfoDock == this)
        g_pInfoDock = nullptr;
}

void HDRInfoDockWidget::setInfoText(const QString& html)
{
    // Keeps the text as it was given; infoHtml returns the markup that Qt writes from its parsed
    // document, which can differ.
    m_strInfoText = html;
    m_pTextBrowser->setHtml(html);
}

QString HDRInfoDockWidget::infoHtml() const
{
    return m_pTextBrowser->toHtml();
}

void HDRInfoDockWidget::setSizeLocked(bool locked)
{
    m_bSizeLocked = locked;
    if (locked) {
        applyLockedSize();
    } else {
        // Lifts the limits left by applyLockedSize; without this the dock would keep its locked
        // width or height.
        setMinimumSize(1, 1);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void HDRInfoDockWidget::setStartPageMode(bool on)
{
    m_bStartPageMode = on;
    // Hiding alone lasts until the view lays itself out again.
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_pTextBrowser->setVerticalScrollBarPolicy(policy);
    m_pTextBrowser->setHorizontalScrollBarPolicy(policy);
}

void HDRInfoDockWidget::centreAndHideScrollBars()
{
    for (QScrollBar* bar : {m_pTextBrowser->verticalScrollBar(), m_pTextBrowser->horizontalScrollBar()}) {
        // Half of the maximum shows the middle of a page larger than the view: a maximum of 40
        // scrolls to 20.
        bar->setValue(bar->maximum() / 2);
        bar->hide();
    }
}

void HDRInfoDockWidget::applyLockedSize()
{
    if (!isVisible())
        return;
    if (isFloating()) {
        // A floating dock takes the locked width as a minimum and may be made wider.
        setMinimumWidth(c_iLockedWidth);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        const auto* window = qobject_cast<QMainWindow*>(parentWidget());
        // A dock whose parent is no main window gets no area and is handled like a side dock.
        const Qt::DockWidgetArea area = window ? window->dockWidgetArea(this) : Qt::NoDockWidgetArea;
        if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
            setMinimumWidth(1);
            setMaximumWidth(QWIDGETSIZE_MAX);
            setFixedHeight(c_iLockedBarHeight);
            // Going on would set the minimum height of 200 and so undo the fixed 188.
            return;
        }
        setFixedWidth(c_iLockedWidth);
    }
    setMinimumHeight(c_iLockedMinHeight);
    // Also releases a fixed height left from an earlier place at the top or bottom.
    setMaximumHeight(QWIDGETSIZE_MAX);
}

void HDRInfoDockWidget::resizeEvent(QResizeEvent* event)
{
    // a dock shrunk below the margins gives empty contents, not negative sizes
    const int w = width(), h = height();
    if (m_bStartPageMode) {
        // A dock of 282 x 400 gives a content of 272 x 390 and a text view of 272 x 392 here; in
        // the other branch they are 272 x 370 and 262 x 370.
        m_pContentWidget->setFixedSize(std::max(0, w - 10), std::max(0, h - 10));
        m_pTextBrowser->setFixedSize(m_pContentWidget->width(), m_pContentWidget->height() + 2);
        centreAndHideScrollBars();
    } else {
        m_pContentWidget->setFixedSize(std::max(0, w - 10), std::max(0, h - 30));
        m_pTextBrowser->setFixedSize(std::max(0, m_pContentWidget->width() - 10), m_pContentWidget->height());
    }
    HDRInfoDockBase::resizeEvent(event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, so directly connected slots run first.
    emit closeClicked();
    HDRInfoDockBase::closeEvent(event);
}

void HDRInfoDockWidget::showEvent(QShowEvent* event)
{
    if (m_bStartPageMode)
        centreAndHideScrollBars();
    if (m_bSizeLocked)
        applyLockedSize();
    HDRInfoDockBase::showEvent(event);
}
