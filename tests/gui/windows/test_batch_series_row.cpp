/*
 * Drives batch series rows without showing them, feeding them exposures made from generated
 * bitmaps. An exposure is prepared first and then handed to a row, which from there on supplies
 * the title, thumbnails, image list and menu. Building the menu for a label sets which entries are
 * enabled and which label the later signals carry, so the tests build it before they read or
 * trigger an action. The match mode and the cut row and label are globals shared by all rows, and
 * the fixture resets them around the tests. The choice of a reference exposure is checked
 * separately, on plain lists without a row.
 */
#include "gui/windows/hdr_batch_series_row.h"

#include "engine/runtime/mp_settings.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"

#include <FreeImage.h>

#include <QAction>
#include <QCheckBox>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A prepared batch exposure of w x h from an in-memory photograph.
CExposureBatch* MakeRowExposure(const QString& name, int w = 520, int h = 500, int shade = 120)
{
    // A null return stands for failure at any stage, so callers assert on the exposure or on the
    // row accepting it.
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    if (!b)
        return nullptr;
    // A grey ramp with equal channels that wraps at 256: the far corner at x = 519, y = 499 has
    // 120 + 129 + 62 = 311, stored as 55. Rows are fetched by scan line because FreeImage may pad
    // them.
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = BYTE((shade + x / 4 + y / 8) % 256);
    }
    auto* e = new CExposureBatch();
    // The source has to be set before Prepare, and a failed SetSource skips it.
    const bool ok = e->SetSource(QStringLiteral("/photos/") + name, b) && e->Prepare(b, -1.0f);
    // Released on success and failure alike. The exposure lives on after this, so nothing may
    // reach b through it later.
    FreeImage_Unload(b);
    if (!ok) {
        delete e;
        return nullptr;
    }
    return e;
}

class BatchSeriesRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MP_InitSettings(2, 1920, 1080);
        g_iBatchMatchMode = 0;
    }
    void TearDown() override
    {
        // The rows are locals of the test body and already gone here, so cut pointers left set
        // would dangle into the next test.
        g_iBatchMatchMode = 0;
        g_pBatchCutRow = nullptr;
        g_pBatchCutLabel = nullptr;
    }
};

// Thumbnails are redrawn at 14 of the 100 counts, so adding a long series does not repaint for
// each image. The third image, for example, causes no redraw, yet the title must be there after
// every addition.
TEST_F(BatchSeriesRow, RedrawsAtTheStepCountsAndTitlesEveryCount)
{
    HDRBatchExposureWidget row(0);
    QList<int> redrawn;
    for (int n = 1; n <= 100; ++n) {
        const int before = row.thumbnailRedraws();
        CExposureBatch* e = MakeRowExposure(QStringLiteral("img_%1.jpg").arg(n, 3, 10, QLatin1Char('0')));
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(row.addExposure(e));
        if (row.thumbnailRedraws() != before)
            redrawn.append(n);
        EXPECT_FALSE(row.title().isEmpty()) << n;
    }
    EXPECT_EQ(redrawn, QList<int>({ 1, 2, 4, 8, 10, 15, 21, 28, 30, 40, 60, 75, 80, 100 }));
}

TEST_F(BatchSeriesRow, PlaceholdersAfterRedraw)
{
    HDRBatchExposureWidget row(0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(row.addExposure(MakeRowExposure(QStringLiteral("p%1.jpg").arg(i))));
    // Three images fall between the redraw steps 2 and 4, so without this call the third thumbnail
    // would still be empty.
    row.updateThumbnails(true);
    for (int i = 0; i < HDRBatchExposureWidget::c_iLabelCount; ++i) {
        HDRExposureLabel* label = row.thumbnailLabel(i);
        // The row is not shown, so isVisible would be false throughout; isVisibleTo tells what
        // would appear if it were. The first 75 labels hold a place although just three carry a
        // picture.
        EXPECT_EQ(label->isVisibleTo(&row), i < 75) << i;
        EXPECT_EQ(!label->pixmap().isNull(), i < 3) << i;
    }
    EXPECT_FALSE(row.previewLabel()->pixmap().isNull());
    // a label that shows no image takes nothing out
    EXPECT_EQ(row.takeExposure(row.thumbnailLabel(5), true), nullptr);
    EXPECT_EQ(row.exposureCount(), 3);
}

// The suffix needs both match mode 0 and the ticked option. Modes 1 and 4 ignore the tick.
TEST_F(BatchSeriesRow, ExtensionInTitleOnlyForAutomaticGroupingWithOption)
{
    // Owns the check box that the title depends on, so it has to outlive the updateTitle calls.
    HDROptionsWindow options;
    auto* box = options.m_pBatchAutoAddExtensionCheckBox;
    ASSERT_NE(box, nullptr);
    HDRBatchExposureWidget row(0);
    ASSERT_TRUE(row.addExposure(MakeRowExposure(QStringLiteral("sunset_1.jpg"))));
    ASSERT_TRUE(row.addExposure(MakeRowExposure(QStringLiteral("sunset_2.jpg"))));
    struct SCase
    {
        int mode;
        bool option;
        bool suffix;
    };
    for (const SCase& c : { SCase{ 0, true, true }, SCase{ 0, false, false }, SCase{ 4, true, false },
                            SCase{ 1, true, false } }) {
        g_iBatchMatchMode = c.mode;
        box->setChecked(c.option);
        // Neither the assignment to the global nor the check box is relied on to refresh the
        // title, so it is rebuilt for each case.
        row.updateTitle();
        const QString base = row.series()->GetResultFileName(30, false);
        EXPECT_EQ(row.title(), c.suffix ? base + QStringLiteral("_jpg") : base) << c.mode << c.option;
    }
}

TEST_F(BatchSeriesRow, ContextMenuEntriesByState)
{
    // not connected: only deactivation in batch mode, nothing in the browser
    HDRBatchExposureWidget batchRow(0);
    HDRBatchExposureWidget browserRow(1);
    EXPECT_EQ(batchRow.contextMenuActions(nullptr),
              QList<QAction*>({ batchRow.action(HDRBatchExposureWidget::eACT_DEACTIVATE) }));
    EXPECT_TRUE(browserRow.contextMenuActions(nullptr).isEmpty());
    EXPECT_FALSE(browserRow.isCheckable());

    // Source and target hold images of 520 x 500 and other one of 600 x 500, which sets up the
    // size rule for pasting.
    HDRBatchExposureWidget source(0), target(0), other(0);
    for (HDRBatchExposureWidget* r : { &source, &target })
        ASSERT_TRUE(r->addExposure(MakeRowExposure(QStringLiteral("a.jpg"))));
    ASSERT_TRUE(other.addExposure(MakeRowExposure(QStringLiteral("b.jpg"), 600, 500)));
    for (HDRBatchExposureWidget* r : { &source, &target, &other })
        r->setConnected(true);
    // contextMenuActions is called for its side effect: it brings the enabled flags up to date for
    // this label, and the action is read afterwards.
    auto enabled = [](HDRBatchExposureWidget& r, HDRExposureLabel* label, int action) {
        r.contextMenuActions(label);
        return r.action(action)->isEnabled();
    };
    // one image: no move to a new series; cut and remove need the label
    EXPECT_FALSE(enabled(source, source.thumbnailLabel(0), HDRBatchExposureWidget::eACT_NEW_SERIES));
    EXPECT_TRUE(enabled(source, source.thumbnailLabel(0), HDRBatchExposureWidget::eACT_CUT));
    EXPECT_FALSE(enabled(source, nullptr, HDRBatchExposureWidget::eACT_CUT));
    EXPECT_FALSE(enabled(source, nullptr, HDRBatchExposureWidget::eACT_REMOVE_IMAGE));
    // nothing cut: no paste
    EXPECT_FALSE(enabled(target, nullptr, HDRBatchExposureWidget::eACT_PASTE));
    // Stands in for a real cut by setting both globals by hand. Paste then depends on the row
    // asked: not the source, the same image size, and room for one more.
    g_pBatchCutRow = &source;
    g_pBatchCutLabel = source.thumbnailLabel(0);
    EXPECT_FALSE(enabled(source, nullptr, HDRBatchExposureWidget::eACT_PASTE));   // the source row
    EXPECT_TRUE(enabled(target, nullptr, HDRBatchExposureWidget::eACT_PASTE));
    EXPECT_FALSE(enabled(other, nullptr, HDRBatchExposureWidget::eACT_PASTE));    // another size
    // a full row: the same exposure listed up to the limit, taken out again
    // before the row goes
    CExposure* one = target.series()->m_vExposures.first();
    // The list holds the same pointer many times over, so it must be back to one entry before the
    // row cleans up its exposures.
    while (target.series()->m_vExposures.size() < kSeriesMaxExposures)
        target.series()->m_vExposures.append(one);
    EXPECT_FALSE(enabled(target, nullptr, HDRBatchExposureWidget::eACT_PASTE));
    target.series()->m_vExposures.resize(1);
    // Paste returns with the free space alone; the cut is still pending.
    EXPECT_TRUE(enabled(target, nullptr, HDRBatchExposureWidget::eACT_PASTE));

    // the deactivate entry unchecks the row
    target.action(HDRBatchExposureWidget::eACT_DEACTIVATE)->trigger();
    EXPECT_FALSE(target.isChecked());
}

TEST_F(BatchSeriesRow, SignalsCarryTheContextLabel)
{
    HDRBatchExposureWidget row(0);
    ASSERT_TRUE(row.addExposure(MakeRowExposure(QStringLiteral("a.jpg"))));
    ASSERT_TRUE(row.addExposure(MakeRowExposure(QStringLiteral("b.jpg"))));
    row.setConnected(true);
    HDRExposureLabel* got = nullptr;
    int opened = 0;
    QObject::connect(&row, &HDRBatchExposureWidget::removeExposure, [&](HDRExposureLabel* l) { got = l; });
    QObject::connect(&row, &HDRBatchExposureWidget::openSeriesAsProject, [&] { ++opened; });
    // the context label is the one the menu was built for
    row.contextMenuActions(row.thumbnailLabel(1));
    // The action has no label of its own, so the signal passes on the one from the last
    // contextMenuActions call.
    row.action(HDRBatchExposureWidget::eACT_REMOVE_IMAGE)->trigger();
    EXPECT_EQ(got, row.thumbnailLabel(1));
    row.action(HDRBatchExposureWidget::eACT_OPEN)->trigger();
    EXPECT_EQ(opened, 1);
    // double click on the preview opens only a connected row
    emit row.previewLabel()->SigDoubleClicked();
    EXPECT_EQ(opened, 2);
    // Disconnecting silences the double click, so the count stays at 2.
    row.setConnected(false);
    emit row.previewLabel()->SigDoubleClicked();
    EXPECT_EQ(opened, 2);
}

// Added as c, A, b, the images are listed as A, b, c. The list is a snapshot taken by
// updateImageList: it carries paths without bitmaps and still has three entries after the series
// is released.
TEST_F(BatchSeriesRow, ImageListSortedAndReleaseSeries)
{
    HDRBatchExposureWidget row(0);
    for (const char* n : { "c.jpg", "A.jpg", "b.jpg" })
        ASSERT_TRUE(row.addExposure(MakeRowExposure(QString::fromLatin1(n))));
    row.updateImageList();
    const VecSExp list = row.getImageList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].strFilePath, QStringLiteral("/photos/A.jpg"));
    EXPECT_EQ(list[1].strFilePath, QStringLiteral("/photos/b.jpg"));
    EXPECT_EQ(list[2].strFilePath, QStringLiteral("/photos/c.jpg"));
    EXPECT_EQ(list[0].pBitmap, nullptr);
    row.releaseSeries();
    EXPECT_EQ(row.series(), nullptr);
    EXPECT_EQ(row.exposureCount(), 0);
    // A null exposure is refused with false, even when the row has no series left.
    EXPECT_FALSE(row.addExposure(nullptr));
    EXPECT_EQ(row.getImageList().size(), 3);
}

TEST_F(BatchSeriesRow, HDR32ReferenceChoice)
{
    // The unique_ptr keeps ownership in the test, and HDR32Reference receives bare pointers.
    auto make = [](float lum, bool active, bool master) {
        auto e = std::make_unique<CExposureBatch>();
        e->m_fAvgLuminance = lum;
        e->m_bActive = active;
        e->m_bMaster = master;
        return e;
    };
    // no active exposure: no reference (the middle of an empty list)
    EXPECT_EQ(HDRBatchExposureWidget::HDR32Reference({}), nullptr);
    // off2 is marked as master but inactive, so it does not qualify.
    auto off1 = make(0.3f, false, false), off2 = make(0.6f, false, true);
    EXPECT_EQ(HDRBatchExposureWidget::HDR32Reference({ off1.get(), off2.get() }), nullptr);
    // the active master
    auto a = make(0.7f, true, false), b = make(0.2f, true, true), c = make(0.4f, true, false);
    EXPECT_EQ(HDRBatchExposureWidget::HDR32Reference({ a.get(), b.get(), c.get() }), b.get());
    // no master: the last active one darker than 0.5
    b->m_bMaster = false;
    // Of the active ones b has 0.2 and c 0.4: the later one wins, not the darkest. d comes last
    // and is dark enough, but inactive.
    auto d = make(0.3f, false, false);
    EXPECT_EQ(HDRBatchExposureWidget::HDR32Reference({ a.get(), b.get(), c.get(), d.get() }), c.get());
    // all brighter: the middle active one
    auto e1 = make(0.6f, true, false), e2 = make(0.7f, true, false), e3 = make(0.8f, true, false);
    // Three active ones give index 3 / 2 = 1, which is e2. off1 at 0.3 would win as a dark
    // exposure if inactive ones counted.
    EXPECT_EQ(HDRBatchExposureWidget::HDR32Reference({ e1.get(), off1.get(), e2.get(), e3.get() }), e2.get());
}

} // namespace
