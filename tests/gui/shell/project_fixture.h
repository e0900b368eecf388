/*
 * Writes small synthetic images, loads them into the main window as a series and saves that as a
 * project which tests can compare, copy or damage. A test normally calls LoadRealSeries, then
 * Write, and then either takes snapshots of the folder or passes the saved project to DamagedCopy
 * with one of the HostileCases. Images, projects and copies can share one temporary folder that
 * lasts as long as the test. The window and the global settings come from the base fixture, so
 * SetUp and TearDown put undo and compression into a known state around each test.
 */
#pragma once
// A main window with a real series loaded from 16-bit TIFF and JPEG files in
// a temporary folder, and helpers to look at a project on disk.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/tools/tool_windows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace TestSupport {

class CProjectWindowTest : public CCalcWindowTest
{
protected:
    static constexpr int kPW = 320, kPH = 240;

    void SetUp() override
    {
        // The base goes first because window() is used below.
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        MP_UI_SetUndoSave(0);
        MP_UI_SetBufferCompression(0);
        window().m_iUndoLevel = -1;
    }
    // The project path is cleared because it may point into the temporary folder, which vanishes
    // with this fixture. The window is still needed for that, so the base is torn down last.
    void TearDown() override
    {
        MP_UI_SetUndoSave(0);
        MP_UI_SetBufferCompression(1);
        window().m_iUndoLevel = -1;
        window().m_strProjectPath.clear();
        CCalcWindowTest::TearDown();
    }

    // A 16-bit TIFF of w x h: a diagonal ramp with a per-file tint.
    static bool WriteTiff16(const QString& path, int w, int h, int tint)
    {
        FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
        if (!bmp)
            return false;
        for (int y = 0; y < h; ++y) {
            // FreeImage stores the bottom row first, so y counts upwards from the lower edge of
            // the picture.
            FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
            for (int x = 0; x < w; ++x) {
                // The clamp keeps bright corners from wrapping to dark values. With tint 4000,
                // pixel (100, 50) gives (9700 + 1550) * 3 + 4000 = 37750, while (319, 239) would
                // reach 119056 and is held at 65535.
                line[x].red = uint16_t(std::min(65535, (x * 97 + y * 31) * 3 + tint));
                line[x].green = uint16_t(std::min(65535, (x * 53 + y * 71) * 2 + tint));
                line[x].blue = uint16_t(std::min(65535, (x + y) * 60 + tint / 2));
            }
        }
        // The result is kept so that the bitmap is freed whether or not the save worked.
        const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bmp);
        return ok;
    }
    static bool WriteJpeg(const QString& path, int w, int h)
    {
        FIBITMAP* bmp = FreeImage_Allocate(w, h, 24);
        if (!bmp)
            return false;
        for (int y = 0; y < h; ++y) {
            BYTE* line = FreeImage_GetScanLine(bmp, y);
            for (int x = 0; x < w; ++x) {
                // The FI_RGBA indices follow the platform's channel order. Red runs from 0 at the
                // left to 254 at x = 319 of 320, since the division rounds down.
                line[x * 3 + FI_RGBA_RED] = BYTE((x * 255) / w);
                line[x * 3 + FI_RGBA_GREEN] = BYTE((y * 255) / h);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(((x + y) * 127) / (w + h));
            }
        }
        const bool ok = FreeImage_Save(FIF_JPEG, bmp, QFile::encodeName(path).constData(), JPEG_QUALITYSUPERB);
        FreeImage_Unload(bmp);
        return ok;
    }

    // Two 16-bit TIFFs and one JPEG loaded as the window's series.
    CExposureSeries* LoadRealSeries()
    {
        QStringList paths;
        for (int i = 0; i < 2; ++i) {
            paths << m_Dir.filePath(QStringLiteral("frame_%1.tif").arg(i));
            // The tints are 4000 and 13000, so the two TIFFs differ in content as well as in name.
            EXPECT_TRUE(WriteTiff16(paths.back(), kPW, kPH, 4000 + 9000 * i));
        }
        paths << m_Dir.filePath(QStringLiteral("frame_2.jpg"));
        EXPECT_TRUE(WriteJpeg(paths.back(), kPW, kPH));
        // GoogleTest allows one stdout capture at a time, so a caller must not have its own
        // running here or in Write.
        testing::internal::CaptureStdout();
        window().loadExposureLatitude(paths, true);
        testing::internal::GetCapturedStdout();
        CExposureSeries* series = window().m_pExposureSeries;
        EXPECT_NE(series, nullptr);
        // EXPECT_NE does not stop the function, so the pointer is tested again before use; callers
        // can get null.
        if (series)
            EXPECT_EQ(series->m_vExposures.size(), 3);
        return series;
    }

    // Writes the current work to path; stdout swallowed.
    bool Write(const QString& path)
    {
        // The path stays set in the window after the save, until it is changed or TearDown clears
        // it.
        window().m_strProjectPath = path;
        testing::internal::CaptureStdout();
        const bool ok = window().writeProject();
        testing::internal::GetCapturedStdout();
        return ok;
    }

    // Every file under folder (links not followed) by relative path, with a hash of its bytes.
    static std::map<QString, QByteArray> Snapshot(const QString& folder)
    {
        // Two snapshots compare with ==, which shows added, removed and changed files. Folders
        // have no entry of their own, so an empty one goes unnoticed.
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            // Relative keys let a project and its copy in another folder compare equal.
            files[QDir(folder).relativeFilePath(path)] =
                QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        }
        return files;
    }
    // Names directly inside folder, sorted.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static bool WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // Opening for writing truncates an existing file, and a short write counts as failure.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // An undo folder of the user folder as the undo writer lays it out.
    void MakeUndoFolder(int i, const QString& caption)
    {
        const QString folder = s_pHome->userFolder() + QStringLiteral("temp%1").arg(i);
        // This also creates the temp folder itself, which the files below need.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/undo.tarvodata")));
        ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/undo.tarvoProject"), "[General]\nVersion=300\n"));
        // The fill byte is i + 1, so folder temp0 holds ones and neighbouring folders differ in
        // content.
        ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/undo.dat"), QByteArray(115200, char(i + 1))));
        // The temporary QSettings writes its file when it is destroyed at the end of this
        // statement.
        QSettings(folder + QStringLiteral("/datetime.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("datetime"), caption);
    }

    // Damaged copies of a good project, each with the check's verdict and the
    // refusal text the user sees.
    struct SDamage
    {
        // Also names the copy's folder in DamagedCopy, so it must be unique and free of slashes:
        // QFile::copy does not overwrite, and a second case of that name would fail there.
        const char* name;
        std::function<void(const QString& ini, const QString& data)> damage;
        HDRMainWindow::EProjectCheck expected;
        const char* message;
    };
    static std::vector<SDamage> HostileCases()
    {
        using M = HDRMainWindow;
        const char* incomplete = "Projektdateien unvollständig.";
        const char* tooNew = "Projektversion ist nicht kompatibel.";
        auto setKey = [](const char* key, const QVariant& value) {
            // Captured by value, because the damage runs long after setKey has returned. The key
            // is held as a pointer, so it has to be a string literal or live as long.
            return [key, value](const QString& ini, const QString&) {
                QSettings(ini, QSettings::IniFormat).setValue(QLatin1String(key), value);
            };
        };
        auto raiseKey = [](const char* key, int by) {
            return [key, by](const QString& ini, const QString&) {
                QSettings s(ini, QSettings::IniFormat);
                // A missing key reads as 0. A negative step lowers the value, so by = -1 turns a
                // series count of 3 into 2. The change reaches the disk when s goes out of scope,
                // before the file is checked again.
                s.setValue(QLatin1String(key), s.value(QLatin1String(key)).toInt() + by);
            };
        };
        // Each row starts from its own intact copy, so the cases don't add up and their order is
        // free. The build number is raised by 10 and also by 1, the smallest step that must
        // already count as too new.
        return {
            { "missing INI", [](const QString& ini, const QString&) { QFile::remove(ini); }, M::ePC_INCOMPLETE,
              incomplete },
            { "missing data folder", [](const QString&, const QString& data) { QDir(data).removeRecursively(); },
              M::ePC_INCOMPLETE, incomplete },
            { "side file one byte short",
              [](const QString&, const QString& data) {
                  QFile f(data + "/CMap0001.dat");
                  f.resize(f.size() - 1);
              },
              M::ePC_INCOMPLETE, incomplete },
            { "width raised by one", raiseKey("ExposureSeries/Width", 1), M::ePC_INCOMPLETE, incomplete },
            { "side file deleted", [](const QString&, const QString& data) { QFile::remove(data + "/MWMap0002.dat"); },
              M::ePC_INCOMPLETE, incomplete },
            { "empty INI", [](const QString& ini, const QString&) { WriteBytes(ini, QByteArray()); },
              M::ePC_INCOMPLETE, incomplete },
            { "Version + 10", raiseKey("Version", 10), M::ePC_INCOMPATIBLE, "Projektdateien sind nicht kompatibel." },
            { "VersionMajor + 10", raiseKey("VersionMajor", 10), M::ePC_TOO_NEW, tooNew },
            { "VersionMinor + 10", raiseKey("VersionMinor", 10), M::ePC_TOO_NEW, tooNew },
            { "VersionBuild + 10", raiseKey("VersionBuild", 10), M::ePC_TOO_NEW, tooNew },
            { "VersionBuild + 1", raiseKey("VersionBuild", 1), M::ePC_TOO_NEW, tooNew },
            { "major 215 (32 bits wrap)", setKey("VersionMajor", 215), M::ePC_TOO_NEW, tooNew },
            { "value Synthetic=fal", setKey("Exposure0001/Synthetic", QStringLiteral("fal")), M::ePC_INCOMPLETE,
              incomplete },
            { "value Synthetic=999999999", setKey("Exposure0001/Synthetic", QStringLiteral("999999999")),
              M::ePC_INCOMPLETE, incomplete },
            { "value VideoIsLoaded=1", setKey("VideoIsLoaded", QStringLiteral("1")), M::ePC_INCOMPLETE, incomplete },
            { "value SaveMode=8x", setKey("SaveMode", QStringLiteral("8x")), M::ePC_INCOMPLETE, incomplete },
            { "series group renamed",
              [](const QString& ini, const QString&) {
                  QFile f(ini);
                  f.open(QIODevice::ReadOnly);
                  // The brackets limit the replacement to the group header. The keys below it stay
                  // in the file but now belong to an unknown group.
                  const QByteArray text = f.readAll().replace("[ExposureSeries]", "[ExposureSeriez]");
                  // Closed before WriteBytes opens the same file again and truncates it.
                  f.close();
                  WriteBytes(ini, text);
              },
              M::ePC_INCOMPLETE, incomplete },
            { "series count 0 beside exposures", setKey("ExposureSeries/Size", 0), M::ePC_INCOMPLETE, incomplete },
            { "series count below its groups", raiseKey("ExposureSeries/Size", -1), M::ePC_INCOMPLETE, incomplete },
            { "series count above its groups", raiseKey("ExposureSeries/Size", 1), M::ePC_INCOMPLETE, incomplete },
            { "synthetic exposures without a master",
              [](const QString& ini, const QString&) {
                  QSettings s(ini, QSettings::IniFormat);
                  // The prefix matches groups such as Exposure0001 but not ExposureSeries, whose
                  // next letter is S.
                  for (const QString& group : s.childGroups())
                      if (group.startsWith(QLatin1String("Exposure0"))) {
                          s.setValue(group + "/Master", false);
                          s.setValue(group + "/Synthetic", true);
                      }
              },
              M::ePC_INCOMPLETE, incomplete },
        };
    }
    // A copy of the project at good in a folder of its own, damaged; the copy's path.
    QString DamagedCopy(const QString& good, const SDamage& c)
    {
        const QString folder = m_Dir.filePath(QString::fromLatin1(c.name).replace(' ', '_'));
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString ini = folder + "/p.tarvoProject";
        EXPECT_TRUE(QFile::copy(good, ini));
        EXPECT_TRUE(window().copyDir(HDRMainWindow::projectDataFolder(good), folder + "/p.tarvodata", false));
        // The copy has to pass before it is damaged; otherwise a later refusal could come from the
        // copying. The verdict on the damaged copy is left to the caller.
        EXPECT_EQ(window().checkProjectFiles(ini), HDRMainWindow::ePC_OK);
        c.damage(ini, folder + "/p.tarvodata");
        return ini;
    }

    // Removes itself and its content when the fixture is destroyed, after TearDown.
    QTemporaryDir m_Dir;
};

} // namespace TestSupport
