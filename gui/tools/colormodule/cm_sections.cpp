#include "gui/tools/colormodule/cm_sections.h"

#include "foundation/color_module_statics.h"
#include "gui/tools/colormodule/color_module.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"

#include <QHBoxLayout>

#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace ColorModule {

namespace {

// Strict int of a settings value; false for text that is no number.
bool SectionReadInt(const QVariant& v, int* out)
{
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    if (ok)
        *out = i;
    return ok;
}

} // namespace

CImageControls::CImageControls(CColorModule* owner, QWidget* parent) : QFrame(parent), m_pOwner(owner)
{
    setObjectName(QStringLiteral("ImageControls"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CImageControls::Update(unsigned flags)
{
    if ((flags & eUPDATE_RESULT) && m_pOwner != nullptr)
        m_pOwner->CalcImage(m_pOwner->PrepareParams(-1, false));
    update();
}

void CImageControls::Init() {}

void CImageControls::CleanUp() {}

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

CRadarControls::CRadarControls(CColorModule* owner, QWidget* parent)
    : CCollapsibleSection(owner, false, tr("Radar"), parent)
{
}

void CRadarControls::Init() {}

void CRadarControls::CleanUp() {}

CHistogrammControls::CHistogrammControls(CColorModule* owner, QWidget* parent)
    : CCollapsibleSection(owner, false, tr("Histogramm"), parent)
{
}

void CHistogrammControls::CleanUp() {}

bool CHistogrammControls::UpdateImage()
{
    return m_pOwner != nullptr && m_pOwner->m_bufResult.GetRawData() != nullptr;
}

void CHistogrammControls::OnSetMouseColor(bool /*valid*/, const QColor& /*color*/) {}

CDisplayControls::CDisplayControls(CColorModule* owner, QWidget* parent)
    : CCollapsibleSection(owner, false, tr("Anzeige"), parent)
{
}

void CDisplayControls::SetDefaults()
{
    m_bRealtimeUpdate = true;
    m_iMMColor = 0;
    m_iPMColor = 0;
}

void CDisplayControls::Save(QSettings& settings) const
{
    settings.beginGroup(QLatin1String(DisplayGroupKey()));
    settings.setValue(QStringLiteral("m_bRealtimeUpdate"), m_bRealtimeUpdate);
    settings.setValue(QStringLiteral("m_iMMColor"), m_iMMColor);
    settings.setValue(QStringLiteral("m_iPMColor"), m_iPMColor);
    settings.endGroup();
}

void CDisplayControls::Load(QSettings& settings)
{
    settings.beginGroup(QLatin1String(DisplayGroupKey()));
    const QVariant realtime = settings.value(QStringLiteral("m_bRealtimeUpdate"));
    const QString text = realtime.toString().trimmed().toLower();
    if (realtime.typeId() == QMetaType::Bool)
        m_bRealtimeUpdate = realtime.toBool();
    else if (text == QLatin1String("true") || text == QLatin1String("false"))
        m_bRealtimeUpdate = text == QLatin1String("true");
    int i = 0;
    if (SectionReadInt(settings.value(QStringLiteral("m_iMMColor")), &i) && i >= 0 && i < kMaskColorCount)
        m_iMMColor = i;
    if (SectionReadInt(settings.value(QStringLiteral("m_iPMColor")), &i) && i >= 0 && i < kMaskColorCount)
        m_iPMColor = i;
    settings.endGroup();
}

CPageControls::CPageControls(CColorModule* owner, QWidget* parent)
    : CControlBase<GUI::CGlobalSectionFrame>(owner, true, parent)
{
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
    if (owner != nullptr)
        connect(m_pCloseButton, &QPushButton::clicked, owner, &CColorModule::OnClose);
}

void CPageControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

} // namespace ColorModule
