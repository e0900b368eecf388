// Editing the post-processing stack of the real dock over catalogue entries
// of its own: layer-effect markers, removal, group switches, reordering,
// value changes with their thresholds, damaged records, the geometry
// actions with the gradient presets and the real-time playback of a slider.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_state.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/tools/tool_windows.h"
#include "tests/gui/widgets/modal_helpers.h"
#include <QLabel>
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QIcon>
#include <QImage>
#include <QListWidgetItem>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

using TestSupport::CSharedMainWindowSuite;

namespace {

// Drives the dock of a window shared by the suite while the stack itself, m_Setting, belongs to
// the single test. bind() hands the dock a pointer to m_Setting; from then on the tests change
// controls and read the records through value(), kernels() and active(), or write records directly
// and let selectOperator() load them into the page. Records of the same catalogue entry share one
// page of controls, so most cases here use two or more of them to show that values do not leak
// between rows.
class StackEditing : public CSharedMainWindowSuite
{
protected:
    // Looks both entries up by kernel name and adds them only if one is missing, so tests sharing
    // a window reuse them. Afterwards the dock is detached before the records are cleared, so it
    // holds no pointer to them while they go.
    void SetUp() override
    {
        // Each suite builds its own window, whose catalogue gets the entries
        // (found by kernel name: a later window may sit at a freed one's address).
        s_iFull = s_strFullKernel.isEmpty() ? -1 : int(d().m_lstKernels.indexOf(s_strFullKernel));
        s_iPlain = s_strPlainKernel.isEmpty() ? -1 : int(d().m_lstKernels.indexOf(s_strPlainKernel));
        // If only one of the two is missing, both are added again; the serial in addEntry() gives
        // the new ones fresh kernel names.
        if (s_iFull < 0 || s_iPlain < 0) {
            // Two sliders (the second a radius), a blend mode, a geometry.
            s_iFull = addEntry(&s_strFullKernel, QStringLiteral(
                "<slider visible=\"1\" version=\"0\" name=\"Stärke\" unit=\"%\" min=\"0\" max=\"1500\" default=\"0.5\"/>"
                "<slider visible=\"1\" version=\"0\" name=\"Radius\" unit=\"px\" min=\"0\" max=\"10000\" "
                "default=\"0.25\" isradius=\"1\"/>"
                "<combo visible=\"1\" version=\"0\" tooltip=\"c\"/>"
                "<geometry visible=\"1\" version=\"0\" tooltip=\"g\"/>"));
            s_iPlain = addEntry(&s_strPlainKernel, QStringLiteral(
                "<slider visible=\"1\" version=\"0\" name=\"Menge\" unit=\"%\" min=\"0\" max=\"100\" default=\"0.4\"/>"));
        }
        if (w().m_pOptionsWindow && w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox)
            w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        d().setPostProcessing(nullptr);
        m_Setting.m_vecOperators.clear();
    }
    // The window outlives the test, while the clock, hook and chooser may capture the fixture or
    // locals of the test body, and the dock points at m_Setting. All of them must be taken out
    // here, before these objects are destroyed.
    void TearDown() override
    {
        d().setPlaybackClock({});
        d().setPlaybackStepHook({});
        d().setGradientChooser({});
        d().setPostProcessing(nullptr);
        // One playback test raises the cancel request; left set, it would reach into the next
        // playback.
        MP_UI_SetCancelRequest(0);
    }
    HDRPostProcessingDockWidget& d() { return *w().m_pPostProcessingDockWidget; }
    // Adds one operator built from the given control elements and returns its catalogue index, or
    // -1 if the dock did not list the kernel. The kernel name is stored in kernelOut so that
    // SetUp() can find the entry again. The output is swallowed with a stdout capture, and
    // googletest allows only one at a time, so this must not be called while a test is capturing.
    int addEntry(QString* kernelOut, const QString& elements)
    {
        // Counts on across windows, so no two fixture entries share a kernel name.
        static int serial = 0;
        const QString kernel = QStringLiteral("MP_calcPixelStackFixture%1").arg(++serial);
        *kernelOut = kernel;
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(QStringLiteral("<c><operator visible=\"1\" version=\"0\" name=\"Stack%1\" "
                                                  "kernel=\"%2\" type=\"enhance\">%3</operator></c>")
                                       .arg(serial)
                                       .arg(kernel, elements)));
        testing::internal::CaptureStdout();
        d().AddEffectsToStackedWidget(doc);
        testing::internal::GetCapturedStdout();
        return d().m_lstKernels.indexOf(kernel);
    }
    // A record of catalogue entry index with its page's defaults.
    SPostProcessingOperator record(int index, bool active, const QString& name = QString())
    {
        // The copy keeps the catalogue's uiKernelHash even when strKernel is replaced below.
        // Records "A" and "C" of one entry therefore differ by name but not by hash, which matters
        // wherever rows are matched by hash.
        SPostProcessingOperator op = d().m_vecCatalogue[index];
        op.bActive = active;
        op.vecParameters = d().parameterRowsFromPage(index);
        if (!name.isEmpty())
            op.strKernel = name;  // tells records of one operator apart
        return op;
    }
    // Replaces the whole stack and connects the dock to it. References obtained earlier from
    // value() are invalid afterwards. It captures stdout itself, so the caller must not have a
    // capture open.
    void bind(std::vector<SPostProcessingOperator> ops)
    {
        m_Setting.m_vecOperators = std::move(ops);
        testing::internal::CaptureStdout();
        d().setPostProcessing(&m_Setting);
        testing::internal::GetCapturedStdout();
    }
    _QListWidget& list() { return *d().m_pChoosenFilterList; }
    const SOperatorPageControls& full() { return d().pageControls(s_iFull); }
    // Direct access to value i of a parameter block, without bounds checks. Writing through it
    // bypasses the dock: the controls show the new value only after the row is loaded, for example
    // by selectOperator().
    float& value(int row, size_t block, int i = 0) { return m_Setting.m_vecOperators[size_t(row)].vecParameters[block].pfValues[i]; }
    QStringList kernels() const
    {
        QStringList names;
        for (const SPostProcessingOperator& op : m_Setting.m_vecOperators)
            names << op.strKernel;
        return names;
    }
    // Reads the dock's own list of active flags, not bActive of the records, so a comparison with
    // it shows whether the dock's copy has kept step with the stack.
    std::vector<bool> active() const
    {
        return std::vector<bool>(d0()->m_vecStackActive.begin(), d0()->m_vecStackActive.end());
    }
    const HDRPostProcessingDockWidget* d0() const { return s_pWindow->m_pPostProcessingDockWidget; }

    // Static, because the entries belong to the shared window rather than to one test. Names stay
    // usable for a lookup in a later window; the indices do not, so SetUp() computes them anew.
    static inline QString s_strFullKernel;
    static inline QString s_strPlainKernel;
    static inline int s_iFull = -1;
    static inline int s_iPlain = -1;
    CPostProcessing m_Setting;
};

// Block order of the full entry: slider, slider, combo, geometry.
constexpr size_t kCombo = 2;
// The geometry block is a run of 32 sets of eight floats: value i of set s lies at 8 * s + i.
// Index 24 is thus the first value of set 3 and index 14 the seventh value of set 1.
constexpr size_t kGeo = 3;

TEST_F(StackEditing, MarkersShowTheLayerEffectWithIconAndStateWord)
{
    // A temporary icon theme with all twelve marker images, six names with and without the suffix,
    // makes the icon names checkable whatever theme is installed.
    QTemporaryDir dir;
    const QString theme = dir.path() + QStringLiteral("/markertest");
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/16x16")));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=markertest\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    const char* const names[] = {"Layer_00_normal",  "Layer_01_lighten", "Layer_02_lighten",
                                 "Layer_03_lighten", "Layer_04_lighten", "Layer_xx_impossible"};
    for (const char* name : names)
        for (const QString& suffix : {QString(), QStringLiteral("+selective")}) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(theme + QStringLiteral("/16x16/") + QLatin1String(name) + suffix + ".png"));
        }
    // Theme path and name are global to the process and are put back at the end of the test.
    // Between here and there only EXPECT is used, since a failing ASSERT would return early and
    // leave the temporary theme set.
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("markertest"));

    // The expected code is the marker's number for the blend mode, plus 128 if the geometry holds
    // a set: mode 38 gives 3, and with a geometry 128 + 3 = 131. The plain entry has neither combo
    // nor geometry and yields 0xFFFF.
    const struct
    {
        int index;  // s_iFull or s_iPlain
        float mode;
        bool geometry;
        unsigned code;
        const char* icon;
        const char* word;
    } cases[] = {{s_iFull, 0, false, 0, "Layer_00_normal", "normal"},
                 {s_iFull, 37, false, 2, "Layer_02_lighten", "aktiv"},
                 {s_iFull, 38, true, 131, "Layer_03_lighten+selective", "aktiv"},
                 {s_iFull, 0, true, 128, "Layer_00_normal+selective", "normal"},
                 {s_iFull, 12, false, 1, "Layer_01_lighten", "aktiv"},
                 {s_iPlain, 0, false, 0xFFFF, "Layer_xx_impossible", "nicht verfügbar"}};
    std::vector<SPostProcessingOperator> ops;
    // The geometry flag is written at 8 * 5 = 40, the first value of set 5, while the sets before
    // it stay at their defaults. So one set far from the start must be enough for the "+selective"
    // marker.
    for (const auto& c : cases) {
        ops.push_back(record(c.index, true));
        if (c.index == s_iFull) {
            ops.back().vecParameters[kCombo].pfValues[0] = c.mode;
            ops.back().vecParameters[kGeo].pfValues[8 * 5] = c.geometry ? 1.0f : 0.0f;
        }
    }
    bind(ops);
    d().updateOperatorItemIcons();
    for (int r = 0; r < int(std::size(cases)); ++r) {
        const auto& c = cases[r];
        SCOPED_TRACE(c.icon);
        // The code comes from the records, icon and tooltip from the list item; checking both ties
        // the display to the data.
        EXPECT_EQ(m_Setting.GetLayerEffect(r), c.code);
        EXPECT_EQ(list().item(r)->icon().name(), QLatin1String(c.icon));
        const QString tip = list().item(r)->toolTip();
        EXPECT_TRUE(tip.startsWith(QStringLiteral("<H4><p>Layer Effekt: ") + QString::fromUtf8(c.word) + "<br/><br/>"))
            << tip.toStdString();
        // Without a translation the help text is its key.
        EXPECT_TRUE(tip.endsWith(QStringLiteral("tooltip ") + d().m_vecCatalogue[c.index].strKernel +
                                 QStringLiteral("</p></H4><p></p>")));
    }
    // A code outside the table keeps the icon; a null item is ignored.
    d().setLayerEffectMarker(list().item(0), 5);
    EXPECT_EQ(list().item(0)->icon().name(), QStringLiteral("Layer_00_normal"));
    d().setLayerEffectMarker(nullptr, 0);

    // Choosing the green channel instead of the red one re-marks the entry.
    d().selectOperator(1);
    GUI::CComboBox* combo = full().m_vecComboBoxes[0];
    // Cleared directly before the change, so that the flag found below can only come from the
    // combo box.
    m_Setting.m_bChanged = false;
    // The item data is the mode id that lands in the record, not the position in the list. Going
    // from 37 to 38 moves the code from 2 to 3, hence the new icon.
    combo->setCurrentIndex(combo->findData(38));
    EXPECT_EQ(value(1, kCombo), 38.0f);
    EXPECT_TRUE(m_Setting.m_bChanged);
    EXPECT_EQ(list().item(1)->icon().name(), QStringLiteral("Layer_03_lighten"));

    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
}

TEST_F(StackEditing, RemovalRequestsRunsForActiveEntriesAndKeepsRecordsInStep)
{
    bind({record(s_iFull, true, "A"), record(s_iFull, false, "B"), record(s_iFull, true, "C")});
    // The counter runs on for the life of the dock, so only differences are meaningful. Removing
    // the inactive "B" must add 0, removing the active "A" exactly 1.
    int requests = d().runRequestCount();
    d().removeOperator(list().item(1));
    EXPECT_EQ(d().runRequestCount() - requests, 0);
    EXPECT_EQ(kernels(), QStringList({"A", "C"}));
    EXPECT_EQ(active(), std::vector<bool>({true, true}));
    requests = d().runRequestCount();
    d().removeOperator(list().item(0));
    EXPECT_EQ(d().runRequestCount() - requests, 1);
    EXPECT_EQ(kernels(), QStringList({"C"}));

    // Switching the rest off, then removing all, still asks once.
    list().item(0)->setCheckState(Qt::Unchecked);
    // Unchecking the row above may already have set the flag and asked for a run, so both are
    // sampled again before the removal.
    m_Setting.m_bChanged = false;
    requests = d().runRequestCount();
    d().removeAllOperators();
    EXPECT_EQ(d().runRequestCount() - requests, 1);
    EXPECT_TRUE(m_Setting.m_bChanged);
    EXPECT_TRUE(m_Setting.m_vecOperators.empty());
    EXPECT_EQ(list().count(), 0);
    EXPECT_TRUE(active().empty());
}

TEST_F(StackEditing, RemovingTheCurrentRowShowsTheNextEntrysOwnValues)
{
    // Both records use the same page. After "A" is removed, its 0.2 is still in the controls until
    // "B" is loaded; the danger is that it gets written into the record that has moved up to row
    // 0.
    bind({record(s_iFull, true, "A"), record(s_iFull, true, "B")});
    value(0, 0) = 0.2f;
    value(1, 0) = 0.8f;
    d().selectOperator(0);
    d().removeOperator(list().item(0));
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(kernels(), QStringList({"B"}));
    // The record is checked first, then the slider: 0.8 in both means that the page was loaded
    // from "B" and not stored into it.
    EXPECT_FLOAT_EQ(value(0, 0), 0.8f);
    // The slider has 1500 units, so one unit is about 0.00067 and the tolerance of 0.001 covers
    // rounding to a unit.
    EXPECT_NEAR(full().m_vecSliders[0]->valueRel(), 0.8f, 1e-3f);
}

TEST_F(StackEditing, GroupSwitchesSetChecksSilentlyAndAskOnce)
{
    bind({record(s_iFull, false, "A"), record(s_iFull, false, "B"), record(s_iFull, false, "C")});
    // The cases build on each other: each click starts from the flags the previous one left. Row 1
    // selected turns rows 0 and 1 on; without a selection the result is that for row 0, so row 1
    // goes off again; row 2 turns all on.
    const struct
    {
        int selected;  // -1: none
        std::vector<bool> expected;
    } cases[] = {{1, {true, true, false}}, {-1, {true, false, false}}, {2, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        list().clearSelection();
        if (c.selected >= 0)
            list().item(c.selected)->setSelected(true);
        const int requests = d().runRequestCount();
        d().m_pStacklistUptothisButton->click();
        // One request per click, although the first and third cases change two rows; a request per
        // changed check mark would give 2.
        EXPECT_EQ(d().runRequestCount() - requests, 1);
        // The flags exist twice, in the dock's list and in the records, and both must agree with
        // the expectation.
        EXPECT_EQ(active(), c.expected);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].bActive, c.expected[size_t(r)]);
    }
}

TEST_F(StackEditing, ReorderFollowsTheOrderOrResyncsByHash)
{
    // "A" and "C" come from the same entry and share a hash; they differ in name and in active
    // state, so a mix-up of the two can be seen.
    bind({record(s_iFull, true, "A"), record(s_iPlain, false, "B"), record(s_iFull, false, "C")});
    // Row 2 moves to the top: the new order {2, 0, 1}.
    auto moveToTop = [this](int row) {
        // With the signals blocked, only the rows move. The records stay in the old order until
        // operatorOrderChanged() is called, which is the state that method has to resolve.
        const QSignalBlocker block(&list());
        QListWidgetItem* item = list().takeItem(row);
        list().insertItem(0, item);
        list().setCurrentItem(item);
    };
    moveToTop(2);
    // Element r names the old row that is now at row r: {2, 0, 1} turns A, B, C into C, A, B. It
    // must be set before operatorOrderChanged(), which reads it.
    g_vecStackOrder = {2, 0, 1};
    int requests = d().runRequestCount();
    d().operatorOrderChanged();
    EXPECT_EQ(kernels(), QStringList({"C", "A", "B"}));
    EXPECT_EQ(active(), std::vector<bool>({false, true, false}));
    // The moved entry is inactive: nothing to compute.
    EXPECT_EQ(d().runRequestCount() - requests, 0);

    // A short order is no permutation: each row takes its operator's record.
    moveToTop(2);  // B, C, A
    // One element for three rows. Following it would lose two records, so the size is checked
    // below before rows are indexed.
    g_vecStackOrder = {1};
    d().operatorOrderChanged();
    ASSERT_EQ(m_Setting.m_vecOperators.size(), 3u);
    // Qt::UserRole of an item holds its operator's kernel hash, the only link between row and
    // record once the order is unusable.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m_Setting.m_vecOperators[size_t(r)].uiKernelHash, list().item(r)->data(Qt::UserRole).toUInt()) << r;
    // Only "B" is compared by name, because the hash cannot tell "A" from "C". The active flags
    // below show that they kept their relative order: C inactive, then A active.
    EXPECT_EQ(kernels()[0], QStringLiteral("B"));
    EXPECT_EQ(active(), std::vector<bool>({false, false, true}));
}

TEST_F(StackEditing, SliderChangesFlagFromTwoTenThousandthsAndInactiveEntriesOnlyStore)
{
    bind({record(s_iFull, true, "A"), record(s_iFull, false, "B")});
    HDRSlider* radius = full().m_vecSliders[1];  // 0 .. 10000
    // The difference is taken from the stored value, and that is updated in every case. From 0.25
    // to 0.2501 is one ten-thousandth and sets no flag; from 0.2501 to 0.2503 is two and does. The
    // third case changes far more, 0.25 to 0.6, but the entry is inactive: the value is stored,
    // without flag or request.
    const struct
    {
        int row;
        int to;  // slider units
        bool flagged;
        int requests;
    } cases[] = {{0, 2501, false, 1}, {0, 2503, true, 1}, {1, 6000, false, 0}};
    value(0, 1) = 0.25f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        d().selectOperator(c.row);
        m_Setting.m_bChanged = false;
        const int requests = d().runRequestCount();
        {
            // Keeps setValue() from emitting on its own, so the handler runs just once, through
            // the explicit signal below, and the request count is exact.
            const QSignalBlocker quiet(radius);
            radius->setValue(c.to);
        }
        emit radius->valueUpdated();
        EXPECT_FLOAT_EQ(value(c.row, 1), float(c.to) / 10000.0f);
        EXPECT_EQ(m_Setting.m_bChanged, c.flagged);
        EXPECT_EQ(d().runRequestCount() - requests, c.requests);
    }
}

TEST_F(StackEditing, SelectingLoadsBlocksByKindAndRadius)
{
    // Blocks out of order: geometry, combo with an unknown mode, sliders.
    SPostProcessingOperator op = record(s_iFull, true, "A");
    std::vector<SParameterBlock>& b = op.vecParameters;
    // The record keeps its four blocks but in another order, so loading has to go by the type of a
    // block and its rank among blocks of that type, not by its position.
    std::swap(b[0], b[3]);  // geo, slider(radius), combo, slider
    std::swap(b[1], b[2]);  // geo, combo, slider(radius), slider
    b[0].pfValues[8] = 1.0f;
    b[0].pfValues[14] = 0.75f;
    b[1].pfValues[0] = 9999.0f;
    // The second value of a combo block is the opacity shown in the spin box next to it.
    b[1].pfValues[1] = 40.0f;
    b[2].pfValues[0] = 0.6f;   // first slider block: first slider
    b[3].pfValues[0] = 0.125f; // second slider block: the radius slider
    bind({op, record(s_iPlain, true, "B")});
    d().selectOperator(0);
    const SOperatorPageControls& c = full();
    EXPECT_NEAR(c.m_vecSliders[0]->valueRel(), 0.6f, 1e-3f);
    EXPECT_NEAR(c.m_vecSliders[1]->valueRel(), 0.125f, 1e-4f);
    // An unknown mode leaves the last item current; the record keeps its id.
    EXPECT_EQ(c.m_vecComboBoxes[0]->currentIndex(), c.m_vecComboBoxes[0]->count() - 1);
    // Block 1 rather than kCombo, since the swaps moved the combo there. Loading must not write
    // the fallback item back, or merely selecting the row would alter the record.
    EXPECT_EQ(value(0, 1), 9999.0f);
    EXPECT_EQ(c.m_vecOpacitySpinBoxes[0]->value(), 40.0);
    // Room for all 32 sets of eight values.
    float points[256];
    c.m_vecGeometryPickers[0]->getCurrentValues(points);
    EXPECT_EQ(points[8], 1.0f);
    EXPECT_EQ(points[14], 0.75f);
    EXPECT_TRUE(d().m_pRadiusDisplayButton->isEnabled());

    // A value other than 0 is set first, so the 0 found below proves that selecting an entry
    // without a radius slider resets it.
    MP_UI_SetDisplayRadius(12.0f);
    d().selectOperator(1);
    EXPECT_FALSE(d().m_pRadiusDisplayButton->isEnabled());
    EXPECT_EQ(MP_GetDisplayRadius(), 0.0f);
}

TEST_F(StackEditing, HostileRecordsNeitherCrashNorSpill)
{
    SPostProcessingOperator three = record(s_iFull, true, "A");
    SParameterBlock extra;
    extra.eType = eSLIDER;
    extra.pfValues[0] = 0.9f;
    // The three extra blocks go in front, giving five slider blocks for two sliders. The combo
    // moves from index 2 to 3 + 2 = 5.
    three.vecParameters.insert(three.vecParameters.begin(), {extra, extra, extra});
    // Not a number is neither equal to any mode nor convertible to an integer with a defined
    // result, so it must not reach a lookup as if it were an id.
    three.vecParameters[5].pfValues[0] = std::nanf("");  // the combo
    SPostProcessingOperator empty = record(s_iFull, true, "B");
    empty.vecParameters.clear();
    SParameterBlock bogus;
    bogus.eType = 77;
    SPostProcessingOperator odd = record(s_iFull, true, "C");
    odd.vecParameters.push_back(bogus);
    bind({three, empty, odd});
    // Each row passes through all directions: selecting loads record into controls, the emitted
    // signals store controls into the record, then reset and marker update run over the same
    // blocks. The second record has no blocks at all, the third one of a type the page does not
    // know.
    for (int r = 0; r < 3; ++r) {
        d().selectOperator(r);
        emit full().m_vecSliders[0]->valueUpdated();
        emit full().m_vecComboBoxes[0]->currentIndexChanged(0);
        emit full().m_vecGeometryPickers[0]->valueUpdated();
        d().resetOperator(list().item(r));
        d().updateOperatorItemIcons();
    }
    // The third slider block has no slider: it keeps its value.
    EXPECT_EQ(m_Setting.m_vecOperators[0].vecParameters[2].pfValues[0], 0.9f);
    EXPECT_EQ(m_Setting.GetLayerEffect(1), 0xFFFFu);
}

TEST_F(StackEditing, ResetWritesThePageDefaultsEvenForAnotherRow)
{
    // Both rows share a page, and the row to be reset is neither selected nor active. The reset
    // therefore cannot rely on what the controls show at the moment.
    bind({record(s_iFull, false, "A"), record(s_iFull, true, "B")});
    value(0, 0) = 0.9f;
    value(0, kCombo) = 38.0f;
    value(0, kGeo, 0) = 2.0f;
    d().selectOperator(1);
    // Moves the control away from the default, so that a reset which only copied the current page
    // would store 0.1 instead of 0.5.
    full().m_vecSliders[0]->setValueRel(0.1f);
    const int requests = d().runRequestCount();
    d().resetOperator(list().item(0));
    EXPECT_EQ(d().runRequestCount() - requests, 0);  // inactive
    EXPECT_FLOAT_EQ(value(0, 0), 0.5f);
    EXPECT_EQ(value(0, kCombo), 0.0f);
    // The second combo value, the opacity, defaults to 100 and not to 0.
    EXPECT_EQ(value(0, kCombo, 1), 100.0f);
    EXPECT_EQ(value(0, kGeo, 0), 0.0f);
    EXPECT_NEAR(full().m_vecSliders[0]->valueRel(), 0.5f, 1e-3f);
}

// ---- geometry ----

TEST_F(StackEditing, GeometryCopyPasteClearAndGradientPresets)
{
    bind({record(s_iFull, true, "A")});
    d().selectOperator(0);
    const SOperatorPageControls& c = full();
    HDRPositionPicker* picker = c.m_vecGeometryPickers[0];
    // All paste buttons are disabled by hand, so that finding them enabled later shows that one
    // copy reaches every page. Entries of the lists can be null.
    for (const SOperatorPageControls& page : d().m_vecPages)
        for (GUI::CPushButton* paste : page.m_vecGeometryPasteButtons)
            if (paste)
                paste->setEnabled(false);
    // The last argument is the set, the eight before it are its values in order. Set 3 starts at
    // 24, so the 1 is expected there and the 0.6 at 24 + 7 = 31.
    picker->setPointQuad(1, 0.3f, 0.3f, 0.2f, 1, 1, 0.4f, 0.6f, 3);
    emit picker->valueUpdated();
    EXPECT_EQ(value(0, kGeo, 24), 1.0f);

    testing::internal::CaptureStdout();
    c.m_vecGeometryCopyButtons[0]->click();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "corresponding GeometryPicker found\n");
    for (const SOperatorPageControls& page : d().m_vecPages)
        for (GUI::CPushButton* paste : page.m_vecGeometryPasteButtons)
            if (paste)
                EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(d().m_afGeometryClipboard[24], 1.0f);
    EXPECT_EQ(d().m_afGeometryClipboard[31], 0.6f);

    // Preset 73: two adding sets at opposite corners, nothing else.
    d().setGradientChooser([] { return 73; });
    testing::internal::CaptureStdout();
    c.m_vecGeometryPresetButtons[0]->click();
    testing::internal::GetCapturedStdout();
    // The two sets differ only in the last two values, (0, 0) and (1, 1), the opposite corners.
    // Set 3 from above must be gone as well, since the preset replaces the whole geometry.
    const float expected[2][8] = {{1, 0.9f, 0.9f, 0.5f, 0, 1, 0, 0}, {1, 0.9f, 0.9f, 0.5f, 0, 1, 1, 1}};
    for (int set = 0; set < 32; ++set)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(value(0, kGeo, 8 * set + i), set < 2 ? expected[set][i] : 0.0f) << set << " " << i;
    // 0x80 is the geometry bit with blend code 0, so the tooltip still says "normal".
    EXPECT_EQ(m_Setting.GetLayerEffect(0), 0x80u);
    EXPECT_EQ(list().item(0)->toolTip().contains(QStringLiteral("normal")), true);

    // Closed without a choice: the geometry stays, but it was copied first.
    d().m_afGeometryClipboard[0] = 0.0f;
    d().setGradientChooser([] { return -1; });
    testing::internal::CaptureStdout();
    c.m_vecGeometryPresetButtons[0]->click();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(value(0, kGeo, 8), 1.0f);
    // The seventh value of set 1 is 1 only in preset 73. The copy made before that preset was
    // applied held the earlier geometry, so this value shows that the second click copied again
    // before asking.
    EXPECT_EQ(d().m_afGeometryClipboard[8 + 6], 1.0f);

    // Clear removes every set; paste brings back the copied preset.
    testing::internal::CaptureStdout();
    c.m_vecGeometryClearButtons[0]->click();
    EXPECT_EQ(value(0, kGeo, 0), 0.0f);
    // 0 and not 0xFFFF: the entry still has its blend mode, only the geometry bit is gone.
    EXPECT_EQ(m_Setting.GetLayerEffect(0), 0u);
    c.m_vecGeometryPasteButtons[0]->click();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(value(0, kGeo, 8 + 6), 1.0f);
    EXPECT_EQ(m_Setting.GetLayerEffect(0), 0x80u);

    // Every preset has one or two sets with strength 1 inside the image.
    for (int p = 0; p < HDRPostProcessingDockWidget::c_iGradientPresets; ++p) {
        float sets[16] = {};
        // The return value is the number of sets written, at most two, which is why 16 floats
        // suffice. Presets from 72 on have two, the earlier ones a single set.
        const int n = HDRPostProcessingDockWidget::gradientPresetSets(p, sets);
        EXPECT_EQ(n, p >= 72 ? 2 : 1) << p;
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(sets[8 * k + 5], 1.0f) << p;
    }
    float none[16] = {};
    // An index behind the last preset yields no set.
    EXPECT_EQ(HDRPostProcessingDockWidget::gradientPresetSets(88, none), 0);
}

TEST_F(StackEditing, GeometryEditOpensThePainterWithTheEntrysPicker)
{
    bind({record(s_iFull, true, "A")});
    d().selectOperator(0);
    CGeometryPainter* painter = w().m_pGeometryPainter;
    ASSERT_NE(painter, nullptr);
    // Seen while the window is open, then closed by the program: the dock
    // then leaves its state as it is.
    HDRPositionPicker* seenPicker = nullptr;
    QString seenTitle;
    // Must be registered before the click, because the click returns only after the modal window
    // has closed. For the same reason the lambda may fill locals by reference.
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        auto* shown = dynamic_cast<CGeometryPainter*>(modal);
        ASSERT_EQ(shown, painter);
        seenPicker = shown->Picker();
        seenTitle = shown->m_pTitleLabel->text();
        shown->CloseControlled();
    });
    testing::internal::CaptureStdout();
    full().m_vecGeometryEditButtons[0]->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(seenPicker, full().m_vecGeometryPickers[0]);
    // The title is the operator's display name; record() replaced only strKernel by "A".
    EXPECT_EQ(seenTitle, m_Setting.m_vecOperators[0].strName);
    EXPECT_NE(log.find("CGeometryPainter::Show() -> Return value: 0"), std::string::npos) << log;
}

// ---- playback ----

class StackPlayback : public StackEditing
{
protected:
    // The base comes first, as it provides the entries and an empty stack. Sample rate and kernel
    // exponent get known values that the tests expect to find again after playback.
    void SetUp() override
    {
        StackEditing::SetUp();
        g_Options.m_bPreviewMode = true;
        MP_UI_SetSampleRate(0.8f);
        MP_UI_SetKernelExponent(2.0f);
        // Every frame takes 7 ms: two steps are skipped after each.
        d().setPlaybackClock([this] { return m_dClock += 7.0; });
    }
    // Runs a whole playback: the click returns only when it has ended, so results can be read
    // right after. The value returned is that of the shared page, which belongs to whichever row
    // is selected by then.
    float play(int row)
    {
        d().selectOperator(row);
        full().m_vecSliderButtons[0]->click();
        return full().m_vecSliders[0]->valueRel();
    }
    // Advances by 7 ms with each reading, which makes the number of skipped steps independent of
    // the speed of the machine.
    double m_dClock = 0.0;
};

TEST_F(StackPlayback, SweepsUpDownAndBackPayingForSlowFrames)
{
    bind({record(s_iFull, true, "A")});
    value(0, 0) = 0.3f;
    std::vector<std::pair<int, float>> seen;
    d().setPlaybackStepHook([&](int step) {
        // One step moves the slider by 1/750. From 0.3 it reaches 1 after 0.7 * 750 = 525 steps, 0
        // after another 750 at step 1275, and 0.3 again after 0.3 * 750 = 225 more, at 1500.
        if (step == 525 || step == 1275)
            seen.emplace_back(step, full().m_vecSliders[0]->valueRel());
        EXPECT_EQ(MP_GetRealtimePreview(), 1);
    });
    const int frames = d().playbackFrameCount();
    const int changes = w().m_iChangeCount;
    EXPECT_FLOAT_EQ(play(0), 0.3f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].second, 1.0f, 1e-3f);
    EXPECT_NEAR(seen[1].second, 0.0f, 1e-3f);
    // Steps 0, 3, ... 1497 and the last one.
    EXPECT_EQ(d().playbackFrameCount() - frames, 501);
    EXPECT_FLOAT_EQ(value(0, 0), 0.3f);
    EXPECT_FLOAT_EQ(MP_GetSampleRate(), 0.8f);
    EXPECT_FLOAT_EQ(MP_GetKernelExponent(), 2.0f);
    EXPECT_EQ(MP_GetRealtimePreview(), 0);
    // The whole sweep counts as a single change of the window, not one per frame.
    EXPECT_EQ(w().m_iChangeCount, changes + 1);
    // A passing change: the preset tile's buttons are left alone.
    EXPECT_TRUE(m_Setting.m_bChangedForAllPresets);
}

TEST_F(StackPlayback, CancelStopsWhereTheSliderIs)
{
    bind({record(s_iFull, true, "A")});
    value(0, 0) = 0.3f;
    // Step 100 is no multiple of three, so this relies on the hook also being called for steps
    // whose frame is skipped; the same holds for steps 10 and 50 in the next test.
    d().setPlaybackStepHook([](int step) {
        if (step == 100)
            MP_UI_SetCancelRequest(1);
    });
    // The move of step 100 is still made: 0.3 + 101 / 750 = 0.4347. Unlike a finished sweep, a
    // cancelled one keeps this value in slider and record.
    EXPECT_NEAR(play(0), 0.4347f, 1e-3f);
    EXPECT_NEAR(value(0, 0), 0.4347f, 1e-3f);
    EXPECT_FLOAT_EQ(MP_GetSampleRate(), 0.8f);
}

TEST_F(StackPlayback, AnotherRowSelectedKeepsItsRecordAndRemovalWaits)
{
    bind({record(s_iFull, true, "A"), record(s_iFull, true, "B")});
    value(0, 0) = 0.3f;
    value(1, 0) = 0.6f;
    // Both actions arrive in the middle of the sweep over row 0. Removing a record then would
    // shift the vector the playback writes to, and selecting row 1 puts the same slider to use for
    // another record.
    d().setPlaybackStepHook([this](int step) {
        if (step == 10)
            d().removeOperator(list().item(1));
        if (step == 50)
            d().selectOperator(1);
    });
    play(0);
    // The row whose removal was requested at step 10 is still there when the playback returns.
    ASSERT_EQ(list().count(), 2);
    EXPECT_FLOAT_EQ(value(1, 0), 0.6f);
    EXPECT_NEAR(full().m_vecSliders[0]->valueRel(), 0.6f, 1e-3f);
    // "A" keeps the value the sweep had reached, it is not put back to 0.3; "B" was neither
    // overwritten by the sweep nor shown with its value.
    EXPECT_GT(value(0, 0), 0.3f);
    EXPECT_FALSE(d().isPlaybackRunning());
}

} // namespace

namespace {

TEST_F(StackEditing, StackHoverShowsTheCatalogueHelpAndToneMappingListFitsItsRows)
{
    bind({record(s_iPlain, true, "A")});
    // Called directly in place of a mouse movement over the item.
    d().listItemEntered(list().item(0));
    EXPECT_EQ(list().toolTip(), QStringLiteral("<H4><p>tooltip ") + d().m_vecCatalogue[s_iPlain].strKernel +
                                    QStringLiteral("</p></H4><p></p>"));

    // Rows of 18, 23 or 28 pixels with a floor of 70, 90 or 110 by screen class.
    QListWidget* tm = d().m_pTonemappingList;
    // With s = 0 and three visible rows, 18 * 3 - 2 = 52 lies below the floor, so 70 applies; ten
    // rows give 178. With s = 2 and five rows it is 28 * 5 - 2 = 138 against a floor of 110.
    const struct
    {
        int width, height, s;
    } screens[] = {{1920, 1080, 0}, {2560, 1440, 1}, {3840, 2160, 2}};
    for (const auto& screen : screens)
        for (GUI::CPushButton* button : {d().m_pFilterListTMImportance3Button, d().m_pFilterListTMImportanceAllButton,
                                         d().m_pFilterListTMImportance1Button}) {
            // The screen size has to be set before the click, because the click is what recomputes
            // the height.
            MP_InitSettings(1, screen.width, screen.height);
            button->click();
            int v = 0;
            for (int r = 0; r < tm->count(); ++r)
                v += tm->item(r)->isHidden() ? 0 : 1;
            const int s = screen.s;
            EXPECT_EQ(tm->height(), std::max(20 * s + 70, (5 * s + 18) * v - 2)) << screen.width << " " << v;
        }
    // Screen settings and the filter of the list outlast this test, so both are set back to a
    // fixed state for whatever runs next.
    MP_InitSettings(1, 1920, 1080);
    d().m_pFilterListTMImportance3Button->click();
}

} // namespace
