// A second start without the program around it: attaches to the block under
// the key given and queues the text, as the program's second start does.
//   shell_instance_block_probe KEY TIMEOUT_MS TEXT...
// The texts are joined with blanks, as the program joins its arguments (one
// argument may hold at most 128 KiB).
// Prints "Waiting" when the block had no room at the first try. Exits 0 when
// the text was queued, 1 when not within the time, 2 when no first instance
// holds the block.
#include "gui/shell/instance_block.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 3;
    CInstanceBlock block(QString::fromLocal8Bit(argv[1]));
    if (!block.isRunning()) {
        std::printf("Not running\n");
        return 2;
    }
    QStringList parts;
    for (int i = 3; i < argc; ++i)
        parts << QString::fromLocal8Bit(argv[i]);
    const QString text = parts.join(QLatin1Char(' '));
    QString error;
    bool sent = block.sendMessage(text, 0, &error);
    if (!sent && error.isEmpty()) {
        std::printf("Waiting\n");
        std::fflush(stdout);
        sent = block.sendMessage(text, QByteArray(argv[2]).toInt(), &error);
    }
    if (!error.isEmpty())
        std::printf("Error: %s\n", error.toLocal8Bit().constData());
    std::printf("Sent: %d\n", sent ? 1 : 0);
    return sent ? 0 : 1;
}
