// The 3D LUT panel of the post-processing dock: its controls (in their rows,
// without sizes or tooltips yet), the LUT record with its ".cube" files, the
// chain's accessors, the panel refresh and reset, the LUT database folder and
// the area's style sheets.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/clickable_label.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/lut_cube.h"

#include <QCoreApplication>
#include <QDir>
#include "foundation/file_guard.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

using LUTDock = HDRPostProcessingDockWidget;

const char* const kLUTDatabaseIni = "lutdatabasepath.ini";
const char* const kLUTDatabaseKey = "LUTDatabasePath";
constexpr float kLUTChanged = 0.001f;

enum ELUTArea
{
    eLUTAreaParameter,
    eLUTAreaBalance,
    eLUTAreaColortone,
    eLUTAreaProtect,
};

enum ELUTUnit
{
    eLUTPercent,
    eLUTKelvin,
    eLUTDegree,
};

struct SLUTSliderSpec
{
    HDRSlider* LUTDock::*member;
    const char* title;
    ELUTUnit unit;
    int minimum;
    int maximum;
    float position;  // current and default value, relative
    ELUTArea area;
};

// The single-precision position of 5777 K on 1000..14500.
constexpr float kLUTColortemp = 0.35385185f;

#define LUT_PERCENT(name, title, mn, mx, p, area) {&LUTDock::m_pLUT##name##Slider, title, eLUTPercent, mn, mx, p, area}
#define LUT_TEMP(name, title, area)                                                                            \
    {&LUTDock::m_pLUT##name##Slider, title, eLUTKelvin, 1000, 14500, kLUTColortemp, area}
#define LUT_HUE(name, title, area) {&LUTDock::m_pLUT##name##Slider, title, eLUTDegree, -180, 180, 0.5f, area}

// In creation order.
const SLUTSliderSpec kLUTSliders[] = {
    LUT_PERCENT(Intensity, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Intensity"),
                0, 100, 1.0f, eLUTAreaParameter),
    LUT_PERCENT(Brightness, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Brightness"),
                -100, 100, 0.5f, eLUTAreaParameter),
    LUT_PERCENT(Contrast, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Contrast"),
                -100, 100, 0.5f, eLUTAreaParameter),
    LUT_PERCENT(Saturation, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Saturation"),
                -100, 100, 0.5f, eLUTAreaParameter),
    LUT_PERCENT(Compression, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Compression"),
                0, 100, 0.0f, eLUTAreaParameter),
    LUT_PERCENT(Whitepoint, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Whitepoint"),
                50, 100, 1.0f, eLUTAreaParameter),
    LUT_PERCENT(Blackpoint, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT Blackpoint"),
                0, 50, 0.0f, eLUTAreaParameter),
    LUT_PERCENT(BalanceLights, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance white"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceShadows, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance black"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceRed, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance red"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceGreen, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance green"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceBlue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance blue"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_TEMP(BalanceColortemp, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance colortemp"),
                eLUTAreaBalance),
    LUT_HUE(BalanceHue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance hue"), eLUTAreaBalance),
    LUT_HUE(BalanceRybHue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance rybhue"), eLUTAreaBalance),
    LUT_PERCENT(BalanceLightRed, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Light red"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceLightGreen, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Light green"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceLightBlue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Light blue"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_TEMP(BalanceLightColortemp, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Light colortemp"),
                eLUTAreaBalance),
    LUT_HUE(BalanceLightHue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance light hue"),
                eLUTAreaBalance),
    LUT_HUE(BalanceLightRybHue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance light rybhue"),
                eLUTAreaBalance),
    LUT_PERCENT(BalanceShadowRed, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Shadow red"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceShadowGreen, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Shadow green"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_PERCENT(BalanceShadowBlue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Shadow blue"),
                -100, 100, 0.5f, eLUTAreaBalance),
    LUT_TEMP(BalanceShadowColortemp, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance Shadow colortemp"),
                eLUTAreaBalance),
    LUT_HUE(BalanceShadowHue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance shadow hue"),
                eLUTAreaBalance),
    LUT_HUE(BalanceShadowRybHue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT balance shadow rybhue"),
                eLUTAreaBalance),
    LUT_HUE(ColortoneRed, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone red"), eLUTAreaColortone),
    LUT_PERCENT(ColortoneRedS, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone red Saturation"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneRedV, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone red Brightness"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneRedC, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone red Contrast"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_HUE(ColortoneYellow, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone yellow"),
                eLUTAreaColortone),
    LUT_PERCENT(ColortoneYellowS, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone yellow Saturation"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneYellowV, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone yellow Brightness"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneYellowC, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone yellow Contrast"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_HUE(ColortoneGreen, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone green"),
                eLUTAreaColortone),
    LUT_PERCENT(ColortoneGreenS, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone green Saturation"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneGreenV, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone green Brightness"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneGreenC, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone green Contrast"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_HUE(ColortoneCyan, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone cyan"), eLUTAreaColortone),
    LUT_PERCENT(ColortoneCyanS, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone cyan Saturation"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneCyanV, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone cyan Brightness"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneCyanC, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone cyan Contrast"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_HUE(ColortoneBlue, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone blue"), eLUTAreaColortone),
    LUT_PERCENT(ColortoneBlueS, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone blue Saturation"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneBlueV, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone blue Brightness"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortoneBlueC, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone blue Contrast"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_HUE(ColortonePurple, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone purple"),
                eLUTAreaColortone),
    LUT_PERCENT(ColortonePurpleS, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone purple Saturation"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortonePurpleV, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone purple Brightness"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ColortonePurpleC, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT colortone purple Contrast"),
                -100, 100, 0.5f, eLUTAreaColortone),
    LUT_PERCENT(ProtectLights, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect lights"),
                0, 100, 0.0f, eLUTAreaProtect),
    LUT_PERCENT(ProtectMidtones, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect mintones"),
                0, 100, 0.0f, eLUTAreaProtect),
    LUT_PERCENT(ProtectShadows, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect shadows"),
                0, 100, 0.0f, eLUTAreaProtect),
    LUT_PERCENT(ProtectSaturation, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect saturation"),
                0, 100, 0.0f, eLUTAreaProtect),
    LUT_PERCENT(ProtectSkin, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect skin"),
                0, 100, 0.0f, eLUTAreaProtect),
    LUT_PERCENT(ProtectSky, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect sky"),
                0, 100, 0.0f, eLUTAreaProtect),
    LUT_PERCENT(ProtectOrganic, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "LUT protect organic"),
                0, 100, 0.0f, eLUTAreaProtect),
};
#undef LUT_PERCENT
#undef LUT_TEMP
#undef LUT_HUE
static_assert(sizeof(kLUTSliders) / sizeof(kLUTSliders[0]) == 58, "one entry per LUT slider");

QString LUTUnitText(ELUTUnit unit)
{
    switch (unit) {
    case eLUTKelvin:
        return QStringLiteral("K");
    case eLUTDegree:
        return QString::fromUtf8("\xc2\xb0");
    default:
        return QStringLiteral("%");
    }
}

bool LUTSliderChanged(const HDRSlider* slider)
{
    return slider && std::fabs(slider->valueRel() - slider->defaultValueRel()) >= kLUTChanged;
}

GUI::CPushButton* LUTPanelButton(QWidget* parent, const char* icon, const QString& text, bool checkable = false,
                                 bool checked = false)
{
    auto* button = new GUI::CPushButton(parent);
    button->setFlat(true);
    if (icon)
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    if (!text.isEmpty())
        button->setText(text);
    button->setCheckable(checkable);
    button->setChecked(checked);
    return button;
}

QLabel* LUTSpacer(int height)
{
    auto* label = new QLabel();
    label->setFixedHeight(height);
    return label;
}

void LUTRow(QVBoxLayout* column, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout();
    for (QWidget* w : widgets)
        row->addWidget(w);
    column->addLayout(row);
}

void LUTSetVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* w : widgets)
        if (w)
            w->setVisible(visible);
}

} // namespace

// ---- building ----

void HDRPostProcessingDockWidget::InitializeLUTArea()
{
    const bool large = GUI::IsLargeScreen();
    m_pLUTGroupBox = addGroup(tr("3D LUT"), eTB_LUT);
    auto* column = static_cast<QVBoxLayout*>(m_pLUTGroupBox->layout());

    m_pLUTResetButton = LUTPanelButton(this, "LUTReset", QString());
    m_pLUTCreateFromImageButton =
        LUTPanelButton(this, "LUTCreateFromImage", QStringLiteral("  ") + tr("LUT from Image"));
    m_pLUTActiveButton = LUTPanelButton(this, "LUTView", QString(), true, true);
    LUTRow(column, {m_pLUTResetButton, m_pLUTCreateFromImageButton, m_pLUTActiveButton});
    m_pLUTCreateNewButton = LUTPanelButton(this, "LUTCreateNew", QString());
    m_pLUTLoadFromHaldImageButton = LUTPanelButton(this, "LUTLoadFromFile", QStringLiteral(" Hald "));
    m_pLUTLoadFromFileButton = LUTPanelButton(this, "LUTLoadFromFile", QStringLiteral(" .cube "));
    LUTRow(column, {m_pLUTCreateNewButton, m_pLUTLoadFromHaldImageButton, m_pLUTLoadFromFileButton});
    m_pLUTPrevImageButton = LUTPanelButton(this, "LUTPrevImage", QString());
    m_pLUTImageLabel = new _QLabel(this);
    m_pLUTNextImageButton = LUTPanelButton(this, "LUTNextImage", QString());
    LUTRow(column, {m_pLUTPrevImageButton, m_pLUTImageLabel, m_pLUTNextImageButton});
    m_pLUTSize17Button = LUTPanelButton(this, "LUTSize17", QString(), true, true);
    m_pLUTSize25Button = LUTPanelButton(this, "LUTSize25", QString(), true, false);
    m_pLUTSize32Button = LUTPanelButton(this, "LUTSize32", QString(), true, false);
    m_pLUTSize64Button = LUTPanelButton(this, "LUTSize64", QString(), true, false);
    LUTRow(column, {m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button});
    m_pLUTSizeSpacerLabel = LUTSpacer(large ? 12 : 8);
    LUTRow(column, {m_pLUTSizeSpacerLabel});
    m_pLUTType1Button = LUTPanelButton(this, "LUTType1", QString(), true, false);
    m_pLUTType2Button = LUTPanelButton(this, "LUTType2", QString(), true, true);
    m_pLUTType3Button = LUTPanelButton(this, "LUTType3", QString(), true, false);
    LUTRow(column, {m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button});
    column->addWidget(LUTSpacer(10));
    m_pLUTDatabaseLabel = new QLabel(tr("LUT Database"), this);
    column->addWidget(m_pLUTDatabaseLabel);
    m_pLUTBrowserButton = LUTPanelButton(this, "HDRBrowser", QString());
    m_pLUTComboBox = new GUI::CComboBox(this);
    m_pLUTComboBox->addItem(tr("LUT nichts ausgewählt"));
    m_pLUTComboBox->insertSeparator(1);
    m_pLUTComboBox->setMaxVisibleItems(30);
    m_pLUTComboBox->setCurrentIndex(0);
    m_pLUTAddDatabaseButton = LUTPanelButton(this, "LUTAddToDatabase", QString());
    m_pLUTDelDatabaseButton = LUTPanelButton(this, "LUTDelFromDatabase", QString());
    m_pLUTSetDatabaseFolderButton = LUTPanelButton(this, "LUTChangeDatabaseFolder", QString());
    LUTRow(column, {m_pLUTBrowserButton, m_pLUTComboBox, m_pLUTAddDatabaseButton, m_pLUTDelDatabaseButton,
                    m_pLUTSetDatabaseFolderButton});
    m_pLUTSaveButton = LUTPanelButton(this, "LUTExport", QStringLiteral("  ") + tr("LUT Export"));
    m_pLUTSaveHaldButton = LUTPanelButton(this, "LUTExport", QStringLiteral("  ") + tr("LUT Export Hald"));
    LUTRow(column, {m_pLUTSaveButton, m_pLUTSaveHaldButton});
    m_pLUTExportSpacerLabel = LUTSpacer(10);
    column->addWidget(m_pLUTExportSpacerLabel);
    m_pLUTLayermethodLabel = new QLabel(tr("LUT Layermethod"), this);
    column->addWidget(m_pLUTLayermethodLabel);
    m_pLUTLayerBrowserButton = LUTPanelButton(this, "HDRBrowser", QString());
    m_pLUTLayerComboBox = new GUI::CComboBox(this);
    fillBlendModeComboBox(m_pLUTLayerComboBox);
    m_pLUTLayerComboBox->setMaxVisibleItems(m_pLUTLayerComboBox->count());
    m_pLUTLayerComboBox->setCurrentIndex(0);
    LUTRow(column, {m_pLUTLayerBrowserButton, m_pLUTLayerComboBox});
    m_pLUTAreasSpacerLabel = LUTSpacer(10);
    column->addWidget(m_pLUTAreasSpacerLabel);

    // The four slider areas, each under its header row.
    const QString areaPrefix = QStringLiteral("  ");
    m_pLUTResetParameterButton = LUTPanelButton(this, "LUTResetParameter", QString());
    m_pLUTParameterButton =
        LUTPanelButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT parameter Areas"), true, true);
    m_pLUTResetBalanceButton = LUTPanelButton(this, "LUTResetBalance", QString());
    m_pLUTBalanceButton = LUTPanelButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT balance Areas"), true);
    m_pLUTBalanceLightsLabel = new QLabel(tr("LUT Balance Lichter Überschrift"), this);
    m_pLUTBalanceShadowsLabel = new QLabel(tr("LUT Balance Schatten Überschrift"), this);
    m_pLUTResetColortoneButton = LUTPanelButton(this, "LUTResetBalance", QString());
    m_pLUTColortoneButton =
        LUTPanelButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT colortone Areas"), true);
    m_pLUTColortoneSaturationButton = LUTPanelButton(
        this, "LUTcolortoneSaturation", QStringLiteral(" ") + tr("LUT Palette Sättigung"), true);
    m_pLUTColortoneBrightnessButton = LUTPanelButton(
        this, "LUTcolortoneBrightness", QStringLiteral(" ") + tr("LUT Palette Helligkeit"), true);
    m_pLUTColortoneContrastButton =
        LUTPanelButton(this, "LUTcolortoneContrast", QStringLiteral(" ") + tr("LUT Palette Kontrast"), true);
    m_pLUTColortoneColorspaceComboBox = new GUI::CComboBox(this);
    m_pLUTColortoneColorspaceComboBox->addItem(tr("Colortone Colorspace HSL"));
    m_pLUTColortoneColorspaceComboBox->addItem(tr("Colortone Colorspace HSV"));
    m_pLUTColortoneColorspaceComboBox->setMaxVisibleItems(30);
    m_pLUTColortoneColorspaceComboBox->setCurrentIndex(0);
    m_pLUTResetProtectButton = LUTPanelButton(this, "LUTResetProtect", QString());
    m_pLUTProtectButton = LUTPanelButton(this, "LUTShowValuesOff", areaPrefix + tr("LUT protect Areas"), true);

    int area = -1;
    for (const SLUTSliderSpec& s : kLUTSliders) {
        if (s.area != area) {
            area = s.area;
            switch (s.area) {
            case eLUTAreaParameter:
                LUTRow(column, {m_pLUTResetParameterButton, m_pLUTParameterButton});
                break;
            case eLUTAreaBalance:
                LUTRow(column, {m_pLUTResetBalanceButton, m_pLUTBalanceButton});
                break;
            case eLUTAreaColortone:
                LUTRow(column, {m_pLUTResetColortoneButton, m_pLUTColortoneButton});
                LUTRow(column, {m_pLUTColortoneSaturationButton, m_pLUTColortoneBrightnessButton,
                                m_pLUTColortoneContrastButton});
                column->addWidget(m_pLUTColortoneColorspaceComboBox);
                break;
            case eLUTAreaProtect:
                LUTRow(column, {m_pLUTResetProtectButton, m_pLUTProtectButton});
                break;
            }
        }
        if (s.member == &LUTDock::m_pLUTBalanceLightRedSlider)
            column->addWidget(m_pLUTBalanceLightsLabel, 1);
        if (s.member == &LUTDock::m_pLUTBalanceShadowRedSlider)
            column->addWidget(m_pLUTBalanceShadowsLabel, 1);
        auto* slider = new HDRSlider(this, tr(s.title), QStringLiteral("-"), QStringLiteral("+"), LUTUnitText(s.unit),
                                     s.minimum, s.maximum, 10, 1, false, QString(), false, 1);
        column->addWidget(slider);
        slider->setValueRel(s.position);
        slider->setDefaultValueRel(s.position);
        slider->innerSlider()->setKeyInterval(c_dGroupSliderKeyInterval);
        this->*s.member = slider;
    }

    // The reset also serves the information area's clear button.
    connectLUTArea();
    clearLUT();
}

// ---- the record and its files ----

bool HDRPostProcessingDockWidget::SaveLUTToFile(QString path, const float* table)
{
    if (!table && m_iLUTSize > 0)
        return false;
    const QString creator =
        QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO"),
                                    QCoreApplication::translate("Program", "TARVO VERSION_PRO"));
    QString error;
    if (!LutCube::Write(path, LutCube::Format(m_iLUTSize, m_sLUTTitle, creator, table), &error)) {
        std::fprintf(stderr, "SaveLUTToFile: %s not written: %s\n", qPrintable(QDir::toNativeSeparators(path)),
                     qPrintable(error));
        return false;
    }
    return true;
}

bool HDRPostProcessingDockWidget::LoadLUTFromFile(QString path, float* table, bool showMessage)
{
    if (MP_GetDebugOutput()) {
        std::printf("LoadLUTFromFile: %s\n", qPrintable(path));
        std::fflush(stdout);
    }
    m_sLUTLoadError.clear();
    LutCube::SReadResult r = LutCube::Read(path);
    if (r.error == LutCube::EReadError::None && !table)
        r.error = LutCube::EReadError::Unreadable;
    if (r.error != LutCube::EReadError::None) {
        const QString gap = QStringLiteral("<br/><br/>");
        QString text = tr("LUT message not loadable text") + gap + tr("LUT message lut file loaded: %1").arg(path) +
                       gap + tr("LUT message size found: %1").arg(r.sizeFound) + gap +
                       tr("LUT message allowed from 2 to %1").arg(LutCube::kMaxSize);
        switch (r.error) {
        case LutCube::EReadError::BadCount:
            text += gap + tr("Datenzeilen gefunden: %1, erwartet: %2")
                              .arg(r.dataLines)
                              .arg(r.sizeFound * r.sizeFound * r.sizeFound);
            break;
        case LutCube::EReadError::BadLine:
            text += gap + tr("Zeile %1 ist keine Datenzeile aus ein bis drei Zahlen.").arg(r.badLine);
            break;
        case LutCube::EReadError::Unreadable:
        case LutCube::EReadError::TooLarge:
        case LutCube::EReadError::Binary:
            text += gap + tr("Die Datei ist keine lesbare .cube-Textdatei.");
            break;
        default:
            break;
        }
        m_sLUTLoadError = text;
        std::fprintf(stderr, "LoadLUTFromFile: %s refused (size %lld, %lld data lines)\n",
                     qPrintable(QDir::toNativeSeparators(path)), static_cast<long long>(r.sizeFound),
                     static_cast<long long>(r.dataLines));
        if (showMessage) {
            HDRMessageBox box(this, QMessageBox::Information, tr("LUT not loadable headline"), text, QString(),
                              tr("Ok"));
            box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                                                   : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
            box.exec();
        }
        return false;
    }
    // Preset previews apply the table: none may run while it changes.
    if (g_pPresetsDock)
        g_pPresetsDock->stopPreviewCalculation();
    std::memcpy(table, r.table.data(), r.table.size() * sizeof(float));
    m_iLUTSize = int(r.sizeFound);
    if (r.hasTitle) {
        m_sLUTTitle = r.title;
        std::printf("m_sLUTTitle = %s\n", qPrintable(m_sLUTTitle));
    }
    std::printf("m_iLUTSize = %d\n", m_iLUTSize);
    std::fflush(stdout);
    return true;
}

// ---- the chain's accessors ----

bool HDRPostProcessingDockWidget::isLUTActive() const
{
    return m_pLUTActiveButton && m_pLUTActiveButton->isChecked();
}

int HDRPostProcessingDockWidget::getLUTLayerMethod() const
{
    return m_pLUTLayerComboBox ? m_pLUTLayerComboBox->currentData(Qt::UserRole).toInt() : 0;
}

int HDRPostProcessingDockWidget::getLUTColortoneColorspace() const
{
    return m_pLUTColortoneColorspaceComboBox ? m_pLUTColortoneColorspaceComboBox->currentIndex() : 0;
}

#define TARVO_LUT_DOCK_GETTER(name)                                                                            \
    float HDRPostProcessingDockWidget::getLUT##name() const                                                   \
    {                                                                                                         \
        return m_pLUT##name##Slider ? m_pLUT##name##Slider->valueRel() : LUTSliderNeutral(#name);             \
    }
TARVO_LUT_SLIDERS(TARVO_LUT_DOCK_GETTER)
#undef TARVO_LUT_DOCK_GETTER

int HDRPostProcessingDockWidget::getLUTSizeSetting() const
{
    auto on = [](const GUI::CPushButton* b) { return b && b->isChecked(); };
    if (on(m_pLUTSize64Button))
        return 64;
    if (on(m_pLUTSize32Button))
        return 32;
    if (on(m_pLUTSize25Button))
        return 25;
    return 17;
}

// ---- refresh and reset ----

void HDRPostProcessingDockWidget::updateLUTArea()
{
    if (!m_pLUTResetButton)
        return;
    const bool lut = m_iLUTSize != 0;
    const bool image = lut && !m_sLUTImagePath.isEmpty();

    m_pLUTResetButton->setEnabled(lut);
    m_pLUTCreateNewButton->setVisible(false);
    m_pLUTActiveButton->setEnabled(lut);
    m_pLUTSaveButton->setVisible(false);
    m_pLUTSaveHaldButton->setVisible(lut);

    m_pLUTAddDatabaseButton->setEnabled(lut);
    m_pLUTAddDatabaseButton->setVisible(lut);
    m_pLUTDelDatabaseButton->setEnabled(m_pLUTComboBox->currentIndex() >= 2);
    m_pLUTDelDatabaseButton->setVisible(lut);
    m_pLUTSetDatabaseFolderButton->setVisible(!lut);
    m_pLUTSetDatabaseFolderButton->setToolTip(QStringLiteral("<H4><p>") +
                                              tr("tooltip LUT SetDatabaseFolder Button") +
                                              QStringLiteral("<br/><br/>") + getLUTDatabasePath() +
                                              QStringLiteral("</p></H4><p></p>"));

    LUTSetVisible({m_pLUTPrevImageButton, m_pLUTImageLabel, m_pLUTNextImageButton}, image);

    LUTSetVisible({m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button,
                   m_pLUTSizeSpacerLabel, m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button,
                   m_pLUTExportSpacerLabel, m_pLUTLayermethodLabel, m_pLUTLayerBrowserButton, m_pLUTLayerComboBox},
                  false);
    m_pLUTAreasSpacerLabel->setVisible(lut);

    bool changed[4] = {false, false, m_pLUTColortoneColorspaceComboBox->currentIndex() != 0, false};
    for (const SLUTSliderSpec& s : kLUTSliders) {
        HDRSlider* slider = this->*s.member;
        changed[s.area] = changed[s.area] || LUTSliderChanged(slider);
        slider->setVisible(s.member == &LUTDock::m_pLUTIntensitySlider && lut && m_pLUTParameterButton->isChecked());
    }
    const struct
    {
        GUI::CPushButton* reset;
        GUI::CPushButton* toggle;
    } areas[4] = {{m_pLUTResetParameterButton, m_pLUTParameterButton},
                  {m_pLUTResetBalanceButton, m_pLUTBalanceButton},
                  {m_pLUTResetColortoneButton, m_pLUTColortoneButton},
                  {m_pLUTResetProtectButton, m_pLUTProtectButton}};
    for (int a = 0; a < 4; ++a) {
        areas[a].reset->setVisible(false);
        areas[a].reset->setEnabled(changed[a]);
        areas[a].toggle->setIcon(QIcon::fromTheme(
            areas[a].toggle->isChecked() ? QStringLiteral("LUTShowValuesOn") : QStringLiteral("LUTShowValuesOff"),
            QIcon()));
        areas[a].toggle->setVisible(false);
    }
    LUTSetVisible({m_pLUTBalanceLightsLabel, m_pLUTBalanceShadowsLabel, m_pLUTColortoneSaturationButton,
                   m_pLUTColortoneBrightnessButton, m_pLUTColortoneContrastButton, m_pLUTColortoneColorspaceComboBox},
                  false);
}

void HDRPostProcessingDockWidget::clearLUT()
{
    m_iLUTSize = 0;
    m_sLUTTitle.clear();
    m_sLUTImagePath.clear();
    std::memset(m_fLUT, 0, sizeof m_fLUT);
    std::memset(m_fLUTCalc, 0, sizeof m_fLUTCalc);
    if (!m_pLUTResetButton)
        return;
    m_pLUTActiveButton->setChecked(true);
    m_pLUTImageLabel->setPixmap(QPixmap());
    GUI::SetCurrentIndex(m_pLUTLayerComboBox, 0, true);
    for (const SLUTSliderSpec& s : kLUTSliders) {
        if (s.area == eLUTAreaColortone && s.member == &LUTDock::m_pLUTColortoneRedSlider)
            GUI::SetCurrentIndex(m_pLUTColortoneColorspaceComboBox, 0, true);
        (this->*s.member)->resetToDefault();
    }
    updateLUTArea();
}

// ---- the database folder ----

QString HDRPostProcessingDockWidget::getDefaultLUTDatabasePath() const
{
    return QDir::homePath() + QStringLiteral("/ProjectData/Lut/");
}

QString HDRPostProcessingDockWidget::getLUTDatabasePath() const
{
    const QString fallback = getDefaultLUTDatabasePath();
    const QString path = userFolder() + QLatin1String(kLUTDatabaseIni);
    QString error;
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error)) {
        std::fprintf(stderr, "%s: the default LUT folder is used\n", qPrintable(error));
        return fallback;
    }
    if (!QFileInfo::exists(path))
        return fallback;
    const QSettings settings(path, QSettings::IniFormat);
    const QString key = QLatin1String(kLUTDatabaseKey);
    if (!settings.contains(key))
        return fallback;
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString) {
        std::fprintf(stderr, "%s: %s is not a folder name: the default LUT folder is used\n",
                     qPrintable(QDir::toNativeSeparators(path)), kLUTDatabaseKey);
        return fallback;
    }
    return value.toString();
}

void HDRPostProcessingDockWidget::setLUTDatabasePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QSettings settings(userFolder() + QLatin1String(kLUTDatabaseIni), QSettings::IniFormat);
    settings.setValue(QLatin1String(kLUTDatabaseKey), path);
}

QString HDRPostProcessingDockWidget::getLUTDatabaseFilePath(int index) const
{
    const QString entry = m_pLUTComboBox ? m_pLUTComboBox->itemText(index) : QString();
    return getLUTDatabasePath() + entry + QStringLiteral(".cube");
}

void HDRPostProcessingDockWidget::selectLUTDatabaseEntry(QString name)
{
    if (!m_pLUTComboBox)
        return;
    for (int i = 0; i < m_pLUTComboBox->count(); ++i) {
        if (m_pLUTComboBox->itemText(i) != name)
            continue;
        const QSignalBlocker blocker(m_pLUTComboBox);
        m_pLUTComboBox->setCurrentIndex(i);
    }
}

// ---- style ----

void HDRPostProcessingDockWidget::setLUTAreaStyleSheets()
{
    const SGreenAreaColors colors = greenAreaColors(MP_GetBackgroundColor());
    if (!g_pMainWindow)
        return;
    for (QPushButton* b : {m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button})
        setGreenChoiceStyle(b, colors);
    for (QPushButton* b : {m_pLUTParameterButton, m_pLUTBalanceButton, m_pLUTColortoneButton, m_pLUTProtectButton,
                           m_pLUTCreateFromImageButton})
        setGreenActionStyle(b, colors);
    setGreenFrameStyle(m_pLUTImageLabel);
}
