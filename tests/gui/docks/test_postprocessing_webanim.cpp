// The post-processing dock's web-animation and VRML groups and its
// host-return buttons, inside the real main window: the option rows'
// exclusivity, the values the exports receive (the main window keeps each
// export's input; without a result each export only warns), the visibility rule, the resets, the project keys and
// the buttons each importing application shows.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <QCheckBox>
#include <QFile>
#include <QLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QApplication>
#include <QTimer>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Dock = HDRPostProcessingDockWidget;

// Operates the web-animation and VRML controls in a shared main window and checks what reaches the
// exports, by reading the text that the window records in m_lstExportInputs for each export call.
// Without a series an export ends in a warning box, which a timer closes so that the click can
// return. The window survives from test to test, so set-up restores the controls, while tests that
// type a title or author clear those fields themselves. Project tests compare exports or widget
// values before and after a round trip.
class PostProcessingWebAnim : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // Without a series every export warns and stops: the warnings are closed.
        m_WarningCloser.setInterval(5);
        // A modal box runs its own event loop inside the click, and the timer keeps firing in that
        // loop. That is how a box gets closed while the test itself is blocked in click(). Modal
        // widgets of other types are left open.
        QObject::connect(&m_WarningCloser, &QTimer::timeout, &m_WarningCloser, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(0);
        });
        m_WarningCloser.start();
        w().m_lstExportInputs.clear();
        // Unchecked before the resets, because the web reset keeps the details state and refreshes
        // visibility from it. setChecked() does not emit clicked, so the refresh has to come from
        // the reset.
        dock().m_pWebAnimDetailsButton->setChecked(false);
        dock().webAnimResetButtonClicked();
        dock().vrmlResetButtonClicked();
        // The web reset leaves the quality alone, so it is set here. The slider spans 10 to 100,
        // and 10 + 0.778 * 90 is about 80, the quality the default export is expected to carry.
        dock().m_pWebAnimJpgQualitySlider->setValueRel(0.778f);
    }
    // Stops the timer before the fixture goes, so no later modal box is closed by it.
    void TearDown() override { m_WarningCloser.stop(); }
    Dock& dock() { return *w().m_pPostProcessingDockWidget; }
    QTimer m_WarningCloser;
    // The checked buttons of a row as a word of '0'/'1' characters.
    template <size_t N>
    static std::string Row(const std::array<QPushButton*, N>& buttons)
    {
        // The first character belongs to the first button of the array: 0110 means that the second
        // and third buttons are checked.
        std::string word;
        for (QPushButton* b : buttons)
            word += b->isChecked() ? '1' : '0';
        return word;
    }
    // The value of one field of the last recorded export call.
    QString LastValue(const QString& field)
    {
        EXPECT_FALSE(w().m_lstExportInputs.isEmpty());
        if (w().m_lstExportInputs.isEmpty())
            return {};
        // Splits at spaces, so a text containing a space would come back cut after its first word;
        // callers use single-word titles and authors. For the field quality, the part quality=80
        // yields 80. A field that does not occur gives a marker text, which differs from a field
        // present but empty.
        for (const QString& part : w().m_lstExportInputs.last().split(QLatin1Char(' ')))
            if (part.startsWith(field + QLatin1Char('=')))
                return part.mid(field.size() + 1);
        return QStringLiteral("<missing>");
    }
    // VRML arguments carry no field names and are read by position: 1 quality, 2 size, 3 height, 4
    // type, 5 border, 6 wall thickness. Callers use value(), which gives an empty string when the
    // index is out of range instead of failing hard.
    QStringList LastVrml()
    {
        EXPECT_FALSE(w().m_lstExportInputs.isEmpty());
        return w().m_lstExportInputs.isEmpty() ? QStringList() : w().m_lstExportInputs.last().split(QLatin1Char(' '));
    }
};

TEST_F(PostProcessingWebAnim, BuiltWithTheResetValuesAndOnlyTheBasicControlsShown)
{
    Dock& d = dock();
    EXPECT_EQ(d.m_pWebAnimImagesSpinBox->value(), 100.0);
    EXPECT_EQ(d.m_pWebAnimWidthSpinBox->value(), 800.0);
    // The first button of the camera and light rows is the off button, so these words mean no
    // motion. The rotation row instead starts on its third button, the Y axis, and the anaglyph
    // row has no off button and starts empty.
    EXPECT_EQ(Row(d.webAnimFocusButtons()), "1000");
    EXPECT_EQ(Row(d.webAnimLightButtons()), "10000");
    EXPECT_EQ(Row(d.webAnim3DButtons()), "00100");
    EXPECT_EQ(Row(d.webAnimAnaglyphButtons()), "000");
    EXPECT_EQ(d.m_pWebAnim3DTypComboBox->currentIndex(), 3);
    EXPECT_EQ(d.m_pWebAnim3DTypComboBox->currentText(), QStringLiteral("beleuchtete Oberfläche"));
    EXPECT_FALSE(d.m_pWebAnimResetButton->isEnabled());
    for (QWidget* detail : {static_cast<QWidget*>(d.m_pWebAnimImagesSpinBox),
                            static_cast<QWidget*>(d.m_pWebAnimWidthLabel), d.m_pWebAnimSeparator1,
                            static_cast<QWidget*>(d.m_pWebAnimFocus1Button),
                            static_cast<QWidget*>(d.m_pWebAnimAnaglyph3Button),
                            static_cast<QWidget*>(d.m_pWebAnim3DTypComboBox)})
        EXPECT_TRUE(detail->isHidden());
    EXPECT_FALSE(d.m_pWebAnimSaveButton->isHidden());
    EXPECT_FALSE(d.m_pWebAnimJpgQualitySlider->isHidden());
    EXPECT_EQ(d.m_pVrmlTypComboBox->currentIndex(), 1);
    EXPECT_EQ(d.m_pVrmlSizeSpinBox->value(), 10.0);
    EXPECT_EQ(d.m_pVrmlHeightSpinBox->value(), 4.0);
    EXPECT_DOUBLE_EQ(d.m_pVrmlThicknessSpinBox->value(), 0.2);
    EXPECT_TRUE(d.m_pVrmlBorderCheckBox->isChecked());

    // The defaults as the exports receive them: quality 80, no motion but
    // the rotation about Y with the lit surface.
    d.m_pWebAnimSaveButton->click();
    // Rotation 146 is 2 + 16 + 128: 2 for the Y axis, 16 for the shape and 128 for the lit
    // variant, the last two coming from type index 3. The buttons for off add nothing, hence
    // focus=0 and light=0.
    EXPECT_EQ(w().m_lstExportInputs.last(),
              QStringLiteral("exportWebAnimHtml frames=100 quality=80 width=800 focus=0 light=0 rotation=146 "
                             "anaglyph=0 author= title="));
}

TEST_F(PostProcessingWebAnim, RowsAndSeparatorsStandInTheirOrder)
{
    Dock& d = dock();
    QLayout* layout = d.m_pWebAnimGroupBox->layout();
    // Title, author, details and size rows, then the detail part, the fourth
    // separator, the quality slider and the two save buttons.
    ASSERT_EQ(layout->count(), 16);
    // Collects the widgets of a nested row from left to right. An item that is no layout gives an
    // empty list, so a misplaced row shows up as a failed comparison and not as a null access.
    auto rowButtons = [layout](int index) {
        QList<QWidget*> widgets;
        if (QLayout* row = layout->itemAt(index)->layout())
            for (int i = 0; i < row->count(); ++i)
                widgets << row->itemAt(i)->widget();
        return widgets;
    };
    EXPECT_EQ(layout->itemAt(4)->widget(), d.m_pWebAnimSeparator1);
    EXPECT_EQ(rowButtons(5), (QList<QWidget*>{d.m_pWebAnimFocus1Button, d.m_pWebAnimFocus2Button,
                                              d.m_pWebAnimFocus3Button, d.m_pWebAnimFocus4Button}));
    EXPECT_EQ(rowButtons(6), (QList<QWidget*>{d.m_pWebAnimLight1Button, d.m_pWebAnimLight2Button,
                                              d.m_pWebAnimLight3Button, d.m_pWebAnimLight4Button,
                                              d.m_pWebAnimLight5Button}));
    EXPECT_EQ(layout->itemAt(7)->widget(), d.m_pWebAnimSeparator2);
    EXPECT_EQ(rowButtons(8), (QList<QWidget*>{d.m_pWebAnim3D1Button, d.m_pWebAnim3D2Button, d.m_pWebAnim3D3Button,
                                              d.m_pWebAnim3D4Button, d.m_pWebAnim3D5Button}));
    EXPECT_EQ(layout->itemAt(9)->widget(), d.m_pWebAnim3DTypComboBox);
    EXPECT_EQ(layout->itemAt(10)->widget(), d.m_pWebAnimSeparator3);
    EXPECT_EQ(rowButtons(11), (QList<QWidget*>{d.m_pWebAnimAnaglyph1Button, d.m_pWebAnimAnaglyph2Button,
                                               d.m_pWebAnimAnaglyph3Button}));
    // This separator has no member in the dock and can be reached just through the layout. The
    // assertion guards the uses of the pointer further down.
    QWidget* fourth = layout->itemAt(12)->widget();
    ASSERT_TRUE(fourth);
    EXPECT_EQ(layout->itemAt(13)->widget(), d.m_pWebAnimJpgQualitySlider);
    EXPECT_EQ(layout->itemAt(14)->widget(), d.m_pWebAnimSaveButton);
    EXPECT_EQ(layout->itemAt(15)->widget(), d.m_pWebAnimVideoSaveButton);

    // The separators: one pixel high; the fourth stays while the details
    // are hidden.
    for (QWidget* line : {d.m_pWebAnimSeparator1, d.m_pWebAnimSeparator2, d.m_pWebAnimSeparator3, fourth}) {
        EXPECT_EQ(line->minimumHeight(), 1);
        EXPECT_EQ(line->maximumHeight(), 1);
        // Compares the start of the style alone, which leaves the colour open.
        EXPECT_TRUE(line->styleSheet().startsWith(QLatin1String("border: 1px solid #")));
    }
    EXPECT_FALSE(d.m_pWebAnimDetailsButton->isChecked());
    EXPECT_FALSE(fourth->isHidden());
    for (QWidget* line : {d.m_pWebAnimSeparator1, d.m_pWebAnimSeparator2, d.m_pWebAnimSeparator3})
        EXPECT_TRUE(line->isHidden());

    // Each option button: checkable, flat, its tooltip and its row's height
    // (a 1920 x 1080 screen is not large).
    const struct
    {
        QPushButton* button;
        const char* icon;
        const char* tip;
        int height;
    } buttons[] = {
        {d.m_pWebAnimFocus1Button, "CameraMove_off", "Tooltip WebAnim Focus aus", 34},
        {d.m_pWebAnimFocus4Button, "CameraMove_Z", "Tooltip WebAnim Focus Tiefe", 34},
        {d.m_pWebAnimLight1Button, "LightMove_off", "Tooltip WebAnim Light aus", 34},
        {d.m_pWebAnimLight5Button, "LightMove_shadow", "Tooltip WebAnim Light Schatten", 34},
        {d.m_pWebAnim3D3Button, "Rot3DYachse", "Tooltip WebAnim 3D Yachse", 34},
        {d.m_pWebAnim3D5Button, "Rot3DPerspektive", "Tooltip WebAnim 3D Perspektive", 34},
        {d.m_pWebAnimAnaglyph1Button, "anaglyph_RC", "Tooltip WebAnim Anaglyph rot-cyan", 33},
        {d.m_pWebAnimAnaglyph3Button, "anaglyph_RG", "Tooltip WebAnim Anaglyph rot-grün", 33},
    };
    // Takes samples from the four rows. The anaglyph row is 33 pixels high and the others 34, and
    // equal minimum and maximum heights keep the layout from stretching a button. The tooltip is
    // built through fromUtf8 because one of the texts has an umlaut.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tip);
        EXPECT_TRUE(b.button->isCheckable());
        EXPECT_TRUE(b.button->isFlat());
        EXPECT_TRUE(b.button->text().isEmpty());
        EXPECT_EQ(b.button->icon().name(), QLatin1String(b.icon));
        EXPECT_EQ(b.button->toolTip(),
                  QStringLiteral("<H4><p>") + QString::fromUtf8(b.tip) + QStringLiteral("</p></H4><p></p>"));
        EXPECT_EQ(b.button->maximumHeight(), b.height);
        EXPECT_EQ(b.button->minimumHeight(), b.height);
    }
}

TEST_F(PostProcessingWebAnim, EachRowKeepsItsOffButtonExclusive)
{
    Dock& d = dock();
    struct SStep
    {
        int row;     // 0 camera, 1 light, 2 rotation, 3 anaglyph
        int button;
        const char* after;
    };
    // The steps build on each other, so their order matters; each row starts from its reset state.
    // In the light row 00001 becomes 01001, then 01000, and when the last motion goes out the off
    // button returns with 10000. The anaglyph row has nothing to fall back to and may end at 000.
    const SStep steps[] = {
        {0, 1, "0100"}, {0, 2, "0110"}, {0, 0, "1000"},   // off clears left-right and up-down
        {0, 3, "0001"},                                   // depth alone
        {0, 3, "1000"},                                   // depth off again: off comes back
        {1, 4, "00001"}, {1, 1, "01001"}, {1, 4, "01000"}, {1, 1, "10000"},
        {2, 0, "10000"}, {2, 1, "01000"}, {2, 4, "01001"},
        {3, 0, "100"},  {3, 2, "001"},   {3, 2, "000"},  // anaglyph: one at most, none allowed
    };
    // Listed in the order of the buttons on screen, so the button number of a step is also the
    // position of its character in the expected word.
    const std::vector<QPushButton*> rows[4] = {
        {d.m_pWebAnimFocus1Button, d.m_pWebAnimFocus2Button, d.m_pWebAnimFocus3Button, d.m_pWebAnimFocus4Button},
        {d.m_pWebAnimLight1Button, d.m_pWebAnimLight2Button, d.m_pWebAnimLight3Button, d.m_pWebAnimLight4Button,
         d.m_pWebAnimLight5Button},
        {d.m_pWebAnim3D1Button, d.m_pWebAnim3D2Button, d.m_pWebAnim3D3Button, d.m_pWebAnim3D4Button,
         d.m_pWebAnim3D5Button},
        {d.m_pWebAnimAnaglyph1Button, d.m_pWebAnimAnaglyph2Button, d.m_pWebAnimAnaglyph3Button}};
    for (const SStep& s : steps) {
        // click() flips the button first and then calls the dock's handler, which corrects the
        // rest of the row; setChecked() would not emit clicked.
        rows[s.row][s.button]->click();
        std::string word;
        for (QPushButton* b : rows[s.row])
            word += b->isChecked() ? '1' : '0';
        EXPECT_EQ(word, s.after) << "row " << s.row << " button " << s.button;
    }
}

TEST_F(PostProcessingWebAnim, ExportsReceiveTheClampedValuesAndBitWords)
{
    Dock& d = dock();
    struct SCase
    {
        double frames;
        float quality;
        int type;
        const char* html;   // frames quality rotation of the web export
        const char* video;  // frames of the video export
    };
    // X axis on (Y off): bit 0, plus the type's shape and lit bits.
    const SCase cases[] = {
        {300, 0.0f, 4, "300 10 161", "200"},
        {1, 1.0f, 0, "1 100 17", "1"},
        {250, 0.5f, 2, "250 55 65", "200"},
        {200, 0.778f, 5, "200 80 193", "200"},
    };
    // The Y axis is on after the reset, so the second click switches it off and leaves X alone.
    // With both on, the rotation word would carry bit 1 as well.
    d.m_pWebAnim3D2Button->click();
    d.m_pWebAnim3D3Button->click();
    ASSERT_EQ(Row(d.webAnim3DButtons()), "01000");
    for (const SCase& c : cases) {
        d.m_pWebAnimImagesSpinBox->setValue(c.frames);
        d.m_pWebAnimJpgQualitySlider->setValueRel(c.quality);
        d.m_pWebAnim3DTypComboBox->setCurrentIndex(c.type);
        d.m_pWebAnimSaveButton->click();
        EXPECT_EQ(LastValue(QStringLiteral("frames")) + QLatin1Char(' ') + LastValue(QStringLiteral("quality")) +
                      QLatin1Char(' ') + LastValue(QStringLiteral("rotation")),
                  QLatin1String(c.html));
        EXPECT_TRUE(w().m_lstExportInputs.last().startsWith(QLatin1String("exportWebAnimHtml ")));
        // Same controls, other export: the checks on the record's first word make sure that the
        // video's own entry is read and not the web entry before it.
        d.m_pWebAnimVideoSaveButton->click();
        EXPECT_TRUE(w().m_lstExportInputs.last().startsWith(QLatin1String("exportWebAnimVideo ")));
        EXPECT_EQ(LastValue(QStringLiteral("frames")), QLatin1String(c.video));
    }

    // Camera, light and anaglyph words; the texts as typed.
    d.m_pWebAnimFocus2Button->click();
    d.m_pWebAnimFocus4Button->click();
    d.m_pWebAnimLight3Button->click();
    d.m_pWebAnimLight5Button->click();
    d.m_pWebAnimAnaglyph2Button->click();
    d.m_pWebAnimTitleLineEdit->setText(QStringLiteral("Berge"));
    d.m_pWebAnimAutorLineEdit->setText(QStringLiteral("Ana"));
    d.m_pWebAnimSaveButton->click();
    EXPECT_EQ(LastValue(QStringLiteral("focus")), QLatin1String("5"));
    EXPECT_EQ(LastValue(QStringLiteral("light")), QLatin1String("10"));
    EXPECT_EQ(LastValue(QStringLiteral("anaglyph")), QLatin1String("2"));
    EXPECT_EQ(LastValue(QStringLiteral("author")), QLatin1String("Ana"));
    EXPECT_EQ(LastValue(QStringLiteral("title")), QLatin1String("Berge"));
    // The web reset keeps title and author, so text left here would appear in the exports of the
    // next test on the shared window.
    d.m_pWebAnimTitleLineEdit->clear();
    d.m_pWebAnimAutorLineEdit->clear();
}

TEST_F(PostProcessingWebAnim, VrmlExportRaisesQualityAndWallsToTheirFloor)
{
    Dock& d = dock();
    struct SCase
    {
        float quality;
        const char* passed;
    };
    // The export receives half the slider's value: 1.0 becomes 0.5 and 0.5 becomes 0.25. At 0 the
    // half would be 0, and the floor of 0.01 takes its place.
    for (const SCase& c : {SCase{0.0f, "0.01"}, SCase{1.0f, "0.5"}, SCase{0.5f, "0.25"}}) {
        d.m_pVrmlQualitySlider->setValueRel(c.quality);
        d.m_pVrmlExportButton->click();
        EXPECT_EQ(LastVrml().value(1), QLatin1String(c.passed)) << c.quality;
    }
    d.m_pVrmlTypComboBox->setCurrentIndex(2);
    d.m_pVrmlBorderCheckBox->setChecked(false);
    d.m_pVrmlSizeSpinBox->setValue(12.5);
    d.m_pVrmlHeightSpinBox->setValue(0.3);
    d.m_pVrmlExportButton->click();
    // Skips the export's name and the quality. The remaining fields are size, height, type index,
    // border as 0 or 1, and the wall thickness, still at its reset value of 0.2.
    EXPECT_EQ(LastVrml().mid(2), (QStringList{QStringLiteral("12.5"), QStringLiteral("0.3"), QStringLiteral("2"),
                                              QStringLiteral("0"), QStringLiteral("0.2")}));

    // Walls below the floor from a project.
    QTemporaryDir dir;
    QSettings project(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    // The project holds this one key. It lets a value under the floor in without going through the
    // spin box by hand, and the next export must still carry 0.01.
    project.setValue(QStringLiteral("PostProcessingDock/VrmlThickness"), 0.001);
    d.LoadProject(&project, dir.path());
    d.m_pVrmlExportButton->click();
    EXPECT_EQ(LastVrml().value(6), QLatin1String("0.01"));
}

TEST_F(PostProcessingWebAnim, DetailsShowTheDetailPartAndAResetKeepsThem)
{
    Dock& d = dock();
    // Uses click() because the dock's handler must run: it enables the reset button and shows the
    // detail controls.
    d.m_pWebAnimDetailsButton->click();
    EXPECT_TRUE(d.m_pWebAnimResetButton->isEnabled());
    EXPECT_FALSE(d.m_pWebAnimImagesSpinBox->isHidden());
    EXPECT_FALSE(d.m_pWebAnimLight5Button->isHidden());
    EXPECT_FALSE(d.m_pWebAnim3DTypComboBox->isHidden());  // rotation about Y on
    // The type list needs two conditions, open details and an active rotation. The first button of
    // the row turns rotation off, so the list disappears while the row itself stays.
    d.m_pWebAnim3D1Button->click();
    EXPECT_TRUE(d.m_pWebAnim3DTypComboBox->isHidden());
    EXPECT_FALSE(d.m_pWebAnim3D1Button->isHidden());

    d.m_pWebAnimImagesSpinBox->setValue(35);
    d.m_pWebAnimWidthSpinBox->setValue(1500);
    d.m_pWebAnimFocus3Button->click();
    d.m_pWebAnimAnaglyph1Button->click();
    d.m_pWebAnimJpgQualitySlider->setValueRel(0.0f);
    d.m_pWebAnimTitleLineEdit->setText(QStringLiteral("T"));
    // Three things are meant to survive this reset: the open details, the quality and the title,
    // all set to non-default values above. The Y rotation comes back, and with it the type list,
    // which shows that the reset also refreshes visibility.
    d.m_pWebAnimResetButton->click();
    EXPECT_TRUE(d.m_pWebAnimDetailsButton->isChecked());
    EXPECT_FALSE(d.m_pWebAnimImagesSpinBox->isHidden());
    EXPECT_EQ(d.m_pWebAnimImagesSpinBox->value(), 100.0);
    EXPECT_EQ(d.m_pWebAnimWidthSpinBox->value(), 800.0);
    EXPECT_EQ(Row(d.webAnimFocusButtons()), "1000");
    EXPECT_EQ(Row(d.webAnim3DButtons()), "00100");
    EXPECT_EQ(Row(d.webAnimAnaglyphButtons()), "000");
    EXPECT_FALSE(d.m_pWebAnim3DTypComboBox->isHidden());
    EXPECT_FLOAT_EQ(d.m_pWebAnimJpgQualitySlider->valueRel(), 0.0f);
    EXPECT_EQ(d.m_pWebAnimTitleLineEdit->text(), QStringLiteral("T"));
    d.m_pWebAnimTitleLineEdit->clear();

    // Closing the details hides the type list although the Y rotation is on, the other half of its
    // rule.
    d.m_pWebAnimDetailsButton->click();
    EXPECT_FALSE(d.m_pWebAnimResetButton->isEnabled());
    EXPECT_TRUE(d.m_pWebAnimImagesSpinBox->isHidden());
    EXPECT_TRUE(d.m_pWebAnim3DTypComboBox->isHidden());
}

TEST_F(PostProcessingWebAnim, ProjectKeysRoundTripAndLoadingAppliesTheVisibilityRule)
{
    Dock& d = dock();
    // Values are chosen to differ from the reset state, so that a key which is not saved or not
    // loaded changes one of the exports compared later. The option rows are set by clicks, which
    // keeps them in a state the dock allows.
    d.m_pWebAnimTitleLineEdit->setText(QStringLiteral("Titel 1"));
    d.m_pWebAnimAutorLineEdit->setText(QStringLiteral("Autor 1"));
    d.m_pWebAnimImagesSpinBox->setValue(45);
    d.m_pWebAnimWidthSpinBox->setValue(1200);
    d.m_pWebAnimFocus2Button->click();
    d.m_pWebAnimLight5Button->click();
    d.m_pWebAnim3D5Button->click();
    d.m_pWebAnimAnaglyph3Button->click();
    d.m_pWebAnim3DTypComboBox->setCurrentIndex(1);
    d.m_pWebAnimJpgQualitySlider->setValueRel(0.5f);
    d.m_pWebAnimDetailsButton->setChecked(true);
    d.m_pVrmlTypComboBox->setCurrentIndex(0);
    d.m_pVrmlBorderCheckBox->setChecked(false);
    d.m_pVrmlSizeSpinBox->setValue(7);
    d.m_pVrmlHeightSpinBox->setValue(2.5);
    d.m_pVrmlThicknessSpinBox->setValue(1.25);
    d.m_pVrmlQualitySlider->setValueRel(0.3f);

    QTemporaryDir dir;
    QSettings project(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    d.SaveProject(&project, dir.path());
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/WebAnimTitle")).toString(), QStringLiteral("Titel 1"));
    // Each checked button has a key of its own, numbered like the button, not one combined word
    // per row.
    EXPECT_TRUE(project.value(QStringLiteral("PostProcessingDock/WebAnimFocus2")).toBool());
    EXPECT_TRUE(project.value(QStringLiteral("PostProcessingDock/WebAnim3D5")).toBool());
    EXPECT_TRUE(project.value(QStringLiteral("PostProcessingDock/WebAnimAnaglyph3")).toBool());
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/VrmlSize")).toDouble(), 7.0);
    d.m_pWebAnimSaveButton->click();
    d.vrmlExportButtonClicked();
    // Keeps the last two records, the web export followed by the VRML export. Comparing these
    // strings after the load covers the exported controls in one go, and it compares whole texts,
    // so the spaces in title and author do no harm.
    const QStringList before = w().m_lstExportInputs.mid(w().m_lstExportInputs.size() - 2);

    // Moves the controls away from the saved state. Details, texts and quality are changed by hand
    // because the web reset does not touch them, and the visibility is refreshed explicitly since
    // setChecked() emits no clicked signal.
    d.webAnimResetButtonClicked();
    d.vrmlResetButtonClicked();
    d.m_pWebAnimDetailsButton->setChecked(false);
    d.m_pWebAnimTitleLineEdit->clear();
    d.m_pWebAnimAutorLineEdit->clear();
    d.m_pWebAnimJpgQualitySlider->setValueRel(1.0f);
    d.updateWebAnimControls();
    d.LoadProject(&project, dir.path());
    d.m_pWebAnimSaveButton->click();
    d.vrmlExportButtonClicked();
    EXPECT_EQ(w().m_lstExportInputs.mid(w().m_lstExportInputs.size() - 2), before);
    // Details were closed before the load, so the open state and the visible controls below come
    // from the project and from the visibility rule being applied while loading.
    EXPECT_TRUE(d.m_pWebAnimDetailsButton->isChecked());
    EXPECT_FALSE(d.m_pWebAnimImagesSpinBox->isHidden());
    EXPECT_FALSE(d.m_pWebAnim3DTypComboBox->isHidden());
    d.m_pWebAnimTitleLineEdit->clear();
    d.m_pWebAnimAutorLineEdit->clear();

    // Several anaglyph buttons on (only possible from a project): red-green wins.
    project.setValue(QStringLiteral("PostProcessingDock/WebAnimAnaglyph1"), true);
    project.setValue(QStringLiteral("PostProcessingDock/WebAnimAnaglyph2"), true);
    project.setValue(QStringLiteral("PostProcessingDock/WebAnimAnaglyph3"), false);
    d.LoadProject(&project, dir.path());
    d.m_pWebAnimSaveButton->click();
    EXPECT_EQ(LastValue(QStringLiteral("anaglyph")), QLatin1String("2"));
}

TEST_F(PostProcessingWebAnim, ProjectNumbersAreFloatsAndHostileValuesAreClampedOrIgnored)
{
    Dock& d = dock();
    d.m_pWebAnimImagesSpinBox->setValue(45);
    d.m_pWebAnimWidthSpinBox->setValue(1250);
    d.m_pWebAnimJpgQualitySlider->setValueRel(0.5f);
    d.m_pVrmlSizeSpinBox->setValue(12.5);
    d.m_pVrmlHeightSpinBox->setValue(0.3);
    d.m_pVrmlThicknessSpinBox->setValue(1.25);
    d.m_pVrmlQualitySlider->setValueRel(0.3f);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    {
        // The scope ends the writing object before the file is opened again, so the numbers
        // checked next are parsed from stored text and not taken from variants still in memory.
        QSettings project(path, QSettings::IniFormat);
        d.SaveProject(&project, dir.path());
    }
    QSettings project(path, QSettings::IniFormat);
    for (const char* key : {"WebAnimImages", "WebAnimWidth", "WebAnimJpgQuality", "VrmlSize", "VrmlHeight",
                            "VrmlThickness", "VrmlQuality"}) {
        // Single precision: the stored text is a float's value.
        const double v = project.value(QStringLiteral("PostProcessingDock/") + QLatin1String(key)).toDouble();
        // Holds just for doubles that a float can represent exactly. For 0.3 the stored text must
        // be near 0.30000001; a plain 0.3 would change in the conversion and fail.
        EXPECT_EQ(v, double(float(v))) << key;
    }
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/WebAnimWidth")).toFloat(), 1250.0f);
    EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/VrmlThickness")).toFloat(), 1.25f);

    // One hostile value at a time; the other keys of the file still load.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The landed check is a function because it must look at the widget after the load, not while
    // the table is built.
    const struct
    {
        const char* key;
        QVariant value;
        std::function<bool()> landed;
    } cases[] = {
        {"WebAnimImages", QStringLiteral("viele"), [&] { return d.m_pWebAnimImagesSpinBox->value() == 1.0; }},
        {"WebAnimImages", nan, [&] { return d.m_pWebAnimImagesSpinBox->value() == 100.0; }},
        {"WebAnimWidth", inf, [&] { return d.m_pWebAnimWidthSpinBox->value() == 1500.0; }},
        {"VrmlThickness", -inf, [&] { return d.m_pVrmlThicknessSpinBox->value() == 0.01; }},
        {"WebAnim3DTyp", -5, [&] { return d.m_pWebAnim3DTypComboBox->currentIndex() == 0; }},
        {"VrmlTyp", 1000000000, [&] { return d.m_pVrmlTypComboBox->currentIndex() == 2; }},
        {"WebAnimJpgQuality", nan, [&] { return d.m_pWebAnimJpgQualitySlider->value() == 80; }},
        {"VrmlQuality", 1.7f, [&] { return d.m_pVrmlQualitySlider->value() == 100; }},
        {"VrmlQuality", -0.2f, [&] { return d.m_pVrmlQualitySlider->value() == 0; }},
        {"WebAnimTitle", QString(1 << 20, QLatin1Char('T')),
         [&] { return d.m_pWebAnimTitleLineEdit->text().startsWith(QLatin1String("TTTT")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts each case from known values, which the NaN cases depend on. The quality is set
        // separately because the reset leaves it; 0.778 is the 80 that its NaN case expects to
        // find again.
        d.webAnimResetButtonClicked();
        d.vrmlResetButtonClicked();
        d.m_pWebAnimJpgQualitySlider->setValueRel(0.778f);
        const QString key = QStringLiteral("PostProcessingDock/") + QLatin1String(c.key);
        // The good value is kept and written back at the end of the case, so that just one key is
        // bad during each load.
        const QVariant saved = project.value(key);
        project.setValue(key, c.value);
        d.LoadProject(&project, dir.path());
        EXPECT_TRUE(c.landed());
        // A key of the same group read after the hostile one.
        EXPECT_DOUBLE_EQ(d.m_pVrmlHeightSpinBox->value(), 0.3);
        project.setValue(key, saved);
    }
    d.m_pWebAnimTitleLineEdit->clear();
}

// ---- host return ----

class PostProcessingHostReturn : public TestSupport::CSharedMainWindowSuite
{
protected:
    void SetUp() override { w().m_lstExportInputs.clear(); }
    void TearDown() override { w().setImportApplication(QStringLiteral("none"), QString()); }
    Dock& dock() { return *w().m_pPostProcessingDockWidget; }
    std::string Shown()
    {
        std::string word;
        // The order of the list fixes the word: Lightroom, Photoshop, Photoshop Elements, cancel.
        // Hence 0101 means Photoshop with the cancel button.
        for (QPushButton* b : {dock().m_pExportLRButton, dock().m_pExportPSButton, dock().m_pExportPSEButton,
                               dock().m_pExportCancelButton})
            word += b->isHidden() ? '0' : '1';
        return word;
    }
};

TEST_F(PostProcessingHostReturn, TheImportingApplicationShowsItsButtonByExactName)
{
    struct SCase
    {
        const char* application;
        const char* type;
        const char* shown;  // Lightroom, Photoshop, Photoshop Elements, "Abbrechen"
    };
    // Both texts are compared with their case. A lower-case lightroom shows nothing, and the
    // cancel button needs Photoshop together with the upper-case FILTER; with filter or an empty
    // type Photoshop shows its own button alone.
    const SCase cases[] = {
        {"Lightroom", "", "1000"},          {"Photoshop", "FILTER", "0101"},
        {"Photoshop Elements", "", "0010"}, {"lightroom", "", "0000"},
        {"Photoshop", "filter", "0100"},    {"Photoshop", "", "0100"},
        {"none", "", "0000"},
    };
    for (const SCase& c : cases) {
        w().setImportApplication(QLatin1String(c.application), QLatin1String(c.type));
        EXPECT_EQ(Shown(), c.shown) << c.application << " " << c.type;
    }
}

TEST_F(PostProcessingHostReturn, EachButtonSendsTheResultToTheImportingApplication)
{
    // The editor the main window selects for the host that handed the images
    // over; with no series loaded nothing is written or started.
    HDROptionsWindow& options = *w().m_pOptionsWindow;
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("editor"));
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    // The owner's execute permission turns the small script into a program that could be started,
    // so the zero starts checked below do not result from an unusable path.
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString saved[4];
    // Slots 1 to 3 are used and slot 0 stays empty, matching the editor numbers in the cases. The
    // old paths are kept because the options window is shared.
    for (int i = 1; i <= 3; ++i) {
        saved[i] = options.m_pExternalEditorPathLineEdit[i]->text();
        options.m_pExternalEditorPathLineEdit[i]->setText(program);
    }
    int starts = 0;
    // Replaces the real process start by a counter. The function holds a reference to the local
    // starts, so it must be removed before this test returns.
    HDRMainWindow::s_fnDetachedStart = [&starts](const QString&, const QStringList&) { ++starts; };
    struct SCase
    {
        const char* application;
        GUI::CPushButton* Dock::*button;
        int editor;
    };
    // Button and application are mismatched on purpose: Photoshop with the Lightroom button still
    // selects editor 1. So the importing application decides, not the button pressed, and an
    // unknown name gives 0. Some of these buttons are hidden at that moment, but click() asks just
    // whether a button is enabled.
    const SCase cases[] = {{"Photoshop", &Dock::m_pExportLRButton, 1},
                           {"Lightroom", &Dock::m_pExportPSEButton, 2},
                           {"Photoshop Elements", &Dock::m_pExportPSButton, 3},
                           {"Gimp", &Dock::m_pExportPSButton, 0}};
    for (const SCase& c : cases) {
        w().setImportApplication(QLatin1String(c.application), QString());
        // Back to 0 before each click, so that a number left by the previous case cannot pass as
        // the result of this one.
        options.selectEditor(0);
        (dock().*c.button)->click();
        EXPECT_EQ(options.m_iSelectedExternalEditor, c.editor) << c.application;
    }
    EXPECT_EQ(starts, 0);
    HDRMainWindow::s_fnDetachedStart = nullptr;
    for (int i = 1; i <= 3; ++i)
        options.m_pExternalEditorPathLineEdit[i]->setText(saved[i]);
}

// Slots whose controls the dock does not build, reached through stand-in buttons.
TEST_F(PostProcessingHostReturn, VideoSplitButtonsExcludeEachOtherAndInformationButtonsShowTheirText)
{
    Dock& d = dock();
    QPushButton first, second;
    for (QPushButton* b : {&first, &second}) {
        b->setCheckable(true);
        QObject::connect(b, &QPushButton::clicked, &d, &Dock::VideoSplitButtonClicked);
    }
    // The slot works on the dock's array, so the buttons have to be entered there before the first
    // click. They live on this test's stack and the dock does not, which is why the array is set
    // back to null as soon as the clicks are done.
    d.m_apVideoSplitControls[0] = &first;
    d.m_apVideoSplitControls[1] = &second;
    first.click();
    second.click();
    EXPECT_FALSE(first.isChecked());
    EXPECT_TRUE(second.isChecked());
    // Clicking the unchecked button moves the choice back to it; clicking it again while checked
    // switches it off, so having neither checked is allowed.
    first.click();
    EXPECT_TRUE(first.isChecked());
    EXPECT_FALSE(second.isChecked());
    first.click();
    EXPECT_FALSE(first.isChecked() || second.isChecked());
    std::fill(std::begin(d.m_apVideoSplitControls), std::end(d.m_apVideoSplitControls), nullptr);

    QPushButton info[3];
    for (int i = 0; i < 3; ++i) {
        // All three positions are filled and connected to the same slot. The middle one is clicked
        // below and must bring up the SelectivePainter text.
        d.m_apCombinedInfoButtons[i] = &info[i];
        QObject::connect(&info[i], &QPushButton::clicked, &d, &Dock::combinedRAWSelectiveStencilInfoButtonClicked);
    }
    QString text, title, sheet;
    TestSupport::CModalWatchdog watchdog(4000);
    // Has to be armed before the click, since the message box blocks inside click() until
    // something closes it. Texts and style are copied out while the box still exists, then done(0)
    // lets the click return.
    TestSupport::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            title = box->windowTitle();
            sheet = box->styleSheet();
            box->done(0);
        }
    });
    info[1].click();
    EXPECT_EQ(text, QStringLiteral("combinedRAWSelectiveStencil Info SelectivePainter Message Text"));
    EXPECT_EQ(title, QStringLiteral("combinedRAWSelectiveStencil Info Message Box Title"));
    EXPECT_EQ(sheet, QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    std::fill(std::begin(d.m_apCombinedInfoButtons), std::end(d.m_apCombinedInfoButtons), nullptr);
}

TEST(PostProcessingHostCancel, CancelClearsTheAskToSaveFlagAndClosesTheProgram)
{
    // Settings come before the window that is built on them. This test uses a window of its own,
    // not the shared one, because cancelling closes it.
    MP_InitSettings(1, 1920, 1080);
    // Declared before the window, so it is destroyed after it and still exists during the window's
    // own clean-up.
    TestSupport::CMainWindowHome home;
    std::unique_ptr<HDRMainWindow> window = TestSupport::BuildQuietWindow();
    // Shown first, so that the window being invisible at the end is an effect of the cancel
    // button.
    window->show();
    window->setImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    // Raised to 1 beforehand, otherwise the 0 expected after the click could be the value from the
    // start.
    MP_UI_SetAskToSave(1);
    // Capturing covers the click alone; the exit line in the output shows that the program's exit
    // path ran and the window was not merely hidden.
    testing::internal::CaptureStdout();
    window->m_pPostProcessingDockWidget->m_pExportCancelButton->click();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(MP_GetAskToSave(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(log.find("HDRMainWindow::exit()"), std::string::npos);
}

} // namespace
