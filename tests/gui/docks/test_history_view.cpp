// The history viewer on entries written by the real store: filters, stepping,
// mouse input, frames, the thumbnail cache and clearing.

#include "tests/gui/docks/history_fixture.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTimer>

using namespace TestSupport;

namespace {

class HistoryView : public CHistoryWindowTest
{
protected:
    // Bright (text) pixels of the shown frame inside a band of rows.
    int BrightPixels(float top, float bottom) const
    {
        const QImage frame = view()->m_pViewLabel->pixmap().toImage();
        int n = 0;
        for (int y = int(frame.height() * top); y < int(frame.height() * bottom); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb p = frame.pixel(x, y);
                n += qRed(p) > 225 && qGreen(p) > 225 && qBlue(p) > 225;
            }
        return n;
    }
};

} // namespace

TEST_F(HistoryView, ThumbnailLiesBesideTheEntryWhateverTheFoldersAreCalled)
{
    EXPECT_EQ(HDRHistoryView::thumbnailPathOf(QStringLiteral("/home/whistler/hist.ini.d/History/hist_000000012.ini")),
              QStringLiteral("/home/whistler/hist.ini.d/History/image_000000012.png"));
    // the store's entries in this home (whose path holds "hist") show their thumbnails
    const QString entry = RecordSeries({ "a1.tif", "a2.tif" });
    ASSERT_TRUE(QString(getenv("HOME_FOR_TESTS")).contains(QStringLiteral("hist")));
    const int slot = view()->getThumbnail(HDRHistoryView::thumbnailPathOf(entry));
    ASSERT_GE(slot, 0);
    EXPECT_FALSE(view()->m_aThumbnails[size_t(slot)].isNull());
}

TEST_F(HistoryView, SteppingFromATargetSnapsToEntries)
{
    struct SCase
    {
        void (HDRHistoryView::*step)();
        float from, max, expected;
    };
    const SCase cases[] = {
        { &HDRHistoryView::previousPage, 7.4f, 20, 4 }, { &HDRHistoryView::nextPage, 7.4f, 20, 10 },
        { &HDRHistoryView::nextPage, 7.4f, 8, 8 },      { &HDRHistoryView::toPrev, 7.0f, 20, 6 },
        { &HDRHistoryView::toPrev, 7.4f, 20, 6 },       { &HDRHistoryView::toPrev, 7.5f, 20, 6 },
        { &HDRHistoryView::previousPage, 7.5f, 20, 4 }, { &HDRHistoryView::toNext, 7.4f, 20, 8 },
        { &HDRHistoryView::previousPage, 1.0f, 20, 0 }, { &HDRHistoryView::toStart, 7.4f, 20, 0 },
        { &HDRHistoryView::toEnd, 7.4f, 20, 20 },
    };
    for (bool images : { true, false }) {
        images ? view()->imageButtonClicked() : view()->projectButtonClicked();
        for (const SCase& c : cases) {
            view()->m_fImageMax = view()->m_fProjectMax = c.max;
            view()->m_fImageTarget = view()->m_fProjectTarget = c.from;
            (view()->*c.step)();
            EXPECT_FLOAT_EQ(images ? view()->m_fImageTarget : view()->m_fProjectTarget, c.expected)
                << c.from << " -> " << c.expected;
            // the other list's target only clamped
            EXPECT_FLOAT_EQ(images ? view()->m_fProjectTarget : view()->m_fImageTarget, std::min(c.from, c.max));
        }
    }
}

TEST_F(HistoryView, AgeAndSearchFilterTheListsAndANewSeriesIsApproachedFromAQuarterStep)
{
    const QString old = RecordSeries({ "old_1.tif", "old_2.tif" });
    const QString beach = RecordSeries({ "beach_1.tif", "beach_2.tif", "beach_3.tif" });
    const QString today = RecordSeries({ "today_1.tif" });
    const QString project = RecordProject(QStringLiteral("tour.tarvoProject"));
    QSettings(old, QSettings::IniFormat).setValue("NumberOfDay", QDate::currentDate().toJulianDay() - 8);

    ShowViewer();
    EXPECT_EQ(view()->m_lstImageEntries, QStringList({ old, beach, today }));
    EXPECT_EQ(view()->m_lstProjectEntries, QStringList{ project });
    EXPECT_EQ(view()->m_pImageButton->text(), QStringLiteral("Bilder (3)"));
    // the newest entry, approached from a quarter step before
    EXPECT_FLOAT_EQ(view()->m_fImageTarget, 2.0f);
    EXPECT_GT(view()->m_fImagePos, 1.75f);
    EXPECT_LT(view()->m_fImagePos, 2.0f);
    view()->m_fImagePos = -1.0f;
    QMetaObject::invokeMethod(view(), "filterEntryLists");
    EXPECT_FLOAT_EQ(view()->m_fImagePos, 1.75f);

    view()->m_pDaysBackComboBox->setCurrentIndex(0);   // "heute"
    EXPECT_EQ(view()->m_lstImageEntries, QStringList({ beach, today }));
    view()->m_pDaysBackComboBox->setCurrentIndex(1);   // one week
    EXPECT_EQ(view()->m_lstImageEntries, QStringList({ beach, today }));
    view()->m_pDaysBackComboBox->setCurrentIndex(5);   // "alle"
    EXPECT_EQ(view()->m_lstImageEntries, QStringList({ old, beach, today }));

    view()->m_pSearchLineEdit->setText(QStringLiteral("BEACH_2"));
    EXPECT_EQ(view()->m_lstImageEntries, QStringList{ beach });
    EXPECT_FLOAT_EQ(view()->m_fImageTarget, 0.0f);   // clamped to the shorter list
    view()->m_pSearchLineEdit->clear();
    EXPECT_EQ(view()->m_lstImageEntries.size(), 3);
}

TEST_F(HistoryView, PressesScrubOnlyInTheTimeLineBand)
{
    for (int i = 0; i < 4; ++i)
        RecordSeries({ QStringLiteral("p%1.tif").arg(i) });
    ShowViewer();
    HDRHistoryView* v = view();
    const int W = v->m_iViewWidth, H = v->m_iViewHeight;
    EXPECT_EQ(v->m_iTimelineTop, int(H * 0.96f) - 10);
    v->m_fImageTarget = 1.0f;
    v->m_pAutoButton->setChecked(true);
    Mouse(QEvent::MouseButtonPress, QPoint(W - 1, v->m_iTimelineTop - 1));
    Mouse(QEvent::MouseButtonRelease, QPoint(W - 1, v->m_iTimelineTop - 1));
    EXPECT_FLOAT_EQ(v->m_fImageTarget, 1.0f);
    EXPECT_TRUE(v->m_pAutoButton->isChecked());
    Mouse(QEvent::MouseButtonPress, QPoint(0, H - 2));
    Mouse(QEvent::MouseButtonRelease, QPoint(0, H - 2));
    EXPECT_FLOAT_EQ(v->m_fImageTarget, 0.0f);
    EXPECT_FALSE(v->m_pAutoButton->isChecked());
    v->mousePressed(W, H - 2);   // the band's right edge
    EXPECT_FLOAT_EQ(v->m_fImageTarget, 3.0f);
    // dragging to the left moves towards newer entries
    v->m_fImageTarget = 1.0f;
    Mouse(QEvent::MouseButtonPress, QPoint(400, 10));
    MouseTo(QPoint(400 - 280, 10), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(120, 10));
    EXPECT_FLOAT_EQ(v->m_fImageTarget, 2.0f);
}

TEST_F(HistoryView, DoubleClickChoosesTheThumbnailUnderThePointerOnly)
{
    RecordSeries({ "d1.tif" });
    const QString second = RecordSeries({ "d2.tif", "d3.tif" });
    ShowViewer();
    // background
    MouseTo(QPoint(5, 5));
    view()->calcView();
    Mouse(QEvent::MouseButtonDblClick, QPoint(5, 5));
    EXPECT_TRUE(view()->getSelectedEntry().isEmpty());
    EXPECT_TRUE(view()->isVisible());
    // thumbnail of the second entry
    HoverEntry(1);
    ASSERT_EQ(view()->m_strHoveredEntry, second);
    view()->m_pAutoButton->setChecked(true);
    Mouse(QEvent::MouseButtonDblClick, view()->m_pScrollArea->currentMousePos());
    EXPECT_EQ(view()->getSelectedEntry(), second);
    EXPECT_FALSE(view()->isVisible());
    EXPECT_FALSE(view()->m_pAutoButton->isChecked());
    EXPECT_EQ(view()->m_pRefreshTimer, nullptr);
}

TEST_F(HistoryView, FramePeriodIsTheFirstStepAboveOneAndAHalfRenderTimes)
{
    const struct
    {
        float measured, period;
    } cases[] = { { 10, 16.66f }, { 20, 33.33f }, { 40, 50 }, { 60, 66.66f }, { 80, 100 }, { 15.99f, 16.66f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HDRHistoryView::chooseSyncTime(c.measured), c.period) << c.measured;
    ShowViewer();
    ASSERT_NE(view()->m_pRefreshTimer, nullptr);
    EXPECT_EQ(view()->m_pRefreshTimer->interval(), int(view()->m_fSyncTime));
    EXPECT_TRUE(view()->m_pRefreshTimer->isActive());
}

TEST_F(HistoryView, AnEmptyListShowsItsNoticeAndNoCircle)
{
    struct SCase
    {
        int entries;
        bool notice, circle;
    };
    for (const SCase& c : { SCase{ 0, true, false }, SCase{ 1, false, false }, SCase{ 3, false, true } }) {
        window().clearHistory();
        view()->clearThumbnailCache();
        view()->m_fImagePos = -1.0f;
        for (int i = 0; i < c.entries; ++i)
            RecordSeries({ QStringLiteral("e%1.tif").arg(i) });
        ShowViewer();
        view()->m_fImagePos = view()->m_fImageTarget = 0.0f;
        MouseTo(QPoint(2, 2));
        view()->calcView();
        if (c.notice)
            EXPECT_GT(BrightPixels(0.45f, 0.55f), 0);
        const QImage frame = view()->m_pViewLabel->pixmap().toImage();
        const int lineY = int(frame.height() * 0.98f);
        // the circle sits on the time line at the list's start
        EXPECT_EQ(frame.pixel(3, lineY - 2) != frame.pixel(frame.width() - 3, lineY - 2), c.circle) << c.entries;
        view()->done(0);
    }
}

TEST_F(HistoryView, CaptionHidesUnknownCameras)
{
    const QString entry = RecordSeries({ "c1.tif", "c2.tif" });
    for (const char* camera : { "Canon EOS R5", "Unknown Camera", "uNkNoWn", "" }) {
        QSettings(entry, QSettings::IniFormat).setValue("CameraData", camera);
        ShowViewer();
        HoverEntry(0);
        ASSERT_EQ(view()->m_strHoveredEntry, entry);
        view()->m_pViewLabel->m_fRenderTime = 500.0f;   // the caption fully faded in
        view()->calcView();
        EXPECT_EQ(BrightPixels(0.85f, 0.90f) > 0, QString(camera) == QStringLiteral("Canon EOS R5")) << camera;
        EXPECT_GT(BrightPixels(0.90f, 0.95f), 0) << camera;   // the date line is always there
        view()->done(0);
    }
}

TEST_F(HistoryView, ThumbnailCacheRecyclesRoundRobinAndNeverRereadsAPath)
{
    HDRHistoryView* v = view();
    v->clearThumbnailCache();
    const QString shown = m_Photos.filePath(QStringLiteral("thumb.png"));
    QImage(40, 30, QImage::Format_RGB32).save(shown);
    const int slot = v->getThumbnail(shown);
    EXPECT_EQ(slot, 0);
    QImage(80, 10, QImage::Format_RGB32).save(shown);   // changed on disk: not read again
    EXPECT_EQ(v->getThumbnail(shown), 0);
    EXPECT_EQ(v->m_aThumbnails[0].size(), QSize(40, 30));

    for (int i = 1; i < HDRHistoryView::c_iThumbnailSlots; ++i)
        ASSERT_EQ(v->getThumbnail(QStringLiteral("/missing/%1.png").arg(i)), i);
    EXPECT_EQ(v->getThumbnail(QStringLiteral("/missing/a.png")), 0);
    EXPECT_EQ(v->getThumbnail(QStringLiteral("/missing/b.png")), 1);
    EXPECT_EQ(v->findThumbnail(shown), -1);
    EXPECT_EQ(v->findThumbnail(QStringLiteral("/missing/2.png")), 2);
    EXPECT_TRUE(v->m_aThumbnails[1].isNull());

    v->clearThumbnailCache();
    EXPECT_EQ(v->findThumbnail(QStringLiteral("/missing/2.png")), -1);
    EXPECT_EQ(v->getThumbnail(shown), 0);
    EXPECT_EQ(v->m_aThumbnails[0].size(), QSize(80, 10));
}

TEST_F(HistoryView, ClearingAsksWhileSafetyPromptsAreOn)
{
    struct SCase
    {
        bool prompts;
        const char* answer;   // null: no box expected
        bool deleted;
    };
    const SCase cases[] = { { false, nullptr, true }, { true, "Nein", false }, { true, "Ja", true } };
    for (const SCase& c : cases) {
        RecordSeries({ "k1.tif" });
        ShowViewer();
        window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(c.prompts);
        bool asked = false;
        if (c.answer != nullptr)
            AnswerNextModal([&](QWidget* modal) {
                asked = true;
                for (QPushButton* b : modal->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String(c.answer))
                        b->click();
            });
        CModalWatchdog watchdog(4000);
        view()->m_pClearButton->click();
        EXPECT_FALSE(watchdog.Fired());
        EXPECT_EQ(asked, c.answer != nullptr);
        EXPECT_EQ(QDir(window().getHistoryFolder()).entryList(QDir::Files).isEmpty(), c.deleted) << c.answer;
        EXPECT_EQ(view()->isVisible(), !c.deleted);
        EXPECT_EQ(view()->findThumbnail(HDRHistoryView::thumbnailPathOf(window().historyEntryPath(1))) < 0,
                  c.deleted);
        if (view()->isVisible())
            view()->done(0);
        window().clearHistory();
    }
}
