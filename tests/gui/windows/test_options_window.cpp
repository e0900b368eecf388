/*
 * Drives a real HDROptionsWindow with gtest and checks that its controls, the options.ini file and
 * the engine values behind the MP_ getters agree. Each test gets a fresh temporary user folder, so
 * the first window it constructs finds no file and writes one with the defaults. Tests then edit
 * controls or replace the file's bytes, call applyClicked to store or readOptionsFile to load, and
 * compare the sides. A restart is played by constructing a second window over the same folder.
 * Engine values are process-wide and outlive a window, so the fixture puts some of them back.
 * Modal dialogs block the calling code, so timers answer them from inside the dialog's own event
 * loop.
 */
#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/alignment_thread.h"
#include "foundation/app_paths.h"
#include "foundation/app_state.h"
#include "foundation/file_guard.h"
#include "foundation/progress.h"
#include "foundation/progress_errors.h"
#include "gui/widgets/hdr_progresswindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// A temporary user folder for one test, and the engine values the window sets.
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old value is read before the variable is overwritten, because TearDown writes it
        // back for whatever runs next in the process.
        m_SavedHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        // QFile does not create missing folders, so without this step WriteFile would fail in
        // tests that put their own bytes in place.
        QDir().mkpath(UserFolder());
        m_iForceMode = MP_GetCalcForceMode();
        // With calculation forced to the CPU the window treats OpenCL as unusable, which makes the
        // stored default 0 whatever the machine offers. Tests that want OpenCL switch the mode
        // before they construct their window.
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    }
    void TearDown() override
    {
        MP_UI_SetCalcForceMode(m_iForceMode);
        // SettingsSurviveARestart leaves this engine value at 0, and it would carry over into
        // later tests because it does not belong to the window.
        MP_UI_SetMultithreadCompression(1);
        qputenv("HOME_FOR_TESTS", m_SavedHome);
    }
    QString UserFolder() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro/"); }
    QString OptionsFile() const { return UserFolder() + QStringLiteral("options.ini"); }
    // A file that is missing or can't be opened gives an empty array, the same result as an empty
    // file. Comparisons therefore need one side known to have content.
    QByteArray FileBytes() const
    {
        QFile file(OptionsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the whole file, so keys absent from the bytes count as missing at the next read. A
    // failed ASSERT_TRUE returns from this helper only; the calling test goes on, marked as
    // failed. The QFile closes at the end of the function, so the bytes are on disk before the
    // window reads them.
    void WriteFile(const QByteArray& bytes) const
    {
        QFile file(OptionsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // gtest builds a new fixture object for each test, and QTemporaryDir deletes its folder on
    // destruction, so no options file passes from one test to the next.
    QTemporaryDir m_Home;
    QByteArray m_SavedHome;
    int m_iForceMode = 0;
};

// Closes every modal window that opens while it lives and counts them.
class CModalCloser
{
public:
    CModalCloser()
    {
        // A modal dialog's exec runs a nested event loop in which this timer still fires. That is
        // how the test gets control back while the code that opened the dialog waits for an
        // answer.
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // With no widget set by keep, m_pKeep is null and can't equal the modal widget
                // found above, so no window is spared.
                if (modal != m_pKeep) {
                    ++m_iClosed;
                    // A QDialog is rejected, so the waiting code sees a cancelled dialog; other
                    // modal widgets are merely closed.
                    if (auto* dialog = qobject_cast<QDialog*>(modal))
                        dialog->reject();
                    else
                        modal->close();
                }
            }
        });
        m_Timer.start(10);
    }
    // Spares one modal widget from closing and counting, for a test that shows such a window on
    // purpose. The pointer is only compared, not owned.
    void keep(QWidget* widget) { m_pKeep = widget; }
    int closed() const { return m_iClosed; }

private:
    QTimer m_Timer;
    QWidget* m_pKeep = nullptr;
    int m_iClosed = 0;
};

// The order matters: FirstStartWritesEveryKeyAtItsDefault addresses the first five entries by
// index as the folder keys. New keys belong after them.
const QStringList& ProgramKeys()
{
    static const QStringList keys = {
        "paths/projects", "paths/series", "paths/single", "paths/results", "paths/presets", "gamma/value",
        "gamma/view", "OpenCL/activated", "compression/level", "compression/multithreadcompression",
        "compression/undosave", "compression/undoamountindex", "compression/undosafetymem", "previewsize/value",
        "previewsize/mode", "ToolTips/enabled", "Statusbar/enabled", "ProgressBar/m_pProgressBarComboBox",
    };
    return keys;
}

// Pins down the complete file written at the first start, the engine values that go with it, and
// the fact that applying again changes nothing.
TEST_F(OptionsWindowTest, FirstStartWritesEveryKeyAtItsDefault)
{
    // The constructor writes the file only in the situation under test, a first start, so an
    // existing file would make the rest meaningless.
    ASSERT_FALSE(QFileInfo::exists(OptionsFile()));
    HDROptionsWindow window;
    EXPECT_EQ(g_pOptionsWindow, &window);
    ASSERT_TRUE(window.lastWriteSucceeded());
    QSettings settings(OptionsFile(), QSettings::IniFormat);
    QStringList keys = settings.allKeys();
    QStringList expected = ProgramKeys();
    expected << "quality/quality" << "quality/kernelexp" << "quality/samplerate" << "hdr/blurmode" << "hdr/optimize"
             << "luminance/auto" << "luminance/perpixel" << "luminance/preset" << "luminance/r" << "luminance/g"
             << "luminance/b" << "mask/vrmode" << "fileformat/m_pFFjpgQualitySlider"
             << "fileformat/m_pFFjpgProgressiveCheckBox" << "fileformat/m_pFFjpgOptimizeCheckBox"
             << "fileformat/m_pFFtifCompressionComboBox" << "fileformat/m_pFFpngCompressionComboBox"
             << "fileformat/m_pFFpngInterlaceCheckBox" << "fileformat/m_pFFwebpQualitySlider"
             << "fileformat/m_pFFwebpLosslessCheckBox" << "external/useoriginalpath" << "external/saveformat"
             << "external/index" << "external/exportprefix" << "external/exportsuffix";
    // Twelve slots with two keys each add 24 entries. The empty slot yields the plain names
    // external/editor and external/editorname.
    for (const char* slot : { "", "_cs6", "_lr4", "_ele11", "5", "6", "7", "8", "9", "10", "11", "12" })
        expected << QStringLiteral("external/editor") + QLatin1String(slot)
                 << QStringLiteral("external/editorname") + QLatin1String(slot);
    for (const char* name :
         { "m_pAutoFirstImageComboBox", "m_pResetHDRAlgorithmCheckBox", "m_pResetPPOptimizerCheckBox",
           "m_pResetGrainEngineCheckBox", "m_pResetVirtualDetailCheckBox", "m_pAutoSafeBoxCheckBox",
           "m_pAutoInfoBoxCheckBox", "m_pAutoUndoRAWCheckBox", "m_pAutoUndoHDRpaintCheckBox",
           "m_pAutoUndoStencilCheckBox", "m_pAutoUndoSelectivePaintCheckBox", "m_pAutoUndoColorModuleCheckBox",
           "m_pAutoRawDevOnImportCheckBox", "m_pAutoSaveImagePreviewModeCheckBox",
           "m_pAutoSaveImageCropWindowCheckBox", "m_pAutoPOIFullsizeCheckBox", "m_pBatchRecsursiveCheckBox",
           "m_pBatchAutoLoadCheckBox", "m_pBatchAutoAddExtensionCheckBox", "m_pBatchMemoryHandlingComboBox",
           "m_pVideoSettingsResetCheckBox", "m_pVideoTimelineReducedCheckBox" })
        expected << QStringLiteral("automatics/") + QLatin1String(name);
    // Both lists are sorted because allKeys has its own order. Comparing whole lists makes an
    // extra key fail just as a missing one does.
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    // toString gives an empty string for a missing key too, so this check relies on the key
    // comparison above to prove that the five entries exist.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(settings.value(ProgramKeys()[i]).toString(), QString()) << i;
    EXPECT_DOUBLE_EQ(settings.value("gamma/value").toDouble(), 2.2);
    EXPECT_FALSE(settings.value("gamma/view").toBool());
    EXPECT_EQ(settings.value("OpenCL/activated").toInt(), 0);  // no OpenCL in this fixture
    // The slider position is stored as a fraction of its range: level 1 of 0 to 5 gives 1 / 5 =
    // 0.2. The engine gets the level itself, hence the 1 expected from MP_GetCompressionLevel
    // below.
    EXPECT_FLOAT_EQ(settings.value("compression/level").toFloat(), 0.2f);
    EXPECT_TRUE(settings.value("compression/multithreadcompression").toBool());
    EXPECT_TRUE(settings.value("compression/undosave").toBool());
    EXPECT_EQ(settings.value("compression/undoamountindex").toInt(), 5);
    EXPECT_DOUBLE_EQ(settings.value("previewsize/value").toDouble(), 1.0);
    EXPECT_EQ(settings.value("previewsize/mode").toInt(), 0);
    // The check box state is stored as a number, and 2 is Qt::Checked, so a plain 1 here would not
    // be the same value.
    EXPECT_EQ(settings.value("ToolTips/enabled").toInt(), 2);
    EXPECT_EQ(settings.value("Statusbar/enabled").toInt(), 2);
    EXPECT_EQ(settings.value("ProgressBar/m_pProgressBarComboBox").toInt(), 3);
    EXPECT_FLOAT_EQ(settings.value("quality/quality").toFloat(), 99.0f / 199.0f);
    EXPECT_FLOAT_EQ(settings.value("quality/kernelexp").toFloat(), 49.0f / 99.0f);
    EXPECT_FLOAT_EQ(settings.value("quality/samplerate").toFloat(), 0.65f);
    EXPECT_EQ(settings.value("hdr/blurmode").toInt(), 1);
    EXPECT_FLOAT_EQ(settings.value("hdr/optimize").toFloat(), 0.5f);
    EXPECT_TRUE(settings.value("luminance/auto").toBool());
    EXPECT_FALSE(settings.value("luminance/perpixel").toBool());
    EXPECT_EQ(settings.value("luminance/preset").toInt(), 1);
    EXPECT_FLOAT_EQ(settings.value("luminance/r").toFloat(), 1.0f / 3.0f);
    EXPECT_EQ(settings.value("mask/vrmode").toInt(), 0);
    EXPECT_FLOAT_EQ(settings.value("fileformat/m_pFFjpgQualitySlider").toFloat(), 85.0f / 90.0f);
    EXPECT_FLOAT_EQ(settings.value("fileformat/m_pFFwebpQualitySlider").toFloat(), 74.0f / 99.0f);
    EXPECT_EQ(settings.value("fileformat/m_pFFtifCompressionComboBox").toInt(), 0);
    EXPECT_EQ(settings.value("fileformat/m_pFFpngCompressionComboBox").toInt(), 2);
    EXPECT_FLOAT_EQ(MP_GetSampleRate(), 0.65f);
    EXPECT_NEAR(MP_GetKernelExponent(), 3.535f, 1e-3f);
    EXPECT_NEAR(MP_GetUnitKernelMultiplier(), 0.5f, 2e-3f);
    EXPECT_NEAR(MP_GetOptimizeLatitudeExponent(), 2.125f, 1e-6f);
    EXPECT_EQ(MP_GetHDRBlurMode(), 1);
    // the engine holds the applied defaults
    EXPECT_EQ(MP_GetCompressionLevel(), 1);
    EXPECT_EQ(MP_GetUndoSave(), 1);
    EXPECT_EQ(MP_GetMultithreadCompression(), 1);
    EXPECT_FLOAT_EQ(MP_GetPreviewMegapixels(), 1.0f);
    EXPECT_EQ(MP_GetPreviewSizeMode(), 0);
    EXPECT_NEAR(MP_GetGamma(), 2.2f, 1e-6f);
    // The default index 5 in the undo list maps to this limit; the indexes below it map to 1, 5,
    // 10, 20 and 50.
    EXPECT_EQ(window.getMaxUndoLevels(), 134217727);

    // a second apply writes the same bytes; a foreign key disappears
    const QByteArray first = FileBytes();
    window.applyClicked();
    EXPECT_EQ(FileBytes(), first);
    {
        // QSettings writes its changes at the latest in its destructor, so the inner block makes
        // sure the foreign key is on disk before the window applies.
        QSettings foreign(OptionsFile(), QSettings::IniFormat);
        foreign.setValue("foreign/key", 17);
    }
    // Apply builds the file from the window's own keys instead of merging into the old one. Byte
    // equality shows that the foreign section is gone and nothing else moved.
    window.applyClicked();
    EXPECT_EQ(FileBytes(), first);
}

// Every control changed here gets a value other than its default, so a setting that is not stored
// or not read back shows up as the default in the second window.
TEST_F(OptionsWindowTest, SettingsSurviveARestart)
{
    {
        HDROptionsWindow window;
        // The folder has to exist, because getSeriesPath falls back to the current directory when
        // the field names a missing one.
        window.m_pDefaultPathLineEdit[HDROptionsWindow::PATH_SERIES]->setText(m_Home.path());
        // On the range 0 to 5 the relative value 0.8 lands on 0.8 * 5 = 4, the level expected
        // after the restart.
        window.m_pCompressionLevelSlider->setValueRel(0.8f);
        window.m_pMultithreadCompressionCheckBox->setChecked(false);
        window.m_pUndoSaveCheckBox->setChecked(false);
        window.m_pUndoMaxAmount->setCurrentIndex(2);
        window.m_pPreviewMegapixelSpinBox->setValue(2.5);
        // The fast mode locks the megapixel box, yet its 2.5 must still be stored and come back,
        // so the number is there when the mode is left again.
        window.m_pPreviewFastButton->click();
        window.m_pToolTipsCheckBox->setChecked(false);
        window.m_pStatusbarCheckBox->setChecked(false);
        window.m_pProgressBarComboBox->setCurrentIndex(1);
        window.applyClicked();
    }
    // The first window is destroyed by now, so its values can reach this one through the file
    // alone. The constructor reads the file and also sets the engine.
    HDROptionsWindow window;
    EXPECT_EQ(window.getSeriesPath(), m_Home.path());
    EXPECT_EQ(window.m_pCompressionLevelSlider->value(), 4);
    EXPECT_EQ(MP_GetCompressionLevel(), 4);
    EXPECT_FALSE(window.m_pMultithreadCompressionCheckBox->isChecked());
    EXPECT_EQ(MP_GetMultithreadCompression(), 0);
    // the box selects the side files' chunk mode only: the worker pool keeps its size
    EXPECT_EQ(CAlignmentThreadPool().m_iMaxParallel, 64);
    EXPECT_FALSE(window.m_pUndoSaveCheckBox->isChecked());
    EXPECT_EQ(MP_GetUndoSave(), 0);
    EXPECT_EQ(window.getMaxUndoLevels(), 10);
    EXPECT_DOUBLE_EQ(window.m_pPreviewMegapixelSpinBox->value(), 2.5);
    EXPECT_TRUE(window.m_pPreviewFastButton->isChecked());
    EXPECT_FALSE(window.m_pPreviewMegapixelSpinBox->isEnabled());
    EXPECT_EQ(MP_GetPreviewSizeMode(), 2);
    EXPECT_FALSE(window.m_pToolTipsCheckBox->isChecked());
    EXPECT_FALSE(window.m_pStatusbarCheckBox->isChecked());
    EXPECT_EQ(window.progressBarMode(), 1);
}

// Return in a field of the open window ends the edit: the window stays open
// with the typed text, and OK then stores it. Enter on the keypad likewise.
TEST_F(OptionsWindowTest, ReturnInAFieldNeitherClosesNorDiscards)
{
    HDROptionsWindow window;
    window.show();
    window.activateWindow();
    // Key presses depend on focus, and focus needs an active window. Stopping here keeps a desktop
    // that doesn't activate the window from causing misleading failures below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        GUI::CLineEdit* field = window.m_pExportPrefixLineEdit;
        // A widget on a hidden tab page can't receive the keyboard focus, so the page is brought
        // to the front before setFocus.
        window.m_pTabWidget->setCurrentIndex(1);
        field->setFocus();
        field->clear();
        // The low byte of the key code makes the text differ per round: Key_Return ends in 4 and
        // gives trip4, Key_Enter ends in 5 and gives trip5.
        const QString typed = QStringLiteral("trip%1").arg(int(key) & 0xff);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(field->text(), typed);
    }
    // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Return would then
    // click one of them. A button added later has to switch this off as well, or it fails here.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << button->text().toStdString();
    window.m_pConfirmButton->click();
    EXPECT_FALSE(window.isVisible());
    // Reads the file while the first window still exists but is hidden. The text is that of the
    // last round, trip5, since OK was clicked only after the loop.
    HDROptionsWindow again;
    EXPECT_EQ(again.m_pExportPrefixLineEdit->text(), QStringLiteral("trip%1").arg(int(Qt::Key_Enter) & 0xff));
}

TEST_F(OptionsWindowTest, OddFiles)
{
    HDROptionsWindow window;
    // missing folder keys give empty fields
    for (GUI::CLineEdit* edit : window.m_pDefaultPathLineEdit)
        edit->setText(m_Home.path());
    // The fields were filled just before, so finding them empty proves that the read clears them
    // and doesn't merely skip missing keys.
    WriteFile("[gamma]\nvalue=3.5\n");
    window.readOptionsFile();
    for (int i = 0; i < HDROptionsWindow::PATH_COUNT; ++i)
        EXPECT_TRUE(window.m_pDefaultPathLineEdit[i]->text().isEmpty()) << i;
    EXPECT_DOUBLE_EQ(window.m_pGammaSpinBox->value(), 3.5);
    EXPECT_EQ(window.progressBarMode(), 3);  // missing: "Immer"

    // progress index 7: no current item, acts as "Immer", stored as -1
    WriteFile("[ProgressBar]\nm_pProgressBarComboBox=7\n");
    window.readOptionsFile();
    EXPECT_EQ(window.m_pProgressBarComboBox->currentIndex(), -1);
    EXPECT_EQ(window.progressBarMode(), -1);
    window.applyClicked();
    EXPECT_EQ(QSettings(OptionsFile(), QSettings::IniFormat).value("ProgressBar/m_pProgressBarComboBox").toInt(),
              -1);

    // preview mode 3 reaches the engine with both buttons off; Apply stores 0
    window.m_pPreviewOneToOneButton->click();
    WriteFile("[previewsize]\nmode=3\n");
    window.readOptionsFile();
    // The click before the read had switched this button on, so the read has to switch it off
    // actively for a mode that belongs to neither button.
    EXPECT_FALSE(window.m_pPreviewOneToOneButton->isChecked());
    EXPECT_FALSE(window.m_pPreviewFastButton->isChecked());
    EXPECT_TRUE(window.m_pPreviewMegapixelSpinBox->isEnabled());
    EXPECT_EQ(MP_GetPreviewSizeMode(), 3);
    // Apply takes the mode from the buttons and not from the engine. With neither pressed the
    // result is 0, so the odd 3 disappears at the first save.
    window.applyClicked();
    EXPECT_EQ(MP_GetPreviewSizeMode(), 0);
    EXPECT_EQ(QSettings(OptionsFile(), QSettings::IniFormat).value("previewsize/mode").toInt(), 0);

    // stored compression values to levels
    const struct { const char* stored; int level; } levels[] = { { "0.5", 3 }, { "0.95", 5 }, { "0.2", 1 } };
    // A stored fraction is scaled by 5 and rounded to the nearest level: 0.5 gives 2.5 and becomes
    // 3, 0.95 gives 4.75 and becomes 5, 0.2 gives exactly 1.
    for (const auto& c : levels) {
        WriteFile(QByteArray("[compression]\nlevel=") + c.stored + "\n");
        window.readOptionsFile();
        EXPECT_EQ(MP_GetCompressionLevel(), c.level) << c.stored;
        EXPECT_EQ(window.m_pCompressionLevelSlider->value(), c.level) << c.stored;
    }
    for (int level = 0; level <= 5; ++level) {
        window.m_pCompressionLevelSlider->setValue(level);
        window.applyClicked();
        // Moves the slider away from the level just saved, to 5 for level 0 and to 0 for the
        // others. Only the file can then bring the right value back.
        window.m_pCompressionLevelSlider->setValue(level == 0 ? 5 : 0);
        window.readOptionsFile();
        EXPECT_EQ(window.m_pCompressionLevelSlider->value(), level);
        EXPECT_EQ(MP_GetCompressionLevel(), level);
    }
}

// The section lines of an INI text, sorted.
QStringList SectionsOf(const QByteArray& text)
{
    // Duplicates are kept, so a section written twice makes the comparison with StoredSections
    // fail.
    QStringList sections;
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('['))
            sections << QString::fromLatin1(line);
    sections.sort();
    return sections;
}

// The sections the window writes, sorted like the result of SectionsOf so that the two compare
// directly. A new settings group has to be added here and in the key lists of the first test.
QStringList StoredSections()
{
    QStringList sections;
    for (const char* group : { "paths", "external", "gamma", "OpenCL", "compression", "previewsize", "ToolTips",
                               "Statusbar", "ProgressBar", "quality", "hdr", "luminance", "mask", "fileformat",
                               "automatics" })
        sections << QStringLiteral("[%1]").arg(QLatin1String(group));
    sections.sort();
    return sections;
}

// Random bytes where the INI text should be, NULs and high bytes included.
QByteArray JunkBytes()
{
    QByteArray bytes(4096, Qt::Uninitialized);
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. It must
    // not be 0: the shifts and XORs below would then yield 0 forever.
    quint32 state = 2463534242u;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = char(state & 0xff);
    }
    return bytes;
}

// Feeds the window unusable values and checks that each control stays in its range, that no dialog
// appears, and that the next Apply produces a complete, regular file again.
TEST_F(OptionsWindowTest, HostileFilesLeaveControlsSane)
{
    HDROptionsWindow window;
    const struct { const char* name; QByteArray bytes; } cases[] = {
        { "truncated", QByteArray("[compression]\nlevel=0.") },
        { "nan", QByteArray("[compression]\nlevel=nan\nundosafetymem=nan\n[previewsize]\nvalue=nan\n"
                            "[gamma]\nvalue=nan\n") },
        { "huge", QByteArray("[compression]\nlevel=1e30\nundoamountindex=1e30\n[previewsize]\nvalue=1e30\n"
                             "[ProgressBar]\nm_pProgressBarComboBox=1e30\n") },
        { "text", QByteArray("[compression]\nlevel=abc\nundoamountindex=abc\n[previewsize]\nmode=abc\n"
                             "value=abc\n[ProgressBar]\nm_pProgressBarComboBox=abc\n") },
        { "junk", JunkBytes() },
    };
    CModalCloser closer;
    for (const auto& c : cases) {
        // Puts the controls back to defaults before each case, so a value that survives a bad file
        // can't be a leftover from the case before.
        window.setDefaults(true, false, false, false, false);
        WriteFile(c.bytes);
        testing::internal::CaptureStdout();
        window.readOptionsFile();
        const std::string log = testing::internal::GetCapturedStdout();
        // Only the junk case counts as damage. The others are readable INI text with bad values,
        // which the window has to absorb without this message.
        EXPECT_EQ(log.find("is damaged") != std::string::npos, std::string(c.name) == "junk") << c.name << log;
        const int level = window.m_pCompressionLevelSlider->value();
        // Comparisons with NaN are false, so the range checks on the floating-point values below
        // also fail if a stored nan gets through to a control.
        EXPECT_TRUE(level >= 0 && level <= 5) << c.name;
        const double megapixels = window.m_pPreviewMegapixelSpinBox->value();
        EXPECT_TRUE(megapixels >= 0.3 && megapixels <= 8.3) << c.name;
        const double gamma = window.m_pGammaSpinBox->value();
        EXPECT_TRUE(gamma >= 0.1 && gamma <= 9.9) << c.name;
        const int progress = window.progressBarMode();
        EXPECT_TRUE(progress >= -1 && progress <= 3) << c.name;
        EXPECT_GE(window.m_pUndoSafetyMemSpinBox->value(), 1.0) << c.name;
        window.applyClicked();
        EXPECT_TRUE(window.lastWriteSucceeded()) << c.name;
        EXPECT_EQ(MP_GetCompressionLevel(), level) << c.name;
        // Only the window's own keys, as complete text lines.
        const QByteArray written = FileBytes();
        // Checks the text form of the new file: whole lines, no NUL bytes, and exactly the known
        // sections, so nothing of the bad input is carried over.
        EXPECT_TRUE(Helper::SettingsLinesComplete(written)) << c.name;
        EXPECT_FALSE(written.contains('\0')) << c.name;
        EXPECT_EQ(SectionsOf(written), StoredSections()) << c.name;
    }
    EXPECT_EQ(closer.closed(), 0);
    // text and nan leave the defaults in place
    EXPECT_EQ(window.m_pCompressionLevelSlider->value(), 1);
    // Junk was the last case, so the controls still show what setDefaults gave them before that
    // read.
    EXPECT_EQ(window.progressBarMode(), 3);
    EXPECT_EQ(window.getMaxUndoLevels(), 134217727);
}

TEST_F(OptionsWindowTest, DamageIsReportedAtEveryRead)
{
    HDROptionsWindow window;
    WriteFile(JunkBytes());
    // The second pass reads the same bytes again. It fails if the message is given only once per
    // window or if the first read has quietly replaced the file.
    for (int read = 0; read < 2; ++read) {
        testing::internal::CaptureStdout();
        window.readOptionsFile();
        EXPECT_NE(testing::internal::GetCapturedStdout().find("is damaged"), std::string::npos) << read;
    }
}

// Opening a FIFO normally blocks until the other end is opened too, and here nobody does that. If
// the window opened it, the test would hang instead of failing.
TEST_F(OptionsWindowTest, APipeInPlaceOfTheFileIsNeverOpened)
{
    HDROptionsWindow window;
    window.m_pUndoMaxAmount->setCurrentIndex(2);
    // mkfifo refuses a path that exists, and the constructor has already written a file there.
    QFile::remove(OptionsFile());
    ASSERT_EQ(::mkfifo(QFile::encodeName(OptionsFile()).constData(), 0600), 0);
    testing::internal::CaptureStdout();
    window.readOptionsFile();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Pipe"), std::string::npos) << log;
    // A refused read leaves the controls alone: the edited index 2 stays and is not replaced by
    // the default 5.
    EXPECT_EQ(window.m_pUndoMaxAmount->currentIndex(), 2);
    window.applyClicked();
    EXPECT_TRUE(window.lastWriteSucceeded());
    // Apply puts a regular file in place of the pipe, with the full set of sections.
    EXPECT_TRUE(QFileInfo(OptionsFile()).isFile());
    EXPECT_EQ(SectionsOf(FileBytes()), StoredSections());
}

TEST_F(OptionsWindowTest, ALinkIsNeverWrittenThrough)
{
    HDROptionsWindow window;
    const QString target = m_Home.path() + QStringLiteral("/elsewhere.ini");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[elsewhere]\nkept=1\n");
    }
    // QFile::link does not overwrite, so the file written by the constructor has to go first.
    QFile::remove(OptionsFile());
    ASSERT_TRUE(QFile::link(target, OptionsFile()));
    // The save must replace the link itself. Writing through it would change the target, whose
    // bytes are compared below, and would leave the link in place.
    window.applyClicked();
    EXPECT_TRUE(window.lastWriteSucceeded());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[elsewhere]\nkept=1\n"));
    EXPECT_FALSE(QFileInfo(OptionsFile()).isSymLink());
    EXPECT_TRUE(QSettings(OptionsFile(), QSettings::IniFormat).contains("compression/level"));
}

// Makes saving impossible, checks that the user gets one message and keeps the edits, then repairs
// the folder and saves again.
TEST_F(OptionsWindowTest, AFailedSaveIsReportedAndKeepsTheFile)
{
    HDROptionsWindow window;
    const QByteArray before = FileBytes();
    window.m_pUndoMaxAmount->setCurrentIndex(1);
    // A plain file in place of the user folder: nothing can be written below it.
    const QString folder = m_Home.path() + QStringLiteral("/Tarvo 6 Pro");
    const QString aside = m_Home.path() + QStringLiteral("/aside");
    // Moving the folder aside preserves options.ini, so its bytes can be compared once the folder
    // is back.
    ASSERT_TRUE(QDir().rename(folder, aside));
    {
        // A plain file under the folder's name makes every path below it invalid. Unlike removed
        // write permission, this also stops a test run as root.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Has to exist before applyClicked, because the failure message is modal and the call would
    // not return without someone closing it.
    CModalCloser closer;
    window.applyClicked();
    EXPECT_FALSE(window.lastWriteSucceeded());
    EXPECT_EQ(closer.closed(), 1);
    EXPECT_EQ(window.m_pUndoMaxAmount->currentIndex(), 1);
    // The blocker has to be removed first, since QDir::rename can't move the folder back onto a
    // name that is taken.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(aside, folder));
    EXPECT_EQ(FileBytes(), before);
    window.applyClicked();
    EXPECT_TRUE(window.lastWriteSucceeded());
    // The count adds up over the closer's lifetime, so an unchanged 1 means the successful save
    // showed no message.
    EXPECT_EQ(closer.closed(), 1);
}

TEST_F(OptionsWindowTest, Lifecycle)
{
    HDROptionsWindow window;
    // Leaves a tab other than the first selected, so the checks after show prove that opening the
    // window resets the tab, the Apply button and m_bApplied.
    window.m_pTabWidget->setCurrentIndex(3);
    window.show();
    EXPECT_EQ(window.m_pTabWidget->currentIndex(), 0);
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());
    EXPECT_FALSE(window.m_bApplied);

    // change and change back still enables Apply
    window.m_pToolTipsCheckBox->setChecked(false);
    // Apply reacts to change signals and does not compare values with the stored ones, so two
    // changes that cancel each other out still enable it.
    window.m_pToolTipsCheckBox->setChecked(true);
    EXPECT_TRUE(window.m_pApplyButton->isEnabled());
    window.m_pApplyButton->click();
    EXPECT_TRUE(window.m_bApplied);
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());

    // Cancel restores the file's values and the engine's
    window.m_pCompressionLevelSlider->setValue(4);
    // Passes the slider's level on to the engine without Apply. The two clicks below act at once
    // as well, so there is something in the engine for Cancel to undo.
    window.CompressionLevelChanged();
    window.m_pUndoSaveCheckBox->click();
    window.m_pPreviewOneToOneButton->click();
    {
        // Changes the file behind the window's back. Cancel must end up with mode 2 from the file,
        // neither the one-to-one mode just clicked nor the mode from when the window was opened.
        QSettings settings(OptionsFile(), QSettings::IniFormat);
        settings.setValue("previewsize/mode", 2);
    }
    EXPECT_EQ(MP_GetCompressionLevel(), 4);
    EXPECT_EQ(MP_GetUndoSave(), 0);
    window.m_pCancelButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.m_pCompressionLevelSlider->value(), 1);
    EXPECT_EQ(MP_GetCompressionLevel(), 1);
    EXPECT_TRUE(window.m_pUndoSaveCheckBox->isChecked());
    EXPECT_EQ(MP_GetUndoSave(), 1);
    EXPECT_TRUE(window.m_pPreviewFastButton->isChecked());
    EXPECT_EQ(MP_GetPreviewSizeMode(), 2);

    // Escape keeps the edits and touches neither file nor engine
    window.show();
    const QByteArray stored = FileBytes();
    const int mode = MP_GetPreviewSizeMode();
    window.m_pStatusbarCheckBox->setChecked(false);
    window.m_pPreviewMegapixelSpinBox->setValue(4.0);
    // The event goes straight to the window with sendEvent, which returns after it is handled, so
    // no focus or event loop is needed.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.m_pStatusbarCheckBox->isChecked());
    EXPECT_DOUBLE_EQ(window.m_pPreviewMegapixelSpinBox->value(), 4.0);
    EXPECT_EQ(FileBytes(), stored);
    EXPECT_EQ(MP_GetPreviewSizeMode(), mode);
    // show had cleared the flag, and leaving with Escape does not count as applying, although the
    // edits stay in the controls.
    EXPECT_FALSE(window.m_bApplied);
}

TEST_F(OptionsWindowTest, DefaultButtonResetsTheVisibleTabOnly)
{
    HDROptionsWindow window;
    window.show();
    window.m_pUndoMaxAmount->setCurrentIndex(1);
    window.m_pToolTipsCheckBox->setChecked(false);
    // Both changed controls are on the first tab, so pressing Default with the second tab in front
    // must leave them alone.
    window.m_pTabWidget->setCurrentIndex(1);
    window.m_pDefaultButton->click();
    EXPECT_EQ(window.m_pUndoMaxAmount->currentIndex(), 1);
    EXPECT_FALSE(window.m_pToolTipsCheckBox->isChecked());
    window.m_pTabWidget->setCurrentIndex(0);
    // The edits above had enabled the button. Disabling it by hand shows that the reset itself
    // enables it again.
    window.m_pApplyButton->setEnabled(false);
    const QByteArray stored = FileBytes();
    window.m_pDefaultButton->click();
    EXPECT_EQ(window.m_pUndoMaxAmount->currentIndex(), 5);
    EXPECT_TRUE(window.m_pToolTipsCheckBox->isChecked());
    EXPECT_TRUE(window.m_pApplyButton->isEnabled());
    // Default changes the controls only; the file stays as it was until Apply or OK.
    EXPECT_EQ(FileBytes(), stored);
    window.hide();
}

TEST_F(OptionsWindowTest, FolderButtonsUseTheFileDialog)
{
    HDROptionsWindow window;
    const QString chosen = m_Home.path() + QStringLiteral("/chosen");
    ASSERT_TRUE(QDir().mkpath(chosen));
    GUI::CLineEdit* edit = window.m_pDefaultPathLineEdit[HDROptionsWindow::PATH_PRESETS];
    edit->setText(m_Home.path());
    // Qt's own dialog: chooses the folder, then cancels on the second round.
    bool accept = true;
    int seen = 0;
    QString startFolder;
    QTimer timer;
    // The timer is declared after the variables its lambda captures by reference, so it is
    // destroyed before them and can't fire into dead locals.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        ++seen;
        // Recorded before setDirectory changes it, so it holds the folder the window passed as the
        // starting point.
        startFolder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        if (accept) {
            dialog->setDirectory(chosen);
            // QFileDialog declares accept as protected while QDialog has it public, hence the
            // cast. The call is virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    timer.start(10);
    // click returns only after the dialog has closed, so the results can be checked directly on
    // the next lines.
    window.m_pDefaultPathButton[HDROptionsWindow::PATH_PRESETS]->click();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(startFolder, QDir(m_Home.path()).absolutePath());
    EXPECT_EQ(QDir(edit->text()).absolutePath(), QDir(chosen).absolutePath());
    EXPECT_EQ(window.getPresetsPath(), edit->text());
    // The lambda sees this through its reference and rejects the dialog in the second round, after
    // which the field must keep the chosen folder.
    accept = false;
    window.m_pDefaultPathButton[HDROptionsWindow::PATH_PRESETS]->click();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(QDir(edit->text()).absolutePath(), QDir(chosen).absolutePath());
}

TEST_F(OptionsWindowTest, LanguagesFollowTheTranslationFiles)
{
    // made by lrelease from tests/gui/windows/fixtures at build time
    const QString app = QCoreApplication::applicationDirPath() + QStringLiteral("/options_app");
    ASSERT_TRUE(QFileInfo::exists(app + QStringLiteral("/translations/translation_fr_FR.qm"))) << app.toStdString();
    CAppState* state = CAppState::Instance();
    const QString savedLocale = state->m_strLocale;
    // The folder and locale must be set before the window is constructed, because its language
    // list and selection depend on both. They are process-wide, so the end of the test puts them
    // back.
    Helper::SetAppFolderOverride(app);
    state->m_strLocale = QStringLiteral("nl_NL");
    CModalCloser closer;
    {
        HDROptionsWindow window;
        QStringList codes;
        for (int i = 0; i < window.m_pLanguageComboBox->count(); ++i)
            codes << window.m_pLanguageComboBox->itemData(i).toString();
        // the Italian file lacks the product name: it is no translation
        EXPECT_EQ(codes, QStringList({ "fr_FR", "nl_NL" }));
        EXPECT_EQ(window.m_pLanguageComboBox->currentData().toString(), QStringLiteral("nl_NL"));
        EXPECT_EQ(window.m_pLanguageComboBox->currentText(), QStringLiteral("Dutch"));
        EXPECT_EQ(state->m_strLocale, QStringLiteral("nl_NL"));
        state->m_strLocale = QStringLiteral("xx_XX");
        // A locale without an entry in the list leaves the current selection, nl_NL, as it is; a
        // known one moves it, as the next step with fr_FR shows.
        window.selectCurrentLanguage();
        EXPECT_EQ(window.m_pLanguageComboBox->currentData().toString(), QStringLiteral("nl_NL"));
        state->m_strLocale = QStringLiteral("fr_FR");
        window.selectCurrentLanguage();
        EXPECT_EQ(window.m_pLanguageComboBox->currentData().toString(), QStringLiteral("fr_FR"));
    }
    EXPECT_EQ(closer.closed(), 0);  // showing the language in force asks nothing
    Helper::SetAppFolderOverride(QString());
    state->m_strLocale = savedLocale;
}

TEST_F(OptionsWindowTest, DefaultPathAndUndoLevels)
{
    HDROptionsWindow window;
    GUI::CLineEdit* edit = window.m_pDefaultPathLineEdit[HDROptionsWindow::PATH_PROJECTS];
    edit->setText(QString());
    // An empty field gives an empty path. The fallback to the current directory applies only to a
    // folder that is named but doesn't exist.
    EXPECT_EQ(window.getDefaultPath(HDROptionsWindow::PATH_PROJECTS), QString());
    const QString existing = m_Home.path() + QStringLiteral("/projects");
    QDir().mkpath(existing);
    edit->setText(existing);
    EXPECT_EQ(window.getProjectsPath(), existing);
    QDir(existing).removeRecursively();
    EXPECT_EQ(window.getProjectsPath(), QDir::currentPath());
    // The fallback affects the returned path alone. The user's text stays, so a folder that is
    // only temporarily absent works again once it is back.
    EXPECT_EQ(edit->text(), existing);
    // Indexes on either side of the valid range give an empty string, so callers get no access
    // beyond the array of fields.
    EXPECT_EQ(window.getDefaultPath(5), QString());
    EXPECT_EQ(window.getDefaultPath(-1), QString());

    const int levels[] = { 1, 5, 10, 20, 50 };
    for (int i = 0; i < 5; ++i) {
        window.m_pUndoMaxAmount->setCurrentIndex(i);
        EXPECT_EQ(window.getMaxUndoLevels(), levels[i]) << i;
    }
    // With no entry selected the limit drops to 1, the smallest in the list, so at least one undo
    // level remains.
    window.m_pUndoMaxAmount->setCurrentIndex(-1);
    EXPECT_EQ(window.getMaxUndoLevels(), 1);
}

TEST_F(OptionsWindowTest, OpenCLUnusable)
{
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    HDROptionsWindow window;
    EXPECT_FALSE(window.m_pOpenCLCheckBox->isEnabled());
    EXPECT_FALSE(window.m_pOpenCLCheckBox->isChecked());
    // The window is not shown here, so isVisible would be false for any child. isHidden tells
    // whether the box itself is hidden.
    EXPECT_TRUE(window.m_pOpenCLGroupBox->isHidden());
    window.applyClicked();
    EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(QSettings(OptionsFile(), QSettings::IniFormat).value("OpenCL/activated").toInt(), 0);
}

TEST_F(OptionsWindowTest, OpenCLUsableKeepsAStoredUncheckedBox)
{
    // Set before the window exists, because its constructor decides from this mode whether OpenCL
    // can be offered.
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    {
        HDROptionsWindow window;
        EXPECT_TRUE(window.m_pOpenCLCheckBox->isEnabled());
        EXPECT_TRUE(window.m_pOpenCLCheckBox->isChecked());  // missing key: allowed
        EXPECT_FALSE(window.m_pOpenCLGroupBox->isHidden());
        EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_NONE);
        window.m_pOpenCLCheckBox->setChecked(false);
        window.applyClicked();
        EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
    }
    // the next start finds OpenCL working again
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    // The mode had to be reset first: the CPU mode left by the unchecked box would make OpenCL
    // look unusable. The stored choice must then force the CPU again.
    HDROptionsWindow window;
    EXPECT_FALSE(window.m_pOpenCLCheckBox->isChecked());
    EXPECT_EQ(MP_GetCalcForceMode(), MP_CALCMODE_CPU);
}

TEST_F(OptionsWindowTest, ErrorsReachTheUserWhenProgressIsNever)
{
    HDROptionsWindow window;
    window.m_pProgressBarComboBox->setCurrentIndex(0);  // "ProgressBar Nie"
    // Installs process-wide hooks that the end of the test clears, so that later tests don't run
    // with them.
    HDRProgressWindow::InstallFactory();
    QStringList boxTexts;
    int boxes = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Only message boxes are counted and read, and each is rejected so that the code waiting
        // for it goes on.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            boxTexts << box->text();
            box->reject();
        }
    });
    timer.start(10);
    testing::internal::CaptureStdout();
    {
        HDRProgressThread silent(2, 0);
        EXPECT_FALSE(silent.isActiveThread());
        // The lines passed with 2 as last argument must reach both the log and the message box;
        // the one with 0 must reach neither.
        AddProgressText(1, QStringLiteral("Datei fehlt: a.tif"), 2);
        AddProgressText(1, QStringLiteral("Ladevorgang"), 0);
        AddProgressText(1, QStringLiteral("Datei fehlt: b.tif"), 2);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Datei fehlt: a.tif"), std::string::npos);
    EXPECT_NE(log.find("Datei fehlt: b.tif"), std::string::npos);
    EXPECT_EQ(log.find("Ladevorgang"), std::string::npos);
    // Both errors arrive together in a single box, in the order they were added, and the pending
    // list is empty afterwards.
    EXPECT_EQ(boxes, 1);
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_EQ(boxTexts[0], QStringLiteral("Datei fehlt: a.tif\nDatei fehlt: b.tif"));
    EXPECT_TRUE(PendingProgressErrors().isEmpty());
    SetProgressErrorReporter(nullptr);
    SetProgressOptionQuery(nullptr);
    SetProgressWindowFactory(nullptr);
}

TEST_F(OptionsWindowTest, ProgressMirrorFollowsTheComboAcrossThreads)
{
    HDROptionsWindow window;
    std::atomic<bool> stop{ false };
    std::atomic<int> outOfRange{ 0 };
    // Qt widgets may be used only from the GUI thread, so progressBarMode has to answer here
    // without touching the combo box. The lambda just counts bad values; the checks are made on
    // the main thread.
    std::thread poller([&] {
        while (!stop.load()) {
            const int mode = window.progressBarMode();
            if (mode < -1 || mode > 3)
                ++outOfRange;
        }
    });
    for (int round = 0; round < 200; ++round) {
        // Runs through the indexes 0 to 3 fifty times, and each change must be visible to
        // progressBarMode as soon as setCurrentIndex returns.
        const int index = round % 4;
        window.m_pProgressBarComboBox->setCurrentIndex(index);
        EXPECT_EQ(window.progressBarMode(), index);
    }
    // Must come before join, which would otherwise wait forever. The loop above uses EXPECT and
    // not ASSERT, because an early return would destroy a joinable std::thread and end the
    // program.
    stop = true;
    poller.join();
    EXPECT_EQ(outOfRange.load(), 0);
}

} // namespace
