// Journey: a fused bracket in the post-processing view; the colour module
// opened from the dock; a layer added, its source colour picked with a click
// into the module's image, the target hue moved with the keyboard; closed:
// in the main window's preview the pixels near the picked colour change and
// the pixels far from it keep their values.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_image.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/widgets/gui_slider.h"

#include <QColor>
#include <QScrollArea>
#include <QToolBar>

#include <cmath>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyColourModuleX11 : public CJourneyWindowTest
{
};

QImage ColourJourneyPreview(HDRMainWindow& w)
{
    QTest::qWait(50);
    return w.m_pImagePreview->image().toImage().convertToFormat(QImage::Format_RGB32);
}

// Hue distance in degrees (0..180).
double ColourJourneyHueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

// What the colour module window was told and showed.
struct SColourShown
{
    bool opened = false, added = false, picked = false, moved = false;
    QColor source;
    int hueBefore = -1, hueAfter = -1;
};

// The module answered as a user works in it: "add layer", the source pick
// button, a click on the most saturated pickable pixel of its image, the
// target hue moved up with Shift+Right, then the close button.
bool AnswerColourModule(QDialog* dialog, SColourShown* shown)
{
    auto* module = qobject_cast<CColorModule*>(dialog);
    if (!module)
        return false;
    shown->opened = true;
    ColorModule::CColorControls& layers = *module->m_pColorControls;
    QTest::mouseClick(layers.m_pAddLayerButton, Qt::LeftButton);
    shown->added = layers.LayerCount() == 1;
    ColorModule::CColorLayer* layer = shown->added ? layers.Layer(0) : nullptr;
    if (layer) {
        QTest::mouseClick(layer->m_pPickSrcButton, Qt::LeftButton);
        ColorModule::CImage& view = *module->m_pImageControls->m_pImage;
        (void)QTest::qWaitFor([&view]() { return !view.m_Image.isNull() && !view.m_MaskImage.isNull(); }, 5000);
        // The most saturated pixel the pick accepts.
        QPoint best(-1, -1);
        double bestSaturation = 0.0;
        for (int y = 2; y < view.m_Image.height() - 2; y += 2)
            for (int x = 2; x < view.m_Image.width() - 2; x += 2) {
                const QColor c(view.m_Image.pixel(x, y));
                const double s = c.hsvSaturationF() * c.valueF();
                if (s > bestSaturation && view.m_MaskImage.valid(x, y) && qAlpha(view.m_MaskImage.pixel(x, y)) < 128) {
                    bestSaturation = s;
                    best = QPoint(x, y);
                }
            }
        if (best.x() >= 0) {
            const QRectF r = view.m_rectImage;
            const QPoint at(int(r.left() + (best.x() + 0.5) * r.width() / view.m_Image.width()),
                            int(r.top() + (best.y() + 0.5) * r.height() / view.m_Image.height()));
            QTest::mouseMove(&view, at);
            (void)QTest::qWaitFor([&view]() { return view.m_bMouseOnImage; }, 2000);
            QTest::mouseClick(&view, Qt::LeftButton, {}, at);
            shown->picked = !layer->m_bPickSrc;
            shown->source = QColor(view.m_Image.pixel(best));
        }
        GUI::CSlider* hue = layer->m_pDstBaseControls->m_pHueSlider;
        for (QWidget* up = hue->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(hue);
                break;
            }
        shown->hueBefore = hue->GetValue();
        for (int i = 0; i < 40 && ColourJourneyHueDistance(hue->GetValue(), shown->hueBefore) < 60.0; ++i) {
            QTest::keyClick(hue->GetSlider(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::qWait(10);
        }
        shown->hueAfter = hue->GetValue();
        shown->moved = ColourJourneyHueDistance(shown->hueAfter, shown->hueBefore) >= 60.0;
    }
    QTest::mouseClick(module->m_pPageControls->m_pCloseButton, Qt::LeftButton);
    // The window is built once: the script answers it anew when it opens again.
    dialog->setProperty("journeyAnswered", false);
    return true;
}

} // namespace

TEST(JourneyColourModule, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyColourModuleX11.*"), 1);
}

TEST_F(JourneyColourModuleX11, AHueShiftOfAPickedColourChangesOnlyPixelsNearIt)
{
    CJourneyScript script;
    SColourShown shown;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        return AnswerColourModule(dialog, &shown);
    });
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    const bool shownView = Journey::ClickToolBarAction(window(), window().postProcessingAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shownView);
    HDRPostProcessingDockWidget* dock = window().m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    QPushButton* open = dock->m_pColorModuleOpenButton;
    ASSERT_NE(open, nullptr);
    for (QWidget* up = open->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(open);
            break;
        }
    ASSERT_TRUE(QTest::qWaitFor([open]() { return open->isVisible() && open->isEnabled(); }, 5000));
    const QImage before = ColourJourneyPreview(window());

    testing::internal::CaptureStdout();
    QTest::mouseClick(open, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shown.opened) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(shown.added);
    ASSERT_TRUE(shown.picked);
    ASSERT_TRUE(shown.moved) << shown.hueBefore << " -> " << shown.hueAfter;
    const QImage after = ColourJourneyPreview(window());
    ASSERT_EQ(after.size(), before.size());
    ASSERT_FALSE(before.isNull());

    // Near: saturated pixels within 15 degrees of the picked hue; far: more
    // than 90 degrees away, or grey.
    const double sourceHue = shown.source.hsvHueF() * 360.0;
    double nearChange = 0.0, farChange = 0.0;
    int nearCount = 0, farCount = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QColor a(before.pixel(x, y)), b(after.pixel(x, y));
            const double change =
                (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())) / 3.0;
            const double saturation = a.hsvSaturationF();
            const double distance = ColourJourneyHueDistance(a.hsvHueF() * 360.0, sourceHue);
            if (saturation > 0.3 && a.valueF() > 0.2 && distance < 15.0) {
                nearChange += change;
                ++nearCount;
            } else if (saturation < 0.03 || (saturation > 0.3 && distance > 90.0)) {
                farChange += change;
                ++farCount;
            }
        }
    ASSERT_GT(nearCount, 50) << "picked " << shown.source.name().toStdString();
    ASSERT_GT(farCount, 50);
    EXPECT_GT(nearChange / nearCount, 3.0) << "the picked colour did not change";
    EXPECT_LT(farChange / farCount, 0.5) << "colours far from the picked one changed";
}
