#include "gui/widgets/neighbour_mainwindow.h"

#include "engine/runtime/mp_memory.h"
#include "foundation/data_buffer_batch.h"
#include "foundation/file_helpers.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/neighbour_infodock.h"

#include <QAction>
#include <QFileInfo>
#include <iostream>
#include <QColor>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>

HDRMainWindow* g_pMainWindow = nullptr;

namespace {

struct SStyleToken
{
    const char* szName;
    bool bColor;
    unsigned uValue; // 0xRRGGBB for colours, else the number
    const char* szUnit;
};

// The default (dark) interface style.
const SStyleToken c_StyleTokens[] = {
    { "BACKGROUND", true, 0x353535, "" },   { "BORDERCOLOR", true, 0x1e1e1e, "" },
    { "SELECTCOLOR", true, 0x4f7ea8, "" },  { "MAINCOLOR", true, 0x6f8f6f, "" },
    { "TEXTCOLOR", true, 0xd2d2d2, "" },    { "BOXCOLOR", true, 0x414141, "" },
    { "PROBARTEXTCOL", true, 0xffffff, "" }, { "BORDERRADIUS", false, 3, "" },
    { "FONTSIZE", false, 12, "px" },        { "FONTSIZEHEADLINE", false, 13, "px" },
};

const int c_iColorStep = 8;

QString ColorText(unsigned rgb, int steps)
{
    auto channel = [steps](unsigned v) { return qBound(0, int(v) + steps * c_iColorStep, 255); };
    const int r = channel((rgb >> 16) & 0xff), g = channel((rgb >> 8) & 0xff), b = channel(rgb & 0xff);
    return QStringLiteral("%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'));
}

using FBatchMember = int (HDRMainWindow::*)(int, QString[], unsigned char*[], int[], int[], int[]);

template <FBatchMember member, FDataBufferBatchIO fallback>
int BatchThroughMainWindow(int count, QString names[], unsigned char* buffers[], int widths[], int heights[],
                           int pixelSizes[])
{
    if (g_pMainWindow == nullptr)
        return fallback(count, names, buffers, widths, heights, pixelSizes);
    return (g_pMainWindow->*member)(count, names, buffers, widths, heights, pixelSizes);
}

using FBatchFiles = int (*)(int, QString[], unsigned char*[], int[], int[], int[], int);

int RunBatchJobs(const char* name, FBatchFiles files, int count, QString names[], unsigned char* buffers[],
                 int widths[], int heights[], int pixelSizes[])
{
    QElapsedTimer timer;
    timer.start();
    int result = -2;
    if (names != nullptr && buffers != nullptr && widths != nullptr && heights != nullptr && pixelSizes != nullptr) {
        const int parallel = count > 0 ? MP_GetMaxParallelBuffers(unsigned(qMax(widths[0], 0)),
                                                                   unsigned(qMax(heights[0], 0)), 6)
                                       : 1;
        result = files(count, names, buffers, widths, heights, pixelSizes, qMax(parallel, 1));
    }
    GUI::LogLine(QString::fromLatin1(name) + QStringLiteral(" - Error:") + QString::number(result)
                 + QStringLiteral(" - Time: ") + QString::number(timer.elapsed()) + QStringLiteral(" ms"));
    return result;
}

} // namespace

HDRMainWindow::HDRMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    m_pHelpAction = new QAction(tr("Hilfe"), this);
    m_pHelpAction->setCheckable(true);
    m_pHelpAction->setChecked(false);

    auto* infoDock = new HDRInfoDockWidget(tr("Informationen"), this);
    addDockWidget(Qt::RightDockWidgetArea, infoDock);
    g_pInfoDock = infoDock;
    m_strUserDataPath = Helper::GetUserFolder();
    g_pMainWindow = this;
    SetDataBufferBatchHandlers(&BatchThroughMainWindow<&HDRMainWindow::MT_SaveDataBuffer, &WriteDataBufferFiles>,
                               &BatchThroughMainWindow<&HDRMainWindow::MT_LoadDataBuffer, &ReadDataBufferFiles>);
}

HDRMainWindow::HDRMainWindow(int gpuUnavailable, const QString& startPaths, const QString& windowsVersion,
                             QWidget* parent)
    : HDRMainWindow(parent)
{
    m_iGpuUnavailable = gpuUnavailable;
    m_strWindowsVersion = windowsVersion;
    openPaths(startPaths, true);
}

HDRMainWindow::~HDRMainWindow()
{
    if (g_pMainWindow == this) {
        g_pMainWindow = nullptr;
        SetDataBufferBatchHandlers(nullptr, nullptr);
    }
    g_pInfoDock = nullptr;
}

QString HDRMainWindow::resolveStyleSheet(QString sheet, int /*unused*/) const
{
    static const QRegularExpression s_Token(QStringLiteral("STYLE_([A-Z]+)([+-][0-9]+)?"));
    QString result;
    qsizetype last = 0;
    auto it = s_Token.globalMatch(sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        const int offset = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        const SStyleToken* found = nullptr;
        for (const SStyleToken& t : c_StyleTokens)
            if (name == QLatin1String(t.szName))
                found = &t;
        result += sheet.mid(last, m.capturedStart() - last);
        if (found == nullptr)
            result += m.captured(0);
        else if (found->bColor)
            result += ColorText(found->uValue, offset);
        else
            result += QString::number(int(found->uValue) + offset) + QLatin1String(found->szUnit);
        last = m.capturedEnd();
    }
    result += sheet.mid(last);
    return result;
}

void HDRMainWindow::setGreenButtonStyle(QPushButton* button)
{
    if (button == nullptr)
        return;
    button->setStyleSheet(resolveStyleSheet(
        QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6f9f6f, stop:1 #4f7f4f);"
                       " border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUSpx; }"
                       " QPushButton:disabled { background: #STYLE_BACKGROUND+2; color: #STYLE_TEXTCOLOR-6; }"
                       " QPushButton:hover { background: #7faf7f; }"
                       " QPushButton:pressed { background: #3f6f3f; }"),
        2147483647));
}

void HDRMainWindow::setCheckableButtonStyle(QPushButton* button)
{
    if (button == nullptr)
        return;
    button->setStyleSheet(resolveStyleSheet(
        QStringLiteral("QPushButton { background: #6f8f6f; border: 1px solid #STYLE_BORDERCOLOR; }"
                       " QPushButton:hover { background: #STYLE_MAINCOLOR+2; }"
                       " QPushButton:checked { background: #STYLE_MAINCOLOR-2; }"),
        2147483647));
}

void HDRMainWindow::setHelpFromDialog(bool on)
{
    const bool blocked = m_pHelpAction->blockSignals(true);
    m_pHelpAction->setChecked(on);
    m_pHelpAction->blockSignals(blocked);
    if (g_pInfoDock != nullptr)
        g_pInfoDock->setVisible(m_pHelpAction->isEnabled() && m_pHelpAction->isChecked());
}

void HDRMainWindow::showInfoClickedExternal(bool bShow)
{
    const bool blocked = m_pHelpAction->blockSignals(true);
    m_pHelpAction->setChecked(bShow);
    m_pHelpAction->blockSignals(blocked);
}

int HDRMainWindow::MT_SaveDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[],
                                     int heights[], int pixelSizes[])
{
    return RunBatchJobs("MT_SaveDataBuffer", &WriteDataBufferFilesLimited, count, names, buffers, widths, heights,
                        pixelSizes);
}

// Read failures (missing or wrongly sized files) are reported like write
// failures, so that a batch never counts stale buffers as loaded.
int HDRMainWindow::MT_LoadDataBuffer(int count, QString names[], unsigned char* buffers[], int widths[],
                                     int heights[], int pixelSizes[])
{
    return RunBatchJobs("MT_LoadDataBuffer", &ReadDataBufferFilesLimited, count, names, buffers, widths, heights,
                        pixelSizes);
}

namespace {

// Extensions of the images, series and projects the program opens.
const char* const c_OpenableSuffixes[] = { "jpg",  "jpeg", "tif", "tiff", "png", "webp", "jp2",  "ppm",
                                           "pfm",  "hdr",  "exr", "bmp",  "dng", "cr2",  "cr3",  "nef",
                                           "arw",  "orf",  "rw2", "raf",  "pef", "srw",  "tarvoProject" };

bool IsOpenableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    const QString suffix = info.suffix();
    for (const char* known : c_OpenableSuffixes)
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void HDRMainWindow::openPaths(const QString& paths, bool /*atStart*/)
{
    for (const QString& path : paths.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (IsOpenableFile(path)) {
            m_lstOpenedPaths.append(path);
            std::cout << "Open: " << path.toUtf8().constData() << std::endl;
        } else {
            std::cout << "Not opened: " << path.toUtf8().constData() << std::endl;
        }
    }
}

bool HDRMainWindow::saveProjectTo(const QString& /*path*/)
{
    return false;
}

void HDRMainWindow::receiveMessage(const QString& message)
{
    std::cout << "Message received: " << message.toUtf8().constData() << std::endl;
    openPaths(message, false);
}
