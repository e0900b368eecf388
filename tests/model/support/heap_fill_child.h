#pragma once
// The current case run again in two fresh processes of the test program,
// each after the heap was filled with one byte (0x55 in the first, 0xaa in
// the second): glibc's fill of new and freed blocks (MALLOC_PERTURB_;
// AddressSanitizer's malloc_fill_byte and free_fill_byte in a sanitizer
// build), and freed blocks of every small size written with the byte before
// each item (glibc's fill does not reach the blocks its thread cache hands
// out again). A value the code under test leaves unwritten then differs
// between the two.
//
//   TEST(Suite, Case)
//   {
//       if (TestSupport::RunAsHeapFillChild(run))
//           return;                                  // this process is a child
//       ...
//       const auto results = TestSupport::RunUnderTwoHeapFills(items, &failure);
//   }

#include "../../support/child_process.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace TestSupport {

// What the child gives for one item (a path or any other text).
using THeapFillRun = std::function<QByteArray(const QString& item)>;

namespace HeapFillDetail {

inline const char* ListVariable()
{
    return "TARVO_HEAP_FILL_LIST";
}
inline const char* OutVariable()
{
    return "TARVO_HEAP_FILL_OUT";
}

// Freed blocks of every size the thread cache and the small bins keep, and
// a few larger ones, hold the byte.
inline void FillFreedBlocks(unsigned char fill)
{
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t size = 8; size <= 1032; size += 8)
        for (int i = 0; i < 8; ++i)
            blocks.emplace_back(std::malloc(size), size);
    for (size_t size = 1536; size <= (size_t(1) << 20); size = size * 3 / 2)
        for (int i = 0; i < 2; ++i)
            blocks.emplace_back(std::malloc(size), size);
    for (const auto& [block, size] : blocks) {
        if (block)
            std::memset(block, fill, size);
        asm volatile("" : : "r"(block) : "memory"); // the fill is not dropped as dead
    }
    for (const auto& [block, size] : blocks)
        std::free(block);
}

} // namespace HeapFillDetail

// In a child started by RunUnderTwoHeapFills: runs every item named to it
// and writes what each gave; true then (the case is done in this process).
// False in an ordinary run.
inline bool RunAsHeapFillChild(const THeapFillRun& run)
{
    const QString listPath = qEnvironmentVariable(HeapFillDetail::ListVariable());
    const QString outPath = qEnvironmentVariable(HeapFillDetail::OutVariable());
    if (listPath.isEmpty() || outPath.isEmpty())
        return false;
    const unsigned char fill = static_cast<unsigned char>(qEnvironmentVariableIntValue("MALLOC_PERTURB_"));
    QFile list(listPath);
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList items = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QFile file(outPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QDataStream out(&file);
    for (const QString& item : items) {
        HeapFillDetail::FillFreedBlocks(fill);
        out << run(item);
    }
    EXPECT_EQ(out.status(), QDataStream::Ok);
    return true;
}

// The current case run in two children, fill 0x55 and 0xaa: what each gave
// for every item (in order; empty with *failure set when a child failed).
inline std::vector<std::array<QByteArray, 2>> RunUnderTwoHeapFills(const QStringList& items, QString* failure)
{
    std::vector<std::array<QByteArray, 2>> results(size_t(items.size()));
    QTemporaryDir dir;
    QFile list(dir.filePath(QStringLiteral("list")));
    if (!dir.isValid() || !list.open(QIODevice::WriteOnly) || list.write(items.join(QLatin1Char('\n')).toUtf8()) < 0) {
        *failure = QStringLiteral("no list file");
        return {};
    }
    list.close();
    const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(self->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(self->name());
    const int fills[2] = { 0x55, 0xaa };
    for (int k = 0; k < 2; ++k) {
        const QString outPath = dir.filePath(QStringLiteral("out%1").arg(k));
        SChildOptions options;
        QProcessEnvironment& env = options.env;
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QLatin1String(HeapFillDetail::ListVariable()), list.fileName());
        env.insert(QLatin1String(HeapFillDetail::OutVariable()), outPath);
        env.insert(QStringLiteral("MALLOC_PERTURB_"), QString::number(fills[k]));
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                       QStringLiteral("malloc_fill_byte=%1:max_malloc_fill_size=1073741824:free_fill_byte=%1:"
                                      "max_free_fill_size=1073741824")
                           .arg(fills[k]));
        options.merged = true;
        options.timeoutMs = 300000;
        const SChildRun child =
            RunChild(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filter }, options);
        const QString text = QString::fromLocal8Bit(child.out) + child.error;
        if (!child.finished || child.exitCode != 0 || !text.contains(QStringLiteral("[  PASSED  ] 1 test."))) {
            *failure = QStringLiteral("the child with fill %1 failed: ").arg(fills[k]) + text.right(3000);
            return {};
        }
        QFile file(outPath);
        if (!file.open(QIODevice::ReadOnly)) {
            *failure = QStringLiteral("the child with fill %1 wrote nothing").arg(fills[k]);
            return {};
        }
        QDataStream in(&file);
        for (auto& pair : results)
            in >> pair[size_t(k)];
        if (in.status() != QDataStream::Ok) {
            *failure = QStringLiteral("the child with fill %1 wrote too little").arg(fills[k]);
            return {};
        }
    }
    return results;
}

} // namespace TestSupport
