#pragma once
// The names and the HTML page of the preset gallery, as pure functions: a
// folder of JPEG images (the fusion result, then one per preset) and one page
// that shows them four to a row. Every text from a preset, a translation or a
// photograph's metadata is escaped on the page, every link is
// percent-encoded, and every name used for a file or folder is made safe.

#include <QDateTime>
#include <QString>
#include <QStringList>

// product + " Gallery " + "yyyyMMdd" + "_" + the time in Qt's text format
// without its ":" (a start at 09:05:07 on 3 March 2025 ends in
// "20250303_090507").
QString PresetGalleryTitle(const QString& product, const QDateTime& start);
// The category part of the names: the checked button's caption, "gallery"
// when it has fewer than 2 characters.
QString PresetGalleryCategory(const QString& checkedLabel);
// A name usable as one file or folder name: "/", "\", control characters,
// the characters other systems refuse and ".." become "_", leading and
// trailing blanks and dots go, at most 120 characters; "_" when nothing is left.
QString SafeGalleryFileName(const QString& name);
// "%03d_" + the safe name + ".jpg".
QString PresetGalleryImageName(int number, const QString& name);
// The image name without its last 4 and then its first 4 characters.
QString PresetGalleryCaption(const QString& fileName);

struct SPresetGalleryPage
{
    QString pageName;        // product name and edition
    QString galleryText;     // "Gallery"
    QString category;        // as shown, not made safe
    QString cameraText;      // "Kamera"
    QString isoText;         // "ISO"
    QString model;           // of the master exposure
    int iso = 0;
    QString createdWithText; // "created with"
    QString homepage;
    QString version;
    QString date;            // today in Qt's text format
    QString relativeFolder;  // "images/" + safe category + "/"
    QStringList files;       // image names, the fusion result first
};

// The whole page, lines ending in "\n", to be written as UTF-8.
QString PresetGalleryPageText(const SPresetGalleryPage& page);
