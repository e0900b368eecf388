// Journey: a fused bracket in the post-processing view; the selective
// painter opened from the dock; an effect of the standard mask chosen, the
// brush set to adding, strokes over the left half of the image; closed: in
// the main window's preview the painted half changes and the other half
// keeps its bytes; the undo button brings the first preview back byte for byte.

#include "tests/journey/journey_support.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/tools/selectivepainter/sepa_central_controls.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_main_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_controls.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_slider.h"

#include <QScrollArea>
#include <QToolBar>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

// On X11 the fixture's test loads a bracket, switches to the post-processing view and takes three
// snapshots of the main preview: before painting, after it and after undo. The painter is driven
// by AnswerPainter, which the script's dialog callback runs when the window opens and which
// reports its progress through SPainterShown. The stroke range and the compared columns belong
// together: strokes end at two fifths of the displayed width, and the unchanged region starts
// beyond three fifths. The undo point must be set before the painter opens, or there would be no
// unpainted state to return to.
class JourneySelectivePainterX11 : public CJourneyWindowTest
{
};

QImage PainterJourneyPreview(HDRMainWindow& w)
{
    QTest::qWait(50);
    // RGB32 has a fixed opaque alpha, so comparing two QRgb values later compares the colours
    // alone.
    return w.m_pImagePreview->image().toImage().convertToFormat(QImage::Format_RGB32);
}

// One flag per stage, so a failed assertion tells how far the dialog came. The last one says that
// the strokes were sent, not that the image changed; the pixel comparison decides that.
struct SPainterShown
{
    bool opened = false, chosen = false, painted = false;
};

bool AnswerPainter(QDialog* dialog, SPainterShown* shown)
{
    auto* painter = qobject_cast<CSelectivePainter*>(dialog);
    if (!painter)
        return false;
    shown->opened = true;
    QTest::qWait(200);
    CSePa_MaskControls* masks = painter->GetMaskControls();
    QTest::mouseClick(masks->TypeButton(0), Qt::LeftButton);
    masks->SubTypeSelector()->setFocus();
    // The brighter exposure among the standard mask's effects.
    for (int i = 0; i < 10 && masks->SubTypeSelector()->currentIndex() < 3; ++i)
        QTest::keyClick(masks->SubTypeSelector(), Qt::Key_Down);
    QTest::qWait(100);
    shown->chosen = painter->GetMaskContainer()->GetSelectedMask().isValid();

    CSePa_PaintControls* paint = painter->GetPaintControls();
    QTest::mouseClick(paint->PaintModeButton(0), Qt::LeftButton);

    CSePa_Image* view = painter->GetCentralControls()->Image();
    const QRect r = view->GetDisplayRect();
    // Strokes run from 5 to 40 percent of the displayed width: with left 0 and width 400, from x =
    // 20 to x = 160.
    const int x0 = r.left() + r.width() / 20, x1 = r.left() + r.width() * 2 / 5;
    // Rows are a tenth of the height apart, at least 4 pixels so that the loop advances on a tiny
    // view. With top 0 and height 300, y runs 5, 35 and so on to 275, ten strokes.
    for (int y = r.top() + 5; y < r.bottom() - 5; y += std::max(4, r.height() / 10)) {
        QTest::mouseMove(view, QPoint(x0, y));
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x0, y));
        // The button goes down at x0 and the mouse moves in steps of 25 pixels. From 20 to 160 the
        // last move is at 145, and the release at x1 ends the stroke.
        for (int x = x0; x <= x1; x += 25)
            QTest::mouseMove(view, QPoint(x, y));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x1, y));
    }
    QTest::qWait(300);
    shown->painted = true;
    QTest::mouseClick(painter->GetPageControls()->CloseButton(), Qt::LeftButton);
    dialog->setProperty("journeyAnswered", false);
    return true;
}

} // namespace

TEST(JourneySelectivePainter, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneySelectivePainterX11.*"), 1);
}

TEST_F(JourneySelectivePainterX11, ThePaintedHalfChangesTheOtherKeepsItsBytesUndoRestores)
{
    CJourneyScript script;
    SPainterShown shown;
    script.OnDialog([&](QDialog* dialog) {
        // Progress windows are reported as handled without any input; AnswerPainter would return
        // false for them.
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        return AnswerPainter(dialog, &shown);
    });
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();
    testing::internal::CaptureStdout();
    const bool shownView = Journey::ClickToolBarAction(window(), window().postProcessingAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shownView);
    HDRPostProcessingDockWidget* dock = window().m_pPostProcessingDockWidget;
    QPushButton* open = dock->m_pSelectivePainterOpenButton;
    ASSERT_NE(open, nullptr);
    // The button may lie outside the visible part of its dock, so the nearest enclosing scroll
    // area is moved to show it before the click.
    for (QWidget* up = open->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(open);
            break;
        }
    ASSERT_TRUE(QTest::qWaitFor([open]() { return open->isVisible() && open->isEnabled(); }, 5000));
    const QImage before = PainterJourneyPreview(window());
    // An undo point set by hand, then the painter.
    testing::internal::CaptureStdout();
    const bool pointSet = Journey::ClickToolBarAction(window(), window().setUndoAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(pointSet);
    // The enabled undo action is the sign that the point exists; the painter is not opened before
    // that.
    ASSERT_TRUE(QTest::qWaitFor([this]() { return window().getUndoAct->isEnabled(); }, 10000));
    testing::internal::CaptureStdout();
    QTest::mouseClick(open, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    // These checks rely on the dialog having been answered and closed by the time mouseClick
    // returned.
    ASSERT_TRUE(shown.opened) << script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(shown.chosen);
    ASSERT_TRUE(shown.painted);
    const QImage after = PainterJourneyPreview(window());
    // The loops below use the bounds of the first image for both, so the sizes must agree first.
    ASSERT_EQ(after.size(), before.size());
    double left = 0.0;
    int leftCount = 0, rightDiffer = 0, rightCount = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
            // In a preview 360 wide, columns 0 to 143 count as painted and 217 to 359 as
            // unpainted. The band between them is left out, as the brush may reach past the end of
            // a stroke.
            if (x < before.width() * 2 / 5) {
                left += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b))) / 3.0;
                ++leftCount;
            } else if (x > before.width() * 3 / 5) {
                rightDiffer += a != b;
                ++rightCount;
            }
        }
    // A mean over the whole left part, including pixels between the strokes: if half of them
    // change by 6 levels, the mean is 3 and passes.
    EXPECT_GT(left / leftCount, 2.0) << "the painted half did not change";
    EXPECT_EQ(rightDiffer, 0) << "of " << rightCount << " pixels of the unpainted half";

    // The undo point set before the painter was opened brings the preview back.
    ASSERT_TRUE(window().getUndoAct->isEnabled());
    testing::internal::CaptureStdout();
    window().getUndoAct->trigger();
    testing::internal::GetCapturedStdout();
    QImage restored;
    (void)QTest::qWaitFor([&]() {
        // The latest snapshot is kept even when the wait times out, so the count below can report
        // how many pixels still differ.
        restored = PainterJourneyPreview(window());
        return restored == before;
    }, 10000);
    ASSERT_EQ(restored.size(), before.size());
    // The strokes are gone and nothing else moved: the first preview's bytes.
    int differ = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differ += restored.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differ, 0) << "of " << before.width() * before.height() << " pixels, "
                         << Journey::PreviewChange(restored, before) << " mean change";
}
