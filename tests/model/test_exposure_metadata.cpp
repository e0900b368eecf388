/*
 * Writes small pictures with chosen Exif tags into a temporary folder, loads them through
 * CExposure and checks the fields, the HTML tables and the capture time that result. A picture
 * goes to disk first, then its path into m_strFilePath, and only then is LoadExif or GetExifMaps
 * called. The plain tests at the end need no picture: they hand texts straight to the parsers for
 * capture time, exposure time and GPS data. The fixture holds FreeImage open for the whole suite
 * and gives each test its own folder.
 */
#include "model/exposure.h"
#include "tests/support/decoded_file.h"
#include "model/exposure_metadata.h"

#include "support/exif_files.h"

#include "engine/runtime/mp_settings.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>

#include <climits>

namespace {

class ExposureMetadata : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(8, 0, 0);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(m_dir.isValid());
    }

    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // An exposure of a freshly written picture with its metadata read.
    void LoadFrom(CExposure& e, const QString& name, unsigned dotsPerMetre, const TestExif::Tags& tags)
    {
        const QString path = PathOf(name);
        // An ASSERT leaves only this helper, not the calling test. If writing fails, the caller
        // goes on with an exposure that has no path and no metadata.
        ASSERT_TRUE(TestExif::WritePicture(path, 32, 24, dotsPerMetre, tags));
        e.m_strFilePath = path;
        e.LoadExif();
    }

    // gtest builds a new fixture object for each test, so the folder is new each time and file
    // names need to be unique only within one test.
    QTemporaryDir m_dir;
};

struct SExposureTimeCase
{
    const char* rational;
    const char* shown;   // the table's value text
    // The value of the fraction as written, before any snapping to a standard speed.
    float seconds;
};

TEST_F(ExposureMetadata, ExposureTimeIsReadAndSnappedToStandardSpeeds)
{
    // Only the shown text is snapped: 1/251 is shown as 1/250 but keeps 1/251 second. 10/2000 is
    // reduced to 1/200, 13/10 is shown as a whole second while 1.3 is kept, and 1/7 and 1/12000
    // pass unchanged.
    const SExposureTimeCase cases[] = {
        {"1/250", "1/250 sec", 0.004f}, {"1/251", "1/250 sec", 1.0f / 251.0f}, {"10/2000", "1/200 sec", 0.005f},
        {"13/10", "1 sec", 1.3f},       {"30/1", "30 sec", 30.0f},            {"1/7", "1/7 sec", 1.0f / 7.0f},
        {"1/12000", "1/12000 sec", 1.0f / 12000.0f}};
    int i = 0;
    for (const SExposureTimeCase& c : cases) {
        SCOPED_TRACE(c.rational);
        CExposure e;
        LoadFrom(e, QStringLiteral("t%1.jpg").arg(i++), 2835, {{"Exif.Photo.ExposureTime", c.rational}});
        // The tolerance scales with the value. For 1/251 it is about 4e-8, far less than the
        // 1.6e-5 between 1/251 and 1/250, so a snapped number of seconds would fail here.
        EXPECT_NEAR(e.m_fExposureTime, c.seconds, c.seconds * 1e-5f);
        EXPECT_TRUE(e.m_mapExifTables.value(FIMD_EXIF_EXIF).contains(QLatin1String(c.shown)))
            << e.m_mapExifTables.value(FIMD_EXIF_EXIF).toStdString();
    }
}

TEST_F(ExposureMetadata, JpegFieldsTablesAndGpsDegrees)
{
    CExposure e;
    // Checked before anything is read, so that the true value further down proves that GetExifMaps
    // did the loading.
    EXPECT_FALSE(e.m_bExifLoaded);
    e.m_strFilePath = PathOf(QStringLiteral("full.jpg"));
    // The two dates differ by five seconds so that swapped fields show up, and the make holds
    // angle brackets for the escaping check at the end.
    ASSERT_TRUE(TestExif::WritePicture(e.m_strFilePath, 40, 30, 2835,
                                       {{"Exif.Image.Make", "Tarvo<Optics>"},
                                        {"Exif.Image.Model", "TK-1"},
                                        {"Exif.Image.DateTime", "2021:06:15 12:30:45"},
                                        {"Exif.Photo.DateTimeOriginal", "2021:06:15 12:30:40"},
                                        {"Exif.Photo.ISOSpeedRatings", "400"},
                                        {"Exif.Photo.FNumber", "56/10"},
                                        {"Exif.Photo.FocalLength", "50/1"},
                                        {"Exif.Photo.ExposureTime", "1/125"},
                                        {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                                        {"Exif.GPSInfo.GPSLatitude", "48/1 8/1 3050/100"},
                                        {"Exif.GPSInfo.GPSLongitudeRef", "E"},
                                        {"Exif.GPSInfo.GPSLongitude", "12/1 12/1 30/1"}}));
    // LoadExif is not called here: GetExifMaps reads the file on demand. The first map holds the
    // titles and the second the HTML tables, both keyed by the FreeImage metadata model.
    const auto maps = e.GetExifMaps();
    EXPECT_TRUE(e.m_bExifLoaded);

    // The getter returns the text as it is in the file; escaping belongs to the table alone.
    EXPECT_EQ(e.GetMake(), QStringLiteral("Tarvo<Optics>"));
    EXPECT_EQ(e.GetModel(), QStringLiteral("TK-1"));
    EXPECT_EQ(e.m_iISO, 400);
    EXPECT_EQ(e.m_strDateTime, QStringLiteral("2021:06:15 12:30:45"));
    EXPECT_EQ(e.m_strDateTimeOriginal, QStringLiteral("2021:06:15 12:30:40"));
    EXPECT_FALSE(e.m_strFNumber.isEmpty());
    EXPECT_TRUE(e.m_strFocalLength.startsWith(QLatin1String("50")));
    EXPECT_EQ(e.m_strExposureTime, QStringLiteral("1/125 sec"));
    EXPECT_EQ(e.m_strGPSLatitudeRef, QStringLiteral("N"));
    EXPECT_EQ(e.m_strGPSLongitudeRef, QStringLiteral("E"));
    // The seconds are stored as 3050/100, which is 30.5 and is written with two decimals.
    EXPECT_EQ(e.m_strGPSLatitude, QStringLiteral("48:8:30.50"));
    EXPECT_NEAR(e.GetGPSLatitude().toDouble(), 48.0 + 8.0 / 60 + 30.5 / 3600, 1e-5);
    EXPECT_NEAR(e.GetGPSLongitude().toDouble(), 12.0 + 12.0 / 60 + 30.0 / 3600, 1e-5);
    // Counts the digits behind the decimal point: the degrees carry eight of them.
    EXPECT_EQ(e.GetGPSLatitude().section(QLatin1Char('.'), 1).size(), 8);

    EXPECT_EQ(maps.first.value(FIMD_EXIF_MAIN), QStringLiteral("Exif - main info"));
    EXPECT_EQ(maps.first.value(FIMD_EXIF_EXIF), QStringLiteral("Exif - advanced info"));
    EXPECT_EQ(maps.first.value(FIMD_EXIF_GPS), QStringLiteral("Exif GPS"));
    // The picture got no IPTC data, and a model without tags gets no entry at all, not an empty
    // one.
    EXPECT_FALSE(maps.first.contains(FIMD_IPTC));
    const QString main = maps.second.value(FIMD_EXIF_MAIN);
    EXPECT_TRUE(main.startsWith(QLatin1String("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">")));
    EXPECT_TRUE(main.endsWith(QLatin1String("</table>")));
    EXPECT_TRUE(main.contains(QLatin1String("<TR><TD width=\"125\">Model</TD><TD width=\"200\">TK-1</TD>")));
    // texts from the file cannot add markup to the table
    EXPECT_TRUE(main.contains(QLatin1String("Tarvo&lt;Optics&gt;")));
    EXPECT_FALSE(main.contains(QLatin1String("<Optics>")));
}

TEST_F(ExposureMetadata, TiffMetadataIsReadWithoutPixels)
{
    CExposure e;
    LoadFrom(e, QStringLiteral("meta.tif"), 0,
             {{"Exif.Image.Make", "Tarvo"}, {"Exif.Photo.ExposureTime", "10/2000"}});
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_EQ(e.m_strMake, QStringLiteral("Tarvo"));
    // 10/2000 is 0.005 second, the same fraction as in the JPEG cases, now read from a TIFF.
    EXPECT_NEAR(e.m_fExposureTime, 0.005f, 1e-7f);
}

TEST_F(ExposureMetadata, ResolutionFromTagsElseFromBitmapElse300)
{
    struct SCase
    {
        const char* name;
        unsigned dotsPerMetre;
        bool tags;
        int dpi;
    };
    // Tags come first, then the bitmap's own resolution, then 300. For the last case 5906 dots per
    // metre times 0.0254 is 150.01, which gives 150 dpi.
    const SCase cases[] = {{"tags72.jpg", 0, true, 72},
                           {"plain.tif", 0, false, 300},
                           {"bitmap150.tif", 5906, false, 150}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestExif::Tags tags;
        // Unit 2 means inches in Exif, so 72/1 is 72 dpi without conversion.
        if (c.tags)
            tags = {{"Exif.Image.XResolution", "72/1"}, {"Exif.Image.YResolution", "72/1"},
                    {"Exif.Image.ResolutionUnit", "2"}};
        CExposure e;
        LoadFrom(e, QString::fromLatin1(c.name), c.dotsPerMetre, tags);
        EXPECT_EQ(e.m_iDpiX, c.dpi);
        EXPECT_EQ(e.m_iDpiY, c.dpi);
    }
}

TEST_F(ExposureMetadata, UnreadableFileStillCountsAsLoaded)
{
    CExposure e;
    e.m_strFilePath = PathOf(QStringLiteral("missing.jpg"));
    const auto maps = e.GetExifMaps();
    // The flag says that reading was tried, not that it worked. The maps stay empty and the ISO
    // value stays at -1.
    EXPECT_TRUE(e.m_bExifLoaded);
    EXPECT_TRUE(maps.first.isEmpty());
    EXPECT_TRUE(maps.second.isEmpty());
    EXPECT_EQ(e.m_iISO, -1);
}

TEST_F(ExposureMetadata, CaptureTimeOfABatchFile)
{
    const QString dated = PathOf(QStringLiteral("dated.jpg"));
    const QString undated = PathOf(QStringLiteral("undated.jpg"));
    ASSERT_TRUE(TestExif::WritePicture(dated, 16, 16, 2835, {{"Exif.Image.DateTime", "1980:03:01 00:00:00"}}));
    ASSERT_TRUE(TestExif::WritePicture(undated, 16, 16, 2835, {{"Exif.Image.Make", "Tarvo"}}));
    for (const QString& path : {dated, undated}) {
        // Loading without pixels is enough here, since ReadCaptureTime needs only the metadata
        // attached to the bitmap.
        FIBITMAP* bmp = TestSupport::LoadDecoded(FIF_JPEG, QFile::encodeName(path).constData(), FIF_LOAD_NOPIXELS);
        ASSERT_NE(bmp, nullptr);
        CExposureBatch e;
        // An arbitrary earlier value: the undated file must replace it with -1, not leave it
        // standing.
        e.m_iCaptureTime = 12345;
        ReadCaptureTime(&e, bmp);
        // 1 March 1980 is 31 + 29 = 60 days after 1 January 1980, because 1980 is a leap year.
        EXPECT_EQ(e.m_iCaptureTime, path == dated ? 60 * 86400 : -1);
        // ReadCaptureTime only reads the bitmap, so freeing it stays with the test.
        FreeImage_Unload(bmp);
    }
}

TEST(CaptureTimeText, DatesAndRejectedTexts)
{
    struct SCase
    {
        const char* text;
        // Seconds since 1980:01:01 00:00:00, or -1 for a rejected text. Zero is a valid result,
        // namely the first second of 1980, so it cannot stand for failure.
        int64_t seconds;
    };
    // Years 1980 to 2054 are accepted. The 1984 case counts four years with one leap day, then 1 +
    // 59 days for January and February, then 3723 seconds for 01:02:03. The 2054 case counts 75
    // years with 19 leap days, less one because its last day is still running.
    const SCase cases[] = {
        {"1980:01:01 00:00:00", 0},
        {"1980:03:01 00:00:00", 60 * 86400},
        {"1980:02:29 00:00:00", 59 * 86400},
        {"1981:01:01 00:00:01", 366 * 86400 + 1},
        {"1984:03:01 01:02:03", (4 * 365 + 1 + 1 + 59) * 86400LL + 3723},
        // past 2^31 seconds: kept in 64 bits instead of wrapping negative
        {"2054:12:31 23:59:59", (75 * 365 + 19 - 1) * 86400LL + 86399},
        {"1979:12:31 23:59:59", -1},
        {"2055:01:01 00:00:00", -1},
        {"2020:13:01 00:00:00", -1},
        {"2020:00:10 00:00:00", -1},
        {"2020:-3:10 00:00:00", -1},
        {"2020:05:32 00:00:00", -1},
        {"2020:05:17 24:00:00", -1},
        {"2020:05:17", -1},
        {"", -1},
        {"abcd:ef:gh ij:kl:mn", -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CaptureTimeFromText(QString::fromLatin1(c.text)), c.seconds);
    }
    EXPECT_GT(CaptureTimeFromText(QStringLiteral("2054:12:31 23:59:59")), int64_t(INT_MAX));
}

TEST(ExposureTimeText, ShownTextAndSeconds)
{
    struct SCase
    {
        const char* text;
        const char* shown;
        float seconds;
    };
    // With a denominator of 0 the text is passed on unchanged and the seconds become 0, so nothing
    // is divided by zero. 1/1040 is shown as 1/1000 while its seconds stay exact.
    const SCase cases[] = {{"1/251 sec", "1/250 sec", 1.0f / 251}, {"10/2000 sec", "1/200 sec", 0.005f},
                           {"13/10 sec", "1 sec", 1.3f},           {"30 sec", "30 sec", 30.0f},
                           {"1/3 sec", "1/3 sec", 1.0f / 3},       {"1/1040 sec", "1/1000 sec", 1.0f / 1040},
                           {"5/0 sec", "5/0 sec", 0.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        QString shown;
        // Starts at a value no case expects, so a call that leaves the seconds unwritten fails,
        // even for 5/0.
        float seconds = -1.0f;
        ParseExposureTime(QString::fromLatin1(c.text), &shown, &seconds);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_FLOAT_EQ(seconds, c.seconds);
    }
    // The nearest standard speed wins: the middle between 250 and 275 is 262.5, so 262 goes down
    // and 263 goes up. Likewise 1249 and 1251 lie on either side of 1250, the middle between 1000
    // and 1500.
    EXPECT_EQ(SnapShutterSpeed(262), 250);
    EXPECT_EQ(SnapShutterSpeed(263), 275);
    EXPECT_EQ(SnapShutterSpeed(7), 7);
    EXPECT_EQ(SnapShutterSpeed(1249), 1000);
    EXPECT_EQ(SnapShutterSpeed(1251), 1500);
}

TEST(GpsData, ReferencesInUpperCaseAndEmptyArgumentsKeepValues)
{
    CExposure e;
    e.SetGPSData(QStringLiteral("n"), QStringLiteral("w"), QStringLiteral("12:12:30.00"), QString());
    // An empty argument means "keep": this call sets only the longitude, and the references and
    // the latitude from the call before must survive it.
    e.SetGPSData(QString(), QString(), QString(), QStringLiteral("1:2:3.4"));
    EXPECT_EQ(e.m_strGPSLatitudeRef, QStringLiteral("N"));
    EXPECT_EQ(e.m_strGPSLongitudeRef, QStringLiteral("W"));
    EXPECT_EQ(e.m_strGPSLatitude, QStringLiteral("12:12:30.00"));
    EXPECT_NEAR(e.GetGPSLatitude().toDouble(), 12.0 + 12.0 / 60 + 30.0 / 3600, 1e-5);
    // Two digits, the point and eight decimals, 11 characters in all.
    EXPECT_EQ(e.GetGPSLatitude().size(), QStringLiteral("12.20833333").size());
    e.SetGPSData(QStringLiteral("s"), QStringLiteral("e"), QString(), QString());
    EXPECT_EQ(e.m_strGPSLatitudeRef, QStringLiteral("S"));
    EXPECT_EQ(e.m_strGPSLongitudeRef, QStringLiteral("E"));
    CExposure none;
    // Without a stored longitude the result is an empty text, which callers can tell from a real 0
    // degrees.
    EXPECT_TRUE(none.GetGPSLongitude().isEmpty());
}

} // namespace
