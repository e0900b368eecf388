#include "gui/shell/registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_Home.path() + "/data").toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("HOME_FOR_TESTS");
        qunsetenv("XDG_DATA_HOME");
    }
    QString dataHome() const { return m_Home.path() + "/data"; }
    QTemporaryDir m_Home;
};

QString Exe()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

TEST_F(RegistrationTest, WritesTheClassEntriesAndTheDesktopAssociation)
{
    RegisterProjectFileType();
    const QString exeName = QFileInfo(Exe()).fileName();
    const QString command = "\"" + Exe() + "\" \"%1\"";
    const QString icon = "\"" + Exe() + "\",1";
    EXPECT_EQ(WindowsRegistryHelper::value("Tarvo Korrel.Project"), "Tarvo Korrel Projektdatei");
    EXPECT_EQ(WindowsRegistryHelper::value("Tarvo Korrel.Project\\DefaultIcon"), icon);
    EXPECT_EQ(WindowsRegistryHelper::value("Tarvo Korrel.Project\\shell\\Open\\command"), command);
    EXPECT_EQ(WindowsRegistryHelper::value("Applications\\" + exeName + "\\shell\\Open\\command"), command);
    EXPECT_EQ(WindowsRegistryHelper::value(".tarvoProject"), "Tarvo Korrel.Project");
    EXPECT_TRUE(QSettings(WindowsRegistryHelper::storePath(), QSettings::IniFormat)
                    .contains("Software/Classes/.tarvoProject/ShellNew/NullFile"));

    const QString desktop = dataHome() + "/applications/tarvo-korrel.desktop";
    const QString mimeXml = dataHome() + "/mime/packages/tarvo-korrel.xml";
    ASSERT_TRUE(QFileInfo::exists(desktop));
    ASSERT_TRUE(QFileInfo::exists(mimeXml));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        QProcess check;
        check.start(validator, { desktop });
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
    // update-mime-database ran and knows the glob.
    QFile globs(dataHome() + "/mime/globs2");
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
        EXPECT_TRUE(globs.readAll().contains("application/x-tarvoproject:*.tarvoproject"));
    }
}

TEST_F(RegistrationTest, ExtensionOfAnotherProgIdKeepsIt)
{
    struct SCase
    {
        QString before;
        QString after;
    };
    for (const SCase& c : { SCase{ "Other.Project", "Other.Project" }, SCase{ "", "Tarvo Korrel.Project" },
                            SCase{ "Tarvo Korrel.Project", "Tarvo Korrel.Project" } }) {
        SCOPED_TRACE(c.before.toStdString());
        QFile::remove(WindowsRegistryHelper::storePath());
        WindowsRegistryHelper helper;
        ASSERT_TRUE(helper.setValue(".tarvoProject", c.before, QString()));
        helper.registerFileType("Tarvo Korrel.Project", "Beschreibung", ".tarvoProject", 1);
        EXPECT_EQ(WindowsRegistryHelper::value(".tarvoProject"), c.after);
        EXPECT_EQ(QSettings(WindowsRegistryHelper::storePath(), QSettings::IniFormat)
                      .contains("Software/Classes/.tarvoProject/ShellNew/NullFile"),
                  c.after != c.before || c.before == "Tarvo Korrel.Project");
        // The program's own entries are written either way.
        EXPECT_EQ(WindowsRegistryHelper::value("Tarvo Korrel.Project"), "Beschreibung");
    }
}

TEST(DesktopExecQuoting, QuotesReservedCharacters)
{
    EXPECT_EQ(WindowsRegistryHelper::quoteExecArgument("/opt/A B/tarvo"), "\"/opt/A B/tarvo\"");
    EXPECT_EQ(WindowsRegistryHelper::quoteExecArgument("/a\"b$c%d"), "\"/a\\\\\"b\\\\$c%%d\"");
}

} // namespace
