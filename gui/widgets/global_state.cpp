/*
 * Passes the application's mouse button, key and drop events to one receiver through an event
 * filter on the application object, and turns style tokens into colours for painting. Install
 * replaces the single current state object. When the receiver answers true the filter is removed,
 * but the object stays current until the next Install or Release. A second pointer marks the
 * object whose filter is running, so that a receiver can replace the state from inside its own
 * notification.
 */
#include "gui/widgets/global_state.h"

#include "gui/widgets/gui_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>
#include <QWindow>

namespace {

CGlobalState* s_pCurrent = nullptr;
// The state object whose filter is running (it must not be deleted under it).
CGlobalState* s_pDispatching = nullptr;

// Mouse moves, wheel and paint events are not listed and so reach their widgets during picking.
bool IsPickingEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

CGlobalState::CGlobalState(IGlobalStateReceiver* receiver)
    : QObject(nullptr)
    , m_pReceiver(receiver)
{
}

CGlobalState::~CGlobalState()
{
    if (m_bFiltering && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    // A deferred deletion can run after a new state was installed, so only the object's own entry
    // is cleared.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CGlobalState::Dispose(CGlobalState* state)
{
    if (state == nullptr)
        return;
    if (state == s_pDispatching) {
        // Replaced from its own receiver's notification: stop filtering now,
        // delete once the event has been handled.
        if (state->m_bFiltering && QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeEventFilter(state);
        // eventFilter reads this flag once the receiver returns, and the destructor later;
        // cleared, it keeps both from removing the filter a second time.
        state->m_bFiltering = false;
        state->deleteLater();
        return;
    }
    delete state;
}

void CGlobalState::Install(IGlobalStateReceiver* receiver)
{
    CGlobalState* old = s_pCurrent;
    s_pCurrent = nullptr;
    Dispose(old);
    s_pCurrent = new CGlobalState(receiver);
    if (receiver != nullptr)
        receiver->GlobalStateStarted();
    // Filtering starts only after GlobalStateStarted has returned, so IsActive is still false
    // during that call. Without an application object the state stays inactive.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(s_pCurrent);
        s_pCurrent->m_bFiltering = true;
    }
}

void CGlobalState::Release()
{
    CGlobalState* old = s_pCurrent;
    s_pCurrent = nullptr;
    Dispose(old);
}

CGlobalState* CGlobalState::Current()
{
    return s_pCurrent;
}

bool CGlobalState::IsActive()
{
    return s_pCurrent != nullptr && s_pCurrent->m_bFiltering;
}

bool CGlobalState::eventFilter(QObject* watched, QEvent* event)
{
    if (event == nullptr || !m_bFiltering || m_pReceiver == nullptr || !IsPickingEvent(event->type()))
        return QObject::eventFilter(watched, event);
    // A window hands its input on to the widget it is meant for; the receiver
    // judges it there, not twice.
    if (qobject_cast<QWindow*>(watched) != nullptr)
        return QObject::eventFilter(watched, event);
    // The receiver may run an event loop of its own and so re-enter this filter; the previous
    // value is kept and put back afterwards.
    CGlobalState* const outer = s_pDispatching;
    s_pDispatching = this;
    const bool finish = m_pReceiver->eventFilter(watched, event);
    if (finish) {
        m_pReceiver->GlobalStateFinished();
        // The notification may have replaced this state already.
        if (m_bFiltering) {
            QCoreApplication::instance()->removeEventFilter(this);
            m_bFiltering = false;
        }
    }
    s_pDispatching = outer;
    // true swallows the event. The event that ends picking goes on to its widget through the base
    // class, which filters nothing.
    return finish ? QObject::eventFilter(watched, event) : true;
}

namespace GUI {

QColor StyleTokenColor(const QString& token, bool* ok)
{
    const QString text = ResolveStyleSheet(token).trimmed();
    bool parsed = false;
    // Expects bare hexadecimal digits: "E0E064" gives 224, 224, 100, while a leading # makes the
    // conversion fail. Bits above the lower 24 are dropped and the colour is opaque.
    const uint rgb = text.toUInt(&parsed, 16);
    if (ok != nullptr)
        *ok = parsed;
    if (!parsed)
        return QColor(Qt::black);
    return QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff), 255);
}

QColor GetBackgroundColor()
{
    return StyleTokenColor(QStringLiteral("STYLE_BACKGROUND"));
}

QColor GetBackgroundColorPlus2()
{
    return StyleTokenColor(QStringLiteral("STYLE_BACKGROUND+2"));
}

void DrawBorderFrame(QWidget* widget, QPainter* painter)
{
    if (widget == nullptr || painter == nullptr)
        return;
    painter->save();
    const QRect r = widget->contentsRect();
    bool ok = false;
    const QColor border = StyleTokenColor(QStringLiteral("STYLE_BORDERCOLOR"), &ok);
    // QRect's right() is left() + width - 1, so an empty rectangle fails this test while one a
    // single pixel wide passes.
    if (r.right() >= r.left() && r.bottom() >= r.top() && ok) {
        painter->setPen(QPen(border, 1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter->drawLine(r.left(), r.top(), r.right(), r.top());
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
    }
    painter->restore();
}

} // namespace GUI
