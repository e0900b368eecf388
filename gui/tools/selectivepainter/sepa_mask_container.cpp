/*
 * Owns the 16-bit masks of all types, their effect records, the undo buffers and the ARGB pictures
 * that show a mask on screen. tCreateMasks or tLoad allocates the masks, Prepare then adds the
 * display buffers and sets m_bReady, and from there on editing, undo and drawing work on the
 * selected mask. Edits change pixels in place and finish by redrawing the overlay. Undo history
 * belongs to one mask at a time. The QImage members wrap display buffer memory, so they have to be
 * dropped before that memory is released or replaced.
 */
#include "gui/tools/selectivepainter/sepa_mask_container.h"

#include "engine/editing/mp_mask_ops.h"
#include "engine/runtime/mp_defs.h"
#include "engine/runtime/mp_memory.h"
#include "foundation/selective_painter_statics.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/tools/selectivepainter/sepa_mask_display_controls.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"
#include "gui/tools/selectivepainter/sepa_painter.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_support.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Masks of all types lie in one flat array, and each offset is the sum of the counts before it:
// 15, 15 + 12 = 27, 27 + 16 = 43, and so on up to 54 + 8 = 62 slots. A changed count shifts all
// later offsets. Type 2, position 3 is slot 30.
constexpr int kMaskSlotCounts[CSePa_MaskDescription::kTypeCount] = {15, 12, 16, 1, 10, 8};
constexpr int kMaskSlotOffsets[CSePa_MaskDescription::kTypeCount] = {0, 15, 27, 43, 44, 54};

// Guards the flat index: position 12 of type 1 would otherwise land on slot 27, the first one of
// type 2.
bool MaskSlotExists(int type, int position)
{
    return type >= 0 && type < CSePa_MaskDescription::kTypeCount && position >= 0 &&
           position < kMaskSlotCounts[type];
}

bool MaskHasPixels(const CSePa_MaskBuffer& mask)
{
    return mask.GetRawData() != nullptr && mask.GetCapacity() != 0 && mask.GetWidth() > 0 && mask.GetHeight() > 0;
}

QString SePaResultName(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("MP_SUCCESS");
    case -1:
        return QStringLiteral("MP_OUTOFMEMORY");
    case -2:
        return QStringLiteral("MP_ZEROPOINTER");
    case -7:
        return QStringLiteral("MP_NORESOLUTION");
    case -8:
        return QStringLiteral("MP_NOPATH");
    default:
        return QStringLiteral("___UNKNOWN___");
    }
}

// Returns false so that a caller can log, report and leave in one return statement. The error
// pointer may be null.
bool SetMaskError(QString* error, const QString& text)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::tLoad() -> Refused: ") + text);
    if (error)
        *error = text;
    return false;
}

} // namespace

// Both loops run in offset order, so the effect record appended for a type and position gets the
// same index as its mask. The 3D type has a single record, marked with index -1, and its mask is
// shown as grey values instead of a coloured overlay.
CSePa_MaskContainer::CSePa_MaskContainer(QObject* parent)
    : QObject(parent), CSePa_BufferContainer<CSePa_MaskBuffer>(this), m_SpareEffect(0, -1)
{
    m_Effects.reserve(kSlotCount);
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t) {
        for (int p = 0; p < kMaskSlotCounts[t]; ++p) {
            CSePa_MaskBuffer& mask = m_Masks[size_t(kMaskSlotOffsets[t] + p)];
            mask.GetParam()->m_iKind = SSePa_ParamBase::eKIND_MASK_FIRST + t;
            mask.GetParam()->m_iIndex = p;
            mask.bDisplayAsOverlay = t != CSePa_MaskDescription::e3D;
            m_Effects.emplace_back(SSePa_ParamBase::eKIND_TYPE_FIRST + t, t == CSePa_MaskDescription::e3D ? -1 : p);
        }
    }
}

CSePa_MaskContainer::~CSePa_MaskContainer()
{
    // the display images wrap the display buffers
    m_imgMask = QImage();
    m_imgOverlay = QImage();
    m_imgBrushArea = QImage();
}

// Modes 1 to 3 pass unchanged and any other value becomes 0, so the paste operation gets only 0 to
// 3.
int CSePa_MaskContainer::TranslateCopyMode(int mode)
{
    const int result = mode >= 1 && mode <= 3 ? mode : 0;
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::TranslateCopyMode() -> Enum: %1   Int: %2").arg(mode).arg(result));
    return result;
}

int CSePa_MaskContainer::SlotOffset(int type)
{
    return type >= 0 && type < CSePa_MaskDescription::kTypeCount ? kMaskSlotOffsets[type] : -1;
}

// A slot can exist without being enabled. Allocation, saving, loading and the geometry tasks all
// ask here, so they agree on which slots count.
bool CSePa_MaskContainer::IsSlotEnabled(int type, int position)
{
    if (!MaskSlotExists(type, position))
        return false;
    const int id = CSePa_MaskDescription::sSubTypeAt(type, position);
    return id >= 0 && CSePa_MaskDescription::sIsEnabled(type, id);
}

// Counts work, undo and enabled mask buffers at two bytes per pixel. Ten buffers of 1000 by 1000
// pixels need 20,000,000 bytes. The factors are widened to 64 bits before multiplying, so large
// sizes do not overflow an int.
std::uint64_t CSePa_MaskContainer::RequiredBytes(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    std::uint64_t buffers = kWorkBufferCount + kUndoBufferCount;
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t)
        for (int p = 0; p < kMaskSlotCounts[t]; ++p)
            buffers += IsSlotEnabled(t, p) ? 1 : 0;
    return buffers * std::uint64_t(size.width()) * std::uint64_t(size.height()) * 2u;
}

CSePa_MaskBuffer* CSePa_MaskContainer::GetMask(int type, int position)
{
    return MaskSlotExists(type, position) ? &m_Masks[size_t(kMaskSlotOffsets[type] + position)] : nullptr;
}

const CSePa_MaskBuffer* CSePa_MaskContainer::GetMask(int type, int position) const
{
    return MaskSlotExists(type, position) ? &m_Masks[size_t(kMaskSlotOffsets[type] + position)] : nullptr;
}

// Returns a reference in every case. For an unknown mask that is the shared placeholder, emptied
// on each such lookup so that nothing written through an earlier reference remains. Code that
// edits pixels compares the address with the placeholder.
CSePa_MaskBuffer& CSePa_MaskContainer::GetMask(const CSePa_MaskDescription& mask)
{
    const int position = CSePa_MaskDescription::sIndexOfSubType(mask.m_eType, mask.m_iSubType);
    if (CSePa_MaskBuffer* found = GetMask(mask.m_eType, position))
        return *found;
    EmptyPlaceholder();
    return m_Placeholder;
}

SSePa_MaskEffectParam* CSePa_MaskContainer::GetEffectParamAt(int type, int position)
{
    return MaskSlotExists(type, position) ? &m_Effects[size_t(kMaskSlotOffsets[type] + position)] : nullptr;
}

SSePa_MaskEffectParam& CSePa_MaskContainer::GetEffectParam(const CSePa_MaskDescription& mask)
{
    const int position = CSePa_MaskDescription::sIndexOfSubType(mask.m_eType, mask.m_iSubType);
    if (SSePa_MaskEffectParam* found = GetEffectParamAt(mask.m_eType, position))
        return *found;
    // The spare record is shared too, so it is reset before it is handed out and values written to
    // it do not last beyond the next failed lookup.
    m_SpareEffect.ResetAll();
    return m_SpareEffect;
}

void CSePa_MaskContainer::EmptyPlaceholder()
{
    m_Placeholder.Destroy();
    m_Placeholder.GetParam()->Reset();
}

// Counts a buffer before destroying it, since its capacity is needed for the byte total. Buffers
// without memory are not counted, but their record is still reset.
void CSePa_MaskContainer::ReleaseCounted(CSePa_MaskBuffer& buffer)
{
    if (buffer.GetRawData()) {
        ++m_uiCreatedCount;
        m_uiCreatedBytes += std::uint64_t(buffer.GetCapacity()) * 2u;
    }
    buffer.Destroy();
    buffer.GetParam()->Reset();
}

// Afterwards the counters hold what was released, not what exists. Without withUndo the undo
// entries stay although their buffers are gone; TakeUndoRedo then reports no step for them.
void CSePa_MaskContainer::Clear(bool withUndo)
{
    m_bCreated = false;
    m_uiCreatedCount = 0;
    m_uiCreatedBytes = 0;
    m_Size = QSize(0, 0);
    for (CSePa_MaskBuffer& b : m_WorkBuffers)
        ReleaseCounted(b);
    for (CSePa_MaskBuffer& b : m_UndoBuffers)
        ReleaseCounted(b);
    for (CSePa_MaskBuffer& b : m_Masks)
        ReleaseCounted(b);
    EmptyPlaceholder();
    if (withUndo) {
        ClearUndoRedo(2);
        m_Effects[size_t(kMaskSlotOffsets[CSePa_MaskDescription::e3D])].ResetAll();
    }
    CommitDestroy();
}

void CSePa_MaskContainer::tCreateMasks(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        throw Helper::CExceptionInvalidParameter();
    // A repeated call with the same size keeps the masks and their pixels, provided that all work,
    // undo and enabled mask buffers are still valid. One invalid buffer is enough to rebuild
    // everything.
    if (m_bCreated && m_Size == size) {
        bool valid = true;
        for (const CSePa_MaskBuffer& b : m_WorkBuffers)
            valid = valid && IsBufferValid(b, size);
        for (const CSePa_MaskBuffer& b : m_UndoBuffers)
            valid = valid && IsBufferValid(b, size);
        for (int t = 0; t < CSePa_MaskDescription::kTypeCount && valid; ++t)
            for (int p = 0; p < kMaskSlotCounts[t] && valid; ++p)
                if (IsSlotEnabled(t, p))
                    valid = IsBufferValid(*GetMask(t, p), size);
        if (valid)
            return;
    }
    // The old buffers go before the memory check, so a refused size leaves the container empty and
    // not with its former masks.
    Clear(true);
    if (!SePa::ContainerMemoryFits(size, RequiredBytes(size), "CSePa_MaskContainer::tCreateMasks()"))
        throw CSePa_ExceptionMasksNotAvailable();
    // Clear has just left the totals of the released buffers in these counters, and they must
    // start from zero to count the new ones.
    m_uiCreatedCount = 0;
    m_uiCreatedBytes = 0;
    auto create = [&](CSePa_MaskBuffer& b, Helper::EClearPolicy policy) {
        b.Create(size, policy);
        b.GetParam()->Reset();
        ++m_uiCreatedCount;
        m_uiCreatedBytes += std::uint64_t(b.GetCapacity()) * 2u;
    };
    try {
        for (CSePa_MaskBuffer& b : m_WorkBuffers)
            create(b, Helper::eCP_ON_CREATE);
        for (CSePa_MaskBuffer& b : m_UndoBuffers)
            create(b, Helper::eCP_ON_CREATE);
        for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t)
            for (int p = 0; p < kMaskSlotCounts[t]; ++p)
                if (IsSlotEnabled(t, p))
                    create(*GetMask(t, p), Helper::eCP_ON_FIRST_USE);
    } catch (const std::bad_alloc&) {
        // An allocation that fails halfway releases what was already created, so callers see
        // either a full set or none, and one exception type for both memory failures.
        Clear(true);
        throw CSePa_ExceptionMasksNotAvailable();
    }
    SetCreated(size);
}

bool CSePa_MaskContainer::InvertSelectedMask()
{
    if (!m_bCreated || !m_Selected.isValid())
        return false;
    CSePa_MaskBuffer& mask = GetMask(m_Selected);
    if (&mask == &m_Placeholder || !MaskHasPixels(mask))
        return false;
    mask.Invert();
    RedrawOverlay();
    return true;
}

// Common gate of the editing methods: null unless masks are created, the selection is valid, the
// slot is a real one and it has pixels. A disabled slot has no pixels and is refused here as well.
CSePa_MaskBuffer* CSePa_MaskContainer::SelectedMaskWithPixels()
{
    if (!m_bCreated || !m_Selected.isValid())
        return nullptr;
    CSePa_MaskBuffer& mask = GetMask(m_Selected);
    return &mask != &m_Placeholder && MaskHasPixels(mask) ? &mask : nullptr;
}

bool CSePa_MaskContainer::PerformOnSelectedMask(int operation, int amount)
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return false;
    QString line = QStringLiteral("CSePa_MaskContainer::PerformOnSelectedMask() -> Operation: %1   Strength: %2")
                       .arg(operation)
                       .arg(amount);
    // The strength arrives in thousandths for gamma, so 1500 means 1.5. Erode and dilate use the
    // integer as it is.
    const float gamma = float(amount) / 1000.0f;
    if (operation == eOP_GAMMA)
        line += QStringLiteral("   fGamma: %1").arg(double(gamma));
    GUI::LogLine(line);
    const int w = mask->GetWidth(), h = mask->GetHeight();
    unsigned short* pixels = mask->HandleClearPolicy();
    int result = MP_ZEROPOINTER;
    switch (operation) {
    case eOP_ERODE:
        result = MP_MT_CalcSPGrey16Erode(amount, w, h, pixels);
        break;
    case eOP_DILATE:
        result = MP_MT_CalcSPGrey16Dilate(amount, w, h, pixels);
        break;
    case eOP_GAMMA:
        result = MP_MT_CalcSPGrey16Gamma(gamma, w, h, pixels);
        break;
    default:
        return false;
    }
    // The picture is redrawn only after success, and an unknown operation has already left through
    // the default case without touching a pixel.
    if (result != MP_SUCCESS)
        return false;
    RedrawOverlay();
    return true;
}

bool CSePa_MaskContainer::SmoothSelectedMask(int level)
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    // Three levels are accepted, 0 to 2; others are refused and not clamped.
    if (mask == nullptr || level < 0 || level > 2)
        return false;
    if (MP_MT_CalcSPGrey16Smooth(level, mask->GetWidth(), mask->GetHeight(), mask->HandleClearPolicy()) != MP_SUCCESS)
        return false;
    RedrawOverlay();
    return true;
}

bool CSePa_MaskContainer::ClearSelectedMask()
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return false;
    // The record is marked as unoccupied together with the zeroed pixels, so tSave writes no data
    // file for this mask. bActive keeps its value.
    mask->GetParam()->bOccupied = false;
    std::memset(mask->HandleClearPolicy(), 0, size_t(mask->GetWidth()) * size_t(mask->GetHeight()) * sizeof(unsigned short));
    RedrawOverlay();
    return true;
}

bool CSePa_MaskContainer::CopySelectedMask()
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return false;
    const unsigned short* pixels = mask->HandleClearPolicy();
    // The pixels are copied into a separate vector, so later edits of the source do not alter what
    // will be pasted. Only a successful call replaces the former copy.
    m_CopiedMask.assign(pixels, pixels + size_t(mask->GetWidth()) * size_t(mask->GetHeight()));
    m_CopiedSize = QSize(mask->GetWidth(), mask->GetHeight());
    m_CopiedFrom = m_Selected;
    return true;
}

bool CSePa_MaskContainer::PasteToSelectedMask(int mode)
{
    // Nothing is scaled: the copy must have exactly the size of the target. A copy of 800 by 600
    // is refused by a mask of 600 by 800 although the pixel counts match.
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr || m_CopiedMask.empty() || m_CopiedSize != QSize(mask->GetWidth(), mask->GetHeight()))
        return false;
    if (MP_MT_CalcSPGrey16PasteBoolean(TranslateCopyMode(mode), mask->GetWidth(), mask->GetHeight(), m_CopiedMask.data(),
                                       mask->HandleClearPolicy()) != MP_SUCCESS)
        return false;
    // Pasting also switches the layer on, because UpdateOverlay draws an inactive mask as empty.
    mask->GetParam()->bOccupied = true;
    mask->GetParam()->bActive = true;
    RedrawOverlay();
    return true;
}

bool CSePa_MaskContainer::UndoStep()
{
    return UndoRedo(0);
}

bool CSePa_MaskContainer::RedoStep()
{
    return UndoRedo(1);
}

// Both generators write straight into the selected mask. Only a success marks it as changed and
// redraws it, but the result is logged either way.
bool CSePa_MaskContainer::CreateAIMaskToSelectedMask(bool sky)
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr || g_pMainWindow == nullptr)
        return false;
    const int w = mask->GetWidth(), h = mask->GetHeight();
    const int result = sky ? g_pMainWindow->createAISkyMask(w, h, mask->HandleClearPolicy())
                           : g_pMainWindow->createAIDepthMap(w, h, mask->HandleClearPolicy());
    if (result == MP_SUCCESS)
        MarkChanged(*mask);
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::%1() -> Resolution: %2/%3    Result: %4")
                     .arg(sky ? QStringLiteral("CreateAIMaskSkyToSelectedMask")
                              : QStringLiteral("CreateAIMaskDepthmapToSelectedMask"))
                     .arg(w)
                     .arg(h)
                     .arg(SePaResultName(result)));
    return result == MP_SUCCESS;
}

bool CSePa_MaskContainer::CreateAIMaskSkyToSelectedMask()
{
    return CreateAIMaskToSelectedMask(true);
}

bool CSePa_MaskContainer::CreateAIMaskDepthmapToSelectedMask()
{
    return CreateAIMaskToSelectedMask(false);
}

bool CSePa_MaskContainer::AddGradientToSelectedMask(int gradient)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::AddGradientToSelectedMask() -> Gradient: %1").arg(gradient));
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    // Accepted gradient numbers are 1 to 88. The main window call gives no result to test here, so
    // the mask is marked as changed whenever the call is made.
    if (mask == nullptr || gradient < 1 || gradient > 88 || g_pMainWindow == nullptr)
        return false;
    g_pMainWindow->addGradientToMask(gradient, mask->HandleClearPolicy(), mask->GetWidth(), mask->GetHeight(), 1);
    MarkChanged(*mask);
    return true;
}

bool CSePa_MaskContainer::LoadToSelectedMask()
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr || g_pMainWindow == nullptr)
        return false;
    const QString path = g_pMainWindow->askImageFileName();
    // An empty path ends the call before the mask is touched or a result is logged.
    if (path.isEmpty())
        return false;
    const int w = mask->GetWidth(), h = mask->GetHeight();
    const int result = g_pMainWindow->loadImageIntoMask(path, w, h, mask->HandleClearPolicy());
    if (result == MP_SUCCESS)
        MarkChanged(*mask);
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::LoadToSelectedMask() -> Resolution: %1/%2    Result: %3")
                     .arg(w)
                     .arg(h)
                     .arg(SePaResultName(result)));
    return result == MP_SUCCESS;
}

bool CSePa_MaskContainer::GetDepthmapToSelectedMask()
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr || g_pMainWindow == nullptr)
        return false;
    if (g_pMainWindow->copyFusionDepthMap(mask->GetWidth(), mask->GetHeight(), mask->HandleClearPolicy()) != MP_SUCCESS)
        return false;
    MarkChanged(*mask);
    return true;
}

bool CSePa_MaskContainer::SaveSelectedMask()
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return false;
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::SaveSelectedMask() -> Resolution: %1/%2")
                     .arg(mask->GetWidth())
                     .arg(mask->GetHeight()));
    const unsigned short* pixels = mask->HandleClearPolicy();
    if (g_pMainWindow != nullptr)
        g_pMainWindow->saveMaskImage(mask->GetWidth(), mask->GetHeight(), reinterpret_cast<const short*>(pixels));
    return false;
}

// The flags must be set before the redraw, since UpdateOverlay reads bActive to decide whether the
// mask is drawn at all.
void CSePa_MaskContainer::MarkChanged(CSePa_MaskBuffer& mask)
{
    mask.GetParam()->bOccupied = true;
    mask.GetParam()->bActive = true;
    RedrawOverlay();
}

// Undo and redo share one pool of buffers, so both lists have to be searched before a buffer may
// be overwritten.
bool CSePa_MaskContainer::IsStoreBufferInUse(int undoBuffer) const
{
    for (const QList<SSePa_UndoEntry>* list : {&m_UndoList, &m_RedoList})
        for (qsizetype i = list->size() - 1; i >= 0; --i)
            if (list->at(i).iBuffer == undoBuffer)
                return true;
    return false;
}

// Takes the first pool buffer that has pixels and that no list refers to, and enters it in the
// chosen list at once. The caller must fill it or take the entry out again. The result is -1 when
// no buffer is free; an older step is not given up for a new one.
int CSePa_MaskContainer::UndoRedoStoreBuffer(int list)
{
    if (!m_bCreated || !m_bUndoEnabled)
        return -1;
    for (int i = 0; i < kUndoBufferCount; ++i) {
        if (!MaskHasPixels(m_UndoBuffers[size_t(i)]) || IsStoreBufferInUse(i))
            continue;
        GUI::LogLine(QStringLiteral("CSePa_MaskContainer::UndoRedoStoreBuffer() -> Idx: %1").arg(i));
        return PushUndoRedo(list, i) ? i : -1;
    }
    return -1;
}

bool CSePa_MaskContainer::PushUndoRedo(int list, int undoBuffer)
{
    if (undoBuffer < 0 || undoBuffer >= kUndoBufferCount || !MaskHasPixels(m_UndoBuffers[size_t(undoBuffer)]))
        return false;
    QList<SSePa_UndoEntry>& entries = list == 1 ? m_RedoList : m_UndoList;
    // The newest step sits at the front, so undo takes from the front and the length limit cuts
    // the oldest from the back. A cut entry frees its buffer for the next store.
    entries.prepend(SSePa_UndoEntry{undoBuffer, m_Selected});
    while (entries.size() > kUndoListMax)
        entries.removeLast();
    return true;
}

bool CSePa_MaskContainer::CopySelectedMaskToUndoRedo(int list)
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return false;
    const int index = UndoRedoStoreBuffer(list);
    if (index < 0)
        return false;
    CSePa_MaskBuffer& store = m_UndoBuffers[size_t(index)];
    if (!CopyBuffer(store, *mask)) {
        // a stale copy must not become a step
        (list == 1 ? m_RedoList : m_UndoList).removeFirst();
        return false;
    }
    *store.GetParam() = *mask->GetParam();
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::CopySelectedMaskToUndoRedo() -> Mode: %1 -> Done.").arg(list));
    return true;
}

// With remove false this only looks, which is how CanUndoRedo asks. After a removal no list guards
// the buffer any more, so its pixels must be used before the next step is stored.
CSePa_MaskBuffer* CSePa_MaskContainer::TakeUndoRedo(int list, bool remove)
{
    QList<SSePa_UndoEntry>& entries = list == 1 ? m_RedoList : m_UndoList;
    if (entries.isEmpty())
        return nullptr;
    const int index = remove ? entries.takeFirst().iBuffer : entries.first().iBuffer;
    if (index < 0 || index >= kUndoBufferCount)
        return nullptr;
    CSePa_MaskBuffer& store = m_UndoBuffers[size_t(index)];
    // An entry can outlive the memory of its buffer, and such an entry counts as no step.
    return MaskHasPixels(store) ? &store : nullptr;
}

void CSePa_MaskContainer::ClearUndoRedo()
{
    m_UndoList.clear();
    m_RedoList.clear();
}

// Mode 2 drops both lists and the mask they belong to, and mode 1 only the redo steps. Other
// values change nothing and are just logged.
void CSePa_MaskContainer::ClearUndoRedo(int mode)
{
    if (mode == 2) {
        m_UndoMask = CSePa_MaskDescription();
        ClearUndoRedo();
    } else if (mode == 1) {
        m_RedoList.clear();
    }
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::ClearUndoRedo() -> Mode: %1 -> Done.").arg(mode));
}

void CSePa_MaskContainer::StoreUndo(bool clearRedo)
{
    if (!m_bReady || !m_Selected.isValid())
        return;
    // Steps carry pixels of one mask only. Storing for another mask first drops the history of the
    // previous one, or its pixels could be copied into the wrong mask.
    if (!(m_UndoMask == m_Selected))
        ClearUndoRedo(2);
    else if (clearRedo)
        ClearUndoRedo(1);
    // The history is tied to the mask only when a step was really stored. After a failed first
    // store m_UndoMask stays invalid, and CanUndoRedo refuses.
    if (CopySelectedMaskToUndoRedo(0))
        m_UndoMask = m_Selected;
}

// Unlike StoreUndo this does not start a history: the selected mask must already own the present
// one.
void CSePa_MaskContainer::StoreRedo()
{
    if (!m_bReady || !m_Selected.isValid() || !(m_UndoMask == m_Selected))
        return;
    CopySelectedMaskToUndoRedo(1);
}

// Buttons and UndoRedo can share this test because it only peeks at the list. Selecting another
// mask makes it false without dropping the steps; they count again when the first mask is selected
// once more.
bool CSePa_MaskContainer::CanUndoRedo(int list)
{
    if (!m_bReady || !m_Selected.isValid() || !m_UndoMask.isValid() || !(m_UndoMask == m_Selected))
        return false;
    return TakeUndoRedo(list, false) != nullptr;
}

bool CSePa_MaskContainer::UndoRedo(int list)
{
    if (!CanUndoRedo(list))
        return false;
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return false;
    // The present pixels go to the opposite list before the step is taken out. The step is still
    // listed at this point, so its buffer cannot be picked for the store and overwritten. A redo
    // passes false, or storing would delete the redo steps that are about to be used.
    if (list == 1)
        StoreUndo(false);
    else
        StoreRedo();
    CSePa_MaskBuffer* store = TakeUndoRedo(list, true);
    if (store == nullptr || !CopyBuffer(*mask, *store))
        return false;
    mask->GetParam()->bOccupied = true;
    RedrawOverlay();
    return true;
}

void CSePa_MaskContainer::OnSelectMask(const CSePa_MaskDescription& mask)
{
    SelectMask(mask);
    // The selection is kept even before Prepare has run; only drawing, calculation and the signal
    // wait for m_bReady.
    if (!m_bReady)
        return;
    RedrawOverlay();
    // The parent need not be the painter window, so the cast may give null and the calculation is
    // then left out.
    if (auto* window = qobject_cast<CSelectivePainter*>(parent()); window != nullptr && window->GetPainter() != nullptr)
        window->GetPainter()->CalcResult(nullptr);
    emit SigUpdate(17);
}

void CSePa_MaskContainer::MarkSelectedMaskPainted(const SSePa_BrushArea& area)
{
    CSePa_MaskBuffer* mask = SelectedMaskWithPixels();
    if (mask == nullptr)
        return;
    mask->GetParam()->bOccupied = true;
    mask->GetParam()->bActive = true;
    // Passing the brush area lets the overlay redraw just the touched part, which keeps the cost
    // of a stroke independent of the mask size.
    UpdateOverlay(area);
}

void CSePa_MaskContainer::MarkOverlayMaskPainted()
{
    CSePa_MaskBuffer& overlay = GetOverlayMask();
    if (!MaskHasPixels(overlay))
        return;
    overlay.GetParam()->bOccupied = true;
    UpdateOverlayImage();
}

void CSePa_MaskContainer::RedrawOverlay()
{
    // A default area is not valid, and that makes UpdateOverlay draw the whole mask.
    UpdateOverlay(SSePa_BrushArea());
}

// Keeps the first display buffer in step with the selected mask. It clears the buffer when there
// is nothing to draw, repaints a small part after a brush stroke, or repaints everything. The
// small repaint is allowed only while m_bOverlayComplete says that the rest of the picture is up
// to date.
void CSePa_MaskContainer::UpdateOverlay(const SSePa_BrushArea& area)
{
    Helper::CARGB32Buffer& display = m_DisplayBuffers[0];
    const bool hasDisplay = display.GetRawData() != nullptr && display.GetWidth() > 0 && display.GetHeight() > 0;
    CSePa_MaskBuffer* mask = m_bReady && m_Selected.isValid() ? SelectedMaskWithPixels() : nullptr;
    if (mask == nullptr || !mask->GetParam()->bActive || !hasDisplay || mask->GetSize() != display.GetSize()) {
        // Zeroed ARGB pixels are fully transparent, so the wrapped picture stays usable and shows
        // nothing.
        if (hasDisplay)
            std::memset(display.HandleClearPolicy(), 0,
                        size_t(display.GetWidth()) * size_t(display.GetHeight()) * sizeof(unsigned int));
        // The next stroke must draw the full mask, since the buffer no longer holds the part
        // outside its area.
        m_bOverlayComplete = false;
        UpdateMaskImage();
        return;
    }
    const bool grey = !mask->bDisplayAsOverlay;
    const QColor color = grey ? QColor(255, 255, 255)
                              : m_pDisplayControls ? m_pDisplayControls->GetMaskColor()
                                                   : CSePa_MaskDisplayControls::sMaskColor(
                                                         CSePa_MaskDisplayControls::kDefaultMaskColor);
    const int w = mask->GetWidth(), h = mask->GetHeight();
    const unsigned short* pixels = mask->HandleClearPolicy();
    if (m_bOverlayComplete && area.IsValid()) {
        const int side = area.m_iAreaSizePx;
        // The brush square is widened by 2 on each side and cut to the mask. Side 10 at x = 1
        // gives left = -4, then -6 with a width of 14, and after the cut columns 0 to 7.
        const int left = area.m_AreaImagePos.x() - int(std::lround(double(side) * 0.5));
        const int top = area.m_AreaImagePos.y() - int(std::lround(double(side) * 0.5));
        const QRect rect = QRect(left - 2, top - 2, side + 4, side + 4).intersected(QRect(0, 0, w, h));
        // A stroke that lies fully outside the mask has changed nothing visible, so the picture
        // remains complete.
        if (rect.isEmpty())
            return;
        Helper::CARGB32Buffer& scratch = m_DisplayBuffers[2];
        if (!scratch.Create(rect.size(), Helper::eCP_ON_CREATE))
            return;
        unsigned int* part = scratch.HandleClearPolicy();
        // QRect::right() and bottom() name the last pixel inside, while the full redraw below
        // passes w and h as ends, hence the + 1. Columns 0 to 7 are passed as 0 and 8.
        MP_MT_DrawGrey16MaskARGB32(w, h, rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, rect.width(),
                                   rect.height(), pixels, part, grey ? 0 : 1, 1.0f, color.red(), color.green(),
                                   color.blue());
        unsigned int* target = display.HandleClearPolicy();
        // Rows in the scratch buffer are only as wide as the area, those in the display buffer as
        // wide as the mask, so each row is copied on its own. The QImage wraps the display memory
        // and needs no update here.
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(target + size_t(rect.top() + y) * size_t(w) + size_t(rect.left()),
                        part + size_t(y) * size_t(rect.width()), size_t(rect.width()) * sizeof(unsigned int));
        return;
    }
    // Set to true again only after the full drawing is done, so an exception on the way leaves the
    // picture marked as incomplete.
    m_bOverlayComplete = false;
    MP_MT_DrawGrey16MaskARGB32(w, h, 0, 0, w, h, w, h, pixels, display.HandleClearPolicy(), grey ? 0 : 1, 1.0f,
                               color.red(), color.green(), color.blue());
    UpdateMaskImage();
    m_bOverlayComplete = true;
}

void CSePa_MaskContainer::ResetState()
{
    m_bReady = false;
    m_bMaskImageValid = false;
    m_bOverlayImageValid = false;
    m_bOverlayComplete = false;
    m_bUndoEnabled = true;
    m_Selected = CSePa_MaskDescription();
    m_UndoMask = CSePa_MaskDescription();
    m_RedoMask = CSePa_MaskDescription();
    ClearUndoRedo();
}

bool CSePa_MaskContainer::ClearOverlayMask()
{
    CSePa_MaskBuffer& overlay = GetOverlayMask();
    if (!MaskHasPixels(overlay) || !overlay.GetParam()->bOccupied)
        return false;
    overlay.GetParam()->bOccupied = false;
    // Clears the whole capacity, not just width times height. An overlay that is not occupied was
    // already refused above, which saves the redraw.
    std::memset(overlay.HandleClearPolicy(), 0, size_t(overlay.GetCapacity()) * sizeof(unsigned short));
    UpdateOverlayImage();
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::ClearOverlayMask() -> Done."));
    return true;
}

bool CSePa_MaskContainer::ShowOverlayMask()
{
    CSePa_MaskBuffer& overlay = GetOverlayMask();
    if (MaskHasPixels(overlay)) {
        overlay.GetParam()->bOccupied = true;
        UpdateOverlayImage();
    }
    return false;
}

CSePa_MaskBuffer& CSePa_MaskContainer::UpdateOverlayImage()
{
    // Invalid until the picture has been rebuilt, so an overlay mask without pixels leaves no
    // outdated image marked as valid.
    m_bOverlayImageValid = false;
    CSePa_MaskBuffer& overlay = GetOverlayMask();
    if (!MaskHasPixels(overlay))
        return overlay;
    const QColor color = m_pDisplayControls
                             ? m_pDisplayControls->GetMaskColor()
                             : CSePa_MaskDisplayControls::sMaskColor(CSePa_MaskDisplayControls::kDefaultMaskColor);
    const int w = overlay.GetWidth(), h = overlay.GetHeight();
    Helper::CARGB32Buffer& display = m_DisplayBuffers[1];
    // The image is dropped first because Create may replace the memory that it points to.
    m_imgOverlay = QImage();
    display.Create(overlay.GetSize(), Helper::eCP_ON_CREATE);
    unsigned int* pixels = display.HandleClearPolicy();
    MP_MT_DrawGrey16MaskARGB32(w, h, 0, 0, w, h, w, h, overlay.HandleClearPolicy(), pixels, 1, 1.0f, color.red(),
                               color.green(), color.blue());
    m_imgOverlay = QImage(reinterpret_cast<uchar*>(pixels), w, h, w * 4, QImage::Format_ARGB32);
    m_bOverlayImageValid = true;
    return overlay;
}

void CSePa_MaskContainer::UpdateMaskImage()
{
    Helper::CARGB32Buffer& display = m_DisplayBuffers[0];
    if (display.GetRawData() == nullptr || display.GetWidth() <= 0 || display.GetHeight() <= 0)
        return;
    // Wraps the buffer without copying it, with four bytes per pixel and no padding between rows.
    // The image is valid only as long as the buffer keeps this memory.
    m_imgMask = QImage(reinterpret_cast<uchar*>(display.HandleClearPolicy()), display.GetWidth(), display.GetHeight(),
                       display.GetWidth() * 4, QImage::Format_ARGB32);
    m_bMaskImageValid = true;
}

// Must follow the creation of the masks, and throws if there are none. By then the display
// buffers, the selection, the undo steps and the copied mask are already gone, so a failed call
// leaves the container not ready.
void CSePa_MaskContainer::Prepare()
{
    ReleaseDisplayBuffers();
    ResetState();
    m_CopiedMask.clear();
    m_CopiedSize = QSize();
    m_CopiedFrom = CSePa_MaskDescription();
    if (!m_bCreated)
        throw CSePa_ExceptionMasksNotAvailable();
    // Only the buffers for the mask picture and the overlay picture are made here. The third, used
    // as scratch space for strokes, is created in UpdateOverlay when it is needed.
    for (int i = 0; i < 2; ++i)
        m_DisplayBuffers[size_t(i)].Create(m_Size, Helper::eCP_ON_CREATE);
    m_bReady = true;
}

void CSePa_MaskContainer::ReleaseDisplayBuffers()
{
    m_imgMask = QImage();
    m_imgOverlay = QImage();
    m_imgBrushArea = QImage();
    for (Helper::CARGB32Buffer& b : m_DisplayBuffers)
        b.Destroy();
    m_bMaskImageValid = false;
    m_bOverlayImageValid = false;
    m_bReady = false;
}

// Common body of crop, mirror, flip and the two rotations. The size of taskBuffer is the size that
// the masks will have afterwards. Undo steps and the copied mask are dropped first, because they
// hold pixels in the old geometry.
void CSePa_MaskContainer::PerformAll(const char* name, int task, const QRect& rect, CSePa_MaskBuffer& taskBuffer)
{
    GUI::LogLine(QStringLiteral("CSePa_MaskContainer::%1()").arg(QLatin1String(name)));
    ClearUndoRedo(2);
    m_CopiedMask.clear();
    m_CopiedSize = QSize();
    m_CopiedFrom = CSePa_MaskDescription();
    const QSize size = taskBuffer.GetSize();
    // Work and undo buffers only follow the new size, and those without memory are left alone.
    // Just the enabled masks have their pixels transformed.
    for (CSePa_MaskBuffer& b : m_WorkBuffers)
        if (b.GetRawData())
            b.tResize(size);
    for (CSePa_MaskBuffer& b : m_UndoBuffers)
        if (b.GetRawData())
            b.tResize(size);
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t)
        for (int p = 0; p < kMaskSlotCounts[t]; ++p)
            if (IsSlotEnabled(t, p))
                tPerformTask(task, rect, taskBuffer, *GetMask(t, p));
    // A quarter turn exchanges the axes, so the stored original size of each composite mask is
    // swapped: 1920 by 1080 becomes 1080 by 1920. Crop, mirror and flip leave it as it is.
    if (task == eTASK_ROTATE_LEFT || task == eTASK_ROTATE_RIGHT) {
        for (int p = 0; p < kMaskSlotCounts[CSePa_MaskDescription::eCOMPOSITE]; ++p) {
            if (!IsSlotEnabled(CSePa_MaskDescription::eCOMPOSITE, p))
                continue;
            SSePa_MaskEffectParam* e = GetEffectParamAt(CSePa_MaskDescription::eCOMPOSITE, p);
            std::swap(e->iCOM_OriginalWidth, e->iCOM_OriginalHeight);
        }
    }
}

void CSePa_MaskContainer::tPerformCrop(const int*, const QRect& rect, CSePa_MaskBuffer& taskBuffer)
{
    PerformAll("tPerformCrop", eTASK_CROP, rect, taskBuffer);
}

void CSePa_MaskContainer::tPerformMirror(const int*, CSePa_MaskBuffer& taskBuffer)
{
    PerformAll("tPerformMirror", eTASK_MIRROR, QRect(), taskBuffer);
}

void CSePa_MaskContainer::tPerformFlip(const int*, CSePa_MaskBuffer& taskBuffer)
{
    PerformAll("tPerformFlip", eTASK_FLIP, QRect(), taskBuffer);
}

void CSePa_MaskContainer::tPerformRotateLeft(const int*, CSePa_MaskBuffer& taskBuffer)
{
    PerformAll("tPerformRotateLeft", eTASK_ROTATE_LEFT, QRect(), taskBuffer);
}

void CSePa_MaskContainer::tPerformRotateRight(const int*, CSePa_MaskBuffer& taskBuffer)
{
    PerformAll("tPerformRotateRight", eTASK_ROTATE_RIGHT, QRect(), taskBuffer);
}

QString CSePa_MaskContainer::CompressionKey()
{
    return QStringLiteral("MaskDataCompression");
}

QString CSePa_MaskContainer::PiecesKey()
{
    return QStringLiteral("MaskDataPieces");
}

bool CSePa_MaskContainer::IsOwnDataFileName(const QString& fileName)
{
    // The whole name must match, including case, and the number needs at least two digits:
    // StandardMask07.dat is accepted, StandardMask7.dat is not. The static pattern is built once,
    // on the first call.
    static const QRegularExpression pattern(QStringLiteral(
        "^(StandardMask|CompositeMask|TextureMask|3DMask|ColorfilterMask|ColorizeMask)[0-9]{2,}\\.dat$"));
    return pattern.match(fileName).hasMatch();
}

// Settings are written for every enabled slot, while pixel files are only collected in the loop
// and written together at the end. Without created masks nothing is stored, not even the
// resolution.
void CSePa_MaskContainer::tSave(QSettings& settings, const QString& folder)
{
    if (!m_bCreated) {
        GUI::LogLine(QStringLiteral("CSePa_MaskContainer::Save() -> There is nothing to save..."));
        return;
    }
    m_FileTasks.Clear();
    m_FileTasks.ClearFiles();
    settings.setValue(QLatin1String(SelectivePainter::MaskResolutionKey()), m_Size);
    SSePa_TaskParam::WriteDataFormat(settings, CompressionKey(), PiecesKey());
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t) {
        for (int p = 0; p < kMaskSlotCounts[t]; ++p) {
            if (!IsSlotEnabled(t, p))
                continue;
            CSePa_MaskBuffer& mask = *GetMask(t, p);
            // The effect record is saved for unoccupied masks as well, so the settings of an empty
            // layer are kept.
            GetEffectParamAt(t, p)->SaveData(settings);
            const SSePa_MaskBufferParam& record = *mask.GetParam();
            // an occupied record without pixels of the container's size would
            // name a file that is never written
            const bool write = record.bOccupied && MaskHasPixels(mask) && mask.GetSize() == m_Size;
            if (record.BeginGroup(settings)) {
                record.SaveData(&settings);
                // SaveData has just written the record's own flag, so this has to come after it
                // and before the group is closed. Otherwise a later load would look for a data
                // file that does not exist.
                if (record.bOccupied && !write)
                    settings.setValue(QStringLiteral("bOccupied"), false);
                settings.endGroup();
            }
            if (write)
                m_FileTasks.AddFile(SSePa_TaskParam::GetDataFileName(folder,
                                                                     QLatin1String(SelectivePainter::g_MaskFileKeys[t]),
                                                                     record.m_iIndex),
                                    &mask);
            else
                GUI::LogLine(QStringLiteral("CSePa_MaskContainer::Save() -> %1 mask %2 is not occupied -> Skipped.")
                                 .arg(QLatin1String(CSePa_MaskDescription::sTypeName(t)))
                                 .arg(p));
        }
    }
    if (!m_FileTasks.Files().isEmpty()) {
        m_FileTasks.PrepareMaskBuffers();
        m_FileTasks.Save();
    }
}

// Works in two passes: the first reads the mask records and checks the data files, the second
// replaces the open masks. With commit false only the first pass runs, which tests a project
// without changing the masks.
bool CSePa_MaskContainer::tLoad(QSettings& settings, const QString& folder, const int* version,
                                const QSize& photoSize, QString* error,
                                bool commit)
{
    QSize size;
    QString reason;
    if (!SSePa_TaskParam::CheckStoredHeader(settings, QLatin1String(SelectivePainter::MaskResolutionKey()),
                                            CompressionKey(), PiecesKey(), photoSize,
                                            QStringLiteral("the masks"), &size, &reason))
        return SetMaskError(error, reason);
    // A valid header with an empty size is a project without masks. That is a success, and with
    // commit it also empties the container.
    if (size.isEmpty()) {
        GUI::LogLine(QStringLiteral("CSePa_MaskContainer::tLoad() -> There is nothing to load..."));
        if (commit)
            Clear(true);
        return true;
    }

    // Read every record and check every file before the open masks change.
    const qint64 bytes = qint64(size.width()) * qint64(size.height()) * 2;
    std::vector<SSePa_MaskBufferParam> records(kSlotCount);
    std::vector<QString> files(kSlotCount);
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t) {
        for (int p = 0; p < kMaskSlotCounts[t]; ++p) {
            if (!IsSlotEnabled(t, p))
                continue;
            const size_t slot = size_t(kMaskSlotOffsets[t] + p);
            SSePa_MaskBufferParam& record = records[slot];
            // Starts from the slot's own record, because the constructor gave that one its kind
            // and index. Working on a copy leaves the open mask as it is if a later file is
            // refused.
            record = *m_Masks[slot].GetParam();
            record.Reset();
            if (record.BeginGroup(settings)) {
                record.LoadData(&settings, version);
                settings.endGroup();
            }
            if (!record.bOccupied)
                continue;
            files[slot] = SSePa_TaskParam::GetDataFileName(folder, QLatin1String(SelectivePainter::g_MaskFileKeys[t]),
                                                           record.m_iIndex);
            if (!SSePa_TaskParam::CheckDataFile(files[slot], bytes, &reason))
                return SetMaskError(error, reason);
        }
    }
    if (!commit)
        return true;

    // Needed although tCreateMasks can clear by itself: with an unchanged size it would return
    // early and keep the old pixels in slots for which no file is loaded.
    Clear(true);
    tCreateMasks(size);
    m_FileTasks.Clear();
    m_FileTasks.ClearFiles();
    for (int t = 0; t < CSePa_MaskDescription::kTypeCount; ++t) {
        for (int p = 0; p < kMaskSlotCounts[t]; ++p) {
            if (!IsSlotEnabled(t, p))
                continue;
            const size_t slot = size_t(kMaskSlotOffsets[t] + p);
            // The records are assigned after tCreateMasks because creating a buffer resets its
            // record.
            m_Effects[slot].LoadData(settings);
            *m_Masks[slot].GetParam() = records[slot];
            if (records[slot].bOccupied)
                m_FileTasks.AddFile(files[slot], &m_Masks[slot]);
        }
    }
    // With no occupied mask the new, empty masks are already the complete result.
    if (m_FileTasks.Files().isEmpty())
        return true;
    try {
        // The buffers are prepared before the files are read into them. If either step throws, the
        // masks are cleared and the same exception goes on to the caller.
        m_FileTasks.PrepareMaskBuffers();
        m_FileTasks.Load();
    } catch (...) {
        // no mask may keep a part of a file
        Clear(true);
        throw;
    }
    return true;
}
