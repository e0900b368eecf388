/*
 * Builds a row of up to three number fields plus a colour field and keeps them in step with
 * m_Color. SetColor stores a colour and pushes it into the fields and the colour field. In the
 * other direction an edit reaches OnComponentChanged, which rebuilds m_Color from the fields,
 * repaints the colour field and reports the change. The mode is fixed in Init and decides which
 * fields exist and how their numbers are read.
 */
#include "gui/widgets/gui_colorelement.h"

#include "foundation/screen.h"
#include "foundation/static_tables.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPixmap>
#include <algorithm>

namespace GUI {

namespace {

// Shared by the component fields. It sets the border's style and width but no colour, so
// CreateComponent appends one border rule for each field.
const char* const c_szComponentBase = "QSpinBox::up-button { width: 0px; height: 0px; }"
                                      "QSpinBox::down-button { width: 0px; height: 0px; }"
                                      "QSpinBox { border-style: solid; border-width: 2px; }";

QString PlainBorder(unsigned rgb)
{
    // QColor(QRgb) ignores the alpha byte, so a plain 0xRRGGBB number is enough: 0xBF2F2F becomes
    // "#bf2f2f".
    return QStringLiteral("QSpinBox:enabled { border-color: %1; }").arg(QColor(QRgb(rgb)).name());
}

} // namespace

CColorElement::CNestedColorFieldLabel::~CNestedColorFieldLabel() = default;

void CColorElement::CNestedColorFieldLabel::showEvent(QShowEvent* event)
{
    // Resolved at every show instead of once at construction, so the placeholder is looked up
    // afresh each time the label appears.
    setStyleSheet(ResolveStyleSheet(QStringLiteral("border: 2px solid; border-color: #STYLE_BACKGROUND+1;")));
    QWidget::showEvent(event);
}

CColorElement::CColorElement(int mode, bool withColorField, QWidget* parent)
    : QWidget(parent)
{
    const int side = ScaleToScreen(20, 1.0f);
    Init(mode, withColorField ? QSize(side, side) : QSize(0, 0));
}

CColorElement::CColorElement(int mode, const QSize& colorFieldSize, QWidget* parent)
    : QWidget(parent)
{
    Init(mode, colorFieldSize);
}

CColorElement::~CColorElement() = default;

void CColorElement::Init(int mode, const QSize& colorFieldSize)
{
    m_iMode = mode;
    // Must be set before the fields are created, because UpdateComponents below takes their first
    // values from it.
    m_Color = g_DefaultElementColor;
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    if (mode == eMODE_RGB) {
        CreateRgbComponents(layout);
        UpdateComponents();
    } else if (mode == eMODE_HSL) {
        CreateHslComponents(layout);
        UpdateComponents();
    }

    // Exactly 0 x 0 stands for no colour field; the bool constructor passes it when withColorField
    // is false. The gap of 5 is needed only when number fields stand in front.
    if (colorFieldSize != QSize(0, 0)) {
        if (mode != eMODE_FIELD_ONLY)
            layout->addSpacing(5);
        CreateColorField(layout, colorFieldSize);
        // CreateColorField may have made nothing, so the label is tested before the first fill.
        if (m_pColorFieldLabel != nullptr)
            RefillColorField();
    }
}

CSpinBoxExt* CColorElement::CreateComponent(QHBoxLayout* layout, int maximum, const QString& borderRule)
{
    auto* field = new CSpinBoxExt(this, 0, maximum);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->SetBaseStyle(QLatin1String(c_szComponentBase) + borderRule);
    layout->addWidget(field);
    connect(field, &CSpinBoxExt::SigValueChanged, this, &CColorElement::OnComponentChanged);
    return field;
}

void CColorElement::CreateRgbComponents(QHBoxLayout* layout)
{
    m_pFirst = CreateComponent(layout, 255, PlainBorder(0xBF2F2F));
    m_pSecond = CreateComponent(layout, 255, PlainBorder(0x1F6F1F));
    m_pThird = CreateComponent(layout, 255, PlainBorder(0x3F3FDF));
}

void CColorElement::CreateHslComponents(QHBoxLayout* layout)
{
    m_pFirst = CreateComponent(
        layout, 359,
        QStringLiteral("QSpinBox:enabled { border-color: qlineargradient(x1: 0.0, y1: 0.5, x2: 0.5, y2: 1.0, "
                       "stop: 0.00 #2f2faf, stop: 0.50 #2faf2f, stop: 1.00 #af2f2f); }"));
    m_pSecond = CreateComponent(
        layout, 255,
        QStringLiteral("QSpinBox:enabled { border-color: qlineargradient(x1: 0.0, y1: 0.0, x2: 0.0, y2: 1.0, "
                       "stop: 0.00 #3f3f3f, stop: 0.33 #3f3f7f, stop: 0.66 #3f7f3f, stop:1.00 #7f1f1f); }"));
    m_pThird = CreateComponent(
        layout, 255,
        QStringLiteral("QSpinBox:enabled { border-color: qlineargradient(x1: 0.0, y1: 0.5, x2: 0.5, y2: 1.0, "
                       "stop: 0.00 #3f3f3f, stop: 1.00 #bfbfbf); }"));
}

void CColorElement::CreateColorField(QHBoxLayout* layout, const QSize& size)
{
    // Without a main window the label and the pixmap both stay null, and the later code treats the
    // element as one without a colour field.
    if (g_pMainWindow == nullptr)
        return;
    // One pixel is enough for a plain colour, as setScaledContents stretches it over the whole
    // label whatever its size.
    m_pColorFieldPixmap = std::make_unique<QPixmap>(1, 1);
    m_pColorFieldLabel = new CNestedColorFieldLabel(this);
    m_pColorFieldLabel->setFixedSize(size);
    m_pColorFieldLabel->setScaledContents(true);
    layout->addWidget(m_pColorFieldLabel);
}

bool CColorElement::HasAllComponents() const
{
    return m_pFirst != nullptr && m_pSecond != nullptr && m_pThird != nullptr;
}

CSpinBoxExt* CColorElement::GetComponent(int index) const
{
    switch (index) {
    case 0:
        return m_pFirst;
    case 1:
        return m_pSecond;
    case 2:
        return m_pThird;
    default:
        return nullptr;
    }
}

void CColorElement::RefillColorField()
{
    if (m_pColorFieldLabel == nullptr || !m_pColorFieldPixmap)
        return;
    // A disabled element shows black, but m_Color is kept, so enabling it again brings the colour
    // back.
    m_pColorFieldPixmap->fill(isEnabled() ? m_Color : QColor(Qt::black));
    m_pColorFieldLabel->setPixmap(*m_pColorFieldPixmap);
}

void CColorElement::SetColor(const QColor& color, bool /*unused*/)
{
    // QColor equality includes the colour model, so the same shade given as HSV instead of RGB
    // counts as a change and is stored in that form.
    if (color == m_Color)
        return;
    m_Color = color;
    UpdateComponents();
    RefillColorField();
}

void CColorElement::UpdateComponents()
{
    // In eMODE_FIELD_ONLY the three pointers are null and there is nothing to fill.
    if (!HasAllComponents())
        return;
    if (m_iMode == eMODE_RGB) {
        m_pFirst->SetValue(m_Color.red(), true);
        m_pSecond->SetValue(m_Color.green(), true);
        m_pThird->SetValue(m_Color.blue(), true);
    } else if (m_iMode == eMODE_HSL) {
        m_pFirst->SetValue(m_Color.hsvHue(), true);
        m_pSecond->SetValue(m_Color.hsvSaturation(), true);
        m_pThird->SetValue(m_Color.lightness(), true);
    }
}

void CColorElement::SetReadOnly(bool readOnly)
{
    if ((m_iMode != eMODE_RGB && m_iMode != eMODE_HSL) || !HasAllComponents())
        return;
    m_pFirst->setReadOnly(readOnly);
    m_pSecond->setReadOnly(readOnly);
    m_pThird->setReadOnly(readOnly);
}

void CColorElement::SetEnabled(bool enabled)
{
    setEnabled(enabled);
}

void CColorElement::OnComponentChanged()
{
    LogLine(QStringLiteral("GUI::CColorElement::OnComponentChanged()"));
    if (HasAllComponents()) {
        if (m_iMode == eMODE_RGB) {
            m_Color = QColor(m_pFirst->value(), m_pSecond->value(), m_pThird->value(), 255);
        } else if (m_iMode == eMODE_HSL) {
            // The fields hold the HSV saturation and the HSL lightness; with
            // L = V * (1 - S / 2) the value follows from both.
            const float s = float(m_pSecond->value()) / 255.0f;
            const float l = float(m_pThird->value()) / 255.0f;
            // The divisor lies between 0.5 and 1, so it cannot be zero. With saturation 255 and
            // lightness 64, l is 0.251 and v is 0.251 / 0.5 = 0.502. Lightness 200 at the same
            // saturation would give 1.57, a colour that does not exist, and is clamped to 1.
            const float v = std::clamp(l / (1.0f - 0.5f * s), 0.0f, 1.0f);
            // Dividing by 360 keeps the largest hue, 359, just below a full turn. toRgb makes the
            // stored colour compare equal to an RGB colour later passed to SetColor.
            m_Color = QColor::fromHsvF(float(m_pFirst->value()) / 360.0f, s, v, 1.0f).toRgb();
        }
    }
    RefillColorField();
    emit SigValueChanged();
}

void CColorElement::changeEvent(QEvent* event)
{
    // Qt also sends this event when a parent is enabled or disabled, so the black or coloured fill
    // follows without a call of SetEnabled.
    if (event->type() == QEvent::EnabledChange && m_pColorFieldLabel != nullptr)
        RefillColorField();
    QWidget::changeEvent(event);
}

} // namespace GUI
