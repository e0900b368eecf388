// The mask controls' Composite and Texture pages: their builders, the slots
// behind their controls and their part of the controls' update.

#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "engine/runtime/mp_defs.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_buffers.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QSpacerItem>

#include <exception>

namespace {

using TPanelDesc = CSePa_MaskDescription;

// One slider of a page: its texts, groove, tooltip key and the range-table
// entry that gives its field and default.
struct SSePaPanelSlider
{
    // QT_TRANSLATE_NOOP merely marks the texts in the tables for extraction, so this and the other
    // text fields hold untranslated keys in the context CSePa_MaskControls.
    const char* szTitle;
    const char* szLeft;
    const char* szRight;
    // Colour stops of the groove, written as position and colour with positions from 0 to 1. Two
    // stops almost on top of each other, such as 0.2 and 0.201, give a hard edge instead of a
    // blend.
    const char* szGradient;
    const char* szToolTip;
    // One number serves two lookups that must agree: SePa_ParamRange gives the default the slider
    // is built with, and s_RangedMembers gives the member of the effect record that the slider
    // writes and is refreshed from.
    int iRange;
};

const char c_PanelGradientDarkLight[] = "stop:0 #3f3f3f, stop:1 #bfbfbf";
// Symmetric about the middle: darkest at 0.5 and equally light at both ends, for sliders that
// distort in either direction.
const char c_PanelGradientDistort[] = "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf";
// Five flat bands whose steps grow to the right. The greys are 127, 115, 143, 95 and 175, so
// neighbouring bands differ by 12, 28, 48 and 80, which pictures rising contrast.
const char c_PanelGradientContrast[] =
    "stop:0 #7f7f7f, stop:0.2 #7f7f7f, stop:0.201 #737373, stop:0.4 #737373, stop:0.401 #8f8f8f, stop:0.6 #8f8f8f, "
    "stop:0.601 #5f5f5f, stop:0.8 #5f5f5f, stop:0.801 #afafaf, stop:1.0 #afafaf";

// Composite sliders in record order (the order of CompositeSlider).
const SSePaPanelSlider c_CompositeSliders[CSePa_MaskControls::kCompositeSliders] = {
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Zoom"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Zoom"),
     eSEPA_RANGE_COM_ZOOM},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Scroll horizontal"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Scroll Horizontal"),
     eSEPA_RANGE_COM_SCROLL_H},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Scroll vertical"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Scroll Vertical"),
     eSEPA_RANGE_COM_SCROLL_V},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Distort horizontal"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDistort,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Distort Horizontal"),
     eSEPA_RANGE_COM_DISTORT_H},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Distort vertical"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDistort,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Distort Vertical"),
     eSEPA_RANGE_COM_DISTORT_V},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Luminance"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "dunkel"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "hell"), "stop:0 #2f2f2f, stop:1 #cfcfcf",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Luminance"),
     eSEPA_RANGE_COM_LUMINANCE},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Contrast"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "gering"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "hoch"), c_PanelGradientContrast,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Contrast"),
     eSEPA_RANGE_COM_CONTRAST},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Saturation"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "grau"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "bunt"), "stop:0 #7f7f7f, stop:0.5 #7f7fdf, stop:0.75 #7fdf7f, stop:1 #df2f2f",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Saturation"),
     eSEPA_RANGE_COM_SATURATION},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Temperatur"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "kuehl"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "warm"),
     "stop:0 #a0d0f0, stop:0.16 #a0d0ff, stop:0.33 #ffffff, stop:0.67 #ffc090, stop:1 #e04002",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Color Temperatur"),
     eSEPA_RANGE_COM_TEMPERATUR},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Cyan/Rot"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "Cyan"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "Rot"), "stop:0 #00ffff, stop:0.5 #7f7f7f, stop:1 #ff0000",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image BalanceRed"),
     eSEPA_RANGE_COM_BALANCE_RED},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Magenta/Gruen"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "Magenta"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "Gruen"), "stop:0 #ff00ff, stop:0.5 #7f7f7f, stop:1 #00ff00",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image BalanceGrn"),
     eSEPA_RANGE_COM_BALANCE_GRN},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Gelb/Blau"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "Gelb"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "Blau"), "stop:0 #ffff00, stop:0.5 #7f7f7f, stop:1 #0000ff",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image BalanceBlu"),
     eSEPA_RANGE_COM_BALANCE_BLU},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Spitzlichter"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "dunkler"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "heller"), "stop:0 #afafaf, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image BalanceLight"),
     eSEPA_RANGE_COM_BALANCE_LIGHT},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Schatten"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "dunkler"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "heller"), "stop:0 #00000f, stop:1 #5f5f5f",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image BalanceShadow"),
     eSEPA_RANGE_COM_BALANCE_SHADOW},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Aspect"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Aspect"),
     eSEPA_RANGE_COM_ASPECT},
};
// Row of the Aspect slider in c_CompositeSliders. COM_OnAspect stores through it and
// UpdateImagePanels uses it to grey out that one slider under auto aspect, so it has to follow the
// row if the table is reordered.
constexpr int c_CompositeAspect = 14;
// Page order of the composite sliders; -1 a spacing of 10, -2 of 20.
const int c_CompositeLayout[] = {14, 0, -1, 1, 2, 3, 4, -2, 5, 6, 7, 8, -2, 12, 13, 9, 10, 11};
// Built and kept up to date but never shown: the distortions and the balance.
const int c_CompositeHidden[] = {3, 4, 9, 10, 11, 12, 13};

// Dark and light alternate at shrinking distances: the first stops are 0.18, 0.14 and 0.12 apart,
// the last ones 0.06 and 0.05. The stripes therefore get finer towards the right end of the
// groove.
const char c_PanelGradientScaleHV[] =
    "stop:0 #3f3f3f, stop:0.18 #bfbfbf, stop:0.32 #3f3f3f, stop:0.44 #bfbfbf, stop:0.55 #3f3f3f, stop:0.65 #bfbfbf, "
    "stop:0.74 #3f3f3f, stop:0.82 #bfbfbf, stop:0.89 #3f3f3f, stop:0.95 #bfbfbf, stop:1 #3f3f3f";
// Same symmetric shape as the distortion groove, with a less dark middle.
const char c_PanelGradientOffset[] = "stop:0 #bfbfbf, stop:0.5 #5f5f5f, stop:1 #bfbfbf";

// Texture sliders in member order (the order of TextureSlider).
const SSePaPanelSlider c_TextureSliders[CSePa_MaskControls::kTextureSliders] = {
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Scale"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Scale"), eSEPA_RANGE_TXT_SCALE},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "ScaleH"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientScaleHV,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture ScaleH"), eSEPA_RANGE_TXT_SCALE_H},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "ScaleV"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientScaleHV,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture ScaleV"), eSEPA_RANGE_TXT_SCALE_V},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "OffsetH"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientOffset,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture OffsetH"),
     eSEPA_RANGE_TXT_OFFSET_H},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "OffsetV"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientOffset,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture OffsetV"),
     eSEPA_RANGE_TXT_OFFSET_V},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Specularity"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), "stop:0 #0f0f0f, stop:0.25 #2f2f2f, stop:0.75 #dfdfdf, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Specularity"),
     eSEPA_RANGE_TXT_SPECULARITY},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Luminance"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), "stop:0 #2f2f2f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Luminance"),
     eSEPA_RANGE_TXT_LUMINANCE},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Contrast"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), "stop:0 #1f1f1f, stop:0.49 #6f6f6f, stop:0.51 #8f8f8f, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Contrast"),
     eSEPA_RANGE_TXT_CONTRAST},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "GammaR"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), "stop:0 #5fafaf, stop:1 #af5f5f",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture GammaR"), eSEPA_RANGE_TXT_GAMMA_R},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "GammaG"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), "stop:0 #af5faf, stop:1 #5faf5f",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture GammaG"), eSEPA_RANGE_TXT_GAMMA_G},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "GammaB"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), "stop:0 #afaf5f, stop:1 #5f5faf",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture GammaB"), eSEPA_RANGE_TXT_GAMMA_B},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Image structure"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"),
     "stop:0 #7f7f7f, stop:0.11 #7f7f7f, stop:0.111 #6f6f6f, stop:0.22 #6f6f6f, stop:0.221 #8f8f8f, stop:0.33 #8f8f8f, "
     "stop:0.331 #5f5f5f, stop:0.44 #5f5f5f, stop:0.441 #9f9f9f, stop:0.55 #9f9f9f, stop:0.551 #4f4f4f, stop:0.66 #4f4f4f, "
     "stop:0.661 #afafaf, stop:0.77 #afafaf, stop:0.771 #3f3f3f, stop:0.88 #3f3f3f, stop:0.881 #bfbfbf, stop:1.0 #bfbfbf",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Image Structure"),
     eSEPA_RANGE_TXT_IMAGE_STRUCTURE},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Distortion horizontal"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Distortion Horizontal"),
     eSEPA_RANGE_TXT_DISTORT_H},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Distortion vertical"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"), c_PanelGradientDarkLight,
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Distortion Vertical"),
     eSEPA_RANGE_TXT_DISTORT_V},
    {QT_TRANSLATE_NOOP("CSePa_MaskControls", "Color source"), QT_TRANSLATE_NOOP("CSePa_MaskControls", "-"),
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "+"),
     "stop:0 #8f7f7f, stop:0.125 #7f8f7f, stop:0.249 #7f7f8f, stop:0.25 #af7f7f, stop:0.375 #7faf7f, stop:0.499 #7f7faf, "
     "stop:0.5 #cf7f7f, stop:0.625 #7fcf7f, stop:0.749 #7f7fcf, stop:0.75 #ef7f7f, stop:0.875 #7fef7f, stop:1 #7f7fef",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Texture Color source"),
     eSEPA_RANGE_TXT_COLOR_SOURCE},
};
// Page order of the texture sliders; -2 a spacing of 20.
const int c_TextureLayout[] = {0, 1, 2, -2, 3, 4, -2, 6, 7, 8, 9, 10, 14, -2, 5, 11, 12, 13};

// Icon and tooltip key of one button in the row below the composite thumbnail. What the button
// does is not held here: CompositePanelBuilder pairs it with a slot by position.
struct SSePaPanelButton
{
    // Name handed to MakeToolButton as the icon.
    const char* szIcon;
    const char* szToolTip;
};
// The position in this table is the button's eCOM_BUTTON value, its place in the builder's slot
// list and its index in m_apCOM_Buttons. Moving an entry means moving it in all of them, or a
// button would show one action and run another.
const SSePaPanelButton c_CompositeButtons[CSePa_MaskControls::eCOM_BUTTON_COUNT] = {
    {"SP_Tiling", QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Tiling")},
    {"SP_AspectLock",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Auto Aspect")},
    {"SP_ComposingMirror",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Flip Horizontally")},
    {"SP_ComposingFlip",
     QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Flip Vertically")},
    {"SP_texture_Save", QT_TRANSLATE_NOOP("CSePa_MaskControls", "tooltip Selective Painter Window Composite Image Save")},
};

// Turns a failed load's result code into the text that LoadImage logs. It is called for failures
// alone, so MP_SUCCESS has no case and would come out as unknown, like any code not listed.
QString SePaPanelLoadResult(int result)
{
    switch (result) {
    case MP_NOPATH:
        return QStringLiteral("MP_NOPATH");
    case MP_NORESOLUTION:
        return QStringLiteral("MP_NORESOLUTION");
    case MP_ZEROPOINTER:
        return QStringLiteral("MP_ZEROPOINTER");
    case MP_OUTOFMEMORY:
        return QStringLiteral("MP_OUTOFMEMORY");
    default:
        return QStringLiteral("___UNKNOWN___");
    }
}

// Tells whether an image slot has memory and a real size. Loading needs this as much as saving
// does, because LoadImage fills the slot's existing buffer at the slot's existing size.
bool SePaPanelHasPixels(const CSePa_ImageBuffer& image)
{
    return image.GetRawData() != nullptr && image.GetWidth() > 0 && image.GetHeight() > 0;
}

} // namespace

// ---- builders ----------------------------------------------------------------------------------

void CSePa_MaskControls::CompositePanelBuilder(QBoxLayout* layout)
{
    // The thumbnail takes three quarters of the panel width left after the margin, in a 4:3 shape.
    // With a panel of 330 and a scaled margin of 10 that is 320 * 3 / 4 = 240 wide and 240 * 3 / 4
    // = 180 high.
    const int w = (GetPanelWidth() - GUI::ScaleToScreen(10, 1.0f)) * 3 / 4;
    const int h = w * 3 / 4;
    m_pCOM_Thumbnail = new CSePa_Thumbnail(1, nullptr);
    m_pCOM_Thumbnail->SetSize(QSize(w, h));
    m_pCOM_Thumbnail->setToolTip(
        GUI::RichToolTip(tr("tooltip Selective Painter Window Composite Image Selector")));
    // The thumbnail is created without a parent; adding it to the layout hands it to the widget
    // the layout belongs to, which then owns it.
    layout->addWidget(m_pCOM_Thumbnail, 0, Qt::AlignHCenter);
    connect(m_pCOM_Thumbnail, &QPushButton::clicked, this, &CSePa_MaskControls::COM_OnImageClicked);

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    const int side = GUI::ScaleToScreen(26, 1.0f);
    // An expanding spacer here and its twin after the loop share the spare width, which keeps the
    // buttons centred.
    row->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    // Slots in eCOM_BUTTON order, since the loop picks the icon, the slot and the storage place
    // with the same index.
    void (CSePa_MaskControls::*buttonSlots[eCOM_BUTTON_COUNT])() = {
        &CSePa_MaskControls::COM_OnTiling, &CSePa_MaskControls::COM_OnAutoAspect,
        &CSePa_MaskControls::COM_OnImageFlipX, &CSePa_MaskControls::COM_OnImageFlipY,
        &CSePa_MaskControls::COM_OnImageSave};
    for (int b = 0; b < eCOM_BUTTON_COUNT; ++b) {
        // Half a button of extra space before the first flip button and before Save splits the row
        // into three groups: the two toggles, the two flips and Save.
        if (b == eCOM_BUTTON_FLIP_X || b == eCOM_BUTTON_SAVE)
            row->addSpacing(side / 2);
        GUI::CPushButton* button = MakeToolButton(c_CompositeButtons[b].szIcon, nullptr, c_CompositeButtons[b].szToolTip);
        button->setFixedSize(side, side);
        // Tiling and auto aspect are states, so their buttons stay pressed and their slots read
        // isChecked(). The other three buttons trigger an action once and hold no state.
        if (b == eCOM_BUTTON_TILING || b == eCOM_BUTTON_AUTO_ASPECT) {
            button->setCheckable(true);
            button->setChecked(false);
        }
        row->addWidget(button);
        // Qt emits clicked for a user's click but not for setChecked(), so setting the toggles
        // from the stored record during an update does not come back as an edit.
        connect(button, &QPushButton::clicked, this, buttonSlots[b]);
        m_apCOM_Buttons[size_t(b)] = button;
    }
    row->addItem(new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));

    // Slots in the row order of c_CompositeSliders, not in page order. For k = 5 the table gives
    // the Luminance texts and range, this list gives COM_OnLuminance, and that slot stores through
    // row 5 again.
    void (CSePa_MaskControls::*sliderSlots[kCompositeSliders])() = {
        &CSePa_MaskControls::COM_OnZoom,         &CSePa_MaskControls::COM_OnScrollH,
        &CSePa_MaskControls::COM_OnScrollV,      &CSePa_MaskControls::COM_OnDistortH,
        &CSePa_MaskControls::COM_OnDistortV,     &CSePa_MaskControls::COM_OnLuminance,
        &CSePa_MaskControls::COM_OnContrast,     &CSePa_MaskControls::COM_OnSaturation,
        &CSePa_MaskControls::COM_OnTemperatur,   &CSePa_MaskControls::COM_OnBalanceRed,
        &CSePa_MaskControls::COM_OnBalanceGrn,   &CSePa_MaskControls::COM_OnBalanceBlu,
        &CSePa_MaskControls::COM_OnBalanceLight, &CSePa_MaskControls::COM_OnBalanceShadow,
        &CSePa_MaskControls::COM_OnAspect};
    // Walks the page order but files each slider under its table row. The first widget on the page
    // is thus the Aspect slider, stored at index 14, and the second is Zoom at index 0.
    for (int k : c_CompositeLayout) {
        if (k < 0) {
            layout->addSpacing(k == -1 ? 10 : 20);
            continue;
        }
        const SSePaPanelSlider& s = c_CompositeSliders[k];
        // The slider starts at its range's default in relative units, the same units in which the
        // effect record keeps the value.
        GUI::CSlider* slider = MakeSlider(s.szTitle, s.szLeft, s.szRight, s.szGradient,
                                          SePa_ParamRange(s.iRange).RelDefault(), s.szToolTip);
        layout->addWidget(slider);
        connect(slider, &GUI::CSlider::SigValueChanged, this, sliderSlots[k]);
        m_apCOM_Sliders[size_t(k)] = slider;
    }
    // Hiding has to wait until the loop above has created all sliders. An explicitly hidden child
    // stays hidden when its page is shown later, and the layout gives it no room, though the
    // spacings between the entries remain.
    for (int k : c_CompositeHidden)
        m_apCOM_Sliders[size_t(k)]->setVisible(false);
    // The cast is not checked at run time, so the caller must pass a layout that really is a
    // QVBoxLayout.
    AddDefaultsButton(static_cast<QVBoxLayout*>(layout), &m_apDefaultsButtons[eDEFAULTS_COMPOSITE]);
}

void CSePa_MaskControls::TexturePanelBuilder(QBoxLayout* layout)
{
    // A square of 9/16 of the usable width. As 9/16 is 3/4 of 3/4, it is as high as the composite
    // thumbnail: a usable width of 320 gives 180 on both pages, apart from rounding.
    const int side = (GetPanelWidth() - GUI::ScaleToScreen(10, 1.0f)) * 9 / 16;
    m_pTXT_Thumbnail = new CSePa_Thumbnail(1, nullptr);
    m_pTXT_Thumbnail->SetSize(QSize(side, side));
    m_pTXT_Thumbnail->setToolTip(GUI::RichToolTip(tr("tooltip Selective Painter Window Texture Selector")));
    layout->addWidget(m_pTXT_Thumbnail, 0, Qt::AlignHCenter);
    connect(m_pTXT_Thumbnail, &QPushButton::clicked, this, &CSePa_MaskControls::TXT_OnTextureClicked);

    // Slots in the row order of c_TextureSliders; row, slot and storage index must stay in step,
    // as on the composite page.
    void (CSePa_MaskControls::*sliderSlots[kTextureSliders])() = {
        &CSePa_MaskControls::TXT_OnScale,          &CSePa_MaskControls::TXT_OnScaleH,
        &CSePa_MaskControls::TXT_OnScaleV,         &CSePa_MaskControls::TXT_OnOffsetH,
        &CSePa_MaskControls::TXT_OnOffsetV,        &CSePa_MaskControls::TXT_OnSpecularity,
        &CSePa_MaskControls::TXT_OnLuminance,      &CSePa_MaskControls::TXT_OnContrast,
        &CSePa_MaskControls::TXT_OnGammaR,         &CSePa_MaskControls::TXT_OnGammaG,
        &CSePa_MaskControls::TXT_OnGammaB,         &CSePa_MaskControls::TXT_OnImageStructure,
        &CSePa_MaskControls::TXT_OnDistortH,       &CSePa_MaskControls::TXT_OnDistortV,
        &CSePa_MaskControls::TXT_OnColorSource};
    for (int k : c_TextureLayout) {
        // Any negative entry gives the same gap of 20 here, so the smaller spacing that -1 stands
        // for on the composite page does not exist on this one.
        if (k < 0) {
            layout->addSpacing(20);
            continue;
        }
        const SSePaPanelSlider& s = c_TextureSliders[k];
        GUI::CSlider* slider = MakeSlider(s.szTitle, s.szLeft, s.szRight, s.szGradient,
                                          SePa_ParamRange(s.iRange).RelDefault(), s.szToolTip);
        layout->addWidget(slider);
        connect(slider, &GUI::CSlider::SigValueChanged, this, sliderSlots[k]);
        m_apTXT_Sliders[size_t(k)] = slider;
    }
    AddDefaultsButton(static_cast<QVBoxLayout*>(layout), &m_apDefaultsButtons[eDEFAULTS_TEXTURE]);
}

// Returns null for an index outside the button range. The sign is tested before the cast, since a
// negative number turned into size_t would become a huge index.
GUI::CPushButton* CSePa_MaskControls::CompositeButton(int button) const
{
    return button >= 0 && button < eCOM_BUTTON_COUNT ? m_apCOM_Buttons[size_t(button)] : nullptr;
}

// The index is a row of c_CompositeSliders, not a place on the page; rows that are hidden can be
// fetched as well. Out of range gives null.
GUI::CSlider* CSePa_MaskControls::CompositeSlider(int k) const
{
    return k >= 0 && k < kCompositeSliders ? m_apCOM_Sliders[size_t(k)] : nullptr;
}

// Takes a row of c_TextureSliders under the same rules as CompositeSlider.
GUI::CSlider* CSePa_MaskControls::TextureSlider(int k) const
{
    return k >= 0 && k < kTextureSliders ? m_apTXT_Sliders[size_t(k)] : nullptr;
}

// ---- common steps ------------------------------------------------------------------------------

SSePa_MaskEffectParam* CSePa_MaskControls::EffectForWrite()
{
    // Gives the selected mask's own record inside the container, so a write through the pointer
    // changes the stored parameters directly. Null means there is no mask container. Nothing is
    // recalculated here: whoever writes must call RecalculateWith afterwards.
    CSePa_MaskContainer* masks = Masks();
    return masks != nullptr ? &masks->GetEffectParam(masks->GetSelectedMask()) : nullptr;
}

// Last step of every edit on these two pages. The painter computes first and SigUpdate is emitted
// afterwards, also when there is no painter. The callers pass 1 for a changed value and 17, which
// is 16 + 1, when the picture or texture changed; UpdateImagePanels tests the bit of value 16.
void CSePa_MaskControls::RecalculateWith(quint32 flags)
{
    if (CSePa_Painter* painter = Painter()) {
        // The brush area is reset before it is handed over, so the calculation is not given the
        // bounds of a particular stroke.
        SSePa_BrushArea area;
        area.Reset();
        painter->CalcResult(area);
    }
    emit SigUpdate(flags);
}

int CSePa_MaskControls::SelectedCompositePosition() const
{
    // Finds the place of the selected composite mask among the composite subtypes, which is also
    // the index of its picture in the image container. The result is -1 without a container, for
    // another mask type, for a subtype of -1 or for one that is not found.
    const CSePa_MaskContainer* masks = Masks();
    if (masks == nullptr)
        return -1;
    const CSePa_MaskDescription& selected = masks->GetSelectedMask();
    if (selected.m_eType != TPanelDesc::eCOMPOSITE || selected.m_iSubType == -1)
        return -1;
    const int position = TPanelDesc::sIndexOfSubType(TPanelDesc::eCOMPOSITE, selected.m_iSubType);
    // Callers cast the result to unsigned for GetImage, where -1 would turn into the largest
    // unsigned value. They must therefore test for a negative result first.
    return position >= 0 && position < TPanelDesc::sSubTypeCount(TPanelDesc::eCOMPOSITE) ? position : -1;
}

void CSePa_MaskControls::StoreCompositeValue(int k)
{
    // Shared body of the composite slider slots: it copies one slider's value into the selected
    // mask's record and recalculates. Without a container, or with a row out of range, it does
    // nothing and sends no update.
    SSePa_MaskEffectParam* effect = EffectForWrite();
    if (effect == nullptr || k < 0 || k >= kCompositeSliders)
        return;
    // Row to range entry to member pointer to field: row 0 has eSEPA_RANGE_COM_ZOOM, whose entry
    // in s_RangedMembers selects the field to write. The relative value is stored unconverted,
    // matching SetValueRel in UpdateImagePanels.
    effect->*(SSePa_MaskEffectParam::s_RangedMembers[c_CompositeSliders[k].iRange]) = m_apCOM_Sliders[size_t(k)]->GetValueRel();
    // Flag 1 without 16 leaves the picture source alone, so dragging a slider does not reload the
    // thumbnail.
    RecalculateWith(1);
}

void CSePa_MaskControls::StoreTextureValue(int k)
{
    // Texture counterpart of StoreCompositeValue, with the same steps and the same silent return;
    // just the table and the slider array differ.
    SSePa_MaskEffectParam* effect = EffectForWrite();
    if (effect == nullptr || k < 0 || k >= kTextureSliders)
        return;
    effect->*(SSePa_MaskEffectParam::s_RangedMembers[c_TextureSliders[k].iRange]) = m_apTXT_Sliders[size_t(k)]->GetValueRel();
    RecalculateWith(1);
}

// ---- Composite slots ---------------------------------------------------------------------------

void CSePa_MaskControls::COM_OnZoom() { StoreCompositeValue(0); }
// The number in each of these slots is a row of c_CompositeSliders. A row inserted in the middle
// of the table shifts all later ones, so these numbers, the builder's slot list and the page order
// have to change with it.
void CSePa_MaskControls::COM_OnScrollH() { StoreCompositeValue(1); }
void CSePa_MaskControls::COM_OnScrollV() { StoreCompositeValue(2); }
void CSePa_MaskControls::COM_OnDistortH() { StoreCompositeValue(3); }
void CSePa_MaskControls::COM_OnDistortV() { StoreCompositeValue(4); }
void CSePa_MaskControls::COM_OnLuminance() { StoreCompositeValue(5); }
void CSePa_MaskControls::COM_OnContrast() { StoreCompositeValue(6); }
void CSePa_MaskControls::COM_OnSaturation() { StoreCompositeValue(7); }
void CSePa_MaskControls::COM_OnTemperatur() { StoreCompositeValue(8); }
void CSePa_MaskControls::COM_OnBalanceRed() { StoreCompositeValue(9); }
void CSePa_MaskControls::COM_OnBalanceGrn() { StoreCompositeValue(10); }
void CSePa_MaskControls::COM_OnBalanceBlu() { StoreCompositeValue(11); }
void CSePa_MaskControls::COM_OnBalanceLight() { StoreCompositeValue(12); }
void CSePa_MaskControls::COM_OnBalanceShadow() { StoreCompositeValue(13); }
void CSePa_MaskControls::COM_OnAspect() { StoreCompositeValue(c_CompositeAspect); }

void CSePa_MaskControls::COM_OnTiling()
{
    if (SSePa_MaskEffectParam* effect = EffectForWrite()) {
        // Qt has already switched the button when clicked arrives, so isChecked() gives the new
        // state and not the one before the click.
        effect->bCOM_Tiling = m_apCOM_Buttons[eCOM_BUTTON_TILING]->isChecked();
        RecalculateWith(1);
    }
}

void CSePa_MaskControls::COM_OnAutoAspect()
{
    if (SSePa_MaskEffectParam* effect = EffectForWrite()) {
        // Besides the picture itself this also affects the page: while the flag is set,
        // UpdateImagePanels keeps the Aspect slider disabled, and clearing it makes the slider
        // usable again.
        effect->bCOM_AutoAspect = m_apCOM_Buttons[eCOM_BUTTON_AUTO_ASPECT]->isChecked();
        RecalculateWith(1);
    }
}

// Asks for a picture file and loads it into the image slot of the selected composite mask. True
// means that new pixels are in the slot; the caller then has to recalculate, as this method does
// not. A selection that is no composite mask ends it before the user is asked for a file.
bool CSePa_MaskControls::LoadImage(QString path, bool rememberFolder)
{
    const int position = SelectedCompositePosition();
    if (position < 0 || g_pMainWindow == nullptr)
        return false;
    // The given path goes in as the starting point and the chosen one comes back. An empty answer
    // means no choice, and the method leaves before anything in the record has changed.
    path = g_pMainWindow->askImageFileNameInFolder(path, rememberFolder);
    if (path.isEmpty())
        return false;
    SSePa_MaskEffectParam* effect = EffectForWrite();
    // A non-empty path is what marks the mask as having a picture: UpdateImageParam and the
    // enabling of the composite controls both test it.
    effect->strCOM_ImagePath = path;
    CSePa_ImageContainer* images = m_pOwner != nullptr ? m_pOwner->GetImageContainer() : nullptr;
    if (images == nullptr)
        return false;
    CSePa_ImageBuffer& slot = images->GetImage(unsigned(position));
    if (!SePaPanelHasPixels(slot))
        return false;
    // The file is read into the slot's own buffer with the slot's width and height. The size of
    // the picture itself comes back through the two pointers into the effect record, so the record
    // and the slot can hold different sizes.
    const int result =
        g_pMainWindow->loadImageIntoBuffer(path, slot.GetWidth(), slot.GetHeight(), slot.HandleClearPolicy(),
                                           &effect->iCOM_OriginalWidth, &effect->iCOM_OriginalHeight, true);
    if (result == MP_SUCCESS)
        slot.GetParam()->bOccupied = true;
    // The path is filled in last on purpose of the placeholders: a file name that contains
    // something like %1 would otherwise be altered by a later arg() call.
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::LoadImage() -> ")
                 + (result == MP_SUCCESS ? QStringLiteral("Size: %1 / %2   File: %3")
                                               .arg(effect->iCOM_OriginalWidth)
                                               .arg(effect->iCOM_OriginalHeight)
                                               .arg(path)
                                         : SePaPanelLoadResult(result)));
    return result == MP_SUCCESS;
}

void CSePa_MaskControls::COM_OnImageClicked()
{
    // Recalculates with 17 after a successful load, so that the thumbnail is fetched anew along
    // with the controls. After a cancelled or failed load no update is sent from here.
    if (LoadImage(QString(), true))
        RecalculateWith(17);
}

// Common body of both flip slots: true mirrors through Mirror(), false through Flip(), and the log
// line carries the name of the slot that called. Without a selected composite mask it stops after
// logging.
void CSePa_MaskControls::MirrorComposite(bool flipX)
{
    GUI::LogLine(flipX ? QStringLiteral("CSePa_MaskControls::COM_OnImageFlipX()")
                       : QStringLiteral("CSePa_MaskControls::COM_OnImageFlipY()"));
    const int position = SelectedCompositePosition();
    if (position < 0)
        return;
    // The recalculation is inside the try block too, so a std::exception from it is shown in the
    // error box just like one from the flip, instead of leaving a Qt slot.
    try {
        if (CSePa_ImageContainer* images = m_pOwner != nullptr ? m_pOwner->GetImageContainer() : nullptr) {
            if (flipX)
                images->Mirror(&position);
            else
                images->Flip(&position);
        }
        // The file path is untouched by a flip, so nothing but the bit of value 16 tells the page
        // to show its thumbnail again.
        RecalculateWith(17);
    } catch (const std::exception& exception) {
        GUI::ShowCriticalError(exception);
    }
}

void CSePa_MaskControls::COM_OnImageFlipX()
{
    MirrorComposite(true);
}

void CSePa_MaskControls::COM_OnImageFlipY()
{
    MirrorComposite(false);
}

void CSePa_MaskControls::COM_OnImageSave()
{
    // Hands the slot's current pixels and size to the main window for saving, rather than going
    // back to the file they were loaded from. The parameters stay as they are, so there is no
    // recalculation or update.
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::COM_OnImageSave()"));
    const int position = SelectedCompositePosition();
    CSePa_ImageContainer* images = m_pOwner != nullptr ? m_pOwner->GetImageContainer() : nullptr;
    if (position < 0 || images == nullptr || g_pMainWindow == nullptr)
        return;
    CSePa_ImageBuffer& slot = images->GetImage(unsigned(position));
    if (!SePaPanelHasPixels(slot))
        return;
    g_pMainWindow->saveComposingImage(QString(), slot.HandleClearPolicy(), slot.GetWidth(), slot.GetHeight());
}

// ---- Texture slots -----------------------------------------------------------------------------

void CSePa_MaskControls::TXT_OnTextureClicked()
{
    CSePa_MaskContainer* masks = Masks();
    // Reports the current texture so that a selector can start from it, with -1 when there is no
    // mask container. Nothing is stored at this point; a choice is stored by TXT_OnSelect.
    emit SigSelectTexture(masks != nullptr ? masks->GetEffectParam(masks->GetSelectedMask()).iTXT_TextureIdx : -1);
}

// Stores the chosen texture index in the selected mask's record. A negative index counts as no
// texture: the update then clears the thumbnail and disables the sliders.
void CSePa_MaskControls::TXT_OnSelect(int iTextureIdx)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskControls::TXT_OnSelect() -> Index: %1").arg(iTextureIdx));
    if (SSePa_MaskEffectParam* effect = EffectForWrite()) {
        effect->iTXT_TextureIdx = iTextureIdx;
        // The 16 in this flag makes the page forget which texture it shows, so the thumbnail is
        // set again even if the same index was chosen.
        RecalculateWith(17);
    }
}

// These numbers are rows of c_TextureSliders and are bound to the table's order in the same way as
// those of the composite slots.
void CSePa_MaskControls::TXT_OnScale() { StoreTextureValue(0); }
void CSePa_MaskControls::TXT_OnScaleH() { StoreTextureValue(1); }
void CSePa_MaskControls::TXT_OnScaleV() { StoreTextureValue(2); }
void CSePa_MaskControls::TXT_OnOffsetH() { StoreTextureValue(3); }
void CSePa_MaskControls::TXT_OnOffsetV() { StoreTextureValue(4); }
void CSePa_MaskControls::TXT_OnSpecularity() { StoreTextureValue(5); }
void CSePa_MaskControls::TXT_OnLuminance() { StoreTextureValue(6); }
void CSePa_MaskControls::TXT_OnContrast() { StoreTextureValue(7); }
void CSePa_MaskControls::TXT_OnGammaR() { StoreTextureValue(8); }
void CSePa_MaskControls::TXT_OnGammaG() { StoreTextureValue(9); }
void CSePa_MaskControls::TXT_OnGammaB() { StoreTextureValue(10); }
void CSePa_MaskControls::TXT_OnImageStructure() { StoreTextureValue(11); }
void CSePa_MaskControls::TXT_OnDistortH() { StoreTextureValue(12); }
void CSePa_MaskControls::TXT_OnDistortV() { StoreTextureValue(13); }
void CSePa_MaskControls::TXT_OnColorSource() { StoreTextureValue(14); }

// ---- update ------------------------------------------------------------------------------------

void CSePa_MaskControls::UpdateImageParam()
{
    // Works out afresh which picture the composite thumbnail should show. Everything is reset
    // first, so each early return below leaves the state for no picture rather than the previous
    // mask's.
    m_pCOM_Source = nullptr;
    m_COM_SourceSize = QSize();
    // Forces the next update to pass the picture on again even if the pointer is the same as
    // before, as can be the case after new pixels were loaded into the same slot.
    m_bCOM_SourceShown = false;
    // Neither a texture index nor the -1 for an empty thumbnail, so the next update finds a
    // difference in both cases and sets or clears the texture thumbnail.
    m_iTXT_ShownTexture = -2;
    CSePa_MaskContainer* masks = Masks();
    const int position = SelectedCompositePosition();
    CSePa_ImageContainer* images = m_pOwner != nullptr ? m_pOwner->GetImageContainer() : nullptr;
    // The container tests come first because the path lookup in the same condition dereferences
    // masks.
    if (masks == nullptr || position < 0 || images == nullptr
        || masks->GetEffectParam(masks->GetSelectedMask()).strCOM_ImagePath.isEmpty())
        return;
    CSePa_ImageBuffer& slot = images->GetImage(unsigned(position));
    if (!SePaPanelHasPixels(slot))
        return;
    // Keeps a pointer into the slot, not a copy of the pixels. Whoever replaces the slot's buffer
    // must have the flag of value 16 sent, so that this pointer is fetched again.
    m_pCOM_Source = slot.HandleClearPolicy();
    m_COM_SourceSize = slot.GetSize();
}

void CSePa_MaskControls::UpdateImagePanels(quint32 flags)
{
    // Updates may arrive before the pages exist. Past this point the sliders and buttons of both
    // pages are used without further tests.
    if (m_pCOM_Thumbnail == nullptr || m_pTXT_Thumbnail == nullptr)
        return;
    // Must run before the composite page is handled, which relies on the source found here. That
    // source belongs to the mask selected at this moment, so an update after a change of selection
    // needs this bit as well.
    if ((flags & 16u) != 0)
        UpdateImageParam();
    CSePa_MaskContainer* masks = Masks();
    const CSePa_MaskDescription selected = masks != nullptr ? masks->GetSelectedMask() : CSePa_MaskDescription();
    const bool valid = masks != nullptr && selected.isValid();
    const bool active = valid && masks->GetMask(selected).GetParam()->bActive;
    const SSePa_MaskEffectParam* effect = valid ? &masks->GetEffectParam(selected) : nullptr;
    // A newly constructed record with two uses: its values fill a page that does not fit the
    // selected mask, and it is what the record is compared with to decide whether the defaults
    // buttons have anything to reset.
    const SSePa_MaskEffectParam fresh;

    // Composite page.
    const bool composite = effect != nullptr && selected.m_eType == TPanelDesc::eCOMPOSITE;
    if (m_pCOM_Source == nullptr || !composite) {
        // The test of the requested state avoids clearing a thumbnail again that is already to be
        // empty, as this branch runs on each update while there is no picture.
        if (m_pCOM_Thumbnail->m_iRequestedState != CSePa_Thumbnail::eSTATE_EMPTY)
            m_pCOM_Thumbnail->Clear();
    } else if (!m_bCOM_SourceShown) {
        m_pCOM_Thumbnail->Clear();
        // The const_cast is there because the image reference takes a non-const pointer.
        m_pCOM_Thumbnail->SetImage(
            Helper::SImageDataRef(const_cast<unsigned short*>(m_pCOM_Source), m_COM_SourceSize));
        // From here on updates without the bit of value 16 skip the thumbnail; UpdateImageParam
        // takes the mark back.
        m_bCOM_SourceShown = true;
    }
    const SSePa_MaskEffectParam& com = composite ? *effect : fresh;
    // All rows are refreshed, the hidden ones included, so each slider matches the record whenever
    // it is read.
    for (int k = 0; k < kCompositeSliders; ++k)
        m_apCOM_Sliders[size_t(k)]->SetValueRel(com.*(SSePa_MaskEffectParam::s_RangedMembers[c_CompositeSliders[k].iRange]),
                                                true);
    GUI::SetChecked(m_apCOM_Buttons[eCOM_BUTTON_TILING], com.bCOM_Tiling, true);
    GUI::SetChecked(m_apCOM_Buttons[eCOM_BUTTON_AUTO_ASPECT], com.bCOM_AutoAspect, true);
    // Enabling has two levels. An active composite mask is enough for the thumbnail, as clicking
    // it is how the first picture gets loaded; the buttons and sliders also need a picture path.
    const bool comThumb = composite && active;
    const bool comControls = comThumb && !com.strCOM_ImagePath.isEmpty();
    m_pCOM_Thumbnail->setEnabled(comThumb);
    for (GUI::CPushButton* button : m_apCOM_Buttons)
        button->setEnabled(comControls);
    // With a picture loaded and auto aspect on, rows 0 to 13 are enabled and row 14 is not. With
    // auto aspect off, all of them are.
    for (int k = 0; k < kCompositeSliders; ++k)
        m_apCOM_Sliders[size_t(k)]->SetEnabled(comControls && (k != c_CompositeAspect || !com.bCOM_AutoAspect));
    // Resetting is offered when the record compares unequal to a new one, and under the same
    // conditions as the other controls.
    m_apDefaultsButtons[eDEFAULTS_COMPOSITE]->setEnabled(comControls && com != fresh);

    // Texture page.
    const bool texture = effect != nullptr && selected.m_eType == TPanelDesc::eTEXTURE;
    const SSePa_MaskEffectParam& txt = texture ? *effect : fresh;
    // The thumbnail is touched when the index really changes. With texture 5 shown and stored
    // nothing happens; after a reset to -2 the same 5 is set again. Without a texture, -1 shown
    // means it is already clear.
    if (txt.iTXT_TextureIdx >= 0) {
        if (m_iTXT_ShownTexture != txt.iTXT_TextureIdx)
            m_pTXT_Thumbnail->SetTexture(txt.iTXT_TextureIdx, false, false);
    } else if (m_iTXT_ShownTexture != -1) {
        m_pTXT_Thumbnail->Clear();
    }
    // Every negative index is remembered as -1, the value the clearing branch compares with, so an
    // empty thumbnail is not cleared again on the next update.
    m_iTXT_ShownTexture = txt.iTXT_TextureIdx >= 0 ? txt.iTXT_TextureIdx : -1;
    for (int k = 0; k < kTextureSliders; ++k)
        m_apTXT_Sliders[size_t(k)]->SetValueRel(txt.*(SSePa_MaskEffectParam::s_RangedMembers[c_TextureSliders[k].iRange]),
                                                true);
    const bool txtThumb = texture && active;
    // Same two levels as on the composite page: the thumbnail stays clickable so that a first
    // texture can be picked, while the sliders wait for an index of 0 or more.
    const bool txtSliders = txtThumb && txt.iTXT_TextureIdx >= 0;
    m_pTXT_Thumbnail->setEnabled(txtThumb);
    for (GUI::CSlider* slider : m_apTXT_Sliders)
        slider->SetEnabled(txtSliders);
    m_apDefaultsButtons[eDEFAULTS_TEXTURE]->setEnabled(txtSliders && txt != fresh);
}
