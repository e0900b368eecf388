#pragma once
// The selective painter's painter: its mode, the data id of the current
// request and the block state of a running stroke, pick or fill.

#include "foundation/helper_buffers.h"
#include "gui/tools/selectivepainter/sepa_paint_params.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <vector>

class CSePa_Painter : public QObject
{
    Q_OBJECT

public:
    enum EMode
    {
        eMODE_INACTIVE = 0,
        eMODE_ADD = 1,
        eMODE_ADD_CLIP = 2,
        eMODE_SUBTRACT = 3,
        eMODE_SUBTRACT_CLIP = 4,
        eMODE_SMOOTH = 5,
        eMODE_PICK = 6,
        eMODE_PICK_MASK = 7,
        eMODE_FILL = 8,
    };
    enum EBlock
    {
        eBLOCK_NONE = 0,
        eBLOCK_DRAW = 1,
        eBLOCK_PICK = 2,
        eBLOCK_PICK_MASK = 3,
        eBLOCK_FILL = 4,
    };

    explicit CSePa_Painter(QObject* parent = nullptr);

    // Start of a showing of the window that is its parent: the state reset,
    // the open mode stored and a copy of the displayed image made. Throws
    // CSePa_ExceptionMasksNotAvailable when the window's masks are not
    // prepared and Helper::CExceptionInvalidImageMetric when the displayed
    // image and the fusion result are missing or differ in size.
    void Init(int mode);
    // Frees the image copy.
    void ReleaseImages();
    int OpenMode() const { return m_iOpenMode; }
    const std::vector<unsigned short>& ImageCopy() const { return m_ImageCopy; }
    const QSize& ImageCopySize() const { return m_ImageCopySize; }

    // A mode 1..8 with the data id of its request; 0 (and any mode the
    // painter does not know) makes it inactive with no data id.
    void SetActive(int mode, int dataId);
    // In pick-mask mode only: the pick-mask block starts.
    void BeginPickMaskBlock();
    // Ends a running pick-mask block and tells the controls to stop painting;
    // false, with nothing changed, when none runs.
    bool EndPickMaskBlock();

    // In a brush mode (1..5) only: a stroke is open until EndDrawBlock. The
    // begin stores an undo point of the selected mask; each Draw commits the
    // brush of the last PrepareBrush onto it; the end recomputes the result
    // (around the brush for one brush on a layer that was on, else the whole
    // image) and is true when brushes were committed.
    bool BeginDrawBlock();
    void Draw();
    bool EndDrawBlock();
    // Mask creation from the picked position (mode 6); a preview goes into
    // the overlay mask.
    void BeginPickBlock();
    void Pick(const QPoint& imagePos, bool preview);
    bool EndPickBlock();
    // Flood fill of the selected mask (mode 8).
    void BeginFillBlock();
    void Fill(const QPoint& imagePos);
    bool EndFillBlock();
    // The brush at the cursor in a brush mode: the engine's stamp at the
    // image position and its tinted picture; the area reset outside the
    // displayed image.
    void PrepareBrush(const QPoint& widgetPos, const QPoint& imagePos);
    // True for the first brush of a block or one at least the brush step
    // away from the last.
    bool IsNextBrushPosition(const QPoint& imagePos) const;
    // The selected mask's brush size in pixels / 4, limited to 1..5.
    int GetBrushStep() const;
    const SSePa_BrushArea& BrushArea() const { return m_BrushArea; }
    int StrokeCount() const { return m_iStrokeCount; }

    // Recalculates the result inside a brush area; null or an invalid area:
    // the whole image. The engine step joins when the window holds the
    // images; until then each request is only counted.
    void CalcResult(const SSePa_BrushArea* area = nullptr);
    void CalcResult(const SSePa_BrushArea& area) { CalcResult(&area); }
    // Fills the window's engine block from its masks: reset, the mask size
    // and, per layer (Standard by sub-type, the others in the user's order),
    // the mask of an active slot, its on flag, intensity, layer effect and
    // effect values. A mask or picture not of the masks' size gives no
    // pointer. Internal use adds the images of the main window and the copy.
    void PrepareData(bool internal);
    int CalcCount() const { return m_iCalcCount; }

    int Mode() const { return m_iMode; }
    int DataId() const { return m_iDataId; }
    int BlockState() const { return m_iBlockState; }

signals:
    void SigStopPainting();
    void SigUpdate(quint32 flags);
    void SigRestoreEditFocus();

private:
    // The brush of the selected mask's paint parameters (defaults without
    // paint controls).
    SSePa_Brush SelectedBrush() const;
    // The selected mask when it holds pixels, else null.
    class CSePa_MaskContainer* Masks() const;
    // Common start of a block: log, focus signal, state, the layer-was-off
    // flag and an undo point.
    void BeginBlock(int state, const char* name, const char* offText);

    int m_iMode = eMODE_INACTIVE;
    int m_iDataId = -1;
    int m_iBlockState = eBLOCK_NONE;
    int m_iCalcCount = 0;
    int m_iOpenMode = -1;
    bool m_bLayerWasOff = false;
    int m_iStrokeCount = 0;
    QPoint m_LastPos{-1, -1};
    SSePa_BrushArea m_BrushArea;
    Helper::CARGB32Buffer m_BrushDisplay;
    std::vector<unsigned short> m_ImageCopy;
    QSize m_ImageCopySize;
};
