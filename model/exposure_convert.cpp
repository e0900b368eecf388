// Conversion of FreeImage bitmaps into the exposures' RGB48 buffers and the
// RAW import corrections chosen in the RAW development window (dark and flat
// frames, camera-display adaptation, noise reduction, highlight details, hot
// pixels, dark-area colour, white balance, colour space). Without that
// window every correction is off and the conversion is the plain copy plus
// the preview.

#include "model/exposure.h"

#include "model/exposure_colorspaces.h"
#include "model/exposure_services.h"

#include "engine/calibrate/mp_calibrate.h"
#include "engine/imaging/mp_freeimage.h"
#include "engine/imaging/mp_resample.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "model/raw_development_settings.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "engine/operators/mp_params.h"

#include <FreeImage.h>
#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {


// Pixel types that ConvertFIBitmapToRGB48 can read without changing the bitmap's type first. It
// asks twice: once to see whether a conversion is needed, and again afterwards, because FreeImage
// decides the type of what it hands back. A type added here also needs its own case in that
// function's switch, since the default branch there reads the pixels as float data.
bool IsDirectType(FREE_IMAGE_TYPE type)
{
    switch (type) {
    case FIT_BITMAP:
    case FIT_UINT16:
    case FIT_FLOAT:
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_RGBF:
    case FIT_RGBAF:
        return true;
    default:
        return false;
    }
}

// A double-precision grey bitmap as single precision (FreeImage has no such path).
FIBITMAP* DoubleToFloat(FIBITMAP* src)
{
    const unsigned w = FreeImage_GetWidth(src), h = FreeImage_GetHeight(src);
    FIBITMAP* dst = FreeImage_AllocateT(FIT_FLOAT, int(w), int(h));
    if (!dst)
        return nullptr;
    // Both bitmaps store their rows in the same order, so row y goes to row y and the picture
    // keeps its orientation. Rows are fetched through FreeImage_GetScanLine because each one may
    // end in padding.
    for (unsigned y = 0; y < h; ++y) {
        const double* s = reinterpret_cast<const double*>(FreeImage_GetScanLine(src, int(y)));
        float* d = reinterpret_cast<float*>(FreeImage_GetScanLine(dst, int(y)));
        // NaN and infinite inputs are written as 0 instead of being carried into the float bitmap.
        for (unsigned x = 0; x < w; ++x)
            d[x] = std::isfinite(s[x]) ? float(s[x]) : 0.0f;
    }
    return dst;
}

// A bitmap of a type without a direct path, converted into one that has one:
// integer greys to float (kept linear, normalised later), double to float,
// anything else (complex) to 8-bit grey scaled over its range. Null when
// FreeImage cannot convert it.
FIBITMAP* ConvertToDirectType(FIBITMAP* bitmap, FREE_IMAGE_TYPE type)
{
    switch (type) {
    case FIT_INT16:
    case FIT_UINT32:
    case FIT_INT32:
        return FreeImage_ConvertToType(bitmap, FIT_FLOAT, TRUE);
    case FIT_DOUBLE:
        return DoubleToFloat(bitmap);
    default:
        // The result is an 8-bit FIT_BITMAP, which ConvertFIBitmapToRGB48 then expands to 24 bits
        // like any other grey bitmap.
        return FreeImage_ConvertToStandardType(bitmap, TRUE);
    }
}

// Float RGB without normalisation: c^(1 / gamma) * 65535 per channel.
void ConvertRGBFPlain(FIBITMAP* bitmap, int width, int height, uint16_t* out)
{
    const float exponent = 1.0f / MP_GetGamma();
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps the bottom row first while the RGB48 buffers are top-down, so output row
        // 0 is read from scan line height - 1.
        const FIRGBF* src =
            reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(bitmap, height - 1 - y));
        uint16_t* dst = out + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const float c[3] = {src[x].red, src[x].green, src[x].blue};
            for (int k = 0; k < 3; ++k) {
                // Negative values and NaN fail the comparison and enter the power as 0. Values
                // above 1 are cut to 65535 by the clamp below, before the cast to 16 bits. With a
                // gamma of 2, for example, 0.25 becomes 0.5 and is stored as 32767.
                float v = MP_Pow(c[k] > 0.0f ? c[k] : 0.0f, exponent) * 65535.0f;
                v = MP_ClampF(v, 0.0f, 65535.0f);
                dst[3 * x + k] = uint16_t(v);
            }
        }
    }
}

// A cleared record as the conversion's operators get it.
std::unique_ptr<MP_Params> NewRecord(int loopstep, float scaling)
{
    auto p = std::make_unique<MP_Params>();
    // Every slot a caller does not fill is therefore zero, and callers only write the values their
    // operator needs.
    std::memset(p.get(), 0, sizeof(MP_Params));
    p->loopstep = loopstep;
    p->kernel_exponent = MP_GetKernelExponent();
    p->previewscalingfactor = scaling;
    // The weights are copied when the record is created. Records must be made after
    // ConvertFIBitmapToRGB48 has set the engine's weights for this image, or they carry those of
    // an earlier one.
    MP_GetLuminanceWeights(&p->lumr, &p->lumg, &p->lumb);
    return p;
}

// Runs an operator in place on an RGB48 image, without a progress step.
int RunInPlace(const char* name, MP_Params* p, int w, int h, uint16_t* image)
{
    // Source and target are the same buffer, so each call works on the result of the calls before
    // it and the order of the calls matters.
    return MP_ExecuteKernelCPU(name, w, h, image, image, 6, 6, p, -1, 0.0f, 0.0f);
}

// Six curve points x = 0, 0.2, ... 1 with y = 1: no restriction.
void SetNeutralCurve(float* row)
{
    for (int i = 0; i < 6; ++i) {
        row[2 * i] = 0.2f * float(i);
        row[2 * i + 1] = 1.0f;
    }
}

// Switches the engine's panorama mode on for a scope and puts the previous mode back when the
// scope ends. Because this changes an engine setting and not just the record, the steps that use
// it must not run in parallel conversions; ConvertIsSelfContained returns false when one of them
// is chosen.
class CPanoramaModeOn
{
public:
    CPanoramaModeOn() : m_iSaved(MP_GetPanoramaMode()) { MP_UI_SetPanoramaMode(1); }
    ~CPanoramaModeOn() { MP_UI_SetPanoramaMode(m_iSaved); }

private:
    int m_iSaved;
};

// Returns the settings by value, so a function that keeps the result works with one set of choices
// from start to end.
SRawDevelopmentSettings Raw()
{
    return RawDevelopmentSettings::Current();
}

// The context must be the one given to QT_TRANSLATE_NOOP at the calls. With another context the
// lookup finds nothing and the German source text is shown.
QString ExposureTr(const char* text)
{
    return QCoreApplication::translate("IExposure", text);
}

}  // namespace

// Brings the bitmap to a readable type in up to two steps, then writes the pixels and sets the
// luminance weights. The caller keeps ownership of the bitmap, and out must have room for width *
// height * 6 bytes of the bitmap's own size, which is not checked here.
bool ConvertFIBitmapToRGB48(FIBITMAP* bitmap, uint16_t* out, bool parallel)
{
    if (!bitmap || !out || !FreeImage_HasPixels(bitmap))
        return false;

    // Owns the intermediate bitmap, if one is made, and must be unloaded on each exit after that;
    // src only points at whichever bitmap is to be read.
    FIBITMAP* converted = nullptr;
    FIBITMAP* src = bitmap;
    FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    if (!IsDirectType(type)) {
        converted = ConvertToDirectType(bitmap, type);
        if (!converted)
            return false;
        src = converted;
        // The type is read again because the conversion changed it. A complex bitmap, for
        // instance, is now FIT_BITMAP and has to pass through the 24-bit step below.
        type = FreeImage_GetImageType(src);
    }
    if (type == FIT_BITMAP) {
        // Only 24- and 32-bit RGB(A) are read directly; palettes, greys and
        // 16-bit 555/565 pixels go through FreeImage's 24-bit conversion.
        const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(src);
        const unsigned bpp = FreeImage_GetBPP(src);
        if ((colour != FIC_RGB && colour != FIC_RGBALPHA) || (bpp != 24 && bpp != 32)) {
            FIBITMAP* rgb = FreeImage_ConvertTo24Bits(src);
            // The 24-bit bitmap has its own pixels, so the earlier intermediate can go before the
            // result is tested; this way it is released on failure too.
            if (converted)
                FreeImage_Unload(converted);
            if (!rgb)
                return false;
            converted = rgb;
            src = rgb;
        }
    }
    // The switch below reads each type it does not name as float, so a bitmap that is still of
    // another type has to stop here.
    if (!IsDirectType(type)) {
        if (converted)
            FreeImage_Unload(converted);
        return false;
    }

    const int w = int(FreeImage_GetWidth(src));
    const int h = int(FreeImage_GetHeight(src));
    const int pitch = int(FreeImage_GetPitch(src));
    switch (type) {
    case FIT_BITMAP:
        MP_MT_ConvertFIBitmap8ToRGB48(w, h, src, pitch, out);
        break;
    case FIT_UINT16:
    case FIT_RGB16:
    case FIT_RGBA16:
        MP_MT_CopyFIBitmapRGB16(w, h, src, pitch, out);
        break;
    // For this type, parallel selects more than the threading: the serial path keeps the absolute
    // scale of the values. FIT_FLOAT and FIT_RGBAF go through the engine's converter whatever
    // parallel says.
    case FIT_RGBF:
        if (parallel)
            MP_MT_ConvertFIBitmapRGBFToRGB48(w, h, src, pitch, out);
        else
            ConvertRGBFPlain(src, w, h, out);
        break;
    default:   // FIT_FLOAT, FIT_RGBAF
        MP_MT_ConvertFIBitmapRGBFToRGB48(w, h, src, pitch, out);
        break;
    }
    if (converted)
        FreeImage_Unload(converted);

    // This has to follow the pixel conversion, because the automatic weights are calculated from
    // the finished RGB48 pixels in out. Either branch changes engine state that later operator
    // records pick up.
    if (ExposureServices::SmartColorspaceAdaption())
        MP_UI_CalcAutoLuminanceWeights(out, w, h, parallel ? 1 : 0);
    else
        ExposureServices::ApplyLuminanceWeights();
    return true;
}

// The range test is negated so that NaN fails it as well and is returned unchanged.
float MirrorWhiteBalanceTemperature(float kelvin)
{
    // The window's whole range, 16500 included, is mirrored.
    if (!(kelvin >= 1000.0f && kelvin <= 16500.0f))
        return kelvin;
    // The fixed point of the mirroring as a fraction of the range: 0.35385185 * 15500 + 1000 is
    // about 6485 K, which maps to itself. The other constant, 0.64614815, is 1 - c, the length of
    // the upper part.
    const float c = 0.35385185f;
    const float e = (kelvin - 1000.0f) / 15500.0f;
    // Each side of c is stretched linearly onto the other side, so the two branches meet at c and
    // applying the function twice gives back the input, apart from rounding. For 11500 K, e is
    // 0.6774 and m is 0.1767, which gives about 3738 K.
    const float m = e < c ? (c - e) / c * 0.64614815f + c : c - (e - c) / 0.64614815f * c;
    return m * 15500.0f + 1000.0f;
}

// ---- CExposure ------------------------------------------------------------------------

bool CExposure::Convert(FIBITMAP* bitmap, float previewLuminance)
{
    // The bitmap belongs to this method from here on and is unloaded on every path, failures
    // included.
    if (!bitmap)
        return false;
    // The buffers are allocated from m_iWidth and m_iHeight, but the converter writes as many
    // pixels as the bitmap has; a larger bitmap would run past the end. The test comes before the
    // buffers are freed, so a refused bitmap leaves the present image in place.
    if (int(FreeImage_GetWidth(bitmap)) != m_iWidth ||
        int(FreeImage_GetHeight(bitmap)) != m_iHeight) {
        FreeImage_Unload(bitmap);
        return false;
    }
    // The old buffers go first so that the old and the new image need not be in memory together. A
    // failure after this point therefore cannot bring the old image back.
    FreeImageBuffers();
    if (!Allocate()) {
        FreeImage_Unload(bitmap);
        return false;
    }
    const bool converted = ConvertFIBitmapToRGB48(bitmap, m_pImage, true);
    // Nothing below reads the bitmap, so its memory is released before the correction steps start.
    FreeImage_Unload(bitmap);
    const int w = m_iWidth, h = m_iHeight;
    // The product is formed in 64 bits: 50000 x 50000 pixels, for example, would overflow an int.
    const size_t pixels = size_t(uint32_t(w) * uint64_t(uint32_t(h)));
    if (!converted) {
        // Nothing of the file reaches the buffers: they hold black, not garbage.
        std::memset(m_pImage, 0, pixels * 6);
        std::memset(m_pPreview, 0, size_t(m_iPreviewWidth) * size_t(m_iPreviewHeight) * 6);
        ExposureServices::AddProgressText(
            1, m_strFileName + ": " + ExposureTr(QT_TRANSLATE_NOOP("IExposure", "Datei konnte nicht geladen werden.")),
            2);
        return false;
    }

    // Dark and flat frames of the image's size.
    int dw = 0, dh = 0, fw = 0, fh = 0;
    const uint16_t* dark = ExposureServices::GetDarkFrame(&dw, &dh);
    const uint16_t* flat = ExposureServices::GetFlatFrame(&fw, &fh);
    // A frame is used only when it matches the image pixel for pixel. One of another size is
    // passed over without a message.
    const bool useDark = dark && dw == w && dh == h;
    if (useDark)
        MP_UI_CalibrateDarkFrame(6, m_pImage, dark, unsigned(w), h, 1, 2048);
    if (flat && fw == w && fh == h) {
        // The image has already lost its dark signal, so the flat frame must lose it too before
        // the two are compared. This is done on a copy, since the held frame serves further
        // conversions and would be darkened again by each one. If the copy cannot be allocated,
        // the flat-frame step is left out and the conversion goes on.
        if (useDark) {
            uint16_t* copy = static_cast<uint16_t*>(std::malloc(pixels * 6));
            if (copy) {
                std::memcpy(copy, flat, pixels * 6);
                MP_UI_CalibrateDarkFrame(6, copy, dark, unsigned(w), h, 1, 2048);
                MP_UI_CalibrateFlatFrame(m_pImage, copy, w, h, 0.2f);
                std::free(copy);
            }
        } else {
            MP_UI_CalibrateFlatFrame(m_pImage, flat, w, h, 0.2f);
        }
    }

    // Placed after the frames so that the mean luminance is measured on calibrated pixels, and
    // before the noise steps, which then see the adapted brightness.
    AdaptRawLuminance(previewLuminance);

    const SRawDevelopmentSettings raw = Raw();
    const float sharpness = raw.getDenoiseSlider();
    const int quality = raw.getDenoiseQuality();
    const bool denoise = raw.isDenoise();
    const bool darkMore = raw.isDenoiseDark();
    const float wf = float(w), hf = float(h);

    // HD noise reduction.
    if (denoise && quality >= 1) {
        // Only qualities from 1 up run here as a pass of their own; quality 0 is handled by the
        // combined pass further down.
        auto d = NewRecord(1, 1.0f);
        const float sigma = MP_UI_EstimateDeNoise(w, h, m_pImage, 2);
        // For a slider value below 1, a smaller exponent gives a larger strength. With the
        // dark-area option the exponent runs from 0.57 at luminance 1 to 0.53 at luminance 0, so
        // darker images are treated more strongly; at luminance 0.5 it is 0.55, the same as
        // without the option.
        const float e =
            darkMore ? 0.57f - (1.0f - MP_UI_GetAverageLuminance(wf, hf, m_pImage)) * 0.04f : 0.55f;
        d->p[0][0] = MP_ClampF(MP_Pow(sharpness, e) * MP_Pow(sigma, 0.75f), 0.0f, 1.0f);
        if (MP_GetDebugOutput()) {
            std::printf("DeNoiseLumHD -> sigma: %f -> %f\n", double(sigma), double(d->p[0][0]));
            std::fflush(stdout);
        }
        d->p[1][0] = quality == 2 ? 0.445f : 0.112f;
        SetNeutralCurve(d->p[2]);
        d->p[3][0] = 0.0f;
        d->p[3][1] = 100.0f;
        RunInPlace("MP_calcPixelDeNoiseLumHD", d.get(), w, h, m_pImage);
    }

    // Changes the image at once instead of joining the combined pass, so the white value and
    // average luminance measured below already see the recovered highlights.
    if (MP_GetRawDevelopmentAllowed() != 0 && raw.isOptimize() && raw.isOptimizeLights())
        ExtractHighlightDetails();

    // The combined pass: hot pixels run first on their own, the rest is
    // collected into one record.
    auto p = NewRecord(1, 1.0f);
    // Bits for the steps collected below: 1 dark areas, 2 white balance, 4 noise reduction, 8
    // colour space. The value only chooses the operator at the end and is not passed to it. A step
    // that is off is expressed by the neutral value in its record slots, so those defaults have to
    // be written in every case.
    int flags = 0;
    if (denoise && raw.isDenoiseHotPixel()) {
        CPanoramaModeOn panorama;
        ExposureServices::AddProgressText(
            2, m_strFileName + ": " + ExposureTr(QT_TRANSLATE_NOOP("IExposure", "Hotpixel werden entfernt")), 0);
        p->p[0][0] = 1.0f;
        SetNeutralCurve(p->p[1]);
        p->p[2][0] = 0.0f;
        p->p[2][1] = 100.0f;
        RunInPlace("MP_calcPixelDeNoiseMedian", p.get(), w, h, m_pImage);
    }

    // The hot-pixel pass used this same record. The slots it shares with the combined pass are set
    // anew here and below, and that has to happen after its run.
    p->p[1][0] = 0.0f;
    if (raw.isOptimize() && raw.isOptimizeDarkGrey()) {
        ExposureServices::AddProgressText(
            2, m_strFileName + ": " + ExposureTr(QT_TRANSLATE_NOOP("IExposure", "dunkle Bereiche werden optimiert")),
            0);
        flags += 1;
        p->p[1][0] = 1.0f;
    }

    p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
    if (raw.isWhiteBalance()) {
        ExposureServices::AddProgressText(
            2, m_strFileName + ": " + ExposureTr(QT_TRANSLATE_NOOP("IExposure", "Weißabgleich wird berechnet")), 0);
        flags += 2;
        MP_StartTimer();
        const float t = MirrorWhiteBalanceTemperature(raw.getWhiteBalanceTemperature());
        // Fills the three channel values from the image as it stands, that is after calibration,
        // luminance adaptation, highlight recovery and hot-pixel removal. Moving this call further
        // up would measure different pixels.
        MP_GetWhiteValue(t, wf, hf, m_pImage, &p->p[2][0], &p->p[2][1], &p->p[2][2]);
        std::printf("%11.4f ms MP_GetWhiteValue (temp: %f) - r:%f g:%f b:%f\n",
                    MP_GetTimerElapsedMs(), double(t), double(p->p[2][0]), double(p->p[2][1]),
                    double(p->p[2][2]));
        std::fflush(stdout);
    }

    // Marks the noise reduction as off; a slider strength in 0..1 never gives a negative value.
    p->p[0][0] = -1.0f;
    if (denoise && quality == 0) {
        ExposureServices::AddProgressText(
            2, m_strFileName + ": " + ExposureTr(QT_TRANSLATE_NOOP("IExposure", "Entrauschen wird berechnet")), 0);
        flags += 4;
        p->p[0][0] = MP_Pow(sharpness, 0.5f);
        if (darkMore) {
            MP_StartTimer();
            const float lum = MP_UI_GetAverageLuminance(wf, hf, m_pImage);
            // Moves the strength towards 1 by the share of darkness in the image. A slider of 0.25
            // gives 0.5 at first; with an average luminance of 0.2 it becomes 0.5 + 0.5 * 0.8 =
            // 0.9.
            p->p[0][0] += (1.0f - p->p[0][0]) * (1.0f - lum);
            std::printf("%11.4f ms MP_UI_GetAverageLuminance Lum:%f -> Schärfe:%f\n",
                        MP_GetTimerElapsedMs(), double(lum), double(p->p[0][0]));
            std::fflush(stdout);
        }
    }

    // The default pair is sRGB to XYZ and back again. The two matrices are inverse to each other,
    // so colours pass through the combined pass unchanged unless another space is chosen below.
    std::memcpy(p->p[3], g_afColorSpaceToXYZ[0], 9 * sizeof(float));
    std::memcpy(p->p[4], g_afXYZToSRGB, 9 * sizeof(float));
    if (raw.isColorspace()) {
        const int i = raw.getColorspace();
        // Index 0 is the default matrix itself and needs no conversion. An index outside the table
        // is ignored, which also keeps the copy below within its bounds.
        if (i > 0 && i < TK_COLOR_SPACE_COUNT) {
            flags += 8;
            std::memcpy(p->p[3], g_afColorSpaceToXYZ[i], 9 * sizeof(float));
        }
    }

    // A colour-space change on its own has a dedicated operator and runs without panorama mode.
    // Any other mix of steps takes the combined pass, and with no bit set the image is left alone.
    if (flags == 8) {
        RunInPlace("MP_calcPixelColorSpaceConversion", p.get(), w, h, m_pImage);
    } else if (flags > 0) {
        CPanoramaModeOn panorama;
        RunInPlace("MP_calcPixelCombinedPrePass", p.get(), w, h, m_pImage);
    }

    // The alignment run rebuilds every preview afterwards.
    if (raw.isAlignmentWanted())
        return true;
    const float pw = float(m_iPreviewWidth), ph = float(m_iPreviewHeight);
    // Comes last because the preview is scaled from the whole full-size image and so picks up each
    // correction made above.
    MP_MT_ResampleRegion(pw, ph, pw, wf, hf, 0.0f, 0.0f, wf, hf, m_pImage, m_pPreview);
    return true;
}

// Instances may be nested: an inner one finds the mode already at 1 and debug output at 0, so
// neither it nor its destructor writes anything. That is what lets worker threads convert inside
// one outer instance.
CAdaptationSettings::CAdaptationSettings()
    : m_iForceMode(MP_GetCalcForceMode()), m_iDebug(MP_GetDebugOutput())
{
    if (m_iForceMode != 1)
        MP_UI_SetCalcForceMode(1);
    if (m_iDebug != 0)
        MP_UI_SetDebugOutput(0);
}

// Repeats the constructor's tests on the saved values, so a setting that was not changed is not
// written back. An outer instance has to outlive the conversions started inside it; otherwise a
// worker could meet the restored settings and start switching them itself.
CAdaptationSettings::~CAdaptationSettings()
{
    if (m_iDebug != 0)
        MP_UI_SetDebugOutput(m_iDebug);
    if (m_iForceMode != 1)
        MP_UI_SetCalcForceMode(m_iForceMode);
}

bool CExposure::ConvertIsSelfContained()
{
    // Only the presence of a frame is asked for, not its size, so a held frame that fits none of
    // the images also rules out parallel conversion.
    if (ExposureServices::GetDarkFrame(nullptr, nullptr) || ExposureServices::GetFlatFrame(nullptr, nullptr))
        return false;
    const SRawDevelopmentSettings raw = Raw();
    // Steps that run operators of their own (the optimisation's steps only
    // when one of them is chosen) stay one conversion at a time.
    const bool optimises = raw.isOptimize() && (raw.isOptimizeLights() || raw.isOptimizeDarkGrey());
    // Hot-pixel removal needs no test of its own, because Convert runs it only when noise
    // reduction is on.
    if (raw.isDenoise() || optimises || raw.isWhiteBalance() || raw.isColorspace())
        return false;
    // The smart colour-space adaptation sets the engine's luminance weights
    // from each image, which that image's luminance adaptation then reads.
    return !(raw.isRAWNormalize() || raw.isRAWjpgprvlum()) || !ExposureServices::SmartColorspaceAdaption();
}

// Takes one of two routes. With a measured camera preview the image is re-exposed towards that
// luminance, and normalisation then adds a balance of 0.4. Without one, also when the display
// adaptation is chosen but previewLuminance is -1, only normalisation runs, with 0.25. The preview
// buffer is left for the caller to rebuild.
void CExposure::AdaptRawLuminance(float previewLuminance)
{
    // Nothing to adapt: the engine settings stay untouched.
    const SRawDevelopmentSettings raw = Raw();
    if (!m_pImage || !(raw.isRAWjpgprvlum() || raw.isRAWNormalize()))
        return;
    // Every operator of this step on the CPU, and quietly.
    const CAdaptationSettings settings;

    const int w = m_iWidth, h = m_iHeight;
    const bool normalise = raw.isRAWNormalize();
    if (raw.isRAWjpgprvlum() && previewLuminance >= 0.0f) {
        // SetExposureValue re-exposes from the stored value to the new one, and freshly converted
        // pixels correspond to the neutral 0.5. A value left from an earlier load would shift the
        // result.
        m_fExposureValue = 0.5f;
        const float mean = MP_CalcMeanLuminance(float(w), float(h), m_pImage);
        const float d = previewLuminance - mean;
        // Turns the luminance difference into an exposure value around 0.5. The small exponent
        // makes slight differences count: +0.1 gives 0.1^0.175 = 0.668 and so g = 0.834, -0.1
        // gives 0.166, and no difference gives 0.5. The lower clamp keeps g from reaching 0.
        const float g = MP_ClampF(MP_Pow(MP_Abs(d), 0.175f) * MP_Sign(d) * 0.5f + 0.5f, 0.01f, 1.0f);
        SetExposureValue(g);
        std::printf("RAWlum (%f): %f -> %f (%f)\r\n", double(previewLuminance), double(mean),
                    double(m_fAvgLuminance), double(g));
        std::fflush(stdout);
        // The adapted image becomes the new neutral state, so later exposure changes start from it
        // and not from g.
        m_fExposureValue = 0.5f;
        if (normalise)
            BalanceShadowLight(0.4f);
        // This option takes effect only after a match with the camera preview; normalisation alone
        // does not reach it.
        if (raw.isRAWOptimize()) {
            auto p = NewRecord(MP_GetLoopstep(),
                               MP_CalcScaleRatio(w, h, m_iPreviewWidth, m_iPreviewHeight));
            p->p[0][0] = 0.0f;
            p->p[1][0] = 0.0f;
            p->p[1][1] = 100.0f;
            RunInPlace("MP_calcPixelWeighedBW", p.get(), w, h, m_pImage);
        }
    } else if (normalise) {
        BalanceShadowLight(0.25f);
    }
}

// Puts the same amount into both strength slots and changes the full-size image only. The preview
// dimensions serve just for the scale ratio in the record.
void CExposure::BalanceShadowLight(float amount)
{
    if (!m_pImage)
        return;
    auto p = NewRecord(MP_GetLoopstep(),
                       MP_CalcScaleRatio(m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight));
    p->p[0][0] = amount;
    p->p[1][0] = amount;
    p->p[2][0] = 0.0f;
    p->p[2][1] = 100.0f;
    RunInPlace("MP_calcPixelBalanceShadowLight", p.get(), m_iWidth, m_iHeight, m_pImage);
}

void CExposure::ExtractHighlightDetails()
{
    if (!m_pImage)
        return;
    const int w = m_iWidth, h = m_iHeight;
    auto p = NewRecord(MP_GetLoopstep(), 1.0f);
    // Measures the darkest and brightest luminance of the current pixels and hands them to the
    // operator through the shared record. The measurement belongs to each run, because the range
    // changes between the first and the last one.
    auto blackWhitePoint = [&]() {
        MP_CalcLuminanceMinMax(float(w), float(h), m_pImage, &p->lummin, &p->lummax);
        RunInPlace("MP_calcPixelbwpoint", p.get(), w, h, m_pImage);
    };
    blackWhitePoint();
    for (int pass = 0; pass < 2; ++pass) {
        // The mean is taken again in each pass, so the second one adjusts to what the first has
        // done. A mean of 0.4 gives p[2][0] = 0.3, and a brighter image gives a smaller value,
        // down to 0 at a mean of 1.
        const float mean = MP_CalcMeanLuminance(float(w), float(h), m_pImage);
        p->p[0][0] = 1.0f;
        p->p[1][0] = 0.0f;
        p->p[2][0] = 0.5f - 0.5f * mean;
        p->p[3][0] = 0.5f;
        p->p[4][0] = 0.0f;
        p->p[4][1] = 100.0f;
        std::memset(p->p[5], 0, sizeof(p->p[5]));
        RunInPlace("MP_calcPixelLightShadow", p.get(), w, h, m_pImage);
    }
    blackWhitePoint();
}

// ---- CExposureBatch --------------------------------------------------------------------

bool CExposureBatch::Convert(FIBITMAP* bitmap, float previewLuminance)
{
    // Runs before the checks, so a refused bitmap leaves the exposure without its former image.
    // Nothing in this method unloads the bitmap.
    FreeImageBuffers();
    // Images under 500 pixels on either side are refused, as are those that differ from the size
    // set by SetSource. Allocate stands last in the chain so that no memory is taken for a bitmap
    // that is turned down.
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetWidth(bitmap) < 500 ||
        FreeImage_GetHeight(bitmap) < 500 || int(FreeImage_GetWidth(bitmap)) != m_iWidth ||
        int(FreeImage_GetHeight(bitmap)) != m_iHeight || !Allocate())
        return false;
    if (!ConvertFIBitmapToRGB48(bitmap, m_pImage, true))
        return false;
    // Of the RAW corrections only the luminance adaptation runs here. It needs the full-size image
    // and therefore comes before preview mode drops it.
    AdaptRawLuminance(previewLuminance);
    if (ExposureServices::PreviewMode()) {
        const float w = float(m_iWidth), h = float(m_iHeight);
        const float pw = float(m_iPreviewWidth), ph = float(m_iPreviewHeight);
        MP_ResampleRegion(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, m_pImage, m_pPreview);
        std::free(m_pImage);
        // Preview mode goes on with m_pPreview alone. The null pointer keeps the released buffer
        // from being used or freed again.
        m_pImage = nullptr;
    }
    return true;
}
