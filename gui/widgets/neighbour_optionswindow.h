#pragma once
// Interim options window: only the controls that the widget library and the
// main window read, with the options' defaults. The options window replaces
// this file with the full window.

#include "gui/widgets/hdr_infodialog.h"

#include <QString>

#include <atomic>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSlider;
class QVBoxLayout;

namespace GUI {
class CComboBox;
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

    // Sets g_pOptionsWindow. Both automatic-dialog boxes start checked, the
    // progress option at "ProgressBar Immer", the undo amount at "beliebig",
    // the folders and editor paths empty, the suffix "TARVO", editor 0 chosen.
    explicit HDROptionsWindow(QWidget* parent = nullptr);
    ~HDROptionsWindow() override;

    // The text of a default-folder field, or the current directory when that
    // folder does not exist (an empty field gives an empty text).
    QString getDefaultPath(int field) const;
    // The editor's program path: empty unless the file exists and ends in ".exe".
    QString getEditorPath(int editor) const;
    // Checks editor 0..11 and remembers it; other values are ignored.
    void selectEditor(int index);

    // Implemented beside the main window.
    QString getSingleImagesPath() const;
    QString getPresetsPath() const;
    QString getSelectedEditorPath() const;
    // The folder for saved results and videos: empty when its field is
    // empty, the current directory when that folder does not exist.
    QString getResultVideosPath() const;
    // Lets the user choose the selected editor's program ("EXE (*.exe)").
    void selectExternalClicked();
    QString getEditorName(int index) const;
    QString getFileNamePrefix() const;
    QString getFileNameSuffix() const;
    // 1, 5, 10, 20, 50 or 134217727 by the undo-amount entry; 1 for any other.
    int getMaxUndoPoints() const;

    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoInfoBoxCheckBox = nullptr;
    QComboBox* m_pProgressBarComboBox = nullptr;
    QLineEdit* m_pDefaultPathLineEdit[PATH_COUNT] = {};
    QString m_strExternalEditorName[c_iEditorCount];
    QLineEdit* m_pExternalEditorPathLineEdit[c_iEditorCount] = {};
    int m_iSelectedExternalEditor = 0;
    QLineEdit* m_pExportPrefixLineEdit = nullptr;
    QLineEdit* m_pExportSuffixLineEdit = nullptr;
    GUI::CComboBox* m_pUndoMaxAmount = nullptr;
    // "Statusleiste anzeigen" (checked) and the minimum free disk space for
    // undo data in GB (1.0).
    QCheckBox* m_pStatusBarCheckBox = nullptr;
    QDoubleSpinBox* m_pUndoMinFreeSpace = nullptr;
    // "ToolTips Aktivieren" (checked).
    QCheckBox* m_pToolTipsCheckBox = nullptr;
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

    // The applied flag: set by the apply button, cleared whenever the window
    // is shown.
    bool wasApplied() const { return m_bApplied; }
    void applyClicked() { m_bApplied = true; }
    // The calculation settings back to their defaults, then applied (the
    // settings themselves come with the options window).
    void resetCalculationSettings() { ++m_iCalculationResets; }
    int calculationResetCount() const { return m_iCalculationResets; }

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
    // The series folder by the default-folder rule.
    QString getSeriesPath() const;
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
    void setSCAOptions(bool sca, bool supersampling);
    // ---- end ----

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createFileFormatControls(QVBoxLayout* column);
    void createProjectControls(QVBoxLayout* column);
    void createPostProcessingControls(QVBoxLayout* column);
    void createSCAControls(QVBoxLayout* column);
    int m_iLuminanceWeightsApplied = 0;
    std::atomic<int> m_iMaskMode{0};

private:
    bool m_bApplied = false;
    int m_iCalculationResets = 0;
};

extern HDROptionsWindow* g_pOptionsWindow;
