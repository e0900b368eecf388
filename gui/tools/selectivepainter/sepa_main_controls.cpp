/*
 * Builds the side panel with the radar, the 1:1 button and the zoom slider, and a second panel
 * with the close button. Control runs both ways: the button and the slider act on the image view,
 * and Update copies the view's zoom back into them. The view is looked up through the owner for
 * each use, so the panel also works while there is none. Both panels take their fixed width from
 * one helper.
 */
#include "gui/tools/selectivepainter/sepa_main_controls.h"

#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_radar.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Without an owner there is no mode or page that could block input, so the answer is true.
// Otherwise pick-mask mode is tested first, and after that only the image page lets the panels
// accept input.
bool SePa_PanelsEnabled(const CSelectivePainter* owner)
{
    if (owner == nullptr)
        return true;
    const CSePa_Painter* painter = owner->GetPainter();
    if (painter != nullptr && painter->Mode() == CSePa_Painter::eMODE_PICK_MASK)
        return false;
    return owner->GetCentralPageIndex() == CSePa_CentralControls::ePAGE_IMAGE;
}

namespace {

void SePaMainFixPanelWidth(QWidget* panel)
{
    panel->setFixedWidth(300 + SePa::PanelExtraWidth());
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
}

} // namespace

CSePa_MainControls::CSePa_MainControls(CSelectivePainter* owner, QWidget* parent)
    : CSePa_ControlBase<GUI::CGlobalSectionFrame>(owner, parent)
{
    SePaMainFixPanelWidth(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pCollapsible = new HDRCollapsible(this);
    m_pCollapsible->setTitle(tr("Selective Painter Window Radar Collapsible Title"));
    m_pCollapsible->setStyleSheet(QStringLiteral("padding-top: 0px; "));
    m_pCollapsible->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Radar Collapsible")));
    layout->addWidget(m_pCollapsible);

    m_pCollapsible->addSpacing(6, true, true);
    auto* radarRow = new QHBoxLayout();
    radarRow->setContentsMargins(0, 0, 0, 0);
    const int radarWidth = GetPanelWidth() - GUI::ScaleToScreen(10);
    m_pRadar = new CSePa_Radar(m_pCollapsible);
    // Height is three quarters of the width in integer arithmetic, so a width of 290 gives 217.
    m_pRadar->setFixedSize(radarWidth, radarWidth * 3 / 4);
    radarRow->addWidget(m_pRadar, 4);
    m_pCollapsible->addLayout(radarRow, true);
    // The layout places the radar, while this separate call makes it part of what the group folds
    // away. The button and the slider below are registered in the same way.
    m_pCollapsible->addCollapsibleWidget(m_pRadar);

    m_pCollapsible->addSpacing(6, true, true);
    auto* zoomRow = new QHBoxLayout();
    zoomRow->setContentsMargins(0, 0, 0, 0);
    zoomRow->addSpacing(2);
    const int side = GUI::ScaleToScreen(26);
    m_p1To1Button = new GUI::CPushButton(m_pCollapsible);
    m_p1To1Button->setFixedSize(side, side);
    m_p1To1Button->setIcon(GUI::ThemeIcon(QStringLiteral("SP_1zu1")));
    m_p1To1Button->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window 1-Zu-1 Zoom")));
    zoomRow->addWidget(m_p1To1Button, 0, Qt::AlignLeft);
    m_pCollapsible->addCollapsibleWidget(m_p1To1Button);
    // Reacts to the press, not to the completed click, and asks for the view at that moment
    // because it may not exist when the panel is built.
    connect(m_p1To1Button, &QPushButton::pressed, this, [this]() {
        if (CSePa_Image* view = ImageView())
            view->OnZoom1To1();
    });

    m_pZoomSlider = new GUI::CSlider(m_pCollapsible, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    // Leaves room in the row for the square button, whose side is subtracted twice.
    m_pZoomSlider->setFixedWidth(GetPanelWidth() - 2 * side);
    m_pZoomSlider->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Zoom")));
    m_pZoomSlider->SetDefaultValueRel(0.0f);
    m_pZoomSlider->SetTracking(true);
    zoomRow->addWidget(m_pZoomSlider, 1, Qt::AlignRight);
    m_pCollapsible->addCollapsibleWidget(m_pZoomSlider);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MainControls::OnZoom);
    zoomRow->addSpacing(2);
    m_pCollapsible->addLayout(zoomRow, true);
}

CSePa_MainControls::~CSePa_MainControls() = default;

// Null when the owner or its central controls are missing, so callers test the result before they
// use it.
CSePa_Image* CSePa_MainControls::ImageView() const
{
    const CSePa_CentralControls* central = m_pOwner != nullptr ? m_pOwner->GetCentralControls() : nullptr;
    return central != nullptr ? central->Image() : nullptr;
}

void CSePa_MainControls::Init()
{
    m_pRadar->Clear();
    // Without a main window there is no stored state to ask for, and the group starts open.
    const bool open = g_pMainWindow == nullptr
                          || g_pMainWindow->getCollapsibleState(QLatin1String(kRadarStateName));
    m_pCollapsible->setOpened(open);
}

// The flags are a bit mask: 2 and 3 both render the radar image again, 1 does not. The radar
// widget is repainted for any value.
void CSePa_MainControls::Update(quint32 flags)
{
    if (flags & 2u)
        m_pRadar->UpdateImage();
    m_pRadar->update();
    if (const CSePa_Image* view = ImageView()) {
        m_pZoomSlider->SetValueRel(view->GetZoomRel(), true);
        // The button is off while the view already stands at the zoom that maps pixels one to one.
        // The comparison is fuzzy because the zoom is a computed float.
        m_p1To1Button->setEnabled(!Helper::FuzzyEqual(view->GetZoom(), view->GetZoomForPixelScale(1.0f)));
    }
    // Evaluated on each update, so a change of painter mode or centre page takes effect here only
    // once Update is called.
    setEnabled(SePa_PanelsEnabled(m_pOwner));
}

void CSePa_MainControls::OnZoom()
{
    if (CSePa_Image* view = ImageView())
        view->SetZoomRel(m_pZoomSlider->GetValueRel());
}

CSePa_PageControls::CSePa_PageControls(CSelectivePainter* owner, QWidget* parent)
    : CSePa_ControlBase<GUI::CGlobalSectionFrame>(owner, parent)
{
    SePaMainFixPanelWidth(this);
    auto* layout = new QVBoxLayout(this);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(GetPanelWidth(), GUI::ScaleToScreen(34));
    m_pCloseButton->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Close")));
    layout->addWidget(m_pCloseButton, 0, Qt::AlignHCenter);
    // The owner is the context object of the connection, so Qt drops it when the owner is
    // destroyed and the captured pointer is not used after that.
    if (owner != nullptr)
        connect(m_pCloseButton, &QPushButton::clicked, owner, [owner]() { owner->OnClose(); });
}
