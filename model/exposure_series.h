#pragma once
// The exposure series: the loaded exposures and the fused result (held in
// the IExposure base). This holds the series' smaller operations: the depth
// map of a fusion run, the rescaling of loaded photographs, the memory
// reserve, the calculation-state snapshot, accessors and the border
// measurement of aligned images. Loading, alignment, fusion and projects
// come with the rest of the series.

#include "model/exposure.h"
#include "model/project.h"

#include <QString>
#include <QVector>

#include <cstdint>

struct FIBITMAP;
struct SExposureStack;
struct SRawModuleValueBlock;
class CExposureSeries;

constexpr int kSeriesMaxExposures = 2000;

// Inputs of the last result computation.
struct SCalcState
{
    CExposure* apExposures[kSeriesMaxExposures];
    float afLuminance[kSeriesMaxExposures];
    float afWeight[kSeriesMaxExposures];
    uint8_t abActive[kSeriesMaxExposures];
    uint8_t abMaster[kSeriesMaxExposures];
    uint8_t abSynthetic[kSeriesMaxExposures];
    float afExposureValue[kSeriesMaxExposures];
    QString strOperator;
    float afParams[11][256];
    // Exposures in the list when captured: removing the last exposure
    // changes the state even though every kept slot still matches.
    int iCount;

    // Slots of the series' current list, its operator and parameters.
    void Capture(const CExposureSeries& series);
    // True when the series' current inputs match the snapshot (exact float
    // equality); false for a null series.
    bool Equals(const CExposureSeries* series) const;
};

// One image to load.
struct SExp
{
    QString strFilePath;
    FIBITMAP* pBitmap = nullptr;   // null until loaded, or when loading failed
    float fPreviewLum = -1.0f;     // camera preview's average luminance, -1 when not measured
};
typedef QVector<SExp> VecSExp;

// The series the engine-side readers work on: set by every new series,
// cleared by the destructor of any series.
extern CExposureSeries* g_pExposureSeries;

class CExposureSeries : public IExposure, public IProject
{
public:
    CExposureSeries();
    ~CExposureSeries() override;

    // Turns a loaded bitmap into an exposure of the series (the first fixes
    // the series' size, at least 500 x 500). Returns true when the list holds
    // the maximum number of exposures afterwards.
    bool AddExposure(SExp& exp);
    // Appends a prepared exposure without a size check; dropped silently
    // (still owned by the caller) when the list is full.
    void AppendExposure(CExposure* exposure);
    // Takes the exposure out of the list (deleting it when deleteIt); the
    // master only with force.
    void RemoveExposure(CExposure* exposure, bool deleteIt, bool force);
    void SwapExposures(int i, int j);
    // Null: adds a synthetic exposure re-exposed from the master (at the end
    // when append, else first). Else toggles the exposure between its file
    // image and a synthetic one. Returns whether the list is full.
    bool ToggleSyntheticExposure(CExposure* exposure, float value, bool append, bool recalc);
    // Re-exposes every synthetic exposure from the master at its own value.
    void UpdateSyntheticExposures();
    // Master: the middle one of the non-synthetic exposures (by list order).
    void SelectMiddleMaster();
    // Resamples every full-size image into its preview.
    void ResamplePreviews();

    // By clamped index: preview-size objects in preview mode, else full size.
    uint16_t* GetExposureBuffer(int index) const;
    uint16_t* GetExposureFusionWeightMap(int index) const;
    int16_t* GetExposureWeightMap(int index) const;
    QString GetExposureFileName(int index) const;
    QString GetOperatorName() const { return m_strFusionOperator; }
    bool IsFull() const { return m_vExposures.size() >= kSeriesMaxExposures; }

    void SaveCalcState() { m_pCalcState->Capture(*this); }
    bool HasCalcStateChanged() const { return !m_pCalcState->Equals(this); }

    // Geometry of the whole series, one pool job per exposure. The series'
    // sizes change only when every exposure changed: a rotation that failed
    // for one exposure is undone on the others. 0 on success, 1 when nothing
    // changed because an exposure could not be transformed.
    int Resize(int left, int top, int right, int bottom, bool rebuildPreviews);
    int Mirror();
    int Flip();
    int RotateLeft();
    int RotateRight();
    // New preview buffers for every exposure and the result at the current budget.
    void ReallocatePreviews();
    // Fits the preview budget to the central preview area and rebuilds every
    // preview when the preview size changed.
    void UpdatePreviews();
    // Engine luminance weights from the master (SCA on) or the options window.
    void CreateLuminanceRGBFromMaster();

    // RAW geometry of a RAW adjustment carried over to every painted weight
    // map and its preview; nothing for a neutral geometry.
    void ApplyRawGeometryToWeightMaps(SRawModuleValueBlock values);
    // True when a geometry value lies 0.0001 or more from its neutral 0.5.
    static bool HasRawGeometry(const SRawModuleValueBlock& values);
    // The RAW geometry on one signed map of width x height through the work
    // image (RGB48 of the same size); a map entirely 0 is left alone.
    static void ApplyRawGeometryToMap(const SRawModuleValueBlock& values, int width, int height, int16_t* map,
                                      uint16_t* work);

    // How well the candidate belongs to the series, 0..1: 0 for another size
    // or file suffix; else the mean agreement of its preview's bitmap with
    // sampled previews, times the square root of a time factor that falls to
    // 0 over 1200 s outside the series' capture times.
    float GetSimilarity(CExposure* candidate);
    // Make and model of the master ("Nikon D850 - ISO 100" with ISO).
    QString GetCameraText(bool withIso) const;
    // The camera text with ISO, "Unknown" when empty; fileSafe keeps only
    // letters, digits and "-+()_ ".
    QString GetCameraName(bool fileSafe) const;

    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // Depth map of a fusion run: one channel in 64 row stripes (job 27),
    // inverted when the fusion dock says so.
    void CreateDepthMap(SExposureStack* stack);
    // Blurs the depth map by strength, spreads it to three channels and
    // stretches and shapes it for the 3D operators.
    void PrepareDepthMap(float strength);

    // Rescales a freshly loaded photograph to the working size chosen in the
    // RAW development window (times factor when factor > 0), or to
    // width x height when both are positive. Returns the bitmap itself or its
    // rescaled replacement (the given one is then unloaded); null gives null.
    FIBITMAP* RescaleLoadedBitmap(FIBITMAP* bitmap, float factor, int width, int height);

    // Memory reserve held while exposures are created: acquiring allocates
    // the block when absent and counts a holder (false when the block cannot
    // be had); releasing returns the remaining count and frees the block
    // with the last holder. On systems that overcommit memory an untouched
    // block holds nothing, so the reserve is advisory there.
    bool AcquireMemoryReserve();
    int ReleaseMemoryReserve();

    void ClearCalcState();
    // Frees the full-size result while the application preview mode is on.
    void ReleaseFullBuffer();
    int GetActiveCount() const;
    QString GetFusionOperator() const { return m_strFusionOperator; }

    // Border measurement of an aligned image: for each side the number of
    // one-percent bands (plus one) from the edge that stay without detail,
    // at most its limit. Any result pointer may be null; all results are 0
    // when working memory is missing.
    static void MeasureBorders(float x, int w, int h, const uint16_t* image, int leftLimit, int rightLimit,
                               int topLimit, int bottomLimit, int* left, int* right, int* top, int* bottom);

    QVector<CExposure*> m_vExposures;   // owned, in series order
    CExposure* m_pMaster = nullptr;     // one of m_vExposures, never synthetic
    QString m_strFusionOperator;
    float m_fParams[11][256] = {};
    float m_fDynamicRange = 1.0f;

    int m_iDepthWidth = 0;
    int m_iDepthHeight = 0;
    int64_t m_iDepthCapacity = 0;       // pixels
    uint16_t* m_pDepthMap = nullptr;    // capacity * 3 values

    void* m_pMemoryReserve = nullptr;
    int m_iMemoryReserveCount = 0;
    static constexpr size_t kMemoryReserveBytes = 168000000;

    SCalcState* m_pCalcState = nullptr;
};

// Target size of RescaleLoadedBitmap for a bitmap of bw x bh (the steps
// before the rescale itself).
void CalcRescaleTarget(int bw, int bh, int percent, float factor, int width, int height, float* tw, float* th);

// Size of the copy that MeasureBorders measures on: w x h shrunk in steps of
// 1 % until it holds at most one megapixel (at most 1000 steps).
void CalcBorderMeasureSize(int w, int h, int* rw, int* rh);
// Detail multiplier of MeasureBorders for the copy's mean luminance 0..1:
// 1 in 0.25..0.75, rising to 2 towards black and white.
float BorderDetailMultiplier(float meanLuminance);

// Sort predicate of result-file names and effect lists: a.toLower() < b.toLower().
bool CaseInsensitiveLessThan(const QString& a, const QString& b);
