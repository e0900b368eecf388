// The crop window's composition aids and its subtitle: centre marks, section
// lines and the golden spiral recorded on a paint device that keeps every
// primitive with its pen; the subtitle bar's slots and the subtitle painter's
// layout and pixels.

#include "gui/tools/crop/crop_controls.h"
#include "gui/tools/crop/crop_data.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/tools/crop_subtitle.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One drawn primitive: kind, the pen it was drawn with and its geometry.
struct SHelpLinePrimitive
{
    enum EKind
    {
        eLINE,
        eARC,
        eELLIPSE,
        eOTHER
    };
    // Polygons and paths without a curve keep this default. Which geometry field is filled depends
    // on the kind: line for eLINE, bounds for eELLIPSE, bounds and start for whatever arrives as a
    // path.
    EKind kind = eOTHER;
    QPen pen;
    QLineF line;
    QRectF bounds;
    QPointF start;
};

// Takes the place of a real paint engine: the painter hands its primitives to these overrides,
// which store them in drawing order and put nothing on a surface. Declaring AllFeatures keeps
// QPainter from emulating dashed or wide pens, so a dashed line arrives as one line with its pen
// style intact.
class CHelpLineRecorder : public QPaintEngine
{
public:
    CHelpLineRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // QPainter reports state changes as dirty flags before the next primitive, so the pen is
        // taken over only when its flag is set. Each record then copies m_Pen and keeps the pen
        // that was current when it was drawn.
        if (state.state() & QPaintEngine::DirtyPen)
            m_Pen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            SHelpLinePrimitive p;
            p.kind = SHelpLinePrimitive::eLINE;
            p.pen = m_Pen;
            p.line = lines[i];
            m_vecDrawn.push_back(p);
        }
    }
    void drawLines(const QLine* lines, int count) override
    {
        // Integer lines go one by one through the QLineF overload, so both kinds end up in the
        // same records and the tests need not know which overload the painter chose.
        for (int i = 0; i < count; ++i) {
            const QLineF l(lines[i]);
            drawLines(&l, 1);
        }
    }
    void drawEllipse(const QRectF& r) override
    {
        SHelpLinePrimitive p;
        p.kind = SHelpLinePrimitive::eELLIPSE;
        p.pen = m_Pen;
        p.bounds = r;
        m_vecDrawn.push_back(p);
    }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawPath(const QPainterPath& path) override
    {
        SHelpLinePrimitive p;
        // the only open curves here are the spiral's arcs
        p.kind = path.elementCount() > 1 && path.elementAt(1).type == QPainterPath::CurveToElement
                     ? SHelpLinePrimitive::eARC
                     : SHelpLinePrimitive::eOTHER;
        // For a quarter arc, boundingRect is the square the arc is drawn in, and element 0 is the
        // point the arc begins at. The spiral tests read the square's edges and the arc's
        // direction from these two.
        p.pen = m_Pen;
        p.bounds = path.boundingRect();
        p.start = path.elementCount() > 0 ? QPointF(path.elementAt(0)) : QPointF();
        m_vecDrawn.push_back(p);
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override
    {
        // Only the pen is kept here. The kind stays eOTHER and the points are dropped, so a
        // polygon can be counted by colour and width but not located.
        SHelpLinePrimitive p;
        p.pen = m_Pen;
        m_vecDrawn.push_back(p);
    }
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    QPen m_Pen;
    std::vector<SHelpLinePrimitive> m_vecDrawn;
};

class CHelpLineDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_Engine; }
    // Mutable because paintEngine() is const but must return a non-const engine. The device holds
    // the engine by value, so the records end with the device and must be copied out before.
    mutable CHelpLineRecorder m_Engine;

protected:
    // A 4000 x 4000 px device at 96 dpi, larger than any rectangle used with it (the farthest
    // corner lies at 1200). Both pixel ratio metrics describe a ratio of 1, so logical and device
    // coordinates agree.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 4000;
        case PdmWidthMM:
        case PdmHeightMM: return 1000;
        case PdmNumColors: return 256;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// Gives each test its own parentless crop window with help lines off and no ratio, so a test sees
// only the aids it switches on itself.
class CropHelpLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWindow = std::make_unique<CCropWindow>(nullptr);
        m_pWindow->m_Settings.Reset();
        m_pWindow->m_Settings.iHelpLines = 0;
        m_pWindow->m_Settings.fHelpLineRatio = -1.0f;
    }
    CCropSelection* Selection() { return m_pWindow->m_pLabel->m_pSelection; }
    SCropData& Settings() { return m_pWindow->m_Settings; }
    void SetCrop(int l, int t, int r, int b)
    {
        Helper::CClampedRect& rect = Selection()->m_rectCrop;
        // The ranges are opened before the corners are set, so that the corners meet 0..100000 and
        // not whatever range the selection's rectangle had from its image.
        rect.SetHorizontalRange(0, 100000);
        rect.SetVerticalRange(0, 100000);
        rect.Set(l, t, r, b);
    }
    // The help lines painted once on a fresh recorder.
    std::vector<SHelpLinePrimitive> Paint()
    {
        CHelpLineDevice device;
        {
            // The inner scope ends the painter before the records are copied and before the device
            // is destroyed, since a QPainter must not outlive the device it paints on.
            QPainter painter(&device);
            Selection()->PaintHelpLines(&painter);
        }
        return device.m_Engine.m_vecDrawn;
    }
    // The arcs drawn in the pen (the shadows, in 0x2E2E2E, left out).
    static std::vector<SHelpLinePrimitive> Arcs(const std::vector<SHelpLinePrimitive>& drawn)
    {
        // The drawing order is preserved, so element 0 is the arc of the first and largest square,
        // which the flip test relies on.
        std::vector<SHelpLinePrimitive> arcs;
        for (const SHelpLinePrimitive& p : drawn)
            if (p.kind == SHelpLinePrimitive::eARC && p.pen.color() != QColor(0x2E, 0x2E, 0x2E))
                arcs.push_back(p);
        return arcs;
    }
    int SpiralSquares(int l, int t, int r, int b)
    {
        SetCrop(l, t, r, b);
        // Painting stores the orientation it chose in the selection. Going back to -1, undecided,
        // keeps an earlier rectangle from influencing this count, in which one pen arc stands for
        // one square.
        Selection()->m_iSpiralOrientation = -1;
        return int(Arcs(Paint()).size());
    }

    std::unique_ptr<CCropWindow> m_pWindow;
};

// Orientation 0 is landscape, 1 is portrait and -1 undecided. From undecided, width 100 against
// height 100 already gives landscape. Once chosen, the side holds until the other one is more than
// five percent longer: landscape survives width 95 and turns at 94, portrait survives 105 and
// turns at 106.
TEST_F(CropHelpLines, SpiralOrientationKeepsItsSideWithinFivePercent)
{
    Settings().iHelpLines = 2;
    Settings().fHelpLineRatio = 0.38196602f;
    struct SCase
    {
        int before;
        int width;
        int after;
    };
    // from undecided, then from landscape, then from portrait (height 100)
    const SCase cases[] = { { -1, 200, 0 }, { -1, 99, 1 },  { 0, 97, 0 },  { 0, 95, 0 }, { 0, 94, 1 },
                            { 1, 100, 1 },  { 1, 105, 1 }, { 1, 106, 0 }, { -1, 100, 0 } };
    for (const SCase& c : cases) {
        SetCrop(1000, 1000, 1000 + c.width, 1100);
        // The earlier orientation is planted after the rectangle is set and just before painting,
        // as Paint() is the step that reads it and writes the new one. The recorded primitives are
        // not needed here.
        Selection()->m_iSpiralOrientation = c.before;
        Paint();
        EXPECT_EQ(Selection()->m_iSpiralOrientation, c.after) << c.before << " " << c.width;
    }
}

TEST_F(CropHelpLines, SpiralSquaresFollowTheFlips)
{
    Settings().iHelpLines = 2;
    Settings().fHelpLineRatio = 0.38196602f;
    SetCrop(100, 100, 300, 200);   // landscape 200 : 100
    Selection()->m_iSpiralOrientation = -1;
    const std::vector<SHelpLinePrimitive> plain = Arcs(Paint());
    ASSERT_FALSE(plain.empty());
    // unflipped: the first square is the left part, its arc centred on the square's
    // bottom-right corner, running from its top-right to its bottom-left corner
    const int split = 100 + 124;   // left + round(200 * 0.618)
    // Traced: 200 * 0.618 = 123.6, rounded to 124, so the first square spans x 100 to 224 and its
    // arc starts at the top right, near (224, 100). The tolerances leave room for rounding and
    // inclusive edges.
    EXPECT_NEAR(plain[0].bounds.left(), 100.0, 1.0);
    EXPECT_NEAR(plain[0].bounds.right(), split, 1.5);
    EXPECT_NEAR(plain[0].start.x(), split, 1.5);
    EXPECT_NEAR(plain[0].start.y(), 100.0, 1.5);

    // Both flips mirror the spiral: the large part now lies on the right, and the split moves from
    // x 224 to 176, because 200 * 0.382 = 76.4 rounds to 76.
    Settings().bHelpLineFlipX = true;
    Settings().bHelpLineFlipY = true;
    Selection()->m_iSpiralOrientation = -1;
    const std::vector<SHelpLinePrimitive> flipped = Arcs(Paint());
    ASSERT_FALSE(flipped.empty());
    // both flips: the right part, quadrant 2 (centre on its top-left corner): the
    // arc starts at the bottom-left corner and ends at the top-right one
    const int flipSplit = 100 + 76;   // left + round(200 * 0.382)
    EXPECT_NEAR(flipped[0].bounds.left(), flipSplit, 1.5);
    EXPECT_NEAR(flipped[0].bounds.right(), 300.0, 1.5);
    EXPECT_NEAR(flipped[0].start.x(), flipSplit, 1.5);
    EXPECT_NEAR(flipped[0].start.y(), 200.0, 1.5);
}

TEST_F(CropHelpLines, SpiralStopsUnderFivePixelsAndAfterThirtyTwoSquares)
{
    Settings().iHelpLines = 2;
    Settings().fHelpLineRatio = 0.38196602f;
    // inclusive sides of 4 px draw nothing, of 5 px one square at least
    EXPECT_EQ(SpiralSquares(0, 0, 10, 3), 0);
    EXPECT_GE(SpiralSquares(0, 0, 10, 4), 1);
    // the golden ratio shrinks a 1000 px picture under 5 px long before 32 squares
    const int golden = SpiralSquares(0, 0, 1000, 618);
    EXPECT_GT(golden, 5);
    EXPECT_LT(golden, 32);
    // a 0.9 ratio takes a tenth per square: the depth limit ends it
    Settings().fHelpLineRatio = 0.9f;
    // Even if all 32 cuts fell on the same side, 1000 * 0.9^32 would still leave about 34 px. The
    // five-pixel rule cannot be what stops this spiral, so the exact 32 proves the limit.
    EXPECT_EQ(SpiralSquares(0, 0, 1000, 1000), 32);
    // no help-line ratio: nothing
    Settings().fHelpLineRatio = -1.0f;
    EXPECT_EQ(SpiralSquares(0, 0, 1000, 618), 0);
}

// Neighbouring squares of the spiral have an edge in common. The test collects the dotted lines of
// a single paint and compares each pair once, expecting no two on the same vertical or the same
// horizontal.
TEST_F(CropHelpLines, SharedEdgesAreDrawnOncePerPaint)
{
    Settings().iHelpLines = 2;
    Settings().fHelpLineRatio = 0.38196602f;
    SetCrop(0, 0, 800, 500);
    const std::vector<SHelpLinePrimitive> drawn = Paint();
    std::vector<QLineF> dotted;
    for (const SHelpLinePrimitive& p : drawn)
        if (p.kind == SHelpLinePrimitive::eLINE && p.pen.style() == Qt::DotLine)
            dotted.push_back(p.line);
    ASSERT_FALSE(dotted.empty());
    for (size_t i = 0; i < dotted.size(); ++i)
        for (size_t j = i + 1; j < dotted.size(); ++j) {
            // Only the shared coordinate is compared, not the extents. Two lines at the same x
            // count as a repeat even if their y ranges do not meet, which is stricter than looking
            // for overlap.
            const bool sameVertical = dotted[i].x1() == dotted[i].x2() && dotted[j].x1() == dotted[j].x2() &&
                                      dotted[i].x1() == dotted[j].x1();
            const bool sameHorizontal = dotted[i].y1() == dotted[i].y2() && dotted[j].y1() == dotted[j].y2() &&
                                        dotted[i].y1() == dotted[j].y1();
            EXPECT_FALSE(sameVertical || sameHorizontal) << i << " " << j;
        }
}

TEST_F(CropHelpLines, SectionLinesDivideTheSides)
{
    struct SCase
    {
        float ratio;
        int first;
        int second;
    };
    // Over a side of 1000 the lines lie at the ratio and at its complement: 0.38196602 gives
    // 381.97, rounded to 382, and 618; a third gives 333 and 667. With the left edge at 50 and the
    // top at 20, the golden lines are expected at x 432 and 668 and at y 402 and 638.
    const SCase cases[] = { { 0.38196602f, 382, 618 }, { 0.33333334f, 333, 667 } };
    for (const SCase& c : cases) {
        Settings().iHelpLines = 1;
        Settings().fHelpLineRatio = c.ratio;
        SetCrop(50, 20, 1050, 1020);   // 1000 x 1000
        std::vector<int> xs, ys;
        for (const SHelpLinePrimitive& p : Paint()) {
            // Keeps only the light grey dashed lines, so shadows and other aids drawn in the same
            // paint do not enter the lists.
            if (p.kind != SHelpLinePrimitive::eLINE || p.pen.style() != Qt::DashLine ||
                p.pen.color() != QColor(Qt::lightGray))
                continue;
            if (p.line.x1() == p.line.x2())
                xs.push_back(int(p.line.x1()));
            else
                ys.push_back(int(p.line.y1()));
        }
        // Comparing whole vectors also fixes the number of lines at two per direction and their
        // order, the nearer one first.
        EXPECT_EQ(xs, (std::vector<int>{ 50 + c.first, 50 + c.second })) << c.ratio;
        EXPECT_EQ(ys, (std::vector<int>{ 20 + c.first, 20 + c.second })) << c.ratio;
    }
}

TEST_F(CropHelpLines, ShortSidesHideDiagonalsAndTheMarkWhileHelpLinesAreOn)
{
    // Every call paints afresh and counts primitives of any kind in the shadow colour. The pen
    // width tells the aids apart: 5 for the mark's circle, 3 for the diagonals.
    auto count = [this](int wantedPen) {
        int n = 0;
        for (const SHelpLinePrimitive& p : Paint())
            if (p.pen.color() == QColor(0x2E, 0x2E, 0x2E) && p.pen.width() == wantedPen)
                ++n;
        return n;
    };
    Settings().bCenterMark = true;
    Settings().bCenterCrop = true;
    struct SCase
    {
        int side;
        int helpLines;
        bool mark;
        bool diagonals;
    };
    // With help lines on, a height of 119 hides the mark and the diagonals, while 120 shows the
    // mark and four strokes of width 3. With help lines off the mark appears at 119 too, but no
    // diagonals are expected.
    const SCase cases[] = { { 119, 1, false, false }, { 120, 1, true, true }, { 119, 0, true, false } };
    for (const SCase& c : cases) {
        Settings().iHelpLines = c.helpLines;
        Settings().fHelpLineRatio = c.helpLines ? 0.33333334f : -1.0f;
        SetCrop(0, 0, 400, c.side);
        EXPECT_EQ(count(5), c.mark ? 1 : 0) << c.side << " " << c.helpLines;   // the mark's shadow circle
        EXPECT_EQ(count(3), c.diagonals ? 4 : 0) << c.side << " " << c.helpLines;
    }
}

// ---- Subtitle --------------------------------------------------------------------------------

Helper::CClampedRect SubtitleRect(int l, int t, int r, int b)
{
    Helper::CClampedRect rect;
    rect.SetHorizontalRange(0, 100000);
    rect.SetVerticalRange(0, 100000);
    rect.Set(l, t, r, b);
    return rect;
}

// Rows holding a bright pixel (the white text) within the columns of rect.
std::vector<int> BrightRows(const QImage& image)
{
    // Looks at the full image width and leaves a row at its first bright pixel, so each row is
    // listed once. Rows come out ascending: front() is the topmost text row and back() the lowest.
    // A red value above 200 leaves out dim glyph edges.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 200) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(CropSubtitle, LayoutFollowsSizeAndRectangle)
{
    struct SCase
    {
        int size;
        int w;
        int h;
        float points;
        int margin;
        int boxHeight;
    };
    // In these rows the point size is the height divided by 40, 30 or 20 for sizes 0, 1 and 2, the
    // height being the shorter side each time: 240 / 40 = 6. The margin is the height / 20 in
    // whole pixels, and the box loses it at top and bottom: 30 / 20 = 1, so 30 - 2 = 28.
    const SCase cases[] = { { 0, 300, 240, 6.0f, 12, 216 },
                            { 2, 100, 30, 1.5f, 1, 28 },
                            { 1, 600, 400, 400.0f / 30.0f, 20, 360 } };
    for (const SCase& c : cases) {
        SCropData s;
        s.iTextSize = c.size;
        const SSubtitleLayout layout = CalcSubtitleLayout(SubtitleRect(10, 5, 10 + c.w, 5 + c.h), s, 5000, 5000);
        ASSERT_TRUE(layout.bValid) << c.size;
        EXPECT_FLOAT_EQ(layout.fPointSize, c.points) << c.size;
        EXPECT_EQ(layout.iMargin, c.margin) << c.size;
        EXPECT_EQ(layout.box, QRect(10, 5 + c.margin, c.w, c.boxHeight)) << c.size;
    }
    // The margin still comes from the rectangle, 400 / 20 = 20, so the box starts at y 20. Only
    // its extent is cut, from 600 x 360 to the device's 300 x 200.
    SCropData s;
    // a device smaller than the rectangle limits the box
    EXPECT_EQ(CalcSubtitleLayout(SubtitleRect(0, 0, 600, 400), s, 300, 200).box, QRect(0, 20, 300, 200));
    // sizes outside 0..2, empty rectangles and rectangles under three rows draw nothing
    s.iTextSize = 3;
    EXPECT_FALSE(CalcSubtitleLayout(SubtitleRect(0, 0, 600, 400), s, 5000, 5000).bValid);
    // Back to a valid size, so that the next two refusals can come only from the rectangle: no
    // width, then two rows. Three rows are the smallest height accepted.
    s.iTextSize = 1;
    EXPECT_FALSE(CalcSubtitleLayout(SubtitleRect(0, 0, 0, 400), s, 5000, 5000).bValid);
    EXPECT_FALSE(CalcSubtitleLayout(SubtitleRect(0, 0, 600, 2), s, 5000, 5000).bValid);
    EXPECT_TRUE(CalcSubtitleLayout(SubtitleRect(0, 0, 600, 3), s, 5000, 5000).bValid);
}

TEST(CropSubtitle, TextHangsFromTheTopMarginOrStandsOnTheBottomOne)
{
    SCropData s;
    s.strText = QStringLiteral("HIGH LINE");
    s.iTextSize = 2;
    for (const bool bottom : { false, true }) {
        s.bTextBottom = bottom;
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            // The painter's scope closes before any pixel is read, so painting on the image has
            // ended by then.
            QPainter painter(&image);
            DrawSubtitle(&painter, SubtitleRect(0, 0, 400, 300), s, false);
        }
        const std::vector<int> rows = BrightRows(image);
        ASSERT_FALSE(rows.empty()) << bottom;
        // The margin is 300 / 20 = 15. Bottom text must lie after row 150 and end by row 285; top
        // text must start at row 15 or later and end before row 150.
        const int margin = 300 / 20;
        if (bottom) {
            EXPECT_LE(rows.back(), 300 - margin) << "text below the bottom margin";
            EXPECT_GT(rows.front(), 150) << "bottom text in the upper half";
        } else {
            EXPECT_GE(rows.front(), margin) << "text above the top margin";
            EXPECT_LT(rows.back(), 150) << "top text in the lower half";
        }
    }
}

TEST(CropSubtitle, GreyBoxOnlyWithTextBackgroundAndPreview)
{
    struct SCase
    {
        const char* text;
        bool settingOn;
        bool preview;
        bool box;
    };
    // The first row meets all three conditions, and each further row drops exactly one of them:
    // the text, the setting, the preview.
    const SCase cases[] = { { "Subtitle", true, true, true },
                            { "", true, true, false },
                            { "Subtitle", false, true, false },
                            { "Subtitle", true, false, false } };
    for (const SCase& c : cases) {
        SCropData s;
        s.strText = QString::fromLatin1(c.text);
        s.bTextBackground = c.settingOn;
        s.iTextSize = 2;
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            DrawSubtitle(&painter, SubtitleRect(0, 0, 400, 300), s, c.preview);
        }
        // Smoothed glyph edges can fall into the same grey range, so text without a box is only
        // held under 500 pixels. With no text there are no glyphs either, and the count must be
        // zero.
        int grey = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // the box over black: 64 at half opacity
                if (qRed(p) >= 30 && qRed(p) <= 34 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                    ++grey;
            }
        // a box has hundreds of such pixels; without text not one may show
        if (c.box)
            EXPECT_GT(grey, 500) << c.text << " " << c.settingOn << " " << c.preview;
        else if (s.strText.isEmpty())
            EXPECT_EQ(grey, 0) << c.settingOn << " " << c.preview;
        else
            EXPECT_LT(grey, 500) << c.text << " " << c.settingOn << " " << c.preview;
    }
}

// Text and background are both on, so anything drawn would change the picture. One row is below
// the three that the layout requires.
TEST(CropSubtitle, OneRowDeviceStaysUntouched)
{
    SCropData s;
    s.strText = QStringLiteral("Subtitle");
    s.bTextBackground = true;
    QImage image(200, 1, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // copy() makes a deep copy, so painting on the image cannot change the reference.
    const QImage before = image.copy();
    {
        QPainter painter(&image);
        CCropWindow::PaintSubtitle(&painter, s);
    }
    EXPECT_EQ(image, before);
}

TEST(CropSubtitleBar, SlotsWriteTheSettingsAndSetFromSettingsShowsThem)
{
    CCropWindow window(nullptr);
    CCropSubtitleControls* bar = window.m_pSubtitleControls;
    // The spy is attached before the first edit, so it counts the signals of every step that
    // follows.
    QSignalSpy updates(bar, &CCropSubtitleControls::SigUpdate);
    bar->m_pTextEdit->setText(QStringLiteral("Evening"));
    EXPECT_EQ(window.m_Settings.strText, QStringLiteral("Evening"));
    QTest::mouseClick(bar->m_pBackgroundButton, Qt::LeftButton);
    EXPECT_TRUE(window.m_Settings.bTextBackground);
    QTest::mouseClick(bar->m_pSizeButtons[2], Qt::LeftButton);
    EXPECT_EQ(window.m_Settings.iTextSize, 2);
    // Position button 0 stands for bottom and button 1 for top, so this click clears bTextBottom.
    // The size buttons are indexed by the size value itself.
    QTest::mouseClick(bar->m_pPositionButtons[1], Qt::LeftButton);
    EXPECT_FALSE(window.m_Settings.bTextBottom);
    // A size outside 0..2 is not taken over: the 2 from the click before stays.
    bar->OnSizeChanged(7);
    EXPECT_EQ(window.m_Settings.iTextSize, 2);
    ASSERT_GE(updates.count(), 5);
    for (const QList<QVariant>& args : updates)
        EXPECT_EQ(args.at(0).toUInt(), 3u);

    SCropData shown;
    shown.strText = QStringLiteral("Morning");
    shown.bTextBackground = false;
    shown.bTextBottom = true;
    shown.iTextSize = 0;
    // The spy is emptied so that the next count covers SetFromSettings alone. It has to fill the
    // controls without emitting, and the window must keep its own text, "Evening".
    updates.clear();
    bar->SetFromSettings(shown);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(bar->m_pTextEdit->text(), QStringLiteral("Morning"));
    EXPECT_FALSE(bar->m_pBackgroundButton->isChecked());
    EXPECT_TRUE(bar->m_pPositionButtons[0]->isChecked());
    EXPECT_TRUE(bar->m_pSizeButtons[0]->isChecked());
    EXPECT_FALSE(bar->m_pSizeButtons[2]->isChecked());
    // the window's settings are left alone
    EXPECT_EQ(window.m_Settings.strText, QStringLiteral("Evening"));

    window.Reset(true, false);
    EXPECT_TRUE(bar->m_pTextEdit->text().isEmpty());
    // The expected buttons are looked up from the settings after the reset, so the test demands
    // that bar and settings agree without repeating the default values.
    EXPECT_TRUE(bar->m_pSizeButtons[window.m_Settings.iTextSize]->isChecked());
    EXPECT_TRUE(bar->m_pPositionButtons[window.m_Settings.bTextBottom ? 0 : 1]->isChecked());
}

} // namespace
