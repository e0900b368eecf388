// The 3D and web exports of the main window: the depth map as a VRML relief,
// and the web animation as an HTML page with a JPEG sequence or as a
// Motion-JPEG QuickTime movie.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/imaging/mp_resample.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/safe_save.h"
#include "gui/shell/web_exports.h"
#include "gui/shell/webanim_settings.h"
#include "gui/tools/crop/crop_data.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_series.h"
#include "pipeline/opencl_manager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

// translate() hands back its source text when no translation is installed, so getting the key back
// means there is none and the built-in name is used. The result also goes into folder and file
// names, so a translation must hold characters that are valid in a path.
QString WebExpProgramName()
{
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO");
    return name == QLatin1String("VERSION_NAME_NEUTRAL TARVO") ? QStringLiteral("Tarvo Korrel") : name;
}

// Program name, edition and version: "Tarvo Korrel 6 Pro - V6.13.04017".
QString WebExpDisplayTitle()
{
    // Same test as for the program name: the key coming back unchanged means no translation is
    // loaded.
    QString edition = QCoreApplication::translate("Program", "TARVO VERSION_PRO");
    if (edition == QLatin1String("TARVO VERSION_PRO"))
        edition = QStringLiteral("6 Pro");
    return QStringLiteral("%1 %2 - %3").arg(WebExpProgramName(), edition, QStringLiteral("V6.13.04017"));
}

// "20261216_140509"
QString WebExpStamp()
{
    // The clock is read once, so date and time cannot fall on different sides of midnight. The
    // colons are taken out because Windows does not accept them in file names: 14:05:09 becomes
    // 140509.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    return QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day()) + QLatin1Char('_') +
           now.time().toString(QStringLiteral("hh:mm:ss")).remove(QLatin1Char(':'));
}

// An RGB48 buffer, or empty when the memory cannot be had.
bool WebExpAllocate(std::vector<unsigned short>& buffer, qint64 width, qint64 height)
{
    // Sizes of zero or below are refused before the casts, since a negative number turned into
    // size_t would become an enormous one.
    if (width <= 0 || height <= 0)
        return false;
    try {
        // Three values per pixel, multiplied as size_t so that large images do not overflow an
        // int. An 800 x 600 canvas takes 1,440,000 values, or 2,880,000 bytes. The zero fill makes
        // a new buffer black.
        buffer.assign(size_t(width) * size_t(height) * 3u, 0);
    } catch (const std::bad_alloc&) {
        buffer.clear();
        return false;
    }
    return true;
}

// Builds one line for the list of export inputs. Author and title are filled in by a single arg()
// call, which replaces both markers in one pass. Chained calls would also replace a marker such as
// %10 that the user had typed into the author field.
QString WebExpInput(const char* name, const SWebAnimSettings& s)
{
    return QStringLiteral("%1 frames=%2 quality=%3 width=%4 focus=%5 light=%6 rotation=%7 anaglyph=%8 "
                          "author=%9 title=%10")
        .arg(QLatin1String(name))
        .arg(s.frames)
        .arg(s.jpegQuality)
        .arg(s.width)
        .arg(s.focusMotion)
        .arg(s.lightMotion)
        .arg(s.rotation)
        .arg(s.anaglyph)
        .arg(s.author, s.title);
}

// fromLocalFile() builds a proper file URL, so spaces and characters such as # in the chosen
// folder do not break the path.
void WebExpOpen(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The caption of the movie frames: bottom centre on a dark box, small.
SCropData WebExpCaption(const QString& text)
{
    SCropData caption;
    caption.bCropUsed = true;
    caption.strText = text;
    caption.bTextBottom = true;
    caption.bTextBackground = true;
    caption.iTextSize = 0;
    return caption;
}

} // namespace

// ---- shared ----------------------------------------------------------------------------

void HDRMainWindow::renderWebAnimFrame(const SWebAnimSettings& settings, int k, int N, const unsigned short* source,
                                       unsigned short* work, int U, int S, unsigned short* target, int tw, int th)
{
    // Renders frame k of N into target. source and work hold U x S pixels and target tw x th
    // pixels, each with three values per pixel, and the caller must have sized them so. On bad
    // arguments target keeps its old contents.
    if (!source || !work || !target || U <= 0 || S <= 0 || tw <= 0 || th <= 0)
        return;
    const size_t values = size_t(U) * size_t(S) * 3u;
    // Every frame starts from a fresh copy. The steps and the anaglyph change work in place, so
    // without the copy each frame would carry the effects of the ones before it, and source has to
    // stay intact for the next frame.
    std::copy(source, source + values, work);

    const QVector<WebExports::SWebAnimStep> steps = WebExports::WebAnimFrameSteps(settings, k, N);
    if (!steps.isEmpty()) {
        CExposureSeries* series = m_pExposureSeries;
        // The parameters take the full series size next to the size of the image being processed.
        // Without a series the image stands for both, and the depth map is passed as null with
        // size 0.
        const int fullW = series ? series->m_iWidth : U, fullH = series ? series->m_iHeight : S;
        auto params = std::make_unique<MP_Params>();
        MP_InitParams(params.get(), fullW, fullH, U, S);
        if (series)
            MP_SetParamsDepthMap(params.get(), series->m_pDepthMap, series->m_iDepthWidth, series->m_iDepthHeight);
        else
            MP_SetParamsDepthMap(params.get(), nullptr, 0, 0);
        OpenCLManager* cl = OpenCLManager::getInstance();
        // The steps form a chain: work is both input and output, so each step acts on the result
        // of the one before and their order matters. The 11 rows of 5 values are overwritten for
        // each step, while the rest of params, including the depth map, is shared by them all.
        for (const WebExports::SWebAnimStep& step : steps) {
            for (int row = 0; row < 11; ++row)
                std::copy(step.p[row], step.p[row] + 5, params->p[row]);
            if (cl)
                cl->executeKernel(step.kernel, U, S, work, work, 6, 6, params.get(), -1, 0.0f, 0.0f, true, true);
        }
    }
    // Anaglyph colours: red-blue loses green, red-green loses blue.
    const int drop = settings.anaglyph == eANAGLYPH_RED_BLUE ? 1 : settings.anaglyph == eANAGLYPH_RED_GREEN ? 2 : -1;
    // The pixels are interleaved, so clearing one channel means starting at its index and moving
    // on by three. For red-blue, drop is 1 and the values 1, 4, 7 and so on become 0. With -1 the
    // colours stay as they are.
    if (drop >= 0)
        for (size_t i = size_t(drop); i < values; i += 3)
            work[i] = 0;
    // Scales the inner part of the image to the target size and leaves out 3 percent at each edge.
    // Of a width of 1000, the columns from 30 to 970 are used, so whatever the steps leave in that
    // margin does not reach the frame.
    const float fu = float(U), fs = float(S);
    MP_MT_ResampleRegion(float(tw), float(th), float(tw), fu, fs, fu * 0.03f, fs * 0.03f, fu * 0.97f, fs * 0.97f,
                         work, target);
}

// ---- VRML ------------------------------------------------------------------------------

void HDRMainWindow::exportVrml(float quality, float width, float height, int type, bool edgeProtection, float walls)
{
    // The call is noted before anything can fail or be cancelled, so the list also holds attempts
    // that wrote no files.
    m_lstExportInputs << QStringLiteral("exportVrml %1 %2 %3 %4 %5 %6")
                             .arg(double(quality), 0, 'g', 6)
                             .arg(double(width), 0, 'g', 6)
                             .arg(double(height), 0, 'g', 6)
                             .arg(type)
                             .arg(int(edgeProtection))
                             .arg(double(walls), 0, 'g', 6);
    const QString start = exportStartFolder(false);
    int U = 0, S = 0;
    // The grid follows the size of the fusion result, while the texture has the size of the
    // displayed image. The two are kept apart as U, S and tw, th and need not be equal.
    getFusionResult(&U, &S);
    int tw = 0, th = 0;
    const unsigned short* texture = getDisplayedImage(&tw, &th);
    CExposureSeries* series = m_pExposureSeries;
    const QSize grid = WebExports::VrmlGridSize(U, S, quality);
    std::vector<unsigned short> depth;
    // The order counts: series is tested before its members are read, and the allocation stands
    // last, so memory is requested once everything else is there.
    const bool ready = series && series->m_pDepthMap && series->m_iDepthWidth > 0 && series->m_iDepthHeight > 0 &&
                       texture && U > 0 && S > 0 && WebExpAllocate(depth, grid.width(), grid.height());
    if (!ready) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Zu wenig Speicher für den VRML-Export verfügbar."),
                          QString(), tr("Ok"));
        const bool small = MP_GetScreenWidth() < 3264 && MP_GetScreenHeight() < 1836;
        for (QAbstractButton* b : box.buttons())
            b->setStyleSheet(small ? QStringLiteral("QPushButton{min-width:50px; min-height: 20px}")
                                   : QStringLiteral("QPushButton{min-width:80px; min-height: 30px}"));
        box.exec();
        return;
    }
    // Scales the whole depth map to the grid. This happens before the folder dialog, so from here
    // on the export uses its own copy and no longer reads the depth map of the series, whatever
    // happens while the dialog is open.
    const float dw = float(series->m_iDepthWidth), dh = float(series->m_iDepthHeight);
    MP_MT_ResampleRegion(float(grid.width()), float(grid.height()), float(grid.width()), dw, dh, 0.0f, 0.0f, dw, dh,
                         series->m_pDepthMap, depth.data());

    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Speicherpfad auswählen"), start,
                                                             QFileDialog::ShowDirsOnly);
    // Cancelling ends here, before the statistic is counted or a folder is created.
    if (chosen.isEmpty())
        return;
    countStatistic(QStringLiteral("m_iVrmlCreated"), 1);
    const HDRProgressThread progress(1, 0);
    PlanProgressStep(15);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "VRML Export"));
    // Each export gets its own stamped folder inside the chosen one, with an ending such as
    // _vrml_20261216_140509. The relief and its texture are written side by side in it.
    const QString folder = chosen + QLatin1Char('/') + WebExpProgramName() + QStringLiteral("_vrml_") + WebExpStamp();
    QDir().mkpath(folder);
    SetProgressOfStep(15, 0.0f);

    // The texture: the dialog may have replaced the result, so take it again.
    texture = getDisplayedImage(&tw, &th);
    // Without a displayed image the texture is left out and the relief is still written.
    if (texture)
        writeImageFile(folder + QStringLiteral("/texture.jpg"), texture, 95, false, nullptr, tw, th, QString(),
                       nullptr);
    SetProgressOfStep(15, 0.05f);

    const QString path = folder + QStringLiteral("/vrml.wrl");
    Helper::CSafeFile file(path);
    QString error;
    if (!file.open(&error)) {
        AddProgressText(15, error, 2);
        return;
    }
    SVrmlExportSettings st;
    st.quality = quality;
    st.width = width;
    st.height = height;
    st.type = type;
    st.border = edgeProtection;
    st.walls = walls;
    // A write that fails only at close (a full disk) is a failure too.
    const bool written = WebExports::WriteVrml(*file.device(), st, grid.width(), grid.height(), depth.data(),
                                               WebExpDisplayTitle(), [](float v) { SetProgressOfStep(15, v); }) &&
                         file.commit(&error);
    // Progress is set to the end on failure as well, before the error texts are added.
    SetProgressOfStep(15, 1.0f);
    if (!written) {
        AddProgressText(15, tr("%1 konnte nicht geschrieben werden.").arg(path), 2);
        // commit() fills in the error text, and it is not reached when WriteVrml() itself fails.
        // The text can then be empty, and an empty line is not added.
        if (!error.isEmpty())
            AddProgressText(15, error, 2);
        return;
    }
    // The casts make the arguments match %lld whatever integer type the count functions return.
    std::printf("VRML Export - %lld triganles / vertices %lld\n",
                static_cast<long long>(WebExports::VrmlTriangleCount(grid.width(), grid.height())),
                static_cast<long long>(WebExports::VrmlVertexCount(grid.width(), grid.height())));
    std::fflush(stdout);
    WebExpOpen(path);
}

// ---- web animation -----------------------------------------------------------------------

bool HDRMainWindow::prepareWebAnimExport(int* U, int* S, const unsigned short** source)
{
    // Shared start of both animation exports. The outputs may be used only when this returns true.
    // On false the user has already seen the message, so the callers return without another. The
    // pointer refers to the displayed image, which this window does not hand over: callers must
    // fetch it again after a dialog.
    if (!g_Options.m_bPreviewMode)
        togglePreviewModeButton();
    MP_ClearBuffer();
    *source = getDisplayedImage(U, S);
    if (*source && *U > 0 && *S > 0)
        return true;
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                      tr("Für die Web-Animation ist kein berechnetes Bild vorhanden."), QString(), tr("Ok"));
    box.exec();
    return false;
}

// Everything that can be refused or cancelled comes first: image, buffers, folder, crop window.
// Only then is the export counted and the disk touched. The frames are written before the page
// that shows them, and the page is opened once it has been saved.
void HDRMainWindow::exportWebAnimHtml(const SWebAnimSettings& input)
{
    m_lstExportInputs << WebExpInput("exportWebAnimHtml", input);
    SWebAnimSettings settings = input;
    // Works on a limited copy, while the list above keeps the values as they came in. At least one
    // frame is needed because the progress below divides by N.
    settings.frames = std::clamp(settings.frames, 1, 300);
    settings.width = std::clamp(settings.width, 1, 20000);
    int U = 0, S = 0;
    const unsigned short* source = nullptr;
    if (!prepareWebAnimExport(&U, &S, &source))
        return;
    const QSize size = WebExports::WebAnimFrameSize(U, S, settings.width);
    std::vector<unsigned short> work, frame;
    if (size.height() <= 0 || !WebExpAllocate(work, U, S) || !WebExpAllocate(frame, size.width(), size.height()))
        return;

    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Speicherpfad auswählen"),
                                                             exportStartFolder(false), QFileDialog::ShowDirsOnly);
    // The crop window is tested here because the next step calls it.
    if (chosen.isEmpty() || !m_pCropWindow)
        return;
    // The user is asked once, and the crop and text chosen here apply to every frame of the
    // sequence.
    SCropResult crop = m_pCropWindow->Show(CCropWindow::eMODE_RESULT);
    if (crop.eResult != 0)
        return;
    // The dialogs may have run events that replaced the result.
    int U2 = 0, S2 = 0;
    // The old pointer may no longer be valid, so it is fetched again. The size must also be
    // unchanged: work was allocated for U x S, and renderWebAnimFrame() copies exactly that many
    // values from source.
    source = getDisplayedImage(&U2, &S2);
    if (!source || U2 != U || S2 != S)
        return;

    countStatistic(QStringLiteral("m_iWebAnimCreated"), 1);
    const HDRProgressThread progress(1, 0);
    PlanProgressStep(14);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Web-Animation"));
    const QString folder =
        chosen + QLatin1Char('/') + WebExpProgramName() + QStringLiteral("_html_") + WebExpStamp();
    const QString frames = folder + QStringLiteral("/ImageSequence");
    // mkpath() creates the missing parents too, so this one call makes both the export folder and
    // its ImageSequence subfolder.
    QDir().mkpath(frames);
    // Null means neither crop nor text. Otherwise the pointer refers to the local crop result,
    // which outlives the loop.
    SCropData* cropData = crop.settings.bCropUsed || !crop.settings.strText.isEmpty() ? &crop.settings : nullptr;
    const int N = settings.frames;
    // Files are numbered from 0000 without gaps, so 300 frames end at 0299.jpg. The page below is
    // given the number of frames and not their names, so numbering and count must stay in step.
    for (int k = 0; k < N; ++k) {
        renderWebAnimFrame(settings, k, N, source, work.data(), U, S, frame.data(), size.width(), size.height());
        writeImageFile(frames + QString::asprintf("/%04d.jpg", k), frame.data(), settings.jpegQuality, false, nullptr,
                       size.width(), size.height(), QString(), cropData);
        // The frames fill the bar up to 0.995 and the rest is left for the page. With 4 frames the
        // first one brings it to 0.24875.
        SetProgressOfStep(14, float(k + 1) / float(N) * 0.995f);
    }

    const QString pagePath = folder + QStringLiteral("/Web.html");
    WebExports::SWebAnimPage text;
    text.frames = N;
    text.displayTitle = WebExpDisplayTitle();
    text.heading = WebExports::WebAnimHeading(settings.title, settings.author);
    const QDateTime now = QDateTime::currentDateTime();
    text.dateTime = QLocale::system().toString(now.date(), QStringLiteral("ddd MMM d yyyy")) + QStringLiteral(", ") +
                    now.time().toString(QStringLiteral("hh:mm:ss"));
    text.createdWith = tr("Erstellt mit");
    text.homepage = tr("HomepageURL NEUTRAL");
    const QByteArray bytes = WebExports::WebAnimHtml(text).toUtf8();
    QString error;
    const bool written = Helper::SaveFileSafely(pagePath, bytes, &error);
    SetProgressOfStep(14, 1.0f);
    if (written) {
        WebExpOpen(pagePath);
    } else {
        AddProgressText(14, tr("%1 konnte nicht geschrieben werden.").arg(pagePath), 2);
        AddProgressText(14, error, 2);
    }
}

// Runs like the HTML export, but puts each frame on a fixed 800 x 600 canvas, stores the canvases
// as temporary JPEG files and joins them into one movie at the end.
void HDRMainWindow::exportWebAnimVideo(const SWebAnimSettings& input)
{
    m_lstExportInputs << WebExpInput("exportWebAnimVideo", input);
    SWebAnimSettings settings = input;
    settings.frames = std::clamp(settings.frames, 1, 200);
    settings.width = std::clamp(settings.width, 1, 20000);
    int U = 0, S = 0;
    const unsigned short* source = nullptr;
    if (!prepareWebAnimExport(&U, &S, &source))
        return;
    // box holds the size of the scaled image and its place on the canvas. An empty size, with
    // width or height at 0 or less, ends the export before any buffer is requested.
    const WebExports::SLetterbox box = WebExports::VideoLetterbox(U, S, settings.width);
    std::vector<unsigned short> work, frame, canvas;
    if (box.size.isEmpty() || !WebExpAllocate(work, U, S) ||
        !WebExpAllocate(frame, box.size.width(), box.size.height()) || !WebExpAllocate(canvas, 800, 600))
        return;

    const QString name = WebExpProgramName() + QLatin1Char('_') + WebExpStamp();
    QString path = QFileDialog::getSaveFileName(this, tr("Video speichern"),
                                                exportStartFolder(false) + QLatin1Char('/') + name,
                                                QStringLiteral(";;Quicktime (*.mov)"));
    if (path.isEmpty())
        return;
    // The ending is compared without regard to case: clip becomes clip.mov, while clip.MOV stays
    // as typed.
    if (!path.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive))
        path += QStringLiteral(".mov");
    int U2 = 0, S2 = 0;
    // As in the HTML export, the save dialog may have let the image change, and work fits the
    // earlier size alone.
    source = getDisplayedImage(&U2, &S2);
    if (!source || U2 != U || S2 != S)
        return;

    countStatistic(QStringLiteral("m_iVideoCreated"), 1);
    SCropData caption = WebExpCaption(WebExports::WebAnimHeading(settings.title, settings.author));
    const HDRProgressThread progress(1, 0);
    PlanProgressStep(14);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Video"));
    // The frames go to a private folder of their own, never beside the user's files.
    QTemporaryDir temp;
    // The folder could not be created, so there is no place for the frames. When it does exist,
    // QTemporaryDir deletes it with anything left inside as the function ends.
    if (!temp.isValid()) {
        AddProgressText(14, tr("%1 konnte nicht geschrieben werden.").arg(path), 2);
        return;
    }
    const int N = settings.frames;
    QStringList files;
    for (int k = 0; k < N; ++k) {
        renderWebAnimFrame(settings, k, N, source, work.data(), U, S, frame.data(), box.size.width(),
                           box.size.height());
        // Zero is black, so the parts of the canvas that the image does not cover become black
        // bars.
        std::fill(canvas.begin(), canvas.end(), 0);
        const int fw = box.size.width();
        // Copied row by row because frame and canvas differ in width. For an image placed at x 0
        // and y 75, row 0 starts at value (75 * 800 + 0) * 3 = 180000. The offsets plus the image
        // size must stay within 800 x 600; the loop relies on VideoLetterbox() for that.
        for (int y = 0; y < box.size.height(); ++y)
            std::copy_n(frame.data() + size_t(y) * size_t(fw) * 3u, size_t(fw) * 3u,
                        canvas.data() + (size_t(box.y + y) * 800u + size_t(box.x)) * 3u);
        // The order of this list is the order in which the frames are passed to the movie writer.
        files << temp.filePath(QString::asprintf("%04d.jpg", k));
        writeImageFile(files.last(), canvas.data(), settings.jpegQuality, false, nullptr, 800, 600, QString(),
                       caption.strText.isEmpty() ? nullptr : &caption);
        SetProgressOfStep(14, float(k + 1) / float(N) * 0.995f);
    }
    // The movie is built from the files on disk, so they may be deleted only after this call. They
    // are removed whether or not it succeeded.
    const bool written = WebExports::WriteQuickTimeMovie(path, files);
    for (const QString& f : files)
        if (QFile::exists(f)) {
            const bool removed = QFile::remove(f);
            std::printf("Removed: %d - %s\n", removed ? 1 : 0, f.toLatin1().constData());
        }
    std::fflush(stdout);
    SetProgressOfStep(14, 1.0f);
    if (written)
        WebExpOpen(path);
    else
        AddProgressText(14, tr("%1 konnte nicht geschrieben werden.").arg(path), 2);
}
