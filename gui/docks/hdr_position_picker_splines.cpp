// Curve mode of the position picker: the preset combos, the search for the
// preset that matches the curve, stronger, weaker and mirrored curves, and
// the curve files ("spline.ini" in the user folder and the user's own).

#include "gui/docks/hdr_position_picker.h"

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"

#include <QBoxLayout>
#include <QIcon>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// These two sizes set the preset table, the bounds test in splinePreset() and the length of the
// key lists. A new preset needs a row in both families and a key in both lists: a row left out
// would be all zeros, a key left out a null pointer.
constexpr int kFamilies = 2;
constexpr int kPresets = 11;

// Pairs 0..5 of each preset; the rest of the 128 pairs are zero.
const float kPresetPoints[kFamilies][kPresets][12] = {
    {
        {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1},
        {0, 0, 0.2f, 0.27f, 0.4f, 0.52f, 0.6f, 0.74f, 0.8f, 0.9f, 1, 1},
        {0, 0, 0.2f, 0.08f, 0.4f, 0.2f, 0.6f, 0.39f, 0.8f, 0.7f, 1, 1},
        {0, 0, 0.2f, 0.26f, 0.4f, 0.45f, 0.6f, 0.55f, 0.8f, 0.75f, 1, 1},
        {0, 0, 0.2f, 0.1f, 0.4f, 0.35f, 0.6f, 0.65f, 0.8f, 0.9f, 1, 1},
        {0, 0, 0.2f, 0.4f, 0.4f, 0.49f, 0.6f, 0.51f, 0.8f, 0.6f, 1, 1},
        {0, 0.2f, 0.2f, 0, 0.4f, 0.3f, 0.6f, 0.7f, 0.8f, 1, 1, 0.8f},
        {0, 0, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.65f, 0.8f, 0.88f, 1, 1},
        {0, 0, 0.2f, 0.12f, 0.4f, 0.35f, 0.6f, 0.6f, 0.8f, 0.8f, 1, 1},
        {0, 0, 0.2f, 0.16f, 0.27f, 0.33f, 0.73f, 0.67f, 0.8f, 0.84f, 1, 1},
        {0, 1, 0.2f, 0.8f, 0.4f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 1, 0},
    },
    {
        {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1},
        {0, 0, 0.2f, 0.02f, 0.4f, 0.04f, 0.6f, 0.2f, 0.8f, 0.8f, 1, 1},
        {0, 0, 0.2f, 0.15f, 0.4f, 0.85f, 0.6f, 0.85f, 0.8f, 0.15f, 1, 0},
        {0, 1, 0.2f, 0.8f, 0.4f, 0.2f, 0.6f, 0.04f, 0.8f, 0.02f, 1, 0},
        {0, 1, 0.15f, 0.8f, 0.3f, 0.3f, 0.7f, 0.3f, 0.85f, 0.8f, 1, 1},
        {0, 0, 0.2f, 0.1f, 0.4f, 0.35f, 0.6f, 0.65f, 0.8f, 0.9f, 1, 1},
        {0, 1, 0.2f, 0.9f, 0.4f, 0.65f, 0.6f, 0.35f, 0.8f, 0.1f, 1, 0},
        {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 0},
        {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1},
        {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 0},
        {0, 0.5f, 0.2f, 0.9f, 0.4f, 1, 0.6f, 1, 0.8f, 0.9f, 1, 0.5f},
    },
};

// Entry 0 stands for a curve that is no preset, so entry i names row i - 1 of family 0. The order
// has to follow the table: "eSplGradation linear" is entry 1 and selects row 0, where y equals x.
const char* const kGradationKeys[kPresets + 1] = {
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation custom"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation linear"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation over exposed"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation under exposed"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation expand"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress intense"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation overexpand"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation bright light"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation deep shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation Artwork"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation inverted"),
};

// Same shift by one for family 1: "eSplEffect flat" is entry 1 and selects row 0, where y is 1
// throughout.
const char* const kEffectKeys[kPresets + 1] = {
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect custom"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect flat"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect lights"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect midtones"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect shadows"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect extremes"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect constant low"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect cut extremes"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light&shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect centered"),
};

constexpr int kCurvePairs = 6;

} // namespace

// Takes the table row, not the combo entry, so callers that hold an entry subtract 1 first. The
// null result doubles as their range check.
const float* HDRPositionPicker::splinePreset(int family, int preset)
{
    if (family < 0 || family >= kFamilies || preset < 0 || preset >= kPresets)
        return nullptr;
    return kPresetPoints[family][preset];
}

void HDRPositionPicker::buildCurveControls(QWidget* stackHost, QVBoxLayout* outer, bool large)
{
    // The cast is unchecked, so the caller has to pass a real QStackedWidget.
    auto* stack = static_cast<QStackedWidget*>(stackHost);
    // m_iSplineFamily must be set before this runs, as it decides which combo is built. The
    // pointer of the other combo stays null, which is why the rest of the code tests both before
    // use.
    if (m_iSplineFamily == 0 || m_iSplineFamily == 1) {
        auto* combo = new GUI::CComboBox(stack);
        combo->setMaxVisibleItems(12);
        if (large)
            combo->setFixedHeight(32);
        const char* const* keys = m_iSplineFamily == 0 ? kGradationKeys : kEffectKeys;
        // The loop runs to kPresets inclusive because of the extra custom entry: 12 items, which
        // is also the number visible without scrolling.
        for (int i = 0; i <= kPresets; ++i)
            combo->addItem(tr(keys[i]));
        (m_iSplineFamily == 0 ? m_pGradationCombo : m_pEffectCombo) = combo;
        stack->addWidget(combo);
        // Connected only after the items are in. Adding the first item to an empty combo moves its
        // index to 0, and that change should not arrive in the slot during construction.
        connect(combo, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
    } else {
        // A family without presets still gets an empty page, so the stack has something to show.
        stack->addWidget(new QWidget(stack));
    }

    struct SButton
    {
        const char* icon;
        const char* tip;
        void (HDRPositionPicker::*slot)();
    };
    // The position in this table is also the index in m_apCurveButtons and sets the grouping
    // below: two neighbours form one group. The tips are only marked for translation here and are
    // translated when the button is made.
    static const SButton buttons[8] = {
        {"Spline_toClipboard", QT_TR_NOOP("tooltip SplineToClipboard"), &HDRPositionPicker::toClipboardButtonClicked},
        {"Spline_fromClipboard", QT_TR_NOOP("tooltip SplineFromClipboard"),
         &HDRPositionPicker::fromClipboardButtonClicked},
        {"Spline_decrease", QT_TR_NOOP("tooltip Decrease Button"), &HDRPositionPicker::decreaseButtonClicked},
        {"Spline_increase", QT_TR_NOOP("tooltip Increase Button"), &HDRPositionPicker::increaseButtonClicked},
        {"Spline_MirrorHir", QT_TR_NOOP("tooltip HorMirror Button"), &HDRPositionPicker::horMirrorButtonClicked},
        {"Spline_MirrorVer", QT_TR_NOOP("tooltip VerMirror Button"), &HDRPositionPicker::verMirrorButtonClicked},
        {"Spline_save", QT_TR_NOOP("tooltip SaveSpline"), &HDRPositionPicker::saveButtonClicked},
        {"Spline_load", QT_TR_NOOP("tooltip LoadSpline"), &HDRPositionPicker::loadButtonClicked},
    };
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* group = nullptr;
    for (int i = 0; i < 8; ++i) {
        if (i % 2 == 0) {
            group = new QHBoxLayout;
            group->setSpacing(2);
            // Buttons 0 and 1 sit on the left, 2 to 5 in two centred groups, 6 and 7 on the right.
            // A stretch follows each of the first three groups and spreads the row over the width.
            const Qt::Alignment align = i == 0 ? Qt::AlignLeft : (i == 6 ? Qt::AlignRight : Qt::AlignHCenter);
            row->addLayout(group);
            row->setAlignment(group, align);
            if (i < 6)
                row->addStretch(1);
        }
        auto* b = new GUI::CPushButton(this);
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(buttons[i].icon)));
        b->setToolTip(QStringLiteral("<H4><p>") + tr(buttons[i].tip) + QStringLiteral("</p></H4><p></p>"));
        if (i >= 6)
            b->setFixedSize(large ? 40 : 30, large ? 32 : 24);
        else
            b->setFixedSize(large ? 40 : 30, large ? 34 : 24);
        connect(b, &QPushButton::clicked, this, buttons[i].slot);
        group->addWidget(b);
        m_apCurveButtons[i] = b;
    }
    outer->addLayout(row);
}

void HDRPositionPicker::setCombosCustom()
{
    for (GUI::CComboBox* combo : {m_pGradationCombo, m_pEffectCombo})
        if (combo != nullptr) {
            // Without the block the index change would run comboBoxIndexChanged(), although only
            // the label of the curve changes here and not its points.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(0);
        }
}

// The preset counts as a combo entry here: 0 is custom, 1 the first table row.
void HDRPositionPicker::setSplinePreset(int family, int preset)
{
    if (m_iType == eModeCurve) {
        GUI::CComboBox* combo = family == 0 ? m_pGradationCombo : (family == 1 ? m_pEffectCombo : nullptr);
        if (combo != nullptr) {
            // Signals are left on deliberately: a changed index runs comboBoxIndexChanged() at
            // once, which loads the preset's points and emits valueUpdated(). If the combo already
            // shows this entry, nothing is emitted and the points stay as they are.
            combo->setCurrentIndex(preset);
            m_pControlStack->setCurrentWidget(combo);
        }
    }
    m_iSplineFamily = family;
    m_iSplinePreset = preset;
    // Has to come last, so that the value copy takes the points the combo may just have loaded.
    std::copy(std::begin(m_afPoints), std::end(m_afPoints), m_afValues);
}

void HDRPositionPicker::comboBoxIndexChanged(int index)
{
    if (m_iType != eModeCurve)
        return;
    QObject* from = sender();
    // The family comes from the combo that sent the signal. A direct call, or one from another
    // sender, gives -1 and then only refreshes the preview and reports the value.
    const int family = from != nullptr && from == m_pGradationCombo ? 0
                       : (from != nullptr && from == m_pEffectCombo ? 1 : -1);
    if (family >= 0) {
        // Custom describes no particular curve, so choosing it leaves the points alone and reports
        // nothing.
        if (index <= 0)
            return;
        const float* preset = splinePreset(family, index - 1);
        if (preset == nullptr)
            return;
        // Pairs 6 to 127 are set to zero as well, because selectMatchingSplinePreset() compares
        // the whole table and leftovers there would prevent a match.
        for (unsigned i = 0; i < kPairs; ++i)
            setPoint(i < kCurvePairs ? preset[2 * i] : 0.0f, i < kCurvePairs ? preset[2 * i + 1] : 0.0f, i);
    }
    updatePreview();
    emit valueUpdated();
}

void HDRPositionPicker::selectMatchingSplinePreset()
{
    if (m_iType != eModeCurve || (m_iSplineFamily != 0 && m_iSplineFamily != 1))
        return;
    int entry = 0;
    // The first matching row wins, so the table order settles ties. In family 0, y values of 0,
    // 0.22, 0.42, 0.63, 0.84 and 1 at the usual x steps lie within 0.05 of both row 0 and row 7;
    // the combo then shows entry 1, not 8.
    for (int p = 0; p < kPresets && entry == 0; ++p) {
        const float* preset = kPresetPoints[m_iSplineFamily][p];
        bool match = true;
        for (unsigned i = 0; i < kPairs && match; ++i) {
            const float px = i < kCurvePairs ? preset[2 * i] : 0.0f;
            const float py = i < kCurvePairs ? preset[2 * i + 1] : 0.0f;
            match = std::fabs(px - m_afPoints[2 * i]) <= 0.05f && std::fabs(py - m_afPoints[2 * i + 1]) <= 0.05f;
        }
        if (match)
            entry = p + 1;
    }
    GUI::CComboBox* combo = m_iSplineFamily == 0 ? m_pGradationCombo : m_pEffectCombo;
    if (combo != nullptr) {
        // The block matters here: otherwise selecting the entry would replace the nearly matching
        // curve with the exact preset points. Entry 0 is shown if no row matched.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(entry);
    }
}

// The level is that of row 0 of the family: the diagonal for family 0, a constant 1 for family 1.
// With a false result n is left untouched.
bool HDRPositionPicker::neutralLevel(float x, float* n) const
{
    if (m_iSplineFamily == 0)
        *n = x;
    else if (m_iSplineFamily == 1)
        *n = 1.0f;
    else
        return false;
    return true;
}

// Common end of the button edits. The curve no longer counts as a preset, even if it happens to
// equal one, until selectMatchingSplinePreset() looks again.
void HDRPositionPicker::finishCurveEdit()
{
    setCombosCustom();
    updatePreview();
    emit valueUpdated();
}

void HDRPositionPicker::increaseButtonClicked()
{
    float n = 0.0f;
    // This call only asks whether the family has a neutral level; n is worked out again for each
    // point.
    if (neutralLevel(0.0f, &n)) {
        float f = 0.1f;
        for (int i = 0; i < kCurvePairs; ++i) {
            const float x = m_afPoints[2 * i], y = m_afPoints[2 * i + 1];
            neutralLevel(x, &n);
            const float t = y - (n - y) * 0.1f;
            // One factor serves all points, so the curve keeps its proportions when one of them
            // reaches the edge. Family 0, x = 0.6, y = 0.98: t is 1.018, so f drops to 0.1 * 0.02
            // / 0.038, about 0.053, and the point lands on 1. A point already on the edge and
            // pushed outwards makes f zero, and nothing moves.
            if (t > 1.0f || t < 0.0f)
                f = std::min(f, 0.1f * (std::clamp(t, 0.0f, 1.0f) - y) / (t - y));
        }
        for (int i = 0; i < kCurvePairs; ++i) {
            const float x = m_afPoints[2 * i], y = m_afPoints[2 * i + 1];
            neutralLevel(x, &n);
            // The factor already keeps the points in range; the clamp catches rounding.
            setPoint(x, std::clamp(y - (n - y) * f, 0.0f, 1.0f), unsigned(i));
        }
    }
    finishCurveEdit();
}

void HDRPositionPicker::decreaseButtonClicked()
{
    float n = 0.0f;
    if (neutralLevel(0.0f, &n))
        for (int i = 0; i < kCurvePairs; ++i) {
            const float x = m_afPoints[2 * i], y = m_afPoints[2 * i + 1];
            neutralLevel(x, &n);
            // Moves each point a tenth of the way to its neutral level: y = 0.5 with n = 0.7
            // becomes 0.52. It cannot overshoot, so no common factor is needed. It does not
            // exactly undo an increase: the distance is scaled by 1.1 and then 0.9, which leaves
            // 0.99 of it.
            setPoint(x, std::clamp(y + (n - y) * 0.1f, 0.0f, 1.0f), unsigned(i));
        }
    finishCurveEdit();
}

void HDRPositionPicker::horMirrorButtonClicked()
{
    // The copy is needed because pairs 0 to 2 are overwritten before pairs 3 to 5 read them.
    float old[2 * kCurvePairs];
    std::copy(m_afPoints, m_afPoints + 2 * kCurvePairs, old);
    for (int i = 0; i < kCurvePairs; ++i) {
        // Reversing the order along with x keeps x ascending: pair 1 at (0.15, 0.8) becomes pair 4
        // at (0.85, 0.8). The ends 0 and 1 swap exactly, which loadSplineFile() insists on.
        m_afPoints[2 * i] = 1.0f - old[2 * (5 - i)];
        m_afPoints[2 * i + 1] = old[2 * (5 - i) + 1];
    }
    finishCurveEdit();
}

void HDRPositionPicker::verMirrorButtonClicked()
{
    // Only y is flipped, so the x order stays valid without moving any pair.
    for (int i = 0; i < kCurvePairs; ++i)
        m_afPoints[2 * i + 1] = 1.0f - m_afPoints[2 * i + 1];
    finishCurveEdit();
}

void HDRPositionPicker::saveSplineFile(const QString& path)
{
    Helper::CSettingsFile file(path);
    // The keys count from 1, so pair 0 is stored as x1 and y1 and pair 5 as x6 and y6.
    // loadSplineFile() relies on the same names.
    for (int i = 1; i <= kCurvePairs; ++i) {
        const float x = m_afPoints[2 * (i - 1)], y = m_afPoints[2 * (i - 1) + 1];
        file.setValue(QStringLiteral("x%1").arg(i), QVariant(x));
        file.setValue(QStringLiteral("y%1").arg(i), QVariant(y));
        std::cout << "x" << i << ": " << x << " - y" << i << ": " << y << std::endl;
    }
    file.save();
}

bool HDRPositionPicker::loadSplineFile(const QString& path)
{
    Helper::CSettingsFile file(path);
    float curve[2 * kCurvePairs];
    // Works on a copy that starts as the current curve, so a refused file changes nothing and a
    // pair missing from the file keeps its present point.
    std::copy(m_afPoints, m_afPoints + 2 * kCurvePairs, curve);
    bool readable = true;
    for (int i = 1; i <= kCurvePairs && readable; ++i) {
        const QString kx = QStringLiteral("x%1").arg(i), ky = QStringLiteral("y%1").arg(i);
        // A pair counts only with both keys; a lone x or y is ignored. The mixture is checked as a
        // whole below, so a partial file may be refused because its points do not fit between the
        // current ones.
        if (!file.contains(kx) || !file.contains(ky))
            continue;
        bool okX = false, okY = false;
        curve[2 * (i - 1)] = file.value(kx).toFloat(&okX);
        curve[2 * (i - 1) + 1] = file.value(ky).toFloat(&okY);
        readable = okX && okY;
    }
    // The engine's spline divides by the x steps: the curve must stay finite,
    // within 0..1 and ascend from x = 0 to x = 1.
    bool valid = readable && curve[0] == 0.0f && curve[2 * (kCurvePairs - 1)] == 1.0f;
    // The comparison with the previous x is strict: two points at the same x are refused, as their
    // step would be zero.
    for (int i = 0; i < kCurvePairs && valid; ++i) {
        const float x = curve[2 * i], y = curve[2 * i + 1];
        valid = std::isfinite(x) && std::isfinite(y) && x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f &&
                (i == 0 || x > curve[2 * (i - 1)]);
    }
    if (!valid)
        return false;
    // Reached only with a fully checked curve. Preview and signal are left to the callers.
    for (int i = 0; i < kCurvePairs; ++i)
        setPoint(curve[2 * i], curve[2 * i + 1], unsigned(i));
    setCombosCustom();
    return true;
}

QString HDRPositionPicker::splineClipboardPath() const
{
    // Empty without a main window; both clipboard slots test for that before touching a file.
    return g_pMainWindow != nullptr ? g_pMainWindow->getUserDataPath() + QStringLiteral("spline.ini") : QString();
}

void HDRPositionPicker::toClipboardButtonClicked()
{
    const QString path = splineClipboardPath();
    if (!path.isEmpty())
        saveSplineFile(path);
}

void HDRPositionPicker::fromClipboardButtonClicked()
{
    const QString path = splineClipboardPath();
    // The result is not needed: a refused file leaves the old curve in place, and the refresh
    // below then shows and reports that one. Receivers of valueUpdated() therefore cannot take it
    // as proof of a change.
    if (!path.isEmpty())
        loadSplineFile(path);
    updatePreview();
    emit valueUpdated();
}

void HDRPositionPicker::saveButtonClicked()
{
    if (g_pMainWindow == nullptr)
        return;
    const QString path = g_pMainWindow->askCurveSaveName();
    if (!path.isEmpty())
        saveSplineFile(path);
}

void HDRPositionPicker::loadButtonClicked()
{
    if (g_pMainWindow == nullptr)
        return;
    const QString path = g_pMainWindow->askCurveOpenName();
    // With no file chosen the slot ends before the signal, so nothing is reported.
    if (path.isEmpty())
        return;
    loadSplineFile(path);
    updatePreview();
    emit valueUpdated();
}
