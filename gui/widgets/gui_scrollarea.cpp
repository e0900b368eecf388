/*
 * Resolves the border's style sheet anew at each show when the area was built with a border;
 * otherwise it leaves the style sheet untouched.
 */
#include "gui/widgets/gui_scrollarea.h"

#include "gui/widgets/gui_support.h"

namespace GUI {

CScrollArea::CScrollArea(QWidget* parent, bool border)
    : QScrollArea(parent)
    , m_bBorder(border)
{
}

CScrollArea::~CScrollArea() = default;

void CScrollArea::showEvent(QShowEvent* event)
{
    if (m_bBorder)
        setStyleSheet(ResolveStyleSheet(QStringLiteral("QScrollArea { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }")));
    QScrollArea::showEvent(event);
}

} // namespace GUI
