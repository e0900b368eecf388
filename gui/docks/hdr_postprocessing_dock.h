#pragma once
// The post-processing dock: the operator catalogue with one parameter page
// per operator, the stack of chosen operators, the two working modes
// ("Experte", "Finalisieren") with the tool bar that shows and hides the
// panel groups, and the groups of the finishing functions.

#include "gui/docks/hdr_postprocessing_lists.h"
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
    void setRadarToolTip(const QString& keyText) { m_strRadarKey = keyText; }
    QString radarToolTipKey() const { return m_strRadarKey; }
    void SetDynamicStyleSheets();
    void setNNAreaStyleSheets();
    void setLUTAreaStyleSheets();

    // Makes the setting the dock's current one (title "Expertenmodus: name").
    void setPostProcessing(CPostProcessing* setting);
    CPostProcessing* postProcessing() const { return m_pPostProcessing; }
    bool isDenoiseOptimizerActive() const { return false; }
    bool isToneOptimizerActive() const { return false; }
    bool isVirtualDetailActive() const override { return false; }
    bool isNNActive() const override { return false; }
    // Redraws the magnifier view ((-1, -1) keeps its centre).
    void updateRadarImage(float, float) { ++m_iRadarUpdates; }
    int radarUpdateCount() const { return m_iRadarUpdates; }
    void clearRadarImage();
    void resetRadarState();
    // Deletes "optimizer.ini" of the user folder; while the post-processing
    // view is current it re-runs the chain for every preset and refreshes
    // the preset previews.
    void resetOptimizer();
    int currentFilmType() const override;

    // The project reset's entries (the grain, virtual-detail, painter and
    // focus-peaking groups come later: those only count).
    void resetGrainQuality() { ++m_iResets; }
    void resetGrainSpace() { ++m_iResets; }
    void resetAnalogGrain() { ++m_iResets; }
    void resetFractalGrain() { ++m_iResets; }
    void updateGrainControls() {}
    void resetVirtualDetail() { ++m_iResets; }
    void resetFilterList();
    void resetRadarValues() { resetRadarState(); }
    void resetRadarPicture() { clearRadarImage(); }
    void resetStencilView() { ++m_iResets; }
    void resetPointOfInterest() { m_bPointOfInterest = false; }
    int resetCount() const { return m_iResets; }
    // At every result save: for each optimisation-assistant type that is on,
    // its "<type>/amount" in "optimizer.ini" counted up, with the trend and
    // the time stamp under the previous amount (none is on until the
    // assistant exists).
    void recordOptimizerState();
    // The point-of-interest effect ("PointOfInterest") and its removal on
    // saving ("POIOnSaveRemove"); with update the post-processing reruns.
    bool isPointOfInterestOn() const { return m_bPointOfInterest; }
    bool isPOIOnSaveRemove() const { return m_bPOIOnSaveRemove; }
    void setPOIOnSaveRemove(bool on) { m_bPOIOnSaveRemove = on; }
    void switchPointOfInterestOff(bool update);
    void switchPointOfInterestOn(bool update);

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
    void sliderButtonPressed() {}
    void layermodeTypBrowserButtonClicked() {}
    void filterButtonClicked();
    void updateFilterList() {}
    void updateFilterTMList() {}
    // The magnifier lock; no magnifier yet.
    void OnRadarLock() {}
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
    QLabel* m_pRadarLabel = nullptr;
    QGroupBox* m_pPOIGroupBox = nullptr;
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
    float m_afOptimizerEstimate[5] = {};
    int m_iRadarMode = 0;
    float m_fRadarActualX = 0.5f;
    float m_fRadarActualY = 0.5f;
    bool m_bRadarLocked = false;
    float m_fRadarLastX = 0.5f;
    float m_fRadarLastY = 0.5f;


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
    void SetupOptimizerTrends() {}
    void LoadCatalogues();
    QGroupBox* addGroup(const QString& title, int toolbarIndex);
    HDRCollapsible* addCollapsible(const QString& title, int toolbarIndex);
    void setPanel(int toolbarIndex, QWidget* panel);
    HDRCollapsible* groupOfKey(int index) const;
    // Page building, one kind at a time.
    void buildPage(const SCatalogueOperator& op, double* kindMs);

    QWidget* m_apToolbarPanels[c_iToolbarButtonCount] = {};
    CPostProcessing* m_pPostProcessing = nullptr;
    int m_iRadarUpdates = 0;
    int m_iResets = 0;
    bool m_bPointOfInterest = false;
    bool m_bPOIOnSaveRemove = false;
    QString m_strUserDataPath;
    QString m_strRadarKey;
    QString m_strInfoText;

    // ---- tool openers, transfers, ambient light, focus peaking, fusion shortcuts, information area ----
public:
    // The retouch, local-adjustment and colour-module groups: each tool's
    // open button and its on/off button (the engine flag the chain reads).
    GUI::CPushButton* m_pStencilOpenButton = nullptr;
    GUI::CPushButton* m_pStencilActiveButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterOptimizerButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterOpenButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterActiveButton = nullptr;
    // Fusion, image and mask transfer: [0] in the local-adjustment group,
    // [1] under the operator stack.
    GUI::CPushButton* m_apSelectivePainterTransferButtons[2][3] = {};
    GUI::CPushButton* m_pColorModuleOpenButton = nullptr;
    GUI::CPushButton* m_pColorModuleActiveButton = nullptr;
    // Ambient light of the local adjustments; the mode's item data is kind
    // of light << 8 | contour.
    GUI::CPushButton* m_pSelectivePainterAmbientLightResetButton = nullptr;
    GUI::CComboBox* m_pSelectivePainterAmbientLightComboBox = nullptr;
    GUI::CPushButton* m_pSelectivePainterAmbientLightActiveButton = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightIntensitySlider = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightSoftnessSlider = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightColorSlider = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightShadowSlider = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightMidtoneSlider = nullptr;
    HDRSlider* m_pSelectivePainterAmbientLightLightSlider = nullptr;
    // Focus peaking; the content holds everything but the on button and is
    // enabled while it is on.
    GUI::CPushButton* m_pFocusPeakingButton = nullptr;
    QWidget* m_pFocusPeakingContentWidget = nullptr;
    HDRSlider* m_pFocusPeakingValueSlider = nullptr;
    GUI::CPushButton* m_pFocusPeakingResetButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingTransferButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingSaveButton = nullptr;
    QLabel* m_pFocusPeakingHistogramLabel = nullptr;
    // Fusion profile and fusion algorithm shortcuts into the operator dock.
    QGroupBox* m_pFusionProfileGroupBox = nullptr;
    GUI::CComboBox* m_pFusionProfileComboBox = nullptr;
    GUI::CComboBox* m_pHDRAlgorithmComboBox = nullptr;
    QPushButton* m_pHDRMode1Button = nullptr;
    QPushButton* m_pHDRMode2Button = nullptr;

    // What the chain reads; every output may be null.
    void getAmbientLightParameters(int* active, int* kind, int* contour, float* intensity, float* softness,
                                   float* colour, float* shadows, float* midtones, float* lights) const override;
    void UpdateSelectivePainterAmbientLightArea();
    bool isFocusPeakingActive() const override;
    float getFocusPeakingValue() const override;
    void updateFocusPeakingHistogram() override;
    void updateFocusPeakingControls();
    // The main window's resets; none requests a run.
    void resetFocusPeaking();
    void resetFusionProfileComboBox();
    void checkColorModuleActiveButton();
    void resetSelectivePainterButtons();
    void ResetAllFilterButtons();
    // Refills the profile combo from the operator dock's list.
    void updateFusionProfileComboBox();
    // The ambient-light and focus-peaking controls in a project, under
    // "PostProcessingDock/" and the control's name; loading emits nothing.
    void saveToolsProjectState(QSettings* settings) const;
    void loadToolsProjectState(QSettings* settings);
    // Calls of selectivePainterOpen so far.
    int selectivePainterOpenCount() const { return m_iSelectivePainterOpens; }

public slots:
    void stencilOpenButtonClicked();
    void stencilActiveButtonClicked();
    void selectivePainterOptimizerButtonClicked();
    void selectivePainterLUTButtonClicked();
    void selectivePainterOpenButtonClicked();
    void selectivePainterActiveButtonClicked();
    // transferWindow: offer the paint buffer in the transfer window first;
    // transferDirect: handed to that window.
    void selectivePainterOpen(bool transferWindow, bool transferDirect);
    void selectivePainterOpenTransferFusion();
    void selectivePainterOpenTransferImage();
    void selectivePainterOpenTransferMask();
    void colorModuleOpenButtonClicked();
    void colorModuleActiveButtonClicked();
    void selectivePainterAmbientLightComboBoxChanged(int index);
    void selectivePainterAmbientLightResetButtonClicked();
    void selectivePainterAmbientLightActiveButtonClicked();
    void selectivePainterAmbientLightIntensitySliderChanged() { ambientLightChanged(); }
    void selectivePainterAmbientLightSoftnessSliderChanged() { ambientLightChanged(); }
    void selectivePainterAmbientLightColorSliderChanged() { ambientLightChanged(); }
    void selectivePainterAmbientLightShadowSliderChanged() { ambientLightChanged(); }
    void selectivePainterAmbientLightMidtoneSliderChanged() { ambientLightChanged(); }
    void selectivePainterAmbientLightLightSliderChanged() { ambientLightChanged(); }
    void focusPeakingButtonClicked();
    void focusPeakingValueSliderChanged();
    void focusPeakingResetButtonClicked();
    void focusPeakingSaveMaskButtonClicked();
    void focusPeakingTransferMaskButtonClicked();
    void fusionProfileComboBoxIndexChanged(int index);
    void HDRAlgorithmComboBoxIndexChanged(int index);
    void hdrFusionMetricComboBoxIndexChanged(int index);
    void hdrFusionButtonClicked();
    void infoAreaClearButtonClicked();
    void textureButtonPressed();

private:
    enum ETool { eTOOL_STENCIL, eTOOL_PAINTER, eTOOL_COLORMODULE };
    // Opens a tool's window the one way all three share.
    void openTool(ETool tool, bool transferWindow, bool transferDirect);
    int runToolWindow(ETool tool, bool transferWindow, bool transferDirect);
    // Fills the paint buffer from the image (48 bits, or 16-bit grey for a
    // mask) at full size, then opens the painter with its transfer window.
    void transferToPainter(bool fusionResult, bool mask);
    // The focus-peaking map of the displayed image: saved, or handed to the
    // painter as a mask.
    void focusPeakingMask(bool transfer);
    void ambientLightChanged();
    void stopPresetPreviews();
    void refreshPresetPreviews();
    // Builders of the groups' controls.
    void buildToolGroup(ETool tool);
    void buildTransferButtons(QWidget* parent, QLayout* layout, int place);
    void buildAmbientLight(QWidget* group, QLayout* layout);
    void buildFocusPeaking();
    void buildFusionProfile();
    void buildFusionAlgorithm();
    int m_iSelectivePainterOpens = 0;

    // Pending: owned by the other dock groups.
public:
    void requestPostProcessing();
    void requestPostProcessingWithPresets();
    void filmTypResetButtonClicked();
    void optimizeAllInActiveButtonClicked();
    void virtualDetailResetButtonClicked();
    void GrainAnalogResetButtonClicked();
    void GrainFraktalResetButtonClicked();
    GUI::CPushButton* m_pColorTonesResetButton = nullptr;
    // ---- end ----
};

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
