// The operator dock's de-ghosting copy with a real series: gradient presets,
// sliders and buttons, the copy into the RAW development window and the
// de-ghosting runs each change starts, the group switch with its question,
// and the gradient picture.

#include "gui/docks/hdr_operator_dock.h"

#include "gui/raw/hdr_raw_development_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/shell/calc_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QSignalSpy>

#include <functional>

namespace {

using TestSupport::CCalcWindowTest;

// The value setValueRel(t) gives a slider of minimum..maximum, as a relative position.
float Rel(int minimum, int maximum, float t)
{
    // The position is rounded to a whole slider step and then turned back into a fraction, because
    // a slider stores integers. If v comes out as 50 on a slider of 1..100, the result is 49/99,
    // about 0.495, so comparing with the requested fraction itself would fail. The clamp keeps the
    // result within 0..1, and maximum must be greater than minimum or the division has no meaning.
    const int v = std::clamp(HDRSlider::RelToValue(minimum, maximum, 1, t), minimum, maximum);
    return float(v - minimum) / float(maximum - minimum);
}

// Drives the dock and the RAW development window of one main window together. A test prepares
// controls, passes one action to Run and compares the returned counts with what that action should
// have started; ExpectCopied then compares both windows control by control. Tests that expect
// de-ghosting runs or fusion calls load a series with MakeSeries first. The window is reached
// through static accessors, so control states outlive a test, and SetUp and TearDown have to bring
// them back.
class OperatorDockDeGhost : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        HDROperatorDockWidget& d = dock();
        // A hidden group makes its switch copy without asking or computing, which is the state the
        // tests start from.
        d.m_pDeGhostGroupBox->hide();
        // The reset handler moves the preset list. With the list's signals blocked, that move
        // can't run the preset slot as well.
        d.m_pDeGhostGradientComboBox->blockSignals(true);
        d.deGhostGradientResetButtonClicked();   // no series: copies only
        d.m_pDeGhostGradientComboBox->blockSignals(false);
        // Cleared separately, so that CheckedButtons starts without button 7 even if an earlier
        // test left it pressed.
        d.m_pDeGhostGradientButton7->setChecked(false);
    }
    void TearDown() override
    {
        // The group switch test shows the dock and the group; left visible, they would bring up
        // the question in a later test.
        dock().hide();
        dock().m_pDeGhostGroupBox->hide();
        // The order matters: the RAW window gets its defaults first, and the dock then takes its
        // values from there. The other way round, the dock would keep the values of the test that
        // just ended.
        raw().defaultClicked();
        dock().SetDeGhostValuesFromRAWDevelopment();
        CCalcWindowTest::TearDown();
    }
    static HDROperatorDockWidget& dock() { return *window().m_pHDROperatorDock; }
    static HDRRAWDevelopmentWindow& raw() { return *window().m_pRAWDevelopmentWindow; }

    // Holds differences over a single action, not totals, so what earlier preparation steps
    // started doesn't count.
    struct SRuns
    {
        int copies = 0;     // syncDeGhostFromOperatorDock calls
        int deGhosts = 0;   // de-ghosting runs of the series
        int fusions = 0;    // fusion operator calls
    };
    // What an action started.
    static SRuns Run(const std::function<void()>& action)
    {
        // Both counters only make sense as differences, so they are read directly before the
        // action. The de-ghosting runs have no counter here and are recognised by the line they
        // print; two such lines in the captured text give deGhosts = 2. GoogleTest allows one
        // stdout capture at a time, so an action must not call Run itself or start its own
        // capture.
        const int copies = raw().deGhostSyncCount();
        const int fusions = Calls(kFusion);
        testing::internal::CaptureStdout();
        action();
        const std::string out = testing::internal::GetCapturedStdout();
        SRuns runs;
        runs.copies = raw().deGhostSyncCount() - copies;
        runs.fusions = Calls(kFusion) - fusions;
        for (size_t at = out.find("Automatic De-Ghosting"); at != std::string::npos;
             at = out.find("Automatic De-Ghosting", at + 1))
            ++runs.deGhosts;
        return runs;
    }
    static QList<int> CheckedButtons()
    {
        // The numbers come out in ascending order, so a result can be compared directly with a
        // list such as {7}.
        QList<int> checked;
        for (int n = 1; n <= 8; ++n)
            if (ButtonAt(n)->isChecked())
                checked << n;
        return checked;
    }
    static GUI::CPushButton* ButtonAt(int n)
    {
        // n is the button's number in its name and must lie in 1..8, as n - 1 is used directly as
        // the array index.
        HDROperatorDockWidget& d = dock();
        GUI::CPushButton* const b[8] = {d.m_pDeGhostGradientButton1, d.m_pDeGhostGradientButton2,
                                        d.m_pDeGhostGradientButton3, d.m_pDeGhostGradientButton4,
                                        d.m_pDeGhostGradientButton5, d.m_pDeGhostGradientButton6,
                                        d.m_pDeGhostGradientButton7, d.m_pDeGhostGradientButton8};
        return b[n - 1];
    }
    // One copy into the RAW development window and one de-ghosting run.
    static void ExpectOneCopyAndOneRun(const SRuns& runs)
    {
        // Exactly one of each: a count of 2 would mean that a handler also set off another
        // control's slot.
        EXPECT_EQ(runs.copies, 1);
        EXPECT_EQ(runs.deGhosts, 1);
        ExpectCopied();
    }
    // The RAW development window holds what the dock shows.
    static void ExpectCopied()
    {
        HDROperatorDockWidget& d = dock();
        // The dock's valueRel() is the reference, not the fraction a test asked for, so the
        // rounding to slider steps drops out of the comparison.
        EXPECT_FLOAT_EQ(raw().getDeGhostGradientSlider(), d.m_pDeGhostGradientSlider->valueRel());
        EXPECT_FLOAT_EQ(raw().getDeGhostGradientMinimumSlider(), d.m_pDeGhostGradientMinimumSlider->valueRel());
        EXPECT_FLOAT_EQ(raw().getDeGhostSlider(), d.m_pDeGhostSlider->valueRel());
        EXPECT_FLOAT_EQ(raw().getDeGhostBlendSlider(), d.m_pDeGhostBlendSlider->valueRel());
        EXPECT_EQ(raw().isDeGhost(), d.m_pDeGhostGroupBox->isChecked());
        EXPECT_EQ(raw().isDeGhostLocal(),
                  d.m_pDeGhostLocalCheckBox->isChecked());
        EXPECT_EQ(raw().getDeGhostLocalMethod(), d.m_pDeGhostLocalComboBox->currentIndex());
        EXPECT_EQ(raw().isDeGhostPanorama(), d.m_pDeGhostPanoramaCheckBox->isChecked());
    }
};

TEST_F(OperatorDockDeGhost, ConstructionHidesEveryControlWithTheStartState)
{
    // Row and item data are different numbers: separators take up rows too, and row 13 carries 9.
    // The other tests therefore address presets by row. The defaults 100 and 50 lie in the middle
    // of the ranges 0..200 and 1..100, and the minimum slider starts at the lower end of 0..100.
    HDROperatorDockWidget& d = dock();
    EXPECT_TRUE(d.m_pDeGhostGroupBox->isHidden());
    EXPECT_EQ(d.m_pDeGhostGradientComboBox->count(), 26);
    EXPECT_EQ(d.m_pDeGhostGradientComboBox->itemText(13), QStringLiteral("DeGhostGradient Linker Bildbereich (gering)"));
    EXPECT_EQ(d.m_pDeGhostGradientComboBox->itemData(13).toInt(), 9);
    EXPECT_FALSE(d.m_pDeGhostGradientComboBox->itemData(14).isValid());   // separator
    EXPECT_EQ(d.m_pDeGhostLocalComboBox->count(), 4);
    EXPECT_EQ(d.m_pDeGhostBlendSlider->defaultValue(), 100);
    EXPECT_EQ(d.m_pDeGhostGradientSlider->defaultValue(), 50);
    EXPECT_EQ(d.m_pDeGhostGradientMinimumSlider->defaultValue(), 0);
}

TEST_F(OperatorDockDeGhost, GradientPresetsSetButtonsAndSlidersThenCopyAndApplyOnce)
{
    HDROperatorDockWidget& d = dock();
    MakeSeries(3);
    struct SCase
    {
        int index;
        QList<int> buttons;
        float size;
    };
    // Each row differs from the one before it, since a combo box signals only a real change. The
    // reset leaves the list on row 1, so "Vollständig" couldn't come first; at the end it follows
    // row 23 and so starts its slot.
    const SCase cases[] = {
        {13, {3}, 0.244f},   // "Linker Bildbereich (gering)"
        {3, {2}, 0.744f},    // "Unterer Bildbereich (intensiv)"
        {9, {1}, 0.244f},    // "Oberer Bildbereich (gering)"
        {16, {4}, 0.494f},   // "Rechter Bildbereich (mittel)"
        {20, {5}, 0.494f},   // "Zentraler Bildbereich (mittel)"
        {23, {6}, 0.744f},   // "Bildrand (intensiv)"
        {1, {}, 0.494f},     // "Vollständig"
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.index);
        // Button 7 and a raised minimum belong to none of these presets, so the preset itself has
        // to clear both. Row 13, for instance, must turn {7} into {3} and 0.6 into 0.
        ButtonAt(7)->setChecked(true);
        d.m_pDeGhostGradientMinimumSlider->setValueRel(0.6f);
        const SRuns runs = Run([&] { d.m_pDeGhostGradientComboBox->setCurrentIndex(c.index); });
        EXPECT_EQ(CheckedButtons(), c.buttons);
        EXPECT_FLOAT_EQ(d.m_pDeGhostGradientSlider->valueRel(), Rel(1, 100, c.size));
        EXPECT_FLOAT_EQ(d.m_pDeGhostGradientMinimumSlider->valueRel(), 0.0f);
        EXPECT_EQ(runs.copies, 1);
        EXPECT_EQ(runs.deGhosts, 1);
        EXPECT_GT(runs.fusions, 0);
        ExpectCopied();
    }

    // "Benutzer" changes no control but still copies and applies
    ButtonAt(7)->setChecked(true);
    // Both positions are read back after setting, because the sliders round them; the later
    // comparison is with what the sliders really hold.
    d.m_pDeGhostGradientSlider->setValueRel(0.9f);
    d.m_pDeGhostGradientMinimumSlider->setValueRel(0.3f);
    const float size = d.m_pDeGhostGradientSlider->valueRel();
    const float minimum = d.m_pDeGhostGradientMinimumSlider->valueRel();
    const SRuns runs = Run([&] { d.m_pDeGhostGradientComboBox->setCurrentIndex(0); });
    EXPECT_EQ(CheckedButtons(), QList<int>({7}));
    EXPECT_FLOAT_EQ(d.m_pDeGhostGradientSlider->valueRel(), size);
    EXPECT_FLOAT_EQ(d.m_pDeGhostGradientMinimumSlider->valueRel(), minimum);
    ExpectOneCopyAndOneRun(runs);
}

TEST_F(OperatorDockDeGhost, UserChangesSelectBenutzerWithoutThePresetAndResetRestoresTheDefaults)
{
    HDROperatorDockWidget& d = dock();
    MakeSeries(3);
    // QAbstractButton::click() does nothing on a disabled button, so without this the click on
    // button 8 would start no copy and no run.
    d.m_pDeGhostGroupBox->setChecked(true);   // an unchecked group disables its controls
    d.m_pDeGhostGradientComboBox->setCurrentIndex(11);
    // sliders and buttons: "Benutzer" without the preset slot, one copy and one run
    for (const std::function<void()>& change : std::initializer_list<std::function<void()>>{
             [&] { d.m_pDeGhostGradientSlider->setValueRel(0.8f); emit d.m_pDeGhostGradientSlider->valueUpdated(); },
             [&] { d.m_pDeGhostGradientMinimumSlider->setValueRel(0.2f);
                   emit d.m_pDeGhostGradientMinimumSlider->valueUpdated(); },
             [&] { ButtonAt(8)->click(); }}) {
        // Each round starts from a preset row again, set without a signal and before the spy
        // exists. Otherwise the second change would find "Benutzer" already selected and prove
        // nothing.
        GUI::SetCurrentIndex(d.m_pDeGhostGradientComboBox, 11, true);
        QSignalSpy presets(d.m_pDeGhostGradientComboBox, &QComboBox::currentIndexChanged);
        const SRuns runs = Run(change);
        EXPECT_EQ(d.m_pDeGhostGradientComboBox->currentIndex(), 0);
        // The jump to row 0 has to be silent. The preset slot copies and applies for "Benutzer"
        // too, so a signal here would bring a second copy and a second run.
        EXPECT_EQ(presets.count(), 0);
        ExpectOneCopyAndOneRun(runs);
    }
    EXPECT_TRUE(ButtonAt(8)->isChecked());

    // The last change left button 8 pressed, the list on row 0 and both sliders moved, so the
    // reset has something to undo everywhere. It also moves the list, yet must still end in one
    // copy and one run.
    const SRuns reset = Run([&] { d.m_pDeGhostGradientResetButton->click(); });
    EXPECT_EQ(d.m_pDeGhostGradientComboBox->currentIndex(), 1);
    EXPECT_TRUE(CheckedButtons().isEmpty());
    EXPECT_EQ(d.m_pDeGhostGradientSlider->innerSlider()->value(), 50);   // the middle of 1..100
    EXPECT_FLOAT_EQ(d.m_pDeGhostGradientMinimumSlider->valueRel(), 0.0f);
    ExpectOneCopyAndOneRun(reset);
}

TEST_F(OperatorDockDeGhost, IntensityOnlyRecomputesAndTheOtherControlsRerunTheDeGhosting)
{
    HDROperatorDockWidget& d = dock();
    MakeSeries(3);
    d.m_pDeGhostGroupBox->setChecked(true);
    // Intensity takes the short way: the value is copied and the fusion computed again, but no new
    // de-ghosting is started.
    const SRuns blend = Run([&] { d.m_pDeGhostBlendSlider->setValueRel(0.8f); emit d.m_pDeGhostBlendSlider->valueUpdated(); });
    EXPECT_EQ(blend.copies, 1);
    EXPECT_EQ(blend.deGhosts, 0);
    EXPECT_GT(blend.fusions, 0);
    EXPECT_FLOAT_EQ(raw().getDeGhostBlendSlider(), d.m_pDeGhostBlendSlider->valueRel());

    // The list entry signals only if another row was selected before, and the panorama click
    // toggles whatever state the box is in.
    for (const std::function<void()>& change : std::initializer_list<std::function<void()>>{
             [&] { d.m_pDeGhostSlider->setValueRel(0.3f); emit d.m_pDeGhostSlider->valueUpdated(); },
             [&] { d.m_pDeGhostPanoramaCheckBox->click(); },
             [&] { d.m_pDeGhostLocalComboBox->setCurrentIndex(0); }}) {
        const SRuns runs = Run(change);
        ExpectOneCopyAndOneRun(runs);
    }

    // the local box enables the method list even while the group is off
    d.m_pDeGhostGroupBox->setChecked(false);
    // setChecked() doesn't emit clicked(), so the handler runs once, through the emit below, and
    // finds the box already in its new state as after a real click. The list is disabled by hand
    // first, so that only the handler can enable it.
    d.m_pDeGhostLocalCheckBox->setChecked(true);
    d.m_pDeGhostLocalComboBox->setEnabled(false);
    const SRuns local = Run([&] { emit d.m_pDeGhostLocalCheckBox->clicked(true); });
    EXPECT_TRUE(d.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(local.copies, 1);
    EXPECT_EQ(local.deGhosts, 1);
    // With the group off, the two windows differ here: the dock follows the local box alone, while
    // the RAW window needs group and local box together.
    EXPECT_FALSE(raw().m_pDeGhostLocalComboBox->isEnabled());   // the RAW window's rule sees the group
}

TEST_F(OperatorDockDeGhost, CopyFromTheRawWindowLeavesTheGradientListAndBlocksTheControls)
{
    HDROperatorDockWidget& d = dock();
    struct SCase
    {
        bool group, local, enabled;
    };
    // The method list is expected to be enabled only when group and local box are both on; the
    // three cases cover one of them missing and both present.
    for (const SCase& c : {SCase{false, true, false}, SCase{true, true, true}, SCase{true, false, false}}) {
        raw().m_pDeGhostGroupBox->setChecked(c.group);
        raw().m_pDeGhostLocalCheckBox->setChecked(c.local);
        raw().m_pDeGhostLocalComboBox->setCurrentIndex(3);
        raw().m_pDeGhostBlendSlider->setValueRel(0.25f);
        raw().m_pDeGhostSlider->setValueRel(0.75f);
        raw().m_pDeGhostPanoramaCheckBox->setChecked(true);
        raw().m_pDeGhostGradientSlider->setValueRel(0.1f);
        raw().m_pDeGhostGradientMinimumSlider->setValueRel(0.9f);
        GUI::SetCurrentIndex(d.m_pDeGhostGradientComboBox, 7, true);
        // Pressed in the dock alone, so the empty button list after the copy shows that the
        // gradient buttons are written as well, while the preset list keeps row 7.
        ButtonAt(4)->setChecked(true);
        QSignalSpy local(d.m_pDeGhostLocalComboBox, &QComboBox::currentIndexChanged);
        const SRuns runs = Run([&] { d.SetDeGhostValuesFromRAWDevelopment(); });
        EXPECT_EQ(d.m_pDeGhostLocalComboBox->isEnabled(), c.enabled);
        EXPECT_EQ(d.m_pDeGhostGroupBox->isChecked(), c.group);
        EXPECT_EQ(d.m_pDeGhostLocalComboBox->currentIndex(), 3);
        EXPECT_FLOAT_EQ(d.m_pDeGhostBlendSlider->valueRel(), Rel(0, 200, 0.25f));
        EXPECT_FLOAT_EQ(d.m_pDeGhostSlider->valueRel(), Rel(1, 100, 0.75f));
        EXPECT_FLOAT_EQ(d.m_pDeGhostGradientSlider->valueRel(), Rel(1, 100, 0.1f));
        EXPECT_FLOAT_EQ(d.m_pDeGhostGradientMinimumSlider->valueRel(), Rel(0, 100, 0.9f));
        EXPECT_TRUE(d.m_pDeGhostPanoramaCheckBox->isChecked());
        EXPECT_TRUE(CheckedButtons().isEmpty());
        EXPECT_EQ(d.m_pDeGhostGradientComboBox->currentIndex(), 7);
        EXPECT_EQ(local.count(), 0);
        // Values coming from the RAW window must not be sent back to it, or the two windows would
        // answer each other.
        EXPECT_EQ(runs.copies, 0);
        EXPECT_EQ(runs.deGhosts, 0);
        // Moves the list off row 3 without a signal, so that the next round's copy has to change
        // it again and an unblocked signal would be counted.
        GUI::SetCurrentIndex(d.m_pDeGhostLocalComboBox, 2, true);
    }
}

TEST_F(OperatorDockDeGhost, GroupSwitchAsksWhenShownAndARefusalReachesTheRawWindow)
{
    HDROperatorDockWidget& d = dock();
    MakeSeries(3);
    // hidden group: copy only
    d.m_pDeGhostGroupBox->setChecked(true);
    SRuns runs = Run([&] { emit d.m_pDeGhostGroupBox->clicked(true); });
    EXPECT_EQ(runs.copies, 1);
    EXPECT_EQ(runs.deGhosts, 0);
    EXPECT_EQ(runs.fusions, 0);

    d.show();
    d.m_pDeGhostGroupBox->show();
    // isVisible() also needs every parent to be shown. Without it the switch would take the
    // copy-only way, and no question would come for the prepared answer.
    ASSERT_TRUE(d.m_pDeGhostGroupBox->isVisible());
    HDROptionsWindow* options = window().m_pOptionsWindow;
    options->m_pAutoSafeBoxCheckBox->setChecked(true);
    // refused: the group returns, and the RAW window ends with that state
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Puts everything into the state before the click, then sets the group to on as a click
        // would. For on = false: the group is on and the list enabled, the group goes off, the
        // question is refused, and group, list and RAW window must all be on again.
        d.m_pDeGhostGroupBox->setChecked(!on);
        d.m_pDeGhostLocalCheckBox->setChecked(true);
        d.updateDeGhostLocalComboBoxEnabled();
        d.m_pDeGhostGroupBox->setChecked(on);
        QString title;
        // The answer has to be queued before the click, because the message box blocks inside the
        // handler. Result 0 counts as a refusal.
        TestSupport::AnswerNextModal([&title](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            box->done(0);
        });
        runs = Run([&] { emit d.m_pDeGhostGroupBox->clicked(on); });
        EXPECT_EQ(title, on ? QStringLiteral("automatische Geisterbildkorrektur aktivieren?")
                            : QStringLiteral("automatische Geisterbildkorrektur deaktivieren?"));
        EXPECT_EQ(d.m_pDeGhostGroupBox->isChecked(), !on);
        EXPECT_EQ(d.m_pDeGhostLocalComboBox->isEnabled(), !on);
        EXPECT_EQ(raw().isDeGhost(), !on);
        EXPECT_EQ(runs.deGhosts, 0);
        EXPECT_EQ(runs.fusions, 0);
    }
    // without the question: on applies, off clears and recomputes
    options->m_pAutoSafeBoxCheckBox->setChecked(false);
    // Switching on runs the de-ghosting before the fusion. Switching off needs no such run, only a
    // fusion without it, hence deGhosts = 0 with fusions above 0.
    d.m_pDeGhostGroupBox->setChecked(true);
    runs = Run([&] { emit d.m_pDeGhostGroupBox->clicked(true); });
    EXPECT_EQ(runs.deGhosts, 1);
    EXPECT_GT(runs.fusions, 0);
    d.m_pDeGhostGroupBox->setChecked(false);
    runs = Run([&] { emit d.m_pDeGhostGroupBox->clicked(false); });
    EXPECT_EQ(runs.deGhosts, 0);
    EXPECT_GT(runs.fusions, 0);
    EXPECT_FALSE(raw().isDeGhost());
}

TEST_F(OperatorDockDeGhost, GradientPictureIsWhiteAndRedrawnOnlyWhenItsInputsChange)
{
    HDROperatorDockWidget& d = dock();
    gradientQLabel* label = d.m_pDeGhostGradientLabel;
    ASSERT_NE(label, nullptr);
    // grab() makes the label paint itself, which is when the picture is brought up to date; before
    // that there may be no pixmap to look at.
    label->grab();
    // The cache key identifies a pixmap's content, so an equal key after another grab means that
    // nothing was drawn again.
    const qint64 first = label->pixmap().cacheKey();
    const QImage picture = label->pixmap().toImage();
    ASSERT_EQ(picture.size(), label->size());
    for (const QPoint p : {QPoint(0, 0), QPoint(picture.width() - 1, picture.height() - 1)})
        EXPECT_EQ(picture.pixel(p), qRgb(255, 255, 255));
    label->grab();
    label->grab();
    EXPECT_EQ(label->pixmap().cacheKey(), first);
    // The slider is moved without emitting valueUpdated; the next paint has to notice the new
    // minimum by itself.
    d.m_pDeGhostGradientMinimumSlider->setValueRel(0.5f);
    label->grab();
    const qint64 second = label->pixmap().cacheKey();
    EXPECT_NE(second, first);
    // One more paint with unchanged inputs: the new picture must be kept in turn, not drawn afresh
    // on each paint after the first change.
    label->grab();
    EXPECT_EQ(label->pixmap().cacheKey(), second);
}

} // namespace
