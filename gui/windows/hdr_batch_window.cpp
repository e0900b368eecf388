// The batch window's construction: sections, controls, their sizes by screen
// class and their connections.

#include "gui/windows/batch_windows.h"

#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_batch_series_row.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Call sites wrap the key in QT_TRANSLATE_NOOP because tr() gets a variable here, which the
// translation tools cannot collect; the macro marks the literal under the HDRBatchWindow context
// that this lookup uses. A key without a translation comes back as it is and is shown as the tip.
// The surrounding tags make Qt treat the tip as rich text, so long tips wrap.
QString BatchWindowTip(const char* key)
{
    return QStringLiteral("<H4><p>") + HDRBatchWindow::tr(key) + QStringLiteral("</p></H4><p></p>");
}

// The size choices of this window go through this one test. They are made while the window is
// built, so a later change of the screen class does not resize existing controls.
bool BatchLargeScreen()
{
    return GUI::IsLargeScreen();
}

// Normal and large-screen height of the line edits, buttons and fixed lists.
int BatchRowHeight()
{
    return BatchLargeScreen() ? 32 : 24;
}

// The fixed width lines up the controls of successive rows in a column. Text wider than that is
// cut, not wrapped, so a longer translation needs a larger width. With an empty or blank text the
// label serves as a spacer.
QLabel* BatchRowLabel(const QString& text, int width, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(width);
    return label;
}

QHBoxLayout* BatchRow(QVBoxLayout* column)
{
    // Created without a parent: addLayout() below hands the row to the column, which then owns it.
    // Callers can therefore reuse one row variable for the next row without losing or leaking the
    // previous one.
    auto* row = new QHBoxLayout();
    // Aligns the row as an item of its column: it keeps its preferred width at the left edge,
    // where it would otherwise be stretched and its controls spread over the whole group box.
    row->setAlignment(Qt::AlignLeft);
    column->addLayout(row);
    return row;
}

// A list whose height is its own on a normal screen and 32 px on a large one.
void BatchOwnHeight(QWidget* w)
{
    // On a normal screen nothing is set and the style decides the height. The 32 px equal
    // BatchRowHeight() on a large screen, so lists and line edits of neighbouring rows match
    // there.
    if (BatchLargeScreen())
        w->setFixedHeight(32);
}

} // namespace

// The steps depend on each other: buildLayout() creates the controls, and reading the filter text
// needs them. Both docks are only borrowed, and the operator dock may be null. m_strSeriesTitle is
// set in the initialiser list because buildLayout() uses it as the title of the series box. Since
// buildLayout() ends by connecting the controls, an index or text changed by the later calls
// already reaches the slots.
HDRBatchWindow::HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* operatorDock,
                               HDRPresetsDockWidget* presetsDock)
    : HDRInfoDialog(parent)
    , m_pOperatorDock(operatorDock)
    , m_pPresetsDock(presetsDock)
    , m_strSeriesTitle(tr("Bildsequenzen"))
{
    // Room for 4096 row pointers up front, so the list does not reallocate while it grows to that
    // size. It is no upper limit.
    m_vecSeriesWidgets.reserve(4096);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("batch")));
    setWindowTitle(tr("Stapelverarbeitung"));
    // With tracking on, mouse moves over the window arrive without a pressed button.
    setAttribute(Qt::WA_MouseTracking);

    // Starting a running QTimer again restarts its interval. A burst of restarts, as from typing a
    // path, therefore ends in a single applyPendingPathChange(), c_iPathChangeDelayMs after the
    // last one.
    m_PathChangeTimer.setSingleShot(true);
    m_PathChangeTimer.setInterval(c_iPathChangeDelayMs);
    connect(&m_PathChangeTimer, &QTimer::timeout, this, &HDRBatchWindow::applyPendingPathChange);

    buildLayout();
    m_strFilterText = m_pFilterTextLineEdit->text();
    fillSaveFormats();
    updateResortControls();

    // The hover pop-up of the rows' thumbnails: a tool-tip window, so it
    // never takes the focus and needs no window manager support.
    delete g_pBatchHoverPopup;
    // Without a parent the label is not deleted along with the window, so the destructor has to do
    // it. The delete above drops a pop-up left by an earlier window and does nothing on null. As
    // the pointer is global, the pop-up belongs to the window built last.
    g_pBatchHoverPopup = new QLabel(nullptr, Qt::ToolTip | Qt::WindowStaysOnTopHint);
    g_pBatchHoverPopup->setFixedSize(300, 300);
    g_pBatchHoverPopup->hide();

    createInfoArea();
}

// Order matters: the run, the previews and the load threads are stopped first, because they may
// still work on the rows and their series, and only then are the series cleared. The pop-up goes
// after that, and both hover pointers are reset so that nothing reached later finds a deleted
// label. The controls themselves are children and are deleted by the QWidget base class after this
// body.
HDRBatchWindow::~HDRBatchWindow()
{
    cancelAndWaitForRun();
    stopPreviews();
    stopLoadThreads();
    clearSeries();
    delete g_pBatchHoverPopup;
    g_pBatchHoverPopup = nullptr;
    g_pBatchHoverSource = nullptr;
}

// Called once, from the constructor. Controls are created with the window as parent, but adding
// them to a layout inside a group box makes that box their parent, so hiding or disabling the box
// covers them too. Lists filled in here are filled before the connections at the end; moving a
// connect() up would let the fill call slots while later controls do not exist yet.
void HDRBatchWindow::buildLayout()
{
    const bool large = BatchLargeScreen();
    const int h = BatchRowHeight();

    auto* column = new QVBoxLayout();
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    // ---- source and target ----
    auto* top = new QHBoxLayout();
    // A horizontal layout inside the vertical main column: source and target boxes stand side by
    // side, the sections after them below each other.
    column->addLayout(top);
    auto* source = new QGroupBox(tr("Quelldaten"), this);
    auto* sourceColumn = new QVBoxLayout(source);
    sourceColumn->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    top->addWidget(source);
    {
        QHBoxLayout* row = BatchRow(sourceColumn);
        row->addWidget(BatchRowLabel(tr("Quellordner:"), 100, this));
        m_pSourcePathLineEdit = new GUI::CLineEdit(1, QString(), this);
        m_pSourcePathLineEdit->setFixedSize(200, h);
        row->addWidget(m_pSourcePathLineEdit);
        m_pSourcePathButton = new QPushButton(QStringLiteral("..."), this);
        m_pSourcePathButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Tooltip Quellpfad auswählen")));
        m_pSourcePathButton->setFixedSize(64, h);
        row->addWidget(m_pSourcePathButton);

        // From here on the variable names a new row; the first one stays in the column. The rows
        // that follow are built the same way.
        row = BatchRow(sourceColumn);
        m_pMatchModeLabel = BatchRowLabel(tr("Zuordnung:"), 100, this);
        row->addWidget(m_pMatchModeLabel);
        m_pMatchModeComboBox = new GUI::CComboBox(this);
        // fillMatchModes() makes 37 rows, 33 entries and 4 separators, so 52 lets the list open
        // without scrolling where the style and the screen allow it.
        m_pMatchModeComboBox->setMaxVisibleItems(52);
        m_pMatchModeComboBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Zuordnungsverfahren wählen")));
        m_pMatchModeComboBox->setFixedWidth(200);
        BatchOwnHeight(m_pMatchModeComboBox);
        fillMatchModes();
        row->addWidget(m_pMatchModeComboBox);
        // The match mode starts hidden but fully built and filled, so its pointers are valid and
        // showing it later needs no construction. The label is a member so that it can be shown
        // and hidden together with its list.
        m_pMatchModeLabel->hide();
        m_pMatchModeComboBox->hide();

        row = BatchRow(sourceColumn);
        // A blank label as wide as the captions above, so the check box starts below the input
        // fields and not at the left edge.
        row->addWidget(BatchRowLabel(QStringLiteral(" "), 100, this));
        m_pRecursiveCheckBox = new QCheckBox(tr("Unterverzeichnisse einbeziehen"), this);
        m_pRecursiveCheckBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Checkbox rekursiv")));
        row->addWidget(m_pRecursiveCheckBox);
    }

    m_pTargetGroupBox = new QGroupBox(tr("Ausgabedaten"), this);
    auto* targetColumn = new QVBoxLayout(m_pTargetGroupBox);
    targetColumn->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    top->addWidget(m_pTargetGroupBox);
    {
        QHBoxLayout* row = BatchRow(targetColumn);
        row->addWidget(BatchRowLabel(tr("Zielordner:"), 100, this));
        m_pTargetPathLineEdit = new GUI::CLineEdit(1, QString(), this);
        m_pTargetPathLineEdit->setFixedSize(200, h);
        row->addWidget(m_pTargetPathLineEdit);
        m_pTargetPathButton = new QPushButton(QStringLiteral("..."), this);
        m_pTargetPathButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Tooltip Ausgabepfad auswählen")));
        m_pTargetPathButton->setFixedSize(64, h);
        row->addWidget(m_pTargetPathButton);

        row = BatchRow(targetColumn);
        m_pTargetFormatLabel = BatchRowLabel(tr("Zielformat:"), 100, this);
        row->addWidget(m_pTargetFormatLabel);
        // Gets no entries in this method; the constructor calls fillSaveFormats() once the layout
        // stands.
        m_pTargetFormatComboBox = new GUI::CComboBox(this);
        m_pTargetFormatComboBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Speicherformat wählen")));
        m_pTargetFormatComboBox->setFixedWidth(200);
        BatchOwnHeight(m_pTargetFormatComboBox);
        row->addWidget(m_pTargetFormatComboBox);

        row = BatchRow(targetColumn);
        // The blank spacer is kept as a member because it belongs to the check box: left visible
        // without it, it would still take up its place in the row.
        m_pResortOnlyLabel = BatchRowLabel(QStringLiteral(" "), 100, this);
        row->addWidget(m_pResortOnlyLabel);
        m_pResortOnlyCheckBox = new QCheckBox(tr("Dateien auf Festplatte umsortieren"), this);
        m_pResortOnlyCheckBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Dateien auf Festplatte umsortieren")));
        row->addWidget(m_pResortOnlyCheckBox, 0, Qt::AlignCenter);

        row = BatchRow(targetColumn);
        m_pResortMaskLabel = BatchRowLabel(tr("Namensmaske:"), 100, this);
        row->addWidget(m_pResortMaskLabel);
        m_pResortMaskLineEdit = new GUI::CLineEdit(1, QString(), this);
        m_pResortMaskLineEdit->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Namensmaske LineEdit")));
        m_pResortMaskLineEdit->setFixedSize(200, h);
        row->addWidget(m_pResortMaskLineEdit);
        m_pResortMaskDefaultButton = new GUI::CPushButton(this);
        m_pResortMaskDefaultButton->setFlat(true);
        m_pResortMaskDefaultButton->setIcon(QIcon::fromTheme(QStringLiteral("BatchMaskDefault")));
        m_pResortMaskDefaultButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Tooltip RenameMask Default Button")));
        m_pResortMaskDefaultButton->setFixedSize(large ? QSize(24, 24) : QSize(18, 18));
        row->addWidget(m_pResortMaskDefaultButton);
        // Start state that fits the unticked re-sort check box above; the constructor calls
        // updateResortControls() after this method.
        m_pResortMaskLabel->hide();
        m_pResortMaskLineEdit->hide();

        row = BatchRow(targetColumn);
        m_pDeleteOriginalsLabel = BatchRowLabel(QStringLiteral(" "), 100, this);
        row->addWidget(m_pDeleteOriginalsLabel);
        m_pDeleteOriginalsCheckBox = new QCheckBox(tr("Originaldateien löschen"), this);
        m_pDeleteOriginalsCheckBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Originaldateien löschen")));
        row->addWidget(m_pDeleteOriginalsCheckBox, 0, Qt::AlignCenter);
        m_pDeleteOriginalsLabel->hide();
        m_pDeleteOriginalsCheckBox->hide();

        row = BatchRow(targetColumn);
        m_pSubfolderLabel = BatchRowLabel(QStringLiteral(" "), 100, this);
        row->addWidget(m_pSubfolderLabel);
        m_pSubfolderCheckBox = new QCheckBox(tr("Unterverzeichnis pro Sequenz anlegen"), this);
        m_pSubfolderCheckBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Unterverzeichnis anlegen")));
        // One subfolder per series is the default even while the box is hidden, so code that reads
        // the state without showing the box first gets true.
        m_pSubfolderCheckBox->setChecked(true);
        row->addWidget(m_pSubfolderCheckBox, 0, Qt::AlignCenter);
        m_pSubfolderLabel->hide();
        m_pSubfolderCheckBox->hide();
    }

    // ---- file filter ----
    m_pFileFilterGroupBox = new QGroupBox(tr("Dateifilter"), this);
    auto* filterColumn = new QVBoxLayout(m_pFileFilterGroupBox);
    column->addWidget(m_pFileFilterGroupBox);
    {
        QHBoxLayout* row = BatchRow(filterColumn);
        row->addWidget(BatchRowLabel(tr("Dateityp:"), 100, this));
        m_pExtensionComboBox = new GUI::CComboBox(this);
        m_pExtensionComboBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Dateiextension Filter wählen")));
        m_pExtensionComboBox->setFixedSize(200, h);
        fillExtensions();
        row->addWidget(m_pExtensionComboBox);
        // An empty label as a gap between the two pairs. Without the layout's own spacing the row
        // is 100 + 200 + 97 + 100 + 200 = 697 px wide.
        row->addWidget(BatchRowLabel(QString(), 97, this));
        row->addWidget(BatchRowLabel(tr("Textfilter:"), 100, this));
        m_pFilterTextLineEdit = new GUI::CLineEdit(1, QString(), this);
        // Turns off the line edit's own menu with cut, copy and paste; Qt passes the request on to
        // the parent widget. The keyboard shortcuts keep working.
        m_pFilterTextLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
        m_pFilterTextLineEdit->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Textfilter eingeben")));
        m_pFilterTextLineEdit->setFixedSize(200, h);
        row->addWidget(m_pFilterTextLineEdit);

        row = BatchRow(filterColumn);
        row->addWidget(BatchRowLabel(tr("Bildgroesse:"), 100, this));
        m_pSizeComboBox = new GUI::CComboBox(this);
        // fillSizes() makes 41 rows, 35 entries and 6 separators, which stay below this limit.
        m_pSizeComboBox->setMaxVisibleItems(50);
        m_pSizeComboBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip Größenfilter wählen")));
        m_pSizeComboBox->setFixedSize(320, h);
        fillSizes();
        row->addWidget(m_pSizeComboBox);
    }

    // ---- processing ----
    m_pProcessingGroupBox = new QGroupBox(tr("Verarbeitung"), this);
    auto* processingColumn = new QVBoxLayout(m_pProcessingGroupBox);
    column->addWidget(m_pProcessingGroupBox);
    {
        // One row holding three groups, preparation, algorithm and preset. Each group is a layout
        // of its own, so a caption stays next to its control when the row gets wider.
        auto* row = new QHBoxLayout();
        processingColumn->addLayout(row);
        auto* prepareGroup = new QHBoxLayout();
        prepareGroup->setAlignment(Qt::AlignLeft);
        row->addLayout(prepareGroup);
        row->addSpacing(10);
        prepareGroup->addWidget(BatchRowLabel(tr("HDR Vorbereitung tarvo:"), 100, this));
        m_pPrepareButton = new QPushButton(this);
        m_pPrepareButton->setIcon(QIcon::fromTheme(QStringLiteral("rawdevelopmentSmall")));
        m_pPrepareButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Tooltip HDR Vorbereiten tarvo")));
        m_pPrepareButton->setFixedSize(64, h);
        prepareGroup->addWidget(m_pPrepareButton);

        auto* algorithmGroup = new QHBoxLayout();
        algorithmGroup->setAlignment(Qt::AlignLeft);
        row->addLayout(algorithmGroup);
        QLabel* algorithm = BatchRowLabel(tr("Algorithmus:"), 100, this);
        algorithm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        algorithmGroup->addWidget(algorithm);
        m_pOperatorComboBox = new GUI::CComboBox(this);
        m_pOperatorComboBox->setMaxVisibleItems(15);
        m_pOperatorComboBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Batch HDR Preset tarvo")));
        m_pOperatorComboBox->setFixedWidth(250);
        BatchOwnHeight(m_pOperatorComboBox);
        // A copy taken once: the dock's custom entry 0 is left out.
        if (m_pOperatorDock && m_pOperatorDock->m_pHDRPresetComboBox) {
            const QComboBox* presets = m_pOperatorDock->m_pHDRPresetComboBox;
            // Starting at 1 shifts the indexes: entry n here is entry n + 1 of the dock. With 5
            // dock entries this list has 4, and its index 0 is the dock's index 1. Code that
            // passes a choice between the two has to add or subtract the one. Only the texts are
            // copied, no item data. Without a dock the list stays empty and its current index is
            // -1.
            for (int i = 1; i < presets->count(); ++i)
                m_pOperatorComboBox->addItem(presets->itemText(i));
        }
        algorithmGroup->addWidget(m_pOperatorComboBox);

        auto* presetGroup = new QHBoxLayout();
        presetGroup->setAlignment(Qt::AlignLeft);
        row->addLayout(presetGroup);
        m_pPresetLabel = BatchRowLabel(tr("PP Voreinstellung:"), 55, this);
        m_pPresetLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        presetGroup->addWidget(m_pPresetLabel);
        // No entries are added in this method, so the current index is -1 until the list is
        // filled, and readers have to expect that.
        m_pPresetComboBox = new GUI::CComboBox(this);
        m_pPresetComboBox->setMaxVisibleItems(15);
        m_pPresetComboBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Batch PostProcessing Preset")));
        m_pPresetComboBox->setFixedWidth(225);
        BatchOwnHeight(m_pPresetComboBox);
        presetGroup->addWidget(m_pPresetComboBox);

        auto* row2 = new QHBoxLayout();
        row2->setAlignment(Qt::AlignLeft);
        processingColumn->addLayout(row2);
        m_pPanoramaModeCheckBox = new QCheckBox(tr("360 Grad Panorama mode"), this);
        m_pPanoramaModeCheckBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip 360 Grad Panorama mode")));
        // Hidden, yet created and connected like the others, so its pointer can be used without a
        // null check.
        m_pPanoramaModeCheckBox->hide();
        row2->addWidget(m_pPanoramaModeCheckBox);
        m_pOptimizerModeCheckBox = new QCheckBox(tr("automatische Bildoptimierung"), this);
        m_pOptimizerModeCheckBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "tooltip automatische Bildoptimierung")));
        row2->addWidget(m_pOptimizerModeCheckBox);
        processingColumn->addSpacing(6);
    }

    // ---- series ----
    m_pSeriesGroupBox = new QGroupBox(m_strSeriesTitle, this);
    m_pSeriesGroupBox->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Batch Belichtungsreihenbereich")));
    auto* seriesColumn = new QVBoxLayout(m_pSeriesGroupBox);
    column->addWidget(m_pSeriesGroupBox);
    {
        auto* row = new QHBoxLayout();
        row->setAlignment(Qt::AlignHCenter);
        row->setSpacing(40);
        seriesColumn->addLayout(row);
        const QSize listButton = large ? QSize(250, 26) : QSize(200, 18);
        // Takes untranslated keys: the caption goes through tr() here, the tip through
        // BatchWindowTip(), hence the QT_TRANSLATE_NOOP around both at the calls. Buttons appear
        // in the row in the order of the calls.
        auto addButton = [&](const char* text, const char* tip, QSize size) {
            auto* b = new QPushButton(tr(text), this);
            b->setToolTip(BatchWindowTip(tip));
            b->setFixedSize(size);
            row->addWidget(b);
            return b;
        };
        m_pAllActiveButton = addButton(QT_TRANSLATE_NOOP("HDRBatchWindow", "Button alle Reihen aktivieren"), QT_TRANSLATE_NOOP("HDRBatchWindow", "alle Reihen aktivieren"), listButton);
        m_pAllInactiveButton = addButton(QT_TRANSLATE_NOOP("HDRBatchWindow", "Button alle Reihen deaktivieren"), QT_TRANSLATE_NOOP("HDRBatchWindow", "alle Reihen deaktivieren"), listButton);
        m_pOnepicSeriesButton = addButton(QT_TRANSLATE_NOOP("HDRBatchWindow", "Button 1-Bild Reihen entfernen"), QT_TRANSLATE_NOOP("HDRBatchWindow", "1-Bild Reihen entfernen"), listButton);
        m_pLoadSelectedButton = addButton(QT_TRANSLATE_NOOP("HDRBatchWindow", "Button selektierte einladen"), QT_TRANSLATE_NOOP("HDRBatchWindow", "Selektierte Bilder einladen"),
                                          large ? QSize(300, 32) : QSize(250, 24));

        // The area has a fixed height, so the number of rows changes only the scroll range, not
        // the size of the window. With the horizontal bar switched off, whatever is wider than the
        // viewport cannot be scrolled to, so rows have to fit the width.
        m_pSeriesScrollArea = new QScrollArea(m_pSeriesGroupBox);
        m_pSeriesScrollArea->setAlignment(Qt::AlignTop);
        m_pSeriesScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pSeriesScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        m_pSeriesScrollArea->setMinimumWidth(802);
        m_pSeriesScrollArea->setFixedHeight(405);
        // The area must not resize the container: its layout does that through SetFixedSize below,
        // which keeps the container at the size its rows ask for. Adding or removing a row thus
        // updates the scroll range by itself. Changing one of the two settings alone would set
        // both mechanisms against each other.
        m_pSeriesScrollArea->setWidgetResizable(false);
        // Has no parent until setWidget() below, where the scroll area takes ownership. The layout
        // is installed before that call, as Qt asks for.
        m_pSeriesContainer = new QWidget();
        m_pSeriesLayout = new QVBoxLayout(m_pSeriesContainer);
        m_pSeriesLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        m_pSeriesLayout->setSizeConstraint(QLayout::SetFixedSize);
        // Rows appended to the layout show up at the top: after adding A, B and C the list reads
        // C, B, A from top to bottom. Layout index 0 is the lowest row, so a layout index must not
        // be taken for the visible position.
        m_pSeriesLayout->setDirection(QBoxLayout::BottomToTop);
        m_pSeriesScrollArea->setWidget(m_pSeriesContainer);
        seriesColumn->addWidget(m_pSeriesScrollArea);
    }

    column->addSpacing(4);
    m_pStatusLabel = new QLabel(this);
    column->addWidget(m_pStatusLabel);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setTextVisible(true);
    // Values are percentages, so callers have to scale their counts to 0 to 100; QProgressBar
    // ignores values outside the range. The bar starts disabled because nothing is running yet.
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
    m_pProgressBar->setFixedHeight(h);
    column->addWidget(m_pProgressBar);

    // ---- buttons ----
    {
        auto* row = new QHBoxLayout();
        column->addLayout(row);
        const int bh = large ? 42 : 34;
        const int bw = large ? 116 : 76;
        m_pDefaultButton = new GUI::CPushButton(this);
        m_pDefaultButton->setIcon(QIcon::fromTheme(QStringLiteral("SetDefault")));
        m_pDefaultButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Stapelverarbeitung auf Standardwerte zurücksetzen")));
        // Height used for both sides: this icon button is square, 34 or 42 px, while the text
        // buttons beside it are 76 or 116 px wide.
        m_pDefaultButton->setFixedSize(bh, bh);
        row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
        m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
        m_pCancelButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Stapelverarbeitung Abbrechen")));
        m_pCancelButton->setFixedSize(bw, bh);
        row->addWidget(m_pCancelButton);
        m_pStartButton = new QPushButton(this);
        m_pStartButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Stapelverarbeitung starten")));
        m_pStartButton->setFixedSize(bw, bh);
        row->addWidget(m_pStartButton);
        m_pCloseBrowserButton = new QPushButton(tr("Batchbutton Beenden"), this);
        m_pCloseBrowserButton->setToolTip(BatchWindowTip(QT_TRANSLATE_NOOP("HDRBatchWindow", "Browser beenden")));
        m_pCloseBrowserButton->setFixedSize(bw, bh);
        m_pCloseBrowserButton->hide();
        row->addWidget(m_pCloseBrowserButton, 0, Qt::AlignRight | Qt::AlignBottom);
        // The window can be built without a main window; the two buttons then keep the normal
        // style.
        if (g_pMainWindow) {
            g_pMainWindow->setRedButtonStyle(m_pCancelButton);
            g_pMainWindow->setGreenButtonStyle(m_pStartButton);
        }
    }

    // Both path edits share one slot. textChanged is also emitted for setText(), so a path set by
    // code takes the same way as a typed one.
    connect(m_pSourcePathLineEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    connect(m_pSourcePathButton, &QPushButton::clicked, this, &HDRBatchWindow::selectSource);
    // currentIndexChanged fires for changes made by code as well, and with -1 when a list is
    // cleared, so the slots of all these lists have to cope with an invalid index.
    connect(m_pMatchModeComboBox, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::matchModeSelected);
    // The check boxes use clicked, which only the user's action or click() emits. Code that calls
    // setChecked() does not reach these slots and has to update dependent state and controls
    // itself.
    connect(m_pRecursiveCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::recursiveClicked);
    connect(m_pTargetPathLineEdit, &QLineEdit::textChanged, this, &HDRBatchWindow::pathChanged);
    connect(m_pTargetPathButton, &QPushButton::clicked, this, &HDRBatchWindow::selectTarget);
    connect(m_pTargetFormatComboBox, &QComboBox::currentIndexChanged, this,
            &HDRBatchWindow::formatComboBoxIndexChanged);
    connect(m_pResortOnlyCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::resortOnlyClicked);
    connect(m_pResortMaskLineEdit, &GUI::CLineEdit::SigEditingFinished, this,
            &HDRBatchWindow::resortMaskLineEditTextChanged);
    connect(m_pResortMaskDefaultButton, &QPushButton::clicked, this,
            &HDRBatchWindow::resortMaskDefaultButtonClicked);
    connect(m_pExtensionComboBox, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::extensionSelected);
    connect(m_pFilterTextLineEdit, &GUI::CLineEdit::SigEditingFinished, this, &HDRBatchWindow::filterTextChanged);
    connect(m_pSizeComboBox, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::sizeSelected);
    connect(m_pPanoramaModeCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::panoramaModeClicked);
    connect(m_pOptimizerModeCheckBox, &QCheckBox::clicked, this, &HDRBatchWindow::optimizerModeClicked);
    connect(m_pPrepareButton, &QPushButton::clicked, this, &HDRBatchWindow::prepare);
    connect(m_pOperatorComboBox, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::operatorSelected);
    connect(m_pPresetComboBox, &QComboBox::currentIndexChanged, this, &HDRBatchWindow::presetSelected);
    connect(m_pAllActiveButton, &QPushButton::clicked, this, &HDRBatchWindow::allActiveClicked);
    connect(m_pAllInactiveButton, &QPushButton::clicked, this, &HDRBatchWindow::allInactiveClicked);
    connect(m_pOnepicSeriesButton, &QPushButton::clicked, this, &HDRBatchWindow::onepicSeriesClicked);
    connect(m_pLoadSelectedButton, &QPushButton::clicked, this, &HDRBatchWindow::loadSelectedClicked);
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRBatchWindow::defaultClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    connect(m_pStartButton, &QPushButton::clicked, this, &HDRBatchWindow::startClicked);
    // Shares the slot of the cancel button, so cancelClicked() serves both buttons and a change to
    // it affects both.
    connect(m_pCloseBrowserButton, &QPushButton::clicked, this, &HDRBatchWindow::cancelClicked);
    // The raw development window has to exist before this window is built for its closed signal to
    // arrive; otherwise no connection is made.
    if (g_pRawDevelopmentWindow)
        connect(g_pRawDevelopmentWindow, &HDRRAWDevelopmentWindow::closed, this,
                &HDRBatchWindow::rawDevelopmentClosed);
}

// The item data carries the meaning: 0 for automatic, otherwise the number of images per group.
// The index cannot stand in for it because separators count as items. The two-image entry, for
// example, has index 3 but data 2, and the 30-image entry has index 27. Entries may be inserted or
// reordered as long as their data stays right.
void HDRBatchWindow::fillMatchModes()
{
    GUI::CComboBox* box = m_pMatchModeComboBox;
    box->addItem(tr("Automatische Zuordnung"), 0);
    box->addItem(tr("Einzelbilder"), 1);
    box->insertSeparator(box->count());
    // QT_TR_NOOP only marks the texts for translation; the static table is set up once and tr()
    // runs at each use, so the language active at that moment counts.
    static const char* const c_Fixed[] = {
        QT_TR_NOOP("2-Bilder Gruppierung"), QT_TR_NOOP("3-Bilder Gruppierung"), QT_TR_NOOP("4-Bilder Gruppierung"),
        QT_TR_NOOP("5-Bilder Gruppierung"), QT_TR_NOOP("6-Bilder Gruppierung"), QT_TR_NOOP("7-Bilder Gruppierung"),
        QT_TR_NOOP("8-Bilder Gruppierung"), QT_TR_NOOP("9-Bilder Gruppierung"),
    };
    // Table position plus 2 gives the group size: i = 0 yields 2 images, i = 7 yields 9. The bound
    // 8 must equal the number of table entries.
    for (int i = 0; i < 8; ++i)
        box->addItem(tr(c_Fixed[i]), i + 2);
    // From 10 images on, one translated pattern serves all sizes; the number replaces %1 after the
    // translation, so translators must keep the placeholder.
    auto many = [&](int n) { box->addItem(tr("%1-Bilder Gruppierung").arg(n), n); };
    many(10);
    box->insertSeparator(box->count());
    for (int n = 11; n <= 20; ++n)
        many(n);
    box->insertSeparator(box->count());
    for (int n : { 24, 25, 30, 35, 40, 45, 50 })
        many(n);
    box->insertSeparator(box->count());
    for (int n : { 60, 70, 80, 90, 100 })
        many(n);
    box->setCurrentIndex(0);
}

// The data values are bits, so one number can name several file types. The five single types use
// 1, 2, 4, 8 and 16, together 31; the entry for all images holds 63, which also sets bit 32, one
// that no entry selects alone. A new type needs a free bit, and the value for all images must
// include it.
void HDRBatchWindow::fillExtensions()
{
    GUI::CComboBox* box = m_pExtensionComboBox;
    box->addItem(tr("alle Bilder"), 63);
    box->addItem(tr("Kamera RAW"), 8);
    box->addItem(tr("Jpeg"), 1);
    box->addItem(tr("Tif"), 2);
    box->addItem(tr("Png"), 16);
    box->addItem(tr("HDR-Formate"), 4);
    box->setCurrentIndex(0);
}

// Each entry carries a code as item data, and the code, not the index, identifies the filter: the
// separators shift the indexes, so code 11 sits at index 2 and code 21 at index 9. The tens digit
// names the kind of test and the last digit the limit, so 11 and 21 are below and above the same 1
// megapixel. Codes 31 to 34 are the exception, as they stand for shapes.
void HDRBatchWindow::fillSizes()
{
    GUI::CComboBox* box = m_pSizeComboBox;
    // Translates at run time; QT_TR_NOOP at the calls keeps the literals visible to the
    // translation tools.
    auto add = [&](const char* text, int code) { box->addItem(tr(text), code); };
    auto sep = [&] { box->insertSeparator(box->count()); };
    add(QT_TR_NOOP("Sizefilter: alle Groessen"), 1);
    sep();
    add(QT_TR_NOOP("Sizefilter: kleiner als 1 Megapixel"), 11);
    add(QT_TR_NOOP("Sizefilter: kleiner als 5 Megapixel"), 12);
    add(QT_TR_NOOP("Sizefilter: kleiner als 10 Megapixel"), 13);
    add(QT_TR_NOOP("Sizefilter: kleiner als 25 Megapixel"), 14);
    add(QT_TR_NOOP("Sizefilter: kleiner als 50 Megapixel"), 15);
    add(QT_TR_NOOP("Sizefilter: kleiner als 100 Megapixel"), 16);
    sep();
    add(QT_TR_NOOP("Sizefilter: groesser als 1 Megapixel"), 21);
    add(QT_TR_NOOP("Sizefilter: groesser als 5 Megapixel"), 22);
    add(QT_TR_NOOP("Sizefilter: groesser als 10 Megapixel"), 23);
    add(QT_TR_NOOP("Sizefilter: groesser als 25 Megapixel"), 24);
    add(QT_TR_NOOP("Sizefilter: groesser als 50 Megapixel"), 25);
    add(QT_TR_NOOP("Sizefilter: groesser als 100 Megapixel"), 26);
    sep();
    // Going by the texts, the second entry is the stricter one: 6000 x 3000 pixels meets both,
    // 6000 x 4000 only the first. The portrait pair below mirrors this.
    add(QT_TR_NOOP("Sizefilter: Landscape (breiter als hoch)"), 31);
    add(QT_TR_NOOP("Sizefilter: Landscape (2:1 oder breiter)"), 32);
    sep();
    add(QT_TR_NOOP("Sizefilter: Portrait (hoeher als breit)"), 33);
    add(QT_TR_NOOP("Sizefilter: Portrait (1:2 oder hoeher)"), 34);
    sep();
    // Print lengths become pixels as cm / 2.54 * 300: 5 cm are about 591 pixels, 100 cm about
    // 11811. Codes 51 to 59 repeat the same nine lengths as lower limits.
    add(QT_TR_NOOP("Sizefilter: kleiner als 5cm bei 300dpi"), 41);
    add(QT_TR_NOOP("Sizefilter: kleiner als 10cm bei 300dpi"), 42);
    add(QT_TR_NOOP("Sizefilter: kleiner als 20cm bei 300dpi"), 43);
    add(QT_TR_NOOP("Sizefilter: kleiner als 30cm bei 300dpi"), 44);
    add(QT_TR_NOOP("Sizefilter: kleiner als 40cm bei 300dpi"), 45);
    add(QT_TR_NOOP("Sizefilter: kleiner als 50cm bei 300dpi"), 46);
    add(QT_TR_NOOP("Sizefilter: kleiner als 60cm bei 300dpi"), 47);
    add(QT_TR_NOOP("Sizefilter: kleiner als 80cm bei 300dpi"), 48);
    add(QT_TR_NOOP("Sizefilter: kleiner als 100cm bei 300dpi"), 49);
    sep();
    add(QT_TR_NOOP("Sizefilter: groesser als 5cm bei 300dpi"), 51);
    add(QT_TR_NOOP("Sizefilter: groesser als 10cm bei 300dpi"), 52);
    add(QT_TR_NOOP("Sizefilter: groesser als 20cm bei 300dpi"), 53);
    add(QT_TR_NOOP("Sizefilter: groesser als 30cm bei 300dpi"), 54);
    add(QT_TR_NOOP("Sizefilter: groesser als 40cm bei 300dpi"), 55);
    add(QT_TR_NOOP("Sizefilter: groesser als 50cm bei 300dpi"), 56);
    add(QT_TR_NOOP("Sizefilter: groesser als 60cm bei 300dpi"), 57);
    add(QT_TR_NOOP("Sizefilter: groesser als 80cm bei 300dpi"), 58);
    add(QT_TR_NOOP("Sizefilter: groesser als 100cm bei 300dpi"), 59);
    box->setCurrentIndex(0);
}
