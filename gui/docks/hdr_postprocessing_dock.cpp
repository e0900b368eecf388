#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/postprocessing.h"

#include <QAction>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstdio>

HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

namespace {

// One construction step: runs it and logs " <ms> ms - <name>".
template <typename F>
void TimedStep(const char* name, F&& step)
{
    const double stamp = MP_GetTimestamp();
    step();
    std::printf(" %d ms - %s\n", int(MP_GetElapsedMs(stamp)), name);
    std::fflush(stdout);
}

struct SGroupKey
{
    const char* key;
    HDRCollapsible* HDRPostProcessingDockWidget::*group;
};

// The collapsible groups whose open state "collapsibles.ini" keeps.
const SGroupKey kGroupKeys[] = {
    {"PostProcessingDock/PostProcess", &HDRPostProcessingDockWidget::m_pPostProcessCollapsible},
    {"PostProcessingDock/Radar", &HDRPostProcessingDockWidget::m_pRadarCollapsible},
    {"PostProcessingDock/ColorTones", &HDRPostProcessingDockWidget::m_pColorTonesCollapsible},
};

} // namespace

HDRPostProcessingDockWidget::HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                                         Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_lstKernels.clear();
    m_lstTypes.clear();
    TimedStep("Clear Data", [this] {
        auto* titleBar = new QWidget(this);
        titleBar->setFixedWidth(std::max(0, width() - 10));
        titleBar->setLayout(m_pInnerLayout);
        setTitleBarWidget(titleBar);
        std::fill(std::begin(m_afGeometryClipboard), std::end(m_afGeometryClipboard), 0.0f);
        for (auto& row : m_fStructureValues)
            std::fill(std::begin(row), std::end(row), 1.0f);
        m_pContentLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
        m_pContentLayout->setSpacing(5);
        m_pContentLayout->setContentsMargins(9, 11, 7, 11);
        g_pPostProcessingDock = this;
        for (SOptimizerType& t : m_aOptimizerTypes)
            t.fEstimate = 0.5f;
    });
    TimedStep("SetupOptimizerTrends", [this] {
        SetupOptimizerTrends();
        for (SOptimizerType& t : m_aOptimizerTypes)
            t.fOffset = t.fTrend;
    });
    TimedStep("InitializeEditingMode", [this] { InitializeEditingMode(); });
    TimedStep("InitializeToolbarArea", [this] { InitializeToolbarArea(); });
    TimedStep("InitializeExportArea", [this] { InitializeExportArea(); });
    TimedStep("InitializeVideoSplitArea", [this] { InitializeVideoSplitArea(); });
    TimedStep("InitializeRadarLabel", [this] { InitializeRadarLabel(); });
    TimedStep("InitializePointOfInterestArea", [this] { InitializePointOfInterestArea(); });
    TimedStep("InitializeFusionProfileArea", [this] { InitializeFusionProfileArea(); });
    TimedStep("InitializeHDRAlgorithmArea", [this] { InitializeHDRAlgorithmArea(); });
    TimedStep("InitializeExpertInfoArea", [this] { InitializeExpertInfoArea(); });
    TimedStep("InitializeSCAArea", [this] { InitializeSCAArea(); });
    TimedStep("InitializeTonemappingPostprocessList", [this, parent] { InitializeTonemappingPostprocessList(parent); });
    TimedStep("InitializeGreyConversion", [this] { InitializeGreyConversion(); });
    TimedStep("InitializeFilmtypes", [this] { InitializeFilmtypes(); });
    TimedStep("InitializeMultipleTonemapping", [this] { InitializeMultipleTonemapping(); });
    TimedStep("InitializeStructureDetection", [this] { InitializeStructureDetection(); });
    TimedStep("InitializeOptimizerArea", [this] { InitializeOptimizerArea(); });
    TimedStep("InitializeColorTones", [this] { InitializeColorTones(); });
    TimedStep("InitializeVirtualDetailArea", [this] { InitializeVirtualDetailArea(); });
    TimedStep("InitializeGrainEngine", [this] { InitializeGrainEngine(); });
    TimedStep("InitializeSelectivePainter", [this] { InitializeSelectivePainter(); });
    TimedStep("InitializeColorModule", [this] { InitializeColorModule(); });
    TimedStep("InitializeLUTArea", [this] { InitializeLUTArea(); });
    TimedStep("InitializeNNArea", [this] { InitializeNNArea(); });
    TimedStep("InitializeStencilPainter", [this] { InitializeStencilPainter(); });
    TimedStep("InitializeFocusPeakingArea", [this] { InitializeFocusPeakingArea(); });
    TimedStep("InitializeWebAnimArea", [this] { InitializeWebAnimArea(); });
    TimedStep("InitializeVRMLExportArea", [this] { InitializeVRMLExportArea(); });
    TimedStep("InitializeFilterStack", [this, parent] { InitializeFilterStack(parent); });
    LoadCatalogues();
    TimedStep("AddEffectsToListWidgets", [this] { AddEffectsToListWidgets(); });
    TimedStep("RecalcExpertInfoArea", [this] { RecalcExpertInfoArea(); });
    TimedStep("updateListHeader", [this] { updateListHeader(); });
    updateFilterTMList();
    TimedStep("SetDynamicStyleSheets", [this] { SetDynamicStyleSheets(); });
    TimedStep("ResetAllFilterButtons", [this] { ResetAllFilterButtons(); });
    TimedStep("SetupDockWidgetByMode", [this] { SetupDockWidgetByMode(); });
    loadToolbarSettings();
    PostProcessingServices::SetDock(this);
}

void HDRPostProcessingDockWidget::LoadCatalogues()
{
    TimedStep("AddEffectsToStackedWidget", [this] {
        // The catalogue runs on whatever the parser left: an empty document
        // when the resource did not open or parse.
        QDomDocument document;
        QFile file(QStringLiteral(CATALOGUE_EMBEDDED_PATH));
        if (file.open(QIODevice::ReadOnly))
            COperatorCatalogue::Parse(file.readAll(), QStringLiteral("PPOperators.xml"), &document);
        AddEffectsToStackedWidget(document);
    });
    TimedStep("Addons AddEffectsToStackedWidget", [this] {
        HDRMainWindow* w = g_pMainWindow;
        if (!w)
            return;
        for (int slot = 0; slot < HDRMainWindow::c_iAddonCount; ++slot) {
            const QString name = w->getAddonName(slot);
            if (name.isEmpty() || !w->isAddonActive(slot) || COperatorCatalogue::AddonNameRefused(name))
                continue;
            const QString path = w->getUserDataPath() + QStringLiteral(CATALOGUE_ADDON_FOLDER) + name;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QDomDocument document;
            if (COperatorCatalogue::Parse(file.readAll(), path, &document)) {
                std::printf("Addon XML %s successful\n", path.toLocal8Bit().constData());
                std::fflush(stdout);
            }
            AddEffectsToStackedWidget(document);
        }
    });
}

HDRPostProcessingDockWidget::~HDRPostProcessingDockWidget()
{
    if (PostProcessingServices::Dock() == this)
        PostProcessingServices::SetDock(nullptr);
    // Items never placed into a list are still ours.
    for (QListWidgetItem* item : m_vecCatalogueItems)
        if (!item->listWidget())
            delete item;
    if (g_pPostProcessingDock == this)
        g_pPostProcessingDock = nullptr;
}

void HDRPostProcessingDockWidget::infoText(QString& text)
{
    m_strInfoText = tr("HDRPostProcessingDockWidget tarvo") + tr("HDRPostProcessingDockWidget RealtimeAnimMode") +
                    QStringLiteral("</br>");
    text = m_strInfoText;
}

QString HDRPostProcessingDockWidget::userFolder() const
{
    if (!m_strUserDataPath.isEmpty())
        return m_strUserDataPath;
    return g_pMainWindow ? g_pMainWindow->getUserDataPath() : QString();
}

int HDRPostProcessingDockWidget::BaseSize()
{
    return OperatorDock::Step();
}

// ---- modes ----

void HDRPostProcessingDockWidget::modeButtonClicked()
{
    if (sender() == m_pModeExpertButton) {
        if (m_pModeExpertButton->isChecked() && g_pMainWindow)
            g_pMainWindow->loadVideo(QStringLiteral("0701_ExpertMode"));
        // A click on the checked expert button keeps the expert mode.
        m_pModeExpertButton->setChecked(true);
        m_pModeFinishButton->setChecked(false);
        RecalcExpertInfoArea();
    } else if (sender() == m_pModeFinishButton) {
        m_pModeExpertButton->setChecked(false);
        m_pModeFinishButton->setChecked(true);
    }
    SetupDockWidgetByMode();
}

void HDRPostProcessingDockWidget::finishModeButtonClicked()
{
    m_pModeExpertButton->setChecked(false);
    m_pModeFinishButton->setChecked(true);
    SetupDockWidgetByMode();
}

void HDRPostProcessingDockWidget::RecalcExpertInfoArea()
{
    bool colorTones = false;
    for (const GUI::CPushButton* b : colorTonesTypButtons())
        colorTones = colorTones || (b && b->isChecked());
    auto enabled = [](const QWidget* w) { return w && w->isEnabled(); };
    const bool shown[c_iExpertInfoRows] = {
        false,                                                         // "Farbfilter aktiv"
        m_pFilmTypComboBox && m_pFilmTypComboBox->currentIndex() > 0,  // "Fotofilm aktiv"
        m_pOptimizeAllActiveButton && m_pOptimizeAllActiveButton->isChecked(),
        false,                                                         // "X Color aktiv"
        colorTones,
        isVirtualDetailActive(),
        isGrainAnalogActive(),
        isGrainFractalActive(),
        enabled(m_pLUTResetButton),
        MP_NN_GetNeuronCount() > 0 && isNNActive(),
        isFocusPeakingActive(),
    };
    bool any = false;
    for (int i = 0; i < c_iExpertInfoRows; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(m_apExpertInfoIconButtons[i]),
                           static_cast<QWidget*>(m_apExpertInfoLabels[i]),
                           static_cast<QWidget*>(m_apExpertInfoClearButtons[i])})
            if (w)
                w->setVisible(shown[i]);
        any = any || shown[i];
    }
    if (m_pExpertInfoNoneLabel)
        m_pExpertInfoNoneLabel->setVisible(!any);
}

// ---- group states ----

void HDRPostProcessingDockWidget::saveGroupStates()
{
    HDRMainWindow* w = g_pMainWindow;
    if (!w)
        return;
    for (const SGroupKey& g : kGroupKeys)
        if (const HDRCollapsible* group = this->*g.group)
            w->setCollapsibleState(QLatin1String(g.key), group->IsOpened());
}

void HDRPostProcessingDockWidget::restoreGroupStates()
{
    HDRMainWindow* w = g_pMainWindow;
    if (!w)
        return;
    for (const SGroupKey& g : kGroupKeys) {
        HDRCollapsible* group = this->*g.group;
        const QString key = QLatin1String(g.key);
        if (group && w->hasCollapsibleState(key))
            group->setOpened(w->getCollapsibleState(key));
    }
}

// ---- show, styles, magnifier ----

void HDRPostProcessingDockWidget::SetDynamicStyleSheets()
{
    HDRMainWindow* w = g_pMainWindow;
    if (!w)
        return;
    setNNAreaStyleSheets();
    setLUTAreaStyleSheets();
    for (GUI::CPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton})
        if (b)
            w->setGreenButtonStyle(b);
    if (m_pExportCancelButton)
        w->setRedButtonStyle(m_pExportCancelButton);
}

void HDRPostProcessingDockWidget::setNNAreaStyleSheets() {}

void HDRPostProcessingDockWidget::resetRadarState()
{
    m_iRadarMode = 0;
    m_fRadarActualX = m_fRadarActualY = 0.5f;
    m_bRadarLocked = false;
    m_fRadarLastX = m_fRadarLastY = 0.5f;
}

void HDRPostProcessingDockWidget::resetFilterList()
{
    ++m_iResets;
    if (m_pFilterAllButton)
        m_pFilterAllButton->click();
}

// ---- bound setting and the main window's entries ----

void HDRPostProcessingDockWidget::rawOpenButtonClicked()
{
    if (g_pMainWindow)
        g_pMainWindow->rawModule();
}

void HDRPostProcessingDockWidget::showEvent(QShowEvent* event)
{
    if (g_pOperatorDock && m_pHDRAlgorithmComboBox) {
        const bool blocked = m_pHDRAlgorithmComboBox->blockSignals(true);
        m_pHDRAlgorithmComboBox->setCurrentIndex(g_pOperatorDock->getCurrentOperatorRow());
        m_pHDRAlgorithmComboBox->blockSignals(blocked);
    }
    loadToolbarSettings();
    HDRDockWidget::showEvent(event);
}

void HDRPostProcessingDockWidget::paintEvent(QPaintEvent* event)
{
    HDRDockWidget::paintEvent(event);
}
