// Journey: a fused bracket turned black and white by its preset tile; the
// compare window shows the colour image on one side of its split line and
// the grey one on the other; the result saved through the crop window with
// the 16:9 ratio preset is a file of the cropped size.

#include "tests/journey/journey_support.h"
#include "tests/support/decoded_file.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/tools/compare/compare_dock.h"
#include "gui/tools/crop/crop_controls.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"

#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>

#include <cmath>

namespace {

using Journey::CJourneyScript;
using Journey::CJourneyWindowTest;

class JourneyCropCompareX11 : public CJourneyWindowTest
{
};

// The largest channel spread (max - min of R, G, B) on each side of the
// compare picture's split line, inside its picture rectangle.
struct SCompareSides
{
    int negative = -1, positive = -1, samples = 0;
};

SCompareSides CompareSideSpreads(CCompareDockWidget& dock)
{
    SCompareSides sides;
    const QImage shot = dock.m_pCompareLabel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const SCompareSplit& split = *dock.m_pCompareLabel->m_pSplit;
    const QRect r(QPoint(split.m_ImageRect.Left(), split.m_ImageRect.Top()),
                  QPoint(split.m_ImageRect.Right(), split.m_ImageRect.Bottom()));
    const qreal dpr = shot.devicePixelRatio();
    for (int y = r.top() + 4; y < r.bottom() - 4; y += 2)
        for (int x = r.left() + 4; x < r.right() - 4; x += 2) {
            const float d = split.Distance(QPoint(x, y));
            if (std::abs(d) < 6.0f)
                continue;
            const QPoint at(int(x * dpr), int(y * dpr));
            if (!shot.rect().contains(at))
                continue;
            const QRgb p = shot.pixel(at);
            const int spread = std::max({ qRed(p), qGreen(p), qBlue(p) }) - std::min({ qRed(p), qGreen(p), qBlue(p) });
            int& side = d < 0 ? sides.negative : sides.positive;
            side = std::max(side, spread);
            ++sides.samples;
        }
    return sides;
}

struct SCropSaved
{
    int width = 0, height = 0;
};

SCropSaved ReadCropSaved(const QString& path)
{
    SCropSaved s;
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(name.constData(), 0);
    if (format == FIF_UNKNOWN)
        return s;
    if (FIBITMAP* bmp = TestSupport::LoadDecoded(format, name.constData(), 0)) {
        s.width = int(FreeImage_GetWidth(bmp));
        s.height = int(FreeImage_GetHeight(bmp));
        FreeImage_Unload(bmp);
    }
    return s;
}

// The crop window as a user answers it: the ratio chosen from its list by
// the ratio's name, then its save button.
bool AnswerCropWindowWithRatio(QDialog* dialog, int ratio, QString* chosen)
{
    auto* crop = qobject_cast<CCropWindow*>(dialog);
    if (!crop)
        return false;
    GUI::CComboBox* combo = crop->m_pTopControls->m_pRatioCombo;
    const int item = combo->findText(CAspectRatio::PresetName(ratio));
    if (item >= 0) {
        combo->setCurrentIndex(item);
        *chosen = combo->currentText();
    }
    for (QPushButton* button : crop->m_pBottomControls->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == QObject::tr("Speichern")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    crop->OnReject();
    return true;
}

} // namespace

TEST(JourneyCropCompare, RunsUnderXvfb)
{
    if (Journey::OnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    Journey::RunJourneyUnderXvfb(QStringLiteral("JourneyCropCompareX11.*"), 1);
}

TEST_F(JourneyCropCompareX11, CompareShowsBeforeAndAfterAndARatioCropIsSavedAtItsSize)
{
    HDRMainWindow& w = window();
    CJourneyScript script;
    script.OnDialog([](QDialog* dialog) { return qobject_cast<HDRProgressWindow*>(dialog) != nullptr; });
    ASSERT_EQ(LoadJourneyBracket(script, 360, 270).size(), 5) << script.m_lstSeen.join('|').toStdString();

    // The black-and-white look from its tile.
    testing::internal::CaptureStdout();
    const bool shown = Journey::ClickToolBarAction(w, w.postProcessingAct);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shown);
    HDRPresetsDockWidget& presets = *w.m_pPresetsDockWidget;
    HDRPresetGroupBox* bw = nullptr;
    for (int i = 0; i < presets.presetCount() && !bw; ++i)
        if (presets.getPresetGroupBox(i)->m_pPostProcessing->GetCategory() == QStringLiteral("monochrome"))
            bw = presets.getPresetGroupBox(i);
    ASSERT_NE(bw, nullptr);
    presets.m_pPresetScrollArea->ensureWidgetVisible(bw);
    testing::internal::CaptureStdout();
    QTest::mouseClick(bw->m_pPreviewLabel, Qt::LeftButton);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(w.m_pCurrentPostProcessing, bw->m_pPostProcessing);

    // The compare window from its menu entry: colour before, grey after.
    ASSERT_FALSE(w.m_pCompareDock->isVisible());
    w.compareWindowAct->trigger();
    CCompareDockWidget& compare = *w.m_pCompareDock;
    ASSERT_TRUE(QTest::qWaitFor([&]() { return compare.isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !compare.m_pCompareLabel->m_pSplit->IsEmpty(); }, 3000));
    QTest::qWait(50);
    const SCompareSides sides = CompareSideSpreads(compare);
    ASSERT_GT(sides.samples, 1000);
    EXPECT_GT(std::max(sides.negative, sides.positive), 20) << "no side shows the colour image";
    EXPECT_LE(std::min(sides.negative, sides.positive), 3) << "no side shows the grey result";
    // The flip button exchanges the sides.
    QTest::mouseClick(compare.m_pFlipButton, Qt::LeftButton);
    QTest::qWait(50);
    const SCompareSides flipped = CompareSideSpreads(compare);
    EXPECT_EQ(flipped.negative <= 3, sides.positive <= 3);
    EXPECT_EQ(flipped.positive <= 3, sides.negative <= 3);
    w.compareWindowAct->trigger();
    EXPECT_FALSE(compare.isVisible());

    // Saved through the crop window with the 16:9 preset.
    const int ratio = 64;
    float a = 0.0f, b = 0.0f;
    ASSERT_TRUE(CAspectRatio::PresetTerms(ratio, &a, &b));
    ASSERT_FLOAT_EQ(a / b, 16.0f / 9.0f);
    w.m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(true);
    script.Answer(QStringLiteral("Preview-Modus! Neu berechnen?"), QStringLiteral("Ja"));
    QString chosen;
    script.OnDialog([&](QDialog* dialog) {
        if (qobject_cast<HDRProgressWindow*>(dialog))
            return true;
        return AnswerCropWindowWithRatio(dialog, ratio, &chosen);
    });
    const QString out = DataPath(QStringLiteral("saved"));
    ASSERT_TRUE(QDir().mkpath(out));
    script.Files(out, { QStringLiteral("cropped.tif") });
    testing::internal::CaptureStdout();
    w.saveResultImageAct->trigger();
    QTest::qWait(20);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(chosen, CAspectRatio::PresetName(ratio));
    const QString path = out + QStringLiteral("/cropped.tif");
    ASSERT_TRUE(QFileInfo::exists(path)) << script.m_lstSeen.join('|').toStdString();
    const SCropSaved saved = ReadCropSaved(path);
    const int fullW = w.m_pExposureSeries->m_iWidth, fullH = w.m_pExposureSeries->m_iHeight;
    ASSERT_LT(fullW * 9, fullH * 16) << "the frame is already as wide as 16:9";
    // The widest 16:9 rectangle in the frame: the full width, 9/16 of it high.
    EXPECT_NEAR(saved.width, fullW, 1);
    EXPECT_NEAR(saved.height, std::lround(fullW * 9.0 / 16.0), 1);
    EXPECT_LT(saved.height, fullH);
}
