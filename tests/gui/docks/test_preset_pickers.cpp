// The gradient and grain-default pickers: the clicked button's index comes
// back in m_iSelected, every run starts without a choice, and the buttons
// have their icons and sizes.

#include "gui/docks/hdr_gradient_window.h"
#include "gui/docks/hdr_grain_default_window.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// The icon theme lives in the main window's library.
static void InitPickerSilkIcons()
{
    // Q_INIT_RESOURCE does not work inside a namespace, so this function stands outside the
    // anonymous one. The call registers the icons by hand, which resources in a static library
    // need.
    Q_INIT_RESOURCE(silk);
}

namespace {

// Icon theme and screen settings are global to the process. The fixture sets both before each test
// and puts the theme back afterwards, so that no test depends on the one before it.
class PresetPickers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitPickerSilkIcons();
        m_strTheme = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("silk"));
        // The expected button sizes belong to this screen. TearDown sets it again because one test
        // switches to a larger one.
        MP_InitSettings(1, 1920, 1080);
    }
    void TearDown() override
    {
        QIcon::setThemeName(m_strTheme);
        MP_InitSettings(1, 1920, 1080);
    }
    // Runs the dialog modally; act runs once it shows.
    static void RunPickerModally(QDialog& dialog, const std::function<void()>& act)
    {
        // exec() blocks until the dialog closes, so the action has to be queued beforehand and
        // runs from the dialog's own event loop. With the dialog as context the call is dropped if
        // the dialog is destroyed first.
        QTimer::singleShot(0, &dialog, [&dialog, act]() {
            if (dialog.isVisible())
                act();
            // Closes a dialog that the action left open; without this exec() would not return and
            // the test would hang.
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.exec();
    }
    QString m_strTheme;
};

TEST_F(PresetPickers, GradientButtonsAreARowsOfEightGridWithTheirIcons)
{
    HDRGradientWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select a Gradient Preset"));
    // An assertion rather than an expectation, because the loop below indexes all 88 buttons.
    ASSERT_EQ(window.m_vGradientButtons.size(), 88);
    EXPECT_EQ(window.m_iSelected, -1);
    for (int i = 0; i < 88; ++i) {
        GUI::CPushButton* button = window.m_vGradientButtons[i];
        EXPECT_EQ(button->size(), QSize(72, 72)) << i;
        // Icon names count from one with two digits: index 0 has Gradient01, index 87 has
        // Gradient88.
        EXPECT_EQ(button->icon().name(), QStringLiteral("Gradient%1").arg(i + 1, 2, 10, QLatin1Char('0'))) << i;
        EXPECT_FALSE(button->icon().isNull()) << i;
    }
    // The window is never shown here, so it is brought to its layout size before button positions
    // are compared.
    window.adjustSize();
    // the twelfth button: second row, fourth column
    const QPoint first = window.m_vGradientButtons[0]->pos();
    // Index 11 is 1 * 8 + 3, so it has to share its x with button 3 and its y with button 8, the
    // first of the second row.
    const QPoint twelfth = window.m_vGradientButtons[11]->pos();
    EXPECT_EQ(twelfth.x(), window.m_vGradientButtons[3]->pos().x());
    EXPECT_GT(twelfth.y(), first.y());
    EXPECT_EQ(twelfth.y(), window.m_vGradientButtons[8]->pos().y());
    EXPECT_EQ(window.m_pCloseButton->text(), QStringLiteral("Schließen"));
    EXPECT_EQ(window.m_pCloseButton->size(), QSize(106, 34));
    EXPECT_EQ(window.m_vGradientButtons[5]->toolTip(),
              QStringLiteral("<H4><p>Tooltip GradientButtonPreset auswählen</p></H4><p></p>"));
}

TEST_F(PresetPickers, GradientButtonsGrowOnALargeScreen)
{
    // The screen is changed before the window is built, and the buttons then measure 92 instead of
    // 72.
    MP_InitSettings(1, 3840, 2160);
    HDRGradientWindow window;
    EXPECT_EQ(window.m_vGradientButtons[0]->size(), QSize(92, 92));
}

TEST_F(PresetPickers, TheTwelfthGradientReturnsElevenAndASecondRunWithoutAClickMinusOne)
{
    HDRGradientWindow window;
    RunPickerModally(window, [&window]() { QTest::mouseClick(window.m_vGradientButtons[11], Qt::LeftButton); });
    EXPECT_EQ(window.m_iSelected, 11);
    EXPECT_EQ(window.m_vGradientButtons[11]->icon().name(), QStringLiteral("Gradient12"));
    EXPECT_FALSE(window.isVisible());

    // The same window runs again with no click at all. The 11 of the run before must not survive,
    // or a cancelled dialog would look like a choice.
    RunPickerModally(window, []() {});
    EXPECT_EQ(window.m_iSelected, -1);

    // closed by its close button after a click in an earlier run
    RunPickerModally(window, [&window]() { QTest::mouseClick(window.m_vGradientButtons[87], Qt::LeftButton); });
    EXPECT_EQ(window.m_iSelected, 87);
    RunPickerModally(window, [&window]() { QTest::mouseClick(window.m_pCloseButton, Qt::LeftButton); });
    EXPECT_EQ(window.m_iSelected, -1);
}

TEST_F(PresetPickers, GrainDefaultOffersTwoLargeStylesAndReturnsTheClickedOne)
{
    HDRGrainDefaultWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select a GrainDefault Preset"));
    ASSERT_EQ(window.m_vGrainButtons.size(), 2);
    ASSERT_EQ(window.m_vNameLabels.size(), 2);
    EXPECT_EQ(window.m_pHeadingLabel->text(), QStringLiteral("Welchen GrainDefault-Stil bevorzugen Sie?"));
    EXPECT_EQ(window.m_pHeadingLabel->styleSheet(), QStringLiteral("QLabel { font: bold 18px; }"));
    EXPECT_EQ(window.m_vNameLabels[1]->text(), QStringLiteral("GrainDefault 2 Name"));
    for (int i = 0; i < 2; ++i) {
        // Twice the 252 x 192 of the pictures in the icon theme.
        EXPECT_EQ(window.m_vGrainButtons[i]->size(), QSize(504, 384)) << i;
        EXPECT_EQ(window.m_vGrainButtons[i]->icon().name(), QStringLiteral("graindefault_0%1").arg(i + 1));
        EXPECT_FALSE(window.m_vGrainButtons[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(window.m_vGrainButtons[0]->toolTip(),
              QStringLiteral("<H4><p>Tooltip GrainDefaultButton inaktiv auswählen</p></H4><p></p>"));

    RunPickerModally(window, [&window]() { QTest::mouseClick(window.m_vGrainButtons[1], Qt::LeftButton); });
    EXPECT_EQ(window.m_iSelected, 1);
    RunPickerModally(window, [&window]() { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_EQ(window.m_iSelected, -1);
    RunPickerModally(window, [&window]() { QTest::mouseClick(window.m_vGrainButtons[0], Qt::LeftButton); });
    // Zero is a real choice, so a caller has to compare with -1 and must not treat 0 as nothing
    // chosen.
    EXPECT_EQ(window.m_iSelected, 0);
}

TEST_F(PresetPickers, GrainDefaultPicturesAreDrawnCleanAndGrainy)
{
    const QImage clean(QStringLiteral(":/icons/silk/252x192/graindefault_01.png"));
    const QImage grainy(QStringLiteral(":/icons/silk/252x192/graindefault_02.png"));
    // A missing resource loads as an empty image, so the size check also stops the test before
    // pixels are read from nothing.
    ASSERT_EQ(clean.size(), QSize(252, 192));
    ASSERT_EQ(grainy.size(), QSize(252, 192));
    // neighbouring pixels of the sky differ more with grain
    auto roughness = [](const QImage& image) {
        // Adds up the green steps between neighbours over 99 pairs in row 20. The limits below
        // therefore mean about half a step per pair for the clean picture and more than five for
        // the grainy one.
        long sum = 0;
        for (int x = 1; x < 100; ++x)
            sum += std::abs(qGreen(image.pixel(x, 20)) - qGreen(image.pixel(x - 1, 20)));
        return sum;
    };
    EXPECT_LT(roughness(clean), 50);
    EXPECT_GT(roughness(grainy), 500);
}

} // namespace
