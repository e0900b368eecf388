/*
 * Builds the RAW adjust window, wires its panels, runs it and stores its panel states below the
 * project's data folder. Panel signals for changes end in OnUpdate, which first completes
 * m_WorkingData with the protect settings and then passes that record to the image and the
 * exposure strip. Execute prepares the panels, shows the window and releases the images again
 * after it closes, whether or not the user accepted. m_DefaultData must be filled before Clear
 * runs, because Clear and the reset copy from it. Project files hold area states and protect
 * settings, not the adjustment values, so loading a project starts from the default record.
 */
#include "gui/raw/raw_module.h"

#include "foundation/app_state.h"
#include "foundation/running_work.h"
#include "foundation/safe_save.h"
#include "foundation/shortcuts.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_panels.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_series.h"
#include "model/raw_module_descriptors.h"
#include "gui/raw/raw_module_groups.h"
#include "model/shared_services.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

// Null until a window is built and again after that window is destroyed, so readers have to test
// it.
CRawModule* g_pRawModule = nullptr;

CRawModule::CRawModule(QWidget* pParent)
    : GUI::CDialog(pParent)
{
    // Published before the panels are built. The panel pointers behind it are still null at that
    // moment, so code that reaches a panel this way has to test that pointer too.
    g_pRawModule = this;

    const QRect screen = GetScreenGeometry();
    // Nine tenths of the screen in each direction, cut to whole pixels: 1920 x 1080 gives 1728 x
    // 972.
    m_iWidth = int(float(screen.width()) * 0.9f);
    m_iHeight = int(float(screen.height()) * 0.9f);

    setWindowTitle(tr("Raw Adjust Window"));
    // Qt::MSWindowsFixedSizeDialogHint has no effect on X11: the fixed size
    // below keeps the window from being resized there.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty screen rectangle gives a size of 0, and fixing the window to that would leave
    // nothing to see. The size is then left to the layout.
    if (m_iWidth > 0 && m_iHeight > 0)
        setFixedSize(m_iWidth, m_iHeight);

    auto* const mainLayout = new QVBoxLayout(this);
    auto* const columns = new QHBoxLayout();
    mainLayout->addLayout(columns);
    auto* const left = new QVBoxLayout();
    auto* const middle = new QVBoxLayout();
    auto* const right = new QVBoxLayout();
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    m_pExposureStrip = new CRawModuleExposureSeries(this);
    left->addWidget(m_pExposureStrip);
    connect(m_pExposureStrip, &CRawModuleExposureSeries::SigUpdate, this, &CRawModule::OnUpdate);

    m_pValueContainer = new CRawModuleValueContainer(this);
    // Needs the value container made just above, and has to run before Clear at the end of the
    // constructor copies m_DefaultData into the working record.
    SetUpDefaultData();

    m_pProfileControls = new CRawModuleProfileControls(this);
    middle->addWidget(m_pProfileControls);
    connect(m_pProfileControls, &CRawModuleProfileControls::SigProfileDataSet, this, &CRawModule::OnProfileDataSet);
    connect(m_pProfileControls, &CRawModuleProfileControls::SigUpdate, this, &CRawModule::OnUpdate);
    m_pImage = new CRawModuleImage(this);
    middle->addWidget(m_pImage, 1);
    // The signal is declared in CRawModuleLabel, from which the image view inherits it.
    connect(m_pImage, &CRawModuleLabel::SigUpdate, this, &CRawModule::OnUpdate);

    m_pOptionsAera = new CRawModuleOptionsAera(this);
    right->addWidget(m_pOptionsAera);
    // The options area is connected straight to the image view, so the image has to exist before
    // this line. The same holds for the pick connections further down.
    connect(m_pOptionsAera, &CRawModuleOptionsAera::SigResetZoom, m_pImage, &CRawModuleImage::OnResetZoom);
    connect(m_pOptionsAera, &CRawModuleOptionsAera::SigUpdate, this, &CRawModule::OnUpdate);
    m_pInformationAera = new CRawModuleInformationAera(this);
    right->addWidget(m_pInformationAera);
    m_pHistogrammAera = new CRawModuleHistogrammAera(this);
    right->addWidget(m_pHistogrammAera);
    connect(m_pHistogrammAera, &CRawModuleHistogrammAera::SigUpdate, this, &CRawModule::OnUpdate);

    m_pGroupData = new CRawModuleGroupData(this);

    m_pProtectAera = new CRawModuleProtectAera(this);
    right->addWidget(m_pProtectAera);
    connect(m_pProtectAera, &CRawModuleProtectAera::SigUpdate, this, &CRawModule::OnUpdate);
    m_pSelector = new CRawModuleSelector(this);
    right->addWidget(m_pSelector);
    m_pControls = new CRawModuleControls(this);
    right->addWidget(m_pControls, 1);
    connect(m_pControls, &CRawModuleControls::SigUpdate, this, &CRawModule::OnUpdate);
    // Picking is wired both ways: the controls' pick signals reach the image view, and the image
    // view's pick and set signals go back to the controls.
    connect(m_pControls, &CRawModuleControls::SigPickColor, m_pImage, &CRawModuleImage::OnPickColor);
    connect(m_pControls, &CRawModuleControls::SigPickRotate, m_pImage, &CRawModuleImage::OnPickRotate);
    connect(m_pImage, &CRawModuleImage::SigPickColor, m_pControls, &CRawModuleControls::OnPickColor);
    connect(m_pImage, &CRawModuleImage::SigSetColor, m_pControls, &CRawModuleControls::OnSetColor);
    connect(m_pImage, &CRawModuleImage::SigPickRotate, m_pControls, &CRawModuleControls::OnPickRotate);
    connect(m_pImage, &CRawModuleImage::SigSetRotate, m_pControls, &CRawModuleControls::OnSetRotate);
    connect(m_pImage, &CRawModuleImage::SigMouseColor, m_pHistogrammAera, &CRawModuleHistogrammAera::OnSetMouseColor);
    connect(m_pSelector, &CRawModuleSelector::SigGroupSelected, m_pControls, &CRawModuleControls::OnGroupSelected);

    m_pLowerControls = new CRawModuleLowerControls(this);
    right->addWidget(m_pLowerControls);

    // Comes last because Clear skips panels whose pointer is null; called earlier it would leave
    // the later ones without their starting state.
    Clear();
}

CRawModule::~CRawModule()
{
    // The order counts: a running calculation may still use the images, so it has to end before
    // the image view and the strip are deleted.
    CRawModuleLabel::WaitForCalculation();
    // Does nothing without a capture. With one, it takes back the override cursor, which belongs
    // to the application and would otherwise outlive the window.
    EndInputCapture();
    // Deleted by hand while this object's members still exist. Left to the base class, the child
    // widgets would go only after m_WorkingData and the other members are gone. The pointer is
    // cleared so that lookups through g_pRawModule find null instead of a dead widget.
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pExposureStrip;
    m_pExposureStrip = nullptr;
    // A window built later has put itself into the pointer; destroying the older one must not
    // clear that entry.
    if (g_pRawModule == this)
        g_pRawModule = nullptr;
}

void CRawModule::SetUpDefaultData()
{
    // The casts limit the assignment to the value block, so whatever else SRawModuleData holds
    // keeps its content. Clear and OnResetToDefaults copy in the same way.
    if (m_pValueContainer)
        static_cast<SRawModuleValueBlock&>(m_DefaultData) =
            static_cast<const SRawModuleValueBlock&>(RawModuleDefaultData(*m_pValueContainer));
    std::cout << "CRawModule::SetUpDefaultData()" << std::endl;
}

// Does not call OnUpdate itself: a caller that wants the panels and images to follow at once has
// to trigger an update afterwards.
void CRawModule::Clear()
{
    std::cout << "CRawModule::Clear()" << std::endl;
    static_cast<SRawModuleValueBlock&>(m_WorkingData) = static_cast<const SRawModuleValueBlock&>(m_DefaultData);
    // A double-click returns a control to the default record.
    if (m_pControls)
        m_pControls->SetControlDefaults();
    // Options open and the other three areas closed is also what LoadProject falls back to when a
    // key is missing; keep the two in step.
    if (m_pOptionsAera) {
        m_pOptionsAera->setOpened(true);
        m_pOptionsAera->SetPreviewMode(true);
    }
    if (m_pHistogrammAera)
        m_pHistogrammAera->setOpened(false);
    if (m_pInformationAera)
        m_pInformationAera->setOpened(false);
    if (m_pProtectAera) {
        m_pProtectAera->setOpened(false);
        // Resets the panel's own copy of the protect settings. They reach m_WorkingData with the
        // next OnUpdate.
        m_pProtectAera->m_Data = CRawModuleProtectAera::SData();
    }
}

bool CRawModule::Execute()
{
    CExposureSeries* const series = RawModuleSeries();
    // Checked before any panel is touched, so a refused call leaves the window as it was.
    if (!series || series->m_vExposures.isEmpty())
        return false;
    // A starting value for the preparation below; showEvent replaces it with the preview flag kept
    // in CAppState.
    if (m_pOptionsAera)
        m_pOptionsAera->SetPreviewMode(true);
    if (m_pControls)
        m_pControls->PrepareControls();
    if (m_pSelector)
        m_pSelector->SelectAll();
    if (m_pImage)
        m_pImage->Reset();
    if (m_pExposureStrip)
        m_pExposureStrip->Fill();
    if (m_pHistogrammAera && m_pHistogrammAera->m_pHistogramm)
        m_pHistogrammAera->m_pHistogramm->Clear();
    if (m_pInformationAera)
        m_pInformationAera->setVisible(true);
    // Has to come before Show, because showEvent selects a row of the profile list.
    if (m_pProfileControls)
        m_pProfileControls->LoadProfiles();

    const EResult result = Show();
    // A job still running (the window was closed by the program) must end
    // before its images are released.
    CRawModuleLabel::WaitForCalculation();
    bool bAccepted = false;
    if (result == eACCEPTED) {
        // Works on a copy, so clearing the show flag below leaves m_WorkingData as the user set
        // it.
        SRawModuleValueBlock block = m_WorkingData;
        // The mask view is for the preview only: applied with the show flag
        // set, the series would get the mask painted over every image.
        block.iShowProtectMask = 0;
        if (g_pMainWindow)
            g_pMainWindow->applyRawModuleData(&block);
        // Reports that the user accepted the window; it is set whether or not a main window was
        // there to take the values.
        bAccepted = true;
    }
    // Reached on accept and on cancel alike, and only after the values were handed over, so the
    // images do not stay in memory between two runs.
    if (m_pImage)
        m_pImage->ClearImages();
    if (m_pExposureStrip)
        m_pExposureStrip->Clear();
    return bAccepted;
}

void CRawModule::showEvent(QShowEvent* event)
{
    if (m_pProfileControls && m_pProfileControls->m_pProfileComboBox) {
        const int row = m_pProfileControls->m_iAutoProfileIdx;
        // An index outside the list, such as -1, leaves the current row alone.
        if (row >= 0 && row < m_pProfileControls->m_pProfileComboBox->count())
            m_pProfileControls->m_pProfileComboBox->setCurrentIndex(row);
    }
    setFocus();
    QDialog::showEvent(event);
    ProcessWorkEvents();
    if (m_pOptionsAera) {
        m_pOptionsAera->SetPreviewMode(CAppState::Instance()->m_bPreviewMode);
        m_pOptionsAera->UpdateControls();
        m_pOptionsAera->SetPreviewMode(CAppState::Instance()->m_bPreviewMode);
        // Emitting the panel's own signals runs the slots wired in the constructor: the zoom reset
        // reaches the image view first, then SigUpdate comes back to OnUpdate. The 5 is
        // eUPDATE_IMAGE plus eUPDATE_CONTROLS (1 + 4), so the strip's flag is false.
        emit m_pOptionsAera->SigResetZoom();
        emit m_pOptionsAera->SigUpdate(5);
    } else {
        // Without an options area there is no signal to go through, so the same flags are passed
        // directly.
        OnUpdate(5);
    }
}

// The central update. Every existing panel is called on each run; the flags only decide which bool
// the image (1), the strip (2) and the controls (4) receive. With 4, for example, the image view
// still gets the new record, but with false as its first argument.
void CRawModule::OnUpdate(quint32 uiUpdateFlags)
{
    if (m_pProfileControls)
        m_pProfileControls->UpdateButtonStates();
    if (m_pLowerControls && m_pLowerControls->m_pApplyButton)
        m_pLowerControls->m_pApplyButton->setEnabled(!m_WorkingData.IsEqual(m_DefaultData));
    // The protect panel owns these settings: they are written into m_WorkingData on each run, so a
    // value put into those fields elsewhere lasts only until the next update. This has to stay
    // ahead of the image and strip calls below, which read the record.
    if (m_pProtectAera) {
        m_pProtectAera->UpdateControls();
        const CRawModuleProtectAera::SData& protect = m_pProtectAera->m_Data;
        m_WorkingData.iProtectMaskPreset = protect.iType;
        if (protect.iType != 0) {
            m_WorkingData.iShowProtectMask = protect.bShow ? 1 : 0;
            m_WorkingData.fProtectMaskSoftness = protect.fSoften;
        } else {
            // With type 0 the panel's leftovers are kept out of the record: bShow true and fSoften
            // 0.8 still give 0 and 0.05 here.
            m_WorkingData.iShowProtectMask = 0;
            m_WorkingData.fProtectMaskSoftness = 0.05f;
        }
    }
    if (m_pOptionsAera)
        m_pOptionsAera->UpdateControls();
    if (m_pControls)
        m_pControls->UpdateControls((uiUpdateFlags & eUPDATE_CONTROLS) != 0);
    int iExposure = -1;
    if (m_pExposureStrip) {
        // GetSelected gives a position in the strip, while the image view wants the exposure's own
        // m_iIndex. With nothing selected, or a position outside the list, -1 is passed on.
        const int selected = m_pExposureStrip->GetSelected();
        if (selected >= 0 && selected < m_pExposureStrip->m_Exposures.size())
            iExposure = m_pExposureStrip->m_Exposures[selected]->m_iIndex;
    }
    if (m_pImage)
        m_pImage->Update((uiUpdateFlags & eUPDATE_IMAGE) != 0, iExposure, m_WorkingData);
    if (m_pExposureStrip)
        m_pExposureStrip->Update((uiUpdateFlags & eUPDATE_EXPOSURES) != 0, m_WorkingData);
    if (m_pInformationAera)
        m_pInformationAera->UpdateInfoField();
    if (m_pSelector)
        m_pSelector->UpdateFrames();
}

void CRawModule::OnResetToDefaults()
{
    // Any answer but yes leaves the record and the controls untouched.
    if (!GUI::SecurityQuery(this, tr("Einstellungen zurücksetzen"),
                            tr("Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    static_cast<SRawModuleValueBlock&>(m_WorkingData) = static_cast<const SRawModuleValueBlock&>(m_DefaultData);
    if (m_pControls) {
        m_pControls->SetControlDefaults();
        m_pControls->m_bOpenChangedGroups = true;
    }
    // 7 is 1 + 2 + 4, so the image, the strip and the controls all get true.
    OnUpdate(7);
}

void CRawModule::OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages)
{
    // Takes over the profile's whole record, not just the value block as the resets do. The
    // protect fields are then overwritten from the protect panel in OnUpdate.
    if (m_pProfileControls)
        m_WorkingData = m_pProfileControls->m_CurrentProfile.m_Data;
    if (m_pControls) {
        m_pControls->SetControlDefaults();
        m_pControls->m_bOpenChangedGroups = bOpenModifiedGroups;
    }
    // Without bUpdateImages only the controls' flag is set; the image and the strip still receive
    // the new record, with false.
    OnUpdate(bUpdateImages ? 7 : 4);
}

void CRawModule::OnFinish()
{
    accept();
}

void CRawModule::OnClose()
{
    reject();
}

void CRawModule::accept()
{
    // Asked while the window is still open, since QDialog::accept ends the modal run and Execute
    // then goes on to apply the values.
    if (m_pProfileControls)
        m_pProfileControls->QuerySaveProfile();
    QDialog::accept();
}

void CRawModule::reject()
{
    // QDialog routes Escape and the title bar's close button to reject. During a capture the
    // request is dropped, so the window stays open until the calculation or pick has ended its
    // capture.
    if (m_bInputCaptured)
        return;
    if (m_pProfileControls)
        m_pProfileControls->QuerySaveProfile();
    QDialog::reject();
}

bool CRawModule::BeginInputCapture(QObject* pAbortReceiver)
{
    // Captures do not nest. A caller that gets false must not call EndInputCapture, as that would
    // end the capture of whoever holds it.
    if (m_bInputCaptured)
        return false;
    m_pAbortReceiver = pAbortReceiver;
    // A filter on the application object sees the events of widgets outside this window too, which
    // is how the main window is blocked as well.
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
    // The receiver is known only as a QObject, so its OnAbort slot is looked up by name at run
    // time. One without that slot is still accepted as the mouse receiver but gets no SigAbort.
    if (pAbortReceiver && pAbortReceiver->metaObject()->indexOfSlot("OnAbort()") >= 0)
        connect(this, SIGNAL(SigAbort()), pAbortReceiver, SLOT(OnAbort()));
    m_bInputCaptured = true;
    return true;
}

void CRawModule::EndInputCapture()
{
    // Makes the call harmless without a capture. Override cursors are stacked, and an extra
    // restore would take away a cursor set by someone else.
    if (!m_bInputCaptured)
        return;
    // Drops every connection of SigAbort, not just the receiver's, so a lasting connection to this
    // signal would not survive a capture.
    if (m_pAbortReceiver)
        disconnect(this, &CRawModule::SigAbort, nullptr, nullptr);
    m_pAbortReceiver = nullptr;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    m_bInputCaptured = false;
}

// Returning true ends an event's delivery. Event types that are not listed, such as painting,
// timers and close requests, go on as usual, so the window can still redraw during a capture.
bool CRawModule::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // Compares the object itself: a child widget inside the receiver is blocked like any
        // other.
        if (m_pAbortReceiver && object == m_pAbortReceiver)
            return QDialog::eventFilter(object, event);
        return true;
    // These are swallowed for the receiver as well; its exemption covers just the three mouse
    // events above.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    default:
        return QDialog::eventFilter(object, event);
    }
}

void CRawModule::SetUpShortcuts(CShortcutManager* pManager)
{
    if (!pManager)
        return;
    pManager->SetGroup(QStringLiteral("RawModule"));
    if (m_pImage)
        m_pImage->SetUpShortcuts(pManager);
}

// ---- Project state --------------------------------------------------------------------------

namespace {

// This name and the key below are part of the stored format, shared by saving and loading. With
// either changed, existing projects come up with default states.
const char* const kProjectFolder = "RawModule";
const char* const kOpenedKey = "HDRCollapsible::IsOpened()";
// The project file is a few hundred bytes; anything far larger is not ours.
constexpr qint64 kMaxProjectFileSize = 1 << 20;

// The module's folder below the data folder, made when missing; empty when
// it cannot be made or is not a plain folder of its own (a link would send
// the writes and the clean-up elsewhere).
QString ProjectFolderForSave(const QString& strDataFolder)
{
    const QString folder = QDir(strDataFolder).filePath(QString::fromLatin1(kProjectFolder));
    const QFileInfo info(folder);
    // Tested first because exists and isDir look through a link: one to a folder would pass as a
    // folder, and one to a missing target would count as absent.
    if (info.isSymLink()) {
        std::cout << "CRawModule::SaveProject() -> Folder is a link, not written: " << folder.toLocal8Bit().constData()
                  << std::endl;
        return QString();
    }
    if (info.exists() && !info.isDir()) {
        std::cout << "CRawModule::SaveProject() -> Not a folder: " << folder.toLocal8Bit().constData() << std::endl;
        return QString();
    }
    // mkpath also creates missing parents, so the data folder itself need not exist yet.
    if (!info.exists() && !QDir().mkpath(folder)) {
        std::cout << "CRawModule::SaveProject() -> Folder cannot be made: " << folder.toLocal8Bit().constData()
                  << std::endl;
        return QString();
    }
    return folder;
}

} // namespace

// Expects the module's own folder, not the data folder. The clean-up in SaveProject spells the
// file name out again; changed here alone, it would delete the file just saved.
QString CRawModule::GetProjectFileName(const QString& strFolder)
{
    return strFolder + QStringLiteral("/") + QStringLiteral("RawModule.ini");
}

void CRawModuleProtectAera::SData::Save(QSettings* pSettings) const
{
    if (!pSettings)
        return;
    // Groups nest: called inside the ProtectAera group, this writes keys such as
    // ProtectAera/SData/iType. Load has to be called inside the same outer group.
    pSettings->beginGroup(QStringLiteral("SData"));
    pSettings->setValue(QStringLiteral("iType"), iType);
    pSettings->setValue(QStringLiteral("bShow"), bShow);
    pSettings->setValue(QStringLiteral("fSoften"), fSoften);
    pSettings->endGroup();
}

void CRawModuleProtectAera::SData::Load(QSettings* pSettings)
{
    if (!pSettings)
        return;
    pSettings->beginGroup(QStringLiteral("SData"));
    bool ok = true;
    const QVariant type = pSettings->value(QStringLiteral("iType"), 0);
    iType = type.toInt(&ok);
    // A missing key reads as 0 without a message. Text that is no number, or a negative one such
    // as -3, is logged and becomes 0.
    if (!ok || iType < 0) {
        std::cout << "CRawModuleProtectAera::SData::Load -> iType: " << type.toString().toLocal8Bit().constData()
                  << " read as 0" << std::endl;
        iType = 0;
    }
    bShow = pSettings->value(QStringLiteral("bShow"), false).toBool();
    const QVariant soften = pSettings->value(QStringLiteral("fSoften"), kDefaultSoften);
    const float value = soften.toFloat(&ok);
    // NaN has to be caught before the clamp: its comparisons are false, so std::clamp would hand
    // it through unchanged.
    if (!ok || !std::isfinite(value)) {
        std::cout << "CRawModuleProtectAera::SData::Load -> fSoften: " << soften.toString().toLocal8Bit().constData()
                  << " read as " << kDefaultSoften << std::endl;
        fSoften = kDefaultSoften;
    } else {
        // Out-of-range values are pulled to the nearest end, 1.7 to 1 and -0.2 to 0, and logged
        // because the result differs from what was read.
        fSoften = std::clamp(value, 0.0f, 1.0f);
        if (fSoften != value)
            std::cout << "CRawModuleProtectAera::SData::Load -> fSoften: " << value << " clamped to " << fSoften
                      << std::endl;
    }
    pSettings->endGroup();
}

// The settings object passed in is not used; the module keeps a file of its own. Failures are
// reported through IProject::ReportSaveFailure and do not leave as standard exceptions.
void CRawModule::SaveProject(QSettings*, const QString& dataFolder)
{
    std::cout << "CRawModule::SaveProject() -> " << dataFolder.toLatin1().constData() << std::endl;
    try {
        const QString folder = ProjectFolderForSave(dataFolder);
        if (folder.isEmpty()) {
            IProject::ReportSaveFailure();
            return;
        }
        const QString fileName = GetProjectFileName(folder);
        // Written beside the old file and renamed over it: a failed write
        // keeps the last good file.
        const QString newName = fileName + QStringLiteral(".new");
        // Clears the remains of an interrupted save, so that no old keys can mix with the new
        // ones. A folder of that name cannot be removed by QFile::remove and counts as a failure.
        if (QFileInfo(newName).isDir() || (QFileInfo::exists(newName) && !QFile::remove(newName))) {
            std::cout << "CRawModule::SaveProject() -> Cannot write " << newName.toLocal8Bit().constData() << std::endl;
            IProject::ReportSaveFailure();
            return;
        }
        QSettings::Status status = QSettings::NoError;
        {
            // Lives only inside this block, so the settings object is gone before the file is
            // checked and renamed. The outcome is carried out in status.
            Helper::CSettingsFile settings(newName);
            settings.setValue(QStringLiteral("VersionMajor"), 1);
            settings.setValue(QStringLiteral("VersionMinor"), 0);
            std::cout << "CRawModule::SaveProject() ->" << " Saving data version  V" << 1 << "." << 0 << std::endl;
            // The protect area is not in this table because its group also holds the protect
            // settings; it is written separately below.
            const struct
            {
                const char* pGroup;
                const HDRCollapsible* pArea;
            } areas[] = {{"OptionesAera", m_pOptionsAera},
                         {"HistogrammAera", m_pHistogrammAera},
                         {"InformationAera", m_pInformationAera}};
            for (const auto& area : areas) {
                settings.beginGroup(QString::fromLatin1(area.pGroup));
                // A panel that does not exist is stored as closed, so the file has the same keys
                // either way.
                settings.setValue(QString::fromLatin1(kOpenedKey), area.pArea ? area.pArea->IsOpened() : false);
                settings.endGroup();
            }
            settings.beginGroup(QStringLiteral("ProtectAera"));
            settings.setValue(QString::fromLatin1(kOpenedKey), m_pProtectAera ? m_pProtectAera->IsOpened() : false);
            (m_pProtectAera ? m_pProtectAera->m_Data : CRawModuleProtectAera::SData()).Save(&settings);
            settings.endGroup();
            status = settings.save() ? settings.status() : QSettings::AccessError;
        }
        // The tests run left to right, so the rename is tried only after a clean write that left a
        // regular file. On POSIX systems the rename replaces the old file in one step.
        if (status != QSettings::NoError || !QFileInfo(newName).isFile() ||
            std::rename(QFile::encodeName(newName).constData(), QFile::encodeName(fileName).constData()) != 0) {
            std::cout << "CRawModule::SaveProject() -> Writing " << fileName.toLocal8Bit().constData() << " failed"
                      << std::endl;
            QFile::remove(newName);
            IProject::ReportSaveFailure();
            return;
        }
        Helper::SyncFolder(folder);
        // The folder belongs to the module: what else lies there goes, after
        // the new file is in place. Links are removed, never followed.
        const QFileInfoList others =
            QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        // Sub-folders and hidden files are not in this list and stay where they are.
        for (const QFileInfo& other : others)
            if (other.fileName() != QStringLiteral("RawModule.ini"))
                QFile::remove(other.absoluteFilePath());
    } catch (const std::exception& e) {
        // Told once by the project's writer, after it has cleaned up.
        std::cout << "CRawModule::SaveProject() -> " << e.what() << std::endl;
        // Both texts go into one arg call, which fills the places in a single pass. Chained calls
        // would treat a %2 inside the folder's path as a placeholder.
        IProject::ReportSaveFailure(QStringLiteral("%1: %2").arg(dataFolder, QString::fromLocal8Bit(e.what())));
    }
}

void CRawModule::LoadProject(QSettings*, const QString& dataFolder)
{
    std::cout << "CRawModule::LoadProject() -> " << dataFolder.toLocal8Bit().constData() << std::endl;
    try {
        // Done first, so each early return below leaves a complete default state instead of the
        // previous project's.
        Clear();
        const QString folder = QDir(dataFolder).filePath(QString::fromLatin1(kProjectFolder));
        const QString fileName = GetProjectFileName(folder);
        const QFileInfo folderInfo(folder);
        const QFileInfo fileInfo(fileName);
        // A project without this file is normal and gets no message. A link with a missing target
        // has exists false too; the isSymLink test lets it through to the check below, which logs
        // it.
        if (!folderInfo.isDir() || (!fileInfo.exists() && !fileInfo.isSymLink()))
            return;
        // Only a plain file of a sensible size: no link (the module never
        // writes one), no folder, FIFO or device.
        if (folderInfo.isSymLink() || fileInfo.isSymLink() || !fileInfo.isFile() ||
            fileInfo.size() > kMaxProjectFileSize) {
            std::cout << "CRawModule::LoadProject() -> Not a project file, cleared state kept: "
                      << fileName.toLocal8Bit().constData() << std::endl;
            return;
        }
        Helper::CSettingsFile settings(fileName);
        if (settings.status() != QSettings::NoError) {
            std::cout << "CRawModule::LoadProject() -> Unreadable file, cleared state kept: "
                      << fileName.toLocal8Bit().constData() << std::endl;
            return;
        }
        bool ok = false;
        // A missing or unreadable number becomes -1, which fails the test for major version 1.
        int major = settings.value(QStringLiteral("VersionMajor"), -1).toInt(&ok);
        if (!ok)
            major = -1;
        int minor = settings.value(QStringLiteral("VersionMinor"), -1).toInt(&ok);
        if (!ok)
            minor = -1;
        std::cout << "CRawModule::LoadProject() ->" << " Found data version  V" << major << "." << minor << std::endl;
        // Only the major number decides: 1.0 and 1.5 are both read, while 2.0 keeps the cleared
        // state.
        if (major != 1)
            return;
        const struct
        {
            const char* pGroup;
            HDRCollapsible* pArea;
            bool bDefault;
        } areas[] = {{"OptionesAera", m_pOptionsAera, true},
                     {"HistogrammAera", m_pHistogrammAera, false},
                     {"InformationAera", m_pInformationAera, false},
                     {"ProtectAera", m_pProtectAera, false}};
        for (const auto& area : areas) {
            settings.beginGroup(QString::fromLatin1(area.pGroup));
            const bool opened = settings.value(QString::fromLatin1(kOpenedKey), area.bDefault).toBool();
            if (area.pArea)
                area.pArea->setOpened(opened);
            settings.endGroup();
        }
        // Opens the same group a second time, now for the nested SData values that Load expects
        // there.
        settings.beginGroup(QStringLiteral("ProtectAera"));
        if (m_pProtectAera)
            m_pProtectAera->m_Data.Load(&settings);
        settings.endGroup();
    } catch (const std::exception& e) {
        // The exception may have come halfway through, so the state is cleared again rather than
        // left as a mix of loaded and default values.
        Clear();
        GUI::ShowCriticalError(e);
    }
}

int FindComboBoxIndexByData(QComboBox* pCombo, const int& iValue)
{
    if (!pCombo)
        return -1;
    for (int row = 0; row < pCombo->count(); ++row) {
        const QVariant data = pCombo->itemData(row, Qt::UserRole);
        // An invalid QVariant converts to 0, so without this test a row that carries no data would
        // be found when searching for 0.
        if (!data.isValid())
            continue;
        // Qt's conversion; data that does not convert counts as 0.
        if (data.toInt() == iValue)
            return row;
    }
    return -1;
}
