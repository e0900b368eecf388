/*
 * Turns mouse events on a fixed-size picture label into signals and shows the selection through
 * style sheets. A press runs through the shared Press(), a change from outside through
 * Highlight(); both call back into setSelectionStyle(), which touches the look and leaves the flag
 * to the shared state. The weight-colour variant bypasses that state and just emits the signal.
 */
#include "gui/docks/hdr_exposure_label.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"

#include <QMouseEvent>

QSize HDRExposureLabel::DefaultSize()
{
    int s = 80;
    switch (GUI::GetScreenClass()) {
    case GUI::eSCREEN_LARGE: s = 250; break;
    case GUI::eSCREEN_MEDIUM: s = 150; break;
    case GUI::eSCREEN_SMALL: break;
    }
    // A large screen gives 125 + 94 = 219 by 93 + 60 = 153, since 125 * 3 / 4 truncates 93.75.
    return QSize(s / 2 + 94, (s / 2) * 3 / 4 + 60);
}

HDRExposureLabel::HDRExposureLabel(QWidget* parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    setFixedSize(DefaultSize());
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void HDRExposureLabel::setHighlighted(bool on)
{
    Highlight(on, [this](bool selected) { setSelectionStyle(selected); });
}

void HDRExposureLabel::setSelectionStyle(bool selected)
{
    if (selected)
        setStyleSheet(GUI::ResolveStyleSheet(
            QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS; border-style: outset; border-width: %1px; "
                           "border-color: #STYLE_SELECTCOLOR; background: #STYLE_BACKGROUND; }")
                .arg(m_iFrameWidth + 2)));
    else
        setStyleSheet(GUI::ResolveStyleSheet(
            QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: %1px; "
                           "border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 "
                           "#STYLE_BORDERCOLOR+2, stop: 1 #STYLE_BORDERCOLOR+3); background: #STYLE_BACKGROUND; }")
                .arg(1)));
}

void HDRExposureLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    // The new state is computed from the one before clicked() went out, so a setHighlighted() made
    // in a directly connected slot is overwritten by the toggle.
    Press([this] { emit clicked(); }, [this](bool on) { setSelectionStyle(on); });
}

void HDRExposureLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's default handler calls mousePressEvent(), so the second press also emits clicked()
    // and toggles, before doubleClicked().
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void HDRExposureLabel::enterEvent(QEnterEvent* event)
{
    emit entered();
    QWidget::enterEvent(event);
}

void HDRExposureLabel::leaveEvent(QEvent* event)
{
    emit left();
    QWidget::leaveEvent(event);
}

HDRExposureLabelWeightColor::HDRExposureLabelWeightColor(QWidget* parent, Qt::WindowFlags flags)
    : HDRExposureLabel(parent, flags)
{
    // Replaces just the width fixed by the base constructor; the height from DefaultSize() stays.
    setFixedWidth(24);
}

void HDRExposureLabelWeightColor::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}
