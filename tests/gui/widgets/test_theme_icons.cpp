// Theme icons looked up once per theme and name: the same pixels as the
// theme's file, the theme switch seen, fallbacks as QIcon::fromTheme gives them.
#include "gui/widgets/gui_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace theme_icons_test {

namespace {

// A theme named `name` in root whose icon "dot" is a 16 x 16 square of colour.
void WriteTheme(const QString& root, const QString& name, QRgb colour)
{
    const QString folder = root + QLatin1Char('/') + name;
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/16x16/actions")));
    QFile index(folder + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=" + name.toUtf8() +
                "\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage dot(16, 16, QImage::Format_ARGB32);
    dot.fill(colour);
    ASSERT_TRUE(dot.save(folder + QStringLiteral("/16x16/actions/dot.png")));
}

QRgb Centre(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

TEST(ThemeIcons, OneLookupPerThemeAndName)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    WriteTheme(root.path(), QStringLiteral("alpha"), qRgb(255, 0, 0));
    WriteTheme(root.path(), QStringLiteral("beta"), qRgb(0, 0, 255));
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({ root.path() });

    QIcon::setThemeName(QStringLiteral("alpha"));
    const QIcon first = GUI::FromTheme(QStringLiteral("dot"));
    EXPECT_EQ(Centre(first), qRgb(255, 0, 0));
    EXPECT_EQ(GUI::FromTheme(QStringLiteral("dot")).cacheKey(), first.cacheKey());
    EXPECT_EQ(GUI::ThemeIcon(QStringLiteral("dot")).cacheKey(), first.cacheKey());
    // Another theme is looked up on its own.
    QIcon::setThemeName(QStringLiteral("beta"));
    EXPECT_EQ(Centre(GUI::FromTheme(QStringLiteral("dot"))), qRgb(0, 0, 255));
    QIcon::setThemeName(QStringLiteral("alpha"));
    EXPECT_EQ(Centre(GUI::FromTheme(QStringLiteral("dot"))), qRgb(255, 0, 0));

    // A name the theme lacks: null, or the fallback where one is given.
    QImage mark(16, 16, QImage::Format_ARGB32);
    mark.fill(qRgb(0, 255, 0));
    const QIcon fallback(QPixmap::fromImage(mark));
    EXPECT_TRUE(GUI::FromTheme(QStringLiteral("missing-dot")).isNull());
    EXPECT_EQ(GUI::FromTheme(QStringLiteral("missing-dot"), fallback).cacheKey(), fallback.cacheKey());
    EXPECT_EQ(GUI::FromTheme(QStringLiteral("dot"), fallback).cacheKey(), first.cacheKey());
    EXPECT_TRUE(GUI::ThemeIcon(QStringLiteral("missing-dot")).isNull());

    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

} // namespace

} // namespace theme_icons_test
