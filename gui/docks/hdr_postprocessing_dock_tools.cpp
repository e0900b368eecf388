// The local editing tools of the post-processing dock: the retouch tool, the
// selective painter (local adjustments) with its ambient light and the
// colour module. Each has an on/off button for the engine flag the chain
// reads and an open button that runs the tool's modal window on the current
// image; the transfer buttons hand an image or a grey mask to the painter.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/running_work.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Qt recognises the leading tag and shows the tooltip as rich text. The text goes in unescaped, so
// markup characters in a translation are interpreted rather than shown.
QString ToolTipText(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// Builds a button with icon, tooltip and optional text; the parent owns it. The caller still has
// to place it in a layout, size it and connect it.
GUI::CPushButton* ToolButton(QWidget* parent, const char* icon, const QString& tip, const QString& text = QString(),
                             bool checkable = false)
{
    auto* b = new GUI::CPushButton(text, parent);
    // An icon name that the theme lacks gives an empty icon, not an error, so a mistyped name
    // shows up only as a button without a picture.
    b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    b->setToolTip(ToolTipText(tip));
    // Must be set before a caller uses setChecked(), because Qt ignores the checked state of a
    // button that is not checkable.
    b->setCheckable(checkable);
    return b;
}

// The six sliders of the ambient light in slot order, each with its range,
// single step, default relative value, groove and project key.
struct SAmbientSlider
{
    // Pointer to the dock's member, not to a widget, so the constant table can exist before any
    // slider does. Building, reset and the default check all reach the widgets through it as
    // this->*s.slider.
    HDRSlider* HDRPostProcessingDockWidget::*slider;
    const char* key;
    const char* title;
    const char* tip;
    int minimum, maximum, step;
    // Relative position, not a value in the minimum to maximum range. The colour slider's 0.5, for
    // example, comes out as the neutral 0 in getAmbientLightParameters().
    float fDefault;
    const char* groove;
    void (HDRPostProcessingDockWidget::*slot)();
};
// The name argument is pasted into the slider member, the key string and the slot. Intensity, for
// example, yields m_pSelectivePainterAmbientLightIntensitySlider and
// selectivePainterAmbientLightIntensitySliderChanged, so renaming a member or slot means renaming
// the table entry with it.
#define TARVO_AMBIENT_SLIDER(name, title, tip, minimum, maximum, step, fDefault, groove)              \
    { &HDRPostProcessingDockWidget::m_pSelectivePainterAmbientLight##name##Slider,                      \
      "SelectivePainterAmbientLight" #name "Slider", title, tip, minimum, maximum, step, fDefault, groove, \
      &HDRPostProcessingDockWidget::selectivePainterAmbientLight##name##SliderChanged }
// Titles and tips are only marked for translation here; tr() looks them up when the sliders are
// built. The context string therefore has to stay the name of the dock class. The order of the
// entries is the order of the sliders from top to bottom.
const SAmbientSlider kAmbientSliders[6] = {
    TARVO_AMBIENT_SLIDER(Intensity, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Intensität"),
                         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                           "tooltip SelectivePainterAmbientLight Intensity Slider"),
                         0, 200, 25, 0.5f, "stop:0 #1f1f1f, stop:0.5 #4f4f4f, stop:0.75 #8f8f8f, stop:1 #efefef"),
    TARVO_AMBIENT_SLIDER(Softness, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Weichheit"),
                         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                           "tooltip SelectivePainterAmbientLight Softness Slider"),
                         1, 100, 10, 0.5f,
                         "stop:0 #7f7f7f, stop:0.05 #878787, stop:0.11 #6f6f6f, stop:0.18 #8f8f8f, stop:0.26 #676767, "
                         "stop:0.35 #979797, stop:0.45 #5f5f5f, stop:0.56 #9f9f9f, stop:0.68 #575757, "
                         "stop:0.82 #a7a7a7, stop:1 #4f4f4f"),
    TARVO_AMBIENT_SLIDER(Color, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Farbe"),
                         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                           "tooltip SelectivePainterAmbientLight Color Slider"),
                         -100, 100, 10, 0.5f, "stop:0 #3f3f3f, stop:0.5 #4f4f6f, stop:0.75 #4f7f4f, stop:1 #7f3f3f"),
    TARVO_AMBIENT_SLIDER(Shadow, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schatten"),
                         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                           "tooltip SelectivePainterAmbientLight Shadow Slider"),
                         0, 100, 10, 1.0f, "stop:0 #7f7f7f, stop:1 #0f0f0f"),
    TARVO_AMBIENT_SLIDER(Midtone, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Mitteltoene"),
                         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                           "tooltip SelectivePainterAmbientLight Midtone Slider"),
                         0, 100, 10, 1.0f, "stop:0 #5f5f5f, stop:1 #9f9f9f"),
    TARVO_AMBIENT_SLIDER(Light, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichter"),
                         QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                           "tooltip SelectivePainterAmbientLight Light Slider"),
                         0, 100, 10, 1.0f, "stop:0 #7f7f7f, stop:1 #ffffff"),
};
#undef TARVO_AMBIENT_SLIDER

// True when any layer of the selective painter runs.
bool AnyPainterLayerOn()
{
    const HDRMainWindow* w = g_pMainWindow;
    // Every link may be absent: without a main window, a painter or painter data the answer is
    // simply that no layer runs.
    const SSePa_PainterData* data = w && w->m_pSelectivePainter ? w->m_pSelectivePainter->GetPainterData() : nullptr;
    return data && data->CountActiveLayers() > 0;
}

bool LargeScreen()
{
    // Picks the button size of the ambient light message. One long side is enough: 3840 x 2160 is
    // large, 2560 x 1440 is not. Without a primary screen the size is -1 x -1 and counts as small.
    // Qt gives the size in device-independent pixels, so display scaling lowers it.
    const QScreen* screen = QApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    return size.width() >= 3264 || size.height() >= 1836;
}

// The engine flags a tool suspends while it opens.
struct SToolFlags
{
    // The initialisers ask the engine at the moment of construction, so an object of this type is
    // a snapshot. It has to be created before the first flag is changed, or it would hold the
    // suspended values.
    int stencil = MP_GetStencilActive();
    int painter = MP_GetSelectivePainterActive();
    int colour = MP_GetColorModuleActive();
    int editor = MP_GetEditorWindowOpen();
    int toolWindow = MP_GetToolWindowOpen();
};

} // namespace

// ---- building ----

void HDRPostProcessingDockWidget::buildToolGroup(ETool tool)
{
    // Called with one tool at a time; each case fills the group box of that tool and leaves the
    // other groups alone.
    const bool large = GUI::IsLargeScreen();
    const int square = large ? 28 : 22;
    const int openHeight = large ? 40 : 32;
    switch (tool) {
    case eTOOL_STENCIL: {
        auto* row = new QHBoxLayout();
        // The cast is unchecked: the group box must already carry a box layout when this runs. The
        // same holds for the two other groups.
        static_cast<QBoxLayout*>(m_pStencilGroupBox->layout())->addLayout(row);
        m_pStencilOpenButton = new QPushButton(this);
        row->addWidget(m_pStencilOpenButton);
        m_pStencilOpenButton->setText(tr("Korrekturfenster Öffnen"));
        m_pStencilOpenButton->setToolTip(ToolTipText(tr("tooltip Korrekturfenster Öffnen")));
        m_pStencilOpenButton->setFixedHeight(openHeight);
        connect(m_pStencilOpenButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::stencilOpenButtonClicked);
        m_pStencilActiveButton = ToolButton(this, "StencilView", tr("tooltip Stencil an/aus"), QString(), true);
        row->addWidget(m_pStencilActiveButton);
        m_pStencilActiveButton->setFixedSize(square, square);
        m_pStencilActiveButton->setChecked(true);
        // Qt emits clicked for user action but not for setChecked(). The handlers therefore run
        // only on real clicks, and code that sets a button must set the engine flag itself where
        // the two have to agree.
        connect(m_pStencilActiveButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::stencilActiveButtonClicked);
        // The engine's stencil flag keeps its start value.
        break;
    }
    case eTOOL_PAINTER: {
        auto* layout = static_cast<QBoxLayout*>(m_pSelectivePainterGroupBox->layout());
        const int onOff = large ? 29 : 22;
        auto* row = new QHBoxLayout();
        layout->addLayout(row);
        m_pSelectivePainterOptimizerButton = ToolButton(
            this, "SP_optimize", tr("tooltip SelectivePainter Optimizer an/aus"), QString(), true);
        row->addWidget(m_pSelectivePainterOptimizerButton);
        m_pSelectivePainterOptimizerButton->setFixedSize(square, square);
        // Starts hidden and unchecked, but its checked state still counts, since
        // isSelectivePainterOptimize() reports it.
        m_pSelectivePainterOptimizerButton->hide();
        connect(m_pSelectivePainterOptimizerButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::selectivePainterOptimizerButtonClicked);
        m_pSelectivePainterOpenButton = ToolButton(this, "SP_open", tr("tooltip SelectivePainter Öffnen"),
                                                   tr("Lokale Anpassungen öffnen"));
        row->addWidget(m_pSelectivePainterOpenButton);
        m_pSelectivePainterOpenButton->setFixedHeight(openHeight);
        connect(m_pSelectivePainterOpenButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::selectivePainterOpenButtonClicked);
        m_pSelectivePainterActiveButton =
            ToolButton(this, "StencilView", tr("tooltip SelectivePainter an/aus"), QString(), true);
        row->addWidget(m_pSelectivePainterActiveButton);
        m_pSelectivePainterActiveButton->setFixedSize(onOff, onOff);
        m_pSelectivePainterActiveButton->setChecked(true);
        connect(m_pSelectivePainterActiveButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::selectivePainterActiveButtonClicked);

        layout->addSpacing(4);
        // buildTransferButtons() fills the array in the fixed order fusion, image, mask, and the
        // three members below rely on that order.
        GUI::CPushButton* transfer[3] = {};
        buildTransferButtons(this, layout, transfer);
        m_pSelectivePainterTransferFusionButton = transfer[0];
        m_pSelectivePainterTransferImageButton = transfer[1];
        m_pSelectivePainterTransferMaskButton = transfer[2];
        for (GUI::CPushButton* b : transfer)
            b->setFixedHeight(openHeight);
        layout->addSpacing(8);
        buildAmbientLight(m_pSelectivePainterGroupBox, layout);

        m_pSelectivePainterOptimizerButton->setChecked(false);
        m_pSelectivePainterActiveButton->setChecked(true);
        // setChecked() did not reach the click handler, so the engine flag is brought in line with
        // the button here.
        MP_UI_SetSelectivePainterActive(m_pSelectivePainterActiveButton->isChecked() ? 1 : 0);
        break;
    }
    case eTOOL_COLORMODULE: {
        auto* row = new QHBoxLayout();
        static_cast<QBoxLayout*>(m_pColorModuleGroupBox->layout())->addLayout(row);
        m_pColorModuleOpenButton = ToolButton(this, "CM_open", tr("tooltip ColorModule Öffnen"),
                                              QStringLiteral("  ") + tr("ColorModule öffnen"));
        row->addWidget(m_pColorModuleOpenButton);
        m_pColorModuleOpenButton->setFixedHeight(openHeight);
        connect(m_pColorModuleOpenButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::colorModuleOpenButtonClicked);
        m_pColorModuleActiveButton =
            ToolButton(this, "StencilView", tr("tooltip ColorModule an/aus"), QString(), true);
        row->addWidget(m_pColorModuleActiveButton);
        m_pColorModuleActiveButton->setFixedSize(square, square);
        m_pColorModuleActiveButton->setChecked(true);
        connect(m_pColorModuleActiveButton, &QPushButton::clicked, this,
                &HDRPostProcessingDockWidget::colorModuleActiveButtonClicked);
        // The engine flag follows the button from the start.
        m_pColorModuleActiveButton->setChecked(true);
        MP_UI_SetColorModuleActive(m_pColorModuleActiveButton->isChecked() ? 1 : 0);
        break;
    }
    }
}

// Creates the three transfer buttons in one row. The array behind out needs room for three
// pointers. The parent only owns the widgets; the clicks go to this dock whatever the parent is.
void HDRPostProcessingDockWidget::buildTransferButtons(QWidget* parent, QLayout* layout, GUI::CPushButton** out)
{
    static const char* const kIcons[3] = {"SP_Transfer_Fusion", "SP_Transfer_Image", "SP_Transfer_Mask"};
    static const char* const kTips[3] = {QT_TR_NOOP("tooltip SelectivePainter TransferFusion Button"),
                                         QT_TR_NOOP("tooltip SelectivePainter TransferImage Button"),
                                         QT_TR_NOOP("tooltip SelectivePainter TransferMask Button")};
    // Icons, tips and handlers are parallel arrays, and the index also fixes the place in out: 0
    // is fusion, 1 image, 2 mask. A change of order has to be made in all three and in the caller.
    void (HDRPostProcessingDockWidget::*const handlers[3])() = {
        &HDRPostProcessingDockWidget::selectivePainterOpenTransferFusion,
        &HDRPostProcessingDockWidget::selectivePainterOpenTransferImage,
        &HDRPostProcessingDockWidget::selectivePainterOpenTransferMask};
    auto* row = new QHBoxLayout();
    for (int i = 0; i < 3; ++i) {
        GUI::CPushButton* b = ToolButton(parent, kIcons[i], tr(kTips[i]));
        out[i] = b;
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, handlers[i]);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->addLayout(row);
}

// Builds the reset button, the mode list, the on/off button and the six sliders. The steps depend
// on their order, because the final update reads the list and every slider.
void HDRPostProcessingDockWidget::buildAmbientLight(QWidget* group, QLayout* layout)
{
    (void)group;
    auto* box = qobject_cast<QBoxLayout*>(layout);
    const bool large = GUI::IsLargeScreen();
    const int square = large ? 28 : 22;
    const int onOff = large ? 29 : 22;
    auto* row = new QHBoxLayout();
    if (box)
        box->addLayout(row);
    m_pSelectivePainterAmbientLightResetButton =
        ToolButton(this, "ResetHSLBlend", tr("Tooltip SelectivePainterAmbientLight Reset"));
    row->addWidget(m_pSelectivePainterAmbientLightResetButton);
    m_pSelectivePainterAmbientLightResetButton->setFixedSize(square, square);
    // Nothing differs from the defaults yet; UpdateSelectivePainterAmbientLightArea() enables the
    // button once something does.
    m_pSelectivePainterAmbientLightResetButton->setEnabled(false);
    connect(m_pSelectivePainterAmbientLightResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::selectivePainterAmbientLightResetButtonClicked);

    // Item data: the light mode in the high byte, the kind in the low byte
    // (stored as Qt::UserRole, which the readers use).
    m_pSelectivePainterAmbientLightComboBox = new GUI::CComboBox(this);
    QComboBox* combo = m_pSelectivePainterAmbientLightComboBox;
    row->addWidget(combo);
    combo->setToolTip(ToolTipText(tr("Tooltip SelectivePainterAmbientLight Combobox")));
    // The inactive entry has to stay at index 0: the reset selects that index, and both the
    // default check and the hint about missing layers test for it.
    combo->insertItem(combo->count(), QIcon(), tr("Ambient Light: Inaktiv"), 0);
    // A separator takes up an index of its own, so the modes sit at 2, 3, 5 and 6. Readers go by
    // the item data and not by the index.
    combo->insertSeparator(combo->count());
    // The data is split again in getAmbientLightParameters(): 0x303 gives kind 3 with contour 3,
    // and 0x308 below gives kind 3 with contour 8.
    combo->insertItem(combo->count(), QIcon(), tr("Ambient Light: Layer Homogen"), 0x303);
    combo->insertItem(combo->count(), QIcon(), tr("Ambient Light: Layer Konturiert"), 0x308);
    combo->insertSeparator(combo->count());
    combo->insertItem(combo->count(), QIcon(), tr("Ambient Light: Homogen"), 0x102);
    combo->insertItem(combo->count(), QIcon(), tr("Ambient Light: Konturiert"), 0x106);
    combo->setCurrentIndex(0);
    combo->setMaxVisibleItems(10);
    combo->setFixedHeight(large ? 32 : 24);
    // Connected only after filling, because inserting the first item already changes the current
    // index. The handler would then reach the sliders, which are created further down.
    connect(combo, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::selectivePainterAmbientLightComboBoxChanged);

    m_pSelectivePainterAmbientLightActiveButton =
        ToolButton(this, "StencilView", tr("Tooltip SelectivePainterAmbientLight Active"), QString(), true);
    row->addWidget(m_pSelectivePainterAmbientLightActiveButton);
    m_pSelectivePainterAmbientLightActiveButton->setFixedSize(onOff, onOff);
    m_pSelectivePainterAmbientLightActiveButton->setChecked(true);
    connect(m_pSelectivePainterAmbientLightActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::selectivePainterAmbientLightActiveButtonClicked);

    for (const SAmbientSlider& s : kAmbientSliders) {
        auto* slider = new HDRSlider(this, tr(s.title), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"),
                                     s.minimum, s.maximum, s.step, 1, false, QLatin1String(s.groove), false, 1);
        // Stored in the dock's member at once, since the table's readers find the slider only
        // through that member.
        this->*s.slider = slider;
        if (box)
            box->addWidget(slider);
        slider->setToolTip(ToolTipText(tr(s.tip)));
        // The default must be set before resetToDefault() so that the slider starts from the
        // table's value.
        slider->setDefaultValueRel(s.fDefault);
        slider->resetToDefault();
        setSlowKeys(slider);
        // Connected after the reset, so that whatever the slider emits while being set up does not
        // reach the slot.
        connect(slider, &HDRSlider::valueUpdated, this, s.slot);
    }
    // With the list at index 0 and all sliders at their defaults, this hides the sliders and keeps
    // the reset button disabled.
    UpdateSelectivePainterAmbientLightArea();
}

// ---- on/off buttons ----

void HDRPostProcessingDockWidget::stencilActiveButtonClicked()
{
    // When clicked arrives, the button already has its new state. The flag is written before the
    // run is requested so that the run sees it; the two handlers below keep the same order.
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::selectivePainterActiveButtonClicked()
{
    MP_UI_SetSelectivePainterActive(m_pSelectivePainterActiveButton->isChecked() ? 1 : 0);
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::colorModuleActiveButtonClicked()
{
    MP_UI_SetColorModuleActive(m_pColorModuleActiveButton->isChecked() ? 1 : 0);
    requestPostProcessingRun();
}

// Switches the painter on whichever way the optimizer button was toggled. The optimizer's own
// state is not passed on here but is read through isSelectivePainterOptimize().
void HDRPostProcessingDockWidget::selectivePainterOptimizerButtonClicked()
{
    m_pSelectivePainterActiveButton->setChecked(true);
    MP_UI_SetSelectivePainterActive(1);
    requestPostProcessingRun();
}

void HDRPostProcessingDockWidget::selectivePainterLUTButtonClicked()
{
    selectivePainterOptimizerButtonClicked();
}

// ---- opening a tool ----

void HDRPostProcessingDockWidget::stencilOpenButtonClicked()
{
    openTool(eTOOL_STENCIL, false, false);
}

void HDRPostProcessingDockWidget::colorModuleOpenButtonClicked()
{
    openTool(eTOOL_COLORMODULE, false, false);
}

void HDRPostProcessingDockWidget::selectivePainterOpenButtonClicked()
{
    // The undo point comes before the painter opens, so it precedes the changes made there.
    // Transfers enter through selectivePainterOpen() directly and pass this block by.
    if (HDRMainWindow* w = g_pMainWindow) {
        if (w->m_pOptionsWindow && w->m_pOptionsWindow->m_pAutoUndoSelectivePaintCheckBox &&
            w->m_pOptionsWindow->m_pAutoUndoSelectivePaintCheckBox->isChecked())
            w->setUndo();
        w->countStatistic(QStringLiteral("m_iSelectivePaintWindowOpened"), 1);
        w->loadVideo(QStringLiteral("0402_SelectivePainter"));
    }
    selectivePainterOpen(false, false);
}

void HDRPostProcessingDockWidget::selectivePainterOpen(bool transferWindow, bool transferDirect)
{
    // Counts plain openings and transfers alike, and counts before openTool() has checked for a
    // main window.
    ++m_iSelectivePainterOpens;
    openTool(eTOOL_PAINTER, transferWindow, transferDirect);
}

// Runs one tool session: remember the engine flags, suspend them, have the image computed in that
// state, restore flags, show the window, then switch the tool on and take over an accepted result.
// The flags are restored at two different points depending on the tool.
void HDRPostProcessingDockWidget::openTool(ETool tool, bool transferWindow, bool transferDirect)
{
    HDRMainWindow* const w = g_pMainWindow;
    if (!w)
        return;
    // Undo point, usage counter and code (the painter's come with its button).
    if (tool != eTOOL_PAINTER) {
        const bool stencil = tool == eTOOL_STENCIL;
        // Stays null without an options window, in which case no undo point is set.
        const QCheckBox* undo = !w->m_pOptionsWindow ? nullptr
                                : stencil          ? w->m_pOptionsWindow->m_pAutoUndoStencilCheckBox
                                                   : w->m_pOptionsWindow->m_pAutoUndoColorModuleCheckBox;
        if (undo && undo->isChecked())
            w->setUndo();
        w->countStatistic(stencil ? QStringLiteral("m_iStencilWindowOpened") : QStringLiteral("m_iColorModuleOpened"),
                          1);
        w->loadVideo(stencil ? QStringLiteral("0403_SensorCorrection") : QStringLiteral("0433_ColorModule"));
    }

    // The tool's own effect is suspended so that its window sees the image
    // without it.
    const SToolFlags saved;
    // The snapshot above has to be complete before this first setter. Retouch suspends only the
    // stencil; the colour module also suspends itself and marks the editor window open; the
    // painter suspends all three effects.
    MP_UI_SetStencilActive(0);
    MP_UI_SetToolWindowOpen(1);
    if (tool != eTOOL_STENCIL) {
        MP_UI_SetColorModuleActive(0);
        MP_UI_SetEditorWindowOpen(1);
    }
    if (tool == eTOOL_PAINTER)
        MP_UI_SetSelectivePainterActive(0);

    // Kept because the mode may be toggled below; after an accepted session it is compared with
    // the current mode to decide whether to toggle back.
    const bool previewMode = g_Options.m_bPreviewMode;
    if (w->m_pImagePreview)
        w->m_pImagePreview->saveViewState();
    // Retouch works on the preview-size image, the painter at full size.
    if ((tool == eTOOL_STENCIL && !previewMode) || (tool == eTOOL_PAINTER && previewMode))
        w->togglePreviewModeButton();
    else
        requestPostProcessingRun();
    // The run requested above; no input while the tool window is prepared.
    ProcessWorkEvents();
    // The preset previews are stopped while the tool is up and computed anew at the end, in both
    // cases only if the presets dock is visible.
    HDRPresetsDockWidget* const presets = w->m_pPresetsDockWidget;
    if (presets && presets->isVisible())
        presets->stopPreviewCalculation();

    // The image without the tool's effect has been requested by now. Retouch and the colour module
    // get back all the flags they changed before their window opens. The painter gets back only
    // its own, so its window works with the stencil and the colour module still off.
    switch (tool) {
    case eTOOL_STENCIL:
        MP_UI_SetToolWindowOpen(saved.toolWindow);
        MP_UI_SetStencilActive(saved.stencil);
        break;
    case eTOOL_PAINTER:
        MP_UI_SetSelectivePainterActive(saved.painter);
        break;
    case eTOOL_COLORMODULE:
        MP_UI_SetColorModuleActive(saved.colour);
        MP_UI_SetEditorWindowOpen(saved.editor);
        MP_UI_SetStencilActive(saved.stencil);
        MP_UI_SetToolWindowOpen(saved.toolWindow);
        break;
    }
    // Only the value 1 counts as accepted; with any other result the setting is not marked as
    // changed.
    const int accepted = runToolWindow(tool, transferWindow, transferDirect);
    // The rest of the painter's flags, held back until its window has closed.
    if (tool == eTOOL_PAINTER) {
        MP_UI_SetToolWindowOpen(saved.toolWindow);
        MP_UI_SetEditorWindowOpen(saved.editor);
        MP_UI_SetColorModuleActive(saved.colour);
        MP_UI_SetStencilActive(saved.stencil);
    }

    // The opened tool is on afterwards, accepted or not.
    switch (tool) {
    // Button and engine flag are set together because setChecked() does not trigger the click
    // handler. This overrides the remembered flag: a tool that was off before is on now.
    case eTOOL_STENCIL:
        m_pStencilActiveButton->setChecked(true);
        MP_UI_SetStencilActive(1);
        break;
    case eTOOL_PAINTER:
        m_pSelectivePainterActiveButton->setChecked(true);
        MP_UI_SetSelectivePainterActive(1);
        break;
    case eTOOL_COLORMODULE:
        m_pColorModuleActiveButton->setChecked(true);
        MP_UI_SetColorModuleActive(1);
        break;
    }

    // Marks the setting as changed, then refreshes the image in one of two ways. If the painter
    // was opened in preview mode, the mode was switched off above, differs from the remembered one
    // and is toggled back; if the mode never changed, an explicit update is needed.
    if (accepted == 1) {
        if (CPostProcessing* setting = w->m_pCurrentPostProcessing)
            setting->m_bChanged = true;
        if (g_Options.m_bPreviewMode != previewMode)
            w->togglePreviewModeButton();
        else
            w->updateCurrentPostProcessing();
    }
    // Counterpart of saveViewState() above; it comes last so that mode switches during the session
    // do not decide the final view.
    if (w->m_pImagePreview)
        w->m_pImagePreview->restoreViewState();
    if (presets && presets->isVisible())
        presets->refreshPresetPreviews(true);
}

// Shows the window of the tool and returns 1 when the result is to be taken over. A tool that does
// not exist gives 0. The main window must exist, which openTool() has checked.
int HDRPostProcessingDockWidget::runToolWindow(ETool tool, bool transferWindow, bool transferDirect)
{
    HDRMainWindow* const w = g_pMainWindow;
    switch (tool) {
    case eTOOL_STENCIL: {
        if (!w->m_pStencilPainter)
            return 0;
        int width = 0, height = 0;
        unsigned short* image = w->getPostProcessedImage(&width, &height);
        return w->m_pStencilPainter->Show(image, width, height) ? 1 : 0;
    }
    case eTOOL_COLORMODULE:
        return w->m_pColorModule ? w->m_pColorModule->Show() : 0;
    case eTOOL_PAINTER:
        break;
    }
    if (!w->m_pSelectivePainter)
        return 0;
    // An ordinary opening, with no mask description handed over.
    if (!transferWindow)
        return w->m_pSelectivePainter->Show(-1);
    // Filled by transferToPainter() just before. If it is empty, the painter is not shown, and the
    // 1 makes openTool() finish as after an accepted window, including the return to the former
    // preview mode.
    const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
    if (!buffer.data || buffer.width <= 0 || buffer.height <= 0)
        return 1;
    // 48 bits are three 16-bit channels per pixel; any other depth is treated as a grey mask. This
    // matches the 48 and 16 that transferToPainter() requests.
    const int kind = buffer.bpp == 48 ? SelectivePainterTransfer::CTransfer::eIMAGE
                                      : SelectivePainterTransfer::CTransfer::eMASK;
    const CSePa_MaskDescription description = w->m_pSelectivePainter->GetTransfer()->Show(
        kind, reinterpret_cast<const unsigned short*>(buffer.data), QSize(buffer.width, buffer.height), 55,
        transferDirect);
    // The painter opens only if the transfer window produced a valid description. Otherwise the
    // result is 1, with the same effect as for an empty buffer.
    return description.isValid() ? w->m_pSelectivePainter->Show(55, description) : 1;
}

// ---- transfers ----

void HDRPostProcessingDockWidget::selectivePainterOpenTransferFusion()
{
    // The first argument selects the fusion result instead of the displayed image, the second asks
    // for a grey mask instead of colour.
    transferToPainter(true, false);
}

void HDRPostProcessingDockWidget::selectivePainterOpenTransferImage()
{
    transferToPainter(false, false);
}

void HDRPostProcessingDockWidget::selectivePainterOpenTransferMask()
{
    transferToPainter(false, true);
}

// Copies the chosen image into the engine's paint buffer and then opens the painter, whose
// transfer step in runToolWindow() reads the buffer again. The buffer is the only link between the
// two.
void HDRPostProcessingDockWidget::transferToPainter(bool fusionResult, bool mask)
{
    HDRMainWindow* const w = g_pMainWindow;
    if (!w)
        return;
    const bool previewMode = g_Options.m_bPreviewMode;
    // Preview mode is left before the image is fetched, so that pixels and size come from the
    // image outside that mode.
    if (previewMode)
        w->togglePreviewModeButton();
    int width = 0, height = 0;
    const unsigned short* image = fusionResult ? w->getFusionResult(&width, &height)
                                               : w->getDisplayedImage(&width, &height);
    // Nothing is offered without an image or when the buffer could not be had
    // (an older buffer is never offered in its place).
    bool filled = false;
    if (image && width > 0 && height > 0) {
        // The call reports nothing here, so success is judged from the record read back: it needs
        // data and exactly the requested size.
        MP_UI_AllocPaintBuffer(width, height, mask ? 16 : 48);
        const MP_PaintBufferRecord buffer = MP_GetPaintBuffer();
        if (buffer.data && buffer.width == width && buffer.height == height) {
            // A mask takes one 16-bit value per pixel, a colour image six bytes. 4000 x 3000
            // pixels thus need 24,000,000 or 72,000,000 bytes. The size_t casts come before the
            // multiplication because 20000 x 20000 x 6 would already exceed a 32-bit int.
            if (mask)
                MP_ConvertRGB48ToGrey16(image, reinterpret_cast<unsigned short*>(buffer.data), width, height);
            else
                std::memcpy(buffer.data, image, size_t(width) * size_t(height) * 6);
            filled = true;
        }
    }
    // Only after the pixels are copied may the mode change back. openTool() then starts from the
    // user's own mode and can return to it after the session.
    if (g_Options.m_bPreviewMode != previewMode)
        w->togglePreviewModeButton();
    if (filled)
        selectivePainterOpen(true, true);
}

// ---- ambient light ----

void HDRPostProcessingDockWidget::selectivePainterAmbientLightComboBoxChanged(int index)
{
    // A hint only: the chosen mode stays selected and takes effect below even if no painter layer
    // is on.
    if (index > 0 && !AnyPainterLayerOn()) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Ambient Light Aktivierung"),
                          tr("Ambient Light Aktivierung Text"), QString(), tr("Ok"));
        box.setStyleSheet(LargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                        : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
    }
    ambientLightChanged();
}

void HDRPostProcessingDockWidget::selectivePainterAmbientLightResetButtonClicked()
{
    GUI::SetCurrentIndex(m_pSelectivePainterAmbientLightComboBox, 0, true);
    m_pSelectivePainterAmbientLightActiveButton->setChecked(true);
    for (const SAmbientSlider& s : kAmbientSliders) {
        HDRSlider* slider = this->*s.slider;
        // Without the blocker each slider could trigger its slot during the reset. The single
        // ambientLightChanged() at the end covers all six.
        const QSignalBlocker block(slider);
        slider->resetToDefault();
    }
    ambientLightChanged();
}

void HDRPostProcessingDockWidget::selectivePainterAmbientLightActiveButtonClicked()
{
    // Unlike the tools' on/off buttons this sets no engine flag; the state is picked up through
    // getAmbientLightParameters().
    ambientLightChanged();
}

// Common end of the list, the on/off button and the reset: a new run including the presets, then
// the visible controls.
void HDRPostProcessingDockWidget::ambientLightChanged()
{
    requestPostProcessingWithPresets();
    UpdateSelectivePainterAmbientLightArea();
}

void HDRPostProcessingDockWidget::UpdateSelectivePainterAmbientLightArea()
{
    // The list is missing until the group has been built. Once it exists, the sliders must exist
    // too, because they are read without a check.
    if (!m_pSelectivePainterAmbientLightComboBox)
        return;
    // Defaults means the inactive entry and all six sliders in place. The on/off button is left
    // out, so switching it off alone does not enable the reset.
    bool atDefaults = m_pSelectivePainterAmbientLightComboBox->currentIndex() == 0;
    for (const SAmbientSlider& s : kAmbientSliders) {
        const HDRSlider* slider = this->*s.slider;
        // The tolerance absorbs float rounding: with a default of 0.5, a value of 0.5004 still
        // counts as default and 0.502 does not.
        atDefaults = atDefaults && std::fabs(slider->valueRel() - slider->defaultValueRel()) <= 0.001f;
    }
    m_pSelectivePainterAmbientLightResetButton->setEnabled(!atDefaults);
    // Choosing a mode reveals the sliders. Going back to the inactive entry hides them only if
    // none has been moved; otherwise they stay visible together with the enabled reset button.
    for (const SAmbientSlider& s : kAmbientSliders)
        (this->*s.slider)->setVisible(!atDefaults);
}

// Translates the controls into engine parameters. Any output pointer may be null and is then
// skipped.
void HDRPostProcessingDockWidget::getAmbientLightParameters(int* active, int* kind, int* contour, float* intensity,
                                                            float* softness, float* colour, float* shadows,
                                                            float* midtones, float* lights) const
{
    // Before the group is built there are no controls to read, so the interface's base version
    // answers.
    if (!m_pSelectivePainterAmbientLightComboBox) {
        IPostProcessingDock::getAmbientLightParameters(active, kind, contour, intensity, softness, colour, shadows,
                                                       midtones, lights);
        return;
    }
    // The inactive entry carries 0 and so gives kind 0 and contour 0, while active still reports
    // only the button. For 0x106 the kind is 1 and the contour 6.
    const int data = m_pSelectivePainterAmbientLightComboBox->currentData(Qt::UserRole).toInt();
    const int contourValue = data & 0xFF;
    const float i = m_pSelectivePainterAmbientLightIntensitySlider->valueRel();
    const float s = m_pSelectivePainterAmbientLightSoftnessSlider->valueRel();
    const float c = m_pSelectivePainterAmbientLightColorSlider->valueRel();
    if (active)
        *active = m_pSelectivePainterAmbientLightActiveButton->isChecked() ? 1 : 0;
    if (kind)
        *kind = (data >> 8) & 0xFF;
    if (contour)
        *contour = contourValue;
    // A power curve gives fine control at the low end, and the contour raises the result by 5 %
    // per unit. At the default 0.5 the base is 0.875 to the power 2.15, about 0.75, times 1.1 is
    // about 0.83. Contour 3 makes it about 0.95, contour 8 about 1.16.
    if (intensity)
        *intensity = std::pow(1.75f * i, 2.15f) * 1.1f * (float(contourValue) * 0.05f + 1.0f);
    // Maps 0 to 1 onto 0.08 to 1.0, so the softness never reaches zero. The default 0.5 gives
    // about 0.41.
    if (softness)
        *softness = std::pow(s, 1.5f) * 0.92f + 0.08f;
    // Turns the relative 0 to 1 into -1 to 1, with the default 0.5 at 0.
    if (colour)
        *colour = 2.0f * c - 1.0f;
    // Shadows, midtones and lights pass through unscaled; their default of 1.0 is the upper end of
    // the slider.
    if (shadows)
        *shadows = m_pSelectivePainterAmbientLightShadowSlider->valueRel();
    if (midtones)
        *midtones = m_pSelectivePainterAmbientLightMidtoneSlider->valueRel();
    if (lights)
        *lights = m_pSelectivePainterAmbientLightLightSlider->valueRel();
}

// ---- the main window's resets ----

void HDRPostProcessingDockWidget::checkColorModuleActiveButton()
{
    // Sets only the button, if it has been built. No click is emitted, so the engine flag is not
    // written and no run is requested.
    if (m_pColorModuleActiveButton)
        m_pColorModuleActiveButton->setChecked(true);
}

bool HDRPostProcessingDockWidget::isSelectivePainterOptimize() const
{
    // Also false while the painter group has not been built.
    return m_pSelectivePainterOptimizerButton && m_pSelectivePainterOptimizerButton->isChecked();
}

// Puts both buttons back to the state they have after building: optimizer off, painter on. As
// above, this changes neither the engine flag nor the image.
void HDRPostProcessingDockWidget::resetSelectivePainterButtons()
{
    if (m_pSelectivePainterOptimizerButton)
        m_pSelectivePainterOptimizerButton->setChecked(false);
    if (m_pSelectivePainterActiveButton)
        m_pSelectivePainterActiveButton->setChecked(true);
}
