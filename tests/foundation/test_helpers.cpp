/*
 * Checks the numeric, geometry, colour, text and pixel conversion helpers by calling them with
 * fixed inputs and comparing the results, mostly at ties, range ends and degenerate arguments. The
 * tests share no state and can run in any order. Only the pixel layout test is a chain: the output
 * of one conversion is the input of the next, so an early failure there shows up again further
 * down.
 */
#include "foundation/helper_math.h"
#include "foundation/helper_text.h"
#include "foundation/pixel_layouts.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace Helper;

TEST(Numbers, RoundHalfAwayFromZero)
{
    // Ties go away from zero, not to the even neighbour: 2.5 gives 3 and -2.5 gives -3. 1e10 does
    // not fit an int and must saturate at INT_MAX.
    const std::pair<float, int> cases[] = {
        {2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-2.49f, -2}, {0.5f, 1}, {-0.5f, -1}, {0.0f, 0}, {1e10f, INT_MAX},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(Round(x), expected) << x;
}

TEST(Numbers, RoundToDecimals)
{
    // 1.25 is exact in binary, so this is a true tie.
    EXPECT_FLOAT_EQ(RoundToDecimals(1.25f, 1), 1.3f);
    EXPECT_FLOAT_EQ(RoundToDecimals(-1.25f, 1), -1.3f);
    EXPECT_FLOAT_EQ(RoundToDecimals(2.5f, 0), 3.0f);
    // Nine decimals are more than a float holds, so the value must come back unchanged; hence the
    // exact comparison.
    EXPECT_EQ(RoundToDecimals(1.23456789f, 9), 1.23456789f);
}

TEST(Numbers, RangesAndIndices)
{
    EXPECT_FALSE(IsValidIndex(0, 0));
    EXPECT_TRUE(IsValidIndex(2, 3));
    EXPECT_FALSE(IsValidIndex(3, 3));
    EXPECT_FALSE(IsValidIndex(-1, 3));
    // Bounds given high to low are not swapped, so nothing lies between 10 and 0.
    EXPECT_FALSE(IsInRange(5, 10, 0));
    EXPECT_TRUE(IsInRange(10, 0, 10));
    EXPECT_FLOAT_EQ(LogBase(2.0f, 8.0f), 3.0f);
    // The logarithm of base 1 is 0 and cannot be divided by; the result is 0 instead. The next
    // case also gives 0, where the mathematical value is -1.
    EXPECT_EQ(LogBase(1.0f, 8.0f), 0.0f);
    EXPECT_EQ(LogBase(2.0f, 0.5f), 0.0f);
    // Floats just above 1 are about 1.19e-7 apart, so these two cases are 8 and 17 steps away and
    // bracket the tolerance.
    EXPECT_TRUE(FuzzyEqual(1.0f, 1.0f + 1e-6f));
    EXPECT_FALSE(FuzzyEqual(1.0f, 1.0f + 2e-6f));
}

TEST(Numbers, WrapToRange)
{
    // Both ends belong to the range, so 0..9 has period 10: -25 + 30 = 5. For 7 in 3..5 the offset
    // 4 leaves 1 after one period of 3, giving 4.
    const struct { int v, lo, hi, expected; } cases[] = {
        {-1, 0, 9, 9}, {10, 0, 9, 0}, {25, 0, 9, 5}, {-25, 0, 9, 5}, {5, 0, 9, 5},
        {7, 3, 5, 4},   // period 3
        {7, 9, 0, 7},   // empty range: only clamped (either order)
        {12, 9, 0, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapToRange(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;
}

TEST(Numbers, NormalizeAngle)
{
    // At most one turn is added or removed: 720 becomes 360, not 0, so callers cannot rely on a
    // result below 360 for arbitrary input.
    const std::pair<float, float> cases[] = {
        {-90.0f, 270.0f}, {360.0f, 0.0f}, {370.0f, 10.0f}, {720.0f, 360.0f}, {-360.0f, 0.0f}, {45.0f, 45.0f},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_FLOAT_EQ(NormalizeAngle(x), expected) << x;
}

TEST(Numbers, LerpPingPongAndPhase)
{
    EXPECT_EQ(LerpInt(10, 0, 1.5f), 0);
    EXPECT_EQ(LerpInt(10, 0, -1.0f), 10);
    EXPECT_EQ(LerpInt(0, 100, 0.25f), 25);
    EXPECT_EQ(LerpInt(0, 5, 0.5f), 3);
    EXPECT_EQ(LerpInt(0, -5, 0.5f), -3);
    EXPECT_EQ(LerpUShort(0, 65535, 1.0f), 65535);
    // The fraction is clamped to 0..1; without that, 2.0 would exceed 16 bits.
    EXPECT_EQ(LerpUShort(0, 65535, 2.0f), 65535);
    EXPECT_EQ(PingPongInt(0, 100, 0.5f), 100);
    // Past the end the value stays at the start; a repeating cycle would give 40 here.
    EXPECT_EQ(PingPongInt(0, 100, 1.2f), 0);
    EXPECT_EQ(PingPongInt(0, 100, 0.75f), 50);
    EXPECT_EQ(PingPongInt(0, 100, 1.0f), 0);
    // With no offset, a time past the period holds at 1 rather than wrapping to 0.5.
    EXPECT_FLOAT_EQ(CyclePhase(3000, 2000, 0), 1.0f);
    EXPECT_FLOAT_EQ(CyclePhase(3000, 2000, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(CyclePhase(500, 2000, 0), 0.25f);
    EXPECT_FLOAT_EQ(CyclePhase(500, 0, 0), 0.0f);
}

TEST(Geometry, DistancesAndAngles)
{
    EXPECT_FLOAT_EQ(Distance(QPointF(0, 0), QPointF(3, 4)), 5.0f);
    EXPECT_EQ(DistanceRounded(QPoint(0, 0), QPoint(1, 1)), 1);
    // Qt's y axis points down, so a point at y -1 is above the origin and lies at 90 degrees.
    EXPECT_FLOAT_EQ(AngleBetween(QPointF(0, 0), QPointF(0, -1)), 90.0f);
    EXPECT_FLOAT_EQ(AngleBetween(QPointF(0, 0), QPointF(0, 1)), 270.0f);
    EXPECT_FLOAT_EQ(AngleBetween(QPointF(0, 0), QPointF(-1, 0)), 180.0f);
    EXPECT_FLOAT_EQ(AngleBetween(QPointF(2, 2), QPointF(2, 2)), 0.0f);
}

TEST(Geometry, ClampingAndPoints)
{
    // The corners are passed high first: the limits work in either order.
    EXPECT_EQ(ClampPoint(QPoint(-5, 50), QPoint(10, 10), QPoint(0, 0)), QPoint(0, 10));
    EXPECT_EQ(ClampPointF(QPointF(0.5, 2), QPointF(0, 0), QPointF(1, 1)), QPointF(0.5, 1));
    EXPECT_EQ(MinPoint(QPoint(1, 5), QPoint(3, 2)), QPoint(1, 2));
    EXPECT_EQ(MaxPoint(QPoint(1, 5), QPoint(3, 2)), QPoint(3, 5));
    QRect r(QPoint(-10, 5), QPoint(200, 300));
    ClampRect(r, QRect(0, 0, 100, 100));
    // QRect's right and bottom are the last pixels inside, so a 100 wide rectangle from 0 ends at
    // 99.
    EXPECT_EQ(r, QRect(QPoint(0, 5), QPoint(99, 99)));
    EXPECT_EQ(ToPoint(QPointF(1.5, -1.5), true), QPoint(2, -2));
    EXPECT_EQ(ToPoint(QPointF(1.5, -1.5), false), QPoint(1, -1));
}

TEST(Geometry, ScaleToAspect)
{
    // For a square from 200x100, mode 0 shrinks the longer side and mode 1 grows the shorter one.
    EXPECT_EQ(ScaleToAspect(QSize(200, 100), QSize(1, 1), 0), QSize(100, 100));
    EXPECT_EQ(ScaleToAspect(QSize(200, 100), QSize(1, 1), 1), QSize(200, 200));
    EXPECT_EQ(ScaleToAspect(QSize(200, 100), QSize(1, 1), 2), QSize(100, 100));
    EXPECT_EQ(ScaleToAspect(QSize(100, 200), QSize(1, 1), 0), QSize(100, 100));
    EXPECT_EQ(ScaleToAspect(QSize(200, 100), QSize(0, 1), 0), QSize(200, 100));
}

TEST(Geometry, RectangleTests)
{
    EXPECT_TRUE(RectExceedsSize(QRect(0, 0, 1, 1), QPoint(0, 0)));
    // The last column is 9, short of 10; the bottom reaching past 0 is not enough.
    EXPECT_FALSE(RectExceedsSize(QRect(0, 0, 10, 10), QPoint(10, 0)));
    EXPECT_TRUE(RectCoversSize(QRect(0, 0, 10, 10), QSize(10, 10)));
    // Right lies left of left, so the width is -4 and even an empty size is not covered.
    EXPECT_FALSE(RectCoversSize(QRect(QPoint(5, 0), QPoint(0, 5)), QSize(0, 0)));
    EXPECT_TRUE(RectFExceedsSize(QRectF(0, 0, 2, 2), QPointF(1.9, 0)));
    EXPECT_FALSE(RectFExceedsSize(QRectF(0, 0, 2, 2), QPointF(2, 0)));
    EXPECT_TRUE(IsInsideSize(QPoint(9, 9), QSize(10, 10)));
    EXPECT_FALSE(IsInsideSize(QPoint(10, 0), QSize(10, 10)));
}

TEST(Colors, LerpAndDistance)
{
    EXPECT_EQ(LerpColor(QColor(0, 0, 0, 0), QColor(200, 100, 50, 255), 0.5f), QColor(100, 50, 25, 128));
    EXPECT_EQ(PingPongColor(QColor(0, 0, 0), QColor(200, 100, 50), 0.5f), QColor(200, 100, 50));
    // Sum of the channel differences, 10 + 20 + 0; the alpha difference of 255 does not count.
    EXPECT_EQ(ColorDistance(QColor(10, 20, 30, 0), QColor(0, 40, 30, 255)), 30);
}

TEST(Text, FormatMemorySize)
{
    // The unit changes at 1000 MB, not 1024: 999 MB stays, 1000 MB reads "1 GB". A zero decimal is
    // dropped.
    const std::pair<unsigned long long, const char*> cases[] = {
        {1048576ull, "1 MB"},
        {1024000000ull, "976.6 MB"},
        {1048576000ull, "1 GB"},
        {1500ull * 1048576ull, "1.5 GB"},
        {999ull * 1048576ull, "999 MB"},
        {0ull, "0 MB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatMemorySize(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(Text, ElideMiddle)
{
    // The limit counts kept characters without the dots: 5 splits into 2 in front and 3 behind.
    EXPECT_EQ(GUI::ElideMiddle("abcdefgh", "...", 5), QString("ab...fgh"));
    EXPECT_EQ(GUI::ElideMiddle("abcdefgh", "...", 1), QString());
    EXPECT_EQ(GUI::ElideMiddle("abcdefgh", "...", 8), QString("abcdefgh"));

    const QFont font;
    const QFontMetrics metrics(font);
    const QString text = "a_rather_long_file_name_for_the_label.tif";
    // Without fonts text measures 0, and the width checks below would mean nothing.
    if (metrics.horizontalAdvance(text) <= 0)
        GTEST_SKIP() << "no fonts on this platform";
    const int width = metrics.horizontalAdvance(text) / 2;
    const QString elided = GUI::ElideMiddleToWidth(text, "...", font, width);
    EXPECT_TRUE(elided.contains("..."));
    EXPECT_LE(metrics.horizontalAdvance(elided), width - 2 * metrics.averageCharWidth());
    EXPECT_EQ(GUI::ElideMiddleToWidth(text, "...", font, 0), QString());
}

TEST(Text, TranslatePartsAndEmptyInputs)
{
    EXPECT_EQ(TranslateParts("Ctx", "a___SPACE___b", "", " "), QString());
    EXPECT_EQ(TranslateParts("Ctx", "a___SPACE___b", "___SPACE___", " "), QString("a b"));
    // Adjacent separators enclose an empty part, which is kept and yields two dashes.
    EXPECT_EQ(TranslateParts("Ctx", "a___SPACE______SPACE___b", "___SPACE___", "-"), QString("a--b"));
    EXPECT_EQ(GUI::TranslateText("", "key"), QString());
    EXPECT_EQ(GUI::TranslateText("Ctx", "key"), QString("key"));
}

TEST(PixelLayouts, Conversions)
{
    // The second pixel has alpha 0 yet keeps its full red: alpha is dropped, not multiplied in.
    const unsigned int argb[2] = {0xFF102030u, 0x00FF0001u};
    unsigned short rgb[6] = {};
    ConvertARGB32ToRGB48(QSize(2, 1), argb, rgb);
    // Factor 257 maps 255 exactly to 65535.
    const unsigned short expected[6] = {0x10 * 257, 0x20 * 257, 0x30 * 257, 65535, 0, 257};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rgb[i], expected[i]) << i;

    unsigned short grey[2] = {};
    ConvertRGB48ToMono16(QSize(2, 1), rgb, grey);
    EXPECT_EQ(grey[0], (0x10 * 257 + 0x20 * 257 + 0x30 * 257) / 3);
    // A plain mean with the fraction cut off: 65792 / 3 gives 21930.
    EXPECT_EQ(grey[1], (65535 + 257) / 3);

    unsigned short back[6] = {};
    ConvertMono16ToRGB48(QSize(2, 1), grey, back);
    EXPECT_EQ(back[3], grey[1]);
    EXPECT_EQ(back[5], grey[1]);

    // Nothing written for a null pointer or an empty height.
    unsigned short untouched[3] = {7, 7, 7};
    ConvertMono16ToRGB48(QSize(1, 0), grey, untouched);
    ConvertARGB32ToRGB48(QSize(1, 1), nullptr, untouched);
    EXPECT_EQ(untouched[0], 7);

    SImageDataRef ref;
    EXPECT_FALSE(ref.IsValid());
    ref.Set(back, QSize(2, 1));
    EXPECT_TRUE(ref.IsValid());
    // A zero width makes the reference invalid although its pointer is set.
    ref.Set(back, QSize(0, 1));
    EXPECT_FALSE(ref.IsValid());
    ref.Clear();
    EXPECT_EQ(ref.m_pData, nullptr);
    EXPECT_EQ(ref.m_Size, QSize(0, 0));
}
