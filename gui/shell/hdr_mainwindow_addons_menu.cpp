// The Addons menu: one entry per accepted add-on, the information box and
// the removal of an installed add-on (which deletes only inside "Addons/").

#include "gui/shell/hdr_mainwindow_addons.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>

#include <vector>

namespace {

// Fills the Addons menu and serves its clicks, working on the window's add-on slots and on the two
// lists of names that wait for a restart. A slot counts as loaded when it is active or its state
// is not eADDON_OK, so a disabled add-on still shows in the information box while the menu takes
// just the active ones in order. Removal picks a descriptor, deletes what its file list marks and
// puts the name on the deactivation list, which the information box then shows. A menu click only
// carries the add-on's name into the presets search field.
bool AddonSlotLoaded(const SAddonInfo& slot)
{
    return slot.bActive || slot.iState != eADDON_OK;
}

// The two trailing breaks are part of the line, so callers can append one result after another
// without adding separators.
QString AddonFontLine(const char* colour, const QString& text)
{
    return QStringLiteral("<font color=\"") + QLatin1String(colour) + QStringLiteral("\">") + text +
           QStringLiteral("</font><br/><br/>");
}

} // namespace

// Appends to whatever the menu already holds and clears nothing, so a second call would add the
// separator and the entries again.
void HDRMainWindow::createAddonMenuActions()
{
    // The indexes are gathered first so that an empty selection leaves no lone separator in the
    // menu.
    std::vector<int> selected;
    for (int i = 0; i < c_iAddonCount; ++i)
        if (m_aAddons[i].bActive && m_aAddons[i].iState == eADDON_OK)
            selected.push_back(i);
    if (selected.empty() || !addonMenu)
        return;
    addonMenu->addSeparator();
    for (int i : selected) {
        // The action's text is its only link to the add-on: menuAddonClicked reads the name back
        // from it. The window is the parent and owns the action, because adding it to a menu
        // transfers no ownership.
        auto* action = new QAction(QIcon::fromTheme(QStringLiteral("AddonMenu")), m_aAddons[i].strName, this);
        action->setCheckable(false);
        action->setChecked(false);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, &HDRMainWindow::menuAddonClicked);
        addonMenu->addAction(action);
    }
}

void HDRMainWindow::infoAddonClicked()
{
    bool anyLoaded = false;
    for (const SAddonInfo& slot : m_aAddons)
        anyLoaded = anyLoaded || AddonSlotLoaded(slot);
    QString text;
    // Pending names alone are enough to leave this branch, so a change that waits for a restart is
    // reported even when no slot is loaded.
    if (!anyLoaded && m_lstAddonActivation.isEmpty() && m_lstAddonDeactivation.isEmpty()) {
        text = tr("Es konnten keine importierten Addons gefunden werden.");
    } else {
        for (const SAddonInfo& slot : m_aAddons) {
            if (!AddonSlotLoaded(slot))
                continue;
            QString line = QStringLiteral("Addon") + QStringLiteral(" -> ") + slot.strName + QStringLiteral(" - ");
            // A state without a case here adds nothing, and the line then ends after the name and
            // the dash.
            switch (slot.iState) {
            case eADDON_OK: line += QLatin1Char(' ') + tr("aktiv"); break;
            case eADDON_INCOMPATIBLE:
                line += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") + tr("erfordert") +
                        QLatin1Char(' ') + AddonFiles::ProgramDisplayName() + QLatin1Char(' ') +
                        QStringLiteral("V6.13.04017");
                break;
            case eADDON_FILES_CHANGED:
                line += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") +
                        tr("veränderte Dateien wurden festgestellt.");
                break;
            }
            // Green needs both conditions; an active slot with changed files, for example, is
            // printed in red.
            text += AddonFontLine(slot.bActive && slot.iState == eADDON_OK ? "#5fbf5f" : "#bf5f5f", line);
        }
        if (!m_lstAddonActivation.isEmpty() || !m_lstAddonDeactivation.isEmpty()) {
            text += QStringLiteral("<br/>") + AddonFontLine("#bfbf5f", tr("NEUSTART erforderlich"));
            for (const QString& name : m_lstAddonActivation)
                text += AddonFontLine("#5fbf5f", name + QStringLiteral(" - ") + tr("Aktivierung"));
            for (const QString& name : m_lstAddonDeactivation)
                text += AddonFontLine("#bf5f5f", name + QStringLiteral(" - ") + tr("Deaktivierung"));
        }
    }
    AddonFiles::ShowBox(this, QMessageBox::Information, tr("Addon Information"), text);
}

void HDRMainWindow::removeAddonClicked()
{
    // Plain concatenation, so m_strUserDataPath has to end with a separator.
    const QString addons = m_strUserDataPath + QStringLiteral("Addons/");
    bool anyLoaded = false;
    for (const SAddonInfo& slot : m_aAddons)
        anyLoaded = anyLoaded || AddonSlotLoaded(slot);
    bool anyInstalled = false;
    // QDir matches name filters without regard to case, whereas endsWith is case-sensitive, so
    // "X.KRADDON" passes the filter but does not count as installed.
    for (const QString& name : QDir(addons).entryList({ QStringLiteral("*.kraddon") }, QDir::Files))
        anyInstalled = anyInstalled || name.endsWith(QLatin1String(".kraddon"));
    if (!anyLoaded || !anyInstalled) {
        AddonFiles::ShowBox(this, QMessageBox::Warning, tr("Warnung"),
                            tr("Es konnten keine importierten Addons gefunden werden."));
        return;
    }
    const QString filter = QStringLiteral("Addon (*.kraddon)");
    QString selected = filter;
    QString path = QFileDialog::getOpenFileName(this, tr("Addon entfernen"), addons, filter, &selected);
    if (path.isEmpty())
        return;
    countStatistic(QStringLiteral("m_iAddonDeleted"), 1);
    // With forward slashes only, one search finds the last separator.
    // "C:\data\Addons\Glow.kraddon" gives w = "Glow.kraddon"; without a separator lastIndexOf
    // returns -1 and the whole text is kept.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString w = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);

    HDRMessageBox question(this, QMessageBox::Question, tr("Addon entfernen"),
                           w + QStringLiteral("\r\n\r\n") + tr("Wollen Sie das Addon wirklich entfernen?"), tr("Ja"),
                           tr("Nein"));
    const bool large = MP_GetScreenWidth() > 3263 || MP_GetScreenHeight() > 1835;
    question.setStyleSheet(large ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                 : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    question.exec();
    if (!question.isYesClicked())
        return;

    // Only the entries marked for removal, and only files inside "Addons/".
    QStringList failed;
    // Built from the bare name, so the list is looked up in the add-ons folder even if the dialog
    // was moved to another one.
    const QString listPath = addons + AddonFiles::FileListName(w);
    int amount = 0;
    std::vector<AddonFiles::SEntry> entries;
    if (AddonFiles::ReadFileList(listPath, &amount, &entries) == AddonFiles::eLIST_READ && amount > 0) {
        for (const AddonFiles::SEntry& entry : entries) {
            if (!entry.bRemove || entry.strName.isEmpty())
                continue;
            const QFileInfo info(entry.strName);
            // Tested before the entry is touched. A refused entry is logged but does not join the
            // failed list, so it does not keep the file list from being deleted.
            if (!AddonFiles::LiesInside(entry.strName, addons)) {
                AddonFiles::Log(QStringLiteral(" Addon removal refused outside the add-ons: ") + entry.strName);
                continue;
            }
            // exists() follows links and is false for a dangling one; the second test lets such a
            // link still be removed.
            if (!info.exists() && !info.isSymLink())
                continue;
            // Real directories stay, while a link to a directory goes on to the removal below.
            if (info.isDir() && !info.isSymLink())
                continue;
            if (!QFile::remove(entry.strName))
                failed << entry.strName;
        }
        // The file list goes last and only when nothing failed, so after a partial removal it
        // still names the files for another attempt.
        if (failed.isEmpty() && !QFile::remove(listPath))
            failed << listPath;
    }
    if (!failed.isEmpty()) {
        for (const QString& f : failed)
            AddonFiles::Log(QStringLiteral(" Addon removal failed: ") + f);
        AddonFiles::ShowBox(this, QMessageBox::Warning, tr("Warnung"),
                            tr("Das Addon konnte nicht vollständig entfernt werden.") + QStringLiteral("\r\n\r\n") +
                                failed.join(QStringLiteral("\r\n")));
    } else {
        AddonFiles::ShowBox(this, QMessageBox::Information, tr("Addon entfernt"),
                            tr("Das Addon wurde erfolgtreich entfernt.") + QStringLiteral("\r\n\r\n\r\n") +
                                tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                                tr("Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam."));
    }
    // Listed for the restart unless a failure left its descriptor in place.
    const QFileInfo installed(addons + w);
    if (failed.isEmpty() || (!installed.exists() && !installed.isSymLink())) {
        // Dropping the name before appending keeps it in the list once, however often the same
        // add-on is removed.
        m_lstAddonDeactivation.removeAll(w);
        m_lstAddonDeactivation.append(w);
    }
}

// Works only as a slot: sender() is null on a direct call, and the method then returns without
// effect.
void HDRMainWindow::menuAddonClicked()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || action->text().isEmpty())
        return;
    AddonFiles::Log(QStringLiteral("MenuAction: ") + action->text());
    if (!m_pPostProcessingDockWidget)
        return;
    // The visibility of this dock stands in for "an image is loaded".
    if (!m_pPostProcessingDockWidget->isVisible()) {
        AddonFiles::ShowBox(this, QMessageBox::Information, tr("Addon Menu Aufruf"),
                            tr("Addon Menu Aufruf nur möglich, wenn ein Bild geladen ist."));
        return;
    }
    // Hyphens and spaces are stripped before the search, so "Sky-Glow 2" is looked up as
    // "SkyGlow2".
    QString search = action->text();
    search.remove(QLatin1Char('-'));
    search.remove(QLatin1Char(' '));
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->m_pSearchLineEdit)
        m_pPresetsDockWidget->m_pSearchLineEdit->setText(search);
}
