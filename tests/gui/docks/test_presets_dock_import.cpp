// Preset import and export of the presets dock on real files: the check of
// single files (also hostile ones: binary, truncated, oversized, wrong key
// types, links, folders, pipes), the import through a non-native file dialog
// with its coloured report, and the export through the save dialog.

#include "tests/gui/docks/presets_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "gui/docks/hdr_exposure_label.h"
#include "model/postprocessing.h"
#include "model/shared_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Runs the dock's import check, import and export against real files in temporary folders. A test
// first writes the installed presets, then builds the dock with MakeDock so that it finds them,
// and puts the files to import into a separate incoming folder. Dialogs are operated by answers
// that are queued before the button slot is called, because the slot returns when its dialogs are
// done. Results are then read from three places: the files on disk, the dock's tiles and the
// recorded preset calls. The report is compared as literal rich text, so its wording, colours and
// section order are part of what is tested.
class PresetsDockImport : public TestSupport::CPresetsDockTest
{
protected:
    // The base fixture is set up first. The attribute makes the file dialog a Qt widget inside
    // this process, which the queued answers can fill in; a native dialog could not be reached
    // that way.
    void SetUp() override
    {
        CPresetsDockTest::SetUp();
        ASSERT_TRUE(m_Incoming.isValid());
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    }
    void TearDown() override
    {
        // The attribute belongs to the whole application and not to the fixture, so it is taken
        // back here or later tests in the same process would inherit it.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        CPresetsDockTest::TearDown();
    }
    // A preset file to import, written as text line by line.
    QString WriteImportFile(const QString& name, const QString& text)
    {
        const QString path = m_Incoming.path() + QLatin1Char('/') + name;
        WriteBytes(path, text.toUtf8());
        return path;
    }
    // Builds the text by hand instead of through QSettings, so that a test can leave keys out or
    // write values of a wrong type. A null string omits its key, while an empty one still writes
    // the key with nothing after the equals sign: ImportText("", "K", "user") contains the line
    // "TimeStamp=".
    static QString ImportText(const QString& stamp, const QString& name, const QString& category,
                              const QString& version = QStringLiteral("3|6|13|4017"))
    {
        QString text = QStringLiteral("[General]\n");
        if (!stamp.isNull())
            text += QStringLiteral("TimeStamp=") + stamp + QLatin1Char('\n');
        if (!name.isNull())
            text += QStringLiteral("DisplayName=") + name + QLatin1Char('\n');
        if (!category.isNull())
            text += QStringLiteral("Category=") + category + QLatin1Char('\n');
        // Empty parts keep their position, so a single version key can be dropped: "2|9||9" writes
        // VersionFamily=2, VersionMajor=9 and VersionBuild=9 but no VersionMinor. A null version
        // splits into one empty part and writes no version key.
        const QStringList v = version.split(QLatin1Char('|'));
        const char* keys[] = {"VersionFamily", "VersionMajor", "VersionMinor", "VersionBuild"};
        for (int i = 0; i < v.size() && i < 4; ++i)
            if (!v[i].isEmpty())
                text += QLatin1String(keys[i]) + QLatin1Char('=') + v[i] + QLatin1Char('\n');
        // Each text carries operator 0, so a caller that appends more operators has to count from
        // 1.
        return text + QStringLiteral("[Operator_000000]\nKernel=MP_calcPixelImport\n");
    }
    // Lists plain files only, sorted by name, and leaves out names that do not fit the pattern. An
    // empty list therefore means that no user preset was created.
    QStringList UserPresetFiles() const
    {
        return QDir(UserFolder()).entryList({QStringLiteral("tarvopp_vu_*.ini")}, QDir::Files, QDir::Name);
    }
    static QByteArray ImportBytesOf(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array and no failure of its own.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One import run choosing names in the incoming folder; the report's text.
    QString RunImport(const QString& names, int* answered = nullptr)
    {
        QString report;
        // Two answers are queued in the order in which the dialogs appear: the file dialog, then
        // the report. If no report appears, the second answer stays unused and the returned text
        // is empty.
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Incoming.path(), names), TestSupport::ReadPresetMessage(&report)});
        dock().importButtonClicked();
        if (answered)
            *answered = log->iAnswered;
        // Counts dialogs that came after the queued answers were used up, so an additional message
        // box during the import fails the test.
        EXPECT_EQ(log->iRejectedLate, 0);
        return report;
    }
    QTemporaryDir m_Incoming;
};

// Any code of the faulty section.
constexpr int c_iAnyFaulty = -1;

// Relies on the order of the enumerators: whatever lies between eIMPORT_NO_TIMESTAMP and
// eIMPORT_NO_CATEGORY counts as faulty. A new code placed between those two would be accepted here
// as well, while eIMPORT_DAMAGED is compared by itself.
bool IsFaultyImportCode(int code)
{
    return code == eIMPORT_DAMAGED || (code >= eIMPORT_NO_TIMESTAMP && code <= eIMPORT_NO_CATEGORY);
}

// Both constants only open the font element; the closing tag is part of each expected text.
const QString c_strGreen = QStringLiteral("<font color=\"#5fbf5f\">");
const QString c_strRed = QStringLiteral("<font color=\"#bf5f5f\">");

// ---- The check -------------------------------------------------------------------------

TEST_F(PresetsDockImport, TheCheckJudgesKeysVersionsMarksAndInstalledPresets)
{
    // One system and one user preset are installed before the dock is built. The twin cases below
    // repeat their time stamp, name and category.
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_da.ini"),
               ImportText(QStringLiteral("500"), QStringLiteral("Da"), QStringLiteral("natural")).toUtf8());
    WriteBytes(UserFolder() + QStringLiteral("tarvopp_vu_000001.ini"),
               ImportText(QStringLiteral("600"), QStringLiteral("Meins"), QStringLiteral("user")).toUtf8());
    MakeDock();
    const QString n;   // a missing key
    // One operator more than a preset file may hold.
    QString tooMany = ImportText(QStringLiteral("1"), QStringLiteral("Gut"), QStringLiteral("user"));
    // Runs from 1 up to and including the limit. With operator 0 from ImportText that makes
    // kMaxFileOperators + 1 operators.
    for (int i = 1; i <= CPostProcessing::kMaxFileOperators; ++i)
        tooMany += QString::asprintf("[Operator_%06i]\nKernel=MP_calcPixelImport\n", i);
    struct SCase
    {
        const char* name;
        QString text;
        // Either one exact code or c_iAnyFaulty where several faulty codes are acceptable.
        int expected;
    };
    // The table also fixes which finding wins. An incompatible version comes before a missing key
    // (faulty_and_later), a missing category before a missing time stamp, and a missing key before
    // the addon mark in the file name, which is case-sensitive. The version counts only when all
    // four keys are present, so "2|9||9" passes although family 2 is refused elsewhere. A twin
    // must match in stamp, name and category, and "0500" does not match "500". QSettings reads an
    // unquoted "a, b" as a list and @ByteArray as bytes, so neither is a plain string.
    const SCase cases[] = {
        {"good.ini", ImportText("1", "Gut", "user"), eIMPORT_OK},
        {"no_stamp.ini", ImportText(n, "Gut", "user"), eIMPORT_NO_TIMESTAMP},
        {"no_name.ini", ImportText("1", n, "user"), eIMPORT_NO_DISPLAYNAME},
        {"no_stamp_no_category.ini", ImportText(n, "Gut", n), eIMPORT_NO_CATEGORY},
        {"family_4.ini", ImportText("1", "Gut", "user", "4|6|13|4017"), eIMPORT_INCOMPATIBLE},
        {"family_2_old.ini", ImportText("1", "Gut", "user", "2|1|0|0"), eIMPORT_INCOMPATIBLE},
        {"later_build.ini", ImportText("1", "Gut", "user", "3|6|13|4100"), eIMPORT_INCOMPATIBLE},
        {"build_4018.ini", ImportText("1", "Gut", "user", "3|6|13|4018"), eIMPORT_INCOMPATIBLE},
        {"later_minor.ini", ImportText("1", "Gut", "user", "3|6|14|0"), eIMPORT_INCOMPATIBLE},
        {"faulty_and_later.ini", ImportText(n, "Gut", "user", "3|7|0|0"), eIMPORT_INCOMPATIBLE},
        {"three_version_keys.ini", ImportText("1", "Gut", "user", "2|9||9"), eIMPORT_OK},
        {"no_version.ini", ImportText("1", "Gut", "user", QString()), eIMPORT_OK},
        {"look_pp_va_x.ini", ImportText("1", "Gut", "user"), eIMPORT_ADDON},
        {"look_PP_VA_x.ini", ImportText("1", "Gut", "user"), eIMPORT_OK},
        {"faulty_pp_va_x.ini", ImportText(n, "Gut", "user"), eIMPORT_NO_TIMESTAMP},
        {"system_twin.ini", ImportText("500", "Da", "natural"), eIMPORT_EXISTS},
        {"user_twin.ini", ImportText("600", "Meins", "user"), eIMPORT_EXISTS},
        {"leading_zero.ini", ImportText("0500", "Da", "natural"), eIMPORT_OK},
        {"other_category.ini", ImportText("500", "Da", "color"), eIMPORT_OK},
        // wrong key types and broken values
        {"stamp_text.ini", ImportText("abc", "Gut", "user"), eIMPORT_NO_TIMESTAMP},
        {"stamp_negative.ini", ImportText("-5", "Gut", "user"), eIMPORT_NO_TIMESTAMP},
        {"name_list.ini", ImportText("1", "a, b", "user"), eIMPORT_NO_DISPLAYNAME},
        {"category_bytes.ini", ImportText("1", "Gut", "@ByteArray(user)"), eIMPORT_NO_CATEGORY},
        {"version_text.ini", ImportText("1", "Gut", "user", "3|six|13|4017"), eIMPORT_DAMAGED},
        {"version_list.ini", ImportText("1", "Gut", "user", "3|6, 1|13|4017"), eIMPORT_DAMAGED},
        {"version_huge.ini", ImportText("1", "Gut", "user", "3|99999999999999999999|13|4017"), eIMPORT_DAMAGED},
        {"truncated.ini", QStringLiteral("[General]\nTimeStamp=1\nDisplayName=Gut\nCateg"), c_iAnyFaulty},
        {"truncated_quote.ini", QStringLiteral("[General]\nTimeStamp=1\nDisplayName=\"Gu"), c_iAnyFaulty},
        {"not_ini.ini", QStringLiteral("just some words\n"), c_iAnyFaulty},
        {"empty.ini", QString(), eIMPORT_NO_CATEGORY},
        {"too_many_operators.ini", tooMany, eIMPORT_DAMAGED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, which matters because the addon mark is looked for
        // there.
        const QString path = WriteImportFile(QLatin1String(c.name), c.text);
        const int code = dock().checkPresetForImport(path);
        // For cut-off or foreign text the test does not fix which key is found missing first; any
        // code of the faulty group will do.
        if (c.expected == c_iAnyFaulty)
            EXPECT_TRUE(IsFaultyImportCode(code)) << code;
        else
            EXPECT_EQ(code, c.expected);
    }
    // This path was never written. A missing file gives the same code as an empty one.
    EXPECT_EQ(dock().checkPresetForImport(m_Incoming.path() + QStringLiteral("/missing.ini")), eIMPORT_NO_CATEGORY);
}

TEST_F(PresetsDockImport, HostileFilesAreFaultyAndNothingIsCopied)
{
    MakeDock();
    const QString good = WriteImportFile(QStringLiteral("target.ini"), ImportText("1", "Gut", "user"));
    QStringList hostile;
    // Written empty just to obtain the path; the real bytes follow below.
    hostile << WriteImportFile(QStringLiteral("binary.ini"), QString());
    static const char binary[] = "[General]\nTimeStamp=1\nDisplayName=a\nCategory=user\n\0\x01\x02";
    // The length is passed explicitly because the data contains a zero byte, at which a length
    // taken from the pointer alone would stop. The subtraction drops the terminator of the
    // literal.
    WriteBytes(hostile.back(), QByteArray(binary, sizeof(binary) - 1));
    {
        hostile << m_Incoming.path() + QStringLiteral("/huge.ini");
        QFile big(hostile.back());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(ImportText("1", "Gut", "user").toUtf8());
        // 65 MiB, which is 68157440 bytes. The file begins with a complete valid preset, so its
        // size is the reason for refusing it. The enclosing block closes it before the check runs.
        ASSERT_TRUE(big.resize(65LL << 20));   // sparse, above the preset limit
    }
    hostile << m_Incoming.path() + QStringLiteral("/link.ini");
    // The target is a preset that would pass, so the refusal is due to the link itself.
    ASSERT_TRUE(QFile::link(good, hostile.back()));
    hostile << m_Incoming.path() + QStringLiteral("/folder.ini");
    ASSERT_TRUE(QDir().mkpath(hostile.back()));
    hostile << m_Incoming.path() + QStringLiteral("/pipe.ini");
    // An ordinary open of a pipe for reading waits for a writer, and there is none here. A check
    // that opened it this way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(hostile.back()).constData(), 0600), 0);
    for (const QString& path : hostile) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(IsFaultyImportCode(dock().checkPresetForImport(path)));
    }
    // through the dialog: all listed as faulty, nothing copied, no tile
    // (the dialog itself resolves a link to its target)
    const QString report = RunImport(QStringLiteral("\"binary.ini\" \"huge.ini\" \"pipe.ini\""));
    // Starting with the red section also shows that no green section of imported presets precedes
    // it.
    EXPECT_TRUE(report.startsWith(c_strRed + QStringLiteral("Fehlerhafte Presets:"))) << report.toStdString();
    for (const char* name : {"binary.ini", "huge.ini", "pipe.ini"})
        EXPECT_TRUE(report.contains(QStringLiteral("<br/> - ") + QLatin1String(name))) << name;
    EXPECT_TRUE(UserPresetFiles().isEmpty());
    EXPECT_EQ(dock().presetCount(), 0);
}

// ---- Import ----------------------------------------------------------------------------

TEST_F(PresetsDockImport, OneFileChosenTwiceIsImportedThenAlreadyPresent)
{
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"),
               ImportText("7", "A", "landscape").toUtf8());
    MakeDock();
    dock().filterButtonClicked(dock().m_vFilterButtons[6]);   // "Landschaft"
    // Forgets the calls made by building the dock and by the filter click, so that those counted
    // below come from the import alone.
    calls().clear();
    const QString source = WriteImportFile(QStringLiteral("look.ini"), ImportText("42", "Look", "user"));
    // Both entries are handled in one run. The first creates the user preset, and the second is
    // then compared with it and found present already.
    const QString report = RunImport(QStringLiteral("\"look.ini\" \"look.ini\""));

    ASSERT_EQ(UserPresetFiles(), QStringList{QStringLiteral("tarvopp_vu_000000.ini")});
    // copied as it is, byte for byte
    EXPECT_EQ(ImportBytesOf(UserFolder() + QStringLiteral("tarvopp_vu_000000.ini")), ImportBytesOf(source));
    ASSERT_EQ(dock().presetCount(), 2);
    // The system preset is tile 0; the imported one is added behind it.
    HDRPresetGroupBox* imported = tile(1);
    EXPECT_EQ(imported->m_pPostProcessing->GetDisplayName(), QStringLiteral("Look"));
    EXPECT_EQ(imported->m_pPostProcessing->m_uiTimeStamp, 42u);
    EXPECT_TRUE(imported->m_pPreviewLabel->m_bHighlighted);
    // switched to "Benutzer" without applying; the import applied by its reload
    EXPECT_TRUE(dock().m_vFilterButtons[1]->isChecked());
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].tile, imported);
    EXPECT_EQ(report, c_strGreen + QStringLiteral("Importierte Presets:<br/> - look.ini</font><br/><br/>") + c_strRed +
                          QStringLiteral("Bereits vorhandene Presets:<br/> - look.ini</font>"));
}

TEST_F(PresetsDockImport, TheReportShowsSectionsInOrderAndNamesLiterally)
{
    MakeDock();
    // The name holds markup and a ready-made entity. Its own ampersand must be escaped too, so
    // "&amp;" in the name appears as "&amp;amp;" in the report.
    WriteImportFile(QStringLiteral("<b>fett<i>&amp;.ini"), ImportText("1", "F", "user"));
    WriteImportFile(QStringLiteral("back\\slash.ini"), ImportText("2", "B", "user"));
    // The empty stamp writes the key without a value, which counts as faulty just like a missing
    // key.
    WriteImportFile(QStringLiteral("kaputt.ini"), ImportText("", "K", "user"));
    WriteImportFile(QStringLiteral("neu_pp_va_1.ini"), ImportText("3", "V", "user"));
    WriteImportFile(QStringLiteral("alt.ini"), ImportText("4", "A", "user", "2|6|13|4017"));

    // one section alone: no separator
    EXPECT_EQ(RunImport(QStringLiteral("\"kaputt.ini\"")),
              c_strRed + QStringLiteral("Fehlerhafte Presets:<br/> - kaputt.ini</font>"));
    // The names are chosen in a different order from that of the report, so the sections must come
    // from the codes. Within the green section the order of choice is kept.
    const QString report = RunImport(
        QStringLiteral("\"neu_pp_va_1.ini\" \"alt.ini\" \"kaputt.ini\" \"<b>fett<i>&amp;.ini\" \"back\\slash.ini\""));
    EXPECT_EQ(report, c_strGreen +
                          QStringLiteral("Importierte Presets:<br/> - &lt;b&gt;fett&lt;i&gt;&amp;amp;.ini<br/> - "
                                         "back\\slash.ini</font><br/><br/>") +
                          c_strRed + QStringLiteral("Inkompatible Presets:<br/> - alt.ini</font><br/><br/>") + c_strRed +
                          QStringLiteral("Fehlerhafte Presets:<br/> - kaputt.ini</font><br/><br/>") + c_strRed +
                          QStringLiteral("Zu Addons gehörende Presets:<br/> - neu_pp_va_1.ini</font>"));
    // Of the five chosen files only the two in the green section were copied.
    EXPECT_EQ(UserPresetFiles().size(), 2);
}

TEST_F(PresetsDockImport, AFailedCopyIsReportedAndAddsNoTile)
{
    MakeDock();
    WriteImportFile(QStringLiteral("look.ini"), ImportText("42", "Look", "user"));
    // the user folder cannot take a file: read-only where permissions bind,
    // else (as root) a plain file in its place
    const QString folder = UserFolder();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Root may write despite the missing permission bit, so the access is tested instead of
    // assumed.
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        // The write bit has to come back before the folder can be emptied and removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        WriteBytes(m_Home.path() + QStringLiteral("/Tarvo 6 Pro"), "not a folder");
    }
    const QString report = RunImport(QStringLiteral("\"look.ini\""));
    // Gives the bits back so that the temporary home can be deleted afterwards. The result is
    // ignored because in the other branch there is no folder left to change.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(report, c_strRed + QStringLiteral("Nicht gespeicherte Presets:<br/> - look.ini</font>"));
    EXPECT_EQ(dock().presetCount(), 0);
    EXPECT_TRUE(calls().empty());
}

TEST_F(PresetsDockImport, NoFileChosenDoesNothing)
{
    MakeDock();
    int answered = 0;
    const QString report = RunImport(QString(), &answered);
    EXPECT_EQ(answered, 1);   // the dialog only, no report
    EXPECT_TRUE(report.isEmpty());
}

// ---- Export ----------------------------------------------------------------------------

TEST_F(PresetsDockImport, ExportWithoutAHighlightedTileOpensNoDialog)
{
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), ImportText("7", "A", "natural").toUtf8());
    MakeDock();
    // Takes away any highlight the dock has set, so that the export has no preset to work on.
    dock().resetLabelHighlights();
    bool opened = false;
    // Should a dialog open after all, it is noted and rejected at once, so that the test fails
    // instead of waiting in it.
    auto log = TestSupport::AnswerPresetModals({[&opened](QWidget* modal) {
                                                   opened = true;
                                                   static_cast<QDialog*>(modal)->reject();
                                               }},
                                               300);
    dock().exportButtonClicked();
    // Lets the event loop run for a moment, so that a dialog opened with a delay would be noticed
    // too.
    QTest::qWait(50);
    EXPECT_FALSE(opened);
}

TEST_F(PresetsDockImport, AnExportedSystemPresetBecomesAUserPresetWithANewTimeStamp)
{
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), ImportText("7", "A", "natural").toUtf8());
    MakeDock();
    dock().resetLabelHighlights();
    tile(0)->setHighlighted(true);
    // Taken before the export as a lower bound. The source carries the stamp 7, so a value at or
    // above this one must have been set anew.
    const uint32_t before = GetUtcTimeStamp();
    QString caption, proposed;
    auto log = TestSupport::AnswerPresetModals(
        {TestSupport::ChoosePresetFiles(m_Incoming.path(), QStringLiteral("export.ini"), &caption, &proposed)});
    dock().exportButtonClicked();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(caption, QStringLiteral("Preset exportieren"));
    // The proposed name is made of the category, a space and the display name.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/natural A"))) << proposed.toStdString();
    const QString exported = m_Incoming.path() + QStringLiteral("/export.ini");
    ASSERT_TRUE(QFileInfo::exists(exported));
    // Reads the exported file itself, independent of what the dock holds in memory.
    const QSettings s(exported, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Category")).toString(), QStringLiteral("user"));
    EXPECT_GE(s.value(QStringLiteral("TimeStamp")).toUInt(), before);
    EXPECT_EQ(s.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("A"));
    // the tile's own preset is untouched
    EXPECT_EQ(tile(0)->m_pPostProcessing->GetFileName(), SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"));
    EXPECT_EQ(tile(0)->m_pPostProcessing->GetCategory(), QStringLiteral("natural"));
    // importing it back adds a new user preset
    EXPECT_EQ(dock().checkPresetForImport(exported), eIMPORT_OK);
}

TEST_F(PresetsDockImport, AnExportThatCannotBeWrittenSaysSo)
{
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), ImportText("7", "A", "natural").toUtf8());
    MakeDock();
    dock().resetLabelHighlights();
    tile(0)->setHighlighted(true);
    // a file where the folder should be: no user can write there
    WriteBytes(m_Incoming.path() + QStringLiteral("/blocked"), "file");
    // The path leads through a plain file, so creating it fails whatever the permissions are, even
    // for root.
    const QString target = m_Incoming.path() + QStringLiteral("/blocked/export.ini");
    QString message;
    auto log = TestSupport::AnswerPresetModals(
        {TestSupport::ChoosePresetFiles(m_Incoming.path(), target), TestSupport::ReadPresetMessage(&message)});
    dock().exportButtonClicked();
    // Both answers were needed: the save dialog and the error message, which has to name the
    // target.
    EXPECT_EQ(log->iAnswered, 2);
    EXPECT_TRUE(message.contains(QStringLiteral("blocked/export.ini"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
