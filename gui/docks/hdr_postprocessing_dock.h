#pragma once
// The post-processing dock: the operator catalogue with one parameter page
// per operator, the stack of chosen operators, the two working modes
// ("Experte", "Finalisieren") with the tool bar that shows and hides the
// panel groups, and the groups of the finishing functions.

#include "gui/docks/hdr_postprocessing_lists.h"
#include "gui/docks/hdr_radar_label.h"
#include "gui/widgets/hdr_dockwidget.h"
#include "model/operator_catalogue.h"
#include "model/postprocessing_dock.h"
#include "model/project.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

class CPostProcessing;
class HDRCollapsible;
class HDRPositionPicker;
class HDRSlider;
class QComboBox;
class QDomDocument;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

namespace GUI {
class CComboBox;
class CDoubleSpinBox;
class CPushButton;
} // namespace GUI

// The 36 tool-bar buttons in the order of "pptoolbar.ini", each with the
// state a missing key gives (also the all-on state).
#define TARVO_PP_TOOLBAR(X)                                                                                    \
    X(Radar, true) X(POI, true) X(Supersampling, false) X(HDRProfile, true) X(HDRAlgorithm, true) X(SR, false)  \
    X(ExpertInfo, true) X(SCA, true) X(Denoise, false) X(Tonemapping, false) X(GreyConversion, false)           \
    X(Filmtypes, false) X(MultipleTonemapping, false) X(Structure, false) X(Documents, false)                   \
    X(Emotions, false) X(Weather, false) X(Underwater, false) X(Sharpen, false) X(HSLBlend, false)              \
    X(Optimizer, true) X(Colortones, true) X(VirtualDetail, true) X(Grain, true) X(SelectivePainter, true)      \
    X(ColorModule, true) X(LUT, true) X(NeuralNetwork, true) X(StencilPainter, true) X(FocusPeaking, true)     \
    X(MeasureModule, false) X(WebAnim, true) X(VRML, true) X(EffectList, true) X(ChoosenEffects, true)         \
    X(EffectParams, true)

// A page's controls by kind, one entry per element of the kind in catalogue
// order; the geometry buttons are null for an element that is not shown. An
// entry has at most 11 elements, so the lists never leave their inline room.
template <typename T>
using PageControlList = QVarLengthArray<T*, COperatorCatalogue::kMaxParameters>;
struct SOperatorPageControls
{
    PageControlList<GUI::CComboBox> m_vecComboBoxes;
    PageControlList<GUI::CDoubleSpinBox> m_vecOpacitySpinBoxes;
    PageControlList<HDRSlider> m_vecSliders;
    PageControlList<GUI::CPushButton> m_vecSliderButtons;
    PageControlList<HDRPositionPicker> m_vecPositionPickers;
    PageControlList<HDRPositionPicker> m_vecLinePickers;
    PageControlList<HDRPositionPicker> m_vecColorPickers;
    PageControlList<HDRPositionPicker> m_vecSplinePickers;
    PageControlList<HDRPositionPicker> m_vecGeometryPickers;
    PageControlList<GUI::CPushButton> m_vecGeometryEditButtons;
    PageControlList<GUI::CPushButton> m_vecGeometryCopyButtons;
    PageControlList<GUI::CPushButton> m_vecGeometryPasteButtons;
    PageControlList<GUI::CPushButton> m_vecGeometryClearButtons;
    PageControlList<GUI::CPushButton> m_vecGeometryPresetButtons;
};

class HDRPostProcessingDockWidget : public HDRDockWidget, public IProject, public IPostProcessingDock
{
    Q_OBJECT

public:
#define TARVO_PP_TOOLBAR_INDEX(name, on) eTB_##name,
    enum EToolbarIndex { TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_INDEX) };
#undef TARVO_PP_TOOLBAR_INDEX
    static constexpr int c_iToolbarButtonCount = 36;
    static constexpr int c_iExpertInfoRows = 11;

    HDRPostProcessingDockWidget(const QString& title, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPostProcessingDockWidget() override;
    void infoText(QString& text) override;

    // IProject: the dock's project state comes with its groups.
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;
    // IPostProcessingDock: the kernels the catalogue reader accepted.
    bool isKernelInCatalogue(const QString& kernel) const override { return m_lstKernels.contains(kernel); }

    void setUserDataPath(const QString& folder) { m_strUserDataPath = folder; }
    QString userDataPath() const { return m_strUserDataPath; }
    // The five collapsible groups' open states in "collapsibles.ini".
    void saveGroupStates();
    void restoreGroupStates();
    void saveSectionStates() { saveGroupStates(); }
    void SetDynamicStyleSheets();
    void setNNAreaStyleSheets();
    void setLUTAreaStyleSheets();

    // Makes the setting the dock's current one (title "Expertenmodus: name").
    void setPostProcessing(CPostProcessing* setting);
    CPostProcessing* postProcessing() const { return m_pPostProcessing; }
    bool isVirtualDetailActive() const override { return false; }
    bool isNNActive() const override { return false; }
    void clearRadarImage();
    void resetRadarState();
    // Offers the paint buffer in the selective painter's transfer window; the
    // painter comes with its subsystem, until then the calls are only counted.
    void selectivePainterOpen(bool /*transferWindow*/, bool /*transferDirect*/) { ++m_iSelectivePainterOpens; }
    int selectivePainterOpenCount() const { return m_iSelectivePainterOpens; }
    int currentFilmType() const override;

    // The project reset's entries (the grain, virtual-detail, painter and
    // focus-peaking groups come later: those only count).
    void resetFusionProfile() { ++m_iResets; }
    void resetGrainQuality() { ++m_iResets; }
    void resetGrainSpace() { ++m_iResets; }
    void resetAnalogGrain() { ++m_iResets; }
    void resetFractalGrain() { ++m_iResets; }
    void updateGrainControls() {}
    void resetVirtualDetail() { ++m_iResets; }
    void resetFilterList();
    void resetRadarValues() { resetRadarState(); }
    void resetRadarPicture() { clearRadarImage(); }
    void resetSelectivePainterButtons() { ++m_iResets; }
    void resetStencilView() { ++m_iResets; }
    void resetFocusPeaking() { ++m_iResets; }
    int resetCount() const { return m_iResets; }

    // ---- modes, expert information area and tool bar ----
    void SetupDockWidgetByMode();
    void RecalcExpertInfoArea();
    void loadToolbarSettings();
    GUI::CPushButton* toolbarButton(int index) const;
    QWidget* toolbarPanel(int index) const { return index >= 0 && index < c_iToolbarButtonCount ? m_apToolbarPanels[index] : nullptr; }
    static QString toolbarKey(int index);
    static bool toolbarDefault(int index);
    // Refreshes the stack's headers and the mode's buttons (the stack's
    // header texts come with the stack).
    void updateListHeader();

    // ---- catalogue and parameter pages ----
    void AddEffectsToStackedWidget(QDomDocument document);
    void AddEffectsToListWidgets();
    int findOperatorIndex(uint hash) const;
    // False for an operator whose drivers are all still placeholders.
    bool isOperatorAvailable(int index) const;
    // The parameter rows of a new stack entry of operator index, made from
    // its page: sliders, positions, lines, splines, colours, combos,
    // geometries.
    std::vector<SParameterBlock> parameterRowsFromPage(int index) const;
    // Appends the 89 layer blend modes (separators between the groups).
    void fillBlendModeComboBox(QComboBox* box) const;
    static int BaseSize();

public slots:
    void modeButtonClicked();
    void finishModeButtonClicked();
    void ToolbarButtonClicked();
    void ToolbarSetButtonToState(bool state);
    void ToolbarAllOnButtonClicked();
    void ToolbarAllOffButtonClicked();
    // Puts a catalogue operator on the stack (refused for placeholders).
    void addNewOperator(QListWidgetItem* item);
    // Slots of the page controls; their work comes with the stack.
    void parameterValueChanged() {}
    void opactiySpinBoxValueChanged(double) { parameterValueChanged(); }
    void geometryButtonPressed() {}
    void textureButtonPressed() {}
    void sliderButtonPressed() {}
    void layermodeTypBrowserButtonClicked() {}
    void filterButtonClicked();
    void updateFilterList() {}
    void updateFilterTMList() {}
    void infoAreaClearButtonClicked() { RecalcExpertInfoArea(); }
    // Opens the RAW adjust module.
    void rawOpenButtonClicked();
    // The host-return buttons: all three send the result to the host that
    // handed the images over.
    void exportLRButtonClicked() { exportToHost(); }
    void exportPSButtonClicked() { exportToHost(); }
    void exportPSEButtonClicked() { exportToHost(); }

public:
    // ---- fusion-algorithm mirror of the operator dock ----
    // The method pair, scenario label, combo and browser button that follow
    // the operator dock (hidden until it shows them; no handlers yet).
    QPushButton* m_pHDRFusionButton1 = nullptr;
    QPushButton* m_pHDRFusionButton2 = nullptr;
    QLabel* m_pHDRFusionMetricLabel = nullptr;
    QComboBox* m_pHDRFusionMetricComboBox = nullptr;
    QPushButton* m_pHDRFusionMetricBrowserButton = nullptr;
    void InitializeHDRAlgorithmArea();
    // ---- end ----

    // Mode buttons and tool bar.
    GUI::CPushButton* m_pSplittedModeExpertButton = nullptr;
    GUI::CPushButton* m_pSplittedModeFinishButton = nullptr;
#define TARVO_PP_TOOLBAR_MEMBER(name, on) GUI::CPushButton* m_pToolbar##name##Button = nullptr;
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_MEMBER)
#undef TARVO_PP_TOOLBAR_MEMBER
    GUI::CPushButton* m_pToolbarAllOnButton = nullptr;
    GUI::CPushButton* m_pToolbarAllOffButton = nullptr;

    // Groups (the panels the tool bar shows).
    HDRCollapsible* m_pRadarCollapsible = nullptr;
    QGroupBox* m_pPOIGroupBox = nullptr;
    QGroupBox* m_pFusionProfileGroupBox = nullptr;
    QGroupBox* m_pHDRAlgorithmGroupBox = nullptr;
    QGroupBox* m_pExpertInfoGroupBox = nullptr;
    GUI::CPushButton* m_apExpertInfoIconButtons[c_iExpertInfoRows] = {};
    QLabel* m_apExpertInfoLabels[c_iExpertInfoRows] = {};
    GUI::CPushButton* m_apExpertInfoClearButtons[c_iExpertInfoRows] = {};
    QLabel* m_pExpertInfoNoneLabel = nullptr;
    QGroupBox* m_pSCAGroupBox = nullptr;
    HDRCollapsible* m_pTonemappingCollapsible = nullptr;
    HDRCollapsible* m_pFilterCollapsible = nullptr;
    QWidget* m_pEffectListPanel = nullptr;
    HDRTonemappingListWidget* m_pTonemappingList = nullptr;
    HDRPostProcessListWidget* m_pFilterList = nullptr;
    GUI::CPushButton* m_pFilterAllButton = nullptr;
    GUI::CPushButton* m_pFilterNoneButton = nullptr;
    GUI::CPushButton* m_apFilterCategoryButtons[9] = {};  // panorama, then the eight categories enhance .. AI
    QLineEdit* m_pFilterSearchEdit = nullptr;
    QGroupBox* m_pGreyConversionGroupBox = nullptr;
    QGroupBox* m_pFilmTypGroupBox = nullptr;
    GUI::CComboBox* m_pFilmTypComboBox = nullptr;
    QGroupBox* m_pMultipleTonemappingGroupBox = nullptr;
    QGroupBox* m_pStructureGroupBox = nullptr;
    QGroupBox* m_pOptimizerGroupBox = nullptr;
    GUI::CPushButton* m_pOptimizeAllActiveButton = nullptr;
    HDRCollapsible* m_pColorTonesCollapsible = nullptr;
    GUI::CPushButton* m_apColorTonesTypButtons[8] = {};
    QGroupBox* m_pVirtualDetailGroupBox = nullptr;
    QGroupBox* m_pGrainGroupBox = nullptr;
    QWidget* m_pGrainAnalogWidget = nullptr;
    QWidget* m_pGrainFraktalWidget = nullptr;
    HDRCollapsible* m_pSelectivePainterCollapsible = nullptr;
    QGroupBox* m_pColorModuleGroupBox = nullptr;
    QGroupBox* m_pLUTGroupBox = nullptr;
    QWidget* m_pLUTContentWidget = nullptr;
    QGroupBox* m_pNNGroupBox = nullptr;
    QWidget* m_pNNContentWidget = nullptr;
    HDRCollapsible* m_pStencilCollapsible = nullptr;
    QGroupBox* m_pFocusPeakingGroupBox = nullptr;
    QWidget* m_pFocusPeakingContentWidget = nullptr;
    QGroupBox* m_pWebAnimGroupBox = nullptr;
    QGroupBox* m_pVRMLGroupBox = nullptr;
    QGroupBox* m_pFilterStackGroupBox = nullptr;
    _QListWidget* m_pStackList = nullptr;
    QStackedWidget* m_pParameterStack = nullptr;
    GUI::CPushButton* m_pExportLRButton = nullptr;
    GUI::CPushButton* m_pExportPSButton = nullptr;
    GUI::CPushButton* m_pExportPSEButton = nullptr;
    GUI::CPushButton* m_pExportCancelButton = nullptr;
    QWidget* m_apVideoSplitControls[4] = {};

    // The catalogue as read; entry i of the four arrays is the i-th accepted
    // operator.
    COperatorCatalogue m_Catalogue;
    QStringList m_lstKernels;
    QStringList m_lstTypes;
    QMap<QString, QList<QListWidgetItem*>> m_mapTypeItems;
    QVarLengthArray<QListWidgetItem*, 256> m_vecCatalogueItems;
    QVector<SPostProcessingOperator> m_vecCatalogue;
    QVector<SOperatorPageControls> m_vecPages;
    QVarLengthArray<bool, 256> m_vecStackActive;
    float m_afGeometryClipboard[256] = {};
    float m_fStructureValues[11][4] = {};
    int m_iRadarMode = 0;
    float m_fRadarActualX = 0.5f;
    float m_fRadarActualY = 0.5f;
    bool m_bRadarLocked = false;
    float m_fRadarLastX = 0.5f;
    float m_fRadarLastY = 0.5f;

    GUI::CComboBox* m_pHDRAlgorithmComboBox = nullptr;

signals:
    void updateCurrentPostProcessing();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void exportToHost();
    QString userFolder() const;
    // Construction steps of the groups (their contents come with their
    // groups; each makes its panel so that the tool bar can show it).
    void InitializeEditingMode();
    void InitializeToolbarArea();
    void InitializeExportArea();
    void InitializeVideoSplitArea();
    void InitializeRadarLabel();
    void InitializePointOfInterestArea();
    void InitializeFusionProfileArea();
    void InitializeExpertInfoArea();
    void InitializeSCAArea();
    void InitializeTonemappingPostprocessList(QWidget* parent);
    void InitializeGreyConversion();
    void InitializeFilmtypes();
    void InitializeMultipleTonemapping();
    void InitializeStructureDetection();
    void InitializeOptimizerArea();
    void InitializeColorTones();
    void InitializeVirtualDetailArea();
    void InitializeGrainEngine();
    void InitializeSelectivePainter();
    void InitializeColorModule();
    void InitializeLUTArea();
    void InitializeNNArea();
    void InitializeStencilPainter();
    void InitializeFocusPeakingArea();
    void InitializeWebAnimArea();
    void InitializeVRMLExportArea();
    void InitializeFilterStack(QWidget* parent);
    void LoadCatalogues();
    QGroupBox* addGroup(const QString& title, int toolbarIndex);
    HDRCollapsible* addCollapsible(const QString& title, int toolbarIndex);
    void setPanel(int toolbarIndex, QWidget* panel);
    HDRCollapsible* groupOfKey(int index) const;
    // Page building, one kind at a time.
    void buildPage(const SCatalogueOperator& op, double* kindMs);

    QWidget* m_apToolbarPanels[c_iToolbarButtonCount] = {};
    CPostProcessing* m_pPostProcessing = nullptr;
    int m_iSelectivePainterOpens = 0;
    int m_iResets = 0;
    QString m_strUserDataPath;
    QString m_strInfoText;
    // ---- optimiser, point of interest and magnifier ----
public:
    // One type of the optimisation assistant, in the order DeNoise, Gamma,
    // Contrast, Color, Sharpen.
    struct SOptimizerType
    {
        GUI::CPushButton* pButton = nullptr;
        HDRSlider* pSlider = nullptr;
        float fEstimate = 0.5f;  // the pipeline's last automatic value
        float fOffset = 0.0f;    // the user's distance from it
        float fTrend = 0.0f;     // learned from "optimizer.ini"
        bool bSavedActive = false;
        float fSavedOffset = 0.0f;
        float fSavedTrend = 0.0f;
    };
    static constexpr int c_iOptimizerTypes = 5;
    static QString optimizerTypeName(int type);
    SOptimizerType m_aOptimizerTypes[c_iOptimizerTypes];

    // Time-weighted mean of the newest 30 offsets saved for a type.
    float readOptimizerTrend(const QString& type) const;
    void SetupOptimizerTrends();
    // After a result was written: one entry per active type, then the
    // trends are read again.
    void appendOptimizerTrends();
    void setDenoiseEstimate(float estimate) { setTypeEstimate(eOPT_DENOISE, estimate); }
    void setGammaEstimate(float estimate) { setTypeEstimate(eOPT_GAMMA, estimate); }
    void setContrastEstimate(float estimate) { setTypeEstimate(eOPT_CONTRAST, estimate); }
    void setColorEstimate(float estimate) { setTypeEstimate(eOPT_COLOR, estimate); }
    void setSharpenEstimate(float estimate) { setTypeEstimate(eOPT_SHARPEN, estimate); }
    // The slider groove's gradient stops marking estimate e and value v.
    static QString optimizerGrooveStops(float e, float v);
    bool isDenoiseOptimizerActive() const;
    bool isToneOptimizerActive() const;
    void updateOptimizerArea();
    void updateOptimizerOnOffButtons();
    void updateOptimizerResetButton();
    void activateAllOptimizers();
    void deactivateAllOptimizers();
    void saveOptimizerState();
    void restoreOptimizerState();
    // Deletes "optimizer.ini", zeroes offsets and trends; reruns only in the
    // post-processing view.
    void resetOptimizerTrends();
    void saveOptimizerProjectState(QSettings* settings) const;
    void loadOptimizerProjectState(QSettings* settings);
    // IPostProcessingDock: the run's view of the assistant (the offset is
    // what it adds to its estimate).
    bool isOptimizerChecked(int optimizer) const override;
    float optimizerTrend(int optimizer) const override;
    float optimizeOpacity() const override;
    int optimizeType() const override;
    int optimizerProtectPreset() const override;
    void setOptimizerEstimate(int optimizer, float value) override { setTypeEstimate(optimizer, value); }
    // Fills a protection-mask combo (item data = mask preset).
    void fillProtectMaskComboBox(QComboBox* box) const;

    GUI::CComboBox* m_pOptimizeTypComboBox = nullptr;
    QPushButton* m_pOptimizeTypBrowserButton = nullptr;
    GUI::CPushButton* m_pOptimizeResetButton = nullptr;
    GUI::CPushButton* m_pOptimizeAllInActiveButton = nullptr;
    HDRSlider* m_pOptimizeOpacitySlider = nullptr;
    QLabel* m_pOptimizeSpacerLabel = nullptr;
    QLabel* m_pOptimizeProtectLabel = nullptr;
    GUI::CComboBox* m_pOptimizeProtectComboBox = nullptr;

    // Point of interest: pushed to the engine on every change.
    void updatePointOfInterest();
    void resetPointOfInterest();
    void disablePointOfInterest(bool run) { switchPointOfInterest(false, run); }
    void enablePointOfInterest(bool run) { switchPointOfInterest(true, run); }
    bool isPointOfInterestOn() const;
    bool isPOIOnSaveRemove() const;
    GUI::CPushButton* m_pPOIButton = nullptr;
    GUI::CPushButton* m_pPOIResetButton = nullptr;
    GUI::CPushButton* m_pPOIOnSaveRemoveButton = nullptr;
    HDRPositionPicker* m_pPOIPositionPicker = nullptr;
    HDRSlider* m_pPOISizeSlider = nullptr;

    // Magnifier: the picture size by screen class, its tooltip with the
    // lock shortcut, and the redraw ((-1, -1) keeps the centre).
    static QSize radarPictureSize();
    void setRadarToolTip(const QString& keyText);
    QString radarToolTipKey() const { return m_strRadarKey; }
    void updateRadarImage(float x, float y);
    int radarUpdateCount() const { return m_iRadarUpdates; }
    QPushButton* m_pRadarWindowButton = nullptr;
    _QRadarLabel* m_pRadarLabel = nullptr;

    // Sets both change flags of the bound setting and asks the main window
    // for a run; nothing without a bound setting.
    void requestPostProcessingRun();
    int runRequestCount() const { return m_iRunRequests; }

public slots:
    void optimizeDenoiseButtonClicked() { optimizerTypeButtonClicked(eOPT_DENOISE); }
    void optimizeGammaButtonClicked() { optimizerTypeButtonClicked(eOPT_GAMMA); }
    void optimizeContrastButtonClicked() { optimizerTypeButtonClicked(eOPT_CONTRAST); }
    void optimizeColorButtonClicked() { optimizerTypeButtonClicked(eOPT_COLOR); }
    void optimizeSharpenButtonClicked() { optimizerTypeButtonClicked(eOPT_SHARPEN); }
    void optimizeDenoiseSliderChanged() { optimizerTypeSliderChanged(eOPT_DENOISE); }
    void optimizeGammaSliderChanged() { optimizerTypeSliderChanged(eOPT_GAMMA); }
    void optimizeContrastSliderChanged() { optimizerTypeSliderChanged(eOPT_CONTRAST); }
    void optimizeColorSliderChanged() { optimizerTypeSliderChanged(eOPT_COLOR); }
    void optimizeSharpenSliderChanged() { optimizerTypeSliderChanged(eOPT_SHARPEN); }
    void optimizeOpacitySliderChanged();
    void optimizeTypComboBoxChanged(int index);
    void optimizeAllActiveButtonClicked();
    void optimizeAllInActiveButtonClicked();
    void optimizeResetButtonClicked();
    void optimizerProtectComboBoxChanged() { requestPostProcessingRun(); }
    void optimizeTypBrowserButtonClicked();
    void POIButtonClicked();
    void POIResetButtonClicked();
    void POIPositionChanged();
    void POISliderChanged();
    void RadarWindowButtonClicked();
    void RadarLabelClicked();
    void radarTypIndexChanged() { updateRadarImage(-1.0f, -1.0f); }
    void OnRadarLock();

private:
    void setTypeEstimate(int type, float estimate);
    void optimizerTypeButtonClicked(int type);
    void optimizerTypeSliderChanged(int type);
    void resizeOptimizerGroup();
    void scrollPreviewToPointOfInterest();
    void switchPointOfInterest(bool on, bool run);
    int m_iRadarUpdates = 0;
    int m_iRunRequests = 0;
    QString m_strRadarKey;
    // ---- end ----
};

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
