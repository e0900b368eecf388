// "rawdev.ini": the RAW development window's controls stored in the user
// folder. Reading keeps every control whose stored value is missing or not
// sound (logged); writing leaves keys of other versions in the file.

#include "gui/raw/hdr_raw_development_window.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QSettings>

#include <cmath>
#include <iostream>
#include <vector>

namespace {

// The kind decides how a stored value is read and which class the control is cast to. These are
// static casts without a check at run time, so the kind in StoredKeys() has to fit the real class.
// Group boxes need their own kind because QGroupBox is not a QAbstractButton.
enum EKind
{
    eBUTTON,   // check box, checkable push button
    eGROUP,    // checkable group box
    eTEXT,     // line edit
    eINDEX,    // combo box
    eSCALE,    // the scale spin box
    eHDRSLIDER    // HDRSlider, relative position
};

// One entry of the settings file and the control behind it. The control is only pointed to; it
// belongs to the window.
struct SStoredKey
{
    QString key;
    EKind kind;
    QObject* control;
};

// Anything larger is not a settings file of this window.
constexpr qint64 c_MaxSettingsBytes = 1 << 20;

// Carries the prefix of loadSettings(); saveSettings() prints its messages itself.
void Log(const QString& text)
{
    std::cout << "HDRRAWDevelopmentWindow::loadSettings() -> " << text.toStdString() << std::endl;
}

// Bools as Qt writes them ("true"/"false") or as numbers 0 and 1.
bool ReadBool(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Spaces and case are ignored: " TRUE " is true, while "yes" or "2" is refused through ok.
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    *ok = false;
    // With ok false the returned value means nothing and must not be used.
    return false;
}

float ReadFloat(const QVariant& v, bool* ok)
{
    // QSettings reads an unquoted comma in an ini file as a list separator, so a hand-written 0,5
    // arrives as a string list and is refused here.
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
        *ok = false;
        return 0.0f;
    }
    return v.toFloat(ok);
}

} // namespace

// Takes the name without extension. Folder and name are joined as they are, with no separator
// added.
QString HDRRAWDevelopmentWindow::settingsPath(const QString& name)
{
    return Helper::GetUserFolder() + name + QStringLiteral(".ini");
}

namespace {

// The one table that both saving and loading walk through, so the two cannot drift apart. The key
// texts are the file format: renaming one makes loading skip the value saved under the old name.
// All controls have to be built before this is called.
std::vector<SStoredKey> StoredKeys(const HDRRAWDevelopmentWindow& w)
{
    std::vector<SStoredKey> keys;
    const auto add = [&](const char* key, EKind kind, QObject* control) {
        keys.push_back({QString::fromLatin1(key), kind, control});
    };
    // These keys do not follow the member names: they run from Typ1Button to Typ9Button.
    for (int n = 1; n <= 9; ++n)
        keys.push_back({QStringLiteral("Typ%1Button").arg(n), eBUTTON, w.imageTypeButton(n)});
    add("m_pFramesGroupBox", eGROUP, w.m_pFramesGroupBox);
    add("m_pFramesDarkLineEdit", eTEXT, w.m_pFramesDarkLineEdit);
    add("m_pFramesFlatLineEdit", eTEXT, w.m_pFramesFlatLineEdit);
    add("m_pColorspaceGroupBox", eGROUP, w.m_pColorspaceGroupBox);
    add("m_pColorspaceComboBox", eINDEX, w.m_pColorspaceComboBox);
    add("m_pOrientationCheckBox", eBUTTON, w.m_pOrientationCheckBox);
    add("m_pRAWjpgprvlumCheckBox", eBUTTON, w.m_pRAWjpgprvlumCheckBox);
    add("m_pRAWOptimizeCheckBox", eBUTTON, w.m_pRAWOptimizeCheckBox);
    add("m_pRAWNormalizeCheckBox", eBUTTON, w.m_pRAWNormalizeCheckBox);
    add("m_pScaleSpinBox", eSCALE, w.m_pScaleSpinBox);
    add("m_pScaleComboBox", eINDEX, w.m_pScaleComboBox);
    add("m_pWhiteBalanceGroupBox", eGROUP, w.m_pWhiteBalanceGroupBox);
    add("m_pDenoiseGroupBox", eGROUP, w.m_pDenoiseGroupBox);
    add("m_pDenoiseQualityButton1", eBUTTON, w.m_pDenoiseQualityButton1);
    add("m_pDenoiseQualityButton2", eBUTTON, w.m_pDenoiseQualityButton2);
    add("m_pDenoiseQualityButton3", eBUTTON, w.m_pDenoiseQualityButton3);
    add("m_pDenoiseSlider", eHDRSLIDER, w.m_pDenoiseSlider);
    add("m_pDenoiseDarkCheckBox", eBUTTON, w.m_pDenoiseDarkCheckBox);
    add("m_pDenoiseHotPixelCheckBox", eBUTTON, w.m_pDenoiseHotPixelCheckBox);
    add("m_pOptimizeGroupBox", eGROUP, w.m_pOptimizeGroupBox);
    add("m_pOptimizeExposureCheckBox", eBUTTON, w.m_pOptimizeExposureCheckBox);
    add("m_pOptimizeDarkGreyCheckBox", eBUTTON, w.m_pOptimizeDarkGreyCheckBox);
    add("m_pOptimizeLightsCheckBox", eBUTTON, w.m_pOptimizeLightsCheckBox);
    add("m_pOptimizeUseSensorDataCheckBox", eBUTTON, w.m_pOptimizeUseSensorDataCheckBox);
    add("m_pAlignmentGroupBox", eGROUP, w.m_pAlignmentGroupBox);
    // Each button of a row has its own key and nothing here makes them exclusive;
    // getAlignQuality() settles what several checked buttons mean.
    for (int n = 1; n <= 5; ++n)
        keys.push_back({QStringLiteral("m_pAlignmentQualityButton%1").arg(n), eBUTTON, w.alignQualityButton(n)});
    add("m_pAlignmentMTBsizeComboBox", eINDEX, w.m_pAlignmentMTBsizeComboBox);
    add("m_pAlignmentAutoCropCheckBox", eBUTTON, w.m_pAlignmentAutoCropCheckBox);
    add("m_pAlignmentReduceArtifactsComboBox", eINDEX, w.m_pAlignmentReduceArtifactsComboBox);
    add("m_pAlignmentDisplacementCheckBox", eBUTTON, w.m_pAlignmentDisplacementCheckBox);
    add("m_pAlignmentRotateCheckBox", eBUTTON, w.m_pAlignmentRotateCheckBox);
    add("m_pAlignmentZoomCheckBox", eBUTTON, w.m_pAlignmentZoomCheckBox);
    add("m_pAlignmentDetailCheckBox", eBUTTON, w.m_pAlignmentDetailCheckBox);
    add("m_pAlignmentMicroDetailsCheckBox", eBUTTON, w.m_pAlignmentMicroDetailsCheckBox);
    add("m_pAlignmentAlignGeneticCheckBox", eBUTTON, w.m_pAlignmentAlignGeneticCheckBox);
    add("m_pDeGhostGroupBox", eGROUP, w.m_pDeGhostGroupBox);
    add("m_pDeGhostLocalCheckBox", eBUTTON, w.m_pDeGhostLocalCheckBox);
    add("m_pDeGhostLocalComboBox", eINDEX, w.m_pDeGhostLocalComboBox);
    add("m_pDeGhostBlendSlider", eHDRSLIDER, w.m_pDeGhostBlendSlider);
    add("m_pDeGhostSlider", eHDRSLIDER, w.m_pDeGhostSlider);
    add("m_pDeGhostPanoramaCheckBox", eBUTTON, w.m_pDeGhostPanoramaCheckBox);
    for (int n = 1; n <= 8; ++n)
        keys.push_back({QStringLiteral("m_pDeGhostGradientButton%1").arg(n), eBUTTON, w.deGhostGradientButton(n)});
    add("m_pDeGhostGradientSlider", eHDRSLIDER, w.m_pDeGhostGradientSlider);
    add("m_pDeGhostGradientMinimumSlider", eHDRSLIDER, w.m_pDeGhostGradientMinimumSlider);
    add("m_pShowAgainCheckBox", eBUTTON, w.m_pShowAgainCheckBox);
    return keys;
}

// A path this window may read or replace: missing, or a regular file (also
// behind a link) of sensible size.
bool UsableSettingsFile(const QString& path, QString* why)
{
    return Helper::CheckSettingsFile(path, c_MaxSettingsBytes, why);
}

} // namespace

// Sets 4 first and then overrides it, so index 1 and also -1, no selection, end up with 4; index 0
// gives 2 and index 2 gives 6.
void HDRRAWDevelopmentWindow::applyMTBSize() const
{
    MP_UI_SetAlignMTBSize(4);
    const int index = m_pAlignmentMTBsizeComboBox->currentIndex();
    if (index == 0)
        MP_UI_SetAlignMTBSize(2);
    if (index == 2)
        MP_UI_SetAlignMTBSize(6);
}

void HDRRAWDevelopmentWindow::saveSettings(const QString& name)
{
    const QString path = settingsPath(name);
    QString why;
    // Tested before the folder is created or the file opened, so a path that is refused is left
    // untouched.
    if (!UsableSettingsFile(path, &why)) {
        std::cout << "HDRRAWDevelopmentWindow::saveSettings() -> not written, " << why.toStdString() << std::endl;
        return;
    }
    // Creates missing parent folders; does nothing if they are there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Helper::CSettingsFile settings(path, c_MaxSettingsBytes);
    // Only missing access stops the writing. A file with a format error is still written to.
    if (settings.status() == QSettings::AccessError) {
        std::cout << "HDRRAWDevelopmentWindow::saveSettings() -> not written, no access: " << path.toStdString()
                  << std::endl;
        return;
    }
    for (const SStoredKey& k : StoredKeys(*this)) {
        switch (k.kind) {
        case eBUTTON:
            settings.setValue(k.key, static_cast<QAbstractButton*>(k.control)->isChecked());
            break;
        case eGROUP:
            settings.setValue(k.key, static_cast<QGroupBox*>(k.control)->isChecked());
            break;
        case eTEXT:
            settings.setValue(k.key, static_cast<GUI::CLineEdit*>(k.control)->text());
            break;
        case eINDEX:
            settings.setValue(k.key, static_cast<QComboBox*>(k.control)->currentIndex());
            // Saving therefore also passes the chosen size on through MP_UI_SetAlignMTBSize(), not
            // only loading.
            if (k.control == m_pAlignmentMTBsizeComboBox)
                applyMTBSize();
            break;
        case eSCALE:
            settings.setValue(k.key, static_cast<QDoubleSpinBox*>(k.control)->value());
            break;
        case eHDRSLIDER:
            // Stores the position from 0 to 1 rather than the displayed value, so the file does
            // not depend on the slider's range.
            settings.setValue(k.key, QVariant::fromValue(static_cast<HDRSlider*>(k.control)->valueRel()));
            break;
        }
    }
    // The only save() call, reached after all keys are set; both early returns above leave without
    // it.
    settings.save();
}

// Takes each value on its own: a bad one is logged and its control keeps its state while the
// others are still loaded.
void HDRRAWDevelopmentWindow::loadSettings(const QString& name)
{
    const QString path = settingsPath(name);
    QString why;
    const QFileInfo info(path);
    // A missing file is normal and not logged. The three calls at the end still run, with the
    // controls as they are.
    if (!info.exists()) {
        // nothing stored
    } else if (!UsableSettingsFile(path, &why)) {
        Log(QStringLiteral("not read, ") + why);
    } else {
        Helper::CSettingsFile settings(path, c_MaxSettingsBytes);
        if (settings.status() != QSettings::NoError)
            Log(QStringLiteral("damaged file, reading what is sound: ") + path);
        for (const SStoredKey& k : StoredKeys(*this)) {
            // A key that is absent, for example because the control is newer than the file, is
            // passed over without a message.
            if (!settings.contains(k.key))
                continue;
            const QVariant v = settings.value(k.key);
            bool ok = false;
            switch (k.kind) {
            case eBUTTON:
            case eGROUP: {
                const bool on = ReadBool(v, &ok);
                // Leaves the switch with ok still false, which leads to the message below it.
                if (!ok)
                    break;
                if (k.kind == eBUTTON)
                    static_cast<QAbstractButton*>(k.control)->setChecked(on);
                else
                    static_cast<QGroupBox*>(k.control)->setChecked(on);
                break;
            }
            case eTEXT:
                // Only plain text is accepted; a value that was split into a list is refused.
                ok = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
                if (ok)
                    static_cast<GUI::CLineEdit*>(k.control)->setText(v.toString());
                break;
            case eINDEX: {
                auto* combo = static_cast<QComboBox*>(k.control);
                const int index = v.toInt(&ok);
                // With three entries 0 to 2 are valid. The test is needed because a stored index
                // may come from a longer list.
                ok = ok && index >= 0 && index < combo->count();
                if (ok)
                    combo->setCurrentIndex(index);
                break;
            }
            case eSCALE: {
                const double d = v.toDouble(&ok);
                ok = ok && std::isfinite(d);
                if (ok)
                    static_cast<QDoubleSpinBox*>(k.control)->setValue(d);
                break;
            }
            case eHDRSLIDER: {
                const float f = ReadFloat(v, &ok);
                // NaN has to go first, since both comparisons below are false for it. Infinity
                // passes and is limited like any large value: 1.7 or inf is logged and becomes 1.
                ok = ok && !std::isnan(f);
                if (!ok)
                    break;
                if (f < 0.0f || f > 1.0f)
                    Log(QStringLiteral("%1 limited to 0..1").arg(k.key));
                static_cast<HDRSlider*>(k.control)->setValueRel(RawDevelopmentSettings::ClampRel(f));
                break;
            }
            }
            // The value is cut to 40 characters to keep the log line short.
            if (!ok)
                Log(QStringLiteral("%1 skipped, unusable value \"%2\"").arg(k.key, v.toString().left(40)));
        }
    }
    // Runs on every path, also without a file, so the size passed on matches the combo box.
    applyMTBSize();
    // Needed because setChecked() above does not emit clicked; publishSettings() follows once all
    // controls are settled.
    applyDeGhostLocalRule();
    publishSettings();
}
