// What a failure tells of a child program: an output longer than the log
// shows reaches a file whole, named in the message, its end in the message;
// a program that does not end in time leaves its whole report (output, start
// log, stacks) in such a file, its output's first lines included.

#include "process_fixture.h"

#include "tests/support/whole_output.h"

#include <QRegularExpression>

namespace {

QByteArray FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An output of n bytes that starts and ends with markers of its own.
QByteArray MarkedOutput(int n)
{
    QByteArray text = "first line of the output\n";
    for (int i = 0; text.size() < n - 50; ++i)
        text += "line " + QByteArray::number(i) + " of the thread stacks\n";
    text += QByteArray(n - 10 - text.size(), '.');
    return text + "last line\n";
}

class ProcessReports : public ProgramProcessTest
{
};

} // namespace

TEST_F(ProcessReports, AnOutputLongerThanShownIsWholeInTheNamedFile)
{
    struct SCase
    {
        const char* name;
        int bytes;
        qsizetype shown;
        bool file;  // whole in a file, its end in the message
    } const cases[] = {
        { "short: whole in the message", 2000, 3000, false },
        { "as long as shown: whole in the message", 3000, 3000, false },
        { "longer: whole in a file", 50000, 3000, true },
        { "an error output: its own limit", 5000, 2000, true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = MarkedOutput(c.bytes);
        ASSERT_EQ(text.size(), c.bytes);
        const QByteArray message = QByteArray::fromStdString(TestSupport::WholeOutput(text, c.shown));
        if (!c.file) {
            EXPECT_EQ(message, text);
            continue;
        }
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("^\\[(\\d+) bytes, whole in (.+); the last (\\d+):\\]\n"))
                .match(QString::fromLocal8Bit(message));
        ASSERT_TRUE(named.hasMatch()) << message.left(300).toStdString();
        EXPECT_EQ(named.captured(1).toInt(), c.bytes);
        EXPECT_EQ(named.captured(3).toLongLong(), c.shown);
        EXPECT_EQ(message.mid(named.capturedLength(0)), text.right(c.shown));
        const QString path = named.captured(2);
        EXPECT_TRUE(path.startsWith(TestSupport::WholeOutputFolder() + QLatin1Char('/'))) << path.toStdString();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral(
            "ProcessReports.AnOutputLongerThanShownIsWholeInTheNamedFile-output-")))
            << path.toStdString();
        EXPECT_EQ(FileText(path), text);
        QFile::remove(path);
    }
}

TEST_F(ProcessReports, ARunThatDoesNotEndLeavesItsWholeReport)
{
    // A program that writes more than the log shows and then waits.
    const QByteArray text = MarkedOutput(20000);
    const QString script = m_Home.filePath(QStringLiteral("waits.sh"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ncat \"$1\"\nexec sleep 600\n");
    }
    const QString textFile = m_Home.filePath(QStringLiteral("output.txt"));
    {
        QFile file(textFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ASSERT_TRUE(QDir().mkpath(userFolder()));
    const QByteArray startLog = "start log: " + QByteArray(5000, 's') + " end of the start log";
    {
        QFile file(userFolder() + QStringLiteral("startup.log"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(startLog);
    }
    m_Program = QStringLiteral("/bin/sh");

    testing::internal::CaptureStdout();
    const int code = run({ script, textFile }, nullptr, 2000);
    const QByteArray log = QByteArray::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(code, -100);

    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("\nthe whole report: (.+)\n")).match(QString::fromLocal8Bit(log));
    ASSERT_TRUE(named.hasMatch()) << log.left(2000).toStdString();
    const QString path = named.captured(1);
    EXPECT_TRUE(path.startsWith(TestSupport::WholeOutputFolder() + QLatin1Char('/'))) << path.toStdString();
    const QByteArray report = FileText(path);
    EXPECT_TRUE(report.startsWith("The run of \"" + QFile::encodeName(script) + ' ' + QFile::encodeName(textFile) +
                                  "\" did not end in time; its threads wait in: "))
        << report.left(300).toStdString();
    EXPECT_TRUE(report.contains("\nits output:\n" + text + "\nits error output:\n")) << report.size();
    EXPECT_TRUE(report.contains("\nthe start log:\n" + startLog + '\n')) << report.size();
    // The log itself shows the ends only.
    EXPECT_FALSE(log.contains("first line of the output")) << log.size();
    EXPECT_TRUE(log.contains(text.right(3000))) << log.size();
    EXPECT_TRUE(log.contains(startLog.right(3000))) << log.size();
    QFile::remove(path);
}
