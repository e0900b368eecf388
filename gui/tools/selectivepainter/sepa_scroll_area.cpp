/*
 * Holds the painter's control column at a fixed width rule and carries its vertical scroll
 * position across a disable and enable. setEnabled() stores the bar's value,
 * RestoreVisibleRegion() reapplies it, and a range change in between drops it, so a position taken
 * from another layout is not reused.
 */
#include "gui/tools/selectivepainter/sepa_scroll_area.h"

#include "foundation/screen.h"
#include "gui/tools/selectivepainter/sepa_control_base.h"
#include "gui/widgets/gui_support.h"

#include <QScrollBar>

int SePa::PanelExtraWidth()
{
    return GUI::ScreenBaseSize();
}

int SePa::PanelWidth()
{
    return 300 + PanelExtraWidth() - GUI::ScaleToScreen(20);
}

CSePa_ScrollArea::CSePa_ScrollArea(QWidget* parent)
    : GUI::CScrollArea(parent, true)
{
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CSePa_ScrollArea::VerticalRangeChanged);
}

CSePa_ScrollArea::~CSePa_ScrollArea() = default;

// QWidget::setEnabled() is not virtual, so a call through a QWidget pointer skips the saving done
// here.
void CSePa_ScrollArea::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    GUI::LogLine(QStringLiteral("CSePa_ScrollArea::setEnabled(): %1").arg(enabled ? 1 : 0));
    // Read before the base class call, because a range change during that call resets the saved
    // value to -1.
    if (!enabled)
        m_iSavedScrollPos = verticalScrollBar()->value();
    GUI::CScrollArea::setEnabled(enabled);
    RestoreVisibleRegion();
}

void CSePa_ScrollArea::RestoreVisibleRegion()
{
    GUI::LogLine(QStringLiteral("CSePa_ScrollArea::RestoreVisibleRegion()"));
    QScrollBar* bar = verticalScrollBar();
    if (m_iSavedScrollPos < 0 || m_iSavedScrollPos < bar->minimum() || m_iSavedScrollPos > bar->maximum())
        return;
    if (bar->value() != m_iSavedScrollPos) {
        bar->setValue(m_iSavedScrollPos);
        GUI::LogLine(QStringLiteral("CSePa_ScrollArea::RestoreVisibleRegion() -> Vertical scroll position restored."));
    }
}

void CSePa_ScrollArea::VerticalRangeChanged(int iMin, int iMax)
{
    Q_UNUSED(iMin);
    Q_UNUSED(iMax);
    GUI::LogLine(QStringLiteral("CSePa_ScrollArea::VerticalRangeChanged()"));
    m_iSavedScrollPos = -1;
}
