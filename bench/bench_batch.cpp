// Series discovery of the batch window: a folder holding the bench data's
// focus set (focus/frame_*.tif) and exposure bracket (bracket/ev_*.tif) among
// single photographs is searched by the window's own search (listing,
// filters, load threads, automatic grouping at the window's defaults, row
// thumbnails), timed from the folder change to the end of the search, and its
// rows are checked against the files' labels: each set in one row of its own
// with all its frames, each single photograph alone. Beside it, in the same
// run, `vipsthumbnail` (libvips-tools) makes a thumbnail of every file of the
// same folder. Throughput is files per second.
//
// Files are named in shooting order (IMG_0001.tif ...): singles, the focus
// set, singles, the bracket, singles. The singles are the other photographs
// of the lomiri-wallpapers-16.04 package (the one make_data.py draws the sets
// from), scaled to the sets' size and written as 16-bit TIFFs, so neither size
// nor file type tells them apart from the sets.
//
// The files carry capture times one hour apart between singles and sets and
// one second apart within a set, as a camera writes them; the same folder
// without capture times is searched and checked beside it (not judged). Also
// shown, not judged: the match scores of every image against every other,
// each in a row of its own, beside each candidate's acceptance threshold.
//
// Goals: discovery within 2x vipsthumbnail's time; every set and every single
// grouped right in the folder with capture times. Exit code 1 when data, photographs or vipsthumbnail are
// missing or a goal misses.
//
// The processing run: the focus set and the bracket, each alone in a folder,
// are found, fused, post-processed and written as 16-bit TIFFs by a main
// window's batch window (wall time from the start click to the end of the
// run, files to files); beside it `align_image_stack -a` (hugin-tools) plus
// `enfuse` (focus: --exposure-weight=0 --saturation-weight=0
// --contrast-weight=1 --hard-mask) on the same files. Scores by metrics.py:
// focus against truth.tif (SSIM), bracket against reference.tif (SSIM after
// histogram matching). The bracket is fused as a user fuses exposures: the
// "Algorithmus:" entry of the fusion dock's "Durchschnitt" with a weight
// preset of the exposure dock; the preset is the one whose result scores the
// highest MEF-SSIM against the frames (no reference involved), as journey 1
// picks it. The focus set keeps the window's default algorithm. Peak RSS:
// ours is the bench process's peak during the run (its high-water mark reset
// before it; the process holds the main window), the peers' is the largest
// of align_image_stack's and enfuse's own (/usr/bin/time -f %M). Goal: at
// most the peers' wall time at no lower SSIM, per set.
//
// Data: --data DIR (or TARVO_BENCH_DATA, default /tmp/bench-data/1mp), a
// folder holding focus/ and bracket/ made by make_data.py.
// TARVO_BENCH_REPEAT timing runs (default 3), the fastest reported;
// TARVO_BENCH_THREADS engine and peer threads (default: all cores allowed);
// TARVO_BENCH_FOCUS_ALGORITHM another "Algorithmus:" row for the focus set;
// TARVO_BENCH_RUN_ONLY=1 skips the discovery section, TARVO_BENCH_SET=focus
// or bracket runs one set of the processing run, TARVO_BENCH_PREPARE (below)
// switches parts of the image preparation off.

#include "bench_tools.h"

#include "engine/imaging/mp_utilities.h"
#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_batch_filters.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "model/exposure.h"
#include "model/raw_development_settings.h"

#include <FreeImage.h>
#include <exiv2/exiv2.hpp>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

const char* const kDataTools = "/work/shared/bench-data";
const char* const kPhotoFolder = "/usr/share/backgrounds";
// The photograph make_data.py draws its sets from: not a single here.
const char* const kSetPhoto = "picosdeeuropa_by_Aitzol_Berasategi.jpg";

struct SBatchFolder
{
    QStringList files;                 // every file, in shooting order
    QHash<QString, QString> label;     // file name -> "focus", "bracket" or "single"
    int focus = 0, bracket = 0, singles = 0;
};

QString Arg(const QStringList& args, const QString& name)
{
    const int i = int(args.indexOf(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

int Repeats()
{
    const int r = qEnvironmentVariableIntValue("TARVO_BENCH_REPEAT");
    return r > 0 ? r : 3;
}

// A photograph scaled to w x h, written as an uncompressed 16-bit RGB TIFF.
bool WriteSingle(const QString& from, const QString& to, int w, int h)
{
    const QByteArray src = QFile::encodeName(from);
    FIBITMAP* in = FreeImage_Load(FreeImage_GetFileType(src.constData(), 0), src.constData(), JPEG_ACCURATE);
    if (!in)
        return false;
    FIBITMAP* scaled = FreeImage_Rescale(in, w, h, FILTER_BILINEAR);
    FreeImage_Unload(in);
    if (!scaled)
        return false;
    FIBITMAP* wide = FreeImage_ConvertToRGB16(scaled);
    FreeImage_Unload(scaled);
    if (!wide)
        return false;
    const bool ok = FreeImage_Save(FIF_TIFF, wide, QFile::encodeName(to).constData(), TIFF_NONE);
    FreeImage_Unload(wide);
    return ok;
}

// Writes the EXIF capture time ("DateTime") into the file, as a camera does.
bool SetBatchCaptureTime(const QString& path, const QDateTime& when)
{
    try {
        auto image = Exiv2::ImageFactory::open(std::string(QFile::encodeName(path).constData()));
        image->readMetadata();
        image->exifData()["Exif.Image.DateTime"] =
            when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
        image->writeMetadata();
        return true;
    } catch (const Exiv2::Error& e) {
        std::printf("exiv2: %s\n", e.what());
        return false;
    }
}

// Builds the folder in out: singles, focus set, singles, bracket, singles.
bool MakeFolder(const QString& root, const QString& out, bool timed, SBatchFolder& f)
{
    const QString focusDir = root + QStringLiteral("/focus"), bracketDir = root + QStringLiteral("/bracket");
    const QStringList focus = QDir(focusDir).entryList({QStringLiteral("frame_*.tif")}, QDir::Files, QDir::Name);
    const QStringList bracket = QDir(bracketDir).entryList(
        {QStringLiteral("ev_m2.tif"), QStringLiteral("ev_m1.tif"), QStringLiteral("ev_0.tif"),
         QStringLiteral("ev_p1.tif"), QStringLiteral("ev_p2.tif")},
        QDir::Files);
    if (focus.size() < 2 || bracket.size() != 5) {
        std::printf("No benchmark data under %s. Make it with\n"
                    "  /usr/bin/python3 %s/make_data.py --preset 1mp --out /tmp/bench-data/1mp\n"
                    "(or pass --data DIR / set TARVO_BENCH_DATA).\n",
                    qPrintable(root), kDataTools);
        return false;
    }
    // The bracket in exposure order, as a camera shoots it.
    const QStringList bracketOrdered{QStringLiteral("ev_m2.tif"), QStringLiteral("ev_m1.tif"),
                                     QStringLiteral("ev_0.tif"), QStringLiteral("ev_p1.tif"),
                                     QStringLiteral("ev_p2.tif")};
    const QByteArray probe = QFile::encodeName(focusDir + QLatin1Char('/') + focus[0]);
    FIBITMAP* header = FreeImage_Load(FIF_TIFF, probe.constData(), FIF_LOAD_NOPIXELS);
    if (!header)
        return false;
    const int w = int(FreeImage_GetWidth(header)), h = int(FreeImage_GetHeight(header));
    FreeImage_Unload(header);

    QStringList photos;
    for (const QString& n : QDir(QString::fromLatin1(kPhotoFolder))
                                .entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        if (n != QLatin1String(kSetPhoto))
            photos << QString::fromLatin1(kPhotoFolder) + QLatin1Char('/') + n;
    if (photos.size() < 6) {
        std::printf("Too few single photographs in %s (apt-get install lomiri-wallpapers-16.04)\n", kPhotoFolder);
        return false;
    }
    int number = 0;
    auto singles = [&](int from, int to) {
        for (int i = from; i < to && i < photos.size(); ++i) {
            const QString name = QStringLiteral("IMG_%1.tif").arg(++number, 4, 10, QLatin1Char('0'));
            if (!WriteSingle(photos[i], out + QLatin1Char('/') + name, w, h)) {
                std::printf("cannot write the single %s from %s\n", qPrintable(name), qPrintable(photos[i]));
                return false;
            }
            f.label.insert(name, QStringLiteral("single"));
            f.files << name;
            ++f.singles;
        }
        return true;
    };
    auto set = [&](const QString& dir, const QStringList& frames, const QString& label) {
        for (const QString& frame : frames) {
            const QString name = QStringLiteral("IMG_%1.tif").arg(++number, 4, 10, QLatin1Char('0'));
            if (!QFile::copy(dir + QLatin1Char('/') + frame, out + QLatin1Char('/') + name))
                return false;
            f.label.insert(name, label);
            f.files << name;
        }
        return true;
    };
    const int third = int(photos.size()) / 3;
    if (!singles(0, third) || !set(focusDir, focus, QStringLiteral("focus")) || !singles(third, 2 * third) ||
        !set(bracketDir, bracketOrdered, QStringLiteral("bracket")) || !singles(2 * third, int(photos.size())))
        return false;
    f.focus = int(focus.size());
    f.bracket = 5;
    if (timed) {
        // An hour between the singles and before each set, a second between
        // the frames of a set.
        QDateTime clock(QDate(2024, 6, 1), QTime(9, 0, 0), Qt::UTC);
        QString last;
        for (const QString& name : f.files) {
            const QString label = f.label.value(name);
            clock = clock.addSecs(label == QLatin1String("single") || label != last ? 3600 : 1);
            last = label;
            if (!SetBatchCaptureTime(out + QLatin1Char('/') + name, clock))
                return false;
        }
    }
    std::printf("folder: %d files of %d x %d, 16-bit TIFF: focus set %d frames, bracket 5 frames, %d singles, "
                "%s\n",
                int(f.files.size()), w, h, f.focus, f.singles,
                timed ? "capture times as a camera writes them" : "no capture times");
    return true;
}

// Waits (sleeping in the event loop) until the window's search has ended.
bool WaitForBatchSearch(HDRBatchWindow& window, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window.isSearchRunning())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    if (window.isSearchRunning())
        loop.exec();
    return !window.isSearchRunning();
}

// One search of the folder; its time in ms, or -1 when it did not end.
double TimeBatchSearch(HDRBatchWindow& window, const QString& folder, bool first)
{
    QElapsedTimer t;
    t.start();
    if (first) {
        window.m_pSourcePathLineEdit->setText(folder);
        window.applyPendingPathChange();
    } else {
        window.reloadClicked();
    }
    if (!WaitForBatchSearch(window, 600000))
        return -1.0;
    return double(t.nsecsElapsed()) / 1e6;
}

// The rows against the labels, printed when show is set. True when every
// set fills one row of its own and every single is alone.
bool CheckBatchGrouping(const HDRBatchWindow& window, const SBatchFolder& f, bool show)
{
    QList<QStringList> rows;
    for (int i = 0; i < window.seriesRowCount(); ++i) {
        QStringList names;
        if (HDRBatchExposureWidget* r = window.seriesRow(i); r && r->series())
            for (CExposure* e : r->series()->m_vExposures)
                names << e->GetFileName();
        rows << names;
    }
    int placed = 0;
    for (const QStringList& r : rows)
        placed += int(r.size());
    bool ok = placed == int(f.files.size());
    if (show)
        std::printf("rows: %d for %d files (%d placed)\n", int(rows.size()), int(f.files.size()), placed);
    auto check = [&](const QString& label, int expected) {
        QSet<int> where;
        for (int i = 0; i < rows.size(); ++i)
            for (const QString& n : rows[i])
                if (f.label.value(n) == label)
                    where.insert(i);
        int foreign = 0, own = 0;
        for (int i : where)
            for (const QString& n : rows[i])
                (f.label.value(n) == label ? own : foreign)++;
        const bool right = where.size() == 1 && own == expected && foreign == 0;
        if (show)
            std::printf("  %-8s %d frames: in %d row(s), %d foreign file(s) with them: %s\n", qPrintable(label),
                        expected, int(where.size()), foreign, right ? "right" : "WRONG");
        return right;
    };
    ok = check(QStringLiteral("focus"), f.focus) && ok;
    ok = check(QStringLiteral("bracket"), f.bracket) && ok;
    int alone = 0;
    for (const QStringList& r : rows)
        if (r.size() == 1 && f.label.value(r[0]) == QLatin1String("single"))
            ++alone;
    ok = ok && alone == f.singles;
    if (show) {
        std::printf("  singles  %d alone of %d: %s\n", alone, f.singles, alone == f.singles ? "right" : "WRONG");
        if (!ok)
            for (const QStringList& r : rows)
                if (r.size() > 1) {
                    QStringList shown;
                    for (const QString& n : r)
                        shown << QStringLiteral("%1(%2)").arg(n.section(QLatin1Char('.'), 0, 0).mid(4),
                                                              f.label.value(n));
                    std::printf("    row: %s\n", qPrintable(shown.join(QLatin1Char(' '))));
                }
    }
    return ok;
}

// Match scores between the files, each in a row of its own ("Einzelbilder"):
// pairs of one set against pairs of unrelated photographs, beside the
// automatic grouping's threshold (0.5, lowered for dark and bright images).
void ReportBatchScores(const QString& folder, const SBatchFolder& f)
{
    HDRBatchWindow window(nullptr, nullptr, nullptr);
    window.m_pMatchModeComboBox->setCurrentIndex(window.m_pMatchModeComboBox->findData(1));
    window.m_pSourcePathLineEdit->setText(folder);
    window.applyPendingPathChange();
    if (!WaitForBatchSearch(window, 600000))
        return;
    std::vector<float> same, scene, other;
    // Pairs above the candidate's own acceptance threshold, per kind.
    int sameOver = 0, sceneOver = 0, otherOver = 0;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < window.seriesRowCount(); ++i)
        for (int j = 0; j < window.seriesRowCount(); ++j) {
            HDRBatchExposureWidget* a = window.seriesRow(i);
            HDRBatchExposureWidget* b = window.seriesRow(j);
            if (i == j || !a->series() || !b->series() || a->exposureCount() != 1 || b->exposureCount() != 1)
                continue;
            CExposure* candidate = b->series()->m_vExposures[0];
            const QString la = f.label.value(a->series()->m_vExposures[0]->GetFileName());
            const QString lb = f.label.value(candidate->GetFileName());
            const float score = a->matchScore(candidate);
            const bool single = la == QLatin1String("single") || lb == QLatin1String("single");
            (single ? other : la == lb ? same : scene).push_back(score);
            const float lum = MP_CalcMeanLuminance(float(candidate->m_iPreviewWidth),
                                                   float(candidate->m_iPreviewHeight), candidate->m_pPreview);
            float threshold = 2.0f;
            if (BatchMatchThreshold(lum, MP_GetAlignMTBSize(), &threshold)) {
                lowest = std::min(lowest, threshold);
                highest = std::max(highest, threshold);
            }
            if (score > threshold)
                ++(single ? otherOver : la == lb ? sameOver : sceneOver);
        }
    window.stopPreviews();
    auto show = [](const char* what, std::vector<float>& v, int over) {
        if (v.empty())
            return;
        std::sort(v.begin(), v.end());
        const auto above = std::count_if(v.begin(), v.end(), [](float x) { return x > 0.5f; });
        std::printf("  %-36s %.3f..%.3f, median %.3f; above 0.5: %d, above the candidate's threshold: %d, "
                    "of %d\n",
                    what, v.front(), v.back(), v[v.size() / 2], int(above), over, int(v.size()));
    };
    std::printf("match scores of one image against another (not judged); the candidates' thresholds "
                "(by their mean luminance) %.3f..%.3f:\n",
                lowest, highest);
    show("frames of one set", same, sameOver);
    show("focus frame against bracket frame", scene, sceneOver);
    show("a single against any other image", other, otherOver);
}

struct SBatchRunScore
{
    double ms = -1.0;
    long rssMb = 0;
    double ssim = -1.0;
    double toneFreeSsim = -1.0;   // luma SSIM after histogram matching (shown)
};

bool WaitForBatchRun(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Resets this process's peak RSS (VmHWM) to its current RSS; false when the
// kernel does not allow it.
bool ResetBatchPeakRss()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// This process's peak RSS in MB since the last reset (VmHWM), else since
// its start.
long BatchPeakRssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A peer program under /usr/bin/time: its wall time in ms (-1 on failure)
// and its own peak RSS in MB.
double RunPeerMeasured(const QString& program, const QStringList& args, int threads, long* rssMb)
{
    QTemporaryDir dir;
    const QString report = dir.path() + QStringLiteral("/rss");
    QStringList timed{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report, program};
    timed << args;
    const double ms = RunProgram(QStringLiteral("/usr/bin/time"), timed, threads);
    QFile f(report);
    if (ms >= 0.0 && f.open(QIODevice::ReadOnly))
        *rssMb = std::max(*rssMb, f.readAll().trimmed().split('\n').last().toLong() / 1024);
    return ms;
}

// Luma SSIM of a result against the truth after histogram matching (tone
// differences left out).
double BatchRunToneFreeSsim(const QString& python, const QString& result, const QString& truth)
{
    QString out;
    if (RunProgram(python, {"/work/shared/bench-data/metrics.py", "exposure", result, truth}, 1, &out) < 0.0)
        return -1.0;
    const QJsonObject o = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
    return o.value("ssim_luma_histmatched").toDouble(-1.0);
}

// SSIM of a result: focus against the truth, bracket against the reference
// after histogram matching.
double BatchRunSsim(const QString& python, bool focus, const QString& result, const QString& truth)
{
    if (focus)
        return Fidelity(python, result, truth).ssim;
    return BatchRunToneFreeSsim(python, result, truth);
}

// One set through the batch window: found, fused, post-processed, written as
// a 16-bit TIFF; the run's wall time.
// The "Algorithmus:" row (the window's default when -1) and the exposure
// dock's weight preset (unchanged when -1) of a run.
struct SBatchFusionChoice
{
    int algorithm = -1;
    int weightPreset = -1;
};

SBatchRunScore OurBatchRun(HDRMainWindow& main, const QStringList& frames, bool focus, const QString& python,
                           const QString& truth, const SBatchFusionChoice& choice, QString* kept = nullptr)
{
    SBatchRunScore score;
    QTemporaryDir src, dst;
    for (const QString& f : frames)
        if (!QFile::copy(f, src.path() + QLatin1Char('/') + QFileInfo(f).fileName()))
            return score;
    HDRBatchWindow* b = main.m_pBatchWindow;
    // The weight preset is picked in the exposure dock before the window opens.
    if (choice.weightPreset >= 0)
        main.m_pExposureSeriesDock->weightPresetComboBox()->setCurrentIndex(choice.weightPreset);
    b->setBrowserMode(0);
    b->setHDR32Mode(0);
    b->show();
    if (choice.algorithm >= 0)
        b->m_pOperatorComboBox->setCurrentIndex(choice.algorithm);
    const int mode = b->m_pMatchModeComboBox->findData(int(frames.size()));
    b->m_pMatchModeComboBox->setCurrentIndex(mode >= 0 ? mode : 0);
    b->m_pTargetFormatComboBox->setCurrentIndex(3);   // "TIFF 16-Bit (*.tiff)"
    b->m_pSourcePathLineEdit->setText(src.path());
    b->applyPendingPathChange();
    if (!WaitForBatchRun([b] { return !b->isSearchRunning() && b->m_bPreviewsDone; }, 600000))
        return score;
    std::printf("  %s: %d row(s), algorithm \"%s\" (operator %s), weight preset \"%s\", PP preset \"%s\"\n",
                focus ? "focus" : "bracket", b->seriesRowCount(), qPrintable(b->m_pOperatorComboBox->currentText()),
                qPrintable(main.m_pHDROperatorDock->getSelectedOperatorName()),
                qPrintable(main.m_pExposureSeriesDock->weightPresetComboBox()->currentText()),
                qPrintable(b->m_pPresetComboBox->currentText()));
    b->m_pTargetPathLineEdit->setText(dst.path());
    const int runs = b->m_iRunsStarted;
    const bool reset = ResetBatchPeakRss();
    QElapsedTimer t;
    t.start();
    b->startClicked();
    if (!WaitForBatchRun([b, runs] { return b->m_iRunsStarted > runs && !b->isProcessRunning(); }, 1800000))
        return score;
    score.ms = double(t.nsecsElapsed()) / 1e6;
    score.rssMb = reset ? BatchPeakRssMb() : -1;
    b->reject();
    if (b->m_lstWrittenFiles.size() != 1) {
        std::printf("  the run wrote %d files:\n%s\n", int(b->m_lstWrittenFiles.size()),
                    qPrintable(b->m_lstRunLog.join(QLatin1Char('\n'))));
        return score;
    }
    // metrics.py reads ".tif"
    const QString result = dst.path() + QStringLiteral("/result.tif");
    QFile::rename(b->m_lstWrittenFiles[0], result);
    score.ssim = BatchRunSsim(python, focus, result, truth);
    score.toneFreeSsim = BatchRunToneFreeSsim(python, result, truth);
    if (kept) {
        QFile::remove(*kept);
        QFile::copy(result, *kept);
    }
    return score;
}

// align_image_stack -a, then enfuse, on the same files.
SBatchRunScore PeerBatchRun(const QStringList& frames, bool focus, const QString& python, const QString& truth,
                            int threads)
{
    SBatchRunScore score;
    const QString ais = QStandardPaths::findExecutable(QStringLiteral("align_image_stack"));
    const QString enfuse = QStandardPaths::findExecutable(QStringLiteral("enfuse"));
    if (ais.isEmpty() || enfuse.isEmpty()) {
        std::printf("align_image_stack or enfuse is missing (scripts/bench-deps installs hugin-tools, enfuse)\n");
        return score;
    }
    QTemporaryDir dir;
    const QString prefix = dir.path() + QStringLiteral("/a_");
    QStringList alignArgs{QStringLiteral("-a"), prefix};
    alignArgs << frames;
    long rss = 0;
    const double a = RunPeerMeasured(ais, alignArgs, threads, &rss);
    if (a < 0.0)
        return score;
    QStringList aligned;
    for (int i = 0; i < frames.size(); ++i)
        aligned << prefix + QStringLiteral("%1.tif").arg(i, 4, 10, QLatin1Char('0'));
    const QString result = dir.path() + QStringLiteral("/result.tif");
    QStringList fuseArgs{QStringLiteral("-o"), result};
    if (focus)
        fuseArgs << QStringLiteral("--exposure-weight=0") << QStringLiteral("--saturation-weight=0")
                 << QStringLiteral("--contrast-weight=1") << QStringLiteral("--hard-mask");
    fuseArgs << aligned;
    const double e = RunPeerMeasured(enfuse, fuseArgs, threads, &rss);
    if (e < 0.0)
        return score;
    score.ms = a + e;
    score.rssMb = rss;
    score.ssim = BatchRunSsim(python, focus, result, truth);
    score.toneFreeSsim = BatchRunToneFreeSsim(python, result, truth);
    return score;
}

// Both sets, ours beside the peers'; true when every goal is reached.
bool BatchProcessingRun(const QString& root, int threads)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QStringList focus, bracket;
    for (const QString& n :
         QDir(root + QStringLiteral("/focus")).entryList({QStringLiteral("frame_*.tif")}, QDir::Files, QDir::Name))
        focus << root + QStringLiteral("/focus/") + n;
    for (const char* n : {"ev_m2.tif", "ev_m1.tif", "ev_0.tif", "ev_p1.tif", "ev_p2.tif"})
        bracket << root + QStringLiteral("/bracket/") + QLatin1String(n);
    if (focus.size() < 2)
        return false;
    std::unique_ptr<HDRMainWindow> main =
        std::make_unique<HDRMainWindow>(0, QString(), QString());
    // TARVO_BENCH_PREPARE=noalign|nooptimize|none: the image preparation
    // without alignment, without exposure matching or without both (to see
    // what each costs in SSIM; not judged).
    if (const QString prepare = qEnvironmentVariable("TARVO_BENCH_PREPARE"); !prepare.isEmpty()) {
        SRawDevelopmentSettings raw = RawDevelopmentSettings::Current();
        raw.bAlignment = prepare == QLatin1String("nooptimize");
        raw.bOptimize = prepare == QLatin1String("noalign");
        RawDevelopmentSettings::Publish(raw);
        std::printf("image preparation: alignment %s, exposure matching %s\n", raw.bAlignment ? "on" : "off",
                    raw.bOptimize ? "on" : "off");
    }
    bool ok = true;
    struct SSet
    {
        const char* name;
        QStringList frames;
        bool focus;
        QString truth;
    };
    const SSet sets[] = {
        {"focus", focus, true, root + QStringLiteral("/focus/truth.tif")},
        {"bracket", bracket, false, root + QStringLiteral("/bracket/reference.tif")},
    };
    std::printf("processing run, files to files (%d threads):\n", threads);
    const int repeats = Repeats();
    const QString only = qEnvironmentVariable("TARVO_BENCH_SET");
    for (const SSet& set : sets) {
        if (!only.isEmpty() && only != QLatin1String(set.name))
            continue;
        SBatchFusionChoice choice;
        // TARVO_BENCH_FOCUS_ALGORITHM=n: the focus set with "Algorithmus:" row n.
        if (set.focus && qEnvironmentVariableIsSet("TARVO_BENCH_FOCUS_ALGORITHM"))
            choice.algorithm = qEnvironmentVariableIntValue("TARVO_BENCH_FOCUS_ALGORITHM");
        if (!set.focus) {
            // "Durchschnitt" is the fusion dock's preset 1 ("Algorithmus:" lists
            // the dock's presets from 1 on).
            const QString average = main->m_pHDROperatorDock->m_pHDRPresetComboBox->itemText(1);
            choice.algorithm = main->m_pBatchWindow->m_pOperatorComboBox->findText(average);
            if (choice.algorithm < 0) {
                std::printf("no \"%s\" in the batch window's algorithm list\n", qPrintable(average));
                return false;
            }
            // The weight preset by MEF-SSIM of our result against the frames.
            GUI::CComboBox* presets = main->m_pExposureSeriesDock->weightPresetComboBox();
            QTemporaryDir scratch;
            QString kept = scratch.path() + QStringLiteral("/trial.tif");
            double bestMef = -1.0;
            std::printf("  bracket weight presets (MEF-SSIM against the frames chooses; SSIM shown, not used):\n");
            for (int preset = 1; preset < presets->count(); ++preset) {
                const SBatchRunScore trial = OurBatchRun(*main, set.frames, false, python, set.truth,
                                                         {choice.algorithm, preset}, &kept);
                QString out;
                double mef = -1.0;
                if (trial.ms >= 0.0 &&
                    RunProgram(python, QStringList{"/work/shared/bench-data/metrics.py", "mef", kept} + set.frames, 1,
                               &out) >= 0.0)
                    mef = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8())
                              .object()
                              .value("mef_ssim")
                              .toDouble(-1.0);
                std::printf("    %d \"%s\": MEF-SSIM %.4f, SSIM %.4f\n", preset, qPrintable(presets->itemText(preset)),
                            mef, trial.ssim);
                if (mef > bestMef) {
                    bestMef = mef;
                    choice.weightPreset = preset;
                }
            }
            if (choice.weightPreset < 0)
                return false;
        }
        SBatchRunScore ours, peer;
        for (int i = 0; i < repeats; ++i) {
            const SBatchRunScore o = OurBatchRun(*main, set.frames, set.focus, python, set.truth, choice);
            const SBatchRunScore p = PeerBatchRun(set.frames, set.focus, python, set.truth, threads);
            if (o.ms < 0.0 || p.ms < 0.0) {
                ours.ms = o.ms < 0.0 ? -1.0 : ours.ms;
                peer.ms = p.ms < 0.0 ? -1.0 : peer.ms;
                break;
            }
            if (ours.ms < 0.0 || o.ms < ours.ms)
                ours = o;
            if (peer.ms < 0.0 || p.ms < peer.ms)
                peer = p;
        }
        std::printf("  %-8s ours %8.0f ms, peak RSS %5ld MB, SSIM %.4f | align_image_stack+enfuse %8.0f ms, "
                    "peak RSS %5ld MB, SSIM %.4f (fastest of %d)\n",
                    set.name, ours.ms, ours.rssMb, ours.ssim, peer.ms, peer.rssMb, peer.ssim, repeats);
        std::printf("  %-8s luma SSIM after histogram matching (not judged): ours %.4f, peers %.4f\n", set.name,
                    ours.toneFreeSsim, peer.toneFreeSsim);
        const bool reached = ours.ms >= 0.0 && peer.ms >= 0.0 && ours.ms <= peer.ms && ours.ssim >= peer.ssim;
        std::printf("goal %s run within the peers' time at no lower SSIM: %s\n", set.name,
                    reached ? "REACHED" : "MISSED");
        ok = ok && reached;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings go to a home folder of this run, never the user's own.
    QTemporaryDir home;
    qputenv("HOME_FOR_TESTS", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    const int forced = qEnvironmentVariableIntValue("TARVO_BENCH_THREADS");
    const int threads = forced > 0 ? forced : QThread::idealThreadCount();
    MP_UI_Init(nullptr, threads, 1920, 1080);
    MP_UI_SetDebugOutput(0);
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    MP_GetLuminanceWeights(&lr, &lg, &lb);
    if (!(lr + lg + lb > 0.0f))
        MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);

    const QStringList args = app.arguments();
    QString root = Arg(args, QStringLiteral("--data"));
    if (root.isEmpty())
        root = qEnvironmentVariable("TARVO_BENCH_DATA", QStringLiteral("/tmp/bench-data/1mp"));
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        std::printf("vipsthumbnail is missing (scripts/bench-deps installs libvips-tools)\n");
        return 1;
    }
    const int runs = Repeats();
    // Judged: a camera's folder, with capture times. Shown beside: the same
    // files without them (only size, type and content tell the sets apart).
    double ours = 0.0, peer = 0.0, untimedMs = 0.0;
    bool grouped = false, untimedGrouped = false;
    int files = 0;
    const bool runOnly = qEnvironmentVariableIntValue("TARVO_BENCH_RUN_ONLY") == 1;
    for (const bool timed : {true, false}) {
        if (runOnly)
            break;
        QTemporaryDir dir, thumbs;
        if (!dir.isValid() || !thumbs.isValid())
            return 1;
        SBatchFolder f;
        if (!MakeFolder(root, dir.path(), timed, f))
            return 1;
        double best = 1e30;
        bool right = true;
        {
            HDRBatchWindow window(nullptr, nullptr, nullptr);
            if (timed)
                std::printf("data %s, %d threads; match mode \"%s\", size filter \"%s\", file types \"%s\"\n",
                            qPrintable(root), threads, qPrintable(window.m_pMatchModeComboBox->currentText()),
                            qPrintable(window.m_pSizeComboBox->currentText()),
                            qPrintable(window.m_pExtensionComboBox->currentText()));
            for (int i = 0; i < runs; ++i) {
                const double ms = TimeBatchSearch(window, dir.path(), i == 0);
                if (ms < 0.0) {
                    std::printf("the search did not end\n");
                    return 1;
                }
                best = std::min(best, ms);
                // Every run must group the same way; the last one is shown.
                right = CheckBatchGrouping(window, f, i == runs - 1) && right;
            }
            window.stopPreviews();
            window.stopLoadThreads();
        }
        const double n = double(f.files.size());
        std::printf("discovery %.0f ms (%.1f files/s)\n", best, n / (best / 1e3));
        if (!timed) {
            untimedMs = best;
            untimedGrouped = right;
            continue;
        }
        ours = best;
        grouped = right;
        files = int(f.files.size());
        QStringList vipsArgs{QStringLiteral("-o"), thumbs.path() + QStringLiteral("/%s.jpg")};
        for (const QString& name : f.files)
            vipsArgs << dir.path() + QLatin1Char('/') + name;
        peer = BestProgramMs(vips, vipsArgs, threads, runs);
        if (peer < 0.0)
            return 1;
        std::printf("vipsthumbnail %.0f ms (%.1f files/s)\n", peer, n / (peer / 1e3));
        ReportBatchScores(dir.path(), f);
    }
    const bool fast = ours <= 2.0 * peer;
    std::printf("goal discovery within 2x vipsthumbnail: %.0f ms against %.0f ms (%.1f against %.1f files/s), "
                "%.2fx: %s\n",
                ours, peer, files / (ours / 1e3), files / (peer / 1e3), ours / peer, fast ? "REACHED" : "MISSED");
    std::printf("goal every set and single grouped right (camera folder): %s\n", grouped ? "REACHED" : "MISSED");
    std::printf("beside it, without capture times: %.0f ms, grouped %s (not judged)\n", untimedMs,
                untimedGrouped ? "right" : "wrong");

    const bool processed = BatchProcessingRun(root, threads);

    benchmark::Initialize(&argc, argv);
    benchmark::Shutdown();
    const bool ok = fast && grouped && processed;
    std::printf("%s\n", ok ? "all goals met" : "a goal was missed");
    return ok ? 0 : 1;
}
