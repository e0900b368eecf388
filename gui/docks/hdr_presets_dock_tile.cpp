// One preset tile: preview label, button column, binding to its file, the
// favourites file and the tile's own actions.

#include "gui/docks/hdr_presets_dock.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_statistic.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// The favourites file is a short list of paths; anything much larger is not ours.
constexpr qint64 c_iFavouritesLimit = 4LL << 20;

// Builds a preset's tile, ties it to the preset file and turns its button clicks into work on that
// preset. Each tile owns one post-processing object; setPresetFile loads it, and calculatePreview
// runs it on the shared preview image and shows the result in the label. Favourite marks live in
// one text file that is read again for each query and rewritten for each change, so tiles share
// them through the disk. Renaming, tagging, saving and reloading are done here, while copying,
// deleting and moving end in a signal that leaves the rest to its receiver.
QString TileTooltip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// The lines of the favourites file; a missing, refused or unreadable file
// reads as empty. "\n" and "\r\n" ends are both taken.
QStringList ReadFavourites()
{
    bool ok = false;
    const QString path = HDRPresetGroupBox::favouritesFilePath();
    if (!QFileInfo::exists(path))
        return {};
    // Reading is capped at c_iFavouritesLimit, 4 << 20 = 4194304 bytes. ok tells a failed read
    // from an empty file, and a NUL byte marks the content as something other than text.
    const QByteArray data = Helper::ReadCheckedFile(path, c_iFavouritesLimit, &ok);
    if (!ok || data.contains('\0'))
        return {};
    QStringList lines;
    // Taken by value, so chop works on a copy. "a\r\nb\n" splits into "a\r", "b" and "", and gives
    // the two lines a and b; the empty piece after the last line end is dropped below.
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

bool ContainsPath(const QStringList& lines, const QString& path)
{
    for (const QString& line : lines)
        if (HDRPresetGroupBox::samePresetPath(line, path))
            return true;
    return false;
}

} // namespace

int PresetPreviewBaseSize()
{
    return GUI::ScreenBaseSize();
}

// The save, rename, delete and search tag buttons are created only for an editable tile. Code that
// touches them has to test for null, as setPresetFile, setResetEnabled and hideButtons do.
HDRPresetGroupBox::HDRPresetGroupBox(QWidget* parent, bool editable)
    : QGroupBox(parent)
    , m_pPostProcessing(new CPostProcessing())
    , m_bEditable(editable)
{
    const int S = PresetPreviewBaseSize();
    const bool large = GUI::IsLargeScreen();

    m_pPreviewLabel = new HDRExposureLabel(this);
    // The size is fixed because calculatePreview passes the label's width and height on as the
    // target size. With S = 250 the label is 460 wide and 347 high, since 3 * 250 / 4 is cut to
    // 187.
    m_pPreviewLabel->setFixedSize(S + 210, 3 * S / 4 + 160);
    m_pPreviewLabel->m_bKeepHighlight = true;
    m_pPreviewLabel->m_iFrameWidth = 3;
    m_pPreviewLabel->setAlignment(Qt::AlignCenter);
    m_pPreviewLabel->setSelectionStyle(false);

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, 0);

    // QT_TR_NOOP only marks the text for translation; addButton does the lookup through tr when
    // the button is made.
    m_pFavouriteButton = addButton("PresetFavouriteUnselected", QT_TR_NOOP("Favourit"), false);
    m_pFavouriteButton->setCheckable(true);
    column->addWidget(m_pFavouriteButton);
    column->addSpacing(8);
    m_pCopyButton = addButton("PresetCopy", QT_TR_NOOP("Duplizieren"), false);
    column->addWidget(m_pCopyButton);
    m_pResetButton = addButton("PresetToDefault", QT_TR_NOOP("Zurücksetzen"), false);
    column->addWidget(m_pResetButton);
    if (editable) {
        m_pSaveButton = addButton("PresetSave", QT_TR_NOOP("Einstellungen speichern"), false);
        column->addWidget(m_pSaveButton);
        m_pRenameButton = addButton("PresetEdit", QT_TR_NOOP("Umbenennen"), false);
        column->addWidget(m_pRenameButton);
        m_pDeleteButton = addButton("PresetDelete", QT_TR_NOOP("Löschen"), false);
        column->addWidget(m_pDeleteButton);
        column->addSpacing(8);
        m_pSearchTagButton = addButton("PresetSearchTag", QT_TR_NOOP("Suchfilter setzen"), true);
        column->addWidget(m_pSearchTagButton);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_pPreviewLabel);
    layout->addLayout(column);

    setStyleSheet((large ? QStringLiteral("QGroupBox {  padding-top: 13px;  padding-bottom: -7px; }")
                         : QStringLiteral("QGroupBox {  padding-top: 10px;  padding-bottom: -7px; }")) +
                  QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 6px; }"));

    // labelClicked exists both as a slot without arguments and as a signal carrying the tile;
    // qOverload<>() picks the slot, which then emits the signal.
    connect(m_pPreviewLabel, &HDRExposureLabel::clicked, this, qOverload<>(&HDRPresetGroupBox::labelClicked));
    connect(m_pFavouriteButton, &QPushButton::clicked, this, &HDRPresetGroupBox::favouriteClicked);
    connect(m_pCopyButton, &QPushButton::clicked, this, &HDRPresetGroupBox::copyClicked);
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRPresetGroupBox::reloadButtonClicked);
    if (editable) {
        connect(m_pSaveButton, &QPushButton::clicked, this, &HDRPresetGroupBox::saveClicked);
        connect(m_pRenameButton, &QPushButton::clicked, this, &HDRPresetGroupBox::renameClicked);
        connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRPresetGroupBox::deleteClicked);
        connect(m_pSearchTagButton, &QPushButton::clicked, this, &HDRPresetGroupBox::tagClicked);
    }
}

HDRPresetGroupBox::~HDRPresetGroupBox()
{
    // The post-processing object is no Qt child of the tile, so it is deleted by hand. Buttons and
    // label go with their parent.
    delete m_pPostProcessing;
}

QPushButton* HDRPresetGroupBox::addButton(const char* icon, const char* tooltip, bool searchTagSize)
{
    auto* button = new GUI::CPushButton(this);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolTip(TileTooltip(tr(tooltip)));
    // On a large screen a button may grow to 26 pixels in height; the search tag button stays at
    // 18 on each screen.
    const bool tall = GUI::IsLargeScreen() && !searchTagSize;
    button->setMaximumSize(18, tall ? 26 : 18);
    return button;
}

// Binds the tile to a preset file and brings buttons, favourite mark and title in line with it. A
// failed load does not stop the binding: it is kept in m_bLoadFailed and the remaining steps still
// run.
void HDRPresetGroupBox::setPresetFile(const QString& path)
{
    // The marker in the path alone decides whether the preset counts as the user's own, and with
    // that whether the editing buttons are shown. The test is case-sensitive.
    m_bUserPreset = path.contains(QLatin1String("_vu_"));
    m_pFavouriteButton->show();
    for (QPushButton* b : {m_pRenameButton, m_pSearchTagButton, m_pSaveButton, m_pDeleteButton})
        if (b)
            b->setVisible(m_bUserPreset);
    setResetEnabled(false);

    // Has to come before Load, which takes no path of its own.
    m_pPostProcessing->SetFileName(path);
    // Links are not followed: a preset is a file of its own folder.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        m_pPostProcessing->m_strLoadError = tr("Die Voreinstellung %1 ist eine Verknüpfung.").arg(path);
        m_bLoadFailed = true;
    } else {
        m_bLoadFailed = !m_pPostProcessing->Load();
    }

    // setChecked does not emit clicked, so favouriteClicked does not run and the favourites file
    // is only read here, not written.
    m_pFavouriteButton->setChecked(isFavourite(path));
    updateFavouriteIcon();
    setTitle(m_pPostProcessing->GetCategoryDisplayName());
}

void HDRPresetGroupBox::setHighlighted(bool on)
{
    m_pPreviewLabel->setHighlighted(on);
}

void HDRPresetGroupBox::clearPreview()
{
    m_pPreviewLabel->clear();
}

// Reset and save are switched together: both make sense only while the settings differ from the
// file. Loading and saving therefore end with false.
void HDRPresetGroupBox::setResetEnabled(bool on)
{
    m_pResetButton->setEnabled(on);
    if (m_pSaveButton)
        m_pSaveButton->setEnabled(on);
}

void HDRPresetGroupBox::updateFavouriteIcon()
{
    m_pFavouriteButton->setIcon(QIcon::fromTheme(
        m_pFavouriteButton->isChecked() ? QStringLiteral("PresetFavourite") : QStringLiteral("PresetFavouriteUnselected")));
}

// setPresetFile later brings back the favourite button and, for a user preset, the editing
// buttons, but not copy and reset.
void HDRPresetGroupBox::hideButtons()
{
    for (QPushButton* b : {m_pFavouriteButton, m_pRenameButton, m_pResetButton, m_pSaveButton, m_pSearchTagButton,
                           m_pCopyButton, m_pDeleteButton})
        if (b)
            b->hide();
    m_pPreviewLabel->setSelectionStyle(false);
}

// Renders this preset into the shared working image and shows it in the label. Returns false, with
// the old picture left in place, when there is no series or preview image, when the image can't be
// set, when the run was cancelled or when the pixmap is null. The dock holds the preview image
// around this call.
bool HDRPresetGroupBox::calculatePreview(const bool* cancelled)
{
    CExposureSeries* const series = g_pExposureSeries;
    if (!series || !series->m_pPreview || series->m_iPreviewWidth <= 0 || series->m_iPreviewHeight <= 0)
        return false;
    m_pPostProcessing->SetExposureSeries(series);
    if (!SetPostProcessingImage(series->m_pPreview, series->m_iPreviewWidth, series->m_iPreviewHeight,
                                m_pPreviewLabel->width(), m_pPreviewLabel->height(), true))
        return false;
    m_pPostProcessing->Process(series->m_iWidth, series->m_iHeight, true);
    // Events can be handled while Process runs, and stopPreviewCalculation may set the flag then.
    // It is read before the label is touched, so a stopped run shows nothing. A null pointer means
    // the run can't be cancelled.
    if (cancelled && *cancelled)
        return false;
    const QPixmap pixmap = CreatePostProcessingPixmap(false, true);
    if (pixmap.isNull())
        return false;
    m_pPreviewLabel->setPixmap(pixmap);
    return true;
}

// Shows what the working image holds now, without processing anything. It fits this tile only as
// long as this tile's preset was the last one rendered.
void HDRPresetGroupBox::updatePreviewImage()
{
    const QPixmap pixmap = CreatePostProcessingPixmap(false, true);
    if (!pixmap.isNull())
        m_pPreviewLabel->setPixmap(pixmap);
}

// ---- Favourites ----------------------------------------------------------------------

QString HDRPresetGroupBox::favouritesFilePath()
{
    // The file name is appended without a separator, so the folder has to end with one.
    const QString folder = g_pMainWindow ? g_pMainWindow->getUserDataPath() : Helper::GetUserFolder();
    return folder + QStringLiteral("favourites.ini");
}

bool HDRPresetGroupBox::samePresetPath(const QString& a, const QString& b)
{
    // Exact, case-sensitive comparison without cleaning the paths: "p/A" and "p/a" are two
    // presets. Lookup, adding and removal all go through here, so they agree on what counts as
    // equal.
    return a == b;
}

bool HDRPresetGroupBox::isFavourite(const QString& path)
{
    return !path.isEmpty() && ContainsPath(ReadFavourites(), path);
}

// Reads the whole list, changes it and writes it back. Returns true when the file holds the wanted
// state, also when the path was already listed and nothing had to be written.
bool HDRPresetGroupBox::updateFavourites(bool add, const QString& path)
{
    // The file keeps one path per line, so a path with a line break would come back as two
    // entries.
    if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return false;
    QStringList lines = ReadFavourites();
    if (add) {
        if (ContainsPath(lines, path))
            return true;
        lines.append(path);
    } else {
        // Removes each matching line, so duplicates in the file go as well.
        lines.removeIf([&path](const QString& line) { return samePresetPath(line, path); });
    }
    // Never written into a device, pipe or folder in the file's place.
    const QString target = favouritesFilePath();
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        return false;
    // Written beside and renamed over the old file: a failed write keeps every mark.
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    return Helper::SaveFileSafely(target, text);
}

// ---- Actions -------------------------------------------------------------------------

void HDRPresetGroupBox::countUsage(const char* key) const
{
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
        g_pMainWindow->m_pHDRStatistic->count(QString::fromLatin1(key), 1);
}

// Returns true without asking when there is no options window or its check box is off; callers
// treat that as a yes.
bool HDRPresetGroupBox::askQuestion(const QString& title, const QString& text)
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    if (!options || !options->m_pAutoSafeBoxCheckBox->isChecked())
        return true;
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

QString HDRPresetGroupBox::inputText(const QString& title, const QString& label, const QString& text)
{
    HDRInputDialog dialog(this, title, label, text, tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(
        GUI::IsLargeScreen()
            ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
            : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // A null string is kept for a cancelled dialog. An accepted empty field is turned into an
    // empty string that is not null, so callers test isNull, not isEmpty.
    return dialog.textValue().isNull() ? QStringLiteral("") : dialog.textValue();
}

void HDRPresetGroupBox::labelClicked()
{
    emit labelClicked(this);
}

void HDRPresetGroupBox::tagClicked()
{
    const QString tag = inputText(tr("Suchfilter setzen"), tr("Vergeben Sie einen Suchfilter für diese Voreinstellung."),
                                  m_pPostProcessing->GetSearchTag());
    // Only cancelling stops here; an accepted empty text goes on and replaces the old tag.
    if (tag.isNull())
        return;
    m_pPostProcessing->SetSearchTag(tag);
    m_pPostProcessing->Save(false);
    setResetEnabled(false);
    // The dock builds its tag list from the presets, so it is refilled after the new tag is set.
    if (g_pPresetsDock)
        g_pPresetsDock->FillFilterTagComboBoxFromPresets();
}

void HDRPresetGroupBox::renameClicked()
{
    const QString name = inputText(tr("Voreinstellung umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                                   m_pPostProcessing->GetDisplayName());
    if (name.isNull())
        return;
    countUsage("m_iPresetRenamed");
    // Only the display name changes. The file name stays, so a favourite mark, which is stored by
    // path, remains valid.
    m_pPostProcessing->SetDisplayName(name);
    m_pPostProcessing->Save(false);
    setTitle(m_pPostProcessing->GetCategoryDisplayName());
    setResetEnabled(false);
}

void HDRPresetGroupBox::reloadButtonClicked()
{
    reloadClicked(true, true);
}

// Loads the preset from its file again, after a question if askforreload is set. Refusing leaves
// everything as it was.
void HDRPresetGroupBox::reloadClicked(bool bForceUpdate, bool askforreload)
{
    if (askforreload &&
        !askQuestion(tr("Voreinstellung zurücksetzen"),
                     tr("Soll die Voreinstellung \"%1\" wirklich zurückgesetzt werden?")
                         .arg(m_pPostProcessing->GetDisplayName())))
        return;
    // For a link the || stops before Load, so the file is not read and the tile counts as failed,
    // as in setPresetFile.
    m_bLoadFailed = QFileInfo(m_pPostProcessing->GetFileName()).isSymLink() || !m_pPostProcessing->Load();
    m_pPostProcessing->m_bForceUpdate = bForceUpdate;
    setResetEnabled(false);
    // The same signal as a click on the preview, so receivers handle the reloaded preset like a
    // newly chosen one.
    emit labelClicked(this);
    setHighlighted(true);
}

void HDRPresetGroupBox::saveClicked()
{
    m_pPostProcessing->Save(false);
    setResetEnabled(false);
}

void HDRPresetGroupBox::favouriteClicked()
{
    // A checkable button changes its state before clicked is emitted, so isChecked is already the
    // new state: checked adds the path, unchecked removes it.
    updateFavourites(m_pFavouriteButton->isChecked(), m_pPostProcessing->GetFileName());
    updateFavouriteIcon();
    emit favouritePresetClicked(this);
}

// Only asks for the name and counts the use; the receiver of the signal makes the copy. For a
// preset named X the proposal is "X (Kopie)", with the word in brackets translated.
void HDRPresetGroupBox::copyClicked()
{
    const QString proposed = m_pPostProcessing->GetDisplayName() + QStringLiteral(" (") + tr("Kopie") +
                             QStringLiteral(")");
    const QString name = inputText(tr("Voreinstellung kopieren"), tr("Vergeben sie einen Namen:"), proposed);
    if (name.isNull())
        return;
    countUsage("m_iPresetCreated");
    emit copyPresetClicked(this, name);
}

void HDRPresetGroupBox::deleteClicked()
{
    if (!askQuestion(tr("Voreinstellung löschen"), tr("Soll die Voreinstellung \"%1\" wirklich gelöscht werden?")
                                                        .arg(m_pPostProcessing->GetDisplayName())))
        return;
    // The mark is removed while the tile still knows its file name. The signal comes last, since
    // its receiver carries out the deletion.
    updateFavourites(false, m_pPostProcessing->GetFileName());
    countUsage("m_iPresetDeleted");
    emit deletePresetClicked(this);
}

// Moving up and moving down are counted under the same key; the new order is left to the signal's
// receiver.
void HDRPresetGroupBox::moveUpClicked()
{
    countUsage("m_iPresetResorted");
    emit movePresetUpClicked(this);
}

void HDRPresetGroupBox::moveDownClicked()
{
    countUsage("m_iPresetResorted");
    emit movePresetDownClicked(this);
}
