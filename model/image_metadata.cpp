#include "model/image_decode.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

// The file's metadata as FreeImage's loaders fill its models, read by exiv2
// (EXIF, IPTC; XMP outside JPEG) and, for JPEG, from the file's own segments
// (comment, XMP packet, the raw EXIF block). Keys are FreeImage's: its names
// where its tag tables know the tag, "Tag 0x%04X" otherwise.

namespace {

struct SMetaName
{
    unsigned id;
    const char* name;
};

// The tags FreeImage's EXIF and IPTC readers name, per model (its names; the
// rest get "Tag 0x%04X").
const SMetaName c_ExifMainNames[] = {
    { 0x0100, "ImageWidth" }, { 0x0101, "ImageLength" }, { 0x0102, "BitsPerSample" }, { 0x0103, "Compression" },
    { 0x0106, "PhotometricInterpretation" }, { 0x010A, "FillOrder" }, { 0x010D, "DocumentName" },
    { 0x010E, "ImageDescription" }, { 0x010F, "Make" }, { 0x0110, "Model" }, { 0x0111, "StripOffsets" },
    { 0x0112, "Orientation" }, { 0x0115, "SamplesPerPixel" }, { 0x0116, "RowsPerStrip" },
    { 0x0117, "StripByteCounts" }, { 0x011A, "XResolution" }, { 0x011B, "YResolution" },
    { 0x011C, "PlanarConfiguration" }, { 0x011D, "PageName" }, { 0x011E, "XPosition" }, { 0x011F, "YPosition" },
    { 0x0128, "ResolutionUnit" }, { 0x0129, "PageNumber" }, { 0x012D, "TransferFunction" }, { 0x0131, "Software" },
    { 0x0132, "DateTime" }, { 0x013B, "Artist" }, { 0x013C, "HostComputer" }, { 0x013E, "WhitePoint" },
    { 0x013F, "PrimaryChromaticities" }, { 0x0156, "TransferRange" }, { 0x0200, "JPEGProc" },
    { 0x0201, "JPEGInterchangeFormat" }, { 0x0202, "JPEGInterchangeFormatLength" },
    { 0x0211, "YCbCrCoefficients" }, { 0x0212, "YCbCrSubSampling" }, { 0x0213, "YCbCrPositioning" },
    { 0x0214, "ReferenceBlackWhite" }, { 0x4746, "Rating" }, { 0x4749, "RatingPercent" },
    { 0x828D, "CFARepeatPatternDim" }, { 0x828E, "CFAPattern" }, { 0x828F, "BatteryLevel" },
    { 0x8298, "Copyright" }, { 0x829A, "ExposureTime" }, { 0x829D, "FNumber" }, { 0x83BB, "IPTC/NAA" },
    { 0x8773, "InterColorProfile" }, { 0x8822, "ExposureProgram" }, { 0x8824, "SpectralSensitivity" },
    { 0x8827, "ISOSpeedRatings" }, { 0x8828, "OECF" }, { 0x9000, "ExifVersion" }, { 0x9003, "DateTimeOriginal" },
    { 0x9004, "DateTimeDigitized" }, { 0x9101, "ComponentsConfiguration" }, { 0x9102, "CompressedBitsPerPixel" },
    { 0x9201, "ShutterSpeedValue" }, { 0x9202, "ApertureValue" }, { 0x9203, "BrightnessValue" },
    { 0x9204, "ExposureBiasValue" }, { 0x9205, "MaxApertureValue" }, { 0x9206, "SubjectDistance" },
    { 0x9207, "MeteringMode" }, { 0x9208, "LightSource" }, { 0x9209, "Flash" }, { 0x920A, "FocalLength" },
    { 0x9214, "SubjectArea" }, { 0x9286, "UserComment" }, { 0x9290, "SubSecTime" },
    { 0x9291, "SubSecTimeOriginal" }, { 0x9292, "SubSecTimeDigitized" }, { 0x9C9B, "XPTitle" },
    { 0x9C9C, "XPComment" }, { 0x9C9D, "XPAuthor" }, { 0x9C9E, "XPKeywords" }, { 0x9C9F, "XPSubject" },
    { 0xA000, "FlashPixVersion" }, { 0xA001, "ColorSpace" }, { 0xA002, "PixelXDimension" },
    { 0xA003, "PixelYDimension" }, { 0xA004, "RelatedSoundFile" }, { 0xA20B, "FlashEnergy" },
    { 0xA20C, "SpatialFrequencyResponse" }, { 0xA20E, "FocalPlaneXResolution" },
    { 0xA20F, "FocalPlaneYResolution" }, { 0xA210, "FocalPlaneResolutionUnit" }, { 0xA214, "SubjectLocation" },
    { 0xA215, "ExposureIndex" }, { 0xA217, "SensingMethod" }, { 0xA300, "FileSrc" }, { 0xA301, "SceneType" },
    { 0xA302, "CFAPattern" }, { 0xA401, "CustomRendered" }, { 0xA402, "ExposureMode" }, { 0xA403, "WhiteBalance" },
    { 0xA404, "DigitalZoomRatio" }, { 0xA405, "FocalLengthIn35mmFilm" }, { 0xA406, "SceneCaptureType" },
    { 0xA407, "GainControl" }, { 0xA408, "Contrast" }, { 0xA409, "Saturation" }, { 0xA40A, "Sharpness" },
    { 0xA40B, "DeviceSettingDescription" }, { 0xA40C, "SubjectDistanceRange" }, { 0xA420, "ImageUniqueID" },
    { 0xA430, "CameraOwnerName" }, { 0xA431, "BodySerialNumber" }, { 0xA432, "LensSpecification" },
    { 0xA433, "LensMake" }, { 0xA434, "LensModel" }, { 0xA435, "LensSerialNumber" },
};
const SMetaName c_ExifExifNames[] = {
    { 0x0100, "ImageWidth" }, { 0x0101, "ImageLength" }, { 0x0102, "BitsPerSample" }, { 0x0103, "Compression" },
    { 0x0106, "PhotometricInterpretation" }, { 0x010A, "FillOrder" }, { 0x010D, "DocumentName" },
    { 0x010E, "ImageDescription" }, { 0x010F, "Make" }, { 0x0110, "Model" }, { 0x0111, "StripOffsets" },
    { 0x0112, "Orientation" }, { 0x0115, "SamplesPerPixel" }, { 0x0116, "RowsPerStrip" },
    { 0x0117, "StripByteCounts" }, { 0x011A, "XResolution" }, { 0x011B, "YResolution" },
    { 0x011C, "PlanarConfiguration" }, { 0x011D, "PageName" }, { 0x011E, "XPosition" }, { 0x011F, "YPosition" },
    { 0x0128, "ResolutionUnit" }, { 0x0129, "PageNumber" }, { 0x012D, "TransferFunction" }, { 0x0131, "Software" },
    { 0x0132, "DateTime" }, { 0x013B, "Artist" }, { 0x013C, "HostComputer" }, { 0x013E, "WhitePoint" },
    { 0x013F, "PrimaryChromaticities" }, { 0x0156, "TransferRange" }, { 0x0200, "JPEGProc" },
    { 0x0201, "JPEGInterchangeFormat" }, { 0x0202, "JPEGInterchangeFormatLength" },
    { 0x0211, "YCbCrCoefficients" }, { 0x0212, "YCbCrSubSampling" }, { 0x0213, "YCbCrPositioning" },
    { 0x0214, "ReferenceBlackWhite" }, { 0x4746, "Rating" }, { 0x4749, "RatingPercent" },
    { 0x828D, "CFARepeatPatternDim" }, { 0x828E, "CFAPattern" }, { 0x828F, "BatteryLevel" },
    { 0x8298, "Copyright" }, { 0x829A, "ExposureTime" }, { 0x829D, "FNumber" }, { 0x83BB, "IPTC/NAA" },
    { 0x8773, "InterColorProfile" }, { 0x8822, "ExposureProgram" }, { 0x8824, "SpectralSensitivity" },
    { 0x8827, "ISOSpeedRatings" }, { 0x8828, "OECF" }, { 0x9000, "ExifVersion" }, { 0x9003, "DateTimeOriginal" },
    { 0x9004, "DateTimeDigitized" }, { 0x9101, "ComponentsConfiguration" }, { 0x9102, "CompressedBitsPerPixel" },
    { 0x9201, "ShutterSpeedValue" }, { 0x9202, "ApertureValue" }, { 0x9203, "BrightnessValue" },
    { 0x9204, "ExposureBiasValue" }, { 0x9205, "MaxApertureValue" }, { 0x9206, "SubjectDistance" },
    { 0x9207, "MeteringMode" }, { 0x9208, "LightSource" }, { 0x9209, "Flash" }, { 0x920A, "FocalLength" },
    { 0x9214, "SubjectArea" }, { 0x927C, "MakerNote" }, { 0x9286, "UserComment" }, { 0x9290, "SubSecTime" },
    { 0x9291, "SubSecTimeOriginal" }, { 0x9292, "SubSecTimeDigitized" }, { 0x9C9B, "XPTitle" },
    { 0x9C9C, "XPComment" }, { 0x9C9D, "XPAuthor" }, { 0x9C9E, "XPKeywords" }, { 0x9C9F, "XPSubject" },
    { 0xA000, "FlashPixVersion" }, { 0xA001, "ColorSpace" }, { 0xA002, "PixelXDimension" },
    { 0xA003, "PixelYDimension" }, { 0xA004, "RelatedSoundFile" }, { 0xA20B, "FlashEnergy" },
    { 0xA20C, "SpatialFrequencyResponse" }, { 0xA20E, "FocalPlaneXResolution" },
    { 0xA20F, "FocalPlaneYResolution" }, { 0xA210, "FocalPlaneResolutionUnit" }, { 0xA214, "SubjectLocation" },
    { 0xA215, "ExposureIndex" }, { 0xA217, "SensingMethod" }, { 0xA300, "FileSrc" }, { 0xA301, "SceneType" },
    { 0xA302, "CFAPattern" }, { 0xA401, "CustomRendered" }, { 0xA402, "ExposureMode" }, { 0xA403, "WhiteBalance" },
    { 0xA404, "DigitalZoomRatio" }, { 0xA405, "FocalLengthIn35mmFilm" }, { 0xA406, "SceneCaptureType" },
    { 0xA407, "GainControl" }, { 0xA408, "Contrast" }, { 0xA409, "Saturation" }, { 0xA40A, "Sharpness" },
    { 0xA40B, "DeviceSettingDescription" }, { 0xA40C, "SubjectDistanceRange" }, { 0xA420, "ImageUniqueID" },
    { 0xA430, "CameraOwnerName" }, { 0xA431, "BodySerialNumber" }, { 0xA432, "LensSpecification" },
    { 0xA433, "LensMake" }, { 0xA434, "LensModel" }, { 0xA435, "LensSerialNumber" },
};
const SMetaName c_ExifGpsNames[] = {
    { 0x0000, "GPSVersionID" }, { 0x0001, "GPSLatitudeRef" }, { 0x0002, "GPSLatitude" },
    { 0x0003, "GPSLongitudeRef" }, { 0x0004, "GPSLongitude" }, { 0x0005, "GPSAltitudeRef" },
    { 0x0006, "GPSAltitude" }, { 0x0007, "GPSTimeStamp" }, { 0x0008, "GPSSatellites" }, { 0x0009, "GPSStatus" },
    { 0x000A, "GPSMeasureMode" }, { 0x000B, "GPSDOP" }, { 0x000C, "GPSSpeedRef" }, { 0x000D, "GPSSpeed" },
    { 0x000E, "GPSTrackRef" }, { 0x000F, "GPSTrack" }, { 0x0010, "GPSImgDirectionRef" },
    { 0x0011, "GPSImgDirection" }, { 0x0012, "GPSMapDatum" }, { 0x0013, "GPSDestLatitudeRef" },
    { 0x0014, "GPSDestLatitude" }, { 0x0015, "GPSDestLongitudeRef" }, { 0x0016, "GPSDestLongitude" },
    { 0x0017, "GPSDestBearingRef" }, { 0x0018, "GPSDestBearing" }, { 0x0019, "GPSDestDistanceRef" },
    { 0x001A, "GPSDestDistance" }, { 0x001B, "GPSProcessingMethod" }, { 0x001C, "GPSAreaInformation" },
    { 0x001D, "GPSDateStamp" }, { 0x001E, "GPSDifferential" },
};
const SMetaName c_ExifInteropNames[] = {
    { 0x0001, "InteroperabilityIndex" }, { 0x0002, "InteroperabilityVersion" },
    { 0x1000, "RelatedImageFileFormat" }, { 0x1001, "RelatedImageWidth" }, { 0x1002, "RelatedImageLength" },
};
const SMetaName c_IptcNames[] = {
    { 0x0200, "ApplicationRecordVersion" }, { 0x0203, "ObjectTypeReference" },
    { 0x0204, "ObjectAttributeReference" }, { 0x0205, "ObjectName" }, { 0x0207, "EditStatus" },
    { 0x0208, "EditorialUpdate" }, { 0x020A, "Urgency" }, { 0x020C, "SubjectReference" }, { 0x020F, "Category" },
    { 0x0214, "SupplementalCategories" }, { 0x0216, "FixtureIdentifier" }, { 0x0219, "Keywords" },
    { 0x021A, "ContentLocationCode" }, { 0x021B, "ContentLocationName" }, { 0x021E, "ReleaseDate" },
    { 0x0223, "ReleaseTime" }, { 0x0225, "ExpirationDate" }, { 0x0226, "ExpirationTime" },
    { 0x0228, "SpecialInstructions" }, { 0x022A, "ActionAdvised" }, { 0x022D, "ReferenceService" },
    { 0x022F, "ReferenceDate" }, { 0x0232, "ReferenceNumber" }, { 0x0237, "DateCreated" },
    { 0x023C, "TimeCreated" }, { 0x023E, "DigitalCreationDate" }, { 0x023F, "DigitalCreationTime" },
    { 0x0241, "OriginatingProgram" }, { 0x0246, "ProgramVersion" }, { 0x024B, "ObjectCycle" },
    { 0x0250, "By-line" }, { 0x0255, "By-lineTitle" }, { 0x025A, "City" }, { 0x025C, "SubLocation" },
    { 0x025F, "Province-State" }, { 0x0264, "Country-PrimaryLocationCode" },
    { 0x0265, "Country-PrimaryLocationName" }, { 0x0267, "OriginalTransmissionReference" }, { 0x0269, "Headline" },
    { 0x026E, "Credit" }, { 0x0273, "Source" }, { 0x0274, "CopyrightNotice" }, { 0x0276, "Contact" },
    { 0x0278, "Caption-Abstract" }, { 0x027A, "Writer-Editor" }, { 0x027D, "RasterizedCaption" },
    { 0x0282, "ImageType" }, { 0x0283, "ImageOrientation" }, { 0x0287, "LanguageIdentifier" },
    { 0x0296, "AudioType" }, { 0x0297, "AudioSamplingRate" }, { 0x0298, "AudioSamplingResolution" },
    { 0x0299, "AudioDuration" }, { 0x029A, "AudioOutcue" }, { 0x02B8, "JobID" }, { 0x02B9, "MasterDocumentID" },
    { 0x02BA, "ShortDocumentID" }, { 0x02BB, "UniqueDocumentID" }, { 0x02BC, "OwnerID" },
    { 0x02C8, "ObjectPreviewFileFormat" }, { 0x02C9, "ObjectPreviewFileVersion" }, { 0x02CA, "ObjectPreviewData" },
    { 0x02DD, "Prefs" }, { 0x02E1, "ClassifyState" }, { 0x02E4, "SimilarityIndex" }, { 0x02E6, "DocumentNotes" },
    { 0x02E7, "DocumentHistory" }, { 0x02E8, "ExifCameraInfo" },
};

template <size_t N>
const char* MetaLookup(const SMetaName (&table)[N], unsigned id)
{
    const auto it = std::lower_bound(std::begin(table), std::end(table), id,
                                     [](const SMetaName& entry, unsigned value) { return entry.id < value; });
    return it != std::end(table) && it->id == id ? it->name : nullptr;
}

std::string MetaDefaultKey(unsigned id)
{
    char key[16];
    std::snprintf(key, sizeof(key), "Tag 0x%04X", id & 0xFFFF);
    return key;
}

constexpr WORD c_wMetaXmpId = 0xE1;    // FreeImage's id of the JPEG XMP packet (the APP1 marker)
constexpr WORD c_wMetaCommentId = 0xFE; // the JPEG comment marker

// Bytes of one value per TIFF type (FreeImage's FREE_IMAGE_MDTYPE numbers).
unsigned MetaTypeWidth(unsigned type)
{
    static const unsigned c_Width[] = { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4 };
    return type < sizeof(c_Width) / sizeof(c_Width[0]) ? c_Width[type] : 0;
}

void MetaStore(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, const std::string& key, WORD id, FREE_IMAGE_MDTYPE type,
               DWORD count, DWORD length, const void* value)
{
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    FreeImage_SetTagKey(tag, key.c_str());
    FreeImage_SetTagID(tag, id);
    FreeImage_SetTagType(tag, type);
    FreeImage_SetTagCount(tag, count);
    FreeImage_SetTagLength(tag, length);
    if (FreeImage_SetTagValue(tag, value))
        FreeImage_SetMetadata(model, bitmap, key.c_str(), tag);
    FreeImage_DeleteTag(tag);
}

bool MetaStartsWith(const std::string& data, const char* prefix, size_t length)
{
    return data.size() >= length && std::memcmp(data.data(), prefix, length) == 0;
}

bool MetaNoCaseStartsWith(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Whether FreeImage reads the maker note as a directory of its own (then the
// note itself is not an EXIF tag) or keeps it as one opaque "MakerNote" tag.
bool MetaMakerNoteKnown(const std::string& note, const std::string& make)
{
    if (MetaStartsWith(note, "OLYMP\x00\x01", 7) || MetaStartsWith(note, "OLYMP\x00\x02", 7) ||
        MetaStartsWith(note, "EPSON", 5) || MetaStartsWith(note, "AGFA", 4))
        return true;
    if (MetaStartsWith(note, "OLYMPUS\x00\x49\x49\x03\x00", 12))
        return false;
    if (MetaStartsWith(note, "Nikon", 5))
        return note.size() > 6 && (note[6] == 1 || note[6] == 2);
    if (MetaNoCaseStartsWith(make, "NIKON") || MetaNoCaseStartsWith(make, "Canon") ||
        MetaNoCaseStartsWith(make, "Casio"))
        return true;
    if (MetaStartsWith(note, "FUJIFILM", 8) || MetaNoCaseStartsWith(make, "Fujifilm"))
        return true;
    if (MetaStartsWith(note, "KYOCERA            \x00\x00\x00", 22))
        return true;
    if (MetaNoCaseStartsWith(make, "Minolta"))
        return true;
    if (MetaStartsWith(note, "Panasonic\x00\x00\x00", 12))
        return true;
    if (MetaNoCaseStartsWith(make, "LEICA"))
        return false;
    if (MetaNoCaseStartsWith(make, "Pentax") || MetaNoCaseStartsWith(make, "Asahi"))
        return true;
    if (MetaStartsWith(note, "SONY CAM \x00\x00\x00", 12) || MetaStartsWith(note, "SONY DSC \x00\x00\x00", 12))
        return true;
    if (MetaStartsWith(note, "SIGMA\x00\x00\x00", 8) || MetaStartsWith(note, "FOVEON\x00\x00", 8))
        return true;
    return MetaNoCaseStartsWith(make, "Apple") && MetaStartsWith(note, "Apple iOS", 9);
}

void MetaAttachExif(const Exiv2::ExifData& exif, Exiv2::ByteOrder fileOrder, FIBITMAP* bitmap)
{
    std::string make, makerNote;
    bool hasMakerNote = false;
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == "Image" && datum.tag() == 0x010F)
            make = datum.toString();
        if (datum.groupName() == "Photo" && datum.tag() == 0x927C) {
            hasMakerNote = true;
            std::vector<Exiv2::byte> bytes(size_t(std::max<long>(datum.size(), 0)));
            if (!bytes.empty())
                datum.copy(bytes.data(), fileOrder);
            makerNote.assign(bytes.begin(), bytes.end());
        }
    }
    const bool makerNoteOwnDirectory = hasMakerNote && MetaMakerNoteKnown(makerNote, make);
    std::vector<Exiv2::byte> value;
    std::string makerName;
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        const unsigned id = datum.tag();
        FREE_IMAGE_MDMODEL model;
        const char* name = nullptr;
        if (group == "Image") {
            if (id == 0x8769 || id == 0x8825) // the sub-directories, not tags of their own
                continue;
            model = FIMD_EXIF_MAIN;
            name = MetaLookup(c_ExifMainNames, id);
        } else if (group == "Photo") {
            if (id == 0xA005 || (id == 0x927C && makerNoteOwnDirectory))
                continue;
            model = FIMD_EXIF_EXIF;
            name = MetaLookup(c_ExifExifNames, id);
        } else if (group == "GPSInfo") {
            model = FIMD_EXIF_GPS;
            name = MetaLookup(c_ExifGpsNames, id);
        } else if (group == "Iop") {
            model = FIMD_EXIF_INTEROP;
            name = MetaLookup(c_ExifInteropNames, id);
        } else if (makerNoteOwnDirectory && Exiv2::ExifTags::isMakerGroup(group)) {
            // FreeImage's maker-note names are mostly exiv2's
            model = FIMD_EXIF_MAKERNOTE;
            makerName = datum.tagName();
            if (makerName.compare(0, 2, "0x") != 0)
                name = makerName.c_str();
        } else {
            continue; // the thumbnail's directory, exiv2's own entries
        }
        const unsigned type = datum.typeId();
        const unsigned width = MetaTypeWidth(type);
        const long size = datum.size();
        if (width == 0 || size <= 0 || size % width != 0)
            continue;
        value.assign(size_t(size), 0);
        // FreeImage keeps numbers in the machine's order, floating-point values
        // and bytes as the file holds them.
        datum.copy(value.data(), type == 11 || type == 12 ? fileOrder : Exiv2::littleEndian);
        MetaStore(bitmap, model, name ? std::string(name) : MetaDefaultKey(id), WORD(id), FREE_IMAGE_MDTYPE(type),
                  DWORD(size / width), DWORD(size), value.data());
    }
}

void MetaAttachIptc(const Exiv2::IptcData& iptc, FIBITMAP* bitmap)
{
    std::string keywords, categories;
    std::vector<Exiv2::byte> value;
    for (const Exiv2::Iptcdatum& datum : iptc) {
        if (datum.record() != 2)
            continue;
        const WORD id = WORD((datum.record() << 8) | (datum.tag() & 0xFF));
        const long size = datum.size();
        if (size <= 0 || size > 0xFFFF)
            continue;
        value.assign(size_t(size) + 1, 0);
        datum.copy(value.data(), Exiv2::bigEndian);
        const char* name = MetaLookup(c_IptcNames, id);
        const std::string key = name ? std::string(name) : MetaDefaultKey(id);
        if (id == 0x0200) {
            // the record version, a number
            const short version = short(size >= 2 ? (value[0] << 8) | value[1] : value[0] << 8);
            MetaStore(bitmap, FIMD_IPTC, key, id, FIDT_SSHORT, 1, DWORD(size), &version);
            continue;
        }
        const std::string text(reinterpret_cast<const char*>(value.data()), size_t(size));
        if (id == 0x0219 || id == 0x0214) {
            // keywords and supplemental categories: one tag, joined by ';'
            std::string& joined = id == 0x0219 ? keywords : categories;
            if (!joined.empty())
                joined += ';';
            joined += text.c_str();
            continue;
        }
        MetaStore(bitmap, FIMD_IPTC, key, id, FIDT_ASCII, DWORD(size), DWORD(size), value.data());
    }
    for (const auto& [id, joined] : { std::pair<WORD, const std::string&>(0x0219, keywords),
                                      std::pair<WORD, const std::string&>(0x0214, categories) })
        if (!joined.empty())
            MetaStore(bitmap, FIMD_IPTC, MetaLookup(c_IptcNames, id), id, FIDT_ASCII, DWORD(joined.size()),
                      DWORD(joined.size()), joined.c_str());
}

// The segments FreeImage's JPEG loader reads itself: the comment, the XMP
// packet and the raw EXIF block (the last of each kind counts).
void MetaAttachJpegSegments(const ImageDecode::SSource& file, FIBITMAP* bitmap)
{
    const unsigned char* d = file.data;
    const qint64 size = file.size;
    qint64 pos = 2;
    while (pos + 4 <= size) {
        if (d[pos] != 0xFF)
            return;
        const unsigned marker = d[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return; // the image data: no more metadata segments before it
        const qint64 length = (qint64(d[pos + 2]) << 8) | d[pos + 3];
        if (length < 2 || pos + 2 + length > size)
            return;
        const unsigned char* data = d + pos + 4;
        const DWORD dataLength = DWORD(length - 2);
        if (marker == 0xFE) {
            const std::string comment(reinterpret_cast<const char*>(data), dataLength);
            MetaStore(bitmap, FIMD_COMMENTS, "Comment", c_wMetaCommentId, FIDT_ASCII, dataLength + 1,
                      dataLength + 1, comment.c_str());
        } else if (marker == 0xE1) {
            static const char c_Xmp[] = "http://ns.adobe.com/xap/1.0/";
            static const unsigned char c_Exif[6] = { 'E', 'x', 'i', 'f', 0, 0 };
            if (dataLength > sizeof(c_Xmp) && std::memcmp(data, c_Xmp, sizeof(c_Xmp) - 1) == 0) {
                const DWORD packet = DWORD(dataLength - sizeof(c_Xmp));
                MetaStore(bitmap, FIMD_XMP, "XMLPacket", c_wMetaXmpId, FIDT_ASCII, packet, packet,
                          data + sizeof(c_Xmp));
            } else if (dataLength >= sizeof(c_Exif) && std::memcmp(data, c_Exif, sizeof(c_Exif)) == 0) {
                MetaStore(bitmap, FIMD_EXIF_RAW, "ExifRaw", 0, FIDT_BYTE, dataLength, dataLength, data);
            }
        }
        pos += 2 + length;
    }
}

} // namespace

namespace ImageDecode {

void AttachMetadata(const SSource& file, FIBITMAP* bitmap)
{
    if (!bitmap || !file.data || file.size <= 0)
        return;
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        // exiv2 would print its warnings about odd files; the XMP toolkit
        // must be set up before threads use it.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
    const bool jpeg = file.size >= 2 && file.data[0] == 0xFF && file.data[1] == 0xD8;
    if (jpeg)
        MetaAttachJpegSegments(file, bitmap);
    if (file.size > std::numeric_limits<long>::max())
        return;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data, long(file.size));
        if (!image.get())
            return;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        if (!exif.empty())
            MetaAttachExif(exif, image->byteOrder(), bitmap);
        const Exiv2::IptcData& iptc = image->iptcData();
        if (!iptc.empty())
            MetaAttachIptc(iptc, bitmap);
        const std::string& xmp = image->xmpPacket();
        if (!jpeg && !xmp.empty() && xmp.size() < 0xFFFFFFFFu)
            MetaStore(bitmap, FIMD_XMP, "XMLPacket", 0x02BC, FIDT_ASCII, DWORD(xmp.size()), DWORD(xmp.size()),
                      xmp.data());
    } catch (...) {
        // unreadable metadata is left out; the pixels still load
    }
}

} // namespace ImageDecode

#pragma GCC diagnostic pop
