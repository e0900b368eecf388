// Send-to targets: the twelve external editors of the options and the
// installed sibling applications of the product family, found in the
// family registry; the remembered sibling choice.

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/registration.h"

#include "foundation/file_helpers.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <set>
#include <vector>

namespace {

// One family registry file.
struct SKorrelEntry
{
    // strName serves twice: as the text shown to the user and as the file name of the program
    // inside strPath.
    QString strApplication, strPath, strName;
    // Both numbers fall back to 0 when the key is missing, so such an entry counts as family 0,
    // edition 0.
    qint64 iFamily = 0;
    qint64 iEdition = 0;
};

void LogSendTo(const QString& line)
{
    GUI::LogLine(line);
}

} // namespace

// Walks only the families present: a family number of two thousand million
// costs no more than one of two.
void HDRMainWindow::findKorrelApplications()
{
    // The two lists run in parallel, one name and one program path per index;
    // sendResultImageToKorrel relies on that. They are emptied first, so a repeated search does
    // not add to the old result.
    m_lstKorrelNames.clear();
    m_lstKorrelApplications.clear();
    const QFileInfoList files =
        QDir(ProductFamilyFolder()).entryInfoList({ QStringLiteral("*.ini") }, QDir::Files, QDir::Name);
    std::vector<SKorrelEntry> entries;
    std::set<qint64> families;
    for (const QFileInfo& file : files) {
        const Helper::CSettingsFile ini(file.filePath());
        SKorrelEntry e;
        e.strApplication = ini.value(QStringLiteral("Application")).toString();
        e.strPath = ini.value(QStringLiteral("Path")).toString();
        e.strName = ini.value(QStringLiteral("Display_Name")).toString();
        e.iFamily = ini.value(QStringLiteral("Version_Family"), 0).toLongLong();
        e.iEdition = ini.value(QStringLiteral("Version_Version"), 0).toLongLong();
        // An entry with a negative family still enters the vector, but no family in the set
        // matches it, so it is never listed.
        if (e.iFamily >= 0)
            families.insert(e.iFamily);
        entries.push_back(e);
    }
    // The set yields the families in ascending order and without repeats; within a family the
    // editions run from 4 down to 0, and equal ones keep the order of their file names. Families 1
    // and 7 take two rounds, not seven. An edition outside 0 to 4 is not listed.
    for (const qint64 family : families)
        for (int edition = 4; edition >= 0; --edition)
            for (const SKorrelEntry& e : entries) {
                // Family 3 with edition 3 is left out even when it is installed.
                if (e.iFamily != family || e.iEdition != edition || (family == 3 && edition == 3))
                    continue;
                if (e.strName.contains(QLatin1String("Video"), Qt::CaseInsensitive))
                    continue;
                // The program checked is the program started.
                const QString program = e.strPath + QLatin1Char('/') + e.strName;
                if (e.strName.isEmpty() || !Helper::IsLaunchableProgram(program))
                    continue;
                // Both appends belong together; one without the other would shift every later name
                // against its program.
                m_lstKorrelNames.append(e.strName);
                m_lstKorrelApplications.append(program);
            }
    const QString underscores(61, QLatin1Char('_'));
    LogSendTo(underscores);
    LogSendTo(QStringLiteral("Looking for other installed products"));
    for (const QString& name : m_lstKorrelNames)
        LogSendTo(name);
    LogSendTo(underscores);
}

void HDRMainWindow::restoreSelectedKorrel()
{
    if (sendToKorrelComboBox == nullptr)
        return;
    const Helper::CSettingsFile file(m_strUserDataPath + QStringLiteral("selectedexternal.ini"));
    // Without a stored choice the combo box keeps its present entry.
    if (!file.contains(QStringLiteral("Selected")))
        return;
    // The choice is stored as a name, not as a position, so it survives a sibling being installed
    // or removed. A name no longer in the box changes nothing.
    const QString selected = file.value(QStringLiteral("Selected")).toString();
    for (int i = 0; i < sendToKorrelComboBox->count(); ++i)
        if (sendToKorrelComboBox->itemText(i) == selected)
            sendToKorrelComboBox->setCurrentIndex(i);
}

void HDRMainWindow::saveSelectedKorrel()
{
    if (sendToKorrelComboBox == nullptr || m_lstKorrelNames.isEmpty())
        return;
    // The box's index is used directly on the name list, so both must have the same order; -1,
    // meaning no selection, is refused together with indexes past the end.
    const int current = sendToKorrelComboBox->currentIndex();
    if (current < 0 || current >= m_lstKorrelNames.size())
        return;
    Helper::CSettingsFile file(m_strUserDataPath + QStringLiteral("selectedexternal.ini"));
    file.setValue(QStringLiteral("Selected"), m_lstKorrelNames.at(current));
    file.save();
}

void HDRMainWindow::SelectedKorrelComboBoxChanged(int /*index*/)
{
    saveSelectedKorrel();
}

// Anything but 0 and 1 gives ".tiff", and that includes the -1 of a combo box with no selection.
QString HDRMainWindow::exportFormatSuffix(int entry)
{
    switch (entry) {
    case 0: return QStringLiteral(".tif");
    case 1: return QStringLiteral(".jpg");
    default: return QStringLiteral(".tiff");
    }
}

namespace {

// True (after the notice) when an example project is open.
bool RefuseExampleExport(HDRMainWindow* window, bool exampleProject)
{
    // Callers stop on true; by then the user has already been told, so they return without a
    // message of their own.
    if (!exampleProject)
        return false;
    HDRMessageBox box(window, QMessageBox::Information, HDRMainWindow::tr("Export nicht möglich"),
                      HDRMainWindow::tr("Beispielprojekte können nicht exportiert werden."), QString(),
                      HDRMainWindow::tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
    return true;
}

// The options' "Exportdateien im Originalpfad speichern".
bool UseOriginalPath(const HDROptionsWindow* options)
{
    // Without an options window or its check box the answer is false, which leads to the export
    // folder instead of the master's.
    return options != nullptr && options->m_pUseOriginalPathCheckBox != nullptr &&
           options->m_pUseOriginalPathCheckBox->isChecked();
}

QString ExportFormat(const HDROptionsWindow* options)
{
    // A missing options window or combo box counts as entry 0, so the format is then ".tif".
    const int entry = options != nullptr && options->m_pExportFormatComboBox != nullptr
                          ? options->m_pExportFormatComboBox->currentIndex()
                          : 0;
    return HDRMainWindow::exportFormatSuffix(entry);
}

} // namespace

// Common end of the editor commands. It makes sure an editor is known, asking for one if needed,
// and leaves the saving and starting to saveResultImageAndSendTo.
void HDRMainWindow::sendResultImageTo()
{
    if (RefuseExampleExport(this, m_bExampleProjectLoaded))
        return;
    HDROptionsWindow* options = m_pOptionsWindow;
    QString editor = options != nullptr ? options->getSelectedEditorPath() : QString();
    // In filter-plug-in mode the export goes back to the host, whatever the path.
    if (!isFilterPluginMode() && editor.isEmpty()) {
        if (options == nullptr)
            return;
        // With no editor set, the selection in the options is opened and applied, and the path is
        // read again. If it is still empty, the command ends before anything is computed or saved.
        options->selectExternalClicked();
        options->applyClicked();
        editor = options->getSelectedEditorPath();
        if (editor.isEmpty())
            return;
    }
    saveResultImageAndSendTo(editor, UseOriginalPath(options), ExportFormat(options));
}

// The variants ending in Action stop in plug-in mode with a notice, while sendResultImageTo itself
// stays usable there, because that is how the result returns to the host.
void HDRMainWindow::sendResultImageToAction()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(5);
        return;
    }
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo(int entry)
{
    // Entries count from 1 and the options' editors from 0, so entry 1 selects editor 0. The
    // selection is made in the options themselves and therefore stays after the export.
    if (m_pOptionsWindow != nullptr)
        m_pOptionsWindow->selectEditor(entry - 1);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNoAction(int entry)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(5);
        return;
    }
    sendResultImageToNo(entry);
}

void HDRMainWindow::sendResultImageToKorrel()
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(5);
        return;
    }
    if (RefuseExampleExport(this, m_bExampleProjectLoaded))
        return;
    if (sendToKorrelComboBox == nullptr)
        return;
    const int current = sendToKorrelComboBox->currentIndex();
    // The index comes from the combo box and is checked against the program list; the box has to
    // be filled in the order of that list.
    if (current < 0 || current >= m_lstKorrelApplications.size())
        return;
    HDROptionsWindow* options = m_pOptionsWindow;
    // The sibling's path is passed directly, so the editor chosen in the options is neither used
    // nor changed.
    saveResultImageAndSendTo(m_lstKorrelApplications.at(current), UseOriginalPath(options), ExportFormat(options));
}
