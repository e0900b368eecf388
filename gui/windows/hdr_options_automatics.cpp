// The tab "Automatiken" of the options window: what other windows do on
// their own. The controls are the settings; each consumer reads its control
// when it acts.

#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "model/image_loader.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// One sufficient side makes the screen large: 3840 x 1600 counts by its width and 2880 x 1920 by
// its height, while 2560 x 1440 does not. The whole page uses this single test, so widths, heights
// and fonts switch together.
bool AutomaticsLargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

// Translates a tooltip key at run time in the context of HDROptionsWindow. Qt's translation tools
// cannot see a key that arrives in a variable, so callers wrap the literal in QT_TRANSLATE_NOOP
// with the same context; without it the key would be missing from the translation files.
QString AutomaticsTip(const char* key)
{
    return GUI::RichToolTip(HDROptionsWindow::tr(key));
}

// Adds a titled group to the page and returns the column inside it, which the caller fills. The
// group itself is handed out only on request through created; the video group needs that so it can
// be hidden later.
QVBoxLayout* NewAutomaticsGroup(QWidget* page, QVBoxLayout* pageLayout, const QString& title, bool rowSpacing,
                                QGroupBox** created = nullptr)
{
    const bool large = AutomaticsLargeScreen();
    auto* group = new QGroupBox(title, page);
    group->setFixedWidth(large ? 877 : 689);
    auto* column = new QVBoxLayout(group);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (large) {
        group->setStyleSheet(QStringLiteral("QGroupBox { font: 20px; }"));
        column->addSpacing(12);
    }
    if (rowSpacing)
        column->setSpacing(12);
    pageLayout->addWidget(group);
    if (created != nullptr)
        *created = group;
    return column;
}

QCheckBox* NewAutomaticsBox(QWidget* page, QVBoxLayout* column, const QString& text, const char* tip)
{
    // The page is only the first parent: adding the box to the column moves it into the group that
    // owns the layout. It remains a descendant of the page, which the search for check boxes at
    // the end of buildAutomaticsPage() depends on.
    auto* box = new QCheckBox(text, page);
    box->setToolTip(AutomaticsTip(tip));
    column->addWidget(box);
    return box;
}

// The series loading asks the options window in batch mode.
int BatchMemoryChoiceOfOptions()
{
    // A plain function, because its address is registered with the loader. Without an options
    // window the answer is 0, the first entry of the memory combo box and also its default.
    return g_pOptionsWindow != nullptr ? g_pOptionsWindow->batchMemoryHandling() : 0;
}

// These keys name the stored values, so changing one makes earlier saved settings unreadable. They
// are constants because reading and writing must use the same text.
const QString c_AutoFirstImage = QStringLiteral("automatics/m_pAutoFirstImageComboBox");
const QString c_AutoMemoryHandling = QStringLiteral("automatics/m_pBatchMemoryHandlingComboBox");
// Has to equal the key in the table below, as readAutomaticsKeys() compares against it to treat
// this one box differently.
const QString c_AutoInfoBox = QStringLiteral("automatics/m_pAutoInfoBoxCheckBox");

} // namespace

// Creates the controls group by group from top to bottom and connects them last. It has to run
// before defaults are set or settings are read, since those methods use the controls without
// testing for null. The variable column always means the group being filled, so a new box belongs
// directly after its group's line.
void HDROptionsWindow::buildAutomaticsPage(QVBoxLayout* page)
{
    QWidget* p = m_pAutomaticsPage;
    const bool large = AutomaticsLargeScreen();

    QVBoxLayout* column = NewAutomaticsGroup(p, page, tr("Primäre Anzeige"), false);
    auto* row = new QHBoxLayout();
    column->addLayout(row);
    m_pAutoFirstImageLabel = new QLabel(tr("Erste Bildanzeige:"), p);
    m_pAutoFirstImageLabel->setFixedWidth(150);
    row->addWidget(m_pAutoFirstImageLabel);
    m_pAutoFirstImageComboBox = new GUI::CComboBox(p, false);
    // The position of an entry is what gets stored, so new entries belong at the end. Inserting
    // one in front would give settings already saved another meaning.
    m_pAutoFirstImageComboBox->addItems({ tr("Focus-Stack-Bild"), tr("Post-Processing") });
    m_pAutoFirstImageComboBox->setFixedWidth(large ? 280 : 200);
    if (large)
        m_pAutoFirstImageComboBox->setFixedHeight(32);
    m_pAutoFirstImageComboBox->setToolTip(
        AutomaticsTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoFirstImage ComboBox")));
    row->addWidget(m_pAutoFirstImageComboBox);
    row->addStretch();

    column = NewAutomaticsGroup(p, page, tr("Focus-Stacking Algorithmen"), false);
    m_pResetHDRAlgorithmCheckBox =
        NewAutomaticsBox(p, column, tr("Focus-Stacking Algorithmen zurücksetzen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "tooltip Focus-Stacking Algorithmen"));

    column = NewAutomaticsGroup(p, page, tr("Post-Processing Automatik Groupbox"), true);
    m_pResetPPOptimizerCheckBox = NewAutomaticsBox(
        p, column, tr("Optimierungs-Assistent aktivieren bei Programmstart"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "tooltip Optimierungs-Assistent aktivieren bei Programmstart"));
    m_pResetGrainEngineCheckBox =
        NewAutomaticsBox(p, column, tr("Körnungs-Engine auf Standardwerte zurücksetzen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "tooltip Körnungs-Engine zurücksetzen"));
    m_pResetVirtualDetailCheckBox =
        NewAutomaticsBox(p, column, tr("VirtualDetail auf Standardwerte zurücksetzen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "tooltip VirtualDetail zurücksetzen"));

    column = NewAutomaticsGroup(p, page, tr("Sicherheitsabfragen"), true);
    m_pAutoSafeBoxCheckBox =
        NewAutomaticsBox(p, column, tr("Sicherheitsabfragen immer anzeigen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Sicherheitsabfragen CheckBox"));
    m_pAutoInfoBoxCheckBox =
        NewAutomaticsBox(p, column, tr("Informationsdialoge immer anzeigen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Informationsdialoge CheckBox"));

    column = NewAutomaticsGroup(p, page, tr("automatische Undo-Punkte"), true);
    m_pAutoUndoRAWCheckBox =
        NewAutomaticsBox(p, column, tr("automatischen Undo-Punkt vor der RAW-Entwicklung"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoUndoRAW CheckBox"));
    m_pAutoUndoHDRpaintCheckBox =
        NewAutomaticsBox(p, column, tr("automatischen Undo-Punkt vor dem HDR-Painter"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoUndoHDRpaint CheckBox"));
    m_pAutoUndoStencilCheckBox =
        NewAutomaticsBox(p, column, tr("automatischen Undo-Punkt vor der Sensorfehlerkorrektur"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoUndoStencil CheckBox"));
    m_pAutoUndoSelectivePaintCheckBox =
        NewAutomaticsBox(p, column, tr("automatischen Undo-Punkt vor dem selektiven Zeichnen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoUndoSelectivePaint CheckBox"));
    m_pAutoUndoColorModuleCheckBox =
        NewAutomaticsBox(p, column, tr("automatischen Undo-Punkt vor dem Farbmodul"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoUndoColorModule CheckBox"));

    column = NewAutomaticsGroup(p, page, tr("Bildvorbereitung"), false);
    m_pAutoRawDevOnImportCheckBox =
        NewAutomaticsBox(p, column, tr("Bildvorbereitung bei Import anzeigen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip BildvorbereitungImport CheckBox"));

    column = NewAutomaticsGroup(p, page, tr("Bildspeicherung"), true);
    m_pAutoSaveImagePreviewModeCheckBox = NewAutomaticsBox(
        p, column, tr("Beim Speichern PreviewMode Frage stellen"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoSaveImagePreviewModeCheckBox CheckBox"));
    m_pAutoSaveImageCropWindowCheckBox = NewAutomaticsBox(
        p, column, tr("Beim Speichern CropWindow anzeigen"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoSaveImageCropWindowCheckBox CheckBox"));

    column = NewAutomaticsGroup(p, page, tr("Point of Interest"), false);
    m_pAutoPOIFullsizeCheckBox =
        NewAutomaticsBox(p, column, tr("bei Aktivierung automatisch volle Auflösung aktivieren"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoPOIFullsize CheckBox"));

    column = NewAutomaticsGroup(p, page, tr("Bilddatenbrowser / Stapelverarbeitung"), true);
    m_pBatchAutoLoadCheckBox = NewAutomaticsBox(
        p, column, tr("den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip BatchAutoLoad CheckBox"));
    m_pBatchRecsursiveCheckBox = NewAutomaticsBox(
        p, column, tr("im Bilddatenbrowser / Stapelverarbeitung 'Unterordner einbeziehen'' aktivieren"),
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip BatchRecursive CheckBox"));
    m_pBatchAutoAddExtensionCheckBox =
        NewAutomaticsBox(p, column, tr("automatisch die Datenextension hinzufügen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip AutoAddExtension CheckBox"));
    column->addSpacing(4);
    row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(row);
    m_pBatchMemoryHandlingLabel = new QLabel(tr("Speicherverwaltung:"), p);
    row->addWidget(m_pBatchMemoryHandlingLabel);
    m_pBatchMemoryHandlingComboBox = new GUI::CComboBox(p, false);
    // The index is stored and is also the answer given to the series loading, so the order of
    // these three entries must not change without changing both.
    m_pBatchMemoryHandlingComboBox->addItems(
        { tr("Bilder automatisch verkleinern"), tr("Bildanzahl automatisch reduzieren"), tr("In voller Größe einladen") });
    m_pBatchMemoryHandlingComboBox->setFixedWidth(large ? 330 : 250);
    if (large)
        m_pBatchMemoryHandlingComboBox->setFixedHeight(32);
    m_pBatchMemoryHandlingComboBox->setToolTip(
        AutomaticsTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip BatchMemoryHandling ComboBox")));
    row->addWidget(m_pBatchMemoryHandlingComboBox);

    column = NewAutomaticsGroup(p, page, tr("Video Einstellungen"), true, &m_pVideoSettingsGroupBox);
    m_pVideoSettingsResetCheckBox =
        NewAutomaticsBox(p, column, tr("Video-Einstellungen mit neuem Video zurücksetzen"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip VideoSettingsReset CheckBox"));
    m_pVideoTimelineReducedCheckBox =
        NewAutomaticsBox(p, column, tr("Video Timline reduced"),
                         QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip TimelineReduced CheckBox"));
    // The group is hidden, but its boxes exist: they get defaults and are read and written like
    // the visible ones.
    m_pVideoSettingsGroupBox->hide();

    // Runs after the last box was created, and the search covers nested children, so boxes inside
    // the groups are found too. A box created after this loop would change without
    // anythingChanged() hearing of it.
    for (QCheckBox* box : p->findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    for (GUI::CComboBox* combo : { m_pAutoFirstImageComboBox, m_pBatchMemoryHandlingComboBox })
        connect(combo, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    // Keeps the choice in an atomic as well, so it can be read without touching the widget, which
    // belongs to the window's thread. Relaxed order is enough because no other data depends on
    // this value.
    connect(m_pBatchMemoryHandlingComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_iBatchMemoryHandling.store(index, std::memory_order_relaxed); });
    // Registered last, when the combo box and its connection exist.
    LoadServices::SetBatchMemoryChoice(&BatchMemoryChoiceOfOptions);
}

// The check boxes of the page in the order of their keys, with their defaults.
namespace {

// Ties a check box to its settings key and default. The box is held as a pointer to member, so the
// tables can be constant and need no window; each method applies them to its own object with
// this->*.
struct SAutomaticsBox
{
    QCheckBox* HDROptionsWindow::*pBox;
    const char* szKey;
    bool bDefault;
};

// Defaults, reading and writing all walk this table. A new box needs a row here, or it gets no
// default and its state is not saved.
const SAutomaticsBox c_AutomaticsBoxes[] = {
    { &HDROptionsWindow::m_pResetHDRAlgorithmCheckBox, "automatics/m_pResetHDRAlgorithmCheckBox", true },
    { &HDROptionsWindow::m_pResetPPOptimizerCheckBox, "automatics/m_pResetPPOptimizerCheckBox", false },
    { &HDROptionsWindow::m_pResetGrainEngineCheckBox, "automatics/m_pResetGrainEngineCheckBox", true },
    { &HDROptionsWindow::m_pResetVirtualDetailCheckBox, "automatics/m_pResetVirtualDetailCheckBox", true },
    { &HDROptionsWindow::m_pAutoSafeBoxCheckBox, "automatics/m_pAutoSafeBoxCheckBox", true },
    { &HDROptionsWindow::m_pAutoInfoBoxCheckBox, "automatics/m_pAutoInfoBoxCheckBox", true },
    { &HDROptionsWindow::m_pAutoUndoRAWCheckBox, "automatics/m_pAutoUndoRAWCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoHDRpaintCheckBox, "automatics/m_pAutoUndoHDRpaintCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoStencilCheckBox, "automatics/m_pAutoUndoStencilCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoSelectivePaintCheckBox, "automatics/m_pAutoUndoSelectivePaintCheckBox", false },
    { &HDROptionsWindow::m_pAutoUndoColorModuleCheckBox, "automatics/m_pAutoUndoColorModuleCheckBox", false },
    { &HDROptionsWindow::m_pAutoRawDevOnImportCheckBox, "automatics/m_pAutoRawDevOnImportCheckBox", true },
    { &HDROptionsWindow::m_pAutoSaveImagePreviewModeCheckBox, "automatics/m_pAutoSaveImagePreviewModeCheckBox",
      true },
    { &HDROptionsWindow::m_pAutoSaveImageCropWindowCheckBox, "automatics/m_pAutoSaveImageCropWindowCheckBox", true },
    { &HDROptionsWindow::m_pAutoPOIFullsizeCheckBox, "automatics/m_pAutoPOIFullsizeCheckBox", false },
    { &HDROptionsWindow::m_pBatchRecsursiveCheckBox, "automatics/m_pBatchRecsursiveCheckBox", false },
    { &HDROptionsWindow::m_pBatchAutoLoadCheckBox, "automatics/m_pBatchAutoLoadCheckBox", false },
    { &HDROptionsWindow::m_pBatchAutoAddExtensionCheckBox, "automatics/m_pBatchAutoAddExtensionCheckBox", true },
};

// Kept apart so that the video boxes come after the memory combo box in all three methods that
// walk the tables.
const SAutomaticsBox c_AutomaticsVideoBoxes[] = {
    { &HDROptionsWindow::m_pVideoSettingsResetCheckBox, "automatics/m_pVideoSettingsResetCheckBox", true },
    { &HDROptionsWindow::m_pVideoTimelineReducedCheckBox, "automatics/m_pVideoTimelineReducedCheckBox", false },
};

} // namespace

// Sets each control without blocking signals, so a control that really changes reports to
// anythingChanged().
void HDROptionsWindow::setAutomaticsDefaults()
{
    // Index 1 is the second entry, "Post-Processing".
    m_pAutoFirstImageComboBox->setCurrentIndex(1);
    for (const SAutomaticsBox& row : c_AutomaticsBoxes)
        (this->*row.pBox)->setChecked(row.bDefault);
    // The connected lambda copies the index into the atomic when it changes, so no separate store
    // is needed here, unlike in readAutomaticsKeys().
    m_pBatchMemoryHandlingComboBox->setCurrentIndex(0);
    for (const SAutomaticsBox& row : c_AutomaticsVideoBoxes)
        (this->*row.pBox)->setChecked(row.bDefault);
}

// Applies only keys that exist. A control whose key is missing keeps its present state, so
// defaults have to be set beforehand if they are wanted. The information dialog box is the
// exception: without its key it is switched on, whatever it showed before.
void HDROptionsWindow::readAutomaticsKeys(QSettings& settings)
{
    if (settings.contains(c_AutoFirstImage))
        m_pAutoFirstImageComboBox->setCurrentIndex(settings.value(c_AutoFirstImage).toInt());
    const auto readBox = [&](const SAutomaticsBox& row) {
        const QString key = QLatin1String(row.szKey);
        // For a stored false the box is cleared even if its default is true. The default in the
        // table plays no part in reading.
        if (settings.contains(key))
            (this->*row.pBox)->setChecked(settings.value(key).toBool());
        else if (key == c_AutoInfoBox)
            m_pAutoInfoBoxCheckBox->setChecked(true);
    };
    for (const SAutomaticsBox& row : c_AutomaticsBoxes)
        readBox(row);
    if (settings.contains(c_AutoMemoryHandling)) {
        // Blocking silences anythingChanged() and also the lambda that fills the atomic.
        const bool blocked = m_pBatchMemoryHandlingComboBox->blockSignals(true);
        m_pBatchMemoryHandlingComboBox->setCurrentIndex(settings.value(c_AutoMemoryHandling).toInt());
        // Restores the state found before, so signals that a caller had already blocked stay
        // blocked.
        m_pBatchMemoryHandlingComboBox->blockSignals(blocked);
        // Stored by hand because the lambda did not run; without this line the series loading
        // would go on using the earlier choice. The index is read back from the combo box, so it
        // is the one actually set and not the raw stored number.
        m_iBatchMemoryHandling.store(m_pBatchMemoryHandlingComboBox->currentIndex(), std::memory_order_relaxed);
    }
    for (const SAutomaticsBox& row : c_AutomaticsVideoBoxes)
        readBox(row);
}

// Writes every key without asking whether the value changed or differs from its default. After one
// save all keys exist, so later reads take each value from the settings. The keys and value types
// mirror readAutomaticsKeys(): indices for the combo boxes, booleans for the check boxes.
void HDROptionsWindow::writeAutomaticsKeys(QSettings& settings)
{
    settings.setValue(c_AutoFirstImage, m_pAutoFirstImageComboBox->currentIndex());
    for (const SAutomaticsBox& row : c_AutomaticsBoxes)
        settings.setValue(QLatin1String(row.szKey), (this->*row.pBox)->isChecked());
    settings.setValue(c_AutoMemoryHandling, m_pBatchMemoryHandlingComboBox->currentIndex());
    for (const SAutomaticsBox& row : c_AutomaticsVideoBoxes)
        settings.setValue(QLatin1String(row.szKey), (this->*row.pBox)->isChecked());
}
