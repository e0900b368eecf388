/*
 * Saves small exposure series with SaveProject, damages or edits the settings and the CMap/MWMap
 * side files, then loads them with CheckProjectFiles and LoadProject and looks at the result.
 * Helpers turn a loaded series into a digest, so that loads can be compared across projects and
 * across processes. The fixture supplies a temporary folder and sets the process-wide engine
 * settings that a load reads or changes, above all the preview scale. Tests that expect a refusal
 * set that scale to a known value first and check that neither it nor the open series has moved.
 * Several tests edit one project in a loop, so they put back or overwrite what the previous case
 * changed.
 */
#include "model/exposure_series.h"
#include "model/exposure_services.h"
#include "model/project.h"

#include "engine/imaging/mp_storage.h"
#include "engine/operators/mp_params.h"
#include "engine/runtime/mp_settings.h"
#include "pipeline/mp_dispatch_cpu.h"

#include "foundation/safe_save.h"

#include "support/heap_fill_child.h"
#include "support/progress_recorder.h"
#include "support/reexpose_recorder.h"
#include "support/test_exposures.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The preview sides are a quarter of the image sides in both directions, so a single scale can
// describe them. An image has 64 * 48 * 3 = 9216 samples, its weight map 3072 and its preview 576.
constexpr int kSeriesProjectW = 64, kSeriesProjectH = 48, kPW = 16, kPH = 12;

// Copies the full-size samples so that they can be compared after the exposure changes. The length
// comes from the constants and not from the exposure, so pass only exposures of at least 64 x 48
// pixels; a smaller one would be read past its end.
std::vector<uint16_t> SeriesProjectImage(const CExposure& e)
{
    return std::vector<uint16_t>(e.m_pImage, e.m_pImage + size_t(kSeriesProjectW) * kSeriesProjectH * 3);
}

// Takes one value per pixel, not three, and assumes the 64 x 48 size just as the image copy does.
std::vector<int16_t> Weights(const CExposure& e)
{
    return std::vector<int16_t>(e.m_pManualWeight, e.m_pManualWeight + size_t(kSeriesProjectW) * kSeriesProjectH);
}

// The file must be closed on entry, since opening an open QFile fails. It is created again if a
// test removed it. A failed assertion here leaves only this helper; the calling test goes on.
void Rewrite(QFile& f, const QByteArray& bytes)
{
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
}

// The damaged projects of the collection: each a series of three 64 x 48
// exposures (the second the master) as the program writes it, then changed.
QString ProjectFixture(const char* name)
{
    // The fixtures are read in place from the source tree. A test that needs a changed one edits a
    // copy in its temporary folder.
    return QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/projects/") + QLatin1String(name);
}

// Everything a load gives: the exposures' flags, values and buffers, the
// master's place and the engine's preview scale.
QByteArray SeriesDigest(const CExposureSeries& s)
{
    // The hash serves only to compare loads: equal digests stand for equal contents, and a
    // difference does not tell which part differs.
    QCryptographicHash h(QCryptographicHash::Sha1);
    const auto add = [&h](const void* data, size_t bytes) {
        h.addData(QByteArrayView(static_cast<const char*>(data), qsizetype(bytes)));
    };
    const float scaling = MP_GetPreviewScalingFactor();
    add(&scaling, sizeof scaling);
    // The place in the list is hashed and not the pointer, which would differ from load to load. A
    // master that is not in the list gives -1, so an empty series has a stable digest too.
    const int master = int(s.m_vExposures.indexOf(s.m_pMaster));
    add(&master, sizeof master);
    for (const CExposure* e : s.m_vExposures) {
        // The flags are gathered in an array of their own so that no padding between the members
        // of the exposure enters the hash.
        const bool flags[] = {e->m_bActive, e->m_bMaster, e->m_bSynthetic, e->m_bDark, e->m_bFlat};
        add(flags, sizeof flags);
        add(&e->m_fExposureValue, sizeof e->m_fExposureValue);
        // The sizes come from the exposure itself, as the digest is also taken of previews of
        // differing size. Pixels have 6 bytes in images and previews (three 16-bit samples) and 2
        // in weights: a 64 x 48 exposure adds 18432 image bytes and 6144 weight bytes.
        const size_t full = size_t(e->m_iWidth) * size_t(e->m_iHeight);
        const size_t preview = size_t(e->m_iPreviewWidth) * size_t(e->m_iPreviewHeight);
        add(e->m_pImage, full * 6);
        add(e->m_pPreview, preview * 6);
        add(e->m_pManualWeight, full * 2);
        add(e->m_pManualWeightPreview, preview * 2);
    }
    // Hex text keeps the digest readable in a failed comparison.
    return h.result().toHex();
}

// The project file read through the file guard as the window reads it.
void LoadProjectFile(CExposureSeries& s, const QString& ini, const QString& data)
{
    Helper::CSettingsFile settings(ini);
    s.LoadProject(&settings, data);
}

// A new series' digest after loading the project, the engine's preview
// scale set to 0.3 before.
QByteArray LoadedDigest(const QString& ini, const QString& data)
{
    // The scale is engine state that outlives a series and is part of the digest. Fixing it first
    // makes the digest independent of earlier loads; a refused load then gives the digest of an
    // empty series at 0.3.
    MP_UI_SetPreviewScalingFactor(0.3f);
    CExposureSeries s;
    LoadProjectFile(s, ini, data);
    return SeriesDigest(s);
}

// Every file of the folder (recursively) with its bytes, to see that a load writes nothing.
QByteArray FolderDigest(const QString& folder)
{
    // Files are hashed by path and content, so a rename, an added file and a changed byte all
    // show. Folders without files leave no trace in the digest.
    QCryptographicHash h(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, so without sorting the same folder could give two digests.
    files.sort();
    for (const QString& name : files) {
        QFile f(name);
        h.addData(name.toUtf8());
        // A file that cannot be opened still counts with its name.
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return h.result().toHex();
}

// The engine's preview scale gives every exposure's previews (the full
// sides times the scale, cut to whole pixels, within the float rounding of a
// stored factor), and the series' preview size is theirs.
void ExpectScaleGivesPreviews(const CExposureSeries& s)
{
    const float f = MP_GetPreviewScalingFactor();
    // Accepts a scale when the scaled side, cut to whole pixels, is the preview side, with 0.01 of
    // slack for float rounding. For a side of 640 and a preview of 160, a scale of 0.2515 gives
    // 160.96, which lies between 159.99 and 161.01 and passes; 0.26 gives 166.4 and fails.
    const auto gives = [f](int full, int preview) {
        const double scaled = double(full) * double(f);
        return scaled > double(preview) - 0.01 && scaled < double(preview) + 1.01;
    };
    for (const CExposure* e : s.m_vExposures) {
        EXPECT_TRUE(gives(e->m_iWidth, e->m_iPreviewWidth) && gives(e->m_iHeight, e->m_iPreviewHeight))
            << "scale " << f << ", " << e->m_iWidth << " x " << e->m_iHeight << " with previews of "
            << e->m_iPreviewWidth << " x " << e->m_iPreviewHeight;
        // The series keeps one preview size for all its exposures, so a single exposure that
        // differs from it is an error even if the scale fits that exposure.
        EXPECT_EQ(e->m_iPreviewWidth, s.m_iPreviewWidth);
        EXPECT_EQ(e->m_iPreviewHeight, s.m_iPreviewHeight);
    }
}

// Gives each test a new folder and the same engine settings to start from. The settings belong to
// the process and not to the fixture object, so a test that needs another value sets it itself
// after SetUp.
class SeriesProject : public ::testing::Test
{
protected:
    // FreeImage is started once for the suite and the call is matched by the one in
    // TearDownTestSuite; the preview scale test allocates a bitmap through it.
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLivePreviewMode(0);
        // Without compression a saved image comes back sample for sample. The round-trip test
        // switches compression on for its second pass.
        MP_UI_SetBufferCompression(0);
        MP_UI_SetMultithreadCompression(1);
        ExposureServices::SetPreviewMode(false);
        // A fatal failure in SetUp keeps the test body from running, so no test writes to an
        // invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path();
    }
    void TearDown() override
    {
        // Fixed values are set here instead of values remembered by SetUp, so the state left
        // behind is the same whatever the test switched, such as the compression left on by the
        // round-trip test.
        ExposureServices::SetPreviewMode(true);
        MP_UI_SetBufferCompression(1);
    }

    QString Path(const QString& name) const { return m_folder + QDir::separator() + name; }
    // Gives a new object on the same ini file at each call. Destroying it writes pending changes
    // to the file, which is why the tests put their edits in a scope of their own and then ask for
    // another object.
    std::unique_ptr<QSettings> Settings() const
    {
        return std::make_unique<QSettings>(Path(QStringLiteral("project.ini")), QSettings::IniFormat);
    }

    // n exposures with distinct images and weights; exposure 1 is the master.
    static void Fill(CExposureSeries& s, int n)
    {
        for (int i = 0; i < n; ++i) {
            auto e = TestExposures::Allocated(kSeriesProjectW, kSeriesProjectH, kPW, kPH);
            ASSERT_TRUE(e);
            // The cast wraps modulo 65536, so the samples run through the 16-bit range several
            // times: k = 1000 gives 97000, stored as 31464. Exposures differ by 4000 at the same
            // sample, so an image loaded into the wrong exposure is noticed.
            for (size_t k = 0; k < size_t(kSeriesProjectW) * kSeriesProjectH * 3; ++k)
                e->m_pImage[k] = uint16_t(k * 97 + i * 4000);
            // The remainder keeps the weights between -30000 and 29999, inside the range of
            // int16_t and with both signs. For exposure 0, k = 2000 gives 62000 % 60000 - 30000 =
            // -28000.
            for (size_t k = 0; k < size_t(kSeriesProjectW) * kSeriesProjectH; ++k)
                e->m_pManualWeight[k] = int16_t(int(k * 31 + i * 7) % 60000 - 30000);
            e->m_strFileName = QStringLiteral("img%1.tif").arg(i);
            e->m_strFilePath = QStringLiteral("/photos/img%1.tif").arg(i);
            // The numbers differ from exposure to exposure and several, such as 0.1, have no exact
            // binary form, so digits lost in the settings text would show in the exact
            // comparisons.
            e->m_fGlobalWeight = 0.25f * float(i + 1);
            e->m_fExposureValue = 0.1f + 0.2f * float(i);
            e->m_fAvgLuminance = 0.3f + 0.01f * float(i);
            // Each of the three flags singles out a different exposure (2 is inactive, 0 is dark,
            // 1 is the master), so two flags swapped between writing and reading cannot go
            // unnoticed.
            e->m_bActive = i != 2;
            e->m_bDark = i == 0;
            e->m_bMaster = i == 1;
            // release hands the raw pointer to the series; from here on the local owner no longer
            // frees it.
            s.AppendExposure(e.release());
        }
        // The pointer must agree with the m_bMaster flag set above. A series of one exposure has
        // no master, which the tests use for the series that is already open when a load fails.
        s.m_pMaster = n > 1 ? s.m_vExposures[1] : nullptr;
    }

    // Deletes the folder and its contents when the fixture object goes, so the files last for the
    // whole test body.
    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(SeriesProject, SaveAndLoadRoundTripKeysFlagsImagesAndWeights)
{
    // Both passes use one folder, so the second save also has to replace the side files and keys
    // that the first one wrote.
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        MP_UI_SetBufferCompression(compression);
        CProgressRecorder progress({9, 10});
        CExposureSeries saved;
        Fill(saved, 3);
        // Stale files of an earlier, larger save.
        for (const char* name : {"CMap0003.dat", "MWMap0004.dat", "CMap1999.dat"}) {
            // The indexes 3, 4 and 1999 lie beyond the three exposures saved below, so nothing in
            // the new project owns these files.
            QFile f(Path(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        {
            // and its keys in the settings written into
            auto settings = Settings();
            settings->setValue(QStringLiteral("Exposure0003/FileName"), QStringLiteral("old.tif"));
            settings->setValue(QStringLiteral("Exposure1999/Active"), true);
            saved.SaveProject(settings.get(), m_folder);
            EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt gespeichert"), 0));
            // Asked before sync, so the outdated group must already be gone from the settings
            // object itself.
            EXPECT_FALSE(settings->childGroups().contains(QStringLiteral("Exposure1999")));
            settings->sync();
            EXPECT_EQ(settings->value(QStringLiteral("ExposureSeries/Size")).toInt(), 3);
            EXPECT_TRUE(settings->contains(QStringLiteral("Exposure0002/AvgLuminance")));
            EXPECT_FALSE(settings->contains(QStringLiteral("Exposure0003/FileName")));
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(QFile::exists(Path(QString::asprintf("CMap%04d.dat", i))));
            EXPECT_TRUE(QFile::exists(Path(QString::asprintf("MWMap%04d.dat", i))));
        }
        for (const char* name : {"CMap0003.dat", "MWMap0004.dat", "CMap1999.dat"})
            EXPECT_FALSE(QFile::exists(Path(QString::fromLatin1(name)))) << name;

        CExposureSeries loaded;
        auto settings = Settings();
        loaded.LoadProject(settings.get(), m_folder);
        EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt geladen")));
        ASSERT_EQ(loaded.m_vExposures.size(), 3);
        EXPECT_EQ(loaded.m_iWidth, kSeriesProjectW);
        EXPECT_EQ(loaded.m_iPreviewHeight, kPH);
        // The master is stored as a flag on an exposure; the load has to turn it into a pointer to
        // its own new object, not to one of the saved series.
        EXPECT_EQ(loaded.m_pMaster, loaded.m_vExposures[1]);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CExposure& a = *saved.m_vExposures[i];
            const CExposure& b = *loaded.m_vExposures[i];
            EXPECT_EQ(b.m_strFileName, a.m_strFileName);
            EXPECT_EQ(b.m_strFilePath, a.m_strFilePath);
            EXPECT_EQ(b.m_bActive, a.m_bActive);
            EXPECT_EQ(b.m_bMaster, a.m_bMaster);
            EXPECT_EQ(b.m_bDark, a.m_bDark);
            EXPECT_EQ(b.m_bSynthetic, a.m_bSynthetic);
            // The floats are compared exactly, so the text in the settings must carry enough
            // digits to give back the same float.
            EXPECT_EQ(b.m_fGlobalWeight, a.m_fGlobalWeight);
            EXPECT_EQ(b.m_fExposureValue, a.m_fExposureValue);
            EXPECT_EQ(b.m_fAvgLuminance, a.m_fAvgLuminance);
            std::vector<uint16_t> expected = SeriesProjectImage(a);
            if (compression) {
                // Stored through the storage transform of compressed projects.
                ASSERT_EQ(MP_EncodeBufferForStorage(expected.data(), kSeriesProjectW, kSeriesProjectH, MP_STORAGE_MODE_DCT), MP_SUCCESS);
                // Both calls work on the buffer in place. The loaded image is thus held against
                // what the transform gives back and not against the original samples, which it
                // need not reproduce.
                ASSERT_EQ(MP_DecodeBufferFromStorage(expected.data(), kSeriesProjectW, kSeriesProjectH, MP_STORAGE_MODE_DCT), MP_SUCCESS);
            }
            EXPECT_EQ(SeriesProjectImage(b), expected);
            // The weights are compared directly in both passes: they must come back unchanged with
            // compression too.
            EXPECT_EQ(Weights(b), Weights(a));
            // The preview was rebuilt from the full image.
            EXPECT_TRUE(std::any_of(b.m_pPreview, b.m_pPreview + kPW * kPH * 3, [](uint16_t v) { return v != 0; }));
        }
    }
}

TEST_F(SeriesProject, SyntheticExposureHasOnlyItsWeightFileAndIsRebuiltFromTheMaster)
{
    CExposureSeries saved;
    Fill(saved, 3);
    saved.m_vExposures[2]->m_bSynthetic = true;
    saved.m_vExposures[2]->m_fExposureValue = 0.7f;
    // This outdated image carries an index that the new project does use. It must still go,
    // because a synthetic exposure has no image file, only weights.
    QFile stale(Path(QStringLiteral("CMap0002.dat")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Closed before the save, as Windows does not delete a file that is still open.
    stale.close();
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("CMap0002.dat"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("MWMap0002.dat"))));

    // The recorder has to exist before the load, since the rebuild it listens for happens inside
    // LoadProject.
    ReExposeRecorder rec;
    CExposureSeries loaded;
    auto settings = Settings();
    loaded.LoadProject(settings.get(), m_folder);
    ASSERT_EQ(loaded.m_vExposures.size(), 3);
    EXPECT_TRUE(loaded.m_vExposures[2]->m_bSynthetic);
    // The weights are the part of a synthetic exposure that cannot be rebuilt, so they must come
    // from the file.
    EXPECT_EQ(Weights(*loaded.m_vExposures[2]), Weights(*saved.m_vExposures[2]));
    // The rebuild asks the re-exposure operator for the stored value.
    ASSERT_FALSE(rec.targets.empty());
    // The last request counts, because exposure 2 is the last of the series and the only synthetic
    // one.
    EXPECT_EQ(rec.targets.back(), 0.7f);
}

TEST_F(SeriesProject, BadProjectsFailCleanlyAndKeepTheOpenSeries)
{
    CExposureSeries saved;
    Fill(saved, 2);
    // A copy of all keys of the intact project, from which the settings are built anew after each
    // case.
    std::vector<std::pair<QString, QVariant>> keys;
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
        // Differs from the 0.3 set before the loads, so a refused load that had already taken over
        // the stored factor would be noticed.
        settings->setValue(QStringLiteral("ExposureSeries/ScalingFactor"), 0.5);
        for (const QString& key : settings->allKeys())
            keys.emplace_back(key, settings->value(key));
    }
    const QString cmap = Path(QStringLiteral("CMap0001.dat"));
    QFile file(cmap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();

    struct SCase
    {
        const char* name;
        // A plain function pointer: the lambdas in the table must not capture, so all they work on
        // comes in as arguments.
        void (*damage)(QSettings&, QFile&, const QByteArray&);
        const char* names;    // what the check's message names (null: not looked at)
        bool namesProject;    // the message is the damaged-project one, naming the project file
    };
    const SCase cases[] = {
        {"truncated side file", [](QSettings&, QFile& f, const QByteArray& g) { Rewrite(f, g.left(g.size() - 10)); },
         nullptr, false},
        {"altered length", [](QSettings&, QFile& f, const QByteArray& g) {
             // The file keeps its length and only the size stated inside it is wrong, unlike in
             // the truncated case.
             QByteArray b = g;
             b[8] = char(b[8] ^ 0x40);   // inside the header's buffer size
             Rewrite(f, b);
         }, nullptr, false},
        {"missing side file", [](QSettings&, QFile& f, const QByteArray&) { f.remove(); }, "CMap0001.dat", false},
        {"zero width", [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/Width"), 0); },
         nullptr, false},
        {"huge size", [](QSettings& s, QFile&, const QByteArray&) {
             // 30000 x 30000 pixels of 6 bytes are 5.4 billion bytes, more than 32 bits can count,
             // so a size computed in 32 bits would wrap to a smaller number.
             s.setValue(QStringLiteral("ExposureSeries/Width"), 30000);
             s.setValue(QStringLiteral("ExposureSeries/Height"), 30000);
         }, nullptr, false},
        {"preview larger than image",
         [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/WidthPrev"), kSeriesProjectW + 1); },
         nullptr, false},
        {"series group renamed", [](QSettings& s, QFile&, const QByteArray&) {
             // childKeys lists the current group only, hence the beginGroup. The group is left
             // again before the loop, which uses full key names; the loop runs over a copied list,
             // so removing keys does not disturb it.
             s.beginGroup(QStringLiteral("ExposureSeries"));
             const QStringList names = s.childKeys();
             s.endGroup();
             for (const QString& k : names) {
                 s.setValue(QStringLiteral("ExposureSeriez/") + k, s.value(QStringLiteral("ExposureSeries/") + k));
                 s.remove(QStringLiteral("ExposureSeries/") + k);
             }
         }, "ExposureSeries/Size fehlt", true},
        {"count missing", [](QSettings& s, QFile&, const QByteArray&) { s.remove(QStringLiteral("ExposureSeries/Size")); },
         "ExposureSeries/Size fehlt", true},
        {"only the series' sizes", [](QSettings& s, QFile&, const QByteArray&) {
             // The prefix "Exposure0" matches Exposure0000 and Exposure0001 but not
             // ExposureSeries, whose width and height have to stay for this case.
             for (const QString& group : s.childGroups())
                 if (group.startsWith(QLatin1String("Exposure0")))
                     s.remove(group);
             s.remove(QStringLiteral("ExposureSeries/Size"));
         }, "ExposureSeries/Size fehlt", true},
        {"count 0 beside exposures",
         [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/Size"), 0); },
         "ExposureSeries/Size ist 0", true},
        {"count above the exposure groups",
         [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/Size"), 3); },
         "ExposureSeries/Size ist 3, die Datei enthält aber 2 Belichtungen", true},
        {"count below the exposure groups",
         [](QSettings& s, QFile&, const QByteArray&) { s.setValue(QStringLiteral("ExposureSeries/Size"), 1); },
         "ExposureSeries/Size ist 1, die Datei enthält aber 2 Belichtungen", true},
        {"a counted group renamed beyond the count", [](QSettings& s, QFile&, const QByteArray&) {
             // Moving the group to 0005 leaves two groups beside a count of 2. Comparing the
             // numbers finds nothing wrong, so the check has to look for each counted index.
             s.beginGroup(QStringLiteral("Exposure0001"));
             const QStringList names = s.childKeys();
             s.endGroup();
             for (const QString& k : names) {
                 s.setValue(QStringLiteral("Exposure0005/") + k, s.value(QStringLiteral("Exposure0001/") + k));
                 s.remove(QStringLiteral("Exposure0001/") + k);
             }
         }, "Exposure0001 fehlt", true},
        {"synthetic exposure without a master", [](QSettings& s, QFile&, const QByteArray&) {
             // Both edits are needed: exposure 0 can be rebuilt only from a master, and exposure 1
             // is the one that carried the flag.
             s.setValue(QStringLiteral("Exposure0000/Synthetic"), true);
             s.setValue(QStringLiteral("Exposure0001/Master"), false);
         }, "Exposure0000 ist synthetisch, die Datei nennt aber keinen Master", true},
        {"master marked synthetic without its image", [](QSettings& s, QFile& f, const QByteArray&) {
             // A synthetic mark on the master does not excuse a missing image: the check still
             // asks for CMap0001.dat.
             s.setValue(QStringLiteral("Exposure0001/Synthetic"), true);
             f.remove();
         }, "CMap0001.dat", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProgressRecorder progress({10});
        auto settings = Settings();
        QFile damaged(cmap);
        c.damage(*settings, damaged, good);
        // Writes the damage to disk, so the ini file and the object handed to the load agree.
        settings->sync();

        QString error;
        EXPECT_FALSE(CExposureSeries::CheckProjectFiles(settings.get(), m_folder, &error));
        // Compares in both directions: damage in the project file must name that file, and the
        // remaining cases must not blame it.
        EXPECT_EQ(error.contains(settings->fileName()), c.namesProject) << error.toStdString();
        if (c.names)
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.names))) << error.toStdString();

        // The series already holds an exposure: it and the engine's preview
        // scale stay as they were.
        CExposureSeries open;
        Fill(open, 1);
        // Keeping the pointer as well as a copy of the samples tells an untouched exposure from
        // one that was replaced by an equal one.
        CExposure* kept = open.m_vExposures[0];
        const std::vector<uint16_t> image = SeriesProjectImage(*kept);
        MP_UI_SetPreviewScalingFactor(0.3f);
        open.LoadProject(settings.get(), m_folder);
        EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt could not be loaded"), 2));
        // The load has to report the very message that the check returned, not one of its own.
        if (c.namesProject)
            EXPECT_TRUE(progress.Contains(error, 2)) << error.toStdString();
        ASSERT_EQ(open.m_vExposures.size(), 1);
        EXPECT_EQ(open.m_vExposures[0], kept);
        EXPECT_EQ(SeriesProjectImage(*kept), image);
        EXPECT_EQ(open.m_iWidth, kSeriesProjectW);
        EXPECT_EQ(MP_GetPreviewScalingFactor(), 0.3f);

        // Restore the project for the next case.
        settings->clear();
        // The settings were emptied first because some cases add keys, such as the ExposureSeriez
        // group, which setting the old values alone would leave in place.
        for (const auto& [key, value] : keys)
            settings->setValue(key, value);
        // Also brings the side file back after the cases that removed it.
        Rewrite(damaged, good);
    }
}

TEST_F(SeriesProject, DamagedReproducersAreRefusedOrLoadAsTheirFilesSay)
{
    const QString data = ProjectFixture("project_master_synthetic") + QStringLiteral("/p.tarvodata");
    // The intact project: the master not marked synthetic.
    const QString intact = Path(QStringLiteral("intact.tarvoProject"));
    // Only the settings are copied, because only they are edited; the side files are still read
    // from the fixture. QFile::copy does not overwrite, so the target name must be unused.
    ASSERT_TRUE(QFile::copy(ProjectFixture("project_master_synthetic") + QStringLiteral("/p.tarvoProject"), intact));
    // The copy takes over the permissions of its source, which may be read-only in a source tree;
    // the edit below needs write access.
    ASSERT_TRUE(QFile::setPermissions(intact, QFile::ReadOwner | QFile::WriteOwner));
    // The temporary settings object ends with this statement and thereby writes the file, before
    // LoadedDigest opens it.
    QSettings(intact, QSettings::IniFormat).setValue(QStringLiteral("Exposure0001/Synthetic"), false);
    // The yardstick for the damaged projects that still load: they must end up equal to this
    // digest in flags, pixels and preview scale.
    const QByteArray expected = LoadedDigest(intact, data);
    {
        CExposureSeries s;
        LoadProjectFile(s, intact, data);
        ASSERT_EQ(s.m_vExposures.size(), 3);
        // its factor of 1 does not give its previews of 16 x 12
        EXPECT_LT(MP_GetPreviewScalingFactor(), 1.0f);
        ExpectScaleGivesPreviews(s);
    }

    struct SCase
    {
        const char* folder;
        const char* refusal;   // what the refusal names besides the file; null: the project loads
    };
    const SCase cases[] = {
        {"project_master_synthetic", nullptr},
        {"project_scaling_missing", nullptr},
        {"project_scaling_nan", nullptr},
        {"project_scaling_tiny_1e-45", nullptr},
        {"project_scale_0.5_previews_16x12", nullptr},
        {"project_series_group_renamed", "ExposureSeries/Size fehlt"},
        {"project_size_below_groups_2_of_3", "ExposureSeries/Size ist 2, die Datei enthält aber 3 Belichtungen"},
        {"project_all_synthetic_no_master", "Exposure0000 ist synthetisch, die Datei nennt aber keinen Master"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const bool loads = c.refusal == nullptr;
        const QString ini = ProjectFixture(c.folder) + QStringLiteral("/p.tarvoProject");
        const QString folder = ProjectFixture(c.folder) + QStringLiteral("/p.tarvodata");
        QString error;
        {
            const Helper::CSettingsFile settings(ini);
            EXPECT_EQ(CExposureSeries::CheckProjectFiles(&settings, folder, &error), loads) << error.toStdString();
        }
        if (!loads) {
            // The full opening of the message is compared, including the path, so the user learns
            // which project is meant.
            EXPECT_TRUE(error.startsWith(QStringLiteral("Die Projektdatei ") + ini + QStringLiteral(" ist beschädigt: ")))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();
        }
        CProgressRecorder progress({10});
        // Same starting scale as in LoadedDigest, so the digests can be compared and a refused
        // load can be seen to leave it alone.
        MP_UI_SetPreviewScalingFactor(0.3f);
        CExposureSeries s;
        LoadProjectFile(s, ini, folder);
        if (loads) {
            // The pictures, previews and preview scale of the intact project.
            ASSERT_EQ(s.m_vExposures.size(), 3);
            EXPECT_EQ(s.m_pMaster, s.m_vExposures[1]);
            // The file marks this exposure both master and synthetic; being the master wins and
            // the loaded flag is cleared.
            EXPECT_FALSE(s.m_vExposures[1]->m_bSynthetic);
            EXPECT_EQ(SeriesDigest(s), expected);
            EXPECT_TRUE(progress.Texts(2).isEmpty()) << progress.Texts(2).join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt geladen"), 0));
        } else {
            // The series was empty before the load, so even exposures read before the refusal must
            // not remain in it.
            EXPECT_TRUE(s.m_vExposures.isEmpty());
            EXPECT_TRUE(progress.Contains(error, 2));
            EXPECT_FALSE(progress.Contains(QStringLiteral("Projekt geladen")));
            EXPECT_EQ(MP_GetPreviewScalingFactor(), 0.3f);
        }
    }
}

// Every reproducer loaded in fresh processes under two heap fills gives what
// it gives here: nothing of a load comes from memory it did not write.
TEST_F(SeriesProject, ReproducersLoadAlikeUnderTwoHeapFills)
{
    // The same function yields the digest in the child processes and here, so all results compare
    // like with like.
    const auto project = [](const QString& folder) {
        return LoadedDigest(folder + QStringLiteral("/p.tarvoProject"), folder + QStringLiteral("/p.tarvodata"));
    };
    // A true result ends the test at this point. The call has to come before the part that starts
    // processes, or a child would start children of its own.
    if (TestSupport::RunAsHeapFillChild(project))
        return;
    QStringList folders;
    // The three projects that are refused belong to the list too: their digest shows that a
    // refusal leaves an empty series and the scale of 0.3.
    for (const char* name : {"project_master_synthetic", "project_scaling_missing", "project_scaling_nan",
                             "project_scaling_tiny_1e-45", "project_scale_0.5_previews_16x12",
                             "project_series_group_renamed",
                             "project_size_below_groups_2_of_3", "project_all_synthetic_no_master"})
        folders << ProjectFixture(name);
    QString failure;
    const auto results = TestSupport::RunUnderTwoHeapFills(folders, &failure);
    // Guards the indexing below; when a child gave no result, the failure text is the only hint of
    // why.
    ASSERT_EQ(results.size(), size_t(folders.size())) << failure.toStdString();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(folders[i].toStdString());
        EXPECT_EQ(results[size_t(i)][0], results[size_t(i)][1]);
        // Together with the comparison of the two fills this also ties the results to a load under
        // the ordinary heap of this process.
        EXPECT_EQ(results[size_t(i)][0], project(folders[i]));
    }
}

// The preview scale a load uses gives the previews it builds: the stored one
// when it gives the stored previews' size; else a new series' scale when that
// gives them, else the stored previews' own; and where no scale gives them
// (sides out of proportion, none stored) new previews at a new series' size
// and scale. The load succeeds, a replaced factor is said in the log, and
// the project's files stay as they were.
TEST_F(SeriesProject, PreviewScaleGivesThePreviewsInUse)
{
    // Lies between the 3072 pixels of the small images and the 307200 of the large ones, so a new
    // series shrinks the previews of the large ones and keeps the small ones at full size.
    MP_UI_SetPreviewMegapixels(0.1f);
    struct SProject
    {
        int w, h;
        QString folder;
        float newSeries = 0.0f;   // what a new series of the size gets
        int npw = 0, nph = 0;     // and its previews
    };
    SProject projects[] = {{640, 480, Path(QStringLiteral("large"))}, {64, 48, Path(QStringLiteral("small"))}};
    for (SProject& p : projects) {
        CExposure fresh;
        FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, p.w, p.h);
        ASSERT_NE(bitmap, nullptr);
        // Set to full size first so that the value read after SetSource is the one chosen for this
        // image and not left over from the previous project.
        MP_UI_SetPreviewScalingFactor(1.0f);
        ASSERT_TRUE(fresh.SetSource(QStringLiteral("/photos/new.tif"), bitmap));
        // The bitmap remains the caller's after SetSource, so it is freed here.
        FreeImage_Unload(bitmap);
        p.newSeries = MP_GetPreviewScalingFactor();
        p.npw = fresh.m_iPreviewWidth;
        p.nph = fresh.m_iPreviewHeight;
        CExposureSeries saved;
        for (int i = 0; i < 2; ++i) {
            auto e = TestExposures::Allocated(p.w, p.h, p.npw, p.nph);
            ASSERT_TRUE(e);
            // One value per image (1000 and 21000) makes the expected preview the same at whatever
            // size it is built, so a single check serves all scales.
            std::fill(e->m_pImage, e->m_pImage + size_t(p.w) * p.h * 3, uint16_t(1000 + i * 20000));
            e->m_bMaster = i == 0;
            saved.AppendExposure(e.release());
        }
        saved.m_pMaster = saved.m_vExposures[0];
        ASSERT_TRUE(QDir().mkpath(p.folder + QStringLiteral("/p.tarvodata")));
        QSettings settings(p.folder + QStringLiteral("/p.tarvoProject"), QSettings::IniFormat);
        saved.SaveProject(&settings, p.folder + QStringLiteral("/p.tarvodata"));
    }
    SProject& large = projects[0];
    // The cases rely on this range: the stored factors 0.25 and 1 must differ from the scale of a
    // new series, and so must the 0.9 set before each load.
    ASSERT_GT(large.newSeries, 0.3f);
    ASSERT_LT(large.newSeries, 0.9f);
    ASSERT_EQ(projects[1].newSeries, 1.0f);
    // Nine significant digits bring a float back exactly, which the case of the kept factor needs.
    // The table holds pointers into this array, so it must live as long as the table.
    const QByteArray asNew = QByteArray::number(double(large.newSeries), 'g', 9);

    // Which scale is in use after the load: the stored factor, that of a new series, one worked
    // out from the size of the stored previews, or that of a new series with the previews resized
    // as well.
    enum EScale { eKept, eNewSeries, eOwn, eNewPreviews };
    // Negative so that they cannot be taken for a size or for the 0 that stands for the preview
    // size of a new series.
    constexpr int kNoKeys = -1, kZero = -2;   // previews' sizes not stored, stored as 0
    struct SCase
    {
        int project;          // 0: 640 x 480, 1: 64 x 48
        int pw, ph;           // the stored previews' size; 0: a new series' one
        const char* stored;   // null: no key
        EScale scale;
    };
    // Whether a scale fits depends on both sides after cutting. For 64 x 48, previews of 21 x 16
    // need a scale from 21/64 = 0.328 to below 22/64 = 0.344 and from 16/48 = 0.333 to below 17/48
    // = 0.354; the ranges overlap, so an own scale exists. 20 x 12 needs 0.3125 to 0.328 and 0.25
    // to 0.271: no scale gives both.
    const SCase cases[] = {
        // previews of a new series' size
        {0, 0, 0, nullptr, eNewSeries}, {0, 0, 0, "nan", eNewSeries},   {0, 0, 0, "inf", eNewSeries},
        {0, 0, 0, "-inf", eNewSeries},  {0, 0, 0, "0", eNewSeries},     {0, 0, 0, "-0.5", eNewSeries},
        {0, 0, 0, "1e-45", eNewSeries}, {0, 0, 0, "1e-38", eNewSeries}, {0, 0, 0, "0.001", eNewSeries},
        {0, 0, 0, "0.25", eNewSeries},  {0, 0, 0, "1", eNewSeries},     {0, 0, 0, "1.5", eNewSeries},
        {0, 0, 0, asNew.constData(), eKept},
        // previews of a quarter the sides
        {0, 160, 120, "0.25", eKept}, {0, 160, 120, "0.2515", eKept}, {0, 160, 120, "1e-45", eOwn},
        {0, 160, 120, "0.001", eOwn}, {0, 160, 120, "0.26", eOwn},    {0, 160, 120, "1", eOwn},
        {0, 160, 120, nullptr, eOwn},
        // previews of the full size
        {0, 640, 480, "1", eKept}, {0, 640, 480, "1.5", eKept}, {0, 640, 480, "0.25", eOwn},
        {0, 640, 480, asNew.constData(), eOwn},
        // 64 x 48 images (a new series keeps their full size)
        {1, 16, 12, "0.5", eOwn}, {1, 16, 12, "1", eOwn}, {1, 15, 11, "0.5", eOwn}, {1, 17, 13, "0.5", eOwn},
        {1, 21, 16, "0.5", eOwn}, {1, 32, 24, "0.25", eOwn}, {1, 32, 24, "0.5", eKept},
        {1, 64, 48, "0.5", eNewSeries},
        // no scale gives the stored previews
        {1, 16, 40, "0.5", eNewPreviews}, {1, 64, 12, "1", eNewPreviews}, {1, 20, 12, "0.25", eNewPreviews},
        {0, 160, 60, "0.25", eNewPreviews}, {1, kNoKeys, kNoKeys, "0.5", eNewPreviews}, {1, kZero, kZero, "0.5", eNewPreviews},
        {1, kZero, kZero, "0.01", eNewPreviews},
    };
    for (const SCase& c : cases) {
        const SProject& p = projects[c.project];
        SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h) + " with previews of " + std::to_string(c.pw) +
                     " x " + std::to_string(c.ph) + ": " + (c.stored ? c.stored : "missing"));
        const QString ini = p.folder + QStringLiteral("/p.tarvoProject");
        const QString data = p.folder + QStringLiteral("/p.tarvodata");
        // the previews' size as stored (when it is)
        const int pw = c.pw == 0 ? p.npw : c.pw, ph = c.ph == 0 ? p.nph : c.ph;
        {
            // All cases of a project edit the same file, so each one sets or removes all three
            // keys and depends on nothing that an earlier case left. The scope ends before the
            // file is read again.
            QSettings settings(ini, QSettings::IniFormat);
            if (c.pw == kNoKeys) {
                settings.remove(QStringLiteral("ExposureSeries/WidthPrev"));
                settings.remove(QStringLiteral("ExposureSeries/HeightPrev"));
            } else {
                settings.setValue(QStringLiteral("ExposureSeries/WidthPrev"), c.pw == kZero ? 0 : pw);
                settings.setValue(QStringLiteral("ExposureSeries/HeightPrev"), c.pw == kZero ? 0 : ph);
            }
            if (c.stored)
                settings.setValue(QStringLiteral("ExposureSeries/ScalingFactor"), QString::fromLatin1(c.stored));
            else
                settings.remove(QStringLiteral("ExposureSeries/ScalingFactor"));
        }
        // Taken after the edits have been written and before the check and the load, so a write by
        // either of them shows.
        const QByteArray files = FolderDigest(p.folder);
        QString error;
        {
            const Helper::CSettingsFile settings(ini);
            EXPECT_TRUE(CExposureSeries::CheckProjectFiles(&settings, data, &error)) << error.toStdString();
        }
        CProgressRecorder progress({10});
        // Neither a stored factor nor a scale expected in these cases, so a load that sets no
        // scale cannot pass by chance.
        MP_UI_SetPreviewScalingFactor(0.9f);
        CExposureSeries loaded;
        // The log is read from standard output, and only the load runs while it is captured.
        testing::internal::CaptureStdout();
        LoadProjectFile(loaded, ini, data);
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(loaded.m_vExposures.size(), 2);
        EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt geladen"), 0));
        EXPECT_TRUE(progress.Texts(2).isEmpty()) << progress.Texts(2).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(FolderDigest(p.folder), files);
        ExpectScaleGivesPreviews(loaded);
        const float f = MP_GetPreviewScalingFactor();
        const CExposure& first = *loaded.m_vExposures[0];
        if (c.scale == eNewPreviews) {
            EXPECT_EQ(first.m_iPreviewWidth, p.npw);
            EXPECT_EQ(first.m_iPreviewHeight, p.nph);
        } else {
            EXPECT_EQ(first.m_iPreviewWidth, pw);
            EXPECT_EQ(first.m_iPreviewHeight, ph);
        }
        // A stored factor above 1 is used as 1, so "1.5" with previews of 640 x 480 counts as kept
        // and expects exactly 1.
        if (c.scale == eKept)
            EXPECT_EQ(f, std::min(1.0f, std::stof(c.stored)));
        // The own scale has no exact expectation here, since a whole range of scales gives the
        // same preview size; ExpectScaleGivesPreviews has already tested that it lies in that
        // range.
        if (c.scale == eNewSeries || c.scale == eNewPreviews)
            EXPECT_EQ(f, p.newSeries);
        // The previews are made from the loaded images (of one value each), all of them.
        for (int i = 0; i < 2; ++i) {
            const CExposure& e = *loaded.m_vExposures[i];
            const size_t n = size_t(e.m_iPreviewWidth) * size_t(e.m_iPreviewHeight) * 3;
            const uint16_t value = uint16_t(1000 + i * 20000);
            // The smallest and largest of all samples are looked at, so one row left unfilled or
            // one sample from the other image is enough to fail.
            const auto [lo, hi] = std::minmax_element(e.m_pPreview, e.m_pPreview + n);
            // (resampling may round a value down by one)
            EXPECT_TRUE(n > 0 && *lo >= value - 1 && *hi <= value) << "exposure " << i << ": " << *lo << " .. " << *hi;
        }
        // A replaced value is said in the log, with the scale used.
        const bool said = log.find("ExposureSeries/ScalingFactor") != std::string::npos;
        // Tested in both directions: a kept factor must not be mentioned, and a missing key is
        // reported just like an unusable value.
        EXPECT_EQ(said, c.scale != eKept) << log;
        if (said)
            EXPECT_NE(log.find(QByteArray::number(double(f), 'f', 6).toStdString()), std::string::npos) << log;
    }
}

// Flags and numbers are read only in the forms the writer writes; any other
// text is damage: the check names the key, the load keeps the open series.
TEST_F(SeriesProject, ValuesOfAnotherFormThanTheWritersAreDamage)
{
    CExposureSeries saved;
    Fill(saved, 2);
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    struct SCase
    {
        const char* key;
        const char* text;
        bool good;
    };
    // Forms that a lenient conversion would accept, such as "1" or "TRUE" for a flag and "64.0"
    // for a width, are refused too. "1e-3" is accepted because float values may be written with an
    // exponent.
    const SCase cases[] = {
        {"Exposure0000/Synthetic", "true", true},
        {"Exposure0000/Synthetic", "false", true},
        {"Exposure0000/Synthetic", "fal", false},
        {"Exposure0000/Synthetic", "999999999", false},
        {"Exposure0000/Synthetic", "1", false},
        {"Exposure0000/Synthetic", "TRUE", false},
        {"Exposure0000/Synthetic", "", false},
        {"Exposure0000/Active", "yes", false},
        {"Exposure0001/Master", "true false", false},
        {"ExposureSeries/Size", "2", true},
        {"ExposureSeries/Size", "2x", false},
        {"ExposureSeries/Size", "-1", false},
        {"ExposureSeries/Width", "64.0", false},
        {"ExposureSeries/Width", "99999999999", false},
        {"ExposureSeries/ScalingFactor", "0.25", true},
        {"ExposureSeries/ScalingFactor", "quarter", false},
        {"Exposure0001/GlobalWeight", "1e-3", true},
        {"Exposure0001/GlobalWeight", "0.5kg", false},
        {"Exposure0000/ExposureValue", "", false},
    };
    for (const SCase& c : cases) {
        const QString key = QLatin1String(c.key);
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        QVariant kept;
        {
            // The scope ends after the edit, which writes the file, so the check and the load work
            // with a fresh object.
            auto settings = Settings();
            kept = settings->value(key);
            settings->setValue(key, QString::fromLatin1(c.text));
        }
        auto settings = Settings();
        QString error;
        EXPECT_EQ(CExposureSeries::CheckProjectFiles(settings.get(), m_folder, &error), c.good) << error.toStdString();
        if (!c.good)
            EXPECT_TRUE(error.contains(key)) << error.toStdString();

        CProgressRecorder progress({10});
        CExposureSeries open;
        Fill(open, 1);
        CExposure* first = open.m_vExposures[0];
        open.LoadProject(settings.get(), m_folder);
        if (c.good) {
            // A successful load appends to the open series: its one exposure plus the two of the
            // project make three.
            ASSERT_EQ(open.m_vExposures.size(), 3);
            // Place 0 is the exposure that was open before, so exposure 0 of the project is found
            // at place 1.
            if (key == QLatin1String("Exposure0000/Synthetic"))
                EXPECT_EQ(open.m_vExposures[1]->m_bSynthetic, QLatin1String(c.text) == QLatin1String("true"));
        } else {
            EXPECT_TRUE(progress.Contains(QStringLiteral("Projekt could not be loaded"), 2));
            ASSERT_EQ(open.m_vExposures.size(), 1);
            EXPECT_EQ(open.m_vExposures[0], first);
        }
        // Puts back the original value so that the next case again differs from the saved project
        // in one key only.
        settings->setValue(key, kept);
    }
}

TEST_F(SeriesProject, StaleSideFilesGoWithEveryChunkAndOtherNamesStay)
{
    CExposureSeries saved;
    Fill(saved, 3);
    saved.m_vExposures[2]->m_bSynthetic = true;
    struct SCase
    {
        const char* name;
        bool removed;
    };
    // A name is outdated if it has a four-digit index up to 1999 that the project does not use for
    // that kind of file, then ".dat" and an optional chunk number without leading zero. Index 2
    // shows the difference between the kinds: its image chunk goes because the exposure is
    // synthetic, its weight chunk stays.
    const SCase cases[] = {
        {"CMap0003.dat", true},   {"CMap0003.dat1", true},    {"CMap0003.dat7", true},   // a gap before chunk 7
        {"MWMap0004.dat3", true}, {"CMap1999.dat12", true},   {"CMap0002.dat2", true},   // synthetic: no image
        {"MWMap0002.dat5", false}, {"CMap0001.dat9", false},  // chunks of kept exposures are ignored
        {"CMap0003.dat01", false}, {"CMap0003.datx", false},  {"CMap003.dat", false},
        {"cmap0003.dat", false},  {"CMap2000.dat", false},    {"CMap0003.dat.tmp", false},
    };
    for (const SCase& c : cases) {
        // The files stay empty, as only the names decide what is removed.
        QFile f(Path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
    }
    // A folder under a stale name is no file: it stays.
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("MWMap0007.dat")));
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
    }
    // Unequal means as expected here: a file marked as removed must not exist, and the others
    // must.
    for (const SCase& c : cases)
        EXPECT_NE(QFile::exists(Path(QString::fromLatin1(c.name))), c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("MWMap0007.dat"))).isDir());
    // The weight files are written for all three exposures, the synthetic one included.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFile::exists(Path(QString::asprintf("MWMap%04d.dat", i)))) << i;
}

TEST_F(SeriesProject, AFailedSaveKeepsTheFilesOfTheLastGoodSave)
{
    CExposureSeries first;
    Fill(first, 4);
    {
        auto settings = Settings();
        first.SaveProject(settings.get(), m_folder);
    }
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("CMap0003.dat"))));
    QFile original(Path(QStringLiteral("CMap0001.dat")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // A folder in place of the new weight file makes the save of exposure 1 fail.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("MWMap0001.dat"))));
    // A file cannot be written where a folder has the same name. The old weight file had to be
    // removed first to free the name.
    ASSERT_TRUE(QDir(m_folder).mkdir(QStringLiteral("MWMap0001.dat")));
    {
        // a sound save elsewhere first: the reasons start afresh
        QTemporaryDir scratch;
        QSettings scratchIni(scratch.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        // The failure reason is kept outside the series objects and would otherwise still hold
        // that of an earlier save.
        ASSERT_TRUE(IProject::SaveAll(&scratchIni, scratch.path()));
    }
    CProgressRecorder progress({9});
    CExposureSeries second;
    Fill(second, 2);
    for (size_t k = 0; k < size_t(kSeriesProjectW) * kSeriesProjectH * 3; ++k)
        second.m_vExposures[1]->m_pImage[k] = 7;
    auto settings = Settings();
    second.SaveProject(settings.get(), m_folder);
    const QStringList errors = progress.Texts(2);
    // The whole list is compared, so the failure must be reported once and without further
    // messages.
    EXPECT_EQ(errors, QStringList{QStringLiteral("Dateifehler: Eine Datei konnte nicht geschrieben werden")});
    // the project's writer is told which file could not be written
    EXPECT_EQ(IProject::SaveFailureReason(),
              QStringLiteral("Eine Datei konnte nicht geschrieben werden: ") + Path(QStringLiteral("MWMap0001.dat")));
    EXPECT_FALSE(progress.Contains(QStringLiteral("Projekt gespeichert")));
    // Stale files of the last good save are still there.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("CMap0003.dat"))));
    // The second series has only two exposures, so a successful save would have removed the files
    // of index 3. They must survive because outdated files may go only once the new ones are
    // written.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("MWMap0003.dat"))));
}

TEST_F(SeriesProject, MissingKeysTakeDefaultsAndTheLastMasterWins)
{
    CExposureSeries saved;
    Fill(saved, 3);
    // Exposure 1 is marked as master by Fill already, so the file now names two.
    saved.m_vExposures[2]->m_bMaster = true;
    {
        auto settings = Settings();
        saved.SaveProject(settings.get(), m_folder);
        // Exposure 0 was saved as dark, so reading false proves the default and not the saved
        // value.
        settings->remove(QStringLiteral("Exposure0000/Dark"));
        // above 1 taken as 1, which gives previews of the full size
        settings->setValue(QStringLiteral("ExposureSeries/ScalingFactor"), 1.5);
        settings->setValue(QStringLiteral("ExposureSeries/WidthPrev"), kSeriesProjectW);
        settings->setValue(QStringLiteral("ExposureSeries/HeightPrev"), kSeriesProjectH);
    }
    CExposureSeries loaded;
    auto settings = Settings();
    loaded.LoadProject(settings.get(), m_folder);
    ASSERT_EQ(loaded.m_vExposures.size(), 3);
    EXPECT_FALSE(loaded.m_vExposures[0]->m_bDark);
    EXPECT_EQ(loaded.m_pMaster, loaded.m_vExposures[2]);
    EXPECT_EQ(MP_GetPreviewScalingFactor(), 1.0f);

    // A count of 0 and no exposures: a project without a series.
    for (const QString& group : settings->childGroups())
        if (group.startsWith(QLatin1String("Exposure0")))
            settings->remove(group);
    // A count of 0 is accepted only together with the removal of the exposure groups above; beside
    // existing groups it is damage, as the test of bad projects shows.
    settings->setValue(QStringLiteral("ExposureSeries/Size"), 0);
    QString error;
    EXPECT_TRUE(CExposureSeries::CheckProjectFiles(settings.get(), m_folder, &error)) << error.toStdString();
    CProgressRecorder progress({10});
    CExposureSeries empty;
    empty.LoadProject(settings.get(), m_folder);
    EXPECT_TRUE(empty.m_vExposures.isEmpty());
    // An empty project is not an error: nothing may be reported, although no exposure was added.
    EXPECT_TRUE(progress.Texts(2).isEmpty());
}

TEST_F(SeriesProject, NonFiniteValuesReadAsMissingAndAreNotSavedBack)
{
    const char* const texts[] = {"nan", "inf", "-inf", "NaN"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CExposureSeries saved;
        Fill(saved, 2);
        {
            auto settings = Settings();
            saved.SaveProject(settings.get(), m_folder);
            // Only exposure 1 is altered; exposure 0 serves as the control that its values are
            // still read normally.
            for (const char* key : {"GlobalWeight", "ExposureValue", "AvgLuminance"})
                settings->setValue(QStringLiteral("Exposure0001/") + QLatin1String(key), QString::fromLatin1(text));
        }
        CExposureSeries loaded;
        auto settings = Settings();
        loaded.LoadProject(settings.get(), m_folder);
        ASSERT_EQ(loaded.m_vExposures.size(), 2);
        const CExposure& e = *loaded.m_vExposures[1];
        // These texts are treated like an absent key and give the default of 0, unlike unreadable
        // text such as "0.5kg", which makes the load fail.
        EXPECT_EQ(e.m_fGlobalWeight, 0.0f);
        EXPECT_EQ(e.m_fExposureValue, 0.0f);
        EXPECT_EQ(e.m_fAvgLuminance, 0.0f);
        EXPECT_EQ(loaded.m_vExposures[0]->m_fGlobalWeight, saved.m_vExposures[0]->m_fGlobalWeight);
        // Saved into the settings that still hold the non-finite texts, so the new values have to
        // overwrite them.
        loaded.SaveProject(settings.get(), m_folder);
        settings->sync();
        for (const char* key : {"GlobalWeight", "ExposureValue", "AvgLuminance"})
            EXPECT_TRUE(std::isfinite(settings->value(QStringLiteral("Exposure0001/") + QLatin1String(key)).toDouble()))
                << key;
    }
}

}  // namespace
