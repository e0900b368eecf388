// The undo timeline dock on its own (no main window): captions, the title and
// the storage rules when the disk of the user folder cannot be asked, the
// highlight and the keep flag.

#include "gui/docks/hdr_timeline_dock.h"

#include "engine/runtime/mp_init.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts HOME_FOR_TESTS on a path that does not exist for the length of one test. The tests then
// feed entries through Add and read the dock's lists directly.
class TimelineDock : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 2, 1920, 1080); }

    void SetUp() override
    {
        // Read before the override, because TearDown puts this value back for later tests in the
        // same process.
        m_Saved = qgetenv("HOME_FOR_TESTS");
        // the user folder is never made: the disk query fails
        qputenv("HOME_FOR_TESTS", m_Home.filePath("missing").toLocal8Bit());
    }
    void TearDown() override { qputenv("HOME_FOR_TESTS", m_Saved); }

    static void Add(HDRTimelineDockWidget& dock, int index, const QString& caption)
    {
        // Three 16-bit channels for each of 160 x 120 pixels, 57600 values in all, hence the step
        // of 3 in the loop.
        std::vector<unsigned short> thumbnail(160 * 120 * 3);
        for (size_t i = 0; i < thumbnail.size(); i += 3) {
            thumbnail[i] = 0x1200;
            thumbnail[i + 1] = 0x3400;
            // The low byte FF tells cutting from rounding: taking the high byte gives 0x56,
            // rounding to the nearest 8-bit value would give 0x57.
            thumbnail[i + 2] = 0x56FF;
        }
        // The buffer dies when Add returns, so this works only with a dock that is done with the
        // pointer by then.
        dock.addEntry(thumbnail.data(), index, caption, true);
    }

    QTemporaryDir m_Home;
    QByteArray m_Saved;
};

TEST_F(TimelineDock, CaptionsOfTwentyFiveCharactersShowWholeLongerOnesCut)
{
    HDRTimelineDockWidget dock(QStringLiteral("Timeline"));
    const QString exact = QStringLiteral("1234567890123456789012345");
    const QString longer = exact + QStringLiteral("6");
    Add(dock, 0, exact);
    Add(dock, 1, longer);
    Add(dock, 2, QString());
    ASSERT_EQ(dock.getEntryCount(), 3);
    EXPECT_EQ(dock.m_vecGroupBoxes[0]->title(), exact);
    // 22 characters and three dots, so the cut title is again 25 long. The 26th character alone
    // triggers the cut.
    EXPECT_EQ(dock.m_vecGroupBoxes[1]->title(), QStringLiteral("1234567890123456789012..."));
    EXPECT_EQ(dock.m_vecGroupBoxes[2]->title(), QString());
    // the full caption stays for the note and the hover text
    EXPECT_EQ(dock.m_vecTexts[1], longer);
    EXPECT_TRUE(dock.m_vecToolTips[1].startsWith(QStringLiteral("<H3>") + longer + QStringLiteral("<br/></H3>")));
    // The highest index added, not the number of entries, which is 3.
    EXPECT_EQ(dock.m_iMaxUndoIndex, 2);

    // the thumbnail is shown opaque from the high bytes; clicks change nothing
    const HDRExposureLabel* label = dock.m_vecLabels[0];
    EXPECT_EQ(label->pixmap().toImage().pixel(10, 10), qRgb(0x12, 0x34, 0x56));
    EXPECT_TRUE(label->m_bClicksDisabled);
    EXPECT_EQ(label->size(), QSize(160, 120));
    for (auto* list : { &dock.m_vecLoadButtons, &dock.m_vecNoteButtons, &dock.m_vecDeleteButtons })
        EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(dock.m_vecLoadButtons[0]->toolTip(),
              QStringLiteral("<H4><p>tooltip Timeline-Punkt einladen</p></H4><p></p>"));
}

TEST_F(TimelineDock, TitleWithoutSizeAndFreePartsWhenNothingCanBeMeasured)
{
    HDRTimelineDockWidget dock(QStringLiteral("Timeline Window"));
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Timeline Window"));
    Add(dock, 0, QStringLiteral("a"));
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Timeline Window - 1 Undo-Eintrag"));
    Add(dock, 1, QStringLiteral("b"));
    Add(dock, 2, QStringLiteral("c"));
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Timeline Window - 3 Undo-Einträge"));
    // A negative size stands for "not known", which is why the titles above carry the count alone.
    EXPECT_LT(dock.getUndoDataSize(), 0.0);
    EXPECT_EQ(HDRTimelineDockWidget::freeDiskSpace(), -1.0);
    // nothing is trimmed without a disk answer
    EXPECT_EQ(dock.countEntriesToTrim(1, 0.0), -1);
    dock.trimEntries(1, 1.0e9, 5);
    EXPECT_EQ(dock.getEntryCount(), 3);
}

TEST_F(TimelineDock, NewestEntryIsHighlightedAndTheKeepFlagSparesOneClearing)
{
    HDRTimelineDockWidget dock(QStringLiteral("T"));
    Add(dock, 0, QStringLiteral("a"));
    Add(dock, 1, QStringLiteral("b"));
    // Adding the second entry took the highlight away from the first.
    EXPECT_FALSE(dock.m_vecLabels[0]->m_bHighlighted);
    EXPECT_TRUE(dock.m_vecLabels[1]->m_bHighlighted);
    dock.clearHighlights();
    EXPECT_FALSE(dock.m_vecLabels[1]->m_bHighlighted);
    dock.highlightEntry(0);
    EXPECT_TRUE(dock.m_vecLabels[0]->m_bHighlighted);

    // The flag is used up by one clearing: both entries survive and the flag drops to false, yet
    // the highest undo index still goes back to -1. The second call then really empties the dock.
    dock.m_bKeepEntries = true;
    dock.clearEntries();
    EXPECT_EQ(dock.getEntryCount(), 2);
    EXPECT_EQ(dock.m_iMaxUndoIndex, -1);
    EXPECT_FALSE(dock.m_bKeepEntries);
    dock.clearEntries();
    EXPECT_EQ(dock.getEntryCount(), 0);
    // An entry has the same index in each of these lists, so they must empty together. The casts
    // give the sizes one type, which the braced list needs.
    for (auto size : { dock.m_vecTexts.size(), dock.m_vecToolTips.size(), qsizetype(dock.m_vecGroupBoxes.size()),
                       qsizetype(dock.m_vecLoadButtons.size()) })
        EXPECT_EQ(size, 0);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("T"));

    // closing reports itself
    int closed = 0;
    QObject::connect(&dock, &HDRTimelineDockWidget::SigClosed, [&closed] { ++closed; });
    dock.show();
    dock.close();
    EXPECT_EQ(closed, 1);
}

} // namespace
