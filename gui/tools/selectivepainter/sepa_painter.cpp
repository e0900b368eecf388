#include "gui/tools/selectivepainter/sepa_painter.h"

#include "engine/editing/mp_painter_data.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"

#include <algorithm>

namespace {

// One layer of the engine block: the slot's mask while it is active and
// holds pixels, its on flag and its intensity clamped to 0..1.
struct SSePaLayerRefs
{
    unsigned short** ppMask;
    int* piActive;
    float* pfIntensity;
    int* piLayerFX;
};

void SePaPrepareLayer(CSePa_MaskContainer& masks, int type, int slot, const SSePaLayerRefs& out)
{
    CSePa_MaskBuffer* mask = slot >= 0 ? masks.GetMask(type, slot) : nullptr;
    if (mask == nullptr)
        return;
    const SSePa_MaskBufferParam& param = *mask->GetParam();
    if (param.bActive && mask->GetWidth() > 0 && mask->GetHeight() > 0)
        *out.ppMask = mask->HandleClearPolicy();
    *out.piActive = param.bActive ? 1 : 0;
    *out.pfIntensity = std::clamp(param.fIntensityRel, 0.0f, 1.0f);
    if (out.piLayerFX != nullptr)
        *out.piLayerFX = param.iLayerFX;
}

} // namespace

CSePa_Painter::CSePa_Painter(QObject* parent) : QObject(parent) {}

void CSePa_Painter::SetActive(int mode, int dataId)
{
    GUI::LogLine(QStringLiteral("CSePa_Painter::SetActive() -> Mode: %1 - DataId: %2").arg(mode).arg(dataId));
    if (mode >= eMODE_ADD && mode <= eMODE_FILL) {
        m_iMode = mode;
        m_iDataId = dataId;
    } else {
        m_iMode = eMODE_INACTIVE;
        m_iDataId = -1;
    }
}

void CSePa_Painter::BeginPickMaskBlock()
{
    if (m_iMode != eMODE_PICK_MASK)
        return;
    GUI::LogLine(QStringLiteral("CSePa_Painter::BeginPickMaskBlock()"));
    m_iBlockState = eBLOCK_PICK_MASK;
}

bool CSePa_Painter::EndPickMaskBlock()
{
    if (m_iMode != eMODE_PICK_MASK || m_iBlockState != eBLOCK_PICK_MASK)
        return false;
    GUI::LogLine(QStringLiteral("CSePa_Painter::EndPickMaskBlock()"));
    m_iBlockState = eBLOCK_NONE;
    emit SigStopPainting();
    return true;
}

bool CSePa_Painter::BeginDrawBlock()
{
    if (m_iMode < eMODE_ADD || m_iMode > eMODE_SMOOTH || m_iBlockState != eBLOCK_NONE)
        return false;
    m_iBlockState = eBLOCK_DRAW;
    return true;
}

bool CSePa_Painter::EndDrawBlock()
{
    if (m_iBlockState != eBLOCK_DRAW)
        return false;
    m_iBlockState = eBLOCK_NONE;
    return true;
}

void CSePa_Painter::CalcResult(const SSePa_BrushArea* area)
{
    Q_UNUSED(area);
    ++m_iCalcCount;
}

void CSePa_Painter::PrepareData(bool internal)
{
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    if (window == nullptr)
        return;
    SSePa_PainterData& data = *window->painterData();
    data.Reset();
    CSePa_MaskContainer* masks = window->GetMaskContainer();
    const CSePa_MaskControls* controls = window->GetMaskControls();
    if (masks != nullptr && masks->IsCreated()) {
        data.uiMaskWidth = unsigned(masks->GetSize().width());
        data.uiMaskHeight = unsigned(masks->GetSize().height());
        // Standard slot i is sub-type i; the other types take their slots in
        // the user's order.
        const auto ordered = [controls](int type, int position) {
            if (controls == nullptr)
                return position;
            const unsigned int slot = controls->SubTypeAt(type, position);
            return slot < unsigned(CSePa_MaskDescription::sSubTypeCount(type)) ? int(slot) : -1;
        };
        for (int i = 0; i < MP_SP_STD_LAYERS; ++i) {
            SePaPrepareLayer(*masks, CSePa_MaskDescription::eSTANDARD, i,
                             {&data.pStdMask[i], &data.iStdActive[i], &data.fStdIntensity[i], nullptr});
            if (const SSePa_MaskEffectParam* effect = masks->GetEffectParamAt(CSePa_MaskDescription::eSTANDARD, i))
                data.iStdSmartMode[i] = effect->bSTD_SmartMode ? 1 : 0;
        }
        for (int i = 0; i < MP_SP_CFL_LAYERS; ++i)
            SePaPrepareLayer(*masks, CSePa_MaskDescription::eCOLORFILTER, ordered(CSePa_MaskDescription::eCOLORFILTER, i),
                             {&data.pCflMask[i], &data.iCflActive[i], &data.fCflIntensity[i], nullptr});
        for (int i = 0; i < MP_SP_CLZ_LAYERS; ++i) {
            const int slot = ordered(CSePa_MaskDescription::eCOLORIZE, i);
            SePaPrepareLayer(*masks, CSePa_MaskDescription::eCOLORIZE, slot,
                             {&data.pClzMask[i], &data.iClzActive[i], &data.fClzIntensity[i], &data.iClzLayerFX[i]});
            const SSePa_MaskEffectParam* effect =
                slot >= 0 ? masks->GetEffectParamAt(CSePa_MaskDescription::eCOLORIZE, slot) : nullptr;
            if (effect == nullptr)
                continue;
            data.fClzColorR[i] = float(effect->ColCOLORIZE_DstColor.redF());
            data.fClzColorG[i] = float(effect->ColCOLORIZE_DstColor.greenF());
            data.fClzColorB[i] = float(effect->ColCOLORIZE_DstColor.blueF());
            data.fClzLuminance[i] = effect->fCOLORIZE_Luminance;
            data.fClzBrightness[i] = effect->fCOLORIZE_Brightness;
            data.fClzContrast[i] = effect->fCOLORIZE_Contrast;
        }
    }
    if (internal) {
        int fw = 0, fh = 0, dw = 0, dh = 0;
        const unsigned short* fusion = g_pMainWindow != nullptr ? g_pMainWindow->getFusionResult(&fw, &fh) : nullptr;
        const unsigned short* displayed =
            g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
        if (fusion != nullptr && displayed != nullptr && fw > 0 && fh > 0 && fw == dw && fh == dh
            && m_ImageCopySize == QSize(dw, dh)) {
            data.pReference = fusion;
            data.pSource = const_cast<unsigned short*>(displayed);
            data.pResult = m_ImageCopy.data();
            data.uiWidth = unsigned(dw);
            data.uiHeight = unsigned(dh);
        }
        GUI::LogLine(QStringLiteral("CSePa_Painter::PrepareData() -> Prepared for internal use."));
    } else {
        GUI::LogLine(QStringLiteral("CSePa_Painter::PrepareData() -> Prepared for external use."));
    }
}
