/*
 * Replaces the normal painting of a label and a group box by one that goes through a painter with
 * the opacity of the template base. The label also holds back a style sheet until it is shown.
 */
#include "gui/widgets/gui_opacity.h"

#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QTextOption>

namespace GUI {

COpacityLabel::COpacityLabel(const QString& text, QWidget* parent)
    : COpacityBase<QLabel>(parent, Qt::WindowFlags())
{
    setText(text);
}

COpacityLabel::~COpacityLabel() = default;

void COpacityLabel::SetStyleSheet(const QString& sheet)
{
    m_sPendingStyleSheet = sheet;
}

void COpacityLabel::paintEvent(QPaintEvent* /*event*/)
{
    // Only the text: no frame, pixmap or alignment.
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    // The default text option draws from the top left and wraps at word boundaries.
    painter.drawText(QRectF(contentsRect()), text(), QTextOption());
}

void COpacityLabel::showEvent(QShowEvent* event)
{
    // An empty pending sheet leaves the current one alone, so it cannot be used to clear it.
    if (!m_sPendingStyleSheet.isEmpty() && m_sPendingStyleSheet != styleSheet())
        setStyleSheet(m_sPendingStyleSheet);
    QLabel::showEvent(event);
}

COpacityGroupBox::COpacityGroupBox(QWidget* parent)
    : COpacityBase<QGroupBox>(parent)
{
}

void COpacityGroupBox::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

} // namespace GUI
