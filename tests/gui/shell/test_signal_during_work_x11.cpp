// A signal while the real program loads a series handed over by a second
// start, on an X screen (Xvfb): during the decoding, the alignment and the
// fusion after it the running work is cancelled, the program ends within
// 5 s with exit 0, and the recovery project holds the series held before
// the load. The program runs on two cores (taskset), eight frames of
// 12 megapixels keep it busy long enough; each phase is told by its line in
// the program's output before the signal goes. The test program runs itself
// again under xvfb-run.

#include "process_fixture.h"

#include "tests/gui/shell/xvfb_run.h"
#include "tests/support/sanitizer_scale.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QSettings>
#include <QStandardPaths>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using TestSupport::kSanitizerSlowdown;

bool SignalDuringWorkOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

constexpr int c_iSignalFrames = 8;
constexpr int c_iSignalFrameW = 4000, c_iSignalFrameH = 3000;

// A photograph-like scene larger than a frame: waves, edges and noise, so
// the alignment and the focus measure have something to work on.
QImage SignalScene(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::vector<int> wx(static_cast<size_t>(w));
    std::vector<int> wy(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x)
        wx[size_t(x)] = int(50.0 * std::sin(x / 37.0) + 25.0 * std::sin(x / 5.3));
    for (int y = 0; y < h; ++y)
        wy[size_t(y)] = int(40.0 * std::cos(y / 53.0) + 20.0 * std::cos(y / 7.1));
    uint32_t noise = 12345u;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int edge = ((x / 97 + y / 89) & 1) ? 30 : -30;
            const int v = 128 + wx[size_t(x)] + wy[size_t(y)] + edge + int(noise >> 28) - 8;
            const int c = std::clamp(v, 0, 255);
            row[x] = qRgb(c, std::clamp(c + 12, 0, 255), std::clamp(255 - c, 0, 255));
        }
    }
    return image;
}

bool SignalWriteJpeg(const QImage& image, const QString& path, bool progressive)
{
    QImageWriter writer(path, "jpg");
    writer.setQuality(92);
    // Progressive files take longer to decode: the load lasts on.
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

// The two CPUs of this process's own set the program runs on ("3,5"), or
// empty when it has fewer.
QString SignalTwoCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return {};
    QStringList cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &set))
            cpus << QString::number(c);
    return cpus.size() == 2 ? cpus.join(QLatin1Char(',')) : QString();
}

// One phase of the load the signal comes in.
struct SWorkPhase
{
    const char* szName;
    // The output line that tells the phase has begun.
    const char* szBegun;
    // The line the cancelled step writes.
    const char* szCancelled;
    // The preview's megapixels (options.ini), 0: the default: a large
    // preview makes the fusion after the load last.
    double dPreviewMegapixels;
};

const SWorkPhase c_aPhases[] = {
    { "decoding", "       Load: ", "Load cancelled\n", 0.0 },
    { "alignment", "Alignment -> Radius: ", "Alignment cancelled\n", 0.0 },
    { "fusion", "Resolution (", "Fusion cancelled\n", 8.3 },
};

class SignalDuringWorkX11 : public ProgramProcessTest
{
protected:
    static void SetUpTestSuite()
    {
        if (!SignalDuringWorkOnX11())
            return;
        s_pPhotos = new QTemporaryDir();
        const QString dir = s_pPhotos->path();
        const QImage scene = SignalScene(c_iSignalFrameW + 3 * c_iSignalFrames, c_iSignalFrameH + 2 * c_iSignalFrames);
        // The series held before: two small photographs of the scene.
        const QImage small = scene.scaled(600, 450, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        s_Held = { dir + QStringLiteral("/held a.jpg"), dir + QStringLiteral("/held b.jpg") };
        bool ok = SignalWriteJpeg(small, s_Held[0], false) && SignalWriteJpeg(small.mirrored(true, false), s_Held[1], false);
        // The frames handed over: the scene shifted a little from frame to frame.
        std::vector<char> written(size_t(c_iSignalFrames), 0);
        std::vector<std::thread> writers;
        for (int i = 0; i < c_iSignalFrames; ++i) {
            s_Frames << dir + QStringLiteral("/frame %1.jpg").arg(i + 1);
            writers.emplace_back([&, i] {
                written[size_t(i)] =
                    SignalWriteJpeg(scene.copy(3 * i, 2 * i, c_iSignalFrameW, c_iSignalFrameH), s_Frames[i], true) ? 1 : 0;
            });
        }
        for (std::thread& t : writers)
            t.join();
        for (char w : written)
            ok = ok && w != 0;
        s_bPhotosWritten = ok;
    }
    static void TearDownTestSuite()
    {
        delete s_pPhotos;
        s_pPhotos = nullptr;
    }

    void SetUp() override
    {
        if (!SignalDuringWorkOnX11())
            GTEST_SKIP() << "runs under Xvfb only (the outer case starts it)";
        ProgramProcessTest::SetUp();
        ASSERT_TRUE(s_bPhotosWritten);
        // Qt wants its runtime folder private.
        QFile::setPermissions(tmpDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The first instance on the X screen with the two photographs, started
    // on two cores; null when its load of them or its start did not end.
    QProcess* startWithHeldSeries()
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p->setProcessEnvironment(env);
        const QString cpus = SignalTwoCpus();
        const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
        if (!cpus.isEmpty() && !taskset.isEmpty()) {
            // taskset runs the program in its own process.
            p->setProgram(taskset);
            p->setArguments(QStringList{ QStringLiteral("-c"), cpus, m_Program } + s_Held);
        } else {
            p->setProgram(m_Program);
            p->setArguments(s_Held);
        }
        p->start();
        p->waitForStarted();
        QProcess* first = p.get();
        // An earlier phase's process, ended and freed, may have had this
        // address: its output is not this one's.
        m_Seen.erase(first);
        m_Running.push_back(std::move(p));
        // The load of the two ends within the start steps, and the start
        // after them (its loop takes handed-over lists from here on).
        const QByteArray held = s_Held.join(QLatin1Char(' ')).toUtf8();
        if (!waitForSeen(first, [&](const QByteArray& output) {
                const qsizetype load = output.indexOf("Command Line Load:" + held + "\n");
                const qsizetype loaded = load >= 0 ? output.indexOf("InterpretReceivedMessage: ", load) : -1;
                return loaded >= 0 && output.indexOf("Startup-Time: ", loaded) >= 0;
            }))
            return nullptr;
        return first;
    }

    static QTemporaryDir* s_pPhotos;
    static bool s_bPhotosWritten;
    static QStringList s_Held;
    static QStringList s_Frames;
};

QTemporaryDir* SignalDuringWorkX11::s_pPhotos = nullptr;
bool SignalDuringWorkX11::s_bPhotosWritten = false;
QStringList SignalDuringWorkX11::s_Held;
QStringList SignalDuringWorkX11::s_Frames;

} // namespace

TEST(SignalDuringWorkUnderXvfb, RunsOnAnXScreen)
{
    if (SignalDuringWorkOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    TestSupport::RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("SignalDuringWorkX11.*"),
                              QStringLiteral("[  PASSED  ] 1 test."), 400000);
}

TEST_F(SignalDuringWorkX11, ASignalDuringALoadEndsTheProgramSoonAndKeepsTheSeriesHeldBeforeIt)
{
    for (const SWorkPhase& phase : c_aPhases) {
        SCOPED_TRACE(phase.szName);
        // Each phase in a home of its own.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        m_strHome = home.path();
        QDir(m_strHome).mkpath(QStringLiteral("tmp"));
        QFile::setPermissions(tmpDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (phase.dPreviewMegapixels > 0.0) {
            QDir().mkpath(userFolder());
            QFile options(userFolder() + QStringLiteral("options.ini"));
            ASSERT_TRUE(options.open(QIODevice::WriteOnly));
            options.write("[previewsize]\nvalue=" + QByteArray::number(phase.dPreviewMegapixels) + "\n");
        }

        QProcess* first = startWithHeldSeries();
        ASSERT_NE(first, nullptr) << seen(m_Running.back().get()).right(3000).toStdString();
        const qsizetype before = seen(first).size();
        QByteArray handOver;
        ASSERT_EQ(run(s_Frames, &handOver), 0)
            << handOver.right(2000).toStdString() << "\n"
            << readFile(userFolder() + QStringLiteral("startup.log")).right(2000).toStdString() << "\n"
            << seen(first).mid(before).right(2000).toStdString();
        // The phase has begun in the load of the frames handed over.
        const QByteArray frames = s_Frames.join(QLatin1Char(' ')).toUtf8();
        ASSERT_TRUE(waitForSeen(first, [&](const QByteArray& output) {
            const qsizetype received = output.indexOf("Message received: " + frames + "\n", before);
            const qsizetype load = received >= 0 ? output.indexOf("Command Line Load:" + frames + "\n", received) : -1;
            return load >= 0 && output.indexOf(phase.szBegun, load) >= 0;
        }, 20)) << seen(first).mid(before).right(3000).toStdString();

        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(::kill(pid_t(first->processId()), SIGTERM), 0);
        const bool ended = first->waitForFinished(60000 * kSanitizerSlowdown);
        const qint64 ms = clock.elapsed();
        m_Seen[first] += first->readAllStandardOutput();
        const QByteArray output = seen(first).mid(before);
        ASSERT_TRUE(ended) << output.right(3000).toStdString();
        // The bound (a sanitizer build's program runs many times slower).
        EXPECT_LE(ms, 5000 * kSanitizerSlowdown) << output.right(3000).toStdString();
        EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first->exitCode(), 0);
        std::printf("figures: a signal during the %s ended the program after %lld ms\n", phase.szName,
                    static_cast<long long>(ms));

        // The cancelled step's line (its thread may write it before the
        // signal's line), then a line for each step of the end, in order.
        EXPECT_TRUE(output.contains(phase.szCancelled)) << output.right(3000).toStdString();
        const qsizetype signalAt = output.indexOf("Signal received: SIGTERM");
        EXPECT_GE(signalAt, 0) << output.right(3000).toStdString();
        const QList<QByteArray> steps{ "Load cancelled: 8 images not loaded\n",
                                       "Load cancelled: the series held before it is back (2 images)\n",
                                       "Closing  Time: ", "Unsaved work kept for the next start: " };
        qsizetype at = 0;
        for (const QByteArray& step : steps) {
            const qsizetype next = output.indexOf(step, at);
            EXPECT_GE(next, 0) << step.toStdString() << "\n" << output.right(3000).toStdString();
            at = next >= 0 ? next : at;
        }
        EXPECT_LT(signalAt, output.indexOf("Closing  Time: "));
        // Cancelled in the phase it came in: nothing of the later ones ran.
        if (QByteArray(phase.szName) == "decoding")
            EXPECT_FALSE(output.contains("Alignment -> Radius: ")) << output.right(3000).toStdString();
        if (QByteArray(phase.szName) != "fusion")
            EXPECT_FALSE(output.contains("Resolution (")) << output.right(3000).toStdString();

        // The recovery project holds the two photographs held before the load.
        const QString recovery = userFolder() + QStringLiteral("Recover.tarvoProject");
        ASSERT_TRUE(QFileInfo(recovery).isFile());
        const QSettings project(recovery, QSettings::IniFormat);
        EXPECT_EQ(project.value(QStringLiteral("ExposureSeries/Size")).toInt(), 2);
        EXPECT_EQ(project.value(QStringLiteral("Exposure0000/FilePath")).toString(), s_Held[0]);
        EXPECT_EQ(project.value(QStringLiteral("Exposure0001/FilePath")).toString(), s_Held[1]);
        EXPECT_FALSE(project.contains(QStringLiteral("Exposure0002/FilePath")));
        killRunning();
        m_strHome.clear();
    }
}
