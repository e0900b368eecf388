// The catalogue in the dock: one list item, operator record and parameter
// page per accepted operator, the items placed into the two lists, and the
// parameter rows a new stack entry takes from its page.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_tasks.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"
#include "pipeline/mp_dispatch_cpu.h"

#include <QDomDocument>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Turns the operators of a catalogue document into dock widgets in two stages.
// AddEffectsToStackedWidget makes a list item, a record and an empty page per new operator; the
// controls of a page follow when pageControls is first asked for them. Items, records and pages
// are appended together, so the catalogue index finds all three. AddEffectsToListWidgets needs the
// documents read first, since it hands over those items. parameterRowsFromPage reads the finished
// controls, hidden ones included, and returns a value block for each.
struct SBlendMode
{
    // Untranslated source text, looked up with tr() when a box is filled; null for a separator.
    const char* key;
    int id;  // -1: separator
};

// The layer blend modes by theme, a separator after each group but the last.
const SBlendMode kBlendModes[] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Normal"), 0},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Aufhellen"), 1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Abdunkeln"), 2},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Durchschnitt"), 4},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Addieren"), 45},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode begrenzt Addieren"), 46},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Differenz Addieren"), 47},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Multiplizieren"), 3},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Länge"), 5},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Doppelte Stärke"), 6},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Kubisch"), 26},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Euklidisch"), 27},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Überblenden"), 30},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Differenz"), 7},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negation"), 8},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Ausschluss"), 10},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Invers Addieren"), 31},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negativ Multiplizieren"), 9},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Weiches Licht"), 12},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Hartes Licht"), 13},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lineares Licht"), 18},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Strahlendes Licht"), 19},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichtpunkt"), 20},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig abwedeln"), 14},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig nachbelichten"), 15},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear abwedeln"), 16},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear nachbelichten"), 17},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Reflektieren"), 22},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Leuchten"), 23},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe expandieren"), 28},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe komprimieren"), 29},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Harte Mischung"), 21},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Quadratische Division"), 11},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Phoenix"), 24},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Division"), 25},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode tiefe Schatten"), 43},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Schatten dominieren"), 32},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Schatten/Midtone dominieren"), 82},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Mitteltöne dominieren"), 33},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Midtone/Lichter dominieren"), 83},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichter dominieren"), 34},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode helle Lichter"), 44},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode tiefe Schatten schuetzen"), 84},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Schatten schuetzen"), 85},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Mitteltoene schuetzen"), 86},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichter schuetzen"), 87},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode helle Lichter schuetzen"), 88},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Graustufen dominieren"), 35},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farben dominieren"), 36},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rotkanal"), 37},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Grünkanal"), 38},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Blaukanal"), 39},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Rotkanal"), 40},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Grünkanal"), 41},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Blaukanal"), 42},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rot-Blau Differenz tauschen"), 89},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rot-Gruen Differenz tauschen"), 90},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Gruen-Blau Differenz tauschen"), 91},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Farbton"), 50},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Sättigung"), 51},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Farbe"), 52},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Luminanz"), 53},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Geometrisch"), 54},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Minimum Luminanz"), 55},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Maximum Luminanz"), 56},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Minimum Farbe"), 57},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSV Maximum Farbe"), 58},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Farbton"), 60},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Sättigung"), 61},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Farbe"), 62},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Luminanz"), 63},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Geometrisch"), 64},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Minimum Luminanz"), 65},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Maximum Luminanz"), 66},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Minimum Farbe"), 67},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode HSL Maximum Farbe"), 68},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Neutralgrau erhalten"), 71},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Luminanzdifferenz begrenzen"), 69},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Sättigungsdifferenz begrenzen"), 70},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode RGB Differenz begrenzen"), 72},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rot Differenz begrenzen"), 73},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Grün Differenz begrenzen"), 74},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Blau Differenz begrenzen"), 75},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Warme Töne schützen"), 76},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Nur warme Töne"), 77},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Kühle Töne schützen"), 78},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Nur Kühle Töne"), 79},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Organisches Grün schützen"), 80},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Nur Organisches Grün"), 81},
};

// The label and the number are printed without a space between them, so labels carry their own
// padding. Parts of a millisecond are cut off: 0.9 is shown as 0.
void LogKind(const char* label, double ms, int count)
{
    std::printf("%s%d ms (%d)\n", label, int(ms), count);
}

QString Tip(const QString& text)
{
    return OperatorDock::Wrapped(text);
}

} // namespace

// Appends all blend modes to the box and does nothing on null.
void HDRPostProcessingDockWidget::fillBlendModeComboBox(QComboBox* box) const
{
    if (!box)
        return;
    for (const SBlendMode& mode : kBlendModes) {
        if (mode.id < 0)
            box->insertSeparator(box->count());
        else
            box->addItem(QIcon(), tr(mode.key), mode.id);
    }
}

// Reads one document into the catalogue and makes items, records and page frames for the operators
// it added. It can be called again for further documents, as the loop begins behind the operators
// already known.
void HDRPostProcessingDockWidget::AddEffectsToStackedWidget(QDomDocument document)
{
    double ms[9] = {};  // init, base, then the seven kinds by EParameterType
    // Taken before AddDocument, so that operators of earlier documents do not get a second item
    // and page.
    const int first = int(m_Catalogue.Operators().size());
    double stamp = MP_GetTimestamp();
    const SCatalogueReadStats stats = m_Catalogue.AddDocument(document);
    ms[0] = MP_GetElapsedMs(stamp);
    m_lstKernels = m_Catalogue.Kernels();

    const QVector<SCatalogueOperator>& operators = m_Catalogue.Operators();
    for (int i = first; i < operators.size(); ++i) {
        const SCatalogueOperator& op = operators[i];
        stamp = MP_GetTimestamp();
        auto* item = new QListWidgetItem();
        // Items, records and pages each gain one element per pass; skipping one of them for an
        // operator would shift the index for those that follow.
        m_vecCatalogueItems.append(item);
        // m_lstTypes lists each type once, in the order of first appearance, while the map
        // collects the items of a type.
        if (!m_mapTypeItems.contains(op.strType)) {
            m_lstTypes.append(op.strType);
            m_mapTypeItems.insert(op.strType, {});
        }
        m_mapTypeItems[op.strType].append(item);
        item->setText(op.record.strName);
        // The kernel hash in the user role ties a list item to its operator independently of row
        // and translated name.
        item->setData(Qt::UserRole, uint(op.record.uiKernelHash));
        // Clamped, so that a category outside 0..8 still picks a colour inside the table.
        item->setBackground(g_categoryColors[std::clamp(op.record.eType, 0, 8)]);
        m_vecCatalogue.append(op.record);
        // Booked before buildPage starts, which adds its own time to the same entry; otherwise the
        // frame would be counted twice.
        ms[1] += MP_GetElapsedMs(stamp);
        buildPage(op, ms + 2);
    }

    // " init " covers reading the document, " base " items, records and frames.
    static const char* const kLabels[9] = {" init    ", " base    ", " eSLIDER ", " ePOS    ", " eSPLINE ",
                                           " eCOLOR  ", " eLINE   ", " eCOMBO  ", " eGEO    "};
    // Sets the order of the printed rows, while times, labels and counts stay indexed by 2 +
    // EParameterType. No controls are made in this method, so the rows of the seven kinds show
    // their element counts next to a time of 0.
    static const int kOrder[9] = {0, 1, 2 + eCOMBO, 2 + eGEO, 2 + eSLIDER, 2 + eSPLINE, 2 + eLINE, 2 + ePOS, 2 + eCOLOR};
    const int counts[9] = {stats.iSeen,
                           stats.iAccepted,
                           stats.aiElements[eSLIDER],
                           stats.aiElements[ePOS],
                           stats.aiElements[eSPLINE],
                           stats.aiElements[eCOLOR],
                           stats.aiElements[eLINE],
                           stats.aiElements[eCOMBO],
                           stats.aiElements[eGEO]};
    double total = 0.0;
    for (int k : kOrder) {
        LogKind(kLabels[k], ms[k], counts[k]);
        total += ms[k];
    }
    std::printf(" total   %d ms\n", int(total));
    std::fflush(stdout);
}

// Makes the frame of one page, with title and layout but no controls, and appends its record to
// m_vecPages. kindMs has to point behind at least one more element, because the time is added to
// kindMs[-1]; the caller passes ms + 2, which makes that ms[1].
void HDRPostProcessingDockWidget::buildPage(const SCatalogueOperator& op, double* kindMs)
{
    double stamp = MP_GetTimestamp();
    const int base = BaseSize();
    // A base size of 250 stands for the large layout, 150 for the middle one and other values for
    // the small one.
    const bool large = base == 250;
    auto* page = new QGroupBox(m_pOperatorPageStack);
    m_pOperatorPageStack->addWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The page follows the size its layout asks for, so it grows by itself when the controls are
    // added later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(9, large ? 8 : (base == 150 ? 4 : 0), 10, 11);
    layout->addSpacing(5);
    page->setTitle(op.record.strName);
    // Texture sliders claim their slots now, whether the page is ever shown or not.
    for (const SCatalogueParameter& p : op.vecParameters)
        if (p.eType == eSLIDER && p.bHasTexture)
            // Slots outside 0..1279 are ignored; the loop stays inside them.
            for (int slot = std::max(p.iMin, 0); slot <= std::min(p.iMax, 1279); ++slot)
                MP_UI_MarkTextureSlot(slot, 1);
    // The record starts with nothing but the page; buildPageControls fills its lists and sets
    // bBuilt.
    SOperatorPageControls controls;
    controls.pPage = page;
    m_vecPages.append(controls);
    kindMs[-1] += MP_GetElapsedMs(stamp);  // the frame belongs to " base "
}

// Gives the controls of a page and makes them on the first call. The index has to be valid, as it
// is not checked here. The reference should not be kept while further documents are read, because
// appending to m_vecPages may move its elements.
const SOperatorPageControls& HDRPostProcessingDockWidget::pageControls(int index) const
{
    // Making all pages' controls at start-up would cost most of the start.
    double ms[9] = {};
    // The const_cast lets const callers such as parameterRowsFromPage trigger the late build. The
    // times go into a local array and are dropped.
    const_cast<HDRPostProcessingDockWidget*>(this)->buildPageControls(index, ms + 2);
    return m_vecPages[index];
}

// Makes the controls of one page, kind by kind, in the order in which they appear on it: combo
// boxes, geometry, sliders, lines, positions, splines, colours. Each parameter gets its control
// even when it is not shown, so the n-th entry of a list belongs to the n-th parameter of that
// kind. A second call returns at once.
void HDRPostProcessingDockWidget::buildPageControls(int index, double* kindMs)
{
    SOperatorPageControls& controls = m_vecPages[index];
    if (controls.bBuilt)
        return;
    // Set before the work begins, so that a call arriving while the controls are being made does
    // not build them twice.
    controls.bBuilt = true;
    const SCatalogueOperator& op = m_Catalogue.Operators()[index];
    QGroupBox* page = controls.pPage;
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    const int base = BaseSize();
    const bool large = base == 250;
    double stamp = 0.0;

    // Collects the parameters of one kind in catalogue order. The pointers refer into the
    // operator's own list and hold while the catalogue is unchanged.
    auto kindOf = [&op](EParameterType type) {
        QVector<const SCatalogueParameter*> list;
        for (const SCatalogueParameter& p : op.vecParameters)
            if (p.eType == type)
                list.append(&p);
        return list;
    };
    // Shared by the line, position, spline and colour kinds; the caller sets the start values and
    // appends the picker to its list.
    auto picker = [&](int mode, const SCatalogueParameter& p, int family) {
        auto* w = new HDRPositionPicker(mode, p.strName, page, family);
        w->setFixedWidth(base + 230);
        w->setToolTip(Tip(p.strTooltip));
        // A parameter that is not shown keeps a hidden, disabled picker, which still delivers its
        // values to parameterRowsFromPage.
        if (!p.bShown) {
            w->hide();
            w->setEnabled(false);
        }
        connect(w, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
        layout->addWidget(w);
        return w;
    };
    // Combo boxes and geometry are noted here when shown, because their lists also contain the
    // hidden ones and cannot tell whether the page looks empty.
    bool shownCombo = false;
    bool shownGeometry = false;

    stamp = MP_GetTimestamp();
    for (const SCatalogueParameter* p : kindOf(eCOMBO)) {
        auto* row = new QHBoxLayout();
        if (p->bShown) {
            shownCombo = true;
            auto* browser = new GUI::CPushButton(page);
            browser->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser")));
            browser->setToolTip(Tip(tr("Tooltip LayerMode Browser Button")));
            browser->setFixedSize(32, large ? 32 : 26);
            browser->setFlat(true);
            connect(browser, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked);
            row->addWidget(browser);
        }
        auto* combo = new GUI::CComboBox(page);
        auto* spin = new GUI::CDoubleSpinBox(page);
        if (p->bShown) {
            // Filled before the signal is connected below, since the first item added changes the
            // current index. A hidden combo box stays without items.
            fillBlendModeComboBox(combo);
            combo->setToolTip(Tip(p->strTooltip));
            // As many visible rows as entries, so the popup is not limited to Qt's default of ten.
            combo->setMaxVisibleItems(combo->count());
            // Integer arithmetic: a base of 250 gives 187 + 136 = 323 pixels, a base of 150 gives
            // 112 + 136 = 248.
            combo->setFixedSize(3 * base / 4 + 136, large ? 32 : 24);
            combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            spin->setToolTip(Tip(tr("Tooltip LayerEffekt SpinBox")));
            spin->setFixedSize(13 * base / 60 + 55, large ? 32 : 24);
            spin->setDecimals(0);
            spin->setRange(0.0, 100.0);
            spin->setSingleStep(10.0);
            spin->setAccelerated(true);
            // Full opacity is set before the connection, so building the page does not report a
            // change. It agrees with the 100 that parameterRowsFromPage gives a combo row.
            spin->setValue(100.0);
            spin->setSuffix(QStringLiteral("%"));
            spin->setContextMenuPolicy(Qt::NoContextMenu);
            // While a number is typed, valueChanged waits until the entry is finished; typing 50
            // does not first report 5.
            spin->setKeyboardTracking(false);
        } else {
            combo->hide();
            spin->hide();
        }
        connect(combo, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::parameterValueChanged);
        connect(spin, &QDoubleSpinBox::valueChanged, this, &HDRPostProcessingDockWidget::opactiySpinBoxValueChanged);
        row->addWidget(combo);
        row->addWidget(spin);
        layout->addLayout(row);
        // Combo and spin box are appended as a pair, shown or not, so the same index finds both.
        controls.m_vecComboBoxes.append(combo);
        controls.m_vecOpacitySpinBoxes.append(spin);
    }
    kindMs[eCOMBO] += MP_GetElapsedMs(stamp);

    stamp = MP_GetTimestamp();
    for (const SCatalogueParameter* p : kindOf(eGEO)) {
        auto* w = new HDRPositionPicker(HDRPositionPicker::eModeGeometry, p->strName, page, 0);
        w->setFixedWidth(base + 230);
        w->setToolTip(Tip(p->strTooltip));
        // The geometry picker stays hidden even for a shown parameter; it holds the coordinates,
        // and the buttons below are the visible part.
        w->hide();
        w->setEnabled(p->bShown);
        // Each coordinate pair starts at zero, so a new page carries no geometry.
        for (unsigned k = 0; k < HDRPositionPicker::kPairs; ++k)
            w->setValue(0.0f, 0.0f, k);
        w->applyValues(false);
        connect(w, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
        layout->addWidget(w);
        controls.m_vecGeometryPickers.append(w);
        // For a parameter that is not shown these stay null and are appended as null. That keeps
        // the button lists in step with the pickers, and code reading the lists has to expect
        // null.
        GUI::CPushButton* buttons[5] = {};
        if (p->bShown) {
            shownGeometry = true;
            struct SButton
            {
                const char* icon;
                const char* tip;
                int width;
                Qt::Alignment align;
            };
            // The position in this table decides which of the five button lists a button is
            // appended to further down, so entries cannot be reordered on their own.
            const SButton kButtons[5] = {
                {"GeometryEdit", QT_TR_NOOP("Tooltip GeometryButton Select"), base / 8 + 52, Qt::AlignLeft | Qt::AlignVCenter},
                {"GeometryPaste", QT_TR_NOOP("Tooltip GeometryButtonCopy Select"), base / 8 + 32, Qt::AlignRight | Qt::AlignVCenter},
                {"GeometryCopy", QT_TR_NOOP("Tooltip GeometryButtonPaste Select"), base / 8 + 32, Qt::AlignLeft | Qt::AlignVCenter},
                {"GeometryPreset", QT_TR_NOOP("Tooltip GeometryButtonPreset Select"), base / 8 + 32, Qt::AlignCenter},
                {"GeometryDelete", QT_TR_NOOP("Tooltip GeometryButtonClear Select"), base / 8 + 40, Qt::AlignRight | Qt::AlignVCenter}};
            auto* row = new QHBoxLayout();
            for (int b = 0; b < 5; ++b) {
                buttons[b] = new GUI::CPushButton(page);
                buttons[b]->setIcon(QIcon::fromTheme(QLatin1String(kButtons[b].icon)));
                buttons[b]->setToolTip(Tip(tr(kButtons[b].tip)));
                buttons[b]->setFixedSize(kButtons[b].width, large ? 40 : 32);
                // The five buttons share one slot.
                connect(buttons[b], &QPushButton::clicked, this, &HDRPostProcessingDockWidget::geometryButtonPressed);
                row->addWidget(buttons[b], 0, kButtons[b].align);
            }
            buttons[2]->setEnabled(false);  // nothing copied yet
            layout->addLayout(row);
        }
        controls.m_vecGeometryEditButtons.append(buttons[0]);
        controls.m_vecGeometryCopyButtons.append(buttons[1]);
        controls.m_vecGeometryPasteButtons.append(buttons[2]);
        controls.m_vecGeometryPresetButtons.append(buttons[3]);
        controls.m_vecGeometryClearButtons.append(buttons[4]);
    }
    kindMs[eGEO] += MP_GetElapsedMs(stamp);

    stamp = MP_GetTimestamp();
    // The width of the play button is taken off the slider width below; with a base of 250 the
    // slider gets 250 + 224 - 22 = 452 pixels.
    const int playWidth = large ? 22 : 14;
    for (const SCatalogueParameter* p : kindOf(eSLIDER)) {
        auto* row = new QHBoxLayout();
        auto* button = new GUI::CPushButton(page);
        // A texture parameter gets a selection button in place of the visible slider; other
        // parameters get the small button for the realtime preview.
        if (p->bHasTexture) {
            button->setToolTip(Tip(tr("Tooltip SliderButton Texture Select")));
            button->setIcon(QIcon::fromTheme(large ? QStringLiteral("TextureSelect_150")
                                                   : base == 150 ? QStringLiteral("TextureSelect_100")
                                                                 : QStringLiteral("TextureSelect_050")));
            button->setFixedHeight(large ? 48 : 40);
            connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::textureButtonPressed);
        } else {
            button->setToolTip(Tip(tr("Tooltip SliderButton Realtime Preview")));
            button->setIcon(QIcon::fromTheme(QStringLiteral("Play")));
            button->setFixedSize(playWidth, large ? 22 : 18);
            connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::sliderButtonPressed);
        }
        if (!p->bShown)
            button->hide();
        // An element without a range would leave the slider no travel and
        // its relative default at 0: such a slider spans 0..100.
        const bool ranged = p->iMax > p->iMin;
        // With iMin and iMax both 0 the range becomes 0..100, while a range such as 10..50 is
        // passed on as it is. A style of a single character counts as no style.
        auto* slider = new HDRSlider(page, p->strName, p->strLow, p->strHigh, p->strUnit, ranged ? p->iMin : 0,
                                     ranged ? p->iMax : 100, 5, p->iGrating, false,
                                     p->strStyle.size() > 1 ? p->strStyle : QString(), false, 1);
        slider->setFixedWidth(base + 224 - playWidth);
        slider->setToolTip(Tip(p->strTooltip));
        // The slider of a texture parameter is hidden but still made, because it holds the value
        // that belongs to the parameter.
        if (!p->bShown || p->bHasTexture)
            slider->hide();
        // Value and default are set before the signal is connected, so the start value is not
        // reported as a change by the user. parameterRowsFromPage later reads the default.
        slider->setValueRel(float(p->dDefault));
        slider->setDefaultValueRel(float(p->dDefault));
        slider->m_bIsRadius = p->bIsRadius;
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
        row->addWidget(button);
        row->addWidget(slider);
        layout->addLayout(row);
        controls.m_vecSliderButtons.append(button);
        controls.m_vecSliders.append(slider);
    }
    kindMs[eSLIDER] += MP_GetElapsedMs(stamp);

    stamp = MP_GetTimestamp();
    for (const SCatalogueParameter* p : kindOf(eLINE)) {
        HDRPositionPicker* w = picker(HDRPositionPicker::eModeLine, *p, 0);
        // Pair 0 holds the first end of the line and pair 1 the second.
        w->setValue(float(p->dX1), float(p->dY1), 0);
        w->setValue(float(p->dX2), float(p->dY2), 1);
        w->applyValues(false);
        controls.m_vecLinePickers.append(w);
    }
    kindMs[eLINE] += MP_GetElapsedMs(stamp);

    stamp = MP_GetTimestamp();
    for (const SCatalogueParameter* p : kindOf(ePOS)) {
        HDRPositionPicker* w = picker(HDRPositionPicker::eModePosition, *p, 0);
        w->setMarkerType(int(p->uiMarkerType));
        w->setValue(float(p->dX), float(p->dY), 0);
        w->applyValues(false);
        controls.m_vecPositionPickers.append(w);
    }
    kindMs[ePOS] += MP_GetElapsedMs(stamp);

    stamp = MP_GetTimestamp();
    for (const SCatalogueParameter* p : kindOf(eSPLINE)) {
        // The category is passed twice: to the picker as its family and, below, together with the
        // number of the default preset.
        HDRPositionPicker* w = picker(HDRPositionPicker::eModeCurve, *p, int(p->uiCategory));
        w->setSplinePreset(int(p->uiCategory), int(p->uiDefaultPreset));
        w->setCurveColor(int(p->uiColor));
        controls.m_vecSplinePickers.append(w);
    }
    kindMs[eSPLINE] += MP_GetElapsedMs(stamp);

    stamp = MP_GetTimestamp();
    for (const SCatalogueParameter* p : kindOf(eCOLOR)) {
        HDRPositionPicker* w = picker(HDRPositionPicker::eModeColor, *p, 0);
        w->setColorValueF(float(p->dRed), float(p->dGreen), float(p->dBlue));
        w->applyValues(false);
        controls.m_vecColorPickers.append(w);
    }
    kindMs[eCOLOR] += MP_GetElapsedMs(stamp);

    // These lists count in full, hidden controls included, whereas combo boxes and geometry count
    // when shown. The note about missing parameters therefore appears when a page has at most
    // hidden combo boxes or hidden geometry.
    const bool anyOther = !controls.m_vecSliders.isEmpty() || !controls.m_vecLinePickers.isEmpty() ||
                          !controls.m_vecPositionPickers.isEmpty() || !controls.m_vecSplinePickers.isEmpty() ||
                          !controls.m_vecColorPickers.isEmpty();
    if (!shownCombo && !shownGeometry && !anyOther) {
        auto* label = new QLabel(tr("keine Parameter verfügbar"), page);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font: italic"));
        label->setFixedSize(base + 233, 15);
        layout->addWidget(label);
    }
    // A page made after a setting was bound takes it as the others did.
    if (m_pPostProcessing)
        for (const PageControlList<HDRPositionPicker>* list : {&controls.m_vecPositionPickers, &controls.m_vecLinePickers,
                                                               &controls.m_vecSplinePickers, &controls.m_vecGeometryPickers})
            for (HDRPositionPicker* picker : *list) {
                // The image size is brought up to date before the setting is bound. Colour pickers
                // are not in the list above and are left as they are.
                picker->updateImageSize();
                picker->setPostProcessing(m_pPostProcessing);
            }
}

void HDRPostProcessingDockWidget::AddEffectsToListWidgets()
{
    // The first pass fills the tone mapping list, the second the post-processing list; a list that
    // does not exist is passed over.
    for (bool tonemapping : {true, false}) {
        QListWidget* list = tonemapping ? static_cast<QListWidget*>(m_pTonemappingList)
                                        : static_cast<QListWidget*>(m_pPostProcessList);
        if (!list)
            continue;
        // ListOrder delivers catalogue indices, which also fit m_vecCatalogueItems because both
        // grew together. The list widget takes ownership of the items added to it.
        for (int index : m_Catalogue.ListOrder(tonemapping))
            list->addItem(m_vecCatalogueItems[index]);
    }
}

// Gives a value block for each control of a page, hidden ones included, grouped as sliders,
// positions, lines, splines, colours, combo boxes and geometry. This order differs from the one on
// the page. An invalid index gives an empty result, and the first call for a page makes its
// controls.
std::vector<SParameterBlock> HDRPostProcessingDockWidget::parameterRowsFromPage(int index) const
{
    std::vector<SParameterBlock> rows;
    if (index < 0 || index >= m_vecPages.size())
        return rows;
    const SOperatorPageControls& c = pageControls(index);
    // Appends an empty block of the given kind. The returned reference holds until the next call,
    // which may move the blocks, so each use below writes to it at once.
    auto add = [&rows](EParameterType type) -> SParameterBlock& {
        rows.emplace_back();
        rows.back().eType = type;
        return rows.back();
    };
    // Takes the default and not the current position, so a new entry does not inherit what the
    // user last set on this page.
    for (const HDRSlider* s : c.m_vecSliders)
        add(eSLIDER).pfValues[0] = s->defaultValueRel();
    // The sequence of this table is the sequence of the blocks in the result.
    const std::pair<EParameterType, const PageControlList<HDRPositionPicker>*> pickers[] = {
        {ePOS, &c.m_vecPositionPickers},
        {eLINE, &c.m_vecLinePickers},
        {eSPLINE, &c.m_vecSplinePickers},
        {eCOLOR, &c.m_vecColorPickers}};
    for (const auto& [type, list] : pickers)
        for (const HDRPositionPicker* p : *list)
            p->getValues(add(type).pfValues);
    for (qsizetype k = 0; k < c.m_vecComboBoxes.size(); ++k) {
        SParameterBlock& row = add(eCOMBO);
        // Fixed start values: 0 is the id of "Blendmode Normal" and also its row, and 100 is full
        // opacity in percent. The widgets themselves are not read, so a hidden combo box without
        // items gives the same block.
        row.pfValues[0] = 0.0f;
        row.pfValues[1] = 100.0f;
    }
    for (const HDRPositionPicker* p : c.m_vecGeometryPickers)
        p->getValues(add(eGEO).pfValues);
    return rows;
}
