// The network list's database buttons: saving the current network under a
// checked name in the user's folder, deleting a user network's files and
// choosing that folder.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_nn_name.h"

#include "engine/nn/mp_nn_network.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool NNDatabaseSafetyQuestions()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    return options && options->m_pAutoSafeBoxCheckBox && options->m_pAutoSafeBoxCheckBox->isChecked();
}

// The part of a network's file name before its last suffix.
QString NNDatabaseBaseName(const QString& fileName)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

void HDRPostProcessingDockWidget::NNAddDatabaseButtonClicked()
{
    if (!m_pNNComboBox)
        return;
    const int index = m_pNNComboBox->currentIndex();
    if (m_pNNComboBox->itemData(index, Qt::UserRole).toInt() == 1)
        nnNotice(tr("NN Ueberschreiben nicht moeglich"), tr("NN System KI-Netzwerke koennen nicht ueberschrieben werden"));

    const QString folder = getNNDatabasePath();
    if (!QDir().mkpath(folder)) {
        nnNotice(tr("NN Netzwerk speichern"), tr("Der Ordner konnte nicht angelegt werden:") +
                                                  QStringLiteral("<br/>") + QDir::toNativeSeparators(folder));
        return;
    }
    const QString proposal =
        index <= 0 ? BuildNNDefaultName(CurrentNNNameParams()) : m_pNNComboBox->itemText(index);

    HDRInputDialog dialog(this, tr("NN Add Database Dialog"), tr("NN Enter Name:"), proposal, tr("OK"),
                          tr("Abbrechen"));
    dialog.setStyleSheet(GUI::IsLargeScreen()
                             ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                             : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() != 1)
        return;
    const QString name = dialog.textValue();
    if (!IsSafeDatabaseName(name)) {
        nnNotice(tr("NN Name ungueltig"), tr("Der Name darf nicht leer sein, nicht mit einem Punkt beginnen und keine "
                                             "Schraegstriche, \"..\" oder Steuerzeichen enthalten."));
        return;
    }
    const QString path = folder + name + QStringLiteral(".xai");
    if (QFileInfo::exists(path) &&
        !nnAsk(tr("NN Netzwerk ersetzen"), tr("Ein KI-Netzwerk mit diesem Namen existiert bereits. Ersetzen?")))
        return;
    // Without a network nothing is written and nothing is reported.
    const bool network = MP_NN_GetNeuronCount() > 0;
    const bool written = network && ExportNNToPath(path);
    fillNNComboBox();
    if (written)
        selectNNComboBoxItem(name);
    else if (network)
        nnNotice(tr("NN Netzwerk speichern"), tr("NN message Netzwerk konnte nicht gespeichert werden") +
                                                  QStringLiteral("<br/>") + QDir::toNativeSeparators(path));
    updateNNArea();
}

void HDRPostProcessingDockWidget::NNDelDatabaseButtonClicked()
{
    if (!m_pNNComboBox || m_pNNComboBox->currentIndex() < 2)
        return;
    const int index = m_pNNComboBox->currentIndex();
    if (m_pNNComboBox->itemData(index, Qt::UserRole).toInt() == 1) {
        nnNotice(tr("NN Loeschen nicht moeglich"), tr("NN System KI-Netzwerke koennen nicht geloescht werden"));
        return;
    }
    if (NNDatabaseSafetyQuestions() &&
        !nnAsk(tr("NN Preset löschen"), tr("NN Wollen Sie das aktuell ausgewählte KI-Netzwerk löschen?")))
        return;
    // The files of the entry's real name: its settings file in either form
    // and its data file, whatever the suffix's case; nothing else.
    const QString real = m_pNNComboBox->itemData(index, c_iNNFileNameRole).toString();
    const QString base = real.isEmpty() ? m_pNNComboBox->itemText(index) : NNDatabaseBaseName(real);
    const QDir dir(getNNDatabasePath());
    if (IsSafeDatabaseName(base)) {
        const QStringList files = dir.entryList({base + QStringLiteral(".ai"), base + QStringLiteral(".xai"),
                                                 base + QStringLiteral(".dat")},
                                                QDir::Files | QDir::System | QDir::Hidden);
        for (const char* suffix : {"ai", "xai", "dat"})
            for (const QString& file : files)
                if (NNDatabaseBaseName(file) == base &&
                    QFileInfo(file).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
                    QFile::remove(dir.filePath(file));
    }
    fillNNComboBox();
    updateNNArea();
}

void HDRPostProcessingDockWidget::NNSetDatabaseFolderButtonClicked()
{
    const int chosen = askDatabaseFolder(getNNDatabasePath(), getDefaultNNDatabasePath(),
                                         QT_TRANSLATE_NOOP("CExposureSeries", "NN Databank Ordner festlegen"),
                                         QT_TRANSLATE_NOOP("CExposureSeries",
                                                           "Möchten Sie den NN Datenbank Ordner neu festlegen?"),
                                         tr("NN Datenbank-Pfad auswählen"), &HDRPostProcessingDockWidget::setNNDatabasePath);
    if (chosen == 0)
        return;
    fillNNComboBox();
    updateNNArea();
    if (databaseInfoNotices())
        nnNotice(tr("Pfad gesetzt"), tr("Der NN Datenbankpfad wurde gesetzt."));
}
