/*
 * Saves and loads colour layers, as single layer files and as the ColorModule part of a project,
 * and checks what damaged files, links and failed writes leave behind. Layer files go through the
 * list's slots, which take their path from m_strFileName by way of the file name hook; project
 * tests hand a folder to the module or to IProject::SaveAll. CBoxCloser answers the message boxes
 * and keeps their texts, so the number of texts tells a reported outcome from a silent one. The
 * short waits let a box that opens late be counted.
 */
#include "tests/gui/tools/color_module_fixture.h"

#include "gui/widgets/hdr_collapsible.h"
#include "model/project.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace ColorModuleTest;
using ColorModule::SColorLayerSettings;

class ColorModuleFiles : public ColorModuleFixture
{
protected:
    void SetUp() override
    {
        ColorModuleFixture::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        // The hook is asked at the moment a slot needs a path, and the same name serves loading
        // and saving, so m_strFileName has to be set before the slot is called.
        ColorModule::CColorControls::FileNameHook() = [this](bool) { return m_strFileName; };
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    void SaveLayers(const QString& path)
    {
        m_strFileName = path;
        list().OnSaveLayerSettings();
    }
    void LoadLayers(const QString& path)
    {
        m_strFileName = path;
        list().OnLoadLayerSettings();
    }
    // A layer file written key by key.
    void WriteIni(const QString& path, const std::function<void(QSettings&)>& fill)
    {
        QSettings s(path, QSettings::IniFormat);
        fill(s);
        s.sync();
    }
    static void WriteText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir m_Dir;
    QString m_strFileName;
};

TEST_F(ColorModuleFiles, ThreeLayersRoundTripInOrder)
{
    AddLayers({true, false, true});
    layer(1).m_bInverted = true;
    layer(2).m_fDstValContrast = 0.8f;
    const std::vector<SColorLayerSettings> saved = list().GetLayerSettings();
    SaveLayers(Path("three.cml"));
    QSettings file(Path("three.cml"), QSettings::IniFormat);
    EXPECT_EQ(file.value("VersionMajor").toInt(), 1);
    EXPECT_EQ(file.value("Layer").toInt(), 3);
    EXPECT_EQ(file.childGroups(), QStringList({"Layer0", "Layer1", "Layer2"}));

    m_pModule->Clear();
    // The spy starts after Clear, so it counts the load alone: three layers have to arrive with
    // one update, not one each.
    QSignalSpy updates(&list(), &ColorModule::CColorControls::SigUpdate);
    LoadLayers(Path("three.cml"));
    ASSERT_EQ(list().LayerCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(layer(i).EqualsColorSettings(saved[size_t(i)])) << i;
        EXPECT_EQ(layer(i).m_bActive, saved[size_t(i)].m_bActive) << i;
        EXPECT_EQ(layer(i).m_pntSrcImagePosRel, saved[size_t(i)].m_pntSrcImagePosRel) << i;
    }
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0x23u);
}

TEST_F(ColorModuleFiles, OtherVersionsChangeNothing)
{
    AddLayers({true, true});
    const std::vector<SColorLayerSettings> before = list().GetLayerSettings();
    for (const QVariant& version : {QVariant(2), QVariant()}) {
        WriteIni(Path("other.cml"), [&](QSettings& s) {
            if (version.isValid())
                s.setValue("VersionMajor", version);
            s.setValue("Layer", 1);
            s.setValue("Layer0/m_fDstHue", 0.5f);
        });
        CBoxCloser yes("Ja");
        LoadLayers(Path("other.cml"));
        QTest::qWait(30);
        EXPECT_EQ(yes.texts().size(), 1);  // the overwrite question only
        // The file holds one layer with hue 0.5, so a load that went through would show in the
        // count at once.
        ASSERT_EQ(list().LayerCount(), 2);
        EXPECT_TRUE(layer(0).EqualsColorSettings(before[0]));
        EXPECT_TRUE(layer(1).EqualsColorSettings(before[1]));
    }
}

TEST_F(ColorModuleFiles, TwelveLayersLoadTen)
{
    WriteIni(Path("twelve.cml"), [](QSettings& s) {
        s.setValue("VersionMajor", 1);
        s.setValue("VersionMinor", 0);
        s.setValue("Layer", 12);
        for (int i = 0; i < 12; ++i)
            s.setValue(QString("Layer%1/m_fDstHue").arg(i), 0.05f * float(i));
    });
    CBoxCloser closer;
    LoadLayers(Path("twelve.cml"));
    // Layer10 and Layer11 lie past the limit of ten and are dropped; the ones kept are the first,
    // hues 0 to 0.45.
    ASSERT_EQ(list().LayerCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(layer(i).m_fDstHue, 0.05f * float(i)) << i;
}

namespace {

enum EHostileOutcome
{
    eREFUSED,  // the layers stay as they were
    eLOADED,   // loaded with the checks applied
};

// One damaged file and what loading it has to give. make writes the file at path and may start
// from the intact file valid; check looks at the first layer and is null when the range test on
// the layers is enough. For eREFUSED, layers and check are not read.
struct SHostileFile
{
    const char* name;
    EHostileOutcome outcome;
    int layers;  // after a load
    std::function<void(const QString& path, const QString& valid)> make;
    std::function<void(const SColorLayerSettings& first)> check;
};

// Writes the accepted version first, since a file of another version changes nothing and would
// hide the damage under test.
void HostileIni(const QString& path, const std::function<void(QSettings&)>& fill)
{
    QSettings s(path, QSettings::IniFormat);
    s.setValue("VersionMajor", 1);
    s.setValue("VersionMinor", 0);
    fill(s);
    s.sync();
}

} // namespace

TEST_F(ColorModuleFiles, HostileLayerFilesAreClampedOrRefusedWithAMessage)
{
    const SColorLayerSettings defaults;
    // The count is clamped to 0..10: 2147483647 gives ten layers and -3 none. A finite number out
    // of range goes to the nearer end, a value that is no number goes to the default, and a file
    // that is cut, too large or a pipe is refused.
    const std::vector<SHostileFile> cases = {
        {"truncated", eREFUSED, 0,
         [](const QString& path, const QString& valid) {
             QFile in(valid);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             const QByteArray text = in.readAll();
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             // A text of 1000 bytes keeps 503, so the end of the file is lost.
             out.write(text.left(text.size() / 2 + 3));
         },
         nullptr},
        {"huge layer count", eLOADED, 10,
         [](const QString& path, const QString&) { HostileIni(path, [](QSettings& s) { s.setValue("Layer", 2147483647); }); },
         nullptr},
        {"negative layer count", eLOADED, 0,
         [](const QString& path, const QString&) { HostileIni(path, [](QSettings& s) { s.setValue("Layer", -3); }); },
         nullptr},
        {"hue nan", eLOADED, 1,
         [](const QString& path, const QString&) {
             HostileIni(path, [](QSettings& s) {
                 s.setValue("Layer", 1);
                 // One bad member falls back alone: the minimum takes its default while the valid
                 // 0.3 beside it is kept.
                 s.setValue("Layer0/m_fSrcHueMin", "nan");
                 s.setValue("Layer0/m_fSrcHueMax", 0.3f);
             });
         },
         [&](const SColorLayerSettings& l) {
             EXPECT_EQ(l.m_fSrcHueMin, defaults.m_fSrcHueMin);
             EXPECT_EQ(l.m_fSrcHueMax, 0.3f);
         }},
        {"hue 1e30", eLOADED, 1,
         [](const QString& path, const QString&) {
             HostileIni(path, [](QSettings& s) {
                 s.setValue("Layer", 1);
                 // 1e30 is finite, so it is clamped to 1 and not replaced by the default; -4
                 // becomes 0 in the same way.
                 s.setValue("Layer0/m_fDstHue", "1e30");
                 s.setValue("Layer0/m_fSrcSatMin", "-4");
             });
         },
         [](const SColorLayerSettings& l) {
             EXPECT_EQ(l.m_fDstHue, 1.0f);
             EXPECT_EQ(l.m_fSrcSatMin, 0.0f);
         }},
        {"text for a bool", eLOADED, 1,
         [](const QString& path, const QString&) {
             HostileIni(path, [](QSettings& s) {
                 s.setValue("Layer", 1);
                 // QVariant turns a string other than empty, 0 or false into true, so plain
                 // toBool() would switch this layer on.
                 s.setValue("Layer0/m_bActive", "perhaps");
                 s.setValue("Layer0/m_bInverted", "true");
             });
         },
         [](const SColorLayerSettings& l) {
             EXPECT_FALSE(l.m_bActive);
             EXPECT_TRUE(l.m_bInverted);
         }},
        {"missing group", eLOADED, 2,
         [](const QString& path, const QString&) {
             HostileIni(path, [](QSettings& s) {
                 // The count promises two layers but only Layer0 has a group; the second is still
                 // created.
                 s.setValue("Layer", 2);
                 s.setValue("Layer0/m_fDstSat", 0.25f);
             });
         },
         [](const SColorLayerSettings& l) { EXPECT_EQ(l.m_fDstSat, 0.25f); }},
        {"link to a pipe", eREFUSED, 0,
         [](const QString& path, const QString& valid) {
             const QString fifo = valid + ".fifo";
             // Opening a pipe for reading blocks until a writer comes, so a loader that simply
             // opened the link would hang here.
             ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             ASSERT_EQ(::symlink(QFile::encodeName(fifo).constData(), QFile::encodeName(path).constData()), 0);
         },
         nullptr},
        {"50 MB", eREFUSED, 0,
         [](const QString& path, const QString& valid) {
             QFile in(valid);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             QByteArray text = in.readAll();
             text += "[Padding]\n";
             const QByteArray line = "m_fPad=" + QByteArray(1000, '1') + "\n";
             // The text starts as an intact file, so its size is what gets it refused. The loop
             // adds lines of 1008 bytes until 52428800 bytes are reached.
             while (text.size() < 50 * 1024 * 1024)
                 text += line;
             QFile out(path);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(text);
         },
         nullptr},
    };

    // A valid file the damaged ones start from.
    AddLayers({true, true});
    SaveLayers(Path("valid.cml"));
    m_pModule->Clear();
    int n = 0;
    for (const SHostileFile& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh name for each case, because QSettings keeps keys that a file already holds.
        const QString path = Path(QString("hostile%1.cml").arg(n++));
        c.make(path, Path("valid.cml"));
        // One distinct layer that a refused file must leave alone.
        m_pModule->Clear();
        ASSERT_TRUE(list().AddLayer());
        // The default value is 1, so 0.3 shows that the layer survived a refusal; its presence
        // also raises the overwrite question.
        layer(0).m_fDstVal = 0.3f;
        CBoxCloser yes("Ja");
        LoadLayers(path);
        QTest::qWait(30);
        // The overwrite question, then the message naming the file.
        ASSERT_EQ(yes.texts().size(), 2);
        EXPECT_TRUE(yes.texts().at(1).contains(QFileInfo(path).fileName())) << yes.texts().at(1).toStdString();
        if (c.outcome == eREFUSED) {
            ASSERT_EQ(list().LayerCount(), 1);
            EXPECT_EQ(layer(0).m_fDstVal, 0.3f);
            continue;
        }
        ASSERT_EQ(list().LayerCount(), c.layers);
        for (int i = 0; i < c.layers; ++i) {
            const SColorLayerSettings& l = layer(i);
            for (float f : {l.m_fSrcHue, l.m_fSrcHueMin, l.m_fSrcHueMax, l.m_fSrcSatMin, l.m_fSrcSatMax, l.m_fSrcVal,
                            l.m_fDstHue, l.m_fDstSat, l.m_fDstVal, l.m_fSrcSoftness, l.m_fDstValContrast})
                EXPECT_TRUE(std::isfinite(f) && f >= 0.0f && f <= 1.0f) << f;
        }
        // A load that leaves no layers has no layer(0) to hand to check.
        if (c.check && c.layers > 0)
            c.check(layer(0));
    }
}

// ---- projects ----

TEST_F(ColorModuleFiles, ProjectPartRoundTripsLayersAndDisplaySettings)
{
    AddLayers({false, true});
    m_pModule->m_pDisplayControls->m_bRealtimeUpdate = false;
    m_pModule->m_pDisplayControls->m_iMMColor = 2;
    const std::vector<SColorLayerSettings> saved = list().GetLayerSettings();
    // The project pointer is null; the part goes to and comes from the ColorModule folder below
    // the given path.
    m_pModule->SaveProject(nullptr, m_Dir.path());
    m_pModule->Clear();
    m_pModule->LoadProject(nullptr, m_Dir.path());
    ASSERT_EQ(list().LayerCount(), 2);
    EXPECT_TRUE(layer(1).EqualsColorSettings(saved[1]));
    EXPECT_TRUE(layer(1).m_bActive);
    // A cleared module has true here, so false can only have come from the file.
    EXPECT_FALSE(m_pModule->m_pDisplayControls->m_bRealtimeUpdate);
    EXPECT_EQ(m_pModule->m_pDisplayControls->m_iMMColor, 2);
}

TEST_F(ColorModuleFiles, SavingNoLayersRemovesStrayFilesButNothingThroughALink)
{
    const QString folder = Path("ColorModule");
    ASSERT_TRUE(QDir().mkpath(folder + "/keep"));
    WriteText(folder + "/stray.txt", "x\n");
    QTemporaryDir outside;
    const QString precious = outside.filePath("precious.txt");
    WriteText(precious, "mine\n");
    // The target of the link lies outside the project and has to survive; whether the link itself
    // goes is not checked.
    ASSERT_EQ(::symlink(QFile::encodeName(precious).constData(), QFile::encodeName(folder + "/link.txt").constData()), 0);

    m_pModule->SaveProject(nullptr, m_Dir.path());
    EXPECT_FALSE(QFileInfo::exists(folder + "/stray.txt"));
    EXPECT_TRUE(QFileInfo(folder + "/keep").isDir());
    EXPECT_TRUE(QFile::exists(precious));
    QSettings ini(folder + "/ColorModule.ini", QSettings::IniFormat);
    // With no layers the file is still written: version, a count of 0 and the display settings,
    // but no layer group.
    EXPECT_EQ(ini.value("VersionMajor").toInt(), 1);
    EXPECT_EQ(ini.value("Layer").toInt(), 0);
    EXPECT_FALSE(ini.childGroups().contains("Layer0"));
    EXPECT_TRUE(ini.childGroups().contains("DisplayControls"));
}

TEST_F(ColorModuleFiles, AFolderLinkedOutsideIsNotWrittenAndTheFailureIsReported)
{
    QTemporaryDir outside;
    WriteText(outside.filePath("precious.txt"), "mine\n");
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(), QFile::encodeName(Path("ColorModule")).constData()),
              0);
    // The folder itself is the link here, so writing through it would put ColorModule.ini next to
    // the foreign file.
    EXPECT_FALSE(IProject::SaveAll(nullptr, m_Dir.path()));
    EXPECT_TRUE(QFile::exists(outside.filePath("precious.txt")));
    EXPECT_FALSE(QFile::exists(outside.filePath("ColorModule.ini")));
}

// Reported to the project's writer with the file it concerns; the writer
// tells the user, so nothing opens in the middle of the save.
TEST_F(ColorModuleFiles, AFailedWriteIsReported)
{
    AddLayers({true});
    // A folder in place of the file makes the write fail even for root, whom permission bits would
    // not stop.
    ASSERT_TRUE(QDir().mkpath(Path("ColorModule/ColorModule.ini")));  // a folder where the file goes
    {
        CBoxCloser closer;
        EXPECT_FALSE(IProject::SaveAll(nullptr, m_Dir.path()));
        EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
    }
    EXPECT_TRUE(IProject::SaveFailureReason().contains(Path("ColorModule/ColorModule.ini")))
        << IProject::SaveFailureReason().toStdString();
    QDir().rmdir(Path("ColorModule/ColorModule.ini"));
    // With the folder gone the same save succeeds, so an earlier failure must not stick.
    EXPECT_TRUE(IProject::SaveAll(nullptr, m_Dir.path()));
}

TEST_F(ColorModuleFiles, AProjectWithoutThePartLoadsCleared)
{
    AddLayers({true});
    m_pModule->m_pDisplayControls->m_bRealtimeUpdate = false;
    m_pModule->m_pRadarControls->Collapsible()->setOpened(true);
    // Each of the three states set above differs from the cleared one, and m_Dir has no
    // ColorModule folder, so the load has to reset them all.
    m_pModule->LoadProject(nullptr, m_Dir.path());
    EXPECT_EQ(list().LayerCount(), 0);
    EXPECT_TRUE(m_pModule->m_pDisplayControls->m_bRealtimeUpdate);
    EXPECT_FALSE(m_pModule->m_pRadarControls->Collapsible()->IsOpened());
}

TEST_F(ColorModuleFiles, ADamagedProjectPartIsRefusedOrClamped)
{
    ASSERT_TRUE(QDir().mkpath(Path("ColorModule")));
    const QString ini = Path("ColorModule/ColorModule.ini");
    // Clamped: a huge count and a mask colour outside its set.
    HostileIni(ini, [](QSettings& s) {
        s.setValue("Layer", 2147483647);
        // 99 is outside the set and becomes 0, not the nearest valid value.
        s.setValue("DisplayControls/m_iMMColor", 99);
        s.setValue("Layer3/m_fSrcVal", "inf");
    });
    {
        CBoxCloser closer;
        m_pModule->LoadProject(nullptr, m_Dir.path());
        QTest::qWait(30);
        // The clamped count, colour and value share one message.
        EXPECT_EQ(closer.texts().size(), 1);
    }
    EXPECT_EQ(list().LayerCount(), 10);
    EXPECT_EQ(m_pModule->m_pDisplayControls->m_iMMColor, 0);
    EXPECT_EQ(layer(3).m_fSrcVal, SColorLayerSettings().m_fSrcVal);
    // Refused: a cut file leaves the module empty.
    WriteText(ini, "VersionMajor=1\nLayer=2\n[Layer0]\nm_fDstHue");
    {
        CBoxCloser closer;
        m_pModule->LoadProject(nullptr, m_Dir.path());
        QTest::qWait(30);
        // Ten layers are present, yet a project load asks nothing: the one box is the message
        // about the file.
        EXPECT_EQ(closer.texts().size(), 1);
    }
    EXPECT_EQ(list().LayerCount(), 0);
}

TEST_F(ColorModuleFiles, ALayerFileThatCannotBeWrittenIsReported)
{
    AddLayers({true});
    ASSERT_TRUE(QDir().mkpath(Path("taken.cml")));  // a folder where the file goes
    CBoxCloser closer;
    SaveLayers(Path("taken.cml"));
    QTest::qWait(30);
    ASSERT_EQ(closer.texts().size(), 1);
    EXPECT_TRUE(closer.texts().at(0).contains("taken.cml"));
    SaveLayers(Path("fine.cml"));
    QTest::qWait(30);
    // Still one text: a save that succeeds opens no box.
    EXPECT_EQ(closer.texts().size(), 1);
    EXPECT_TRUE(QFileInfo(Path("fine.cml")).isFile());
}
