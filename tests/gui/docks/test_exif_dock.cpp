/*
 * Checks the Exif dock with small picture files and with exposures filled by hand: which sections
 * appear and how high they are, what the map button opens, and that text from a file stays plain
 * text. Most tests load a file as the only exposure of a new series in the shared main window and
 * hand that exposure to the dock. The map button works from the series' master, not from the
 * exposure on display, so both have to be set up. Addresses are caught before they reach a
 * browser.
 */
#include "gui/docks/hdr_exif_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "tests/gui/docks/dock_fixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QString Fixture(const char* name)
{
    // DOCK_FIXTURES has to be a string literal, because it is joined with the slash at compile
    // time.
    return QStringLiteral(DOCK_FIXTURES "/") + QString::fromLatin1(name);
}

// An exposure that knows only its file: the metadata comes from the file
// when the dock asks for it.
CExposure* ExposureOf(const QString& path)
{
    auto* exposure = new CExposure();
    exposure->m_strFilePath = path;
    exposure->m_strFileName = QFileInfo(path).fileName();
    return exposure;
}

// Catches the addresses the program hands to the web browser.
class CUrlCatcher : public QObject
{
    Q_OBJECT

public:
    CUrlCatcher()
    {
        // The handler is called by its name through the meta-object, so open must stay a slot. It
        // holds for the whole process until the destructor unsets it, so two catchers must not
        // overlap: the first to go would also end the other's catching.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~CUrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// Adds up the rows of the tables that lie directly in the document; a table nested in a cell is
// not counted, and a document without tables gives 0.
int TableRows(const QTextBrowser* view)
{
    int rows = 0;
    for (QTextFrame* frame : view->document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            rows += table->rows();
    return rows;
}

bool HasAnchor(const QTextDocument* document)
{
    // Links are a property of the character format, so each text fragment of each block has to be
    // looked at; the first hit ends the search.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                return true;
    return false;
}

std::vector<bool> Shown(const HDRExifDockwidget& dock)
{
    std::vector<bool> shown;
    // isHidden tells whether the section itself was hidden. isVisible would be false for all
    // sections while the dock is not on screen.
    for (const HDRCollapsible* section : dock.m_pSections)
        shown.push_back(!section->isHidden());
    return shown;
}

// The window and its dock are shared by the tests of the suite, so opened sections, floating and
// visibility carry over from one test to the next. A test sets the state it relies on, mostly with
// resetSections.
class ExifDockTest : public TestSupport::CDockWindowSuite
{
protected:
    // The link file is read from a program folder of the test's own, never
    // from the settings beside the build.
    void SetUp() override
    {
        ASSERT_TRUE(m_App.isValid());
        ASSERT_TRUE(QDir(m_App.path()).mkpath(QStringLiteral("settings")));
        Helper::SetAppFolderOverride(m_App.path());
    }
    void TearDown() override
    {
        CDockWindowSuite::TearDown();
        // The folder is removed together with m_App right after this, so an override left in place
        // would point later suites to a folder that is gone.
        Helper::SetAppFolderOverride(QString());
    }
    QTemporaryDir m_App;

    // A series of the file, its only exposure the master (whose metadata the
    // choice of the master reads).
    CExposure* LoadSeriesOf(const QString& path)
    {
        // At the first load of a test the pointer is null, which delete accepts; a later load
        // drops the series of the file before.
        delete w().m_pExposureSeries;
        auto* series = new CExposureSeries();
        CExposure* exposure = ExposureOf(path);
        series->AppendExposure(exposure);
        series->SelectMiddleMaster();
        EXPECT_EQ(series->m_pMaster, exposure);
        w().m_pExposureSeries = series;
        return exposure;
    }

    HDRExifDockwidget& dock() { return *w().m_pExifDock; }
};

TEST_F(ExifDockTest, SectionsFollowTheFilesMetadataGroups)
{
    struct SCase
    {
        const char* file;
        // One flag for each section in the dock's order. The loop below indexes it up to
        // c_iSections, so a new section needs a new flag in each case.
        std::vector<bool> shown;
    };
    const SCase cases[] = {
        {"main_only.jpg", {true, false, false, false, false, false, false, false}},
        {"gps_north_east.jpg", {true, true, true, false, false, false, false, false}},
        {"markup.jpg", {true, false, false, false, false, false, false, false}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        CExposure* exposure = LoadSeriesOf(Fixture(c.file));
        // The heights below hold only with the first two sections open and the others closed, and
        // an earlier test may have left them otherwise.
        dock().resetSections();
        dock().setExposure(exposure);
        EXPECT_EQ(dock().windowTitle(), QStringLiteral("Exif-Informationen: ") + QString::fromLatin1(c.file));
        EXPECT_EQ(Shown(dock()), c.shown);
        int sum = 0;
        for (int i = 0; i < HDRExifDockwidget::c_iSections; ++i) {
            if (!c.shown[i])
                continue;
            const int rows = TableRows(dock().m_pSectionBrowsers[i]);
            EXPECT_GT(rows, 0);
            // An open section needs 17 for each table row and 67 around the table: 4 rows give 17
            // * 4 + 67 = 135. From the third section on they are closed and keep 50 whatever their
            // rows.
            const int height = i < 2 ? 17 * rows + 67 : 50;
            EXPECT_EQ(dock().m_pSections[i]->height(), height) << i;
            EXPECT_EQ(dock().m_pSections[i]->width(), 580);
            sum += height;
        }
        // hidden sections count nothing
        EXPECT_EQ(qobject_cast<QScrollArea*>(dock().widget())->widget()->height(), sum + 50);
    }
    EXPECT_EQ(dock().m_pSections[0]->headline()->text(), QStringLiteral("Exif - main info"));
}

TEST_F(ExifDockTest, OpenAndClosedSectionHeights)
{
    auto* exposure = new CExposure();
    std::unique_ptr<CExposure> owner(exposure);
    exposure->m_strFileName = QStringLiteral("tabelle.tif");
    // Marks the metadata as already read, so the titles and tables set below are used; this
    // exposure has no file path to read from.
    exposure->m_bExifLoaded = true;
    QString table = QStringLiteral("<table>");
    for (int r = 0; r < 10; ++r)
        table += QStringLiteral("<TR><TD>Tag %1</TD><td>Wert</td></tr>").arg(r);
    table += QStringLiteral("</table>");
    // The groups with keys 1 and 2 appear in sections 0 and 1, the two that are open after a
    // reset.
    for (int key : {1, 2}) {
        exposure->m_mapExifTitles[key] = QStringLiteral("Gruppe %1").arg(key);
        exposure->m_mapExifTables[key] = table;
    }
    dock().resetSections();
    dock().setExposure(exposure);
    // Ten rows: 17 * 10 + 67 = 237.
    EXPECT_EQ(dock().m_pSections[0]->height(), 237);
    EXPECT_EQ(dock().m_pSections[1]->height(), 237);
    dock().m_pSections[1]->collapseClicked();
    EXPECT_EQ(dock().m_pSections[1]->height(), 50);
    dock().m_pSections[1]->collapseClicked();
    EXPECT_EQ(dock().m_pSections[1]->height(), 237);
    dock().m_pSections[0]->collapseClicked();
    EXPECT_EQ(dock().m_pSections[0]->height(), 50);
    dock().setExposure(nullptr);   // before the exposure goes
}

TEST_F(ExifDockTest, NoSizeChangesBeforeTheFirstExposure)
{
    // A dock of its own, because the shared one may already have been given an exposure by another
    // test.
    HDRExifDockwidget fresh(QStringLiteral("Exif-Informationen"));
    fresh.show();
    QApplication::processEvents();
    ASSERT_EQ(fresh.m_pExifMaps, nullptr);
    // Collects the sizes of the dock and its content along with the minimum size of each section,
    // so one comparison shows any change.
    auto sizes = [&fresh] {
        std::vector<QSize> all{fresh.size(), fresh.widget()->size(), fresh.minimumSize(), fresh.maximumSize()};
        for (const HDRCollapsible* section : fresh.m_pSections)
            all.push_back(section->minimumSize());
        return all;
    };
    const std::vector<QSize> before = sizes();
    // One click on each section closes the first two and opens the rest, so both directions are
    // tried.
    for (HDRCollapsible* section : fresh.m_pSections)
        section->collapseClicked();
    QApplication::processEvents();
    EXPECT_EQ(sizes(), before);
    EXPECT_EQ(fresh.minimumSize(), QSize(282, 282));
}

TEST_F(ExifDockTest, ResetOpensTheFirstTwoSectionsQuietly)
{
    HDRExifDockwidget fresh(QStringLiteral("Exif-Informationen"));
    for (int i = 0; i < HDRExifDockwidget::c_iSections; ++i)
        EXPECT_EQ(fresh.m_pSections[i]->IsOpened(), i < 2) << i;
    // Section 0 is closed and section 5 opened, so the reset has to change one each way; a reset
    // that only opened or only closed would fail.
    fresh.m_pSections[0]->collapseClicked();
    fresh.m_pSections[5]->collapseClicked();
    // The spies start after these clicks and so count only what the reset emits. They are held by
    // pointer because a QSignalSpy cannot be copied or moved into a vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (HDRCollapsible* section : fresh.m_pSections)
        spies.push_back(std::make_unique<QSignalSpy>(section, &HDRCollapsible::collapse));
    fresh.resetSections();
    for (int i = 0; i < HDRExifDockwidget::c_iSections; ++i) {
        EXPECT_EQ(fresh.m_pSections[i]->IsOpened(), i < 2) << i;
        EXPECT_EQ(spies[size_t(i)]->count(), 0) << i;
        // A reset that blocks the signals to stay quiet must release them again, or later clicks
        // would go unnoticed.
        EXPECT_FALSE(fresh.m_pSections[i]->signalsBlocked());
    }
}

// Latitude and longitude as exiftool reads them, signed.
bool ExiftoolPosition(const QString& path, double* lat, double* lon)
{
    // False means there is no reading to compare with: the program is missing, did not finish
    // within 30 seconds, or did not print exactly two numbers.
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        return false;
    QProcess tool;
    // With -n the position comes as signed decimal numbers instead of text with a compass letter.
    // The arguments go to the program without a shell, so the dollar signs reach it unchanged.
    tool.start(QStringLiteral("exiftool"),
               {QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("$GPSLatitude $GPSLongitude"), path});
    if (!tool.waitForFinished(30000))
        return false;
    const QStringList parts = QString::fromUtf8(tool.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    bool okLat = false, okLon = false;
    if (parts.size() == 2) {
        *lat = parts[0].toDouble(&okLat);
        *lon = parts[1].toDouble(&okLon);
    }
    return okLat && okLon;
}

TEST_F(ExifDockTest, MapButtonOpensTheSignedPosition)
{
    struct SCase
    {
        const char* file;
        double lat, lon;   // what the fixture script wrote
    };
    // One position with both signs positive and one with both negative, so a lost compass letter
    // shows up as a wrong sign.
    const SCase cases[] = {{"gps_north_east.jpg", 48.858222, 2.2945}, {"gps_south_west.jpg", -22.951916, -43.210487}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        CExposure* master = LoadSeriesOf(Fixture(c.file));
        dock().setExposure(master);
        EXPECT_FALSE(dock().m_pGpsButton->isHidden());
        // Must exist before the click, or the address would go to the real browser.
        CUrlCatcher catcher;
        dock().m_pGpsButton->click();
        ASSERT_EQ(catcher.urls.size(), 1u);
        const QString address = catcher.urls[0].toString();
        EXPECT_TRUE(address.startsWith(QStringLiteral("https://www.openstreetmap.org/#map=17/"))) << address.toStdString();
        // Takes what follows the zoom level and splits it, so 48.85/2.29 becomes latitude 48.85
        // and longitude 2.29, in this order.
        const QStringList numbers = address.section(QStringLiteral("/#map=17/"), 1).split(QLatin1Char('/'));
        ASSERT_EQ(numbers.size(), 2);
        const double lat = numbers[0].toDouble(), lon = numbers[1].toDouble();
        // A tolerance of 1e-5 degrees is about one metre of latitude and leaves room for the
        // rounding of seconds in the file.
        EXPECT_NEAR(lat, c.lat, 1e-5);
        EXPECT_NEAR(lon, c.lon, 1e-5);
        double toolLat = 0, toolLon = 0;
        // The second reading is independent of the program's own metadata code. A missing exiftool
        // fails the test instead of skipping the comparison.
        if (ExiftoolPosition(Fixture(c.file), &toolLat, &toolLon)) {
            EXPECT_NEAR(lat, toolLat, 1e-5);
            EXPECT_NEAR(lon, toolLon, 1e-5);
        } else {
            ADD_FAILURE() << "exiftool is missing (scripts/deps installs it)";
        }
    }
}

TEST_F(ExifDockTest, PositionOfTheSeriesMasterWhateverIsShown)
{
    CExposure* master = LoadSeriesOf(Fixture("gps_south_west.jpg"));
    CExposure* other = ExposureOf(Fixture("main_only.jpg"));
    w().m_pExposureSeries->AppendExposure(other);
    // The exposure on display has no position, yet the button stays, because the master has one.
    dock().setExposure(other);
    EXPECT_FALSE(dock().m_pGpsButton->isHidden());
    CUrlCatcher catcher;
    dock().gpsButtonClicked();
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_TRUE(catcher.urls[0].toString().contains(QStringLiteral("/#map=17/-22.95")));
    EXPECT_EQ(master, w().m_pExposureSeries->m_pMaster);

    // no series: nothing opens
    CExposureSeries* series = w().m_pExposureSeries;
    // The series is only taken out for one call and put back below, so that TearDown still deletes
    // it. The check between uses EXPECT, since an early return would lose the series.
    w().m_pExposureSeries = nullptr;
    dock().gpsButtonClicked();
    EXPECT_EQ(catcher.urls.size(), 1u);
    w().m_pExposureSeries = series;
}

TEST_F(ExifDockTest, NoPositionNoButton)
{
    CUrlCatcher catcher;
    for (const char* file : {"main_only.jpg", "markup.jpg"}) {
        SCOPED_TRACE(file);
        dock().setExposure(LoadSeriesOf(Fixture(file)));
        EXPECT_TRUE(dock().m_pGpsButton->isHidden());
        // The slot is called directly, since a hidden button cannot be clicked by a user; it has
        // to refuse by itself.
        dock().gpsButtonClicked();
        EXPECT_TRUE(catcher.urls.empty());
    }
    // a later show keeps it hidden
    dock().setFloating(true);
    // Floating makes the dock a window of its own that really gets shown. Inside a hidden parent
    // isVisible would be false anyway and prove nothing.
    dock().show();
    QApplication::processEvents();
    EXPECT_FALSE(dock().m_pGpsButton->isVisible());
    dock().hide();
}

TEST_F(ExifDockTest, NoExposureHidesEverything)
{
    // Starts from a file with a position and several sections, so that there is something to hide.
    dock().setExposure(LoadSeriesOf(Fixture("gps_north_east.jpg")));
    ASSERT_FALSE(dock().m_pGpsButton->isHidden());
    dock().setExposure(nullptr);
    EXPECT_EQ(Shown(dock()), std::vector<bool>(8, false));
    EXPECT_TRUE(dock().m_pGpsButton->isHidden());
    EXPECT_EQ(dock().windowTitle(), QStringLiteral("Exif-Informationen"));
}

TEST_F(ExifDockTest, FileTextIsShownNotObeyed)
{
    dock().resetSections();
    dock().setExposure(LoadSeriesOf(Fixture("markup.jpg")));
    const QTextBrowser* view = dock().m_pSectionBrowsers[0];
    const QString text = view->toPlainText();
    // The tags can appear in the plain text only if they were escaped before the browser got them;
    // parsed tags would have vanished and left just the words.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>fett</b> <a href=\"https://example.com/x\">Klick</a> & <i>mehr</i>")))
        << text.toStdString();
    EXPECT_FALSE(HasAnchor(view->document()));
    for (const QTextBrowser* browser : dock().m_pSectionBrowsers) {
        // Checked for each section's browser, as a link that did get through must not be followed
        // either.
        EXPECT_FALSE(browser->openLinks());
        EXPECT_FALSE(browser->openExternalLinks());
    }
    // a maker's name in a title stays text as well
    EXPECT_EQ(dock().m_pSections[0]->headline()->textFormat(), Qt::PlainText);
}

TEST_F(ExifDockTest, MapAddressOnlyFromValidNumbers)
{
    struct SCase
    {
        // A null expected text means that no address may be built.
        const char *latRef, *lonRef, *lat, *lon, *expected;
    };
    // The first case is 48 + 51/60 + 29.60/3600 = 48.858222; its last expected digits show the
    // rounding of single precision, so a calculation in another precision changes the text. The
    // limits 90 and 180 still count, 91 and 181 do not. Only S and W turn the sign, while a minus
    // in the value, extra text behind it or a missing number rejects the whole position.
    const SCase cases[] = {
        {"N", "E", "48:51:29.60", "2:17:40.20", "/#map=17/48.85822296/2.29449987"},
        {"S", "W", "90:0:0.00", "180:0:0.00", "/#map=17/-90.00000000/-180.00000000"},
        {"X", "Y", "10:0:0.00", "20:0:0.00", "/#map=17/10.00000000/20.00000000"},
        {"N", "E", "91:0:0.00", "2:0:0.00", nullptr},
        {"N", "E", "48:0:0.00", "181:0:0.00", nullptr},
        {"N", "E", "<a href=x>", "2:0:0.00", nullptr},
        {"N", "E", "48:0:0.00 /../evil", "2:0:0.00", nullptr},
        {"N", "E", "-48:0:0.00", "2:0:0.00", nullptr},
        {"N", "E", "48:0:0.00", "", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.lat);
        CExposure exposure;
        exposure.SetGPSData(QString::fromLatin1(c.latRef), QString::fromLatin1(c.lonRef), QString::fromLatin1(c.lat),
                            QString::fromLatin1(c.lon));
        const QUrl url = HDRExifDockwidget::MapAddress(&exposure);
        if (c.expected)
            EXPECT_EQ(url.toString(), QStringLiteral("https://www.openstreetmap.org") + QString::fromLatin1(c.expected));
        else
            EXPECT_TRUE(url.isEmpty()) << url.toString().toStdString();
    }
    EXPECT_TRUE(HDRExifDockwidget::MapAddress(nullptr).isEmpty());
}

TEST_F(ExifDockTest, MapServiceIsOneSetting)
{
    struct SCase
    {
        const char *setting, *expected;
    };
    // A server is taken with http or https, a host and an optional port, and loses its closing
    // slash. Another scheme, or a path with a query, falls back to the default server.
    const SCase cases[] = {
        {"https://maps.example.org", "https://maps.example.org"},
        {"http://karte.example.net:8080/", "http://karte.example.net:8080"},
        {"javascript:alert(1)", "https://www.openstreetmap.org"},
        {"https://maps.example.org/path?q=1", "https://www.openstreetmap.org"},
        {"", "https://www.openstreetmap.org"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.setting);
        {
            // The inner block ends the life of the settings object, which writes the file before
            // MapServer reads it. Each case expects its own answer, so the value must not be kept
            // from an earlier call.
            QSettings settings(Helper::GetSettingsFolder() + QStringLiteral("link_tarvo.ini"), QSettings::IniFormat);
            settings.setValue(QStringLiteral("mapserver"), QString::fromLatin1(c.setting));
        }
        EXPECT_EQ(HDRExifDockwidget::MapServer(), QString::fromLatin1(c.expected));
    }
}

TEST_F(ExifDockTest, ShownDockTakesItsWidth)
{
    dock().setExposure(LoadSeriesOf(Fixture("gps_north_east.jpg")));
    dock().setFloating(true);
    dock().show();
    QApplication::processEvents();
    EXPECT_EQ(dock().minimumWidth(), 282);
    // A floating dock may grow to the section width of 580 plus twice 20, which is 620.
    EXPECT_EQ(dock().maximumWidth(), 580 + 20 + 20);
    dock().setFloating(false);
    w().addDockWidget(Qt::LeftDockWidgetArea, &dock());
    // Hidden and shown again so that the dock sets its width anew, now in the docked state.
    dock().hide();
    dock().show();
    QApplication::processEvents();
    EXPECT_EQ(dock().width(), 282);
    dock().hide();

    // Created after the hiding and showing above, so it counts only what the close below emits,
    // which must be a single signal.
    QSignalSpy closed(&dock(), &HDRExifDockwidget::closeClicked);
    dock().show();
    dock().close();
    EXPECT_EQ(closed.count(), 1);
}

} // namespace

#include "test_exif_dock.moc"
