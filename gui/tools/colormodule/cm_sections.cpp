/*
 * Builds the panels beside the layer list and wires their widgets to the module. Changes made by
 * the user travel upwards through SigUpdate, with flags that tell what has to be redone, while
 * Update and UpdateControls carry state down into the widgets. The radar panel finds the image
 * view through the owner while it is being constructed, so the owner's image section has to exist
 * by then. The display panel keeps its settings in plain members; SetDefaults and Load change only
 * these, and UpdateControls then brings the buttons into line.
 */
#include "gui/tools/colormodule/cm_sections.h"

#include "foundation/color_module_statics.h"
#include "gui/tools/colormodule/color_module.h"
#include "foundation/helper_math.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_histogramm_image.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_radar_image.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>

#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace ColorModule {

namespace {

// Strict int of a settings value; false for text that is no number.
bool SectionReadInt(const QVariant& v, int* out)
{
    // Going through text makes the test strict: a stored 2.5 is refused, where a direct QVariant
    // conversion would round it. A missing key gives empty text, which fails as well and leaves
    // the target unchanged.
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    if (ok)
        *out = i;
    return ok;
}

// Extra width in pixels on top of the fixed 380, so the sections are 630, 530 or 460 wide.
int SectionExtraWidth()
{
    return GUI::IsLargeScreen() ? 250 : GUI::IsMediumScreen() ? 150 : 80;
}

// The tags make Qt show the tip as rich text, so markup characters in the text are interpreted,
// not shown.
QString SectionToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// One mask colour: the theme icon of its button and the colour that GetMMColor returns.
struct SMaskColorRow
{
    const char* icon;
    int r, g, b;
};

// The row index is also the button id and the number stored as m_iMMColor. Reordering the rows
// would change the colour that existing settings select.
constexpr SMaskColorRow kModifiedMaskColors[CDisplayControls::kMaskColorCount] = {
    {"Farbfilter_weiss", 255, 255, 255}, {"Farbfilter_rot", 255, 32, 32},   {"Farbfilter_orange", 255, 165, 32},
    {"Farbfilter_gelb", 224, 224, 32},   {"Farbfilter_grun", 32, 192, 32},   {"Farbfilter_cyan", 48, 224, 224},
    {"Farbfilter_blau", 64, 64, 255},    {"Farbfilter_violett", 192, 32, 192},
};

} // namespace

CImageControls::CImageControls(CColorModule* owner, QWidget* parent)
    : GUI::CLocalSectionFrame(parent), m_pOwner(owner)
{
    setObjectName(QStringLiteral("ImageControls"));
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    m_pImage = new CImage(this, this);
    layout->addWidget(m_pImage);
    connect(m_pImage, &CImage::SigUpdate, this, &CImageControls::OnUpdate);
}

// The view was given a pointer to this object, so it is deleted while this is still a complete
// CImageControls. Left to the QWidget destructor, it would go after this class's part is gone.
// Deleting a child also takes it off its parent's list, so it is not deleted twice.
CImageControls::~CImageControls()
{
    delete m_pImage;
    m_pImage = nullptr;
}

// Passes the view's request upwards to the owner. Update goes the opposite way, from the owner
// down to the view, so connecting the two would form a loop.
void CImageControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

void CImageControls::Update(unsigned flags)
{
    m_pImage->Update(flags);
}

void CImageControls::Init()
{
    m_pImage->Init();
}

void CImageControls::CleanUp()
{
    m_pImage->CleanUp();
}

// Creates just the frame and its title. A derived constructor calls AddContent to get the column
// for its own widgets.
CCollapsibleSection::CCollapsibleSection(CColorModule* owner, bool lockWhilePicking, const QString& title,
                                         QWidget* parent)
    : CControlBase<GUI::CGlobalSectionFrame>(owner, lockWhilePicking, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pCollapsible = new HDRCollapsible(this);
    m_pCollapsible->setTitle(title);
    layout->addWidget(m_pCollapsible);
}

// Meant for one call per section, from the derived constructor: each call would add another
// content widget to the collapsible. The returned layout belongs to that content widget, so the
// caller must not delete it.
QVBoxLayout* CCollapsibleSection::AddContent(const QString& toolTip)
{
    setFixedWidth(380 + SectionExtraWidth());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px; "));
    m_pCollapsible->setToolTip(SectionToolTip(toolTip));
    auto* content = new QWidget(m_pCollapsible);
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(6);
    m_pCollapsible->addWidget(content, true, true);
    return column;
}

CRadarControls::CRadarControls(CColorModule* owner, QWidget* parent)
    : CCollapsibleSection(owner, false, tr("Color Adjust Window Radar Control Title"), parent)
{
    QVBoxLayout* column = AddContent(tr("tooltip Color Adjust Window Radar Control"));
    m_pRadarImage = new CRadarImage(this, this);
    // Height is three quarters of the width: a view width of 400 gives 300.
    m_pRadarImage->setFixedSize(GetViewWidth(), Helper::Round(float(GetViewWidth()) * 0.75f));
    column->addWidget(m_pRadarImage, 0, Qt::AlignHCenter);
    connect(m_pRadarImage, &CRadarImage::SigUpdate, this, &CRadarControls::SigUpdate);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(2);
    const int s26 = GUI::ScaleToScreen(26);
    m_p1To1Button = new GUI::CPushButton(this, false);
    m_p1To1Button->setFixedSize(s26, s26);
    m_p1To1Button->setIcon(GUI::ThemeIcon(QStringLiteral("SP_1zu1")));
    m_p1To1Button->setToolTip(SectionToolTip(tr("tooltip Color Adjust Window 1-Zu-1 Zoom")));
    row->addWidget(m_p1To1Button, 0, Qt::AlignLeft);
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    // Leaves room for the 1:1 button and as much again for the gaps: with a view width of 400 and
    // s26 at 26 the slider is 348 wide.
    m_pZoomSlider->setFixedWidth(GetViewWidth() - 2 * s26);
    m_pZoomSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    m_pZoomSlider->setToolTip(SectionToolTip(tr("tooltip Color Adjust Window Zoom")));
    // The start value is set before the slider is connected below, so it cannot reach OnZoom and
    // change the zoom of the view.
    m_pZoomSlider->SetDefaultValueRel(0.0f);
    m_pZoomSlider->SetValueRel(0.0f, true);
    m_pZoomSlider->SetTracking(true);
    row->addWidget(m_pZoomSlider, 1, Qt::AlignRight);
    column->addLayout(row);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CRadarControls::OnZoom);
    // These connections are made once, here. If the image view does not exist yet, the button,
    // wheel and drag stay without effect on it even when it is created later.
    if (CImage* image = owner != nullptr && owner->m_pImageControls != nullptr ? owner->m_pImageControls->m_pImage
                                                                               : nullptr) {
        connect(m_p1To1Button, &QPushButton::pressed, image, &CImage::OnZoom1To1);
        connect(m_pRadarImage, &CRadarImage::SigWheel, image, &CImage::OnWheel);
        connect(m_pRadarImage, &CRadarImage::SigSetZoomCenter, image, &CImage::OnSetZoomCenter);
        // Closes the circle: a drag asks the view for a new centre, and the view answers with the
        // area it really shows, which moves the frame.
        connect(image, &CImage::SigSetZoomArea, m_pRadarImage, &CRadarImage::OnSetZoomArea);
    }
    m_pCollapsible->setOpened(false);
}

// Looks the view up on each call instead of storing it, and gives null when the owner or its image
// section is absent.
static CImage* RadarImageView(CColorModule* owner)
{
    return owner != nullptr && owner->m_pImageControls != nullptr ? owner->m_pImageControls->m_pImage : nullptr;
}

// Slider to view; UpdateControls is the way back. Both use the view's relative zoom, so the slider
// needs no knowledge of the real scale.
void CRadarControls::OnZoom()
{
    if (CImage* image = RadarImageView(m_pOwner))
        image->SetZoomRel(m_pZoomSlider->GetValueRel());
}

void CRadarControls::UpdateControls()
{
    CImage* image = RadarImageView(m_pOwner);
    if (image == nullptr)
        return;
    // The zoom is a computed float, so it is compared with a tolerance; an exact test could leave
    // the button enabled at 1:1.
    m_p1To1Button->setEnabled(!Helper::FuzzyEqual(image->m_fZoom, image->GetZoomForPixelScale(1.0f)));
    m_pZoomSlider->SetValueRel(image->GetZoomRel(), true);
}

void CRadarControls::Init()
{
    m_pRadarImage->Init();
}

void CRadarControls::CleanUp()
{
    m_pRadarImage->CleanUp();
}

CHistogrammControls::CHistogrammControls(CColorModule* owner, QWidget* parent)
    : CCollapsibleSection(owner, false, tr("Color Adjust Window Histogramm Title"), parent)
{
    QVBoxLayout* column = AddContent(tr("tooltip Color Adjust Window Histogramm"));
    m_pHistogrammImage = new CHistogrammImage(this, this);
    m_pHistogrammImage->setFixedSize(GetViewWidth(), Helper::Round(float(GetViewWidth()) * 0.5f));
    column->addWidget(m_pHistogrammImage, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(2);
    m_pSwatch = new GUI::CColorElement(GUI::CColorElement::eMODE_FIELD_ONLY,
                                       QSize(GUI::ScaleToScreen(20), GUI::ScaleToScreen(20)), this);
    row->addWidget(m_pSwatch, 0, Qt::AlignLeft);
    // Adds a stretching gap, a label and a read-only colour field to the row. The gap in front of
    // each pair shares out the spare width, which keeps RGB and HSL apart at every section width.
    auto element = [this, row](const QString& label, int mode, const QString& tip) {
        row->addItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
        row->addWidget(new QLabel(label, this), 0, Qt::AlignRight);
        row->addSpacing(5);
        auto* e = new GUI::CColorElement(mode, false, this);
        e->SetReadOnly(true);
        e->setToolTip(SectionToolTip(tip));
        row->addWidget(e, 0, Qt::AlignRight);
        return e;
    };
    m_pRgbElement = element(tr("RGB:"), GUI::CColorElement::eMODE_RGB, tr("tooltip Color Adjust Window Mouse Pos Color RGB"));
    m_pHslElement = element(tr("HSL:"), GUI::CColorElement::eMODE_HSL, tr("tooltip Color Adjust Window Mouse Pos Color HSL"));
    row->addSpacing(2);
    column->addLayout(row);
    m_pCollapsible->setOpened(false);
}

void CHistogrammControls::CleanUp()
{
    m_pHistogrammImage->CleanUp();
}

bool CHistogrammControls::UpdateImage()
{
    return m_pHistogrammImage->UpdateImage();
}

void CHistogrammControls::OnSetMouseColor(bool valid, const QColor& color)
{
    // Black replaces the last colour, so the disabled fields do not go on showing a stale value.
    const QColor shown = valid ? color : QColor(0, 0, 0);
    for (GUI::CColorElement* e : {m_pSwatch, m_pRgbElement, m_pHslElement}) {
        e->SetEnabled(valid);
        e->SetColor(shown);
    }
}

CDisplayControls::CDisplayControls(CColorModule* owner, QWidget* parent)
    : CCollapsibleSection(owner, false, tr("Color Adjust Window Display Controls Title"), parent)
{
    QVBoxLayout* column = AddContent(tr("tooltip Color Adjust Window Display Controls"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    const int s34 = GUI::ScaleToScreen(34);
    m_pRealtimeButton = new GUI::CPushButton(this, true);
    m_pRealtimeButton->setFixedSize(s34, s34);
    m_pRealtimeButton->setCheckable(true);
    m_pRealtimeButton->setToolTip(SectionToolTip(tr("tooltip Color Adjust Window Realtime Update")));
    row->addWidget(m_pRealtimeButton, 0, Qt::AlignLeft);
    row->addItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    auto* sub = new QHBoxLayout;
    sub->setContentsMargins(0, 0, 0, 0);
    sub->addSpacing(4);
    auto* buttons = new QHBoxLayout;
    m_pMMColorGroup = new QButtonGroup(this);
    m_pMMColorGroup->setExclusive(true);
    const int s22 = GUI::ScaleToScreen(22);
    for (int i = 0; i < kMaskColorCount; ++i) {
        auto* b = new GUI::CPushButton(this, false);
        b->setFixedSize(s22, s22);
        b->setIcon(GUI::ThemeIcon(QLatin1String(kModifiedMaskColors[i].icon)));
        b->setToolTip(SectionToolTip(tr("tooltip Color Adjust Window Modified Mask Color")));
        b->setCheckable(true);
        // The id equals the index into kModifiedMaskColors, so idPressed hands OnMMColorChanged a
        // value it can store directly.
        m_pMMColorGroup->addButton(b, i);
        buttons->addWidget(b, 0, Qt::AlignHCenter);
        m_apMMColorButtons[i] = b;
    }
    sub->addLayout(buttons);
    row->addLayout(sub);
    row->addItem(new QSpacerItem(0, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_pPMColorButton = new GUI::CPushButton(this, true);
    m_pPMColorButton->setFixedSize(s34, s34);
    m_pPMColorButton->setIcon(GUI::ThemeIcon(QStringLiteral("CM_PickMaskColor")));
    m_pPMColorButton->setToolTip(SectionToolTip(tr("tooltip Color Adjust Window Pickable Mask Color")));
    m_pPMColorButton->setCheckable(true);
    row->addWidget(m_pPMColorButton, 0, Qt::AlignRight);
    column->addLayout(row);
    m_pCollapsible->setOpened(false);
    // Sets the members only; the buttons show these values after UpdateControls has run.
    SetDefaults();
    connect(m_pRealtimeButton, &QPushButton::toggled, this, &CDisplayControls::OnRealtimeUpdate);
    // idPressed comes from a press and not from setChecked, unlike toggled on the other two
    // buttons. That is why UpdateControls blocks signals for those two but not for the colour
    // group.
    connect(m_pMMColorGroup, &QButtonGroup::idPressed, this, &CDisplayControls::OnMMColorChanged);
    connect(m_pPMColorButton, &QPushButton::toggled, this, &CDisplayControls::OnPMColorChanged);
}

// Sends no mask flag, since the mask colours are unchanged. The icon does not change here either;
// UpdateControls chooses it.
void CDisplayControls::OnRealtimeUpdate(bool bState)
{
    m_bRealtimeUpdate = bState;
    emit SigUpdate(0);
}

void CDisplayControls::OnMMColorChanged(int iButtonId)
{
    // Pressing the colour that is already checked also arrives here; returning early avoids a
    // needless mask update.
    if (iButtonId == m_iMMColor)
        return;
    m_iMMColor = iButtonId;
    emit SigUpdate(eUPDATE_MASK);
}

void CDisplayControls::OnPMColorChanged(bool bState)
{
    // The checked state is kept as 0 or 1, the form in which Save stores it and GetPMColor tests
    // it.
    const int i = bState ? 1 : 0;
    if (i == m_iPMColor)
        return;
    m_iPMColor = i;
    emit SigUpdate(eUPDATE_MASK);
}

void CDisplayControls::UpdateControls()
{
    // Without the block, setChecked would emit toggled and so run OnRealtimeUpdate, sending an
    // update request for a mere display refresh. The former block state is restored, not simply
    // cleared, so a block set by a caller survives.
    const bool blocked = m_pRealtimeButton->blockSignals(true);
    m_pRealtimeButton->setChecked(m_bRealtimeUpdate);
    m_pRealtimeButton->blockSignals(blocked);
    m_pRealtimeButton->setIcon(
        GUI::ThemeIcon(m_bRealtimeUpdate ? QStringLiteral("CM_Realtime_on") : QStringLiteral("CM_Realtime_off")));
    // An index outside the table would read past the button array; in that case the checked button
    // stays as it is.
    if (m_iMMColor >= 0 && m_iMMColor < kMaskColorCount)
        m_apMMColorButtons[m_iMMColor]->setChecked(true);
    const bool pmBlocked = m_pPMColorButton->blockSignals(true);
    m_pPMColorButton->setChecked(m_iPMColor == 1);
    m_pPMColorButton->blockSignals(pmBlocked);
}

QColor CDisplayControls::GetMMColor() const
{
    // The member is public, so the index is checked again here although Load already limits it.
    // Index 2, for example, gives (255, 165, 32).
    if (m_iMMColor < 0 || m_iMMColor >= kMaskColorCount)
        return QColor(255, 255, 255);
    const SMaskColorRow& c = kModifiedMaskColors[m_iMMColor];
    return QColor(c.r, c.g, c.b);
}

QColor CDisplayControls::GetPMColor() const
{
    return m_iPMColor == 1 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void CDisplayControls::SetDefaults()
{
    m_bRealtimeUpdate = true;
    m_iMMColor = 0;
    m_iPMColor = 0;
}

void CDisplayControls::Save(QSettings& settings) const
{
    // The group nests inside whatever group the caller has open. Each beginGroup needs its
    // endGroup, or later keys would land in the wrong place. The key names must match those in
    // Load.
    settings.beginGroup(QLatin1String(DisplayGroupKey()));
    settings.setValue(QStringLiteral("m_bRealtimeUpdate"), m_bRealtimeUpdate);
    settings.setValue(QStringLiteral("m_iMMColor"), m_iMMColor);
    settings.setValue(QStringLiteral("m_iPMColor"), m_iPMColor);
    settings.endGroup();
}

// Changes the members without a signal and without touching the buttons, so UpdateControls has to
// follow for the new values to show.
void CDisplayControls::Load(QSettings& settings)
{
    settings.beginGroup(QLatin1String(DisplayGroupKey()));
    const QVariant realtime = settings.value(QStringLiteral("m_bRealtimeUpdate"));
    const QString text = realtime.toString().trimmed().toLower();
    // Depending on the storage format the value comes back as a bool or as text. Only "true" and
    // "false" are accepted as text, in any case: QVariant's own conversion would take "yes" as
    // true, while here it keeps the current value.
    if (realtime.typeId() == QMetaType::Bool)
        m_bRealtimeUpdate = realtime.toBool();
    else if (text == QLatin1String("true") || text == QLatin1String("false"))
        m_bRealtimeUpdate = text == QLatin1String("true");
    int i = 0;
    // The range test runs only after a successful read, and the member is written only when both
    // pass. With 8 colours, 7 is taken and 8 leaves the old choice.
    if (SectionReadInt(settings.value(QStringLiteral("m_iMMColor")), &i) && i >= 0 && i < kMaskColorCount)
        m_iMMColor = i;
    if (SectionReadInt(settings.value(QStringLiteral("m_iPMColor")), &i) && i >= 0 && i <= 1)
        m_iPMColor = i;
    settings.endGroup();
}

// Passes true for the lock while picking, where the collapsible sections above pass false.
CPageControls::CPageControls(CColorModule* owner, QWidget* parent)
    : CControlBase<GUI::CGlobalSectionFrame>(owner, true, parent)
{
    // Same widths as SectionExtraWidth and AddContent; a change there has to be repeated here, or
    // the close button no longer lines up with the sections.
    const int extra = GUI::IsLargeScreen() ? 250 : GUI::IsMediumScreen() ? 150 : 80;
    setFixedWidth(extra + 380);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    auto* close = new GUI::CPushButton(tr("Schließen"), this);
    close->setFixedSize(extra + 380 - GUI::ScaleToScreen(26), GUI::ScaleToScreen(34));
    close->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip Color Adjust Window Close") +
                      QStringLiteral("</p></H4><p></p>"));
    layout->addWidget(close, 0, Qt::AlignHCenter);
    m_pCloseButton = close;
    // clicked fires on release over the button, so a press can still be cancelled by moving off
    // it. Without an owner the button stays unconnected.
    if (owner != nullptr)
        connect(m_pCloseButton, &QPushButton::clicked, owner, &CColorModule::OnClose);
}

void CPageControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

} // namespace ColorModule
