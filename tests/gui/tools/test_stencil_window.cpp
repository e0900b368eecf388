// The stencil painter's window and view: zoom limits and the slider, the
// editing limit, the results of Show, the display pixmaps, the units in a
// post-processing run, export and import through the buttons and the file
// dialog, and the recalculation of every source with its progress.

#include "stencil_fixture.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"
#include "tests/gui/widgets/modal_helpers.h"
#include "tests/model/support/progress_recorder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace StencilTest;

namespace {

// Adds an image of claimed size to Painter for the tests that need only the layout. Such an image
// points into a member of this class, which is destroyed before the Painter part, so TearDown
// clears the reference before the base class cleans up.
class StencilWindow : public Painter
{
protected:
    void TearDown() override
    {
        m_pPainter->m_Image.Clear();
        Painter::TearDown();
    }
    // Only the size of the image is read by the layout.
    void ClaimSize(int w, int h, QSize view)
    {
        // The buffer holds a single pixel whatever size is claimed. Nothing that reads pixels,
        // such as a search or a pixmap, may run on this image.
        m_pPainter->m_Image = Helper::SImageDataRef(m_aOnePixel, QSize(w, h));
        // The label is 6 pixels larger each way than the area the picture gets: for a view of 1500
        // x 1000 it is 1506 x 1006, and the image rectangle comes out as 1500 x 1000.
        view.rwidth() += 6;
        view.rheight() += 6;
        m_pPainter->m_pLabel->setFixedSize(view);
        m_pPainter->m_pLabel->UpdateLayout();
    }
    unsigned short m_aOnePixel[3] = {};
};

// Answers the next file dialog the way a user does: finds it among the
// top-level widgets and types the name into its name field.
class CStencilDialogTyping : public QObject
{
public:
    // The click that opens the dialog returns only when the dialog is closed, so the answer has to
    // come from a timer that fires in the dialog's own event loop. The object must therefore exist
    // before the click. The timer fires every 10 ms until a visible file dialog is found.
    CStencilDialogTyping(const QString& folder, const QString& name)
    {
        connect(&m_Timer, &QTimer::timeout, this, [this, folder, name] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (dialog == nullptr || !dialog->isVisible())
                    continue;
                // Stopped before anything else: the waits below run the event loop, and another
                // timeout would enter this function a second time for the same dialog.
                m_Timer.stop();
                m_bNonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
                m_eMode = dialog->acceptMode();
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                // Without the name field there is nothing to type into. Rejecting the dialog lets
                // the click return, and m_iAnswered stays 0 to tell the test.
                if (edit == nullptr) {
                    dialog->reject();
                    return;
                }
                // the folder first, as the user goes there, then the name
                dialog->setDirectory(folder);
                dialog->activateWindow();
                edit->setFocus();
                m_bFocus = QTest::qWaitFor([edit] { return edit->hasFocus(); }, 3000);
                // Emptied first, as a name already in the field would be mixed with the typed one.
                edit->clear();
                QTest::keyClicks(edit, name);
                // then the dialog's own Save or Open button
                auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QPushButton* ok = nullptr;
                if (box != nullptr)
                    for (QAbstractButton* b : box->buttons())
                        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                            ok = qobject_cast<QPushButton*>(b);
                // Waits for the button to be enabled, as a click on a disabled one does nothing.
                // If it never is, the click is left out and m_bStillOpen records that the dialog
                // was not closed.
                m_bButton = ok != nullptr && QTest::qWaitFor([ok] { return ok->isEnabled(); }, 3000);
                if (m_bButton)
                    QTest::mouseClick(ok, Qt::LeftButton);
                m_Text = edit->text();
                m_bStillOpen = dialog->isVisible();
                ++m_iAnswered;
                return;
            }
        });
        m_Timer.start(10);
    }
    // The results are only recorded here and checked by the test after its click has returned.
    int m_iAnswered = 0;
    bool m_bButton = false;
    bool m_bFocus = false;
    bool m_bStillOpen = false;
    QString m_Text;
    bool m_bNonNative = false;
    QFileDialog::AcceptMode m_eMode = QFileDialog::AcceptOpen;

private:
    QTimer m_Timer;
};

// Compares the coordinates one by one with a tolerance of a few units in the last place, since the
// values went through a text file. The index i is printed to tell which unit differs.
void ExpectSameStencil(const SStencilData& a, const SStencilData& b, int i)
{
    EXPECT_EQ(a.bFindBestMatch, b.bFindBestMatch) << i;
    EXPECT_FLOAT_EQ(a.fRadiusRel, b.fRadiusRel) << i;
    EXPECT_FLOAT_EQ(a.fOpacity, b.fOpacity) << i;
    EXPECT_DOUBLE_EQ(a.fPntDstPosRel.x(), b.fPntDstPosRel.x()) << i;
    EXPECT_DOUBLE_EQ(a.fPntDstPosRel.y(), b.fPntDstPosRel.y()) << i;
    EXPECT_DOUBLE_EQ(a.fPntSrcPosRel.x(), b.fPntSrcPosRel.x()) << i;
    EXPECT_DOUBLE_EQ(a.fPntSrcPosRel.y(), b.fPntSrcPosRel.y()) << i;
}

} // namespace

TEST_F(StencilWindow, ZoomLimitsSliderAndTheEditingLimit)
{
    const float g = GUI::MaxPixelZoom();
    ClaimSize(6000, 4000, QSize(1500, 1000));
    ASSERT_EQ(view().GetImageRectF().size(), QSizeF(1500, 1000));
    // 6000 pixels on 1500 are shown at a quarter of their size, so zoom 4 is one to one and the
    // limit is g times that.
    EXPECT_FLOAT_EQ(view().GetMaxZoom(), 4.0f * g);
    if (g == 10.0f)
        EXPECT_FLOAT_EQ(view().GetMaxZoom(), 40.0f);
    view().SetZoom(4.0f);
    // The slider is logarithmic: its position is ln(zoom) / ln(largest zoom). With g = 10 that is
    // ln 4 / ln 40 = 1.386 / 3.689 = 0.376.
    EXPECT_NEAR(view().GetZoomSliderPos(), std::log(4.0) / std::log(4.0 * g), 1e-5);
    if (g == 10.0f)
        EXPECT_NEAR(view().GetZoomSliderPos(), 0.376, 0.0005);
    view().SetZoomFromSlider(view().GetZoomSliderPos());
    EXPECT_NEAR(view().GetZoom(), 4.0f, 1e-3f);
    // Zoom is held between 1, the whole picture, and the limit from above, whatever is asked for.
    view().SetZoom(1000.0f);
    EXPECT_FLOAT_EQ(view().GetZoom(), 4.0f * g);
    view().SetZoom(0.1f);
    EXPECT_FLOAT_EQ(view().GetZoom(), 1.0f);

    // Editing needs 0.009 x the shorter display side >= 6 pixels: on a
    // 600 x 400 view the limit is zoom 6 / 3.6.
    ClaimSize(6000, 4000, QSize(600, 400));
    struct SCase
    {
        float zoom;
        bool editable;
    };
    // At zoom 1 the smallest radius is 0.009 * 400 = 3.6 pixels. 1.66 makes it 5.976, just too
    // small, and 1.67 makes it 6.012, just enough.
    for (const SCase c : {SCase{1.0f, false}, SCase{1.66f, false}, SCase{1.67f, true}, SCase{3.0f, true}}) {
        view().SetZoom(c.zoom);
        view().UpdateLayout();
        EXPECT_EQ(view().IsEditable(), c.editable) << c.zoom;
    }
    view().SetInitialZoom();
    view().UpdateLayout();
    // 666.6667 is 6 / 0.009, the shorter display side that editing needs. The initial zoom goes a
    // tenth beyond it, 1.1 * 666.6667 / 400 = 1.833, so that the picture opens editable.
    EXPECT_NEAR(view().GetZoom(), 1.1f * 666.6667f / 400.0f, 1e-4f);
    EXPECT_TRUE(view().IsEditable());
    // Zoomed in, the visible part is the view's share of the image around
    // the zoom centre.
    const QRectF visible = view().GetVisibleRect();
    EXPECT_NEAR(visible.width(), 1.0 / view().GetZoom(), 1e-6);
    EXPECT_NEAR(visible.center().x(), 0.5, 1e-6);
}

TEST_F(StencilWindow, AWheelStepThatMakesTheViewTooSmallEndsTheNewUnitMode)
{
    ClaimSize(6000, 4000, QSize(600, 400));
    // 1.75 * 3.6 = 6.3 pixels, only a little above the 6 that editing needs, so that a single
    // wheel step out falls below the limit.
    view().SetZoom(1.75f);
    view().UpdateLayout();
    ASSERT_TRUE(view().IsEditable());
    painter().m_bNewStencilMode = true;
    view().OnWheel(-1, QPoint(300, 200));
    EXPECT_FALSE(view().IsEditable());
    EXPECT_FALSE(painter().m_bNewStencilMode);
    EXPECT_FALSE(painter().m_pNewStencilButton->isChecked());
}

TEST_F(StencilWindow, ShowIsFalseOnlyWithoutPixelsOrAfterAControlledClose)
{
    std::vector<unsigned short> image = Picture(64, 48);
    struct SCase
    {
        const char* name;
        int how;  // 0 finish, 1 close button, 2 controlled close
        bool result;
    };
    const SCase cases[] = {{"finish", 0, true}, {"close button", 1, true}, {"controlled", 2, false}};
    for (const SCase& c : cases) {
        bool seen = false;
        // Queued before Show, because Show returns only once the window is closed; the timer then
        // fires inside Show's event loop. seen proves that this function ran at all.
        QTimer::singleShot(0, m_pPainter.get(), [&] {
            // The window works on the caller's pixels themselves, not on a copy, so the buffer has
            // to live as long as Show runs.
            seen = painter().isVisible() && painter().Image().m_pData == image.data();
            if (c.how == 0)
                painter().m_pFinishButton->click();
            else if (c.how == 1)
                painter().close();
            else
                painter().CloseControlled();
        });
        EXPECT_EQ(painter().Show(image.data(), 64, 48), c.result) << c.name;
        EXPECT_TRUE(seen) << c.name;
        // However the window was closed, the pointer to the caller's pixels and the pixmaps made
        // from them are gone when Show returns.
        EXPECT_EQ(painter().Image().m_pData, nullptr) << c.name;
        EXPECT_EQ(painter().GetPixmap(0), nullptr) << c.name;
    }
    // No timer is set up here to close a window, so these calls have to return without opening
    // one.
    EXPECT_FALSE(painter().Show(nullptr, 64, 48));
    EXPECT_FALSE(painter().Show(image.data(), 0, 48));
    EXPECT_FALSE(painter().isVisible());
}

TEST_F(StencilWindow, PixmapsShowTheCorrectionsExceptInTheUnchangedOne)
{
    const int w = 120, h = 90;
    Open(w, h);
    AddDust(m_Image, w, h, 60, 45, 3.0);
    // 0.06 of the shorter side of 90 is a radius of 5.4 pixels, enough to cover the dust around
    // (60, 45), the pixel that (0.5, 0.5) names.
    painter().m_NewTemplate.fRadiusRel = 0.06f;
    ASSERT_LT(view().AddStencil(QPointF(0.5, 0.5)), 500u);
    const QImage corrected = painter().GetPixmap(0)->toImage();
    const QImage unchanged = painter().GetPixmap(1)->toImage();
    ASSERT_EQ(corrected.size(), QSize(w, h));
    // Pixmap 1 is the unchanged picture and must still show the dark dust, while pixmap 0 has it
    // covered with brighter pixels from the source.
    EXPECT_LT(qGray(unchanged.pixel(60, 45)), 20);
    EXPECT_GT(qGray(corrected.pixel(60, 45)), 60);
    // Corrections hidden: the view shows the unchanged picture.
    painter().m_pStencilsShownButton->click();
    EXPECT_FALSE(painter().m_bStencilsShown);
    EXPECT_EQ(painter().GetPixmap(0)->toImage(), unchanged);
    // The quality combo keeps its value over Reset.
    painter().m_pQualityCombo->setCurrentIndex(3);
    EXPECT_EQ(painter().Quality(), 3);
    // A combo box reports -1 when it has no current item. Such an index must not replace the
    // quality chosen before.
    ASSERT_TRUE(QMetaObject::invokeMethod(&painter(), "OnQualitySelected", Q_ARG(int, -1)));
    EXPECT_EQ(painter().Quality(), 3);
    painter().Reset();
    painter().UpdateAll();
    EXPECT_EQ(painter().Quality(), 3);
    EXPECT_EQ(painter().m_pQualityCombo->currentIndex(), 3);
    // Unlike the quality, this one is put back by Reset: the click above had hidden the
    // corrections.
    EXPECT_TRUE(painter().m_bStencilsShown);
    EXPECT_TRUE(painter().m_pStencilsShownButton->isChecked());
}

TEST_F(StencilWindow, APostProcessingRunCorrectsTheDustOnlyWithTheSwitchOn)
{
    const int w = 120, h = 90;
    Open(w, h);
    AddDust(m_Image, w, h, 30, 30, 4.0);
    painter().m_NewTemplate.fRadiusRel = 0.07f;
    ASSERT_LT(view().AddStencil(QPointF(30.0 / w, 30.0 / h)), 500u);
    painter().UpdateAll();
    const std::vector<unsigned short> dusty = m_Image;
    painter().EndImage();  // the units outlive the window

    // The switch is a setting of the whole process, so its value is kept and put back for the
    // tests that follow.
    const int wasActive = MP_GetStencilActive();
    // Runs the whole pipeline on the dusty picture with the switch as given. The result lies in a
    // global image that the next run writes again, so it is returned as a copy.
    auto run = [&](int active) {
        MP_UI_SetStencilActive(active);
        EXPECT_TRUE(SetPostProcessingImage(dusty.data(), w, h, 0, 0, true));
        CPostProcessing pp;
        pp.Process(w, h, true);
        const SPostProcessingImage& out = g_pPostProcessingPreviewImage;
        return std::vector<unsigned short>(out.pPixels, out.pPixels + dusty.size());
    };
    const std::vector<unsigned short> off = run(0);
    const std::vector<unsigned short> on = run(1);
    MP_UI_SetStencilActive(wasActive);
    ReleasePostProcessingImages();
    MP_FreePipelineBuffers(1);
    // The first of the three values of pixel (30, 30): (30 * 120 + 30) * 3 = 10890.
    const size_t centre = (size_t(30) * w + 30) * 3;
    // With the switch off the run must return the input value for value, so the difference in the
    // other run comes from the units.
    EXPECT_EQ(off, dusty);
    EXPECT_EQ(dusty[centre], 2000);
    EXPECT_GT(on[centre], 15000);
}

TEST_F(StencilWindow, ThePipelineGetsACopyThatLaterEditsDoNotTouch)
{
    painter().SetStencil(0, Unit(0.25, 0.5, 0.03f));
    painter().SetStencil(1, Unit(0.75, 0.5, 0.04f));
    const PostProcessingServices::SStencilStrokes strokes = PostProcessingServices::StencilStrokes();
    ASSERT_EQ(strokes.count, 2);
    // Different addresses show that the strokes are not simply the painter's own array handed on.
    ASSERT_NE(strokes.radius, painter().GetStencilArrays()->afRadius);
    // The table changes and the painter's own arrays are rebuilt: the run's
    // copy keeps what it was handed.
    painter().Reset();
    painter().SetStencil(0, Unit(0.1, 0.1, 0.01f));
    // Called for its effect only: it rebuilds the painter's arrays from the new table, which would
    // overwrite strokes that shared them.
    painter().GetStencilArrays();
    EXPECT_FLOAT_EQ(strokes.radius[0], 0.03f);
    EXPECT_FLOAT_EQ(strokes.radius[1], 0.04f);
    EXPECT_FLOAT_EQ(strokes.dstX[1], 0.75f);
    const PostProcessingServices::SStencilStrokes now = PostProcessingServices::StencilStrokes();
    ASSERT_EQ(now.count, 1);
    EXPECT_FLOAT_EQ(now.radius[0], 0.01f);
    // Without units the run gets none.
    painter().Reset();
    EXPECT_EQ(PostProcessingServices::StencilStrokes().count, 0);
}

TEST_F(StencilWindow, ExportAndImportThroughTheButtonsAndTheFileDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("units.sec"));
    Open(160, 120);
    // Per row the target x and y, the source x and y, and the radius. The sources lie away from
    // their targets, so that a file that mixed up the two points would be noticed.
    const double at[3][5] = {{0.2, 0.3, 0.6, 0.7, 0.04}, {0.8, 0.25, 0.3, 0.6, 0.03}, {0.5, 0.8, 0.5, 0.2, 0.02}};
    for (int i = 0; i < 3; ++i) {
        SStencilData d = Unit(at[i][0], at[i][1], float(at[i][4]));
        d.fPntSrcPosRel = QPointF(at[i][2], at[i][3]);
        // The unit in the middle differs in the flag and each has its own opacity, 0.5, 0.7 and
        // 0.9, so units in the wrong order or fields left at their default do not pass.
        d.bFindBestMatch = i != 1;
        d.fOpacity = 0.5f + 0.2f * float(i);
        painter().SetStencil(unsigned(i), d);
    }
    painter().UpdateAll();
    std::vector<SStencilData> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(painter().GetStencil(i));
    TestSupport::CModalWatchdog watchdog(8000);

    {
        CStencilDialogTyping typing(dir.path(), QStringLiteral("units.sec"));
        painter().m_pExportButton->click();
        EXPECT_EQ(typing.m_iAnswered, 1);
        EXPECT_TRUE(typing.m_bNonNative);
        EXPECT_EQ(typing.m_eMode, QFileDialog::AcceptSave);
        EXPECT_FALSE(typing.m_bStillOpen) << typing.m_Text.toStdString() << " button " << typing.m_bButton << " focus " << typing.m_bFocus;
    }
    ASSERT_TRUE(QFileInfo(path).isFile());

    // Emptied before the import, so that the units compared at the end can only come from the
    // file.
    painter().Reset();
    painter().UpdateAll();
    ASSERT_EQ(painter().GetStencilCount(), 0u);
    EXPECT_FALSE(painter().m_pExportButton->isEnabled());

    {
        CStencilDialogTyping typing(dir.path(), QStringLiteral("units.sec"));
        painter().m_pImportButton->click();
        EXPECT_EQ(typing.m_iAnswered, 1);
        EXPECT_TRUE(typing.m_bNonNative);
        EXPECT_EQ(typing.m_eMode, QFileDialog::AcceptOpen);
        EXPECT_FALSE(typing.m_bStillOpen) << typing.m_Text.toStdString() << " button " << typing.m_bButton << " focus " << typing.m_bFocus;
    }
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_EQ(painter().GetStencilCount(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectSameStencil(painter().GetStencil(i), before[size_t(i)], i);
}

TEST_F(StencilWindow, RecalcAllSearchesEverySourceAndItsProgressReachesTheEnd)
{
    const int w = 160, h = 120;
    Open(w, h);
    const int wasLive = MP_GetLivePreviewMode();
    MP_UI_SetLivePreviewMode(0);
    const QPointF targets[3] = {{0.25, 0.3}, {0.7, 0.35}, {0.5, 0.75}};
    // Radii .04, .03 and .02, falling with the index, so sorting by radius would leave each unit
    // in its slot and targets[i] still belongs to unit i.
    for (unsigned i = 0; i < 3; ++i)
        painter().SetStencil(i, Unit(targets[i].x(), targets[i].y(), 0.04f - 0.01f * float(i)));
    painter().UpdateAll();
    // A precondition for the end of the test: each source starts on its own target, so a source
    // found elsewhere later was moved by the search.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(painter().GetStencil(i).fPntSrcPosRel, targets[i]);

    std::vector<float> fractions;
    {
        // The recorder lives only around the click, so it holds nothing but the progress of this
        // recalculation.
        CProgressRecorder recorder({});
        painter().m_pRecalcAllButton->click();
        fractions = recorder.Fractions(19);
    }
    MP_UI_SetLivePreviewMode(wasLive);

    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_FLOAT_EQ(fractions.back(), 1.0f);
    std::vector<float> steps = fractions;
    // unique removes neighbouring repeats only, which is enough as the values were just found to
    // be sorted. A step may be reported more than once, but the distinct ones must be 1/3, 2/3 and
    // 1, one for each unit.
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(steps[1], 2.0f / 3.0f);

    ASSERT_EQ(painter().GetStencilCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(painter().GetStencil(i).bFindBestMatch) << i;
        EXPECT_NE(painter().GetStencil(i).fPntSrcPosRel, targets[i]) << i;
    }
    // Checked after all three searches, since each source has to keep clear of the targets of the
    // other units as well as its own.
    ExpectStencilSourcesClear(painter(), w, h);
}
