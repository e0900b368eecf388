// The user's path from a loaded series to a saved result: three generated
// frames (the fixture JPEG as master) loaded and fused, the result shown in
// the preview and saved as 16-bit TIFF and as JPEG with the master's metadata.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/support/decoded_file.h"
#include "tests/gui/shell/image_fixtures.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>
#include <cstdlib>

namespace {

using namespace ImageFixtures;
using TestSupport::CCalcWindowTest;

class ResultSave : public CCalcWindowTest
{
protected:
    static constexpr int kFrameW = 96, kFrameH = 64;
    // A smooth scene at the given brightness (8-bit values).
    static std::array<int, 3> Scene(int x, int y, float brightness)
    {
        const auto v = [brightness](int base) { return std::min(255, int(float(base) * brightness)); };
        return { v(60 + x), v(50 + y * 2), v(120 + (x + y) / 2) };
    }
    QTemporaryDir m_Dir;
};

TEST_F(ResultSave, LoadedSeriesSavedAsTiffAndJpegWithTheMastersMetadata)
{
    ASSERT_TRUE(m_Dir.isValid());
    HDRMainWindow& w = window();
    const QString master = m_Dir.filePath(QStringLiteral("f2_master.jpg"));
    ASSERT_TRUE(WriteMasterJpeg(master, kFrameW, kFrameH, [](int x, int y) { return Scene(x, y, 1.0f); }));
    QStringList paths{ master };
    for (const auto& [name, brightness] : { std::pair{ "f1_dark.jpg", 0.5f }, { "f3_bright.jpg", 1.6f } }) {
        paths << m_Dir.filePath(QLatin1String(name));
        FIBITMAP* bmp = MakeBitmap(kFrameW, kFrameH, [b = brightness](int x, int y) { return Scene(x, y, b); });
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, bmp, Local(paths.back()).c_str(), 95));
        FreeImage_Unload(bmp);
    }

    testing::internal::CaptureStdout();
    w.loadExposureLatitude(paths, true);
    testing::internal::GetCapturedStdout();
    CExposureSeries* series = w.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->m_vExposures.size(), 3);
    ASSERT_NE(series->m_pMaster, nullptr);
    series->m_pMaster->GetExifMaps();   // the master's resolution is read with its EXIF
    ASSERT_EQ(series->m_pMaster->m_strFilePath, master);
    ASSERT_EQ(series->m_pMaster->m_iDpiX, c_iMasterDpi);

    // The result is what the preview shows.
    int rw = 0, rh = 0;
    const unsigned short* result = w.getDisplayedImage(&rw, &rh);
    ASSERT_NE(result, nullptr);
    const QPixmap shown = w.m_pImagePreview->image();
    ASSERT_FALSE(shown.isNull());
    QPixmap expected;
    SetPixmapFromRGB48(expected, result, rw, rh);
    ASSERT_EQ(shown.toImage(), expected.toImage());

    const QByteArray icc = MasterIccProfile();
    for (const char* ext : { ".tiff", ".jpg" }) {
        SCOPED_TRACE(ext);
        const QString path = m_Dir.filePath(QStringLiteral("result") + QLatin1String(ext));
        testing::internal::CaptureStdout();
        const bool saved = w.saveResultImage(path);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(saved);
        FIBITMAP* bmp = TestSupport::LoadDecoded(FreeImage_GetFileType(Local(path).c_str(), 0), Local(path).c_str(), 0);
        ASSERT_NE(bmp, nullptr);
        ASSERT_EQ(int(FreeImage_GetWidth(bmp)), rw);
        ASSERT_EQ(int(FreeImage_GetHeight(bmp)), rh);
        // The formats keep dots per inch: the master's 240 come back.
        EXPECT_EQ(std::lround(FreeImage_GetDotsPerMeterX(bmp) * 0.0254), c_iMasterDpi);
        EXPECT_EQ(std::lround(FreeImage_GetDotsPerMeterY(bmp) * 0.0254), c_iMasterDpi);
        // Pixels: the TIFF holds the result exactly, the JPEG its high bytes closely.
        double sum = 0.0;
        for (int y = 0; y < rh; ++y) {
            const BYTE* line = FreeImage_GetScanLine(bmp, rh - 1 - y);
            for (int x = 0; x < rw; ++x)
                for (int c = 0; c < 3; ++c) {
                    const unsigned short v = result[(size_t(y) * rw + x) * 3 + c];
                    if (FreeImage_GetImageType(bmp) == FIT_RGB16) {
                        ASSERT_EQ(reinterpret_cast<const uint16_t*>(line)[3 * x + c], v) << x << "," << y;
                    } else {
                        const int order[3] = { FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE };
                        sum += std::abs(int(line[3 * x + order[c]]) - int(v >> 8));
                    }
                }
        }
        EXPECT_EQ(FreeImage_GetImageType(bmp), QLatin1String(ext) == QLatin1String(".tiff") ? FIT_RGB16 : FIT_BITMAP);
        EXPECT_LT(sum / (double(rw) * rh * 3), 3.0);
        FreeImage_Unload(bmp);

        const SFileMetadata meta = ReadFileMetadata(path);
        ASSERT_TRUE(meta.bOpened);
        EXPECT_EQ(meta.icc, icc);
        EXPECT_EQ(meta.get("Exif.Image.Make"), c_szMake);
        EXPECT_EQ(meta.get("Exif.Image.Model"), c_szModel);
        EXPECT_EQ(meta.get("Exif.Image.Orientation"), "1");
        EXPECT_NE(meta.get("Xmp.dc.title").find(c_szXmpTitle), std::string::npos);
        EXPECT_EQ(meta.get("Iptc.Application2.Program"), "VERSION_NAME_NEUTRAL TARVO");
        EXPECT_FALSE(meta.get("Iptc.Application2.ProgramVersion").empty());
    }
    EXPECT_EQ(g_pProgressThread, nullptr);

    // The float formats of the unprocessed result take the 32-bit fusion of
    // the series; a size that is not the series' is refused (the 16-bit image
    // is converted instead), and without an image nothing is written.
    const QString exr = m_Dir.filePath(QStringLiteral("fusion.exr"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.writeImageFile(exr, result, 100, true, nullptr, rw, rh, master, nullptr));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("32bit image from HDR fusion"), std::string::npos);
    FIBITMAP* fused = TestSupport::LoadDecoded(FIF_EXR, Local(exr).c_str(), 0);
    ASSERT_NE(fused, nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(fused)), rw);
    FreeImage_Unload(fused);

    const int sw = rw / 2, sh = rh / 2;
    std::vector<uint16_t> small(size_t(sw) * sh * 3, 40000);
    const QString pfm = m_Dir.filePath(QStringLiteral("small.pfm"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(w.writeImageFile(pfm, small.data(), 100, true, nullptr, sw, sh, master, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("32bit image from HDR fusion"), std::string::npos);
    FIBITMAP* converted = TestSupport::LoadDecoded(FIF_PFM, Local(pfm).c_str(), 0);
    ASSERT_NE(converted, nullptr);
    EXPECT_NEAR(reinterpret_cast<const float*>(FreeImage_GetScanLine(converted, 0))[0],
                std::pow(40000.0f / 65535.0f, MP_GetGamma()), 1e-6);
    FreeImage_Unload(converted);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(w.writeImageFile(m_Dir.filePath(QStringLiteral("none.pfm")), nullptr, 100, true, nullptr, sw, sh,
                                  master, nullptr));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(QFile::exists(m_Dir.filePath(QStringLiteral("none.pfm"))));

    // The menu command shows the crop window (the default), then asks for
    // the name; a closed crop window writes nothing.
    const QString chosen = m_Dir.filePath(QStringLiteral("chosen.pn8"));
    bool cropShown = false;
    const auto answerFileDialog = [&chosen](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    };
    ASSERT_TRUE(w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->isChecked());
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        if (auto* crop = dynamic_cast<CCropWindow*>(modal)) {
            cropShown = true;
            TestSupport::AnswerNextModal(answerFileDialog);
            crop->OnAccept();
        }
    });
    testing::internal::CaptureStdout();
    w.saveResultImageAct->trigger();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(cropShown);
    EXPECT_TRUE(QFile::exists(m_Dir.filePath(QStringLiteral("chosen.png"))));
    const int files = int(QDir(m_Dir.path()).entryList(QDir::Files).size());
    TestSupport::AnswerNextModal([](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(w.saveResultImage(QString()));
    EXPECT_EQ(int(QDir(m_Dir.path()).entryList(QDir::Files).size()), files);
    // Unchecked, the name is asked at once.
    w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    QFile::remove(m_Dir.filePath(QStringLiteral("chosen.png")));
    TestSupport::AnswerNextModal(answerFileDialog);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.saveResultImage(QString()));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(QFile::exists(m_Dir.filePath(QStringLiteral("chosen.png"))));
    w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(true);
    w.rebuildToolBar(false);
}


// The 16-bit TIFF's pixels, top row first.
std::vector<uint16_t> ReadTiff16(const QString& path)
{
    std::vector<uint16_t> out;
    FIBITMAP* bmp = TestSupport::LoadDecoded(FIF_TIFF, Local(path).c_str(), 0);
    if (!bmp)
        return out;
    const int w = int(FreeImage_GetWidth(bmp)), h = int(FreeImage_GetHeight(bmp));
    if (FreeImage_GetImageType(bmp) == FIT_RGB16)
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(bmp, h - 1 - y));
            out.insert(out.end(), line, line + size_t(w) * 3);
        }
    FreeImage_Unload(bmp);
    return out;
}

TEST_F(ResultSave, ThePointOfInterestIsLeftOutOfTheSavedResultWhenAskedAndShownAgainAfterwards)
{
    ASSERT_TRUE(m_Dir.isValid());
    HDRMainWindow& w = window();
    g_Options.m_bPreviewMode = false;
    MakeSeries(3);
    w.updateDockWidgets(3);
    HDRPostProcessingDockWidget& d = *w.m_pPostProcessingDockWidget;
    // The brightening is a preset the user clicked, behind another one (and
    // behind the installed presets, where there are any): saving refreshes
    // the preset previews, which keep the clicked preset applied.
    struct STiles
    {
        HDRMainWindow& w;
        HDRPresetGroupBox* other = w.m_pPresetsDockWidget->addPresetGroupBox(QString(), true);
        HDRPresetGroupBox* chosen = w.m_pPresetsDockWidget->addPresetGroupBox(QString(), true);
        ~STiles()
        {
            w.m_pPresetsDockWidget->stopPreviewCalculation();
            w.m_pPostProcessingDockWidget->setPostProcessing(nullptr);
            w.m_pCurrentPostProcessing = nullptr;
            for (HDRPresetGroupBox* tile : {other, chosen}) {
                w.m_pPresetsDockWidget->m_vPresetGroupBoxes.removeOne(tile);
                delete tile;
            }
        }
    } tiles{w};
    CPostProcessing* const setting = tiles.chosen->m_pPostProcessing;
    setting->m_vecOperators.push_back(TestSupport::BrightenOperator());
    testing::internal::CaptureStdout();
    QTest::mouseClick(tiles.chosen->m_pPreviewLabel, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(w.m_pCurrentPostProcessing, setting);
    ASSERT_EQ(d.postProcessing(), setting);
    ASSERT_TRUE(d.isVisible());
    auto displayed = [&w] {
        int dw = 0, dh = 0;
        const unsigned short* image = w.getDisplayedImage(&dw, &dh);
        return image ? std::vector<uint16_t>(image, image + size_t(dw) * dh * 3) : std::vector<uint16_t>();
    };
    // The brightening over the whole image, then only around a point.
    d.disablePointOfInterest(true);
    const std::vector<uint16_t> whole = displayed();
    ASSERT_FALSE(whole.empty());
    d.m_pPOIPositionPicker->setPoint(0.2f, 0.3f, 0);
    d.enablePointOfInterest(true);
    const std::vector<uint16_t> local = displayed();
    ASSERT_EQ(local.size(), whole.size());
    ASSERT_NE(local, whole);

    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "removed on save" : "kept on save");
        d.m_pPOIOnSaveRemoveButton->setChecked(remove);
        const QString path = m_Dir.filePath(remove ? QStringLiteral("without.tiff") : QStringLiteral("with.tiff"));
        testing::internal::CaptureStdout();
        const bool saved = w.saveResultImage(path);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(saved);
        EXPECT_EQ(ReadTiff16(path), remove ? whole : local);
        // The view shows the clicked preset with the point of interest again.
        EXPECT_EQ(w.m_pCurrentPostProcessing, setting);
        EXPECT_TRUE(d.isPointOfInterestOn());
        EXPECT_EQ(displayed(), local);
    }
    d.disablePointOfInterest(false);
    d.m_pPOIOnSaveRemoveButton->setChecked(true);
    g_Options.m_bPreviewMode = true;
}

} // namespace
