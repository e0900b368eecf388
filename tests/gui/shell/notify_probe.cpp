// Runs the application object with a widget whose event handler throws, and
// closes the message box it shows, so a test can watch the outcome.
#include "gui/shell/hdr_application.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

class CThrowingObject : public QObject
{
public:
    explicit CThrowingObject(bool badAlloc) : m_bBadAlloc(badAlloc) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            if (m_bBadAlloc)
                throw std::bad_alloc();
            throw std::runtime_error("broken");
        }
        return QObject::event(e);
    }
    bool m_bBadAlloc;
};

} // namespace

int main(int argc, char** argv)
{
    const bool badAlloc = argc > 1 && QByteArray(argv[1]) == "bad_alloc";
    HDRApplication app(argc, argv, QStringLiteral("tarvo-notify-probe-%1").arg(QCoreApplication::applicationPid()));
    std::printf("First: %d SendMessage: %d\n", app.isRunning() ? 0 : 1, app.sendMessage(QStringLiteral("x")) ? 1 : 0);
    CThrowingObject thrower(badAlloc);
    thrower.setObjectName(QStringLiteral("thrower"));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            std::printf("Box: shown\n");
            std::fflush(stdout);
            box->close();
        }
    });
    closer.start(200);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    const int code = app.exec();
    std::printf("Exit: %d\n", code);
    return code;
}
