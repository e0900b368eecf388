/*
 * Carries a picture's descriptive metadata from one file into another that already holds the
 * pixels. Both files are opened with exiv2, and the target's EXIF, IPTC, XMP and ICC data are
 * merged in memory, each by its own rule. One write at the end puts the result on disk, so a
 * failure while reading or merging leaves the target file as it was. Exceptions from exiv2 end as
 * a false return with their text.
 */
#include "gui/shell/image_file_metadata.h"

#include "foundation/file_guard.h"

#include <QFile>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <set>
#include <string>

namespace {

// EXIF entries that describe the source file's own layout, not the picture.
bool IsLayoutTag(const Exiv2::Exifdatum& d)
{
    static const std::set<std::string> c_Layout = {
        "NewSubfileType", "SubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression",
        "PhotometricInterpretation", "StripOffsets", "SamplesPerPixel", "RowsPerStrip", "StripByteCounts",
        "XResolution", "YResolution", "PlanarConfiguration", "ResolutionUnit", "TileWidth", "TileLength",
        "TileOffsets", "TileByteCounts", "ExtraSamples", "SampleFormat", "Predictor", "JPEGInterchangeFormat",
        "JPEGInterchangeFormatLength", "InterColorProfile", "Orientation", "ExifTag", "GPSTag", "XMLPacket",
        "IPTCNAA", "PixelXDimension", "PixelYDimension", "InteroperabilityTag"
    };
    // Tag names are compared without their group, so a listed name is dropped wherever it occurs.
    return d.groupName() == "Thumbnail" || d.groupName() == "SubImage1" || c_Layout.count(d.tagName()) > 0;
}

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

bool CopyFileMetadata(const QString& source, const QString& target, const SProgramTags& tags, QString* error)
{
    // exiv2 opens whatever it is given: a pipe or device would block
    if (!Helper::CheckReadableFile(source, Helper::ReadLimit::Image, error))
        return false;
    try {
        auto from = Exiv2::ImageFactory::open(Local(source));
        from->readMetadata();
        auto to = Exiv2::ImageFactory::open(Local(target));
        to->readMetadata();

        Exiv2::ExifData& exif = to->exifData();
        // Assigning by key replaces a value the target has and adds a missing one; tags found only
        // in the target stay.
        for (const Exiv2::Exifdatum& d : from->exifData())
            if (!IsLayoutTag(d))
                exif[d.key()] = d.value();
        exif["Exif.Image.Orientation"] = uint16_t(1);

        // The source's datasets once (FreeImage may have written them already).
        Exiv2::IptcData& iptc = to->iptcData();
        // IPTC datasets such as keywords may repeat, so the list is emptied and refilled with add;
        // assigning by key would keep one of each.
        iptc.clear();
        for (const Exiv2::Iptcdatum& d : from->iptcData())
            if (d.key() != "Iptc.Application2.Program" && d.key() != "Iptc.Application2.ProgramVersion")
                iptc.add(d);
        iptc["Iptc.Application2.Program"] = tags.strProgram.toLatin1().toStdString();
        iptc["Iptc.Application2.ProgramVersion"] = tags.strVersion.toLatin1().toStdString();

        Exiv2::XmpData& xmp = to->xmpData();
        for (const Exiv2::Xmpdatum& d : from->xmpData())
            xmp[d.key()] = d.value();
        // Checked after the merge, so it covers an orientation from either file; none is added
        // where neither has one.
        if (xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != xmp.end())
            xmp["Xmp.tiff.Orientation"] = "1";

        if (!to->iccProfileDefined() && from->iccProfileDefined()) {
            // The buffer is a copy of the source image's bytes; false skips exiv2's validity test
            // of the profile.
            Exiv2::DataBuf icc(from->iccProfile()->pData_, from->iccProfile()->size_);
            to->setIccProfile(icc, false);
        }
        to->writeMetadata();
    } catch (const Exiv2::AnyError& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

#pragma GCC diagnostic pop
