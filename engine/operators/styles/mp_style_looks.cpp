// The chains of the looks as data: per step the operator, its progress share,
// the footprint radius set before it, its condition and the rows written into
// the working record. The drivers run the common scheme over these tables.

#include "engine/operators/styles/mp_styles.h"

#include <cstring>

namespace {

// Describes ten picture looks as constant tables and exposes one driver function for each. Small
// constexpr builders make terms, curves and parameter writes; these fill the step arrays, and
// MakeLook joins an array with its slider rows into an entry of kStyleLooks. A driver passes its
// fixed index to RunLook, which hands that entry to MP_RunStyleLook, while MP_FindStyleLook
// reaches the same entries by name. Tables refer to curves and step arrays by address, so these
// must live as long as the program. The order of kStyleLooks must agree with the driver indices at
// the end.
constexpr SStyleTerm Num(float c)
{
    return SStyleTerm{c};
}
// Stands for c + k * variable, where v is an eSV_ index and not a slider row. Lin(0.25f, -0.25f,
// eSV_I) is 0.25 at I = 0, 0.15 at I = 0.4 and 0 at I = 1.
constexpr SStyleTerm Lin(float c, float k, int v)
{
    return SStyleTerm{c, k, v};
}
// Same with two variables, used by the enhance step of kDragan: 0.1 * I + 0.5 * D, so I = 1 and D
// = 0.4 give 0.3.
constexpr SStyleTerm Lin2(float c, float k1, int v1, float k2, int v2)
{
    return SStyleTerm{c, k1, v1, k2, v2};
}

// The row is the one in the operator's own parameter list, counted from 0; it is unrelated to the
// slider rows of the look.
constexpr SStyleWrite Val(int row, SStyleTerm t)
{
    SStyleWrite w{eSW_VALUE, row};
    w.value = t;
    return w;
}
constexpr SStyleWrite Val(int row, float c)
{
    return Val(row, Num(c));
}
// (m, o): method m, opacity o percent.
constexpr SStyleWrite Combo(int row, int method = 0, SStyleTerm opacity = Num(100.0f))
{
    // The opacity is a term as well, so a step can fade in with a slider: Lin(0.0f, 100.0f, eSV_I)
    // at I = 0.3 gives 30 percent.
    SStyleWrite w{eSW_COMBO, row};
    w.method = method;
    w.value = opacity;
    return w;
}
constexpr SStyleWrite Clear(int row)
{
    return SStyleWrite{eSW_CLEAR, row};
}
// Keeps only the address of the curve. Pass a namespace-scope curve; a temporary such as
// Points(...) would leave the table with a dangling pointer.
constexpr SStyleWrite Curve(int row, const SStyleCurve& c)
{
    SStyleWrite w{eSW_CURVE, row};
    w.curve = &c;
    return w;
}
constexpr SStyleWrite Colour(int row, float r, float g, float b)
{
    SStyleWrite w{eSW_COLOUR, row};
    w.rgb[0] = r;
    w.rgb[1] = g;
    w.rgb[2] = b;
    return w;
}
// Two row numbers from different lists: row belongs to the operator, lookRow to the look. In
// kButtercream, LookColour(1, 3) links operator row 1 to look row 3, which lies between the
// sliders 0..2 and the combo row 4.
constexpr SStyleWrite LookColour(int row, int lookRow)
{
    SStyleWrite w{eSW_LOOKCOLOUR, row};
    w.lookRow = lookRow;
    return w;
}
// Pairs rows in the same way as LookColour. The Holga and Lomo steps that use it all name look row
// 3.
constexpr SStyleWrite Position(int row, int lookRow)
{
    SStyleWrite w{eSW_POSITION, row};
    w.lookRow = lookRow;
    return w;
}

// For curves that no slider moves; curves that do follow one are written out with Lin terms.
constexpr SStyleCurve Points(float y0, float y1, float y2, float y3, float y4, float y5)
{
    return SStyleCurve{{Num(y0), Num(y1), Num(y2), Num(y3), Num(y4), Num(y5)}};
}

// ---- Curves ----------------------------------------------------------------------------

const SStyleCurve kButtercreamSepiaCurve = Points(1.0f, 0.8f, 0.2f, 0.04f, 0.02f, 0.0f);
const SStyleCurve kOrtonGlowCurve = Points(0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f);
const SStyleCurve kLomoToneCurve = {
    {Num(0.0f), Lin(0.2f, 0.04f, eSV_I), Lin(0.4f, 0.03f, eSV_I), Num(0.6f), Num(0.8f), Num(1.0f)}};
const SStyleCurve kBloomCurve = Points(0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f);
// At I = 1 the inner points are 0.02, 0.28, 0.65 and 0.9: the lower two sink and the upper two
// rise, which steepens the middle.
const SStyleCurve kLithToneCurve = {{Num(0.0f), Lin(0.2f, -0.18f, eSV_I), Lin(0.4f, -0.12f, eSV_I),
                                     Lin(0.6f, 0.05f, eSV_I), Lin(0.8f, 0.1f, eSV_I), Num(1.0f)}};
const SStyleCurve kLithBloomCurve = Points(0.0f, 0.04f, 0.1f, 0.6f, 0.8f, 1.0f);
const SStyleCurve kHighlightDetailCurve = Points(0.0f, 0.1f, 0.25f, 0.65f, 1.0f, 0.0f);
const SStyleCurve kShadowDetailCurve = Points(0.0f, 1.0f, 0.35f, 0.1f, 0.05f, 0.0f);
// All inner points rise with I, at 1 to 0.28, 0.64, 0.82 and 0.93; the end points stay fixed.
const SStyleCurve kHighKeyToneCurve = {{Num(0.0f), Lin(0.2f, 0.08f, eSV_I), Lin(0.4f, 0.24f, eSV_I),
                                        Lin(0.6f, 0.22f, eSV_I), Lin(0.8f, 0.13f, eSV_I), Num(1.0f)}};
// Counterpart to the high key curve: at I = 1 the inner points sink to 0.07, 0.18, 0.36 and 0.72.
const SStyleCurve kLowKeyToneCurve = {{Num(0.0f), Lin(0.2f, -0.13f, eSV_I), Lin(0.4f, -0.22f, eSV_I),
                                       Lin(0.6f, -0.24f, eSV_I), Lin(0.8f, -0.08f, eSV_I), Num(1.0f)}};

// The parameter e is the index of a variable, not its value. A value of 1 flattens the middle to
// 0.395, 0.495, 0.505, 0.605; a value of -1 steepens it to 0.005, 0.305, 0.695, 0.995; 0 leaves a
// straight line.
constexpr SStyleCurve CrossCurve(int e)
{
    return SStyleCurve{{Num(0.0f), Lin(0.2f, 0.195f, e), Lin(0.4f, 0.095f, e), Lin(0.6f, -0.095f, e),
                        Lin(0.8f, -0.195f, e), Num(1.0f)}};
}
const SStyleCurve kCrossRedCurve = CrossCurve(eSV_ER);
const SStyleCurve kCrossGreenCurve = CrossCurve(eSV_EG);
const SStyleCurve kCrossBlueCurve = CrossCurve(eSV_EB);

// Short names for curves defined further down. Only their addresses go into the tables, so it does
// not matter that the definitions come later.
const SStyleCurve& kMid = g_StyleMidtoneCurve;
const SStyleCurve& kFlat = g_StyleFlatCurve;

// Steps shared by several looks.
#define STYLE_BRIGHTNESS(share, cond) \
    {eSO_DYNAMICLUMINANCE, share, 0, cond, {Val(0, Lin(0.0f, 1.0f, eSV_H)), Val(1, 0.0f), Combo(2), Clear(3)}}
// Expands to one braced array element without a comma, so the table adds it. The condition is a
// parameter because Holga and Lomo pass eSC_GRAIN while the other users pass eSC_ALWAYS.
#define STYLE_GRAIN(share, cond)                                                                          \
    {eSO_ADDGRAIN, share, 0, cond,                                                                        \
     {Val(0, Lin(0.0f, 1.0f, eSV_K)), Val(1, 0.1f), Curve(2, kMid), Combo(3), Clear(4)}}

// ---- Buttercream, Holga, Orton, Lomo, Infrared, Cross ------------------------------------

const SStyleStep kButtercream[] = {
    {eSO_LIGHTSHADOW, 0, 0, eSC_ALWAYS,
     {Val(0, 1.0f), Val(1, 0.0f), Val(2, Lin(0.5f, -0.25f, eSV_I)), Val(3, Lin(0.5f, 0.25f, eSV_I)), Combo(4),
      Clear(5)}},
    {eSO_COLORMIX, 1, 0, eSC_ALWAYS, {Val(0, Lin(0.0f, 0.8f, eSV_I)), LookColour(1, 3), Combo(2), Clear(3)}},
    {eSO_SEPIA, 2, 0, eSC_ALWAYS,
     {Curve(0, kButtercreamSepiaCurve), Colour(1, 0.1f, 0.1f, 0.8f), Combo(2, 0, Lin(0.0f, 100.0f, eSV_I)),
      Clear(3)}},
    {eSO_LOCALCONTRAST, 3, 0, eSC_ALWAYS,
     {Val(0, 0.1f), Val(1, Lin(0.25f, -0.25f, eSV_I)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_BASICTOOLS, 4, 0, eSC_ALWAYS,
     {Val(0, 0.5f), Val(1, 0.5f), Val(2, Lin(0.5f, 0.25f, eSV_I)), Curve(3, kFlat), Combo(4), Clear(5)}},
    STYLE_BRIGHTNESS(5, eSC_ALWAYS),
    STYLE_GRAIN(6, eSC_ALWAYS),
};

// At I = 0 the first two steps have opacity 0, and the four sliding values of the light steps all
// stand at 0.5.
const SStyleStep kHolga[] = {
    {eSO_CHROMATICMOVE, 0, 0, eSC_ALWAYS,
     {Val(0, 1.0f), Val(1, 1.0f), Val(2, 0.0f), Val(3, 0.0f), Position(4, 3), Combo(5, 1, Lin(0.0f, 100.0f, eSV_I)),
      Clear(6)}},
    {eSO_FOCUS, 1, 0, eSC_ALWAYS,
     {Val(0, 0.16f), Val(1, 0.7f), Position(2, 3), Combo(3, 6, Lin(0.0f, 100.0f, eSV_I)), Clear(4)}},
    {eSO_LIGHTSHADOW, 2, 0, eSC_ALWAYS,
     {Val(0, 1.0f), Val(1, 0.0f), Val(2, Lin(0.5f, -0.3f, eSV_I)), Val(3, Lin(0.5f, 0.25f, eSV_I)), Combo(4),
      Clear(5)}},
    {eSO_CENTERLIGHT, 3, 0, eSC_ALWAYS,
     {Val(0, Lin(0.5f, 0.25f, eSV_I)), Val(1, Lin(0.5f, -0.4f, eSV_I)), Val(2, 1.0f), Position(3, 3), Combo(4),
      Clear(5)}},
    STYLE_BRIGHTNESS(4, eSC_BRIGHTNESS),
    STYLE_GRAIN(5, eSC_GRAIN),
};

// The smoothing fades in through its opacity, while the other I-driven steps keep full opacity and
// move a value instead.
const SStyleStep kOrton[] = {
    {eSO_BASICTOOLS, 0, 0, eSC_ALWAYS,
     {Val(0, 0.5f), Val(1, 0.5f), Val(2, Lin(0.5f, 0.1f, eSV_I)), Curve(3, kMid), Combo(4), Clear(5)}},
    {eSO_IMAGESMOOTH, 1, 0, eSC_ALWAYS,
     {Val(0, 0.2f), Val(1, 0.5f), Curve(2, kMid), Combo(3, 0, Lin(0.0f, 100.0f, eSV_I)), Clear(4)}},
    {eSO_LOCALCONTRAST, 2, 0, eSC_ALWAYS,
     {Val(0, 0.2f), Val(1, Lin(0.25f, 0.5f, eSV_I)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_SOFTRGBCONTRAST, 3, 0, eSC_ALWAYS,
     {Val(0, 0.5f), Val(1, Lin(0.0f, 1.0f, eSV_I)), Curve(2, kOrtonGlowCurve), Combo(3), Clear(4)}},
    STYLE_BRIGHTNESS(4, eSC_ALWAYS),
    STYLE_GRAIN(5, eSC_ALWAYS),
};

const SStyleStep kLomo[] = {
    {eSO_CENTERLIGHT, 0, 0, eSC_ALWAYS,
     {Val(0, Lin(0.5f, 0.15f, eSV_I)), Val(1, Lin(0.5f, -0.5f, eSV_I)), Val(2, 1.0f), Position(3, 3), Combo(4),
      Clear(5)}},
    {eSO_BASICTOOLS, 1, 0, eSC_ALWAYS,
     {Val(0, Lin(0.5f, -0.05f, eSV_I)), Val(1, Lin(0.5f, 0.25f, eSV_I)), Val(2, 0.5f), Curve(3, kMid), Combo(4),
      Clear(5)}},
    {eSO_FOCUS, 2, 0, eSC_ALWAYS,
     {Val(0, 0.2f), Val(1, 0.7f), Position(2, 3), Combo(3, 6, Lin(0.0f, 100.0f, eSV_I)), Clear(4)}},
    {eSO_GAMMACOLOR, 3, 0, eSC_ALWAYS,
     {Val(0, Lin(0.5f, 0.15f, eSV_I)), Val(1, Lin(0.5f, 0.1f, eSV_I)), Val(2, Lin(0.5f, -0.075f, eSV_I)), Combo(3),
      Clear(4)}},
    {eSO_GRADATIONLAGRANGE, 4, 0, eSC_ALWAYS, {Curve(0, kLomoToneCurve), Combo(1), Clear(2)}},
    STYLE_BRIGHTNESS(5, eSC_BRIGHTNESS),
    STYLE_GRAIN(6, eSC_GRAIN),
};

// The second number of a step is its progress slot, not its position in the array: bloom and grain
// both carry 4.
const SStyleStep kInfrared[] = {
    {eSO_LOCALCONTRAST, 0, 50, eSC_ALWAYS,
     {Val(0, 0.1f), Val(1, Lin(0.25f, -0.25f, eSV_I)), Curve(2, kFlat), Combo(3), Clear(4)}},
    STYLE_BRIGHTNESS(1, eSC_ALWAYS),
    {eSO_COLORFILTER, 2, 0, eSC_ALWAYS,
     {Val(0, 0.0f), Val(1, Lin(0.0f, 0.5f, eSV_I)), Val(2, 0.0f), Combo(3), Clear(4)}},
    {eSO_COLORFILTER, 3, 0, eSC_ALWAYS,
     {Val(0, 0.291f), Val(1, Lin(0.0f, 0.95f, eSV_I)), Val(2, 1.0f), Combo(3), Clear(4)}},
    {eSO_IMAGEBLOOM, 4, 50, eSC_ALWAYS,
     {Val(0, 0.1f), Val(1, Lin(0.0f, 0.3f, eSV_I)), Val(2, 0.348148f), Curve(3, kBloomCurve), Combo(4),
      Clear(5)}},
    STYLE_GRAIN(4, eSC_ALWAYS),
};

const SStyleStep kCross[] = {
    {eSO_COLORGRADATION, 0, 0, eSC_ALWAYS,
     {Curve(0, kCrossRedCurve), Curve(1, kCrossGreenCurve), Curve(2, kCrossBlueCurve), Combo(3), Clear(4)}},
    STYLE_BRIGHTNESS(1, eSC_ALWAYS),
    STYLE_GRAIN(2, eSC_ALWAYS),
    {eSO_SOFTBORDERLIGHT, 3, 0, eSC_ALWAYS,
     {Val(0, 0.75f), Val(1, 0.05f), Val(2, Lin(0.0f, 1.0f, eSV_V)), Val(3, Lin(0.0f, 1.0f, eSV_V)),
      Val(4, Lin(0.0f, 1.0f, eSV_V)), Val(5, Lin(0.0f, 1.0f, eSV_V)), Curve(6, kFlat), Combo(7), Clear(8)}},
};

// ---- Dragan, LithPrint, HighKey, LowKey --------------------------------------------------

const SStyleStep kDragan[] = {
    {eSO_BLEACHBYPASS, 0, 0, eSC_ALWAYS,
     {Val(0, Lin(0.0f, 0.3f, eSV_I)), Val(1, Lin(1.0f, -1.0f, eSV_F)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_LOCALCONTRAST, 1, 50, eSC_ALWAYS,
     {Val(0, 0.1f), Val(1, Lin(0.25f, -0.125f, eSV_I)), Curve(2, kFlat), Combo(3), Clear(4)}},
    {eSO_ENHANCE, 2, 50, eSC_ALWAYS,
     {Val(0, 0.1f), Val(1, Lin2(0.0f, 0.1f, eSV_I, 0.5f, eSV_D)), Val(2, Lin(0.0f, 1.0f, eSV_I)), Curve(3, kFlat),
      Combo(4), Clear(5)}},
    {eSO_LOCALCONTRAST, 3, 150, eSC_ALWAYS,
     {Val(0, 0.3f), Val(1, Lin(0.25f, 0.5f, eSV_I)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_LOCALCONTRAST, 4, 500, eSC_ALWAYS,
     {Val(0, 1.0f), Val(1, Lin(0.25f, 0.5f, eSV_I)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_SHARPEN, 5, 0, eSC_ALWAYS, {Val(0, Lin(0.0f, 1.0f, eSV_I)), Curve(1, kFlat), Combo(2), Clear(3)}},
    {eSO_DENOISEAVERAGE, 6, 0, eSC_ALWAYS, {Val(0, Lin(0.0f, 1.0f, eSV_I)), Curve(1, kFlat), Combo(2), Clear(3)}},
    {eSO_SHARPEN, 6, 0, eSC_ALWAYS, {Val(0, Lin(0.0f, 1.0f, eSV_I)), Curve(1, kFlat), Combo(2), Clear(3)}},
    STYLE_BRIGHTNESS(7, eSC_ALWAYS),
};

const SStyleStep kLithPrint[] = {
    {eSO_GRADATIONLAGRANGE, 0, 0, eSC_ALWAYS, {Curve(0, kLithToneCurve), Combo(1), Clear(2)}},
    {eSO_LOCALCONTRAST, 1, 50, eSC_ALWAYS,
     {Val(0, 0.1f), Val(1, Lin(0.25f, -0.25f, eSV_I)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_LOCALCONTRAST, 2, 500, eSC_ALWAYS,
     {Val(0, 1.0f), Val(1, Lin(0.25f, 0.5f, eSV_I)), Curve(2, kMid), Combo(3), Clear(4)}},
    {eSO_SEPIA, 3, 0, eSC_ALWAYS, {Curve(0, kFlat), LookColour(1, 3), Combo(2), Clear(3)}},
    {eSO_IMAGEBLOOM, 4, 75, eSC_ALWAYS,
     {Val(0, 0.15f), Val(1, Lin(0.0f, 1.0f, eSV_I)), Val(2, 0.35385185f), Curve(3, kLithBloomCurve), Combo(4),
      Clear(5)}},
    STYLE_BRIGHTNESS(4, eSC_ALWAYS),
    STYLE_GRAIN(5, eSC_ALWAYS),
};

// In each use the strength is the radius divided by 500, for example 25 with 0.05 and 150 with
// 0.3, so change the two together. The value argument is a term, the strength a plain number.
#define STYLE_KEY_CONTRAST(share, radius, strength, value, curve)                                     \
    {eSO_LOCALCONTRAST, share, radius, eSC_ALWAYS,                                                    \
     {Val(0, strength), Val(1, value), Curve(2, curve), Combo(3), Clear(4)}}
#define STYLE_KEY_TONE(share, curve) \
    {eSO_GRADATIONLAGRANGE, share, 0, eSC_ALWAYS, {Curve(0, curve), Combo(1), Clear(2)}}
// Expands to ten elements with slots 0 to 9 and no trailing comma. The tone curve is applied three
// times, after the detail contrasts of radius 50, 100 and 150, so a small change to that curve
// adds up. Both S-driven contrasts use the flat curve.
#define STYLE_KEY_STEPS(detailCurve, toneCurve)                                                          \
    {eSO_COLORINTENSITY, 0, 0, eSC_ALWAYS,                                                               \
     {Val(0, Lin(0.0f, 0.5f, eSV_F)), Curve(1, kFlat), Combo(2), Clear(3)}},                             \
        STYLE_KEY_CONTRAST(1, 25, 0.05f, Lin(0.25f, -0.2f, eSV_S), kFlat),                               \
        STYLE_KEY_CONTRAST(2, 50, 0.1f, Lin(0.25f, 0.5f, eSV_D), detailCurve),                           \
        STYLE_KEY_TONE(3, toneCurve),                                                                    \
        STYLE_KEY_CONTRAST(4, 100, 0.2f, Lin(0.25f, 0.5f, eSV_D), detailCurve),                          \
        STYLE_KEY_TONE(5, toneCurve),                                                                    \
        STYLE_KEY_CONTRAST(6, 150, 0.3f, Lin(0.25f, 0.5f, eSV_D), detailCurve),                          \
        STYLE_KEY_TONE(7, toneCurve),                                                                    \
        STYLE_KEY_CONTRAST(8, 50, 0.1f, Lin(0.25f, -0.2f, eSV_S), kFlat),                                \
        {eSO_WEIGHEDBW, 9, 0, eSC_ALWAYS, {Val(0, 0.0f), Combo(1), Clear(2)}}

// The tint comes after eSO_WEIGHEDBW, the last common step, and so works on its result. Its value
// is half of eSV_BL: 0.8 gives 0.4.
const SStyleStep kHighKey[] = {
    STYLE_KEY_STEPS(kHighlightDetailCurve, kHighKeyToneCurve),
    {eSO_COLORTINT, 10, 0, eSC_ALWAYS, {Val(0, Lin(0.0f, 0.5f, eSV_BL)), Curve(1, kFlat), Combo(2), Clear(3)}},
};

// Only the common steps with its own two curves; without the tint it needs ten shares and no BL
// row.
const SStyleStep kLowKey[] = {
    STYLE_KEY_STEPS(kShadowDetailCurve, kLowKeyToneCurve),
};

// Slider rows: I, H, K, D, F, S, Bl, V, R, G, B (-1: the look has none).
struct SStyleVarRows
{
    // The default -1 lets a look name only the rows it has. Designated initialisers must keep this
    // declaration order, which is why the Cross entry lists H, K and V before R, G and B.
    int I = -1, H = -1, K = -1, D = -1, F = -1, S = -1, BL = -1, V = -1, R = -1, G = -1, B = -1;
};

// In all entries below, shares equals the number of steps, so adding a step means raising it by
// hand. The steps pointer is stored as given, without copying the array.
SStyleLook MakeLook(const char* name, int shares, int combo, int geometry, SStyleVarRows rows,
                    const SStyleStep* steps, int count)
{
    SStyleLook look{name, shares, combo, geometry, {}, steps, count};
    // Filling every byte with 0xFF makes each entry -1. Variables not assigned below, such as
    // eSV_ER, therefore stay marked as having no slider row.
    std::memset(look.varRow, -1, sizeof look.varRow);
    look.varRow[eSV_I] = static_cast<std::int8_t>(rows.I);
    look.varRow[eSV_H] = static_cast<std::int8_t>(rows.H);
    look.varRow[eSV_K] = static_cast<std::int8_t>(rows.K);
    look.varRow[eSV_D] = static_cast<std::int8_t>(rows.D);
    look.varRow[eSV_F] = static_cast<std::int8_t>(rows.F);
    look.varRow[eSV_S] = static_cast<std::int8_t>(rows.S);
    look.varRow[eSV_BL] = static_cast<std::int8_t>(rows.BL);
    look.varRow[eSV_V] = static_cast<std::int8_t>(rows.V);
    look.varRow[eSV_R] = static_cast<std::int8_t>(rows.R);
    look.varRow[eSV_G] = static_cast<std::int8_t>(rows.G);
    look.varRow[eSV_B] = static_cast<std::int8_t>(rows.B);
    return look;
}

// Takes the array by reference so that its length is deduced; a plain pointer would not compile.
// The count thus follows the table when steps are added or removed.
template <std::size_t N>
constexpr int StepCount(const SStyleStep (&)[N])
{
    return static_cast<int>(N);
}

// The position of an entry is its driver index. The geometry row is always the combo row plus one,
// and the combo comes after the sliders and any colour or position row: Orton has sliders 0..2 and
// combo 3, Holga a position in row 3 and so combo 4.
const SStyleLook kStyleLooks[] = {
    MakeLook("MP_calcPixelStyleButtercream", 7, 4, 5, {.I = 0, .H = 1, .K = 2}, kButtercream,
             StepCount(kButtercream)),
    MakeLook("MP_calcPixelStyleHolga", 6, 4, 5, {.I = 0, .H = 1, .K = 2}, kHolga, StepCount(kHolga)),
    MakeLook("MP_calcPixelStyleOrton", 6, 3, 4, {.I = 0, .H = 1, .K = 2}, kOrton, StepCount(kOrton)),
    MakeLook("MP_calcPixelStyleLomo", 7, 4, 5, {.I = 0, .H = 1, .K = 2}, kLomo, StepCount(kLomo)),
    MakeLook("MP_calcPixelStyleInfrared", 6, 3, 4, {.I = 0, .H = 1, .K = 2}, kInfrared, StepCount(kInfrared)),
    MakeLook("MP_calcPixelStyleCross", 4, 6, 7, {.H = 3, .K = 4, .V = 5, .R = 0, .G = 1, .B = 2}, kCross,
             StepCount(kCross)),
    MakeLook("MP_calcPixelStyleDragan", 9, 4, 5, {.I = 0, .H = 1, .D = 2, .F = 3}, kDragan, StepCount(kDragan)),
    MakeLook("MP_calcPixelStyleLithPrint", 7, 4, 5, {.I = 0, .H = 1, .K = 2}, kLithPrint, StepCount(kLithPrint)),
    MakeLook("MP_calcPixelStyleHighKey", 11, 5, 6, {.I = 0, .D = 1, .F = 2, .S = 3, .BL = 4}, kHighKey,
             StepCount(kHighKey)),
    MakeLook("MP_calcPixelStyleLowKey", 10, 4, 5, {.I = 0, .D = 1, .F = 2, .S = 3}, kLowKey, StepCount(kLowKey)),
};

// The index must lie in 0..9; the drivers pass literals, and nothing is checked here.
int RunLook(int index, int width, int height, unsigned short* source, unsigned short* dest, int srcBpp, int dstBpp,
            MP_Params* params)
{
    return MP_RunStyleLook(kStyleLooks[index], width, height, source, dest, srcBpp, dstBpp, params);
}

}  // namespace

// Zero at both ends and full in the middle. It stands outside the unnamed namespace because it is
// shared beyond this table, as is the flat curve.
const SStyleCurve g_StyleMidtoneCurve = Points(0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f);
const SStyleCurve g_StyleFlatCurve = Points(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);

// Compares the whole name including case, so "MP_calcPixelStyleHolga" is found and "Holga" gives
// null, as does a null name. The result points into the static table and must not be freed.
const SStyleLook* MP_FindStyleLook(const char* name)
{
    if (!name)
        return nullptr;
    for (const SStyleLook& look : kStyleLooks)
        if (std::strcmp(look.name, name) == 0)
            return &look;
    return nullptr;
}

// Defines a complete function, so its uses take no semicolon. All ten share one signature and
// differ only in the index.
#define STYLE_DRIVER(fn, index)                                                                              \
    int fn(int width, int height, unsigned short* source, unsigned short* dest, int srcBpp, int dstBpp,      \
           MP_Params* params)                                                                                \
    {                                                                                                        \
        return RunLook(index, width, height, source, dest, srcBpp, dstBpp, params);                          \
    }

// Each index must match the position of the same name in kStyleLooks. A new look is best added at
// the end of both lists, since one inserted in the middle shifts all later indices.
STYLE_DRIVER(MP_calcPixelStyleButtercream, 0)
STYLE_DRIVER(MP_calcPixelStyleHolga, 1)
STYLE_DRIVER(MP_calcPixelStyleOrton, 2)
STYLE_DRIVER(MP_calcPixelStyleLomo, 3)
STYLE_DRIVER(MP_calcPixelStyleInfrared, 4)
STYLE_DRIVER(MP_calcPixelStyleCross, 5)
STYLE_DRIVER(MP_calcPixelStyleDragan, 6)
STYLE_DRIVER(MP_calcPixelStyleLithPrint, 7)
STYLE_DRIVER(MP_calcPixelStyleHighKey, 8)
STYLE_DRIVER(MP_calcPixelStyleLowKey, 9)
