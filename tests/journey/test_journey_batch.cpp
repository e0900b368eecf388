// Journey 7: a folder with three series (an exposure bracket, a focus stack
// and hand-held single frames, each in a subfolder and at a size of its own)
// is processed from the File menu's batch entry with a monochrome preset:
// three results are written, each with the EXIF of its series' master, and a
// broken file in the bracket's folder is named in the batch log while every
// series is still done.

#include "tests/journey/journey_support.h"
#include "tests/support/decoded_file.h"

#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/windows/batch_windows.h"
#include "gui/windows/hdr_batch_series_row.h"
#include "model/exposure.h"
#include "model/postprocessing.h"

#include <exiv2/exiv2.hpp>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>

namespace {

using Journey::CJourneyScript;

class JourneyBatchX11 : public Journey::CJourneyWindowTest
{
};

// The camera's EXIF on one frame: the series as the model, the frame's own
// capture second.
bool WriteBatchExif(const QString& path, const QString& model, const QString& time)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        exif["Exif.Image.Make"] = "Tarvo Journey";
        exif["Exif.Image.Model"] = model.toStdString();
        exif["Exif.Image.DateTime"] = time.toStdString();
        exif["Exif.Photo.DateTimeOriginal"] = time.toStdString();
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const Exiv2::Error&) {
        return false;
    }
}

std::string BatchExifTag(const QString& path, const char* key)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        return it == exif.end() ? std::string() : it->toString();
    } catch (const Exiv2::Error&) {
        return {};
    }
}

struct SBatchResult
{
    int width = 0, height = 0;
    double colour = -1.0;   // mean |R-G| + |G-B| in 8-bit levels
};

SBatchResult ReadBatchResult(const QString& path)
{
    SBatchResult r;
    const QByteArray name = QFile::encodeName(path);
    FIBITMAP* b = TestSupport::LoadDecoded(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
    if (!b)
        return r;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    if (!rgb)
        return r;
    r.width = int(FreeImage_GetWidth(rgb));
    r.height = int(FreeImage_GetHeight(rgb));
    double sum = 0.0;
    for (int y = 0; y < r.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, y);
        for (int x = 0; x < r.width; ++x) {
            const BYTE* p = row + 3 * x;
            sum += std::abs(int(p[FI_RGBA_RED]) - int(p[FI_RGBA_GREEN])) +
                   std::abs(int(p[FI_RGBA_GREEN]) - int(p[FI_RGBA_BLUE]));
        }
    }
    FreeImage_Unload(rgb);
    r.colour = sum / std::max(1.0, double(r.width) * double(r.height));
    return r;
}

// One row of the batch window as the user saw it before the start.
struct SBatchRow
{
    QString title;
    QStringList files;
    int images = 0;
};

} // namespace

TEST(JourneyBatch, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyBatchX11.*"), 1);
}

TEST_F(JourneyBatchX11, ThreeSeriesWithAPresetTheMastersExifAndABrokenFileNamed)
{
    const QJsonObject made = Tool({ QStringLiteral("batch"), QStringLiteral(JOURNEY_MAKE_DATA), DataPath("set") });
    const QString folder = made.value(QStringLiteral("folder")).toString();
    const QJsonObject sets = made.value(QStringLiteral("series")).toObject();
    ASSERT_EQ(sets.size(), 3);
    // Each camera's frames a second apart, the series an hour apart.
    int hour = 10;
    QMap<QString, QString> timeOf;   // file path -> capture time
    for (const QString& name : { QStringLiteral("bracket"), QStringLiteral("focus"), QStringLiteral("singles") }) {
        const QJsonArray files = sets.value(name).toObject().value(QStringLiteral("files")).toArray();
        ASSERT_GE(files.size(), 4) << name.toStdString();
        for (int i = 0; i < files.size(); ++i) {
            const QString time = QStringLiteral("2026:12:15 %1:00:%2").arg(hour).arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(WriteBatchExif(files[i].toString(), name, time)) << files[i].toString().toStdString();
            timeOf[files[i].toString()] = time;
        }
        ++hour;
    }
    // A frame of the bracket broken on the card: only its first bytes.
    const QString broken = folder + QStringLiteral("/bracket/bracket_ev_p3.tif");
    {
        QFile whole(sets.value("bracket").toObject().value("files").toArray().last().toString());
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(broken);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(300));
    }
    const QString results = DataPath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(results));

    HDRMainWindow& w = window();
    CJourneyScript script;
    script.Files(DataPath(QStringLiteral("set")), { QStringLiteral("batch") });
    script.ThenFiles(m_Data.path(), { QStringLiteral("results") });
    QList<SBatchRow> rows;
    QString preset;
    QStringList runLog;
    bool driven = false;
    std::string failure;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        auto* batch = qobject_cast<HDRBatchWindow*>(dialog);
        if (!batch)
            return false;
        const auto ready = [batch]() { return !batch->isSearchRunning() && batch->m_bPreviewsDone; };
        // The subfolders searched too, then the source folder chosen.
        if (!batch->m_pRecursiveCheckBox->isChecked())
            QTest::mouseClick(batch->m_pRecursiveCheckBox, Qt::LeftButton);
        QTest::mouseClick(batch->m_pSourcePathButton, Qt::LeftButton);
        if (!QTest::qWaitFor(ready, 90000)) {
            failure = "the search did not end: " + batch->statusText().toStdString();
            batch->reject();
            return true;
        }
        for (int i = 0; i < batch->seriesRowCount(); ++i)
            if (HDRBatchExposureWidget* row = batch->seriesRow(i); row && row->series()) {
                SBatchRow seen{ row->title(), {}, row->exposureCount() };
                for (CExposure* e : row->series()->m_vExposures)
                    seen.files << e->GetFilePath();
                rows.append(seen);
            }
        // A monochrome look from the preset list.
        HDRPresetsDockWidget* presets = w.m_pPresetsDockWidget;
        for (int i = 0; presets && i < batch->m_pPresetComboBox->count() && preset.isEmpty(); ++i) {
            HDRPresetGroupBox* tile = presets->getPresetGroupBox(batch->m_pPresetComboBox->itemData(i).toInt());
            if (tile && tile->m_pPostProcessing &&
                tile->m_pPostProcessing->GetCategory() == QStringLiteral("monochrome")) {
                batch->m_pPresetComboBox->setCurrentIndex(i);
                preset = batch->m_pPresetComboBox->currentText();
            }
        }
        if (!QTest::qWaitFor(ready, 60000))
            failure = "the previews with the preset did not end";
        QTest::mouseClick(batch->m_pTargetPathButton, Qt::LeftButton);
        const int runs = batch->m_iRunsStarted;
        QTest::mouseClick(batch->m_pStartButton, Qt::LeftButton);
        if (!QTest::qWaitFor([&]() { return batch->m_iRunsStarted > runs && !batch->isProcessRunning(); }, 120000))
            failure = "the run did not end";
        runLog = batch->m_lstRunLog;
        driven = true;
        QTest::mouseClick(batch->m_pCancelButton, Qt::LeftButton);
        return true;
    });
    testing::internal::CaptureStdout();
    w.batchProcessingAct->trigger();
    testing::internal::GetCapturedStdout();
    const std::string seen = script.m_lstSeen.join('|').toStdString();
    ASSERT_TRUE(driven) << seen;
    ASSERT_TRUE(failure.empty()) << failure << "\n" << seen;
    EXPECT_FALSE(w.m_pBatchWindow->isVisible());

    // The search found the three series, the bracket without its broken frame.
    ASSERT_EQ(rows.size(), 3) << seen;
    QMap<QString, SBatchRow> byModel;
    for (const SBatchRow& row : rows)
        byModel[row.files.isEmpty() ? QString() : QFileInfo(row.files.first()).dir().dirName()] = row;
    ASSERT_EQ(byModel.keys(), (QStringList{ "bracket", "focus", "singles" })) << seen;
    EXPECT_EQ(byModel["bracket"].images, 5);
    EXPECT_EQ(byModel["focus"].images, 4);
    EXPECT_EQ(byModel["singles"].images, 4);
    for (const SBatchRow& row : rows)
        for (const QString& file : row.files)
            EXPECT_EQ(QFileInfo(file).dir().dirName(), QFileInfo(row.files.first()).dir().dirName()) << file.toStdString();
    ASSERT_FALSE(preset.isEmpty()) << "no monochrome preset in the list";

    // The broken file is named in the batch log the user is shown, and all
    // three series are still done.
    const QString shown = script.m_lstProgressLogs.join('\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("bracket_ev_p3.tif"))) << shown.toStdString() << "\n" << seen;
    EXPECT_TRUE(runLog.join('\n').contains(QStringLiteral("bracket_ev_p3.tif"))) << runLog.join('\n').toStdString();
    EXPECT_TRUE(runLog.join('\n').contains(QStringLiteral("3/3"))) << runLog.join('\n').toStdString();

    // Three results, each the size of its series, grey by the preset, with
    // its master's EXIF.
    const QStringList written = QDir(results).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 3) << written.join(' ').toStdString() << "\n" << runLog.join('\n').toStdString();
    for (const QString& name : { QStringLiteral("bracket"), QStringLiteral("focus"), QStringLiteral("singles") }) {
        const SBatchRow& row = byModel[name];
        const QString path = results + QLatin1Char('/') + BatchOutputComponent(row.title) + QStringLiteral(".jpg");
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString() << " among " << written.join(' ').toStdString();
        const QJsonObject set = sets.value(name).toObject();
        const SBatchResult r = ReadBatchResult(path);
        EXPECT_LE(r.width, set.value("width").toInt()) << name.toStdString();
        EXPECT_GE(r.width, set.value("width").toInt() - 40) << name.toStdString();
        EXPECT_LE(r.height, set.value("height").toInt()) << name.toStdString();
        EXPECT_GE(r.height, set.value("height").toInt() - 40) << name.toStdString();
        EXPECT_GE(r.colour, 0.0) << name.toStdString();
        EXPECT_LT(r.colour, 3.0) << name.toStdString() << ": not grey, the preset was not applied";
        EXPECT_EQ(BatchExifTag(path, "Exif.Image.Model"), name.toStdString());
        // The master's capture time: the series' middle frame in name order.
        QStringList files = row.files;
        std::sort(files.begin(), files.end(),
                  [](const QString& x, const QString& y) { return x.toLower() < y.toLower(); });
        EXPECT_EQ(BatchExifTag(path, "Exif.Photo.DateTimeOriginal"),
                  timeOf.value(files.value(files.size() / 2)).toStdString())
            << name.toStdString() << ", master " << files.value(files.size() / 2).toStdString();
    }
}
