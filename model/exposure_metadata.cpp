/*
 * Turns the tags FreeImage finds in an image file into HTML tables for display and into the
 * metadata fields of an exposure. GetExifMaps starts LoadExif on first use; it opens the file with
 * as little decoding as the format allows and passes the bitmap to ReadMetadata, which sets the
 * resolution and runs ReadMetadataModel for the metadata groups present. Plain functions parse
 * exposure times, GPS positions and capture dates out of the tag texts. The tag readers share one
 * non-recursive mutex, so code that holds it must not call another function that locks it.
 */
#include "model/exposure_metadata.h"

#include "model/exposure.h"
#include "model/image_files.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"

#include <FreeImage.h>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// FreeImage_TagToString returns a static buffer: one reader at a time.
QMutex g_TagTextMutex;

// Takes no lock itself: the caller must hold g_TagTextMutex. The text is copied into the QString,
// so the result stays valid after the lock is released.
QString TagText(FREE_IMAGE_MDMODEL model, FITAG* tag)
{
    const char* text = FreeImage_TagToString(model, tag);
    return text ? QString::fromUtf8(text) : QString();
}

// Display text of one tag of a model; null when the bitmap has no such tag.
QString MetadataText(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, const char* key)
{
    QMutexLocker lock(&g_TagTextMutex);
    FITAG* tag = nullptr;
    // A missing tag gives a null string, while a tag with empty text gives an empty one that is
    // not null. ReadMetadata and ReadCaptureTime tell the two apart with isNull.
    if (!FreeImage_GetMetadata(model, bitmap, key, &tag) || !tag)
        return QString();
    return TagText(model, tag);
}

void LogDpi(const QString& value)
{
    std::printf("SetDestDPIValue: %s\n", value.toUtf8().constData());
    std::fflush(stdout);
}

// Indexed by FreeImage's metadata model number, so the order is fixed. The null entries are 4, the
// maker note, whose title ReadMetadata builds from the camera make, and 7, XMP, which is not
// shown; readModel must not be called with either.
const char* const kTitles[] = {"Comments", "Exif - main info", "Exif - advanced info", "Exif GPS", nullptr,
                               "Exif interoperability", "IPTC/NAA", nullptr, "GEOTIFF"};

}  // namespace

// ---- Texts ------------------------------------------------------------------------

int SnapShutterSpeed(int k)
{
    struct SPass
    {
        int first, last, step, radius;
    };
    // Each pass pulls a value to the nearest multiple of its step if it lies within the radius: 58
    // becomes 60 and 57 becomes 55. The step is larger than twice the radius, so at most one mark
    // in a pass can match. Values midway between two marks may stay as they are, such as 125, and
    // so do those below 8.
    static const SPass passes[] = {
        {10, 100, 5, 2}, {100, 200, 10, 4}, {200, 500, 25, 12}, {500, 1000, 50, 24}, {1000, 10000, 500, 249}};
    for (const SPass& p : passes)
        for (int m = p.first; m <= p.last; m += p.step)
            if (k >= m - p.radius && k <= m + p.radius)
                k = m;
    return k;
}

void ParseExposureTime(const QString& value, QString* shown, float* seconds)
{
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    const qsizetype blank = value.lastIndexOf(QLatin1Char(' '));
    // For "1/125 s" this gives n = 1 and d = 125. A plain "10 s" has no slash: left(-1) returns
    // the whole text, which toInt turns into 0 because of the unit, and the next line reads the 10
    // in front of the blank into d. So n = 0 stands for a plain number of seconds.
    const int n = value.left(slash).toInt();
    const int d = value.mid(slash + 1, blank > slash ? blank - slash - 1 : -1).toInt();
    const QString unit = blank >= 0 ? value.mid(blank + 1) : QString();

    QString text = value;
    if (n > 0 && d > 0) {
        const float t = float(n) / float(d);
        // d / n in integers: the float quotient drops a unit (1/7 gave 6.9999995)
        if (n < d)
            text = QString::asprintf("1/%i ", SnapShutterSpeed(d / n)) + unit;
        else
            text = QString::asprintf("%i ", int(t)) + unit;
    }
    if (shown)
        *shown = text;
    // With n = 0 the seconds are in d alone, as explained above. A fraction with a zero divisor
    // gives 0 instead of a division by zero.
    if (seconds)
        *seconds = n != 0 ? (d != 0 ? float(n) / float(d) : 0.0f) : float(d);
}

QString GpsTextToDegrees(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Each separator is searched for behind the previous one, and a missing one makes all later
    // ones -1, so the parts they would end count as 0. A text without a colon is read as whole
    // degrees.
    const qsizetype c1 = text.indexOf(QLatin1Char(':'));
    const qsizetype c2 = c1 < 0 ? -1 : text.indexOf(QLatin1Char(':'), c1 + 1);
    const qsizetype point = c2 < 0 ? -1 : text.indexOf(QLatin1Char('.'), c2 + 1);
    const int degrees = text.left(c1).toInt();
    const int minutes = c1 < 0 ? 0 : text.mid(c1 + 1, c2 < 0 ? -1 : c2 - c1 - 1).toInt();
    const int secs = c2 < 0 ? 0 : text.mid(c2 + 1, point < 0 ? -1 : point - c2 - 1).toInt();
    const int fraction = point < 0 ? 0 : text.mid(point + 1).toInt();
    float sum = float(degrees);
    sum += float(minutes) / 60.0f;
    sum += float(secs) / 3600.0f;
    // The digits after the point are read as a whole number of hundredths of a second, so two
    // digits are expected. "48:8:15.50" gives 48 + 8/60 + 15/3600 + 50/360000, about 48.13764.
    sum += float(fraction) / 360000.0f;
    return QString::asprintf("%.8f", double(sum));
}

// Returns the seconds since the start of 1980, with no time zone applied, or -1 for a text that is
// not a usable date. "2000:03:01 12:00:00" comes to 7365 full days and 12 hours, which is
// 636379200.
int64_t CaptureTimeFromText(const QString& text)
{
    QString t = text;
    // Blanks become colons so that date and time fall apart in one split. The six numbers are then
    // taken from the end of the list, which lets extra parts in front pass.
    t.replace(QLatin1Char(' '), QLatin1Char(':'));
    const QStringList parts = t.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() < 6)
        return -1;
    int v[6];   // year, month, day, hours, minutes, seconds
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = parts[parts.size() - 6 + i].trimmed().toInt(&ok);
        if (!ok)
            return -1;
    }
    const int year = v[0], month = v[1], day = v[2];
    // the month indexes the table below: a file's text is checked first
    if (year < 1980 || year > 2054 || month < 1 || month > 12 || day < 1 || day > 31 || v[3] < 0 ||
        v[3] > 23 || v[4] < 0 || v[4] > 59 || v[5] < 0 || v[5] > 60)
        return -1;
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int64_t days = int64_t(year - 1980) * 365;
    // Every fourth year counts as a leap year. That is correct for the accepted range, since 2000
    // is one and 2100 is never reached.
    for (int y = 1980; y < year; ++y)
        days += y % 4 == 0 ? 1 : 0;
    // The table gives February 28 days, so the current year's leap day is added only once the date
    // lies past February.
    if (year % 4 == 0 && month >= 3)
        ++days;
    for (int m = 0; m < month - 1; ++m)
        days += monthDays[m];
    days += day - 1;
    return ((days * 24 + v[3]) * 60 + v[4]) * 60 + v[5];
}

void ReadCaptureTime(CExposureBatch* exposure, FIBITMAP* bitmap)
{
    if (!exposure)
        return;
    const QString text = bitmap ? MetadataText(bitmap, FIMD_EXIF_MAIN, "DateTime") : QString();
    // A null bitmap and a missing tag both store -1, as an unreadable text does, so a time from an
    // earlier file does not remain.
    exposure->m_iCaptureTime = text.isNull() ? -1 : CaptureTimeFromText(text);
}

// ---- CExposure --------------------------------------------------------------------

QPair<QMap<int, QString>, QMap<int, QString>> CExposure::GetExifMaps()
{
    if (!m_bExifLoaded)
        LoadExif();
    return qMakePair(m_mapExifTitles, m_mapExifTables);
}

void CExposure::LoadExif()
{
    const double stamp = MP_GetTimestamp();
    // The file's content decides the format; its name is asked only when the content is not
    // recognised.
    int fif = FreeImageGetFileType(m_strFilePath, 0);
    if (fif < 0)
        fif = FreeImageGetFIFFromFilename(m_strFilePath);
    if (fif >= 0 && FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(fif))) {
        FIBITMAP* bitmap = nullptr;
        switch (fif) {
        case FIF_JPEG:
        case FIF_PNG:
        case FIF_TIFF:
        case FIF_GIF:
            // Where the format's plugin supports it, only the header and metadata are read and no
            // pixels are decoded.
            bitmap = FreeImageLoad(fif, m_strFilePath,
                                   FreeImage_FIFSupportsNoPixels(FREE_IMAGE_FORMAT(fif)) ? FIF_LOAD_NOPIXELS : 0);
            break;
        case FIF_RAW:
            // Asks for the embedded preview with its EXIF data, which avoids developing the whole
            // RAW image just to read tags.
            bitmap = FreeImageLoad(fif, m_strFilePath, RAW_PREVIEW);
            break;
        default:
            break;
        }
        if (bitmap) {
            ReadMetadata(bitmap);
            FreeImage_Unload(bitmap);
        }
    }
    // Set even when nothing could be read, so an unreadable or unsupported file is not opened
    // again at each GetExifMaps call.
    m_bExifLoaded = true;
    if (MP_GetDebugOutput()) {
        std::printf("%11.4f ms LoadExif()\n", MP_GetElapsedMs(stamp));
        std::fflush(stdout);
    }
}

void CExposure::ReadMetadata(FIBITMAP* bitmap)
{
    if (!bitmap)
        return;
    // The resolution is settled in three stages, each overriding the one before: 300 as the
    // default, then the density in the bitmap header, then the resolution tags met in
    // ReadMetadataModel.
    m_iDpiX = m_iDpiY = 300;
    LogDpi(QStringLiteral("300"));
    // Dots per metre to dots per inch, rounded: 11811 gives 118.11 * 2.54 + 0.5 = 300.5, cut to
    // 300. The larger of the two axes is then used for both.
    const int dx = int(float(FreeImage_GetDotsPerMeterX(bitmap)) / 100.0f * 2.54f + 0.5f);
    const int dy = int(float(FreeImage_GetDotsPerMeterY(bitmap)) / 100.0f * 2.54f + 0.5f);
    const int d = std::max(dx, dy);
    if (d > 0) {
        m_iDpiX = m_iDpiY = d;
        LogDpi(QString::number(d));
    }
    auto readModel = [&](int model) {
        if (FreeImage_GetMetadataCount(FREE_IMAGE_MDMODEL(model), bitmap))
            ReadMetadataModel(bitmap, QString::fromLatin1(kTitles[model]), model);
    };
    // The order matters, because ReadMetadataModel stores known keys from whichever model it is
    // reading: when a key occurs in several, the last model read wins.
    for (int model : {0, 1, 2, 3, 5})
        readModel(model);
    if (FreeImage_GetMetadataCount(FIMD_EXIF_MAKERNOTE, bitmap)) {
        const QString make = MetadataText(bitmap, FIMD_EXIF_MAIN, "Make");
        // Without a camera make there is no title for the maker note, and its table is left out.
        if (!make.isNull())
            ReadMetadataModel(bitmap, make + QStringLiteral(" Makernote"), FIMD_EXIF_MAKERNOTE);
    }
    readModel(6);
    readModel(8);
}

void CExposure::ReadMetadataModel(FIBITMAP* bitmap, const QString& title, int model)
{
    if (!bitmap)
        return;
    const FREE_IMAGE_MDMODEL md = FREE_IMAGE_MDMODEL(model);
    QString table;
    // Held for the whole walk, since TagText is called for every tag. Calling MetadataText inside
    // the loop would wait for this lock forever.
    QMutexLocker lock(&g_TagTextMutex);
    FITAG* tag = nullptr;
    FIMETADATA* handle = FreeImage_FindFirstMetadata(md, bitmap, &tag);
    if (handle) {
        table = QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
        do {
            const QString value = TagText(md, tag);
            const char* keyText = FreeImage_GetTagKey(tag);
            const QString key = keyText ? QString::fromUtf8(keyText) : QString();
            // What the table shows can differ from the stored text: an exposure time is displayed
            // in rounded form while m_strExposureTime keeps the original.
            QString shown = value;
            if (key == QLatin1String("ExposureTime")) {
                m_strExposureTime = value;
                ParseExposureTime(value, &shown, &m_fExposureTime);
            } else if (key == QLatin1String("XResolution") || key == QLatin1String("YResolution")) {
                // Either key sets both axes, so the one read last decides.
                m_iDpiX = m_iDpiY = value.toInt();
                LogDpi(value);
            } else if (key == QLatin1String("ISOSpeedRatings") || key == QLatin1String("Tag 0x8832")) {
                m_iISO = value.toInt();
            } else if (key == QLatin1String("Make")) {
                m_strMake = value;
            } else if (key == QLatin1String("Model")) {
                m_strModel = value;
            } else if (key == QLatin1String("FNumber")) {
                m_strFNumber = value;
            } else if (key == QLatin1String("FocalLength")) {
                m_strFocalLength = value;
            } else if (key == QLatin1String("DateTime")) {
                m_strDateTime = value;
            } else if (key == QLatin1String("DateTimeOriginal")) {
                m_strDateTimeOriginal = value;
            } else if (key == QLatin1String("GPSLatitudeRef")) {
                // The four GPS values arrive as separate tags. SetGPSData skips empty arguments,
                // so each call changes one field and keeps the others.
                SetGPSData(value, QString(), QString(), QString());
            } else if (key == QLatin1String("GPSLongitudeRef")) {
                SetGPSData(QString(), value, QString(), QString());
            } else if (key == QLatin1String("GPSLatitude")) {
                SetGPSData(QString(), QString(), value, QString());
            } else if (key == QLatin1String("GPSLongitude")) {
                SetGPSData(QString(), QString(), QString(), value);
            }
            // file texts are escaped: the table is shown as rich text
            const char* description = FreeImage_GetTagDescription(tag);
            if (description)
                table += QStringLiteral("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD>"
                                        "<TD width=\"200\">%3</TD></TR>")
                             .arg(key.toHtmlEscaped(), shown.toHtmlEscaped(),
                                  QString::fromUtf8(description).toHtmlEscaped());
            else
                table += QStringLiteral("<TR><TD width=\"125\">%1</TD><TD width=\"200\">%2</TD>"
                                        "<TD width=\"200\">&nbsp;</TD></TR>")
                             .arg(key.toHtmlEscaped(), value.toHtmlEscaped());
        } while (FreeImage_FindNextMetadata(handle, &tag));
        FreeImage_FindCloseMetadata(handle);
        table += QStringLiteral("</table>");
    }
    // When no tag was found the table is empty, and both maps then get an empty string for this
    // model, replacing what an earlier read had stored.
    m_mapExifTitles[model] = table.isEmpty() ? QString() : title;
    m_mapExifTables[model] = table;
}

void CExposure::SetGPSData(const QString& latRef, const QString& lonRef, const QString& lat, const QString& lon)
{
    // Only a single lower-case letter is changed to upper case; any other text is stored as the
    // file gave it.
    if (!latRef.isEmpty())
        m_strGPSLatitudeRef = latRef == QLatin1String("n") || latRef == QLatin1String("s") ? latRef.toUpper() : latRef;
    if (!lonRef.isEmpty())
        m_strGPSLongitudeRef =
            lonRef == QLatin1String("w") || lonRef == QLatin1String("e") ? lonRef.toUpper() : lonRef;
    if (!lat.isEmpty())
        m_strGPSLatitude = lat;
    if (!lon.isEmpty())
        m_strGPSLongitude = lon;
}

QString CExposure::GetGPSLatitude() const
{
    // The field keeps the file's own text and is converted at each call; an empty field gives an
    // empty result.
    return GpsTextToDegrees(m_strGPSLatitude);
}

QString CExposure::GetGPSLongitude() const
{
    return GpsTextToDegrees(m_strGPSLongitude);
}
