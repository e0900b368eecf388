#include "gui/tools/selectivepainter/sepa_painter.h"

#include "gui/widgets/gui_support.h"

CSePa_Painter::CSePa_Painter(QObject* parent) : QObject(parent) {}

void CSePa_Painter::SetActive(int mode, int dataId)
{
    GUI::LogLine(QStringLiteral("CSePa_Painter::SetActive() -> Mode: %1 - DataId: %2").arg(mode).arg(dataId));
    if (mode >= eMODE_ADD && mode <= eMODE_FILL) {
        m_iMode = mode;
        m_iDataId = dataId;
    } else {
        m_iMode = eMODE_INACTIVE;
        m_iDataId = -1;
    }
}

void CSePa_Painter::BeginPickMaskBlock()
{
    if (m_iMode != eMODE_PICK_MASK)
        return;
    GUI::LogLine(QStringLiteral("CSePa_Painter::BeginPickMaskBlock()"));
    m_iBlockState = eBLOCK_PICK_MASK;
}

bool CSePa_Painter::EndPickMaskBlock()
{
    if (m_iMode != eMODE_PICK_MASK || m_iBlockState != eBLOCK_PICK_MASK)
        return false;
    GUI::LogLine(QStringLiteral("CSePa_Painter::EndPickMaskBlock()"));
    m_iBlockState = eBLOCK_NONE;
    emit SigStopPainting();
    return true;
}

bool CSePa_Painter::BeginDrawBlock()
{
    if (m_iMode < eMODE_ADD || m_iMode > eMODE_SMOOTH || m_iBlockState != eBLOCK_NONE)
        return false;
    m_iBlockState = eBLOCK_DRAW;
    return true;
}

bool CSePa_Painter::EndDrawBlock()
{
    if (m_iBlockState != eBLOCK_DRAW)
        return false;
    m_iBlockState = eBLOCK_NONE;
    return true;
}

void CSePa_Painter::CalcResult(const SSePa_BrushArea* area)
{
    Q_UNUSED(area);
    ++m_iCalcCount;
}
