// The start settles only the recovery names the program writes ("Recover",
// "Recover 2" .. "Recover 1000"): a user's file at any other such name in
// the user folder, a lock file ".Recover 1.tarvoProject.lock" empty or
// holding a note among them, stays as it was.

#include "tests/gui/shell/project_save_child.h"

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

namespace {

class RecoveryLockNames : public TestSupport::CChildSaveTest
{
};

} // namespace

TEST_F(RecoveryLockNames, TheStartSettlesOnlyTheNamesTheProgramWrites)
{
    const QByteArray note = "tarvo project save\nnew 0123456789abcdef0123456789abcdef\nold "
                            "fedcba9876543210fedcba9876543210\nini fedcba9876543210fedcba9876543210\n";
    struct SFile
    {
        const char* name;
        QByteArray content;
        bool stays;
    };
    const SFile files[] = {
        { ".Recover 1.tarvoProject.lock", QByteArray(), true },
        { ".Recover 1.tarvoProject.lock", note, true },
        { ".Recover 1001.tarvoProject.lock", QByteArray(), true },
        { ".Recover 1001.tarvoProject.lock", note, true },
        { ".Recover 0.tarvoProject.lock", QByteArray(), true },
        { "Recover 1.tarvoProject.new", "[General]\nVersion=300\n", true },
        // The program's own names: a lone lock file of a cut save goes.
        { ".Recover 2.tarvoProject.lock", QByteArray(), false },
        { ".Recover 1000.tarvoProject.lock", note, false },
    };
    for (const SFile& f : files) {
        SCOPED_TRACE(std::string(f.name) + (f.content.isEmpty() ? " (empty)" : " (a note)"));
        TestSupport::CMainWindowHome home;
        const QString path = home.userFolder() + QLatin1String(f.name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.content);
        }
        const std::string before = RecoveryDigest(home.userFolder());
        TestSupport::CModalWatchdog watchdog(20000 * TestSupport::kSanitizerSlowdown);
        testing::internal::CaptureStdout();
        auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(Exposures(*window), 0);
        if (f.stays) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << log;
            EXPECT_EQ(file.readAll(), f.content);
            EXPECT_EQ(Joined(RecoveryEntries(home.userFolder())), QFileInfo(path).fileName().toStdString());
            EXPECT_EQ(RecoveryDigest(home.userFolder()), before);
        } else {
            EXPECT_TRUE(RecoveryEntries(home.userFolder()).isEmpty()) << Joined(RecoveryEntries(home.userFolder()));
        }
    }
}
