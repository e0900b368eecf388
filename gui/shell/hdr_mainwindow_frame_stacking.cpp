// Frame stacking: bias, dark, flat or light frames chosen by the user are
// loaded in batches on the job pool, light frames checked for sharpness,
// matched in brightness, turned and aligned to the first one, all added into
// 32-bit sums and averaged into a master image saved in the formats chosen.

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/frame_stacking_run.h"

#include "engine/align/mp_align_settings.h"
#include "engine/align/mp_mtb.h"
#include "engine/calibrate/mp_calibrate.h"
#include "engine/imaging/mp_statistics.h"
#include "engine/imaging/mp_utilities.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/file_guard.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/alignment_thread.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/image_files.h"
#include "model/raw_development_settings.h"
#include "pipeline/frame_stacking.h"
#include "pipeline/opencl_manager.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

using GUI::LogLine;

namespace {

// The name is appended directly to m_strUserDataPath, so that path has to end with a separator.
// The same holds for the masters file below.
const QString c_strOptionsFile = QStringLiteral("laststackingoptions.ini");
// The master bias, dark and flat images of the last runs, by key.
const QString c_strMastersFile = QStringLiteral("lastmasterframes.ini");
// The index is the frame type minus 1 and also the slot in SStackingRun::masters, so 0 is bias, 1
// dark and 2 flat. Reordering the keys would hand a stored dark to the bias slot.
const char* const c_aMasterKeys[3] = { "bias", "dark", "flat" };

// A float master holds linear values with 1.0 at full scale (the average
// of Part F): taken over as they are, rounded to 16 bit. The display
// conversion of float images would stretch them between their darkest and
// brightest value and gamma-encode them, which no calibration survives.
// False for a bitmap that is not float RGB(A) or grey.
bool StackingFloatMasterToRGB48(FIBITMAP* bitmap, unsigned short* out)
{
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    // The value is the number of floats per pixel, used below as the step along a scan line. 0
    // marks a bitmap this function leaves untouched, so that the caller can try its other
    // conversion.
    const int components = type == FIT_RGBF ? 3 : (type == FIT_RGBAF ? 4 : (type == FIT_FLOAT ? 1 : 0));
    if (components == 0)
        return false;
    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
    for (int y = 0; y < h; ++y) {
        const float* line = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, h - 1 - y));
        unsigned short* dst = out + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Grey images have one sample, which is repeated for red, green and blue. For RGBA
                // the step is 4 but c stops at 2, so alpha is dropped.
                const float v = line[size_t(x) * size_t(components) + size_t(components == 1 ? 0 : c)];
                // Negative values, NaN and both infinities become 0. Adding 0.5 rounds the later
                // truncation: v = 0.5 gives 32767.5 + 0.5 = 32768.
                const float scaled = std::isfinite(v) && v > 0.0f ? v * 65535.0f + 0.5f : 0.0f;
                // The clamp has to come before the cast, because converting a float outside the
                // target range is undefined. Full scale needs it too: 1.0 gives 65535.5 and is
                // held at 65535, as are values above 1.0.
                dst[3 * x + c] = static_cast<unsigned short>(std::min(scaled, 65535.0f));
            }
    }
    return true;
}

// A master image as RGB48; empty when it cannot be read.
std::vector<unsigned short> ReadMasterFrame(const QString& path, int* width, int* height)
{
    std::vector<unsigned short> pixels;
    // A negative format means the type could not be told from the file; the file name is then
    // asked as a second source.
    int format = FreeImageGetFileType(path);
    if (format < 0)
        format = FreeImageGetFIFFromFilename(path);
    FIBITMAP* bitmap = format >= 0 && FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format))
                           ? LoadImageFileChecked(format, path, 0, nullptr)
                           : nullptr;
    // On this path width and height are not written, so callers should initialise them.
    if (!bitmap)
        return pixels;
    *width = int(FreeImage_GetWidth(bitmap));
    *height = int(FreeImage_GetHeight(bitmap));
    pixels.resize(size_t(*width) * size_t(*height) * 3);
    // The order matters: a float master must be taken by the linear conversion first, and other
    // pixel types fall through to the general one. If both refuse, clearing the vector is what
    // tells the caller of the failure.
    if (!StackingFloatMasterToRGB48(bitmap, pixels.data()) && !ConvertFIBitmapToRGB48(bitmap, pixels.data(), true))
        pixels.clear();
    FreeImage_Unload(bitmap);
    return pixels;
}

// Light frames: the masters that earlier runs saved are offered; when the
// user agrees they are read for the run. Masters of different sizes are
// not used together (the first one read sets the size).
void OfferMasterFrames(HDRMainWindow* window, const QString& userFolder, SStackingRun& run)
{
    const QString file = userFolder + c_strMastersFile;
    if (!Helper::CheckSettingsFile(file) || !QFileInfo::exists(file))
        return;
    const Helper::CSettingsFile settings(file);
    QString paths[3];
    QStringList names;
    for (int k = 0; k < 3; ++k) {
        const QString path = settings.value(QLatin1String(c_aMasterKeys[k])).toString();
        // An entry whose file has since been moved or deleted is passed over, so the question
        // lists just the masters that can still be found.
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            paths[k] = path;
            names << QDir::toNativeSeparators(path);
        }
    }
    if (names.isEmpty())
        return;
    HDRMessageBox box(window, QMessageBox::Question, HDRMainWindow::tr("Master-Bilder anwenden"),
                      HDRMainWindow::tr("Master-Bilder auf die Lightframes anwenden?"), HDRMainWindow::tr("Ja"),
                      HDRMainWindow::tr("Nein"));
    box.setInformativeText(names.join(QLatin1Char('\n')));
    box.setYesDefault();
    box.exec();
    if (!box.isYesClicked())
        return;
    // The slots are read in the order bias, dark, flat, and the first one accepted fixes the size.
    // With a bias and a dark of 6000 x 4000 and a flat of 3000 x 2000, the flat is logged and its
    // slot stays empty.
    for (int k = 0; k < 3; ++k) {
        if (paths[k].isEmpty())
            continue;
        int w = 0, h = 0;
        std::vector<unsigned short> pixels = ReadMasterFrame(paths[k], &w, &h);
        // masterWidth above 0 stands for "a master has been accepted". An unreadable file does not
        // set the size, so the next slot can still do so.
        if (pixels.empty() || (run.masterWidth > 0 && (w != run.masterWidth || h != run.masterHeight))) {
            LogLine(QStringLiteral("Master image not used: ") + paths[k]);
            continue;
        }
        run.masterWidth = w;
        run.masterHeight = h;
        run.masters[k] = std::move(pixels);
    }
}

// A light frame of the masters' size: dark subtracted, divided by the flat field.
void ApplyMasterFrames(const SStackingRun& run, unsigned short* frame, int width, int height)
{
    // Frame and masters are walked with one common width and height, so a frame of another size is
    // left uncalibrated rather than read past the end of a master.
    if (width != run.masterWidth || height != run.masterHeight)
        return;
    // A missing master is passed as a null pointer. The call takes dark, flat, bias in that order,
    // which differs from the slot order 0, 1, 2.
    const auto use = [&run](int k) { return run.masters[k].empty() ? nullptr : run.masters[k].data(); };
    MP_MT_CalibrateLightFrame(width, height, frame, use(1), use(2), use(0));
}
// The list is used to tell whether the options file holds anything from an earlier run: one of
// these keys being present is enough for the question about the last settings to appear.
const char* const c_aOptionKeys[12] = { "darkflatlightmode", "sharpnesscheckMode", "percentilsharpenMode",
                                        "alignMode",         "alignmotivMode",     "sharpnesscheckType",
                                        "aberrationMode",    "erosionMode",        "darkframeMode",
                                        "flatframeMode",     "sigmaclip",          "scalefactor" };

// The texts are stored untranslated and looked up when used. The button belongs to the context
// CExposureSeries, caption and suffix to HDRMainWindow; looking one up in the other context would
// show the source text.
struct SFrameKind
{
    const char* button;
    const char* caption;
    const char* suffix;
};
// The position is the frame type minus 1, so 1 is bias, 2 dark, 3 flat and 4 light. The button
// order of the type box and the number kept in the options file both depend on it, so entries must
// not be moved.
const SFrameKind c_aFrameKinds[4] = {
    { QT_TRANSLATE_NOOP("CExposureSeries", "Biasframes"), QT_TRANSLATE_NOOP("HDRMainWindow", "BIASframes auswählen"),
      QT_TRANSLATE_NOOP("HDRMainWindow", "Masterbias") },
    { QT_TRANSLATE_NOOP("CExposureSeries", "Darkframes"), QT_TRANSLATE_NOOP("HDRMainWindow", "DARKframes auswählen"),
      QT_TRANSLATE_NOOP("HDRMainWindow", "Masterdark") },
    { QT_TRANSLATE_NOOP("CExposureSeries", "Flatframes"), QT_TRANSLATE_NOOP("HDRMainWindow", "FLATframes auswählen"),
      QT_TRANSLATE_NOOP("HDRMainWindow", "Masterflat") },
    { QT_TRANSLATE_NOOP("CExposureSeries", "Lightframes"),
      QT_TRANSLATE_NOOP("HDRMainWindow", "LIGHTframes auswählen"), QT_TRANSLATE_NOOP("HDRMainWindow", "Masterlight") },
};

// %1 receives the minimum button width. The STYLE_ words are placeholders and no Qt style syntax,
// so the text has to pass through resolveStyleSheet before it is set on a box.
const char* const c_szBoxStyle =
    "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
    "min-width:%1px; min-height: 30px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: "
    "0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";

// The context has to equal the one in the QT_TRANSLATE_NOOP marks of the button texts, otherwise
// the lookup finds nothing and the German source text is returned.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// Console output in the C locale, as given (no line end added).
void Print(const QString& text)
{
    // The bytes are written with their length instead of through a format, so percent signs in
    // file paths are printed as they are. The flush brings partial lines out at once, such as a
    // path whose timing follows later.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// A real folder of this user, not a link, with no access for others.
bool PrivateStackingFolder(const QString& path)
{
    // The result of mkdir is ignored because an existing folder is the normal case from the second
    // run on; the checks that follow decide whether it is accepted.
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    // lstat looks at the entry itself and does not follow a link, so a link to a folder fails the
    // S_ISDIR test although its target would pass.
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // 077 covers the rights of group and others. A folder with mode 0755 has 055 left after the
    // mask and is narrowed to 0700; if chmod fails, the folder is refused.
    return (info.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

// An int of the options file: -1 when missing, not a number or outside low..high.
int StoredChoice(const QSettings& settings, const char* key, int low, int high)
{
    // -1 is the sign for "ask the user", so low must not be negative. A stored "7" for a range of
    // 0 to 4 gives -1, and so does a missing key, because toInt reports failure on an empty text.
    const QVariant value = settings.value(QLatin1String(key));
    bool ok = false;
    const int v = value.toString().trimmed().toInt(&ok);
    return ok && v >= low && v <= high ? v : -1;
}

// The question box of the options: buttons in order, the first of role
// ActionRole unless it is "Abbrechen".
struct SBoxButton
{
    // This is the untranslated source text: it is translated when the box is built, and
    // "Abbrechen" is recognised by it.
    const char* text;
    int green;   // 1 green, 2 red, 0 plain
    // Null leaves the style alone. A style given here is set before the green or red one, so a
    // coloured button ends with whatever the colour call leaves.
    const char* ownStyle;
};

double ElapsedSince(double stamp)
{
    return MP_GetElapsedMs(stamp);
}

// calloc returns null when memory runs out or when count times the element size overflows, so
// results must be tested. The memory belongs to std::free, and no constructors run, which limits T
// to plain number types.
template <typename T>
T* AllocZeroed(size_t count)
{
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

} // namespace

// The run object lives on the stack of stackImageSequence, so this covers its early returns as
// well. The release methods set what they free to null, which makes a second pass after an
// explicit release do nothing.
SStackingRun::~SStackingRun()
{
    ReleaseFrames();
    ReleaseMaps();
    std::free(accumulator);
    accumulator = nullptr;
}

// The vectors keep their length and just their entries become null, so indexing by frame number
// stays valid afterwards.
void SStackingRun::ReleaseFrames()
{
    for (FIBITMAP*& b : bitmaps) {
        if (b)
            FreeImage_Unload(b);
        b = nullptr;
    }
    for (unsigned short*& b : buffers) {
        std::free(b);
        b = nullptr;
    }
}

// The brightness match buffer goes along with the maps, since it too is sized for one frame and
// kept from frame to frame.
void SStackingRun::ReleaseMaps()
{
    // The list holds the addresses of the member pointers, not their values; that is how the
    // members themselves can be set to null.
    for (uint8_t** map : { &referenceMap, &firstFrameMap, &scratchMap, &currentMap }) {
        std::free(*map);
        *map = nullptr;
    }
    std::free(matchBuffer);
    matchBuffer = nullptr;
}

// The user id in the name keeps the folders of several users apart in a shared temporary
// directory. An empty result means refused, and the run goes on without a folder because later
// uses test for the empty string.
QString HDRMainWindow::stackingWorkFolder()
{
    const QString user = QDir::tempPath() + QStringLiteral("/tarvo-%1").arg(::getuid());
    const QString folder = user + QStringLiteral("/KorrelStacking");
    // mkdir makes a single level, so the user folder has to be created and checked before the
    // folder inside it. If the first is refused, the second is not attempted.
    if (!PrivateStackingFolder(user) || !PrivateStackingFolder(folder)) {
        LogLine(QStringLiteral("Stacking folder refused (a link or not the user's own): ") + folder);
        return QString();
    }
    return folder + QLatin1Char('/');
}

// ---- options file and question boxes ------------------------------------------------

namespace {

// The answer's index in buttons, -1 when the box was closed otherwise.
int AskStackingBox(HDRMainWindow* window, const QString& text, const QString& info, int width,
                   const std::vector<SBoxButton>& buttons)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    // Kept in the order of the buttons list, so that the position of the clicked button is also
    // the index the callers expect.
    std::vector<QPushButton*> made;
    for (const SBoxButton& b : buttons) {
        const QString label = Tr(b.text);
        // The comparison uses the source text and not the translated label, so the cancel role is
        // right in any language. Qt takes a single RejectRole button as the escape button, so
        // closing the box normally yields the index of "Abbrechen" rather than -1.
        const bool cancel = qstrcmp(b.text, "Abbrechen") == 0;
        QPushButton* button = box.addButton(label, cancel ? QMessageBox::RejectRole : QMessageBox::ActionRole);
        if (b.ownStyle)
            button->setStyleSheet(window->resolveStyleSheet(QString::fromLatin1(b.ownStyle), 0));
        if (b.green == 1)
            window->setGreenButtonStyle(button);
        else if (b.green == 2)
            window->setRedButtonStyle(button);
        made.push_back(button);
    }
    box.setText(text);
    box.setInformativeText(info);
    // The width is filled in first and the style placeholders are resolved on the finished text.
    box.setStyleSheet(window->resolveStyleSheet(QString::fromLatin1(c_szBoxStyle).arg(width), 0));
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return int(i);
    return -1;
}

} // namespace

int HDRMainWindow::askUseLastStackingSettings(SStackingRun& run)
{
    const QString path = m_strUserDataPath + c_strOptionsFile;
    QString error;
    // The checks run before the settings object is created, so an unacceptable file or a link is
    // not opened as settings. Removing the path of a link deletes the link and not its target.
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error) || QFileInfo(path).isSymLink()) {
        // Not a plain file of ours: start again with an empty one.
        LogLine(QStringLiteral("Stacking options emptied: ") + (error.isEmpty() ? path : error));
        QFile::remove(path);
    }
    // The second check is needed because the removal above may have failed. In that case
    // run.settings stays null, and the steps that store a choice test for that and simply do not
    // store it.
    if (Helper::CheckSettingsFile(path) && !QFileInfo(path).isSymLink())
        run.settings = std::make_unique<Helper::CSettingsFile>(path);
    else
        LogLine(QStringLiteral("Stacking options not stored: ") + path);
    if (run.settings && run.settings->status() != QSettings::NoError) {
        LogLine(QStringLiteral("Stacking options unreadable, emptied: ") + path);
        run.settings->clear();
    }
    int count = 0;
    if (run.settings)
        for (const char* key : c_aOptionKeys)
            count += run.settings->contains(QLatin1String(key)) ? 1 : 0;
    // Nothing is stored, so there is nothing to offer and the question is skipped. This return
    // also catches a null run.settings, since the count is then 0, and that is why the lines below
    // may dereference it.
    if (count == 0) {
        if (run.settings)
            run.settings->clear();
        return eSTACK_NEW;
    }
    // These are read before the settings may be cleared further down. A value out of range becomes
    // -1, so even with "Letzte Einstellungen" the box for that one choice appears again.
    run.storedType = StoredChoice(*run.settings, "darkflatlightmode", 1, 4);
    run.storedCheck = StoredChoice(*run.settings, "sharpnesscheckMode", 0, 1);
    run.storedLimit = StoredChoice(*run.settings, "percentilsharpenMode", 0, 4);
    const int answer =
        AskStackingBox(this, QCoreApplication::translate("CExposureSeries", "Letzte Einstellungen verwenden"),
                       QCoreApplication::translate("CExposureSeries", "Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut verwenden?"), 220,
                       // "Neue Einstellungen" first: a click where the frame-type box
                       // has "Biasframes" asks for the type instead of reusing an old one.
                       { { QT_TRANSLATE_NOOP("CExposureSeries", "Neue Einstellungen"), 0, nullptr },
                         { QT_TRANSLATE_NOOP("CExposureSeries", "Letzte Einstellungen"), 1, nullptr },
                         { QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen"), 2, nullptr } });
    // The numbers are positions in the button list above: 1 is "Letzte Einstellungen" and 2 is
    // "Abbrechen". Moving a button means changing these tests as well.
    if (answer == 1)
        return eSTACK_LAST;
    if (answer == 2)
        return eSTACK_CANCEL;
    // Reached for "Neue Einstellungen" and for an answer of -1. The old choices are wiped in the
    // file and in the run, so that a value from the earlier run cannot answer a later question.
    run.settings->clear();
    run.storedType = run.storedCheck = run.storedLimit = -1;
    return eSTACK_NEW;
}

int HDRMainWindow::chooseStackFrameType(SStackingRun& run)
{
    // A stored type is taken just when the user chose the last settings; -1 leads to the question
    // below.
    int type = run.useLastSettings ? run.storedType : -1;
    if (type < 1) {
        const char* narrow = "QPushButton { min-width:120px; }";
        const char* wide = "QPushButton { min-width:150px; }";
        const int answer = AskStackingBox(
            this, QCoreApplication::translate("CExposureSeries", "Bildsequenz stapeln"), QCoreApplication::translate("CExposureSeries", "Welche Art von Bildern wollen Sie stapeln?"), 120,
            { { c_aFrameKinds[0].button, 0, narrow },
              { c_aFrameKinds[1].button, 0, narrow },
              { c_aFrameKinds[2].button, 0, narrow },
              { c_aFrameKinds[3].button, 0, wide },
              { QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen"), 2, wide } });
        // Index 4 is "Abbrechen" and -1 means that no listed button was clicked; both end the run.
        if (answer < 0 || answer > 3)
            return eSTACK_CANCEL;
        // The button index 0 to 3 becomes the type 1 to 4: "Flatframes" is button 2 and therefore
        // type 3. The rest of the run relies on this range when it indexes c_aFrameKinds with type
        // - 1.
        type = answer + 1;
    }
    // Written for a reused type too, which leaves the value as it was; for new settings this is
    // what fills the emptied file again.
    if (run.settings)
        run.settings->setValue(QStringLiteral("darkflatlightmode"), type);
    return type;
}

int HDRMainWindow::askSharpnessCheck(SStackingRun& run)
{
    int check = run.useLastSettings ? run.storedCheck : -1;
    if (check < 0) {
        const int answer =
            AskStackingBox(this, QCoreApplication::translate("CExposureSeries", "Schärfe-Prüfung berechnen?"),
                           QCoreApplication::translate("CExposureSeries", "Möchten Sie eine Schärfeprüfung berechnen lassen?"), 180,
                           { { QT_TRANSLATE_NOOP("CExposureSeries", "Schärfe prüfen"), 1, nullptr },
                             { QT_TRANSLATE_NOOP("CExposureSeries", "keine Prüfung"), 0, nullptr },
                             { QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen"), 2, nullptr } });
        if (answer == 2)
            return eSTACK_CANCEL;
        // Besides the explicit "keine Prüfung", an answer of -1 also counts as no check.
        // Cancelling the run takes the cancel button's index.
        check = answer == 0 ? 1 : 0;
    }
    if (run.settings)
        run.settings->setValue(QStringLiteral("sharpnesscheckMode"), check);
    return check;
}

// Returns a limit code: 0 keeps all frames, 1 to 3 stand for the 90%, 50% and 10% buttons and 4
// for Sigma. This code, not the button index, is what the options file stores and ChosenLimit
// receives.
int HDRMainWindow::chooseSharpnessLimit(SStackingRun& run, const int counts[4], int frames, const QString& logPath)
{
    int limit = run.useLastSettings ? run.storedLimit : -1;
    if (limit < 0) {
        QString info = QCoreApplication::translate("CExposureSeries", "Welche Schärfegrenze möchten Sie festlegen?");
        // only a translation with placeholders shows the counts
        if (info.contains(QLatin1String("%1")))
            info = info.arg(counts[0])
                       .arg(frames)
                       .arg(counts[1])
                       .arg(frames)
                       .arg(counts[2])
                       .arg(frames)
                       .arg(counts[3])
                       .arg(frames)
                       .arg(logPath);
        // counts and frames go into the text in pairs, as each arg call fills the lowest numbered
        // placeholder left. The log path comes last, so that a percent sign followed by a digit in
        // a folder name is not filled by a later call.
        const int answer = AskStackingBox(this, QCoreApplication::translate("CExposureSeries", "Schärfegrenze festlegen"), info, 160,
                                          { { QT_TRANSLATE_NOOP("CExposureSeries", "Sigma"), 1, nullptr },
                                            { QT_TRANSLATE_NOOP("CExposureSeries", "90%"), 0, nullptr },
                                            { QT_TRANSLATE_NOOP("CExposureSeries", "50%"), 0, nullptr },
                                            { QT_TRANSLATE_NOOP("CExposureSeries", "10%"), 0, nullptr },
                                            { QT_TRANSLATE_NOOP("CExposureSeries", "nicht entfernen"), 0, nullptr },
                                            { QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen"), 2, nullptr } });
        // Maps the button index to the limit code: button 0, Sigma, gives 4, button 1 gives 1 and
        // button 4, "nicht entfernen", gives 0. The codes do not follow the button order, so a
        // moved button needs its entry moved too.
        static const int c_aLimits[6] = { 4, 1, 2, 3, 0, eSTACK_CANCEL };
        if (answer == 5)
            return eSTACK_CANCEL;
        // The guard keeps -1 from being used as an index; such an answer removes no frame.
        limit = answer >= 0 ? c_aLimits[answer] : 0;
    }
    if (run.settings)
        run.settings->setValue(QStringLiteral("percentilsharpenMode"), limit);
    return limit;
}

// ---- sharpness check -----------------------------------------------------------------

bool HDRMainWindow::checkFrameSharpness(SStackingRun& run)
{
    // False is returned just when the user cancels, here or at the limit question. Skipping the
    // check or removing no frame returns true with run.frames unchanged.
    const int check = askSharpnessCheck(run);
    if (check == eSTACK_CANCEL)
        return false;
    if (check == 0)
        return true;
    // The measured part is capped, and the three arrays below have this length. Index i in them
    // stands for run.frames[i], which holds until frames are removed at the end.
    const int n = std::min<int>(int(run.frames.size()), FrameStacking::c_iMaxFrames);
    const int batch = std::min(std::max(1, MP_GetThreadCount()), 64);
    // A frame that cannot be loaded or measured keeps the sharpness 0 set here, while its place in
    // the arrays remains, so the indices of the other frames do not shift.
    std::vector<float> sharp(size_t(n), 0.0f), lum(size_t(n), -1.0f), estimate(size_t(n), 0.0f);
    {
        // The enclosing block ends the progress object before the limit question is opened further
        // down.
        const HDRProgressThread progress(1, getProgressDelay());
        PlanProgressStep(1);
        const QString title = QCoreApplication::translate("ProgressWindowTitle", "Schärfeprüfung der Bildsequenz");
        SetProgressTitle(title);
        SetProgressOfStep(1, 0.0f);
        float done = 0.0f;
        for (int i = 0; i < n; ++i) {
            SetProgressTitle(title + QString::asprintf(" - %d/%d", i, n));
            // The loop steps through single frames for the title, but the work is done at batch
            // starts: with n = 10 and batch = 4 it happens at i = 0, 4 and 8, and the last batch
            // ends at 10.
            if (i % batch != 0)
                continue;
            const int end = std::min(i + batch, n);
            MP_ClearBuffer();
            std::vector<FIBITMAP*> bitmaps(size_t(end - i), nullptr);
            {
                // The pool has its own block so that it is gone before the measuring starts. The
                // bitmap pointers are copied out first, and from then on this function has to
                // unload them.
                CAlignmentThreadPool pool;
                for (int k = i; k < end; ++k) {
                    CAlignmentThread* job = pool.AddThread(eJOB_LOAD_BITMAP);
                    job->m_strFilePath = run.frames[k];
                    // The progress of one frame is split into 0.02 for queueing, 0.48 for loading
                    // and 0.5 for measuring, which adds up to 1/n per frame and to 1 for the whole
                    // run.
                    done += 0.02f / float(n);
                }
                SetProgressOfStep(1, done);
                pool.Run();
                for (int k = i; k < end; ++k) {
                    bitmaps[size_t(k - i)] = pool.m_vThreads[k - i]->m_pBitmap;
                    lum[size_t(k)] = pool.m_vThreads[k - i]->m_fPreviewLuminance;
                    done += 0.48f / float(n);
                }
            }
            for (int k = i; k < end; ++k) {
                FIBITMAP* bitmap = bitmaps[size_t(k - i)];
                bool measured = false;
                if (bitmap) {
                    // The returned pointer replaces the old one and is the one to unload. Width
                    // and height are read afterwards, because a quarter turn swaps them.
                    bitmap = RotateByExifOrientation(bitmap);
                    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
                    unsigned short* buffer =
                        w > 0 && h > 0 ? AllocZeroed<unsigned short>(size_t(w) * size_t(h) * 3) : nullptr;
                    if (buffer) {
                        ConvertFIBitmapToRGB48(bitmap, buffer, true);
                        // The engine's debug output is muted while measuring and then put back to
                        // the value found here; both calls must stay on the same path.
                        const int debug = MP_GetDebugOutput();
                        MP_UI_SetDebugOutput(0);
                        const double stamp = MP_GetTimestamp();
                        sharp[size_t(k)] = MP_UI_EstimateSharpenImageCompare(w, h, 1, buffer, 7);
                        Print(QString::asprintf("CalcSharpnessValue: %f ms\n", ElapsedSince(stamp)));
                        // This replaces the preview value from the loading job, so a measured
                        // frame is normalised by the brightness of its actual pixels.
                        lum[size_t(k)] = MP_UI_EstimateGamma(w, h, buffer);
                        MP_UI_SetDebugOutput(debug);
                        measured = true;
                    }
                    std::free(buffer);
                    FreeImage_Unload(bitmap);
                }
                if (!measured)
                    LogLine(QStringLiteral("Sharpness not measured, counted as 0: ") + run.frames[k]);
                done += 0.5f / float(n);
                SetProgressOfStep(1, done);
            }
        }
        SetProgressTitle(title);
        SetProgressOfStep(1, 1.0f);
    }
    MP_ClearBuffer();

    // The raw values are copied because NormaliseSharpness works on sharp itself; the listing
    // below still needs the estimates as measured.
    estimate = sharp;
    FrameStacking::NormaliseSharpness(sharp, lum);
    // The small addend in the division avoids dividing by zero for a black frame. An estimate of
    // 0.3 at luminance 0.5 is printed as about 0.6.
    for (int i = 0; i < n; ++i) {
        // the normalised value before the scaling to the sharpest frame
        const float norm = estimate[size_t(i)] / (lum[size_t(i)] + 0.00001f);
        Print(QString::asprintf("% 4d - Sharp: %7.5f - Lum: %7.5f - Norm: %8.5f", i + 1,
                                double(estimate[size_t(i)]), double(lum[size_t(i)]), double(norm)) +
              QStringLiteral(" - ") + run.frames[i] + QLatin1Char('\n'));
    }
    const FrameStacking::SSharpnessStats stats = FrameStacking::CalcSharpnessStats(sharp);
    // The list is cut to n so that names and values have the same length when more frames were
    // chosen than the limit allows.
    const QStringList report = FrameStacking::SharpnessReport(stats, sharp, run.frames.mid(0, n));
    Print(report.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    const QString first = run.frames.value(0);
    const QString logPath = first.left(first.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/Stacking_log.txt");
    Print(QStringLiteral("Writing Logile: ") + logPath + QLatin1Char('\n'));
    // NewOnly makes the open fail if the path still exists, so the log of an earlier run has to be
    // removed first. If the removal or the open fails, the report is just not written and the
    // check goes on.
    QFile::remove(logPath);
    QFile log(logPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::NewOnly)) {
        QByteArray text;
        for (const QString& line : report)
            text += line.toUtf8() + "\r\n";
        log.write(text);
        log.close();
    }

    const int answer = chooseSharpnessLimit(run, stats.aCounts, n, logPath);
    if (answer == eSTACK_CANCEL)
        return false;
    if (answer == 0)
        return true;
    const float limit = FrameStacking::ChosenLimit(stats, answer);
    Print(QString::asprintf("Sharpen Percentil: %7.5f\n", double(limit)));
    // Listed before the removal, while the indices of sharp, lum and run.frames still agree.
    for (int i = 0; i < n; ++i)
        if (sharp[size_t(i)] < limit)
            Print(QString::asprintf("Remove: % 3d - Lum: %7.5f - Norm: %8.5f", i + 1, double(lum[size_t(i)]),
                                    double(sharp[size_t(i)])) +
                  QStringLiteral(" - ") + run.frames[i] + QLatin1Char('\n'));
    // removeAt moves the later entries down by one, so this loop relies on the indices coming in
    // descending order. Taking out 2 and then 5 would hit the frame that was at 6. Afterwards
    // sharp no longer matches run.frames by index.
    for (int i : FrameStacking::FramesBelowLimit(sharp, limit))
        run.frames.removeAt(i);
    Print(QString(105, QLatin1Char('-')) + QLatin1Char('\n'));
    for (int i = 0; i < run.frames.size(); ++i)
        Print(QString::asprintf("% 3d - ", i + 1) + QStringLiteral(" - ") + run.frames[i] + QLatin1Char('\n'));
    return true;
}

// ---- light frames and the stack -------------------------------------------------------

namespace {

// The operator run through the operator runner, in place.
void ReExposeThroughRunner(unsigned short* frame, int width, int height, float p0, float p1)
{
    auto params = std::make_unique<MP_Params>();
    // Zeroing gives the operator defined values for the parameters not set here. It is valid as
    // long as MP_Params stays a plain data struct.
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->p[0][0] = p0;
    params->p[1][0] = p1;
    // The same buffer is passed as input and output, so the frame is changed in place and its
    // former pixels are gone after the call.
    OpenCLManager::getInstance()->executeKernel("MP_calcPixelReExposePicture", width, height, frame, frame, 6, 6,
                                                params.get(), -1, 0.0f, 0.0f, true, true);
}

void BuildMap(const unsigned short* frame, uint8_t* map, uint8_t* scratch, int width, int height)
{
    // Both maps need one byte per pixel. The scratch map is a work area shared by the calls of a
    // run, so two maps must not be built at the same time with it.
    MP_CreateMTB(0, frame, map, width, height, nullptr, nullptr, nullptr);
    MP_BlurByteMap(0, 2, width, height, map, scratch);
}

} // namespace

void HDRMainWindow::prepareLightFrame(SStackingRun& run, unsigned short* frame, int width, int height,
                                      float previewBrightness, const QString& path, CAlignmentThreadPool* pool)
{
    // The frames have to come here one after another in stacking order, since the first one
    // supplies the brightness and the maps the later ones are compared with. The alignment is just
    // queued here; the caller runs the pool once the batch is prepared.
    double stamp = MP_GetTimestamp();
    // A. towards the camera's own preview
    if (RawDevelopmentSettings::Current().isRAWjpgprvlum() && previewBrightness >= 0.0f) {
        // A negative preview brightness means there is none, and the step is skipped. Otherwise
        // the frame's own average and the preview value give the exposure that is applied in
        // place.
        const float average = MP_UI_GetAverageLuminance(float(width), float(height), frame);
        const float e = FrameStacking::PreviewCorrectionExposure(previewBrightness, average);
        ReExposeThroughRunner(frame, width, height, 0.5f, e);
    }
    run.times[SStackingRun::ePREVIEW] += ElapsedSince(stamp);

    // B. brightness of the first light frame
    stamp = MP_GetTimestamp();
    // The caller raises stackedCount after this method returns, so exactly the first light frame
    // that got a buffer sees 0 here. Raising it earlier would leave the run without reference
    // maps.
    const bool first = run.stackedCount == 0;
    if (first) {
        // Measured after the preview correction, so the later frames, which pass through the same
        // correction, are matched to the corrected brightness.
        run.referenceBrightness = MP_CalcMeanLuminance(float(width), float(height), frame);
        Print(path + QString::asprintf(" - %f", double(run.referenceBrightness)));
    } else {
        Print(path + QStringLiteral(" - "));
        // Allocated at the second light frame and reused from then on, which works because the
        // caller skips frames of another size. Without memory the matching is left out and the
        // frame is stacked as it is.
        if (!run.matchBuffer)
            run.matchBuffer = static_cast<unsigned short*>(
                std::malloc(FrameStacking::MatchBufferValues(width, height) * sizeof(unsigned short)));
        QString log;
        if (run.matchBuffer)
            FrameStacking::MatchBrightness(frame, width, height, run.referenceBrightness, run.matchBuffer, nullptr,
                                           &log);
        Print(log);
    }
    const double matchMs = ElapsedSince(stamp);
    Print(QString::asprintf(" -> %f ms \r\n", matchMs));
    run.times[SStackingRun::eLUMINANCE] += matchMs;

    const size_t pixels = size_t(width) * size_t(height);
    if (first) {
        // C. reference maps
        run.ReleaseMaps();
        // Allocations that fail leave null pointers, and the uses below test for them. A lost map
        // costs the turning or the alignment, but not the stack.
        run.referenceMap = AllocZeroed<uint8_t>(pixels);
        run.firstFrameMap = AllocZeroed<uint8_t>(pixels);
        run.scratchMap = AllocZeroed<uint8_t>(pixels);
        run.currentMap = AllocZeroed<uint8_t>(pixels);
        // Two maps of the same frame serve different tests: this one, from the frame at its own
        // brightness, is for the 180 degree comparison, while referenceMap, from the re-exposed
        // frame, is for the alignment jobs.
        if (run.firstFrameMap && run.scratchMap)
            BuildMap(frame, run.firstFrameMap, run.scratchMap, width, height);
        // With an average of 0.3 the frame is re-exposed with 0.5 and 0.7, the map is built, and
        // then the same operator is run with 0.7 and 0.5. The second call is needed because this
        // very buffer is added to the stack later.
        const float a = MP_UI_GetAverageLuminance(float(width), float(height), frame);
        ReExposeThroughRunner(frame, width, height, 0.5f, 1.0f - a);
        if (run.referenceMap && run.scratchMap)
            BuildMap(frame, run.referenceMap, run.scratchMap, width, height);
        ReExposeThroughRunner(frame, width, height, 1.0f - a, 0.5f);
        // The first frame is the reference, so it is neither turned nor given an alignment job.
        return;
    }
    // Without a reference map the later frames go into the stack neither turned nor aligned.
    if (!run.referenceMap)
        return;
    // D. turned by 180 degrees, then an alignment job
    stamp = MP_GetTimestamp();
    if (run.currentMap && run.scratchMap && run.firstFrameMap) {
        BuildMap(frame, run.currentMap, run.scratchMap, width, height);
        float same = 0.0f, turned = 0.0f;
        // Compares the frame's map with that of the first frame, once as it is and once turned by
        // 180 degrees, and returns a score for both.
        MP_MT_CalcMTBCongruence180(run.firstFrameMap, run.currentMap, width, height, &same, &turned);
        // The comparison is strict, so a tie leaves the frame as it is.
        const bool flip = turned > same;
        if (flip) {
            // Mirroring left to right and then flipping top to bottom equals a turn by 180
            // degrees: in a 6 x 4 image pixel (0, 0) ends at (5, 3). One of the two alone would
            // give a mirrored picture.
            MP_MT_MirrorHorizontalRGB48(frame, width, height);
            MP_MT_FlipVerticalRGB48(frame, width, height);
        }
        std::ostringstream values;
        // The classic locale keeps the decimal point in the output, whatever the global locale is.
        values.imbue(std::locale::classic());
        values << same << " - " << turned;
        Print(path + QStringLiteral(": 180 Congruence: ") + QString::fromStdString(values.str()) +
              (flip ? QStringLiteral(" - flipped") : QStringLiteral(" - not flipped")));
    }
    const double flipMs = ElapsedSince(stamp);
    Print(QString::asprintf(" -> %f ms \r\n", flipMs));
    run.times[SStackingRun::eFLIP] += flipMs;
    // A null pool is allowed: the frame is then corrected and turned but not aligned.
    if (!pool)
        return;
    CAlignmentThread* job = pool->AddThread(eJOB_ALIGN_FRAME);
    // Source and target are the same buffer, so the job aligns in place. It runs after this method
    // has returned, which means that frame and referenceMap must stay allocated until the pool has
    // finished.
    job->m_pImageA = frame;
    job->m_pImageB = frame;
    job->m_iWidth = width;
    job->m_iHeight = height;
    job->m_fQuality = run.accuracy;
    job->m_fRadius = run.searchRadius;
    job->m_pReferenceBitmap = run.referenceMap;
    job->m_iCurve = run.interpolation;
    job->m_fThreshold = 0.9f;
    job->m_iCellSize = 64;
    // The slot goes round from 0 to threads - 1, for example 0, 1, 2, 3, 0 with four threads. A
    // batch has at most run.threads frames, so no two jobs of one batch get the same slot.
    job->m_iGroup = run.scratchSlot;
    job->m_iPass = 1;
    job->m_pBuffer = nullptr;
    run.scratchSlot = run.scratchSlot + 1 >= run.threads ? 0 : run.scratchSlot + 1;
}

void HDRMainWindow::addBatchToStack(SStackingRun& run, int first, int end)
{
    // no per-frame correction is built: the pass only takes its time stamp
    const double correction = MP_GetTimestamp();
    run.times[SStackingRun::eCORRECTION] += ElapsedSince(correction);
    // Without the sum image nothing can be added; the failed allocation was already reported where
    // it happened.
    if (!run.accumulator)
        return;
    const int n = std::min<int>(int(run.frames.size()), FrameStacking::c_iMaxFrames);
    const QString title = QCoreApplication::translate("ProgressWindowTitle", "Bildsequenz Stapeln");
    for (int k = first; k < end; ++k) {
        // A null entry is a frame that was not loaded, had another size or found no memory. It was
        // not counted in stackedCount either, so the number of additions and the later divisor
        // agree.
        if (!run.buffers[size_t(k)])
            continue;
        const double stamp = MP_GetTimestamp();
        MP_MT_AddToStack(run.stackWidth, run.stackHeight, run.accumulator, run.buffers[size_t(k)]);
        Print(QString::asprintf("Add to Stack: %f ms\n", ElapsedSince(stamp)));
        SetProgressTitle(title + QString::asprintf(" - %d/%d", k + 1, n));
        // The lower bound of 1 avoids a division by zero.
        SetProgressOfStep(1, float(k + 1) / float(std::max(1, n)));
    }
}

bool HDRMainWindow::averageStack(SStackingRun& run, std::vector<unsigned short>* image,
                                 std::vector<float>* floatImage)
{
    // stackedCount is the divisor of the average, so 0 has to be turned away here.
    if (!run.accumulator || run.stackedCount < 1 || !image || !floatImage)
        return false;
    const size_t values = size_t(run.stackWidth) * size_t(run.stackHeight) * 3;
    try {
        // Both images are sized before the averaging starts. If either allocation throws, both are
        // emptied and false is returned, so the caller does not save a half-made result.
        image->assign(values, 0);
        floatImage->assign(values, 0.0f);
    } catch (const std::bad_alloc&) {
        image->clear();
        floatImage->clear();
        return false;
    }
    // The sums are divided by the frames actually stacked and not by those chosen: if 18 of 20
    // files were usable, the divisor is 18.
    return MP_MT_AverageStack(run.stackWidth, run.stackHeight, run.accumulator, run.stackedCount, image->data(),
                              floatImage->data()) == MP_SUCCESS;
}

void HDRMainWindow::printStackingTimes(const SStackingRun& run)
{
    const QString rule = QStringLiteral("-------------------------------------\n");
    // The counters are kept in milliseconds and printed in seconds. The rows given 0.0 have no
    // counter in run.times and print a constant zero.
    const auto line = [](double ms, const char* name) {
        return QString::asprintf("%10.3f sec - %s\n", ms / 1000.0, name);
    };
    const double* t = run.times;
    QString text = rule;
    text += line(t[SStackingRun::eLOAD], "Load Images");
    text += line(t[SStackingRun::eEXIF], "Exif Rotation");
    text += line(t[SStackingRun::eCONVERT], "Convert to 16-Bit");
    text += line(t[SStackingRun::ePREVIEW], "PrvLum Correction");
    text += line(t[SStackingRun::eLUMINANCE], "Luminance Correction");
    text += line(0.0, "Biasframe Calibration");
    text += line(0.0, "Darkframe Calibration");
    text += line(0.0, "Flatframe Calibration");
    text += line(t[SStackingRun::eFLIP], "180° Rotation");
    text += line(t[SStackingRun::eCORRECTION], "CA + Erosion");
    text += line(t[SStackingRun::eALIGN], "Alignment");
    text += line(t[SStackingRun::eDRIZZLE], "Drizzling");
    text += line(0.0, "Sigma-Clipping");
    text += line(0.0, "Temp-File handling");
    text += line(t[SStackingRun::eMEMORY], "Memory handling");
    text += rule;
    // Counted from startStamp, which is taken after the dialogs and the sharpness check, so the
    // time spent on those is not included.
    text += line(ElapsedSince(run.startStamp), "Full Stacking Time");
    Print(text);
}

// ---- saving ---------------------------------------------------------------------------------

QString HDRMainWindow::saveMasterImage(SStackingRun& run, const unsigned short* image, const float* floatImage)
{
    const QString formatFile = m_strUserDataPath + QStringLiteral("lastsaveformat.ini");
    const QString key = QStringLiteral("lastSavedStackFormat");
    QString saved;
    // One pass is one file: the dialog, the writing, then the question about a further format. The
    // method returns the path written last, or an empty string when nothing was written.
    for (;;) {
        unsigned format = 2;
        // The result is remembered for the whole pass, because the same file is read here and
        // written again after saving.
        const bool formatFileUsable = Helper::CheckSettingsFile(formatFile);
        if (formatFileUsable && QFile::exists(formatFile)) {
            const Helper::CSettingsFile file(formatFile);
            format = file.value(key, 2u).toUInt();
        }
        // A stored format above 10 is not passed on; -1 is given instead. Without a stored value
        // the default 2 applies.
        QString selected = saveFormatFilter(format <= 10 ? int(format) : -1);
        // A results folder from the options takes precedence. The folder used last is read, and
        // further down updated, just when none is set there.
        const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultVideosPath() : QString();
        const QString folder = results.isEmpty() ? readLastSetting(QStringLiteral("lastDialogPath")) : results;
        Print(folder + QLatin1Char('\n'));
        QString name = FrameStacking::MasterBaseName(run.referencePath, run.stackedCount);
        if (name.isEmpty())
            name = tr("MyImage");
        // The clamp keeps the index inside c_aFrameKinds for any frameType. Type 2 gives index 1
        // and so the suffix "Masterdark".
        name += QLatin1Char('_') + tr(c_aFrameKinds[std::clamp(run.frameType, 1, 4) - 1].suffix);
        const QString path = QFileDialog::getSaveFileName(this, tr("gestapeltes Bild speichern"),
                                                          folder + QLatin1Char('/') + name, m_strSaveImageFilter,
                                                          &selected);
        // Cancelling the file dialog does not leave the loop; it leads to the question below,
        // where "Nein" ends the saving.
        if (!path.isEmpty()) {
            if (results.isEmpty())
                writeLastSetting(path, QStringLiteral("lastDialogPath"), true);
            bool written = false;
            {
                // The inner block ends the progress object before the next message box opens.
                const HDRProgressThread progress(1, 0);
                PlanProgressStep(4);
                SetProgressTitle(
                    QCoreApplication::translate("ProgressWindowTitle", "Gestapeltes Bild wird gespeichert..."));
                // the float master holds linear averages: stored as they are
                written = writeImageFile(path, image, 100, true, floatImage, run.stackWidth, run.stackHeight,
                                         run.referencePath, nullptr, true);
            }
            // only a file that exists is offered for loading
            if (written)
                saved = path;
            else
                LogLine(QStringLiteral("Master image not written: ") + path);
            // The format is remembered even when writing failed. A negative index, from a path
            // with no known format, leaves the stored one alone.
            const int index = saveFormatIndex(path);
            if (index >= 0 && formatFileUsable) {
                Helper::CSettingsFile file(formatFile);
                file.setValue(key, unsigned(index));
                file.save();
            }
        }
        HDRMessageBox box(this, QMessageBox::Question, tr("Erneut speichern?"),
                          tr("Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?"), tr("Ja"),
                          tr("Nein"));
        box.setYesDefault();
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
        box.exec();
        // With "Ja" the loop starts over, and the format just stored becomes the suggestion. A
        // later file that fails to write leaves the earlier path in saved.
        if (!box.isYesClicked())
            break;
    }
    return saved;
}

// ---- the run ------------------------------------------------------------------------------------

QString HDRMainWindow::stackImageSequence()
{
    // A local object owns the frames, maps and sums, so the early returns below need no cleanup of
    // their own.
    SStackingRun run;
    // 1. working folder
    run.workFolder = stackingWorkFolder();

    // 2., 3. options and frame type
    const int last = askUseLastStackingSettings(run);
    // Cancel has to be tested before the answer is turned into useLastSettings, and before
    // frameType is used as an index below.
    if (last == eSTACK_CANCEL)
        return QString();
    run.useLastSettings = last == eSTACK_LAST;
    run.frameType = chooseStackFrameType(run);
    if (run.frameType == eSTACK_CANCEL)
        return QString();
    // Written out now, so that the chosen type is kept even if the file dialog is cancelled.
    if (run.settings)
        run.settings->sync();

    // 4., 5. frame selection
    const SRawDevelopmentSettings raw = RawDevelopmentSettings::Current();
    run.alignQuality = raw.getAlignQuality();
    // The start folder is the one for single images from the options if set, else the folder used
    // last, else the user's pictures folder.
    QString start = readLastSetting(QStringLiteral("lastDialogPath"));
    const QString single = m_pOptionsWindow ? m_pOptionsWindow->getSingleImagesPath() : QString();
    if (!single.isEmpty())
        start = single;
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, tr(c_aFrameKinds[run.frameType - 1].caption), start, m_strOpenImageFilter, nullptr,
        QFileDialog::HideNameFilterDetails);
    const QString series = m_pOptionsWindow ? m_pOptionsWindow->getSeriesPath() : QString();
    if (!chosen.isEmpty() && series.isEmpty())
        writeLastSetting(chosen.first(), QStringLiteral("lastDialogPath"), true);

    // 6. cleaning
    run.frames = FrameStacking::CleanFrameList(chosen);
    if (run.frames.isEmpty())
        return QString();

    // 7. sharpness
    if (run.frameType == 4 && !checkFrameSharpness(run)) {
        // The choices made before cancelling are still written out, so they can be offered next
        // time.
        if (run.settings)
            run.settings->sync();
        return QString();
    }
    if (run.settings)
        run.settings->sync();

    // 8. order
    std::sort(run.frames.begin(), run.frames.end());
    // Masters are offered for light frames alone, and they have to be loaded before the batches
    // start, because each frame is calibrated right after its conversion.
    if (run.frameType == 4)
        OfferMasterFrames(this, m_strUserDataPath, run);
    // Taken after the sorting, so frames beyond the limit are cut from the end. The order goes by
    // characters, which puts IMG_10 before IMG_2. The first frame in this order that loads with a
    // valid size becomes the reference.
    const int n = std::min<int>(int(run.frames.size()), FrameStacking::c_iMaxFrames);

    // 9. engine settings
    MP_GetLuminanceWeights(&run.savedWeights[0], &run.savedWeights[1], &run.savedWeights[2]);
    // Red, green and blue count equally during the run. The weights saved above are put back at
    // the end, so a return added in between would have to restore them, and the debug setting as
    // well.
    if (m_pOptionsWindow)
        m_pOptionsWindow->setLuminanceWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    run.searchRadius = AlignSliderValue(raw.getAlignmentSearchRadiusSlider());
    run.accuracy = AlignSliderValue(raw.getAlignmentAccuracySlider());
    run.interpolation = raw.getAlignmentReduceArtifacts();
    MP_UI_SetAlignQuality(run.alignQuality);
    // The table is built for the same interpolation value that the alignment jobs receive, so it
    // has to be done before the first batch.
    MP_UI_CalcZoomTable(run.interpolation);
    run.savedDebug = MP_GetDebugOutput();
    MP_UI_SetDebugOutput(1);
    run.startStamp = MP_GetTimestamp();
    // Held between 1 and 64. The value is the batch size, the number of scratch slots and the
    // divisor in the batch test, so it must not become 0.
    run.threads = std::min(std::max(1, MP_GetThreadCount()), 64);

    // 10. memory planning on the first frame's header
    {
        const QString& first = run.frames.first();
        int format = FreeImageGetFileType(first);
        if (format < 0)
            format = FreeImageGetFIFFromFilename(first);
        // The flag asks for the header without pixels, as width and height are enough for the
        // planning.
        FIBITMAP* header = format >= 0 && FreeImage_FIFSupportsReading(FREE_IMAGE_FORMAT(format))
                               ? LoadImageFileChecked(format, first, FIF_LOAD_NOPIXELS, nullptr)
                               : nullptr;
        // If the header cannot be read, the planning is skipped and the thread count stays as it
        // is.
        if (header) {
            const QString rule = QString(52, QLatin1Char('-')) + QStringLiteral("\r\n");
            const int w = int(FreeImage_GetWidth(header)), h = int(FreeImage_GetHeight(header));
            float totalMB = 0.0f, availableMB = 0.0f;
            MP_GetSystemMemoryMB(&totalMB, &availableMB);
            // When the function pointer is set, its figure replaces the measured free memory in
            // the planning and in the printed text.
            const double available = s_pStackingAvailableMemoryMB ? s_pStackingAvailableMemoryMB() : availableMB;
            const FrameStacking::SMemoryPlan plan = FrameStacking::PlanMemory(w, h, n, run.threads, available);
            QString text = rule + QString::asprintf("Threads: %d \r\n", run.threads);
            text += QString::asprintf("ImageSize: %d/%d - %8.2f MB \r\n", w, h, plan.dImageMB);
            text += QString::asprintf("Needed RAM: %8.2f MB \r\n", plan.dNeededRamMB);
            text += QString::asprintf("Needed HD:  %8.2f MB \r\n", plan.dNeededDiskMB);
            text += QString::asprintf("RAM Available %8.2f MB of %8.2f MB \r\n", available, double(totalMB));
            text += QString::asprintf("Enough RAM for %d images \r\n", plan.iFits);
            // A batch is held in memory as a whole, so fewer threads mean smaller batches and a
            // lower peak. The change has to come before the batch loop, which derives its limits
            // from run.threads.
            if (plan.bReduced) {
                run.threads = plan.iThreads;
                text += QString::asprintf("Reduced to %d threads \r\n", run.threads);
            }
            text += rule;
            // The start values of -1 remain when there is no working folder, and the disk lines
            // are then left out.
            double total = -1.0, free = -1.0;
            if (!run.workFolder.isEmpty())
                MP_GetDiskSpaceGB(QFile::encodeName(run.workFolder).constData(), &total, &free);
            if (total > 0.0 && free > 0.0)
                text += QString::asprintf("Total HD:  %8.2f GB \r\nFree HD:   %8.2f GB \r\n", total, free);
            text += rule;
            Print(text);
            FreeImage_Unload(header);
        }
    }

    // 11., 12. batches
    run.bitmaps.assign(size_t(n), nullptr);
    // The vectors are indexed by the frame's number in the whole run, not by its place in the
    // batch, so n entries are needed although one batch at a time is filled.
    run.buffers.assign(size_t(n), nullptr);
    run.previews.assign(size_t(n), -1.0f);
    {
        const HDRProgressThread progress(1, getProgressDelay());
        PlanProgressStep(1);
        const QString title = QCoreApplication::translate("ProgressWindowTitle", "Bildsequenz Stapeln");
        SetProgressTitle(title);
        SetProgressOfStep(1, 0.0f);
        for (int i = 0; i < n; ++i) {
            SetProgressTitle(title + QString::asprintf(" - %d/%d", i, n));
            SetProgressOfStep(1, float(i) / float(n));
            // Frames are worked on in whole batches when their first index comes up: with 10
            // frames and 4 threads that is 0 to 3, 4 to 7 and 8 to 9. The remaining passes just
            // move the progress on.
            if (i % run.threads == 0) {
                const int end = std::min(i + run.threads, n);
                MP_ClearBuffer();
                double stamp = MP_GetTimestamp();
                {
                    CAlignmentThreadPool loading;
                    for (int k = i; k < end; ++k) {
                        run.bitmaps[size_t(k)] = nullptr;
                        run.previews[size_t(k)] = -1.0f;
                        loading.AddThread(eJOB_LOAD_BITMAP)->m_strFilePath = run.frames[k];
                    }
                    loading.Run();
                    for (int k = i; k < end; ++k) {
                        // Jobs are numbered from the start of the batch, hence k - i. Once copied,
                        // the bitmap is owned by the run and is unloaded below or by
                        // ReleaseFrames.
                        run.bitmaps[size_t(k)] = loading.m_vThreads[k - i]->m_pBitmap;
                        run.previews[size_t(k)] = loading.m_vThreads[k - i]->m_fPreviewLuminance;
                    }
                }
                run.times[SStackingRun::eLOAD] += ElapsedSince(stamp);
                // Created outside the frame loop because prepareLightFrame adds the jobs one by
                // one; they run together after the last frame of the batch is prepared. For bias,
                // dark and flat frames the pool stays empty.
                CAlignmentThreadPool alignment;
                for (int k = i; k < end; ++k) {
                    // A reference to the slot in run.bitmaps, so that the turned bitmap and the
                    // later null are stored there. With a plain copy, ReleaseFrames would unload
                    // the same bitmap again.
                    FIBITMAP*& bitmap = run.bitmaps[size_t(k)];
                    if (!bitmap)
                        continue;
                    stamp = MP_GetTimestamp();
                    bitmap = RotateByExifOrientation(bitmap);
                    run.times[SStackingRun::eEXIF] += ElapsedSince(stamp);
                    const int w = int(FreeImage_GetWidth(bitmap)), h = int(FreeImage_GetHeight(bitmap));
                    const size_t values = size_t(w) * size_t(h) * 3;
                    // The first frame with a valid size fixes the stack size and the reference
                    // path. The size is set even if the sums cannot be allocated, so this block is
                    // not entered again and the later frames are not converted.
                    if (run.stackWidth == 0 && run.stackHeight == 0 && w > 0 && h > 0) {
                        stamp = MP_GetTimestamp();
                        run.stackWidth = w;
                        run.stackHeight = h;
                        run.referencePath = run.frames[k];
                        // The sums have to start at zero. An unsigned value of 32 bits holds 65537
                        // samples of 65535 before it overflows.
                        run.accumulator = AllocZeroed<unsigned>(values);
                        if (!run.accumulator)
                            AddProgressText(1, tr("Nicht genug Speicher für das Stacking-Ergebnisbild"), 2);
                        run.times[SStackingRun::eMEMORY] += ElapsedSince(stamp);
                    }
                    // The size is compared after the Exif turn, so an upright picture can be
                    // skipped in a series of landscape ones.
                    if (run.accumulator && w == run.stackWidth && h == run.stackHeight) {
                        stamp = MP_GetTimestamp();
                        // values counts samples of 16 bit, so the size in bytes is twice that.
                        run.buffers[size_t(k)] = static_cast<unsigned short*>(std::malloc(values * 2));
                        run.times[SStackingRun::eMEMORY] += ElapsedSince(stamp);
                        if (!run.buffers[size_t(k)]) {
                            AddProgressText(1, tr("Nicht genug Speicher für die Bildverrechnung"), 2);
                        } else {
                            Print(QStringLiteral("---------------------------- convert to buffer \r\n"));
                            stamp = MP_GetTimestamp();
                            ConvertFIBitmapToRGB48(bitmap, run.buffers[size_t(k)], true);
                            run.times[SStackingRun::eCONVERT] += ElapsedSince(stamp);
                            // Calibration comes before the brightness matching, turning and
                            // alignment, because the masters correspond to the frame pixel by
                            // pixel and in linear values. After a turn the dark would be
                            // subtracted at the wrong places.
                            if (run.frameType == 4)
                                ApplyMasterFrames(run, run.buffers[size_t(k)], w, h);
                            if (run.frameType == 4)
                                prepareLightFrame(run, run.buffers[size_t(k)], w, h, run.previews[size_t(k)],
                                                  run.frames[k], &alignment);
                            // Raised after prepareLightFrame, which recognises the first frame by
                            // a count of 0, and just for frames that have a buffer.
                            ++run.stackedCount;
                        }
                    } else if (w != run.stackWidth || h != run.stackHeight) {
                        LogLine(QStringLiteral("Frame of another size skipped: ") + run.frames[k]);
                    }
                    stamp = MP_GetTimestamp();
                    // The decoded bitmap is dropped as soon as its pixels are in the buffer, so
                    // that it does not take up memory during the alignment.
                    FreeImage_Unload(bitmap);
                    bitmap = nullptr;
                    run.times[SStackingRun::eMEMORY] += ElapsedSince(stamp);
                }
                stamp = MP_GetTimestamp();
                // The jobs change the frame buffers in place, so they must be finished before the
                // batch is added; the adding must in turn come before the buffers are freed.
                alignment.Run();
                run.times[SStackingRun::eALIGN] += ElapsedSince(stamp);
                stamp = MP_GetTimestamp();
                run.times[SStackingRun::eDRIZZLE] += ElapsedSince(stamp);
                addBatchToStack(run, i, end);
                if (!run.workFolder.isEmpty())
                    QDir().mkpath(run.workFolder);
                // Freeing here keeps the number of frame buffers at one batch, no matter how many
                // frames the run has.
                for (int k = i; k < end; ++k) {
                    std::free(run.buffers[size_t(k)]);
                    run.buffers[size_t(k)] = nullptr;
                }
            }
            SetProgressOfStep(1, float(i + 1) / float(n));
        }
        if (run.accumulator && run.stackedCount == 0)
            AddProgressText(1, tr("Kein Bild konnte gestapelt werden."), 2);
        // 13. release
        const double stamp = MP_GetTimestamp();
        run.ReleaseFrames();
        run.times[SStackingRun::eMEMORY] += ElapsedSince(stamp);
    }
    {
        const double stamp = MP_GetTimestamp();
        // The averaging needs just the sums, so maps and match buffer are given back before the
        // two result images are allocated.
        run.ReleaseMaps();
        MP_ClearBuffer();
        run.times[SStackingRun::eMEMORY] += ElapsedSince(stamp);
    }
    printStackingTimes(run);

    // 14. average and save
    QString saved;
    if (run.accumulator && run.stackedCount > 0) {
        std::vector<unsigned short> image;
        std::vector<float> floatImage;
        // If the averaging fails, saved stays empty; no file dialog appears and no master is
        // remembered.
        if (averageStack(run, &image, &floatImage))
            saved = saveMasterImage(run, image.data(), floatImage.data());
        // A master bias, dark or flat is remembered for later light frames.
        if (!saved.isEmpty() && run.frameType >= 1 && run.frameType <= 3 &&
            Helper::CheckSettingsFile(m_strUserDataPath + c_strMastersFile)) {
            // The key follows from the frame type, so a new master dark replaces the path of the
            // previous one and leaves bias and flat alone. OfferMasterFrames reads these entries
            // in a later light frame run.
            Helper::CSettingsFile masters(m_strUserDataPath + c_strMastersFile);
            masters.setValue(QLatin1String(c_aMasterKeys[run.frameType - 1]),
                             QString(saved).replace(QStringLiteral(".tif32"), QStringLiteral(".tif")));
            masters.save();
        }
    } else if (run.accumulator) {
        LogLine(QStringLiteral("Frame stacking: no frame was stacked, nothing to save"));
    }
    MP_UI_SetAlignQuality(RawDevelopmentSettings::Current().getAlignQuality());
    // Set to null after freeing, because the destructor frees the same pointer when the method
    // returns.
    std::free(run.accumulator);
    run.accumulator = nullptr;
    // Puts back the weights read before the run, which also affects other users of the engine's
    // luminance functions.
    if (m_pOptionsWindow)
        m_pOptionsWindow->setLuminanceWeights(run.savedWeights[0], run.savedWeights[1], run.savedWeights[2]);
    MP_UI_SetDebugOutput(run.savedDebug);
    // A path ending in ".tif32" is handed back ending in ".tif", the same change as for the
    // remembered master. An empty path stays empty and tells the caller that nothing was saved.
    saved.replace(QLatin1String(".tif32"), QLatin1String(".tif"));
    return saved;
}
