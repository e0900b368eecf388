// A second start without the program around it: attaches to the block under
// the key given and queues the text, as the program's second start does.
//   shell_instance_block_probe KEY TIMEOUT_MS TEXT
// Prints "Waiting" when the block had no room at the first try. Exits 0 when
// the text was queued, 1 when not within the time, 2 when no first instance
// holds the block.
#include "gui/shell/instance_block.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 3;
    CInstanceBlock block(QString::fromLocal8Bit(argv[1]));
    if (!block.isRunning()) {
        std::printf("Not running\n");
        return 2;
    }
    const QString text = QString::fromLocal8Bit(argv[3]);
    bool sent = block.sendMessage(text, 0);
    if (!sent) {
        std::printf("Waiting\n");
        std::fflush(stdout);
        sent = block.sendMessage(text, QByteArray(argv[2]).toInt());
    }
    std::printf("Sent: %d\n", sent ? 1 : 0);
    return sent ? 0 : 1;
}
