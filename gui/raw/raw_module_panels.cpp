#include "gui/raw/raw_module_panels.h"

#include "foundation/helper_math.h"
#include "foundation/raw_module_statics.h"
#include "foundation/shortcuts.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_groups.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

// ---- Preview image --------------------------------------------------------------------------

CRawModuleImage::CRawModuleImage(QWidget* pParent)
    : CRawModuleLabel(pParent, false)
{
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Helper::CGrowingBuffer<unsigned short int>& CRawModuleImage::GetResultBuffer()
{
    return RawModule::g_LabelBuffer16A;
}

void CRawModuleImage::OnImageShown(const Helper::SImageDataRef&)
{
    if (m_bResetZoom) {
        m_fZoom = 1.0f;
        m_bResetZoom = false;
    }
    emit SigImageShown();
}

void CRawModuleImage::Update(bool bRecalculate, int iExposure, const SRawModuleData& data)
{
    RequestUpdate(bRecalculate);
    if (m_bCalcPending)
        Calculate(iExposure, data);
}

void CRawModuleImage::Reset()
{
    ResetLabelState();
    m_fZoom = 1.0f;
    m_bResetZoom = false;
}

void CRawModuleImage::ClearImages()
{
    ResetLabelState();
}

void CRawModuleImage::SetUpShortcuts(CShortcutManager* pManager)
{
    if (!pManager)
        return;
    if (QShortcut* zoomIn = pManager->CreateShortcut(this, QStringLiteral("zoomIn"), 0))
        connect(zoomIn, &QShortcut::activated, this, &CRawModuleImage::OnZoomIn);
    if (QShortcut* zoomOut = pManager->CreateShortcut(this, QStringLiteral("zoomOut"), 0))
        connect(zoomOut, &QShortcut::activated, this, &CRawModuleImage::OnZoomOut);
}

void CRawModuleImage::OnResetZoom()
{
    m_bResetZoom = true;
}

void CRawModuleImage::OnZoomIn()
{
    m_fZoom = std::min(8.0f, m_fZoom * 1.25f);
    update();
}

void CRawModuleImage::OnZoomOut()
{
    m_fZoom = std::max(1.0f, m_fZoom / 1.25f);
    update();
}

void CRawModuleImage::OnPickColor(bool bState)
{
    if (bState)
        m_eMouseMode = eMOUSE_PICK_COLOR;
    else if (m_eMouseMode == eMOUSE_PICK_COLOR)
        m_eMouseMode = eMOUSE_NONE;
}

void CRawModuleImage::OnPickRotate(bool bState)
{
    if (bState)
        m_eMouseMode = eMOUSE_PICK_ROTATE;
    else if (m_eMouseMode == eMOUSE_PICK_ROTATE)
        m_eMouseMode = eMOUSE_NONE;
}

void CRawModuleImage::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        const QRect contents = contentsRect();
        const QPixmap shown = pixmap();
        if (!shown.isNull() && contents.isValid()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize fitted = Helper::ScaleToAspect(contents.size(), shown.size(), 0) * m_fZoom;
            const QRect target(contents.left() + (contents.width() - fitted.width()) / 2,
                               contents.top() + (contents.height() - fitted.height()) / 2, fitted.width(),
                               fitted.height());
            painter.setClipRect(contents);
            painter.drawPixmap(target, shown);
        }
    }
    CRawModuleLabel::paintEvent(event);
}

// ---- Areas ----------------------------------------------------------------------------------

CRawModuleOptionsAera::CRawModuleOptionsAera(QWidget* pParent)
    : HDRCollapsible(pParent)
{
    setTitle(tr("Optionen"));
}

void CRawModuleOptionsAera::UpdateControls()
{
    // Its controls (preview mode, zoom, brightness) come with the area.
}

CRawModuleHistogrammAera::CRawModuleHistogrammAera(QWidget* pParent)
    : HDRCollapsible(pParent)
{
    setTitle(tr("Histogramm"));
}

void CRawModuleHistogrammAera::OnSetMouseColor(bool, QColor) {}

CRawModuleInformationAera::CRawModuleInformationAera(QWidget* pParent)
    : HDRCollapsible(pParent)
{
    setTitle(tr("Information"));
    m_pInfoLabel = new QLabel(this);
    addWidget(m_pInfoLabel, true, true);
}

void CRawModuleInformationAera::UpdateInfoField()
{
    const CExposureSeries* const series = RawModuleSeries();
    const int index = g_pRawModule && g_pRawModule->m_pImage ? g_pRawModule->m_pImage->m_iExposureIndex : -1;
    if (!series || !Helper::IsValidIndex(index, int(series->m_vExposures.size())) || !series->m_vExposures[index]) {
        m_pInfoLabel->clear();
        return;
    }
    m_pInfoLabel->setText(series->m_vExposures[index]->GetFileName());
}

CRawModuleProtectAera::CRawModuleProtectAera(CRawModule* pRawModule)
    : HDRCollapsible(pRawModule)
    , m_pRawModule(pRawModule)
{
    setTitle(tr("Bildbereiche schützen"));
}

void CRawModuleProtectAera::UpdateControls()
{
    // The mask list, view button and softness slider come with the area.
}

// ---- Selector -------------------------------------------------------------------------------

CRawModuleSelector::CRawModuleSelector(QWidget* pParent)
    : GUI::CGlobalSectionFrame(pParent)
{
}

void CRawModuleSelector::SelectAll()
{
    m_iSelectedGroup = -1;
    emit SigGroupSelected(-1);
}

void CRawModuleSelector::UpdateFrames()
{
    const CRawModuleControls* const controls = g_pRawModule ? g_pRawModule->m_pControls : nullptr;
    for (const auto& [button, group] : m_Buttons) {
        if (!button)
            continue;
        const bool changed = controls && group >= 0 && group < 12 && controls->m_pGroups[group] &&
                             controls->m_pGroups[group]->IsChanged();
        button->ShowFrame(changed);
    }
}

// ---- Profile bar ----------------------------------------------------------------------------

CRawModuleProfileControls::CRawModuleProfileControls(QWidget* pParent)
    : GUI::CGlobalSectionFrame(pParent)
{
    auto* const column = new QVBoxLayout(this);
    auto* const row = new QHBoxLayout();
    column->addLayout(row);
    m_pResetToDefaultsButton = new GUI::CPushButton(tr("Standard"), this);
    m_pProfileComboBox = new GUI::CComboBox(this);
    row->addWidget(m_pResetToDefaultsButton);
    row->addWidget(m_pProfileComboBox, 1);
    if (g_pRawModule)
        connect(m_pResetToDefaultsButton, &QPushButton::clicked, g_pRawModule, &CRawModule::OnResetToDefaults);
}

void CRawModuleProfileControls::UpdateButtonStates()
{
    m_pResetToDefaultsButton->setEnabled(g_pRawModule &&
                                         !g_pRawModule->m_WorkingData.IsEqual(g_pRawModule->m_DefaultData));
}

void CRawModuleProfileControls::LoadProfiles()
{
    // The profile files are read with the camera profiles.
    setVisible(true);
}

void CRawModuleProfileControls::QuerySaveProfile()
{
    // Asks only for a chosen profile; none can be chosen yet.
}

// ---- Controls panel -------------------------------------------------------------------------

// ---- Lower bar ------------------------------------------------------------------------------

CRawModuleLowerControls::CRawModuleLowerControls(QWidget* pParent)
    : GUI::CGlobalSectionFrame(pParent)
{
    auto* const row = new QHBoxLayout(this);
    m_pApplyButton = new GUI::CPushButton(tr("Anwenden"), this);
    m_pCloseButton = new GUI::CPushButton(tr("Schließen"), this);
    row->addWidget(m_pApplyButton);
    row->addWidget(m_pCloseButton);
    if (g_pRawModule) {
        connect(m_pApplyButton, &QPushButton::clicked, g_pRawModule, &CRawModule::OnFinish);
        connect(m_pCloseButton, &QPushButton::clicked, g_pRawModule, &CRawModule::OnClose);
    }
}
