/*
 * Carries out one batch job and supplies the rules around it: output names, the resort mask,
 * progress texts, the save-format memory and the height of the series area. BatchRunJob loads a
 * series, then either merges it to a 32-bit float bitmap or sends the fused image through the
 * preset's chain, asks BatchOutputPath for a free name and saves through the writer functions in
 * the settings. It works with the job and settings it is given and touches no widget; messages go
 * through BatchRunLog. An empty result string means that no file was saved.
 */
#include "gui/windows/hdr_batch_run.h"

#include "engine/fusion/mp_hdr32.h"
#include "engine/fusion/mp_stack_merge.h"
#include "foundation/file_helpers.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "model/exposure.h"
#include "model/exposure_services.h"
#include "model/postprocessing.h"

#include <FreeImage.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QString BatchRunTr(const char* text)
{
    return QCoreApplication::translate("HDRBatchWindow", text);
}

// Holds no slash, dot or percent sign. An expanded mask therefore cannot contain a folder part,
// and the percent signs in a compiled mask are those BatchExpandMask put there.
const char c_BatchMaskChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #&$";

} // namespace

// ---- names ----------------------------------------------------------------------------------

QString BatchOutputComponent(const QString& title)
{
    QString c;
    c.reserve(title.size());
    for (const QChar ch : title) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 32 || ch.unicode() == 127)
            c += QLatin1Char('_');
        else
            c += ch;
    }
    // Trimmed before the tests below, so that " .. " is caught as well.
    c = c.trimmed();
    if (c.isEmpty())
        return QStringLiteral("Serie");
    if (c == QLatin1String(".") || c == QLatin1String(".."))
        return QStringLiteral("_");
    return c;
}

QString BatchWrittenExtension(const QString& extension)
{
    return extension.compare(QLatin1String(".tif32"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".tif")
                                                                                 : extension;
}

bool BatchPathTaken(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink is asked too; a name
    // held by such a link counts as taken.
    return info.exists() || info.isSymLink();
}

// Builds the path for a result, or returns an empty string if the folder is missing, no number is
// free or the path would leave the folder. With numbered false the path may belong to an existing
// file.
QString BatchOutputPath(const QString& folder, const QString& title, const QString& extension, bool numbered)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        return QString();
    const QString root = folderInfo.canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QString base = BatchOutputComponent(title);
    const QString written = BatchWrittenExtension(extension);
    QString name = base;
    if (numbered) {
        // Tries "Reihe", then "Reihe_0", "Reihe_1" and so on up to "Reihe_999999". The test uses
        // the mapped extension, so for ".tif32" it looks for a ".tif" file, while the path
        // returned still ends in ".tif32".
        for (int n = 0; BatchPathTaken(root + QLatin1Char('/') + name + written); ++n) {
            if (n > 999999)
                return QString();
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        }
    }
    const QString path = root + QLatin1Char('/') + name + extension;
    // Directly inside the folder, whatever the title held.
    if (QFileInfo(path).absolutePath() != root)
        return QString();
    return path;
}

// ---- resort mask ----------------------------------------------------------------------------

QString BatchFilterMask(const QString& mask)
{
    QString out = mask;
    // The limit of 127 comes first, because the cast to char would fold higher characters onto
    // permitted ones. Zero needs its own test, since strchr finds the end mark of the list for it.
    for (QChar& ch : out)
        if (ch.unicode() > 127 || !std::strchr(c_BatchMaskChars, char(ch.unicode())) || ch.unicode() == 0)
            ch = QLatin1Char('_');
    return out;
}

namespace {

// Replaces the first two runs of "#" by the numbers (or by "%0<n>d" when
// numbers is null); later runs stay.
QString BatchExpandMask(const QString& mask, const int* numbers)
{
    const QString m = BatchFilterMask(mask);
    QString out;
    int runs = 0;
    for (int i = 0; i < m.size();) {
        if (m[i] != QLatin1Char('#') || runs >= 2) {
            out += m[i++];
            continue;
        }
        // The length of the run is the least number of digits, not a limit: "##" turns 4 into "04"
        // and 123 into "123".
        int n = 0;
        while (i < m.size() && m[i] == QLatin1Char('#')) {
            ++n;
            ++i;
        }
        // runs is 0 or 1 here, so it picks the series number for the first run and the image
        // number for the second.
        out += numbers ? QStringLiteral("%1").arg(numbers[runs], n, 10, QLatin1Char('0'))
                       : QStringLiteral("%0") + QString::number(n) + QLatin1Char('d');
        ++runs;
    }
    auto field = [&](int index, int width) {
        return numbers ? QStringLiteral("_%1").arg(numbers[index], width, 10, QLatin1Char('0'))
                       : QStringLiteral("_%0") + QString::number(width) + QLatin1Char('d');
    };
    // Adds the numbers a mask lacks, so that images of a series do not share one name. Series 4,
    // image 7 gives "Tag_004_07" for "Tag" and "Tag04_07" for "Tag##".
    if (runs == 0)
        out += field(0, 3) + field(1, 2);
    else if (runs == 1)
        out += field(1, 2);
    return out;
}

} // namespace

// Gives the printf form of a mask: "Name_###_##" becomes "Name_%03d_%02d".
QString BatchCompileMask(const QString& mask)
{
    return BatchExpandMask(mask, nullptr);
}

QString BatchMaskFileName(const QString& mask, int series, int image)
{
    const int numbers[2] = { series, image };
    return BatchExpandMask(mask, numbers);
}

// ---- progress texts -------------------------------------------------------------------------

QString BatchRemainingTimeText(int k, int j, double spentMs)
{
    // No estimate before the first finished job, which would divide by zero, nor after the last
    // one, when nothing remains.
    if (k <= 0 || j <= k || spentMs < 0.0)
        return QString();
    // Average time per finished job times the jobs left: 2 of 5 done in 60000 ms leaves 3 * 30000
    // = 90000 ms, shown as 1 minute and 30 seconds.
    const double r = double(j - k) * spentMs / double(k);
    const long long minutes = (long long)std::floor(r / 60000.0);
    const long long seconds = (long long)std::floor(r / 1000.0) % 60;
    // Less than one second left gives no text instead of a label with nothing behind it.
    if (minutes <= 0 && seconds <= 0)
        return QString();
    QString text = QStringLiteral(" - ") + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "geschätze Restzeit")) +
                   QStringLiteral(": ");
    if (minutes > 1)
        text += QStringLiteral("%1").arg(minutes) + QLatin1Char(' ') +
                BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Minuten")) + QLatin1Char(' ');
    else if (minutes == 1)
        text += QStringLiteral("%1").arg(minutes) + QLatin1Char(' ') +
                BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Minute")) + QLatin1Char(' ');
    if (seconds > 1)
        text += QStringLiteral("%1").arg(seconds) + QLatin1Char(' ') +
                BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Sekunden"));
    else if (seconds == 1)
        text += QStringLiteral("%1").arg(seconds) + QLatin1Char(' ') +
                BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Sekunde"));
    return text;
}

QString BatchDoneText(int k, int j, double spentMs)
{
    return QStringLiteral("%1/%2 ").arg(k).arg(j) + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "abgeschlossen")) +
           BatchRemainingTimeText(k, j, spentMs);
}

// ---- save formats ---------------------------------------------------------------------------

const QVector<SBatchSaveFormat>& BatchSaveFormats(bool hdr32)
{
    static const QVector<SBatchSaveFormat> c_16 = {
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "TIF 8-Bit (*.tif)"), ".tif" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Jpeg 8-Bit (*.jpg)"), ".jpg" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Webp 8-Bit (*.webp)"), ".webp" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "TIFF 16-Bit (*.tiff)"), ".tiff" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "PNG 16-Bit (*.png)"), ".png" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Jpeg 16-Bit (*.jp2)"), ".jp2" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Radiance RGBE (*.hdr)"), ".hdr" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Open EXR (*.exr)"), ".exr" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "TIFF 32-Bit (*.tif32)"), ".tif32" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Portable Floatmap 32-Bit (*.pfm)"), ".pfm" },
    };
    static const QVector<SBatchSaveFormat> c_32 = {
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Radiance RGBE (*.hdr)"), ".hdr" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Open EXR (*.exr)"), ".exr" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "TIFF 32-Bit (*.tif32)"), ".tif32" },
        { QT_TRANSLATE_NOOP("HDRBatchWindow", "Portable Floatmap 32-Bit (*.pfm)"), ".pfm" },
    };
    return hdr32 ? c_32 : c_16;
}

QString BatchSaveFormatFile()
{
    return Helper::GetUserFolder() + QStringLiteral("batchsaveformat.ini");
}

namespace {

const char* BatchSaveFormatKey(bool hdr32)
{
    // Two keys, because the same index means different formats in the two lists.
    return hdr32 ? "saveformat_fusion" : "saveformat_pp";
}

} // namespace

int BatchReadSaveFormatIndex(const QString& iniPath, bool hdr32)
{
    // Without a usable stored value the 32-bit list starts at ".hdr" and the other one at ".jpg".
    const int fallback = hdr32 ? 0 : 1;
    const QFileInfo info(iniPath);
    // A folder, a FIFO or a device where the file should be: the default.
    if (!info.isFile() || info.size() > 64 * 1024)
        return fallback;
    Helper::CSettingsFile settings(iniPath);
    const QVariant value = settings.value(QLatin1String(BatchSaveFormatKey(hdr32)));
    bool ok = false;
    // A missing key yields an empty string, which toInt refuses, so it ends in the fallback just
    // like text or an index beyond the list.
    const int index = value.toString().trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= BatchSaveFormats(hdr32).size())
        return fallback;
    return index;
}

void BatchWriteSaveFormatIndex(const QString& iniPath, bool hdr32, int index)
{
    // An index outside the mode's list is dropped without a message, and the stored value stays.
    if (index < 0 || index >= BatchSaveFormats(hdr32).size() || QFileInfo(iniPath).isDir())
        return;
    Helper::CSettingsFile settings(iniPath);
    settings.setValue(QLatin1String(BatchSaveFormatKey(hdr32)), index);
    settings.save();
}

// ---- layout ---------------------------------------------------------------------------------

int BatchSeriesAreaHeight(int screenW, int screenH, int D, bool browser, bool minimal)
{
    // One side reaching its limit is enough for a step. On a 1920 x 1080 screen only s1 is set;
    // with D at 1080 the result is 1080 - 50 - 559 = 471, or 631 in browser mode.
    const int s1 = (screenW >= 1632 || screenH >= 918) ? 1 : 0;
    const int s2 = (screenW >= 2176 || screenH >= 1224) ? 1 : 0;
    const int s3 = (screenW >= 3264 || screenH >= 1836) ? 1 : 0;
    const int steps = s1 + s2 + s3;
    int h = 0;
    if (browser) {
        h = std::max(265, D - 50 * steps - 399);
    } else {
        h = D - 50 * steps - 559;
        if (minimal || h < 120)
            h = 120;
    }
    return h - 100 * s3;
}

// ---- the run --------------------------------------------------------------------------------

CExposure* BatchRunHDR32Reference(const QVector<CExposure*>& exposures)
{
    QVector<CExposure*> active;
    for (CExposure* e : exposures)
        if (e && e->m_bActive)
            active.append(e);
    if (active.isEmpty())
        return nullptr;
    for (CExposure* e : active)
        if (e->m_bMaster)
            return e;
    for (int i = int(active.size()) - 1; i >= 0; --i)
        if (active[i]->m_fAvgLuminance < 0.5f)
            return active[i];
    return active[active.size() / 2];
}

// Merges the active exposures into a new float bitmap. The caller owns the result and must unload
// it; null stands for an unusable size, a missing reference image, failed allocation or a failed
// merge.
FIBITMAP* BatchRunHDR32Bitmap(CExposureSeries* series)
{
    const int w = series->m_iWidth, h = series->m_iHeight;
    CExposure* reference = BatchRunHDR32Reference(series->m_vExposures);
    if (w <= 0 || h <= 0 || !reference || !reference->m_pImage)
        return nullptr;
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGBF, w, h, 8, 0, 0, 0);
    if (!bitmap)
        return nullptr;
    auto stack = std::make_unique<SExposureStack>();
    MP_InitExposureStack(stack.get());
    stack->iWidth = w;
    stack->iHeight = h;
    int slot = 0;
    // Slots are filled without gaps, and active exposures beyond MP_STACK_SLOTS are left out. The
    // stack only borrows the image and weight pointers, so the series has to live until the merge
    // is done.
    for (CExposure* e : series->m_vExposures) {
        if (!e->m_bActive || !e->m_pImage || slot >= MP_STACK_SLOTS)
            continue;
        stack->apImages[slot] = e->m_pImage;
        stack->apWeightMaps[slot] = e->m_pWeight;
        stack->apManualWeightMaps[slot] = e->m_pManualWeight;
        stack->afAverageLuminance[slot] = e->m_fAvgLuminance;
        ++slot;
    }
    stack->pReference = reference->m_pImage;
    stack->fSigmoid = 0.5f;
    stack->pOutputBitmap = bitmap;
    // Any value but 0 is a failure, and the bitmap is released here because the caller gets only
    // null.
    if (MP_CreateHDR32Image(stack.get(), 0, h, 4) != 0) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    return bitmap;
}

void BatchRunLog(const SBatchRunSettings& settings, const QString& text, int level)
{
    AddProgressText(11, text, level);
    // The log function is optional, and calling an empty std::function would throw.
    if (settings.log)
        settings.log(text, level);
}

// Runs on the worker thread and returns the path it saved to. A failure is logged and ends this
// job only, so the thread goes on with the next row.
QString BatchRunJob(const SBatchJob& job, const SBatchRunSettings& settings)
{
    if (!job.bActive)
        return QString();
    auto series = std::make_unique<CExposureSeries>();
    // Operator and parameters are set before LoadImages, because the fused image is read from the
    // series afterwards with no further fusion call in between.
    series->m_strFusionOperator = settings.strFusionOperator;
    // Copied only if the block has exactly the expected 11 * 256 values; otherwise the series
    // keeps the parameters it was created with.
    if (settings.pFusionParams && settings.pFusionParams->size() == 11 * 256)
        std::memcpy(series->m_fParams, settings.pFusionParams->constData(), sizeof(series->m_fParams));
    BatchRunLog(
        settings,
        BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Focus Berechnung")) + QStringLiteral(": ") + job.strTitle, 0);
    VecSExp list = job.vImages;
    // Cancelled (the program ends on a signal): no result, and no error
    // line whose prompt would hold the end.
    if (!list.isEmpty() && !series->LoadImages(list))
        return QString();
    // An empty image list skips LoadImages and ends up here, so it does get an error line.
    if (series->m_vExposures.isEmpty() || series->m_iWidth <= 0 || series->m_iHeight <= 0) {
        BatchRunLog(
            settings,
            job.strTitle + QStringLiteral(": ") +
                BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Belichtungsreihe konnte nicht geladen werden.")),
            2);
        return QString();
    }
    const int w = series->m_iWidth, h = series->m_iHeight;
    QString written;
    if (settings.bHDR32) {
        FIBITMAP* bitmap = BatchRunHDR32Bitmap(series.get());
        if (!bitmap) {
            BatchRunLog(settings, BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Zu wenig Arbeitsspeicher")), 2);
        } else {
            const QString path =
                BatchOutputPath(settings.strTargetFolder, job.strTitle, settings.strExtension, true);
            if (path.isEmpty()) {
                BatchRunLog(settings,
                            BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Zielordner nicht beschreibbar")) +
                                QStringLiteral(": ") + settings.strTargetFolder,
                            2);
            } else {
                BatchRunLog(settings,
                            BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Speichere")) + QLatin1Char(' ') +
                                QFileInfo(path).fileName(),
                            0);
                if (settings.write32 && settings.write32(path, w, h, bitmap))
                    written = path;
                else
                    BatchRunLog(
                        settings,
                        BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Datei konnte nicht gespeichert werden")) +
                            QStringLiteral(": ") + QFileInfo(path).fileName(),
                        2);
            }
            // Reached whether the save worked, failed or had no path, so the bitmap is released in
            // each case.
            FreeImage_Unload(bitmap);
        }
    } else {
        BatchRunLog(settings,
                    BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Post Processing")) + QStringLiteral(": ") +
                        job.strTitle,
                    0);
        const uint16_t* result = series->m_pImage;
        // If there is no chain or the image is not accepted, result keeps pointing at the plain
        // fused image and that is saved.
        if (settings.pChain && result && SetPostProcessingImage(result, w, h, w, h, false)) {
            settings.pChain->SetExposureSeries(series.get());
            settings.pChain->Process(w, h, false);
            // The chain outlives this job while the series does not, so the pointer is taken back
            // before the series is destroyed.
            settings.pChain->SetExposureSeries(nullptr);
            // From here on result points to the shared post-processing image, no longer into the
            // series. It has to be saved before the next job replaces that image.
            result = GetPostProcessingImage();
        }
        if (!result) {
            BatchRunLog(
                settings,
                job.strTitle + QStringLiteral(": ") +
                    BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Belichtungsreihe konnte nicht berechnet werden.")),
                2);
        } else {
            const QString path =
                BatchOutputPath(settings.strTargetFolder, job.strTitle, settings.strExtension, true);
            if (path.isEmpty()) {
                BatchRunLog(settings,
                            BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Zielordner nicht beschreibbar")) +
                                QStringLiteral(": ") + settings.strTargetFolder,
                            2);
            } else {
                BatchRunLog(settings,
                            BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Speichere")) + QLatin1Char(' ') +
                                QFileInfo(path).fileName(),
                            0);
                // The writer gets the path of a source image for the metadata, the master's if
                // there is one. first() is valid because an empty series has already returned
                // above.
                const QString metadata = series->m_pMaster ? series->m_pMaster->GetFilePath()
                                                           : series->m_vExposures.first()->GetFilePath();
                if (settings.write16 && settings.write16(path, result, w, h, metadata))
                    written = path;
                else
                    BatchRunLog(
                        settings,
                        BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Datei konnte nicht gespeichert werden")) +
                            QStringLiteral(": ") + QFileInfo(path).fileName(),
                        2);
            }
        }
    }
    // Must come after the save, since result may point to the series' own image.
    series.reset();
    return written;
}
