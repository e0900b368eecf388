#include "gui/tools/selectivepainter/sepa_selective_painter.h"

#include "engine/runtime/mp_tasks.h"
#include "foundation/helper_rectf.h"
#include "foundation/helper_exceptions.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_buffer_container.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_project_files.h"
#include "gui/tools/selectivepainter/sepa_settings_file.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/shared_services.h"

#include <QDir>
#include <QFileInfo>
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
    for (const SSePaOfferedType& t : kSePaOfferedTypes)
        if ((mode & t.iBit) != 0 && SePaTypeHasEnabledSlot(t.iType))
            return t.iType;
    return -1;
}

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

void CSePa_Painter::Init(int mode)
{
    ReleaseImages();
    SetActive(eMODE_INACTIVE, -1);
    m_iBlockState = eBLOCK_NONE;
    m_iOpenMode = mode;
    auto* window = qobject_cast<CSelectivePainter*>(parent());
    CSePa_MaskContainer* masks = window != nullptr ? window->GetMaskContainer() : nullptr;
    if (masks == nullptr || !masks->IsReady())
        throw CSePa_ExceptionMasksNotAvailable();
    int fw = 0, fh = 0, dw = 0, dh = 0;
    const unsigned short* fusion = g_pMainWindow != nullptr ? g_pMainWindow->getFusionResult(&fw, &fh) : nullptr;
    const unsigned short* displayed = g_pMainWindow != nullptr ? g_pMainWindow->getDisplayedImage(&dw, &dh) : nullptr;
    if (fusion == nullptr || displayed == nullptr || fw <= 0 || fh <= 0 || fw != dw || fh != dh)
        throw Helper::CExceptionInvalidImageMetric();
    const size_t count = size_t(dw) * size_t(dh) * 3;
    m_ImageCopy.assign(displayed, displayed + count);
    m_ImageCopySize = QSize(dw, dh);
}

void CSePa_Painter::ReleaseImages()
{
    std::vector<unsigned short>().swap(m_ImageCopy);
    m_ImageCopySize = QSize();
}

CSelectivePainter::CSelectivePainter(QWidget* parent) : GUI::CDialog(parent)
{
    const QRect screen = GetScreenGeometry();
    m_iWidth = int(0.9 * double(screen.right() - screen.left() + 1));
    m_iHeight = int(0.9 * double(screen.bottom() - screen.top() + 1));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Selective Painter Window"));

    qRegisterMetaType<Helper::CRectF>("CRectF");
    qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");
    qRegisterMetaType<TSePa_MaskBuffer_Pixel>("TSePa_MaskBuffer_Pixel");

    m_pMaskContainer = m_pOwnMasks = new CSePa_MaskContainer(this);
    m_pImageContainer = m_pOwnImages = new CSePa_ImageContainer(this);
    m_pPainter = new CSePa_Painter(this);
    connect(m_pMaskContainer, &CSePa_MaskContainer::SigUpdate, this, &CSelectivePainter::OnUpdate);
    Clear();
}

// The control sections may be set from outside and gone by now: only the
// window's own parts are cleared.
CSelectivePainter::~CSelectivePainter()
{
    GUI::LogLine(QStringLiteral("CSelectivePainter::Clear()"));
    m_PainterData.Reset();
    m_pOwnMasks->Clear(true);
    m_pOwnImages->Clear();
}

bool CSelectivePainter::Init(int mode)
{
    const double start = MP_GetTimestamp();
    bool ok = false;
    try {
        if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr || m_pPainter == nullptr)
            throw CSePa_ExceptionMasksNotAvailable();
        m_pMaskContainer->tCreateMasks(SePaDisplayedSize());
        m_pMaskContainer->Prepare();
        const QSize size = SePaDisplayedSize();
        m_pImageContainer->tCreateImages(size);
        m_pImageContainer->Prepare();
        if (m_pImageContainer->GetSize().width() <= 0 || m_pImageContainer->GetSize().height() <= 0)
            throw Helper::CExceptionInvalidParameter();
        m_pPainter->Init(mode);
        m_PainterData.Reset();
        if (m_pCentralControls != nullptr)
            m_pCentralControls->Reset();
        if (SePaFirstOfferedType(mode) < 0)
            throw Helper::CExceptionInvalidParameter();
        if (m_pPaintControls != nullptr)
            m_pPaintControls->InitForImageSize(size);
        ok = true;
    } catch (const std::exception& e) {
        Clear();
        GUI::ShowCriticalError(e);
    }
    GUI::LogLine(QStringLiteral("CSelectivePainter::Init() -> Time: %1 ms")
                     .arg(qint64(MP_GetElapsedMs(start))));
    return ok;
}

void CSelectivePainter::PrepareExternal()
{
    // The pipeline reads the painter's block; until the engine link fills
    // it from the masks it stays as Clear and Init left it.
}

void CSelectivePainter::CleanUp()
{
    PrepareExternal();
    if (m_pPainter != nullptr)
        m_pPainter->ReleaseImages();
    if (m_pMaskContainer != nullptr)
        m_pMaskContainer->ReleaseDisplayBuffers();
    if (m_pImageContainer != nullptr)
        m_pImageContainer->SetUnprepared();
}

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
    if (isScripted())
        return run(mode) != 0;
    bool result = false;
    if (Init(mode))
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    CleanUp();
    GUI::LogLine(QStringLiteral("CSelectivePainter::Show() -> Return value: %1").arg(result ? 1 : 0));
    return result;
}

bool CSelectivePainter::Show(int mode, const CSePa_MaskDescription& description)
{
    m_LastDescription = description;
    if (isScripted())
        return run(mode) != 0;
    bool result = false;
    if (Init(mode)) {
        if (CSePa_MaskDescription::IsValid(description))
            result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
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

void CSelectivePainter::Clear()
{
    GUI::LogLine(QStringLiteral("CSelectivePainter::Clear()"));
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

template <class F>
void CSelectivePainter::RunGeometry(const QString& name, F&& step)
{
    m_lstOperations << name;
    if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr)
        return;
    try {
        step();
        PrepareExternal();
    } catch (const std::exception& e) {
        Clear();
        GUI::ShowCriticalError(e);
    }
}

void CSelectivePainter::Crop(int left, int top, int right, int bottom)
{
    RunGeometry(QStringLiteral("crop %1,%2,%3,%4").arg(left).arg(top).arg(right).arg(bottom), [&] {
        const int* all = nullptr;
        m_pMaskContainer->Crop(all, left, top, right, bottom);
        m_pImageContainer->Crop(all, left, top, right, bottom);
    });
}

void CSelectivePainter::Mirror()
{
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
        if (m_pMaskContainer->IsCreated() || m_pImageContainer->IsCreated())
            IProject::ReportSaveFailure();
        return;
    }
    QString error;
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
    if (!ok) {
        IProject::ReportSaveFailure();
        SePaShowFailure(error);
    }
}

void CSelectivePainter::LoadProject(QSettings* /*settings*/, const QString& dataFolder)
{
    GUI::LogLine(QStringLiteral("CSelectivePainter::LoadProject() -> ") + dataFolder);
    Clear();
    if (m_pMaskContainer == nullptr || m_pImageContainer == nullptr)
        return;
    // Files of another major version are not ours to read: nothing is
    // loaded and nothing is said.
    const QString path = CSePa_SettingsFile::GetSettingsFilePath(CSePa_ProjectFiles::PainterFolder(dataFolder));
    if (QFileInfo(path).isFile()) {
        const QSettings probe(path, QSettings::IniFormat);
        const SSePa_DataVersion version = CSePa_SettingsFile::ReadVersion(probe);
        GUI::LogLine(QStringLiteral("CSelectivePainter::LoadProject() -> Found data version  V%1.%2")
                         .arg(version.iMajor)
                         .arg(version.iMinor));
        if (!CSePa_SettingsFile::IsReadableVersion(version))
            return;
    }
    QString error;
    const bool ok = CSePa_ProjectFiles::Load(
        dataFolder, *m_pMaskContainer, *m_pImageContainer, QSize(),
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
        Clear();
        SePaShowFailure(error);
        return;
    }
    PrepareExternal();
}

void CSelectivePainter::OnUpdate(quint32 flags)
{
    UpdateControls(flags);
}

void CSelectivePainter::UpdateControls(quint32 flags)
{
    if (m_pPaintControls != nullptr)
        m_pPaintControls->Update();
    if (m_pMaskControls != nullptr)
        m_pMaskControls->Update(flags);
}

void CSelectivePainter::showEvent(QShowEvent* event)
{
    UpdateControls(3);
    emit SigResetSelector();
    GUI::CDialog::showEvent(event);
}
