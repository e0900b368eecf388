#pragma once
// The options window: its controls are the running program's store of the
// program options, "options.ini" in the user folder keeps them between runs.
// The tab "Programm" is complete; the other tabs hold the controls that other
// windows read, with their defaults.

// The controls that other windows read, complete for their readers.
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

    // The editor's program path: empty unless the file exists and ends in ".exe".
    QString getEditorPath(int editor) const;
    // Checks editor 0..11 and remembers it; other values are ignored.
    void selectEditor(int index);
    QString getSelectedEditorPath() const;
    QString getEditorName(int index) const;
    QString getFileNamePrefix() const;
    QString getFileNameSuffix() const;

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

    // ---- interim contents of the other tabs ----
    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoInfoBoxCheckBox = nullptr;
    QString m_strExternalEditorName[c_iEditorCount];
    QLineEdit* m_pExternalEditorPathLineEdit[c_iEditorCount] = {};
    int m_iSelectedExternalEditor = 0;
    QLineEdit* m_pExportPrefixLineEdit = nullptr;
    QLineEdit* m_pExportSuffixLineEdit = nullptr;
    // The automatic undo points before the RAW development and before the
    // weight painting (both unchecked).
    QCheckBox* m_pAutoUndoRAWCheckBox = nullptr;
    QCheckBox* m_pAutoUndoHDRpaintCheckBox = nullptr;
    // The automatic undo points before the selective painter, the retouch
    // and the colour module (unchecked).
    QCheckBox* m_pAutoUndoSelectivePainterCheckBox = nullptr;
    QCheckBox* m_pAutoUndoStencilCheckBox = nullptr;
    QCheckBox* m_pAutoUndoColorModuleCheckBox = nullptr;
    // "Bildvorbereitung bei Import anzeigen" (off): loads from outside may
    // show the image preparation.
    QCheckBox* m_pShowImagePreparationCheckBox = nullptr;

    // ---- file formats of written images ----
    // (neighbour_options_formats.cpp) TIFF compression "nicht komprimiert",
    // "Packbits", "Deflate", "LZW" (LZW); PNG compression "nicht komprimiert",
    // "png compress schnell", "png compress normal" (chosen), "png compress
    // maximal"; "Interlaced" (off); JPEG "Qualität" 0..90 (85: quality 95),
    // "Optimiertes Jpeg" (on), "Progressive Jpeg speichern" (off); WebP
    // "Qualitaet" 0..99 (89: quality 90), "Verlustfreies Webp" (off).
    QComboBox* m_pTiffCompressionComboBox = nullptr;
    QComboBox* m_pPngCompressionComboBox = nullptr;
    QCheckBox* m_pPngInterlacedCheckBox = nullptr;
    QSlider* m_pJpegQualitySlider = nullptr;
    QCheckBox* m_pJpegOptimizeCheckBox = nullptr;
    QCheckBox* m_pJpegProgressiveCheckBox = nullptr;
    QSlider* m_pWebpQualitySlider = nullptr;
    QCheckBox* m_pWebpLosslessCheckBox = nullptr;
    // A slider's position relative to its range, 0..1.
    static float sliderRel(const QSlider* slider);
    // ---- end ----

    // ---- loading, saving and project reset ----
    // (neighbour_options_project.cpp) "Erste Bildanzeige:" ("Focus-Stack-Bild",
    // "Post-Processing"), the three reset boxes and the two saving boxes, all
    // off at start.
    GUI::CComboBox* m_pFirstViewComboBox = nullptr;
    QCheckBox* m_pResetFusionCheckBox = nullptr;
    QCheckBox* m_pResetGrainCheckBox = nullptr;
    QCheckBox* m_pResetVirtualDetailCheckBox = nullptr;
    QCheckBox* m_pCropOnSaveCheckBox = nullptr;
    QCheckBox* m_pAutoFullSizeOnSaveCheckBox = nullptr;
    // "Sicherheitsabfragen immer anzeigen".
    bool getSafetyPrompts() const;
    // 0 the fused image, 1 post-processing.
    int getFirstView() const;
    // "Focus-Stacking Algorithmen zurücksetzen", "Körnungs-Engine auf
    // Standardwerte zurücksetzen", "VirtualDetail auf Standardwerte zurücksetzen".
    bool getResetFusionAlgorithms() const;
    bool getResetGrain() const;
    bool getResetVirtualDetail() const;
    // "Beim Speichern CropWindow anzeigen"; "Beim Speichern PreviewMode Frage
    // stellen" (on: full size without asking).
    bool getCropWindowOnSave() const;
    bool getFullSizeOnSaveWithoutQuestion() const;
    // Hands the luminance weights to the engine (the defaults until the
    // window's weights exist); counted.
    void applyLuminanceWeights() { ++m_iLuminanceWeightsApplied; }
    // Sets the three luminance weights, which the engine takes at once.
    void setLuminanceWeights(float red, float green, float blue);
    int luminanceWeightsApplied() const { return m_iLuminanceWeightsApplied; }
    // ---- end ----

    // ---- post-processing dock start-up ----
    // (neighbour_options_postprocessing.cpp) "Optimierungs-Assistent
    // aktivieren bei Programmstart" and "bei Aktivierung automatisch volle
    // Auflösung aktivieren" (point of interest), both off at start.
    QCheckBox* m_pResetPPOptimizerCheckBox = nullptr;
    QCheckBox* m_pAutoPOIFullsizeCheckBox = nullptr;
    // The mask mode of the post-processing run: "MaskMode: Normal" (0,
    // chosen) or "MaskMode: VR" (1). maskMode() may be read from any thread.
    QComboBox* m_pMaskModeComboBox = nullptr;
    int maskMode() const { return m_iMaskMode.load(); }
    // ---- end ----

    // ---- intelligent colour space ----
    // (neighbour_options_sca.cpp) "SCA (Smart Colorspace Adaption) verwenden"
    // and "Supersampling (erhöhte Berechnungszeit)", both off; the
    // supersampling box is enabled only while SCA is on.
    QCheckBox* m_pSCACheckBox = nullptr;
    QCheckBox* m_pSCASupersamplingCheckBox = nullptr;
    // Checks both boxes as given; SCA on also applies the luminance weights.
    void setLuminanceAutoFlags(bool sca, bool supersampling);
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
    void createFileFormatControls(QVBoxLayout* column);
    void createProjectControls(QVBoxLayout* column);
    void createPostProcessingControls(QVBoxLayout* column);
    void createSCAControls(QVBoxLayout* column);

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
    int m_iLuminanceWeightsApplied = 0;
};

extern HDROptionsWindow* g_pOptionsWindow;
