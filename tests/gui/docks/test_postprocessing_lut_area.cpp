// The LUT panel as the dock builds it: sizes by screen class, the start state
// and wiring of every control, the slider tables, what shows without a LUT,
// the area resets, the slow arrow keys, the style list read from the style
// folder (also from folders that are none) and the panel's theme icons.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

using LUTAreaD = HDRPostProcessingDockWidget;

// HOME for one test: QDir::homePath() follows it; the old value comes back.
class LUTAreaHome
{
public:
    // Call this before the dock is built, because the dock reads its style folder during building.
    // The initialisers take the old state before the body overwrites it, so the order of the two
    // members matters to nobody but the body must stay last.
    explicit LUTAreaHome(const QString& path)
        : m_Had(qEnvironmentVariableIsSet("HOME"))
        , m_Saved(qgetenv("HOME"))
    {
        // encodeName turns the path into the bytes the file system uses, so a temporary folder
        // with non-ASCII letters still resolves.
        qputenv("HOME", QFile::encodeName(path));
    }
    ~LUTAreaHome()
    {
        // An unset HOME and an empty HOME are different states for the process, so an unset one is
        // removed again rather than written back as an empty string.
        if (m_Had)
            qputenv("HOME", m_Saved);
        else
            qunsetenv("HOME");
    }

private:
    // Kept apart from the value, since qgetenv gives an array of length zero both for an unset
    // variable and for one set to nothing.
    bool m_Had;
    QByteArray m_Saved;
};

// The working folder for one scope; the old one comes back.
class LUTAreaWorkingFolder
{
public:
    // The old folder is read in the initialiser list, before setCurrent in the body can change
    // what currentPath returns.
    explicit LUTAreaWorkingFolder(const QString& path)
        : m_Saved(QDir::currentPath())
    {
        // A failed change is stored instead of asserted, because GoogleTest's ASSERT macros return
        // from the function and cannot be used in a constructor. The test asks changed() and stops
        // there.
        m_bChanged = QDir::setCurrent(path);
    }
    // The working folder belongs to the whole process, so leaving it changed would alter how later
    // tests resolve relative paths.
    ~LUTAreaWorkingFolder() { QDir::setCurrent(m_Saved); }
    bool changed() const { return m_bChanged; }

private:
    QString m_Saved;
    bool m_bChanged = false;
};

// Returns void because ASSERT_TRUE needs that. A failed open ends just this helper; the test is
// marked as failed but goes on after the call. The default content is a bare size line without
// table rows, enough for tests that look at nothing but the listing.
void LUTAreaWrite(const QString& path, const QByteArray& bytes = QByteArray("LUT_3D_SIZE 2\n"))
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    // The bytes reach the disk when f goes out of scope at the end of the helper, so the file is
    // complete once the call returns.
    f.write(bytes);
}

// Collects the texts in item order. A separator counts as an item with an empty text, which is why
// the expected lists below hold a QString() in second place.
QStringList LUTAreaItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// QComboBox::insertSeparator marks its item with this role and text. Checking the mark tells a
// real separator from an ordinary item that happens to have no text.
bool LUTAreaIsSeparator(const QComboBox* box, int index)
{
    return box->itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

// Wraps a key in the markup the panel puts around its tooltips. The key "tooltip LUT Area" becomes
// "<H4><p>tooltip LUT Area</p></H4><p></p>", so the tests expect the untranslated key as the
// visible text.
QString LUTAreaTip(const char* key)
{
    return QStringLiteral("<H4><p>") + QLatin1String(key) + QStringLiteral("</p></H4><p></p>");
}

// ---- built at a screen size ----

class PostProcessingLUTArea : public TestSupport::CDockAtScreenSizeTest
{
};

// Each row builds the dock at one screen size and then checks it against two kinds of values: the
// group width and preview height, which take three different values over the rows, and all other
// sizes, which depend on the large flag alone.
TEST_F(PostProcessingLUTArea, SizesFollowTheScreenClass)
{
    const struct
    {
        int width, height;
        bool large;
        // Width of the group box and height of the preview, in pixels. They are not tied to the
        // flag: 2176 x 1224 and 1920 x 1080 are both not large, yet expect 404 and 334 for the
        // group.
        int group, preview;
    } screens[] = {{3264, 1836, true, 504, 245},
                   {2176, 1224, false, 404, 195},
                   {1920, 1080, false, 334, 160},
                   {3000, 1900, true, 504, 245}};
    // The trace names the screen in every failure of the pass, as the same checks run for all
    // rows.
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        // Taken anew in each pass, because the sizes under test are set while the dock is built.
        LUTAreaD& d = build(s.width, s.height);
        // A fixed size means that minimum and maximum agree. Checking one of them alone would let
        // the layout stretch or squeeze the widget unnoticed. The tooltip serves as the widget's
        // name in the failure text.
        const auto fixed = [](const QWidget* w, QSize size) {
            EXPECT_EQ(w->minimumSize(), size) << w->toolTip().toStdString();
            EXPECT_EQ(w->maximumSize(), size) << w->toolTip().toStdString();
        };
        // For widgets with a set height whose width is left to the layout, so nothing is claimed
        // about the width.
        const auto height = [](const QWidget* w, int h) {
            EXPECT_EQ(w->minimumHeight(), h) << w->toolTip().toStdString();
            EXPECT_EQ(w->maximumHeight(), h) << w->toolTip().toStdString();
        };
        const bool L = s.large;
        EXPECT_EQ(d.m_pLUTGroupBox->minimumWidth(), s.group);
        EXPECT_EQ(d.m_pLUTGroupBox->maximumWidth(), s.group);
        height(d.m_pLUTImageLabel, s.preview);
        fixed(d.m_pLUTResetButton, L ? QSize(20, 28) : QSize(20, 22));
        fixed(d.m_pLUTActiveButton, L ? QSize(28, 28) : QSize(22, 22));
        for (const QWidget* b : {d.m_pLUTSize17Button, d.m_pLUTSize25Button, d.m_pLUTSize32Button, d.m_pLUTSize64Button})
            fixed(b, L ? QSize(44, 32) : QSize(36, 26));
        fixed(d.m_pLUTPrevImageButton, QSize(24, 34));
        fixed(d.m_pLUTNextImageButton, QSize(24, 34));
        fixed(d.m_pLUTBrowserButton, QSize(32, L ? 30 : 26));
        fixed(d.m_pLUTLayerBrowserButton, QSize(32, L ? 30 : 26));
        fixed(d.m_pLUTAddDatabaseButton, QSize(24, L ? 30 : 26));
        fixed(d.m_pLUTDelDatabaseButton, QSize(24, L ? 30 : 26));
        fixed(d.m_pLUTSetDatabaseFolderButton, QSize(48, L ? 30 : 26));
        height(d.m_pLUTCreateFromImageButton, L ? 42 : 32);
        for (const QWidget* b : {d.m_pLUTCreateNewButton, d.m_pLUTLoadFromHaldImageButton, d.m_pLUTLoadFromFileButton})
            height(b, L ? 32 : 26);
        for (const QWidget* b : {d.m_pLUTType1Button, d.m_pLUTType2Button, d.m_pLUTType3Button})
            height(b, L ? 40 : 32);
        for (const QWidget* b : {d.m_pLUTSaveButton, d.m_pLUTSaveHaldButton})
            height(b, L ? 32 : 24);
        // The window's style sheet gives every combo box its least height.
        for (const QWidget* c : {static_cast<QWidget*>(d.m_pLUTComboBox), static_cast<QWidget*>(d.m_pLUTLayerComboBox),
                                 static_cast<QWidget*>(d.m_pLUTColortoneColorspaceComboBox)})
            EXPECT_EQ(c->maximumHeight(), L ? 34 : 26) << c->toolTip().toStdString();
        // The spacer is a label with a fixed height, so a change here moves everything below it in
        // the panel.
        height(d.m_pLUTSizeSpacerLabel, L ? 12 : 8);
        for (const QWidget* r : {d.m_pLUTResetParameterButton, d.m_pLUTResetBalanceButton, d.m_pLUTResetColortoneButton,
                                 d.m_pLUTResetProtectButton})
            fixed(r, QSize(18, L ? 22 : 18));
        for (const QWidget* t :
             {d.m_pLUTParameterButton, d.m_pLUTBalanceButton, d.m_pLUTColortoneButton, d.m_pLUTProtectButton})
            height(t, L ? 32 : 24);
        for (const QWidget* p : {d.m_pLUTColortoneSaturationButton, d.m_pLUTColortoneBrightnessButton,
                                 d.m_pLUTColortoneContrastButton})
            height(p, L ? 32 : 26);
    }
}

// Expected slot of a slider by its name.
void (LUTAreaD::*LUTAreaSliderSlot(std::string_view name))()
{
    using D = LUTAreaD;
    // Names that need an exact match. They are listed one by one because each group has its own
    // slots and the protect rows do not follow one rule: ProtectLights and ProtectMidtones lead to
    // the same slot.
    const struct
    {
        std::string_view name;
        void (D::*slot)();
    } own[] = {{"Intensity", &D::lutIntensitySliderChanged},
               {"Brightness", &D::lutBrightnessSliderChanged},
               {"Contrast", &D::lutContrastSliderChanged},
               {"Saturation", &D::lutSaturationSliderChanged},
               {"Compression", &D::lutCompressionSliderChanged},
               {"Whitepoint", &D::lutWhitepointSliderChanged},
               {"Blackpoint", &D::lutBlackpointSliderChanged},
               {"ProtectLights", &D::lutProtectLightsSliderChanged},
               {"ProtectMidtones", &D::lutProtectLightsSliderChanged},
               {"ProtectShadows", &D::lutProtectShadowsSliderChanged},
               {"ProtectSaturation", &D::lutProtectSaturationSliderChanged},
               {"ProtectSkin", &D::lutProtectSkinSliderChanged},
               {"ProtectSky", &D::lutProtectSkySliderChanged},
               {"ProtectOrganic", &D::lutProtectOrganicSliderChanged}};
    for (const auto& o : own)
        if (o.name == name)
            return o.slot;
    // Reached by names outside the table. "BalanceColortemp" starts with the seven letters
    // "Balance" and gets the balance slot; "ColortoneRed" does not and gets the colortone slot. A
    // new slider with a slot of its own therefore needs a row above, or the wiring check looks for
    // the colortone slot. A name shorter than seven letters is fine for substr, which then returns
    // all of it.
    return name.substr(0, 7) == "Balance" ? &D::lutBalanceSliderChanged : &D::lutColortoneSliderChanged;
}

// Checks the start state first and the wiring last, because the wiring check works by taking the
// connections apart. After it the controls of this dock no longer reach their slots, so anything
// that clicks or moves a control has to come before.
TEST_F(PostProcessingLUTArea, BuildingCallsNoSlotAndWiresEveryControlToItsSlot)
{
    LUTAreaD& d = build(1920, 1080);
    // Setting the start values during building must not run the slots. Both counters still being
    // zero shows that no value change and no run was triggered on the way.
    EXPECT_EQ(d.lutValueChangeCount(), 0);
    EXPECT_EQ(d.runRequestCount(), 0);
    // The size 17 and type 2 buttons start as the chosen ones, and the active button starts
    // checked although no LUT is loaded yet.
    const std::vector<std::pair<GUI::CPushButton*, bool>> checks = {
        {d.m_pLUTSize17Button, true},  {d.m_pLUTSize25Button, false}, {d.m_pLUTSize32Button, false},
        {d.m_pLUTSize64Button, false}, {d.m_pLUTType1Button, false},  {d.m_pLUTType2Button, true},
        {d.m_pLUTType3Button, false},  {d.m_pLUTActiveButton, true},  {d.m_pLUTColortoneSaturationButton, false},
        {d.m_pLUTColortoneBrightnessButton, false}, {d.m_pLUTColortoneContrastButton, false}};
    for (const auto& [button, on] : checks) {
        EXPECT_TRUE(button->isCheckable()) << button->toolTip().toStdString();
        EXPECT_EQ(button->isChecked(), on) << button->toolTip().toStdString();
    }
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    EXPECT_EQ(d.m_pLUTLayerComboBox->currentIndex(), 0);
    EXPECT_EQ(d.m_pLUTColortoneColorspaceComboBox->currentIndex(), 0);
    // The order matters as well as the texts: index 0, the start value and the one a colortone
    // reset returns to, is HSL.
    EXPECT_EQ(LUTAreaItems(d.m_pLUTColortoneColorspaceComboBox),
              QStringList({QStringLiteral("Colortone Colorspace HSL"), QStringLiteral("Colortone Colorspace HSV")}));

    // Each connection exists exactly where expected: disconnecting it succeeds.
    using D = LUTAreaD;
    // Several buttons share a slot, such as the four sizes, the three types and the three
    // colortone pages, so those slots appear more than once.
    const struct
    {
        QAbstractButton* button;
        void (D::*slot)();
    } clicks[] = {
        {d.m_pLUTResetButton, &D::lutResetButtonClicked},
        {d.m_pLUTCreateFromImageButton, &D::lutLoadFromImageButtonClicked},
        {d.m_pLUTActiveButton, &D::lutActiveButtonClicked},
        {d.m_pLUTCreateNewButton, &D::lutCreateNewButtonClicked},
        {d.m_pLUTLoadFromHaldImageButton, &D::lutLoadFromHaldImageButtonClicked},
        {d.m_pLUTLoadFromFileButton, &D::lutLoadFromFileButtonClicked},
        {d.m_pLUTPrevImageButton, &D::lutPrevImageButtonClicked},
        {d.m_pLUTNextImageButton, &D::lutNextImageButtonClicked},
        {d.m_pLUTSize17Button, &D::lutSizeButtonClicked},
        {d.m_pLUTSize25Button, &D::lutSizeButtonClicked},
        {d.m_pLUTSize32Button, &D::lutSizeButtonClicked},
        {d.m_pLUTSize64Button, &D::lutSizeButtonClicked},
        {d.m_pLUTType1Button, &D::lutTypeButtonClicked},
        {d.m_pLUTType2Button, &D::lutTypeButtonClicked},
        {d.m_pLUTType3Button, &D::lutTypeButtonClicked},
        {d.m_pLUTBrowserButton, &D::lutBrowserButtonClicked},
        {d.m_pLUTAddDatabaseButton, &D::lutAddDatabaseButtonClicked},
        {d.m_pLUTDelDatabaseButton, &D::lutDelDatabaseButtonClicked},
        {d.m_pLUTSetDatabaseFolderButton, &D::lutSetDatabaseFolderButtonClicked},
        {d.m_pLUTSaveButton, &D::lutSaveButtonClicked},
        {d.m_pLUTSaveHaldButton, &D::lutSaveHaldButtonClicked},
        {d.m_pLUTLayerBrowserButton, &D::lutLayerBrowserButtonClicked},
        {d.m_pLUTResetParameterButton, &D::lutResetParameterButtonClicked},
        {d.m_pLUTParameterButton, &D::lutParameterButtonClicked},
        {d.m_pLUTResetBalanceButton, &D::lutResetBalanceButtonClicked},
        {d.m_pLUTBalanceButton, &D::lutBalanceButtonClicked},
        {d.m_pLUTResetColortoneButton, &D::lutResetColortoneButtonClicked},
        {d.m_pLUTColortoneButton, &D::lutColortoneButtonClicked},
        {d.m_pLUTColortoneSaturationButton, &D::lutColortoneShowButtonClicked},
        {d.m_pLUTColortoneBrightnessButton, &D::lutColortoneShowButtonClicked},
        {d.m_pLUTColortoneContrastButton, &D::lutColortoneShowButtonClicked},
        {d.m_pLUTResetProtectButton, &D::lutResetProtectButtonClicked},
        {d.m_pLUTProtectButton, &D::lutProtectButtonClicked},
    };
    // disconnect returns true when it found a connection between exactly this signal, receiver and
    // slot. That makes it a test of the wiring without running the slot, which matters for slots
    // that might open a dialog or start a run.
    for (const auto& c : clicks)
        EXPECT_TRUE(QObject::disconnect(c.button, &QAbstractButton::clicked, &d, c.slot))
            << c.button->toolTip().toStdString();
    // A click on the preview leads to the same slot as the button that creates a LUT from an
    // image.
    EXPECT_TRUE(QObject::disconnect(d.m_pLUTImageLabel, &_QLabel::clicked, &d, &D::lutLoadFromImageButtonClicked));
    // Picks the form of the signal that carries the index as an int, which the slots are connected
    // to.
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    EXPECT_TRUE(QObject::disconnect(d.m_pLUTComboBox, indexChanged, &d, &D::lutComboBoxChanged));
    EXPECT_TRUE(QObject::disconnect(d.m_pLUTLayerComboBox, indexChanged, &d, &D::lutLayerComboBoxChanged));
    EXPECT_TRUE(QObject::disconnect(d.m_pLUTColortoneColorspaceComboBox, indexChanged, &d,
                                    &D::lutColortoneColorspaceComboBoxChanged));
    int sliders = 0;
// Expanded once for each name in the slider list. The name is pasted into the member, so Intensity
// gives d.m_pLUTIntensitySlider, and it is also turned into a string for the slot lookup and the
// failure text.
#define TARVO_LUT_AREA_WIRED(name)                                                                            \
    EXPECT_TRUE(QObject::disconnect(d.m_pLUT##name##Slider, &HDRSlider::valueUpdated, &d,                     \
                                    LUTAreaSliderSlot(#name)))                                                \
        << #name;                                                                                             \
    ++sliders;
    // The macro counts its own expansions. Without the count below, a slider dropped from the list
    // would simply not be checked and the test would still pass; adding or removing a slider means
    // changing that number too.
    TARVO_LUT_SLIDERS(TARVO_LUT_AREA_WIRED)
#undef TARVO_LUT_AREA_WIRED
    EXPECT_EQ(sliders, 58);
}

// Covers what the list takes and leaves out, its order, and a second reading after the folder has
// gone.
TEST_F(PostProcessingLUTArea, TheStyleListIsReadFromTheStyleFolderWhileBuilding)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Declared after the temporary folder, so it is destroyed first and HOME is back before the
    // folder it pointed to is deleted. It also has to stand before build, which reads the folder.
    const LUTAreaHome useHome(home.path());
    const QString folder = home.path() + QStringLiteral("/ProjectData/Lut/");
    // A folder whose name ends like a style file. It must not appear in the list, so the ending
    // alone is not enough to be a style.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("sub.cube")));
    // "A.cube" and "a.CUBE" differ in case alone, which needs a case-sensitive file system to hold
    // both. They show that the ending matches in either case, while "x.txt" must be left out.
    for (const char* name : {"b.cube", "A.cube", "a.CUBE", "x.txt"})
        LUTAreaWrite(folder + QLatin1String(name));

    LUTAreaD& d = build(1920, 1080);
    EXPECT_EQ(d.getLUTDatabasePath(), folder);
    EXPECT_EQ(LUTAreaItems(d.m_pLUTComboBox), QStringList({QStringLiteral("LUT nichts ausgewählt"), QString(),
                                                           QStringLiteral("A"), QStringLiteral("a"),
                                                           QStringLiteral("b")}));
    // Index 0 is the entry for no selection, index 1 the separator, and the styles follow from
    // index 2.
    EXPECT_TRUE(LUTAreaIsSeparator(d.m_pLUTComboBox, 1));
    // Index 3 is the second style. Its text has lost the ending, but its data keeps the full file
    // name, so the file can still be found when the ending is written in capitals.
    EXPECT_EQ(d.m_pLUTComboBox->itemData(3).toString(), QStringLiteral("a.CUBE"));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    EXPECT_EQ(d.lutValueChangeCount(), 0);

    // Without the folder only the two fixed items are left.
    ASSERT_TRUE(QDir(home.path() + QStringLiteral("/ProjectData")).removeRecursively());
    QSignalSpy changed(d.m_pLUTComboBox, &QComboBox::currentIndexChanged);
    // Reads the folder again. The three styles vanish, the selection stays on the first item and
    // the value counter below stays at zero, so a refill does not count as a choice by the user.
    d.fillLUTComboBox();
    EXPECT_EQ(LUTAreaItems(d.m_pLUTComboBox), QStringList({QStringLiteral("LUT nichts ausgewählt"), QString()}));
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
    EXPECT_EQ(d.lutValueChangeCount(), 0);
}

// HOME exists here but is empty, so the style folder below it is missing from the start.
TEST_F(PostProcessingLUTArea, AMissingStyleFolderStillBuildsThePanel)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const LUTAreaHome useHome(home.path());
    LUTAreaD& d = build(1920, 1080);
    // Building must not create the folder as a side effect; the dock just falls back to the two
    // fixed items.
    EXPECT_FALSE(QFileInfo::exists(d.getLUTDatabasePath()));
    EXPECT_EQ(LUTAreaItems(d.m_pLUTComboBox), QStringList({QStringLiteral("LUT nichts ausgewählt"), QString()}));
    EXPECT_TRUE(LUTAreaIsSeparator(d.m_pLUTComboBox, 1));
}

// ---- on the shared window ----

class PostProcessingLUTAreaShared : public TestSupport::CSharedMainWindowSuite
{
protected:
    // The window is shared by the tests of this suite, so each test first notes the user folder it
    // may replace and then clears the LUT to start from the default values.
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_Saved = dock().userDataPath();
        dock().clearLUT();
    }
    // The order matters. The dock lets go of the setting first, since the tests hand it the
    // address of a local object that is gone by now. The user folder comes back before the list is
    // refilled, because the refill looks up the style folder through it.
    void TearDown() override
    {
        dock().setPostProcessing(nullptr);
        dock().setUserDataPath(m_Saved);
        dock().clearLUT();
        dock().fillLUTComboBox();
    }
    LUTAreaD& dock() { return *w().m_pPostProcessingDockWidget; }
    // The style folder setting of a user folder of the test's own.
    void UseStyleSetting(const QString& value)
    {
        // Points the dock at a folder inside the temporary one, so the settings of the real user
        // folder are not touched. The slash at the end is needed, as the file name is appended
        // directly.
        dock().setUserDataPath(m_Dir.path() + QStringLiteral("/user/"));
        ASSERT_TRUE(QDir().mkpath(dock().userDataPath()));
        QSettings s(dock().userDataPath() + QStringLiteral("lutdatabasepath.ini"), QSettings::IniFormat);
        // QSettings writes pending values when it is destroyed, here on return. The file is
        // therefore in place when the test calls fillLUTComboBox afterwards, which it must do
        // itself to see the new setting.
        s.setValue(QStringLiteral("LUTDatabasePath"), value);
    }

    // GoogleTest creates the fixture anew for each test, so each one gets an empty folder of its
    // own. It is deleted after TearDown has led the dock away from it.
    QTemporaryDir m_Dir;
    QString m_Saved;
};

// Checks a few table rows in full, then the settings common to all sliders, then the sliders with
// a special range or start value.
TEST_F(PostProcessingLUTAreaShared, SlidersCarryTheirTablesLooks)
{
    LUTAreaD& d = dock();
    // Title key, tooltip key, unit and the first groove stop of a few rows.
    const struct
    {
        HDRSlider* slider;
        const char* title;
        const char* tip;
        const char* unit;
        const char* groove;
    } rows[] = {
        {d.m_pLUTIntensitySlider, "LUT Intensity", "tooltip LUT Intensity Slider", "%", "stop:0 #3f3f3f, stop:1.0 #bfbfbf"},
        {d.m_pLUTBrightnessSlider, "LUT Brightness", "tooltip LUT Brightness Slider", "%", "stop:0 #0f0f0f"},
        {d.m_pLUTBalanceColortempSlider, "LUT balance colortemp", "tooltip LUT balance colortemp Slider", "K",
         "stop:0.67 #cf9860, stop:1 #b02800"},
        {d.m_pLUTBalanceShadowRybHueSlider, "LUT balance shadow rybhue", "tooltip LUT balance shadow rybhue Slider",
         "\xc2\xb0", "stop:1.00 #2f4f2f"},
        {d.m_pLUTColortoneYellowSlider, "LUT colortone yellow", "tooltip LUT balance yellow Slider", "\xc2\xb0",
         "stop:0.5 #efef0f"},
        {d.m_pLUTColortonePurpleCSlider, "LUT colortone purple Contrast",
         "tooltip LUT colortone purple Contrast Slider", "%", "stop:1.0 #ffefff"},
        {d.m_pLUTProtectMidtonesSlider, "LUT protect mintones", "tooltip LUT protect midtones Slider", "%",
         "stop:0 #4f4f4f, stop:1.0 #bfbfbf"},
        {d.m_pLUTProtectOrganicSlider, "LUT protect organic", "tooltip LUT protect sky organic", "%",
         "stop:1 #9fff3f"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(r.slider->title(), QLatin1String(r.title));
        EXPECT_EQ(r.slider->toolTip(), LUTAreaTip(r.tip));
        // The degree sign is given as two UTF-8 bytes, so it has to be decoded as UTF-8; read as
        // Latin-1 it would become two characters.
        EXPECT_EQ(r.slider->unitText(), QString::fromUtf8(r.unit));
        // Looks for a part of the style sheet, since the groove stops are just one piece of it.
        EXPECT_TRUE(r.slider->innerSlider()->styleSheet().contains(QLatin1String(r.groove)))
            << r.slider->innerSlider()->styleSheet().toStdString();
    }
// Applied to every slider in the list: the key interval of 400 and the single step of 10 are what
// the arrow key test further down relies on.
#define TARVO_LUT_AREA_LOOK(name)                                                                             \
    EXPECT_EQ(d.m_pLUT##name##Slider->innerSlider()->keyInterval(), 400.0) << #name;                          \
    EXPECT_EQ(d.m_pLUT##name##Slider->innerSlider()->singleStep(), 10) << #name;                              \
    EXPECT_TRUE(d.m_pLUT##name##Slider->toolTip().startsWith(QStringLiteral("<H4><p>tooltip LUT "))) << #name;
    TARVO_LUT_SLIDERS(TARVO_LUT_AREA_LOOK)
#undef TARVO_LUT_AREA_LOOK

    // The temperatures start at 5777 K; white and black point keep to their halves.
    for (HDRSlider* t :
         {d.m_pLUTBalanceColortempSlider, d.m_pLUTBalanceLightColortempSlider, d.m_pLUTBalanceShadowColortempSlider}) {
        // SetUp has cleared the LUT, so the current value has to equal the default here, whatever
        // an earlier test did to the shared sliders.
        EXPECT_EQ(t->value(), 5777);
        EXPECT_EQ(t->defaultValue(), 5777);
    }
    // The value 0 lies below the range and ends at 50, and 100 on the black point is cut to 50
    // from the other side. The silent way of setting a value keeps to the range too, and the two
    // points can meet at 50 but not cross.
    d.m_pLUTWhitepointSlider->setValueSilently(0);
    EXPECT_EQ(d.m_pLUTWhitepointSlider->value(), 50);
    d.m_pLUTBlackpointSlider->setValueSilently(100);
    EXPECT_EQ(d.m_pLUTBlackpointSlider->value(), 50);
    EXPECT_EQ(d.m_pLUTWhitepointSlider->defaultValue(), 100);
    EXPECT_EQ(d.m_pLUTBlackpointSlider->defaultValue(), 0);
    // Both sliders now stand at 50, away from their defaults, so this shows that clearing the LUT
    // really brings back 100 and 0.
    d.clearLUT();
    EXPECT_EQ(d.m_pLUTWhitepointSlider->value(), 100);
    EXPECT_EQ(d.m_pLUTBlackpointSlider->value(), 0);
}

TEST_F(PostProcessingLUTAreaShared, WithoutALutOnlyTheLoadingControlsShow)
{
    LUTAreaD& d = dock();
    // isHidden tells whether the widget itself was hidden. isVisible would also depend on its
    // parents and on the window being shown, and would fail for controls that are merely inside a
    // closed dock.
    const auto shown = [](const QWidget* w) { return !w->isHidden(); };
    // The type is spelled out because the list mixes buttons, labels and a combo box, from which
    // the compiler cannot deduce a common element type.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             d.m_pLUTCreateFromImageButton, d.m_pLUTLoadFromHaldImageButton, d.m_pLUTLoadFromFileButton,
             d.m_pLUTTypeSpacerLabel, d.m_pLUTDatabaseLabel, d.m_pLUTBrowserButton, d.m_pLUTComboBox,
             d.m_pLUTSetDatabaseFolderButton}) {
        EXPECT_TRUE(shown(w)) << w->metaObject()->className() << " " << w->toolTip().toStdString();
        EXPECT_TRUE(w->isEnabled()) << w->toolTip().toStdString();
    }
    // These two stay in place but disabled, as there is no LUT to reset or to switch on and off.
    for (const QWidget* w : {d.m_pLUTResetButton, d.m_pLUTActiveButton}) {
        EXPECT_TRUE(shown(w));
        EXPECT_FALSE(w->isEnabled());
    }
    // Starts with the single controls; the sliders and the spacer labels are added below, so that
    // one loop checks them all.
    std::vector<const QWidget*> hidden = {
        d.m_pLUTPrevImageButton, d.m_pLUTImageLabel, d.m_pLUTNextImageButton, d.m_pLUTAddDatabaseButton,
        d.m_pLUTDelDatabaseButton, d.m_pLUTSaveHaldButton, d.m_pLUTAreasSpacerLabel, d.m_pLUTCreateNewButton,
        d.m_pLUTSaveButton, d.m_pLUTSize17Button, d.m_pLUTSize25Button, d.m_pLUTSize32Button, d.m_pLUTSize64Button,
        d.m_pLUTSizeSpacerLabel, d.m_pLUTType1Button, d.m_pLUTType2Button, d.m_pLUTType3Button,
        d.m_pLUTExportSpacerLabel, d.m_pLUTLayermethodLabel, d.m_pLUTLayerBrowserButton, d.m_pLUTLayerComboBox,
        d.m_pLUTResetParameterButton, d.m_pLUTParameterButton, d.m_pLUTResetBalanceButton, d.m_pLUTBalanceButton,
        d.m_pLUTBalanceLightsLabel, d.m_pLUTBalanceShadowsLabel, d.m_pLUTResetColortoneButton,
        d.m_pLUTColortoneButton, d.m_pLUTColortoneSaturationButton, d.m_pLUTColortoneBrightnessButton,
        d.m_pLUTColortoneContrastButton, d.m_pLUTColortoneColorspaceComboBox, d.m_pLUTResetProtectButton,
        d.m_pLUTProtectButton};
// Adds each slider from the shared list, so a new slider is covered without a change here.
#define TARVO_LUT_AREA_HIDDEN(name) hidden.push_back(d.m_pLUT##name##Slider);
    TARVO_LUT_SLIDERS(TARVO_LUT_AREA_HIDDEN)
#undef TARVO_LUT_AREA_HIDDEN
    for (const QLabel* spacer : d.m_apLUTAreaSpacerLabels) {
        // Stops the test before a null pointer could enter the list, as the loop below
        // dereferences its entries.
        ASSERT_NE(spacer, nullptr);
        hidden.push_back(spacer);
    }
    for (const QWidget* w : hidden)
        EXPECT_FALSE(shown(w)) << w->metaObject()->className() << " " << w->toolTip().toStdString();

    // The folder button names the folder.
    const QString tip = d.m_pLUTSetDatabaseFolderButton->toolTip();
    // The tooltip is checked in two halves, the key at its start and the folder at its end,
    // because the path differs from one machine to another.
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<H4><p>tooltip LUT SetDatabaseFolder Button<br/><br/>")))
        << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(d.getLUTDatabasePath() + QStringLiteral("</p></H4><p></p>"))) << tip.toStdString();
    // The tooltips of the shown controls.
    EXPECT_EQ(d.m_pLUTGroupBox->toolTip(), LUTAreaTip("tooltip LUT Area"));
    EXPECT_EQ(d.m_pLUTGroupBox->title(), QStringLiteral("LUT Title"));
    EXPECT_EQ(d.m_pLUTCreateFromImageButton->toolTip(), LUTAreaTip("tooltip LUT from Image"));
    EXPECT_EQ(d.m_pLUTComboBox->toolTip(), LUTAreaTip("Tooltip LUT Styles Combobox"));
    EXPECT_EQ(d.m_pLUTCreateFromImageButton->text(), QStringLiteral("  LUT from Image"));
    EXPECT_EQ(d.m_pLUTLoadFromHaldImageButton->text(), QStringLiteral(" Hald "));
    EXPECT_EQ(d.m_pLUTLoadFromFileButton->text(), QStringLiteral(" .cube "));
}

// The first part checks when a reset button becomes enabled, the second what a click on it does.
TEST_F(PostProcessingLUTAreaShared, AnAreaResetFollowsATenthOfAPercentOfTheRange)
{
    LUTAreaD& d = dock();
    // 13 of 13500 K is less than 0.001 of the range, 14 is more.
    const struct
    {
        HDRSlider* slider;
        int value;
        GUI::CPushButton* reset;
        // The colour temperature has a range of 13500, so the limit is 13.5: a shift of 13 leaves
        // the button disabled and 14 enables it. The row with minus 14 shows that the direction
        // does not matter. One step on the percent sliders is already well above the limit.
        bool enabled;
    } cases[] = {{d.m_pLUTBalanceColortempSlider, 5777 + 13, d.m_pLUTResetBalanceButton, false},
                 {d.m_pLUTBalanceColortempSlider, 5777 + 14, d.m_pLUTResetBalanceButton, true},
                 {d.m_pLUTBalanceShadowColortempSlider, 5777 - 14, d.m_pLUTResetBalanceButton, true},
                 {d.m_pLUTWhitepointSlider, 99, d.m_pLUTResetParameterButton, true},
                 {d.m_pLUTColortoneGreenCSlider, 1, d.m_pLUTResetColortoneButton, true},
                 {d.m_pLUTProtectSkySlider, 1, d.m_pLUTResetProtectButton, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        c.slider->setValueSilently(c.value);
        // The button states are worked out in updateLUTArea, so it has to run after each change
        // before they are read.
        d.updateLUTArea();
        EXPECT_EQ(c.reset->isEnabled(), c.enabled);
        // Returns the slider to its default, since several rows share one reset button and a
        // leftover change would keep it enabled for the next row.
        c.slider->resetToDefault();
        d.updateLUTArea();
        EXPECT_FALSE(c.reset->isEnabled());
    }
    // The colorspace belongs to the colortone area although it is no slider: index 1 instead of 0
    // is enough to enable that reset, and the protect area is not affected. The index stays at 1
    // on purpose for the checks at the end.
    GUI::SetCurrentIndex(d.m_pLUTColortoneColorspaceComboBox, 1, true);
    d.updateLUTArea();
    EXPECT_TRUE(d.m_pLUTResetColortoneButton->isEnabled());
    EXPECT_FALSE(d.m_pLUTResetProtectButton->isEnabled());

    // A reset sets its area back without a report and asks for one run.
    CPostProcessing setting;
    // The dock works with this local object from here on; TearDown passes a null pointer before
    // the dock is used by the next test.
    d.setPostProcessing(&setting);
    const struct
    {
        std::vector<HDRSlider*> sliders;
        GUI::CPushButton* reset;
    } areas[] = {{{d.m_pLUTIntensitySlider, d.m_pLUTBlackpointSlider}, d.m_pLUTResetParameterButton},
                 {{d.m_pLUTBalanceLightsSlider, d.m_pLUTBalanceLightRybHueSlider}, d.m_pLUTResetBalanceButton},
                 {{d.m_pLUTColortoneRedSlider, d.m_pLUTColortonePurpleCSlider}, d.m_pLUTResetColortoneButton},
                 {{d.m_pLUTProtectLightsSlider, d.m_pLUTProtectOrganicSlider}, d.m_pLUTResetProtectButton}};
    // Created after the index was set to 1, so it records just what the resets do.
    QSignalSpy space(d.m_pLUTColortoneColorspaceComboBox, &QComboBox::currentIndexChanged);
    for (const auto& a : areas) {
        SCOPED_TRACE(a.reset->toolTip().toStdString());
        std::vector<std::unique_ptr<QSignalSpy>> reports;
        for (HDRSlider* s : a.sliders) {
            // Picks a value that differs from the default in any case. The black point has its
            // default 0 at the lower end and goes to 20; a slider whose default lies higher goes
            // to its minimum.
            s->setValueSilently(s->defaultValue() == s->minimum() ? s->minimum() + 20 : s->minimum());
            // The spy starts after the slider was moved, so it counts reports from the reset
            // alone. It is held by pointer because a QObject can be neither copied nor moved into
            // a vector.
            reports.push_back(std::make_unique<QSignalSpy>(s, &HDRSlider::valueUpdated));
        }
        d.updateLUTArea();
        // click() does nothing on a disabled button, so the checks after it would fail for a
        // misleading reason without this stop.
        ASSERT_TRUE(a.reset->isEnabled());
        // The counters run on over the life of the shared dock, so the test compares with the
        // values from just before the click.
        const int runs = d.runRequestCount();
        const int values = d.lutValueChangeCount();
        a.reset->click();
        for (size_t i = 0; i < a.sliders.size(); ++i) {
            EXPECT_EQ(a.sliders[i]->value(), a.sliders[i]->defaultValue());
            EXPECT_EQ(reports[i]->count(), 0);
        }
        // One run for the whole area although two sliders went back. A report from each slider
        // would have asked for one run apiece and raised the value counter as well.
        EXPECT_EQ(d.runRequestCount(), runs + 1);
        EXPECT_EQ(d.lutValueChangeCount(), values);
        EXPECT_FALSE(a.reset->isEnabled());
    }
    // The colortone reset has put the index back from 1 to 0, and the spy shows that this happened
    // without the signal.
    EXPECT_EQ(d.m_pLUTColortoneColorspaceComboBox->currentIndex(), 0);
    EXPECT_EQ(space.count(), 0);
}

TEST_F(PostProcessingLUTAreaShared, ArrowKeysMoveTheMidtonesOncePer400MsThroughTheLightsSlot)
{
    LUTAreaD& d = dock();
    HDRSlider* slider = d.m_pLUTProtectMidtonesSlider;
    _QSlider* inner = slider->innerSlider();
    // Shared with the time source, which keeps its own reference. The test moves the time by
    // writing to it and needs no real waiting.
    auto clock = std::make_shared<double>(20000.0);
    // Replaces the clock the slider uses to space out its key steps.
    inner->setTimeSource([clock] { return *clock; });
    CPostProcessing setting;
    d.setPostProcessing(&setting);
    QSignalSpy reports(slider, &HDRSlider::valueUpdated);
    const int values = d.lutValueChangeCount();
    const int runs = d.runRequestCount();
    const struct
    {
        double at;
        int value;
    } presses[] = {{20000.0, 10}, {20100.0, 10}, {20500.0, 20}};
    for (const auto& p : presses) {
        *clock = p.at;
        // Sent straight to the inner slider, which handles the keys, so the result does not depend
        // on which widget has the focus.
        QTest::keyClick(inner, Qt::Key_Right);
        EXPECT_EQ(slider->value(), p.value) << p.at;
    }
    // Three presses but two steps. The dropped press must not report, count as a value change or
    // ask for a run either.
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(d.lutValueChangeCount(), values + 2);
    EXPECT_EQ(d.runRequestCount(), runs + 2);
    d.updateLUTArea();
    EXPECT_TRUE(d.m_pLUTResetProtectButton->isEnabled());
    // The slider lives on in the shared window. With the test's clock left in place, time would
    // stand still for it and later key presses would be dropped.
    inner->setTimeSource(HDRTimeSource());
}

TEST_F(PostProcessingLUTAreaShared, TheActiveButtonSwitchesTheLutWithOneRun)
{
    LUTAreaD& d = dock();
    // A size other than zero set by hand is enough for the panel to treat a LUT as present, so no
    // file has to be loaded. clearLUT in TearDown takes it back.
    d.m_iLUTSize = 2;
    d.updateLUTArea();
    ASSERT_TRUE(d.m_pLUTActiveButton->isEnabled());
    CPostProcessing setting;
    d.setPostProcessing(&setting);
    const int runs = d.runRequestCount();
    const int values = d.lutValueChangeCount();
    // The LUT starts active, so the first click switches it off and the second on again, with one
    // run for each.
    d.m_pLUTActiveButton->click();
    EXPECT_FALSE(d.isLUTActive());
    EXPECT_EQ(d.runRequestCount(), runs + 1);
    // Besides asking for a run, the click marks the setting object as changed.
    EXPECT_TRUE(setting.m_bChanged);
    d.m_pLUTActiveButton->click();
    EXPECT_TRUE(d.isLUTActive());
    EXPECT_EQ(d.runRequestCount(), runs + 2);
    // Switching leaves the LUT's values alone, so the value counter must not move.
    EXPECT_EQ(d.lutValueChangeCount(), values);
}

TEST_F(PostProcessingLUTAreaShared, AStyleFolderThatIsNoFolderGivesTheFixedItems)
{
    LUTAreaD& d = dock();
    // What the list holds when no style is found: the entry for no selection and the separator
    // with its empty text.
    const QStringList fixed = {QStringLiteral("LUT nichts ausgewählt"), QString()};
    const QString root = m_Dir.path() + QLatin1Char('/');

    // A file instead of a folder.
    LUTAreaWrite(root + QStringLiteral("file.cube"));
    // The file has a valid style ending, so neither it nor anything derived from its path may show
    // up as a style.
    UseStyleSetting(root + QStringLiteral("file.cube"));
    d.fillLUTComboBox();
    EXPECT_EQ(LUTAreaItems(d.m_pLUTComboBox), fixed);

    // An empty or relative setting lists no working folder.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("work/rel")));
    // These two files are bait: "w" would appear if an empty setting were taken as the working
    // folder, and "r" if "rel/" were resolved against it.
    LUTAreaWrite(root + QStringLiteral("work/w.cube"));
    LUTAreaWrite(root + QStringLiteral("work/rel/r.cube"));
    {
        const LUTAreaWorkingFolder work(root + QStringLiteral("work"));
        // If the folder change had failed, the bait would be out of reach and the checks below
        // would pass without testing anything.
        ASSERT_TRUE(work.changed());
        // QDir takes an empty path as the current folder, which is why the empty setting needs a
        // check of its own next to the relative one.
        for (const char* setting : {"", "rel/"}) {
            UseStyleSetting(QLatin1String(setting));
            d.fillLUTComboBox();
            EXPECT_EQ(LUTAreaItems(d.m_pLUTComboBox), fixed) << setting;
        }
    }

    // Links to folders, a dangling link and a FIFO are no styles; listing
    // them neither blocks nor fails.
    const QString styles = root + QStringLiteral("styles/");
    ASSERT_TRUE(QDir().mkpath(styles));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("target")));
    // All names end in ".cube", so the links can be left out just by looking at what they point
    // to. They share one existing target folder.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(QFile::link(root + QStringLiteral("target"), styles + QStringLiteral("l%1.cube").arg(i)));
    // The target does not exist; a symbolic link can be created all the same.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("gone"), styles + QStringLiteral("dead.cube")));
    // Opening a FIFO for reading waits until someone writes to it. Nobody does here, so a listing
    // that opened its entries would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(styles + QStringLiteral("pipe.cube")).constData(), 0600), 0);
    // One ordinary file among the others shows that the folder was really read and the list is not
    // short because reading it failed.
    LUTAreaWrite(styles + QStringLiteral("real.cube"));
    UseStyleSetting(styles);
    d.fillLUTComboBox();
    EXPECT_EQ(LUTAreaItems(d.m_pLUTComboBox), fixed + QStringList{QStringLiteral("real")});
    EXPECT_EQ(d.m_pLUTComboBox->currentIndex(), 0);
}

// Checks each button's icon by name and content, then the icon change of a toggle.
TEST_F(PostProcessingLUTAreaShared, EveryPanelIconIsInTheTheme)
{
    LUTAreaD& d = dock();
    const struct
    {
        QAbstractButton* button;
        // The parameter toggle starts with the "On" icon and the balance, colortone and protect
        // toggles with "Off". Some buttons share an icon, such as the two that load a LUT from a
        // file.
        const char* icon;
    } buttons[] = {{d.m_pLUTResetButton, "LUTReset"},
                   {d.m_pLUTCreateFromImageButton, "LUTCreateFromImage"},
                   {d.m_pLUTActiveButton, "LUTView"},
                   {d.m_pLUTCreateNewButton, "LUTCreateNew"},
                   {d.m_pLUTLoadFromHaldImageButton, "LUTLoadFromFile"},
                   {d.m_pLUTLoadFromFileButton, "LUTLoadFromFile"},
                   {d.m_pLUTPrevImageButton, "LUTPrevImage"},
                   {d.m_pLUTNextImageButton, "LUTNextImage"},
                   {d.m_pLUTSize17Button, "LUTSize17"},
                   {d.m_pLUTSize25Button, "LUTSize25"},
                   {d.m_pLUTSize32Button, "LUTSize32"},
                   {d.m_pLUTSize64Button, "LUTSize64"},
                   {d.m_pLUTType1Button, "LUTType1"},
                   {d.m_pLUTType2Button, "LUTType2"},
                   {d.m_pLUTType3Button, "LUTType3"},
                   {d.m_pLUTBrowserButton, "HDRBrowser"},
                   {d.m_pLUTAddDatabaseButton, "LUTAddToDatabase"},
                   {d.m_pLUTDelDatabaseButton, "LUTDelFromDatabase"},
                   {d.m_pLUTSetDatabaseFolderButton, "LUTChangeDatabaseFolder"},
                   {d.m_pLUTSaveButton, "LUTExport"},
                   {d.m_pLUTSaveHaldButton, "LUTExport"},
                   {d.m_pLUTLayerBrowserButton, "HDRBrowser"},
                   {d.m_pLUTResetParameterButton, "LUTResetParameter"},
                   {d.m_pLUTParameterButton, "LUTShowValuesOn"},
                   {d.m_pLUTResetBalanceButton, "LUTResetBalance"},
                   {d.m_pLUTBalanceButton, "LUTShowValuesOff"},
                   {d.m_pLUTResetColortoneButton, "LUTResetBalance"},
                   {d.m_pLUTColortoneButton, "LUTShowValuesOff"},
                   {d.m_pLUTColortoneSaturationButton, "LUTcolortoneSaturation"},
                   {d.m_pLUTColortoneBrightnessButton, "LUTcolortoneBrightness"},
                   {d.m_pLUTColortoneContrastButton, "LUTcolortoneContrast"},
                   {d.m_pLUTResetProtectButton, "LUTResetProtect"},
                   {d.m_pLUTProtectButton, "LUTShowValuesOff"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.icon);
        // Looks the image up in the compiled-in resources. The icon's name alone would not show
        // that there is a picture behind it.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/silk/16x16/%1.png").arg(QLatin1String(b.icon))));
        EXPECT_EQ(b.button->icon().name(), QLatin1String(b.icon));
        EXPECT_FALSE(b.button->icon().isNull());
    }
    // A toggle shows whether its area is open.
    d.m_pLUTProtectButton->click();
    EXPECT_EQ(d.m_pLUTProtectButton->icon().name(), QStringLiteral("LUTShowValuesOn"));
    // The second click checks the way back and also leaves the area of the shared window closed,
    // as the test found it.
    d.m_pLUTProtectButton->click();
    EXPECT_EQ(d.m_pLUTProtectButton->icon().name(), QStringLiteral("LUTShowValuesOff"));
}

} // namespace
