// The preset gallery's names and page as pure functions: the title from the
// start time, the category part, safe file names, captions and the page
// text, with hostile preset names escaped and made safe.

#include "gui/docks/hdr_preset_gallery.h"

#include <gtest/gtest.h>

namespace {

// Fills every text the page needs but leaves model and iso at the struct's own defaults, so a test
// that looks at the camera line has to set both itself.
SPresetGalleryPage MakeGalleryPageFixture(const QStringList& files)
{
    SPresetGalleryPage page;
    page.pageName = QStringLiteral("Tarvo Pro");
    page.galleryText = QStringLiteral("Gallery");
    page.category = QStringLiteral("Alle");
    page.cameraText = QStringLiteral("Kamera");
    page.isoText = QStringLiteral("ISO");
    page.createdWithText = QStringLiteral("created with");
    page.homepage = QStringLiteral("https://example.org/");
    page.version = QStringLiteral("V6.13.04017");
    page.date = QStringLiteral("Mon Mar 3 2025");
    // The folder carries its closing slash, because the expected links are plain folder plus file
    // name with nothing put between them.
    page.relativeFolder = QStringLiteral("images/Alle/");
    page.files = files;
    return page;
}

// Builds the expected markup of one image cell. The file name goes unchanged into href, src and
// alt, so this only fits names without characters that need escaping or percent-encoding; a space,
// for example, would have to read %20 in the links. The folder is fixed to the one the fixture
// sets.
QString GalleryCell(const QString& file, const QString& caption)
{
    const QString link = QStringLiteral("images/Alle/") + file;
    return QStringLiteral("                <td align=\"center\"><a href=\"") + link +
           QStringLiteral("\"><img border=\"0\" src=\"") + link + QStringLiteral("\" alt=\"") + file +
           QStringLiteral("\" width=\"400\"></a>\n") + QStringLiteral("                    <br/> <a href=\"") +
           link + QStringLiteral("\">") + caption + QStringLiteral("</a>\n") +
           QStringLiteral("                </td>\n");
}

TEST(PresetGalleryNames, TitleEndsInDateAndTimeWithoutColons)
{
    // Day, month, hour, minute and second are all below ten, so a missing leading zero would show:
    // 9:05:07 has to become 090507.
    const QDateTime start(QDate(2025, 3, 3), QTime(9, 5, 7));
    EXPECT_EQ(PresetGalleryTitle(QStringLiteral("Tarvo"), start), QStringLiteral("Tarvo Gallery 20250303_090507"));
    // An hour after noon pins the 24-hour clock, as 23 must not turn into 11.
    const QDateTime late(QDate(1999, 12, 31), QTime(23, 59, 58));
    EXPECT_TRUE(PresetGalleryTitle(QStringLiteral("X"), late).endsWith(QStringLiteral(" Gallery 19991231_235958")));
}

TEST(PresetGalleryNames, CategoryFallsBackToGalleryBelowTwoCharacters)
{
    struct SCase
    {
        const char* label;
        const char* category;
    };
    // "A" and "3D" sit on either side of the limit: one character gives way to the fallback, two
    // are kept as they are, even with a digit in front.
    const SCase cases[] = {{"", "gallery"}, {"A", "gallery"}, {"3D", "3D"}, {"Alle", "Alle"}};
    for (const SCase& c : cases)
        EXPECT_EQ(PresetGalleryCategory(QString::fromUtf8(c.label)), QString::fromUtf8(c.category)) << c.label;
}

TEST(PresetGalleryNames, FileNamesAreMadeSafe)
{
    struct SCase
    {
        QString name;
        QString safe;
    };
    // A pair of dots becomes one underscore and a separator another, so "../x" gives "__x". Angle
    // brackets are replaced while round ones stay. Spaces and dots at both ends are cut off, an
    // empty name still yields a usable "_", and 300 characters are cut to 120. Umlauts are kept,
    // so the result is not plain ASCII.
    const SCase cases[] = {
        {QStringLiteral("Natürlich warm"), QStringLiteral("Natürlich warm")},
        {QStringLiteral("../x"), QStringLiteral("__x")},
        {QStringLiteral(".."), QStringLiteral("_")},
        {QStringLiteral("a/b\\c"), QStringLiteral("a_b_c")},
        {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("_script_alert(1)__script_")},
        {QStringLiteral("tab\there\nline"), QStringLiteral("tab_here_line")},
        {QStringLiteral("  .hidden. "), QStringLiteral("hidden")},
        {QString(), QStringLiteral("_")},
        {QString(300, QLatin1Char('a')), QString(120, QLatin1Char('a'))},
    };
    for (const SCase& c : cases) {
        const QString safe = SafeGalleryFileName(c.name);
        EXPECT_EQ(safe, c.safe) << c.name.toStdString();
        // These two checks state the rule behind the table: whatever the name was, the result can
        // neither name a subfolder nor climb to a parent. They also catch a wrong expected value
        // added to the table later.
        EXPECT_FALSE(safe.contains(QLatin1Char('/')));
        EXPECT_FALSE(safe.contains(QStringLiteral("..")));
    }
}

TEST(PresetGalleryNames, ImageNamesAndCaptions)
{
    // The index counts from zero and is padded to three digits, which keeps the files in preset
    // order when a folder is sorted by name.
    EXPECT_EQ(PresetGalleryImageName(0, QStringLiteral("Tarvo Fusion")), QStringLiteral("000_Tarvo Fusion.jpg"));
    EXPECT_EQ(PresetGalleryImageName(3, QStringLiteral("Warm")), QStringLiteral("003_Warm.jpg"));
    EXPECT_EQ(PresetGalleryCaption(QStringLiteral("003_Warm.jpg")), QStringLiteral("Warm"));
    // four digits from the 1000th on: the caption keeps the "_"
    EXPECT_EQ(PresetGalleryImageName(1000, QStringLiteral("Warm")), QStringLiteral("1000_Warm.jpg"));
    // The caption drops a fixed four characters and the extension. From "003_Warm.jpg" that takes
    // the number with its underscore, from "1000_Warm.jpg" only the four digits.
    EXPECT_EQ(PresetGalleryCaption(QStringLiteral("1000_Warm.jpg")), QStringLiteral("_Warm"));
    // Three underscores in a row: one ends the number "007_", the other two are what is left of
    // "../" after the name was made safe.
    EXPECT_EQ(PresetGalleryImageName(7, QStringLiteral("../x")), QStringLiteral("007___x.jpg"));
}

TEST(PresetGalleryPage, FiveImagesMakeATableOfFourAndOneOfOne)
{
    // Five files are one more than a row holds, so the fifth opens a second table. That table has
    // a single cell and no empty ones to fill it up.
    const QStringList files = {QStringLiteral("000_Fusion.jpg"), QStringLiteral("001_A.jpg"),
                               QStringLiteral("002_B.jpg"), QStringLiteral("003_C.jpg"),
                               QStringLiteral("004_D.jpg")};
    SPresetGalleryPage page = MakeGalleryPageFixture(files);
    page.model = QStringLiteral("Canon EOS R5");
    page.iso = 200;
    const QString table = QStringLiteral(
        "        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">\n"
        "            <tr>\n");
    const QString end = QStringLiteral("            </tr>\n        </table>\n");
    // The page is compared in full, white space included, so a change to the markup has to be
    // repeated here. An empty line stands between two tables, but none follows the last one.
    const QString expected =
        QStringLiteral("<!DOCTYPE html>\n"
                       "    <html>\n"
                       "    <font face=\"Arial\">\n"
                       "    <head>\n"
                       "        <meta charset=\"utf-8\">\n"
                       "        <title>Tarvo Pro - Gallery</title>\n"
                       "    </head>\n"
                       "\n"
                       "    <h1 align=\"center\">Tarvo Pro - Gallery 'Alle'</h1>\n"
                       "    <hr>\n"
                       "\n"
                       "    <p align=\"center\">Kamera: Canon EOS R5 - ISO 200</p>\n"
                       "\n"
                       "    <body bgcolor=\"#bebebe\">\n") +
        table + GalleryCell(files[0], QStringLiteral("Fusion")) + GalleryCell(files[1], QStringLiteral("A")) +
        GalleryCell(files[2], QStringLiteral("B")) + GalleryCell(files[3], QStringLiteral("C")) + end +
        QStringLiteral("\n") + table + GalleryCell(files[4], QStringLiteral("D")) + end +
        QStringLiteral("    </body>\n"
                       "\n"
                       "    <hr>\n"
                       "    <p align=\"center\">created with <a href=\"https://example.org/\">Tarvo Pro "
                       "V6.13.04017</a> - Mon Mar 3 2025</p>\n"
                       "\n"
                       "</font>\n"
                       "</html>\n");
    const QString text = PresetGalleryPageText(page);
    // Compared as std::string, since gtest prints those readably and shows a line-by-line
    // difference for long texts.
    EXPECT_EQ(text.toStdString(), expected.toStdString());
    // Line ends are a bare \n. The comparison above would fail on a \r as well, but here the cause
    // is named.
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
}

TEST(PresetGalleryPage, CameraLineFollowsModelAndIso)
{
    struct SCase
    {
        const char* model;
        int iso;
        const char* line;   // "" for no camera line
    };
    // A model of one character counts as no model, and an ISO value of zero or below as no ISO.
    // When one part is missing the " - " between them goes too, and when both are missing the
    // whole line does.
    const SCase cases[] = {
        {"Nikon D850", 0, "    <p align=\"center\">Kamera: Nikon D850</p>\n"},
        {"", 400, "    <p align=\"center\">Kamera: ISO 400</p>\n"},
        {"X", 100, "    <p align=\"center\">Kamera: ISO 100</p>\n"},
        {"", -1, ""},
        {"X", 0, ""},
    };
    for (const SCase& c : cases) {
        SPresetGalleryPage page = MakeGalleryPageFixture({QStringLiteral("000_F.jpg")});
        page.model = QString::fromUtf8(c.model);
        page.iso = c.iso;
        const QString text = PresetGalleryPageText(page);
        // A case without a line has nothing to search for, so it looks for the fixture's camera
        // word instead, which would appear in any camera line.
        if (*c.line)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.line))) << c.model << " " << c.iso;
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Kamera"))) << c.model << " " << c.iso;
    }
}

TEST(PresetGalleryPage, HostileNamesAreEscapedAndLinksEncoded)
{
    const QString hostile = QStringLiteral("<script>alert('x')</script>");
    SPresetGalleryPage page = MakeGalleryPageFixture(
        {PresetGalleryImageName(0, QStringLiteral("Fusion")), PresetGalleryImageName(1, hostile),
         PresetGalleryImageName(2, QStringLiteral("../x")), PresetGalleryImageName(3, QStringLiteral("a&b \"q\""))});
    page.category = QStringLiteral("<b>Kat</b>");
    // The category becomes safe before the slashes are added: "<b>Kat</b>" turns into
    // "_b_Kat__b_", and the slash of its closing tag cannot open another folder level.
    page.relativeFolder = QStringLiteral("images/") + SafeGalleryFileName(page.category) + QStringLiteral("/");
    page.model = QStringLiteral("<img src=x onerror=alert(1)>");
    page.iso = 100;
    page.pageName = QStringLiteral("Tarvo & <i>Pro</i>");
    // The quote would end the href attribute and the bracket would close the link tag, so the
    // address needs escaping just like visible text.
    page.homepage = QStringLiteral("https://example.org/\"><script>");
    const QString text = PresetGalleryPageText(page);
    // The page fields above are handed over raw, so these checks test the escaping in
    // PresetGalleryPageText. The file names have already passed through PresetGalleryImageName.
    EXPECT_FALSE(text.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b>Kat")));
    EXPECT_FALSE(text.contains(QStringLiteral("<img src=x")));
    EXPECT_FALSE(text.contains(QStringLiteral("<i>Pro")));
    EXPECT_FALSE(text.contains(QStringLiteral("../")));
    EXPECT_TRUE(text.contains(QStringLiteral("'&lt;b&gt;Kat&lt;/b&gt;'")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kamera: &lt;img src=x onerror=alert(1)&gt; - ISO 100")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tarvo &amp; &lt;i&gt;Pro&lt;/i&gt; - Gallery")));
    // links: every segment percent-encoded, captions escaped
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"images/_b_Kat__b_/002___x.jpg\"")));
    // Making the name safe replaces the quotes but keeps "&" and the space, giving 'a&b _q_'. The
    // link then needs %26 and %20 for them, while the caption only needs &amp;.
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"images/_b_Kat__b_/003_a%26b%20_q_.jpg\"")));
    EXPECT_TRUE(text.contains(QStringLiteral(">a&amp;b _q_</a>")));
    // Apostrophe and round brackets survive in the safe file name, so the encoding has to deal
    // with them: ' becomes %27, ( becomes %28 and ) becomes %29.
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"images/_b_Kat__b_/001__script_alert%28%27x%27%29__script_.jpg\"")));
    // umlauts are percent-encoded UTF-8 in links and kept in captions
    page.files = {PresetGalleryImageName(1, QStringLiteral("Natürlich"))};
    page.relativeFolder = QStringLiteral("images/Alle/");
    const QString umlaut = PresetGalleryPageText(page);
    // The letter ü is the two bytes C3 BC in UTF-8. The slashes of the folder stay as they are,
    // since they separate the segments.
    EXPECT_TRUE(umlaut.contains(QStringLiteral("href=\"images/Alle/001_Nat%C3%BCrlich.jpg\"")));
    EXPECT_TRUE(umlaut.contains(QStringLiteral(">Natürlich</a>")));
}

} // namespace
