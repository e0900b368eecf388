// The program's operator catalogue: generated from its table, readable, and
// in agreement with the list of operators it must describe.
#include "model/operator_catalogue.h"
#include "model/operator_catalogue_table.h"
#include "pipeline/mp_dispatch_cpu.h"
#include "pipeline/mp_kernel_table.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Pairs a kernel with the display name, type and version its catalogue entry must carry. The tests
// walk the catalogue from three sides: the generator that turns the text table into XML, the XML
// embedded as a resource, and the reader that turns that XML into operators. The rows are compared
// with the XML by position in ListsEveryEntryInFileOrder, and they serve again as a plain set of
// kernels when the dispatcher table and the reader's result are checked. An entry added, moved or
// renamed in the table therefore needs the same change in the rows.
struct Expected
{
    // Compared as Latin-1 text and used as the key for lookups, so a kernel may occur once only.
    const char* kernel;
    // UTF-8 text, decoded with fromUtf8 before it is compared. The "ä" of "Maske - Sättigung"
    // takes two bytes, which a Latin-1 reading would turn into two wrong characters.
    const char* name;
    // The spelling must match exactly. The generator test shows that "colour" in place of "color"
    // is refused.
    const char* type;
    // Decides whether the reader takes the entry: 0 gets in, while the 4 and 14 found in the rows
    // stay out. The file holds it as text, hence the QString::number where it is compared.
    int version;
};

// Every entry of the file in file order: kernel, display name, type, version.
const Expected kEntries[] = {
    {"MP_calcPixelTMfattal", "Tonemapping Fattal", "tonemapping", 0},
    {"MP_calcPixelAIJpgArtifacts", "AI JpgArtifacts", "ai", 0},
    {"MP_calcPixelAIOptimize", "AI Optimize", "ai", 0},
    {"MP_calcPixelAICompress", "AI Compress", "ai", 0},
    {"MP_calcPixelAIMicrodetails", "AI Microdetails", "ai", 0},
    {"MP_calcPixelAISharpen", "AI Sharpen", "ai", 0},
    {"MP_calcPixelAIDenoise", "AI Denoise", "ai", 0},
    {"MP_calcPixelAIDetails", "AI Details", "ai", 0},
    {"MP_calcPixelAIColorBalance", "AI ColorBalance", "ai", 0},
    {"MP_calcPixelAIDayToNight", "AI DayToNight", "ai", 14},
    {"MP_calcPixelAISunlight", "AI Sunlight", "ai", 14},
    {"MP_calcPixelAIGlamour", "AI Glamour", "ai", 14},
    {"MP_calcPixelAIColorAge", "AI ColorAge", "ai", 14},
    {"MP_calcPixelAILandscapeAutumn", "AI Landscape Autumn", "ai", 14},
    {"MP_calcPixelAILandscapeBW2Col", "AI Landscape BW2Col", "ai", 14},
    {"MP_calcPixelAILandscapeIRPurple", "AI Landscape IRPurple", "ai", 14},
    {"MP_calcPixelAILandscapeSunset", "AI Landscape Sunset", "ai", 14},
    {"MP_calcPixelAILandscapeWinter", "AI Landscape Winter", "ai", 14},
    {"MP_calcPixelMaskRemove", "Maske entfernen", "mask", 0},
    {"MP_calcPixelMaskDetail", "Maske - Details", "mask", 0},
    {"MP_calcPixelMaskLuminance", "Maske - Luminanz", "mask", 0},
    {"MP_calcPixelMaskSaturation", "Maske - Sättigung", "mask", 0},
    {"MP_calcPixelMaskColor", "Maske - Farbton", "mask", 0},
    {"MP_calcPixelMaskHighlights", "Maske - Lichter", "mask", 0},
    {"MP_calcPixelMaskShadows", "Maske - Schatten", "mask", 0},
    {"MP_calcPixelMaskChannelR", "Maske - Farbanteil Rot", "mask", 0},
    {"MP_calcPixelMaskChannelG", "Maske - Farbanteil Grün", "mask", 0},
    {"MP_calcPixelMaskChannelB", "Maske - Farbanteil Blau", "mask", 0},
    {"MP_calcPixelMaskMinMax", "Maske - MinMax", "mask", 0},
    {"MP_calcPixelMaskGradation", "Maske - Gradation", "mask", 0},
    {"MP_calcPixelMaskMidtones", "Maske - Mitteltöne", "mask", 0},
    {"MP_calcPixelMaskNonDetail", "Maske - NonDetails", "mask", 0},
    {"MP_calcPixelMaskGradient", "Maske - Verlauf", "mask", 0},
    {"MP_calcPixelMaskVignette", "Maske - Vignette", "mask", 0},
    {"MP_calcPixelMaskSkin", "Maske - Hauttöne", "mask", 14},
    {"MP_calcPixelMaskProtectSkin", "Maske - Hauttöne schützen", "mask", 14},
    {"MP_calcPixelMaskSky", "Maske - Himmelsfarben", "mask", 14},
    {"MP_calcPixelMaskGrass", "Maske - organisches Grün", "mask", 14},
    {"MP_calcPixelMaskHDLumSharpen", "Mask Schärfen Luminance (HD)", "enhance", 0},
    {"MP_calcPixelColorClouds", "Entrauschen Farbwolken", "enhance", 0},
    {"MP_calcPixelDeNoiseColor", "Entrauschen (Farbe)", "enhance", 0},
    {"MP_calcPixelDeNoiseBanding", "Entrauschen (Banding)", "enhance", 0},
    {"MP_calcPixelEnhance", "Kantenverstärker", "enhance", 0},
    {"MP_calcPixelSharpen", "Schärfen", "enhance", 0},
    {"MP_calcPixelHDLumSharpen", "Schärfen Luminance (HD)", "enhance", 0},
    {"MP_calcPixelSkySmooth", "Himmel entrauschen", "enhance", 0},
    {"MP_calcPixelDeNoiseMinMax", "Entrauschen (Min-Max)", "enhance", 0},
    {"MP_calcPixelErode", "Erosion", "enhance", 0},
    {"MP_calcPixelDilate", "Dilatation", "enhance", 0},
    {"MP_calcPixelMaskDeNoiseArtifactsLumHD", "Mask Entrauschen Artifacts (HD)", "enhance", 14},
    {"MP_calcPixelMaskDeNoiseLumHD", "Mask Entrauschen Luminance (HD)", "enhance", 14},
    {"MP_calcPixelGradientSharpen", "adaptive Bildschärfe", "enhance", 14},
    {"MP_calcPixelKernelSharpen", "Verwacklungen reduzieren", "enhance", 14},
    {"MP_calcPixelKernelRGBSharpen", "Verwacklungen reduzieren (Farbe)", "enhance", 14},
    {"MP_calcPixelDeNoiseLumUHD", "Entrauschen Luminance (UHD)", "enhance", 14},
    {"MP_calcPixelDeNoiseLumU2HD", "Entrauschen Luminance (U2HD)", "enhance", 14},
    {"MP_calcPixelDeNoiseGapfill", "Entrauschen (Gap Fill)", "enhance", 14},
    {"MP_calcPixelDeNoiseRecover", "Details restaurieren", "enhance", 14},
    {"MP_calcPixelDitherFS", "Dither (Floyd Steinberg)", "enhance", 14},
    {"MP_calcPixelDeNoiseFlatten", "Entrauschen (Flächen glätten)", "enhance", 14},
    {"MP_calcPixelColorEnhance", "Farbton Kantenverstärker", "enhance", 14},
    {"MP_calcPixelGradientSoften", "Entrauschen (soften)", "enhance", 14},
    {"MP_calcPixelGradientHDSharpen", "Schärfen HD Gradient", "enhance", 14},
    {"MP_calcPixelHDSharpen", "Schärfen Chrominance (HD)", "enhance", 14},
    {"MP_calcPixelUHDLumSharpen", "Schärfen Luminance (UHD)", "enhance", 14},
    {"MP_calcPixelU2HDLumSharpen", "Schärfen Luminance (U2HD)", "enhance", 14},
    {"MP_calcPixelDeNoiseAverage", "Entrauschen", "enhance", 14},
    {"MP_calcPixelDeNoiseMedian", "Entrauschen (Median)", "enhance", 14},
    {"MP_calcPixelDeNoiseVariance", "Entrauschen (Varianz)", "enhance", 14},
    {"MP_calcPixelDeNoiseIterative", "Entrauschen (Iterativ)", "enhance", 14},
    {"MP_calcPixelDeNoiseHD", "Entrauschen Chrominance (HD)", "enhance", 14},
    {"MP_calcPixelDeNoiseUHD", "Entrauschen Chrominance (UHD)", "enhance", 14},
    {"MP_calcPixelDeNoiseU2HD", "Entrauschen Chrominance (U2HD)", "enhance", 14},
    {"MP_calcPixelDeNoiseLumHD", "Entrauschen Luminance (HD)", "enhance", 14},
    {"MP_calcPixelDeNoiseLumIterHD", "Entrauschen Luminance (HD iter)", "enhance", 14},
    {"MP_calcPixelRemoveArtifacts", "Artefakte reduzieren", "enhance", 14},
    {"MP_calcPixelDirSharpen", "Bewegungsunschärfe reduzieren", "enhance", 14},
    {"MP_calcPixelDoppler", "Doppler", "enhance", 14},
    {"MP_calcPixelStretch", "Streckung", "geometry", 0},
    {"MP_calcPixelHorMirror", "Spiegelung links-rechts", "geometry", 0},
    {"MP_calcPixelVerMirror", "Spiegelung oben-unten", "geometry", 0},
    {"MP_calcPixelHorizon", "Horizont ausrichten", "geometry", 0},
    {"MP_calcPixelRotate", "Drehung", "geometry", 0},
    {"MP_calcPixelAddFrame", "Motiv verkleinern", "geometry", 0},
    {"MP_calcPixelPerspective", "Perspektive korrigieren", "geometry", 0},
    {"MP_calcPixelLensCorrection", "Linsenkorrektur", "geometry", 0},
    {"MP_calcPixelScissor", "Scheren", "geometry", 14},
    {"MP_calcPixelOffset", "Offset", "geometry", 14},
    {"MP_calcPixelTrapez", "Trapez entzerren", "geometry", 14},
    {"MP_calcPixelDissolve", "Aufloesen", "geometry", 14},
    {"MP_calcPixelMagnet", "Magnet", "geometry", 14},
    {"MP_calcPixelChromaticMove", "Chromatische Verschiebung", "geometry", 14},
    {"MP_calcPixelAirbag", "Airbag", "geometry", 14},
    {"MP_calcPixelGlasStruct", "Glasscheibe", "geometry", 14},
    {"MP_calcPixelTwirl", "Verwirbeln", "geometry", 14},
    {"MP_calcPixelSoftAstroDetail", "Klarheit", "exposure", 0},
    {"MP_calcPixelBalanceShadowLight", "Normalisieren", "exposure", 0},
    {"MP_calcPixelReduceFog", "Nebel reduzieren", "exposure", 0},
    {"MP_calcPixelHighlightRecover", "Spitzlichter wiederherstellen", "exposure", 0},
    {"MP_calcPixelBWcorrection", "Weißkorrektur", "exposure", 0},
    {"MP_calcPixelTiltGamma", "Helligkeitsverlauf", "exposure", 0},
    {"MP_calcPixelSoftDetail", "Weiche Details", "exposure", 0},
    {"MP_calcPixelSoftBorderlight", "Randlicht-Verteilung", "exposure", 0},
    {"MP_calcPixelDynamicLuminance", "Dynamische Helligkeit", "exposure", 0},
    {"MP_calcPixelautomaticbwpoint", "automatischer Schwarz/Weißpunkt", "exposure", 0},
    {"MP_calcPixelWeighedBW", "gewogener Schwarz/Weißpunkt", "exposure", 0},
    {"MP_calcPixelBasicTools", "Helligkeit Kontrast Gamma", "exposure", 0},
    {"MP_calcPixelHistogramEqualize", "Histogramm Abgleich", "exposure", 0},
    {"MP_calcPixelLightShadow", "Licht/Schatten anpassen", "exposure", 0},
    {"MP_calcPixelmanualbwpoint", "manueller Schwarz/Weißpunkt", "exposure", 0},
    {"MP_calcPixelVignette", "Vignettierung", "exposure", 0},
    {"MP_calcPixelGradationLagrange", "Gradationskurve", "exposure", 0},
    {"MP_calcPixelGreyscale", "Graustufenumwandlung", "exposure", 0},
    {"MP_calcPixelAddGrain", "Körnung hinzufügen", "exposure", 0},
    {"MP_calcPixelFractalGrain", "Fraktales_Korn", "exposure", 0},
    {"MP_calcPixelAnalogGrain", "Analoges_Korn", "exposure", 0},
    {"MP_calcPixelBleachBypass", "Bleach Bypass", "exposure", 0},
    {"MP_calcPixelVeilingGlare", "Veiling Glare", "exposure", 0},
    {"MP_calcPixelLocalContrast", "Local Contrast", "exposure", 0},
    {"MP_calcPixelCenterLight", "Zentrum belichten", "exposure", 0},
    {"MP_calcPixelSoftContrast", "Weicher Kontrast", "exposure", 0},
    {"MP_calcPixelAging", "Alterung", "exposure", 0},
    {"MP_calcPixelStructureWave", "Struktur (Wellen)", "exposure", 4},
    {"MP_calcPixelStructureLinen", "Struktur (Leinen)", "exposure", 4},
    {"MP_calcPixelReduceVignette", "Randschatten ausgleichen", "exposure", 14},
    {"MP_calcPixelExposureValue", "Belichtung einstellen", "exposure", 14},
    {"MP_calcPixelMaskLocalContrast", "Local Contrast (Mask)", "exposure", 14},
    {"MP_calcPixelLuminanceContrast", "Luminanz Kontrast", "exposure", 14},
    {"MP_calcPixelFlattenLuminance", "Helligkeit ebnen", "exposure", 14},
    {"MP_calcPixelSoftContour", "Weiche Kontur", "exposure", 14},
    {"MP_calcPixelLightTuner", "Lichttuner", "exposure", 14},
    {"MP_calcPixelpercentbwpoint", "Percentile justieren", "exposure", 14},
    {"MP_calcPixelLogGradationLagrange", "Gradationskurve (logarithm.)", "exposure", 14},
    {"MP_calcPixelAdjustLuminance", "Tonwerte justieren", "exposure", 14},
    {"MP_calcPixelFractalHSVGrain", "Fraktales_Korn (HSV)", "exposure", 14},
    {"MP_calcPixelFractalHSLGrain", "Fraktales_Korn (HSL)", "exposure", 14},
    {"MP_calcPixelAnalogHSVGrain", "Analoges_Korn (HSV)", "exposure", 14},
    {"MP_calcPixelAnalogHSLGrain", "Analoges_Korn (HSL)", "exposure", 14},
    {"MP_calcPixelLocalContour", "Local Contour", "exposure", 14},
    {"MP_calcPixelStructureTone", "Struktur (Tonung)", "exposure", 14},
    {"MP_calcPixelStructureDust", "Struktur (Staub)", "exposure", 14},
    {"MP_calcPixelStructureLight", "Struktur (Licht)", "exposure", 14},
    {"MP_calcPixelStructureDouble", "Struktur (Doppelbelichtung)", "exposure", 14},
    {"MP_calcPixelStructureProjection", "Struktur (Projektion)", "exposure", 14},
    {"MP_calcPixelStructureVignette", "Struktur (Vignette)", "exposure", 14},
    {"MP_calcPixelStructureCloth", "Struktur (Stoffe)", "exposure", 14},
    {"MP_calcPixelStructureCrack", "Struktur (Risse)", "exposure", 14},
    {"MP_calcPixelStructureStone", "Struktur (Stein)", "exposure", 14},
    {"MP_calcPixelStructurePaper", "Struktur (Papier)", "exposure", 14},
    {"MP_calcPixelStructureMetal", "Struktur (Metalle)", "exposure", 14},
    {"MP_calcPixelStructurePuzzle", "Struktur (Puzzle)", "exposure", 14},
    {"MP_calcPixelBlackWhite", "Schwarz-Weiß", "exposure", 14},
    {"MP_calcPixelHalftone", "Halftone", "exposure", 14},
    {"MP_calcPixelBalanceRGBShadowLight", "Normalisieren (RGB)", "color", 0},
    {"MP_calcPixelColorVibrance", "Farbdynamik", "color", 0},
    {"MP_calcPixelSmartColorVibrance", "Farbdynamik (Smart)", "color", 0},
    {"MP_calcPixelChromaticZoom", "Chromatische Korrektur", "color", 0},
    {"MP_calcPixelColorGradation", "Farbkanal Gradation", "color", 0},
    {"MP_calcPixelColorFilter", "Farbfilter", "color", 0},
    {"MP_calcPixelChromaticAberration", "chromatische Aberrationen korrigieren", "color", 0},
    {"MP_calcPixelColorIntensity", "Farbleuchtkraft", "color", 0},
    {"MP_calcPixelColorMix", "Farbton hinzumischen", "color", 0},
    {"MP_calcPixelColorTemperature", "Farbtemperatur", "color", 0},
    {"MP_calcPixelHSL", "Farbton Sättigung Belichtung", "color", 0},
    {"MP_calcPixelRYBHSL", "Farbton Sättigung Belichtung (RYB)", "color", 0},
    {"MP_calcPixelHueShift", "Farbtöne anpassen", "color", 0},
    {"MP_calcPixelHueExpose", "Farbtöne belichten", "color", 0},
    {"MP_calcPixelColorLightShadow", "Licht/Schatten färben", "color", 0},
    {"MP_calcPixelNegative", "Negativ", "color", 0},
    {"MP_calcPixelWhitebalance", "manueller Weißabgleich", "color", 0},
    {"MP_calcPixelColorBalance", "Farbbalance", "color", 0},
    {"MP_calcPixelSepia", "Sepia Tönung", "color", 0},
    {"MP_calcPixelColorPalette", "Farbpalette", "color", 0},
    {"MP_calcPixelTiltColor", "Farbverlauf", "color", 0},
    {"MP_calcPixelColorContrast", "Color Contrast", "color", 0},
    {"MP_calcPixelPastell", "Pastellfarben", "color", 0},
    {"MP_calcPixelHWMotiv", "Motive (Halloween)", "color", 4},
    {"MP_calcPixelFlags", "Flaggen", "color", 4},
    {"MP_calcPixelMotiv", "Motive (Fußball)", "color", 4},
    {"MP_calcPixelColorHarmonic", "Farbschema", "color", 14},
    {"MP_calcPixelColorAHarmonic", "Farbschema A", "color", 14},
    {"MP_calcPixelColorBHarmonic", "Farbschema B", "color", 14},
    {"MP_calcPixelColorCHarmonic", "Farbschema C", "color", 14},
    {"MP_calcPixelColorDHarmonic", "Farbschema D", "color", 14},
    {"MP_calcPixelAutoRGBTransform", "RGB Transformation (autom.)", "color", 14},
    {"MP_calcPixelRGBTransform", "RGB Transformation", "color", 14},
    {"MP_calcPixelToneCalibrate", "Farbwert kalibrieren", "color", 14},
    {"MP_calcPixelAdjustHSL", "Farbton korrigieren", "color", 14},
    {"MP_calcPixelBalanceChroma", "Chrominanz ausgleichen", "color", 14},
    {"MP_calcPixelLogColorGradation", "Farbkanal Gradation (logarithm.)", "color", 14},
    {"MP_calcPixelWeighedRGB", "gewogene Farbkanäle", "color", 14},
    {"MP_calcPixelColorExchange", "Farbkanäle mischen", "color", 14},
    {"MP_calcPixelStyleLowKey", "Fotostil: Low-Key", "color", 14},
    {"MP_calcPixelStyleHighKey", "Fotostil: High-Key", "color", 14},
    {"MP_calcPixelStyleCross", "Fotostil: Cross-Entwicklung", "color", 14},
    {"MP_calcPixelStyleIndianSummer", "Fotostil: Indian Summer", "color", 14},
    {"MP_calcPixelStyleInfrared", "Fotostil: Infrarot", "color", 14},
    {"MP_calcPixelStyleLithPrint", "Fotostil: Lith-Print", "color", 14},
    {"MP_calcPixelStyleButtercream", "Fotostil: Buttercream", "color", 14},
    {"MP_calcPixelStyleHolga", "Fotostil: Holga", "color", 14},
    {"MP_calcPixelStyleOrton", "Fotostil: Orton", "color", 14},
    {"MP_calcPixelStyleLomo", "Fotostil: Lomo", "color", 14},
    {"MP_calcPixelStyleDragan", "Fotostil: Dragan", "color", 14},
    {"MP_calcPixelOriginalBlend", "Originalbild einblenden", "color", 14},
    {"MP_calcPixelLocalWhitebalance", "automatischer lokaler Weißabgleich", "color", 14},
    {"MP_calcPixelGammaColor", "Farbkanal Gamma", "color", 14},
    {"MP_calcPixelColorTint", "graue Tinte", "color", 14},
    {"MP_calcPixelAddReflector", "Foto-Reflektor", "color", 14},
    {"MP_calcPixelC64", "C64 Farben", "color", 14},
    {"MP_calcPixelDaytime", "Tageszeit", "color", 14},
    {"MP_calcPixelYeartime", "Jahreszeit", "color", 14},
    {"MP_calcPixelRedEyes", "Rote Augen", "color", 14},
    {"MP_calcPixelPolfilter", "Polfilter", "color", 14},
    {"MP_calcPixelManualRGBpoint", "manueller RGB-Punkt", "color", 14},
    {"MP_calcPixelHorBlur", "horizontale Weichzeichnung", "smooth", 0},
    {"MP_calcPixelVerBlur", "vertikale Weichzeichnung", "smooth", 0},
    {"MP_calcPixelNeonLight", "Neon Leuchten", "smooth", 0},
    {"MP_calcPixelImageBloom", "Bildleuchten", "smooth", 0},
    {"MP_calcPixelImageSmooth", "kantenerhaltende Weichzeichnung", "smooth", 0},
    {"MP_calcPixelGaussSmooth", "Gauss-Weichzeichnung", "smooth", 0},
    {"MP_calcPixelGaussSaturationSmooth", "Gauss-Weichzeichnung (Farbe)", "smooth", 0},
    {"MP_calcPixelGaussAura", "Aura", "smooth", 0},
    {"MP_calcPixelColorSmooth", "Farbton Weichzeichnung", "smooth", 0},
    {"MP_calcPixelWarp", "Warp", "smooth", 0},
    {"MP_calcPixelSoftRGBContrast", "Intensives Leuchten", "smooth", 0},
    {"MP_calcPixelFluidKirlian", "Verflüssigen", "smooth", 14},
    {"MP_calcPixelSoftKirlian", "Kirlian Weichzeichnung", "smooth", 14},
    {"MP_calcPixelKirlian", "Kirlian Leuchten", "smooth", 14},
    {"MP_calcPixelChannelSmooth", "Farbkanal Weichzeichnung", "smooth", 14},
    {"MP_calcPixelRadialBlur", "Kreis-Weichzeichnung", "smooth", 14},
    {"MP_calcPixelFocus", "Fokus", "smooth", 14},
    {"MP_calcPixelBokehBlur", "Bokeh", "smooth", 14},
    {"MP_calcPixelBokehLight", "Licht-Bokeh", "smooth", 14},
    {"MP_calcPixelDirBlur", "gerichtete Weichzeichnung", "smooth", 14},
    {"MP_calcPixelReflection", "Spiegelung", "artwork", 0},
    {"MP_calcPixelColorSolarize", "Solarize", "artwork", 0},
    {"MP_calcPixelBorder", "Rahmen", "artwork", 0},
    {"MP_calcPixel3dstereo", "3D-Anaglyph", "artwork", 0},
    {"MP_calcPixel3dfocallength", "3D-Brennweite/Drehung", "artwork", 0},
    {"MP_calcPixel3dlight", "3D-Licht", "artwork", 0},
    {"MP_calcPixel3ddepthfog", "3D-Tiefennebel", "artwork", 0},
    {"MP_calcPixel3drotation", "3D-Rotation", "artwork", 0},
    {"MP_calcPixel3ddof", "3D-DepthOfField", "artwork", 0},
    {"MP_calcPixelColorPencilPaint", "Buntstiftzeichnung", "artwork", 4},
    {"MP_calcPixelPointilize", "Abstrakte Malerei", "artwork", 14},
    {"MP_calcPixelKaleidoskop", "Kaleidoskop", "artwork", 14},
    {"MP_calcPixelOrnament", "Ornament", "artwork", 14},
    {"MP_calcPixelPolygonize", "Polygonize", "artwork", 14},
    {"MP_calcPixelFaultExposure", "Belichtungsfehler", "artwork", 14},
    {"MP_calcPixelLightWindow", "Lichtfenster", "artwork", 14},
    {"MP_calcPixelLightBorder", "Lichtrahmen", "artwork", 14},
    {"MP_calcPixelThemeMosaik", "Foto Themen-Mosaik", "artwork", 14},
    {"MP_calcPixelFotoMosaik", "Foto Mosaik", "artwork", 14},
    {"MP_calcPixelChalkPaint", "Kreidezeichnung", "artwork", 14},
    {"MP_calcPixelFlash", "Blitz", "artwork", 14},
    {"MP_calcPixelFire", "Feuer", "artwork", 14},
    {"MP_calcPixelSmoke", "Rauch", "artwork", 14},
    {"MP_calcPixelPaintbrush", "Pinselstriche", "artwork", 14},
    {"MP_calcPixelAquaPaintbrush", "Pinselstriche (Aquarell)", "artwork", 14},
    {"MP_calcPixelHatching", "Schraffur", "artwork", 14},
    {"MP_calcPixelLightPaint", "Lichtzeichnung", "artwork", 14},
    {"MP_calcPixelOilpaint", "Gemälde", "artwork", 14},
    {"MP_calcPixelArtworkEnhance", "künstlerischer Kantenverstärker", "artwork", 14},
    {"MP_calcPixelWaxPaint", "Wachsbild", "artwork", 14},
    {"MP_calcPixelSoftRelief", "Weiches Relief", "artwork", 14},
    {"MP_calcPixelPlastics", "Folie", "artwork", 14},
    {"MP_calcPixelComicPaint", "Comic-Stil", "artwork", 14},
    {"MP_calcPixelPencilPaint", "Bleistiftzeichnung", "artwork", 14},
    {"MP_calcPixelTiltShift", "Tilt Shift", "artwork", 14},
    {"MP_calcPixelPosterize", "Posterize", "artwork", 14},
    {"MP_calcPixelUnderWater", "Unter Wasser", "artwork", 14},
    {"MP_calcPixelWaveDistort", "Wave Distort", "artwork", 14},
    {"MP_calcPixelStructureFilmframe", "Struktur (Filmrahmen)", "artwork", 14},
    {"MP_calcPixelSinCity", "Sin City", "artwork", 14},
    {"MP_calcPixelInvSinCity", "Sin City Invers", "artwork", 14},
    {"MP_calcPixelTiltFog", "Nebel", "artwork", 14},
    {"MP_calcPixelStars", "Sternenhimmel", "artwork", 14},
    {"MP_calcPixelMoon", "Mond", "artwork", 14},
    {"MP_calcPixelCubify", "Würfel", "artwork", 14},
    {"MP_calcPixelLensFlare", "Linsenreflexion", "artwork", 14},
    {"MP_calcPixelLensGlow", "Lichtschein", "artwork", 14},
    {"MP_calcPixelRain", "Regen", "artwork", 14},
    {"MP_calcPixelRegenbogen", "Regenbogen", "artwork", 14},
    {"MP_calcPixelBubble", "Bubble-Tea", "artwork", 14},
    {"MP_calcPixelPainting", "Pinselzeichnung", "artwork", 14},
    {"MP_calcPixelOelbild", "Barock Gemälde", "artwork", 14},
    {"MP_calcPixelMandelbrot", "Mandelbrot", "artwork", 14},
    {"MP_calcPixelSnow", "Schnee", "artwork", 14},
    {"MP_calcPixelAirBubbles", "Luftblasen", "artwork", 14},
    {"MP_calcPixelSoapBubbles", "Seifenblasen", "artwork", 14},
    {"MP_calcPixelPolarLight", "Polarlicht", "artwork", 14},
    {"MP_calcPixelPopart", "Pop-Art", "artwork", 14},
    {"MP_calcPixelRybPopart", "Pop-Art RYB", "artwork", 14},
    {"MP_calcPixelPsycho", "Psychedelic", "artwork", 14},
    {"MP_calcPixelRybPsycho", "Psychedelic RYB", "artwork", 14},
    {"MP_calcPixel3dshowz", "3D-Depthmap", "artwork", 14},
    {"MP_calcPixel3draytrace", "3D-Raytrace", "artwork", 14},
    {"MP_calcPixel3dstructure", "3D-Struktur", "artwork", 14},
    {"MP_calcPixel3dsnowcover", "3D-Schneedecke", "artwork", 14},
};

// Returns the raw bytes, without text mode or decoding, so that comparisons are byte for byte and
// see line endings as well. If the file can't be opened the test is marked as failed and an empty
// array comes back, which then also fails the caller's comparison.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // An ASSERT macro can't stand here: it returns without a value, and this function has to
    // return one. EXPECT records the failure with the path and lets the function go on.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Builds a path into the source tree from a directory fixed at compile time, so the tests find the
// committed files whatever the working directory is. The macro has to be a string literal, since
// it is joined with "/" by the compiler.
QString Source(const char* relative)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/") + QLatin1String(relative);
}

// The embedded file, element by element.
QVector<QDomElement> EmbeddedEntries()
{
    // Parses the XML directly and does not go through the reader's operators. That way the tests
    // also see entries the reader skips and attributes in their original text form.
    QDomDocument doc;
    QFile f(QStringLiteral(CATALOGUE_EMBEDDED_PATH));
    // Must come before the open below, because the path can't be found until the resource is
    // registered. Creating the QFile earlier does no harm, as it doesn't touch the file until
    // open. The catalogue object is a temporary and its contents are dropped.
    COperatorCatalogue().ReadEmbedded();  // registers the resource
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(doc.setContent(f.readAll()));
    QVector<QDomElement> out;
    // Finds the elements at any depth and in document order. Nesting inside groups therefore makes
    // no difference, and index i of the result can be matched with row i of the expected list.
    const QDomNodeList list = doc.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < list.size(); ++i)
        out.append(list.at(i).toElement());
    // Comes back empty if opening or parsing failed. Tests that merely loop over the result would
    // then check nothing inside the loop, which is why several of them also compare a total.
    return out;
}

// Searches linearly for an exact kernel name and gives the first match, or null if the reader did
// not accept such an entry. Callers check for null with ASSERT_TRUE before they use the result.
// The pointer leads into the catalogue's own list, so the catalogue must outlive it and must not
// be read anew meanwhile.
const SCatalogueOperator* Find(const COperatorCatalogue& cat, const QString& kernel)
{
    for (const SCatalogueOperator& op : cat.Operators())
        if (op.record.strKernel == kernel)
            return &op;
    return nullptr;
}

// The expected values of one slider, in the order in which the tests write them as brace lists.
// Reordering the members would silently change the meaning of those lists where neighbours have
// the same type, such as low and high.
struct SliderText
{
    const char* name;
    // The label for the low end. An empty string and a single blank are different values here:
    // "ISO" expects "" while "Maske invertieren" expects " ".
    const char* low;
    const char* high;
    const char* unit;
    // The whole-number limits of the slider, compared exactly as the reader stores them.
    int min, max;
    // Not in the units of min and max: "Radius" runs from 1 to 500 but has the default 0.5, and
    // "Typ" runs from 900 to 917 with the default 0.0.
    double def;
};

// Compares one parameter of the reader with its expected texts and numbers. The checks don't stop
// at the first difference, so one run shows every field that is off, and most messages carry the
// slider's name because several sliders are checked in a row.
void ExpectSlider(const SCatalogueParameter& p, const SliderText& s)
{
    // The type comes first, since the slider fields say little about a parameter of another kind.
    EXPECT_EQ(p.eType, eSLIDER);
    EXPECT_EQ(p.strName, QString::fromUtf8(s.name));
    EXPECT_EQ(p.strLow, QString::fromUtf8(s.low)) << s.name;
    EXPECT_EQ(p.strHigh, QString::fromUtf8(s.high)) << s.name;
    EXPECT_EQ(p.strUnit, QString::fromUtf8(s.unit)) << s.name;
    EXPECT_EQ(p.iMin, s.min) << s.name;
    EXPECT_EQ(p.iMax, s.max) << s.name;
    // Allows the tiny rounding difference that turning decimal text such as 0.251 into a double
    // can bring, but no real deviation.
    EXPECT_DOUBLE_EQ(p.dDefault, s.def) << s.name;
}

}  // namespace

// Ties three things together: the text table, the committed XML and the embedded resource. The XML
// is generated afresh in memory and both others must equal it byte for byte, so an edit to the
// table without regenerating fails at the first comparison, and a hand edit of the XML fails there
// too.
TEST(EmbeddedCatalogue, IsGeneratedFromItsTable)
{
    QByteArray xml;
    QString error;
    // Fatal, because without generated XML the comparisons below would only repeat the same
    // failure. The message is the generator's own error text.
    ASSERT_TRUE(MakeOperatorCatalogueXml(QString::fromUtf8(ReadFile(Source("resources/operators/ppoperators_table.txt"))),
                                         &xml, &error))
        << error.toStdString();
    // Comparing inside EXPECT_TRUE keeps a failure short: it prints the hint and not the two
    // complete files.
    EXPECT_TRUE(xml == ReadFile(Source("resources/operators/PPOperators.xml")))
        << "run make_ppoperators after editing the table";
    // The resource is the committed file.
    COperatorCatalogue().ReadEmbedded();
    // Catches a binary whose resource was built from other contents than the generated XML.
    // ReadFile can open the resource path only because ReadEmbedded has just registered it.
    EXPECT_TRUE(xml == ReadFile(QStringLiteral(CATALOGUE_EMBEDDED_PATH)));
}

// Feeds the generator small tables that are each wrong in some way. A refusal must show in two
// ways: the return value is false, and the error text tells the line.
TEST(EmbeddedCatalogue, GeneratorRefusesMalformedEntries)
{
    // After the operator without a group come: a kernel lacking the MP_calcPixel prefix, geometry
    // ahead of combo, an unknown type, a kernel used twice, a slider placed after a color, an
    // attribute value without quotes, and too many parameters. The last table has ten sliders plus
    // combo and geometry, which makes 12 where 11 are allowed.
    const char* bad[] = {
        "operator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n  combo\n  geometry\n",  // before a group
        "group G\noperator kernel=\"A\" name=\"A\" type=\"color\"\n  combo\n  geometry\n",
        "group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n  geometry\n  combo\n",
        "group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"colour\"\n  combo\n  geometry\n",
        "group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n  combo\n  geometry\n"
        "operator kernel=\"MP_calcPixelA\" name=\"B\" type=\"color\"\n  combo\n  geometry\n",
        "group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n  color r=\"1\"\n  slider\n  combo\n  geometry\n",
        "group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n  slider name=A\n  combo\n  geometry\n",
        "group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n" 
        "  slider\n  slider\n  slider\n  slider\n  slider\n  slider\n  slider\n  slider\n  slider\n  slider\n  combo\n  geometry\n",
    };
    // The strings are created anew for each table, so an error text left by one case can't satisfy
    // the check of the next.
    for (const char* table : bad)
    {
        QByteArray xml;
        QString error;
        // The table itself is the message, which shows at once which of the cases was wrongly
        // accepted.
        EXPECT_FALSE(MakeOperatorCatalogueXml(QString::fromUtf8(table), &xml, &error)) << table;
        // Only the start of the message is fixed. The wording after it, and the line number, can
        // change without breaking the test.
        EXPECT_TRUE(error.startsWith(QStringLiteral("line "))) << error.toStdString();
    }
}

// Compares the embedded XML with the expected rows one by one, then checks the shape of each
// entry's parameters, and finally holds the kernels against the dispatcher's table.
TEST(EmbeddedCatalogue, ListsEveryEntryInFileOrder)
{
    const QVector<QDomElement> entries = EmbeddedEntries();
    const int n = int(std::size(kEntries));
    // Fatal, because the loop uses one index for both lists and would run past the end of the
    // shorter one. It also means that an entry missing from the file shows up as a wrong count and
    // not as a long run of shifted rows.
    ASSERT_EQ(entries.size(), n);
    QSet<QString> kernels;
    for (int i = 0; i < n; ++i)
    {
        const QDomElement& e = entries[i];
        const Expected& x = kEntries[i];
        // The message gives the index and not the kernel, since the kernel is the very thing in
        // doubt here. The checks after it can name the kernel of the row.
        EXPECT_EQ(e.attribute("kernel"), QLatin1String(x.kernel)) << i;
        EXPECT_EQ(e.attribute("name"), QString::fromUtf8(x.name)) << x.kernel;
        EXPECT_EQ(e.attribute("type"), QLatin1String(x.type)) << x.kernel;
        EXPECT_EQ(e.attribute("version"), QString::number(x.version)) << x.kernel;
        // Applies to the operator elements: each is visible, those with version 4 or 14 included.
        // Hidden parameters inside an entry are a separate matter and are counted in
        // ElementCounts.
        EXPECT_EQ(e.attribute("visible"), QStringLiteral("1")) << x.kernel;
        kernels.insert(e.attribute("kernel"));

        // Parameter elements: direct children, at most 11, version "0", one combo and one geometry last.
        QStringList kinds;
        // Steps through the direct child elements alone. Text and comments in between are passed
        // over, and anything nested deeper is not counted as a parameter.
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        {
            kinds << c.tagName();
            EXPECT_EQ(c.attribute("version"), QStringLiteral("0")) << x.kernel;
        }
        // Two is the least an entry can have, as combo and geometry are required. "Maske
        // entfernen" is such an entry.
        EXPECT_GE(kinds.size(), 2) << x.kernel;
        EXPECT_LE(kinds.size(), COperatorCatalogue::kMaxParameters) << x.kernel;
        // Fixes combo as last but one and geometry as last. The reader's list has them the other
        // way round, at the front: FullEntries expects them at index 0 and 1.
        EXPECT_EQ(kinds.mid(kinds.size() - 2), (QStringList{"combo", "geometry"})) << x.kernel;
        // The check above would still pass with a second combo or geometry earlier in the entry.
        // The two counts rule that out.
        EXPECT_EQ(kinds.count("combo"), 1) << x.kernel;
        EXPECT_EQ(kinds.count("geometry"), 1) << x.kernel;
    }
    // The set drops duplicates, so it reaches n only if no kernel occurs twice in the file.
    EXPECT_EQ(kernels.size(), n);

    // Every dispatcher kernel of the list has its entry; the uncatalogued ones have none.
    QSet<QString> listed;
    for (const Expected& x : kEntries)
        listed.insert(QLatin1String(x.kernel));
    // Counts the dispatcher kernels that also stand in the expected rows. The loop skips names it
    // doesn't find there, so without this counter it would pass with nothing checked if the two
    // tables no longer shared their names.
    int inTable = 0;
    for (int i = 0; i < MP_KERNEL_DISPATCH_COUNT; ++i)
        if (listed.contains(QLatin1String(g_MP_KernelTable[i].name)))
        {
            ++inTable;
            EXPECT_TRUE(kernels.contains(QLatin1String(g_MP_KernelTable[i].name))) << g_MP_KernelTable[i].name;
        }
    // A lower bound and not an exact number, so the dispatcher table can change a little without
    // touching this test. It has to stay below the 299 expected rows.
    EXPECT_GT(inTable, 250);
    // These two kernels must stay without an entry. Adding one to the catalogue calls for a change
    // here as well as a new row.
    EXPECT_FALSE(kernels.contains(QStringLiteral("MP_calcPixelTMmeandiff")));
    EXPECT_FALSE(kernels.contains(QStringLiteral("MP_calcPixelSigmoidColor")));
}

// Element counts of the file: what the accepted entries hold and which
// elements are hidden.
TEST(EmbeddedCatalogue, ElementCounts)
{
    // Counts by tag name. The first access to a tag creates its counter with 0, so tags never met
    // don't appear in the maps at all, which matters for the comparisons at the end.
    QMap<QString, int> accepted;
    // Covers all entries, accepted or not, while the map above covers accepted ones only. Its
    // numbers are therefore not a part of the accepted numbers.
    QMap<QString, int> hidden;
    QStringList textures;
    int acceptedEntries = 0;
    for (const QDomElement& e : EmbeddedEntries())
    {
        // Applies the reader's own rule, version 0 exactly, to the raw XML. The total can thus be
        // compared with what the reader reports in ReaderTakesTheVersionZeroEntriesInBlocks.
        const bool isAccepted = e.attribute("version") == QLatin1String("0");
        acceptedEntries += isAccepted;
        int n = 0;
        // The counter n is raised in the loop header, so it also advances for children that leave
        // the body through continue.
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement(), ++n)
        {
            // Stands before the version check on purpose: hidden elements are counted in skipped
            // entries too. An attribute that is neither "0" nor "1", or is missing, fails here.
            if (c.attribute("visible") == QLatin1String("0"))
                ++hidden[c.tagName()];
            else
                EXPECT_EQ(c.attribute("visible"), QStringLiteral("1"));
            if (!isAccepted)
                continue;
            // Includes hidden elements. The two hidden parameters of "Maske entfernen" add one
            // combo and one geometry to these totals.
            ++accepted[c.tagName()];
            if (c.attribute("hastexture") == QLatin1String("1"))
                textures << e.attribute("name");
        }
        // Tighter than the general limit of 11 per entry: the accepted entries get by with ten
        // elements, combo and geometry included.
        if (isAccepted)
            EXPECT_LE(n, 10) << e.attribute("kernel").toStdString();
    }
    EXPECT_EQ(acceptedEntries, 114);
    // One combo and one geometry for each of the 114 accepted entries, and 618 elements in all.
    // The maps are compared as a whole, so an element of a kind not named here fails the test even
    // if the other numbers are right.
    const QMap<QString, int> expectAccepted = {{"slider", 307}, {"combo", 114}, {"geometry", 114}, {"spline", 48},
                                               {"position", 16}, {"color", 14},  {"line", 5}};
    EXPECT_EQ(accepted, expectAccepted);
    const QMap<QString, int> expectHidden = {{"slider", 36}, {"combo", 20}, {"geometry", 20}, {"spline", 2}};
    EXPECT_EQ(hidden, expectHidden);
    // Filled in file order, so the exposure entry stands before the artwork entry. The names are
    // the display names, and "Analoges_Korn" is the entry whose slider FullEntries checks for its
    // texture flag.
    EXPECT_EQ(textures, (QStringList{"Analoges_Korn", "3D-DepthOfField"}));
}

// Lists the few entries whose flags differ from "0" and requires "0" of all others. A flag set by
// mistake on some other entry is caught just like one that got lost.
TEST(EmbeddedCatalogue, FlagsOutsideTheDefaults)
{
    // Values are compared as text, not as numbers. The "00" of MP_calcPixelTiltShift is therefore
    // different from the default "0", and writing it with one digit would fail.
    const QMap<QString, QString> precalc = {{"MP_calcPixelColorPencilPaint", "95"},
                                            {"MP_calcPixelComicPaint", "95"},
                                            {"MP_calcPixelPencilPaint", "95"},
                                            {"MP_calcPixelTiltShift", "00"}};
    // Of these three, MP_calcPixelWhitebalance alone has version 0, so it is the one whose flag
    // can be seen through the reader. FullEntries does so with bCalcBW.
    const QSet<QString> calcBW = {"MP_calcPixelWhitebalance", "MP_calcPixelLightTuner", "MP_calcPixelPlastics"};
    for (const QDomElement& e : EmbeddedEntries())
    {
        const QString k = e.attribute("kernel");
        EXPECT_EQ(e.attribute("calcGradation"), k == "MP_calcPixelTMfattal" ? "1" : "0") << k.toStdString();
        EXPECT_EQ(e.attribute("readBWpoint"), k == "MP_calcPixelautomaticbwpoint" ? "1" : "0") << k.toStdString();
        EXPECT_EQ(e.attribute("calcBW"), calcBW.contains(k) ? "1" : "0") << k.toStdString();
        // A kernel that isn't in the map gets "0", which is how the default is demanded of the
        // rest.
        EXPECT_EQ(e.attribute("precalcSmooth"), precalc.value(k, "0")) << k.toStdString();
    }
}

// Panorama-safe entries read across the left and right edge or do not
// look at neighbours across it; the reader carries the flag.
TEST(EmbeddedCatalogue, PanoramaFlagsOfTheAcceptedEntries)
{
    COperatorCatalogue cat;
    cat.ReadEmbedded();
    int safe = 0;
    // The catalogue holds the accepted entries only, so 75 is out of 114 and the other 39 are not
    // panorama-safe. The total notices any change of a flag that isn't balanced by another, and
    // the cases below pin down single kernels.
    for (const SCatalogueOperator& op : cat.Operators())
        safe += op.bPano ? 1 : 0;
    EXPECT_EQ(safe, 75);
    // Sample kernels with the reason for their value. Whoever changes how a kernel treats the left
    // and right edge has to look at its flag in the table, and if that flips, at the total of 75
    // too.
    const struct
    {
        const char* kernel;
        bool pano;
    } cases[] = {
        {"MP_calcPixelHSL", true},              // per pixel
        {"MP_calcPixelNegative", true},         // per pixel
        {"MP_calcPixelErode", true},            // window wraps across the seam
        {"MP_calcPixelSoftAstroDetail", true},  // its blur wraps
        {"MP_calcPixelNeonLight", true},        // its glow wraps
        {"MP_calcPixelVerBlur", true},          // reads along columns only
        {"MP_calcPixelHorBlur", false},         // its blur repeats the edges
        {"MP_calcPixelGaussSmooth", false},     // likewise
        {"MP_calcPixelVignette", false},        // darkens the two edges
        {"MP_calcPixelTiltColor", false},       // a gradient across the picture
        {"MP_calcPixelSoftBorderlight", false}, // window cut at the edges
        {"MP_calcPixelHorMirror", false},
    };
    for (const auto& c : cases) {
        const SCatalogueOperator* op = Find(cat, c.kernel);
        // Fatal, since the next line follows the pointer. It fails if the kernel is misspelt here
        // or its entry no longer has version 0.
        ASSERT_TRUE(op) << c.kernel;
        EXPECT_EQ(op->bPano, c.pano) << c.kernel;
    }
}

// Every entry writes its ten operator attributes, "pano" included.
TEST(EmbeddedCatalogue, EveryEntryWritesAllTenAttributes)
{
    const char* const attributes[] = {"visible", "version", "pano", "name", "kernel",
                                      "type", "precalcSmooth", "readBWpoint", "calcBW", "calcGradation"};
    int entries = 0;
    for (const QDomElement& e : EmbeddedEntries())
    {
        ++entries;
        const std::string k = e.attribute("kernel").toStdString();
        // The number and the presence check below work together: ten attributes in total, and each
        // of these ten names present, leaves no room for an unknown extra one.
        EXPECT_EQ(e.attributes().count(), int(std::size(attributes))) << k;
        for (const char* a : attributes)
            EXPECT_TRUE(e.hasAttribute(QLatin1String(a))) << k << " lacks " << a;
        // Presence alone would accept an empty or misspelt value.
        EXPECT_TRUE(e.attribute("pano") == QLatin1String("0") || e.attribute("pano") == QLatin1String("1")) << k;
    }
    // Also guards the loop: if the file could not be read there would be no entries and none of
    // the checks above would have run.
    EXPECT_EQ(entries, 299);
    // The generator writes the default where the table gives none.
    QByteArray xml;
    QString error;
    // The smallest table that is accepted: a group, one operator with kernel, name and type, and
    // the two required parameters. The malformed tables of the refusal test are variations of it.
    ASSERT_TRUE(MakeOperatorCatalogueXml(
        QStringLiteral("group G\noperator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\"\n  combo\n  geometry\n"),
        &xml, &error))
        << error.toStdString();
    // Name, kernel and type come from the table and the other seven attributes are defaults:
    // visible is 1, the rest 0. The search text also fixes the order of the attributes. It ends
    // before the closing bracket, so what the generator writes after the last attribute is left
    // open.
    EXPECT_TRUE(xml.contains("<operator visible=\"1\" version=\"0\" pano=\"0\" name=\"A\" kernel=\"MP_calcPixelA\" "
                             "type=\"color\" precalcSmooth=\"0\" readBWpoint=\"0\" calcBW=\"0\" calcGradation=\"0\""))
        << xml.toStdString();
}

// Checks what the reader makes of the file: how many entries it sees and takes, the order of the
// types, and the display order, in which each type forms one block sorted by name.
TEST(EmbeddedCatalogue, ReaderTakesTheVersionZeroEntriesInBlocks)
{
    COperatorCatalogue cat;
    const SCatalogueReadStats stats = cat.ReadEmbedded();
    // Seen counts every entry of the file, and accepted those with version 0. The remaining 185
    // are skipped.
    EXPECT_EQ(stats.iSeen, 299);
    EXPECT_EQ(stats.iAccepted, 114);
    // The types in the order in which they first appear in the file. The blocks further down
    // follow the same order, with tonemapping left out.
    EXPECT_EQ(cat.Types(), (QStringList{"tonemapping", "ai", "mask", "enhance", "geometry", "exposure", "color", "smooth",
                                        "artwork"}));
    // The argument selects tonemapping or effects. The result holds indices into Operators(), not
    // operators, so each has to be looked up there.
    const QList<int> tm = cat.ListOrder(true);
    // Fatal, because the next line uses the first index.
    ASSERT_EQ(tm.size(), 1);
    EXPECT_EQ(cat.Operators()[tm[0]].record.strKernel, QStringLiteral("MP_calcPixelTMfattal"));

    const QList<int> effects = cat.ListOrder(false);
    // 113 effects and the single tonemapping entry make up the 114 accepted ones. It is fatal
    // because the nested loops below index this list without a check of their own.
    ASSERT_EQ(effects.size(), 113);
    // Type and length of each block. The lengths add up to 113, which keeps the running index
    // inside the list. If an entry of some type changes to version 0, its block and the totals of
    // this test have to grow together.
    const QList<QPair<QString, int>> blocks = {{"ai", 8},       {"mask", 16},    {"enhance", 11}, {"geometry", 8},
                                               {"exposure", 27}, {"color", 23},   {"smooth", 11},  {"artwork", 9}};
    // Runs on across the blocks while i restarts in each. The ai block covers positions 0 to 7,
    // mask 8 to 23, enhance 24 to 34, and so on up to artwork, which ends at 112.
    int at = 0;
    for (const auto& block : blocks)
    {
        for (int i = 0; i < block.second; ++i, ++at)
        {
            const SCatalogueOperator& op = cat.Operators()[effects[at]];
            EXPECT_EQ(op.strType, block.first) << at;
            // Compares the colours looked up through the two categories and not the categories
            // themselves, so two categories that share a colour would not be told apart.
            EXPECT_EQ(g_categoryColors[op.record.eType],
                      g_categoryColors[COperatorCatalogue::CategoryOf(block.first, -1)]);
            // The first entry of a block is left out, because names are sorted within a type only.
            // Case is ignored, but letters compare by character code: "Maske - Schatten" comes
            // before "Maske - Sättigung", since "c" has a lower code than "ä".
            if (i > 0)
                EXPECT_LE(cat.Operators()[effects[at - 1]].record.strName.toLower(), op.record.strName.toLower());
        }
    }
    // Version 0 exactly: none of the skipped entries got in.
    for (const Expected& x : kEntries)
        EXPECT_EQ(cat.Kernels().contains(QLatin1String(x.kernel)), x.version == 0) << x.kernel;
}

// Reads a handful of entries in full to see that each kind of parameter arrives with all its
// values. In the reader's list combo and geometry stand at index 0 and 1, and the entry's own
// parameters follow from index 2 in file order.
TEST(EmbeddedCatalogue, FullEntries)
{
    COperatorCatalogue cat;
    cat.ReadEmbedded();

    const SCatalogueOperator* fattal = Find(cat, "MP_calcPixelTMfattal");
    ASSERT_TRUE(fattal);
    EXPECT_TRUE(fattal->bPano);
    EXPECT_TRUE(fattal->record.bCalcGradation);
    // Two fixed parameters, five sliders and one spline. Fatal, as the checks below go up to index
    // 7.
    ASSERT_EQ(fattal->vecParameters.size(), 8);
    // The tooltips prove the reordering: the first parameter is the combo and the second the
    // geometry, although both come last in the XML.
    EXPECT_EQ(fattal->vecParameters[0].strTooltip, QStringLiteral("tooltip LayerEffekt Combo"));
    EXPECT_EQ(fattal->vecParameters[1].strTooltip, QStringLiteral("tooltip Geometry"));
    const SliderText fattalSliders[] = {{"Radius", "klein", "groß", "px", 1, 500, 0.5},
                                        {"Intensität", "niedrig", "hoch", "%", 0, 100, 0.65},
                                        {"Lichtkompression", "gering", "stark", "%", 0, 100, 0.25},
                                        {"Makrodetail", "gering", "stark", "%", 0, 100, 0.5},
                                        {"Mikrodetail", "gering", "stark", "%", 0, 100, 0.0}};
    // One style for each slider. The first is a single blank and not an empty string, which shows
    // that the reader passes the attribute on without trimming it.
    const char* styles[] = {" ", "stop:0 #0f0f0f, stop:1 #efefef", "stop:0 #ffffff, stop:1 #7f7f7f",
                            "stop:0 #7f7f7f, stop:1 #ffffff", "stop:0 #7f7f7f, stop:1 #ffffff"};
    for (int i = 0; i < 5; ++i)
    {
        // The offset of 2 skips combo and geometry, so slider i of the list is parameter 2 + i,
        // and the fifth ends up at index 6.
        ExpectSlider(fattal->vecParameters[2 + i], fattalSliders[i]);
        // True for the "Radius" slider alone. The other four have a percentage as their unit.
        EXPECT_EQ(fattal->vecParameters[2 + i].bIsRadius, i == 0);
        EXPECT_EQ(fattal->vecParameters[2 + i].strStyle, QLatin1String(styles[i]));
        EXPECT_EQ(fattal->vecParameters[2 + i].iGrating, 0);
    }
    EXPECT_EQ(fattal->vecParameters[7].eType, eSPLINE);
    EXPECT_EQ(fattal->vecParameters[7].strName, QStringLiteral("Maskierung"));
    // Here the spline is a mask ("Maskierung") and has category 1. The channel curves of
    // MP_calcPixelColorGradation further down have category 0.
    EXPECT_EQ(fattal->vecParameters[7].uiCategory, 1u);
    EXPECT_EQ(fattal->vecParameters[7].uiDefaultPreset, 1u);
    for (const SCatalogueParameter& p : fattal->vecParameters)
        EXPECT_TRUE(p.bShown);

    // An entry without parameters of its own. Its combo and geometry are hidden, yet the reader
    // keeps them in the list and merely clears bShown, so the fixed positions 0 and 1 hold for
    // entries like this too.
    const SCatalogueOperator* remove = Find(cat, "MP_calcPixelMaskRemove");
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->record.strName, QStringLiteral("Maske entfernen"));
    EXPECT_TRUE(remove->bPano);
    ASSERT_EQ(remove->vecParameters.size(), 2);
    EXPECT_FALSE(remove->vecParameters[0].bShown);
    EXPECT_FALSE(remove->vecParameters[1].bShown);

    const SCatalogueOperator* gradient = Find(cat, "MP_calcPixelMaskGradient");
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->record.strName, QStringLiteral("Maske - Verlauf"));
    ASSERT_EQ(gradient->vecParameters.size(), 6);
    EXPECT_FALSE(gradient->vecParameters[0].bShown);
    EXPECT_FALSE(gradient->vecParameters[1].bShown);
    ExpectSlider(gradient->vecParameters[2], {"Ausdehnung", "schmal", "breit", "%", 1, 100, 0.5});
    // A slider from 0 to 1 has just two positions and works as a switch. Both labels are a single
    // blank while the unit is empty, and the comparison keeps the two apart.
    ExpectSlider(gradient->vecParameters[3], {"Maske invertieren", " ", " ", "", 0, 1, 0.0});
    // The stops at 0.49 and 0.51 repeat the colours of their ends, which gives a hard change in
    // the middle in place of a smooth gradient, fitting the two positions.
    EXPECT_EQ(gradient->vecParameters[3].strStyle,
              QStringLiteral("stop:0 #0f0f0f, stop:0.49 #0f0f0f, stop:0.51 #efefef, stop:1 #efefef"));
    ExpectSlider(gradient->vecParameters[4], {"Maske anzeigen", "0", "100", "%", 0, 100, 0.0});
    // The line follows the sliders. Its two ends have the same y of 0.5 and differ in x, from 0.1
    // to 0.9, so swapped coordinates in the reader would be noticed.
    const SCatalogueParameter& line = gradient->vecParameters[5];
    EXPECT_EQ(line.eType, eLINE);
    EXPECT_EQ(line.strName, QStringLiteral("Position"));
    EXPECT_DOUBLE_EQ(line.dX1, 0.1);
    EXPECT_DOUBLE_EQ(line.dY1, 0.5);
    EXPECT_DOUBLE_EQ(line.dX2, 0.9);
    EXPECT_DOUBLE_EQ(line.dY2, 0.5);

    // Chosen because it mixes sliders, a spline and a color in one entry, and because it is one of
    // the two accepted entries with a texture.
    const SCatalogueOperator* grain = Find(cat, "MP_calcPixelAnalogGrain");
    ASSERT_TRUE(grain);
    EXPECT_EQ(grain->strType, QStringLiteral("exposure"));
    // Indices 2 to 5 are sliders, 6 is the spline and 7 the color.
    ASSERT_EQ(grain->vecParameters.size(), 8);
    ExpectSlider(grain->vecParameters[2], {"Typ", "idx1", "idx7", "", 900, 917, 0.0});
    EXPECT_TRUE(grain->vecParameters[2].bHasTexture);
    // The default lies at 0.125 on a range from 0 to 6400, and all three labels are empty strings.
    ExpectSlider(grain->vecParameters[3], {"ISO", "", "", "", 0, 6400, 0.125});
    ExpectSlider(grain->vecParameters[4], {"Größe", "fein", "grob", "%", 1, 100, 0.251});
    ExpectSlider(grain->vecParameters[5], {"Zufall", "", "", "", 0, 1000, 0.5});
    EXPECT_EQ(grain->vecParameters[6].eType, eSPLINE);
    EXPECT_EQ(grain->vecParameters[6].uiCategory, 1u);
    EXPECT_EQ(grain->vecParameters[7].eType, eCOLOR);
    EXPECT_EQ(grain->vecParameters[7].strName, QStringLiteral("Farbton"));
    EXPECT_DOUBLE_EQ(grain->vecParameters[7].dRed, 1.0);

    // Three curves in one entry, which need something besides their type to tell them apart: the
    // name and the colour number.
    const SCatalogueOperator* gradation = Find(cat, "MP_calcPixelColorGradation");
    ASSERT_TRUE(gradation);
    ASSERT_EQ(gradation->vecParameters.size(), 5);
    const char* channels[] = {"Rot", "Grün", "Blau"};
    for (int i = 0; i < 3; ++i)
    {
        const SCatalogueParameter& s = gradation->vecParameters[2 + i];
        EXPECT_EQ(s.eType, eSPLINE);
        EXPECT_EQ(s.strName, QString::fromUtf8(channels[i]));
        EXPECT_EQ(s.uiCategory, 0u);
        EXPECT_EQ(s.uiDefaultPreset, 1u);
        // The colour numbers start at 1, so "Rot" has 1, "Grün" 2 and "Blau" 3. The cast avoids
        // comparing a signed with an unsigned number.
        EXPECT_EQ(s.uiColor, uint32_t(i + 1));
    }

    // The same flag that FlagsOutsideTheDefaults finds in the XML as calcBW, now as the reader
    // hands it on.
    const SCatalogueOperator* white = Find(cat, "MP_calcPixelWhitebalance");
    ASSERT_TRUE(white);
    EXPECT_TRUE(white->record.bCalcBW);
    ASSERT_EQ(white->vecParameters.size(), 3);
    EXPECT_EQ(white->vecParameters[2].eType, eCOLOR);
    EXPECT_EQ(white->vecParameters[2].strName, QStringLiteral("Farbe"));
    EXPECT_DOUBLE_EQ(white->vecParameters[2].dGreen, 1.0);

    const SCatalogueOperator* vignette = Find(cat, "MP_calcPixelMaskVignette");
    ASSERT_TRUE(vignette);
    // Counted from the end, so the check doesn't depend on how many sliders stand before the
    // position.
    const SCatalogueParameter& pos = vignette->vecParameters[vignette->vecParameters.size() - 1];
    EXPECT_EQ(pos.eType, ePOS);
    EXPECT_EQ(pos.strName, QStringLiteral("Position"));
    EXPECT_EQ(pos.uiMarkerType, 0u);
    EXPECT_DOUBLE_EQ(pos.dX, 0.5);
    EXPECT_DOUBLE_EQ(pos.dY, 0.5);
}
