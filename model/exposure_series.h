#pragma once
// The exposure series: the loaded exposures and the fused result (held in
// the IExposure base). This holds the series' smaller operations: the depth
// map of a fusion run, the rescaling of loaded photographs, the memory
// reserve, the calculation-state snapshot, accessors and the border
// measurement of aligned images. Loading, alignment, fusion and projects
// come with the rest of the series.

#include "model/exposure.h"
#include "model/held_exposures.h"
#include "model/project.h"

#include <QString>
#include <QVector>

#include <cstdint>

struct FIBITMAP;
struct SExposureStack;
struct SRawModuleValueBlock;
struct SRawModuleData;
struct MP_Params;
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

// Results of the operators a fusion run calls on its result (0, or the
// operator's negative code), of
// the last pass of the last run; 1 when the operator did not run.
struct SFusionOperatorResults
{
    int iDeNoise = 1;
    int iWeighedBW = 1;
    int iHalfWeighedBW = 1;
    int iSharpen = 1;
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
    // Master: the middle one of the non-synthetic exposures (by list order);
    // a new master refreshes the synthetic exposures and loads its EXIF data.
    void SelectMiddleMaster();
    // Takes the exposure out of the list (the master only with force); with
    // force a new middle master is chosen. No fusion run follows.
    void RemoveExposureWithoutCalc(CExposure* exposure, bool deleteIt, bool force);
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
    // Whether the inputs differ from the last saved state; clear empties the
    // saved state after the comparison.
    bool HasCalcStateChanged(bool clear = false);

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

    // Weight presets (exposure_series_weights.cpp): index 1..8 runs one of
    // the eight methods, which set every exposure's global weight; any other
    // index changes nothing.
    void CalcGlobalHDRWeights(int preset);
    void CalcWeightsEqual();
    void CalcWeightsLuminance();
    void CalcWeightsCongruence();
    void CalcWeightsLuminanceCongruence();
    void CalcWeightsMasterDominant();
    void CalcWeightsDarkDominant();
    void CalcWeightsMidtoneDominant();
    void CalcWeightsBrightDominant();
    // Writes negative painted weight where an exposure shows what the master
    // does not, then smooths those maps; adds to the maps' content.
    void DeGhost(float strength, float gradientSize, float gradientFloor, int gradientFlags);
    // Zeroes every exposure's painted weight maps (full and preview size).
    void ClearWeightMaps() override;
    // Border widths without detail, in percent of each side's extent, shared
    // by the master and the exposures a quarter and three quarters down the
    // list; each result is trunc(bound * factor) - 5, at least 0. Null result
    // pointers are skipped.
    void FindUnusedAreas(float sensitivity, float leftFactor, float rightFactor, float topFactor,
                         float bottomFactor, int* left, int* right, int* top, int* bottom);

    // Aligns the exposures to the master (exposure_series_align.cpp): rounds
    // of zoom, shift, rotation, detail and micro passes on the job pool, the
    // series cropped to what every aligned image still covers, previews
    // rebuilt at the end.
    void Align(int firstDetailRound, bool scroll, bool rotate, bool zoom, bool detail, bool mikro,
               float radius, float accuracy, bool autoCrop, int interpolation, bool genetic,
               CExposure* only, bool initialCropAllowed);

    // Preparation after loading by the RAW development window's options
    // (exposure_series_prepare.cpp): luminance weights, alignment, exposure
    // optimisation and de-ghosting; on the cancel request the steps after
    // the running one are left out.
    void PrepareSeries(CExposure* only, bool cropFirst);
    // Gamma-corrects the exposures towards the master's mean luminance.
    void OptimizeLatitude();
    // Applies a RAW adjustment record to every ordinary exposure, the
    // selective painter's masks and the painted weight maps.
    void CalcRAWAdjust(const SRawModuleData& record);
    // Default name of the result: the exposures' base names joined by "_",
    // their common prefix left out after the first.
    QString GetResultFileName(int maxLength, bool markSingle) const;

    // RAW adjustment of one RGB48 buffer of w x h (exposure_series_raw_adjust.cpp):
    // source is copied into target (unless the same), then every operator
    // whose value leaves its neutral setting runs in place on target, in a
    // fixed order, protected by the record's protect mask. Progress on step,
    // spread over offset .. offset + scale; divisor is not used. Changes
    // engine-wide settings while it runs: never two calls at once.
    void CalcRAWAdjustOnBuffer(const SRawModuleData& record, int w, int h, uint16_t* source, uint16_t* target,
                               int step, float offset, float scale, float divisor);
    // True when a lens or rotation value lies 0.0001, or another geometry
    // value 0.001, or more from its neutral 0.5 (auto-fit alone never counts).
    static bool IsRAWGeometryNeeded(const SRawModuleValueBlock& values);
    // The RAW geometry operator's rows 0..9 of the record; other rows untouched.
    static void SetRAWGeometryRows(const SRawModuleValueBlock& values, MP_Params* params);
    // Size of the RAW module's live preview: width and height shrunk together
    // by 0.999 steps until the height is at most 120 or the width at most 160
    // (the last step undone); writes the truncated sizes where not null and
    // returns the height.
    static float CalcRAWPreviewSize(unsigned width, unsigned height, int* outWidth, int* outHeight);
    // Protect mask of preset id 1..121 (exposure_series_protect_masks.cpp):
    // keeps a copy of buffer in the pipeline image buffer and builds the
    // pipeline mask (0 protected, 65535 open) with one or two mask operators;
    // with show set they draw the mask over buffer. Nothing for id < 1; no
    // operator, an open mask, for ids above 121. Returns 0.
    static int CreateMaskFromPreset(uint16_t* buffer, int width, int height, int fullWidth, int fullHeight,
                                    int show, int preset, float softness);
    // The RAW geometry on one selective-painter mask (mode 1: grey16 map,
    // work an RGB48 buffer of the same size) or layer image (mode 3: RGB48,
    // changed in place; pass it as map and work). Nothing for a null map.
    void ApplyRAWGeometryToMask(const SRawModuleValueBlock& values, int width, int height, uint16_t* map,
                                uint16_t* work, int mode);
    // Carries the RAW geometry over to every mask and layer image of the
    // main window's selective painter; nothing when the geometry is neutral.
    void CalcRAWAdjustSelectivePainterMasks(const SRawModuleData& record);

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
    // Checks, without loading, that the series' keys of a project are sane and
    // that every side file they name exists with the size they imply. False
    // with a message in *error otherwise; true for a project without images.
    static bool CheckProjectFiles(const QSettings* settings, const QString& dataFolder, QString* error);

    // Fusion run (exposure_series_fusion.cpp): weights, normalisation,
    // smoothing and fusion of the active exposures into the series' image,
    // at preview size and then full size (only the preview in preview mode,
    // only full size with fullSizeOnly). Unforced, it compares the inputs
    // with the calculation state and clears that state; false when they were
    // unchanged, when no exposure is active or when the result images
    // cannot be allocated (the previous result is kept and the reason
    // posted); true after a computation.
    bool CalcHDR(bool force, bool fullSizeOnly);
    // Loads the files of the list into the series (exposure_series_load.cpp):
    // memory estimate, parallel decoding, common size, master, preparation
    // and the first fusion run. The cancel request (MP_GetCancelRequest)
    // stops it between and within files, passes and fusion steps: the
    // series then holds the exposures it held before, and the result is
    // false ("Load cancelled" in the log).
    bool LoadImages(VecSExp& list);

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
    // Allocates the series' own images; the exposures' painted maps stay.
    bool Allocate() override;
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
    SFusionOperatorResults m_FusionResults;

    int m_iDepthWidth = 0;
    int m_iDepthHeight = 0;
    int64_t m_iDepthCapacity = 0;       // pixels
    uint16_t* m_pDepthMap = nullptr;    // capacity * 3 values

    void* m_pMemoryReserve = nullptr;
    int m_iMemoryReserveCount = 0;
    static constexpr size_t kMemoryReserveBytes = 168000000;

    SCalcState* m_pCalcState = nullptr;

    // While a load adds to the exposures held before it: what it changes of
    // them is kept first, for a cancel to put back (null otherwise).
    CHeldExposures* m_pHeld = nullptr;
    // Keeps the parts of a held exposure before a step changes them; true
    // outside such a load and for an exposure the load added. False when
    // the copy cannot be had: the step leaves the exposure as it is.
    bool KeepHeld(const CExposure* exposure, unsigned parts)
    {
        return !m_pHeld || m_pHeld->Keep(exposure, parts);
    }

private:
    // Takes the exposure out of the list; false when it stays (the master
    // without force, or not in the list).
    bool TakeOutExposure(CExposure* exposure, bool deleteIt, bool force);
    // The checks of AddExposure: a new exposure (the caller's) whose source
    // is the entry's bitmap, still to be prepared, or null when refused (the
    // bitmap dropped with its message). pending exposures admitted before
    // count as listed. *full: refused because the list was full before it
    // (the bitmap stays in the entry).
    CExposure* AdmitExposure(SExp& exp, int pending, bool* full);
    bool m_bAllocating = false;
};

// Target size of RescaleLoadedBitmap for a bitmap of bw x bh (the steps
// before the rescale itself): bw x bh times sqrt(percent / 100) (times factor
// when above 0), both sides raised towards 500.25 pixels, lowered in 0.5 %
// steps while above 715.827881 megapixels; width x height when both are
// above 0. The raise and the caller's size never bring the pixel count
// above RescaleRaiseLimit (a thin picture stays thin; it is only raised as
// far as the limit).
void CalcRescaleTarget(int bw, int bh, int percent, float factor, int width, int height, float* tw, float* th);
// Most pixels the raise to the minimum side (or a caller's size) may give a
// bitmap of bw x bh: four times its own count, at least one megapixel (a
// small picture still reaches 500 x 500, and so does any picture whose
// short side is 251 pixels or more).
constexpr double kRescaleRaiseGrowth = 4.0;
constexpr double kRescaleRaiseFloorPixels = 1000000.0;
double RescaleRaiseLimit(int bw, int bh);

// Size of the copy that MeasureBorders measures on: w x h shrunk in steps of
// 1 % until it holds at most one megapixel (at most 1000 steps).
void CalcBorderMeasureSize(int w, int h, int* rw, int* rh);
// Detail multiplier of MeasureBorders for the copy's mean luminance 0..1:
// 1 in 0.25..0.75, rising to 2 towards black and white.
float BorderDetailMultiplier(float meanLuminance);

// Relative slider value of "Suchradius" or "Genauigkeit" as the alignment
// takes it: below 0.5 it becomes 0.2 + 0.6 * v, so the least is 0.2.
float AlignSliderValue(float v);

// Widens a crop rectangle of a w x h series symmetrically, one pixel a side
// and step, clamped to the image, until it is 500 pixels wide and high (at
// most 1000 steps); returns the number of steps.
int WidenCropRectangle(int w, int h, int* x0, int* y0, int* x1, int* y1);
// Adds the border strips that an alignment pass left without content (its
// valid rectangle x0, y0, x1, y1 in a w x h image) to margins (left, top,
// right, bottom), each kept within 0 and the image's extent. A pass moves the
// strips of the earlier ones along with the picture, so the strips add up; a
// rectangle reaching out over an edge (a shift that moved the picture out
// there) narrows the strip there by as much.
void AddPassMargins(int w, int h, int x0, int y0, int x1, int y1, int margins[4]);

// Sort predicate of result-file names and effect lists: a.toLower() < b.toLower().
bool CaseInsensitiveLessThan(const QString& a, const QString& b);
