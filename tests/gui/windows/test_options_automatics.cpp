/*
 * Checks that the options window's page of automatic settings keeps its defaults, its file entries
 * and its widgets in step. A table pairs each check box with its key and default, and the tests
 * loop over it to compare, flip and restore the boxes. The window is created on first use inside a
 * temporary home, so a test can write the options file before the window reads it. A helper with a
 * timer answers the message boxes that would otherwise block a test.
 */
#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/image_loader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Closes every message box the window shows and remembers their texts.
class CAutomaticsBoxCloser
{
public:
    // A modal box runs its own event loop and holds up the test's code, so it is answered from a
    // timer that keeps ticking inside that loop. The no button is preferred; a box without one
    // gets its yes button clicked.
    CAutomaticsBoxCloser()
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal widget is open and when it is some other
            // dialog; either way the next tick looks again.
            auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // The text is stored before the click, since the click closes the box.
            texts << box->text();
            (box->noButton() != nullptr ? box->noButton() : box->yesButton())->click();
        });
        m_Timer.start(10);
    }
    QStringList texts;

private:
    // As a member the timer ends with the object, so no tick can reach the lambda's captured
    // pointer afterwards.
    QTimer m_Timer;
};

// One row per check box. The pointer to member names the box without needing a window, so the
// table can be constant and be applied to whichever window a test has created.
struct SAutomaticsDefault
{
    QCheckBox* HDROptionsWindow::*pBox;
    const char* szKey;
    bool bDefault;
};

// The page's check boxes in the order of their keys, with the defaults.
const SAutomaticsDefault c_Defaults[] = {
    { &HDROptionsWindow::m_pResetHDRAlgorithmCheckBox, "m_pResetHDRAlgorithmCheckBox", true },
    { &HDROptionsWindow::m_pResetPPOptimizerCheckBox, "m_pResetPPOptimizerCheckBox", false },
    { &HDROptionsWindow::m_pResetGrainEngineCheckBox, "m_pResetGrainEngineCheckBox", true },
    { &HDROptionsWindow::m_pResetVirtualDetailCheckBox, "m_pResetVirtualDetailCheckBox", true },
    { &HDROptionsWindow::m_pAutoSafeBoxCheckBox, "m_pAutoSafeBoxCheckBox", true },
    { &HDROptionsWindow::m_pAutoInfoBoxCheckBox, "m_pAutoInfoBoxCheckBox", true },
    { &HDROptionsWindow::m_pAutoUndoRAWCheckBox, "m_pAutoUndoRAWCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoHDRpaintCheckBox, "m_pAutoUndoHDRpaintCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoStencilCheckBox, "m_pAutoUndoStencilCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoSelectivePaintCheckBox, "m_pAutoUndoSelectivePaintCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoColorModuleCheckBox, "m_pAutoUndoColorModuleCheckBox", false },
    { &HDROptionsWindow::m_pAutoRawDevOnImportCheckBox, "m_pAutoRawDevOnImportCheckBox", true },
    { &HDROptionsWindow::m_pAutoSaveImagePreviewModeCheckBox, "m_pAutoSaveImagePreviewModeCheckBox", true },
    { &HDROptionsWindow::m_pAutoSaveImageCropWindowCheckBox, "m_pAutoSaveImageCropWindowCheckBox", true },
    { &HDROptionsWindow::m_pAutoPOIFullsizeCheckBox, "m_pAutoPOIFullsizeCheckBox", false },
    { &HDROptionsWindow::m_pBatchRecsursiveCheckBox, "m_pBatchRecsursiveCheckBox", false },
    { &HDROptionsWindow::m_pBatchAutoLoadCheckBox, "m_pBatchAutoLoadCheckBox", false },
    { &HDROptionsWindow::m_pBatchAutoAddExtensionCheckBox, "m_pBatchAutoAddExtensionCheckBox", true },
    { &HDROptionsWindow::m_pVideoSettingsResetCheckBox, "m_pVideoSettingsResetCheckBox", true },
    { &HDROptionsWindow::m_pVideoTimelineReducedCheckBox, "m_pVideoTimelineReducedCheckBox", false },
};

// Gives the full key as it stands in the file, group and name: automatics/m_pAutoSafeBoxCheckBox.
QString AutomaticsKey(const char* name)
{
    return QStringLiteral("automatics/") + QLatin1String(name);
}

class OptionsAutomaticsTest : public ::testing::Test
{
protected:
    // The home folder has to be redirected before the first call of w(), because the window reads
    // and writes its options there as soon as it is built. The folder for the options file is
    // created as well.
    void SetUp() override
    {
        m_SavedHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        QDir().mkpath(m_Home.path() + QStringLiteral("/Tarvo 6 Pro/"));
        // The calculation mode is global, so the former value is kept for TearDown.
        m_iForceMode = MP_GetCalcForceMode();
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    }
    void TearDown() override
    {
        // The window goes first, while the temporary home is still in force.
        m_pWindow.reset();
        MP_UI_SetCalcForceMode(m_iForceMode);
        MP_UI_SetMultithreadCompression(1);
        qputenv("HOME_FOR_TESTS", m_SavedHome);
    }
    HDROptionsWindow& w()
    {
        // Built on the first call. A test that needs a prepared options file must write it before
        // it touches w().
        if (!m_pWindow)
            m_pWindow = std::make_unique<HDROptionsWindow>();
        return *m_pWindow;
    }
    // Must name the same folder that SetUp creates.
    QString OptionsFile() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro/options.ini"); }
    void ExpectDefaults()
    {
        EXPECT_EQ(w().m_pAutoFirstImageComboBox->currentIndex(), 1);
        EXPECT_EQ(w().m_pBatchMemoryHandlingComboBox->currentIndex(), 0);
        for (const SAutomaticsDefault& d : c_Defaults)
            EXPECT_EQ((w().*d.pBox)->isChecked(), d.bDefault) << d.szKey;
    }

    QTemporaryDir m_Home;
    QByteArray m_SavedHome;
    int m_iForceMode = 0;
    std::unique_ptr<HDROptionsWindow> m_pWindow;
};

TEST_F(OptionsAutomaticsTest, WithoutAutomaticsKeysThePageKeepsItsDefaults)
{
    {
        // The inner block matters: QSettings writes its file at the latest when it is destroyed,
        // which has to happen before the window reads it.
        QSettings file(OptionsFile(), QSettings::IniFormat);
        file.setValue("gamma/value", 2.0);
        // The same name in another group must not be taken for the page's own key.
        file.setValue("foreign/m_pAutoSafeBoxCheckBox", false);
    }
    // The first use of the window in this test, so the file written above is what it reads.
    ExpectDefaults();
    EXPECT_FALSE(w().m_pVideoSettingsGroupBox == nullptr);
    EXPECT_TRUE(w().m_pVideoSettingsGroupBox->isHidden());
    EXPECT_EQ(w().m_pAutomaticsPage->objectName(), "properties_automatics");
    EXPECT_EQ(w().m_pTabWidget->tabText(4), "Automatiken  ");

    // A missing key leaves its box alone, but the notice box is checked.
    w().m_pAutoInfoBoxCheckBox->setChecked(false);
    // Checked here and index 0 below are both the opposite of the defaults, so a read that reset
    // them would be noticed.
    w().m_pAutoUndoRAWCheckBox->setChecked(true);
    w().m_pAutoFirstImageComboBox->setCurrentIndex(0);
    QFile::remove(OptionsFile());
    w().readOptionsFile();
    EXPECT_TRUE(w().m_pAutoInfoBoxCheckBox->isChecked());
    EXPECT_TRUE(w().m_pAutoUndoRAWCheckBox->isChecked());
    EXPECT_EQ(w().m_pAutoFirstImageComboBox->currentIndex(), 0);
}

TEST_F(OptionsAutomaticsTest, AllKeysAreWrittenAndReadBack)
{
    // Building the window is enough to write the options file with all keys of the page.
    w();
    QSettings stored(OptionsFile(), QSettings::IniFormat);
    stored.beginGroup("automatics");
    // 20 check boxes from the table and the two combo boxes.
    EXPECT_EQ(stored.allKeys().size(), 22);
    stored.endGroup();
    EXPECT_EQ(stored.value("automatics/m_pAutoFirstImageComboBox").toInt(), 1);
    EXPECT_EQ(stored.value("automatics/m_pBatchMemoryHandlingComboBox").toInt(), 0);
    for (const SAutomaticsDefault& d : c_Defaults)
        EXPECT_EQ(stored.value(AutomaticsKey(d.szKey)).toString(), d.bDefault ? "true" : "false") << d.szKey;

    // Every box flipped, the hidden video boxes included, survives a
    // reset and a read.
    for (const SAutomaticsDefault& d : c_Defaults)
        (w().*d.pBox)->setChecked(!d.bDefault);
    // 0 and 2 differ from the defaults 1 and 0, so both combos take part in the round trip.
    w().m_pAutoFirstImageComboBox->setCurrentIndex(0);
    w().m_pBatchMemoryHandlingComboBox->setCurrentIndex(2);
    // The order carries the proof: apply writes the flipped state, setDefaults puts the widgets
    // back without touching the file, and the read must then bring the flipped state from the
    // file.
    w().applyClicked();
    w().setDefaults(false, false, false, false, true);
    ExpectDefaults();
    w().readOptionsFile();
    for (const SAutomaticsDefault& d : c_Defaults)
        EXPECT_EQ((w().*d.pBox)->isChecked(), !d.bDefault) << d.szKey;
    EXPECT_EQ(w().m_pAutoFirstImageComboBox->currentIndex(), 0);
    EXPECT_EQ(w().m_pBatchMemoryHandlingComboBox->currentIndex(), 2);
    EXPECT_EQ(w().batchMemoryHandling(), 2);
    // The loading code keeps its own copy of the choice; it has to follow a read and, as the end
    // of the test shows, a reset too.
    EXPECT_EQ(LoadServices::BatchMemoryChoice(), 2);
    w().setDefaults(false, false, false, false, true);
    EXPECT_EQ(LoadServices::BatchMemoryChoice(), 0);
}

TEST_F(OptionsAutomaticsTest, TheMemoryComboIsReadSilentlyTheFirstImageComboIsNot)
{
    // anythingChanged hangs on the combos' index signals.
    QSignalSpy memorySignals(w().m_pBatchMemoryHandlingComboBox, &QComboBox::currentIndexChanged);
    // The window was already built by the line above, so signals from its construction aren't
    // counted.
    QSignalSpy firstImageSignals(w().m_pAutoFirstImageComboBox, &QComboBox::currentIndexChanged);
    {
        QSettings file(OptionsFile(), QSettings::IniFormat);
        // Both values differ from the defaults 0 and 1, so each combo really changes and a missing
        // signal means that it was suppressed.
        file.setValue("automatics/m_pBatchMemoryHandlingComboBox", 1);
        file.setValue("automatics/m_pAutoFirstImageComboBox", 0);
    }
    w().readOptionsFile();
    EXPECT_EQ(w().m_pBatchMemoryHandlingComboBox->currentIndex(), 1);
    EXPECT_EQ(LoadServices::BatchMemoryChoice(), 1);
    EXPECT_EQ(memorySignals.count(), 0);
    EXPECT_EQ(w().m_pAutoFirstImageComboBox->currentIndex(), 0);
    EXPECT_EQ(firstImageSignals.count(), 1);

    // An index outside the items leaves no entry current; it is written back
    // as -1 and the batch loading takes it as full size.
    {
        QSettings file(OptionsFile(), QSettings::IniFormat);
        // Both indices lie beyond the last item, and a combo box answers such an index with -1.
        file.setValue("automatics/m_pBatchMemoryHandlingComboBox", 7);
        file.setValue("automatics/m_pAutoFirstImageComboBox", 9);
    }
    w().readOptionsFile();
    EXPECT_EQ(w().m_pBatchMemoryHandlingComboBox->currentIndex(), -1);
    EXPECT_EQ(w().m_pAutoFirstImageComboBox->currentIndex(), -1);
    EXPECT_EQ(LoadServices::BatchMemoryChoice(), -1);
    w().applyClicked();
    QSettings stored(OptionsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("automatics/m_pBatchMemoryHandlingComboBox").toInt(), -1);
    EXPECT_EQ(stored.value("automatics/m_pAutoFirstImageComboBox").toInt(), -1);
}

TEST_F(OptionsAutomaticsTest, SwitchingSafetyQuestionsOffWarnsOnlyWhileShown)
{
    // Compared as a whole, so a change to the wording in the window has to be repeated here.
    const QString warning = QStringLiteral("Das Abschalten der Sicherheitsabfragen ist gefährlich.");
    CAutomaticsBoxCloser closer;
    // Hidden: neither a click nor a read pass warns.
    w().m_pAutoSafeBoxCheckBox->click();
    ASSERT_FALSE(w().m_pAutoSafeBoxCheckBox->isChecked());
    w().applyClicked();
    // Checked again while the file holds false, so that the read has to switch it off and passes
    // through the same change that warns when the window is shown.
    w().m_pAutoSafeBoxCheckBox->setChecked(true);
    w().readOptionsFile();
    EXPECT_FALSE(w().m_pAutoSafeBoxCheckBox->isChecked());
    EXPECT_TRUE(closer.texts.isEmpty());

    w().show();
    w().m_pAutoSafeBoxCheckBox->click();
    EXPECT_TRUE(w().m_pAutoSafeBoxCheckBox->isChecked());
    EXPECT_TRUE(closer.texts.isEmpty());
    // Switching on gave no warning; switching off gives exactly one. The box stays unchecked after
    // the answer, so the warning informs and doesn't undo the click.
    w().m_pAutoSafeBoxCheckBox->click();
    EXPECT_FALSE(w().m_pAutoSafeBoxCheckBox->isChecked());
    EXPECT_EQ(closer.texts, QStringList{ warning });

    // Cancel after checking it in the dialog: the read pass unchecks it
    // while the window is still shown.
    closer.texts.clear();
    w().m_pAutoSafeBoxCheckBox->click();
    // The file still holds false from the earlier apply, so cancelling reads it back and switches
    // the box off, which warns like a click does.
    w().m_pCancelButton->click();
    EXPECT_FALSE(w().m_pAutoSafeBoxCheckBox->isChecked());
    EXPECT_EQ(closer.texts, QStringList{ warning });
    w().hide();
}

TEST_F(OptionsAutomaticsTest, TheDefaultButtonResetsThisPageOnly)
{
    // This box and the compression combo belong to other pages; they are moved off their start
    // values and must survive the reset.
    w().m_pGammaViewCheckBox->setChecked(true);
    const int tifCompression = 3;
    w().m_pFFtifCompressionComboBox->setCurrentIndex(tifCompression);
    for (const SAutomaticsDefault& d : c_Defaults)
        (w().*d.pBox)->setChecked(!d.bDefault);
    w().m_pAutoFirstImageComboBox->setCurrentIndex(0);
    w().m_pBatchMemoryHandlingComboBox->setCurrentIndex(1);
    w().show();
    // Present although no box is expected: should one appear, it is recorded and closed and the
    // test fails instead of hanging.
    CAutomaticsBoxCloser closer;
    // The button resets the page that is current, so the tab is chosen first; 4 is the automatics
    // page.
    w().m_pTabWidget->setCurrentIndex(4);
    w().m_pDefaultButton->click();
    ExpectDefaults();
    EXPECT_EQ(w().m_pFFtifCompressionComboBox->currentIndex(), tifCompression);
    EXPECT_TRUE(w().m_pGammaViewCheckBox->isChecked());
    // The reset switches the safety questions from off to on, and that direction doesn't warn even
    // while the window is shown.
    EXPECT_TRUE(closer.texts.isEmpty());
    w().hide();
}

} // namespace
