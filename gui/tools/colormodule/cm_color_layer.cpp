/*
 * Builds the panel of one colour layer and keeps its widgets in step with its settings record,
 * m_sSettings. Widget signals reach the On... slots, which change the record or the open and
 * picking state, or pass a request on, and emit a signal whose bits tell the listener what to
 * recompute. UpdateControls runs the other way: it writes the record into the widgets without
 * starting those slots again, apart from the two contrast sliders. Sibling layers, the clipboard
 * and the abort shortcut are reached through m_pOwner, which is null under a parent of another
 * class, so it is tested before use.
 */
#include "gui/tools/colormodule/cm_color_layer.h"

#include "foundation/screen.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_image.h"
#include "gui/tools/colormodule/cm_control_base.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ColorModule {

namespace {

// The four sets differ in two bits: whether the colour images and whether the mask are requested
// besides result, display and histogram. A slot that picks too small a set leaves the omitted
// picture at its old state.
constexpr unsigned kLayerAll = eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_COLOR_IMAGES | eUPDATE_HISTOGRAM | eUPDATE_MASK;
constexpr unsigned kLayerMask = eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM | eUPDATE_MASK;
constexpr unsigned kLayerImages = eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_COLOR_IMAGES | eUPDATE_HISTOGRAM;
constexpr unsigned kLayerResult = eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM;

// Both ends are the same red because hue is circular, so the right end of the slider meets the
// left one.
const char* const kGrooveHue =
    "stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, "
    "stop:0.83 #ff00ff, stop:1.0 #ff0000";
// Four groups of red, green and blue tints, with the leading channel rising from 8f over af and cf
// to ef. The stops at 0.249 and 0.25 lie close together to give a hard step between groups instead
// of a blend.
const char* const kGrooveSat =
    "stop:0 #8f7f7f, stop:0.125 #7f8f7f, stop:0.249 #7f7f8f, stop:0.25 #af7f7f, stop:0.375 #7faf7f, "
    "stop:0.499 #7f7faf, stop:0.5 #cf7f7f, stop:0.625 #7fcf7f, stop:0.749 #7f7fcf, stop:0.75 #ef7f7f, "
    "stop:0.875 #7fef7f, stop:1 #7f7fef";
const char* const kGrooveVal = "stop:0 #0f0f0f, stop:1 #efefef";
// Dark and light stops alternate at growing distances, from 0.05 at the left to 0.18 at the right,
// so the stripes become wider and softer towards the high end.
const char* const kGrooveSoftness =
    "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
    "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, stop:1 #3f3f3f";
const char* const kGrooveSatContrast =
    "stop:0 #877f7f, stop:0.125 #7f8f7f, stop:0.250 #7f7f9f, stop:0.375 #af7f7f, stop:0.500 #7fbf7f, "
    "stop:0.675 #7f7fcf, stop:0.750 #df7f7f, stop:0.875 #7fef7f, stop:1.000 #7f7fff";
// Neighbouring stops such as 0.2 and 0.201 carry different greys, which makes five flat bands with
// sharp edges. The grey steps alternate below and above 7f and grow to the right.
const char* const kGrooveValContrast =
    "stop:0 #7f7f7f, stop:0.2 #7f7f7f, stop:0.201 #737373, stop:0.4 #737373, stop:0.401 #8f8f8f, "
    "stop:0.6 #8f8f8f, stop:0.601 #5f5f5f, stop:0.8 #5f5f5f, stop:0.801 #afafaf, stop:1.0 #afafaf";

// Shared by the three width functions below, so slider, area and view grow by the same amount and
// keep their margins to each other.
int LayerPanelExtra()
{
    return GUI::ScreenBaseSize();
}

// NaN needs its own test: std::clamp compares with less-than, which is false for NaN, and would
// hand it through. Here it becomes 0, so no NaN gets into the record or a QColor by this way.
float CtlClamp01(float v)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Translates at run time, so the key must also be marked with QT_TRANSLATE_NOOP under the same
// context at the place where it is written; otherwise the translation tools do not find it.
QString LayerToolTip(const char* context, const char* key)
{
    return QStringLiteral("<H4><p>") + QCoreApplication::translate(context, key) + QStringLiteral("</p></H4><p></p>");
}

// Slider integer of a relative position (0 minimum, 1 maximum).
int LayerRelToSlider(const GUI::CSlider* s, float t)
{
    // On a -100..100 slider, 0.25 gives -100 + 200 * 0.25 = -50 and 0.5 gives 0. The result is
    // rounded, so a position read from the slider and written back lands on the same integer
    // despite float error.
    const float pos = float(s->GetMinimum()) + float(s->GetMaximum() - s->GetMinimum()) * t;
    return ClampSliderValue(std::isnan(pos) ? pos : std::round(pos), s->GetMinimum(), s->GetMaximum());
}

// Slider integer of a fraction of the slider's maximum.
int LayerFractionToSlider(const GUI::CSlider* s, float fraction)
{
    // Measured from zero, not from the slider's minimum, and cut to an integer: 0.456 of a maximum
    // of 100 gives 45. A fraction of 0.05 on a 10..100 slider gives 5 and is raised to 10.
    return ClampSliderValue(float(s->GetMaximum()) * fraction, s->GetMinimum(), s->GetMaximum());
}

// Counterpart of LayerFractionToSlider. The minimum plays no part: 10 on a 10..100 slider is 0.1,
// not 0, which is the value the record stores for saturation and value. A maximum of 0 yields 0
// instead of a division by zero.
float LayerSliderFraction(const GUI::CSlider* s)
{
    return s->GetMaximum() != 0 ? float(s->GetValue()) / float(s->GetMaximum()) : 0.0f;
}

// The tip is an untranslated key; it is looked up in the CColorLayer context, so callers mark it
// with QT_TRANSLATE_NOOP for that context.
GUI::CPushButton* LayerIconButton(QWidget* parent, bool wheel, int side, const char* icon, const char* tip,
                                  bool checkable)
{
    auto* b = new GUI::CPushButton(parent, wheel);
    b->setFixedSize(side, side);
    b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setToolTip(LayerToolTip("ColorModule::CColorLayer", tip));
    b->setCheckable(checkable);
    return b;
}

// Sets a button from the record without emitting toggled. The slots hang on toggled, and some,
// such as OnInvert, emit an update without comparing states, so an unblocked refresh would trigger
// further updates. The earlier blocking state is put back rather than simply cleared, in case the
// caller had blocked the button already.
void LayerSetChecked(QAbstractButton* b, bool on)
{
    const bool blocked = b->blockSignals(true);
    b->setChecked(on);
    b->blockSignals(blocked);
}

} // namespace

// Converts a computed position to a slider integer within the limits; a fractional part is cut off
// towards zero. Callers that want rounding do it before the call.
int ClampSliderValue(float value, int minimum, int maximum)
{
    // The limits are tested before the cast because converting a NaN or a float outside the int
    // range to int is undefined behaviour. NaN ends at the minimum, so a broken record value still
    // gives a valid slider position.
    if (std::isnan(value) || value <= float(minimum))
        return minimum;
    if (value >= float(maximum))
        return maximum;
    return int(value);
}

// Also sets the side of the colour wheel in BuildParamArea, so a change here resizes the wheel as
// well as the sliders.
int GetSliderWidth()
{
    return 380 + LayerPanelExtra() - GUI::ScaleToScreen(58);
}

// Subtracts a smaller margin than GetSliderWidth, which leaves room for the sliders and the wheel
// inside the area that carries this width.
int GetAreaWidth()
{
    return 380 + LayerPanelExtra() - GUI::ScaleToScreen(32);
}

int GetViewWidth()
{
    return 380 + LayerPanelExtra() - GUI::ScaleToScreen(26);
}

// ---- CColorBaseControls -------------------------------------------------------

CColorBaseControls::CColorBaseControls(int iType, QWidget* parent) : QWidget(parent), m_iType(iType)
{
    // The layout's constraint is switched off below, so the layout does not force a minimum or
    // maximum size on this widget. The side margins are dropped because the sliders bring their
    // own fixed width and are centred.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    const QMargins own = contentsMargins();
    layout->setContentsMargins(0, own.top(), 0, own.bottom());
    // With a type other than 0 (source) or 1 (destination) the widget stays empty: no sliders are
    // made and no signals are connected, so its slider members must not be used.
    if (iType != 0 && iType != 1)
        return;
    const bool src = iType == 0;
    // Shared set-up of the three sliders. Range and groove come from the call, while width and
    // tooltip context are the same for both types.
    auto slider = [this](const QString& title, const char* tip, const QString& unit, int lo, int hi,
                         const char* groove) {
        auto* s = new GUI::CSlider(this, title, QString(), QString(), unit, lo, hi, 0);
        s->setFixedWidth(GetSliderWidth());
        s->SetTracking(false);
        s->SetGrooveGradient(QLatin1String(groove));
        s->setToolTip(LayerToolTip("ColorModule::CColorBaseControls", tip));
        return s;
    };
    const QString degree = QStringLiteral("°");
    const QString percent = QStringLiteral("%");
    // The hue range ends at 359 because 360 degrees would be the same hue as 0. Source and
    // destination use the same range, which lets UpdateControls compare the two positions
    // directly.
    m_pHueSlider = src ? slider(tr("Quell Farbton"), QT_TRANSLATE_NOOP("ColorModule::CColorBaseControls",
                                                                       "tooltip Color Adjust Window Quell Farbton"),
                                degree, 0, 359, kGrooveHue)
                       : slider(tr("Ziel Farbton"), QT_TRANSLATE_NOOP("ColorModule::CColorBaseControls",
                                                                      "tooltip Color Adjust Window Ziel Farbton"),
                                degree, 0, 359, kGrooveHue);
    m_pHueSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    // The source starts at 10 and the destination at 0. The source limit fits the wheel, whose
    // inner circle is saturation 0.1; a destination may go down to grey.
    m_pSatSlider = src ? slider(tr("Quell Sättigung"), QT_TRANSLATE_NOOP("ColorModule::CColorBaseControls",
                                                                         "tooltip Color Adjust Window Quell Sättigung"),
                                percent, 10, 100, kGrooveSat)
                       : slider(tr("Ziel Sättigung"), QT_TRANSLATE_NOOP("ColorModule::CColorBaseControls",
                                                                        "tooltip Color Adjust Window Ziel Sättigung"),
                                percent, 0, 100, kGrooveSat);
    m_pValSlider = src ? slider(tr("Quell Belichtung"), QT_TRANSLATE_NOOP("ColorModule::CColorBaseControls",
                                                                          "tooltip Color Adjust Window Quell Belichtung"),
                                percent, 10, 100, kGrooveVal)
                       : slider(tr("Ziel Belichtung"), QT_TRANSLATE_NOOP("ColorModule::CColorBaseControls",
                                                                         "tooltip Color Adjust Window Ziel Belichtung"),
                                percent, 0, 100, kGrooveVal);
    // Defaults of pure red: hue 0, full saturation and value.
    m_pHueSlider->SetDefaultValue(0);
    // These defaults hold until the first refresh of an open layer, when UpdateControls replaces
    // them with the record's reset values.
    m_pSatSlider->SetDefaultValue(100);
    m_pValSlider->SetDefaultValue(100);
    layout->addWidget(m_pHueSlider, 1, Qt::AlignHCenter);
    layout->addWidget(m_pSatSlider, 0, Qt::AlignHCenter);
    layout->addWidget(m_pValSlider, 0, Qt::AlignHCenter);
    connect(m_pHueSlider, &GUI::CSlider::SigControlFinished, this, &CColorBaseControls::OnHue);
    connect(m_pSatSlider, &GUI::CSlider::SigControlFinished, this, &CColorBaseControls::OnSat);
    connect(m_pValSlider, &GUI::CSlider::SigControlFinished, this, &CColorBaseControls::OnVal);
}

// The three relays carry no value. The layer reads the slider itself, and tells source from
// destination by connecting the two instances to different slots.
void CColorBaseControls::OnHue()
{
    emit SigHueFinished();
}

void CColorBaseControls::OnSat()
{
    emit SigSatFinished();
}

void CColorBaseControls::OnVal()
{
    emit SigValFinished();
}

// ---- CHeadlineButton --------------------------------------------------------------

CHeadlineButton::CHeadlineButton(const QString& text, QWidget* parent) : GUI::CPushButton(text, parent, true)
{
    setFlat(true);
    // The width hint is ignored, so the button takes the width its layout offers and a long
    // translated title does not widen the panel.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(GUI::ScaleToScreen(22));
}

void CHeadlineButton::showEvent(QShowEvent* event)
{
    ApplyMainWindowStyle();
    GUI::CPushButton::showEvent(event);
}

// ---- CColorLayer --------------------------------------------------------------------

CColorLayer::CNestedAreaBaseWidget::CNestedAreaBaseWidget(QWidget* parent) : QWidget(parent)
{
    // The style sheet set in showEvent selects by this name. Changing one without the other loses
    // the background colour; the selector also keeps the colour from spreading to child widgets.
    setObjectName(QStringLiteral("AreaBaseWidget"));
}

void CColorLayer::CNestedAreaBaseWidget::showEvent(QShowEvent* event)
{
    // The colour is a placeholder that has to be resolved before Qt can read the sheet. Doing this
    // on every show, not once in the constructor, resolves it anew whenever the area appears.
    setStyleSheet(GUI::ResolveStyleSheet(
        QStringLiteral("#AreaBaseWidget { background-color:#STYLE_BACKGROUND+2; }")));
    QWidget::showEvent(event);
}

// The build calls also fix the order from top to bottom: head row, tool row, parameter area.
// InitState must come last because it sets the colour fields and hides the two lower areas, which
// the build calls create.
CColorLayer::CColorLayer(QWidget* parent)
    : QWidget(parent), m_pOwner(qobject_cast<CColorControls*>(parent))
{
    setObjectName(QStringLiteral("ColorLayer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildHeadRow(layout);
    BuildToolRow(layout);
    BuildParamArea(layout);
    InitState();
}

CColorLayer::~CColorLayer()
{
    // Deleted here and not left to the QWidget base, which removes children only after this
    // class's members are gone. The wheel points back to this layer and edits its record, so it
    // has to go while the record still exists.
    delete m_pColorImage;
    m_pColorImage = nullptr;
}

// The head row stays visible when the layer is closed, so it holds what must be reachable at any
// time: open, number, active state, picking, colours, removal and order.
void CColorLayer::BuildHeadRow(QVBoxLayout* layout)
{
    const char* ctx = "ColorModule::CColorLayer";
    m_pHeadArea = new CNestedAreaBaseWidget(this);
    m_pHeadArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pHeadArea->setFixedWidth(GetAreaWidth());
    auto* row = new QHBoxLayout(m_pHeadArea);
    row->setSpacing(0);
    const int s26 = GUI::ScaleToScreen(26);
    auto stretch = [row] { row->addItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed)); };

    m_pOpenButton = LayerIconButton(m_pHeadArea, true, s26, "CM_OpenLayer",
                                    QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Open Layer"),
                                    true);
    row->addWidget(m_pOpenButton);
    row->addSpacing(10);
    m_pNumberLabel = new QLabel(m_pHeadArea);
    m_pNumberLabel->setFont(QFont(QStringLiteral("Arial"), 10));
    m_pNumberLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pNumberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The widest expected text fixes the width: index 99 gives "100.". Thus the columns of
    // different layers line up whatever their numbers. A non-negative argument is used because the
    // layer's own index may still be unset at this point.
    m_pNumberLabel->setFixedWidth(QFontMetrics(m_pNumberLabel->font()).horizontalAdvance(GetNumberText(99)));
    row->addWidget(m_pNumberLabel);
    row->addSpacing(10);
    m_pActiveCheckBox = new GUI::CCheckBox(m_pHeadArea);
    m_pActiveCheckBox->setToolTip(
        LayerToolTip(ctx, QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Layer Active")));
    row->addWidget(m_pActiveCheckBox);
    stretch();
    m_pPickSrcButton = LayerIconButton(
        m_pHeadArea, true, s26, "CM_PickFromImage",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Pick Source Color"), true);
    row->addWidget(m_pPickSrcButton);
    row->addSpacing(2);
    // The swatches are half as wide again as the buttons are: a button side of 26 gives a field of
    // 39 by 26.
    const QSize swatch(int(1.5 * s26), s26);
    m_pSrcColorElement = new GUI::CColorElement(GUI::CColorElement::eMODE_FIELD_ONLY, swatch, m_pHeadArea);
    row->addWidget(m_pSrcColorElement);
    row->addSpacing(2);
    auto* arrow = new QLabel(m_pHeadArea);
    arrow->setFixedSize(16, 16);
    arrow->setScaledContents(true);
    arrow->setPixmap(GUI::ThemeIcon(QStringLiteral("CM_Arrow")).pixmap(16, 16));
    row->addWidget(arrow);
    row->addSpacing(2);
    m_pDstColorElement = new GUI::CColorElement(GUI::CColorElement::eMODE_FIELD_ONLY, swatch, m_pHeadArea);
    row->addWidget(m_pDstColorElement);
    row->addSpacing(2);
    m_pPickDstButton = LayerIconButton(
        m_pHeadArea, true, s26, "CM_PickColor",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Pick Destination Color"), true);
    row->addWidget(m_pPickDstButton);
    stretch();
    m_pRemoveButton = LayerIconButton(
        m_pHeadArea, false, s26, "CM_DeleteLayer",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Remove Layer"), false);
    row->addWidget(m_pRemoveButton);
    row->addSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_pUpButton = LayerIconButton(m_pHeadArea, false, 14, "CM_LayerMoveUp",
                                  QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Move Layer Up"),
                                  false);
    m_pDownButton = LayerIconButton(
        m_pHeadArea, false, 14, "CM_LayerMoveDown",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Move Layer Down"), false);
    column->addItem(new QSpacerItem(1, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
    column->addWidget(m_pUpButton, 0, Qt::AlignTop);
    column->addWidget(m_pDownButton, 0, Qt::AlignBottom);
    column->addItem(new QSpacerItem(1, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
    row->addLayout(column);
    layout->addWidget(m_pHeadArea, 0, Qt::AlignLeft);

    // The checkable buttons use toggled, which also fires when code changes the state. That is why
    // UpdateControls sets them through LayerSetChecked. The remaining buttons use clicked, which
    // setChecked does not emit.
    connect(m_pOpenButton, &QPushButton::toggled, this, &CColorLayer::OnOpen);
    connect(m_pActiveCheckBox, &QCheckBox::toggled, this, &CColorLayer::OnLayerActive);
    connect(m_pPickSrcButton, &QPushButton::toggled, this, &CColorLayer::OnPickSrcColor);
    connect(m_pPickDstButton, &QPushButton::toggled, this, &CColorLayer::OnPickDstColor);
    connect(m_pRemoveButton, &QPushButton::clicked, this, &CColorLayer::OnRemove);
    connect(m_pUpButton, &QPushButton::clicked, this, &CColorLayer::OnMoveUp);
    connect(m_pDownButton, &QPushButton::clicked, this, &CColorLayer::OnMoveDown);
}

// Tools for the open layer. Its area is hidden together with the parameter area while the layer is
// closed.
void CColorLayer::BuildToolRow(QVBoxLayout* layout)
{
    m_pToolArea = new CNestedAreaBaseWidget(this);
    m_pToolArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pToolArea->setFixedWidth(GetAreaWidth());
    auto* row = new QHBoxLayout(m_pToolArea);
    // The side margins stay at the style's values to match the head row, while top and bottom are
    // removed so that the rows sit close together.
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(m.left(), 0, m.right(), 0);
    const int s34 = GUI::ScaleToScreen(34);
    auto stretch = [row] { row->addItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed)); };
    m_pInvertButton = LayerIconButton(
        m_pToolArea, true, s34, "CM_Invert",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Invert Source Color"), true);
    row->addWidget(m_pInvertButton, 0, Qt::AlignLeft);
    stretch();
    m_pCopyButton = LayerIconButton(
        m_pToolArea, true, s34, "CM_Copy",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Copy Layer Data"), false);
    row->addWidget(m_pCopyButton, 0, Qt::AlignRight);
    m_pPasteButton = LayerIconButton(
        m_pToolArea, true, s34, "CM_Paste",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Paste Layer Data"), false);
    row->addWidget(m_pPasteButton, 0, Qt::AlignRight);
    stretch();
    m_pShowMaskButton = LayerIconButton(
        m_pToolArea, true, s34, "CM_ShowMask_disabled",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Show Modified Mask"), true);
    row->addWidget(m_pShowMaskButton, 0, Qt::AlignRight);
    m_pSaveMaskButton = LayerIconButton(
        m_pToolArea, true, s34, "CM_SaveMask",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Save Modified Mask"), false);
    row->addWidget(m_pSaveMaskButton, 0, Qt::AlignRight);
    layout->addWidget(m_pToolArea, 0, Qt::AlignLeft);

    connect(m_pInvertButton, &QPushButton::toggled, this, &CColorLayer::OnInvert);
    // Copy, paste and save react to pressed and so act when the button goes down, not on release.
    // The two checkable buttons report their new state through toggled.
    connect(m_pCopyButton, &QPushButton::pressed, this, &CColorLayer::OnCopy);
    connect(m_pPasteButton, &QPushButton::pressed, this, &CColorLayer::OnPaste);
    connect(m_pShowMaskButton, &QPushButton::toggled, this, &CColorLayer::OnShowModifiedMask);
    connect(m_pSaveMaskButton, &QPushButton::pressed, this, &CColorLayer::OnSaveModifiedMask);
}

void CColorLayer::BuildParamArea(QVBoxLayout* layout)
{
    const char* ctx = "ColorModule::CColorLayer";
    m_pParamArea = new CNestedAreaBaseWidget(this);
    m_pParamArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pParamArea->setFixedWidth(GetAreaWidth());
    auto* col = new QVBoxLayout(m_pParamArea);
    col->addSpacing(10);
    auto* title = new QLabel(tr("Parameterbereich"), m_pParamArea);
    title->setToolTip(
        LayerToolTip(ctx, QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Parameters Area")));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial"), 10));
    col->addWidget(title);
    col->addSpacing(2);
    // Clearing the lowest bit makes the side even, for example 437 becomes 436, so that half the
    // side is a whole number of pixels and the ring can be centred.
    const int wheel = GetSliderWidth() & ~1;
    m_pColorImage = new CColorImage(m_pParamArea);
    // The wheel's widget parent is the parameter area, not the layer, so the layer whose record it
    // edits has to be set by hand. Without it the wheel would have no record to work on.
    m_pColorImage->m_pLayer = this;
    m_pColorImage->setFixedSize(wheel, wheel);
    col->addWidget(m_pColorImage, 0, Qt::AlignHCenter);
    // The wheel has already written the range into the record when it emits this, so the layer
    // only passes the bits on.
    connect(m_pColorImage, &CColorImage::SigUpdate, this, &CColorLayer::OnUpdate);
    col->addSpacing(10);

    m_pSrcHeadline = new CHeadlineButton(tr("Quell Parameter"), m_pParamArea);
    m_pSrcHeadline->setToolTip(LayerToolTip(
        ctx, QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Show Source Base Parameters")));
    m_pSrcHeadline->setIcon(GUI::ThemeIcon(QStringLiteral("CM_SourceShowValues_off")));
    col->addWidget(m_pSrcHeadline);
    connect(m_pSrcHeadline, &QPushButton::pressed, this, &CColorLayer::OnSrcHeadline);
    m_pSrcBaseControls = new CColorBaseControls(0, m_pParamArea);
    col->addWidget(m_pSrcBaseControls, 0, Qt::AlignHCenter);
    connect(m_pSrcBaseControls, &CColorBaseControls::SigHueFinished, this, &CColorLayer::OnSrcHue);
    connect(m_pSrcBaseControls, &CColorBaseControls::SigSatFinished, this, &CColorLayer::OnSrcSat);
    connect(m_pSrcBaseControls, &CColorBaseControls::SigValFinished, this, &CColorLayer::OnSrcVal);
    col->addSpacing(10);

    // Sliders for values stored as a relative position from 0 to 1. The default is the middle: 50
    // for softness on 0..100 and 0 for the contrasts on -100..100.
    auto slider = [this](const QString& t, const QString& lo, const QString& hi, int min, int max, const char* groove,
                         const char* tip) {
        auto* s = new GUI::CSlider(m_pParamArea, t, lo, hi, QStringLiteral("%"), min, max, 0);
        s->SetGrooveGradient(QLatin1String(groove));
        s->setFixedWidth(GetSliderWidth());
        s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
        s->setToolTip(LayerToolTip("ColorModule::CColorLayer", tip));
        s->SetDefaultValueRel(0.5f);
        s->SetTracking(false);
        return s;
    };
    m_pSoftnessSlider = slider(tr("Quell Weichheit"), tr("niedrig"), tr("hoch"), 0, 100, kGrooveSoftness,
                               QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Source Softness"));
    col->addWidget(m_pSoftnessSlider, 0, Qt::AlignHCenter);
    connect(m_pSoftnessSlider, &GUI::CSlider::SigControlFinished, this, &CColorLayer::OnSrcSoftness);
    col->addSpacing(15);

    m_pDstHeadline = new CHeadlineButton(tr("Ziel Parameter"), m_pParamArea);
    m_pDstHeadline->setIcon(GUI::ThemeIcon(QStringLiteral("CM_DestParamCopy")));
    m_pDstHeadline->setToolTip(LayerToolTip(
        ctx,
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Copy Source Parameters To Destination")));
    m_pDstHeadline->setFocusPolicy(Qt::NoFocus);
    col->addWidget(m_pDstHeadline);
    // Bound to pressed, so the confirmation in OnDstHeadline opens while the button is still down.
    connect(m_pDstHeadline, &QPushButton::pressed, this, &CColorLayer::OnDstHeadline);
    m_pDstBaseControls = new CColorBaseControls(1, m_pParamArea);
    col->addWidget(m_pDstBaseControls, 0, Qt::AlignHCenter);
    connect(m_pDstBaseControls, &CColorBaseControls::SigHueFinished, this, &CColorLayer::OnDstHue);
    connect(m_pDstBaseControls, &CColorBaseControls::SigSatFinished, this, &CColorLayer::OnDstSat);
    connect(m_pDstBaseControls, &CColorBaseControls::SigValFinished, this, &CColorLayer::OnDstVal);
    col->addSpacing(15);

    m_pSatContrastSlider =
        slider(tr("Ziel Sättigungs Kontrast"), QString(), QString(), -100, 100, kGrooveSatContrast,
               QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Destination Saturation Contrast"));
    col->addWidget(m_pSatContrastSlider, 0, Qt::AlignHCenter);
    connect(m_pSatContrastSlider, &GUI::CSlider::SigControlFinished, this, &CColorLayer::OnDstSatContrast);
    m_pValContrastSlider =
        slider(tr("Ziel Belichtungs Kontrast"), QString(), QString(), -100, 100, kGrooveValContrast,
               QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Destination Value Contrast"));
    col->addWidget(m_pValContrastSlider, 0, Qt::AlignHCenter);
    connect(m_pValContrastSlider, &GUI::CSlider::SigControlFinished, this, &CColorLayer::OnDstValContrast);
    col->addSpacing(10);

    m_pResetButton = LayerIconButton(
        m_pParamArea, true, GUI::ScaleToScreen(34), "CM_Reset",
        QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Color Adjust Window Reset Color Settings"), false);
    col->addWidget(m_pResetButton, 0, Qt::AlignLeft);
    connect(m_pResetButton, &QPushButton::pressed, this, &CColorLayer::OnReset);
    layout->addWidget(m_pParamArea, 0, Qt::AlignLeft);
}

// Brings the layer to its closed state with a default record, without emitting a signal. The
// fields are black until UpdateControls paints them from the record, and the hidden areas match
// m_bOpen being false.
void CColorLayer::InitState()
{
    m_bOpen = false;
    m_bPickSrc = false;
    m_bPickDst = false;
    m_sSettings = SColorLayerSettings();
    m_pSrcColorElement->SetColor(Qt::black);
    m_pDstColorElement->SetColor(Qt::black);
    m_pToolArea->setVisible(false);
    m_pParamArea->setVisible(false);
}

// The group uses the zero-based index while the label counts from one: index 2 is stored as
// "Layer2" and shown as "3.". A layer without an index has no group.
QString CColorLayer::GetGroupName() const
{
    return m_iIdx < 0 ? QString() : QStringLiteral("Layer%1").arg(m_iIdx);
}

int CColorLayer::LoadSettings(QSettings& settings)
{
    const QString group = GetGroupName();
    // Without a group name nothing is read and the record keeps its values. Going on would read
    // the keys of whatever group the caller has open. The group is relative to that one, so
    // beginGroup and endGroup must stay paired.
    if (group.isEmpty())
        return 0;
    settings.beginGroup(group);
    const int fixed = m_sSettings.Load(settings);
    settings.endGroup();
    return fixed;
}

// A negative argument means the layer's own index. Index 0 gives "1."; if the own index is
// negative too, the text is empty.
QString CColorLayer::GetNumberText(int iNumber) const
{
    const int n = iNumber < 0 ? m_iIdx : iNumber;
    return n < 0 ? QString() : QStringLiteral("%1.").arg(n + 1);
}

int CColorLayer::LayerCount() const
{
    return m_pOwner != nullptr ? m_pOwner->LayerCount() : 0;
}

// The shortcut belongs to the module and is shared by the layers, so its state follows whichever
// layer changed its picking last. Does nothing when a link of the owner chain is null, and touches
// the shortcut only on a real change.
void CColorLayer::SetAbortShortcut(bool on)
{
    if (m_pOwner == nullptr || m_pOwner->m_pOwner == nullptr || m_pOwner->m_pOwner->m_pAbortShortcut == nullptr)
        return;
    QShortcut* sc = m_pOwner->m_pOwner->m_pAbortShortcut;
    if (sc->isEnabled() != on)
        sc->setEnabled(on);
}

// Switches the image view's colour wheel mode, which goes with picking a destination colour.
// Without the owner chain or the image controls it has no effect.
void CColorLayer::SetColorWheelMode(bool on)
{
    if (m_pOwner != nullptr && m_pOwner->m_pOwner != nullptr && m_pOwner->m_pOwner->m_pImageControls != nullptr)
        m_pOwner->m_pOwner->m_pImageControls->m_pImage->m_bColorWheelMode = on;
}

// Makes the present source colour the one the sliders return to: UpdateControls turns these fields
// into the slider defaults. The values are clamped, so a NaN is kept as 0.
void CColorLayer::SetSrcResetValues()
{
    GUI::LogLine(QStringLiteral("ColorModule::CColorLayer::SetSrcResetValues()"));
    m_sSettings.m_fSrcHueReset = CtlClamp01(m_sSettings.m_fSrcHue);
    m_sSettings.m_fSrcSatReset = CtlClamp01(m_sSettings.m_fSrcSat);
    m_sSettings.m_fSrcValReset = CtlClamp01(m_sSettings.m_fSrcVal);
}

void CColorLayer::SetDstResetValues()
{
    GUI::LogLine(QStringLiteral("ColorModule::CColorLayer::SetDstResetValues()"));
    m_sSettings.m_fDstHueReset = CtlClamp01(m_sSettings.m_fDstHue);
    m_sSettings.m_fDstSatReset = CtlClamp01(m_sSettings.m_fDstSat);
    m_sSettings.m_fDstValReset = CtlClamp01(m_sSettings.m_fDstVal);
}

// Ends picking of either kind and emits an update for each kind that was on; an idle layer stays
// silent. The flags are cleared before the signal so that a listener already sees the new state.
// The buttons are not touched here; UpdateControls unchecks them from the flags.
void CColorLayer::StopPicking()
{
    if (m_bPickSrc) {
        SetAbortShortcut(false);
        m_bPickSrc = false;
        emit SigUpdate(kLayerMask);
    }
    if (m_bPickDst) {
        SetAbortShortcut(false);
        m_bPickDst = false;
        SetColorWheelMode(false);
        emit SigUpdate(kLayerMask);
    }
}

// Opens the layer from code, with the same result as OnOpen(true). The other layers are closed
// first, so their signals go out before this one counts as open and no listener sees two open
// layers.
void CColorLayer::Open()
{
    if (m_bOpen)
        return;
    if (m_pOwner != nullptr)
        for (CColorLayer* layer : m_pOwner->m_vecLayers)
            if (layer != this)
                layer->OnOpen(false);
    m_bOpen = true;
    adjustSize();
    // The mask is requested only if this layer shows it; kLayerAll is kLayerImages plus the mask
    // bit.
    emit SigUpdate(m_sSettings.m_bShowModifiedMask ? kLayerAll : kLayerImages);
}

void CColorLayer::OnOpen(bool bState)
{
    // Besides saving work, this ends the mutual closing: a layer already closed returns at once,
    // and one being closed skips the loop below because its new state is false.
    if (bState == m_bOpen)
        return;
    if (bState && m_pOwner != nullptr)
        for (CColorLayer* layer : m_pOwner->m_vecLayers)
            if (layer != this)
                layer->OnOpen(false);
    m_bOpen = bState;
    adjustSize();
    // Closing asks for neither the colour images nor the mask, since the wheel of a closed layer
    // is hidden.
    if (!bState)
        emit SigUpdate(kLayerResult);
    else
        emit SigUpdate(kLayerImages | (m_sSettings.m_bShowModifiedMask ? unsigned(eUPDATE_MASK) : 0u));
}

void CColorLayer::OnPickSrcColor(bool bState)
{
    if (bState == m_bPickSrc)
        return;
    // Running picks are stopped before the shortcut is enabled and the flag is set. StopPicking
    // disables the shortcut and clears the flags, so the reverse order would cancel the pick just
    // started.
    if (bState) {
        if (m_pOwner != nullptr)
            m_pOwner->StopPicking();
        else
            StopPicking();
        SetAbortShortcut(true);
    } else {
        SetAbortShortcut(false);
    }
    m_bPickSrc = bState;
    emit SigUpdate(kLayerMask);
}

void CColorLayer::OnPickDstColor(bool bState)
{
    if (bState == m_bPickDst)
        return;
    if (bState) {
        if (m_pOwner != nullptr)
            m_pOwner->StopPicking();
        else
            StopPicking();
        SetAbortShortcut(true);
    } else {
        SetAbortShortcut(false);
    }
    // Must follow the stop above, because ending an earlier destination pick switches the wheel
    // mode off. Leaving the pick passes false here and so restores the normal mode.
    SetColorWheelMode(bState);
    m_bPickDst = bState;
    emit SigUpdate(kLayerMask);
}

void CColorLayer::OnLayerActive(bool bState)
{
    // A refresh that sets the check box to the state already in the record ends here and causes no
    // update.
    if (bState == m_sSettings.m_bActive)
        return;
    m_sSettings.m_bActive = bState;
    // Switching the layer off during a source pick ends the pick, or the shortcut would stay
    // enabled for a layer that is off. This emits its own update ahead of the general one.
    if (!bState && m_bPickSrc) {
        SetAbortShortcut(false);
        m_bPickSrc = false;
        emit SigUpdate(kLayerMask);
    }
    emit SigUpdate(kLayerMask);
}

void CColorLayer::OnInvert(bool bState)
{
    // The colour images are requested as well, because the inversion changes the source selection
    // and not just the result.
    m_sSettings.m_bInverted = bState;
    emit SigUpdate(kLayerAll);
}

void CColorLayer::OnShowModifiedMask(bool bState)
{
    m_sSettings.m_bShowModifiedMask = bState;
    // Switching on needs a computed mask; switching off just needs the view painted again without
    // it.
    emit SigUpdate(bState ? unsigned(eUPDATE_MASK) : unsigned(eUPDATE_REPAINT));
}

void CColorLayer::OnSaveModifiedMask()
{
    emit SigSaveModifiedMask();
}

void CColorLayer::OnRemove()
{
    // Removing and moving are left to the receiver, which gets the index held at the time of the
    // click. The index therefore has to be kept current whenever the order of layers changes.
    emit SigRemoveLayer(m_iIdx);
}

void CColorLayer::OnMoveUp()
{
    emit SigMoveUp(m_iIdx);
}

void CColorLayer::OnMoveDown()
{
    emit SigMoveDown(m_iIdx);
}

void CColorLayer::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

// Folds the source sliders in or out. The flag lives in the record and UpdateControls applies it;
// no update bits are sent, as no colour changes.
void CColorLayer::OnSrcHeadline()
{
    m_sSettings.m_bShowSrcBaseCtrls = !m_sSettings.m_bShowSrcBaseCtrls;
    adjustSize();
    emit SigUpdate(0);
}

// Moves the selection to a new hue and keeps its extent. Spans and saturation distances are taken
// from the old record first, as SetSrcSelection receives them as signed offsets around the new
// centre. With saturation 0.6 in a range of 0.5 to 0.8 the offsets are -0.1 and 0.2.
void CColorLayer::OnSrcHue()
{
    SColorLayerSettings& s = m_sSettings;
    const float lo = s.GetSrcHueLowerSpan();
    const float hi = s.GetSrcHueUpperSpan();
    // Dividing by kHueFactor undoes the multiplication in UpdateControls. Both places must use the
    // same factor, or the hue would shift with each refresh.
    const float h = m_pSrcBaseControls->m_pHueSlider->GetValueRel() / kHueFactor;
    const float below = -CtlClamp01(s.m_fSrcSat - s.m_fSrcSatMin);
    const float above = CtlClamp01(s.m_fSrcSatMax - s.m_fSrcSat);
    s.SetSrcSelection(h, s.m_fSrcSat, s.m_fSrcVal, -lo, hi, below, above);
    emit SigUpdate(kLayerAll);
}

// Moves the saturation range as a whole, with the slider giving its middle. The width is kept, but
// the range becomes symmetric around the new centre even if it was not before.
void CColorLayer::OnSrcSat()
{
    SColorLayerSettings& s = m_sSettings;
    const float lo = s.GetSrcHueLowerSpan();
    const float hi = s.GetSrcHueUpperSpan();
    float sat = LayerSliderFraction(m_pSrcBaseControls->m_pSatSlider);
    const float w = CtlClamp01(s.m_fSrcSatMax - s.m_fSrcSatMin) * 0.5f;
    // Limits for the middle so that the range stays within 0.1 to 1. For a range of 0.4 to 0.8, w
    // is 0.2 and the middle may lie between 0.3 and 0.8; a slider at 10 percent gives 0.3 and the
    // range 0.1 to 0.5.
    const float a = w + 0.1f;
    const float b = 1.0f - w;
    // For ranges wider than 0.9 the lower limit exceeds the upper one: w = 0.5 gives 0.6 and 0.5.
    // std::clamp requires ordered limits, hence min and max.
    sat = std::clamp(sat, std::min(a, b), std::max(a, b));
    s.SetSrcSelection(s.m_fSrcHue, sat, s.m_fSrcVal, -lo, hi, -w, w);
    emit SigUpdate(kLayerAll);
}

// Value has no range of its own, so hue, saturation and their spans are handed back as they are
// and just the value is replaced.
void CColorLayer::OnSrcVal()
{
    SColorLayerSettings& s = m_sSettings;
    const float lo = s.GetSrcHueLowerSpan();
    const float hi = s.GetSrcHueUpperSpan();
    const float v = LayerSliderFraction(m_pSrcBaseControls->m_pValSlider);
    const float below = -CtlClamp01(s.m_fSrcSat - s.m_fSrcSatMin);
    const float above = CtlClamp01(s.m_fSrcSatMax - s.m_fSrcSat);
    s.SetSrcSelection(s.m_fSrcHue, s.m_fSrcSat, v, -lo, hi, below, above);
    emit SigUpdate(kLayerAll);
}

void CColorLayer::OnSrcSoftness()
{
    m_sSettings.m_fSrcSoftness = CtlClamp01(m_pSoftnessSlider->GetValueRel());
    emit SigUpdate(kLayerAll);
}

// Destination changes leave the source selection alone, so this slot and the other destination
// sliders request the mask but not the colour images. The hue conversion matches the one in
// OnSrcHue.
void CColorLayer::OnDstHue()
{
    m_sSettings.m_fDstHue = CtlClamp01(m_pDstBaseControls->m_pHueSlider->GetValueRel() / kHueFactor);
    emit SigUpdate(kLayerMask);
}

void CColorLayer::OnDstSat()
{
    m_sSettings.m_fDstSat = CtlClamp01(LayerSliderFraction(m_pDstBaseControls->m_pSatSlider));
    emit SigUpdate(kLayerMask);
}

void CColorLayer::OnDstVal()
{
    m_sSettings.m_fDstVal = CtlClamp01(LayerSliderFraction(m_pDstBaseControls->m_pValSlider));
    emit SigUpdate(kLayerMask);
}

// Stored as a position from 0 to 1, not as a percentage: a slider value of 50 on -100..100 is (50
// + 100) / 200 = 0.75, and 0.5 stands for 0 percent.
void CColorLayer::OnDstSatContrast()
{
    m_sSettings.m_fDstSatContrast = CtlClamp01(m_pSatContrastSlider->GetValueRel());
    emit SigUpdate(kLayerMask);
}

void CColorLayer::OnDstValContrast()
{
    m_sSettings.m_fDstValContrast = CtlClamp01(m_pValContrastSlider->GetValueRel());
    emit SigUpdate(kLayerMask);
}

// The clipboard lies with the owner so that a sibling can paste from it. The signal has no bits,
// since no colour changes, but the paste buttons have a new state to show.
void CColorLayer::OnCopy()
{
    if (m_pOwner != nullptr) {
        m_pOwner->m_sClipboard = m_sSettings;
        m_pOwner->m_bClipboardValid = true;
    }
    emit SigUpdate(0);
}

// Replaces the entire record after a confirmation, including the active state, the first-set flags
// and the image positions, which OnReset keeps. An empty clipboard ends the call before the user
// is asked.
void CColorLayer::OnPaste()
{
    if (m_pOwner == nullptr || !m_pOwner->m_bClipboardValid)
        return;
    if (!GUI::SecurityQuery(this, tr("Layer kopieren"),
                            tr("Soll dieser Layer wirklich durch die kopierten Daten ersetzt werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    m_sSettings = m_pOwner->m_sClipboard;
    // The shared grey picture may still show this layer's old selection, so it is marked stale
    // before the update goes out.
    m_pColorImage->m_bGreyValid = false;
    emit SigUpdate(kLayerAll);
}

void CColorLayer::OnReset()
{
    if (!GUI::SecurityQuery(this, tr("Farbeinstellungen zurücksetzen"),
                            tr("Sollen die Farbeinstellungen wirklich zurückgesetzt werden?"), tr("Ja"), tr("Nein"),
                            true, true))
        return;
    // The record is replaced by defaults and the fields that are not colour settings are put back
    // from this copy. What is not listed below, such as inversion, ranges, softness, contrasts and
    // the sliders' reset colours, returns to its default. A new field of the record is reset too
    // unless it is added here.
    const SColorLayerSettings kept = m_sSettings;
    m_sSettings = SColorLayerSettings();
    m_sSettings.m_bActive = kept.m_bActive;
    m_sSettings.m_bSrcFirstSet = kept.m_bSrcFirstSet;
    m_sSettings.m_bDstFirstSet = kept.m_bDstFirstSet;
    m_sSettings.m_bShowModifiedMask = kept.m_bShowModifiedMask;
    m_sSettings.m_bShowSrcBaseCtrls = kept.m_bShowSrcBaseCtrls;
    m_sSettings.m_pntSrcImagePosRel = kept.m_pntSrcImagePosRel;
    m_sSettings.m_pntDstImagePosRel = kept.m_pntDstImagePosRel;
    emit SigUpdate(kLayerAll);
}

// Copies the source colour to the destination after a confirmation and decides which colour the
// destination sliders return to.
void CColorLayer::OnDstHeadline()
{
    if (!GUI::SecurityQuery(this, tr("Quell Farbe kopieren"), tr("Soll die Quell Farbe wirklich ins Ziel kopiert werden?"),
                            tr("Ja"), tr("Nein"), true, true)) {
        // The press that opened the query can leave the button drawn as held down, so a refusal
        // raises it again.
        m_pDstHeadline->setDown(false);
        return;
    }
    SColorLayerSettings& s = m_sSettings;
    auto copy = [&s] {
        s.m_fDstHue = CtlClamp01(s.m_fSrcHue);
        s.m_fDstSat = CtlClamp01(s.m_fSrcSat);
        s.m_fDstVal = CtlClamp01(s.m_fSrcVal);
    };
    // The order of copying and saving decides the reset colour. With destination hue 0.2 and
    // source hue 0.6, the first setting stores 0.6, the copied colour itself. Later ones store
    // 0.2, so the slider default leads back to the colour before the copy.
    if (s.m_bDstFirstSet) {
        copy();
        SetDstResetValues();
        s.m_bDstFirstSet = false;
    } else {
        SetDstResetValues();
        copy();
    }
    emit SigUpdate(kLayerResult);
}

// Paints both swatches from the record, for closed layers too. The numbers in the tooltips are the
// 8-bit channels of the colour shown.
void CColorLayer::UpdateColorElements()
{
    const SColorLayerSettings& s = m_sSettings;
    auto paint = [&s](GUI::CColorElement* e, float h, float sat, float v, const char* key) {
        e->SetEnabled(s.m_bActive);
        // QColor::fromHsvF accepts components from 0 to 1 and returns an invalid colour otherwise,
        // so record values are clamped first.
        const QColor c = QColor::fromHsvF(CtlClamp01(h), CtlClamp01(sat), CtlClamp01(v), 1.0f);
        e->SetColor(c);
        // The translated text must keep the places %1 to %3, which are filled in the order red,
        // green, blue.
        const QString text = QCoreApplication::translate("ColorModule::CColorLayer", key)
                                 .arg(c.red())
                                 .arg(c.green())
                                 .arg(c.blue());
        e->setToolTip(QStringLiteral("<H4><p>") + QStringLiteral("<p style='white-space:pre'>") + text +
                      QStringLiteral("</p></H4><p></p>"));
    };
    paint(m_pSrcColorElement, s.m_fSrcHue, s.m_fSrcSat, s.m_fSrcVal,
          QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Source Color<br/>R: %1<br/>G: %2<br/>B: %3"));
    paint(m_pDstColorElement, s.m_fDstHue, s.m_fDstSat, s.m_fDstVal,
          QT_TRANSLATE_NOOP("ColorModule::CColorLayer", "tooltip Destination Color<br/>R: %1<br/>G: %2<br/>B: %3"));
}

// Writes the record and the open and picking flags into the widgets. It can be called at any time
// and as often as needed, since the buttons are set with their signals blocked.
void CColorLayer::UpdateControls()
{
    const SColorLayerSettings& s = m_sSettings;
    UpdateColorElements();
    LayerSetChecked(m_pOpenButton, m_bOpen);
    m_pOpenButton->setIcon(GUI::ThemeIcon(m_bOpen ? QStringLiteral("CM_CloseLayer") : QStringLiteral("CM_OpenLayer")));
    m_pNumberLabel->setText(GetNumberText(-1));
    m_pActiveCheckBox->SetChecked(s.m_bActive, true);
    LayerSetChecked(m_pPickSrcButton, m_bPickSrc);
    m_pPickDstButton->setEnabled(s.m_bActive);
    LayerSetChecked(m_pPickDstButton, m_bPickDst);
    m_pUpButton->setEnabled(m_iIdx > 0);
    // With three layers the last index is 2, and 2 < 2 disables the button. Without an owner the
    // count is 0, and std::max keeps the limit from becoming -1.
    m_pDownButton->setEnabled(m_iIdx < std::max(0, LayerCount() - 1));
    m_pToolArea->setVisible(m_bOpen);
    m_pParamArea->setVisible(m_bOpen);
    m_pParamArea->setEnabled(s.m_bActive);
    // What follows lies in the two hidden areas, so a closed layer skips it. Those widgets may
    // hold old values until a refresh after opening; new controls of the head row must be set
    // above this point.
    if (!m_bOpen)
        return;

    m_pInvertButton->setEnabled(s.m_bActive);
    LayerSetChecked(m_pInvertButton, s.m_bInverted);
    m_pPasteButton->setEnabled(m_pOwner != nullptr && m_pOwner->m_bClipboardValid);
    m_pShowMaskButton->setEnabled(s.m_bActive);
    LayerSetChecked(m_pShowMaskButton, s.m_bShowModifiedMask);
    m_pShowMaskButton->setIcon(
        GUI::ThemeIcon(s.m_bShowModifiedMask ? QStringLiteral("CM_ShowMask") : QStringLiteral("CM_ShowMask_disabled")));
    m_pSaveMaskButton->setEnabled(s.m_bActive);
    m_pSrcHeadline->setIcon(GUI::ThemeIcon(s.m_bShowSrcBaseCtrls ? QStringLiteral("CM_SourceShowValues_on")
                                                                 : QStringLiteral("CM_SourceShowValues_off")));

    m_pSrcBaseControls->setVisible(s.m_bShowSrcBaseCtrls);
    // Sets one group of sliders and their defaults. Hue goes through the relative position,
    // saturation and value through the fraction of the maximum, as the inverse of what the slider
    // slots read. A source saturation of 0.05 shows as 10, the slider's minimum, and the record is
    // left unchanged.
    auto sides = [](CColorBaseControls* c, float hue, float hueReset, float sat, float satReset, float val,
                    float valReset) {
        c->m_pHueSlider->SetValue(LayerRelToSlider(c->m_pHueSlider, CtlClamp01(hue) * kHueFactor), true);
        c->m_pHueSlider->SetDefaultValue(LayerRelToSlider(c->m_pHueSlider, CtlClamp01(hueReset) * kHueFactor));
        c->m_pSatSlider->SetValue(LayerFractionToSlider(c->m_pSatSlider, sat), true);
        c->m_pSatSlider->SetDefaultValue(LayerFractionToSlider(c->m_pSatSlider, satReset));
        c->m_pValSlider->SetValue(LayerFractionToSlider(c->m_pValSlider, val), true);
        c->m_pValSlider->SetDefaultValue(LayerFractionToSlider(c->m_pValSlider, valReset));
    };
    sides(m_pSrcBaseControls, s.m_fSrcHue, s.m_fSrcHueReset, s.m_fSrcSat, s.m_fSrcSatReset, s.m_fSrcVal,
          s.m_fSrcValReset);
    m_pSoftnessSlider->SetValue(LayerRelToSlider(m_pSoftnessSlider, s.m_fSrcSoftness), true);
    m_pSoftnessSlider->SetDefaultValueRel(0.5f);
    sides(m_pDstBaseControls, s.m_fDstHue, s.m_fDstHueReset, s.m_fDstSat, s.m_fDstSatReset, s.m_fDstVal,
          s.m_fDstValReset);
    // Not silent: a contrast the slider cannot show is stored as the slider's
    // position, so the record and the slider agree after one refresh.
    m_pSatContrastSlider->SetValue(LayerRelToSlider(m_pSatContrastSlider, m_sSettings.m_fDstSatContrast), false);
    m_pSatContrastSlider->SetDefaultValueRel(0.5f);
    m_pValContrastSlider->SetValue(LayerRelToSlider(m_pValContrastSlider, m_sSettings.m_fDstValContrast), false);
    m_pValContrastSlider->SetDefaultValueRel(0.5f);

    const CColorBaseControls* src = m_pSrcBaseControls;
    const CColorBaseControls* dst = m_pDstBaseControls;
    // Compares slider positions, not record values, so differences smaller than a slider step
    // count as equal. It relies on the sliders having been set above. Saturation and value use the
    // fraction of the maximum because the minima differ: 55 is 0.55 on both sides, while relative
    // to the range it would be 0.5 on 10..100.
    const bool differ =
        src->m_pHueSlider->GetValueRel() / kHueFactor != dst->m_pHueSlider->GetValueRel() / kHueFactor ||
        LayerSliderFraction(src->m_pSatSlider) != LayerSliderFraction(dst->m_pSatSlider) ||
        LayerSliderFraction(src->m_pValSlider) != LayerSliderFraction(dst->m_pValSlider);
    m_pDstHeadline->setEnabled(differ);
    // Tested last, because setting the contrast sliders above can still change the record.
    m_pResetButton->setEnabled(!m_sSettings.EqualsColorSettings(SColorLayerSettings()));
}

} // namespace ColorModule
