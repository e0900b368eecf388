/*
 * Drives a colour wheel page and its label through geometry, marker, picking, cursor and resize
 * checks on real widgets. A rig builds a page, sizes its label by hand and calls CreateImage,
 * after which the tests read pixels with GetColorAt and the marker with GetCurrentColorPos. Mouse
 * events go to the label, while the pick and close signals come out of the page. Expected numbers
 * follow from the radius, half the side minus 16, so 300 pixels give 134. The override cursor
 * belongs to the whole application, so the fixture unwinds it after each test.
 */
#include "gui/tools/selectivepainter/sepa_color_wheel.h"

#include "foundation/cursors.h"
#include "foundation/helper_math.h"
#include "gui/widgets/gui_pushbutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <map>
#include <utility>

namespace {

// A wheel page whose label is sized by hand (the page is not shown).
struct SePaWheelRig
{
    CSePa_ColorWheel wheel;
    CSePa_ColorWheelLabel* label = nullptr;

    explicit SePaWheelRig(int side, const QColor& current = QColor(0, 0, 0, 0), bool grated = false)
    {
        // CreateImage comes last because it builds from what the calls before it set: current
        // colour, image index and size.
        label = wheel.GetLabel();
        wheel.SetCurrentColor(current);
        label->SetImageIdx(grated ? 1 : 0);
        label->setFixedSize(side, side);
        label->CreateImage();
    }
};

// A plain pointer move (no button) delivered to the label.
void MoveOverWheel(QWidget* label, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), label->mapToGlobal(QPointF(position)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers synchronously and leaves ownership with the caller, so the event can live
    // on the stack and checks can follow at once.
    QApplication::sendEvent(label, &move);
}

// QColor equality compares alpha too; this rebuilds the colour with alpha 255 so that a check
// concerns red, green and blue alone.
QColor WheelRgb(const QColor& c)
{
    return QColor(c.red(), c.green(), c.blue());
}

class SePaColorWheel : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Override cursors form a stack, so one restore may not be enough; the loop pops until
        // none is left, even after a test that stopped halfway.
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
    }
};

TEST_F(SePaColorWheel, GeometryAndColoursOfTheSmoothWheel)
{
    SePaWheelRig rig(300);
    CSePa_ColorWheelLabel& l = *rig.label;
    EXPECT_EQ(l.GetRadius(), 134);
    EXPECT_EQ(l.GetCenter(), QPoint(150, 150));
    // 150 - 134 = 16, so this point is the topmost one still on the wheel, where the hue is pure
    // red.
    EXPECT_EQ(l.GetColorAt(QPoint(150, 16)), QColor(255, 0, 0, 255));
    EXPECT_EQ(l.GetColorAt(QPoint(150, 150)), QColor(255, 255, 255, 255));
    EXPECT_EQ(l.GetColorAt(QPoint(150, 15)).alpha(), 0);   // one beyond the rim
    EXPECT_EQ(l.GetColorAt(QPoint(0, 0)), QColor(0, 0, 0, 0));
    // Columns run from 0 to 299, so x = 300 is the first one outside the image and must give
    // transparent black, as -1 does.
    EXPECT_EQ(l.GetColorAt(QPoint(300, 150)), QColor(0, 0, 0, 0));
    EXPECT_EQ(l.GetColorAt(QPoint(-1, 150)), QColor(0, 0, 0, 0));
    // blue 120 degrees counter-clockwise from the top, green at 240
    const double r = 133.0;
    // 210 is 90 for the top plus 120 counter-clockwise. The point lands near (35, 217), and a
    // radius of 133 instead of 134 keeps it on the wheel after rounding.
    const double a = 210.0 * M_PI / 180.0;   // from the right, y up
    const QColor blue = l.GetColorAt(QPoint(int(std::lround(150 + r * std::cos(a))), int(std::lround(150 - r * std::sin(a)))));
    EXPECT_GT(blue.blue(), 240);
    EXPECT_LT(blue.red() + blue.green(), 30);
    const double g = 330.0 * M_PI / 180.0;
    const QColor green = l.GetColorAt(QPoint(int(std::lround(150 + r * std::cos(g))), int(std::lround(150 - r * std::sin(g)))));
    EXPECT_GT(green.green(), 240);
    EXPECT_LT(green.red() + green.blue(), 30);
    // halfway out the hue is half faded to white
    const QColor half = l.GetColorAt(QPoint(150, 150 - 67));
    EXPECT_EQ(half.red(), 255);
    EXPECT_NEAR(half.green(), 128, 1);
    EXPECT_NEAR(half.blue(), 128, 1);
}

TEST_F(SePaColorWheel, MarkerFindsTheCurrentColour)
{
    // pure blue: on the rim, 120 degrees counter-clockwise from the top
    SePaWheelRig blue(300, QColor(0, 0, 255));
    const QPoint m = blue.label->GetCurrentColorPos();
    ASSERT_NE(m, QPoint(0, 0));
    const QPointF centre(150, 150);
    EXPECT_NEAR(Helper::Distance(centre, QPointF(m)), 134.0, 3.0);
    // AngleBetween counts from the right, so 90 is taken off to count from the top; normalising
    // brings a negative result back into the circle.
    EXPECT_NEAR(Helper::NormalizeAngle(Helper::AngleBetween(centre, QPointF(m)) - 90.0f), 120.0, 2.0);

    SePaWheelRig white(300, QColor(255, 255, 255));
    EXPECT_EQ(white.label->GetCurrentColorPos(), QPoint(150, 150));

    // Black and fully transparent have no place on the wheel, and (0, 0), which lies outside it,
    // stands for "no marker".
    for (const QColor& none : {QColor(0, 0, 0), QColor(0, 0, 0, 0)}) {
        SePaWheelRig black(300, none);
        EXPECT_EQ(black.label->GetCurrentColorPos(), QPoint(0, 0));
    }

    // grated: dark red is raised to pure red, into the outer ring of the red sector
    SePaWheelRig darkRed(300, QColor(128, 0, 0), true);
    const QPoint d = darkRed.label->GetCurrentColorPos();
    EXPECT_NEAR(d.x(), 150, 2);
    const float distance = Helper::Distance(centre, QPointF(d));
    // The outer ring is 1/5.5 of the radius wide, so it starts at about 109.6; 3 pixels of slack
    // are allowed on the inside.
    EXPECT_GT(distance, 134.0f * (1.0f - 1.0f / 5.5f) - 3.0f);
    EXPECT_LE(distance, 134.0f);
    EXPECT_EQ(WheelRgb(darkRed.label->GetColorAt(d)), QColor(255, 0, 0));
    // smooth: dark red matches the rim's red nearest, but not exactly
    SePaWheelRig smoothDarkRed(300, QColor(128, 0, 0));
    EXPECT_NEAR(smoothDarkRed.label->GetCurrentColorPos().x(), 150, 2);
}

TEST_F(SePaColorWheel, GratedWheelHasOneColourPerSectorAndRing)
{
    SePaWheelRig rig(300, QColor(0, 0, 0, 0), true);
    const QImage& image = rig.label->GetWheelImage(1);
    ASSERT_FALSE(image.isNull());
    const QPointF centre(150, 150);
    std::map<std::pair<int, int>, QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            ++opaque;
            const QPointF pos(x, y);
            // Rings count inwards from the rim: distance 134 gives 0 and the centre gives
            // trunc(5.5) = 5. A ring is about 24.4 pixels wide, but ring 5 is a disc with a radius
            // of just 12.2.
            const int ring = int(std::trunc((1.0f - Helper::Distance(pos, centre) / 134.0f) * 5.5f));
            const float t = Helper::NormalizeAngle(Helper::AngleBetween(centre, pos) - 90.0f);
            // Sectors are 12 degrees wide and centred on their hue. An angle of 355 gives 29.58,
            // rounds to 30 and wraps to sector 0, so red lies on both sides of the top.
            const int sector = Helper::Round(std::trunc(t) / 12.0f) % 30;
            // Ring 5 is white all round, so its sectors share one key; otherwise the count below
            // would not be 5 * 30 + 1 = 151.
            const auto key = std::make_pair(ring, ring == 5 ? 0 : sector);
            const auto found = colours.find(key);
            if (found == colours.end())
                colours[key] = p;
            else
                ASSERT_EQ(found->second, p) << "ring " << ring << " sector " << sector << " at " << x << "," << y;
        }
    }
    // A disc of radius 134 covers about 56,400 pixels; the bound catches a wheel that is mostly
    // missing.
    EXPECT_GT(opaque, 50000);
    EXPECT_EQ(colours.size(), size_t(5 * 30 + 1));
    // the innermost ring is white, the one at the rim pure hue
    EXPECT_EQ(colours[std::make_pair(5, 0)], qRgb(255, 255, 255));
    EXPECT_EQ(colours[std::make_pair(0, 0)], qRgb(255, 0, 0));
    // Sector 10 is 10 * 12 = 120 degrees, and sector 20 is 240, matching the hue order of the
    // smooth wheel.
    EXPECT_EQ(colours[std::make_pair(0, 10)], qRgb(0, 0, 255));
    EXPECT_EQ(colours[std::make_pair(0, 20)], qRgb(0, 255, 0));
    EXPECT_EQ(WheelRgb(rig.label->GetColorAt(QPoint(150, 20))), QColor(255, 0, 0));
}

TEST_F(SePaColorWheel, PickingEmitsTheIdAndColourOnlyOverTheWheel)
{
    SePaWheelRig rig(300);
    rig.wheel.SetColorId(2);
    // Both spies count from here to the end of the test, so the later counts are running totals.
    QSignalSpy picks(&rig.wheel, &CSePa_ColorWheel::SigColorSelect);
    QSignalSpy closes(&rig.wheel, &CSePa_ColorWheel::SigClose);
    // the transparent corner: nothing, and no pipette
    MoveOverWheel(rig.label, QPoint(2, 2));
    EXPECT_FALSE(rig.label->IsOverWheel());
    QTest::mousePress(rig.label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // any button over the wheel picks the opaque colour
    QTest::mousePress(rig.label, Qt::RightButton, Qt::NoModifier, QPoint(150, 16));
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(picks.at(0).at(1).value<QColor>(), QColor(255, 0, 0, 255));
    // A pick also closes the page, so one press raises both signals.
    EXPECT_EQ(closes.count(), 1);
    // the close button closes without a pick
    rig.wheel.GetCloseButton()->click();
    EXPECT_EQ(closes.count(), 2);
    EXPECT_EQ(picks.count(), 1);
}

TEST_F(SePaColorWheel, PipetteOverTheWheelNormalCursorElsewhere)
{
    // The pipette cursor must be loaded before it is compared below.
    LoadCursors();
    SePaWheelRig rig(300);
    MoveOverWheel(rig.label, QPoint(150, 150));
    EXPECT_TRUE(rig.label->IsOverWheel());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // Copies of a pixmap share their cache key, so equal keys show that this very cursor is in
    // use, not one that looks alike.
    EXPECT_EQ(QApplication::overrideCursor()->pixmap().cacheKey(), g_CursorPipette.pixmap().cacheKey());
    // A second move inside the wheel would reveal a cursor pushed per move: the single way out
    // below would then leave one on the stack.
    MoveOverWheel(rig.label, QPoint(140, 150));
    MoveOverWheel(rig.label, QPoint(3, 297));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // restored once, not stacked
    MoveOverWheel(rig.label, QPoint(150, 150));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(rig.label, &leave);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SePaColorWheel, SmallLabelsGiveAnEmptyWheelWithoutRaising)
{
    CSePa_ColorWheel wheel;
    wheel.SetCurrentColor(QColor(0, 0, 255));
    // With integer division, 33 / 2 - 16 is 0 and smaller sides go negative, so none of these has
    // a usable radius.
    for (int side : {0, 1, 20, 31, 32, 33}) {
        SCOPED_TRACE(side);
        // a label of its own: the page's layout does not size it
        CSePa_ColorWheelLabel label(&wheel);
        label.setFixedSize(side, side);
        ASSERT_EQ(label.size(), QSize(side, side));
        EXPECT_NO_THROW(label.CreateImage());
        // grab() runs the paint code, which has to cope with the empty wheel as well.
        EXPECT_NO_THROW(label.grab());
        int opaque = 0;
        const QImage& image = label.GetWheelImage(0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_EQ(opaque, 0);
        // The wheel was given blue, which has a marker on a normal wheel, so its absence here is
        // due to the size alone.
        EXPECT_EQ(label.GetCurrentColorPos(), QPoint(0, 0));
        EXPECT_EQ(label.GetColorAt(QPoint(side / 2, side / 2)).alpha(), 0);
    }
    // from 34 pixels on there is a wheel again
    CSePa_ColorWheelLabel label(&wheel);
    label.setFixedSize(40, 40);
    label.CreateImage();
    EXPECT_EQ(label.GetRadius(), 4);
    EXPECT_EQ(label.GetColorAt(QPoint(20, 20)), QColor(255, 255, 255, 255));
}

TEST_F(SePaColorWheel, PageSizesTheWheelAndSwitchesToTheGratedOne)
{
    QWidget holder;
    holder.resize(500, 500);
    CSePa_ColorWheel wheel(&holder);
    wheel.SetCurrentColor(QColor(128, 0, 0));
    wheel.setGeometry(0, 0, 400, 440);
    holder.show();
    // Layout and resize events must be processed before the label has its final size.
    QApplication::processEvents();
    CSePa_ColorWheelLabel* label = wheel.GetLabel();
    EXPECT_EQ(label->size(), QSize(300, 300));
    EXPECT_EQ(label->GetRadius(), 134);
    EXPECT_EQ(label->GetImageIdx(), 0);
    const QPoint smooth = label->GetCurrentColorPos();
    EXPECT_NE(smooth, QPoint(0, 0));
    EXPECT_TRUE(wheel.GetGratingButton()->isCheckable());
    EXPECT_TRUE(wheel.GetGratingButton()->toolTip().startsWith(QStringLiteral("<H4><p>")));

    wheel.GetGratingButton()->click();
    EXPECT_EQ(label->GetImageIdx(), 1);
    // Switching images also recomputes the marker, since the smooth and the grated wheel match
    // dark red at different points.
    EXPECT_NE(label->GetCurrentColorPos(), smooth);
    EXPECT_EQ(WheelRgb(label->GetColorAt(label->GetCurrentColorPos())), QColor(255, 0, 0));
    const QImage shot = label->grab().toImage();
    // The mask drops the alpha byte so that just red, green and blue are compared.
    EXPECT_EQ(shot.pixel(150, 150) & 0xFFFFFF, 0xFFFFFFu);   // white centre
    wheel.GetGratingButton()->click();
    EXPECT_EQ(label->GetImageIdx(), 0);
    EXPECT_EQ(label->GetCurrentColorPos(), smooth);

    // a smaller page rebuilds the wheel at the new size
    wheel.setGeometry(0, 0, 200, 200);
    QApplication::processEvents();
    EXPECT_EQ(label->size(), QSize(150, 150));
    // 75 is half of 150; the margin of 16 stays fixed and does not shrink with the page.
    EXPECT_EQ(label->GetRadius(), 75 - 16);
    EXPECT_EQ(label->GetWheelImage(0).size(), QSize(150, 150));
}

} // namespace
