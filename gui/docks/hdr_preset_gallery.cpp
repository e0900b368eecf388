/*
 * Builds the names and the HTML text of a preset gallery from plain values, without touching the
 * disk. An image name is made from a number and a cleaned preset name, and the caption on the page
 * is cut back out of that file name, so prefix and extension must keep their lengths. The page
 * function escapes its texts for HTML and collects the lines in one string.
 */
#include "gui/docks/hdr_preset_gallery.h"

#include <QUrl>

#include <algorithm>

namespace {

QString GalleryHtml(const QString& text)
{
    return text.toHtmlEscaped();
}

// The relative link of an image: each path segment percent-encoded.
QString GalleryLink(const QString& folder, const QString& file)
{
    // Encoding the whole path would turn "/" into "%2F", so the segments are encoded one by one:
    // "images/a b.jpg" becomes "images/a%20b.jpg".
    QStringList parts = (folder + file).split(QLatin1Char('/'));
    for (QString& part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(QLatin1Char('/'));
}

} // namespace

QString PresetGalleryTitle(const QString& product, const QDateTime& start)
{
    const QDate date = start.date();
    const QString day = QStringLiteral("%1%2%3")
                            .arg(date.year(), 4, 10, QLatin1Char('0'))
                            .arg(date.month(), 2, 10, QLatin1Char('0'))
                            .arg(date.day(), 2, 10, QLatin1Char('0'));
    QString time = start.time().toString(Qt::TextDate);
    // A colon cannot stand in a Windows file name.
    time.remove(QLatin1Char(':'));
    return product + QStringLiteral(" Gallery ") + day + QStringLiteral("_") + time;
}

QString PresetGalleryCategory(const QString& checkedLabel)
{
    return checkedLabel.size() < 2 ? QStringLiteral("gallery") : checkedLabel;
}

QString SafeGalleryFileName(const QString& name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // The format category covers invisible characters such as zero-width joiners and marks
        // that reverse the text direction.
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
                             c.category() == QChar::Other_Format;
        // "||" binds tighter than "?:", so either test being true gives "_".
        safe += control || refused.contains(c) ? QLatin1Char('_') : c;
    }
    // Each replacement shortens the text, so the loop ends; "a...b" becomes "a_.b".
    while (safe.contains(QStringLiteral("..")))
        safe.replace(QStringLiteral(".."), QStringLiteral("_"));
    int from = 0;
    int to = int(safe.size());
    while (from < to && (safe[from] == QLatin1Char(' ') || safe[from] == QLatin1Char('.')))
        ++from;
    while (to > from && (safe[to - 1] == QLatin1Char(' ') || safe[to - 1] == QLatin1Char('.')))
        --to;
    // Cut after trimming, so leading blanks and dots do not use up the 120 characters.
    safe = safe.mid(from, std::min(to - from, 120));
    // A name such as " " or "." trims to nothing and would otherwise give an empty file name.
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

QString PresetGalleryImageName(int number, const QString& name)
{
    // Number 7 and the name "Glow" give "007_Glow.jpg". PresetGalleryCaption() relies on a prefix
    // of four characters, which holds for numbers 0 to 999.
    return QStringLiteral("%1_").arg(number, 3, 10, QLatin1Char('0')) + SafeGalleryFileName(name) +
           QStringLiteral(".jpg");
}

QString PresetGalleryCaption(const QString& fileName)
{
    // "007_Glow.jpg" has 12 characters: left(8) gives "007_Glow" and mid(4) gives "Glow". The
    // lower bound of 0 is needed because left() returns the whole string for a negative length.
    return fileName.left(std::max(0, int(fileName.size()) - 4)).mid(4);
}

QString PresetGalleryPageText(const SPresetGalleryPage& page)
{
    const QString heading = GalleryHtml(page.pageName) + QStringLiteral(" - ") + GalleryHtml(page.galleryText);
    QString out;
    auto line = [&out](const QString& text) { out += text + QLatin1Char('\n'); };
    line(QStringLiteral("<!DOCTYPE html>"));
    line(QStringLiteral("    <html>"));
    line(QStringLiteral("    <font face=\"Arial\">"));
    line(QStringLiteral("    <head>"));
    line(QStringLiteral("        <meta charset=\"utf-8\">"));
    line(QStringLiteral("        <title>") + heading + QStringLiteral("</title>"));
    line(QStringLiteral("    </head>"));
    line(QString());
    line(QStringLiteral("    <h1 align=\"center\">") + heading + QStringLiteral(" '") + GalleryHtml(page.category) +
         QStringLiteral("'</h1>"));
    line(QStringLiteral("    <hr>"));
    line(QString());
    // A model of one character counts as none. The camera line appears when there is a model or an
    // ISO value, and the dash only when there are both.
    const bool model = page.model.size() > 1;
    if (model || page.iso > 0) {
        QString camera;
        if (model)
            camera += GalleryHtml(page.model);
        if (model && page.iso >= 1)
            camera += QStringLiteral(" - ");
        if (page.iso > 0)
            camera += GalleryHtml(page.isoText) + QStringLiteral(" %1").arg(page.iso);
        line(QStringLiteral("    <p align=\"center\">") + GalleryHtml(page.cameraText) + QStringLiteral(": ") + camera +
             QStringLiteral("</p>"));
        line(QString());
    }
    line(QStringLiteral("    <body bgcolor=\"#bebebe\">"));
    const int n = int(page.files.size());
    for (int i = 0; i < n; ++i) {
        const QString& file = page.files[i];
        const QString link = GalleryHtml(GalleryLink(page.relativeFolder, file));
        if (i % 4 == 0 && i != 0)
            line(QString());
        // Each group of four images is a table of its own with one row. With 6 images, tables open
        // at 0 and 4 and close at 3 and 5; with none, no table is written.
        if (i % 4 == 0) {
            line(QStringLiteral("        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">"));
            line(QStringLiteral("            <tr>"));
        }
        line(QStringLiteral("                <td align=\"center\"><a href=\"") + link +
             QStringLiteral("\"><img border=\"0\" src=\"") + link + QStringLiteral("\" alt=\"") + GalleryHtml(file) +
             QStringLiteral("\" width=\"400\"></a>"));
        line(QStringLiteral("                    <br/> <a href=\"") + link + QStringLiteral("\">") +
             GalleryHtml(PresetGalleryCaption(file)) + QStringLiteral("</a>"));
        line(QStringLiteral("                </td>"));
        if (i % 4 == 3 || i == n - 1) {
            line(QStringLiteral("            </tr>"));
            line(QStringLiteral("        </table>"));
        }
    }
    line(QStringLiteral("    </body>"));
    line(QString());
    line(QStringLiteral("    <hr>"));
    line(QStringLiteral("    <p align=\"center\">") + GalleryHtml(page.createdWithText) + QStringLiteral(" <a href=\"") +
         GalleryHtml(page.homepage) + QStringLiteral("\">") + GalleryHtml(page.pageName) + QStringLiteral(" ") +
         GalleryHtml(page.version) + QStringLiteral("</a> - ") + GalleryHtml(page.date) + QStringLiteral("</p>"));
    line(QString());
    line(QStringLiteral("</font>"));
    line(QStringLiteral("</html>"));
    return out;
}
