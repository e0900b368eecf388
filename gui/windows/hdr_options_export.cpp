// The tab "Export" of the options window: the format and file name of the
// result handed to another program, the twelve external editor slots, and
// the ".pth" files that carry the slots' paths and names.

#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// A ".pth" file larger than this is no path file.
constexpr qint64 c_iMaxPathFileBytes = 256 * 1024;

// Either dimension is enough: a 3440 x 1440 screen counts as large through its width alone. The
// result picks widget sizes in buildExportPage and the button sizes of the dialogs opened from
// this tab.
bool ExportTabLargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

// The key is translated at run time in the context of HDROptionsWindow. The translation tools
// cannot see a literal behind a variable, so callers wrap theirs in QT_TR_NOOP; without that a new
// tip would not be collected for translation.
QString ExportTip(const char* key)
{
    return GUI::RichToolTip(HDROptionsWindow::tr(key));
}

// Replaces each character outside the list by an underscore, one for one, so "a.b/c" becomes
// "a_b_c". Dots and slashes are not in the list, so a prefix or suffix can add neither an
// extension nor a folder. The underscore itself is allowed, which makes a second pass change
// nothing; exportTabChanged relies on that when it compares text before and after.
QString CleanExportName(const QString& text)
{
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #");
    QString clean = text;
    for (QChar& c : clean)
        if (!allowed.contains(c, Qt::CaseSensitive))
            c = QLatin1Char('_');
    return clean;
}

using Helper::IsLaunchableProgram;

// Compares canonical paths, so a symbolic link or a detour through ".." to this program is
// recognised too. canonicalFilePath returns an empty string for a file that does not exist; the
// test on own keeps two empty results from counting as a match.
bool IsOwnProgram(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !own.isEmpty() && canonical == own;
}

// Modal: the caller goes on only after the box is closed. The import passes text with line break
// tags, so file content put into the text has to be HTML-escaped by the caller.
void ShowExportNotice(QWidget* parent, const QString& text)
{
    HDRMessageBox box(parent, QMessageBox::Warning, QString(), text, QString(), HDROptionsWindow::tr("Ok"));
    box.setStyleSheet(ExportTabLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                             : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

// Names for slots without a stored one. Slots 0 to 3 are translated when called, and from slot 4
// on the placeholder is the same in each language.
QString DefaultEditorName(int slot)
{
    switch (slot) {
    case 0:
        return HDROptionsWindow::tr("Bildbearbeiter");
    case 1:
        return HDROptionsWindow::tr("Bildbearbeiter CS6");
    case 2:
        return HDROptionsWindow::tr("Bildbearbeiter LR4");
    case 3:
        return HDROptionsWindow::tr("Bildbearbeiter ELE11");
    default:
        return QStringLiteral("---");
    }
}

} // namespace

// The first four slots have fixed keys, later ones a number counted from one: slot 4 gives
// "external/editor5". The slot must not be negative, as only the upper side is tested before the
// array is indexed. The settings and the path files share these keys, so changing one makes
// existing entries of both kinds unreadable.
QString HDROptionsWindow::editorPathKey(int slot)
{
    static const char* const names[4] = { "external/editor", "external/editor_cs6", "external/editor_lr4",
                                          "external/editor_ele11" };
    return slot < 4 ? QLatin1String(names[slot]) : QStringLiteral("external/editor%1").arg(slot + 1);
}

// Follows the same numbering as editorPathKey, so path and name of a slot stay paired: slot 11
// gives "external/editorname12".
QString HDROptionsWindow::editorNameKey(int slot)
{
    static const char* const names[4] = { "external/editorname", "external/editorname_cs6",
                                          "external/editorname_lr4", "external/editorname_ele11" };
    return slot < 4 ? QLatin1String(names[slot]) : QStringLiteral("external/editorname%1").arg(slot + 1);
}

// Creates the widgets without loading values; setExportDefaults and readExportKeys fill them later
// and need them to exist. The widgets belong to the group box through Qt's parent chain, so
// nothing here is deleted by hand.
void HDROptionsWindow::buildExportPage(QVBoxLayout* page)
{
    const bool large = ExportTabLargeScreen();
    auto* group = new QGroupBox(tr("Externe Programme"), m_pExportPage);
    auto* outer = new QHBoxLayout(group);
    auto* column = new QVBoxLayout();
    outer->addLayout(column);
    outer->addSpacing(25);
    if (large) {
        group->setStyleSheet(QStringLiteral("QGroupBox { font: 20px; }"));
        column->addSpacing(12);
    }
    page->addWidget(group);

    auto* formatRow = new QHBoxLayout();
    column->addLayout(formatRow);
    m_pExportFormatLabel = new QLabel(tr("Exportformat:"), group);
    m_pExportFormatLabel->setFixedWidth(large ? 214 : 164);
    formatRow->addWidget(m_pExportFormatLabel);
    m_pExportFormatComboBox = new GUI::CComboBox(group, 0);
    m_pExportFormatComboBox->setFixedWidth(large ? 180 : 130);
    if (large)
        m_pExportFormatComboBox->setFixedHeight(32);
    // The item data is the extension the preview appends, while the settings store the item's
    // index. Reordering entries or inserting one in front would therefore change the meaning of
    // saved values; new formats belong at the end.
    m_pExportFormatComboBox->addItem(tr("TIF 8-Bit (*.tif)"), QStringLiteral(".tif"));
    m_pExportFormatComboBox->addItem(tr("Jpeg 8-Bit (*.jpg)"), QStringLiteral(".jpg"));
    m_pExportFormatComboBox->addItem(tr("TIFF 16-Bit (*.tiff)"), QStringLiteral(".tiff"));
    m_pExportFormatComboBox->setToolTip(ExportTip(QT_TR_NOOP("tooltip Exportformat")));
    // Connected after the items are added, because the first addItem on an empty combo box moves
    // the current index from -1 to 0 and would already report a change.
    connect(m_pExportFormatComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    formatRow->addWidget(m_pExportFormatComboBox);
    formatRow->addStretch();
    m_pUseOriginalPathCheckBox = new QCheckBox(tr("Exportdateien im Originalpfad speichern"), group);
    m_pUseOriginalPathCheckBox->setToolTip(ExportTip(QT_TR_NOOP("Tooltip im Originalpfad speichern")));
    // The clicked signal comes from the user only, not from setChecked, so loading values into the
    // box does not report a change. The text fields differ: textChanged also fires on setText,
    // which is why other methods block their signals.
    connect(m_pUseOriginalPathCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::anythingChanged);
    formatRow->addWidget(m_pUseOriginalPathCheckBox);
    column->addSpacing(10);

    auto* nameRow = new QHBoxLayout();
    column->addLayout(nameRow);
    const QSize editSize = large ? QSize(150, 32) : QSize(110, 24);
    m_pExportPrefixLabel = new QLabel(tr("Datei-Prefix:"), group);
    m_pExportPrefixLabel->setFixedWidth(large ? 110 : 70);
    m_pExportPrefixLineEdit = new GUI::CLineEdit(0, QString(), group);
    m_pExportPrefixLineEdit->setFixedSize(editSize);
    m_pExportPrefixLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pExportPrefixLineEdit->setToolTip(ExportTip(QT_TR_NOOP("Prefix eingeben")));
    m_pExportSuffixLabel = new QLabel(tr("Datei-Suffix:"), group);
    m_pExportSuffixLabel->setFixedWidth(large ? 110 : 70);
    m_pExportSuffixLineEdit = new GUI::CLineEdit(0, QString(), group);
    m_pExportSuffixLineEdit->setFixedSize(editSize);
    m_pExportSuffixLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pExportSuffixLineEdit->setToolTip(ExportTip(QT_TR_NOOP("Suffix eingeben")));
    m_pExportFileNamePreviewLabel = new QLabel(group);
    m_pExportFileNamePreviewLabel->setFixedWidth(210);
    m_pExportFileNamePreviewLabel->setToolTip(ExportTip(QT_TR_NOOP("Suffix Extend on FileExist")));
    nameRow->addWidget(m_pExportPrefixLabel);
    nameRow->addWidget(m_pExportPrefixLineEdit);
    nameRow->addSpacing(20);
    nameRow->addWidget(m_pExportSuffixLabel);
    nameRow->addWidget(m_pExportSuffixLineEdit);
    nameRow->addSpacing(20);
    nameRow->addWidget(m_pExportFileNamePreviewLabel);
    connect(m_pExportPrefixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pExportSuffixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    column->addSpacing(10);

    for (int i = 0; i < c_iEditorCount; ++i) {
        // Gives each slot a name before any settings are read; a slot without a stored name keeps
        // this one.
        m_strExternalEditorName[i] = DefaultEditorName(i);
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        column->addLayout(row);
        m_pExternalEditorCheckBox[i] = new QCheckBox(m_strExternalEditorName[i], group);
        m_pExternalEditorCheckBox[i]->setFixedWidth(large ? 240 : 160);
        // The rows share one handler per kind of widget. The handler finds its row by comparing
        // sender() with the pointer arrays, so a widget must be stored in its array to be
        // recognised.
        connect(m_pExternalEditorCheckBox[i], &QCheckBox::clicked, this,
                &HDROptionsWindow::selectExternalCheckboxClicked);
        m_pExternalEditorRenameButton[i] = new GUI::CPushButton(group, false);
        m_pExternalEditorRenameButton[i]->setFixedSize(large ? QSize(32, 32) : QSize(24, 24));
        // Slots 1 to 3 stand for particular programs, so their rename button is disabled and has
        // its own icon and tip. Only the button is locked: readExportKeys and the import still
        // take names for these slots.
        const bool fixedName = i >= 1 && i <= 3;
        m_pExternalEditorRenameButton[i]->setIcon(GUI::ThemeIcon(
            fixedName ? QStringLiteral("RenameExternalEditorNo") : QStringLiteral("RenameExternalEditor")));
        m_pExternalEditorRenameButton[i]->setToolTip(
            fixedName ? ExportTip(QT_TR_NOOP("tooltip Externe Anwendung kann nicht umbenannt werden"))
                      : ExportTip(QT_TR_NOOP("tooltip Externe Anwendung umbenennen")));
        m_pExternalEditorRenameButton[i]->setEnabled(!fixedName);
        connect(m_pExternalEditorRenameButton[i], &QPushButton::clicked, this,
                &HDROptionsWindow::selectRenameExternalClicked);
        m_pExternalEditorPathLineEdit[i] = new GUI::CLineEdit(0, QString(), group);
        m_pExternalEditorPathLineEdit[i]->setFixedSize(large ? QSize(466, 32) : QSize(376, 24));
        m_pExternalEditorPathLineEdit[i]->setContextMenuPolicy(Qt::NoContextMenu);
        if (i == 0)
            m_pExternalEditorPathLineEdit[i]->setToolTip(ExportTip(QT_TR_NOOP("EXTERNAL_EDITOR")));
        connect(m_pExternalEditorPathLineEdit[i], &QLineEdit::textChanged, this,
                &HDROptionsWindow::anythingChanged);
        m_pExternalEditorSelectButton[i] = new QPushButton(QStringLiteral("..."), group);
        m_pExternalEditorSelectButton[i]->setFixedSize(large ? QSize(64, 32) : QSize(64, 24));
        m_pExternalEditorSelectButton[i]->setToolTip(ExportTip(QT_TR_NOOP("Programm auswählen")));
        connect(m_pExternalEditorSelectButton[i], &QPushButton::clicked, this,
                &HDROptionsWindow::selectExternalClicked);
        row->addWidget(m_pExternalEditorCheckBox[i]);
        row->addWidget(m_pExternalEditorRenameButton[i]);
        row->addWidget(m_pExternalEditorPathLineEdit[i]);
        row->addWidget(m_pExternalEditorSelectButton[i]);
    }
    column->addSpacing(10);

    auto* fileRow = new QHBoxLayout();
    column->addLayout(fileRow);
    const QSize fileSize = large ? QSize(417, 32) : QSize(328, 24);
    m_pExportExternalPathes =
        new QPushButton(GUI::ThemeIcon(QStringLiteral("EmotionExport")), QStringLiteral("  ") + tr("Pfade exportieren"),
                        group);
    m_pExportExternalPathes->setCheckable(false);
    m_pExportExternalPathes->setFixedSize(fileSize);
    m_pExportExternalPathes->setToolTip(ExportTip(QT_TR_NOOP("Tooltip m_pExportExternalPathes")));
    connect(m_pExportExternalPathes, &QPushButton::clicked, this, &HDROptionsWindow::exportExternalPathesClicked);
    m_pImportExternalPathes =
        new QPushButton(GUI::ThemeIcon(QStringLiteral("EmotionImport")), QStringLiteral("  ") + tr("Pfade importieren"),
                        group);
    m_pImportExternalPathes->setCheckable(false);
    m_pImportExternalPathes->setFixedSize(fileSize);
    m_pImportExternalPathes->setToolTip(ExportTip(QT_TR_NOOP("Tooltip m_pImportExternalPathes")));
    connect(m_pImportExternalPathes, &QPushButton::clicked, this, &HDROptionsWindow::importExternalPathesClicked);
    fileRow->addWidget(m_pExportExternalPathes);
    fileRow->addWidget(m_pImportExternalPathes);
}

// The name array is the source and the box texts are copies of it. Code that changes the array has
// to call this, or go through exportTabChanged, for the new name to appear.
void HDROptionsWindow::setEditorCheckBoxTexts()
{
    for (int i = 0; i < c_iEditorCount; ++i)
        m_pExternalEditorCheckBox[i]->setText(m_strExternalEditorName[i]);
}

// Hiding the fields does not empty them: their text is still saved, and the getters still return
// it.
void HDROptionsWindow::showExportNameWidgets()
{
    const bool show = m_pUseOriginalPathCheckBox->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{ m_pExportPrefixLabel, m_pExportPrefixLineEdit,
                                                            m_pExportSuffixLabel, m_pExportSuffixLineEdit,
                                                            m_pExportFileNamePreviewLabel })
        widget->setVisible(show);
}

void HDROptionsWindow::setExportDefaults()
{
    // Setting values would otherwise call anythingChanged while the tab is half reset. The signals
    // of the combo box and the text fields are blocked, and one exportTabChanged at the end does
    // the refresh.
    const QSignalBlocker blockFormat(m_pExportFormatComboBox);
    m_pExportFormatComboBox->setCurrentIndex(1);
    m_pUseOriginalPathCheckBox->setChecked(true);
    for (int i = 0; i < c_iEditorCount; ++i) {
        const QSignalBlocker block(m_pExternalEditorPathLineEdit[i]);
        m_pExternalEditorPathLineEdit[i]->clear();
        m_strExternalEditorName[i] = DefaultEditorName(i);
    }
    setEditorCheckBoxTexts();
    // The member and the check marks describe the same choice and have to change together;
    // getSelectedEditorPath looks only at the member.
    m_iSelectedExternalEditor = 0;
    for (int i = 0; i < c_iEditorCount; ++i)
        m_pExternalEditorCheckBox[i]->setChecked(i == 0);
    {
        const QSignalBlocker blockPrefix(m_pExportPrefixLineEdit);
        const QSignalBlocker blockSuffix(m_pExportSuffixLineEdit);
        m_pExportPrefixLineEdit->clear();
        // With the empty prefix and format index 1, the untranslated preview becomes "->
        // Dateiname_TARVO.jpg".
        m_pExportSuffixLineEdit->setText(QStringLiteral("TARVO"));
    }
    showExportNameWidgets();
    exportTabChanged();
}

// A missing key mostly leaves the widget as it is, so values set earlier, for example by
// setExportDefaults, survive an incomplete settings file. The exceptions are the path of slot 0
// and the selected slot, which fall back to empty and to 0.
void HDROptionsWindow::readExportKeys(QSettings& settings)
{
    if (settings.contains(QStringLiteral("external/useoriginalpath")))
        m_pUseOriginalPathCheckBox->setChecked(settings.value(QStringLiteral("external/useoriginalpath")).toBool());
    if (settings.contains(QStringLiteral("external/saveformat"))) {
        // Text that is not a number converts to 0 and so selects the first format. An index of -1
        // is written back as -1 by writeExportKeys, so the state without a format survives saving
        // and loading.
        const int format = settings.value(QStringLiteral("external/saveformat")).toInt();
        // Outside 0..2 the combo has no current entry.
        m_pExportFormatComboBox->setCurrentIndex(format >= 0 && format < m_pExportFormatComboBox->count() ? format
                                                                                                          : -1);
    }
    m_iSelectedExternalEditor = 0;
    for (int i = 0; i < c_iEditorCount; ++i)
        if (i == 0 || settings.contains(editorPathKey(i)))
            m_pExternalEditorPathLineEdit[i]->setText(settings.value(editorPathKey(i)).toString());
    for (int i = 0; i < c_iEditorCount; ++i)
        if (settings.contains(editorNameKey(i)))
            m_strExternalEditorName[i] = settings.value(editorNameKey(i)).toString();
    setEditorCheckBoxTexts();
    if (settings.contains(QStringLiteral("external/index"))) {
        // An index that does not fit the slots falls back to the first one, so the member can be
        // used as an array index later.
        const int index = settings.value(QStringLiteral("external/index")).toInt();
        m_iSelectedExternalEditor = index >= 0 && index < c_iEditorCount ? index : 0;
    }
    // Exactly one box ends up checked. setChecked does not emit clicked, so
    // selectExternalCheckboxClicked is not run by this.
    for (int i = 0; i < c_iEditorCount; ++i)
        m_pExternalEditorCheckBox[i]->setChecked(i == m_iSelectedExternalEditor);
    if (settings.contains(QStringLiteral("external/exportprefix")))
        m_pExportPrefixLineEdit->setText(settings.value(QStringLiteral("external/exportprefix")).toString());
    if (settings.contains(QStringLiteral("external/exportsuffix")))
        m_pExportSuffixLineEdit->setText(settings.value(QStringLiteral("external/exportsuffix")).toString());
    // Stored values may have been edited outside this window. This call puts the prefix and suffix
    // through the same cleaning as typed text, and clears a stored path that leads to this
    // program.
    exportTabChanged();
}

// Counterpart of readExportKeys; both must use the same keys. Paths are stored as they stand in
// the fields, even if they name no program, since getEditorPath tests them only when they are
// asked for.
void HDROptionsWindow::writeExportKeys(QSettings& settings)
{
    settings.setValue(QStringLiteral("external/useoriginalpath"), m_pUseOriginalPathCheckBox->isChecked());
    settings.setValue(QStringLiteral("external/saveformat"), m_pExportFormatComboBox->currentIndex());
    for (int i = 0; i < c_iEditorCount; ++i)
        settings.setValue(editorPathKey(i), m_pExternalEditorPathLineEdit[i]->text());
    for (int i = 0; i < c_iEditorCount; ++i)
        settings.setValue(editorNameKey(i), m_strExternalEditorName[i]);
    setEditorCheckBoxTexts();
    settings.setValue(QStringLiteral("external/index"), m_iSelectedExternalEditor);
    settings.setValue(QStringLiteral("external/exportprefix"), m_pExportPrefixLineEdit->text());
    settings.setValue(QStringLiteral("external/exportsuffix"), m_pExportSuffixLineEdit->text());
}

// Brings the tab into a consistent state after any change: name fields cleaned, preview rebuilt,
// box texts copied, own program removed from the paths. The slots are built in ascending order, so
// the last slot's check box being null means that setEditorCheckBoxTexts would still meet null
// pointers.
void HDROptionsWindow::exportTabChanged()
{
    // Null while the pages are being built.
    if (m_pExternalEditorCheckBox[c_iEditorCount - 1] == nullptr)
        return;
    showExportNameWidgets();
    for (GUI::CLineEdit* edit : { m_pExportPrefixLineEdit, m_pExportSuffixLineEdit }) {
        const QString clean = CleanExportName(edit->text());
        // The text is set only if cleaning changed it, because setText moves the cursor to the end
        // and would disturb typing in the middle of a name. The blocker keeps the correction from
        // being reported as another change.
        if (clean != edit->text()) {
            const QSignalBlocker block(edit);
            edit->setText(clean);
        }
    }
    // An underscore is added only beside a part that is not empty. Prefix "A", suffix "B" and the
    // first format give "-> A_Dateiname_B.tif"; without the prefix it is "-> Dateiname_B.tif".
    QString name = QStringLiteral("-> <b>");
    if (!m_pExportPrefixLineEdit->text().isEmpty())
        name += m_pExportPrefixLineEdit->text().toHtmlEscaped() + QLatin1Char('_');
    name += tr("Dateiname");
    if (!m_pExportSuffixLineEdit->text().isEmpty())
        name += QLatin1Char('_') + m_pExportSuffixLineEdit->text().toHtmlEscaped();
    // With no current format there is no item data, and the preview ends without an extension.
    if (m_pExportFormatComboBox->currentIndex() >= 0)
        name += m_pExportFormatComboBox->currentData().toString();
    m_pExportFileNamePreviewLabel->setText(name + QStringLiteral("</b>"));
    setEditorCheckBoxTexts();

    // This program must not be its own external editor. Matching fields are emptied first and the
    // notice comes once after the loop, however many matched. As the box runs its own event loop,
    // a further call made meanwhile finds the paths already gone and opens no second box.
    bool cleared = false;
    for (GUI::CLineEdit* edit : m_pExternalEditorPathLineEdit) {
        if (IsOwnProgram(edit->text())) {
            const QSignalBlocker block(edit);
            edit->clear();
            cleared = true;
        }
    }
    if (cleared)
        ShowExportNotice(this, tr("Unzulässiger Export exe Pfad gefunden"));
}

void HDROptionsWindow::selectExternalCheckboxClicked()
{
    // Makes the check boxes act like radio buttons. If the sender is none of them, for example on
    // a direct call, slot 0 is chosen.
    int slot = 0;
    for (int i = 0; i < c_iEditorCount; ++i)
        if (sender() != nullptr && sender() == m_pExternalEditorCheckBox[i])
            slot = i;
    // A click on the chosen box keeps it chosen.
    for (int i = 0; i < c_iEditorCount; ++i)
        m_pExternalEditorCheckBox[i]->setChecked(i == slot);
    // Set before anythingChanged, so that code run from there already sees the new selection.
    m_iSelectedExternalEditor = slot;
    anythingChanged();
}

void HDROptionsWindow::selectRenameExternalClicked()
{
    // Unlike the check box handler there is no fallback: without a known rename button nothing is
    // renamed.
    int slot = -1;
    for (int i = 0; i < c_iEditorCount; ++i)
        if (sender() != nullptr && sender() == m_pExternalEditorRenameButton[i])
            slot = i;
    if (slot < 0)
        return;
    HDRInputDialog dialog(this, tr("Exportfeld umbenennen"), tr("Vergeben Sie einen Namen:"),
                          m_pExternalEditorCheckBox[slot]->text(), tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(ExportTabLargeScreen()
                             ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
                             : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The array is updated before the two calls below, so getEditorName already returns the new
    // name while they run.
    m_strExternalEditorName[slot] = dialog.textValue();
    anythingChanged();
    if (g_pMainWindow)
        g_pMainWindow->updateSendToActionNames();
}

void HDROptionsWindow::selectExternalClicked()
{
    int slot = -1;
    for (int i = 0; i < c_iEditorCount; ++i)
        if (sender() != nullptr && sender() == m_pExternalEditorSelectButton[i])
            slot = i;
    // Used when the call did not come from one of the "..." buttons: the path is then chosen for
    // the first checked slot.
    if (slot < 0)
        for (int i = 0; i < c_iEditorCount && slot < 0; ++i)
            if (m_pExternalEditorCheckBox[i]->isChecked())
                slot = i;
    if (slot < 0)
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Programm auswählen"),
                                                      m_pExternalEditorPathLineEdit[slot]->text(),
                                                      QStringLiteral("*"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // Cancelling gives an empty path and leaves the field alone. Otherwise setText emits
    // textChanged if the text differs, and that leads to anythingChanged without a call here. The
    // chosen file may be of any kind; whether it can be launched is decided in getEditorPath.
    if (!path.isEmpty())
        m_pExternalEditorPathLineEdit[slot]->setText(QDir::toNativeSeparators(path));
}

// Returns an empty string for a slot out of range as well as for text that names no launchable
// program, so a caller cannot tell these apart. The test runs on each call, because the field may
// hold half-typed text or a program removed since it was entered.
QString HDROptionsWindow::getEditorPath(int editor) const
{
    if (editor < 0 || editor >= c_iEditorCount)
        return QString();
    const QString text = m_pExternalEditorPathLineEdit[editor]->text();
    return IsLaunchableProgram(text) ? text : QString();
}

// Selection from code rather than by a click. An index out of range keeps the current choice, and
// anythingChanged is not called, so a caller that needs the change reported has to see to it.
void HDROptionsWindow::selectEditor(int index)
{
    if (index < 0 || index >= c_iEditorCount)
        return;
    for (int i = 0; i < c_iEditorCount; ++i)
        m_pExternalEditorCheckBox[i]->setChecked(i == index);
    m_iSelectedExternalEditor = index;
}

QString HDROptionsWindow::getSelectedEditorPath() const
{
    return getEditorPath(m_iSelectedExternalEditor);
}

QString HDROptionsWindow::getEditorName(int index) const
{
    return index >= 0 && index < c_iEditorCount ? m_strExternalEditorName[index] : QString();
}

// Returns the bare text without the underscore that the preview puts between prefix and file name;
// the suffix getter does likewise.
QString HDROptionsWindow::getExportFilePrefix() const
{
    return m_pExportPrefixLineEdit->text();
}

QString HDROptionsWindow::getExportFileSuffix() const
{
    return m_pExportSuffixLineEdit->text();
}

// ---- path files ----

QString HDROptionsWindow::pathFileDialogStart() const
{
    // The presets folder wins over the last used one whenever it is set. The file name appended is
    // only a translated suggestion.
    QString folder = g_pMainWindow ? g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath")) : QString();
    const QString presets = getDefaultPath(PATH_PRESETS);
    if (!presets.isEmpty())
        folder = presets;
    return folder + QLatin1Char('/') + tr("My Path Export Filename");
}

// Writes what the fields show now, including changes not yet saved to the settings. Empty paths
// are written too, so importing the file elsewhere can clear a slot there.
void HDROptionsWindow::exportExternalPathesClicked()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Pfad-Einstellungen speichern"),
                                                      pathFileDialogStart(), QStringLiteral(".pth (*.pth)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    Helper::CSettingsFile settings(file);
    for (int i = 0; i < c_iEditorCount; ++i)
        settings.setValue(editorPathKey(i), m_pExternalEditorPathLineEdit[i]->text());
    for (int i = 0; i < c_iEditorCount; ++i)
        settings.setValue(editorNameKey(i), m_strExternalEditorName[i]);
    // Saving is done explicitly and its result tested, so a failed write is reported. In that case
    // the function returns before the file is remembered as the last dialog path.
    if (!settings.save() || settings.status() != QSettings::NoError) {
        GUI::LogLine(QStringLiteral("options: could not write ") + file);
        ShowExportNotice(this, tr("Die Pfad-Datei konnte nicht geschrieben werden."));
        return;
    }
    if (g_pMainWindow)
        g_pMainWindow->writeLastSetting(file, QStringLiteral("lastDialogPath"), true);
}

// Works in stages: copy the file, parse the copy, sort the paths into changes and refusals, ask,
// then apply. No field or name changes before the question is answered, so each early return
// leaves the tab as it was. Format, prefix, suffix and selected slot are not imported.
void HDROptionsWindow::importExternalPathesClicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Pfad-Einstellungen importieren"),
                                                      pathFileDialogStart(), QStringLiteral(".pth (*.pth)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (file.isEmpty())
        return;
    // Only a small, readable regular file is parsed at all: its text is read
    // once through the check and parsed from a private copy, so the path
    // cannot be swapped for something else between the check and the parse.
    bool read = false;
    const QByteArray text = Helper::ReadCheckedFile(file, c_iMaxPathFileBytes, &read);
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/pathfile-XXXXXX.pth"));
    // QSettings opens the copy by name, so the bytes must have left the write buffer first;
    // without flush it could parse an incomplete file. A short write counts as failure as well.
    // The copy is declared before the settings object and therefore outlives it, and is removed
    // when the function ends.
    if (!read || !copy.open() || copy.write(text) != text.size() || !copy.flush()) {
        ShowExportNotice(this, tr("Die Datei ist keine lesbare Pfad-Datei."));
        return;
    }
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    // The slot keys begin with "external/", so a path file has a group of that name. An INI file
    // without it is turned away, instead of being read as a request to clear slot 0.
    if (settings.status() != QSettings::NoError || !settings.childGroups().contains(QStringLiteral("external"))) {
        ShowExportNotice(this, tr("Die Datei enthält keine Pfade externer Programme."));
        return;
    }

    // New paths start programs: only existing executables are taken, and
    // only after the user saw the list.
    QString newPaths[c_iEditorCount];
    QStringList changes;
    QStringList refused;
    for (int i = 0; i < c_iEditorCount; ++i) {
        // Starts from the present text, so a slot that is absent from the file or refused below
        // keeps its path when the whole array is applied.
        newPaths[i] = m_pExternalEditorPathLineEdit[i]->text();
        // Slot 0 is read even without a key, as in readExportKeys. The missing value reads as
        // empty, so a filled first slot is then listed as "1: -", meaning it would be cleared.
        if (i != 0 && !settings.contains(editorPathKey(i)))
            continue;
        const QString path = settings.value(editorPathKey(i)).toString();
        // An empty path is accepted, as it clears the slot and starts nothing. Refused text is
        // shortened before it is escaped, so the cut cannot fall inside an HTML entity.
        if (!path.isEmpty() && (!IsLaunchableProgram(path) || IsOwnProgram(path))) {
            refused << path.left(200).toHtmlEscaped();
            continue;
        }
        // Equal paths are no change; a file that matches the fields raises no question.
        if (path == newPaths[i])
            continue;
        newPaths[i] = path;
        // Slots are shown counted from one, so index 4 with the path /opt/edit reads "5:
        // /opt/edit". The path is inserted last, which keeps a percent sign followed by a digit
        // inside it from being taken for a placeholder.
        changes << QStringLiteral("%1: %2").arg(i + 1).arg(path.isEmpty() ? QStringLiteral("-") : path.toHtmlEscaped());
    }
    // Refusals do not end the import; the remaining paths and the names still go ahead.
    if (!refused.isEmpty())
        ShowExportNotice(this, tr("Diese Pfade nennen kein ausführbares Programm und werden nicht übernommen:") +
                                   QStringLiteral("<br>") + refused.join(QStringLiteral("<br>")));
    // The question concerns paths only. If just names differ, they are taken over without asking;
    // if the user does not confirm, the names are dropped along with the paths.
    if (!changes.isEmpty()) {
        HDRMessageBox ask(this, QMessageBox::Question, QString(),
                          tr("Diese Programmpfade übernehmen?") + QStringLiteral("<br>") +
                              changes.join(QStringLiteral("<br>")),
                          tr("Ja"), tr("Nein"));
        ask.exec();
        if (!ask.isYesClicked())
            return;
    }
    // Signals are blocked so that anythingChanged does not run on a half-applied set of paths; the
    // single call at the end reports them together.
    for (int i = 0; i < c_iEditorCount; ++i) {
        const QSignalBlocker block(m_pExternalEditorPathLineEdit[i]);
        m_pExternalEditorPathLineEdit[i]->setText(newPaths[i]);
    }
    // A slot without a name key keeps its name. The limit of 200 characters keeps a name from the
    // file from growing without bound in the check box label.
    for (int i = 0; i < c_iEditorCount; ++i)
        if (settings.contains(editorNameKey(i)))
            m_strExternalEditorName[i] = settings.value(editorNameKey(i)).toString().left(200);
    setEditorCheckBoxTexts();
    anythingChanged();
}
