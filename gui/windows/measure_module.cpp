// The measuring module's window, its sections, the profile folders and the
// reference image.

#include "gui/windows/measure_module.h"

#include "foundation/file_helpers.h"
#include "foundation/helper_math.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_buttongroup.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/gui_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

namespace MeasureModule {

// ---- reference image -----------------------------------------------------------------------

Helper::SImageDataRef CImage::GetReferenceImage()
{
    if (!m_pModule || !m_pModule->m_pTopControls)
        return Helper::SImageDataRef();
    const SProfile& profile = m_pModule->m_pTopControls->GetCurrentProfile();
    // bValid 0 marks the fallback that GetCurrentProfile() hands out for an index outside the
    // list, so no folder is looked up for it.
    if (profile.bValid == 0 || profile.strReference.isEmpty())
        return Helper::SImageDataRef();
    const QString folder = CMeasureModule::GetProfileFolder(profile.iNumber);
    if (folder.isEmpty())
        return Helper::SImageDataRef();
    // The file is decoded again on each call, so a picture just imported or a profile just
    // switched is picked up without any cache to reset.
    if (!LoadReferenceImageOfProfile(folder + QStringLiteral("/ReferenceImage.jpg")))
        return Helper::SImageDataRef();
    // Built from the raw data pointer of m_ReferenceBuffer, which the next load refills; do not
    // hold on to the result across loads.
    return Helper::SImageDataRef(m_ReferenceBuffer.GetRawData(), m_ReferenceBuffer.GetSize());
}

namespace {

// Size and pixels of an image file into the buffer, at the file's size.
bool LoadFileIntoReference(Helper::CRGB48Buffer& buffer, const QString& path, bool progress)
{
    // The main window supplies both the size query and the decoder, so without it nothing can be
    // loaded.
    if (!g_pMainWindow || !Helper::FileExists(path))
        return false;
    // The zeros count: if the query leaves them untouched, the check below rejects the file before
    // a buffer is created.
    int w = 0, h = 0;
    g_pMainWindow->getImageSize(path, &w, &h);
    if (w <= 0 || h <= 0)
        return false;
    // An exception derived from std::exception, such as std::bad_alloc for a huge picture, becomes
    // a plain false instead of escaping through the Qt slot that began the load.
    try {
        buffer.Create(QSize(w, h), Helper::eCP_ON_CREATE);
    } catch (const std::exception&) {
        return false;
    }
    // The loader reports success as 0. When it fails, Create() has already run, so the buffer's
    // earlier picture must not be relied on.
    return g_pMainWindow->loadImageIntoBuffer(path, w, h, buffer.HandleClearPolicy(), nullptr, nullptr, progress) == 0;
}

} // namespace

// Fills the same buffer as LoadReferenceImage() but writes nothing to the profile folder, which
// lets GetReferenceImage() use it for every fetch.
bool CImage::LoadReferenceImageOfProfile(const QString& strPath)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CImage::LoadReferenceImageOfProfile(): ") + strPath);
    // a missing file is no picture, even while a series is loaded
    return LoadFileIntoReference(m_ReferenceBuffer, strPath, false);
}

// Imports a picture: decodes it into m_ReferenceBuffer, then writes that buffer as
// ReferenceImage.jpg into the current profile's folder, where GetReferenceImage() looks for it. A
// false result can come after the buffer was refilled, for example when the profile is not valid
// or its folder cannot be created.
bool CImage::LoadReferenceImage(const QString& strPath, bool bProgress)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CImage::LoadReferenceImage(): ") + strPath);
    if (!LoadFileIntoReference(m_ReferenceBuffer, strPath, bProgress))
        return false;
    if (!m_pModule || !m_pModule->m_pTopControls || !g_pMainWindow)
        return false;
    const SProfile& profile = m_pModule->m_pTopControls->GetCurrentProfile();
    if (profile.bValid == 0 || profile.strReference.isEmpty())
        return false;
    const QString folder = CMeasureModule::GetProfileFolder(profile.iNumber);
    if (folder.isEmpty())
        return false;
    const QString target = folder + QStringLiteral("/ReferenceImage.jpg");
    g_pMainWindow->writeImageFile(target, m_ReferenceBuffer.GetRawData(), 20, false, nullptr,
                                  m_ReferenceBuffer.GetWidth(), m_ReferenceBuffer.GetHeight(), QString(), nullptr);
    return Helper::IsNonEmptyFile(target);
}

bool CImage::LoadReferenceImage()
{
    GUI::LogLine(QStringLiteral("MeasureModule::CImage::LoadReferenceImage()"));
    if (!g_pMainWindow)
        return false;
    return LoadReferenceImage(g_pMainWindow->askImageFileName(), true);
}

// ---- scroll area and buttons ---------------------------------------------------------------

CScrollArea::CScrollArea(QWidget* parent) : GUI::CScrollArea(parent)
{
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CScrollArea::VerticalRangeChanged);
    // sliderReleased comes from dragging the handle; moves by wheel or by setValue() are not
    // remembered.
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this,
            [this] { m_iScrollPos = verticalScrollBar()->value(); });
}

void CScrollArea::VerticalRangeChanged(int /*iMin*/, int /*iMax*/)
{
    // A new range means the content or the view changed height, so the stored position may now
    // point at something else; -1 stands for nothing to restore.
    m_iScrollPos = -1;
}

void CScrollArea::RestoreScrollPos()
{
    QScrollBar* bar = verticalScrollBar();
    // With a range of 0 to 300, a stored 120 and the bar at 0, the bar moves to 120; a stored -1
    // fails the first test and the bar stays.
    if (m_iScrollPos >= 0 && m_iScrollPos >= bar->minimum() && m_iScrollPos <= bar->maximum() &&
        m_iScrollPos != bar->value())
        bar->setValue(m_iScrollPos);
}

// A button used as a caption: flat so that it has no frame, disabled so that it takes neither
// clicks nor focus.
CHeadlineButton::CHeadlineButton(const QString& strText, QWidget* parent) : GUI::CPushButton(strText, parent)
{
    setFlat(true);
    setEnabled(false);
}

// ---- image controls ------------------------------------------------------------------------

CImageControls::CImageControls(CMeasureModule* pModule, QWidget* parent)
    : GUI::CLocalSectionFrame(parent), m_pModule(pModule)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pImage = new CImage(pModule, this);
    layout->addWidget(m_pImage);
    // The picture's requests climb in two steps, from here through OnUpdate() to
    // CMeasureModule::OnUpdate(), which refreshes all sections.
    connect(m_pImage, &CImage::SigUpdate, this, &CImageControls::OnUpdate);
}

void CImageControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

// ---- radar controls ------------------------------------------------------------------------

CRadarControls::CRadarControls(CMeasureModule* pModule, QWidget* parent)
    : GUI::CGlobalSectionFrame(parent), m_pModule(pModule)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new CHeadlineButton(tr("Übersicht"), this));
    m_pRadarImage = new CRadarImage(pModule, this);
    m_pRadarImage->setFixedSize(240, 180);
    layout->addWidget(m_pRadarImage);
    auto* zoomRow = new QHBoxLayout();
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), QString(), QString());
    m_pZoom1To1Button = new GUI::CPushButton(QStringLiteral("1:1"), this);
    zoomRow->addWidget(m_pZoomSlider, 1);
    zoomRow->addWidget(m_pZoom1To1Button);
    layout->addLayout(zoomRow);
    m_pGridComboBox = new QComboBox(this);
    // The row order is the value range of m_iGridType: OnGridSelected() stores the row index, not
    // the item data, so a new entry needs its place here and a wider range check there.
    m_pGridComboBox->addItem(tr("Gridtype None"), 0);
    m_pGridComboBox->addItem(tr("Gridtype Rectangle"), 1);
    m_pGridComboBox->addItem(tr("Gridtype Circle"), 2);
    layout->addWidget(m_pGridComboBox);
    m_pGridSizeSlider = new GUI::CSlider(this, tr("Gittergröße"), QString(), QString());
    m_pGridSizeSlider->SetValueRel(0.0f, true);
    layout->addWidget(m_pGridSizeSlider);
    m_pGridOnlyCheckBox = new QCheckBox(tr("Nur Gitter"), this);
    layout->addWidget(m_pGridOnlyCheckBox);

    // Connected after the combo box is filled, because the first addItem() moves the current index
    // from -1 to 0 and would already call OnGridSelected().
    connect(m_pRadarImage, &CRadarImage::SigUpdate, this, &CRadarControls::OnUpdate);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CRadarControls::OnZoom);
    connect(m_pGridSizeSlider, &GUI::CSlider::SigValueChanged, this, &CRadarControls::OnGridSize);
    connect(m_pGridComboBox, &QComboBox::currentIndexChanged, this, &CRadarControls::OnGridSelected);
    connect(m_pGridOnlyCheckBox, &QCheckBox::toggled, this, &CRadarControls::OnGridOnly);
}

void CRadarControls::OnUpdate(unsigned int uiUpdateFlags)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CRadarControls::OnUpdate()"));
    emit SigUpdate(uiUpdateFlags);
}

void CRadarControls::OnZoom()
{
    GUI::LogLine(QStringLiteral("MeasureModule::CRadarControls::OnZoom()"));
    // No SigUpdate is emitted here, unlike in the grid handlers; what follows a zoom change is
    // left to the image.
    if (CImage* image = m_pModule ? m_pModule->Image() : nullptr)
        image->SetZoomRel(m_pZoomSlider->GetValueRel());
}

void CRadarControls::OnGridSelected(int iIdx)
{
    GUI::LogLine(QStringLiteral("MeasureModule::OnGridSelected(): ") + QString::number(iIdx));
    // Qt passes -1 when a combo box loses its selection.
    if (iIdx < 0 || iIdx > 2)
        return;
    // Must be stored before the emit. The signal runs CMeasureModule::OnUpdate() and with it
    // UpdateControls(), which would set the combo box back to the old type.
    m_iGridType = iIdx;
    // Flags 0 ask for no reload and no repaint, yet the module still walks through its sections
    // and brings their controls up to date.
    emit SigUpdate(0);
}

void CRadarControls::OnGridSize()
{
    m_fGridSizeRel = m_pGridSizeSlider->GetValueRel();
    GUI::LogLine(QStringLiteral("MeasureModule::CRadarControls::OnGridSize(): ") + QString::number(m_fGridSizeRel));
    emit SigUpdate(0);
}

void CRadarControls::OnGridOnly(bool bState)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CRadarControls::OnGridOnly(): ") + QString::number(bState ? 1 : 0));
    // Stored before the emit for the same reason as the grid type: UpdateControls() compares the
    // check box with this field and would undo the click.
    m_bGridOnly = bState;
    emit SigUpdate(0);
}

// Example: 15 contains 4 and 8, so the overview is reloaded and repainted; 4 alone repaints if the
// reload worked; 3 touches neither. UpdateImage() is not called at all without bit 4.
void CRadarControls::Update(unsigned int uiUpdateFlags)
{
    const bool loaded = (uiUpdateFlags & 4u) != 0 && m_pRadarImage->UpdateImage();
    if (loaded || (uiUpdateFlags & 8u) != 0)
        m_pRadarImage->repaint();
    // Tested before setEnabled(true) below: a child of a disabled frame counts as disabled too, so
    // the controls are left alone in the update that enables the frame again.
    if (m_pRadarImage->isEnabled())
        UpdateControls();
    setEnabled(true);
}

void CRadarControls::UpdateControls()
{
    if (m_pGridComboBox->currentIndex() != m_iGridType) {
        // Signals stay blocked while the index is set, since OnGridSelected() would emit SigUpdate
        // and lead straight back here. The earlier block state is put back, not simply cleared.
        const bool blocked = m_pGridComboBox->blockSignals(true);
        m_pGridComboBox->setCurrentIndex(m_iGridType);
        m_pGridComboBox->blockSignals(blocked);
    }
    CImage* image = m_pModule ? m_pModule->Image() : nullptr;
    if (!image)
        return;
    // The button is live while the zoom differs from 1:1. Both values are computed floats, so they
    // are compared with a tolerance.
    m_pZoom1To1Button->setEnabled(!Helper::FuzzyEqual(image->GetZoom(), image->GetZoom1To1(1.0f)));
    m_pZoomSlider->SetValueRel(image->GetZoomRel(), true);
    if (m_pGridOnlyCheckBox->isChecked() != m_bGridOnly)
        GUI::SetChecked(m_pGridOnlyCheckBox, m_bGridOnly, true);
}

// ---- element controls ----------------------------------------------------------------------

CMeasureControls::CMeasureControls(CMeasureModule* pModule, QWidget* parent) : CScrollArea(parent), m_pModule(pModule)
{
    // Lets the content follow the width and height of the view, so the stretch at the end of the
    // column can take up spare height.
    setWidgetResizable(true);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new CHeadlineButton(tr("Elemente"), content));
    for (int i = 0; i < kElementButtons; ++i) {
        m_pElementButtons[i] = new GUI::CPushButton(tr("Linie %1").arg(i + 1), content);
        layout->addWidget(m_pElementButtons[i]);
        // The index is captured by value, as each button needs its own: the button labelled "Linie
        // 1" passes 0, the fifth passes 4.
        connect(m_pElementButtons[i], &QPushButton::clicked, this, [this, i] { OnElement(i); });
    }
    layout->addStretch(1);
    // Called once the content has its layout, as QScrollArea expects; the scroll area owns the
    // content from here on.
    setWidget(content);
}

void CMeasureControls::Update()
{
    const bool reference = m_pModule && m_pModule->m_pTopControls && m_pModule->m_pTopControls->m_bShowReferenceImage;
    // New elements cannot be added while the reference image is shown.
    for (GUI::CPushButton* button : m_pElementButtons)
        button->setEnabled(!reference);
    // The scroll position is restored just on the change from disabled to enabled, so ordinary
    // updates do not pull the column away from where the user scrolled it.
    if (!isEnabled()) {
        setEnabled(true);
        RestoreScrollPos();
    }
}

void CMeasureControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

void CMeasureControls::OnElement(int iElement)
{
    GUI::LogLine(QStringLiteral("MeasureModule::CMeasureControls::OnElement -> Element: ") + QString::number(iElement));
    if (iElement < 0 || iElement >= kElementButtons)
        return;
    if (CImage* image = m_pModule ? m_pModule->Image() : nullptr)
        image->AddElement();
    // 3 is 1 + 2: reload and repaint the image view, while the overview keeps its picture.
    emit SigUpdate(3);
}

// ---- top controls --------------------------------------------------------------------------

CTopControls::CTopControls(CMeasureModule* pModule, QWidget* parent)
    : GUI::CGlobalSectionFrame(parent), m_pModule(pModule)
{
    // List index and profile number differ by one: index 0 is number 1 with the folder "Profile1",
    // index 4 is number 5. strReference has to be non-empty here, or GetReferenceImage() and the
    // import would turn the profile down.
    for (int i = 0; i < kProfileCount; ++i) {
        SProfile profile;
        profile.iNumber = i + 1;
        profile.bValid = 1;
        profile.strReference = QStringLiteral("ReferenceImage.jpg");
        m_Profiles.append(profile);
    }
    auto* layout = new QHBoxLayout(this);
    m_pShowReferenceButton = new GUI::CPushButton(tr("Referenzbild"), this);
    m_pShowReferenceButton->setCheckable(true);
    m_pLoadReferenceButton = new GUI::CPushButton(tr("Referenzbild laden"), this);
    m_pProfileComboBox = new QComboBox(this);
    // Rows are added in list order because OnProfileSelected() uses the row as the index into
    // m_Profiles.
    for (const SProfile& profile : m_Profiles)
        m_pProfileComboBox->addItem(tr("Profil %1").arg(profile.iNumber), profile.iNumber);
    m_pRefLengthSpinBox = new QDoubleSpinBox(this);
    // Qt's defaults would cap the value at 99.99 and round it to two decimals. Four decimals
    // matter for lengths in picture-relative units, where the diagonal of a whole picture is about
    // 1.4142.
    m_pRefLengthSpinBox->setRange(0.0, 100000.0);
    m_pRefLengthSpinBox->setDecimals(4);
    m_pLengthSpinBox = new QDoubleSpinBox(this);
    m_pLengthSpinBox->setRange(0.0, 100000.0);
    m_pLengthSpinBox->setDecimals(4);
    // Filled from the selected element by UpdateControls(); the user cannot type into it.
    m_pLengthSpinBox->setReadOnly(true);
    layout->addWidget(m_pShowReferenceButton);
    layout->addWidget(m_pLoadReferenceButton);
    layout->addWidget(m_pProfileComboBox);
    layout->addWidget(new QLabel(tr("Referenzlänge"), this));
    layout->addWidget(m_pRefLengthSpinBox);
    layout->addWidget(new QLabel(tr("Länge"), this));
    layout->addWidget(m_pLengthSpinBox);
    layout->addStretch(1);

    connect(m_pShowReferenceButton, &QPushButton::clicked, this, &CTopControls::OnShowReferenceImage);
    connect(m_pLoadReferenceButton, &QPushButton::clicked, this, &CTopControls::OnLoadReferenceImage);
    connect(m_pProfileComboBox, &QComboBox::currentIndexChanged, this, &CTopControls::OnProfileSelected);
    connect(m_pRefLengthSpinBox, &QDoubleSpinBox::valueChanged, this, &CTopControls::OnRefLength);
}

void CTopControls::OnShowReferenceImage()
{
    GUI::LogLine(QStringLiteral("MeasureModule::CTopControls::OnShowReferenceImage()"));
    // clicked arrives after a checkable button has toggled, so isChecked() already gives the new
    // state.
    m_bShowReferenceImage = m_pShowReferenceButton->isChecked();
    // 15 is 1 + 2 + 4 + 8: the picture source changes, so the image view and the overview both
    // have to reload and repaint.
    emit SigUpdate(15);
}

void CTopControls::OnLoadReferenceImage()
{
    GUI::LogLine(QStringLiteral("MeasureModule::CTopControls::OnLoadReferenceImage()"));
    // The result is not looked at. The full update follows in either case, since a failed import
    // may already have refilled the reference buffer.
    if (CImage* image = m_pModule ? m_pModule->Image() : nullptr)
        image->LoadReferenceImage();
    emit SigUpdate(15);
}

void CTopControls::OnProfileSelected(int iIdx)
{
    if (iIdx < 0 || iIdx >= m_pProfileComboBox->count())
        return;
    GUI::LogLine(QStringLiteral("MeasureModule::OnProfileSelected() -> Index: ") + QString::number(iIdx));
    // Set before the emit, because the update reads the profile through GetCurrentProfile().
    m_iProfile = iIdx;
    emit SigUpdate(15);
}

void CTopControls::OnRefLength(double dVal)
{
    GUI::LogLine(QStringLiteral("CTopControls::OnRefLengthFPS(): ") + QString::number(dVal));
    // Goes into the profile in memory; no file is written here.
    GetCurrentProfile().fRefLength = float(dVal);
    emit SigUpdate(0);
}

// Hands out a reference into m_Profiles, so changes reach the stored profile, but it must not be
// kept while the list grows. An index outside the list gives the fallback instead, and callers
// have to test bValid before using its number, because GetProfileFolder() accepts 0.
SProfile& CTopControls::GetCurrentProfile()
{
    if (m_iProfile >= 0 && m_iProfile < m_Profiles.size())
        return m_Profiles[m_iProfile];
    // Reset on each fallback call, so that writes through an earlier reference cannot make it look
    // valid; fRefLength keeps what was last written.
    m_DefaultProfile.iNumber = 0;
    m_DefaultProfile.bValid = 0;
    m_DefaultProfile.strReference.clear();
    return m_DefaultProfile;
}

void CTopControls::UpdateControls()
{
    GUI::LogLine(QStringLiteral("MeasureModule::CTopControls::UpdateControls()"));
    GUI::SetChecked(m_pShowReferenceButton, m_bShowReferenceImage, true);
    // The two modes exclude each other: the reference image opens reference length and profile
    // choice, the result opens the measured length.
    m_pRefLengthSpinBox->setEnabled(m_bShowReferenceImage);
    m_pProfileComboBox->setEnabled(m_bShowReferenceImage);
    m_pLengthSpinBox->setEnabled(!m_bShowReferenceImage);
    if (m_bShowReferenceImage) {
        GUI::SetSpinBoxValue(m_pRefLengthSpinBox, double(GetCurrentProfile().fRefLength), true);
        return;
    }
    // Zero first, so that it stands when there is no image or the selected element is empty (kind
    // 0).
    GUI::SetSpinBoxValue(m_pLengthSpinBox, 0.0, true);
    if (CImage* image = m_pModule ? m_pModule->Image() : nullptr) {
        const CElement selected = image->GetSelectedElement();
        if (selected.m_iKind != 0)
            GUI::SetSpinBoxValue(m_pLengthSpinBox, double(selected.Length()), true);
    }
}

// ---- page controls -------------------------------------------------------------------------

CPageControls::CPageControls(CMeasureModule* pModule, QWidget* parent)
    : GUI::CGlobalSectionFrame(parent), m_pModule(pModule)
{
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(1);
    m_pCloseButton = new GUI::CPushButton(tr("Schließen"), this);
    layout->addWidget(m_pCloseButton);
}

void CPageControls::OnUpdate(unsigned int uiUpdateFlags)
{
    emit SigUpdate(uiUpdateFlags);
}

} // namespace MeasureModule

// ---- the window ----------------------------------------------------------------------------

using namespace MeasureModule;

CMeasureModule::CMeasureModule(QWidget* parent) : GUI::CDialog(parent)
{
    setObjectName(QStringLiteral("measure_module"));
    setWindowTitle(tr("Messmodul"));
    // The sections are built one by one while the later pointers are still null, which is why
    // Image() and Radar() test theirs before following them.
    m_pTopControls = new CTopControls(this, this);
    m_pImageControls = new CImageControls(this, this);
    m_pRadarControls = new CRadarControls(this, this);
    m_pMeasureControls = new CMeasureControls(this, this);
    m_pPageControls = new CPageControls(this, this);

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_pTopControls);
    auto* centre = new QHBoxLayout();
    centre->addWidget(m_pMeasureControls);
    // The stretch factor gives spare width to the image view; the element column and the overview
    // keep to their size hints.
    centre->addWidget(m_pImageControls, 1);
    centre->addWidget(m_pRadarControls);
    main->addLayout(centre, 1);
    main->addWidget(m_pPageControls);

    // Connected when all five sections exist: OnUpdate() follows their pointers without a test, so
    // a signal from a half-built window would hit a null pointer.
    connect(m_pTopControls, &CTopControls::SigUpdate, this, &CMeasureModule::OnUpdate);
    connect(m_pImageControls, &CImageControls::SigUpdate, this, &CMeasureModule::OnUpdate);
    connect(m_pRadarControls, &CRadarControls::SigUpdate, this, &CMeasureModule::OnUpdate);
    connect(m_pMeasureControls, &CMeasureControls::SigUpdate, this, &CMeasureModule::OnUpdate);
    connect(m_pPageControls, &CPageControls::SigUpdate, this, &CMeasureModule::OnUpdate);
    CImage* image = Image();
    CRadarImage* radar = Radar();
    // Overview and image view steer each other directly, past OnUpdate(): the overview sends a new
    // centre or wheel steps, the image view sends back its visible area.
    connect(radar, &CRadarImage::SigSetZoomCenter, image, &CImage::OnSetZoomCenter);
    connect(radar, &CRadarImage::SigWheel, image, &CImage::OnWheel);
    connect(image, &CImage::SigSetZoomArea, radar, &CRadarImage::OnSetZoomArea);
    connect(m_pRadarControls->m_pZoom1To1Button, &QPushButton::clicked, image, &CImage::OnZoom1To1);
    connect(m_pPageControls->m_pCloseButton, &QPushButton::clicked, this, &CMeasureModule::OnClose);
}

CMeasureModule::~CMeasureModule() = default;

CImage* CMeasureModule::Image() const
{
    return m_pImageControls ? m_pImageControls->m_pImage : nullptr;
}

CRadarImage* CMeasureModule::Radar() const
{
    return m_pRadarControls ? m_pRadarControls->m_pRadarImage : nullptr;
}

void CMeasureModule::reject()
{
    GUI::CDialog::reject();
}

void CMeasureModule::OnAbort()
{
    GUI::LogLine(QStringLiteral("CMeasureModule;:OnAbort()"));
}

void CMeasureModule::OnClose()
{
    accept();
}

// The hub for every section's SigUpdate. 15 reloads and repaints both views, 3 concerns the image
// view, and 0 carries no reload or repaint bit but still syncs the controls.
void CMeasureModule::OnUpdate(unsigned int uiUpdateFlags)
{
    GUI::LogLine(QStringLiteral("CMeasureModule;:OnUpdate(): ") + QString::number(uiUpdateFlags));
    m_pMeasureControls->Update();
    m_pTopControls->setEnabled(true);
    m_pTopControls->UpdateControls();
    // The image comes before the radar section, whose UpdateControls() reads the image's zoom for
    // the slider and the 1:1 button.
    Image()->Update(uiUpdateFlags);
    m_pRadarControls->Update(uiUpdateFlags);
    m_pPageControls->setEnabled(true);
}

QString CMeasureModule::GetProfilesFolder()
{
    const QString user = g_pMainWindow ? g_pMainWindow->getUserDataPath() : QString();
    if (user.isEmpty()) {
        GUI::LogLine(QStringLiteral("CMeasureModule::GetProfilesFolder() -> no user folder"));
        return QString();
    }
    // The user path must already end in a separator, and the result ends in one too, since
    // GetProfileFolder() appends the folder name directly: "C:/u/" becomes "C:/u/Measure
    // Profiles/".
    return user + QStringLiteral("Measure Profiles/");
}

QString CMeasureModule::GetProfileFolder(int iNumber)
{
    if (iNumber < 0)
        return QString();
    const QString profiles = GetProfilesFolder();
    if (profiles.isEmpty())
        return QString();
    // Number 3 gives ".../Measure Profiles/Profile3" without a trailing slash, so callers add
    // "/ReferenceImage.jpg" with its own.
    const QString folder = profiles + QStringLiteral("Profile%1").arg(iNumber);
    // mkpath() also creates missing parents, so "Measure Profiles" need not exist beforehand.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        GUI::LogLine(QStringLiteral("CMeasureModule::GetProfileFolder() -> cannot create ") + folder);
        return QString();
    }
    // Looks again after creation, so a non-empty result names something that was a directory at
    // this moment.
    if (!QFileInfo(folder).isDir()) {
        GUI::LogLine(QStringLiteral("CMeasureModule::GetProfileFolder() -> no folder ") + folder);
        return QString();
    }
    return folder;
}
