/*
 * Runs the modal window's life cycle and keeps its pictures in step with the layer settings. Show
 * prepares buffers and controls, runs the dialog and cleans up again, even after a failed
 * preparation. While it is open, the controls' SigUpdate signals lead to OnUpdate, which hands the
 * flags to the views. A calculation is a PrepareParams call, which fills the one shared block
 * m_sParams, followed by CalcImage, which runs the engine unless the block equals the last one of
 * its mode. The block must therefore be used before the next call that refills it.
 */
#include "gui/tools/colormodule/color_module.h"

#include "engine/editing/mp_color_layers.h"
#include "foundation/helper_exceptions.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_image.h"
#include "gui/tools/colormodule/cm_histogramm_image.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_radar_image.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/shared_services.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <exception>

using namespace ColorModule;

namespace {

// Puts a block back to its default parameters and to eUNSET, a mode that CalcImage does not
// calculate.
void ZeroBlock(CColorModule::SCalcParams& p)
{
    p.sParams = MP_CM_Params();
    p.eMode = CColorModule::eUNSET;
}

// Compares value by value with ==, so 0.0 equals -0.0, while a NaN differs even from itself and
// leads to a new calculation. Arrays of another length than 10 do not compile.
template <typename T>
bool SameArray(const T (&a)[10], const T (&b)[10])
{
    for (int i = 0; i < 10; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

} // namespace

// Returned by reference so that a caller can assign a source. The static is shared by all
// instances, and while it is empty the main window supplies the image.
CColorModule::ImageSource& CColorModule::ImageSourceHook()
{
    static ImageSource source;
    return source;
}

// Works like ImageSourceHook: an empty function means that CalcImage calls the real engine.
CColorModule::EngineFunc& CColorModule::EngineHook()
{
    static EngineFunc engine;
    return engine;
}

// Builds the image on the left and the sections on the right, then wires their signals. Nothing is
// calculated here; the buffers get their size in Prepare and the first update comes with
// showEvent.
CColorModule::CColorModule(QWidget* parent) : GUI::CDialog(parent)
{
    ResetBlocks();
    const QRect screen = GetScreenGeometry();
    const double f = double(0.9f);
    // QRect::right() is left + width - 1, hence the + 1. Rounding matters because 0.9f lies
    // slightly below 0.9: a width of 1920 gives 1727.99995, which becomes 1728 where truncation
    // would give 1727.
    m_sizeFixed = QSize(int(std::round((screen.right() - screen.left() + 1) * f)),
                        int(std::round((screen.bottom() - screen.top() + 1) * f)));
    // The fixed size stands for the dialog hint of a fixed-size frame.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_sizeFixed);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Color Adjust Window"));

    m_pAbortShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pAbortShortcut->setContext(Qt::WindowShortcut);
    // Starts disabled so that Escape reaches the dialog itself; DispatchUpdate enables it while a
    // pick runs.
    m_pAbortShortcut->setEnabled(false);
    connect(m_pAbortShortcut, &QShortcut::activated, this, &CColorModule::OnAbort);

    auto* main = new QHBoxLayout(this);
    main->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The stretch of 1 gives spare width to the image; the section column keeps to what it needs.
    main->addLayout(left, 1);
    main->addLayout(right);
    m_pImageControls = new CImageControls(this, this);
    left->addWidget(m_pImageControls);
    m_pRadarControls = new CRadarControls(this, this);
    m_pHistogrammControls = new CHistogrammControls(this, this);
    m_pDisplayControls = new CDisplayControls(this, this);
    m_pColorControls = new CColorControls(this, this);
    m_pPageControls = new CPageControls(this, this);
    right->addWidget(m_pRadarControls);
    right->addWidget(m_pHistogrammControls);
    right->addWidget(m_pDisplayControls);
    right->addWidget(m_pColorControls, 1);
    right->addWidget(m_pPageControls);
    connect(m_pImageControls, &CImageControls::SigUpdate, this, &CColorModule::OnUpdate);
    // The casts give the three sections one common pointer type, without which the braced list
    // could not be deduced.
    for (CCollapsibleSection* s : {static_cast<CCollapsibleSection*>(m_pRadarControls),
                                   static_cast<CCollapsibleSection*>(m_pHistogrammControls),
                                   static_cast<CCollapsibleSection*>(m_pDisplayControls)})
        connect(s, &CCollapsibleSection::SigUpdate, this, &CColorModule::OnUpdate);
    connect(m_pColorControls, &CColorControls::SigUpdate, this, &CColorModule::OnUpdate);
    connect(m_pPageControls, &CPageControls::SigUpdate, this, &CColorModule::OnUpdate);
    // Colours under the mouse go straight from the image to the controls that show them, without a
    // pass through OnUpdate.
    CImage* image = m_pImageControls->m_pImage;
    connect(image, &CImage::SigSetSrcColor, m_pColorControls, &CColorControls::OnSetSrcColor);
    connect(image, &CImage::SigSetDstColor, m_pColorControls, &CColorControls::OnSetDstColor);
    connect(image, &CImage::SigMouseColor, m_pHistogrammControls, &CHistogrammControls::OnSetMouseColor);

    ResetBlocks();
}

// The controls hold a pointer to this module, so they are deleted while its members still exist;
// Qt would delete them later, in the base destructor. Each one leaves its parent's child list when
// deleted, so none is deleted twice. The order is the reverse of their creation.
CColorModule::~CColorModule()
{
    delete m_pPageControls;
    delete m_pColorControls;
    delete m_pDisplayControls;
    delete m_pHistogrammControls;
    delete m_pRadarControls;
    delete m_pImageControls;
    GUI::LogLine(QStringLiteral("CColorModule::CleanUp()"));
    m_bufResult.Destroy();
    m_bufMaskSource.Destroy();
}

// Clearing the two valid flags forces the next calculation of either mode to run the engine. This
// is needed whenever the buffers are made anew, since EqualBlocks sees addresses and not contents.
void CColorModule::ResetBlocks()
{
    ZeroBlock(m_sParams);
    ZeroBlock(m_sLastResultParams);
    ZeroBlock(m_sLastMaskParams);
    m_bLastResultValid = false;
    m_bLastMaskValid = false;
}

bool CColorModule::Show()
{
    bool result = false;
    // A failed Prepare skips the dialog but not CleanUp, so whatever was created before the
    // failure is released too.
    if (Prepare())
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    CleanUp();
    GUI::LogLine(QStringLiteral("CColorModule::Show() -> Return value: %1").arg(result ? 1 : 0));
    return result;
}

// Sizes the buffers to the current input image before the controls are initialised. An exception
// from any step is shown to the user and ends in false.
bool CColorModule::Prepare()
{
    ResetBlocks();
    try {
        tCreateImages();
        m_pImageControls->Init();
        m_pRadarControls->Init();
        for (CColorLayer* layer : m_pColorControls->m_vecLayers) {
            // The layers outlive the window, so a pick left over from an earlier run is ended
            // here.
            layer->StopPicking();
            if (layer->m_pColorImage != nullptr)
                layer->m_pColorImage->Init();
        }
    } catch (const std::exception& e) {
        GUI::ShowCriticalError(e);
        return false;
    }
    return true;
}

// Cleans up the controls first and destroys the two buffers last. The next Show creates the
// buffers again with the size the image has then.
void CColorModule::CleanUp()
{
    m_pColorControls->CleanUpColorImages();
    m_pHistogrammControls->CleanUp();
    m_pRadarControls->CleanUp();
    m_pImageControls->CleanUp();
    GUI::LogLine(QStringLiteral("CColorModule::CleanUp()"));
    m_bufResult.Destroy();
    m_bufMaskSource.Destroy();
}

// Sets the size to 0 x 0 first, so a caller gets a defined size along with the null pointer when
// there is no source. A hook takes precedence over the main window.
unsigned short* CColorModule::InputImage(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (ImageSourceHook())
        return ImageSourceHook()(width, height);
    if (g_pMainWindow != nullptr)
        return g_pMainWindow->getPostProcessedImage(width, height);
    return nullptr;
}

// Asks the source for its size alone and drops the returned pointer. PrepareParams asks again
// later and throws if the size has changed in between.
void CColorModule::tCreateImages()
{
    GUI::LogLine(QStringLiteral("CColorModule::tCreateImages()"));
    int w = 0, h = 0;
    if (ImageSourceHook())
        ImageSourceHook()(&w, &h);
    else if (g_pMainWindow != nullptr)
        g_pMainWindow->getPostProcessedImage(&w, &h);
    const QSize size(w, h);
    m_bufResult.Create(size, Helper::eCP_ON_CREATE);
    m_bufMaskSource.Create(size, Helper::eCP_ON_CREATE);
    for (Helper::CRGB48Buffer* b : {&m_bufResult, &m_bufMaskSource}) {
        // Both buffers start out as zeros, three 16-bit values per pixel: 6000 x 4000 pixels take
        // 144,000,000 bytes. The casts to size_t keep the product out of int range limits.
        std::memset(b->GetRawData(), 0, size_t(w) * size_t(h) * 3 * sizeof(unsigned short));
        b->HandleClearPolicy();
    }
}

// Changes settings and sections without calling OnUpdate itself. LoadProject relies on it for a
// defined state before and after a failed load.
void CColorModule::Clear()
{
    GUI::LogLine(QStringLiteral("CColorModule::Clear()"));
    ResetBlocks();
    m_pRadarControls->Collapsible()->setOpened(false);
    m_pHistogrammControls->Collapsible()->setOpened(false);
    m_pDisplayControls->Collapsible()->setOpened(false);
    m_pDisplayControls->SetDefaults();
    m_pColorControls->Clear();
}

// Rebuilds the parameters from nothing, which also drops pointers and size of an earlier call; the
// caller sets eMode and, if needed, the pixels. A layer keeps its list position as its index, so
// inactive layers leave gaps instead of moving the later ones up. Layers beyond the tenth have no
// slot.
void CColorModule::FillLayers(int iLayerLimit)
{
    const std::vector<SColorLayerSettings> layers = m_pColorControls->GetLayerSettings();
    MP_CM_Params& p = m_sParams.sParams;
    p = MP_CM_Params();
    for (int i = 0; i < int(layers.size()) && i < 10; ++i) {
        const SColorLayerSettings& s = layers[size_t(i)];
        // With a limit of 2, positions 0 and 1 can take part; a limit of 0 gives an empty block
        // and -1 sets no limit.
        if ((iLayerLimit >= 0 && i >= iLayerLimit) || !s.m_bActive)
            continue;
        p.aiActive[i] = 1;
        p.afSrcHueMin[i] = s.m_fSrcHueMin;
        p.afSrcHueMax[i] = s.m_fSrcHueMax;
        p.afSrcSatMin[i] = s.m_fSrcSatMin;
        p.afSrcSatMax[i] = s.m_fSrcSatMax;
        p.afSrcVal[i] = s.m_fSrcVal;
        p.afSrcSoftness[i] = s.m_fSrcSoftness;
        p.aiInverted[i] = s.m_bInverted ? 1 : 0;
        p.afDstHue[i] = s.m_fDstHue;
        p.afDstSat[i] = s.m_fDstSat;
        p.afDstVal[i] = s.m_fDstVal;
        p.afDstSatContrast[i] = s.m_fDstSatContrast;
        p.afDstValContrast[i] = s.m_fDstValContrast;
    }
}

// The pointer leads into m_sParams, which the next call here or of PrepareParams overwrites, so
// the caller must use or copy the values before that.
const MP_CM_Params* CColorModule::GetExternalParams()
{
    m_sParams.eMode = eEXTERNAL;
    FillLayers(-1);
    return &m_sParams.sParams;
}

// Fills the shared block for one mode and adds source, target and size. A missing image or buffer
// is no error here: the block then comes back with its default pointers and size.
CColorModule::SCalcParams* CColorModule::PrepareParams(int iLayerLimit, bool bMask)
{
    Helper::CRGB48Buffer& target = bMask ? m_bufMaskSource : m_bufResult;
    int w = 0, h = 0;
    unsigned short* source = nullptr;
    if (ImageSourceHook())
        source = ImageSourceHook()(&w, &h);
    else if (g_pMainWindow != nullptr)
        source = g_pMainWindow->getPostProcessedImage(&w, &h);
    m_sParams.eMode = bMask ? eMASK : eRESULT;
    FillLayers(iLayerLimit);
    unsigned short* const pixels = target.GetRawData();
    const bool sourceValid = source != nullptr && w > 0 && h > 0;
    const bool targetValid = pixels != nullptr && target.GetWidth() > 0 && target.GetHeight() > 0;
    if (sourceValid && targetValid) {
        // The block has one width and height for both pSrc and pDst, so a target of another size
        // cannot be described by it.
        if (target.GetSize() != QSize(w, h))
            throw Helper::CExceptionInvalidImageMetric();
        MP_CM_Params& p = m_sParams.sParams;
        p.pSrc = source;
        p.pDst = pixels;
        p.iWidth = w;
        p.iHeight = h;
    }
    return &m_sParams;
}

// A field added to MP_CM_Params must be added here as well, or its changes would be skipped by
// CalcImage. Images are compared by address and size; pixels rewritten in place count as unchanged
// until ResetBlocks runs.
bool CColorModule::EqualBlocks(const MP_CM_Params& a, const MP_CM_Params& b)
{
    return SameArray(a.aiActive, b.aiActive) && SameArray(a.afSrcHueMin, b.afSrcHueMin) &&
           SameArray(a.afSrcHueMax, b.afSrcHueMax) && SameArray(a.afSrcSatMin, b.afSrcSatMin) &&
           SameArray(a.afSrcSatMax, b.afSrcSatMax) && SameArray(a.afSrcVal, b.afSrcVal) &&
           SameArray(a.afSrcSoftness, b.afSrcSoftness) && SameArray(a.aiInverted, b.aiInverted) &&
           SameArray(a.afDstHue, b.afDstHue) && SameArray(a.afDstSat, b.afDstSat) &&
           SameArray(a.afDstVal, b.afDstVal) && SameArray(a.afDstSatContrast, b.afDstSatContrast) &&
           SameArray(a.afDstValContrast, b.afDstValContrast) && a.pSrc == b.pSrc && a.pDst == b.pDst &&
           a.iWidth == b.iWidth && a.iHeight == b.iHeight;
}

// Result and mask each remember their own last block, so alternating between them does not cost a
// calculation each time. True also covers a skipped run, in which case the target buffer still
// holds the earlier output.
bool CColorModule::CalcImage(SCalcParams* params)
{
    static const QString skipped =
        QStringLiteral("CColorModule::CalcImage() -> Calculation skipped since data haven't changed.");
    if (params == nullptr)
        return false;
    SCalcParams* last = nullptr;
    bool* valid = nullptr;
    if (params->eMode == eRESULT) {
        last = &m_sLastResultParams;
        valid = &m_bLastResultValid;
    } else if (params->eMode == eMASK) {
        last = &m_sLastMaskParams;
        valid = &m_bLastMaskValid;
    } else {
        // External and unset blocks have no target buffer in this window, so they count as done.
        GUI::LogLine(skipped);
        return true;
    }
    if (*valid && EqualBlocks(params->sParams, last->sParams)) {
        GUI::LogLine(skipped);
        return true;
    }
    const int rc = EngineHook() ? EngineHook()(&params->sParams) : MP_UI_CalcCMEffects(&params->sParams);
    // On failure the remembered block stays as it was, so the same parameters are tried again at
    // the next call.
    if (rc != 0)
        return false;
    *last = *params;
    *valid = true;
    return true;
}

bool CColorModule::IsPicking() const
{
    // The null check covers the part of the constructor that runs before the colour controls
    // exist.
    return m_pColorControls != nullptr &&
           (m_pColorControls->IsPickingSrcColor() || m_pColorControls->IsPickingDstColor());
}

void CColorModule::InitShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    manager->SetGroup(QStringLiteral("ColorModule"));
    CImage* image = m_pImageControls->m_pImage;
    // Pairs each action name with its slot on the image, so one loop can create and connect all
    // three. An action for which the manager returns no shortcut is left out.
    const struct
    {
        const char* action;
        void (CImage::*slot)();
    } zoom[] = {{"zoomIn", &CImage::OnZoomIn}, {"zoomOut", &CImage::OnZoomOut}, {"zoom1To1", &CImage::OnZoom1To1}};
    for (const auto& z : zoom)
        if (QShortcut* sc = manager->CreateShortcut(image, QLatin1String(z.action), 0))
            connect(sc, &QShortcut::activated, image, z.slot);
    m_pColorControls->InitShortcuts(manager);
}

// Keeps the window open during a pick; OnAbort has to end the pick first.
void CColorModule::reject()
{
    if (IsPicking())
        return;
    GUI::CDialog::reject();
}

void CColorModule::OnAbort()
{
    GUI::LogLine(QStringLiteral("CColorModule;:OnAbort()"));
    if (IsPicking()) {
        m_pColorControls->StopPicking();
        // Runs after StopPicking, so DispatchUpdate sees that no pick is active, unlocks the
        // sections and gives Escape back to the dialog.
        OnUpdate(eUPDATE_RESULT | eUPDATE_DISPLAY | eUPDATE_HISTOGRAM | eUPDATE_MASK);
    }
}

// Goes through accept, so the picking check in reject does not apply to it.
void CColorModule::OnClose()
{
    accept();
}

// Computes the state afresh on each update, so a section locked for a pick is enabled again by the
// first update after it.
void CColorModule::EnableSection(QWidget* section, bool lockWhilePicking)
{
    section->setEnabled(!(lockWhilePicking && IsPicking()));
}

// The controls of the radar, display and colour sections are refreshed on every call, while the
// radar and histogram pictures depend on their flags. Their UpdateImage tells whether a repaint is
// due. If a step throws, the later ones wait for the next update.
void CColorModule::DispatchUpdate(unsigned flags)
{
    m_pRadarControls->UpdateControls();
    if ((flags & eUPDATE_RADAR) != 0 && m_pRadarControls->m_pRadarImage->UpdateImage())
        m_pRadarControls->m_pRadarImage->update();
    EnableSection(m_pRadarControls, m_pRadarControls->m_bLockWhilePicking);
    m_pDisplayControls->UpdateControls();
    EnableSection(m_pDisplayControls, m_pDisplayControls->m_bLockWhilePicking);
    m_pColorControls->UpdateControls(flags);
    m_pImageControls->Update(flags);
    if ((flags & eUPDATE_HISTOGRAM) != 0 && m_pHistogrammControls->UpdateImage())
        m_pHistogrammControls->m_pHistogrammImage->update();
    EnableSection(m_pHistogrammControls, m_pHistogrammControls->m_bLockWhilePicking);
    EnableSection(m_pPageControls, m_pPageControls->m_bLockWhilePicking);
    // Escape ends a pick only while one runs; else it closes the window.
    m_pAbortShortcut->setEnabled(IsPicking());
}

void CColorModule::OnUpdate(unsigned int uiUpdateFlags)
{
    // A failing view keeps the pictures it had; the error is reported here
    // instead of ending the program.
    try {
        DispatchUpdate(uiUpdateFlags);
    } catch (const std::exception& e) {
        GUI::LogLine(QStringLiteral("CColorModule::OnUpdate() -> %1").arg(QString::fromLocal8Bit(e.what())));
        GUI::ShowCriticalError(e);
    }
}

void CColorModule::showEvent(QShowEvent* event)
{
    setFocus();
    // Requests all of the low eight flag bits except 4. It runs before the base class, so the
    // first pictures are made before the show event is handled there.
    OnUpdate(0xFBu);
    GUI::CDialog::showEvent(event);
}
