#include "gui/windows/hdr_shortcut_window.h"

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
#include <QSaveFile>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

struct SShortcutCategory
{
    const char* group;
    const char* heading;
    std::initializer_list<const char*> actions;
};

// The page's categories and their actions, in page order.
const SShortcutCategory c_ShortcutCategories[] = {
    { "Menu", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Menu]"),
      { "helpAct", "htmlhelpAct", "newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct",
        "loadImageAct", "loadExposureLatitudeAct", "saveResultImageAct", "printResultImageAct",
        "clipboardResultImageAct", "sendResultImageToAct", "exportExposureSeriesAct", "createExposureSeriesAct",
        "setUndoAct", "getUndoAct", "timelineWindowAct", "exitAct", "rawModuleAct", "editExposureLatitudeAct",
        "editWeightMapsAct", "postProcessingAct", "rawDevelopmentAct", "restoreDefaultWindowStateAct",
        "propertiesAct", "batchProcessingAct", "homepageAct", "aboutAct", "showExifAct", "showHistogramMenuAct",
        "showFullscreenAct", "frameColorAct" } },
    { "Other", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [Other]"),
      { "zoomIn", "zoomOut", "zoomFitToScreen", "zoomActualSize", "magnifierLock" } },
    { "RawModule", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [RawModule]"), { "zoomIn", "zoomOut" } },
    { "HistoryViewer", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [HistoryViewer]"),
      { "previousPage", "nextPage", "toStart", "toEnd", "toPrev", "toNext" } },
    { "HDRAlgorithmBrowser", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [HDRAlgorithmBrowser]"),
      { "zoomIn", "zoomOut", "moveLeft", "moveRight", "moveUp", "moveDown", "toStart", "toCenter", "select",
        "delete", "compress", "reset" } },
    { "PaintToolBar", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [PaintToolBar]"),
      { "paintColorRedAct", "paintColorGreenAct", "paintColorBlueAct", "paintBrushAct", "paintStampAct",
        "paintSoftenAct", "paintFlatAct", "paintEraseAct", "paintSizeMinusAct", "paintSizePlusAct",
        "paintSizeSmallAct", "paintSizeSmallMediumAct", "paintSizeMediumAct", "paintSizeMediumLargeAct",
        "paintSizeLargeAct", "paintFullDeGhostAct", "paintFullEraseAct" } },
    { "SelectivePainter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [SelectivePainter]"),
      { "zoomIn", "zoomOut", "zoom1To1", "paintModeAdd", "paintModeAddClip", "paintModeSubtract",
        "paintModeSubtractClip", "paintModeSmooth", "paintModePick", "paintModeFill", "brushModeFill",
        "brushModeRaycast", "brushSizeMinusB", "brushSizePlusB", "brushSizeMinusBFast", "brushSizePlusBFast",
        "brushOpacityMinus", "brushOpacityPlus", "brushEdgeDetectMinus", "brushEdgeDetectPlus", "brushSoftnessMinus",
        "brushSoftnessPlus", "undo", "toggleMaskOpacity" } },
    { "StencilPainter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [StencilPainter]"),
      { "zoomIn", "zoomOut", "moveLeft", "moveRight", "moveUp", "moveDown", "selectPrevious", "selectNext",
        "enableStencils", "newStencil", "deleteSelected", "sizePlus", "sizeMinus" } },
    { "GeometryPainter", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [GeometryPainter]"),
      { "moveLeft", "moveRight", "moveUp", "moveDown", "selectPrevious", "selectNext", "deleteSelected",
        "displayNone", "displaySelected", "displayAll" } },
    { "ColorModule", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [ColorModule]"),
      { "zoomIn", "zoomOut", "zoom1To1", "newLayer", "deleteLayer", "openLayer1", "openLayer2", "openLayer3",
        "openLayer4", "openLayer5", "openLayer6", "openLayer7", "openLayer8", "openLayer9", "openLayer10",
        "moveLayerUp", "moveLayerDown", "pickSourceColor", "pickDestinationColor", "invertSelection", "showMask",
        "saveMask", "copyToClipboard", "pasteFromClipboard", "resetLayer" } },
    { "CropWindow", QT_TRANSLATE_NOOP("HDRShortcutWindow", "Category [CropWindow]"),
      { "moveLeft", "moveRight", "moveUp", "moveDown" } },
};

QString ShortcutRichToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

} // namespace

HDRShortcutWindow::HDRShortcutWindow(QWidget* parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Shortcut Window Title"));

    const QRect screen = GetScreenGeometry();
    const QSize view = browserSize(screen.width(), screen.height());
    m_iBrowserWidth = view.width();
    m_iBrowserHeight = view.height();

    auto* column = new QVBoxLayout;
    m_pMainLayout->addLayout(column);
    m_pMainLayout->setAlignment(column, Qt::AlignHCenter | Qt::AlignTop);

    m_pTextBrowser = new QTextBrowser(this);
    column->addWidget(m_pTextBrowser);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(m_iBrowserWidth, m_iBrowserHeight);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    const QSize buttonSize = GUI::IsLargeScreen() ? QSize(206, 40) : QSize(126, 34);

    m_pBrowserButton = new QPushButton(tr("im Browser öffnen"), this);
    buttons->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pBrowserButton->setToolTip(ShortcutRichToolTip(tr("Tooltip im Browser öffnen")));
    m_pBrowserButton->setFixedSize(buttonSize);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRShortcutWindow::browserClicked);

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_pCloseButton->setToolTip(ShortcutRichToolTip(tr("Shortcut Window verlassen")));
    m_pCloseButton->setFixedSize(buttonSize);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRShortcutWindow::confirmClicked);
}

HDRShortcutWindow::~HDRShortcutWindow() = default;

QSize HDRShortcutWindow::browserSize(int width, int height)
{
    // Single precision throughout, the factor stepped by repeated subtraction.
    float factor = 0.70f;
    int browserWidth = 0;
    int browserHeight = 0;
    for (;;) {
        const float product = float(width) * factor;
        browserWidth = int(product);
        browserHeight = int(product * 0.5f);
        if (browserHeight < height)
            break;
        factor -= 0.05f;
        if (!(factor > 0.05f))
            break;
    }
    return QSize(browserWidth, browserHeight);
}

QString HDRShortcutWindow::keySequenceText(const QKeySequence& sequence)
{
    QString text = sequence.toString(QKeySequence::PortableText);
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
    for (const auto& step : steps)
        text.replace(step[0], step[1], Qt::CaseInsensitive);
    return text;
}

void HDRShortcutWindow::createShortcutList(CShortcutManager* manager)
{
    m_strHtml.clear();
    if (manager == nullptr)
        return;
    m_strHtml += QStringLiteral("<center><p><font size=6><b>") + tr("Shortcut Title") +
                 QStringLiteral("</b></font></p></center>");
    const QString version = QStringLiteral("%1 %2 -%3 %4%5")
                                .arg(QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO"),
                                     QCoreApplication::translate("Program", "TARVO VERSION_PRO"), QString(),
                                     QStringLiteral("V6.13.04017"), QString());
    m_strHtml += QStringLiteral("<center><p><font size=5>") + version + QStringLiteral("</font></p></center>");

    for (const SShortcutCategory& category : c_ShortcutCategories) {
        const QString group = QString::fromLatin1(category.group);
        m_strHtml += QStringLiteral("<br><center><p><font size=6><u>") + tr(category.heading) +
                     QStringLiteral("</u></font></p></center>");
        for (const char* name : category.actions) {
            const QString action = QString::fromLatin1(name);
            QString key = QStringLiteral("[") + group + QStringLiteral("]") + action;
            if (group == QLatin1String("Menu") && action == QLatin1String("newProjectAct"))
                key = QStringLiteral("[Menu]newprojectact");
            addShortcutEntry(group, action, QCoreApplication::translate("HDRShortcutWindow", key.toUtf8().constData()),
                             manager);
        }
    }
    m_strHtml += QStringLiteral("<br>");
    m_pTextBrowser->setText(m_strHtml);
}

void HDRShortcutWindow::addShortcutEntry(const QString& group, const QString& action, const QString& label,
                                         CShortcutManager* manager)
{
    const int count = manager != nullptr ? manager->GetKeySequenceCount(group, action) : 0;
    if (count <= 0)
        return;
    m_strHtml += QStringLiteral("<center>") + QStringLiteral("<p>") + QStringLiteral("<font size=5>") + label +
                 QStringLiteral("</font><br>") + QStringLiteral("<font size=4><b>");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            m_strHtml += QStringLiteral(", ");
        // Escaped, so that keys such as "<" stay visible.
        m_strHtml += keySequenceText(manager->GetKeySequenceAt(group, action, i)).toHtmlEscaped();
    }
    m_strHtml += QStringLiteral("</b></font>") + QStringLiteral("</p>") + QStringLiteral("</center>");
}

void HDRShortcutWindow::browserClicked()
{
    QString folder = m_strUserDataPath;
    if (folder.isEmpty() && g_pMainWindow != nullptr)
        folder = g_pMainWindow->getUserDataPath();
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("shortcuts.html");

    // A file or a planted link is removed, never written through.
    const QFileInfo existing(path);
    if (existing.isSymLink() || existing.exists()) {
        if (existing.isDir() && !existing.isSymLink())
            return;
        if (!QFile::remove(path))
            return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QString page = QStringLiteral("<meta charset=\"utf-8\">\n<font face=Arial,Verdana>") + m_strHtml +
                         QStringLiteral("\n");
    file.write(page.toUtf8());
    if (!file.commit())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void HDRShortcutWindow::confirmClicked()
{
    close();
}

void HDRShortcutWindow::done(int r)
{
    QDialog::done(r);
}

void HDRShortcutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}
