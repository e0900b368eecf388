// The presets dock: its construction from the three preset sources, the
// category buttons, the search filter and the layout of the tiles.

#include "gui/docks/hdr_presets_dock.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_paths.h"
#include "foundation/file_helpers.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_statistic.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>

// Set in the constructor once the tiles are loaded. The destructor clears it only if it still
// points to the dock being destroyed, so another dock that has taken the place stays registered.
HDRPresetsDockWidget* g_pPresetsDock = nullptr;

namespace {

// The key is compared with a preset's stored category and so stays untranslated. The label is only
// marked for translation here and goes through tr() when its button is created.
struct SCategory
{
    const char* key;
    const char* label;
};

// Buttons 0 .. 10 and their rows (two per row, the favourites alone).
const SCategory c_aCategories[] = {
    {"", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Alle")},
    {"user", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Benutzer")},
    {"natural", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Natürlich")},
    {"color", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Farben")},
    {"monochrome", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Monochrome")},
    {"3d", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "3D")},
    {"landscape", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Landschaft")},
    {"glow", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Leuchten")},
    {"contrast", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Kontrast")},
    {"spotlight", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Spoitlight")},
    {"favourites", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Favouriten")},
};

QString Tooltip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// " <ms> ms - <text>" on standard output, then a new time stamp.
void TimingLine(double* stamp, const char* text)
{
    std::printf(" %d ms - %s\n", int(MP_GetElapsedMs(*stamp)), text);
    // Flushed so that the line appears at once even when the output is buffered. The new stamp is
    // taken afterwards, which keeps the printing out of the next measurement.
    std::fflush(stdout);
    *stamp = MP_GetTimestamp();
}

QStringList PresetFiles(const QString& folder, const QString& filter)
{
    // Returns bare file names sorted by name, so callers put the folder in front. A missing folder
    // gives an empty list.
    return QDir(folder).entryList(QStringList{filter}, QDir::Files, QDir::Name);
}

} // namespace

// ---- _QPushButton ------------------------------------------------------------------

_QPushButton::_QPushButton(QWidget* parent, const QString& label, const QString& key)
    : QPushButton(label, parent)
    , m_strKey(key)
    , m_strLabel(label)
{
}

_QPushButton::~_QPushButton() = default;

// ---- Construction ----------------------------------------------------------------------

HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // The timer repeats until it is stopped, and each timeout runs createOnePreview().
    m_PreviewTimer.setSingleShot(false);
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setContentsMargins(5, 11, 5, 11);
    // The tiles decide the width, not the base's fixed contents width.
    m_pContentWidget->setMinimumWidth(0);
    m_pContentWidget->setMaximumWidth(QWIDGETSIZE_MAX);
    // The outer area shows no scroll bars; only the inner area around the tiles scrolls, so the
    // filter buttons stay in place.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString sheet =
        QStringLiteral("QScrollArea { background-color: transparent; border: 0px solid #STYLE_MAINCOLOR-2; }");
    m_pScrollArea->setStyleSheet(g_pMainWindow ? g_pMainWindow->resolveStyleSheet(sheet, 0)
                                               : GUI::ResolveStyleSheet(sheet));
    setMinimumHeight(300);

    // Built before the tiles, because the counting and filtering at the end of the constructor
    // need its buttons, line edit and tag combo.
    m_pFilterWidget = createFilterWidget();
    m_pContentLayout->addWidget(m_pFilterWidget);

    m_pPresetScrollArea = new QScrollArea();
    m_pPresetScrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPresetScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPresetScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pPresetScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* tiles = new QWidget();
    m_pPresetGridLayout = new QGridLayout(tiles);
    m_pPresetGridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPresetGridLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pPresetGridLayout->setContentsMargins(2, 2, 2, 2);
    m_pPresetGridLayout->setSpacing(5);
    // The layout is already set at this point; a widget that gets its layout only after
    // setWidget() would not become visible.
    m_pPresetScrollArea->setWidget(tiles);
    m_pContentLayout->addWidget(m_pPresetScrollArea);

    double stamp = MP_GetTimestamp();
    const QString systemFolder = Helper::GetSettingsFolder();
    // The pattern becomes "tarvopp_v3_*.ini". User presets have "vu" in place of "v3", so neither
    // search finds the other's files.
    const QStringList system = PresetFiles(systemFolder, QStringLiteral("tarvopp_v%1_*.ini").arg(3));
    TimingLine(&stamp, "System getPresetsFromFolder");
    // Tiles are shown in the order they are added: system presets, then add-ons, then the user's.
    // System presets are added as not editable.
    for (const QString& name : system)
        addPresetGroupBox(systemFolder + name, false);
    TimingLine(&stamp, "System CreatePresetGroupBoxes");

    if (g_pMainWindow) {
        const QString addonFolder = g_pMainWindow->getUserDataPath() + QStringLiteral("Addons/settings/");
        // Prefixes of two slots may match the same file. It is added once, for the first active
        // slot that finds it.
        QStringList seen;
        for (int slot = 0; slot < HDRMainWindow::c_iAddonCount; ++slot) {
            const QString prefix = g_pMainWindow->getAddonPresetPrefix(slot);
            // An empty prefix would turn the pattern into "*.ini" and match every preset in the
            // add-on folder.
            if (!g_pMainWindow->isAddonActive(slot) || prefix.isEmpty())
                continue;
            for (const QString& name : PresetFiles(addonFolder, prefix + QStringLiteral("*.ini"))) {
                const QString path = addonFolder + name;
                if (seen.contains(path))
                    continue;
                addPresetGroupBox(path, true);
                seen.append(path);
            }
            const QByteArray line = (QStringLiteral("Addon ") + g_pMainWindow->getAddonName(slot) +
                                     QStringLiteral(" CreatePresetGroupBoxes"))
                                        .toUtf8();
            TimingLine(&stamp, line.constData());
        }
    }

    const QString userFolder = Helper::GetUserFolder();
    const QStringList user = PresetFiles(userFolder, QStringLiteral("tarvopp_vu_*.ini"));
    TimingLine(&stamp, "User getPresetsFromFolder");
    for (const QString& name : user)
        addPresetGroupBox(userFolder + name, true);
    TimingLine(&stamp, "User CreatePresetGroupBoxes");

    // The parent's slots of the same signatures (the main window, or any
    // window that offers them).
    if (parent) {
        // The parent is known only as a QWidget, so its slots are looked up by signature;
        // connecting to a missing one would fail with a runtime warning. The two overloads are
        // tested separately, and a parent may have either, both or none.
        const QMetaObject* meta = parent->metaObject();
        if (meta->indexOfSlot("updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*)") >= 0)
            connect(this, SIGNAL(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*)), parent,
                    SLOT(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*)), Qt::DirectConnection);
        if (meta->indexOfSlot("updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*,bool)") >= 0)
            connect(this, SIGNAL(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*,bool)), parent,
                    SLOT(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*,bool)), Qt::DirectConnection);
    }
    connect(&m_PreviewTimer, &QTimer::timeout, this, &HDRPresetsDockWidget::createOnePreview);
    TimingLine(&stamp, "Connect");

    // Needs all tiles loaded, since the entries are collected from their search tags.
    FillFilterTagComboBoxFromPresets();
    TimingLine(&stamp, "FillFilterTagComboBoxFromPresets");
    g_pPresetsDock = this;
    resetLabelHighlights();
    TimingLine(&stamp, "resetLabelHighlights");
    EnableFilterButtons();
    TimingLine(&stamp, "EnableFilterButtons");
    // Computes which tiles belong to the checked category. While m_bFirstVisibleRun is still set
    // nothing is laid out; resizeEvent() arranges the tiles later.
    setAllVisibleStates();
    TimingLine(&stamp, "ActivateFirstPresetInCategory");
}

HDRPresetsDockWidget::~HDRPresetsDockWidget()
{
    const double stamp = MP_GetTimestamp();
    // Stopped first, so that no timeout can start a preview while the tiles are being destroyed.
    m_PreviewTimer.stop();
    // The tiles are deleted here and not left to their parent widget, so they are gone before
    // ReleasePostProcessingImages() runs. Deleting a child also removes it from its parent, so it
    // is not deleted twice.
    for (int i = int(m_vPresetGroupBoxes.size()) - 1; i >= 0; --i)
        delete m_vPresetGroupBoxes[i];
    m_vPresetGroupBoxes.clear();
    ReleasePostProcessingImages();
    std::printf("~HDRPresetsDockWidget: %d ms\n", int(MP_GetElapsedMs(stamp)));
    std::fflush(stdout);
    if (g_pPresetsDock == this)
        g_pPresetsDock = nullptr;
}

void HDRPresetsDockWidget::infoText(QString& text)
{
    // Put together at each call, so the text follows the translation installed at that time.
    m_strInfoText = tr("HDRPresetsDockWidget tarvo") + tr("HDRPresetsDockWidget PresetCombiner") +
                    tr("HDRPresetsDockWidget PresetImportExport") + QStringLiteral("</br>");
    text = m_strInfoText;
}

// Builds the upper part of the dock from top to bottom. The order of the category() calls fixes
// the button indexes, because addFilterButton() appends to the list; other methods count on index
// 0 being "Alle" and on the indexes matching the table.
QWidget* HDRPresetsDockWidget::createFilterWidget()
{
    const bool large = GUI::IsLargeScreen();
    const int S = PresetPreviewBaseSize();
    const int rowHeight = large ? 32 : 24;
    const int gap = large ? 4 : 2;
    auto* widget = new QWidget();
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(1);
    column->setSizeConstraint(QLayout::SetFixedSize);
    // Adds the row to the column at once. A negative spacing leaves the style's default in place.
    auto newRow = [column](int spacing = 2) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        if (spacing >= 0)
            row->setSpacing(spacing);
        column->addLayout(row);
        return row;
    };
    auto category = [this, widget](int i, int height) {
        return addFilterButton(widget, tr(c_aCategories[i].label), QString::fromLatin1(c_aCategories[i].key), height);
    };

    QHBoxLayout* row = newRow();
    row->addWidget(category(0, large ? 28 : 24));
    row->addWidget(category(1, large ? 28 : 24));
    column->addSpacing(gap);
    // Runs with i = 2, 4, 6 and 8 and so makes the rows (2, 3) to (8, 9). A height of -1 selects
    // the default in addFilterButton().
    for (int i = 2; i <= 8; i += 2) {
        row = newRow();
        row->addWidget(category(i, -1));
        row->addWidget(category(i + 1, -1));
    }
    column->addSpacing(gap);
    row = newRow();
    _QPushButton* favourites = category(10, -1);
    row->addWidget(favourites);
    // The favourites button was appended last, so with the 11 categories this is 10. Its tiles are
    // chosen by isFavourite() and not by category, which is why other methods treat this index
    // apart.
    m_iFavouritesIndex = int(m_vFilterButtons.size()) - 1;
    // The width is already valid although nothing has been shown, because addFilterButton() fixed
    // it.
    const int buttonWidth = m_vFilterButtons[0]->width();
    // Spans two category buttons and the spacing of 2 between them: with a button width of 226 it
    // is 454.
    favourites->setFixedWidth(2 * buttonWidth + 2);
    favourites->setFixedHeight(rowHeight);
    favourites->setIcon(QIcon::fromTheme(QStringLiteral("PresetFavourite")));

    column->addSpacing(gap);
    row = newRow();
    row->setAlignment(Qt::AlignLeft);
    auto iconButton = [widget, rowHeight](const char* icon, const QString& tooltip, int width) {
        auto* b = new GUI::CPushButton(widget);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        b->setToolTip(Tooltip(tooltip));
        b->setFixedSize(width, rowHeight);
        return b;
    };
    // The three widths fill the same line as the favourites button: (w - 17) + 32 + (w - 17) plus
    // two spacings of 2 makes 2w + 2.
    m_pGalleryButton = iconButton("Gallery", tr("tooltip Galerie erstellen"), buttonWidth - 17);
    m_pPresetBrowserButton = iconButton("HDRBrowser", tr("tooltip PresetBrowser erstellen"), 32);
    m_pCombineButton = iconButton("PresetCombiner", tr("tooltip Votreinstellungen kombinieren"), buttonWidth - 17);
    connect(m_pCombineButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::combineButtonClicked);
    connect(m_pGalleryButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::galleryButtonClicked);
    connect(m_pPresetBrowserButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::presetBrowserButtonClicked);
    row->addWidget(m_pGalleryButton);
    row->addWidget(m_pPresetBrowserButton);
    row->addWidget(m_pCombineButton);

    row = newRow();
    row->setAlignment(Qt::AlignLeft);
    auto* importButton = new QPushButton(tr("Preset Import"), widget);
    importButton->setToolTip(Tooltip(tr("Tooltip Preset Import")));
    importButton->setFixedSize(buttonWidth - 17, rowHeight);
    GUI::CPushButton* shop = iconButton("ShopPage", tr("Tooltip Shop"), 32);
    connect(shop, &QPushButton::clicked, this, &HDRPresetsDockWidget::shopButtonClicked);
    auto* exportButton = new QPushButton(tr("Preset Export"), widget);
    exportButton->setToolTip(Tooltip(tr("Tooltip Preset Export")));
    exportButton->setFixedSize(buttonWidth - 17, rowHeight);
    connect(importButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::importButtonClicked);
    connect(exportButton, &QPushButton::clicked, this, &HDRPresetsDockWidget::exportButtonClicked);
    row->addWidget(importButton);
    row->addWidget(shop);
    row->addWidget(exportButton);

    row = newRow(-1);
    m_pSearchLineEdit = new GUI::CLineEdit(1, QStringLiteral("LineeditSearch"), widget);
    m_pSearchLineEdit->setToolTip(Tooltip(tr("Tooltip PP Preset Suchfilter")));
    m_pSearchLineEdit->setMaxLength(100);
    m_pSearchLineEdit->setFixedSize(S / 2 + 126, rowHeight);
    m_pSearchLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Line edit and tag combo drive each other: a new text selects the matching entry, and a
    // chosen entry sets the text.
    connect(m_pSearchLineEdit, &QLineEdit::textChanged, this, &HDRPresetsDockWidget::updateSearchFilterList);
    // Created as a child of the dock; adding it to the row makes it a child of the filter widget.
    m_pFilterTagComboBox = new GUI::CComboBox(this, false);
    m_pFilterTagComboBox->setToolTip(Tooltip(tr("Tooltip PP Preset SearchTag Combobox")));
    m_pFilterTagComboBox->setMaxVisibleItems(20);
    m_pFilterTagComboBox->setFixedSize(S / 2 + 127, rowHeight);
    connect(m_pFilterTagComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPresetsDockWidget::filterTagComboBoxIndexChanged);
    row->addWidget(m_pSearchLineEdit);
    row->addWidget(m_pFilterTagComboBox);
    return widget;
}

_QPushButton* HDRPresetsDockWidget::addFilterButton(QWidget* parent, const QString& label, const QString& key,
                                                     int heightParameter)
{
    const int L = GUI::IsLargeScreen() ? 1 : 0;
    auto* button = new _QPushButton(parent, label, key);
    button->setFixedWidth(PresetPreviewBaseSize() / 2 + 126);
    button->setCheckable(true);
    // The list is still empty for the first button, so "Alle" starts checked and the others do
    // not.
    button->setChecked(m_vFilterButtons.isEmpty());
    if (MP_GetDebugOutput())
        std::printf(" Create Preset Category: %s\n", label.toUtf8().constData());
    // Large screens add 10: a parameter of 28 gives 38 there, and -1 gives 30. On small screens 24
    // stays 24 and -1 gives 20.
    button->setFixedHeight(heightParameter > 0 ? heightParameter + 10 * L : 20 + 10 * L);
    // Selects the overload without arguments, which finds the button through sender().
    connect(button, &QPushButton::clicked, this, qOverload<>(&HDRPresetsDockWidget::filterButtonClicked));
    // Labels and buttons are parallel lists; getCheckedFilterLabel() uses one index for both, so
    // they must be appended together.
    m_lstCategoryLabels.append(label);
    m_vFilterButtons.append(button);
    return button;
}

// ---- Tiles -----------------------------------------------------------------------------

HDRPresetGroupBox* HDRPresetsDockWidget::addPresetGroupBox(const QString& path, bool editable)
{
    // The tile becomes a child of the widget that carries the grid, but enters the grid only in
    // arrangePresetGroupBoxes().
    auto* tile = new HDRPresetGroupBox(m_pPresetGridLayout->parentWidget(), editable);
    // Kept hidden until then; outside the layout, a visible tile would lie unplaced over the
    // others.
    tile->hide();
    tile->setToolTip(Tooltip(tr("tooltip Preset Groupbox")));
    tile->setPresetFile(path);
    // Slots run in the order they were connected, so the clicked preset is reported first and the
    // highlights are reset after that.
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::labelClicked);
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::resetLabelHighlights);
    connect(tile, &HDRPresetGroupBox::favouritePresetClicked, this, &HDRPresetsDockWidget::favouritePresetClicked);
    connect(tile, &HDRPresetGroupBox::copyPresetClicked, this, &HDRPresetsDockWidget::copyPresetClicked);
    connect(tile, &HDRPresetGroupBox::deletePresetClicked, this, &HDRPresetsDockWidget::deletePresetClicked);
    connect(tile, &HDRPresetGroupBox::movePresetUpClicked, this, &HDRPresetsDockWidget::movePresetUpClicked);
    connect(tile, &HDRPresetGroupBox::movePresetDownClicked, this, &HDRPresetsDockWidget::movePresetDownClicked);
    // Later tiles take the size of the first. The columns then line up, and
    // arrangePresetGroupBoxes() can work out their number from the first tile alone.
    if (!m_vPresetGroupBoxes.isEmpty()) {
        const QSize first = m_vPresetGroupBoxes.first()->sizeHint();
        tile->setFixedSize(first);
    }
    m_vPresetGroupBoxes.append(tile);
    return tile;
}

HDRPresetGroupBox* HDRPresetsDockWidget::getHighlightedPreset() const
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_pPreviewLabel->m_bHighlighted)
            return tile;
    return nullptr;
}

// Gives null for an index outside the list, so callers can pass one unchecked and test the result.
HDRPresetGroupBox* HDRPresetsDockWidget::getPresetGroupBox(int index) const
{
    return index >= 0 && index < m_vPresetGroupBoxes.size() ? m_vPresetGroupBoxes[index] : nullptr;
}

QString HDRPresetsDockWidget::getCheckedFilterLabel() const
{
    // Stays empty when no button is checked; if several were, the last one would win.
    QString label;
    for (int i = 0; i < m_vFilterButtons.size(); ++i)
        if (m_vFilterButtons[i]->isChecked())
            label = m_lstCategoryLabels.value(i);
    return label;
}

// ---- Category buttons ----------------------------------------------------------------

bool HDRPresetsDockWidget::isFilterChecked(int index) const
{
    // The range test also covers a negative favourites index, so callers need not check it.
    return index >= 0 && index < m_vFilterButtons.size() && m_vFilterButtons[index]->isChecked();
}

// Counts the tiles a button would show, ignoring the search text. Presets that failed to load
// count nowhere. One preset can count for "Alle", for its category and for the favourites, so the
// numbers do not add up to the total. The index must be a valid button index.
int HDRPresetsDockWidget::countForButton(int index) const
{
    int n = 0;
    for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        if (tile->m_bLoadFailed)
            continue;
        if (index == 0)
            ++n;
        else if (index == m_iFavouritesIndex)
            n += HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFileName()) ? 1 : 0;
        else
            n += tile->m_pPostProcessing->GetCategory() == m_vFilterButtons[index]->m_strKey ? 1 : 0;
    }
    return n;
}

void HDRPresetsDockWidget::EnableFilterButtons()
{
    // Starts at 1, so "Alle" is never disabled here, even with no preset loaded.
    for (int i = 1; i < m_vFilterButtons.size(); ++i)
        if (i != m_iFavouritesIndex)
            m_vFilterButtons[i]->setEnabled(countForButton(i) > 0);
    if (m_iFavouritesIndex >= 0)
        m_vFilterButtons[m_iFavouritesIndex]->setEnabled(countForButton(m_iFavouritesIndex) > 0);
    updateFilterButtonTexts();
}

void HDRPresetsDockWidget::updateFilterButtonTexts()
{
    for (int i = 0; i < m_vFilterButtons.size(); ++i) {
        _QPushButton* button = m_vFilterButtons[i];
        const int n = m_vPresetGroupBoxes.isEmpty() ? 0 : countForButton(i);
        // Built from the stored label and not from the shown text, or each update would add
        // another number. "Farben" with 12 presets reads "Farben: 12", and with none just
        // "Farben".
        button->setText(n < 1 ? button->m_strLabel : button->m_strLabel + QStringLiteral(": %1").arg(n));
    }
}

void HDRPresetsDockWidget::FillFilterTagComboBoxFromPresets()
{
    // The two empty entries stand for the fixed combo rows 0 and 1, so that an index means the
    // same in the list and in the combo. Each later append must go to both.
    m_lstSearchTags = {QString(), QString()};
    // Clearing and filling change the current index; unblocked, that would set the search text and
    // filter the tiles.
    const QSignalBlocker block(m_pFilterTagComboBox);
    m_pFilterTagComboBox->clear();
    m_pFilterTagComboBox->addItem(tr("SearchTag Benutzer"));
    m_pFilterTagComboBox->addItem(tr("SearchTag leer"));
    // With Unicode properties umlauts count as letters, so "Grün-Blau" splits into "Grün" and
    // "Blau" and not within "Grün".
    static const QRegularExpression nonWord(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    for (const HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        const QString tag = tile->m_pPostProcessing->GetSearchTag();
        if (tag.isEmpty())
            continue;
        // The whole tag comes first, then its words, each only once: "Glow Soft" adds "Glow Soft",
        // "Glow" and "Soft". For a tag of one word the loop below finds it already present.
        if (!m_lstSearchTags.contains(tag)) {
            m_lstSearchTags.append(tag);
            m_pFilterTagComboBox->addItem(QIcon::fromTheme(QStringLiteral("AddonItem")), tag);
        }
        for (const QString& part : tag.split(nonWord, Qt::SkipEmptyParts))
            if (!m_lstSearchTags.contains(part)) {
                m_lstSearchTags.append(part);
                m_pFilterTagComboBox->addItem(QIcon::fromTheme(QStringLiteral("AddonItemPart")), part);
            }
    }
    // Row 1 is the entry for an empty search, which updateSearchFilterList() also selects when
    // there is no text.
    m_pFilterTagComboBox->setCurrentIndex(1);
}

// Works out m_bVisible for every tile in two passes: the category decides first, then the search
// text can only take tiles away. The tiles are hidden at the start, and arrangePresetGroupBoxes()
// shows those that remain.
void HDRPresetsDockWidget::setAllVisibleStates()
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->hide();
    const bool all = isFilterChecked(0);
    // "Alle" takes precedence over the favourites, and the favourites over the other categories.
    const bool favourites = !all && isFilterChecked(m_iFavouritesIndex);
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        bool visible = !tile->m_bLoadFailed;
        if (visible && favourites) {
            visible = HDRPresetGroupBox::isFavourite(tile->m_pPostProcessing->GetFileName());
        } else if (visible && !all) {
            // Hidden unless a checked button's key equals the preset's category, so with no button
            // checked nothing is shown.
            visible = false;
            for (int i = 1; i < m_vFilterButtons.size(); ++i)
                if (i != m_iFavouritesIndex && m_vFilterButtons[i]->isChecked() &&
                    m_vFilterButtons[i]->m_strKey == tile->m_pPostProcessing->GetCategory())
                    visible = true;
        }
        tile->m_bVisible = visible;
    }
    const QString search = m_pSearchLineEdit->text();
    // A tile stays if the text occurs in its category's display name or in its search tag,
    // ignoring case. An empty text skips the pass.
    if (!search.isEmpty())
        for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
            if (!tile->m_pPostProcessing->GetCategoryDisplayName().contains(search, Qt::CaseInsensitive) &&
                !tile->m_pPostProcessing->GetSearchTag().contains(search, Qt::CaseInsensitive))
                tile->m_bVisible = false;
    if (!m_bFirstVisibleRun)
        arrangePresetGroupBoxes();
    m_bFirstVisibleRun = false;
}

void HDRPresetsDockWidget::filterButtonClicked()
{
    // Called directly and not through a signal, sender() is null, and the other overload then only
    // filters again.
    filterButtonClicked(qobject_cast<QPushButton*>(sender()));
}

void HDRPresetsDockWidget::filterButtonClicked(QPushButton* button)
{
    // Choosing a category drops the search. "Alle" must keep it, because updateSearchFilterList()
    // clicks that button while the user is typing.
    if (button && button != m_vFilterButtons[0])
        clearSearchFilter();
    // Keeps exactly one button checked. The clicked button is set as well, since a click on a
    // checked one has just unchecked it. setChecked() does not emit clicked(), so the slot is not
    // entered again.
    if (button)
        for (_QPushButton* b : m_vFilterButtons)
            b->setChecked(b == button);
    setAllVisibleStates();
    if (!button)
        return;
    // The active preset changes only when the filter has hidden it or none is highlighted;
    // otherwise the view just scrolls to it.
    const HDRPresetGroupBox* highlighted = getHighlightedPreset();
    if (!highlighted || !highlighted->m_bVisible)
        activateFirstVisiblePreset();
    else
        ensureHighlightedPresetVisible();
}

void HDRPresetsDockWidget::activateFirstVisiblePreset()
{
    // updateSearchFilterList() clears this flag around its click on "Alle", so that typing a
    // search text does not switch the active preset.
    if (!m_bActivateOnFilter)
        return;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        if (!tile->m_bVisible)
            continue;
        resetCalculatedStates();
        // The old highlight has to go before the new one is set, because getHighlightedPreset()
        // returns the first highlighted tile. When no tile is visible, this point is not reached
        // and the old preset stays active.
        resetLabelHighlights();
        tile->setHighlighted(true);
        emit updatePostProcessing(tile->m_pPostProcessing, tile);
        ensureHighlightedPresetVisible();
        return;
    }
}

void HDRPresetsDockWidget::ensureHighlightedPresetVisible()
{
    if (m_vPresetGroupBoxes.isEmpty())
        return;
    // Falls back to the first tile when no visible one is highlighted.
    HDRPresetGroupBox* target = m_vPresetGroupBoxes.first();
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        if (tile->m_bVisible && tile->m_pPreviewLabel->m_bHighlighted) {
            target = tile;
            break;
        }
    m_pPresetScrollArea->ensureWidgetVisible(target, 50, 50);
}

void HDRPresetsDockWidget::clearSearchFilter()
{
    {
        // Unblocked, clear() would run updateSearchFilterList() and filter with the old category
        // still checked. The caller filters itself once the buttons are set.
        const QSignalBlocker block(m_pSearchLineEdit);
        m_pSearchLineEdit->clear();
    }
    GUI::SetCurrentIndex(m_pFilterTagComboBox, 1, true);
}

void HDRPresetsDockWidget::updateSearchFilterList()
{
    const QString text = m_pSearchLineEdit->text();
    // A search covers all categories, so the first typed character switches to "Alle". click()
    // runs filterButtonClicked() before it returns, so the flag can be set again right after it.
    if (!isFilterChecked(0) && !text.isEmpty()) {
        m_bActivateOnFilter = false;
        m_vFilterButtons[0]->click();
        m_bActivateOnFilter = true;
    }
    // Row 1 stands for no text, row 0 for a text that is no known tag, and from 2 on the rows are
    // tags. With "Glow" as the only tag, typing "Glo" selects row 0 and "Glow" row 2.
    int item = 1;
    if (!text.isEmpty()) {
        item = 0;
        for (int i = 2; i < m_lstSearchTags.size(); ++i)
            if (m_lstSearchTags[i] == text) {
                item = i;
                break;
            }
    }
    // This must not run filterTagComboBoxIndexChanged(): rows 0 and 1 hold empty tags, and row 0
    // would wipe the text being typed.
    GUI::SetCurrentIndex(m_pFilterTagComboBox, item, true);
    setAllVisibleStates();
}

void HDRPresetsDockWidget::filterTagComboBoxIndexChanged(int index)
{
    // Rows 0 and 1 hold empty tags, so choosing either clears the search. The text change then
    // starts the filtering.
    if (index >= 0 && index < m_lstSearchTags.size())
        m_pSearchLineEdit->setText(m_lstSearchTags[index]);
}

void HDRPresetsDockWidget::scrollToEnd()
{
    m_pPresetScrollArea->horizontalScrollBar()->setValue(m_pPresetScrollArea->horizontalScrollBar()->maximum());
    m_pPresetScrollArea->verticalScrollBar()->setValue(m_pPresetScrollArea->verticalScrollBar()->maximum());
}

// ---- Layout ----------------------------------------------------------------------------

void HDRPresetsDockWidget::arrangePresetGroupBoxes()
{
    if (m_vPresetGroupBoxes.isEmpty())
        return;
    // All tiles leave the grid first, since a changed width or filter can move each of them to
    // another cell.
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        m_pPresetGridLayout->removeWidget(tile);
    const int dockWidth = width();
    const int dockHeight = height();
    const bool floating = isFloating();
    int columns = 1;
    // Docked there is one column. Floating, the first tile's width plus 8 decides: a dock 900 wide
    // with tiles of 282 gives 900 / 290 = 3. The lower bound of 1 also keeps the division below
    // valid.
    if (floating)
        columns = std::max(1, dockWidth / (m_vPresetGroupBoxes.first()->sizeHint().width() + 8));
    int n = 0;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes) {
        if (!tile->m_bVisible)
            continue;
        tile->show();
        // n counts visible tiles only, so the grid has no gaps: with 3 columns the fifth visible
        // tile (n = 4) goes to row 1, column 1.
        m_pPresetGridLayout->addWidget(tile, n / columns, n % columns);
        ++n;
    }
    if (dockWidth - 12 > 0)
        m_pPresetScrollArea->setFixedWidth(dockWidth - 12);
    // The tiles get the height left below the filter widget: 800 - 300 - 55 = 445 when docked. A
    // dock too small for that keeps the previous size of the area, as a negative one would be
    // invalid.
    const int height = dockHeight - m_pFilterWidget->sizeHint().height() - (floating ? 30 : 55);
    if (height > 0)
        m_pPresetScrollArea->setFixedHeight(height);
}

void HDRPresetsDockWidget::showEvent(QShowEvent* event)
{
    if (isVisible()) {
        const int S = PresetPreviewBaseSize();
        if (isFloating()) {
            // Docking fixes the width by setting minimum and maximum alike, so floating has to
            // lift the maximum again before the user can widen the dock to more columns.
            setMinimumWidth(S + 282);
            setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            setFixedWidth(S + 282);
        }
        m_pContentWidget->adjustSize();
    }
    HDRDockWidget::showEvent(event);
}

void HDRPresetsDockWidget::resizeEvent(QResizeEvent* event)
{
    HDRDockWidget::resizeEvent(event);
    // The number of columns and the size of the scroll area depend on the dock's size, so each
    // resize lays the tiles out again.
    arrangePresetGroupBoxes();
}

// ---- Slots -----------------------------------------------------------------------------

void HDRPresetsDockWidget::resetLabelHighlights()
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->setHighlighted(false);
}

void HDRPresetsDockWidget::resetCalculatedStates()
{
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
        tile->m_bCalculated = false;
}

void HDRPresetsDockWidget::labelClicked(HDRPresetGroupBox* pPresetGroupBox)
{
    // Emits the overload with two arguments; only a parent slot of that signature was connected to
    // it in the constructor.
    if (pPresetGroupBox)
        emit updatePostProcessing(pPresetGroupBox->m_pPostProcessing, pPresetGroupBox);
}

void HDRPresetsDockWidget::combineButtonClicked()
{
    if (g_pMainWindow && g_pMainWindow->m_pHDRStatistic)
        g_pMainWindow->m_pHDRStatistic->count(QStringLiteral("m_iPresetCombinerOpened"), 1);
    // The dock only reports the click; opening the window is left to whoever is connected to the
    // signal.
    emit combineClicked();
}

void HDRPresetsDockWidget::shopButtonClicked()
{
    if (g_pMainWindow)
        g_pMainWindow->OpenHomepage();
}

