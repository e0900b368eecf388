#pragma once
// One post-processing setting: the user's operator stack with its parameter
// values, the header of the preset it came from, copies of the dock-wide
// settings every preset shares, and the run that applies it to the working
// image. Presets are INI files in Qt's settings format (Load / Save).

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <vector>

class CExposureSeries;
class QSettings;
struct MP_Params;

enum EParameterType : int32_t
{
    eSLIDER = 0,
    ePOS = 1,
    eSPLINE = 2,
    eCOLOR = 3,
    eLINE = 4,
    eCOMBO = 5,
    eGEO = 6,
};

struct SParameterBlock
{
    int32_t eType = eSLIDER;
    float pfValues[256] = {};
};

struct SPostProcessingOperator
{
    QString strKernel;
    uint32_t uiKernelHash = 0;
    QString strName;
    int eType = 0;
    bool bActive = false;
    int iprecalcSmooth = 0;
    bool bReadBWPoint = false;
    bool bCalcBW = false;
    bool bCalcGradation = false;
    std::vector<SParameterBlock> vecParameters;
};

class CPostProcessing
{
public:
    CPostProcessing();
    virtual ~CPostProcessing();

    void SetDisplayName(const QString& name) { m_strDisplayName = name; }
    void SetCategory(const QString& category) { m_strCategory = category; }
    void SetFileName(const QString& path) { m_strFileName = path; }
    void SetGreyScaleColor(float value) { m_fGreyScaleColor = value; }
    void SetGreyScaleIntensity(float value) { m_fGreyScaleIntensity = value; }
    void SetFilmType(int type) { m_iFilmType = type; }
    void SetStructureSettings(int type, float amount, float classAmount1, float classAmount2, float classAmount3,
                              float classAmount4, bool showStructure, uint32_t classColor1, uint32_t classColor2,
                              uint32_t classColor3, uint32_t classColor4);

    QString GetFileName() const { return m_strFileName; }
    QString GetCategory() const { return m_strCategory; }
    // The search tag in its display form.
    QString GetSearchTag() const { return m_strSearchTagDisplay; }
    // Sets the stored search tag and its display form to the same text.
    void SetSearchTag(const QString& tag)
    {
        m_strSearchTag = tag;
        m_strSearchTagDisplay = tag;
    }
    QString GetDisplayName() const;
    QString GetCategoryDisplayName() const;
    static QString GetParameterKey(int index);
    // Most operators one preset file may hold; a file with more is refused as
    // damaged before anything is built (real presets hold a few dozen, the
    // catalogue about 300).
    static constexpr int kMaxFileOperators = 1000;
    // The operator groups of a preset's settings, counted as Load reads them:
    // "Operator_000000" onward without a gap.
    static int CountOperatorGroups(const QSettings& s);

    // Reads m_strFileName. False when an operator had to be skipped (kernel
    // unknown to the dock's catalogue) or the file is missing or unreadable.
    // A file that is there but refused (no regular file, too large, not a
    // preset) leaves the setting untouched and says why in m_strLoadError.
    bool Load();
    // Writes m_strFileName through a temporary file renamed over it; false
    // when the file could not be written (the old file is then untouched).
    bool Save(bool asUser);
    bool SaveAs(const QString& path, bool asUser);
    // Appends the file's operators; the header stays as it is.
    bool AppendFromFile(const QString& path);

    static bool IsOperatorEffective(const SPostProcessingOperator& op);
    bool IsPreviousStepOnCPU(int index) const;
    bool IsNextStepOnCPU(int index) const;
    uint32_t GetLayerEffect(int index) const;

    void SetExposureSeries(CExposureSeries* series);

    // The whole chain over the main (or, with preview, the preview) working
    // image, in place.
    void Process(int fullWidth, int fullHeight, bool preview);

    // Stages of the run, in place on image (w x h RGB48).
    void ReadFilmTypeSettings();
    void ProcessFilmType(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w, int h);
    void ProcessColorTones(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w, int h, int type,
                           float intensity, float saturation);
    void ProcessMicroStructure(int fullWidth, int fullHeight, bool preview, uint16_t* image, int w, int h);
    // The optimisation assistant's stages; the run passes skip = false.
    void OptimizerDeNoise(int fullWidth, int fullHeight, bool skip, uint16_t* image, int w, int h);
    void OptimizerGamma(int fullWidth, int fullHeight, bool skip, uint16_t* image, int w, int h);
    // Natural and fractal grain (full runs).
    void ProcessGrain(int fullWidth, int fullHeight, uint16_t* image, int w, int h);
    // The selective painter's layers on image (the whole image; the fusion
    // result as reference) and the colour module's layers on image; nothing
    // without a painter or colour module.
    void ProcessSelectivePainter(uint16_t* image, int w, int h);
    void ProcessColorModule(uint16_t* image, int w, int h);
    // The current trained network on image through the network panel's
    // protect mask (full runs; nothing without a network or with the panel
    // off), then the network's progress step reset.
    void ProcessNetwork(int fullWidth, int fullHeight, uint16_t* image, int w, int h);
    // Focus-peaking marks (blue) into image while the dock shows them and no
    // tool window is open; the dock's preview is refreshed outside batch mode.
    void ProcessFocusPeaking(uint16_t* image, int w, int h);
    // The 3D LUT panel's adjusted table applied to image (preview runs too):
    // nothing when skip is set, the panel is off, an editor window is open or
    // there is no LUT; the adjusted table is recomputed from the loaded one
    // unless a live preview is past its first video frame.
    void ProcessLUT(bool skip, bool preview, int w, int h, uint16_t* image);
    // Style number of an optimisation type (combo box index).
    static int OptimizerStyle(int typeIndex);

    std::vector<SPostProcessingOperator> m_vecOperators;
    QString m_strDisplayName;
    QString m_strCategory;
    QString m_strFileName;
    bool m_bAppendOnLoad = false;
    // Set by the post-processing dock when one of the setting's values
    // changed (changed for every preset); the main window re-runs the chain
    // only while m_bChanged or m_bForceUpdate is set.
    bool m_bChanged = false;
    bool m_bForceUpdate = false;
    // Set with m_bChanged by the dock's run requests; cleared after a run.
    bool m_bChangedForAllPresets = false;
    bool m_bModified = false;
    bool m_bSharedSettingsModified = false;
    uint32_t m_uiTimeStamp = 0;
    float m_fGreyScaleColor = 0.0f;
    float m_fGreyScaleIntensity = 0.0f;
    int m_iStructureType = 0;
    float m_fStructureAmount = 0.0f;
    float m_afStructureClassAmount[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_auiStructureClassColor[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    bool m_bShowStructure = false;
    int m_iFilmType = 0;
    float m_fFilmTypeIntensity = 0.0f;
    float m_fFilmTypeGraining = 0.0f;
    CExposureSeries* m_pExposureSeries = nullptr;
    QString m_strSearchTagDisplay;
    QString m_strSearchTag;
    // Why the last Load refused its file; empty when it was read.
    QString m_strLoadError;

private:
    // The operator's pass for the CPU test of its neighbours, or null.
    static const char* StepKernel(const SPostProcessingOperator& op, bool previous);
    // The nearest deciding switched-on entry before (-1) or after (1) index.
    bool IsNeighbourStepOnCPU(int index, int direction) const;
    struct SRunState;
    void RunOperator(SRunState& run, int index);
    void RunToneMapping(SRunState& run, MP_Params* p, const char* name, float offset, float share, bool upload,
                        bool read);
    void RunDeNoisePasses(SRunState& run, MP_Params* p, const char* name, float offset, float share, bool upload,
                          bool read);
};

// The two working images of the run (RGB48, exactly width x height x 6 bytes).
struct SPostProcessingImage
{
    uint16_t* pPixels = nullptr;
    int iWidth = 0;
    int iHeight = 0;
};
extern SPostProcessingImage g_pPostProcessingImage;
extern SPostProcessingImage g_pPostProcessingPreviewImage;

// Fills the main or preview slot from source, fitted into the requested box
// (the source's size when the box is empty or larger). False, with the slot
// empty and an error posted on the progress log, when memory is short.
bool SetPostProcessingImage(const uint16_t* source, int sourceWidth, int sourceHeight, int requestedWidth,
                            int requestedHeight, bool preview);
void ReleasePostProcessingImages();
// While held (nestable), replacing or releasing the preview working image
// parks the old block until the last hold ends, so a preview run suspended in
// event processing keeps working on valid memory.
void HoldPostProcessingPreviewImage();
void ReleasePostProcessingPreviewHold();
uint16_t* GetPostProcessingImage();
void GetPostProcessingImageSize(int* width, int* height);
QPixmap CreatePostProcessingPixmap(bool measureBorder, bool preview);
// The histogram of the main working image in a box of width x height, which
// is clamped to the image and limited like any display; the border colour
// becomes (46, 46, 46). Null without a working image or for a side of 0 or
// below.
QPixmap CreatePostProcessingHistogramPixmap(int width, int height, bool luminance, bool red, bool green, bool blue,
                                            bool cumulative);
// Display border colour shared with the image preview.
void GetDisplayBorderColor(unsigned char* r, unsigned char* g, unsigned char* b);
