// The project writer, the check before opening and the folder utilities.

#include "tests/gui/shell/project_fixture.h"

#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/tools/sequence/sequence_player.h"
#include "tests/gui/shell/modal_script.h"
#include "tests/support/hostile_files.h"

#include <QMetaMethod>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

using TestSupport::AnswerNextMessageBox;
using TestSupport::CProjectWindowTest;

class ProjectFiles : public CProjectWindowTest
{
};

// ---- Folder utilities ------------------------------------------------------------

TEST_F(ProjectFiles, FolderUtilitiesAreSlotsInOrderAndNeverFollowLinks)
{
    HDRMainWindow& w = window();
    const QMetaObject* meta = w.metaObject();
    const int copy = meta->indexOfSlot("copyDir(QString,QString,bool)");
    const int remove = meta->indexOfSlot("removeDir(QString)");
    const int files = meta->indexOfSlot("removeAllFilesInDir(QString)");
    ASSERT_GE(copy, 0);
    EXPECT_EQ(remove, copy + 1);
    EXPECT_EQ(files, copy + 2);
    EXPECT_EQ(meta->method(copy).parameterNames(),
              (QList<QByteArray>{ "source", "destination", "override" }));
    EXPECT_EQ(meta->method(remove).access(), QMetaMethod::Public);

    const QString root = m_Dir.path();
    // removeDir of a missing folder is true
    EXPECT_TRUE(w.removeDir(root + "/missing"));
    EXPECT_TRUE(w.removeAllFilesInDir(root + "/missing"));
    EXPECT_FALSE(w.copyDir(root + "/missing", root + "/copy", true));

    // source: a.txt, .hidden, sub/b.txt, and links to an outside folder and file
    const QString src = root + "/src", outside = root + "/outside";
    ASSERT_TRUE(QDir().mkpath(src + "/sub"));
    ASSERT_TRUE(QDir().mkpath(outside + "/keep"));
    ASSERT_TRUE(WriteBytes(outside + "/precious.txt", "precious"));
    ASSERT_TRUE(WriteBytes(src + "/a.txt", "new a"));
    ASSERT_TRUE(WriteBytes(src + "/.hidden", "h"));
    ASSERT_TRUE(WriteBytes(src + "/sub/b.txt", "new b"));
    ASSERT_TRUE(QFile::link(outside, src + "/outlink"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", src + "/filelink"));
    // a loop back to the source itself
    ASSERT_TRUE(QFile::link(src, src + "/sub/loop"));

    // without override an existing file fails the copy, the rest still copies
    const QString dst = root + "/dst";
    ASSERT_TRUE(QDir().mkpath(dst));
    ASSERT_TRUE(WriteBytes(dst + "/a.txt", "old a"));
    EXPECT_FALSE(w.copyDir(src, dst, false));
    EXPECT_EQ(Snapshot(dst).size(), 3u);
    QFile a(dst + "/a.txt");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "old a");
    EXPECT_TRUE(QFile::exists(dst + "/sub/b.txt"));
    EXPECT_TRUE(QFile::exists(dst + "/.hidden"));
    // links are neither followed nor copied
    EXPECT_FALSE(QFileInfo::exists(dst + "/outlink"));
    EXPECT_FALSE(QFileInfo::exists(dst + "/filelink"));
    EXPECT_FALSE(QFileInfo::exists(dst + "/sub/loop"));
    // with override it succeeds; a folder of files only is copied too
    EXPECT_TRUE(w.copyDir(src, dst, true));
    a.close();
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "new a");
    EXPECT_TRUE(w.copyDir(src + "/sub", root + "/onlyfiles", false));
    EXPECT_TRUE(QFile::exists(root + "/onlyfiles/b.txt"));

    // removeAllFilesInDir: files and links go, subfolders and the folder stay,
    // the outside folder is not emptied
    EXPECT_TRUE(w.removeAllFilesInDir(src));
    EXPECT_EQ(Entries(src), QStringList{ "sub" });
    EXPECT_TRUE(QFile::exists(src + "/sub/b.txt"));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    // a link given as the folder itself is not emptied either
    ASSERT_TRUE(QFile::link(outside, root + "/toplink"));
    EXPECT_TRUE(w.removeAllFilesInDir(root + "/toplink"));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));

    // removeDir: the whole tree with its links, never what they point at
    ASSERT_TRUE(QFile::link(outside, src + "/sub/outlink2"));
    EXPECT_TRUE(w.removeDir(src));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    EXPECT_TRUE(QFileInfo(outside + "/keep").isDir());
    EXPECT_TRUE(w.removeDir(root + "/toplink"));
    EXPECT_FALSE(QFileInfo(root + "/toplink").isSymLink());
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
}

// ---- Version gate -------------------------------------------------------------------

TEST_F(ProjectFiles, VersionNumberIsComputedIn64Bits)
{
    EXPECT_EQ(HDRMainWindow::projectVersionNumber(6, 13, 4017), 61304017);
    // 32 bits would wrap to a negative number and let the project pass
    EXPECT_EQ(HDRMainWindow::projectVersionNumber(215, 13, 4017), 2151304017LL);
    EXPECT_EQ(HDRMainWindow::projectDataFolder("/a/b.c/Recover.tarvoProject"), "/a/b.c/Recover.tarvodata");
    EXPECT_EQ(HDRMainWindow::projectDataFolder("/a/x.y.tarvoProject"), "/a/x.y.tarvodata");
}

// ---- Writing ------------------------------------------------------------------------

TEST_F(ProjectFiles, WrittenProjectHoldsTheMainKeysAndNoTemporaryNames)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    w.m_iSaveMode = 3;
    w.m_bVideoLoaded = true;
    w.m_strVideoFilePath = "/videos/clip.mp4";
    MP_UI_SetVideoFrameNumber(17);
    w.saveProjectAct->setEnabled(true);
    SSequencePlayerState player;
    player.ePlayMode = 2;
    player.bImageBlend = false;
    player.fSpeed = 2.5f;
    player.fWeightBlendRel = 0.25f;
    w.m_pSequencePlayer->SetState(player);
    const QString path = m_Dir.filePath("Mein Projekt.tarvoProject");
    ASSERT_TRUE(Write(path));
    // saving twice replaces the files in place
    ASSERT_TRUE(Write(path));
    EXPECT_EQ(w.m_iSaveMode, 8);
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(Entries(m_Dir.path()).filter("Mein Projekt"),
              (QStringList{ "Mein Projekt.tarvoProject", "Mein Projekt.tarvodata" }));
    const QSettings ini(path, QSettings::IniFormat);
    EXPECT_EQ(ini.value("Version").toInt(), 300);
    EXPECT_EQ(ini.value("VersionMajor").toInt(), 6);
    EXPECT_EQ(ini.value("VersionMinor").toInt(), 13);
    EXPECT_EQ(ini.value("VersionBuild").toInt(), 4017);
    EXPECT_EQ(ini.value("SaveMode").toInt(), 8);
    EXPECT_EQ(ini.value("VideoIsLoaded").toBool(), true);
    EXPECT_EQ(ini.value("VideoFilePath").toString(), "/videos/clip.mp4");
    EXPECT_EQ(ini.value("VideoFrameNr").toInt(), 17);
    EXPECT_EQ(ini.value("ExposureSeries/Size").toInt(), 3);
    // the sequence player's six values
    ASSERT_NE(w.m_pSequencePlayer, nullptr);
    EXPECT_EQ(ini.value("SequencePlayer/ePlayMode").toString(), "ePM_BACKWARD");
    EXPECT_EQ(ini.value("SequencePlayer/bImageBlend").toBool(), false);
    EXPECT_FLOAT_EQ(ini.value("SequencePlayer/fSpeed").toFloat(), 2.5f);
    EXPECT_FLOAT_EQ(ini.value("SequencePlayer/fWeightBlendRel").toFloat(), 0.25f);
    // without undo saving no timeline
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("Mein Projekt.tarvodata/timeline.ini")));
    EXPECT_TRUE(QFile::exists(m_Dir.filePath("Mein Projekt.tarvodata/CMap0002.dat")));
    EXPECT_EQ(w.checkProjectFiles(path), HDRMainWindow::ePC_OK);
    w.m_bVideoLoaded = false;
    w.m_strVideoFilePath.clear();
    MP_UI_SetVideoFrameNumber(0);
    w.m_pSequencePlayer->SetState(SSequencePlayerState());
}

TEST_F(ProjectFiles, UndoFoldersTravelUpToTheLevelAndStaleOnesGo)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    for (int i = 0; i < 4; ++i)
        MakeUndoFolder(i, QStringLiteral("Punkt %1").arg(i));
    MP_UI_SetUndoSave(1);
    const QString path = m_Dir.filePath("undo.tarvoProject");
    const QString data = m_Dir.filePath("undo.tarvodata");

    w.m_iUndoLevel = 3;
    ASSERT_TRUE(Write(path));
    EXPECT_EQ(Entries(data).filter("temp"), (QStringList{ "temp0", "temp1", "temp2", "temp3" }));
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 3);
    EXPECT_EQ(Snapshot(data + "/temp2"), Snapshot(s_pHome->userFolder() + "temp2"));
    EXPECT_TRUE(QFileInfo(data + "/temp2/undo.tarvodata").isDir());

    w.m_iUndoLevel = 1;
    ASSERT_TRUE(Write(path));
    EXPECT_EQ(Entries(data).filter("temp"), (QStringList{ "temp0", "temp1" }));
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 1);
    for (int i = 0; i < 4; ++i)
        w.removeDir(s_pHome->userFolder() + QStringLiteral("temp%1").arg(i));
}

// The timeline names undo points up to its level: one of them missing (the
// user folder cleared under the save) fails the save, and the project saved
// before stays byte for byte.
TEST_F(ProjectFiles, AMissingUndoPointFailsTheSaveAndTheOldProjectStays)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    for (int i = 0; i < 3; ++i)
        MakeUndoFolder(i, QStringLiteral("Punkt %1").arg(i));
    MP_UI_SetUndoSave(1);
    const QString path = m_Dir.filePath("undo.tarvoProject");
    const QString data = m_Dir.filePath("undo.tarvodata");
    w.m_iUndoLevel = 2;
    ASSERT_TRUE(Write(path));
    const QByteArray iniBytes = TestSupport::FileBytes(path);
    const auto dataFiles = Snapshot(data);

    ASSERT_TRUE(w.removeDir(s_pHome->userFolder() + "temp1"));
    w.saveProjectAct->setEnabled(true);
    QString text;
    int boxes = 0;
    AnswerNextMessageBox(&text, &boxes);
    w.m_strProjectPath = path;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(w.writeProject());
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(text.startsWith("Dateifehler: " + data + "/temp1")) << text.toStdString();
    EXPECT_TRUE(log.contains("Project not written: " + path + " (Der Undo-Punkt " + s_pHome->userFolder() +
                             "temp1 konnte nicht kopiert werden.)"))
        << log.toStdString();
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(TestSupport::FileBytes(path), iniBytes);
    EXPECT_EQ(Snapshot(data), dataFiles);
    EXPECT_EQ(Entries(m_Dir.path()).filter(QRegularExpression("\\.(new|old)$")), QStringList());
    for (int i = 0; i < 3; ++i)
        w.removeDir(s_pHome->userFolder() + QStringLiteral("temp%1").arg(i));
}

TEST_F(ProjectFiles, FailedSavesKeepTheLastGoodProjectByteForByte)
{
    HDRMainWindow& w = window();
    CExposureSeries* series = LoadRealSeries();
    ASSERT_NE(series, nullptr);
    const QString path = m_Dir.filePath("good.tarvoProject");
    const QString data = m_Dir.filePath("good.tarvodata");
    ASSERT_TRUE(Write(path));
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray iniBytes = ini.readAll();
    ini.close();
    const auto dataFiles = Snapshot(data);
    ASSERT_GE(dataFiles.size(), 6u);

    auto failingSave = [&](const QString& target, const char* name) {
        SCOPED_TRACE(name);
        w.saveProjectAct->setEnabled(true);
        QString text;
        int boxes = 0;
        AnswerNextMessageBox(&text, &boxes);
        EXPECT_FALSE(Write(target));
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(text.startsWith("Dateifehler:")) << text.toStdString();
        EXPECT_TRUE(w.saveProjectAct->isEnabled());
        EXPECT_TRUE(Entries(m_Dir.path()).filter(".new").isEmpty()) << Entries(m_Dir.path()).join(' ').toStdString();
        EXPECT_TRUE(Entries(m_Dir.path()).filter(".old").isEmpty());
    };

    // a participant cannot write its side files: an exposure without its weight map
    CExposure* e = series->m_vExposures[1];
    int16_t* weights = e->m_pManualWeight;
    e->m_pManualWeight = nullptr;
    failingSave(path, "side file not written");
    e->m_pManualWeight = weights;
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), iniBytes);
    ini.close();
    EXPECT_EQ(Snapshot(data), dataFiles);
    EXPECT_EQ(w.checkProjectFiles(path), HDRMainWindow::ePC_OK);

    // a file where the data folder goes: nothing is written
    const QString blocked = m_Dir.filePath("blocked.tarvoProject");
    ASSERT_TRUE(WriteBytes(m_Dir.filePath("blocked.tarvodata"), "not a folder"));
    failingSave(blocked, "file in the way");
    EXPECT_FALSE(QFile::exists(blocked));
    EXPECT_TRUE(QFileInfo(m_Dir.filePath("blocked.tarvodata")).isFile());

    // a read-only folder (only where permissions bind: not for root)
    const QString locked = m_Dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    w.m_strProjectPath = locked + "/p.tarvoProject";
    ASSERT_TRUE(Write(w.m_strProjectPath));
    const auto lockedFiles = Snapshot(locked);
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) {
        failingSave(locked + "/p.tarvoProject", "read-only folder");
        EXPECT_EQ(Snapshot(locked), lockedFiles);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A save on a full file system, from the menu, with painted masks in the
// work: it fails as a whole, what it made is gone before the one message
// (naming the project) opens, and the earlier project stays byte for byte.
TEST_F(ProjectFiles, SaveOnAFullDiskFailsWholeCleanedUpWithOneMessage)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    ASSERT_NE(w.m_pSelectivePainter, nullptr);
    CSePa_MaskContainer* masks = w.m_pSelectivePainter->GetMaskContainer();
    ASSERT_NE(masks, nullptr);
    masks->tCreateMasks(QSize(kPW, kPH));
    CSePa_MaskBuffer* mask = masks->GetMask(CSePa_MaskDescription::eSTANDARD, 0);
    unsigned short* pixels = mask->HandleClearPolicy();
    for (int i = 0; i < kPW * kPH; ++i)
        pixels[i] = (unsigned short)(i * 7);
    mask->GetParam()->bOccupied = true;

    const QString disk = m_Dir.filePath("disk");
    TestSupport::SmallMount mount(disk, 16 << 20);
    if (!mount.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    const QString path = disk + "/p.tarvoProject";
    const QString data = disk + "/p.tarvodata";
    ASSERT_TRUE(Write(path));
    ASSERT_TRUE(QFileInfo(data + "/SelectivePainter/SelectivePainter.ini").isFile());
    const QByteArray iniBytes = TestSupport::FileBytes(path);
    const auto dataFiles = Snapshot(data);
    const QStringList dataEntries = Entries(data);
    ASSERT_TRUE(mount.Fill());
    // Room for the save's lock note, not for its data.
    const QString filler = disk + "/filler";
    ASSERT_TRUE(QFile::resize(filler, QFileInfo(filler).size() - 8192));

    // the painting goes on, then the save from the menu
    pixels[0] = 1;
    TestSupport::CModalScript script;
    QStringList atFirstBox;
    QString detail;
    script.OnBox([&](QMessageBox* box) {
        if (!atFirstBox.isEmpty())
            return;
        atFirstBox = Entries(disk) + Entries(data);
        detail = box->informativeText();
    });
    w.m_strProjectPath = path;
    w.saveProjectAct->setEnabled(true);
    testing::internal::CaptureStdout();
    w.saveProjectAct->trigger();
    const std::string log = testing::internal::GetCapturedStdout();

    // the painter's writer did run into the full disk
    EXPECT_NE(log.find("CSePa_ProjectFiles::Save() -> Failed"), std::string::npos);
    ASSERT_EQ(script.m_lstSeen.size(), 1) << script.m_lstSeen.join('|').toStdString();
    EXPECT_TRUE(script.m_lstSeen[0].startsWith("Dateifehler:")) << script.m_lstSeen[0].toStdString();
    EXPECT_TRUE(script.m_lstSeen[0].contains(path)) << script.m_lstSeen[0].toStdString();
    EXPECT_FALSE(detail.isEmpty());
    EXPECT_FALSE(detail.contains(".new")) << detail.toStdString();
    // cleaned up before the message
    const QString diskEntries = QStringLiteral("filler p.tarvoProject p.tarvodata");
    EXPECT_EQ(atFirstBox.join(' '), diskEntries + ' ' + dataEntries.join(' '));
    EXPECT_EQ(Entries(disk).join(' '), diskEntries);
    EXPECT_EQ(Entries(data).join(' '), dataEntries.join(' '));
    EXPECT_EQ(TestSupport::FileBytes(path), iniBytes);
    EXPECT_EQ(Snapshot(data), dataFiles);
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(w.m_strProjectPath, path);
    w.m_pSelectivePainter->Clear();
}

// ---- Checking before opening ----------------------------------------------------------

TEST_F(ProjectFiles, HostileProjectsAreJudgedByTheCheck)
{
    HDRMainWindow& w = window();
    ASSERT_NE(LoadRealSeries(), nullptr);
    const QString good = m_Dir.filePath("good.tarvoProject");
    ASSERT_TRUE(Write(good));
    ASSERT_EQ(w.checkProjectFiles(good), HDRMainWindow::ePC_OK);
    for (const SDamage& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const QString ini = DamagedCopy(good, c);
        QString detail;
        EXPECT_EQ(w.checkProjectFiles(ini, &detail), c.expected);
        if (QByteArray(c.name).contains("side file") || QByteArray(c.name).contains("width"))
            EXPECT_FALSE(detail.isEmpty());
        // A damaged series names the project file and its count.
        if (QByteArray(c.name).startsWith("series ")) {
            EXPECT_TRUE(detail.contains(ini)) << detail.toStdString();
            EXPECT_TRUE(detail.contains("ExposureSeries/Size")) << detail.toStdString();
        }
        // Synthetic exposures without their master name the file and the first of them.
        if (QByteArray(c.name).startsWith("synthetic ")) {
            EXPECT_TRUE(detail.contains(ini)) << detail.toStdString();
            EXPECT_TRUE(detail.contains("Exposure0000 ist synthetisch")) << detail.toStdString();
        }
        // A value of another form names its key.
        if (QByteArray(c.name).startsWith("value "))
            EXPECT_TRUE(detail.contains(QString::fromLatin1(c.name).mid(6).section(QLatin1Char('='), 0, 0)))
                << detail.toStdString();
    }
}

} // namespace
