/*
 * Checks how the application state chooses, stores and loads the interface language, and where the
 * data folders lie. Tests copy chosen .qm files into a temporary translations folder, call
 * initWithSystemLocale or setLocale, and compare up to three results: the code in m_strLocale, the
 * code in the language file, and the texts the translator returns. Files have to be in place
 * before the init call, because the choice depends on which of them load. The state is a singleton
 * reached through g_Options, so the fixture releases it before and after each test.
 */
#include "foundation/app_paths.h"
#include "foundation/app_state.h"
#include "foundation/file_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The compiled translations of this build: <build>/translations, found
// upwards from the test program.
QString BuiltTranslationsFolder()
{
    // Looks in the program's own folder and at most three parents. For a program in
    // build/tests/foundation, build is reached on the third pass.
    QDir dir(QCoreApplication::applicationDirPath());
    for (int up = 0; up < 4; ++up) {
        // The English file marks the right folder; a translations folder without it is passed
        // over.
        if (QFile::exists(dir.filePath(QStringLiteral("translations/translation_en.qm"))))
            return dir.filePath(QStringLiteral("translations"));
        // cdUp fails at the root, where another pass would only look at the same folder again.
        if (!dir.cdUp())
            break;
    }
    // A null string means not found; SetUp turns it into a fatal failure.
    return QString();
}

// googletest builds a new fixture object per test, so m_Temp is a different folder each time and
// is deleted, with the files in it, after TearDown.
class AppStateTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.isValid());
        m_strBuilt = BuiltTranslationsFolder();
        ASSERT_FALSE(m_strBuilt.isEmpty()) << "no compiled translations beside the build";
        // The variable and the folder override outlive this fixture object, so TearDown has to
        // undo both.
        qputenv("HOME_FOR_TESTS", m_Temp.filePath(QStringLiteral("home")).toLocal8Bit());
        Helper::SetAppFolderOverride(m_Temp.filePath(QStringLiteral("app")));
        // Must follow the override, which decides what GetTranslationsFolder returns. Install
        // relies on the folder, as QFile::copy does not create one.
        ASSERT_TRUE(QDir().mkpath(Helper::GetTranslationsFolder()));
        // Comes last, so the next use of g_Options builds its instance with the temporary folders
        // already in force.
        CAppState::Release();
    }
    void TearDown() override
    {
        CAppState::Release();
        Helper::SetAppFolderOverride(QString());
        qunsetenv("HOME_FOR_TESTS");
    }

    // Copies a built file into the test's translations folder under another name.
    void Install(const QString& builtName, const QString& asName)
    {
        // No separator is added because GetTranslationsFolder ends with a slash.
        const QString target = Helper::GetTranslationsFolder() + asName;
        // QFile::copy refuses to overwrite, so an earlier file of that name has to go first.
        QFile::remove(target);
        // A failed ASSERT leaves only Install; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(QFile::copy(m_strBuilt + QLatin1Char('/') + builtName, target)) << asName.toStdString();
    }
    // Gives each supported code a file that loads. Apart from German they all hold the English
    // texts, which is enough where only the chosen code is compared.
    void InstallAllCodes()
    {
        Install(QStringLiteral("translation_de_DE.qm"), QStringLiteral("translation_de_DE.qm"));
        for (const QString& code : CAppState::SupportedLocales()) {
            if (code != QStringLiteral("de_DE"))
                Install(QStringLiteral("translation_en.qm"), QStringLiteral("translation_%1.qm").arg(code));
        }
    }
    static QString StoredLocale()
    {
        // The marker tells a missing file from one whose locale is empty or absent, since both of
        // the latter read as an empty string.
        if (!QFile::exists(CAppState::LanguageFilePath()))
            return QStringLiteral("<none>");
        return QSettings(CAppState::LanguageFilePath(), QSettings::IniFormat).value(QStringLiteral("locale")).toString();
    }

    QTemporaryDir m_Temp;
    QString m_strBuilt;
};

} // namespace

// With a loadable file for every supported code, no fallback can interfere and the result shows
// the mapping alone.
TEST_F(AppStateTest, SystemLocaleSelectsSupportedCode)
{
    InstallAllCodes();
    // Regional variants mostly fold into one code, as de_AT into de_DE, but not by language alone:
    // es_MX gives es_ES while es_DO gives en_GB. ja_JP becomes jp_JP, the spelling the state uses.
    // Unmapped locales end at en_GB.
    const struct { const char* system; const char* chosen; } cases[] = {
        { "de_AT", "de_DE" }, { "de_CH", "de_DE" }, { "de_DE", "de_DE" }, { "en_US", "en_US" },
        { "en_AU", "en_GB" }, { "en_IE", "en_GB" }, { "fr_CA", "fr_FR" }, { "fr_FR", "fr_FR" },
        { "es_MX", "es_ES" }, { "es_DO", "en_GB" }, { "it_CH", "it_IT" }, { "pt_BR", "pt_PT" },
        { "nl_BE", "nl_NL" }, { "ja_JP", "jp_JP" }, { "ru_RU", "ru_RU" }, { "zh_CN", "en_GB" },
        { "C", "en_GB" },
    };
    for (const auto& c : cases) {
        // The previous pass left its choice in this file, and a stored code wins over the system
        // locale. Without the removal, en_US would still yield de_DE.
        QFile::remove(CAppState::LanguageFilePath());
        // A new instance starts with both flags true, so they are lowered here to show that init
        // itself raises them.
        g_Options.m_bPreviewMode = false;
        g_Options.m_bRealTimeMode = false;
        g_Options.initWithSystemLocale(QString::fromLatin1(c.system));
        EXPECT_EQ(g_Options.m_strLocale, QString::fromLatin1(c.chosen)) << c.system;
        // init always writes the choice back, also when there was no file.
        EXPECT_EQ(StoredLocale(), QString::fromLatin1(c.chosen)) << c.system;
        EXPECT_TRUE(g_Options.m_bPreviewMode);
        EXPECT_TRUE(g_Options.m_bRealTimeMode);
    }
}

// A stored code has to match a supported one exactly. de_AT in the file gives en_GB, although the
// mapping and the system locale de_DE would both lead to de_DE.
TEST_F(AppStateTest, LanguageFileWinsAndIsNotMapped)
{
    InstallAllCodes();
    const struct { const char* stored; const char* chosen; } cases[] = {
        { "fr_FR", "fr_FR" }, { "ja_JP", "en_GB" }, { "", "en_GB" }, { "de_AT", "en_GB" },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(Helper::GetUserFolder()));
        {
            // QSettings writes pending changes in its destructor, so the inner scope puts the
            // value on disk before init reads it.
            QSettings ini(CAppState::LanguageFilePath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("locale"), QString::fromLatin1(c.stored));
        }
        g_Options.initWithSystemLocale(QStringLiteral("de_DE"));
        EXPECT_EQ(g_Options.m_strLocale, QString::fromLatin1(c.chosen)) << c.stored;
        // A rejected code is also replaced in the file, so the next start finds a valid one.
        EXPECT_EQ(StoredLocale(), QString::fromLatin1(c.chosen)) << c.stored;
    }
}

TEST_F(AppStateTest, TranslatorTranslatesTheInterface)
{
    // The shipped English file serves en_GB and en_US through the translator's
    // shortened-name lookup; the German file only names the product.
    Install(QStringLiteral("translation_en.qm"), QStringLiteral("translation_en.qm"));
    Install(QStringLiteral("translation_de_DE.qm"), QStringLiteral("translation_de_DE.qm"));
    EXPECT_TRUE(CAppState::hasTranslation(QStringLiteral("en_GB")));
    EXPECT_TRUE(CAppState::hasTranslation(QStringLiteral("en_US")));
    EXPECT_TRUE(CAppState::hasTranslation(QStringLiteral("de_DE")));
    // translation_fr_FR shortens to translation_fr and then to translation; neither exists here,
    // so the English file does not count for French.
    EXPECT_FALSE(CAppState::hasTranslation(QStringLiteral("fr_FR")));

    g_Options.initWithSystemLocale(QStringLiteral("en_GB"));
    ASSERT_EQ(g_Options.m_strLocale, QStringLiteral("en_GB"));
    ASSERT_TRUE(QCoreApplication::installTranslator(&g_Options.m_Translator));
    // The source texts are German, so an English result proves that the loaded file was used.
    EXPECT_EQ(QCoreApplication::translate("HDRProgressThread", "Fortschritt"), QStringLiteral("Progress"));
    EXPECT_EQ(QCoreApplication::translate("HDRProgressWindow", "Fortfahren"), QStringLiteral("Continue"));

    // A new init reloads the installed translator in place.
    QFile::remove(CAppState::LanguageFilePath());
    g_Options.initWithSystemLocale(QStringLiteral("de_AT"));
    EXPECT_EQ(g_Options.m_strLocale, QStringLiteral("de_DE"));
    // The German file has no entry for this text, and translate then returns the source text
    // itself.
    EXPECT_EQ(QCoreApplication::translate("HDRProgressThread", "Fortschritt"), QStringLiteral("Fortschritt"));
    // installTranslator keeps only a pointer, so the translator is taken out while the state
    // object holding it still exists.
    QCoreApplication::removeTranslator(&g_Options.m_Translator);
}

TEST_F(AppStateTest, UnusableFileFallsBackInTableOrder)
{
    // fr_FR is broken, de_DE is missing: en_GB is the first code that passes.
    Install(QStringLiteral("translation_en.qm"), QStringLiteral("translation_en.qm"));
    QFile broken(Helper::GetTranslationsFolder() + QStringLiteral("translation_fr_FR.qm"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a translation file");
    broken.close();
    // The file exists but does not load: hasTranslation tries the content, not just the name.
    EXPECT_FALSE(CAppState::hasTranslation(QStringLiteral("fr_FR")));

    g_Options.initWithSystemLocale(QStringLiteral("fr_BE"));
    EXPECT_EQ(g_Options.m_strLocale, QStringLiteral("en_GB"));
    EXPECT_EQ(StoredLocale(), QStringLiteral("en_GB"));
    // Asks the translator object directly, so it need not be installed in the application.
    EXPECT_EQ(g_Options.m_Translator.translate("Program", "VERSION_NAME TARVO"), QStringLiteral("Tarvo Korrel 6 Pro"));

    // No usable file at all: the texts stay German and the code found is kept.
    QFile::remove(Helper::GetTranslationsFolder() + QStringLiteral("translation_en.qm"));
    // The file now holds en_GB, which would win over fr_BE and hide the result wanted here.
    QFile::remove(CAppState::LanguageFilePath());
    g_Options.initWithSystemLocale(QStringLiteral("fr_BE"));
    EXPECT_EQ(g_Options.m_strLocale, QStringLiteral("fr_FR"));
    // QTranslator drops its old contents when a load is tried, so no English texts remain from the
    // init above.
    EXPECT_TRUE(g_Options.m_Translator.isEmpty());
}

// No translation files are installed here, so acceptance depends on the list of codes and not on a
// file being present.
TEST_F(AppStateTest, SetLocaleAcceptsOnlySupportedCodes)
{
    g_Options.setLocale(QStringLiteral("it_IT"));
    EXPECT_EQ(g_Options.m_strLocale, QStringLiteral("it_IT"));
    EXPECT_EQ(StoredLocale(), QStringLiteral("it_IT"));
    // Rejected codes change neither the state nor the file. ja_JP is not mapped as a system locale
    // would be, and de_de fails on letter case.
    for (const char* code : { "xx_XX", "ja_JP", "", "de_de" }) {
        g_Options.setLocale(QString::fromLatin1(code));
        EXPECT_EQ(g_Options.m_strLocale, QStringLiteral("it_IT")) << code;
        EXPECT_EQ(StoredLocale(), QStringLiteral("it_IT")) << code;
    }
}

TEST_F(AppStateTest, InstanceIsCreatedOnceAndReleased)
{
    CAppState* first = CAppState::Instance();
    EXPECT_EQ(CAppState::Instance(), first);
    EXPECT_TRUE(first->m_bPreviewMode);
    EXPECT_TRUE(first->m_bRealTimeMode);
    EXPECT_TRUE(first->m_strLocale.isEmpty());
    // Set away from its default, so that reading true after Release proves a new object; first
    // must not be used from then on.
    first->m_bPreviewMode = false;
    CAppState::Release();
    EXPECT_TRUE(g_Options.m_bPreviewMode); // a fresh instance
}

TEST_F(AppStateTest, DataFoldersFollowTheOverride)
{
    const QString base = m_Temp.filePath(QStringLiteral("app"));
    EXPECT_EQ(Helper::GetAppFolder(), base);
    EXPECT_EQ(Helper::GetTranslationsFolder(), base + QStringLiteral("/translations/"));
    EXPECT_EQ(Helper::GetSettingsFolder(), base + QStringLiteral("/settings/"));
    // The path carries no .qm ending; QTranslator::load tries that suffix itself.
    EXPECT_EQ(CAppState::TranslationFilePath(QStringLiteral("en_GB")),
              base + QStringLiteral("/translations/translation_en_GB"));

    // Without an override: the program's folder when it holds the folder, else
    // the working directory.
    Helper::SetAppFolderOverride(QString());
    // Taken out so that only the program's folder and the working directory decide, then put back
    // for later tests.
    const QString saved = qEnvironmentVariable("TARVO_APP_FOLDER");
    qunsetenv("TARVO_APP_FOLDER");
    const QString program = QCoreApplication::applicationDirPath();
    const QString expected = QDir(program).exists(QStringLiteral("translations"))
                                 ? program + QStringLiteral("/translations/")
                                 : QDir::currentPath() + QStringLiteral("/translations/");
    // EXPECT rather than ASSERT, since a fatal failure would return before the variable is
    // restored.
    EXPECT_EQ(Helper::GetTranslationsFolder(), expected);
    if (!saved.isEmpty())
        qputenv("TARVO_APP_FOLDER", saved.toLocal8Bit());
}
