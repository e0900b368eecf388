/*
 * Keeps an ordered stack of colour layers in a scrolling panel and turns clicks, shortcuts, colour
 * picks and layer files into changes to it. A layer is addressed by its position in m_vecLayers,
 * and it carries the same number in m_iIdx and sends it with its move and remove signals, so a
 * change of order must be followed by Renumber and RelayoutLayers. Slots edit the layer's settings
 * and then emit SigUpdate with flags for what has to be redone, either directly or through the
 * layer's own signal, which OnUpdate passes on. UpdateControls brings buttons, colour images and
 * the picking lock in line with that state. A layer file is checked completely before the present
 * layers are cleared.
 */
#include "gui/tools/colormodule/cm_color_controls.h"

#include "foundation/color_module_statics.h"
#include "foundation/file_guard.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/colormodule/cm_color_image.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSettings>
#include <QShortcut>
#include <QSignalMapper>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace ColorModule {

namespace {

// A layer file holds ten groups of 27 short values.
constexpr qint64 kLayerFileMaxBytes = 1 << 20;

// Stores the text if the caller gave a place for it and returns false in either case, so a failing
// check can report and leave in one return statement.
bool LayerFileError(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

void ReportFileProblem(QWidget* parent, const QString& title, const QString& text)
{
    GUI::LogLine(QStringLiteral("ColorModule -> ") + text);
    // This is a free function without a tr() of its own, so the class context is named explicitly
    // to find the button text among that class's translations.
    GUI::Warning(parent, title, text, QCoreApplication::translate("ColorModule::CColorControls", "Ok"), true);
}

// Listens for range changes because a remembered scroll position only has meaning for the content
// height it was taken at.
CScrollArea::CScrollArea(QWidget* parent) : GUI::CScrollArea(parent, true)
{
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CScrollArea::VerticalRangeChanged);
}

void CScrollArea::VerticalRangeChanged(int /*iMin*/, int /*iMax*/)
{
    // -1 marks "nothing remembered"; RestoreScrollPos then leaves the bar where it is.
    m_iScrollPos = -1;
}

// Puts the bar back to the position UpdateControls saved when it locked the panel. The position is
// not used up, so it serves both the lock and the later unlock unless the range changes in
// between.
void CScrollArea::RestoreScrollPos()
{
    if (m_iScrollPos < 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (m_iScrollPos >= bar->minimum() && m_iScrollPos <= bar->maximum() && m_iScrollPos != bar->value())
        bar->setValue(m_iScrollPos);
}

CColorControls::CColorControls(CColorModule* owner, QWidget* parent)
    : CControlBase<CScrollArea>(owner, true, parent)
{
    setObjectName(QStringLiteral("ColorControls"));
    // The width is fixed by screen class: 380 + 250 = 630 on a large screen, 530 on a medium one
    // and 460 otherwise.
    setFixedWidth(380 + (GUI::IsLargeScreen() ? 250 : GUI::IsMediumScreen() ? 150 : 80));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A permanently visible bar keeps the usable width the same whether or not the layers fit the
    // height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContent = new QWidget(this);
    m_pContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(m_pContent);
    m_pLayerLayout = new QVBoxLayout;
    column->addLayout(m_pLayerLayout);
    column->addSpacing(10);
    // Builds one button of the panel. The tip arrives as an untranslated key marked with
    // QT_TR_NOOP and is translated here by tr(). The width factor applies after screen scaling: if
    // 76 scales to 76, a factor of 2.5 gives a minimum width of 190.
    auto button = [this](const QString& text, const char* icon, const char* tip, double widthFactor) {
        auto* b = new GUI::CPushButton(text, m_pContent);
        b->setMinimumWidth(int(GUI::ScaleToScreen(76) * widthFactor));
        b->setFixedHeight(GUI::ScaleToScreen(34));
        b->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        b->setToolTip(QStringLiteral("<H4><p>") + tr(tip) + QStringLiteral("</p></H4><p></p>"));
        return b;
    };
    m_pAddLayerButton = button(tr("Add Layer"), "CM_NewLayer", QT_TR_NOOP("tooltip Color Adjust Window Add Layer"), 2.5);
    m_pSaveLayersButton =
        button(tr("Save Layer Settings"), "CM_save_layers", QT_TR_NOOP("tooltip Color Adjust Window Save Layer Settings"), 1.0);
    m_pLoadLayersButton =
        button(tr("Load Layer Settings"), "CM_load_layers", QT_TR_NOOP("tooltip Color Adjust Window Load Layer Settings"), 1.0);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(m_pAddLayerButton);
    column->addLayout(addRow);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pSaveLayersButton);
    fileRow->addWidget(m_pLoadLayersButton);
    column->addLayout(fileRow);
    // The expanding spacer takes up spare height, so layers and buttons stay together at the top.
    column->addItem(new QSpacerItem(1, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
    setWidget(m_pContent);
    setWidgetResizable(true);
    connect(m_pAddLayerButton, &QPushButton::clicked, this, &CColorControls::OnAddLayer);
    connect(m_pSaveLayersButton, &QPushButton::clicked, this, &CColorControls::OnSaveLayerSettings);
    connect(m_pLoadLayersButton, &QPushButton::clicked, this, &CColorControls::OnLoadLayerSettings);
    // Sets the starting state of the buttons: with no layers yet, saving is disabled.
    UpdateControls(0);
}

CColorControls::~CColorControls()
{
    // Removes the layers through RemoveLayer while the vector and the layout still exist, instead
    // of leaving them to the QObject parent, which would delete them after these members are gone.
    while (LayerCount() > 0)
        RemoveLayer(LayerCount() - 1);
}

// Appends a layer with its default settings and wires its signals. Returns false without any
// change once kMaxLayers is reached. It neither opens the layer nor emits SigUpdate; both are left
// to the caller.
bool CColorControls::AddLayer()
{
    if (LayerCount() >= kMaxLayers)
        return false;
    auto* layer = new CColorLayer(this);
    layer->m_pOwner = this;
    connect(layer, &CColorLayer::SigUpdate, this, &CColorControls::OnUpdate);
    connect(layer, &CColorLayer::SigRemoveLayer, this, &CColorControls::OnRemoveLayer);
    connect(layer, &CColorLayer::SigMoveUp, this, &CColorControls::OnMoveLayerUp);
    connect(layer, &CColorLayer::SigMoveDown, this, &CColorControls::OnMoveLayerDown);
    m_vecLayers.push_back(layer);
    // The number is assigned before the layer is shown, since its signals and its settings group
    // are used by callers right after this returns.
    Renumber();
    RelayoutLayers();
    return true;
}

// Restores the rule that m_vecLayers[i]->m_iIdx == i. Call it after every insertion, removal or
// swap, or the next signal from a layer would act on a neighbour.
void CColorControls::Renumber()
{
    for (size_t i = 0; i < m_vecLayers.size(); ++i)
        m_vecLayers[i]->m_iIdx = int(i);
}

// Takes the layer out of the vector first, so that RelayoutLayers does not put it back, and
// deletes it last. An index out of range changes nothing and returns false. No SigUpdate is
// emitted, which lets Clear remove many layers quietly.
bool CColorControls::RemoveLayer(int i)
{
    if (i < 0 || i >= LayerCount())
        return false;
    CColorLayer* layer = m_vecLayers[size_t(i)];
    // Cuts the connections made from this layer's signals, so nothing it emits during its removal
    // reaches the slots here.
    disconnect(layer, nullptr, nullptr, nullptr);
    m_vecLayers.erase(m_vecLayers.begin() + i);
    Renumber();
    RelayoutLayers();
    delete layer;
    return true;
}

// Swaps the pointers only. Both layers keep their old m_iIdx and place on screen until the caller
// runs Renumber and RelayoutLayers.
bool CColorControls::SwapLayers(int a, int b)
{
    if (a < 0 || b < 0 || a >= LayerCount() || b >= LayerCount())
        return false;
    std::swap(m_vecLayers[size_t(a)], m_vecLayers[size_t(b)]);
    return true;
}

bool CColorControls::MoveLayerUp(int i)
{
    // The bounds check in SwapLayers covers the top layer: moving layer 0 up asks for -1 and 0 and
    // returns false.
    if (!SwapLayers(i - 1, i))
        return false;
    Renumber();
    RelayoutLayers();
    NudgePointerAfterMove();
    return true;
}

bool CColorControls::MoveLayerDown(int i)
{
    // For the last of three layers this asks for 2 and 3; 3 equals LayerCount(), so nothing moves.
    if (!SwapLayers(i, i + 1))
        return false;
    Renumber();
    RelayoutLayers();
    NudgePointerAfterMove();
    return true;
}

void CColorControls::NudgePointerAfterMove()
{
    // Shared by both moves and kept for the program's run.
    static bool s_bDown = true;
    // The direction alternates between 1 and -1, so repeated moves cancel out instead of letting
    // the pointer wander.
    GUI::NudgePointer(s_bDown ? 1 : -1);
    s_bDown = !s_bDown;
}

// Rebuilds the layout from m_vecLayers, which is the only source of the order on screen.
void CColorControls::RelayoutLayers()
{
    m_pLayerLayout->invalidate();
    // takeAt hands ownership of the item to the caller, so it must be deleted here. Deleting a
    // layout item does not delete the widget it refers to, so the layers survive and can be added
    // again below.
    while (QLayoutItem* item = m_pLayerLayout->takeAt(0)) {
        item->invalidate();
        delete item;
    }
    for (CColorLayer* layer : m_vecLayers)
        m_pLayerLayout->addWidget(layer, 0, Qt::AlignLeft);
    m_pLayerLayout->update();
}

void CColorControls::showEvent(QShowEvent* event)
{
    if (g_pMainWindow != nullptr)
        g_pMainWindow->setGreenButtonStyle(m_pAddLayerButton);
    CControlBase<CScrollArea>::showEvent(event);
}

void CColorControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

// Opens the new layer only if one was really added; at the limit, back() would be an older layer.
void CColorControls::OnAddLayer()
{
    if (AddLayer())
        m_vecLayers.back()->Open();
    UpdateControls(0);
}

void CColorControls::OnSCNewLayer()
{
    OnAddLayer();
}

// Asks for confirmation first, and reports an update only if a layer was really removed.
void CColorControls::OnRemoveLayer(int iIdx)
{
    if (!GUI::SecurityQuery(this, tr("Layer löschen"), tr("Soll dieser Layer wirklich gelöscht werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    if (RemoveLayer(iIdx))
        emit SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM);
    UpdateControls(0);
}

void CColorControls::OnMoveLayerUp(int iIdx)
{
    if (MoveLayerUp(iIdx))
        emit SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM);
}

void CColorControls::OnMoveLayerDown(int iIdx)
{
    if (MoveLayerDown(iIdx))
        emit SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM);
}

// Empties the panel and also forgets the copied layer settings, so nothing can be pasted from
// before the call. Emits no update; LoadLayerFile does so itself after loading.
void CColorControls::Clear()
{
    while (LayerCount() > 0)
        RemoveLayer(LayerCount() - 1);
    UpdateControls(0);
    m_sClipboard = SColorLayerSettings();
    m_bClipboardValid = false;
}

// Bounds-checked access: an index out of range yields nullptr, which the callers here test for.
CColorLayer* CColorControls::Layer(int i) const
{
    return i >= 0 && i < LayerCount() ? m_vecLayers[size_t(i)] : nullptr;
}

std::vector<SColorLayerSettings> CColorControls::GetLayerSettings() const
{
    std::vector<SColorLayerSettings> out;
    out.reserve(m_vecLayers.size());
    for (const CColorLayer* layer : m_vecLayers)
        out.push_back(layer->m_sSettings);
    return out;
}

// An unknown index yields default settings, so the result alone does not tell whether the layer
// exists.
SColorLayerSettings CColorControls::GetLayerSettings(int iIdx) const
{
    const CColorLayer* layer = Layer(iIdx);
    return layer != nullptr ? layer->m_sSettings : SColorLayerSettings();
}

// Returns the first open layer from the top of the list, or nullptr when none is open.
CColorLayer* CColorControls::OpenLayer() const
{
    for (CColorLayer* layer : m_vecLayers)
        if (layer->m_bOpen)
            return layer;
    return nullptr;
}

// Gate for the shortcuts that make sense only on a layer switched on. An open but inactive layer
// gives nullptr, and layers behind it are not searched.
CColorLayer* CColorControls::ActiveOpenLayer() const
{
    CColorLayer* layer = OpenLayer();
    return layer != nullptr && layer->m_sSettings.m_bActive ? layer : nullptr;
}

bool CColorControls::IsModifiedMaskShown() const
{
    const CColorLayer* layer = OpenLayer();
    return layer != nullptr && layer->m_sSettings.m_bActive && layer->m_sSettings.m_bShowModifiedMask;
}

bool CColorControls::IsPickingSrcColor() const
{
    return std::any_of(m_vecLayers.begin(), m_vecLayers.end(), [](const CColorLayer* l) { return l->m_bPickSrc; });
}

bool CColorControls::IsPickingDstColor() const
{
    return std::any_of(m_vecLayers.begin(), m_vecLayers.end(), [](const CColorLayer* l) { return l->m_bPickDst; });
}

void CColorControls::StopPicking()
{
    for (CColorLayer* layer : m_vecLayers)
        layer->StopPicking();
}

// Refreshes the layers first and then the panel's own buttons and lock. The background and image
// of an open layer's colour image are rebuilt only when flags holds eUPDATE_COLOR_IMAGES; handle
// and drag are handled on each call.
void CColorControls::UpdateControls(unsigned flags)
{
    for (size_t i = 0; i < m_vecLayers.size(); ++i) {
        CColorLayer* layer = m_vecLayers[i];
        if (layer->m_bOpen && layer->m_pColorImage != nullptr) {
            bool changed = layer->m_pColorImage->UpdateActiveHandle();
            // The call stands left of || on purpose: the other way round, an earlier true would
            // skip it and its side effects. The same holds for the two calls below.
            changed = layer->m_pColorImage->ApplyDrag() || changed;
            if ((flags & eUPDATE_COLOR_IMAGES) != 0) {
                changed = layer->m_pColorImage->UpdateBackgroundImage() || changed;
                changed = layer->m_pColorImage->UpdateImage() || changed;
            }
            if (changed)
                layer->m_pColorImage->update();
        }
        layer->UpdateControls();
    }
    m_pAddLayerButton->setEnabled(LayerCount() < kMaxLayers);
    m_pSaveLayersButton->setEnabled(LayerCount() > 0);
    m_pLoadLayersButton->setEnabled(true);
    const bool picking = IsPickingSrcColor() || IsPickingDstColor();
    // The panel is locked only while a source or destination pick is running and
    // m_bLockWhilePicking is set.
    const bool enabled = !(m_bLockWhilePicking && picking);
    if (enabled != isEnabled()) {
        // The position is read before setEnabled, since the change of state may move the bar. It
        // is saved only on locking; unlocking goes back to that same value.
        if (!enabled)
            m_iScrollPos = verticalScrollBar()->value();
        setEnabled(enabled);
        RestoreScrollPos();
    }
}

void CColorControls::CleanUpColorImages()
{
    for (CColorLayer* layer : m_vecLayers)
        if (layer->m_pColorImage != nullptr)
            layer->m_pColorImage->DeInit();
}

void CColorControls::InitShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    auto* mapper = new QSignalMapper(this);
    connect(mapper, &QSignalMapper::mappedInt, this, &CColorControls::OnSCOpenLayer);
    // Shortcut names count from 1 but map to indices from 0: "openLayer1" opens layer 0. A name
    // for which the manager returns no shortcut is skipped, and the others still work.
    for (int i = 0; i < kMaxLayers; ++i) {
        QShortcut* sc = manager->CreateShortcut(this, QStringLiteral("openLayer%1").arg(i + 1), 0);
        if (sc == nullptr)
            continue;
        mapper->setMapping(sc, i);
        connect(sc, &QShortcut::activated, mapper, qOverload<>(&QSignalMapper::map));
    }
    // Pairs a shortcut name with its slot. A new action needs only a row here and a slot without
    // parameters.
    const struct
    {
        const char* action;
        void (CColorControls::*slot)();
    } actions[] = {
        {"newLayer", &CColorControls::OnSCNewLayer},
        {"deleteLayer", &CColorControls::OnSCDeleteLayer},
        {"pickSourceColor", &CColorControls::OnSCPickSourceColor},
        {"pickDestinationColor", &CColorControls::OnSCPickDestinationColor},
        {"invertSelection", &CColorControls::OnSCInvertSelection},
        {"copyToClipboard", &CColorControls::OnSCCopy},
        {"pasteFromClipboard", &CColorControls::OnSCPaste},
        {"showMask", &CColorControls::OnSCShowMask},
        {"saveMask", &CColorControls::OnSCSaveMask},
        {"resetLayer", &CColorControls::OnSCResetLayer},
        {"moveLayerUp", &CColorControls::OnSCMoveLayerUp},
        {"moveLayerDown", &CColorControls::OnSCMoveLayerDown},
    };
    for (const auto& a : actions)
        if (QShortcut* sc = manager->CreateShortcut(this, QLatin1String(a.action), 0))
            connect(sc, &QShortcut::activated, this, a.slot);
}

// Takes the colour picked in the image for the layer whose m_bPickSrc is set. The first pick also
// activates the layer and gives it a starting destination; later picks replace the source only.
void CColorControls::OnSetSrcColor(const QColor& color, const QPointF& pos)
{
    auto it = std::find_if(m_vecLayers.begin(), m_vecLayers.end(), [](const CColorLayer* l) { return l->m_bPickSrc; });
    if (it != m_vecLayers.end()) {
        CColorLayer* layer = *it;
        SColorLayerSettings& s = layer->m_sSettings;
        if (s.m_bSrcFirstSet) {
            s.SetSrcColor(color, pos);
            // On the first pick the reset values are set after the colour, so the call sees the
            // new one. On later picks it runs before SetSrcColor and sees the colour about to be
            // replaced.
            layer->SetSrcResetValues();
            s.m_bActive = true;
            if (s.m_bDstFirstSet) {
                // NaN must be tested first because std::clamp would pass it through. So a NaN hue
                // becomes 0, 1.2 becomes 1 and 0.4 stays 0.4.
                s.m_fDstHue = std::isnan(s.m_fSrcHue) ? 0.0f : std::clamp(s.m_fSrcHue, 0.0f, 1.0f);
                s.m_fDstSat = std::isnan(s.m_fSrcSat) ? 0.0f : std::clamp(s.m_fSrcSat, 0.0f, 1.0f);
                s.m_fDstVal = std::isnan(s.m_fSrcVal) ? 0.0f : std::clamp(s.m_fSrcVal, 0.0f, 1.0f);
                layer->SetDstResetValues();
                // The destination now counts as set, so the next destination pick takes the
                // later-pick branch in OnSetDstColor.
                s.m_bDstFirstSet = false;
            }
            s.m_bSrcFirstSet = false;
        } else {
            layer->SetSrcResetValues();
            s.SetSrcColor(color, pos);
        }
    }
    // Picking ends and an update goes out even if no layer was waiting for a colour.
    StopPicking();
    emit SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_COLOR_IMAGES | eUPDATE_HISTOGRAM | eUPDATE_MASK);
}

// Counterpart of OnSetSrcColor with the same order of reset values and colour, but it neither
// activates the layer nor touches the source.
void CColorControls::OnSetDstColor(const QColor& color, const QPointF& pos)
{
    auto it = std::find_if(m_vecLayers.begin(), m_vecLayers.end(), [](const CColorLayer* l) { return l->m_bPickDst; });
    if (it != m_vecLayers.end()) {
        CColorLayer* layer = *it;
        SColorLayerSettings& s = layer->m_sSettings;
        if (s.m_bDstFirstSet) {
            s.SetDstColor(color, pos);
            layer->SetDstResetValues();
            s.m_bDstFirstSet = false;
        } else {
            layer->SetDstResetValues();
            s.SetDstColor(color, pos);
        }
    }
    StopPicking();
    emit SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_COLOR_IMAGES | eUPDATE_HISTOGRAM | eUPDATE_MASK);
}

void CColorControls::OnSCOpenLayer(int iIdx)
{
    // Pressing the shortcut of a layer that is already open closes it; a number without a layer
    // does nothing.
    if (CColorLayer* layer = Layer(iIdx))
        layer->OnOpen(!layer->m_bOpen);
}

void CColorControls::OnSCDeleteLayer()
{
    if (CColorLayer* layer = OpenLayer())
        OnRemoveLayer(layer->m_iIdx);
}

void CColorControls::OnSCPickSourceColor()
{
    // Uses OpenLayer rather than ActiveOpenLayer because the first source pick is what switches a
    // layer on; requiring an active layer would block it.
    CColorLayer* layer = OpenLayer();
    if (layer == nullptr || layer->m_bPickSrc)
        return;
    // Ends a running pick in any layer before the flag is set below, as OnSetSrcColor serves only
    // the first layer it finds picking.
    StopPicking();
    if (m_pOwner != nullptr && m_pOwner->m_pAbortShortcut != nullptr && !m_pOwner->m_pAbortShortcut->isEnabled())
        m_pOwner->m_pAbortShortcut->setEnabled(true);
    layer->m_bPickSrc = true;
    emit layer->SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM | eUPDATE_MASK);
}

void CColorControls::OnSCPickDestinationColor()
{
    CColorLayer* layer = ActiveOpenLayer();
    if (layer == nullptr || layer->m_bPickDst)
        return;
    StopPicking();
    if (m_pOwner != nullptr && m_pOwner->m_pAbortShortcut != nullptr && !m_pOwner->m_pAbortShortcut->isEnabled())
        m_pOwner->m_pAbortShortcut->setEnabled(true);
    layer->m_bPickDst = true;
    if (m_pOwner != nullptr && m_pOwner->m_pImageControls != nullptr)
        m_pOwner->m_pImageControls->m_pImage->m_bColorWheelMode = true;
    emit layer->SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM | eUPDATE_MASK);
}

void CColorControls::OnSCInvertSelection()
{
    if (CColorLayer* layer = ActiveOpenLayer()) {
        layer->m_sSettings.m_bInverted = !layer->m_sSettings.m_bInverted;
        emit layer->SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_COLOR_IMAGES | eUPDATE_HISTOGRAM |
                              eUPDATE_MASK);
    }
}

void CColorControls::OnSCCopy()
{
    if (CColorLayer* layer = ActiveOpenLayer()) {
        m_sClipboard = layer->m_sSettings;
        m_bClipboardValid = true;
        // No flags, as copying changes no pixels; the signal still goes out so that listeners can
        // refresh.
        emit layer->SigUpdate(0);
    }
}

void CColorControls::OnSCPaste()
{
    if (CColorLayer* layer = ActiveOpenLayer())
        layer->OnPaste();
}

void CColorControls::OnSCShowMask()
{
    if (CColorLayer* layer = ActiveOpenLayer()) {
        bool& shown = layer->m_sSettings.m_bShowModifiedMask;
        shown = !shown;
        // Showing the mask asks for the mask to be updated, while hiding it only needs a repaint.
        emit layer->SigUpdate(shown ? unsigned(eUPDATE_MASK) : unsigned(eUPDATE_REPAINT));
    }
}

void CColorControls::OnSCSaveMask()
{
    if (CColorLayer* layer = ActiveOpenLayer())
        emit layer->SigSaveModifiedMask();
}

void CColorControls::OnSCResetLayer()
{
    if (CColorLayer* layer = ActiveOpenLayer())
        layer->OnReset();
}

void CColorControls::OnSCMoveLayerUp()
{
    if (CColorLayer* layer = OpenLayer())
        emit layer->SigMoveUp(layer->m_iIdx);
}

void CColorControls::OnSCMoveLayerDown()
{
    if (CColorLayer* layer = OpenLayer())
        emit layer->SigMoveDown(layer->m_iIdx);
}

// Writes the layer count under "Layer" and then one group per layer, named by the layer itself.
// tLoad relies on this arrangement and on the same group names.
void CColorControls::tSave(QSettings& settings) const
{
    GUI::LogLine(QStringLiteral("ColorModule::CColorControls::tSave()"));
    settings.setValue(QStringLiteral("Layer"), LayerCount());
    for (const CColorLayer* layer : m_vecLayers) {
        const QString group = layer->GetGroupName();
        if (group.isEmpty())
            continue;
        settings.beginGroup(group);
        layer->m_sSettings.Save(settings);
        settings.endGroup();
    }
}

// Replaces the present layers by those in the settings and returns how many values had to be
// corrected; 0 means everything was taken as stored.
int CColorControls::tLoad(QSettings& settings)
{
    GUI::LogLine(QStringLiteral("ColorModule::CColorControls::tLoad()"));
    Clear();
    int fixed = 0;
    bool ok = false;
    // Reading through a string accepts text and number alike. A missing key reads as 0 and is no
    // correction, "abc" gives no layers and one correction, and -3 is clamped to 0 with one
    // correction.
    const qlonglong stored = settings.value(QStringLiteral("Layer"), 0).toString().trimmed().toLongLong(&ok);
    if (!ok && settings.contains(QStringLiteral("Layer")))
        ++fixed;
    const qlonglong count = ok ? std::clamp<qlonglong>(stored, 0, kMaxLayers) : 0;
    if (ok && count != stored)
        ++fixed;
    const QStringList groups = settings.childGroups();
    for (qlonglong i = 0; i < count; ++i)
        if (AddLayer()) {
            // A group the count promises but the file lacks leaves the defaults.
            if (!groups.contains(m_vecLayers.back()->GetGroupName()))
                ++fixed;
            // Runs even for a missing group, so its own corrections are added to the one counted
            // above.
            fixed += m_vecLayers.back()->LoadSettings(settings);
        }
    return fixed;
}

// Checks a file without touching the layers: first size and readability, then whether the raw
// lines are complete, and last whether the settings parser accepts it. The first failure ends the
// check and fills error.
bool CColorControls::CheckSettingsFile(const QString& path, QString* error)
{
    bool read = false;
    QString reason;
    const QByteArray text = Helper::ReadCheckedFile(path, kLayerFileMaxBytes, &read, &reason);
    if (!read)
        return LayerFileError(error, reason);
    if (!Helper::SettingsLinesComplete(text))
        return LayerFileError(error, QStringLiteral("%1: the file is truncated or has a damaged line").arg(path));
    const Helper::CSettingsFile settings(path);
    if (settings.status() != QSettings::NoError)
        return LayerFileError(error, QStringLiteral("%1: the file is damaged and cannot be parsed").arg(path));
    return true;
}

// Returns the function by reference so that it can be assigned. Once set, it replaces the file
// dialogs: it gets true for saving and false for loading, and an empty name means cancelled.
std::function<QString(bool)>& CColorControls::FileNameHook()
{
    static std::function<QString(bool)> hook;
    return hook;
}

bool CColorControls::SaveLayerFile(const QString& path, QString* error)
{
    // Starts from empty settings, so groups of an earlier file at this path do not mix with the
    // new layers.
    Helper::CSettingsFile settings(path, Helper::ReadLimit::Settings, Helper::CSettingsFile::Empty);
    settings.setValue(QLatin1String(VersionMajorKey()), 1);
    settings.setValue(QLatin1String(VersionMinorKey()), 0);
    tSave(settings);
    if (!settings.save() || settings.status() != QSettings::NoError)
        return LayerFileError(error, QStringLiteral("%1: the layers could not be written").arg(path));
    return true;
}

// False does not always mean that nothing was loaded: with corrected values the layers are in
// place and announced, and error tells how many values were replaced.
bool CColorControls::LoadLayerFile(const QString& path, QString* error)
{
    if (!CheckSettingsFile(path, error))
        return false;
    Helper::CSettingsFile settings(path);
    const int major = settings.value(QLatin1String(VersionMajorKey()), -1).toInt();
    const int minor = settings.value(QLatin1String(VersionMinorKey()), -1).toInt();
    GUI::LogLine(QStringLiteral("ColorModule::CColorControls::OnLoadLayerSettings() -> Found data version  V%1.%2")
                     .arg(major)
                     .arg(minor));
    // A file with another major version, or with none (-1), leaves the present layers alone and
    // sets no error. The minor version is only logged.
    if (major != 1)
        return true;
    Clear();
    const int fixed = tLoad(settings);
    emit SigUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM);
    if (fixed > 0)
        return LayerFileError(error, tr("%1: %2 Werte waren ungültig und wurden ersetzt.").arg(path).arg(fixed));
    return true;
}

void CColorControls::OnSaveLayerSettings()
{
    // Exceptions are caught here because Qt does not support throwing out of a slot through its
    // event loop.
    try {
        const QString start = GetDialogStartPath(this);
        const QString ext = QLatin1String(LayerFileExtension());
        QString name;
        if (FileNameHook())
            name = FileNameHook()(true);
        else
            name = QFileDialog::getSaveFileName(this, tr("Layer speichern"), start + QLatin1Char('/') + tr("Meine Layer"),
                                                QStringLiteral("*.%1").arg(ext), nullptr,
                                                QFileDialog::DontUseNativeDialog);
        if (name.isEmpty())
            return;
        // The folder is remembered before writing, so the next dialog can start there even if
        // saving fails.
        if (g_pMainWindow != nullptr)
            g_pMainWindow->writeLastSetting(QFileInfo(name).absolutePath(), QStringLiteral("lastDialogPath"), true);
        QString error;
        if (!SaveLayerFile(name, &error))
            ReportFileProblem(this, tr("Layer speichern"), error);
    } catch (const std::exception& e) {
        GUI::ShowCriticalError(e);
    }
}

void CColorControls::OnLoadLayerSettings()
{
    try {
        // Asks before overwriting only when there are layers to lose, and before the file dialog,
        // so a refusal ends the action at once.
        if (LayerCount() > 0 &&
            !GUI::SecurityQuery(this, tr("Layer laden"), tr("Sollen bestehende Layer wirklich überschrieben werden?"),
                                tr("Ja"), tr("Nein"), true, true))
            return;
        const QString start = GetDialogStartPath(this);
        QString name;
        if (FileNameHook())
            name = FileNameHook()(false);
        else
            name = QFileDialog::getOpenFileName(this, tr("Layer einladen"), start,
                                                tr("Layer (*.%1)").arg(QLatin1String(LayerFileExtension())), nullptr,
                                                QFileDialog::DontUseNativeDialog);
        if (name.isEmpty())
            return;
        if (g_pMainWindow != nullptr)
            g_pMainWindow->writeLastSetting(QFileInfo(name).absolutePath(), QStringLiteral("lastDialogPath"), true);
        QString error;
        if (!LoadLayerFile(name, &error))
            ReportFileProblem(this, tr("Layer einladen"), error);
    } catch (const std::exception& e) {
        GUI::ShowCriticalError(e);
    }
}

} // namespace ColorModule
