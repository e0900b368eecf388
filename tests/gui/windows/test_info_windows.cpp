// The about, welcome, tone-mapping style and shortcut overview windows: their
// texts with and without a translation, "welcome.ini", the style choice, the
// shortcut page from a real "shortcuts.ini" and "shortcuts.html"; the sizes by
// screen class under Xvfb.

#include "gui/windows/hdr_about_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_tmstyle_window.h"
#include "gui/windows/hdr_welcome_window.h"
#include "tests/gui/shell/fixture_translator.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/shortcuts.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitInfoWindowIcons()
{
    Q_INIT_RESOURCE(silk);
}

// Takes the web browser's place for file addresses.
class CShortcutPageCatcher : public QObject
{
    Q_OBJECT

public:
    CShortcutPageCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~CShortcutPageCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

using TestSupport::CFixtureTranslator;

// The text views of the about window's three panels, in panel order.
std::vector<QTextBrowser*> AboutViews(const HDRAboutWindow& window)
{
    std::vector<QTextBrowser*> views;
    for (const QGroupBox* box : window.findChildren<QGroupBox*>())
        views.push_back(box->findChild<QTextBrowser*>());
    return views;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// ---- About ---------------------------------------------------------------------------

TEST(AboutWindow, KeysWithoutATranslation)
{
    HDRAboutWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Über dieses Programm"));
    EXPECT_EQ(HDRAboutWindow::versionLine(),
              QStringLiteral("<H4>VERSION_NAME_NEUTRAL TARVO TARVO VERSION_PRO - V6.13.04017 - "));
    const std::vector<QTextBrowser*> views = AboutViews(window);
    ASSERT_EQ(views.size(), 3u);
    for (QTextBrowser* view : views) {
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_TRUE(view->openExternalLinks());
    }
    // The open heading holds the version line and the notice.
    const QTextBlock first = views[0]->document()->firstBlock();
    EXPECT_EQ(first.blockFormat().headingLevel(), 4);
    EXPECT_EQ(first.text(), QStringLiteral("VERSION_NAME_NEUTRAL TARVO TARVO VERSION_PRO - V6.13.04017 - "
                                           "NEUTRAL About copyright text & links"));
    EXPECT_EQ(views[1]->toPlainText(), QStringLiteral("About credits Liste NEUTRAL"));
    EXPECT_EQ(views[2]->toPlainText(), QStringLiteral("About License Liste + VideoAbout License Liste"));
    EXPECT_EQ(window.m_pOkButton->toolTip(), QStringLiteral("<H4><p>About verlassen</p></H4><p></p>"));
}

TEST(AboutWindow, TheLastSeparatorGoesWhenNoHeadingTextFollows)
{
    const QString line = QStringLiteral("<H4>Name Pro - V6.13.04017 - ");
    struct SCase
    {
        QString notice, expected;
    };
    const SCase cases[] = {
        { QStringLiteral("</H4><p>Copyright</p>"), QStringLiteral("<H4>Name Pro - V6.13.04017</H4><p>Copyright</p>") },
        { QStringLiteral(" </h4>x"), QStringLiteral("<H4>Name Pro - V6.13.04017 </h4>x") },
        { QString(), QStringLiteral("<H4>Name Pro - V6.13.04017") },
        { QStringLiteral("Visit</H4>"), QStringLiteral("<H4>Name Pro - V6.13.04017 - Visit</H4>") },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HDRAboutWindow::noticeText(line, c.notice), c.expected) << c.notice.toStdString();
}

TEST(AboutWindow, WithoutAHomepageTheTokenGoesInEveryCase)
{
    CFixtureTranslator translator({ { "HDRAboutWindow", "NEUTRAL About copyright text & links",
                                      QStringLiteral("Visit CODE_HOMEPAGEURL or <a href=\"CODE_HOMEPAGEURL\">"
                                                     "code_homepageurl</a>.") },
                                    { "HDRAboutWindow", "About credits Liste NEUTRAL", QStringLiteral("Danke an Jörg") } });
    ASSERT_TRUE(translator.loaded());
    HDRAboutWindow window;
    const std::vector<QTextBrowser*> views = AboutViews(window);
    ASSERT_EQ(views.size(), 3u);
    const QString html = views[0]->toHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("homepageurl"), Qt::CaseInsensitive)) << html.toStdString();
    // The rich text view shows the two blanks left around the empty address as one.
    EXPECT_TRUE(views[0]->toPlainText().endsWith(QStringLiteral(" - Visit or ."))) << views[0]->toPlainText().toStdString();
    EXPECT_EQ(views[1]->toPlainText(), QStringLiteral("Danke an Jörg"));
}

TEST(AboutWindow, OkCloses)
{
    HDRAboutWindow window;
    window.show();
    EXPECT_TRUE(window.isVisible());
    window.m_pOkButton->click();
    EXPECT_FALSE(window.isVisible());
}

// ---- Welcome -------------------------------------------------------------------------

class WelcomeWindowTest : public ::testing::Test
{
protected:
    QString folder() const { return m_Dir.path() + QStringLiteral("/"); }
    QString file() const { return folder() + QStringLiteral("welcome.ini"); }
    void write(const QByteArray& content) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVariant stored() const { return QSettings(file(), QSettings::IniFormat).value(QStringLiteral("ShowAlways")); }
    QTemporaryDir m_Dir;
};

TEST_F(WelcomeWindowTest, LoadingFromTheFile)
{
    struct SCase
    {
        const char* name;
        QByteArray content; // null: no file
        bool checked;
        const char* log;    // null: no line
    };
    const SCase cases[] = {
        { "no file", QByteArray(), true, nullptr },
        { "false", QByteArray("[General]\nShowAlways=false\n"), false, "WelcomeShowAlways 0\n" },
        { "true", QByteArray("[General]\nShowAlways=true\nHash=abc\n"), true, "WelcomeShowAlways 1\n" },
        { "other keys only", QByteArray("[General]\nHash=abc\n"), true, nullptr },
    };
    for (const SCase& c : cases) {
        QFile::remove(file());
        if (!c.content.isNull())
            write(c.content);
        testing::internal::CaptureStdout();
        HDRWelcomeWindow window(QStringLiteral("<b>Start</b>"), folder());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(window.m_pShowAlwaysCheckBox->isChecked(), c.checked) << c.name;
        EXPECT_EQ(out, c.log ? std::string(c.log) : std::string()) << c.name;
        EXPECT_EQ(QFileInfo::exists(file()), !c.content.isNull()) << c.name << ": loading writes nothing";
    }
}

TEST_F(WelcomeWindowTest, ClicksAndResetWriteTheKeyAndKeepTheHash)
{
    write("[General]\nHash=1234abcd\n");
    HDRWelcomeWindow window(QStringLiteral("<p>Hallo</p>"), folder());
    EXPECT_EQ(window.m_pWelcomeBrowser->toPlainText(), QStringLiteral("Hallo"));
    EXPECT_EQ(window.m_pWelcomeBrowser->size(), QSize(640, 670));
    EXPECT_EQ(window.m_pCloseButton->size(), QSize(76, 34));
    ASSERT_TRUE(window.m_pShowAlwaysCheckBox->isChecked());

    window.m_pShowAlwaysCheckBox->click();
    EXPECT_EQ(stored(), QVariant(false));
    EXPECT_TRUE(ReadWholeFile(file()).contains("ShowAlways=false"));
    window.m_pShowAlwaysCheckBox->click();
    EXPECT_EQ(stored(), QVariant(true));

    QFile::remove(file());
    write("[General]\nHash=1234abcd\n");
    window.resetShowAlways();   // already checked: written all the same
    EXPECT_EQ(stored(), QVariant(true));
    EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value(QStringLiteral("Hash")).toString(),
              QStringLiteral("1234abcd"));

    window.m_pShowAlwaysCheckBox->setChecked(false);
    window.resetShowAlways();
    EXPECT_TRUE(window.m_pShowAlwaysCheckBox->isChecked());
    EXPECT_EQ(stored(), QVariant(true));
}

TEST_F(WelcomeWindowTest, HostileFilesLeaveTheBoxChecked)
{
    struct SCase
    {
        const char* name;
        std::function<void()> plant;
    };
    const SCase cases[] = {
        { "binary", [this] { write(QByteArray("\x00\xff\x89PNG\r\n\x1a\n\x00\x01[\x02=\xfe", 16)); } },
        { "folder", [this] { ASSERT_TRUE(QDir().mkpath(file())); } },
        { "pipe", [this] { ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0); } },
        { "dangling link", [this] { ASSERT_TRUE(QFile::link(folder() + QStringLiteral("gone.ini"), file())); } },
    };
    for (const SCase& c : cases) {
        QDir(file()).removeRecursively();
        QFile::remove(file());
        c.plant();
        HDRWelcomeWindow window(QString(), folder());
        EXPECT_TRUE(window.m_pShowAlwaysCheckBox->isChecked()) << c.name;
        window.m_pShowAlwaysCheckBox->click();   // must neither block nor write through
        EXPECT_FALSE(window.m_pShowAlwaysCheckBox->isChecked()) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("gone.ini")));
}

// ---- Tone-mapping style --------------------------------------------------------------

TEST(TMStyleWindow, ChoiceIsTheClickedButtonPerShowing)
{
    InitInfoWindowIcons();
    QIcon::setThemeName(QStringLiteral("silk"));
    HDRTMStyleWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select a TMStyle Preset"));
    EXPECT_EQ(window.m_iSelectedStyle, -1);
    for (int i = 0; i < HDRTMStyleWindow::c_iStyleCount; ++i) {
        EXPECT_EQ(window.m_pStyleNameLabel[i]->text(), QStringLiteral("TMStyle %1 Name").arg(i + 1));
        EXPECT_EQ(window.m_pStyleButton[i]->size(), QSize(370, 250));
        const QString name = QStringLiteral("TMStyle%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        EXPECT_FALSE(window.m_pStyleButton[i]->icon().isNull()) << i;
        EXPECT_EQ(window.m_pStyleButton[i]->icon().name(), name);
        EXPECT_EQ(QImage(QStringLiteral(":/icons/silk/360x240/") + name + QStringLiteral(".png")).size(), QSize(360, 240));
    }

    window.show();
    window.close();   // the title bar's close button
    EXPECT_EQ(window.m_iSelectedStyle, -1);

    window.show();
    window.m_pStyleButton[4]->click();
    EXPECT_EQ(window.m_iSelectedStyle, 4);
    EXPECT_FALSE(window.isVisible());

    window.show();
    EXPECT_EQ(window.m_iSelectedStyle, -1);
    window.m_pStyleButton[1]->click();
    EXPECT_EQ(window.m_iSelectedStyle, 1);
}

// ---- Shortcut overview ---------------------------------------------------------------

class ShortcutWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile ini(m_Dir.filePath(QStringLiteral("shortcuts.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Menu]\nsaveProjectAct=Ctrl+Alt+S\nnewProjectAct=Ctrl+N\nhelpAct=F1\nexitAct=Ctrl+Q\n"
                  "[Other]\nzoomFitToScreen=Ctrl+Down\nzoomOut=Shift+End\nzoomIn=Ctrl+PgUp\n"
                  "[PaintToolBar]\npaintBrushAct=Shift+PgDown\n"
                  "[CropWindow]\nmoveLeft=Ctrl+Shift+Left\nmoveRight=Backspace\nmoveUp=<\n");
        ini.close();
        m_pManager = std::make_unique<CShortcutManager>(ini.fileName());
        // The windows take their bindings; exitAct is never asked for.
        take("Menu", { "saveProjectAct", "newProjectAct", "helpAct", "unknownAct" });
        take("Other", { "zoomFitToScreen", "zoomOut", "zoomIn" });
        take("PaintToolBar", { "paintBrushAct" });
        take("CropWindow", { "moveLeft", "moveRight", "moveUp" });
        m_pManager->SetGroup(QStringLiteral("Menu"));
        m_pManager->GetKeySequence(QStringLiteral("helpAct"), 1);   // a second sequence: Shift+F1
    }
    void take(const char* group, std::initializer_list<const char*> names)
    {
        m_pManager->SetGroup(QString::fromLatin1(group));
        for (const char* name : names)
            m_pManager->GetKeySequence(QString::fromLatin1(name));
    }
    // The bold key line of the block labelled label, or "" without a block.
    static QString block(const QString& html, const QString& label)
    {
        const QRegularExpression pattern(QStringLiteral("<center><p><font size=5>") + QRegularExpression::escape(label) +
                                         QStringLiteral("</font><br><font size=4><b>(.*?)</b></font></p></center>"));
        const QRegularExpressionMatch match = pattern.match(html);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    QTemporaryDir m_Dir;
    std::unique_ptr<CShortcutManager> m_pManager;
};

TEST_F(ShortcutWindowTest, KeyNamesFollowTheReplacements)
{
    const struct
    {
        const char* sequence;
        const char* text;
    } cases[] = {
        { "Ctrl+Alt+S", "KEY_Ctrl KEY_Alt S" },       { "Ctrl+Down", "KEY_Ctrl KEY_Down" },
        { "Shift+End", "KEY_Shift KEY_End" },         { "Shift+PgDown", "KEY_Shift KEY_PgD" },
        { "Ctrl+PgUp", "KEY_Ctrl KEY_PgU" },          { "Ctrl+Shift+Left", "KEY_Ctrl KEY_Shift KEY_Left" },
        { "Backspace", "BackKEY_Space" },             { "Del", "KEY_Del" },
        { "Home", "KEY_Home" },                       { "Return", "Return" },
        { "F5", "F5" },                               { "Right", "KEY_Right" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HDRShortcutWindow::keySequenceText(QKeySequence(QString::fromLatin1(c.sequence))),
                  QString::fromLatin1(c.text))
            << c.sequence;
}

TEST_F(ShortcutWindowTest, PageFromTheManager)
{
    HDRShortcutWindow window;
    EXPECT_TRUE(window.m_strHtml.isEmpty());
    window.createShortcutList(m_pManager.get());
    const QString& html = window.m_strHtml;
    EXPECT_TRUE(html.startsWith(QStringLiteral("<center><p><font size=6><b>Shortcut Title</b></font></p></center>"
                                               "<center><p><font size=5>VERSION_NAME_NEUTRAL TARVO TARVO VERSION_PRO - "
                                               "V6.13.04017</font></p></center>")))
        << html.left(300).toStdString();
    EXPECT_TRUE(html.endsWith(QStringLiteral("<br>")));

    EXPECT_EQ(block(html, QStringLiteral("[Menu]saveProjectAct")), QStringLiteral("KEY_Ctrl KEY_Alt S"));
    EXPECT_EQ(block(html, QStringLiteral("[Other]zoomFitToScreen")), QStringLiteral("KEY_Ctrl KEY_Down"));
    EXPECT_EQ(block(html, QStringLiteral("[Other]zoomOut")), QStringLiteral("KEY_Shift KEY_End"));
    EXPECT_EQ(block(html, QStringLiteral("[PaintToolBar]paintBrushAct")), QStringLiteral("KEY_Shift KEY_PgD"));
    EXPECT_EQ(block(html, QStringLiteral("[Other]zoomIn")), QStringLiteral("KEY_Ctrl KEY_PgU"));
    EXPECT_EQ(block(html, QStringLiteral("[CropWindow]moveLeft")), QStringLiteral("KEY_Ctrl KEY_Shift KEY_Left"));
    EXPECT_EQ(block(html, QStringLiteral("[CropWindow]moveUp")), QStringLiteral("&lt;"));
    // Two recorded sequences, in recorded order.
    EXPECT_EQ(block(html, QStringLiteral("[Menu]helpAct")), QStringLiteral("F1, KEY_Shift F1"));
    EXPECT_EQ(block(html, QStringLiteral("[Menu]newprojectact")), QStringLiteral("KEY_Ctrl N"));
    EXPECT_FALSE(html.contains(QStringLiteral("[Menu]newProjectAct")));
    // Never handed out, or unknown: no block; the headings all stay.
    EXPECT_FALSE(html.contains(QStringLiteral("exitAct")));
    EXPECT_FALSE(html.contains(QStringLiteral("unknownAct")));
    const char* headings[] = { "Menu",           "Other",         "RawModule",        "HistoryViewer",
                               "HDRAlgorithmBrowser", "PaintToolBar", "SelectivePainter", "StencilPainter",
                               "GeometryPainter", "ColorModule",  "CropWindow" };
    int last = -1;
    for (const char* group : headings) {
        const int at = html.indexOf(QStringLiteral("<br><center><p><font size=6><u>Category [%1]</u></font></p></center>")
                                        .arg(QString::fromLatin1(group)));
        EXPECT_GT(at, last) << group;
        last = at;
    }
    EXPECT_EQ(html.count(QStringLiteral("<font size=5>[")), 10);
    EXPECT_TRUE(window.m_pTextBrowser->toPlainText().contains(QStringLiteral("KEY_Shift KEY_PgD")));

    // Built anew; a null manager empties the page and leaves the view.
    window.createShortcutList(m_pManager.get());
    EXPECT_EQ(window.m_strHtml.count(QStringLiteral("Shortcut Title")), 1);
    window.createShortcutList(nullptr);
    EXPECT_TRUE(window.m_strHtml.isEmpty());
    EXPECT_TRUE(window.m_pTextBrowser->toPlainText().contains(QStringLiteral("Shortcut Title")));
}

TEST_F(ShortcutWindowTest, TranslatedKeyNames)
{
    CFixtureTranslator translator({ { "HDRShortcutWindow", "KEY_Ctrl", QStringLiteral("Strg") },
                                    { "HDRShortcutWindow", "KEY_Down", QStringLiteral("Pfeil runter") },
                                    { "HDRShortcutWindow", "KEY_PgD", QStringLiteral("Bild ↓") },
                                    { "HDRShortcutWindow", "KEY_Shift", QStringLiteral("Hochstelltaste") },
                                    { "HDRShortcutWindow", "[PaintToolBar]paintBrushAct", QStringLiteral("Pinsel") },
                                    { "HDRShortcutWindow", "Category [Other]", QStringLiteral("Übrige") } });
    ASSERT_TRUE(translator.loaded());
    HDRShortcutWindow window;
    window.createShortcutList(m_pManager.get());
    EXPECT_EQ(block(window.m_strHtml, QStringLiteral("Pinsel")), QStringLiteral("Hochstelltaste Bild ↓"));
    EXPECT_EQ(block(window.m_strHtml, QStringLiteral("[Other]zoomFitToScreen")), QStringLiteral("Strg Pfeil runter"));
    EXPECT_TRUE(window.m_strHtml.contains(QStringLiteral("<u>Übrige</u>")));
}

TEST_F(ShortcutWindowTest, BrowserPageIsReplacedInUtf8)
{
    CFixtureTranslator translator({ { "HDRShortcutWindow", "Shortcut Title", QStringLiteral("Tastenkürzel") } });
    ASSERT_TRUE(translator.loaded());
    QTemporaryDir user;
    const QString page = user.filePath(QStringLiteral("shortcuts.html"));
    HDRShortcutWindow window;
    window.setUserDataPath(user.path() + QStringLiteral("/"));
    window.createShortcutList(m_pManager.get());

    // A planted link to another file is replaced, never written through.
    const QString target = m_Dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile victim(target);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
    }
    ASSERT_TRUE(QFile::link(target, page));

    CShortcutPageCatcher catcher;
    window.m_pBrowserButton->click();
    window.m_pBrowserButton->click();
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(page));
    EXPECT_EQ(ReadWholeFile(target), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(page).isSymLink());

    const QByteArray bytes = ReadWholeFile(page);
    const QByteArray expected = QByteArray("<meta charset=\"utf-8\">\n<font face=Arial,Verdana>") +
                                window.m_strHtml.toUtf8() + "\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(bytes.contains(QStringLiteral("Tastenkürzel").toUtf8()));
    EXPECT_EQ(bytes.count("Tastenk"), 1) << "one copy of the page";
    EXPECT_EQ(QDir(user.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
}

TEST_F(ShortcutWindowTest, UnwritableFolderGivesNoFileAndNoBrowser)
{
    QTemporaryDir base;
    {
        QFile plain(base.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("locked"))));
    ASSERT_TRUE(QFile::setPermissions(base.filePath(QStringLiteral("locked")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool root = ::geteuid() == 0;   // root writes into a locked folder
    for (const char* name : { "missing/", "plain/", "locked/" }) {
        if (root && qstrcmp(name, "locked/") == 0)
            continue;
        const QString folder = base.filePath(QString::fromLatin1(name));
        HDRShortcutWindow window;
        window.setUserDataPath(folder);
        window.createShortcutList(m_pManager.get());
        CShortcutPageCatcher catcher;
        window.browserClicked();
        EXPECT_TRUE(catcher.urls.isEmpty()) << name;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("shortcuts.html"))) << name;
    }
    QFile::setPermissions(base.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ShortcutWindowTest, FolderInTheWayGivesNoBrowser)
{
    QTemporaryDir user;
    ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("shortcuts.html"))));
    HDRShortcutWindow window;
    window.setUserDataPath(user.path() + QStringLiteral("/"));
    window.createShortcutList(m_pManager.get());
    CShortcutPageCatcher catcher;
    window.browserClicked();
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_TRUE(QFileInfo(user.filePath(QStringLiteral("shortcuts.html"))).isDir());
}

TEST(ShortcutWindowSize, FactorSteppedInSinglePrecision)
{
    const struct
    {
        int width, height;
        QSize size;
    } cases[] = {
        { 1920, 1080, QSize(1344, 672) }, { 3840, 1080, QSize(2111, 1055) }, { 1280, 1024, QSize(896, 448) },
        { 2560, 800, QSize(1535, 767) },  { 4000, 10, QSize(399, 199) },   // the thirteenth factor, just below 0.10, stands
    };
    for (const auto& c : cases)
        EXPECT_EQ(HDRShortcutWindow::browserSize(c.width, c.height), c.size) << c.width << "x" << c.height;
}

TEST(ShortcutWindowSize, ButtonsAndViewOffscreen)
{
    HDRShortcutWindow window;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QSize(window.m_iBrowserWidth, window.m_iBrowserHeight),
              HDRShortcutWindow::browserSize(screen.width(), screen.height()));
    EXPECT_EQ(window.m_pTextBrowser->size(), QSize(window.m_iBrowserWidth, window.m_iBrowserHeight));
    EXPECT_EQ(window.m_pBrowserButton->size(), QSize(126, 34));
    EXPECT_EQ(window.m_pCloseButton->toolTip(), QStringLiteral("<H4><p>Shortcut Window verlassen</p></H4><p></p>"));
    window.show();
    window.m_pCloseButton->click();
    EXPECT_FALSE(window.isVisible());
}

// ---- Sizes by screen class under Xvfb -------------------------------------------------

TEST(InfoWindowsUnderXvfb, RunsTheX11CasesOnThreeScreens)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "this is the run under Xvfb";
    for (const char* screen : { "1280x1024x24", "2560x800x24", "3840x2160x24" })
        TestSupport::RunUnderXvfb(QString::fromLatin1(screen), QStringLiteral("InfoWindowsX11.*"),
                                  QStringLiteral("[  PASSED  ] 1 test"), 120000);
}

TEST(InfoWindowsX11, SizesFollowTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "runs under Xvfb only";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    MP_InitSettings(2, screen.width(), screen.height());
    const struct
    {
        int screenWidth;
        int panelWidth, viewHeight;
        QSize okButton, browser, browserButton;
    } cases[] = {
        { 1280, 760, 150, QSize(76, 34), QSize(896, 448), QSize(126, 34) },
        { 2560, 830, 150, QSize(76, 34), QSize(1535, 767), QSize(126, 34) },
        { 3840, 1130, 200, QSize(126, 42), QSize(2688, 1344), QSize(206, 40) },
    };
    bool found = false;
    for (const auto& c : cases) {
        if (c.screenWidth != screen.width())
            continue;
        found = true;
        HDRAboutWindow about;
        about.show();
        QApplication::processEvents();
        for (const QGroupBox* box : about.findChildren<QGroupBox*>()) {
            EXPECT_EQ(box->width(), c.panelWidth);
            EXPECT_EQ(box->findChild<QTextBrowser*>()->height(), c.viewHeight);
        }
        EXPECT_EQ(about.m_pOkButton->size(), c.okButton);
        about.close();

        HDRShortcutWindow shortcuts;
        EXPECT_EQ(QSize(shortcuts.m_iBrowserWidth, shortcuts.m_iBrowserHeight), c.browser);
        shortcuts.show();
        QApplication::processEvents();
        EXPECT_EQ(shortcuts.m_pTextBrowser->size(), c.browser);
        EXPECT_EQ(shortcuts.m_pBrowserButton->size(), c.browserButton);
        shortcuts.close();
    }
    EXPECT_TRUE(found) << screen.width();
    MP_InitSettings(2, 1920, 1080);
}

#include "test_info_windows.moc"
