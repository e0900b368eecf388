#pragma once
// The batch run without widgets: output names that stay inside the target
// folder, the resort name mask, the remaining-time text, the save-format
// lists and their memory in "batchsaveformat.ini", the series area height,
// and one row's work (load, fuse, post-process, write) as the process thread
// does it from a job list taken on the GUI thread.

#include "model/exposure_series.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class CPostProcessing;
struct FIBITMAP;

// ---- names ----

// A row title as one file-name component: separators and control characters
// become "_", "." and ".." become "_", empty becomes "Serie".
QString BatchOutputComponent(const QString& title);
// The extension the writers really give a file (".tif32" is written as ".tif").
QString BatchWrittenExtension(const QString& extension);
// True when something (a dangling link included) is at the path.
bool BatchPathTaken(const QString& path);
// folder/base+extension, or folder/base_N+extension with the first free N
// when numbered and the plain name is taken (a taken ".tif32" is checked
// under ".tif"). Empty when the folder is not an existing folder or the
// result would not lie directly in it.
QString BatchOutputPath(const QString& folder, const QString& title, const QString& extension, bool numbered);

// ---- resort mask ----

// The characters a name mask may hold; every other one becomes "_".
QString BatchFilterMask(const QString& mask);
// The mask as a printf-like pattern: the first run of "#" stands for the
// series number, the second for the image number (each "%0<n>d"), later runs
// stay literal; "_%03d" is appended when there was no run, "_%02d" when one.
QString BatchCompileMask(const QString& mask);
// The file name (without extension) of image `image` of series `series` by
// the compiled pattern; the mask is filtered first.
QString BatchMaskFileName(const QString& mask, int series, int image);

// ---- progress texts ----

// The remaining-time text appended to "k/j abgeschlossen" after k of j rows
// in spentMs milliseconds; empty when nothing remains or k is 0.
QString BatchRemainingTimeText(int k, int j, double spentMs);
// "k/j abgeschlossen" with the remaining time.
QString BatchDoneText(int k, int j, double spentMs);

// ---- save formats ----

struct SBatchSaveFormat
{
    const char* label;       // translation key of the list row
    const char* extension;   // given to the written file
};
// The list of a mode: 10 rows for 16-bit output, 4 for 32-bit HDR output.
const QVector<SBatchSaveFormat>& BatchSaveFormats(bool hdr32);
QString BatchSaveFormatFile();
// The stored row of the mode, or the default (1 ".jpg" / 0 ".hdr") when the
// file, the key or a valid row index is missing.
int BatchReadSaveFormatIndex(const QString& iniPath, bool hdr32);
void BatchWriteSaveFormatIndex(const QString& iniPath, bool hdr32, int index);

// ---- layout ----

// Fixed height of the series scroll area for a screen of screenW x screenH
// and a main window D pixels high.
int BatchSeriesAreaHeight(int screenW, int screenH, int D, bool browser, bool minimal);

// ---- the run ----

// One row as the run sees it, taken on the GUI thread.
struct SBatchJob
{
    int iRow = -1;
    bool bActive = false;
    QString strTitle;
    VecSExp vImages;   // sorted file list
};

// What every row of one run shares, taken on the GUI thread.
struct SBatchRunSettings
{
    QString strTargetFolder;
    QString strExtension;
    bool bHDR32 = false;
    QString strFusionOperator;
    std::shared_ptr<QVector<float>> pFusionParams;   // 11 x 256, or null
    CPostProcessing* pChain = nullptr;               // null: no post-processing
    // Writers (the main window's); a 16-bit RGB buffer of w x h with the
    // metadata source, or a caller-owned float bitmap.
    std::function<bool(const QString&, const uint16_t*, int, int, const QString&)> write16;
    std::function<bool(const QString&, int, int, FIBITMAP*)> write32;
    // Also receives every progress text of the run (text, level); may be empty.
    std::function<void(const QString&, int)> log;
};

// A progress text of the run: step 11 and the settings' log.
void BatchRunLog(const SBatchRunSettings& settings, const QString& text, int level);

// One active row: loads the files at full size, fuses, post-processes (or
// builds the 32-bit image) and writes the result into the target folder,
// never over an existing file. Progress and errors go to step 11. The path
// written, empty when nothing was written.
QString BatchRunJob(const SBatchJob& job, const SBatchRunSettings& settings);

// The reference of a 32-bit image: the master among the active exposures,
// else the last one darker than middle grey, else the middle one.
CExposure* BatchRunHDR32Reference(const QVector<CExposure*>& exposures);
// The series' active exposures merged into a float RGB bitmap (null when the
// series has no size, no reference or no memory); the caller unloads it.
FIBITMAP* BatchRunHDR32Bitmap(CExposureSeries* series);
