#pragma once
// The options window: its controls are the running program's store of the
// program options, "options.ini" in the user folder keeps them between runs.

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_infodialog.h"

#include <QString>

#include <atomic>

class HDRSlider;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QSlider;
class QTabWidget;
class QVBoxLayout;

namespace GUI {
class CComboBox;
class CDoubleSpinBox;
class CLineEdit;
class CPushButton;
}

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    // Indices of the default-folder fields.
    enum EPath
    {
        PATH_PROJECTS = 0,
        PATH_SERIES = 1,
        PATH_SINGLE = 2,
        PATH_RESULTVIDEOS = 3,
        PATH_PRESETS = 4,
        PATH_COUNT = 5
    };
    static constexpr int c_iEditorCount = 12;
    static constexpr int c_iLanguageCount = 11;

    // Builds the five pages, sets g_pOptionsWindow, resets every page to its
    // defaults, writes "options.ini" when it is missing, then reads and
    // applies it.
    explicit HDROptionsWindow(QWidget* parent = nullptr);
    ~HDROptionsWindow() override;

    // Path of "options.ini" in the user folder.
    static QString OptionsFilePath();

    // Fills the controls from "options.ini"; keys the file lacks leave their
    // controls as they are.
    void readOptionsFile();
    // Resets the controls of every page whose flag is set; writes nothing.
    void setDefaults(bool program, bool exportTab, bool calculation, bool storageFormats, bool automatics);
    void setDefaultsAndApply(bool program, bool exportTab, bool calculation, bool storageFormats,
                             bool automatics);
    // Whether the last apply wrote the file; false after a failed write.
    bool lastWriteSucceeded() const { return m_bLastWriteOk; }

    // The text of a default-folder field, or the current directory when that
    // folder does not exist (an empty field gives an empty text); "" for an
    // index outside 0..4.
    QString getDefaultPath(int index) const;
    QString getProjectsPath() const;
    QString getSeriesPath() const;
    QString getSingleImagesPath() const;
    QString getResultVideosPath() const;
    QString getPresetsPath() const;
    // Selects the language entry of the current locale; unchanged when none matches.
    void selectCurrentLanguage();
    // 1, 5, 10, 20, 50 or 134217727 by the undo-amount entry; 1 for any other.
    int getMaxUndoLevels() const;
    // The progress display's index, mirrored on the GUI thread; safe from
    // any thread (-1 when the combo has no current item).
    int progressBarMode() const { return m_iProgressBarMode.load(std::memory_order_relaxed); }

    // The slot's program path: empty unless it names an existing regular,
    // executable file; "" for an index outside 0..11.
    QString getEditorPath(int editor) const;
    // Checks slot 0..11 alone and remembers it; other values are ignored.
    void selectEditor(int index);
    QString getSelectedEditorPath() const;
    QString getEditorName(int index) const;
    QString getExportFilePrefix() const;
    QString getExportFileSuffix() const;
    QString getFileNamePrefix() const { return getExportFilePrefix(); }
    QString getFileNameSuffix() const { return getExportFileSuffix(); }

public slots:
    void exportExternalPathesClicked();
    void importExternalPathesClicked();
    void selectPathClicked();
    void selectExternalCheckboxClicked();
    void selectRenameExternalClicked();
    // Lets the user choose the selected editor's program ("EXE (*.exe)").
    void selectExternalClicked();
    void defaultClicked();
    void confirmClicked();
    void cancelClicked();
    // Writes "options.ini" from the controls and applies the engine values.
    void applyClicked();
    void CompressionLevelChanged();
    void UndoSaveChanged();
    void previewSizeClicked();
    void sampleRateClicked();
    void qualityChanged();
    void optimizeChanged();
    void TM3dChanged();
    void luminancePresetSelected();
    void luminanceSliderUpdated();
    void luminanceUpdated();
    void tabChanged(int index);
    void luminanceAutoCheckBoxClicked();
    void luminanceAutoPerPixelCheckBoxClicked();
    void anythingChanged();
    void done(int result) override;

public:
    // True once applyClicked() ran since the window was last shown.
    bool m_bApplied = false;
    QWidget* m_pProgramPage = nullptr;
    QWidget* m_pExportPage = nullptr;
    QWidget* m_pCalculationPage = nullptr;
    QWidget* m_pStorageFormatsPage = nullptr;
    QWidget* m_pAutomaticsPage = nullptr;

    // ---- tab "Programm" ----
    QGroupBox* m_pDefaultPathGroupBox = nullptr;
    QLabel* m_pDefaultPathLabel[PATH_COUNT] = {};
    GUI::CLineEdit* m_pDefaultPathLineEdit[PATH_COUNT] = {};
    QPushButton* m_pDefaultPathButton[PATH_COUNT] = {};
    QGroupBox* m_pGammaGroupBox = nullptr;
    GUI::CDoubleSpinBox* m_pGammaSpinBox = nullptr;
    QCheckBox* m_pGammaViewCheckBox = nullptr;
    QGroupBox* m_pLanguageGroupBox = nullptr;
    QLabel* m_pLanguageLabel = nullptr;
    GUI::CComboBox* m_pLanguageComboBox = nullptr;
    QLabel* m_pLanguageRestartLabel = nullptr;
    QGroupBox* m_pOpenCLGroupBox = nullptr;
    QCheckBox* m_pOpenCLCheckBox = nullptr;
    QCheckBox* m_pToolTipsCheckBox = nullptr;
    QCheckBox* m_pStatusbarCheckBox = nullptr;
    QLabel* m_pProgressBarLabel = nullptr;
    GUI::CComboBox* m_pProgressBarComboBox = nullptr;
    HDRSlider* m_pCompressionLevelSlider = nullptr;
    QCheckBox* m_pMultithreadCompressionCheckBox = nullptr;
    QCheckBox* m_pUndoSaveCheckBox = nullptr;
    GUI::CComboBox* m_pUndoMaxAmount = nullptr;
    GUI::CDoubleSpinBox* m_pUndoSafetyMemSpinBox = nullptr;
    QPushButton* m_pPreviewOneToOneButton = nullptr;
    QPushButton* m_pPreviewFastButton = nullptr;
    GUI::CDoubleSpinBox* m_pPreviewMegapixelSpinBox = nullptr;
    // ---- end ----

    // ---- tab "Export" ----
    QLabel* m_pExportFormatLabel = nullptr;
    // ".tif", ".jpg", ".tiff" as item data.
    GUI::CComboBox* m_pExportFormatComboBox = nullptr;
    QCheckBox* m_pUseOriginalPathCheckBox = nullptr;
    QLabel* m_pExportPrefixLabel = nullptr;
    GUI::CLineEdit* m_pExportPrefixLineEdit = nullptr;
    QLabel* m_pExportSuffixLabel = nullptr;
    GUI::CLineEdit* m_pExportSuffixLineEdit = nullptr;
    QLabel* m_pExportFileNamePreviewLabel = nullptr;
    QString m_strExternalEditorName[c_iEditorCount];
    QCheckBox* m_pExternalEditorCheckBox[c_iEditorCount] = {};
    GUI::CPushButton* m_pExternalEditorRenameButton[c_iEditorCount] = {};
    GUI::CLineEdit* m_pExternalEditorPathLineEdit[c_iEditorCount] = {};
    QPushButton* m_pExternalEditorSelectButton[c_iEditorCount] = {};
    int m_iSelectedExternalEditor = 0;
    QPushButton* m_pExportExternalPathes = nullptr;
    QPushButton* m_pImportExternalPathes = nullptr;
    // The keys of slot 0..11 in the group "external" ("editor", "editorname", ...).
    static QString editorPathKey(int slot);
    static QString editorNameKey(int slot);

    // ---- tab "Berechnung" ----
    static constexpr int c_iSampleRateCount = 6;
    static constexpr float c_fSampleRates[c_iSampleRateCount] = { 0.45f, 0.65f, 1.0f, 1.7f, 2.5f, 3.9f };
    HDRSlider* m_pQualitySlider = nullptr;
    HDRSlider* m_pSuperquadricSlider = nullptr;
    QLabel* m_pQualityLabel = nullptr;
    // "niedrig", "normal", "hoch", "ultra" and the hidden "extrem", "ultimativ".
    QPushButton* m_pSampleRateButtons[c_iSampleRateCount] = {};
    QLabel* m_pBlurModeLabel = nullptr;
    GUI::CComboBox* m_pBlurModeComboBox = nullptr;
    HDRSlider* m_pOptimizeSlider = nullptr;
    QLabel* m_pOptimizeLabel = nullptr;
    QGroupBox* m_pTM3dGroupBox = nullptr;
    HDRSlider* m_pTM3dRSlider = nullptr;
    QCheckBox* m_pLuminanceAutoCheckBox = nullptr;
    QCheckBox* m_pLuminanceAutoPerPixelCheckBox = nullptr;
    QLabel* m_pLuminancePresetsLabel = nullptr;
    // "Benutzer", "Linear", "SDTV", "HDTV" with the presets -1, 1, 3, 2.
    GUI::CComboBox* m_pLuminancePresetsComboBox = nullptr;
    HDRSlider* m_pLuminanceRSlider = nullptr;
    HDRSlider* m_pLuminanceGSlider = nullptr;
    HDRSlider* m_pLuminanceBSlider = nullptr;
    QLabel* m_pLuminanceColorLabel = nullptr;
    QLabel* m_pLuminanceArrowLabel = nullptr;
    QLabel* m_pLuminanceGrayLabel = nullptr;
    // The colour wheel's ARGB pixels, drawn once by the first preview.
    unsigned int* m_pLuminanceColorWheel = nullptr;
    QLabel* m_pVRMaskLabel = nullptr;
    // "MaskMode: Normal" (0) or "MaskMode: VR" (1).
    GUI::CComboBox* m_pVRMaskComboBox = nullptr;
    // The mask combo's index, mirrored on the GUI thread; safe from any thread.
    int maskMode() const { return m_iMaskMode.load(std::memory_order_relaxed); }
    // Hands the weight sliders' relative values to the engine. Safe from any
    // thread: off the GUI thread the values mirrored by the GUI thread are used.
    void applyLuminanceWeights();
    // Writes the weights into the sliders silently and hands the values read
    // back to the engine; preset, preview and apply button stay as they are.
    void setLuminanceWeights(float red, float green, float blue);
    // Sets the SCA and supersampling boxes without their click slots, then
    // updateLuminanceControls(); the engine's per-pixel flag is the caller's.
    void setLuminanceAutoFlags(bool sca, bool supersampling);
    void updateLuminanceControls();

    // ---- tab "Speicherformate" ----
    HDRSlider* m_pFFjpgQualitySlider = nullptr;
    QCheckBox* m_pFFjpgOptimizeCheckBox = nullptr;
    QCheckBox* m_pFFjpgProgressiveCheckBox = nullptr;
    QLabel* m_pFFtifCompressionLabel = nullptr;
    GUI::CComboBox* m_pFFtifCompressionComboBox = nullptr;
    QLabel* m_pFFpngCompressionLabel = nullptr;
    GUI::CComboBox* m_pFFpngCompressionComboBox = nullptr;
    QCheckBox* m_pFFpngInterlaceCheckBox = nullptr;
    HDRSlider* m_pFFwebpQualitySlider = nullptr;
    QCheckBox* m_pFFwebpLosslessCheckBox = nullptr;
    // ---- end ----

    // ---- tab "Automatiken" ----
    // Read live by the windows whose automatic behaviour they govern.
    QLabel* m_pAutoFirstImageLabel = nullptr;
    // "Focus-Stack-Bild" (0) or "Post-Processing" (1) after loading a series.
    GUI::CComboBox* m_pAutoFirstImageComboBox = nullptr;
    QCheckBox* m_pResetHDRAlgorithmCheckBox = nullptr;
    QCheckBox* m_pResetPPOptimizerCheckBox = nullptr;
    QCheckBox* m_pResetGrainEngineCheckBox = nullptr;
    QCheckBox* m_pResetVirtualDetailCheckBox = nullptr;
    // "Sicherheitsabfragen immer anzeigen", "Informationsdialoge immer anzeigen".
    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoInfoBoxCheckBox = nullptr;
    // Undo points set before the RAW development, the weight painter, the
    // retouch, the selective painter and the colour module.
    QCheckBox* m_pAutoUndoRAWCheckBox = nullptr;
    QCheckBox* m_pAutoUndoHDRpaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoStencilCheckBox = nullptr;
    QCheckBox* m_pAutoUndoSelectivePaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoColorModuleCheckBox = nullptr;
    // Image preparation for paths handed over from outside.
    QCheckBox* m_pAutoRawDevOnImportCheckBox = nullptr;
    // Checked: saving in the preview mode recomputes at full size without asking.
    QCheckBox* m_pAutoSaveImagePreviewModeCheckBox = nullptr;
    QCheckBox* m_pAutoSaveImageCropWindowCheckBox = nullptr;
    QCheckBox* m_pAutoPOIFullsizeCheckBox = nullptr;
    QCheckBox* m_pBatchAutoLoadCheckBox = nullptr;
    QCheckBox* m_pBatchRecsursiveCheckBox = nullptr;
    QCheckBox* m_pBatchAutoAddExtensionCheckBox = nullptr;
    QLabel* m_pBatchMemoryHandlingLabel = nullptr;
    // 0 shrink the images, 1 load fewer, 2 (and any other) full size.
    GUI::CComboBox* m_pBatchMemoryHandlingComboBox = nullptr;
    // The hidden group "Video Einstellungen": stored, read by nothing else.
    QGroupBox* m_pVideoSettingsGroupBox = nullptr;
    QCheckBox* m_pVideoSettingsResetCheckBox = nullptr;
    QCheckBox* m_pVideoTimelineReducedCheckBox = nullptr;
    // The memory combo's index, mirrored on the GUI thread; safe from the
    // batch thread's series loading.
    int batchMemoryHandling() const { return m_iBatchMemoryHandling.load(std::memory_order_relaxed); }
    // ---- end ----

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildProgramPage();
    void buildPathGroup(QVBoxLayout* page);
    void buildGammaGroup(QVBoxLayout* page);
    void buildLanguageGroup(QVBoxLayout* page);
    void buildOpenCLGroup(QVBoxLayout* page);
    void buildInterfaceGroups(QVBoxLayout* page);
    void buildCompressionGroups(QVBoxLayout* page);
    void buildPreviewGroup(QVBoxLayout* page);
    void setProgramDefaults();
    void readProgramKeys(QSettings& settings);
    void writeProgramKeys(QSettings& settings);
    void setProgressBarIndex(int index);
    QString programHelpText() const;
    void buildExportPage(QVBoxLayout* page);
    void setExportDefaults();
    void readExportKeys(QSettings& settings);
    void writeExportKeys(QSettings& settings);
    // The export tab's share of anythingChanged().
    void exportTabChanged();
    void setEditorCheckBoxTexts();
    void showExportNameWidgets();
    QString pathFileDialogStart() const;
    void buildCalculationPage(QVBoxLayout* page);
    void buildLuminanceGroups(QVBoxLayout* page);
    void buildStorageFormatsPage(QVBoxLayout* page);
    void setCalculationDefaults();
    void setStorageFormatsDefaults();
    void readCalculationKeys(QSettings& settings);
    void writeCalculationKeys(QSettings& settings);
    void readStorageFormatKeys(QSettings& settings);
    void writeStorageFormatKeys(QSettings& settings);
    // Copies the weight sliders' relative values into m_fLuminanceRel.
    void mirrorLuminanceSliders();
    void buildAutomaticsPage(QVBoxLayout* page);
    void setAutomaticsDefaults();
    void readAutomaticsKeys(QSettings& settings);
    void writeAutomaticsKeys(QSettings& settings);

public:
    GUI::CPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;

private:
    // Total size of the user folder's disk in GB, -1 when unknown.
    double m_dDiskSizeGB = -1.0;
    bool m_bLastWriteOk = true;
    std::atomic<int> m_iProgressBarMode{3};
    std::atomic<int> m_iMaskMode{0};
    std::atomic<int> m_iBatchMemoryHandling{0};
    std::atomic<float> m_fLuminanceRel[3] = { 0.33f, 0.33f, 0.33f };
};

extern HDROptionsWindow* g_pOptionsWindow;
