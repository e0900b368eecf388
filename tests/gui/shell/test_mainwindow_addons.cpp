// Add-on packages on real files: packages built in a temporary folder,
// imported into the user folder of the suite's main window, checked by the
// start-up cleanup and load, listed, removed and called from the menu; and
// the built-in network models loaded from a working folder set by the test.

#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include "engine/nn/mp_nn_store.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow_addons.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/windows/hdr_statistic.h"
#include "model/network_file.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <map>
#include <set>

#include <sys/stat.h>

namespace {

using TestSupport::CModalScript;

// Gives an empty array both for a file that cannot be opened and for an empty one, so a test that
// has to tell these apart checks the file's existence separately.
QByteArray AddonReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder first, because QFile creates no folders, and replaces old content, so
// the file's size is exactly that of bytes. A failed open leaves only this helper: the failure is
// recorded, but the calling test goes on.
void AddonWriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Every file below folder, relative, sorted.
QStringList AddonFilesBelow(const QString& folder)
{
    // Walks the tree with a queue instead of recursion. Only files and links enter the result, so
    // an empty folder, or a folder that does not exist, gives an empty list. Hidden names are not
    // listed, because QDir::Hidden is not asked for.
    QStringList files;
    const QDir root(folder);
    QStringList pending{ folder };
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            // A link to a folder is listed as an entry and not entered, so the walk cannot leave
            // the root or run in a circle. QDir::System above also brings in FIFOs and broken
            // links.
            if (info.isDir() && !info.isSymLink())
                pending << info.filePath();
            else
                files << root.relativeFilePath(info.filePath());
        }
    }
    // entryInfoList and the queue give an order of their own; the tests compare whole lists, so
    // the order has to be fixed here.
    files.sort();
    return files;
}

using AddonKeys = std::map<QString, QVariant>;

// Keys of a package made for the program.
AddonKeys AddonGoodKeys(const QString& name)
{
    // The version is the program's own, 6.13.4017, so it just passes; the tests change or drop
    // single keys from here. "settings" and "textures" name folders inside the package, which the
    // import maps to the fixed folders settings/ and textures/. "presets" is the start of the
    // preset file names, here Sky01 and Sky02.
    return { { "name", name },        { "ppxml", "cat.xml" },  { "xml", "xml" },
             { "settings", "presets" }, { "textures", "tex" }, { "presets", "Sky" },
             { "hash", HDRMainWindow::c_iAddonHash }, { "family", 3 }, { "majorversion", 6 },
             { "minorversion", 13 },  { "buildversion", 4017 } };
}

// Writes the keys into the [Addon] group of an INI file. QSettings merges into a file that already
// exists, so a key missing from keys would survive from an earlier write to the same path.
void AddonWriteDescriptor(const QString& path, const AddonKeys& keys)
{
    QDir().mkpath(QFileInfo(path).path());
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Addon"));
    for (const auto& [key, value] : keys)
        s.setValue(key, value);
    s.endGroup();
    // Puts the descriptor on disk before returning, since the window reads it through objects of
    // its own.
    s.sync();
}

// A package folder: descriptor, catalogue, presets and textures.
QString AddonMakePackage(const QString& folder, const QString& file, const AddonKeys& keys)
{
    // Returns the descriptor's path, which is what the import takes. The sizes matter to the size
    // tests: the catalogue has 12 bytes, the two textures 40 and 60. The files are written
    // whatever the keys say, so a test can point a key elsewhere and still have a complete
    // package.
    const QString descriptor = folder + QLatin1Char('/') + file;
    AddonWriteDescriptor(descriptor, keys);
    AddonWriteAll(folder + QStringLiteral("/xml/cat.xml"), "<catalogue/>");
    AddonWriteAll(folder + QStringLiteral("/presets/Sky01.ini"), "[Preset]\nname=1\n");
    AddonWriteAll(folder + QStringLiteral("/presets/Sky02.ini"), "[Preset]\nname=22\n");
    AddonWriteAll(folder + QStringLiteral("/tex/cd0_a.dat"), QByteArray(40, 'a'));
    AddonWriteAll(folder + QStringLiteral("/tex/cd0_b.dat"), QByteArray(60, 'b'));
    return descriptor;
}

// The window is shared by the tests of the suite, while the fixture object, and with it m_Dir, is
// new for each test. What a test changes in the window therefore has to be undone in TearDown or
// by the test itself.
class AddonPackages : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    // The folder goes first, so that Reload finds no descriptor and empties the window's slots,
    // including slots a test filled by hand. The two restart lists are not rebuilt from disk and
    // are cleared separately.
    void TearDown() override
    {
        QDir(Addons()).removeRecursively();
        Reload();
        w().m_lstAddonActivation.clear();
        w().m_lstAddonDeactivation.clear();
    }
    // Ends with a slash, so callers append relative names directly.
    QString Addons() const { return w().getUserDataPath() + QStringLiteral("Addons/"); }
    HDRMainWindow& w() const { return *s_pWindow; }
    // The counters run on through the shared window, so tests compare the difference from a value
    // taken before and not an absolute number.
    int Statistic(const char* name) const { return w().m_pHDRStatistic->value(QLatin1String(name)); }

    // The start-up cleanup and load; their log.
    std::string Reload()
    {
        // Cleanup runs before the load, the same order as in the window's constructor. googletest
        // allows one stdout capture at a time, so this must not be called while a test has a
        // capture open.
        testing::internal::CaptureStdout();
        w().removeUnusedAddonFiles();
        w().loadAllAddons();
        return testing::internal::GetCapturedStdout();
    }
    // Imports with every box closed; the boxes' texts.
    QStringList Import(const QString& path)
    {
        // The script has to exist before importAddon runs, because a modal box would otherwise
        // wait for a user. One text is recorded for each box, so a result of size 1 also says that
        // no second box came up. The log is captured only to keep it out of the test output.
        CModalScript script;
        testing::internal::CaptureStdout();
        w().importAddon(path);
        testing::internal::GetCapturedStdout();
        return script.m_lstSeen;
    }
    // An installed add-on written by hand: descriptor and a file list of entries.
    struct SListed
    {
        // Full path, as the import records it, and not relative to the Addons folder.
        QString name;
        qint64 size;
        bool remove;
        // Stored as "checksize": whether the load compares size with the file on disk. With false,
        // the recorded size may be wrong without effect.
        bool check;
    };
    // Goes around the import, so a test can record entries the import would not write. The list
    // has no group: "Amount" holds the number of entries, and each entry k has the keys name,
    // size, remove and checksize with k appended, counted from 0. Leaving the function destroys
    // the QSettings object, which writes the file.
    void Install(const QString& file, const AddonKeys& keys, const std::vector<SListed>& entries)
    {
        AddonWriteDescriptor(Addons() + file, keys);
        QSettings list(Addons() + AddonFiles::FileListName(file), QSettings::IniFormat);
        list.setValue(QStringLiteral("Amount"), int(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k) {
            const QString n = QString::number(k);
            list.setValue(QStringLiteral("name") + n, entries[k].name);
            list.setValue(QStringLiteral("size") + n, entries[k].size);
            list.setValue(QStringLiteral("remove") + n, entries[k].remove);
            list.setValue(QStringLiteral("checksize") + n, entries[k].check);
        }
    }
    // name is a folder of its own below m_Dir, which keeps packages of one test apart. With the
    // default file name, the installed pair is pack.kraddon and pack.ini.
    QString Package(const QString& name, const AddonKeys& keys, const QString& file = QStringLiteral("pack.kraddon"))
    {
        return AddonMakePackage(m_Dir.filePath(name), file, keys);
    }

    // Lies apart from the window's user folder and is deleted with the fixture, so files in it
    // serve as "outside" files in the tests on links and paths.
    QTemporaryDir m_Dir;
};

// ---- version and family --------------------------------------------------------------------

TEST_F(AddonPackages, VersionAndFamilyDecideTheLoad)
{
    struct SCase
    {
        const char* name;
        // Applied over the good keys before drop; a key in neither keeps its accepted value, so
        // each case turns on the named keys alone.
        AddonKeys changes;
        std::vector<QString> drop;
        bool active;
        EAddonState state;
    };
    // Versions are compared as one number, major x 10000000 + minor x 100000 + build. 6.12.9000
    // gives 61209000, below the program's 61304017, and passes although its build is higher;
    // 6.13.4018 gives 61304018 and fails by one. Missing version keys ask for nothing, but a
    // missing family is refused.
    const SCase cases[] = {
        { "needs 6.12.9000", { { "minorversion", 12 }, { "buildversion", 9000 } }, {}, true, eADDON_OK },
        { "needs exactly 6.13.4017", {}, {}, true, eADDON_OK },
        { "needs 6.13.4018", { { "buildversion", 4018 } }, {}, false, eADDON_INCOMPATIBLE },
        { "needs 6.14.0", { { "minorversion", 14 }, { "buildversion", 0 } }, {}, false, eADDON_INCOMPATIBLE },
        { "needs 8.0.0", { { "majorversion", 8 }, { "minorversion", 0 }, { "buildversion", 0 } }, {}, false,
          eADDON_INCOMPATIBLE },
        // 300 x 10000000 does not fit 32 bits: a wrapped number would pass.
        { "needs 300.0.0", { { "majorversion", 300 }, { "minorversion", 0 }, { "buildversion", 0 } }, {}, false,
          eADDON_INCOMPATIBLE },
        { "no version keys", {}, { "majorversion", "minorversion", "buildversion" }, true, eADDON_OK },
        { "no family", {}, { "family" }, false, eADDON_INCOMPATIBLE },
        { "family 2", { { "family", 2 } }, {}, false, eADDON_INCOMPATIBLE },
        { "family as text", { { "family", "three" } }, {}, false, eADDON_INCOMPATIBLE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes the same v.kraddon; without a fresh folder, a key dropped by one case
        // would still be there from the case before.
        QDir(Addons()).removeRecursively();
        AddonKeys keys = AddonGoodKeys(QStringLiteral("V"));
        for (const auto& [k, v] : c.changes)
            keys[k] = v;
        for (const QString& k : c.drop)
            keys.erase(k);
        // The list needs an entry, because an add-on with an empty list is rejected for that
        // alone. This one is unchecked, so its size of 0 does not matter and only version and
        // family decide.
        Install(QStringLiteral("v.kraddon"), keys, { { Addons() + QStringLiteral("v.kraddon"), 0, true, false } });
        const std::string log = Reload();
        EXPECT_EQ(w().m_aAddons[0].bActive, c.active) << log;
        EXPECT_EQ(w().m_aAddons[0].iState, c.state);
        EXPECT_EQ(w().isAddonActive(0), c.active);
        EXPECT_NE(log.find(c.active ? " Addon 'V' accepted" : " Addon 'V' rejected"), std::string::npos) << log;
    }
    // 6 x 10000000 + 13 x 100000 + 4017 = 61304017.
    EXPECT_EQ(HDRMainWindow::addonVersionNumber(6, 13, 4017), 61304017);
    // Above 2147483647, the largest 32-bit int; wrapped, it would be -1294967296 and lie below
    // every real program version. The LL literal and the result have to be 64 bits wide.
    EXPECT_EQ(HDRMainWindow::addonVersionNumber(300, 0, 0), 3000000000LL);
}

TEST_F(AddonPackages, ImportRefusesOtherProgramsAndNewerVersions)
{
    const QString compatible = QStringLiteral("Dieses Addon ist nicht kompatibel zu ") + AddonFiles::ProgramDisplayName();
    // The first two cases also ask for a newer build, 9999, but expect the compatibility box:
    // family and hash are judged before the version, so a package for another program is never
    // answered with advice to update.
    const struct
    {
        const char* name;
        AddonKeys changes;
        // The whole text of the only box expected. The required version is printed with a plain
        // build number, 4018, the program's own with five digits, 04017.
        QString box;
    } cases[] = {
        { "family 2", { { "family", 2 }, { "buildversion", 9999 } }, compatible },
        { "wrong hash, newer version", { { "hash", 12345 }, { "buildversion", 9999 } }, compatible },
        { "needs 6.13.4018", { { "buildversion", 4018 } },
          "Dieses Addon benötigt mindestens die Programmversion V6.13.4018\r\n\r\nIhre Programmversion ist V6.13.04017" },
        { "needs 300.0.0", { { "majorversion", 300 }, { "minorversion", 0 }, { "buildversion", 0 } },
          "Dieses Addon benötigt mindestens die Programmversion V300.0.0\r\n\r\nIhre Programmversion ist V6.13.04017" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddonKeys keys = AddonGoodKeys(QStringLiteral("R"));
        for (const auto& [k, v] : c.changes)
            keys[k] = v;
        // The running number gives each case a folder of its own, so no file of the previous
        // package takes part.
        const QString path = Package(QStringLiteral("refused%1").arg(n++), keys);
        // Taken before the import, because a refused import is counted as well: the statistic
        // counts attempts with a chosen file, not successes.
        const int counted = Statistic("m_iAddonImported");
        EXPECT_EQ(Import(path), QStringList{ c.box });
        EXPECT_EQ(Statistic("m_iAddonImported") - counted, 1);
        // A refusal has to come before the first copy, so not even the descriptor may be in place.
        EXPECT_TRUE(AddonFilesBelow(Addons()).isEmpty()) << AddonFilesBelow(Addons()).join(' ').toStdString();
        EXPECT_TRUE(w().m_lstAddonActivation.isEmpty());
    }
}

// ---- slots -------------------------------------------------------------------------------------

TEST_F(AddonPackages, SlotsFollowNameOrderAndAnEmptyListRejects)
{
    // Installed in the order M, C, E, N and expected in the slots as C, E, M, N, which is the
    // order of the file names as well as of the display names.
    Install(QStringLiteral("M.kraddon"), AddonGoodKeys(QStringLiteral("Mountains")),
            { { Addons() + QStringLiteral("M.kraddon"), 0, true, false } });
    Install(QStringLiteral("C.kraddon"), AddonGoodKeys(QStringLiteral("Clouds")),
            { { Addons() + QStringLiteral("C.kraddon"), 0, true, false } });
    // Writes a list with Amount=0, in contrast to the next add-on, which has no list file at all;
    // both have to be rejected.
    Install(QStringLiteral("E.kraddon"), AddonGoodKeys(QStringLiteral("Empty")), {});
    // A descriptor without any file list.
    AddonWriteDescriptor(Addons() + QStringLiteral("N.kraddon"), AddonGoodKeys(QStringLiteral("Nolist")));
    const std::string log = Reload();
    EXPECT_EQ(w().m_aAddons[0].strName, QStringLiteral("Clouds"));
    EXPECT_EQ(w().m_aAddons[1].strName, QStringLiteral("Empty"));
    EXPECT_EQ(w().m_aAddons[2].strName, QStringLiteral("Mountains"));
    EXPECT_EQ(w().m_aAddons[3].strName, QStringLiteral("Nolist"));
    // An empty or absent list rejects without setting an error state: bActive is false while
    // iState stays eADDON_OK. Code that wants to know whether an add-on is in use therefore has to
    // look at bActive and not at iState.
    for (int i : { 1, 3 }) {
        EXPECT_FALSE(w().m_aAddons[i].bActive);
        EXPECT_EQ(w().m_aAddons[i].iState, eADDON_OK);
    }
    EXPECT_TRUE(w().m_aAddons[0].bActive && w().m_aAddons[2].bActive);
    EXPECT_NE(log.find(" Addon 'Empty' rejected"), std::string::npos) << log;
    EXPECT_NE(log.find(" Addon 'Nolist' rejected"), std::string::npos);
    // The readers' view of the slots.
    EXPECT_EQ(w().getAddonName(0), QStringLiteral("cat.xml"));
    // The readers return descriptor values, not the display name: getAddonName gives the "ppxml"
    // entry, getAddonPresetPrefix the "presets" entry.
    EXPECT_EQ(w().getAddonPresetPrefix(2), QStringLiteral("Sky"));
    // Indices outside the slots, negative ones included, must be answered with false or an empty
    // text and not read past the array.
    EXPECT_FALSE(w().isAddonActive(128));
    EXPECT_FALSE(w().isAddonActive(-1));
    EXPECT_TRUE(w().getAddonName(-1).isEmpty());
    EXPECT_TRUE(w().getAddonPresetPrefix(200).isEmpty());

    // Menu entries only for the accepted two, information lines the same.
    QMenu menu;
    // A local menu stands in for the window's own, so the captions show just what
    // createAddonMenuActions adds, without the fixed entries. The pointer is put back at once,
    // before the local menu can go out of scope.
    QMenu* const saved = w().addonMenu;
    w().addonMenu = &menu;
    w().createAddonMenuActions();
    w().addonMenu = saved;
    QStringList captions;
    for (QAction* a : menu.actions())
        captions << (a->isSeparator() ? QStringLiteral("|") : a->text());
    // The separator comes first, dividing the add-ons from the fixed entries of the real menu. The
    // rejected two have no entry.
    EXPECT_EQ(captions, (QStringList{ "|", "Clouds", "Mountains" }));
    // actions() returns a copy of the list, so deleting while walking it is fine, and each action
    // takes itself out of the menu as it is destroyed.
    qDeleteAll(menu.actions());

    CModalScript script;
    w().infoAddonClicked();
    ASSERT_EQ(script.m_lstSeen.size(), 1);
    // Each information line opens one font tag, so two tags mean two lines. A rejected add-on
    // whose state is still eADDON_OK gets no line; one with an error state does, as the test of
    // the box's lines shows.
    EXPECT_EQ(script.m_lstSeen[0].count(QStringLiteral("<font")), 2) << script.m_lstSeen[0].toStdString();
    EXPECT_FALSE(script.m_lstSeen[0].contains(QStringLiteral("Empty")));
}

TEST_F(AddonPackages, HostileDescriptorsAndListsAreRefused)
{
    // A descriptor that is a link, a list that is a link, a huge "Amount" and a text "Amount".
    AddonWriteDescriptor(m_Dir.filePath(QStringLiteral("real.kraddon")), AddonGoodKeys(QStringLiteral("Linked")));
    // QFile::link does not create the folder that is to hold the link.
    QDir().mkpath(Addons());
    ASSERT_TRUE(QFile::link(m_Dir.filePath(QStringLiteral("real.kraddon")), Addons() + QStringLiteral("a.kraddon")));
    Install(QStringLiteral("b.kraddon"), AddonGoodKeys(QStringLiteral("ListLink")), {});
    // Install has written a real b.ini, and a link cannot be made where a file exists.
    QFile::remove(Addons() + QStringLiteral("b.ini"));
    // Taken by itself this list would be accepted: one entry, not checked. The rejection can then
    // only come from the list being a link.
    AddonWriteAll(m_Dir.filePath(QStringLiteral("list.ini")), "Amount=1\nname0=x\nsize0=0\nchecksize0=false\n");
    ASSERT_TRUE(QFile::link(m_Dir.filePath(QStringLiteral("list.ini")), Addons() + QStringLiteral("b.ini")));
    AddonWriteDescriptor(Addons() + QStringLiteral("c.kraddon"), AddonGoodKeys(QStringLiteral("Huge")));
    // The number fits a 32-bit int, so it is read correctly and has to be refused for its size,
    // before a loop or an allocation uses it.
    AddonWriteAll(Addons() + QStringLiteral("c.ini"), "Amount=2000000000\n");
    AddonWriteDescriptor(Addons() + QStringLiteral("d.kraddon"), AddonGoodKeys(QStringLiteral("Text")));
    AddonWriteAll(Addons() + QStringLiteral("d.ini"), "Amount=many\n");
    // A checked entry naming a FIFO counts as size 0 and must not block.
    AddonWriteDescriptor(Addons() + QStringLiteral("e.kraddon"), AddonGoodKeys(QStringLiteral("Fifo")));
    // Opening a FIFO for reading waits for a writer, and none comes here. The size therefore has
    // to be found without opening the file, or the test hangs.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_Dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    AddonWriteAll(Addons() + QStringLiteral("e.ini"),
             "Amount=1\nname0=" + QFile::encodeName(m_Dir.filePath(QStringLiteral("fifo"))) +
                 "\nsize0=5\nchecksize0=true\n");
    const std::string log = Reload();
    EXPECT_EQ(w().m_aAddons[0].iState, eADDON_INCOMPATIBLE);   // the link read as nothing
    EXPECT_NE(log.find("Addon descriptor refused (a link)"), std::string::npos) << log;
    // Slots follow the file names a to e. In slots 1 to 3 the descriptor is good and the list
    // refused, which ends like an empty list: inactive, with the state still eADDON_OK.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(w().m_aAddons[i].bActive);
        EXPECT_EQ(w().m_aAddons[i].iState, eADDON_OK);
    }
    EXPECT_NE(log.find("Addon file list refused (a link)"), std::string::npos);
    EXPECT_NE(log.find("Addon file list refused (Amount 2000000000)"), std::string::npos);
    EXPECT_NE(log.find("Addon file list refused (Amount many)"), std::string::npos);
    // Recorded 5, found 0: a plain size difference, so the state is the one for changed files.
    EXPECT_EQ(w().m_aAddons[4].iState, eADDON_FILES_CHANGED);
}

// ---- sizes ---------------------------------------------------------------------------------

TEST_F(AddonPackages, SizeChecksOnTheInstalledFiles)
{
    struct SCase
    {
        const char* name;
        // Runs between the import and the next start and gets the Addons folder with its closing
        // slash.
        std::function<void(const QString& addons)> edit;
        bool active;
        EAddonState state;
        const char* logged;   // the one wrong-size line, or null
    };
    // Only sizes are compared, not contents, so a texture rewritten with 40 other bytes passes.
    // Presets are recorded but not checked, because users may edit them. The logged pair is
    // recorded/found: 12/23 for the longer catalogue, 60/0 for a missing file.
    const SCase cases[] = {
        { "untouched", [](const QString&) {}, true, eADDON_OK, nullptr },
        { "a preset grew", [](const QString& a) { AddonWriteAll(a + "settings/Sky01.ini", QByteArray(500, 'p')); }, true,
          eADDON_OK, nullptr },
        { "a same-size texture edit", [](const QString& a) { AddonWriteAll(a + "textures/cd0_a.dat", QByteArray(40, 'z')); },
          true, eADDON_OK, nullptr },
        { "both textures changed: the first stops the checks",
          [](const QString& a) {
              // Both textures are one byte too long, yet only cd0_a.dat may be logged: it comes
              // first in the list, and the checks end at the first difference.
              AddonWriteAll(a + "textures/cd0_a.dat", QByteArray(41, 'a'));
              AddonWriteAll(a + "textures/cd0_b.dat", QByteArray(61, 'b'));
          },
          false, eADDON_FILES_CHANGED, "textures/cd0_a.dat -> wrong size: 40/41" },
        { "the catalogue changed", [](const QString& a) { AddonWriteAll(a + "xml/cat.xml", "<catalogue></catalogue>"); },
          false, eADDON_FILES_CHANGED, "xml/cat.xml -> wrong size: 12/23" },
        { "a texture is missing", [](const QString& a) { QFile::remove(a + "textures/cd0_b.dat"); }, false,
          eADDON_FILES_CHANGED, "textures/cd0_b.dat -> wrong size: 60/0" },
        { "missing, but 0 was recorded",
          [](const QString& a) {
              QFile::remove(a + "textures/cd0_b.dat");
              // cd0_b.dat is entry 5 in the import's order: descriptor 0, catalogue 1, presets 2
              // and 3, textures 4 and 5. The temporary QSettings object writes the file as it is
              // destroyed at the end of the statement. A missing file counts as size 0, so
              // recorded and found then agree.
              QSettings(a + "pack.ini", QSettings::IniFormat).setValue("size5", 0);
          },
          true, eADDON_OK, nullptr },
    };
    // Built once and imported anew for each case, since the edits touch only the installed copies.
    const QString package = Package(QStringLiteral("sizes"), AddonGoodKeys(QStringLiteral("Sizes")));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Addons()).removeRecursively();
        ASSERT_EQ(Import(package).size(), 1);
        c.edit(Addons());
        const std::string log = Reload();
        EXPECT_EQ(w().m_aAddons[0].bActive, c.active) << log;
        EXPECT_EQ(w().m_aAddons[0].iState, c.state);
        const size_t first = log.find("-> wrong size");
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
            // Searching again behind the first hit proves that there is exactly one wrong-size
            // line.
            EXPECT_EQ(log.find("-> wrong size", first + 1), std::string::npos) << log;
        } else {
            EXPECT_EQ(first, std::string::npos) << log;
        }
    }
}

// ---- cleanup -------------------------------------------------------------------------------

TEST_F(AddonPackages, CleanupKeepsListedTexturesAndTheirImages)
{
    // X.dat is listed, so X.jpg and X.tif stay as images of the same base name. Y.jpg has no
    // listed Y.dat and Z.dat is in no list, so both go.
    const QString t = Addons() + QStringLiteral("textures/");
    for (const char* f : { "X.dat", "X.jpg", "X.tif", "Y.jpg", "Z.dat" })
        AddonWriteAll(t + f, "t");
    AddonWriteAll(Addons() + QStringLiteral("settings/Kept.ini"), "k");
    AddonWriteAll(Addons() + QStringLiteral("settings/Gone.ini"), "g");
    AddonWriteAll(Addons() + QStringLiteral("xml/other.xml"), "x");
    Install(QStringLiteral("p.kraddon"), AddonGoodKeys(QStringLiteral("P")),
            { { Addons() + QStringLiteral("p.kraddon"), 0, true, true },
              { t + QStringLiteral("X.dat"), 1, false, true },
              { Addons() + QStringLiteral("settings/Kept.ini"), 1, false, false } });
    const std::string log = Reload();
    // The list p.ini stays although it does not name itself. xml/other.xml stays as well, though
    // unlisted: the cleanup removes unlisted files from textures/ and settings/, not from xml/.
    EXPECT_EQ(AddonFilesBelow(Addons()), (QStringList{ "p.ini", "p.kraddon", "settings/Kept.ini", "textures/X.dat",
                                                  "textures/X.jpg", "textures/X.tif", "xml/other.xml" }))
        << log;
    EXPECT_NE(log.find(" Removing: " + (t + "Y.jpg").toStdString()), std::string::npos) << log;

    // With no list left, the files and then the empty folders go.
    QFile::remove(Addons() + QStringLiteral("p.ini"));
    QFile::remove(Addons() + QStringLiteral("p.kraddon"));
    // Has to be removed by hand, because the cleanup leaves it alone and a folder that still holds
    // a file is not deleted.
    QFile::remove(Addons() + QStringLiteral("xml/other.xml"));
    Reload();
    // Once its subfolders are gone, the Addons folder is empty and is removed too.
    EXPECT_FALSE(QFileInfo::exists(Addons()));
}

TEST_F(AddonPackages, CleanupNeverFollowsAFolderLinkOutOfTheAddons)
{
    const QString outside = m_Dir.filePath(QStringLiteral("outside"));
    // In no file list, so a cleanup that walked through the linked textures folder would delete
    // it, as it deletes Z.dat in the test above.
    AddonWriteAll(outside + QStringLiteral("/victim.dat"), "v");
    QDir().mkpath(Addons());
    ASSERT_TRUE(QFile::link(outside, Addons() + QStringLiteral("textures")));
    const std::string log = Reload();
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/victim.dat"))) << log;
}

// ---- import --------------------------------------------------------------------------------

TEST_F(AddonPackages, ImportWritesTheFileList)
{
    const QString package = Package(QStringLiteral("good"), AddonGoodKeys(QStringLiteral("Good")));
    const int counted = Statistic("m_iAddonImported");
    const QStringList boxes = Import(package);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Das Addon wurde erfolgtreich importiert."))) << boxes[0].toStdString();
    EXPECT_EQ(Statistic("m_iAddonImported") - counted, 1);
    // The package's presets/ and tex/ arrive as settings/ and textures/. pack.ini is not part of
    // the package; the import writes it.
    EXPECT_EQ(AddonFilesBelow(Addons()), (QStringList{ "pack.ini", "pack.kraddon", "settings/Sky01.ini", "settings/Sky02.ini",
                                                  "textures/cd0_a.dat", "textures/cd0_b.dat", "xml/cat.xml" }));
    EXPECT_EQ(AddonReadAll(Addons() + QStringLiteral("textures/cd0_b.dat")), QByteArray(60, 'b'));

    QSettings list(Addons() + QStringLiteral("pack.ini"), QSettings::IniFormat);
    // The order of the entries is fixed: descriptor, catalogue, presets, textures. The size tests
    // rely on it when they address an entry by its number.
    const QStringList names = { "pack.kraddon", "xml/cat.xml", "settings/Sky01.ini", "settings/Sky02.ini",
                                "textures/cd0_a.dat", "textures/cd0_b.dat" };
    ASSERT_EQ(list.value("Amount").toInt(), names.size());
    for (int k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(k);
        const QString n = QString::number(k);
        EXPECT_EQ(list.value("name" + n).toString(), Addons() + names[k]);
        EXPECT_EQ(list.value("size" + n).toLongLong(), QFileInfo(Addons() + names[k]).size());
        // Only the descriptor and the catalogue are deleted at removal. Presets and textures may
        // be shared with other add-ons and are left to the cleanup, which knows all lists.
        EXPECT_EQ(list.value("remove" + n).toBool(), k < 2);
        // Entries 2 and 3 are the presets. Their sizes are recorded like the others but not
        // compared at the load.
        EXPECT_EQ(list.value("checksize" + n).toBool(), k != 2 && k != 3);
    }

    // A second import lists the name once; the package in place is kept.
    const QString success = QStringLiteral("Das Addon wurde erfolgtreich importiert.");
    EXPECT_TRUE(Import(package).value(0).startsWith(success));
    // Source and target are the same file here. Opening the target for writing, or deleting it
    // first, would destroy the package, so the comparison below checks that its content is still
    // there.
    EXPECT_TRUE(Import(Addons() + QStringLiteral("pack.kraddon")).value(0).startsWith(success));
    // Three imports of the same package leave one entry, so the information box announces one
    // activation.
    EXPECT_EQ(w().m_lstAddonActivation, QStringList{ "pack.kraddon" });
    EXPECT_EQ(AddonReadAll(Addons() + QStringLiteral("pack.kraddon")), AddonReadAll(package));
    // Accepted at the next start.
    Reload();
    // The import only copies and records; the slot is filled by the load, which is why the program
    // asks for a restart.
    EXPECT_TRUE(w().isAddonActive(0));
}

TEST_F(AddonPackages, ImportWithoutFoldersTakesTheFilesBesideTheDescriptor)
{
    // An empty folder key means the descriptor's own folder, and an empty "ppxml" means that the
    // package has no catalogue, which is allowed. A catalogue that is named but missing fails the
    // import instead.
    AddonKeys keys = AddonGoodKeys(QStringLiteral("Flat"));
    keys["settings"] = QString();
    keys["textures"] = QString();
    keys["ppxml"] = QString();
    const QString folder = m_Dir.filePath(QStringLiteral("flat"));
    AddonWriteDescriptor(folder + QStringLiteral("/flat.kraddon"), keys);
    AddonWriteAll(folder + QStringLiteral("/SkyA.ini"), "a");
    AddonWriteAll(folder + QStringLiteral("/cd2_t.dat"), "tt");
    // Matches neither the preset nor the texture names and must not be copied, although it lies in
    // the folder both are taken from.
    AddonWriteAll(folder + QStringLiteral("/notes.txt"), "n");
    ASSERT_EQ(Import(folder + QStringLiteral("/flat.kraddon")).size(), 1);
    EXPECT_EQ(AddonFilesBelow(Addons()),
              (QStringList{ "flat.ini", "flat.kraddon", "settings/SkyA.ini", "textures/cd2_t.dat" }));
    QSettings list(Addons() + QStringLiteral("flat.ini"), QSettings::IniFormat);
    // Descriptor, catalogue, preset and texture. Without a catalogue, entry 1 is still written and
    // holds just the folder xml/ with size 0, so the later entries keep their places.
    EXPECT_EQ(list.value("Amount").toInt(), 4);
    EXPECT_EQ(list.value("name1").toString(), Addons() + QStringLiteral("xml/"));
    EXPECT_EQ(list.value("size1").toInt(), 0);
}

TEST_F(AddonPackages, HostileNamesWriteNothing)
{
    const QString outside = m_Dir.filePath(QStringLiteral("victim"));
    AddonWriteAll(outside + QStringLiteral("/cat.xml"), "keep");
    const QString compatible = QStringLiteral("Dieses Addon ist nicht kompatibel zu ") + AddonFiles::ProgramDisplayName();
    // Each case spoils one key of an otherwise good package. Steps upwards, absolute paths, and
    // separators inside a name, the backslash included, all have to be refused: a name may only be
    // a single plain file or folder name.
    const struct
    {
        const char* key;
        QString value;
    } cases[] = {
        { "ppxml", "../../victim/cat.xml" }, { "ppxml", outside + "/cat.xml" }, { "ppxml", "a/b" },
        { "xml", "../xml" },  { "settings", "/etc" },  { "textures", "a/b" }, { "ppxml", "..\\x" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.toStdString());
        AddonKeys keys = AddonGoodKeys(QStringLiteral("Hostile"));
        keys[c.key] = c.value;
        const QString package = Package(QStringLiteral("hostile%1").arg(n++), keys);
        // A bad name gets the compatibility box, like a package of another program, and refuses
        // the whole package instead of leaving out one file.
        EXPECT_EQ(Import(package), QStringList{ compatible });
        EXPECT_TRUE(AddonFilesBelow(Addons()).isEmpty()) << AddonFilesBelow(Addons()).join(' ').toStdString();
        EXPECT_EQ(AddonReadAll(outside + QStringLiteral("/cat.xml")), QByteArray("keep"));
    }
    // Links inside a package are not taken.
    const QString package = Package(QStringLiteral("links"), AddonGoodKeys(QStringLiteral("Links")));
    // The link's name fits the preset pattern, Sky and .ini, so only its being a link can keep it
    // out. The import itself still succeeds and brings the real presets.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/cat.xml"),
                            m_Dir.filePath(QStringLiteral("links/presets/SkyLink.ini"))));
    ASSERT_EQ(Import(package).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(Addons() + QStringLiteral("settings/SkyLink.ini")));
    EXPECT_TRUE(QFileInfo::exists(Addons() + QStringLiteral("settings/Sky01.ini")));
}

TEST_F(AddonPackages, AFailedCopyIsReportedAndRolledBack)
{
    // Another add-on's shared preset must survive the failed import.
    AddonWriteAll(Addons() + QStringLiteral("settings/Sky01.ini"), "other add-on");
    const QString package = Package(QStringLiteral("broken"), AddonGoodKeys(QStringLiteral("Broken")));
    // The last texture cannot be written: a folder stands in its place.
    QDir().mkpath(Addons() + QStringLiteral("textures/cd0_b.dat"));
    // The copies before the last texture succeed, so there is something to roll back when
    // cd0_b.dat fails.
    const QStringList boxes = Import(package);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Das Addon konnte nicht importiert werden."))) << boxes[0].toStdString();
    // The box has to name the file that could not be written.
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("cd0_b.dat")));
    // Only files are listed, so the folder standing in for cd0_b.dat does not appear here. No list
    // file may remain either, or the next start would take the add-on as installed.
    EXPECT_EQ(AddonFilesBelow(Addons()), QStringList{ "settings/Sky01.ini" });
    // The package brings a Sky01.ini too. After the rollback the earlier content has to be there,
    // neither deleted nor replaced by the package's version.
    EXPECT_EQ(AddonReadAll(Addons() + QStringLiteral("settings/Sky01.ini")), QByteArray("other add-on"));
    EXPECT_TRUE(w().m_lstAddonActivation.isEmpty());

    // A catalogue named but missing from the package.
    QDir(Addons()).removeRecursively();
    // The key still names cat.xml, so this is a broken package and not one without a catalogue.
    QFile::remove(m_Dir.filePath(QStringLiteral("broken/xml/cat.xml")));
    EXPECT_TRUE(Import(package).value(0).startsWith(QStringLiteral("Das Addon konnte nicht importiert werden.")));
    EXPECT_TRUE(AddonFilesBelow(Addons()).isEmpty());
}

TEST_F(AddonPackages, CancelledImportDialogCountsNothing)
{
    const int counted = Statistic("m_iAddonImported");
    CModalScript script;
    // An empty path stands for a cancelled dialog. It has to be set before the click, because the
    // dialog opens inside importAddonClicked.
    script.FileDialog(QString());
    w().importAddonClicked();
    EXPECT_EQ(script.m_lstSeen, QStringList{ "<file dialog>" });
    // In contrast to a refused package, a cancelled dialog is not an attempt and leaves the
    // counter alone.
    EXPECT_EQ(Statistic("m_iAddonImported"), counted);
}

// ---- information, removal and menu ---------------------------------------------------------

TEST_F(AddonPackages, InformationBoxLinesAndRestartLists)
{
    {
        // The inner scope ends this script before the next one is made, so each records only its
        // own box.
        CModalScript none;
        w().infoAddonClicked();
        EXPECT_EQ(none.m_lstSeen, QStringList{ "Es konnten keine importierten Addons gefunden werden." });
    }

    // The slots are filled directly, without files, so the box is tested apart from the load.
    // TearDown's Reload empties them again.
    SAddonInfo& a = w().m_aAddons[0];
    a.strName = QStringLiteral("A");
    a.bActive = true;
    w().m_aAddons[1].strName = QStringLiteral("B");
    w().m_aAddons[1].iState = eADDON_INCOMPATIBLE;
    w().m_aAddons[2].strName = QStringLiteral("C");
    w().m_aAddons[2].iState = eADDON_FILES_CHANGED;
    // The same name is put in both lists to show that they are printed independently: one
    // activation line and one deactivation line, not one cancelling the other.
    w().m_lstAddonActivation = QStringList{ "new.kraddon" };
    w().m_lstAddonDeactivation = QStringList{ "new.kraddon" };
    CModalScript script;
    w().infoAddonClicked();
    ASSERT_EQ(script.m_lstSeen.size(), 1);
    const QString expected =
        "<font color=\"#5fbf5f\">Addon -> A -  aktiv</font><br/><br/>"
        "<font color=\"#bf5f5f\">Addon -> B -  deaktiviert - erfordert " + AddonFiles::ProgramDisplayName() +
        " V6.13.04017</font><br/><br/>"
        "<font color=\"#bf5f5f\">Addon -> C -  deaktiviert - veränderte Dateien wurden festgestellt.</font><br/><br/>"
        "<br/><font color=\"#bfbf5f\">NEUSTART erforderlich</font><br/><br/>"
        "<font color=\"#5fbf5f\">new.kraddon - Aktivierung</font><br/><br/>"
        "<font color=\"#bf5f5f\">new.kraddon - Deaktivierung</font><br/><br/>";
    // Compared as a whole, so the order counts too: slots, restart heading, activations,
    // deactivations.
    EXPECT_EQ(script.m_lstSeen[0], expected);
}

TEST_F(AddonPackages, RemovalAsksAndDeletesOnlyInsideTheAddons)
{
    const QString package = Package(QStringLiteral("rm"), AddonGoodKeys(QStringLiteral("Rm")));
    ASSERT_EQ(Import(package).size(), 1);
    // A hostile list also names files outside for removal.
    const QString victim = m_Dir.filePath(QStringLiteral("victim.txt"));
    AddonWriteAll(victim, "v");
    {
        // The block destroys the QSettings object and so writes the changed list before Reload
        // reads it.
        QSettings list(Addons() + QStringLiteral("pack.ini"), QSettings::IniFormat);
        // 6 after the import, so the two extra entries get the numbers 6 and 7, and Amount becomes
        // 8.
        const int n = list.value("Amount").toInt();
        list.setValue("Amount", n + 2);
        list.setValue(QStringLiteral("name%1").arg(n), victim);
        list.setValue(QStringLiteral("remove%1").arg(n), true);
        // Starts with the Addons path but leaves it through "..", so comparing only the beginning
        // of the text would take it for an inside file. The path has to be cleaned before it is
        // judged.
        list.setValue(QStringLiteral("name%1").arg(n + 1), Addons() + QStringLiteral("../victim-too.txt"));
        list.setValue(QStringLiteral("remove%1").arg(n + 1), true);
    }
    AddonWriteAll(Addons() + QStringLiteral("../victim-too.txt"), "v");
    Reload();
    // Removal works only with a loaded add-on. The extra entries have no "checksize" key and do
    // not keep the add-on from being accepted.
    ASSERT_TRUE(w().isAddonActive(0));
    const QStringList installed = AddonFilesBelow(Addons());
    // The question shows the file name without its folder, so the same text fits both dialogs
    // below.
    const QString question = QStringLiteral("pack.kraddon\r\n\r\nWollen Sie das Addon wirklich entfernen?");

    // "Nein": counted, nothing deleted.
    int counted = Statistic("m_iAddonDeleted");
    {
        CModalScript script;
        script.FileDialog(Addons() + QStringLiteral("pack.kraddon"));
        // Ties the button to the exact text of the box; both have to be set before the click.
        script.Answer(question, QStringLiteral("Nein"));
        w().removeAddonClicked();
        EXPECT_EQ(script.m_lstSeen, (QStringList{ "<file dialog>", question }));
    }
    // Counted once a file has been chosen, whatever the answer to the question is.
    EXPECT_EQ(Statistic("m_iAddonDeleted") - counted, 1);
    EXPECT_EQ(AddonFilesBelow(Addons()), installed);
    EXPECT_TRUE(w().m_lstAddonDeactivation.isEmpty());

    // "Ja" (the package chosen in its own folder): descriptor, catalogue and list go.
    {
        CModalScript script;
        // Only the file name of the choice counts: picking the original package removes the
        // installed add-on of that name.
        script.FileDialog(package);
        script.Answer(question, QStringLiteral("Ja"));
        w().removeAddonClicked();
        // File dialog, question and result.
        ASSERT_EQ(script.m_lstSeen.size(), 3);
        EXPECT_TRUE(script.m_lstSeen[2].startsWith(QStringLiteral("Das Addon wurde erfolgtreich entfernt.")));
    }
    // Just the entries marked for removal and the list are gone. Presets and textures wait for the
    // next start's cleanup, which can see whether another list still names them.
    EXPECT_EQ(AddonFilesBelow(Addons()), (QStringList{ "settings/Sky01.ini", "settings/Sky02.ini", "textures/cd0_a.dat",
                                                  "textures/cd0_b.dat" }));
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_TRUE(QFileInfo::exists(Addons() + QStringLiteral("../victim-too.txt")));
    EXPECT_EQ(w().m_lstAddonDeactivation, QStringList{ "pack.kraddon" });
    // Lies beside the Addons folder in the shared user folder, where TearDown would not remove it.
    QFile::remove(Addons() + QStringLiteral("../victim-too.txt"));
    // The next start clears the rest.
    Reload();
    // No list names the presets and textures any longer, so the cleanup takes them and then the
    // empty folders.
    EXPECT_FALSE(QFileInfo::exists(Addons()));

    // Nothing loaded: the warning and no dialog.
    CModalScript script;
    // No dialog is prepared, because the warning has to come before one would open.
    w().removeAddonClicked();
    EXPECT_EQ(script.m_lstSeen, QStringList{ "Es konnten keine importierten Addons gefunden werden." });
}

TEST_F(AddonPackages, MenuEntrySetsThePresetsSearchText)
{
    ASSERT_NE(w().m_pPresetsDockWidget, nullptr);
    ASSERT_NE(w().m_pPostProcessingDockWidget, nullptr);
    GUI::CLineEdit* search = w().m_pPresetsDockWidget->m_pSearchLineEdit;
    // A marker text: it shows that the first call leaves the field alone and that the second
    // replaces the text instead of adding to it.
    search->setText(QStringLiteral("before"));
    QAction entry(QStringLiteral("Sky - Pack 2"));
    // A free-standing action is enough, because the slot works from the caption of the action that
    // triggered it. trigger() runs the slot before it returns.
    QObject::connect(&entry, &QAction::triggered, &w(), &HDRMainWindow::menuAddonClicked);

    // No image: the box, and the field stays.
    {
        CModalScript script;
        testing::internal::CaptureStdout();
        entry.trigger();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(script.m_lstSeen, QStringList{ "Addon Menu Aufruf nur möglich, wenn ein Bild geladen ist." });
        EXPECT_NE(log.find("MenuAction: Sky - Pack 2"), std::string::npos);
    }
    EXPECT_EQ(search->text(), QStringLiteral("before"));

    // The window comes first, because a child widget counts as visible only when its parents are.
    // Showing both is enough for the call to go through, although the test loads no image.
    w().show();
    w().m_pPostProcessingDockWidget->show();
    ASSERT_TRUE(w().m_pPostProcessingDockWidget->isVisible());
    testing::internal::CaptureStdout();
    entry.trigger();
    testing::internal::GetCapturedStdout();
    // The spaces and the hyphen are dropped from the caption: "Sky - Pack 2" becomes "SkyPack2".
    EXPECT_EQ(search->text(), QStringLiteral("SkyPack2"));
    // The window is shared, so the dock, the window and the search field go back to their idle
    // state for the next test.
    w().m_pPostProcessingDockWidget->hide();
    w().hide();
    search->clear();
}

// ---- network models ------------------------------------------------------------------------

// A small network that fits its layout: 2 x 2 RGB patches, one RGB output.
SNetworkFileData TinyAddonNetwork(float seed)
{
    SNetworkFileData d;
    d.sx = d.sy = 2;
    d.dx = d.dy = 1;
    d.s1 = 12;
    d.s2 = 5;
    d.s3 = 4;
    d.s4 = 3;
    d.se = 3;
    for (int k = 0; k < 4; ++k) {
        // The length comes from the file format's own rule, so the network stays valid if the
        // layout numbers above are changed.
        d.weights[k].resize(size_t(NetworkFile::matrixCount(d, k)));
        // Repeatable values between -0.9 and 0.9 that differ from matrix to matrix. Another seed
        // gives another network, so a model loaded into the wrong slot, or matrices in the wrong
        // order, show up in a comparison.
        for (size_t i = 0; i < d.weights[k].size(); ++i)
            d.weights[k][i] = std::sin(float(i * 7 + k) + seed) * 0.9f;
    }
    return d;
}

// Scans the whole store and returns a set, so one comparison finds missing slots as well as
// unexpected ones.
std::set<int> DefinedModelSlots()
{
    std::set<int> slotSet;
    for (int i = 0; i < MP_NN_SLOTS; ++i)
        if (MP_NN_IsAIBufferDefined(i))
            slotSet.insert(i);
    return slotSet;
}

// Runs in a working folder of its own and leaves the model store empty.
class AddonModels : public AddonPackages
{
protected:
    // The models are looked up relative to the working folder, so each test moves into its own.
    // The store is global and may hold models from earlier, so it is emptied before the test
    // starts.
    void SetUp() override
    {
        AddonPackages::SetUp();
        m_strSavedCwd = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_Dir.path()));
        MP_NN_ClearAIBuffers();
    }
    // Goes back to the saved folder before the fixture deletes m_Dir; otherwise the process would
    // be left in a folder that no longer exists.
    void TearDown() override
    {
        MP_NN_ClearAIBuffers();
        QDir::setCurrent(m_strSavedCwd);
        AddonPackages::TearDown();
    }
    QString m_strSavedCwd;
};

TEST_F(AddonModels, TableFollowsTheSlotContract)
{
    std::set<int> slotSet;
    std::set<QString> files;
    for (const HDRMainWindow::SAIModel& m : HDRMainWindow::c_aAIModels) {
        slotSet.insert(m.iSlot);
        files.insert(QString::fromUtf8(m.szFile));
        const QString file = QString::fromUtf8(m.szFile);
        if (file.startsWith(QLatin1String("Denoise/"))) {
            // The three digits at position 16 of the name choose the stage, the digit at position
            // 21 the quality. An unknown stage gives -1 and is caught by the assertion below,
            // before the formula uses it.
            const int stage = QStringList{ "012", "025", "050", "100" }.indexOf(file.mid(16, 3));
            const int quality = file.mid(21, 1).toInt();
            ASSERT_GE(stage, 0) << file.toStdString();
            // Six slots are set aside for each stage, with quality counted from 1: "025" is stage
            // 1, so quality 4 gives 6 + 4 - 1 = 9.
            EXPECT_EQ(m.iSlot, 6 * stage + quality - 1) << file.toStdString();
        }
        EXPECT_TRUE(file.endsWith(QLatin1String(".ai")) || file.startsWith(QLatin1String("FX/Artwork")));
    }
    // Sets drop duplicates, so a size equal to the table's count proves that no slot and no file
    // name occurs twice.
    EXPECT_EQ(slotSet.size(), size_t(HDRMainWindow::c_iAIModelCount));
    EXPECT_EQ(files.size(), size_t(HDRMainWindow::c_iAIModelCount));
    // The last two of the six slots of the first three stages: qualities 5 and 6 have no model
    // there.
    for (int empty : { 4, 5, 10, 11, 16, 17 })
        EXPECT_EQ(slotSet.count(empty), 0u) << empty;
    // Spot checks of single slots outside the denoise formula, so an entry that was moved by
    // mistake is noticed.
    for (int slot : { 30, 44, 50, 53, 60, 73, 80, 81, 90, 94, 100, 101, 150, 154 })
        EXPECT_EQ(slotSet.count(slot), 1u) << slot;
}

TEST_F(AddonModels, OnlyThePresentFilesDefineTheirSlots)
{
    QDir().mkpath(m_Dir.filePath(QStringLiteral("ai/Mask")));
    QDir().mkpath(m_Dir.filePath(QStringLiteral("ai/FX")));
    // Seed 0 here and 1.5 for the artwork model below, so the weights of the two files differ.
    ASSERT_TRUE(NetworkFile::write(m_Dir.filePath(QStringLiteral("ai/Mask/Sky.ai")), TinyAddonNetwork(0.0f)));
    const SNetworkFileData art = TinyAddonNetwork(1.5f);
    ASSERT_TRUE(NetworkFile::write(m_Dir.filePath(QStringLiteral("ai/FX/Artwork2.xai")), art));
    // Writing a .xai model also produces a .dat file beside it; both belong to the model.
    ASSERT_TRUE(QFileInfo::exists(m_Dir.filePath(QStringLiteral("ai/FX/Artwork2.dat"))));
    // A damaged file defines nothing and the loop goes on.
    AddonWriteAll(m_Dir.filePath(QStringLiteral("ai/FX/Sunlight.ai")), "sx=2\n");
    w().LoadAllAIFilter();
    // Mask/Sky.ai belongs to slot 101 and FX/Artwork2.xai to slot 150. The damaged Sunlight.ai
    // leaves its slot undefined.
    EXPECT_EQ(DefinedModelSlots(), (std::set<int>{ 101, 150 }));
    for (int k = 0; k < 4; ++k) {
        // The getter counts the matrices from 1, the weights array from 0. This is an assertion
        // because the length is used below to read from a raw pointer.
        ASSERT_EQ(MP_NN_GetAIBufferWeightCount(150, k + 1), std::int64_t(art.weights[k].size()));
        // The store has a separate getter for each of the four matrices, so the index has to be
        // mapped to one by hand.
        const float* weights = k == 0 ? MP_NN_GetAIBufferWeights1(150)
                               : k == 1 ? MP_NN_GetAIBufferWeights2(150)
                               : k == 2 ? MP_NN_GetAIBufferWeights3(150)
                                        : MP_NN_GetAIBufferWeights4(150);
        // Compared without a tolerance: writing and loading must keep each float exactly.
        EXPECT_EQ(std::vector<float>(weights, weights + art.weights[k].size()), art.weights[k]) << k;
    }

    // Another working folder finds none.
    MP_NN_ClearAIBuffers();
    // The store has just been emptied, since a search that finds nothing does not show whether old
    // models would be cleared. TearDown returns to the saved folder.
    QTemporaryDir other;
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    w().LoadAllAIFilter();
    EXPECT_TRUE(DefinedModelSlots().empty());
}

// A window of its own (no shared one lives outside its suite), started in a
// working folder with one model and a user folder with two add-ons.
TEST(AddonStartUp, ConstructorCleansLoadsAndBuildsTheMenu)
{
    // Sets the global settings before the window is built; the same call at the end hands them on
    // to later tests in the same state.
    MP_InitSettings(1, 1920, 1080);
    QTemporaryDir work;
    const QString savedCwd = QDir::currentPath();
    QDir().mkpath(work.filePath(QStringLiteral("ai/Mask")));
    ASSERT_TRUE(NetworkFile::write(work.filePath(QStringLiteral("ai/Mask/Sky.ai")), TinyAddonNetwork(0.0f)));
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // With the store empty, a model found later can only have been loaded by the constructor.
    MP_NN_ClearAIBuffers();
    // Has to exist before the window, whose constructor already reads the user folder, and
    // outlives it.
    TestSupport::CMainWindowHome home;
    const QString addons = home.userFolder() + QStringLiteral("Addons/");
    // Written as M, then C, but expected in the slots and the menu as C, then M. Each list is
    // written to disk as its QSettings object goes out of scope at the end of the pass.
    for (const char* name : { "M", "C" }) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".kraddon");
        AddonWriteDescriptor(addons + file, AddonGoodKeys(QString::fromLatin1(name) + QStringLiteral(" - Pack")));
        QSettings list(addons + AddonFiles::FileListName(file), QSettings::IniFormat);
        list.setValue("Amount", 1);
        list.setValue("name0", addons + file);
        list.setValue("size0", 0);
        list.setValue("checksize0", false);
    }
    // In neither list, so the constructor's cleanup has to delete it.
    AddonWriteAll(addons + QStringLiteral("textures/stale.dat"), "s");
    testing::internal::CaptureStdout();
    // Cleanup, add-on load, menu and model load all run inside the constructor; the test calls
    // none of them itself.
    auto window = std::make_unique<HDRMainWindow>(0, QString(), GetSystemName());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(window->m_aAddons[0].strName, QStringLiteral("C - Pack"));
    EXPECT_EQ(window->m_aAddons[1].strName, QStringLiteral("M - Pack"));
    EXPECT_FALSE(QFileInfo::exists(addons + QStringLiteral("textures/stale.dat")));
    EXPECT_NE(log.find(" ms - AddonLoadAllInformation"), std::string::npos);
    // Cleanup before load. If the cleanup line were absent, find would return npos, the largest
    // value, and the comparison would fail.
    EXPECT_LT(log.find("Removing unused Addon files..."), log.find("Loading Addons..."));
    QStringList captions;
    for (QAction* a : window->addonMenu->actions())
        captions << (a->isSeparator() ? QStringLiteral("|") : a->text());
    // The real menu: three fixed entries, the separator, then the accepted add-ons in slot order.
    EXPECT_EQ(captions, (QStringList{ "Addon importieren", "Addon entfernen", "Addon Informationen", "|", "C - Pack",
                                      "M - Pack" }));
    EXPECT_EQ(DefinedModelSlots(), std::set<int>{ 101 });
    // Destroyed here and not at the end of the scope, so that the window is gone before the model
    // store, the working folder and the settings are put back.
    window.reset();
    MP_NN_ClearAIBuffers();
    QDir::setCurrent(savedCwd);
    MP_InitSettings(1, 1920, 1080);
}

} // namespace
