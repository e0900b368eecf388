// The crop window on the real main window with a fused series of generated
// 16-bit photographs: ratio presets, the crop rectangle, Show's outcomes,
// the status line and the Return key.

#include "tests/gui/shell/calc_fixture.h"

#include "engine/display/mp_render.h"
#include "gui/tools/crop/crop_controls.h"
#include "gui/tools/crop/crop_label.h"
#include "gui/tools/crop/scale_and_save_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_spinbox.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using TestSupport::CCalcWindowTest;

// Works on the main window's own crop window instead of building one, so the image, the settings
// and the modal run are those the application uses.
class CropWindow : public CCalcWindowTest
{
protected:
    CCropWindow* crop() { return window().m_pCropWindow; }
    CCropSelection* selection() { return crop()->m_pLabel->m_pSelection; }

    // The window shown without its modal loop, on a fused series.
    void ShowWithSeries()
    {
        // The order matters: the series must exist before Reset, which takes up the image and its
        // proportion, and show() then opens the window without the blocking loop of Show().
        MakeSeries(3);
        crop()->Reset(true, false);
        crop()->show();
        ASSERT_FALSE(selection()->IsImageEmpty());
    }
    void TearDown() override
    {
        // Hidden before the base fixture tears down, while the main window and its image still
        // exist. The null check covers a setup that produced no crop window.
        if (crop() && crop()->isVisible())
            crop()->hide();
        CCalcWindowTest::TearDown();
    }
    static Helper::CClampedRectF Rel(float l, float t, float r, float b)
    {
        Helper::CClampedRectF rel;
        rel.Set(l, t, r, b);
        return rel;
    }
    // Runs Show(mode) with action called while the window is open.
    SCropResult RunShow(int mode, std::function<void(CCropWindow*)> action)
    {
        // The answer must be registered before Show(), which blocks until the dialog ends. The
        // action has to close the window itself, through OnAccept, OnReject, CloseAll or a save,
        // or Show() would not return. A failed ASSERT leaves only this lambda, not the test.
        TestSupport::AnswerNextModal([action](QWidget* modal) {
            auto* w = dynamic_cast<CCropWindow*>(modal);
            ASSERT_NE(w, nullptr);
            action(w);
        });
        return crop()->Show(mode);
    }
    // Handle positions are in the label's coordinates, so they can be passed to Send() as they
    // are.
    QPoint HandlePos(int i) { return selection()->m_pHandles[i]->m_Position; }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QLabel* label = crop()->m_pLabel;
        // sendEvent delivers at once, so the selection has already reacted when Send() returns.
        // Button and buttons are separate because a move during a drag has no button of its own
        // but still reports the held one.
        QMouseEvent e(type, QPointF(at), label->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(label, &e);
    }
    void Drag(int handle, QPoint to)
    {
        const QPoint from = HandlePos(handle);
        // A move without buttons comes first, because it is what marks the handle as hovered. The
        // assertion makes sure the press that follows grabs the intended handle and not a
        // neighbour or nothing.
        Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        ASSERT_TRUE(selection()->m_pHandles[handle]->m_bHover) << handle;
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
};

TEST(CropAspectRatio, PresetsTermsAndClamping)
{
    struct SCase
    {
        int preset;
        float a, b;
    };
    const SCase cases[] = { { 47, 10.0f, 16.18f }, { 64, 16.0f, 9.0f }, { 21, 6.0f, 6.0f }, { 4, 7.0f, 10.0f },
                            { 0, 1.0f, 1.0f },     { 40, 35.3f, 25.0f } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.preset);
        CAspectRatio r;
        r.Set(static_cast<CAspectRatio::ERatios>(c.preset));
        EXPECT_EQ(r.eRatio, c.preset);
        EXPECT_FLOAT_EQ(r.fA, c.a);
        EXPECT_FLOAT_EQ(r.fB, c.b);
    }
    // The image preset has no terms of its own but takes them from the image's proportion, so
    // fImageA has to be filled before Set().
    CAspectRatio own;
    own.fImageA = 1.5f;
    own.Set(CAspectRatio::eIMAGE);
    EXPECT_FLOAT_EQ(own.fA, 1.5f);
    // A number that is not a preset falls back to eFREE with a term of -1, the value that means no
    // fixed ratio.
    CAspectRatio outside;
    outside.Set(static_cast<CAspectRatio::ERatios>(72));
    EXPECT_EQ(outside.fA, -1.0f);
    EXPECT_EQ(outside.eRatio, CAspectRatio::eFREE);
    // Typed terms are held within 1 to 999.99: 0.5 is raised to 1 and 2000 lowered to 999.99.
    outside.SetValues(0.5f, 2000.0f, CAspectRatio::eUSER);
    EXPECT_FLOAT_EQ(outside.fA, 1.0f);
    EXPECT_FLOAT_EQ(outside.fB, 999.99f);
    EXPECT_EQ(CAspectRatio::PresetKey(47), QStringLiteral("ItemDesc_Aspect_Goldener_Schnitt___SPACE___(hoch)"));
}

TEST(CropSettings, DefaultsAndReset)
{
    // The crop rectangle is stored as fractions of the image, so (0, 0, 1, 1) is the whole
    // picture. A value of -1 marks an aspect ratio or target width that has not been set.
    SCropData d;
    EXPECT_FALSE(d.bCropUsed);
    EXPECT_EQ(d.rectCrop.ToRectF(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(d.fAspectRatio, -1.0f);
    EXPECT_TRUE(d.bTextBottom);
    EXPECT_EQ(d.iTextSize, 1);
    EXPECT_EQ(d.iDstWidth, -1);
    EXPECT_EQ(d.strFont, QStringLiteral("Arial"));
    // One value from each group, crop, text and scale, is changed, so a Reset() that forgets a
    // group shows up.
    d.bCropUsed = true;
    d.rectCrop.Set(0.2f, 0.2f, 0.5f, 0.5f);
    d.strText = QStringLiteral("x");
    d.bScaleUsed = true;
    d.Reset();
    EXPECT_FALSE(d.bCropUsed);
    EXPECT_EQ(d.rectCrop.ToRectF(), QRectF(0, 0, 1, 1));
    EXPECT_TRUE(d.strText.isEmpty());
    EXPECT_FALSE(d.bScaleUsed);
}

TEST_F(CropWindow, PresetListFollowsTheImage)
{
    ASSERT_EQ(crop()->m_iHandleSize, 3);
    // no image: only the free entry, disabled
    crop()->Reset(true, false);
    EXPECT_EQ(crop()->m_pTopControls->m_pRatioCombo->count(), 1);
    // Reset without an image shortens the list to one entry; the disabled combo box and selection
    // are checked after a full refresh.
    crop()->Refresh(3);
    EXPECT_FALSE(crop()->m_pTopControls->m_pRatioCombo->isEnabled());
    EXPECT_FALSE(selection()->m_bEnabled);
    // a usable image: 72 presets and 8 separators, the image's own proportion
    MakeSeries(3);
    crop()->Reset(true, false);
    GUI::CComboBox* list = crop()->m_pTopControls->m_pRatioCombo;
    EXPECT_EQ(list->count(), 80);
    // After a reset with an image, entry 1, the image's own proportion, is selected, and the ratio
    // in force is width over height of the generated photographs.
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(crop()->m_Settings.aspectRatio.eRatio, CAspectRatio::eIMAGE);
    EXPECT_FLOAT_EQ(crop()->m_Settings.fAspectRatio, float(kW) / float(kH));
    // The entries carry the enum type itself as data, not a plain int, so code reading an entry
    // back must ask for that type.
    EXPECT_EQ(list->itemData(1).metaType().name(), QByteArray("CAspectRatio::ERatios"));
    crop()->SetAspect(CAspectRatio::ERatios(64));
    EXPECT_FLOAT_EQ(crop()->m_Settings.fAspectRatio, 16.0f / 9.0f);
    // The overload with two terms applies the same limits as CAspectRatio::SetValues, giving 1 and
    // 999.99.
    crop()->SetAspect(0.5f, 2000.0f);
    EXPECT_FLOAT_EQ(crop()->m_Settings.aspectRatio.fA, 1.0f);
    EXPECT_FLOAT_EQ(crop()->m_Settings.aspectRatio.fB, 999.99f);
}

TEST_F(CropWindow, TypedRatioTermStaysWithinTheAllowedRatios)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eUSER);
    // The limits are planted by hand so that the result does not depend on the size of the image
    // or the label.
    selection()->m_fMinRatio = 0.5f;
    selection()->m_fMaxRatio = 2.0f;
    GUI::CDoubleSpinBox* a = crop()->m_pTopControls->m_pValueFields[0];
    GUI::CDoubleSpinBox* b = crop()->m_pTopControls->m_pValueFields[1];
    {
        // The second term is preset with its signals blocked, so that setting it does not already
        // start a correction. The block ends with the scope, before the first term is entered.
        const QSignalBlocker block(b);
        b->setValue(1.0);
    }
    // Entering 100 against 1 asks for a ratio of 100, above the limit of 2. The term just typed is
    // kept and the other one is moved: 100 / 2 = 50. The settings, the second field and the chosen
    // list entry must all show this.
    a->setValue(100.0);
    EXPECT_FLOAT_EQ(crop()->m_Settings.aspectRatio.fA, 100.0f);
    EXPECT_FLOAT_EQ(crop()->m_Settings.aspectRatio.fB, 50.0f);
    EXPECT_FLOAT_EQ(crop()->m_Settings.fAspectRatio, 2.0f);
    EXPECT_DOUBLE_EQ(b->value(), 50.0);
    EXPECT_EQ(crop()->m_pTopControls->m_pRatioCombo->currentIndex(), 2);
}

TEST_F(CropWindow, DraggedEdgesStopAtTheMinimumSide)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    const int m = selection()->MinimumSide();
    ASSERT_EQ(m, 40);
    // A reference, not a copy: each later read of r sees the rectangle as the last drag left it.
    const Helper::CClampedRect& r = selection()->m_rectCrop;
    EXPECT_TRUE(r.SameValues(selection()->m_rectImage));
    // the right edge towards the left edge stops m from it
    Drag(7, QPoint(r.Left() + 5, HandlePos(7).y()));
    EXPECT_EQ(r.Right() - r.Left(), m);
    EXPECT_TRUE(selection()->HasCrop());
    // with centre crop the width cannot get below m about the centre
    crop()->SetAspect(CAspectRatio::eFREE);
    crop()->m_Settings.bCenterCrop = true;
    // The centre is read after SetAspect and before the drag, so it is the point the drag has to
    // keep. Halving whole pixels may shift it by one, hence the tolerance.
    const int centre = (r.Left() + r.Right()) / 2;
    Drag(7, QPoint(r.Left() + 5, HandlePos(7).y()));
    EXPECT_EQ(r.Right() - r.Left(), m);
    EXPECT_NEAR((r.Left() + r.Right()) / 2, centre, 1);
    // The crop window belongs to the main window, so the option is switched off again after use.
    crop()->m_Settings.bCenterCrop = false;
}

TEST_F(CropWindow, KeysStopFlushAtThePictureKeepingTheWidth)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    const Helper::CClampedRect& image = selection()->m_rectImage;
    selection()->SetRelativeRect(Rel(0.1f, 0.1f, 0.4f, 0.5f));
    // The size is noted before the moves. A rectangle pushed against the border must stop there as
    // a whole; if only its leading edge were held, it would shrink with every further step.
    const int width = selection()->m_rectCrop.Width(), height = selection()->m_rectCrop.Height();
    // 100 steps of 10 px are far more than the way to the border. The right edge must still end
    // exactly on the picture's edge, so the last effective step may be shorter than 10 px.
    for (int i = 0; i < 100; ++i)
        crop()->m_pLabel->OnMoveSelection(9);   // 10 px right
    EXPECT_EQ(selection()->m_rectCrop.Right(), image.Right());
    EXPECT_EQ(selection()->m_rectCrop.Width(), width);
    for (int i = 0; i < 500; ++i)
        crop()->m_pLabel->OnMoveSelection(2);   // 1 px up
    EXPECT_EQ(selection()->m_rectCrop.Top(), image.Top());
    EXPECT_EQ(selection()->m_rectCrop.Height(), height);
    const QPoint before = selection()->m_rectCrop.GetRect().topLeft();
    crop()->m_pLabel->OnMoveSelection(12);   // no such move
    EXPECT_EQ(selection()->m_rectCrop.GetRect().topLeft(), before);
}

TEST_F(CropWindow, HandlesFollowTheRatioAndTheMinimumSide)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    for (int i = 0; i < CCropSelection::eHANDLE_COUNT; ++i)
        EXPECT_TRUE(selection()->m_pHandles[i]->m_bEnabled) << i;
    // Preset 21 is 6 : 6, a ratio of 1. With a fixed ratio handles 0 to 3 are switched off and
    // those from 4 on remain; with a free ratio all of them are available.
    crop()->SetAspect(CAspectRatio::ERatios(21));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(selection()->m_pHandles[i]->m_bEnabled) << i;
    for (int i = 4; i < CCropSelection::eHANDLE_COUNT; ++i)
        EXPECT_TRUE(selection()->m_pHandles[i]->m_bEnabled) << i;
    // a square crop: as wide as high
    EXPECT_NEAR(selection()->m_rectCrop.Width(), selection()->m_rectCrop.Height(), 1);
    // narrower than m: no left and right handles, top and bottom stay
    crop()->SetAspect(CAspectRatio::eFREE);
    Helper::CClampedRect& r = selection()->m_rectCrop;
    // 30 px is under the minimum side of 40. The rectangle is changed directly, so UpdateHandles()
    // has to be called by hand to bring the handles in line with it.
    r.SetRight(r.Left() + 30);
    selection()->UpdateHandles();
    EXPECT_FALSE(selection()->m_pHandles[6]->m_bEnabled);
    EXPECT_FALSE(selection()->m_pHandles[7]->m_bEnabled);
    EXPECT_FALSE(selection()->m_pHandles[0]->m_bEnabled);
    EXPECT_TRUE(selection()->m_pHandles[4]->m_bEnabled);
    EXPECT_TRUE(selection()->m_pHandles[5]->m_bEnabled);
    EXPECT_TRUE(selection()->m_pHandles[8]->m_bEnabled);
}

TEST_F(CropWindow, DoubleClickInsideClearsTheCropOutsideNothing)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    selection()->SetRelativeRect(Rel(0.25f, 0.25f, 0.5f, 0.5f));
    // The selection and the window's settings are both given the crop, so the test can tell
    // whether the double click clears the two together.
    crop()->m_Settings.bCropUsed = true;
    crop()->m_Settings.rectCrop = Rel(0.25f, 0.25f, 0.5f, 0.5f);
    const QRect r = selection()->m_rectCrop.GetRect();
    // A point 10 px beyond the bottom-right corner lies outside the selection and must leave the
    // crop as it is. The second click, at the centre, removes it.
    QTest::mouseDClick(crop()->m_pLabel, Qt::LeftButton, Qt::NoModifier, r.bottomRight() + QPoint(10, 10));
    EXPECT_TRUE(selection()->HasCrop());
    EXPECT_TRUE(crop()->m_Settings.bCropUsed);
    QTest::mouseDClick(crop()->m_pLabel, Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_FALSE(selection()->HasCrop());
    EXPECT_FALSE(crop()->m_Settings.bCropUsed);
    EXPECT_EQ(crop()->m_Settings.rectCrop.ToRectF(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(selection()->GetRelativeRect().ToRectF(), QRectF(0, 0, 1, 1));
}

// A cancelled run has two results that must not be mixed up: the caller receives settings without
// a crop, while the window keeps the rectangle in its own m_Settings and shows it again next time.
TEST_F(CropWindow, CancelKeepsTheDragForTheNextShow)
{
    MakeSeries(3);
    crop()->Reset(true, false);
    const SCropResult cancelled = RunShow(0, [this](CCropWindow* w) {
        w->SetAspect(CAspectRatio::eFREE);
        selection()->SetRelativeRect(Rel(0.2f, 0.3f, 0.6f, 0.7f));
        w->OnReject();
    });
    EXPECT_EQ(cancelled.eResult, GUI::CDialog::eREJECTED);
    EXPECT_FALSE(cancelled.settings.bCropUsed);
    EXPECT_EQ(cancelled.settings.rectCrop.ToRectF(), QRectF(0, 0, 1, 1));
    EXPECT_TRUE(crop()->m_Settings.bCropUsed);

    QRectF reopened;
    const SCropResult accepted = RunShow(0, [&](CCropWindow* w) {
        // The selection is read before accepting, so this is what the window opened with. The
        // comparison allows 0.01, as fractions pass through whole pixels on their way into the
        // rectangle and back.
        reopened = selection()->GetRelativeRect().ToRectF();
        w->OnAccept();
    });
    EXPECT_NEAR(reopened.left(), 0.2, 0.01);
    EXPECT_NEAR(reopened.bottom(), 0.7, 0.01);
    EXPECT_EQ(accepted.eResult, GUI::CDialog::eACCEPTED);
    EXPECT_TRUE(accepted.settings.bCropUsed);
    EXPECT_NEAR(accepted.settings.rectCrop.Left(), 0.2, 0.01);
    EXPECT_NEAR(accepted.settings.rectCrop.Top(), 0.3, 0.01);
}

// In mode 1 the subtitle bar is hidden, and text, text background and scale are taken out of the
// result on accept, the target width of 10 going back to -1. Other settings, such as the centre
// mark, pass through.
TEST_F(CropWindow, ExposureSeriesModeCarriesNoSubtitleOrScale)
{
    MakeSeries(3);
    crop()->Reset(true, false);
    const SCropResult r = RunShow(1, [](CCropWindow* w) {
        EXPECT_FALSE(w->m_pSubtitleControls->isVisible());
        w->m_Settings.strText = QStringLiteral("caption");
        w->m_Settings.bTextBackground = true;
        w->m_Settings.bScaleUsed = true;
        w->m_Settings.iDstWidth = 10;
        w->m_Settings.bCenterMark = true;
        w->OnAccept();
    });
    EXPECT_EQ(r.eResult, GUI::CDialog::eACCEPTED);
    EXPECT_TRUE(r.settings.strText.isEmpty());
    EXPECT_FALSE(r.settings.bTextBackground);
    EXPECT_FALSE(r.settings.bScaleUsed);
    EXPECT_EQ(r.settings.iDstWidth, -1);
    EXPECT_TRUE(r.settings.bCenterMark);
    // The same text set again and accepted in mode 0 does reach the caller, so the removal depends
    // on the mode.
    crop()->m_Settings.strText = QStringLiteral("caption");
    const SCropResult result = RunShow(0, [](CCropWindow* w) {
        EXPECT_TRUE(w->m_pSubtitleControls->isVisible());
        w->OnAccept();
    });
    EXPECT_EQ(result.settings.strText, QStringLiteral("caption"));
}

// Three runs in a row: the first scales to half the width, the second is accepted without scaling
// and reports no scale, and the third must still find the scale of the first in the window's
// settings.
TEST_F(CropWindow, PlainAcceptAfterScaleAndSaveRemembersTheScale)
{
    MakeSeries(3);
    crop()->Reset(true, false);
    // Clears the remembered settings, so the scale found in the third run can only come from the
    // first.
    crop()->m_LastSettings.Reset();
    int half = 0;
    const SCropResult scaled = RunShow(0, [&](CCropWindow* w) {
        w->SetAspect(CAspectRatio::eFREE);
        half = w->m_Settings.iSrcWidth / 2;
        // This answer is registered while the crop window is itself being answered, because
        // OnScaleAndSave() opens a second modal window and waits for it. Accepting that inner
        // window also ends the outer run as accepted.
        TestSupport::AnswerNextModal([&](QWidget* modal) {
            auto* scale = dynamic_cast<CScaleAndSaveWindow*>(modal);
            ASSERT_NE(scale, nullptr);
            EXPECT_EQ(scale->objectName(), QStringLiteral("scale_save_window"));
            scale->SetTargetWidth(half);
            scale->accept();
        });
        w->OnScaleAndSave();
    });
    ASSERT_EQ(scaled.eResult, GUI::CDialog::eACCEPTED);
    EXPECT_TRUE(scaled.settings.bScaleUsed);
    EXPECT_EQ(scaled.settings.iDstWidth, half);
    EXPECT_EQ(scaled.settings.iSrcWidth, kW);

    const SCropResult plain = RunShow(0, [](CCropWindow* w) { w->OnAccept(); });
    EXPECT_EQ(plain.eResult, GUI::CDialog::eACCEPTED);
    EXPECT_FALSE(plain.settings.bScaleUsed);
    EXPECT_NE(plain.settings.iDstWidth, half);

    bool restored = false;
    int width = 0;
    RunShow(0, [&](CCropWindow* w) {
        // Read before OnReject(), while the window still holds the settings it was opened with.
        restored = w->m_Settings.bScaleUsed;
        width = w->m_Settings.iDstWidth;
        w->OnReject();
    });
    EXPECT_TRUE(restored);
    EXPECT_EQ(width, half);
}

TEST_F(CropWindow, StatusShowsTheCropSizeAndNeverShrinks)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    CExposureSeries* series = window().m_pExposureSeries;
    struct SCase
    {
        int w, h;
        const char* text;
    };
    // Megapixels are rounded to three decimals without trailing zeros: 70 * 70 = 4900 pixels is
    // 0.0049 and shows as 0.005, 50 * 20 shows as 0.001, and a single pixel as 0.
    const SCase cases[] = { { 4000, 3000, "4000 x 3000  Pixel  (12 Megapixel)" },
                            { 70, 70, "70 x 70  Pixel  (0.005 Megapixel)" },
                            { 50, 20, "50 x 20  Pixel  (0.001 Megapixel)" },
                            { 1, 1, "1 x 1  Pixel  (0 Megapixel)" } };
    int widest = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The size is written straight into the series, since with the whole image selected
        // UpdateStatus() reports the series' own width and height.
        series->m_iWidth = c.w;
        series->m_iHeight = c.h;
        crop()->UpdateStatus();
        EXPECT_EQ(crop()->m_pStatusLabel->text(), QString::fromLatin1(c.text));
        EXPECT_GE(crop()->m_pStatusLabel->width(), widest);
        // The texts grow shorter from row to row, but the label has to keep the largest width
        // reached so far.
        widest = std::max(widest, crop()->m_pStatusLabel->width());
        EXPECT_EQ(crop()->m_Settings.iSrcWidth, c.w);
    }
    EXPECT_GT(widest, 300);
    // The real size is put back before TearDown, because the image data was never resized to match
    // the sizes above.
    series->m_iWidth = kW;
    series->m_iHeight = kH;
}

// The label draws the preview the window rendered for the current crop,
// pixel for pixel, and forgets it when the window hides.
TEST_F(CropWindow, LabelShowsTheRenderedCropAndForgetsItWhenHidden)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    selection()->SetRelativeRect(Rel(0.25f, 0.3f, 0.7f, 0.8f));
    crop()->Refresh(0);
    CCropLabel* label = crop()->m_pLabel;
    // The picture sits inside a border of two handle sizes on every side, so it is 4 * u smaller
    // than the label and starts at (2 * u, 2 * u). With a handle size of 3 that is 12 px less and
    // an offset of 6.
    const int u = crop()->m_iHandleSize;
    const int pw = label->width() - 4 * u, ph = label->height() - 4 * u;
    ASSERT_GT(pw, 0);
    ASSERT_GT(ph, 0);
    int w = 0, h = 0;
    const unsigned short* image = window().getDisplayedImage(&w, &h);
    ASSERT_NE(image, nullptr);
    const Helper::CClampedRectF rel = selection()->GetRelativeRect();
    QImage expected(pw, ph, QImage::Format_RGB32);
    // A direct render of the same image, size and crop serves as the reference for what the label
    // should show.
    ASSERT_EQ(MP_UI_RenderCropPreview(pw, ph, reinterpret_cast<unsigned int*>(expected.bits()), w, h, image,
                                      rel.Left(), rel.Top(), rel.Right(), rel.Bottom(), nullptr, nullptr, nullptr,
                                      nullptr),
              1);
    // grab() runs the label's real painting. Converting to RGB32 gives both images the same pixel
    // format, and copy() cuts the border away so that their coordinates match.
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(2 * u, 2 * u, pw, ph);
    ASSERT_EQ(shown.size(), expected.size());
    // away from the selection's frame and handles the label shows the render:
    // a quarter into the crop (coloured) and just inside the picture (greyed)
    const QRect cropRect = selection()->m_rectCrop.GetRect(), area = label->m_rectImageArea.GetRect();
    const QPoint origin(2 * u, 2 * u);
    // The rectangles are in label coordinates, so the border offset is subtracted to address the
    // picture. A quarter into the crop keeps the point clear of the frame and the handles.
    const QPoint inside = cropRect.topLeft() + QPoint(cropRect.width() / 4, cropRect.height() / 4) - origin;
    const QPoint outside = area.topLeft() + QPoint(2, 2) - origin;
    EXPECT_EQ(shown.pixel(inside), expected.pixel(inside));
    EXPECT_EQ(shown.pixel(outside), expected.pixel(outside));
    // Without a difference between the coloured and the greyed point, the two comparisons above
    // could not show that the crop was respected.
    EXPECT_NE(expected.pixel(inside), expected.pixel(outside));
    crop()->hide();
    EXPECT_TRUE(label->m_Picture.isNull());
}

// The label's picture, every pixel, against a direct render of the shown
// image for the current crop; false with a message when they differ.
::testing::AssertionResult PictureMatchesDirectRender(CCropWindow* window, HDRMainWindow& main)
{
    const CCropLabel* label = window->m_pLabel;
    int w = 0, h = 0;
    const unsigned short* image = main.getDisplayedImage(&w, &h);
    // Reads the stored picture rather than a grab of the label, so no frame or handle covers it
    // and every pixel can be compared.
    const QImage& shown = label->m_Picture;
    if (!image || shown.isNull())
        return ::testing::AssertionFailure() << "no image or no picture";
    const int u = window->m_iHandleSize;
    // Checked first because the reference is made in the picture's size: a picture left over from
    // another label size would otherwise be compared with a render just as outdated.
    if (shown.width() != label->width() - 4 * u || shown.height() != label->height() - 4 * u)
        return ::testing::AssertionFailure() << "picture " << shown.width() << "x" << shown.height() << " for label "
                                             << label->width() << "x" << label->height();
    const Helper::CClampedRectF rel = label->m_pSelection->GetRelativeRect();
    QImage expected(shown.size(), QImage::Format_RGB32);
    MP_UI_RenderCropPreview(expected.width(), expected.height(), reinterpret_cast<unsigned int*>(expected.bits()), w,
                            h, image, rel.Left(), rel.Top(), rel.Right(), rel.Bottom(), nullptr, nullptr, nullptr,
                            nullptr);
    // Rows are compared one at a time, over width * 4 bytes, so padding at the end of a scan line
    // plays no part and the message can name the first differing row.
    for (int y = 0; y < expected.height(); ++y)
        if (std::memcmp(shown.constScanLine(y), expected.constScanLine(y), size_t(expected.width()) * 4) != 0)
            return ::testing::AssertionFailure() << "row " << y << " differs, crop " << rel.Left() << ","
                                                 << rel.Top() << "," << rel.Right() << "," << rel.Bottom();
    return ::testing::AssertionSuccess();
}

// The picture is composed per refresh from layers rendered once; it stays
// the direct render's for every crop and drag, and follows the image when it
// is rewritten in place, changes while hidden or is reset, the background and
// the label's size.
TEST_F(CropWindow, ComposedPictureFollowsCropsAndImageChanges)
{
    ShowWithSeries();
    crop()->SetAspect(CAspectRatio::eFREE);
    // A crop in the middle, the whole picture, two opposite corners, a column of full height and a
    // strip of full width, so the greyed part lies on four, three, two or no sides.
    const Helper::CClampedRectF crops[] = { Rel(0.25f, 0.3f, 0.7f, 0.8f), Rel(0.0f, 0.0f, 1.0f, 1.0f),
                                            Rel(0.0f, 0.0f, 0.3f, 0.3f),  Rel(0.6f, 0.55f, 1.0f, 1.0f),
                                            Rel(0.4f, 0.0f, 0.6f, 1.0f),  Rel(0.0f, 0.45f, 1.0f, 0.55f) };
    for (const Helper::CClampedRectF& rel : crops) {
        selection()->SetRelativeRect(rel);
        crop()->Refresh(0);
        ASSERT_TRUE(PictureMatchesDirectRender(crop(), window())) << rel.Left() << "," << rel.Top();
    }
    // a drag of the whole rectangle, a pointer move at a time
    selection()->SetRelativeRect(Rel(0.3f, 0.3f, 0.6f, 0.6f));
    crop()->Refresh(0);
    QPoint at = HandlePos(CCropSelection::eMOVE_HANDLE);
    // As in Drag(), hovering has to come before the press. The steps are sent singly here so that
    // the picture can be checked after every one of them.
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    const QRect before = selection()->m_rectCrop.GetRect();
    for (int i = 0; i < 4; ++i) {
        at += QPoint(7, -5);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(PictureMatchesDirectRender(crop(), window())) << "move " << i;
    }
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // Shows that the drag moved the rectangle at all; otherwise the comparisons in the loop would
    // have looked at the same crop four times.
    EXPECT_NE(selection()->m_rectCrop.GetRect(), before);

    int w = 0, h = 0;
    unsigned short* image = window().getDisplayedImage(&w, &h);
    ASSERT_NE(image, nullptr);
    // Three 16-bit values per pixel, so the buffer holds width * height * 3 entries.
    const size_t n = size_t(w) * h * 3;
    // rewritten in place, same buffer and size
    for (size_t i = 0; i < n; ++i)
        image[i] = static_cast<unsigned short>(65535 - image[i]);
    // Pointer and size are unchanged, so this refresh can learn of the new image only from its
    // content.
    crop()->Refresh(0);
    EXPECT_TRUE(PictureMatchesDirectRender(crop(), window()));
    // changed while the window is hidden
    crop()->hide();
    for (size_t i = 0; i < n; ++i)
        image[i] = static_cast<unsigned short>(image[i] / 2);
    // No Refresh() follows: showing the window must by itself bring the picture up to date with
    // the halved values.
    crop()->show();
    EXPECT_TRUE(PictureMatchesDirectRender(crop(), window()));
    // a block between the sampled pixels, then the main window's reset
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < std::min(w, 60); ++x)
            for (int c = 0; c < 3; ++c)
                image[(size_t(y) * w + x) * 3 + c] = 65535;
    // Reset() comes before the refresh because the small white block may escape a check of sampled
    // pixels; the reset is what makes the window take the image as new.
    crop()->Reset(true, false);
    crop()->Refresh(0);
    EXPECT_TRUE(PictureMatchesDirectRender(crop(), window()));
    // the theme's background
    const unsigned int background = MP_GetBackgroundColor();
    // XOR with a non-zero value always gives a different colour, whatever the theme's is. The
    // colour is global, so it is put back afterwards, and the way back is checked as well.
    MP_UI_SetBackgroundColor(background ^ 0x405060u);
    crop()->Refresh(0);
    EXPECT_TRUE(PictureMatchesDirectRender(crop(), window()));
    MP_UI_SetBackgroundColor(background);
    crop()->Refresh(0);
    EXPECT_TRUE(PictureMatchesDirectRender(crop(), window()));
    // a smaller window, so a smaller label
    const QSize size = crop()->size();
    const int labelWidth = crop()->m_pLabel->width();
    crop()->setFixedSize(size - QSize(120, 80));
    // Resizing posts layout events. They are delivered here so that the label has its new size
    // before its width is read and the picture is refreshed.
    QCoreApplication::sendPostedEvents();
    ASSERT_LT(crop()->m_pLabel->width(), labelWidth);
    crop()->Refresh(0);
    EXPECT_TRUE(PictureMatchesDirectRender(crop(), window()));
    crop()->setFixedSize(size);
    QCoreApplication::sendPostedEvents();
}

// Counts the Return presses it receives.
class CReturnProbe : public QWidget
{
public:
    using QWidget::QWidget;
    int m_iReturns = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return)
            ++m_iReturns;
        // The base class gets the key as well, so the probe counts without changing how the key is
        // handled.
        QWidget::keyPressEvent(event);
    }
};

TEST_F(CropWindow, ReturnIsSwallowedOnlyInsideTheRunningWindow)
{
    MakeSeries(3);
    crop()->Reset(true, false);
    // A child of the main window and not of the crop window, so it stands for widgets outside the
    // running dialog.
    CReturnProbe probe(&window());
    bool stillOpen = false;
    int duringRun = 0;
    const SCropResult r = RunShow(0, [&](CCropWindow* w) {
        // Return goes first to the subtitle's text field and then to the window itself. Neither
        // may close the dialog.
        QTest::keyClick(w->m_pSubtitleControls->m_pTextEdit, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Return);
        stillOpen = w->isVisible();
        QTest::keyClick(&probe, Qt::Key_Return);
        duringRun = probe.m_iReturns;
        w->OnReject();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(r.eResult, GUI::CDialog::eREJECTED);
    // The probe received its Return while the dialog was running, so only keys inside the crop
    // window are held back. The count of 2 after closing shows the same for the time after the
    // run.
    EXPECT_EQ(duringRun, 1);
    QTest::keyClick(&probe, Qt::Key_Return);
    EXPECT_EQ(probe.m_iReturns, 2);

    // CloseAll() has to end the blocking Show() too, with a rejected result. One more Return to
    // the probe then checks that nothing of the key handling stays behind after this way out.
    const SCropResult closed = RunShow(1, [](CCropWindow* w) { w->CloseAll(); });
    EXPECT_EQ(closed.eResult, GUI::CDialog::eREJECTED);
    EXPECT_FALSE(crop()->isVisible());
    QTest::keyClick(&probe, Qt::Key_Return);
    EXPECT_EQ(probe.m_iReturns, 3);
}

} // namespace
