// Writes the operator catalogue from its source table:
//   make_ppoperators resources/operators/ppoperators_table.txt resources/operators/PPOperators.xml
#include "model/operator_catalogue_table.h"

#include <QFile>

#include <cstdio>

// The exit code tells the failures apart: 2 for a wrong argument count, 1 when reading, converting
// or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_ppoperators TABLE XML\n");
        return 2;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly))
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray xml;
    QString error;
    if (!MakeOperatorCatalogueXml(QString::fromUtf8(table.readAll()), &xml, &error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.toLocal8Bit().constData());
        return 1;
    }
    // Opened only once the conversion has succeeded: WriteOnly empties an existing file, so a
    // faulty table leaves the old XML untouched. The size comparison also catches the -1 that
    // write returns on error.
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(xml) != xml.size())
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
