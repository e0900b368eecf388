/*
 * Picks the files and images that the batch window's series search works on.
 * BatchExtensionsForGroups turns group bits into an extension list, which BatchListFolder passes
 * to BatchFileMatches for the paths it visits; a path that matches is then checked on disk,
 * counted as skipped or kept, and the kept ones are sorted at the end. The size filter, the
 * luminance threshold and the thumbnail step depend on their arguments alone. No state is kept
 * between calls.
 */
#include "gui/windows/hdr_batch_filters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

struct SExtensionGroup
{
    int bit;
    // Split at spaces by BatchExtensionsForGroups. Where a list runs over two literals, the first
    // must end with a space, or two extensions fuse into one.
    const char* extensions;
};

const SExtensionGroup c_ExtensionGroups[] = {
    { eBATCH_EXT_JPEG, ".jpg .jpeg .jif .jxr .hdp .wdp" },
    { eBATCH_EXT_TIFF, ".tif .tiff .tif32" },
    { eBATCH_EXT_HDR, ".exr .hdr .pfm" },
    { eBATCH_EXT_RAW, ".dng .cr2 .cr3 .crw .raf .fff .3fr .iiq .kdc .dcr .mrw .nef .nrw .nrf .orf .rw2 .raw "
                      ".rwl .pef .x3f .srw .sr2 .srf .arw" },
    { eBATCH_EXT_PNG, ".png" },
    { eBATCH_EXT_OTHER, ".jp2 .bmp .psd .pcx .tga .pcd .ppm .koa .iff .lbm .pict .pct .pic .sgi" },
};

// Print sizes of the size codes 41..49 and 51..59, in centimetres.
const float c_PrintCentimetres[9] = { 5.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 80.0f, 100.0f };

enum class EEntryKind
{
    Regular,
    Large,
    Special
};

// Regular file of an acceptable size after following links; pipes, devices,
// sockets, folders and dangling links are special.
EEntryKind ClassifyEntry(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return EEntryKind::Special;
    return qint64(st.st_size) > c_iBatchMaxFileBytes ? EEntryKind::Large : EEntryKind::Regular;
}

} // namespace

QStringList BatchExtensionsForGroups(int bits)
{
    // With bits 0 the list stays empty, and BatchFileMatches then rejects whatever path it is
    // given.
    QStringList list;
    for (const SExtensionGroup& g : c_ExtensionGroups)
        if (bits & g.bit)
            list += QString::fromLatin1(g.extensions).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return list;
}

bool BatchFileMatches(const QString& path, const QStringList& extensions, const QString& filter)
{
    bool typeOk = false;
    for (const QString& ext : extensions)
        if (path.endsWith(ext, Qt::CaseInsensitive)) {
            typeOk = true;
            break;
        }
    if (!typeOk)
        return false;
    if (filter.isEmpty())
        return true;
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole text.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.contains(filter, Qt::CaseInsensitive);
}

bool batchFileNameLessThan(const QString& a, const QString& b)
{
    // Whole paths are compared, folders included. Paths that differ only in case count as equal,
    // so std::sort may leave them in either order.
    return b.toLower() < a.toLower();
}

SBatchListing BatchListFolder(const QString& folder, bool recursive, const QStringList& extensions,
                              const QString& filter, int maxEntries, int maxCandidates)
{
    SBatchListing out;
    int entries = 0;
    auto consider = [&](const QString& path) -> bool {
        if (++entries > maxEntries) {
            out.truncated = true;
            return false;
        }
        // The name is tested before the disk is asked: stat runs for matching names only, and the
        // two skip counters leave out files of other types.
        if (!BatchFileMatches(path, extensions, filter))
            return true;
        switch (ClassifyEntry(path)) {
        case EEntryKind::Special: ++out.skippedSpecial; return true;
        case EEntryKind::Large: ++out.skippedLarge; return true;
        case EEntryKind::Regular: break;
        }
        // Tested when a further regular file turns up, so exactly maxCandidates files in a folder
        // do not set truncated.
        if (out.files.size() >= maxCandidates) {
            out.truncated = true;
            return false;
        }
        out.files.append(path);
        return true;
    };
    if (recursive) {
        // Without FollowSymlinks a link to a folder is listed but not entered,
        // so link loops end.
        QDirIterator it(QDir(folder).absolutePath(), QDir::AllEntries | QDir::System | QDir::Hidden |
                                                         QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders are passed over before consider, so they do not use up maxEntries.
            if (it.fileInfo().isDir())
                continue;
            if (!consider(path))
                break;
        }
    } else {
        QDir dir(folder);
        // Read in ascending name order: when a cap stops the loop, the first names are the ones
        // kept. The descending sort comes afterwards.
        const QStringList names = dir.entryList(QStringList(QStringLiteral("*.*")),
                                                QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        for (const QString& name : names)
            if (!consider(folder + QLatin1Char('/') + name))
                break;
    }
    std::sort(out.files.begin(), out.files.end(), batchFileNameLessThan);
    return out;
}

bool BatchSizeFilterPasses(int code, int width, int height)
{
    if (width < 500 || height < 500)
        return false;
    // Multiplied as double, because the product of two int sides can overflow int.
    const double pixels = double(width) * double(height);
    const float inches = float(std::min(width, height)) / 300.0f;
    switch (code) {
    case 1: return true;
    case 11: return pixels < 1e6;
    case 12: return pixels < 5e6;
    case 13: return pixels < 10e6;
    case 14: return pixels < 25e6;
    case 15: return pixels < 50e6;
    case 16: return pixels < 100e6;
    case 21: return pixels >= 1e6;
    case 22: return pixels >= 5e6;
    case 23: return pixels >= 10e6;
    case 24: return pixels >= 25e6;
    case 25: return pixels >= 50e6;
    case 26: return pixels >= 100e6;
    case 31: return height < width;
    case 32: return width >= 2 * height;
    case 33: return width < height;
    case 34: return height >= 2 * width;
    default: break;
    }
    // Code 41 means 5 cm, which is 1.969 inches or about 590.6 pixels: a shorter side of 590
    // passes code 41, and 591 passes code 51.
    if (code >= 41 && code <= 49)
        return inches < c_PrintCentimetres[code - 41] / 2.54f;
    if (code >= 51 && code <= 59)
        return inches >= c_PrintCentimetres[code - 51] / 2.54f;
    return false;
}

bool BatchMatchThreshold(float lum, int mtbSize, float* threshold)
{
    // Written as a negated range so that a NaN luminance is rejected too.
    if (!(lum >= 0.01f && lum < 0.95f))
        return false;
    float t = mtbSize == 6 ? 0.4f : 0.5f;
    // At lum 0.9 the threshold falls from 0.5 to 0.4; at 0.05 the branch below lowers it to 0.35.
    if (lum >= 0.8f)
        t -= std::fabs(lum - 0.8f);
    if (lum <= 0.2f)
        t -= std::fabs(lum - 0.2f);
    if (threshold)
        *threshold = t;
    return true;
}

int BatchThumbnailStep(int count)
{
    struct SStep
    {
        int below;
        int step;
    };
    static const SStep c_Steps[] = { { 2, 1 },    { 4, 2 },    { 10, 4 },   { 20, 5 },   { 30, 7 },   { 50, 10 },
                                     { 80, 15 },  { 120, 20 }, { 150, 30 }, { 300, 50 }, { 500, 75 } };
    // The limits rise, so the first one above count decides: 12 images are below 20 and give step
    // 5, while 500 or more fall through to 100.
    for (const SStep& s : c_Steps)
        if (count < s.below)
            return s.step;
    return 100;
}
