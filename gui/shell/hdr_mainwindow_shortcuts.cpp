// Keyboard shortcuts of the main window and its tool windows, read once from
// "shortcuts.ini" of the settings folder.

#include "gui/shell/hdr_mainwindow.h"

#include "foundation/shortcuts.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_windows.h"
#include "gui/tools/geometry/geometry_painter.h"
#include "gui/tools/srcompare/sr_compare_window.h"
#include "gui/tools/tool_windows.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/windows/batch_windows.h"
#include "foundation/shortcuts.h"
#include "gui/windows/hdr_shortcut_window.h"

#include <QAction>
#include <QShortcut>

namespace {

using FActionMember = QAction* HDRMainWindow::*;

struct SActionKey
{
    const char* szKey;
    FActionMember pAction;
};

using M = HDRMainWindow;

const SActionKey c_MenuKeys[] = {
    { "newProjectAct", &M::newProjectAct },
    { "openProjectAct", &M::openProjectAct },
    { "saveProjectAct", &M::saveProjectAct },
    { "saveProjectAsAct", &M::saveProjectAsAct },
    { "loadExposureLatitudeAct", &M::loadExposureLatitudeAct },
    { "saveResultImageAct", &M::saveResultImageAct },
    { "sendResultImageToAct", &M::sendResultImageToAct },
    { "exportExposureSeriesAct", &M::exportExposureSeriesAct },
    { "createExposureSeriesAct", &M::createExposureSeriesAct },
    { "setUndoAct", &M::setUndoAct },
    { "timelineWindowAct", &M::timelineWindowAct },
    { "printResultImageAct", &M::printResultImageAct },
    { "clipboardResultImageAct", &M::clipboardResultImageAct },
    { "exitAct", &M::exitAct },
    { "rawModuleAct", &M::rawModuleAct },
    { "editExposureLatitudeAct", &M::editExposureLatitudeAct },
    { "editWeightMapsAct", &M::editWeightMapsAct },
    { "postProcessingAct", &M::postProcessingAct },
    { "rawDevelopmentAct", &M::rawDevelopmentAct },
    { "restoreDefaultWindowStateAct", &M::restoreDefaultWindowStateAct },
    { "propertiesAct", &M::propertiesAct },
    { "batchProcessingAct", &M::batchProcessingAct },
    { "homepageAct", &M::homepageAct },
    { "aboutAct", &M::aboutAct },
    { "showExifAct", &M::showExifAct },
    { "showHistogramMenuAct", &M::showHistogramMenuAct },
    { "showFullscreenAct", &M::showFullscreenAct },
    { "frameColorAct", &M::frameColorAct },
};

const SActionKey c_PaintToolBarKeys[] = {
    { "paintColorRedAct", &M::paintColorRedAct },   { "paintColorGreenAct", &M::paintColorGreenAct },
    { "paintColorBlueAct", &M::paintColorBlueAct }, { "paintBrushAct", &M::paintBrushAct },
    { "paintStampAct", &M::paintStampAct },         { "paintSoftenAct", &M::paintSoftenAct },
    { "paintFlatAct", &M::paintFlatAct },           { "paintEraseAct", &M::paintEraseAct },
    { "paintSizeMinusAct", &M::paintSizeMinusAct }, { "paintSizePlusAct", &M::paintSizePlusAct },
    { "paintFullEraseAct", &M::paintFullEraseAct },
};

template <size_t N>
void AssignActionShortcuts(HDRMainWindow* window, CShortcutManager* manager, const char* group,
                           const SActionKey (&keys)[N])
{
    manager->SetGroup(QString::fromLatin1(group));
    for (const SActionKey& k : keys) {
        const QKeySequence sequence = manager->GetKeySequence(QString::fromLatin1(k.szKey), 0);
        QAction* action = window->*k.pAction;
        if (!sequence.isEmpty() && action != nullptr)
            action->setShortcut(sequence);
    }
}

// A free shortcut of the main window, connected when it exists and the
// receiver does.
template <typename R>
QShortcut* FreeShortcut(HDRMainWindow* window, CShortcutManager* manager, const char* key, R* receiver,
                        void (R::*slot)())
{
    QShortcut* shortcut = manager->CreateShortcut(window, QString::fromLatin1(key), 0);
    if (shortcut != nullptr && receiver != nullptr)
        QObject::connect(shortcut, &QShortcut::activated, receiver, slot);
    return shortcut;
}

// The tool tip of an action: its text without mnemonics and trailing dots,
// followed by its shortcut; rich-text tips are kept as they are.
QString ActionToolTip(const QAction* action)
{
    QString text = action->text();
    if (text.startsWith(QLatin1Char('<')))
        return text;
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    text = text.trimmed();
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    return keys.isEmpty() || text.isEmpty() ? text : text + QStringLiteral(" (") + keys + QLatin1Char(')');
}

// Keeps the tip in step with later changes of text or shortcut.
void KeepActionToolTip(QAction* action)
{
    const auto update = [action] {
        const QString tip = ActionToolTip(action);
        if (action->toolTip() != tip)
            action->setToolTip(tip);
    };
    update();
    QObject::connect(action, &QAction::changed, action, update);
}

template <typename W>
void HandOver(W* window, CShortcutManager* manager, void (W::*take)(CShortcutManager*))
{
    if (window != nullptr)
        (window->*take)(manager);
}

} // namespace

void HDRMainWindow::createShortCuts()
{
    m_pShortcutManager = new CShortcutManager(CShortcutManager::DefaultFilePath());
    CShortcutManager* manager = m_pShortcutManager;

    AssignActionShortcuts(this, manager, "Menu", c_MenuKeys);
    AssignActionShortcuts(this, manager, "PaintToolBar", c_PaintToolBarKeys);

    manager->SetGroup(QStringLiteral("Other"));
    HDRImagePreview* preview = m_pImagePreview;
    zoomInShortcut = FreeShortcut(this, manager, "zoomIn", preview, &HDRImagePreview::zoomInClicked);
    zoomOutShortcut = FreeShortcut(this, manager, "zoomOut", preview, &HDRImagePreview::zoomOutClicked);
    zoomFitToScreenShortcut =
        FreeShortcut(this, manager, "zoomFitToScreen", preview, &HDRImagePreview::fitToScreenClicked);
    zoomActualSizeShortcut = FreeShortcut(this, manager, "zoomActualSize", preview, &HDRImagePreview::actualSizeClicked);
    if (preview != nullptr) {
        const auto keys = [](const QShortcut* s) { return s != nullptr ? s->key() : QKeySequence(); };
        preview->setZoomShortcuts(keys(zoomActualSizeShortcut), keys(zoomFitToScreenShortcut), keys(zoomInShortcut),
                                  keys(zoomOutShortcut));
    }
    magnifierLockShortcut = FreeShortcut(this, manager, "magnifierLock", m_pPostProcessingDockWidget,
                                         &HDRPostProcessingDockWidget::OnRadarLock);

    HandOver(m_pGeometryPainter, manager, &CGeometryPainter::SetupShortcuts);
    HandOver(m_pStencilPainter, manager, &CStencilPainter::SetupShortcuts);
    HandOver(m_pHistoryView, manager, &HDRHistoryView::createShortcuts);
    HandOver(m_pRawModule, manager, &CRawModule::SetUpShortcuts);
    HandOver(m_pSelectivePainter, manager, &CSelectivePainter::SetupShortcuts);
    HandOver(m_pColorModule, manager, &CColorModule::InitShortcuts);
    HandOver(m_pAlgorithmBrowser, manager, &HDRAlgorithmBrowser::initShortcuts);
    HandOver(m_pCropWindow, manager, &CCropWindow::SetUpShortcuts);
    HandOver(m_pSRCompareWindow, manager, &CSRCompareWindow::InitShortcuts);
    // The overview page once every window has its shortcuts.
    if (m_pShortcutWindow != nullptr)
        m_pShortcutWindow->createShortcutList(manager);

    delete m_pShortcutManager;
    m_pShortcutManager = nullptr;

    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        KeepActionToolTip(action);
    if (logoButton != nullptr && homepageAct != nullptr)
        logoButton->setToolTip(homepageAct->toolTip());
}
