/*
 * Drives the dock that lists the images of an exposure series as boxes, using the main window and
 * generated photographs. Data flows both ways: updateExposureList brings the boxes in line with
 * the series, while clicks, keys and the wheel on a box change the series or send signals. A
 * direct change to the series therefore needs a list update before the boxes show it. Window and
 * boxes outlive a test, so the fixture resets colours, list, preset and paint buffer around each
 * one, and Load clears the call counts that the fusion checks rely on.
 */
#include "tests/gui/shell/calc_fixture.h"

#include "engine/runtime/mp_memory.h"
#include "gui/docks/hdr_exposure_groupbox.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_combobox.h"
#include "model/project.h"
#include "tests/support/tool_window_runs.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using TestSupport::AnswerNextMessageBox;
using TestSupport::CCalcWindowTest;

class ExposureDock : public CCalcWindowTest
{
protected:
    // Size of the generated frames. It bounds the brightness ramp in Load: the largest x + y is
    // 319 + 239 = 558.
    static constexpr int kFW = 320, kFH = 240;

    void SetUp() override
    {
        // The base class comes first because dock() and window() are used right after it. The
        // boxes keep their colours and the selector its preset from the test before, so both are
        // put into a known state here.
        CCalcWindowTest::SetUp();
        HDRMainWindow& w = window();
        dock().clearWeightColors();
        dock().ResetPresetToIndex(1);
        w.m_pExposureSeriesDock->updateExposureList(nullptr, false);
    }
    void TearDown() override
    {
        // The dock lets go of the series while the window is still set up, hence before the base
        // class tears down. The stored transfer action is dropped too, or it would answer a
        // transfer window in a later test.
        dock().clearWeightColors();
        dock().updateExposureList(nullptr, false);
        MP_UI_ClearPaintBuffer();
        TestSupport::CTransferAnswer::Instance().m_fnAction = nullptr;
        CCalcWindowTest::TearDown();
    }
    static HDRExposureDockWidget& dock() { return *window().m_pExposureSeriesDock; }
    // Closes the painter's transfer window of the next hand-over without a
    // choice once it shows; the flag tells whether it did.
    static std::shared_ptr<bool> CloseNextTransfer()
    {
        // Shared ownership, because the action stored in the answer object and the calling test
        // both need the flag after this function has returned.
        auto shown = std::make_shared<bool>(false);
        SelectivePainterTransfer::CTransfer* transfer = window().m_pSelectivePainter->GetTransfer();
        TestSupport::CTransferAnswer& answer = TestSupport::CTransferAnswer::Instance();
        // Taking the filter off before installing it leaves it installed once and puts it first in
        // line, since Qt asks the filter installed last first.
        transfer->removeEventFilter(&answer);
        transfer->installEventFilter(&answer);
        answer.m_fnAction = [shown](SelectivePainterTransfer::CTransfer* t) {
            *shown = true;
            t->PageControls()->CloseButton()->click();
        };
        return shown;
    }
    static HDRExposureGroupBox& box(int i) { return *dock().groupBox(i); }
    // A click on a part the box draws itself.
    static void Click(int i, const CExposureBoxPart* part)
    {
        // A part without an area has no point to click. The assertion leaves only this helper, so
        // the test itself runs on without the click.
        ASSERT_FALSE(part->geometry().isEmpty());
        // The part is no widget of its own: its geometry is in the box's coordinates and the click
        // goes to the box, which has to find the part under the pointer.
        QTest::mouseClick(&box(i), Qt::LeftButton, Qt::NoModifier, part->geometry().center());
    }

    // n 16-bit TIFF photographs of rising brightness loaded as the series.
    CExposureSeries* Load(int n)
    {
        // EXPECT is used throughout because a fatal assertion cannot return from a function with a
        // result. Callers check the returned series for null instead.
        EXPECT_TRUE(m_Dir.isValid());
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            paths << m_Dir.filePath(QStringLiteral("frame_%1.tif").arg(i));
            FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, kFW, kFH);
            for (int y = 0; y < kFH; ++y) {
                auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
                // A diagonal grey ramp, 6000 brighter with each frame. The brightest pixel of
                // frame 2 is 558 * 40 + 2 * 6000 = 34320. Up to eight frames stay below the limit
                // (22320 + 42000 = 64320); from the ninth on the brightest pixels are cut off at
                // 65535.
                for (int x = 0; x < kFW; ++x)
                    line[x].red = line[x].green = line[x].blue =
                        uint16_t(std::min(65535, (x + y) * 40 + i * 6000));
            }
            EXPECT_TRUE(FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(paths.back()).constData(), TIFF_NONE));
            FreeImage_Unload(bmp);
        }
        // Whatever loading prints is captured and thrown away. Every capture needs its matching
        // GetCapturedStdout before the next one may start.
        testing::internal::CaptureStdout();
        window().loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        CExposureSeries* s = window().m_pExposureSeries;
        EXPECT_NE(s, nullptr);
        if (s) {
            EXPECT_EQ(int(s->m_vExposures.size()), n);
        }
        // Drops what was counted while loading, so that the tests' checks on Calls(kFusion) speak
        // only of their own actions.
        TestSupport::DispatchCounts().clear();
        return s;
    }
    // Colour marks of the first n boxes: 0 is red, 1 green, 2 blue and -1 none.
    static std::vector<int> Colours(int n)
    {
        std::vector<int> c;
        for (int i = 0; i < n; ++i)
            c.push_back(box(i).weightColor());
        return c;
    }
    // Holds the generated photographs and project files. GoogleTest makes a new fixture object for
    // each test, so every test has its own directory, which is deleted with the object.
    QTemporaryDir m_Dir;
};

TEST_F(ExposureDock, TheBoxesAreMadeWhenAskedForAndAListCreatesNoWidgets)
{
    for (int i : {0, 1, 1999})
        ASSERT_NE(dock().groupBox(i), nullptr);
    // Valid indexes run from 0 to 1999. One past the end gives null, and a widget that is not a
    // box gives the index -1.
    EXPECT_EQ(dock().groupBox(2000), nullptr);
    EXPECT_EQ(dock().indexOfGroupBox(&box(1234)), 1234);
    EXPECT_EQ(dock().indexOfGroupBox(&dock()), -1);
    // a box is one widget drawing its controls
    for (int i : {0, 1000, 1999})
        EXPECT_TRUE(box(i).findChildren<QWidget*>().isEmpty()) << i;
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // showing, growing and refreshing a list makes no widget
    const qsizetype widgets = QApplication::allWidgets().size();
    dock().updateExposureList(s, false);
    // Repeating pointers already in the series makes it longer without loading more files. The
    // resize(3) further down removes the repeats, so each image is in the series once again when
    // the test ends.
    s->m_vExposures.append(s->m_vExposures[0]);
    s->m_vExposures.append(s->m_vExposures[1]);
    dock().updateExposureList(s, false);
    dock().updateExposureList(s, true);
    s->m_vExposures.resize(3);
    dock().updateExposureList(s, false);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    // the boxes in use are in the dock, in order
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(dock().isAncestorOf(&box(i))) << i;
}

TEST_F(ExposureDock, ThreeImagesShowThreeBoxesAndTheAddEntry)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    const int h = box(0).height();
    dock().updateExposureList(s, false);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(box(i).isHidden());
        EXPECT_EQ(box(i).exposure(), s->m_vExposures[i]);
        EXPECT_TRUE(box(i).isCheckable());
        EXPECT_TRUE(box(i).title().endsWith(s->m_vExposures[i]->GetFileName()));
        EXPECT_FALSE(box(i).m_pImageLabel->pixmap().isNull());
        EXPECT_FALSE(box(i).m_pWeightSlider->isHidden());
        EXPECT_TRUE(box(i).m_pSyntheticCheckBox->isHidden());
    }
    // The ends of the list cannot move outwards. Box 2 holds the last image, and the add entry
    // below it does not count as a place to move to.
    EXPECT_FALSE(box(0).m_pUpButton->isEnabled());
    EXPECT_TRUE(box(0).m_pDownButton->isEnabled());
    EXPECT_TRUE(box(2).m_pUpButton->isEnabled());
    EXPECT_FALSE(box(2).m_pDownButton->isEnabled());

    // The add entry sits at the index equal to the number of images, here 3. It is an ordinary box
    // switched to another role, without an exposure and with only its check box part left visible.
    HDRExposureGroupBox& entry = box(3);
    EXPECT_FALSE(entry.isHidden());
    EXPECT_TRUE(entry.isAddImageEntry());
    EXPECT_EQ(entry.exposure(), nullptr);
    EXPECT_FALSE(entry.isCheckable());
    EXPECT_TRUE(entry.title().isEmpty());
    EXPECT_EQ(entry.m_pSyntheticCheckBox->text(), QStringLiteral("Bildebene hinzufügen"));
    EXPECT_FALSE(entry.m_pSyntheticCheckBox->isHidden());
    for (CExposureBoxPart* p : std::initializer_list<CExposureBoxPart*>{
             entry.m_pImageLabel, entry.m_pWeightSlider, entry.m_pUpButton, entry.m_pDeleteButton,
             entry.m_pTransferImageButton})
        EXPECT_TRUE(p->isHidden());
    for (int i : {4, 5, 1000, 1999})
        EXPECT_TRUE(box(i).isHidden()) << i;
    // Three images and the add entry make four.
    EXPECT_EQ(dock().shownGroupBoxes(), 4);
    // the content is at least (h + 20) x 4 high; the title counts the images
    const QWidget* content = dock().groupBox(0)->parentWidget();
    EXPECT_GE(content->height(), (h + 20) * 4);
    dock().setActive(false);
    EXPECT_EQ(dock().windowTitle(), QStringLiteral("Bildsequenz mit 3 Bild(ern)"));

    // a fourth image turns the add entry back into an image box
    s->m_vExposures.append(s->m_vExposures[0]);
    dock().updateExposureList(s, false);
    // The series is back to three images, but the dock has not been told. The checks that follow
    // still see the list of four, with the add entry in box 4, until the next update.
    s->m_vExposures.removeLast();
    EXPECT_FALSE(entry.isAddImageEntry());
    EXPECT_TRUE(entry.m_pSyntheticCheckBox->isHidden());
    EXPECT_FALSE(entry.m_pImageLabel->isHidden());
    EXPECT_FALSE(entry.m_pTransferImageButton->isHidden());
    EXPECT_FALSE(entry.m_pWeightSlider->isHidden());
    EXPECT_TRUE(box(4).isAddImageEntry());
    dock().updateExposureList(s, false);
    EXPECT_TRUE(box(4).isHidden());

    // no series: every box empty and hidden
    dock().updateExposureList(nullptr, false);
    for (int i : {0, 3})
        EXPECT_TRUE(box(i).isHidden()) << i;
    dock().setActive(false);
    EXPECT_EQ(dock().windowTitle(), QStringLiteral("Bildsequenz"));
}

// Shown for weight-map editing, every box keeps its full height below the
// one before it: the captions under a slider are not covered by the next
// box's check box and file name.
TEST_F(ExposureDock, ShownBoxesDoNotOverlap)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // listed while the dock is hidden, then shown by the editing mode
    HDRMainWindow& w = window();
    ASSERT_FALSE(w.m_pExposureSeriesDock->isVisible());
    w.editWeightMapsAct->trigger();
    ASSERT_TRUE(w.editWeightMapsAct->isChecked());
    // Triggering the action only starts the change. The pending show and layout events have to run
    // before visibility and geometry mean anything.
    QApplication::processEvents();
    ASSERT_TRUE(box(0).isVisible());
    QWidget* content = box(0).parentWidget();
    // painted as on the screen (polishes the boxes, the layout follows)
    for (int i = 0; i < 4; ++i)
        box(i).grab();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect r = box(i).geometry();
        // A box squeezed by the layout would fall below its minimum height, and one stretched to
        // fill the dock would exceed it.
        EXPECT_EQ(r.height(), box(i).minimumHeight());
        EXPECT_LE(r.bottom(), content->rect().bottom());
        if (i > 0) {
            // QRect::bottom() is the last row inside the rectangle. A box at top 0 with height 100
            // has bottom 99, so the next one may start at 100 but not at 99.
            EXPECT_GT(r.top(), box(i - 1).geometry().bottom());
        }
        // the slider with its captions lies inside its own box
        const CExposureBoxSlider* slider = box(i).m_pWeightSlider;
        if (!slider->isHidden()) {
            EXPECT_TRUE(box(i).rect().contains(slider->geometry()));
        }
    }
    // The action toggles, so a second trigger leaves the editing mode again for the tests that
    // follow.
    w.editWeightMapsAct->trigger();
}

TEST_F(ExposureDock, NearlyFullSeriesHasNoAddEntry)
{
    CExposureSeries* s = MakeSeries(1, false);
    // One exposure stands in for all entries: filling the series with the same pointer gives up to
    // 2000 images without loading any.
    CExposure* only = s->m_vExposures[0];
    // Hidden, the dock lays nothing out for its nearly 2000 shown boxes.
    dock().hide();
    struct SCase
    {
        int n, shown;
        bool entry1998, hidden1999;
    };
    // The add entry needs a free box and never takes the last one. With 1998 images it is box
    // 1998, making 1999 shown. With 1999 images box 1999 would be free but stays hidden, so the
    // count is again 1999. With 2000 images every box holds an image.
    const SCase cases[] = {{1998, 1999, true, true}, {1999, 1999, false, true}, {2000, 2000, false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.n);
        s->m_vExposures.fill(only, c.n);
        dock().updateExposureList(s, false);
        EXPECT_EQ(dock().shownGroupBoxes(), c.shown);
        EXPECT_EQ(box(1998).isAddImageEntry(), c.entry1998);
        EXPECT_FALSE(box(1999).isAddImageEntry());
        EXPECT_EQ(box(1999).isHidden(), c.hidden1999);
    }
    // Cuts the series back to its single real entry before the dock lets go of it.
    s->m_vExposures.resize(1);
    dock().updateExposureList(nullptr, false);
    dock().show();
}

TEST_F(ExposureDock, ColourFieldClicksHandOutRedGreenBlue)
{
    CExposureSeries* s = Load(5);
    ASSERT_NE(s, nullptr);
    QSignalSpy selected(&dock(), &HDRExposureDockWidget::weightColorSelected);
    auto click = [](int i) { Click(i, box(i).m_pWeightColorLabel); };
    // the colour the field is drawn with
    auto painted = [](int i) {
        // The field is painted by the box itself, so its colour can only be read from a rendered
        // picture of the box, at the middle of the field.
        return box(i).grab().toImage().pixelColor(box(i).m_pWeightColorLabel->geometry().center()).name();
    };
    click(0);
    click(1);
    click(2);
    EXPECT_EQ(Colours(5), (std::vector<int>{0, 1, 2, -1, -1}));
    // all three in use: the fourth takes blue from the third
    click(3);
    // Box 2 held blue and loses it to box 3, while red and green stay where they were. One click
    // changes two boxes here but sends a single signal, which keeps the count at four.
    EXPECT_EQ(Colours(5), (std::vector<int>{0, 1, -1, 2, -1}));
    EXPECT_EQ(selected.count(), 4);
    // a coloured box gives its colour up; the next click gets the first free one
    click(0);
    EXPECT_EQ(Colours(5), (std::vector<int>{-1, 1, -1, 2, -1}));
    click(4);
    // Red is the only free colour after box 0 gave it up, so box 4 receives 0.
    EXPECT_EQ(Colours(5), (std::vector<int>{-1, 1, -1, 2, 0}));
    EXPECT_EQ(painted(4), QStringLiteral("#ff0000"));
    EXPECT_EQ(painted(1), QStringLiteral("#00ff00"));
    EXPECT_EQ(painted(3), QStringLiteral("#0000ff"));
    EXPECT_EQ(painted(0), box(0).palette().color(QPalette::Base).name());
    EXPECT_EQ(dock().getWeightColorExposure(0), s->m_vExposures[4]);
    EXPECT_EQ(dock().getWeightColorExposure(1), s->m_vExposures[1]);
    // two boxes with one colour (set directly): the lowest one counts
    box(2).setWeightColor(1);
    EXPECT_EQ(dock().getWeightColorExposure(1), s->m_vExposures[1]);
    // With box 1 unmarked, box 2 is the only one left with colour 1, and the lookup moves on to
    // its image.
    box(1).setWeightColor(-1);
    EXPECT_EQ(dock().getWeightColorExposure(1), s->m_vExposures[2]);
    dock().clearWeightColors();
    // A colour nobody holds has no exposure, and neither has -1, although every box now carries
    // that value.
    for (int c : {0, 1, 2, -1})
        EXPECT_EQ(dock().getWeightColorExposure(c), nullptr) << c;
}

TEST_F(ExposureDock, DefaultColoursAroundTheMaster)
{
    CExposureSeries* s = Load(5);
    ASSERT_NE(s, nullptr);
    struct SCase
    {
        const char* name;
        int master;
        std::vector<bool> active;
        std::vector<int> colours;
    };
    // Green goes to the active image nearest the master, red to the next active one before it and
    // blue to the next one after it. With master 2 switched off, images 1 and 3 are equally near;
    // the lower one wins, so 0, 1 and 3 become red, green and blue. With a single active image
    // only green is given, and without a master nothing is.
    const SCase cases[] = {
        {"all active", 2, {true, true, true, true, true}, {-1, 0, 1, 2, -1}},
        {"master off, tie takes the lower", 2, {true, true, false, true, true}, {0, 1, -1, 2, -1}},
        {"gaps are skipped", 2, {true, false, true, false, true}, {0, -1, 1, -1, 2}},
        {"one active image", 2, {false, false, false, true, false}, {-1, -1, -1, 1, -1}},
        {"no master", -1, {true, true, true, true, true}, {-1, -1, -1, -1, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        box(4).setWeightColor(2);   // stale marks go first
        for (int i = 0; i < 5; ++i) {
            // Only the flags change here and m_pMaster keeps the value from loading, so the
            // expected colours follow from m_bMaster alone.
            s->m_vExposures[i]->m_bMaster = i == c.master;
            s->m_vExposures[i]->m_bActive = c.active[size_t(i)];
        }
        dock().assignDefaultWeightColors();
        EXPECT_EQ(Colours(5), c.colours);
    }
}

TEST_F(ExposureDock, TheLastActiveImageStays)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // Leaves image 0 as the only active one. The list update then brings the ticks of the boxes in
    // line with the flags.
    for (int i : {1, 2})
        s->m_vExposures[i]->m_bActive = false;
    dock().updateExposureList(s, false);
    QSignalSpy activate(&box(0), &HDRExposureGroupBox::activateExposure);
    QSignalSpy removed(&box(0), &HDRExposureGroupBox::deleteExposure);
    ASSERT_TRUE(box(0).isChecked());
    box(0).setFocus();
    // Space would untick the focused box. As this is the last active image the tick stays, no
    // signal goes out and the flag in the series is untouched.
    QTest::keyClick(&box(0), Qt::Key_Space);
    EXPECT_TRUE(box(0).isChecked());
    EXPECT_EQ(activate.count(), 0);
    EXPECT_TRUE(s->m_vExposures[0]->m_bActive);

    // delete with one active image: the notice, nothing deleted, from any box
    for (int i : {0, 2}) {
        QString text;
        int shown = 0;
        // The answer has to be in place before deleteClicked, because a modal message box would
        // otherwise hold the test there.
        AnswerNextMessageBox(&text, &shown);
        QSignalSpy spy(&box(i), &HDRExposureGroupBox::deleteExposure);
        box(i).deleteClicked();
        EXPECT_EQ(shown, 1) << i;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Dieses Bild kann nicht gelöscht werden")));
        // Box 2 is refused as well although its own image is inactive: what counts is how many
        // images are active, not which box asks.
        EXPECT_EQ(spy.count(), 0);
    }
    EXPECT_EQ(s->m_vExposures.size(), 3);

    // with two active images both go through
    s->m_vExposures[2]->m_bActive = true;
    dock().updateExposureList(s, false);
    box(2).setFocus();
    QTest::keyClick(&box(2), Qt::Key_Space);
    EXPECT_FALSE(s->m_vExposures[2]->m_bActive);
    EXPECT_FALSE(box(2).m_pWeightSlider->isEnabled());
    // Sets the flag straight in the series, so images 0 and 2 are active again and the delete from
    // box 0 is let through.
    s->m_vExposures[2]->m_bActive = true;
    box(0).deleteClicked();
    // This spy has watched box 0 from the start, so a count of 1 also shows that the refused
    // delete sent nothing.
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(ExposureDock, MasterTitleSelectionAndSliders)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // Values whose slider positions are checked below. The weight is shown in percent, so 0.5
    // becomes 50 and 0.25 becomes 25. The exposure value has another scale: 0.5 is position 0 and
    // 1.0 is position 100.
    s->m_vExposures[0]->m_fGlobalWeight = 0.5f;
    s->m_vExposures[0]->m_fExposureValue = 0.5f;
    s->m_vExposures[1]->m_fGlobalWeight = 0.25f;
    s->m_vExposures[1]->m_fExposureValue = 1.0f;
    // Loading chose the master, so its index is looked up. The other image is 0 or 1, whichever is
    // not the master.
    const int master = int(s->m_vExposures.indexOf(s->m_pMaster));
    ASSERT_GE(master, 0);
    const int other = master == 0 ? 1 : 0;
    // Selecting by the member alone changes nothing on the screen; the list update below shows or
    // hides the extra controls.
    box(master).m_bSelected = true;
    box(other).m_bSelected = true;
    dock().updateExposureList(s, false);
    EXPECT_TRUE(box(master).title().startsWith(QStringLiteral("* ")));
    EXPECT_FALSE(box(other).title().startsWith(QStringLiteral("* ")));
    EXPECT_FALSE(box(master).m_pMasterLabel->isHidden());
    // A selected master shows its master label and no delete button; any other selected image
    // shows the button and no label.
    EXPECT_TRUE(box(master).m_pDeleteButton->isHidden());
    EXPECT_TRUE(box(other).m_pMasterLabel->isHidden());
    EXPECT_FALSE(box(other).m_pDeleteButton->isHidden());
    EXPECT_FALSE(box(other).m_pExposureValueSlider->isHidden());
    EXPECT_EQ(box(0).m_pWeightSlider->value(), 50);
    EXPECT_EQ(box(0).m_pExposureValueSlider->value(), 0);
    EXPECT_EQ(box(1).m_pWeightSlider->value(), 25);
    EXPECT_EQ(box(1).m_pExposureValueSlider->value(), 100);
    // unselected: the extra controls go
    dock().ClearAllSelectedExposureDockStates(s);
    dock().updateExposureList(s, false);
    EXPECT_TRUE(box(master).m_pMasterLabel->isHidden());
    EXPECT_TRUE(box(other).m_pDeleteButton->isHidden());
    EXPECT_TRUE(box(other).m_pExposureValueSlider->isHidden());
}

TEST_F(ExposureDock, ThumbnailClicksOpenTheImageAndReturn)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    HDRMainWindow& w = window();
    // The first click on the thumbnail opens the image and selects its box, a second click on the
    // same one closes it again and takes the selection back.
    Click(1, box(1).m_pImageLabel);
    EXPECT_EQ(w.m_pShownExposure, s->m_vExposures[1]);
    EXPECT_TRUE(box(1).m_bSelected);
    EXPECT_TRUE(box(1).m_pImageLabel->m_bHighlighted);
    dock().updateExposureList(s, false);
    EXPECT_FALSE(box(1).m_pExposureValueSlider->isHidden());
    Click(1, box(1).m_pImageLabel);
    EXPECT_EQ(w.m_pShownExposure, nullptr);
    EXPECT_FALSE(box(1).m_bSelected);
    EXPECT_FALSE(box(1).m_pImageLabel->m_bHighlighted);
    dock().updateExposureList(s, false);
    EXPECT_TRUE(box(1).m_pExposureValueSlider->isHidden());
}

TEST_F(ExposureDock, DrawnControlsAnswerMouseWheelAndKeys)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // A copy of the order as loaded. QVector shares its data until one side is changed, so the
    // swaps in the series leave this copy as it is.
    const QVector<CExposure*> before = s->m_vExposures;
    HDRExposureGroupBox& b = box(1);
    std::vector<std::pair<CExposure*, float>> weight;
    std::vector<CExposure*> added;
    // the boxes outlive the test: the spies go with this context
    QObject spies;
    QObject::connect(&b, &HDRExposureGroupBox::globalWeightChanged, &spies,
                     [&](CExposure* e, float w) { weight.emplace_back(e, w); });
    // Gives -1 while nothing was reported, a value no weight can have.
    auto lastWeight = [&] { return weight.empty() ? -1.0f : weight.back().second; };
    const QRect groove = b.m_pWeightSlider->grooveRect();
    ASSERT_FALSE(groove.isEmpty());

    // a click at the right end of the groove: 100, reported once
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(groove.right() - 1, groove.center().y()));
    EXPECT_EQ(b.m_pWeightSlider->value(), 100);
    ASSERT_EQ(weight.size(), 1u);
    EXPECT_EQ(weight.back().first, s->m_vExposures[1]);
    EXPECT_FLOAT_EQ(lastWeight(), 1.0f);
    // a double click returns to the default 50
    QTest::mouseDClick(&b, Qt::LeftButton, Qt::NoModifier, groove.center());
    EXPECT_EQ(b.m_pWeightSlider->value(), 50);
    EXPECT_FLOAT_EQ(lastWeight(), 0.5f);
    // left and right step by 5
    QTest::keyClick(&b, Qt::Key_Left);
    EXPECT_EQ(b.m_pWeightSlider->value(), 45);
    QTest::keyClick(&b, Qt::Key_Right);
    QTest::keyClick(&b, Qt::Key_Right);
    // From 45 two steps to the right give 55, reported as 0.55.
    EXPECT_EQ(b.m_pWeightSlider->value(), 55);
    EXPECT_FLOAT_EQ(lastWeight(), 0.55f);
    const size_t reports = weight.size();

    // the wheel moves the slider only while the box has the focus
    auto wheel = [&] {
        // An angle of 120 is one notch of a common mouse wheel. It moves the slider by one step of
        // 5, from 55 to 60 further down.
        QWheelEvent event(QPointF(groove.center()), QPointF(b.mapToGlobal(groove.center())), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&b, &event);
        return event.isAccepted();
    };
    b.clearFocus();
    {
        EXPECT_FALSE(wheel());
        EXPECT_EQ(b.m_pWeightSlider->value(), 55);
    }
    // A widget has the focus only while its window is the active one, so the window is activated
    // before setFocus.
    QApplication::setActiveWindow(&window());
    b.setFocus();
    ASSERT_TRUE(b.hasFocus());
    {
        EXPECT_TRUE(wheel());
        EXPECT_EQ(b.m_pWeightSlider->value(), 60);
        EXPECT_EQ(weight.size(), reports + 1);
    }

    // an unticked box's slider takes nothing
    s->m_vExposures[1]->m_bActive = false;
    dock().updateExposureList(s, false);
    // The reports so far. Neither the click near the left end nor the key may add one while the
    // box is unticked.
    const size_t count = weight.size();
    QTest::mouseClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(groove.left() + 1, groove.center().y()));
    QTest::keyClick(&b, Qt::Key_Left);
    EXPECT_EQ(weight.size(), count);
    s->m_vExposures[1]->m_bActive = true;
    dock().updateExposureList(s, false);

    // the drawn move buttons: box 0's disabled up button does nothing, box 2's moves
    Click(0, box(0).m_pUpButton);
    EXPECT_EQ(s->m_vExposures, before);
    Click(2, box(2).m_pUpButton);
    EXPECT_EQ(s->m_vExposures[1], before[2]);
    EXPECT_EQ(s->m_vExposures[2], before[1]);
    // a press that leaves the button before the release clicks nothing
    const QRect down = box(0).m_pDownButton->geometry();
    // The press hits the button, but the release is 30 pixels beyond its lower right corner, so it
    // must not count as a click and image 0 keeps its place.
    QTest::mousePress(&box(0), Qt::LeftButton, Qt::NoModifier, down.center());
    QTest::mouseRelease(&box(0), Qt::LeftButton, Qt::NoModifier, down.bottomRight() + QPoint(30, 30));
    EXPECT_EQ(s->m_vExposures[0], before[0]);

    // the add entry's check box asks for a new image
    QObject::connect(&box(3), &HDRExposureGroupBox::syntheticExposure, &spies,
                     [&](CExposure* e) { added.push_back(e); });
    ASSERT_TRUE(box(3).isAddImageEntry());
    Click(3, box(3).m_pSyntheticCheckBox);
    // Exactly one request came, and it carries null because the add entry has no exposure.
    EXPECT_EQ(added, (std::vector<CExposure*>{nullptr}));
}

TEST_F(ExposureDock, MovingImagesSwapsAndRecomputes)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    const QVector<CExposure*> before = s->m_vExposures;
    // Calls the handlers directly, past the disabled buttons. Moving the first image up or the
    // last one down must leave the order alone and start no fusion.
    box(0).upButtonClicked();
    box(2).downButtonClicked();
    EXPECT_EQ(s->m_vExposures, before);
    EXPECT_EQ(Calls(kFusion), 0);
    box(2).upButtonClicked();
    EXPECT_EQ(s->m_vExposures[1], before[2]);
    EXPECT_EQ(s->m_vExposures[2], before[1]);
    EXPECT_GT(Calls(kFusion), 0);
    // the list follows the new order
    EXPECT_EQ(box(1).exposure(), before[2]);
    EXPECT_EQ(box(2).exposure(), before[1]);
}

TEST_F(ExposureDock, ImageTransferCopiesThePixels)
{
    CExposureSeries* s = Load(2);
    ASSERT_NE(s, nullptr);
    TestSupport::CMessageBoxAnswers boxes;
    const std::shared_ptr<bool> transferShown = CloseNextTransfer();
    // The count runs on across tests, so the checks compare with its value at this point.
    const int opened = window().m_pPostProcessingDockWidget->selectivePainterOpenCount();
    CExposure* e = s->m_vExposures[1];
    box(1).selectivePainterOpenTransferImage();
    EXPECT_TRUE(*transferShown);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const MP_PaintBufferRecord rec = MP_GetPaintBuffer();
    ASSERT_NE(rec.data, nullptr);
    // Three channels of 16 bits make 48 bits or 6 bytes per pixel, hence the factor 6 in the
    // comparison. A frame of 320 x 240 has 460800 bytes.
    EXPECT_EQ(rec.bpp, 48);
    EXPECT_EQ(rec.width, e->m_iWidth);
    EXPECT_EQ(rec.height, e->m_iHeight);
    EXPECT_EQ(std::memcmp(rec.data, e->m_pImage, size_t(e->m_iWidth) * size_t(e->m_iHeight) * 6), 0);
    EXPECT_EQ(window().m_pPostProcessingDockWidget->selectivePainterOpenCount(), opened + 1);
    // without pixels nothing is offered
    uint16_t* pixels = e->m_pImage;
    // The pixel pointer is only set aside and comes back right after the call, so the exposure has
    // its pixels again when the series is torn down. The buffer is cleared first, or the picture
    // of the first transfer would pass for a new one.
    e->m_pImage = nullptr;
    MP_UI_ClearPaintBuffer();
    box(1).selectivePainterOpenTransferImage();
    e->m_pImage = pixels;
    EXPECT_EQ(MP_GetPaintBuffer().data, nullptr);
    EXPECT_EQ(window().m_pPostProcessingDockWidget->selectivePainterOpenCount(), opened + 1);
}

TEST_F(ExposureDock, MaskTransferIsTheClampedSum)
{
    CExposureSeries* s = Load(2);
    ASSERT_NE(s, nullptr);
    CExposure* e = s->m_vExposures[0];
    const size_t n = size_t(e->m_iWidth) * size_t(e->m_iHeight);
    ASSERT_NE(e->m_pWeight, nullptr);
    ASSERT_NE(e->m_pManualWeight, nullptr);
    struct SCase
    {
        int map, change, expected;
    };
    // Map plus manual change, limited to 16 bits: 65000 + 1000 = 66000 becomes 65535, 100 - 500 =
    // -400 becomes 0, 30000 - 1000 gives 29000 and 1 + 0 stays 1.
    const SCase cases[] = {{65000, 1000, 65535}, {100, -500, 0}, {30000, -1000, 29000}, {1, 0, 1}};
    // The four cases repeat over the whole image, so each one turns up in every row.
    for (size_t i = 0; i < n; ++i) {
        const SCase& c = cases[i % 4];
        e->m_pWeight[i] = uint16_t(c.map);
        e->m_pManualWeight[i] = int16_t(c.change);
    }
    auto check = [&](bool mapThere, bool changeThere) {
        // The mask is written into the current paint buffer, so one with 16 bits per pixel has to
        // be allocated first, in the size of the image.
        MP_UI_AllocPaintBuffer(e->m_iWidth, e->m_iHeight, 16);
        FillPaintBufferWithWeightMask(e);
        const MP_PaintBufferRecord rec = MP_GetPaintBuffer();
        ASSERT_NE(rec.data, nullptr);
        const auto* out = reinterpret_cast<const uint16_t*>(rec.data);
        // Counting the wrong pixels gives one message per check instead of one for each of the
        // image's pixels.
        int wrong = 0;
        for (size_t i = 0; i < n; ++i) {
            const SCase& c = cases[i % 4];
            // With the map gone the four results are 1000, 0, 0 and 0. With the change gone they
            // are the map values themselves.
            const int sum = (mapThere ? c.map : 0) + (changeThere ? c.change : 0);
            wrong += out[i] != uint16_t(std::clamp(sum, 0, 65535));
        }
        EXPECT_EQ(wrong, 0) << mapThere << changeThere;
    };
    check(true, true);
    // a missing map or change counts as 0
    uint16_t* map = e->m_pWeight;
    // The arrays are taken away and put back one at a time to cover change only, neither and map
    // only. Both pointers are back in place before the transfer through the button needs them.
    e->m_pWeight = nullptr;
    check(false, true);
    int16_t* change = e->m_pManualWeight;
    e->m_pManualWeight = nullptr;
    check(false, false);
    e->m_pWeight = map;
    check(true, false);
    e->m_pManualWeight = change;

    // through the button: the preview mode is left for the transfer and restored
    const int opened = window().m_pPostProcessingDockWidget->selectivePainterOpenCount();
    QPushButton* mode = window().m_pImagePreview->previewModeButton();
    ASSERT_NE(mode, nullptr);
    window().previewModeToggled(true);
    int toggles = 0;
    // The lambda refers to the local counter, so the connection has to be cut before the test
    // returns.
    QObject::connect(mode, &QPushButton::toggled, [&] { ++toggles; });
    TestSupport::CMessageBoxAnswers boxes;
    const std::shared_ptr<bool> transferShown = CloseNextTransfer();
    box(0).selectivePainterOpenTransferMask();
    EXPECT_TRUE(*transferShown);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // One toggle switches the preview off for the transfer and the second switches it on again,
    // which the option below confirms.
    EXPECT_EQ(toggles, 2);
    EXPECT_TRUE(g_Options.m_bPreviewMode);
    EXPECT_EQ(MP_GetPaintBuffer().bpp, 16);
    EXPECT_EQ(window().m_pPostProcessingDockWidget->selectivePainterOpenCount(), opened + 1);
    window().previewModeToggled(false);
    QObject::disconnect(mode, nullptr, nullptr, nullptr);
}

TEST_F(ExposureDock, PresetRoundTripsThroughAProjectAndIsNotApplied)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // The weight 0.3 serves as a marker: if loading a project applied the preset, the weights
    // would no longer be 0.3 at the end.
    for (CExposure* e : s->m_vExposures)
        e->m_fGlobalWeight = 0.3f;
    const QString path = m_Dir.filePath(QStringLiteral("project.ini"));
    {
        dock().ResetPresetToIndex(5);
        // The settings object writes its values to the file at the latest when it is destroyed, so
        // the block ends before the project is read back.
        QSettings ini(path, QSettings::IniFormat);
        dock().SaveProject(&ini, m_Dir.path());
    }
    {
        QSettings ini(path, QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("ExposureDock/Preset")).toInt(), 5);
        // Moves the selector away from 5, so that finding 5 afterwards proves it came from the
        // project.
        dock().ResetPresetToIndex(2);
        dock().LoadProject(&ini, m_Dir.path());
        EXPECT_EQ(dock().weightPresetIndex(), 5);
    }
    {
        QSettings ini(m_Dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
        dock().LoadProject(&ini, m_Dir.path());
        // A project without the entry sets the selector to 0 instead of leaving the 5 from before.
        EXPECT_EQ(dock().weightPresetIndex(), 0);
    }
    for (CExposure* e : s->m_vExposures)
        EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 0.3f);
    EXPECT_EQ(Calls(kFusion), 0);

    // chosen by the user: the preset is applied and the fusion runs
    dock().weightPresetComboBox()->setCurrentIndex(1);
    // Choosing an entry in the combo box does what loading did not: the equal preset lifts all
    // weights from 0.3 to 1. The tolerance leaves room for one slider step of 0.01.
    for (CExposure* e : s->m_vExposures)
        EXPECT_NEAR(e->m_fGlobalWeight, 1.0f, 0.011f);
    EXPECT_GT(Calls(kFusion), 0);
    EXPECT_EQ(dock().weightPresetIndex(), 1);
}

// Every fusion run applies the preset the dock shows, however the selector
// got there (a project, the reset, the user); "custom" keeps the weights.
TEST_F(ExposureDock, EveryFusionRunAppliesThePresetTheDockShows)
{
    CExposureSeries* s = Load(3);
    ASSERT_NE(s, nullptr);
    // The expected values below treat images 0 and 2 as the outer ones, which holds only while the
    // middle image is the master.
    ASSERT_EQ(s->m_pMaster, s->m_vExposures[1]);
    // For preset 5 the outer weight is 1 - (1/3)^0.75, about 0.56, while the master keeps 1. A
    // negative number means that the 0.3 set before the run has to survive it.
    const struct
    {
        int preset;
        float outer, middle;   // weights after a run; < 0: unchanged
    } cases[] = {
        { 5, 1.0f - std::pow(1.0f / 3.0f, 0.75f), 1.0f },   // master dominant
        { 1, 1.0f, 1.0f },                                   // equal
        { 0, -1.0f, -1.0f },                                 // custom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        // Moving the selector also passes the preset on to the fusion side, which the next line
        // checks. The weights are set to 0.3 only afterwards, so any change to them comes from the
        // run.
        dock().ResetPresetToIndex(c.preset);
        EXPECT_EQ(FusionServices::WeightPreset(), c.preset);
        for (CExposure* e : s->m_vExposures)
            e->m_fGlobalWeight = 0.3f;
        testing::internal::CaptureStdout();
        window().recalculateSeries(false, false);
        testing::internal::GetCapturedStdout();
        EXPECT_NEAR(s->m_vExposures[0]->m_fGlobalWeight, c.outer < 0.0f ? 0.3f : c.outer, 0.011f);
        EXPECT_NEAR(s->m_vExposures[1]->m_fGlobalWeight, c.middle < 0.0f ? 0.3f : c.middle, 0.011f);
        EXPECT_NEAR(s->m_vExposures[2]->m_fGlobalWeight, c.outer < 0.0f ? 0.3f : c.outer, 0.011f);
    }
    // The user's choice reaches the runs too.
    dock().weightPresetComboBox()->setCurrentIndex(5);
    EXPECT_EQ(FusionServices::WeightPreset(), 5);
}

TEST_F(ExposureDock, PresetWithoutSeriesOnlyMovesTheSelector)
{
    HDRMainWindow& w = window();
    // No series exists yet, so the handler of the selector has to cope with a null pointer.
    ASSERT_EQ(w.m_pExposureSeries, nullptr);
    dock().weightPresetComboBox()->setCurrentIndex(3);
    EXPECT_EQ(dock().weightPresetIndex(), 3);
    // a series without images is left alone too
    ASSERT_TRUE(w.prepareExposureSeries());
    dock().weightPresetComboBox()->setCurrentIndex(4);
    EXPECT_EQ(dock().weightPresetIndex(), 4);
    EXPECT_TRUE(w.m_pExposureSeries->m_vExposures.isEmpty());
}

TEST_F(ExposureDock, SkipButtonsSwitchImagesInPatterns)
{
    CExposureSeries* s = Load(7);
    ASSERT_NE(s, nullptr);
    // Lists the indexes of the active images, read from the series and not from the boxes.
    auto active = [&] {
        std::vector<int> on;
        for (int i = 0; i < int(s->m_vExposures.size()); ++i)
            if (s->m_vExposures[i]->m_bActive)
                on.push_back(i);
        return on;
    };
    dock().skipImagesThird();
    EXPECT_EQ(active(), (std::vector<int>{0, 3, 6}));
    // Images 2 and 4 were switched off by the step before and are on again, so each pattern is
    // laid over the whole series and not over what was still active.
    dock().skipImagesSecond();
    EXPECT_EQ(active(), (std::vector<int>{0, 2, 4, 6}));
    dock().skipImagesNone();
    EXPECT_EQ(active(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

} // namespace

