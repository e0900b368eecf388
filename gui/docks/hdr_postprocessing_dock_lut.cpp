// The 3D LUT record of the post-processing dock with its ".cube" files, the
// chain's accessors, the panel refresh and reset, the LUT database folder and
// the area's style sheets. The panel itself is built in
// hdr_postprocessing_dock_lut_area.cpp.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_postprocessing_dock_lut_sliders.h"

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
#include "foundation/safe_save.h"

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

// setLUTDatabasePath writes this file and key below userFolder(), and getLUTDatabasePath reads
// them back. A change to either name makes folders that users have already stored fall back to the
// default.
const char* const kLUTDatabaseIni = "lutdatabasepath.ini";
const char* const kLUTDatabaseKey = "LUTDatabasePath";
// Measured on the sliders' relative scale, so one threshold fits them whatever values they
// display.
constexpr float kLUTChanged = 0.001f;

bool LUTSliderChanged(const HDRSlider* slider)
{
    return slider && std::fabs(slider->valueRel() - slider->defaultValueRel()) >= kLUTChanged;
}

// Takes QWidget pointers so that labels, buttons and combo boxes can share one call; null entries
// are skipped.
void LUTSetVisible(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* w : widgets)
        if (w)
            w->setVisible(visible);
}

} // namespace

// ---- the record and its files ----

bool HDRPostProcessingDockWidget::SaveLUTToFile(QString path, const float* table)
{
    // A null table is accepted only while no LUT is loaded. This refusal returns without a log
    // line, unlike a failed write below.
    if (!table && m_iLUTSize > 0)
        return false;
    const QString creator =
        QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO"),
                                    QCoreApplication::translate("Program", "TARVO VERSION_PRO"));
    QString error;
    // The size and title come from the members and only the values from the argument, so the table
    // must be laid out for the current m_iLUTSize.
    if (!LutCube::Write(path, LutCube::Format(m_iLUTSize, m_sLUTTitle, creator, table), &error)) {
        std::fprintf(stderr, "SaveLUTToFile: %s not written: %s\n", qPrintable(QDir::toNativeSeparators(path)),
                     qPrintable(error));
        return false;
    }
    return true;
}

// Reads and checks the whole file into a local result before touching anything the chain uses. A
// refused file therefore leaves the table, m_iLUTSize and the title as they were and returns false
// with the reason in m_sLUTLoadError. The caller's table must have room for every float of an
// accepted LUT, since its capacity is not known here.
bool HDRPostProcessingDockWidget::LoadLUTFromFile(QString path, float* table, bool showMessage)
{
    if (MP_GetDebugOutput()) {
        std::printf("LoadLUTFromFile: %s\n", qPrintable(path));
        std::fflush(stdout);
    }
    m_sLUTLoadError.clear();
    LutCube::SReadResult r = LutCube::Read(path);
    // A missing target buffer takes the same refusal path as a bad file, which keeps the memcpy
    // below from seeing null. An error from the read itself is kept.
    if (r.error == LutCube::EReadError::None && !table)
        r.error = LutCube::EReadError::Unreadable;
    if (r.error != LutCube::EReadError::None) {
        const QString gap = QStringLiteral("<br/><br/>");
        // This part is common to all refusals; the switch appends at most one detail. The text is
        // built with HTML breaks, so whatever shows m_sLUTLoadError has to render rich text.
        QString text = tr("LUT message not loadable text") + gap + tr("LUT message lut file loaded: %1").arg(path) +
                       gap + tr("LUT message size found: %1").arg(r.sizeFound) + gap +
                       tr("LUT message allowed from 2 to %1").arg(LutCube::kMaxSize);
        switch (r.error) {
        case LutCube::EReadError::BadCount:
            // A cube of edge n needs n*n*n data lines: for a size of 17 the message expects 4913.
            text += gap + tr("Datenzeilen gefunden: %1, erwartet: %2")
                              .arg(r.dataLines)
                              .arg(r.sizeFound * r.sizeFound * r.sizeFound);
            break;
        case LutCube::EReadError::BadLine:
            text += gap + tr("Zeile %1 ist keine Datenzeile aus ein bis drei Zahlen.").arg(r.badLine);
            break;
        // The keyword is passed in as an argument, which keeps it out of the translatable text.
        case LutCube::EReadError::SizeConflict:
            text += gap + tr("Zeile %1 nennt eine zweite, andere Größe (%2).")
                              .arg(r.badLine)
                              .arg(QStringLiteral("LUT_3D_SIZE"));
            break;
        case LutCube::EReadError::BadDomain:
            text += gap + tr("Zeile %1: der Wertebereich (%2) braucht endliche Zahlen, je Kanal ein Maximum über "
                             "dem Minimum und nur eine Angabe.")
                              .arg(r.badLine)
                              .arg(QStringLiteral("DOMAIN_MIN, DOMAIN_MAX, LUT_3D_INPUT_RANGE"));
            break;
        case LutCube::EReadError::OneD:
            text += gap + tr("Zeile %1 beginnt einen 1D-Teil; gelesen werden nur 3D-LUTs.").arg(r.badLine);
            break;
        case LutCube::EReadError::Unreadable:
        case LutCube::EReadError::TooLarge:
        case LutCube::EReadError::Binary:
            text += gap + tr("Die Datei ist keine lesbare .cube-Textdatei.");
            break;
        // Any other error shows the common part alone.
        default:
            break;
        }
        // Stored even when showMessage is false, so a caller that suppresses the box can still
        // present the reason.
        m_sLUTLoadError = text;
        // The casts make the arguments match %lld whatever integer type the result uses.
        std::fprintf(stderr, "LoadLUTFromFile: %s refused (size %lld, %lld data lines)\n",
                     qPrintable(QDir::toNativeSeparators(path)), static_cast<long long>(r.sizeFound),
                     static_cast<long long>(r.dataLines));
        // exec() blocks until the user closes the box, so the function returns only after that.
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
    // The length comes from the parsed data, not from the target, so only the part this LUT needs
    // is overwritten; values beyond it stay.
    std::memcpy(table, r.table.data(), r.table.size() * sizeof(float));
    m_iLUTSize = int(r.sizeFound);
    // Without a title in the file, m_sLUTTitle keeps the value it had before the call.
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
    // Tells only the state of the button. clearLUT switches it on while m_iLUTSize is 0, so a true
    // result does not mean that a LUT is loaded.
    return m_pLUTActiveButton && m_pLUTActiveButton->isChecked();
}

int HDRPostProcessingDockWidget::getLUTLayerMethod() const
{
    // The method is the number stored with the entry, not its row, so entries can be reordered
    // without changing the result. The colour space getter below does use the row, so there the
    // order of entries matters.
    return m_pLUTLayerComboBox ? m_pLUTLayerComboBox->currentData(Qt::UserRole).toInt() : 0;
}

int HDRPostProcessingDockWidget::getLUTColortoneColorspace() const
{
    return m_pLUTColortoneColorspaceComboBox ? m_pLUTColortoneColorspaceComboBox->currentIndex() : 0;
}

// Each entry yields one getter: for a name such as Intensity it is getLUTIntensity(), reading
// m_pLUTIntensitySlider. Without the widget the neutral value is looked up by the same name as a
// string, so the chain gets a usable value before the panel exists.
#define TARVO_LUT_DOCK_GETTER(name)                                                                            \
    float HDRPostProcessingDockWidget::getLUT##name() const                                                   \
    {                                                                                                         \
        return m_pLUT##name##Slider ? m_pLUT##name##Slider->valueRel() : LUTSliderNeutral(#name);             \
    }
// An entry added to this list also needs a getter declared in the class and a slider member that
// follow the naming pattern.
TARVO_LUT_SLIDERS(TARVO_LUT_DOCK_GETTER)
#undef TARVO_LUT_DOCK_GETTER

int HDRPostProcessingDockWidget::getLUTSizeSetting() const
{
    auto on = [](const GUI::CPushButton* b) { return b && b->isChecked(); };
    // Tested from the largest size down, so the larger one wins if two buttons are on. 17 is the
    // result when none of the three is on or they do not exist.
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
    // The reset button stands for the whole panel: once it exists, most widgets below are used
    // without a test of their own. It must not be created in a panel that lacks them.
    if (!m_pLUTResetButton)
        return;
    const bool lut = m_iLUTSize != 0;
    // The image row needs both a loaded LUT and an image path; a path alone does not show it.
    const bool image = lut && !m_sLUTImagePath.isEmpty();

    m_pLUTResetButton->setEnabled(lut);
    m_pLUTCreateNewButton->setVisible(false);
    m_pLUTActiveButton->setEnabled(lut);
    m_pLUTSaveButton->setVisible(false);
    m_pLUTSaveHaldButton->setVisible(lut);

    m_pLUTAddDatabaseButton->setEnabled(lut);
    m_pLUTAddDatabaseButton->setVisible(lut);
    // Rows 0 and 1 cannot be deleted, nor can an empty selection, whose index is -1.
    m_pLUTDelDatabaseButton->setEnabled(m_pLUTComboBox->currentIndex() >= 2);
    m_pLUTDelDatabaseButton->setVisible(lut);
    m_pLUTSetDatabaseFolderButton->setVisible(!lut);
    // getLUTDatabasePath() reads the settings file again, so the tooltip shows the current folder
    // after each refresh.
    m_pLUTSetDatabaseFolderButton->setToolTip(QStringLiteral("<H4><p>") +
                                              tr("tooltip LUT SetDatabaseFolder Button") +
                                              QStringLiteral("<br/><br/>") + getLUTDatabasePath() +
                                              QStringLiteral("</p></H4><p></p>"));

    LUTSetVisible({m_pLUTPrevImageButton, m_pLUTImageLabel, m_pLUTNextImageButton}, image);

    // Hidden whether or not a LUT is loaded.
    LUTSetVisible({m_pLUTSize17Button, m_pLUTSize25Button, m_pLUTSize32Button, m_pLUTSize64Button,
                   m_pLUTSizeSpacerLabel, m_pLUTType1Button, m_pLUTType2Button, m_pLUTType3Button,
                   m_pLUTExportSpacerLabel, m_pLUTLayermethodLabel, m_pLUTLayerBrowserButton, m_pLUTLayerComboBox},
                  false);
    m_pLUTAreasSpacerLabel->setVisible(lut);

    // Indexed by s.area, in the order of the areas table below. Entry 2 starts from the colour
    // space box, because that choice belongs to the colour tone area but is no slider: row 1 marks
    // the area as changed even with its sliders at their defaults.
    bool changed[4] = {false, false, m_pLUTColortoneColorspaceComboBox->currentIndex() != 0, false};
    for (const LUTPanel::SSlider& s : LUTPanel::kSliders) {
        HDRSlider* slider = this->*s.member;
        changed[s.area] = changed[s.area] || LUTSliderChanged(slider);
        // The intensity slider is the only one that can show, and only with a LUT loaded and the
        // parameter toggle on; the others are hidden on each refresh.
        slider->setVisible(s.member == &LUTDock::m_pLUTIntensitySlider && lut && m_pLUTParameterButton->isChecked());
    }
    for (QLabel* spacer : m_apLUTAreaSpacerLabels)
        if (spacer)
            spacer->setVisible(false);
    // The position in this table is the area number used by changed and kSliders, so reordering
    // the rows would enable the wrong reset buttons.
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

// The data is cleared before the test for the panel, so the call also works while the widgets do
// not exist.
void HDRPostProcessingDockWidget::clearLUT()
{
    m_iLUTSize = 0;
    m_sLUTTitle.clear();
    m_sLUTImagePath.clear();
    // sizeof covers the whole table only because m_fLUT and m_fLUTCalc are arrays; as pointers,
    // just a few bytes would be cleared.
    std::memset(m_fLUT, 0, sizeof m_fLUT);
    std::memset(m_fLUTCalc, 0, sizeof m_fLUTCalc);
    if (!m_pLUTResetButton)
        return;
    m_pLUTActiveButton->setChecked(true);
    m_pLUTImageLabel->setPixmap(QPixmap());
    GUI::SetCurrentIndex(m_pLUTLayerComboBox, 0, true);
    GUI::SetCurrentIndex(m_pLUTColortoneColorspaceComboBox, 0, true);
    for (const LUTPanel::SSlider& s : LUTPanel::kSliders)
        (this->*s.member)->resetToDefault();
    // Comes last so that the refresh sees size 0 and the sliders already at their defaults.
    updateLUTArea();
}

// ---- the database folder ----

QString HDRPostProcessingDockWidget::getDefaultLUTDatabasePath() const
{
    // Ends with a slash, as getLUTDatabasePath's other results do, because file names are appended
    // directly.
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
    const Helper::CSettingsFile settings(path);
    const QString key = QLatin1String(kLUTDatabaseKey);
    if (!settings.contains(key))
        return fallback;
    const QVariant value = settings.value(key);
    // A value of another type, such as a list, is refused with a log line instead of being
    // converted to some text.
    if (value.typeId() != QMetaType::QString) {
        std::fprintf(stderr, "%s: %s is not a folder name: the default LUT folder is used\n",
                     qPrintable(QDir::toNativeSeparators(path)), kLUTDatabaseKey);
        return fallback;
    }
    // Only an absolute folder counts: an empty or relative setting, or one
    // that names a file, gives the default folder.
    QString folder = value.toString();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Removes repeated slashes at the end but keeps a lone "/". "/data/lut//" becomes "/data/lut"
    // for the checks and leaves the function as "/data/lut/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QFileInfo info(folder);
    // An absolute folder that does not exist is still accepted, so a caller cannot take the result
    // as proof that the folder is there.
    if (folder.isEmpty() || !info.isAbsolute() || (info.exists() && !info.isDir()))
        return fallback;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void HDRPostProcessingDockWidget::setLUTDatabasePath(QString path)
{
    // Stores the same form that the getter returns. Whether the path is absolute or names a file
    // is not tested here; the getter decides that on each read.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QString error;
    // A failed save is only logged, and the caller is not told.
    if (!Helper::SaveSettingsSafely(
            userFolder() + QLatin1String(kLUTDatabaseIni),
            [&path](QSettings& settings) { settings.setValue(QLatin1String(kLUTDatabaseKey), path); }, true, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
}

// Expects a valid row: outside the box there is neither data nor text, and the result would be the
// folder followed by ".cube".
QString HDRPostProcessingDockWidget::getLUTDatabaseFilePath(int index) const
{
    if (!m_pLUTComboBox)
        return QString();
    // The real file name kept with the entry; the text with ".cube" otherwise.
    const QString file = m_pLUTComboBox->itemData(index).toString();
    return getLUTDatabasePath() +
           (file.isEmpty() ? m_pLUTComboBox->itemText(index) + QStringLiteral(".cube") : file);
}

void HDRPostProcessingDockWidget::selectLUTDatabaseEntry(QString name)
{
    if (!m_pLUTComboBox)
        return;
    // The loop does not stop at a match, so among entries with equal text the last one ends up
    // selected. Without a match the selection stays as it was.
    for (int i = 0; i < m_pLUTComboBox->count(); ++i) {
        if (m_pLUTComboBox->itemText(i) != name)
            continue;
        // Handlers connected to the box do not run, so the entry is only shown as selected; any
        // loading is up to the caller.
        const QSignalBlocker blocker(m_pLUTComboBox);
        m_pLUTComboBox->setCurrentIndex(i);
    }
}

// ---- style ----

void HDRPostProcessingDockWidget::setLUTAreaStyleSheets()
{
    // The colours are derived from the current background, so this has to run again after the
    // background changes.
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
