/*
 * Drives a real HDRRAWDevelopmentWindow through its widgets and checks what comes out on the other
 * side: the settings snapshot from RawDevelopmentSettings::Current(), the engine's own values, the
 * stored ini file and the operator dock. A test typically takes the window from the fixture,
 * changes controls by click or setter, then compares widget state with the published copy, so a
 * control that changes without being published shows up as a mismatch. The window pointer, the
 * published settings and the engine's panorama flag are process-wide, which is why some tests put
 * them back at the end. Tests about stored state save under "rawdev" and then build a second
 * window, because loading is checked through construction.
 */
#include "raw_window_fixture.h"

#include "engine/display/mp_plots.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/exposure_series.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

// The window's icon theme lives in the main window's library.
static void InitSilkResources()
{
    // Q_INIT_RESOURCE declares an external function, so it can't be used inside a namespace. The
    // wrapper therefore has to stay above the anonymous namespace. Without the call, resources
    // linked from a static library may not be registered and the ":/icons/silk" paths would yield
    // null images.
    Q_INIT_RESOURCE(silk);
}

namespace {

using RawWindowTest::CRawWindowTest;
using W = HDRRAWDevelopmentWindow;

// Adds nothing to the fixture but gives the tests here their own suite name. window(), renew(),
// iniPath() and m_pWindow come from the base class.
class RawDevelopmentWindow : public CRawWindowTest
{
};

// Answers the next modal box with its only button; the text is kept.
struct CBoxAnswer
{
    QString title;
    // Counts over the whole life of the object, so tests compare it with a running total, not with
    // a count per click.
    int boxes = 0;
    QTimer timer;
    CBoxAnswer()
    {
        // A modal box blocks the test inside its own event loop, where code after the click can't
        // run. This timer still fires in that loop, which is how the box gets answered. The lambda
        // holds a plain this, which works because the timer is a member and stops when the object
        // goes.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box can stay visible for further ticks until its queued click has run. The
            // property marks it as handled, so one box is counted and clicked once.
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            title = box->windowTitle();
            ++boxes;
            // Clicking is deferred to the next pass of the event loop, after title and count are
            // recorded. Passing the box as context drops the call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->buttons().value(0)->click(); });
        });
        // Five milliseconds is just the polling interval. The timer keeps running, so later boxes
        // are answered as well.
        timer.start(5);
    }
};

TEST_F(RawDevelopmentWindow, ShownAndHiddenControlsAfterConstruction)
{
    W& w = window();
    const struct
    {
        const char* name;
        QWidget* control;
        bool shown;
    } cases[] = {
        {"image types", w.m_pImageTypeGroupBox, false},   {"frames", w.m_pFramesGroupBox, false},
        {"scale", w.m_pScaleGroupBox, true},               {"colour space", w.m_pColorspaceGroupBox, true},
        {"white balance", w.m_pWhiteBalanceGroupBox, true}, {"strip", w.m_pWhiteBalanceLabel, true},
        {"normalise", w.m_pRAWNormalizeCheckBox, true},    {"camera display", w.m_pRAWjpgprvlumCheckBox, false},
        {"optimise", w.m_pRAWOptimizeCheckBox, true},      {"orientation", w.m_pOrientationCheckBox, true},
        {"denoise slider", w.m_pDenoiseSlider, true},      {"dark", w.m_pDenoiseDarkCheckBox, false},
        {"hot pixel", w.m_pDenoiseHotPixelCheckBox, true}, {"exposure", w.m_pOptimizeExposureCheckBox, false},
        {"dark grey", w.m_pOptimizeDarkGreyCheckBox, true}, {"lights", w.m_pOptimizeLightsCheckBox, true},
        {"sensor", w.m_pOptimizeUseSensorDataCheckBox, false}, {"quality 5", w.m_pAlignmentQualityButton5, true},
        {"MTB", w.m_pAlignmentMTBsizeComboBox, true},      {"auto crop", w.m_pAlignmentAutoCropCheckBox, true},
        {"interpolation", w.m_pAlignmentReduceArtifactsComboBox, true},
        {"shift", w.m_pAlignmentDisplacementCheckBox, true}, {"rotate", w.m_pAlignmentRotateCheckBox, true},
        {"zoom", w.m_pAlignmentZoomCheckBox, true},         {"detail", w.m_pAlignmentDetailCheckBox, false},
        {"micro", w.m_pAlignmentMicroDetailsCheckBox, false}, {"accuracy", w.m_pAlignmentAccuracySlider, false},
        {"radius", w.m_pAlignmentSearchRadiusSlider, false}, {"genetic", w.m_pAlignmentAlignGeneticCheckBox, false},
        {"de-ghost", w.m_pDeGhostGroupBox, false},         {"de-ghost blend", w.m_pDeGhostBlendSlider, false},
        {"default", w.m_pDefaultButton, true},              {"show again", w.m_pShowAgainCheckBox, true},
        {"continue", w.m_pContinueButton, true},
    };
    for (const auto& c : cases) {
        // ASSERT ends the test here, since the next line would dereference a null pointer.
        ASSERT_NE(c.control, nullptr) << c.name;
        // isVisibleTo tells whether the control would appear if the window were shown, so the test
        // needs no show(). It is also false when a parent between the control and the window is
        // hidden, not just the control itself.
        EXPECT_EQ(c.control->isVisibleTo(&w), c.shown) << c.name;
    }
    // built and reachable although hidden
    EXPECT_EQ(w.m_pDeGhostLocalComboBox->count(), 4);
    EXPECT_TRUE(w.m_pImageTypeButton9->isCheckable());
    EXPECT_EQ(w.m_pFramesDarkButton->text(), QStringLiteral("..."));
    EXPECT_EQ(w.m_pWhiteBalanceTextLabel->text(), QStringLiteral("Farbtemperatur "));
    EXPECT_EQ(w.m_pWhiteBalanceMinLabel->text(), QStringLiteral("1000K"));
    EXPECT_EQ(w.m_pWhiteBalanceMaxLabel->text(), QStringLiteral("16500K"));
    EXPECT_EQ(w.m_pWhiteBalanceLabel->size(), QSize(410, 30));
    // With 24 entries the last index is 23, which the next line reads. Both have to change
    // together when an entry is added at the end.
    EXPECT_EQ(w.m_pColorspaceComboBox->count(), 24);
    EXPECT_EQ(w.m_pColorspaceComboBox->itemText(23), QStringLiteral("Colorspace CIE RGB-E"));
    EXPECT_EQ(w.m_pScaleComboBox->itemText(4), QStringLiteral("O-Spline"));
    EXPECT_EQ(w.m_pAlignmentReduceArtifactsComboBox->count(), 7);
    EXPECT_EQ(w.m_pDeGhostBlendSlider->maximum(), 200);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("RAW-Entwicklung tarvo"));
    // The constructor registers the window in this global.
    // PublishedSettingsFollowTheControlsAndEndWithTheWindow checks that destruction sets it back
    // to null.
    EXPECT_EQ(g_pRawDevelopmentWindow, &w);
}

TEST_F(RawDevelopmentWindow, EmptyHomeLeavesEveryControlAtItsDefault)
{
    // Checked before the window is requested: with a stored file present, the values below could
    // come from that file instead of the built-in defaults.
    ASSERT_FALSE(QFile::exists(iniPath()));
    W& w = window();
    const struct
    {
        const char* name;
        QAbstractButton* box;
        bool checked;
    } boxes[] = {
        {"normalise", w.m_pRAWNormalizeCheckBox, true},       {"camera display", w.m_pRAWjpgprvlumCheckBox, true},
        {"optimise", w.m_pRAWOptimizeCheckBox, false},        {"orientation", w.m_pOrientationCheckBox, true},
        {"denoise 1", w.m_pDenoiseQualityButton1, false},     {"denoise 2", w.m_pDenoiseQualityButton2, true},
        {"denoise 3", w.m_pDenoiseQualityButton3, false},     {"dark", w.m_pDenoiseDarkCheckBox, true},
        {"hot pixel", w.m_pDenoiseHotPixelCheckBox, false},   {"exposure", w.m_pOptimizeExposureCheckBox, true},
        {"dark grey", w.m_pOptimizeDarkGreyCheckBox, false},  {"lights", w.m_pOptimizeLightsCheckBox, false},
        {"sensor", w.m_pOptimizeUseSensorDataCheckBox, true}, {"align 1", w.m_pAlignmentQualityButton1, false},
        {"align 2", w.m_pAlignmentQualityButton2, false},     {"align 3", w.m_pAlignmentQualityButton3, true},
        {"align 4", w.m_pAlignmentQualityButton4, false},     {"align 5", w.m_pAlignmentQualityButton5, false},
        {"auto crop", w.m_pAlignmentAutoCropCheckBox, true},  {"shift", w.m_pAlignmentDisplacementCheckBox, true},
        {"rotate", w.m_pAlignmentRotateCheckBox, false},      {"zoom", w.m_pAlignmentZoomCheckBox, true},
        {"detail", w.m_pAlignmentDetailCheckBox, false},      {"micro", w.m_pAlignmentMicroDetailsCheckBox, false},
        {"genetic", w.m_pAlignmentAlignGeneticCheckBox, true}, {"local", w.m_pDeGhostLocalCheckBox, true},
        {"panorama", w.m_pDeGhostPanoramaCheckBox, false},    {"show again", w.m_pShowAgainCheckBox, false},
    };
    for (const auto& c : boxes)
        EXPECT_EQ(c.box->isChecked(), c.checked) << c.name;
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(w.imageTypeButton(n)->isChecked()) << n;
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(w.deGhostGradientButton(n)->isChecked()) << n;
    const struct
    {
        const char* name;
        QGroupBox* group;
        bool checked;
    } groups[] = {{"frames", w.m_pFramesGroupBox, false},  {"colour space", w.m_pColorspaceGroupBox, false},
                  {"white balance", w.m_pWhiteBalanceGroupBox, false}, {"denoise", w.m_pDenoiseGroupBox, false},
                  {"optimise", w.m_pOptimizeGroupBox, true},  {"alignment", w.m_pAlignmentGroupBox, true},
                  {"de-ghost", w.m_pDeGhostGroupBox, false}};
    for (const auto& c : groups)
        EXPECT_EQ(c.group->isChecked(), c.checked) << c.name;
    EXPECT_EQ(w.m_pScaleSpinBox->value(), 100.0);
    EXPECT_EQ(w.m_pScaleComboBox->currentIndex(), 4);
    EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 1);
    EXPECT_EQ(w.m_pAlignmentMTBsizeComboBox->currentIndex(), 2);
    EXPECT_EQ(w.m_pAlignmentReduceArtifactsComboBox->currentIndex(), 6);
    EXPECT_EQ(w.m_pDeGhostLocalComboBox->currentIndex(), 2);
    // The local method box needs both its check box and the de-ghost group. The check box is on by
    // default but the group is off, so the combo box starts disabled.
    EXPECT_FALSE(w.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_TRUE(w.m_pFramesDarkLineEdit->text().isEmpty());
    EXPECT_TRUE(w.m_pFramesFlatLineEdit->text().isEmpty());
    const struct
    {
        const char* name;
        HDRSlider* slider;
        int value;
    } sliders[] = {{"denoise", w.m_pDenoiseSlider, 25},       {"accuracy", w.m_pAlignmentAccuracySlider, 50},
                   {"radius", w.m_pAlignmentSearchRadiusSlider, 50}, {"blend", w.m_pDeGhostBlendSlider, 100},
                   {"de-ghost", w.m_pDeGhostSlider, 50},      {"gradient", w.m_pDeGhostGradientSlider, 50},
                   {"gradient minimum", w.m_pDeGhostGradientMinimumSlider, 0}};
    for (const auto& c : sliders)
        EXPECT_EQ(c.slider->value(), c.value) << c.name;
    // The engine reports 6 while the combo box stands at index 2, so the index is not the number
    // the engine works with.
    EXPECT_EQ(MP_GetAlignMTBSize(), 6);

    // white balance: "automatisch", and the hidden fifteenth row
    QListWidget* list = w.m_pWhiteBalanceListWidget;
    ASSERT_EQ(list->count(), 15);
    EXPECT_EQ(list->currentRow(), 0);
    // A negative temperature stands for automatic white balance. The spin box can't express that
    // and shows 1000, so its value alone doesn't tell automatic from a real 1000 K.
    EXPECT_LT(w.m_fWhiteBalanceTemperature, 0.0f);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 1000);
    for (int row = 0; row < 15; ++row) {
        // Row 14 is a placeholder that becomes current when the temperature comes from the strip
        // or the spin box instead of a preset. It has to stay hidden, and it has to stay last as
        // long as other tests address it as 14.
        EXPECT_EQ(list->item(row)->isHidden(), row == 14) << row;
        const QColor colour = list->item(row)->background().color();
        if (row == 0)
            EXPECT_EQ(list->item(row)->background().style(), Qt::NoBrush);
        else
            EXPECT_EQ(colour.alpha(), 64) << row;
    }
    EXPECT_EQ(list->item(14)->text(), QStringLiteral("###invisible###"));
    EXPECT_EQ(list->item(14)->data(Qt::UserRole).toInt(), 0);
    // The user role holds the preset's temperature in kelvin.
    // PresetsSetTheTemperatureSpinBoxAndMarker selects this same row 9 and expects 5700 from it.
    EXPECT_EQ(list->item(9)->data(Qt::UserRole).toInt(), 5700);

    // what the series and the loaders read
    const SRawDevelopmentSettings s = RawDevelopmentSettings::Current();
    EXPECT_TRUE(s.isAutoWhiteBalance());
    EXPECT_EQ(s.getScaleMethod(), 4);
    // The chosen colour space is published even though its group is unchecked. Whether the group
    // is on is a separate query, isColorspace().
    EXPECT_EQ(s.getColorspace(), 1);
    EXPECT_TRUE(s.isAlignmentWanted());
    // Published quality counts from zero: button 3 is checked by default, so 2 arrives here.
    EXPECT_EQ(s.getAlignQuality(), 2);
}

TEST_F(RawDevelopmentWindow, ScreenClassChoosesTheSizes)
{
    const struct
    {
        int width, height;
        int buttonHeight, comboHeight;
    } cases[] = {{3263, 1835, 34, 24}, {3264, 1080, 42, 32}, {1920, 1836, 42, 32}, {1920, 1080, 34, 24}};
    for (const auto& c : cases) {
        // The screen size must be set before renew(), because the heights are checked on a freshly
        // built window and not on one that is resized later.
        MP_InitSettings(4, c.width, c.height);
        W& w = renew();
        EXPECT_EQ(w.m_pImageTypeButton1->height(), c.buttonHeight) << c.width << "x" << c.height;
        EXPECT_EQ(w.m_pContinueButton->size(), QSize(c.buttonHeight, c.buttonHeight)) << c.width;
        EXPECT_EQ(w.m_pScaleComboBox->height(), c.comboHeight) << c.width;
        EXPECT_EQ(w.m_pDeGhostGradientButton1->height(), c.buttonHeight) << c.width;
    }
}

TEST_F(RawDevelopmentWindow, GeneticSearchNeedsOneAlignmentPass)
{
    W& w = window();
    QCheckBox* const passes[] = {w.m_pAlignmentDisplacementCheckBox, w.m_pAlignmentRotateCheckBox,
                                 w.m_pAlignmentZoomCheckBox, w.m_pAlignmentDetailCheckBox,
                                 w.m_pAlignmentMicroDetailsCheckBox};
    // Clears the default passes (shift and zoom) too, so that the loop below tests one pass at a
    // time.
    for (QCheckBox* p : passes)
        p->setChecked(false);
    EXPECT_FALSE(w.m_pAlignmentAlignGeneticCheckBox->isEnabled());
    for (QCheckBox* on : passes) {
        on->setChecked(true);   // hidden ones count too
        EXPECT_TRUE(w.m_pAlignmentAlignGeneticCheckBox->isEnabled()) << on->text().toStdString();
        // Switching the pass off again keeps the next round honest: otherwise an earlier pass
        // would keep the genetic box enabled and hide one that has no effect.
        on->setChecked(false);
        EXPECT_FALSE(w.m_pAlignmentAlignGeneticCheckBox->isEnabled());
    }
    // also from a stored file
    w.saveSettings(QStringLiteral("rawdev"));
    EXPECT_FALSE(renew().m_pAlignmentAlignGeneticCheckBox->isEnabled());
}

TEST_F(RawDevelopmentWindow, LocalMethodOnlyWithGroupAndBoxChecked)
{
    W& w = window();
    const struct
    {
        bool group, local, enabled;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        w.m_pDeGhostGroupBox->setChecked(c.group);
        w.m_pDeGhostLocalCheckBox->setChecked(c.local);
        // setChecked emits toggled but not clicked, so the signal a user's click would send is
        // emitted by hand.
        emit w.m_pDeGhostLocalCheckBox->clicked(c.local);
        EXPECT_EQ(w.m_pDeGhostLocalComboBox->isEnabled(), c.enabled) << c.group << c.local;
        // the same after loading the stored state
        w.saveSettings(QStringLiteral("rawdev"));
        // A second window reads the state just saved, while w stays alive for the next row of the
        // table.
        HDRRAWDevelopmentWindow other;
        EXPECT_EQ(other.m_pDeGhostLocalComboBox->isEnabled(), c.enabled) << c.group << c.local;
    }
    // The last row left the combo box enabled. The defaults keep the local box checked but uncheck
    // the group, and that alone has to disable it again.
    w.defaultClicked();
    EXPECT_FALSE(w.m_pDeGhostLocalComboBox->isEnabled());
}

// ---- white balance ----

// Columns of the strip's picture that differ from the strip without marker.
std::vector<int> MarkerColumns(const QLabel* strip)
{
    const QImage shown = strip->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Renders the same strip into a plain buffer as reference. The negative temperature leaves the
    // marker out, so any difference from the shown picture is the marker. The width is passed a
    // second time as the row stride.
    std::vector<unsigned int> plain(size_t(W::kStripWidth) * W::kStripHeight);
    MP_UI_RenderTemperatureBar(plain.data(), W::kStripWidth, W::kStripHeight, W::kStripWidth, W::kMinKelvin,
                               W::kMaxKelvin, -1.0f);
    std::vector<int> columns;
    // A picture of another width can't be compared column by column. The result -1 matches no
    // expected list, not even the empty one that means "no marker", so the caller's check fails.
    if (shown.width() != W::kStripWidth)
        return {-1};
    // One pixel row is enough because just the marker's columns matter. Both sides hold 32-bit
    // ARGB values, which is why the picture was converted first.
    for (int x = 0; x < W::kStripWidth; ++x)
        if (shown.pixel(x, 15) != plain[size_t(15) * W::kStripWidth + x])
            columns.push_back(x);
    return columns;
}

TEST_F(RawDevelopmentWindow, PresetsSetTheTemperatureSpinBoxAndMarker)
{
    W& w = window();
    w.m_pWhiteBalanceListWidget->setCurrentRow(9);   // "Mittagssonne"
    EXPECT_FLOAT_EQ(w.m_fWhiteBalanceTemperature, 5700.0f);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 5700);
    // The marker is five columns wide, here centred on column 30 with two on either side. At 1000
    // K its centre is column 0, the two columns left of it fall outside the picture, and 0, 1 and
    // 2 remain.
    EXPECT_EQ(MarkerColumns(w.m_pWhiteBalanceLabel), (std::vector<int>{28, 29, 30, 31, 32}));
    w.m_pWhiteBalanceGroupBox->setChecked(true);
    EXPECT_FLOAT_EQ(RawDevelopmentSettings::Current().getWhiteBalanceTemperature(), 5700.0f);

    // "automatisch": negative, no marker, 1000 in the spin box
    w.m_pWhiteBalanceListWidget->setCurrentRow(0);
    EXPECT_LT(w.m_fWhiteBalanceTemperature, 0.0f);
    EXPECT_TRUE(MarkerColumns(w.m_pWhiteBalanceLabel).empty());
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 1000);
    EXPECT_TRUE(RawDevelopmentSettings::Current().isAutoWhiteBalance());
    // Return in the spin box applies 1000 K and selects the hidden row
    QTest::keyClick(w.m_pWhiteBalanceSpinBox, Qt::Key_Return);
    EXPECT_FLOAT_EQ(w.m_fWhiteBalanceTemperature, 1000.0f);
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 14);
    EXPECT_EQ(MarkerColumns(w.m_pWhiteBalanceLabel), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(RawDevelopmentSettings::Current().isAutoWhiteBalance());
}

TEST_F(RawDevelopmentWindow, StripPressAndDragPickClampedTemperatures)
{
    W& w = window();
    w.m_pWhiteBalanceGroupBox->setChecked(true);   // an unchecked group takes no clicks
    HDRWhiteBalanceLabel* strip = w.m_pWhiteBalanceLabel;
    // The expected temperatures below divide by 410, so another strip width would make the whole
    // table meaningless.
    ASSERT_EQ(strip->width(), 410);
    QSignalSpy picked(strip, &HDRWhiteBalanceLabel::valueSelected);
    const auto press = [&](int x) {
        // sendEvent delivers the event before it returns, so it may live on the stack and the
        // result can be checked right after.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, 10), strip->mapToGlobal(QPointF(x, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &e);
    };
    const auto drag = [&](int x) {
        // In a Qt move event button() is NoButton and the held buttons are in buttons(). Left must
        // be set there for the move to count as a drag.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 10), strip->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &e);
    };
    const struct
    {
        int x;
        bool pressed;
        // The strip emits the raw linear value, and the window limits it to 1000 to 16500. At x =
        // 205 both are 1000 + 15500 * 0.5 = 8750. At x = -100 the strip emits about -2780 and the
        // window keeps 1000; at x = 900 it emits about 35024 and the window keeps 16500.
        float emitted, kept;
    } cases[] = {
        {0, true, 1000.0f, 1000.0f},
        {409, true, 1000.0f + 15500.0f * 409.0f / 410.0f, 1000.0f + 15500.0f * 409.0f / 410.0f},
        {205, false, 1000.0f + 15500.0f * 0.5f, 8750.0f},
        {-100, false, 1000.0f - 15500.0f * 100.0f / 410.0f, 1000.0f},
        {900, false, 1000.0f + 15500.0f * 900.0f / 410.0f, 16500.0f},
    };
    for (const auto& c : cases) {
        // Clearing the spy for each row lets the count prove that one event gives exactly one
        // signal.
        picked.clear();
        c.pressed ? press(c.x) : drag(c.x);
        ASSERT_EQ(picked.count(), 1) << c.x;
        EXPECT_FLOAT_EQ(picked.at(0).at(0).toFloat(), c.emitted) << c.x;
        EXPECT_NEAR(w.m_fWhiteBalanceTemperature, c.kept, 0.01f) << c.x;
        // The spin box takes the whole part without rounding: x = 409 gives about 16462.2 K and
        // shows 16462.
        EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), int(w.m_fWhiteBalanceTemperature)) << c.x;
        EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 14) << c.x;
    }
}

// ---- buttons ----

TEST_F(RawDevelopmentWindow, QualityRowsKeepExactlyOneAndUltraPlusWarnsOnce)
{
    W& w = window();
    w.m_pDenoiseGroupBox->setChecked(true);   // an unchecked group takes no clicks
    // The repeated 3 checks that a click on the checked button leaves it checked instead of
    // clearing the row.
    for (int n : {1, 3, 3, 2}) {
        w.denoiseQualityButton(n)->click();
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(w.denoiseQualityButton(k)->isChecked(), k == n) << n << k;
    }
    CBoxAnswer answer;
    const struct
    {
        int button, warnings;
    } clicks[] = {{1, 0}, {5, 1}, {5, 1}, {4, 1}, {5, 2}, {2, 2}};
    // The second number is the running total of boxes. Button 5 warns when it becomes the choice,
    // stays quiet when clicked again, and warns once more after button 4 was chosen in between,
    // which makes 2.
    for (const auto& c : clicks) {
        w.alignQualityButton(c.button)->click();
        EXPECT_EQ(answer.boxes, c.warnings) << c.button;
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(w.alignQualityButton(k)->isChecked(), k == c.button) << c.button << k;
    }
    EXPECT_EQ(answer.title, QStringLiteral("Achtung: Lange Berechnungszeit"));
}

TEST_F(RawDevelopmentWindow, ImageTypeIsNoneOrOne)
{
    W& w = window();
    w.imageTypeButton(4)->click();
    EXPECT_EQ(w.getImageType(), 4);
    w.imageTypeButton(7)->click();
    EXPECT_EQ(w.getImageType(), 7);
    EXPECT_FALSE(w.imageTypeButton(4)->isChecked());
    // Unlike the quality rows, a second click on the checked type clears it, and 0 means no type.
    w.imageTypeButton(7)->click();
    EXPECT_EQ(w.getImageType(), 0);
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(w.imageTypeButton(n)->isChecked());
}

// ---- accessors ----

TEST_F(RawDevelopmentWindow, QualityAndImageTypeAccessorsOverStoredCombinations)
{
    W& w = window();
    const struct
    {
        std::vector<int> checked;
        int denoise;
    } denoise[] = {{{1}, 0}, {{}, 1}, {{2}, 1}, {{3}, 2}, {{1, 3}, 2}, {{1, 2}, 1}};
    for (const auto& c : denoise) {
        // setChecked sends no clicked signal, so several buttons can stay checked together here,
        // which clicks would not allow.
        for (int k = 1; k <= 3; ++k)
            w.denoiseQualityButton(k)->setChecked(std::count(c.checked.begin(), c.checked.end(), k) > 0);
        EXPECT_EQ(w.getDenoiseQuality(), c.denoise) << c.checked.size();
        EXPECT_EQ(RawDevelopmentSettings::Current().getDenoiseQuality(), c.denoise);
    }
    const struct
    {
        std::vector<int> checked;
        int align;
    } align[] = {{{1}, 0}, {{}, 1}, {{2}, 1}, {{3}, 2}, {{3, 4}, 3}, {{2, 5}, 4}, {{1, 2}, 1}};
    for (const auto& c : align) {
        for (int k = 1; k <= 5; ++k)
            w.alignQualityButton(k)->setChecked(std::count(c.checked.begin(), c.checked.end(), k) > 0);
        EXPECT_EQ(w.getAlignQuality(), c.align) << c.checked.size();
        EXPECT_EQ(RawDevelopmentSettings::Current().getAlignQuality(), c.align);
    }
    // Image types resolve the other way round: with 3 and 7 both checked, the lowest one counts.
    for (int k = 1; k <= 9; ++k)
        w.imageTypeButton(k)->setChecked(k == 3 || k == 7);
    EXPECT_EQ(w.getImageType(), 3);
    EXPECT_EQ(RawDevelopmentSettings::Current().getImageType(), 3);
}

TEST_F(RawDevelopmentWindow, AlignmentSlidersReachTheAlignmentLifted)
{
    W& w = window();
    const struct
    {
        float rel, used;
    } cases[] = {{0.25f, 0.35f}, {0.0f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.8f}};
    for (const auto& c : cases) {
        w.m_pAlignmentSearchRadiusSlider->setValueRel(c.rel);
        w.m_pAlignmentAccuracySlider->setValueRel(c.rel);
        // Going back to the defaults first replaces whatever the two calls above may have
        // published, so the check below depends on the search radius set afterwards.
        w.defaultClicked();   // sliders back, and published
        w.m_pAlignmentSearchRadiusSlider->setValueRel(c.rel);
        emit w.m_pAlignmentSearchRadiusSlider->valueUpdated();
        const SRawDevelopmentSettings s = RawDevelopmentSettings::Current();
        EXPECT_NEAR(AlignSliderValue(s.getAlignmentSearchRadiusSlider()), c.used, 1e-6f) << c.rel;
        EXPECT_NEAR(AlignSliderValue(w.getAlignmentSearchRadiusSlider()), c.used, 1e-6f) << c.rel;
    }
}

TEST_F(RawDevelopmentWindow, SaveUncheckRestoreBringsBackAllSixGroups)
{
    W& w = window();
    QGroupBox* const groups[] = {w.m_pColorspaceGroupBox, w.m_pWhiteBalanceGroupBox, w.m_pDenoiseGroupBox,
                                 w.m_pOptimizeGroupBox, w.m_pAlignmentGroupBox, w.m_pDeGhostGroupBox};
    // Bit i stands for groups[i]. 0x15 checks colour space, denoise and alignment, 0x2A checks the
    // other three, and 0x3F checks all six. The first two patterns together see every group both
    // on and off.
    for (int pattern : {0x15, 0x2A, 0x3F}) {
        for (int i = 0; i < 6; ++i)
            groups[i]->setChecked((pattern >> i) & 1);
        // The frames group is not one of the six, and it must come through uncheckGroups()
        // untouched.
        w.m_pFramesGroupBox->setChecked(true);
        w.saveGroupStates();
        w.uncheckGroups();
        for (QGroupBox* g : groups)
            EXPECT_FALSE(g->isChecked());
        const SRawDevelopmentSettings off = RawDevelopmentSettings::Current();
        EXPECT_FALSE(off.isColorspace() || off.isWhiteBalance() || off.isDenoise() || off.isOptimize() ||
                     off.isAlignment() || off.isDeGhost());
        EXPECT_TRUE(w.m_pFramesGroupBox->isChecked());
        w.restoreGroupStates();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(groups[i]->isChecked(), bool((pattern >> i) & 1)) << pattern << " " << i;
        // 0x10 is bit 4, the alignment group, so restoring has to reach the published settings as
        // well as the check boxes.
        EXPECT_EQ(RawDevelopmentSettings::Current().isAlignment(), bool(pattern & 0x10));
    }
}

TEST_F(RawDevelopmentWindow, PublishedSettingsFollowTheControlsAndEndWithTheWindow)
{
    W& w = window();
    w.m_pOrientationCheckBox->setChecked(false);
    EXPECT_FALSE(RawDevelopmentSettings::Current().isOrientation());
    w.m_pScaleSpinBox->setValue(250.0);
    EXPECT_EQ(RawDevelopmentSettings::Current().getScale(), 250.0);
    w.m_pColorspaceComboBox->setCurrentIndex(7);
    w.m_pColorspaceGroupBox->setChecked(true);
    EXPECT_EQ(RawDevelopmentSettings::Current().getColorspace(), 7);
    EXPECT_TRUE(RawDevelopmentSettings::Current().isColorspace());
    // Destroys the window, so w must not be used from here on. What remains readable is the global
    // state.
    m_pWindow.reset();
    EXPECT_EQ(g_pRawDevelopmentWindow, nullptr);
    EXPECT_TRUE(RawDevelopmentSettings::Current().isOrientation());   // defaults again
    EXPECT_FALSE(RawDevelopmentSettings::Current().isColorspace());
}

// ---- closing ----

TEST_F(RawDevelopmentWindow, ConfirmAndCloseStoreAndHandTheDeGhostingToTheDock)
{
    HDROperatorDockWidget dock(QStringLiteral("Fusion"));
    ASSERT_EQ(g_pOperatorDock, &dock);
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        // Without the removal, the file from the first pass would satisfy the existence check in
        // the second.
        QFile::remove(iniPath());
        W& w = renew();
        QSignalSpy closed(&w, &W::closed);
        // Showing copies the engine's panorama flag into the check box, so the box and the engine
        // flag are set after this point.
        w.show();
        QApplication::processEvents();
        EXPECT_FALSE(w.m_bContinueConfirmed);
        w.m_pDeGhostPanoramaCheckBox->setChecked(confirm);
        w.m_pDeGhostGroupBox->setChecked(true);
        w.m_pDeGhostBlendSlider->setValueRel(0.25f);
        // Both indices differ from the default 2, so the dock can't match by accident through an
        // unchanged default.
        w.m_pDeGhostLocalComboBox->setCurrentIndex(confirm ? 0 : 3);
        MP_UI_SetPanoramaSource(confirm ? 0 : 1);
        if (confirm)
            w.m_pContinueButton->click();
        else
            w.close();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(w.m_bContinueConfirmed, confirm);
        EXPECT_EQ(w.isContinueConfirmed(), confirm);
        // confirming sets the engine's flag from the box (on); closing leaves it (on, though the box is off)
        EXPECT_EQ(MP_GetPanoramaSource(), 1);
        EXPECT_TRUE(QFile::exists(iniPath()));
        EXPECT_TRUE(dock.m_pDeGhostGroupBox->isChecked());
        // Compared with the window's own slider instead of 0.25, which leaves any rounding inside
        // the slider out of the check.
        EXPECT_FLOAT_EQ(dock.m_pDeGhostBlendSlider->valueRel(), w.m_pDeGhostBlendSlider->valueRel());
        EXPECT_EQ(dock.m_pDeGhostLocalComboBox->currentIndex(), confirm ? 0 : 3);
        EXPECT_EQ(dock.m_pDeGhostPanoramaCheckBox->isChecked(), confirm);
        EXPECT_FALSE(w.isVisible());
    }
    // The engine flag outlives this window and dock, so it is put back for the tests that follow.
    MP_UI_SetPanoramaSource(0);
}

TEST_F(RawDevelopmentWindow, ShowingTakesThePanoramaFlagFromTheEngine)
{
    W& w = window();
    for (const int source : {1, 0}) {
        MP_UI_SetPanoramaSource(source);
        // The box is set to the opposite of the engine flag first, so it can match afterwards only
        // if showing the window really updated it.
        w.m_pDeGhostPanoramaCheckBox->setChecked(source == 0);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.m_pDeGhostPanoramaCheckBox->isChecked(), source == 1);
        w.close();
    }
    MP_UI_SetPanoramaSource(0);
}

TEST_F(RawDevelopmentWindow, DockChangesReachTheWindow)
{
    HDROperatorDockWidget dock(QStringLiteral("Fusion"));
    W& w = window();
    dock.m_pDeGhostGroupBox->setChecked(true);
    dock.m_pDeGhostLocalCheckBox->setChecked(true);
    dock.m_pDeGhostLocalComboBox->setCurrentIndex(1);
    dock.m_pDeGhostSlider->setValueRel(0.75f);
    dock.m_pDeGhostGradientMinimumSlider->setValueRel(0.3f);
    // No gradient button was checked in the dock. Taking over the dock's state must clear this one
    // too, so the sync replaces the window's choice instead of adding to it.
    w.m_pDeGhostGradientButton3->setChecked(true);
    w.syncDeGhostFromOperatorDock();
    EXPECT_TRUE(w.isDeGhost());
    EXPECT_EQ(w.getDeGhostLocalMethod(), 1);
    EXPECT_TRUE(w.m_pDeGhostLocalComboBox->isEnabled());
    // The slider positions are compared between the two widgets and again in the published
    // settings, since the sync has to publish what it takes over.
    EXPECT_FLOAT_EQ(w.getDeGhostSlider(), dock.m_pDeGhostSlider->valueRel());
    EXPECT_FLOAT_EQ(w.getDeGhostGradientMinimumSlider(), dock.m_pDeGhostGradientMinimumSlider->valueRel());
    EXPECT_FALSE(w.m_pDeGhostGradientButton3->isChecked());
    EXPECT_TRUE(RawDevelopmentSettings::Current().isDeGhost());
    EXPECT_FLOAT_EQ(RawDevelopmentSettings::Current().getDeGhostSlider(), dock.m_pDeGhostSlider->valueRel());
}

// ---- icons ----

TEST(RawDevelopmentIcons, EveryIconOfTheWindowIsInTheTheme)
{
    InitSilkResources();
    QStringList names = {QStringLiteral("rawdevelopment"), QStringLiteral("SetDefault"), QStringLiteral("Continue")};
    for (const char* type : {"01_Landschaft", "02_Architektur", "03_Nachtaufnahme", "04_Portrait", "05_Gewoelbe",
                             "06_Innenraum", "07_Botanik", "08_Gewaesser", "09_Makroaufnahme"})
        names << QStringLiteral("ImageType_") + QLatin1String(type);
    for (int n = 1; n <= 8; ++n)
        names << QStringLiteral("DeGhostGradient0%1").arg(n);
    // 3 named icons, 9 image types and 8 gradients make 20. This guards the list itself, so a
    // dropped name can't pass unnoticed.
    ASSERT_EQ(names.size(), 20);
    QImage first;
    for (const QString& name : names) {
        const QImage image(QStringLiteral(":/icons/silk/16x16/") + name + QStringLiteral(".png"));
        // A missing or unreadable file gives a null image of size 0x0, so the size check also
        // covers existence.
        EXPECT_EQ(image.size(), QSize(16, 16)) << name.toStdString();
    }
    // the gradient directions differ from each other
    const QImage a(QStringLiteral(":/icons/silk/16x16/DeGhostGradient01.png"));
    const QImage b(QStringLiteral(":/icons/silk/16x16/DeGhostGradient05.png"));
    // Two null images would compare equal, so this also fails when both files are missing.
    EXPECT_NE(a, b);
}

} // namespace
