/*
 * Runs the main window's modal RAW module and its export to host editors, and checks their effect
 * on images, zoom, preset previews and undo points. The set-up installs three small scripts as
 * editors and a start hook that adds each launch to m_lstPendingCalls, so exports are compared as
 * text. A test arms AnswerRawModule before it calls rawModule(), because the call returns only
 * once the module is closed; the SShown passed in has to live until then. Editor paths, export
 * options and TMPDIR are saved in the set-up and restored in the tear-down.
 */
#include "tests/gui/shell/calc_fixture.h"
#include "tests/support/decoded_file.h"
#include "tests/gui/shell/undo_fixture.h"

#include "engine/runtime/mp_memory.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <FreeImage.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::DispatchCounts;

// Both automatic undo options are off after the set-up, so a test gets such undo points only if it
// turns one of them on.
class MainWindowRawExport : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        HDRMainWindow& w = window();
        // The start hook appends to this list, so entries from earlier work would spoil the exact
        // comparisons.
        w.m_lstPendingCalls.clear();
        w.m_strImportApplication.clear();
        w.m_pOptionsWindow->m_pAutoUndoRAWCheckBox->setChecked(false);
        w.m_pOptionsWindow->m_pAutoUndoHDRpaintCheckBox->setChecked(false);
        w.m_pOptionsWindow->selectEditor(0);
        // Stopped here so that a running timer in a test means the test or the window started it.
        w.m_pPresetsDockWidget->previewTimer()->stop();
        SetZoom(300);
        InstallHostEditors();
    }
    void TearDown() override
    {
        HDRMainWindow& w = window();
        // The hook is removed first, as the program paths it holds lie in this test's temporary
        // folder.
        HDRMainWindow::s_fnDetachedStart = nullptr;
        for (int i = 1; i <= 3; ++i)
            w.m_pOptionsWindow->m_pExternalEditorPathLineEdit[i]->setText(m_astrSavedEditors[i]);
        w.m_pOptionsWindow->m_pUseOriginalPathCheckBox->setChecked(m_bSavedOriginalPath);
        w.m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(m_iSavedFormat);
        // The folder TMPDIR points to is deleted with the fixture, so the variable must not keep
        // naming it.
        qputenv("TMPDIR", m_SavedTmp);
        // A test's sink may refer to a list local to that test, which is gone by now. It is
        // detached before the action below is changed.
        HDRMainWindow::setUsageEventSink(nullptr);
        w.postProcessingAct->setChecked(false);
        w.m_pPresetsDockWidget->previewTimer()->stop();
        w.m_strImportApplication.clear();
        CCalcWindowTest::TearDown();
    }
    static HDRSlider* zoom() { return window().m_pImagePreview->zoomSlider(); }
    // A zoom of the user's own: the view is no longer fitted to the area.
    static void SetZoom(int value)
    {
        zoom()->setValue(value);
        window().m_pImagePreview->fitButton()->setChecked(false);
    }
    // Programs for the host editors 1 to 3; each start is recorded as
    // "sendResultImageTo <editor> <width>x<height>" of the file it got.
    void InstallHostEditors()
    {
        HDRMainWindow& w = window();
        ASSERT_TRUE(m_Editors.isValid());
        m_SavedTmp = qgetenv("TMPDIR");
        // Exported temporary files land in the fixture's folder this way and are removed with it.
        qputenv("TMPDIR", QFile::encodeName(m_Editors.path()));
        // into the export folder, as an 8-bit TIFF
        m_bSavedOriginalPath = w.m_pOptionsWindow->m_pUseOriginalPathCheckBox->isChecked();
        m_iSavedFormat = w.m_pOptionsWindow->m_pExportFormatComboBox->currentIndex();
        w.m_pOptionsWindow->m_pUseOriginalPathCheckBox->setChecked(false);
        w.m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(0);
        QStringList programs;
        for (int i = 1; i <= 3; ++i) {
            const QString program = m_Editors.filePath(QStringLiteral("editor%1").arg(i));
            QFile file(program);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The script has no command, so running it would do nothing.
            file.write("#!/bin/sh\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_astrSavedEditors[i] = w.m_pOptionsWindow->m_pExternalEditorPathLineEdit[i]->text();
            w.m_pOptionsWindow->m_pExternalEditorPathLineEdit[i]->setText(program);
            programs << QDir::toNativeSeparators(program);
        }
        // The program list is captured by value because the local one ends with this function,
        // while the hook is called later from the tests.
        HDRMainWindow::s_fnDetachedStart = [programs](const QString& program, const QStringList& arguments) {
            int width = 0, height = 0;
            const QByteArray path = QFile::encodeName(arguments.value(0));
            // The size is all that is needed, so only the header is loaded. A file that cannot be
            // read is recorded as 0x0 and fails the comparison.
            if (FIBITMAP* image = TestSupport::LoadDecoded(FreeImage_GetFileType(path.constData(), 0), path.constData(),
                                                 FIF_LOAD_NOPIXELS)) {
                width = int(FreeImage_GetWidth(image));
                height = int(FreeImage_GetHeight(image));
                FreeImage_Unload(image);
            }
            // The first program has index 0 and is recorded as editor 1. A program not in the list
            // has index -1 and appears as editor 0, which no test expects.
            window().m_lstPendingCalls << QStringLiteral("sendResultImageTo %1 %2x%3")
                                               .arg(programs.indexOf(program) + 1)
                                               .arg(width)
                                               .arg(height);
        };
    }
    QTemporaryDir m_Editors;
    QByteArray m_SavedTmp;
    // Indexed by editor number 1 to 3 like the option fields, so element 0 stays unused.
    QString m_astrSavedEditors[4];
    bool m_bSavedOriginalPath = false;
    int m_iSavedFormat = 0;
    static std::vector<uint16_t> Pixels(const CExposure* e)
    {
        // Copies the three 16-bit values of each pixel, so the result can be compared after the
        // exposure has been changed in place.
        return {e->m_pImage, e->m_pImage + size_t(e->m_iWidth) * e->m_iHeight * 3};
    }
    // The RAW module as it is shown: the scratch buffer, the preset preview
    // timer and the pauses it sees; the zoom is moved meanwhile.
    struct SShown
    {
        int shows = 0;
        // The starting values are the opposite of what the tests expect while the module shows: no
        // buffer, a stopped timer and a real stop count. A module that was not shown therefore
        // cannot pass by accident.
        std::uint64_t buffer = 1;
        bool timerActive = true;
        int stops = -1;
    };
    // adjust runs once the window shows (after it has applied the camera's
    // automatic profile), before the answer.
    static void AnswerRawModule(SShown* seen, bool accept, std::function<void()> adjust = {})
    {
        // The pointer is kept until the modal appears, while adjust is copied into the handler and
        // may be a temporary.
        TestSupport::AnswerNextModal([seen, accept, adjust](QWidget* modal) {
            HDRMainWindow& w = window();
            // Another modal is left unanswered, so shows stays as it was and the test's watchdog
            // can report the box.
            if (modal != w.m_pRawModule)
                return;
            ++seen->shows;
            seen->buffer = MP_GetBufferSize();
            seen->timerActive = w.m_pPresetsDockWidget->previewTimer()->isActive();
            seen->stops = w.m_pPresetsDockWidget->previewStopCount();
            // Moves the zoom while the module is open; a value of 300 after the call then proves
            // that rawModule put it back.
            zoom()->setValue(700);
            // the window stays open while its preview job holds the input
            QElapsedTimer clock;
            clock.start();
            // Events have to be processed here for the preview job to finish and release the
            // input. The 20 second limit keeps a stuck job from hanging the test.
            while (w.m_pRawModule->m_bInputCaptured && clock.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (adjust)
                adjust();
            if (accept)
                w.m_pRawModule->accept();
            else
                w.m_pRawModule->reject();
        });
    }
};

// Goes through three situations: cancelled with the preset previews running, accepted with them
// stopped, and called without a series.
TEST_F(MainWindowRawExport, RawModuleRunsModallyKeepingTheViewAndThePresetPreviews)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(3);
    ASSERT_NE(w.m_pRawModule, nullptr);
    const std::vector<uint16_t> before = Pixels(s->m_vExposures[0]);
    const int undoLevel = w.m_iUndoLevel;
    QStringList events;
    HDRMainWindow::setUsageEventSink([&events](const QString& key) { events << key; });
    const TestSupport::CModalWatchdog watchdog;

    // cancelled in the post-processing view: nothing applied, the previews
    // pause while it is shown and resume afterwards
    // the loaded series is fitted to the area; a zoom of the user's own
    SetZoom(300);
    w.postProcessingAct->setChecked(true);
    // The stop count is read after entering the post-processing view, so the later stops + 1
    // stands for the one pause made by the module.
    const int stops = w.m_pPresetsDockWidget->previewStopCount();
    // Puts 1 << 20 = 1048576 into the scratch buffer's size request, so a size of 0 seen inside
    // the module shows that the buffer was released before it opened.
    ASSERT_NE(MP_GetBuffer(1 << 20), nullptr);
    SShown seen;
    AnswerRawModule(&seen, false);
    w.rawModule();
    EXPECT_EQ(seen.shows, 1);
    EXPECT_EQ(seen.buffer, 0u);
    EXPECT_FALSE(seen.timerActive);
    EXPECT_EQ(seen.stops, stops + 1);
    EXPECT_EQ(zoom()->value(), 300);
    EXPECT_TRUE(w.m_pPresetsDockWidget->previewTimer()->isActive());
    EXPECT_EQ(Pixels(s->m_vExposures[0]), before);
    EXPECT_EQ(Calls(kFusion), 0);
    EXPECT_EQ(events, QStringList({"0401_RawModule"}));

    // accepted in the exposure view: the module's values adjust every image
    // and the result is recomputed; the previews stay paused
    w.postProcessingAct->setChecked(false);
    // The previews are off before this call and must still be off after it: closing the module
    // resumes them in the post-processing view, not here.
    w.m_pPresetsDockWidget->previewTimer()->stop();
    seen = SShown();
    AnswerRawModule(&seen, true,
                    [&w] { w.m_pRawModule->m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.9f); });
    w.rawModule();
    // Drops the 0.9 set in the working data, so it does not carry over to later uses of the same
    // module.
    w.m_pRawModule->Clear();
    EXPECT_EQ(seen.shows, 1);
    EXPECT_FALSE(seen.timerActive);
    EXPECT_EQ(zoom()->value(), 300);
    EXPECT_FALSE(w.m_pPresetsDockWidget->previewTimer()->isActive());
    EXPECT_NE(Pixels(s->m_vExposures[0]), before);
    EXPECT_GT(Calls(kFusion), 0);

    // without a series the module is not shown
    delete w.m_pExposureSeries;
    w.m_pExposureSeries = nullptr;
    w.rawModule();
    EXPECT_EQ(zoom()->value(), 300);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(w.m_iUndoLevel, undoLevel);   // no undo points while the options do not ask
}

// Computes the expected pixels directly, once with the mask display off and once with it on, then
// compares the images the accepted module produced with both.
TEST_F(MainWindowRawExport, AcceptedRawModuleAdjustsWithTheMaskViewOff)
{
    HDRMainWindow& w = window();
    CExposureSeries* s = MakeSeries(2, false);
    CExposure* e = s->m_vExposures[0];
    const TestSupport::CModalWatchdog watchdog;
    // the same values with the protect mask shown and not shown
    SRawModuleData record = w.m_pRawModule->m_DefaultData;
    record.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.9f);
    record.iProtectMaskPreset = 4;
    record.fProtectMaskSoftness = 0.3f;
    // Both buffers start as the unadjusted image and serve as source and target of the
    // calculation.
    std::vector<uint16_t> adjusted = Pixels(e), masked = Pixels(e);
    record.iShowProtectMask = 0;
    s->CalcRAWAdjustOnBuffer(record, e->m_iWidth, e->m_iHeight, adjusted.data(), adjusted.data(), -1, 0.0f, 1.0f,
                             1.0f);
    record.iShowProtectMask = 1;
    s->CalcRAWAdjustOnBuffer(record, e->m_iWidth, e->m_iHeight, masked.data(), masked.data(), -1, 0.0f, 1.0f, 1.0f);
    // If the mask display made no difference to these pixels, the checks at the end could not tell
    // the two cases apart.
    ASSERT_NE(adjusted, masked);

    // the window previews the mask, "Anwenden" adjusts the images
    w.m_pRawModule->m_pProtectAera->m_Data = {4, true, 0.3f};
    SShown seen;
    AnswerRawModule(&seen, true,
                    [&w] { w.m_pRawModule->m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.9f); });
    w.rawModule();
    // the working record kept the show flag for the preview
    EXPECT_EQ(w.m_pRawModule->m_WorkingData.iShowProtectMask, 1);
    // Cleared only after the show flag has been read from the working data.
    w.m_pRawModule->Clear();
    EXPECT_EQ(seen.shows, 1);
    EXPECT_EQ(Pixels(e), adjusted);
    EXPECT_NE(Pixels(e), masked);
    EXPECT_FALSE(watchdog.Fired());
}

// Compares both settings of each option, for the RAW module and for paint mode, and also what
// happens when the user declines to delete old points.
TEST_F(MainWindowRawExport, UndoPointBeforeTheRawModuleAndPaintModeOnlyWhenTheOptionAsks)
{
    HDRMainWindow& w = window();
    using TestSupport::MakeListedUndoFolders;
    MakeSeries(3);
    HDROptionsWindow* options = w.m_pOptionsWindow;
    options->m_pUndoMaxAmount->setCurrentIndex(1);   // 5 points
    const TestSupport::CModalWatchdog watchdog;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        options->m_pAutoUndoRAWCheckBox->setChecked(on);
        ASSERT_TRUE(MakeListedUndoFolders(w, 7));
        SShown seen;
        AnswerRawModule(&seen, false);
        w.rawModule();
        EXPECT_EQ(seen.shows, 1);
        // the new point is the newest entry; the storage check follows it
        // and leaves five
        const QVector<QString>& texts = w.m_pTimelineDock->m_vecTexts;
        // With the option on, 7 points plus the new one make 8, and the limit of 5 drops the
        // oldest three. Punkt 3 is then first and the new point has index 4. With it off, all 7
        // stay.
        ASSERT_EQ(texts.size(), on ? 5 : 7);
        EXPECT_EQ(texts.front(), on ? "Punkt 3" : "Punkt 0");
        EXPECT_EQ(texts.back(), on ? TestSupport::UndoFolderCaption(w, 4) : QString("Punkt 6"));
        EXPECT_EQ(w.m_iUndoLevel, on ? 4 : 6);
    }

    // the storage check asks while the safety questions are on
    options->m_pAutoSafeBoxCheckBox->setChecked(true);
    ASSERT_TRUE(MakeListedUndoFolders(w, 7));
    int questions = 0;
    SShown seen;
    // The question comes before the module, so its handler arms the next answer for the module and
    // then clicks No.
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = dynamic_cast<HDRMessageBox*>(modal)) {
            ++questions;
            AnswerRawModule(&seen, false);
            box->noButton()->click();
        }
    });
    w.rawModule();
    options->m_pAutoSafeBoxCheckBox->setChecked(false);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(seen.shows, 1);
    // No was answered, so nothing is deleted: 7 points plus the new one.
    EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), 8);

    // entering paint mode writes one, staying in it or leaving it none
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Zero folders give an empty timeline with level -1, so any entry afterwards comes from
        // paint mode.
        ASSERT_TRUE(MakeListedUndoFolders(w, 0));
        options->m_pAutoUndoHDRpaintCheckBox->setChecked(on);
        w.editWeightMapsAct->setChecked(true);
        w.editWeightMaps(true);
        EXPECT_TRUE(w.toolBarPaint->isVisible());
        // The slot gets true in all three calls; the checked state of the action decides. This
        // call finds paint mode already on and must not write a second point.
        w.editWeightMaps(true);
        w.editWeightMapsAct->setChecked(false);
        w.editWeightMaps(true);
        EXPECT_TRUE(w.toolBarPaint->isHidden());
        EXPECT_EQ(w.m_iUndoLevel, on ? 0 : -1);
        EXPECT_EQ(w.m_pTimelineDock->getEntryCount(), on ? 1 : 0);
    }
    EXPECT_FALSE(watchdog.Fired());
    // The timeline and its options belong to the shared window, so the limit, the entries and the
    // level are reset.
    options->m_pUndoMaxAmount->setCurrentIndex(5);
    w.clearUndo();
    w.setUndoLevel(-1);
}

// Each host name is tried in preview mode and at full size. The file sent must have the full size
// either way, and mode and zoom must be as before.
TEST_F(MainWindowRawExport, ExportSendsTheFullSizeResultToTheHostsEditor)
{
    HDRMainWindow& w = window();
    MakeSeries(3);
    // the view follows the image size when the mode changes
    const QMetaObject::Connection moved =
        QObject::connect(w.m_pImagePreview, &HDRImagePreview::previewModeToggled, [] { zoom()->setValue(999); });
    struct SCase
    {
        const char* application;
        int editor;   // -1: nothing sent
    };
    // The name has to match exactly: a lower-case first letter or an added version gives no
    // editor.
    const SCase cases[] = {{"Photoshop", 1},        {"Lightroom", 2}, {"Photoshop Elements", 3},
                           {"lightroom", -1},       {"", -1},         {"Photoshop CS6", -1}};
    for (const bool preview : {true, false}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.application) + (preview ? " preview" : " full size"));
            ExposureServices::SetPreviewMode(preview);
            w.m_lstPendingCalls.clear();
            w.m_strImportApplication = QString::fromLatin1(c.application);
            w.m_pOptionsWindow->selectEditor(0);
            // Set after the change of mode, because the handler above moves the zoom to 999 when
            // the mode is toggled.
            SetZoom(300);
            // Cleared right before the export, so the fusion count covers the export alone.
            DispatchCounts().clear();
            w.exportToImportApplication();
            const QStringList sent = c.editor < 0 ? QStringList()
                                                  : QStringList({QStringLiteral("sendResultImageTo %1 %2x%3")
                                                                     .arg(c.editor)
                                                                     .arg(kW)
                                                                     .arg(kH)});
            EXPECT_EQ(w.m_lstPendingCalls, sent);
            // For a host without an editor, max(-1, 0) is 0, the selection made before the call.
            EXPECT_EQ(w.m_pOptionsWindow->m_iSelectedExternalEditor, std::max(c.editor, 0));
            EXPECT_EQ(g_Options.m_bPreviewMode, preview);
            EXPECT_EQ(zoom()->value(), 300);
            // preview mode: the full-size result computed for the export,
            // then the preview's again
            EXPECT_EQ(Calls(kFusion) > 0, preview && c.editor > 0);
        }
    }
    // The preview widget outlives this test, and the handler would go on moving the zoom in later
    // ones.
    QObject::disconnect(moved);
    ExposureServices::SetPreviewMode(false);
}

// Checks the wiring only: the action and the dock's button open the module, and the export buttons
// of both docks reach the same export.
TEST_F(MainWindowRawExport, DockButtonsAndTheActionReachTheModuleAndTheExport)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    const TestSupport::CModalWatchdog watchdog;
    SShown seen;
    AnswerRawModule(&seen, false);
    // Triggering a disabled action does nothing, so it is enabled first.
    w.rawModuleAct->setEnabled(true);
    w.rawModuleAct->trigger();
    EXPECT_EQ(seen.shows, 1);
    // An answer serves one modal, so it is armed again; the count in seen continues to 2.
    AnswerRawModule(&seen, false);
    QMetaObject::invokeMethod(w.m_pPostProcessingDockWidget, "rawOpenButtonClicked");
    EXPECT_EQ(seen.shows, 2);

    w.m_strImportApplication = QStringLiteral("Lightroom");
    // Two docks with three buttons each make the six equal entries expected below.
    QObject* docks[] = {w.m_pHDROperatorDock, w.m_pPostProcessingDockWidget};
    for (QObject* dock : docks)
        for (const char* slot : {"exportLRButtonClicked", "exportPSButtonClicked", "exportPSEButtonClicked"})
            EXPECT_TRUE(QMetaObject::invokeMethod(dock, slot)) << slot;
    // whichever button: the host decides the editor
    EXPECT_EQ(w.m_lstPendingCalls, QStringList(6, QStringLiteral("sendResultImageTo 2 %1x%2").arg(kW).arg(kH)));
    EXPECT_FALSE(watchdog.Fired());
}

} // namespace
