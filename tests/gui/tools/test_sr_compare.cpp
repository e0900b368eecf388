// The super-resolution comparison window and its view on generated images:
// the update flags of the controls, the canvas layout and centre, dragging,
// the magnifier's source size and placement, the radar, the captions and
// the refusal of a record without images.

#include "gui/tools/srcompare/sr_compare_window.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "tests/gui/shell/modal_script.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Processed image: red = column & 255, green = row & 255, blue 0.
// Original image: blue 255, red and green 0.
struct SSuReImages
{
    SSuReImages(int pw, int ph, int ow, int oh)
        : processed(size_t(pw) * size_t(ph) * 3)
        , original(size_t(ow) * size_t(oh) * 3)
    {
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                uint16_t* p = &processed[(size_t(y) * size_t(pw) + size_t(x)) * 3];
                p[0] = uint16_t((x & 255) << 8);
                p[1] = uint16_t((y & 255) << 8);
                p[2] = 0;
            }
        for (size_t i = 0; i < original.size(); i += 3)
            original[i + 2] = 0xFF00;
        data.pProcessed = processed.data();
        data.iProcessedWidth = pw;
        data.iProcessedHeight = ph;
        data.pOriginal = original.data();
        data.iOriginalWidth = ow;
        data.iOriginalHeight = oh;
    }
    std::vector<uint16_t> processed;
    std::vector<uint16_t> original;
    SSRCompareData data;
};

class SRCompareView : public ::testing::Test
{
protected:
    // The view laid out by hand at a label size (the window is not shown).
    void Prepare(SSuReImages& images, int mode, QSize label = QSize(812, 612), float cx = 0.5f, float cy = 0.5f)
    {
        m_Window.layout()->setEnabled(false);
        images.data.fCenterX = cx;
        images.data.fCenterY = cy;
        m_Window.SetData(&images.data);
        m_Window.m_pTopControls->m_iDisplayMode = mode;
        View().Init();
        View().resize(label);
        View().Update(0x3E);
    }
    CSuRe_Image& View() { return *m_Window.m_pImage; }
    CSuRe_TopControls& Controls() { return *m_Window.m_pTopControls; }
    QRgb Output(int x, int y) { return View().m_CompareImage.pixel(x, y); }

    CSRCompareWindow m_Window;
};

TEST_F(SRCompareView, ControlsAskForTheRightUpdates)
{
    QSignalSpy spy(&Controls(), &CSuRe_TopControls::SigUpdate);
    struct Case
    {
        int from, to;
        quint32 flags;
    };
    const Case cases[] = {{0, 1, 0x10}, {1, 0, 0x10}, {1, 2, 0x12}, {2, 3, 0x10}, {3, 0, 0x12}};
    for (const Case& c : cases) {
        Controls().m_iDisplayMode = c.from;
        spy.clear();
        Controls().OnDisplayModeChanged(c.to);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<quint32>(), c.flags) << c.from << " -> " << c.to;
        EXPECT_EQ(Controls().m_iDisplayMode, c.to);
    }
    // the magnifier button: on 0xC0, off 0x01
    spy.clear();
    Controls().m_pZoomButton->setEnabled(true);
    Controls().m_pZoomButton->click();
    Controls().m_pZoomButton->click();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<quint32>(), 0xC0u);
    EXPECT_EQ(spy.at(1).at(0).value<quint32>(), 0x01u);
    // a strength change while the magnifier is not on screen asks for nothing
    spy.clear();
    ASSERT_FALSE(View().m_bMagnifierShown);
    Controls().OnZoomStrength(8);
    EXPECT_EQ(Controls().m_iZoomStrength, 10);
    EXPECT_EQ(spy.count(), 0);
    // while it is shown: place and repaint
    View().m_bMagnifierShown = true;
    Controls().OnZoomStrength(0);
    EXPECT_EQ(Controls().m_iZoomStrength, 2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<quint32>(), 0x81u);
    // placement modes other than 0 and 1 are ignored
    Controls().OnZoomModeChanged(1);
    Controls().OnZoomModeChanged(5);
    EXPECT_EQ(Controls().m_iZoomMode, 1);
    // Reset returns to mode 1, radar on, strength 4, placement 0, magnifier off
    m_Window.Reset();
    EXPECT_EQ(Controls().m_iDisplayMode, 1);
    EXPECT_TRUE(Controls().m_bRadarShown);
    EXPECT_EQ(Controls().m_iZoomStrength, 4);
    EXPECT_EQ(Controls().m_iZoomMode, 0);
    EXPECT_FALSE(Controls().m_bZoomOn);
}

TEST_F(SRCompareView, SplitModeWithLeftCentrePutsTheFirstColumnUnderTheSplitLine)
{
    SSuReImages images(1600, 1000, 800, 500);
    Prepare(images, 0, QSize(812, 612), 0.0f, 0.5f);
    CSuRe_Image& v = View();
    ASSERT_EQ(v.m_View.width(), 800);
    EXPECT_EQ(v.m_dCenterX, 0.0);
    const int splitX = v.m_LabelArea.left() + v.m_LabelArea.width() / 2;
    EXPECT_EQ(v.m_PlacedCanvas.left() + v.GetViewOrigin().x(), splitX);
    // the visible part begins at the image's first column and shows only the
    // original (mode 0: processed left of the line, where only checkerboard is)
    EXPECT_EQ(v.m_Visible.left(), v.m_PlacedCanvas.left());
    ASSERT_FALSE(v.m_CompareImage.isNull());
    EXPECT_EQ(v.m_CompareImage.width(), v.m_Visible.width());
    EXPECT_EQ(qBlue(Output(0, 10)), 255);
    EXPECT_EQ(qRed(Output(0, 10)), 0);

    // centred: processed left of the line (its own columns), original right
    Prepare(images, 0);
    const int split = (v.m_View.left() + v.m_View.right()) / 2 - v.m_Visible.left();
    const int firstColumn = -v.m_PlacedCanvas.left();
    EXPECT_EQ(qBlue(Output(split - 1, 7)), 0);
    // one output pixel per image pixel (the view's fractions leave out the
    // last pixel, so the sampling may fall one column short)
    EXPECT_NEAR(qRed(Output(split - 1, 7)), (firstColumn + split - 1) & 255, 1);
    EXPECT_EQ(qBlue(Output(split, 7)), 255);
    // mode 1 swaps the sides without moving the view
    const QPoint offset = v.m_CanvasOffset;
    Controls().OnDisplayModeChanged(1);
    m_Window.OnUpdate(0x10);
    EXPECT_EQ(v.m_CanvasOffset, offset);
    EXPECT_EQ(qBlue(Output(split - 1, 7)), 255);
    EXPECT_EQ(qBlue(Output(split, 7)), 0);
    // the picture is larger than the view: the radar is offered
    EXPECT_TRUE(v.m_bPartialView);
    m_Window.m_pTopControls->UpdateControls();
    EXPECT_TRUE(Controls().m_pRadarButton->isEnabled());
}

TEST_F(SRCompareView, SideBySideModesPutTheCentreAtAQuarterOfTheWidth)
{
    SSuReImages images(1600, 1000, 800, 500);
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        Prepare(images, mode);
        CSuRe_Image& v = View();
        ASSERT_EQ(v.m_Canvas.width(), 3200);
        EXPECT_EQ(v.m_CanvasOffset.x() + 800, v.m_View.width() / 4);
        EXPECT_DOUBLE_EQ(v.m_dCenterX, 0.5);
        // the same image column on both sides of the split
        const int split = (v.m_View.left() + v.m_View.right()) / 2 - v.m_Visible.left();
        const int processedAt = mode == 2 ? 3 : split + 3;
        const int originalAt = mode == 2 ? split + 3 : 3;
        EXPECT_EQ(qBlue(Output(processedAt, 5)), 0);
        EXPECT_NEAR(qRed(Output(processedAt, 5)), (-v.m_CanvasOffset.x() + 3) & 255, 1);
        EXPECT_EQ(qBlue(Output(originalAt, 5)), 255);
    }
}

TEST_F(SRCompareView, DraggingMovesTheCentreOnePixelPerPixelAndStopsAtTheEdge)
{
    SSuReImages images(1600, 1000, 800, 500);
    Prepare(images, 1);
    CSuRe_Image& v = View();
    const double cx = v.m_dCenterX;
    const double cy = v.m_dCenterY;
    const QPoint start = v.m_Visible.translated(v.GetViewOrigin()).center();
    ASSERT_TRUE(v.IsOverPicture(start));
    QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(v.m_iDragMode, 1);
    QTest::mouseMove(&v, start + QPoint(10, 0));
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, start + QPoint(10, 0));
    EXPECT_EQ(v.m_iDragMode, 0);
    EXPECT_NEAR(v.m_dCenterX, cx - 10.0 / 1600.0, 1e-12);
    EXPECT_EQ(v.m_dCenterY, cy);
    // far past the top edge: stopped by the offset range, the centre corrected
    v.m_LastDrag = start;
    v.DragView(start + QPoint(0, 5000));
    EXPECT_EQ(v.m_CanvasOffset.y(), 0);
    EXPECT_NEAR(v.m_dCenterY, double(v.m_View.height() / 2) / 1000.0, 1e-12);
    // a double click re-centres
    QTest::mouseDClick(&v, Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_NEAR(v.m_dCenterX, 0.5, 1e-12);
}

TEST_F(SRCompareView, MagnifierShowsWidthOverStrengthSourcePixels)
{
    SSuReImages images(3000, 2000, 1500, 1000);
    // image area 1765 wide: a magnifier of round(0.34 x 1765) = 600 pixels
    Prepare(images, 1, QSize(1777, 1012));
    CSuRe_Image& v = View();
    ASSERT_EQ(v.m_MagnifierSize.width(), 600);
    Controls().m_bZoomOn = true;
    Controls().m_iZoomStrength = 10;
    v.m_MousePos = v.m_Visible.translated(v.GetViewOrigin()).center();
    v.Update(0x80);
    ASSERT_TRUE(v.m_bMagnifierShown);
    EXPECT_EQ(v.m_MagnifierContent.width(), 600);
    EXPECT_NEAR(v.m_adMagnifierRel[2] * 3000.0 + 1.0, 60.0, 1e-9);
    EXPECT_EQ(v.m_MagnifierImage.size(), v.m_MagnifierContent.size());
    // strength 2: 300 source pixels
    Controls().m_iZoomStrength = 2;
    v.Update(0x80);
    EXPECT_NEAR(v.m_adMagnifierRel[2] * 3000.0 + 1.0, 300.0, 1e-9);
    // centred on the mouse in placement mode 0, with a 6-pixel border
    const int mhi = v.m_MagnifierSize.height() - 1;
    EXPECT_EQ(v.m_MagnifierFrame.topLeft(), v.m_MousePos - QPoint((599 + 13) / 2, (mhi + 13) / 2));
    EXPECT_EQ(v.m_MagnifierFrame.size(), QSize(599 + 13, mhi + 13));
}

TEST_F(SRCompareView, BesideTheMouseTheMagnifierFlipsNearTheFarEdges)
{
    SSuReImages images(3000, 2000, 1500, 1000);
    Prepare(images, 1, QSize(1777, 1012));
    CSuRe_Image& v = View();
    Controls().m_bZoomOn = true;
    Controls().m_iZoomMode = 1;
    const int mw = v.m_MagnifierSize.width();
    const int right = v.m_LabelArea.right();
    const int y = 200;
    auto place = [&](int x) {
        v.m_MousePos = QPoint(x, y);
        v.Update(0x80);
        return v.m_MagnifierFrame;
    };
    // the magnifier width + 62 pixels from the right edge: 20 pixels right of the mouse
    QRect frame = place(right - (mw + 62));
    EXPECT_EQ(frame.left(), v.m_MousePos.x() + 20);
    EXPECT_EQ(frame.top(), y + 20);
    // closer: left of the mouse
    frame = place(right - (mw + 61));
    EXPECT_EQ(frame.right(), v.m_MousePos.x() - 21);
    // it stays there on the way back until the left edge comes as close
    frame = place(v.m_LabelArea.left() + mw + 62);
    EXPECT_EQ(frame.right(), v.m_MousePos.x() - 21);
    frame = place(v.m_LabelArea.left() + mw + 61);
    EXPECT_EQ(frame.left(), v.m_MousePos.x() + 20);
    // flag 0x40 resets the sides
    v.m_aiMagnifierSide[0] = -1;
    v.Update(0x40);
    EXPECT_EQ(v.m_aiMagnifierSide[0], 1);
    EXPECT_FALSE(v.m_bMagnifierShown);
}

TEST_F(SRCompareView, SmallImageDisablesTheRadarAndEmptyRectanglesAreSkipped)
{
    SSuReImages images(200, 120, 100, 60);
    Prepare(images, 0);
    CSuRe_Image& v = View();
    EXPECT_FALSE(v.m_bPartialView);
    EXPECT_FALSE(v.RadarActive());
    m_Window.m_pTopControls->UpdateControls();
    EXPECT_FALSE(Controls().m_pRadarButton->isEnabled());
    // no vertical room to move
    QPoint p1, p2;
    v.GetOffsetRange(&p1, &p2);
    EXPECT_EQ(p1.y(), p2.y());
    // an empty rectangle is skipped instead of thrown out of an event handler
    Helper::CGrowingBuffer<unsigned int> buffer;
    QImage image;
    EXPECT_FALSE(v.RenderChecker(QRect(0, 0, -1, -1), 60, &buffer, &image));
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(v.RenderChecker(QRect(0, 0, 25, 12), 60, &buffer, &image));
    EXPECT_NE(image.pixel(0, 0), image.pixel(10, 0));
    EXPECT_EQ(image.pixel(0, 0), image.pixel(10, 10));
    // a label too small for its areas: no crash, nothing rendered
    v.resize(8, 8);
    v.Update(0xFF);
    EXPECT_TRUE(v.m_ImageArea.isEmpty());
}

TEST_F(SRCompareView, NullTitleAndCaptionsShowTheDefaults)
{
    SSuReImages images(200, 120, 100, 60);
    m_Window.SetData(&images.data);
    EXPECT_EQ(m_Window.windowTitle(), QStringLiteral("Compare view"));
    m_Window.m_pTopControls->m_iDisplayMode = 0;
    m_Window.m_pInfoArea->OnSetInfo();
    EXPECT_EQ(m_Window.m_pInfoArea->m_pLeftLabel->text(),
              CSRCompareWindow::tr("Compare Window Processed Image FAMILY_TARVO"));
    EXPECT_EQ(m_Window.m_pInfoArea->m_pRightLabel->text(),
              CSRCompareWindow::tr("Compare Window Original Image FAMILY_TARVO"));
    const std::u16string title = u"Vorher und nachher";
    const std::u16string before = u"Vorher";
    images.data.pTitle = title.c_str();
    images.data.pOriginalCaption = before.c_str();
    m_Window.SetData(&images.data);
    m_Window.m_pTopControls->m_iDisplayMode = 3;
    m_Window.m_pInfoArea->OnSetInfo();
    EXPECT_EQ(m_Window.windowTitle(), QStringLiteral("Vorher und nachher"));
    EXPECT_EQ(m_Window.m_pInfoArea->m_pLeftLabel->text(), QStringLiteral("Vorher"));
    m_Window.m_pTopControls->m_iDisplayMode = 7;
    m_Window.m_pInfoArea->OnSetInfo();
    EXPECT_EQ(m_Window.m_pInfoArea->m_pRightLabel->text(), QStringLiteral("___EMPTY___"));
}

TEST(SRCompareWindowShow, RefusesMissingImagesAndStartsEachShowWithoutMagnifier)
{
    CSRCompareWindow window;
    SSuReImages images(640, 400, 320, 200);
    struct Case
    {
        bool nullProcessed, nullOriginal;
        int processedWidth;
    };
    for (const Case& c : {Case{true, false, 640}, Case{false, true, 640}, Case{false, false, 0}}) {
        SSRCompareData data = images.data;
        if (c.nullProcessed)
            data.pProcessed = nullptr;
        if (c.nullOriginal)
            data.pOriginal = nullptr;
        data.iProcessedWidth = c.processedWidth;
        EXPECT_EQ(window.Show(&data), GUI::CDialog::eREJECTED);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(window.Show(nullptr), GUI::CDialog::eREJECTED);

    window.m_pTopControls->m_iDisplayMode = 3;
    window.m_pTopControls->m_bZoomOn = true;
    bool rendered = false;
    bool zoomOff = false;
    {
        TestSupport::CModalScript script;
        script.OnDialog([&](QDialog* dialog) {
            if (dialog != &window)
                return;
            rendered = !window.m_pImage->m_CompareImage.isNull() && !window.m_pImage->m_CheckerImage.isNull();
            zoomOff = !window.m_pTopControls->m_bZoomOn && !window.m_pTopControls->m_pZoomButton->isChecked();
        });
        EXPECT_EQ(window.Show(&images.data), GUI::CDialog::eREJECTED);
    }
    EXPECT_TRUE(rendered);
    EXPECT_TRUE(zoomOff);
    // the mode is kept, the images are released
    EXPECT_EQ(window.m_pTopControls->m_iDisplayMode, 3);
    EXPECT_TRUE(window.m_pImage->m_CompareImage.isNull());
    EXPECT_TRUE(window.m_pTopControls->m_apDisplayButtons[3]->isChecked());
}

} // namespace
