// The RAW adjust window's project file through the participant registry: the
// areas and protect settings round trip, the folder keeps only its file, a
// save never destroys the last good file nor writes through links, and
// hostile files load as the cleared state or as defaults.

#include "raw_module_fixture.h"

#include "model/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <iostream>
#include <sstream>

namespace {

using RawModuleTest::CRawModuleTest;

// Redirects std::cout into a string for as long as the object lives, so a test can check what a
// load logged. Create it just before the call under test, or earlier output ends up in the text as
// well.
class CProjectCoutCapture
{
public:
    CProjectCoutCapture() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    // The old buffer must go back before m_Text is destroyed, otherwise std::cout would keep
    // writing into a dead buffer.
    ~CProjectCoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    // Must stay declared before m_pSaved: members are initialised in declaration order, and the
    // initialiser of m_pSaved already uses this stream's buffer.
    std::ostringstream m_Text;
    std::streambuf* m_pSaved;
};

// A file that cannot be opened and an empty file both give an empty array, so callers that need to
// tell them apart check that separately. A link is followed to its target.
QByteArray ReadProjectBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure. The parent folder must already exist, since opening a file does
// not create it.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives each test its own temporary project: an ini file for the settings and an empty data
// folder. Save and Load go through IProject, so the module is reached the same way as any other
// participant.
class CRawModuleProjectTest : public CRawModuleTest
{
protected:
    void SetUp() override
    {
        CRawModuleTest::SetUp();
        ASSERT_TRUE(m_Project.isValid());
        m_strData = m_Project.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(m_strData));
        m_pSettings = std::make_unique<QSettings>(m_Project.filePath(QStringLiteral("project.ini")),
                                                  QSettings::IniFormat);
    }
    // SetUp makes only the data folder, not this one. A test that places a file here without
    // saving first has to create it.
    QString Folder() const { return m_strData + QStringLiteral("/RawModule"); }
    QString File() const { return Folder() + QStringLiteral("/RawModule.ini"); }
    bool Save() { return IProject::SaveAll(m_pSettings.get(), m_strData); }
    void Load() { IProject::LoadAll(m_pSettings.get(), m_strData); }

    // Every area and protect value away from the cleared state.
    void Unclear(CRawModule& d)
    {
        // The options area is the one that is open in the cleared state, so it is closed here
        // while the other three are opened.
        d.m_pOptionsAera->setOpened(false);
        d.m_pHistogrammAera->setOpened(true);
        d.m_pInformationAera->setOpened(true);
        d.m_pProtectAera->setOpened(true);
        // In the order iType, bShow, fSoften; each differs from the cleared 0, false and 0.05.
        d.m_pProtectAera->m_Data = {5, true, 0.3f};
    }
    static void ExpectCleared(CRawModule& d, const char* what)
    {
        EXPECT_TRUE(d.m_pOptionsAera->IsOpened()) << what;
        EXPECT_FALSE(d.m_pHistogrammAera->IsOpened()) << what;
        EXPECT_FALSE(d.m_pInformationAera->IsOpened()) << what;
        EXPECT_FALSE(d.m_pProtectAera->IsOpened()) << what;
        EXPECT_EQ(d.m_pProtectAera->m_Data.iType, 0) << what;
        EXPECT_FALSE(d.m_pProtectAera->m_Data.bShow) << what;
        EXPECT_EQ(d.m_pProtectAera->m_Data.fSoften, 0.05f) << what;
    }
    // A valid version-1 file with the given lines in the group ProtectAera/SData.
    QByteArray FileWith(const QByteArray& sdata) const
    {
        // In the ini format %3A%3A stands for "::", and a backslash in a key separates groups, so
        // "SData\iType=5" is read as ProtectAera/SData/iType. The protect area is stored as
        // opened, unlike the cleared state, which shows whether a file was accepted.
        return "[General]\nVersionMajor=1\nVersionMinor=0\n\n[ProtectAera]\nHDRCollapsible%3A%3AIsOpened()=true\n" +
               sdata;
    }

    QTemporaryDir m_Project;
    QString m_strData;
    // Declared after m_Project and so destroyed first: QSettings may still write its file while
    // the temporary folder exists.
    std::unique_ptr<QSettings> m_pSettings;
};

TEST_F(CRawModuleProjectTest, SaveAndLoadRestoreAreasAndProtectButNotTheCells)
{
    MakeSeries(1, 0);
    CRawModule& d = Dialog();
    Unclear(d);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(QFileInfo(File()).isFile());
    QSettings written(File(), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("VersionMajor")).toInt(), 1);
    EXPECT_EQ(written.value(QStringLiteral("VersionMinor")).toInt(), 0);
    // A missing key would read as false too; the check after Load settles it, because without a
    // stored value the area would be opened.
    EXPECT_FALSE(written.value(QStringLiteral("OptionesAera/HDRCollapsible::IsOpened()")).toBool());
    EXPECT_EQ(written.value(QStringLiteral("ProtectAera/SData/iType")).toInt(), 5);

    // Wipes the values set by Unclear, so whatever is found after Load came from the file.
    d.Clear();
    const SRawModuleData cleared = d.m_DefaultData;
    Load();
    EXPECT_FALSE(d.m_pOptionsAera->IsOpened());
    EXPECT_TRUE(d.m_pHistogrammAera->IsOpened());
    EXPECT_TRUE(d.m_pInformationAera->IsOpened());
    EXPECT_TRUE(d.m_pProtectAera->IsOpened());
    EXPECT_EQ(d.m_pProtectAera->m_Data.iType, 5);
    EXPECT_TRUE(d.m_pProtectAera->m_Data.bShow);
    EXPECT_FLOAT_EQ(d.m_pProtectAera->m_Data.fSoften, 0.3f);
    // The record's protect cells wait for the next update.
    EXPECT_EQ(d.m_WorkingData.iProtectMaskPreset, cleared.iProtectMaskPreset);
    EXPECT_EQ(d.m_WorkingData.iShowProtectMask, cleared.iShowProtectMask);
    EXPECT_EQ(d.m_WorkingData.fProtectMaskSoftness, cleared.fProtectMaskSoftness);
    // This update carries the area's data into the working record, where bShow true becomes the
    // number 1.
    d.OnUpdate(4);
    EXPECT_EQ(d.m_WorkingData.iProtectMaskPreset, 5);
    EXPECT_EQ(d.m_WorkingData.iShowProtectMask, 1);
    EXPECT_FLOAT_EQ(d.m_WorkingData.fProtectMaskSoftness, 0.3f);
}

TEST_F(CRawModuleProjectTest, TwoSavesLeaveOnlyTheFileAndNeverFollowALink)
{
    MakeSeries(1, 0);
    CRawModule& d = Dialog();
    // The first save creates the folder that the strays are then put into.
    ASSERT_TRUE(Save());
    // Strays in the folder, one of them a link to a file outside.
    const QString outside = m_Project.filePath(QStringLiteral("keep.txt"));
    ASSERT_TRUE(WriteAll(outside, "precious"));
    ASSERT_TRUE(WriteAll(Folder() + QStringLiteral("/old.ini"), "x"));
    ASSERT_TRUE(QFile::link(outside, Folder() + QStringLiteral("/link.txt")));
    Unclear(d);
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Save());
    // System and Hidden are included so that broken links and dot files would be listed as well.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("RawModule.ini")});
    EXPECT_EQ(ReadProjectBytes(outside), QByteArray("precious"));
}

TEST_F(CRawModuleProjectTest, FailedSavesReportAndKeepTheLastGoodFile)
{
    MakeSeries(1, 0);
    CRawModule& d = Dialog();
    Unclear(d);
    ASSERT_TRUE(Save());
    const QByteArray good = ReadProjectBytes(File());
    ASSERT_FALSE(good.isEmpty());
    // The dialog now differs from the file, so a save that got through would change the bytes
    // compared below.
    d.Clear();

    // The new file cannot be written: the old one stays as it was.
    const QString blocker = File() + QStringLiteral(".new");
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    EXPECT_FALSE(Save());
    EXPECT_EQ(ReadProjectBytes(File()), good);
    // Each obstacle is removed before the next is set up, so every failure has a single cause.
    ASSERT_TRUE(QDir(blocker).removeRecursively());

    // A folder in the file's place is not replaced.
    ASSERT_TRUE(QDir(Folder()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(File() + QStringLiteral("/inside")));
    EXPECT_FALSE(Save());
    EXPECT_TRUE(QFileInfo(File() + QStringLiteral("/inside")).isDir());
    ASSERT_TRUE(QDir(Folder()).removeRecursively());

    // "RawModule" a link to another folder: nothing there is touched.
    const QString elsewhere = m_Project.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(WriteAll(elsewhere + QStringLiteral("/photo.txt"), "mine"));
    ASSERT_TRUE(QFile::link(elsewhere, Folder()));
    EXPECT_FALSE(Save());
    // Shows both that the photo survived and that no RawModule.ini was written through the link.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("photo.txt")});
    ASSERT_TRUE(QFile::remove(Folder()));

    // A data folder in which "RawModule" cannot be made (a file has its name).
    ASSERT_TRUE(WriteAll(Folder(), "a file"));
    EXPECT_FALSE(Save());
    EXPECT_EQ(ReadProjectBytes(Folder()), QByteArray("a file"));
}

TEST_F(CRawModuleProjectTest, OtherMajorVersionLoadsTheClearedState)
{
    MakeSeries(1, 0);
    CRawModule& d = Dialog();
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QByteArray text = FileWith("SData\\iType=5\nSData\\bShow=true\n");
    // Only the major number changes; the rest stays well formed, so the refusal rests on the
    // version alone.
    text.replace("VersionMajor=1", "VersionMajor=2");
    ASSERT_TRUE(WriteAll(File(), text));
    Unclear(d);
    CProjectCoutCapture out;
    Load();
    ExpectCleared(d, "version 2");
    EXPECT_NE(out.Text().find("CRawModule::LoadProject() -> Found data version  V2.0"), std::string::npos);
}

TEST_F(CRawModuleProjectTest, HostileFilesLoadClearedOrDefaultsAndLoseNothing)
{
    MakeSeries(1, 0);
    CRawModule& d = Dialog();
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const QString target = m_Project.filePath(QStringLiteral("target.ini"));
    // The target is a valid file with type 5, so following the link would show up as a protect
    // area that is not cleared.
    ASSERT_TRUE(WriteAll(target, FileWith("SData\\iType=5\nSData\\bShow=true\n")));
    QByteArray binary;
    // A repeatable byte pattern: 0, 239, 222 and so on. As 7919 is odd, every run of 256 steps
    // yields each byte value once, zero bytes and line breaks included.
    for (int i = 0; i < 600; ++i)
        binary.append(char((i * 7919) % 256));

    enum EKind
    {
        eFILE,
        eFOLDER,
        eLINK
    };
    // Rows with protectOpened false are checked by ExpectCleared, which ignores type and soften.
    // In the others an unusable value falls back to its default (nan gives 0.05), while a number
    // out of range is clamped (1e30 gives 1, -2 gives 0).
    const struct
    {
        const char* name;
        EKind kind;
        QByteArray bytes;
        bool protectOpened;   // false: the cleared state
        int type;
        float soften;
        const char* log;
    } cases[] = {
        {"truncated", eFILE, QByteArray("[General]\nVersionMaj"), false, 0, 0.05f, "CRawModule::LoadProject() ->"},
        {"empty", eFILE, QByteArray(), false, 0, 0.05f, "Found data version  V-1.-1"},
        {"binary", eFILE, binary, false, 0, 0.05f, "CRawModule::LoadProject() ->"},
        {"soften nan", eFILE, FileWith("SData\\iType=3\nSData\\fSoften=nan\n"), true, 3, 0.05f, "fSoften: nan"},
        {"soften huge", eFILE, FileWith("SData\\iType=3\nSData\\fSoften=1e30\n"), true, 3, 1.0f, "clamped to 1"},
        {"soften negative", eFILE, FileWith("SData\\fSoften=-2\n"), true, 0, 0.0f, "clamped to 0"},
        {"type text", eFILE, FileWith("SData\\iType=abc\nSData\\fSoften=0.5\n"), true, 0, 0.5f, "iType: abc"},
        {"type negative", eFILE, FileWith("SData\\iType=-4\n"), true, 0, 0.05f, "iType: -4"},
        {"folder", eFOLDER, QByteArray(), false, 0, 0.05f, "Not a project file"},
        {"link", eLINK, QByteArray(), false, 0, 0.05f, "Not a project file"},
    };
    for (const auto& c : cases) {
        // Removes a file or a link left by the previous row; the next line handles a folder.
        // Usually one of the two finds nothing, so their results are not checked.
        QFile::remove(File());
        QDir(File()).removeRecursively();
        switch (c.kind) {
        case eFILE: ASSERT_TRUE(WriteAll(File(), c.bytes)) << c.name; break;
        case eFOLDER: ASSERT_TRUE(QDir().mkpath(File() + QStringLiteral("/inside"))) << c.name; break;
        case eLINK: ASSERT_TRUE(QFile::link(target, File())) << c.name; break;
        }
        // Empty for the folder row, whose survival is checked by isDir below; for the link row
        // these are the target's bytes.
        const QByteArray before = ReadProjectBytes(File());
        Unclear(d);
        // Lives for one pass of the loop, so each row is matched against its own log text only.
        CProjectCoutCapture out;
        Load();
        if (c.protectOpened) {
            EXPECT_TRUE(d.m_pProtectAera->IsOpened()) << c.name;
            EXPECT_EQ(d.m_pProtectAera->m_Data.iType, c.type) << c.name;
            EXPECT_EQ(d.m_pProtectAera->m_Data.fSoften, c.soften) << c.name;
            EXPECT_TRUE(d.m_pOptionsAera->IsOpened()) << c.name;   // no group: opened
        } else {
            ExpectCleared(d, c.name);
        }
        EXPECT_NE(out.Text().find(c.log), std::string::npos) << c.name << "\n" << out.Text();
        // Nothing lost: the file (or folder, or link and its target) is as it was.
        EXPECT_EQ(ReadProjectBytes(File()), before) << c.name;
        EXPECT_EQ(QFileInfo(File()).isSymLink(), c.kind == eLINK) << c.name;
        EXPECT_EQ(QFileInfo(File()).isDir(), c.kind == eFOLDER) << c.name;
    }
    EXPECT_EQ(ReadProjectBytes(target), FileWith("SData\\iType=5\nSData\\bShow=true\n"));
    QFile::remove(File());
}

} // namespace
