#pragma once
// A child program's output for a failure's message: a short one whole; a
// longer one whole in a file under the build's test-logs/outputs/ (named in
// the message), the message showing its end only, so the log stays readable
// and nothing of it (thread stacks, a sanitizer's report) is lost.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include <unistd.h>

namespace TestSupport {

// test-logs/outputs in the build folder (the first folder above the test
// program that holds CMakeCache.txt), else in the temporary folder.
inline QString WholeOutputFolder()
{
    QDir up(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 6; ++i) {
        if (QFileInfo(up.filePath(QStringLiteral("CMakeCache.txt"))).isFile())
            return up.filePath(QStringLiteral("test-logs/outputs"));
        if (!up.cdUp())
            break;
    }
    return QDir::temp().filePath(QStringLiteral("tarvo-test-outputs"));
}

// Writes text whole to a file of its own named after the running case and
// what (the output, the start log); its path, empty when it cannot be written.
inline QString WriteWholeOutput(const QByteArray& text, const QString& what = QStringLiteral("output"))
{
    static std::atomic<int> s_iCount{ 0 };
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = info != nullptr ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                                         QString::fromUtf8(info->name())
                                   : QStringLiteral("outside-a-case");
    name += QStringLiteral("-%1-%2-%3.txt").arg(what).arg(::getpid()).arg(++s_iCount);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString folder = WholeOutputFolder();
    if (!QDir().mkpath(folder))
        return QString();
    QSaveFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QString();
    return file.fileName();
}

// The text for a failure's message: whole up to shown bytes; beyond, its
// last shown bytes after the name of the file that holds it whole.
inline std::string WholeOutput(const QByteArray& text, qsizetype shown = 3000,
                               const QString& what = QStringLiteral("output"))
{
    if (text.size() <= shown)
        return text.toStdString();
    const QString path = WriteWholeOutput(text, what);
    const QByteArray head = path.isEmpty()
                                ? QByteArray("[") + QByteArray::number(text.size()) +
                                      " bytes, no file could hold them; the last " + QByteArray::number(shown) +
                                      ":]\n"
                                : QByteArray("[") + QByteArray::number(text.size()) + " bytes, whole in " +
                                      QFile::encodeName(path) + "; the last " + QByteArray::number(shown) + ":]\n";
    return (head + text.right(shown)).toStdString();
}

inline std::string WholeOutput(const QString& text, qsizetype shown = 3000,
                               const QString& what = QStringLiteral("output"))
{
    return WholeOutput(text.toLocal8Bit(), shown, what);
}

} // namespace TestSupport
