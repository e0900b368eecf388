#pragma once
// The fusion operator dock: the fusion operator list read from the catalogue
// ":/operators/HDROperators.xml" with one parameter page per operator, the
// fusion method and scenario, the fusion sums, HDR presets and smoothing,
// the black/white point method, the depth-map and dynamic-range groups and
// the buttons that hand the result back to a host application. Every change
// reaches the main window as one operatorUpdated() or operatorUpdatedForced().

#include "gui/widgets/hdr_dockwidget.h"
#include "model/project.h"

#include <QLabel>
#include <QListWidget>
#include <QString>

#include <functional>

class HDRSlider;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class _QLabel;
class QComboBox;
class QSettings;

namespace GUI {
class CComboBox;
class CPushButton;
}

// The operator list: its context menu offers one entry, "zurücksetzen",
// which reports the item under the mouse.
class _QListWidgetWithContextMenu : public QListWidget
{
    Q_OBJECT

public:
    explicit _QListWidgetWithContextMenu(QWidget* parent = nullptr);

    QAction* m_pResetAction = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;

signals:
    void itemContextResetClicked(QListWidgetItem* item);

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The de-ghosting gradient picture: it brings its picture up to date before
// painting, but only when its size or the two gradient sliders changed.
class gradientQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit gradientQLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_DrawnSize;
    float m_fDrawnSize = -1.0f;
    float m_fDrawnMinimum = -1.0f;
};

// One preset: the operator row (-1 none; truncated when used) and the
// relative values of parameter slots 0..4.
struct SHDRPreset
{
    float fRow;
    float afValues[5];
};
constexpr int c_iHDRPresetCount = 38;
extern const SHDRPreset g_HDRPresets[c_iHDRPresetCount];
// The combo texts (translation keys) of the presets, in table order.
extern const char* const g_HDRPresetKeys[c_iHDRPresetCount];

class HDROperatorDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT

public:
    static constexpr int c_iSlots = 11;

    HDROperatorDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDROperatorDockWidget() override;
    void infoText(QString& text) override;
    // The profile keys without the version stamp, plus the chosen profile's
    // name "OperatorDock/FusionProfileName"; the data folder is not used.
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // The catalogue the next dock reads (tests hand in their own files).
    static void setCataloguePath(const QString& path);
    static QString cataloguePath();

    // ---- operator list and parameter pages ----
    // Kernel name of the current item; empty without one.
    QString getSelectedOperatorName() const;
    // Zeroes the 11 x 256 block, then element 0 of each row whose slot of
    // the current operator holds a slider gets its relative position.
    void getOperatorParameters(float block[11][256]) const;
    int getOperatorCount() const;
    int getCurrentOperatorRow() const;
    QString getOperatorName(int row) const;
    QString getOperatorItemText(int row) const;
    // Selects the row without running operatorSelected; emits nothing.
    void setCurrentOperator(int row);
    void resetOperators();
    void resetOperatorParameters(int row);
    void updateExportButtonStyles();
    void updateParameterStackStyle();

    // ---- fusion method, sums, presets, smoothing, black/white point ----
    void updateHdrModeButtons();
    void updateSmoothingGroup();
    void updateFusionSharpIcon();
    bool isPresetModified() const;
    void resetHDRPreset();
    void setBWChecked(bool checked);
    void setWeightedBlackWhitePoint(bool checked) { setBWChecked(checked); }

    // ---- depth map and dynamic range ----
    void showDepthMapGroup(bool show);
    bool isDepthMapGroupShown() const;
    void updateSigmoidLabel();
    void updateDynamicRangeLabel();
    void optimizeDynamicRange(float power);
    void resetSigmoidSlider();
    void resetSigmoid() { resetSigmoidSlider(); }
    void checkBWCheckBox();
    // Where optimizeDynamicRange reads the fusion result (the main window's
    // getFusionResult unless a test hands in its own).
    using FFusionResult = std::function<unsigned short*(int* width, int* height)>;
    void setFusionResultSource(FFusionResult source) { m_FusionResult = std::move(source); }

    // ---- host export ----
    void createExportButtons();
    void setImportApplication(QString application, QString pluginType);

    // ---- de-ghosting (hidden copy of the RAW development window's controls) ----
    void SetDeGhostValuesFromRAWDevelopment();
    void updateDeGhostLocalComboBoxEnabled();
    float deGhostSharpnessRel() const;

    // ---- fusion profiles ----
    // "profiles/" of the user folder (ends with "/"); empty without a main window.
    static QString fusionProfileFolder();
    void writeFusionProfile(QString path);
    // Applies the file and returns the operator row; emits nothing.
    int readFusionProfile(QString path);
    int loadFusionProfile(QString path) { return readFusionProfile(path); }
    // 1 compatible, -1 family, -2 format version, -3 newer program.
    int checkFusionProfileVersion(QString path);
    void updateFusionProfileComboBox();
    void ResetFusionProfile();
    // The post-processing dock's copy of the profile list, kept in step while
    // the post-processing dock exists. Until that dock builds its profile
    // group, its list and refill are reached through this hook (unset: none).
    struct SProfileListMirror
    {
        std::function<QComboBox*()> list;
        std::function<void()> refill;
    };
    static void setProfileListMirror(SProfileListMirror mirror);

    // The project reset's entries.
    void resetWeightedBlackWhitePoint() { checkBWCheckBox(); }
    void resetFusionProfile() { ResetFusionProfile(); }
    void ResetPreset() { resetHDRPreset(); }
    // Every operator's sliders and the dock's own slider to their defaults,
    // row 1 (or 0) selected.
    void resetToDefaults() { resetOperators(); }
    // Depth-map smoothing and erosion to their defaults, invert unchecked.
    void resetDepthMapControls();

    // The fusion settings the series reads, handed to it at every change.
    void publishFusionSettings() const;

    _QListWidgetWithContextMenu* m_pOperatorListWidget = nullptr;
    QGroupBox* m_pParameterGroupBox = nullptr;
    QStackedWidget* m_pParameterStack = nullptr;
    HDRSlider* (*m_ppParameterSliders)[c_iSlots] = nullptr;
    unsigned m_iOperatorCount = 0;

    QGroupBox* m_pHDRPresetGroupBox = nullptr;
    GUI::CComboBox* m_pHDRPresetComboBox = nullptr;
    QGroupBox* m_pSmoothingGroupBox = nullptr;
    GUI::CComboBox* m_pSmoothingComboBox = nullptr;
    QGroupBox* m_pBWGroupBox = nullptr;
    QCheckBox* m_pBWCheckBox = nullptr;
    QGroupBox* m_pHDRMethodGroupBox = nullptr;
    GUI::CComboBox* m_pHDRFusionComboBox = nullptr;
    GUI::CPushButton* m_pHDRMode1Button = nullptr;
    GUI::CPushButton* m_pHDRMode2Button = nullptr;
    QLabel* m_pHDRMetricLabel = nullptr;
    GUI::CComboBox* m_pHDRMetricComboBox = nullptr;
    QGroupBox* m_pHDRFusionSumGroupBox = nullptr;
    GUI::CPushButton* m_pHDRFusionSumButton1 = nullptr;
    GUI::CPushButton* m_pHDRFusionSumButton2 = nullptr;
    GUI::CPushButton* m_pHDRFusionSumButton3 = nullptr;
    GUI::CPushButton* m_pHDRFusionSumButtonSharpen = nullptr;

    QGroupBox* m_pDepthMapGroupBox = nullptr;
    GUI::CPushButton* m_pDepthMapInvertButton = nullptr;
    HDRSlider* m_pDepthMapSmoothSlider = nullptr;
    HDRSlider* m_pDepthMapErodeSlider = nullptr;
    GUI::CPushButton* m_pDepthMapSaveButton = nullptr;
    QGroupBox* m_pSigmoidGroupBox = nullptr;
    HDRSlider* m_pSigmoidSlider = nullptr;
    QPushButton* m_pSigmoidDarkButton = nullptr;
    QPushButton* m_pSigmoidOptimalButton = nullptr;
    QPushButton* m_pSigmoidBrightButton = nullptr;
    _QLabel* m_pSigmoidLabel = nullptr;
    QLabel* m_pDynamicRangeLabel = nullptr;

    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    GUI::CPushButton* m_pDeGhostGradientResetButton = nullptr;
    QLabel* m_pDeGhostGradientTitleLabel = nullptr;
    GUI::CComboBox* m_pDeGhostGradientComboBox = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton1 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton2 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton3 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton4 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton5 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton6 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton7 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton8 = nullptr;
    gradientQLabel* m_pDeGhostGradientLabel = nullptr;
    HDRSlider* m_pDeGhostGradientSlider = nullptr;
    HDRSlider* m_pDeGhostGradientMinimumSlider = nullptr;

    QGroupBox* m_pFusionProfileGroupBox = nullptr;
    GUI::CComboBox* m_pFusionProfileComboBox = nullptr;
    GUI::CPushButton* m_pFusionProfileSaveButton = nullptr;
    GUI::CPushButton* m_pFusionProfileDeleteButton = nullptr;
    QPushButton* m_pFusionProfileImportButton = nullptr;
    QPushButton* m_pFusionProfileExportButton = nullptr;

    GUI::CPushButton* m_pExportLRButton = nullptr;
    GUI::CPushButton* m_pExportPSButton = nullptr;
    GUI::CPushButton* m_pExportPSEButton = nullptr;
    GUI::CPushButton* m_pExportCancelButton = nullptr;

public slots:
    void deGhostGroupBoxClicked();
    void deGhostLocalCheckBoxClicked();
    void deGhostLocalComboBoxIndexChanged(int index);
    void deGhostPanoramaCheckBoxClicked();
    void deGhostSliderValueChanged();
    void deGhostBlendSliderValueChanged();
    void deghostOptimizeButtonClicked() {}
    void deGhostGradientComboBoxIndexChanged(int index);
    void deGhostGradientSliderValueChanged();
    void deGhostGradientMinimumSliderValueChanged();
    void deGhostGradientResetButtonClicked();
    void deGhostGradientButtonClicked();
    void deGhostGradientLabelUpdate();
    void hdrFusionButtonClicked();
    void fusionMetricComboBoxIndexChanged(int index);
    void fusionComboBoxIndexChanged(int index);
    void comboBoxIndexChanged(int index);
    void hdrFusionSumButtonClicked();

private slots:
    void operatorSelected(int row);
    void parameterSliderValueChanged();
    void depthmapSmoothSliderValueChanged() { emitForced(); }
    void depthmapErodeSliderValueChanged() { emitForced(); }
    void depthmapInvertButtonClicked();
    void depthmapSaveButtonClicked();
    void sigmoidSliderValueChanged();
    void sigmoidDarkButtonClicked();
    void sigmoidOptimalButtonClicked();
    void sigmoidBrightButtonClicked();
    void bwCheckBoxChanged() { emitForced(); }
    void itemDoubleClicked(QListWidgetItem* item);
    void listItemEntered(QListWidgetItem* item);
    void smoothingSelected(int index);
    void exportLRButtonClicked() { exportToHost(); }
    void exportPSButtonClicked() { exportToHost(); }
    void exportPSEButtonClicked() { exportToHost(); }
    void exportCancelButtonClicked();
    void fusionProfileDeleteButtonClicked();
    void fusionProfileSaveButtonClicked();
    void fusionProfileComboBoxIndexChanged(int index);
    void importFusionProfileClicked();
    void exportFusionProfileClicked();

signals:
    void operatorUpdated();
    void operatorUpdatedForced();

private:
    void listOperators(const class QDomDocument& document);
    void buildParameterPages(const class QDomDocument& document);
    void createMethodGroup();
    void createFusionSumGroup();
    void createPresetGroup();
    void createSmoothingGroup();
    void createBWGroup();
    void createDepthMapGroup();
    void createDynamicRangeGroup();
    void createDeGhostGroup();
    void createFusionProfileGroup();
    // The sixteen de-ghosting controls (all but the group box).
    QList<QWidget*> deGhostControls() const;
    GUI::CPushButton* deGhostGradientButton(int number) const;
    // Copy into the RAW development window, then re-run the de-ghosting.
    void syncDeGhostAndApply();
    // The reading steps shared by profiles and projects; the profile name is
    // looked up between the preset and the dynamic-range keys when asked.
    void readSettings(QSettings& settings, bool projectName);
    void writeSettings(QSettings& settings, bool versionStamp, bool projectName);
    void setProfileListIndexSilently(int index, bool mirror);
    void refillProfileLists();
    QComboBox* mirrorProfileList() const;
    // Notices and questions with the dock's button styles.
    void showProfileNotice(const QString& title, const QString& text);
    // Steps 1, 2 and 4 of an operator change: the preset falls back to
    // "custom" when it no longer matches, the smoothing group follows and
    // operatorUpdated() goes out.
    void operatorChanged();
    HDRSlider* parameterSlider(int row, int slot) const;
    void emitUpdated();
    void emitForced();
    void reportUsage(const char* key) const;
    void countStatistic(const char* counter) const;
    void exportToHost();

    FFusionResult m_FusionResult;
};

extern HDROperatorDockWidget* g_pOperatorDock;
