#pragma once
// The post-processing dock: the operator catalogue with one parameter page
// per operator, the stack of chosen operators, the two working modes
// ("Experte", "Finalisieren") with the tool bar that shows and hides the
// panel groups, and the groups of the finishing functions.

#include "gui/docks/hdr_postprocessing_lists.h"
#include "gui/docks/hdr_radar_label.h"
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

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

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
class QHBoxLayout;
class _QLabel;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidgetItem;
class _QLabel;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QVBoxLayout;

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
    QGroupBox* pPage = nullptr;
    // The controls are made the first time the page is needed.
    bool bBuilt = false;
};
using SOperatorPage = SOperatorPageControls;

// Whether a typed style or network name may become a file name in its
// folder: not empty, no leading ".", no "/", "\\", ".." or control characters.
bool IsSafeDatabaseName(const QString& name);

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

    void setUserDataPath(const QString& folder) { m_strUserDataPath = folder; }
    QString userDataPath() const { return m_strUserDataPath; }
    // The collapsible groups' open states in "collapsibles.ini".
    void saveGroupStates();
    void restoreGroupStates();
    void saveSectionStates() { saveGroupStates(); }
    void SetDynamicStyleSheets();
    void setNNAreaStyleSheets();
    void setLUTAreaStyleSheets();
    // The green scheme of the network and LUT areas for a background 0xRRGGBB:
    // nearBackground (M65) and nearGreen (M20) mix background and green 65:35
    // and 20:80 per component, remainders dropped; light is the lighter green.
    struct SGreenAreaColors
    {
        std::array<int, 3> green, light, nearBackground, nearGreen;
    };
    static constexpr std::array<int, 3> c_aiAreaGreen = {111, 143, 111};
    static SGreenAreaColors greenAreaColors(unsigned int background, std::array<int, 3> green = c_aiAreaGreen);
    // Through the main window's colour style: a choice button is M65 and M20
    // under the mouse, green when on; an action button is green, M65 when on.
    static void setGreenChoiceStyle(QPushButton* button, const SGreenAreaColors& colors);
    static void setGreenActionStyle(QPushButton* button, const SGreenAreaColors& colors);
    // The 2-pixel green frame of an image label.
    static void setGreenFrameStyle(QWidget* label);

    CPostProcessing* postProcessing() const { return m_pPostProcessing; }
    void clearRadarImage();
    void resetRadarState();
    int currentFilmType() const override;

    // The project reset's entries of the frame (the stencil painter's view
    // comes with the painter: only counted).
    void resetFilterList();
    void resetRadarValues() { resetRadarState(); }
    void resetRadarPicture() { clearRadarImage(); }
    void resetStencilView() { ++m_iResets; }
    int resetCount() const { return m_iResets; }

    // ---- modes, expert information area and tool bar ----
    void SetupDockWidgetByMode();
    void RecalcExpertInfoArea();
    void loadToolbarSettings();
    QPushButton* toolbarButton(int index) const;
    QWidget* toolbarPanel(int index) const { return index >= 0 && index < c_iToolbarButtonCount ? m_apToolbarPanels[index] : nullptr; }
    static QString toolbarKey(int index);
    static bool toolbarDefault(int index);

    // ---- catalogue and parameter pages ----
    void AddEffectsToStackedWidget(QDomDocument document);
    void AddEffectsToListWidgets();
    // The parameter rows of a new stack entry of operator index, made from
    // its page: sliders, positions, lines, splines, colours, combos,
    // geometries.
    std::vector<SParameterBlock> parameterRowsFromPage(int index) const;
    // Page index's controls, made on first use (index must be a page).
    const SOperatorPageControls& pageControls(int index) const;
    // Appends the 89 layer blend modes (separators between the groups).
    void fillBlendModeComboBox(QComboBox* box) const;
    static int BaseSize();
    // The group width W + 254 as minimum and maximum width.
    static void setGroupWidth(QWidget* group);
    // A group slider: appended to layout (when given), its tooltip wrapped
    // (when not empty), and with slowKeys a held key moves it at most once
    // per c_dGroupSliderKeyInterval milliseconds.
    static HDRSlider* groupSlider(HDRSlider* slider, QLayout* layout, const QString& toolTip, bool slowKeys);
    static void setSlowKeys(HDRSlider* slider);
    static constexpr double c_dGroupSliderKeyInterval = 400.0;
    // A tooltip as the groups show it: "<H4><p>" + text + "</p></H4><p></p>".
    static QString richToolTip(const QString& text);

public slots:
    void modeButtonClicked();
    void finishModeButtonClicked();
    void ToolbarButtonClicked();
    void ToolbarSetButtonToState(bool state);
    void ToolbarAllOnButtonClicked();
    void ToolbarAllOffButtonClicked();
    void geometryButtonPressed();
    void sliderButtonPressed();
    void layermodeTypBrowserButtonClicked();
    // Opens the RAW adjust module.
    void rawOpenButtonClicked();

public:
    void InitializeHDRAlgorithmArea();

    // Mode buttons and tool bar.
    QPushButton* m_pModeFinishButton = nullptr;
    QPushButton* m_pModeExpertButton = nullptr;
#define TARVO_PP_TOOLBAR_MEMBER(name, on) QPushButton* m_pToolbar##name##Button = nullptr;
    TARVO_PP_TOOLBAR(TARVO_PP_TOOLBAR_MEMBER)
#undef TARVO_PP_TOOLBAR_MEMBER
    QPushButton* m_pToolbarAllOnButton = nullptr;
    QPushButton* m_pToolbarAllOffButton = nullptr;

    // Groups (the panels the tool bar shows).
    HDRCollapsible* m_pRadarCollapsible = nullptr;
    QGroupBox* m_pPOIGroupBox = nullptr;
    QGroupBox* m_pHDRAlgorithmGroupBox = nullptr;
    // The information group: one row per special function (icon button,
    // label, clear button), then the line shown while no row is.
    QGroupBox* m_pInfoAreaGroupBox = nullptr;
    GUI::CPushButton* m_pInfoAreaColorFilterButton = nullptr;
    QLabel* m_pInfoAreaColorFilterLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaColorFilterClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaFilmTypeButton = nullptr;
    QLabel* m_pInfoAreaFilmTypeLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaFilmTypeClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaOptimizerButton = nullptr;
    QLabel* m_pInfoAreaOptimizerLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaOptimizerClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaHSLBlendButton = nullptr;
    QLabel* m_pInfoAreaHSLBlendLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaHSLBlendClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaColorToneButton = nullptr;
    QLabel* m_pInfoAreaColorToneLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaColorToneClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaVirtualDetailButton = nullptr;
    QLabel* m_pInfoAreaVirtualDetailLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaVirtualDetailClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaGrainAnalogButton = nullptr;
    QLabel* m_pInfoAreaGrainAnalogLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaGrainAnalogClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaGrainFraktalButton = nullptr;
    QLabel* m_pInfoAreaGrainFraktalLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaGrainFraktalClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaLUTButton = nullptr;
    QLabel* m_pInfoAreaLUTLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaLUTClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaNNButton = nullptr;
    QLabel* m_pInfoAreaNNLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaNNClearButton = nullptr;
    GUI::CPushButton* m_pInfoAreaFocusPeakingButton = nullptr;
    QLabel* m_pInfoAreaFocusPeakingLabel = nullptr;
    GUI::CPushButton* m_pInfoAreaFocusPeakingClearButton = nullptr;
    QLabel* m_pInfoAreaNoneLabel = nullptr;
    struct SInfoAreaRow
    {
        GUI::CPushButton* pButton;
        QLabel* pLabel;
        GUI::CPushButton* pClearButton;
    };
    // The rows top to bottom.
    std::array<SInfoAreaRow, c_iExpertInfoRows> infoAreaRows() const
    {
        return {{
            {m_pInfoAreaColorFilterButton, m_pInfoAreaColorFilterLabel, m_pInfoAreaColorFilterClearButton},
            {m_pInfoAreaFilmTypeButton, m_pInfoAreaFilmTypeLabel, m_pInfoAreaFilmTypeClearButton},
            {m_pInfoAreaOptimizerButton, m_pInfoAreaOptimizerLabel, m_pInfoAreaOptimizerClearButton},
            {m_pInfoAreaHSLBlendButton, m_pInfoAreaHSLBlendLabel, m_pInfoAreaHSLBlendClearButton},
            {m_pInfoAreaColorToneButton, m_pInfoAreaColorToneLabel, m_pInfoAreaColorToneClearButton},
            {m_pInfoAreaVirtualDetailButton, m_pInfoAreaVirtualDetailLabel, m_pInfoAreaVirtualDetailClearButton},
            {m_pInfoAreaGrainAnalogButton, m_pInfoAreaGrainAnalogLabel, m_pInfoAreaGrainAnalogClearButton},
            {m_pInfoAreaGrainFraktalButton, m_pInfoAreaGrainFraktalLabel, m_pInfoAreaGrainFraktalClearButton},
            {m_pInfoAreaLUTButton, m_pInfoAreaLUTLabel, m_pInfoAreaLUTClearButton},
            {m_pInfoAreaNNButton, m_pInfoAreaNNLabel, m_pInfoAreaNNClearButton},
            {m_pInfoAreaFocusPeakingButton, m_pInfoAreaFocusPeakingLabel, m_pInfoAreaFocusPeakingClearButton},
        }};
    }
    QGroupBox* m_pSCAGroupBox = nullptr;
    HDRCollapsible* m_pTonemappingCollapsible = nullptr;
    HDRCollapsible* m_pPostProcessCollapsible = nullptr;
    HDRTonemappingListWidget* m_pTonemappingList = nullptr;
    HDRPostProcessListWidget* m_pPostProcessList = nullptr;
    GUI::CPushButton* m_pFilterAllButton = nullptr;
    GUI::CPushButton* m_pFilterNoneButton = nullptr;
    // Category buttons: never shown, the list's context menu clicks them.
    QHBoxLayout* m_pFilterButtonLayout = nullptr;
    QPushButton* m_pFilterMaskButton = nullptr;
    QPushButton* m_pFilterAIButton = nullptr;
    QPushButton* m_pFilterEnhanceButton = nullptr;
    QPushButton* m_pFilterGeometryButton = nullptr;
    QPushButton* m_pFilterExposureButton = nullptr;
    QPushButton* m_pFilterColorizeButton = nullptr;
    QPushButton* m_pFilterSmoothButton = nullptr;
    QPushButton* m_pFilterArtisticButton = nullptr;
    QPushButton* m_pFilterPanoramaButton = nullptr;
    // Panorama, then the eight categories enhance .. AI (the order of the
    // category colours).
    std::array<QPushButton*, 9> filterCategoryButtons() const
    {
        return {m_pFilterPanoramaButton, m_pFilterEnhanceButton, m_pFilterGeometryButton, m_pFilterExposureButton,
                m_pFilterColorizeButton, m_pFilterSmoothButton,  m_pFilterArtisticButton, m_pFilterMaskButton,
                m_pFilterAIButton};
    }
    GUI::CLineEdit* m_pFilterSearchLineEdit = nullptr;
    // The importance groups of the two lists: all classes, then classes 1 .. 3.
    GUI::CPushButton* m_pFilterListImportanceAllButton = nullptr;
    GUI::CPushButton* m_pFilterListImportance1Button = nullptr;
    GUI::CPushButton* m_pFilterListImportance2Button = nullptr;
    GUI::CPushButton* m_pFilterListImportance3Button = nullptr;
    GUI::CPushButton* m_pFilterListTMImportanceAllButton = nullptr;
    GUI::CPushButton* m_pFilterListTMImportance1Button = nullptr;
    GUI::CPushButton* m_pFilterListTMImportance2Button = nullptr;
    GUI::CPushButton* m_pFilterListTMImportance3Button = nullptr;
    QGroupBox* m_pGreyConversionGroupBox = nullptr;
    QGroupBox* m_pFilmTypGroupBox = nullptr;
    GUI::CComboBox* m_pFilmTypComboBox = nullptr;
    QGroupBox* m_pTonemappingMultipleGroupBox = nullptr;
    QGroupBox* m_pStructureGroupBox = nullptr;
    QGroupBox* m_pOptimizeAssistantGroupBox = nullptr;
    HDRCollapsible* m_pColorTonesCollapsible = nullptr;
    QGroupBox* m_pVirtualDetailGroupBox = nullptr;
    QGroupBox* m_pGrainGroupBox = nullptr;
    HDRCollapsible* m_pSelectivePainterCollapsible = nullptr;
    QGroupBox* m_pColorModuleGroupBox = nullptr;
    QGroupBox* m_pLUTGroupBox = nullptr;
    QGroupBox* m_pNNGroupBox = nullptr;
    HDRCollapsible* m_pStencilCollapsible = nullptr;
    QGroupBox* m_pFocusPeakingGroupBox = nullptr;
    QGroupBox* m_pWebAnimGroupBox = nullptr;
    QGroupBox* m_pVrmlGroupBox = nullptr;
    QGroupBox* m_pChoosenFilterGroupBox = nullptr;
    _QListWidget* m_pChoosenFilterList = nullptr;
    QStackedWidget* m_pOperatorPageStack = nullptr;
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
    float m_afGeometryClipboard[256] = {};
    float m_fStructureValues[11][4] = {};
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
    // A group of the content layout: W + 254 wide, with the wrapped
    // translation of toolTipKey as its tooltip (none when null).
    QGroupBox* addGroup(const QString& title, int toolbarIndex, const char* toolTipKey = nullptr);
    HDRCollapsible* addCollapsible(const QString& title, int toolbarIndex, const char* toolTipKey = nullptr);
    void setPanel(int toolbarIndex, QWidget* panel);
    HDRCollapsible* groupOfKey(int index) const;
    // A page's frame; its controls, one kind at a time, when first needed.
    void buildPage(const SCatalogueOperator& op, double* kindMs);
    void buildPageControls(int index, double* kindMs);

    QWidget* m_apToolbarPanels[c_iToolbarButtonCount] = {};
    CPostProcessing* m_pPostProcessing = nullptr;
    int m_iResets = 0;
    QString m_strUserDataPath;
    QString m_strInfoText;

    // ---- network panel ----
public:
    // The chain's view of the network step: the on/off button, the strength
    // (relative) and the protection mask id of the current entry.
    bool isNNActive() const override;
    float getNNIntensity() const override;
    int nnProtectPreset() const override;
    // The network description the option rows give.
    int getNNSourceSize() const;
    int getNNDestSize() const;
    int getNNStep() const;
    int getNNGridsize() const;
    int getNNFourier() const;
    int getNNAverages() const;
    int getNNExtended() const;
    uint64_t getNNConvolutionBlur() const;
    int getNNConvolutionBlurChannel() const;
    // Makes the last entry whose text is text current, signals blocked.
    void selectNNComboBoxItem(const QString& text);
    // The list: no-selection entry, separator, the program's networks (item
    // data 1), separator, the database folder's networks (item data 0).
    void fillNNComboBox();
    // The program's network folder (".xai" and ".ai" files).
    static QString builtInNNFolder();
    void updateNNArea();
    // The user's network database folder, kept in "nndatabasepath.ini".
    QString getDefaultNNDatabasePath() const;
    QString getNNDatabasePath() const;
    void setNNDatabasePath(QString path);
    // Target height of the training-image previews on this screen class, and
    // the preview size of a w x h image (width at most c_iNNPreviewMaxWidth).
    static int nnPreviewTargetHeight();
    static QSize nnPreviewSize(int width, int height);
    static constexpr int c_iNNPreviewMaxWidth = 2048;
    static constexpr int c_iNNKeyInterval = 400;
    int nnRecomputeCount() const { return m_iNNRecomputes; }

    int m_iNNNetworkCount = 0;
    GUI::CComboBox* m_pNNComboBox = nullptr;
    GUI::CPushButton* m_pNNTrainButton = nullptr;
    GUI::CPushButton* m_pNNAutoUpdateUIButton = nullptr;
    GUI::CPushButton* m_pNNAutoUpdateImageButton = nullptr;
    GUI::CPushButton* m_pNNAutoSaveImageButton = nullptr;
    QLabel* m_pNNDatabaseLabel = nullptr;
    GUI::CPushButton* m_pNNResetButton = nullptr;
    GUI::CPushButton* m_pNNDatabaseBrowserButton = nullptr;
    GUI::CPushButton* m_pNNAddDatabaseButton = nullptr;
    GUI::CPushButton* m_pNNDelDatabaseButton = nullptr;
    GUI::CPushButton* m_pNNSetDatabaseFolderButton = nullptr;
    GUI::CPushButton* m_pNNActiveButton = nullptr;
    GUI::CPushButton* m_pNNImportButton = nullptr;
    GUI::CPushButton* m_pNNExportButton = nullptr;
    HDRSlider* m_pNNIntensitySlider = nullptr;
    QLabel* m_pNNProtectLabel = nullptr;
    GUI::CComboBox* m_pNNProtectComboBox = nullptr;
    QLabel* m_pNNIterLabel = nullptr;
    GUI::CPushButton* m_pNNInfoIterButton = nullptr;
    GUI::CPushButton* m_pNNIter1Button = nullptr;
    GUI::CPushButton* m_pNNIter5Button = nullptr;
    GUI::CPushButton* m_pNNIter10Button = nullptr;
    GUI::CPushButton* m_pNNIter25Button = nullptr;
    GUI::CPushButton* m_pNNIter50Button = nullptr;
    GUI::CPushButton* m_pNNIter100Button = nullptr;
    GUI::CPushButton* m_pNNIter500Button = nullptr;
    GUI::CDoubleSpinBox* m_pNNIterSpinBox = nullptr;
    QLabel* m_pNNSubdivideModeLabel = nullptr;
    GUI::CPushButton* m_pNNInfoSubdivideModeButton = nullptr;
    GUI::CPushButton* m_pNNSubdivideMode1Button = nullptr;
    GUI::CPushButton* m_pNNSubdivideMode2Button = nullptr;
    GUI::CPushButton* m_pNNSubdivideMode3Button = nullptr;
    GUI::CPushButton* m_pNNSubdivideMode4Button = nullptr;
    GUI::CDoubleSpinBox* m_pNNSubdivideSpinBox = nullptr;
    GUI::CDoubleSpinBox* m_pNNRndSpinBox = nullptr;
    GUI::CDoubleSpinBox* m_pNNEtaMulSpinBox = nullptr;
    GUI::CDoubleSpinBox* m_pNNSAmpSpinBox = nullptr;
    GUI::CDoubleSpinBox* m_pNNSLenSpinBox = nullptr;
    QLabel* m_pNNCheckLabel = nullptr;
    GUI::CPushButton* m_pNNInfoCheckButton = nullptr;
    GUI::CPushButton* m_pNNCheckImprovementButton = nullptr;
    GUI::CPushButton* m_pNNCheckOverfittingButton = nullptr;
    QTextBrowser* m_pNNTextBrowser = nullptr;
    GUI::CPushButton* m_pNNInfoOriginalImageButton = nullptr;
    GUI::CPushButton* m_pNNGetOriginalImageButton = nullptr;
    GUI::CPushButton* m_pNNLoadOriginalImageButton = nullptr;
    GUI::CPushButton* m_pNNSaveOriginalImageButton = nullptr;
    QLabel* m_pNNOriginalImageLabel = nullptr;
    GUI::CPushButton* m_pNNExchangeImagesButton = nullptr;
    GUI::CPushButton* m_pNNInfoDestinationImageButton = nullptr;
    GUI::CPushButton* m_pNNGetDestinationImageButton = nullptr;
    GUI::CPushButton* m_pNNLoadDestinationImageButton = nullptr;
    GUI::CPushButton* m_pNNSaveDestinationImageButton = nullptr;
    QLabel* m_pNNDestinationImageLabel = nullptr;
    GUI::CPushButton* m_pNNCompareTrainImagesButton = nullptr;
    QLabel* m_pNNTrainImageGridSizeLabel = nullptr;
    GUI::CPushButton* m_pNNInfoTrainImageGridSizeButton = nullptr;
    QLabel* m_pNNTrainImageGridSizeWidthLabel = nullptr;
    GUI::CDoubleSpinBox* m_pNNTrainImageGridSizeWidthSpinBox = nullptr;
    QLabel* m_pNNTrainImageGridSizeHeightLabel = nullptr;
    GUI::CDoubleSpinBox* m_pNNTrainImageGridSizeHeightSpinBox = nullptr;
    // Network option rows.
    QLabel* m_pNNSizeLabel = nullptr;
    GUI::CPushButton* m_pNNInfoSizeButton = nullptr;
    GUI::CPushButton* m_pNNSizeChannelButton = nullptr;
    GUI::CPushButton* m_pNNSize2Button = nullptr;
    GUI::CPushButton* m_pNNSize3Button = nullptr;
    GUI::CPushButton* m_pNNSize4Button = nullptr;
    GUI::CPushButton* m_pNNSize5Button = nullptr;
    GUI::CPushButton* m_pNNSize6Button = nullptr;
    GUI::CPushButton* m_pNNSize7Button = nullptr;
    GUI::CPushButton* m_pNNSize8Button = nullptr;
    GUI::CPushButton* m_pNNSize9Button = nullptr;
    GUI::CPushButton* m_pNNSize10Button = nullptr;
    GUI::CPushButton* m_pNNSize11Button = nullptr;
    GUI::CPushButton* m_pNNSize13Button = nullptr;
    GUI::CPushButton* m_pNNSize15Button = nullptr;
    GUI::CPushButton* m_pNNSize17Button = nullptr;
    GUI::CPushButton* m_pNNSize19Button = nullptr;
    QLabel* m_pNNPrecisionLabel = nullptr;
    GUI::CPushButton* m_pNNInfoPrecisionButton = nullptr;
    GUI::CPushButton* m_pNNPrecision20Button = nullptr;
    GUI::CPushButton* m_pNNPrecision40Button = nullptr;
    GUI::CPushButton* m_pNNPrecision80Button = nullptr;
    GUI::CPushButton* m_pNNPrecision160Button = nullptr;
    GUI::CPushButton* m_pNNPrecision320Button = nullptr;
    GUI::CPushButton* m_pNNPrecisionMaxButton = nullptr;
    QLabel* m_pNNDestSizeLabel = nullptr;
    GUI::CPushButton* m_pNNInfoDestSizeButton = nullptr;
    GUI::CPushButton* m_pNNDestChannelButton = nullptr;
    GUI::CPushButton* m_pNNDestSize1Button = nullptr;
    GUI::CPushButton* m_pNNDestSize2Button = nullptr;
    GUI::CPushButton* m_pNNDestSize3Button = nullptr;
    QLabel* m_pNNExtendedLayerLabel = nullptr;
    GUI::CPushButton* m_pNNInfoExtendedLayerButton = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer7Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer6Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer0Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer1Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer1aButton = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer2Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer3Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer4Button = nullptr;
    GUI::CPushButton* m_pNNExtendedLayer5Button = nullptr;
    QLabel* m_pNNSpecialLabel = nullptr;
    GUI::CPushButton* m_pNNInfoSpecialButton = nullptr;
    GUI::CPushButton* m_pNNSpecialPositionButton = nullptr;
    GUI::CPushButton* m_pNNSpecialPermutationButton = nullptr;
    GUI::CPushButton* m_pNNSpecialContrastButton = nullptr;
    QLabel* m_pNNConvolutionLabel = nullptr;
    GUI::CPushButton* m_pNNInfoConvolutionButton = nullptr;
    GUI::CPushButton* m_pNNConvolutionBlurChannelsButton = nullptr;
    GUI::CPushButton* m_pNNConvolutionBlur1Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionBlur2Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionBlur3Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionBlur4Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionFX1Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionFX2Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionFX3Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionFX4Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionFX5Button = nullptr;
    QLabel* m_pNNConvolutionGradientLabel = nullptr;
    GUI::CPushButton* m_pNNInfoConvolutionGradientButton = nullptr;
    GUI::CPushButton* m_pNNConvolutionGradient1Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionGradient2Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionGradient3Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionGradient4Button = nullptr;
    QLabel* m_pNNConvolutionPoolingContourLabel = nullptr;
    GUI::CPushButton* m_pNNInfoConvolutionPoolingContourButton = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingContour1Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingContour2Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingContour3Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingContour4Button = nullptr;
    QLabel* m_pNNConvolutionPoolingScaleLabel = nullptr;
    GUI::CPushButton* m_pNNInfoConvolutionPoolingScaleButton = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingScale1Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingScale2Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingScale3Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionPoolingScale4Button = nullptr;
    QLabel* m_pNNAveragesLabel = nullptr;
    GUI::CPushButton* m_pNNInfoAveragesButton = nullptr;
    GUI::CPushButton* m_pNNAveragesLButton = nullptr;
    GUI::CPushButton* m_pNNAveragesRButton = nullptr;
    GUI::CPushButton* m_pNNAveragesGButton = nullptr;
    GUI::CPushButton* m_pNNAveragesBButton = nullptr;
    GUI::CPushButton* m_pNNAveragesRGButton = nullptr;
    GUI::CPushButton* m_pNNAveragesRBButton = nullptr;
    GUI::CPushButton* m_pNNAveragesGBButton = nullptr;
    QLabel* m_pNNConvolutionTextureLabel = nullptr;
    GUI::CPushButton* m_pNNInfoConvolutionTextureButton = nullptr;
    GUI::CPushButton* m_pNNConvolutionTexture1Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionTexture2Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionTexture3Button = nullptr;
    GUI::CPushButton* m_pNNConvolutionTexture4Button = nullptr;
    QLabel* m_pNNGridLabel = nullptr;
    GUI::CPushButton* m_pNNInfoGridButton = nullptr;
    GUI::CPushButton* m_pNNGrid2Button = nullptr;
    GUI::CPushButton* m_pNNGrid4Button = nullptr;
    GUI::CPushButton* m_pNNGrid6Button = nullptr;
    GUI::CPushButton* m_pNNGrid8Button = nullptr;
    GUI::CPushButton* m_pNNGrid10Button = nullptr;
    GUI::CPushButton* m_pNNGrid12Button = nullptr;
    QLabel* m_pNNFourierLabel = nullptr;
    GUI::CPushButton* m_pNNInfoFourierButton = nullptr;
    GUI::CPushButton* m_pNNFourier1Button = nullptr;
    GUI::CPushButton* m_pNNFourier2Button = nullptr;
    GUI::CPushButton* m_pNNFourier3Button = nullptr;
    GUI::CPushButton* m_pNNFourier4Button = nullptr;
    GUI::CPushButton* m_pNNFourier5Button = nullptr;
    GUI::CPushButton* m_pNNFourier6Button = nullptr;

public slots:
    // Back to the starting state (network released), no recompute.
    void ResetNN();
    void ResetNNButtonClicked();
    void TrainNNButtonClicked();
    void ActiveNNButtonClicked();
    void NNUpdateAutoButtonClicked();
    void NNDatabaseBrowserButtonClicked();
    // Saves the current network under a checked name in the user's folder
    // (asks before replacing one); deletes a user network's files; chooses
    // the user's network folder.
    void NNAddDatabaseButtonClicked();
    void NNDelDatabaseButtonClicked();
    void NNSetDatabaseFolderButtonClicked();
    void NNComboBoxChanged(int index);
    void ImportNNButtonClicked();
    void ExportNNButtonClicked();
    // Writes the current network and training pair as a settings file with
    // its data file; true when both were written.
    bool ExportNNToPath(QString strFilePath);
    // Replaces the current network (bLoadDataBuffer: and the training pair)
    // by a stored one; a missing ".xai" path falls back to ".ai". A refused
    // file changes nothing and returns false.
    bool ImportNNFromPath(QString strFilePath, bool bLoadDataBuffer);
    // Defines model slot idx from a stored network (a missing ".aix" path
    // falls back to ".ai"); nothing for an empty, missing or refused file.
    void ImportNNFromPathToAIBuffer(QString strFilePath, int idx);
    void NNIntensitySliderChanged();
    void NNProtectComboBoxChanged(int index);
    void NNInfoButtonClicked();
    void NNIterButtonClicked();
    void NNIterSpinboxUpdated() {}
    void NNSubdivideModeButtonClicked();
    void GetNNOriginalImageButtonClicked();
    void LoadNNOriginalImageButtonClicked();
    void SaveNNOriginalImageButtonClicked();
    void GetNNDestinationImageButtonClicked();
    void LoadNNDestinationImageButtonClicked();
    void SaveNNDestinationImageButtonClicked();
    void NNExchangeImagesButtonClicked();
    void CompareNNTrainImagesButtonClicked();
    void LoadNNOriginalImageFromFilepath(QString FilePath);
    void LoadNNDestinationImageFromFilepath(QString FilePath);
    // Imports the network of the list's current entry and recomputes.
    void NNHandleComboBoxIndex(bool bHandlePreviews);
    void NNSizeChannelButtonClicked();
    void NNDestChannelButtonClicked();
    void NNSizeButtonClicked();
    void NNPrecisionButtonClicked();
    void NNDestSizeButtonClicked();
    void NNExtendedLayerButtonClicked();
    void NNGridButtonClicked();
    void NNFourierButtonClicked();
    void NNAveragesButtonClicked() {}
    void NNConvolutionBlurButtonClicked() {}
    void NNConvolutionTextureButtonClicked() {}
    void NNConvolutionGradientButtonClicked() {}
    void NNConvolutionPoolingContourButtonClicked() {}
    void NNConvolutionPoolingScaleButtonClicked() {}

public:
    // The training run's step, MP_NN_TrainNetwork's signature; empty: the engine's.
    using FNNTrainStep = std::function<int(float, float, float, const unsigned short*, const unsigned short*, int, int,
                                           int, int, int, int, float, float)>;
    static void setNNTrainStep(FNNTrainStep step);
    static constexpr int c_iNNTrainProgressStep = 48;
    // Quality of an error, 1 - sqrt(e): rises as the network improves.
    static float nnQuality(float error);
    // The training run's stop checks on quality values: too little gain in a
    // pass, or the overfit quality falling twice while the training quality
    // lies above it.
    static bool nnImprovementStop(float q0, float q1, int subdivide);
    static bool nnOverfitStop(float qError, float qOverfit, float qOverfitLast, float qOverfitLast2, int iter);
    // The subdivide value that lets one pass try at least 100 weights; 0 when
    // the current value already does.
    static int nnSubdivideFloor(int totalWeights, int subdivide);
    // A frame of the image sequence: "_%05d" before a final ".tif" or ".jpg".
    static QString nnSequenceFrameName(const QString& path, int iter);
    // Tiles of the network browser.
    static constexpr int c_iNNBrowserMax = 512;
    // The temporary JPEG through which the result becomes a training image.
    QString nnTempImagePath() const;

private:
    void loadNNTrainingImage(const QString& path, bool source);
    void takeNNTrainingImageFromResult(bool source);
    void saveNNTrainingImage(bool source);
    void nnNotice(const QString& title, const QString& text);
    bool nnAsk(const QString& title, const QString& text);
    // The builder's parts.
    void buildNNTopRows(QVBoxLayout* main);
    void buildNNTrainingRows(QVBoxLayout* main);
    void buildNNImageRows(QVBoxLayout* main);
    void buildNNOptionRows(QVBoxLayout* main);
    // An Info button of a section row.
    GUI::CPushButton* nnInfoButton(const char* toolTipKey);
    // An option spin box of the panel.
    GUI::CDoubleSpinBox* nnSpinBox(const QString& suffix, double minimum, double maximum, int decimals, int width);
    // Release the network, refresh the panel and recompute.
    void nnNetworkChanged();
    // Refresh the panel and recompute.
    void nnApplicationChanged();
    // The network recompute sequence.
    void nnRecompute();
    // A row with exactly one button on: the sender is turned on, the others
    // off; true when the sender was a button of the row that the click had
    // turned on (a new choice).
    bool nnExclusiveClick(std::initializer_list<GUI::CPushButton*> row);
    // At most one button on: every button but the sender off.
    void nnAtMostOneClick(std::initializer_list<GUI::CPushButton*> row);
    void renderNNPreview(const unsigned short* image, int width, int height, QLabel* label);
    int m_iNNRecomputes = 0;
    // ---- end ----

    // ---- 3D LUT ----
public:
    // The one current LUT: grid size n (0 = none, else 2..64), its title, the
    // image it was made from, the base table and the adjusted table the chain
    // applies. Entry (r, g, b) holds three floats at 3 * (r + n*g + n*n*b).
    static constexpr int c_iLUTMaxSize = 64;
    static constexpr int c_iLUTTableFloats = c_iLUTMaxSize * c_iLUTMaxSize * c_iLUTMaxSize * 3;
    int m_iLUTSize = 0;
    QString m_sLUTTitle;
    QString m_sLUTImagePath;
    float m_fLUT[c_iLUTTableFloats] = {};
    float m_fLUTCalc[c_iLUTTableFloats] = {};

    // Writes the record's size and title with n^3 entries of table as a
    // ".cube" file; the old file stays when the write fails (false).
    bool SaveLUTToFile(QString path, const float* table);
    // Reads a ".cube" file into table, m_iLUTSize and m_sLUTTitle; a refused
    // file leaves all three untouched (false), with a message box when
    // showMessage is true. lutLoadError() tells why.
    bool LoadLUTFromFile(QString path, float* table, bool showMessage);
    QString lutLoadError() const { return m_sLUTLoadError; }

    // The chain's LUT step reads these.
    int getLUTSize() const override { return m_iLUTSize; }
    float* getLUTTable() const override { return const_cast<float*>(m_fLUT); }
    float* getLUTCalcTable() const override { return const_cast<float*>(m_fLUTCalc); }
    bool isLUTActive() const override;
    int getLUTLayerMethod() const override;
    int getLUTColortoneColorspace() const override;
#define TARVO_LUT_DOCK_GETTER(name) float getLUT##name() const override;
    TARVO_LUT_SLIDERS(TARVO_LUT_DOCK_GETTER)
#undef TARVO_LUT_DOCK_GETTER
    // Grid size for LUTs made from images: 64, 32, 25 by the checked button, else 17.
    int getLUTSizeSetting() const;

    // Shows, hides and enables the panel's controls for the LUT state.
    void updateLUTArea();
    // No LUT: tables zero, active on, controls at their defaults.
    void clearLUT();

    // The LUT database folder ("lutdatabasepath.ini", key "LUTDatabasePath").
    QString getDefaultLUTDatabasePath() const;
    QString getLUTDatabasePath() const;
    void setLUTDatabasePath(QString path);
    QString getLUTDatabaseFilePath(int index) const;
    // Makes the last entry whose text is name current, signals blocked.
    void selectLUTDatabaseEntry(QString name);
    // Refills the style list: "nothing chosen", a separator, then the ".cube"
    // files of the style folder by name in character-code order.
    void fillLUTComboBox();

    GUI::CPushButton* m_pLUTResetButton = nullptr;
    GUI::CPushButton* m_pLUTCreateFromImageButton = nullptr;
    GUI::CPushButton* m_pLUTActiveButton = nullptr;
    GUI::CPushButton* m_pLUTCreateNewButton = nullptr;
    GUI::CPushButton* m_pLUTLoadFromHaldImageButton = nullptr;
    GUI::CPushButton* m_pLUTLoadFromFileButton = nullptr;
    GUI::CPushButton* m_pLUTPrevImageButton = nullptr;
    _QLabel* m_pLUTImageLabel = nullptr;
    GUI::CPushButton* m_pLUTNextImageButton = nullptr;
    GUI::CPushButton* m_pLUTSize17Button = nullptr;
    GUI::CPushButton* m_pLUTSize25Button = nullptr;
    GUI::CPushButton* m_pLUTSize32Button = nullptr;
    GUI::CPushButton* m_pLUTSize64Button = nullptr;
    QLabel* m_pLUTSizeSpacerLabel = nullptr;
    GUI::CPushButton* m_pLUTType1Button = nullptr;
    GUI::CPushButton* m_pLUTType2Button = nullptr;
    GUI::CPushButton* m_pLUTType3Button = nullptr;
    QLabel* m_pLUTTypeSpacerLabel = nullptr;
    QLabel* m_pLUTDatabaseLabel = nullptr;
    GUI::CPushButton* m_pLUTBrowserButton = nullptr;
    GUI::CComboBox* m_pLUTComboBox = nullptr;
    GUI::CPushButton* m_pLUTAddDatabaseButton = nullptr;
    GUI::CPushButton* m_pLUTDelDatabaseButton = nullptr;
    GUI::CPushButton* m_pLUTSetDatabaseFolderButton = nullptr;
    GUI::CPushButton* m_pLUTSaveButton = nullptr;
    GUI::CPushButton* m_pLUTSaveHaldButton = nullptr;
    QLabel* m_pLUTExportSpacerLabel = nullptr;
    QLabel* m_pLUTLayermethodLabel = nullptr;
    GUI::CPushButton* m_pLUTLayerBrowserButton = nullptr;
    GUI::CComboBox* m_pLUTLayerComboBox = nullptr;
    QLabel* m_pLUTAreasSpacerLabel = nullptr;
    GUI::CPushButton* m_pLUTResetParameterButton = nullptr;
    GUI::CPushButton* m_pLUTParameterButton = nullptr;
    GUI::CPushButton* m_pLUTResetBalanceButton = nullptr;
    GUI::CPushButton* m_pLUTBalanceButton = nullptr;
    QLabel* m_pLUTBalanceLightsLabel = nullptr;
    QLabel* m_pLUTBalanceShadowsLabel = nullptr;
    GUI::CPushButton* m_pLUTResetColortoneButton = nullptr;
    GUI::CPushButton* m_pLUTColortoneButton = nullptr;
    GUI::CPushButton* m_pLUTColortoneSaturationButton = nullptr;
    GUI::CPushButton* m_pLUTColortoneBrightnessButton = nullptr;
    GUI::CPushButton* m_pLUTColortoneContrastButton = nullptr;
    GUI::CComboBox* m_pLUTColortoneColorspaceComboBox = nullptr;
    GUI::CPushButton* m_pLUTResetProtectButton = nullptr;
    GUI::CPushButton* m_pLUTProtectButton = nullptr;
    // The spacers of the four slider areas in building order: parameters 2,
    // balance 7, colour tones 7 (the first after the colour-space combo),
    // protection 1.
    static constexpr int c_iLUTAreaSpacers = 17;
    QLabel* m_apLUTAreaSpacerLabels[c_iLUTAreaSpacers] = {};
#define TARVO_LUT_DOCK_SLIDER(name) HDRSlider* m_pLUT##name##Slider = nullptr;
    TARVO_LUT_SLIDERS(TARVO_LUT_DOCK_SLIDER)
#undef TARVO_LUT_DOCK_SLIDER

    // A LUT of the look of the image at path (empty: ask for one) with the
    // size and types of the panel; reset clears the LUT first.
    void createLUTFromImage(QString path, bool reset);
    // Whether the difference LUT's introduction is still to be shown this run.
    static inline bool s_bLUTDifferenceIntro = true;

public slots:
    void lutResetButtonClicked();
    void lutActiveButtonClicked();
    void lutCreateNewButtonClicked();
    void lutLoadFromFileButtonClicked();
    void lutComboBoxChanged(int index);
    void lutLoadFromImageButtonClicked();
    void lutLoadFromActualImageButtonClicked();
    void lutSaveButtonClicked();
    void lutResetParameterButtonClicked();
    void lutResetBalanceButtonClicked();
    void lutResetColortoneButtonClicked();
    void lutResetProtectButtonClicked();
    void lutLayerComboBoxChanged(int);
    void lutIntensitySliderChanged();
    void lutBrightnessSliderChanged();
    void lutContrastSliderChanged();
    void lutSaturationSliderChanged();
    void lutCompressionSliderChanged();
    void lutWhitepointSliderChanged();
    void lutBlackpointSliderChanged();
    void lutBalanceSliderChanged();
    void lutColortoneColorspaceComboBoxChanged(int);
    void lutColortoneSliderChanged();
    void lutProtectLightsSliderChanged();
    void lutProtectShadowsSliderChanged();
    void lutProtectSaturationSliderChanged();
    void lutProtectSkinSliderChanged();
    void lutProtectSkySliderChanged();
    void lutProtectOrganicSliderChanged();
    void lutParameterButtonClicked();
    void lutBalanceButtonClicked();
    void lutColortoneButtonClicked();
    void lutColortoneShowButtonClicked();
    void lutProtectButtonClicked();
    void lutPrevImageButtonClicked();
    void lutNextImageButtonClicked();
    void lutSaveHaldButtonClicked();
    void lutLoadFromHaldImageButtonClicked();
    void lutCreateFromImageDifferenceButtonClicked();
    void lutSizeButtonClicked();
    void lutTypeButtonClicked();
    // Saves the adjusted LUT as a style under a checked name (asks before
    // replacing one); deletes the chosen style's own file.
    void lutAddDatabaseButtonClicked();
    void lutDelDatabaseButtonClicked();
    // Rebuilds the LUT from the image addtoindex places after its source image
    // in that folder (wrapping; 0: the source image itself).
    void lutLoadIndexAddImage(qint32 addtoindex);
    // Chooses the style folder: the default or one from the folder dialog.
    void lutSetDatabaseFolderButtonClicked();
    // Preview browsers of the LUT styles and the LUT layer modes.
    void lutBrowserButtonClicked();
    void lutLayerBrowserButtonClicked();

    // Value changes handled so far (the 17 value slots).
    int lutValueChangeCount() const { return m_iLUTValueChanges; }

private:
    QString m_sLUTLoadError;
    int m_iLUTValueChanges = 0;
    // The builder's parts: action rows, then the four slider areas.
    void buildLUTActionRows(QVBoxLayout* column);
    void buildLUTSliderAreas(QVBoxLayout* column);
    // Stop the previews (when asked), refresh the panel, recompute, restart the previews.
    void lutRefreshSequence(bool stopPreviews);
    // The value slots' body: the whole refresh sequence.
    void lutValueChanged();
    void lutReportUsage(const char* code);
    // An information box (always false) and a yes/no question of the style database.
    bool lutDatabaseNotice(const QString& title, const QString& text);
    bool lutDatabaseQuestion(const QString& title, const QString& text);
    // The database folder choice: when current differs from the default, the
    // three-button box (texts in the context "CExposureSeries") first, then
    // the folder dialog. The choice is stored through store; 0 nothing stored,
    // 1 the default, 2 a chosen folder.
    int askDatabaseFolder(const QString& current, const QString& fallback, const char* text, const char* informative,
                          const QString& caption, void (HDRPostProcessingDockWidget::*store)(QString));
    // Whether the options ask for information notices.
    static bool databaseInfoNotices();
    // The 59 adjustment values as the chain passes them, into table.
    void lutCalcAdjusted();
    // ---- end ----

    // ---- lists and stack ----
public:
    // IPostProcessingDock: whether the catalogue holds the kernel (letter
    // case aside) and the catalogue's spelling of it (empty when it does not).
    bool isKernelInCatalogue(const QString& kernel) const override;
    QString catalogueKernelName(const QString& kernel) const override;
    // Catalogue index of the entry whose kernel hash is hash; -1 when none.
    int findOperatorIndex(uint hash) const;
    // findOperatorIndex of the stack item at row (-1 without one).
    int pageIndexOfRow(int row) const;
    // Controls of the page serving the current stack entry (its row and page
    // index go to row and page); null without a current entry.
    const SOperatorPageControls* currentPageControls(int* row = nullptr, int* page = nullptr) const;
    // Binds the setting (null: none) and rebuilds the stack from it; no run.
    void setPostProcessing(CPostProcessing* setting);
    // The three list headers with their counts and the stack's height.
    void updateListHeader();
    // Puts a copy of a catalogue item on the stack list only.
    QListWidgetItem* addOperator(QListWidgetItem* item, bool select = true);
    // Sets the controls of the page of row from the operator's blocks; true
    // when a radius slider was loaded.
    bool loadOperatorIntoPage(int row);
    // The four hidden stack buttons and the lists' and stack's connections.
    GUI::CPushButton* m_pStacklistAllActiveButton = nullptr;
    GUI::CPushButton* m_pStacklistUptothisButton = nullptr;
    GUI::CPushButton* m_pStacklistOnlythisButton = nullptr;
    GUI::CPushButton* m_pStacklistAllInActiveButton = nullptr;
    int m_iChoosenFilterMaxRows = 30;
    // The stack list's height for rows rows on this screen class.
    static int choosenFilterListHeight(int rows);
    QVarLengthArray<bool, 256> m_vecStackActive;
    // "PostProcessingDock/<name>", with the number appended when above 0.
    static QString projectKey(const char* name, int number = 0);
    // The project keys from the open groups to the point of interest (the
    // film type, light effect and structure start afresh on loading), and
    // those from the colour tones to the colour space with the retouch
    // corrections.
    void saveGeneralProjectState(QSettings* settings) const;
    void loadGeneralProjectState(QSettings* settings);
    void saveRetouchProjectState(QSettings* settings) const;
    void loadRetouchProjectState(QSettings* settings);
    // The virtual-detail group's keys (the member names).
    void saveVirtualDetailProjectState(QSettings* settings) const;
    void loadVirtualDetailProjectState(QSettings* settings);
    // The LUT group with "lut.cube", the network group with "network.xai",
    // and the focus-peaking keys that end the dock's part. A side file that
    // cannot be written fails the save (IProject::ReportSaveFailure).
    void saveLUTProjectState(QSettings* settings, const QString& dataFolder);
    void loadLUTProjectState(QSettings* settings, const QString& dataFolder);
    static QStringList lutProjectKeyNames();
    void saveNNProjectState(QSettings* settings, const QString& dataFolder);
    void loadNNProjectState(QSettings* settings, const QString& dataFolder);
    void saveFocusPeakingProjectState(QSettings* settings) const;
    void loadFocusPeakingProjectState(QSettings* settings);

public:
    // The network panel's option keys (99 written, 98 read); they touch only
    // the controls.
    void SaveNNAreaSettings(QSettings* settings);
    void LoadNNAreaSettings(QSettings* settings);

public slots:
    // Puts a catalogue operator on the stack with a new record (nothing for
    // placeholders or without a bound setting); the new stack item or null.
    QListWidgetItem* addNewOperator(QListWidgetItem* item);
    // Appends a copy of the stack entry of item with its current rows.
    QListWidgetItem* copyOperator(QListWidgetItem* item);
    void opactiySpinBoxValueChanged();
    void selectOperator(int row);
    void operatorItemChanged(QListWidgetItem* item);
    void operatorOrderChanged();
    void choosenFilterButtonClicked();
    void removeOperator(QListWidgetItem* item);
    void removeAllOperators();
    void resetOperator(QListWidgetItem* item);
    void filterButtonClicked();
    void filterImportanceButtonClicked();
    void filterTMImportanceButtonClicked();
    void updateFilterList();
    void updateFilterTMList();
    void listItemEntered(QListWidgetItem* item);
    void parameterValueChanged();
    void updateOperatorItemIcons();

private:
    // Sets the bound setting's change flag and asks the main window for a run.
    void requestStackRun();
    void rebuildStackActive();
    // The stack item for a record just appended to the setting: the row,
    // its selection and a run request.
    QListWidgetItem* appendStackEntry(QListWidgetItem* item);
    void filterList(QListWidget* list, bool effects);
    // One importance group's buttons: all classes, then classes 1 .. 3.
    std::array<GUI::CPushButton*, 4> importanceButtons(bool tonemapping) const;
    // Builds a group of four importance buttons into the row.
    void buildImportanceButtons(HDRCollapsible* group, bool tonemapping);
    // ---- end ----

    // ---- stack editing: markers, geometry actions, slider playback ----
public:
    // The item's icon and tooltip for a layer-effect code (nothing for a
    // null item; a code outside the table keeps the icon).
    void setLayerEffectMarker(QListWidgetItem* item, unsigned code);
    // Icon-theme name and state word of a layer-effect code (empty name
    // outside the table).
    static QString layerEffectIconName(unsigned code);
    static QString layerEffectStateWord(unsigned code);
    // The catalogue help text of an operator: "tooltip " + kernel name in
    // the catalogue's translation context, the key itself without one.
    QString operatorHelpText(int index) const;
    static constexpr int c_iGradientPresets = 88;
    // The sets a gradient preset writes (8 floats each); the number of sets,
    // 0 for an index without a preset.
    static int gradientPresetSets(int preset, float sets[16]);
    // Milliseconds of the playback's clock; tests replace it (empty: engine).
    void setPlaybackClock(std::function<double()> clock) { m_fnPlaybackClock = std::move(clock); }
    // Called at every playback step after the pending events (tests).
    void setPlaybackStepHook(std::function<void(int)> hook) { m_fnPlaybackStepHook = std::move(hook); }
    // Picks the gradient preset in place of the modal window (tests; empty:
    // the window).
    void setGradientChooser(std::function<int()> chooser) { m_fnGradientChooser = std::move(chooser); }
    bool isPlaybackRunning() const { return m_iPlaybackDepth > 0; }
    int playbackFrameCount() const { return m_iPlaybackFrames; }
    // Bumped whenever rows and records may have moved or been replaced.
    unsigned stackGeneration() const { return m_uStackGeneration; }

private:
    // The block index of the index-th block of kind in row's record; -1
    // when the record has no such block.
    int blockOfKind(int row, int kind, int index) const;
    // Enables the paste buttons of every page and copies picker's sets.
    void copyGeometry(HDRPositionPicker* picker);
    // Asks yes or no with the dock's question box (always, not only while
    // safety questions are on, when always is set).
    bool askQuestion(const QString& title, const QString& text, bool always);
    double playbackClock() const;
    void playSlider(int page, int k, float sampleRate, float exponent);
    std::function<double()> m_fnPlaybackClock;
    std::function<void(int)> m_fnPlaybackStepHook;
    std::function<int()> m_fnGradientChooser;
    int m_iPlaybackDepth = 0;
    int m_iPlaybackFrames = 0;
    unsigned m_uStackGeneration = 0;
    // Set while an item is taken out of the stack list.
    bool m_bTakingStackItem = false;
    // ---- end ----

    // ---- optimiser, point of interest and magnifier ----
public:
    // One type of the optimisation assistant, in the order DeNoise, Gamma,
    // Contrast, Color, Sharpen.
    struct SOptimizerType
    {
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
    // A type's on/off button and bias slider (null before the group is built).
    GUI::CPushButton* optimizerButton(int type) const;
    HDRSlider* optimizerSlider(int type) const;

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
    // IPostProcessingDock: the run's view of the assistant (the offset is
    // what it adds to its estimate).
    bool isOptimizerChecked(int optimizer) const override;
    float optimizerTrend(int optimizer) const override;
    float optimizeOpacity() const override;
    int optimizeType() const override;
    int optimizerProtectPreset() const override;
    void setOptimizerEstimate(int optimizer, float value) override { setTypeEstimate(optimizer, value); }

    GUI::CPushButton* m_pOptimizeTypBrowserButton = nullptr;
    GUI::CComboBox* m_pOptimizeTypComboBox = nullptr;
    GUI::CPushButton* m_pOptimizeResetButton = nullptr;
    QPushButton* m_pOptimizeAllActiveButton = nullptr;
    QPushButton* m_pOptimizeAllInActiveButton = nullptr;
    HDRSlider* m_pOptimizeOpacitySlider = nullptr;
    _QLabel* m_pOptimizeProtectLabel = nullptr;
    GUI::CComboBox* m_pOptimizeProtectComboBox = nullptr;
    QLabel* m_pOptimizeSpacerLabel = nullptr;
    GUI::CPushButton* m_pOptimizeDenoiseButton = nullptr;
    HDRSlider* m_pOptimizeDenoiseSlider = nullptr;
    GUI::CPushButton* m_pOptimizeGammaButton = nullptr;
    HDRSlider* m_pOptimizeGammaSlider = nullptr;
    GUI::CPushButton* m_pOptimizeContrastButton = nullptr;
    HDRSlider* m_pOptimizeContrastSlider = nullptr;
    GUI::CPushButton* m_pOptimizeColorButton = nullptr;
    HDRSlider* m_pOptimizeColorSlider = nullptr;
    GUI::CPushButton* m_pOptimizeSharpenButton = nullptr;
    HDRSlider* m_pOptimizeSharpenSlider = nullptr;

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
    GUI::CPushButton* m_pRadarWindowButton = nullptr;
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

    // ---- grey conversion, film type, colour tones, film grain ----
public:
    // One record of the film-type list per film-type index, the values in
    // the order of kFilmTypeAttributes.
    struct SFilmTypValues
    {
        float afValues[25];
    };
    static constexpr int c_iFilmTypeRecords = 512;
    static constexpr int c_iFilmTypeGrainStrength = 6;
    // Largest film-type list read; a longer file counts as missing.
    static constexpr qint64 c_iFilmTypeFileLimit = 8 * 1024 * 1024;

    // Grey conversion: eight colour filters (white, red, orange, yellow,
    // green, cyan, blue, purple), hue and intensity.
    GUI::CPushButton* m_pFarbfilterResetButton = nullptr;
    GUI::CPushButton* m_pFarbfilterWeissButton = nullptr;
    GUI::CPushButton* m_pFarbfilterRotButton = nullptr;
    GUI::CPushButton* m_pFarbfilterOrangeButton = nullptr;
    GUI::CPushButton* m_pFarbfilterGelbButton = nullptr;
    GUI::CPushButton* m_pFarbfilterGrunButton = nullptr;
    GUI::CPushButton* m_pFarbfilterCyanButton = nullptr;
    GUI::CPushButton* m_pFarbfilterBlauButton = nullptr;
    GUI::CPushButton* m_pFarbfilterViolettButton = nullptr;
    HDRSlider* m_pGreyScaleColorSlider = nullptr;
    HDRSlider* m_pGreyScaleIntensitySlider = nullptr;
    std::array<GUI::CPushButton*, 8> farbfilterButtons() const
    {
        return {m_pFarbfilterWeissButton, m_pFarbfilterRotButton,  m_pFarbfilterOrangeButton,
                m_pFarbfilterGelbButton,  m_pFarbfilterGrunButton, m_pFarbfilterCyanButton,
                m_pFarbfilterBlauButton,  m_pFarbfilterViolettButton};
    }
    // Film type: the group and combo are m_pFilmTypGroupBox and m_pFilmTypComboBox.
    GUI::CPushButton* m_pFilmTypResetButton = nullptr;
    GUI::CPushButton* m_pFilmTypBrowserButton = nullptr;
    GUI::CPushButton* m_pFilmTypPreButton = nullptr;
    GUI::CPushButton* m_pFilmTypPostButton = nullptr;
    HDRSlider* m_pFilmTypIntensitySlider = nullptr;
    HDRSlider* m_pFilmTypGrainingSlider = nullptr;
    SFilmTypValues m_aFilmTypValues[c_iFilmTypeRecords] = {};
    int m_iFilmTypCount = 0;
    // Colour tones: a plain group (m_pColorTonesCollapsible stays null).
    QGroupBox* m_pColorTonesGroupBox = nullptr;
    GUI::CPushButton* m_pColorTonesResetButton = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton1 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton2 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton3 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton4 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton5 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton6 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton7 = nullptr;
    GUI::CPushButton* m_pColorTonesTypButton8 = nullptr;
    QLabel* m_pColorTonesProtectSpacerLabel = nullptr;
    QLabel* m_pColorTonesProtectLabel = nullptr;
    GUI::CComboBox* m_pColorTonesProtectComboBox = nullptr;
    QLabel* m_pColorTonesSliderSpacerLabel = nullptr;
    HDRSlider* m_pColorTonesSlider1 = nullptr;
    HDRSlider* m_pColorTonesSlider2 = nullptr;
    HDRSlider* m_pColorTonesSlider3 = nullptr;
    std::array<GUI::CPushButton*, 8> colorTonesTypButtons() const
    {
        return {m_pColorTonesTypButton1, m_pColorTonesTypButton2, m_pColorTonesTypButton3, m_pColorTonesTypButton4,
                m_pColorTonesTypButton5, m_pColorTonesTypButton6, m_pColorTonesTypButton7, m_pColorTonesTypButton8};
    }
    // Film grain: analog and fractal grain with shared quality and colour space.
    GUI::CComboBox* m_pGrainQualityComboBox = nullptr;
    GUI::CPushButton* m_pGrainSpaceButton1 = nullptr;
    GUI::CPushButton* m_pGrainSpaceButton2 = nullptr;
    GUI::CPushButton* m_pGrainSpaceButton3 = nullptr;
    GUI::CPushButton* m_pGrainAnalogResetButton = nullptr;
    GUI::CPushButton* m_pGrainAnalogButton = nullptr;
    GUI::CPushButton* m_pGrainAnalogRandomButton = nullptr;
    float m_pGrainAnalogRandomValue = 0.5f;
    GUI::CComboBox* m_pGrainAnalogProtectComboBox = nullptr;
    QLabel* m_pGrainAnalogFormLabel = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton1 = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton2 = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton3 = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton4 = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton5 = nullptr;
    GUI::CPushButton* m_pGrainAnalogFormButton6 = nullptr;
    HDRSlider* m_pGrainAnalogISOSlider = nullptr;
    HDRSlider* m_pGrainAnalogSizeSlider = nullptr;
    QLabel* m_pGrainAnalogMaskLabel = nullptr;
    GUI::CPushButton* m_pGrainAnalogMaskButton1 = nullptr;
    GUI::CPushButton* m_pGrainAnalogMaskButton2 = nullptr;
    GUI::CPushButton* m_pGrainAnalogMaskButton3 = nullptr;
    GUI::CPushButton* m_pGrainAnalogMaskButton4 = nullptr;
    GUI::CPushButton* m_pGrainFraktalResetButton = nullptr;
    GUI::CPushButton* m_pGrainFraktalButton = nullptr;
    GUI::CPushButton* m_pGrainFraktalRandomButton = nullptr;
    float m_pGrainFraktalRandomValue = 0.5f;
    GUI::CComboBox* m_pGrainFraktalProtectComboBox = nullptr;
    HDRSlider* m_pGrainFraktalISOSlider = nullptr;
    HDRSlider* m_pGrainFraktalIterationSlider = nullptr;
    std::array<GUI::CPushButton*, 6> grainAnalogFormButtons() const
    {
        return {m_pGrainAnalogFormButton1, m_pGrainAnalogFormButton2, m_pGrainAnalogFormButton3,
                m_pGrainAnalogFormButton4, m_pGrainAnalogFormButton5, m_pGrainAnalogFormButton6};
    }
    std::array<GUI::CPushButton*, 4> grainAnalogMaskButtons() const
    {
        return {m_pGrainAnalogMaskButton1, m_pGrainAnalogMaskButton2, m_pGrainAnalogMaskButton3,
                m_pGrainAnalogMaskButton4};
    }

    // requestPostProcessingRun between stopping and refreshing the preset
    // previews.
    void requestPostProcessingWithPresets();
    void updateGreyScaleResetButton();
    void updateColorTonesControls();
    void updateColorTonesSaturationGradient();
    // Appends the entries of a film-type list file to box (items with their
    // film-type index as data, separators) and their values to table, which
    // holds c_iFilmTypeRecords records; returns the count of records. Writes
    // the "filmtypes: " line. A missing, oversized or non-regular file reads
    // as empty.
    static int readFilmTypeList(const QString& path, QComboBox* box, SFilmTypValues* table);
    // The neutral value of each record attribute.
    static float filmTypeNeutralValue(int attribute);
    int filmTypeCount() const { return m_iFilmTypCount; }
    float filmTypeIntensity() const override;
    float filmTypeGraining() const override;
    const float* filmTypeRecord(int id) const override;
    int getColorTonesType() const override;
    float getColorTonesOpacity() const override;
    float getColorTonesSaturation() const override;
    // Any output may be null.
    void getColorTonesColors(float* r, float* g, float* b, float* cr, float* cg, float* cb) const override;
    int colorTonesProtectPreset() const override;
    static void normalizeColorTone(float r, float g, float b, float e, float* outR, float* outG, float* outB);
    void updateGrainControls();
    void resetAnalogGrain();
    void resetFractalGrain();
    void resetGrainColorSpace();
    void resetGrainQuality();
    int getGrainColorSpace() const override;
    float getGrainAnalogForm() const override;
    int grainQualityIndex() const override;
    bool isGrainAnalogActive() const override;
    int grainAnalogProtectPreset() const override;
    float grainAnalogISO() const override;
    float grainAnalogSize() const override;
    float grainAnalogRandomValue() const override { return m_pGrainAnalogRandomValue; }
    int grainAnalogMaskButton() const override;
    bool isGrainFractalActive() const override;
    int grainFractalProtectPreset() const override;
    float grainFractalISO() const override;
    float grainFractalIteration() const override;
    float grainFractalRandomValue() const override { return m_pGrainFraktalRandomValue; }
    // Appends the protection-mask list (choices with their mask id as item
    // data, separators between the groups) and shows 80 rows at a time;
    // nothing for a null box.
    static void fillProtectMaskComboBox(QComboBox* box);
    static int protectMaskRowCount();
    static constexpr int c_iProtectMaskVisibleRows = 80;
    // The mask id of the current row; 0 for a separator, an empty or a null box.
    static int protectMaskId(const QComboBox* box);
    // One protect combo's row and id by its member name; loading picks the
    // row by id and emits nothing.
    void saveProtectComboKey(QSettings* settings, const char* name) const;
    void loadProtectComboKey(QSettings* settings, const char* name);
    // The film-grain group's project keys.
    void saveGrainProjectState(QSettings* settings);
    void loadGrainProjectState(QSettings* settings);

public slots:
    void farbfilterButtonClicked();
    void greyScaleColorSliderChanged();
    void greyScaleIntensitySliderChanged();
    void GreyScaleChanged();
    void filmTypResetButtonClicked();
    void filmTypeTypBrowserButtonClicked();
    void filmTypIndexChanged();
    void handleFilmTypIndexChanged();
    void filmTypPreButtonClicked();
    void filmTypPostButtonClicked();
    void SetFilmTypPrePost();
    void filmTypIntensitySliderChanged() { requestPostProcessingWithPresets(); }
    void filmTypGrainingSliderChanged() { requestPostProcessingWithPresets(); }
    void colortonesButtonClicked();
    void ColorTonesChanged();
    void colorTonesProtectComboBoxChanged(int);
    void GrainQualityComboBoxClicked();
    void GrainAnalogProtectComboBoxChanged(int);
    void GrainFraktalProtectComboBoxChanged(int);
    void GrainSpaceButtonClicked();
    void GrainAnalogButtonClicked();
    void GrainFraktalButtonClicked();
    void GrainAnalogResetButtonClicked();
    void GrainFraktalResetButtonClicked();
    void GrainAnalogRandomButtonClicked();
    void GrainFraktalRandomButtonClicked();
    void GrainAnalogFormButtonClicked();
    void GrainAnalogMaskButtonClicked();
    void GrainAnalogISOSliderChanged();
    void GrainAnalogSizeSliderChanged();
    void GrainFraktalISOSliderChanged();
    void GrainFraktalIterationSliderChanged();

private:
    void usageCode(const char* code);
    // A group button with icon, tooltip and check mode.
    static GUI::CPushButton* groupButton(const QString& text, const QString& icon, const QString& tip,
                                         bool checkable, QWidget* parent);
    // ---- end ----

    // ---- structure assistant, light effect, stack switches, virtual detail and SCA ----
public:
    static constexpr int c_iStructureTypes = 11;
    static constexpr int c_iVirtualDetailPresets = 25;
    // The scene type 0..10 (type button t checked, its regions shown);
    // other values only uncheck every type button.
    void setStructureType(int type);
    // The highest checked type button, 0 when none.
    int getStructureType() const;
    // Smoothing and regions 1 to 4, relative, signals blocked.
    void setStructureSliders(float smoothing, float region1, float region2, float region3, float region4);
    // Checks the light button of the engine's mode (1 dusk, 2 night, else daylight).
    void setTonemappingMultipleButtons();
    void removeFilterButtonMargins();
    // IPostProcessingDock: "globale Intensität", relative.
    float intensityValue() const override;
    // IPostProcessingDock: the selective painter's optimizer button, and the
    // point-of-interest picker redrawn after a full run.
    bool isSelectivePainterOptimize() const override;
    void updatePointOfInterestPicker() override;
    bool isVirtualDetailActive() const override;
    void updateVirtualDetailControls();
    // Presets and protection back to index 0, categories off, sliders at their
    // defaults; no run.
    void resetVirtualDetail();
    // Bit k - 1 for category k.
    uint32_t getVirtualDetailCategories() const override;
    // strength, grey, red, yellow, green, cyan, blue, purple (relative)
    void getVirtualDetailValues(float values[8]) const override;
    int virtualDetailProtectPreset() const override;
    // Engine luminance flags and the options window's two boxes by the mode.
    void applySCAMode();
    bool isSCADisplayActive() const override;

public slots:
    void structureTypButtonClicked();
    void structureSliderChanged();
    void structureTypToZeroButtonClicked();
    void structureTypToFullButtonClicked();
    void tonemappingMultipleButtonClicked();
    void tonemappingEdgeProtectSliderClicked();
    void PPIntensityChanged();
    void panoramaModeClicked();
    void radiusDisplayClicked();
    void virtualDetailComboBoxChanged(int index);
    void virtualDetailCatButtonClicked();
    void virtualDetailSliderChanged();
    void virtualDetailProtectComboBoxChanged(int index);
    void virtualDetailResetButtonClicked();
    void SCAComboBoxClicked();
    void SCAActiveButtonClicked();

public:
    GUI::CPushButton* m_pStructureTypButtons[c_iStructureTypes] = {};
    GUI::CPushButton* m_pStructureShowDetectionButton = nullptr;
    GUI::CPushButton* m_pStructureTypToZeroButton = nullptr;
    GUI::CPushButton* m_pStructureTypToFullButton = nullptr;
    QWidget* m_pStructureSeparator1 = nullptr;
    HDRSlider* m_pStructureValueSliders[4] = {};
    QWidget* m_pStructureSeparator2 = nullptr;
    HDRSlider* m_pStructureSmoothSlider = nullptr;
    int m_aiStructureColors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    // The selected type: the row of m_fStructureValues the sliders show.
    int m_iStructureType = 0;

    // "Tageslicht", "Dämmerung", "Nacht" (modes 0, 1, 2).
    QPushButton* m_pTonemappingMultipleButton1 = nullptr;
    QPushButton* m_pTonemappingMultipleButton2 = nullptr;
    QPushButton* m_pTonemappingMultipleButton3 = nullptr;
    HDRSlider* m_pTonemappingEdgeProtectSlider = nullptr;
    std::array<QPushButton*, 3> tonemappingMultipleButtons() const
    {
        return {m_pTonemappingMultipleButton1, m_pTonemappingMultipleButton2, m_pTonemappingMultipleButton3};
    }

    HDRSlider* m_pPPIntensitySlider = nullptr;
    QCheckBox* m_pPanoramaModeCheckBox = nullptr;
    GUI::CPushButton* m_pRadiusDisplayButton = nullptr;
    // The intensity notice is shown once per program run.
    static inline bool s_bIntensityNoticeShown = false;

    GUI::CPushButton* m_pVirtualDetailResetButton = nullptr;
    GUI::CComboBox* m_pVirtualDetailComboBox = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat1Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat2Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat3Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat4Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat5Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat6Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat7Button = nullptr;
    GUI::CPushButton* m_pVirtualDetailCat8Button = nullptr;
    HDRSlider* m_pVirtualDetailStrengthSlider = nullptr;
    QLabel* m_pVirtualDetailProtectSpacerLabel = nullptr;
    _QLabel* m_pVirtualDetailProtectLabel = nullptr;
    GUI::CComboBox* m_pVirtualDetailProtectComboBox = nullptr;
    QLabel* m_pVirtualDetailColorSpacerLabel = nullptr;
    _QLabel* m_pVirtualDetailColorLabel = nullptr;
    HDRSlider* m_pVirtualDetailGreySlider = nullptr;
    HDRSlider* m_pVirtualDetailRedSlider = nullptr;
    HDRSlider* m_pVirtualDetailYellowSlider = nullptr;
    HDRSlider* m_pVirtualDetailGreenSlider = nullptr;
    HDRSlider* m_pVirtualDetailCyanSlider = nullptr;
    HDRSlider* m_pVirtualDetailBlueSlider = nullptr;
    HDRSlider* m_pVirtualDetailPurpleSlider = nullptr;
    // Category k + 1 at index k (bit k of the category mask).
    std::array<GUI::CPushButton*, 8> virtualDetailCatButtons() const
    {
        return {m_pVirtualDetailCat1Button, m_pVirtualDetailCat2Button, m_pVirtualDetailCat3Button,
                m_pVirtualDetailCat4Button, m_pVirtualDetailCat5Button, m_pVirtualDetailCat6Button,
                m_pVirtualDetailCat7Button, m_pVirtualDetailCat8Button};
    }
    // grey, red, yellow, green, cyan, blue, purple
    std::array<HDRSlider*, 7> virtualDetailColorSliders() const
    {
        return {m_pVirtualDetailGreySlider, m_pVirtualDetailRedSlider,  m_pVirtualDetailYellowSlider,
                m_pVirtualDetailGreenSlider, m_pVirtualDetailCyanSlider, m_pVirtualDetailBlueSlider,
                m_pVirtualDetailPurpleSlider};
    }

    GUI::CComboBox* m_pSCAComboBox = nullptr;
    GUI::CPushButton* m_pSCAActiveButton = nullptr;

private:
    void publishStructureSettings(int type);
    // Sets all four region sliders to value unless they all stand there.
    void setAllStructureRegions(float value);
    void applyVirtualDetailPreset(int preset);
    // ---- end ----

    // ---- tool openers, transfers, ambient light, focus peaking, fusion shortcuts, information area ----
public:
    // The retouch, local-adjustment and colour-module groups: each tool's
    // open button and its on/off button (the engine flag the chain reads).
    QPushButton* m_pStencilOpenButton = nullptr;
    GUI::CPushButton* m_pStencilActiveButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterOptimizerButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterOpenButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterActiveButton = nullptr;
    // Fusion, image and mask transfer in the local-adjustment group; the
    // three m_pTransfer..Button under the operator stack.
    GUI::CPushButton* m_pSelectivePainterTransferFusionButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterTransferImageButton = nullptr;
    GUI::CPushButton* m_pSelectivePainterTransferMaskButton = nullptr;
    GUI::CPushButton* m_pTransferFusionButton = nullptr;
    GUI::CPushButton* m_pTransferImageButton = nullptr;
    GUI::CPushButton* m_pTransferMaskButton = nullptr;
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
    // Focus peaking: the three buttons are enabled, the slider and the
    // histogram shown, while the on button is checked.
    GUI::CPushButton* m_pFocusPeakingButton = nullptr;
    HDRSlider* m_pFocusPeakingValueSlider = nullptr;
    GUI::CPushButton* m_pFocusPeakingResetButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingTransferMaskButton = nullptr;
    GUI::CPushButton* m_pFocusPeakingSaveMaskButton = nullptr;
    QLabel* m_pFocusPeakingHistogrammLabel = nullptr;
    // Fusion profile and fusion algorithm: mirrors of the operator dock's
    // choices. The method buttons and "Algorithmus" stay hidden; the metric
    // row shows while the operator dock's second method is chosen.
    QGroupBox* m_pFusionProfileGroupBox = nullptr;
    GUI::CPushButton* m_pFusionProfileBrowserButton = nullptr;
    GUI::CComboBox* m_pFusionProfileComboBox = nullptr;
    GUI::CPushButton* m_pHDRFusionButton1 = nullptr;
    GUI::CPushButton* m_pHDRFusionButton2 = nullptr;
    _QLabel* m_pHDRFusionMetricLabel = nullptr;
    GUI::CPushButton* m_pHDRFusionMetricBrowserButton = nullptr;
    GUI::CComboBox* m_pHDRFusionMetricComboBox = nullptr;
    _QLabel* m_pHDRAlgorithmLabel = nullptr;
    GUI::CPushButton* m_pHDRAlgorithmBrowserButton = nullptr;
    GUI::CComboBox* m_pHDRAlgorithmComboBox = nullptr;
    // The local-adjustment and retouch groups (plain groups: their
    // collapsible members stay null).
    QGroupBox* m_pSelectivePainterGroupBox = nullptr;
    QGroupBox* m_pStencilGroupBox = nullptr;
    // Preview browser runs started so far.
    int browserRequestCount() const { return m_iBrowserRequests; }

    // What the chain reads; every output may be null.
    void getAmbientLightParameters(int* active, int* kind, int* contour, float* intensity, float* softness,
                                   float* colour, float* shadows, float* midtones, float* lights) const override;
    void UpdateSelectivePainterAmbientLightArea();
    bool isFocusPeakingActive() const override;
    float getFocusPeakingValue() const override;
    // The threshold handed to the engine: trunc(relative value x 65535).
    int focusPeakingThreshold() const;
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
    void fusionProfileBrowserButtonClicked();
    void HDRFusionMetricBrowserButtonClicked();
    void HDRAlgorithmBrowserButtonClicked();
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
    // Fusion, image and mask transfer buttons in a row appended to layout.
    void buildTransferButtons(QWidget* parent, QLayout* layout, GUI::CPushButton** out);
    void buildAmbientLight(QWidget* group, QLayout* layout);
    void buildFocusPeaking();
    void buildFusionProfile();
    void buildFusionAlgorithm();
    int m_iSelectivePainterOpens = 0;
    int m_iBrowserRequests = 0;
    // One preview browser run: candidates, how each is applied, the result.
    struct SPreviewBrowserRun;
    // Renders a tile per candidate, opens the variant browser and applies
    // the pick (or the value from before); false when the browser was
    // aborted (nothing applied or restored).
    bool runPreviewBrowser(SPreviewBrowserRun& run);
    bool browserNotice(const QString& title, const QString& text);
    // ---- end ----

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
    // Focus: off, left-right, up-down, depth.
    QPushButton* m_pWebAnimFocus1Button = nullptr;
    QPushButton* m_pWebAnimFocus2Button = nullptr;
    QPushButton* m_pWebAnimFocus3Button = nullptr;
    QPushButton* m_pWebAnimFocus4Button = nullptr;
    // Light: off, left-right, up-down, depth, shadow.
    QPushButton* m_pWebAnimLight1Button = nullptr;
    QPushButton* m_pWebAnimLight2Button = nullptr;
    QPushButton* m_pWebAnimLight3Button = nullptr;
    QPushButton* m_pWebAnimLight4Button = nullptr;
    QPushButton* m_pWebAnimLight5Button = nullptr;
    // Rotation: off, X, Y, Z axis, perspective.
    QPushButton* m_pWebAnim3D1Button = nullptr;
    QPushButton* m_pWebAnim3D2Button = nullptr;
    QPushButton* m_pWebAnim3D3Button = nullptr;
    QPushButton* m_pWebAnim3D4Button = nullptr;
    QPushButton* m_pWebAnim3D5Button = nullptr;
    // Anaglyph: red-cyan, red-blue, red-green.
    QPushButton* m_pWebAnimAnaglyph1Button = nullptr;
    QPushButton* m_pWebAnimAnaglyph2Button = nullptr;
    QPushButton* m_pWebAnimAnaglyph3Button = nullptr;
    std::array<QPushButton*, 4> webAnimFocusButtons() const
    {
        return {m_pWebAnimFocus1Button, m_pWebAnimFocus2Button, m_pWebAnimFocus3Button, m_pWebAnimFocus4Button};
    }
    std::array<QPushButton*, 5> webAnimLightButtons() const
    {
        return {m_pWebAnimLight1Button, m_pWebAnimLight2Button, m_pWebAnimLight3Button, m_pWebAnimLight4Button,
                m_pWebAnimLight5Button};
    }
    std::array<QPushButton*, 5> webAnim3DButtons() const
    {
        return {m_pWebAnim3D1Button, m_pWebAnim3D2Button, m_pWebAnim3D3Button, m_pWebAnim3D4Button,
                m_pWebAnim3D5Button};
    }
    std::array<QPushButton*, 3> webAnimAnaglyphButtons() const
    {
        return {m_pWebAnimAnaglyph1Button, m_pWebAnimAnaglyph2Button, m_pWebAnimAnaglyph3Button};
    }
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

    // Copies the image into every plain exposure of the series, rebuilds
    // their previews and re-exposes the synthetic ones (then inactive);
    // false, and nothing copied, when the image is not of the series' size.
    static bool CopyImageToSources(CExposureSeries* series, const unsigned short* image, int width, int height);

private:
    // ---- end ----
};

extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
