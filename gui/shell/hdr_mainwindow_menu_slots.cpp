// The main window's menu command slots: tool windows, docks, full screen,
// web pages, the logo button, the clipboard and the interface reset.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/raw_windows.h"
#include "gui/tools/sequence/sequence_player.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/windows/benchmark_window.h"
#include "gui/windows/hdr_about_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_statistic.h"
#include "gui/windows/hdr_statistic_window.h"
#include "gui/windows/hdr_welcome_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QToolBar>
#include <QUrl>

#include <array>

namespace {

// The widgets that full screen hides, in the order their visibility is kept.
std::array<QWidget*, 11> FullScreenWidgets(HDRMainWindow& w)
{
    // Position i here is also index i in m_abVisibleBeforeFullScreen, and the list is built anew
    // on entering and on leaving. The order must therefore be the same both times, and an added
    // widget needs room in that member as well as in the return type. Entries may be null.
    return { w.m_pExposureSeriesDock, w.m_pHDROperatorDock, w.m_pPresetsDockWidget, w.m_pPostProcessingDockWidget,
             w.m_pHistogramDock,      w.m_pExifDock,        w.m_pInfoDockWidget,    w.toolBarPaint,
             w.toolBar,               w.m_pCompareDock,     w.m_pTimelineDock };
}

// The actions that full screen disables.
std::array<QAction*, 8> FullScreenActions(HDRMainWindow& w)
{
    // Entries may be null here too; the caller tests each one before using it.
    return { w.editExposureLatitudeAct, w.editWeightMapsAct, w.postProcessingAct,    w.showInfoAct,
             w.showExifAct,             w.showHistogramAct,  w.showHistogramMenuAct, w.restoreDefaultWindowStateAct };
}

} // namespace

// Works from the state the action already has, so the action must be toggled before this runs.
// Entering records geometry, maximised state and the visibility of each widget; leaving puts these
// back from the members.
void HDRMainWindow::showFullscreenClicked()
{
    const bool enter = showFullscreenAct->isChecked();
    if (enter) {
        // Read before showFullScreen(), because afterwards both calls would describe the
        // full-screen window and the way back would be lost.
        m_rectNormalGeometry = geometry();
        m_bWasMaximized = isMaximized();
        showFullScreen();
        if (m_pImagePreview != nullptr && !m_pImagePreview->isFitChecked())
            m_pImagePreview->checkFitToScreen();
        const auto widgets = FullScreenWidgets(*this);
        for (size_t i = 0; i < widgets.size(); ++i) {
            // Visibility is recorded before the widget is hidden. A missing widget is recorded as
            // not visible, which keeps the later entries at their own index.
            m_abVisibleBeforeFullScreen[i] = widgets[i] != nullptr && widgets[i]->isVisible();
            if (widgets[i] != nullptr)
                widgets[i]->hide();
        }
    } else {
        setGeometry(m_rectNormalGeometry);
        if (m_bWasMaximized) {
            showMaximized();
        } else {
            showNormal();
            // Set a second time because showNormal() may bring in a normal geometry of its own;
            // the recorded rectangle has to come last to win.
            setGeometry(m_rectNormalGeometry);
        }
        if (m_pImagePreview != nullptr)
            m_pImagePreview->actualSizeClicked();
        // Signals blocked: showing a dock again must not switch the active
        // dock or the view (the docks come back exactly as they were).
        const auto widgets = FullScreenWidgets(*this);
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (widgets[i] == nullptr)
                continue;
            // blockSignals() returns the earlier state, and that state is put back below instead
            // of plain false, so a block set elsewhere survives this loop.
            const bool blocked = widgets[i]->blockSignals(true);
            widgets[i]->setVisible(m_abVisibleBeforeFullScreen[i]);
            widgets[i]->blockSignals(blocked);
        }
    }
    // No earlier enabled state is kept for these actions: entering disables each existing one and
    // leaving enables it.
    for (QAction* action : FullScreenActions(*this))
        if (action != nullptr)
            action->setEnabled(!enter);
}

// ---- Tool windows ---------------------------------------------------------------------

namespace {

// Opens web addresses only: addresses of other schemes (files, programs) that
// may arrive with downloaded or translated texts are ignored.
void OpenWebAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}

// The maker's web site, opened by the logo button while there is no news.
const char* const c_MakerSiteAddress = "https://www.tarvo-korrel.de/";

// Pauses the presets dock's preview refresh while post-processing is on, for
// its scope.
class CPresetPreviewPause
{
public:
    // The object has to be a named local variable: the pause lasts exactly as long as it lives.
    explicit CPresetPreviewPause(HDRMainWindow& window)
        : m_Window(window)
    {
        if (active())
            m_Window.m_pPresetsDockWidget->stopPreviewCalculation();
    }
    // active() is asked again here, not remembered from the constructor, so the state at the end
    // of the scope decides whether the previews are refreshed.
    ~CPresetPreviewPause()
    {
        if (active())
            m_Window.m_pPresetsDockWidget->refreshPresetPreviews(true);
    }
    // Copying is ruled out because the destructor of a copy would refresh the previews a second
    // time.
    CPresetPreviewPause(const CPresetPreviewPause&) = delete;
    CPresetPreviewPause& operator=(const CPresetPreviewPause&) = delete;

private:
    bool active() const
    {
        // The null test on the action must stay ahead of isChecked(). With post-processing off, or
        // without a presets dock, the whole pause does nothing.
        return m_Window.postProcessingAct != nullptr && m_Window.postProcessingAct->isChecked() &&
               m_Window.m_pPresetsDockWidget != nullptr;
    }
    // Held by reference, so the window must outlive the pause.
    HDRMainWindow& m_Window;
};

} // namespace

void HDRMainWindow::about()
{
    countStatistic(QStringLiteral("m_iAboutOpened"), 1);
    onUsageEvent(QStringLiteral("0505_AboutWindow"));
    m_pAboutWindow->exec();
}

void HDRMainWindow::benchmark()
{
    countStatistic(QStringLiteral("m_iBenchmarkOpened"), 1);
    onUsageEvent(QStringLiteral("0580_Benchmark"));
    // Declared before exec(), so the previews stay stopped until the benchmark window returns and
    // are refreshed on leaving this slot.
    CPresetPreviewPause pause(*this);
    m_pBenchmarkWindow->exec();
}

void HDRMainWindow::statistic()
{
    if (m_pStatisticWindow != nullptr)
        m_pStatisticWindow->exec();
}

void HDRMainWindow::shortcut()
{
    onUsageEvent(QStringLiteral("0507_ShowShortcutList"));
    m_pShortcutWindow->exec();
}

void HDRMainWindow::showWelcomeWindow()
{
    // Once the flag is set, later calls return at once. A null window returns before the flag is
    // set, so a later call can still show the window.
    if (m_bWelcomeShown || m_pWelcomeWindow == nullptr)
        return;
    m_bWelcomeShown = true;
    // Shown without modality and with show() instead of exec(), so this call returns while the
    // welcome window stays open and the main window remains usable.
    m_pWelcomeWindow->setModal(false);
    m_pWelcomeWindow->setWindowModality(Qt::NonModal);
    m_pWelcomeWindow->show();
}

void HDRMainWindow::showWelcomeAtStart()
{
    // The check box belongs to the welcome window itself, so the window must exist before the
    // user's choice can be read.
    if (m_pWelcomeWindow != nullptr && m_pWelcomeWindow->m_pShowAlwaysCheckBox->isChecked())
        showWelcomeWindow();
}

void HDRMainWindow::setDefaultTonemappingStyleMode() {}

void HDRMainWindow::showInitialTonemappingStyleModeWindow() {}

void HDRMainWindow::showInitialTonemappingStyleModeWindowFromMenu() {}

void HDRMainWindow::resetTMSTyleSettings() {}

void HDRMainWindow::rawformat()
{
    onUsageEvent(QStringLiteral("0506_ShowRAWList"));
    m_pRawformatWindow->exec();
}

void HDRMainWindow::sequencePlayer()
{
    countStatistic(QStringLiteral("m_iSequencePlayerOpened"), 1);
    onUsageEvent(QStringLiteral("0206_SequencePlayer"));
    // The previews are held back just for the duration of the Show() call below.
    CPresetPreviewPause pause(*this);
    m_pSequencePlayer->Show();
}

void HDRMainWindow::panoramaView()
{
    countStatistic(QStringLiteral("m_iPanoramaViewerOpened"), 1);
    onUsageEvent(QStringLiteral("0204_PanoramaViewer"));
    CPresetPreviewPause pause(*this);
    m_pPanoramaView->exec();
}

void HDRMainWindow::presetCombineClicked()
{
    // Named so that the guard lives until the combine window closes; an unnamed temporary would be
    // gone before exec() starts.
    CPresetsRefreshHoldGuard hold;
    m_pPresetCombineWindow->exec();
}

void HDRMainWindow::updateCheckOnMenu()
{
    onUsageEvent(QStringLiteral("0502_UpdateCheck"));
    // Nothing is fetched here: the notice built by getDownloadedVersionText() is shown again.
    // Passing true also gives an answer when there is no notice, whereas the start-up call passes
    // false and stays silent.
    showUpdateInformation(true);
}

// ---- Web pages ------------------------------------------------------------------------

void HDRMainWindow::homepage()
{
    countStatistic(QStringLiteral("m_iHomepageOpened"), 1);
    onUsageEvent(QStringLiteral("0508_Homepage"));
    // The translated text is a template in which the placeholder is replaced by the address that
    // readLinkSettings() stored. A translation without the placeholder is used as it stands. With
    // no translation the text is "Homepage URL", which has no web scheme, so OpenWebAddress()
    // ignores it.
    QString address = tr("Homepage URL");
    address.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_strHomepageURL, Qt::CaseInsensitive);
    OpenWebAddress(address);
}

void HDRMainWindow::OpenHomepage()
{
    homepage();
}

void HDRMainWindow::videomanual()
{
    // Empty unless the version file supplied an https link; OpenWebAddress() then does nothing.
    // The newsletter slot works the same way.
    OpenWebAddress(m_strVideoManualURL);
}

void HDRMainWindow::newsletter()
{
    OpenWebAddress(m_strNewsletterURL);
}

// ---- Docks ----------------------------------------------------------------------------

void HDRMainWindow::OnCompareWindowAct()
{
    // The action's check mark is the source and the dock follows it. The use is counted from the
    // dock's real visibility afterwards, so closing the dock counts nothing.
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
    if (m_pCompareDock->isVisible()) {
        countStatistic(QStringLiteral("m_iCompareWindowViewed"), 1);
        onUsageEvent(QStringLiteral("0207_CompareWindow"));
    }
}

void HDRMainWindow::OnCompareWindowClosed()
{
    // The way back from dock to action: a dock closed by its own button would otherwise leave the
    // action ticked. setChecked() does not emit triggered().
    compareWindowAct->setChecked(false);
}

void HDRMainWindow::OnTimelineWindowAct()
{
    m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
}

void HDRMainWindow::OnTimelineWindowClosed()
{
    timelineWindowAct->setChecked(false);
}

void HDRMainWindow::infoDockClosed()
{
    showInfoAct->setChecked(false);
}

void HDRMainWindow::showExifClicked()
{
    const bool on = showExifAct->isChecked();
    // Counted on opening only; hiding the dock goes straight to setVisible().
    if (on) {
        countStatistic(QStringLiteral("m_iExifViewed"), 1);
        onUsageEvent(QStringLiteral("0205_ExifWindow"));
    }
    m_pExifDock->setVisible(on);
}

void HDRMainWindow::exifDockClosed()
{
    showExifAct->setChecked(false);
}

void HDRMainWindow::histogramDockClosed()
{
    // Two actions stand for the same dock, so both are unticked to keep them in step.
    showHistogramAct->setChecked(false);
    showHistogramMenuAct->setChecked(false);
}

// ---- Logo, clipboard and interface reset ------------------------------------------------

// The news arrive from the download and are shown as they are, never as markup.
void HDRMainWindow::orlenbachLogo()
{
    // The same text decides the button's icon in getDownloadedVersionText(), so icon and behaviour
    // agree: no news leads to the web site, news open the box.
    if (m_strNewsText.isEmpty()) {
        onUsageEvent(QStringLiteral("0510_OrlenbachLogoButton"));
        OpenWebAddress(QString::fromLatin1(c_MakerSiteAddress));
        return;
    }
    onUsageEvent(QStringLiteral("0509_NewsButton"));
    HDRMessageBox box(this, QMessageBox::Information, tr("Neuigkeiten"), QString(), QString(), tr("Ok"));
    // Left to its default, the message box guesses the format and would render a text that looks
    // like HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(m_strNewsText);
    box.setStyleSheet(GUI::IsLargeScreen()
                          ? QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; "
                                           "min-height: 30px}")
                          : QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:50px; "
                                           "min-height: 20px}"));
    box.exec();
}

void HDRMainWindow::clipboardResultImage()
{
    if (g_pPreviewLabel == nullptr)
        return;
    onUsageEvent(QStringLiteral("0118_CopyToClipboard"));
    // Copies the pixmap the preview label holds at this moment; no image is calculated for it.
    QApplication::clipboard()->setPixmap(g_pPreviewLabel->pixmap(), QClipboard::Clipboard);
}

void HDRMainWindow::resetInterfaceSettings()
{
    if (!GUI::SecurityQuery(this, tr("Interface zurücksetzen"),
                            tr("Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    onUsageEvent(QStringLiteral("0503_ResetUI"));
    // The order matters: the stored file goes first so that readStyleSettings() does not read the
    // old values again, and the style sheet is set after that reading. The result of the removal
    // is not looked at.
    QFile::remove(m_strUserDataPath + QStringLiteral("stylecode.ini"));
    readStyleSettings();
    setStyleSheetFromCSS();
    // trigger() acts as if the user had chosen the command, so whatever is connected to these two
    // actions runs here as well.
    fontSize3Act->trigger();
    restoreDefaultWindowStateAct->trigger();
}
