// The camera list window: the camera table from its data file, the producer
// list derived from it, the page with its counts and filter, the browser
// size from the screen, and the export to "rawformat.html" opened through the
// desktop services (caught here instead of a web browser).

#include "gui/raw/hdr_rawformat_window.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>

// Takes the web browser's place for file addresses.
class CRawformatUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler by the slot's name, so renaming open() would still compile but catch
    // nothing. While this object lives, openUrl() for a file address ends in urls instead of
    // starting a browser.
    CRawformatUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Qt keeps a pointer to the handler object, so it must be unregistered before the object dies.
    ~CRawformatUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// Gives a test its own temporary home folder, so an exported page lands there and not in a real
// user folder. TearDown puts the former home back.
class RawformatWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        m_SavedHome = qgetenv("HOME_FOR_TESTS");
        qputenv("HOME_FOR_TESTS", m_Home.path().toLocal8Bit());
        // The export writes into this folder, and the last test shows that nothing is written once
        // it is gone.
        ASSERT_TRUE(QDir().mkpath(userFolder()));
        MP_InitSettings(1, 1920, 1080);
    }
    void TearDown() override
    {
        qputenv("HOME_FOR_TESTS", m_SavedHome);
        // Initialised again after the old home is back, so later tests don't start from settings
        // made while the temporary folder was the home.
        MP_InitSettings(1, 1920, 1080);
    }
    // Ends with a slash, so file names are appended directly.
    QString userFolder() const { return m_Home.path() + QStringLiteral("/Tarvo 6 Pro/"); }
    // Shows the window modally and closes it again.
    static void OpenAndCloseRawformat(HDRRawformatWindow& window)
    {
        // Must be queued before exec(), which blocks in its own event loop. The timer fires inside
        // that loop and confirmClicked() ends it; without it the test would hang. The show in
        // between is what builds the page.
        QTimer::singleShot(0, &window, [&window]() { window.confirmClicked(); });
        window.exec();
    }
    // Producer heading -> (count in the heading, model lines below it).
    static std::map<QString, std::pair<int, int>> RawformatSections(const QString& html)
    {
        std::map<QString, std::pair<int, int>> sections;
        // Group 1 is the producer, group 2 the number in brackets, group 3 the model lines:
        // "<u>Ricoh (16)</u>" gives "Ricoh" and 16. The lazy group 3 stops at the first closing
        // tag pair, so it can't run on into the next producer's section.
        static const QRegularExpression heading(
            QStringLiteral("<u>([^<]*) \\((\\d+)\\)</u></font></p></center><center><font size=5>(.*?)</font></center>"));
        auto it = heading.globalMatch(html);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // A second heading for the same producer would overwrite the first, so the map's size
            // counts distinct producers and the sum of the counts would fall short.
            sections[m.captured(1)] = {m.captured(2).toInt(), int(m.captured(3).count(QStringLiteral("<p>")))};
        }
        return sections;
    }

    QTemporaryDir m_Home;
    QByteArray m_SavedHome;
};

TEST(RawCameraTable, HoldsTheEntriesAndProducersInTableOrder)
{
    const QStringList cameras = ReadRawCameraTable();
    ASSERT_EQ(cameras.size(), 1296);
    EXPECT_EQ(cameras.first(), QStringLiteral("Adobe Digital Negative (DNG)"));
    EXPECT_EQ(cameras.last(), QStringLiteral("Zenit M"));
    // A set drops duplicates, so an equal size proves that no entry occurs twice.
    EXPECT_EQ(QSet<QString>(cameras.begin(), cameras.end()).size(), 1296);
    for (const QString& entry : cameras) {
        // The producer is the text before the first space, so an entry without one would have no
        // model text left.
        EXPECT_TRUE(entry.contains(QLatin1Char(' '))) << entry.toStdString();
        EXPECT_FALSE(entry.contains(QLatin1Char(','))) << entry.toStdString();
    }
    // The table is not alphabetical here. A missing "Ricoh GR" would give -1 + 1 = 0, the place of
    // the DNG entry, so absence can't make this pass.
    EXPECT_EQ(cameras.indexOf(QStringLiteral("Realme 3 Pro")), cameras.indexOf(QStringLiteral("Ricoh GR")) + 1);

    const QStringList producers = RawProducerList(cameras);
    ASSERT_EQ(producers.size(), 82);
    EXPECT_EQ(producers.mid(0, 4), (QStringList{"Adobe", "AgfaPhoto", "Alcatel", "Apple"}));
    // The last 12 of 82 (indexes 70 to 81) show that the list keeps the table's order and isn't
    // sorted: PtGrey comes after STV680.
    EXPECT_EQ(producers.mid(70), (QStringList{"Sony", "STV680", "PtGrey", "JaiPulnix", "SVS", "Vivo", "Yi", "YUNEEC",
                                              "Xiaomi", "Xiaoyi", "Zeiss", "Zenit"}));
    EXPECT_LT(producers.indexOf(QStringLiteral("Ricoh")), producers.indexOf(QStringLiteral("Realme")));
}

TEST(RawCameraTable, ProducersJoinTheFirstSpellingRegardlessOfCase)
{
    // "acme" and "ACME" join "Acme" because that spelling came first, and "Other" keeps its place
    // by first appearance.
    EXPECT_EQ(RawProducerList({"Acme A", "acme B", "Other C", "ACME D"}), (QStringList{"Acme", "Other"}));
    // Without a space the whole entry counts as the producer.
    EXPECT_EQ(RawProducerList({"Lonely"}), (QStringList{"Lonely"}));
}

TEST(RawCameraTable, ModelTextLosesEveryProducerWord)
{
    struct SCase
    {
        const char* entry;
        const char* model;
    };
    // The first word is the producer, and it is removed wherever it stands as a word, whatever its
    // case. "Acme ACME x acme" loses three words and keeps no stray space, while the star in "*ist
    // D" stays as plain text.
    const SCase cases[] = {
        {"Ricoh GXR Ricoh Lens A16 24-85mm F3.5-5.5", "GXR Lens A16 24-85mm F3.5-5.5"},
        {"Ricoh GXR Ricoh Lens P10 28-300 mm F3.5-5.6 VC", "GXR Lens P10 28-300 mm F3.5-5.6 VC"},
        {"Canon EOS R5", "EOS R5"},
        {"Pentax *ist D", "*ist D"},
        {"Acme ACME x acme", "x acme"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(RawCameraModelText(QString::fromLatin1(c.entry)), QString::fromLatin1(c.model)) << c.entry;
}

TEST(RawCameraTable, BrowserSizeFollowsTheScreen)
{
    struct SCase
    {
        QRect screen;
        QSize size;
    };
    // The width is 70 % of the screen's and the height half of that: 1600 gives 1120 x 560. For
    // 5003 x 1000 this would be 3502 x 1751, higher than the screen, so the width shrinks to 1751
    // and the height to 875, rounded down.
    const SCase cases[] = {
        {QRect(0, 0, 1600, 900), QSize(1120, 560)},
        {QRect(0, 0, 1920, 1080), QSize(1344, 672)},
        {QRect(0, 0, 3840, 2160), QSize(2688, 1344)},
        // a very wide screen: smaller until the browser is lower than it
        {QRect(0, 0, 5003, 1000), QSize(1751, 875)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(RawformatBrowserSize(c.screen), c.size) << c.screen.width() << "x" << c.screen.height();
}

TEST_F(RawformatWindow, BuildsItsControlsAndNoPageBeforeTheFirstShow)
{
    HDRRawformatWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rawformat Window Title"));
    EXPECT_EQ(window.m_pProducerLabel->text(), QStringLiteral("Hersteller:"));
    EXPECT_EQ(window.m_cameraList.size(), 1296);
    EXPECT_EQ(window.m_producerList.size(), 82);
    // Two entries precede the 82 producers, so producer i stands at index i + 2 and the last one
    // at 83.
    ASSERT_EQ(window.m_pProducerComboBox->count(), 84);
    EXPECT_EQ(window.m_pProducerComboBox->itemText(0), QStringLiteral("alle Hersteller"));
    EXPECT_EQ(window.m_pProducerComboBox->itemText(2), QStringLiteral("Adobe"));
    EXPECT_EQ(window.m_pProducerComboBox->itemText(83), QStringLiteral("Zenit"));
    EXPECT_EQ(window.m_pProducerComboBox->width(), 200);
    EXPECT_EQ(window.m_pProducerComboBox->maxVisibleItems(), 30);
    EXPECT_TRUE(window.m_pTextBrowser->isReadOnly());
    // Compared with the window's own fields because the size depends on the screen the test runs
    // on.
    EXPECT_EQ(window.m_pTextBrowser->size(), QSize(window.m_iBrowserWidth, window.m_iBrowserHeight));
    EXPECT_EQ(window.m_pBrowserButton->size(), QSize(126, 34));
    // The constructor fills the lists but builds no page; that waits for the first show or a
    // change of producer.
    EXPECT_TRUE(window.m_strHtml.isEmpty());
    EXPECT_TRUE(window.m_pTextBrowser->toPlainText().isEmpty());
}

TEST_F(RawformatWindow, AllProducersPageCountsEveryModelUnderItsProducer)
{
    HDRRawformatWindow window;
    OpenAndCloseRawformat(window);
    const QString& html = window.m_strHtml;
    EXPECT_TRUE(html.startsWith(QStringLiteral("<center><p><font size=6><b>Rawformat Title (1296)</b></font></p></center>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<center><p><font size=5>VERSION_NAME_NEUTRAL TARVO TARVO VERSION_PRO - "
                                             "V6.13.04017</font></p></center>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Suchfilter")));
    EXPECT_FALSE(html.contains(QStringLiteral("KEY_MODEL_"), Qt::CaseInsensitive));
    const auto sections = RawformatSections(html);
    ASSERT_EQ(sections.size(), 82u);
    int total = 0;
    for (const auto& [producer, counts] : sections) {
        // The number in the heading must match the model lines really printed below it.
        EXPECT_EQ(counts.first, counts.second) << producer.toStdString();
        total += counts.first;
    }
    // Together with the check above, this shows that the sections account for as many models as
    // the table holds.
    EXPECT_EQ(total, 1296);
    // "OM" with 1 beside "OmniVision" with 5 shows that producers are matched as whole words; a
    // match by prefix, ignoring case, would give OM 6.
    const std::map<QString, int> expected = {{"Canon", 176}, {"Panasonic", 131}, {"Nikon", 106}, {"Sony", 105},
                                             {"FujiFilm", 95}, {"Olympus", 80}, {"Ricoh", 16}, {"Realme", 1},
                                             {"OM", 1}, {"OmniVision", 5}};
    for (const auto& [producer, count] : expected)
        EXPECT_EQ(sections.at(producer).first, count) << producer.toStdString();
    // Ricoh before Realme, and its lens entries without any "Ricoh "
    EXPECT_LT(html.indexOf(QStringLiteral("<u>Ricoh (16)</u>")), html.indexOf(QStringLiteral("<u>Realme (1)</u>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>GXR Lens A16 24-85mm F3.5-5.5</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>GXR Lens S10 24-72mm F2.5-4.4 VC</p>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Ricoh Lens")));
    EXPECT_EQ(window.m_pTextBrowser->toHtml().isEmpty(), false);
    EXPECT_TRUE(window.m_pTextBrowser->toPlainText().contains(QStringLiteral("Rawformat Title (1296)")));
}

TEST_F(RawformatWindow, AChosenProducerFiltersThePageAndSurvivesAReopening)
{
    HDRRawformatWindow window;
    const int canon = window.m_pProducerComboBox->findText(QStringLiteral("Canon"));
    // findText() returns -1 for a missing text, so this rules out both that and the two entries
    // before the producers.
    ASSERT_GE(canon, 2);
    // Changing the choice builds the page at once, even though the window has not been shown yet.
    window.m_pProducerComboBox->setCurrentIndex(canon);
    const QString& html = window.m_strHtml;
    // The title keeps the table's total; the filter narrows just the sections below it.
    EXPECT_TRUE(html.contains(QStringLiteral("Rawformat Title (1296)")));
    EXPECT_TRUE(html.contains(QStringLiteral("<br><center><p><font size=6><i>Suchfilter: Canon</i></font></p></center>")));
    const auto sections = RawformatSections(html);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections.at(QStringLiteral("Canon")), std::make_pair(176, 176));

    OpenAndCloseRawformat(window);
    // Showing the window again rebuilds the page from the current choice and doesn't reset it to
    // index 0.
    EXPECT_EQ(window.m_pProducerComboBox->currentIndex(), canon);
    EXPECT_EQ(RawformatSections(window.m_strHtml).size(), 1u);
    EXPECT_TRUE(window.m_strHtml.contains(QStringLiteral("Suchfilter: Canon")));

    window.m_pProducerComboBox->setCurrentIndex(0);
    EXPECT_FALSE(window.m_strHtml.contains(QStringLiteral("Suchfilter")));
    EXPECT_EQ(RawformatSections(window.m_strHtml).size(), 82u);
}

TEST_F(RawformatWindow, TextsOnThePageAreEscaped)
{
    HDRRawformatWindow window;
    // The page is built from these lists when the choice changes, so the entry, its producer and
    // the combo box item must all be added before the index is set. The producer is "Evil<b>", the
    // text before the first space.
    window.m_cameraList.append(QStringLiteral("Evil<b> <script>alert(1)</script> & co"));
    window.m_producerList.append(QStringLiteral("Evil<b>"));
    window.m_pProducerComboBox->addItem(QStringLiteral("Evil<b>"));
    window.m_pProducerComboBox->setCurrentIndex(window.m_pProducerComboBox->count() - 1);
    const QString& html = window.m_strHtml;
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Evil<b>")));
    // The escaped form is checked as well as the absence of the raw one, since a page that dropped
    // the text would pass the checks above.
    EXPECT_TRUE(html.contains(QStringLiteral("<u>Evil&lt;b&gt; (1)</u>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; co</p>")));
}

TEST_F(RawformatWindow, ExportWritesTheShownPageAsUtf8AndOpensIt)
{
    // Created before the export, so that no real browser is started, and destroyed after the
    // window.
    CRawformatUrlCatcher catcher;
    HDRRawformatWindow window;
    OpenAndCloseRawformat(window);
    const QString path = userFolder() + QStringLiteral("rawformat.html");
    EXPECT_EQ(HDRRawformatWindow::exportFilePath(), path);
    window.browserClicked();
    // The handler runs within browserClicked(), so no event loop is needed before looking. It must
    // be fatal because urls[0] is read next.
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    file.close();
    EXPECT_TRUE(all.startsWith("<meta charset=\"utf-8\">\n<font face=Arial,Verdana><center>"));
    // The file is the fixed head, the page as held in m_strHtml and a newline; decoding it as
    // UTF-8 must give back the same text.
    EXPECT_EQ(QString::fromUtf8(all), QStringLiteral("<meta charset=\"utf-8\">\n<font face=Arial,Verdana>") +
                                          window.m_strHtml + QStringLiteral("\n"));

    // a shorter page leaves nothing of the longer one
    window.m_pProducerComboBox->setCurrentIndex(window.m_pProducerComboBox->findText(QStringLiteral("Zenit")));
    window.browserClicked();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray shorter = file.readAll();
    // Had the old file been overwritten without being cut, its size would not have dropped; one
    // producer of 82 takes far less than a tenth.
    EXPECT_LT(shorter.size(), all.size() / 10);
    EXPECT_TRUE(shorter.endsWith("</font></center>\n"));
    EXPECT_FALSE(shorter.contains("Canon"));
    EXPECT_EQ(catcher.urls.size(), 2);
}

TEST_F(RawformatWindow, ExportThatCannotBeWrittenOpensNothing)
{
    CRawformatUrlCatcher catcher;
    HDRRawformatWindow window;
    OpenAndCloseRawformat(window);
    // the user folder is gone: nothing can be written
    ASSERT_TRUE(QDir(userFolder()).removeRecursively());
    window.browserClicked();
    // The address is opened after a successful write, so a failed one must not show a page that
    // isn't there.
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_FALSE(QFile::exists(userFolder() + QStringLiteral("rawformat.html")));
}

} // namespace

#include "test_rawformat_window.moc"
