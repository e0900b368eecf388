// The measuring module built by hand on a quiet main window: zoom measures and
// slots on synthetic 16-bit pictures, the double click, line elements and the
// length read-out, the grid spacing, the overview of a thin picture, the
// profile folders and the reference image written as JPEG and refused when the
// file is missing, damaged or no file at all.

#include "gui/windows/measure_module.h"
#include "tests/support/decoded_file.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include "gui/widgets/gui_slider.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"
#include "tests/model/support/test_bitmaps.h"

#include <FreeImage.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <vector>

using namespace TestSupport;

namespace {

// An RGB48 picture with a horizontal ramp in red and a vertical one in green.
std::vector<unsigned short> MeasureRamp(int w, int h)
{
    // Three values per pixel, row after row without padding. Both sides are widened to size_t
    // before the product, so a large picture cannot overflow int.
    std::vector<unsigned short> p(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned short* q = &p[(size_t(y) * w + x) * 3];
            // The divisor is at least 1, so a picture one pixel wide or high gets 0 there instead
            // of a division by zero; the 4000 x 1 picture below relies on it in green. For w = 3
            // the reds are 0, 32767 and 65535.
            q[0] = static_cast<unsigned short>(65535LL * x / std::max(1, w - 1));
            q[1] = static_cast<unsigned short>(65535LL * y / std::max(1, h - 1));
            q[2] = 20000;
        }
    return p;
}

// The first quantisation value of the main picture's first DQT segment
// (walking the segments, so an EXIF thumbnail's tables are skipped), or -1.
int MeasureFirstQuantValue(const QByteArray& jpeg)
{
    // Starts behind the two-byte start-of-image marker.
    int i = 2;
    // The bound covers the furthest byte read below, i + 5, so a short or cut file ends in -1 and
    // not in a read past the end.
    while (i + 5 < jpeg.size() && uchar(jpeg[i]) == 0xFF) {
        const int marker = uchar(jpeg[i + 1]);
        // Behind FF DB come two length bytes and one byte with the precision and table number, so
        // the first table value sits at i + 5.
        if (marker == 0xDB)
            return uchar(jpeg[i + 5]);
        // After the start-of-scan marker comes compressed data, which can't be walked by segment
        // lengths.
        if (marker == 0xDA)
            break;
        // The stored length counts its own two bytes but not the marker, hence the extra 2: a
        // segment at 2 with length 16 leads on to 20.
        i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
    }
    return -1;
}

// Builds a fresh module for each test while the main window is shared by the suite. Whatever a
// test leaves in that window or in the user folder reaches the next one, so TearDown clears the
// profile folders and a test that changes the window has to put it back itself.
class MeasureModuleTest : public CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // Swallows what the constructor prints. GoogleTest allows one stdout capture at a time, so
        // this one is closed before SetUp returns and a test can start its own.
        testing::internal::CaptureStdout();
        m_pModule = new CMeasureModule(nullptr);
        m_pImage = m_pModule->Image();
        // The expected zooms, centres and grid spacings in the tests are computed from these 600 x
        // 400 pixels; another size changes nearly all of them.
        m_pImage->setFixedSize(600, 400);
        m_pRadar = m_pModule->Radar();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        delete m_pModule;
        // Both removals are needed: a test may leave a folder or, to block the folder, a plain
        // file of the same name. removeRecursively() handles the first and QFile::remove() the
        // second.
        QDir(s_pHome->userFolder() + "Measure Profiles").removeRecursively();
        QFile::remove(s_pHome->userFolder() + "Measure Profiles");
    }
    void ShowModule()
    {
        m_pModule->show();
        // Lets the pending show and resize events run, so that the contents rectangle has its
        // final size before a test computes with it.
        QApplication::processEvents();
        ASSERT_EQ(m_pImage->GetContentsRectF().size(), QSizeF(600, 400));
    }
    void Load(int w, int h)
    {
        // The pixels live in a member because SImageDataRef is given a bare pointer; they stay in
        // place until the next Load or the end of the test.
        m_Picture = MeasureRamp(w, h);
        ASSERT_TRUE(m_pImage->UpdateImageFrom(Helper::SImageDataRef(m_Picture.data(), QSize(w, h))));
        // Back to the whole picture at zoom 1.0, so that a second case in a loop doesn't inherit
        // the zoom and centre of the first.
        m_pImage->SetZoomParamRel(QPointF(0.5, 0.5), 1.0f);
    }
    // A widget position on the shown picture at picture-relative (x, y).
    QPointF At(double x, double y) const
    {
        // Reads the rectangle at the time of the call, so At belongs after Load and before the
        // next zoom. 4000 x 3000 at zoom 1.0 is shown 533.3 x 400 with its left edge at 33.3,
        // which puts (0.25, 0.75) at (166.7, 300).
        const QRectF r = m_pImage->m_RectDisplay;
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    }
    QString ProfileFile(int number) const
    {
        // Folder numbers start at 1 while m_iProfile starts at 0, so the profile selected at the
        // start, index 0, is stored in Profile1.
        return s_pHome->userFolder() + QStringLiteral("Measure Profiles/Profile%1/ReferenceImage.jpg").arg(number);
    }

    // The one pointer the fixture deletes. The image and radar pointers below are borrowed from
    // the module and are dead once TearDown has run.
    CMeasureModule* m_pModule = nullptr;
    MeasureModule::CImage* m_pImage = nullptr;
    MeasureModule::CRadarImage* m_pRadar = nullptr;
    std::vector<unsigned short> m_Picture;
};

// Each step multiplies the zoom by 1.1. Seven steps give 1.9487, far below 75 for the large
// picture; for the small one the fourth step reaches 1.4641 and the fifth would give 1.61, so it
// is held at 1.5.
TEST_F(MeasureModuleTest, SevenZoomInsStopAtTheMaximum)
{
    ShowModule();
    struct SCase
    {
        int w, h;
        float expected;
    };
    // 4000 x 3000: maximum 75; 90 x 60: maximum 10 * 90 / 600 = 1.5
    const SCase cases[] = {{4000, 3000, std::pow(1.1f, 7.0f)}, {90, 60, 1.5f}};
    // The maximum is ten times the one-to-one zoom. 4000 x 3000 is fitted with scale 400 / 3000,
    // so one to one is 7.5 and the maximum 75; 90 x 60 is enlarged by 6.667, so one to one is 0.15
    // and the maximum 1.5.
    for (const SCase& c : cases) {
        Load(c.w, c.h);
        for (int i = 0; i < 7; ++i)
            m_pImage->OnZoomIn();
        EXPECT_NEAR(m_pImage->GetZoom(), c.expected, 1e-4) << c.w;
    }
    // Still the range of the last case, 90 x 60.
    EXPECT_NEAR(m_pImage->GetMaxZoom(), 1.5f, 1e-6);
}

TEST_F(MeasureModuleTest, PictureSmallerThanTheViewStaysCentredAndWhole)
{
    ShowModule();
    Load(3, 2);
    // Ten times one to one would be 10 * 3 / 600 = 0.05 here. The maximum doesn't fall below 1.0,
    // which leaves a range of a single value.
    EXPECT_FLOAT_EQ(m_pImage->GetMaxZoom(), 1.0f);
    m_pImage->OnZoomIn();
    // With the whole picture in view there is no room to move, so the requested centre is brought
    // back to the middle.
    m_pImage->OnSetZoomCenter(QPointF(0.1, 0.9));
    EXPECT_FLOAT_EQ(m_pImage->GetZoom(), 1.0f);
    EXPECT_EQ(m_pImage->GetZoomCenter(), QPointF(0.5, 0.5));
    EXPECT_EQ(m_pImage->GetZoomAreaRel(), QRectF(0.0, 0.0, 1.0, 1.0));
    // 3 x 2 has the same proportions as 600 x 400, so no margin remains on either side.
    EXPECT_EQ(m_pImage->m_RectDisplay, QRectF(0.0, 0.0, 600.0, 400.0));
}

TEST_F(MeasureModuleTest, NoPictureHasNoZoomRange)
{
    ShowModule();
    // no series: the result source is empty
    EXPECT_FALSE(m_pImage->UpdateImage());
    // The maximum of 0 lies below the usual zoom of 1.0, so the range is turned round. The calls
    // below have to cope with that, and the test limits the resulting zoom to 0..1 without fixing
    // its value.
    EXPECT_FLOAT_EQ(m_pImage->GetMaxZoom(), 0.0f);
    m_pImage->OnZoomIn();
    m_pImage->SetZoomRel(1.0f);
    EXPECT_GE(m_pImage->GetZoom(), 0.0f);
    EXPECT_LE(m_pImage->GetZoom(), 1.0f);
    EXPECT_EQ(m_pImage->GetZoomAreaRel(), QRectF(0.0, 0.0, 0.0, 0.0));
    // A relative position within an empty range has to come out as 0 and not as NaN or infinity.
    EXPECT_FLOAT_EQ(m_pImage->GetZoomRel(), 0.0f);
}

TEST_F(MeasureModuleTest, ZoomSlotsWaitForTheViewButTheSliderPositionDoesNot)
{
    // ShowModule is left out on purpose: the zoom slots do nothing while the view is hidden,
    // whereas SetZoomRel takes effect at once.
    Load(4000, 3000);
    ASSERT_FALSE(m_pImage->isVisible());
    m_pImage->OnZoomIn();
    m_pImage->OnZoom1To1();
    EXPECT_FLOAT_EQ(m_pImage->GetZoom(), 1.0f);
    // Attached after the load and the two slots, so that the count of 1 belongs to SetZoomRel
    // alone.
    QSignalSpy spy(m_pImage, &MeasureModule::CImage::SigUpdate);
    m_pImage->SetZoomRel(0.5f);
    // The slider position works on a logarithmic scale: the middle of 1..75 is the square root of
    // 75, about 8.66, and not 38.
    EXPECT_NEAR(m_pImage->GetZoom(), std::sqrt(75.0f), 1e-3);
    EXPECT_NEAR(m_pImage->GetZoomRel(), 0.5f, 1e-5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 0u);
}

TEST_F(MeasureModuleTest, DoubleClickZoomsToOneToOneAroundThePointAndBack)
{
    ShowModule();
    struct SCase
    {
        QPointF pick, centre;
    };
    // 4000 x 3000 at 7.5: the centre ranges over 0.075..0.925 and 0.0667..0.9333
    const SCase cases[] = {{QPointF(0.25, 0.75), QPointF(0.25, 0.75)},
                           {QPointF(0.01, 0.99), QPointF(300.0 / 4000.0, 1.0 - 200.0 / 3000.0)}};
    // At 7.5 the view shows 600 x 400 picture pixels, and the centre must stay half of that away
    // from each edge. The first pick is inside this range and is kept; the second, (0.01, 0.99),
    // is pulled to 300 / 4000 = 0.075 and 1 - 200 / 3000 = 0.9333.
    for (const SCase& c : cases) {
        Load(4000, 3000);
        // At has to be evaluated while the picture is still at zoom 1.0; after the double click
        // the display rectangle is a different one.
        m_pImage->OnDoubleClick(At(c.pick.x(), c.pick.y()));
        EXPECT_FLOAT_EQ(m_pImage->GetZoom(), m_pImage->GetZoom1To1(1.0f));
        EXPECT_FLOAT_EQ(m_pImage->GetZoom(), 7.5f);
        // The tolerance is about one screen pixel of the fitted picture, 1 / 533 = 0.0019.
        EXPECT_NEAR(m_pImage->GetZoomCenter().x(), c.centre.x(), 2e-3);
        EXPECT_NEAR(m_pImage->GetZoomCenter().y(), c.centre.y(), 2e-3);
        // one picture pixel per screen pixel
        EXPECT_NEAR(m_pImage->m_fDisplayScale, 1.0f, 1e-3);
        // The way back doesn't depend on the point: a double click at any zoom other than the
        // start one is tested here with the middle of the view.
        m_pImage->OnDoubleClick(QPointF(300, 200));
        EXPECT_FLOAT_EQ(m_pImage->GetZoom(), 1.0f);
        // at zoom 1.0 the whole picture fits, so the centre is the middle again
        EXPECT_EQ(m_pImage->GetZoomCenter(), QPointF(0.5, 0.5));
    }
    // beside the picture (533 x 400 centred in 600 x 400)
    m_pImage->OnDoubleClick(QPointF(5, 200));
    // The picture begins at x = 33, so x = 5 hits the margin and the zoom stays as it was.
    EXPECT_FLOAT_EQ(m_pImage->GetZoom(), 1.0f);
}

TEST_F(MeasureModuleTest, ElementButtonsAddLinesAndTheLengthShowsTheSelectedOne)
{
    ShowModule();
    Load(400, 400);
    QSignalSpy spy(m_pModule->m_pMeasureControls, &MeasureModule::CMeasureControls::SigUpdate);
    testing::internal::CaptureStdout();
    // The valid element indices are 0 to 4. An index on either side of them is logged but adds no
    // element and sends no signal.
    m_pModule->m_pMeasureControls->OnElement(5);
    m_pModule->m_pMeasureControls->OnElement(-1);
    EXPECT_EQ(m_pImage->m_Elements.size(), 0);
    EXPECT_EQ(spy.count(), 0);
    m_pModule->m_pMeasureControls->OnElement(0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("MeasureModule::CMeasureControls::OnElement -> Element: 5\n"), std::string::npos);
    // Shows that the signal's value reaches the module's OnUpdate unchanged through the
    // connection.
    EXPECT_NE(log.find("CMeasureModule;:OnUpdate(): 3\n"), std::string::npos);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 3u);
    ASSERT_EQ(m_pImage->m_Elements.size(), 1);
    // This reference points into the element storage, which may move when it grows. It is
    // therefore not used after further elements are added; the later checks index the storage
    // afresh.
    const MeasureModule::CElement& e = m_pImage->m_Elements[0];
    EXPECT_EQ(e.m_iKind, 1);
    EXPECT_EQ(e.m_pImage, m_pImage);
    EXPECT_EQ(e.m_Points[0].m_PntPosRel, QPointF(0.25, 0.25));
    EXPECT_EQ(e.m_Points[1].m_PntPosRel, QPointF(0.75, 0.75));
    EXPECT_FALSE(e.IsSelected());
    // Kind 0 stands for no element: GetSelectedElement hands back an empty one when nothing is
    // selected, and the length read-out then shows 0.
    EXPECT_EQ(m_pImage->GetSelectedElement().m_iKind, 0);
    EXPECT_DOUBLE_EQ(m_pModule->m_pTopControls->m_pLengthSpinBox->value(), 0.0);

    // One selected end point is enough to make its line the selected element.
    m_pImage->m_Elements[0].m_Points[1].m_bSelected = true;
    // Writing the field directly sends no signal, so the update is called by hand. The line runs
    // from 0.25 to 0.75 in both directions: sqrt(0.5 * 0.5 + 0.5 * 0.5) = 0.7071.
    m_pModule->OnUpdate(0);
    EXPECT_NEAR(m_pModule->m_pTopControls->m_pLengthSpinBox->value(), 0.7071, 1e-4);
    // the storage grows past its inline room and keeps the elements
    for (int i = 0; i < 6; ++i)
        m_pModule->m_pMeasureControls->OnElement(i % 5);
    // One line from before and six new ones. The checks that follow look at the first and the
    // last, so that both moved and newly written elements are covered, selection mark included.
    EXPECT_EQ(m_pImage->m_Elements.size(), 7);
    EXPECT_TRUE(m_pImage->m_Elements[0].m_Points[1].m_bSelected);
    EXPECT_EQ(m_pImage->m_Elements[6].m_Points[1].m_PntPosRel, QPointF(0.75, 0.75));
}

TEST_F(MeasureModuleTest, GridSpacingFollowsTheGridSize)
{
    ShowModule();
    Load(4000, 3000);
    struct SCase
    {
        float sizeRel;
        int pixels;
    };
    // contents 600 x 400: spacing between 6 and 80 picture pixels
    const SCase cases[] = {{0.0f, 25}, {1.0f, 80}};
    for (const SCase& c : cases) {
        m_pModule->m_pRadarControls->m_pGridSizeSlider->SetValueRel(c.sizeRel, true);
        // The slot takes the slider's value over into m_fGridSizeRel and from there the image gets
        // its new spacing.
        m_pModule->m_pRadarControls->OnGridSize();
        EXPECT_FLOAT_EQ(m_pModule->m_pRadarControls->m_fGridSizeRel, c.sizeRel);
        // m_fGridSpacing is in widget pixels; dividing by the display scale turns it into picture
        // pixels. At 0.1333 the largest spacing of 80 picture pixels is 10.67 on the widget.
        EXPECT_NEAR(m_pImage->m_fGridSpacing / m_pImage->m_fDisplayScale, float(c.pixels), 1e-3) << c.sizeRel;
        // The relative spacing refers to the contents rectangle and not to the shown picture:
        // 10.67 gives 0.0178 of the 600 across and 0.0267 of the 400 down.
        EXPECT_NEAR(m_pImage->m_PntGridSpacingRel.x(), m_pImage->m_fGridSpacing / 600.0, 1e-6);
        EXPECT_NEAR(m_pImage->m_PntGridSpacingRel.y(), m_pImage->m_fGridSpacing / 400.0, 1e-6);
    }
}

TEST_F(MeasureModuleTest, GridTypeAcceptsOnlyItsThreeEntries)
{
    MeasureModule::CRadarControls* radar = m_pModule->m_pRadarControls;
    QSignalSpy spy(radar, &MeasureModule::CRadarControls::SigUpdate);
    testing::internal::CaptureStdout();
    radar->OnGridSelected(2);
    // Both wrong indices leave the type at 2 and send nothing, so the two signals counted below
    // come from the accepted index and from OnGridOnly. The log line is still written for the
    // refused 3.
    radar->OnGridSelected(3);
    radar->OnGridSelected(-1);
    radar->OnGridOnly(true);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(radar->m_iGridType, 2);
    EXPECT_TRUE(radar->m_bGridOnly);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_NE(log.find("MeasureModule::OnGridSelected(): 3\n"), std::string::npos);
    EXPECT_NE(log.find("MeasureModule::CRadarControls::OnGridOnly(): 1\n"), std::string::npos);
    // Carries the stored state into the widgets; the slots were called directly, so the combo box
    // and the check box haven't been operated.
    radar->UpdateControls();
    EXPECT_EQ(radar->m_pGridComboBox->currentIndex(), 2);
    EXPECT_TRUE(radar->m_pGridOnlyCheckBox->isChecked());
}

TEST_F(MeasureModuleTest, OverviewOfAThinPictureKeepsTheOldOneWithoutAThrow)
{
    ShowModule();
    std::vector<unsigned short> wide = MeasureRamp(400, 300);
    ASSERT_TRUE(m_pRadar->UpdateImageFrom(Helper::SImageDataRef(wide.data(), QSize(400, 300))));
    const QSize before = m_pRadar->m_Image.size();
    EXPECT_GT(before.width(), 0);
    std::vector<unsigned short> thin = MeasureRamp(4000, 1);
    // Starts as true so that the check for false also fails if the call throws before it can
    // assign a value.
    bool result = true;
    EXPECT_NO_THROW(result = m_pRadar->UpdateImageFrom(Helper::SImageDataRef(thin.data(), QSize(4000, 1))));
    EXPECT_FALSE(result);
    // A refused picture must leave the former overview untouched, neither cleared nor half
    // replaced.
    EXPECT_EQ(m_pRadar->m_Image.size(), before);
    // the image view takes it, and a whole update runs through
    EXPECT_TRUE(m_pImage->UpdateImageFrom(Helper::SImageDataRef(thin.data(), QSize(4000, 1))));
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(m_pModule->OnUpdate(15));
    testing::internal::GetCapturedStdout();
    std::vector<unsigned short> tiny = MeasureRamp(3, 2);
    EXPECT_TRUE(m_pRadar->UpdateImageFrom(Helper::SImageDataRef(tiny.data(), QSize(3, 2))));
    // The overview is scaled to whole pixels, so its proportions can miss 3 : 2 by a little.
    EXPECT_NEAR(double(m_pRadar->m_Image.width()) / m_pRadar->m_Image.height(), 1.5, 0.01);
}

TEST_F(MeasureModuleTest, ProfileFoldersLieInTheUserFolder)
{
    EXPECT_EQ(CMeasureModule::GetProfilesFolder(), s_pHome->userFolder() + "Measure Profiles/");
    EXPECT_TRUE(CMeasureModule::GetProfileFolder(-1).isEmpty());
    // Asking for the path also creates the folder, as the isDir check below shows. Unlike the
    // profiles folder, the returned path has no slash at its end.
    const QString folder = CMeasureModule::GetProfileFolder(3);
    EXPECT_EQ(folder, s_pHome->userFolder() + "Measure Profiles/Profile3");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // a file in the way of the profiles folder: no path, a log line
    QDir(s_pHome->userFolder() + "Measure Profiles").removeRecursively();
    // A plain file with the folder's name makes creating the folder impossible, whatever rights
    // the test runs with.
    QFile blocker(s_pHome->userFolder() + "Measure Profiles");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CMeasureModule::GetProfileFolder(4).isEmpty());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot create"), std::string::npos);
}

TEST_F(MeasureModuleTest, ValidProfileStoresTheReferenceImageAtQuality20)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/source.png";
    ASSERT_TRUE(WriteGreyPhoto(source, 160, 120, [](int x, int y) { return (x * 3 + y) % 256; }, FIF_PNG));
    testing::internal::CaptureStdout();
    // Loading does two things: it fills the reference buffer and writes a JPEG copy into the
    // folder of the current profile.
    const bool loaded = m_pImage->LoadReferenceImage(source, false);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    EXPECT_NE(log.find("MeasureModule::CImage::LoadReferenceImage(): " + source.toStdString()), std::string::npos);
    EXPECT_EQ(m_pImage->m_ReferenceBuffer.GetSize(), QSize(160, 120));
    QFile file(ProfileFile(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    ASSERT_GT(jpeg.size(), 0);
    // libjpeg's base luminance table starts with 16; quality 20 scales it by 2.5
    EXPECT_EQ(MeasureFirstQuantValue(jpeg), 40);
    FIBITMAP* back = TestSupport::LoadDecoded(FIF_JPEG, QFile::encodeName(ProfileFile(1)).constData(), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(back), 160u);
    EXPECT_EQ(FreeImage_GetHeight(back), 120u);
    FreeImage_Unload(back);

    // shown in reference mode from the profile's folder
    m_pModule->m_pTopControls->m_bShowReferenceImage = true;
    // Empties the buffer, so the picture below can come only from the stored JPEG and not from
    // memory.
    m_pImage->m_ReferenceBuffer.Destroy();
    const Helper::SImageDataRef ref = m_pImage->GetReferenceImage();
    ASSERT_TRUE(ref.IsValid());
    EXPECT_EQ(ref.m_Size, QSize(160, 120));
    // There is no series in this test and hence no result to show; the update can succeed only by
    // taking the reference image.
    EXPECT_TRUE(m_pImage->UpdateImage());
    EXPECT_EQ(m_pImage->m_Image.size(), QSize(160, 120));
}

TEST_F(MeasureModuleTest, InvalidProfileStoresNothing)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/source.png";
    ASSERT_TRUE(WriteGreyPhoto(source, 64, 48, [](int x, int) { return x; }, FIF_PNG));
    MeasureModule::CTopControls* top = m_pModule->m_pTopControls;
    // Three reasons for a refusal are tried in turn: a profile marked invalid, a valid one without
    // a reference name, and an index outside the list.
    top->m_Profiles[0].bValid = 0;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_pImage->LoadReferenceImage(source, false));
    // Valid again, so that the empty name alone is the reason for the next refusal.
    top->m_Profiles[0].bValid = 1;
    top->m_Profiles[0].strReference.clear();
    EXPECT_FALSE(m_pImage->LoadReferenceImage(source, false));
    // an index beside the list falls back to the empty default profile
    top->m_iProfile = 9;
    EXPECT_FALSE(m_pImage->LoadReferenceImage(source, false));
    EXPECT_EQ(top->GetCurrentProfile().bValid, 0);
    testing::internal::GetCapturedStdout();
    // Checked once at the end: none of the three calls may have written a file for the first
    // profile.
    EXPECT_FALSE(QFileInfo::exists(ProfileFile(1)));
}

TEST_F(MeasureModuleTest, HostileReferenceFilesAreRefused)
{
    QTemporaryDir dir;
    const QString good = dir.path() + "/good.jpg";
    ASSERT_TRUE(WriteGreyPhoto(good, 320, 240, [](int x, int y) { return x ^ y; }, FIF_JPEG));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // a BMP header claiming 60000 x 60000 pixels of 24 bits over 54 bytes
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    // Writes a value low byte first, as BMP wants it, whatever the byte order of the machine:
    // 60000 is 0xEA60 and becomes 60 EA 00 00.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            huge[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // File size and pixel offset are both 54, so the headers are consistent and the file simply
    // ends where the pixels should begin. The claimed picture would need 60000 * 60000 * 3 bytes,
    // about 10.8 GB.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    // Planes and bits per pixel are 16-bit fields; their high bytes are already zero.
    huge[26] = 1;
    huge[28] = 24;
    // A folder with a picture's name: the path exists but can't be read as a file.
    QDir().mkpath(dir.path() + "/folder.jpg");
    const QString dangling = dir.path() + "/dangling.jpg";
    // Asserted because without the link this case would be the same as the missing file.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path() + "/gone.jpg").constData(), QFile::encodeName(dangling).constData()),
              0);
    const QString cases[] = {write("truncated.jpg", goodBytes.left(300)), write("empty.jpg", QByteArray()),
                             write("huge.bmp", huge), dir.path() + "/folder.jpg", dangling,
                             dir.path() + "/missing.jpg"};
    testing::internal::CaptureStdout();
    for (const QString& path : cases) {
        // Emptied for each path, so the capacity measured below was caused by this path alone.
        m_pImage->m_ReferenceBuffer.Destroy();
        EXPECT_FALSE(m_pImage->LoadReferenceImageOfProfile(path)) << path.toStdString();
        EXPECT_FALSE(m_pImage->LoadReferenceImage(path, false)) << path.toStdString();
        // Refusing isn't enough: the buffer must not have been enlarged to the size a header
        // merely claims.
        EXPECT_LT(m_pImage->m_ReferenceBuffer.GetCapacity(), 1000000u) << path.toStdString();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(QFileInfo::exists(ProfileFile(1)));
}

TEST_F(MeasureModuleTest, ProfileSelectionAndReferenceModeDriveTheControls)
{
    MeasureModule::CTopControls* top = m_pModule->m_pTopControls;
    QSignalSpy spy(top, &MeasureModule::CTopControls::SigUpdate);
    testing::internal::CaptureStdout();
    // count() is one past the last entry and -1 is what a combo box reports without a selection.
    // Both are dropped before the log line, the signal and the change of profile.
    top->OnProfileSelected(top->m_pProfileComboBox->count());
    top->OnProfileSelected(-1);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("OnProfileSelected"), std::string::npos);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(top->m_iProfile, 0);

    testing::internal::CaptureStdout();
    top->OnProfileSelected(2);
    // The slot has no argument, so the button gets its state first.
    top->m_pShowReferenceButton->setChecked(true);
    top->OnShowReferenceImage();
    // 12.5 is exact in binary, so the log text and the values compare without rounding. The length
    // belongs to the profile chosen just before, index 2.
    top->OnRefLength(12.5);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("MeasureModule::OnProfileSelected() -> Index: 2\n"), std::string::npos);
    EXPECT_NE(log.find("CTopControls::OnRefLengthFPS(): 12.5\n"), std::string::npos);
    EXPECT_NE(log.find("CMeasureModule;:OnUpdate(): 15\n"), std::string::npos);
    EXPECT_EQ(top->m_iProfile, 2);
    EXPECT_FLOAT_EQ(top->m_Profiles[2].fRefLength, 12.5f);
    EXPECT_TRUE(top->m_bShowReferenceImage);
    // In reference mode the reference length is open for input, while the measured length and the
    // element buttons are locked.
    EXPECT_TRUE(top->m_pRefLengthSpinBox->isEnabled());
    EXPECT_FALSE(top->m_pLengthSpinBox->isEnabled());
    EXPECT_DOUBLE_EQ(top->m_pRefLengthSpinBox->value(), 12.5);
    for (GUI::CPushButton* button : m_pModule->m_pMeasureControls->m_pElementButtons)
        EXPECT_FALSE(button->isEnabled());
    // each mode keeps its own zoom
    EXPECT_EQ(m_pImage->Mode(), 1);
    // Changes the zoom of mode 0 while mode 1 is active; GetZoom reads the entry of the active
    // mode and still gives 1.0.
    m_pImage->m_fZoom[0] = 3.0f;
    EXPECT_FLOAT_EQ(m_pImage->GetZoom(), 1.0f);
}

// A series whose result the post-processing shows: the views take the
// post-processed picture; a missing reference image stays missing.
TEST_F(MeasureModuleTest, ResultOfASeriesIsShownAndAMissingReferenceIsNoBlackPicture)
{
    constexpr int kW = 600, kH = 500;   // the smallest photographs a series admits
    HDRMainWindow& win = w();
    // The preview mode is a global setting that outlives this test; it is set back further down
    // together with the window's pointers.
    ExposureServices::SetPreviewMode(false);
    MP_UI_SetPreviewMegapixels(0.01f);
    MP_UI_SetBatchMode(0);
    auto* series = new CExposureSeries();
    for (int i = 0; i < 3; ++i) {
        SExp e;
        e.strFilePath = QStringLiteral("/photos/measure_%1.tif").arg(i + 1);
        e.pBitmap = TestBitmaps::Gradient(kW, kH, i * 3000);
        series->AddExposure(e);
    }
    series->SelectMiddleMaster();
    ASSERT_TRUE(series->Allocate()) << series->m_iWidth << " x " << series->m_iHeight << ", "
                                    << series->m_vExposures.size();
    for (size_t k = 0; k < size_t(kW) * kH * 3; ++k)
        series->m_pImage[k] = uint16_t((k * 37) % 65536);
    // The shared window now points to a series created here and to a setting on this function's
    // stack. Both pointers must be cleared before the test ends, or a later test would use freed
    // memory.
    win.m_pExposureSeries = series;
    CPostProcessing setting;
    win.m_pCurrentPostProcessing = &setting;
    ASSERT_TRUE(SetPostProcessingImage(series->m_pImage, kW, kH, kW, kH, false));
    win.updateDockWidgets(4);
    int rw = 0, rh = 0;
    const unsigned short* result = win.getPostProcessedImage(&rw, &rh);

    ShowModule();
    testing::internal::CaptureStdout();
    m_pModule->OnUpdate(15);
    // Kept as a value now, because the switch to reference mode below changes what GetZoomAreaRel
    // reports on.
    const QRectF resultArea = m_pImage->GetZoomAreaRel();
    const bool missing = m_pImage->LoadReferenceImageOfProfile(s_pHome->userFolder() + "nothing/ReferenceImage.jpg");
    m_pModule->m_pTopControls->m_bShowReferenceImage = true;
    // Without a reference image the update has to fail and leave the result in the view, which the
    // size and pixel checks at the end confirm.
    const bool referenceShown = m_pImage->UpdateImage();
    const std::string log = testing::internal::GetCapturedStdout();
    // the result's pixels, read before the images are released below
    std::vector<unsigned short> resultPixels;
    if (result)
        resultPixels.assign(result, result + size_t(rw) * rh * 3);

    // Everything is put back before the first assertion on the results: a failing ASSERT leaves
    // the function at once and would skip the clean-up.
    win.updateDockWidgets(1);
    win.m_pCurrentPostProcessing = nullptr;
    win.m_pExposureSeries = nullptr;
    delete series;
    ReleasePostProcessingImages();
    ExposureServices::SetPreviewMode(true);

    ASSERT_NE(result, nullptr);
    ASSERT_EQ(QSize(rw, rh), QSize(kW, kH));
    EXPECT_NE(log.find("CMeasureModule;:OnUpdate(): 15\n"), std::string::npos);
    ASSERT_EQ(m_pImage->m_Image.size(), QSize(kW, kH));
    // the view shows the result's high bytes
    const QRgb p = m_pImage->m_Image.pixel(7, 3);
    // Three values per pixel: x = 7 in row 3 begins at (3 * 600 + 7) * 3 = 5421. The shift by 8
    // turns 16 bits into the 8 of the view.
    const unsigned short* q = resultPixels.data() + (size_t(3) * kW + 7) * 3;
    EXPECT_EQ(qRed(p), q[0] >> 8);
    EXPECT_EQ(qGreen(p), q[1] >> 8);
    EXPECT_EQ(qBlue(p), q[2] >> 8);
    EXPECT_EQ(resultArea, QRectF(0.0, 0.0, 1.0, 1.0));
    EXPECT_FALSE(m_pRadar->m_Image.isNull());
    EXPECT_EQ(m_pRadar->m_RectZoomAreaRel, QRectF(0.0, 0.0, 1.0, 1.0));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(referenceShown);
}

TEST_F(MeasureModuleTest, CloseAcceptsAndAbortOnlyLogs)
{
    testing::internal::CaptureStdout();
    m_pModule->OnAbort();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CMeasureModule;:OnAbort()\n");
    // Queued before Show(), which returns only after the dialog is closed; the timer then fires
    // inside the dialog's event loop.
    QTimer::singleShot(0, m_pModule, &CMeasureModule::OnClose);
    EXPECT_EQ(m_pModule->Show(), GUI::CDialog::eACCEPTED);
}

} // namespace
