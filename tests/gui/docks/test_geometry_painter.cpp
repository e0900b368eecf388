// The geometry painter: slot operations, reading a picker, handles and mouse
// edits on a view of a generated picture, the overlay modes, and the window on
// the post-processing dock's real geometry picker (commits, keys, sliders,
// enabled states, the strength menu and Show's answers).

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/helper_math.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/tools/geometry/gepa_controls.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/xvfb_run.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "foundation/shortcuts.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QShortcut>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

using namespace GePa;

namespace {

// A picture of w x h with a diagonal ramp, 16 bits per channel.
std::vector<unsigned short> GePaRamp(int w, int h)
{
    // Pixels lie row by row with three interleaved channels. The sum x + y stays below w + h, so
    // the first channel stays below 65535, and the second and third are a half and a third of it.
    // For 120 x 80, pixel (60, 40) gives 100 * 65535 / 200 = 32767, then 16383 and 10922.
    std::vector<unsigned short> px(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                px[(size_t(y) * w + x) * 3 + c] = (unsigned short)(((x + y) * 65535) / (w + h) / (c + 1));
    return px;
}

// A view without a window whose image rectangle is set by hand.
class GeometryView : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with a fresh view. The
    // rectangle 6..506 by 6..406 makes the image 500 x 400, and the expected pixel values in the
    // handle test rest on that size.
    void SetUp() override
    {
        m_pView = std::make_unique<CGeometryLabel>(nullptr);
        SetImageRect(6, 6, 506, 406);
    }
    // Sets the allowed range and the position of the image rectangle to the same numbers. The hit
    // area is the same rectangle grown by 6 pixels on each side, so 6..506 becomes 0..512.
    void SetImageRect(int l, int t, int r, int b)
    {
        m_pView->m_rectImage.SetHorizontalRange(l, r);
        m_pView->m_rectImage.SetVerticalRange(t, b);
        m_pView->m_rectImage.Set(l, t, r, b);
        m_pView->m_rectHitArea.SetHorizontalRange(l - 6, r + 6);
        m_pView->m_rectHitArea.SetVerticalRange(t - 6, b + 6);
        m_pView->m_rectHitArea.Set(l - 6, t - 6, r + 6, b + 6);
    }
    // Hands out the view's own slots by reference, so the slot functions called by the tests
    // change the same shapes the view draws.
    const GeometrySlots& geos() { return m_pView->m_apGeometries; }
    CGeometry& at(int i) { return *geos()[size_t(i)]; }
    // Adds n shapes to those already there, starting with a positive one and alternating the
    // direction. Adding selects the new shape, so the slots are set idle at the end and a test
    // starts without a selection.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i)
            AddGeometry(geos(), i % 2 == 0);
        SetAllIdle(geos());
    }
    std::unique_ptr<CGeometryLabel> m_pView;
};

TEST_F(GeometryView, SlotOperations)
{
    // A new positive shape.
    QSignalSpy selected(&at(0), &CGeometry::SigSelectionChanged);
    // The spy above listens to slot 0 because the first shape goes into the first free slot of an
    // empty view.
    AddGeometry(geos(), true);
    EXPECT_EQ(selected.count(), 1);
    // The set is read through the selection and not through at(0), so these values also show that
    // the new shape is the selected one. The defaults are binary fractions such as 0.25 and 0.5,
    // which is why exact comparison works.
    const SGeometrySet s = GetSelectedSet(geos());
    EXPECT_EQ(s.eDirection, eGD_POSITIVE);
    EXPECT_EQ(float(s.fPosXRel), 0.5f);
    EXPECT_EQ(float(s.fPosYRel), 0.5f);
    EXPECT_EQ(float(s.fRadiusXRel), 0.25f);
    EXPECT_EQ(float(s.fRadiusYRel), 0.25f);
    EXPECT_EQ(float(s.fHardness), 0.5f);
    EXPECT_EQ(float(s.fShape), 0.5f);
    EXPECT_EQ(float(s.fStrength), 1.0f);
    EXPECT_EQ(at(0).m_eState, eGS_SELECTED);

    // Deleting the only one selects none.
    DeleteSelectedGeometry(geos());
    EXPECT_EQ(CountUsedGeometries(geos()), 0);
    EXPECT_EQ(SelectedGeometry(geos()), -1);

    // Deleting slot 3 of 0..5.
    Fill(6);
    // The strengths 0.0 to 0.5 serve as marks that tell the shapes apart once they have changed
    // slots.
    for (int i = 0; i < 6; ++i)
        at(i).m_Set.fStrength.Set(0.1f * float(i));
    SelectGeometry(geos(), 3);
    // Deleting closes the gap: the shapes of slots 4 and 5 move down to 3 and 4, with their
    // strengths 0.4 and 0.5, and slot 5 becomes empty. Occupied slots therefore stay contiguous
    // from 0. The selection ends on slot 4.
    DeleteSelectedGeometry(geos());
    EXPECT_EQ(CountUsedGeometries(geos()), 5);
    EXPECT_FLOAT_EQ(at(3).m_Set.fStrength, 0.4f);
    EXPECT_FLOAT_EQ(at(4).m_Set.fStrength, 0.5f);
    EXPECT_FALSE(at(5).IsUsed());
    EXPECT_EQ(SelectedGeometry(geos()), 4);

    // A duplicate keeps all but its centre.
    at(4).m_Set.fPosXRel.Set(0.1f);
    at(4).m_Set.fPosYRel.Set(0.9f);
    at(4).m_Set.fRadiusXRel.Set(0.3f);
    at(4).m_Set.fHardness.Set(0.7f);
    // The copy goes to slot 5, the first free one, and becomes the selection. Its centre is 0.5,
    // 0.5 although the source was moved to 0.1, 0.9, so the copy does not cover the original
    // exactly.
    DuplicateSelectedGeometry(geos());
    EXPECT_EQ(SelectedGeometry(geos()), 5);
    EXPECT_EQ(at(5).m_Set.eDirection, at(4).m_Set.eDirection);
    EXPECT_EQ(float(at(5).m_Set.fRadiusXRel), 0.3f);
    EXPECT_EQ(float(at(5).m_Set.fHardness), 0.7f);
    EXPECT_EQ(float(at(5).m_Set.fStrength), float(at(4).m_Set.fStrength));
    EXPECT_EQ(float(at(5).m_Set.fPosXRel), 0.5f);
    EXPECT_EQ(float(at(5).m_Set.fPosYRel), 0.5f);

    // Inverting twice restores; an empty slot stays empty.
    const EGeometryDirection before = at(2).m_Set.eDirection;
    InvertGeometry(geos(), 2);
    EXPECT_NE(at(2).m_Set.eDirection, before);
    InvertGeometry(geos(), 2);
    EXPECT_EQ(at(2).m_Set.eDirection, before);
    // Slot 20 is free here, since only slots 0 to 5 are occupied. Inverting must not turn an empty
    // slot into a used one.
    InvertGeometry(geos(), 20);
    EXPECT_FALSE(at(20).IsUsed());

    // 32 occupied: add and duplicate do nothing.
    Fill(32 - CountUsedGeometries(geos()));
    // Six shapes were left, so Fill added 26. The assertion matters because the next steps only
    // mean something when no slot is free.
    ASSERT_EQ(CountUsedGeometries(geos()), 32);
    SelectGeometry(geos(), 7);
    const float strength7 = at(7).m_Set.fStrength;
    // With no free slot both calls must return before touching anything. A change of the selection
    // or of slot 7's strength would show that an existing shape was overwritten.
    AddGeometry(geos(), false);
    DuplicateSelectedGeometry(geos());
    EXPECT_EQ(SelectedGeometry(geos()), 7);
    EXPECT_EQ(float(at(7).m_Set.fStrength), strength7);
}

TEST_F(GeometryView, NextAndPreviousWrapOverTheOccupiedSlots)
{
    Fill(3);
    struct SCase
    {
        int selected;
        bool next;
        int expected;
    };
    // With slots 0 to 2 occupied, next from 2 wraps to 0 and previous from 0 wraps to 2, not to an
    // empty slot further up. Without a selection (-1), next starts at the first shape and previous
    // at the last.
    const SCase cases[] = {{2, true, 0}, {0, false, 2}, {-1, true, 0}, {-1, false, 2}, {1, true, 2}, {1, false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << (c.next ? " next" : " previous"));
        // The previous case leaves a selection behind, and the -1 cases need none at all.
        SetAllIdle(geos());
        if (c.selected >= 0)
            SelectGeometry(geos(), c.selected);
        SelectOtherGeometry(geos(), c.next);
        EXPECT_EQ(SelectedGeometry(geos()), c.expected);
    }
}

TEST(GeometrySetFromPicker, DirectionsClampingAndNonFiniteValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct SCase
    {
        float values[8];
        EGeometryDirection direction;
        float expected[7];
    };
    // The first value is rounded to a direction: 1.4 gives 1 (positive), 1.6 gives 2 (negative)
    // and 2.6 gives 3, which is no direction. NaN, infinity and 1e20 also give none. The other
    // seven are clamped to 0..1, so -0.2 becomes 0 and 1.5 becomes 1, but a non-finite value
    // becomes 0, even plus infinity.
    const SCase cases[] = {
        {{1.4f, 0.3f, 0.2f, 0.1f, 0.5f, 0.9f, 0.4f, 0.6f}, eGD_POSITIVE, {0.3f, 0.2f, 0.1f, 0.5f, 0.9f, 0.4f, 0.6f}},
        {{2.6f, 0.3f, 0.2f, 0.1f, 0.5f, 0.9f, 0.4f, 0.6f}, eGD_NONE, {0.3f, 0.2f, 0.1f, 0.5f, 0.9f, 0.4f, 0.6f}},
        {{1.6f, -0.2f, 1.5f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f}, eGD_NEGATIVE, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f}},
        {{1.0f, nan, inf, -inf, 0.5f, nan, 0.5f, 0.5f}, eGD_POSITIVE, {0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f}},
        {{nan, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, eGD_NONE, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
        {{inf, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, eGD_NONE, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
        {{1e20f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, eGD_NONE, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
    };
    HDRPositionPicker picker(HDRPositionPicker::eModeGeometry, QStringLiteral("g"), nullptr, 0);
    CGeometry slot(5, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.values[0]);
        // The last argument is the group, which has to match the number 5 the slot was built with.
        // A group is four points of two floats, eight values per shape.
        picker.setPointQuad(c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5],
                            c.values[6], c.values[7], 5);
        slot.Load(&picker);
        EXPECT_EQ(slot.m_Set.eDirection, c.direction);
        float out[8];
        // out[0] holds the direction, already compared above, so the loop compares out[1] to
        // out[7] with the seven expected values.
        slot.m_Set.ToFloats(out);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(out[k + 1], c.expected[k]) << k;
    }
    // Store writes the slot's own group only, direction as a float.
    slot.InitNew(false);
    slot.Store(&picker);
    float x = 0.0f, y = 0.0f;
    // Slot 5 starts at point 5 * 4 = 20. That point holds the direction, 2 for negative, and the
    // first radius, 0.25 for a new shape.
    picker.getPoint(&x, &y, 20);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 0.25f);
    // Loading without a picker empties the slot and does not keep the old shape.
    slot.Load(nullptr);
    EXPECT_FALSE(slot.IsUsed());
}

TEST_F(GeometryView, HandlesShowFromTheirDistanceAndHoverWithinLimits)
{
    // Image 500 x 400 at (6, 6); radii in pixels; handle index in c_aHandleSides.
    struct SCase
    {
        float px, py;
        int hx, hy;
        int handle;
        bool visible;
    };
    // A corner handle needs both half extents to be at least 10. A handle in the middle of a side
    // also needs 43 along that side: handle 4, on the left, shows at a half height of 43 and not
    // at 42, and handles 5 and 7 depend on the half width in the same way. A half width of 9 hides
    // handle 4 however tall the box is.
    const SCase cases[] = {
        {0.5f, 0.5f, 10, 10, 0, true},    {0.5f, 0.5f, 9, 10, 0, false},  {0.5f, 0.5f, 10, 9, 2, false},
        {0.044f, 0.5f, 25, 30, 0, true},  {0.04f, 0.5f, 25, 30, 0, false}, // the left side on the border: 22
        {0.5f, 0.5f, 10, 43, 4, true},    {0.5f, 0.5f, 10, 42, 4, false}, {0.5f, 0.5f, 43, 10, 5, true},
        {0.5f, 0.5f, 42, 10, 7, false},   {0.5f, 0.5f, 9, 80, 4, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " " << c.hx << "x" << c.hy << " handle " << c.handle);
        CGeometry& g = at(0);
        g.InitNew(true);
        g.m_Set.fPosXRel.Set(c.px);
        g.m_Set.fPosYRel.Set(c.py);
        g.SetRadiiFromPx(c.hx, c.hy);
        // The radii are stored relative to the image, so this checks that the pixel size survives
        // the conversion. One pixel of rounding would turn a 43 case into a 42 case.
        ASSERT_EQ(g.GetHalfExtentPx(), QPoint(c.hx, c.hy));
        g.PlaceHandles();
        EXPECT_EQ(g.m_apHandles[size_t(c.handle)]->bVisible, c.visible);
    }

    // Hover radius: half the nearest distance minus one, within 10..30 (12..36).
    struct SRadius
    {
        int half;
        bool large;
        int radius;
    };
    // Half extent 30 gives 30 / 2 - 1 = 14. For 20 the result 9 is raised to 10, and for 100 the
    // result 49 is cut to 30. On a large screen 100 is cut to 36, 24 gives 11 and is raised to 12,
    // and 40 gives 19 unchanged.
    const SRadius radii[] = {{100, false, 30}, {30, false, 14}, {20, false, 10}, {100, true, 36}, {24, true, 12},
                             {40, true, 19}};
    for (const SRadius& r : radii) {
        SCOPED_TRACE(testing::Message() << r.half << (r.large ? " large" : " small"));
        // The screen size is a global setting, so it must be set before the handles are placed and
        // put back to 1920 x 1080 after the loop for the tests that follow.
        MP_InitSettings(1, r.large ? 3840 : 1920, r.large ? 2160 : 1080);
        CGeometry& g = at(0);
        g.InitNew(true);
        g.SetRadiiFromPx(r.half, r.half);
        g.PlaceHandles();
        const SGeometryHandle& left = *g.m_apHandles[4];
        // Only the half extent of 100 reaches the 43 pixels a side handle needs. The smaller cases
        // have a hidden handle, and their radius is computed all the same.
        ASSERT_TRUE(left.bVisible || r.half < 43);
        EXPECT_EQ(left.HitRadius(g, g.GetCentrePx(), r.large), r.radius);
    }
    MP_InitSettings(1, 1920, 1080);
}

TEST_F(GeometryView, DraggingTheLeftHandlePastTheCentreLeavesTheMinimum)
{
    // Runs once per screen size because the smallest width a drag can leave differs: a half extent
    // of 11 pixels on the normal screen and 17 on the large one.
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        MP_InitSettings(1, large ? 3840 : 1920, large ? 2160 : 1080);
        CGeometry& g = at(0);
        g.InitNew(true);
        g.SetRadiiFromPx(100, 100);
        g.m_eState = eGS_SELECTED;
        g.PlaceHandles();
        const QPoint c = g.GetCentrePx();
        const QPoint handle = g.m_apHandles[4]->ptPos;
        ASSERT_EQ(handle, QPoint(c.x() - 100, c.y()));
        // The hover has to come first: the press looks for a hovered handle to decide between
        // resizing and moving the shape.
        g.OnMouseMove(handle, Qt::NoButton);
        ASSERT_TRUE(g.m_apHandles[4]->bHovered);
        QSignalSpy commits(&g, &CGeometry::SigUpdateGeometry);
        g.OnMousePress(handle, Qt::LeftButton);
        EXPECT_EQ(g.m_eState, eGS_RESIZING);
        // The pointer is now 50 pixels to the right of the centre, past the point where the width
        // would be zero. The box must stop at its minimum and not flip over or grow again on the
        // other side. No commit is sent while the button is held.
        g.OnMouseMove(c + QPoint(50, 0), Qt::LeftButton);
        EXPECT_EQ(commits.count(), 0);
        g.OnMouseRelease(c + QPoint(50, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(commits.count(), 1);
        EXPECT_EQ(g.m_eState, eGS_SELECTED);
        EXPECT_EQ(g.GetHalfExtentPx().x(), large ? 17 : 11);
        // The left handle changes the width only, so the half height stays at 100.
        EXPECT_EQ(g.GetHalfExtentPx().y(), 100);
        const SGeometryBox box = g.GetBoxPx();
        // Resizing is symmetric about the centre: both sides end at the same distance, and the
        // centre does not follow the dragged side.
        EXPECT_EQ(c.x() - box.iLeft, box.iRight - c.x());
    }
    MP_InitSettings(1, 1920, 1080);
}

TEST_F(GeometryView, PressSelectsMovesAndDeselects)
{
    Fill(2);
    CGeometry& g = at(1);
    g.m_Set.fPosXRel.Set(0.25f);
    const QPoint c = g.GetCentrePx();
    QSignalSpy selection(&g, &CGeometry::SigSelectionChanged);
    QSignalSpy commits(&g, &CGeometry::SigUpdateGeometry);
    // Mouse events go to every slot in turn, and each shape decides from the position and its own
    // state whether it is concerned. The hover sets the state the following press builds on.
    for (CGeometry* s : geos())
        s->OnMouseMove(c + QPoint(3, 0), Qt::NoButton);
    EXPECT_EQ(g.m_eState, eGS_HOVERED);
    for (CGeometry* s : geos())
        s->OnMousePress(c + QPoint(3, 0), Qt::LeftButton);
    // The press selects the shape, with one signal, and starts the move at once, so the state is
    // already moving and not merely selected.
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(g.m_eState, eGS_MOVING);
    // Past the image border the centre stays on it.
    for (CGeometry* s : geos())
        s->OnMouseMove(QPoint(-400, c.y() + 3), Qt::LeftButton);
    EXPECT_EQ(float(g.m_Set.fPosXRel), 0.0f);
    for (CGeometry* s : geos())
        s->OnMouseRelease(QPoint(-400, c.y() + 3), Qt::LeftButton, Qt::NoButton);
    // The whole drag results in one commit, sent on release. The shape then stays selected.
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(g.m_eState, eGS_SELECTED);
    EXPECT_EQ(SelectedGeometry(geos()), 1);
    // A press outside the box deselects without a signal.
    for (CGeometry* s : geos())
        s->OnMousePress(QPoint(500, 400), Qt::LeftButton);
    // The point (500, 400) is inside the image but far from the box, whose centre now sits on the
    // left border. The signal count stays at 1, so code that needs to know about a deselection
    // can't rely on this signal.
    EXPECT_EQ(SelectedGeometry(geos()), -1);
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(GeometryView, OverlayRowFollowsTheDisplayMode)
{
    const int w = 120, h = 80;
    const std::vector<unsigned short> picture = GePaRamp(w, h);
    // The hook is global and the lambda refers to local variables, so it has to be cleared before
    // the test returns.
    CGeometryLabel::ImageSourceHook() = [&](int* pw, int* ph) {
        *pw = w;
        *ph = h;
        return picture.data();
    };
    CGeometryLabel& view = *m_pView;
    // The 252 x 172 label less a margin of 6 pixels on each side leaves 240 x 160, exactly twice
    // the 120 x 80 picture, so the picture fills the area without bars.
    view.resize(252, 172);
    view.SetExpectedImageSize(w, h);
    view.m_bOwnPointerInside = true;
    Fill(3);
    at(0).m_eState = eGS_SELECTED;
    at(1).m_eState = eGS_HOVERED;
    struct SCase
    {
        EDisplayGeometries mode;
        bool inside;
        int passed;
        bool shown[3];
    };
    const SCase cases[] = {{eDG_NONE, true, 0, {false, false, false}},
                           {eDG_SINGLE, true, 256, {true, true, false}},
                           {eDG_ALL, true, 256, {true, true, true}},
                           {eDG_ALL, false, 0, {false, false, false}}};
    QImage plain;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << c.inside);
        view.m_eOwnDisplayMode = c.mode;
        view.m_bOwnPointerInside = c.inside;
        // Values of -1 mark what UpdateImage did not write. A hidden slot must therefore be set to
        // zeros explicitly and can't pass with old contents.
        std::fill(std::begin(view.m_afOverlay), std::end(view.m_afOverlay), -1.0f);
        view.UpdateImage();
        ASSERT_TRUE(view.HasPicture());
        // The overlay passes either nothing or all 256 floats, 32 slots of 8 values. A pointer
        // outside the view suppresses it even in the mode that shows all shapes.
        EXPECT_EQ(view.m_iOverlayPassed, c.passed);
        if (c.passed == 0)
            continue;
        for (int i = 0; i < 3; ++i) {
            float expected[8] = {};
            // The single mode passes the hovered shape as well as the selected one, so slots 0 and
            // 1 carry their values and slot 2 is all zeros.
            if (c.shown[i])
                at(i).m_Set.ToFloats(expected);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(view.m_afOverlay[8 * i + k], expected[k]) << i << " " << k;
        }
        // The last slot was not used, so its direction must have been overwritten with 0.
        EXPECT_EQ(view.m_afOverlay[8 * 31], 0.0f);
    }
    // The 240 x 160 area is filled: sides at 6 + round(239 x 0..1) and 6 + round(159 x 0..1).
    EXPECT_EQ(view.m_rectImage.Left(), 6);
    EXPECT_EQ(view.m_rectImage.Right(), 245);
    EXPECT_EQ(view.m_rectImage.Top(), 6);
    EXPECT_EQ(view.m_rectImage.Bottom(), 165);
    // The hit area takes in the margin and so covers the whole label, from 0 to 171 in its height
    // of 172.
    EXPECT_EQ(view.m_rectHitArea.Left(), 0);
    EXPECT_EQ(view.m_rectHitArea.Bottom(), 171);

    // The overlay look differs from the plain render; another picture size
    // keeps the last pixmap.
    view.m_eOwnDisplayMode = eDG_NONE;
    view.UpdateImage();
    const QImage none = view.pixmap().toImage();
    view.m_eOwnDisplayMode = eDG_ALL;
    view.m_bOwnPointerInside = true;
    view.UpdateImage();
    const QImage all = view.pixmap().toImage();
    EXPECT_NE(none, all);
    // The view now expects 121 x 80 while the hook still delivers 120 x 80. UpdateImage must
    // reject that picture, so the pixmap still shows the overlay although the mode was switched to
    // none.
    view.SetExpectedImageSize(w + 1, h);
    view.m_eOwnDisplayMode = eDG_NONE;
    view.UpdateImage();
    EXPECT_EQ(view.pixmap().toImage(), all);
    CGeometryLabel::ImageSourceHook() = nullptr;
}

TEST(GeometryMarker, PulseColours)
{
    // The colour runs to the second one and back within 0..1. At 0.25 it is halfway there: 64 to
    // 128 gives 96, and 64 to 255 gives 159.5, rounded to 160. It reaches the second colour at 0.5
    // and is back at the first at 1.
    EXPECT_EQ(Helper::PingPongColor(QColor(64, 64, 64), QColor(128, 255, 128), 0.25f), QColor(96, 160, 96));
    EXPECT_EQ(Helper::PingPongColor(QColor(64, 64, 64), QColor(128, 255, 128), 0.5f), QColor(128, 255, 128));
    EXPECT_EQ(Helper::PingPongColor(QColor(64, 64, 64), QColor(128, 255, 128), 1.0f), QColor(64, 64, 64));
    CGeometryLabel view(nullptr);
    view.AdvancePhase(500.0f);
    EXPECT_EQ(view.m_fPhase, 0.0f);  // no pixmap yet
    view.setPixmap(QPixmap(4, 4));
    // The phase wraps and does not stop at its end: 0 + 2500 leaves 500, and 500 + 1500 lands
    // exactly on 0 again.
    view.AdvancePhase(2500.0f);
    EXPECT_FLOAT_EQ(view.m_fPhase, 500.0f);
    view.AdvancePhase(1500.0f);
    EXPECT_EQ(view.m_fPhase, 0.0f);
}

// ---- the window on the dock's picker ----

class GeometryPainterWindow : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // Once per window, found by kernel name: a later window may sit at a
        // freed one's address.
        s_iGePaEntry = dock().m_lstKernels.indexOf(QStringLiteral("MP_calcPixelGePaFixture"));
        // The window is shared by the tests of the suite, so the fixture operator is added only
        // when the search finds none. Adding it for each test would pile up pages.
        if (s_iGePaEntry < 0) {
            QDomDocument doc;
            ASSERT_TRUE(doc.setContent(QStringLiteral(
                "<c><operator visible=\"1\" version=\"0\" name=\"GePaFixture\" kernel=\"MP_calcPixelGePaFixture\" "
                "type=\"enhance\"><geometry visible=\"1\" version=\"0\" tooltip=\"g\"/></operator></c>")));
            testing::internal::CaptureStdout();
            dock().AddEffectsToStackedWidget(doc);
            testing::internal::GetCapturedStdout();
            s_iGePaEntry = dock().m_lstKernels.indexOf(QStringLiteral("MP_calcPixelGePaFixture"));
        }
        ASSERT_GE(s_iGePaEntry, 0);
        // A copy of the catalogue entry is activated and given the parameter rows of its page. It
        // is the only operator in the setting, so index 0 means this operator below and in
        // stored().
        SPostProcessingOperator op = dock().m_vecCatalogue[s_iGePaEntry];
        op.bActive = true;
        op.vecParameters = dock().parameterRowsFromPage(s_iGePaEntry);
        m_Setting.m_vecOperators = {op};
        testing::internal::CaptureStdout();
        // The dock receives a pointer to a member of this fixture, so TearDown has to detach it
        // before the fixture is destroyed.
        dock().setPostProcessing(&m_Setting);
        dock().selectOperator(0);
        testing::internal::GetCapturedStdout();
        m_vecPicture = GePaRamp(160, 100);
        CGeometryLabel::ImageSourceHook() = [this](int* w, int* h) {
            *w = 160;
            *h = 100;
            return m_vecPicture.data();
        };
    }
    // The hook reads m_vecPicture and the dock points to m_Setting. Both die with the fixture
    // while the window lives on, so both links are cut here.
    void TearDown() override
    {
        CGeometryLabel::ImageSourceHook() = nullptr;
        dock().setPostProcessing(nullptr);
    }
    HDRPostProcessingDockWidget& dock() { return *w().m_pPostProcessingDockWidget; }
    CGeometryPainter& painter() { return *w().m_pGeometryPainter; }
    HDRPositionPicker* picker() { return dock().pageControls(s_iGePaEntry).m_vecGeometryPickers[0]; }
    // Runs Show on the dock's picker with action while the window is open.
    bool RunShow(const std::function<void(CGeometryPainter&)>& action, HDRPositionPicker* p = nullptr)
    {
        // Shared ownership keeps the flag valid if the callback runs after this function has
        // returned.
        auto ran = std::make_shared<bool>(false);
        // Show blocks until the window closes, so the answer has to be arranged beforehand. It
        // runs inside the modal window's event loop.
        TestSupport::AnswerNextModal([action, ran](QWidget* modal) {
            auto* shown = dynamic_cast<CGeometryPainter*>(modal);
            if (shown == nullptr)
                return;
            *ran = true;
            action(*shown);
            // An action may leave the window open, also when a failed assertion ends it early.
            // Without this call Show would then not return.
            if (shown->isVisible())
                shown->CloseControlled();
        });
        testing::internal::CaptureStdout();
        const bool result = painter().Show(p ? p : picker(), QStringLiteral("Fixture"));
        m_strLog = testing::internal::GetCapturedStdout();
        // failures inside the window were written into the capture
        if (HasFailure())
            std::cout << m_strLog;
        // Expectations inside the action count only if it ran, so a window that did not open must
        // fail the test here.
        EXPECT_TRUE(*ran);
        return result;
    }
    // Reads what the dock has stored in the setting, not what the picker displays. The index is
    // slot * 8 + position, so stored(24) is the direction of slot 3.
    float stored(int i) { return m_Setting.m_vecOperators[0].vecParameters[0].pfValues[i]; }

    // Kept across the tests of the suite, but looked up again in each SetUp because the window may
    // be a new one.
    static inline int s_iGePaEntry = -1;
    CPostProcessing m_Setting;
    std::vector<unsigned short> m_vecPicture;
    std::string m_strLog;
};

TEST_F(GeometryPainterWindow, ShowAnswers)
{
    struct SCase
    {
        const char* how;
        std::function<void(CGeometryPainter&)> close;
        bool result;
    };
    // Every way a user can leave the window answers true. Only closing it from the program answers
    // false, and the same answer must appear in the log.
    const SCase cases[] = {
        {"finish", [](CGeometryPainter& p) { p.m_pBottomControls->m_pFinishButton->click(); }, true},
        {"escape", [](CGeometryPainter& p) { QTest::keyClick(&p, Qt::Key_Escape); }, true},
        {"close button", [](CGeometryPainter& p) { p.close(); }, true},
        {"program", [](CGeometryPainter& p) { p.CloseControlled(); }, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(RunShow(c.close), c.result);
        EXPECT_NE(m_strLog.find(c.result ? "CGeometryPainter::Show() -> Return value: 1"
                                         : "CGeometryPainter::Show() -> Return value: 0"),
                  std::string::npos);
        EXPECT_FALSE(painter().isVisible());
    }
    testing::internal::CaptureStdout();
    // Without a picker Show must return at once. No answer is arranged for a modal window here, so
    // an opened one would block the test.
    EXPECT_FALSE(painter().Show(nullptr, QStringLiteral("none")));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Return value: 0"), std::string::npos);
    EXPECT_EQ(painter().Picker(), picker());  // the last picker stays bound
}

TEST_F(GeometryPainterWindow, CommitRewritesAllPointsAndRunsOnce)
{
    // Leftovers in every point: the commit writes all 128 anew.
    for (unsigned k = 0; k < HDRPositionPicker::kPairs; ++k)
        picker()->setPoint(k % 4 == 0 ? 0.25f : 0.75f, 0.75f, k);
    // The first point of each group was set to 0.25, which rounds to no direction, so this call
    // makes slot 0 the only occupied one.
    picker()->setPointQuad(1.0f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0);
    int runs = -1;
    RunShow([&](CGeometryPainter& p) {
        EXPECT_EQ(CountUsedGeometries(p.Geometries()), 1);
        // Loading a picker brings in its shapes without selecting one.
        EXPECT_EQ(SelectedGeometry(p.Geometries()), -1);
        // The counter keeps running for the life of the dock, so only the difference counts. One
        // click adds a shape and must cause one run, not one for each rewritten point.
        const int before = dock().runRequestCount();
        p.m_pBottomControls->m_pAddNegButton->click();
        runs = dock().runRequestCount() - before;
    });
    EXPECT_EQ(runs, 1);
    float values[256];
    picker()->getCurrentValues(values);
    const float first[8] = {1.0f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    // The defaults of a new negative shape: direction 2, both radii 0.25, strength 1.0 at position
    // 5, and 0.5 for the rest.
    const float second[8] = {2.0f, 0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(values[k], first[k]) << k;
        EXPECT_FLOAT_EQ(values[8 + k], second[k]) << k;
        EXPECT_FLOAT_EQ(stored(8 + k), second[k]) << k;
    }
    // The empty slots are written too: their directions 0.25 come back as 0.
    for (int i = 2; i < 32; ++i) {
        // Only the direction of an empty slot is normalised, from 0.25 to 0. Its other values are
        // written back as they were loaded, so the 0.75 beside it survives.
        ASSERT_EQ(values[8 * i], 0.0f) << i;
        ASSERT_EQ(values[8 * i + 1], 0.75f) << i;
    }
}

TEST_F(GeometryPainterWindow, KeysMoveTheSelectedCentreAndAlwaysCommit)
{
    RunShow([&](CGeometryPainter& p) {
        const GeometrySlots& g = p.Geometries();
        int before = dock().runRequestCount();
        p.OnMoveGeometry(1);  // nothing selected: still a commit
        EXPECT_EQ(dock().runRequestCount(), before + 1);
        AddGeometry(g, true);
        // Steps are given in pixels and positions are stored relative to the image, so the moves
        // need an image rectangle that is not empty.
        ASSERT_FALSE(p.m_pLabel->m_rectImage.IsEmpty());
        struct SMove
        {
            int idx;
            QPoint by;
        };
        // The index modulo 4 gives the direction, in the order left, right, up, down, and the
        // index divided by 4 picks the step of 1, 5 or 10 pixels. Index 6 is 4 + 2, so 5 pixels
        // up. Index 12 is past the table: it moves nothing but still commits.
        const SMove moves[] = {{0, {-1, 0}}, {1, {1, 0}}, {2, {0, -1}}, {3, {0, 1}},  {5, {5, 0}},
                               {6, {0, -5}}, {8, {-10, 0}}, {11, {0, 10}}, {12, {0, 0}}};
        for (const SMove& m : moves) {
            SCOPED_TRACE(m.idx);
            // Read again for each move because the moves add up.
            const QPoint c = g[0]->GetCentrePx();
            before = dock().runRequestCount();
            p.OnMoveGeometry(m.idx);
            EXPECT_EQ(g[0]->GetCentrePx(), c + m.by);
            EXPECT_EQ(dock().runRequestCount(), before + 1);
        }
        // While moving with the mouse the keys leave the centre alone.
        g[0]->m_eState = eGS_MOVING;
        const QPoint c = g[0]->GetCentrePx();
        // Index 9 would move the centre 10 pixels to the right if the state did not prevent it.
        p.OnMoveGeometry(9);
        EXPECT_EQ(g[0]->GetCentrePx(), c);
    });
}

TEST_F(GeometryPainterWindow, SliderDragCommitsOnlyOnRelease)
{
    RunShow([&](CGeometryPainter& p) {
        AddGeometry(p.Geometries(), true);
        // The slider's enabled state is refreshed by OnUpdate, and a disabled slider would ignore
        // the mouse events below.
        p.OnUpdate();
        GUI::COpacitySlider* slider = p.m_pTopControls->m_pShapeSlider->GetSlider();
        ASSERT_TRUE(slider->isEnabled());
        QStyleOptionSlider option;
        // The option is filled by hand because QSlider's own function for it is protected. The
        // style needs range, position and value to tell where the handle is, and the press has to
        // hit the handle to start a drag.
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const QPoint from = handle.center();
        const auto send = [slider](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), slider->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
            QApplication::sendEvent(slider, &e);
        };
        const int before = dock().runRequestCount();
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A move event has no button of its own. The held left button is passed in the last
        // argument, and without it the slider would not take this as a drag.
        send(QEvent::MouseMove, from + QPoint(slider->width() / 4, 0), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        const float dragged = p.Geometries()[0]->m_Set.fShape;
        // The shape started at 0.5, so a quarter of the slider's width to the right must carry it
        // well past 0.55. The slot follows during the drag, while the run counter stands still
        // until the release.
        EXPECT_GT(dragged, 0.55f);
        EXPECT_EQ(dock().runRequestCount(), before);
        send(QEvent::MouseButtonRelease, from + QPoint(slider->width() / 4, 0), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        EXPECT_EQ(dock().runRequestCount(), before + 1);
        // Position 4 of slot 0 is the shape value. The tolerance allows for the coarser steps of
        // the controls.
        EXPECT_NEAR(stored(4), dragged, 0.011f);
    });
}

TEST_F(GeometryPainterWindow, EnabledStatesFollowTheSlots)
{
    RunShow([&](CGeometryPainter& p) {
        CGePaBottomControls& b = *p.m_pBottomControls;
        p.OnUpdate();
        EXPECT_FALSE(b.m_pResetButton->isEnabled());
        EXPECT_FALSE(b.m_pInvertButton->isEnabled());
        EXPECT_TRUE(b.m_pAddPosButton->isEnabled());
        EXPECT_FALSE(p.m_pTopControls->m_pStrengthSlider->IsEnabled());
        b.m_pAddPosButton->click();
        p.OnUpdate();
        // With a single shape there is no other one to go to, so next and previous stay disabled
        // while duplicate and reset become available.
        EXPECT_FALSE(b.m_pSelectNextButton->isEnabled());
        EXPECT_FALSE(b.m_pSelectPreviousButton->isEnabled());
        EXPECT_TRUE(b.m_pDuplicateButton->isEnabled());
        EXPECT_TRUE(b.m_pResetButton->isEnabled());
        EXPECT_TRUE(p.m_pTopControls->m_pStrengthSlider->IsEnabled());
        // Together with the shape from the button this fills all 32 slots. Everything that needs a
        // free slot must then be disabled, while selecting and deleting remain possible.
        for (int i = 1; i < 32; ++i)
            AddGeometry(p.Geometries(), false);
        p.OnUpdate();
        EXPECT_FALSE(b.m_pAddPosButton->isEnabled());
        EXPECT_FALSE(b.m_pAddNegButton->isEnabled());
        EXPECT_FALSE(b.m_pDuplicateButton->isEnabled());
        EXPECT_TRUE(b.m_pSelectNextButton->isEnabled());
        EXPECT_TRUE(b.m_pDeleteButton->isEnabled());
    });
}

TEST_F(GeometryPainterWindow, StrengthMenuOnTheCheckedSingleOrAllButton)
{
    RunShow([&](CGeometryPainter& p) {
        CGePaBottomControls& b = *p.m_pBottomControls;
        QStringList marked;
        int menus = 0;
        const auto rightClick = [&](int button, const QString& choose) {
            // Each call waits for its own timer, so a late one can't answer the next call's menu.
            bool ran = false;
            // The timer is started before the event is sent, because an open menu runs its own
            // event loop and the code after sendEvent waits for it. If no menu opened,
            // activePopupWidget returns null and only the flag is set.
            QTimer::singleShot(20, b.m_apDisplayButtons[button], [&, choose] {
                ran = true;
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr)
                    return;
                ++menus;
                QAction* pick = nullptr;
                for (QAction* a : menu->actions()) {
                    // The checked entry is noted before one is chosen, so marked holds the
                    // strength that applied when the menu opened.
                    if (a->isChecked())
                        marked << a->text();
                    if (a->text() == choose)
                        pick = a;
                }
                if (pick) {
                    menu->setActiveAction(pick);
                    QTest::keyClick(menu, Qt::Key_Return);
                } else {
                    menu->close();
                }
            });
            GUI::CContextMenuPushButton* target = b.m_apDisplayButtons[button];
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(target, &e);
            // The callback refers to the local flag, so the function must not return before the
            // timer has fired.
            EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 10000));
        };
        EXPECT_TRUE(b.m_apDisplayButtons[0]->isChecked());
        rightClick(0, QString());
        rightClick(1, QString());  // not checked
        // Neither click may open a menu: button 0 is checked but shows no shapes, and button 1 is
        // not checked.
        EXPECT_EQ(menus, 0);
        b.m_apDisplayButtons[1]->click();
        EXPECT_EQ(p.DisplayMode(), eDG_SINGLE);
        rightClick(1, QStringLiteral("Darstellung stark"));
        EXPECT_EQ(menus, 1);
        EXPECT_EQ(marked, QStringList{QStringLiteral("Darstellung normal")});
        EXPECT_FLOAT_EQ(p.DisplayStrength(), 0.7f);
        b.m_apDisplayButtons[2]->click();
        EXPECT_EQ(p.DisplayMode(), eDG_ALL);
        rightClick(2, QString());
        EXPECT_EQ(menus, 2);
        // The strength is shared by both modes: what was chosen on the single button is the marked
        // entry on the all button.
        EXPECT_EQ(marked.last(), QStringLiteral("Darstellung stark"));
        b.m_apDisplayButtons[0]->click();
        EXPECT_EQ(p.DisplayMode(), eDG_NONE);
    });
}

TEST_F(GeometryPainterWindow, ResetAndDeletedPickerAreSafe)
{
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    picker()->setPointQuad(1.0f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 3);
    RunShow([&](CGeometryPainter& p) {
        const int before = dock().runRequestCount();
        p.OnReset();
        EXPECT_EQ(CountUsedGeometries(p.Geometries()), 0);
        // Resetting commits once and so reaches the dock's setting: the direction of slot 3, at
        // index 24, is 0 afterwards.
        EXPECT_EQ(dock().runRequestCount(), before + 1);
    });
    EXPECT_EQ(stored(3 * 8), 0.0f);

    // A picker of a page that goes away while the window keeps it.
    auto* own = new HDRPositionPicker(HDRPositionPicker::eModeGeometry, QStringLiteral("own"), nullptr, 0);
    // This picker has no parent and belongs to the test, which deletes it in the action below
    // while the window is still open.
    own->setPointQuad(2.0f, 0.2f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0);
    RunShow(
        [&](CGeometryPainter& p) {
            EXPECT_EQ(CountUsedGeometries(p.Geometries()), 1);
            delete own;
            // The window must notice the deletion and drop its pointer, because the calls that
            // follow would otherwise use freed memory.
            EXPECT_EQ(p.Picker(), nullptr);
            p.OnUpdateGeometry();
            p.OnReset();
            p.OnTimer();
            p.OnMoveGeometry(0);
            // Without a picker even OnReset leaves the slots alone, so the loaded shape is still
            // there.
            EXPECT_EQ(CountUsedGeometries(p.Geometries()), 1);
        },
        own);
}

// ---- under a real X server ----

bool GePaOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool GePaXdo(const QStringList& arguments)
{
    // Any other result means failure, including the negative codes QProcess returns when the
    // program can't be started or crashes.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool GePaWaitFor(const std::function<bool()>& done, int limitMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    // qWait keeps the event loop running, so the awaited change can happen at all. The condition
    // is evaluated once more at the end, which lets a change during the last wait still count.
    while (!done() && clock.elapsed() < limitMs)
        QTest::qWait(10);
    return done();
}

class GeometryPainterX11 : public GeometryPainterWindow
{
protected:
    void SetUp() override
    {
        // The skip leaves this function before the window is prepared. GoogleTest still calls
        // TearDown, which only clears the hook and the setting.
        if (!GePaOnX11())
            GTEST_SKIP() << "runs under Xvfb only";
        GeometryPainterWindow::SetUp();
    }
};

TEST(GeometryPainterUnderXvfb, Runs)
{
    // Keeps the run started below from starting another one.
    if (GePaOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // Exactly one passed test is expected, so an inner run in which the test was skipped does not
    // count as success. Adding a test to that suite means changing this text.
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("GeometryPainterX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test"));
}

TEST_F(GeometryPainterX11, KeysAndOverlayWorkOnlyWhileThePointerIsInside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString table = dir.filePath(QStringLiteral("shortcuts.ini"));
    {
        // The file is closed at the end of this block, so its contents are on disk before the
        // shortcut manager reads the table.
        QFile file(table);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[GeometryPainter]\nmoveLeft=Qt::Key_Left\nmoveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\n"
                   "moveDown=Qt::Key_Down\ndeleteSelected=Del\nselectPrevious=PgUp\nselectNext=PgDown\n"
                   "displayNone=1\ndisplaySelected=2\ndisplayAll=3\n");
    }
    CShortcutManager manager(table);
    painter().SetupShortcuts(&manager);
    for (QShortcut* s : painter().Shortcuts())
        ASSERT_NE(s, nullptr);
    // Four directions with three step sizes make 12 shortcuts; delete, previous, next and the
    // three display modes make 18.
    ASSERT_EQ(painter().Shortcuts().size(), 18);

    struct SSeen
    {
        // Each flag starts with the value that fails its check below. An assertion inside the
        // action only ends the action, and steps that were not reached must not look like
        // successes.
        bool outsideKept = false, insideMoved[3] = {}, overlayInside = false, overlayOutside = true,
             leftKept = false, displayKey = false;
    } seen;
    RunShow([&](CGeometryPainter& p) {
        // xdotool sends keys to the window that has the focus, so it must be shown and active
        // before the first one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        p.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        const QRect frame = p.frameGeometry();
        // Picks a screen corner away from the window: the top left one if there is room beside the
        // frame, otherwise the bottom right one of the 1920 x 1080 screen.
        const QPoint outside = frame.left() > 20 ? QPoint(5, 5) : QPoint(1915, 1075);
        ASSERT_FALSE(frame.contains(outside));
        const auto pointerTo = [](const QPoint& at) {
            return GePaXdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        };
        const auto key = [](const char* name) {
            const bool ok = GePaXdo({QStringLiteral("key"), QString::fromLatin1(name)});
            // xdotool ends before the application has handled the key. The wait gives the event
            // time to arrive, which matters most where nothing is expected to change.
            QTest::qWait(150);
            return ok;
        };
        AddGeometry(p.Geometries(), true);
        CGeometry& g = *p.Geometries()[0];
        // With all shapes displayed, the overlay depends on the pointer alone.
        p.m_pBottomControls->m_apDisplayButtons[2]->click();

        // Outside: no keys, no overlay.
        ASSERT_TRUE(pointerTo(outside));
        QTest::qWait(100);
        p.OnUpdate();
        seen.overlayOutside = p.m_pLabel->m_iOverlayPassed != 0;
        QPoint c = g.GetCentrePx();
        ASSERT_TRUE(key("Left"));
        seen.outsideKept = g.GetCentrePx() == c;

        // Inside: plain, Shift and Ctrl moves, the overlay, the display keys.
        ASSERT_TRUE(pointerTo(p.m_pLabel->mapToGlobal(QPoint(20, 20))));
        // The enter event comes from the X server with a delay, and a key sent before it would be
        // ignored.
        ASSERT_TRUE(GePaWaitFor([&] { return p.m_bPointerInside; }));
        seen.overlayInside = p.m_pLabel->m_iOverlayPassed == 256;
        const char* const moves[3] = {"Left", "shift+Left", "ctrl+Left"};
        // The steps in pixels for the plain key, with Shift and with Ctrl. The centre is read
        // again before each key because the moves add up.
        const int by[3] = {1, 5, 10};
        for (int i = 0; i < 3; ++i) {
            c = g.GetCentrePx();
            ASSERT_TRUE(key(moves[i]));
            seen.insideMoved[i] = g.GetCentrePx() == c - QPoint(by[i], 0);
        }
        // The mode was set to all above, so none can only come from this key.
        ASSERT_TRUE(key("1"));
        seen.displayKey = p.DisplayMode() == eDG_NONE;

        // Out again: the keys stop.
        ASSERT_TRUE(pointerTo(outside));
        ASSERT_TRUE(GePaWaitFor([&] { return !p.m_bPointerInside; }));
        c = g.GetCentrePx();
        ASSERT_TRUE(key("Left"));
        seen.leftKept = g.GetCentrePx() == c;
        p.OnFinish();
    });
    EXPECT_TRUE(seen.outsideKept);
    EXPECT_FALSE(seen.overlayOutside);
    EXPECT_TRUE(seen.overlayInside);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(seen.insideMoved[i]) << i;
    EXPECT_TRUE(seen.displayKey);
    EXPECT_TRUE(seen.leftKept);
}

} // namespace
