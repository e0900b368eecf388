// The presets dock's management of the presets: new user preset files,
// copies, deletion, favourites, moves, and the dock's project state.

#include "gui/docks/hdr_presets_dock.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/postprocessing.h"
#include "model/shared_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace {

// Callers append file names directly, so the returned path needs its trailing slash.
QString PresetsUserFolder()
{
    return g_pMainWindow ? g_pMainWindow->getUserDataPath() : Helper::GetUserFolder();
}

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Something is there, also a dangling link.
bool PathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The user preset numbers beyond this are not handed out (the name would not
// read back as a number).
constexpr qint64 c_iLastPresetNumber = 999999999999LL;

// Pads to at least six digits: 42 gives tarvopp_vu_000042.ini, while 1234567 keeps its seven
// digits.
QString UserPresetName(qint64 number)
{
    return QStringLiteral("tarvopp_vu_%1.ini").arg(number, 6, 10, QLatin1Char('0'));
}

// "TimeStamp" of a preset file in a project's data folder, 0 when missing or unreadable.
uint32_t ProjectCopyTimeStamp(const QString& path)
{
    // The 0 returned here is also a real stamp of some presets, so LoadProject may still find a
    // tile for an unreadable copy; the preset's own Load then has to refuse the file.
    if (!Helper::CheckReadableFile(path, Helper::ReadLimit::Preset))
        return 0;
    const Helper::CSettingsFile s(path, Helper::ReadLimit::Preset);
    return s.value(QStringLiteral("TimeStamp"), 0).toUInt();
}

} // namespace

// The text is interpreted as rich text, so callers must escape paths and names before putting them
// in.
void HDRPresetsDockWidget::showPresetMessage(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    HDRMessageBox box(this, icon, title, text, QString(), tr("Ok"));
    box.setTextFormat(Qt::RichText);
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

// ---- New user presets --------------------------------------------------------------

QString HDRPresetsDockWidget::createNewPresetFilePath()
{
    const QString folder = PresetsUserFolder();
    // The highest number in use, not the last name: a stray name or a
    // seven-digit number sorts anywhere.
    static const QRegularExpression numbered(QStringLiteral("^tarvopp_vu_(\\d+)\\.ini$"));
    // With no numbered file the search starts at -1 + 1, so the first preset is
    // tarvopp_vu_000000.ini.
    qint64 highest = -1;
    // Hidden and system entries are listed too, so their numbers count as used; on Unix the system
    // filter also brings in dangling links.
    const QStringList names = QDir(folder).entryList(QStringList{QStringLiteral("tarvopp_vu_*.ini")},
                                                     QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 n = match.captured(1).toLongLong(&ok);
        // Names whose digits overflow 64 bits, or lie above the last number, are ignored;
        // otherwise one stray file could use up the whole range.
        if (ok && n <= c_iLastPresetNumber)
            highest = std::max(highest, n);
    }
    // Gaps are not filled: with 000000 and 000005 present the result is 000006. The test on disk
    // is still needed, for example for a folder of that name, which the listing of files does not
    // contain.
    for (qint64 n = highest + 1; n <= c_iLastPresetNumber; ++n) {
        const QString path = folder + UserPresetName(n);
        if (!PathTaken(path))
            return path;
    }
    return QString();
}

// Brings a tile that was just added into view and makes it the active one. The tile must not be
// null. EnableFilterButtons comes first because a disabled button ignores click, and the first
// user preset is what makes the user filter usable.
void HDRPresetsDockWidget::showNewUserPreset(HDRPresetGroupBox* tile)
{
    EnableFilterButtons();
    if (isFilterChecked(0) || isFilterChecked(1)) {
        arrangePresetGroupBoxes();
    } else {
        // shows the user presets without applying the first of them
        m_bActivateOnFilter = false;
        // click runs the connected slots before it returns, so holding the flag down around this
        // one call is enough; it has to be raised again or later filter changes would no longer
        // activate a preset.
        m_vFilterButtons[1]->click();
        m_bActivateOnFilter = true;
    }
    tile->reloadClicked(true, false);
    scrollToEnd();
}

void HDRPresetsDockWidget::createNewPresetFromFilePath(QString FilePath)
{
    showNewUserPreset(addPresetGroupBox(FilePath, true));
}

void HDRPresetsDockWidget::copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName)
{
    // Membership in the list is tested before the tile is used, so a null tile or one already
    // removed from the dock is ignored.
    if (!pPresetGroupBox || !m_vPresetGroupBoxes.contains(pPresetGroupBox))
        return;
    const QString title = tr("Voreinstellung kopieren");
    const QString newPath = createNewPresetFilePath();
    if (newPath.isEmpty()) {
        showPresetMessage(QMessageBox::Critical, title,
                          tr("Im Benutzerordner %1 kann keine neue Voreinstellung angelegt werden.")
                              .arg(QDir::toNativeSeparators(PresetsUserFolder()).toHtmlEscaped()));
        return;
    }
    // The copy is written from a clone: the source keeps its own time stamp.
    CPostProcessing copy(*pPresetGroupBox->m_pPostProcessing);
    // A new stamp makes the copy a preset of its own for the import check and for LoadProject,
    // both of which compare stamps.
    copy.m_uiTimeStamp = GetUtcTimeStamp();
    copy.SetDisplayName(DisplayName);
    copy.SetCategory(QStringLiteral("user"));
    // The copy is first written under a name that the search for tarvopp_vu_*.ini does not match,
    // so a half-written file is not picked up as a user preset. Being in the same folder, it then
    // needs just a rename.
    const QString temp = PresetsUserFolder() + QStringLiteral("temp.ini");
    // A leftover from an earlier attempt has to go first; if it cannot be removed, nothing is
    // written and the error message follows.
    const bool written = (!PathTaken(temp) || QFile::remove(temp)) && copy.SaveAs(temp, false);
    // rename never replaces a file that appeared in the meantime
    if (!written || !QFile::rename(temp, newPath)) {
        QFile::remove(temp);
        showPresetMessage(QMessageBox::Critical, title,
                          tr("Die Kopie der Voreinstellung konnte nicht als %1 gespeichert werden.")
                              .arg(QDir::toNativeSeparators(newPath).toHtmlEscaped()));
        return;
    }
    showNewUserPreset(addPresetGroupBox(newPath, true));
}

// ---- Delete and favourites ------------------------------------------------------------

void HDRPresetsDockWidget::deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    // An unknown or null tile gives -1 and is ignored before it is dereferenced.
    const int index = m_vPresetGroupBoxes.indexOf(pPresetGroupBox);
    if (index < 0)
        return;
    const bool highlighted = pPresetGroupBox->m_pPreviewLabel->m_bHighlighted;
    const QString path = pPresetGroupBox->m_pPostProcessing->GetFileName();
    if (!QFile::remove(path))
        std::printf("HDRPresetsDockWidget::deletePresetClicked() -> could not remove %s\n", path.toUtf8().constData());
    m_vPresetGroupBoxes.removeAt(index);
    // The layout lets go of the widget but does not delete it. It stays a child of its parent
    // until the event loop runs the deferred deletion, hence the hide.
    m_pPresetGridLayout->removeWidget(pPresetGroupBox);
    // the tile may be the sender of the signal that brought us here
    pPresetGroupBox->hide();
    pPresetGroupBox->deleteLater();
    // Has to follow the removal from the list, because the tests below depend on which filters
    // still have presets.
    EnableFilterButtons();
    // value gives null when there is no favourites button at this index, where the index operator
    // would be out of range.
    const _QPushButton* favourites = m_vFilterButtons.value(m_iFavouritesIndex);
    // A button that is checked and disabled at once means the last preset of the active filter has
    // just gone. The view would stay empty, so the dock goes back to button 0, which shows all
    // presets.
    if ((favourites && !favourites->isEnabled() && favourites->isChecked()) ||
        (!m_vFilterButtons[1]->isEnabled() && m_vFilterButtons[1]->isChecked())) {
        m_vFilterButtons[0]->click();
    } else {
        arrangePresetGroupBoxes();
        // Another preset is activated only if the deleted one was the highlighted one; otherwise
        // the current selection stays as it is.
        if (highlighted)
            activateFirstVisiblePreset();
    }
    FillFilterTagComboBoxFromPresets();
}

void HDRPresetsDockWidget::favouritePresetClicked(HDRPresetGroupBox*)
{
    EnableFilterButtons();
    _QPushButton* favourites = m_vFilterButtons.value(m_iFavouritesIndex);
    if (!favourites)
        return;
    // Happens when the last favourite loses its mark while the favourites filter is active.
    if (!favourites->isEnabled() && favourites->isChecked())
        m_vFilterButtons[0]->click();
    // The state is read anew, since the click on button 0 above may have changed it. setChecked
    // does not emit clicked, and click toggles: the button is unchecked first so that the click
    // leaves it checked and runs the filter.
    if (favourites->isChecked() && favourites->isEnabled()) {
        // re-runs the filter: a tile that lost its mark leaves the view at once
        favourites->setChecked(false);
        favourites->click();
    }
}

// ---- Moves ------------------------------------------------------------------------------

bool HDRPresetsDockWidget::movePreset(HDRPresetGroupBox* tile, int direction)
{
    // An unknown tile gives -1, and with direction 1 j would be a valid 0; i is therefore tested
    // on its own, and before tile is dereferenced. Moving the first tile up gives j = -1 and is
    // refused as well.
    const int i = m_vPresetGroupBoxes.indexOf(tile);
    const int j = i + direction;
    // Only user presets move, and only among themselves: their order is the
    // order of their file names.
    if (i < 0 || j < 0 || j >= m_vPresetGroupBoxes.size() || !tile->m_bUserPreset)
        return false;
    HDRPresetGroupBox* other = m_vPresetGroupBoxes[j];
    if (!other->m_bUserPreset)
        return false;
    CPostProcessing* a = tile->m_pPostProcessing;
    CPostProcessing* b = other->m_pPostProcessing;
    const QString pathA = a->GetFileName();
    const QString pathB = b->GetFileName();
    // The files change places on disk as they are; unsaved edits stay unsaved.
    const QString parking = pathA + QStringLiteral(".move");
    // QFile::rename does not replace an existing file, so the swap needs a third name: A goes to
    // the parking name, B to A's name, and the parked file to B's. The parking name ends in .move
    // and is not matched by the searches for .ini files.
    bool ok = !PathTaken(parking) && QFile::rename(pathA, parking);
    if (ok && !QFile::rename(pathB, pathA)) {
        QFile::rename(parking, pathA);
        ok = false;
    }
    // Undone in reverse order: B's file has to leave pathA before the parked file can return
    // there.
    if (ok && !QFile::rename(parking, pathB)) {
        QFile::rename(pathA, pathB);
        QFile::rename(parking, pathA);
        ok = false;
    }
    if (!ok) {
        showPresetMessage(QMessageBox::Critical, tr("Voreinstellung verschieben"),
                          tr("Die Dateien %1 und %2 konnten nicht getauscht werden.")
                              .arg(QDir::toNativeSeparators(pathA).toHtmlEscaped(),
                                   QDir::toNativeSeparators(pathB).toHtmlEscaped()));
        return false;
    }
    // The content has moved, so each preset must now point at the other path; otherwise the next
    // save would overwrite the neighbour's file.
    a->SetFileName(pathB);
    b->SetFileName(pathA);
    // the favourite marks follow the presets
    const bool favouriteA = HDRPresetGroupBox::isFavourite(pathA);
    // The marks are tied to paths, so both are read before either is changed. If only the first
    // preset was a favourite, pathB gets the mark and pathA loses it; if the marks are equal there
    // is nothing to do.
    const bool favouriteB = HDRPresetGroupBox::isFavourite(pathB);
    if (favouriteA != favouriteB) {
        HDRPresetGroupBox::updateFavourites(favouriteA, pathB);
        HDRPresetGroupBox::updateFavourites(favouriteB, pathA);
    }
    // Keeps the list in file name order, as the names were exchanged too.
    m_vPresetGroupBoxes.swapItemsAt(i, j);
    arrangePresetGroupBoxes();
    return true;
}

void HDRPresetsDockWidget::movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    movePreset(pPresetGroupBox, -1);
}

void HDRPresetsDockWidget::movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    movePreset(pPresetGroupBox, 1);
}

// ---- Project state ----------------------------------------------------------------------

void HDRPresetsDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    int selected = -1;
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
        if (m_vPresetGroupBoxes[i]->m_pPreviewLabel->m_bHighlighted)
            selected = i;
    // The selection is saved as a position in the list, with -1 for none, so it fits only while
    // the presets keep their order.
    settings->setValue(QStringLiteral("PresetsDock/Selected"), selected);
    settings->setValue(QStringLiteral("PresetsDock/ScrollVerPos"), m_pPresetScrollArea->verticalScrollBar()->value());
    settings->setValue(QStringLiteral("PresetsDock/ScrollHorPos"),
                       m_pPresetScrollArea->horizontalScrollBar()->value());
    for (int i = 0; i < m_vFilterButtons.size(); ++i)
        settings->setValue(QStringLiteral("Filter/Button%1").arg(i), m_vFilterButtons[i]->isChecked());

    // Copies from an earlier save are removed first. Without this, a preset that has been reset
    // since then would come back with its old edits on the next load.
    const QDir data(dataFolder);
    for (const QString& name :
         data.entryList(QStringList{QStringLiteral("tarvopp_*.ini")}, QDir::Files | QDir::System | QDir::Hidden))
        QFile::remove(data.filePath(name));
    bool complete = true;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        // An enabled reset button is the sign that a preset differs from its own file; unchanged
        // presets are not copied.
        if (!tile->m_pResetButton->isEnabled())
            continue;
        // The copy keeps the preset's own file name, which LoadProject uses to find the tile
        // again.
        const QString target = dataFolder + QLatin1Char('/') + FileNameOf(tile->m_pPostProcessing->GetFileName());
        // A failed copy does not stop the others; the failure is reported once after the loop.
        if (!tile->m_pPostProcessing->SaveAs(target, false)) {
            std::printf("HDRPresetsDockWidget::SaveProject() -> could not write %s\n", target.toUtf8().constData());
            complete = false;
        }
    }
    std::fflush(stdout);
    if (!complete)
        IProject::ReportSaveFailure();
}

// Restores what SaveProject stored: first the selection and scroll values, then the edited
// presets, then the filter buttons. The filter is run once at the very end, when tiles and buttons
// are both in their final state.
void HDRPresetsDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    const int selected = settings->value(QStringLiteral("PresetsDock/Selected"), 0).toInt();
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i) {
        // The selected tile is only marked here, and no preset is applied or highlighted. A stored
        // -1 marks none, while a missing key marks the first tile.
        m_vPresetGroupBoxes[i]->m_bCalculated = i == selected;
        m_vPresetGroupBoxes[i]->setHighlighted(false);
    }
    // Kept for later use instead of being set on the scroll bars at once; negative values from the
    // file are raised to 0.
    m_iPendingScrollVer = std::max(0, settings->value(QStringLiteral("PresetsDock/ScrollVerPos"), 0).toInt());
    m_iPendingScrollHor = std::max(0, settings->value(QStringLiteral("PresetsDock/ScrollHorPos"), 0).toInt());

    const QStringList filters{QStringLiteral("tarvopp_v%1_*.ini").arg(3), QStringLiteral("tarvopp_vu_*.ini"),
                              QStringLiteral("*_va_*.ini")};
    const QStringList names = QDir(dataFolder).entryList(filters, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = dataFolder + QLatin1Char('/') + name;
        if (QFileInfo(path).isSymLink())
            continue;
        HDRPresetGroupBox* match = nullptr;
        // These presets are matched by time stamp, because a move gives a user preset another file
        // name. A copy saved as 000003 still finds its preset after that has become 000004.
        if (name.contains(QLatin1String("_vu_")) || name.contains(QLatin1String("_va_"))) {
            const bool user = name.contains(QLatin1String("_vu_"));
            const uint32_t stamp = ProjectCopyTimeStamp(path);
            // Several presets can share a stamp (combinations have 0): the
            // one of the same file name first, else the first of that stamp.
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
                if ((!user || tile->m_bUserPreset) && tile->m_pPostProcessing->m_uiTimeStamp == stamp) {
                    // The first tile with the right stamp is kept as a fallback while the search
                    // goes on; a tile that also has the same file name replaces it and ends the
                    // loop.
                    if (!match)
                        match = tile;
                    if (FileNameOf(tile->m_pPostProcessing->GetFileName()) == name) {
                        match = tile;
                        break;
                    }
                }
        } else {
            // The remaining presets are matched by file name alone, and a user preset is not
            // accepted for them.
            for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
                if (!tile->m_bUserPreset && FileNameOf(tile->m_pPostProcessing->GetFileName()) == name) {
                    match = tile;
                    break;
                }
        }
        if (!match)
            continue;
        CPostProcessing* preset = match->m_pPostProcessing;
        const QString own = preset->GetFileName();
        // Load reads from the preset's current file name, so that name points at the project copy
        // for the duration of the call. It is put back whether loading worked or not; otherwise a
        // later save would go into the project's data folder.
        preset->SetFileName(path);
        const bool loaded = preset->Load();
        preset->SetFileName(own);
        if (!loaded && !preset->m_strLoadError.isEmpty()) {
            // refused before anything was read: the tile stays as its file
            continue;
        }
        // Marks the tile as differing from its own file, so the user can reset it and the next
        // SaveProject writes it out again.
        match->setResetEnabled(true);
    }

    // setChecked does not emit clicked, so no filter runs while the buttons are set one by one.
    // Buttons without a stored value are unchecked.
    for (int i = 0; i < m_vFilterButtons.size(); ++i)
        m_vFilterButtons[i]->setChecked(settings->value(QStringLiteral("Filter/Button%1").arg(i), false).toBool());
    // The stored state may name a filter that has no presets any more; enabling comes first so
    // that the checks below can detect this.
    EnableFilterButtons();
    auto fallBackToAll = [this] {
        m_vFilterButtons[0]->setChecked(true);
        m_vFilterButtons[1]->setChecked(false);
    };
    _QPushButton* favourites = m_vFilterButtons.value(m_iFavouritesIndex);
    if (favourites && !favourites->isEnabled() && favourites->isChecked()) {
        favourites->setChecked(false);
        fallBackToAll();
    }
    // If the selected preset is no longer a favourite, the favourites filter would hide it, so the
    // dock shows all presets instead.
    if (favourites && favourites->isEnabled() && favourites->isChecked())
        for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (tile->m_bCalculated && !HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFileName())) {
                favourites->setChecked(false);
                fallBackToAll();
                break;
            }
    if (!m_vFilterButtons[1]->isEnabled() && m_vFilterButtons[1]->isChecked())
        fallBackToAll();
    filterButtonClicked(nullptr);
}
