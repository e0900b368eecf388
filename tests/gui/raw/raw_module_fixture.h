#pragma once
// The RAW adjust window over a real series: small 16-bit TIFFs written to a
// temporary folder and loaded through FreeImage into a series of its own (no
// main window, so the module works on that series).

#include "engine/imaging/mp_resample.h"
#include "tests/support/decoded_file.h"
#include "engine/runtime/mp_settings.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_exposures.h"
#include "gui/raw/raw_module_label.h"
#include "gui/raw/raw_module_panels.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

#include <FreeImage.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace RawModuleTest {

constexpr int kShotWidth = 640;
constexpr int kShotHeight = 520;

// A 16-bit RGB TIFF with a diagonal ramp shifted by level.
inline bool WriteRawModuleShot(const QString& path, int level)
{
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, kShotWidth, kShotHeight);
    if (!bmp)
        return false;
    for (int y = 0; y < kShotHeight; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
        for (int x = 0; x < kShotWidth; ++x) {
            const int v = std::min(65535, level + (x * 40 + y * 30) % 30000);
            row[x].red = WORD(v);
            row[x].green = WORD(std::min(65535, v + 4000));
            row[x].blue = WORD(v / 2);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok;
}

class CRawModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        MP_InitSettings(4, 1920, 1080);
    }
    void TearDown() override
    {
        m_pDialog.reset();
        m_pSeries.reset();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Loads count shots (levels 2000, 8000, ...) into a new series; master
    // the shot at masterIndex, or none for -1.
    CExposureSeries& MakeSeries(int count, int masterIndex)
    {
        m_pDialog.reset();
        m_pSeries.reset();
        m_pSeries = std::make_unique<CExposureSeries>();
        for (int i = 0; i < count; ++i) {
            const QString path = m_Folder.filePath(QStringLiteral("shot_%1.tif").arg(i));
            EXPECT_TRUE(WriteRawModuleShot(path, 2000 + i * 6000));
            SExp exp;
            exp.strFilePath = path;
            exp.pBitmap = TestSupport::LoadDecoded(FIF_TIFF, QFile::encodeName(path).constData(), TIFF_DEFAULT);
            EXPECT_NE(exp.pBitmap, nullptr);
            m_pSeries->AddExposure(exp);
        }
        // Loading leaves the previews to the alignment run; make them as it does.
        for (CExposure* e : m_pSeries->m_vExposures) {
            const float w = float(e->m_iWidth), h = float(e->m_iHeight);
            const float pw = float(e->m_iPreviewWidth), ph = float(e->m_iPreviewHeight);
            if (e->m_pImage && e->m_pPreview)
                MP_MT_ResampleRegion(pw, ph, pw, w, h, 0.0f, 0.0f, w, h, e->m_pImage, e->m_pPreview);
        }
        for (CExposure* e : m_pSeries->m_vExposures)
            e->m_bMaster = false;
        if (masterIndex >= 0 && masterIndex < m_pSeries->m_vExposures.size()) {
            m_pSeries->m_vExposures[masterIndex]->m_bMaster = true;
            m_pSeries->m_pMaster = m_pSeries->m_vExposures[masterIndex];
        } else {
            m_pSeries->m_pMaster = nullptr;
        }
        return *m_pSeries;
    }
    CRawModule& Dialog()
    {
        if (!m_pDialog)
            m_pDialog = std::make_unique<CRawModule>(nullptr);
        return *m_pDialog;
    }
    // The dialog prepared as Execute prepares it, shown without its modal loop.
    CRawModule& OpenDialog()
    {
        CRawModule& d = Dialog();
        d.m_pImage->Reset();
        d.m_pExposureStrip->Fill();
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        return d;
    }
    // Runs the event loop until no job exists and no visible label waits;
    // false after timeoutMs.
    static bool Drain(CRawModule& d, int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (g_pRawModuleCalcThread)
                continue;
            bool waiting = d.m_pImage->m_bCalcPending && d.m_pImage->m_iExposureIndex >= 0;
            for (CRawModuleExposure* box : d.m_pExposureStrip->m_Exposures)
                waiting = waiting || (box->m_pLabel->m_bCalcPending && !box->m_pLabel->visibleRegion().isEmpty());
            if (!waiting)
                return true;
        }
        return false;
    }

    QTemporaryDir m_Folder;
    std::unique_ptr<CExposureSeries> m_pSeries;
    std::unique_ptr<CRawModule> m_pDialog;
};

} // namespace RawModuleTest
