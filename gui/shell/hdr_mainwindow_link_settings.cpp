// The link file of the settings folder (caption suffix, homepage address),
// the start page of the information docks and the JPEG writer of the
// alignment worker's job 34.

#include "gui/shell/hdr_mainwindow.h"

#include "engine/runtime/mp_memory.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "foundation/safe_save.h"
#include "model/image_files.h"

#include <QFileInfo>
#include <QSettings>

// Fills the caption suffix, homepage address and start page text kept as window members, and
// passes a finished image on to the JPEG writer. The suffix is cleared before the file is looked
// for, so a missing file or an empty entry leaves none; the homepage address comes from the
// translation whether or not the file exists.
void HDRMainWindow::readLinkSettings()
{
    m_strCaptionText.clear();
    const QString file = Helper::GetSettingsFolder() + QStringLiteral("link_tarvo.ini");
    if (QFileInfo(file).isFile()) {
        const QString caption = Helper::CSettingsFile(file).value(QStringLiteral("captiontext")).toString();
        if (!caption.isEmpty())
            m_strCaptionText = QStringLiteral(" - ") + caption;
    }
    m_strHomepageURL = tr("HomepageURL NEUTRAL");
}

void HDRMainWindow::updateStartPageHtml()
{
    // The mask drops the top byte and the padding keeps six digits: 0xFF001F0A gives "001f0a".
    // Without the padding a dark colour would come out too short for an HTML colour.
    const QString colour = QStringLiteral("%1").arg(MP_GetBackgroundColor() & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    m_strStartPageText = QStringLiteral("<html><body bgcolor=\"#") + colour.toLower() + QStringLiteral("\">") +
                         QStringLiteral("<center> <p><img src=\"images/") + QStringLiteral("tarvo") +
                         QStringLiteral("back") + QStringLiteral("pro") + QStringLiteral(".png\" ></p></center>");
}

void HDRMainWindow::saveRGB48AsJpeg(QString path, const unsigned short* image, int flags, int width, int height)
{
    MP_ClearBuffer();
    SaveRGB48AsJpeg(path, image, flags, width, height);
}
