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
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace {

// Whether the user wants to be asked before a delete. The options window comes from the main
// window when there is one, otherwise from the global pointer. A missing window or check box
// counts as "do not ask".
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
    // Has to be read before the loop, which checks the clicked button in either case. With 17
    // checked, a click on 25 arrives with 25 already on: the result is true and 17 is switched
    // off. A second click on 25 arrives with it off: the result is false and the loop switches it
    // on again.
    const bool changed = clicked->isChecked();
    for (GUI::CPushButton* b : group)
        if (b)
            b->setChecked(b == clicked);
    return changed;
}

} // namespace

// The name becomes part of a file path by plain joining, so separators and ".." are refused to
// keep the file directly in the style folder. "Warm 2" passes; "", ".warm", "a/b" and "a..b" do
// not. Tabs and line breaks fall under the control characters.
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

    // Cuts the file name off and keeps one slash at the end: "/pics/a.jpg" gives "/pics/". The
    // comparison and the load below join folder and name directly and need that slash.
    const int slash = int(m_sLUTImagePath.lastIndexOf(QLatin1Char('/')));
    const QString folder = (slash >= 0 ? m_sLUTImagePath.left(slash) : m_sLUTImagePath) + QLatin1Char('/');
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names = dir.entryList();
    // This sort decides the order in which previous and next step through the folder. It goes by
    // character code, so names starting with a capital come before those in lower case.
    std::sort(names.begin(), names.end());
    const qint64 count = names.size();
    if (count == 0 || m_sLUTImagePath.isEmpty())
        return;
    // An image that is no longer in the folder counts as the first one.
    qint64 position = 0;
    for (qint64 i = 0; i < count; ++i)
        if (folder + names.at(i) == m_sLUTImagePath)
            position = i;
    // Stepping past either end goes round. With 5 images, position 4 plus 1 gives 5 and becomes 0;
    // position 0 minus 1 gives -1 and becomes 4. A step of 0 loads the current image again, which
    // is how the size and type buttons have the LUT rebuilt.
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
    // The image is processed again only when the choice really changed; clicking the active size
    // does nothing. Without a source image the buttons still switch, and lutLoadIndexAddImage
    // returns early.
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
    // Blocks until the box is closed. The result is false every time, so a caller that reports a
    // failure can return the call itself.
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
    // The folder and any missing parent are made on the first save; a
    // folder that cannot be made is named, before the user types a name.
    const QString folder = getLUTDatabasePath();
    // mkpath also succeeds when the folder already exists, so this stops only on a real failure.
    if (!QDir().mkpath(folder)) {
        lutDatabaseNotice(tr("LUT speichern fehlgeschlagen"),
                          tr("Der Ordner konnte nicht angelegt werden:") + QStringLiteral("<br/>") +
                              QDir::toNativeSeparators(folder));
        return;
    }
    // Has to run before SaveLUTToFile below, which writes m_fLUTCalc.
    lutCalcAdjusted();

    HDRInputDialog dialog(this, tr("LUT Add Database Dialog"), tr("LUT Enter Name:"), m_sLUTTitle, tr("OK"),
                          tr("Abbrechen"));
    dialog.setStyleSheet(GUI::IsLargeScreen()
                             ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                             : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    // 1 is the value of QDialog::Accepted; any other result ends the save without touching the
    // disk, apart from the folder made above.
    if (dialog.exec() != 1)
        return;
    const QString name = dialog.textValue();
    if (!IsSafeDatabaseName(name)) {
        lutDatabaseNotice(tr("LUT Name ungueltig"),
                          tr("Der Name darf nicht leer sein, nicht mit einem Punkt beginnen und keine "
                             "Schraegstriche, \"..\" oder Steuerzeichen enthalten."));
        return;
    }
    // Joined without a separator, so getLUTDatabasePath() has to end with one: "/luts/" and "Warm"
    // give "/luts/Warm.cube".
    const QString path = folder + name + QStringLiteral(".cube");
    if (QFileInfo::exists(path) &&
        !lutDatabaseQuestion(tr("LUT Stil ersetzen"), tr("Ein LUT Stil mit diesem Namen existiert bereits. Ersetzen?")))
        return;
    const bool written = SaveLUTToFile(path, m_fLUTCalc);
    // The list is read again whether or not the write worked, so it shows what is on disk. It must
    // come before the selection, because refilling goes back to entry 0.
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
    // Entry 0, the separator and the -1 of an empty box are no styles and cannot be deleted.
    if (!m_pLUTComboBox || m_pLUTComboBox->currentIndex() < 2)
        return;
    if (LUTDatabaseSafetyQuestions() &&
        !lutDatabaseQuestion(tr("LUT Preset löschen"), tr("LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?")))
        return;
    // The path is fetched while the list still matches the index; after the refill below the same
    // index may stand for another style.
    const QString path = getLUTDatabaseFilePath(m_pLUTComboBox->currentIndex());
    const QFileInfo info(path);
    // Removes the entry only if it is a file lying directly in the style folder. The result of the
    // removal is not needed: the refill reads the folder again, so a file that could not be
    // deleted is simply listed again.
    if (info.isFile() && info.dir() == QDir(getLUTDatabasePath()))
        QFile::remove(path);
    fillLUTComboBox();
    updateLUTArea();
}

void HDRPostProcessingDockWidget::lutSetDatabaseFolderButtonClicked()
{
    // The new folder is already stored when this returns 1 (default folder) or 2 (chosen folder),
    // so the refill below reads the new path. On 0 nothing was stored and the list stays as it is.
    const int chosen = askDatabaseFolder(getLUTDatabasePath(), getDefaultLUTDatabasePath(),
                                         QT_TRANSLATE_NOOP("CExposureSeries", "LUT Databank Ordner festlegen"),
                                         QT_TRANSLATE_NOOP("CExposureSeries",
                                                           "Möchten Sie den LUT Datenbank Ordner neu festlegen?"),
                                         tr("LUT Datenbank-Pfad auswählen"),
                                         &HDRPostProcessingDockWidget::setLUTDatabasePath);
    if (chosen == 0)
        return;
    fillLUTComboBox();
    updateLUTArea();
    // The count leaves out the two fixed rows: 7 entries in the box are reported as 5 files. The
    // lower bound of 0 keeps a shorter list from giving a negative number.
    if (databaseInfoNotices())
        lutDatabaseNotice(tr("Pfad gesetzt"),
                          tr("Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert.")
                              .arg(m_pLUTComboBox ? std::max(0, m_pLUTComboBox->count() - 2) : 0));
}

// ---- the folder choice shared with the network list ----

bool HDRPostProcessingDockWidget::databaseInfoNotices()
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : g_pOptionsWindow;
    return options && options->m_pAutoInfoBoxCheckBox && options->m_pAutoInfoBoxCheckBox->isChecked();
}

// Returns 0 when the user backs out, 1 when the default folder was stored and 2 when a picked
// folder was stored. The store argument is the setter to call, and it runs before the return. text
// and informative are untranslated source strings, while caption arrives already translated.
int HDRPostProcessingDockWidget::askDatabaseFolder(const QString& current, const QString& fallback, const char* text,
                                                   const char* informative, const QString& caption,
                                                   void (HDRPostProcessingDockWidget::*store)(QString))
{
    const auto context = [](const char* source) { return QCoreApplication::translate("CExposureSeries", source); };
    // Going back to the default is offered only if another folder is in use; otherwise the folder
    // dialog opens directly.
    if (current != fallback) {
        QMessageBox box(QMessageBox::Question, context(text), context(text), QMessageBox::NoButton, nullptr);
        box.setInformativeText(context(informative));
        QPushButton* standard = box.addButton(context(QT_TRANSLATE_NOOP("CExposureSeries", "Standardordner")), QMessageBox::ActionRole);
        QPushButton* choose = box.addButton(context(QT_TRANSLATE_NOOP("CExposureSeries", "Ordner festlegen")), QMessageBox::ActionRole);
        QPushButton* cancel = box.addButton(context(QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen")), QMessageBox::RejectRole);
        Q_UNUSED(choose);
        QString sheet = QStringLiteral(
            "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } "
            "QPushButton { min-width:220px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: "
            "0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid "
            "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 "
            "#STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; } "
            "QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
            "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: "
            "1px solid #STYLE_MAINCOLOR+3; }");
        if (HDRMainWindow* w = g_pMainWindow) {
            w->setGreenButtonStyle(standard);
            w->setRedButtonStyle(cancel);
            // The names beginning with STYLE_ in the sheet are placeholders, not CSS values. They
            // have to be resolved before the sheet is set on the box.
            sheet = w->resolveStyleSheet(sheet, 0);
        }
        box.setStyleSheet(sheet);
        box.exec();
        if (box.clickedButton() == standard) {
            (this->*store)(fallback);
            return 1;
        }
        // Escape or closing the box also ends here, because Qt treats the only button with the
        // reject role as the escape button. What remains is the "choose" button, which falls
        // through to the folder dialog.
        if (box.clickedButton() == cancel)
            return 0;
    }
    QFileDialog dialog(this, caption, current);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt honours this option only in directory mode, which the next line sets.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // A cancelled dialog and an empty selection both give an empty string, since value(0) returns
    // one for an empty list. The single check below covers both.
    const QString folder = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (folder.isEmpty())
        return 0;
    (this->*store)(folder);
    return 2;
}
