// Printing the shown image: the fitted viewport, and real PDF output through
// the print dialog (accepted or cancelled as a user would), read back with
// poppler-utils.

#include "tests/gui/shell/calc_fixture.h"

#include "gui/docks/hdr_image_preview.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using TestSupport::CCalcWindowTest;

// Gives back only what the tool wrote to standard output. A tool that cannot start leaves the text
// empty, which the callers notice because their patterns then find nothing.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintResult : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        // Skipping in SetUp() keeps the test body from running, so even the tests of this fixture
        // that read no PDF back need both tools.
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdfimages").isEmpty())
            GTEST_SKIP() << "poppler-utils missing (scripts/deps installs them)";
    }

    // A fused series of n images of w x h.
    void Series(int w, int h)
    {
        HDRMainWindow& win = window();
        ASSERT_TRUE(win.prepareExposureSeries());
        // Two exposures are made, their gradients given 0 and 4000, so the fusion has different
        // images to work on. The master is chosen before CalcHDR() runs.
        for (int i = 0; i < 2; ++i) {
            SExp e;
            e.strFilePath = QStringLiteral("/photos/p_%1.tif").arg(i);
            e.pBitmap = TestBitmaps::Gradient(w, h, i * 4000);
            win.m_pExposureSeries->AddExposure(e);
        }
        win.m_pExposureSeries->SelectMiddleMaster();
        ASSERT_TRUE(win.m_pExposureSeries->CalcHDR(true, true));
    }

    // Prints with the dialog answered: accepted into pdf, or cancelled.
    void Print(const QString& pdf, bool accept)
    {
        // printResultImage() blocks in the dialog, so the answer is arranged first. The file name
        // is set on the dialog's own printer before done() lets the printing go on; a name ending
        // in .pdf makes QPrinter write a PDF.
        TestSupport::AnswerNextModal([pdf, accept](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog)
                return;
            dialog->printer()->setOutputFileName(pdf);
            dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        window().printResultImage();
    }

    QTemporaryDir m_Dir;
};

} // namespace

TEST(PrintViewport, TheImageIsCentredAtNinetyPercentOfItsFittedSize)
{
    struct SCase
    {
        QRect viewport;
        QSize image;
        QRect drawn;
    };
    // 3000 x 2000 in 1000 x 1000 fits as 1000 x 666, and ninety percent of that, rounded down, is
    // 900 x 599. The offset is the centring plus a margin of five percent: 0 + 50 across, 167 + 33
    // = 200 down. The 500 x 500 image is enlarged to 800 first. In the last row 600 x 500 fits as
    // 16 x 13; centring gives (23 - 13) / 2 = 5 down, and five percent of 16 or 13 is under a
    // pixel, hence the zeros.
    const SCase cases[] = {
        {{0, 0, 1000, 1000}, {3000, 2000}, {50, 200, 900, 599}},
        {{0, 0, 1000, 1000}, {2000, 3000}, {200, 50, 599, 900}},
        {{0, 0, 1000, 800}, {500, 500}, {140, 40, 720, 720}},
        {{10, 20, 16, 23}, {600, 500}, {10 + 0 + 0, 20 + 5 + 0, 14, 11}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HDRMainWindow::printViewport(c.viewport, c.image), c.drawn) << c.image.width() << "x" << c.image.height();
}

TEST_F(PrintResult, OnlyAnImageWiderThanHighPrintsInLandscape)
{
    struct SCase
    {
        int w, h;
        bool landscape;
    };
    for (const SCase c : {SCase{750, 500, true}, SCase{500, 750, false}, SCase{600, 600, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Series(c.w, c.h);
        const QString pdf = m_Dir.filePath(QStringLiteral("print_%1x%2.pdf").arg(c.w).arg(c.h));
        Print(pdf, true);
        ASSERT_TRUE(QFile::exists(pdf));

        const QString info = RunTool("pdfinfo", {pdf});
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), c.landscape) << info.toStdString();
        EXPECT_NE(info.indexOf(QRegularExpression("Pages:\\s+1\\b")), -1);

        // the whole image is embedded at its own resolution
        const QString images = RunTool("pdfimages", {"-list", pdf});
        EXPECT_NE(images.indexOf(QRegularExpression(QStringLiteral("image\\s+%1\\s+%2\\s").arg(c.w).arg(c.h))), -1)
            << images.toStdString();
        // Ends this round's series so that Series() builds the next size from scratch; the pointer
        // is cleared so that the window does not keep the address of a deleted object.
        delete window().m_pExposureSeries;
        window().m_pExposureSeries = nullptr;
    }
}

TEST_F(PrintResult, ACancelledDialogPrintsNothingAndRestoresModeAndView)
{
    Series(750, 500);
    HDRMainWindow& w = window();
    HDRImagePreview* preview = w.m_pImagePreview;
    ASSERT_NE(preview, nullptr);
    preview->showDepthMapButton();
    preview->clickDepthMapButton();
    ASSERT_TRUE(preview->isDepthMapChecked());
    preview->zoomSlider()->setValue(321);
    g_Options.m_bPreviewMode = true;
    w.postProcessingAct->setChecked(true);
    const int stops = w.m_pPresetsDockWidget->previewStopCount();
    w.m_pPresetsDockWidget->previewTimer()->stop();

    // Both start as true, the value that fails, so a dialog that never opens cannot pass the
    // checks below.
    bool previewModeInDialog = true;
    bool depthMapInDialog = true;
    // The dialog comes after a full-size recalculation: wait for it as long
    // as a loaded sanitizer build needs, and fail rather than hang.
    TestSupport::CModalWatchdog watchdog(90000);
    TestSupport::AnswerNextModal(
        [&previewModeInDialog, &depthMapInDialog, preview](QWidget* modal) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                previewModeInDialog = g_Options.m_bPreviewMode;
                depthMapInDialog = preview->isDepthMapChecked();
                dialog->done(QDialog::Rejected);
            }
        },
        60000);
    // The window's first fusion fits the view once; then a zoom of the
    // user's own with the fit off (a fitted view would be fitted again).
    w.applyPendingFitToScreen();
    // The fit may have moved the slider, so 321 is set a second time, with the fit off, as the
    // value that has to survive printing.
    preview->fitButton()->setChecked(false);
    preview->zoomSlider()->setValue(321);
    ASSERT_FALSE(preview->isFitChecked());
    w.printResultImage();

    EXPECT_FALSE(previewModeInDialog) << "full size while printing";
    EXPECT_FALSE(depthMapInDialog) << "the result, not the depth map, is printed";
    EXPECT_FALSE(preview->isDepthMapChecked());
    EXPECT_TRUE(g_Options.m_bPreviewMode);
    EXPECT_EQ(preview->zoomSlider()->value(), 321);
    // The print stops the preview timer exactly once and leaves it running, although this test had
    // stopped it beforehand.
    EXPECT_EQ(w.m_pPresetsDockWidget->previewStopCount(), stops + 1);
    EXPECT_TRUE(w.m_pPresetsDockWidget->previewTimer()->isActive());
    EXPECT_TRUE(QDir(m_Dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(watchdog.Fired());
    w.postProcessingAct->setChecked(false);
}

TEST_F(PrintResult, WithoutAnImageTheAcceptedDialogWarnsAndPrintsNothing)
{
    const QString pdf = m_Dir.filePath("none.pdf");
    QString warning;
    TestSupport::AnswerNextModal([pdf, &warning](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog)
            return;
        dialog->printer()->setOutputFileName(pdf);
        // The warning opens only after the print dialog is accepted, so its answer is arranged
        // from inside the first callback, before done() lets printResultImage() go on.
        TestSupport::AnswerNextMessageBox(&warning);
        dialog->done(QDialog::Accepted);
    });
    window().printResultImage();
    // No series was loaded in this test; the lack of an image is reported with the memory warning.
    EXPECT_EQ(warning, QStringLiteral("Nicht genug Arbeitsspeicher vorhanden."));
    EXPECT_FALSE(QFile::exists(pdf));
}
