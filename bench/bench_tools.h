#pragma once
// Timing of the benches' peer programs, run with a given thread count
// (the memcpy floor is in bench_images.h).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Runs a program; its time in ms, or -1 when it fails.
inline double RunProgram(const QString& program, const QStringList& args, int threads, QString* output = nullptr)
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIPS_CONCURRENCY", QString::number(threads));
    env.insert("OMP_NUM_THREADS", QString::number(threads));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    proc.start(program, args);
    const bool done = proc.waitForFinished(600000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const QByteArray out = proc.readAll();
    if (output)
        *output = QString::fromUtf8(out);
    if (!done || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        std::printf("%s failed (exit %d):\n%s\n", qPrintable(program), proc.exitCode(), out.right(600).constData());
        return -1.0;
    }
    return ms;
}

inline double BestProgramMs(const QString& program, const QStringList& args, int threads, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double ms = RunProgram(program, args, threads);
        if (ms < 0.0)
            return -1.0;
        best = std::min(best, ms);
    }
    return best;
}

struct SFidelity
{
    double psnr = -1.0;
    double ssim = -1.0;
};

// PSNR and SSIM of a result file against the truth file by the bench data's
// metrics.py (-1 when it fails).
inline SFidelity Fidelity(const QString& python, const QString& result, const QString& truth)
{
    QString out;
    if (RunProgram(python, {"/work/shared/bench-data/metrics.py", "fidelity", result, truth}, 1, &out) < 0.0)
        return {};
    const QJsonObject o = QJsonDocument::fromJson(out.trimmed().section('\n', -1).toUtf8()).object();
    return {o.value("psnr_db").toDouble(-1.0), o.value("ssim_rgb").toDouble(-1.0)};
}

// The source folder, from the build folder's CMake cache (the benches run
// from <build>/bench); TARVO_SOURCE_DIR replaces it.
inline QString SourceDir()
{
    if (qEnvironmentVariableIsSet("TARVO_SOURCE_DIR"))
        return qEnvironmentVariable("TARVO_SOURCE_DIR");
    QFile cache(QCoreApplication::applicationDirPath() + "/../CMakeCache.txt");
    if (!cache.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (const QByteArray& line : cache.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).trimmed();
    return {};
}
