/*
 * Lists the program's keyboard shortcuts as an HTML page in a dialog and can hand the same page to
 * the web browser. A static table of categories and label keys drives the page: createShortcutList
 * walks it, asks the shortcut manager for the sequences of each action and collects the markup in
 * m_strHtml. That string is the shared state: the text view shows it, and browserClicked wraps it
 * and saves it as a file. The constructor only builds the empty view and the buttons, so
 * createShortcutList has to run before there is a page to show or to export.
 */
#include "gui/windows/hdr_shortcut_window.h"

#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "foundation/shortcuts.h"
#include "gui/shell/hdr_mainwindow.h"
#include "model/shared_services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// One section of the page. An initializer_list does not own its elements; here they live as long
// as the program because the table is initialized directly at namespace scope. A category filled
// later from a temporary list would be left pointing at dead storage.
struct SShortcutCategory
{
    // Serves two purposes: it is the group name the manager is asked with, and its length tells
    // ShortcutActionName how much of a label key to cut off. It must therefore equal the text
    // between the brackets of the labels below it.
    const char* group;
    // A translation key, not display text; it goes through tr() when the page is built, so the
    // page follows the language active at that moment.
    const char* heading;
    // Translation keys of the labels: "[" + group + "]" + the action's name.
    std::initializer_list<const char*> labels;
};

// The page's categories and their actions, in page order.
const SShortcutCategory c_ShortcutCategories[] = {
    { "Menu", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Menu]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]helpAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]htmlhelpAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]newprojectact"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]openProjectAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveProjectAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveProjectAsAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]loadImageAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]loadExposureLatitudeAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]saveResultImageAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]printResultImageAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]clipboardResultImageAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]sendResultImageToAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]exportExposureSeriesAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]createExposureSeriesAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]setUndoAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]getUndoAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]timelineWindowAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]exitAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]rawModuleAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]editExposureLatitudeAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]editWeightMapsAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]postProcessingAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]rawDevelopmentAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]restoreDefaultWindowStateAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]propertiesAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]batchProcessingAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]homepageAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]aboutAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showExifAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showHistogramMenuAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]showFullscreenAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Menu]frameColorAct") } },
    { "Other", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Other]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomIn"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomOut"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomFitToScreen"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]zoomActualSize"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[Other]magnifierLock") } },
    { "RawModule", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [RawModule]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[RawModule]zoomIn"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[RawModule]zoomOut") } },
    { "HistoryViewer", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [HistoryViewer]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]previousPage"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]nextPage"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toStart"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toEnd"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toPrev"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toNext") } },
    { "HDRAlgorithmBrowser", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [HDRAlgorithmBrowser]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]zoomIn"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]zoomOut"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]moveLeft"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]moveRight"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]moveUp"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]moveDown"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]toStart"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]toCenter"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]select"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]delete"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]compress"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HDRAlgorithmBrowser]reset") } },
    { "PaintToolBar", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [PaintToolBar]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintColorRedAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintColorGreenAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintColorBlueAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintBrushAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintStampAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSoftenAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintFlatAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintEraseAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizeMinusAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizePlusAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizeSmallAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizeSmallMediumAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizeMediumAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizeMediumLargeAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintSizeLargeAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintFullDeGhostAct"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[PaintToolBar]paintFullEraseAct") } },
    { "SelectivePainter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [SelectivePainter]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]zoomIn"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]zoomOut"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]zoom1To1"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModeAdd"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModeAddClip"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModeSubtract"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModeSubtractClip"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModeSmooth"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModePick"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]paintModeFill"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushModeFill"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushModeRaycast"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushSizeMinusB"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushSizePlusB"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushSizeMinusBFast"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushSizePlusBFast"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushOpacityMinus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushOpacityPlus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushEdgeDetectMinus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushEdgeDetectPlus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushSoftnessMinus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]brushSoftnessPlus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]undo"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[SelectivePainter]toggleMaskOpacity") } },
    { "StencilPainter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [StencilPainter]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]zoomIn"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]zoomOut"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveLeft"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveRight"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveUp"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveDown"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]selectPrevious"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]selectNext"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]enableStencils"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]newStencil"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]deleteSelected"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]sizePlus"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]sizeMinus") } },
    { "GeometryPainter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [GeometryPainter]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]moveLeft"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]moveRight"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]moveUp"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]moveDown"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]selectPrevious"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]selectNext"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]deleteSelected"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]displayNone"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]displaySelected"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[GeometryPainter]displayAll") } },
    { "ColorModule", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [ColorModule]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]zoomIn"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]zoomOut"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]zoom1To1"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]newLayer"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]deleteLayer"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer1"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer2"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer3"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer4"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer5"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer6"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer7"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer8"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer9"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]openLayer10"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]moveLayerUp"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]moveLayerDown"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]pickSourceColor"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]pickDestinationColor"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]invertSelection"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]showMask"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]saveMask"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]copyToClipboard"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]pasteFromClipboard"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[ColorModule]resetLayer") } },
    { "CropWindow", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [CropWindow]"),
      { QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveLeft"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveRight"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveUp"),
        QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveDown") } },
};

// The action's name from its label key; the new-project key is in lower case.
QString ShortcutActionName(const QString& group, const char* labelKey)
{
    // The 2 stands for the two brackets. With group "Menu" the key "[Menu]helpAct" loses 4 + 2 = 6
    // characters and leaves "helpAct".
    const QString action = QString::fromLatin1(labelKey).mid(group.size() + 2);
    // Only the name passed to the manager is corrected. The label is still translated under the
    // lower-case key, so changing the key in the table would also lose its translation.
    return action == QLatin1String("newprojectact") ? QStringLiteral("newProjectAct") : action;
}

// Qt shows a tooltip as rich text when it looks like markup, and rich text is wrapped over several
// lines while plain text is not. The text is inserted unescaped, so tags in a translation take
// effect.
QString ShortcutRichToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

} // namespace

// Builds the widgets once, with sizes taken from the screen at this moment; the page itself stays
// empty until createShortcutList. The base class constructor has to provide m_pMainLayout, because
// the whole content is hung into it.
HDRShortcutWindow::HDRShortcutWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Shortcut Window Title"));

    // Only the width and the height matter here; the position of the screen rectangle is not used.
    const QRect screen = GetScreenGeometry();
    const QSize view = browserSize(screen.width(), screen.height());
    // Kept in members because the fixed size of the view is set from them further down, after the
    // widget exists.
    m_iBrowserWidth = view.width();
    m_iBrowserHeight = view.height();

    auto* column = new QVBoxLayout;
    m_pMainLayout->addLayout(column);
    // The alignment can only be set after addLayout, since a layout looks the item up among its
    // own children and ignores one it does not contain.
    m_pMainLayout->setAlignment(column, Qt::AlignHCenter | Qt::AlignTop);

    // Like the buttons, the view has this dialog as its parent, so Qt deletes it together with the
    // dialog and the pointer must not be deleted by hand.
    m_pTextBrowser = new QTextBrowser(this);
    column->addWidget(m_pTextBrowser);
    m_pTextBrowser->setReadOnly(true);
    // The view does not grow with the page or with the dialog; a list longer than this is reached
    // by scrolling.
    m_pTextBrowser->setFixedSize(m_iBrowserWidth, m_iBrowserHeight);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // The scroll bars are widgets of their own with their own standard menu, so the policy set on
    // the view does not cover them.
    m_pTextBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    // One size for both buttons, so that they match: 206 x 40 on a large screen, otherwise 126 x
    // 34. Being fixed, it does not adapt to the length of a translated caption.
    const QSize buttonSize = GUI::IsLargeScreen() ? QSize(206, 40) : QSize(126, 34);

    // The German text is also the translation key. Rewording it here without changing the
    // translation files makes the button fall back to the German source text, and the file must
    // stay UTF-8 for the umlauts to match.
    m_pBrowserButton = new QPushButton(tr("im Browser öffnen"), this);
    buttons->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pBrowserButton->setToolTip(ShortcutRichToolTip(tr("Tooltip im Browser öffnen")));
    m_pBrowserButton->setFixedSize(buttonSize);
    // The receiver is this dialog, so the connection ends by itself when either the button or the
    // dialog is destroyed.
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRShortcutWindow::browserClicked);

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    // Left alignment for the first button and right alignment for this one push the two to
    // opposite ends of the row below the view.
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_pCloseButton->setToolTip(ShortcutRichToolTip(tr("Shortcut Window verlassen")));
    m_pCloseButton->setFixedSize(buttonSize);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRShortcutWindow::confirmClicked);
}

// Nothing to release by hand: the widgets belong to the Qt parent chain and the strings free
// themselves.
HDRShortcutWindow::~HDRShortcutWindow() = default;

// Finds the largest view of the shape 2:1 whose height is below that of the screen. On 1920 x 1080
// the first factor already fits: 1920 * 0.70 = 1344 wide and 672 high. It depends on its arguments
// alone, so it can be called without a window.
QSize HDRShortcutWindow::browserSize(int width, int height)
{
    // Single precision throughout, the factor stepped by repeated subtraction.
    float factor = 0.70f;
    int browserWidth = 0;
    int browserHeight = 0;
    // On a very wide screen several rounds are needed. For 3840 x 1080 the heights are about 1344,
    // 1248 and 1152, all too tall, and the factor 0.55 gives about 1056, which fits with a width
    // of about 2112.
    for (;;) {
        // Both sides come from this unrounded product. Taking the height from the already
        // truncated width could give a different last pixel.
        const float product = float(width) * factor;
        browserWidth = int(product);
        browserHeight = int(product * 0.5f);
        // Strictly smaller: a view exactly as high as the screen counts as not fitting. The width
        // needs no test, as it is at most 70 percent of the screen width.
        if (browserHeight < height)
            break;
        // The rounding error of each subtraction is carried into the next round, so computing the
        // factor as 0.70 minus n times 0.05 may truncate to a neighbouring pixel value.
        factor -= 0.05f;
        // Guarantees that the loop ends even if no height fits, for example for a screen height of
        // 0. The size computed last is then returned as it is.
        if (!(factor > 0.05f))
            break;
    }
    return QSize(browserWidth, browserHeight);
}

// Turns a sequence into text by running the replacements one after the other over the whole
// string, each on the result of the one before. "Ctrl+S" first becomes "Ctrl S", and later "Ctrl"
// is exchanged for its translation. The result is for display only and cannot be parsed back into
// a sequence.
QString HDRShortcutWindow::keySequenceText(const QKeySequence& sequence)
{
    // The portable form has the same English key names on each platform and in each language. The
    // native form may use symbols or translated names, which the search texts below would not
    // find.
    QString text = sequence.toString(QKeySequence::PortableText);
    // The order matters. "PgUp" has to go before "Up", or it would turn into "PgKEY_Up". The arrow
    // and page keys first become placeholders and are translated afterwards, so a translated text
    // is not hit by the plain "Up" or "Down" step. The modifiers are matched with their plus sign,
    // so "Ctrl++" becomes "Ctrl +" and keeps the plus key. The array is not static, because tr()
    // must be asked again after a change of language.
    const QString steps[24][2] = {
        { QStringLiteral("Ctrl+"), QStringLiteral("Ctrl ") },
        { QStringLiteral("Shift+"), QStringLiteral("Shift ") },
        { QStringLiteral("Alt+"), QStringLiteral("Alt ") },
        { QStringLiteral("Cmd+"), QStringLiteral("Cmd ") },
        { QStringLiteral("PgUp"), QStringLiteral("KEY_PgU") },
        { QStringLiteral("PgDown"), QStringLiteral("KEY_PgD") },
        { QStringLiteral("Up"), QStringLiteral("KEY_Up") },
        { QStringLiteral("Down"), QStringLiteral("KEY_Down") },
        { QStringLiteral("Left"), QStringLiteral("KEY_Left") },
        { QStringLiteral("Right"), QStringLiteral("KEY_Right") },
        { QStringLiteral("KEY_PgU"), tr("KEY_PgU") },
        { QStringLiteral("KEY_PgD"), tr("KEY_PgD") },
        { QStringLiteral("KEY_Up"), tr("KEY_Up") },
        { QStringLiteral("KEY_Down"), tr("KEY_Down") },
        { QStringLiteral("KEY_Left"), tr("KEY_Left") },
        { QStringLiteral("KEY_Right"), tr("KEY_Right") },
        { QStringLiteral("Shift"), tr("KEY_Shift") },
        { QStringLiteral("Alt"), tr("KEY_Alt") },
        { QStringLiteral("Ctrl"), tr("KEY_Ctrl") },
        { QStringLiteral("Del"), tr("KEY_Del") },
        { QStringLiteral("Space"), tr("KEY_Space") },
        { QStringLiteral("Enter"), tr("KEY_Enter") },
        { QStringLiteral("Home"), tr("KEY_Home") },
        { QStringLiteral("End"), tr("KEY_End") },
    };
    // A translation inserted by an early step is searched again by the later ones. A new entry
    // must therefore not have a search text that occurs inside a translation placed before it.
    for (const auto& step : steps)
        text.replace(step[0], step[1], Qt::CaseInsensitive);
    return text;
}

// Builds the complete page in m_strHtml and shows it at the end in one go. The order of the table
// is the order on the page. It may be called again, for instance after shortcuts or the language
// have changed, since it starts from an empty string.
void HDRShortcutWindow::createShortcutList(CShortcutManager* manager)
{
    // Comes before the null check, so an old list is not exported by browserClicked after a call
    // without a manager.
    m_strHtml.clear();
    if (manager == nullptr)
        return;
    m_strHtml += QStringLiteral("<center><p><font size=6><b>") + tr("Shortcut Title") +
                 QStringLiteral("</b></font></p></center>");
    // The five values are filled in by a single arg() call. Chained calls would search the
    // inserted translations again and could replace a percent sign followed by a digit in them.
    // The version text is also written out in createStatisticHtml, so both have to be changed
    // together.
    const QString version = QStringLiteral("%1 %2 -%3 %4%5")
                                .arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO"),
                                     QCoreApplication::translate("Program", "TARVO VERSION_PRO"), QString(),
                                     QStringLiteral("V6.13.04017"), QString());
    m_strHtml += QStringLiteral("<center><p><font size=5>") + version + QStringLiteral("</font></p></center>");

    // A new action needs just a new label in the table; the manager must know it under the group
    // and the name derived from the label.
    for (const SShortcutCategory& category : c_ShortcutCategories) {
        // Converted once per category, because it is needed for each of the labels.
        const QString group = QString::fromLatin1(category.group);
        // The heading is written before the entries are known. A category whose actions have no
        // sequence therefore still appears, with nothing below it. tr() finds the key because the
        // table marks its strings with this class as the context.
        m_strHtml += QStringLiteral("<br><center><p><font size=6><u>") + tr(category.heading) +
                     QStringLiteral("</u></font></p></center>");
        for (const char* label : category.labels)
            addShortcutEntry(group, ShortcutActionName(group, label), tr(label), manager);
    }
    m_strHtml += QStringLiteral("<br>");
    // setText guesses between plain text and HTML; the page is taken as HTML because it begins
    // with a tag.
    m_pTextBrowser->setText(m_strHtml);
}

// Appends to m_strHtml only. The view is not refreshed here, so a call from outside
// createShortcutList changes the exported page but not the visible one.
void HDRShortcutWindow::addShortcutEntry(const QString& group, const QString& action, const QString& label,
                                         CShortcutManager* manager)
{
    // An action can have several sequences; they are numbered from 0 to count - 1. Without a
    // manager the count is 0 and the entry is left out.
    const int count = manager != nullptr ? manager->GetKeySequenceCount(group, action) : 0;
    // Returning before the first tag is written keeps the markup balanced and avoids a label with
    // an empty line below it.
    if (count <= 0)
        return;
    // The label and the sequences share one paragraph; the font and bold tags opened here are
    // closed after the loop.
    m_strHtml += QStringLiteral("<center>") + QStringLiteral("<p>") + QStringLiteral("<font size=5>") + label +
                 QStringLiteral("</font><br>") + QStringLiteral("<font size=4><b>");
    for (int i = 0; i < count; ++i) {
        // The separator goes before each sequence but the first, so two sequences read "A, B" with
        // no comma at the end.
        if (i > 0)
            m_strHtml += QStringLiteral(", ");
        // Escaped, so that keys such as "<" stay visible.
        m_strHtml += keySequenceText(manager->GetKeySequenceAt(group, action, i)).toHtmlEscaped();
    }
    m_strHtml += QStringLiteral("</b></font>") + QStringLiteral("</p>") + QStringLiteral("</center>");
}

// Writes the page to disk and opens it. Each failure on the way ends the method silently, and the
// browser is started only after a complete save, so it does not show an older page.
void HDRShortcutWindow::browserClicked()
{
    // A folder set with setUserDataPath wins over that of the main window; this also lets the
    // method work without a main window.
    QString folder = m_strUserDataPath;
    if (folder.isEmpty() && g_pMainWindow != nullptr)
        folder = g_pMainWindow->getUserDataPath();
    // Without this check the path would be a bare file name and the page would land in the current
    // working directory.
    if (folder.isEmpty())
        return;
    // No separator is added, so the folder has to end with one: "data/" gives
    // "data/shortcuts.html", whereas "data" would give "datashortcuts.html".
    const QString path = folder + QStringLiteral("shortcuts.html");

    // A file or a planted link is removed, never written through.
    const QFileInfo existing(path);
    // Both tests are needed. exists() follows a link and reports false when its target is missing,
    // so a dangling link is noticed only by isSymLink().
    if (existing.isSymLink() || existing.exists()) {
        // A real directory of that name is left alone and ends the export. isDir() also follows
        // links, so a link to a directory is let through here and removed below like any other
        // link.
        if (existing.isDir() && !existing.isSymLink())
            return;
        // Removes the link itself and not its target. If the old entry cannot be removed, nothing
        // is written.
        if (!QFile::remove(path))
            return;
    }
    // The charset in the meta tag must agree with toUtf8() below, otherwise the browser would show
    // umlauts and other non-ASCII letters wrongly.
    const QString page = QStringLiteral("<meta charset=\"utf-8\">\n<font face=Arial,Verdana>") + m_strHtml +
                         QStringLiteral("\n");
    if (!Helper::SaveFileSafely(path, page.toUtf8()))
        return;
    // fromLocalFile builds a proper file URL, so spaces and special characters in the folder name
    // and drive letters on Windows are handled.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void HDRShortcutWindow::confirmClicked()
{
    // Sends the dialog an ordinary close event, so the button takes the same way as closing the
    // window by its frame.
    close();
}

void HDRShortcutWindow::done(int r)
{
    // Names QDialog directly, so a done() of HDRInfoDialog would be bypassed. The result code is
    // passed on unchanged.
    QDialog::done(r);
}

void HDRShortcutWindow::showEvent(QShowEvent* event)
{
    // Here too the call goes straight to QDialog and skips a handler in HDRInfoDialog. The page is
    // not rebuilt on showing; the view keeps the text last set.
    QDialog::showEvent(event);
}
