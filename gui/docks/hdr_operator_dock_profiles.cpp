// Fusion profiles of the fusion operator dock: the "*.pfp" files in the
// user folder's "profiles/", their version test, the reader shared with the
// dock's project state, and the profile list with save, delete, import and
// export.

#include "foundation/safe_save.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/widgets/gui_support.h"
#include "foundation/file_guard.h"

#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>

using OperatorDock::L;
using OperatorDock::Step;
using OperatorDock::ThemeIcon;
using OperatorDock::Wrapped;

namespace {

// Prefix that Key() puts before a setting's name. The strings passed to Key() and built by
// ParameterKey() are the file format: writeSettings and readSettings must spell them alike, and a
// changed spelling makes existing files read as if the setting were missing.
const char* const c_KeyPrefix = "OperatorDock/";
// Same packing as in checkFusionProfileVersion: major * 100000000 + minor * 100000 + build, so 6,
// 13 and 4017 give 600000000 + 1300000 + 4017 = 601304017. Keep it in step with the numbers
// written by writeSettings, because a stamp above this value is refused with -3.
constexpr qint64 c_iNewestVersion = 601304017;

// Gives nullptr for a missing table or a row outside it, and an entry may itself be null, so
// callers test the result. The slot is not checked here; callers keep it below c_iSlots.
HDRSlider* DockParameter(HDRSlider* (*sliders)[HDROperatorDockWidget::c_iSlots], unsigned rows, int row, int slot)
{
    return sliders && row >= 0 && row < int(rows) ? sliders[row][slot] : nullptr;
}

// Zero-padded to four digits: row 3, slot 12 gives "OperatorDock/Operator0003/Parameter0012".
QString ParameterKey(int row, int slot)
{
    return QStringLiteral("OperatorDock/Operator%1/Parameter%2")
        .arg(row, 4, 10, QLatin1Char('0'))
        .arg(slot, 4, 10, QLatin1Char('0'));
}

QString Key(const char* name)
{
    return QLatin1String(c_KeyPrefix) + QLatin1String(name);
}

// A relative position from the file: 0 for anything that is not a finite number.
float RelValue(const QSettings& settings, const QString& key)
{
    // toFloat() turns a missing key or unreadable text into 0, but it can also yield infinity or
    // NaN, which the next line maps to 0.
    const float v = settings.value(key).toFloat();
    return std::isfinite(v) ? v : 0.0f;
}

void SetRel(HDRSlider* slider, const QSettings& settings, const QString& key)
{
    slider->setValueRel(RelValue(settings, key));
}

// The index stored under key when it names an entry of the list; -1 else.
int StoredIndex(const QSettings& settings, const QString& key, int count)
{
    // The separate test keeps a missing key apart from a stored 0, which toInt() would both report
    // as 0.
    if (!settings.contains(key))
        return -1;
    const int index = settings.value(key).toInt();
    // With three entries, 0 to 2 pass and a stored 3 gives -1, for example when the file was
    // written with a longer list.
    return index >= 0 && index < count ? index : -1;
}

QString ButtonSheet(bool notice)
{
    if (notice)
        return L() ? QStringLiteral("QPushButton{min-width:80px; min-height: 30px}")
                   : QStringLiteral("QPushButton{min-width:50px; min-height: 20px}");
    return L() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
               : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}");
}

// Where import and export dialogs start.
QString DialogStartFolder()
{
    // An empty start folder leaves the choice of directory to QFileDialog.
    if (!g_pMainWindow)
        return QString();
    const HDROptionsWindow* options = g_pMainWindow->m_pOptionsWindow;
    if (options && !options->getResultVideosPath().isEmpty())
        return options->getPresetsPath();
    return g_pMainWindow->readLastSetting(QStringLiteral("lastDialogPath"));
}

// Characters a saved profile name keeps; every other one becomes "_".
QString CleanProfileName(const QString& name)
{
    // Dots and slashes are not in the list, so the result stays a single file name inside the
    // profile folder: "Mein/Test.1" becomes "Mein_Test_1". Replacement is one for one, so a name
    // that was not empty cannot become empty.
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #");
    QString out = name;
    for (QChar& c : out)
        if (!allowed.contains(c))
            c = QLatin1Char('_');
    return out;
}

// One mirror shared by every dock instance. As a function-local static it is built on the first
// call, so it does not depend on the order in which globals are initialised.
HDROperatorDockWidget::SProfileListMirror& Mirror()
{
    static HDROperatorDockWidget::SProfileListMirror mirror;
    return mirror;
}

} // namespace

// ---- files ----

QString HDROperatorDockWidget::fusionProfileFolder()
{
    // Nothing is put between the two parts, so the user data path has to end with a separator.
    // Without a main window the result is empty, which updateFusionProfileComboBox takes as "no
    // folder".
    return g_pMainWindow ? g_pMainWindow->getUserDataPath() + QStringLiteral("profiles/") : QString();
}

// Shared writer for both kinds of storage. A profile file gets the version stamp but no profile
// name; a project gets the name but no stamp. A setting added here needs its counterpart in
// readSettings, including a decision on what a file without the key should do.
void HDROperatorDockWidget::writeSettings(QSettings& settings, bool versionStamp, bool projectName)
{
    // Family 3 and format 300 are the exact values checkFusionProfileVersion demands. Raising
    // major, minor or build without raising c_iNewestVersion would make the import refuse files
    // written by this same code.
    if (versionStamp) {
        settings.setValue(QStringLiteral("VersionMajor"), 6);
        settings.setValue(QStringLiteral("VersionMinor"), 13);
        settings.setValue(QStringLiteral("VersionBuild"), 4017);
        settings.setValue(QStringLiteral("VersionFamily"), 3);
        settings.setValue(QStringLiteral("VersionVersion"), 300);
    }
    settings.setValue(Key("Preset"), m_pHDRPresetComboBox->currentIndex());
    settings.setValue(Key("Operator"), m_pOperatorListWidget->currentRow());
    // Stores the sliders of every operator, not just the selected one, so switching operators
    // after a load finds the saved values too. Slots without a slider write no key.
    for (int row = 0; row < int(m_iOperatorCount); ++row)
        for (int slot = 0; slot < c_iSlots; ++slot)
            if (const HDRSlider* slider = DockParameter(m_ppParameterSliders, m_iOperatorCount, row, slot))
                settings.setValue(ParameterKey(row, slot), slider->valueRel());
    // The name is stored rather than the index, because an entry's position depends on which files
    // are in the folder and how they sort.
    if (projectName)
        settings.setValue(Key("FusionProfileName"), m_pFusionProfileComboBox->currentText());
    settings.setValue(Key("Sigmoid"), m_pSigmoidSlider->valueRel());
    settings.setValue(Key("DepthSmooth"), m_pDepthMapSmoothSlider->valueRel());
    settings.setValue(Key("DepthErode"), m_pDepthMapErodeSlider->valueRel());
    settings.setValue(Key("DepthInverted"), m_pDepthMapInvertButton->isChecked());
    settings.setValue(Key("BWMode"), m_pBWCheckBox->isChecked());
    settings.setValue(Key("m_pHDRFusionSumButton1"), m_pHDRFusionSumButton1->isChecked());
    settings.setValue(Key("m_pHDRFusionSumButton2"), m_pHDRFusionSumButton2->isChecked());
    settings.setValue(Key("m_pHDRFusionSumButton3"), m_pHDRFusionSumButton3->isChecked());
    settings.setValue(Key("m_pHDRFusionSumButtonSharpen"), m_pHDRFusionSumButtonSharpen->isChecked());
    settings.setValue(Key("m_pDeGhostGroupBox"), m_pDeGhostGroupBox->isChecked());
    settings.setValue(Key("m_pDeGhostLocalCheckBox"), m_pDeGhostLocalCheckBox->isChecked());
    settings.setValue(Key("m_pDeGhostLocalComboBox"), m_pDeGhostLocalComboBox->currentIndex());
    settings.setValue(Key("m_pDeGhostBlendSlider"), m_pDeGhostBlendSlider->valueRel());
    settings.setValue(Key("m_pDeGhostSlider"), m_pDeGhostSlider->valueRel());
    settings.setValue(Key("m_pDeGhostPanoramaCheckBox"), m_pDeGhostPanoramaCheckBox->isChecked());
    settings.setValue(Key("m_pDeGhostGradientComboBox"), m_pDeGhostGradientComboBox->currentIndex());
    // The number is appended after the prefix is added, giving keys that end in "Button1" to
    // "Button8"; readSettings builds them the same way.
    for (int n = 1; n <= 8; ++n)
        settings.setValue(Key("m_pDeGhostGradientButton") + QString::number(n),
                          deGhostGradientButton(n)->isChecked());
    settings.setValue(Key("m_pDeGhostGradientSlider"), m_pDeGhostGradientSlider->valueRel());
    settings.setValue(Key("m_pDeGhostGradientMinimumSlider"), m_pDeGhostGradientMinimumSlider->valueRel());
}

// Applies stored settings to the dock. What a missing key does differs by group: operator sliders
// go to 0, the sigmoid and depth sliders and the de-ghost controls go to a default, and the
// black-and-white box and sum buttons stay as they are. Keep this in mind when moving a setting
// from one group to another.
void HDROperatorDockWidget::readSettings(QSettings& settings, bool projectName)
{
    // Holds back signals sent by the dock itself while it is half loaded. It does not silence the
    // child widgets, whose signals still reach the dock's slots, so some of them are blocked
    // separately below.
    const bool dockBlocked = blockSignals(true);
    // There is no contains() test here, so an operator slider without a key moves to relative
    // position 0 and not to its default.
    for (int row = 0; row < int(m_iOperatorCount); ++row)
        for (int slot = 0; slot < c_iSlots; ++slot)
            if (HDRSlider* slider = DockParameter(m_ppParameterSliders, m_iOperatorCount, row, slot))
                SetRel(slider, settings, ParameterKey(row, slot));

    // Missing keys read as 0; an index outside the lists keeps the current entry.
    const int row = settings.value(Key("Operator"), 0).toInt();
    if (row >= 0 && row < m_pOperatorListWidget->count())
        m_pOperatorListWidget->setCurrentRow(row);
    const int preset = settings.value(Key("Preset"), 0).toInt();
    if (preset >= 0 && preset < m_pHDRPresetComboBox->count())
        m_pHDRPresetComboBox->setCurrentIndex(preset);

    // A name no longer in the list falls back to entry 0, the placeholder. The index is set with
    // the same flag as in setProfileListIndexSilently: if fusionProfileComboBoxIndexChanged ran
    // here with a profile's index, it would load that profile's file over the project's own
    // values.
    if (projectName && settings.contains(Key("FusionProfileName"))) {
        const QString name = settings.value(Key("FusionProfileName")).toString();
        int found = 0;
        for (int i = 0; i < m_pFusionProfileComboBox->count(); ++i)
            if (m_pFusionProfileComboBox->itemText(i) == name)
                found = i;
        GUI::SetCurrentIndex(m_pFusionProfileComboBox, found, true);
    }

    struct SSliderKey
    {
        HDRSlider* slider;
        const char* key;
    };
    // Unlike the operator sliders, these return to their default when the key is missing, so a
    // value from the previously loaded file does not linger.
    for (const SSliderKey& s : {SSliderKey{m_pSigmoidSlider, "Sigmoid"}, SSliderKey{m_pDepthMapSmoothSlider, "DepthSmooth"},
                                SSliderKey{m_pDepthMapErodeSlider, "DepthErode"}}) {
        if (settings.contains(Key(s.key)))
            SetRel(s.slider, settings, Key(s.key));
        else
            s.slider->resetToDefault();
        // The sigmoid slider has a label of its own, which has to follow the new value whether it
        // was loaded or reset.
        if (s.slider == m_pSigmoidSlider)
            updateSigmoidLabel();
    }
    m_pDepthMapInvertButton->setChecked(settings.value(Key("DepthInverted"), false).toBool());
    // A missing key leaves the box alone. Its signals are blocked so that restoring the state does
    // not run the handlers of a user's click; the earlier blocking state is put back rather than
    // simply switched off.
    if (settings.contains(Key("BWMode"))) {
        const bool blocked = m_pBWCheckBox->blockSignals(true);
        m_pBWCheckBox->setChecked(settings.value(Key("BWMode")).toBool());
        m_pBWCheckBox->blockSignals(blocked);
    }
    // The metric is not among the stored settings, so a load puts its list back to the first
    // entry. The same goes for the fusion list further down.
    GUI::SetCurrentIndex(m_pHDRMetricComboBox, 0, true);
    struct SButtonKey
    {
        QAbstractButton* button;
        const char* key;
    };
    for (const SButtonKey& b : {SButtonKey{m_pHDRFusionSumButton1, "m_pHDRFusionSumButton1"},
                                SButtonKey{m_pHDRFusionSumButton2, "m_pHDRFusionSumButton2"},
                                SButtonKey{m_pHDRFusionSumButton3, "m_pHDRFusionSumButton3"},
                                SButtonKey{m_pHDRFusionSumButtonSharpen, "m_pHDRFusionSumButtonSharpen"}})
        if (settings.contains(Key(b.key)))
            b.button->setChecked(settings.value(Key(b.key)).toBool());
    // The icon has to match the button's checked state, which the loop above may have just
    // changed.
    if (settings.contains(Key("m_pHDRFusionSumButtonSharpen")))
        updateFusionSharpIcon();
    GUI::SetCurrentIndex(m_pHDRFusionComboBox, 0, true);
    updateHdrModeButtons();

    // De-ghost controls are loaded with their signals blocked. The previous states go into a
    // second list in the same order, and the loop near the end pairs them up again by position, so
    // neither list may be changed in between.
    const QList<QWidget*> controls = deGhostControls();
    QList<bool> blocked;
    for (QWidget* c : controls)
        blocked << c->blockSignals(true);
    // First a fixed starting state, then the stored values on top. A file without any de-ghost
    // keys therefore ends with the group off, local on, list entries 2 and 1, the eight gradient
    // buttons off and the sliders at their defaults, regardless of what was set before.
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostBlendSlider->resetToDefault();
    m_pDeGhostSlider->resetToDefault();
    m_pDeGhostGradientComboBox->setCurrentIndex(1);
    for (int n = 1; n <= 8; ++n)
        deGhostGradientButton(n)->setChecked(false);
    m_pDeGhostGradientSlider->resetToDefault();
    m_pDeGhostGradientMinimumSlider->resetToDefault();

    if (settings.contains(Key("m_pDeGhostGroupBox")))
        m_pDeGhostGroupBox->setChecked(settings.value(Key("m_pDeGhostGroupBox")).toBool());
    if (settings.contains(Key("m_pDeGhostLocalCheckBox")))
        m_pDeGhostLocalCheckBox->setChecked(settings.value(Key("m_pDeGhostLocalCheckBox")).toBool());
    // A missing or out-of-range index gives -1 and keeps entry 2 from the starting state above.
    const int local =
        StoredIndex(settings, Key("m_pDeGhostLocalComboBox"), m_pDeGhostLocalComboBox->count());
    if (local >= 0)
        m_pDeGhostLocalComboBox->setCurrentIndex(local);
    for (const SSliderKey& s : {SSliderKey{m_pDeGhostBlendSlider, "m_pDeGhostBlendSlider"},
                                SSliderKey{m_pDeGhostSlider, "m_pDeGhostSlider"}})
        if (settings.contains(Key(s.key)))
            SetRel(s.slider, settings, Key(s.key));
    if (settings.contains(Key("m_pDeGhostPanoramaCheckBox")))
        m_pDeGhostPanoramaCheckBox->setChecked(settings.value(Key("m_pDeGhostPanoramaCheckBox")).toBool());
    const int gradient =
        StoredIndex(settings, Key("m_pDeGhostGradientComboBox"), m_pDeGhostGradientComboBox->count());
    if (gradient >= 0)
        m_pDeGhostGradientComboBox->setCurrentIndex(gradient);
    for (int n = 1; n <= 8; ++n) {
        const QString key = Key("m_pDeGhostGradientButton") + QString::number(n);
        if (settings.contains(key))
            deGhostGradientButton(n)->setChecked(settings.value(key).toBool());
    }
    for (const SSliderKey& s : {SSliderKey{m_pDeGhostGradientSlider, "m_pDeGhostGradientSlider"},
                                SSliderKey{m_pDeGhostGradientMinimumSlider, "m_pDeGhostGradientMinimumSlider"}})
        if (settings.contains(Key(s.key)))
            SetRel(s.slider, settings, Key(s.key));

    // Comes after the last de-ghost value is set, so the raw window takes over the finished state
    // and not the interim defaults.
    if (g_pRawDevelopmentWindow)
        g_pRawDevelopmentWindow->syncDeGhostFromOperatorDock();
    // Called by hand because the controls' signals are still blocked, so no handler has adjusted
    // the enabled state to the loaded values.
    updateDeGhostLocalComboBoxEnabled();
    int k = 0;
    for (QWidget* c : controls)
        c->blockSignals(blocked[k++]);
    // The dock's signals are restored before publishing, so whatever it sends from there is not
    // swallowed. The whole load ends in this one explicit publish.
    blockSignals(dockBlocked);
    publishFusionSettings();
}

// Leaves the profile name out, since the file name already carries it.
void HDROperatorDockWidget::writeFusionProfile(QString path)
{
    Helper::CSettingsFile settings(path);
    writeSettings(settings, true, false);
}

// Returns the operator row in both cases, so the result does not tell whether the file was read. A
// refused file is logged and leaves the dock unchanged.
int HDROperatorDockWidget::readFusionProfile(QString path)
{
    QString error;
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error)) {
        GUI::LogLine(error);
        return m_pOperatorListWidget->currentRow();
    }
    Helper::CSettingsFile settings(path);
    readSettings(settings, false);
    return m_pOperatorListWidget->currentRow();
}

// Returns 1 for an acceptable file, -1 for a wrong or missing family, -2 for a wrong or missing
// format, -3 for a version newer than c_iNewestVersion and -4 for a file that fails the file
// check. The first failing test decides, so a foreign family reports -1 even if its version is
// also too new.
int HDROperatorDockWidget::checkFusionProfileVersion(QString path)
{
    // a pipe, device, folder or oversized file: refused before QSettings opens it
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings))
        return -4;
    const Helper::CSettingsFile settings(path);
    // In 64 bits: a large major number must not wrap round into the accepted range.
    qint64 version = 0;
    // Example of the wrap: major 43 gives 4300000000, which cut to 32 bits would be 5032704 and
    // pass as old. Minor has to stay below 1000 and build below 100000, or they spill into the
    // next higher field.
    if (settings.contains(QStringLiteral("VersionMajor")))
        version = settings.value(QStringLiteral("VersionMajor")).toLongLong() * 100000000;
    if (settings.contains(QStringLiteral("VersionMinor")))
        version += settings.value(QStringLiteral("VersionMinor")).toLongLong() * 100000;
    if (settings.contains(QStringLiteral("VersionBuild")))
        version += settings.value(QStringLiteral("VersionBuild")).toLongLong();
    // The default -1 makes a file without the key fail the family test. Missing version numbers,
    // by contrast, count as 0 and pass the age test.
    const int family = settings.value(QStringLiteral("VersionFamily"), -1).toInt();
    const int format = settings.value(QStringLiteral("VersionVersion"), 0).toInt();
    if (family != 3)
        return -1;
    if (format != 300)
        return -2;
    // Equal is accepted: build 4017 gives 601304017 and passes, build 4018 gives 601304018 and
    // returns -3.
    if (version > c_iNewestVersion)
        return -3;
    return 1;
}

// Stores the dock's state in the caller's project settings, with the name of the selected profile
// and without a version stamp. A null pointer does nothing.
void HDROperatorDockWidget::SaveProject(QSettings* settings, const QString&)
{
    if (settings)
        writeSettings(*settings, false, true);
}

// Counterpart of SaveProject. The stored settings themselves are applied and the profile is merely
// selected by name, so a project keeps its own values even if the profile file has changed or
// gone.
void HDROperatorDockWidget::LoadProject(QSettings* settings, const QString&)
{
    if (settings)
        readSettings(*settings, true);
}

// ---- the profile list ----

void HDROperatorDockWidget::setProfileListMirror(SProfileListMirror mirror)
{
    // Replaces the callbacks without touching either list; a later refill or index change is the
    // first to use them.
    Mirror() = std::move(mirror);
}

// The dock pointer is tested before the callback is called, so the callback does not run when
// there is no post-processing dock. The result may be null, and callers check it.
QComboBox* HDROperatorDockWidget::mirrorProfileList() const
{
    return g_pPostProcessingDock && Mirror().list ? Mirror().list() : nullptr;
}

// Builds the group, connects its signals and fills the list last. Adding the first item moves the
// index from -1 to 0 and so already runs fusionProfileComboBoxIndexChanged, which loads nothing
// for index 0.
void HDROperatorDockWidget::createFusionProfileGroup()
{
    const int s = Step();
    const bool large = L() != 0;
    const int h = large ? 34 : 26;
    m_pFusionProfileGroupBox = new QGroupBox(tr("Focus-Fusions Profile"), this);
    auto* layout = new QVBoxLayout(m_pFusionProfileGroupBox);
    auto* row1 = new QHBoxLayout();
    m_pFusionProfileComboBox = new GUI::CComboBox(m_pFusionProfileGroupBox, false);
    m_pFusionProfileComboBox->setToolTip(Wrapped(tr("tooltip Fusion Profile Combobox")));
    m_pFusionProfileComboBox->setMaxVisibleItems(30);
    m_pFusionProfileComboBox->setFixedHeight(h);
    m_pFusionProfileComboBox->setFixedWidth(171 + s);
    auto iconButton = [this, h](const char* icon, const QString& tip) {
        auto* b = new GUI::CPushButton(m_pFusionProfileGroupBox, false);
        b->setIcon(ThemeIcon(icon));
        b->setToolTip(Wrapped(tip));
        b->setFixedSize(26, h);
        return b;
    };
    m_pFusionProfileSaveButton = iconButton("HDRProfileSave", tr("tooltip Fusion Profile Save Button"));
    m_pFusionProfileDeleteButton = iconButton("HDRProfileDelete", tr("tooltip Fusion Profile Delete Button"));
    row1->addWidget(m_pFusionProfileComboBox);
    row1->addWidget(m_pFusionProfileSaveButton);
    row1->addWidget(m_pFusionProfileDeleteButton);
    layout->addLayout(row1);
    auto* row2 = new QHBoxLayout();
    auto textButton = [this, h](const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, m_pFusionProfileGroupBox);
        b->setToolTip(Wrapped(tip));
        b->setFixedHeight(h);
        return b;
    };
    m_pFusionProfileImportButton = textButton(tr("Profil importieren"), tr("tooltip Fusion Profile Import Button"));
    m_pFusionProfileExportButton = textButton(tr("Profil exportieren"), tr("tooltip Fusion Profile Export Button"));
    row2->addWidget(m_pFusionProfileImportButton);
    row2->addWidget(m_pFusionProfileExportButton);
    layout->addLayout(row2);
    m_pContentLayout->addWidget(m_pFusionProfileGroupBox);

    connect(m_pFusionProfileComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionProfileComboBoxIndexChanged);
    connect(m_pFusionProfileSaveButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::fusionProfileSaveButtonClicked);
    connect(m_pFusionProfileDeleteButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::fusionProfileDeleteButtonClicked);
    connect(m_pFusionProfileImportButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::importFusionProfileClicked);
    connect(m_pFusionProfileExportButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::exportFusionProfileClicked);
    updateFusionProfileComboBox();
}

// Entry 0 is the placeholder and entry 1 the separator, so profiles start at index 2: with "A.pfp"
// and "B.pfp" in the folder, A is 2 and B is 3. The delete and export slots rely on this with
// their test for an index below 2.
void HDROperatorDockWidget::updateFusionProfileComboBox()
{
    // Signals are not blocked, so a rebuild reports -1 and then 0 to the index slot. Neither loads
    // a profile, but the earlier selection is lost and callers that need one must set it again.
    m_pFusionProfileComboBox->clear();
    m_pFusionProfileComboBox->addItem(tr("Profil auswählen"));
    m_pFusionProfileComboBox->insertSeparator(1);
    const QString folder = fusionProfileFolder();
    // An empty path would make QDir list the program's working directory.
    if (folder.isEmpty())
        return;
    // The match is case sensitive, so "X.PFP" is not listed. That fits the load and delete code,
    // which appends a lower-case ".pfp" to the entry's text.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.pfp")}, QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QFileInfo& file : files) {
        QString name = file.fileName();
        name.chop(4);   // ".pfp" only at the end
        m_pFusionProfileComboBox->addItem(name);
    }
}

// Call this after the files on disk have changed, because the dock's list is read from the folder.
// The second list is refilled through the mirror when that dock exists.
void HDROperatorDockWidget::refillProfileLists()
{
    updateFusionProfileComboBox();
    if (g_pPostProcessingDock && Mirror().refill)
        Mirror().refill();
}

// Selects an entry without loading the profile behind it. With mirror set, the second list is
// moved to the same index, which presumes that both lists have the same entries in the same order.
void HDROperatorDockWidget::setProfileListIndexSilently(int index, bool mirror)
{
    GUI::SetCurrentIndex(m_pFusionProfileComboBox, index, true);
    if (QComboBox* list = mirror ? mirrorProfileList() : nullptr)
        GUI::SetCurrentIndex(list, index, true);
}

// Goes through the normal signal, so the index slot also moves the mirrored list to 0; the dock's
// settings stay as they are. The null test allows a call before createFusionProfileGroup has run.
void HDROperatorDockWidget::ResetFusionProfile()
{
    if (m_pFusionProfileComboBox)
        m_pFusionProfileComboBox->setCurrentIndex(0);
}

void HDROperatorDockWidget::showProfileNotice(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Information, title, text, QString(), tr("Ok"));
    box.setStyleSheet(ButtonSheet(true));
    box.exec();
}

// ---- slots ----

void HDROperatorDockWidget::fusionProfileComboBoxIndexChanged(int index)
{
    // The placeholder (0) and the empty list (-1) load nothing. Both occur during a rebuild of the
    // list.
    if (index > 0) {
        reportUsage("0311_FusionProfileChanged");
        readFusionProfile(fusionProfileFolder() + m_pFusionProfileComboBox->itemText(index) +
                          QStringLiteral(".pfp"));
        emitForced();
    }
    // Runs for every index, including 0 and -1, so the second list also follows a reset. It is set
    // with the silent flag so that the change is not reported back as a new selection.
    if (QComboBox* list = mirrorProfileList())
        GUI::SetCurrentIndex(list, index, true);
}

void HDROperatorDockWidget::fusionProfileSaveButtonClicked()
{
    const int current = m_pFusionProfileComboBox->currentIndex();
    // Proposes the selected profile's own name, so saving changes to it needs just a confirmation.
    const QString proposed = current > 0 ? m_pFusionProfileComboBox->currentText() : tr("Neues Profil");
    HDRInputDialog dialog(this, tr("Profilme benennen"), tr("Vergeben Sie einen Profil-Namen:"), proposed, tr("OK"),
                          tr("Abbrechen"));
    dialog.setStyleSheet(
        L() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px} QLineEdit{min-height: 30px};")
            : QStringLiteral("QPushButton{min-width:80px; min-height: 25px} QLineEdit{min-height: 22px};"));
    dialog.exec();
    const QString text = dialog.textValue();
    // 1 is QDialog::Accepted; cancelling or an empty name ends here before anything is written.
    if (dialog.result() != 1 || text.isEmpty())
        return;
    reportUsage("0308_FusionProfileSaved");
    const QString name = CleanProfileName(text);
    const QString folder = fusionProfileFolder();
    QDir().mkpath(folder);
    writeFusionProfile(folder + name + QStringLiteral(".pfp"));
    // The file has to be written first, since the list is rebuilt from the folder.
    refillProfileLists();
    // Searches for the cleaned name, because that is what the file is called: "a.b" is listed as
    // "a_b". If the file did not appear, found stays 0 and the placeholder is selected. The
    // selection is silent, as the dock already holds the values just saved.
    int found = 0;
    for (int i = 0; i < m_pFusionProfileComboBox->count(); ++i)
        if (m_pFusionProfileComboBox->itemText(i) == name)
            found = i;
    setProfileListIndexSilently(found, true);
}

void HDROperatorDockWidget::fusionProfileDeleteButtonClicked()
{
    const int index = m_pFusionProfileComboBox->currentIndex();
    // Entries 0 and 1 are the placeholder and the separator, with no file behind them.
    if (index < 2) {
        showProfileNotice(tr("Keine Profile aktiv"), tr("Es ist kein Profil zum Löschen aktiviert."));
        return;
    }
    const QString name = m_pFusionProfileComboBox->currentText();
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    // The question appears only when this option is ticked. Without an options window the profile
    // is deleted without asking.
    if (options && options->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Löschen eines Profiles"),
                          tr("Wollen Sie das Profil '%1' löschen?").arg(name), tr("Ja"), tr("Nein"));
        box.setStyleSheet(ButtonSheet(false));
        box.exec();
        if (!box.isYesClicked())
            return;
    }
    reportUsage("0309_FusionProfileDeleted");
    QFile::remove(fusionProfileFolder() + name + QStringLiteral(".pfp"));
    // Reading the folder again shows what is really there: if the file could not be removed, its
    // entry comes back. Afterwards the placeholder is selected, while the dock keeps the values
    // the profile had set.
    refillProfileLists();
    setProfileListIndexSilently(0, true);
}

// Copies the chosen files into the profile folder without loading any of them. Files are judged
// one by one, so a refused file does not stop the rest, and a single notice lists both groups at
// the end.
void HDROperatorDockWidget::importFusionProfileClicked()
{
    QFileDialog dialog(this, tr("Profile importieren"), DialogStartFolder(), QStringLiteral("pfp (*.pfp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.selectNameFilter(QStringLiteral("pfp (*.pfp)"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    const QString folder = fusionProfileFolder();
    QDir().mkpath(folder);
    QString accepted = QStringLiteral("<u>") + tr("Importierte Profile") + QStringLiteral("</u><br/>");
    QString rejected = QStringLiteral("<br/><u>") + tr("Nicht importierte Profile") + QStringLiteral("</u><br/>");
    int acceptedCount = 0, rejectedCount = 0;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        const int result = checkFusionProfileVersion(path);
        std::cout << path.toStdString() << " -> " << result << std::endl;
        QString reason;
        // The version test returns just a number, so the file check is repeated here to get its
        // text for the user.
        if (result == -4)
            Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &reason);
        else if (result < 1)
            reason = tr("Fehlercode") + QStringLiteral(": ") + QString::number(result);
        else if (QFileInfo::exists(folder + name))
            reason = tr("Profil existiert bereits");
        else if (!QFile::copy(path, folder + name))
            reason = tr("Kopieren fehlgeschlagen");
        // An empty reason is the mark of success, so every failing branch above must set a text.
        if (reason.isEmpty()) {
            // The notice is built as HTML, so a name such as "a<b>.pfp" has to be escaped to be
            // shown as written.
            accepted += QStringLiteral("- ") + name.toHtmlEscaped() + QStringLiteral("<br/>");
            ++acceptedCount;
        } else {
            rejected += QStringLiteral("- ") + name.toHtmlEscaped() + QStringLiteral(" (") + reason +
                        QStringLiteral(")<br/>");
            ++rejectedCount;
        }
    }
    QString message;
    if (acceptedCount > 0)
        message += accepted;
    if (rejectedCount > 0)
        message += rejected;
    // The notice is modal, so the lists are refilled after the user has closed it, and the
    // selection then returns to the placeholder.
    showProfileNotice(tr("FusionProfile Import Messagetitle"), message);
    refillProfileLists();
}

// Writes the dock's current settings rather than copying the stored profile, so slider changes
// made since the profile was loaded go into the exported file. The selected profile supplies the
// proposed file name.
void HDROperatorDockWidget::exportFusionProfileClicked()
{
    if (m_pFusionProfileComboBox->currentIndex() < 2) {
        showProfileNotice(tr("Keine Profil aktiv"), tr("Es ist kein Profil zum Export aktiviert."));
        return;
    }
    const QString text = m_pFusionProfileComboBox->currentText();
    const QString proposed = DialogStartFolder() + QLatin1Char('/') + (text.isEmpty() ? tr("MyProfile") : text);
    QFileDialog dialog(this, tr("FusionProfile exportieren"), proposed, QStringLiteral("pfp (*.pfp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Adds the extension when the user leaves it out: "MyProfile" is saved as "MyProfile.pfp".
    dialog.setDefaultSuffix(QStringLiteral("pfp"));
    dialog.selectNameFilter(QStringLiteral("pfp (*.pfp)"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty string for an empty list, where direct indexing would be out of
    // range.
    const QString path = dialog.selectedFiles().value(0);
    if (!path.isEmpty())
        writeFusionProfile(path);
}
