/*
 * Checks how CPostProcessing writes presets to INI files and reads them back: value scaling and
 * clamping, header fields, damaged or foreign files, failed saves, and a few helpers that need no
 * file. Most tests build a setting in memory or write INI text into a temporary folder, call
 * SetFileName before Load because Load takes its path from there, and compare the loaded
 * operators. Some also open the saved file with QSettings to check the raw keys. Load can return
 * false and still have changed the setting, so return value and contents are checked separately.
 */
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"
#include "model/shared_services.h"
#include "foundation/file_guard.h"
#include "tests/support/hostile_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

namespace {

// A dock whose catalogue holds the listed kernels.
struct CatalogueDock : IPostProcessingDock
{
    // Compared as whole, case-sensitive names. While the list is empty every kernel counts as
    // unknown.
    QStringList known;
    bool isKernelInCatalogue(const QString& kernel) const override { return known.contains(kernel); }
};

// Sets just the name, the active flag and the blocks. Other fields, such as eType or the kernel
// hash, keep their defaults, so a test that needs them has to set them itself.
SPostProcessingOperator Operator(const QString& kernel, std::initializer_list<SParameterBlock> blocks)
{
    SPostProcessingOperator op;
    op.strKernel = kernel;
    op.bActive = true;
    op.vecParameters = blocks;
    return op;
}

// Fills the block from index 0 upwards and leaves the remaining values as the type initialises
// them. The list must not hold more values than pfValues has room for, as nothing here checks the
// index.
SParameterBlock Block(int kind, std::initializer_list<float> values)
{
    SParameterBlock b;
    b.eType = kind;
    int i = 0;
    for (float v : values)
        b.pfValues[i++] = v;
    return b;
}

// Every test gets a fresh fixture and so its own temporary folder, which QTemporaryDir deletes
// afterwards. Tests can therefore reuse file names such as good.ini without seeing each other's
// files.
class Presets : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    // The file is closed, and its text flushed, when f goes out of scope, so a Load right after
    // the call sees all of it. A failed ASSERT leaves this helper but not the calling test.
    void Write(const QString& name, const QString& text)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QTemporaryDir m_Dir;
};

// Values are scaled by 1000 and cut to the unsigned 32-bit range on saving: 0.65 becomes 650,
// 0.0004 becomes 0, -0.3 becomes 0, and 5e6 would be 5e9 and is held at 4294967295. Loading
// divides by 1000 and then clamps, which is why the last one comes back as 1.
TEST_F(Presets, ValuesAreStoredAsThousandthsAndReadBack)
{
    struct SCase
    {
        float value;
        // Whether a key is written depends on the float, not on the stored number: 0.0004 and -0.3
        // both store 0 and still get a key, while an exact 0 gets none.
        bool hasKey;
        unsigned stored;
        float readBack;
    };
    const SCase cases[] = {
        {0.65f, true, 650, 0.65f},    {0.58f, true, 580, 0.58f},         {0.0004f, true, 0, 0.0f},
        {-0.3f, true, 0, 0.0f},       {5e6f, true, 4294967295u, 1.0f}, {1.0f, true, 1000, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        CPostProcessing pp;
        // value at index 1 behind a zero at index 0: the zero gets no key.
        pp.m_vecOperators.push_back(Operator("MP_calcPixelSharpen", {Block(ePOS, {0.0f, c.value}), Block(eGEO, {})}));
        pp.SetFileName(Path("v.ini"));
        ASSERT_TRUE(pp.Save(false));
        {
            // Opened in its own scope so that this QSettings object is gone before Load reads the
            // same file.
            QSettings s(Path("v.ini"), QSettings::IniFormat);
            s.beginGroup("Operator_000000/Parameter_0");
            // The stored array size reaches to the last non-zero value. Here that is index 1, so
            // the size is 2 although just one entry has a key.
            EXPECT_EQ(s.beginReadArray("pfValues"), 2);
            s.setArrayIndex(0);
            EXPECT_FALSE(s.contains("uiValue"));
            s.setArrayIndex(1);
            EXPECT_EQ(s.contains("uiValue"), c.hasKey);
            EXPECT_EQ(s.value("uiValue").toUInt(), c.stored);
            s.endArray();
            s.endGroup();
            s.beginGroup("Operator_000000/Parameter_1");
            EXPECT_EQ(s.beginReadArray("pfValues"), 0) << "an all-zero block stores an empty array";
            s.endArray();
        }
        CPostProcessing back;
        back.SetFileName(Path("v.ini"));
        ASSERT_TRUE(back.Load());
        ASSERT_EQ(back.m_vecOperators.size(), 1u);
        const SPostProcessingOperator& op = back.m_vecOperators[0];
        ASSERT_EQ(op.vecParameters.size(), 2u);
        EXPECT_EQ(op.vecParameters[0].eType, ePOS);
        EXPECT_FLOAT_EQ(op.vecParameters[0].pfValues[1], c.readBack);
        EXPECT_EQ(op.vecParameters[1].eType, eGEO);
        for (float v : op.vecParameters[1].pfValues)
            ASSERT_EQ(v, 0.0f);
        // Operator() did not set the hash, so this proves that Load fills it in from the kernel
        // name.
        EXPECT_EQ(op.uiKernelHash, uint32_t(qHash(QString("MP_calcPixelSharpen"))));
        EXPECT_TRUE(op.bActive);
    }
}

// The limit depends on the block kind and, for some kinds, on the index. In a combo block index 0
// ends at 91 and index 1 at 100. In a shape block the values come in sets of eight, so indices 0
// and 8 are directions that end at 2, and index 255, the last value of the last set, ends at 1.
TEST_F(Presets, ValuesBeyondTheirControlsAreClampedAndNamed)
{
    // One value per block (at index), saved as thousandths and read back.
    struct SCase
    {
        const char* name;
        int kind;
        int index;
        float value;
        float readBack;
    };
    const SCase cases[] = {
        {"slider at its end", eSLIDER, 0, 1.0f, 1.0f},
        {"slider past its end", eSLIDER, 0, 1.5f, 1.0f},
        {"point", ePOS, 1, 2.0f, 1.0f},
        {"line end", eLINE, 3, 7.0f, 1.0f},
        {"spline point", eSPLINE, 11, 1.001f, 1.0f},
        {"colour", eCOLOR, 4, 255.0f, 1.0f},
        {"last blend mode", eCOMBO, 0, 91.0f, 91.0f},
        {"blend mode past the last", eCOMBO, 0, 200.0f, 91.0f},
        {"full opacity", eCOMBO, 1, 100.0f, 100.0f},
        {"opacity past full", eCOMBO, 1, 100.5f, 100.0f},
        {"shape direction", eGEO, 8, 2.0f, 2.0f},
        {"shape direction past subtracting", eGEO, 0, 3.0f, 2.0f},
        {"shape radius", eGEO, 1, 1.5f, 1.0f},
        {"last shape's centre", eGEO, 255, 9.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SParameterBlock block;
        block.eType = c.kind;
        block.pfValues[c.index] = c.value;
        CPostProcessing pp;
        pp.m_vecOperators.push_back(Operator("MP_calcPixelSharpen", {block}));
        pp.SetFileName(Path("c.ini"));
        ASSERT_TRUE(pp.Save(false));
        CPostProcessing back;
        back.SetFileName(Path("c.ini"));
        // The clamp messages go to standard output, so the capture covers just the Load call.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(back.Load());
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(back.m_vecOperators.size(), 1u);
        // At least one block, not exactly one, because Load adds a shape block to an operator that
        // has none.
        ASSERT_GE(back.m_vecOperators[0].vecParameters.size(), 1u);
        const SParameterBlock& read = back.m_vecOperators[0].vecParameters[0];
        EXPECT_EQ(read.eType, c.kind);
        EXPECT_FLOAT_EQ(read.pfValues[c.index], c.readBack);
        const QString line = QString::asprintf("MP_calcPixelSharpen Parameter_0 value %d: %g clamped to %g", c.index,
                                               double(c.value), double(c.readBack));
        // Comparing two booleans checks both directions: a changed value must be reported, and a
        // value within its range must not be. The next check also rules out clamp messages for any
        // other value.
        EXPECT_EQ(QString::fromStdString(log).contains(line), c.value != c.readBack) << log;
        EXPECT_EQ(QString::fromStdString(log).contains("clamped"), c.value != c.readBack) << log;
    }
}

TEST_F(Presets, TheCollectedPresetOfHugeValuesLoadsClamped)
{
    // The shipped vivid preset with every "uiValue" at 4294967295.
    const QString file = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/presets/preset_values_4294967295.ini");
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Counted in the raw bytes, so that the number of messages can be matched against the number
    // of huge values in the file.
    const int stored = int(raw.readAll().count("uiValue=4294967295"));
    // Guards against a fixture that has lost its huge values, with which the comparison of counts
    // would prove little.
    ASSERT_GT(stored, 10);
    CPostProcessing pp;
    pp.SetFileName(file);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(pp.Load());
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    // 4294967295 thousandths are 4294967.295, which %g prints with six digits as 4.29497e+06. One
    // message is expected for each stored huge value.
    EXPECT_EQ(int(log.count(QStringLiteral("4.29497e+06 clamped to "))), stored) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("MP_calcPixelColorPalette Parameter_8 value 1: 4.29497e+06 clamped to 100")))
        << log.toStdString();
    ASSERT_FALSE(pp.m_vecOperators.empty());
    for (const SPostProcessingOperator& op : pp.m_vecOperators) {
        SCOPED_TRACE(op.strKernel.toStdString());
        for (const SParameterBlock& b : op.vecParameters)
            for (int i = 0; i < 256; ++i) {
                // Combo index 1 may reach 100 and everything else 1. This fits as long as the
                // fixture has no huge blend mode or shape direction, since those would be clamped
                // to 91 or 2.
                const float limit = b.eType == eCOMBO && i == 1 ? 100.0f : 1.0f;
                ASSERT_LE(b.pfValues[i], limit) << b.eType << " " << i;
                ASSERT_GE(b.pfValues[i], 0.0f);
            }
        // The sliders sit at their ends, the layers at full opacity.
        EXPECT_EQ(op.vecParameters[0].eType, eSLIDER);
        EXPECT_EQ(op.vecParameters[0].pfValues[0], 1.0f);
    }
}

// Every field gets a value unlike its default or unlike its neighbour, so that a field dropped or
// swapped on the way through the file shows up.
TEST_F(Presets, HeaderAndFlagsRoundTrip)
{
    CPostProcessing pp;
    pp.SetDisplayName("Abend");
    pp.SetCategory("Landschaft");
    pp.m_strSearchTag = "warm";
    pp.m_uiTimeStamp = 1234567;
    SPostProcessingOperator op = Operator("MP_calcPixelBasicTools", {Block(eSLIDER, {0.8f}), Block(eGEO, {})});
    op.eType = 3;
    op.iprecalcSmooth = 2;
    op.bReadBWPoint = true;
    op.bCalcBW = true;
    op.bCalcGradation = true;
    pp.m_vecOperators = {op, Operator("MP_calcPixelSharpen", {Block(eGEO, {})})};
    // Switched off after the copy into the vector, so one active and one inactive operator go
    // through the same file.
    pp.m_vecOperators[1].bActive = false;
    ASSERT_TRUE(pp.SaveAs(Path("h.ini"), false));
    EXPECT_TRUE(pp.m_strFileName.isEmpty()) << "SaveAs keeps the file name";

    CPostProcessing back;
    back.SetFileName(Path("h.ini"));
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_strDisplayName, "Abend");
    EXPECT_EQ(back.m_strCategory, "Landschaft");
    EXPECT_EQ(back.m_strSearchTag, "warm");
    EXPECT_EQ(back.m_uiTimeStamp, 1234567u);
    ASSERT_EQ(back.m_vecOperators.size(), 2u);
    const SPostProcessingOperator& a = back.m_vecOperators[0];
    EXPECT_EQ(a.eType, 3);
    EXPECT_EQ(a.iprecalcSmooth, 2);
    EXPECT_TRUE(a.bReadBWPoint && a.bCalcBW && a.bCalcGradation && a.bActive);
    EXPECT_FALSE(back.m_vecOperators[1].bActive);
    // QSettings reads the keys of the [General] section without a group, so the version numbers
    // are found at the top level.
    QSettings s(Path("h.ini"), QSettings::IniFormat);
    EXPECT_EQ(s.value("VersionMajor").toInt(), 6);
    EXPECT_EQ(s.value("VersionMinor").toInt(), 13);
    EXPECT_EQ(s.value("VersionBuild").toInt(), 4017);
    EXPECT_EQ(s.value("VersionFamily").toInt(), 3);
}

TEST_F(Presets, SavingAsUserWritesUserAndTheTimeAndChangesNothingInMemory)
{
    CPostProcessing pp;
    pp.SetCategory("Landschaft");
    pp.m_uiTimeStamp = 77;
    // Taken before the save. The stamp in the file must lie between this time and the time after
    // the save, which avoids comparing with an exact second.
    const uint32_t before = GetUtcTimeStamp();
    ASSERT_TRUE(pp.SaveAs(Path("u.ini"), true));
    QSettings s(Path("u.ini"), QSettings::IniFormat);
    EXPECT_EQ(s.value("Category").toString(), "user");
    EXPECT_GE(s.value("TimeStamp").toUInt(), before);
    EXPECT_LE(s.value("TimeStamp").toUInt(), GetUtcTimeStamp());
    EXPECT_EQ(pp.m_strCategory, "Landschaft");
    EXPECT_EQ(pp.m_uiTimeStamp, 77u);

    pp.SetCategory("user");  // already a user preset: its own time stays
    ASSERT_TRUE(pp.SaveAs(Path("u2.ini"), true));
    QSettings s2(Path("u2.ini"), QSettings::IniFormat);
    EXPECT_EQ(s2.value("TimeStamp").toUInt(), 77u);
}

TEST_F(Presets, DamagedAndForeignFilesLoadWhatFollowsWithoutAGap)
{
    // QSettings numbers array entries from 1 on disk, so pfValues\1 is index 0 and holds 0.25
    // after scaling, while pfValues\2 is index 1, which a slider does not read. Entry 300 of the
    // shape block would be index 299, beyond the 256 values of a block.
    Write("gap.ini",
          "[General]\nDisplayName=G\nsearchtag=Tag\n"
          "[Operator_000000]\nKernel=MP_calcPixelSharpen\nbActive=true\n"
          "Parameter_0\\eType=0\nParameter_0\\pfValues\\size=5\n"
          "Parameter_0\\pfValues\\1\\uiValue=250\nParameter_0\\pfValues\\2\\uiValue=900\n"
          "Parameter_1\\eType=17\nParameter_1\\pfValues\\size=1\nParameter_1\\pfValues\\1\\uiValue=5\n"
          "Parameter_2\\eType=6\nParameter_2\\pfValues\\size=400\nParameter_2\\pfValues\\300\\uiValue=5\n"
          "Parameter_4\\eType=0\n"
          "[Operator_000002]\nKernel=MP_calcPixelSharpen\n");
    CPostProcessing pp;
    pp.SetFileName(Path("gap.ini"));
    EXPECT_TRUE(pp.Load());
    EXPECT_EQ(pp.m_strSearchTag, "Tag") << "keys are found without regard to case";
    ASSERT_EQ(pp.m_vecOperators.size(), 1u) << "a gap at Operator_000001 ends the stack";
    const auto& blocks = pp.m_vecOperators[0].vecParameters;
    // The slider reads one value, the unknown kind is dropped, the shape
    // block stops at 256 values, Parameter_4 after the gap is not read.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].eType, eSLIDER);
    EXPECT_FLOAT_EQ(blocks[0].pfValues[0], 0.25f);
    EXPECT_EQ(blocks[0].pfValues[1], 0.0f);
    EXPECT_EQ(blocks[1].eType, eGEO);

    Write("bare.ini", "[Operator_000000]\nKernel=MP_calcPixelSharpen\n");
    pp.SetFileName(Path("bare.ini"));
    EXPECT_TRUE(pp.Load());
    ASSERT_EQ(pp.m_vecOperators.size(), 1u);
    ASSERT_EQ(pp.m_vecOperators[0].vecParameters.size(), 1u) << "a missing shape block is added";
    EXPECT_EQ(pp.m_vecOperators[0].vecParameters[0].eType, eGEO);
}

// False from Load does not mean that nothing was loaded: an operator missing from the catalogue is
// left out, and the ones after it are still taken.
TEST_F(Presets, UnknownKernelsAndMissingFilesReportFailure)
{
    Write("k.ini",
          "[General]\nDisplayName=K\n[Operator_000000]\nKernel=MP_calcPixelAddOnEffect\n"
          "[Operator_000001]\nKernel=MP_calcPixelSharpen\n");
    // The dock is a local object, so it has to be taken out of the services again before it goes
    // out of scope.
    CatalogueDock dock;
    dock.known = {"MP_calcPixelSharpen"};
    PostProcessingServices::SetDock(&dock);
    CPostProcessing pp;
    pp.SetFileName(Path("k.ini"));
    EXPECT_FALSE(pp.Load());
    ASSERT_EQ(pp.m_vecOperators.size(), 1u);
    EXPECT_EQ(pp.m_vecOperators[0].strKernel, "MP_calcPixelSharpen");

    // Appending keeps the header and the stack.
    pp.SetDisplayName("Mine");
    // The appended file adds its one known kernel to the one already there, which makes two, and
    // the unknown kernel again turns the result to false.
    EXPECT_FALSE(pp.AppendFromFile(Path("k.ini")));
    EXPECT_EQ(pp.m_vecOperators.size(), 2u);
    EXPECT_EQ(pp.m_strDisplayName, "Mine");
    EXPECT_EQ(pp.m_strFileName, Path("k.ini"));
    PostProcessingServices::SetDock(nullptr);

    // A missing file empties the setting, header included. That differs from a file that exists
    // but is refused, which leaves the earlier setting in place.
    pp.SetFileName(Path("missing.ini"));
    EXPECT_FALSE(pp.Load());
    EXPECT_TRUE(pp.m_vecOperators.empty());
    EXPECT_TRUE(pp.m_strDisplayName.isEmpty());
}

// Files that are no preset are refused with a message naming them; the
// setting loaded before stays as it was, and nothing blocks.
TEST_F(Presets, RefusedFilesLeaveTheSettingUntouched)
{
    CPostProcessing pp;
    Write("good.ini", "[General]\nDisplayName=Good\n[Operator_000000]\nKernel=MP_calcPixelSharpen\n");
    pp.SetFileName(Path("good.ini"));
    ASSERT_TRUE(pp.Load());
    ASSERT_EQ(pp.m_vecOperators.size(), 1u);

    // The multiplier is odd, so each stretch of 256 bytes contains every byte value once, and the
    // 4096 bytes hold each value 16 times. The content is the same on every run.
    QByteArray binary(4096, 0);
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) % 256);
    {
        QFile f(Path("binary.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(binary);
    }
    Write("prose.ini", "This is a shopping list, not a preset.\nMilk\nBread\n");
    Write("empty.ini", "");
    {
        QFile f(Path("huge.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Helper::ReadLimit::Preset + 1));   // sparse
    }
    // Opening a pipe for reading without a writer would wait forever, and /dev/zero below never
    // ends, so both need to be recognised without reading them to the end. The two links after
    // that point at each other and lead to no file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("folder.ini"));
    ASSERT_TRUE(QFile::link("/dev/zero", Path("zero.ini")));
    ASSERT_TRUE(QFile::link(Path("loop-b.ini"), Path("loop-a.ini")));
    ASSERT_TRUE(QFile::link(Path("loop-a.ini"), Path("loop-b.ini")));

    for (const char* name :
         { "binary.ini", "prose.ini", "empty.ini", "huge.ini", "pipe.ini", "folder.ini", "zero.ini", "loop-a.ini" }) {
        SCOPED_TRACE(name);
        QElapsedTimer clock;
        clock.start();
        pp.SetFileName(Path(name));
        EXPECT_FALSE(pp.Load());
        EXPECT_TRUE(pp.m_strLoadError.contains(QLatin1String(name))) << pp.m_strLoadError.toStdString();
        EXPECT_FALSE(pp.AppendFromFile(Path(name)));
        // One limit for both calls together, generous enough for a slow machine.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(pp.m_strDisplayName, "Good");
        ASSERT_EQ(pp.m_vecOperators.size(), 1u);
        EXPECT_EQ(pp.m_vecOperators[0].strKernel, "MP_calcPixelSharpen");
    }
    // The refused files must not be touched either: the binary file keeps its size and the pipe
    // has not been replaced by a regular file.
    EXPECT_EQ(QFileInfo(Path("binary.ini")).size(), binary.size());
    EXPECT_FALSE(QFileInfo(Path("pipe.ini")).isFile());
    pp.SetFileName(Path("good.ini"));
    EXPECT_TRUE(pp.Load());
    // A successful load also clears the error text left by the refused ones.
    EXPECT_TRUE(pp.m_strLoadError.isEmpty());
}

// A file with more operators than any preset holds is refused as damaged
// before one is built; one at the bound still loads whole.
TEST_F(Presets, AFileWithTooManyOperatorsIsRefused)
{
    // Writes count operators numbered from 0 without a gap, because reading stops at the first
    // missing number and the total would then be too small.
    const auto writeOps = [&](const QString& name, int count) {
        QString text = QStringLiteral("[General]\nDisplayName=Many\n");
        for (int i = 0; i < count; ++i)
            text += QString::asprintf("[Operator_%06i]\nKernel=MP_calcPixelSharpen\nParameter_0\\eType=%d\n", i,
                                      int(eGEO));
        Write(name, text);
    };
    // The bound itself is still allowed. One operator more is refused as a whole, not cut down to
    // the bound.
    const int bound = CPostProcessing::kMaxFileOperators;
    writeOps(QStringLiteral("bound.ini"), bound);
    writeOps(QStringLiteral("over.ini"), bound + 1);

    CPostProcessing pp;
    pp.SetFileName(Path("bound.ini"));
    ASSERT_TRUE(pp.Load());
    EXPECT_EQ(pp.m_vecOperators.size(), size_t(bound));

    // Goes back to a setting with one operator, so that a refused load that changed anything would
    // be noticed.
    Write("good.ini", "[General]\nDisplayName=Good\n[Operator_000000]\nKernel=MP_calcPixelSharpen\n");
    pp.SetFileName(Path("good.ini"));
    ASSERT_TRUE(pp.Load());
    pp.SetFileName(Path("over.ini"));
    EXPECT_FALSE(pp.Load());
    EXPECT_TRUE(pp.m_strLoadError.contains(QLatin1String("over.ini"))) << pp.m_strLoadError.toStdString();
    EXPECT_TRUE(pp.m_strLoadError.contains(QString::number(bound))) << pp.m_strLoadError.toStdString();
    EXPECT_FALSE(pp.AppendFromFile(Path("over.ini")));
    EXPECT_EQ(pp.m_strDisplayName, "Good");
    ASSERT_EQ(pp.m_vecOperators.size(), 1u);
}

TEST_F(Presets, AFailedSaveReportsItAndLeavesTheOldFile)
{
    CPostProcessing pp;
    // A folder where the file should go: the save fails, the folder stays.
    ASSERT_TRUE(QDir(m_Dir.path()).mkdir("blocked.ini"));
    // Creates an empty file that shows afterwards whether the folder was left alone.
    QFile(Path("blocked.ini/inner")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(pp.SaveAs(Path("blocked.ini"), false));
    EXPECT_TRUE(QFile::exists(Path("blocked.ini/inner")));
    // A full disk: the new file cannot be written whole.
    TestSupport::SmallMount mount(Path("full"), 1 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a tmpfs is refused here";
    const QString keep = Path("full/keep.ini");
    pp.SetDisplayName("Old");
    ASSERT_TRUE(pp.SaveAs(keep, false));
    // The old file has to be saved before the mount is filled, because it is what must survive the
    // failed save.
    ASSERT_TRUE(TestSupport::BlockFolder(mount, TestSupport::EBlocked::Full));
    // The name alone needs 300 KiB, far more than the filled 1 MiB mount can still take.
    pp.SetDisplayName(QString(300 * 1024, QLatin1Char('N')));
    EXPECT_FALSE(pp.SaveAs(keep, false));
    // Hidden files are listed as well, so a temporary file left behind by the failed save would
    // raise the count above two.
    EXPECT_EQ(QDir(Path("full")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);  // keep.ini, filler
    CPostProcessing back;
    back.SetFileName(keep);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.m_strDisplayName, "Old");
}

// The key ends in one lower-case hexadecimal digit, so index 10 gives Parameter_a, and indices
// outside 0 to 15 give an empty key.
TEST(PostProcessingSetting, ParameterKeysAndMarkers)
{
    const std::pair<int, const char*> keys[] = {{0, "Parameter_0"}, {9, "Parameter_9"}, {10, "Parameter_a"},
                                                {15, "Parameter_f"}, {16, ""},           {-1, ""}};
    for (const auto& [index, key] : keys)
        EXPECT_EQ(CPostProcessing::GetParameterKey(index), QString(key)) << index;

    CPostProcessing pp;
    SParameterBlock shapes = Block(eGEO, {});
    shapes.pfValues[8 * 3] = 1.0f;  // set 3 has a direction
    pp.m_vecOperators = {Operator("A", {Block(eCOMBO, {38, 100}), shapes}), Operator("B", {Block(eCOMBO, {0, 100})}),
                         Operator("C", {Block(eCOMBO, {5, 100}), Block(eGEO, {})}), Operator("D", {})};
    // The low bits tell the blend mode apart and 0x80 is added when any shape set has a direction:
    // mode 38 gives 3, and with set 3 in use 0x83. Mode 0 gives 0 and mode 5 gives 1. An operator
    // without a combo block and an index outside the stack give 0xFFFF.
    EXPECT_EQ(pp.GetLayerEffect(0), 0x83u);
    EXPECT_EQ(pp.GetLayerEffect(1), 0u);
    EXPECT_EQ(pp.GetLayerEffect(2), 1u);
    EXPECT_EQ(pp.GetLayerEffect(3), 0xFFFFu);
    EXPECT_EQ(pp.GetLayerEffect(4), 0xFFFFu);
    EXPECT_EQ(pp.GetLayerEffect(-1), 0xFFFFu);
    // The colour-channel modes, a hostile id and a record of sliders only.
    pp.m_vecOperators = {Operator("E", {Block(eCOMBO, {37, 100})}), Operator("F", {Block(eCOMBO, {39.9f, 100})}),
                         Operator("G", {Block(eCOMBO, {std::nanf(""), 100})}), Operator("H", {Block(eSLIDER, {0.5f})})};
    // Mode 37 gives 2. 39.9 is cut to 39 and gives 4, and a NaN is treated like an ordinary mode
    // and gives 1.
    EXPECT_EQ(pp.GetLayerEffect(0), 2u);
    EXPECT_EQ(pp.GetLayerEffect(1), 4u);
    EXPECT_EQ(pp.GetLayerEffect(2), 1u);
    EXPECT_EQ(pp.GetLayerEffect(3), 0xFFFFu);

    pp.SetDisplayName("Name");
    EXPECT_EQ(pp.GetCategoryDisplayName(), "Name");
    pp.SetCategory("Cat");
    EXPECT_EQ(pp.GetCategoryDisplayName(), "Cat Name");
    // A name that begins with its category is not doubled.
    pp.SetCategory("Natural");
    // The comparison ignores case, so "natural light" stays as it is. "Nat" further down is
    // shorter than the category and does not begin with it, so the category is put in front.
    for (const char* name : {"Natural", "natural light"}) {
        pp.SetDisplayName(name);
        EXPECT_EQ(pp.GetCategoryDisplayName(), QString::fromLatin1(name));
    }
    pp.SetDisplayName("Nat");
    EXPECT_EQ(pp.GetCategoryDisplayName(), "Natural Nat");
}

}  // namespace
