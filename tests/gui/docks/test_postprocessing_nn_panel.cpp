// The network panel of the post-processing dock in the real main window: its
// sizes by screen class, the state after the build, the network description
// its option rows give, the rules between the buttons, the refresh with the
// training-image previews, the network database folder and the strength
// slider's key throttle.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_nn_name.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

namespace {

using Dock = HDRPostProcessingDockWidget;

// A network of the default description (2 x 2 source, 1 x 1 target).
void NNPanelCreateNetwork()
{
    // The arguments give a network the engine accepts, so MP_NN_GetNeuronCount() is above zero
    // afterwards. The tests use that count as their witness: still positive means the network
    // survived an action, zero means it was released. The 56 equals getNNStep() after a reset.
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 1, 3, 3, 1, 1, 1, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
}

// ---- a fresh window per screen size ----

class PostProcessingNNPanelBuild : public TestSupport::CDockAtScreenSizeTest
{
protected:
    // The window goes first, while the engine's network and training images still exist. Those two
    // belong to the engine and not to the window, so they would stay for the next test if they
    // were not released here.
    void TearDown() override
    {
        m_pWindow.reset();
        MP_NN_ReleaseNetwork();
        MP_NN_ReleaseTrainingImages();
        CDockAtScreenSizeTest::TearDown();
    }
};

TEST_F(PostProcessingNNPanelBuild, SizesFollowTheScreenClass)
{
    // The first two rows show that one side is enough for the large class: 3264 wide at only 1000
    // high, or 1836 high at only 1000 wide. The third row is one short on both sides, 3263 x 1835,
    // and gets the middle sizes. The fourth gives a smaller group, spin boxes and font, but the
    // same 24 pixel info buttons as the third.
    const struct
    {
        int width, height;
        bool large;
        int group, info, iter, training, grid, font;
    } cases[] = {
        {3264, 1000, true, 504, 32, 162, 96, 115, 18},
        {1000, 1836, true, 504, 32, 162, 96, 115, 18},
        {3263, 1835, false, 404, 24, 137, 76, 101, 14},
        {2175, 1223, false, 334, 24, 120, 62, 91, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Dock& d = build(c.width, c.height);
        // Minimum and maximum are both compared because only the two together fix the width of the
        // group.
        EXPECT_EQ(d.m_pNNGroupBox->minimumWidth(), c.group);
        EXPECT_EQ(d.m_pNNGroupBox->maximumWidth(), c.group);
        for (QWidget* info : {d.m_pNNInfoIterButton, d.m_pNNInfoSizeButton, d.m_pNNInfoFourierButton,
                              d.m_pNNInfoTrainImageGridSizeButton})
            EXPECT_EQ(info->maximumSize(), QSize(c.info, c.info));
        EXPECT_EQ(d.m_pNNIterSpinBox->maximumWidth(), c.iter);
        for (QWidget* box :
             {d.m_pNNSubdivideSpinBox, d.m_pNNRndSpinBox, d.m_pNNEtaMulSpinBox, d.m_pNNSAmpSpinBox, d.m_pNNSLenSpinBox})
            EXPECT_EQ(box->maximumWidth(), c.training);
        // The rule is searched as literal text in the style sheet, so a change of spacing there,
        // such as "font:14px", fails the test even though the look stays the same.
        const QString font = QStringLiteral("font: %1px;").arg(c.font);
        for (GUI::CDoubleSpinBox* box : {d.m_pNNTrainImageGridSizeWidthSpinBox, d.m_pNNTrainImageGridSizeHeightSpinBox}) {
            EXPECT_EQ(box->maximumWidth(), c.grid);
            EXPECT_TRUE(box->styleSheet().contains(font)) << box->styleSheet().toStdString();
        }
        EXPECT_TRUE(d.m_pNNIterSpinBox->styleSheet().contains(font));
        EXPECT_EQ(d.m_pNNLoadOriginalImageButton->text(), c.large ? QStringLiteral("  Load NN Original Image")
                                                                  : QStringLiteral("Load NN Original Image short"));
        EXPECT_EQ(d.m_pNNLoadDestinationImageButton->text(),
                  c.large ? QStringLiteral("  Load NN Destination Image")
                          : QStringLiteral("Load NN Destination Image short"));
        // Comparing isEmpty() with !c.large checks both directions: the text has to be there on a
        // large screen and has to be gone on the others. The icon checks below work the same way
        // through isNull().
        EXPECT_EQ(d.m_pNNSpecialPositionButton->text().isEmpty(), !c.large);
        EXPECT_EQ(d.m_pNNSpecialContrastButton->text().isEmpty(), !c.large);
        EXPECT_EQ(d.m_pNNDestSize2Button->text(), QStringLiteral("NN DestSize2"));
        EXPECT_EQ(d.m_pNNCheckImprovementButton->icon().isNull(), !c.large);
        EXPECT_EQ(d.m_pNNCheckOverfittingButton->icon().isNull(), !c.large);
        // This button has its own pair of sizes, 40 and 32, while the size channel button shares
        // the 32 and 24 of the info buttons.
        EXPECT_EQ(d.m_pNNConvolutionBlurChannelsButton->maximumSize(),
                  c.large ? QSize(40, 40) : QSize(32, 32));
        EXPECT_EQ(d.m_pNNSizeChannelButton->maximumSize(), QSize(c.info, c.info));
    }
}

TEST_F(PostProcessingNNPanelBuild, EveryControlHoldsItsStartStateAndTheBuildRecomputesNothing)
{
    // A network left from before is released by the build.
    NNPanelCreateNetwork();
    Dock& d = build(1920, 1080);
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    // The window is new, so its counters can be compared with zero directly. The tests on the
    // shared window further down have to work with differences.
    EXPECT_EQ(d.nnRecomputeCount(), 0);
    EXPECT_EQ(d.runRequestCount(), 0);

    // The complete list of buttons that start checked. A button added to the panel that starts
    // checked has to be added here as well, because the loop below expects each one not listed to
    // be off.
    const std::vector<GUI::CPushButton*> on = {
        d.m_pNNActiveButton,          d.m_pNNAutoUpdateUIButton,     d.m_pNNSubdivideMode1Button,
        d.m_pNNCheckImprovementButton, d.m_pNNCheckOverfittingButton, d.m_pNNSizeChannelButton,
        d.m_pNNSize2Button,           d.m_pNNPrecision40Button,      d.m_pNNDestChannelButton,
        d.m_pNNDestSize1Button,       d.m_pNNExtendedLayer1Button,   d.m_pNNSpecialPositionButton};
    int checked = 0;
    // findChildren() searches the whole tree below the group box, so buttons inside nested
    // containers are covered too.
    for (GUI::CPushButton* b : d.m_pNNGroupBox->findChildren<GUI::CPushButton*>()) {
        const bool expected = std::find(on.begin(), on.end(), b) != on.end();
        EXPECT_EQ(b->isChecked(), expected) << b->toolTip().toStdString();
        checked += b->isChecked() ? 1 : 0;
    }
    // The loop only sees buttons that are inside the group box. The total catches the opposite
    // case: a listed button that is no longer a child of the group would never be visited, and the
    // count would fall below the size of the list.
    EXPECT_EQ(checked, int(on.size()));
    const struct
    {
        GUI::CDoubleSpinBox* box;
        double value, minimum, maximum;
    } boxes[] = {
        {d.m_pNNIterSpinBox, 10, 1, 1000},
        {d.m_pNNSubdivideSpinBox, 1, 1, 100000},
        {d.m_pNNRndSpinBox, 65535, 0, 65535},
        {d.m_pNNEtaMulSpinBox, 0.95, 0, 1},
        {d.m_pNNSAmpSpinBox, 0.05, 0, 0.999},
        {d.m_pNNSLenSpinBox, 20, 1, 500},
        {d.m_pNNTrainImageGridSizeWidthSpinBox, 1, 1, 999},
        {d.m_pNNTrainImageGridSizeHeightSpinBox, 1, 1, 999},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->suffix().toStdString());
        EXPECT_DOUBLE_EQ(b.box->value(), b.value);
        EXPECT_DOUBLE_EQ(b.box->minimum(), b.minimum);
        EXPECT_DOUBLE_EQ(b.box->maximum(), b.maximum);
        // Without keyboard tracking a box reports a typed number once it is committed, not after
        // each digit. The grid box test below depends on this.
        EXPECT_FALSE(b.box->keyboardTracking());
    }
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);
    EXPECT_EQ(d.m_pNNComboBox->itemText(0), QStringLiteral("NN none selected"));
    EXPECT_EQ(d.m_pNNProtectComboBox->currentIndex(), 0);
    EXPECT_EQ(d.m_pNNIntensitySlider->value(), 100);
    EXPECT_EQ(d.m_pNNIntensitySlider->defaultValue(), 100);
    // The slider works in percent and the getter returns a factor, so 100 reads as 1.0.
    EXPECT_FLOAT_EQ(d.getNNIntensity(), 1.0f);
    // The shortest time in milliseconds between two steps of a held arrow key; the throttle test
    // at 10000 to 10800 ms relies on this value.
    EXPECT_EQ(d.m_pNNIntensitySlider->innerSlider()->keyInterval(), 400.0);
    // isHidden() reads the widget's own flag, while isVisible() would also be false for any child
    // of a window that is not shown. The checks therefore don't depend on whether the window is on
    // screen.
    EXPECT_TRUE(d.m_pNNTextBrowser->isHidden());
    EXPECT_TRUE(d.m_pNNOriginalImageLabel->isHidden());
    EXPECT_TRUE(d.m_pNNDestinationImageLabel->isHidden());
    EXPECT_TRUE(d.isNNActive());
    // The description after a reset.
    EXPECT_EQ(d.getNNSourceSize(), 2);
    EXPECT_EQ(d.getNNDestSize(), 1);
    EXPECT_EQ(d.getNNStep(), 56);
    // Here -1 is the value for extended layer 1, which starts checked; with no layer checked the
    // getter returns 0.
    EXPECT_EQ(d.getNNExtended(), -1);
    EXPECT_EQ(d.getNNGridsize(), 0);
    EXPECT_EQ(d.getNNFourier(), 0);
    EXPECT_EQ(d.getNNAverages(), 0);
    EXPECT_EQ(d.getNNConvolutionBlur(), 0u);
    // The channel button starts unchecked, which reads as 1; checked it reads as 3.
    EXPECT_EQ(d.getNNConvolutionBlurChannel(), 1);

    // A user sees the list with its folder, reset and on/off buttons only.
    EXPECT_FALSE(d.m_pNNComboBox->isHidden());
    EXPECT_FALSE(d.m_pNNSetDatabaseFolderButton->isHidden());
    EXPECT_FALSE(d.m_pNNResetButton->isHidden());
    EXPECT_FALSE(d.m_pNNActiveButton->isHidden());
    // The casts give the braced list one element type. Without them the pointers to different
    // widget classes would leave the type of the list undeducible, and the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(d.m_pNNTrainButton), static_cast<QWidget*>(d.m_pNNImportButton),
                       static_cast<QWidget*>(d.m_pNNSize2Button), static_cast<QWidget*>(d.m_pNNIterSpinBox),
                       static_cast<QWidget*>(d.m_pNNFourier1Button), static_cast<QWidget*>(d.m_pNNIntensitySlider)})
        EXPECT_TRUE(w->isHidden());
}

// ---- the panel of the shared calculation window ----

class PostProcessingNNPanel : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    // The window is shared, so its counters keep what earlier tests added. The starting values are
    // taken last, after ResetNN(), so that nothing done by the setup itself is counted in a test.
    void SetUp() override
    {
        CBoundPostProcessingDockTest::SetUp();
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        m_iRecomputes = dock().nnRecomputeCount();
        m_iRuns = dock().runRequestCount();
        m_iStops = presets().previewStopCount();
        m_iRefreshes = presets().previewRefreshCount();
    }
    // Undoes what a test may have left in shared state. ResetNN() also releases the network, and
    // MP_InitSettings() returns to 1920 x 1080 because some tests change the screen size. The base
    // class comes last, since dock() is still needed before it.
    void TearDown() override
    {
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        MP_InitSettings(1, 1920, 1080);
        CBoundPostProcessingDockTest::TearDown();
    }
    // The four counters return the change since SetUp() or the last mark(), not the totals of the
    // dock.
    int recomputes() const { return dock().nnRecomputeCount() - m_iRecomputes; }
    int runs() const { return dock().runRequestCount() - m_iRuns; }
    int refreshes() const { return presets().previewRefreshCount() - m_iRefreshes; }
    int stops() const { return presets().previewStopCount() - m_iStops; }
    // Starts the counting again in the middle of a test, so that the steps before it don't show in
    // the next expectation.
    void mark()
    {
        m_iRecomputes = dock().nnRecomputeCount();
        m_iRuns = dock().runRequestCount();
        m_iStops = presets().previewStopCount();
        m_iRefreshes = presets().previewRefreshCount();
    }
    // setChecked() does not emit clicked(), so the handlers that react to a user's click don't
    // run. This allows combinations such as two checked sizes in one row, which clicking would not
    // leave behind.
    static void setOn(std::initializer_list<QAbstractButton*> buttons)
    {
        for (QAbstractButton* b : buttons)
            b->setChecked(true);
    }
    // The refresh has to follow the allocation, because the precision buttons and the previews are
    // brought up to date by updateNNArea() and not by the engine call.
    static void trainingPair(int width, int height)
    {
        MP_NN_AllocTrainingImages(width, height);
        dock().updateNNArea();
    }

    // Counter values at the last starting point; they are subtracted in the helpers above.
    int m_iRecomputes = 0, m_iRuns = 0, m_iStops = 0, m_iRefreshes = 0;
};

TEST_F(PostProcessingNNPanel, TheOptionRowsGiveTheNetworkDescription)
{
    Dock& d = dock();
    // Each case starts from a reset and changes only the listed buttons, so the defaults stay on
    // unless they are in the off list. With sizes 2, 13 and 19 all checked the largest wins and
    // gives 19; with none checked the result is 4, not the 2 of a reset. Extended layers 7 and 5
    // together give 3, so 5 wins over 7, which alone gives -5.
    const struct
    {
        const char* name;
        // The averages are a bit mask: the 69 for three checked buttons is 64 + 4 + 1. For
        // precision the highest checked button counts, so 80 gives 113 although 40 is still on,
        // and an empty row gives the same 56 as precision 40.
        std::vector<QAbstractButton*> on;
        std::vector<QAbstractButton*> off;
        // A pointer to a member function lets one loop test getters of different rows; they must
        // all be const and return int.
        int (Dock::*getter)() const;
        int value;
    } cases[] = {
        {"sizes 13 and 19", {d.m_pNNSize13Button, d.m_pNNSize19Button}, {}, &Dock::getNNSourceSize, 19},
        {"no size", {}, {d.m_pNNSize2Button}, &Dock::getNNSourceSize, 4},
        {"destination 3 and 2", {d.m_pNNDestSize3Button, d.m_pNNDestSize2Button}, {}, &Dock::getNNDestSize, 3},
        {"destination 2", {d.m_pNNDestSize2Button}, {d.m_pNNDestSize1Button}, &Dock::getNNDestSize, 2},
        {"extended 7 alone", {d.m_pNNExtendedLayer7Button}, {d.m_pNNExtendedLayer1Button}, &Dock::getNNExtended, -5},
        {"extended 7 and 5", {d.m_pNNExtendedLayer7Button, d.m_pNNExtendedLayer5Button}, {d.m_pNNExtendedLayer1Button},
         &Dock::getNNExtended, 3},
        {"extended 1a", {d.m_pNNExtendedLayer1aButton}, {d.m_pNNExtendedLayer1Button}, &Dock::getNNExtended, -3},
        {"no extended", {}, {d.m_pNNExtendedLayer1Button}, &Dock::getNNExtended, 0},
        {"averages L, G, GB", {d.m_pNNAveragesLButton, d.m_pNNAveragesGButton, d.m_pNNAveragesGBButton}, {},
         &Dock::getNNAverages, 69},
        {"precision 20", {d.m_pNNPrecision20Button}, {d.m_pNNPrecision40Button}, &Dock::getNNStep, 28},
        {"precision 80", {d.m_pNNPrecision80Button}, {}, &Dock::getNNStep, 113},
        {"precision 160", {d.m_pNNPrecision160Button}, {}, &Dock::getNNStep, 226},
        {"precision 320", {d.m_pNNPrecision320Button}, {}, &Dock::getNNStep, 452},
        {"precision max", {d.m_pNNPrecisionMaxButton}, {}, &Dock::getNNStep, 14140},
        {"no precision", {}, {d.m_pNNPrecision40Button}, &Dock::getNNStep, 56},
        {"grid 10", {d.m_pNNGrid10Button}, {}, &Dock::getNNGridsize, 10},
        {"fourier 5", {d.m_pNNFourier5Button}, {}, &Dock::getNNFourier, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, buttons of the previous case would stay checked and could win over
        // those of this one.
        d.ResetNN();
        for (QAbstractButton* b : c.on)
            b->setChecked(true);
        for (QAbstractButton* b : c.off)
            b->setChecked(false);
        EXPECT_EQ((d.*c.getter)(), c.value);
    }

    // Each of the four buttons adds one bit: 0x10400002040 has bits 6, 13, 34 and 40 set. Two of
    // them are above bit 31, so the mask needs 64 bits, and cutting it to an int would lose them.
    d.ResetNN();
    setOn({d.m_pNNConvolutionFX3Button, d.m_pNNConvolutionTexture2Button, d.m_pNNConvolutionPoolingContour3Button,
           d.m_pNNConvolutionPoolingScale1Button});
    EXPECT_EQ(d.getNNConvolutionBlur(), uint64_t(0x10400002040));
    // The channel choice has its own getter. The click changes that from 1 to 3 and must leave the
    // mask as it was.
    d.m_pNNConvolutionBlurChannelsButton->click();
    EXPECT_EQ(d.getNNConvolutionBlurChannel(), 3);
    EXPECT_EQ(d.getNNConvolutionBlur(), uint64_t(0x10400002040));
    // Two more buttons add bits 0 and 23 and keep the four from before, so 0x10400002040 becomes
    // 0x10400802041.
    setOn({d.m_pNNConvolutionBlur1Button, d.m_pNNConvolutionGradient4Button});
    EXPECT_EQ(d.getNNConvolutionBlur(), uint64_t(0x10400802041));
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNPanel, ANewChoiceReleasesTheNetworkAndRecomputesOnceARepeatedOneNothing)
{
    Dock& d = dock();
    // The refresh disables precision buttons that are too fine for the training pair, and click()
    // does nothing on a disabled button. Without a large pair the "precision 160" case would never
    // reach its handler.
    trainingPair(1000, 1000);  // every precision enabled
    NNPanelCreateNetwork();
    // The button is already checked. A checkable button would normally go off with the click, so
    // the handler has to keep it on, and it must do so without dropping the network.
    d.m_pNNSize2Button->click();
    EXPECT_TRUE(d.m_pNNSize2Button->isChecked());
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(recomputes(), 0);
    EXPECT_EQ(runs(), 0);
    d.m_pNNPrecision40Button->click();
    d.m_pNNDestSize1Button->click();
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(recomputes(), 0);

    const struct
    {
        const char* name;
        QAbstractButton* button;
        // Buttons of the same row that have to be off after the click. The channel buttons stand
        // alone and start checked, so a click simply turns them off; that is why their row is
        // empty and onAfter is false.
        std::vector<QAbstractButton*> row;
        bool onAfter;
    } cases[] = {
        {"size 7", d.m_pNNSize7Button, {d.m_pNNSize2Button, d.m_pNNSize19Button}, true},
        {"precision 160", d.m_pNNPrecision160Button, {d.m_pNNPrecision40Button, d.m_pNNPrecisionMaxButton}, true},
        {"destination 3", d.m_pNNDestSize3Button, {d.m_pNNDestSize1Button, d.m_pNNDestSize2Button}, true},
        {"source channel", d.m_pNNSizeChannelButton, {}, false},
        {"destination channel", d.m_pNNDestChannelButton, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before released its network, so each one needs a new one. Otherwise the zero
        // neuron count below would prove nothing.
        NNPanelCreateNetwork();
        mark();
        c.button->click();
        EXPECT_EQ(c.button->isChecked(), c.onAfter);
        for (QAbstractButton* other : c.row)
            EXPECT_FALSE(other->isChecked());
        EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
        EXPECT_EQ(recomputes(), 1);
        EXPECT_EQ(runs(), 1);
        EXPECT_EQ(refreshes(), 1);
        // Only a lower bound, because a choice may stop the preview more than once on its way; the
        // recompute, the run request and the refresh have to happen exactly once.
        EXPECT_GE(stops(), 1);
    }
    // There is no reset between the cases, so the choices from the three rows add up to one
    // description: size 7, precision 160 with step 226, and destination 3.
    EXPECT_EQ(d.getNNSourceSize(), 7);
    EXPECT_EQ(d.getNNStep(), 226);
    EXPECT_EQ(d.getNNDestSize(), 3);
}

TEST_F(PostProcessingNNPanel, RowsKeepTheirRulesWithoutRecomputing)
{
    Dock& d = dock();
    // Nothing in this test may release this network; the neuron count is checked once at the end
    // for all the clicks in between.
    NNPanelCreateNetwork();
    // Grid and Fourier: at most one; the checked one clicked empties the row.
    d.m_pNNGrid4Button->click();
    d.m_pNNGrid8Button->click();
    EXPECT_FALSE(d.m_pNNGrid4Button->isChecked());
    EXPECT_EQ(d.getNNGridsize(), 8);
    // A second click on the checked button empties the row and the getter falls to 0. The size,
    // subdivide and extended rows behave differently: there the checked button stays on.
    d.m_pNNGrid8Button->click();
    EXPECT_EQ(d.getNNGridsize(), 0);
    d.m_pNNFourier2Button->click();
    d.m_pNNFourier6Button->click();
    EXPECT_EQ(d.getNNFourier(), 6);
    d.m_pNNFourier6Button->click();
    EXPECT_EQ(d.getNNFourier(), 0);
    // Subdivide modes and extended layers: exactly one.
    d.m_pNNSubdivideMode3Button->click();
    // The second click would switch off the only checked mode. The row must not become empty, so
    // the mode stays on.
    d.m_pNNSubdivideMode3Button->click();
    for (QAbstractButton* b : {d.m_pNNSubdivideMode1Button, d.m_pNNSubdivideMode2Button, d.m_pNNSubdivideMode4Button})
        EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(d.m_pNNSubdivideMode3Button->isChecked());
    d.m_pNNExtendedLayer4Button->click();
    d.m_pNNExtendedLayer4Button->click();
    // Layer 4 reads as 2, which also shows that layer 1, checked at the start, was switched off by
    // the click.
    EXPECT_EQ(d.getNNExtended(), 2);
    // Features toggle freely.
    d.m_pNNAveragesRButton->click();
    d.m_pNNAveragesBButton->click();
    d.m_pNNSpecialContrastButton->click();
    // The mask again: two checked buttons give 8 + 2.
    EXPECT_EQ(d.getNNAverages(), 10);
    // Special position starts checked and stays so when contrast is added, so these two don't
    // exclude each other.
    EXPECT_TRUE(d.m_pNNSpecialPositionButton->isChecked());
    // Live updates: saving needs the image update.
    d.m_pNNAutoSaveImageButton->click();
    // The link works in both directions. Turning on saving also turns on the image update, and
    // turning off the image update takes saving with it. The update of the controls is independent
    // and keeps its start state.
    EXPECT_TRUE(d.m_pNNAutoUpdateImageButton->isChecked());
    d.m_pNNAutoUpdateImageButton->click();
    EXPECT_FALSE(d.m_pNNAutoSaveImageButton->isChecked());
    EXPECT_TRUE(d.m_pNNAutoUpdateUIButton->isChecked());
    // Iteration buttons set the count.
    const std::pair<QAbstractButton*, double> iters[] = {{d.m_pNNIter500Button, 500}, {d.m_pNNIter1Button, 1},
                                                         {d.m_pNNIter25Button, 25}};
    // These buttons act as commands: each writes its number into the spin box and does not stay
    // checked, so no button can disagree with a number typed later.
    for (const auto& it : iters) {
        it.first->click();
        EXPECT_DOUBLE_EQ(d.m_pNNIterSpinBox->value(), it.second);
        EXPECT_FALSE(it.first->isChecked());
    }
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(recomputes(), 0);
    EXPECT_EQ(runs(), 0);
}

TEST_F(PostProcessingNNPanel, ApplicationControlsRecomputeAndTheResetButtonEmptiesTheList)
{
    Dock& d = dock();
    NNPanelCreateNetwork();
    // Creating a network in the engine does not tell the dock. Until this refresh the on/off
    // button may still be disabled, and its click would then have no effect.
    d.updateNNArea();
    d.m_pNNActiveButton->click();
    EXPECT_FALSE(d.isNNActive());
    EXPECT_EQ(recomputes(), 1);
    d.m_pNNActiveButton->click();
    // Any entry other than the current first one will do. Index 2 is preferred, and index 1 is the
    // choice for a list with only two entries.
    const int protect = d.m_pNNProtectComboBox->count() > 2 ? 2 : 1;
    d.m_pNNProtectComboBox->setCurrentIndex(protect);
    // Three in total: switching off, switching on again and the new protect entry. None of them
    // changes the description of the network, so the network is kept.
    EXPECT_EQ(recomputes(), 3);
    EXPECT_EQ(d.nnProtectPreset(), Dock::protectMaskId(d.m_pNNProtectComboBox));
    EXPECT_GT(MP_NN_GetNeuronCount(), 0);

    // ResetNN alone: back to the start, nothing recomputed.
    mark();
    // Moves a button and the slider away from their start values, so that the reset has something
    // to undo. mark() comes before this, so the zero below also covers these two changes.
    d.m_pNNSize9Button->setChecked(true);
    d.m_pNNIntensitySlider->setValueRel(0.3f);
    d.ResetNN();
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    EXPECT_EQ(d.getNNSourceSize(), 2);
    EXPECT_EQ(d.m_pNNProtectComboBox->currentIndex(), 0);
    EXPECT_FLOAT_EQ(d.getNNIntensity(), 1.0f);
    EXPECT_EQ(recomputes(), 0);

    // The reset button: the list back at its first entry and one recompute.
    {
        // The list gets its test entries with signals blocked, so adding them cannot run the
        // handlers of a selection.
        const QSignalBlocker block(d.m_pNNComboBox);
        d.m_pNNComboBox->addItem(QStringLiteral("a"), 0);
        d.m_pNNComboBox->addItem(QStringLiteral("b"), 0);
    }
    d.selectNNComboBoxItem(QStringLiteral("b"));
    EXPECT_EQ(d.m_pNNComboBox->currentText(), QStringLiteral("b"));
    // ResetNN() released the earlier network above, and the reset button needs one to be enabled;
    // the refresh on the next line enables it.
    NNPanelCreateNetwork();
    d.updateNNArea();
    d.m_pNNResetButton->click();
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);
    EXPECT_EQ(MP_NN_GetNeuronCount(), 0);
    // Counted from the mark() above, so selecting "b" added nothing and the one recompute comes
    // from the reset button.
    EXPECT_EQ(recomputes(), 1);
    EXPECT_EQ(runs(), 1);
    // The window is shared, so the list is filled again before the next test uses it.
    d.fillNNComboBox();
}

TEST_F(PostProcessingNNPanel, TheRefreshFollowsTheNetworkTheListAndTheTrainingPair)
{
    Dock& d = dock();
    // Without a network.
    d.updateNNArea();
    EXPECT_FALSE(d.m_pNNResetButton->isEnabled());
    EXPECT_FALSE(d.m_pNNActiveButton->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(d.m_pNNIntensitySlider), static_cast<QWidget*>(d.m_pNNProtectLabel),
                       static_cast<QWidget*>(d.m_pNNProtectComboBox)})
        EXPECT_TRUE(w->isHidden());
    // With one.
    NNPanelCreateNetwork();
    d.updateNNArea();
    EXPECT_TRUE(d.m_pNNResetButton->isEnabled());
    EXPECT_TRUE(d.m_pNNActiveButton->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(d.m_pNNIntensitySlider), static_cast<QWidget*>(d.m_pNNProtectLabel),
                       static_cast<QWidget*>(d.m_pNNProtectComboBox)})
        EXPECT_FALSE(w->isHidden());
    // A network reveals the strength and protect controls only; the training controls stay hidden.
    EXPECT_TRUE(d.m_pNNTrainButton->isHidden());
    EXPECT_TRUE(d.m_pNNSize2Button->isHidden());

    // The folder button only while the list is on its first entry.
    {
        const QSignalBlocker block(d.m_pNNComboBox);
        d.m_pNNComboBox->addItem(QStringLiteral("net"), 0);
    }
    // Index 0 is the entry for no network, so any other index serves to show that the folder
    // button disappears.
    GUI::SetCurrentIndex(d.m_pNNComboBox, 2, true);
    d.updateNNArea();
    EXPECT_TRUE(d.m_pNNSetDatabaseFolderButton->isHidden());
    GUI::SetCurrentIndex(d.m_pNNComboBox, 0, true);
    d.updateNNArea();
    EXPECT_FALSE(d.m_pNNSetDatabaseFolderButton->isHidden());
    EXPECT_TRUE(d.m_pNNSetDatabaseFolderButton->toolTip().contains(d.getNNDatabasePath()));
    d.fillNNComboBox();

    // Precision buttons by the training pair's larger side; Max untouched.
    const struct
    {
        int width, height;
        // In the order 20, 40, 80, 160, 320. In these rows a button is enabled when its step fits
        // into the larger side: for 40 x 30 the step 28 fits but 56 does not, for 100 x 100 the
        // step 56 fits but 113 does not, and for 30 x 500 even 452 fits, thanks to the height.
        bool enabled[5];
    } pairs[] = {{0, 0, {false, false, false, false, false}},
                 {40, 30, {true, false, false, false, false}},
                 {100, 100, {true, true, false, false, false}},
                 {30, 500, {true, true, true, true, true}}};
    // Max is disabled by hand first. If the refresh handled it like the others, the pair with a
    // side of 500 would enable it, and the check in the loop would fail.
    d.m_pNNPrecisionMaxButton->setEnabled(false);
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.width << " x " << p.height);
        // The 0 x 0 row stands for no pair. SetUp() has released the images, so a refresh is
        // enough and nothing of size zero is allocated.
        if (p.width > 0)
            trainingPair(p.width, p.height);
        else
            d.updateNNArea();
        QAbstractButton* const buttons[5] = {d.m_pNNPrecision20Button, d.m_pNNPrecision40Button,
                                             d.m_pNNPrecision80Button, d.m_pNNPrecision160Button,
                                             d.m_pNNPrecision320Button};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(buttons[i]->isEnabled(), p.enabled[i]) << i;
        EXPECT_FALSE(d.m_pNNPrecisionMaxButton->isEnabled());
    }
    // The refresh doesn't touch this button, so the test has to enable it again itself for the
    // tests that follow in the same window.
    d.m_pNNPrecisionMaxButton->setEnabled(true);
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNPanel, PreviewsHaveTheTargetHeightAndACappedWidth)
{
    Dock& d = dock();
    const struct
    {
        // The height comes from the screen, 170 at 1080 and 276 at 2160, and the width follows the
        // shape of the image: 1000 x 500 gives 340 x 170. A 2 x 1 image is enlarged to the same
        // size. For 100000 x 1 that rule would ask for a width of 17,000,000, so the cap applies
        // and the height drops to 1. For 1 x 100000 the width would round to 0 and is held at 1.
        int screenW, screenH, width, height, previewW, previewH;
    } cases[] = {
        {1920, 1080, 1000, 500, 340, 170},
        {2560, 1440, 1000, 500, 426, 213},
        {3840, 2160, 1000, 500, 552, 276},
        {1920, 1080, 2, 1, 340, 170},
        {1920, 1080, 100000, 1, Dock::c_iNNPreviewMaxWidth, 1},
        {1920, 1080, 1, 100000, 1, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " on " << c.screenW);
        MP_InitSettings(1, c.screenW, c.screenH);
        const QSize size = Dock::nnPreviewSize(c.width, c.height);
        // One pixel of tolerance leaves room for rounding, while the cap below is exact.
        EXPECT_NEAR(size.width(), c.previewW, 1);
        EXPECT_NEAR(size.height(), c.previewH, 1);
        EXPECT_LE(size.width(), Dock::c_iNNPreviewMaxWidth);
    }
    // Rendered from the engine's pair: both previews, hidden.
    MP_InitSettings(1, 1920, 1080);
    trainingPair(1000, 500);
    unsigned short* source = MP_NN_GetTrainingSourceImage();
    // Three 16-bit values per pixel, all at their maximum, make the source white. The buffer is
    // written after the refresh in trainingPair(), so another refresh is needed before the label
    // shows it.
    for (int i = 0; i < 1000 * 500 * 3; ++i)
        source[i] = 65535;
    d.updateNNArea();
    const QPixmap preview = d.m_pNNOriginalImageLabel->pixmap();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(340, 170));
    // The mask removes the alpha byte and compares the colour only. The destination image was
    // never written and has to appear black, which also shows that the two labels don't share a
    // picture.
    EXPECT_EQ(preview.toImage().pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(d.m_pNNDestinationImageLabel->pixmap().toImage().pixel(100, 100) & 0xFFFFFF, 0u);
    EXPECT_TRUE(d.m_pNNOriginalImageLabel->isHidden());
    // A long strip renders within the cap.
    trainingPair(100000, 1);
    EXPECT_EQ(d.m_pNNOriginalImageLabel->pixmap().size(), QSize(Dock::c_iNNPreviewMaxWidth, 1));
}

TEST_F(PostProcessingNNPanel, TheDatabaseFolderIsKeptInItsSettingsFile)
{
    Dock& d = dock();
    // The path belongs to the shared dock. It is kept here and put back at the end, because the
    // temporary folder is deleted when the test returns.
    const QString before = d.userDataPath();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    d.setUserDataPath(folder.path() + QLatin1Char('/'));
    const QString ini = folder.path() + QStringLiteral("/nndatabasepath.ini");
    const QString fallback = QDir::homePath() + QStringLiteral("/ProjectData/AI/");
    // There is no settings file in the new folder yet, so both getters have to agree on the
    // default.
    EXPECT_EQ(d.getDefaultNNDatabasePath(), fallback);
    EXPECT_EQ(d.getNNDatabasePath(), fallback);

    // Relative folders (a drive letter is one on Linux), an empty one and a
    // file read as the default.
    const struct
    {
        const char* stored;
        // An empty string here means that the default is expected. The absolute folder is accepted
        // and gets a closing slash if it lacks one, so file names can be appended directly.
        const char* read;
    } paths[] = {{"C:\\a\\b", ""}, {"/data/nets", "/data/nets/"}, {"rel\\dir/", ""}};
    for (const auto& p : paths) {
        d.setNNDatabasePath(QString::fromUtf8(p.stored));
        EXPECT_EQ(d.getNNDatabasePath(), *p.read ? QString::fromUtf8(p.read) : fallback) << p.stored;
    }
    {
        // The inner scope matters: QSettings writes its pending changes when it is destroyed, so
        // the file is complete before the getter reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("NNDatabasePath"), QString());
    }
    EXPECT_EQ(d.getNNDatabasePath(), fallback);
    // The settings file itself is stored as the folder. The path is absolute and exists, so only
    // the check that it is not a file can lead to the default.
    d.setNNDatabasePath(ini);
    EXPECT_EQ(d.getNNDatabasePath(), fallback);

    // Something else in the file's place reads as the default.
    {
        // A list has the wrong type for this key; it must not be joined or reduced to its first
        // element.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("NNDatabasePath"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }
    EXPECT_EQ(d.getNNDatabasePath(), fallback);
    // The file has to go first, because a folder of the same name cannot be created beside it. The
    // folder stays empty, so rmdir() can remove it afterwards.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QDir().mkpath(ini));
    EXPECT_EQ(d.getNNDatabasePath(), fallback);
    ASSERT_TRUE(QDir().rmdir(ini));
    const QString real = folder.path() + QStringLiteral("/real.ini");
    {
        // The target holds a valid absolute folder, which would be returned if the file were read.
        // The default expected below can therefore only mean that the link was not followed.
        QSettings s(real, QSettings::IniFormat);
        s.setValue(QStringLiteral("NNDatabasePath"), QStringLiteral("/elsewhere/"));
    }
    ASSERT_TRUE(QFile::link(real, ini));
    EXPECT_EQ(d.getNNDatabasePath(), fallback);

    // The list reads the networks of the folder.
    ASSERT_TRUE(QFile::remove(ini));
    const QString nets = folder.path() + QStringLiteral("/nets/");
    ASSERT_TRUE(QDir().mkpath(nets));
    // Four of these names belong in the list: the upper case extension counts, and so does the
    // older ".ai". The text file does not, and neither does the folder created below, although its
    // name ends in ".xai".
    for (const char* name : {"b.xai", "a.xai", "X.XAI", "old.ai", "skip.txt"}) {
        QFile f(nets + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(nets + QStringLiteral("folder.xai")));
    d.setNNDatabasePath(nets);
    d.fillNNComboBox();
    // Without system networks the user's follow the first separator, by
    // character codes, each with its real file name.
    const bool system = QDir(Dock::builtInNNFolder())
                            .entryList({QStringLiteral("*.xai"), QStringLiteral("*.ai")}, QDir::Files)
                            .size() > 0;
    // The user's networks are the last four entries. Without system networks they start at index
    // 2, after the entry for no network and the separator. With system networks the start depends
    // on their number, so it is only counted from the end.
    const int first = d.m_pNNComboBox->count() - 4;
    if (!system)
        EXPECT_EQ(first, 2);
    // Order by character code puts upper case first: "X" comes before "a", while an order that
    // ignores case would put it last. The texts drop the extension, and the file name role keeps
    // it, upper case included.
    const QStringList texts = {QStringLiteral("X"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("old")};
    const QStringList files = {QStringLiteral("X.XAI"), QStringLiteral("a.xai"), QStringLiteral("b.xai"),
                               QStringLiteral("old.ai")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.m_pNNComboBox->itemText(first + i), texts[i]);
        EXPECT_EQ(d.m_pNNComboBox->itemData(first + i).toInt(), 0);
        EXPECT_EQ(d.m_pNNComboBox->itemData(first + i, c_iNNFileNameRole).toString(), files[i]);
    }
    // The path has to be restored before the list is filled, since the filling reads the folder
    // that is current at that moment.
    d.setUserDataPath(before);
    d.fillNNComboBox();
}

TEST_F(PostProcessingNNPanel, GridBoxesCommitTypedValuesOnEnterWithinOneTo999)
{
    for (GUI::CDoubleSpinBox* box :
         {dock().m_pNNTrainImageGridSizeWidthSpinBox, dock().m_pNNTrainImageGridSizeHeightSpinBox}) {
        // Starts from a known 1 before the spy exists, so this change is not counted.
        GUI::SetSpinBoxValue(box, 1, true);
        QSignalSpy changed(box, &QDoubleSpinBox::valueChanged);
        // With the old number selected, the typed digits replace it; otherwise they would be
        // inserted beside the 1.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("25"));
        // The digits are in the edit field but not committed, so the value and the signal count
        // must not move. Enter then gives one signal for the whole number and not one per digit.
        EXPECT_DOUBLE_EQ(box->value(), 1.0);
        EXPECT_EQ(changed.count(), 0);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(box->value(), 25.0);
        EXPECT_EQ(changed.count(), 1);
        // Values set by code are clamped into the range and not refused: 5000 becomes 999 and -3
        // becomes 1.
        box->setValue(5000);
        EXPECT_DOUBLE_EQ(box->value(), 999.0);
        box->setValue(-3);
        EXPECT_DOUBLE_EQ(box->value(), 1.0);
    }
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNPanel, HeldArrowKeysMoveTheStrengthAtMostOncePer400Ms)
{
    HDRSlider* slider = dock().m_pNNIntensitySlider;
    _QSlider* inner = slider->innerSlider();
    // The slider keeps the function, and the function holds its own share of the clock, so the
    // number stays valid even while the shared slider still has this time source after the local
    // variable is gone.
    auto clock = std::make_shared<double>(10000.0);
    inner->setTimeSource([clock] { return *clock; });
    slider->setValueSilently(50);
    const struct
    {
        // Each accepted press adds 10. After the one at 10000 the presses at 10100 and 10399 are
        // ignored, and 10400 is accepted because exactly 400 ms are enough. The ignored presses
        // don't restart the wait, or 10400 would come only 1 ms after the last one. From 10400 on,
        // 10700 is too early and 10800 is in time.
        double at;
        int value;
    } presses[] = {{10000.0, 60}, {10100.0, 60}, {10399.0, 60}, {10400.0, 70}, {10700.0, 70}, {10800.0, 80}};
    for (const auto& p : presses) {
        *clock = p.at;
        QTest::keyClick(inner, Qt::Key_Right);
        EXPECT_EQ(inner->value(), p.value) << p.at;
    }
    // The slider belongs to the shared window. With the test clock left in place, time would stand
    // still for it in later tests.
    inner->setTimeSource(HDRTimeSource());
}

// ---- the information boxes ----

struct SNNInfoShown
{
    // Copies of what the box showed, taken while it was open, because the expectations run only
    // after it has closed. If no message box was read, the count of buttons stays 0 and the test
    // fails.
    QString title, text, style;
    int buttons = 0;
    int buttonWidth = 0, buttonHeight = 0;
};

// Builds the action that reads and closes one message box. It keeps only the pointer, so the
// caller's struct must live until the box has been answered.
TestSupport::PresetModalAction NNPanelReadInfo(SNNInfoShown* shown)
{
    return [shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // An unexpected dialog is rejected, so that it cannot keep the test waiting in its event
        // loop. The struct stays empty then, and the comparison of the title reports the problem.
        if (!box) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->style = box->styleSheet();
        // Everything has to be read before the click further down, which closes the box and lets
        // the click on the info button return.
        const QList<QAbstractButton*> buttons = box->buttons();
        shown->buttons = int(buttons.size());
        if (!buttons.isEmpty()) {
            shown->buttonWidth = buttons.first()->width();
            shown->buttonHeight = buttons.first()->height();
            buttons.first()->click();
        }
    };
}

TEST_F(PostProcessingNNPanel, InfoButtonsExplainTheirRowInABoxSizedByTheScreen)
{
    Dock& d = dock();
    const struct
    {
        int screenW, screenH;
        QAbstractButton* button;
        const char* title;
        const char* text;
        // Least width and height of the button in the box. They depend on the screen class and on
        // the topic: the iteration box has 900 x 30 on a large screen and 700 x 20 otherwise, the
        // check box topic 800 x 30 and 500 x 20. The row with 3264 x 1000 shows again that the
        // width alone makes a screen large.
        int width, height;
    } cases[] = {
        {3264, 1836, d.m_pNNInfoIterButton, "NNInfoTitle Iter", "NNInfoText Iter", 900, 30},
        {1920, 1080, d.m_pNNInfoIterButton, "NNInfoTitle Iter", "NNInfoText Iter", 700, 20},
        {1920, 1080, d.m_pNNInfoCheckButton, "NNInfoTitle AutoCheck", "NNInfoText AutoCheck", 500, 20},
        {3264, 1000, d.m_pNNInfoCheckButton, "NNInfoTitle AutoCheck", "NNInfoText AutoCheck", 800, 30},
        {1920, 1080, d.m_pNNInfoDestinationImageButton, "NNInfoTitle DestinationImage", "NNInfoText OriginalImage",
         700, 20},
        {1920, 1080, d.m_pNNInfoFourierButton, "NNInfoTitle Fourer", "NNInfoText Fourier", 700, 20},
        {1920, 1080, d.m_pNNInfoConvolutionPoolingScaleButton, "NNInfoTitle PoolingScale",
         "NNInfoText PoolingScale", 700, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        MP_InitSettings(1, c.screenW, c.screenH);
        SNNInfoShown shown;
        // The answer has to be prepared before the click, because the box is modal and the click
        // doesn't return until it is closed.
        const auto log = TestSupport::AnswerPresetModals({NNPanelReadInfo(&shown)});
        c.button->click();
        EXPECT_EQ(log->iAnswered, 1);
        EXPECT_EQ(shown.title, QString::fromLatin1(c.title));
        EXPECT_EQ(shown.text, QString::fromLatin1(c.text));
        EXPECT_EQ(shown.style, QStringLiteral("QPushButton{min-width:%1px; min-height: %2px}").arg(c.width).arg(c.height));
        EXPECT_EQ(shown.buttons, 1);
        // The style sets a minimum only, so the laid out button may be larger but not smaller.
        EXPECT_GE(shown.buttonWidth, c.width);
        EXPECT_GE(shown.buttonHeight, c.height);
    }
    // Without one of the nineteen buttons as the sender nothing is shown.
    const auto log = TestSupport::AnswerPresetModals({}, 2000);
    // Neither this plain call nor the one through invokeMethod() comes from a signal of a button,
    // so the slot has no info button to look up. It has to return without opening a box, which the
    // two zero counts confirm.
    d.NNInfoButtonClicked();
    QMetaObject::invokeMethod(&d, "NNInfoButtonClicked", Qt::DirectConnection);
    EXPECT_EQ(log->iAnswered, 0);
    EXPECT_EQ(log->iRejectedLate, 0);
    EXPECT_EQ(recomputes(), 0);
}

} // namespace
