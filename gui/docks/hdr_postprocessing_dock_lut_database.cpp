// The LUT panel's source-image stepping, its size and type groups and the
// style database: saving the adjusted LUT under a name and deleting a style.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <initializer_list>

namespace {

bool LUTDatabaseSafetyQuestions()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    return options && options->m_pAutoSafeBoxCheckBox && options->m_pAutoSafeBoxCheckBox->isChecked();
}

// Checks the clicked button of a group and unchecks the rest; true when the
// choice changed (Qt has toggled the sender already, so an unchecked sender
// was the checked one).
bool LUTDatabaseGroupClick(QObject* sender, std::initializer_list<GUI::CPushButton*> group)
{
    auto* clicked = qobject_cast<GUI::CPushButton*>(sender);
    if (!clicked || std::find(group.begin(), group.end(), clicked) == group.end())
        return false;
    const bool changed = clicked->isChecked();
    for (GUI::CPushButton* b : group)
        if (b)
            b->setChecked(b == clicked);
    return changed;
}

} // namespace

bool IsSafeDatabaseName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// ---- source images ----

void HDRPostProcessingDockWidget::lutLoadIndexAddImage(qint32 addtoindex)
{
    static const char* const kPatterns[] = {
        "*.jpg", "*.jpeg", "*.jif", "*.jxr",  "*.hdp", "*.wdp",  "*.tif", "*.tiff", "*.tif32", "*.png", "*.jp2",
        "*.bmp", "*.psd",  "*.pcx", "*.tga",  "*.pcd", "*.ppm",  "*.koa", "*.iff",  "*.lbm",   "*.pict", "*.pct",
        "*.pic", "*.sgi",  "*.exr", "*.hdr",  "*.pfm", "*.dng",  "*.cr2", "*.cr3",  "*.crw",   "*.raf", "*.fff",
        "*.3fr", "*.iiq",  "*.kdc", "*.dcr",  "*.mrw", "*.nef",  "*.nrw", "*.nrf",  "*.orf",   "*.rw2", "*.raw",
        "*.rwl", "*.pef",  "*.x3f", "*.srw",  "*.sr2", "*.srf",  "*.arw"};
    QStringList patterns;
    for (const char* p : kPatterns)
        patterns << QLatin1String(p);

    const int slash = int(m_sLUTImagePath.lastIndexOf(QLatin1Char('/')));
    const QString folder = (slash >= 0 ? m_sLUTImagePath.left(slash) : m_sLUTImagePath) + QLatin1Char('/');
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names = dir.entryList();
    std::sort(names.begin(), names.end());
    const qint64 count = names.size();
    if (count == 0 || m_sLUTImagePath.isEmpty())
        return;
    qint64 position = 0;
    for (qint64 i = 0; i < count; ++i)
        if (folder + names.at(i) == m_sLUTImagePath)
            position = i;
    qint64 target = position + addtoindex;
    if (target < 0)
        target = count - 1;
    else if (target >= count)
        target = 0;
    createLUTFromImage(folder + names.at(target), false);
}

// ---- size and type ----

void HDRPostProcessingDockWidget::lutSizeButtonClicked()
{
    if (LUTDatabaseGroupClick(sender(),
                              {m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button}))
        lutLoadIndexAddImage(0);
}

void HDRPostProcessingDockWidget::lutTypeButtonClicked()
{
    if (LUTDatabaseGroupClick(sender(), {m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button}))
        lutLoadIndexAddImage(0);
}

// ---- style database ----

bool HDRPostProcessingDockWidget::lutDatabaseNotice(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(), tr("Ok"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
    return false;
}

bool HDRPostProcessingDockWidget::lutDatabaseQuestion(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

void HDRPostProcessingDockWidget::lutAddDatabaseButtonClicked()
{
    const QString folder = getLUTDatabasePath();
    QDir().mkdir(folder);
    lutCalcAdjusted();

    HDRInputDialog dialog(this, tr("LUT Add Database Dialog"), tr("LUT Enter Name:"), m_sLUTTitle, tr("OK"),
                          tr("Abbrechen"));
    dialog.setStyleSheet(GUI::IsLargeScreen()
                             ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                             : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() != 1)
        return;
    const QString name = dialog.textValue();
    if (!IsSafeDatabaseName(name)) {
        lutDatabaseNotice(tr("LUT Name ungueltig"),
                          tr("Der Name darf nicht leer sein, nicht mit einem Punkt beginnen und keine "
                             "Schraegstriche, \"..\" oder Steuerzeichen enthalten."));
        return;
    }
    const QString path = folder + name + QStringLiteral(".cube");
    if (QFileInfo::exists(path) &&
        !lutDatabaseQuestion(tr("LUT Stil ersetzen"), tr("Ein LUT Stil mit diesem Namen existiert bereits. Ersetzen?")))
        return;
    const bool written = SaveLUTToFile(path, m_fLUTCalc);
    fillLUTComboBox();
    if (written)
        selectLUTDatabaseEntry(name);
    else
        lutDatabaseNotice(tr("LUT speichern fehlgeschlagen"),
                          tr("Der LUT Stil konnte nicht gespeichert werden:") + QStringLiteral("<br/>") +
                              QDir::toNativeSeparators(path));
    updateLUTArea();
}

void HDRPostProcessingDockWidget::lutDelDatabaseButtonClicked()
{
    if (!m_pLUTComboBox || m_pLUTComboBox->currentIndex() < 2)
        return;
    if (LUTDatabaseSafetyQuestions() &&
        !lutDatabaseQuestion(tr("LUT Preset löschen"), tr("LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?")))
        return;
    const QString path = getLUTDatabaseFilePath(m_pLUTComboBox->currentIndex());
    const QFileInfo info(path);
    if (info.isFile() && info.dir() == QDir(getLUTDatabasePath()))
        QFile::remove(path);
    fillLUTComboBox();
    updateLUTArea();
}
