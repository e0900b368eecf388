// Stand-ins for the web-animation and VRML exports: each call is recorded in
// m_lstPendingCalls with the values it received and nothing else happens.

#include "gui/shell/hdr_mainwindow.h"

#include "gui/shell/webanim_settings.h"

namespace {

// Turns an export request into one line of text: both web-animation exports share this formatter
// and differ only in the name they pass, while the VRML export formats its plain values itself.
QString WebAnimCall(const char* name, const SWebAnimSettings& s)
{
    // Each single arg fills the lowest placeholder left, so the calls must follow the numbers.
    // Author and title go in together: one pass fills both, so a "%10" inside the author is not
    // replaced by the title.
    return QStringLiteral("%1 frames=%2 quality=%3 width=%4 focus=%5 light=%6 rotation=%7 anaglyph=%8 "
                          "author=%9 title=%10")
        .arg(QLatin1String(name))
        .arg(s.frames)
        .arg(s.jpegQuality)
        .arg(s.width)
        .arg(s.focusMotion)
        .arg(s.lightMotion)
        .arg(s.rotation)
        .arg(s.anaglyph)
        .arg(s.author, s.title);
}

} // namespace

void HDRMainWindow::exportWebAnimHtml(const SWebAnimSettings& settings)
{
    m_lstPendingCalls << WebAnimCall("exportWebAnimHtml", settings);
}

void HDRMainWindow::exportWebAnimVideo(const SWebAnimSettings& settings)
{
    m_lstPendingCalls << WebAnimCall("exportWebAnimVideo", settings);
}

void HDRMainWindow::exportVrml(float quality, float width, float height, int type, bool edgeProtection, float walls)
{
    // Floats keep six significant digits and the flag becomes 0 or 1: 0.5, 100, 75, type 2, true,
    // 1.5 give "exportVrml 0.5 100 75 2 1 1.5".
    m_lstPendingCalls << QStringLiteral("exportVrml %1 %2 %3 %4 %5 %6")
                             .arg(double(quality), 0, 'g', 6)
                             .arg(double(width), 0, 'g', 6)
                             .arg(double(height), 0, 'g', 6)
                             .arg(type)
                             .arg(int(edgeProtection))
                             .arg(double(walls), 0, 'g', 6);
}
