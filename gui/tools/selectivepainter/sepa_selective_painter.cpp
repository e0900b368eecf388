/*
 * Runs the selective painter dialog: it prepares masks and images for the displayed picture, shows
 * the window, and carries crop, mirror, flip, rotation, saving and loading over to the painted
 * data. The mask container and the image container go through the same steps, so that they keep
 * matching each other. A showing goes through Init(), the modal dialog and CleanUp(); CleanUp()
 * lets go of display data, while Clear() empties both containers. Change signals from the
 * containers' side, the painter and the sections meet in OnUpdate(), which refreshes whichever
 * sections exist. Sections are optional, so code that uses them checks for null first.
 */
#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "engine/runtime/mp_tasks.h"
#include "foundation/file_guard.h"
#include "foundation/helper_rectf.h"
#include "foundation/helper_exceptions.h"
#include "foundation/safe_save.h"
#include "foundation/selective_painter_statics.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_buffer_container.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/selectivepainter/sepa_color_wheel.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_radar.h"
#include "gui/tools/selectivepainter/sepa_type_control_stack.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_project_files.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_services.h"
#include "model/shared_services.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QMetaType>
#include <QRect>
#include <QSettings>

#include <cstring>
#include <exception>

namespace {

// Mask types in the order the window offers them, with their open-mode bits.
struct SSePaOfferedType
{
    int iType;
    int iBit;
};
constexpr SSePaOfferedType kSePaOfferedTypes[] = {
    {CSePa_MaskDescription::eSTANDARD, 1},    {CSePa_MaskDescription::eCOMPOSITE, 4},
    {CSePa_MaskDescription::eTEXTURE, 8},     {CSePa_MaskDescription::e3D, 32},
    {CSePa_MaskDescription::eCOLORFILTER, 2}, {CSePa_MaskDescription::eCOLORIZE, 16},
};

// A type whose slots are all disabled, or that has no subtypes, counts as not offered even when
// its mode bit is set.
bool SePaTypeHasEnabledSlot(int type)
{
    for (int position = 0; position < CSePa_MaskDescription::sSubTypeCount(type); ++position)
        if (CSePa_MaskContainer::IsSlotEnabled(type, position))
            return true;
    return false;
}

// The first type a mode offers, -1 for none.
int SePaFirstOfferedType(int mode)
{
    // Table order decides, not the size of the bit: mode 6 holds bits 2 and 4 and gives
    // eCOMPOSITE, because that entry stands before eCOLORFILTER. eCOLORFILTER is returned for mode
    // 6 only when no composite slot is enabled.
    for (const SSePaOfferedType& t : kSePaOfferedTypes)
        if ((mode & t.iBit) != 0 && SePaTypeHasEnabledSlot(t.iType))
            return t.iType;
    return -1;
}

// Gives 0 x 0 when there is no main window or no displayed image, so callers must check the size
// themselves.
QSize SePaDisplayedSize()
{
    int w = 0, h = 0;
    if (g_pMainWindow != nullptr && g_pMainWindow->getDisplayedImage(&w, &h) != nullptr)
        return QSize(w, h);
    return QSize(0, 0);
}

void SePaShowFailure(const QString& text)
{
    GUI::ShowCriticalMessage(nullptr, QStringLiteral("Critical Error"),
                             QStringLiteral("A system error has occurred: %1").arg(text), QStringLiteral("Ok"), true);
}

} // namespace

// Puts the painter back to its idle state and takes a fresh copy of the displayed image. It
// reports problems by throwing; CSelectivePainter::Init() catches them and clears everything. The
// mask container must be prepared before this is called.
void CSePa_Painter::Init(int mode)
{
    PrepareData(false);
    ReleaseImages();
    SetActive(eMODE_INACTIVE, -1);
    m_iBlockState = eBLOCK_NONE;
    m_bLayerWasOff = false;
    m_iStrokeCount = 0;
    m_LastPos = QPoint(-1, -1);
    m_BrushArea.Reset();
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    if (window != nullptr)
        window->painterData()->Reset();
    m_iOpenMode = mode;
    // A missing window leaves masks null and throws below, so window can be used without another
    // check at the end of this method.
    CSePa_MaskContainer* masks = window != nullptr ? window->GetMaskContainer() : nullptr;
    if (masks == nullptr || !masks->IsReady())
        throw CSePa_ExceptionMasksNotAvailable();
    int fw = 0, fh = 0, dw = 0, dh = 0;
    const unsigned short* fusion = g_pMainWindow != nullptr ? g_pMainWindow->getFusionResult(&fw, &fh) : nullptr;
    const unsigned short* displayed = g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
    // The fusion result is needed only as proof that it exists and has the displayed image's size;
    // the pixels copied below come from the displayed image.
    if (fusion == nullptr || displayed == nullptr || fw <= 0 || fh <= 0 || fw != dw || fh != dh)
        throw Helper::CExceptionInvalidImageMetric();
    // Three 16-bit values per pixel. The casts come before the multiplication so that it runs in
    // size_t: 30000 x 25000 x 3 is 2,250,000,000, more than a 32-bit int can hold.
    const size_t count = size_t(dw) * size_t(dh) * 3;
    m_ImageCopy.assign(displayed, displayed + count);
    m_ImageCopySize = QSize(dw, dh);
    // The window gets a reference into m_ImageCopy, not a second copy. The vector must not be
    // resized or freed while that reference is set; ReleaseImages() withdraws it first.
    window->SetResultImage(Helper::SImageDataRef(m_ImageCopy.data(), m_ImageCopySize));
}

void CSePa_Painter::ReleaseImages()
{
    // The window's result image is reset only if it still points into this copy; a result image
    // set from elsewhere stays. This has to come before the vector is freed, or the window would
    // keep a dangling pointer.
    if (auto* window = qobject_cast<CSelectivePainter*>(parent());
        window != nullptr && window->GetResultImage().m_pData == m_ImageCopy.data())
        window->SetResultImage(Helper::SImageDataRef());
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity
    // of a whole image allocated.
    std::vector<unsigned short>().swap(m_ImageCopy);
    m_ImageCopySize = QSize();
}

// Builds the window at nine tenths of the screen in each direction. With any other value than
// eALL_PARTS no sections are created, and the containers and the painter work without them.
CSelectivePainter::CSelectivePainter(QWidget* parent, EParts parts) : GUI::CDialog(parent)
{
    const QRect screen = GetScreenGeometry();
    // QRect::right() is left + width - 1, hence the + 1: a screen from 0 to 1919 is 1920 wide and
    // gives a window width of 1728.
    m_iWidth = int(0.9 * double(screen.right() - screen.left() + 1));
    m_iHeight = int(0.9 * double(screen.bottom() - screen.top() + 1));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Selective Painter Window"));

    // Registration lets these types travel as arguments of queued signals.
    qRegisterMetaType<Helper::CRectF>("CRectF");
    qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");
    qRegisterMetaType<TSePa_MaskBuffer_Pixel>("TSePa_MaskBuffer_Pixel");

    // The m_pOwn pointers keep hold of the containers made here; the destructor clears through
    // them, whatever m_pMaskContainer and m_pImageContainer point to by then.
    m_pMaskContainer = m_pOwnMasks = new CSePa_MaskContainer(this);
    m_pImageContainer = m_pOwnImages = new CSePa_ImageContainer(this);
    m_pPainter = new CSePa_Painter(this);
    if (parts == eALL_PARTS)
        CreateControls();
    // Must follow CreateControls(), since a section that does not exist yet would be left
    // unconnected.
    ConnectControls();
    m_pTransfer = new SelectivePainterTransfer::CTransfer(parentWidget(), this);
    m_pTransfer->setObjectName(QStringLiteral("selective_painter_window_transfer"));
    Clear();
}

void CSelectivePainter::CreateControls()
{
    m_pPaintControls = new CSePa_PaintControls(this);
    m_pCentralControls = new CSePa_CentralControls(this, this);
    m_pMainControls = new CSePa_MainControls(this, this);
    m_pMaskDisplayControls = new CSePa_MaskDisplayControls(this, this);
    m_pMaskControls = new CSePa_MaskControls(this, this);
    m_pPageControls = new CSePa_PageControls(this, this);
    m_pMaskContainer->SetDisplayControls(m_pMaskDisplayControls);
    // Reverse order of creation, which is the order the destructor deletes them in. The list holds
    // guarded pointers, so a section deleted earlier reads as null there.
    m_OwnSections = {m_pPageControls,        m_pMaskControls,    m_pMaskDisplayControls,
                     m_pMainControls,        m_pCentralControls, m_pPaintControls};

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    layout->addLayout(left);
    layout->addLayout(right);
    left->addWidget(m_pPaintControls);
    left->addWidget(m_pCentralControls);
    right->addWidget(m_pMainControls);
    right->addWidget(m_pMaskDisplayControls);
    right->addWidget(m_pMaskControls);
    right->addWidget(m_pPageControls);
}

// Every connection whose two ends exist; the sections may be missing.
void CSelectivePainter::ConnectControls()
{
    connect(m_pMaskContainer, &CSePa_MaskContainer::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pPainter, &CSePa_Painter::SigUpdate, this, &CSelectivePainter::OnUpdate);
    if (m_pPaintControls != nullptr) {
        connect(m_pPaintControls, &CSePa_PaintControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(m_pPainter, &CSePa_Painter::SigRestoreEditFocus, m_pPaintControls,
                &CSePa_PaintControls::OnRestoreEditFocus);
    }
    // Both stay null when their section is missing, and the links between them are made only if
    // both exist.
    CSePa_Image* view = m_pCentralControls != nullptr ? m_pCentralControls->Image() : nullptr;
    CSePa_Radar* radar = m_pMainControls != nullptr ? m_pMainControls->Radar() : nullptr;
    if (m_pCentralControls != nullptr) {
        connect(m_pCentralControls, &CSePa_CentralControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(view, &CSePa_Image::SigUpdate, this, &CSelectivePainter::OnUpdate);
        if (m_pPaintControls != nullptr)
            connect(m_pCentralControls, &CSePa_CentralControls::SigStopPainting, m_pPaintControls,
                    &CSePa_PaintControls::OnStopPainting);
        connect(this, &CSelectivePainter::SigResetSelector, m_pCentralControls,
                &CSePa_CentralControls::OnResetSelector);
    }
    if (view != nullptr && radar != nullptr) {
        // The view and the radar form a loop: the view reports which area it shows, and the radar
        // sends back a new zoom centre or wheel steps for the view to apply.
        connect(view, &CSePa_Image::SigSetZoomAera, radar, &CSePa_Radar::OnSetZoomAera);
        connect(radar, &CSePa_Radar::SigSetZoomCenter, view, &CSePa_Image::OnSetZoomCenter);
        connect(radar, &CSePa_Radar::SigWheel, view, &CSePa_Image::OnWheel);
    }
    if (m_pMainControls != nullptr) {
        connect(m_pMainControls, &CSePa_MainControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(radar, &CSePa_Radar::SigUpdate, this, &CSelectivePainter::OnUpdate);
    }
    if (m_pMaskDisplayControls != nullptr)
        connect(m_pMaskDisplayControls, &CSePa_MaskDisplayControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    if (m_pMaskControls != nullptr) {
        if (m_pPaintControls != nullptr)
            connect(m_pMaskControls, &CSePa_MaskControls::SigStopPainting, m_pPaintControls,
                    &CSePa_PaintControls::OnStopPainting);
        connect(m_pMaskControls, &CSePa_MaskControls::SigSelected, m_pMaskContainer,
                &CSePa_MaskContainer::OnSelectMask);
        connect(m_pMaskControls, &CSePa_MaskControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    }
    if (m_pMaskControls != nullptr && m_pCentralControls != nullptr) {
        connect(m_pMaskControls, &CSePa_MaskControls::SigSelectTexture, m_pCentralControls,
                &CSePa_CentralControls::OnOpenSelector);
        connect(m_pMaskControls, &CSePa_MaskControls::SigOpenColorWheel, m_pCentralControls,
                &CSePa_CentralControls::OnOpenColorWheel);
        connect(view, &CSePa_Image::SigImageEntered, m_pMaskControls, &CSePa_MaskControls::OnImageEntered);
        connect(m_pMaskControls, &CSePa_MaskControls::SigHighlightLight, view, &CSePa_Image::OnHighlightLight);
        connect(m_pMaskControls->TypeStack(), &CSePa_TypeControlStack::SigEnter, view,
                &CSePa_Image::OnShowOnMaskControls);
        connect(m_pMaskControls->TypeStack(), &CSePa_TypeControlStack::SigLeave, view,
                &CSePa_Image::OnHideOnMaskControls);
        CSePa_ColorWheel* wheel = m_pCentralControls->ColorWheel();
        // One pick on the wheel reaches both handlers, the one for lights and the one for the
        // colorize target; neither connection filters by mask type.
        connect(wheel, &CSePa_ColorWheel::SigColorSelect, m_pMaskControls, &CSePa_MaskControls::LGT_OnColorPicked);
        connect(wheel, &CSePa_ColorWheel::SigColorSelect, m_pMaskControls,
                &CSePa_MaskControls::COLORIZE_OnDstColorPicked);
    }
}

// The control sections may be set from outside and gone by now: only the
// window's own parts are cleared and deleted.
CSelectivePainter::~CSelectivePainter()
{
    GUI::LogLine(QStringLiteral("CSelectivePainter::Clear()"));
    m_PainterData.Reset();
    m_pOwnMasks->Clear(true);
    m_pOwnImages->Clear();
    // The transfer object was handed the dialog's parent widget, so it is deleted here explicitly.
    // Deleting null does nothing, which covers a transfer or a section that is already gone.
    delete m_pTransfer.data();
    for (const QPointer<QWidget>& section : m_OwnSections)
        delete section.data();
}

bool CSelectivePainter::HasDisplayedImage()
{
    int w = 0, h = 0;
    return g_pMainWindow != nullptr && g_pMainWindow->getDisplayedImage(&w, &h) != nullptr && w > 0 && h > 0;
}

// Prepares everything a showing needs and returns whether that worked. Failures inside arrive as
// exceptions, end in a message and return false. CleanUp() is due afterwards in both cases, and
// the callers here do that.
bool CSelectivePainter::Init(int mode)
{
    const double start = MP_GetTimestamp();
    bool ok = false;
    try {
        if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr || m_pPainter == nullptr)
            throw CSePa_ExceptionMasksNotAvailable();
        m_pMaskContainer->tCreateMasks(SePaDisplayedSize());
        // Prepare() has to come before m_pPainter->Init(), which throws when the mask container is
        // not ready.
        m_pMaskContainer->Prepare();
        const QSize size = SePaDisplayedSize();
        m_pImageContainer->tCreateImages(size);
        m_pImageContainer->Prepare();
        // An empty image container, as can follow from a displayed size of 0 x 0, ends the
        // preparation before the painter copies any pixels.
        if (m_pImageContainer->GetSize().width() <= 0 || m_pImageContainer->GetSize().height() <= 0)
            throw Helper::CExceptionInvalidParameter();
        m_pPainter->Init(mode);
        if (m_pCentralControls != nullptr)
            m_pCentralControls->Reset();
        if (m_pMainControls != nullptr)
            m_pMainControls->Init();
        if (m_pMaskControls != nullptr) {
            m_pMaskControls->m_iOfferedTypes = 0;
            // Set to -1 first, so that a mode for which InitTypeButtons() finds no type is caught
            // by the range check below and does not reuse the type of an earlier opening.
            m_pMaskControls->m_iFirstOfferedType = -1;
            m_pMaskControls->InitTypeButtons(mode);
            m_pMaskControls->m_iSelectedLight = 0;
        }
        // Without the mask controls the answer comes from the offered-types table, so a window
        // without sections rejects an unusable mode too.
        const int first = m_pMaskControls != nullptr ? m_pMaskControls->m_iFirstOfferedType : SePaFirstOfferedType(mode);
        if (first < 0 || first >= CSePa_MaskDescription::kTypeCount)
            throw Helper::CExceptionInvalidParameter();
        if (m_pPaintControls != nullptr)
            m_pPaintControls->InitForImageSize(size);
        ok = true;
    } catch (const std::exception& e) {
        // A failed preparation drops the painted masks and images as well, not just the state set
        // up in this call.
        Clear();
        GUI::ShowCriticalError(e);
    }
    GUI::LogLine(QStringLiteral("CSelectivePainter::Init() -> Time: %1 ms")
                     .arg(qint64(MP_GetElapsedMs(start))));
    return ok;
}

// The pipeline reads the painter's block.
void CSelectivePainter::PrepareExternal()
{
    if (m_pPainter != nullptr)
        m_pPainter->PrepareData(false);
}

// Counterpart of Init(), run after the dialog closes and also after a failed Init(). It does not
// call Clear() on the containers, so painted data is not discarded through that path.
void CSelectivePainter::CleanUp()
{
    if (m_pMainControls != nullptr) {
        // The radar's open or closed state is handed to the main window here, while the section
        // can still be asked for it.
        if (g_pMainWindow != nullptr)
            g_pMainWindow->setCollapsibleState(QLatin1String(CSePa_MainControls::kRadarStateName),
                                               m_pMainControls->Collapsible()->IsOpened());
        m_pMainControls->Radar()->Clear();
    }
    if (m_pCentralControls != nullptr)
        m_pCentralControls->Image()->ClearDisplayImage();
    PrepareExternal();
    if (m_pPainter != nullptr)
        m_pPainter->ReleaseImages();
    if (m_pMaskContainer != nullptr)
        m_pMaskContainer->ReleaseDisplayBuffers();
    // Init() calls Prepare() on the container again before the next use.
    if (m_pImageContainer != nullptr)
        m_pImageContainer->SetUnprepared();
}

// Goes through the same preparation and checks as a showing, without opening the dialog.
bool CSelectivePainter::InitOnly(int mode)
{
    const bool ok = Init(mode);
    CleanUp();
    GUI::LogLine(QStringLiteral("CSelectivePainter::InitOnly() -> Return value: %1").arg(ok ? 1 : 0));
    return ok;
}

bool CSelectivePainter::Show(int mode)
{
    m_LastDescription = CSePa_MaskDescription();
    bool result = false;
    // Every way of closing the dialog except eCONTROLLED_CLOSED counts as true. False therefore
    // means either that or a failed Init().
    if (Init(mode))
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    CleanUp();
    GUI::LogLine(QStringLiteral("CSelectivePainter::Show() -> Return value: %1").arg(result ? 1 : 0));
    return result;
}

// Opens the window on a given mask. An invalid description does not open the dialog at all, yet
// returns true as long as Init() succeeded, so true does not prove that the window was shown.
bool CSelectivePainter::Show(int mode, const CSePa_MaskDescription& description)
{
    m_LastDescription = description;
    bool result = false;
    if (Init(mode)) {
        if (CSePa_MaskDescription::IsValid(description)) {
            // Set after Init() has reset the mask controls, and before the dialog runs and can use
            // it.
            if (m_pMaskControls != nullptr)
                m_pMaskControls->m_OpenMask = description;
            result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
        }
        else
            result = true;
    }
    CleanUp();
    GUI::LogLine(QStringLiteral("CSelectivePainter::Show() -> Type: %1   SubType: %2   Return value: %3")
                     .arg(int(description.m_eType))
                     .arg(description.m_iSubType)
                     .arg(result ? 1 : 0));
    return result;
}

// Empties the painted data and resets the sections. It runs at the end of construction, before a
// project is loaded and after failures, so it has to cope with missing sections and with
// containers that hold nothing.
void CSelectivePainter::Clear()
{
    GUI::LogLine(QStringLiteral("CSelectivePainter::Clear()"));
    // The list thus holds only the geometry steps since the last Clear(). A step that fails loses
    // its own entry as well.
    m_lstOperations.clear();
    if (m_pMaskDisplayControls != nullptr)
        m_pMaskDisplayControls->Reset();
    if (m_pPaintControls != nullptr)
        m_pPaintControls->ResetParams();
    if (m_pMaskControls != nullptr)
        m_pMaskControls->ResetTypes();
    m_PainterData.Reset();
    if (m_pMaskContainer != nullptr)
        m_pMaskContainer->Clear(true);
    if (m_pImageContainer != nullptr)
        m_pImageContainer->Clear();
}

// Common frame of the geometry operations: it records the step, runs it on both containers and
// then has the painter's data prepared for the pipeline.
template <class F>
void CSelectivePainter::RunGeometry(const QString& name, F&& step)
{
    // Recorded before the null check, so the step is listed even when there are no containers to
    // change.
    m_lstOperations << name;
    if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr)
        return;
    try {
        step();
        PrepareExternal();
    } catch (const std::exception& e) {
        // If the second container throws, the first one is already changed. Clearing both prevents
        // masks and images of different geometry from being used together.
        Clear();
        GUI::ShowCriticalError(e);
    }
}

void CSelectivePainter::Crop(int left, int top, int right, int bottom)
{
    // Crop(10, 20, 300, 400) is recorded as "crop 10,20,300,400". Both containers get the same
    // four edges.
    RunGeometry(QStringLiteral("crop %1,%2,%3,%4").arg(left).arg(top).arg(right).arg(bottom), [&] {
        const int* all = nullptr;
        m_pMaskContainer->Crop(all, left, top, right, bottom);
        m_pImageContainer->Crop(all, left, top, right, bottom);
    });
}

void CSelectivePainter::Mirror()
{
    // Masks come first, as in the other geometry steps; if they throw, the images are not touched
    // and RunGeometry() clears both.
    RunGeometry(QStringLiteral("mirror"), [&] {
        m_pMaskContainer->Mirror(nullptr);
        m_pImageContainer->Mirror(nullptr);
    });
}

void CSelectivePainter::Flip()
{
    RunGeometry(QStringLiteral("flip"), [&] {
        m_pMaskContainer->Flip(nullptr);
        m_pImageContainer->Flip(nullptr);
    });
}

void CSelectivePainter::RotateLeft()
{
    RunGeometry(QStringLiteral("rotateLeft"), [&] {
        m_pMaskContainer->RotateLeft(nullptr);
        m_pImageContainer->RotateLeft(nullptr);
    });
}

void CSelectivePainter::RotateRight()
{
    RunGeometry(QStringLiteral("rotateRight"), [&] {
        m_pMaskContainer->RotateRight(nullptr);
        m_pImageContainer->RotateRight(nullptr);
    });
}

void CSelectivePainter::SaveProject(QSettings* /*settings*/, const QString& dataFolder)
{
    GUI::LogLine(QStringLiteral("CSelectivePainter::SaveProject() -> ") + dataFolder);
    if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr)
        return;
    // Without a data folder nothing is saved; only painted data makes that a
    // failed save.
    if (!QFileInfo(dataFolder).isDir()) {
        GUI::LogLine(QStringLiteral("CSelectivePainter::SaveProject() -> No data folder, nothing saved."));
        // A painter with nothing created has nothing to lose, so a missing folder is then only
        // logged.
        if (m_pMaskContainer->IsCreated() || m_pImageContainer->IsCreated())
            IProject::ReportSaveFailure(tr("%1: der Datenordner fehlt, die gemalten Masken wurden nicht gespeichert")
                                            .arg(dataFolder));
        return;
    }
    QString error;
    // Save() handles the containers and calls back for the settings of the sections. A missing
    // section writes nothing, and error carries the reason if the save fails.
    const bool ok = CSePa_ProjectFiles::Save(
        dataFolder, *m_pMaskContainer, *m_pImageContainer,
        [this](QSettings& settings) {
            if (m_pPaintControls != nullptr)
                m_pPaintControls->tSave(&settings);
            if (m_pMaskControls != nullptr)
                m_pMaskControls->tSave(&settings);
            if (m_pMaskDisplayControls != nullptr)
                m_pMaskDisplayControls->tSave(&settings);
        },
        &error);
    // The project's writer removes what this save made and tells the user.
    if (!ok)
        IProject::ReportSaveFailure(error);
}

void CSelectivePainter::LoadProject(QSettings* settings, const QString& dataFolder)
{
    // The series is read after the painter, so the photo's sizes come from
    // the project file. Masks follow the displayed image: full size, or the
    // preview's in preview mode. Without sizes the masks keep their own.
    auto storedSize = [settings](const char* w, const char* h) {
        // A missing key reads as 0, so incomplete sizes turn into QSize(), which is invalid and is
        // recognised as such below.
        const QSize size(settings->value(QLatin1String(w)).toInt(), settings->value(QLatin1String(h)).toInt());
        return size.width() > 0 && size.height() > 0 ? size : QSize();
    };
    const QSize full = settings ? storedSize("ExposureSeries/Width", "ExposureSeries/Height") : QSize();
    const QSize preview = settings ? storedSize("ExposureSeries/WidthPrev", "ExposureSeries/HeightPrev") : QSize();
    // With a full size of 6000 x 4000 and a preview of 1500 x 1000, preview mode takes 1500 x
    // 1000. If the project has no preview size, the full size is used even in preview mode.
    QSize photoSize = ExposureServices::PreviewMode() && preview.isValid() ? preview : full;
    GUI::LogLine(QStringLiteral("CSelectivePainter::LoadProject() -> ") + dataFolder);
    // Comes before any check of the new files, so the previous project's masks are gone even when
    // this method returns early.
    Clear();
    if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr)
        return;
    // Files of another major version are not ours to read: nothing is
    // loaded and nothing is said.
    const QString path = CSePa_SettingsFile::GetSettingsFilePath(CSePa_ProjectFiles::PainterFolder(dataFolder));
    // Only a file the guard passes is probed (the load below refuses the rest with its reason).
    if (QFileInfo(path).isFile() && Helper::CheckSettingsFile(path)) {
        const Helper::CSettingsFile probe(path);
        const SSePa_DataVersion version = CSePa_SettingsFile::ReadVersion(probe);
        GUI::LogLine(QStringLiteral("CSelectivePainter::LoadProject() -> Found data version  V%1.%2")
                         .arg(version.iMajor)
                         .arg(version.iMinor));
        if (!CSePa_SettingsFile::IsReadableVersion(version))
            return;
        // Masks saved in the other mode are the photo's too.
        const QSize masks = probe.value(QLatin1String(SelectivePainter::MaskResolutionKey())).toSize();
        // In preview mode, stored masks of 6000 x 4000 match the full size and replace 1500 x
        // 1000; masks of 3000 x 2000 match neither and change nothing. The isEmpty() test matters
        // because a missing key gives QSize(), which would otherwise equal a missing preview size.
        if (photoSize.isValid() && !masks.isEmpty() && (masks == full || masks == preview))
            photoSize = masks;
    }
    QString error;
    // photoSize may still be invalid here, when the project has no stored sizes. Only the paint
    // controls are given the data version; the other two sections read their settings without it.
    const bool ok = CSePa_ProjectFiles::Load(
        dataFolder, *m_pMaskContainer, *m_pImageContainer, photoSize,
        [this](QSettings& settings, const SSePa_DataVersion& version) {
            if (m_pPaintControls != nullptr)
                m_pPaintControls->tLoad(&settings, version);
            if (m_pMaskControls != nullptr)
                m_pMaskControls->tLoad(&settings);
            if (m_pMaskDisplayControls != nullptr)
                m_pMaskDisplayControls->tLoad(&settings);
        },
        &error);
    if (!ok) {
        // A load that fails partway may have filled some of the containers or sections, so
        // everything is emptied before the user is told.
        Clear();
        SePaShowFailure(error);
        return;
    }
    // Reached only after a successful load, so that the pipeline works with the loaded data
    // without the window being opened.
    PrepareExternal();
}

void CSelectivePainter::OnUpdate(quint32 flags)
{
    UpdateControls(flags);
}

// Passes a change on to every existing section. The view, the main controls and the mask controls
// get the flags and can limit their work; the mask display and paint controls refresh without
// them.
void CSelectivePainter::UpdateControls(quint32 flags)
{
    if (m_pCentralControls != nullptr)
        m_pCentralControls->Image()->Update(flags);
    if (m_pMainControls != nullptr)
        m_pMainControls->Update(flags);
    if (m_pMaskDisplayControls != nullptr)
        m_pMaskDisplayControls->UpdateControls();
    if (m_pPaintControls != nullptr)
        m_pPaintControls->UpdateControls();
    if (m_pMaskControls != nullptr)
        m_pMaskControls->Update(flags);
    // The page controls have no refresh of their own here; they only follow the state in which the
    // panels may be used.
    if (m_pPageControls != nullptr)
        m_pPageControls->setEnabled(SePa_PanelsEnabled(this));
}

void CSelectivePainter::showEvent(QShowEvent* event)
{
    // Init() does not call UpdateControls() itself, so the sections take over the newly prepared
    // state here, before the base class handles the event.
    UpdateControls(3);
    emit SigResetSelector();
    GUI::CDialog::showEvent(event);
}
