#pragma once
// The rules of the batch window's series search that need no window: which
// files of a folder are candidates, which image sizes pass the size filter,
// the acceptance threshold of automatic grouping and the redraw step of a
// series row's thumbnails.

#include <QString>
#include <QStringList>

// Extension groups of the file-type list (bits of its item data).
enum EBatchExtensionGroup
{
    eBATCH_EXT_JPEG = 1,
    eBATCH_EXT_TIFF = 2,
    eBATCH_EXT_HDR = 4,
    eBATCH_EXT_RAW = 8,
    eBATCH_EXT_PNG = 16,
    eBATCH_EXT_OTHER = 32,
    eBATCH_EXT_ALL = 63
};

// Files larger than this are never decoded by the search.
constexpr qint64 c_iBatchMaxFileBytes = 2LL << 30;
// The search lists at most this many directory entries, and keeps at most
// this many candidate files.
constexpr int c_iBatchMaxListedEntries = 200000;
constexpr int c_iBatchMaxCandidates = 20000;

// Lower-case extensions (with the dot) of the groups set in bits.
QStringList BatchExtensionsForGroups(int bits);

// Whether the path ends with one of the extensions (case ignored) and, unless
// filter is empty, its file name (from the last "/" on) contains the filter
// text, case ignored. A folder name matching the filter does not count.
bool BatchFileMatches(const QString& path, const QStringList& extensions, const QString& filter);

// The search's sort predicate: true when b.toLower() < a.toLower(), which
// sorts in descending order.
bool batchFileNameLessThan(const QString& a, const QString& b);

// Result of listing a source folder.
struct SBatchListing
{
    QStringList files;          // regular files that passed the filters, sorted
    bool truncated = false;     // the entry or candidate cap was reached
    int skippedSpecial = 0;     // pipes, devices, sockets, dangling links
    int skippedLarge = 0;       // files above c_iBatchMaxFileBytes
};

// Lists the folder (with recursive, every sub-folder, never through links to
// folders), keeps regular files (after following links) of at most
// c_iBatchMaxFileBytes that pass BatchFileMatches, and sorts them with
// batchFileNameLessThan. Stops at maxEntries listed entries or maxCandidates
// kept files (truncated set).
SBatchListing BatchListFolder(const QString& folder, bool recursive, const QStringList& extensions,
                              const QString& filter, int maxEntries = c_iBatchMaxListedEntries,
                              int maxCandidates = c_iBatchMaxCandidates);

// Whether an image of width x height passes the size-filter code (1 every
// size, 11..16 fewer megapixels than, 21..26 at least, 31..34 landscape and
// portrait, 41..49 shorter side below, 51..59 at least a print size at
// 300 dpi). Other codes reject; so does any side under 500 pixels.
bool BatchSizeFilterPasses(int code, int width, int height);

// The automatic grouping's acceptance threshold for an image of mean
// luminance lum (0..1) at the alignment bitmap size mtbSize: false when the
// image is rejected (lum below 0.01 or from 0.95 on); else *threshold is
// 0.5 (0.4 at size 6), lowered by the distance above 0.8 or below 0.2.
bool BatchMatchThreshold(float lum, int mtbSize, float* threshold);

// Image count step at which a series row redraws its thumbnails.
int BatchThumbnailStep(int count);
