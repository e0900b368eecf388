// Side image exports of the main window: an exposure with its weight as
// alpha, the depth map, the focus-peaking mask, masks, textures and the
// composing image, with the shared save dialog.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_layer_export.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/progress.h"
#include "gui/shell/image_file_metadata.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QString c_Tif8 = QStringLiteral("TIF 8-Bit (*.tif)");
const QString c_Jpeg8 = QStringLiteral("Jpeg 8-Bit (*.jpg)");
const QString c_Tiff16 = QStringLiteral("TIFF 16-Bit (*.tiff)");

QString SaveFilter()
{
    return c_Tif8 + QStringLiteral(";;") + c_Jpeg8 + QStringLiteral(";;Webp 8-Bit (*.webp)") + QStringLiteral(";;") +
           c_Tiff16 + QStringLiteral(";;PNG 16-Bit (*.png)");
}

// "(*.tiff)" of a filter entry gives ".tiff"; empty when it names none.
QString FilterExtension(const QString& filter)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(\\*(\\.[^ )]+)")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Owns an engine allocation (the allocation hook can make it fail).
struct SEngineImage
{
    explicit SEngineImage(int width, int height)
        : p(width > 0 && height > 0 ? static_cast<unsigned short*>(MP_Alloc(quint64(width) * quint64(height) * 6u))
                                    : nullptr)
    {
    }
    ~SEngineImage() { MP_Free(p); }
    SEngineImage(const SEngineImage&) = delete;
    SEngineImage& operator=(const SEngineImage&) = delete;
    unsigned short* p;
};

const char* const c_ComposingSheet =
    "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
    "min-width:220px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";

} // namespace

// ---- dialog pattern ------------------------------------------------------------------

QString HDRMainWindow::resultFolder() const
{
    return m_pOptionsWindow ? m_pOptionsWindow->getResultVideosPath() : QString();
}

QString HDRMainWindow::exportStartFolder(bool handOff) const
{
    const QString result = resultFolder();
    QString folder = result.isEmpty() ? readLastSetting(QStringLiteral("lastDialogPath")) : result;
    if (handOff && !m_strPluginSourcePath.isEmpty())
        folder = m_strPluginSourcePath;
    return folder;
}

QString HDRMainWindow::exportBaseName() const
{
    const QString name = m_pExposureSeries ? m_pExposureSeries->GetResultFileName(30, false) : QString();
    return name.isEmpty() ? tr("MyImage") : name;
}

QString HDRMainWindow::askExportFileName(const QString& title, const QString& folder, const QString& name,
                                         const QString& filter, const QString& selectedFilter)
{
    QString chosenFilter = selectedFilter;
    QString path = QFileDialog::getSaveFileName(this, title, folder + QLatin1Char('/') + name, filter, &chosenFilter);
    if (path.isEmpty())
        return path;
    // Qt's own dialog leaves a typed name without the chosen filter's extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += FilterExtension(chosenFilter);
    if (resultFolder().isEmpty())
        writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
    return path;
}

void HDRMainWindow::writeGreyExport(const QString& path, const QString& progressText, const QString& progressTitle,
                                    const std::function<void(unsigned short*)>& fill, int width, int height,
                                    const QString& metadataSource)
{
    const HDRProgressThread progress(1, 0);
    PlanProgressStep(4);
    AddProgressText(4, progressText, 0);
    SetProgressTitle(progressTitle);
    SetProgressOfStep(4, 0.0f);
    {
        SEngineImage image(width, height);
        if (image.p) {
            fill(image.p);
            writeImageFile(path, image.p, 100, false, nullptr, width, height, metadataSource, nullptr);
        } else {
            AddProgressText(4, tr("Nicht genug RAM zum Speichern verfügbar."), 0);
        }
    }
    SetProgressOfStep(4, 1.0f);
}

// ---- exports -------------------------------------------------------------------------

void HDRMainWindow::saveDepthMapImage()
{
    CExposureSeries* series = m_pExposureSeries;
    if (!series || !series->m_pDepthMap || series->m_iDepthWidth <= 0 || series->m_iDepthHeight <= 0)
        return;
    const QString base = exportBaseName();
    const QString path = askExportFileName(tr("Tiefenkarte speichern"), exportStartFolder(false),
                                           base + QStringLiteral("_depthmap"), SaveFilter(),
                                           c_Tiff16);
    // The dialog may run events that replace the series.
    series = m_pExposureSeries;
    if (path.isEmpty() || !series || !series->m_pDepthMap)
        return;
    const int w = series->m_iDepthWidth, h = series->m_iDepthHeight;
    const unsigned short* depth = series->m_pDepthMap;
    writeGreyExport(
        path, tr("Tiefenkarte wird gespeichert"),
        QCoreApplication::translate("ProgressWindowTitle", "Tiefenkarte speichern"),
        [depth, w, h](unsigned short* image) { MP_MT_ChannelToRGB48(depth, image, w, h, 1); }, w, h, base);
}

void HDRMainWindow::saveFocusPeakingMask(int width, int height, const unsigned short* image)
{
    if (!image || width <= 0 || height <= 0)
        return;
    const QString path = askExportFileName(tr("Focus-Peaking Maske speichern"), exportStartFolder(false),
                                           tr("Focus Peaking Maske"), SaveFilter(), c_Tif8);
    if (path.isEmpty())
        return;
    writeImageFile(path, image, 100, false, nullptr, width, height, QString(), nullptr);
}

void HDRMainWindow::saveMaskImage(int width, int height, const short* mask)
{
    if (!mask || width <= 0 || height <= 0)
        return;
    const QString base = exportBaseName();
    const QString path = askExportFileName(tr("Maske speichern"), exportStartFolder(true),
                                           base + QStringLiteral("_mask"), SaveFilter(),
                                           c_Tiff16);
    if (path.isEmpty())
        return;
    // Mask values are 16-bit levels kept in signed storage.
    const auto* levels = reinterpret_cast<const unsigned short*>(mask);
    writeGreyExport(
        path, tr("Maske wird gespeichert"), QCoreApplication::translate("ProgressWindowTitle", "Maske speichern"),
        [levels, width, height](unsigned short* image) { MP_MT_Grey16ToRGB48(levels, image, width, height); },
        width, height, base);
}

int HDRMainWindow::saveTextureImage(QString FilePath, int slot)
{
    if (slot < 800 || slot > 863)
        return -10;
    if (FilePath.isEmpty())
        FilePath = askExportFileName(tr("Textur als Bilddatei speichern"), exportStartFolder(false),
                                     QString::asprintf("Texture_%03d", slot - 800), SaveFilter(),
                                     c_Jpeg8);
    if (FilePath.isEmpty())
        return -8;
    MP_ImageSlotView view{};
    if (!MP_HoldImageSlot(slot, &view))
        return 0;
    const int w = view.width, h = view.height;
    if (view.data && w > 0 && h > 0 && view.bytesPerPixel == 3) {
        SEngineImage image(w, h);
        if (image.p) {
            const auto* bytes = static_cast<const unsigned char*>(view.data);
            const quint64 n = quint64(w) * quint64(h) * 3u;
            for (quint64 i = 0; i < n; ++i)
                image.p[i] = static_cast<unsigned short>(bytes[i] << 8);
            MP_ReleaseImageSlot(slot);
            writeImageFile(FilePath, image.p, 100, false, nullptr, w, h, QString(), nullptr);
            return 0;
        }
    }
    MP_ReleaseImageSlot(slot);
    return 0;
}

bool HDRMainWindow::askFirstUseWarning(const char* title, const char* text, const QString& sheet, bool* flag)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(QCoreApplication::translate("CExposureSeries", title));
    box.setInformativeText(QCoreApplication::translate("CExposureSeries", text));
    QPushButton* accept =
        box.addButton(QCoreApplication::translate("CExposureSeries", "Akzeptieren"), QMessageBox::RejectRole);
    QPushButton* cancel =
        box.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"), QMessageBox::RejectRole);
    setGreenButtonStyle(accept);
    setRedButtonStyle(cancel);
    box.setStyleSheet(resolveStyleSheet(sheet, 0x7fffffff));
    box.exec();
    if (box.clickedButton() == cancel)
        return false;
    if (box.clickedButton() == accept)
        *flag = false;
    return true;
}

int HDRMainWindow::saveComposingImage(QString FilePath, const unsigned short* image, int width, int height)
{
    if (s_bComposingWarning && !askFirstUseWarning(QT_TRANSLATE_NOOP("CExposureSeries", "Composingbild speichern"),
                                                   QT_TRANSLATE_NOOP("CExposureSeries", "Composingbild speichern Warnung"),
                                                   QLatin1String(c_ComposingSheet), &s_bComposingWarning))
        return -99;
    if (FilePath.isEmpty())
        FilePath = askExportFileName(tr("Composingbild speichern"), exportStartFolder(false),
                                     tr("Mein Composingbild"), SaveFilter(), c_Jpeg8);
    if (FilePath.isEmpty())
        return -8;
    if (image && width > 0 && height > 0)
        writeImageFile(FilePath, image, 100, false, nullptr, width, height, QString(), nullptr);
    return 0;
}

// ---- exposure layers -------------------------------------------------------------------

bool HDRMainWindow::writeExposureLayerFile(const QString& FilePath, const unsigned short* image,
                                           const unsigned short* weightMap, const short* paintedWeightMap, int width,
                                           int height, bool bAlpha, const QString& MetadataFilePath)
{
    const QString fileError =
        tr("Dateifehler:") + QLatin1Char(' ') + FilePath + QLatin1Char(' ') + tr("konnte nicht erstellt werden");
    const QString lower = FilePath.toLower();
    const bool eight = lower.endsWith(QLatin1String(".tif"));
    if (!eight && !lower.endsWith(QLatin1String(".tiff"))) {
        AddProgressText(4, fileError, 2);
        return false;
    }
    MP_ClearBuffer();
    FIBITMAP* source = LoadMetadataSource(MetadataFilePath);
    FIBITMAP* bitmap = image && width > 0 && height > 0
                           ? (eight ? FreeImage_AllocateT(FIT_BITMAP, width, height, 32)
                                    : FreeImage_AllocateT(FIT_RGBA16, width, height))
                           : nullptr;
    bool written = false;
    if (!bitmap) {
        AddProgressText(4, tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 2);
    } else {
        MP_MT_ConvertRGB48ToFIBitmapRGBA(width, height, bitmap, image, weightMap, paintedWeightMap, bAlpha);
        SProgramTags tags;
        if (source) {
            copyMetadataToOutput(source, bitmap);
            tags = programTags();
        }
        QString reason;
        written = SaveThroughTemporary(FIF_TIFF, bitmap, FilePath, TIFF_NONE, MetadataFilePath,
                                       source ? &tags : nullptr, &reason);
        FreeImage_Unload(bitmap);
        if (!written) {
            AddProgressText(4, fileError, 2);
            if (!reason.isEmpty())
                AddProgressText(4, reason, 2);
        }
    }
    if (source)
        FreeImage_Unload(source);
    return written;
}
