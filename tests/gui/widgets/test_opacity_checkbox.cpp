/*
 * Checks the widgets that paint with an adjustable opacity, the check box that can mark a
 * deviating value, the styled line and a colour helper. Opacity is judged by counting paint events
 * and by reading pixels from rendered images. The check box tests compare the exact style sheet
 * and count its own signal beside Qt's, since changes made from code and by the user take
 * different paths. The line needs a main window to resolve its colours.
 */
#include "gui/widgets/gui_checkbox.h"
#include "gui/widgets/gui_colors.h"
#include "gui/widgets/gui_frames.h"
#include "gui/widgets/gui_opacity.h"
#include "gui/shell/hdr_mainwindow.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts its paint events.
class CCountingLabel : public GUI::COpacityBase<QLabel>
{
public:
    CCountingLabel()
        : GUI::COpacityBase<QLabel>(nullptr, Qt::WindowFlags())
    {
    }
    int m_iPaints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++m_iPaints;
        // Goes straight to QLabel, so this class shows how often a paint happens, not how the
        // opacity looks.
        QLabel::paintEvent(e);
    }
};

// The sheets are compared as text, so spacing and order here must match what the check box builds,
// character for character.
QString IndicatorSheet(const QString& color)
{
    return "QCheckBox::indicator:checked { background: " + color +
           "; }QCheckBox::indicator:unchecked { background: " + color + "; }";
}

} // namespace

TEST(Opacity, SetOpacityRepaintsOnlyOnChange)
{
    CCountingLabel label;
    label.setText("x");
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    // Handles paints still pending from the show, which would otherwise be counted as caused by
    // SetOpacity.
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(label.GetOpacity(), 1.0f);

    const int before = label.m_iPaints;
    label.SetOpacity(0.25f);
    // No events are processed in between, so a merely scheduled update would not be counted yet.
    EXPECT_EQ(label.m_iPaints, before + 1); // repaint is immediate
    label.SetOpacity(0.25f);
    EXPECT_EQ(label.m_iPaints, before + 1);
    EXPECT_FLOAT_EQ(label.GetOpacity(), 0.25f);
    label.SetOpacity(1.0f);
    EXPECT_EQ(label.m_iPaints, before + 2);
}

TEST(Opacity, LabelPaintsTextWithItsOpacity)
{
    GUI::COpacityLabel label("MMMMMMMM");
    label.setStyleSheet("color: #000000; background: transparent;");
    label.resize(120, 30);
    QFont f = label.font();
    // Large letters give strokes with fully covered pixels; thin ones would be lightened by
    // smoothing and blur the comparison.
    f.setPixelSize(20);
    label.setFont(f);

    auto darkest = [](const QImage& img) {
        int minimum = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                minimum = std::min(minimum, qGray(img.pixel(x, y)));
        return minimum;
    };
    auto render = [&]() {
        QImage img(label.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        // DrawChildren alone leaves out the window background, so the white fill stays behind the
        // text.
        label.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    };
    const int opaque = darkest(render());
    label.SetOpacity(0.25f);
    const int faint = darkest(render());
    EXPECT_LT(opaque, 60);
    // Black at 0.25 over white leaves about 255 x 0.75 = 191; the limit of 150 allows for
    // differences in font rendering.
    EXPECT_GT(faint, 150); // about three quarters of white left
}

// The sheet is held back until the label is shown, so styleSheet() does not return it before that.
TEST(Opacity, LabelStyleSheetWaitsForShow)
{
    GUI::COpacityLabel label("t");
    label.SetStyleSheet("color: red;");
    EXPECT_TRUE(label.styleSheet().isEmpty());
    label.show();
    EXPECT_EQ(label.styleSheet(), "color: red;");
}

TEST(Opacity, GroupBoxPaintsThroughTheStyle)
{
    GUI::COpacityGroupBox box;
    box.setTitle("Gruppe");
    box.resize(100, 60);
    box.SetOpacity(0.5f);
    QImage img(box.size(), QImage::Format_ARGB32);
    // The image starts fully transparent, so one pixel with any alpha proves that the box drew
    // something at half opacity.
    img.fill(Qt::transparent);
    box.render(&img);
    bool painted = false;
    for (int y = 0; y < img.height() && !painted; ++y)
        for (int x = 0; x < img.width() && !painted; ++x)
            painted = qAlpha(img.pixel(x, y)) != 0;
    EXPECT_TRUE(painted);
    EXPECT_FLOAT_EQ(box.GetOpacity(), 0.5f);
}

TEST(CheckBox, StartsUncheckedAndUnmarked)
{
    GUI::CCheckBox box("Option");
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.text(), "Option");
    EXPECT_TRUE(box.styleSheet().isEmpty());
    EXPECT_FALSE(box.IsAtMarkState()); // marking off
}

// The box is coloured while marking is on and its value differs from the mark state. The three
// setters only store their values; a change of the checked state or UpdateStyle() applies them.
TEST(CheckBox, MarkingColoursTheIndicatorWhileDifferent)
{
    GUI::CCheckBox box;
    box.SetMarking(true);
    box.SetMarkState(false);
    box.SetMarkColor(QColor("#00ff00"));
    EXPECT_TRUE(box.styleSheet().isEmpty()); // stored only
    EXPECT_TRUE(box.IsAtMarkState());

    box.SetChecked(true, false);
    EXPECT_EQ(box.styleSheet(), IndicatorSheet("#00ff00"));
    EXPECT_FALSE(box.IsAtMarkState());

    box.setChecked(false); // Qt's own path goes through Toggled
    EXPECT_TRUE(box.styleSheet().isEmpty());
    EXPECT_TRUE(box.IsAtMarkState());

    box.SetMarkState(true);
    box.UpdateStyle();
    // The value is still false, but the mark state is now true, so they differ again without any
    // click.
    EXPECT_EQ(box.styleSheet(), IndicatorSheet("#00ff00"));
    box.SetMarking(false);
    box.UpdateStyle();
    EXPECT_TRUE(box.styleSheet().isEmpty());
    EXPECT_FALSE(box.IsAtMarkState());
}

// SigValueChanged reports real changes by the user or from code, unless silence is asked for.
// Changes made through SetChecked() do not emit Qt's toggled, so listeners should use the box's
// own signal.
TEST(CheckBox, ReportsEachChangeOnce)
{
    GUI::CCheckBox box("Option");
    box.resize(120, 24);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changed(&box, &GUI::CCheckBox::SigValueChanged);
    QSignalSpy qtToggled(&box, &QCheckBox::toggled);

    box.SetChecked(true, true); // silent, no Qt signal either
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(qtToggled.count(), 0);

    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.rect().center());
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(changed.count(), 1);

    box.SetChecked(false, false); // no change
    EXPECT_EQ(changed.count(), 1);
    box.SetChecked(true, false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(qtToggled.count(), 1); // only the click

    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(changed.count(), 3);
}

TEST(Line, StyledThroughTheMainWindowOnShow)
{
    GUI::CLine bare;
    EXPECT_EQ(bare.frameShape(), QFrame::HLine);
    EXPECT_EQ(bare.frameShadow(), QFrame::Plain);
    EXPECT_EQ(bare.objectName(), "CLine");

    HDRMainWindow mainWindow{ 0, QString(), QString() };
    GUI::CLine line;
    EXPECT_TRUE(line.styleSheet().isEmpty());
    line.show();
    const QString expected = mainWindow.resolveStyleSheet(
        "#CLine { background-color:#STYLE_BOXCOLOR; color:#STYLE_BORDERCOLOR; }", 2147483647);
    EXPECT_EQ(line.styleSheet(), expected);
    // Guards the comparison above: if the tokens were left unresolved on both sides, the sheets
    // would still be equal.
    EXPECT_FALSE(expected.contains("STYLE_"));
}

// Scales the channels so that the largest becomes 255 and keeps alpha: for (10, 20, 40) the factor
// is 255 / 40 = 6.375, giving 63.75, 127.5 and 255, rounded to 64, 128 and 255. Black has no
// largest channel to divide by and stays black.
TEST(Colors, MaximizeBrightness)
{
    struct SCase
    {
        QColor in;
        QColor out;
    };
    const SCase cases[] = {
        { QColor(0, 50, 50), QColor(0, 255, 255) },
        { QColor(0, 0, 0), QColor(0, 0, 0) },
        { QColor(255, 128, 0), QColor(255, 128, 0) },
        { QColor(10, 20, 40, 77), QColor(64, 128, 255, 77) },
    };
    for (const SCase& c : cases) {
        const QColor r = Helper::MaximizeBrightness(c.in);
        // Compared channel by channel, because QColor's equality also covers the colour model and
        // more than 8 bits per channel.
        EXPECT_EQ(r.red(), c.out.red()) << c.in.name().toStdString();
        EXPECT_EQ(r.green(), c.out.green()) << c.in.name().toStdString();
        EXPECT_EQ(r.blue(), c.out.blue()) << c.in.name().toStdString();
        EXPECT_EQ(r.alpha(), c.out.alpha()) << c.in.name().toStdString();
    }
    // HSV colours come back unchanged.
    const QColor hsv = QColor::fromHsv(120, 200, 40);
    EXPECT_EQ(Helper::MaximizeBrightness(hsv), hsv);  // equality includes the colour model
}
