/*
 * Gives the section frames and the separator line their look. The constructors set fixed frame
 * properties and an object name, which the style sheet selectors match, so a changed name would
 * lose its rule. The local frame and the line resolve their style sheet text in showEvent(),
 * before the base handler runs, so each show picks up what ResolveStyleSheet() returns at that
 * moment.
 */
#include "gui/widgets/gui_frames.h"

#include "gui/widgets/gui_support.h"

#include <QStyle>
#include <QStyleOption>

namespace GUI {

CGlobalSectionFrame::CGlobalSectionFrame(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    setObjectName(QStringLiteral("GlobalFrame"));
}

CGlobalSectionFrame::~CGlobalSectionFrame() = default;

void CGlobalSectionFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
}

CLocalSectionFrame::CLocalSectionFrame(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QStyleOption option;
    option.initFrom(this);
    // initFrom() has to come first: it fills in the direction and rectangle that visualRect()
    // mirrors by in a right-to-left layout.
    setFrameRect(QStyle::visualRect(option.direction, option.rect, rect()));
    setObjectName(QStringLiteral("LocalFrame"));
}

CLocalSectionFrame::~CLocalSectionFrame() = default;

void CLocalSectionFrame::showEvent(QShowEvent* event)
{
    const QString sheet =
        ResolveStyleSheet(QStringLiteral("#LocalFrame { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }"));
    // Setting a style sheet polishes the widget and its children again, so an unchanged text is
    // skipped.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    QFrame::showEvent(event);
}

CLine::CLine(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
    setObjectName(QStringLiteral("CLine"));
}

void CLine::showEvent(QShowEvent* event)
{
    const QString sheet =
        ResolveStyleSheet(QStringLiteral("#CLine { background-color:#STYLE_BOXCOLOR; color:#STYLE_BORDERCOLOR; }"));
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    QFrame::showEvent(event);
}

} // namespace GUI
