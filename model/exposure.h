#pragma once
// Exposures: one image with a full-size and a preview-size RGB48 buffer
// (IExposure), a loaded photograph with its metadata, flags and weight maps
// (CExposure) and the batch-processing variant that can keep preview-size
// buffers only (CExposureBatch).
//
// Weight maps, one value per pixel, at full and at preview size:
//  - computed maps (uint16): w in 0..1 stored as trunc(w * 65534 + 1), never 0;
//    written by the fusion run;
//  - manual maps (int16): 0 neutral, positive raises, negative lowers the
//    weight (-32767..32767); painted by the brushes and de-ghosting, kept
//    across reloads and saved with the project.
//
// All buffers are malloc'ed and owned by the exposure.

#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>

struct FIBITMAP;
class CExposure;
class QPixmap;

class IExposure
{
public:
    IExposure();
    virtual ~IExposure();
    IExposure(const IExposure&) = delete;
    IExposure& operator=(const IExposure&) = delete;

    // Allocates m_pImage (w * h * 6 bytes) and m_pPreview (pw * ph * 6 bytes),
    // creates the shared display buffer when there is none, then clears the
    // weight maps. False (after the out-of-memory message) on failure.
    virtual bool Allocate();
    virtual void ClearWeightMaps();

    int m_iWidth = -1;
    int m_iHeight = -1;
    uint16_t* m_pImage = nullptr;
    int m_iPreviewWidth = -1;
    int m_iPreviewHeight = -1;
    uint16_t* m_pPreview = nullptr;

    // Number of living exposures; the last one to go frees the display buffer.
    static int s_iExposureCount;
    // ARGB32 render buffer shared by all exposures and exposure pixmaps. Use
    // it through CDisplayBufferLock: the lock grows it to the size asked for.
    static uint8_t* s_pDisplayBuffer;
    // Border colour (R, G, B) of the last exposure pixmap.
    static uint8_t s_aBorderColor[3];

    // Holds the display buffer lock for its lifetime and makes sure the buffer
    // has room for width * height ARGB32 pixels. Data() is null when the
    // buffer could not be grown (the old buffer is then kept) and for a size
    // that is no image or lies past the engine's pixel limit.
    class CDisplayBufferLock
    {
    public:
        CDisplayBufferLock(int width, int height);
        ~CDisplayBufferLock();
        CDisplayBufferLock(const CDisplayBufferLock&) = delete;
        CDisplayBufferLock& operator=(const CDisplayBufferLock&) = delete;
        uint8_t* Data() const { return m_pData; }

    private:
        uint8_t* m_pData = nullptr;
    };

    // Image of maxW x maxH at most blended with the weights of three
    // exposures (any may be null) as red, green and blue
    // (exposure_pixmaps.cpp).
    QPixmap GetWeightColorPixmap(int maxW, int maxH, float blend, CExposure* e1, CExposure* e2,
                                 CExposure* e3);

    // Replaces the display buffer by one of 4 * width * height bytes (the
    // series after a crop). False when that cannot be allocated or the size is
    // no image or lies past the engine's pixel limit.
    static bool ReplaceDisplayBuffer(int width, int height);
    // Current capacity of the display buffer in bytes (0 when there is none).
    static size_t DisplayBufferSize();

private:
    static bool EnsureDisplayBufferLocked(size_t bytes);
    static QMutex s_DisplayBufferMutex;
    static size_t s_nDisplayBufferSize;
};

// The engine settings the RAW luminance adaptation runs under: every
// operator on the CPU and no debug output; the previous ones come back at the
// end. Writes only what differs, so conversions on worker threads inside one
// leave the settings untouched.
class CAdaptationSettings
{
public:
    CAdaptationSettings();
    ~CAdaptationSettings();
    CAdaptationSettings(const CAdaptationSettings&) = delete;
    CAdaptationSettings& operator=(const CAdaptationSettings&) = delete;

private:
    int m_iForceMode;
    int m_iDebug;
};

class CExposure : public IExposure
{
public:
    CExposure();
    ~CExposure() override;

    // Computed maps at every call, manual maps only when missing, then
    // IExposure::Allocate.
    bool Allocate() override;
    // Zeroes the manual maps once in the exposure's life.
    void ClearWeightMaps() override;
    // File path, file name, size from the bitmap and preview size from the
    // preview budget; false (with a message) for a null bitmap.
    virtual bool SetSource(const QString& path, FIBITMAP* bitmap);
    // Allocates, converts the bitmap (taking it over) and measures the
    // average luminance. previewLuminance: the camera preview's average
    // luminance 0..1, or -1 when none was measured.
    virtual bool Prepare(FIBITMAP* bitmap, float previewLuminance);
    // Converts the bitmap into the buffers and applies the RAW import
    // corrections chosen in the RAW development window; takes the bitmap
    // over. False (with the load message) for a bitmap that cannot be
    // converted.
    virtual bool Convert(FIBITMAP* bitmap, float previewLuminance);
    // True when Convert works on the exposure's own buffers only (no dark or
    // flat frame is held, no RAW development step but the luminance
    // adaptation runs, and that one with the fixed luminance weights):
    // conversions of several exposures may then run at once on worker threads
    // inside one CAdaptationSettings.
    static bool ConvertIsSelfContained();
    // Camera-display luminance adaptation and the automatic colour
    // normalisation and optimisation of the RAW development window.
    void AdaptRawLuminance(float previewLuminance);
    // Shadow/light balance of the full image by amount.
    void BalanceShadowLight(float amount);
    // Highlight recovery: black/white point, two light/shadow passes, black/white point.
    void ExtractHighlightDetails();

    QString GetFileName() const { return m_strFileName; }
    QString GetFilePath() const { return m_strFilePath; }
    QString GetMake() const { return m_strMake; }
    QString GetModel() const { return m_strModel; }
    // The EXIF "FNumber" and "FocalLength" texts, empty when the file has none.
    QString GetFNumber() const { return m_strFNumber; }
    QString GetFocalLength() const { return m_strFocalLength; }

    // Metadata (exposure_metadata.cpp). GetExifMaps: section titles and
    // HTML tables by metadata model number, read from the file on first use.
    QPair<QMap<int, QString>, QMap<int, QString>> GetExifMaps();
    void LoadExif();
    void ReadMetadata(FIBITMAP* bitmap);
    void ReadMetadataModel(FIBITMAP* bitmap, const QString& title, int model);
    // Stores the non-empty arguments; the references in upper case.
    void SetGPSData(const QString& latRef, const QString& lonRef, const QString& lat, const QString& lon);
    // Decimal degrees ("%.8f") without sign, or empty.
    QString GetGPSLatitude() const;
    QString GetGPSLongitude() const;
    // "N"/"S" and "E"/"W" as the file gave them (upper case), or empty.
    QString GetGPSLatitudeRef() const { return m_strGPSLatitudeRef; }
    QString GetGPSLongitudeRef() const { return m_strGPSLongitudeRef; }

    // Pixmaps of the working-size image (exposure_pixmaps.cpp); a box of
    // zero or less in both sides means the working size.
    QPixmap GetPixmap(int maxW, int maxH);
    QPixmap GetWeightMapPixmap(int maxW, int maxH);
    QPixmap GetHistogramPixmap(int boxW, int boxH, bool luminance, bool red, bool green, bool blue,
                               bool cumulative);

    // Re-exposes preview and full image from m_fExposureValue to ev; returns
    // the new average luminance, or -1 (nothing changed) when the re-exposure
    // fails.
    float SetExposureValue(float ev);
    // With a source: this exposure becomes a synthetic copy of the source
    // re-exposed to ev (0.5 when ev < 0); a failed re-exposure returns false
    // and leaves the exposure as it was. Without: reloads the file.
    bool Regenerate(CExposure* source, float ev);

    // Geometry (exposure_transform.cpp): the full and preview images and
    // manual weight maps change in place; computed maps are left as they are.
    void Crop(int x0, int y0, int x1, int y1, bool rebuildPreviews);
    void RotateLeft();
    void RotateRight();
    void Mirror();
    void Flip();
    void ResetPreviewBuffers();

    QString m_strFilePath;
    QString m_strFileName;
    QMap<int, QString> m_mapExifTitles;
    QMap<int, QString> m_mapExifTables;
    bool m_bExifLoaded = false;
    float m_fAvgLuminance = 0.0f;
    float m_fGlobalWeight = 1.0f;
    int64_t m_iCaptureTime = -1;   // 64-bit: seconds from 1980 pass 2^31 in 2048
    int m_iISO = -1;
    int m_iDpiX = 0;
    int m_iDpiY = 0;
    QString m_strMake;
    QString m_strModel;
    QString m_strFNumber;
    float m_fExposureTime = 0.0f;
    QString m_strExposureTime;
    QString m_strGPSLatitudeRef;
    QString m_strGPSLongitudeRef;
    QString m_strGPSLatitude;
    QString m_strGPSLongitude;
    QString m_strDateTime;
    QString m_strDateTimeOriginal;
    QString m_strFocalLength;
    uint16_t* m_pWeight = nullptr;
    int16_t* m_pManualWeight = nullptr;
    uint16_t* m_pWeightPreview = nullptr;
    int16_t* m_pManualWeightPreview = nullptr;
    bool m_bManualWeightsCleared = false;
    bool m_bMaster = false;
    bool m_bDark = false;
    bool m_bFlat = false;
    bool m_bActive = true;
    bool m_bSynthetic = false;
    float m_fExposureValue = 0.5f;
    bool m_bBuiltInPreviewMode = false;

protected:
    // Frees the RGB48 buffers and the computed maps (before a new conversion).
    void FreeImageBuffers();
};

class CExposureBatch : public CExposure
{
public:
    CExposureBatch() = default;

    // Only the maps of the working size: preview maps in preview mode,
    // full-size maps otherwise.
    bool Allocate() override;
    // Zeroes the computed and manual map of the working size at every call.
    void ClearWeightMaps() override;
    // As CExposure::SetSource with a 0.1 megapixel preview; no message.
    bool SetSource(const QString& path, FIBITMAP* bitmap) override;
    bool Prepare(FIBITMAP* bitmap, float previewLuminance) override;
    bool Convert(FIBITMAP* bitmap, float previewLuminance) override;
};

// Loads the exposure's file again and converts it into its buffers; the
// manual weight maps are kept. A file of another size is refused and the
// exposure stays as it was.
bool ReloadExposureImage(CExposure* exposure);

// The text after the last "\" or "/" of the path (the whole path without one).
QString FileNameFromPath(const QString& path);

// Posts the out-of-memory message of the exposures to the progress log.
void ReportExposureOutOfMemory();

// Any FreeImage bitmap into width * height top-down RGB48 pixels (types
// without a direct path are converted through FreeImage first), then sets
// the engine's luminance weights (from the image with the options window's
// SCA, else from the options window). False, with out untouched, when the
// bitmap has no pixels or cannot be converted.
bool ConvertFIBitmapToRGB48(FIBITMAP* bitmap, uint16_t* out, bool parallel);

// The white-balance temperature as the conversion hands it to the engine:
// 1000..16500 K mirrored about 1000 + 0.35385185 * 15500 K (1000 and 16500
// swap); other values unchanged.
float MirrorWhiteBalanceTemperature(float kelvin);
