#pragma once
// The post-processing dock: the operator catalogue with one parameter page
// per operator, the stack of chosen operators, the two working modes
// ("Experte", "Finalisieren") with the tool bar that shows and hides the
// panel groups, and the groups of the finishing functions.

#include "gui/docks/hdr_postprocessing_lists.h"
#include "gui/shell/webanim_settings.h"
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

class CExposureSeries;
class CPostProcessing;
class HDRCollapsible;
class HDRPositionPicker;
class HDRSlider;
class QAbstractButton;
class QCheckBox;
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
class CLineEdit;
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
    void resetPointOfInterest() { m_bPointOfInterest = false; }
    void resetFocusPeaking() { ++m_iResets; }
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
    void textureButtonPressed() {}
    void sliderButtonPressed() {}
    void layermodeTypBrowserButtonClicked() {}
    void filterButtonClicked();
    void updateFilterList() {}
    void updateFilterTMList() {}
    void infoAreaClearButtonClicked() { RecalcExpertInfoArea(); }
    // The magnifier lock; no magnifier yet.
    void OnRadarLock() {}
    // Opens the RAW adjust module.
    void rawOpenButtonClicked();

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
    QLabel* m_pRadarLabel = nullptr;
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
    float m_afOptimizerEstimate[5] = {};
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
    int m_iSelectivePainterOpens = 0;
    int m_iResets = 0;
    bool m_bPointOfInterest = false;
    bool m_bPOIOnSaveRemove = false;
    QString m_strUserDataPath;
    QString m_strRadarKey;
    QString m_strInfoText;
    // ---- web animation, VRML, host return and copy to source ----
public:
    // The export values of the web-animation group: bit sets of the camera,
    // light and rotation rows, anaglyph 0..3; frames clamped to maxFrames.
    SWebAnimSettings webAnimSettings(int maxFrames) const;
    void updateWebAnimControls();
    // Shows the host-return buttons of the importing application (exact
    // names) and "Abbrechen" in filter-plug-in mode.
    void setImportApplication(const QString& application, const QString& pluginType);
    // Turns the finishing steps off (the 3D LUT group's reset only with withLut).
    void resetFinishingTools(bool withLut);
    void saveWebAnimProjectState(QSettings* settings) const;
    void loadWebAnimProjectState(QSettings* settings);

public slots:
    void webAnimDetailsButtonClicked();
    void webAnimResetButtonClicked();
    void webAnimFocusButtonClicked();
    void webAnimLightButtonClicked();
    void webAnim3DButtonClicked();
    void webAnimAnaglyphButtonClicked();
    void webAnimSaveButtonClicked();
    void webAnimVideoSaveButtonClicked();
    void vrmlResetButtonClicked();
    void vrmlExportButtonClicked();
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();
    void copyToOriginalClicked();
    void VideoSplitButtonClicked();
    void combinedRAWSelectiveStencilInfoButtonClicked();
    // Pending: owned by the stack and optimiser groups (minimal bodies in
    // hdr_postprocessing_dock_pending_webanim.cpp).
    void choosenFilterButtonClicked();
    void optimizeAllInActiveButtonClicked();

public:
    GUI::CLineEdit* m_pWebAnimTitleLineEdit = nullptr;
    GUI::CLineEdit* m_pWebAnimAutorLineEdit = nullptr;
    QPushButton* m_pWebAnimDetailsButton = nullptr;
    QPushButton* m_pWebAnimResetButton = nullptr;
    QLabel* m_pWebAnimImagesLabel = nullptr;
    GUI::CDoubleSpinBox* m_pWebAnimImagesSpinBox = nullptr;
    QLabel* m_pWebAnimWidthLabel = nullptr;
    GUI::CDoubleSpinBox* m_pWebAnimWidthSpinBox = nullptr;
    QWidget* m_pWebAnimSeparator1 = nullptr;
    QWidget* m_pWebAnimSeparator2 = nullptr;
    QWidget* m_pWebAnimSeparator3 = nullptr;
    QPushButton* m_apWebAnimFocusButtons[4] = {};     // off, left-right, up-down, depth
    QPushButton* m_apWebAnimLightButtons[5] = {};     // off, left-right, up-down, depth, shadow
    QPushButton* m_apWebAnim3DButtons[5] = {};        // off, X, Y, Z axis, perspective
    QPushButton* m_apWebAnimAnaglyphButtons[3] = {};  // red-cyan, red-blue, red-green
    GUI::CComboBox* m_pWebAnim3DTypComboBox = nullptr;
    HDRSlider* m_pWebAnimJpgQualitySlider = nullptr;
    GUI::CPushButton* m_pWebAnimSaveButton = nullptr;
    GUI::CPushButton* m_pWebAnimVideoSaveButton = nullptr;
    GUI::CComboBox* m_pVrmlTypComboBox = nullptr;
    QPushButton* m_pVrmlResetButton = nullptr;
    QLabel* m_pVrmlSizeLabel = nullptr;
    GUI::CDoubleSpinBox* m_pVrmlSizeSpinBox = nullptr;
    QLabel* m_pVrmlHeightLabel = nullptr;
    GUI::CDoubleSpinBox* m_pVrmlHeightSpinBox = nullptr;
    QLabel* m_pVrmlThicknessLabel = nullptr;
    GUI::CDoubleSpinBox* m_pVrmlThicknessSpinBox = nullptr;
    QCheckBox* m_pVrmlBorderCheckBox = nullptr;
    HDRSlider* m_pVrmlQualitySlider = nullptr;
    QPushButton* m_pVrmlExportButton = nullptr;
    GUI::CPushButton* m_pCopyToOriginalButton = nullptr;
    // The information buttons of a combined RAW, painter and stencil area (not
    // built by this dock).
    QAbstractButton* m_apCombinedInfoButtons[3] = {};
    // Pending: built by their groups (stack, grain, colour tones, painters,
    // LUT and network panels); null until then.
    GUI::CPushButton* m_pStackAllOffButton = nullptr;
    GUI::CPushButton* m_pGrainAnalogButton = nullptr;
    GUI::CPushButton* m_pGrainFraktalButton = nullptr;
    QPushButton* m_pColorTonesResetButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterActiveButton = nullptr;
    GUI::CPushButton* m_pColorModuleActiveButton = nullptr;
    GUI::CPushButton* m_pStencilActiveButton = nullptr;
    QPushButton* m_pLUTResetButton = nullptr;
    QPushButton* m_pNNResetButton = nullptr;

    // Copies the image into every plain exposure of the series, rebuilds
    // their previews and re-exposes the synthetic ones (then inactive);
    // false, and nothing copied, when the image is not of the series' size.
    static bool CopyImageToSources(CExposureSeries* series, const unsigned short* image, int width, int height);

private:
    void InitializeCopyToOriginalButton();
    // ---- end ----
};

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
