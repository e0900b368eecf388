/*
 * Recognises an image format by its leading bytes, then walks that format's headers with one
 * parser and notes where its sizes and boundaries lie. The parsers share the input bytes and one
 * growing layout: they read numbers through Get, which yields zeros past the end, and report
 * through Size, TextSize and Cut, which drop places outside the data. Container formats reuse
 * other parsers: an icon entry goes to Png or Bmp, a JP2 box to J2k. Read sorts the cuts and
 * removes duplicates at the end, so the parsers may report them in whatever order they meet them.
 */
#pragma once
// Where the sizes and the boundaries of an image file are: the size fields
// of its headers (width, height, rows per strip, tile size, section and
// chunk lengths) and the offsets where one structure ends and the next
// begins (strips, tiles, rows, chunks, segments, directories). Read from a
// valid file of the hostile-image table; the mutator multiplies or shrinks a
// size while the data stays, and cuts the file at a boundary.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace TestSupport {

// One size field, in one of two forms. A binary field has bytes above 0 and may be narrowed to
// some of its bits; a text field has bytes 0 and gives its number of digits in length.
struct SHostileSize
{
    // Counted from the start of the whole file, also for a PNG or bitmap nested in an icon.
    qsizetype at = 0;
    int bytes = 0;      // 1 to 4 (up to 8 for a byte count); 0: decimal text of `length` characters
    // True when the most significant byte comes first; it has no meaning for a text field.
    bool big = false;
    QString name;
    int length = 0;     // of a text field
    int bits = 0;       // a bit field of the bytes (0: all of them) ...
    int shift = 0;      // ... starting at this bit
};

// A place where the data can be cut. Since at is the offset of the first byte after the boundary,
// it is also the number of bytes that stay.
struct SHostileCut
{
    qsizetype at = 0;
    QString name;
};

// The result for one file. Names in both lists are labels built while parsing, such as "strip 0
// middle".
struct SHostileLayout
{
    // In the order found, without removal of duplicates: two entries may share one offset and
    // differ only in shift, as the width and height of a VP8L image do.
    std::vector<SHostileSize> sizes;
    // In rising order of at, with no offset twice, once Read has returned.
    std::vector<SHostileCut> cuts;
};

// Reads an unsigned number of up to 8 bytes. The bytes 01 02 give 258 with big set and 513
// without. Bytes past the end count as zero, but the others keep their place: a big-endian read of
// 4 bytes that finds only 01 02 gives 0x01020000.
inline uint64_t HostileLayoutGet(const QByteArray& d, qsizetype at, int bytes, bool big)
{
    uint64_t v = 0;
    // The loop checks the upper end only, so a negative offset has to be turned away here.
    if (at < 0)
        return 0;
    // The cast to uint8_t comes first because char may be signed: without it a byte such as 0xff
    // would spread ones over the higher bits.
    for (int i = 0; i < bytes && at + i < d.size(); ++i)
        v |= uint64_t(uint8_t(d[at + i])) << (8 * (big ? bytes - 1 - i : i));
    return v;
}

// Meant for one call of Read: the layout is a member that is only appended to, so a second call
// would list the sizes twice.
class CHostileLayoutReader
{
public:
    explicit CHostileLayoutReader(const QByteArray& d) : m_D(d) {}

    // Picks the first parser whose signature fits. The order matters at the end of the chain: PCX
    // and PICT are told by a few bytes and a minimum size, and TGA has no signature at its start,
    // so whatever is longer than 18 bytes and matched nothing else goes to Tga. Shorter unknown
    // data gives an empty layout.
    SHostileLayout Read()
    {
        // A signature with a zero byte inside is built with its length, since a plain C string
        // would end at the zero.
        const QByteArray& d = m_D;
        if (d.startsWith("II*\0") || d.startsWith(QByteArray("MM\0*", 4)))
            Tiff(0);
        else if (d.startsWith("\x89PNG\r\n\x1a\n"))
            Png(0, "");
        else if (d.startsWith("\xff\xd8"))
            Jpeg(0);
        else if (d.startsWith("BM"))
            Bmp(0, true);
        else if (d.startsWith("DDS "))
            Dds();
        else if (d.startsWith("8BPS"))
            Psd();
        else if (d.startsWith("GIF8"))
            Gif();
        else if (d.startsWith("\x01\xda"))
            Sgi();
        else if (d.startsWith("\x59\xa6\x6a\x95"))
            Ras();
        else if (d.startsWith(QByteArray("\0\0\1\0", 4)))
            Ico();
        else if (d.startsWith("\x76\x2f\x31\x01"))
            Exr();
        else if (d.startsWith("RIFF") && d.mid(8, 4) == "WEBP")
            Webp();
        else if (d.startsWith(QByteArray("\xff\x4f\xff\x51", 4)))
            J2k(0);
        else if (d.mid(4, 8) == QByteArray("jP  \r\n\x87\n", 8))
            Jp2();
        else if (d.startsWith("#?RADIANCE") || d.startsWith("#?RGBE"))
            Hdr();
        else if (d.startsWith("P5") || d.startsWith("P6") || d.startsWith("PF") || d.startsWith("Pf"))
            Pnm();
        else if (d.startsWith("/* XPM */"))
            Xpm();
        else if (d.size() > 128 && uint8_t(d[0]) == 0x0a && uint8_t(d[2]) == 1)
            Pcx();
        else if (d.size() > 530 && HostileLayoutGet(d, 522, 2, true) == 0x0011)
            Pict();
        else if (d.size() > 18)
            Tga();
        // in order, each place once
        std::sort(m_Layout.cuts.begin(), m_Layout.cuts.end(),
                  [](const SHostileCut& a, const SHostileCut& b) { return a.at < b.at; });
        // Several names can fall on one place: a PNG chunk without data has its data start, middle
        // and data end at the same offset. One of them is kept, and which one is not fixed, since
        // std::sort does not keep the order of equal elements.
        m_Layout.cuts.erase(std::unique(m_Layout.cuts.begin(), m_Layout.cuts.end(),
                                        [](const SHostileCut& a, const SHostileCut& b) { return a.at == b.at; }),
                            m_Layout.cuts.end());
        return m_Layout;
    }

private:
    uint64_t Get(qsizetype at, int bytes, bool big) const { return HostileLayoutGet(m_D, at, bytes, big); }
    // True when the whole range lies inside the data. A range of 0 bytes may start right at the
    // end, which lets an empty chunk pass.
    bool In(qsizetype at, qsizetype bytes = 1) const { return at >= 0 && bytes >= 0 && at + bytes <= m_D.size(); }

    // Records a binary field only if all of its bytes are present, so a parser can name fields by
    // fixed offsets without testing the file's length first.
    void Size(qsizetype at, int bytes, bool big, const QString& name, int bits = 0, int shift = 0)
    {
        if (In(at, bytes))
            m_Layout.sizes.push_back({ at, bytes, big, name, 0, bits, shift });
    }
    // A decimal number in the text from at.
    void TextSize(qsizetype at, const QString& name)
    {
        // Counts the digits, so that "640 480" read from its start gives length 3. Where no digit
        // stands at the offset, nothing is recorded.
        int length = 0;
        while (In(at + length) && m_D[at + length] >= '0' && m_D[at + length] <= '9')
            ++length;
        if (length > 0)
            m_Layout.sizes.push_back({ at, 0, false, name, length, 0, 0 });
    }
    // Offsets 0 and the file's size are left out, as a cut there would keep nothing or everything.
    // Parsers rely on this check and pass offsets computed straight from header values.
    void Cut(qsizetype at, const QString& name)
    {
        if (at > 0 && at < m_D.size())
            m_Layout.cuts.push_back({ at, name });
    }
    // Row ends of rows bytes long from start (at most 256 of them).
    void Rows(qsizetype start, qsizetype rowBytes, qsizetype rows, const QString& what)
    {
        // A width of zero in the header would otherwise put every row end at the same place.
        if (rowBytes <= 0)
            return;
        // With start 54 and rows of 12 bytes, row 0 ends at 66 and row 1 at 78. The limit keeps
        // the list short for tall images.
        for (qsizetype y = 0; y < std::min<qsizetype>(rows, 256); ++y)
            Cut(start + (y + 1) * rowBytes, QStringLiteral("%1 %2 end").arg(what).arg(y));
    }

    // Walks the directories through a queue: it starts with the one named in the header and adds
    // sub-directories and the following directory as it meets them. Offsets in the file count from
    // base.
    void Tiff(qsizetype base)
    {
        const bool big = m_D[base] == 'M';
        // Bytes per value, indexed by the type number of an entry. Unknown types count as 0 bytes,
        // so their total is 0 and no end of values is noted.
        static const int c_TypeBytes[] = { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4 };
        std::vector<qsizetype> queue = { qsizetype(Get(base + 4, 4, big)) };
        // Directories may point back to one another, so each position is walked once; the loop
        // also stops after 8 queue entries, skipped ones included.
        std::set<qsizetype> seen;
        for (size_t q = 0; q < queue.size() && q < 8; ++q) {
            const qsizetype ifd = base + queue[q];
            // Offsets below 8 would lie in the file header. This also drops the 0 that marks the
            // end of the directory chain.
            if (queue[q] < 8 || !In(ifd, 2) || !seen.insert(ifd).second)
                continue;
            const int entries = int(Get(ifd, 2, big));
            // A directory is a 2-byte entry count, 12 bytes an entry and a 4-byte offset of the
            // next directory. At offset 8 with 10 entries, the entries end at 130 and the
            // directory at 134.
            const qsizetype end = ifd + 2 + 12 * qsizetype(entries);
            if (!In(end, 4))
                continue;
            const QString dir = QStringLiteral("directory %1").arg(q);
            Cut(ifd, dir + QStringLiteral(" start"));
            Cut(end, dir + QStringLiteral(" entries end"));
            Cut(end + 4, dir + QStringLiteral(" end"));
            std::vector<uint64_t> offsets, counts;
            bool tiles = false;
            for (int e = 0; e < entries; ++e) {
                const qsizetype entry = ifd + 2 + 12 * qsizetype(e);
                const int tag = int(Get(entry, 2, big));
                const int type = int(Get(entry + 2, 2, big));
                const uint64_t count = Get(entry + 4, 4, big);
                const int typeBytes = type >= 0 && type < 14 ? c_TypeBytes[type] : 0;
                const uint64_t total = uint64_t(typeBytes) * count;
                // Values of at most 4 bytes in total stand in the entry itself, larger ones
                // elsewhere with their offset in the entry. One 2-byte value is read at entry + 8,
                // while three of them (6 bytes) are read through the offset.
                const qsizetype values = total <= 4 ? entry + 8 : base + qsizetype(Get(entry + 8, 4, big));
                if (total > 4 && total < (1u << 20) && In(values, qsizetype(total)))
                    Cut(values + qsizetype(total), QStringLiteral("tag %1 values end").arg(tag));
                const bool integer = type == 3 || type == 4;
                const char* name = tag == 256 ? "ImageWidth" : tag == 257 ? "ImageLength" : tag == 278 ? "RowsPerStrip"
                                 : tag == 322 ? "TileWidth" : tag == 323 ? "TileLength"
                                 : tag == 279 ? "StripByteCounts" : tag == 325 ? "TileByteCounts" : nullptr;
                // A single integer value takes at most 4 bytes, so it is sure to be in the entry
                // itself. Lists of byte counts are handled further down.
                if (name && integer && count == 1)
                    Size(entry + 8, typeBytes, big, QLatin1String(name));
                // These entries hold offsets of further directories; only the first offset of each
                // is followed.
                if ((tag == 34665 || tag == 330) && count >= 1 && (type == 4 || type == 13))
                    queue.push_back(qsizetype(Get(values, 4, big)));
                if ((tag == 273 || tag == 324 || tag == 279 || tag == 325) && integer && In(values, qsizetype(total))) {
                    // Offsets and byte counts come from separate entries, in either order, so they
                    // are gathered here and paired after the last entry.
                    std::vector<uint64_t>& list = tag == 273 || tag == 324 ? offsets : counts;
                    tiles = tiles || tag == 324;
                    for (uint64_t k = 0; k < std::min<uint64_t>(count, 256); ++k)
                        list.push_back(Get(values + qsizetype(k) * typeBytes, typeBytes, big));
                    // the byte count of the last unit: a size too
                    if ((tag == 279 || tag == 325) && count > 1 && count <= 256)
                        Size(values + qsizetype(count - 1) * typeBytes, typeBytes, big,
                             QLatin1String(name) + QStringLiteral("[%1]").arg(count - 1));
                }
            }
            const QString unit = tiles ? QStringLiteral("tile") : QStringLiteral("strip");
            // The two lists can differ in length, so only complete pairs are used. An offset of
            // 100 with a count of 50 gives cuts at 100, 125 and 150.
            for (size_t k = 0; k < std::min(offsets.size(), counts.size()); ++k) {
                Cut(base + qsizetype(offsets[k]), QStringLiteral("%1 %2 start").arg(unit).arg(k));
                Cut(base + qsizetype(offsets[k] + counts[k] / 2), QStringLiteral("%1 %2 middle").arg(unit).arg(k));
                Cut(base + qsizetype(offsets[k] + counts[k]), QStringLiteral("%1 %2 end").arg(unit).arg(k));
            }
            // The next directory's offset stands right after the entries. It is queued behind the
            // sub-directories found above.
            queue.push_back(qsizetype(Get(end, 4, big)));
        }
    }

    // The text in goes before each name, so that a PNG inside an icon can be told by its entry; it
    // is empty for a plain PNG file.
    void Png(qsizetype base, const QString& in)
    {
        // Skips the 8-byte signature. A chunk needs at least 12 bytes: length, type and checksum,
        // with the data between type and checksum.
        for (qsizetype pos = base + 8; In(pos, 12);) {
            const qsizetype length = qsizetype(Get(pos, 4, true));
            const QString type = QString::fromLatin1(m_D.mid(pos + 4, 4));
            // A chunk whose data runs past the end gives no place to go on from, so the walk
            // stops.
            if (!In(pos + 8, length))
                break;
            // The header chunk gives its width and height as sizes, the other chunks their length
            // field. With IHDR at 8 and length 13, width is at 16, height at 20, and the chunk's
            // data ends at 29 and the chunk at 33.
            if (type == QLatin1String("IHDR")) {
                Size(pos + 8, 4, true, in + QStringLiteral("IHDR width"));
                Size(pos + 12, 4, true, in + QStringLiteral("IHDR height"));
            } else {
                Size(pos, 4, true, in + type + QStringLiteral(" length"));
            }
            Cut(pos + 8, in + type + QStringLiteral(" data start"));
            Cut(pos + 8 + length / 2, in + type + QStringLiteral(" middle"));
            Cut(pos + 8 + length, in + type + QStringLiteral(" data end"));
            Cut(pos + 12 + length, in + type + QStringLiteral(" end"));
            pos += 12 + length;
        }
    }

    // Goes from marker to marker by their lengths, except after a scan header, where the
    // compressed data has no length and is searched byte by byte.
    void Jpeg(qsizetype pos)
    {
        pos += 2;
        while (In(pos, 4) && uint8_t(m_D[pos]) == 0xff) {
            const int marker = uint8_t(m_D[pos + 1]);
            if (marker == 0xd9) {
                Cut(pos, QStringLiteral("end of image"));
                break;
            }
            // The length counts its own two bytes but not the marker's two: a segment at 2 with
            // length 16 ends at 20. Even a length of 0 moves on by 2, so the walk cannot stand
            // still.
            const qsizetype length = qsizetype(Get(pos + 2, 2, true));
            const qsizetype end = pos + 2 + length;
            const QString name = QStringLiteral("marker %1").arg(marker, 2, 16);
            // These markers start a frame header; 0xc4, 0xc8 and 0xcc lie in the same range but do
            // not. Height follows the marker, the length and one byte of sample precision, hence
            // pos + 5.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
                Size(pos + 5, 2, true, QStringLiteral("frame height"));
                Size(pos + 7, 2, true, QStringLiteral("frame width"));
            }
            if (marker == 0xdd)
                Size(pos + 4, 2, true, QStringLiteral("restart interval"));
            Cut(pos, name + QStringLiteral(" start"));
            Cut(end, name + QStringLiteral(" end"));
            pos = end;
            if (marker != 0xda)
                continue;
            // the scan's data, its restart markers, up to the next marker
            qsizetype p = end;
            int restarts = 0;
            while (In(p, 2)) {
                // Inside a scan, 0xff followed by 0 is an ordinary data byte, so it does not end
                // the search. Restart markers 0xd0 to 0xd7 belong to the scan; another marker ends
                // it.
                if (uint8_t(m_D[p]) == 0xff && uint8_t(m_D[p + 1]) != 0) {
                    const int next = uint8_t(m_D[p + 1]);
                    if (next < 0xd0 || next > 0xd7)
                        break;
                    Cut(p, QStringLiteral("restart %1").arg(restarts++));
                    p += 2;
                    continue;
                }
                ++p;
            }
            Cut(end + (p - end) / 2, QStringLiteral("scan middle"));
            Cut(p - 1, QStringLiteral("scan end - 1"));
            // The outer loop goes on at the marker that ended the scan, so files with several
            // scans are covered as well.
            pos = p;
        }
    }

    // Handles a bitmap file, and with fileHeader false the bitmap of an icon, which starts at the
    // info header and has a second set of rows for its mask.
    void Bmp(qsizetype base, bool fileHeader)
    {
        const qsizetype info = fileHeader ? base + 14 : base;
        const qsizetype infoSize = qsizetype(Get(info, 4, false));
        if (fileHeader)
            Size(base + 2, 4, false, QStringLiteral("file size"));
        Size(info + 4, 4, false, QStringLiteral("width"));
        Size(info + 8, 4, false, QStringLiteral("height"));
        Size(info + 20, 4, false, QStringLiteral("image size"));
        if (infoSize >= 40)
            Size(info + 32, 4, false, QStringLiteral("colours used"));
        Cut(info + infoSize, QStringLiteral("info header end"));
        // Width and height are signed. A negative height only says that the rows run from top to
        // bottom, so its absolute value is used, held in 64 bits so that the smallest 32-bit value
        // can be negated.
        const int64_t w = int32_t(Get(info + 4, 4, false));
        int64_t h = int32_t(Get(info + 8, 4, false));
        h = h < 0 ? -h : h;
        const int bpp = int(Get(info + 14, 2, false));
        const int compression = int(Get(info + 16, 4, false));
        int colours = int(Get(info + 32, 4, false));
        // Zero colours stands for a full palette at up to 8 bits a pixel: 4 bits give 16 colours,
        // 8 bits give 256.
        if (colours == 0 && bpp <= 8)
            colours = 1 << bpp;
        // A file header says where the pixels start. In an icon they follow the palette of 4 bytes
        // a colour: a 40-byte header and 16 colours put them 104 bytes after the start of the
        // header.
        const qsizetype data = fileHeader ? base + qsizetype(Get(base + 10, 4, false)) : info + infoSize + 4 * colours;
        Cut(data, QStringLiteral("palette end"));
        if (!fileHeader)
            h /= 2; // an icon's height counts both masks
        if (compression == 0 || compression == 3) {
            // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which makes a stride
            // of 32 bytes.
            const qsizetype stride = qsizetype((w * bpp + 31) / 32 * 4);
            Rows(data, stride, qsizetype(h), QStringLiteral("row"));
            // The mask follows the colour rows with 1 bit a pixel and the same padding, so 32
            // pixels take 4 bytes.
            if (!fileHeader)
                Rows(data + stride * qsizetype(h), qsizetype((w + 31) / 32 * 4), qsizetype(h), QStringLiteral("mask row"));
        } else if (compression == 1 || compression == 2) {
            // Run-length data comes in byte pairs. A first byte above 0 is a run and is complete
            // with its pair; a first byte of 0 makes the second one a command: end of row, end of
            // bitmap, move, or a count of literal pixels.
            qsizetype p = data;
            int row = 0;
            while (In(p, 2)) {
                const int a = uint8_t(m_D[p]), b = uint8_t(m_D[p + 1]);
                p += 2;
                if (a > 0)
                    continue;
                if (b == 0) {
                    Cut(p, QStringLiteral("rle row %1 end").arg(row++));
                } else if (b == 1) {
                    // Placed in front of the pair, so that the cut file has its rows but no end
                    // mark.
                    Cut(p - 2, QStringLiteral("before end of bitmap"));
                    break;
                } else if (b == 2) {
                    // A move carries two more bytes, the distances right and up.
                    p += 2;
                } else {
                    // Literal pixels take a byte each in the 8-bit form and half a byte in the
                    // 4-bit form, padded to an even count. Three 8-bit pixels or five 4-bit pixels
                    // both fill 3 bytes and move p by 4.
                    const qsizetype bytes = compression == 1 ? b : (b + 1) / 2;
                    p += (bytes + 1) & ~qsizetype(1);
                }
            }
        }
    }

    void Pcx()
    {
        Size(4, 2, false, QStringLiteral("x min"));
        Size(6, 2, false, QStringLiteral("y min"));
        Size(8, 2, false, QStringLiteral("x max"));
        Size(10, 2, false, QStringLiteral("y max"));
        Size(66, 2, false, QStringLiteral("bytes per line"));
        Cut(128, QStringLiteral("header end"));
        // One row holds the lines of all colour planes one after another: 3 planes of 100 bytes
        // make 300. If this is 0 the loop below is not entered, as its inner loop would not end.
        const qsizetype line = qsizetype(uint8_t(m_D[65])) * qsizetype(Get(66, 2, false));
        const qsizetype rows = qsizetype(Get(10, 2, false)) - qsizetype(Get(6, 2, false)) + 1;
        qsizetype p = 128, got = 0;
        int row = 0;
        while (line > 0 && In(p) && row < rows) {
            const int c = uint8_t(m_D[p]);
            // Two set top bits mark a run, with its length in the low six bits and the value in
            // the next byte: 0xc5 is a run of 5. Other bytes stand for themselves.
            const int run = (c & 0xc0) == 0xc0 ? c & 0x3f : 1;
            p += (c & 0xc0) == 0xc0 ? 2 : 1;
            // A run may cross a row end, so the surplus is carried over: with 90 of 100 bytes
            // read, a run of 20 ends the row and leaves 10 for the next.
            for (got += run; got >= line; got -= line)
                Cut(p, QStringLiteral("row %1 end").arg(row++));
        }
        // The 256-colour palette is the last 768 bytes, with a marker byte before it. The size
        // test keeps the marker from being looked for inside the 128-byte header.
        if (m_D.size() >= 769 + 128 && uint8_t(m_D[m_D.size() - 769]) == 0x0c) {
            Cut(m_D.size() - 769, QStringLiteral("palette marker"));
            Cut(m_D.size() - 768 + 384, QStringLiteral("palette middle"));
        }
    }

    void Tga()
    {
        const int idLength = uint8_t(m_D[0]), mapType = uint8_t(m_D[1]), type = uint8_t(m_D[2]);
        const qsizetype mapLength = qsizetype(Get(5, 2, false));
        const int mapBits = uint8_t(m_D[7]);
        const qsizetype w = qsizetype(Get(12, 2, false)), h = qsizetype(Get(14, 2, false));
        const int bpp = uint8_t(m_D[16]);
        Size(0, 1, false, QStringLiteral("id length"));
        Size(5, 2, false, QStringLiteral("colour map length"));
        Size(12, 2, false, QStringLiteral("width"));
        Size(14, 2, false, QStringLiteral("height"));
        Cut(18, QStringLiteral("header end"));
        const qsizetype map = 18 + idLength;
        // The map counts only if the header says there is one, and entries are rounded up to whole
        // bytes: 15 bits take 2.
        const qsizetype data = map + (mapType ? mapLength * ((mapBits + 7) / 8) : 0);
        Cut(map, QStringLiteral("id end"));
        Cut(data, QStringLiteral("colour map end"));
        const qsizetype px = (bpp + 7) / 8;
        // Types 1 to 3 hold plain rows whose ends can be computed; types 9 to 11 are run-length
        // packed and have to be walked packet by packet.
        if (type >= 1 && type <= 3) {
            Rows(data, w * px, h, QStringLiteral("row"));
        } else if (type >= 9 && type <= 11 && w > 0) {
            qsizetype p = data, pixels = 0;
            int row = 0;
            while (In(p) && row < h) {
                const int header = uint8_t(m_D[p++]);
                // The low seven bits hold the pixel count less one, and the top bit tells a run
                // from literal pixels. At 3 bytes a pixel, 0x83 is 4 pixels from 3 bytes of data,
                // and 0x03 is 4 pixels from 12 bytes.
                const qsizetype n = (header & 0x7f) + 1;
                p += header & 0x80 ? px : n * px;
                // Packets may run over a row end, so the rest counts towards the next row. The
                // test for w > 0 above is needed here, since subtracting 0 would go on for ever.
                for (pixels += n; pixels >= w; pixels -= w)
                    Cut(p, QStringLiteral("row %1 end").arg(row++));
            }
        }
        // The signature ends in a zero byte, hence the explicit length, and closes a footer of 26
        // bytes.
        if (m_D.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)))
            Cut(m_D.size() - 26, QStringLiteral("footer start"));
    }

    void Dds()
    {
        Size(12, 4, false, QStringLiteral("height"));
        Size(16, 4, false, QStringLiteral("width"));
        Size(20, 4, false, QStringLiteral("pitch or linear size"));
        Size(24, 4, false, QStringLiteral("depth"));
        Size(28, 4, false, QStringLiteral("mipmap count"));
        Size(88, 4, false, QStringLiteral("bits a pixel"));
        Cut(4, QStringLiteral("magic end"));
        Cut(128, QStringLiteral("header end"));
        // Only the rows of the first, largest image are marked; smaller mipmaps behind it get no
        // cuts of their own.
        const qsizetype h = qsizetype(Get(12, 4, false)), w = qsizetype(Get(16, 4, false));
        const QByteArray code = m_D.mid(84, 4);
        if (code == "DXT1" || code == "DXT3" || code == "DXT5") {
            // Compressed data is stored in blocks of 4 by 4 pixels. A width of 10 needs 3 blocks,
            // so a DXT1 block row takes 24 bytes and a DXT5 one 48.
            const qsizetype block = code == "DXT1" ? 8 : 16;
            Rows(128, std::max<qsizetype>(1, (w + 3) / 4) * block, (h + 3) / 4, QStringLiteral("block row"));
        } else {
            Rows(128, w * qsizetype(Get(88, 4, false)) / 8, h, QStringLiteral("row"));
        }
    }

    void Psd()
    {
        Size(12, 2, true, QStringLiteral("channels"));
        Size(14, 4, true, QStringLiteral("height"));
        Size(18, 4, true, QStringLiteral("width"));
        Cut(26, QStringLiteral("header end"));
        qsizetype p = 26;
        // Three sections follow one another, each a 4-byte length and that many bytes. An empty
        // one still takes the 4 bytes of its length, and each start depends on the lengths before
        // it.
        for (const char* section : { "colour mode data", "image resources", "layer and mask information" }) {
            Size(p, 4, true, QLatin1String(section) + QStringLiteral(" length"));
            p += 4 + qsizetype(Get(p, 4, true));
            Cut(p, QLatin1String(section) + QStringLiteral(" end"));
        }
        const int compression = int(Get(p, 2, true));
        p += 2;
        Cut(p, QStringLiteral("compression end"));
        const qsizetype channels = qsizetype(Get(12, 2, true)), h = qsizetype(Get(14, 4, true));
        const qsizetype w = qsizetype(Get(18, 4, true)), depth = qsizetype(Get(22, 2, true));
        // Channels are stored one after another, so each counts with its full height: 3 channels
        // of 10 lines make 30 rows.
        const qsizetype rows = std::min<qsizetype>(channels * h, 4096);
        if (compression == 1) {
            // Packed rows are preceded by a table with a 2-byte length for each row, 60 bytes for
            // 30 rows. Adding up these lengths gives the row ends without unpacking anything.
            const qsizetype table = p;
            p += 2 * rows;
            Cut(p, QStringLiteral("row byte counts end"));
            Size(table, 2, true, QStringLiteral("row 0 byte count"));
            for (qsizetype k = 0; k < rows && In(p); ++k) {
                p += qsizetype(Get(table + 2 * k, 2, true));
                if (k < 256)
                    Cut(p, QStringLiteral("row %1 end").arg(k));
            }
        } else if (compression == 0) {
            Rows(p, w * depth / 8, rows, QStringLiteral("row"));
        }
    }

    void Gif()
    {
        Size(6, 2, false, QStringLiteral("screen width"));
        Size(8, 2, false, QStringLiteral("screen height"));
        const int flags = uint8_t(m_D[10]);
        qsizetype p = 13;
        Cut(p, QStringLiteral("screen descriptor end"));
        // The top flag bit says that a colour table follows, of 3 bytes for each of 2 to the power
        // n + 1 colours, n being the low three bits: with n = 7 it takes 768 bytes.
        if (flags & 0x80)
            p += qsizetype(3) << ((flags & 7) + 1);
        Cut(p, QStringLiteral("global colours end"));
        int image = 0;
        while (In(p)) {
            const int b = uint8_t(m_D[p]);
            if (b == 0x21) {
                // Passes the introducer and the label; the data comes in blocks led by their
                // length, and a length of 0 ends them.
                p += 2;
                while (In(p)) {
                    const int n = uint8_t(m_D[p]);
                    p += 1 + n;
                    if (n == 0)
                        break;
                }
                Cut(p, QStringLiteral("extension end"));
            } else if (b == 0x2c) {
                const QString name = QStringLiteral("image %1").arg(image++);
                Size(p + 1, 2, false, name + QStringLiteral(" left"));
                Size(p + 3, 2, false, name + QStringLiteral(" top"));
                Size(p + 5, 2, false, name + QStringLiteral(" width"));
                Size(p + 7, 2, false, name + QStringLiteral(" height"));
                const int local = In(p + 9) ? uint8_t(m_D[p + 9]) : 0;
                // The descriptor is 10 bytes with its introducer; a colour table of the image's
                // own may follow, sized like the global one.
                p += 10;
                Cut(p, name + QStringLiteral(" descriptor end"));
                if (local & 0x80)
                    p += qsizetype(3) << ((local & 7) + 1);
                Cut(p, name + QStringLiteral(" colours end"));
                ++p; // the code size
                int block = 0;
                while (In(p)) {
                    const int n = uint8_t(m_D[p]);
                    p += 1 + n;
                    if (n == 0)
                        break;
                    Cut(p, name + QStringLiteral(" data block %1 end").arg(block++));
                }
                Cut(p, name + QStringLiteral(" data end"));
            } else {
                // The trailer, or a byte that starts no known block, ends the walk.
                Cut(p, QStringLiteral("trailer"));
                break;
            }
        }
    }

    void Sgi()
    {
        Size(6, 2, true, QStringLiteral("x size"));
        Size(8, 2, true, QStringLiteral("y size"));
        Size(10, 2, true, QStringLiteral("z size"));
        Cut(512, QStringLiteral("header end"));
        const qsizetype xs = qsizetype(Get(6, 2, true)), ys = qsizetype(Get(8, 2, true)), zs = qsizetype(Get(10, 2, true));
        const int bpc = uint8_t(m_D[3]);
        // Each channel has its own rows; a channel count of 0 is taken as 1.
        const qsizetype rows = std::min<qsizetype>(ys * std::max<qsizetype>(zs, 1), 4096);
        // Packed files have two tables after the 512-byte header, 4 bytes a row each: first where
        // rows start, then how long they are. For 192 rows the tables end at 1280 and 2048. Rows
        // may lie in the file in a different order, which the sorting in Read evens out.
        if (m_D[2] == 1) {
            Cut(512 + 4 * rows, QStringLiteral("start table end"));
            Cut(512 + 8 * rows, QStringLiteral("length table end"));
            Size(512 + 4 * rows, 4, true, QStringLiteral("row 0 length"));
            Size(512 + 8 * rows - 4, 4, true, QStringLiteral("last row length"));
            for (qsizetype k = 0; k < std::min<qsizetype>(rows, 256); ++k)
                Cut(qsizetype(Get(512 + 4 * k, 4, true) + Get(512 + 4 * rows + 4 * k, 4, true)),
                    QStringLiteral("row %1 end").arg(k));
        } else {
            Rows(512, xs * bpc, rows, QStringLiteral("row"));
        }
    }

    void Ras()
    {
        Size(4, 4, true, QStringLiteral("width"));
        Size(8, 4, true, QStringLiteral("height"));
        Size(16, 4, true, QStringLiteral("data length"));
        Size(28, 4, true, QStringLiteral("colour map length"));
        Cut(32, QStringLiteral("header end"));
        const qsizetype data = 32 + qsizetype(Get(28, 4, true));
        Cut(data, QStringLiteral("colour map end"));
        const qsizetype w = qsizetype(Get(4, 4, true)), h = qsizetype(Get(8, 4, true)), depth = qsizetype(Get(12, 4, true));
        // Type 2 is run-length packed, so its row ends cannot be computed from the width. In the
        // other types rows are padded to 2 bytes: 5 pixels of 8 bits take 6.
        if (Get(20, 4, true) != 2)
            Rows(data, (w * depth + 15) / 16 * 2, h, QStringLiteral("row"));
    }

    void Ico()
    {
        const int n = int(Get(4, 2, false));
        // Four entries are enough to bound the work. Each takes 16 bytes after a 6-byte header, so
        // entry 1 starts at 22.
        for (int k = 0; k < std::min(n, 4); ++k) {
            const qsizetype e = 6 + 16 * qsizetype(k);
            const QString name = QStringLiteral("entry %1").arg(k);
            Size(e, 1, false, name + QStringLiteral(" width"));
            Size(e + 1, 1, false, name + QStringLiteral(" height"));
            Size(e + 8, 4, false, name + QStringLiteral(" bytes"));
            Cut(e + 16, name + QStringLiteral(" end"));
            const qsizetype offset = qsizetype(Get(e + 12, 4, false));
            Cut(offset + qsizetype(Get(e + 8, 4, false)), name + QStringLiteral(" image end"));
            // An image needs 40 bytes here, the length of a bitmap's info header; with fewer left
            // only the entry's own fields are recorded.
            if (!In(offset, 40))
                continue;
            if (m_D.mid(offset, 8) == "\x89PNG\r\n\x1a\n")
                Png(offset, name + QLatin1Char(' '));
            else
                Bmp(offset, false);
        }
    }

    void Exr()
    {
        qsizetype p = 8;
        // Walks the header attributes, each a name and a type ended by zeros, a 4-byte size and
        // the value. An empty name, seen as a zero byte, ends the header.
        while (In(p) && m_D[p] != 0) {
            const qsizetype nameEnd = m_D.indexOf('\0', p);
            const qsizetype typeEnd = nameEnd < 0 ? -1 : m_D.indexOf('\0', nameEnd + 1);
            if (typeEnd < 0 || !In(typeEnd + 1, 4))
                return;
            const QString name = QString::fromLatin1(m_D.mid(p, nameEnd - p));
            const QByteArray type = m_D.mid(nameEnd + 1, typeEnd - nameEnd - 1);
            const qsizetype size = qsizetype(Get(typeEnd + 1, 4, false));
            const qsizetype value = typeEnd + 5;
            if (type == "box2i") {
                Size(typeEnd + 1, 4, false, name + QStringLiteral(" attribute size"));
                // The box holds xMin, yMin, xMax and yMax in this order, 4 bytes each.
                Size(value + 4, 4, false, name + QStringLiteral(" yMin"));
                Size(value + 8, 4, false, name + QStringLiteral(" xMax"));
                Size(value + 12, 4, false, name + QStringLiteral(" yMax"));
            }
            if (type == "chlist")
                Size(typeEnd + 1, 4, false, name + QStringLiteral(" attribute size"));
            if (name == QLatin1String("chunkCount"))
                Size(value, 4, false, name);
            Cut(value + size, name + QStringLiteral(" end"));
            p = value + size;
        }
        const qsizetype table = p + 1;
        Cut(table, QStringLiteral("header end"));
        // The number of chunks is derived from the first table entry, taking the first chunk to
        // follow directly on the table: a table at 400 and a first chunk at 480 make 10 entries of
        // 8 bytes. An offset that does not lie behind the table start gives no count, so the walk
        // ends there.
        const qsizetype first = qsizetype(Get(table, 8, false));
        if (first <= table || !In(first))
            return;
        Cut(first, QStringLiteral("offset table end"));
        const qsizetype chunks = std::min<qsizetype>((first - table) / 8, 256);
        for (qsizetype k = 0; k < chunks; ++k) {
            // Halfway through an 8-byte entry, so that the last offset is left incomplete.
            Cut(table + 8 * k + 4, QStringLiteral("offset %1 middle").arg(k));
            if (k < 2 || k == chunks - 1) // (an offset, changed as a size is: the table damaged)
                Size(table + 8 * k, 8, false, QStringLiteral("offset %1").arg(k));
            const qsizetype chunk = qsizetype(Get(table + 8 * k, 8, false));
            if (!In(chunk, 8))
                continue;
            const QString name = QStringLiteral("chunk %1").arg(k);
            Size(chunk + 4, 4, false, name + QStringLiteral(" size"));
            Cut(chunk + 8, name + QStringLiteral(" data start"));
            const qsizetype size = qsizetype(Get(chunk + 4, 4, false));
            Cut(chunk + 8 + size / 2, name + QStringLiteral(" middle"));
            Cut(chunk + 8 + size, name + QStringLiteral(" end"));
        }
    }

    void Webp()
    {
        Size(4, 4, false, QStringLiteral("RIFF size"));
        for (qsizetype p = 12; In(p, 8);) {
            const QString fourcc = QString::fromLatin1(m_D.mid(p, 4));
            const qsizetype length = qsizetype(Get(p + 4, 4, false));
            const qsizetype data = p + 8;
            Size(p + 4, 4, false, fourcc + QStringLiteral(" size"));
            if (fourcc == QLatin1String("VP8 ")) {
                // Only the low 14 bits of these two bytes are the dimension; the upper two are a
                // scaling hint.
                Size(data + 6, 2, false, QStringLiteral("VP8 width"), 14);
                Size(data + 8, 2, false, QStringLiteral("VP8 height"), 14);
                // The 3-byte frame tag holds the first partition's length in its upper 19 bits;
                // the partition starts after 10 bytes of frame header.
                const qsizetype first = qsizetype((Get(data, 3, false) >> 5) & 0x7ffff);
                Cut(data + 10 + first, QStringLiteral("VP8 first partition end"));
            } else if (fourcc == QLatin1String("VP8L")) {
                // Width and height share one 32-bit number after the signature byte: bits 0 to 13
                // and bits 14 to 27. Both entries therefore name the same bytes with a different
                // shift.
                Size(data + 1, 4, false, QStringLiteral("VP8L width"), 14, 0);
                Size(data + 1, 4, false, QStringLiteral("VP8L height"), 14, 14);
            } else if (fourcc == QLatin1String("VP8X")) {
                Size(data + 4, 3, false, QStringLiteral("canvas width"));
                Size(data + 7, 3, false, QStringLiteral("canvas height"));
            }
            Cut(data, fourcc + QStringLiteral(" data start"));
            Cut(data + length / 4, fourcc + QStringLiteral(" first quarter"));
            Cut(data + length / 2, fourcc + QStringLiteral(" middle"));
            Cut(data + length, fourcc + QStringLiteral(" end"));
            // Chunks of odd length are followed by a padding byte that the length leaves out: 7
            // bytes of data take 8.
            p = data + length + (length & 1);
        }
    }

    // c is the start of the codestream, 0 for a bare one and the box content for a JP2 file. The
    // size segment is expected right after the 2-byte start marker.
    void J2k(qsizetype c)
    {
        const qsizetype siz = c + 2;
        Size(siz + 2, 2, true, QStringLiteral("SIZ length"));
        Size(siz + 6, 4, true, QStringLiteral("Xsiz"));
        Size(siz + 10, 4, true, QStringLiteral("Ysiz"));
        Size(siz + 22, 4, true, QStringLiteral("XTsiz"));
        Size(siz + 26, 4, true, QStringLiteral("YTsiz"));
        qsizetype p = c + 2;
        int part = 0;
        while (In(p, 4) && uint8_t(m_D[p]) == 0xff) {
            const int marker = int(Get(p, 2, true));
            if (marker == 0xffd9) {
                Cut(p, QStringLiteral("end of codestream"));
                break;
            }
            if (marker == 0xff90) {
                // A tile-part's length counts from its own marker, unlike the length of other
                // segments, which leaves the marker out.
                const qsizetype length = qsizetype(Get(p + 6, 4, true));
                const QString name = QStringLiteral("tile-part %1").arg(part++);
                Size(p + 6, 4, true, name + QStringLiteral(" length"));
                Cut(p + 12, name + QStringLiteral(" header start"));
                const qsizetype sod = m_D.indexOf(QByteArray("\xff\x93", 2), p + 12);
                // A length of 0 means that the part reaches to the end of the codestream, so a
                // data marker found further on is accepted; otherwise it must lie within this
                // part.
                if (sod > 0 && (length == 0 || sod < p + length))
                    Cut(sod + 2, name + QStringLiteral(" data start"));
                // With no length there is no next part to go to, and adding 0 would repeat this
                // one for ever.
                if (length <= 0)
                    break;
                Cut(p + length / 2, name + QStringLiteral(" middle"));
                Cut(p + length, name + QStringLiteral(" end"));
                p += length;
                continue;
            }
            const qsizetype end = p + 2 + qsizetype(Get(p + 2, 2, true));
            Cut(end, QStringLiteral("marker %1 end").arg(marker, 4, 16));
            p = end;
        }
    }

    void Jp2()
    {
        for (qsizetype p = 0; In(p, 8);) {
            const qsizetype length = qsizetype(Get(p, 4, true));
            const QByteArray type = m_D.mid(p + 4, 4);
            // The length includes the 8-byte box header, so a smaller value, such as the special 0
            // and 1, gives no next box and ends the walk.
            if (length < 8)
                break;
            // This box only contains other boxes, so its content is walked in the same way, up to
            // its own end.
            if (type == "jp2h") {
                for (qsizetype q = p + 8; q + 8 <= p + length && In(q, 8);) {
                    const qsizetype inner = qsizetype(Get(q, 4, true));
                    if (m_D.mid(q + 4, 4) == "ihdr") {
                        Size(q + 8, 4, true, QStringLiteral("ihdr height"));
                        Size(q + 12, 4, true, QStringLiteral("ihdr width"));
                    }
                    if (inner < 8)
                        break;
                    Cut(q + inner, QString::fromLatin1(m_D.mid(q + 4, 4)) + QStringLiteral(" box end"));
                    q += inner;
                }
            }
            if (type == "jp2c")
                J2k(p + 8);
            Cut(p + length, QString::fromLatin1(type) + QStringLiteral(" box end"));
            p += length;
        }
    }

    void Hdr()
    {
        static const QRegularExpression c_Resolution(QStringLiteral("\n([-+][XY]) (\\d+) ([-+][XY]) (\\d+)\n"));
        // Latin-1 turns each byte into one character, so positions in the match are also offsets
        // in the file. The resolution line is looked for in the first 4096 bytes.
        const QRegularExpressionMatch m = c_Resolution.match(QString::fromLatin1(m_D.left(4096)));
        if (!m.hasMatch())
            return;
        TextSize(m.capturedStart(2), m.captured(1));
        TextSize(m.capturedStart(4), m.captured(3));
        const qsizetype data = m.capturedEnd(0);
        Cut(data, QStringLiteral("header end"));
        // The axes can come in either order: "-Y 480 +X 640" and "+X 640 -Y 480" both give w 640
        // and h 480.
        const qsizetype w = m.captured(3).endsWith(QLatin1Char('X')) ? m.captured(4).toLongLong() : m.captured(2).toLongLong();
        const qsizetype h = m.captured(3).endsWith(QLatin1Char('X')) ? m.captured(2).toLongLong() : m.captured(4).toLongLong();
        qsizetype p = data;
        for (qsizetype y = 0; y < std::min<qsizetype>(h, 256) && In(p, 4); ++y) {
            // Packed scanlines start with two bytes of value 2. If a line does not, the data is
            // taken as plain rows of 4 bytes a pixel from its beginning.
            if (!(m_D[p] == 2 && m_D[p + 1] == 2)) {
                Rows(data, 4 * w, h, QStringLiteral("row"));
                return;
            }
            p += 4;
            for (int c = 0; c < 4; ++c)
                for (qsizetype x = 0; x < w && In(p);) {
                    // Each of the four components is packed on its own until w values are reached.
                    // Above 128 the count less 128 repeats one byte, so 130 gives 2 values;
                    // otherwise that many bytes follow as they are.
                    const int n = uint8_t(m_D[p++]);
                    if (n > 128)
                        x += n - 128, ++p;
                    else
                        x += n, p += n;
                }
            Cut(p, QStringLiteral("scanline %1 end").arg(y));
        }
    }

    void Pnm()
    {
        // magic, width, height and the largest value (PFM: the scale)
        qsizetype p = 2;
        qsizetype numbers[3] = { 0, 0, 0 };
        const bool pfm = m_D[0] == 'P' && (m_D[1] == 'F' || m_D[1] == 'f');
        for (int k = 0; k < 3; ++k) {
            // Comments may stand between the numbers and run to the end of their line.
            while (In(p) && (m_D[p] == ' ' || m_D[p] == '\n' || m_D[p] == '\r' || m_D[p] == '\t' || m_D[p] == '#')) {
                if (m_D[p] == '#')
                    while (In(p) && m_D[p] != '\n')
                        ++p;
                else
                    ++p;
            }
            if (k < 2)
                TextSize(p, k == 0 ? QStringLiteral("width") : QStringLiteral("height"));
            const qsizetype start = p;
            while (In(p) && m_D[p] != ' ' && m_D[p] != '\n' && m_D[p] != '\r' && m_D[p] != '\t')
                ++p;
            numbers[k] = m_D.mid(start, p - start).toLongLong();
        }
        // Just one white-space byte separates the last number from the pixels, so skipping more
        // could swallow pixel data. For "P6 2 2 255" and a newline the data starts at 11.
        const qsizetype data = p + 1;
        Cut(data, QStringLiteral("header end"));
        const qsizetype channels = m_D[1] == '6' || m_D[1] == 'F' ? 3 : 1;
        // PFM samples are 4-byte floats, whatever the scale in the third number; in the others a
        // largest value above 255 needs 2 bytes. The 2 by 2 image above has rows of 2 * 3 * 1 = 6
        // bytes, ending at 17 and 23.
        const qsizetype sample = pfm ? 4 : numbers[2] > 255 ? 2 : 1;
        Rows(data, numbers[0] * channels * sample, numbers[1], QStringLiteral("row"));
    }

    void Xpm()
    {
        // the values line: width, height, colours, characters a pixel
        const qsizetype brace = m_D.indexOf('{');
        // The values are the first quoted string after the opening brace; quotes in front of the
        // brace are not looked at.
        const qsizetype quote = brace < 0 ? -1 : m_D.indexOf('"', brace);
        if (quote < 0)
            return;
        qsizetype p = quote + 1;
        static const char* const c_Names[] = { "width", "height", "colours", "characters a pixel" };
        for (const char* name : c_Names) {
            while (In(p) && m_D[p] == ' ')
                ++p;
            TextSize(p, QLatin1String(name));
            while (In(p) && m_D[p] >= '0' && m_D[p] <= '9')
                ++p;
        }
        int line = 0;
        // Cuts fall just behind each newline, the values line's own being the first. The search
        // returns -1 when no newline is left, which ends the loop.
        for (qsizetype q = m_D.indexOf('\n', quote); q > 0 && line < 256; q = m_D.indexOf('\n', q + 1))
            Cut(q + 1, QStringLiteral("line %1 end").arg(line++));
    }

    void Pict()
    {
        Size(518, 2, true, QStringLiteral("frame bottom"));
        Size(520, 2, true, QStringLiteral("frame right"));
        Cut(512, QStringLiteral("header end"));
        Cut(522, QStringLiteral("frame end"));
        // the first pixel map (PackBitsRect or DirectBitsRect), opcodes being word-aligned
        for (qsizetype q = 522; In(q, 2); q += 2) {
            // Opcodes are not decoded one by one: each 16-bit word is compared until one has the
            // value sought.
            const int op = int(Get(q, 2, true));
            if (op != 0x98 && op != 0x9a)
                continue;
            const qsizetype pm = op == 0x9a ? q + 6 : q + 2; // past the base address of a DirectBitsRect
            // The top two bits of this word are flags, not length: 0x8050 means 80 bytes.
            const qsizetype rowBytes = qsizetype(Get(pm, 2, true) & 0x3fff);
            const qsizetype top = qsizetype(Get(pm + 2, 2, true)), bottom = qsizetype(Get(pm + 6, 2, true));
            Size(pm, 2, true, QStringLiteral("row bytes"));
            Size(pm + 6, 2, true, QStringLiteral("bounds bottom"));
            Size(pm + 8, 2, true, QStringLiteral("bounds right"));
            qsizetype data = pm + 46;
            // The table has an 8-byte header ending in the number of its last entry, so 255 stands
            // for 256 entries of 8 bytes and 2056 bytes in all.
            if (op == 0x98) // its colour table
                data += 8 + (qsizetype(Get(data + 6, 2, true)) + 1) * 8;
            data += 18; // source and destination rectangles, transfer mode
            Cut(data, QStringLiteral("pixel data start"));
            qsizetype p = data;
            for (qsizetype y = 0; y < std::min<qsizetype>(bottom - top, 256) && In(p); ++y) {
                // Rows shorter than 8 bytes are stored unpacked. Longer ones start with their
                // packed length, in 2 bytes if a row exceeds 250 bytes and in 1 byte otherwise.
                if (rowBytes < 8) {
                    p += rowBytes;
                } else {
                    const qsizetype count = rowBytes > 250 ? qsizetype(Get(p, 2, true)) : uint8_t(m_D[p]);
                    p += (rowBytes > 250 ? 2 : 1) + count;
                }
                Cut(p, QStringLiteral("row %1 end").arg(y));
            }
            break;
        }
    }

    // Only a reference: the byte array has to outlive the reader and stay unchanged while Read
    // runs.
    const QByteArray& m_D;
    // Filled by Size, TextSize and Cut during the walk; its cuts are unsorted until the parser is
    // done.
    SHostileLayout m_Layout;
};

// The size fields and boundaries of a valid image file.
inline SHostileLayout HostileLayout(const QByteArray& d)
{
    // The reader exists for this call alone, and the layout is returned by value, so the result
    // does not depend on d afterwards.
    return CHostileLayoutReader(d).Read();
}

} // namespace TestSupport
