#pragma once
// The environment of a child of a test: libraries preloaded into it (the
// file-call shim, the no-flock shim), and a child of this test program that
// runs one of its cases.

#include "child_process.h"

#include <QLatin1Char>
#include <QProcessEnvironment>
#include <QString>

namespace TestSupport {

// The libraries (as LD_PRELOAD lists them) preloaded into the child, before
// the sanitizer's runtime in the list (its check of the order let off).
inline void PreloadInChild(QProcessEnvironment* env, const QString& libraries)
{
    env->insert(QStringLiteral("LD_PRELOAD"), libraries);
    const QString asan = env->value(QStringLiteral("ASAN_OPTIONS"));
    env->insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                                                    QStringLiteral("verify_asan_link_order=0"));
}

#ifdef NO_FLOCK_SHIM_PATH
// flock fails in the child with error (ENOLCK: as where the file system
// keeps no locks): the no-flock shim preloaded, before the libraries more.
inline void NoFlockInChild(QProcessEnvironment* env, const QString& error, const QString& more = QString())
{
    PreloadInChild(env, more.isEmpty() ? QStringLiteral(NO_FLOCK_SHIM_PATH)
                                       : QStringLiteral(NO_FLOCK_SHIM_PATH) + QLatin1Char(' ') + more);
    env->insert(QStringLiteral("TARVO_NO_FLOCK_ERRNO"), error);
}
#endif

// A child of this test program that runs the case its filter names, never
// the outer run's shard, killed after timeoutMs.
inline SChildOptions CaseChildOptions(int timeoutMs)
{
    SChildOptions options;
    options.env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    options.env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    options.timeoutMs = timeoutMs;
    return options;
}

} // namespace TestSupport
