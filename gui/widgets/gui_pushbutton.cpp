/*
 * Keeps icon, text prefix and main window style of a button up to date from its event handler:
 * each show and each enable change runs the same refresh, so setters need only store their values.
 * The wheel is handled here for disabled buttons, and hover events become signals while the button
 * is enabled. The derived buttons add a context menu signal and painting with an opacity.
 */
#include "gui/widgets/gui_pushbutton.h"

#include "gui/widgets/gui_support.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWheelEvent>

namespace GUI {

CPushButton::CPushButton(QWidget* parent, bool wheelPassThrough)
    : QPushButton(parent)
    , m_bWheelPassThrough(wheelPassThrough)
{
    Init();
}

CPushButton::CPushButton(const QString& text, QWidget* parent, bool wheelPassThrough)
    : QPushButton(text, parent)
    , m_bWheelPassThrough(wheelPassThrough)
{
    Init();
}

CPushButton::CPushButton(const QIcon& icon, const QString& text, QWidget* parent, bool wheelPassThrough)
    : QPushButton(icon, text, parent)
    , m_bWheelPassThrough(wheelPassThrough)
{
    Init();
}

CPushButton::~CPushButton() = default;

void CPushButton::Init()
{
    setDefault(false);
    // Buttons in a dialog are auto-default otherwise, and Return could press them.
    setAutoDefault(false);
}

void CPushButton::SetIcons(const QIcon& normal, const QIcon& disabled)
{
    m_NormalIcon = normal;
    m_DisabledIcon = disabled;
}

void CPushButton::UpdateIcon()
{
    // Without a normal icon the current icon stays, even if a disabled icon was given.
    if (m_NormalIcon.isNull())
        return;
    if (!isEnabled() && !m_DisabledIcon.isNull())
        setIcon(m_DisabledIcon);
    else
        setIcon(m_NormalIcon);
}

void CPushButton::AdjustText()
{
    if (text().isEmpty() || icon().isNull())
        return;
    // This runs at each show, so text that already has the prefix must be left alone or it would
    // grow. "Save" becomes "  Save" once; trimmed() turns " Save" into the same result.
    if (text().startsWith(m_sTextPrefix, Qt::CaseSensitive))
        return;
    LogLine(QStringLiteral("GUI::CPushButton::AdjustText -> Leading spaces added."));
    setText(m_sTextPrefix + text().trimmed());
}

void CPushButton::ShowFrame(bool show)
{
    // Hiding the frame sets an empty sheet, which clears the button's whole own style sheet.
    QString sheet;
    if (show) {
        sheet = QStringLiteral("QPushButton { border: 2px solid COLOR_TAG; }");
        sheet.replace(QStringLiteral("COLOR_TAG"), m_FrameColor.name());
    }
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void CPushButton::ApplyMainWindowStyle()
{
    if (g_pMainWindow != nullptr) {
        if (isCheckable())
            g_pMainWindow->setGreenToggleButtonStyle(this);
        else
            g_pMainWindow->setGreenButtonStyle(this);
    }
    // Set even while there is no main window, so that the next show or enable change tries again.
    m_bMainWindowStyle = true;
}

bool CPushButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    // The refresh comes before the base handler, and isEnabled() already gives the new state here.
    case QEvent::EnabledChange:
        UpdateIcon();
        AdjustText();
        if (m_bMainWindowStyle)
            ApplyMainWindowStyle();
        break;
    case QEvent::Wheel:
        if (!isEnabled()) {
            if (m_bWheelPassThrough) {
                // QWidget's handler ignores the event, so it travels on to the parent.
                wheelEvent(static_cast<QWheelEvent*>(event));
            } else {
                // Qt 6 hands a disabled widget's wheel on by itself; without
                // pass-through the button keeps it.
                event->accept();
            }
            // Returning here keeps the event from the base class, which would otherwise decide
            // about it again.
            return true;
        }
        break;
    case QEvent::HoverEnter:
        if (isEnabled())
            emit SigEnter();
        break;
    case QEvent::HoverLeave:
        if (isEnabled())
            emit SigLeave();
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

CContextMenuPushButton::CContextMenuPushButton(QWidget* parent)
    : CPushButton(parent, false)
{
}

void CContextMenuPushButton::contextMenuEvent(QContextMenuEvent* event)
{
    if (isEnabled() && m_iMenuId != -1 && (!m_bCheckedOnly || isChecked()))
        emit SigContextMenu(m_iMenuId, event->globalPos());
    // QWidget's handler ignores the event, so the parent gets it as well, even after the signal
    // was sent.
    QWidget::contextMenuEvent(event);
}

COpacityPushButton::COpacityPushButton(QWidget* parent)
    : COpacityBase<CPushButton>(parent, false)
{
}

void COpacityPushButton::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionButton option;
    // Fills in text, icon and the pressed, checked and enabled state, so only the opacity differs
    // from normal drawing.
    initStyleOption(&option);
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

} // namespace GUI
