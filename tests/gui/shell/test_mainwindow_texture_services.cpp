// The user texture services with a real main window and user folder, and
// the painter's texture selector and thumbnails on top of them: real slot
// files "textures/sp_NNN.dat", engine slots 800..863, the refused slots
// outside that range, the dialogs' start folder and the select colour frame.

#include "tests/gui/shell/mainwindow_fixture.h"

#include "engine/runtime/mp_init.h"
#include "engine/runtime/mp_memory.h"
#include "gui/tools/selectivepainter/sepa_selector.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/widgets/gui_hidecapsule.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <memory>

namespace {

// Runs each test against one shared main window and its real user folder, so whatever a test
// leaves behind would reach the next one. A typical test writes raw slot files, has the window
// reload them into engine memory, then checks files, engine bytes and selector thumbnails against
// each other. TearDown undoes both halves, the files on disk and the engine slots.
class SePaTextureServices : public TestSupport::CSharedMainWindowSuite
{
protected:
    // This static function hides the one in the base class, so the base version has to be called
    // explicitly. The engine is initialised before that call.
    static void SetUpTestSuite()
    {
        MP_UI_Init(nullptr, 2, 1920, 1080);
        CSharedMainWindowSuite::SetUpTestSuite();
    }
    void SetUp() override
    {
        // The path is joined without a separator, so getUserDataPath() has to end in a slash. The
        // folder is created here because WriteSlotFile opens its file directly and does not create
        // directories.
        m_Folder = w().getUserDataPath() + QStringLiteral("textures/");
        QDir().mkpath(m_Folder);
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    }
    void TearDown() override
    {
        // Order matters: the files go first, so that the reload finds none of them, and the engine
        // blocks are freed last because a reload without a file still leaves a zeroed block in the
        // slot.
        testing::internal::CaptureStdout();
        w().removeAllUserTextures();
        w().reloadUserTextureSlots();
        testing::internal::GetCapturedStdout();
        for (int slot = 800; slot < 864; ++slot)
            MP_FreeImageSlot(slot);
    }

    // A whole slot file: every 16-bit value is `value`.
    QString WriteSlotFile(int slot, quint16 value, qint64 bytes = 1024LL * 1024 * 6)
    {
        // The file number is the slot minus 800, padded to three digits: slot 805 becomes
        // sp_005.dat and slot 863 becomes sp_063.dat. The default size is 1024 x 1024 pixels with
        // three 16-bit channels, 6 MiB.
        const QString path = m_Folder + QStringLiteral("sp_%1.dat").arg(slot - 800, 3, 10, QLatin1Char('0'));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray data(int(bytes), '\0');
        // Values are stored low byte first, so 0x12AB becomes AB 12. The bound i + 1 keeps an odd
        // size from writing past the end; its last byte stays zero.
        for (int i = 0; i + 1 < data.size(); i += 2) {
            data[i] = char(value & 0xFF);
            data[i + 1] = char(value >> 8);
        }
        file.write(data);
        // The local QFile closes on return, so the data is flushed before a caller reloads the
        // slots.
        return path;
    }

    QString m_Folder;
};

TEST_F(SePaTextureServices, SlotsOutsideTheUserRangeAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 799 and 864 are the direct neighbours of the valid range and catch an off-by-one in either
    // bound.
    for (int slot : {-1, 0, 799, 864, 1279}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(w().removeUserTexture(slot), -10);
        EXPECT_EQ(w().createUserTexture(QStringLiteral("/none.jpg"), slot), -10);
        const QString path = dir.filePath(QStringLiteral("out.jpg"));
        EXPECT_EQ(w().saveTextureImage(path, slot), -10);
        // The refusal has to come before the output is opened, so not even an empty file may
        // appear.
        EXPECT_FALSE(QFile::exists(path));
    }
    // inside the range a missing file is no error
    EXPECT_EQ(w().removeUserTexture(800), 0);
    EXPECT_EQ(w().removeUserTexture(863), 0);
}

TEST_F(SePaTextureServices, SlotFilesLoadIntoTheEngineSlots)
{
    WriteSlotFile(805, 0x12AB);
    // 1000 bytes hold 500 values, which fill engine bytes 0 to 499.
    WriteSlotFile(806, 0x3400, 1000);   // not a whole texture: the rest stays zero
    testing::internal::CaptureStdout();
    w().reloadUserTextureSlots();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(MP_GetImageSlotData(805), nullptr);
    EXPECT_EQ(MP_GetImageSlotWidth(805), 1024);
    EXPECT_EQ(MP_GetImageSlotHeight(805), 1024);
    EXPECT_EQ(MP_GetImageSlotBytesPerPixel(805), 3);
    const auto* bytes = static_cast<const unsigned char*>(MP_GetImageSlotData(805));
    // The engine keeps 8 bits per channel and takes the high byte: 0x12AB loads as 0x12, and the
    // 0xAB is dropped.
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[3 * 1024 * 1024 - 1], 0x12);
    const auto* part = static_cast<const unsigned char*>(MP_GetImageSlotData(806));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part[0], 0x34);
    EXPECT_EQ(part[499], 0x34);
    EXPECT_EQ(part[500], 0);
    EXPECT_EQ(part[3 * 1024 * 1024 - 1], 0);
    EXPECT_TRUE(w().userTextureExists(806));
    EXPECT_EQ(w().removeUserTexture(806), 0);
    EXPECT_FALSE(w().userTextureExists(806));
}

TEST_F(SePaTextureServices, TheSelectorShowsUsedSlotsAndDeletesOne)
{
    const QString used = WriteSlotFile(805, 0x8000);
    testing::internal::CaptureStdout();
    w().reloadUserTextureSlots();
    CSePa_Selector selector;
    selector.RefreshThumbnails();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(selector.HasTextures());
    for (int p = 0; p < CSePa_Selector::kThumbnails; ++p) {
        // Thumbnail p stands for slot 800 + p, so the file for slot 805 may mark position 5 alone
        // as deletable and styled.
        EXPECT_EQ(selector.Thumbnail(p)->m_bDeletable, p == 5) << p;
        EXPECT_EQ(selector.Thumbnail(p)->styleSheet().isEmpty(), p != 5) << p;
    }
    CSePa_TextureDatabaseControls* db = selector.DatabaseControls();
    db->OnShowSetControls();
    EXPECT_TRUE(db->LoadCapsule()->GetObject(0)->isEnabled());
    EXPECT_TRUE(db->SaveCapsule()->GetObject(0)->isEnabled());
    EXPECT_TRUE(db->ResetCapsule()->GetObject(0)->isEnabled());

    // a position outside the grid deletes nothing
    testing::internal::CaptureStdout();
    selector.OnTextureDelete(64);
    selector.OnTextureDelete(-1);
    EXPECT_TRUE(QFile::exists(used));
    selector.OnTextureDelete(5);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(QFile::exists(used));
    // reloaded without its file: a zeroed block
    ASSERT_NE(MP_GetImageSlotData(805), nullptr);
    EXPECT_EQ(static_cast<const unsigned char*>(MP_GetImageSlotData(805))[0], 0);
    EXPECT_FALSE(selector.HasTextures());
    EXPECT_FALSE(selector.Thumbnail(5)->m_bDeletable);
    // OnShowSetControls is not called again, so the delete itself has to bring the save button up
    // to date.
    EXPECT_FALSE(db->SaveCapsule()->GetObject(0)->isEnabled());
}

TEST_F(SePaTextureServices, ResettingTheDatabaseAsksFirst)
{
    // The first and last slot are used so that a reset which misses either end of the range is
    // noticed.
    const QString first = WriteSlotFile(800, 0x1000);
    const QString last = WriteSlotFile(863, 0x1000);
    CSePa_Selector selector;
    testing::internal::CaptureStdout();
    selector.RefreshThumbnails();
    // "Nein" keeps every file
    TestSupport::CModalWatchdog watchdog;
    // The answer is set up before OnResetSet opens its question. Buttons are found by their German
    // text; if none matches, nothing is clicked and the dialog is left unanswered.
    TestSupport::AnswerNextModal([](QWidget* modal) {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Nein"))
                b->click();
    });
    selector.OnResetSet();
    EXPECT_TRUE(QFile::exists(first));
    TestSupport::AnswerNextModal([](QWidget* modal) {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Ja"))
                b->click();
    });
    selector.OnResetSet();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(last));
    EXPECT_FALSE(selector.HasTextures());
}

TEST_F(SePaTextureServices, LoadingADatabaseGoesThroughTheImportService)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString database = QFileInfo(dir.filePath(QStringLiteral("set.tdb"))).absoluteFilePath();
    // one entry, user slot 2, every byte 0x5A
    QByteArray data(4 + 64, '\0');
    data[0] = 64;
    data[4 + 2] = 1;
    data += QByteArray(3 * 1024 * 1024, char(0x5A));
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    // Closed explicitly because the import reads the file while this QFile is still in scope.
    file.close();
    CSePa_Selector selector;
    TestSupport::CModalWatchdog watchdog;
    // no texture in use: no question, straight to the file dialog
    bool asked = false;
    // Any modal other than a file dialog leaves asked false, so an unexpected question fails the
    // test. accept is protected in QFileDialog, hence the call by name.
    TestSupport::AnswerNextModal([database, &asked](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        asked = true;
        dialog->selectFile(database);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    testing::internal::CaptureStdout();
    selector.OnLoadSet();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(w().userTextureExists(802));
    EXPECT_TRUE(selector.HasTextures());
    EXPECT_TRUE(selector.Thumbnail(2)->m_bDeletable);
    ASSERT_NE(MP_GetImageSlotData(802), nullptr);
    EXPECT_EQ(static_cast<const unsigned char*>(MP_GetImageSlotData(802))[7], 0x5A);
}

TEST_F(SePaTextureServices, DialogsStartInTheProjectsFolderElseTheLastOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QLineEdit* projects = w().m_pOptionsWindow->m_pDefaultPathLineEdit[HDROptionsWindow::PATH_PROJECTS];
    const QString saved = projects->text();
    projects->clear();
    // The stored setting names a file that does not exist; the start path is expected to be its
    // folder alone.
    w().writeLastSetting(dir.filePath(QStringLiteral("brush.spb")), QStringLiteral("lastDialogPath"), true);
    EXPECT_EQ(GetDialogStartPath(nullptr), dir.path());
    // A filled projects field wins, although the last dialog path is still stored.
    projects->setText(w().getUserDataPath());
    EXPECT_EQ(GetDialogStartPath(nullptr), w().getUserDataPath());
    // The options window is shared between tests, so the field gets its old text back.
    projects->setText(saved);
}

TEST_F(SePaTextureServices, ASelectedTextureShowsTheSelectColourFrame)
{
    constexpr int kSlot = 840;
    MP_UI_AllocImageSlot(kSlot, 4, 4, 3, 1);
    auto* bytes = static_cast<unsigned char*>(MP_GetImageSlotData(kSlot));
    ASSERT_NE(bytes, nullptr);
    // One uniform grey, 4 x 4 x 3 = 48 bytes, keeps its colour at any scale, so every icon pixel
    // that differs belongs to the frame.
    for (int i = 0; i < 4 * 4 * 3; ++i)
        bytes[i] = 0x40;
    bool ok = false;
    const unsigned int select = GUI::ResolveStyleSheet(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16);
    ASSERT_TRUE(ok);
    CSePa_Thumbnail thumbnail(0);
    thumbnail.SetSize(QSize(50, 50));
    thumbnail.SetTexture(kSlot, true, true);
    const QImage icon = thumbnail.icon().pixmap(QSize(40, 40)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(40, 40));
    // small screen: two pixels of the select colour, one dark line inside
    EXPECT_EQ(icon.pixel(0, 20) & 0xFFFFFFu, select);
    EXPECT_EQ(icon.pixel(20, 1) & 0xFFFFFFu, select);
    EXPECT_EQ(icon.pixel(39, 39) & 0xFFFFFFu, select);
    EXPECT_EQ(icon.pixel(2, 20) & 0xFFFFFFu, 0x2E2E2Eu);
    EXPECT_EQ(icon.pixel(37, 37) & 0xFFFFFFu, 0x2E2E2Eu);
    EXPECT_EQ(icon.pixel(3, 20) & 0xFFFFFFu, 0x404040u);
    // not selected: no frame
    thumbnail.m_iDisplayState = CSePa_Thumbnail::eSTATE_NONE;
    thumbnail.SetTexture(kSlot, false, true);
    const QImage plain = thumbnail.icon().pixmap(QSize(40, 40)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(plain.pixel(0, 20) & 0xFFFFFFu, 0x404040u);
    MP_FreeImageSlot(kSlot);
}

} // namespace
