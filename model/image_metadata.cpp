#include "model/image_decode.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

// The file's metadata in FreeImage's models as its JPEG loader fills them,
// read by exiv2 (EXIF and IPTC of every container exiv2 reads; XMP outside
// JPEG) and, for JPEG, from the file's own segments (comment, XMP packet, the
// raw EXIF block). Keys are FreeImage's: its names where its tag tables know
// the tag, "Tag 0x%04X" otherwise. exiv2 never prints and never throws out of
// here; what it cannot read is left out.

namespace {

struct SMetaName
{
    unsigned id;
    const char* name;
    const char* description;
};

// The tags FreeImage's EXIF and IPTC readers know, per model, with its names
// and descriptions (the rest get "Tag 0x%04X" and no description).
const SMetaName c_MetaExifMainNames[] = {
    { 0x0100, "ImageWidth", "Image width" },
    { 0x0101, "ImageLength", "Image height" },
    { 0x0102, "BitsPerSample", "Number of bits per component" },
    { 0x0103, "Compression", "Compression scheme" },
    { 0x0106, "PhotometricInterpretation", "Pixel composition" },
    { 0x010A, "FillOrder", nullptr },
    { 0x010D, "DocumentName", nullptr },
    { 0x010E, "ImageDescription", "Image title" },
    { 0x010F, "Make", "Image input equipment manufacturer" },
    { 0x0110, "Model", "Image input equipment model" },
    { 0x0111, "StripOffsets", "Image data location" },
    { 0x0112, "Orientation", "Orientation of image" },
    { 0x0115, "SamplesPerPixel", "Number of components" },
    { 0x0116, "RowsPerStrip", "Number of rows per strip" },
    { 0x0117, "StripByteCounts", "Bytes per compressed strip" },
    { 0x011A, "XResolution", "Image resolution in width direction" },
    { 0x011B, "YResolution", "Image resolution in height direction" },
    { 0x011C, "PlanarConfiguration", "Image data arrangement" },
    { 0x011D, "PageName", "Name of the page" },
    { 0x011E, "XPosition", "X position of the image" },
    { 0x011F, "YPosition", "Y position of the image" },
    { 0x0128, "ResolutionUnit", "Unit of X and Y resolution" },
    { 0x0129, "PageNumber", "Page number" },
    { 0x012D, "TransferFunction", "Transfer function" },
    { 0x0131, "Software", "Software used" },
    { 0x0132, "DateTime", "File change date and time" },
    { 0x013B, "Artist", "Person who created the image" },
    { 0x013C, "HostComputer", "Host computer used to generate the image" },
    { 0x013E, "WhitePoint", "White point chromaticity" },
    { 0x013F, "PrimaryChromaticities", "Chromaticities of primaries" },
    { 0x0156, "TransferRange", nullptr },
    { 0x0200, "JPEGProc", nullptr },
    { 0x0201, "JPEGInterchangeFormat", "Offset to JPEG SOI" },
    { 0x0202, "JPEGInterchangeFormatLength", "Bytes of JPEG data" },
    { 0x0211, "YCbCrCoefficients", "Color space transformation matrix coefficients" },
    { 0x0212, "YCbCrSubSampling", "Subsampling ratio of Y to C" },
    { 0x0213, "YCbCrPositioning", "Y and C positioning" },
    { 0x0214, "ReferenceBlackWhite", "Pair of black and white reference values" },
    { 0x4746, "Rating", "Rating tag used by Windows" },
    { 0x4749, "RatingPercent", "Rating tag used by Windows, value in percent" },
    { 0x828D, "CFARepeatPatternDim", nullptr },
    { 0x828E, "CFAPattern", nullptr },
    { 0x828F, "BatteryLevel", nullptr },
    { 0x8298, "Copyright", "Copyright holder" },
    { 0x829A, "ExposureTime", "Exposure time" },
    { 0x829D, "FNumber", "F number" },
    { 0x83BB, "IPTC/NAA", nullptr },
    { 0x8773, "InterColorProfile", "ICC profile data" },
    { 0x8822, "ExposureProgram", "Exposure program" },
    { 0x8824, "SpectralSensitivity", "Spectral sensitivity" },
    { 0x8827, "ISOSpeedRatings", "ISO speed rating" },
    { 0x8828, "OECF", "Optoelectric conversion factor" },
    { 0x9000, "ExifVersion", "Exif version" },
    { 0x9003, "DateTimeOriginal", "Date and time of original data generation" },
    { 0x9004, "DateTimeDigitized", "Date and time of digital data generation" },
    { 0x9101, "ComponentsConfiguration", "Meaning of each component" },
    { 0x9102, "CompressedBitsPerPixel", "Image compression mode" },
    { 0x9201, "ShutterSpeedValue", "Shutter speed" },
    { 0x9202, "ApertureValue", "Aperture" },
    { 0x9203, "BrightnessValue", "Brightness" },
    { 0x9204, "ExposureBiasValue", "Exposure bias" },
    { 0x9205, "MaxApertureValue", "Maximum lens aperture" },
    { 0x9206, "SubjectDistance", "Subject distance" },
    { 0x9207, "MeteringMode", "Metering mode" },
    { 0x9208, "LightSource", "Light source" },
    { 0x9209, "Flash", "Flash" },
    { 0x920A, "FocalLength", "Lens focal length" },
    { 0x9214, "SubjectArea", "Subject area" },
    { 0x9286, "UserComment", "User comments" },
    { 0x9290, "SubSecTime", "DateTime subseconds" },
    { 0x9291, "SubSecTimeOriginal", "DateTimeOriginal subseconds" },
    { 0x9292, "SubSecTimeDigitized", "DateTimeDigitized subseconds" },
    { 0x9C9B, "XPTitle", "Title tag used by Windows, encoded in UCS2" },
    { 0x9C9C, "XPComment", "Comment tag used by Windows, encoded in UCS2" },
    { 0x9C9D, "XPAuthor", "Author tag used by Windows, encoded in UCS2" },
    { 0x9C9E, "XPKeywords", "Keywords tag used by Windows, encoded in UCS2" },
    { 0x9C9F, "XPSubject", "Subject tag used by Windows, encoded in UCS2" },
    { 0xA000, "FlashPixVersion", "Supported Flashpix version" },
    { 0xA001, "ColorSpace", "Color space information" },
    { 0xA002, "PixelXDimension", "Valid image width" },
    { 0xA003, "PixelYDimension", "Valid image height" },
    { 0xA004, "RelatedSoundFile", "Related audio file" },
    { 0xA20B, "FlashEnergy", "Flash energy" },
    { 0xA20C, "SpatialFrequencyResponse", "Spatial frequency response" },
    { 0xA20E, "FocalPlaneXResolution", "Focal plane X resolution" },
    { 0xA20F, "FocalPlaneYResolution", "Focal plane Y resolution" },
    { 0xA210, "FocalPlaneResolutionUnit", "Focal plane resolution unit" },
    { 0xA214, "SubjectLocation", "Subject location" },
    { 0xA215, "ExposureIndex", "Exposure index" },
    { 0xA217, "SensingMethod", "Sensing method" },
    { 0xA300, "FileSrc", "File source" },
    { 0xA301, "SceneType", "Scene type" },
    { 0xA302, "CFAPattern", "CFA pattern" },
    { 0xA401, "CustomRendered", "Custom image processing" },
    { 0xA402, "ExposureMode", "Exposure mode" },
    { 0xA403, "WhiteBalance", "White balance" },
    { 0xA404, "DigitalZoomRatio", "Digital zoom ratio" },
    { 0xA405, "FocalLengthIn35mmFilm", "Focal length in 35 mm film" },
    { 0xA406, "SceneCaptureType", "Scene capture type" },
    { 0xA407, "GainControl", "Gain control" },
    { 0xA408, "Contrast", "Contrast" },
    { 0xA409, "Saturation", "Saturation" },
    { 0xA40A, "Sharpness", "Sharpness" },
    { 0xA40B, "DeviceSettingDescription", "Device settings description" },
    { 0xA40C, "SubjectDistanceRange", "Subject distance range" },
    { 0xA420, "ImageUniqueID", "Unique image ID" },
    { 0xA430, "CameraOwnerName", "Camera owner name" },
    { 0xA431, "BodySerialNumber", "Body serial number" },
    { 0xA432, "LensSpecification", "Lens specification" },
    { 0xA433, "LensMake", "Lens make" },
    { 0xA434, "LensModel", "Lens model" },
    { 0xA435, "LensSerialNumber", "Lens serial number" },
};
const SMetaName c_MetaExifExifNames[] = {
    { 0x0100, "ImageWidth", "Image width" },
    { 0x0101, "ImageLength", "Image height" },
    { 0x0102, "BitsPerSample", "Number of bits per component" },
    { 0x0103, "Compression", "Compression scheme" },
    { 0x0106, "PhotometricInterpretation", "Pixel composition" },
    { 0x010A, "FillOrder", nullptr },
    { 0x010D, "DocumentName", nullptr },
    { 0x010E, "ImageDescription", "Image title" },
    { 0x010F, "Make", "Image input equipment manufacturer" },
    { 0x0110, "Model", "Image input equipment model" },
    { 0x0111, "StripOffsets", "Image data location" },
    { 0x0112, "Orientation", "Orientation of image" },
    { 0x0115, "SamplesPerPixel", "Number of components" },
    { 0x0116, "RowsPerStrip", "Number of rows per strip" },
    { 0x0117, "StripByteCounts", "Bytes per compressed strip" },
    { 0x011A, "XResolution", "Image resolution in width direction" },
    { 0x011B, "YResolution", "Image resolution in height direction" },
    { 0x011C, "PlanarConfiguration", "Image data arrangement" },
    { 0x011D, "PageName", "Name of the page" },
    { 0x011E, "XPosition", "X position of the image" },
    { 0x011F, "YPosition", "Y position of the image" },
    { 0x0128, "ResolutionUnit", "Unit of X and Y resolution" },
    { 0x0129, "PageNumber", "Page number" },
    { 0x012D, "TransferFunction", "Transfer function" },
    { 0x0131, "Software", "Software used" },
    { 0x0132, "DateTime", "File change date and time" },
    { 0x013B, "Artist", "Person who created the image" },
    { 0x013C, "HostComputer", "Host computer used to generate the image" },
    { 0x013E, "WhitePoint", "White point chromaticity" },
    { 0x013F, "PrimaryChromaticities", "Chromaticities of primaries" },
    { 0x0156, "TransferRange", nullptr },
    { 0x0200, "JPEGProc", nullptr },
    { 0x0201, "JPEGInterchangeFormat", "Offset to JPEG SOI" },
    { 0x0202, "JPEGInterchangeFormatLength", "Bytes of JPEG data" },
    { 0x0211, "YCbCrCoefficients", "Color space transformation matrix coefficients" },
    { 0x0212, "YCbCrSubSampling", "Subsampling ratio of Y to C" },
    { 0x0213, "YCbCrPositioning", "Y and C positioning" },
    { 0x0214, "ReferenceBlackWhite", "Pair of black and white reference values" },
    { 0x4746, "Rating", "Rating tag used by Windows" },
    { 0x4749, "RatingPercent", "Rating tag used by Windows, value in percent" },
    { 0x828D, "CFARepeatPatternDim", nullptr },
    { 0x828E, "CFAPattern", nullptr },
    { 0x828F, "BatteryLevel", nullptr },
    { 0x8298, "Copyright", "Copyright holder" },
    { 0x829A, "ExposureTime", "Exposure time" },
    { 0x829D, "FNumber", "F number" },
    { 0x83BB, "IPTC/NAA", nullptr },
    { 0x8773, "InterColorProfile", "ICC profile data" },
    { 0x8822, "ExposureProgram", "Exposure program" },
    { 0x8824, "SpectralSensitivity", "Spectral sensitivity" },
    { 0x8827, "ISOSpeedRatings", "ISO speed rating" },
    { 0x8828, "OECF", "Optoelectric conversion factor" },
    { 0x9000, "ExifVersion", "Exif version" },
    { 0x9003, "DateTimeOriginal", "Date and time of original data generation" },
    { 0x9004, "DateTimeDigitized", "Date and time of digital data generation" },
    { 0x9101, "ComponentsConfiguration", "Meaning of each component" },
    { 0x9102, "CompressedBitsPerPixel", "Image compression mode" },
    { 0x9201, "ShutterSpeedValue", "Shutter speed" },
    { 0x9202, "ApertureValue", "Aperture" },
    { 0x9203, "BrightnessValue", "Brightness" },
    { 0x9204, "ExposureBiasValue", "Exposure bias" },
    { 0x9205, "MaxApertureValue", "Maximum lens aperture" },
    { 0x9206, "SubjectDistance", "Subject distance" },
    { 0x9207, "MeteringMode", "Metering mode" },
    { 0x9208, "LightSource", "Light source" },
    { 0x9209, "Flash", "Flash" },
    { 0x920A, "FocalLength", "Lens focal length" },
    { 0x9214, "SubjectArea", "Subject area" },
    { 0x927C, "MakerNote", "Manufacturer notes" },
    { 0x9286, "UserComment", "User comments" },
    { 0x9290, "SubSecTime", "DateTime subseconds" },
    { 0x9291, "SubSecTimeOriginal", "DateTimeOriginal subseconds" },
    { 0x9292, "SubSecTimeDigitized", "DateTimeDigitized subseconds" },
    { 0x9C9B, "XPTitle", "Title tag used by Windows, encoded in UCS2" },
    { 0x9C9C, "XPComment", "Comment tag used by Windows, encoded in UCS2" },
    { 0x9C9D, "XPAuthor", "Author tag used by Windows, encoded in UCS2" },
    { 0x9C9E, "XPKeywords", "Keywords tag used by Windows, encoded in UCS2" },
    { 0x9C9F, "XPSubject", "Subject tag used by Windows, encoded in UCS2" },
    { 0xA000, "FlashPixVersion", "Supported Flashpix version" },
    { 0xA001, "ColorSpace", "Color space information" },
    { 0xA002, "PixelXDimension", "Valid image width" },
    { 0xA003, "PixelYDimension", "Valid image height" },
    { 0xA004, "RelatedSoundFile", "Related audio file" },
    { 0xA20B, "FlashEnergy", "Flash energy" },
    { 0xA20C, "SpatialFrequencyResponse", "Spatial frequency response" },
    { 0xA20E, "FocalPlaneXResolution", "Focal plane X resolution" },
    { 0xA20F, "FocalPlaneYResolution", "Focal plane Y resolution" },
    { 0xA210, "FocalPlaneResolutionUnit", "Focal plane resolution unit" },
    { 0xA214, "SubjectLocation", "Subject location" },
    { 0xA215, "ExposureIndex", "Exposure index" },
    { 0xA217, "SensingMethod", "Sensing method" },
    { 0xA300, "FileSrc", "File source" },
    { 0xA301, "SceneType", "Scene type" },
    { 0xA302, "CFAPattern", "CFA pattern" },
    { 0xA401, "CustomRendered", "Custom image processing" },
    { 0xA402, "ExposureMode", "Exposure mode" },
    { 0xA403, "WhiteBalance", "White balance" },
    { 0xA404, "DigitalZoomRatio", "Digital zoom ratio" },
    { 0xA405, "FocalLengthIn35mmFilm", "Focal length in 35 mm film" },
    { 0xA406, "SceneCaptureType", "Scene capture type" },
    { 0xA407, "GainControl", "Gain control" },
    { 0xA408, "Contrast", "Contrast" },
    { 0xA409, "Saturation", "Saturation" },
    { 0xA40A, "Sharpness", "Sharpness" },
    { 0xA40B, "DeviceSettingDescription", "Device settings description" },
    { 0xA40C, "SubjectDistanceRange", "Subject distance range" },
    { 0xA420, "ImageUniqueID", "Unique image ID" },
    { 0xA430, "CameraOwnerName", "Camera owner name" },
    { 0xA431, "BodySerialNumber", "Body serial number" },
    { 0xA432, "LensSpecification", "Lens specification" },
    { 0xA433, "LensMake", "Lens make" },
    { 0xA434, "LensModel", "Lens model" },
    { 0xA435, "LensSerialNumber", "Lens serial number" },
};
const SMetaName c_MetaExifGpsNames[] = {
    { 0x0000, "GPSVersionID", "GPS tag version" },
    { 0x0001, "GPSLatitudeRef", "North or South Latitude" },
    { 0x0002, "GPSLatitude", "Latitude" },
    { 0x0003, "GPSLongitudeRef", "East or West Longitude" },
    { 0x0004, "GPSLongitude", "Longitude" },
    { 0x0005, "GPSAltitudeRef", "Altitude reference" },
    { 0x0006, "GPSAltitude", "Altitude" },
    { 0x0007, "GPSTimeStamp", "GPS time (atomic clock)" },
    { 0x0008, "GPSSatellites", "GPS satellites used for measurement" },
    { 0x0009, "GPSStatus", "GPS receiver status" },
    { 0x000A, "GPSMeasureMode", "GPS measurement mode" },
    { 0x000B, "GPSDOP", "Measurement precision" },
    { 0x000C, "GPSSpeedRef", "Speed unit" },
    { 0x000D, "GPSSpeed", "Speed of GPS receiver" },
    { 0x000E, "GPSTrackRef", "Reference for direction of movement" },
    { 0x000F, "GPSTrack", "Direction of movement" },
    { 0x0010, "GPSImgDirectionRef", "Reference for direction of image" },
    { 0x0011, "GPSImgDirection", "Direction of image" },
    { 0x0012, "GPSMapDatum", "Geodetic survey data used" },
    { 0x0013, "GPSDestLatitudeRef", "Reference for latitude of destination" },
    { 0x0014, "GPSDestLatitude", "Latitude of destination" },
    { 0x0015, "GPSDestLongitudeRef", "Reference for longitude of destination" },
    { 0x0016, "GPSDestLongitude", "Longitude of destination" },
    { 0x0017, "GPSDestBearingRef", "Reference for bearing of destination" },
    { 0x0018, "GPSDestBearing", "Bearing of destination" },
    { 0x0019, "GPSDestDistanceRef", "Reference for distance to destination" },
    { 0x001A, "GPSDestDistance", "Distance to destination" },
    { 0x001B, "GPSProcessingMethod", "Name of GPS processing method" },
    { 0x001C, "GPSAreaInformation", "Name of GPS area" },
    { 0x001D, "GPSDateStamp", "GPS date" },
    { 0x001E, "GPSDifferential", "GPS differential correction" },
};
const SMetaName c_MetaExifInteropNames[] = {
    { 0x0001, "InteroperabilityIndex", "Interoperability Identification" },
    { 0x0002, "InteroperabilityVersion", "Interoperability version" },
    { 0x1000, "RelatedImageFileFormat", "File format of image file" },
    { 0x1001, "RelatedImageWidth", "Image width" },
    { 0x1002, "RelatedImageLength", "Image height" },
};
const SMetaName c_MetaIptcNames[] = {
    { 0x0200, "ApplicationRecordVersion", "Application Record Version" },
    { 0x0203, "ObjectTypeReference", "Object Type Reference" },
    { 0x0204, "ObjectAttributeReference", "Object Attribute Reference" },
    { 0x0205, "ObjectName", "Title" },
    { 0x0207, "EditStatus", "Edit Status" },
    { 0x0208, "EditorialUpdate", "Editorial Update" },
    { 0x020A, "Urgency", "Urgency" },
    { 0x020C, "SubjectReference", "Subject Reference" },
    { 0x020F, "Category", "Category" },
    { 0x0214, "SupplementalCategories", "Supplemental Categories" },
    { 0x0216, "FixtureIdentifier", "Fixture Identifier" },
    { 0x0219, "Keywords", "Keywords" },
    { 0x021A, "ContentLocationCode", "Content Location Code" },
    { 0x021B, "ContentLocationName", "Content Location Name" },
    { 0x021E, "ReleaseDate", "Release Date" },
    { 0x0223, "ReleaseTime", "Release Time" },
    { 0x0225, "ExpirationDate", "Expiration Date" },
    { 0x0226, "ExpirationTime", "Expiration Time" },
    { 0x0228, "SpecialInstructions", "Instructions" },
    { 0x022A, "ActionAdvised", "Action Advised" },
    { 0x022D, "ReferenceService", "Reference Service" },
    { 0x022F, "ReferenceDate", "Reference Date" },
    { 0x0232, "ReferenceNumber", "Reference Number" },
    { 0x0237, "DateCreated", "Date Created" },
    { 0x023C, "TimeCreated", "Time Created" },
    { 0x023E, "DigitalCreationDate", "Digital Creation Date" },
    { 0x023F, "DigitalCreationTime", "Digital Creation Time" },
    { 0x0241, "OriginatingProgram", "Originating Program" },
    { 0x0246, "ProgramVersion", "Program Version" },
    { 0x024B, "ObjectCycle", "Object Cycle" },
    { 0x0250, "By-line", "Author" },
    { 0x0255, "By-lineTitle", "Author's Position" },
    { 0x025A, "City", "City" },
    { 0x025C, "SubLocation", "Sub-Location" },
    { 0x025F, "Province-State", "State/Province" },
    { 0x0264, "Country-PrimaryLocationCode", "Country Code" },
    { 0x0265, "Country-PrimaryLocationName", "Country Name" },
    { 0x0267, "OriginalTransmissionReference", "Transmission Reference" },
    { 0x0269, "Headline", "Headline" },
    { 0x026E, "Credit", "Credit" },
    { 0x0273, "Source", "Source" },
    { 0x0274, "CopyrightNotice", "Copyright Notice" },
    { 0x0276, "Contact", "Contact" },
    { 0x0278, "Caption-Abstract", "Caption" },
    { 0x027A, "Writer-Editor", "Caption Writer" },
    { 0x027D, "RasterizedCaption", "Rasterized Caption" },
    { 0x0282, "ImageType", "Image Type" },
    { 0x0283, "ImageOrientation", "Image Orientation" },
    { 0x0287, "LanguageIdentifier", "Language Identifier" },
    { 0x0296, "AudioType", "Audio Type" },
    { 0x0297, "AudioSamplingRate", "Audio Sampling Rate" },
    { 0x0298, "AudioSamplingResolution", "Audio Sampling Resolution" },
    { 0x0299, "AudioDuration", "Audio Duration" },
    { 0x029A, "AudioOutcue", "Audio Outcue" },
    { 0x02B8, "JobID", "Job ID" },
    { 0x02B9, "MasterDocumentID", "Master Document ID" },
    { 0x02BA, "ShortDocumentID", "Short Document ID" },
    { 0x02BB, "UniqueDocumentID", "Unique Document ID" },
    { 0x02BC, "OwnerID", "Owner ID" },
    { 0x02C8, "ObjectPreviewFileFormat", "Object Preview File Format" },
    { 0x02C9, "ObjectPreviewFileVersion", "Object Preview File Version" },
    { 0x02CA, "ObjectPreviewData", "Audio Outcue" },
    { 0x02DD, "Prefs", "PhotoMechanic preferences" },
    { 0x02E1, "ClassifyState", "Classify State" },
    { 0x02E4, "SimilarityIndex", "Similarity Index" },
    { 0x02E6, "DocumentNotes", "Document Notes" },
    { 0x02E7, "DocumentHistory", "Document History" },
    { 0x02E8, "ExifCameraInfo", "Exif Camera Info" },
};

template <size_t N>
const SMetaName* MetaLookup(const SMetaName (&table)[N], unsigned id)
{
    const auto it = std::lower_bound(std::begin(table), std::end(table), id,
                                     [](const SMetaName& entry, unsigned value) { return entry.id < value; });
    return it != std::end(table) && it->id == id ? it : nullptr;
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
               DWORD count, DWORD length, const void* value, const char* description = nullptr)
{
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    FreeImage_SetTagKey(tag, key.c_str());
    if (description)
        FreeImage_SetTagDescription(tag, description);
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

// The first directory's tags that describe a TIFF's own pixels (and its
// orientation, which FreeImage's TIFF loader does not report): not metadata.
bool MetaTiffStructureTag(unsigned id)
{
    static const unsigned c_Structure[] = { 0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108,
                                            0x0109, 0x010A, 0x0111, 0x0112, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119,
                                            0x011A, 0x011B, 0x011C, 0x0120, 0x0121, 0x0122, 0x0123, 0x0124, 0x0125,
                                            0x0128, 0x0129, 0x012C, 0x013D, 0x0140, 0x0141, 0x0142, 0x0143, 0x0144,
                                            0x0145, 0x0152, 0x0153, 0x0154, 0x0155, 0x0211, 0x0212, 0x0214, 0x02BC,
                                            0x83BB, 0x8649, 0x8773 };
    return std::binary_search(std::begin(c_Structure), std::end(c_Structure), id);
}

// FreeImage's TIFF loader gives rationals in lowest terms (28/10 as 14/5).
void MetaReduceRationals(Exiv2::byte* data, size_t count, bool isSigned)
{
    for (size_t i = 0; i < count; ++i) {
        uint32_t pair[2];
        std::memcpy(pair, data + 8 * i, sizeof(pair));
        if (isSigned) {
            const int64_t n = int32_t(pair[0]), d = int32_t(pair[1]);
            const int64_t g = std::gcd(n, d);
            if (g > 1) {
                pair[0] = uint32_t(int32_t(n / g));
                pair[1] = uint32_t(int32_t(d / g));
            }
        } else {
            const uint32_t g = std::gcd(pair[0], pair[1]);
            if (g > 1) {
                pair[0] /= g;
                pair[1] /= g;
            }
        }
        std::memcpy(data + 8 * i, pair, sizeof(pair));
    }
}

// tiff: the rules of FreeImage's TIFF loader (only tags its tables name, no
// pixel-structure tags, the maker note left whole).
void MetaAttachExif(const Exiv2::ExifData& exif, Exiv2::ByteOrder fileOrder, bool tiff, FIBITMAP* bitmap)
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
    const bool makerNoteOwnDirectory = hasMakerNote && !tiff && MetaMakerNoteKnown(makerNote, make);
    std::vector<Exiv2::byte> value;
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        const unsigned id = datum.tag();
        FREE_IMAGE_MDMODEL model;
        const SMetaName* known = nullptr;
        std::string key;
        if (group == "Image") {
            if (id == 0x8769 || id == 0x8825) // the sub-directories, not tags of their own
                continue;
            if (tiff && MetaTiffStructureTag(id))
                continue;
            model = FIMD_EXIF_MAIN;
            known = MetaLookup(c_MetaExifMainNames, id);
        } else if (group == "Photo") {
            if (id == 0xA005 || (id == 0x927C && makerNoteOwnDirectory))
                continue;
            model = FIMD_EXIF_EXIF;
            known = MetaLookup(c_MetaExifExifNames, id);
        } else if (group == "GPSInfo") {
            model = FIMD_EXIF_GPS;
            known = MetaLookup(c_MetaExifGpsNames, id);
        } else if (group == "Iop") {
            model = FIMD_EXIF_INTEROP;
            known = MetaLookup(c_MetaExifInteropNames, id);
        } else if (makerNoteOwnDirectory && Exiv2::ExifTags::isMakerGroup(group)) {
            // maker-note tags under exiv2's names
            model = FIMD_EXIF_MAKERNOTE;
            key = datum.tagName();
        } else {
            continue; // the thumbnail's directory, exiv2's own entries
        }
        if (known)
            key = known->name;
        else if (tiff)
            continue;
        else if (key.empty() || key.compare(0, 2, "0x") == 0)
            key = MetaDefaultKey(id);
        const unsigned type = datum.typeId();
        const unsigned width = MetaTypeWidth(type);
        const long size = datum.size();
        if (width == 0 || size <= 0 || size % width != 0)
            continue;
        value.assign(size_t(size), 0);
        // FreeImage keeps numbers in the machine's order, floating-point values
        // and bytes as the file holds them.
        datum.copy(value.data(), type == 11 || type == 12 ? fileOrder : Exiv2::littleEndian);
        if (tiff && (type == 5 || type == 10))
            MetaReduceRationals(value.data(), size_t(size) / 8, type == 10);
        MetaStore(bitmap, model, key, WORD(id), FREE_IMAGE_MDTYPE(type), DWORD(size / width), DWORD(size),
                  value.data(), known ? known->description : nullptr);
    }
}

void MetaAttachIptc(const Exiv2::IptcData& iptc, FIBITMAP* bitmap)
{
    std::string keywords, categories;
    std::vector<Exiv2::byte> value;
    // FreeImage's reader reuses one tag: a tag it does not know keeps the
    // description of the last one it knew.
    const char* description = nullptr;
    for (const Exiv2::Iptcdatum& datum : iptc) {
        if (datum.record() != 2)
            continue;
        const WORD id = WORD((datum.record() << 8) | (datum.tag() & 0xFF));
        const long size = datum.size();
        if (size <= 0 || size > 0xFFFF)
            continue;
        value.assign(size_t(size) + 1, 0);
        datum.copy(value.data(), Exiv2::bigEndian);
        if (id == 0x0219 || id == 0x0214) {
            // keywords and supplemental categories: one tag, joined by ';'
            std::string& joined = id == 0x0219 ? keywords : categories;
            if (!joined.empty())
                joined += ';';
            joined += reinterpret_cast<const char*>(value.data());
            continue;
        }
        const SMetaName* known = MetaLookup(c_MetaIptcNames, id);
        if (known && known->description)
            description = known->description;
        const std::string key = known ? std::string(known->name) : MetaDefaultKey(id);
        if (id == 0x0200) {
            // the record version, a number
            const short version = short(size >= 2 ? (value[0] << 8) | value[1] : value[0] << 8);
            MetaStore(bitmap, FIMD_IPTC, key, id, FIDT_SSHORT, 1, DWORD(size), &version, description);
            continue;
        }
        MetaStore(bitmap, FIMD_IPTC, key, id, FIDT_ASCII, DWORD(size), DWORD(size), value.data(), description);
    }
    for (const auto& [id, joined] : { std::pair<WORD, const std::string&>(0x0219, keywords),
                                      std::pair<WORD, const std::string&>(0x0214, categories) })
        if (!joined.empty()) {
            const SMetaName* known = MetaLookup(c_MetaIptcNames, id);
            MetaStore(bitmap, FIMD_IPTC, known->name, id, FIDT_ASCII, DWORD(joined.size()), DWORD(joined.size()),
                      joined.c_str(), known->description);
        }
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
            MetaAttachExif(exif, image->byteOrder(), image->imageType() == Exiv2::ImageType::tiff, bitmap);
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
