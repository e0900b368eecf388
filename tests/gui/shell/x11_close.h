#pragma once
// Closes windows of another process as a window manager's close button
// does: a WM_DELETE_WINDOW message to each.

#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace TestSupport {

// Asks the windows to close, in this order, as a window manager does; true
// once the X server has taken every request.
inline bool CloseWindows(const QStringList& ids)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    bool ok = protocols != XCB_ATOM_NONE && deleteWindow != XCB_ATOM_NONE;
    for (const QString& id : ids) {
        bool number = false;
        const xcb_window_t window = xcb_window_t(id.toULong(&number));
        ok = ok && number;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    // A round trip: the server has handled the events sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    ok = ok && !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return ok;
}

} // namespace TestSupport
