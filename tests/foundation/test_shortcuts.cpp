/*
 * Checks how a CShortcutManager turns the entries of an INI file into key sequences, remembers the
 * ones it has handed out and builds QShortcut objects from them. The fixture writes a small INI
 * file into a temporary folder before each test, and the tests build their own managers, so
 * nothing collected in one test reaches another. A lookup gives nothing until SetGroup has chosen
 * a section, and a successful GetKeySequence also records its result, which the count, index and
 * group queries then read. The later tests replace the fixture's file with an absent one, the
 * shipped one, and things that are not readable settings files.
 */
#include "foundation/shortcuts.h"

#include "foundation/file_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ShortcutTest : public ::testing::Test
{
protected:
    // The local QFile flushes and closes when it goes out of scope here, so the text is on disk
    // before a test body opens the path. A fatal assertion in SetUp makes gtest skip the body.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.isValid());
        m_strPath = m_Temp.filePath(QStringLiteral("shortcuts.ini"));
        QFile file(m_strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        // "Left" stands in both sections with different keys, so a lookup in the wrong section
        // shows up as a wrong arrow. "Missing", which the tests also ask for, must stay absent
        // from this text.
        file.write("[Win]\n"
                   "Zoom=QKeySequence::ZoomIn\n"
                   "Open=QKeySequence::Open\n"
                   "BadStandard=QKeySequence::NoSuchKey\n"
                   "BeyondQuit=QKeySequence::Cancel\n"
                   "Left=Qt::Key_Left\n"
                   "Enter=Qt::Key_Enter\n"
                   "Unknown=Qt::Key_F1\n"
                   "Refresh=F5\n"
                   "Save=Ctrl+S\n"
                   "Empty=\n"
                   "[Other]\n"
                   "Left=Qt::Key_Up\n");
    }

    // gtest builds a new fixture object for each test, so the folder and whatever a test adds to
    // it are removed when that test ends.
    QTemporaryDir m_Temp;
    QString m_strPath;
};

// A plain Qt::Key converts to QKeyCombination implicitly, so one helper takes both Qt::Key_Left
// and Qt::CTRL | Qt::Key_Left.
QKeySequence Seq(QKeyCombination key) { return QKeySequence(key); }
// A sequence made of the modifier's bits with no key. It is not empty, so it differs from the
// QKeySequence() of a failed lookup.
QKeySequence BareModifier(Qt::Modifier modifier) { return QKeySequence(int(modifier)); }

} // namespace

TEST_F(ShortcutTest, ValueFormsAndModifiers)
{
    CShortcutManager manager(m_strPath);
    manager.SetGroup(QStringLiteral("Win"));
    const QKeySequence zoom(QKeySequence::ZoomIn);
    // Modifier 0 adds nothing, 1 adds Shift and 2 adds Ctrl. The addition joins what the entry
    // already holds: "Save" is Ctrl+S, so modifier 1 gives Ctrl+Shift+S. An entry without text
    // stays empty even with modifier 1, unlike the unknown key name below it in the file.
    const struct { const char* name; int modifier; QKeySequence expected; } cases[] = {
        { "Zoom", 0, zoom },
        { "Zoom", 1, zoom }, // standard keys ignore the modifier
        { "Zoom", 2, zoom },
        { "Open", 2, QKeySequence(QKeySequence::Open) },
        { "BadStandard", 0, QKeySequence() },
        { "BeyondQuit", 0, QKeySequence() }, // only HelpContents .. Quit count
        { "Left", 0, Seq(Qt::Key_Left) },
        { "Left", 1, Seq(Qt::SHIFT | Qt::Key_Left) },
        { "Left", 2, Seq(Qt::CTRL | Qt::Key_Left) },
        { "Enter", 2, Seq(Qt::CTRL | Qt::Key_Enter) },
        { "Unknown", 0, QKeySequence() },
        { "Unknown", 1, BareModifier(Qt::SHIFT) }, // a key outside the table: the bare modifier
        { "Refresh", 0, Seq(Qt::Key_F5) },
        { "Refresh", 1, Seq(Qt::SHIFT | Qt::Key_F5) },
        { "Refresh", 2, Seq(Qt::CTRL | Qt::Key_F5) },
        { "Save", 1, Seq(Qt::SHIFT | Qt::CTRL | Qt::Key_S) },
        { "Empty", 1, QKeySequence() },
        { "Missing", 0, QKeySequence() },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.GetKeySequence(QString::fromLatin1(c.name), c.modifier), c.expected)
            << c.name << " modifier " << c.modifier;
    }
    // Standard keys get their sequences from the platform. Were these two empty, the comparisons
    // above would also pass for a lookup that found nothing.
    EXPECT_FALSE(zoom.isEmpty());
    EXPECT_FALSE(QKeySequence(QKeySequence::Open).isEmpty());

    // Groups switch the lookup.
    manager.SetGroup(QStringLiteral("Other"));
    EXPECT_EQ(manager.GetKeySequence(QStringLiteral("Left")), Seq(Qt::Key_Up));
}

TEST_F(ShortcutTest, CollectsEachSequenceOncePerBinding)
{
    CShortcutManager manager(m_strPath);
    // Nothing is looked up or collected without a group.
    EXPECT_TRUE(manager.GetKeySequence(QStringLiteral("Left")).isEmpty());
    // The lookup before SetGroup must not leave a nameless group behind either.
    EXPECT_TRUE(manager.GetGroups().empty());

    manager.SetGroup(QStringLiteral("Win"));
    manager.GetKeySequence(QStringLiteral("Refresh"));
    manager.GetKeySequence(QStringLiteral("Refresh"));
    // Both lookups gave F5, and an equal sequence is stored once per name.
    EXPECT_EQ(manager.GetKeySequenceCount(QStringLiteral("Win"), QStringLiteral("Refresh")), 1);

    // The fourth lookup repeats Shift+Left, so four calls leave three entries: Left, Shift+Left,
    // Ctrl+Left, in the order they were first asked for.
    for (int modifier : { 0, 1, 2, 1 })
        manager.GetKeySequence(QStringLiteral("Left"), modifier);
    ASSERT_EQ(manager.GetKeySequenceCount(QStringLiteral("Win"), QStringLiteral("Left")), 3);
    EXPECT_EQ(manager.GetKeySequenceAt(QStringLiteral("Win"), QStringLiteral("Left"), 0), Seq(Qt::Key_Left));
    EXPECT_EQ(manager.GetKeySequenceAt(QStringLiteral("Win"), QStringLiteral("Left"), 1), Seq(Qt::SHIFT | Qt::Key_Left));
    EXPECT_EQ(manager.GetKeySequenceAt(QStringLiteral("Win"), QStringLiteral("Left"), 2), Seq(Qt::CTRL | Qt::Key_Left));
    // With three entries the valid indexes are 0 to 2. One past the end and a negative index both
    // give an empty sequence.
    EXPECT_TRUE(manager.GetKeySequenceAt(QStringLiteral("Win"), QStringLiteral("Left"), 3).isEmpty());
    EXPECT_TRUE(manager.GetKeySequenceAt(QStringLiteral("Win"), QStringLiteral("Left"), -1).isEmpty());

    // Empty results are not collected.
    manager.GetKeySequence(QStringLiteral("Missing"));
    manager.GetKeySequence(QStringLiteral("Unknown"));
    // Asking for a count must cope with names that were looked up without success, and with a
    // group that was never selected.
    EXPECT_EQ(manager.GetKeySequenceCount(QStringLiteral("Win"), QStringLiteral("Missing")), 0);
    EXPECT_EQ(manager.GetKeySequenceCount(QStringLiteral("Win"), QStringLiteral("Unknown")), 0);
    EXPECT_EQ(manager.GetKeySequenceCount(QStringLiteral("Nope"), QStringLiteral("Left")), 0);

    manager.SetGroup(QStringLiteral("Other"));
    manager.GetKeySequence(QStringLiteral("Left"));
    // Fatal on failure, because the next lines index the list. Groups keep the order in which they
    // first collected something, and switching to "Other" keeps what "Win" gathered.
    ASSERT_EQ(manager.GetGroups().size(), 2u);
    EXPECT_EQ(manager.GetGroups()[0].name, QStringLiteral("Win"));
    EXPECT_EQ(manager.GetGroups()[1].name, QStringLiteral("Other"));
    EXPECT_EQ(manager.GetKeySequenceCount(QStringLiteral("Other"), QStringLiteral("Left")), 1);

    manager.Clear();
    EXPECT_TRUE(manager.GetGroups().empty());
    EXPECT_EQ(manager.GetKeySequenceCount(QStringLiteral("Win"), QStringLiteral("Left")), 0);
}

TEST_F(ShortcutTest, CreateShortcutOnlyForBindings)
{
    // Declared before the manager, so the window is destroyed after it. The window owns the
    // shortcut as its parent and deletes it.
    QWidget window;
    CShortcutManager manager(m_strPath);
    manager.SetGroup(QStringLiteral("Win"));
    QShortcut* shortcut = manager.CreateShortcut(&window, QStringLiteral("Left"), 2);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->parent(), &window);
    EXPECT_EQ(shortcut->key(), Seq(Qt::CTRL | Qt::Key_Left));
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
    EXPECT_EQ(manager.CreateShortcut(&window, QStringLiteral("Missing"), 0), nullptr);
    // A standard name that is not recognised ignores the modifier too, so no shortcut on bare
    // Shift comes out of it.
    EXPECT_EQ(manager.CreateShortcut(&window, QStringLiteral("BadStandard"), 1), nullptr);
}

TEST_F(ShortcutTest, MissingFileGivesNoBindings)
{
    CShortcutManager manager(m_Temp.filePath(QStringLiteral("nowhere.ini")));
    manager.SetGroup(QStringLiteral("Win"));
    // Modifier 1 shows that an absent entry does not turn into a bare Shift.
    EXPECT_TRUE(manager.GetKeySequence(QStringLiteral("Left"), 1).isEmpty());
    // The braces matter: with parentheses, none(QString()) would declare a function instead of an
    // object.
    CShortcutManager none{ QString() };
    none.SetGroup(QStringLiteral("Win"));
    EXPECT_TRUE(none.GetKeySequence(QStringLiteral("Left")).isEmpty());
    EXPECT_FALSE(QFile::exists(m_Temp.filePath(QStringLiteral("nowhere.ini")))); // never written
}

// Every binding of the file that ships with the program gives a key.
TEST_F(ShortcutTest, ShippedFileHasOnlyValidBindings)
{
    QDir dir(QCoreApplication::applicationDirPath());
    QString shipped;
    // Looks in the program's own folder and then in up to three parents, four folders in all, and
    // stops early at the first hit or when there is no parent to go to.
    for (int up = 0; up < 4 && shipped.isEmpty(); ++up) {
        if (QFile::exists(dir.filePath(QStringLiteral("settings/shortcuts.ini"))))
            shipped = dir.filePath(QStringLiteral("settings/shortcuts.ini"));
        else if (!dir.cdUp())
            break;
    }
    ASSERT_FALSE(shipped.isEmpty()) << "no settings/shortcuts.ini beside the build";

    // The groups and names come from QSettings directly, so the manager is compared with an
    // independent reading of the same file.
    const QSettings file(shipped, QSettings::IniFormat);
    const QStringList groups = file.childGroups();
    EXPECT_TRUE(groups.contains(QStringLiteral("Menu")));
    CShortcutManager manager(shipped);
    int bindings = 0;
    for (const QString& group : groups) {
        manager.SetGroup(group);
        // A new reader per group starts at the root again, so beginGroup does not nest one group
        // inside the previous one.
        QSettings reader(shipped, QSettings::IniFormat);
        reader.beginGroup(group);
        for (const QString& name : reader.childKeys()) {
            EXPECT_FALSE(manager.GetKeySequence(name).isEmpty()) << group.toStdString() << "/" << name.toStdString();
            ++bindings;
        }
    }
    // Without this, a file with no entries would pass, since the loops would check nothing.
    EXPECT_GT(bindings, 0);
}

namespace {

// A pipe, a folder, a device or an oversized file in the shortcut file's
// place: nothing is read, every binding is empty, and nothing blocks.
TEST_F(ShortcutTest, StandInsForTheFileGiveNoBindingsWithoutBlocking)
{
    const QString pipe = m_Temp.filePath(QStringLiteral("pipe.ini"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(m_Temp.path()).mkdir(QStringLiteral("folder.ini")));
    // The link leads to a device that delivers zeros without end, so reading until the end of the
    // file would not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), m_Temp.filePath(QStringLiteral("zero.ini"))));
    {
        QFile big(m_Temp.filePath(QStringLiteral("big.ini")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that has to be refused.
        ASSERT_TRUE(big.resize(Helper::ReadLimit::Settings + 1));
    }
    for (const char* name : {"pipe.ini", "folder.ini", "zero.ini", "big.ini"}) {
        SCOPED_TRACE(name);
        QElapsedTimer clock;
        clock.start();
        // The capture spans just the constructor, so the message naming the refused file has to be
        // printed there. It must end before the next round, as gtest allows one stdout capture at
        // a time.
        testing::internal::CaptureStdout();
        CShortcutManager manager(m_Temp.filePath(QLatin1String(name)));
        const QString said = QString::fromStdString(testing::internal::GetCapturedStdout());
        manager.SetGroup(QStringLiteral("Win"));
        EXPECT_TRUE(manager.GetKeySequence(QStringLiteral("Save")).isEmpty());
        EXPECT_TRUE(said.contains(QLatin1String(name))) << said.toStdString();
        // A generous bound in milliseconds, which leaves room for a slow machine.
        EXPECT_LT(clock.elapsed(), 5000);
    }
    // the real file still reads
    CShortcutManager manager(m_strPath);
    manager.SetGroup(QStringLiteral("Win"));
    EXPECT_EQ(manager.GetKeySequence(QStringLiteral("Save")), QKeySequence(QStringLiteral("Ctrl+S")));
}

} // namespace
