/*
 * Tests the external editor slots and export naming of HDROptionsWindow: cleaning of names,
 * validity of paths, choice of a slot, and the import and export of path files. Several actions
 * open modal dialogs that block the calling line, so a CExportDialogAnswerer has to exist before
 * such a click; its timer runs inside the dialog's event loop and answers it. The fixture gives
 * each test a fresh window over a temporary options.ini, plus a second folder for programs and
 * path files. Checks then compare the controls, the getters, the stored keys and the answerer's
 * counters.
 */
#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers the window's modal dialogs as a user would: file dialogs get
// the next file, questions the set answer, text inputs the set text;
// warnings are counted and closed.
class CExportDialogAnswerer
{
public:
    // The timer is a member, so the connection that captures this ends together with the object.
    // It ticks while an event loop runs, which a modal dialog provides for itself.
    CExportDialogAnswerer()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { answer(); });
        m_Timer.start(10);
    }
    // An empty name makes the file dialog get cancelled.
    QString file;
    bool yes = true;
    QString inputText;
    // Counts message boxes without a yes button; boxes that do have one are counted in questions.
    int warnings = 0;
    int questions = 0;
    int fileDialogs = 0;

private:
    // Handles the active modal widget, one per tick. When a dialog opens another on top, the upper
    // one is answered first and the lower one at a later tick.
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // An accept is already on its way for this dialog. Without the check, further ticks
            // would count it again and queue more accepts.
            if (m_pAccepting == dialog)
                return;
            ++fileDialogs;
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            // Accepted from its own call: a box the dialog raises meanwhile
            // ("file not found" while its folder still loads) is closed by
            // this timer and the file is chosen again.
            m_pAccepting = dialog;
            // The dialog is the context object, so the call is dropped if the dialog is destroyed
            // first. accept() is protected in QFileDialog but public in QDialog; being virtual, it
            // still runs the file dialog's own version. The mark is cleared afterwards, so a
            // dialog that stayed open is tried again.
            QTimer::singleShot(0, dialog, [this, dialog] {
                static_cast<QDialog*>(dialog)->accept();
                m_pAccepting = nullptr;
            });
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            // An empty inputText is accepted like any other text, which lets a test clear a name.
            input->setTextValue(inputText);
            input->accept();
        } else if (auto* box = dynamic_cast<HDRMessageBox*>(modal)) {
            // The yes button tells a question from a warning; a warning is closed through its no
            // button.
            if (box->yesButton() != nullptr) {
                ++questions;
                (yes ? box->yesButton() : box->noButton())->click();
            } else {
                ++warnings;
                box->noButton()->click();
            }
        } else {
            // Other modal widgets, such as a message box raised by the file dialog itself, are
            // closed and not counted.
            modal->close();
        }
    }
    QTimer m_Timer;
    QFileDialog* m_pAccepting = nullptr;
};

// Builds the window over a temporary user folder and calculates on the CPU. m_Files is a folder
// apart from m_Home, so the programs and path files of a test do not lie beside options.ini.
class OptionsExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        QDir().mkpath(m_Home.path() + QStringLiteral("/Tarvo 6 Pro/"));
        m_iForceMode = MP_GetCalcForceMode();
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        m_pWindow = std::make_unique<HDROptionsWindow>();
    }
    // The window goes first, while the folder variable still names the temporary folder; the saved
    // mode and variable follow.
    void TearDown() override
    {
        m_pWindow.reset();
        MP_UI_SetCalcForceMode(m_iForceMode);
        MP_UI_SetMultithreadCompression(1);
        qputenv("HOME_FOR_TESTS", m_SavedHome);
    }
    HDROptionsWindow& w() { return *m_pWindow; }
    QString OptionsFile() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro/options.ini"); }
    QString Temp(const QString& name) const { return m_Files.filePath(name); }
    // Returns the full path, so a call can stand inside an expression. The file is closed before
    // its permissions change and before anyone reads it. As the function returns a value, it uses
    // EXPECT_TRUE: ASSERT_TRUE works only in void functions.
    QString WriteBytes(const QString& name, const QByteArray& bytes, bool executable = false) const
    {
        QFile file(Temp(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        return file.fileName();
    }
    // A small script with the owner's execute bit set, enough to count as a program for the path
    // checks.
    QString Program(const QString& name) const { return WriteBytes(name, "#!/bin/sh\nexit 0\n", true); }
    // The text as it stands in the line edit, without the check that getEditorPath() makes.
    QString Path(int slot) const { return m_pWindow->m_pExternalEditorPathLineEdit[slot]->text(); }
    int CheckedSlots() const
    {
        int count = 0;
        for (QCheckBox* box : m_pWindow->m_pExternalEditorCheckBox)
            count += box->isChecked() ? 1 : 0;
        return count;
    }

    QTemporaryDir m_Home;
    QTemporaryDir m_Files;
    QByteArray m_SavedHome;
    int m_iForceMode = 0;
    std::unique_ptr<HDROptionsWindow> m_pWindow;
};

TEST_F(OptionsExportTest, PrefixCleaningAndPreview)
{
    // The umlaut and the slash each become one underscore, while the space stays. The text keeps
    // its five characters, so the replacement goes by character and not by UTF-8 byte.
    w().m_pExportPrefixLineEdit->setText(QStringLiteral("ä/b c"));
    EXPECT_EQ(w().m_pExportPrefixLineEdit->text(), "__b c");
    EXPECT_EQ(w().getExportFilePrefix(), "__b c");

    w().m_pExportPrefixLineEdit->setText(QStringLiteral("A"));
    w().m_pExportSuffixLineEdit->setText(QStringLiteral("B"));
    w().m_pExportFormatComboBox->setCurrentIndex(2);
    EXPECT_EQ(w().m_pExportFileNamePreviewLabel->text(), "-> <b>A_Dateiname_B.tiff</b>");
    EXPECT_EQ(w().getFileNameSuffix(), "B");
    // With both parts empty their underscores have to go too, leaving "Dateiname.tiff" and not
    // "_Dateiname_.tiff".
    w().m_pExportPrefixLineEdit->clear();
    w().m_pExportSuffixLineEdit->clear();
    EXPECT_EQ(w().m_pExportFileNamePreviewLabel->text(), "-> <b>Dateiname.tiff</b>");

    // A stored format outside the list leaves no entry current.
    w().applyClicked();
    // The temporary QSettings object is destroyed at the end of this statement and writes the 5 to
    // the file, so the read that follows finds it.
    QSettings(OptionsFile(), QSettings::IniFormat).setValue("external/saveformat", 5);
    w().readOptionsFile();
    EXPECT_EQ(w().m_pExportFormatComboBox->currentIndex(), -1);
    EXPECT_EQ(w().m_pExportFileNamePreviewLabel->text(), "-> <b>Dateiname</b>");

    // The clicks below toggle the box, so the test stops here if it does not start checked.
    ASSERT_TRUE(w().m_pUseOriginalPathCheckBox->isChecked());
    w().m_pUseOriginalPathCheckBox->click();
    for (QWidget* widget : std::initializer_list<QWidget*>{ w().m_pExportPrefixLabel, w().m_pExportPrefixLineEdit,
                                                            w().m_pExportSuffixLabel, w().m_pExportSuffixLineEdit,
                                                            w().m_pExportFileNamePreviewLabel })
        EXPECT_TRUE(widget->isHidden());
    w().m_pUseOriginalPathCheckBox->click();
    EXPECT_FALSE(w().m_pExportFileNamePreviewLabel->isHidden());
}

// A slot must not name the running program itself. Slot 4 holds another program throughout and
// shows that clearing slot 3 leaves its neighbour alone.
TEST_F(OptionsExportTest, OwnProgramPathIsClearedAlone)
{
    const QString own = QCoreApplication::applicationFilePath();
    const QString link = Temp(QStringLiteral("own-link"));
    ASSERT_TRUE(QFile::link(own, link));
    const QString other = Program(QStringLiteral("other"));
    struct Case
    {
        QString path;
        bool cleared;
    };
    // The link has another name but leads to the same file, so it is cleared. The last two paths
    // merely begin with the program's path and have to stay, which a comparison of prefixes would
    // get wrong.
    const Case cases[] = { { own, true }, { link, true }, { own + QStringLiteral("x"), false },
                           { own + QStringLiteral("/tool"), false } };
    for (const Case& c : cases) {
        // A new answerer for each case starts the warning count at 0. It has to exist before
        // setText(), which raises the warning.
        CExportDialogAnswerer answers;
        w().m_pExternalEditorPathLineEdit[4]->setText(other);
        w().m_pExternalEditorPathLineEdit[3]->setText(c.path);
        EXPECT_EQ(Path(3).isEmpty(), c.cleared) << c.path.toStdString();
        EXPECT_EQ(Path(4), other);
        EXPECT_EQ(answers.warnings, c.cleared ? 1 : 0) << c.path.toStdString();
        // Empties the slot again, so the next case starts with a real change of text.
        w().m_pExternalEditorPathLineEdit[3]->clear();
    }
}

TEST_F(OptionsExportTest, SlotChoiceAndRenaming)
{
    w().selectEditor(5);
    EXPECT_EQ(w().m_iSelectedExternalEditor, 5);
    // The slots run from 0 to 11; 12 and -1 lie just outside. Both are ignored and slot 5 stays
    // chosen.
    for (int bad : { 12, -1 }) {
        w().selectEditor(bad);
        EXPECT_EQ(w().m_iSelectedExternalEditor, 5);
    }
    EXPECT_EQ(CheckedSlots(), 1);
    EXPECT_TRUE(w().m_pExternalEditorCheckBox[5]->isChecked());

    // A click on the chosen box keeps it the one chosen.
    w().m_pExternalEditorCheckBox[5]->click();
    EXPECT_TRUE(w().m_pExternalEditorCheckBox[5]->isChecked());
    EXPECT_EQ(CheckedSlots(), 1);
    w().m_pExternalEditorCheckBox[7]->click();
    EXPECT_EQ(w().m_iSelectedExternalEditor, 7);
    EXPECT_EQ(CheckedSlots(), 1);

    // Slots 1 to 3 cannot be renamed by the user; 0 and 4 to 11 can.
    for (int i = 0; i < HDROptionsWindow::c_iEditorCount; ++i)
        EXPECT_EQ(w().m_pExternalEditorRenameButton[i]->isEnabled(), i < 1 || i > 3) << i;

    CExportDialogAnswerer answers;
    answers.inputText = QString();
    // The click returns after the input dialog has been answered. The accepted empty text is a
    // valid name and clears the slot's label.
    w().m_pExternalEditorRenameButton[0]->click();
    EXPECT_TRUE(w().getEditorName(0).isEmpty());
    EXPECT_TRUE(w().m_pExternalEditorCheckBox[0]->text().isEmpty());
    answers.inputText = QStringLiteral("Gimp");
    w().m_pExternalEditorRenameButton[6]->click();
    EXPECT_EQ(w().m_pExternalEditorCheckBox[6]->text(), "Gimp");

    w().applyClicked();
    // A stored index outside the slots falls back to slot 0 and does not keep slot 7. This differs
    // from selectEditor(), which ignores a bad index.
    QSettings(OptionsFile(), QSettings::IniFormat).setValue("external/index", 15);
    w().readOptionsFile();
    EXPECT_EQ(w().m_iSelectedExternalEditor, 0);
    EXPECT_TRUE(w().m_pExternalEditorCheckBox[0]->isChecked());
    EXPECT_EQ(CheckedSlots(), 1);
    EXPECT_EQ(w().getEditorName(6), "Gimp");
}

// getEditorPath() hands out a path only if it leads to an executable file, and otherwise returns
// an empty string. A test on existence alone would let the folder and the plain file through.
TEST_F(OptionsExportTest, EditorPathNeedsAnExecutableFile)
{
    const QString script = Program(QStringLiteral("editor"));
    const QString plain = WriteBytes(QStringLiteral("plain.exe"), "x");
    const QString link = Temp(QStringLiteral("editor-link"));
    ASSERT_TRUE(QFile::link(script, link));
    struct Case
    {
        QString path;
        QString expected;
    };
    // The ending of "plain.exe" does not help, as it lacks the execute bit. The link is returned
    // under its own name, not as the script it leads to.
    const Case cases[] = { { script, script }, { plain, QString() }, { m_Files.path(), QString() },
                           { Temp(QStringLiteral("missing")), QString() }, { link, link } };
    for (const Case& c : cases) {
        w().m_pExternalEditorPathLineEdit[2]->setText(c.path);
        EXPECT_EQ(w().getEditorPath(2), c.expected) << c.path.toStdString();
        w().selectEditor(2);
        EXPECT_EQ(w().getSelectedEditorPath(), c.expected);
    }
    // A slot number past the end gives an empty path too.
    EXPECT_TRUE(w().getEditorPath(12).isEmpty());
}

TEST_F(OptionsExportTest, PathFileRoundTrip)
{
    QString programs[HDROptionsWindow::c_iEditorCount];
    for (int i = 0; i < HDROptionsWindow::c_iEditorCount; ++i) {
        programs[i] = Program(QStringLiteral("tool%1").arg(i));
        w().m_pExternalEditorPathLineEdit[i]->setText(programs[i]);
    }
    // The names are set directly and never applied. Finding "Unapplied" in the exported file shows
    // that the export takes the window's current state, not options.ini. The numbered keys count
    // from 1, so slot 5 is stored as editorname6.
    w().m_strExternalEditorName[5] = QStringLiteral("Unapplied");
    w().m_strExternalEditorName[1] = QStringLiteral("Host");
    w().selectEditor(3);
    w().m_pExportFormatComboBox->setCurrentIndex(0);
    w().m_pExportPrefixLineEdit->setText(QStringLiteral("P"));

    CExportDialogAnswerer answers;
    answers.file = Temp(QStringLiteral("set.pth"));
    w().m_pExportExternalPathes->click();
    ASSERT_TRUE(QFileInfo::exists(answers.file));
    EXPECT_EQ(answers.warnings, 0);
    EXPECT_EQ(QSettings(answers.file, QSettings::IniFormat).value("external/editorname6").toString(), "Unapplied");

    // The second flag resets the editor slots and export fields. Slot, format and prefix are then
    // set to their exported values again, so the checks after the import expect them unchanged.
    w().setDefaults(false, true, false, false, false);
    w().selectEditor(3);
    w().m_pExportFormatComboBox->setCurrentIndex(0);
    w().m_pExportPrefixLineEdit->setText(QStringLiteral("P"));
    // Answering no changes nothing.
    answers.yes = false;
    w().m_pImportExternalPathes->click();
    // The file was readable, so the question came up; the no has to leave the emptied paths and
    // the "---" names as they are.
    EXPECT_EQ(answers.questions, 1);
    EXPECT_TRUE(Path(0).isEmpty());
    EXPECT_EQ(w().getEditorName(5), "---");

    answers.yes = true;
    w().m_pImportExternalPathes->click();
    for (int i = 0; i < HDROptionsWindow::c_iEditorCount; ++i)
        EXPECT_EQ(Path(i), programs[i]) << i;
    EXPECT_EQ(w().getEditorName(5), "Unapplied");
    EXPECT_EQ(w().getEditorName(1), "Host");
    EXPECT_EQ(w().m_pExternalEditorCheckBox[1]->text(), "Host");
    EXPECT_EQ(w().m_iSelectedExternalEditor, 3);
    EXPECT_EQ(w().m_pExportFormatComboBox->currentIndex(), 0);
    EXPECT_EQ(w().getExportFilePrefix(), "P");
    EXPECT_EQ(answers.warnings, 0);

    // Without "editor" slot 0 is emptied; without "editor5" slot 4 stays.
    answers.file = WriteBytes(QStringLiteral("part.pth"),
                              "[external]\neditor_cs6=" + Program(QStringLiteral("new")).toUtf8() + "\n");
    w().m_pImportExternalPathes->click();
    EXPECT_TRUE(Path(0).isEmpty());
    // The key editor_cs6 belongs to slot 1, so the new program replaces the one imported before.
    EXPECT_EQ(Path(1), Temp(QStringLiteral("new")));
    EXPECT_EQ(Path(4), programs[4]);

    // "options.ini" gives its editor keys only.
    w().applyClicked();
    w().m_pExportPrefixLineEdit->setText(QStringLiteral("Q"));
    w().m_pExternalEditorPathLineEdit[7]->clear();
    answers.file = OptionsFile();
    w().m_pImportExternalPathes->click();
    EXPECT_EQ(Path(7), programs[7]);
    EXPECT_EQ(w().getExportFilePrefix(), "Q");
}

// Each file has to be refused with a warning before the user is asked anything, and slot 0 has to
// keep its program.
TEST_F(OptionsExportTest, HostilePathFilesTakeNoPath)
{
    const QString kept = Program(QStringLiteral("kept"));
    // The device behind this link never reports an end, so a reader that tried to load the whole
    // file would not return.
    const QString device = Temp(QStringLiteral("device.pth"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    // 131 is odd, so each run of 256 bytes contains every byte value once, zero included; the
    // pattern starts with 7 and 138.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + 7) & 0xff);
    // The truncated file names a path two characters short, which does not exist. "nogroup" has a
    // good path under the wrong group, and "plain" names an existing file without the execute bit.
    const QString files[] = {
        WriteBytes(QStringLiteral("truncated.pth"), "[external]\neditor=" + kept.left(kept.size() - 2).toUtf8()),
        WriteBytes(QStringLiteral("binary.pth"), binary),
        WriteBytes(QStringLiteral("huge.pth"), "[external]\neditor=" + QByteArray(10 * 1024 * 1024, 'a') + "\n"),
        WriteBytes(QStringLiteral("nogroup.pth"), "[other]\neditor=" + kept.toUtf8() + "\n"),
        WriteBytes(QStringLiteral("plain.pth"), "[external]\neditor=" + WriteBytes("plain", "x").toUtf8() + "\n"),
        device,
    };
    for (const QString& file : files) {
        // Filled in anew for each file, so a path taken over or cleared by an earlier one cannot
        // affect the next check.
        w().m_pExternalEditorPathLineEdit[0]->setText(kept);
        CExportDialogAnswerer answers;
        answers.file = file;
        w().m_pImportExternalPathes->click();
        EXPECT_EQ(Path(0), kept) << file.toStdString();
        EXPECT_EQ(answers.questions, 0) << file.toStdString();
        EXPECT_GE(answers.warnings, 1) << file.toStdString();
    }
}

TEST_F(OptionsExportTest, ExportKeysAndDefaults)
{
    // Nothing has been applied yet: these keys are in the file because the window stores its
    // defaults while it is built.
    QSettings stored(OptionsFile(), QSettings::IniFormat);
    EXPECT_TRUE(stored.value("external/useoriginalpath").toBool());
    EXPECT_EQ(stored.value("external/saveformat").toInt(), 1);
    EXPECT_EQ(stored.value("external/index").toInt(), 0);
    EXPECT_EQ(stored.value("external/exportsuffix").toString(), "TARVO");
    EXPECT_EQ(stored.value("external/editorname_lr4").toString(), "Bildbearbeiter LR4");
    EXPECT_EQ(stored.value("external/editorname12").toString(), "---");
    // The key of the last slot is written even though its path is empty.
    EXPECT_TRUE(stored.contains("external/editor12"));

    // "/x" is stored and read back as plain text; whether it is a program matters only to
    // getEditorPath().
    w().m_pExternalEditorPathLineEdit[11]->setText(QStringLiteral("/x"));
    w().m_strExternalEditorName[11] = QStringLiteral("Last");
    w().m_pExportSuffixLineEdit->setText(QStringLiteral("S"));
    w().applyClicked();
    // Resets the controls but not the file, so the read that follows finds the applied values and
    // brings them back.
    w().setDefaults(false, true, false, false, false);
    EXPECT_TRUE(Path(11).isEmpty());
    EXPECT_EQ(w().getExportFileSuffix(), "TARVO");
    w().readOptionsFile();
    EXPECT_EQ(Path(11), "/x");
    EXPECT_EQ(w().m_pExternalEditorCheckBox[11]->text(), "Last");
    EXPECT_EQ(w().getExportFileSuffix(), "S");
}

} // namespace
