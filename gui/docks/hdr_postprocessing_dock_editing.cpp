// Editing the stack entries' values: every control of a parameter page
// writes into the current entry's record, the layer-effect markers of the
// stack, the five geometry actions with the gradient presets, and the
// real-time playback of a slider.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "foundation/running_work.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_gradient_window.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock_support.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/tools/tool_windows.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_messagebox.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/postprocessing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidgetItem>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One gradient preset: direction, radii, hardness and shape exponent shared
// by its sets, the first centre, the number of sets and the second centre.
struct SGradientPreset
{
    // 1 or 2 in the table; it becomes the first value of a set, where 0 marks an unused set.
    int iDirection;
    float fRadiusX, fRadiusY, fHardness, fExponent;
    // Centres are relative: the table uses 0, 0.5 and 1 for the two edges and the middle of an
    // axis.
    float fX0, fY0;
    // 1 or 2; the buffer that gradientPresetSets fills has room for no more than two sets.
    int iSets;
    // Read only when iSets is 2; the one-set rows leave it at 0.
    float fX1, fY1;
};

// A preset is addressed by its position, so inserting or moving a row changes what a selection in
// the gradient window means. Rows 72 to 87 are the ones with two sets; row 72, for example, has
// its centres at (0, 0) and (1, 1).
constexpr SGradientPreset c_aGradientPresets[HDRPostProcessingDockWidget::c_iGradientPresets] = {
    {1, 1.0f, 1.0f, 0.1f, 0.9f, 0.5f, 0.0f, 1, 0.0f, 0.0f}, // 0
    {1, 1.0f, 0.75f, 0.1f, 0.8f, 0.5f, 0.0f, 1, 0.0f, 0.0f}, // 1
    {1, 1.0f, 0.5f, 0.1f, 0.7f, 0.5f, 0.0f, 1, 0.0f, 0.0f}, // 2
    {1, 1.0f, 0.25f, 0.1f, 0.6f, 0.5f, 0.0f, 1, 0.0f, 0.0f}, // 3
    {1, 1.0f, 0.25f, 0.1f, 0.6f, 0.5f, 1.0f, 1, 0.0f, 0.0f}, // 4
    {1, 1.0f, 0.5f, 0.1f, 0.7f, 0.5f, 1.0f, 1, 0.0f, 0.0f}, // 5
    {1, 1.0f, 0.75f, 0.1f, 0.8f, 0.5f, 1.0f, 1, 0.0f, 0.0f}, // 6
    {1, 1.0f, 1.0f, 0.1f, 0.9f, 0.5f, 1.0f, 1, 0.0f, 0.0f}, // 7
    {1, 1.0f, 1.0f, 0.1f, 0.9f, 0.0f, 0.5f, 1, 0.0f, 0.0f}, // 8
    {1, 0.75f, 1.0f, 0.1f, 0.8f, 0.0f, 0.5f, 1, 0.0f, 0.0f}, // 9
    {1, 0.5f, 1.0f, 0.1f, 0.7f, 0.0f, 0.5f, 1, 0.0f, 0.0f}, // 10
    {1, 0.25f, 1.0f, 0.1f, 0.6f, 0.0f, 0.5f, 1, 0.0f, 0.0f}, // 11
    {1, 0.25f, 1.0f, 0.1f, 0.6f, 1.0f, 0.5f, 1, 0.0f, 0.0f}, // 12
    {1, 0.5f, 1.0f, 0.1f, 0.7f, 1.0f, 0.5f, 1, 0.0f, 0.0f}, // 13
    {1, 0.75f, 1.0f, 0.1f, 0.8f, 1.0f, 0.5f, 1, 0.0f, 0.0f}, // 14
    {1, 1.0f, 1.0f, 0.1f, 0.9f, 1.0f, 0.5f, 1, 0.0f, 0.0f}, // 15
    {1, 1.0f, 1.0f, 0.3f, 0.5f, 0.0f, 0.0f, 1, 0.0f, 0.0f}, // 16
    {1, 0.85f, 0.85f, 0.2f, 0.4f, 0.0f, 0.0f, 1, 0.0f, 0.0f}, // 17
    {1, 0.7f, 0.7f, 0.1f, 0.3f, 0.0f, 0.0f, 1, 0.0f, 0.0f}, // 18
    {1, 0.6f, 0.6f, 0.1f, 0.2f, 0.0f, 0.0f, 1, 0.0f, 0.0f}, // 19
    {1, 0.6f, 0.6f, 0.1f, 0.2f, 1.0f, 0.0f, 1, 0.0f, 0.0f}, // 20
    {1, 0.7f, 0.7f, 0.1f, 0.3f, 1.0f, 0.0f, 1, 0.0f, 0.0f}, // 21
    {1, 0.85f, 0.85f, 0.2f, 0.4f, 1.0f, 0.0f, 1, 0.0f, 0.0f}, // 22
    {1, 1.0f, 1.0f, 0.3f, 0.5f, 1.0f, 0.0f, 1, 0.0f, 0.0f}, // 23
    {1, 1.0f, 1.0f, 0.3f, 0.5f, 0.0f, 1.0f, 1, 0.0f, 0.0f}, // 24
    {1, 0.85f, 0.85f, 0.2f, 0.4f, 0.0f, 1.0f, 1, 0.0f, 0.0f}, // 25
    {1, 0.7f, 0.7f, 0.1f, 0.3f, 0.0f, 1.0f, 1, 0.0f, 0.0f}, // 26
    {1, 0.6f, 0.6f, 0.1f, 0.2f, 0.0f, 1.0f, 1, 0.0f, 0.0f}, // 27
    {1, 0.6f, 0.6f, 0.1f, 0.2f, 1.0f, 1.0f, 1, 0.0f, 0.0f}, // 28
    {1, 0.7f, 0.7f, 0.1f, 0.3f, 1.0f, 1.0f, 1, 0.0f, 0.0f}, // 29
    {1, 0.85f, 0.85f, 0.2f, 0.4f, 1.0f, 1.0f, 1, 0.0f, 0.0f}, // 30
    {1, 1.0f, 1.0f, 0.3f, 0.5f, 1.0f, 1.0f, 1, 0.0f, 0.0f}, // 31
    {1, 1.0f, 0.5f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 32
    {1, 1.0f, 0.4f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 33
    {1, 1.0f, 0.3f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 34
    {1, 1.0f, 0.2f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 35
    {2, 1.0f, 0.2f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 36
    {2, 1.0f, 0.3f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 37
    {2, 1.0f, 0.4f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 38
    {2, 1.0f, 0.5f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 39
    {1, 0.5f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 40
    {1, 0.4f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 41
    {1, 0.3f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 42
    {1, 0.2f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 43
    {2, 0.2f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 44
    {2, 0.3f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 45
    {2, 0.4f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 46
    {2, 0.5f, 1.0f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 47
    {1, 0.8f, 0.8f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 48
    {1, 0.65f, 0.65f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 49
    {1, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 50
    {1, 0.35f, 0.35f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 51
    {2, 0.35f, 0.35f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 52
    {2, 0.5f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 53
    {2, 0.65f, 0.65f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 54
    {2, 0.8f, 0.8f, 0.1f, 0.5f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 55
    {1, 0.5f, 0.5f, 0.3f, 1.0f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 56
    {1, 0.4f, 0.4f, 0.2f, 0.9f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 57
    {1, 0.3f, 0.3f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 58
    {1, 0.2f, 0.2f, 0.0f, 0.7f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 59
    {2, 0.2f, 0.2f, 0.0f, 0.7f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 60
    {2, 0.3f, 0.3f, 0.1f, 0.8f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 61
    {2, 0.4f, 0.4f, 0.2f, 0.9f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 62
    {2, 0.5f, 0.5f, 0.3f, 1.0f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 63
    {1, 0.65f, 0.65f, 0.3f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 64
    {1, 0.55f, 0.55f, 0.2f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 65
    {1, 0.45f, 0.45f, 0.1f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 66
    {1, 0.35f, 0.35f, 0.0f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 67
    {2, 0.35f, 0.35f, 0.0f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 68
    {2, 0.45f, 0.45f, 0.1f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 69
    {2, 0.55f, 0.55f, 0.2f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 70
    {2, 0.65f, 0.65f, 0.3f, 0.1f, 0.5f, 0.5f, 1, 0.0f, 0.0f}, // 71
    {1, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 72
    {1, 0.9f, 0.9f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 73
    {1, 0.8f, 0.8f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 74
    {1, 0.7f, 0.7f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 75
    {2, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 76
    {2, 0.9f, 0.9f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 77
    {2, 0.8f, 0.8f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 78
    {2, 0.7f, 0.7f, 0.5f, 0.0f, 0.0f, 0.0f, 2, 1.0f, 1.0f}, // 79
    {1, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 80
    {1, 0.9f, 0.9f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 81
    {1, 0.8f, 0.8f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 82
    {1, 0.7f, 0.7f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 83
    {2, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 84
    {2, 0.9f, 0.9f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 85
    {2, 0.8f, 0.8f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 86
    {2, 0.7f, 0.7f, 0.5f, 0.0f, 1.0f, 0.0f, 2, 0.0f, 1.0f}, // 87
};

// With an advance of 1/750 per step, 1500 steps add up to 2.0, which is one full trip of the
// slider up, down and back to its start.
constexpr int c_iPlaybackSteps = 1500;
// Nominal time of a step, which makes a whole playback about 5.25 seconds (1500 * 3.5 ms).
constexpr double c_dPlaybackStepMs = 3.5;
constexpr float c_fPlaybackSampleRate = 0.45f;
// A lower limit for the playback: a smaller exponent is raised to it, a larger one stays.
constexpr float c_fPlaybackKernelExponent = 3.5f;

// Blocks an object's signals while it lives.
class CEditSignalBlock
{
public:
    // A null object is accepted and makes the guard do nothing.
    explicit CEditSignalBlock(QObject* object)
        : m_pObject(object)
        , m_bWas(object ? object->blockSignals(true) : false)
    {
    }
    // Puts back the earlier state instead of plainly unblocking, so a guard inside another one
    // does not lift the outer block.
    ~CEditSignalBlock()
    {
        if (m_pObject)
            m_pObject->blockSignals(m_bWas);
    }
    // A copy would restore the signal state a second time, possibly while the original still has
    // to block.
    CEditSignalBlock(const CEditSignalBlock&) = delete;
    CEditSignalBlock& operator=(const CEditSignalBlock&) = delete;

private:
    QObject* m_pObject;
    bool m_bWas;
};

// Whether any of the first count values differ; a NaN counts as different.
bool ValuesDiffer(const float* a, const float* b, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(a[i] == b[i]))
            return true;
    return false;
}

// Position of a control in its list, or -1. A null object matches nothing, not even a null entry,
// which covers sender() being null on a direct call.
template <typename T>
int IndexIn(const PageControlList<T>& list, const QObject* object)
{
    for (int i = 0; object && i < list.size(); ++i)
        if (list[i] == object)
            return i;
    return -1;
}

} // namespace

// ---- markers ----

QString HDRPostProcessingDockWidget::layerEffectIconName(unsigned code)
{
    // This code is a value of its own and must be caught before the bits are taken apart.
    if (code == 0xFFFF)
        return QStringLiteral("Layer_xx_impossible");
    // The low seven bits hold the mode and bit 7 the selective flag. 0x83 splits into mode 3 plus
    // the flag and gives "Layer_03_lighten+selective".
    const unsigned mode = code & 0x7F;
    // Codes with bits above 0x80 or a mode over 4 give an empty name. 0x105 is refused for its
    // 0x100 bit, and the mode limit also protects the index into names.
    if ((code & ~0xFFu) != 0 || (code & 0x80) != code - mode || mode > 4)
        return QString();
    static const char* const names[5] = {"Layer_00_normal", "Layer_01_lighten", "Layer_02_lighten", "Layer_03_lighten",
                                         "Layer_04_lighten"};
    return QLatin1String(names[mode]) + ((code & 0x80) ? QStringLiteral("+selective") : QString());
}

QString HDRPostProcessingDockWidget::layerEffectStateWord(unsigned code)
{
    if (code == 0xFFFF)
        return tr("nicht verfügbar");
    // Only the mode bits count here: 0x80, selective with mode 0, still reads as normal.
    return (code & 0x7F) != 0 ? tr("aktiv") : tr("normal");
}

QString HDRPostProcessingDockWidget::operatorHelpText(int index) const
{
    if (index < 0 || index >= m_vecCatalogue.size())
        return QString();
    // The translation key is the fixed prefix plus the operator's kernel name. Without a matching
    // translation Qt returns the key itself, so the tooltip then shows that text.
    const QByteArray key = (QStringLiteral("tooltip ") + m_vecCatalogue[index].strKernel).toUtf8();
    return QCoreApplication::translate(CATALOGUE_TR_CONTEXT, key.constData());
}

void HDRPostProcessingDockWidget::setLayerEffectMarker(QListWidgetItem* item, unsigned code)
{
    if (!item)
        return;
    // A code without an icon name leaves the item's old icon in place, while the tooltip below is
    // still renewed.
    const QString icon = layerEffectIconName(code);
    if (!icon.isEmpty())
        item->setIcon(QIcon::fromTheme(icon, QIcon()));
    // An operator that is not found becomes index 0, so its tooltip carries the help text of the
    // first catalogue entry.
    const int index = std::max(findOperatorIndex(item->data(Qt::UserRole).toUInt()), 0);
    item->setToolTip(QStringLiteral("<H4><p>") + tr("Layer Effekt: ") + layerEffectStateWord(code) +
                     QStringLiteral("<br/><br/>") + operatorHelpText(index) + QStringLiteral("</p></H4><p></p>"));
}

void HDRPostProcessingDockWidget::updateOperatorItemIcons()
{
    if (!m_pChoosenFilterList)
        return;
    // Changing an item's icon or tooltip makes the list emit itemChanged. Blocked here, a mere
    // marker update does not look like an edit of the stack.
    const CEditSignalBlock block(m_pChoosenFilterList);
    // Row r of the list stands for operator r of the stack, so both have to be kept in the same
    // order.
    for (int r = 0; r < m_pChoosenFilterList->count(); ++r)
        if (m_pPostProcessing)
            setLayerEffectMarker(m_pChoosenFilterList->item(r), m_pPostProcessing->GetLayerEffect(r));
}

// ---- value changes ----

int HDRPostProcessingDockWidget::blockOfKind(int row, int kind, int index) const
{
    if (!m_pPostProcessing || row < 0 || row >= int(m_pPostProcessing->m_vecOperators.size()) || index < 0)
        return -1;
    const std::vector<SParameterBlock>& blocks = m_pPostProcessing->m_vecOperators[size_t(row)].vecParameters;
    // index is counted down only on blocks of the wanted kind. With the blocks slider, combo,
    // slider, asking for slider 1 skips block 0, passes over the combo and returns 2.
    for (size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].eType == kind && index-- == 0)
            return int(b);
    return -1;
}

const SOperatorPageControls* HDRPostProcessingDockWidget::currentPageControls(int* row, int* page) const
{
    // On a null result the two output arguments are left untouched, so callers must test the
    // result before using them.
    if (!m_pChoosenFilterList || m_pChoosenFilterList->count() == 0 || m_vecPages.isEmpty())
        return nullptr;
    const int current = m_pChoosenFilterList->currentRow();
    // An entry the catalogue does not know is served by page 0.
    const int index = std::max(pageIndexOfRow(current), 0);
    if (current < 0 || index >= m_vecPages.size())
        return nullptr;
    // Either output may be passed as null when the caller does not need it.
    if (row)
        *row = current;
    if (page)
        *page = index;
    return &pageControls(index);
}

void HDRPostProcessingDockWidget::parameterValueChanged()
{
    // One slot for every kind of control on a page. It finds out which control sent the signal,
    // looks up the matching parameter block in the current entry's record, stores the new values
    // there and asks for a run if the entry is switched on.
    int row = -1;
    const SOperatorPageControls* current = currentPageControls(&row);
    if (!current)
        return;
    const SOperatorPageControls& c = *current;
    const QObject* s = sender();
    // The sender's kind and position among the page's controls of that kind.
    int kind = -1, j = -1;
    HDRPositionPicker* picker = nullptr;
    const struct
    {
        const PageControlList<HDRPositionPicker>* list;
        int kind;
    } pickers[] = {{&c.m_vecPositionPickers, ePOS},
                   {&c.m_vecLinePickers, eLINE},
                   {&c.m_vecSplinePickers, eSPLINE},
                   {&c.m_vecColorPickers, eCOLOR}};
    if ((j = IndexIn(c.m_vecSliders, s)) >= 0)
        kind = eSLIDER;
    // Once a kind is set, the first condition stops further searching, so j keeps the position of
    // the match.
    for (const auto& p : pickers)
        if (kind < 0 && (j = IndexIn(*p.list, s)) >= 0) {
            kind = p.kind;
            picker = (*p.list)[j];
        }
    // A mode box and its opacity spin box share one block: the spin box at position j belongs to
    // the combo box at position j, and either of them leads to the same record.
    if (kind < 0) {
        j = IndexIn(c.m_vecComboBoxes, s);
        if (j < 0)
            j = IndexIn(c.m_vecOpacitySpinBoxes, s);
        if (j >= 0)
            kind = eCOMBO;
    }
    if (kind < 0 && (j = IndexIn(c.m_vecGeometryPickers, s)) >= 0) {
        kind = eGEO;
        picker = c.m_vecGeometryPickers[j];
    }
    // Leaves here when the sender is none of the page's value controls, and also when the slot is
    // called directly without a sender.
    if (kind < 0)
        return;
    const QListWidgetItem* item = m_pChoosenFilterList->item(row);
    const bool checked = item && item->checkState() == Qt::Checked;
    // The j-th control of a kind edits the j-th block of that kind, so pages must create their
    // controls in the order of the catalogue's blocks.
    const int b = blockOfKind(row, kind, j);
    if (m_pPostProcessing && b >= 0) {
        float* stored = m_pPostProcessing->m_vecOperators[size_t(row)].vecParameters[size_t(b)].pfValues;
        bool flag = false;
        if (kind == eSLIDER) {
            const float value = c.m_vecSliders[j]->valueRel();
            // Moves below the threshold are stored without being flagged: 0.5 to 0.5001 updates
            // the record only. Written as a negated "less than", the test also treats NaN as a
            // change.
            flag = !(std::fabs(value - stored[0]) < 0.0002f);
            stored[0] = value;
        } else if (kind == eCOMBO) {
            // The mode is the item's data and not its index, so entries can be reordered without
            // changing stored values.
            const float mode = float(c.m_vecComboBoxes[j]->currentData().toInt());
            const float opacity = float(c.m_vecOpacitySpinBoxes[j]->value());
            flag = !(std::fabs(mode - stored[0]) < 0.002f) || !(std::fabs(opacity - stored[1]) < 0.001f);
            stored[0] = mode;
            stored[1] = opacity;
        } else {
            float values[2 * HDRPositionPicker::kPairs];
            picker->getCurrentValues(values);
            // Only the leading values that the kind uses are compared, two for a position and four
            // for a line, for example, so the rest of the array cannot raise a false change.
            const int compared = kind == ePOS ? 2 : kind == eLINE ? 4 : kind == eSPLINE ? 12 : kind == eCOLOR ? 5 : 256;
            flag = ValuesDiffer(values, stored, compared);
            // The whole array is copied for every picker kind, so pfValues needs room for 2 *
            // kPairs floats.
            std::copy(std::begin(values), std::end(values), stored);
        }
        // An entry that is switched off still takes the new values, but it does not mark the stack
        // as changed because it has no part in the picture.
        if (flag && checked)
            m_pPostProcessing->m_bChanged = true;
    }
    // A new mode or opacity can change the layer effect, which the stack shows as an icon.
    if (kind == eCOMBO)
        updateOperatorItemIcons();
    // A checked entry asks for a run even if the move stayed below the threshold; m_bChanged then
    // keeps the value it had.
    if (checked && m_pPostProcessing) {
        ++m_iRunRequests;
        if (g_pMainWindow)
            g_pMainWindow->updateCurrentPostProcessing();
    }
}

void HDRPostProcessingDockWidget::opactiySpinBoxValueChanged()
{
    // A change that arrives during a calculation is not stored at once. Mode and opacity are read
    // together, so the next change of either one brings it into the record.
    if (MP_GetCalculationRunning() == 1)
        return;
    parameterValueChanged();
}

// ---- questions ----

bool HDRPostProcessingDockWidget::askQuestion(const QString& title, const QString& text, bool always)
{
    const HDROptionsWindow* options = g_pMainWindow ? g_pMainWindow->m_pOptionsWindow : nullptr;
    // With the option off, or without an options window, the answer is yes and no box appears.
    // Passing always skips this shortcut for questions that must be put.
    if (!always && (!options || !options->m_pAutoSafeBoxCheckBox->isChecked()))
        return true;
    HDRMessageBox box(this, QMessageBox::Question, title, text, tr("Ja"), tr("Nein"));
    box.setStyleSheet(GUI::IsLargeScreen() ? QStringLiteral("QPushButton{min-width:110px; min-height: 30px}")
                                           : QStringLiteral("QPushButton{min-width:80px; min-height: 20px}"));
    box.exec();
    return box.isYesClicked();
}

// ---- geometry actions ----

int HDRPostProcessingDockWidget::gradientPresetSets(int preset, float sets[16])
{
    // An unknown preset gives 0 sets and leaves the array as it is, so callers should pass it
    // initialised.
    if (preset < 0 || preset >= c_iGradientPresets)
        return 0;
    const SGradientPreset& p = c_aGradientPresets[preset];
    for (int k = 0; k < p.iSets; ++k) {
        // A set takes eight floats, and the second one starts at index 8. Preset 72 gives 1, 1, 1,
        // 0.5, 0, 1, 0, 0 and then the same six values followed by the centre 1, 1.
        float* set = sets + 8 * k;
        set[0] = float(p.iDirection);
        set[1] = p.fRadiusX;
        set[2] = p.fRadiusY;
        set[3] = p.fHardness;
        set[4] = p.fExponent;
        set[5] = 1.0f;
        // The sets of a preset differ in their centre alone.
        set[6] = k == 0 ? p.fX0 : p.fX1;
        set[7] = k == 0 ? p.fY0 : p.fY1;
    }
    return p.iSets;
}

void HDRPostProcessingDockWidget::copyGeometry(HDRPositionPicker* picker)
{
    // The clipboard belongs to the dock and not to a page, so a copy makes pasting possible on the
    // pages of all operators.
    for (const SOperatorPageControls& page : m_vecPages)
        for (GUI::CPushButton* paste : page.m_vecGeometryPasteButtons)
            if (paste)
                paste->setEnabled(true);
    picker->getCurrentValues(m_afGeometryClipboard);
}

void HDRPostProcessingDockWidget::geometryButtonPressed()
{
    int row = -1;
    const SOperatorPageControls* current = currentPageControls(&row);
    if (!current)
        return;
    const SOperatorPageControls& c = *current;
    if (c.m_vecGeometryPickers.isEmpty())
        return;
    // The values index the lists array below, so the order here and there must match.
    enum EAction { eEDIT, eCOPY, ePASTE, eCLEAR, ePRESET };
    const PageControlList<GUI::CPushButton>* lists[5] = {&c.m_vecGeometryEditButtons, &c.m_vecGeometryCopyButtons,
                                                         &c.m_vecGeometryPasteButtons, &c.m_vecGeometryClearButtons,
                                                         &c.m_vecGeometryPresetButtons};
    int action = -1, i = -1;
    // Stops at the first list that contains the sender, which leaves i as the button's position in
    // it.
    for (int a = 0; a < 5 && action < 0; ++a)
        if ((i = IndexIn(*lists[a], sender())) >= 0)
            action = a;
    // The i-th button of a list acts on the i-th geometry picker; a button without a picker does
    // nothing.
    if (action < 0 || i >= c.m_vecGeometryPickers.size())
        return;
    HDRPositionPicker* picker = c.m_vecGeometryPickers[i];
    std::printf("corresponding GeometryPicker found\n");
    std::fflush(stdout);
    switch (action) {
    case eEDIT: {
        // Remembered so that the mode can be put back after editing. The painter works in preview
        // mode.
        const bool preview = g_Options.m_bPreviewMode;
        if (!preview && g_pMainWindow)
            g_pMainWindow->togglePreviewModeButton();
        CGeometryPainter* painter = g_pMainWindow ? g_pMainWindow->m_pGeometryPainter : nullptr;
        const QString title = m_pPostProcessing && row < int(m_pPostProcessing->m_vecOperators.size())
                                  ? m_pPostProcessing->m_vecOperators[size_t(row)].strName
                                  : QString();
        if (!painter || !painter->Show(picker, title))
            return;
        // Toggles only if the flag still differs from the remembered one, so a mode that was
        // already switched back is not flipped again.
        if (g_Options.m_bPreviewMode != preview && g_pMainWindow)
            g_pMainWindow->togglePreviewModeButton();
        updateOperatorItemIcons();
        return;
    }
    case eCOPY:
        copyGeometry(picker);
        return;
    case ePASTE:
        if (!askQuestion(tr("Geometrien einfügen"), tr("Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?"),
                         false))
            return;
        // The clipboard holds x and y side by side: point k is at 2k and 2k + 1.
        for (unsigned k = 0; k < HDRPositionPicker::kPairs; ++k)
            picker->setPoint(m_afGeometryClipboard[2 * k], m_afGeometryClipboard[2 * k + 1], k);
        picker->updatePreview();
        // Emitted by hand after all points are in place, so that listeners see the complete
        // geometry once and not each point of it.
        emit picker->valueUpdated();
        updateOperatorItemIcons();
        return;
    case eCLEAR:
        if (!askQuestion(tr("Alle Geometrien löschen"), tr("Sollen alle Geometrien für diesen Effekt entfernt werden?"),
                         false)) {
            updateOperatorItemIcons();
            return;
        }
        picker->applyValues(true);
        emit picker->valueUpdated();
        updateOperatorItemIcons();
        return;
    case ePRESET: {
        float current[2 * HDRPositionPicker::kPairs];
        picker->getCurrentValues(current);
        bool used = false;
        // Four pairs, eight floats, make a set, and its first value is the direction. A single
        // nonzero direction is enough to count the geometry as used.
        for (unsigned set = 0; set < HDRPositionPicker::kPairs / 4; ++set)
            used = used || current[8 * set] != 0.0f;
        // The replaced geometry can be pasted back.
        if (used)
            copyGeometry(picker);
        int chosen = -1;
        // An installed chooser takes the place of the modal gradient window.
        if (m_fnGradientChooser) {
            chosen = m_fnGradientChooser();
        } else if (g_pMainWindow && g_pMainWindow->m_pGradientWindow) {
            g_pMainWindow->m_pGradientWindow->exec();
            chosen = g_pMainWindow->m_pGradientWindow->m_iSelected;
        }
        // Without a choice the geometry stays as it is, though the signal and the markers are
        // still renewed. The clipboard may by then already hold the current geometry.
        if (chosen < 0) {
            emit picker->valueUpdated();
            updateOperatorItemIcons();
            return;
        }
        // The same call as in the clear action, made before the preset is written, so that a
        // preset with one set does not keep a second one from the earlier geometry.
        picker->applyValues(true);
        float sets[16] = {};
        const int count = gradientPresetSets(chosen, sets);
        for (int k = 0; k < count; ++k) {
            const float* v = sets + 8 * k;
            picker->setPointQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], unsigned(k));
        }
        picker->updatePreview();
        emit picker->valueUpdated();
        updateOperatorItemIcons();
        return;
    }
    }
}

// ---- real-time playback ----

double HDRPostProcessingDockWidget::playbackClock() const
{
    // A replaceable clock; it has to count in milliseconds, because playSlider compares its
    // differences with c_dPlaybackStepMs.
    if (m_fnPlaybackClock)
        return m_fnPlaybackClock();
    return MP_GetTimestamp() / 1.0e6;   // nanoseconds to milliseconds
}

void HDRPostProcessingDockWidget::sliderButtonPressed()
{
    int page = 0;
    const SOperatorPageControls* current = currentPageControls(nullptr, &page);
    if (!current)
        return;
    // Button k plays slider k of the same page.
    const int k = IndexIn(current->m_vecSliderButtons, sender());
    if (k < 0)
        return;
    const bool preview = g_Options.m_bPreviewMode;
    // Playback takes place in preview mode. Outside it the user is asked regardless of the safety
    // option, and a no leaves before any setting has been touched.
    if (!preview) {
        if (!askQuestion(tr("Titel Echtzeit-Wiedergabe"), tr("Message Echtzeit-Wiedergabe nur im Preview Mode"), true))
            return;
        if (g_pMainWindow)
            g_pMainWindow->togglePreviewModeButton();
    }
    if (g_pMainWindow)
        g_pMainWindow->countStatistic(QStringLiteral("m_iAnimModeUsed"), 1);
    // Both values are read before they are overridden. playSlider gets them too, because it has to
    // put them back for its final frame.
    const float sampleRate = MP_GetSampleRate();
    const float exponent = MP_GetKernelExponent();
    MP_UI_SetSampleRate(c_fPlaybackSampleRate);
    // Raises the exponent but does not lower it: 2.0 becomes 3.5, while 4.0 stays.
    if (exponent < c_fPlaybackKernelExponent)
        MP_UI_SetKernelExponent(c_fPlaybackKernelExponent);
    if (g_pMainWindow)
        g_pMainWindow->markProjectChanged();
    // Events already waiting are handled before the real-time flag goes up. Clearing the cancel
    // request after that keeps an earlier Esc from ending the playback at its first step.
    ProcessWorkEvents();
    MP_UI_SetRealtimePreview(1);
    MP_UI_SetCancelRequest(0);
    // The playback handles events as it runs, so another one can start inside it. The depth makes
    // sure that only the outermost playback clears the cancel request at its end.
    ++m_iPlaybackDepth;
    {
        // Keys reach the dock while it plays; the main window refuses its commands.
        const CWorkScope work("playback");
        playSlider(page, k, sampleRate, exponent);
    }
    --m_iPlaybackDepth;
    // The Esc that ended the playback is spent (an end on a signal asks again).
    if (m_iPlaybackDepth == 0)
        MP_UI_SetCancelRequest(0);
    // Set here as well as in playSlider, since that method can return before its last step.
    MP_UI_SetSampleRate(sampleRate);
    MP_UI_SetKernelExponent(exponent);
    if (g_Options.m_bPreviewMode != preview && g_pMainWindow)
        g_pMainWindow->togglePreviewModeButton();
}

void HDRPostProcessingDockWidget::playSlider(int page, int k, float sampleRate, float exponent)
{
    const SOperatorPageControls& c = pageControls(page);
    // A button may have no slider at its position.
    if (k >= c.m_vecSliders.size())
        return;
    HDRSlider* slider = c.m_vecSliders[k];
    // The entry that plays: its row, its operator and the stack as it was.
    // Frames reach its record only while all three still hold, so a row
    // selected or moved meanwhile keeps its own values.
    const int row = m_pChoosenFilterList->currentRow();
    const uint hash = m_pChoosenFilterList->item(row)->data(Qt::UserRole).toUInt();
    // Compared on every step: a different number means the stack was altered in the meantime, even
    // if the same row and operator are still in place.
    const unsigned generation = m_uStackGeneration;
    auto stillPlaying = [&] {
        const QListWidgetItem* item = m_pChoosenFilterList->item(row);
        return m_uStackGeneration == generation && m_pChoosenFilterList->currentRow() == row && item &&
               item->data(Qt::UserRole).toUInt() == hash;
    };
    const float start = slider->valueRel();
    // Guards the divisions below against a scale of 0.
    const int scale = std::max(slider->scale(), 1);
    // The slider's limits in the units of its title: 0 to 200 with a scale of 100 gives 0.0 to
    // 2.0.
    const double low = double(slider->minimum()) / scale, high = double(slider->maximum()) / scale;
    // Runs on past 1 without turning round; the folding below makes the slider position out of it.
    double g = start;
    double owed = 0.0;  // milliseconds of computing not yet paid for with skipped steps
    for (int step = 0; step < c_iPlaybackSteps; ++step) {
        // Handled at the top of the step, so that an Esc or a new selection is noticed by the
        // checks that follow.
        ProcessWorkEvents(true);
        if (m_fnPlaybackStepHook)
            m_fnPlaybackStepHook(step);
        bool same = stillPlaying();
        // The last step can come early: on a cancel request, when the real-time flag was dropped,
        // or when the entry no longer plays.
        const bool last = step == c_iPlaybackSteps - 1 || MP_GetCancelRequest() != 0 || MP_GetRealtimePreview() == 0 ||
                          !same;
        g += 1.0 / 750.0;
        // Folds the running value into 0 to 1: up to 1, back down until 2, then up again. From a
        // start of 0.4, g = 1.3 gives 0.7, g = 2.2 gives 0.2, and the end at 2.4 is 0.4 again. A
        // start within 0 to 1 keeps g at 3 or below.
        const double h = g > 1.0 && g <= 2.0 ? 2.0 - g : g > 2.0 && g <= 3.0 ? g - 2.0 : g;
        if (same)
            slider->setValueRelAsReported(float(h));
        if (last) {
            // The normal settings return before the final frame is requested, so that frame is
            // computed with them and not with the playback's.
            MP_UI_SetSampleRate(sampleRate);
            MP_UI_SetKernelExponent(exponent);
            MP_UI_SetRealtimePreview(0);
            // A playback that runs out, or whose flag was dropped, returns to the exact starting
            // value. After a cancel request the slider keeps the position it has reached.
            if (MP_GetCancelRequest() == 0 && same)
                slider->setValueRelAsReported(start);
            ProcessWorkEvents(true);
            // The events just handled may have changed the selection, so the entry is checked once
            // more before its record is written.
            same = same && stillPlaying();
        } else if (owed >= c_dPlaybackStepMs) {
            // Skips the computing of this step to catch up, although the slider has already moved.
            // A frame of 10 ms leaves 10, then 6.5, then 3.0 owed, so two steps are passed over.
            // The last step does not come through here and is not skipped.
            owed -= c_dPlaybackStepMs;
            continue;
        }
        // Leaves before the record is touched, as the row may now belong to another operator.
        if (!same)
            break;
        const double stamp = playbackClock();
        std::vector<SPostProcessingOperator>* ops = m_pPostProcessing ? &m_pPostProcessing->m_vecOperators : nullptr;
        // Looked up again for every frame, because handling events can change the stack.
        const int b = blockOfKind(row, eSLIDER, k);
        if (ops && b >= 0) {
            (*ops)[size_t(row)].vecParameters[size_t(b)].pfValues[0] = slider->valueRel();
            // Counts frames written to the record, including those of an unchecked entry, for
            // which no run follows.
            ++m_iPlaybackFrames;
            if (m_pChoosenFilterList->item(row)->checkState() == Qt::Checked) {
                // A passing change: the preset tile's buttons stay as they are.
                m_pPostProcessing->m_bChanged = true;
                m_pPostProcessing->m_bChangedForAllPresets = true;
                ++m_iRunRequests;
                if (g_pMainWindow)
                    g_pMainWindow->updateCurrentPostProcessing();
            }
        }
        // The time this frame took replaces the old remainder; it is not added to it.
        owed = playbackClock() - stamp;
        // The relative position turned into the slider's own units and cut to a whole number:
        // 0.337 on a range of 0 to 100 is displayed as 33.
        const int value = int(low + double(slider->valueRel()) * (high - low));
        if (g_pMainWindow && g_pMainWindow->m_pImagePreview)
            g_pMainWindow->m_pImagePreview->setRadiusTitle(slider->title() + QStringLiteral(" ") +
                                                           QString::number(value) + slider->unitText());
        // The last step ends here, after its frame has been requested and its title set.
        if (last)
            break;
    }
}
