/*
 * Builds composite controls that combine tool buttons with value widgets and turn user input into
 * signals for the panel. Colour components and the rotation angle live in spin boxes and a slider
 * that the panel's factories create and that are looked up again by item id. The grid settings and
 * the rotate-circle flag live in the controls themselves. ResetControl changes only such members
 * and UpdateControl carries state into the widgets, so a reset shows on screen after the next
 * UpdateControl. Picking works both ways: a click leaves as a signal, and the picked result comes
 * back through OnSetColor or OnSetRotate.
 */
#include "gui/raw/raw_module_custom.h"

#include "foundation/screen.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "model/shared_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iostream>

namespace {

// A flat square tool button of the panel's size with a themed icon.
GUI::CPushButton* MakeRawModuleToolButton(QWidget* pParent, const char* pIcon, const QString& toolTip,
                                          bool bCheckable, int iHeightFactor = 1)
{
    auto* const button = new GUI::CPushButton(pParent, false);
    const int side = GUI::ScaleToScreen(26, 1.0f);
    // The factor multiplies the side after scaling, so a factor of 2 gives exactly twice the
    // width, whatever the screen scale.
    button->setFixedSize(side, side * iHeightFactor);
    button->setFlat(true);
    button->setIcon(GUI::ThemeIcon(QString::fromLatin1(pIcon)));
    button->setCheckable(bCheckable);
    button->setChecked(false);
    button->setToolTip(GUI::RichToolTip(toolTip));
    return button;
}

QWidget* MakeRawModuleGap(QWidget* pParent, int iWidth)
{
    // The height of 0 keeps the gap from making its row taller; only the width takes effect.
    auto* const gap = new QWidget(pParent);
    gap->setFixedSize(iWidth, 0);
    return gap;
}

// Moves a checkable button to bState without its signals.
void SetRawModuleButtonChecked(GUI::CPushButton* pButton, bool bState)
{
    // Callers may pass the state the button already has, as happens when its own toggled signal
    // led here; then nothing is done.
    if (!pButton || pButton->isChecked() == bState)
        return;
    // Without the blocker, setChecked would emit toggled and run the connected slot as if the user
    // had clicked.
    const QSignalBlocker blocker(pButton);
    pButton->setChecked(bState);
}

} // namespace

int RawModuleRotateLineWidth(int iScreenWidth, int iScreenHeight)
{
    // Both limits must be exceeded: 2560x1440 gives 3, while 2560x1080 and 1920x1200 give 1.
    return (iScreenWidth > 1920 && iScreenHeight > 1080) ? 3 : 1;
}

// ---- Colour picker --------------------------------------------------------------------------

CRawModuleColorPicker::CRawModuleColorPicker(CRawModuleControls* pControls, int iGroup,
                                             const SRawModuleCustomControlDesc& desc)
    : CRawModuleCustomControl(pControls, iGroup, desc), m_pControls(pControls)
{
    auto* const row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    // The label is the only entry with a stretch factor, so it takes the spare width and pushes
    // the buttons, spin boxes and swatch to the right.
    row->addWidget(new QLabel(tr("Farbe"), this), 1, Qt::AlignLeft);
    m_pPickButton =
        MakeRawModuleToolButton(this, "Pipette", tr("tooltip Raw Adjust Window Weißabgleich Farbe Pipette"), true);
    row->addWidget(m_pPickButton, 0, Qt::AlignRight);
    connect(m_pPickButton, &QPushButton::toggled, this, &CRawModuleColorPicker::OnPickColor);
    row->addWidget(MakeRawModuleGap(this, 22), 0, Qt::AlignRight);
    m_pResetButton =
        MakeRawModuleToolButton(this, "Reset", tr("tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen"), false);
    row->addWidget(m_pResetButton, 0, Qt::AlignRight);
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModuleColorPicker::OnResetColor);
    row->addWidget(MakeRawModuleGap(this, 10), 0, Qt::AlignRight);
    for (int item : {1, 2, 3}) {
        // The factory returns null for an item without a descriptor; the row is then built without
        // that box, and the later lookups skip it too.
        CRawModuleSpinBox* const spinBox = pControls ? pControls->CreateSpinBox(item, iGroup) : nullptr;
        if (!spinBox)
            continue;
        row->addWidget(spinBox, 0, Qt::AlignRight);
        connect(spinBox, &GUI::CSpinBoxExt::SigValueChanged, this, &CRawModuleColorPicker::OnControlUpdated);
    }
    row->addWidget(MakeRawModuleGap(this, 5), 0, Qt::AlignRight);

    m_pColorLabel = new QLabel(this);
    const int swatch = GUI::ScaleToScreen(20, 1.0f);
    m_pColorLabel->setFixedSize(swatch, swatch);
    // The pixmap is only 4x4 pixels, so the label has to stretch it over the whole swatch.
    m_pColorLabel->setScaledContents(true);
    m_pColorLabel->setStyleSheet(
        GUI::ResolveStyleSheet(QStringLiteral("border: 2px solid; border-color: #STYLE_BACKGROUND+1;")));
    row->addWidget(m_pColorLabel, 0);

    // m_Color and the pixmap must start with the same colour, because UpdateControl repaints only
    // when the new colour differs from m_Color.
    m_Color = QColor(0, 0, 0, 255);
    m_pColorPixmap = new QPixmap(4, 4);
    m_pColorPixmap->fill(m_Color);
    m_pColorLabel->setPixmap(*m_pColorPixmap);
    setTabOrder(m_pResetButton, m_pPickButton);
}

CRawModuleColorPicker::~CRawModuleColorPicker()
{
    // A QPixmap is no QObject and has no parent to delete it; the label keeps its own copy.
    delete m_pColorPixmap;
}

// Nothing to reset here: the components belong to the spin boxes, and m_Color is derived from them
// in UpdateControl.
void CRawModuleColorPicker::ResetControl() {}

void CRawModuleColorPicker::UpdateControl()
{
    // A component whose spin box is missing stays 0. Boxes showing 255, 128 and 0 give an orange
    // swatch, and one box off its default is enough to enable the reset button.
    int components[3] = {0, 0, 0};
    bool anyOffDefault = false;
    for (int item = 1; item <= 3; ++item) {
        auto* const spinBox =
            m_pControls ? dynamic_cast<CRawModuleSpinBox*>(m_pControls->FindControl(item)) : nullptr;
        if (!spinBox)
            continue;
        components[item - 1] = spinBox->value();
        anyOffDefault = anyOffDefault || !spinBox->IsDefault();
    }
    const QColor color(components[0], components[1], components[2], 255);
    if (color != m_Color) {
        m_pColorPixmap->fill(color);
        // Filling the pixmap does not change the copy held by the label, so it has to be set
        // again.
        m_pColorLabel->setPixmap(*m_pColorPixmap);
        m_Color = color;
    }
    m_pResetButton->setEnabled(anyOffDefault);
}

void CRawModuleColorPicker::OnControlUpdated()
{
    emit SigControlUpdate();
}

void CRawModuleColorPicker::OnPickColor(bool bState)
{
    // On a click the button already has bState and this does nothing; on a call from elsewhere it
    // moves the button silently.
    SetRawModuleButtonChecked(m_pPickButton, bState);
    // Only the user's click goes out; a state pushed by the panel does not echo.
    if (sender() == m_pPickButton)
        emit SigPickColor(bState);
}

void CRawModuleColorPicker::OnSetColor(QColor Color)
{
    // Item n takes entry n - 1, so red goes to item 1, green to item 2 and blue to item 3.
    const int components[3] = {Color.red(), Color.green(), Color.blue()};
    for (int item = 1; item <= 3; ++item)
        if (auto* const spinBox =
                m_pControls ? dynamic_cast<CRawModuleSpinBox*>(m_pControls->FindControl(item)) : nullptr)
            spinBox->SetValue(components[item - 1], true);
    // Emitted after the loop, so a listener that reads the spin boxes finds all three new
    // components and not a mixture of old and new.
    emit SigControlUpdate();
}

void CRawModuleColorPicker::OnResetColor()
{
    for (int item = 1; item <= 3; ++item) {
        auto* const spinBox =
            m_pControls ? dynamic_cast<CRawModuleSpinBox*>(m_pControls->FindControl(item)) : nullptr;
        // Boxes already at their default are left alone; the signal below goes out even if no box
        // was reset.
        if (spinBox && !spinBox->IsDefault())
            spinBox->Reset(true);
    }
    emit SigControlUpdate();
}

// ---- Grid control ---------------------------------------------------------------------------

CRawModuleGridControl::CRawModuleGridControl(CRawModuleControls* pControls, int iGroup,
                                             const SRawModuleCustomControlDesc& desc)
    : CRawModuleCustomControl(pControls, iGroup, desc), m_pControls(pControls)
{
    auto* const row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    auto* const left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    auto* const right = new QVBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    row->addLayout(left, 0);
    row->addLayout(right, 0);

    m_pGridButton = MakeRawModuleToolButton(this, "RAWadjust_grid", tr("tooltip Raw Adjust Window Grid"), true, 2);
    left->addWidget(m_pGridButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_pGridButton, &QPushButton::toggled, this, &CRawModuleGridControl::OnGridEnable);

    // Builds one captioned slider line in the right column. Both sliders start in the middle,
    // matching the 0.5 that the members start with.
    auto makeSlider = [&](const QString& title, const QString& toolTip) {
        auto* const line = new QHBoxLayout();
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(MakeRawModuleGap(this, 12), 0, Qt::AlignLeft);
        auto* const slider = new GUI::CSlider(this, title, QStringLiteral("-"), QStringLiteral("+"));
        slider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
        slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
        slider->SetDefaultValueRel(0.5f);
        slider->SetValueRel(0.5f, true);
        slider->SetTracking(true);
        slider->setToolTip(GUI::RichToolTip(toolTip));
        line->addWidget(slider, 0);
        right->addLayout(line);
        return slider;
    };
    m_pSizeSlider = makeSlider(tr("Größe"), tr("tooltip Raw Adjust Window Grid Size"));
    m_pOpacitySlider = makeSlider(tr("Sichtbarkeit"), tr("tooltip Raw Adjust Window Grid Visibility"));
    // Connected only after the start values are set and the members assigned, since OnGridSize and
    // OnGridOpacity read the sliders through those members.
    connect(m_pSizeSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleGridControl::OnGridSize);
    connect(m_pOpacitySlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleGridControl::OnGridOpacity);
}

void CRawModuleGridControl::ResetControl()
{
    // Changes the members alone; the button and sliders follow in UpdateControl.
    m_bGridEnabled = false;
    m_fGridSize = 0.5f;
    m_fGridOpacity = 0.5f;
}

void CRawModuleGridControl::UpdateControl()
{
    SetRawModuleButtonChecked(m_pGridButton, m_bGridEnabled);
    // The sliders can be used only while the grid is on. This is the one place that switches them,
    // so after a toggle they follow with the next UpdateControl.
    m_pSizeSlider->SetEnabled(m_bGridEnabled);
    m_pOpacitySlider->SetEnabled(m_bGridEnabled);
    m_pSizeSlider->SetValueRel(m_fGridSize, true);
    m_pOpacitySlider->SetValueRel(m_fGridOpacity, true);
}

void CRawModuleGridControl::OnGridEnable(bool bState)
{
    m_bGridEnabled = bState;
    emit SigUpdate(4);
}

void CRawModuleGridControl::OnGridSize()
{
    // The slider's relative position is stored in the member, from which UpdateControl later
    // restores it.
    m_fGridSize = m_pSizeSlider->GetValueRel();
    emit SigUpdate(4);
}

void CRawModuleGridControl::OnGridOpacity()
{
    m_fGridOpacity = m_pOpacitySlider->GetValueRel();
    emit SigUpdate(4);
}

// ---- Rotation picker ------------------------------------------------------------------------

CRawModuleRotatePicker::CRawModuleRotatePicker(CRawModuleControls* pControls, int iGroup,
                                               const SRawModuleCustomControlDesc& desc)
    : CRawModuleCustomControl(pControls, iGroup, desc), m_pControls(pControls)
{
    auto* const row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_pPickButton =
        MakeRawModuleToolButton(this, "RAWhorizon", tr("tooltip Raw Adjust Window Verzeichnung Drehung Picker"), true);
    row->addWidget(m_pPickButton, 0, Qt::AlignLeft);
    connect(m_pPickButton, &QPushButton::toggled, this, &CRawModuleRotatePicker::OnPickRotate);
    row->addWidget(MakeRawModuleGap(this, 15), 0, Qt::AlignLeft);
    // Without a descriptor for item 75 the row keeps its two buttons and has no slider.
    if (CRawModuleSlider* const slider = pControls ? pControls->CreateSlider(75, iGroup) : nullptr) {
        row->addWidget(slider, 0);
        connect(slider, &GUI::CSlider::SigValueChanged, this, &CRawModuleRotatePicker::OnControlUpdated);
    }
    row->addWidget(MakeRawModuleGap(this, 15), 0, Qt::AlignRight);
    m_pCircleButton = MakeRawModuleToolButton(
        this, "RAWShowAngle", tr("tooltip Raw Adjust Window Verzeichnung Drehung Picker Rotate-Circle"), true);
    row->addWidget(m_pCircleButton, 0, Qt::AlignRight);
    connect(m_pCircleButton, &QPushButton::toggled, this, &CRawModuleRotatePicker::OnRotateCircle);
}

void CRawModuleRotatePicker::ResetControl()
{
    m_bRotateCircle = true;
    const QRect screen = GetScreenGeometry();
    // The width is worked out again at each reset; until the first one it keeps its initial value
    // of 1.
    m_iLineWidth = RawModuleRotateLineWidth(screen.width(), screen.height());
}

void CRawModuleRotatePicker::UpdateControl()
{
    // The button is created unchecked while m_bRotateCircle starts as true, so this call is what
    // first makes the two agree.
    SetRawModuleButtonChecked(m_pCircleButton, m_bRotateCircle);
}

void CRawModuleRotatePicker::OnControlUpdated()
{
    emit SigControlUpdate();
}

void CRawModuleRotatePicker::OnPickRotate(bool bState)
{
    // Same pattern as the colour picker: the button follows any caller, but SigPickRotate is sent
    // only when the button itself is the sender, which prevents a loop between panel and control.
    SetRawModuleButtonChecked(m_pPickButton, bState);
    if (sender() == m_pPickButton)
        emit SigPickRotate(bState);
}

void CRawModuleRotatePicker::OnSetRotate(int iRotate)
{
    // The picked angle goes into the slider first, so whoever handles the signal below reads the
    // new value. The signal is sent even if there is no slider.
    if (auto* const slider = m_pControls ? dynamic_cast<CRawModuleSlider*>(m_pControls->FindControl(75)) : nullptr)
        slider->SetValue(iRotate, true);
    emit SigControlUpdate();
}

void CRawModuleRotatePicker::OnRotateCircle(bool bState)
{
    std::cout << "CRawModuleRotatePicker::OnRotateCircle: " << (bState ? 1 : 0) << std::endl;
    // The flag is stored before the signal, so a receiver that reads m_bRotateCircle sees the new
    // state.
    m_bRotateCircle = bState;
    emit SigUpdate(4);
}
