// Journey: a user opens a hostile file with the program, `tarvo <file>`, in a
// user folder of its own. The program must come up and stay up: a damaged
// file is named as such (a progress window stopped at its error is continued,
// as a user does) and the main window comes up empty; a readable one shows in
// the main window with its size. It never dies by a signal and its peak resident size stays under
// 1.5 GB. The files are the collected ones of tests/model/fixtures/hostile/.
// The command line passes over .gif and .j2k: those the user opens in the
// main window instead, with the load command's file dialog (its default key
// Ctrl+L, the path typed into its name field); the load is over when, once the
// program is quiet, the command's dialog opens again outside a progress window
// (it is cancelled then): the window answers its user again. The program
// takes no .dds at all: those files come under .tga as well.

#include "tests/support/hostile_collected.h"
#include "tests/journey/journey_support.h"
#include "tests/support/sanitizer_scale.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSharedMemory>

#include <csignal>
#include <cstdio>
#include <iterator>
#include <vector>

#include <sys/resource.h>

namespace {

// 1.5 GB; a sanitizer's shadow memory and quarantine about treble the
// program's resident size (the flat grey JPEG 2000: 469 MB, 1555 MB under
// ASan), so there the limit only stands for runaway sizes.
constexpr qint64 c_iJourneyHostileLimitKb = 1536LL * 1024 * (TestSupport::kSanitizerSlowdown > 1 ? 3 : 1);


// A field of /proc/<pid>/status in kB; -1 when the process is gone.
qint64 JourneyHostileStatusKb(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QString JourneyHostileXdotool(const QStringList& arguments)
{
    QProcess x;
    x.start(QStringLiteral("xdotool"), arguments);
    if (!x.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
}

// The visible windows of the process: id and title.
QList<QPair<QString, QString>> JourneyHostileWindows(qint64 pid)
{
    QList<QPair<QString, QString>> windows;
    const QString ids = JourneyHostileXdotool(
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid) });
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        windows.append({ id, JourneyHostileXdotool({ QStringLiteral("getwindowname"), id }) });
    return windows;
}

// Presses the continue button of the progress window (its last button,
// bottom right), as a user does after reading the error.
void JourneyHostileContinue(const QString& window)
{
    const QString geometry = JourneyHostileXdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window });
    int width = 0, height = 0;
    for (const QString& line : geometry.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WIDTH=")))
            width = line.mid(6).toInt();
        if (line.startsWith(QLatin1String("HEIGHT=")))
            height = line.mid(7).toInt();
    }
    if (width > 40 && height > 40)
        JourneyHostileXdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                QString::number(width - 27), QString::number(height - 22), QStringLiteral("click"),
                                QStringLiteral("1") });
}

// The load command's file dialog, in either language.
bool JourneyHostileIsLoadDialog(const QString& name)
{
    return name == QLatin1String("Bildsequenz laden") || name == QLatin1String("Load image sequence");
}

// Keys typed into a window of the program, focused first (there is no window
// manager to give it the focus).
void JourneyHostileKeys(const QString& window, const QStringList& keys)
{
    JourneyHostileXdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window });
    for (const QString& key : keys)
        JourneyHostileXdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key });
}

// The steps of opening a file with the load command.
enum class EJourneyHostileOpen
{
    CommandLine,   // given on the command line: nothing to do
    Command,       // the command is given; its dialog gets the path
    Loading,       // the path is given to the dialog
    Probe,         // the load seems over: the dialog is asked for again
    Done           // it opened outside a progress window and was cancelled
};

// Opens the collected files from .. to (indices) one after the other.
void JourneyHostileOpenEach(size_t from, size_t to)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (scripts/deps installs it)";
    // A start, a load and the main window after its 2.5 s splash.
    const int limitMs = 90000 * TestSupport::kSanitizerSlowdown;
    for (size_t index = from; index < to; ++index) {
        const TestSupport::SHostileFile& c = TestSupport::c_HostileFiles[index];
        // the command line takes no .gif or .j2k: the file dialog opens those
        const QString suffix = QFileInfo(QLatin1String(c.file)).suffix();
        if (suffix == QLatin1String("dds"))
            continue;
        const bool viaDialog = suffix == QLatin1String("gif") || suffix == QLatin1String("j2k");
        SCOPED_TRACE(c.file);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString tmp = home.filePath(QStringLiteral("tmp"));
        const QString photos = home.filePath(QStringLiteral("Photos"));
        ASSERT_TRUE(QDir().mkpath(tmp) && QDir().mkpath(photos));
        const QString path = photos + QLatin1Char('/') + QLatin1String(c.file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(HOSTILE_FILES "/") + QLatin1String(c.file), path));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("HOME_FOR_TESTS"), home.path());
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        if (TestSupport::kSanitizerSlowdown == 1)
            program.setChildProcessModifier([] {
                // the machine's guard only (the program's own mappings stay far below)
                rlimit limit{ rlim_t(16) << 30, rlim_t(16) << 30 };
                ::setrlimit(RLIMIT_AS, &limit);
            });
        program.start(QStringLiteral(TARVO_PATH), viaDialog ? QStringList() : QStringList{ path });
        ASSERT_TRUE(program.waitForStarted(30000));
        const qint64 pid = program.processId();

        // Waits for the main window; a progress window left at an error is
        // continued. The resident size is watched all along. With the dialog
        // the file is opened once the main window is up.
        QByteArray output;
        qint64 peakKb = 0;
        bool shown = false, tooLarge = false;
        QString title;
        EJourneyHostileOpen step = viaDialog ? EJourneyHostileOpen::Command : EJourneyHostileOpen::CommandLine;
        qsizetype given = 0;   // the output's size when the path was given
        int sinceGiven = 0;    // looks since then with the dialog still there
        int sinceAsked = -1;   // looks since the command was given (-1: not yet in this step)
        int quiet = 0;         // looks in a row without output or a progress window
        qsizetype lastSize = 0;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer lastLook;
        lastLook.start();
        while (program.state() == QProcess::Running && clock.elapsed() < limitMs) {
            program.waitForReadyRead(100);
            output += program.readAll();
            peakKb = std::max({ peakKb, JourneyHostileStatusKb(pid, "VmHWM"), JourneyHostileStatusKb(pid, "VmRSS") });
            if (peakKb > c_iJourneyHostileLimitKb) {
                tooLarge = true;
                break;
            }
            if (lastLook.elapsed() < 400)
                continue;
            lastLook.restart();
            QString mainWindow, dialog, progress;
            for (const auto& [id, name] : JourneyHostileWindows(pid)) {
                if (name.startsWith(QLatin1String("Progress"))) {
                    progress = id;
                    // (a file given to the dialog may be refused before the
                    // load proper, at the readability check)
                    if (output.contains("Load: ") || step == EJourneyHostileOpen::Loading)
                        JourneyHostileContinue(id);
                } else if (JourneyHostileIsLoadDialog(name)) {
                    dialog = id;
                } else if (name.contains(QRegularExpression(QStringLiteral(" - V[0-9]"))) && output.contains("Startup-Time: ")) {
                    mainWindow = id;
                    title = name;
                }
            }
            if (sinceAsked >= 0)
                ++sinceAsked;
            quiet = output.size() == lastSize && progress.isEmpty() ? quiet + 1 : 0;
            lastSize = output.size();
            // The command, when the program has been quiet for two looks (a
            // key pressed while it works may be lost, or answered inside the
            // wait of a progress window that opens then); given again when no
            // dialog came within about 5 s.
            const auto askForDialog = [&] {
                if (!mainWindow.isEmpty() && quiet >= 2 && (sinceAsked < 0 || sinceAsked > 12)) {
                    JourneyHostileKeys(mainWindow, { QStringLiteral("ctrl+l") });
                    sinceAsked = 0;
                }
            };
            switch (step) {
            case EJourneyHostileOpen::CommandLine:
                shown = !mainWindow.isEmpty();
                break;
            case EJourneyHostileOpen::Command:
                if (dialog.isEmpty()) {
                    askForDialog();
                    break;
                }
                JourneyHostileKeys(dialog, { QStringLiteral("ctrl+a") });
                JourneyHostileXdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), path });
                JourneyHostileKeys(dialog, { QStringLiteral("Return") });
                given = output.size();
                step = EJourneyHostileOpen::Loading;
                break;
            case EJourneyHostileOpen::Loading:
                if (dialog.isEmpty() && progress.isEmpty() && output.indexOf("ProgressBar->hide()", given) >= 0) {
                    step = EJourneyHostileOpen::Probe;
                    sinceAsked = -1;
                } else if (!dialog.isEmpty() && progress.isEmpty() && output.size() == given && ++sinceGiven > 4) {
                    // the name's completion list took the Return: again
                    JourneyHostileKeys(dialog, { QStringLiteral("Return") });
                    sinceGiven = 0;
                }
                break;
            case EJourneyHostileOpen::Probe:
                if (dialog.isEmpty()) {
                    askForDialog();
                    break;
                }
                // cancelled; one that opened inside a progress window's wait
                // (the load going on) is asked for again later
                JourneyHostileKeys(dialog, { QStringLiteral("Escape") });
                sinceAsked = -1;
                if (progress.isEmpty())
                    step = EJourneyHostileOpen::Done;
                break;
            case EJourneyHostileOpen::Done:
                break;
            }
            if (step == EJourneyHostileOpen::Done)
                shown = !mainWindow.isEmpty();
            if (shown)
                break;
        }
        output += program.readAll();
        const bool running = program.state() == QProcess::Running;
        const QString tail = QString::fromLocal8Bit(output.right(1500));
        if (running) {
            program.kill();
            program.waitForFinished(10000);
        } else if (!tooLarge) {
            ADD_FAILURE() << (program.exitStatus() == QProcess::CrashExit ? "ended by signal " : "ended with exit code ")
                          << program.exitCode() << "\n" << tail.toStdString();
        }
        // the killed instance's single-instance block
        {
            const QByteArray savedTmp = qgetenv("TMPDIR");
            qputenv("TMPDIR", tmp.toLocal8Bit());
            QSharedMemory block(QStringLiteral("GQADQ_CWJNTE_6_3_SRK7N664"));
            if (block.attach())
                block.detach();
            qputenv("TMPDIR", savedTmp);
        }
        std::printf("figures: %s peak resident size %lld MB, %.1f s (%s)\n", c.file, peakKb / 1024,
                    double(clock.elapsed()) / 1000.0, viaDialog ? "file dialog" : "command line");
        EXPECT_LT(peakKb, c_iJourneyHostileLimitKb) << "peak resident size " << peakKb / 1024 << " MB";
        if (!running || tooLarge)
            continue;
        EXPECT_TRUE(shown) << "no main window within " << limitMs / 1000 << " s\n" << tail.toStdString();
        // the dialog gave the program the file (its loader names it)
        if (viaDialog)
            EXPECT_GE(output.indexOf(QFile::encodeName(path), given), given) << "the file was not opened\n"
                                                                             << tail.toStdString();
        const QByteArray size = QStringLiteral("Size (%1/%2)").arg(c.width).arg(c.height).toLatin1();
        if (c.loads && c.shown) {
            // shown with the file's name and size
            EXPECT_TRUE(title.contains(QLatin1String(c.file))) << title.toStdString();
            EXPECT_TRUE(output.contains(size)) << tail.toStdString();
        } else if (c.loads) {
            // read at its size and raised within bounds, then refused as too small
            EXPECT_TRUE(output.contains(size)) << tail.toStdString();
            EXPECT_TRUE(output.contains("ReScaling finsihed")) << tail.toStdString();
            EXPECT_FALSE(title.contains(QLatin1String(c.file))) << title.toStdString();
        } else {
            // named as damaged (at the check or in the progress window); nothing loaded
            EXPECT_FALSE(title.contains(QLatin1String(c.file))) << title.toStdString();
            EXPECT_FALSE(output.contains("Prepare Exposure")) << tail.toStdString();
        }
    }
}

// The files in two halves, each in three parts under an Xvfb of its own
// that run at once (a file costs a start of the program, about 5 s, half
// of it the splash's wait).
constexpr size_t c_uJourneyHostileFiles = std::size(TestSupport::c_HostileFiles);
constexpr int c_iJourneyHostileParts = 6;

void JourneyHostileRunParts(int first, int count)
{
    std::vector<TestSupport::SXvfbPart> parts;
    for (int k = first; k < first + count; ++k)
        parts.push_back(
            { QStringLiteral("Parts/JourneyHostileFilesX11.EachFileIsRefusedOrShownWithoutFaultOrGigabytes/%1").arg(k),
              QStringLiteral("[  PASSED  ] 1 test.") });
    TestSupport::RunUnderXvfbAtOnce(QStringLiteral("1920x1080x24"), parts, 560000);
}

class JourneyHostileFilesX11 : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST(JourneyHostileFiles, FirstHalfRunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    JourneyHostileRunParts(0, c_iJourneyHostileParts / 2);
}

TEST(JourneyHostileFiles, SecondHalfRunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    JourneyHostileRunParts(c_iJourneyHostileParts / 2, c_iJourneyHostileParts - c_iJourneyHostileParts / 2);
}

TEST_P(JourneyHostileFilesX11, EachFileIsRefusedOrShownWithoutFaultOrGigabytes)
{
    if (!Journey::OnX11())
        GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
    const size_t k = size_t(GetParam());
    JourneyHostileOpenEach(c_uJourneyHostileFiles * k / c_iJourneyHostileParts,
                           c_uJourneyHostileFiles * (k + 1) / c_iJourneyHostileParts);
}

INSTANTIATE_TEST_SUITE_P(Parts, JourneyHostileFilesX11, ::testing::Range(0, c_iJourneyHostileParts));
