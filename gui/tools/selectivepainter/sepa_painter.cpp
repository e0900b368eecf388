/*
 * Carries out painting, picking and filling on the selected mask and recalculates the picture
 * afterwards. Each tool works as a block: the begin call opens it and stores an undo step, the
 * calls in between change mask pixels, and the end call runs CalcResult. Paint mode and block
 * state together decide whether a step may run, so one that comes out of turn returns without
 * effect. For drawing, PrepareBrush must first set the brush area that Draw reads. CalcResult has
 * PrepareData refill the engine's data block from the window's masks, images and effect settings,
 * then lets the engine write into the image copy.
 */
#include "gui/tools/selectivepainter/sepa_painter.h"

#include "engine/editing/mp_mask_brush.h"
#include "engine/editing/mp_mask_ops.h"
#include "engine/editing/mp_mask_pick.h"
#include "engine/editing/mp_painter_data.h"
#include "engine/editing/mp_painter_effects.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "foundation/helper_math.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QColor>

namespace {

// One layer of the engine block: the slot's mask while it is active and
// holds all pixels of the container's size, its on flag and its intensity
// clamped to 0..1.
struct SSePaLayerRefs
{
    // These point straight into the engine block, so whatever SePaPrepareLayer doesn't write keeps
    // the value the block's Reset gave it.
    unsigned short** ppMask;
    int* piActive;
    float* pfIntensity;
    // Null for the standard, 3D and colour filter layers, which pass no effect number on.
    int* piLayerFX;
};

// A negative slot stands for an empty position and writes nothing at all.
void SePaPrepareLayer(CSePa_MaskContainer& masks, int type, int slot, const SSePaLayerRefs& out)
{
    CSePa_MaskBuffer* mask = slot >= 0 ? masks.GetMask(type, slot) : nullptr;
    if (mask == nullptr)
        return;
    const SSePa_MaskBufferParam& param = *mask->GetParam();
    // The block carries a single mask width and height for all layers, so a mask of another size
    // can't be handed over. The pixel count is taken in 64 bits because 70000 x 70000 is
    // 4,900,000,000, more than 32 bits hold.
    const QSize size = masks.GetSize();
    if (param.bActive && size.width() > 0 && size.height() > 0 && mask->GetSize() == size
        && std::uint64_t(mask->GetCapacity()) >= std::uint64_t(size.width()) * std::uint64_t(size.height()))
        *out.ppMask = mask->HandleClearPolicy();
    *out.piActive = param.bActive ? 1 : 0;
    *out.pfIntensity = std::clamp(param.fIntensityRel, 0.0f, 1.0f);
    if (out.piLayerFX != nullptr)
        *out.piLayerFX = param.iLayerFX;
}

// a + (b - a) * r, kept within a..b.
float SePaMapped(float relative, float a, float b)
{
    // Expects a <= b. A relative 0.25 in -1..1 gives -0.5; 1.2 in 0.1..1.9 comes to 2.26 and is
    // held at 1.9.
    return std::min(std::max(a + (b - a) * relative, a), b);
}

void SePaColour(const QColor& colour, float* r, float* g, float* b)
{
    *r = float(colour.redF());
    *g = float(colour.greenF());
    *b = float(colour.blueF());
}

// Standard slot i is sub-type i; the other types take their slots in the
// user's order, an empty position none.
int SePaOrderedSlot(const CSePa_MaskControls* controls, int type, int position)
{
    // Without the controls there is no user order, so position and slot are the same.
    if (controls == nullptr)
        return position;
    const unsigned int slot = controls->SubTypeAt(type, position);
    // SubTypeAt is unsigned, so this one comparison catches any value that is no slot; -1 is what
    // SePaPrepareLayer and effectOf take as empty.
    return slot < unsigned(CSePa_MaskDescription::sSubTypeCount(type)) ? int(slot) : -1;
}

// Fills the block's layer arrays. Index i is the place in the layer order, while slot is where the
// mask, its image and its settings are kept; the two differ as soon as the user reorders layers.
// The block must have been reset before, because empty positions leave their mask entries
// unwritten.
void SePaPrepareLayers(SSePa_PainterData& data, CSePa_MaskContainer& masks, const CSePa_MaskControls* controls,
                       CSePa_ImageContainer* images)
{
    using Desc = CSePa_MaskDescription;
    data.uiMaskWidth = unsigned(masks.GetSize().width());
    data.uiMaskHeight = unsigned(masks.GetSize().height());
    // Stands in for the settings of an empty position, so those layers get default values. It has
    // to live as long as effectOf, which returns references to it.
    const SSePa_MaskEffectParam fresh;
    const auto effectOf = [&masks, &fresh](int type, int slot) -> const SSePa_MaskEffectParam& {
        const SSePa_MaskEffectParam* effect = slot >= 0 ? masks.GetEffectParamAt(type, slot) : nullptr;
        return effect != nullptr ? *effect : fresh;
    };

    // Standard layers have no user order, so i serves as slot as well.
    for (int i = 0; i < MP_SP_STD_LAYERS; ++i) {
        SePaPrepareLayer(masks, Desc::eSTANDARD, i,
                         {&data.pStdMask[i], &data.iStdActive[i], &data.fStdIntensity[i], nullptr});
        data.iStdSmartMode[i] = effectOf(Desc::eSTANDARD, i).bSTD_SmartMode ? 1 : 0;
    }

    for (int i = 0; i < MP_SP_COM_LAYERS; ++i) {
        const int slot = SePaOrderedSlot(controls, Desc::eCOMPOSITE, i);
        SePaPrepareLayer(masks, Desc::eCOMPOSITE, slot,
                         {&data.pComMask[i], &data.iComActive[i], &data.fComIntensity[i], &data.iComLayerFX[i]});
        // The active flag was just written by SePaPrepareLayer, so this test has to come after it.
        // The image is taken by slot, not by i, so it stays with its mask when the order changes.
        if (data.iComActive[i] == 1 && images != nullptr && slot >= 0 && slot < CSePa_ImageContainer::kImageCount) {
            CSePa_ImageBuffer& image = images->GetImage(unsigned(slot));
            // An active layer whose image slot is still unoccupied shows the checkerboard.
            CSePa_ImageBuffer& shown = image.GetParam()->bOccupied ? image : images->GetCheckerboardImage();
            const QSize size = masks.GetSize();
            // The image needs the masks' size and three values per pixel: 4000 x 3000 pixels need
            // a capacity of 36,000,000. Otherwise the pointer stays as Reset left it.
            if (shown.GetSize() == size
                && std::uint64_t(shown.GetCapacity())
                       >= 3u * std::uint64_t(size.width()) * std::uint64_t(size.height()))
                data.pComImage[i] = shown.HandleClearPolicy();
        }
        const SSePa_MaskEffectParam& e = effectOf(Desc::eCOMPOSITE, slot);
        // The relative middle of 0.5 gives a zoom of 1.0, a scroll of 0 and, further down, a
        // luminance of 1.0.
        data.fComZoom[i] = SePaMapped(e.fCOM_ZoomRel, 0.5f, 1.5f);
        data.fComScrollH[i] = SePaMapped(e.fCOM_ScrollHRel, -1.0f, 1.0f);
        data.fComScrollV[i] = SePaMapped(e.fCOM_ScrollVRel, -1.0f, 1.0f);
        data.fComDistortH[i] = SePaMapped(e.fCOM_DistortHRel, -1.0f, 1.0f);
        data.fComDistortV[i] = SePaMapped(e.fCOM_DistortVRel, -1.0f, 1.0f);
        data.iComTiling[i] = e.bCOM_Tiling ? 1 : 0;
        data.fComLuminance[i] = SePaMapped(e.fCOM_LuminanceRel, 0.1f, 1.9f);
        data.fComContrast[i] = SePaMapped(e.fCOM_ContrastRel, 0.0f, 1.0f);
        data.fComSaturation[i] = SePaMapped(e.fCOM_SaturationRel, 0.0f, 1.0f);
        data.fComTemperature[i] = SePaMapped(e.fCOM_TemperaturRel, 0.0f, 1.0f);
        // The order matters: the position in this array picks the row of fComReserved that the
        // value goes to, with red in row 0 and shadow in row 4.
        const float balance[5] = {e.fCOM_BalanceRedRel, e.fCOM_BalanceGrnRel, e.fCOM_BalanceBluRel,
                                  e.fCOM_BalanceLightRel, e.fCOM_BalanceShadowRel};
        for (int k = 0; k < 5; ++k)
            data.fComReserved[k][i] = SePaMapped(balance[k], 0.0f, 1.0f);
        data.iComAutoAspect[i] = e.bCOM_AutoAspect ? 1 : 0;
        data.fComAspect[i] = SePaMapped(e.fCOM_AspectRel, 0.1f, 1.9f);
        data.iComOriginalWidth[i] = e.iCOM_OriginalWidth;
        data.iComOriginalHeight[i] = e.iCOM_OriginalHeight;
    }

    for (int i = 0; i < MP_SP_TXT_LAYERS; ++i) {
        const int slot = SePaOrderedSlot(controls, Desc::eTEXTURE, i);
        SePaPrepareLayer(masks, Desc::eTEXTURE, slot,
                         {&data.pTxtMask[i], &data.iTxtActive[i], &data.fTxtIntensity[i], &data.iTxtLayerFX[i]});
        const SSePa_MaskEffectParam& e = effectOf(Desc::eTEXTURE, slot);
        data.iTxtTextureIdx[i] = e.iTXT_TextureIdx;
        data.iTxtTextureQuality[i] = e.iTXT_TextureQuality;
        // Not centred like the composite zoom: 0 gives 1, 0.5 gives 10.5 and 1 gives 20.
        data.fTxtScale[i] = SePaMapped(e.fTXT_ScaleRel, 1.0f, 20.0f);
        data.fTxtScaleH[i] = SePaMapped(e.fTXT_ScaleHRel, -1.0f, 1.0f);
        data.fTxtScaleV[i] = SePaMapped(e.fTXT_ScaleVRel, -1.0f, 1.0f);
        data.fTxtOffsetH[i] = SePaMapped(e.fTXT_OffsetHRel, -1.0f, 1.0f);
        data.fTxtOffsetV[i] = SePaMapped(e.fTXT_OffsetVRel, -1.0f, 1.0f);
        data.fTxtPerspectiveH[i] = SePaMapped(e.fTXT_PerspectiveHRel, -1.0f, 1.0f);
        data.fTxtPerspectiveV[i] = SePaMapped(e.fTXT_PerspectiveVRel, -1.0f, 1.0f);
        data.fTxtSpecularity[i] = SePaMapped(e.fTXT_SpecularityRel, 1.0f, 256.0f);
        data.fTxtLuminance[i] = SePaMapped(e.fTXT_LuminanceRel, 0.0f, 2.0f);
        data.fTxtContrast[i] = SePaMapped(e.fTXT_ContrastRel, -1.0f, 1.0f);
        data.fTxtGammaR[i] = SePaMapped(e.fTXT_GammaRRel, 0.0f, 1.0f);
        data.fTxtGammaG[i] = SePaMapped(e.fTXT_GammaGRel, 0.0f, 1.0f);
        data.fTxtGammaB[i] = SePaMapped(e.fTXT_GammaBRel, 0.0f, 1.0f);
        data.fTxtImageStructure[i] = SePaMapped(e.fTXT_ImageStructureRel, 0.0f, 2.0f);
        data.fTxtDistortH[i] = SePaMapped(e.fTXT_DistortHRel, -1.0f, 1.0f);
        data.fTxtDistortV[i] = SePaMapped(e.fTXT_DistortVRel, -1.0f, 1.0f);
        data.fTxtColorSource[i] = SePaMapped(e.fTXT_ColorSourceRel, 0.0f, 1.0f);
    }

    {
        // SePaPrepareLayer needs somewhere to write the intensity; for the 3D layer the value is
        // dropped here.
        float intensity = 0.0f;
        SePaPrepareLayer(masks, Desc::e3D, 0, {&data.p3DMask, &data.i3DActive, &intensity, nullptr});
        const SSePa_MaskEffectParam& e = effectOf(Desc::e3D, 0);
        // Light settings go over as they are stored, without SePaMapped, so nothing bounds them on
        // the way.
        data.f3DAmbientIntensity = e.fLIGHT_AmbientIntensityRel;
        SePaColour(e.ColLIGHT_AmbientColor, &data.f3DAmbientColorR, &data.f3DAmbientColorG, &data.f3DAmbientColorB);
        data.f3DUVSmoothing = e.fLIGHT_UVSmoothing;
        data.f3DProtectWhite = e.fLIGHT_ProtectWhiteIntensityRel;
        data.f3DProtectBlack = e.fLIGHT_ProtectBlackIntensityRel;
        for (int k = 0; k < MP_SP_LIGHTS; ++k) {
            data.iLightActive[k] = e.pbLIGHT_Active[k] ? 1 : 0;
            data.fLightPosX[k] = float(e.pfPntLIGHT_PositionRel[k].x());
            data.fLightPosY[k] = float(e.pfPntLIGHT_PositionRel[k].y());
            // The power shrinks small radii more than large ones: 0.1 becomes about 0.05 and 0.5
            // about 0.41, while 0 and 1 stay. A negative radius would give NaN.
            data.fLightRadius[k] = std::pow(e.pfLIGHT_RadiusRel[k], 1.3f);
            data.fLightSpecularity[k] = e.pfLIGHT_SpecularityRel[k];
            data.fLightDepth[k] = e.pfLIGHT_DepthRel[k];
            data.fLightGlowIntensity[k] = e.pfLIGHT_GlowIntensityRel[k];
            data.fLightIntensity[k] = e.pfLIGHT_IntensityRel[k];
            data.iLightDepthAdaptive[k] = e.pbLIGHT_DepthAdaptive[k] ? 1 : 0;
            data.iLightShadowType[k] = e.piLIGHT_ShadowType[k];
            SePaColour(e.pColLIGHT_Color[k], &data.fLightColorR[k], &data.fLightColorG[k], &data.fLightColorB[k]);
        }
    }

    // Colour filter layers consist of mask, active flag and intensity; no effect settings are read
    // for them.
    for (int i = 0; i < MP_SP_CFL_LAYERS; ++i)
        SePaPrepareLayer(masks, Desc::eCOLORFILTER, SePaOrderedSlot(controls, Desc::eCOLORFILTER, i),
                         {&data.pCflMask[i], &data.iCflActive[i], &data.fCflIntensity[i], nullptr});

    for (int i = 0; i < MP_SP_CLZ_LAYERS; ++i) {
        const int slot = SePaOrderedSlot(controls, Desc::eCOLORIZE, i);
        SePaPrepareLayer(masks, Desc::eCOLORIZE, slot,
                         {&data.pClzMask[i], &data.iClzActive[i], &data.fClzIntensity[i], &data.iClzLayerFX[i]});
        const SSePa_MaskEffectParam& e = effectOf(Desc::eCOLORIZE, slot);
        SePaColour(e.ColCOLORIZE_DstColor, &data.fClzColorR[i], &data.fClzColorG[i], &data.fClzColorB[i]);
        // Like the light settings, these three are copied without mapping.
        data.fClzLuminance[i] = e.fCOLORIZE_Luminance;
        data.fClzBrightness[i] = e.fCOLORIZE_Brightness;
        data.fClzContrast[i] = e.fCOLORIZE_Contrast;
    }
}

} // namespace

// The parent is more than the owner: masks, controls and the engine block are all reached by
// casting it to CSelectivePainter. With any other parent those lookups give null.
CSePa_Painter::CSePa_Painter(QObject* parent) : QObject(parent) {}

// Any mode outside eMODE_ADD..eMODE_FILL switches the painter off and drops the data id. The block
// state isn't touched, so end an open block before changing the mode: the end calls check the mode
// too and would return false.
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

// Doesn't go through BeginBlock: no undo step is stored and no edit focus signal is sent.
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
    // Cleared before the signal, so a directly connected slot already finds the painter without an
    // open block.
    m_iBlockState = eBLOCK_NONE;
    emit SigStopPainting();
    return true;
}

// Looked up on each call and not stored, so callers have to handle null every time.
CSePa_MaskContainer* CSePa_Painter::Masks() const
{
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    return window != nullptr ? window->GetMaskContainer() : nullptr;
}

SSePa_Brush CSePa_Painter::SelectedBrush() const
{
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    CSePa_PaintControls* controls = window != nullptr ? window->GetPaintControls() : nullptr;
    const CSePa_PaintParam* param = controls != nullptr ? controls->GetSelectedParam() : nullptr;
    // Without a selected record a default one is built on the spot. Its ranges are unset, so the
    // brush is 2 pixels wide, at full opacity.
    return param != nullptr ? param->GetBrush() : CSePa_PaintParam(0, 0, SSePa_PaintValues()).GetBrush();
}

// The common start of draw, pick and fill blocks; name and offText are used for the log alone.
void CSePa_Painter::BeginBlock(int state, const char* name, const char* offText)
{
    GUI::LogLine(QStringLiteral("CSePa_Painter::%1()").arg(QLatin1String(name)));
    emit SigRestoreEditFocus();
    // Set ahead of the container test, so the block is open even when there are no masks and the
    // matching end call can close it.
    m_iBlockState = state;
    m_bLayerWasOff = false;
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr)
        return;
    const CSePa_MaskDescription& selected = masks->GetSelectedMask();
    // A mask that is off isn't handed to the engine, so the present result lacks this layer.
    // EndDrawBlock uses the flag to recalculate everything rather than just the area under the
    // brush.
    if (selected.isValid() && !masks->GetMask(selected).GetParam()->bActive) {
        GUI::LogLine(QStringLiteral("CSePa_Painter::%1() -> %2").arg(QLatin1String(name), QLatin1String(offText)));
        m_bLayerWasOff = true;
    }
    // Runs once per block and before any pixel changes, so a stroke of many stamps makes one undo
    // step.
    masks->StoreUndo(true);
}

bool CSePa_Painter::BeginDrawBlock()
{
    // Relies on the drawing modes being consecutive from eMODE_ADD to eMODE_SMOOTH; a mode
    // inserted between them would count as drawing here and in every similar test.
    if (m_iMode < eMODE_ADD || m_iMode > eMODE_SMOOTH)
        return false;
    m_iStrokeCount = 0;
    // A negative x means no stamp yet, which lets the first one through at any position.
    m_LastPos = QPoint(-1, -1);
    BeginBlock(eBLOCK_DRAW, "BeginDrawBlock", "Mask needs to be enabled.");
    return true;
}

// Lays down at most one stamp, at the position PrepareBrush stored last.
void CSePa_Painter::Draw()
{
    if (m_iMode < eMODE_ADD || m_iMode > eMODE_SMOOTH || m_iBlockState != eBLOCK_DRAW)
        return;
    CSePa_MaskContainer* masks = Masks();
    CSePa_MaskBuffer* mask = masks != nullptr ? masks->GetSelectedMaskBuffer() : nullptr;
    // Positions closer than the brush step are skipped, so the number of mouse events doesn't
    // decide how densely a stroke is stamped.
    if (mask == nullptr || !m_BrushArea.IsValid() || !IsNextBrushPosition(m_BrushArea.m_AreaImagePos))
        return;
    const SSePa_Brush brush = SelectedBrush();
    // Opacity on the 16-bit mask scale, where 1.0 is 65535. It goes to the two clip modes; the
    // others get opacity only through the stamp made in PrepareBrush.
    const int clip = Helper::LerpUShort(0, 65535, brush.m_fOpacity);
    const int x = m_BrushArea.m_AreaImagePos.x(), y = m_BrushArea.m_AreaImagePos.y();
    const int w = mask->GetWidth(), h = mask->GetHeight();
    unsigned short* pixels = mask->HandleClearPolicy();
    switch (m_iMode) {
    case eMODE_ADD:
        MP_UI_AddBrushToMask(x, y, w, h, pixels);
        break;
    case eMODE_ADD_CLIP:
        MP_UI_AddBrushToMaskClip(x, y, w, h, pixels, clip);
        break;
    case eMODE_SUBTRACT:
        MP_UI_SubtractBrushFromMask(x, y, w, h, pixels);
        break;
    case eMODE_SUBTRACT_CLIP:
        MP_UI_SubtractBrushFromMaskClip(x, y, w, h, pixels, clip);
        break;
    // Smoothing: the mode test at the top leaves no other value.
    default:
        MP_UI_SmoothMaskWithBrush(x, y, w, h, pixels);
        break;
    }
    masks->MarkSelectedMaskPainted(m_BrushArea);
    // Count and position move on only after a real stamp, so skipped moves add up. With a step of
    // 5 and moves of 2 pixels along a line, 2 and 4 are skipped and 6 is stamped.
    ++m_iStrokeCount;
    m_LastPos = m_BrushArea.m_AreaImagePos;
}

// Returns true only if at least one stamp was laid and the result was recalculated.
bool CSePa_Painter::EndDrawBlock()
{
    if (m_iMode < eMODE_ADD || m_iMode > eMODE_SMOOTH || m_iBlockState != eBLOCK_DRAW)
        return false;
    GUI::LogLine(QStringLiteral("CSePa_Painter::EndDrawBlock() -> %1 Brush(es) has/have been committed.")
                     .arg(m_iStrokeCount));
    // Nothing was drawn, so the block closes without the cost of a calculation.
    if (m_iStrokeCount == 0) {
        m_iBlockState = eBLOCK_NONE;
        return false;
    }
    CSePa_MaskContainer* masks = Masks();
    if (masks != nullptr)
        masks->RedrawOverlay();
    // Left at its defaults it isn't valid, which CalcResult reads as the whole image.
    const SSePa_BrushArea whole;
    // m_BrushArea holds a single position, so it can't cover a stroke of several stamps.
    if (m_bLayerWasOff || m_iStrokeCount > 1) {
        CalcResult(&whole);
    } else {
        const CSePa_MaskBuffer* light = masks != nullptr ? masks->GetMask(CSePa_MaskDescription::e3D, 0) : nullptr;
        // An active 3D light mask rules out the partial update even for a single stamp.
        if (light != nullptr && light->GetParam()->bActive) {
            GUI::LogLine(QStringLiteral("CSePa_Painter::EndDrawBlock() -> Full update forced."));
            CalcResult(&whole);
        } else {
            CalcResult(&m_BrushArea);
        }
    }
    m_iBlockState = eBLOCK_NONE;
    return true;
}

void CSePa_Painter::BeginPickBlock()
{
    if (m_iMode != eMODE_PICK)
        return;
    BeginBlock(eBLOCK_PICK, "BeginPickBlock", "Mask needs to be enabled.");
}

// A preview goes to the overlay mask and needs no open block, so it can follow the mouse. A real
// pick changes the selected mask and works only between BeginPickBlock and EndPickBlock.
void CSePa_Painter::Pick(const QPoint& imagePos, bool preview)
{
    if (m_iMode != eMODE_PICK)
        return;
    CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr)
        return;
    CSePa_MaskBuffer* target = nullptr;
    if (preview) {
        target = &masks->GetOverlayMask();
    } else {
        if (m_iBlockState != eBLOCK_PICK)
            return;
        target = masks->GetSelectedMaskBuffer();
    }
    if (target == nullptr || target->GetRawData() == nullptr || target->GetWidth() <= 0 || target->GetHeight() <= 0)
        return;
    int dw = 0, dh = 0;
    const unsigned short* displayed = g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
    if (displayed == nullptr || dw <= 0 || dh <= 0)
        return;
    // The pick reads the image at the mask's size.
    const bool inside = QRect(0, 0, dw, dh).contains(imagePos);
    // The engine call takes one width and height for both mask and image, so the two must match.
    // Inside means 0 to dw - 1: at a width of 100, x = 99 is in and x = 100 is out.
    if (inside && target->GetWidth() == dw && target->GetHeight() == dh) {
        const SSePa_Brush brush = SelectedBrush();
        MP_UI_CreateMaskAtPos(brush.m_iMode, preview ? 0 : 1, imagePos.x(), imagePos.y(), target->GetWidth(),
                              target->GetHeight(), target->HandleClearPolicy(), displayed, brush.m_fTolerance);
        // A pick isn't tied to the brush, so the selected mask is marked with an empty area, not
        // with m_BrushArea.
        if (preview)
            masks->MarkOverlayMaskPainted();
        else
            masks->MarkSelectedMaskPainted(SSePa_BrushArea());
    } else if (!inside && preview) {
        // Moving off the image removes the preview; a real pick out there leaves the mask as it
        // is.
        masks->ClearOverlayMask();
    }
}

bool CSePa_Painter::EndPickBlock()
{
    if (m_iMode != eMODE_PICK || m_iBlockState != eBLOCK_PICK)
        return false;
    GUI::LogLine(QStringLiteral("CSePa_Painter::EndPickBlock()"));
    const SSePa_BrushArea whole;
    // Pick calls aren't counted, so unlike EndDrawBlock this recalculates the whole image for
    // every open block it closes.
    CalcResult(&whole);
    m_iBlockState = eBLOCK_NONE;
    return true;
}

void CSePa_Painter::BeginFillBlock()
{
    if (m_iMode != eMODE_FILL)
        return;
    BeginBlock(eBLOCK_FILL, "BeginFillBlock", "Mask needs to be enabled.");
}

void CSePa_Painter::Fill(const QPoint& imagePos)
{
    if (m_iMode != eMODE_FILL || m_iBlockState != eBLOCK_FILL)
        return;
    CSePa_MaskContainer* masks = Masks();
    CSePa_MaskBuffer* mask = masks != nullptr ? masks->GetSelectedMaskBuffer() : nullptr;
    if (mask == nullptr)
        return;
    int dw = 0, dh = 0;
    // Needed for its bounds alone; unlike Pick, the fill doesn't pass the image's pixels to the
    // engine.
    const unsigned short* displayed = g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
    if (displayed == nullptr || dw <= 0 || dh <= 0)
        return;
    // The opacity becomes the value to fill with: 1.0 gives 65535 and 0 gives 0.
    const int value = Helper::LerpUShort(0, 65535, SelectedBrush().m_fOpacity);
    if (!QRect(0, 0, dw, dh).contains(imagePos)) {
        GUI::LogLine(QStringLiteral("CSePa_Painter::Fill() -> Position isn't within image."));
        return;
    }
    MP_UI_FillMaskAtPos(imagePos.x(), imagePos.y(), mask->GetWidth(), mask->GetHeight(), mask->HandleClearPolicy(),
                        value);
    masks->MarkSelectedMaskPainted(SSePa_BrushArea());
}

bool CSePa_Painter::EndFillBlock()
{
    if (m_iMode != eMODE_FILL || m_iBlockState != eBLOCK_FILL)
        return false;
    GUI::LogLine(QStringLiteral("CSePa_Painter::EndFillBlock()"));
    const SSePa_BrushArea whole;
    // As with a pick, the whole image is recalculated whether or not a fill took place.
    CalcResult(&whole);
    m_iBlockState = eBLOCK_NONE;
    return true;
}

// Has to run for each new mouse position before Draw, which takes its position from the area set
// here.
void CSePa_Painter::PrepareBrush(const QPoint& widgetPos, const QPoint& imagePos)
{
    if (m_iMode < eMODE_ADD || m_iMode > eMODE_SMOOTH)
        return;
    // Cleared first, so each early return below leaves an invalid area and Draw then does nothing.
    m_BrushArea.Reset();
    int dw = 0, dh = 0;
    const unsigned short* displayed = g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
    if (displayed == nullptr || dw <= 0 || dh <= 0 || !QRect(0, 0, dw, dh).contains(imagePos))
        return;
    const SSePa_Brush brush = SelectedBrush();
    // The engine keeps the stamp itself; MP_UI_GetBrushStamp fetches it below for display. It is
    // computed from the displayed image around the position, so it can't be reused for another
    // one.
    MP_UI_CalcBrushStamp(brush.m_iBrushType, imagePos.x(), imagePos.y(), dw, dh, displayed, brush.m_fSizeRel,
                         brush.m_fOpacity, brush.m_fEdgeDetect, brush.m_fSoftness);
    constexpr int side = MP_BRUSH_STAMP_SIZE;
    // The display buffer is created on first use and kept, as the stamp size is fixed.
    if (m_BrushDisplay.GetSize() != QSize(side, side) || m_BrushDisplay.GetRawData() == nullptr) {
        if (!m_BrushDisplay.Create(QSize(side, side), Helper::eCP_ON_CREATE))
            return;
    }
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    const CSePa_MaskDisplayControls* display = window != nullptr ? window->GetMaskDisplayControls() : nullptr;
    const QColor colour = display != nullptr ? display->GetMaskColor()
                                             : CSePa_MaskDisplayControls::sMaskColor(
                                                   CSePa_MaskDisplayControls::kDefaultMaskColor);
    unsigned int* pixels = m_BrushDisplay.HandleClearPolicy();
    // Turns the 16-bit grey stamp into ARGB pixels in the mask colour, for showing the brush.
    MP_MT_DrawGrey16MaskARGB32(side, side, 0, 0, side, side, side, side, MP_UI_GetBrushStamp(), pixels, 1, 0.25f,
                               colour.red(), colour.green(), colour.blue());
    // This QImage wraps the buffer without owning it, and so do its plain copies, such as the one
    // in m_BrushArea. m_BrushDisplay must therefore outlive them, and the next PrepareBrush
    // redraws the same pixels. A row takes side * 4 bytes, four for each pixel.
    const QImage image(reinterpret_cast<uchar*>(pixels), side, side, side * 4, QImage::Format_ARGB32);
    m_BrushArea.Set(widgetPos, imagePos, brush.m_iSizePx, brush.m_fSizeRel, image);
}

bool CSePa_Painter::IsNextBrushPosition(const QPoint& imagePos) const
{
    if (m_iStrokeCount == 0 || m_LastPos.x() < 0)
        return true;
    // Squared distances are compared, which saves the root: with a step of 5, a move of (3, 4)
    // gives 25 and is stamped, (3, 3) gives 18 and isn't. A difference of 50,000 pixels squares to
    // 2,500,000,000, too much for an int.
    const qint64 dx = imagePos.x() - m_LastPos.x(), dy = imagePos.y() - m_LastPos.y();
    const qint64 step = GetBrushStep();
    return dx * dx + dy * dy >= step * step;
}

int CSePa_Painter::GetBrushStep() const
{
    // A quarter of the brush size, kept within 1..5: 2 pixels give 0 and so 1, 12 give 3, and from
    // 20 up it is 5. It is never 0, which would let a resting mouse stamp again and again.
    const int step = SelectedBrush().m_iSizePx / 4;
    return step > 0 ? std::min(step, 5) : 1;
}

void CSePa_Painter::CalcResult(const SSePa_BrushArea* area)
{
    ++m_iCalcCount;
    // A null area and an invalid one both mean the whole image.
    const bool brushOnly = area != nullptr && area->IsValid();
    if (m_iMode >= eMODE_ADD && m_iMode <= eMODE_SMOOTH)
        GUI::LogLine(QStringLiteral("CSePa_Painter::CalcResult() -> Brush area only: %1")
                         .arg(brushOnly ? QStringLiteral("Yes") : QStringLiteral("No")));
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    if (window == nullptr)
        return;
    // Must come before the area is set, because it resets the entire block.
    PrepareData(true);
    SSePa_PainterData& data = *window->painterData();
    // A position of -1, -1 with scale 0 stands for no brush area.
    data.iAreaX = brushOnly ? area->m_AreaImagePos.x() : -1;
    data.iAreaY = brushOnly ? area->m_AreaImagePos.y() : -1;
    data.fAreaScale = brushOnly ? area->m_fAreaSizeRel : 0.0f;
    const int code = MP_UI_CalcSPEffects(&data, m_iOpenMode);
    // Used for the log only; codes other than 0, -1 and -2 keep this name.
    QString name = QStringLiteral("___UNKNOWN___");
    if (code == 0)
        name = QStringLiteral("MP_SUCCESS");
    else if (code == -1)
        name = QStringLiteral("MP_OUTOFMEMORY");
    else if (code == -2)
        name = QStringLiteral("MP_ZEROPOINTER");
    GUI::LogLine(QStringLiteral("CSePa_Painter::CalcResult() -> Calculation: ") + name);
    // A failed run may have written part of the copy: it shows the
    // unpainted image instead.
    if (code != 0 && data.pSource != nullptr && data.pResult != nullptr && data.pResult != data.pSource)
        std::copy(data.pSource, data.pSource + m_ImageCopy.size(), data.pResult);
}

// Rebuilds the block from scratch. Internal use also fills in the image pointers and size;
// external use leaves them as Reset set them.
void CSePa_Painter::PrepareData(bool internal)
{
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    if (window == nullptr)
        return;
    SSePa_PainterData& data = *window->painterData();
    // Needed first: layers without a usable mask write no pointer, so one from the previous run
    // would otherwise remain.
    data.Reset();
    CSePa_MaskContainer* masks = window->GetMaskContainer();
    if (masks != nullptr && masks->IsCreated())
        SePaPrepareLayers(data, *masks, window->GetMaskControls(), window->GetImageContainer());
    if (internal) {
        int fw = 0, fh = 0, dw = 0, dh = 0;
        const unsigned short* fusion = g_pMainWindow != nullptr ? g_pMainWindow->getFusionResult(&fw, &fh) : nullptr;
        const unsigned short* displayed =
            g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
        // The block has one width and height for reference, source and result, so all three must
        // agree. If they don't, the pointers keep their reset values.
        if (fusion != nullptr && displayed != nullptr && fw > 0 && fh > 0 && fw == dw && fh == dh
            && m_ImageCopySize == QSize(dw, dh)) {
            data.pReference = fusion;
            // The cast is there because the field isn't a pointer to const; the result goes to
            // m_ImageCopy, so the displayed image stays available as source for the next run.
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
