#include "gui/widgets/gui_support.h"

#include "gui/shell/hdr_mainwindow.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void RegisterWidgetResources()
{
    Q_INIT_RESOURCE(widgets);
}

namespace GUI {

void LogLine(const QString& line)
{
    const QByteArray text = line.toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void InitWidgetResources()
{
    static const bool s_bDone = [] {
        RegisterWidgetResources();
        return true;
    }();
    (void)s_bDone;
}

QIcon FromTheme(const QString& name)
{
    static QHash<QString, QIcon> s_Icons;
    const QString key = QIcon::themeName() + QLatin1Char('/') + name;
    const auto found = s_Icons.constFind(key);
    if (found != s_Icons.constEnd())
        return *found;
    const QIcon icon = QIcon::fromTheme(name);
    s_Icons.insert(key, icon);
    return icon;
}

QIcon FromTheme(const QString& name, const QIcon& fallback)
{
    const QIcon icon = FromTheme(name);
    return icon.isNull() || icon.availableSizes().isEmpty() ? fallback : icon;
}

QIcon ThemeIcon(const QString& name)
{
    InitWidgetResources();
    if (name.isEmpty())
        return QIcon();
    // As QIcon::hasThemeIcon judges the theme's icon.
    const QIcon themed = FromTheme(name);
    if (themed.name() == name)
        return themed;
    const QString own = QStringLiteral(":/widgets/icons/") + name + QStringLiteral(".png");
    if (QFile::exists(own))
        return QIcon(own);
    return QIcon();
}

QString ResolveStyleSheet(const QString& sheet)
{
    if (g_pMainWindow == nullptr)
        return sheet;
    return g_pMainWindow->resolveStyleSheet(sheet, 2147483647);
}

QString RichToolTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

void NudgePointer(int dy)
{
    const QPoint from = QCursor::pos();
    const QPoint to = from + QPoint(0, dy);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QCursor::setPos(to);
        return;
    }
    QWidget* target = QApplication::widgetAt(from);
    if (target == nullptr)
        return;
    const QPointF local = target->mapFromGlobal(QPointF(to));
    QMouseEvent move(QEvent::MouseMove, local, QPointF(to), Qt::NoButton, QGuiApplication::mouseButtons(),
                     QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(target, &move);
}

} // namespace GUI
