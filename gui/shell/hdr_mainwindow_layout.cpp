// Window layout ("window.ini"), the open state of collapsible sections, the
// last dialog folder and the last open-dialog filters: small settings files
// in the user folder, opened for each read or write.

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_support.h"
#include "foundation/file_guard.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/windows/hdr_options_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

namespace {

// Keys of "window.ini" (in the order they are written).
const char* const c_szGeometry = "window/geometry";
// QSettings treats the slash in a key as a group separator, so this value goes into the group
// "window" under the name "state". Renaming a key orphans the value a user has already stored, and
// the restore code then finds nothing and keeps the current state.
const char* const c_szState = "window/state";
const char* const c_szPresetsWidth = "presetsdock/width";
const char* const c_szPresetsHeight = "presetsdock/height";
const char* const c_szInfoAct = "infoact/checked";
const char* const c_szInfoWidth = "infodock/width";
const char* const c_szInfoHeight = "infodock/height";
const char* const c_szExifAct = "exifact/checked";
const char* const c_szHistogramAct = "histogramact/checked";
const char* const c_szFrameColorAct = "framecoloract/checked";
const char* const c_szAdditional = "imagepreview/additional/checked";
const char* const c_szCompareAct = "comparewindowact/checked";
const char* const c_szTimelineAct = "timelinewindowact/checked";

// Shared by the image and the video filter. The two values don't collide because each has its own
// file.
const char* const c_szFileFilterKey = "FileFilter";

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// Stores the current width and height under two keys. A null widget writes nothing, so sizes from
// an earlier run stay in the file.
void WriteSize(QSettings& file, const char* widthKey, const char* heightKey, const QWidget* widget)
{
    if (widget == nullptr)
        return;
    file.setValue(Key(widthKey), widget->width());
    file.setValue(Key(heightKey), widget->height());
}

// Resizes only when both keys are stored.
void RestoreSize(const QSettings& file, const char* widthKey, const char* heightKey, QWidget* widget)
{
    // Text that isn't a number turns into 0 through toUInt(), so a damaged entry asks for a zero
    // size rather than being skipped.
    if (widget != nullptr && file.contains(Key(widthKey)) && file.contains(Key(heightKey)))
        widget->resize(int(file.value(Key(widthKey)).toUInt()), int(file.value(Key(heightKey)).toUInt()));
}

void WriteChecked(QSettings& file, const char* key, const QAction* action)
{
    if (action != nullptr)
        file.setValue(Key(key), action->isChecked());
}

void RestoreChecked(const QSettings& file, const char* key, QAction* action)
{
    // With no stored key the action keeps its present state, which acts as the default on a first
    // run. setChecked() emits toggled() only on a real change and never emits triggered(), so
    // slots connected to triggered() don't run here.
    if (action != nullptr && file.contains(Key(key)))
        action->setChecked(file.value(Key(key)).toBool());
}

void HideWidget(QWidget* widget)
{
    if (widget != nullptr)
        widget->hide();
}

// A settings file that is a pipe, a device or a folder is neither read nor
// written (QSettings would block on a pipe).
bool UsableSettingsFile(const QString& path)
{
    QString error;
    if (Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error))
        return true;
    GUI::LogLine(error);
    return false;
}

// Returns an empty string both for a missing key and for a file that fails the check, so callers
// can't tell the two apart.
QString ReadText(const QString& path, const QString& key)
{
    if (!UsableSettingsFile(path))
        return QString();
    return Helper::CSettingsFile(path).value(key, QString()).toString();
}

// Changes one key and leaves the others in the file alone. If the file fails the check, the value
// is dropped and the caller isn't told; only the log shows it.
void WriteText(const QString& path, const QString& key, const QString& value)
{
    if (!UsableSettingsFile(path))
        return;
    Helper::CSettingsFile file(path);
    file.setValue(key, value);
    file.save();
}

} // namespace

// Handles both directions so that the keys stay paired: a value added to the save branch needs its
// counterpart in the restore part below. The file name is appended directly to m_strUserDataPath,
// which must therefore end with a separator.
void HDRMainWindow::saveOrRestoreWindowState(bool save)
{
    Helper::CSettingsFile file(m_strUserDataPath + QStringLiteral("window.ini"));
    // Stays null when there is no preview, and both directions then skip this key.
    QPushButton* additional = m_pImagePreview != nullptr ? m_pImagePreview->additionalButton() : nullptr;
    if (save) {
        file.setValue(Key(c_szGeometry), saveGeometry());
        // The 0 is a layout version. restoreState() rejects data saved under another number, so
        // this value and the one in the restore part must change together.
        file.setValue(Key(c_szState), saveState(0));
        WriteSize(file, c_szPresetsWidth, c_szPresetsHeight, m_pPresetsDockWidget);
        WriteChecked(file, c_szInfoAct, showInfoAct);
        WriteSize(file, c_szInfoWidth, c_szInfoHeight, m_pInfoDockWidget);
        WriteChecked(file, c_szExifAct, showExifAct);
        WriteChecked(file, c_szHistogramAct, showHistogramAct);
        WriteChecked(file, c_szFrameColorAct, frameColorAct);
        if (additional != nullptr)
            file.setValue(Key(c_szAdditional), additional->isChecked());
        WriteChecked(file, c_szCompareAct, compareWindowAct);
        WriteChecked(file, c_szTimelineAct, timelineWindowAct);
        file.save();
        return;
    }

    if (file.contains(Key(c_szGeometry)))
        restoreGeometry(file.value(Key(c_szGeometry)).toByteArray());
    if (file.contains(Key(c_szState)))
        restoreState(file.value(Key(c_szState)).toByteArray(), 0);
    RestoreSize(file, c_szPresetsWidth, c_szPresetsHeight, m_pPresetsDockWidget);
    RestoreChecked(file, c_szInfoAct, showInfoAct);
    RestoreSize(file, c_szInfoWidth, c_szInfoHeight, m_pInfoDockWidget);
    RestoreChecked(file, c_szExifAct, showExifAct);
    RestoreChecked(file, c_szHistogramAct, showHistogramAct);
    // One stored key drives two actions. Only showHistogramAct is written when saving, so the menu
    // action simply takes over its state here.
    RestoreChecked(file, c_szHistogramAct, showHistogramMenuAct);
    // Toggled only when different, so that the frame-colour slot runs once.
    if (frameColorAct != nullptr && file.contains(Key(c_szFrameColorAct)) &&
        file.value(Key(c_szFrameColorAct)).toBool() != frameColorAct->isChecked())
        frameColorAct->toggle();
    if (additional != nullptr && file.contains(Key(c_szAdditional)))
        additional->setChecked(file.value(Key(c_szAdditional)).toBool());

    // The enabled state of showInfoAct picks the dock. Enabled and checked shows
    // m_pInfoDockWidget, enabled and unchecked shows neither, and disabled shows only
    // m_pInfoDockWidgetStart, whatever the stored check mark says. Without the action both are
    // hidden.
    const bool infoOn = showInfoAct != nullptr && showInfoAct->isEnabled() && showInfoAct->isChecked();
    if (m_pInfoDockWidget != nullptr)
        m_pInfoDockWidget->setVisible(infoOn);
    if (m_pInfoDockWidgetStart != nullptr)
        m_pInfoDockWidgetStart->setVisible(showInfoAct != nullptr && !showInfoAct->isEnabled());

    RestoreChecked(file, c_szCompareAct, compareWindowAct);
    RestoreChecked(file, c_szTimelineAct, timelineWindowAct);

    // The timeline follows its content, not the stored key. A disabled action
    // ignores trigger(), so its state is then set directly.
    if (m_pTimelineDock != nullptr && timelineWindowAct != nullptr) {
        // Example: the file says checked but the timeline has 0 entries, so wanted is false and
        // the action is switched off again. With 3 entries and an unchecked action it is switched
        // on.
        const bool wanted = m_pTimelineDock->getEntryCount() > 0;
        if (timelineWindowAct->isChecked() != wanted) {
            // trigger() flips the check mark and also emits triggered(), so slots on that signal
            // run as if the user had clicked. That is correct only because the states are known to
            // differ at this point.
            if (timelineWindowAct->isEnabled())
                timelineWindowAct->trigger();
            else
                timelineWindowAct->setChecked(wanted);
        }
    }
}

// Hides the tool bars and docks without touching the check marks of their actions. The two info
// docks are not among them, so the visibility chosen by saveOrRestoreWindowState() survives this
// call.
void HDRMainWindow::hideAllSubWindows()
{
    HideWidget(toolBarPaint);
    if (m_pExposureSeriesDock != nullptr) {
        m_pExposureSeriesDock->raise();
        m_pExposureSeriesDock->hide();
    }
    HideWidget(m_pHDROperatorDock);
    if (m_pHDROperatorDock != nullptr && m_pOptionsWindow != nullptr
        && m_pOptionsWindow->m_pResetHDRAlgorithmCheckBox->isChecked()) {
        // The reset changes values in the dock, and blocking keeps the dock object's own signals
        // from reaching listeners meanwhile. Signals of its child widgets are not blocked. The
        // previous flag is put back instead of false, so a block set by a caller stays in force.
        const bool blocked = m_pHDROperatorDock->blockSignals(true);
        m_pHDROperatorDock->resetToDefaults();
        m_pHDROperatorDock->blockSignals(blocked);
    }
    if (m_pPresetsDockWidget != nullptr) {
        m_pPresetsDockWidget->raise();
        m_pPresetsDockWidget->hide();
    }
    HideWidget(m_pPostProcessingDockWidget);
    m_pCurrentPostProcessing = nullptr;
    // The list type is spelled out because the pointers have different classes, from which no
    // common element type could be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{ m_pExifDock, m_pHistogramDock, m_pImagePreview,
                                                            toolBarImage, m_pCompareDock, m_pTimelineDock })
        HideWidget(widget);
}

// The order matters: restoring can make docks visible again, so the hiding has to come second.
void HDRMainWindow::restoreWindowLayout()
{
    saveOrRestoreWindowState(false);
    hideAllSubWindows();
}

// ---- Collapsible sections ------------------------------------------------------------------

void HDRMainWindow::setCollapsibleState(const QString& name, bool open)
{
    if (name.isEmpty())
        return;
    Helper::CSettingsFile file(m_strUserDataPath + QStringLiteral("collapsibles.ini"));
    file.setValue(name, open);
    file.save();
}

// A section that was never stored counts as open, as does an empty name. Use hasCollapsibleState()
// to tell "stored as open" from "never stored".
bool HDRMainWindow::getCollapsibleState(const QString& name) const
{
    if (name.isEmpty())
        return true;
    return Helper::CSettingsFile(m_strUserDataPath + QStringLiteral("collapsibles.ini"))
        .value(name, true)
        .toBool();
}

bool HDRMainWindow::hasCollapsibleState(const QString& name) const
{
    return !name.isEmpty() &&
           Helper::CSettingsFile(m_strUserDataPath + QStringLiteral("collapsibles.ini")).contains(name);
}

// ---- Last folder and filters -----------------------------------------------------------------

void HDRMainWindow::writeLastSetting(const QString& value, const QString& key, bool folderOnly)
{
    QString text = value;
    // Applies to every value, not only to folders, so a backslash in other text is also stored as
    // a slash. It must come before the search below, which looks only for forward slashes.
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folderOnly) {
        // Cuts at the last slash: "D:\pics\a.hdr" becomes "D:/pics/a.hdr" and is stored as
        // "D:/pics". A folder ending in a slash loses just that slash, and a bare "a.hdr" is
        // stored whole.
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            text.truncate(slash);
    }
    WriteText(m_strUserDataPath + QStringLiteral("lastsaveformat.ini"), key, text);
}

QString HDRMainWindow::readLastSetting(const QString& key) const
{
    return ReadText(m_strUserDataPath + QStringLiteral("lastsaveformat.ini"), key);
}

void HDRMainWindow::writeLastFileFilter(const QString& filter)
{
    WriteText(m_strUserDataPath + QStringLiteral("lastfilefilter.ini"), Key(c_szFileFilterKey), filter);
}

QString HDRMainWindow::readLastFileFilter() const
{
    return ReadText(m_strUserDataPath + QStringLiteral("lastfilefilter.ini"), Key(c_szFileFilterKey));
}

void HDRMainWindow::writeLastVideoFileFilter(const QString& filter)
{
    WriteText(m_strUserDataPath + QStringLiteral("lastvideofilefilter.ini"), Key(c_szFileFilterKey), filter);
}

QString HDRMainWindow::readLastVideoFileFilter() const
{
    return ReadText(m_strUserDataPath + QStringLiteral("lastvideofilefilter.ini"), Key(c_szFileFilterKey));
}
