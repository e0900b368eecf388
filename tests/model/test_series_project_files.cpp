// Projects whose image side files are damaged, as collected
// (fixtures/projects/) and as varied from them here: the load is refused with
// a message naming the file, the same in fresh processes under two heap
// fills, and no file of the project changes. The project with the encoding
// put back loads its images as stored.

#include "model/exposure_series.h"
#include "model/exposure_services.h"

#include "engine/runtime/mp_settings.h"

#include "support/heap_fill_decode.h"
#include "support/progress_recorder.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <vector>

namespace {

const QString kProjectFixtures = QStringLiteral(TARVO_SOURCE_DIR "/tests/model/fixtures/projects/");

QByteArray ProjectFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below folder by its path, with its bytes.
QMap<QString, QByteArray> ProjectSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, ProjectFileBytes(path));
    }
    return files;
}

bool ProjectCopy(const QString& from, const QString& to)
{
    bool ok = QDir().mkpath(to + QStringLiteral("/p.tarvodata"));
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ok = QFile::copy(path, to + path.mid(from.size())) && ok;
    }
    return ok;
}

QString ProjectDataFolder(const QString& projectFile)
{
    return projectFile.left(projectFile.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".tarvodata");
}

// Opens a project as the main window does (the file check, then the series'
// load) and gives its exposures' images one below the other, or null with
// the messages of the refusal.
FIBITMAP* ProjectLoadImages(const QString& projectFile, QString* error)
{
    const QString data = ProjectDataFolder(projectFile);
    QSettings ini(projectFile, QSettings::IniFormat);
    if (!CExposureSeries::CheckProjectFiles(&ini, data, error))
        return nullptr;
    CProgressRecorder progress({10});
    CExposureSeries series;
    series.LoadProject(&ini, data);
    if (series.m_vExposures.isEmpty()) {
        *error = progress.Texts(2).join(QLatin1Char('\n'));
        return nullptr;
    }
    const int w = series.m_iWidth, h = series.m_iHeight, n = int(series.m_vExposures.size());
    FIBITMAP* bitmap = FreeImage_AllocateT(FIT_RGB16, w, h * n);
    if (!bitmap)
        return nullptr;
    for (int i = 0; i < n; ++i)
        for (int y = 0; y < h; ++y)
            std::memcpy(FreeImage_GetScanLine(bitmap, h * n - 1 - (i * h + y)),
                        series.m_vExposures[i]->m_pImage + size_t(y) * w * 3, size_t(w) * 6);
    return bitmap;
}

// Sets byte 7 (the encoding) of the four chunk headers of a side file.
void ProjectMarkEncoding(const QString& base, int encoding)
{
    for (const QString& suffix : {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        QFile f(base + suffix);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(7));
        ASSERT_TRUE(f.putChar(char(encoding)));
    }
}

class SeriesProjectFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { FreeImage_Initialise(FALSE); }
    static void TearDownTestSuite() { FreeImage_DeInitialise(); }
    void SetUp() override
    {
        MP_InitSettings(4, 0, 0);
        MP_UI_SetLivePreviewMode(0);
        MP_UI_SetBufferCompression(1);
        ExposureServices::SetPreviewMode(false);
    }
    void TearDown() override { ExposureServices::SetPreviewMode(true); }
};

TEST_F(SeriesProjectFiles, DamagedImageFilesAreRefusedNamingTheFileUnderAnyHeapFill)
{
    if (TestSupport::DecodeAsHeapFillChild(ProjectLoadImages))
        return;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    struct SCase
    {
        const char* name;
        const char* fixture;
        int encoding;        // put into CMap0000.dat's chunk headers, -1: as collected
        const char* named;   // the side file the message names; null: the project loads
    };
    const SCase cases[] = {
        {"raw image marked as transformed", "project_raw_image_marked_dct", -1, "CMap0000.dat"},
        {"encoding 1", "project_raw_image_marked_dct", 1, "CMap0000.dat"},
        {"encoding 255", "project_raw_image_marked_dct", 255, "CMap0000.dat"},
        {"encoding put back", "project_raw_image_marked_dct", 0, nullptr},
        {"a compressed payload byte", "project_compressed_payload_byte", -1, "CMap0001.dat2"},
    };
    QStringList projects;
    std::vector<QMap<QString, QByteArray>> before;
    for (const SCase& c : cases) {
        const QString folder = dir.filePath(QString::number(projects.size()));
        ASSERT_TRUE(ProjectCopy(kProjectFixtures + QLatin1String(c.fixture), folder)) << c.name;
        if (c.encoding >= 0)
            ProjectMarkEncoding(folder + QStringLiteral("/p.tarvodata/CMap0000.dat"), c.encoding);
        projects << folder + QStringLiteral("/p.tarvoProject");
        before.push_back(ProjectSnapshot(folder));
    }

    QString failure;
    const auto filled = TestSupport::DecodeUnderTwoHeapFills(projects, &failure);
    ASSERT_EQ(filled.size(), projects.size()) << failure.toStdString();
    for (int k = 0; k < projects.size(); ++k) {
        const SCase& c = cases[k];
        SCOPED_TRACE(c.name);
        QString error;
        FIBITMAP* here = ProjectLoadImages(projects[k], &error);
        EXPECT_EQ(here != nullptr, c.named == nullptr) << error.toStdString();
        if (c.named) {
            const QString file = ProjectDataFolder(projects[k]) + QLatin1Char('/') + QLatin1String(c.named);
            EXPECT_TRUE(error.contains(QStringLiteral("Datei ") + file + QLatin1Char(' '))) << error.toStdString();
        } else {
            ASSERT_TRUE(here);
            // the images as stored: the raw chunks' payloads one after another
            const QString data = ProjectDataFolder(projects[k]);
            const int w = 64, h = 48;
            for (int i = 0; i < 3; ++i) {
                QByteArray stored;
                for (const char* suffix : {"", "1", "2", "3"})
                    stored += ProjectFileBytes(data + QStringLiteral("/CMap%1.dat").arg(i, 4, 10, QLatin1Char('0')) +
                                        QLatin1String(suffix))
                                  .mid(48);
                ASSERT_EQ(stored.size(), w * h * 6);
                for (int y = 0; y < h; ++y)
                    ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(here, 3 * h - 1 - (i * h + y)),
                                          stored.constData() + y * w * 6, size_t(w) * 6),
                              0)
                        << "exposure " << i << " row " << y;
            }
        }
        if (here)
            FreeImage_Unload(here);
        // both fills give what this process gives, pixel for pixel
        for (int fill = 0; fill < 2; ++fill) {
            const TestSupport::SFillDecoded& r = filled[size_t(k)][size_t(fill)];
            EXPECT_EQ(r.loaded, c.named == nullptr) << fill;
            EXPECT_EQ(r.error, error) << fill;
        }
        EXPECT_TRUE(filled[size_t(k)][0] == filled[size_t(k)][1]);
        // nothing of the project changed
        EXPECT_TRUE(ProjectSnapshot(QFileInfo(projects[k]).absolutePath()) == before[size_t(k)]);
    }
}

} // namespace
