// Saving the result through the menu command and by path: the preselected
// format, the remembered format and folder, the eleven formats read back by
// the image library, and the full-size question in preview mode.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/support/decoded_file.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestSupport::AnswerNextModal;
using TestSupport::CCalcWindowTest;

// Each test saves a fused result from a live main window into a temporary folder, then checks both
// the file on disk and the settings kept in lastsaveformat.ini. A save goes either through the
// menu action and its dialog (SaveByDialog) or straight to saveResultImage, whose empty path
// brings up the dialog and whose second argument marks a send-to save. MakeSeries has to run
// before a save, as it supplies what is fused. Load reads the written file back, and the test that
// called it unloads the bitmap.
class ResultSaveFormats : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        CCalcWindowTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        // Without this file no format is remembered, which the dialog test needs to see the
        // default filter on its first save.
        QFile::remove(window().getUserDataPath() + QStringLiteral("lastsaveformat.ini"));
        // The dialog comes at once, without the crop window first.
        window().m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(false);
    }
    // The preview test ends with its check box set, and SetUp clears the crop window one, so both
    // are put back before the base class takes over.
    void TearDown() override
    {
        window().m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->setChecked(false);
        window().m_pOptionsWindow->m_pAutoSaveImageCropWindowCheckBox->setChecked(true);
        CCalcWindowTest::TearDown();
    }
    // A missing key reads as 0 through toUInt or toInt, which is also the index of 8-bit TIFF. A
    // test that must tell the two apart stores another value first.
    QVariant LastSetting(const char* key) const
    {
        return QSettings(window().getUserDataPath() + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat)
            .value(QLatin1String(key));
    }
    // Runs the menu command; the dialog's preselected filter and proposed
    // name are kept, then name (typed) is accepted with the filter.
    void SaveByDialog(const QString& name, const QString& filter, QString* preselected, QString* proposed)
    {
        // The answer is set up before the action is triggered, because trigger returns only when
        // the modal dialog has closed. The two output strings belong to the caller and stay
        // unchanged if the modal window is no file dialog.
        AnswerNextModal([=](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            *preselected = dialog->selectedNameFilter();
            // This is the object name of the name field in Qt's own widget dialog; a native dialog
            // has no such child.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            *proposed = edit->text();
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            // Typed after the filter is chosen, so that a change of filter cannot alter the name
            // that is accepted.
            edit->setText(name);
            // Queued, so the dialog closes only after this handler has returned; calling by name
            // also reaches accept, which is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        testing::internal::CaptureStdout();
        window().saveResultImageAct->trigger();
        testing::internal::GetCapturedStdout();
    }
    // The format is detected from the file's content, not its suffix, so a file written in another
    // format than its name says shows up in the type checks. The caller owns the bitmap.
    static FIBITMAP* Load(const QString& path)
    {
        const QByteArray local = QFile::encodeName(path);
        return TestSupport::LoadDecoded(FreeImage_GetFileType(local.constData(), 0), local.constData(), 0);
    }
    QTemporaryDir m_Dir;
};

TEST_F(ResultSaveFormats, DialogPreselectsTheLastFormatAndAddsTheFiltersSuffix)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    w.saveResultImageAct->setEnabled(true);
    // Only the folder part is stored, so the file x need not exist. The dialog then opens in the
    // temporary folder, where the bare names typed below end up.
    w.writeLastSetting(m_Dir.filePath(QStringLiteral("x")), QStringLiteral("lastDialogPath"), true);
    QString preselected, proposed;
    SaveByDialog(QStringLiteral("first.png"), QString(), &preselected, &proposed);
    EXPECT_EQ(preselected, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_EQ(proposed, w.m_pExposureSeries->GetResultFileName(30, true));
    EXPECT_TRUE(QFile::exists(m_Dir.filePath(QStringLiteral("first.png"))));
    // The typed suffix wins over the filter: the JPEG filter was still selected, yet .png stores
    // 7. The next dialog therefore preselects PNG.
    EXPECT_EQ(LastSetting("lastSavedFormat").toUInt(), 7u);

    // a name without suffix gets the chosen filter's first pattern
    SaveByDialog(QStringLiteral("second"), QStringLiteral("TIFF 16-Bit (*.tiff)"), &preselected, &proposed);
    EXPECT_EQ(preselected, QStringLiteral("PNG 16-Bit (*.png)"));
    FIBITMAP* bmp = Load(m_Dir.filePath(QStringLiteral("second.tiff")));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(bmp), FIT_RGB16);
    FreeImage_Unload(bmp);
    EXPECT_EQ(LastSetting("lastSavedFormat").toUInt(), 2u);

    // a cancelled dialog writes and stores nothing
    const int files = int(QDir(m_Dir.path()).entryList(QDir::Files).size());
    AnswerNextModal([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            dialog->reject();
    });
    // The empty path asks by dialog, and the rejected dialog makes the save return false.
    EXPECT_FALSE(w.saveResultImage(QString(), false));
    EXPECT_EQ(int(QDir(m_Dir.path()).entryList(QDir::Files).size()), files);
    EXPECT_EQ(LastSetting("lastSavedFormat").toUInt(), 2u);
}

TEST_F(ResultSaveFormats, EveryFormatReadsBackAndStoresItsIndex)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    int rw = 0, rh = 0;
    ASSERT_NE(w.getFusionResult(&rw, &rh), nullptr);
    struct SCase
    {
        const char* name;
        // Differs from name only for .tif32, which picks the 32-bit format but is written with the
        // suffix .tif.
        const char* written;
        int index;   // stored "lastSavedFormat"
        FREE_IMAGE_TYPE type;
        // Three channels together: 3 x 8 = 24, 3 x 16 = 48, 3 x 32 = 96.
        unsigned bpp;
    };
    // Twelve cases cover the indices 0 to 10, as .tif appears twice to show that case does not
    // matter. Note that .tif means 8-bit and .tiff 16-bit.
    const SCase cases[] = {
        { "r.tif", "r.tif", 0, FIT_BITMAP, 24 },      { "r.TIF", "r.TIF", 0, FIT_BITMAP, 24 },
        { "r.jpg", "r.jpg", 1, FIT_BITMAP, 24 },      { "r.webp", "r.webp", 10, FIT_BITMAP, 24 },
        { "r.tiff", "r.tiff", 2, FIT_RGB16, 48 },     { "r.png", "r.png", 7, FIT_RGB16, 48 },
        { "r.ppm", "r.ppm", 9, FIT_RGB16, 48 },       { "r.jp2", "r.jp2", 8, FIT_RGB16, 48 },
        { "r.hdr", "r.hdr", 3, FIT_RGBF, 96 },        { "r.exr", "r.exr", 4, FIT_RGBF, 96 },
        { "r2.tif32", "r2.tif", 5, FIT_RGBF, 96 },    { "r.pfm", "r.pfm", 6, FIT_RGBF, 96 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is no format's index, so a save that stores nothing cannot pass on the value left by
        // the case before, as r.TIF otherwise could after r.tif.
        QSettings(w.getUserDataPath() + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("lastSavedFormat"), 99u);
        testing::internal::CaptureStdout();
        const bool saved = w.saveResultImage(m_Dir.filePath(QLatin1String(c.name)), false);
        testing::internal::GetCapturedStdout();
        // Checked only after the capture has ended: leaving the test with it open would make the
        // next CaptureStdout abort the test program.
        ASSERT_TRUE(saved);
        EXPECT_EQ(LastSetting("lastSavedFormat").toInt(), c.index);
        FIBITMAP* bmp = Load(m_Dir.filePath(QLatin1String(c.written)));
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(int(FreeImage_GetWidth(bmp)), rw);
        EXPECT_EQ(int(FreeImage_GetHeight(bmp)), rh);
        EXPECT_EQ(FreeImage_GetImageType(bmp), c.type);
        EXPECT_EQ(FreeImage_GetBPP(bmp), c.bpp);
        FreeImage_Unload(bmp);
        QFile::remove(m_Dir.filePath(QLatin1String(c.written)));
    }

    // A send-to save leaves the format and the folder alone.
    QSettings(w.getUserDataPath() + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("lastSavedFormat"), 7u);
    // Both stored values differ from what this save would leave: .jpg would store 1 instead of 7,
    // and the folder would become the temporary one.
    w.writeLastSetting(QStringLiteral("/elsewhere/x"), QStringLiteral("lastDialogPath"), true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(w.saveResultImage(m_Dir.filePath(QStringLiteral("sent.jpg")), true));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(LastSetting("lastSavedFormat").toUInt(), 7u);
    EXPECT_EQ(w.readLastSetting(QStringLiteral("lastDialogPath")), QStringLiteral("/elsewhere"));
}

TEST_F(ResultSaveFormats, PreviewModeAsksForTheFullSize)
{
    HDRMainWindow& w = window();
    MakeSeries(2);
    int fw = 0, fh = 0;
    ASSERT_NE(w.getFusionResult(&fw, &fh), nullptr);
    testing::internal::CaptureStdout();
    w.previewModeToggled(true);
    testing::internal::GetCapturedStdout();
    // The cases tell a full-size file from a preview file by width alone, so the preview must
    // really be smaller.
    ASSERT_LT(MP_GetPreviewScalingFactor(), 1.0f);
    int pw = 0, ph = 0;
    ASSERT_NE(w.getFusionResult(&pw, &ph), nullptr);
    ASSERT_LT(pw, fw);

    struct SCase
    {
        const char* name;
        const char* answer;   // null: the option asks for no question
        bool bSendTo;
        int width;
    };
    const SCase cases[] = {
        { "yes.tiff", "Ja", false, fw },
        { "no.tiff", "Nein", false, pw },
        { "sendto.tiff", "Nein", true, pw },
        { "noquestion.tiff", nullptr, false, fw },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked only for the case without an answer, which must save at full size without a box.
        w.m_pOptionsWindow->m_pAutoSaveImagePreviewModeCheckBox->setChecked(c.answer == nullptr);
        // Shared with the handler, which may outlive this pass of the loop when no box appears.
        auto asked = std::make_shared<QString>();
        AnswerNextModal(
            [asked, answer = QString::fromLatin1(c.answer ? c.answer : "")](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box)
                    return;
                *asked = box->text();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == answer)
                        b->click();
            },
            0);
        testing::internal::CaptureStdout();
        const bool saved = w.saveResultImage(m_Dir.filePath(QLatin1String(c.name)), c.bSendTo);
        testing::internal::GetCapturedStdout();
        // Lets events still queued after the save run before the results are checked.
        QTest::qWait(20);
        ASSERT_TRUE(saved);
        if (!c.answer)
            EXPECT_TRUE(asked->isEmpty());
        else
            EXPECT_EQ(*asked, c.bSendTo ? QStringLiteral("Preview-Modus! Neu berechnen für SendTo?")
                                        : QStringLiteral("Preview-Modus! Neu berechnen?"));
        // A full-size save has to return to preview mode, or the following cases would no longer
        // start from the preview size.
        EXPECT_TRUE(g_Options.m_bPreviewMode) << "back in preview mode";
        FIBITMAP* bmp = Load(m_Dir.filePath(QLatin1String(c.name)));
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(int(FreeImage_GetWidth(bmp)), c.width);
        FreeImage_Unload(bmp);
    }
}

TEST_F(ResultSaveFormats, FormatIndexTable)
{
    EXPECT_EQ(HDRMainWindow::saveFormatIndex(QStringLiteral("/a/B.TIFF")), 2);
    EXPECT_EQ(HDRMainWindow::saveFormatIndex(QStringLiteral("/a/b.pn8")), -1);
    // The 32-bit filter lists .tif as its second pattern, although a .tif path by itself means
    // index 0. Index 11 is the first one past the table and gives an empty filter.
    EXPECT_EQ(HDRMainWindow::saveFormatFilter(5), QStringLiteral("TIFF 32-Bit (*.tif32 *.tif)"));
    EXPECT_TRUE(HDRMainWindow::saveFormatFilter(11).isEmpty());
}

} // namespace
