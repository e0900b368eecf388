/*
 * Builds the post-processing dock, fills it with the operators of the embedded catalogue and the
 * active add-ons, and keeps its modes, info rows, group states and button styles up to date. The
 * constructor runs as a fixed sequence of mostly timed steps: areas first, then catalogues, lists,
 * styles and the mode. Widgets created on the way live in members that later methods test for
 * null, since an area may be absent. The dock is reachable through g_pPostProcessingDock early in
 * construction and through PostProcessingServices only at its end. Code that needs the main window
 * goes through g_pMainWindow and tests it first.
 */
#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/file_guard.h"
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

// Set in the first construction step and cleared by the destructor, there only if it still points
// to the dock being destroyed.
HDRPostProcessingDockWidget* g_pPostProcessingDock = nullptr;

namespace {

// One construction step: runs it and logs " <ms> ms - <name>".
template <typename F>
void TimedStep(const char* name, F&& step)
{
    const double stamp = MP_GetTimestamp();
    step();
    // The line is printed after the step, so a step that never returns leaves no line and the last
    // one logged is the last that finished. Fractions are cut: 0.9 ms shows as 0.
    std::printf(" %d ms - %s\n", int(MP_GetElapsedMs(stamp)), name);
    // Flushed at once so the line is out even if the next step ends the process.
    std::fflush(stdout);
}

// Ties a settings key to a member of the dock. The pointer to member lets one constant table serve
// saving and restoring on any instance. The key is read as Latin-1, so it has to stay within that
// character set.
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
        // A dock narrower than 10 pixels would give a negative width; it becomes 0 instead.
        titleBar->setFixedWidth(std::max(0, width() - 10));
        titleBar->setLayout(m_pInnerLayout);
        setTitleBarWidget(titleBar);
        std::fill(std::begin(m_afGeometryClipboard), std::end(m_afGeometryClipboard), 0.0f);
        for (auto& row : m_fStructureValues)
            std::fill(std::begin(row), std::end(row), 1.0f);
        m_pContentLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // With this constraint the layout holds its widget at the size hint, so the content grows
        // and shrinks by itself as parts are shown or hidden.
        m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
        m_pContentLayout->setSpacing(5);
        m_pContentLayout->setContentsMargins(9, 11, 7, 11);
        // From here on the steps below, and whatever they call, can find the dock through the
        // global pointer, although most of its widgets do not exist yet.
        g_pPostProcessingDock = this;
        for (SOptimizerType& t : m_aOptimizerTypes)
            t.fEstimate = 0.5f;
    });
    TimedStep("SetupOptimizerTrends", [this] {
        SetupOptimizerTrends();
        // The offsets start at the trends, so this copy has to follow SetupOptimizerTrends().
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
    // Stands between the construction of the areas and the filling of the lists. It logs its two
    // steps itself and is therefore not wrapped in one.
    LoadCatalogues();
    TimedStep("AddEffectsToListWidgets", [this] { AddEffectsToListWidgets(); });
    // Reads the state of buttons and combos, so it has to come after the steps that set up the
    // areas.
    TimedStep("RecalcExpertInfoArea", [this] { RecalcExpertInfoArea(); });
    TimedStep("updateListHeader", [this] { updateListHeader(); });
    updateFilterTMList();
    TimedStep("SetDynamicStyleSheets", [this] { SetDynamicStyleSheets(); });
    TimedStep("ResetAllFilterButtons", [this] { ResetAllFilterButtons(); });
    TimedStep("SetupDockWidgetByMode", [this] { SetupDockWidgetByMode(); });
    loadToolbarSettings();
    // Registered last, so users of the services get the dock only when it is fully built.
    PostProcessingServices::SetDock(this);
}

// Adds the embedded catalogue first and then one document for each usable add-on, in slot order.
// Both go through AddEffectsToStackedWidget(), so add-on operators follow the built-in ones.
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
        // Without a main window there is no add-on list, and the dock keeps just the built-in
        // operators.
        if (!w)
            return;
        for (int slot = 0; slot < HDRMainWindow::c_iAddonCount; ++slot) {
            const QString name = w->getAddonName(slot);
            // An empty slot, an inactive add-on and a refused name are passed over before a path
            // is built from the name.
            if (name.isEmpty() || !w->isAddonActive(slot) || COperatorCatalogue::AddonNameRefused(name))
                continue;
            const QString path = w->getUserDataPath() + QStringLiteral(CATALOGUE_ADDON_FOLDER) + name;
            QFile file;
            // A file that cannot be opened costs only this add-on; the loop goes on with the next
            // slot.
            if (!Helper::OpenForReading(file, path, Helper::ReadLimit::Catalogue))
                continue;
            // A new document for every add-on, so nothing of the previous one carries over.
            QDomDocument document;
            // The result decides only about the log line. The document is handed on either way, as
            // with the embedded catalogue.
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
    // Another dock may have registered since, and its entry must survive the end of this one.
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
    // A path set on the dock itself goes before that of the main window. With neither, the result
    // is empty and callers have to expect that.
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
    // Both mode buttons share this slot, told apart by the sender. A call from elsewhere changes
    // no button and only applies the current mode.
    if (sender() == m_pModeExpertButton) {
        // A checkable button toggles before it emits clicked, so it is checked here only if the
        // click switched the expert mode on. A click on the already active button arrives
        // unchecked and does not load the video again.
        if (m_pModeExpertButton->isChecked() && g_pMainWindow)
            g_pMainWindow->loadVideo(QStringLiteral("0701_ExpertMode"));
        // A click on the checked expert button keeps the expert mode.
        m_pModeExpertButton->setChecked(true);
        m_pModeFinishButton->setChecked(false);
        // The rows may be out of date when the expert mode opens, so they are refreshed before the
        // mode is applied.
        RecalcExpertInfoArea();
    } else if (sender() == m_pModeFinishButton) {
        m_pModeExpertButton->setChecked(false);
        m_pModeFinishButton->setChecked(true);
    }
    SetupDockWidgetByMode();
}

void HDRPostProcessingDockWidget::finishModeButtonClicked()
{
    // Sets the same state as the finish branch of modeButtonClicked(), but without looking at the
    // sender, so other code can call it directly.
    m_pModeExpertButton->setChecked(false);
    m_pModeFinishButton->setChecked(true);
    SetupDockWidgetByMode();
}

void HDRPostProcessingDockWidget::RecalcExpertInfoArea()
{
    bool colorTones = false;
    for (const GUI::CPushButton* b : colorTonesTypButtons())
        colorTones = colorTones || (b && b->isChecked());
    // The reset buttons double as state: an enabled one means its area is in use. A missing button
    // counts as not in use. Qt also reports a button as disabled while one of its parents is.
    auto enabled = [](const QWidget* w) { return w && w->isEnabled(); };
    // A grey conversion restored from a project shows while no mode shows
    // its group: its row keeps it visible and clearable.
    const bool shown[c_iExpertInfoRows] = {
        enabled(m_pFarbfilterResetButton),
        m_pFilmTypComboBox && m_pFilmTypComboBox->currentIndex() > 0,
        m_pOptimizeAllActiveButton && m_pOptimizeAllActiveButton->isChecked(),
        false,  // "X Color aktiv"
        colorTones,
        isVirtualDetailActive(),
        enabled(m_pGrainAnalogResetButton),
        enabled(m_pGrainFraktalResetButton),
        enabled(m_pLUTResetButton),
        enabled(m_pNNResetButton),
        enabled(m_pFocusPeakingResetButton),
    };
    bool any = false;
    // The rows are matched to the flags above by index alone, so infoAreaRows() and the flag list
    // must keep the same order. A new row needs an entry in both and a higher c_iExpertInfoRows.
    const auto rows = infoAreaRows();
    for (int i = 0; i < c_iExpertInfoRows; ++i) {
        // The casts give the three different pointer types one common type, which the braced list
        // needs.
        for (QWidget* w : {static_cast<QWidget*>(rows[i].pButton), static_cast<QWidget*>(rows[i].pLabel),
                           static_cast<QWidget*>(rows[i].pClearButton)})
            if (w)
                w->setVisible(shown[i]);
        any = any || shown[i];
    }
    // The label for an empty area is shown exactly when no row is.
    if (m_pInfoAreaNoneLabel)
        m_pInfoAreaNoneLabel->setVisible(!any);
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
        // Only a state that was really stored is applied. A group without one, as on a first
        // start, keeps the state it was built with.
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
    // The two areas style their own buttons; only the export buttons are handled here. Each is
    // tested because it may not have been built.
    setNNAreaStyleSheets();
    setLUTAreaStyleSheets();
    for (GUI::CPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton})
        if (b)
            w->setGreenButtonStyle(b);
    if (m_pExportCancelButton)
        w->setRedButtonStyle(m_pExportCancelButton);
}

// ---- green area styles ----

HDRPostProcessingDockWidget::SGreenAreaColors HDRPostProcessingDockWidget::greenAreaColors(unsigned int background,
                                                                                           std::array<int, 3> green)
{
    // The colour is packed as 0xRRGGBB; bits above the lower 24 are ignored.
    const int back[3] = {int((background >> 16) & 0xFFu), int((background >> 8) & 0xFFu), int(background & 0xFFu)};
    SGreenAreaColors c;
    c.green = green;
    // Fixed at (122, 157, 122), whatever green is passed in.
    c.light = {MP_Min(255, 122), MP_Min(255, 157), MP_Min(255, 122)};
    for (int k = 0; k < 3; ++k) {
        // Weighted means in whole numbers: 65 parts background to 35 green here, 20 to 80 in the
        // next line. With a background level of 64 and a green level of 100 they give 76 and 92,
        // fractions cut. The weights add up to 100, so the results stay within 0..255 as long as
        // the inputs do.
        c.nearBackground[k] = (65 * back[k] + 35 * green[k]) / 100;
        c.nearGreen[k] = (20 * back[k] + 80 * green[k]) / 100;
    }
    return c;
}

void HDRPostProcessingDockWidget::setGreenChoiceStyle(QPushButton* button, const SGreenAreaColors& c)
{
    // The four colours go in as green, near green, light and near background, three channels each.
    // setGreenActionStyle() passes the same four in exactly the reverse order, so a change to one
    // usually needs its mirror image in the other.
    if (g_pMainWindow && button)
        g_pMainWindow->setColorButtonStyle(button, c.green[0], c.green[1], c.green[2], c.nearGreen[0], c.nearGreen[1],
                                           c.nearGreen[2], c.light[0], c.light[1], c.light[2], c.nearBackground[0],
                                           c.nearBackground[1], c.nearBackground[2]);
}

void HDRPostProcessingDockWidget::setGreenActionStyle(QPushButton* button, const SGreenAreaColors& c)
{
    if (g_pMainWindow && button)
        g_pMainWindow->setColorButtonStyle(button, c.nearBackground[0], c.nearBackground[1], c.nearBackground[2],
                                           c.light[0], c.light[1], c.light[2], c.nearGreen[0], c.nearGreen[1],
                                           c.nearGreen[2], c.green[0], c.green[1], c.green[2]);
}

void HDRPostProcessingDockWidget::setGreenFrameStyle(QWidget* label)
{
    if (!g_pMainWindow || !label)
        return;
    // Uses the constant area green rather than a colour set, so the frame does not depend on the
    // background.
    const QString frame = QStringLiteral("border: 2px solid rgb(%1, %2, %3);")
                              .arg(c_aiAreaGreen[0])
                              .arg(c_aiAreaGreen[1])
                              .arg(c_aiAreaGreen[2]);
    label->setStyleSheet(g_pMainWindow->resolveStyleSheet(frame, 0));
}

// The background is read before the first style call: resolving a sheet
// hands the engine the style's own colours again.
void HDRPostProcessingDockWidget::setNNAreaStyleSheets()
{
    const SGreenAreaColors colors = greenAreaColors(MP_GetBackgroundColor());
    if (!g_pMainWindow)
        return;
    setGreenChoiceStyle(m_pNNLoadOriginalImageButton, colors);
    setGreenFrameStyle(m_pNNOriginalImageLabel);
    setGreenChoiceStyle(m_pNNLoadDestinationImageButton, colors);
    setGreenFrameStyle(m_pNNDestinationImageLabel);
    // The train button gets the reversed colours and so stands apart from the two load buttons,
    // while all three share one colour set.
    setGreenActionStyle(m_pNNTrainButton, colors);
}

void HDRPostProcessingDockWidget::resetRadarState()
{
    m_iRadarMode = 0;
    // The actual and the last position are both put back to the middle, so no difference between
    // them is left over from earlier use. Only the fields change; nothing is repainted here.
    m_fRadarActualX = m_fRadarActualY = 0.5f;
    m_bRadarLocked = false;
    m_fRadarLastX = m_fRadarLastY = 0.5f;
}

void HDRPostProcessingDockWidget::resetFilterList()
{
    // Counted even if the button does not exist, so the number tells how often a reset was asked
    // for, not how often the filter changed.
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
        // The combo follows the current row of the operator dock each time this dock is shown.
        // Signals are blocked so that this is not taken for a choice by the user, and the earlier
        // blocking state is put back rather than simply switched off.
        const bool blocked = m_pHDRAlgorithmComboBox->blockSignals(true);
        m_pHDRAlgorithmComboBox->setCurrentIndex(g_pOperatorDock->getCurrentOperatorRow());
        m_pHDRAlgorithmComboBox->blockSignals(blocked);
    }
    // Read again on every show, not just in the constructor, so settings changed in the meantime
    // are picked up.
    loadToolbarSettings();
    HDRDockWidget::showEvent(event);
}

void HDRPostProcessingDockWidget::paintEvent(QPaintEvent* event)
{
    HDRDockWidget::paintEvent(event);
}
