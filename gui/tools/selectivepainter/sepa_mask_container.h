#pragma once
// The selective painter's mask container: one grey16 mask and one effect
// record per mask slot (62 in all), the two working buffers (the second is
// the overlay mask), the five undo buffers with their reference lists, the
// display buffers of the mask and overlay images, and the masks' part of a
// project (records in "SelectivePainter.ini", pixels in "<Type>MaskNN.dat").

#include "gui/tools/selectivepainter/sepa_buffer_container.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/tools/selectivepainter/sepa_task_param.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CSePa_MaskDisplayControls;
class QSettings;

// One reference of the undo or redo list: an undo buffer and the mask whose
// copy it holds.
struct SSePa_UndoEntry
{
    int iBuffer = -1;
    CSePa_MaskDescription Mask;
};

class CSePa_MaskContainer : public QObject, public CSePa_BufferContainer<CSePa_MaskBuffer>
{
    Q_OBJECT

public:
    static constexpr int kSlotCount = 62;
    static constexpr int kWorkBufferCount = 2;
    static constexpr int kOverlayBuffer = 1;
    static constexpr int kUndoBufferCount = 5;
    static constexpr int kUndoListMax = 4;

    explicit CSePa_MaskContainer(QObject* parent = nullptr);
    ~CSePa_MaskContainer() override;

    // The engine's combination mode for a transfer paste mode: 1 maximum,
    // 2 minimum, 3 maximum minus minimum, 0 plain copy for any other value.
    static int TranslateCopyMode(int mode);

    // Bytes the create routine allocates for a size: working, undo and
    // enabled slot masks.
    static std::uint64_t RequiredBytes(const QSize& size);
    // Keeps the buffers when created at that size, else releases and creates
    // them. Throws Helper::CExceptionInvalidParameter for a size that is not
    // positive and CSePa_ExceptionMasksNotAvailable (container cleared) when
    // the memory is not there.
    void tCreateMasks(const QSize& size);
    // Releases every buffer; withUndo also empties the undo and redo lists
    // and the 3D effect record.
    void Clear(bool withUndo = true);
    // Start of a showing: display buffers released, no selection, copy or
    // undo; then the display buffers at the masks' size. Throws
    // CSePa_ExceptionMasksNotAvailable when the masks are not created.
    void Prepare();

    // Slot position of a type (0..count-1), as the descriptions' lookups give it.
    static int SlotOffset(int type);
    // The slot's mask (null for a type or position outside the catalogue).
    CSePa_MaskBuffer* GetMask(int type, int position);
    const CSePa_MaskBuffer* GetMask(int type, int position) const;
    // The mask of a description (its sub-type id); the placeholder, emptied,
    // for an unknown one.
    CSePa_MaskBuffer& GetMask(const CSePa_MaskDescription& mask);
    // The slot's effect record, else the spare record fully reset.
    SSePa_MaskEffectParam& GetEffectParam(const CSePa_MaskDescription& mask);
    SSePa_MaskEffectParam* GetEffectParamAt(int type, int position);
    // Whether the slot's sub-type is one the painter offers.
    static bool IsSlotEnabled(int type, int position);

    CSePa_MaskBuffer& GetWorkBuffer(int index) { return m_WorkBuffers[size_t(index)]; }
    CSePa_MaskBuffer& GetOverlayMask() { return m_WorkBuffers[kOverlayBuffer]; }
    CSePa_MaskBuffer& GetUndoBuffer(int index) { return m_UndoBuffers[size_t(index)]; }

    // Selection (the undo copy and the mask image follow it).
    void SelectMask(const CSePa_MaskDescription& mask) { m_Selected = mask; }
    const CSePa_MaskDescription& GetSelectedMask() const { return m_Selected; }
    // A valid selection whose mask holds pixels.
    bool HasSelectedMask() { return SelectedMaskWithPixels() != nullptr; }
    CSePa_MaskBuffer* GetSelectedMaskBuffer() { return SelectedMaskWithPixels(); }
    // After a brush, pick or fill on the selected mask: its layer occupied
    // and active, its overlay redrawn inside the brush area (whole for an
    // invalid area).
    void MarkSelectedMaskPainted(const struct SSePa_BrushArea& area);
    // The overlay mask occupied and its picture redrawn.
    void MarkOverlayMaskPainted();
    // The selected mask's picture (m_imgMask): the brush square grown by 2
    // pixels for a valid area on a complete picture, else all of it. The 3D
    // mask is opaque grey, the others translucent in the overlay colour.
    void UpdateOverlay(const struct SSePa_BrushArea& area);
    void RedrawOverlay();
    bool InvertSelectedMask();

    // Tools on the selected mask; each is false, with nothing changed, when
    // no mask with pixels is selected.
    enum EMaskOperation
    {
        eOP_ERODE = 0,
        eOP_DILATE = 1,
        eOP_GAMMA = 2,
    };
    // Erode or dilate with amount passes, or gamma with amount / 1000.
    bool PerformOnSelectedMask(int operation, int amount);
    // Smoothing levels 0 light, 1 strong, 2 very strong.
    bool SmoothSelectedMask(int level);
    bool ClearSelectedMask();
    // Keeps a copy of the selected mask for the paste tools.
    bool CopySelectedMask();
    bool HasCopiedMask() const { return !m_CopiedMask.empty(); }
    // A selected mask and a copy to paste into it exist.
    bool CanPaste() const { return m_Selected.isValid() && HasCopiedMask(); }
    // The mask the copy was taken from; invalid without a copy.
    const CSePa_MaskDescription& GetCopiedMaskSource() const { return m_CopiedFrom; }
    // Combines the copy into the selected mask (modes of TranslateCopyMode);
    // false for a copy of another size.
    bool PasteToSelectedMask(int mode);
    bool HasUndoStep() const { return !m_UndoList.isEmpty(); }
    bool HasRedoStep() const { return !m_RedoList.isEmpty(); }
    bool UndoStep();
    bool RedoStep();
    // Fill the selected mask from the main window's AI sky or depth dialog;
    // true only when it succeeded.
    bool CreateAIMaskSkyToSelectedMask();
    bool CreateAIMaskDepthmapToSelectedMask();
    // The main window's services on the selected mask: a stored gradient
    // 1..88 by maximum, an image file chosen by the user, the last focus
    // fusion's depth map; each marks the mask occupied and active. Save
    // writes the mask through the save dialog and changes nothing (false).
    bool AddGradientToSelectedMask(int gradient);
    bool LoadToSelectedMask();
    bool GetDepthmapToSelectedMask();
    bool SaveSelectedMask();

    // Undo store: whether the undo or the redo list refers to the buffer.
    bool IsStoreBufferInUse(int undoBuffer) const;
    // The first undo buffer that exists and is free, pushed onto the list
    // (0 undo, 1 redo); -1 when every buffer is in use.
    int UndoRedoStoreBuffer(int list = 0);
    // Puts an allocated undo buffer first in the list, cut to four entries.
    bool PushUndoRedo(int list, int undoBuffer);
    // A copy of the selected mask as the list's newest entry.
    bool CopySelectedMaskToUndoRedo(int list);
    // The list's newest entry (taken off when remove); null for an empty
    // list or a buffer without a block.
    CSePa_MaskBuffer* TakeUndoRedo(int list, bool remove);
    QList<SSePa_UndoEntry>& UndoList() { return m_UndoList; }
    QList<SSePa_UndoEntry>& RedoList() { return m_RedoList; }
    void ClearUndoRedo();
    // 2: no owner, both lists emptied; 1: the redo list emptied.
    void ClearUndoRedo(int mode);
    // An undo point of the selected mask before an edit; a mask that does
    // not own the lists empties them first, clearRedo empties the redo list.
    void StoreUndo(bool clearRedo);
    void StoreRedo();
    // 0 undo, 1 redo: whether a step can run, and the step itself (the
    // current state goes onto the other list).
    bool CanUndoRedo(int list);
    bool UndoRedo(int list);
    void ResetState();
    bool IsReady() const { return m_bReady; }
    bool IsUndoEnabled() const { return m_bUndoEnabled; }

    // Overlay mask and display images.
    void SetDisplayControls(const CSePa_MaskDisplayControls* controls) { m_pDisplayControls = controls; }
    bool ClearOverlayMask();
    bool ShowOverlayMask();
    CSePa_MaskBuffer& UpdateOverlayImage();
    void UpdateMaskImage();
    void ReleaseDisplayBuffers();
    const QImage& GetOverlayImage() const { return m_imgOverlay; }
    const QImage& GetMaskImage() const { return m_imgMask; }
    bool IsOverlayImageValid() const { return m_bOverlayImageValid; }
    Helper::CARGB32Buffer& GetMaskDisplayBuffer() { return m_DisplayBuffers[0]; }

    // The masks' part of a project. tSave writes the resolution, the data
    // format and every enabled slot's records into settings and the occupied
    // masks into folder; throws Helper::CExceptionIOFailure when a file
    // cannot be written.
    void tSave(QSettings& settings, const QString& folder);
    // Reads what tSave wrote. Nothing in the container changes unless the
    // resolution equals photoSize (when that is valid), the data format is
    // ours and every listed file is a regular file of exactly the mask's
    // size; then false with error. A failed read after that clears the
    // container and throws Helper::CExceptionIOFailure.
    bool tLoad(QSettings& settings, const QString& folder, const int* version, const QSize& photoSize,
               QString* error = nullptr, bool commit = true);
    // The file names tSave writes and tLoad reads from folder.
    static bool IsOwnDataFileName(const QString& fileName);

    // The settings keys of the data format.
    static QString CompressionKey();
    static QString PiecesKey();

signals:
    void SigUpdate(quint32 flags);

public slots:
    // The selection; during a showing also its picture, the result of the
    // owning window's painter and an update (17) for the view.
    void OnSelectMask(const CSePa_MaskDescription& mask);

protected:
    void tPerformCrop(const int* index, const QRect& rect, CSePa_MaskBuffer& taskBuffer) override;
    void tPerformMirror(const int* index, CSePa_MaskBuffer& taskBuffer) override;
    void tPerformFlip(const int* index, CSePa_MaskBuffer& taskBuffer) override;
    void tPerformRotateLeft(const int* index, CSePa_MaskBuffer& taskBuffer) override;
    void tPerformRotateRight(const int* index, CSePa_MaskBuffer& taskBuffer) override;

private:
    void MarkChanged(CSePa_MaskBuffer& mask);
    void PerformAll(const char* name, int task, const QRect& rect, CSePa_MaskBuffer& taskBuffer);
    void ReleaseCounted(CSePa_MaskBuffer& buffer);
    void EmptyPlaceholder();
    // The selected mask when it holds pixels, else null.
    CSePa_MaskBuffer* SelectedMaskWithPixels();
    bool CreateAIMaskToSelectedMask(bool sky);

    std::array<CSePa_MaskBuffer, kWorkBufferCount> m_WorkBuffers;
    std::array<CSePa_MaskBuffer, kUndoBufferCount> m_UndoBuffers;
    std::array<CSePa_MaskBuffer, kSlotCount> m_Masks;
    CSePa_MaskBuffer m_Placeholder;
    std::vector<unsigned short> m_CopiedMask;
    QSize m_CopiedSize;
    CSePa_MaskDescription m_CopiedFrom;
    std::vector<SSePa_MaskEffectParam> m_Effects;
    SSePa_MaskEffectParam m_SpareEffect;
    SSePa_MaskBufferParam m_SpareBufferParam;

    std::array<Helper::CARGB32Buffer, 3> m_DisplayBuffers;
    QImage m_imgMask;
    QImage m_imgOverlay;
    QImage m_imgBrushArea;
    const CSePa_MaskDisplayControls* m_pDisplayControls = nullptr;

    bool m_bReady = false;
    bool m_bMaskImageValid = false;
    bool m_bOverlayImageValid = false;
    bool m_bOverlayComplete = false;
    bool m_bUndoEnabled = true;
    CSePa_MaskDescription m_Selected;
    CSePa_MaskDescription m_UndoMask;
    CSePa_MaskDescription m_RedoMask;
    QList<SSePa_UndoEntry> m_UndoList;
    QList<SSePa_UndoEntry> m_RedoList;
};
