// The installed program: `cmake --install` of this build into a temporary
// prefix puts the program folder, the command, the desktop entry, the MIME
// type and the icon in their places, and the installed command starts and
// shows the main window on an X screen (Xvfb).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/gui/shell/xvfb_run.h"
#include "tests/support/sanitizer_scale.h"

namespace {

// Runs one program to its end and hands back its standard output and error as one text, so a
// failed check can print both in the order they came. The outcome goes through exitCode: the
// program's own code, -100 when it did not finish in time or did not start, -101 when it crashed.
// A caller that compares with 0 therefore catches all of these. The test uses it for the install,
// the desktop file check and the X session.
QString RunInstallStep(const QString& program, const QStringList& arguments, int* exitCode,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                       int timeoutMs = 120000)
{
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, arguments);
    if (!run.waitForFinished(timeoutMs)) {
        // The second wait collects the killed process before the QProcess is destroyed; what it
        // printed until then is still returned below.
        run.kill();
        run.waitForFinished();
        *exitCode = -100;
    } else {
        *exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -101;
    }
    return QString::fromLocal8Bit(run.readAll());
}

} // namespace

TEST(JourneyInstall, InstalledProgramStartsAndShowsItsWindow)
{
    // Prefix, home and temporary folder all lie under this folder, which is deleted with
    // everything in it when the test returns, also after a failed ASSERT.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.path() + QStringLiteral("/prefix");
    int code = 0;
    const QString installLog = RunInstallStep(
        QStringLiteral(TARVO_CMAKE), { QStringLiteral("--install"), QStringLiteral(TARVO_BUILD_DIR),
                                       QStringLiteral("--prefix"), prefix }, &code);
    ASSERT_EQ(code, 0) << installLog.toStdString();

    // The command links to the program in its folder, beside its data.
    const QFileInfo command(prefix + QStringLiteral("/bin/tarvo-korrel"));
    ASSERT_TRUE(command.isSymLink()) << installLog.toStdString();
    // Follows the link to the real file. For a dangling link the canonical path is empty, so the
    // next check fails.
    const QFileInfo program(command.canonicalFilePath());
    ASSERT_TRUE(program.isExecutable());
    // Both sides are canonical because the temporary folder may itself be reached through a link.
    // The bare "/lib" start also accepts a folder such as lib64.
    EXPECT_TRUE(program.canonicalFilePath().startsWith(QDir(prefix).canonicalPath() + QStringLiteral("/lib")));
    const QString folder = program.absolutePath();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/tarvo-openclcheck")).isExecutable());
    // The decoder program, where the program looks for it first.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/tarvo-decoder")).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/settings/shortcuts.ini")));
    // The shipped presets, where the presets dock looks for them.
    const QDir settings(folder + QStringLiteral("/settings"));
    EXPECT_GE(settings.entryList({ QStringLiteral("tarvopp_v3_*.ini") }, QDir::Files).size(), 5);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/translations")).entryList({ QStringLiteral("*.qm") }).isEmpty());

    // The desktop's files.
    const QString desktop = prefix + QStringLiteral("/share/applications/tarvo-korrel.desktop");
    QFile entry(desktop);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The newlines on both sides make this a match of the whole line: "TryExec=tarvo-korrel %f"
    // would not pass.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=tarvo-korrel %f\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=tarvo-korrel\n"))) << text.toStdString();
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/deps installs it)";
    const QString validation = RunInstallStep(validator, { desktop }, &code);
    EXPECT_EQ(code, 0) << validation.toStdString();
    QFile mime(prefix + QStringLiteral("/share/mime/packages/tarvo-korrel.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mime.readAll().contains("<glob pattern=\"*.tarvoProject\"/>"));
    // An image that is missing or cannot be read loads as a null QImage of size 0x0, so this one
    // comparison covers that too.
    EXPECT_EQ(QImage(prefix + QStringLiteral("/share/icons/hicolor/256x256/apps/tarvo-korrel.png")).size(),
              QSize(256, 256));

    // Started by its command on an X screen: the main window is mapped.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is missing (scripts/deps installs it)";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        << "xwininfo is missing (scripts/deps installs x11-utils)";
    const QString home = root.path() + QStringLiteral("/home");
    const QString tmp = root.path() + QStringLiteral("/tmp");
    QDir().mkpath(home);
    QDir().mkpath(tmp);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh home keeps the user's own settings out of the run, and the start-up log is read from
    // it at the end.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With these set, files could land outside the fresh home; unset, the XDG folders default to
    // places below HOME.
    for (const char* name : { "HOME_FOR_TESTS", "XDG_DATA_HOME", "XDG_CONFIG_HOME" })
        env.remove(QLatin1String(name));
    // sh takes the first argument after the script as $0, so the program's path needs no quoting
    // inside the text. Each round looks for the window first and only then whether the program
    // still lives. Exit codes: 0 window viewable, 2 program ended early, 1 rounds used up. The
    // wait after kill lets the program finish before the shell exits and its X server goes away.
    const QString watch = QStringLiteral(
        "\"$0\" & p=$!\n"
        "for i in $(seq 1 %1); do\n"
        "  id=$(xwininfo -root -tree | grep 'V6.13.04017' | awk '{print $1}' | head -n 1)\n"
        "  if [ -n \"$id\" ] && xwininfo -id \"$id\" | grep -q IsViewable; then\n"
        "    echo \"window shown: $id\"; kill $p; wait $p; exit 0\n"
        "  fi\n"
        "  kill -0 $p 2>/dev/null || { echo 'program ended'; exit 2; }\n"
        "  sleep 0.25\n"
        "done\n"
        "kill $p; wait $p; exit 1\n").arg(120 * TestSupport::kSanitizerSlowdown);   // 30 s, a hang guard
    // absoluteFilePath keeps the link unresolved, so the program is started through bin as a user
    // would start it.
    const QString shown = RunInstallStep(xvfb,
                                         TestSupport::XvfbDisplayArgs() + QStringList{ QStringLiteral("-s"),
                                           QStringLiteral("-screen 0 1920x1080x24"), QStringLiteral("sh"),
                                           QStringLiteral("-c"), watch, command.absoluteFilePath() },
                                         &code, env);
    EXPECT_EQ(code, 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("window shown"))) << shown.toStdString();
    // Its start-up log names this system.
    QFile log(home + QStringLiteral("/Tarvo 6 Pro/startup.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray startup = log.readAll();
    for (const char* foreign : { "Windows", ".exe", ".dll" })
        EXPECT_FALSE(startup.contains(foreign)) << foreign << "\n" << startup.toStdString();
}
