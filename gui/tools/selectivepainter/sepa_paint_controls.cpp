/*
 * Builds the row of brush controls and keeps one parameter record per mask subtype in a flat
 * array, addressed by the type's block start plus the subtype's position. A user's change runs
 * from widget to slot, which writes into the record of the selected mask and emits SigUpdate with
 * flags for the receivers. The opposite way is UpdateControls, which copies that record back into
 * the sliders and mode buttons and then lets the painter's current mode decide what is shown.
 * Project storage walks the same array with one QSettings group per enabled subtype, while brush
 * files move a single record. The widgets have to exist before the records are shown or shortcuts
 * are bound, because both look the widgets up.
 */
#include "gui/tools/selectivepainter/sepa_paint_controls.h"

#include "engine/editing/mp_mask_ops.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSettings>
#include <QShortcut>

#include <algorithm>

namespace {

// First record of each mask type's block, in type order.
constexpr int c_TypeBlockStart[CSePa_MaskDescription::kTypeCount] = {0, 15, 27, 43, 44, 54};

// One paint mode button. The row's index in the table doubles as the button id, so a row ties
// together the look, the shortcut and the effect of a press.
struct SSePaPaintMode
{
    const char* szIcon;
    const char* szToolTip;
    const char* szAction;
    // Handed to the painter's SetActive by OnEdit. It is not the button id: id 5 stands for mode 6
    // and id 6 for mode 8.
    int iPainterMode;
    // Emitted with SigUpdate when the button is pressed.
    quint32 uFlags;
};

// The row order is the button order, and AddPaintModeButtons places its gaps by index, so
// inserting or moving a row means adjusting those indices too. The QT_TRANSLATE_NOOP texts are
// only marked here for the translation tools; tr() looks them up when the buttons are built, which
// is why the context has to be the class name.
const SSePaPaintMode c_PaintModes[CSePa_PaintControls::kPaintModeButtons] = {
    {"SP_paint_add", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Add"),
     "paintModeAdd", 1, 4},
    {"SP_paint_add_clip",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Add Clip"),
     "paintModeAddClip", 2, 4},
    {"SP_paint_sub", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Subtract"),
     "paintModeSubtract", 3, 4},
    {"SP_paint_sub_clip",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Subtract Clip"),
     "paintModeSubtractClip", 4, 4},
    {"SP_paint_smooth", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Smooth"),
     "paintModeSmooth", 5, 4},
    {"SP_create_mask", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Pick"),
     "paintModePick", 6, 8},
    {"SP_fill_mask", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Paint Mode Fill"),
     "paintModeFill", 8, 0},
};

// Look of a brush mode or pick mode button. Leaving out either text turns the button into an
// invisible placeholder, see makeButton.
struct SSePaModeButton
{
    const char* szIcon;
    const char* szToolTip;
};

// Indexed by button id. OnBrushMode treats id 1 as ray casting and any other id as not, so these
// rows cannot be swapped without changing that test and the one in UpdateControls.
const SSePaModeButton c_BrushModes[CSePa_PaintControls::kModeCapsules] = {
    {"SP_mode_fill", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Brush Mode Fill")},
    {"SP_mode_raycast", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Brush Mode Raycast")},
    {"", ""},
};
// Shortcut actions parallel to c_BrushModes, with the same index for the same button. Read through
// BrushModeAction, which checks the range.
const char* const c_BrushModeActions[CSePa_PaintControls::kModeCapsules] = {"brushModeFill", "brushModeRaycast", ""};

// Indexed by button id k, which OnPickMode stores in the record as kPickModeFirst + k. Reordering
// the rows would change what an already stored pick mode selects.
const SSePaModeButton c_PickModes[CSePa_PaintControls::kModeCapsules] = {
    {"SP_create_fromcolor", QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Pick Mode Color")},
    {"SP_create_fromluminance",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Pick Mode Luminanz")},
    {"SP_create_fromdetail",
     QT_TRANSLATE_NOOP("CSePa_PaintControls", "tooltip Selective Painter Window Pick Mode Detail")},
};

// Brush defaults in the member order of SSePa_PaintValues.
constexpr SSePa_PaintValues c_DefaultBrush{false, 1, 0.49505049f, 0.5f, 0.5f, 0.5f, 0.5f};
// Replaces c_DefaultBrush for the standard type's position 12 only. The choice goes by position,
// so a change to the order of the standard subtypes moves these defaults to another subtype.
constexpr SSePa_PaintValues c_StandardBrush12{false, 1, 0.14151515f, 0.75f, 0.0f, 0.5f, 0.5f};
// The same for the standard type's position 13.
constexpr SSePa_PaintValues c_StandardBrush13{false, 1, 0.74757576f, 0.5f, 0.65f, 1.0f, 0.5f};
// Used for all positions of the composite type.
constexpr SSePa_PaintValues c_CompositeBrush{false, 1, 1.0f, 1.0f, 0.5f, 0.75f, 0.5f};

// Flags are bit sums: 36 is 32 + 4, and the tolerance's 44 is 32 + 8 + 4. The extra 8 is the bit
// that the pick button's row in c_PaintModes also sends, the 4 the bit of the add, subtract and
// smooth rows.
constexpr quint32 kFlagsBrushValue = 36;
constexpr quint32 kFlagsTolerance = 44;
constexpr quint32 kFlagsBrushMode = 4;

} // namespace

// The order matters: the layout comes first because the Add functions append to it, and the
// records come last, after the widgets that will display them.
CSePa_PaintControls::CSePa_PaintControls(CSelectivePainter* owner)
    : GUI::CGlobalSectionFrame(owner)
    , m_pOwner(owner)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    // Passing this installs the layout on the widget. The Add functions fetch it with layout() and
    // cast it statically to QHBoxLayout, so it must stay of that type.
    auto* row = new QHBoxLayout(this);
    // Escape is taken only while a paint mode is active. Until OnEdit enables the shortcut, the
    // key stays free for other uses in the window.
    m_pStopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Works anywhere in the active window, so the focus need not be on this row while the user
    // paints.
    m_pStopShortcut->setContext(Qt::WindowShortcut);
    m_pStopShortcut->setEnabled(false);
    connect(m_pStopShortcut, &QShortcut::activated, this, &CSePa_PaintControls::OnStopPainting);

    // Measured once from the owner's width at construction; a later resize does not change the
    // gaps.
    const int gap = Gap(10, 30);
    // Together with its twin at the end, this expanding spacer takes up spare width on both sides
    // of the controls.
    row->addSpacerItem(new QSpacerItem(10, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    AddPaintModeButtons();
    row->addSpacing(gap);
    AddModeCapsules();
    row->addSpacing(gap);
    AddBrushSliders();
    row->addSpacing(gap);
    AddBrushFileButtons();
    row->addSpacerItem(new QSpacerItem(10, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));

    using T = CSePa_MaskDescription;
    // One record per type and position. For example, type 1 starts at 15, so its position 2 is
    // record 17. A type's subtype count must fit into the distance to the next block start (15 for
    // the first type, 12 for the second), or two types would claim the same record.
    for (int type = T::eSTANDARD; type <= T::eCOLORIZE; ++type) {
        const int count = T::sSubTypeCount(type);
        for (int pos = 0; pos < count; ++pos) {
            SSePa_PaintValues defaults = c_DefaultBrush;
            if (type == T::eSTANDARD && pos == 12)
                defaults = c_StandardBrush12;
            else if (type == T::eSTANDARD && pos == 13)
                defaults = c_StandardBrush13;
            else if (type == T::eCOMPOSITE)
                defaults = c_CompositeBrush;
            m_apParams[size_t(c_TypeBlockStart[type] + pos)] =
                new CSePa_PaintParam(SSePa_ParamBase::eKIND_PAINT_FIRST + type, pos, defaults);
        }
    }
    m_apParams[kSpareRecord] = new CSePa_PaintParam(SSePa_ParamBase::eKIND_NONE, -1, c_DefaultBrush);
    ResetParams();
}

// The records have no parent object and are owned by the array, so they are deleted by hand. The
// child widgets are left to Qt's parent ownership.
CSePa_PaintControls::~CSePa_PaintControls()
{
    for (CSePa_PaintParam*& param : m_apParams) {
        delete param;
        param = nullptr;
    }
}

// Picks the wide gap from an owner width of 1500 on: 1499 gives narrow, 1500 gives wide. Without
// an owner it is narrow.
int CSePa_PaintControls::Gap(int narrow, int wide) const
{
    return m_pOwner != nullptr && m_pOwner->width() >= 1500 ? wide : narrow;
}

// Asks the painter each time instead of keeping a copy, so the answer also reflects mode changes
// made elsewhere. No owner or no painter counts as inactive.
int CSePa_PaintControls::PainterMode() const
{
    const CSePa_Painter* painter = m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
    return painter != nullptr ? painter->Mode() : CSePa_Painter::eMODE_INACTIVE;
}

void CSePa_PaintControls::AddPaintModeButtons()
{
    auto* buttons = GUI::CreateHBoxLayout();
    static_cast<QHBoxLayout*>(layout())->addLayout(buttons, 1);
    m_pPaintModeGroup = new GUI::CButtonGroup(true, this);
    const int side = GUI::ScaleToScreen(34);
    for (int id = 0; id < kPaintModeButtons; ++id) {
        auto* button = new GUI::CPushButton(this, false);
        button->setFixedSize(side, side);
        button->setIcon(GUI::ThemeIcon(QLatin1String(c_PaintModes[id].szIcon)));
        button->setToolTip(GUI::RichToolTip(tr(c_PaintModes[id].szToolTip)));
        button->setCheckable(true);
        button->setChecked(false);
        buttons->addWidget(button);
        // The id must equal the table row, because OnEdit uses it as the index into c_PaintModes.
        m_pPaintModeGroup->AddButton(button, id);
        m_apPaintModeButtons[size_t(id)] = button;
        // Splits the row into add and add clip (0, 1), subtract and subtract clip (2, 3), smooth
        // (4), and pick and fill (5, 6).
        if (id == 1 || id == 3 || id == 4)
            buttons->addSpacing(10);
    }
    connect(m_pPaintModeGroup, &GUI::CButtonGroup::SigButtonPressed, this, &CSePa_PaintControls::OnEdit);
}

// Each capsule holds a brush mode button and a pick mode button for the same place in the row.
// UpdateControlVisibility later shows one of the two, so both sets share the space.
void CSePa_PaintControls::AddModeCapsules()
{
    auto* capsules = GUI::CreateHBoxLayout();
    static_cast<QHBoxLayout*>(layout())->addLayout(capsules, 1);
    m_pBrushModeGroup = new QButtonGroup(this);
    m_pBrushModeGroup->setExclusive(true);
    // idPressed comes from a press or from click(), not from setChecked(), so code that only sets
    // the check state does not reach the slot through this signal.
    connect(m_pBrushModeGroup, &QButtonGroup::idPressed, this, &CSePa_PaintControls::OnBrushMode);
    m_pPickModeGroup = new QButtonGroup(this);
    m_pPickModeGroup->setExclusive(true);
    connect(m_pPickModeGroup, &QButtonGroup::idPressed, this, &CSePa_PaintControls::OnPickMode);
    const int side = GUI::ScaleToScreen(34);
    auto makeButton = [this, side](const SSePaModeButton& desc) {
        auto* button = new GUI::COpacityPushButton(this);
        button->setFixedSize(side, side);
        button->setChecked(false);
        const QString icon = QLatin1String(desc.szIcon);
        const QString tip = QLatin1String(desc.szToolTip);
        // A placeholder keeps its fixed size and its place in the capsule but is fully transparent
        // and cannot be checked, which lets the two sets have different numbers of real buttons.
        if (icon.isEmpty() || tip.isEmpty()) {
            button->setCheckable(false);
            button->SetOpacity(0.0f);
        } else {
            button->setIcon(GUI::ThemeIcon(icon));
            button->setToolTip(GUI::RichToolTip(tr(desc.szToolTip)));
            button->setCheckable(true);
            button->SetOpacity(1.0f);
        }
        return button;
    };
    for (int k = 0; k < kModeCapsules; ++k) {
        auto* capsule = new GUI::CPushButtonHideCapsule(this);
        capsules->addWidget(capsule, 0, Qt::AlignVCenter);
        GUI::COpacityPushButton* brush = makeButton(c_BrushModes[k]);
        m_pBrushModeGroup->addButton(brush, k);
        // A single id is kept for all capsules, overwritten on each pass. That holds because every
        // capsule receives the brush button first and the pick button second; adding them in
        // another order for one capsule would show the wrong button there.
        m_iBrushModeObject = capsule->AddObject(brush);
        GUI::COpacityPushButton* pick = makeButton(c_PickModes[k]);
        m_pPickModeGroup->addButton(pick, k);
        m_iPickModeObject = capsule->AddObject(pick);
        m_apModeCapsules[size_t(k)] = capsule;
    }
}

void CSePa_PaintControls::AddBrushSliders()
{
    auto* sliders = GUI::CreateHBoxLayout();
    static_cast<QHBoxLayout*>(layout())->addLayout(sliders, 1);
    const int gap = Gap(10, 20);
    // Shared setup of the sliders. Title and tooltip arrive as literals marked with QT_TR_NOOP and
    // are translated here.
    auto makeSlider = [this](const char* title, const QString& unit, int minimum, int maximum, const char* tip) {
        auto* slider = new GUI::CSlider(this, tr(title), tr("-"), tr("+"), unit, minimum, maximum, 0);
        slider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
        slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
        slider->setMinimumWidth(110);
        slider->setMaximumWidth(330);
        slider->setToolTip(GUI::RichToolTip(tr(tip)));
        // Only a starting value: UpdateControls replaces it with the default of the selected
        // mask's record.
        slider->SetDefaultValueRel(0.0f);
        slider->SetTracking(false);
        return slider;
    };
    const QString permille = QString::fromUtf8("\u2030");
    const QString percent = QStringLiteral("%");

    // Size and tolerance share a capsule because no mode needs both: the brush modes use the size,
    // the pick mode the tolerance.
    m_pSizeCapsule = new GUI::CSliderHideCapsule(this);
    // The range of 10 to 1000 per mille is 1 % to 100 %; the finer unit gives small brushes more
    // steps than a percent scale would.
    GUI::CSlider* size = makeSlider(QT_TR_NOOP("Size"), permille, 10, 1000,
                                    QT_TR_NOOP("tooltip Selective Painter Window Brush Size"));
    size->SetSingleStep(5);
    size->SetFastSteps(true);
    size->SetQuantiseSteps(true);
    // The id returned by AddObject is the key both for the slider accessors and for ShowObject, so
    // it has to be kept.
    m_iSizeObject = m_pSizeCapsule->AddObject(size);
    connect(size, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnBrushSize);
    GUI::CSlider* tolerance = makeSlider(QT_TR_NOOP("Toleranz"), percent, 0, 100,
                                         QT_TR_NOOP("tooltip Selective Painter Window Pick Tolerance"));
    m_iToleranceObject = m_pSizeCapsule->AddObject(tolerance);
    connect(tolerance, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnTolerance);

    m_pOpacityCapsule = new GUI::CSliderHideCapsule(this);
    GUI::CSlider* opacity = makeSlider(QT_TR_NOOP("Opacity"), percent, 0, 100,
                                       QT_TR_NOOP("tooltip Selective Painter Window Brush Opacity"));
    m_iOpacityObject = m_pOpacityCapsule->AddObject(opacity);
    connect(opacity, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnOpacity);

    m_pEdgeCapsule = new GUI::CSliderHideCapsule(this);
    GUI::CSlider* edge = makeSlider(QT_TR_NOOP("Edgedetect"), percent, 0, 100,
                                    QT_TR_NOOP("tooltip Selective Painter Window Brush Edgedetect"));
    m_iEdgeDetectObject = m_pEdgeCapsule->AddObject(edge);
    connect(edge, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnEdgeDetect);

    m_pSoftnessCapsule = new GUI::CSliderHideCapsule(this);
    GUI::CSlider* softness = makeSlider(QT_TR_NOOP("Softness"), percent, 0, 100,
                                        QT_TR_NOOP("tooltip Selective Painter Window Brush Softness"));
    m_iSoftnessObject = m_pSoftnessCapsule->AddObject(softness);
    connect(softness, &GUI::CSlider::SigValueChanged, this, &CSePa_PaintControls::OnSoftness);

    sliders->addWidget(m_pSizeCapsule, 0, Qt::AlignVCenter);
    sliders->addSpacing(gap);
    sliders->addWidget(m_pOpacityCapsule, 0, Qt::AlignVCenter);
    sliders->addSpacing(gap);
    sliders->addWidget(m_pEdgeCapsule, 0, Qt::AlignVCenter);
    sliders->addSpacing(gap);
    sliders->addWidget(m_pSoftnessCapsule, 0, Qt::AlignVCenter);
}

void CSePa_PaintControls::AddBrushFileButtons()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    const int side = GUI::ScaleToScreen(34);
    auto* save = new GUI::CPushButton(this);
    save->setFixedSize(side, side);
    save->setIcon(GUI::ThemeIcon(QStringLiteral("SP_save_mask")));
    save->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Save Brush Settings")));
    connect(save, &QPushButton::clicked, this, &CSePa_PaintControls::OnSave);
    row->addWidget(save, 0, Qt::AlignRight);
    auto* load = new GUI::CPushButton(this);
    load->setFixedSize(side, side);
    load->setIcon(GUI::ThemeIcon(QStringLiteral("SP_load_mask")));
    load->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Load Brush Settings")));
    connect(load, &QPushButton::clicked, this, &CSePa_PaintControls::OnLoad);
    row->addWidget(load, 0, Qt::AlignRight);
}

// Like the four accessors below, this finds the slider through its capsule and the id kept at
// creation, so it may only be called once AddBrushSliders has run.
GUI::CSlider* CSePa_PaintControls::SizeSlider() const
{
    return m_pSizeCapsule->GetObject(m_iSizeObject);
}
GUI::CSlider* CSePa_PaintControls::ToleranceSlider() const
{
    return m_pSizeCapsule->GetObject(m_iToleranceObject);
}
GUI::CSlider* CSePa_PaintControls::OpacitySlider() const
{
    return m_pOpacityCapsule->GetObject(m_iOpacityObject);
}
GUI::CSlider* CSePa_PaintControls::EdgeDetectSlider() const
{
    return m_pEdgeCapsule->GetObject(m_iEdgeDetectObject);
}
GUI::CSlider* CSePa_PaintControls::SoftnessSlider() const
{
    return m_pSoftnessCapsule->GetObject(m_iSoftnessObject);
}

// Returns an empty string for an index out of range, which SetupShortcuts takes as "no shortcut
// for this button".
QString CSePa_PaintControls::BrushModeAction(int k)
{
    return k >= 0 && k < kModeCapsules ? QLatin1String(c_BrushModeActions[k]) : QString();
}

// ---- records ----------------------------------------------------------------------------------

void CSePa_PaintControls::Init()
{
    int width = 0, height = 0;
    const unsigned short* pixels = g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&width, &height) : nullptr;
    // Without a displayed image this passes a default QSize, whose sides are -1, so
    // InitForImageSize falls back to kNoImageScale.
    InitForImageSize(pixels != nullptr && width > 0 && height > 0 ? QSize(width, height) : QSize());
}

void CSePa_PaintControls::InitForImageSize(const QSize& size)
{
    const bool valid = size.width() > 0 && size.height() > 0;
    // Both sides must be positive before the factor is computed; an empty or invalid size never
    // reaches MP_UI_CalcImageSizeFactor.
    const float scale = valid ? MP_UI_CalcImageSizeFactor(1.0f, size.width(), size.height()) : kNoImageScale;
    for (int i = 0; i < kSlotRecords; ++i)
        m_apParams[size_t(i)]->InitRanges(scale);
    // A newly set up image starts with no paint mode button selected.
    m_pPaintModeGroup->SelectButton(-1, true);
}

// Covers the slot records only; the spare one is reset each time GetPaintParam hands it out.
void CSePa_PaintControls::ResetParams()
{
    for (int i = 0; i < kSlotRecords; ++i)
        m_apParams[size_t(i)]->Reset();
}

// Never returns null, and callers rely on that by dereferencing the result unchecked. The record
// stays owned by this object.
CSePa_PaintParam* CSePa_PaintControls::GetPaintParam(const CSePa_MaskDescription& mask)
{
    const int type = mask.m_eType;
    if (type >= CSePa_MaskDescription::eSTANDARD && type <= CSePa_MaskDescription::eCOLORIZE) {
        // The subtype is translated into its position within the type, and the position is checked
        // at both ends before it is added to the block start, so an unknown subtype cannot reach a
        // neighbouring type's record.
        const int pos = CSePa_MaskDescription::sIndexOfSubType(type, mask.m_iSubType);
        if (pos >= 0 && pos < CSePa_MaskDescription::sSubTypeCount(type))
            return m_apParams[size_t(c_TypeBlockStart[type] + pos)];
    }
    // Resetting on every hand-out means that values written here without a matching mask last only
    // until the next such call. Do not hold on to this pointer across another lookup.
    CSePa_PaintParam* spare = m_apParams[kSpareRecord];
    spare->Reset();
    return spare;
}

// Looks the selection up anew on each call, so a slot always writes to the mask selected at that
// moment. Without a mask container a default description is looked up instead.
CSePa_PaintParam* CSePa_PaintControls::GetSelectedParam()
{
    const CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    return GetPaintParam(masks != nullptr ? masks->GetSelectedMask() : CSePa_MaskDescription());
}

void CSePa_PaintControls::tSave(QSettings* settings)
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::tSave()"));
    if (settings == nullptr)
        return;
    using T = CSePa_MaskDescription;
    for (int type = T::eSTANDARD; type <= T::eCOLORIZE; ++type)
        for (int pos = 0; pos < T::sSubTypeCount(type); ++pos) {
            // Disabled subtypes are passed over in tSave and tLoad alike, so their records are
            // neither written nor overwritten.
            if (!T::sIsEnabled(type, T::sSubTypeAt(type, pos)))
                continue;
            const CSePa_PaintParam* param = m_apParams[size_t(c_TypeBlockStart[type] + pos)];
            // The range flag has to be tested first: once BeginGroup has succeeded, endGroup must
            // follow, and a continue after that would leave the group open and nest all later ones
            // inside it.
            if (!param->m_bRangesSet || !param->BeginGroup(*settings))
                continue;
            param->SaveData(*settings);
            settings->endGroup();
        }
}

void CSePa_PaintControls::tLoad(QSettings* settings, const SSePa_DataVersion& version)
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::tLoad()"));
    if (settings == nullptr)
        return;
    using T = CSePa_MaskDescription;
    for (int type = T::eSTANDARD; type <= T::eCOLORIZE; ++type)
        for (int pos = 0; pos < T::sSubTypeCount(type); ++pos) {
            if (!T::sIsEnabled(type, T::sSubTypeAt(type, pos)))
                continue;
            CSePa_PaintParam* param = m_apParams[size_t(c_TypeBlockStart[type] + pos)];
            // If the group cannot be opened, the record keeps its current values, and endGroup
            // must not be called.
            if (!param->BeginGroup(*settings))
                continue;
            // Changes the record only. The sliders and buttons follow with the next
            // UpdateControls.
            param->LoadData(*settings, version);
            settings->endGroup();
        }
}

// ---- view -------------------------------------------------------------------------------------

void CSePa_PaintControls::UpdateControlVisibility()
{
    // Page 0 is the one on which painting controls make sense here; on another page the mode is
    // treated as inactive, although the painter itself is not touched. Without an owner the page
    // counts as 0.
    const bool imagePage = m_pOwner == nullptr || m_pOwner->GetCentralPageIndex() == 0;
    const int mode = imagePage ? PainterMode() : CSePa_Painter::eMODE_INACTIVE;
    // -1 remains for each capsule that has nothing to offer in the current mode.
    int modeObject = -1, sizeObject = -1, opacity = -1, edge = -1, softness = -1;
    // The range test requires that no other mode is numbered between eMODE_ADD and eMODE_SMOOTH.
    if (mode >= CSePa_Painter::eMODE_ADD && mode <= CSePa_Painter::eMODE_SMOOTH) {
        modeObject = m_iBrushModeObject;
        sizeObject = m_iSizeObject;
        opacity = m_iOpacityObject;
        edge = m_iEdgeDetectObject;
        softness = m_iSoftnessObject;
    } else if (mode == CSePa_Painter::eMODE_PICK) {
        modeObject = m_iPickModeObject;
        sizeObject = m_iToleranceObject;
    } else if (mode == CSePa_Painter::eMODE_FILL) {
        // Filling has no brush shape, so of all the controls only the opacity remains.
        opacity = m_iOpacityObject;
    }
    for (GUI::CPushButtonHideCapsule* capsule : m_apModeCapsules)
        capsule->ShowObject(modeObject);
    m_pSizeCapsule->ShowObject(sizeObject);
    m_pOpacityCapsule->ShowObject(opacity);
    m_pEdgeCapsule->ShowObject(edge);
    m_pSoftnessCapsule->ShowObject(softness);
    const CSePa_MaskContainer* masks = m_pOwner != nullptr ? m_pOwner->GetMaskContainer() : nullptr;
    // Choosing a paint mode needs a valid selected mask to paint into, and the image page in
    // front.
    m_pPaintModeGroup->SetEnabled(imagePage && masks != nullptr && masks->GetSelectedMask().isValid());
}

void CSePa_PaintControls::UpdateControls()
{
    // Fetched once, so that all sliders and buttons show the same record.
    const CSePa_PaintParam* param = GetSelectedParam();
    const SSePa_PaintValues& v = param->m_Values;
    const SSePa_PaintValues& d = param->m_Defaults;
    const std::pair<GUI::CSlider*, std::pair<float, float>> sliders[] = {
        {SizeSlider(), {v.m_fBrushSizeRel, d.m_fBrushSizeRel}},
        {ToleranceSlider(), {v.m_fToleranceRel, d.m_fToleranceRel}},
        {OpacitySlider(), {v.m_fOpacityRel, d.m_fOpacityRel}},
        {EdgeDetectSlider(), {v.m_fEdgeDetectRel, d.m_fEdgeDetectRel}},
        {SoftnessSlider(), {v.m_fSoftnessRel, d.m_fSoftnessRel}},
    };
    for (const auto& [slider, values] : sliders) {
        if (slider == nullptr)
            continue;
        slider->SetValueRel(values.first, true);
        slider->SetDefaultValueRel(values.second);
    }
    // Button 1 stands for ray casting and button 0 for fill, the reverse of the test in
    // OnBrushMode.
    if (QAbstractButton* brush = m_pBrushModeGroup->button(v.m_bRayCastEnabled ? 1 : 0))
        GUI::SetChecked(brush, true, true);
    // Pick modes count from 1 and button ids from 0: mode 3 checks button 2. For a mode without a
    // button the group returns null and the check marks stay as they are.
    if (QAbstractButton* pick = m_pPickModeGroup->button(v.m_iPickMode - 1))
        GUI::SetChecked(pick, true, true);
    UpdateControlVisibility();
}

// ---- slots -----------------------------------------------------------------------------------

void CSePa_PaintControls::OnEdit(int iButtonId)
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnEdit() -> Button id: %1").arg(iButtonId));
    // An id outside the table, such as -1 for no selection, keeps these values and so switches the
    // painter to inactive.
    int mode = CSePa_Painter::eMODE_INACTIVE;
    quint32 flags = 0;
    if (iButtonId >= 0 && iButtonId < kPaintModeButtons) {
        mode = c_PaintModes[iButtonId].iPainterMode;
        flags = c_PaintModes[iButtonId].uFlags;
    }
    CSePa_Painter* painter = m_pOwner != nullptr ? m_pOwner->GetPainter() : nullptr;
    if (painter != nullptr)
        painter->SetActive(mode, -1);
    // Must come after SetActive, since it reads the mode the painter really has. If there is no
    // painter, Escape stays disabled whatever was pressed.
    m_pStopShortcut->setEnabled(PainterMode() != CSePa_Painter::eMODE_INACTIVE);
    emit SigUpdate(flags);
}

void CSePa_PaintControls::OnStopPainting()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnStopPainting()"));
    m_pStopShortcut->setEnabled(false);
    // The painter is not called here. Switching it off is left to the group, whose
    // SigButtonPressed leads to OnEdit, where -1 means inactive.
    m_pPaintModeGroup->SelectButton(-1, false);
}

void CSePa_PaintControls::OnBrushMode(int iButtonId)
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnBrushMode()"));
    GetSelectedParam()->m_Values.m_bRayCastEnabled = iButtonId == 1;
    emit SigUpdate(kFlagsBrushMode);
}

void CSePa_PaintControls::OnPickMode(int iButtonId)
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnPickMode()"));
    // Checked because the id goes into the stored value; an unknown id would otherwise leave a
    // pick mode without a button.
    if (iButtonId < 0 || iButtonId >= kModeCapsules)
        return;
    GetSelectedParam()->m_Values.m_iPickMode = CSePa_PaintParam::kPickModeFirst + iButtonId;
    emit SigUpdate(0);
}

void CSePa_PaintControls::OnBrushSize()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnBrushSize()"));
    // The size goes through a setter of the record, unlike the other sliders, which write their
    // value directly.
    GetSelectedParam()->SetBrushSizeRel(SizeSlider()->GetValueRel());
    emit SigUpdate(kFlagsBrushValue);
}

void CSePa_PaintControls::OnTolerance()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnTolerance()"));
    float& value = GetSelectedParam()->m_Values.m_fToleranceRel;
    // The value refers into the record itself, so the old number goes along as the second argument
    // and is then replaced in place. The three slots below work the same way.
    value = SePa::ClampRel(ToleranceSlider()->GetValueRel(), value);
    emit SigUpdate(kFlagsTolerance);
}

void CSePa_PaintControls::OnOpacity()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnOpacity()"));
    float& value = GetSelectedParam()->m_Values.m_fOpacityRel;
    value = SePa::ClampRel(OpacitySlider()->GetValueRel(), value);
    emit SigUpdate(kFlagsBrushValue);
}

void CSePa_PaintControls::OnEdgeDetect()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnEdgeDetect()"));
    float& value = GetSelectedParam()->m_Values.m_fEdgeDetectRel;
    value = SePa::ClampRel(EdgeDetectSlider()->GetValueRel(), value);
    emit SigUpdate(kFlagsBrushValue);
}

void CSePa_PaintControls::OnSoftness()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnSoftness()"));
    float& value = GetSelectedParam()->m_Values.m_fSoftnessRel;
    value = SePa::ClampRel(SoftnessSlider()->GetValueRel(), value);
    emit SigUpdate(kFlagsBrushValue);
}

void CSePa_PaintControls::OnRestoreEditFocus()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnRestoreEditFocus()"));
    // The first checked button gets the focus; with no paint mode chosen the focus stays where it
    // is.
    for (GUI::CPushButton* button : m_apPaintModeButtons)
        if (button->isChecked()) {
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
}

bool CSePa_PaintControls::SaveBrushFile(const QString& path)
{
    QString error;
    if (CSePa_BrushFile::Save(path, *GetSelectedParam(), &error))
        return true;
    GUI::Warning(this, tr("Pinsel Einstellungen"),
                 tr("Die Pinsel Einstellungen konnten nicht gespeichert werden.") + QStringLiteral("\n\n") + error,
                 tr("Ok"), true);
    return false;
}

bool CSePa_PaintControls::LoadBrushFile(const QString& path)
{
    QString error;
    // Kept apart from the error text because the two failures are handled differently: a false
    // result is either silent or comes after a warning.
    bool otherVersion = false;
    if (!CSePa_BrushFile::Load(path, *GetSelectedParam(), &error, &otherVersion)) {
        // a file of another version is not ours: nothing changes, nothing is said
        if (otherVersion)
            return false;
        GUI::Warning(this, tr("Pinsel Einstellungen"),
                     tr("Die Datei enthält keine lesbaren Pinsel Einstellungen.") + QStringLiteral("\n\n") + error,
                     tr("Ok"), true);
        return false;
    }
    // Brings the sliders and mode buttons in line with the values just read into the selected
    // mask's record.
    UpdateControls();
    return true;
}

void CSePa_PaintControls::OnSave()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnSave()"));
    const QString suffix = CSePa_BrushFile::Suffix();
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Pinsel Einstellungen speichern"), GetDialogStartPath(this) + QStringLiteral("/")
                                                        + tr("Meine Pinsel Einstellungen"),
        QStringLiteral("*.%1").arg(suffix));
    // The dialog returns an empty string when the user cancels.
    if (!path.isEmpty())
        SaveBrushFile(path);
}

void CSePa_PaintControls::OnLoad()
{
    GUI::LogLine(QStringLiteral("CSePa_PaintControls::OnLoad()"));
    // Asked before the file dialog opens, because loading replaces the selected mask's brush
    // values.
    if (!GUI::SecurityQuery(this, tr("Pinsel Einstellungen"),
                            tr("Sollen bestehende Pinsel Einstellungen wirklich überschrieben werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Pinsel Einstellungen einladen"), GetDialogStartPath(this),
                                                      tr("Pinsel Einstellungen (*.%1)").arg(CSePa_BrushFile::Suffix()));
    if (path.isEmpty())
        return;
    // Done before the file is read, so the path is remembered even if the file then turns out to
    // be unreadable.
    if (g_pMainWindow != nullptr)
        g_pMainWindow->writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
    LoadBrushFile(path);
}

// ---- shortcuts -------------------------------------------------------------------------------

void CSePa_PaintControls::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    // The target and slot types are left open so that the same helper serves buttons and sliders.
    // A missing target is skipped before a shortcut is created for it, and a null result of
    // CreateShortcut is simply not connected.
    auto bind = [this, manager](const QString& action, auto* target, auto slot) {
        if (target == nullptr)
            return;
        if (QShortcut* shortcut = manager->CreateShortcut(this, action))
            connect(shortcut, &QShortcut::activated, target, slot);
    };
    // click() sends the same signals as the mouse and does nothing on a disabled button, so a key
    // cannot start a mode whose button is disabled.
    for (int id = 0; id < kPaintModeButtons; ++id)
        bind(QLatin1String(c_PaintModes[id].szAction), m_apPaintModeButtons[size_t(id)], &QAbstractButton::click);
    for (int k = 0; k < kModeCapsules; ++k) {
        const QString action = BrushModeAction(k);
        if (action.isEmpty())
            continue;
        bind(action, m_apModeCapsules[size_t(k)]->GetObject(m_iBrushModeObject), &QAbstractButton::click);
    }
    // The pair of actions that steps one slider up and down.
    struct SSliderKeys
    {
        const char* szPlus;
        const char* szMinus;
        GUI::CSlider* pSlider;
    };
    // The size slider appears three times so that several keys can drive it; those actions all end
    // in the same two slots. The tolerance has no keys.
    const SSliderKeys keys[] = {
        {"brushSizePlusA", "brushSizeMinusA", SizeSlider()},
        {"brushSizePlusB", "brushSizeMinusB", SizeSlider()},
        {"brushSizePlusBFast", "brushSizeMinusBFast", SizeSlider()},
        {"brushOpacityPlus", "brushOpacityMinus", OpacitySlider()},
        {"brushEdgeDetectPlus", "brushEdgeDetectMinus", EdgeDetectSlider()},
        {"brushSoftnessPlus", "brushSoftnessMinus", SoftnessSlider()},
    };
    for (const SSliderKeys& k : keys) {
        bind(QLatin1String(k.szPlus), k.pSlider, &GUI::CSlider::SingleStepPlus);
        bind(QLatin1String(k.szMinus), k.pSlider, &GUI::CSlider::SingleStepMinus);
    }
}

// Sets the group first, before the parts create their shortcuts through the same manager. Each
// part is optional and is passed over when it does not exist.
void CSelectivePainter::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    manager->SetGroup(QStringLiteral("SelectivePainter"));
    if (m_pPaintControls != nullptr)
        m_pPaintControls->SetupShortcuts(manager);
    if (m_pMaskDisplayControls != nullptr)
        m_pMaskDisplayControls->SetupShortcuts(manager);
    if (m_pMaskControls != nullptr)
        m_pMaskControls->SetupShortcuts(manager);
}
