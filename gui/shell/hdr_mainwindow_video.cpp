// A video cut into frame files by ffmpeg beside it, and every n-th frame
// loaded as a series.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/shell/hdr_question_sheet.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_progresswindow.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/hdr_options_window.h"
#include "model/exposure_series.h"
#include "model/shared_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Looks up a text at run time in the context "CExposureSeries". The callers mark the same literals
// with QT_TRANSLATE_NOOP under this context, so a text marked under another one would stay
// untranslated here.
QString VideoSeriesText(const char* text)
{
    return QCoreApplication::translate("CExposureSeries", text);
}

// A question box without parent in the question style; the buttons in order,
// the first green, "Abbrechen" (the last) red with the reject role.
struct SQuestion
{
    QMessageBox box;
    QList<QPushButton*> buttons;

    // The names must hold at least one entry, since the first and the last button are styled
    // without a check. With allReject every button gets the reject role, so the callers tell the
    // answers apart by index and not by role.
    SQuestion(HDRMainWindow& window, QMessageBox::Icon icon, const char* text, const char* info,
              std::initializer_list<const char*> names, int minWidth, bool allReject)
    {
        box.setIcon(icon);
        box.setText(VideoSeriesText(text));
        box.setInformativeText(VideoSeriesText(info));
        for (const char* name : names) {
            // The comparison uses the untranslated name, so the cancel button is recognised in
            // every interface language.
            const bool cancel = qstrcmp(name, "Abbrechen") == 0;
            buttons.append(box.addButton(VideoSeriesText(name), cancel || allReject ? QMessageBox::RejectRole
                                                                                : QMessageBox::ActionRole));
        }
        window.setGreenButtonStyle(buttons.first());
        window.setRedButtonStyle(buttons.last());
        box.setStyleSheet(window.resolveStyleSheet(QuestionBoxSheet(minWidth), 0x7fffffff));
    }
    // The index of the button pressed, -1 when the box was closed without one.
    int ask()
    {
        box.exec();
        // A null clickedButton() is not in the list, so indexOf gives the -1.
        return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    }
    // Cancel is whatever stands last: with three buttons that is answer 2. The answer -1 does not
    // count as cancelled, so callers must expect it after this test.
    bool cancelled(int answer) const { return answer == buttons.size() - 1; }
};

} // namespace

// Returns the absolute path of the first match or an empty string. The ffmpeg folder beside the
// application is searched first, so a bundled program wins over one in PATH; after that the order
// of PATH decides.
QString HDRMainWindow::ffmpegProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("ffmpeg.exe");
#else
    const QString name = QStringLiteral("ffmpeg");
#endif
    QStringList folders{ QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg") };
    // Only absolute folders of PATH: "." or an empty entry would run whatever
    // lies in the working directory.
    for (const QString& folder : qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.append(folder);
    for (const QString& folder : std::as_const(folders)) {
        const QFileInfo program(folder + QLatin1Char('/') + name);
        // isFile() passes over a folder that happens to be called ffmpeg.
        if (program.isFile() && program.isExecutable())
            return program.absoluteFilePath();
    }
    return QString();
}

// Builds the frame folder beside the video, with a trailing slash that the callers rely on when
// they append file names. "/v/a.clip.mp4" with ".jpg" gives "/v/a_clip_mp4_jpg/", so each picture
// format gets a folder of its own. The extension must start with its dot, which mid(1) drops.
QString HDRMainWindow::videoFrameFolder(const QString& videoPath, const QString& extension)
{
    const qsizetype slash = videoPath.lastIndexOf(QLatin1Char('/'));
    // A bare file name has no slash (-1): the folder becomes "." and mid(0) below takes the whole
    // name.
    const QString folder = slash < 0 ? QStringLiteral(".") : videoPath.left(slash);
    QString name = videoPath.mid(slash + 1);
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return folder + QLatin1Char('/') + name + QLatin1Char('_') + extension.mid(1) + QLatin1Char('/');
}

// Picks by position in names, so the names must arrive in frame order. Seven frames with step 5
// give the indexes 0 and 5, that is frame_00001 and frame_00006.
QStringList HDRMainWindow::selectVideoFrames(const QString& folder, const QStringList& names, int step)
{
    QStringList paths;
    // A step of 0 or less would never leave the loop, hence the lower bound of 1.
    for (qsizetype i = 0; i < names.size(); i += std::max(1, step))
        paths.append(folder + names[i]);
    // Descending order: the latest chosen frame comes first in the list. All paths share the same
    // folder, so only the file names decide.
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return a.toLower() > b.toLower(); });
    return paths;
}

// Runs ffmpeg and blocks until it ends, while events are still processed. Returns an error text
// for the user, or an empty string both on success and after a cancel, so the caller has to look
// at *stopped before the text. *frames is filled only when ffmpeg ended without error.
QString HDRMainWindow::convertVideoToFrames(const QString& videoPath, const QString& folder, const QString& pattern,
                                            const QString& extension, QStringList* frames, bool* stopped)
{
    *stopped = false;
    const QString program = ffmpegProgram();
    if (program.isEmpty())
        return tr("ffmpeg wurde weder im Programmordner (ffmpeg/) noch im Suchpfad gefunden.");

    const HDRProgressThread progress(1, 0);
    PlanProgressStep(1);
    SetProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Video in Bildsequenz umwandeln"));
    SetProgressOfStep(1, 0.0f);
    if (!QDir().mkpath(folder))
        return tr("Der Ordner %1 konnte nicht erstellt werden.").arg(folder);
    SetProgressOfStep(1, 0.02f);

    QProcess process;
    process.setProgram(program);
    // The arguments go to the program as a list without a shell, so spaces in the video path need
    // no quotes. For -q:v a lower number means better quality.
    process.setArguments({ QStringLiteral("-i"), videoPath, QStringLiteral("-q:v"), QStringLiteral("2"), pattern });
    // ffmpeg reads key commands from its standard input; the null device keeps it from waiting for
    // or taking input of this application.
    process.setStandardInputFile(QProcess::nullDevice());
    // Standard output passes straight through, while standard error stays readable for the handler
    // below.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QByteArray errorTail;
    QObject::connect(&process, &QProcess::readyReadStandardError, &process, [&process, &errorTail]() {
        const QByteArray chunk = process.readAllStandardError();
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
        // Only the last 400 bytes are kept, enough for the closing message however long the run:
        // 380 old bytes and a chunk of 100 leave the newest 400 of 480.
        errorTail = (errorTail + chunk).right(400);
    });
    HDRProgressWindow* window = HDRProgressWindow::Active();
    // With the process as context object the connection ends together with it, so a later click
    // cannot write through pointers that are no longer valid.
    if (window)
        QObject::connect(window->enableCancel(false), &QPushButton::clicked, &process, [&process, stopped]() {
            *stopped = true;
            process.kill();
        });
    // Wakes the wait below regularly; the progress window stays live, and
    // takes input once it shows (it is application-modal).
    QTimer tick;
    tick.start(50);
    // The handlers are connected before the start, so no early output or click is missed.
    process.start();
    // A failed start also ends in NotRunning, so the loop finishes in that case too.
    while (process.state() != QProcess::NotRunning) {
        const bool shown = window && window->isVisible();
        // Until the progress window shows, user input is held back, as nothing modal yet keeps the
        // user from starting another action in the main window. Visibility is asked again on each
        // pass, at the latest after about 50 ms.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        (shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
    }
    SetProgressOfStep(1, 0.9f);
    // Has to come before the checks of the result: a killed process does not exit normally and
    // would be reported as an ffmpeg error.
    if (*stopped)
        return QString();
    // Tested before the exit status and code, which say something only about a process that really
    // ran.
    if (process.error() == QProcess::FailedToStart)
        return tr("ffmpeg konnte nicht gestartet werden: %1").arg(program);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // split() returns at least one element even for an empty text, so last() below is valid
        // without any error output. A crash is reported with code -1.
        const QStringList lines = QString::fromLocal8Bit(errorTail).trimmed().split(QLatin1Char('\n'));
        return tr("ffmpeg endete mit dem Fehlercode %1.").arg(process.exitStatus() == QProcess::NormalExit
                                                               ? process.exitCode()
                                                               : -1) +
               QLatin1Char('\n') + lines.last().trimmed();
    }
    *frames = QDir(folder).entryList({ QStringLiteral("*") + extension }, QDir::Files, QDir::Name);
    SetProgressOfStep(1, 1.0f);
    if (frames->isEmpty())
        return tr("ffmpeg hat keine Einzelbilder geschrieben.");
    return QString();
}

// Leads from the warning through file, preparation and format questions to the conversion, then
// loads the chosen frames. Every cancel returns at once, but what earlier steps did stays, such as
// the stored filter or the frames on disk.
void HDRMainWindow::loadVideoExposureLatitudeFromAction(bool bForceNewProject)
{
    if (isFilterPluginMode()) {
        showFilterPluginRestriction(1);
        return;
    }
    if (s_bVideoWarning) {
        SQuestion warning(*this, QMessageBox::Warning,
                          QT_TRANSLATE_NOOP("CExposureSeries", "Video in Bildsequenz umwandeln"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Video als Sequenz einladen Warnungen"),
                          { QT_TRANSLATE_NOOP("CExposureSeries", "Akzeptieren"),
                            QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen") },
                          220, true);
        const int answer = warning.ask();
        if (warning.cancelled(answer))
            return;
        // Only an accepted warning is switched off; after a cancel it appears again next time.
        if (answer == 0)
            s_bVideoWarning = false;
    }

    const QString single = m_pOptionsWindow ? m_pOptionsWindow->getSingleImagesPath() : QString();
    // The start folder is taken from the options first, then from the last dialog, then from the
    // system's movie folder.
    QString start = single.isEmpty() ? readLastSetting(QStringLiteral("lastDialogPath")) : single;
    if (start.isEmpty())
        start = GetMoviesLocation();
    QFileDialog dialog(this, tr("Video in Bildsequenz umwandeln"), start, m_strOpenVideoFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString lastFilter = readLastVideoFileFilter();
    if (!lastFilter.isEmpty())
        dialog.selectNameFilter(lastFilter);
    QString video;
    // value(0) yields an empty string for an empty selection, which is handled below like a
    // rejected dialog.
    if (dialog.exec() == QDialog::Accepted)
        video = dialog.selectedFiles().value(0);
    // Stored before the check for an empty path, so the chosen filter is remembered even when the
    // dialog was cancelled.
    writeLastVideoFileFilter(dialog.selectedNameFilter());
    if (video.isEmpty())
        return;
    // With a fixed folder in the options the last dialog path is not used as start, so it is left
    // as it was.
    if (single.isEmpty())
        writeLastSetting(video, QStringLiteral("lastDialogPath"), true);

    {
        SQuestion preparation(*this, QMessageBox::Question,
                              QT_TRANSLATE_NOOP("CExposureSeries", "Bildvorbereitung anzeigen"),
                              QT_TRANSLATE_NOOP("CExposureSeries", "Wollen Sie die Bildvorbeitung öffnen?"),
                              { QT_TRANSLATE_NOOP("CExposureSeries", "ohne Bildvorbereitung"),
                                QT_TRANSLATE_NOOP("CExposureSeries", "mit Bildvorbereitung"),
                                QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen") },
                              220, false);
        const int answer = preparation.ask();
        if (preparation.cancelled(answer))
            return;
        if (answer == 1)
            rawDevelopment();
    }
    // JPG is both the first button and the default, so only the answers 1 and 2 change it.
    QString extension = QStringLiteral(".jpg");
    {
        SQuestion format(*this, QMessageBox::Question, QT_TRANSLATE_NOOP("CExposureSeries", "Bildformat wählen"),
                         QT_TRANSLATE_NOOP("CExposureSeries", "In welchem Bildformat möchten Sie die Bildsequenz erzeugen?"),
                         { QT_TRANSLATE_NOOP("CExposureSeries", "JPG"), QT_TRANSLATE_NOOP("CExposureSeries", "BMP"),
                           QT_TRANSLATE_NOOP("CExposureSeries", "PNG"), QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen") },
                         220, false);
        const int answer = format.ask();
        if (format.cancelled(answer))
            return;
        if (answer == 1)
            extension = QStringLiteral(".bmp");
        else if (answer == 2)
            extension = QStringLiteral(".png");
    }

    const QString folder = videoFrameFolder(video, extension);
    QStringList frames;
    bool stopped = false;
    // The number is padded to five digits so that sorting by name follows the frame order:
    // frame_00002 comes before frame_00010.
    const QString failure = convertVideoToFrames(video, folder, folder + QStringLiteral("frame_%05d") + extension,
                                                 extension, &frames, &stopped);
    // A cancelled run has an empty failure text and no frames, so it must be caught before the
    // text is judged.
    if (stopped)
        return;
    if (!failure.isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Video in Bildsequenz umwandeln"), failure, QString(),
                          tr("Ok"));
        box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                               : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
        return;
    }

    int step = 1;
    {
        SQuestion steps(*this, QMessageBox::Question,
                        QT_TRANSLATE_NOOP("CExposureSeries", "Bildsequenz aus Video direkt einladen?"),
                        QT_TRANSLATE_NOOP("CExposureSeries", "Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?"),
                        { QT_TRANSLATE_NOOP("CExposureSeries", "Jedes Bild"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 2-te Bild"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 5-te Bild"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 10-te Bild"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 30-te Bild"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Jedes 50-te Bild"),
                          QT_TRANSLATE_NOOP("CExposureSeries", "Abbrechen") },
                        120, false);
        // Translations may show the number of frames.
        const QString info = steps.box.informativeText();
        // arg() on a text without a place marker would only log a warning, so the count is
        // inserted just where the translation asks for it.
        if (info.contains(QLatin1String("%1")))
            steps.box.setInformativeText(info.arg(frames.size()));
        const int answer = steps.ask();
        // A cancel here only skips the loading; the frames already written remain in their folder.
        if (steps.cancelled(answer))
            return;
        // Parallel to the buttons above: answer 4 means "Jedes 30-te Bild" and gives 30. Both
        // lists must change together. The cancel index 6 has already returned, and -1 keeps step
        // 1.
        static const int c_Steps[] = { 1, 2, 5, 10, 30, 50 };
        if (answer >= 0)
            step = c_Steps[answer];
    }
    const qsizetype before = m_pExposureSeries && !bForceNewProject ? m_pExposureSeries->m_vExposures.size() : 0;
    loadExposureLatitude(selectVideoFrames(folder, frames, step), bForceNewProject);
    // Success is read from the number of exposures: with 3 before, 13 afterwards mark the project
    // as a video, while an unchanged 3 leaves title and video path alone.
    if (m_pExposureSeries && m_pExposureSeries->m_vExposures.size() > before) {
        m_bVideoIsLoaded = true;
        m_strVideoFilePath = video;
        refreshWindowTitle();
    }
}
