#pragma once
// The file calls the file-call shim counted in a child ("call N KIND PATH"
// lines of TARVO_SHIM_CALLS). A call the shim killed or stopped the child
// before is listed too (last).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <string>
#include <vector>

namespace TestSupport {

struct SCall
{
    long number = 0;
    QByteArray kind;
    QByteArray path;
};

inline std::vector<SCall> ReadCalls(const QString& file)
{
    std::vector<SCall> calls;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 4 || words[0] != "call")
            continue;
        calls.push_back({ words[1].toLong(), words[2], line.mid(words[0].size() + words[1].size() + words[2].size() + 3) });
    }
    return calls;
}

inline std::string Listed(const std::vector<SCall>& calls)
{
    std::string listed;
    for (const SCall& c : calls)
        listed += std::to_string(c.number) + " " + c.kind.toStdString() + " " + c.path.toStdString() + "\n";
    return listed;
}

// The first call of kind at path (after the call after), 0 if none.
inline long FirstCall(const std::vector<SCall>& calls, const char* kind, const QString& path, long after = 0)
{
    for (const SCall& c : calls)
        if (c.number > after && c.kind == kind && c.path == QFile::encodeName(path))
            return c.number;
    return 0;
}

} // namespace TestSupport
