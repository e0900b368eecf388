/*
 * Declares a dialog that keeps most of its state in publicly reachable widgets, with two small
 * helper widgets for choosing a colour temperature. The private build functions each take a layout
 * and set up one section of controls, and the slots take the user's clicks and edits. Values leave
 * the window in two ways: one by one through the getters, or together as the record from
 * settings(). Named sets of values go to disk and back through saveSettings() and loadSettings().
 * The control pointers start null, so nothing may go through them before the section that owns
 * them has been built.
 */
#pragma once
// The RAW development window: the options with which RAW photographs are
// developed and a loaded series is prepared. Its controls are the settings;
// on every change the window publishes them as SRawDevelopmentSettings, which
// the series and the loaders read on any thread. The main window builds the
// one instance, reachable through g_pRawDevelopmentWindow.

#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_infodialog.h"
#include "model/raw_development_settings.h"

#include <QLabel>
#include <QString>

// Forward declarations are enough here because these types appear only as pointers. QLabel,
// GUI::CSpinBox and HDRInfoDialog are base classes and need their full headers.
class HDRSlider;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QVBoxLayout;
namespace GUI {
class CComboBox;
class CDoubleSpinBox;
class CLineEdit;
class CPushButton;
} // namespace GUI

// To the compiler this is plain float, but Qt's string-based SIGNAL/SLOT matching compares spelled
// names, so f32 and float would not match there. Keep one spelling on both sides of such a
// connection.
typedef float f32;

// The colour-temperature strip: a press or a drag picks 1000 + 15500 * x / w
// (unclamped).
class HDRWhiteBalanceLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HDRWhiteBalanceLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    // Carries Kelvin, possibly outside the scale. On a label 100 wide, x = 50 gives 8750, x = 120
    // gives 19600 and x = -10 gives -550, so a receiver has to cope with values below 1000 and
    // above 16500.
    void valueSelected(f32 fValue);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Without mouse tracking, which is off by default, Qt sends moves only while a button is held,
    // so hovering picks nothing. The pressed widget keeps receiving them when the pointer leaves
    // it, which is how x can fall outside 0..w.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void emitAt(QMouseEvent* event);
};

// The temperature spin box, reporting when it takes the focus.
class HDRWhiteBalanceSpinBox : public GUI::CSpinBox
{
    Q_OBJECT

public:
    explicit HDRWhiteBalanceSpinBox(QWidget* parent = nullptr) : GUI::CSpinBox(parent) {}

signals:
    // Separate from the value signals of a spin box: it tells that the user has entered the field,
    // even if no number changes afterwards.
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class HDRRAWDevelopmentWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRRAWDevelopmentWindow(QWidget* parent = nullptr);
    ~HDRRAWDevelopmentWindow() override;

    // Kelvin of the temperature scale.
    static constexpr float kMinKelvin = 1000.0f;
    // The three constants depend on each other: 16500 - 1000 = 15500. Changing one end of the
    // scale means changing the span too, and the formula of the strip with it.
    static constexpr float kMaxKelvin = 16500.0f;
    static constexpr float kSpanKelvin = 15500.0f;
    // Size of the rendered temperature strip.
    static constexpr int kStripWidth = 100;
    // With a width of 100, one pixel of the strip stands for 155 K, so a mouse pick is coarser
    // than a number typed into the spin box.
    static constexpr int kStripHeight = 30;

    // Settings file "<name>.ini" in the user folder.
    static QString settingsPath(const QString& name);
    // Takes a bare name, not a path; settingsPath() adds the folder and the extension. Loading
    // needs the same name that was used for saving.
    void saveSettings(const QString& name);
    void loadSettings(const QString& name);
    // Draws the strip for the temperature and keeps the resulting value.
    void setWhiteBalanceTemperature(float fTemperature);
    // Brings the dock's de-ghosting values into this window. handDeGhostToOperatorDock() is the
    // opposite direction, so a change to one side's set of values has to be matched in the other.
    void syncDeGhostFromOperatorDock();
    // How often the operator dock has handed its de-ghosting over.
    int deGhostSyncCount() const { return m_iDeGhostSyncs; }
    // Defaults, stored, and handed to the operator dock.
    void resetCalcSettings();

    int getAlignQuality() const;
    int getDenoiseQuality() const;
    int getImageType() const;
    // The saved states live in the six m_bSaved...Group flags, which start false. Save before
    // calling uncheckGroups(), or there is nothing meaningful for restoreGroupStates() to bring
    // back.
    void saveGroupStates();
    void restoreGroupStates();
    void uncheckGroups();
    bool isContinueConfirmed() const { return m_bContinueConfirmed; }

    // The controls as the rest of the program reads them (GUI thread).
    bool isRAWjpgprvlum() const;
    // Qt widgets may be used only from the GUI thread, which is why these getters are bound to it
    // and other threads work from the published record instead.
    bool isRAWNormalize() const;
    bool isRAWOptimize() const;
    bool isOrientation() const;
    double getScale() const;
    int getScaleMethod() const;
    bool isColorspace() const;
    int getColorspace() const;
    bool isWhiteBalance() const;
    float getWhiteBalanceTemperature() const;
    bool isDenoise() const;
    float getDenoiseSlider() const;
    bool isDenoiseDark() const;
    bool isDenoiseHotPixel() const;
    bool isOptimize() const;
    bool isOptimizeExposure() const;
    bool isOptimizeDarkGrey() const;
    bool isOptimizeLights() const;
    bool isAlignment() const;
    bool isAlignmentDisplacement() const;
    bool isAlignmentRotate() const;
    bool isAlignmentZoom() const;
    bool isAlignmentDetail() const;
    bool isAlignmentMicroDetails() const;
    float getAlignmentSearchRadiusSlider() const;
    float getAlignmentAccuracySlider() const;
    bool isAlignmentAlignGenetic() const;
    bool isAlignmentAutoCrop() const;
    int getAlignmentReduceArtifacts() const;
    bool isDeGhost() const;
    bool isDeGhostLocal() const;
    int getDeGhostLocalMethod() const;
    float getDeGhostBlendSlider() const;
    float getDeGhostSlider() const;
    float getDeGhostGradientSlider() const;
    float getDeGhostGradientMinimumSlider() const;
    bool isDeGhostPanorama() const;
    bool isShowAgain() const;

    // The record published to the series and the loaders.
    SRawDevelopmentSettings settings() const;

    // Image-type row.
    QGroupBox* m_pImageTypeGroupBox = nullptr;
    // The nine buttons are separate members, not an array; imageTypeButton() gives access by
    // number. Adding a tenth means extending that function and its range as well.
    GUI::CPushButton* m_pImageTypeButton1 = nullptr;
    GUI::CPushButton* m_pImageTypeButton2 = nullptr;
    GUI::CPushButton* m_pImageTypeButton3 = nullptr;
    GUI::CPushButton* m_pImageTypeButton4 = nullptr;
    GUI::CPushButton* m_pImageTypeButton5 = nullptr;
    GUI::CPushButton* m_pImageTypeButton6 = nullptr;
    GUI::CPushButton* m_pImageTypeButton7 = nullptr;
    GUI::CPushButton* m_pImageTypeButton8 = nullptr;
    GUI::CPushButton* m_pImageTypeButton9 = nullptr;
    // Correction frames.
    QGroupBox* m_pFramesGroupBox = nullptr;
    QLabel* m_pFramesDarkLabel = nullptr;
    GUI::CLineEdit* m_pFramesDarkLineEdit = nullptr;
    QPushButton* m_pFramesDarkButton = nullptr;
    QLabel* m_pFramesFlatLabel = nullptr;
    GUI::CLineEdit* m_pFramesFlatLineEdit = nullptr;
    QPushButton* m_pFramesFlatButton = nullptr;
    // Scaling.
    QGroupBox* m_pScaleGroupBox = nullptr;
    GUI::CDoubleSpinBox* m_pScaleSpinBox = nullptr;
    GUI::CComboBox* m_pScaleComboBox = nullptr;
    // Colour space.
    QGroupBox* m_pColorspaceGroupBox = nullptr;
    GUI::CComboBox* m_pColorspaceComboBox = nullptr;
    // White balance.
    QGroupBox* m_pWhiteBalanceGroupBox = nullptr;
    QListWidget* m_pWhiteBalanceListWidget = nullptr;
    QLabel* m_pWhiteBalanceMinLabel = nullptr;
    QLabel* m_pWhiteBalanceTextLabel = nullptr;
    // Has the derived type, not GUI::CSpinBox, because gotFocus() exists only there.
    HDRWhiteBalanceSpinBox* m_pWhiteBalanceSpinBox = nullptr;
    QLabel* m_pWhiteBalanceMaxLabel = nullptr;
    HDRWhiteBalanceLabel* m_pWhiteBalanceLabel = nullptr;
    // RAW options.
    QGroupBox* m_pRAWOptionsGroupBox = nullptr;
    QCheckBox* m_pRAWNormalizeCheckBox = nullptr;
    QCheckBox* m_pRAWjpgprvlumCheckBox = nullptr;
    QCheckBox* m_pRAWOptimizeCheckBox = nullptr;
    QCheckBox* m_pOrientationCheckBox = nullptr;
    // Denoising.
    QGroupBox* m_pDenoiseGroupBox = nullptr;
    QPushButton* m_pDenoiseQualityButton1 = nullptr;
    QPushButton* m_pDenoiseQualityButton2 = nullptr;
    QPushButton* m_pDenoiseQualityButton3 = nullptr;
    HDRSlider* m_pDenoiseSlider = nullptr;
    QCheckBox* m_pDenoiseDarkCheckBox = nullptr;
    QCheckBox* m_pDenoiseHotPixelCheckBox = nullptr;
    // Exposure optimisation.
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QCheckBox* m_pOptimizeExposureCheckBox = nullptr;
    QCheckBox* m_pOptimizeDarkGreyCheckBox = nullptr;
    QCheckBox* m_pOptimizeLightsCheckBox = nullptr;
    // Has no getter of its own above, unlike the three boxes before it, so outside code reaches
    // its state through this pointer.
    QCheckBox* m_pOptimizeUseSensorDataCheckBox = nullptr;
    // Alignment.
    QGroupBox* m_pAlignmentGroupBox = nullptr;
    QPushButton* m_pAlignmentQualityButton1 = nullptr;
    QPushButton* m_pAlignmentQualityButton2 = nullptr;
    QPushButton* m_pAlignmentQualityButton3 = nullptr;
    QPushButton* m_pAlignmentQualityButton4 = nullptr;
    QPushButton* m_pAlignmentQualityButton5 = nullptr;
    // Also without a getter above; applyMTBSize() is the member that deals with this choice.
    GUI::CComboBox* m_pAlignmentMTBsizeComboBox = nullptr;
    QCheckBox* m_pAlignmentAutoCropCheckBox = nullptr;
    GUI::CComboBox* m_pAlignmentReduceArtifactsComboBox = nullptr;
    QCheckBox* m_pAlignmentDisplacementCheckBox = nullptr;
    QCheckBox* m_pAlignmentRotateCheckBox = nullptr;
    QCheckBox* m_pAlignmentZoomCheckBox = nullptr;
    QCheckBox* m_pAlignmentDetailCheckBox = nullptr;
    QCheckBox* m_pAlignmentMicroDetailsCheckBox = nullptr;
    HDRSlider* m_pAlignmentAccuracySlider = nullptr;
    HDRSlider* m_pAlignmentSearchRadiusSlider = nullptr;
    QCheckBox* m_pAlignmentAlignGeneticCheckBox = nullptr;
    // De-ghosting.
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QLabel* m_pDeGhostGradientLabel = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton1 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton2 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton3 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton4 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton5 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton6 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton7 = nullptr;
    GUI::CPushButton* m_pDeGhostGradientButton8 = nullptr;
    HDRSlider* m_pDeGhostGradientSlider = nullptr;
    HDRSlider* m_pDeGhostGradientMinimumSlider = nullptr;
    // Bottom row.
    GUI::CPushButton* m_pDefaultButton = nullptr;
    QCheckBox* m_pShowAgainCheckBox = nullptr;
    GUI::CPushButton* m_pContinueButton = nullptr;

    // -1 lies below kMinKelvin, so the start value cannot be confused with a temperature on the
    // scale.
    float m_fWhiteBalanceTemperature = -1.0f;
    // Read from outside through isContinueConfirmed(); false until a confirmation sets it, so a
    // window that was merely closed can be told from one that was continued.
    bool m_bContinueConfirmed = false;
    bool m_bSavedColorspaceGroup = false;
    bool m_bSavedWhiteBalanceGroup = false;
    bool m_bSavedDenoiseGroup = false;
    bool m_bSavedOptimizeGroup = false;
    bool m_bSavedAlignmentGroup = false;
    bool m_bSavedDeGhostGroup = false;

    // Button n (1..9, 1..5, 1..3, 1..8) of a row; null outside.
    GUI::CPushButton* imageTypeButton(int n) const;
    // Numbering starts at 1, so 0 already yields null, as does 6 in this row of five. Check the
    // result before using it when the number comes from a stored or computed value.
    QPushButton* alignQualityButton(int n) const;
    QPushButton* denoiseQualityButton(int n) const;
    GUI::CPushButton* deGhostGradientButton(int n) const;

signals:
    // Carries no result. A listener that needs to know how the window was left has to ask
    // isContinueConfirmed().
    void closed();

public slots:
    void darkFramePathSelected();
    void flatFramePathSelected();
    void whiteBalanceSelected(int row);
    // The overloads mean different things: an int is a list row, an f32 is Kelvin.
    // whiteBalanceSelected(5000) therefore asks for row 5000, while 5000.0f asks for 5000 K; a
    // double such as 5000.0 is ambiguous and does not compile. Connecting by function pointer
    // needs qOverload to pick one.
    void whiteBalanceSelected(f32 fValue);
    void whiteBalanceSpinboxUpdated();
    void whiteBalanceSpinboxChanged();
    void alignmentAlgorithmSelected();
    void confirmClicked();
    void defaultClicked();
    void imageTypeClicked();
    void deGhostLocalClicked();
    void denoiseQualityClicked();
    void alignQualityClicked();
    // QDialog routes accept(), reject() and the closing of a visible window through done(), so
    // this one override sees each of those ways out.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString tip(const char* key) const;
    QGroupBox* newGroup(const char* title, const char* tooltip, bool checkable, QVBoxLayout* column);
    // The slot is passed as a member pointer without parameters, so it is not told which button
    // was clicked and must find that out itself. Slots with arguments, such as
    // whiteBalanceSelected(int), do not fit this type.
    QPushButton* newQualityButton(const char* text, const char* tooltip, bool checked,
                                  void (HDRRAWDevelopmentWindow::*clicked)());
    HDRSlider* newSlider(const char* title, const char* left, const char* right, const QString& unit, int minimum,
                         int maximum, const QString& groove, const char* tooltip);
    void buildImageTypeRow(QVBoxLayout* rows);
    void buildFramesGroup(QVBoxLayout* column);
    void buildScaleGroup(QVBoxLayout* column);
    void buildColorspaceGroup(QVBoxLayout* column);
    void buildWhiteBalanceGroup(QVBoxLayout* column);
    void buildRawOptionsGroup(QVBoxLayout* column);
    void buildDenoiseGroup(QVBoxLayout* column);
    void buildOptimizeGroup(QVBoxLayout* column);
    void buildAlignmentGroup(QVBoxLayout* column);
    void buildDeGhostGroup(QVBoxLayout* column);
    void buildBottomRow(QVBoxLayout* rows);
    // Belongs after the build functions, since a connection needs the control to exist. A newly
    // added control must be connected too, or its changes stay unpublished until another control
    // triggers publishing.
    void connectPublishing();
    void applyDeGhostLocalRule();
    // const covers only the window's own members; the widgets behind its pointers, and anything
    // outside the window, can still be changed from here.
    void applyMTBSize() const;
    void selectHiddenWhiteBalanceRow();
    void handDeGhostToOperatorDock();
    // Publishes the controls for the series and the loaders (not while the
    // window is being built).
    void publishSettings();

    QString m_strSavedInfoText;
    // Marks the end of construction. Setting initial values makes controls emit change signals,
    // and a record gathered at that moment would come from a half-built window.
    bool m_bBuilt = false;
    int m_iDeGhostSyncs = 0;
};

// Only a declaration; exactly one source file has to define the pointer.
extern HDRRAWDevelopmentWindow* g_pRawDevelopmentWindow;
