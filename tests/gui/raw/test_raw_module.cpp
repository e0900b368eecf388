// The RAW adjust dialog: opening, the update fan-out into the working record,
// the input capture and the combo search.

#include "raw_module_fixture.h"

#include "gui/raw/raw_module_controls.h"

#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "tests/gui/widgets/modal_helpers.h"

#include "model/shared_services.h"

#include <QComboBox>
#include <QMap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <cstring>
#include <functional>

namespace {

using RawModuleTest::CRawModuleTest;

// Counts the events of each type that reach it.
class CCaptureProbeWidget : public QWidget
{
public:
    using QWidget::QWidget;
    // Keyed by the numeric event type. A type that was not delivered yet has no entry, and value()
    // reads it as 0, so no type needs setting up beforehand.
    QMap<int, int> m_Seen;

protected:
    // Counting happens before the base class dispatches, so an event counts whether or not a
    // handler accepts it. What a filter on the application object removes does not get this far,
    // which makes the count a measure of arrival rather than of handling.
    bool event(QEvent* e) override
    {
        ++m_Seen[int(e->type())];
        return QWidget::event(e);
    }
};

// One event of the given type for the probe.
std::unique_ptr<QEvent> MakeCaptureEvent(QEvent::Type type)
{
    const QPointF at(5, 5);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Qt reports a move with no causing button and lists the held buttons separately, hence
        // NoButton for MouseMove and LeftButton for the other three types.
        return std::make_unique<QMouseEvent>(type, at, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return std::make_unique<QKeyEvent>(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    case QEvent::FocusIn:
        return std::make_unique<QFocusEvent>(type, Qt::OtherFocusReason);
    case QEvent::Wheel:
        // An angle delta of 120 is one notch of an ordinary wheel in Qt's unit of an eighth of a
        // degree; the pixel delta stays empty.
        return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                             Qt::NoScrollPhase, false);
    case QEvent::ToolTip:
        return std::make_unique<QHelpEvent>(type, QPoint(5, 5), QPoint(5, 5));
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return std::make_unique<QHoverEvent>(type, at, at, at);
    default:
        // Types without a branch above, such as Polish, travel as a plain QEvent. A type whose
        // handler casts to a subclass needs its own branch, because QWidget::event would cast this
        // object to the wrong class.
        return std::make_unique<QEvent>(type);
    }
}

// Sends the event and tells whether it reached the probe.
bool CaptureEventArrives(CCaptureProbeWidget& probe, QEvent::Type type)
{
    // Comparing with the earlier count keeps the answer right when the probe has already received
    // events of this type.
    const int before = probe.m_Seen.value(int(type));
    std::unique_ptr<QEvent> e = MakeCaptureEvent(type);
    // sendEvent delivers before it returns and does not take ownership, so the count can be read
    // at once and the unique_ptr still frees the event.
    QApplication::sendEvent(&probe, e.get());
    return probe.m_Seen.value(int(type)) > before;
}

TEST_F(CRawModuleTest, ExecuteWithoutImagesReturnsFalseAndShowsNothing)
{
    CRawModule& d = Dialog();
    bool shown = false;
    TestSupport::AnswerNextModal([&shown](QWidget* w) {
        shown = true;
        w->close();
    }, 300);
    // no series at all, then a series without images
    EXPECT_FALSE(d.Execute());
    // Replacing the fixture's missing series with an empty one reaches the second refusal on the
    // same dialog object.
    m_pSeries = std::make_unique<CExposureSeries>();
    EXPECT_FALSE(d.Execute());
    // Both calls have returned by now. The wait keeps the event loop turning, so a window that
    // came up late would still be noticed by the two checks below.
    QTest::qWait(400);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(d.isVisible());
}

// All three endings run on one dialog object, so each round after the first also proves that the
// previous ending left the dialog fit to be executed again.
TEST_F(CRawModuleTest, EveryEndingReleasesTheImagesAndOnlyAcceptingCounts)
{
    MakeSeries(3, 1);
    CRawModule& d = Dialog();
    struct SEnding
    {
        const char* name;
        std::function<void(CRawModule&)> end;
        bool accepted;
    };
    const SEnding endings[] = {
        {"accept", [](CRawModule& m) { m.OnFinish(); }, true},
        {"reject", [](CRawModule& m) { m.OnClose(); }, false},
        {"controlled close", [](CRawModule& m) { m.CloseControlled(); }, false},
    };
    for (const SEnding& ending : endings) {
        SCOPED_TRACE(ending.name);
        bool sawImages = false;
        // Execute blocks in its own event loop, so the answer must be arranged before the call.
        // The references captured here stay valid because the handler runs while Execute is still
        // on the stack.
        TestSupport::AnswerNextModal([&](QWidget* w) {
            EXPECT_EQ(w, &d);
            // the preview is computed once the window shows; the job ends first
            // (the window is ended either way, or its loop would wait for ever)
            EXPECT_TRUE(Drain(d));
            // This has to be read before the ending runs, since the checks after Execute expect
            // the strip and the images to be empty. Three boxes match the three exposures made
            // above.
            sawImages = d.m_pImage->m_iShownImage == 2 && d.m_pExposureStrip->m_Exposures.size() == 3;
            ending.end(d);
        });
        EXPECT_EQ(d.Execute(), ending.accepted);
        EXPECT_TRUE(sawImages);
        EXPECT_TRUE(d.m_pExposureStrip->m_Exposures.isEmpty());
        EXPECT_FALSE(d.m_pImage->m_SourceImage.IsValid());
        EXPECT_FALSE(d.m_pImage->m_ResultImage.IsValid());
        EXPECT_TRUE(d.m_pImage->pixmap().isNull());
        EXPECT_FALSE(d.m_bInputCaptured);
    }
}

// Two ways to close are tried during a running job: the controlled close is refused, while accept
// goes through and Execute comes back only after the calculation thread has been collected.
TEST_F(CRawModuleTest, ClosingByProgramDuringAJobWaitsForIt)
{
    MakeSeries(3, 0);
    CRawModule& d = Dialog();
    bool running = false;
    TestSupport::AnswerNextModal([&](QWidget*) {
        d.OnUpdate(7);
        // The pointer is null again once Execute returns, so the fact that a job was running has
        // to be noted here and checked later.
        running = g_pRawModuleCalcThread != nullptr;
        // a controlled close is a reject, refused while the job runs
        d.CloseControlled();
        EXPECT_TRUE(d.isVisible());
        d.accept();
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_TRUE(running);
    EXPECT_EQ(g_pRawModuleCalcThread, nullptr);
    EXPECT_FALSE(d.m_bInputCaptured);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(d.m_pExposureStrip->m_Exposures.isEmpty());
    // a finish still queued for the collected job changes nothing
    QTest::qWait(50);
    EXPECT_FALSE(d.m_bInputCaptured);
}

TEST_F(CRawModuleTest, UpdateCopiesTheProtectSettingsIntoTheWorkingRecord)
{
    CRawModule& d = Dialog();
    struct SProtectCase
    {
        int type;
        bool show;
        float soften;
        int cell0, cell1;
        float cell2;
    };
    // For type 0 the widget's other two settings are ignored: soften 0.7 with show on still gives
    // 0 and 0.05. For any other type listed they are taken over, so {4, true, 0.3} becomes 4, 1
    // and 0.3.
    const SProtectCase cases[] = {
        {0, true, 0.7f, 0, 0, 0.05f},
        {0, false, 0.2f, 0, 0, 0.05f},
        {4, true, 0.3f, 4, 1, 0.3f},
        {17, false, 0.6f, 17, 0, 0.6f},
    };
    for (const SProtectCase& c : cases) {
        // The settings are put straight into the widget's data, so the copy can come only from
        // OnUpdate, and it must happen even when no flag bit is set.
        d.m_pProtectAera->m_Data = {c.type, c.show, c.soften};
        d.OnUpdate(0);
        EXPECT_EQ(d.m_WorkingData.iProtectMaskPreset, c.cell0);
        EXPECT_EQ(d.m_WorkingData.iShowProtectMask, c.cell1);
        EXPECT_FLOAT_EQ(d.m_WorkingData.fProtectMaskSoftness, c.cell2);
    }
}

TEST_F(CRawModuleTest, ApplyButtonFollowsValuesButNotProtectSettings)
{
    CRawModule& d = Dialog();
    QPushButton* apply = d.m_pLowerControls->m_pApplyButton;
    d.OnUpdate(0);
    EXPECT_FALSE(apply->isEnabled());
    // protect settings alone do not count
    d.m_pProtectAera->m_Data = {4, true, 0.4f};
    d.OnUpdate(0);
    EXPECT_FALSE(apply->isEnabled());
    // a value off its default by more than the fuzzy limit does
    const float ev = d.m_DefaultData.GetValue(SRawModuleValueBlock::eEXPOSE_EV);
    // A difference of 1e-6 stays within the fuzzy limit and leaves the button off, while 1e-3
    // further down switches it on, so the limit lies between the two.
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, ev + 1e-6f);
    d.OnUpdate(0);
    EXPECT_FALSE(apply->isEnabled());
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, ev + 1e-3f);
    d.OnUpdate(0);
    EXPECT_TRUE(apply->isEnabled());
    // The value returns to its default first; otherwise the button would stay enabled because of
    // it and the flag's own effect would not be tested.
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, ev);
    d.m_WorkingData.SetFlag(SRawModuleValueBlock::ePANORAMA_MODE, true);
    d.OnUpdate(0);
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(CRawModuleTest, ProfileDataSetRecalculatesOnlyWhenAsked)
{
    MakeSeries(3, 0);
    CRawModule& d = OpenDialog();
    // The job started by opening must be over, or the checks for a null thread and for labels that
    // are not pending would see its leftovers.
    ASSERT_TRUE(Drain(d));
    SRawModuleData profile = d.m_DefaultData;
    profile.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.8f);
    profile.strName = QStringLiteral("Camera");
    d.m_pProfileControls->m_CurrentProfile.m_Data = profile;

    // With both arguments false the profile's value and name still reach the working record, but
    // no group is marked for opening, no job starts and no label becomes pending.
    d.OnProfileDataSet(false, false);
    EXPECT_FLOAT_EQ(d.m_WorkingData.GetValue(SRawModuleValueBlock::eEXPOSE_EV), 0.8f);
    EXPECT_EQ(d.m_WorkingData.strName, QStringLiteral("Camera"));
    EXPECT_FALSE(d.m_pControls->m_bOpenChangedGroups);
    EXPECT_EQ(g_pRawModuleCalcThread, nullptr);
    EXPECT_FALSE(d.m_pImage->m_bCalcPending);
    for (CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
        EXPECT_FALSE(box->m_pLabel->m_bCalcPending);

    d.OnProfileDataSet(true, true);
    // The refresh opened exactly the changed group and used the flag up.
    EXPECT_FALSE(d.m_pControls->m_bOpenChangedGroups);
    // The exposure value is the one value in which the profile differs from the defaults, and it
    // belongs to group 3, so that box alone may be open.
    for (int group = 0; group < CRawModuleControls::kGroupCount; ++group)
        EXPECT_EQ(d.m_pControls->m_pGroups[group]->IsOpened(), group == 3) << group;
    EXPECT_NE(g_pRawModuleCalcThread, nullptr);
    EXPECT_TRUE(d.m_pImage->m_bCalcPending);
    ASSERT_TRUE(Drain(d));
}

TEST_F(CRawModuleTest, ResetToDefaultsAnsweredNoKeepsEveryValue)
{
    CRawModule& d = Dialog();
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eEXPOSE_EV, 0.9f);
    d.m_WorkingData.SetValue(SRawModuleValueBlock::eFX_GRAIN, 0.3f);
    const SRawModuleData before = d.m_WorkingData;
    const TestSupport::CModalWatchdog watchdog;
    // The question blocks inside OnResetToDefaults, so the answer is armed before each call. The
    // button is clicked on the real message box, which also proves that the right kind of window
    // came up.
    const auto answer = [](bool yes) {
        TestSupport::AnswerNextModal([yes](QWidget* w) {
            auto* box = dynamic_cast<HDRMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            (yes ? box->yesButton() : box->noButton())->click();
        });
    };
    answer(false);
    d.OnResetToDefaults();
    // Casting to the base part limits the comparison to the value block, and comparing bytes shows
    // even a change too small for a fuzzy comparison.
    EXPECT_EQ(std::memcmp(static_cast<const SRawModuleValueBlock*>(&d.m_WorkingData),
                          static_cast<const SRawModuleValueBlock*>(&before), sizeof(SRawModuleValueBlock)),
              0);
    answer(true);
    d.OnResetToDefaults();
    EXPECT_TRUE(d.m_WorkingData.IsEqual(d.m_DefaultData));
    EXPECT_TRUE(d.m_pControls->m_bOpenChangedGroups);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(CRawModuleTest, CaptureSwallowsInputExceptForItsReceiver)
{
    CRawModule& d = Dialog();
    d.show();
    CCaptureProbeWidget anyWidget;
    CCaptureProbeWidget receiver;
    // These three types are passed on to a receiver; those in the second list reach nobody during
    // a capture, the receiver included.
    const QEvent::Type receiverTypes[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseMove};
    const QEvent::Type swallowedTypes[] = {QEvent::MouseButtonDblClick, QEvent::KeyPress, QEvent::KeyRelease,
                                           QEvent::FocusIn, QEvent::Wheel, QEvent::ToolTip,
                                           QEvent::HoverEnter, QEvent::HoverMove};

    // without a receiver every input event is swallowed, other events pass
    ASSERT_TRUE(d.BeginInputCapture(nullptr));
    for (QEvent::Type t : receiverTypes)
        EXPECT_FALSE(CaptureEventArrives(anyWidget, t)) << int(t);
    for (QEvent::Type t : swallowedTypes)
        EXPECT_FALSE(CaptureEventArrives(anyWidget, t)) << int(t);
    // Polish is not input, so it shows that the capture filters by type and does not simply block
    // everything.
    EXPECT_TRUE(CaptureEventArrives(anyWidget, QEvent::Polish));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    // Captures do not nest: a second request fails while one is active, and the first stays in
    // force. The reject below is ignored for the same reason, so the dialog remains visible.
    EXPECT_FALSE(d.BeginInputCapture(&receiver));
    d.reject();
    EXPECT_TRUE(d.isVisible());
    d.EndInputCapture();

    // with a receiver it alone gets presses, releases and moves
    ASSERT_TRUE(d.BeginInputCapture(&receiver));
    for (QEvent::Type t : receiverTypes) {
        EXPECT_TRUE(CaptureEventArrives(receiver, t)) << int(t);
        EXPECT_FALSE(CaptureEventArrives(anyWidget, t)) << int(t);
    }
    for (QEvent::Type t : swallowedTypes)
        EXPECT_FALSE(CaptureEventArrives(receiver, t)) << int(t);
    d.EndInputCapture();

    // all restored
    EXPECT_FALSE(d.m_bInputCaptured);
    EXPECT_EQ(d.m_pAbortReceiver, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Sending the same types to the same widget once more shows that it was the capture, and not
    // the widget's state, that held them back.
    for (QEvent::Type t : receiverTypes)
        EXPECT_TRUE(CaptureEventArrives(anyWidget, t)) << int(t);
    for (QEvent::Type t : swallowedTypes)
        EXPECT_TRUE(CaptureEventArrives(anyWidget, t)) << int(t);
    d.reject();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CRawModuleTest, FindComboBoxIndexByDataMatchesConvertedData)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("two"), 2);
    combo.addItem(QStringLiteral("none"));
    combo.addItem(QStringLiteral("four"), 4);
    combo.addItem(QStringLiteral("four again"), 4);
    combo.addItem(QStringLiteral("six"), QString("6"));
    // 4 occurs twice and the first row wins; 6 is found in a text "6" through conversion. 0 must
    // give -1: row 1 has no data, and an invalid variant converted to int would be 0 and match
    // wrongly.
    const struct
    {
        int value;
        int row;
    } cases[] = {{2, 0}, {4, 2}, {6, 4}, {0, -1}, {8, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindComboBoxIndexByData(&combo, c.value), c.row) << c.value;
    EXPECT_EQ(FindComboBoxIndexByData(nullptr, 2), -1);
}

TEST_F(CRawModuleTest, WindowIsFixedAtNinetyPercentOfTheScreen)
{
    CRawModule& d = Dialog();
    const QRect screen = GetScreenGeometry();
    // The product is cut off, not rounded: a screen of 1366 x 768 gives 1229.4 and 691.2, hence
    // 1229 x 691. The test repeats the float arithmetic so that both sides lose the same fraction.
    EXPECT_EQ(d.m_iWidth, int(float(screen.width()) * 0.9f));
    EXPECT_EQ(d.m_iHeight, int(float(screen.height()) * 0.9f));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    EXPECT_EQ(d.minimumSize(), QSize(d.m_iWidth, d.m_iHeight));
    EXPECT_EQ(d.maximumSize(), QSize(d.m_iWidth, d.m_iHeight));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Raw Adjust Window"));
    EXPECT_EQ(g_pRawModule, &d);
}

} // namespace
