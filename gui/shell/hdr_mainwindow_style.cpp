// Interface styles: the token resolver, the five values of "stylecode.ini",
// the push-button styles and the style, font-size and font-family menus.

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/hdr_mainwindow_action_tables.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_style_colors.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/docks/hdr_view_docks.h"
#include "gui/tools/tool_windows.h"
#include "gui/docks/hdr_infodock.h"
#include "gui/windows/hdr_style_select_window.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <iostream>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitStyleResources()
{
    Q_INIT_RESOURCE(styles);
}

namespace {

// A style sheet token and the two factors its base colour is multiplied by.
struct SFactorToken
{
    const char* szName;
    // fDark is used when the mean of the base colour's channels is below 128, fBright from 128 up.
    float fDark, fBright;
};

// Suffixed forms first: every bare token is a prefix of them.
const SFactorToken c_BackgroundTokens[] = {
    { "STYLE_BACKGROUND+9", 1.00f, 0.89f }, { "STYLE_BACKGROUND+6", 0.80f, 0.86f },
    { "STYLE_BACKGROUND+5", 0.65f, 0.85f }, { "STYLE_BACKGROUND+4", 0.60f, 0.84f },
    { "STYLE_BACKGROUND+3", 0.55f, 0.83f }, { "STYLE_BACKGROUND+2", 0.50f, 0.82f },
    { "STYLE_BACKGROUND+1", 0.45f, 0.81f }, { "STYLE_BACKGROUND", 0.40f, 0.80f },
};
// Unlike the background steps, the dark border steps lie close together (0.36 to 0.38), with the
// bare token well below them at 0.25.
const SFactorToken c_BorderTokens[] = {
    { "STYLE_BORDERCOLOR+3", 0.38f, 0.73f }, { "STYLE_BORDERCOLOR+2", 0.37f, 0.72f },
    { "STYLE_BORDERCOLOR+1", 0.36f, 0.71f }, { "STYLE_BORDERCOLOR", 0.25f, 0.70f },
};
const SFactorToken c_BoxTokens[] = {
    { "STYLE_BOXCOLOR+1", 0.51f, 0.91f }, { "STYLE_BOXCOLOR-1", 0.49f, 0.89f }, { "STYLE_BOXCOLOR", 0.50f, 0.90f },
};
// These factors apply to the grey mean of the base colour, not to the colour itself, so text stays
// neutral. Dark styles brighten it and bright styles darken it: a mean of 91 gives 182, a mean of
// 191 gives 76.
const SFactorToken c_TextTokens[] = {
    { "STYLE_TEXTCOLOR-9", 1.55f, 0.31f }, { "STYLE_TEXTCOLOR-8", 1.60f, 0.32f }, { "STYLE_TEXTCOLOR-4", 1.80f, 0.36f },
    { "STYLE_TEXTCOLOR-1", 1.95f, 0.39f }, { "STYLE_TEXTCOLOR+1", 2.05f, 0.41f }, { "STYLE_TEXTCOLOR+2", 2.10f, 0.42f },
    { "STYLE_TEXTCOLOR+3", 2.15f, 0.25f }, { "STYLE_TEXTCOLOR", 2.00f, 0.40f },
};
// Bright factors above 1.00 can pass 255 for a light base colour; ScaledChannel holds them at 255.
// A channel of 191 stays below that even at 1.15, giving 219.
const SFactorToken c_MainTokens[] = {
    { "STYLE_MAINCOLOR-2", 0.78f, 0.98f }, { "STYLE_MAINCOLOR-1", 0.79f, 0.99f }, { "STYLE_MAINCOLOR+1", 0.81f, 1.01f },
    { "STYLE_MAINCOLOR+2", 0.82f, 1.02f }, { "STYLE_MAINCOLOR+3", 0.83f, 1.03f }, { "STYLE_MAINCOLOR+5", 0.93f, 1.15f },
    { "STYLE_MAINCOLOR", 0.80f, 1.00f },
};

// A border radius token with its value for square and for rounded corners.
struct SRadiusToken
{
    const char* szName;
    const char* szSquare;
    const char* szRounded;
};
// The bare token must stay last. Replaced first, it would turn "STYLE_BORDERRADIUS-3" into
// "1px-3", which is no valid length.
const SRadiusToken c_RadiusTokens[] = {
    { "STYLE_BORDERRADIUS-3", "0px", "4px" }, { "STYLE_BORDERRADIUS-2", "0px", "5px" },
    { "STYLE_BORDERRADIUS-1", "1px", "5px" }, { "STYLE_BORDERRADIUS+1", "6px", "6px" },
    { "STYLE_BORDERRADIUS", "1px", "6px" },
};

// Font sizes by step: normal and large screen, for menu, tool tip, headline
// and spin box, in the order they are replaced.
const char* const c_FontTokens[4] = { "STYLE_FONTSIZEMENU", "STYLE_FONTSIZETOOLTIP", "STYLE_FONTSIZEHEADLINE",
                                      "STYLE_FONTSIZESPINBOX" };
// Indexed by font step, then by position in c_FontTokens, then 0 for a normal or 1 for a large
// screen: step 2, menu, large screen is 21 px. A new step also needs the clamp in
// resolveStyleSheet and the limits in updateFontSizeMenu and styleSheetActClicked changed.
const int c_FontSizes[5][4][2] = {
    { { 11, 14 }, { 10, 16 }, { 10, 12 }, { 11, 12 } }, { { 14, 17 }, { 12, 17 }, { 12, 14 }, { 12, 14 } },
    { { 17, 21 }, { 14, 18 }, { 14, 16 }, { 13, 16 } }, { { 20, 24 }, { 16, 19 }, { 15, 18 }, { 13, 18 } },
    { { 24, 28 }, { 18, 20 }, { 16, 20 }, { 14, 20 } },
};

// Fixed schemes: base colour and the "stylecolor" stored when one is chosen.
struct SScheme
{
    // The colour the tokens are computed from while this scheme is active.
    int iRed, iGreen, iBlue;
    // Packed as 0xRRGGBB and not equal to the base colour: the first scheme draws with 88, 85, 101
    // but stores 99, 95, 103. It is not used to draw the scheme; the free style's window starts
    // from it.
    int iStoredColor;
};
// The index is the style code in "stylecode.ini" and also the index into c_StyleActs, so
// reordering the rows would change the look of stored settings.
const SScheme c_Schemes[7] = {
    { 88, 85, 101, 0x635F67 }, { 100, 97, 75, 0x67675F },  { 101, 101, 101, 0x676767 }, { 191, 191, 191, 0xBFBFBF },
    { 79, 79, 100, 0x5F5F67 }, { 100, 69, 69, 0x6F5F5F }, { 100, 84, 70, 0x6F675F },
};
// Lies outside the scheme indexes 0 to 6. Other codes outside that range are drawn the same way,
// but only this one checks the free style's menu entry.
const int c_iFreeStyleCode = 99;

// Groups of tokens that replaceColorTokens can replace separately. eMASK_ENGINE replaces no text;
// it hands colours to the engine.
enum EMaskBit
{
    eMASK_BACKGROUND = 1 << 0,
    eMASK_BORDER = 1 << 1,
    eMASK_BOX = 1 << 2,
    eMASK_RADIUS = 1 << 3,
    eMASK_TEXT = 1 << 4,
    eMASK_MAIN = 1 << 5,
    eMASK_PROBARTEXT = 1 << 6,
    eMASK_SELECT = 1 << 7,
    eMASK_ENGINE = 1 << 27,
};
// Has every bit below the sign bit set, so it includes eMASK_ENGINE: resolving a sheet with it
// also sets the engine's colours.
const int c_iAllGroups = 0x7fffffff;

// Single-precision product truncated toward zero, clamped to a byte.
int ScaledChannel(int c, float factor)
{
    // For example 88 * 0.40 = 35.2 gives 35, and 127 * 2.15 = 273.05 is held at 255. Without the
    // upper limit a channel would spill into its neighbour when PackedColor joins them.
    return std::clamp(int(float(c) * factor), 0, 255);
}

// Scales each channel on its own and packs them as 0xRRGGBB: 88, 85, 101 at 0.40 gives 35, 34, 40,
// which is 0x232228.
unsigned PackedColor(int red, int green, int blue, float factor)
{
    return (unsigned(ScaledChannel(red, factor)) << 16) | (unsigned(ScaledChannel(green, factor)) << 8) |
           unsigned(ScaledChannel(blue, factor));
}

bool IsStyleLargeScreen()
{
    // One side reaching its limit is enough: 3840 x 2160 counts as large, 2560 x 1440 does not.
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

QString StyleFilePath(const QString& userFolder)
{
    // The folder must already end with a separator, as none is added here.
    return userFolder + QStringLiteral("stylecode.ini");
}

// A key of "stylecode.ini": missingFile when the file does not exist, else
// the stored value or missingKey.
QVariant ReadStyleValue(const QString& userFolder, const char* key, const QVariant& missingFile,
                        const QVariant& missingKey)
{
    const QString path = StyleFilePath(userFolder);
    // The two defaults keep a user without any settings file apart from one whose file lacks this
    // key; the callers give different values for the two cases.
    if (!QFileInfo::exists(path))
        return missingFile;
    return Helper::CSettingsFile(path).value(QLatin1String(key), missingKey);
}

void LogStyleValue(const char* name, const QString& value)
{
    // The temporary byte array lives until the end of the whole statement, so its pointer stays
    // valid while it is printed.
    std::cout << name << ": " << value.toUtf8().constData() << std::endl;
}

// One state of a push button: selector, background and border brushes, text token.
struct SButtonState
{
    const char* szSelector;
    // Complete brush texts, either a gradient, an rgb() or a colour with its own "#".
    QString strBackground, strBorder;
    // A bare token without "#"; ButtonSheet puts the "#" in front.
    const char* szText;
};

QString Gradient(const QString& from, const QString& to)
{
    // x stays 0 while y runs from 0 to 1, so the first colour is at the top and the second at the
    // bottom.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)").arg(from, to);
}

QString TokenGradient(const char* from, const char* to)
{
    // Tokens resolve to six hex digits without a "#", so it is added here.
    return Gradient(QStringLiteral("#") + QLatin1String(from), QStringLiteral("#") + QLatin1String(to));
}

// Writes one rule per state in the order given. The result still holds tokens and must pass
// through resolveStyleSheet before a widget gets it.
QString ButtonSheet(const std::initializer_list<SButtonState>& states)
{
    QString sheet;
    // The order matters: where two matching selectors are equally specific, the later rule wins. A
    // button held down is usually under the mouse too, so ":pressed" has to follow ":hover".
    for (const SButtonState& s : states)
        sheet += QStringLiteral("%1 { background-color: %2; border: 1px solid %3; border-radius: STYLE_BORDERRADIUS-1; "
                                "color: #%4; }\n")
                     .arg(QLatin1String(s.szSelector), s.strBackground, s.strBorder, QLatin1String(s.szText));
    return sheet;
}

QString Rgb(int r, int g, int b)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(r).arg(g).arg(b);
}

// The two colours fill only the plain state; the other states come from style tokens and look the
// same for the red and the green button.
QString TwoColourButtonSheet(const char* normalTop, const char* normalBottom)
{
    return ButtonSheet({
        { "QPushButton", Gradient(QLatin1String(normalTop), QLatin1String(normalBottom)),
          Gradient(QStringLiteral("#1f1f1f"), QStringLiteral("#3f3f3f")), "STYLE_TEXTCOLOR+1" },
        { "QPushButton:disabled", TokenGradient("STYLE_BACKGROUND+4", "STYLE_BACKGROUND+5"),
          TokenGradient("STYLE_BORDERCOLOR+1", "STYLE_BORDERCOLOR+3"), "STYLE_TEXTCOLOR-4" },
        { "QPushButton:hover", TokenGradient("STYLE_MAINCOLOR", "STYLE_MAINCOLOR+1"), QStringLiteral("#STYLE_MAINCOLOR+3"),
          "STYLE_TEXTCOLOR+1" },
        { "QPushButton:hover:checked", TokenGradient("STYLE_MAINCOLOR+1", "STYLE_MAINCOLOR+3"),
          QStringLiteral("#STYLE_MAINCOLOR+3"), "STYLE_TEXTCOLOR+1" },
        { "QPushButton:checked", TokenGradient("STYLE_MAINCOLOR", "STYLE_MAINCOLOR+1"), QStringLiteral("#STYLE_MAINCOLOR"),
          "STYLE_TEXTCOLOR+1" },
        { "QPushButton:pressed", TokenGradient("STYLE_MAINCOLOR-2", "STYLE_MAINCOLOR-1"),
          TokenGradient("STYLE_BORDERCOLOR+1", "STYLE_BORDERCOLOR+3"), "STYLE_TEXTCOLOR+1" },
    });
}

} // namespace

// ---- Resolution ----------------------------------------------------------------------

QString HDRMainWindow::colorToHexString(int red, int green, int blue, float factor)
{
    // Padded to six digits, because a dark red channel would otherwise shorten the text: 0x0A0B0C
    // must become "0a0b0c", not "a0b0c". The "#" is left to the style sheet.
    return QStringLiteral("%1").arg(PackedColor(red, green, blue, factor), 6, 16, QLatin1Char('0'));
}

// Decimal channels for tokens that stand inside an rgb() or rgba() in the sheet, such as
// "76,76,76".
QString HDRMainWindow::colorToRgbString(int red, int green, int blue, float factor)
{
    return QString::asprintf("%d,%d,%d", ScaledChannel(red, factor), ScaledChannel(green, factor),
                             ScaledChannel(blue, factor));
}

// Works on its own copy of the sheet and returns it. Only the groups in the mask are replaced;
// tokens of other groups stay in the text. Although const, it changes engine state when
// eMASK_ENGINE is set.
QString HDRMainWindow::replaceColorTokens(QString sheet, int red, int green, int blue, bool rounded, int mask) const
{
    // The limit is the plain mean of the three channels: 88, 85, 101 gives 91 and is dark, 191,
    // 191, 191 is bright.
    const bool dark = (red + green + blue) / 3 < 128;
    const int grey = (red + green + blue) / 3;
    // Replaces the tokens in table order, which is what keeps a bare token from cutting into its
    // suffixed forms.
    auto replaceAll = [&](const auto& tokens, int r, int g, int b) {
        for (const SFactorToken& t : tokens)
            sheet.replace(QLatin1String(t.szName), colorToHexString(r, g, b, dark ? t.fDark : t.fBright));
    };
    if (mask & eMASK_BACKGROUND)
        replaceAll(c_BackgroundTokens, red, green, blue);
    if (mask & eMASK_BORDER)
        replaceAll(c_BorderTokens, red, green, blue);
    // The factors repeat table entries: thumbnails use STYLE_BACKGROUND+3, selected thumbnails
    // STYLE_MAINCOLOR, the background STYLE_BACKGROUND, and the last call STYLE_BOXCOLOR and
    // STYLE_MAINCOLOR. A change in the tables has to be made here too, or the engine's drawing no
    // longer matches the widgets.
    if (mask & eMASK_ENGINE) {
        MP_UI_SetThumbnailColor(PackedColor(red, green, blue, dark ? 0.55f : 0.83f));
        MP_UI_SetThumbnailSelectedColor(PackedColor(red, green, blue, dark ? 0.80f : 1.00f));
        MP_UI_SetBackgroundColor(PackedColor(red, green, blue, dark ? 0.40f : 0.80f));
        MP_UI_SetOverlayColor(dark ? 0xAFAFAFu : 0x5F5F5Fu);
        // The box and main colours of the style, for buttons the engine's users draw.
        MP_UI_SetStyleColors(PackedColor(red, green, blue, dark ? 0.50f : 0.90f),
                             PackedColor(red, green, blue, dark ? 0.80f : 1.00f));
    }
    if (mask & eMASK_BOX)
        replaceAll(c_BoxTokens, red, green, blue);
    // Progress bar text does not follow the base colour; it is one of two fixed colours chosen by
    // dark or bright.
    if (mask & eMASK_PROBARTEXT)
        sheet.replace(QLatin1String("STYLE_PROBARTEXTCOL"), dark ? QLatin1String("f1e7df") : QLatin1String("212121"));
    // The grey mean goes in for all three channels. STYLE_TEXTRGBCOLOR takes the same factors as
    // the bare STYLE_TEXTCOLOR, so both name one colour in two notations.
    if (mask & eMASK_TEXT) {
        replaceAll(c_TextTokens, grey, grey, grey);
        sheet.replace(QLatin1String("STYLE_TEXTRGBCOLOR"), colorToRgbString(grey, grey, grey, dark ? 2.00f : 0.40f));
    }
    if (mask & eMASK_SELECT)
        sheet.replace(QLatin1String("STYLE_SELECTCOLOR"), dark ? QLatin1String("59b02f") : QLatin1String("81ff44"));
    if (mask & eMASK_MAIN)
        replaceAll(c_MainTokens, red, green, blue);
    // The radius does not depend on dark or bright, only on the corner choice.
    if (mask & eMASK_RADIUS)
        for (const SRadiusToken& t : c_RadiusTokens)
            sheet.replace(QLatin1String(t.szName), QLatin1String(rounded ? t.szRounded : t.szSquare));
    return sheet;
}

// An edited "stylecode.ini" may hold any code or step: an unknown code is
// drawn as the free style and the step is clamped, so no token stays behind.
QString HDRMainWindow::resolveStyleSheet(QString sheet, int /*mask*/) const
{
    int red, green, blue;
    // Stays false for the fixed schemes, which have square corners whatever "styleborder" says.
    bool rounded = false;
    if (m_iStyleCode >= 0 && m_iStyleCode < 7) {
        const SScheme& scheme = c_Schemes[m_iStyleCode];
        red = scheme.iRed;
        green = scheme.iGreen;
        blue = scheme.iBlue;
    } else {
        // Unpacks 0xRRGGBB: 0x4F554F gives 79, 85, 79.
        red = (m_iStyleColor >> 16) & 0xff;
        green = (m_iStyleColor >> 8) & 0xff;
        blue = m_iStyleColor & 0xff;
        rounded = m_bStyleBorder;
    }
    // All groups are replaced on each call, so resolving the sheet of a single button also hands
    // the colours to the engine again.
    sheet = replaceColorTokens(sheet, red, green, blue, rounded, c_iAllGroups);
    // A stored step of -1 is drawn as 0 and 9 as 4; without the clamp the table would be read
    // outside its bounds.
    const int step = std::clamp(m_iStyleFontSize, 0, 4);
    for (int k = 0; k < 4; ++k)
        sheet.replace(QLatin1String(c_FontTokens[k]),
                      QString::number(c_FontSizes[step][k][IsStyleLargeScreen() ? 1 : 0]) + QStringLiteral("px"));
    // With no family chosen the token is replaced by nothing.
    sheet.replace(QLatin1String("STYLE_FONTFAMILY"), m_strStyleFontFamily);
    return sheet;
}

void HDRMainWindow::setStyleSheetFromCSS()
{
    // A resource that comes from a static library may stay unregistered without this call, and the
    // ":/styles" path would then not open.
    InitStyleResources();
    QFile file(QStringLiteral(":/styles/style_flat_bz.css"));
    // On failure the window keeps the sheet it has.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString sheet = QString::fromUtf8(file.readAll());
    file.close();
    // The sheet is read from the resource with its tokens each time, since an applied sheet has
    // none left to replace.
    setStyleSheet(resolveStyleSheet(sheet, c_iAllGroups));
}

// ---- "stylecode.ini" ---------------------------------------------------------------------

void HDRMainWindow::writeStyleSettings(int code, int color, bool rounded, int fontSize, const QString& family)
{
    // All five values are written together, so a caller that changes one must pass the other four
    // as they are.
    Helper::CSettingsFile file(StyleFilePath(m_strUserDataPath));
    file.setValue(QStringLiteral("stylecode"), code);
    file.setValue(QStringLiteral("stylecolor"), color);
    file.setValue(QStringLiteral("styleborder"), rounded);
    file.setValue(QStringLiteral("stylefontsize"), fontSize);
    file.setValue(QStringLiteral("stylefontfamily"), family);
    file.save();
    // The members follow the file because resolveStyleSheet and the menu updates read them, not
    // the file.
    m_iStyleCode = code;
    m_iStyleColor = color;
    m_bStyleBorder = rounded;
    m_iStyleFontSize = fontSize;
    m_strStyleFontFamily = family;
}

int HDRMainWindow::styleCodeFromFolderSettings() const
{
    // No file means the free style, a file without the key means scheme 0.
    const int value = ReadStyleValue(m_strUserDataPath, "stylecode", c_iFreeStyleCode, 0).toInt();
    LogStyleValue("StyleCodeFromFolderSettings", QString::number(value));
    return value;
}

int HDRMainWindow::styleColorFromFolderSettings() const
{
    // Without a file the free style starts from 79, 85, 79, whose mean of 81 makes it a dark
    // style.
    const int value = ReadStyleValue(m_strUserDataPath, "stylecolor", 0x4F554F, 0).toInt();
    // Logged in hex; the cast to unsigned keeps a negative value from being printed with a minus
    // sign.
    LogStyleValue("StyleColorFromFolderSettings", QString::number(unsigned(value), 16));
    return value;
}

bool HDRMainWindow::styleBorderFromFolderSettings() const
{
    const bool value = ReadStyleValue(m_strUserDataPath, "styleborder", false, false).toBool();
    LogStyleValue("StyleBorderFromFolderSettings", QString::number(value ? 1 : 0));
    return value;
}

int HDRMainWindow::styleFontSizeFromFolderSettings() const
{
    // Without a file the middle step 2 is used, a menu font of 17 or 21 px; a file without the key
    // gives the smallest step, 11 or 14 px.
    const int value = ReadStyleValue(m_strUserDataPath, "stylefontsize", 2, 0).toInt();
    LogStyleValue("StyleFontSizeFromFolderSettings", QString::number(value));
    return value;
}

QString HDRMainWindow::styleFontFamilyFromFolderSettings() const
{
    // Empty in both cases, which stands for no chosen family.
    const QString value = ReadStyleValue(m_strUserDataPath, "stylefontfamily", QString(), QString()).toString();
    LogStyleValue("StyleFontFamilyFromFolderSettings", value);
    return value;
}

// Fills the members the resolver and menus work from, so it has to run before the first sheet is
// resolved for the stored style to show. Values are taken unchecked; resolveStyleSheet copes with
// codes and steps out of range.
void HDRMainWindow::readStyleSettings()
{
    m_iStyleCode = styleCodeFromFolderSettings();
    m_iStyleColor = styleColorFromFolderSettings();
    m_bStyleBorder = styleBorderFromFolderSettings();
    m_iStyleFontSize = styleFontSizeFromFolderSettings();
    m_strStyleFontFamily = styleFontFamilyFromFolderSettings();
}

// ---- Push-button styles ------------------------------------------------------------------

void HDRMainWindow::setRedButtonStyle(QPushButton* button)
{
    // The sheet is resolved once, with the style of this moment, so the button needs another call
    // after a style change.
    if (button != nullptr)
        button->setStyleSheet(resolveStyleSheet(TwoColourButtonSheet("#8f6f6f", "#7f5f5f"), c_iAllGroups));
}

void HDRMainWindow::setGreenButtonStyle(QPushButton* button)
{
    if (button != nullptr)
        button->setStyleSheet(resolveStyleSheet(TwoColourButtonSheet("#6f8f6f", "#5f7f5f"), c_iAllGroups));
}

// Checkable buttons: the green (111, 143, 111) mixed into the style background,
// 35 % when normal and 80 % under the mouse; checked states are fixed.
void HDRMainWindow::setGreenToggleButtonStyle(QWidget* widget)
{
    // The cast gives null for a null widget and for one that is no push button; both are left
    // alone.
    auto* button = qobject_cast<QPushButton*>(widget);
    if (button == nullptr)
        return;
    const unsigned int background = MP_GetBackgroundColor();
    const int r = int((background >> 16) & 0xFF), g = int((background >> 8) & 0xFF), b = int(background & 0xFF);
    // The constants are the green's share times 100: 80 * 111 = 8880 and 35 * 143 = 5005. On a
    // background of 40, 40, 40 the hover colour is 96, 122, 96 and the normal one 64, 76, 64. The
    // arguments run checked, hover, hover and checked, normal.
    setColorButtonStyle(button, 111, 143, 111, (20 * r + 8880) / 100, (20 * g + 11440) / 100, (20 * b + 8880) / 100,
                        122, 157, 122, (65 * r + 3885) / 100, (65 * g + 5005) / 100, (65 * b + 3885) / 100);
}

// The normal colour comes last in the parameters though its rule comes first in the sheet. The
// twelve channels are all plain ints, so a swapped group compiles without a warning.
void HDRMainWindow::setColorButtonStyle(QPushButton* button, int checkedR, int checkedG, int checkedB, int hoverR,
                                        int hoverG, int hoverB, int hoverCheckedR, int hoverCheckedG,
                                        int hoverCheckedB, int normalR, int normalG, int normalB)
{
    if (button == nullptr)
        return;
    // The caller's colours are fixed rgb() values that the resolver does not touch; borders, text
    // and the disabled and pressed states follow the style. The normal border names one token
    // twice, which makes the gradient a flat colour.
    const QString sheet = ButtonSheet({
        { "QPushButton", Rgb(normalR, normalG, normalB), TokenGradient("STYLE_BACKGROUND+3", "STYLE_BACKGROUND+3"),
          "STYLE_TEXTCOLOR+1" },
        { "QPushButton:disabled", TokenGradient("STYLE_BACKGROUND+4", "STYLE_BACKGROUND+5"),
          TokenGradient("STYLE_BACKGROUND+4", "STYLE_BACKGROUND+5"), "STYLE_TEXTCOLOR-4" },
        { "QPushButton:hover", Rgb(hoverR, hoverG, hoverB), QStringLiteral("#STYLE_MAINCOLOR+1"), "STYLE_TEXTCOLOR+1" },
        { "QPushButton:hover:checked", Rgb(hoverCheckedR, hoverCheckedG, hoverCheckedB),
          QStringLiteral("#STYLE_MAINCOLOR+1"), "STYLE_TEXTCOLOR+1" },
        { "QPushButton:checked", Rgb(checkedR, checkedG, checkedB), QStringLiteral("#STYLE_MAINCOLOR"),
          "STYLE_TEXTCOLOR+1" },
        { "QPushButton:pressed", TokenGradient("STYLE_MAINCOLOR-2", "STYLE_MAINCOLOR-1"),
          TokenGradient("STYLE_MAINCOLOR-2", "STYLE_MAINCOLOR-1"), "STYLE_TEXTCOLOR+1" },
    });
    button->setStyleSheet(resolveStyleSheet(sheet, c_iAllGroups));
}

// ---- Style, font-size and font-family menus ------------------------------------------------

using MainWindowTables::c_FontSizeActs;
using MainWindowTables::c_StyleActs;

void HDRMainWindow::updateStyleMenu()
{
    if (styleMenu != nullptr) {
        // Both stay empty for a code that is neither a scheme nor the free style; the menu then
        // keeps its title and icon.
        QByteArray text, icon;
        if (m_iStyleCode >= 0 && m_iStyleCode < 7) {
            // Codes count from 0, names from 1: code 0 gives the title "StyleSheet 1" and the icon
            // "StyleSheet1", without the space. The title text is also the key for tr(), so
            // changing it loses its translation.
            text = "StyleSheet " + QByteArray::number(m_iStyleCode + 1);
            icon = "StyleSheet" + QByteArray::number(m_iStyleCode + 1);
        } else if (m_iStyleCode == c_iFreeStyleCode) {
            text = "StyleSheet free";
            icon = "StyleSheetFree";
        }
        if (!text.isEmpty()) {
            styleMenu->setTitle(tr("Styles...") + QStringLiteral(" (") + tr(text.constData()) + QStringLiteral(")"));
            styleMenu->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        }
    }
    // Each action is set, not just the chosen one, so the mark of the previous style goes.
    for (int i = 0; i < 7; ++i)
        if (QAction* action = this->*c_StyleActs[i])
            action->setChecked(i == m_iStyleCode);
    if (styleSheetFreeAct != nullptr)
        styleSheetFreeAct->setChecked(m_iStyleCode == c_iFreeStyleCode);
    updateFontMenuTitle();
}

void HDRMainWindow::updateFontMenuTitle()
{
    if (fontFamilyMenu == nullptr)
        return;
    // The family in brackets is shown as stored and not translated.
    fontFamilyMenu->setTitle(m_strStyleFontFamily.isEmpty()
                                 ? tr("Font...")
                                 : tr("Font...") + QStringLiteral(" (") + m_strStyleFontFamily + QStringLiteral(")"));
}

void HDRMainWindow::updateFontSizeMenu()
{
    // A step outside 0 to 4 is drawn clamped, but no entry is checked for it and the icon stays as
    // it was.
    const bool known = m_iStyleFontSize >= 0 && m_iStyleFontSize <= 4;
    if (known && fontSizeMenu != nullptr)
        fontSizeMenu->setIcon(QIcon::fromTheme(QStringLiteral("FontSize%1").arg(m_iStyleFontSize + 1)));
    for (int i = 0; i < 5; ++i)
        if (QAction* action = this->*c_FontSizeActs[i])
            action->setChecked(known && i == m_iStyleFontSize);
}

void HDRMainWindow::updateSendToMenuStyle()
{
    if (sendResultImageToMenu == nullptr)
        return;
    // This menu has a sheet of its own with the colours already filled in, so a new window sheet
    // does not reach them; styleSheetActClicked calls this again after each change.
    sendResultImageToMenu->setStyleSheet(resolveStyleSheet(
        QStringLiteral("QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+3, "
                       "stop:1 #STYLE_BACKGROUND+2); font: bold STYLE_FONTSIZEMENU; "
                       "border: 1px solid #STYLE_BORDERCOLOR; color: #STYLE_TEXTCOLOR; }\n"
                       "QMenu::item { spacing: 25px; padding: 8px 40px 8px 40px; border: 1px solid transparent; "
                       "color: #STYLE_TEXTCOLOR; }\n"
                       "QMenu::item:selected { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #STYLE_MAINCOLOR-1, stop:1 #STYLE_MAINCOLOR); color: #STYLE_TEXTCOLOR; }"),
        c_iAllGroups));
}

// One slot for the scheme, free style, font size and font family actions. It finds the sender in
// the action tables, changes the values that action stands for, stores all five and redraws what
// depends on the style.
void HDRMainWindow::styleSheetActClicked()
{
    // sender() is only valid while a signal's slot runs, so it is taken before the style window
    // opens its own event loop.
    const QObject* source = sender();
    // The old values come from the file, not the members, and are kept to find out below whether
    // anything changed.
    const int code0 = styleCodeFromFolderSettings();
    const int color0 = styleColorFromFolderSettings();
    const bool rounded0 = styleBorderFromFolderSettings();
    const int size0 = styleFontSizeFromFolderSettings();
    const QString family0 = styleFontFamilyFromFolderSettings();
    int code = code0, color = color0, size = size0;
    bool rounded = true;
    QString family = family0;

    for (int i = 0; i < 7; ++i) {
        if (source != nullptr && source == this->*c_StyleActs[i]) {
            code = i;
            rounded = false;
            // A scheme brings its own stored colour, so a free colour chosen earlier is
            // overwritten.
            color = c_Schemes[i].iStoredColor;
            break;
        }
    }
    if (source != nullptr && source == styleSheetFreeAct && m_pStyleSelectWindow != nullptr) {
        // The window starts from the stored colour and corners; its members are read back once
        // exec() returns.
        m_pStyleSelectWindow->setCurrentStyle(color0, rounded0);
        m_pStyleSelectWindow->exec();
        color = m_pStyleSelectWindow->m_iStyleColor;
        rounded = m_pStyleSelectWindow->m_bStyleBorder;
        // If neither colour nor corners changed, the old code stays, so a look into the window
        // does not turn a fixed scheme into the free style.
        code = color != color0 || rounded != rounded0 ? c_iFreeStyleCode : code0;
    }
    for (int i = 0; i < 5; ++i)
        if (source != nullptr && source == this->*c_FontSizeActs[i])
            size = i;
    for (int i = 0; i < c_iFontFamilyCount; ++i)
        if (source != nullptr && source == fontFamilyActs[i])
            family = fontFamilyNames[i];

    // Must come before the redraw below, which takes the new style from the members set here.
    writeStyleSettings(code, color, rounded, size, family);
    // Only the redraw is skipped when nothing changed; the settings have been written by then.
    if (code == code0 && color == color0 && rounded == rounded0 && size == size0 && family == family0)
        return;

    updateStyleMenu();
    updateFontSizeMenu();
    // This also hands the new colours to the engine, so it comes before the parts below that are
    // drawn again.
    setStyleSheetFromCSS();
    // The frame's on or off state is passed back unchanged; the call is there to give it the new
    // colour.
    if (m_pImagePreview != nullptr)
        m_pImagePreview->updateFrameColor(m_pImagePreview->frameColorOn());
    // From here on follow the parts that a new window sheet alone does not bring up to date.
    updateSendToMenuStyle();
    if (m_pHDROperatorDock != nullptr) {
        m_pHDROperatorDock->updateSigmoidLabel();
        m_pHDROperatorDock->updateParameterStackStyle();
        m_pHDROperatorDock->updateExportButtonStyles();
    }
    // With the presets dock hidden the exposure display is drawn again in
    // the new colours; the weight colours go unless weight maps are edited.
    if (m_pPresetsDockWidget != nullptr && m_pPresetsDockWidget->isHidden()) {
        updateExposureDisplay(false, true, false);
        if (m_pExposureSeriesDock != nullptr && m_pExposureSeries != nullptr &&
            !(editWeightMapsAct != nullptr && editWeightMapsAct->isChecked()))
            m_pExposureSeriesDock->clearWeightColors();
    }
    // The highlighted preset tile is applied again, as if clicked.
    if (m_pPresetsDockWidget != nullptr && m_pPresetsDockWidget->isVisible()) {
        HDRPresetGroupBox* tile = m_pPresetsDockWidget->getHighlightedPreset();
        // A tile is only applied again when there is a current post-processing to apply it to.
        if (tile != nullptr && m_pCurrentPostProcessing != nullptr) {
            tile->labelClicked();
            // The highlight is set again after the click is replayed, so the tile stays marked
            // whatever the click did to it.
            tile->setHighlighted(true);
            tile->repaint();
        }
    }
    if (m_pPostProcessingDockWidget != nullptr) {
        m_pPostProcessingDockWidget->SetDynamicStyleSheets();
        if (m_pPostProcessingDockWidget->isVisible())
            m_pPostProcessingDockWidget->repaint();
    }
    const bool fusionOrPost = (m_pHDROperatorDock != nullptr && m_pHDROperatorDock->isVisible()) ||
                              (m_pPostProcessingDockWidget != nullptr && m_pPostProcessingDockWidget->isVisible());
    // Refresh() runs only when the operator or the post-processing dock is visible, and the log
    // line appears only if it reports true.
    if (fusionOrPost && m_pCompareDock != nullptr && m_pCompareDock->Refresh())
        std::cout << "m_pCompareDock->Refresh()" << std::endl;
    // The start page text has to be rebuilt first, since the info dock below is given
    // m_strStartPageText.
    updateStartPageHtml();
    if (m_pInfoDockWidgetStart != nullptr)
        m_pInfoDockWidgetStart->setInfoText(m_strStartPageText);
    // Comes last, after the colours and docks are up to date, and only with a series open.
    if (m_pImagePreview != nullptr && m_pExposureSeries != nullptr)
        m_pImagePreview->OnSwapImage(false);
}
