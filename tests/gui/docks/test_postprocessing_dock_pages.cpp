// The post-processing dock's parameter pages, built from catalogue fixtures
// handed to the real dock of the main window: which controls a page holds
// and shows, its sizes by screen class, the rows a stack entry takes from
// it, the blend-mode list, and the embedded catalogue's blocks in the
// effects list.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QStackedWidget>

using TestSupport::CSharedMainWindowSuite;

namespace {

// Helpers for pages made from small XML fixtures. add() reads an operator into the dock and
// returns its page index, page() makes sure that its controls exist, and the two list functions
// tell which widgets are shown and in what order the layout holds them.
class PostProcessingDockPages : public CSharedMainWindowSuite
{
protected:
    HDRPostProcessingDockWidget& d() { return *w().m_pPostProcessingDockWidget; }

    // Reads one operator entry with the given elements; returns its index.
    int add(const QString& elements)
    {
        // A number that rises with each call keeps the kernel names distinct. indexOf() finds the
        // first match, so a repeated name would lead a test to an older page.
        static int serial = 0;
        const QString kernel = QStringLiteral("MP_calcPixelPageFixture%1").arg(++serial);
        QDomDocument doc;
        // Both placeholders are filled in one pass, so a percent sign within the elements, such as
        // a slider's unit, is not taken for a placeholder.
        EXPECT_TRUE(doc.setContent(QStringLiteral("<c><operator visible=\"1\" version=\"0\" name=\"Fixture\" "
                                                  "kernel=\"%1\" type=\"enhance\">%2</operator></c>")
                                       .arg(kernel, elements)));
        // Reading a catalogue prints timing lines. They are captured and dropped to keep them out
        // of the test output.
        testing::internal::CaptureStdout();
        d().AddEffectsToStackedWidget(doc);
        testing::internal::GetCapturedStdout();
        const int index = d().m_lstKernels.indexOf(kernel);
        // Pages are appended, so the new one must be the last. A mismatch means that the fixture
        // was not read.
        EXPECT_EQ(index, d().m_vecPages.size() - 1);
        return index;
    }
    QWidget* page(int index)
    {
        // Called for its effect: the controls are made on first request, and without it the widget
        // would still be an empty group box.
        d().pageControls(index);
        return d().m_pOperatorPageStack->widget(index);
    }
    // The page's widgets that are not hidden, in layout order.
    static QList<QWidget*> ShownWidgets(QWidget* page)
    {
        QList<QWidget*> shown;
        // Direct children only, so that the inner parts of sliders and pickers are not counted as
        // widgets of the page.
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                shown << child;
        return shown;
    }
    // Walks the layout depth first and enters nested layouts, which gives the order on the page
    // rather than the order in which the widgets were created. Spacers are neither widget nor
    // layout and are passed over.
    static QList<QWidget*> LayoutWidgets(QWidget* page)
    {
        QList<QWidget*> widgets;
        // A std::function, because the walk calls itself for inner layouts and a plain lambda has
        // no name to call itself by.
        std::function<void(QLayout*)> walk = [&](QLayout* layout) {
            for (int i = 0; i < layout->count(); ++i) {
                if (QWidget* w = layout->itemAt(i)->widget())
                    widgets << w;
                else if (QLayout* inner = layout->itemAt(i)->layout())
                    walk(inner);
            }
        };
        walk(page->layout());
        return widgets;
    }
};

const char* const kHiddenCombo = "<combo visible=\"0\" version=\"0\" tooltip=\"c\"/>";
const char* const kHiddenGeometry = "<geometry visible=\"0\" version=\"0\" tooltip=\"g\"/>";

// Elements marked as not visible still get their places in the control vectors and their parameter
// rows; on the page they leave nothing but the label.
TEST_F(PostProcessingDockPages, HiddenComboAndGeometryLeaveOnlyTheNoParametersLabel)
{
    const int i = add(QLatin1String(kHiddenCombo) + QLatin1String(kHiddenGeometry));
    const SOperatorPageControls& c = d().pageControls(i);
    ASSERT_EQ(c.m_vecComboBoxes.size(), 1);
    EXPECT_TRUE(c.m_vecComboBoxes[0]->isHidden());
    // A hidden combo is not filled with blend modes, whereas a shown one holds 109 rows.
    EXPECT_EQ(c.m_vecComboBoxes[0]->count(), 0);
    EXPECT_TRUE(c.m_vecOpacitySpinBoxes[0]->isHidden());
    ASSERT_EQ(c.m_vecGeometryPickers.size(), 1);
    EXPECT_FALSE(c.m_vecGeometryPickers[0]->isEnabled());
    // The button vectors keep a null entry for the hidden geometry, so that an index means the
    // same element in all of them. Code that uses these buttons has to check for null.
    EXPECT_EQ(c.m_vecGeometryEditButtons[0], nullptr);
    EXPECT_EQ(c.m_vecGeometryPasteButtons[0], nullptr);
    EXPECT_EQ(c.m_vecGeometryClearButtons[0], nullptr);
    // No browser button: the only push buttons would be the browser's.
    EXPECT_TRUE(page(i)->findChildren<GUI::CPushButton*>(Qt::FindDirectChildrenOnly).isEmpty());
    const QList<QWidget*> shown = ShownWidgets(page(i));
    ASSERT_EQ(shown.size(), 1);
    auto* label = qobject_cast<QLabel*>(shown[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("keine Parameter verfügbar"));
    EXPECT_EQ(label->width(), HDRPostProcessingDockWidget::BaseSize() + 233);
    EXPECT_EQ(static_cast<QGroupBox*>(page(i))->title(), QStringLiteral("Fixture"));

    // The rows still hold both elements: combo (mode 0, opacity 100), geometry.
    const std::vector<SParameterBlock> rows = d().parameterRowsFromPage(i);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].eType, eCOMBO);
    // The opacity of 100 reaches the row although the spin box is hidden, so a stack entry gets
    // usable values from controls the user cannot see.
    EXPECT_EQ(rows[0].pfValues[1], 100.0f);
    EXPECT_EQ(rows[1].eType, eGEO);
}

TEST_F(PostProcessingDockPages, ShownGeometryKeepsItsPickerHiddenAndOffersFiveButtons)
{
    const int i = add(QStringLiteral("<combo visible=\"1\" version=\"0\" tooltip=\"c\"/>"
                                     "<geometry visible=\"1\" version=\"0\" tooltip=\"g\"/>"));
    const SOperatorPageControls& c = d().pageControls(i);
    EXPECT_FALSE(c.m_vecComboBoxes[0]->isHidden());
    EXPECT_EQ(c.m_vecComboBoxes[0]->count(), 109);
    EXPECT_FALSE(c.m_vecOpacitySpinBoxes[0]->isHidden());
    EXPECT_EQ(c.m_vecOpacitySpinBoxes[0]->value(), 100.0);
    EXPECT_EQ(c.m_vecOpacitySpinBoxes[0]->suffix(), QStringLiteral("%"));
    // For a shown geometry the picker is enabled but still hidden, and the buttons stand in for
    // it. With a hidden element it is disabled as well, so isEnabled() tells the two cases apart.
    EXPECT_TRUE(c.m_vecGeometryPickers[0]->isHidden());
    EXPECT_TRUE(c.m_vecGeometryPickers[0]->isEnabled());
    GUI::CPushButton* const buttons[5] = {c.m_vecGeometryEditButtons[0], c.m_vecGeometryCopyButtons[0],
                                          c.m_vecGeometryPasteButtons[0], c.m_vecGeometryPresetButtons[0],
                                          c.m_vecGeometryClearButtons[0]};
    for (GUI::CPushButton* b : buttons) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isHidden());
        // Of the five buttons, paste alone starts disabled.
        EXPECT_EQ(b->isEnabled(), b != c.m_vecGeometryPasteButtons[0]);
        // Each button shows what it does: an icon of its own and a tip.
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    // The only way to the geometry painter names it.
    EXPECT_TRUE(buttons[0]->toolTip().contains(QStringLiteral("Tooltip GeometryButton Select")));
    EXPECT_TRUE(buttons[1]->toolTip().contains(QStringLiteral("Tooltip GeometryButtonCopy Select")));
    EXPECT_TRUE(buttons[2]->toolTip().contains(QStringLiteral("Tooltip GeometryButtonPaste Select")));
    EXPECT_TRUE(ShownWidgets(page(i)).size() == 8);  // browser, combo, spin box, five buttons
    for (QWidget* shown : ShownWidgets(page(i)))
        EXPECT_EQ(qobject_cast<QLabel*>(shown), nullptr);
}

TEST_F(PostProcessingDockPages, TextureSliderMarksItsSlotsEvenWhenNotShown)
{
    // Clears the marks first, so that a 1 found later can only come from this fixture. Slot 40
    // lies just below the range and serves as the control.
    for (int slot = 40; slot <= 43; ++slot)
        MP_UI_MarkTextureSlot(slot, 0);
    const int i = add(QStringLiteral("<slider visible=\"0\" version=\"0\" hastexture=\"1\" name=\"Textur\" "
                                     "min=\"41\" max=\"42\" default=\"0\"/>"
                                     "<slider visible=\"1\" version=\"0\" hastexture=\"1\" name=\"Textur 2\" "
                                     "min=\"43\" max=\"43\" default=\"0\"/>"));
    // min and max name the slots, both ends included: 41 to 42 marks two and 43 to 43 marks one.
    // The marks are checked before pageControls() is called, so reading the catalogue must set
    // them and not the making of the controls.
    EXPECT_EQ(MP_GetTextureSlotMark(40), 0);
    EXPECT_EQ(MP_GetTextureSlotMark(41), 1);
    EXPECT_EQ(MP_GetTextureSlotMark(42), 1);
    EXPECT_EQ(MP_GetTextureSlotMark(43), 1);
    const SOperatorPageControls& c = d().pageControls(i);
    ASSERT_EQ(c.m_vecSliders.size(), 2);
    EXPECT_TRUE(c.m_vecSliders[0]->isHidden());
    EXPECT_TRUE(c.m_vecSliderButtons[0]->isHidden());
    // Shown: the texture button stands for the hidden slider.
    EXPECT_TRUE(c.m_vecSliders[1]->isHidden());
    EXPECT_FALSE(c.m_vecSliderButtons[1]->isHidden());
    for (int slot = 41; slot <= 43; ++slot)
        MP_UI_MarkTextureSlot(slot, 0);
}

// A page starts as a titled, empty frame. The first request fills it, and later requests return
// the same controls.
TEST_F(PostProcessingDockPages, ControlsAreMadeOnceWhenThePageIsFirstNeeded)
{
    CPostProcessing setting;
    d().setPostProcessing(&setting);
    const int i = add(QStringLiteral("<slider visible=\"1\" version=\"0\" name=\"Stärke\" min=\"0\" max=\"100\" "
                                     "default=\"0.25\"/>"
                                     "<position visible=\"1\" version=\"0\" name=\"Mitte\" x=\"0.3\" y=\"0.7\"/>"));
    // Taken straight from the stack, because page() would make the controls and spoil the check
    // that there are none yet.
    QWidget* frame = d().m_pOperatorPageStack->widget(i);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(static_cast<QGroupBox*>(frame)->title(), QStringLiteral("Fixture"));
    EXPECT_TRUE(frame->findChildren<HDRSlider*>().isEmpty());
    EXPECT_TRUE(frame->findChildren<HDRPositionPicker*>().isEmpty());

    // The rows a new stack entry takes come from the controls made now.
    const std::vector<SParameterBlock> rows = d().parameterRowsFromPage(i);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].eType, eSLIDER);
    EXPECT_FLOAT_EQ(rows[0].pfValues[0], 0.25f);
    EXPECT_EQ(rows[1].eType, ePOS);
    EXPECT_FLOAT_EQ(rows[1].pfValues[0], 0.3f);
    EXPECT_FLOAT_EQ(rows[1].pfValues[1], 0.7f);
    const SOperatorPageControls& c = d().pageControls(i);
    // The same address twice: a second request must not build another set, which the single slider
    // found in the frame confirms.
    EXPECT_EQ(&c, &d().pageControls(i));
    EXPECT_EQ(frame->findChildren<HDRSlider*>().size(), 1);
    ASSERT_EQ(c.m_vecPositionPickers.size(), 1);
    EXPECT_EQ(c.m_vecPositionPickers[0]->parent(), frame);
    // Made after the setting was bound, the picker knows it as the others do.
    EXPECT_EQ(c.m_vecPositionPickers[0]->postProcessing(), &setting);
    // Unbinds the local setting before it goes out of scope, since the dock and its pickers still
    // point to it.
    d().setPostProcessing(nullptr);
}

TEST_F(PostProcessingDockPages, SliderDefaultHalfStartsAndResetsAtTheMiddle)
{
    const int i = add(QStringLiteral("<slider visible=\"1\" version=\"0\" name=\"Stärke\" unit=\"%\" min=\"0\" "
                                     "max=\"100\" default=\"0.5\"/>"
                                     "<slider visible=\"0\" version=\"0\" name=\"versteckt\" min=\"0\" max=\"10\" "
                                     "default=\"0.2\"/>"));
    const SOperatorPageControls& c = d().pageControls(i);
    HDRSlider* s = c.m_vecSliders[0];
    // The default in the XML is a fraction of the range: 0.5 of 0 to 100 gives 50. After a move to
    // 80 the reset has to return to this value.
    EXPECT_EQ(s->value(), 50);
    EXPECT_FLOAT_EQ(s->valueRel(), 0.5f);
    EXPECT_FLOAT_EQ(s->defaultValueRel(), 0.5f);
    s->setValue(80);
    s->resetToDefault();
    EXPECT_EQ(s->value(), 50);
    EXPECT_EQ(s->title(), QStringLiteral("Stärke"));
    // A hidden slider keeps its row; the page gets no "no parameters" label.
    EXPECT_TRUE(c.m_vecSliders[1]->isHidden());
    EXPECT_TRUE(c.m_vecSliderButtons[1]->isHidden());
    for (QWidget* shown : ShownWidgets(page(i)))
        EXPECT_EQ(qobject_cast<QLabel*>(shown), nullptr);
    const std::vector<SParameterBlock> rows = d().parameterRowsFromPage(i);
    ASSERT_EQ(rows.size(), 2u);
    // Rows hold the relative values, 0.5 and 0.2, and not the positions 50 and 2. The hidden
    // slider delivers its default like the shown one.
    EXPECT_FLOAT_EQ(rows[0].pfValues[0], 0.5f);
    EXPECT_FLOAT_EQ(rows[1].pfValues[0], 0.2f);
}

TEST_F(PostProcessingDockPages, LinesComeBeforePositionsOnThePageAndAfterThemInTheRows)
{
    // The fixture names its elements in the order position, colour, line, slider, which matches
    // neither the page nor the rows. Both orders are therefore set by the dock and not by the XML.
    const int i = add(QStringLiteral("<position visible=\"1\" version=\"0\" name=\"P\" x=\"0.25\" y=\"0.75\"/>"
                                     "<color visible=\"1\" version=\"0\" name=\"C\" r=\"1\" g=\"0\" b=\"0\"/>"
                                     "<line visible=\"1\" version=\"0\" name=\"L\" x1=\"0.1\" y1=\"0.2\" x2=\"0.3\" "
                                     "y2=\"0.4\"/>"
                                     "<slider visible=\"1\" version=\"0\" name=\"S\" min=\"0\" max=\"10\" default=\"1\"/>"));
    const SOperatorPageControls& c = d().pageControls(i);
    const QList<QWidget*> order = LayoutWidgets(page(i));
    const int line = order.indexOf(c.m_vecLinePickers[0]);
    const int position = order.indexOf(c.m_vecPositionPickers[0]);
    const int slider = order.indexOf(c.m_vecSliders[0]);
    const int colour = order.indexOf(c.m_vecColorPickers[0]);
    EXPECT_LT(slider, line);
    EXPECT_LT(line, position);
    EXPECT_LT(position, colour);

    const std::vector<SParameterBlock> rows = d().parameterRowsFromPage(i);
    ASSERT_EQ(rows.size(), 4u);
    // The rows run slider, position, line, colour, while the page shows the line ahead of the
    // position. Code that matches rows to controls must go by type and not by place on the page.
    EXPECT_EQ(rows[0].eType, eSLIDER);
    EXPECT_EQ(rows[1].eType, ePOS);
    EXPECT_FLOAT_EQ(rows[1].pfValues[0], 0.25f);
    EXPECT_FLOAT_EQ(rows[1].pfValues[1], 0.75f);
    EXPECT_EQ(rows[2].eType, eLINE);
    // A line row holds x1, y1, x2, y2, so the second point begins at index 2.
    EXPECT_FLOAT_EQ(rows[2].pfValues[2], 0.3f);
    EXPECT_FLOAT_EQ(rows[2].pfValues[3], 0.4f);
    EXPECT_EQ(rows[3].eType, eCOLOR);
    // In a colour row red stands at index 2 and green at index 3. The fixture sets red alone to 1,
    // which makes a shifted index visible.
    EXPECT_FLOAT_EQ(rows[3].pfValues[2], 1.0f);
    EXPECT_FLOAT_EQ(rows[3].pfValues[3], 0.0f);
}

TEST_F(PostProcessingDockPages, SizesFollowTheScreenClass)
{
    const struct
    {
        // Expected sizes in pixels. The class of 2560 has wider sliders and pickers than 1920 but
        // shares its button size of 14 by 18; 3840 alone uses 22 by 22.
        int width, height, slider, playWidth, playHeight, picker;
    } cases[] = {{3840, 2160, 452, 22, 22, 480}, {1920, 1080, 290, 14, 18, 310}, {2560, 1440, 360, 14, 18, 380}};
    for (const auto& k : cases) {
        // Set before the page is made, as the controls take their sizes on creation. Each screen
        // class therefore gets a page of its own.
        MP_InitSettings(1, k.width, k.height);
        const int i = add(QStringLiteral("<slider visible=\"1\" version=\"0\" name=\"S\" min=\"0\" max=\"10\"/>"
                                         "<position visible=\"1\" version=\"0\" name=\"P\"/>"));
        const SOperatorPageControls& c = d().pageControls(i);
        EXPECT_EQ(c.m_vecSliders[0]->width(), k.slider) << k.width;
        EXPECT_EQ(c.m_vecSliderButtons[0]->size(), QSize(k.playWidth, k.playHeight)) << k.width;
        EXPECT_EQ(c.m_vecPositionPickers[0]->width(), k.picker) << k.width;
    }
    // Back to the screen size that the tests otherwise work with.
    MP_InitSettings(1, 1920, 1080);
}

TEST_F(PostProcessingDockPages, BlendModeListHasEightyNineModesInTwentyOneGroups)
{
    QComboBox box;
    d().fillBlendModeComboBox(&box);
    // 89 modes and 20 separators, one between each two neighbouring groups of the 21.
    ASSERT_EQ(box.count(), 109);
    EXPECT_EQ(box.itemData(0).toInt(), 0);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Blendmode Normal"));
    // A separator has no item data, and the loop below uses this to tell it from a mode. With the
    // first one in row 4, the first group takes rows 0 to 3.
    EXPECT_FALSE(box.itemData(4).isValid());  // separator
    EXPECT_EQ(box.itemText(5), QStringLiteral("Blendmode Addieren"));
    EXPECT_EQ(box.itemData(5).toInt(), 45);
    QList<int> ids;
    int separators = 0;
    for (int row = 0; row < box.count(); ++row) {
        if (box.itemData(row).isValid())
            ids << box.itemData(row).toInt();
        else
            ++separators;
    }
    EXPECT_EQ(separators, 20);
    std::sort(ids.begin(), ids.end());
    QList<int> expected;
    // The numbers 0 to 91 are 92 values; without 48, 49 and 59 there remain 89. Comparing sorted
    // lists also finds a number that is listed twice.
    for (int id = 0; id <= 91; ++id)
        if (id != 48 && id != 49 && id != 59)
            expected << id;
    EXPECT_EQ(ids, expected);
    d().fillBlendModeComboBox(&box);
    // The function appends and does not clear the box first, so a second call doubles the 109 rows
    // to 218.
    EXPECT_EQ(box.count(), 218);
    // A null box has to be accepted without a crash; there is no result to check.
    d().fillBlendModeComboBox(nullptr);
}

TEST_F(PostProcessingDockPages, EmbeddedCatalogueListsItsBlocksInOrderEachSortedByName)
{
    // ai, mask, enhance, geometry, exposure, color, smooth, artwork
    const int blockCategories[8] = {8, 7, 1, 2, 3, 4, 5, 6};
    // Fattal is the one tone-mapping entry; the effects list takes the rest.
    ASSERT_EQ(d().m_pTonemappingList->count(), 1);
    EXPECT_EQ(d().m_pTonemappingList->item(0)->background().color(), g_categoryColors[0]);
    QListWidget* list = d().m_pPostProcessList;
    ASSERT_EQ(list->count(), 113);
    int block = 0;
    QString previous;
    for (int row = 0; row < 113; ++row) {
        const QColor colour = list->item(row)->background().color();
        // A change of colour moves on by exactly one block, and the new colour must be that of the
        // next category. A missing block, a swapped one or one that returns later therefore fails
        // at this row.
        if (colour != g_categoryColors[blockCategories[block]]) {
            ++block;
            ASSERT_LT(block, 8) << row;
            ASSERT_EQ(colour, g_categoryColors[blockCategories[block]]) << row;
            // Sorting starts afresh in each block; otherwise its first name would be compared with
            // the last name of the block before.
            previous.clear();
        }
        // Compared in lower case, so capitals do not affect the order. Equal names are allowed.
        const QString name = list->item(row)->text().toLower();
        EXPECT_LE(previous, name) << row;
        previous = name;
    }
    // The index of the last of the eight blocks: all of them were met, and the list did not end
    // early.
    EXPECT_EQ(block, 7);
    // "Maske entfernen" is the embedded page with only the label.
    const int index = [this] {
        for (int i = 0; i < d().m_vecCatalogue.size(); ++i)
            if (d().m_vecCatalogue[i].strName == QStringLiteral("Maske entfernen"))
                return i;
        return -1;
    }();
    // The search gives -1 when the name is not in the catalogue, and that must not be passed on as
    // a page index.
    ASSERT_GE(index, 0);
    const QList<QWidget*> shown = ShownWidgets(page(index));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(qobject_cast<QLabel*>(shown[0])->text(), QStringLiteral("keine Parameter verfügbar"));
}

} // namespace
