#pragma once
// What the main window needs of its tool windows (retouch, geometry, crop,
// comparison, selective painter, colour module): the shortcut group and
// where each window is declared.

#include "engine/editing/mp_color_module_data.h"
#include "engine/editing/mp_painter_data.h"

#include "foundation/pixel_layouts.h"
#include "foundation/shortcuts.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/tools/compare/compare_dock.h"
#include "gui/tools/crop/crop_window.h"
#include "gui/tools/selective_painter_transfer.h"
#include "gui/tools/stencil/stencil_painter.h"
#include "gui/widgets/gui_dialog.h"

#include <QDialog>
#include <QPainter>
#include <QDockWidget>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class CSePa_Painter;
class CSePa_MaskContainer;
class CSePa_PaintControls;
class CSePa_CentralControls;
class CSePa_MaskDisplayControls;
class CSePa_ImageContainer;
class CSePa_MaskControls;
struct SSePa_BrushArea;

// The tool windows take their group of the shortcut file; their own keys
// come with the tools.
inline void TakeShortcutGroup(CShortcutManager* manager, const char* group)
{
    if (manager != nullptr)
        manager->SetGroup(QString::fromLatin1(group));
}

// The geometry painter's window: gui/tools/geometry/geometry_painter.h.
class CGeometryPainter;

// The stencil painter's window and its units: gui/tools/stencil/stencil_painter.h.

// The comparison window and the sequence player:
// gui/tools/srcompare/sr_compare_window.h, gui/tools/sequence/sequence_player.h.
class CSRCompareWindow;
class CSequencePlayer;

// The selective painter's window: gui/tools/selectivepainter/sepa_selective_painter.h.
class CSelectivePainter;

// The compare dock: gui/tools/compare/compare_dock.h.

