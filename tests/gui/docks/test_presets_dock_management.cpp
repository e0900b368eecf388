// The presets dock's management of presets on real preset files in a
// temporary program folder and home: the next user preset number, copies,
// deletion, favourites, moves, and the dock's project state written into and
// read back from a real project INI file and data folder.

#include "tests/gui/docks/presets_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "gui/docks/hdr_exposure_label.h"
#include "model/postprocessing.h"
#include "model/project.h"
#include "model/shared_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Exercises the dock's changes to presets, each checked in memory and on disk. Helpers write
// presets through QSettings and find tiles, checked filter buttons and applied calls. Tests write
// their files, build the dock, and then emit a tile's signal or click a button, so the dock's
// handlers run directly. The project fixture adds a project INI file and a data folder; its tests
// save the state, build a new dock as after a restart, and load it back. Tiles follow the
// installed files, system presets before user presets, which is why tests can address them by
// index.
class PresetsDockManagement : public TestSupport::CPresetsDockTest
{
protected:
    // A preset with its own time stamp, search tag and operators.
    static QString WriteManagedPreset(const QString& path, const QString& name, const QString& category,
                                      uint32_t stamp, const QString& tag = QString(),
                                      const QStringList& kernels = {})
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("TimeStamp"), stamp);
        s.setValue(QStringLiteral("DisplayName"), name);
        s.setValue(QStringLiteral("Category"), category);
        s.setValue(QStringLiteral("SearchTag"), tag);
        // The slash puts each kernel into a section of its own, numbered without gaps from
        // Operator_000000.
        for (int i = 0; i < kernels.size(); ++i)
            s.setValue(QString::asprintf("Operator_%06i/Kernel", i), kernels[i]);
        // Forces the file onto the disk before the dock reads it, and makes a write error visible
        // in the status.
        s.sync();
        EXPECT_EQ(s.status(), QSettings::NoError);
        return path;
    }
    QString UserPresetPath(qint64 number) const
    {
        // Six digits are a minimum width: 7 gives tarvopp_vu_000007.ini, while 1000000 keeps its
        // seven digits.
        return UserFolder() + QStringLiteral("tarvopp_vu_%1.ini").arg(number, 6, 10, QLatin1Char('0'));
    }
    static QString ManagedKey(const QString& path, const char* key)
    {
        // Opens the file anew, so the result is what is stored on disk and not the preset a tile
        // holds in memory. A missing key gives an empty string.
        const QSettings s(path, QSettings::IniFormat);
        return s.value(QLatin1String(key)).toString();
    }
    // Compares the name without its folder and returns the first match, or -1 if there is none.
    int IndexOfManagedTile(const QString& fileName)
    {
        for (int i = 0; i < dock().presetCount(); ++i)
            if (QFileInfo(tile(i)->m_pPostProcessing->GetFileName()).fileName() == fileName)
                return i;
        return -1;
    }
    // Gives the index of the one checked button, -1 if none is checked and -2 if there are
    // several. With buttons 1 and 3 checked the value goes from -1 to 1 and then to -2, where it
    // stays for further ones. Comparing with an index thus also proves that no other button is
    // checked.
    int CheckedManagedButton()
    {
        int checked = -1;
        for (int i = 0; i < dock().m_vFilterButtons.size(); ++i)
            if (dock().m_vFilterButtons[i]->isChecked())
                checked = checked == -1 ? i : -2;   // -2: more than one
        return checked;
    }
    // Counts the recorded calls that applied a preset, for one tile or, with null, for all tiles.
    // Comparing the two counts shows whether another tile was applied as well.
    int AppliedManagedCalls(HDRPresetGroupBox* t)
    {
        int n = 0;
        for (const TestSupport::SPresetCall& c : calls())
            n += c.apply && (!t || c.tile == t) ? 1 : 0;
        return n;
    }
    // The user folder cannot take a file: read-only where permissions bind,
    // else (as root) a plain file in its place.
    void BlockManagedUserFolder()
    {
        const QString folder = UserFolder();
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // If the missing write bit really binds, nothing more is needed. The rest is for a user
        // such as root, whom the bits do not stop.
        if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
            return;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        WriteBytes(m_Home.path() + QStringLiteral("/Tarvo 6 Pro"), "not a folder");
    }
    // Restores just the permission bits. A folder that was replaced by a plain file is not created
    // again, so a test should call this when it is done with the user folder.
    void UnblockManagedUserFolder()
    {
        QFile::setPermissions(UserFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// ---- The next user preset file ------------------------------------------------------

TEST_F(PresetsDockManagement, NextUserPresetFileIsOneAboveTheHighestNumber)
{
    struct SCase
    {
        const char* name;
        QStringList files;
        QString expected;
    };
    // The number must be compared as a number and not by the order of names. By name 1000000 comes
    // before 999999, yet 1000005 is the highest in its case and gives 1000006. Names with
    // something other than digits in the number's place do not count, so 000001 beside 000005_copy
    // gives 000002. An empty folder starts at 0.
    const SCase cases[] = {
        {"none", {}, QStringLiteral("tarvopp_vu_000000.ini")},
        {"41", {QStringLiteral("tarvopp_vu_000041.ini")}, QStringLiteral("tarvopp_vu_000042.ini")},
        {"3 and 41", {QStringLiteral("tarvopp_vu_000003.ini"), QStringLiteral("tarvopp_vu_000041.ini")},
         QStringLiteral("tarvopp_vu_000042.ini")},
        {"stray names sort last",
         {QStringLiteral("tarvopp_vu_000001.ini"), QStringLiteral("tarvopp_vu_abc.ini"),
          QStringLiteral("tarvopp_vu_000005_copy.ini")},
         QStringLiteral("tarvopp_vu_000002.ini")},
        {"seven digits sort first", {QStringLiteral("tarvopp_vu_999999.ini")},
         QStringLiteral("tarvopp_vu_1000000.ini")},
        {"seven digits beside six",
         {QStringLiteral("tarvopp_vu_999999.ini"), QStringLiteral("tarvopp_vu_1000000.ini"),
          QStringLiteral("tarvopp_vu_1000005.ini")},
         QStringLiteral("tarvopp_vu_1000006.ini")},
        {"after seven digits",
         {QStringLiteral("tarvopp_vu_999999.ini"), QStringLiteral("tarvopp_vu_1000000.ini")},
         QStringLiteral("tarvopp_vu_1000001.ini")},
    };
    MakeDock();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dock stays the same while the folder is replaced for each case, so the number has to
        // be taken from the disk at each call.
        QDir(UserFolder()).removeRecursively();
        QDir().mkpath(UserFolder());
        for (const QString& f : c.files)
            WriteManagedPreset(UserFolder() + f, f, QStringLiteral("user"), 1);
        EXPECT_EQ(dock().createNewPresetFilePath(), UserFolder() + c.expected);
    }
    // a name that is taken by a folder or a dangling link is skipped
    QDir(UserFolder()).removeRecursively();
    QDir().mkpath(UserFolder());
    WriteManagedPreset(UserPresetPath(7), QStringLiteral("u"), QStringLiteral("user"), 1);
    QDir().mkpath(UserPresetPath(8) + QStringLiteral("/"));
    // The link has no target, so a plain test for existence, which follows links, would call the
    // name free. With 7 used, 8 a folder and 9 this link, the result is 10.
    ASSERT_TRUE(QFile::link(UserFolder() + QStringLiteral("nowhere"), UserPresetPath(9)));
    EXPECT_EQ(dock().createNewPresetFilePath(), UserPresetPath(10));
}

// ---- Copy ------------------------------------------------------------------------------

TEST_F(PresetsDockManagement, CopySwitchesToTheUserPresetsAndAppliesOnlyTheCopy)
{
    const QString source = WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_berg.ini"),
                                              QStringLiteral("Berg"), QStringLiteral("landscape"), 1234,
                                              QStringLiteral("Fels"), {QStringLiteral("MP_calcPixelA")});
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_wald.ini"), QStringLiteral("Wald"),
                       QStringLiteral("natural"), 99);
    // Number 4 is the highest user preset here, so the copy is expected as number 5.
    WriteManagedPreset(UserPresetPath(4), QStringLiteral("Eigen"), QStringLiteral("user"), 55);
    MakeDock();
    dock().filterButtonClicked(dock().m_vFilterButtons[6]);   // "Landschaft"
    ASSERT_EQ(CheckedManagedButton(), 6);
    HDRPresetGroupBox* berg = tile(IndexOfManagedTile(QStringLiteral("tarvopp_v3_berg.ini")));
    ASSERT_NE(berg, nullptr);
    // an unsaved change of the source goes into the copy
    berg->m_pPostProcessing->m_vecOperators.push_back(berg->m_pPostProcessing->m_vecOperators.front());
    // The second operator exists in memory only; the source's file still has one.
    berg->m_pPostProcessing->m_vecOperators.back().strKernel = QStringLiteral("MP_calcPixelB");
    calls().clear();
    const uint32_t before = GetUtcTimeStamp();
    // With no answers queued, a dialog that appears is closed and counted, which the last check of
    // this test looks at.
    auto unexpected = TestSupport::AnswerPresetModals({});

    // Emits the tile's signal with the new name directly, so no dialog of the tile takes part.
    emit berg->copyPresetClicked(berg, QStringLiteral("Mein Berg"));

    ASSERT_EQ(dock().presetCount(), 4);
    // Three presets were installed, and the copy is added behind them.
    HDRPresetGroupBox* copy = tile(3);
    EXPECT_EQ(copy->m_pPostProcessing->GetFileName(), UserPresetPath(5));
    EXPECT_EQ(copy->m_pPostProcessing->GetDisplayName(), QStringLiteral("Mein Berg"));
    EXPECT_EQ(copy->m_pPostProcessing->GetCategory(), QStringLiteral("user"));
    EXPECT_EQ(copy->m_pPostProcessing->GetSearchTag(), QStringLiteral("Fels"));
    ASSERT_EQ(copy->m_pPostProcessing->m_vecOperators.size(), 2u);
    EXPECT_EQ(copy->m_pPostProcessing->m_vecOperators[1].strKernel, QStringLiteral("MP_calcPixelB"));
    // The copy gets a stamp of its own instead of the source's 1234, as the stamp is one of the
    // things by which presets are told apart.
    EXPECT_GE(copy->m_pPostProcessing->m_uiTimeStamp, before);
    EXPECT_TRUE(copy->m_bUserPreset);
    // switched to "Benutzer" without applying the first user preset; the copy
    // is applied by its reload and highlighted
    EXPECT_EQ(CheckedManagedButton(), 1);
    EXPECT_EQ(AppliedManagedCalls(nullptr), 1);
    EXPECT_EQ(AppliedManagedCalls(copy), 1);
    EXPECT_TRUE(copy->m_pPostProcessing->m_bForceUpdate);
    EXPECT_TRUE(copy->m_pPreviewLabel->m_bHighlighted);
    // The view has moved to its end, where the new tile is.
    EXPECT_EQ(dock().m_pPresetScrollArea->verticalScrollBar()->value(),
              dock().m_pPresetScrollArea->verticalScrollBar()->maximum());
    // the source keeps its own time stamp, in memory and on disk
    EXPECT_EQ(berg->m_pPostProcessing->m_uiTimeStamp, 1234u);
    EXPECT_EQ(ManagedKey(source, "TimeStamp"), QStringLiteral("1234"));
    // No temp.ini may remain beside the user presets after the copy.
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("temp.ini")));

    // with "Alle" checked the filter stays
    dock().filterButtonClicked(dock().m_vFilterButtons[0]);
    // Copies the same source again; the number goes on from the copy just made, from 5 to 6.
    emit berg->copyPresetClicked(berg, QStringLiteral("Noch ein Berg"));
    ASSERT_EQ(dock().presetCount(), 5);
    EXPECT_EQ(tile(4)->m_pPostProcessing->GetFileName(), UserPresetPath(6));
    EXPECT_EQ(CheckedManagedButton(), 0);
    EXPECT_EQ(unexpected->iRejectedLate, 0);
}

TEST_F(PresetsDockManagement, CopyIntoAnUnwritableUserFolderSaysSoAndAddsNoTile)
{
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                       QStringLiteral("natural"), 1);
    MakeDock();
    // Blocked only after the dock has been built, so that loading the presets is not affected.
    BlockManagedUserFolder();
    QString text;
    auto answered = TestSupport::AnswerPresetModals({TestSupport::ReadPresetMessage(&text)});
    emit tile(0)->copyPresetClicked(tile(0), QStringLiteral("Kopie"));
    UnblockManagedUserFolder();
    EXPECT_EQ(answered->iAnswered, 1);
    EXPECT_EQ(dock().presetCount(), 1);
    // The message names the file that could not be written. There is no user preset yet, so that
    // is number 0.
    EXPECT_TRUE(text.contains(QStringLiteral("tarvopp_vu_000000.ini"))) << text.toStdString();
    // The failed copy leaves no temporary file behind either.
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("temp.ini")));
}

// ---- Delete and favourites ------------------------------------------------------------

TEST_F(PresetsDockManagement, DeletingTheLastFavouriteRemovesFileTileAndTagsAndFallsBackToAll)
{
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                       QStringLiteral("natural"), 1);
    const QString doomed = WriteManagedPreset(UserPresetPath(1), QStringLiteral("Weg"), QStringLiteral("user"), 2,
                                              QStringLiteral("Einzigartig"));
    WriteManagedPreset(UserPresetPath(2), QStringLiteral("Bleibt"), QStringLiteral("user"), 3);
    // The mark is set before the dock is built, so the dock starts with one favourite.
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, doomed));
    MakeDock();
    // No other preset has this tag, so it must vanish from the list together with its preset.
    EXPECT_TRUE(ComboItems().contains(QStringLiteral("Einzigartig")));
    dock().filterButtonClicked(dock().m_vFilterButtons[10]);   // "Favouriten"
    ASSERT_EQ(CheckedManagedButton(), 10);
    // The order is the system preset, then user presets 1 and 2, so index 1 is the one to be
    // deleted.
    HDRPresetGroupBox* t = tile(1);
    ASSERT_TRUE(t->m_pPreviewLabel->m_bHighlighted);
    calls().clear();

    // as the tile does after its question: mark removed, then the signal
    HDRPresetGroupBox::updateFavourites(false, doomed);
    emit t->deletePresetClicked(t);

    EXPECT_FALSE(QFileInfo::exists(doomed));
    ASSERT_EQ(dock().presetCount(), 2);
    // The following tile has moved up to the index of the deleted one.
    EXPECT_EQ(tile(1)->m_pPostProcessing->GetDisplayName(), QStringLiteral("Bleibt"));
    EXPECT_FALSE(ComboItems().contains(QStringLiteral("Einzigartig")));
    // Without a favourite the button has nothing to show. It is disabled, and the check moves to
    // button 0.
    EXPECT_FALSE(dock().m_vFilterButtons[10]->isEnabled());
    EXPECT_EQ(CheckedManagedButton(), 0);
    // "Alle" shows everything again and applies its first preset
    EXPECT_EQ(AppliedManagedCalls(tile(0)), 1);
}

TEST_F(PresetsDockManagement, AnUnmarkedFavouriteLeavesTheFavouritesViewAtOnce)
{
    const QString a = WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                                         QStringLiteral("natural"), 1);
    const QString b = WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_b.ini"), QStringLiteral("B"),
                                         QStringLiteral("natural"), 2);
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, a));
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, b));
    MakeDock();
    dock().filterButtonClicked(dock().m_vFilterButtons[10]);
    ASSERT_TRUE(tile(0)->m_bVisible && tile(1)->m_bVisible);
    // A real click on the tile's button, so the stored mark and the filtered view must both change
    // through the normal path.
    tile(0)->m_pFavouriteButton->click();   // unmarks
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(a));
    EXPECT_FALSE(tile(0)->m_bVisible);
    EXPECT_TRUE(tile(1)->m_bVisible);
    // One favourite remains, so the view stays on the favourites. Only the removal of the last one
    // switches back to all presets.
    EXPECT_EQ(CheckedManagedButton(), 10);
    tile(1)->m_pFavouriteButton->click();   // the last one
    EXPECT_EQ(CheckedManagedButton(), 0);
    EXPECT_TRUE(tile(0)->m_bVisible && tile(1)->m_bVisible);
}

// ---- Moves ------------------------------------------------------------------------------

TEST_F(PresetsDockManagement, MovesSwapUserPresetFilesOnDiskAndNeverTouchSystemPresets)
{
    // The category says "user" but the file lies in the system folder. The folder decides whether
    // a preset may be moved.
    const QString system = WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_s.ini"),
                                              QStringLiteral("S"), QStringLiteral("user"), 1);
    const QString first = WriteManagedPreset(UserPresetPath(1), QStringLiteral("Erster"), QStringLiteral("user"), 2);
    const QString second =
        WriteManagedPreset(UserPresetPath(2), QStringLiteral("Zweiter"), QStringLiteral("user"), 3);
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, second));
    MakeDock();
    HDRPresetGroupBox* s = tile(0);
    HDRPresetGroupBox* u1 = tile(1);
    HDRPresetGroupBox* u2 = tile(2);
    QFile systemFile(system);
    ASSERT_TRUE(systemFile.open(QIODevice::ReadOnly));
    // Kept for a byte-by-byte comparison after the moves, which would also notice a file rewritten
    // with equal values in a different form.
    const QByteArray systemBytes = systemFile.readAll();
    systemFile.close();
    // an unsaved edit stays unsaved through the move
    u1->m_pPostProcessing->SetDisplayName(QStringLiteral("Erster, geändert"));
    // no message is expected; one would be closed and counted
    auto unexpected = TestSupport::AnswerPresetModals({});

    emit u2->movePresetUpClicked(u2);

    // The tiles change places while the file names stay with the positions: the upper tile has
    // number 1 before and after, and the contents of the two files are exchanged.
    EXPECT_EQ(tile(1), u2);
    EXPECT_EQ(tile(2), u1);
    EXPECT_EQ(u2->m_pPostProcessing->GetFileName(), first);
    EXPECT_EQ(u1->m_pPostProcessing->GetFileName(), second);
    EXPECT_EQ(ManagedKey(first, "DisplayName"), QStringLiteral("Zweiter"));
    // The file has the saved name without the edit, while the tile still shows the edited one. The
    // move therefore exchanges the stored files and does not save the presets in memory.
    EXPECT_EQ(ManagedKey(second, "DisplayName"), QStringLiteral("Erster"));
    EXPECT_EQ(u1->m_pPostProcessing->GetDisplayName(), QStringLiteral("Erster, geändert"));
    // the favourite mark went with its preset
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(first));
    EXPECT_FALSE(HDRPresetGroupBox::isFavourite(second));
    // No file with the suffix .move may be left once the exchange is complete.
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral(".move")));

    // the first user preset does not move above a system preset (even of
    // Category "user"), and a system preset moves nowhere
    emit u2->movePresetUpClicked(u2);
    // These requests have no allowed neighbour to change places with, so order and files must stay
    // as they are.
    emit s->movePresetDownClicked(s);
    emit u1->movePresetDownClicked(u1);   // the last one
    EXPECT_EQ(tile(0), s);
    EXPECT_EQ(tile(1), u2);
    EXPECT_EQ(tile(2), u1);
    EXPECT_EQ(s->m_pPostProcessing->GetFileName(), system);
    ASSERT_TRUE(systemFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemFile.readAll(), systemBytes);

    // down again restores the first order, files included
    emit u2->movePresetDownClicked(u2);
    // With the files exchanged back, the marks must follow again: the favourite is once more
    // number 2.
    EXPECT_EQ(tile(1), u1);
    EXPECT_EQ(ManagedKey(first, "DisplayName"), QStringLiteral("Erster"));
    EXPECT_EQ(ManagedKey(second, "DisplayName"), QStringLiteral("Zweiter"));
    EXPECT_TRUE(HDRPresetGroupBox::isFavourite(second));
    EXPECT_EQ(unexpected->iRejectedLate, 0);
}

// ---- Project state ----------------------------------------------------------------------

class PresetsDockProject : public PresetsDockManagement
{
protected:
    void SetUp() override
    {
        PresetsDockManagement::SetUp();
        ASSERT_TRUE(m_Project.isValid());
        m_strData = m_Project.path() + QStringLiteral("/p.tarvodata");
        // The data folder exists before the first save, so a test can put files into it
        // beforehand.
        QDir().mkpath(m_strData);
        m_pIni = std::make_unique<QSettings>(m_Project.path() + QStringLiteral("/p.tarvoProject"),
                                             QSettings::IniFormat);
    }
    void TearDown() override
    {
        // Destroying the settings object writes its pending values, which has to happen while the
        // temporary project folder still exists.
        m_pIni.reset();
        PresetsDockManagement::TearDown();
    }
    QStringList DataFiles() const
    {
        return QDir(m_strData).entryList(QDir::Files, QDir::Name);
    }
    QTemporaryDir m_Project;
    QString m_strData;
    std::unique_ptr<QSettings> m_pIni;
};

TEST_F(PresetsDockProject, AChangedSystemPresetTravelsInTheDataFolderAndComesBack)
{
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                       QStringLiteral("natural"), 1);
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_b.ini"), QStringLiteral("B"),
                       QStringLiteral("color"), 2, QString(), {QStringLiteral("MP_calcPixelA")});
    WriteManagedPreset(UserPresetPath(1), QStringLiteral("U"), QStringLiteral("user"), 3);
    // stale copies of an earlier save go, other files stay
    WriteManagedPreset(m_strData + QStringLiteral("/tarvopp_vu_000009.ini"), QStringLiteral("alt"),
                       QStringLiteral("user"), 77);
    // Does not belong to the presets, so the clean-up of stale copies must leave it alone.
    WriteBytes(m_strData + QStringLiteral("/CMap0000.dat"), "map");
    MakeDock();
    HDRPresetGroupBox* b = tile(1);
    b->m_pPostProcessing->m_vecOperators.push_back(b->m_pPostProcessing->m_vecOperators.front());
    b->m_pPostProcessing->m_vecOperators.back().strKernel = QStringLiteral("MP_calcPixelGeaendert");
    // The enabled reset button is the mark of a changed preset: the save copies the tiles that
    // have it. Changing the operators alone would not be enough for this test.
    b->setResetEnabled(true);
    b->setHighlighted(true);
    dock().filterButtonClicked(dock().m_vFilterButtons[3]);   // "Farben"

    ASSERT_TRUE(IProject::SaveAll(m_pIni.get(), m_strData));
    // Writes the values into the project file as a real save would.
    m_pIni->sync();
    // Tiles 0 and 2 are unchanged and get no copy. The stale number 9 is gone and the map file is
    // still there.
    EXPECT_EQ(DataFiles(), (QStringList{QStringLiteral("CMap0000.dat"), QStringLiteral("tarvopp_v3_b.ini")}));
    EXPECT_EQ(m_pIni->value(QStringLiteral("PresetsDock/Selected")).toInt(), 1);
    EXPECT_TRUE(m_pIni->value(QStringLiteral("Filter/Button3")).toBool());
    EXPECT_FALSE(m_pIni->value(QStringLiteral("Filter/Button0")).toBool());
    // The copy keeps the stamp of its preset and does not get a new one.
    EXPECT_EQ(ManagedKey(m_strData + QStringLiteral("/tarvopp_v3_b.ini"), "TimeStamp"), QStringLiteral("2"));

    MakeDock();   // as after a restart: every tile as its file
    // The new dock has read one operator from the installed file, so the two operators found later
    // can only come from the project's copy.
    ASSERT_EQ(tile(1)->m_pPostProcessing->m_vecOperators.size(), 1u);
    IProject::LoadAll(m_pIni.get(), m_strData);
    // Fetched again because the pointer from before belongs to a tile of the former dock.
    b = tile(1);
    ASSERT_EQ(b->m_pPostProcessing->m_vecOperators.size(), 2u);
    EXPECT_EQ(b->m_pPostProcessing->m_vecOperators[1].strKernel, QStringLiteral("MP_calcPixelGeaendert"));
    // The tile takes its content from the copy but keeps the path of the installed file. That is
    // why a reset can bring back the installed state.
    EXPECT_EQ(b->m_pPostProcessing->GetFileName(), SystemFolder() + QStringLiteral("tarvopp_v3_b.ini"));
    EXPECT_TRUE(b->m_pResetButton->isEnabled());
    EXPECT_FALSE(tile(0)->m_pResetButton->isEnabled());
    EXPECT_FALSE(tile(2)->m_pResetButton->isEnabled());
    // The saved selection, index 1, returns as the calculated tile, and the other tile does not
    // have the flag.
    EXPECT_TRUE(b->m_bCalculated);
    EXPECT_FALSE(tile(0)->m_bCalculated);
    EXPECT_EQ(CheckedManagedButton(), 3);
    // resetting returns it to its file
    b->reloadClicked(false, false);
    EXPECT_EQ(b->m_pPostProcessing->m_vecOperators.size(), 1u);
}

TEST_F(PresetsDockProject, AChangedUserPresetIsFoundByItsTimeStamp)
{
    WriteManagedPreset(UserPresetPath(1), QStringLiteral("Eins"), QStringLiteral("user"), 11);
    WriteManagedPreset(UserPresetPath(2), QStringLiteral("Zwei"), QStringLiteral("user"), 22);
    MakeDock();
    tile(1)->m_pPostProcessing->SetSearchTag(QStringLiteral("neu"));
    tile(1)->setResetEnabled(true);
    dock().SaveProject(m_pIni.get(), m_strData);
    // The copy has the name the preset had at the time of saving.
    EXPECT_EQ(DataFiles(), QStringList{QStringLiteral("tarvopp_vu_000002.ini")});
    // renumbered since: the copy still finds its preset by the time stamp
    ASSERT_TRUE(QFile::rename(UserPresetPath(2), UserPresetPath(7)));
    MakeDock();
    dock().LoadProject(m_pIni.get(), m_strData);
    // The file is now number 7 and still comes second after number 1. The copy is named after
    // number 2 but is matched through the stamp 22.
    EXPECT_EQ(tile(1)->m_pPostProcessing->GetSearchTag(), QStringLiteral("neu"));
    EXPECT_TRUE(tile(1)->m_pResetButton->isEnabled());
    EXPECT_EQ(tile(0)->m_pPostProcessing->GetSearchTag(), QString());
}

TEST_F(PresetsDockProject, UserPresetsOfOneTimeStampAreToldApartByTheirFileName)
{
    // combinations all carry the time stamp 0
    WriteManagedPreset(UserPresetPath(1), QStringLiteral("Mix 1"), QStringLiteral("user"), 0);
    WriteManagedPreset(UserPresetPath(2), QStringLiteral("Mix 2"), QStringLiteral("user"), 0);
    MakeDock();
    // Only the second preset is changed. As both have the stamp 0, a search by stamp alone could
    // hand the change to the first tile, which the checks on tile 0 would show.
    tile(1)->m_pPostProcessing->SetSearchTag(QStringLiteral("zweiter"));
    tile(1)->setResetEnabled(true);
    dock().SaveProject(m_pIni.get(), m_strData);
    MakeDock();
    dock().LoadProject(m_pIni.get(), m_strData);
    EXPECT_EQ(tile(0)->m_pPostProcessing->GetSearchTag(), QString());
    EXPECT_FALSE(tile(0)->m_pResetButton->isEnabled());
    EXPECT_EQ(tile(1)->m_pPostProcessing->GetSearchTag(), QStringLiteral("zweiter"));
    EXPECT_TRUE(tile(1)->m_pResetButton->isEnabled());
}

TEST_F(PresetsDockProject, AProjectWithoutTheKeysSelectsTheFirstTileWithNoFilterChecked)
{
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                       QStringLiteral("natural"), 1);
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_b.ini"), QStringLiteral("B"),
                       QStringLiteral("natural"), 2);
    MakeDock();
    // Tile 1 gets the selection first, so the load has to clear it there and not merely set it on
    // tile 0.
    tile(1)->m_bCalculated = true;
    tile(1)->setHighlighted(true);
    dock().LoadProject(m_pIni.get(), m_strData);
    EXPECT_TRUE(tile(0)->m_bCalculated);
    EXPECT_FALSE(tile(1)->m_bCalculated);
    EXPECT_FALSE(tile(1)->m_pPreviewLabel->m_bHighlighted);
    // A missing button key counts as unchecked and there is no fallback to button 0, so no button
    // is checked and tile 0 stays hidden although it is selected.
    EXPECT_EQ(CheckedManagedButton(), -1);
    EXPECT_FALSE(tile(0)->m_bVisible);
    // Missing scroll positions are read as 0.
    EXPECT_EQ(dock().m_iPendingScrollVer, 0);
    EXPECT_EQ(dock().m_iPendingScrollHor, 0);
}

TEST_F(PresetsDockProject, SavedOnFavouritesWithANonFavouriteAppliedReopensOnAll)
{
    const QString a = WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                                         QStringLiteral("natural"), 1);
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_b.ini"), QStringLiteral("B"),
                       QStringLiteral("natural"), 2);
    ASSERT_TRUE(HDRPresetGroupBox::updateFavourites(true, a));
    MakeDock();
    dock().filterButtonClicked(dock().m_vFilterButtons[10]);
    // Moves the highlight away from the favourite that the filter click may have highlighted, so
    // that the saved selection is tile 1.
    dock().resetLabelHighlights();
    tile(1)->setHighlighted(true);   // applied, but no favourite
    dock().SaveProject(m_pIni.get(), m_strData);
    EXPECT_TRUE(m_pIni->value(QStringLiteral("Filter/Button10")).toBool());

    MakeDock();
    dock().LoadProject(m_pIni.get(), m_strData);
    // The favourites view would hide the applied preset, so loading moves to all presets although
    // button 10 was saved as checked.
    EXPECT_EQ(CheckedManagedButton(), 0);
    EXPECT_TRUE(tile(1)->m_bCalculated);

    // with the applied preset a favourite the favourites stay
    dock().resetLabelHighlights();
    tile(0)->setHighlighted(true);
    dock().filterButtonClicked(dock().m_vFilterButtons[10]);
    dock().SaveProject(m_pIni.get(), m_strData);
    MakeDock();
    dock().LoadProject(m_pIni.get(), m_strData);
    EXPECT_EQ(CheckedManagedButton(), 10);
}

TEST_F(PresetsDockProject, ACopyThatCannotBeWrittenFailsTheProjectSave)
{
    WriteManagedPreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("A"),
                       QStringLiteral("natural"), 1);
    MakeDock();
    // Marks the tile as changed, so that the save has a copy to write.
    tile(0)->setResetEnabled(true);
    // a file where the data folder should be: no user can write into it
    const QString blocked = m_Project.path() + QStringLiteral("/blocked.tarvodata");
    WriteBytes(blocked, "not a folder");
    // The failure of one participant must reach the result of the whole project save; otherwise
    // the user would take the project for complete.
    EXPECT_FALSE(IProject::SaveAll(m_pIni.get(), blocked));
    tile(0)->setResetEnabled(false);
    EXPECT_TRUE(IProject::SaveAll(m_pIni.get(), blocked));   // nothing to copy
    // The file in the folder's place was neither removed nor replaced by a folder.
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

} // namespace
