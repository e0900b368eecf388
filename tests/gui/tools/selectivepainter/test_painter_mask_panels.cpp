// The mask controls' Composite, Texture, 3D and Colorize pages on an
// offscreen owner with small containers: slider defaults, writes that go only
// to the selected mask, pictures read through the main window, mirroring,
// lights, the shadow warning and the common defaults.

#include "gui/tools/selectivepainter/sepa_mask_controls.h"

#include "engine/runtime/mp_init.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_image_container.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/tools/selectivepainter/sepa_thumbnail.h"
#include "gui/tools/selectivepainter/sepa_type_control_stack.h"
#include "gui/widgets/gui_colorelement.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_slider.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

using TPanelTestDesc = CSePa_MaskDescription;

// Builds the controls with real mask and image containers but shows no window; tests call the
// handlers directly or click single widgets. Painter and containers are handed to the owner before
// the controls are constructed, as the controls get at them through the owner.
class SePaMaskPanels : public ::testing::Test
{
protected:
    // Runs once for the whole suite, before the first fixture object is built.
    static void SetUpTestSuite() { MP_UI_Init(nullptr, 4, 800, 600); }

    void SetUp() override
    {
        testing::internal::CaptureStdout();
        m_Masks.tCreateMasks(m_Size);
        m_Images.tCreateImages(m_Size);
        m_Owner.SetPainter(&m_Painter);
        m_Owner.SetMaskContainer(&m_Masks);
        m_Owner.SetImageContainer(&m_Images);
        m_pControls = new CSePa_MaskControls(&m_Owner);
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        // The owner gives up the image container while it still exists; as a later member,
        // m_Images is destroyed before m_Owner. The controls were created without a parent window,
        // so they are deleted by hand.
        m_Owner.SetImageContainer(nullptr);
        delete m_pControls;
    }

    // Selects a mask, shows its type's page and switches it on or off.
    SSePa_MaskEffectParam& Choose(int type, int position, bool active = true)
    {
        // Tests name a mask by its position; sSubTypeAt turns that into the sub-type value the
        // description needs.
        const TPanelTestDesc mask(TPanelTestDesc::EType(type), TPanelTestDesc::sSubTypeAt(type, position));
        testing::internal::CaptureStdout();
        m_Masks.SelectMask(mask);
        m_pControls->OnTypeSelected(type, true);
        // Selects the mask again, because changing the type may have moved the selection. The page
        // then shows the mask the test asked for.
        m_Masks.SelectMask(mask);
        m_Masks.GetMask(mask).GetParam()->bActive = active;
        m_pControls->Update(17);
        testing::internal::GetCapturedStdout();
        // The reference is to the container's own record, so tests can preset fields through it
        // and see what the controls write.
        return m_Masks.GetEffectParam(mask);
    }

    // Runs one action with stdout captured. GoogleTest allows one capture at a time, so the action
    // must not call Choose or Quiet, and a fatal assertion inside it would only leave the lambda.
    void Quiet(const std::function<void()>& action)
    {
        testing::internal::CaptureStdout();
        action();
        testing::internal::GetCapturedStdout();
    }

    // The sides differ so that swapping width and height, or rows and columns, changes the
    // results.
    const QSize m_Size{24, 16};
    CSelectivePainter m_Owner{nullptr, CSelectivePainter::eCONTAINERS_ONLY};
    CSePa_Painter m_Painter;
    CSePa_MaskContainer m_Masks;
    CSePa_ImageContainer m_Images;
    CSePa_MaskControls* m_pControls = nullptr;
};

TEST_F(SePaMaskPanels, SliderDefaultsAndHiddenCompositeSliders)
{
    // Composite in record order: all in the middle but Temperatur.
    for (int k = 0; k < CSePa_MaskControls::kCompositeSliders; ++k) {
        SCOPED_TRACE(k);
        GUI::CSlider* slider = m_pControls->CompositeSlider(k);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetSlider()->GetDefaultValue(), k == 8 ? 35 : 50);
        // the distortions and the five balance sliders are never shown
        const bool hidden = k == 3 || k == 4 || (k >= 9 && k <= 13);
        EXPECT_EQ(slider->isHidden(), hidden);
    }
    // Texture: Scale and Specularity at the left end, Image structure at 20 %.
    for (int k = 0; k < CSePa_MaskControls::kTextureSliders; ++k) {
        SCOPED_TRACE(k);
        const int expected = k == 0 || k == 5 ? 0 : k == 11 ? 20 : 50;
        EXPECT_EQ(m_pControls->TextureSlider(k)->GetSlider()->GetDefaultValue(), expected);
    }
    // An index past either end gives null instead of a widget.
    EXPECT_EQ(m_pControls->CompositeSlider(15), nullptr);
    EXPECT_EQ(m_pControls->TextureSlider(-1), nullptr);
    EXPECT_EQ(m_pControls->CompositeButton(5), nullptr);
}

// Goes from no selection to a Composite mask and then to a Texture mask, checking each time which
// records changed and how often the painter recalculated.
TEST_F(SePaMaskPanels, SlidersWriteOnlyTheSelectedMasksField)
{
    // Without a selection the sliders reach no stored record.
    const SSePa_MaskEffectParam fresh;
    Quiet([&] {
        // Moves each slider of both pages with no mask chosen. The loops below then compare the
        // stored Composite and Texture records with a fresh one.
        for (int k = 0; k < CSePa_MaskControls::kCompositeSliders; ++k)
            m_pControls->CompositeSlider(k)->SetValueRel(0.9f, false);
        for (int k = 0; k < CSePa_MaskControls::kTextureSliders; ++k)
            m_pControls->TextureSlider(k)->SetValueRel(0.9f, false);
        m_pControls->TXT_OnSelect(805);
    });
    for (int type : {int(TPanelTestDesc::eCOMPOSITE), int(TPanelTestDesc::eTEXTURE)})
        for (int position = 0; position < TPanelTestDesc::sSubTypeCount(type); ++position) {
            const SSePa_MaskEffectParam* p = m_Masks.GetEffectParamAt(type, position);
            ASSERT_NE(p, nullptr);
            EXPECT_FALSE(*p != fresh) << type << " " << position;
            // The texture index needs its own check, as operator!= does not cover it: the common
            // defaults test finds no difference from a fresh record while the index is 812.
            EXPECT_EQ(p->iTXT_TextureIdx, -1);
        }

    // With a Composite mask: Zoom writes its field, recomputes and asks for a redraw.
    SSePa_MaskEffectParam& effect = Choose(TPanelTestDesc::eCOMPOSITE, 1);
    // Counter and spy are set up after Choose, so that whatever the selection triggers is not
    // counted.
    const int calcs = m_Painter.CalcCount();
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    Quiet([&] { m_pControls->CompositeSlider(0)->SetValueRel(0.8f, false); });
    EXPECT_FLOAT_EQ(effect.fCOM_ZoomRel, 0.8f);
    // The neighbouring field must stay as it was, and so must the mask at position 0, since
    // position 1 is selected.
    EXPECT_FLOAT_EQ(effect.fCOM_AspectRel, fresh.fCOM_AspectRel);
    EXPECT_EQ(m_Painter.CalcCount(), calcs + 1);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 1u);
    EXPECT_FALSE(*m_Masks.GetEffectParamAt(TPanelTestDesc::eCOMPOSITE, 0) != fresh);

    // Tiling and auto aspect store the buttons' states; auto aspect locks Aspect.
    effect.strCOM_ImagePath = QStringLiteral("picture.tif");
    Quiet([&] {
        // The first Update lets the page see the path before the button is clicked. The second one
        // carries the new auto aspect state over to the Aspect slider, index 14.
        m_pControls->Update(0);
        m_pControls->CompositeButton(CSePa_MaskControls::eCOM_BUTTON_AUTO_ASPECT)->click();
        m_pControls->Update(0);
    });
    EXPECT_TRUE(effect.bCOM_AutoAspect);
    EXPECT_FALSE(effect.bCOM_Tiling);
    EXPECT_FALSE(m_pControls->CompositeSlider(14)->IsEnabled());
    EXPECT_TRUE(m_pControls->CompositeSlider(0)->IsEnabled());
    // Auto aspect locks the slider but does not overwrite the stored aspect.
    EXPECT_FLOAT_EQ(effect.fCOM_AspectRel, fresh.fCOM_AspectRel);

    // No Texture sub-type is enabled yet: a texture mask's record stays out
    // of reach, its page stays disabled and a choice only recomputes.
    Choose(TPanelTestDesc::eTEXTURE, 2);
    EXPECT_FALSE(m_pControls->TextureSlider(0)->IsEnabled());
    EXPECT_FALSE(m_pControls->TextureThumbnail()->isEnabled());
    EXPECT_EQ(m_pControls->TextureThumbnail()->m_iRequestedState, CSePa_Thumbnail::eSTATE_EMPTY);
    QSignalSpy selected(m_pControls, &CSePa_MaskControls::SigSelectTexture);
    m_pControls->TXT_OnTextureClicked();
    ASSERT_EQ(selected.count(), 1);
    // With no texture to report, the signal carries -1, the value untouched records hold.
    EXPECT_EQ(selected.at(0).at(0).toInt(), -1);
    updates.clear();
    Quiet([&] { m_pControls->TXT_OnSelect(803); });
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 17u);
    // Checks all positions, not just the selected one, so a write that landed in a wrong record
    // would be found too.
    for (int position = 0; position < TPanelTestDesc::sSubTypeCount(TPanelTestDesc::eTEXTURE); ++position)
        EXPECT_EQ(m_Masks.GetEffectParamAt(TPanelTestDesc::eTEXTURE, position)->iTXT_TextureIdx, -1) << position;
}

TEST_F(SePaMaskPanels, MirroringTwiceRestoresThePictureBitForBit)
{
    SSePa_MaskEffectParam& effect = Choose(TPanelTestDesc::eCOMPOSITE, 2);
    // Path and zoom get values of their own, so that mirroring which reset or altered the
    // parameters would differ from the copy taken next.
    effect.strCOM_ImagePath = QStringLiteral("picture.tif");
    effect.fCOM_ZoomRel = 0.3f;
    const SSePa_MaskEffectParam before = effect;
    // The picture slot has the same number as the Composite mask's position, here 2.
    CSePa_ImageBuffer& image = m_Images.GetImage(2);
    unsigned short* pixels = image.HandleClearPolicy();
    // Each pixel has three 16-bit values: 24 x 16 x 3 = 1152 in all.
    const size_t count = size_t(m_Size.width()) * size_t(m_Size.height()) * 3;
    // The largest value is 1151 * 37 + 11 = 42598, which fits 16 bits. No two values are equal, so
    // a single misplaced pixel or channel is noticed.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = static_cast<unsigned short>(i * 37 + 11);
    image.GetParam()->bOccupied = true;
    const std::vector<unsigned short> original(pixels, pixels + count);
    const int w = m_Size.width(), h = m_Size.height();
    for (bool flipX : {true, false}) {
        SCOPED_TRACE(flipX);
        QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
        Quiet([&] { flipX ? m_pControls->COM_OnImageFlipX() : m_pControls->COM_OnImageFlipY(); });
        // Fetches the pointer again after each flip instead of relying on the old one, in case the
        // flip replaced the buffer.
        const unsigned short* now = m_Images.GetImage(2).HandleClearPolicy();
        // the first pixel of the first row now comes from the other end
        const size_t from = flipX ? size_t(w - 1) * 3 : size_t(h - 1) * size_t(w) * 3;
        // For X the source is pixel 23 of the first row, offset 69 with value 2564; for Y it is
        // the first pixel of row 15, offset 1080 with value 39971.
        EXPECT_EQ(now[0], original[from]);
        Quiet([&] { flipX ? m_pControls->COM_OnImageFlipX() : m_pControls->COM_OnImageFlipY(); });
        now = m_Images.GetImage(2).HandleClearPolicy();
        // Besides checking the double flip, this makes sure that the Y round starts from the
        // original picture.
        EXPECT_TRUE(std::equal(original.begin(), original.end(), now));
        ASSERT_EQ(updates.count(), 2);
        EXPECT_EQ(updates.at(1).at(0).toUInt(), 17u);
    }
    // Mirroring works on the pixels alone; no compared effect parameter may record it.
    EXPECT_FALSE(effect != before);
    EXPECT_EQ(effect.strCOM_ImagePath, before.strCOM_ImagePath);

    // Another type selected: nothing is mirrored and nothing recomputed.
    Choose(TPanelTestDesc::eSTANDARD, 0);
    const int calcs = m_Painter.CalcCount();
    Quiet([&] { m_pControls->COM_OnImageFlipX(); });
    EXPECT_EQ(m_Painter.CalcCount(), calcs);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), m_Images.GetImage(2).HandleClearPolicy()));
}

// Sets all Composite sliders to 0.2, including those that are never shown, then looks at which
// values reach the settings file. Hidden sliders still write to the record.
TEST_F(SePaMaskPanels, BalanceValuesStayOutOfTheProjectDistortionsGoIn)
{
    SSePa_MaskEffectParam& effect = Choose(TPanelTestDesc::eCOMPOSITE, 0);
    Quiet([&] {
        for (int k = 0; k < CSePa_MaskControls::kCompositeSliders; ++k)
            m_pControls->CompositeSlider(k)->SetValueRel(0.2f, false);
    });
    EXPECT_FLOAT_EQ(effect.fCOM_BalanceRedRel, 0.2f);
    EXPECT_FLOAT_EQ(effect.fCOM_DistortVRel, 0.2f);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("effect.ini"));
    {
        // Leaving this scope destroys the writer and flushes the file before it is opened for
        // reading.
        QSettings settings(path, QSettings::IniFormat);
        effect.SaveData(settings);
    }
    QSettings settings(path, QSettings::IniFormat);
    const QString keys = settings.allKeys().join(QLatin1Char(' '));
    EXPECT_TRUE(keys.contains(QStringLiteral("fCOM_DistortHRel"))) << keys.toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("fCOM_DistortVRel")));
    // Looks for the bare word in the joined key names, which catches all balance fields at once.
    EXPECT_FALSE(keys.contains(QStringLiteral("Balance"))) << keys.toStdString();
    SSePa_MaskEffectParam back(effect.m_iKind, effect.m_iIndex);
    back.LoadData(settings);
    EXPECT_FLOAT_EQ(back.fCOM_DistortHRel, 0.2f);
    // With no balance key to read, the new record keeps its own 0.5 and not the 0.2 of the saved
    // one.
    EXPECT_FLOAT_EQ(back.fCOM_BalanceShadowRel, 0.5f);
}

TEST_F(SePaMaskPanels, PicturesAreReadAtTheSlotSizeThroughTheMainWindow)
{
    // Declared before the window and therefore destroyed after it.
    TestSupport::CMainWindowHome home;
    std::unique_ptr<HDRMainWindow> window = TestSupport::BuildQuietWindow();
    // A wide picture for a slot of 24 x 16, and a file that is no picture.
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    // At 4:1 the picture does not match the slot's 3:2, and neither side is equal, so the slot's
    // size and the recorded file size cannot be confused.
    QImage picture(40, 10, QImage::Format_RGB32);
    // One flat colour makes the expected pixel independent of how the picture is scaled.
    picture.fill(QColor(200, 100, 50));
    ASSERT_TRUE(picture.save(wide));
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }

    SSePa_MaskEffectParam& effect = Choose(TPanelTestDesc::eCOMPOSITE, 1);
    effect.fCOM_SaturationRel = 0.9f;
    EXPECT_TRUE(m_pControls->CompositeThumbnail()->isEnabled());
    // An active mask without a picture offers the thumbnail to click but keeps the sliders locked.
    EXPECT_FALSE(m_pControls->CompositeSlider(0)->IsEnabled());
    QSignalSpy updates(m_pControls, &CSePa_MaskControls::SigUpdate);
    TestSupport::CModalScript script;

    // A cancelled dialog changes and emits nothing.
    int calcs = m_Painter.CalcCount();
    // Answers are queued before the click, because the file dialog runs inside it. An empty path
    // stands for cancelling.
    script.FileDialog(QString());
    Quiet([&] { m_pControls->CompositeThumbnail()->click(); });
    // Proves that the dialog did open, so the unchanged state below comes from the cancel and not
    // from a click without effect.
    EXPECT_EQ(script.m_lstSeen, QStringList{QStringLiteral("<file dialog>")});
    EXPECT_TRUE(updates.isEmpty());
    EXPECT_EQ(m_Painter.CalcCount(), calcs);
    EXPECT_TRUE(effect.strCOM_ImagePath.isEmpty());
    EXPECT_FALSE(m_Images.GetImage(1).GetParam()->bOccupied);

    // A picture fills the slot at its own size and records the file's size.
    script.FileDialog(wide);
    Quiet([&] { m_pControls->CompositeThumbnail()->click(); });
    CSePa_ImageBuffer& slot = m_Images.GetImage(1);
    EXPECT_TRUE(slot.GetParam()->bOccupied);
    EXPECT_EQ(slot.GetSize(), m_Size);
    EXPECT_EQ(effect.iCOM_OriginalWidth, 40);
    EXPECT_EQ(effect.iCOM_OriginalHeight, 10);
    EXPECT_EQ(effect.strCOM_ImagePath, wide);
    // Loading a picture must leave the mask's other settings alone.
    EXPECT_FLOAT_EQ(effect.fCOM_SaturationRel, 0.9f);
    const unsigned short* pixels = slot.HandleClearPolicy();
    const size_t last = (size_t(m_Size.width()) * size_t(m_Size.height()) - 1) * 3;
    // Tests the first pixel and the last, at offset 383 * 3 = 1149, which shows that the picture
    // reaches both corners. The upper byte of each 16-bit value holds the 8-bit colour: about 200
    // for red at offset 0 and 50 for blue at offset 2. The tolerance of 2 allows for conversion.
    for (size_t at : {size_t(0), last}) {
        EXPECT_NEAR(pixels[at] >> 8, 200, 2) << at;
        EXPECT_NEAR(pixels[at + 2] >> 8, 50, 2) << at;
    }
    // The counter was read before the cancelled dialog, so exactly one calculation covers both
    // clicks.
    EXPECT_EQ(m_Painter.CalcCount(), calcs + 1);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 17u);
    // Refreshes the page, after which thumbnail and sliders must reflect the loaded picture.
    Quiet([&] { m_pControls->Update(17); });
    EXPECT_EQ(m_pControls->CompositeThumbnail()->m_iRequestedState, CSePa_Thumbnail::eSTATE_IMAGE);
    EXPECT_TRUE(m_pControls->CompositeSlider(0)->IsEnabled());

    // A file that cannot be read leaves another slot unoccupied; only its path stays.
    SSePa_MaskEffectParam& other = Choose(TPanelTestDesc::eCOMPOSITE, 3);
    updates.clear();
    calcs = m_Painter.CalcCount();
    script.FileDialog(broken);
    Quiet([&] { m_pControls->COM_OnImageClicked(); });
    EXPECT_FALSE(m_Images.GetImage(3).GetParam()->bOccupied);
    EXPECT_EQ(other.strCOM_ImagePath, broken);
    // The recorded size stays 0, since nothing could be decoded.
    EXPECT_EQ(other.iCOM_OriginalWidth, 0);
    EXPECT_TRUE(updates.isEmpty());
    EXPECT_EQ(m_Painter.CalcCount(), calcs);

    // Another type selected: no dialog at all.
    Choose(TPanelTestDesc::eSTANDARD, 0);
    const int seen = int(script.m_lstSeen.size());
    // LoadImage must refuse before it asks: it returns false and the list of dialogs seen does not
    // grow.
    Quiet([&] { EXPECT_FALSE(m_pControls->LoadImage(QString(), true)); });
    EXPECT_EQ(script.m_lstSeen.size(), seen);
}

TEST_F(SePaMaskPanels, LightsActivateRemoveAndWarnOnce)
{
    SSePa_MaskEffectParam& effect = Choose(TPanelTestDesc::e3D, 0);
    // Activation takes the radius slider's value, whole hundredths.
    effect.pfLIGHT_RadiusRel[3] = 0.437f;
    Quiet([&] {
        m_pControls->LGT_OnSelect(3);
        // Update puts the stored 0.437 on the slider, which holds it as 44; the click then writes
        // 44 hundredths back.
        m_pControls->Update(0);
        m_pControls->ActivateLightButton()->click();
    });
    EXPECT_TRUE(effect.pbLIGHT_Active[3]);
    EXPECT_FLOAT_EQ(effect.pfLIGHT_RadiusRel[3], 0.44f);

    // Removing light 4 resets light 4 only.
    for (int k = 0; k < SSePa_MaskEffectParam::kLights; ++k) {
        effect.pbLIGHT_Active[k] = true;
        // Gives the lights different values, for example intensity 0.4 and red 40 for light 4, so
        // that resetting a wrong one is noticed.
        effect.pfLIGHT_IntensityRel[k] = 0.1f * float(k);
        effect.pColLIGHT_Color[k] = QColor(10 * k, 0, 0);
    }
    const SSePa_MaskEffectParam before = effect;
    TestSupport::CModalScript script;
    // The script matches the question by its text. Using the controls' own tr() context keeps both
    // texts the same under a translation.
    script.Answer(CSePa_MaskControls::tr("Soll diese Lichtquelle wirklich gelöscht werden?"), CSePa_MaskControls::tr("Nein"));
    Quiet([&] {
        m_pControls->LGT_OnSelect(4);
        m_pControls->LGT_OnRemove();
    });
    // After "Nein" no light may have changed, the selected one included.
    EXPECT_FALSE(effect.LightsDiffer(before));
    script.Answer(CSePa_MaskControls::tr("Soll diese Lichtquelle wirklich gelöscht werden?"), CSePa_MaskControls::tr("Ja"));
    Quiet([&] { m_pControls->LGT_OnRemove(); });
    const SSePa_MaskEffectParam fresh;
    EXPECT_FALSE(effect.LightDiffers(4, fresh));
    for (int k = 0; k < SSePa_MaskEffectParam::kLights; ++k)
        if (k != 4)
            EXPECT_FALSE(effect.LightDiffers(k, before)) << k;
    // One question for each answer; neither removal ran without asking.
    EXPECT_EQ(script.m_lstSeen.size(), 2);

    // The shadow warning comes with the first choice of shadows after the
    // defaults, not after a first choice of "off".
    const QString warning = CSePa_MaskControls::tr("Warnung: Die Schattenberechnung wurde erstmalig aktiviert.");
    auto warnings = [&] { return int(script.m_lstSeen.count(warning)); };
    // Finds the entry by its stored shadow value, not by its row, so the order of the list does
    // not matter.
    Quiet([&] { m_pControls->LGT_OnShadowTypeChanged(m_pControls->ShadowTypeSelector()->findData(2)); });
    (void)QTest::qWaitFor([&] { return warnings() == 1; }, 2000);
    EXPECT_EQ(warnings(), 1);
    // The type goes to light 4, which is still selected from the removal above.
    EXPECT_EQ(effect.piLIGHT_ShadowType[4], 2);
    // The flag is set by now, so another shadow type changes the light without a second warning.
    Quiet([&] { m_pControls->LGT_OnShadowTypeChanged(m_pControls->ShadowTypeSelector()->findData(3)); });
    EXPECT_EQ(warnings(), 1);

    // The flag is stored with the project.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lights.ini"));
    {
        QSettings settings(path, QSettings::IniFormat);
        effect.SaveData(settings);
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        // Uses the kind and index of the saved record, so that both describe the same mask.
        SSePa_MaskEffectParam back(effect.m_iKind, effect.m_iIndex);
        back.LoadData(settings);
        EXPECT_TRUE(back._bLIGHT_ShadowWarningShown_);
    }

    script.Answer(CSePa_MaskControls::tr("Sollen die Einstellungen für diesen Bereich wirklich zurückgesetzt werden?"),
                  CSePa_MaskControls::tr("Ja"));
    Quiet([&] { m_pControls->LGT_OnDefaults(); });
    // The defaults also clear the flag, which makes the next choice a first one again.
    EXPECT_FALSE(effect._bLIGHT_ShadowWarningShown_);
    EXPECT_FALSE(effect.LightsDiffer(fresh));
    const int shadowOff = m_pControls->ShadowTypeSelector()->findData(0);
    // Choosing "off" sets the flag silently. It thereby uses up the first choice, and the shadow
    // type chosen next brings no warning: the count stays at 1.
    Quiet([&] { m_pControls->LGT_OnShadowTypeChanged(shadowOff); });
    EXPECT_TRUE(effect._bLIGHT_ShadowWarningShown_);
    Quiet([&] { m_pControls->LGT_OnShadowTypeChanged(m_pControls->ShadowTypeSelector()->findData(1)); });
    EXPECT_EQ(warnings(), 1);

    // A wheel colour with the colorize id leaves the lights; light 10 does nothing.
    const SSePa_MaskEffectParam lights = effect;
    const int calcs = m_Painter.CalcCount();
    Quiet([&] {
        m_pControls->LGT_OnColorPicked(3, Qt::green);
        m_pControls->LGT_OnSelect(10);
    });
    // Selecting light 10 was refused, so the selection is still 4.
    EXPECT_EQ(m_pControls->m_iSelectedLight, 4);
    EXPECT_FALSE(effect.LightsDiffer(lights));
    EXPECT_EQ(effect.ColLIGHT_AmbientColor, lights.ColLIGHT_AmbientColor);
    // Sets the index directly, because LGT_OnSelect would refuse it. This tests the handlers' own
    // range checks: radius, colour and colour reset must neither write nor recalculate.
    m_pControls->m_iSelectedLight = 10;
    Quiet([&] {
        m_pControls->LGT_OnRadius();
        m_pControls->LGT_OnColorPicked(2, Qt::green);
        m_pControls->LGT_OnResetColor();
    });
    EXPECT_EQ(m_Painter.CalcCount(), calcs);
    EXPECT_FALSE(effect.LightsDiffer(lights));
    // Puts a valid index back before the controls are torn down.
    m_pControls->m_iSelectedLight = 0;
}

TEST_F(SePaMaskPanels, CommonDefaultsKeepPicturesTexturesAndTheActiveState)
{
    // A new colorize mask: grey, and nothing to reset.
    Choose(TPanelTestDesc::eCOLORIZE, 1);
    EXPECT_EQ(m_pControls->DstColorElement()->GetColor().rgba(), QColor(128, 128, 128).rgba());
    EXPECT_FALSE(m_pControls->ResetDstColorButton()->isEnabled());
    EXPECT_FALSE(m_pControls->DefaultsButton(CSePa_MaskControls::eDEFAULTS_COLORIZE)->isEnabled());

    // The values set from here on belong to several pages: Composite, texture, lights and
    // colorize. They show that the defaults button of one page resets the whole record apart from
    // the picture, tiling and texture choice.
    SSePa_MaskEffectParam& effect = Choose(TPanelTestDesc::eCOMPOSITE, 0);
    effect.strCOM_ImagePath = QStringLiteral("picture.tif");
    effect.iCOM_OriginalWidth = 400;
    effect.bCOM_Tiling = true;
    effect.fCOM_LuminanceRel = 0.1f;
    effect.iTXT_TextureIdx = 812;
    effect.iTXT_TextureQuality = 2;
    effect.fTXT_ScaleRel = 0.7f;
    effect.pbLIGHT_Active[1] = true;
    effect.ColCOLORIZE_DstColor = Qt::red;
    m_Images.GetImage(0).GetParam()->bOccupied = true;
    // Lets the page notice that the record now differs from the defaults, which enables the
    // button.
    Quiet([&] { m_pControls->Update(17); });
    EXPECT_TRUE(m_pControls->DefaultsButton(CSePa_MaskControls::eDEFAULTS_COMPOSITE)->isEnabled());
    const SSePa_MaskEffectParam before = effect;

    TestSupport::CModalScript script;
    const QString question =
        CSePa_MaskControls::tr("Sollen die Einstellungen für diesen Bereich wirklich zurückgesetzt werden?");
    script.Answer(question, CSePa_MaskControls::tr("Nein"));
    int calcs = m_Painter.CalcCount();
    Quiet([&] { m_pControls->DefaultsButton(CSePa_MaskControls::eDEFAULTS_COMPOSITE)->click(); });
    EXPECT_EQ(script.m_lstSeen, QStringList{question});
    EXPECT_FALSE(effect != before);
    EXPECT_EQ(m_Painter.CalcCount(), calcs);

    script.Answer(question, CSePa_MaskControls::tr("Ja"));
    Quiet([&] { m_pControls->Common_OnDefaults(); });
    const SSePa_MaskEffectParam fresh;
    // This comparison passes although path, size, tiling and texture index still differ from a
    // fresh record, so operator!= leaves those out. They are checked one by one below.
    EXPECT_FALSE(effect != fresh);
    EXPECT_EQ(effect.iTXT_TextureQuality, 0);
    EXPECT_EQ(effect.iTXT_TextureIdx, 812);
    EXPECT_EQ(effect.strCOM_ImagePath, QStringLiteral("picture.tif"));
    EXPECT_EQ(effect.iCOM_OriginalWidth, 400);
    EXPECT_TRUE(effect.bCOM_Tiling);
    EXPECT_TRUE(m_Images.GetImage(0).GetParam()->bOccupied);
    EXPECT_TRUE(m_Masks.GetMask(m_Masks.GetSelectedMask()).GetParam()->bActive);
    // Measured from before the "Nein" answer, so only the confirmed reset has recalculated.
    EXPECT_EQ(m_Painter.CalcCount(), calcs + 1);

    // Nothing selected: no question.
    m_Masks.SelectMask(TPanelTestDesc());
    Quiet([&] { m_pControls->Common_OnDefaults(); });
    EXPECT_EQ(script.m_lstSeen.size(), 2);
}

} // namespace
