// File services of the main window for the tool windows: image and mask
// loading, gradients, texture databases, the shared file dialogs and the
// depth-map copy.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_blur.h"
#include "engine/imaging/mp_resample.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_files.h"
#include "model/shared_services.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Supplies the tool windows with pixels, masks, textures and file names. Image files pass through
// a FreeImage bitmap that is converted to RGB48 at the requested size, either straight into the
// caller's buffer or averaged into a mask. User textures are numbered files, and those also loaded
// in their slots are packed into one database file. The dialogs take their start folder from the
// options window or the last stored path, and a chosen path is stored only while the matching
// option is empty.
constexpr int kFirstUserTexture = 800;
// Valid slots run from 800 to 863, while the file names count from zero.
constexpr int kUserTextures = 64;
// 3,145,728 bytes, the fixed size of each texture record in the database file.
constexpr qint64 kTextureBytes = 1024 * 1024 * 3;

// A progress thread of one step with no show delay, or nothing.
class CStepProgress
{
public:
    // With show off no thread is created and Report does nothing, so callers can report without
    // testing the flag.
    CStepProgress(bool show, int step, const QString& title)
        : m_iStep(step)
    {
        if (!show)
            return;
        m_pThread = std::make_unique<HDRProgressThread>(1, 0);
        PlanProgressStep(step);
        SetProgressTitle(title);
        SetProgressOfStep(unsigned(step), 0.0f);
    }
    // Marks the step as finished on every way out of the caller, early returns included. The body
    // runs before m_pThread is destroyed, so the thread still exists for this last report.
    ~CStepProgress() { Report(1.0f); }
    void Report(float fraction) const
    {
        if (m_pThread)
            SetProgressOfStep(unsigned(m_iStep), fraction);
    }

private:
    int m_iStep;
    std::unique_ptr<HDRProgressThread> m_pThread;
};

// Lets a unique_ptr own a FreeImage bitmap, so that the early returns in the loaders release it.
struct SBitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};
using UBitmap = std::unique_ptr<FIBITMAP, SBitmapDeleter>;

// Returns the loaders' error code: -2 for no buffer, -7 for a size below 1, -8 for an empty path.
// The first failing test decides, and 0 lets the loader go on.
int CheckLoadArguments(const void* buffer, int width, int height, const QString& path)
{
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    if (path.isEmpty())
        return -8;
    return 0;
}

// Bitmap of width x height as RGB48: converted directly when it has that
// size (or when resampling is not forced), else rescaled with Catmull-Rom.
bool ConvertAtSize(FIBITMAP* bitmap, int width, int height, bool alwaysRescale, uint16_t* out,
                   const CStepProgress& progress)
{
    // The output must hold width x height x 3 values of 16 bits.
    if (!alwaysRescale && int(FreeImage_GetWidth(bitmap)) == width && int(FreeImage_GetHeight(bitmap)) == height)
        return ConvertFIBitmapToRGB48(bitmap, out, true);
    // A failed rescale gives null, which the return below turns into false. The aspect ratio of
    // the file is not kept: the picture is stretched to width x height.
    const UBitmap scaled(FreeImage_Rescale(bitmap, width, height, FILTER_CATMULLROM));
    progress.Report(0.9f);
    return scaled && ConvertFIBitmapToRGB48(scaled.get(), out, true);
}

} // namespace

// ---- image and mask loading -------------------------------------------------------------

void HDRMainWindow::getImageSize(QString path, int* width, int* height)
{
    // On an empty path or a failed load the outputs stay untouched, so the caller should preset
    // them.
    if (path.isEmpty())
        return;
    // The image is loaded through the same call as for its pixels, so asking for the size of a
    // large file costs a full load here.
    const UBitmap bitmap(LoadImageToFiBitmap(path, nullptr));
    SetProgressOfStep(1, 0.7f);
    if (!bitmap)
        return;
    if (width)
        *width = int(FreeImage_GetWidth(bitmap.get()));
    if (height)
        *height = int(FreeImage_GetHeight(bitmap.get()));
}

// Fills buffer with width x height RGB48 pixels and returns 0, a code from CheckLoadArguments, or
// -1 when loading or conversion fails.
int HDRMainWindow::loadImageIntoBuffer(QString path, int width, int height, unsigned short* buffer, int* fileWidth,
                                       int* fileHeight, bool showProgress)
{
    if (const int check = CheckLoadArguments(buffer, width, height, path))
        return check;
    const CStepProgress progress(showProgress, 1,
                                 QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
    const UBitmap bitmap(LoadImageToFiBitmap(path, nullptr));
    progress.Report(0.7f);
    if (!bitmap)
        return -1;
    // These report the size of the file before any rescaling. They are set ahead of the
    // conversion, so they hold it even when -1 is returned afterwards.
    if (fileWidth)
        *fileWidth = int(FreeImage_GetWidth(bitmap.get()));
    if (fileHeight)
        *fileHeight = int(FreeImage_GetHeight(bitmap.get()));
    const bool converted = ConvertAtSize(bitmap.get(), width, height, false, buffer, progress);
    progress.Report(0.99f);
    return converted ? 0 : -1;
}

// Fills one 16-bit value per pixel with the mean of the three channels. The mask is not written
// until loading and conversion have both succeeded, so a failure leaves it as it was.
int HDRMainWindow::loadImageIntoMask(QString path, int width, int height, unsigned short* mask)
{
    if (const int check = CheckLoadArguments(mask, width, height, path))
        return check;
    const CStepProgress progress(true, 1, QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
    const size_t pixels = size_t(width) * size_t(height);
    // Taken from malloc, so it must go back through free; a null result is caught together with a
    // failed load below.
    std::unique_ptr<uint16_t, decltype(&std::free)> rgb(
        static_cast<uint16_t*>(std::malloc(pixels * 3 * sizeof(uint16_t))), &std::free);
    const UBitmap bitmap(LoadImageToFiBitmap(path, nullptr));
    progress.Report(0.7f);
    // Unlike loadImageIntoBuffer, this forces the resampling even when the file already has the
    // requested size.
    if (!bitmap || !rgb || !ConvertAtSize(bitmap.get(), width, height, true, rgb.get(), progress))
        return -1;
    progress.Report(0.97f);
    const uint16_t* p = rgb.get();
    // The sum is formed as unsigned because three channels can reach 196605, beyond 16 bits. For
    // example, 60000, 30000 and 0 give 90000 / 3 = 30000.
    for (size_t i = 0; i < pixels; ++i, p += 3)
        mask[i] = static_cast<unsigned short>((unsigned(p[0]) + p[1] + p[2]) / 3);
    progress.Report(0.99f);
    return 0;
}

// Combines gradient picture 1 to 88 with the mask: mode 0 replaces it, 1 keeps the larger value
// and 2 the smaller one. Other modes leave the mask unchanged, as do a null mask, an empty size or
// a gradient outside the range.
void HDRMainWindow::addGradientToMask(int gradient, unsigned short* mask, int width, int height, int mode)
{
    if (!mask || gradient < 1 || gradient > 88 || width < 1 || height < 1)
        return;
    constexpr int kSide = 80;
    // The number is padded to two digits, so 7 loads Gradient07. The pixmap of an icon can differ
    // from the requested size, hence the final scaling to exactly 80 x 80, which the loops below
    // rely on. ARGB32 lets each scan line be read as QRgb values.
    const QImage image = QIcon::fromTheme(QStringLiteral("Gradient%1").arg(gradient, 2, 10, QLatin1Char('0')))
                             .pixmap(kSide, kSide, QIcon::Normal, QIcon::Off)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32)
                             .scaled(kSide, kSide);
    const size_t pixels = size_t(width) * size_t(height);
    std::unique_ptr<uint16_t, decltype(&std::free)> small(
        static_cast<uint16_t*>(std::malloc(size_t(kSide) * kSide * 3 * sizeof(uint16_t))), &std::free);
    std::unique_ptr<uint16_t, decltype(&std::free)> large(
        static_cast<uint16_t*>(std::malloc(pixels * 3 * sizeof(uint16_t))), &std::free);
    // Covers both allocations and a gradient that gave no picture; the mask is still untouched at
    // this point.
    if (!small || !large || image.isNull())
        return;
    for (int y = 0; y < kSide; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint16_t* out = small.get() + size_t(y) * kSide * 3;
        for (int x = 0; x < kSide; ++x) {
            // Moves 8 bits into the upper half of 16, so 255 becomes 65280 and not 65535. A pure
            // white gradient therefore stays slightly below full mask value.
            out[3 * x] = uint16_t(qRed(row[x]) << 8);
            out[3 * x + 1] = uint16_t(qGreen(row[x]) << 8);
            out[3 * x + 2] = uint16_t(qBlue(row[x]) << 8);
        }
    }
    MP_MT_ResampleRegion(float(width), float(height), float(width), float(kSide), float(kSide), 0.0f, 0.0f,
                         float(kSide), float(kSide), small.get(), large.get());
    // Smooths the enlarged picture in place, as 80 pixels are stretched over the whole mask. The
    // first value follows the longer side: 4000 x 3000 gives 4000 / 20 + 1 = 201.
    MP_MT_BlurRGB48Buffer(std::max(width, height) / 20 + 1, 2, width, height, large.get(), large.get(), 3, 3);
    // Only the green channel is used, from index 1 in steps of 3.
    const uint16_t* g = large.get() + 1;
    for (size_t i = 0; i < pixels; ++i, g += 3) {
        if (mode == 0)
            mask[i] = *g;
        else if (mode == 1)
            mask[i] = std::max<unsigned short>(mask[i], *g);
        else if (mode == 2)
            mask[i] = std::min<unsigned short>(mask[i], *g);
    }
}

// ---- texture database -------------------------------------------------------------------

bool HDRMainWindow::userTextureExists(int slot) const
{
    // Tests the file on disk, not the slot in memory; saveTextureDatabase requires both. A slot
    // outside the range is false without a disk access.
    if (slot < kFirstUserTexture || slot >= kFirstUserTexture + kUserTextures)
        return false;
    return QFile::exists(m_strUserDataPath + QStringLiteral("textures/")
                         + QStringLiteral("sp_%1.dat").arg(slot - kFirstUserTexture, 3, 10, QLatin1Char('0')));
}

namespace {

// Slot 805 gives textures/sp_005.dat. The folder must end in a separator, and the pattern must
// stay the same as in userTextureExists, or existing files would no longer be found.
QString UserTextureFile(const QString& userFolder, int slot)
{
    return userFolder + QStringLiteral("textures/")
           + QStringLiteral("sp_%1.dat").arg(slot - kFirstUserTexture, 3, 10, QLatin1Char('0'));
}

bool IsUserTextureSlot(int slot)
{
    return slot >= kFirstUserTexture && slot < kFirstUserTexture + kUserTextures;
}

} // namespace

// Deletes the file of one slot and leaves the slot in memory alone. Returns -10 for a slot outside
// the range and 0 otherwise, also when there was no file.
int HDRMainWindow::removeUserTexture(int slot)
{
    if (!IsUserTextureSlot(slot))
        return -10;
    const QString path = UserTextureFile(m_strUserDataPath, slot);
    // isFile follows a link, so a link whose target is gone needs the second test to be removed as
    // well.
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        QFile::remove(path);
    return 0;
}

void HDRMainWindow::removeAllUserTextures()
{
    for (int slot = kFirstUserTexture; slot < kFirstUserTexture + kUserTextures; ++slot)
        removeUserTexture(slot);
}

// Writes a 4-byte little-endian count, one presence byte per slot, then the pixels of the present
// slots in slot order without gaps. Two textures thus make 4 + 64 + 2 x 3,145,728 = 6,291,524
// bytes.
int HDRMainWindow::saveTextureDatabase(QString path)
{
    if (path.isEmpty())
        return -8;
    const CStepProgress progress(true, 29,
                                 QCoreApplication::translate("ProgressWindowTitle", "Texturdatenbank speichern"));
    // Written under a temporary name and renamed when complete.
    Helper::CSafeFile safe(path);
    if (!safe.open())
        return -1;
    QIODevice& file = *safe.device();
    bool present[kUserTextures] = {};
    char head[4 + kUserTextures];
    qToLittleEndian<qint32>(kUserTextures, head);
    // All slots are judged before anything is written, because the presence bytes come ahead of
    // the pixels. The second loop goes by the same array, so the header and the records that
    // follow agree.
    for (int k = 0; k < kUserTextures; ++k) {
        const int slot = kFirstUserTexture + k;
        // A slot counts only with a whole 1024 x 1024 RGB texture in it.
        present[k] = userTextureExists(slot) && MP_GetImageSlotData(slot) != nullptr
                     && qint64(MP_GetImageSlotWidth(slot)) * MP_GetImageSlotHeight(slot)
                                * MP_GetImageSlotBytesPerPixel(slot)
                            >= kTextureBytes;
        head[4 + k] = present[k] ? 1 : 0;
    }
    bool ok = file.write(head, sizeof(head)) == qint64(sizeof(head));
    for (int k = 0; k < kUserTextures && ok; ++k) {
        if (!present[k])
            continue;
        // A short write counts as a failure and ends the loop. A slot larger than one record
        // contributes only its first 3,145,728 bytes.
        ok = file.write(static_cast<const char*>(MP_GetImageSlotData(kFirstUserTexture + k)), kTextureBytes)
             == kTextureBytes;
        progress.Report(float(k + 1) / float(kUserTextures));
    }
    // Cancelling discards the temporary file, so a failed save does not replace an existing
    // database.
    if (!ok) {
        safe.cancel();
        return -1;
    }
    return safe.commit() ? 0 : -1;
}

// ---- file dialogs -----------------------------------------------------------------------

QString HDRMainWindow::runFileDialog(const QString& title, const QString& folder, const QString& filter, bool save)
{
    // For saving, folder may end in a suggested file name, as the save callers here pass it.
    QFileDialog dialog(this, title, folder, filter);
    // "All supported images" gathers every pattern: the type box shows names only.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Cancelling gives an empty string, which rememberDialogFolder ignores and the ask methods
    // hand on to their callers.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// While an option names a fixed folder, the last path is left alone, since the start folder would
// come from the option anyway.
void HDRMainWindow::rememberDialogFolder(const QString& chosen, const QString& optionFolder)
{
    if (!chosen.isEmpty() && optionFolder.isEmpty())
        writeLastSetting(chosen, QStringLiteral("lastDialogPath"), true);
}

namespace {
// Without an options window the result is empty, which the callers treat like an option that is
// not set.
QString SingleImagesFolder(const HDROptionsWindow* options)
{
    return options ? options->getSingleImagesPath() : QString();
}
QString PresetsFolder(const HDROptionsWindow* options)
{
    return options ? options->getPresetsPath() : QString();
}
} // namespace

// Later assignments win: the plugin source path beats the single-images option, which beats the
// last used path. The pictures folder steps in only when neither the option nor the last path
// gives one.
QString HDRMainWindow::imageDialogStartFolder() const
{
    QString folder = readLastSetting(QStringLiteral("lastDialogPath"));
    const QString single = SingleImagesFolder(m_pOptionsWindow);
    if (!single.isEmpty())
        folder = single;
    if (folder.isEmpty())
        folder = GetPicturesLocation();
    if (!m_strPluginSourcePath.isEmpty())
        folder = m_strPluginSourcePath;
    return folder;
}

QString HDRMainWindow::textureDatabaseStartFolder() const
{
    // The single-images option decides, the presets folder is where it starts.
    if (!SingleImagesFolder(m_pOptionsWindow).isEmpty())
        return PresetsFolder(m_pOptionsWindow);
    return readLastSetting(QStringLiteral("lastDialogPath"));
}

// The presets option beats the last used path, and the user data folder serves when both are
// empty.
QString HDRMainWindow::curveStartFolder() const
{
    QString folder = readLastSetting(QStringLiteral("lastDialogPath"));
    const QString presets = PresetsFolder(m_pOptionsWindow);
    if (!presets.isEmpty())
        folder = presets;
    if (folder.isEmpty())
        folder = m_strUserDataPath;
    return folder;
}

// The projects folder comes first, then the last used path; without a main window the result is
// empty.
QString GetDialogStartPath(QWidget* /*parent*/)
{
    if (g_pMainWindow == nullptr)
        return QString();
    const HDROptionsWindow* options = g_pMainWindow->m_pOptionsWindow;
    const QString projects = options ? options->getDefaultPath(HDROptionsWindow::PATH_PROJECTS) : QString();
    return projects.isEmpty() ? g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath")) : projects;
}

QString HDRMainWindow::askImageFileName()
{
    return askImageFileNameWithTitle(tr("Bild einladen"));
}

QString HDRMainWindow::askImageFileNameWithTitle(QString title)
{
    const QString chosen = runFileDialog(title, imageDialogStartFolder(), m_strImageFileFilter, false);
    rememberDialogFolder(chosen, SingleImagesFolder(m_pOptionsWindow));
    return chosen;
}

QString HDRMainWindow::askImageFileNameInFolder(QString folder, bool remember)
{
    // A given folder is used as it is. The usual start folder replaces an empty one only when
    // remember is set; otherwise the empty string goes to the dialog.
    const QString start = remember && folder.isEmpty() ? imageDialogStartFolder() : folder;
    const QString chosen = runFileDialog(tr("Bild einladen"), start, m_strImageFileFilter, false);
    if (remember)
        rememberDialogFolder(chosen, SingleImagesFolder(m_pOptionsWindow));
    return chosen;
}

QString HDRMainWindow::askTextureDatabaseSaveName()
{
    const QString chosen = runFileDialog(tr("Texturdatenbank speichern"),
                                         textureDatabaseStartFolder() + QStringLiteral("/") + tr("My Texturdatabase"),
                                         tr("Texture Database (*.tdb)"), true);
    rememberDialogFolder(chosen, SingleImagesFolder(m_pOptionsWindow));
    return chosen;
}

QString HDRMainWindow::askTextureDatabaseOpenName()
{
    const QString chosen = runFileDialog(tr("Texturdatenbank einladen"), textureDatabaseStartFolder(),
                                         tr("Texture Database (*.tdb)"), false);
    rememberDialogFolder(chosen, SingleImagesFolder(m_pOptionsWindow));
    return chosen;
}

QString HDRMainWindow::askCurveOpenName()
{
    const QString chosen = runFileDialog(tr("Kurvendatei einladen"), curveStartFolder(),
                                         tr("Kuvendatei") + QStringLiteral(" (*.ini)"), false);
    // Tested against the presets option, not the single-images one, to match the source
    // curveStartFolder prefers.
    rememberDialogFolder(chosen, PresetsFolder(m_pOptionsWindow));
    return chosen;
}

QString HDRMainWindow::askCurveSaveName()
{
    const QString chosen = runFileDialog(tr("Kurvendatei speichern"),
                                         curveStartFolder() + QStringLiteral("/") + tr("My Curve"),
                                         tr("Kuvendatei") + QStringLiteral(" (*.ini)"), true);
    rememberDialogFolder(chosen, PresetsFolder(m_pOptionsWindow));
    return chosen;
}

// ---- depth map ----------------------------------------------------------------------------

int HDRMainWindow::copyFusionDepthMap(int width, int height, unsigned short* out)
{
    // The flag is cleared before the box opens, so the question comes once each time the flag is
    // set. Later calls copy without asking, even after a refusal.
    if (m_bAskDepthMapCopy) {
        m_bAskDepthMapCopy = false;
        QMessageBox box(QMessageBox::Question, QCoreApplication::translate("CExposureSeries",
                                                                           "Tiefenkarte aus Focus-Fusion kopieren"),
                        QCoreApplication::translate("CExposureSeries", "Tiefenkarte aus Focus-Fusion kopieren"),
                        QMessageBox::NoButton, nullptr);
        box.setInformativeText(QCoreApplication::translate(
            "CExposureSeries", "Soll die Tiefenkarte aus der Focus-Fusion kopiert werden?"));
        QPushButton* copy = box.addButton(QCoreApplication::translate("CExposureSeries", "Tiefenkarte kopieren"),
                                          QMessageBox::ActionRole);
        QPushButton* cancel = box.addButton(QCoreApplication::translate("CExposureSeries", "Abbrechen"),
                                            QMessageBox::RejectRole);
        setGreenButtonStyle(copy);
        setRedButtonStyle(cancel);
        box.setStyleSheet(resolveStyleSheet(
            QStringLiteral(
                "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } "
                "QPushButton { min-width:220px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: "
                "0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid "
                "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 "
                "#STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; } "
                "QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
                "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: "
                "1px solid #STYLE_MAINCOLOR+3; }"),
            0));
        box.exec();
        // Closing the box counts as a refusal like the cancel button, and -11 tells it apart from
        // a missing map.
        if (box.clickedButton() != copy)
            return -11;
    }
    const CExposureSeries* series = m_pExposureSeries;
    // The map must have exactly the requested size, as nothing is rescaled here. A mismatch gives
    // -2, like a missing buffer, series or map, and leaves out unchanged.
    if (!out || !series || !series->m_pDepthMap || series->m_iDepthWidth != width
        || series->m_iDepthHeight != height)
        return -2;
    const size_t pixels = size_t(width) * size_t(height);
    // The map holds three values per pixel; pixel i is read from index 3 x i + 1, so pixel 2 comes
    // from index 7.
    const uint16_t* green = series->m_pDepthMap + 1;
    for (size_t i = 0; i < pixels; ++i, green += 3)
        out[i] = *green;
    return 0;
}
