// Main-window services: the toggle-button style, the JPEG writer, the
// family registry of sibling programs, the version file from a loopback web
// server (delayed, failing, oversized and hostile answers), the link file and
// the start page.

#include "engine/runtime/mp_settings.h"
#include "tests/support/decoded_file.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_paths.h"
#include "foundation/app_state.h"
#include "gui/shell/file_downloader.h"
#include "gui/shell/registration.h"
#include "gui/widgets/gui_pushbutton.h"
#include "model/alignment_thread.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include <FreeImage.h>
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TestSupport::CModalScript;
using TestSupport::CSharedMainWindowSuite;

// The window behind w() is shared by the tests, so values a test leaves in it, in the global
// options or in the engine's settings reach the next one. That is why the fixtures derived from
// this one save, clear or restore such values in TearDown, and why the style test below restores
// the background itself.
class MainWindowServices : public CSharedMainWindowSuite
{
};

// ---- Toggle-button style ------------------------------------------------------------------

TEST_F(MainWindowServices, GreenToggleStyleMixesGreenIntoTheBackground)
{
    // The background colour is an engine-wide setting. The loop uses only EXPECT checks, so a
    // wrong style does not end the test before the colour is put back.
    const unsigned int saved = MP_GetBackgroundColor();
    struct SCase
    {
        unsigned int background;
        const char* normal;
        const char* hover;
    };
    // The expected numbers fit a mix with the checked colour (111, 143, 111), cut to whole
    // numbers: 65% background and 35% green normally, 20% and 80% on hover. For 0x2E2E2E, which is
    // 46 per channel, red is 0.65 * 46 + 0.35 * 111 = 68.75, giving 68, and hover green is 0.2 *
    // 46 + 0.8 * 143 = 123.6, giving 123. The uneven 0x102030 would reveal swapped channels, since
    // red must come from the high byte.
    const SCase cases[] = {
        { 0x2E2E2E, "rgb(68, 79, 68)", "rgb(98, 123, 98)" },
        { 0x000000, "rgb(38, 50, 38)", "rgb(88, 114, 88)" },
        { 0xFFFFFF, "rgb(204, 215, 204)", "rgb(139, 165, 139)" },
        { 0x102030, "rgb(49, 70, 70)", "rgb(92, 120, 98)" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.background);
        MP_UI_SetBackgroundColor(c.background);
        QPushButton button;
        w().setGreenToggleButtonStyle(&button);
        const QString sheet = button.styleSheet();
        EXPECT_TRUE(sheet.contains(QStringLiteral("QPushButton { background-color: ") + c.normal + ";"))
            << sheet.toStdString();
        EXPECT_TRUE(sheet.contains(QStringLiteral("QPushButton:hover { background-color: ") + c.hover + ";"));
        // The checked colours do not depend on the background, so the same two strings are
        // expected in each case.
        EXPECT_TRUE(sheet.contains(QStringLiteral("QPushButton:checked { background-color: rgb(111, 143, 111);")));
        EXPECT_TRUE(sheet.contains(QStringLiteral("QPushButton:hover:checked { background-color: rgb(122, 157, 122);")));
    }
    MP_UI_SetBackgroundColor(saved);
    // A null pointer must be accepted, and a widget that is not a button must keep its empty style
    // sheet.
    w().setGreenToggleButtonStyle(nullptr);
    QWidget plain;
    w().setGreenToggleButtonStyle(&plain);
    EXPECT_TRUE(plain.styleSheet().isEmpty());
}

// ---- JPEG writer --------------------------------------------------------------------------

// Red, green / blue, white from the top left, as 16-bit RGB rows from the top.
const unsigned short c_SvcCorners[12] = { 65535, 0, 0, 0, 65535, 0, 0, 0, 65535, 65535, 65535, 65535 };

// The decoded pixel (x, y counted from the top) as r, g, b.
std::vector<int> SvcDecodedPixel(const QString& path, int x, int y)
{
    FIBITMAP* bitmap = TestSupport::LoadDecoded(FIF_JPEG, QFile::encodeName(path).constData(), 0);
    if (!bitmap)
        return {};
    std::vector<int> rgb;
    // Any other depth or size leaves the vector empty, so callers see a wrong format as a size
    // other than 3 and no row is read with the wrong layout.
    if (FreeImage_GetBPP(bitmap) == 24 && FreeImage_GetWidth(bitmap) == 2 && FreeImage_GetHeight(bitmap) == 2) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, int(FreeImage_GetHeight(bitmap)) - 1 - y);
        rgb = { line[3 * x + FI_RGBA_RED], line[3 * x + FI_RGBA_GREEN], line[3 * x + FI_RGBA_BLUE] };
    }
    FreeImage_Unload(bitmap);
    return rgb;
}

TEST_F(MainWindowServices, JpegWriterKeepsTheCornersAndOnlyWritesDotJpg)
{
    QTemporaryDir dir;
    // The upper-case ending checks that the comparison with ".jpg" ignores case.
    const QString jpg = dir.filePath(QStringLiteral("corners.JPG"));
    // Quality 100 without chroma subsampling keeps the four colours apart. With subsampling the 2
    // x 2 pixels would share their colour information and the corners would blend.
    w().saveRGB48AsJpeg(jpg, c_SvcCorners, 100 | JPEG_SUBSAMPLING_444, 2, 2);
    ASSERT_TRUE(QFile::exists(jpg));
    const int expected[4][3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    for (int i = 0; i < 4; ++i) {
        // The index runs row by row from the top left: i = 2 gives x = 0, y = 1, the blue corner.
        const std::vector<int> rgb = SvcDecodedPixel(jpg, i % 2, i / 2);
        ASSERT_EQ(rgb.size(), 3u) << i;
        // JPEG is lossy even at full quality, hence the tolerance of 40 per channel. It is still
        // far below the distance of 255 between a channel that is on and one that is off.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb[c], expected[i][c], 40) << "pixel " << i << " channel " << c;
    }
    // Other endings, ".jpeg" among them, must produce no file at all rather than a JPEG under the
    // wrong name.
    for (const char* name : { "corners.jpeg", "corners.png", "corners" }) {
        w().saveRGB48AsJpeg(dir.filePath(QLatin1String(name)), c_SvcCorners, 90, 2, 2);
        EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(name)))) << name;
    }

    // The alignment worker's job 34 writes through the same writer.
    CAlignmentThread job;
    job.m_iJob = eJOB_SAVE_JPEG;
    std::vector<unsigned short> image(c_SvcCorners, c_SvcCorners + 12);
    // The job gets a bare pointer into the local vector, so the vector has to stay alive and
    // unchanged until the wait below has returned.
    job.m_pImageA = image.data();
    job.m_iWidth = 2;
    job.m_iHeight = 2;
    job.m_strFilePath = dir.filePath(QStringLiteral("job.jpg"));
    job.start();
    ASSERT_TRUE(job.wait(20000));
    // Three values mean the file was decoded as a 24-bit image of 2 x 2 pixels. The colours
    // themselves were compared above.
    EXPECT_EQ(SvcDecodedPixel(job.m_strFilePath, 1, 1).size(), 3u);
}

// ---- Family registry ----------------------------------------------------------------------

// Registry files and the programs they name, in the shared window's home.
class SiblingRegistry : public MainWindowServices
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Programs.isValid());
        m_strFolder = ProductFamilyFolder();
        // Entries from an earlier run would be listed as well, so each test starts with an empty
        // folder.
        QDir(m_strFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_strFolder));
    }
    void TearDown() override
    {
        // The search is repeated on the removed folder, which empties the shared window's two
        // lists. Otherwise they would go on naming programs in this test's temporary folder, which
        // is deleted with the fixture. The capture only keeps the search's log out of the test
        // output.
        QDir(m_strFolder).removeRecursively();
        testing::internal::CaptureStdout();
        w().findKorrelApplications();
        testing::internal::GetCapturedStdout();
    }
    // An entry whose program exists (executable unless told otherwise).
    void Entry(const char* file, const QString& name, qint64 family, qint64 edition, bool program = true,
               bool executable = true)
    {
        // Each entry gets a program folder named after its registry file, so two entries with the
        // same display name cannot share a program.
        const QString path = m_Programs.filePath(QStringLiteral("p_%1").arg(QLatin1String(file)));
        QDir().mkpath(path);
        if (program) {
            // The program's file name is the display name, and ProgramOf() builds its path the
            // same way. A change here has to be made there too.
            QFile exe(path + QLatin1Char('/') + name);
            ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
            exe.write("#!/bin/sh\n");
            exe.close();
            if (executable)
                exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Folder and file name are joined without a separator, so this relies on
        // ProductFamilyFolder() ending in one.
        QSettings ini(m_strFolder + QLatin1String(file), QSettings::IniFormat);
        // This key is a decoy: it names a different program than path plus display name, so a
        // search that used it would show up in the list of applications.
        ini.setValue(QStringLiteral("Application"), QStringLiteral("/bin/false"));
        ini.setValue(QStringLiteral("Path"), path);
        ini.setValue(QStringLiteral("Display_Name"), name);
        ini.setValue(QStringLiteral("Version_Family"), family);
        ini.setValue(QStringLiteral("Version_Version"), edition);
        // The entry must be on disk before the search opens the same file through its own settings
        // object.
        ini.sync();
    }
    QString ProgramOf(const char* file, const QString& name) const
    {
        return m_Programs.filePath(QStringLiteral("p_%1").arg(QLatin1String(file))) + QLatin1Char('/') + name;
    }
    // Runs the search and returns what it printed. The lists it fills are read from the window
    // afterwards.
    QString Find()
    {
        testing::internal::CaptureStdout();
        w().findKorrelApplications();
        return QString::fromStdString(testing::internal::GetCapturedStdout());
    }

    QTemporaryDir m_Programs;
    QString m_strFolder;
};

// The entries are written out of order, and about half of them must be dropped. Own has the same
// numbers as the running program, while Three shares only the family 3 and stays. Also dropped are
// edition 5, the two names containing "video" in different case, a missing program, one without
// execute permission and a negative family. The very large family 2000000000 is valid and sorts
// last.
TEST_F(SiblingRegistry, ListedByFamilyThenEditionThenFileName)
{
    Entry("B.ini", QStringLiteral("Bee"), 0, 1);
    Entry("A.ini", QStringLiteral("Aye"), 0, 4);
    Entry("C.ini", QStringLiteral("Cee"), 1, 4);
    Entry("D.ini", QStringLiteral("Own"), 3, 3);
    Entry("E.ini", QStringLiteral("Three"), 3, 2);
    Entry("F.ini", QStringLiteral("Five"), 0, 5);
    Entry("G.ini", QStringLiteral("My VIDEO Tool"), 0, 2);
    Entry("H.ini", QStringLiteral("video cutter"), 1, 1);
    Entry("I.ini", QStringLiteral("Missing"), 0, 3, false);
    Entry("J.ini", QStringLiteral("NotRunnable"), 0, 3, true, false);
    Entry("K.ini", QStringLiteral("Negative"), -1, 4);
    Entry("L.ini", QStringLiteral("Huge"), 2000000000, 0);
    Entry("M.ini", QStringLiteral("Eve"), 0, 1);
    const QString log = Find();
    // Aye with edition 4 comes before the two family 0 entries with edition 1. Bee and Eve have
    // equal numbers, so their files B.ini and M.ini decide.
    EXPECT_EQ(w().m_lstKorrelNames,
              QStringList({ "Aye", "Bee", "Eve", "Cee", "Three", "Huge" }));
    // The program checked is the one started, not the "Application" key.
    ASSERT_EQ(w().m_lstKorrelApplications.size(), 6);
    // The two lists run in parallel: the name at an index belongs to the application at that
    // index. The size is asserted first because at() must not be called with an index outside the
    // list.
    EXPECT_EQ(w().m_lstKorrelApplications.at(0), ProgramOf("A.ini", "Aye"));
    EXPECT_EQ(w().m_lstKorrelApplications.at(5), ProgramOf("L.ini", "Huge"));
    const QString line(61, QLatin1Char('_'));
    EXPECT_TRUE(log.contains(line + "\nLooking for other installed products\nAye\nBee\nEve\nCee\nThree\nHuge\n" + line))
        << log.toStdString();
}

// Covers the two ways to an empty result: a folder that does not exist, and one whose only entry
// is the program itself.
TEST_F(SiblingRegistry, NoFolderOrNoUsableEntryLeavesBothListsEmpty)
{
    QDir(m_strFolder).removeRecursively();
    Find();
    EXPECT_TRUE(w().m_lstKorrelNames.isEmpty());
    EXPECT_TRUE(w().m_lstKorrelApplications.isEmpty());
    QDir().mkpath(m_strFolder);
    Entry("own.ini", QStringLiteral("Own"), 3, 3);
    Find();
    EXPECT_TRUE(w().m_lstKorrelNames.isEmpty());
}

// ---- Version file from a loopback server --------------------------------------------------

// Answers every request on 127.0.0.1 with the body after a delay; or closes
// the connection without an answer.
class CSvcResponder : public QObject
{
public:
    CSvcResponder()
    {
        // Without a port argument the system picks a free one, so tests have to ask Address() for
        // it.
        m_Server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_Server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_Server.nextPendingConnection()) {
                // A pending connection belongs to the server at first. Made a child of the
                // responder, it lives until the responder is destroyed, and a delayed answer still
                // finds its socket.
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_Request += socket->readAll();
                    // A request may arrive in several pieces, so the answer waits for the blank
                    // line that ends an HTTP header. The property marks the socket as served, so
                    // that further data on it does not start a second answer.
                    if (!m_Request.contains("\r\n\r\n") || socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    // The socket is the timer's context object: if it is destroyed during the
                    // delay, Answer() is not called.
                    QTimer::singleShot(m_iDelayMs, socket, [this, socket] { Answer(socket); });
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_Server.serverPort()); }
    QByteArray m_Body;
    int m_iDelayMs = 0;
    bool m_bFail = false;
    // Grows over all connections and is never cleared, so its beginning is the first request the
    // responder received.
    QByteArray m_Request;

private:
    void Answer(QTcpSocket* socket)
    {
        if (!m_bFail) {
            // The announced length is taken from the body itself, so the client can tell a
            // complete answer from a cut one.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(m_Body.size()) + "\r\n\r\n");
            socket->write(m_Body);
            socket->flush();
        }
        // Data still waiting is sent before the socket closes. With m_bFail set nothing was
        // written, so the client sees the connection end without a single byte of answer.
        socket->disconnectFromHost();
    }
    QTcpServer m_Server;
};

// Records what would be opened in a browser (any scheme).
class CSvcUrlSink : public QObject
{
    Q_OBJECT
public:
    // The handlers name the slot "open" as text, so Qt finds it through the meta-object. This is
    // why the class needs Q_OBJECT and the file includes its own moc output at the end.
    CSvcUrlSink()
    {
        for (const char* scheme : { "http", "https", "javascript", "file", "ftp" })
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // The handlers are global to the process. Left registered, they would point to a destroyed
    // object when a later test opens a link.
    ~CSvcUrlSink() override
    {
        for (const char* scheme : { "http", "https", "javascript", "file", "ftp" })
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> m_Opened;
public slots:
    void open(const QUrl& url) { m_Opened << url; }
};

// One box seen: title, text and whether it was shown as plain text.
struct SSvcBox
{
    QString title, text;
    Qt::TextFormat format;
};

// The start of each key in the version file, as in "Tarvo Korrel 6 Pro_major=6". It has to equal
// what versionProductKey() makes of the product's name and edition, or the window finds none of
// the test's entries.
const char* const c_SvcKey = "Tarvo Korrel 6 Pro";

// Runs the window's version check against a local responder, with a fixed clock, a German locale
// and no files left from before. Fetch() makes one complete round of request, evaluation and
// boxes. Tests then look at the boxes, the log, the cache file and the window's texts.
class VersionCheck : public MainWindowServices
{
protected:
    void SetUp() override
    {
        m_strSavedLocale = g_Options.m_strLocale;
        g_Options.m_strLocale = QStringLiteral("de_DE");
        // Both files outlive a test. An old cache could announce a version, and an old timer could
        // hold back the forced news.
        QFile::remove(Cache());
        QFile::remove(Timer());
        // The clock reads m_uNow through this fixture object, so a test can move the time between
        // two fetches. TearDown has to remove it before the fixture is destroyed.
        HDRMainWindow::s_fnUtcClock = [this] { return m_uNow; };
        w().videomanualAct->setVisible(false);
        w().newsletterAct->setVisible(false);
    }
    void TearDown() override
    {
        HDRMainWindow::s_fnUtcClock = nullptr;
        g_Options.m_strLocale = m_strSavedLocale;
        QFile::remove(Cache());
        QFile::remove(Timer());
        // The pointer is cleared along with the object because the next Fetch() deletes whatever
        // it finds there.
        delete w().m_pVersionDownloader;
        w().m_pVersionDownloader = nullptr;
        w().m_strUpdateNotice.clear();
        w().m_strNewsText.clear();
        w().m_strForcedNewsText.clear();
        w().m_strVideoManualURL.clear();
        w().m_strNewsletterURL.clear();
        w().videomanualAct->setVisible(false);
        w().newsletterAct->setVisible(false);
    }
    QString Cache() const { return s_pHome->userFolder() + QStringLiteral("versiondownload.ini"); }
    QString Timer() const { return s_pHome->userFolder() + QStringLiteral("newstimer.ini"); }
    // Builds the three number lines, each ended by a line feed, and appends the further lines
    // unchanged. Version(6, 13, 4017) gives "_major=6", "_minor=13" and "_build=4017", each behind
    // the product key.
    static QByteArray Version(int major, int minor, int build, const QByteArray& more = QByteArray())
    {
        const QByteArray key(c_SvcKey);
        return key + "_major=" + QByteArray::number(major) + "\n" + key + "_minor=" + QByteArray::number(minor) +
               "\n" + key + "_build=" + QByteArray::number(build) + "\n" + more;
    }
    // Requests the file from the responder as the start-up does; the answer
    // arrives elapsedMs after the window's start stamp; the boxes shown and
    // the log.
    std::vector<SSvcBox> Fetch(CSvcResponder& responder, double elapsedMs = 0.0)
    {
        delete w().m_pVersionDownloader;
        // One millisecond counts as 1,000,000 units of the timestamp, so elapsedMs = 2300 moves
        // the start stamp back by 2.3e9 units.
        w().m_dInitDoneTime = MP_GetTimestamp() - elapsedMs * 1.0e6;
        w().m_pVersionDownloader = new FileDownloader(
            QUrl(responder.Address() + QStringLiteral("/products/int/versions.ini")), &w());
        // The spy and the slots are attached after the downloader is created. They miss nothing,
        // because the answer is only processed once the event loop runs in the wait below.
        QSignalSpy done(w().m_pVersionDownloader, &FileDownloader::downloaded);
        // The window's start stamp is set again as the file arrives, so
        // elapsedMs is what the window sees however long the transfer took.
        QObject::connect(w().m_pVersionDownloader, &FileDownloader::downloaded, &w(), [this, elapsedMs] {
            w().m_dInitDoneTime = MP_GetTimestamp() - elapsedMs * 1.0e6;
        });
        // Slots run in the order they were connected. This one has to come after the lambda that
        // sets the stamp, or the window would count the transfer time as well.
        QObject::connect(w().m_pVersionDownloader, &FileDownloader::downloaded, &w(),
                         &HDRMainWindow::getDownloadedVersionText);
        std::vector<SSvcBox> boxes;
        CModalScript script;
        // Boxes are modal and would block the wait, so the script has to be in place before the
        // event loop runs. It notes title, text and format while the box still exists.
        script.OnBox([&boxes](QMessageBox* box) { boxes.push_back({ box->windowTitle(), box->text(), box->textFormat() }); });
        testing::internal::CaptureStdout();
        const bool finished = QTest::qWaitFor([&] { return done.count() > 0; }, 20000);
        // One more pass through the event loop lets events that are already queued run before the
        // log is taken.
        QTest::qWait(0);
        m_strLog = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(finished);
        // The downloader has to report exactly once per request, for failed transfers too.
        EXPECT_EQ(done.count(), 1);
        return boxes;
    }
    QString CacheText() const
    {
        QFile file(Cache());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<none>");
    }

    QString m_strSavedLocale;
    // The time in seconds that the window's clock returns.
    unsigned int m_uNow = 1800000000u;
    QString m_strLog;
};

// The comparison number is major * 100000000 + minor * 100000 + build: 6.13.4017 gives 600000000 +
// 1300000 + 4017 = 601304017. Only a larger number than our own brings a notice, so the equal
// build 4017 and the older 4016 stay silent. Version 22 gives 2200000000, which does not fit a
// signed 32-bit integer.
TEST_F(VersionCheck, AnnouncedVersionsAgainstOurOwn)
{
    struct SCase
    {
        int major, minor, build;
        qint64 number;
        const char* shown;   // nullptr: no notice
    };
    const SCase cases[] = {
        { 6, 13, 4017, 601304017, nullptr },
        { 6, 13, 4016, 601304016, nullptr },
        { 6, 13, 4018, 601304018, "Tarvo Korrel 6 Pro V6.13.04018" },
        { 6, 14, 2, 601400002, "Tarvo Korrel 6 Pro V6.14.00002" },
        { 7, 0, 0, 700000000, "Tarvo Korrel 6 Pro V7.00.00000" },
        { 22, 0, 0, 2200000000, "Tarvo Korrel 6 Pro V22.00.00000" },
    };
    CSvcResponder responder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.number);
        responder.m_Body = Version(c.major, c.minor, c.build, QByteArray(c_SvcKey) + "_win_url=https://dl.example/get\n");
        const std::vector<SSvcBox> boxes = Fetch(responder);
        EXPECT_TRUE(m_strLog.contains(QStringLiteral("|Tarvo Korrel 6 Pro| act: 601304017 - dwn: %1").arg(c.number)))
            << m_strLog.toStdString();
        // The cache holds the answer unchanged plus one line feed.
        EXPECT_EQ(CacheText(), QString::fromLatin1(responder.m_Body + "\n"));
        if (!c.shown) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Update-Information"));
        EXPECT_TRUE(boxes[0].text.contains(QLatin1String(c.shown))) << boxes[0].text.toStdString();
        // The address from the "_win_url" line appears both as the link's target and as its
        // visible text.
        EXPECT_TRUE(boxes[0].text.contains(
            QStringLiteral("<a href=\"https://dl.example/get\">https://dl.example/get</a>")));
    }
    // The responder collects all requests of the loop, and this looks at the first one: a GET for
    // the path of the address, without scheme or host.
    EXPECT_TRUE(responder.m_Request.startsWith("GET /products/int/versions.ini "));

    // The menu's check repeats the evaluation without a new request.
    responder.m_Body = Version(6, 13, 4017);
    // The start-up evaluation shows nothing for our own version. The menu's check has to answer
    // even then, so exactly one box is expected below.
    Fetch(responder);
    std::vector<QString> texts;
    {
        CModalScript script;
        script.OnBox([&texts](QMessageBox* box) { texts.push_back(box->text()); });
        w().updateCheckOnMenu();
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Sie benutze die aktuelle Version")));
}

TEST_F(VersionCheck, ForcedNewsByIntervalAndNeverBesideAnUpdate)
{
    CSvcResponder responder;
    const QByteArray key(c_SvcKey);
    struct SCase
    {
        int hours;
        int lastShownAgo;   // seconds, -1: never shown
        bool update;
        bool shown;
    };
    // An interval of 0 hours shows the news at each start, even 10 seconds after the last time.
    // With 24 hours, 3600 seconds are too few and 90000 (25 hours) are enough. 3599 seconds are
    // one short of the single hour. The case with an update has never shown the news, yet the
    // update notice takes its place.
    const SCase cases[] = {
        { 0, -1, false, true },  { 0, 10, false, true },    { 24, 3600, false, false },
        { 24, 90000, false, true }, { 24, -1, true, false }, { 1, 3599, false, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " " << c.lastShownAgo << " " << c.update);
        QFile::remove(Timer());
        // Moving the clock gives each case its own time, so the stamp checked at the end cannot
        // come from an earlier case.
        m_uNow += 7;
        if (c.lastShownAgo >= 0) {
            QSettings timer(Timer(), QSettings::IniFormat);
            timer.setValue(QStringLiteral("Time"), m_uNow - unsigned(c.lastShownAgo));
        }
        // Version 6.0.0 is older than our own and brings no update notice, 7.0.0 is newer and
        // does.
        responder.m_Body = Version(c.update ? 7 : 6, 0, 0, key + "_forced_de_DE=Heute <b>wichtig</b>\n" + key +
                                                               "_forced_hours=" + QByteArray::number(c.hours) + "\n");
        const std::vector<SSvcBox> boxes = Fetch(responder);
        // There is one box at most: the update notice and the forced news never appear together.
        ASSERT_EQ(boxes.size(), (c.shown || c.update) ? 1u : 0u);
        if (c.update)
            EXPECT_EQ(boxes[0].title, QStringLiteral("Update-Information"));
        if (!c.shown)
            continue;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Forced News Title"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("Heute <b>wichtig</b>"));
        // The text contains markup, and the plain format makes the box show the tags as characters
        // instead of interpreting them.
        EXPECT_EQ(boxes[0].format, Qt::PlainText);
        // Showing the news stores the current time, from which the next interval is counted.
        EXPECT_EQ(QSettings(Timer(), QSettings::IniFormat).value(QStringLiteral("Time")).toUInt(), m_uNow);
    }
}

TEST_F(VersionCheck, LanguageKeysLinksAndTheNewsButton)
{
    CSvcResponder responder;
    const QByteArray key(c_SvcKey);
    const QByteArray body = key + "_de_DE=Neu\n" + key + "_en_GB=New\n" + key + "_fr_FR=Nouveau\n" + key +
                            "_videolink_en_GB=https://video.example/v\n" + key +
                            "_newsletter_en_GB=javascript:alert(1)\n" + key + "_videolink_de_DE=http://plain.example/\n";
    struct SCase
    {
        const char* locale;
        const char* news;
        const char* video;
    };
    // German and French have their own suffix, other locales fall back to the en_GB lines. The
    // French file has news but no video link, and the English link is not used in its place. The
    // German video link is dropped because it is plain http to another host, and the javascript
    // newsletter is dropped in the cases that read the English lines.
    const SCase cases[] = { { "de_DE", "Neu", "" }, { "fr_FR", "Nouveau", "" }, { "es_ES", "New", "https://video.example/v" },
                            { "en_US", "New", "https://video.example/v" } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.locale);
        g_Options.m_strLocale = QLatin1String(c.locale);
        // The action may still be visible from the previous case, which would hide a link that was
        // not accepted.
        w().videomanualAct->setVisible(false);
        responder.m_Body = body;
        // The body has no version numbers, so no update notice may appear, and ordinary news opens
        // no box by itself.
        EXPECT_TRUE(Fetch(responder).empty());
        EXPECT_EQ(w().m_strNewsText, QLatin1String(c.news));
        EXPECT_EQ(w().m_strVideoManualURL, QLatin1String(c.video));
        EXPECT_EQ(w().videomanualAct->isVisible(), *c.video != 0);
        EXPECT_TRUE(w().m_strNewsletterURL.isEmpty());
        EXPECT_FALSE(w().newsletterAct->isVisible());
        EXPECT_EQ(w().logoButton->icon().name(), QStringLiteral("NeutralLogoNews"));
    }
    // A file without news has to set the logo button back from the news icon.
    responder.m_Body = Version(6, 0, 0);
    Fetch(responder);
    EXPECT_EQ(w().logoButton->icon().name(), QStringLiteral("NeutralLogo"));
}

TEST_F(VersionCheck, LateOrFailedAnswersAndTheCache)
{
    CSvcResponder responder;
    // An earlier start's cache announcing a newer version.
    const QByteArray old = Version(6, 20, 0) + "\n";
    {
        QFile file(Cache());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // Arriving 2300 ms after the start (a slow answer): skipped, the old
    // cache evaluated.
    responder.m_Body = Version(6, 13, 4017);
    responder.m_iDelayMs = 300;
    // Two things are combined here: the answer really takes 300 ms, and the window sees 2300 ms
    // since its start, past the limit of 2000. The body announces our own version, so the box with
    // 6.20 can only come from the cache.
    std::vector<SSvcBox> boxes = Fetch(responder, 2300.0);
    EXPECT_TRUE(m_strLog.contains(QStringLiteral("VersionText skipped (2000ms elapsed)")));
    EXPECT_EQ(CacheText(), QString::fromLatin1(old));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("V6.20.00000")));

    // A failed request within the time still reports: the cache becomes one empty line.
    responder.m_iDelayMs = 0;
    responder.m_bFail = true;
    boxes = Fetch(responder);
    EXPECT_TRUE(boxes.empty());
    // An empty answer follows the rule for any other: the body, here nothing, plus one line feed.
    // The cached 6.20 is gone and brings no notice.
    EXPECT_EQ(CacheText(), QStringLiteral("\n"));
    EXPECT_TRUE(w().m_strUpdateNotice.isEmpty());

    // A failed request after the time: the cache stays as it is.
    {
        QFile file(Cache());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // The time limit is applied to a failure as well: the cache is not overwritten, and its
    // version 6.20 is announced once more.
    boxes = Fetch(responder, 2500.0);
    EXPECT_EQ(CacheText(), QString::fromLatin1(old));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(VersionCheck, HostileVersionFilesOpenNothingAndShowText)
{
    const QByteArray key(c_SvcKey);
    QByteArray binary;
    // The factor 131 is odd, so every run of 256 bytes holds each byte value once, zero bytes and
    // line breaks included. The 4096 bytes repeat this 16 times.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 131 + 7) & 0xFF);
    QByteArray huge = Version(9, 0, 0);
    // The file starts with valid lines for version 9, so the size alone decides. The whole answer
    // is dropped, and the cache ends as after a failed request, with one line feed.
    huge += QByteArray(10 * 1024 * 1024, 'A');
    struct SCase
    {
        const char* name;
        QByteArray body;
        bool cachedAsSent;
    };
    // The last flag tells whether the cache must hold the body as sent. Odd content is still
    // cached unchanged; the checks on links and markup concern what the boxes show and what is
    // opened.
    const std::vector<SCase> cases = {
        { "binary", binary, true },
        { "10 MB", huge, false },
        { "text as version", key + "_major=abc\n" + key + "_minor=x\n" + key + "_build=\n", true },
        { "javascript link", Version(9, 0, 0, key + "_win_url=javascript:alert(1)\n"), true },
        { "markup", Version(9, 0, 0, key + "_win_url=https://ok.example/a\"><img src=x>\n" + key +
                                         "_de_DE=<a href=\"file:///etc/passwd\">x</a>\n"), true },
    };
    // Has to be in place before the first fetch, so that an address opened at any point of the
    // loop is recorded here instead of reaching a browser.
    CSvcUrlSink sink;
    CSvcResponder responder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        responder.m_Body = c.body;
        const std::vector<SSvcBox> boxes = Fetch(responder);
        EXPECT_EQ(CacheText(), c.cachedAsSent ? QString::fromLatin1(c.body + "\n") : QStringLiteral("\n"));
        for (const SSvcBox& box : boxes) {
            EXPECT_FALSE(box.text.contains(QStringLiteral("javascript"), Qt::CaseInsensitive)) << box.text.toStdString();
            EXPECT_FALSE(box.text.contains(QStringLiteral("<img"))) << box.text.toStdString();
        }
        EXPECT_TRUE(w().m_strVideoManualURL.isEmpty());
        // The news button shows the news as plain text.
        if (!w().m_strNewsText.isEmpty()) {
            std::vector<SSvcBox> news;
            CModalScript script;
            script.OnBox([&news](QMessageBox* box) { news.push_back({ box->windowTitle(), box->text(), box->textFormat() }); });
            // The button is only pressed when the file brought news. In the markup case the German
            // line is a complete link element, which the box has to show as text.
            w().orlenbachLogo();
            ASSERT_EQ(news.size(), 1u);
            EXPECT_EQ(news[0].format, Qt::PlainText);
        }
    }
    // Looks back over all cases: neither the evaluation nor the news button may have opened an
    // address.
    EXPECT_TRUE(sink.m_Opened.isEmpty());
}

TEST_F(VersionCheck, TheRequestGoesOnlyToHttpsOrThisMachine)
{
    // Https is accepted for any host. Plain http is accepted only for this machine, by number or
    // by name, and other schemes are refused even for a local address.
    EXPECT_TRUE(FileDownloader::IsAllowedAddress(QUrl(QStringLiteral("https://versions.example/x.ini"))));
    EXPECT_TRUE(FileDownloader::IsAllowedAddress(QUrl(QStringLiteral("http://127.0.0.1:8080/x.ini"))));
    EXPECT_TRUE(FileDownloader::IsAllowedAddress(QUrl(QStringLiteral("http://localhost/x.ini"))));
    EXPECT_FALSE(FileDownloader::IsAllowedAddress(QUrl(QStringLiteral("http://versions.example/x.ini"))));
    EXPECT_FALSE(FileDownloader::IsAllowedAddress(QUrl(QStringLiteral("ftp://127.0.0.1/x.ini"))));
    EXPECT_FALSE(FileDownloader::IsAllowedAddress(QUrl(QStringLiteral("file:///etc/hosts"))));

    // A refused address still reports, with nothing received.
    FileDownloader refused(QUrl(QStringLiteral("http://versions.example/x.ini")));
    // The spy is attached after the constructor has run, so the report must come later from the
    // event loop. A caller that connects after creating the object depends on this.
    QSignalSpy done(&refused, &FileDownloader::downloaded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 5000));
    EXPECT_TRUE(refused.receivedData().isEmpty());

    // The "#" signs are removed from name and edition before the two are joined with a space.
    EXPECT_EQ(HDRMainWindow::versionProductKey(QStringLiteral("Tarvo# Korrel"), QStringLiteral("6 #Pro#")),
              QStringLiteral("Tarvo Korrel 6 Pro"));
    EXPECT_EQ(HDRMainWindow::versionLanguageSuffix(QStringLiteral("de_DE")), QStringLiteral("_de_DE"));
    EXPECT_EQ(HDRMainWindow::versionLanguageSuffix(QStringLiteral("fr_FR")), QStringLiteral("_fr_FR"));
    EXPECT_EQ(HDRMainWindow::versionLanguageSuffix(QStringLiteral("es_ES")), QStringLiteral("_en_GB"));
    EXPECT_EQ(HDRMainWindow::versionNumber(22, 0, 0), Q_INT64_C(2200000000));
    // A negative part counts as 0: 0 + 5 * 100000 + 3 = 500003.
    EXPECT_EQ(HDRMainWindow::versionNumber(-1, 5, 3), Q_INT64_C(500003));
}

// ---- Link file and start page -------------------------------------------------------------

class LinkSettings : public MainWindowServices
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_App.isValid());
        // The link file is looked up in the "settings" folder below the application folder, so
        // that folder must exist before a test writes the file.
        QDir().mkpath(m_App.filePath(QStringLiteral("settings")));
        m_strCaption = w().m_strCaptionText;
        m_strHomepage = w().m_strHomepageURL;
        m_strStartPage = w().m_strStartPageText;
        m_uBackground = MP_GetBackgroundColor();
        // From here on the application folder is the temporary one. TearDown lifts the override
        // with an empty path before the temporary folder disappears.
        Helper::SetAppFolderOverride(m_App.path());
    }
    void TearDown() override
    {
        Helper::SetAppFolderOverride(QString());
        w().m_strCaptionText = m_strCaption;
        w().m_strHomepageURL = m_strHomepage;
        w().m_strStartPageText = m_strStartPage;
        MP_UI_SetBackgroundColor(m_uBackground);
    }
    QTemporaryDir m_App;
    QString m_strCaption, m_strHomepage, m_strStartPage;
    unsigned int m_uBackground = 0;
};

TEST_F(LinkSettings, CaptionSuffixAndHomepage)
{
    const QString file = m_App.filePath(QStringLiteral("settings/link_tarvo.ini"));
    struct SCase
    {
        const char* content;   // nullptr: no file
        const char* suffix;
    };
    // The suffix brings its own " - " only when there is a text. A missing file, an empty value
    // and a file without the key all give an empty suffix.
    const SCase cases[] = { { nullptr, "" }, { "captiontext=Edition X\n", " - Edition X" }, { "captiontext=\n", "" },
                            { "other=1\n", "" } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        QFile::remove(file);
        if (c.content) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // The old value has to be replaced even when there is no file to read, which the first
        // case would reveal.
        w().m_strCaptionText = QStringLiteral("stale");
        w().m_strHomepageURL.clear();
        w().readLinkSettings();
        EXPECT_EQ(w().m_strCaptionText, QLatin1String(c.suffix));
        // None of the files names a homepage, so the translated default is expected in each case.
        EXPECT_EQ(w().m_strHomepageURL, HDRMainWindow::tr("HomepageURL NEUTRAL"));
        EXPECT_FALSE(w().m_strHomepageURL.isEmpty());
    }
}

TEST_F(LinkSettings, StartPageTakesTheBackgroundColour)
{
    // The colour is written as six lower-case hex digits. 0x050505 checks the leading zero, which
    // would otherwise shorten the value to five digits.
    const std::pair<unsigned int, const char*> cases[] = { { 0x2E2E2E, "2e2e2e" }, { 0x050505, "050505" },
                                                           { 0xA0B0C0, "a0b0c0" } };
    for (const auto& [colour, hex] : cases) {
        MP_UI_SetBackgroundColor(colour);
        w().updateStartPageHtml();
        EXPECT_EQ(w().m_strStartPageText, QStringLiteral("<html><body bgcolor=\"#") + QLatin1String(hex) +
                                              QStringLiteral("\"><center> <p><img src=\"images/tarvobackpro.png\" "
                                                             "></p></center>"));
    }
}

} // namespace

#include "test_mainwindow_services.moc"
