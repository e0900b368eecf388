// The LUT panel's stepping through the source image's folder, its size
// buttons and the style database in the real main window: image files and
// ".cube" files written here, dialogs and questions answered by the test.

#include "tests/gui/docks/presets_dock_modal.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"

#include <FreeImage.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

using DbDock = HDRPostProcessingDockWidget;

// An 8-bit w x h file of one colour in the format the extension names.
bool WriteDbImage(const QString& path, int side, BYTE r, BYTE g, BYTE b, FREE_IMAGE_FORMAT format)
{
    // The bitmap is square, side pixels each way at 24 bits, and belongs to this function until
    // FreeImage_Unload.
    FIBITMAP* bmp = FreeImage_Allocate(side, side, 24);
    if (!bmp)
        return false;
    for (int y = 0; y < side; ++y) {
        // Scan lines are padded to a 32-bit boundary, so each row's address is fetched instead of
        // being computed from 3 * side.
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < side; ++x) {
            // Pixel x starts at byte 3 * x. The FI_RGBA constants give each channel's offset,
            // because FreeImage's byte order depends on the platform.
            line[3 * x + FI_RGBA_RED] = r;
            line[3 * x + FI_RGBA_GREEN] = g;
            line[3 * x + FI_RGBA_BLUE] = b;
        }
    }
    // The result is kept so that the bitmap is freed whether or not saving worked.
    const bool ok = FreeImage_Save(format, bmp, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bmp);
    return ok;
}

// A file that cannot be opened gives an empty array, just like an empty file. Callers that compare
// contents assert first that the files were written.
QByteArray DbFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers an input dialog with text; any other window is rejected.
TestSupport::PresetModalAction DbTypeName(const QString& text, QString* proposed = nullptr)
{
    // The text is captured by value, but proposed is a plain pointer, so its string must outlive
    // the returned action.
    return [text, proposed](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) {
            // Closing an unexpected dialog ends its modal loop, so a wrong order of windows shows
            // up as a failed expectation and not as a hang. A widget that is not a QDialog is left
            // alone.
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        // Read before setTextValue, which would replace the dialog's own proposal.
        if (proposed)
            *proposed = dialog->textValue();
        dialog->setTextValue(text);
        dialog->accept();
    };
}

// Clicks the message box button with that text and keeps the box's title.
TestSupport::PresetModalAction DbClick(const QString& text, QStringList* titles = nullptr)
{
    return [text, titles](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        // The title is added before a button is looked for, so the list counts the boxes met even
        // where no button matches. Several actions may share one list.
        if (titles)
            *titles << box->windowTitle();
        // The comparison is exact and uses the text shown, so a translated button has to be asked
        // for by its translation.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) {
                b->click();
                return;
            }
        // Without a matching button the box is still closed, so the code waiting on it can go on.
        box->reject();
    };
}

// The fixture works on the dock of an existing main window instead of building one. Whatever a
// test changes there would stay for the next, so SetUp records the user data path, the button
// states and the safety box, and TearDown puts them back.
class PostProcessingLUTDatabase : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        DbDock& d = dock();
        d.clearLUT();
        // The old path has to be read before the next line points the dock at the temporary
        // folder. From then on its settings and styles stay out of the user's own data.
        m_SavedUser = d.userDataPath();
        d.setUserDataPath(m_Dir.path() + QLatin1Char('/'));
        // Size buttons first, then type buttons. m_SavedChecks is filled in the same order, and
        // TearDown pairs the two by index.
        m_Buttons = {d.m_pLUTSize17Button, d.m_pLUTSize25Button, d.m_pLUTSize32Button, d.m_pLUTSize64Button,
                     d.m_pLUTType1Button,  d.m_pLUTType2Button,  d.m_pLUTType3Button};
        for (GUI::CPushButton* b : m_Buttons)
            m_SavedChecks.push_back(b->isChecked());
        m_Safety = w().m_pOptionsWindow ? w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox : nullptr;
        ASSERT_NE(m_Safety, nullptr);
        m_SavedSafety = m_Safety->isChecked();
        // The folder has to exist before it is set and listed, so each test starts with an empty
        // but valid style database.
        QDir().mkpath(styles());
        d.setLUTDatabasePath(styles());
        d.fillLUTComboBox();
    }
    void TearDown() override
    {
        DbDock& d = dock();
        d.clearLUT();
        // The path goes back before the combo box is refilled, so the list is rebuilt from the
        // user's setting and not from the temporary folder.
        d.setUserDataPath(m_SavedUser);
        d.fillLUTComboBox();
        // setChecked does not emit clicked(), so restoring the states does not run handlers tied
        // to a click.
        for (size_t i = 0; i < m_Buttons.size(); ++i)
            m_Buttons[i]->setChecked(m_SavedChecks[i]);
        m_Safety->setChecked(m_SavedSafety);
    }
    DbDock& dock() { return *w().m_pPostProcessingDockWidget; }
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // Ends in a slash, so file names can be appended directly and the result can be compared with
    // getLUTDatabasePath().
    QString styles() const { return m_Dir.filePath(QStringLiteral("styles")) + QLatin1Char('/'); }
    QStringList StyleEntries()
    {
        QStringList out;
        // The first two combo box items are not styles. Style n of this list is therefore item n +
        // 2 of the box.
        for (int i = 2; i < dock().m_pLUTComboBox->count(); ++i)
            out << dock().m_pLUTComboBox->itemText(i);
        return out;
    }
    // A 17-point LUT of one value with the given title.
    void HoldLUT(float fill)
    {
        DbDock& d = dock();
        // The fields are set directly, with no image or file behind them. The size comes first, as
        // 17 points per axis with three channels mean 17 * 17 * 17 * 3 = 14739 floats to fill.
        d.m_iLUTSize = 17;
        d.m_sLUTTitle = QStringLiteral("held");
        std::fill(d.m_fLUT, d.m_fLUT + 17 * 17 * 17 * 3, fill);
        d.updateLUTArea();
    }

    // Deleted with the fixture object, which googletest creates anew for each test, so no files
    // carry over.
    QTemporaryDir m_Dir;
    QString m_SavedUser;
    std::vector<GUI::CPushButton*> m_Buttons;
    std::vector<bool> m_SavedChecks;
    QCheckBox* m_Safety = nullptr;
    bool m_SavedSafety = true;
};

// ---- stepping ----

TEST_F(PostProcessingLUTDatabase, SteppingWrapsInCodeOrderAndFindsAMissingSourceAtTheStart)
{
    DbDock& d = dock();
    const QString folder = path(QStringLiteral("shots"));
    // This makes a folder called sub.jpg. It and notes.txt must both be passed over when stepping,
    // one for being no file, the other for its extension.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub.jpg")));
    // In code order IMG_1.JPG comes before IMG_10.jpg, as '.' (46) is less than '0' (48), and
    // IMG_2.jpg is last. A numeric order would put 2 before 10, and the steps below would then
    // land on other files.
    const QString one = folder + QStringLiteral("/IMG_1.JPG");
    const QString ten = folder + QStringLiteral("/IMG_10.jpg");
    const QString two = folder + QStringLiteral("/IMG_2.jpg");
    ASSERT_TRUE(WriteDbImage(one, 24, 200, 40, 40, FIF_JPEG));
    ASSERT_TRUE(WriteDbImage(ten, 24, 40, 200, 40, FIF_JPEG));
    // PNG data under a .jpg name: a file whose content differs from its extension must still serve
    // as a source.
    ASSERT_TRUE(WriteDbImage(two, 24, 40, 40, 200, FIF_PNG));
    QFile notes(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    d.createLUTFromImage(two, true);
    ASSERT_EQ(d.m_sLUTImagePath, two);
    // Adjustments stay through every rebuild.
    d.m_pLUTIntensitySlider->setValue(37);
    // The value is read back from the slider, so the later comparisons hold even if it does not
    // keep exactly 37.
    const int intensity = d.m_pLUTIntensitySlider->value();

    // The source is the last of three images, so next wraps to the first. Previous then wraps back
    // to the last, and once more gives IMG_10.
    d.m_pLUTNextImageButton->click();
    EXPECT_EQ(d.m_sLUTImagePath, one);
    d.m_pLUTPrevImageButton->click();
    EXPECT_EQ(d.m_sLUTImagePath, two);
    d.m_pLUTPrevImageButton->click();
    EXPECT_EQ(d.m_sLUTImagePath, ten);
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("IMG_10"));
    EXPECT_EQ(d.m_pLUTIntensitySlider->value(), intensity);

    // The source is gone: next takes index 1, previous the last.
    ASSERT_TRUE(QFile::remove(ten));
    // The folder now holds IMG_1 and IMG_2, and the source is in neither place. A missing source
    // counts as index 0, so +1 gives index 1, which is IMG_2.
    d.lutLoadIndexAddImage(1);
    EXPECT_EQ(d.m_sLUTImagePath, two);
    ASSERT_TRUE(QFile::remove(two));
    // Names a missing file again. One image is left, so stepping back from index 0 wraps to the
    // last entry, which is IMG_1.
    d.m_sLUTImagePath = ten;
    d.lutLoadIndexAddImage(-1);
    EXPECT_EQ(d.m_sLUTImagePath, one);
    EXPECT_EQ(d.m_pLUTIntensitySlider->value(), intensity);
}

TEST_F(PostProcessingLUTDatabase, OnlyAChangedSizeRebuildsFromTheSameImage)
{
    DbDock& d = dock();
    const QString image = path(QStringLiteral("look.png"));
    ASSERT_TRUE(WriteDbImage(image, 24, 180, 90, 30, FIF_PNG));
    // A second image in the same folder. If a size change stepped on instead of rebuilding, the
    // source path would move to this one.
    ASSERT_TRUE(WriteDbImage(path(QStringLiteral("other.png")), 24, 30, 90, 180, FIF_PNG));
    // The buttons are set without a click, so the LUT is built at 17 points whatever sizes were
    // checked before.
    d.m_pLUTSize17Button->setChecked(true);
    for (GUI::CPushButton* b : {d.m_pLUTSize25Button, d.m_pLUTSize32Button, d.m_pLUTSize64Button})
        b->setChecked(false);
    d.createLUTFromImage(image, true);
    ASSERT_EQ(d.getLUTSize(), 17);
    d.m_fLUT[0] = -5.0f; // a rebuild would overwrite this

    // A click would normally uncheck a checked button. Here it must end up checked, and the marker
    // in m_fLUT[0] must survive.
    d.m_pLUTSize17Button->click();
    EXPECT_TRUE(d.m_pLUTSize17Button->isChecked());
    EXPECT_EQ(d.m_fLUT[0], -5.0f);

    d.m_pLUTSize32Button->click();
    EXPECT_EQ(d.getLUTSize(), 32);
    EXPECT_EQ(d.m_sLUTImagePath, image);
    EXPECT_NE(d.m_fLUT[0], -5.0f);
    EXPECT_FALSE(d.m_pLUTSize17Button->isChecked());
    EXPECT_TRUE(d.m_pLUTSize32Button->isChecked());

    // The rebuild at 32 points overwrote the marker, so it is set again for the type button.
    d.m_fLUT[0] = -5.0f;
    d.m_pLUTType1Button->click();
    EXPECT_EQ(d.m_sLUTImagePath, image);
    EXPECT_NE(d.m_fLUT[0], -5.0f);
    // The sum is 1 only if exactly one type is checked; none or two would fail.
    EXPECT_EQ(int(d.m_pLUTType1Button->isChecked()) + int(d.m_pLUTType2Button->isChecked()) +
                  int(d.m_pLUTType3Button->isChecked()),
              1);
}

// ---- style database ----

TEST_F(PostProcessingLUTDatabase, AddingSavesTheAdjustedLutAndSelectsItWithoutAReload)
{
    DbDock& d = dock();
    HoldLUT(0.5f);
    // Moves an adjustment off its old value so that the adjusted table differs from the held one.
    // Otherwise the test could not tell which of the two was saved.
    d.m_pLUTIntensitySlider->setValueRel(0.2f);
    QString proposed;
    {
        // The answers are installed before the click, because the click does not return until the
        // dialogs are closed. The block ends their lifetime before the next set is installed.
        const auto answers = TestSupport::AnswerPresetModals({DbTypeName(QStringLiteral("Foo"), &proposed)});
        d.m_pLUTAddDatabaseButton->click();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(proposed, QStringLiteral("held"));
    const QString file = styles() + QStringLiteral("Foo.cube");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(d.m_pLUTComboBox->currentText(), QStringLiteral("Foo"));
    EXPECT_EQ(d.m_sLUTTitle, QStringLiteral("held")); // not reloaded
    EXPECT_FALSE(std::equal(d.m_fLUT, d.m_fLUT + 17 * 17 * 17 * 3, d.m_fLUTCalc)); // adjustments applied
    const QString reference = path(QStringLiteral("reference.cube"));
    // The same writer saves the adjusted table outside the style folder. Equal bytes show that the
    // button stored m_fLUTCalc and not m_fLUT.
    ASSERT_TRUE(d.SaveLUTToFile(reference, d.m_fLUTCalc));
    EXPECT_EQ(DbFileBytes(file), DbFileBytes(reference));

    // Replacing asks; "Nein" keeps the file.
    const QByteArray before = DbFileBytes(file);
    // With another intensity an overwrite would change the file's bytes, so the comparison below
    // can notice one.
    d.m_pLUTIntensitySlider->setValueRel(0.9f);
    QStringList titles;
    {
        const auto answers = TestSupport::AnswerPresetModals(
            {DbTypeName(QStringLiteral("Foo")), DbClick(QStringLiteral("Nein"), &titles)});
        d.m_pLUTAddDatabaseButton->click();
        EXPECT_EQ(answers->iAnswered, 2);
    }
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(DbFileBytes(file), before);
    EXPECT_EQ(StyleEntries(), QStringList{QStringLiteral("Foo")});
}

// A fresh install: the style folder and its missing parents are made on the
// first save; a folder that cannot be made (a file stands in its way) is
// reported before a name is asked for, and nothing is written.
TEST_F(PostProcessingLUTDatabase, TheFirstSaveMakesTheFolderOrSaysWhyItCannot)
{
    DbDock& d = dock();
    HoldLUT(0.5f);
    // A plain file used as a parent folder makes creating blocker/Lut fail.
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct SCase
    {
        const char* folder;
        bool made;
    };
    const SCase cases[] = {
        {"fresh/ProjectData/Lut/", true},
        {"blocker/Lut/", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = path(QString::fromLatin1(c.folder));
        d.setLUTDatabasePath(folder);
        d.fillLUTComboBox();
        QStringList titles;
        // One answer is given per case. If the blocked case asked for a name first, DbClick would
        // reject that dialog and titles would stay empty, failing the count of 1 below.
        const auto answers = TestSupport::AnswerPresetModals(
            {c.made ? DbTypeName(QStringLiteral("First")) : DbClick(QStringLiteral("Ok"), &titles)});
        d.m_pLUTAddDatabaseButton->click();
        EXPECT_EQ(answers->iAnswered, 1);
        EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("First.cube")), c.made);
        EXPECT_EQ(titles.size(), c.made ? 0 : 1);
        if (c.made)
            EXPECT_EQ(StyleEntries(), QStringList{QStringLiteral("First")});
    }
}

TEST_F(PostProcessingLUTDatabase, HostileNamesAreRefusedAndTouchNothing)
{
    DbDock& d = dock();
    HoldLUT(0.25f);
    // An empty name, steps to the parent, both kinds of separator, a leading dot and a control
    // character. The escape \x01 ends before the z, as z is no hex digit.
    const QString names[] = {QString(),          QStringLiteral("../x"), QStringLiteral("a/b"),
                             QStringLiteral("a\\b"), QStringLiteral(".hidden"), QStringLiteral("a\x01z"),
                             QStringLiteral("..")};
    for (const QString& name : names) {
        EXPECT_FALSE(IsSafeDatabaseName(name)) << name.toStdString();
        QStringList titles;
        // Each name is typed in and then answered by one message box, hence two answers and one
        // title.
        const auto answers =
            TestSupport::AnswerPresetModals({DbTypeName(name), DbClick(QStringLiteral("Ok"), &titles)});
        d.m_pLUTAddDatabaseButton->click();
        EXPECT_EQ(answers->iAnswered, 2) << name.toStdString();
        EXPECT_EQ(titles.size(), 1) << name.toStdString();
    }
    // Hidden entries are listed too, otherwise a file such as .hidden.cube would go unnoticed.
    EXPECT_TRUE(QDir(styles()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // From the style folder, "../x" would land here as x.cube. Just the .cube names are checked,
    // since this folder rightly holds the styles folder.
    const QStringList outside = QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& n : outside)
        EXPECT_FALSE(n.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive)) << n.toStdString();
    EXPECT_TRUE(IsSafeDatabaseName(QStringLiteral("My style 2.0")));

    // A write that fails is reported.
    ASSERT_TRUE(QDir().mkpath(styles() + QStringLiteral("Busy.cube")));
    QStringList titles;
    // A folder named Busy.cube exists, so the replace question comes first. After "Ja" the write
    // fails, because a folder cannot be opened as a file, and the last box reports it. Both boxes
    // add a title.
    const auto answers = TestSupport::AnswerPresetModals({DbTypeName(QStringLiteral("Busy")),
                                                          DbClick(QStringLiteral("Ja"), &titles),
                                                          DbClick(QStringLiteral("Ok"), &titles)});
    d.m_pLUTAddDatabaseButton->click();
    EXPECT_EQ(answers->iAnswered, 3);
    EXPECT_EQ(titles.size(), 2);
    EXPECT_TRUE(QFileInfo(styles() + QStringLiteral("Busy.cube")).isDir());
}

TEST_F(PostProcessingLUTDatabase, DeletingRemovesTheEntrysRealFileAndKeepsTheLut)
{
    DbDock& d = dock();
    // X.CUBE and x.cube differ only in case, so they are two files only on a case-sensitive file
    // system.
    for (const char* name : {"X.CUBE", "x.cube", "keep.cube"}) {
        QFile f(styles() + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
    }
    d.fillLUTComboBox();
    // Code order again: 'X' is 88, 'k' 107 and 'x' 120. The extension is cut off in either case.
    ASSERT_EQ(StyleEntries(), (QStringList{QStringLiteral("X"), QStringLiteral("keep"), QStringLiteral("x")}));
    HoldLUT(0.75f);
    m_Safety->setChecked(false);

    // Item 0 asks nothing and deletes nothing.
    {
        // An empty list of answers still counts windows, so 0 shows that none was opened.
        const auto none = TestSupport::AnswerPresetModals({});
        d.m_pLUTDelDatabaseButton->click();
        EXPECT_EQ(none->iAnswered, 0);
    }
    EXPECT_EQ(StyleEntries().size(), 3);

    // Item 2 is the first style, X. The style files have size 2 while the held LUT has 17 points,
    // so the size and value checked below would change if a style were loaded along the way.
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 2, true);
    d.m_pLUTDelDatabaseButton->setEnabled(true);
    d.lutDelDatabaseButtonClicked();
    EXPECT_FALSE(QFileInfo::exists(styles() + QStringLiteral("X.CUBE")));
    EXPECT_TRUE(QFileInfo::exists(styles() + QStringLiteral("x.cube")));
    EXPECT_EQ(StyleEntries(), (QStringList{QStringLiteral("keep"), QStringLiteral("x")}));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    EXPECT_EQ(d.getLUTSize(), 17);
    EXPECT_EQ(d.m_fLUT[0], 0.75f);

    // With the safety questions on, "Nein" keeps the style.
    m_Safety->setChecked(true);
    // With X gone, item 2 is keep and item 3 is x.
    GUI::SetCurrentIndex(d.m_pLUTComboBox, 3, true);
    const auto answers = TestSupport::AnswerPresetModals({DbClick(QStringLiteral("Nein"))});
    d.lutDelDatabaseButtonClicked();
    EXPECT_EQ(answers->iAnswered, 1);
    EXPECT_TRUE(QFileInfo::exists(styles() + QStringLiteral("x.cube")));
}

TEST_F(PostProcessingLUTDatabase, AnUnusableFolderSettingGivesTheDefaultFolder)
{
    DbDock& d = dock();
    const QString file = path(QStringLiteral("plain.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString ini = path(QStringLiteral("lutdatabasepath.ini"));
    for (const QString& value : {QString(), QStringLiteral("relative/styles"), file}) {
        {
            // The inner scope matters: QSettings writes to disk at the latest in its destructor,
            // and the dock has to find the value in the file.
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("LUTDatabasePath"), value);
        }
        EXPECT_EQ(d.getLUTDatabasePath(), d.getDefaultLUTDatabasePath()) << value.toStdString();
    }
    // A valid folder is accepted after the bad values, so falling back to the default does not
    // stick.
    d.setLUTDatabasePath(styles());
    EXPECT_EQ(d.getLUTDatabasePath(), styles());
}

TEST_F(PostProcessingLUTDatabase, TheFolderChoiceAsksFirstOnlyAwayFromTheDefault)
{
    DbDock& d = dock();
    // SetUp does not record this box, so the test keeps its state and restores it at the end.
    QCheckBox* info = w().m_pOptionsWindow->m_pAutoInfoBoxCheckBox;
    const bool savedInfo = info->isChecked();
    info->setChecked(true);
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    // The files are empty, so the count of 3 in the message rests on names alone, with the
    // extension matched in any case.
    for (const char* name : {"b.cube", "A.cube", "a.CUBE"}) {
        QFile f(other + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    HoldLUT(0.5f);
    // DbClick compares the shown text, so the button names go through the same translation context
    // as the question box.
    const auto context = [](const char* s) { return QCoreApplication::translate("CExposureSeries", s); };
    QStringList titles;
    QString caption, text;
    {
        // Three windows in a fixed order: the question, asked because SetUp's folder is not the
        // default, then the folder dialog, then the message with the count.
        const auto answers = TestSupport::AnswerPresetModals(
            {DbClick(context("Ordner festlegen"), &titles),
             [&](QWidget* modal) {
                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 caption = dialog->windowTitle();
                 dialog->selectFile(other);
                 // accept is protected in QFileDialog, so it is invoked by name. The direct
                 // connection runs it before the action returns.
                 QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
             },
             TestSupport::ReadPresetMessage(&text)});
        d.m_pLUTSetDatabaseFolderButton->click();
        EXPECT_EQ(answers->iAnswered, 3);
    }
    EXPECT_EQ(titles, QStringList{context("LUT Databank Ordner festlegen")});
    EXPECT_EQ(caption, QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT Datenbank-Pfad auswählen"));
    EXPECT_EQ(text, QCoreApplication::translate("HDRPostProcessingDockWidget",
                                                "Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien "
                                                "(.cube) importiert.")
                        .arg(3));
    // The chosen path had no trailing slash; the stored one does.
    EXPECT_EQ(d.getLUTDatabasePath(), other + QLatin1Char('/'));
    EXPECT_EQ(StyleEntries(), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    // The LUT in use stays.
    EXPECT_EQ(d.m_fLUT[0], 0.5f);
    EXPECT_EQ(d.getLUTSize(), 17);

    // "Abbrechen" changes nothing; "Standardordner" stores the default.
    {
        const auto answers = TestSupport::AnswerPresetModals({DbClick(context("Abbrechen"))});
        d.lutSetDatabaseFolderButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(d.getLUTDatabasePath(), other + QLatin1Char('/'));
    // With the info box off no message follows, so the question is the single window to answer.
    info->setChecked(false);
    {
        const auto answers = TestSupport::AnswerPresetModals({DbClick(context("Standardordner"))});
        d.lutSetDatabaseFolderButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(d.getLUTDatabasePath(), d.getDefaultLUTDatabasePath());

    // At the default the dialog opens at once; cancelled, nothing changes.
    {
        const auto answers = TestSupport::AnswerPresetModals({[&](QWidget* modal) {
            // The caption is cleared if another kind of window appears, so the text left from the
            // first dialog cannot satisfy the check below.
            caption = qobject_cast<QFileDialog*>(modal) ? modal->windowTitle() : QString();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }});
        d.lutSetDatabaseFolderButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(caption, QCoreApplication::translate("HDRPostProcessingDockWidget", "LUT Datenbank-Pfad auswählen"));
    EXPECT_EQ(d.getLUTDatabasePath(), d.getDefaultLUTDatabasePath());
    info->setChecked(savedInfo);
}

} // namespace
