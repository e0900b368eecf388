// The position picker: handle constraints and hits on its preview square with
// real mouse events, the curve presets, operations and files, and picking a
// colour or position from the central preview through the picking state.

#include "mainwindow_fixture.h"

#include "engine/runtime/mp_colortemp.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "model/exposure_series.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

using Picker = HDRPositionPicker;

// Sends the event directly and returns after it has been handled. The parameter button is the one
// that changed, NoButton for a move; buttons are those held afterwards, which is why a release
// passes NoButton there.
void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Hover at the start, press, drag to the end and release, all on the square.
void Drag(Picker& p, QPointF from, QPointF to)
{
    // Positions are fractions of the square with y pointing down, turned into label pixels here.
    // Curve handles count y upwards, so callers pass 1 - y for them.
    QWidget* l = p.previewLabel();
    const QPointF a(from.x() * l->width(), from.y() * l->height());
    const QPointF b(to.x() * l->width(), to.y() * l->height());
    // The move without a button comes first because hovering is what makes a handle active.
    SendMouse(l, QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    SendMouse(l, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    SendMouse(l, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    SendMouse(l, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

void SetCurve(Picker& p, const float (&c)[12])
{
    // Pair i sits at c[2i] and c[2i + 1], so handle 2 takes c[4] and c[5]. The reference parameter
    // admits arrays of exactly 12 floats.
    for (unsigned i = 0; i < 6; ++i)
        p.setPoint(c[2 * i], c[2 * i + 1], i);
}

void ExpectCurve(const Picker& p, const float (&c)[12], float tol)
{
    for (unsigned i = 0; i < 6; ++i) {
        float x = -1, y = -1;
        p.getPoint(&x, &y, i);
        EXPECT_NEAR(x, c[2 * i], tol) << "pair " << i;
        EXPECT_NEAR(y, c[2 * i + 1], tol) << "pair " << i;
    }
}

class PickerTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(1, 1920, 1080); }
};

} // namespace

TEST_F(PickerTest, LineEndWithinReachOfTheOtherStaysPut)
{
    Picker p(Picker::eModeLine, QStringLiteral("Line"), nullptr, 0);
    p.setPoint(0.3f, 0.3f, 0);
    p.setPoint(0.7f, 0.7f, 1);
    QSignalSpy spy(&p, &Picker::valueUpdated);
    // The refused drag leaves the handle where it was and does not stop it at the nearest allowed
    // place. The release is still reported, which is why the count below is 2 for one accepted
    // move.
    Drag(p, {0.7, 0.7}, {0.33, 0.33});   // 0.042 from the other end
    float x, y;
    p.getPoint(&x, &y, 1);
    EXPECT_FLOAT_EQ(x, 0.7f);
    EXPECT_FLOAT_EQ(y, 0.7f);
    Drag(p, {0.7, 0.7}, {0.5, 0.6});     // far enough: taken
    p.getPoint(&x, &y, 1);
    EXPECT_NEAR(x, 0.5f, 0.01f);
    EXPECT_NEAR(y, 0.6f, 0.01f);
    EXPECT_EQ(spy.count(), 2);   // each release with a handle
}

TEST_F(PickerTest, CurveHandlesKeepTheirEndsAndDistance)
{
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 0);
    p.setSplinePreset(0, 1);
    // The cases run on one picker and build on each other, starting from the linear preset. x and
    // y are judged apart: 0.23 is only 0.03 from handle 1 at 0.2, so x stays 0.4 while y still
    // follows to 1 - 0.6 = 0.4. The free move comes last because it shifts handle 2 to 0.5.
    const struct
    {
        unsigned handle;
        QPointF to;   // screen position, y down
        float x, y;
    } cases[] = {
        {0, {0.1, 0.5}, 0.0f, 0.5f},    // handle 0 keeps x = 0
        {5, {0.9, 0.1}, 1.0f, 0.9f},    // handle 5 keeps x = 1
        {2, {0.23, 0.6}, 0.4f, 0.4f},   // within 0.05 of handle 1 in x: x stays
        {2, {0.57, 0.6}, 0.4f, 0.4f},   // within 0.05 of handle 3 in x
        {2, {0.5, 0.3}, 0.5f, 0.7f},    // free: taken, y points up
    };
    for (const auto& c : cases) {
        float hx, hy;
        p.getPoint(&hx, &hy, c.handle);
        Drag(p, {hx, 1.0 - hy}, c.to);
        float x, y;
        p.getPoint(&x, &y, c.handle);
        EXPECT_NEAR(x, c.x, 0.005f) << "handle " << c.handle;
        EXPECT_NEAR(y, c.y, 0.005f) << "handle " << c.handle;
    }
    EXPECT_EQ(p.gradationCombo()->currentIndex(), 0);   // a drag makes the curve custom
}

TEST_F(PickerTest, ColourWheelDragOutsideLandsOnTheRim)
{
    Picker p(Picker::eModeColor, QStringLiteral("Colour"), nullptr, 0);
    // The wheel has its centre at (0.5, 0.5) and a radius of 0.5. The target (0.95, 0.05) is 0.64
    // from the centre and is pulled along its own direction to about (0.854, 0.146). No target
    // lies straight to the left, where atan2 jumps between pi and -pi.
    const QPointF to[] = {{1.0, 0.5}, {0.95, 0.05}, {0.0, 1.0}, {0.5, 0.0}};
    for (const QPointF& t : to) {
        Drag(p, {0.5, 0.5}, t);
        float x, y;
        p.getPoint(&x, &y, 0);
        const double angle = std::atan2(t.y() - 0.5, t.x() - 0.5);
        EXPECT_NEAR(std::hypot(x - 0.5, y - 0.5), 0.5, 1e-4);
        EXPECT_NEAR(std::atan2(y - 0.5, x - 0.5), angle, 1e-3);
        // The colour pairs follow the wheel position.
        float r, g, b;
        MP_ColorWheelToRGB(x, y, &r, &g, &b);
        // The boxes cut the fraction off and do not round: a component of 0.5 would show as 127,
        // since 0.5 * 255 is 127.5.
        EXPECT_EQ(p.spinBox(0)->value(), int(r * 255.0f));
        EXPECT_EQ(p.spinBox(2)->value(), int(b * 255.0f));
    }
}

TEST_F(PickerTest, OverlappingHandlesTheLowerIndexWins)
{
    Picker p(Picker::eModeLine, QStringLiteral("Line"), nullptr, 0);
    p.setPoint(0.5f, 0.5f, 0);
    p.setPoint(0.51f, 0.5f, 1);
    // The pointer is 0.005 from both handles, so only the index can decide. Once handle 0 has
    // moved away, the same hover finds handle 1.
    p.mouseMove(0.505f, 0.5f);
    EXPECT_EQ(p.activePoint(), 0);
    p.setPoint(0.2f, 0.2f, 0);
    p.mouseMove(0.505f, 0.5f);
    EXPECT_EQ(p.activePoint(), 1);
}

TEST_F(PickerTest, PressAwayFromAHandleChangesNothing)
{
    for (int mode : {Picker::eModeLine, Picker::eModeCurve}) {
        Picker p(mode, QStringLiteral("P"), nullptr, 0);
        if (mode == Picker::eModeCurve)
            p.setSplinePreset(0, 5);
        else {
            p.setPoint(0.2f, 0.2f, 0);
            p.setPoint(0.8f, 0.8f, 1);
        }
        float before[256], after[256];
        p.getPoints(before);
        QSignalSpy spy(&p, &Picker::valueUpdated);
        // Far from the handles: in line mode both are about 0.71 away, and in curve mode, where
        // the press counts as (0.1, 0.1), the nearest is the one at (0.2, 0.1).
        Drag(p, {0.1, 0.9}, {0.5, 0.5});
        p.getPoints(after);
        EXPECT_TRUE(std::equal(before, before + 256, after)) << "mode " << mode;
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(PickerTest, PairIndicesBeyondTheTableAreIgnored)
{
    Picker p(Picker::eModeGeometry, QString(), nullptr, 0);
    // Pair 127 is the last of the 128 and must still work, 128 is the first one beyond. A quad
    // fills four pairs, so quad 32 would begin at pair 128.
    p.setPoint(0.25f, 0.75f, 127);
    p.setPoint(9.0f, 9.0f, 128);
    p.setValue(9.0f, 9.0f, 1000);
    p.setPointQuad(1, 1, 1, 1, 1, 1, 1, 1, 32);
    float x = -1, y = -1;
    p.getPoint(&x, &y, 128);
    EXPECT_EQ(x, -1.0f);   // untouched outputs
    p.getPoint(&x, &y, 127);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.75f);
    float values[256], points[256];
    p.getValues(values);
    p.getPoints(points);
    for (int i = 0; i < 254; ++i) {
        EXPECT_EQ(values[i], 0.0f) << i;
        EXPECT_EQ(points[i], 0.0f) << i;
    }
}

TEST_F(PickerTest, XSpinBoxAtItsMaximumGivesOne)
{
    Picker p(Picker::eModePosition, QStringLiteral("Position"), nullptr, 0);
    QSignalSpy spy(&p, &Picker::valueUpdated);
    GUI::CSpinBox* box = p.spinBox(0);
    box->setValue(box->maximum());
    float x, y;
    p.getPoint(&x, &y, 0);
    // Compared exactly: the box's maximum has to map to 1 itself and not to a value just below.
    // The box then keeps its value, so the update neither moves it nor sends a second signal.
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(box->value(), box->maximum());
    EXPECT_EQ(spy.count(), 1);
}

// ---- Curves ----

TEST_F(PickerTest, LinearCurveIsNeutralAndFound)
{
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 0);
    p.setSplinePreset(0, 1);
    const float linear[12] = {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1};
    // The points already lie on the neutral diagonal, so there is no distance to enlarge or reduce
    // and the curve stays in both directions.
    p.increaseButtonClicked();
    ExpectCurve(p, linear, 1e-6f);
    p.decreaseButtonClicked();
    ExpectCurve(p, linear, 1e-6f);
    p.selectMatchingSplinePreset();
    EXPECT_EQ(p.gradationCombo()->currentIndex(), 1);
}

TEST_F(PickerTest, NearExpandSelectsEntryFiveWithoutLoading)
{
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 0);
    p.setSplinePreset(0, 1);
    // The largest difference from the expand preset is 0.04, for example 0.14 against 0.1 in the
    // second pair, which is within the tolerance of 0.05. The entry is only selected: loading it
    // would replace these points with those of the preset.
    const float nearExpand[12] = {0, 0.04f, 0.2f, 0.14f, 0.43f, 0.35f, 0.6f, 0.61f, 0.8f, 0.9f, 1, 0.96f};
    SetCurve(p, nearExpand);
    QSignalSpy spy(&p, &Picker::valueUpdated);
    p.selectMatchingSplinePreset();
    EXPECT_EQ(p.gradationCombo()->currentIndex(), 5);
    ExpectCurve(p, nearExpand, 0.0f);
    EXPECT_EQ(spy.count(), 0);
    // Beyond 0.05 in one coordinate: custom.
    p.setPoint(0.2f, 0.16f, 1);
    p.selectMatchingSplinePreset();
    EXPECT_EQ(p.gradationCombo()->currentIndex(), 0);
}

TEST_F(PickerTest, IncreaseAndDecreaseMoveFromTheNeutralLevel)
{
    // A click changes a point's distance from the neutral level by a tenth. Family 0 has the
    // diagonal as that level: at x = 0.2, the value 0.1 lies 0.1 below it and goes to 0.09 or
    // 0.11. In the family 1 case the level is 1. A full step would take 0.05 to 1 - 0.95 * 1.1 =
    // -0.045, so the points share the factor 1 / 0.95 instead, and 0.5 ends at 1 - 0.5 / 0.95 =
    // 0.473684.
    const struct
    {
        int family;
        float in[12];
        bool increase;
        float out[12];
    } cases[] = {
        {0, {0, 0, 0.2f, 0.1f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.9f, 1, 1}, true,
         {0, 0, 0.2f, 0.09f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.91f, 1, 1}},
        {0, {0, 0, 0.2f, 0.1f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.9f, 1, 1}, false,
         {0, 0, 0.2f, 0.11f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.89f, 1, 1}},
        // The lowest point would leave 0..1: every point moves by the smaller step.
        {1, {0, 0.05f, 0.2f, 0.5f, 0.4f, 1, 0.6f, 1, 0.8f, 0.5f, 1, 0.05f}, true,
         {0, 0, 0.2f, 0.473684f, 0.4f, 1, 0.6f, 1, 0.8f, 0.473684f, 1, 0}},
    };
    for (const auto& c : cases) {
        Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, c.family);
        p.setSplinePreset(c.family, 1);
        SetCurve(p, c.in);
        QSignalSpy spy(&p, &Picker::valueUpdated);
        c.increase ? p.increaseButtonClicked() : p.decreaseButtonClicked();
        ExpectCurve(p, c.out, 1e-5f);
        EXPECT_EQ(spy.count(), 1);
        GUI::CComboBox* combo = c.family == 0 ? p.gradationCombo() : p.effectCombo();
        EXPECT_EQ(combo->currentIndex(), 0);
    }
}

TEST_F(PickerTest, MirroringTwiceGivesTheCurveBack)
{
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 1);
    p.setSplinePreset(1, 5);   // extremes: not symmetric in y
    // This curve has no symmetry, so a mirror that changes only x or only the order is noticed. A
    // horizontal mirror turns x into 1 - x and reverses the pairs to keep x ascending: the last
    // pair (1, 0.1) becomes the first, (0, 0.1).
    const float skew[12] = {0, 0.3f, 0.1f, 0.8f, 0.5f, 0.7f, 0.6f, 0.4f, 0.9f, 0.2f, 1, 0.1f};
    SetCurve(p, skew);
    p.horMirrorButtonClicked();
    const float hor[12] = {0, 0.1f, 0.1f, 0.2f, 0.4f, 0.4f, 0.5f, 0.7f, 0.9f, 0.8f, 1, 0.3f};
    ExpectCurve(p, hor, 1e-6f);
    p.horMirrorButtonClicked();
    ExpectCurve(p, skew, 1e-6f);
    p.setSplinePreset(1, 5);
    p.verMirrorButtonClicked();
    p.verMirrorButtonClicked();
    const float extremes[12] = {0, 1, 0.15f, 0.8f, 0.3f, 0.3f, 0.7f, 0.3f, 0.85f, 0.8f, 1, 1};
    ExpectCurve(p, extremes, 1e-6f);
    p.verMirrorButtonClicked();
    const float flipped[12] = {0, 0, 0.15f, 0.2f, 0.3f, 0.7f, 0.7f, 0.7f, 0.85f, 0.2f, 1, 0};
    ExpectCurve(p, flipped, 1e-6f);
}

TEST_F(PickerTest, ComboEntriesLoadPresetsAndCustomDoesNothing)
{
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 0);
    p.setSplinePreset(0, 1);
    QSignalSpy spy(&p, &Picker::valueUpdated);
    p.gradationCombo()->setCurrentIndex(11);   // inverted
    const float inverted[12] = {0, 1, 0.2f, 0.8f, 0.4f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 1, 0};
    ExpectCurve(p, inverted, 0.0f);
    EXPECT_EQ(spy.count(), 1);
    // Entry 0 stands for a custom curve and has no points to load, so the inverted curve stays and
    // no signal is sent.
    p.gradationCombo()->setCurrentIndex(0);
    ExpectCurve(p, inverted, 0.0f);
    EXPECT_EQ(spy.count(), 1);
}

// ---- Curve files ----

TEST_F(PickerTest, CurveFilesPartialRoundTripAndRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curve.ini"));
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 0);
    p.setSplinePreset(0, 5);
    const float expand[12] = {0, 0, 0.2f, 0.1f, 0.4f, 0.35f, 0.6f, 0.65f, 0.8f, 0.9f, 1, 1};

    {   // only the first pair
        // The block matters: QSettings writes its changes at the latest when it is destroyed, and
        // that has to happen before the picker reads the file.
        QSettings f(path, QSettings::IniFormat);
        f.setValue(QStringLiteral("x1"), 0.0);
        f.setValue(QStringLiteral("y1"), 0.25);
    }
    EXPECT_TRUE(p.loadSplineFile(path));
    float partial[12];
    std::copy(expand, expand + 12, partial);
    partial[1] = 0.25f;
    ExpectCurve(p, partial, 0.0f);
    EXPECT_EQ(p.gradationCombo()->currentIndex(), 0);

    // Save then load restores all six pairs.
    const QString saved = dir.filePath(QStringLiteral("saved.ini"));
    const float skew[12] = {0, 0.3f, 0.1f, 0.8f, 0.5f, 0.7f, 0.6f, 0.4f, 0.9f, 0.2f, 1, 0.1f};
    SetCurve(p, skew);
    testing::internal::CaptureStdout();
    p.saveSplineFile(saved);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("x1: 0 - y1: 0.3"), std::string::npos) << printed;
    p.setSplinePreset(0, 1);
    SetCurve(p, expand);
    EXPECT_TRUE(p.loadSplineFile(saved));
    ExpectCurve(p, skew, 0.0f);

    // Refused: the curve stays.
    const struct
    {
        const char* key;
        QVariant value;
    } bad[] = {
        {"y3", QVariant(std::numeric_limits<float>::quiet_NaN())},
        {"y2", QVariant(1.5f)},
        {"x4", QVariant(0.45f)},   // below x3 = 0.5: descending
        {"x1", QVariant(0.2f)},    // does not start at 0
    };
    // Each bad file is a copy of the good one with a single key changed, so the refusal comes from
    // that key. NaN needs a case of its own, since comparisons such as y < 0 and y > 1 are both
    // false for it.
    for (const auto& b : bad) {
        const QString badPath = dir.filePath(QStringLiteral("bad_%1.ini").arg(QString::fromLatin1(b.key)));
        QFile::copy(saved, badPath);
        {
            QSettings f(badPath, QSettings::IniFormat);
            f.setValue(QString::fromLatin1(b.key), b.value);
        }
        p.setSplinePreset(0, 5);
        SetCurve(p, expand);
        EXPECT_FALSE(p.loadSplineFile(badPath)) << b.key;
        ExpectCurve(p, expand, 0.0f);
    }
}

TEST_F(PickerTest, HandWrittenDecimalsAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // QSettings keeps keys without a group under [General], and numbers written as text come
        // back as strings that have to be converted.
        f.write("[General]\nx1=0\ny1=0.5\nx2=0.2\ny2=0.9\nx3=0.4\ny3=1\nx4=0.6\ny4=1\nx5=0.8\ny5=0.9\nx6=1\ny6=0.5\n");
    }
    Picker p(Picker::eModeCurve, QStringLiteral("Curve"), nullptr, 1);
    p.setSplinePreset(1, 1);
    ASSERT_TRUE(p.loadSplineFile(path));
    p.selectMatchingSplinePreset();
    EXPECT_EQ(p.effectCombo()->currentIndex(), 11);   // centered
}

// ---- With the main window: spline.ini and picking on the central preview ----

class PickerWindowTest : public TestSupport::CSharedMainWindowSuite
{
};

TEST_F(PickerWindowTest, SplineIniCarriesACurveAcrossFamilies)
{
    Picker gradation(Picker::eModeCurve, QStringLiteral("G"), nullptr, 0);
    gradation.setSplinePreset(0, 7);   // overexpand
    testing::internal::CaptureStdout();
    // The curve travels as a file, spline.ini in the user data folder, so a second picker of the
    // other family can read it. The capture keeps what is printed out of the test's output.
    gradation.toClipboardButtonClicked();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(QFile::exists(w().getUserDataPath() + QStringLiteral("spline.ini")));

    Picker effect(Picker::eModeCurve, QStringLiteral("E"), nullptr, 1);
    effect.setSplinePreset(1, 1);
    QSignalSpy spy(&effect, &Picker::valueUpdated);
    effect.fromClipboardButtonClicked();
    const float overexpand[12] = {0, 0.2f, 0.2f, 0, 0.4f, 0.3f, 0.6f, 0.7f, 0.8f, 1, 1, 0.8f};
    ExpectCurve(effect, overexpand, 0.0f);
    EXPECT_EQ(effect.effectCombo()->currentIndex(), 0);
    EXPECT_EQ(spy.count(), 1);
}

namespace {

// Counts the presses of one button that reach a widget.
class CPressCounter : public QObject
{
public:
    explicit CPressCounter(Qt::MouseButton button)
        : m_Button(button)
    {
    }
    int count = 0;

protected:
    // Returning false lets the event go on to the widget. Qt asks the filter installed last first,
    // so a filter added later can take a press before it is counted.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == m_Button)
            ++count;
        return false;
    }

private:
    Qt::MouseButton m_Button;
};

} // namespace

TEST_F(PickerWindowTest, PipettePicksTheClickedPreviewPixel)
{
    ASSERT_NE(g_pPreviewLabel, nullptr);
    QLabel* preview = g_pPreviewLabel;
    // Picture and label have the same size, so a click position is also a pixel position. The two
    // picked pixels differ from the fill around them, so an offset of one pixel would give a wrong
    // colour.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixel(40, 30, qRgb(200, 100, 50));
    picture.setPixel(150, 80, qRgb(7, 77, 177));
    preview->setPixmap(QPixmap::fromImage(picture));
    preview->setFixedSize(200, 100);
    CPressCounter rightPresses(Qt::RightButton);
    preview->installEventFilter(&rightPresses);

    Picker p(Picker::eModeColor, QStringLiteral("Colour"), nullptr, 0);
    QSignalSpy spy(&p, &Picker::valueUpdated);
    QTest::mouseClick(p.pipetteButton(), Qt::LeftButton);
    ASSERT_TRUE(p.pipetteButton()->isChecked());
    EXPECT_EQ(g_iGlobalPickKind, 4);

    const struct
    {
        QPoint at;
        int r, g, b;
    } picks[] = {{{40, 30}, 200, 100, 50}, {{150, 80}, 7, 77, 177}};
    for (const auto& k : picks) {
        QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, k.at);
        EXPECT_EQ(p.spinBox(0)->value(), k.r);
        EXPECT_EQ(p.spinBox(1)->value(), k.g);
        EXPECT_EQ(p.spinBox(2)->value(), k.b);
        EXPECT_EQ(g_iGlobalPickKind, 4);
    }
    EXPECT_EQ(spy.count(), 2);
    float points[256];
    p.getPoints(points);
    EXPECT_FLOAT_EQ(points[2], 7.0f / 255.0f);
    EXPECT_FLOAT_EQ(points[4], 177.0f / 255.0f);

    // A right click ends the mode and reaches the preview.
    EXPECT_EQ(rightPresses.count, 0);
    QTest::mouseClick(preview, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(rightPresses.count, 1);
    EXPECT_EQ(g_iGlobalPickKind, -1);
    EXPECT_FALSE(p.pipetteButton()->isChecked());
    EXPECT_EQ(spy.count(), 2);

    // Clicking the pipette again while it is on ends the mode and leaves it off.
    QTest::mouseClick(p.pipetteButton(), Qt::LeftButton);
    ASSERT_EQ(g_iGlobalPickKind, 4);
    // A simulated click need not set this attribute, which underMouse() reads; set by hand, it
    // puts the pointer over the button as with a real click.
    p.pipetteButton()->setAttribute(Qt::WA_UnderMouse, true);
    QTest::mouseClick(p.pipetteButton(), Qt::LeftButton);
    EXPECT_EQ(g_iGlobalPickKind, -1);
    EXPECT_FALSE(p.pipetteButton()->isChecked());
    EXPECT_FALSE(CGlobalState::IsActive());
    preview->removeEventFilter(&rightPresses);
}

TEST_F(PickerWindowTest, PositionPickTakesTheRelativePosition)
{
    QLabel* preview = g_pPreviewLabel;
    ASSERT_NE(preview, nullptr);
    preview->setFixedSize(200, 100);
    Picker p(Picker::eModePosition, QStringLiteral("Position"), nullptr, 0);
    QSignalSpy spy(&p, &Picker::valueUpdated);
    QTest::mouseClick(p.positionButton(), Qt::LeftButton);
    EXPECT_EQ(g_iGlobalPickKind, 0);
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 75));
    float x, y;
    p.getPoint(&x, &y, 0);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_EQ(spy.count(), 1);
    // A key ends the mode.
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_EQ(g_iGlobalPickKind, -1);
    EXPECT_FALSE(p.positionButton()->isChecked());
}

TEST_F(PickerTest, WithoutASeriesTheSquareIsFlatGrey)
{
    ASSERT_EQ(g_pExposureSeries, nullptr);
    // (The curve mode shades its background by the curve.)
    for (int mode : {Picker::eModePosition, Picker::eModeLine, Picker::eModeTriangle}) {
        Picker p(mode, QStringLiteral("P"), nullptr, 0);
        p.setPoint(0.9f, 0.9f, 0);
        p.updatePreview();
        const QImage shown = p.previewLabel()->pixmap().toImage();
        ASSERT_EQ(shown.width(), p.previewLabel()->width()) << mode;
        // The sample point lies away from handle 0 at (0.9, 0.9) and 3 pixels off the diagonal, so
        // neither that handle nor a line along the diagonal can colour it. The mask drops the
        // alpha byte.
        const QRgb c = shown.pixel(shown.width() / 8, shown.height() / 8 + 3);
        EXPECT_EQ(c & 0xFFFFFF, 0x2E2E2Eu) << mode;
    }
}
