/*
 * Checks that a neural network and its optional training pair survive the trip through two files,
 * ini settings and a raw data file beside them, and through the engine that runs them. Most tests
 * start from one small network built in memory, write it with NetworkFile, and either compare what
 * comes back or damage the files first and expect a refusal. NetworkInstall then puts the same
 * data into a numbered slot or makes it the current network, and the MP_NN getters show what the
 * engine holds. That engine state is global, so tests free the slots and networks they set. The
 * last group needs the trained models and the training tool from the build, and runs the tool as a
 * child process.
 */
#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_store.h"
#include "engine/runtime/mp_init_neighbours.h"
#include "model/network_file.h"
#include "model/network_install.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace {

// A small network that fits its layout: 2 x 2 RGB patches, one RGB output.
SNetworkFileData MakeNetFileData(bool images)
{
    SNetworkFileData d;
    d.sx = d.sy = 2;
    d.dx = d.dy = 1;
    // The layer sizes must agree with the patches: s1 is 2 x 2 x 3 = 12 inputs and s4 is 1 x 1 x 3
    // = 3 outputs. The case that sets s1 to 13 breaks exactly this.
    d.s1 = 12;
    d.s2 = 5;
    d.s3 = 4;
    d.s4 = 3;
    d.se = 3;
    d.error = 0.0123f;
    d.eta = 0.3f;
    d.iter = 17;
    d.step = 56;
    d.time = 1234.5;
    d.convolutionblur = 0;
    // matrixCount works from the sizes, so they have to be set before this loop. The values are
    // repeatable, finite and within -0.9 to 0.9; weights[1][0], for one, is sin(1) * 0.9, about
    // 0.757.
    for (int k = 0; k < 4; ++k) {
        d.weights[k].resize(size_t(NetworkFile::matrixCount(d, k)));
        for (size_t i = 0; i < d.weights[k].size(); ++i)
            d.weights[k][i] = std::sin(float(i * 7 + k)) * 0.9f;
    }
    if (images) {
        // 5 x 4 pixels of three 16-bit channels make 60 samples per image. Source climbs from 1 to
        // 59001 and target falls from 65535 to 6594, so no sample repeats within an image and
        // neither ramp wraps; a shifted or swapped read shows up.
        d.imagewidth = 5;
        d.imageheight = 4;
        d.source.resize(60);
        d.target.resize(60);
        for (size_t i = 0; i < 60; ++i) {
            d.source[i] = std::uint16_t(i * 1000 + 1);
            d.target[i] = std::uint16_t(65535 - i * 999);
        }
    }
    return d;
}

bool SameNetFileData(const SNetworkFileData& a, const SNetworkFileData& b)
{
    // Floats are compared for exact equality, without a tolerance. The settings text must
    // therefore carry error, eta and time without losing a bit, or the round trips fail. The
    // vectors compare length as well as content.
    bool same = a.sx == b.sx && a.sy == b.sy && a.dx == b.dx && a.dy == b.dy && a.s1 == b.s1 && a.s2 == b.s2 &&
                a.s3 == b.s3 && a.s4 == b.s4 && a.se == b.se && a.error == b.error && a.eta == b.eta &&
                a.iter == b.iter && a.step == b.step && a.time == b.time && a.imagewidth == b.imagewidth &&
                a.source == b.source && a.target == b.target && a.convolutionblur == b.convolutionblur;
    for (int k = 0; k < 4; ++k)
        same = same && a.weights[k] == b.weights[k];
    return same;
}

TEST(NetworkFile, DataPathPairsSettingsWithData)
{
    // The ending is matched without regard to case and only at the end of the file name: folders
    // such as my.aircraft stay as they are, and glow.ai.xai loses just its last suffix. Where both
    // columns are equal, the name has no data file of its own.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"/x/net.xai", "/x/net.dat"},
        {"/x/net.ai", "/x/net.dat"},
        {"/x/net.aix", "/x/net.datx"},
        {"/x.aidata/net.ai", "/x.aidata/net.dat"},
        {"/x/net.aidata", "/x/net.aidata"},
        {"/x/my.aircraft/glow.xai", "/x/my.aircraft/glow.dat"},
        {"/x/a.xai.b/glow.ai", "/x/a.xai.b/glow.dat"},
        {"/x/glow.ai.xai", "/x/glow.ai.dat"},
        {"/x/X.XAI", "/x/X.dat"},
        {"/x/net.Ai", "/x/net.dat"},
        {"/x/net.AIDATA", "/x/net.AIDATA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkFile::dataPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(NetworkFile, WritesAndReadsBackExactly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each round uses its own file name and suffix, so the run with images cannot read what the
    // run without them left behind, and both endings are written once.
    for (bool images : {false, true}) {
        const SNetworkFileData d = MakeNetFileData(images);
        const QString path = dir.filePath(images ? QStringLiteral("a.xai") : QStringLiteral("b.ai"));
        QString error;
        ASSERT_TRUE(NetworkFile::write(path, d, &error)) << qPrintable(error);
        // Layout: the pair, then the matrices as little-endian floats.
        QFile dat(NetworkFile::dataPath(path));
        ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
        const QByteArray bytes = dat.readAll();
        // Two images of 5 x 4 pixels at 6 bytes each are 240 bytes, which come before the weights.
        const qint64 pairBytes = images ? 2 * 5 * 4 * 6 : 0;
        // Each matrix has one row more than its input count, 12 + 1 by 5 for the first. That gives
        // 65 + 24 + 15 + 12 = 116 floats or 464 bytes, and 704 bytes in all with the pair.
        ASSERT_EQ(bytes.size(), pairBytes + 4 * (13 * 5 + 6 * 4 + 5 * 3 + 4 * 3));
        float first = 0.0f;
        // Copied out bytewise because a position inside a byte array need not be aligned for a
        // float.
        std::memcpy(&first, bytes.constData() + pairBytes, 4);
        EXPECT_EQ(first, d.weights[0][0]);

        SNetworkFileData back;
        ASSERT_TRUE(NetworkFile::read(path, &back, true, &error)) << qPrintable(error);
        EXPECT_TRUE(SameNetFileData(back, d)) << images;
        SNetworkFileData noImages;
        // Reading without images must still step over the 240 bytes of the pair. Comparing the
        // last matrix shows that the offset was right for everything before it.
        ASSERT_TRUE(NetworkFile::read(path, &noImages, false, &error));
        EXPECT_TRUE(noImages.source.empty());
        EXPECT_EQ(noImages.weights[3], d.weights[3]);
    }
}

TEST(NetworkFile, HostileFilesAreRefusedAndChangeNothing)
{
    // Each case copies the good pair, spoils one thing in the copy and then tries three ways in: a
    // plain read, a load into a slot and a load as the current network. All three must fail, and
    // the output struct, the slot and the current network must still hold what they held before.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.ai"));
    ASSERT_TRUE(NetworkFile::write(good, MakeNetFileData(true), nullptr));
    const QString goodDat = NetworkFile::dataPath(good);

    // An invalid QVariant stands for removing the key. The QSettings object writes its changes
    // when it goes out of scope, so the file on disk is up to date once the call returns.
    const auto setKey = [](const QString& path, const char* key, const QVariant& v) {
        QSettings s(path, QSettings::IniFormat);
        if (v.isValid())
            s.setValue(QLatin1String(key), v);
        else
            s.remove(QLatin1String(key));
    };
    const auto appendBytes = [](const QString& path, int n) {
        QFile f(path);
        f.open(QIODevice::Append);
        f.write(QByteArray(n, '\1'));
    };
    const auto truncate = [](const QString& path, int n) { QFile(path).resize(QFile(path).size() - n); };
    // Gives an empty array when the file cannot be opened.
    const auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Writes raw bytes past QSettings, which would escape or drop the odd content some cases need.
    const auto replaceAll = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    };

    // Overwrites the float at byte offset at of the data file (from its end when negative).
    const auto putFloat = [](const QString& path, qint64 at, float v) {
        QFile f(path);
        // ReadWrite keeps the existing bytes; WriteOnly alone would empty the file on opening.
        f.open(QIODevice::ReadWrite);
        // With at = -4 the write lands on the last float of the file.
        f.seek(at < 0 ? f.size() + at : at);
        f.write(reinterpret_cast<const char*>(&v), 4);
    };
    // The weights follow the training pair (5 x 4 RGB48, twice).
    constexpr qint64 kFirstWeight = 2 * 5 * 4 * 6;
    // Messages count matrices from 1, so matrix 2 is weights[1]. It starts at 240 + 4 * 65 = 500,
    // and the case that writes at matrix2 + 8 hits its third float.
    const qint64 matrix2 = kFirstWeight + 4 * NetworkFile::matrixCount(MakeNetFileData(false), 0);

    // One way to damage a pair of files. spoil gets both paths since a case may touch either one,
    // and message is a fragment that the error text has to contain.
    struct SCase
    {
        const char* name;
        std::function<void(const QString& ini, const QString& dat)> spoil;
        const char* message;
    };
    const SCase cases[] = {
        {"truncated data", [&](const QString&, const QString& dat) { truncate(dat, 3); }, "bytes"},
        {"oversized data", [&](const QString&, const QString& dat) { appendBytes(dat, 4); }, "bytes"},
        {"products past 2^31",
         [&](const QString& ini, const QString&) {
             // Each size fits an int, but 50000 * 50000 is 2500000000 and exceeds 2147483647. The
             // limit has to be checked in wider arithmetic than int.
             setKey(ini, "s2", 50000);
             setKey(ini, "s3", 50000);
         },
         "too large"},
        {"negative size", [&](const QString& ini, const QString&) { setKey(ini, "s3", -4); }, "out of range"},
        {"negative patch", [&](const QString& ini, const QString&) { setKey(ini, "sx", -2); }, "out of range"},
        {"s1 off the layout", [&](const QString& ini, const QString&) { setKey(ini, "s1", 13); }, "inputs"},
        {"wrong type", [&](const QString& ini, const QString&) { setKey(ini, "s2", QStringLiteral("five")); },
         "whole number"},
        {"float for an int", [&](const QString& ini, const QString&) { setKey(ini, "s2", 5.5); }, "whole number"},
        {"missing key", [&](const QString& ini, const QString&) { setKey(ini, "s4", QVariant()); }, "missing"},
        {"data is a link",
         [&](const QString&, const QString& dat) {
             // The data stays complete and readable behind the link, so a refusal can only come
             // from the link itself.
             QFile::rename(dat, dat + QStringLiteral(".real"));
             QFile::link(dat + QStringLiteral(".real"), dat);
         },
         "link"},
        {"data is a folder",
         [&](const QString&, const QString& dat) {
             QFile::remove(dat);
             QDir().mkdir(dat);
         },
         ""},
        {"no data", [&](const QString&, const QString& dat) { QFile::remove(dat); }, ""},
        {"text for a patch size", [&](const QString& ini, const QString&) { setKey(ini, "dx", QStringLiteral("1x")); },
         "whole number"},
        {"image size past 2^31",
         [&](const QString& ini, const QString&) {
             // The product is 2^32, which wraps to 0 in 32 bits and would then look like an image
             // without pixels.
             setKey(ini, "imagewidth", 65536);
             setKey(ini, "imageheight", 65536);
         },
         "too large"},
        {"image height missing", [&](const QString& ini, const QString&) { setKey(ini, "imageheight", QVariant()); },
         "image size"},
        {"oversized settings",
         [&](const QString& ini, const QString&) {
             QFile f(ini);
             f.open(QIODevice::Append);
             // 17 << 20 is 17825792 bytes, or 17 MiB, added behind settings that are otherwise
             // valid.
             f.write(QByteArray(17 << 20, '#'));
         },
         ""},
        {"settings is a folder",
         [&](const QString& ini, const QString&) {
             QFile::remove(ini);
             QDir().mkdir(ini);
         },
         ""},
        {"settings is a pipe",
         [&](const QString& ini, const QString&) {
             // Opening a pipe for reading waits until someone opens it for writing. The reader has
             // to find out what kind of file it is without such a wait, or the test hangs here.
             QFile::remove(ini);
             ::mkfifo(QFile::encodeName(ini).constData(), 0600);
         },
         ""},
        {"settings 2 GB sparse", [&](const QString& ini, const QString&) { QFile(ini).resize(2LL << 30); }, ""},
        {"empty settings", [&](const QString& ini, const QString&) { QFile(ini).resize(0); }, "no network"},
        {"unrelated settings", [&](const QString& ini, const QString&) { replaceAll(ini, "[General]\nfoo=bar\n"); },
         "no network"},
        {"garbage settings",
         [&](const QString& ini, const QString&) { replaceAll(ini, QByteArray("\xff\xfe\x01 garbage \x80\n", 13)); },
         ""},
        {"eta nan", [&](const QString& ini, const QString&) { setKey(ini, "eta", QStringLiteral("nan")); }, "finite"},
        {"error inf", [&](const QString& ini, const QString&) { setKey(ini, "error", QStringLiteral("inf")); },
         "finite"},
        {"time -inf", [&](const QString& ini, const QString&) { setKey(ini, "time", QStringLiteral("-inf")); },
         "finite"},
        {"eta beyond float", [&](const QString& ini, const QString&) { setKey(ini, "eta", QStringLiteral("1e40")); },
         "out of range"},
        {"NUL byte in a key",
         [&](const QString& ini, const QString&) {
             // The key is changed in the raw text. The explicit length of 6 matters because a
             // plain C string would end at the NUL and leave only "it".
             QByteArray text = readAll(ini);
             text.replace("iter=", QByteArray("it\0er=", 6));
             replaceAll(ini, text);
         },
         "damaged"},
        {"settings cut in the last line", [&](const QString& ini, const QString&) { truncate(ini, 2); }, "damaged"},
        {"first weight nan", [&](const QString&, const QString& dat) { putFloat(dat, kFirstWeight, NAN); },
         "not a finite number"},
        {"weight of matrix 2 -inf",
         [&](const QString&, const QString& dat) { putFloat(dat, matrix2 + 8, -INFINITY); }, "matrix 2"},
        {"last bias inf", [&](const QString&, const QString& dat) { putFloat(dat, -4, INFINITY); }, "damaged"},
    };

    // A slot and a current network that must survive every refusal.
    SNetworkFileData before = MakeNetFileData(false);
    // This value marks the installed network. The good file has about 0.757 at the first place of
    // the same matrix, so even a partly applied load would be noticed.
    for (float& w : before.weights[1])
        w = 0.25f;
    ASSERT_TRUE(NetworkInstall::setSlot(before, 201));
    ASSERT_TRUE(NetworkInstall::setCurrentNetwork(before, 3, false));
    int index = 0;
    for (const SCase& c : cases) {
        // Fresh names per case, case0.ai, case1.ai and so on: some cases leave a folder or a pipe
        // behind, and QFile::copy does not overwrite an existing file.
        const QString ini = dir.filePath(QStringLiteral("case%1.ai").arg(index++));
        const QString dat = NetworkFile::dataPath(ini);
        ASSERT_TRUE(QFile::copy(good, ini));
        ASSERT_TRUE(QFile::copy(goodDat, dat));
        c.spoil(ini, dat);

        SNetworkFileData out = MakeNetFileData(false);
        // A value that no file contains. If it is still there after the failed read, the reader
        // did not fill the caller's struct before it had finished checking.
        out.iter = 4711;
        QString error;
        EXPECT_FALSE(NetworkFile::read(ini, &out, true, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.name << ": " << qPrintable(error);
        // Settings and data share the base name, such as case7, so the message may name either of
        // the two files and still pass.
        EXPECT_TRUE(error.contains(QFileInfo(ini).completeBaseName())) << c.name << ": " << qPrintable(error);
        EXPECT_EQ(out.iter, 4711) << c.name;

        // Emptied so that the check below sees the message of loadIntoSlot and not the one left
        // over from read.
        error.clear();
        EXPECT_FALSE(NetworkInstall::loadIntoSlot(ini, 201, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // Asserted, not just expected, because the next lines read through the slot's weight
        // pointer.
        ASSERT_EQ(MP_NN_IsAIBufferDefined(201), 1) << c.name;
        EXPECT_EQ(MP_NN_GetAIBufferS2(201), 5) << c.name;
        EXPECT_EQ(MP_NN_GetAIBufferWeights2(201)[0], 0.25f) << c.name;

        // The third way in goes through the global current network, which must keep its weights
        // just as the slot does.
        EXPECT_FALSE(NetworkInstall::loadCurrent(ini, 3, true, &error)) << c.name;
        ASSERT_TRUE(MP_NN_HasWeights()) << c.name;
        EXPECT_EQ(MP_NN_GetWeights2()[0], 0.25f) << c.name;
        EXPECT_EQ(MP_NN_GetIter(), 17) << c.name;
    }
    // The good file still loads.
    EXPECT_TRUE(NetworkInstall::loadIntoSlot(good, 201));
    // Now the slot holds the file's own 0.757 in place of the marker, so loading into an occupied
    // slot replaces its content.
    EXPECT_NE(MP_NN_GetAIBufferWeights2(201)[0], 0.25f);
    // Slot and current network are shared by the whole process and would otherwise be seen by
    // later tests.
    MP_NN_FreeAIBuffer(201);
    MP_NN_ReleaseNetwork();
}

TEST(NetworkFile, APairAloneTravelsWithoutANetwork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SNetworkFileData pair = MakeNetFileData(true);
    // All sizes are zero and all matrices are empty, which is how a file that carries only the
    // training pair is described.
    pair.sx = pair.sy = pair.dx = pair.dy = 0;
    pair.s1 = pair.s2 = pair.s3 = pair.s4 = pair.se = 0;
    for (auto& w : pair.weights)
        w.clear();
    const QString path = dir.filePath(QStringLiteral("pair.xai"));
    QString error;
    ASSERT_TRUE(NetworkFile::write(path, pair, &error)) << qPrintable(error);
    // 240 bytes for the two images, with no weights behind them.
    EXPECT_EQ(QFileInfo(NetworkFile::dataPath(path)).size(), 2 * 5 * 4 * 6);

    // Neither network nor pair: nothing is written.
    SNetworkFileData none;
    const QString nothing = dir.filePath(QStringLiteral("none.xai"));
    // A refused write must leave neither the settings nor the data file on disk.
    EXPECT_FALSE(NetworkFile::write(nothing, none, &error));
    EXPECT_FALSE(QFileInfo::exists(nothing));
    EXPECT_FALSE(QFileInfo::exists(NetworkFile::dataPath(nothing)));

    // Without sx the settings install no network but the pair.
    {
        // The inner block ends the life of the QSettings object, which puts the removed keys on
        // disk before loadCurrent reads the file.
        QSettings s(path, QSettings::IniFormat);
        s.remove(QStringLiteral("sx"));
        s.remove(QStringLiteral("s1"));
    }
    // A real network is installed first, so that its absence below shows that loading a bare pair
    // clears it.
    ASSERT_TRUE(NetworkInstall::setCurrentNetwork(MakeNetFileData(false), 3, false));
    ASSERT_TRUE(NetworkInstall::loadCurrent(path, 3, true, &error)) << qPrintable(error);
    EXPECT_FALSE(MP_NN_HasWeights());
    EXPECT_EQ(MP_NN_GetSX(), 0);
    // Stops here on null, since the samples are read through this pointer next.
    ASSERT_NE(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingImageWidth(), 5);
    // Sample 7 of the source is 7001 and the last target sample is 6594. One near the start and
    // one at the very end show that both images came through at their full length.
    EXPECT_EQ(MP_NN_GetTrainingSourceImage()[7], pair.source[7]);
    EXPECT_EQ(MP_NN_GetTrainingTargetImage()[59], pair.target[59]);
    // A short data file still refuses the pair.
    QFile(NetworkFile::dataPath(path)).resize(2 * 5 * 4 * 6 - 2);
    // The pair from the earlier load has to go first; only then does a null pointer prove that the
    // failed load installed nothing.
    MP_NN_ReleaseTrainingImages();
    EXPECT_FALSE(NetworkInstall::loadCurrent(path, 3, true, &error));
    EXPECT_EQ(MP_NN_GetTrainingSourceImage(), nullptr);
    // A name without a suffix would pair the settings with themselves.
    EXPECT_FALSE(NetworkFile::write(dir.filePath(QStringLiteral("plain")), pair, &error));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("plain"))));
}

TEST(NetworkFile, ASlotWithoutDestinationPatchHasZeroedMatrices)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SNetworkFileData full = MakeNetFileData(false);
    // The slot is filled with real weights beforehand, so the zeros found later must have been put
    // there by the load.
    ASSERT_TRUE(NetworkInstall::setSlot(full, 77));
    const QString path = dir.filePath(QStringLiteral("m.ai"));
    ASSERT_TRUE(NetworkFile::write(path, full));
    {
        // The block makes sure dx = 0 has been written to the file before it is loaded.
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("dx"), 0);
    }
    // The data file is not even needed.
    QFile::remove(NetworkFile::dataPath(path));
    QString error;
    // With a destination width of 0 the load succeeds on the settings alone. The slot keeps its
    // layer sizes and gets matrices of the matching length filled with zeros.
    ASSERT_TRUE(NetworkInstall::loadIntoSlot(path, 77, &error)) << qPrintable(error);
    ASSERT_EQ(MP_NN_IsAIBufferDefined(77), 1);
    EXPECT_EQ(MP_NN_GetAIBufferDX(77), 0);
    EXPECT_EQ(MP_NN_GetAIBufferS2(77), 5);
    const float* w1 = MP_NN_GetAIBufferWeights1(77);
    // (12 + 1) * 5 = 65 floats, the full first matrix of this layout.
    for (int i = 0; i < 13 * 5; ++i)
        ASSERT_EQ(w1[i], 0.0f) << i;
    MP_NN_FreeAIBuffer(77);
}

TEST(NetworkFile, CurrentNetworkRoundTripWithPair)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SNetworkFileData d = MakeNetFileData(true);
    ASSERT_TRUE(NetworkInstall::setCurrentNetwork(d, 9, true));
    // Taking the network back out of the engine with its pair must give what was put in, before a
    // file is involved at all.
    const SNetworkFileData now = NetworkInstall::currentNetwork(true);
    EXPECT_TRUE(SameNetFileData(now, d));
    const QString path = dir.filePath(QStringLiteral("net.xai"));
    ASSERT_TRUE(NetworkFile::write(path, now));
    // Network and pair are released by separate calls. Both must be gone so that the second
    // comparison can only be met by data from the file.
    MP_NN_ReleaseNetwork();
    MP_NN_ReleaseTrainingImages();
    ASSERT_TRUE(NetworkInstall::loadCurrent(path, 9, true));
    EXPECT_TRUE(SameNetFileData(NetworkInstall::currentNetwork(true), d));
    MP_NN_ReleaseNetwork();
    MP_NN_ReleaseTrainingImages();
}

#if defined(TARVO_AI_DIR) && defined(TARVO_TRAIN_MODELS)

// The models the build trained read back into slots and change a picture.
TEST(NetworkModels, BuiltModelsLoadIntoSlotsAndApply)
{
    const struct
    {
        const char* file;
        int slot;
    } models[] = {{"FX/Sunlight.ai", 33}, {"Denoise/Denoise_050_q1.ai", 12}, {"Mask/Sky.ai", 101}};
    // 40 x 30 pixels with three interleaved channels, 3600 samples between 20000 and 49999. These
    // lie well inside the 16-bit range and leave a model room to move them either way.
    const int w = 40, h = 30;
    std::vector<unsigned short> src(size_t(w) * h * 3);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (unsigned short)(20000 + (i * 977) % 30000);
    for (const auto& m : models) {
        const QString path = QStringLiteral(TARVO_AI_DIR "/") + QString::fromUtf8(m.file);
        QString error;
        // Asserted because the weights and sizes handed to the engine below all come from this
        // slot.
        ASSERT_TRUE(NetworkInstall::loadIntoSlot(path, m.slot, &error)) << m.file << ": " << qPrintable(error);
        const int n = m.slot;
        std::vector<unsigned short> out(src.size(), 0);
        const float cx[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, cy[6] = {1, 1, 1, 1, 1, 1};
        ASSERT_EQ(MP_NN_ApplyNetworkRGB(src.data(), out.data(), w, h, 1.0f, cx, cy, MP_NN_GetAIBufferWeights1(n),
                                        MP_NN_GetAIBufferWeights2(n), MP_NN_GetAIBufferWeights3(n),
                                        MP_NN_GetAIBufferWeights4(n), MP_NN_GetAIBufferSX(n), MP_NN_GetAIBufferSY(n),
                                        MP_NN_GetAIBufferSourceChannel(n), MP_NN_GetAIBufferDY(n),
                                        MP_NN_GetAIBufferDY(n), MP_NN_GetAIBufferDestChannel(n),
                                        MP_NN_GetAIBufferS1(n), MP_NN_GetAIBufferS2(n), MP_NN_GetAIBufferS3(n),
                                        MP_NN_GetAIBufferS4(n), MP_NN_GetAIBufferSE(n), MP_NN_GetAIBufferPosition(n),
                                        0, 0, 0, 0, 0, 1, -1, 0.0f, 1.0f),
                  0)
            << m.file;
        EXPECT_NE(out, src) << m.file;
        // Empties the slot once the model has been applied, so nothing stays behind for other
        // tests.
        MP_NN_FreeAIBuffer(n);
    }
}

// The tool as a process: one seed gives the same bytes, another seed others
// (a look that starts from random weights).
TEST(NetworkModels, TrainToolIsReproducible)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Trains a single model for two iterations into the folder out, which keeps the run short. The
    // seed is passed as text, just as on a command line. A failed run is reported but does not end
    // the test.
    const auto run = [&](const QString& out, const char* seed) {
        TestSupport::SChildOptions options;
        options.timeoutMs = 120000;
        const TestSupport::SChildRun p = TestSupport::RunChild(
            QStringLiteral(TARVO_TRAIN_MODELS),
            {QStringLiteral("--pairs"), QStringLiteral(TARVO_AI_PAIRS), QStringLiteral("--seed"),
             QString::fromLatin1(seed), QStringLiteral("--iterations"), QStringLiteral("2"), QStringLiteral("--only"),
             QStringLiteral("FX/Glamour.ai"), out},
            options);
        EXPECT_TRUE(p.finished) << p.error.toStdString();
        EXPECT_TRUE(p.normalExit);
        EXPECT_EQ(p.exitCode, 0) << p.err.constData();
    };
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Runs a and b share seed 11 and must agree in both files; c differs only in its seed.
    run(dir.filePath(QStringLiteral("a")), "11");
    run(dir.filePath(QStringLiteral("b")), "11");
    run(dir.filePath(QStringLiteral("c")), "12");
    for (const char* f : {"/FX/Glamour.ai", "/FX/Glamour.dat"}) {
        const QByteArray a = bytes(dir.filePath(QStringLiteral("a")) + QLatin1String(f));
        // bytes returns an empty array for a file it cannot open, so two missing files would
        // compare as equal without this check.
        EXPECT_FALSE(a.isEmpty()) << f;
        EXPECT_EQ(a, bytes(dir.filePath(QStringLiteral("b")) + QLatin1String(f))) << f;
    }
    // The weights live in the data file, so that is where another seed has to show.
    EXPECT_NE(bytes(dir.filePath(QStringLiteral("a/FX/Glamour.dat"))),
              bytes(dir.filePath(QStringLiteral("c/FX/Glamour.dat"))));
    // An unknown model name is refused.
    const TestSupport::SChildRun p = TestSupport::RunChild(
        QStringLiteral(TARVO_TRAIN_MODELS), {QStringLiteral("--pairs"), QStringLiteral(TARVO_AI_PAIRS),
                                             QStringLiteral("--only"), QStringLiteral("FX/None.ai"),
                                             dir.filePath(QStringLiteral("d"))});
    ASSERT_TRUE(p.finished) << p.error.toStdString();
    // The exit code tells an orderly refusal apart from a crash or a success.
    EXPECT_EQ(p.exitCode, 2);
}

// Every shipped model on the held-out pictures the build drew: the tool prints
// each one's measure and fails when one misses its stated bound.
TEST(NetworkModels, ShippedModelsMeetTheirMeasuresOnHeldOutPictures)
{
    TestSupport::SChildOptions options;
    options.timeoutMs = 300000;
    const TestSupport::SChildRun p = TestSupport::RunChild(
        QStringLiteral(TARVO_TRAIN_MODELS),
        {QStringLiteral("--pairs"), QStringLiteral(TARVO_AI_PAIRS), QStringLiteral("--measure"),
         QStringLiteral(TARVO_AI_DIR)},
        options);
    ASSERT_TRUE(p.finished) << p.error.toStdString();
    const QByteArray out = p.out;
    int lines = 0;
    // Model lines contain the word "stated", but so does the closing summary. The second condition
    // leaves the summary out, or the count would be 58.
    for (const QByteArray& line : out.split('\n'))
        if (line.contains("stated") && !line.contains("models miss")) {
            std::printf("%s\n", line.constData());
            ++lines;
        }
    // One line per shipped model. Adding or removing a model means changing this number and the
    // one in the summary text below.
    EXPECT_EQ(lines, 57);
    EXPECT_TRUE(out.contains("0 of 57 models miss their stated measure")) << out.right(400).constData();
    EXPECT_EQ(p.exitCode, 0);
}

// The fusion nets' weights fuse the held-out bracket through the program's
// fusion at a MEF-SSIM of at least that of "Durchschnitt" with weights of 1.
TEST(NetworkModels, FusionWeightsFuseTheBracketAtLeastAsWellAsTheAverage)
{
    TestSupport::SChildOptions options;
    options.timeoutMs = 120000;
    // --only takes a comma-separated list here, and --measure rates the finished models in the
    // given folder.
    const TestSupport::SChildRun p = TestSupport::RunChild(
        QStringLiteral(TARVO_TRAIN_MODELS),
        {QStringLiteral("--pairs"), QStringLiteral(TARVO_AI_PAIRS), QStringLiteral("--measure"),
         QStringLiteral("--only"), QStringLiteral("HDR/FusionBalanced.ai,HDR/FusionSoft.ai"),
         QStringLiteral(TARVO_AI_DIR)},
        options);
    ASSERT_TRUE(p.finished) << p.error.toStdString();
    int measured = 0;
    for (const QByteArray& line : p.out.split('\n')) {
        if (!line.startsWith("HDR/"))
            continue;
        double ai = -1.0, average = -1.0;
        // The figures sit somewhere inside the line, so the scan starts at this phrase. A line
        // such as "bracket MEF-SSIM 0.97 (Durchschnitt with weights 1: 0.95" fills both numbers,
        // and the result 2 confirms that.
        const int at = line.indexOf("bracket MEF-SSIM");
        ASSERT_GE(at, 0) << line.constData();
        ASSERT_EQ(std::sscanf(line.constData() + at, "bracket MEF-SSIM %lf (Durchschnitt with weights 1: %lf", &ai,
                              &average),
                  2)
            << line.constData();
        std::printf("%s\n", line.constData());
        // Guards the comparison that follows: if the average itself came out very poor, beating it
        // would say nothing.
        EXPECT_GT(average, 0.5) << line.constData();
        EXPECT_GE(ai, average) << line.constData();
        ++measured;
    }
    // Both models must have been reported. Without this count, output with no matching line would
    // pass the loop unchecked.
    EXPECT_EQ(measured, 2);
    EXPECT_EQ(p.exitCode, 0);
}

// A shipped model is the tool's output for the committed pictures and seed:
// retraining it gives the same bytes (a filter start, and a fusion net whose
// target comes from the engine's blur of a grid of brackets).
TEST(NetworkModels, AShippedModelIsReproducedFromItsSeed)
{
    // The names have no suffix because each one stands for a settings file and a data file. The
    // one with spaces reaches the tool as a single argument, since the arguments are passed as a
    // list.
    for (const char* name : {"Sharpen/MD Sharpen Q1", "HDR/FusionSoft"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString model = QString::fromLatin1(name);
        TestSupport::SChildOptions options;
        options.timeoutMs = 300000;
        // Neither a seed nor an iteration count is given, so the tool uses its own values, the
        // ones the shipped files have to match. A change to the training that alters a single byte
        // of these models makes this test fail until the shipped files are made anew.
        const TestSupport::SChildRun p = TestSupport::RunChild(
            QStringLiteral(TARVO_TRAIN_MODELS),
            {QStringLiteral("--pairs"), QStringLiteral(TARVO_AI_PAIRS), QStringLiteral("--only"),
             model + QStringLiteral(".ai"), dir.path()},
            options);
        ASSERT_TRUE(p.finished) << p.error.toStdString();
        ASSERT_EQ(p.exitCode, 0) << p.err.constData();
        for (const char* ext : {".ai", ".dat"}) {
            QFile made(dir.path() + QLatin1Char('/') + model + QLatin1String(ext));
            QFile shipped(QStringLiteral(TARVO_AI_SOURCE_DIR "/") + model + QLatin1String(ext));
            // Both files must really open, since two failed reads would give equal empty arrays.
            ASSERT_TRUE(made.open(QIODevice::ReadOnly)) << ext;
            ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << ext;
            EXPECT_EQ(made.readAll(), shipped.readAll()) << ext;
        }
    }
}

#endif

}  // namespace
