// Writes the presets shipped with the program:
//   tarvo-make-presets <build>/settings
#include "model/system_presets.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt may take arguments it knows out of argc and argv here, so the count below sees only what
    // it leaves.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvo-make-presets FOLDER\n");
        return 2;
    }
    QStringList written;
    QString error;
    // The folder is passed on unchecked; a failure surfaces through error and exit code 1.
    if (!WriteSystemPresets(QString::fromLocal8Bit(argv[1]), &written, &error)) {
        std::fprintf(stderr, "tarvo-make-presets: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%d presets written to %s\n", int(written.size()), argv[1]);
    return 0;
}
