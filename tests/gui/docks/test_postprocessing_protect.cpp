// The protection-mask list of the post-processing dock's protect combos, the
// five combos in the real main window and their project keys, and the group
// pattern the dock's builders share: group width by screen class, wrapped
// tooltips and the slow key repeat of the group sliders.

#include "tests/gui/docks/postprocessing_dock_fixture.h"

#include "foundation/screen.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "gui/widgets/hdr_slider.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

namespace {

using Dock = HDRPostProcessingDockWidget;

// The count covers 122 rows with an id and 41 separators, 163 in all, the split counted by
// EveryIdOnceAndSeparatorsOnlyBetweenGroups. A change to the list moves this number and the fixed
// row numbers used throughout the tests below.
constexpr int kListRows = 163;

// The five protect combos of the dock with their project keys.
struct SProtectCombo
{
    // The row is saved under this key, the mask id under the same key with "Id" appended.
    const char* key;
    // A pointer to member lets the table exist without a dock; each test applies it to its own
    // dock with dock().*c.combo.
    GUI::CComboBox* Dock::*combo;
    // Calls need the outer parentheses, as in (dock().*c.id)(), because a function call binds
    // tighter than the member pointer operator.
    int (Dock::*id)() const;
};
// SetUp resets the combos through this table, so a protect combo left out of it would carry its
// row from one test into the next.
const SProtectCombo kProtectCombos[] = {
    {"PostProcessingDock/m_pColorTonesProtectComboBox", &Dock::m_pColorTonesProtectComboBox,
     &Dock::colorTonesProtectPreset},
    {"PostProcessingDock/m_pGrainAnalogProtectComboBox", &Dock::m_pGrainAnalogProtectComboBox,
     &Dock::grainAnalogProtectPreset},
    {"PostProcessingDock/m_pGrainFraktalProtectComboBox", &Dock::m_pGrainFraktalProtectComboBox,
     &Dock::grainFractalProtectPreset},
    {"PostProcessingDock/m_pVirtualDetailProtectComboBox", &Dock::m_pVirtualDetailProtectComboBox,
     &Dock::virtualDetailProtectPreset},
    {"PostProcessingDock/m_pOptimizeProtectComboBox", &Dock::m_pOptimizeProtectComboBox,
     &Dock::optimizerProtectPreset},
};

// QComboBox::insertSeparator marks its row with this accessible description. A row outside the
// box, such as -1, yields an invalid variant and hence an empty string, so the answer is false.
bool IsSeparatorRow(const QComboBox& box, int row)
{
    return box.itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

} // namespace

// ---- the list ----

TEST(PostProcessingProtectList, RowsCarryTheirMaskIds)
{
    QComboBox box;
    Dock::fillProtectMaskComboBox(&box);
    // An assertion that stops the test, since every lookup below relies on rows up to 162 being
    // there.
    ASSERT_EQ(box.count(), kListRows);
    EXPECT_EQ(Dock::protectMaskRowCount(), kListRows);
    // QComboBox makes the first row current when rows enter an empty box, so a fresh list starts
    // at "None" without an explicit selection.
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(Dock::protectMaskId(&box), 0);
    EXPECT_EQ(box.itemText(0), QStringLiteral("ShProt: None"));
    // Row and id are unrelated numbers: row 20 holds id 103 while the later row 24 holds 101. The
    // samples reach from the first row to the last, 162.
    const struct
    {
        int row, id;
        const char* text;
    } cases[] = {
        {0, 0, "ShProt: None"},
        {2, 1, "ShProt: Hauttöne leicht schützen"},
        {6, 20, "ShProt: nur Hauttöne zulassen"},
        {8, 4, "ShProt: Blauen Himmel leicht schützen"},
        {20, 103, "ShProt: 25% Glatte B. minimal"},
        {24, 101, "ShProt: Glatte Bereiche minimal schützen"},
        {35, 24, "ShProt: Farben schützen"},
        {42, 115, "ShProt: Tiefe Schatten schützen"},
        {60, 109, "ShProt: ZentrumQ leicht schützen"},
        {162, 100, "ShProt: Himmelblau + Oben stark schützen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(box.itemData(c.row, Qt::UserRole).toInt(), c.id);
        EXPECT_EQ(box.itemText(c.row), QString::fromUtf8(c.text));
        // protectMaskId reads the current row, so each row has to be selected before its id can be
        // asked for.
        box.setCurrentIndex(c.row);
        EXPECT_EQ(Dock::protectMaskId(&box), c.id);
    }
    // Separators hold no id and read as "no protection".
    for (int row : {1, 7, 11, 159}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(IsSeparatorRow(box, row));
        EXPECT_FALSE(box.itemData(row, Qt::UserRole).isValid());
        // Code can still make a separator current although the user cannot. The missing id then
        // has to come out as 0, the same value as the "None" row.
        box.setCurrentIndex(row);
        EXPECT_EQ(Dock::protectMaskId(&box), 0);
    }
}

// Walks the whole list once, sorting rows into separators and ids, and then checks the totals,
// which together must give kListRows.
TEST(PostProcessingProtectList, EveryIdOnceAndSeparatorsOnlyBetweenGroups)
{
    QComboBox box;
    Dock::fillProtectMaskComboBox(&box);
    std::set<int> ids;
    int separators = 0;
    for (int row = 0; row < box.count(); ++row) {
        if (IsSeparatorRow(box, row)) {
            ++separators;
            // Two separators in a row would mean an empty group. For row 0 this asks about row -1,
            // which counts as no separator.
            EXPECT_FALSE(IsSeparatorRow(box, row - 1)) << row;
            continue;
        }
        const QVariant id = box.itemData(row, Qt::UserRole);
        ASSERT_TRUE(id.isValid()) << row;
        // The set refuses a value it already holds, so second is false on a duplicate id.
        // Uniqueness matters because a project finds its row again by the id.
        EXPECT_TRUE(ids.insert(id.toInt()).second) << "id " << id.toInt() << " twice, row " << row;
        EXPECT_TRUE(box.itemText(row).startsWith(QLatin1String("ShProt: "))) << row;
    }
    EXPECT_EQ(separators, 41);
    EXPECT_FALSE(IsSeparatorRow(box, 0));
    EXPECT_FALSE(IsSeparatorRow(box, box.count() - 1));
    // 122 different ids with 0 as the smallest and 121 as the largest leave no gap, so each number
    // from 0 to 121 occurs exactly once.
    ASSERT_EQ(ids.size(), 122u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 121);
    // Separators can be neither chosen nor reached.
    const auto* model = qobject_cast<const QStandardItemModel*>(box.model());
    // The enabled flag is kept on the model's items, and a QComboBox uses a QStandardItemModel
    // unless it is given another one.
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_TRUE(model->item(2)->isEnabled());
}

// The fill only adds rows at the end: it neither clears the box nor moves the current row, and
// filling twice yields the list twice.
TEST(PostProcessingProtectList, AppendsAfterExistingRowsAndShowsEightyAtATime)
{
    QComboBox box;
    box.addItem(QStringLiteral("before"), 7);
    Dock::fillProtectMaskComboBox(&box);
    ASSERT_EQ(box.count(), 1 + kListRows);
    EXPECT_EQ(box.itemData(0).toInt(), 7);
    // One row stands in front, so list row 20 with id 103 is found at box row 21.
    EXPECT_EQ(box.itemData(1 + 20).toInt(), 103);
    EXPECT_EQ(box.maxVisibleItems(), 80);

    QComboBox twice;
    Dock::fillProtectMaskComboBox(&twice);
    Dock::fillProtectMaskComboBox(&twice);
    ASSERT_EQ(twice.count(), 2 * kListRows);
    // The first fill made row 0 current; the second must leave it there.
    EXPECT_EQ(twice.currentIndex(), 0);
    for (int row = 0; row < kListRows; ++row) {
        ASSERT_EQ(twice.itemText(kListRows + row), twice.itemText(row)) << row;
        ASSERT_EQ(twice.itemData(kListRows + row), twice.itemData(row)) << row;
    }

    // A null box is ignored; a box filled before stays as it is.
    Dock::fillProtectMaskComboBox(nullptr);
    // Both a null box and an empty one, which has current index -1, read as id 0, so callers get
    // "no protection" without checking first.
    EXPECT_EQ(Dock::protectMaskId(nullptr), 0);
    EXPECT_EQ(box.count(), 1 + kListRows);
    QComboBox empty;
    EXPECT_EQ(Dock::protectMaskId(&empty), 0);
}

// Builds a small icon theme on disk and makes it current, so the test does not depend on which
// icon themes the machine has.
TEST(PostProcessingProtectList, RowIconsAreTheThemeIconsOfTheirNames)
{
    // A theme holding two of the pictures, in colours of their own.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString theme = dir.path() + QStringLiteral("/protecttest");
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/16x16")));
    {
        QFile index(theme + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // The theme lookup needs this index: it names the theme and declares 16x16 as the one
        // directory holding pictures of size 16.
        index.write("[Icon Theme]\nName=protecttest\nDirectories=16x16\n\n[16x16]\nSize=16\n");
    }
    // The file name without its suffix is the icon name, and the two colours differ, so a picture
    // on the wrong row shows up as a wrong pixel.
    const struct
    {
        const char* name;
        int row;
        QRgb colour;
    } pictures[] = {{"SharpenProtectMaskSkin1", 2, qRgb(200, 40, 30)}, {"SharpenProtectMaskSky3", 10, qRgb(20, 60, 220)}};
    for (const auto& p : pictures) {
        // RGB32 images are opaque, which lets the pixel read back later equal the qRgb value,
        // whose alpha is 255.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(p.colour);
        ASSERT_TRUE(image.save(theme + QStringLiteral("/16x16/") + QLatin1String(p.name) + QStringLiteral(".png")));
    }
    // Search paths and theme name are global to the application, so they are kept here and put
    // back at the end for the tests that follow.
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();
    // The theme has to be in place before the fill, because the rows get their icons there.
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("protecttest"));

    QComboBox box;
    Dock::fillProtectMaskComboBox(&box);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QIcon icon = box.itemIcon(p.row);
        ASSERT_FALSE(icon.isNull());
        const QImage shown = icon.pixmap(16, 16).toImage();
        EXPECT_EQ(shown.pixel(8, 8), p.colour);
    }
    // A name the theme lacks leaves the row without a picture.
    EXPECT_TRUE(box.itemIcon(3).isNull());
    EXPECT_TRUE(box.itemIcon(0).isNull());

    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
}

// ---- the five combos in the dock ----

class PostProcessingProtectCombos : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since dock() is used right after it.
        CBoundPostProcessingDockTest::SetUp();
        for (const SProtectCombo& c : kProtectCombos)
            GUI::SetCurrentIndex(dock().*c.combo, 0, true);
        // Taken after the reset, so that newRequests() counts only what the test itself causes.
        m_iRequests = dock().runRequestCount();
    }
    // The dock outlives a single test and its counter keeps running, so only the difference from
    // the stored start value is meaningful.
    int newRequests() const { return dock().runRequestCount() - m_iRequests; }

    // Writes the entries into a project file and loads it into the dock.
    void loadProject(const QList<QPair<QString, QVariant>>& entries)
    {
        // The directory and its file are deleted when the function returns; LoadProject has to
        // finish reading before that.
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/hostile.ini");
        {
            // The inner scope ends before the load because the QSettings destructor writes pending
            // entries to the file.
            QSettings settings(path, QSettings::IniFormat);
            for (const auto& [key, value] : entries)
                settings.setValue(key, value);
        }
        QSettings settings(path, QSettings::IniFormat);
        dock().LoadProject(&settings, dir.path());
    }

    // Request count of the dock at the start of the measured stretch. A test that checks several
    // steps stores it anew between them.
    int m_iRequests = 0;
};

TEST_F(PostProcessingProtectCombos, AllFiveHoldTheWholeListAndReadTheIdOfTheirRow)
{
    // A plain box filled by the same function serves as the pattern, so the dock's combos are
    // compared row by row without repeating the list here.
    QComboBox reference;
    Dock::fillProtectMaskComboBox(&reference);
    for (const SProtectCombo& c : kProtectCombos) {
        SCOPED_TRACE(c.key);
        GUI::CComboBox* box = dock().*c.combo;
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), kListRows);
        EXPECT_EQ(box->maxVisibleItems(), 80);
        for (int row = 0; row < kListRows; ++row) {
            ASSERT_EQ(box->itemText(row), reference.itemText(row)) << row;
            ASSERT_EQ(box->itemData(row, Qt::UserRole), reference.itemData(row, Qt::UserRole)) << row;
        }
        EXPECT_EQ((dock().*c.id)(), 0);
        // Connected after filling: the change of row requests one run.
        box->setCurrentIndex(20);
        EXPECT_EQ((dock().*c.id)(), 103);
        // Exactly one: a second connection to the same signal would give two, a missing one zero.
        EXPECT_EQ(newRequests(), 1);
        // The last argument keeps the change from requesting a run. With the start value stored
        // anew, the next combo is again expected to count one, not the sum so far.
        GUI::SetCurrentIndex(box, 0, true);
        m_iRequests = dock().runRequestCount();
    }
}

// The combos are already connected here, so a fill that changed the current row would show up as a
// request.
TEST_F(PostProcessingProtectCombos, FillingRunsNoSlot)
{
    // Filling a dock combo again (rows appended, the current row kept)
    // requests nothing; the dock built without a single request.
    for (const SProtectCombo& c : kProtectCombos) {
        QComboBox* box = dock().*c.combo;
        Dock::fillProtectMaskComboBox(box);
        EXPECT_EQ(box->count(), 2 * kListRows) << c.key;
    }
    EXPECT_EQ(newRequests(), 0);
    EXPECT_EQ(Runs(), 0);
    // The dock is shared by the suite: drop the second copy again.
    for (const SProtectCombo& c : kProtectCombos) {
        QComboBox* box = dock().*c.combo;
        // Removing from the end leaves rows 0 to 162 and the current row 0 untouched, so the
        // cleanup does not change the selection.
        while (box->count() > kListRows)
            box->removeItem(box->count() - 1);
    }
}

// Runs a full circle: select, save, check the file, reset, load, compare. Every selection is made
// silently, so the request count must still be zero at the end.
TEST_F(PostProcessingProtectCombos, ProjectKeepsTheIdBesideTheRow)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/project.ini");
    for (const SProtectCombo& c : kProtectCombos)
        GUI::SetCurrentIndex(dock().*c.combo, 20, true);
    // One combo differs from the other four, row 35 with id 24 against row 20 with id 103, so a
    // value read under the wrong key would be noticed.
    GUI::SetCurrentIndex(dock().m_pOptimizeProtectComboBox, 35, true);
    {
        QSettings settings(path, QSettings::IniFormat);
        dock().SaveProject(&settings, dir.path());
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        // Row and id are both in the file: 20 as the position in the list, 103 as the mask it
        // stood for.
        EXPECT_EQ(settings.value(QStringLiteral("PostProcessingDock/m_pColorTonesProtectComboBox")).toInt(), 20);
        EXPECT_EQ(settings.value(QStringLiteral("PostProcessingDock/m_pColorTonesProtectComboBoxId")).toInt(), 103);
        EXPECT_EQ(settings.value(QStringLiteral("PostProcessingDock/m_pOptimizeProtectComboBoxId")).toInt(), 24);
    }
    // Moves all combos away from the saved rows; otherwise the checks after the load would pass
    // even if it did nothing.
    for (const SProtectCombo& c : kProtectCombos)
        GUI::SetCurrentIndex(dock().*c.combo, 0, true);
    {
        QSettings settings(path, QSettings::IniFormat);
        dock().LoadProject(&settings, dir.path());
    }
    for (const SProtectCombo& c : kProtectCombos) {
        SCOPED_TRACE(c.key);
        // Comparing the member pointers tells the table entry apart without comparing key strings.
        const bool optimizer = c.combo == &Dock::m_pOptimizeProtectComboBox;
        EXPECT_EQ((dock().*c.combo)->currentIndex(), optimizer ? 35 : 20);
        EXPECT_EQ((dock().*c.id)(), optimizer ? 24 : 103);
    }
    EXPECT_EQ(newRequests(), 0);
}

// If a project holds both numbers, the id decides. Here row 2 would mean id 1, but the saved id
// 109 sits on row 60, so row 60 is selected. Only a project without an id falls back to the row.
TEST_F(PostProcessingProtectCombos, TheIdWinsOverAStaleRow)
{
    // A project whose row was saved under another order of the list.
    loadProject({{QStringLiteral("PostProcessingDock/m_pGrainAnalogProtectComboBox"), 2},
                 {QStringLiteral("PostProcessingDock/m_pGrainAnalogProtectComboBoxId"), 109},
                 {QStringLiteral("PostProcessingDock/m_pVirtualDetailProtectComboBox"), 35}});
    EXPECT_EQ(dock().m_pGrainAnalogProtectComboBox->currentIndex(), 60);
    EXPECT_EQ(dock().grainAnalogProtectPreset(), 109);
    // An old project with the row alone.
    EXPECT_EQ(dock().m_pVirtualDetailProtectComboBox->currentIndex(), 35);
    EXPECT_EQ(dock().virtualDetailProtectPreset(), 24);
    EXPECT_EQ(newRequests(), 0);
}

// A bad value must end at row 0 and must not leave the previous selection standing.
TEST_F(PostProcessingProtectCombos, AHostileProjectSelectsNoProtection)
{
    const QString row = QStringLiteral("PostProcessingDock/m_pColorTonesProtectComboBox");
    const QString id = row + QStringLiteral("Id");
    // The first six cases have no id and an unusable row; kListRows is the first row past the end,
    // as the last is 162. The other three pair the good row 20 with an unusable id: the row is
    // then not used as a substitute, and the result is 0 rather than 103.
    const struct
    {
        const char* what;
        QList<QPair<QString, QVariant>> entries;
    } cases[] = {
        {"row on a separator", {{row, 1}}},
        {"row on another separator", {{row, 159}}},
        {"row past the end", {{row, kListRows}}},
        {"far past the end", {{row, 1 << 30}}},
        {"negative row", {{row, -1}}},
        {"text for the row", {{row, QStringLiteral("zwanzig")}}},
        {"unknown id", {{row, 20}, {id, 999}}},
        {"negative id", {{row, 20}, {id, -5}}},
        {"text for the id", {{row, 20}, {id, QStringLiteral("103x")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from row 8, id 4, so that a 0 afterwards can only come from the load.
        GUI::SetCurrentIndex(dock().m_pColorTonesProtectComboBox, 8, true);
        loadProject(c.entries);
        EXPECT_EQ(dock().m_pColorTonesProtectComboBox->currentIndex(), 0);
        EXPECT_EQ(dock().colorTonesProtectPreset(), 0);
        EXPECT_EQ(newRequests(), 0);
    }
}

// ---- the group pattern ----

namespace {

// Its build() gives a dock for a chosen screen size, which the width tests need, as opposed to the
// one dock shared by the combo tests above.
class PostProcessingGroupPattern : public TestSupport::CDockAtScreenSizeTest
{
};

// The groups of the dock's content: group boxes in its layout and the two
// list groups in their shared panel.
QList<QGroupBox*> ContentGroups(const Dock& dock)
{
    QList<QGroupBox*> groups;
    // The content widget is reached through one of its children, so the radar group has to stay a
    // direct child of it.
    QWidget* content = dock.m_pRadarCollapsible->parentWidget();
    QLayout* layout = content->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Spacers and nested layouts have no widget and return null here.
        QWidget* w = layout->itemAt(i)->widget();
        if (!w)
            continue;
        if (auto* group = qobject_cast<QGroupBox*>(w))
            groups << group;
        else if (w == dock.m_pPostProcessCollapsible)
            for (QGroupBox* inner : w->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
                groups << inner;
    }
    return groups;
}

// Spells the markup out instead of calling Dock::richToolTip, so a change to the dock's wrapping
// fails the tests. The text is inserted as it is, without escaping: "x" becomes
// <H4><p>x</p></H4><p></p>.
QString Wrapped(const char* key)
{
    return QStringLiteral("<H4><p>") + QString::fromUtf8(key) + QStringLiteral("</p></H4><p></p>");
}

} // namespace

TEST_F(PostProcessingGroupPattern, EveryGroupTakesTheWidthOfItsScreenClass)
{
    // The sizes sit right at the limits, and one dimension is enough to reach a class. Width 3264
    // or height 1836 gives large, while 3263 x 1835 is still medium. Height 1224 lifts 1920 to
    // medium, and 2175 x 1223 stays small.
    const struct
    {
        int width, height;
        GUI::EScreenClass screen;
        int groupWidth;
    } cases[] = {
        {3264, 1000, GUI::eSCREEN_LARGE, 504}, {3263, 1835, GUI::eSCREEN_MEDIUM, 404},
        {2175, 1223, GUI::eSCREEN_SMALL, 334}, {1920, 1224, GUI::eSCREEN_MEDIUM, 404},
        {1000, 1836, GUI::eSCREEN_LARGE, 504},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(GUI::ScreenClassOf(c.width, c.height), c.screen);
        Dock& d = build(c.width, c.height);
        const QList<QGroupBox*> groups = ContentGroups(d);
        // Every builder's group of the content layout, the two lists' groups included.
        EXPECT_GE(groups.size(), 24);
        EXPECT_TRUE(groups.contains(d.m_pPostProcessCollapsible));
        EXPECT_TRUE(groups.contains(d.m_pTonemappingCollapsible));
        for (QGroupBox* g : groups) {
            SCOPED_TRACE(qPrintable(g->title()));
            // Minimum and maximum are equal, which fixes the width: the layout can neither stretch
            // nor squeeze a group.
            EXPECT_EQ(g->minimumWidth(), c.groupWidth);
            EXPECT_EQ(g->maximumWidth(), c.groupWidth);
        }
    }
}

TEST_F(PostProcessingGroupPattern, GroupTooltipsAreWrappedKeys)
{
    // No translation is installed: each key shows in its source form.
    Dock& d = build(1920, 1080);
    const struct
    {
        QGroupBox* group;
        const char* key;
    } plain[] = {
        {d.m_pHDRAlgorithmGroupBox, "tooltip Tarvo Algorithmen"},
        {d.m_pInfoAreaGroupBox, "tooltip Informations-Assistent"},
        {d.m_pGrainGroupBox, "tooltip Natural Grain Engine"},
        {d.m_pOptimizeAssistantGroupBox, "tooltip Optimierungs-Assistent"},
        {d.m_pColorTonesGroupBox, "tooltip Farbtonungen Groupbox"},
        {d.m_pFocusPeakingGroupBox, "tooltip Focus-Peaking Area"},
        {d.m_pChoosenFilterGroupBox, "tooltip gewählte Filter groupBox"},
        {d.m_pVrmlGroupBox, "tooltip VRML Export"},
        {d.m_pPOIGroupBox, "tooltip Point of Interest"},
        {d.m_pSelectivePainterGroupBox, "tooltip SelectivePainter"},
        {d.m_pStencilGroupBox, "tooltip Kratzer & Sensorfehler"},
    };
    for (const auto& p : plain)
        EXPECT_EQ(p.group->toolTip(), Wrapped(p.key)) << p.key;
    EXPECT_TRUE(d.m_pFusionProfileGroupBox->toolTip().isEmpty());
    // Collapsible groups carry theirs on the headline.
    const struct
    {
        HDRCollapsible* group;
        const char* key;
    } collapsible[] = {
        {d.m_pTonemappingCollapsible, "tooltip Tonemapping groupBox"},
        {d.m_pPostProcessCollapsible, "tooltip Post-Processing Filter groupBox"},
    };
    for (const auto& c : collapsible) {
        SCOPED_TRACE(c.key);
        // The group itself must stay without a tooltip, so the text is found only on the headline.
        EXPECT_TRUE(c.group->toolTip().isEmpty());
        EXPECT_EQ(c.group->headline()->toolTip(), Wrapped(c.key));
    }
    EXPECT_EQ(d.m_pTonemappingEdgeProtectSlider->toolTip(), Wrapped("tooltip TM Detailschutz Slider"));
    EXPECT_EQ(Dock::richToolTip(QStringLiteral("x")), Wrapped("x"));
}

// setSlowKeys raises the key interval of a slider from 100 to 400 milliseconds. The table samples
// sliders of many groups, since each one has to be given the interval individually.
TEST_F(PostProcessingGroupPattern, GroupSlidersRepeatHeldKeysSlowly)
{
    Dock& d = build(1920, 1080);
    const struct
    {
        HDRSlider* slider;
        const char* name;
    } slow[] = {
        {d.m_pPOISizeSlider, "POI size"},
        {d.m_pGreyScaleColorSlider, "grey hue"},
        {d.m_pGreyScaleIntensitySlider, "grey intensity"},
        {d.m_pFilmTypIntensitySlider, "film intensity"},
        {d.m_pFilmTypGrainingSlider, "film graining"},
        {d.m_pColorTonesSlider1, "tone opacity"},
        {d.m_pColorTonesSlider3, "tone hue"},
        {d.m_pGrainAnalogISOSlider, "analog ISO"},
        {d.m_pGrainAnalogSizeSlider, "analog size"},
        {d.m_pGrainFraktalISOSlider, "fractal ISO"},
        {d.m_pGrainFraktalIterationSlider, "fractal quality"},
        {d.m_pTonemappingEdgeProtectSlider, "detail protection"},
        {d.m_pStructureSmoothSlider, "structure smoothing"},
        {d.m_pStructureValueSliders[3], "structure region 4"},
        {d.m_pVirtualDetailStrengthSlider, "virtual detail strength"},
        {d.m_pVirtualDetailPurpleSlider, "virtual detail purple"},
        {d.m_pSelectivePainterAmbientLightLightSlider, "ambient lights"},
        {d.m_pFocusPeakingValueSlider, "focus peaking"},
    };
    for (const auto& s : slow) {
        ASSERT_NE(s.slider, nullptr) << s.name;
        // The interval belongs to the inner slider, which receives the keys. Comparing doubles
        // exactly works here because the value is stored and not computed.
        EXPECT_EQ(s.slider->innerSlider()->keyInterval(), 400.0) << s.name;
    }
    // Sliders the groups leave at the default.
    EXPECT_EQ(d.m_pPPIntensitySlider->innerSlider()->keyInterval(), 100.0);
    EXPECT_EQ(d.m_pWebAnimJpgQualitySlider->innerSlider()->keyInterval(), 100.0);
}

TEST(PostProcessingSlowKeys, ASecondPressWithinFourHundredMillisecondsIsDropped)
{
    HDRSlider slider(nullptr, QStringLiteral("t"), QString(), QString(), QStringLiteral("%"), 0, 100, 10, 1, false,
                     QString(), false, 1);
    Dock::setSlowKeys(&slider);
    _QSlider* inner = slider.innerSlider();
    // The clock is shared between the test and the lambda stored in the slider, so setting it here
    // moves the slider's time without any waiting.
    auto clock = std::make_shared<double>(5000.0);
    inner->setTimeSource([clock] { return *clock; });
    // Each accepted press adds 10, so from 50 the value shows how many presses were taken.
    slider.setValueSilently(50);
    // The interval runs from the last accepted press. 5000 is taken and gives 60; 5399 is 399
    // later and dropped; 5400 is taken and gives 70, although the dropped press was only 1 before
    // it. 5799.9 is 399.9 after 5400 and dropped, 5800 is taken and gives 80.
    const struct
    {
        double at;
        int value;
    } presses[] = {{5000.0, 60}, {5399.0, 60}, {5400.0, 70}, {5799.9, 70}, {5800.0, 80}};
    for (const auto& p : presses) {
        *clock = p.at;
        // The click is delivered directly to the widget, so the value can be read right after it.
        QTest::keyClick(inner, Qt::Key_Right);
        EXPECT_EQ(inner->value(), p.value) << p.at;
    }
}

TEST_F(PostProcessingGroupPattern, SendBackButtonsWaitHiddenForTheirHost)
{
    Dock& d = build(3264, 1836);
    // The order matters: the loop further down takes the first three entries as the host buttons,
    // with cancel last.
    const struct
    {
        QPushButton* button;
        const char* text;
        const char* tip;
        int height;
    } cases[] = {
        {d.m_pExportLRButton, "  Export -> Lightroom", "tooltip Abschließen and Export to LR", 46},
        {d.m_pExportPSButton, "  Export -> Photoshop", "tooltip Abschließen and Export to Photoshop", 46},
        {d.m_pExportPSEButton, "  Export -> Photoshop Elements", "tooltip Abschließen and Export to Photoshop Elements",
         46},
        {d.m_pExportCancelButton, "  Abbrechen", "tooltip Export Abbrechen", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.button->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(c.button->toolTip(), Wrapped(c.tip));
        EXPECT_EQ(c.button->minimumHeight(), c.height);
        EXPECT_EQ(c.button->maximumHeight(), c.height);
        EXPECT_TRUE(c.button->isFlat());
        // isHidden() reports the button's own state. isVisible() would also be false merely
        // because a parent is not shown, and would prove nothing here.
        EXPECT_TRUE(c.button->isHidden());
    }
    // Host names match by exact case; a filter start still offers cancel.
    d.setImportApplication(QStringLiteral("lightroom"), QStringLiteral("FILTER"));
    // Lower-case "lightroom" matches no host, so all three export buttons stay hidden, while the
    // "FILTER" start alone brings up cancel.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cases[i].button->isHidden()) << i;
    EXPECT_FALSE(d.m_pExportCancelButton->isHidden());
    // The whole name counts: "Photoshop Elements" must not show the button for "Photoshop". The
    // empty second argument also has to hide the cancel button that the call before had shown.
    d.setImportApplication(QStringLiteral("Photoshop Elements"), QString());
    EXPECT_FALSE(d.m_pExportPSEButton->isHidden());
    EXPECT_TRUE(d.m_pExportPSButton->isHidden());
    EXPECT_TRUE(d.m_pExportCancelButton->isHidden());
}
