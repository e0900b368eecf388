#include "model/image_decode.h"
#include "model/image_metadata_names.h"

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

struct SMetaTable
{
    const SMetaName* names = nullptr;
    size_t count = 0;
};

template <size_t N>
constexpr SMetaTable MetaTableOf(const SMetaName (&table)[N])
{
    return { table, N };
}

const SMetaName* MetaLookup(const SMetaTable& table, unsigned id)
{
    const SMetaName* end = table.names + table.count;
    const SMetaName* it = std::lower_bound(table.names, end, id,
                                           [](const SMetaName& entry, unsigned value) { return entry.id < value; });
    return it != end && it->id == id ? it : nullptr;
}

template <size_t N>
const SMetaName* MetaLookup(const SMetaName (&table)[N], unsigned id)
{
    return MetaLookup(MetaTableOf(table), id);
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

// How FreeImage reads a maker note: as a directory of its own (by the note's
// header and the camera's make), or as one opaque "MakerNote" tag (eWhole).
enum class EMetaMaker {
    eWhole,
    eSilent, // read, but FreeImage names none of its tags
    eCanon,
    eNikonType1,
    eNikonType2,
    eNikonType3,
    eOlympus,
    eSony,
    eFujifilm,
    ePanasonic,
    ePentax,
    eAsahi,
    eMinolta,
    eCasioType1,
    eCasioType2,
    eKyocera,
    eSigma
};

EMetaMaker MetaMakerNoteKind(const std::string& note, const std::string& make)
{
    if (MetaStartsWith(note, "OLYMP\x00\x01", 7) || MetaStartsWith(note, "OLYMP\x00\x02", 7) ||
        MetaStartsWith(note, "EPSON", 5) || MetaStartsWith(note, "AGFA", 4))
        return EMetaMaker::eOlympus;
    if (MetaStartsWith(note, "OLYMPUS\x00\x49\x49\x03\x00", 12))
        return EMetaMaker::eWhole;
    if (MetaStartsWith(note, "Nikon", 5)) {
        if (note.size() > 6 && note[6] == 1)
            return EMetaMaker::eNikonType1;
        if (note.size() > 6 && note[6] == 2)
            return EMetaMaker::eNikonType3;
        return EMetaMaker::eWhole;
    }
    if (MetaNoCaseStartsWith(make, "NIKON"))
        return EMetaMaker::eNikonType2;
    if (MetaNoCaseStartsWith(make, "Canon"))
        return EMetaMaker::eCanon;
    if (MetaNoCaseStartsWith(make, "Casio"))
        return MetaStartsWith(note, "QVC\x00\x00\x00", 6) ? EMetaMaker::eCasioType2 : EMetaMaker::eCasioType1;
    if (MetaStartsWith(note, "FUJIFILM", 8) || MetaNoCaseStartsWith(make, "Fujifilm"))
        return EMetaMaker::eFujifilm;
    if (MetaStartsWith(note, "KYOCERA            \x00\x00\x00", 22))
        return EMetaMaker::eKyocera;
    if (MetaNoCaseStartsWith(make, "Minolta"))
        return EMetaMaker::eMinolta;
    if (MetaStartsWith(note, "Panasonic\x00\x00\x00", 12))
        return EMetaMaker::ePanasonic;
    if (MetaNoCaseStartsWith(make, "LEICA"))
        return EMetaMaker::eWhole;
    if (MetaNoCaseStartsWith(make, "Pentax") || MetaNoCaseStartsWith(make, "Asahi"))
        return MetaStartsWith(note, "AOC\x00", 4) ? EMetaMaker::ePentax : EMetaMaker::eAsahi;
    if (MetaStartsWith(note, "SONY CAM \x00\x00\x00", 12) || MetaStartsWith(note, "SONY DSC \x00\x00\x00", 12))
        return EMetaMaker::eSony;
    if (MetaStartsWith(note, "SIGMA\x00\x00\x00", 8) || MetaStartsWith(note, "FOVEON\x00\x00", 8))
        return EMetaMaker::eSigma;
    if (MetaNoCaseStartsWith(make, "Apple") && MetaStartsWith(note, "Apple iOS", 9))
        return EMetaMaker::eSilent;
    return EMetaMaker::eWhole;
}

SMetaTable MetaMakerTable(EMetaMaker kind)
{
    switch (kind) {
    case EMetaMaker::eCanon:
        return MetaTableOf(c_MetaMakerCanonNames);
    case EMetaMaker::eNikonType1:
        return MetaTableOf(c_MetaMakerNikonType1Names);
    case EMetaMaker::eNikonType2:
        return MetaTableOf(c_MetaMakerNikonType2Names);
    case EMetaMaker::eNikonType3:
        return MetaTableOf(c_MetaMakerNikonType3Names);
    case EMetaMaker::eOlympus:
        return MetaTableOf(c_MetaMakerOlympusNames);
    case EMetaMaker::eSony:
        return MetaTableOf(c_MetaMakerSonyNames);
    case EMetaMaker::eFujifilm:
        return MetaTableOf(c_MetaMakerFujifilmNames);
    case EMetaMaker::ePanasonic:
        return MetaTableOf(c_MetaMakerPanasonicNames);
    case EMetaMaker::ePentax:
        return MetaTableOf(c_MetaMakerPentaxNames);
    case EMetaMaker::eAsahi:
        return MetaTableOf(c_MetaMakerAsahiNames);
    case EMetaMaker::eMinolta:
        return MetaTableOf(c_MetaMakerMinoltaNames);
    case EMetaMaker::eCasioType1:
        return MetaTableOf(c_MetaMakerCasioType1Names);
    case EMetaMaker::eCasioType2:
        return MetaTableOf(c_MetaMakerCasioType2Names);
    case EMetaMaker::eKyocera:
        return MetaTableOf(c_MetaMakerKyoceraNames);
    case EMetaMaker::eSigma:
        return MetaTableOf(c_MetaMakerSigmaFoveonNames);
    default:
        return {};
    }
}

// exiv2's groups of a maker note's own directory (its sub-structures are
// groups of their own, which FreeImage does not take apart).
bool MetaMakerMainGroup(const std::string& group)
{
    static const char* const c_Main[] = { "Canon", "Nikon1",    "Nikon2",  "Nikon3", "Olympus", "Sony1",
                                          "Sony2", "Fujifilm", "Panasonic", "Pentax", "Minolta", "Casio",
                                          "Casio2", "Sigma" };
    return std::find(std::begin(c_Main), std::end(c_Main), group) != std::end(c_Main);
}

// FreeImage splits these Canon arrays of numbers into one tag per element:
// the array's tag, the ids of its elements, the first element kept, and
// exiv2's group of the same array where exiv2 splits it too.
struct SMetaCanonArray
{
    unsigned tag;
    unsigned base;
    unsigned first;
    const char* group;
};

const SMetaCanonArray c_MetaCanonArrays[] = { { 0x0001, 0xC100, 1, "CanonCs" }, { 0x0002, 0xC200, 0, "" },
                                              { 0x0004, 0xC400, 1, "CanonSi" }, { 0x0012, 0x1200, 0, "CanonPi" },
                                              { 0x00A0, 0xCA00, 1, "CanonPr" }, { 0x00E0, 0xCE00, 1, "" } };

// A Canon array FreeImage splits: its elements as FreeImage stores them (one
// number each, ids from the array's base). True when the datum was one.
bool MetaAttachCanonArray(const Exiv2::Exifdatum& datum, const std::string& group, const SMetaTable& table,
                          FIBITMAP* bitmap)
{
    auto store = [&](unsigned elementId, long element) {
        const WORD value = WORD(datum.toLong(element));
        const SMetaName* known = MetaLookup(table, elementId);
        MetaStore(bitmap, FIMD_EXIF_MAKERNOTE, known ? std::string(known->name) : MetaDefaultKey(elementId),
                  WORD(elementId), FIDT_SHORT, 1, 2, &value, known ? known->description : nullptr);
    };
    const unsigned id = datum.tag();
    const bool numbers = datum.typeId() == Exiv2::unsignedShort || datum.typeId() == Exiv2::signedShort;
    for (const SMetaCanonArray& array : c_MetaCanonArrays) {
        if (group == "Canon" && id == array.tag) {
            // the whole array, as exiv2 keeps it
            for (long i = array.first; numbers && i < datum.count(); ++i)
                store(array.base + unsigned(i), i);
            return true;
        }
        if (*array.group && group == array.group) {
            // one element, as exiv2 splits the array
            if (numbers && id >= array.first)
                store(array.base + id, 0);
            return true;
        }
    }
    return false;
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
    const EMetaMaker maker = hasMakerNote && !tiff ? MetaMakerNoteKind(makerNote, make) : EMetaMaker::eWhole;
    const bool makerNoteOwnDirectory = maker != EMetaMaker::eWhole;
    const SMetaTable makerTable = MetaMakerTable(maker);
    std::vector<Exiv2::byte> value;
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        const unsigned id = datum.tag();
        FREE_IMAGE_MDMODEL model;
        const SMetaName* known = nullptr;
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
        } else if (makerTable.names && Exiv2::ExifTags::isMakerGroup(group)) {
            model = FIMD_EXIF_MAKERNOTE;
            if (maker == EMetaMaker::eCanon && MetaAttachCanonArray(datum, group, makerTable, bitmap))
                continue;
            if (!MetaMakerMainGroup(group))
                continue;
            known = MetaLookup(makerTable, id);
        } else {
            continue; // the thumbnail's directory, exiv2's own entries
        }
        if (!known && tiff)
            continue;
        const bool exivNames = known && !known->name;
        const std::string key = exivNames ? datum.tagName() : known ? std::string(known->name) : MetaDefaultKey(id);
        const std::string exivLabel = exivNames ? datum.tagLabel() : std::string();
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
                  value.data(), exivNames ? exivLabel.c_str() : known ? known->description : nullptr);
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
        const bool tiff = image->imageType() == Exiv2::ImageType::tiff;
        // EXIF and IPTC of JPEG and TIFF only: FreeImage gave none for other
        // containers, and an orientation tag now found in a PNG or WebP would
        // turn pictures that always loaded upright.
        const Exiv2::ExifData& exif = image->exifData();
        if (!exif.empty() && (jpeg || tiff))
            MetaAttachExif(exif, image->byteOrder(), tiff, bitmap);
        const Exiv2::IptcData& iptc = image->iptcData();
        if (!iptc.empty() && (jpeg || tiff))
            MetaAttachIptc(iptc, bitmap);
        if (!jpeg) {
            // TIFF: the packet's tag as it is (FreeImage's id is the tag's);
            // other containers: the packet exiv2 found (id 0)
            std::string xmp = image->xmpPacket();
            WORD id = 0;
            if (tiff) {
                id = 0x02BC;
                const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.XMLPacket"));
                if (tag != exif.end() && tag->size() > 0) {
                    xmp.assign(size_t(tag->size()), '\0');
                    tag->copy(reinterpret_cast<Exiv2::byte*>(xmp.data()), Exiv2::littleEndian);
                }
            }
            if (!xmp.empty() && xmp.size() < 0xFFFFFFFFu)
                MetaStore(bitmap, FIMD_XMP, "XMLPacket", id, FIDT_ASCII, DWORD(xmp.size()), DWORD(xmp.size()),
                          xmp.data());
        }
    } catch (...) {
        // unreadable metadata is left out; the pixels still load
    }
}

} // namespace ImageDecode

#pragma GCC diagnostic pop
