// The stencil painter under a real X server (Xvfb): its keys act only while
// the pointer is over the window, except the zoom keys, and a Shift move
// shifts the selected target by five image pixels at any zoom; the radar
// shows the picture with the view's rectangle, and a drag on it with the real
// pointer (xdotool) moves the view. The test program runs itself again under
// xvfb-run.

#include "stencil_fixture.h"

#include "foundation/shortcuts.h"
#include "tests/gui/shell/xvfb_run.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace StencilTest;

namespace {

// Chooses between the two runs of this program: the fixtures below skip when it is false, and the
// test that starts the nested run skips when it is true. Qt reports "xcb" for its X11 platform
// plugin.
bool StencilOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Gives a test a painter that is shown and active on the X server, with its keys read from a
// shortcut file written for that test. The pointer helpers then decide whether a key press counts
// as inside or outside the window.
class StencilX11 : public Painter
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp before the base has run. GoogleTest then leaves out the
        // test body but still calls TearDown, which is why TearDown tests m_pPainter.
        if (!StencilOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        Painter::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        const QString path = m_Dir.filePath(QStringLiteral("shortcuts.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[StencilPainter]\nzoomIn=Qt::Key_Plus\nzoomOut=Qt::Key_Minus\nnewStencil=N\n"
                   "moveLeft=Qt::Key_Left\nmoveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\nmoveDown=Qt::Key_Down\n");
        // Closing flushes the buffered text to disk before the manager is given the path.
        file.close();
        CShortcutManager manager(path);
        painter().SetupShortcuts(&manager);
        m_Image = Picture(m_iW, m_iH);
        painter().BeginImage(m_Image.data(), m_iW, m_iH);
        painter().show();
        painter().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter()));
        // Exposure and activation arrive as separate events from the X server, so a shown window
        // may not be active yet. Both are waited for before a test sends keys.
        ASSERT_TRUE(QTest::qWaitFor([&] { return painter().isActiveWindow(); }, 5000));
    }
    void TearDown() override
    {
        if (m_pPainter) {
            painter().hide();
            painter().EndImage();
        }
        Painter::TearDown();
    }
    void PointerOutside()
    {
        // Forty pixels left of and above the painter's origin is outside it. The leave event comes
        // back through the X server, so the helper polls m_bMouseInside rather than relying on
        // setPos having taken effect at once.
        QCursor::setPos(painter().mapToGlobal(QPoint(-40, -40)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !painter().m_bMouseInside; }, 5000));
    }
    void PointerInside()
    {
        QCursor::setPos(view().mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return painter().m_bMouseInside; }, 5000));
    }
    // Not constants, because the radar fixture enlarges the picture by setting them before it
    // calls this SetUp. The expected key step is also derived from m_iW.
    int m_iW = 160, m_iH = 120;
    QTemporaryDir m_Dir;
};

// Unlike QTest's synthetic events, xdotool's input passes through the X server. execute() blocks
// until the tool ends and returns a negative value if it cannot start or crashes, so the
// comparison with 0 covers those cases too. The painter handles the input once the caller runs the
// event loop again.
bool StencilXdo(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The radar on a picture large enough to zoom into.
class StencilRadarX11 : public StencilX11
{
protected:
    void SetUp() override
    {
        // The size has to be set first, since the base SetUp creates the picture and passes it to
        // the painter with these values.
        m_iW = 600;
        m_iH = 450;
        StencilX11::SetUp();
        // A skip or failed assertion in the base SetUp returns from that function alone, so its
        // outcome must be checked before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/deps installs it)";
    }
    CStencilPainterRadarLabel& radar() { return *painter().m_pRadar; }
    // What the X server shows of the radar.
    QImage RadarOnScreen()
    {
        // Window id 0 grabs from the screen as a whole, so the position must be in global
        // coordinates. RGB32 gives each pixel full alpha, which lets ShowsFrame compare with
        // qRgb() directly.
        const QPoint at = radar().mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), radar().width(), radar().height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // A white pixel of the rectangle's frame within a pixel of each edge's
    // middle, and none at its centre.
    static bool ShowsFrame(const QImage& shot, const QRectF& r)
    {
        // Searches the 3 by 3 pixels around the point, which absorbs rounding of the fractional
        // rectangle. The valid() test matters when the frame lies at the image's border.
        auto whiteNear = [&](QPointF p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
                    if (shot.valid(q) && shot.pixel(q) == qRgb(255, 255, 255))
                        return true;
                }
            return false;
        };
        // QRectF's right and bottom lie one past the last pixel: with top 10 and height 20,
        // bottom() is 30 and the last row is 29, hence the - 1.0. Requiring a centre that is not
        // white keeps a plain white area from passing as a frame.
        const QPointF c = r.center();
        return whiteNear(QPointF(c.x(), r.top())) && whiteNear(QPointF(c.x(), r.bottom() - 1.0)) &&
               whiteNear(QPointF(r.left(), c.y())) && whiteNear(QPointF(r.right() - 1.0, c.y())) &&
               !whiteNear(c);
    }
    // QRect's bottom() and right() are inclusive, so the loops use <= and visit exactly width
    // times height pixels.
    static double StencilBlockMean(const QImage& image, const QRect& block)
    {
        double sum = 0.0;
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / double(block.width() * block.height());
    }
};

} // namespace

TEST(StencilUnderXvfb, Runs)
{
    if (StencilOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The filter names the two fixtures that need X11 and leaves this test out, so the nested run
    // does not start another. Skipped tests are not counted as passed, so the expected text
    // requires both to have really run; it must change when a test is added to either fixture.
    TestSupport::RunUnderXvfb(QStringLiteral("1280x1024x24"), QStringLiteral("StencilX11.*:StencilRadarX11.*"),
                              QStringLiteral("[  PASSED  ] 2 tests"));
}

TEST_F(StencilX11, OnlyTheZoomKeysActOutsideAndShiftMovesFivePixelsAtAnyZoom)
{
    ASSERT_TRUE(view().IsEditable());
    painter().SetStencil(0, Unit(0.5, 0.5, 0.02f));
    // The move keys act on the selected target, so without this the moves expected further down
    // would not happen.
    view().GetStencil(0)->m_pDstHandle->m_bSelected = true;
    const QPointF start = painter().GetStencil(0).fPntDstPosRel;

    PointerOutside();
    const float zoom = view().GetZoom();
    // Both keys are bound and work later in this test, so an unchanged position and mode here come
    // down to the pointer being outside.
    QTest::keyClick(&painter(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&painter(), Qt::Key_N);
    EXPECT_EQ(painter().GetStencil(0).fPntDstPosRel, start);
    EXPECT_FALSE(painter().m_bNewStencilMode);
    QTest::keyClick(&painter(), Qt::Key_Plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view().GetZoom() > zoom; }, 2000));

    PointerInside();
    // Positions are fractions of the picture, so five pixels are 5 / 160 = 0.03125 in both rounds.
    // Plus is pressed between the rounds, so a step measured in screen pixels would give a
    // different distance in the second.
    for (int round = 0; round < 2; ++round) {
        const double x = painter().GetStencil(0).fPntDstPosRel.x();
        QTest::keyClick(&painter(), Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_NEAR(painter().GetStencil(0).fPntDstPosRel.x(), x - 5.0 / m_iW, 1e-9) << round;
        EXPECT_EQ(painter().GetStencil(0).fPntDstPosRel.y(), start.y()) << round;
        QTest::keyClick(&painter(), Qt::Key_Plus);
    }
    QTest::keyClick(&painter(), Qt::Key_N);
    EXPECT_TRUE(painter().m_bNewStencilMode);
}

TEST_F(StencilRadarX11, ShowsThePictureAndTheViewAndADragMovesTheView)
{
    view().SetZoom(std::min(4.0f, view().GetMaxZoom()));
    painter().UpdateAll();
    const QRectF visible = view().GetVisibleRect();
    // These limits leave room for the drag. Half the view is below 0.25 wide and 0.3 high, so a
    // view centred at (0.7, 0.6) ends before 0.95 and 0.9, and one at (0.3, 0.35) starts after
    // 0.05 on both axes. The picture's border therefore does not stop it from centring there.
    ASSERT_LT(visible.width(), 0.5);
    ASSERT_LT(visible.height(), 0.6);
    const QRectF display = radar().GetDisplayRect();
    ASSERT_GT(display.width(), 40.0);

    // The picture: block means of the screen follow those of the radar's
    // pixmap (a left-to-right and top-to-bottom ramp).
    QImage shot;
    // Painting reaches the screen asynchronously, so the grab is repeated until the frame shows.
    // shot keeps the last grab, which the block comparison below uses.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = RadarOnScreen();
            return ShowsFrame(shot, radar().ToRadarRect(visible));
        },
        5000));
    const QPixmap* pixmap = painter().GetPixmap(1);
    ASSERT_TRUE(pixmap != nullptr && !pixmap->isNull());
    const QImage source = pixmap->toImage().convertToFormat(QImage::Format_RGB32);
    const QRectF frame = radar().ToRadarRect(visible).adjusted(-2, -2, 2, 2);
    double maxDiff = 0.0, spread = 0.0, first = -1.0;
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            // Each cell of the 4 by 4 grid is 0.25 wide, and the block leaves 0.02 free at either
            // side: for bx = 1 it runs from 0.27 to 0.48. Rounding to pixels then does not mix in
            // a neighbouring cell.
            const QRectF rel(bx / 4.0 + 0.02, by / 4.0 + 0.02, 0.21, 0.21);
            const QRect onScreen = radar().ToRadarRect(rel).toRect();
            // Blocks that touch the view's rectangle, widened by two pixels, are left out because
            // the white frame would shift their mean.
            if (onScreen.intersects(frame.toRect()))
                continue;
            const QRect inSource(int(rel.x() * source.width()), int(rel.y() * source.height()),
                                 int(rel.width() * source.width()), int(rel.height() * source.height()));
            const double a = StencilBlockMean(shot, onScreen), b = StencilBlockMean(source, inSource);
            maxDiff = std::max(maxDiff, std::abs(a - b));
            // Grey means are never negative, so -1 marks that no block has been measured yet.
            // spread is the largest distance from this first block, not maximum minus minimum.
            if (first < 0.0)
                first = a;
            spread = std::max(spread, std::abs(a - first));
        }
    EXPECT_LT(maxDiff, 8.0) << spread;
    EXPECT_GT(spread, 40.0) << maxDiff;  // the ramp, not one flat colour

    // A drag with the real pointer: the view follows it and the radar
    // draws the rectangle at its new place.
    auto global = [&](QPointF rel) {
        // rel is a fraction of the picture, which fills the display rectangle and not necessarily
        // the whole label, so the rectangle's offset is added before mapping to the screen.
        return radar().mapToGlobal(
            QPoint(int(display.left() + rel.x() * display.width()), int(display.top() + rel.y() * display.height())));
    };
    auto xy = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    const QPointF from(0.7, 0.6), to(0.3, 0.35);
    // Two radar pixels expressed as a fraction of the picture, as truncation to whole pixels in
    // global() already costs up to one. With a display more than 40 pixels wide, tolX stays below
    // 0.05.
    const double tolX = 2.0 / display.width(), tolY = 2.0 / display.height();
    auto centredAt = [&](QPointF rel) {
        const QPointF c = view().GetVisibleRect().center();
        return std::abs(c.x() - rel.x()) <= tolX && std::abs(c.y() - rel.y()) <= tolY;
    };
    ASSERT_TRUE(StencilXdo(QStringList{QStringLiteral("mousemove")} + xy(global(from))));
    ASSERT_TRUE(StencilXdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // The press alone must centre the view at the pointer; the move with the button held then has
    // to carry it on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredAt(from); }, 5000)) << view().GetVisibleRect().center().x();
    ASSERT_TRUE(StencilXdo(QStringList{QStringLiteral("mousemove")} + xy(global(to))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return centredAt(to); }, 5000)) << view().GetVisibleRect().center().x();
    ASSERT_TRUE(StencilXdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
    const QRectF moved = view().GetVisibleRect();
    EXPECT_NEAR(moved.width(), visible.width(), 1e-9);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = RadarOnScreen();
            return ShowsFrame(shot, radar().ToRadarRect(moved));
        },
        5000));
    // Uses the last grab from the wait above: the frame must have left its old place, not merely
    // been drawn a second time.
    EXPECT_FALSE(ShowsFrame(shot, radar().ToRadarRect(visible)));
}
