#include "gui/shell/registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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
    // The entry names the running program and an icon that is installed.
    QFile entry(desktop);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains("\nExec=" + WindowsRegistryHelper::quoteExecArgument(Exe()) + " %f\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nIcon=tarvo-korrel\n")) << text.toStdString();
    EXPECT_EQ(QImage(dataHome() + "/icons/hicolor/256x256/apps/tarvo-korrel.png").size(), QSize(256, 256));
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

TEST_F(RegistrationTest, FamilyFileLivesInTheDataFolder)
{
    EXPECT_EQ(ProductFamilyFolder(), m_Home.path() + "/.local/share/ProjectData/");
    RegisterWithProductFamily();
    QSettings family(ProductFamilyFolder() + "Tarvo 6 Pro.ini", QSettings::IniFormat);
    EXPECT_EQ(family.value("Application").toString(), QCoreApplication::applicationFilePath());
    EXPECT_FALSE(QFileInfo::exists(m_Home.path() + "/ProjectData"));
    // Without a test home, the XDG data folder.
    qunsetenv("HOME_FOR_TESTS");
    EXPECT_EQ(ProductFamilyFolder(), dataHome() + "/ProjectData/");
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
