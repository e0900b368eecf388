/*
 * Drives the exposure label widgets with synthetic Qt mouse and enter or leave events and compares
 * their public flags, signal counts and style sheet text with expected values. The flag and the
 * drawn frame are checked apart, because a label can be drawn selected without being marked
 * highlighted. A label's size follows the screen size held in the global settings, so that size
 * has to be set before the label is built, and the fixture puts 1920 x 1080 back around each test.
 */
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_exposure_label.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The highlighted border is recognised by its outset style; a label that was never styled has an
// empty sheet and counts as unframed.
bool Framed(const QLabel& label)
{
    return label.styleSheet().contains(QStringLiteral("outset"));
}

class ExposureLabels : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(1, 1920, 1080); }
    void TearDown() override { MP_InitSettings(1, 1920, 1080); }
};

TEST_F(ExposureLabels, PressesToggleTheFrameAfterReportingTheClick)
{
    struct SCase
    {
        const char* name;
        bool keep, disabled, enabled;
        int clicks;                 // clicked() over two presses
        bool framedAfter1, framedAfter2;
    };
    // Only the keep flag separates the first two rows: the second press takes the frame off in the
    // first and leaves it on in the second.
    const SCase cases[] = {
        {"defaults", false, false, true, 2, true, false},
        {"keep highlight", true, false, true, 2, true, true},
        {"clicks disabled", false, true, true, 0, false, false},
        {"highlight disabled", false, false, false, 2, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HDRExposureLabel label;
        label.m_bKeepHighlight = c.keep;
        label.m_bClicksDisabled = c.disabled;
        label.m_bHighlightEnabled = c.enabled;
        QSignalSpy clicked(&label, &HDRExposureLabel::clicked);
        QSignalSpy doubled(&label, &HDRExposureLabel::doubleClicked);
        // the state seen by a receiver is the one before the press
        bool seen = true;
        QObject::connect(&label, &HDRExposureLabel::clicked, [&] { seen = label.m_bHighlighted; });
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(label.m_bHighlighted, c.framedAfter1);
        EXPECT_EQ(Framed(label), c.framedAfter1);
        // With clicks disabled the receiver does not run and seen keeps its starting value true,
        // so the check is limited to rows that expect clicks.
        if (c.clicks)
            EXPECT_FALSE(seen);
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(label.m_bHighlighted, c.framedAfter2);
        EXPECT_EQ(Framed(label), c.framedAfter2);
        // Counted before the double click, which sends presses of its own and could raise the
        // number.
        EXPECT_EQ(clicked.count(), c.clicks);
        QTest::mouseDClick(&label, Qt::LeftButton);
        EXPECT_EQ(doubled.count(), 1);
    }
}

TEST_F(ExposureLabels, HighlightFromOutsideAndFrameWidth)
{
    HDRExposureLabel label;
    EXPECT_TRUE(label.styleSheet().isEmpty());
    label.setHighlighted(true);
    EXPECT_TRUE(label.m_bHighlighted);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 4px")));
    label.setHighlighted(false);
    EXPECT_FALSE(Framed(label));
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 1px")));

    label.m_iFrameWidth = 5;
    // Frame width 5 gives a 7px border here. The style call changes only the drawing, so the flag
    // stays false.
    label.setSelectionStyle(true);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 7px")));
    EXPECT_FALSE(label.m_bHighlighted);

    // disabled highlights: setHighlighted does nothing, the style still works
    HDRExposureLabel off;
    off.m_bHighlightEnabled = false;
    off.setHighlighted(true);
    EXPECT_FALSE(off.m_bHighlighted);
    EXPECT_FALSE(Framed(off));
    off.setSelectionStyle(true);
    EXPECT_TRUE(Framed(off));
}

TEST_F(ExposureLabels, EnterAndLeaveReport)
{
    HDRExposureLabel label;
    QSignalSpy entered(&label, &HDRExposureLabel::entered);
    QSignalSpy left(&label, &HDRExposureLabel::left);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once, so the counts can be read without running the event loop.
    QApplication::sendEvent(&label, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
}

TEST_F(ExposureLabels, WeightColourFieldOnlyReports)
{
    HDRExposureLabelWeightColor label;
    label.m_bClicksDisabled = true;   // not consulted by the colour field
    QSignalSpy clicked(&label, &HDRExposureLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseClick(&label, Qt::LeftButton);
    // The base label reports 0 clicks with this flag set; here both presses arrive.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(label.m_bHighlighted);
    EXPECT_TRUE(label.styleSheet().isEmpty());
    EXPECT_EQ(label.width(), 24);
    EXPECT_EQ(label.height(), HDRExposureLabel::DefaultSize().height());
}

TEST_F(ExposureLabels, SizeByScreenClass)
{
    struct SCase
    {
        int w, h;
        QSize size;
    };
    // Height alone can lift the class: 1920 x 1900 gets the size of 3840 x 2160, and 1920 x 1300
    // that of 2560 x 1440.
    const SCase cases[] = {{3840, 2160, {219, 153}}, {1920, 1900, {219, 153}}, {2560, 1440, {169, 116}},
                           {1920, 1300, {169, 116}}, {1920, 1080, {134, 90}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.w * 10000 + c.h);
        MP_InitSettings(1, c.w, c.h);
        HDRExposureLabel label;
        EXPECT_EQ(label.size(), c.size);
        EXPECT_EQ(label.minimumSize(), c.size);
        EXPECT_EQ(label.maximumSize(), c.size);
        EXPECT_EQ(label.frameShape(), QFrame::Box);
        EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

} // namespace
