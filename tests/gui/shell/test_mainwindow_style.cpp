// Interface styles: token resolution, "stylecode.ini", the main template and
// the style, font-size and font-family menus.

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include "engine/runtime/mp_settings.h"
#include "gui/windows/hdr_style_select_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using TestSupport::AnswerNextModal;
using TestSupport::BuildQuietWindow;
using TestSupport::CMainWindowHome;
using TestSupport::CModalWatchdog;

namespace {

// One window for the checks that set the style members themselves.
class StyleResolution : public testing::Test
{
protected:
    // The home comes first, then the settings, then the window, which reads its stored style while
    // being built. release() hands the window to the static pointer, so TearDownTestSuite() has to
    // delete it.
    static void SetUpTestSuite()
    {
        s_pHome = new CMainWindowHome();
        MP_InitSettings(1, 1920, 1080);
        s_pWindow = BuildQuietWindow().release();
    }
    // Reverse order: the window goes before the home it was built on. The screen size is global
    // and is set back as well.
    static void TearDownTestSuite()
    {
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        MP_InitSettings(1, 1920, 1080);
    }
    HDRMainWindow& w() { return *s_pWindow; }
    // Writes the members directly, without touching the file or restyling the window. The window
    // is shared by the suite, so a test calls this first instead of relying on what the previous
    // one left. The defaults equal the first-start style.
    void setStyle(int code, int color = 0x4F554F, bool border = false, int size = 2, const QString& family = {})
    {
        w().m_iStyleCode = code;
        w().m_iStyleColor = color;
        w().m_bStyleBorder = border;
        w().m_iStyleFontSize = size;
        w().m_strStyleFontFamily = family;
    }
    // 0x7fffffff has the lower 31 bits set, so every token group selected by those bits is
    // replaced.
    QString resolve(const QString& sheet) { return w().resolveStyleSheet(sheet, 0x7fffffff); }

    static CMainWindowHome* s_pHome;
    static HDRMainWindow* s_pWindow;
};

CMainWindowHome* StyleResolution::s_pHome = nullptr;
HDRMainWindow* StyleResolution::s_pWindow = nullptr;

QString ReadResource(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty string, which the caller turns into a failure.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST_F(StyleResolution, TokenTableOfTheDarkAndTheBrightScheme)
{
    struct SCase
    {
        int code;
        const char* token;
        const char* value;
    };
    // The values fit a base colour times a factor per token, with fractions cut off. For code 0
    // the base is 88, 85, 101: times 0.40 that is 35.2, 34 and 40.4, hence 232228. Text is grey
    // from the mean of the base: 274 / 3 = 91, doubled 182, hence b6b6b6.
    const SCase cases[] = {
        { 0, "STYLE_BACKGROUND", "232228" },      { 0, "STYLE_BACKGROUND+9", "585565" },
        { 0, "STYLE_BORDERCOLOR", "161519" },     { 0, "STYLE_BOXCOLOR", "2c2a32" },
        { 0, "STYLE_MAINCOLOR", "464450" },       { 0, "STYLE_MAINCOLOR+5", "514f5d" },
        { 0, "STYLE_TEXTCOLOR", "b6b6b6" },       { 0, "STYLE_TEXTCOLOR-9", "8d8d8d" },
        { 0, "STYLE_TEXTRGBCOLOR", "182,182,182" }, { 0, "STYLE_PROBARTEXTCOL", "f1e7df" },
        { 0, "STYLE_SELECTCOLOR", "59b02f" },
        { 3, "STYLE_BACKGROUND", "989898" },      { 3, "STYLE_BORDERCOLOR", "858585" },
        { 3, "STYLE_BOXCOLOR", "ababab" },        { 3, "STYLE_MAINCOLOR", "bfbfbf" },
        { 3, "STYLE_MAINCOLOR+5", "dbdbdb" },     { 3, "STYLE_TEXTCOLOR", "4c4c4c" },
        { 3, "STYLE_PROBARTEXTCOL", "212121" },   { 3, "STYLE_SELECTCOLOR", "81ff44" },
        // First start: the free style in 0x4F554F, dark.
        { 99, "STYLE_BACKGROUND", "1f221f" },     { 99, "STYLE_BACKGROUND+9", "4f554f" },
        { 99, "STYLE_TEXTCOLOR", "a2a2a2" },
    };
    for (const SCase& c : cases) {
        // The colour member stays at 0x4F554F for all rows, so the rows for codes 0 and 3 also
        // show that a fixed scheme ignores it.
        setStyle(c.code);
        EXPECT_EQ(resolve(QString::fromLatin1(c.token)), QString::fromLatin1(c.value)) << c.code << " " << c.token;
    }

    setStyle(0);
    MP_UI_SetOverlayColor(0);
    // Called for its side effect: resolving a sheet also hands the scheme's colours to the engine,
    // even if the sheet has no token.
    resolve(QStringLiteral("QWidget { }"));
    EXPECT_EQ(MP_GetThumbnailColor(), 0x302E37u);
    EXPECT_EQ(MP_GetThumbnailSelectedColor(), 0x464450u);
    EXPECT_EQ(MP_GetBackgroundColor(), 0x232228u);
    EXPECT_EQ(MP_GetOverlayColor(1), 0xAFAFAFu);
    setStyle(3);
    // An empty sheet is enough to switch the engine colours to the bright scheme.
    resolve(QString());
    EXPECT_EQ(MP_GetBackgroundColor(), 0x989898u);
    EXPECT_EQ(MP_GetOverlayColor(1), 0x5F5F5Fu);
}

TEST_F(StyleResolution, ColourEdgesSuffixesAndPlainSheets)
{
    struct SCase
    {
        int r, g, b;
        const char* sheet;
        const char* result;
    };
    // The integer mean of the channels decides between dark and bright, with 128 as the first
    // bright value. Suffixed tokens have to be replaced before their plain form; otherwise
    // "STYLE_BACKGROUND+9" would end up as "232228+9", as happens here with the unknown +7. The
    // last row fits factors of 0.49 and 0.51: 88 x 0.49 = 43.12 gives 2b, 88 x 0.51 = 44.88 gives
    // 2c.
    const SCase cases[] = {
        { 128, 128, 128, "#STYLE_BACKGROUND;", "#666666;" },     // grey 128: bright, x 0.80
        { 127, 127, 127, "#STYLE_BACKGROUND;", "#323232;" },     // grey 127: dark, x 0.40
        { 127, 128, 128, "#STYLE_BACKGROUND;", "#323333;" },     // (127+128+128)/3 = 127
        { 255, 255, 255, "STYLE_MAINCOLOR+5", "ffffff" },        // 255 x 1.15 clamps
        { 127, 127, 127, "STYLE_TEXTCOLOR+2", "ffffff" },        // 127 x 2.1 clamps
        { 88, 85, 101, "STYLE_BACKGROUND+7", "232228+7" },       // no such token: the suffix stays
        { 88, 85, 101, "a { b: c; } STYLE_ d", "a { b: c; } STYLE_ d" },
        { 88, 85, 101, "STYLE_BOXCOLOR-1 STYLE_BOXCOLOR+1", "2b2931 2c2b33" },
    };
    for (const SCase& c : cases)
        EXPECT_EQ(w().replaceColorTokens(QString::fromLatin1(c.sheet), c.r, c.g, c.b, false, 0x7fffffff),
                  QString::fromLatin1(c.result))
            << c.sheet;

    // A white free colour through the resolver.
    setStyle(99, 0xFFFFFF);
    EXPECT_EQ(resolve(QStringLiteral("STYLE_MAINCOLOR+5")), QStringLiteral("ffffff"));

    // Channels are padded to two lower-case digits, cut off and not rounded (255 x 0.5 = 127.5
    // gives 7f), and limited to 255.
    EXPECT_EQ(HDRMainWindow::colorToHexString(10, 11, 12, 1.0f), QStringLiteral("0a0b0c"));
    EXPECT_EQ(HDRMainWindow::colorToHexString(255, 0, 0, 2.0f), QStringLiteral("ff0000"));
    EXPECT_EQ(HDRMainWindow::colorToHexString(255, 0, 0, 0.5f), QStringLiteral("7f0000"));
    EXPECT_EQ(HDRMainWindow::colorToHexString(0, 0, 0, 1.0f), QStringLiteral("000000"));
    // 200 x 1.5 = 300 is limited to 255, while 150 and 75 pass unchanged.
    EXPECT_EQ(HDRMainWindow::colorToRgbString(100, 200, 50, 1.5f), QStringLiteral("150,255,75"));

    // The mask picks groups; bit 27 alone touches no text but the engine colours.
    EXPECT_EQ(w().replaceColorTokens(QStringLiteral("STYLE_BACKGROUND STYLE_MAINCOLOR"), 88, 85, 101, false, 1),
              QStringLiteral("232228 STYLE_MAINCOLOR"));
    // Zeroed first, so that the value checked below cannot be left over from an earlier call.
    MP_UI_SetBackgroundColor(0);
    EXPECT_EQ(w().replaceColorTokens(QStringLiteral("STYLE_BACKGROUND"), 88, 85, 101, false, 1 << 27),
              QStringLiteral("STYLE_BACKGROUND"));
    EXPECT_EQ(MP_GetBackgroundColor(), 0x232228u);

    // A sheet without tokens comes back unchanged, the engine colours set.
    setStyle(0);
    MP_UI_SetBackgroundColor(0);
    const QString plain = QStringLiteral("QLabel { color: #123456; }");
    EXPECT_EQ(resolve(plain), plain);
    EXPECT_EQ(MP_GetBackgroundColor(), 0x232228u);
}

TEST_F(StyleResolution, RoundedCornersOnlyForTheFreeStyleWithItsFlag)
{
    // The suffixes name entries and are not added to a radius: +1 gives 6px in both forms, and the
    // plain token gives 1px square or 6px rounded.
    const QString tokens = QStringLiteral(
        "STYLE_BORDERRADIUS-3 STYLE_BORDERRADIUS-2 STYLE_BORDERRADIUS-1 STYLE_BORDERRADIUS+1 STYLE_BORDERRADIUS");
    const QString square = QStringLiteral("0px 0px 1px 6px 1px");
    const QString rounded = QStringLiteral("4px 5px 5px 6px 6px");
    struct SCase
    {
        int code;
        bool border;
        // A reference is enough here because the two strings are declared before the table and
        // outlive it.
        const QString& expected;
    };
    // The flag is set for codes 0, 3 and 6 as well, to show that the fixed schemes stay square
    // despite it.
    const SCase cases[] = { { 0, true, square },  { 3, true, square }, { 6, true, square },
                            { 99, true, rounded }, { 99, false, square } };
    for (const SCase& c : cases) {
        setStyle(c.code, 0x4F554F, c.border);
        EXPECT_EQ(resolve(tokens), c.expected) << c.code << " " << c.border;
    }
}

TEST_F(StyleResolution, FontTokensByStepAndScreen)
{
    const QString tokens =
        QStringLiteral("STYLE_FONTSIZEMENU STYLE_FONTSIZETOOLTIP STYLE_FONTSIZEHEADLINE STYLE_FONTSIZESPINBOX "
                       "\"STYLE_FONTFAMILY\"");
    struct SCase
    {
        int width, height, step;
        const char* result;
    };
    // Sizes are listed as menu, tooltip, headline and spin box. One long side is enough for the
    // large set: 3264 x 1000 gets it at step 4, while 3263 x 1835 gets the same sizes as 1920 x
    // 1080. The row with 1000 x 1836 reaches the limit by height alone.
    const SCase cases[] = {
        { 1920, 1080, 0, "11px 10px 10px 11px" }, { 1920, 1080, 2, "17px 14px 14px 13px" },
        { 1920, 1080, 4, "24px 18px 16px 14px" }, { 3264, 1000, 4, "28px 20px 20px 20px" },
        { 3263, 1835, 4, "24px 18px 16px 14px" }, { 1000, 1836, 1, "17px 17px 14px 14px" },
        // An edited file's step outside 0..4 is clamped.
        { 1920, 1080, 9, "24px 18px 16px 14px" }, { 1920, 1080, -3, "11px 10px 10px 11px" },
    };
    for (const SCase& c : cases) {
        // The screen size comes from the settings, so it must be in place before the sheet is
        // resolved.
        MP_InitSettings(1, c.width, c.height);
        setStyle(0, 0, false, c.step, QStringLiteral("Arial"));
        EXPECT_EQ(resolve(tokens), QString::fromLatin1(c.result) + QStringLiteral(" \"Arial\"")) << c.width << " "
                                                                                                 << c.step;
    }
    // Restores the screen size for the tests that follow. An empty family leaves the quotes in the
    // sheet with nothing between them.
    MP_InitSettings(1, 1920, 1080);
    setStyle(0);
    EXPECT_EQ(resolve(QStringLiteral("font-family: \"STYLE_FONTFAMILY\";")), QStringLiteral("font-family: \"\";"));
}

// An edited "stylecode.ini" with an unknown code draws the free style.
TEST_F(StyleResolution, UnknownCodeResolvesAsTheFreeStyle)
{
    const QString sheet = QStringLiteral("STYLE_BACKGROUND STYLE_BORDERRADIUS STYLE_TEXTCOLOR");
    // The border flag is on, so the comparison also covers the rounded corners that belong to the
    // free style.
    setStyle(99, 0x4F554F, true);
    const QString free = resolve(sheet);
    // 7 lies just above the last fixed code, 42 far above it and -1 below the range.
    for (int code : { 7, 42, -1 }) {
        setStyle(code, 0x4F554F, true);
        EXPECT_EQ(resolve(sheet), free) << code;
    }
    EXPECT_EQ(free, QStringLiteral("1f221f 6px a2a2a2"));
}

// The template uses exactly its token set, resolves completely for every
// style and step, and every widget class it styles parses it silently.
TEST_F(StyleResolution, MainTemplateResolvesAndParsesWithoutWarning)
{
    const QString css = ReadResource(QStringLiteral(":/styles/style_flat_bz.css"));
    ASSERT_FALSE(css.isEmpty());
    QSet<QString> used;
    // A suffix is one sign and one digit. Being optional and greedy, it makes "STYLE_BACKGROUND+1"
    // count as a token of its own and not as the plain one.
    static const QRegularExpression s_Token(QStringLiteral("STYLE_[A-Z]+(?:[-+][0-9])?"));
    for (auto it = s_Token.globalMatch(css); it.hasNext();)
        used.insert(it.next().captured(0));
    const QStringList expected = {
        "STYLE_BACKGROUND",     "STYLE_BACKGROUND+1",   "STYLE_BACKGROUND+2",     "STYLE_BACKGROUND+3",
        "STYLE_BACKGROUND+4",   "STYLE_BACKGROUND+5",   "STYLE_BACKGROUND+6",     "STYLE_BACKGROUND+9",
        "STYLE_BORDERCOLOR",    "STYLE_BORDERCOLOR+1",  "STYLE_BORDERCOLOR+3",    "STYLE_BOXCOLOR",
        "STYLE_BOXCOLOR+1",     "STYLE_MAINCOLOR",      "STYLE_MAINCOLOR-2",      "STYLE_MAINCOLOR-1",
        "STYLE_MAINCOLOR+1",    "STYLE_MAINCOLOR+2",    "STYLE_MAINCOLOR+3",      "STYLE_MAINCOLOR+5",
        "STYLE_TEXTCOLOR",      "STYLE_TEXTCOLOR-9",    "STYLE_TEXTCOLOR-4",      "STYLE_TEXTCOLOR-1",
        "STYLE_TEXTCOLOR+1",    "STYLE_TEXTCOLOR+3",    "STYLE_TEXTRGBCOLOR",   "STYLE_PROBARTEXTCOL",    "STYLE_BORDERRADIUS-3",
        "STYLE_BORDERRADIUS-2", "STYLE_BORDERRADIUS-1", "STYLE_BORDERRADIUS+1",   "STYLE_BORDERRADIUS",
        "STYLE_FONTSIZEMENU",   "STYLE_FONTSIZETOOLTIP", "STYLE_FONTSIZEHEADLINE", "STYLE_FONTSIZESPINBOX",
        "STYLE_FONTFAMILY",
    };
    // Comparing whole sets works both ways: a new token in the template fails, and so does a
    // listed one that the template no longer uses.
    EXPECT_EQ(used, QSet<QString>(expected.begin(), expected.end()));
    for (const char* image : { ":/checkbox_checked.png", ":/checkbox_unchecked_disabled.png",
                               ":/combobox_downarrow.png", ":/combobox_downarrow_on_disabled.png" })
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(image))) << image;

    // Static because the message handler is a plain function pointer and its lambda can capture
    // nothing. Clearing it matters when the test runs more than once in a process.
    static QStringList s_Messages;
    s_Messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { s_Messages << text; });
    struct SStyle
    {
        int code, color;
        bool border;
        int step;
        const char* family;
    };
    // Covers a fixed dark and a fixed bright scheme, the free style with rounded corners, and an
    // unknown code with a step beyond the range.
    for (const SStyle& s : { SStyle{ 0, 0, false, 0, "" }, SStyle{ 3, 0, false, 4, "Arial" },
                             SStyle{ 99, 0x4F554F, true, 2, "" }, SStyle{ 42, 0x102030, false, 7, "" } }) {
        setStyle(s.code, s.color, s.border, s.step, QString::fromLatin1(s.family));
        w().setStyleSheetFromCSS();
        EXPECT_FALSE(w().styleSheet().contains(QStringLiteral("STYLE_"))) << s.code;
        EXPECT_FALSE(w().styleSheet().isEmpty());

        // The sheet goes on a host of its own. The layout makes the widgets children of the host,
        // so they are destroyed with it at the end of each pass.
        QWidget host;
        host.setStyleSheet(w().styleSheet());
        auto* layout = new QVBoxLayout(&host);
        auto* group = new QGroupBox(QStringLiteral("g"));
        // The states are chosen so that more rules take effect: a checkable group box has an
        // indicator, the menu entry is disabled, and the progress bar is partly filled.
        group->setCheckable(true);
        auto* frame = new QFrame;
        // The object name is what an id selector in a sheet matches; a nameless frame would not be
        // reached by one.
        frame->setObjectName(QStringLiteral("GlobalFrame"));
        auto* combo = new QComboBox;
        combo->addItems({ QStringLiteral("a"), QStringLiteral("b") });
        auto* dock = new QDockWidget(QStringLiteral("d"));
        auto* bar = new QToolBar;
        bar->addAction(QStringLiteral("t"));
        auto* menuBar = new QMenuBar;
        QMenu* menu = menuBar->addMenu(QStringLiteral("m"));
        menu->addAction(QStringLiteral("x"))->setEnabled(false);
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("one"));
        auto* progress = new QProgressBar;
        progress->setValue(40);
        const QList<QWidget*> children = { new QLabel(QStringLiteral("l")), group, frame, progress,
                                           new QCheckBox(QStringLiteral("c")), new QListView, dock, bar,
                                           new QToolButton, new QPushButton(QStringLiteral("p")), menuBar,
                                           new QSlider(Qt::Horizontal), tabs, new QSpinBox, new QDoubleSpinBox,
                                           combo, new QScrollBar(Qt::Vertical), new QTextBrowser, new QTextEdit,
                                           new QLineEdit, new QScrollArea };
        for (QWidget* child : children)
            layout->addWidget(child);
        host.show();
        // The menu is a popup window of its own, which the host does not paint, so it is polished
        // and grabbed separately.
        menu->ensurePolished();
        // Polishing makes Qt apply the sheet to the widget, and grabbing paints it, so problems
        // with a rule come up while the handler is still listening.
        for (QWidget* child : host.findChildren<QWidget*>())
            child->ensurePolished();
        host.grab();
        menu->grab();
    }
    // The window is shared by the suite, so its sheet is emptied again. The previous handler
    // returns before the check, so that failure output takes its normal route.
    w().setStyleSheet(QString());
    qInstallMessageHandler(previous);
    // Other messages, such as those from the platform, are tolerated; just the ones that mention a
    // stylesheet count.
    for (const QString& message : s_Messages)
        EXPECT_FALSE(message.contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive)) << message.toStdString();
}

TEST_F(StyleResolution, ButtonStyles)
{
    setStyle(0);
    QPushButton red, green, colour, checkable;
    w().setRedButtonStyle(&red);
    w().setGreenButtonStyle(&green);
    // Twelve different numbers, so that a swapped triple or channel would show. In order, the
    // triples belong to checked, hover, hover with checked, and normal.
    w().setColorButtonStyle(&colour, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    w().setGreenToggleButtonStyle(&checkable);
    // A null button must be accepted without a crash; there is nothing else to observe.
    w().setRedButtonStyle(nullptr);
    w().setColorButtonStyle(nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    for (QPushButton* b : { &red, &green, &colour, &checkable }) {
        EXPECT_FALSE(b->styleSheet().isEmpty());
        EXPECT_FALSE(b->styleSheet().contains(QStringLiteral("STYLE_")));
    }
    // Red and green differ only in the normal state.
    QString redSheet = red.styleSheet();
    // Swapping the two gradient colours of the red sheet must give the green one exactly, so a
    // change to any other part has to be made in both.
    redSheet.replace(QStringLiteral("#8f6f6f"), QStringLiteral("#6f8f6f"))
        .replace(QStringLiteral("#7f5f5f"), QStringLiteral("#5f7f5f"));
    EXPECT_EQ(redSheet, green.styleSheet());
    // Normal state, disabled text and the corner radius (square for code 0).
    EXPECT_TRUE(red.styleSheet().startsWith(QStringLiteral(
        "QPushButton { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8f6f6f, stop:1 #7f5f5f); "
        "border: 1px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f1f1f, stop:1 #3f3f3f); "
        "border-radius: 1px; color: #bababa; }")))
        << red.styleSheet().toStdString();
    // The colour button's four triples land in their states.
    const QString sheet = colour.styleSheet();
    for (const char* rule : { "QPushButton { background-color: rgb(10, 11, 12);",
                              "QPushButton:hover { background-color: rgb(4, 5, 6);",
                              "QPushButton:hover:checked { background-color: rgb(7, 8, 9);",
                              "QPushButton:checked { background-color: rgb(1, 2, 3);" })
        EXPECT_TRUE(sheet.contains(QLatin1String(rule))) << rule;
}

// ---- "stylecode.ini" and the menus -------------------------------------------------------

namespace {

// The content of "stylecode.ini" as one value, so that a test can state the whole expected file in
// a line.
struct SStored
{
    int code, color;
    bool border;
    int size;
    QString family;
};

SStored ReadStored(const QString& userFolder)
{
    const QSettings file(userFolder + QStringLiteral("stylecode.ini"), QSettings::IniFormat);
    return { file.value("stylecode", -100).toInt(), file.value("stylecolor", -100).toInt(),
             file.value("styleborder", false).toBool(), file.value("stylefontsize", -100).toInt(),
             file.value("stylefontfamily", QStringLiteral("<none>")).toString() };
}

void ExpectStored(const QString& userFolder, const SStored& want)
{
    // Reads the file and not the window, so a writer that merely updated the members would fail.
    const SStored got = ReadStored(userFolder);
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.color, want.color);
    EXPECT_EQ(got.border, want.border);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.family, want.family);
}

} // namespace

TEST(StyleSettings, ReadersDefaultsLogAndWriter)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    const QString path = home.userFolder() + QStringLiteral("stylecode.ini");
    // The window already exists at this point, so starting with the defaults must not create the
    // file.
    ASSERT_FALSE(QFile::exists(path));
    // First start: the free style, square, step 2, default font.
    EXPECT_EQ(w->m_iStyleCode, 99);
    EXPECT_EQ(w->m_iStyleColor, 0x4F554F);
    EXPECT_FALSE(w->m_bStyleBorder);
    EXPECT_EQ(w->m_iStyleFontSize, 2);
    EXPECT_TRUE(w->m_strStyleFontFamily.isEmpty());
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#1f221f"))) << "the main template is applied";
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles... (StyleSheet free)"));
    // Style actions count from 1 and codes from 0, likewise for font sizes: step 2 belongs to
    // fontSize3Act.
    EXPECT_TRUE(w->styleSheetFreeAct->isChecked());
    EXPECT_TRUE(w->fontSize3Act->isChecked());
    EXPECT_FALSE(w->styleSheet1Act->isChecked());

    // The readers log what they read: the colour as hex without a prefix, the border as 0 or 1.
    testing::internal::CaptureStdout();
    EXPECT_EQ(w->styleColorFromFolderSettings(), 0x4F554F);
    EXPECT_EQ(w->styleBorderFromFolderSettings(), false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "StyleColorFromFolderSettings: 4f554f\nStyleBorderFromFolderSettings: 0\n");

    // The file exists but lacks the keys.
    {
        // The block matters: QSettings writes its changes at the latest when it is destroyed, so
        // the file exists before the readers run.
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("unrelated"), 1);
    }
    testing::internal::CaptureStdout();
    // Two kinds of default exist. Without a file the readers give the first-start style, 99 and
    // 0x4F554F; with a file that lacks the key they give 0 or an empty text.
    EXPECT_EQ(w->styleCodeFromFolderSettings(), 0);
    EXPECT_EQ(w->styleColorFromFolderSettings(), 0);
    EXPECT_FALSE(w->styleBorderFromFolderSettings());
    EXPECT_EQ(w->styleFontSizeFromFolderSettings(), 0);
    EXPECT_EQ(w->styleFontFamilyFromFolderSettings(), QString());
    testing::internal::GetCapturedStdout();

    // One call has to update the file and the members; both are checked, with values that differ
    // from the defaults in every field.
    w->writeStyleSettings(5, 0x123456, true, 3, QStringLiteral("Verdana"));
    ExpectStored(home.userFolder(), { 5, 0x123456, true, 3, QStringLiteral("Verdana") });
    EXPECT_EQ(w->m_iStyleCode, 5);
    EXPECT_EQ(w->m_iStyleColor, 0x123456);
    EXPECT_TRUE(w->m_bStyleBorder);
    EXPECT_EQ(w->m_iStyleFontSize, 3);
    EXPECT_EQ(w->m_strStyleFontFamily, QStringLiteral("Verdana"));

    // A second window reads the stored style.
    auto again = BuildQuietWindow();
    EXPECT_EQ(again->m_iStyleCode, 5);
    // Code 5 appears as "StyleSheet 6" and step 3 checks fontSize4Act, by the same shift of one.
    EXPECT_EQ(again->styleMenu->title(), QStringLiteral("Styles... (StyleSheet 6)"));
    EXPECT_TRUE(again->styleSheet6Act->isChecked());
    EXPECT_FALSE(again->styleSheetFreeAct->isChecked());
    EXPECT_TRUE(again->fontSize4Act->isChecked());
    EXPECT_EQ(again->fontFamilyMenu->title(), QStringLiteral("Font... (Verdana)"));
}

TEST(StyleSettings, EditedFileWithUnknownCodeAndStepKeepsTheMenus)
{
    CMainWindowHome home;
    {
        // Written and closed before the window is built, since the window reads the style during
        // construction.
        QSettings file(home.userFolder() + QStringLiteral("stylecode.ini"), QSettings::IniFormat);
        file.setValue(QStringLiteral("stylecode"), 42);
        file.setValue(QStringLiteral("stylecolor"), 0x4F554F);
        file.setValue(QStringLiteral("stylefontsize"), 11);
    }
    auto w = BuildQuietWindow();
    // No action matches code 42 or step 11, so the title has no suffix and the actions looked at
    // here stay unchecked. The sheet still resolves: 0x4F554F in the free style gives the
    // background 1f221f.
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles..."));
    for (QAction* a : { w->styleSheet1Act, w->styleSheet4Act, w->styleSheet7Act, w->styleSheetFreeAct })
        EXPECT_FALSE(a->isChecked());
    for (QAction* a : { w->fontSize1Act, w->fontSize3Act, w->fontSize5Act })
        EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(w->styleSheet().contains(QStringLiteral("STYLE_")));
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#1f221f")));
}

TEST(StyleMenus, ActiveStyleRewritesTheFileAndRestylesNothing)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    w->styleSheet1Act->trigger();
    // A fixed scheme stores a colour of its own next to the code. The sheet does not use it: 0x63
    // x 0.40 would give 27, whereas the background checked below is 232228.
    ExpectStored(home.userFolder(), { 0, 0x635F67, false, 2, QString() });
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles... (StyleSheet 1)"));
    EXPECT_TRUE(w->styleSheet1Act->isChecked());
    EXPECT_FALSE(w->styleSheetFreeAct->isChecked());
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#232228")));

    // Again: the file is written (the stale key goes), the sheets stay.
    {
        QSettings file(home.userFolder() + QStringLiteral("stylecode.ini"), QSettings::IniFormat);
        file.remove(QStringLiteral("stylefontfamily"));
    }
    const QString marker = QStringLiteral("QWidget { color: #010203; }");
    // The marker would be overwritten by a restyle, so finding it unchanged on the window and the
    // menu shows that none took place.
    w->setStyleSheet(marker);
    w->sendResultImageToMenu->setStyleSheet(marker);
    w->styleSheet1Act->trigger();
    ExpectStored(home.userFolder(), { 0, 0x635F67, false, 2, QString() });
    EXPECT_EQ(w->styleSheet(), marker);
    EXPECT_EQ(w->sendResultImageToMenu->styleSheet(), marker);
}

TEST(StyleMenus, FreeStyleConfirmedUnchangedKeepsTheFixedScheme)
{
    CMainWindowHome home;
    auto w = BuildQuietWindow();
    w->styleSheet1Act->trigger();
    CModalWatchdog watchdog;

    // Both start values are the opposite of what is expected, so a callback that never ran would
    // fail the checks.
    int startColor = -1;
    bool startRounded = true;
    // Has to be registered before the trigger, because the trigger does not return until the modal
    // window is closed.
    AnswerNextModal([&](QWidget* modal) {
        auto* window = dynamic_cast<HDRStyleSelectWindow*>(modal);
        ASSERT_NE(window, nullptr);
        startColor = window->m_iStyleColor;
        startRounded = window->m_bStyleBorder;
        window->m_pConfirmButton->click();
    });
    w->styleSheetFreeAct->trigger();
    // The window opens with the colour stored by the fixed scheme. Confirming it unchanged must
    // not turn code 0 into 99.
    EXPECT_EQ(startColor, 0x635F67);
    EXPECT_FALSE(startRounded);
    ExpectStored(home.userFolder(), { 0, 0x635F67, false, 2, QString() });
    EXPECT_EQ(w->m_iStyleCode, 0);
    EXPECT_TRUE(w->styleSheet1Act->isChecked());

    // An edited colour that is discarded changes nothing either.
    AnswerNextModal([](QWidget* modal) {
        auto* window = dynamic_cast<HDRStyleSelectWindow*>(modal);
        // The selection is set directly on the members, which takes the place of picking a colour
        // by hand.
        window->m_iSelectedColor = 0x112233;
        window->m_bSelectedBorder = true;
        window->m_pDiscardButton->click();
    });
    w->styleSheetFreeAct->trigger();
    EXPECT_EQ(w->m_iStyleCode, 0);

    // Confirmed with a new colour: the free style in that colour.
    AnswerNextModal([](QWidget* modal) {
        auto* window = dynamic_cast<HDRStyleSelectWindow*>(modal);
        window->m_iSelectedColor = 0x112233;
        window->m_bSelectedBorder = true;
        window->m_pConfirmButton->click();
    });
    w->styleSheetFreeAct->trigger();
    // A confirmed change of colour moves the style from code 0 to 99; the font size, which this
    // window does not touch, stays at 2.
    ExpectStored(home.userFolder(), { 99, 0x112233, true, 2, QString() });
    EXPECT_TRUE(w->styleSheetFreeAct->isChecked());
    EXPECT_FALSE(w->styleSheet1Act->isChecked());
    // 0x11, 0x22 and 0x33 are 17, 34 and 51; times 0.40 they give 6.8, 13.6 and 20.4, cut off to
    // 06, 0d and 14.
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("#060d14"))) << "0x112233 x 0.40";
    EXPECT_FALSE(watchdog.Fired());
}

TEST(StyleMenus, FontChoicesStoreRoundedCornersAndRestyle)
{
    CMainWindowHome home;
    // Set before the window is built, so that its first sheet already uses the sizes for a large
    // screen.
    MP_InitSettings(1, 3264, 1000);
    auto w = BuildQuietWindow();
    ASSERT_FALSE(w->m_bStyleBorder);
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("border-radius: 1px;")));

    w->fontSize5Act->trigger();
    // Choosing a font size also stores the border flag as true, although it was false before and
    // the user did not ask for it here.
    ExpectStored(home.userFolder(), { 99, 0x4F554F, true, 4, QString() });
    EXPECT_TRUE(w->fontSize5Act->isChecked());
    EXPECT_FALSE(w->fontSize3Act->isChecked());
    // Restyled: rounded corners and menus of 28px on the large screen.
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("border-radius: 6px;")));
    // None of the rounded radii is 1px, so a single remaining 1px would mean that the old sheet is
    // still in place.
    EXPECT_FALSE(w->styleSheet().contains(QStringLiteral("border-radius: 1px;")));
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("font-size: 28px;")));
    EXPECT_TRUE(w->sendResultImageToMenu->styleSheet().contains(QStringLiteral("font: bold 28px;")));

    // A font family from a fixed scheme: code and colour stay, rounded is stored.
    w->styleSheet4Act->trigger();
    // Choosing a fixed style sets the flag back to false but keeps the font step of 4.
    ExpectStored(home.userFolder(), { 3, 0xBFBFBF, false, 4, QString() });
    w->m_strStyleFontFamily = QStringLiteral("Tahoma");
    // Stores a family without going through a menu entry, so that the default entry below has
    // something to remove.
    w->writeStyleSettings(3, 0xBFBFBF, false, 4, QStringLiteral("Tahoma"));
    w->updateFontMenuTitle();
    EXPECT_EQ(w->fontFamilyMenu->title(), QStringLiteral("Font... (Tahoma)"));
    w->fontFamilyActs[0]->trigger(); // "Defaultfont"
    // The family is empty again and the flag is true, while code 3 and its colour remain.
    ExpectStored(home.userFolder(), { 3, 0xBFBFBF, true, 4, QString() });
    EXPECT_EQ(w->fontFamilyMenu->title(), QStringLiteral("Font..."));
    EXPECT_TRUE(w->styleSheet4Act->isChecked());
    // Code 3 shows square corners whatever the flag says.
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("border-radius: 1px;")));
    // The screen size is global, so it is put back for the tests that follow.
    MP_InitSettings(1, 1920, 1080);
}

// The file dialogs (Qt's own, styled by the main sheet) read in every
// interface style: the text of every list and tree differs clearly from its
// background, light on the dark schemes and dark on the bright one.
TEST_F(StyleResolution, FileDialogViewsReadInEveryStyle)
{
    // The weights add up to 1, so the result stays between 0 and 255 and a grey keeps its value:
    // b6b6b6 gives 182. The limit of 90 below is on that scale.
    const auto lightness = [](const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
    for (int code : { 0, 1, 2, 3, 4, 5, 6, 99 }) {
        setStyle(code);
        w().setStyleSheetFromCSS();
        QFileDialog dialog(nullptr, QStringLiteral("d"), QDir::tempPath());
        // A native dialog has no Qt item views to look at, so Qt's own dialog is required.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        // The dialog has no parent and would not inherit the window's sheet, so it is passed on
        // explicitly.
        dialog.setStyleSheet(w().styleSheet());
        dialog.ensurePolished();
        const QList<QAbstractItemView*> views = dialog.findChildren<QAbstractItemView*>();
        // Guards the loop below, which would pass without checking anything if no views were
        // found.
        ASSERT_GE(views.size(), 2) << code;
        for (QAbstractItemView* view : views) {
            // The sheet changes a view's palette when the view is polished, so the palette is read
            // afterwards.
            view->ensurePolished();
            const QPalette p = view->palette();
            const double text = lightness(p.color(QPalette::Text)), base = lightness(p.color(QPalette::Base));
            EXPECT_GT(std::abs(text - base), 90.0) << code << " " << view->metaObject()->className() << " text "
                                                   << p.color(QPalette::Text).name().toStdString() << " on "
                                                   << p.color(QPalette::Base).name().toStdString();
        }
    }
    // Leaves the shared window in the free style, with a sheet that matches its members.
    setStyle(99);
    w().setStyleSheetFromCSS();
}
