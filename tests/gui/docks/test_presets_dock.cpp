// The presets dock and its tiles on preset INI files in a temporary program
// folder and home: buttons by preset source, the favourites file, hostile
// preset and favourites files, category and search filters, sizes by screen
// class, the preview ticks and the refresh, with a recording window in place
// of the main window.

#include "tests/gui/docks/presets_dock_fixture.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "model/exposure_series.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QMainWindow>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <vector>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitPresetIconTheme()
{
    Q_INIT_RESOURCE(silk);
}

namespace {

using PresetsDock = TestSupport::CPresetsDockTest;

// Asks for isHidden() and not for isVisible(), because the children of a window that is not on
// screen are never visible, even when nobody hid them. A null button counts as not shown, which
// covers tiles built without it.
bool PresetsDockShown(const QPushButton* button)
{
    return button && !button->isHidden();
}

TEST_F(PresetsDock, ButtonsFollowTheSourceOfThePreset)
{
    struct SCase
    {
        const char* file;
        bool editable;
        bool user;
    };
    // All four files go into the user folder, so the folder cannot explain the differences. What
    // varies is the editable flag given by the caller and the file name, whose marker has to match
    // in case.
    const SCase cases[] = {
        {"tarvopp_v3_system.ini", false, false},
        {"addon_look.ini", true, false},
        {"tarvopp_vu_000001.ini", true, true},
        {"tarvopp_VU_000002.ini", true, false},   // the marker in capitals is no user preset
    };
    // The dock is built before the files are written, so it finds none of them itself and each
    // tile comes from the call below.
    MakeDock();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = WritePreset(UserFolder() + QLatin1String(c.file), QStringLiteral("N"),
                                         QStringLiteral("natural"));
        HDRPresetGroupBox* t = dock().addPresetGroupBox(path, c.editable);
        EXPECT_FALSE(t->m_bLoadFailed);
        EXPECT_EQ(t->m_bUserPreset, c.user);
        EXPECT_TRUE(PresetsDockShown(t->m_pFavouriteButton));
        EXPECT_TRUE(PresetsDockShown(t->m_pCopyButton));
        EXPECT_TRUE(PresetsDockShown(t->m_pResetButton));
        // A freshly loaded tile has no change to take back.
        EXPECT_FALSE(t->m_pResetButton->isEnabled());
        // These four buttons exist only in editable tiles and are null otherwise, so check the
        // pointer before use. Being built is not being shown: the add-on tile owns all four and
        // keeps them hidden.
        for (QPushButton* b : {t->m_pSaveButton, t->m_pRenameButton, t->m_pDeleteButton, t->m_pSearchTagButton}) {
            EXPECT_EQ(b != nullptr, c.editable);
            EXPECT_EQ(PresetsDockShown(b), c.user);
        }
    }
}

TEST_F(PresetsDock, SizesFollowTheScreenClass)
{
    struct SCase
    {
        int screenW, screenH;
        QSize label, button;
        int filterWidth, dockWidth;
    };
    // The width decides the class: the first two screens are lower than the third and still get
    // larger tiles. The dock is two filter buttons plus 30 wide, as in 2 * 251 + 30 = 532 and 2 *
    // 166 + 30 = 362.
    const SCase cases[] = {
        {3264, 1000, {460, 347}, {18, 26}, 251, 532},
        {2176, 1000, {360, 272}, {18, 18}, 201, 432},
        {1920, 1080, {290, 220}, {18, 18}, 166, 362},
    };
    System(QStringLiteral("a"), QStringLiteral("natural"));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.screenW);
        // The screen has to be set before the dock is made, so each case builds a dock of its own.
        MP_InitSettings(1, c.screenW, c.screenH);
        MakeDock();
        HDRPresetGroupBox* t = tile(0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_pPreviewLabel->size(), c.label);
        EXPECT_EQ(t->m_pPreviewLabel->m_iFrameWidth, 3);
        EXPECT_TRUE(t->m_pPreviewLabel->m_bKeepHighlight);
        EXPECT_EQ(t->m_pCopyButton->maximumSize(), c.button);
        EXPECT_EQ(dock().m_vFilterButtons[0]->width(), c.filterWidth);
        // The last filter button is as wide as two others and 2 more, which is 504 on the largest
        // screen.
        EXPECT_EQ(dock().m_vFilterButtons[10]->width(), 2 * c.filterWidth + 2);
        // Window and dock are both shown before the width is read, so that the layout has been
        // applied. The window is hidden again before the next case replaces the dock.
        m_pWindow->show();
        dock().show();
        EXPECT_EQ(dock().width(), c.dockWidth);
        m_pWindow->hide();
    }
}

TEST_F(PresetsDock, TheIconThemeHoldsTheDockIcons)
{
    // Registers the resource first; until then the ":/icons" paths below may lead nowhere.
    InitPresetIconTheme();
    for (const char* name : {"PresetFavourite", "PresetFavouriteUnselected", "PresetCopy", "PresetToDefault",
                             "PresetSave", "PresetEdit", "PresetDelete", "PresetSearchTag", "Gallery", "HDRBrowser",
                             "PresetCombiner", "ShopPage", "AddonItem", "AddonItemPart"}) {
        const QString file = QStringLiteral(":/icons/silk/16x16/%1.png").arg(QLatin1String(name));
        const QImage image(file);
        // A picture that is missing or cannot be decoded has size 0 x 0, so this one check covers
        // presence and size.
        EXPECT_EQ(image.size(), QSize(16, 16)) << name;
    }
}

TEST_F(PresetsDock, SourcesAreReadFromTheirFoldersInNameOrder)
{
    // Written in the order b, a so that the sorted result cannot come from the order of creation.
    System(QStringLiteral("b"), QStringLiteral("natural"));
    System(QStringLiteral("a"), QStringLiteral("color"));
    User(2, QStringLiteral("user"));
    // This name lacks the prefix of the system presets. Four files are on disk and only three
    // become tiles.
    WritePreset(SystemFolder() + QStringLiteral("other.ini"), QStringLiteral("x"), QStringLiteral("color"));
    MakeDock();
    ASSERT_EQ(dock().presetCount(), 3);
    // System presets come first, sorted by name, and user presets follow. The tile indexes in the
    // other tests rely on this order.
    EXPECT_EQ(QFileInfo(tile(0)->m_pPostProcessing->GetFileName()).fileName(), QStringLiteral("tarvopp_v3_a.ini"));
    EXPECT_EQ(QFileInfo(tile(1)->m_pPostProcessing->GetFileName()).fileName(), QStringLiteral("tarvopp_v3_b.ini"));
    EXPECT_TRUE(tile(2)->m_bUserPreset);
    EXPECT_EQ(tile(0)->m_pSaveButton, nullptr);   // system tiles are not editable
    EXPECT_NE(tile(2)->m_pSaveButton, nullptr);
    EXPECT_EQ(g_pPresetsDock, &dock());
    // The timer repeats, but building the dock does not start it; a refresh does.
    EXPECT_TRUE(dock().previewTimer()->isSingleShot() == false);
    EXPECT_FALSE(dock().previewTimer()->isActive());
}

TEST_F(PresetsDock, HostilePresetFilesBecomeLoadFailedTilesThatAreNeverShown)
{
    System(QStringLiteral("good"), QStringLiteral("natural"), QStringLiteral("Wald"));
    // The link leads to a preset written like any other, so it is the link itself that makes the
    // tile fail, not the content behind it.
    const QString target = WritePreset(m_App.path() + QStringLiteral("/elsewhere.ini"), QStringLiteral("L"),
                                       QStringLiteral("natural"));
    ASSERT_TRUE(QFile::link(target, SystemFolder() + QStringLiteral("tarvopp_v3_link.ini")));
    const QString fifo = m_App.path() + QStringLiteral("/fifo");
    // Opening a pipe for reading waits until somebody writes to it. A loader that tried would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, SystemFolder() + QStringLiteral("tarvopp_v3_fifo.ini")));
    // The length is given because the text holds zero bytes, at which a plain string would end: 27
    // readable characters and 3 binary ones. Section and category before them are well formed, so
    // reading just the start is not enough to reject the file.
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_binary.ini"),
               QByteArray("[General]\nCategory=natural\n\0\0\x01", 30));
    {
        // The block closes the file before the dock looks at it. Growing it by resize() gives 65
        // MiB without writing that much data.
        QFile big(SystemFolder() + QStringLiteral("tarvopp_v3_huge.ini"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(65LL << 20));   // sparse, above the preset limit
    }
    // A folder may carry a preset's name too. Whether it is listed is left open, which is why the
    // count of failures below is only a lower bound.
    QDir(SystemFolder()).mkpath(QStringLiteral("tarvopp_v3_folder.ini"));
    MakeDock();
    int failed = 0, good = 0;
    for (int i = 0; i < dock().presetCount(); ++i) {
        // A tile whose file failed to load still has its postprocessing object and file name, so
        // both can be used without a check.
        SCOPED_TRACE(tile(i)->m_pPostProcessing->GetFileName().toStdString());
        const bool isGood = tile(i)->m_pPostProcessing->GetFileName().endsWith(QLatin1String("good.ini"));
        EXPECT_EQ(tile(i)->m_bLoadFailed, !isGood);
        (isGood ? good : failed) += 1;
    }
    EXPECT_EQ(good, 1);
    EXPECT_GE(failed, 3);   // link, binary, huge (a link to a pipe is not even listed)
    dock().setAllVisibleStates();
    for (int i = 0; i < dock().presetCount(); ++i)
        EXPECT_EQ(tile(i)->m_bVisible, !tile(i)->m_bLoadFailed);
    // Failed tiles are left out of the counts, so the one good preset is all that the captions
    // show.
    EXPECT_EQ(dock().m_vFilterButtons[2]->text(), QStringLiteral("Natürlich: 1"));
    EXPECT_EQ(dock().m_vFilterButtons[0]->text(), QStringLiteral("Alle: 1"));
}

// ---- Favourites ----------------------------------------------------------------------

TEST_F(PresetsDock, FavouritesAreMarkedOnceAndUnmarkingTheLastLeavesAnEmptyFile)
{
    const QString a = UserFolder() + QStringLiteral("a.ini");
    const QString b = UserFolder() + QStringLiteral("b.ini");
    // The favourites functions are static and work on the file alone, so this test needs no dock.
    // A missing file simply means that nothing is marked.
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(a));   // no file yet
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, a));
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, b));
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, a));
    QFile file(FavouritesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One path per line in UTF-8. Marking the first path a second time neither repeats it nor
    // moves it to the end.
    EXPECT_EQ(file.readAll(), (a + QLatin1Char('\n') + b + QLatin1Char('\n')).toUtf8());
    file.close();
    // Linux paths: another case is another file
    const QString upper = UserFolder() + QStringLiteral("A.ini");
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(upper));
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(a));
    // Unmarking a path that is not in the list counts as success and leaves the similar entry
    // alone.
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(false, upper));
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(a));
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(false, a));
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(false, b));
    EXPECT_TRUE(QFileInfo::exists(FavouritesFile()));
    // The file stays behind with no content, so an empty favourites file is a normal state and not
    // an error.
    EXPECT_EQ(QFileInfo(FavouritesFile()).size(), 0);
}

TEST_F(PresetsDock, HostileFavouritesFilesReadWithoutHarmAndAreRewritten)
{
    const QString path = UserFolder() + QStringLiteral("tarvopp_vu_000001.ini");
    struct SCase
    {
        const char* name;
        QByteArray content;
        bool holdsPath;
    };
    // A single line of 2 MiB. The path on the next line still has to be found, so a long line may
    // not end the reading.
    const QByteArray longLine(2 << 20, 'x');
    // An entry counts only when the whole line equals the path. In the binary case three stray
    // bytes stand in front of it on the same line, so it does not match, while a missing final
    // line end does no harm.
    const SCase cases[] = {
        {"windows line ends", ("/other.ini\r\n" + path + "\r\n").toUtf8(), true},
        {"unix line ends", (path + "\n").toUtf8(), true},
        {"no final line end", path.toUtf8(), true},
        {"binary", QByteArray("\0\x01\x02", 3) + path.toUtf8() + "\n", false},
        {"very long line", longLine + "\n" + path.toUtf8() + "\n", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own file, since the update further down has rewritten the one
        // before.
        QFile::remove(FavouritesFile());
        WriteBytes(FavouritesFile(), c.content);
        EXPECT_EQ(HDRPresetGroupBox::isFavourite(path), c.holdsPath);
        ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, UserFolder() + QStringLiteral("new.ini")));
        EXPECT_TRUE(HDRPresetGroupBox::isFavourite(UserFolder() + QStringLiteral("new.ini")));
        // Adding a path must carry over what was readable before: an entry found earlier is still
        // there, and one that was not has not appeared.
        EXPECT_EQ(HDRPresetGroupBox::isFavourite(path), c.holdsPath);
        QFile file(FavouritesFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Windows line ends are accepted when reading but not written back, so the first update
        // turns the file into bare \n.
        EXPECT_FALSE(file.readAll().contains('\r'));
    }
    // oversized and a link to a pipe: read as empty, never opened
    QFile::remove(FavouritesFile());
    {
        QFile big(FavouritesFile());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The wanted path stands in the very first line. That it is not found shows that the file
        // was refused as a whole and not merely cut off at some size.
        big.write((path + QLatin1Char('\n')).toUtf8());
        ASSERT_TRUE(big.resize(64LL << 20));
    }
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(path));
    QFile::remove(FavouritesFile());
    const QString fifo = m_Home.path() + QStringLiteral("/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, FavouritesFile()));
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(path));
    EXPECT_FALSE(HDRPresetGroupBox::updateFavourites(true, path));   // no write into a pipe
    // The link is still in place, so the refused update did not replace it with a regular file
    // either.
    EXPECT_TRUE(QFileInfo(FavouritesFile()).isSymLink());
    QFile::remove(FavouritesFile());
}

TEST_F(PresetsDock, FavouritesAreReplacedAsAWholeAndAFailedWriteKeepsTheMarks)
{
    const QString a = UserFolder() + QStringLiteral("a.ini");
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, a));
    struct stat before = {};
    // The inode number tells files apart, so it shows whether the same file was written again or
    // another one took its place.
    ASSERT_EQ(::stat(QFile::encodeName(FavouritesFile()).constData(), &before), 0);
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, UserFolder() + QStringLiteral("b.ini")));
    struct stat after = {};
    ASSERT_EQ(::stat(QFile::encodeName(FavouritesFile()).constData(), &after), 0);
    // a new file renamed over the old one, never the old one truncated
    EXPECT_NE(before.st_ino, after.st_ino);

    // a folder where the file should be: nothing written, nothing broken
    QFile::remove(FavouritesFile());
    // A folder now has the name of the favourites file. The update has to report failure and must
    // not clear the folder away to make room.
    QDir(UserFolder()).mkpath(QStringLiteral("favourites.ini"));
    EXPECT_FALSE(HDRPresetGroupBox::updateFavourites(true, a));
    EXPECT_TRUE(QFileInfo(FavouritesFile()).isDir());
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(a));
    // The folder goes first, so that the last check fails because of its path and not because of
    // the folder. A path with a line break would be read back as two entries.
    QDir(FavouritesFile()).removeRecursively();
    EXPECT_FALSE(HDRPresetGroupBox::updateFavourites(true, QStringLiteral("/x\nline.ini")));   // one path per line
}

TEST_F(PresetsDock, TheFavouritesButtonIsEnabledByTheFirstLoadableFavourite)
{
    System(QStringLiteral("a"), QStringLiteral("natural"));
    // Marked as a favourite but unreadable, so the file lists one favourite while the dock has
    // none to show, and the button stays disabled.
    const QString broken = SystemFolder() + QStringLiteral("tarvopp_v3_broken.ini");
    WriteBytes(broken, QByteArray("\0\0\0", 3));
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, broken));   // a favourite that cannot load
    MakeDock();
    _QPushButton* favourites = dock().m_vFilterButtons[dock().m_iFavouritesIndex];
    EXPECT_EQ(dock().m_iFavouritesIndex, 10);
    EXPECT_FALSE(favourites->isEnabled());
    // Tile 0 is the good preset, because "a" sorts before "broken".
    HDRPresetGroupBox* t = tile(0);
    ASSERT_FALSE(t->m_bLoadFailed);
    EXPECT_FALSE(t->m_pFavouriteButton->isChecked());
    // One click has to do three things: check the button, write the path to the file and bring the
    // filter button up to date.
    t->m_pFavouriteButton->click();
    EXPECT_TRUE(t->m_pFavouriteButton->isChecked());
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(t->m_pPostProcessing->GetFileName()));
    EXPECT_TRUE(favourites->isEnabled());
    EXPECT_EQ(favourites->text(), QStringLiteral("Favouriten: 1"));
    t->m_pFavouriteButton->click();
    EXPECT_FALSE(favourites->isEnabled());
    // With no loadable favourite left the caption loses its number instead of showing zero,
    // although the broken preset is still listed in the file.
    EXPECT_EQ(favourites->text(), QStringLiteral("Favouriten"));
}

// ---- Filters -------------------------------------------------------------------------

TEST_F(PresetsDock, WithoutPresetsOnlyAllIsEnabledAndCaptionsAreBare)
{
    MakeDock();
    ASSERT_EQ(dock().m_vFilterButtons.size(), 11);
    EXPECT_TRUE(dock().m_vFilterButtons[0]->isEnabled());
    EXPECT_TRUE(dock().m_vFilterButtons[0]->isChecked());
    for (int i = 0; i < 11; ++i) {
        // Only the first button, for all presets, works without any preset; a category or the
        // favourites with nothing in them cannot be chosen.
        EXPECT_EQ(dock().m_vFilterButtons[i]->isEnabled(), i == 0) << i;
        EXPECT_EQ(dock().m_vFilterButtons[i]->text(), dock().m_vFilterButtons[i]->m_strLabel) << i;
    }
    EXPECT_EQ(dock().m_vFilterButtons[9]->m_strKey, QStringLiteral("spotlight"));
    EXPECT_EQ(dock().m_vFilterButtons[9]->m_strLabel, QStringLiteral("Spoitlight"));
    // Two fixed items stand before the tags. The second, at index 1, is the resting state without
    // a search.
    EXPECT_EQ(dock().m_pFilterTagComboBox->count(), 2);
    EXPECT_EQ(dock().m_pFilterTagComboBox->currentIndex(), 1);
    // Arranging and refreshing must cope with an empty tile list: the window gets no call, yet the
    // timer starts.
    dock().arrangePresetGroupBoxes();
    dock().refreshPresetPreviews(true);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(dock().previewTimer()->isActive());
}

TEST_F(PresetsDock, CountsSkipLoadFailedTilesWhoseTagsStillReachTheList)
{
    User(1, QStringLiteral("user"));
    System(QStringLiteral("a"), QStringLiteral("landscape"));
    // This category belongs to no filter button, so the preset counts under "Alle" and nowhere
    // else.
    System(QStringLiteral("b"), QStringLiteral("nothing"));
    System(QStringLiteral("c"), QStringLiteral("landscape"));
    MakeDock();
    // a preset whose file breaks later: load failed, its tag kept from before
    HDRPresetGroupBox* broken = dock().addPresetGroupBox(System(QStringLiteral("d"), QStringLiteral("glow"),
                                                                QStringLiteral("Nebel")), false);
    // The tile loaded well at first and its file is spoilt afterwards. The reload fails but keeps
    // the tag read before, unlike a tile that was broken from the start.
    WriteBytes(broken->m_pPostProcessing->GetFileName(), QByteArray("\0", 1));
    broken->reloadClicked(false, false);
    ASSERT_TRUE(broken->m_bLoadFailed);
    calls().clear();
    // The broken tile was added after the dock had filled its buttons and list, so both are worked
    // out again by hand.
    dock().EnableFilterButtons();
    dock().FillFilterTagComboBoxFromPresets();
    const auto& b = dock().m_vFilterButtons;
    // Four of five tiles count: the user preset and a, b and c. Landscape has the two from a and
    // c, while glow has only the broken one and so stays bare and disabled.
    EXPECT_EQ(b[0]->text(), QStringLiteral("Alle: 4"));
    EXPECT_EQ(b[1]->text(), QStringLiteral("Benutzer: 1"));
    EXPECT_EQ(b[6]->text(), QStringLiteral("Landschaft: 2"));
    EXPECT_EQ(b[7]->text(), QStringLiteral("Leuchten"));
    EXPECT_FALSE(b[7]->isEnabled());
    EXPECT_FALSE(b[2]->isEnabled());
    EXPECT_TRUE(b[6]->isEnabled());
    EXPECT_TRUE(ComboItems().contains(QStringLiteral("Nebel")));
}

TEST_F(PresetsDock, TagsAddWholeTagAndWordsOnce)
{
    System(QStringLiteral("a"), QStringLiteral("natural"), QStringLiteral("Land, Sky"));
    System(QStringLiteral("b"), QStringLiteral("natural"), QStringLiteral("Sky"));
    MakeDock();
    EXPECT_EQ(ComboItems().size(), 5);
    // A tag with several words is entered whole and then word by word, and what is already listed
    // is skipped. So "Land, Sky" gives three items and the later "Sky" gives none.
    EXPECT_EQ(ComboItems().mid(2), (QStringList{"Land, Sky", "Land", "Sky"}));
    // This list runs parallel to the items of the combo box, index for index, so the two fixed
    // items need their places in it as well.
    EXPECT_EQ(dock().m_lstSearchTags, (QStringList{"", "", "Land, Sky", "Land", "Sky"}));
    EXPECT_EQ(dock().m_pFilterTagComboBox->currentIndex(), 1);
}

TEST_F(PresetsDock, TypingSwitchesToAllWithoutApplyingAndSelectsTheTag)
{
    System(QStringLiteral("a"), QStringLiteral("landscape"), QStringLiteral("Berg"));
    System(QStringLiteral("b"), QStringLiteral("natural"), QStringLiteral("See"));
    MakeDock();
    // A click on a filter applies the first tile it shows, hence the one recorded call. Clearing
    // the record lets the checks below prove that typing applies nothing.
    dock().m_vFilterButtons[6]->click();   // Landschaft, applies its first tile
    ASSERT_TRUE(dock().m_vFilterButtons[6]->isChecked());
    EXPECT_EQ(calls().size(), 1u);
    calls().clear();
    dock().m_pSearchLineEdit->setText(QStringLiteral("See"));
    EXPECT_TRUE(dock().m_vFilterButtons[0]->isChecked());
    EXPECT_FALSE(dock().m_vFilterButtons[6]->isChecked());
    EXPECT_TRUE(calls().empty());
    // The typed text equals a tag, so the list follows and selects it.
    EXPECT_EQ(dock().m_pFilterTagComboBox->currentText(), QStringLiteral("See"));
    EXPECT_FALSE(tile(0)->m_bVisible);
    EXPECT_TRUE(tile(1)->m_bVisible);
    // Part of a word is enough to find the tile, since "Se" is contained in "See". It equals no
    // tag, so the list goes to index 0.
    dock().m_pSearchLineEdit->setText(QStringLiteral("Se"));   // no tag of its own
    EXPECT_EQ(dock().m_pFilterTagComboBox->currentIndex(), 0);
    EXPECT_TRUE(tile(1)->m_bVisible);
    for (int item : {0, 1}) {
        SCOPED_TRACE(item);
        // Typing the tag again moves the list away from the fixed items first. Without that,
        // choosing the current item would be no change and Qt would send no signal.
        dock().m_pSearchLineEdit->setText(QStringLiteral("See"));
        dock().m_pFilterTagComboBox->setCurrentIndex(item);
        EXPECT_TRUE(dock().m_pSearchLineEdit->text().isEmpty());
        // Either fixed item clears the search text and ends at index 1, so index 0 does not stay
        // selected once it has been chosen.
        EXPECT_EQ(dock().m_pFilterTagComboBox->currentIndex(), 1);
        EXPECT_TRUE(tile(0)->m_bVisible && tile(1)->m_bVisible);
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(PresetsDock, AFilterButtonWithoutSenderOnlyRecomputes)
{
    System(QStringLiteral("a"), QStringLiteral("landscape"));
    System(QStringLiteral("b"), QStringLiteral("natural"));
    MakeDock();
    // setChecked() does not send clicked(), so the dock has not reacted yet and the buttons are
    // merely in a new state.
    dock().m_vFilterButtons[6]->setChecked(true);
    dock().m_vFilterButtons[0]->setChecked(false);
    dock().filterButtonClicked(nullptr);
    dock().filterButtonClicked();   // no sender at all
    EXPECT_TRUE(calls().empty());
    // Visibility follows from which buttons are checked, even though nothing was applied: the
    // landscape tile shows and the natural one does not.
    EXPECT_TRUE(tile(0)->m_bVisible);
    EXPECT_FALSE(tile(1)->m_bVisible);
    // With a real button the dock also unchecks the others, then highlights and applies the first
    // tile that is left, here the natural one at index 1.
    dock().filterButtonClicked(dock().m_vFilterButtons[2]);
    EXPECT_FALSE(dock().m_vFilterButtons[6]->isChecked());
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].tile, tile(1));
    EXPECT_TRUE(calls()[0].apply);
    EXPECT_TRUE(tile(1)->m_pPreviewLabel->m_bHighlighted);
}

// ---- Previews --------------------------------------------------------------------------

TEST_F(PresetsDock, TicksRenderTheChosenCategoryFirstAndPauseWhileHidden)
{
    // Landscape is at indexes 1 and 3, so its turn can be told apart from the plain order. The
    // presets are named 0 to 4, which keeps the tiles in this order.
    const char* categories[] = {"natural", "landscape", "color", "landscape", "natural"};
    for (int i = 0; i < 5; ++i)
        System(QString::number(i), QLatin1String(categories[i]));
    MakeDock();
    // hidden: nothing
    Tick();
    EXPECT_EQ(Done(), std::vector<bool>(5, false));
    m_pWindow->show();
    dock().show();
    dock().m_vFilterButtons[6]->click();   // Landschaft
    Tick();
    // Each tick handles one tile of the chosen category and the next open one in list order: 1 and
    // 0 now, 3 and 2 in the following tick, and the last tick has only 4 left.
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(dock().previewTimer()->isActive());
    Tick();
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, true, true, false}));
    dock().hide();
    Tick();
    // A tick while the dock is hidden renders nothing and loses nothing; tile 4 follows once the
    // dock is back.
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, true, true, false}));
    dock().show();
    Tick();
    EXPECT_EQ(Done(), std::vector<bool>(5, true));
    EXPECT_EQ(dock().runningPreviewCount(), 0);

    // favourites: no category equals its key, one preview per tick
    for (int i = 0; i < 5; ++i)
        tile(i)->m_bPreviewDone = false;
    HDRPresetGroupBox::updateFavourites(true, tile(2)->m_pPostProcessing->GetFileName());
    // updateFavourites() changes only the file. The button has to be enabled from it first,
    // because click() does nothing on a disabled button.
    dock().EnableFilterButtons();
    dock().m_vFilterButtons[10]->click();
    Tick();
    // Tile 2 is the favourite, yet tile 0 is rendered first: with this filter only the plain list
    // order is left.
    EXPECT_EQ(Done(), (std::vector<bool>{true, false, false, false, false}));
    Tick();
    EXPECT_EQ(Done(), (std::vector<bool>{true, true, false, false, false}));
    m_pWindow->hide();
}

TEST_F(PresetsDock, RefreshPreviewsThenAppliesTheCalculatedTileOrTileZero)
{
    for (int i = 0; i < 3; ++i)
        System(QString::number(i), QStringLiteral("natural"));
    MakeDock();
    // nothing calculated, nothing visible yet: tile 0
    for (int i = 0; i < 3; ++i)
        tile(i)->m_bVisible = false;
    dock().refreshPresetPreviews(true);
    // Two calls in a fixed order: the first asks for the preview, the second hands over the tile's
    // own settings for the main image. Neither has the apply flag set.
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].tile, tile(0));
    EXPECT_TRUE(calls()[0].preview && !calls()[0].apply);
    EXPECT_EQ(calls()[1].tile, tile(0));
    EXPECT_TRUE(!calls()[1].preview && !calls()[1].apply);
    EXPECT_EQ(calls()[1].setting, tile(0)->m_pPostProcessing);
    EXPECT_TRUE(dock().previewTimer()->isActive());

    calls().clear();
    // Removes the highlight left by the first refresh, so the one found at the end must come from
    // the second.
    dock().resetLabelHighlights();
    tile(2)->m_bCalculated = true;
    // All previews are marked as done, to show that the refresh takes every mark back. Only the
    // calculated tile gets its preview at once; the others wait for the timer.
    for (int i = 0; i < 3; ++i)
        tile(i)->m_bPreviewDone = true;
    dock().refreshPresetPreviews(true);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].tile, tile(2));
    EXPECT_TRUE(calls()[0].preview);
    EXPECT_EQ(calls()[1].tile, tile(2));
    EXPECT_FALSE(calls()[1].preview);
    EXPECT_EQ(Done(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(tile(2)->m_pPreviewLabel->m_bHighlighted);
    EXPECT_EQ(dock().getHighlightedPreset(), tile(2));
}

TEST_F(PresetsDock, APreviewWithoutSeriesLeavesTheLabelUnchanged)
{
    System(QStringLiteral("a"), QStringLiteral("natural"));
    MakeDock();
    // The series is a global pointer, so it is kept here and restored at the end for the code that
    // runs after this test.
    CExposureSeries* const kept = g_pExposureSeries;
    g_pExposureSeries = nullptr;
    QPixmap marker(10, 10);
    marker.fill(Qt::red);
    tile(0)->m_pPreviewLabel->setPixmap(marker);
    // The cache key identifies the content of a pixmap. As long as it is the same, the label still
    // holds the marker and was not given an empty or half-made picture.
    const qint64 key = tile(0)->m_pPreviewLabel->pixmap().cacheKey();
    EXPECT_FALSE(tile(0)->calculatePreview());
    EXPECT_EQ(tile(0)->m_pPreviewLabel->pixmap().cacheKey(), key);
    {
        // Creating a series makes it the current one. This covers the second way to fail, where a
        // series exists but has no image to work on.
        const CExposureSeries empty;   // a series without its preview image, current while it lives
        ASSERT_EQ(g_pExposureSeries, &empty);
        EXPECT_FALSE(tile(0)->calculatePreview());
        EXPECT_EQ(tile(0)->m_pPreviewLabel->pixmap().cacheKey(), key);
    }
    g_pExposureSeries = kept;
}

TEST_F(PresetsDock, ResetReloadsAndHighlightsTheTile)
{
    System(QStringLiteral("a"), QStringLiteral("natural"));
    MakeDock();
    HDRPresetGroupBox* t = tile(0);
    // The name changes in memory only while the file keeps "a", so the reload can bring the old
    // name back.
    t->m_pPostProcessing->SetDisplayName(QStringLiteral("changed"));
    // Enabled by hand, so that the disabled button found below is the work of the reload.
    t->setResetEnabled(true);
    t->reloadClicked(true, false);
    EXPECT_EQ(t->m_pPostProcessing->m_strDisplayName, QStringLiteral("a"));
    // The flag demands a new calculation even though the settings are back at their stored values.
    EXPECT_TRUE(t->m_pPostProcessing->m_bForceUpdate);
    EXPECT_FALSE(t->m_pResetButton->isEnabled());
    EXPECT_TRUE(t->m_pPreviewLabel->m_bHighlighted);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_TRUE(calls()[0].apply);
    EXPECT_EQ(calls()[0].tile, t);
}

} // namespace

