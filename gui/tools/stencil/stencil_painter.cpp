// The stencil painter window: construction, the modal run, the display
// pixmaps, the control states, the slots and the shortcuts.

#include "gui/tools/stencil/stencil_painter.h"

#include "engine/display/mp_render.h"
#include "engine/runtime/mp_tasks.h"
#include "engine/stencil/mp_stencil.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_opacity.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing_dock.h"
#include "model/shared_services.h"
#include "model/threadsafe_pixmap.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QShortcut>
#include <QSignalMapper>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// The units the pipeline reads: a copy made on the GUI thread whenever they
// change, handed out under a lock, so the batch thread never reads the table.
std::mutex g_StencilSnapshotMutex;
std::shared_ptr<const SStencilArrays> g_pStencilSnapshot;
CStencilPainter* g_pStencilPublisher = nullptr;

PostProcessingServices::SStencilStrokes StencilSnapshotStrokes()
{
    std::shared_ptr<const SStencilArrays> arrays;
    {
        const std::lock_guard<std::mutex> lock(g_StencilSnapshotMutex);
        arrays = g_pStencilSnapshot;
    }
    PostProcessingServices::SStencilStrokes strokes;
    if (!arrays || arrays->uCount == 0)
        return strokes;
    strokes.count = int(arrays->uCount);
    strokes.srcX = arrays->afSrcX;
    strokes.srcY = arrays->afSrcY;
    strokes.dstX = arrays->afDstX;
    strokes.dstY = arrays->afDstY;
    strokes.radius = arrays->afRadius;
    strokes.keep = arrays;
    return strokes;
}

void SetStencilSnapshot(std::shared_ptr<const SStencilArrays> arrays)
{
    const std::lock_guard<std::mutex> lock(g_StencilSnapshotMutex);
    g_pStencilSnapshot = std::move(arrays);
}

QString StencilTip(const char* key)
{
    return GUI::RichToolTip(QCoreApplication::translate("CStencilPainter", key));
}

const char* const c_aStencilQualityKeys[5] = {
    QT_TRANSLATE_NOOP("CStencilPainter", "StencilQualityFast"),
    QT_TRANSLATE_NOOP("CStencilPainter", "StencilQualityGood"),
    QT_TRANSLATE_NOOP("CStencilPainter", "StencilQualityExcellent"),
    QT_TRANSLATE_NOOP("CStencilPainter", "StencilQualityWiderange"),
    QT_TRANSLATE_NOOP("CStencilPainter", "StencilQualityUltrawiderange"),
};

const char* const c_szStencilGroove = "stop:0 #3f3f3f, stop:1 #dfdfdf";

} // namespace

// ---- construction ----

CStencilPainter::CStencilPainter(QWidget* parent)
    : GUI::CDialog(parent)
{
    qRegisterMetaType<CStencilPainter::EQualities>("CStencilPainter::EQualities");
    const QRect screen = GetScreenGeometry();
    m_WindowSize = QSize(int(float(screen.right() - screen.left() + 1) * 0.85f),
                         int(float(screen.bottom() - screen.top() + 1) * 0.85f));
    m_WindowSize = m_WindowSize.expandedTo(QSize(1, 1));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_WindowSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Stencil Painter"));

    const int L = GUI::ScaleToScreen(40) + 4 * GUI::ScaleToScreen(76) - GUI::ScaleToScreen(20);
    const int groupWidth = GUI::ScaleToScreen(40) + 4 * GUI::ScaleToScreen(76);
    const int B = GUI::ScaleToScreen(34);
    const int wide = GUI::ScaleToScreen(76);

    auto* main = new QHBoxLayout(this);
    main->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* viewBox = new QVBoxLayout;
    m_pLabel = new CStencilLabel(this);
    m_pLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    viewBox->addWidget(m_pLabel);
    main->addLayout(viewBox, 1);
    main->addSpacing(3);
    auto* column = new QVBoxLayout;
    main->addLayout(column);

    auto makeButton = [](GUI::CPushButton* button, const char* icon, const char* tip, int w, int h,
                         bool checkable) {
        button->setIcon(GUI::ThemeIcon(QString::fromLatin1(icon)));
        button->setToolTip(StencilTip(tip));
        if (w > 0)
            button->setFixedSize(w, h);
        else
            button->setFixedHeight(h);
        button->setCheckable(checkable);
        return button;
    };

    // General elements.
    auto* general = new QGroupBox(tr("Allgemeine Elemente"), this);
    general->setFixedWidth(groupWidth);
    auto* generalBox = new QVBoxLayout(general);
    m_pRadar = new CStencilPainterRadarLabel(this);
    m_pRadar->setFixedSize(L, int(std::lround(double(L) * m_WindowSize.height() / m_WindowSize.width())));
    generalBox->addWidget(m_pRadar);
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetTracking(true);
    m_pZoomSlider->SetDefaultValue(0);
    m_pZoomSlider->setToolTip(StencilTip(QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Zoom")));
    generalBox->addWidget(m_pZoomSlider);
    generalBox->addSpacing(20);
    auto* variationRow = new QHBoxLayout;
    m_pVariationButton =
        makeButton(new GUI::CPushButton(this), "StencilShowVariation",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Show Variation"), B, B, true);
    variationRow->addWidget(m_pVariationButton);
    m_pIntensitySlider = new HDRSlider(this, tr("-"), tr("+"));
    m_pIntensitySlider->setFixedWidth(std::max(1, L - 2 * B));
    m_pIntensitySlider->setSpinBoxVisible(false);
    m_pIntensitySlider->setGrooveGradient(QLatin1String(c_szStencilGroove));
    m_pIntensitySlider->setDefaultValueRel(0.5f);
    m_pIntensitySlider->setToolTip(
        StencilTip(QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Variation Intensity")));
    variationRow->addWidget(m_pIntensitySlider);
    generalBox->addLayout(variationRow);
    generalBox->addSpacing(4);
    auto* toggleRow = new QHBoxLayout;
    m_pStencilsShownButton =
        makeButton(new GUI::CPushButton(this), "StencilActive",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Stencil Active"), wide, B, true);
    m_pSourcesButton =
        makeButton(new GUI::CPushButton(this), "StencilShowSources",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Show Sources"), wide, B, true);
    toggleRow->addWidget(m_pStencilsShownButton);
    toggleRow->addWidget(m_pSourcesButton);
    toggleRow->addStretch();
    generalBox->addLayout(toggleRow);
    column->addWidget(general);

    // Search quality.
    m_pParameterGroup = new GUI::COpacityGroupBox(this);
    m_pParameterGroup->setTitle(tr("Stencil Parameter"));
    m_pParameterGroup->setFixedWidth(groupWidth);
    auto* parameterBox = new QVBoxLayout(m_pParameterGroup);
    m_pQualityCombo = new GUI::CComboBox(this);
    m_pQualityCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pQualityCombo->setMaxVisibleItems(5);
    m_pQualityCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    for (int q = 0; q < 5; ++q)
        m_pQualityCombo->addItem(tr(c_aStencilQualityKeys[q]), QVariant::fromValue(EQualities(q)));
    m_pQualityCombo->setToolTip(StencilTip(QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Qualities")));
    parameterBox->addWidget(m_pQualityCombo);
    column->addWidget(m_pParameterGroup);

    // Units.
    m_pUnitsGroup = new GUI::COpacityGroupBox(this);
    m_pUnitsGroup->setTitle(QStringLiteral("Placeholder"));
    m_pUnitsGroup->setFixedWidth(groupWidth);
    auto* unitsBox = new QVBoxLayout(m_pUnitsGroup);
    auto* newRow = new QHBoxLayout;
    m_pNewStencilButton =
        static_cast<GUI::COpacityPushButton*>(makeButton(new GUI::COpacityPushButton(this), "StencilNew",
                                                         QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window New Stencil"),
                                                         B, B, true));
    newRow->addWidget(m_pNewStencilButton);
    m_pNewSizeSlider = new GUI::CSlider(this, tr("Größe"), tr("-"), tr("+"));
    m_pNewSizeSlider->setFixedWidth(std::max(1, L - 2 * B));
    m_pNewSizeSlider->SetGrooveGradient(QLatin1String(c_szStencilGroove));
    m_pNewSizeSlider->SetTracking(true);
    m_pNewSizeSlider->SetDefaultValueRel(RadiusToSliderPos(m_NewTemplate.fRadiusRel));
    m_pNewSizeSlider->setToolTip(
        StencilTip(QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window New Stencil Size")));
    newRow->addWidget(m_pNewSizeSlider);
    unitsBox->addLayout(newRow);
    auto* allRow = new QHBoxLayout;
    m_pRecalcAllButton = static_cast<GUI::COpacityPushButton*>(
        makeButton(new GUI::COpacityPushButton(this), "StencilRecalcAll",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Recalc All"), wide, B, false));
    m_pDeleteAllButton = static_cast<GUI::COpacityPushButton*>(
        makeButton(new GUI::COpacityPushButton(this), "StencilDeleteAll",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Delete All"), wide, B, false));
    allRow->addWidget(m_pRecalcAllButton);
    allRow->addWidget(m_pDeleteAllButton);
    allRow->addStretch();
    unitsBox->addLayout(allRow);
    column->addWidget(m_pUnitsGroup);

    // The selected unit.
    m_pSelectionGroup = new GUI::COpacityGroupBox(this);
    m_pSelectionGroup->setTitle(tr("Selektierter Bereich"));
    m_pSelectionGroup->setFixedWidth(groupWidth);
    auto* selectionBox = new QVBoxLayout(m_pSelectionGroup);
    m_pSizeSlider = new GUI::CSlider(this, tr("Größe"), tr("-"), tr("+"));
    m_pSizeSlider->setFixedWidth(L);
    m_pSizeSlider->SetGrooveGradient(QLatin1String(c_szStencilGroove));
    m_pSizeSlider->SetTracking(true);
    m_pSizeSlider->SetDefaultValueRel(RadiusToSliderPos(m_NewTemplate.fRadiusRel));
    m_pSizeSlider->setToolTip(StencilTip(QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Stencil Size")));
    selectionBox->addWidget(m_pSizeSlider);
    auto* selectedRow = new QHBoxLayout;
    m_pBestMatchButton = static_cast<GUI::COpacityPushButton*>(
        makeButton(new GUI::COpacityPushButton(this), "StencilBestMatch",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Best Match"), wide, B, false));
    m_pDeleteButton = static_cast<GUI::COpacityPushButton*>(
        makeButton(new GUI::COpacityPushButton(this), "StencilDelete",
                   QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Delete"), wide, B, false));
    selectedRow->addWidget(m_pBestMatchButton);
    selectedRow->addWidget(m_pDeleteButton);
    selectedRow->addStretch();
    selectionBox->addLayout(selectedRow);
    column->addWidget(m_pSelectionGroup);

    column->addStretch(1);

    // Exchange.
    auto* exchange = new QGroupBox(tr("Datenaustausch"), this);
    exchange->setFixedWidth(groupWidth);
    auto* exchangeRow = new QHBoxLayout(exchange);
    m_pExportButton = makeButton(new GUI::CPushButton(tr("Export"), this), "Stencil_Export",
                                 QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Export"), 0, B, false);
    m_pExportButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pImportButton = makeButton(new GUI::CPushButton(tr("Import"), this), "Stencil_Import",
                                 QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Import"), 0, B, false);
    m_pImportButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    exchangeRow->addWidget(m_pExportButton);
    exchangeRow->addSpacing(20);
    exchangeRow->addWidget(m_pImportButton);
    column->addWidget(exchange);

    auto* finishFrame = new GUI::CGlobalSectionFrame(this);
    auto* finishBox = new QVBoxLayout(finishFrame);
    m_pFinishButton = new QPushButton(tr("Beenden"), this);
    m_pFinishButton->setFixedSize(L, B);
    m_pFinishButton->setToolTip(StencilTip(QT_TRANSLATE_NOOP("CStencilPainter", "tooltip Stencil Window Finish")));
    finishBox->addWidget(m_pFinishButton);
    column->addWidget(finishFrame);

    // Connections.
    connect(m_pLabel, &CStencilLabel::SigUpdate, this, &CStencilPainter::OnUpdate);
    connect(m_pLabel, &CStencilLabel::SigSetNewStencil, this, &CStencilPainter::OnSetNewStencil, Qt::DirectConnection);
    connect(m_pLabel, &CStencilLabel::SigToggleBestMatch, this, &CStencilPainter::OnToggleBestMatch);
    connect(m_pLabel, &CStencilLabel::SigCreatePixmap, this, &CStencilPainter::OnCreatePixmap, Qt::DirectConnection);
    connect(m_pRadar, &CStencilPainterRadarLabel::SigSetZoomCenter, m_pLabel, &CStencilLabel::OnSetZoomCenter);
    connect(m_pRadar, &CStencilPainterRadarLabel::SigWheel, m_pLabel, &CStencilLabel::OnWheel);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnZoomUpdated);
    connect(m_pVariationButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableVariation);
    connect(m_pIntensitySlider, &HDRSlider::valueUpdated, this, &CStencilPainter::OnVariationIntensityUpdated);
    connect(m_pStencilsShownButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableStencils);
    connect(m_pSourcesButton, &QPushButton::toggled, this, &CStencilPainter::OnShowSources);
    connect(m_pQualityCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CStencilPainter::OnQualitySelected);
    connect(m_pNewStencilButton, &QPushButton::toggled, this, &CStencilPainter::OnNewStencil);
    connect(m_pNewSizeSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnNewSizeUpdated);
    connect(m_pRecalcAllButton, &QPushButton::clicked, this, &CStencilPainter::OnRecalcAll);
    connect(m_pDeleteAllButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteAll);
    connect(m_pSizeSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnSizeUpdated);
    connect(m_pSizeSlider, &GUI::CSlider::SigControlFinished, this, &CStencilPainter::OnSizeUpdateFinished);
    connect(m_pBestMatchButton, &QPushButton::clicked, this, &CStencilPainter::OnBestMatch);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteSelected);
    connect(m_pExportButton, &QPushButton::clicked, this, &CStencilPainter::OnExport);
    connect(m_pImportButton, &QPushButton::clicked, this, &CStencilPainter::OnImport);
    connect(m_pFinishButton, &QPushButton::clicked, this, &CStencilPainter::OnFinish);

    // The pipeline reads the units of the newest painter.
    m_pPreviousPublisher = g_pStencilPublisher;
    g_pStencilPublisher = this;
    PostProcessingServices::SetStencilStrokeProvider(&StencilSnapshotStrokes);

    Reset();
}

CStencilPainter::~CStencilPainter()
{
    ReleaseBuffers();
    if (g_pStencilPublisher == this) {
        g_pStencilPublisher = m_pPreviousPublisher;
        if (g_pStencilPublisher)
            g_pStencilPublisher->Publish();
        else {
            SetStencilSnapshot(nullptr);
            PostProcessingServices::SetStencilStrokeProvider(nullptr);
        }
    }
}

// ---- data ----

unsigned CStencilPainter::GetStencilCount() const
{
    return m_pLabel->GetStencilCount();
}

SStencilData CStencilPainter::GetStencil(int i) const
{
    return m_pLabel->GetStencilData(i);
}

void CStencilPainter::SetStencil(unsigned i, const SStencilData& data)
{
    if (i >= unsigned(eMAX_STENCILS))
        return;
    m_pLabel->SetStencilData(int(i), SanitizedStencil(data));
    Publish();
}

SStencilArrays* CStencilPainter::GetStencilArrays()
{
    return m_pLabel->GetStencilArrays();
}

void CStencilPainter::Publish()
{
    if (g_pStencilPublisher != this)
        return;
    SetStencilSnapshot(std::make_shared<const SStencilArrays>(*m_pLabel->GetStencilArrays()));
}

void CStencilPainter::Reset()
{
    m_pLabel->ResetAll();
    m_NewTemplate = SStencilData();
    m_fVariationIntensity = 0.5f;
    m_bVariation = false;
    m_bStencilsShown = true;
    m_bSourcesShown = false;
    for (QPushButton* b : {static_cast<QPushButton*>(m_pVariationButton), static_cast<QPushButton*>(m_pSourcesButton),
                           static_cast<QPushButton*>(m_pStencilsShownButton)}) {
        const QSignalBlocker block(b);
        b->setChecked(b == m_pStencilsShownButton);
    }
    m_pLabel->Init();
    m_bPixmapsStale = true;
    m_bNewStencilMode = false;
    {
        const QSignalBlocker block(m_pNewStencilButton);
        m_pNewStencilButton->setChecked(false);
    }
    Publish();
}

float CStencilPainter::RadiusToSliderPos(float radius)
{
    return (std::clamp(radius, c_fStencilMinRadius, c_fStencilMaxRadius) - c_fStencilMinRadius) /
           (c_fStencilMaxRadius - c_fStencilMinRadius);
}

float CStencilPainter::SliderPosToRadius(float t)
{
    const float r = c_fStencilMinRadius + (c_fStencilMaxRadius - c_fStencilMinRadius) * std::clamp(t, 0.0f, 1.0f);
    return std::clamp(r, c_fStencilMinRadius, c_fStencilMaxRadius);
}

// ---- the run ----

bool CStencilPainter::HasImage() const
{
    return m_Image.m_pData != nullptr && m_Image.m_Size.width() > 0 && m_Image.m_Size.height() > 0;
}

const unsigned short* CStencilPainter::SearchPyramid()
{
    if (!HasImage())
        return nullptr;
    if (m_SearchPyramid.empty()) {
        const int w = m_Image.m_Size.width(), h = m_Image.m_Size.height();
        try {
            m_SearchPyramid.resize(MP_StencilPyramidValues(w, h));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        if (m_SearchPyramid.empty() || MP_StencilBuildPyramid(w, h, m_Image.m_pData, m_SearchPyramid.data()) != 0) {
            std::vector<unsigned short>().swap(m_SearchPyramid);
            return nullptr;
        }
    }
    return m_SearchPyramid.data();
}

void CStencilPainter::CreateBuffers(int width, int height)
{
    const size_t n = size_t(width) * size_t(height);
    m_WorkingCopy.assign(n * 3, 0);
    m_DisplayBuffer.assign(n, 0);
    m_apPixmaps[0] = new CThreadSafePixmap;
    m_apPixmaps[1] = new CThreadSafePixmap;
}

void CStencilPainter::ReleaseBuffers()
{
    for (int i = 0; i < 2; ++i) {
        delete m_apPixmaps[i];
        m_apPixmaps[i] = nullptr;
        delete m_apImages[i];
        m_apImages[i] = nullptr;
    }
    std::vector<unsigned short>().swap(m_WorkingCopy);
    std::vector<unsigned short>().swap(m_SearchPyramid);
    std::vector<unsigned int>().swap(m_DisplayBuffer);
}

void CStencilPainter::BeginImage(unsigned short* pixels, int width, int height)
{
    ReleaseBuffers();
    CreateBuffers(width, height);
    m_Image = Helper::SImageDataRef(pixels, QSize(width, height));
    m_bPixmapsStale = true;
}

void CStencilPainter::EndImage()
{
    ReleaseBuffers();
    m_Image.Clear();
    m_pLabel->UpdateLayout();
    m_pRadar->UpdateLayout();
}

bool CStencilPainter::Show(unsigned short* pixels, int width, int height)
{
    bool result = false;
    if (pixels != nullptr && width > 0 && height > 0) {
        BeginImage(pixels, width, height);
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
        EndImage();
    }
    GUI::LogLine(QStringLiteral("CStencilPainter::Show() -> Return value: %1").arg(result ? 1 : 0));
    return result;
}

QPixmap* CStencilPainter::GetPixmap(int index)
{
    if (index < 0 || index >= 2 || !m_apPixmaps[0] || !m_apPixmaps[1] || !HasImage() || m_WorkingCopy.empty() ||
        m_DisplayBuffer.empty())
        return nullptr;
    const int w = m_Image.m_Size.width(), h = m_Image.m_Size.height();
    const size_t values = size_t(w) * size_t(h) * 3;
    for (int i = 0; i < 2; ++i) {
        if (!m_bPixmapsStale && !m_apPixmaps[i]->m_Pixmap.isNull())
            continue;
        std::memcpy(m_WorkingCopy.data(), m_Image.m_pData, values * sizeof(unsigned short));
        if (i == 0) {
            if (m_bStencilsShown && !m_pLabel->IsComparing()) {
                const SStencilArrays* a = m_pLabel->GetStencilArrays();
                MP_StencilApplyAll(int(a->uCount), a->afDstX, a->afDstY, a->afRadius, a->afSrcX, a->afSrcY, w, h,
                                   m_WorkingCopy.data(), m_Image.m_pData);
            }
            if (m_bVariation)
                MP_StencilShowVariation(m_fVariationIntensity, w, h, m_WorkingCopy.data(), m_WorkingCopy.data());
        }
        MP_MT_ConvertRGB48ToARGB32(w, h, m_WorkingCopy.data(), m_DisplayBuffer.data());
        delete m_apImages[i];
        m_apImages[i] = new QImage(reinterpret_cast<const uchar*>(m_DisplayBuffer.data()), w, h, 4 * w,
                                   QImage::Format_ARGB32);
        m_apPixmaps[i]->Create(m_apImages[i]);
    }
    m_bPixmapsStale = false;
    return &m_apPixmaps[index]->m_Pixmap;
}

// ---- display ----

void CStencilPainter::UpdateAll()
{
    m_pLabel->UpdateLayout();
    m_pLabel->ClampAll();
    m_pLabel->update();
    m_pRadar->UpdateLayout();
    m_pRadar->update();
    UpdateControls();
    Publish();
}

void CStencilPainter::UpdateControls()
{
    const unsigned n = GetStencilCount();
    const bool E = m_pLabel->IsEditable();
    const bool M = m_bNewStencilMode;
    const int s = m_pLabel->GetSelectedIndex();
    const bool S = s >= 0;
    if (E && !M && S)
        m_pSizeSlider->SetValueRel(RadiusToSliderPos(m_pLabel->GetStencilData(s).fRadiusRel), true);
    m_pNewStencilButton->setEnabled(E && n < unsigned(eMAX_STENCILS));
    m_pNewSizeSlider->SetEnabled(E && M);
    m_pSizeSlider->SetEnabled(E && !M && S);
    m_pDeleteButton->setEnabled(E && !M && S);
    m_pBestMatchButton->setEnabled(E && !M && S && !m_pLabel->GetStencilData(s).bFindBestMatch);
    m_pRecalcAllButton->setEnabled(n > 0);
    m_pDeleteAllButton->setEnabled(n > 0);
    m_pExportButton->setEnabled(n > 0);
    m_pImportButton->setEnabled(true);
    m_pZoomSlider->SetValueRel(m_pLabel->GetZoomSliderPos(), true);
    const float opacity = E ? 1.0f : 0.25f;
    m_pUnitsGroup->SetOpacity(opacity);
    m_pSelectionGroup->SetOpacity(opacity);
    m_pParameterGroup->SetOpacity(opacity);
    for (GUI::COpacityPushButton* b :
         {m_pNewStencilButton, m_pBestMatchButton, m_pDeleteButton, m_pRecalcAllButton, m_pDeleteAllButton})
        b->SetOpacity(opacity);
    m_pNewSizeSlider->SetOpacity(opacity);
    m_pSizeSlider->SetOpacity(opacity);
    {
        const QSignalBlocker block(m_pIntensitySlider);
        m_pIntensitySlider->setEnabled(m_bVariation);
        m_pIntensitySlider->setValueRel(m_fVariationIntensity);
    }
    m_pUnitsGroup->setTitle(tr("Korrektureinheiten") + QStringLiteral("  ") +
                            QStringLiteral("( %1/%2 )").arg(n).arg(int(eMAX_STENCILS)));
    m_pNewSizeSlider->SetValueRel(RadiusToSliderPos(m_NewTemplate.fRadiusRel), true);
    {
        const QSignalBlocker block(m_pQualityCombo);
        const int index = m_pQualityCombo->findData(QVariant::fromValue(EQualities(m_iQuality)));
        m_pQualityCombo->setCurrentIndex(index >= 0 ? index : m_iQuality);
    }
    UpdateShortcutStates();
}

// ---- events ----

void CStencilPainter::showEvent(QShowEvent* event)
{
    m_pLabel->Init();
    m_bPixmapsStale = true;
    m_bNewStencilMode = false;
    {
        const QSignalBlocker block(m_pNewStencilButton);
        m_pNewStencilButton->setChecked(false);
    }
    m_pLabel->UpdateLayout();
    m_pLabel->SetInitialZoom();
    m_pZoomSlider->SetDefaultValueRel(m_pLabel->GetZoomSliderPos());
    UpdateAll();
    setFocus();
    GUI::CDialog::showEvent(event);
}

void CStencilPainter::enterEvent(QEnterEvent* event)
{
    m_bMouseInside = true;
    UpdateAll();
    GUI::CDialog::enterEvent(event);
}

void CStencilPainter::leaveEvent(QEvent* event)
{
    if (!geometry().contains(QCursor::pos())) {
        m_bMouseInside = false;
        UpdateAll();
    }
    GUI::CDialog::leaveEvent(event);
}

// ---- slots ----

void CStencilPainter::OnUpdate()
{
    UpdateAll();
}

void CStencilPainter::OnSetNewStencil(bool bState)
{
    m_bNewStencilMode = bState;
    m_pNewStencilButton->setChecked(bState);
}

void CStencilPainter::OnCreatePixmap()
{
    m_bPixmapsStale = true;
}

void CStencilPainter::OnZoomUpdated()
{
    m_pLabel->SetZoomFromSlider(m_pZoomSlider->GetValueRel());
    UpdateAll();
}

void CStencilPainter::OnEnableVariation(bool bState)
{
    m_bVariation = bState;
    m_bPixmapsStale = true;
    UpdateAll();
}

void CStencilPainter::OnVariationIntensityUpdated()
{
    m_fVariationIntensity = std::clamp(m_pIntensitySlider->valueRel(), 0.0f, 1.0f);
    m_bPixmapsStale = true;
    UpdateAll();
}

void CStencilPainter::OnEnableStencils(bool bState)
{
    m_bStencilsShown = bState;
    m_bPixmapsStale = true;
    UpdateAll();
}

void CStencilPainter::OnShowSources(bool bState)
{
    m_bSourcesShown = bState;
    m_bPixmapsStale = true;
    UpdateAll();
}

void CStencilPainter::OnRecalcAll()
{
    const unsigned n = GetStencilCount();
    if (n > 0) {
        const HDRProgressThread progress(1, 0);
        PlanProgressStep(19);
        SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Neuberechnung"));
        const double stamp = MP_GetTimestamp();
        unsigned done = 0;
        for (int i = 0; i < eMAX_STENCILS; ++i) {
            if (m_pLabel->GetStencil(i)->m_bInUse) {
                m_pLabel->FindBestMatch(i);
                m_pLabel->UpdateOverlappingSources(i);
                ++done;
            }
            SetProgressOfStep(19, float(done) / float(n));
        }
        GUI::LogLine(QStringLiteral("OnRecalcAll: %1 ms").arg(MP_GetElapsedMs(stamp)));
        QThread::msleep(250);
    }
    UpdateAll();
}

void CStencilPainter::OnDeleteAll()
{
    if (!GUI::SecurityQuery(this, tr("Alle Korrekturen löschen"), tr("Sollen alle Korrekturen wirklich gelöscht werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    m_pLabel->ResetAll();
    m_bPixmapsStale = true;
    UpdateAll();
}

void CStencilPainter::OnNewStencil(bool bState)
{
    if (bState)
        m_pLabel->DeselectAll();
    m_bNewStencilMode = bState;
    UpdateAll();
}

void CStencilPainter::OnNewSizeUpdated()
{
    m_NewTemplate.fRadiusRel = SliderPosToRadius(m_pNewSizeSlider->GetValueRel());
    UpdateAll();
}

void CStencilPainter::OnSizeUpdated()
{
    ResizeSelected(false);
    UpdateAll();
}

void CStencilPainter::OnSizeUpdateFinished()
{
    ResizeSelected(true);
    UpdateAll();
}

void CStencilPainter::ResizeSelected(bool finished)
{
    const int s = m_pLabel->GetSelectedIndex();
    const float radius = SliderPosToRadius(m_pSizeSlider->GetValueRel());
    if (s < 0)
        return;
    CStencil* slot = m_pLabel->GetStencil(s);
    slot->m_Data.fRadiusRel = radius;
    slot->m_Data.bFindBestMatch = true;
    m_bPixmapsStale = true;
    if (finished) {
        m_pLabel->FindBestMatch(s);
        m_pLabel->UpdateOverlappingSources(s);
        m_pLabel->SortByRadius();
    }
}

void CStencilPainter::SetBestMatchOfSelected(bool toggle)
{
    const int s = m_pLabel->GetSelectedIndex();
    if (s < 0)
        return;
    CStencil* slot = m_pLabel->GetStencil(s);
    const bool flag = toggle ? !slot->m_Data.bFindBestMatch : true;
    slot->m_Data.bFindBestMatch = flag;
    if (flag) {
        m_pLabel->FindBestMatch(s);
        m_pLabel->UpdateOverlappingSources(s);
    }
}

void CStencilPainter::OnBestMatch()
{
    SetBestMatchOfSelected(false);
    UpdateAll();
}

void CStencilPainter::OnToggleBestMatch()
{
    SetBestMatchOfSelected(true);
    UpdateAll();
}

void CStencilPainter::OnDeleteSelected()
{
    if (!GUI::SecurityQuery(this, tr("Korrektur löschen"), tr("Soll die ausgewählte Korrektur wirklich gelöscht werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    m_pLabel->DeleteSelected();
    UpdateAll();
}

void CStencilPainter::OnFinish()
{
    accept();
}

void CStencilPainter::OnSelectOther(int iMode)
{
    m_pLabel->SelectOther(m_pLabel->GetSelectedIndex(), iMode != 0);
    UpdateAll();
}

void CStencilPainter::OnMoveStencil(int iIdx)
{
    static const int c_aStencilMoves[12][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1},   {-5, 0},  {5, 0},
                                               {0, -5}, {0, 5}, {-10, 0}, {10, 0}, {0, -10}, {0, 10}};
    if (iIdx >= 0 && iIdx < 12)
        m_pLabel->MoveSelected(QPoint(c_aStencilMoves[iIdx][0], c_aStencilMoves[iIdx][1]));
    m_bPixmapsStale = true;
    UpdateAll();
}

void CStencilPainter::OnSizePlus()
{
    m_pNewSizeSlider->SingleStepPlus();
    m_pSizeSlider->SingleStepPlus();
}

void CStencilPainter::OnSizeMinus()
{
    m_pNewSizeSlider->SingleStepMinus();
    m_pSizeSlider->SingleStepMinus();
}

void CStencilPainter::OnQualitySelected(int iIdx)
{
    GUI::LogLine(QStringLiteral("CStencilPainter::OnQualitySelected(): %1").arg(iIdx));
    if (iIdx >= 0 && iIdx < m_pQualityCombo->count())
        m_iQuality = m_pQualityCombo->itemData(iIdx).value<EQualities>();
}

// ---- shortcuts ----

void CStencilPainter::SetupShortcuts(CShortcutManager* manager)
{
    if (manager == nullptr)
        return;
    manager->SetGroup(QStringLiteral("StencilPainter"));
    auto make = [this, manager](int id, const char* action, int modifier) {
        QShortcut* s = manager->CreateShortcut(this, QString::fromLatin1(action), modifier);
        m_apShortcuts[id] = s;
        if (s)
            s->blockSignals(true);
        return s;
    };
    if (QShortcut* s = make(eSC_ZOOM_IN, "zoomIn", 0))
        connect(s, &QShortcut::activated, m_pLabel, &CStencilLabel::OnZoomIn);
    if (QShortcut* s = make(eSC_ZOOM_OUT, "zoomOut", 0))
        connect(s, &QShortcut::activated, m_pLabel, &CStencilLabel::OnZoomOut);
    if (QShortcut* s = make(eSC_ENABLE_STENCILS, "enableStencils", 0))
        connect(s, &QShortcut::activated, m_pStencilsShownButton, &QPushButton::click);
    if (QShortcut* s = make(eSC_NEW_STENCIL, "newStencil", 0))
        connect(s, &QShortcut::activated, m_pNewStencilButton, &QPushButton::click);
    if (QShortcut* s = make(eSC_DELETE_SELECTED, "deleteSelected", 0))
        connect(s, &QShortcut::activated, m_pDeleteButton, &QPushButton::click);
    if (QShortcut* s = make(eSC_SIZE_PLUS, "sizePlus", 0))
        connect(s, &QShortcut::activated, this, &CStencilPainter::OnSizePlus);
    if (QShortcut* s = make(eSC_SIZE_MINUS, "sizeMinus", 0))
        connect(s, &QShortcut::activated, this, &CStencilPainter::OnSizeMinus);
    auto* selectMapper = new QSignalMapper(this);
    static const char* const c_aSelectActions[2] = {"selectPrevious", "selectNext"};
    for (int k = 0; k < 2; ++k)
        if (QShortcut* s = make(eSC_SELECT_PREVIOUS + k, c_aSelectActions[k], 0)) {
            connect(s, &QShortcut::activated, selectMapper, qOverload<>(&QSignalMapper::map));
            selectMapper->setMapping(s, k);
        }
    connect(selectMapper, &QSignalMapper::mappedInt, this, &CStencilPainter::OnSelectOther);
    auto* moveMapper = new QSignalMapper(this);
    static const char* const c_aMoveActions[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    for (int modifier = 0; modifier < 3; ++modifier)
        for (int action = 0; action < 4; ++action) {
            const int id = 4 * modifier + action;
            if (QShortcut* s = make(eSC_MOVE_FIRST + id, c_aMoveActions[action], modifier)) {
                s->setAutoRepeat(false);
                connect(s, &QShortcut::activated, moveMapper, qOverload<>(&QSignalMapper::map));
                moveMapper->setMapping(s, id);
            }
        }
    connect(moveMapper, &QSignalMapper::mappedInt, this, &CStencilPainter::OnMoveStencil);
    m_bShortcutsCreated = true;
    UpdateShortcutStates();
}

void CStencilPainter::UpdateShortcutStates()
{
    if (!m_bShortcutsCreated)
        return;
    const bool editable = m_bMouseInside && m_pLabel->IsEditable();
    for (int id = 0; id < eSC_COUNT; ++id) {
        QShortcut* s = m_apShortcuts[id];
        if (!s)
            continue;
        bool on = editable;
        if (id == eSC_ZOOM_IN || id == eSC_ZOOM_OUT)
            on = true;
        else if (id == eSC_ENABLE_STENCILS)
            on = m_bMouseInside;
        s->blockSignals(!on);
    }
}
