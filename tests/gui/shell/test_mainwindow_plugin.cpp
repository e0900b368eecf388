/*
 * Checks the main window as a filter plugin: when the mode counts as on, what the title shows,
 * where the host's name goes, and which notices refuse an action. The tests write m_strPluginType
 * directly, then ask the window and ExposureServices for the outcome. Notices are modal, so
 * ShowNotice() arms a helper, lets the window open the box, and returns a copy of what it showed
 * for the tests to compare.
 */
#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_services.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

using TestSupport::AnswerNextModal;
using TestSupport::CModalWatchdog;

namespace {

class FilterPluginMode : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        ExposureServices::SetFilterPluginMode(false);
        w().m_strPluginType.clear();
    }
    void TearDown() override
    {
        w().m_strPluginType.clear();
        // ButtonStyleFollowsTheScreenClass changes the screen size; going back to 1920 x 1080
        // keeps that from reaching tests that expect the small buttons.
        MP_InitSettings(1, 1920, 1080);
    }
};

// What a notice showed, read while it is open and then closed with its button.
struct SNotice
{
    // Stays false when no message box came up, and the other fields then hold only their defaults,
    // so callers assert it before comparing the rest.
    bool bShown = false;
    QString title, text, sheet;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool bOnTop = false;
    QWidget* parent = nullptr;
};

SNotice ShowNotice(HDRMainWindow& window, int type)
{
    SNotice seen;
    CModalWatchdog watchdog(4000);
    // The answer has to be arranged before the call that opens the box, because that call does not
    // return until the box is closed.
    AnswerNextModal(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr)
                return;
            seen.bShown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.sheet = box->styleSheet();
            seen.icon = box->icon();
            seen.bOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seen.parent = box->parentWidget();
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text();
            // Clicking comes last: it ends the box, so its properties must have been read by then.
            // It also shows that the button itself closes the notice.
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
        },
        1500);
    window.showFilterPluginRestriction(type);
    EXPECT_FALSE(watchdog.Fired()) << "the notice was not closed by its button";
    return seen;
}

TEST_F(FilterPluginMode, OnlyTheExactTypeFilterIsTheModeAndTheSeriesFollowsIt)
{
    struct SCase
    {
        const char* type;
        bool mode;
    };
    // Other letter case and a single blank before or after are near misses, so a comparison that
    // trims or ignores case would fail here.
    const SCase cases[] = {
        { "FILTER", true }, { "filter", false }, { "FILTER ", false }, { " FILTER", false },
        { "Filter", false }, { "", false },      { "AUTOMATE", false },
    };
    for (const SCase& c : cases) {
        w().m_strPluginType = QString::fromUtf8(c.type);
        EXPECT_EQ(w().isFilterPluginMode(), c.mode) << '"' << c.type << '"';
        // the series' loader asks the model's service, which follows the window
        EXPECT_EQ(ExposureServices::FilterPluginMode(), c.mode) << '"' << c.type << '"';
    }
}

TEST_F(FilterPluginMode, TitleLeavesOutThePathInTheMode)
{
    w().m_strProjectPath = QStringLiteral("/projects/bridge.tarvoProject");
    w().refreshWindowTitle();
    const QString withPath = w().windowTitle();
    ASSERT_TRUE(withPath.endsWith(QStringLiteral("/projects/bridge.tarvoProject"))) << withPath.toStdString();

    w().m_strPluginType = QStringLiteral("FILTER");
    w().refreshWindowTitle();
    EXPECT_FALSE(w().windowTitle().contains(QStringLiteral("bridge"))) << w().windowTitle().toStdString();
    // The mode's title must be a prefix of the full one: leaving out the path may not change the
    // text before it.
    EXPECT_TRUE(withPath.startsWith(w().windowTitle()));

    w().m_strPluginType = QStringLiteral("filter");
    w().refreshWindowTitle();
    EXPECT_EQ(w().windowTitle(), withPath);
    w().m_strProjectPath.clear();
    w().refreshWindowTitle();
}

TEST_F(FilterPluginMode, ImportApplicationIsKeptLoggedAndHandedToTheSeries)
{
    EXPECT_EQ(w().getImportApplication(), QString());
    testing::internal::CaptureStdout();
    // The type passed here is FILTER, yet the mode is expected to stay off below: this call does
    // not stand in for setting m_strPluginType.
    w().setImportApplication(QStringLiteral("Lightroom"), QStringLiteral("FILTER"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Set ImportApplication: Lightroom"), std::string::npos) << log;
    EXPECT_EQ(w().getImportApplication(), QStringLiteral("Lightroom"));
    EXPECT_EQ(ExposureServices::HostApplicationName(), QStringLiteral("Lightroom"));
    // the name lives apart from the mode
    EXPECT_FALSE(w().isFilterPluginMode());

    testing::internal::CaptureStdout();
    w().setImportApplication(QString(), QString());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w().getImportApplication(), QString());
    EXPECT_EQ(ExposureServices::HostApplicationName(), QString());
}

TEST_F(FilterPluginMode, EachNoticeShowsItsTextWithOneOkButtonOnTop)
{
    // The index is the type number passed to the window, so the order matters. The fifth text is
    // two literals joined into one, which leaves six entries for types 0 to 5.
    const char* const texts[] = {
        "Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.",
        "Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.",
        "Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.",
        "Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.",
        ("Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den "
         "Stand-Alone-Modus."),
        "Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.",
    };
    for (int type = 0; type < 6; ++type) {
        const SNotice seen = ShowNotice(w(), type);
        ASSERT_TRUE(seen.bShown) << type;
        EXPECT_EQ(seen.text, QString::fromUtf8(texts[type])) << type;
        EXPECT_EQ(seen.title, QStringLiteral("Info"));
        EXPECT_EQ(seen.icon, QMessageBox::Information);
        EXPECT_EQ(seen.buttons, QStringList{ QStringLiteral("Ok") }) << type;
        EXPECT_TRUE(seen.bOnTop) << type;
        EXPECT_EQ(seen.parent, &w());
        EXPECT_EQ(seen.sheet, QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    }
}

TEST_F(FilterPluginMode, ButtonStyleFollowsTheScreenClass)
{
    struct SCase
    {
        int width, height;
        const char* sheet;
    };
    // One side at its limit is enough for the large buttons: 3264 x 1000 by width, 1000 x 1836 by
    // height. One pixel less on both, 3263 x 1835, gives the small ones.
    const SCase cases[] = {
        { 3264, 1000, "QPushButton{min-width:80px; min-height: 30px}" },
        { 1000, 1836, "QPushButton{min-width:80px; min-height: 30px}" },
        { 3263, 1835, "QPushButton{min-width:50px; min-height: 20px}" },
    };
    for (const SCase& c : cases) {
        MP_InitSettings(1, c.width, c.height);
        const SNotice seen = ShowNotice(w(), 2);
        ASSERT_TRUE(seen.bShown);
        EXPECT_EQ(seen.sheet, QString::fromLatin1(c.sheet)) << c.width << " x " << c.height;
    }
}

TEST_F(FilterPluginMode, OtherTypesShowNothingAndReturnAtOnce)
{
    for (int type : { -1, 6, 100 }) {
        bool modalSeen = false;
        AnswerNextModal(
            [&](QWidget* modal) {
                modalSeen = true;
                // Closes an unexpected window so that the blocking call returns and the test fails
                // instead of hanging.
                modal->close();
            },
            300);
        // The waiting loop below runs to 400, past the helper's 300, because the helper's callback
        // holds modalSeen by reference and must be finished before this round's variable is gone.
        QElapsedTimer clock;
        clock.start();
        w().showFilterPluginRestriction(type);
        EXPECT_LT(clock.elapsed(), 250) << type;
        // let the helper look for a modal until it gives up
        while (clock.elapsed() < 400)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(modalSeen) << type;
    }
}

} // namespace
