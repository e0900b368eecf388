/*
 * Lets QLabel handle the press first, then emits clicked().
 */
#include "gui/widgets/clickable_label.h"

_QLabel::_QLabel(QWidget* parent)
    : QLabel(parent)
{
}

void _QLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}
