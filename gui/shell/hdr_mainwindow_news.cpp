// The version file fetched at start-up: cached in the user folder, read for
// the newest version, the news texts and two web links. What the server
// sends is shown as text; only https links are taken, and only the program
// decides what it opens.

#include "foundation/safe_save.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/shell/file_downloader.h"

#include "engine/runtime/mp_settings.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/app_state.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/shared_services.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace {

// A product name of the translation files; the program's own without them.
QString VersionNameText(const char* key, const char* fallback)
{
    // The key goes in as the disambiguation of the source text "Program". translate() returns the
    // source text when it finds no entry, so that result is taken as "not translated" and the
    // fallback is used.
    const QString name = QCoreApplication::translate("Program", "Program", key);
    return name == QLatin1String("Program") ? QString::fromLatin1(fallback) : name;
}

bool IsLargeNewsScreen()
{
    // One dimension is enough, and the limits differ: a width of exactly 3264 counts as large, a
    // height of 1835 does not, 1836 does.
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() > 1835;
}

unsigned int NewsUtcNow()
{
    // A clock set in s_fnUtcClock takes precedence over the system time, which lets the waiting
    // time of the forced news be run with chosen times.
    return HDRMainWindow::s_fnUtcClock ? HDRMainWindow::s_fnUtcClock() : GetUtcTimeStamp();
}

// The link when it is a well-formed https address, else empty.
QString HttpsLink(const QString& text)
{
    // Surrounding blanks are removed first, since strict parsing would not accept them. Callers
    // read an empty result as "no link".
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.scheme().toLower() != QLatin1String("https"))
        return QString();
    // The address is given back in encoded form, so it can differ from the received text, for
    // example with percent codes for non-ASCII letters.
    return url.toString(QUrl::FullyEncoded);
}

const char* const c_NoticeHead = "<center><p><font size=\"5\" color=\"#001f00\">";

} // namespace

QString HDRMainWindow::versionProductKey(const QString& product, const QString& edition)
{
    // The result is the prefix of the entries in the version file. With the fallback names it is
    // "Tarvo Korrel 6 Pro", which leads to names such as "Tarvo Korrel 6 Pro_major".
    QString key = product + QLatin1Char(' ') + edition;
    return key.remove(QLatin1Char('#'));
}

QString HDRMainWindow::versionLanguageSuffix(const QString& locale)
{
    // The match is exact: "de_AT" gets the English suffix, just as an empty locale does.
    if (locale == QLatin1String("de_DE") || locale == QLatin1String("fr_FR"))
        return QLatin1Char('_') + locale;
    return QStringLiteral("_en_GB");
}

qint64 HDRMainWindow::versionNumber(qint64 major, qint64 minor, qint64 build)
{
    // Each part is limited before it is multiplied, which keeps the largest result near 10^17 and
    // within 64 bits. Version 6, 2, 150 becomes (6 * 1000 + 2) * 100000 + 150 = 600200150. The
    // numbers sort like the versions as long as minor stays below 1000 and build below 100000.
    const auto part = [](qint64 v) { return std::clamp<qint64>(v, 0, 999999999); };
    return (part(major) * 1000 + part(minor)) * 100000 + part(build);
}

void HDRMainWindow::getDownloadedVersionText()
{
    const QString product =
        versionProductKey(VersionNameText("VERSION_NAME_NEUTRAL TARVO", "Tarvo Korrel"), VersionNameText("TARVO VERSION_PRO", "6 Pro"));
    const QString cache = m_strUserDataPath + QStringLiteral("versiondownload.ini");
    const bool debug = MP_GetDebugOutput() != 0;
    // Only the writing is skipped when the answer comes late; the reading below still runs and
    // works with the cache from an earlier start.
    if (MP_GetElapsedMs(m_dInitDoneTime) > 2000.0) {
        GUI::LogLine(QStringLiteral("VersionText skipped (2000ms elapsed)"));
    } else {
        // Replaced as a whole: the old cache stays until the new one is complete.
        const QByteArray received = m_pVersionDownloader != nullptr ? m_pVersionDownloader->receivedData() : QByteArray();
        if (debug)
            GUI::LogLine(QStringLiteral("Writing File: ") + cache);
        if (!Helper::SaveFileSafely(cache, received + '\n'))
            GUI::LogLine(QStringLiteral("Version cache not written: ") + cache);
    }

    // Cleared before reading, so that nothing from an earlier call remains when an entry is absent
    // this time.
    m_strUpdateNotice.clear();
    m_strNewsText.clear();
    m_strForcedNewsText.clear();
    m_strVideoManualURL.clear();
    m_strNewsletterURL.clear();
    m_iForcedNewsHours = 24;

    const QString language = versionLanguageSuffix(g_Options.m_strLocale);
    const Helper::CSettingsFile ini(cache);
    // The default applies only to an absent entry. One that is present but not a number reads as
    // 0, which for the forced hours means no waiting time.
    const auto number = [&](const char* key, qint64 missing) {
        const QString name = product + QLatin1String(key);
        return ini.contains(name) ? ini.value(name).toLongLong() : missing;
    };
    const auto text = [&](const QString& key) { return ini.contains(product + key) ? ini.value(product + key).toString() : QString(); };
    const qint64 major = number("_major", 0), minor = number("_minor", 0), build = number("_build", 0);
    const QString download = HttpsLink(text(QStringLiteral("_win_url")));
    m_strNewsText = text(language);
    m_strForcedNewsText = text(QStringLiteral("_forced") + language);
    // Limited before the conversion to int. The upper limit also keeps the seconds in
    // showForcedNews() within 32 bits: 1000000 * 3600 = 3600000000.
    m_iForcedNewsHours = int(std::clamp<qint64>(number("_forced_hours", 24), -1, 1000000));
    m_strVideoManualURL = HttpsLink(text(QStringLiteral("_videolink") + language));
    m_strNewsletterURL = HttpsLink(text(QStringLiteral("_newsletter") + language));

    // The action is only ever switched to visible here; an empty link leaves it as it was.
    if (!m_strVideoManualURL.isEmpty() && videomanualAct != nullptr)
        videomanualAct->setVisible(true);
    GUI::LogLine(QStringLiteral("VideoLink: ") + m_strVideoManualURL);
    if (!m_strNewsletterURL.isEmpty() && newsletterAct != nullptr)
        newsletterAct->setVisible(true);
    GUI::LogLine(QStringLiteral("Newsletter: ") + m_strNewsletterURL);

    const qint64 announced = versionNumber(major, minor, build);
    GUI::LogLine(QStringLiteral("|") + product + QStringLiteral("| act: ") + QString::number(c_iOwnVersionNumber) +
                 QStringLiteral(" - dwn: ") + QString::number(announced));
    // Strictly greater, so the same version gives no notice. Absent version entries read as 0,
    // which does not exceed a positive own number.
    if (announced > c_iOwnVersionNumber) {
        // Every piece from the server is escaped; the link is one only when https.
        const QString version = QString::asprintf(" V%lld.%02lld.%05lld", std::clamp<qint64>(major, 0, 999999999),
                                                  std::clamp<qint64>(minor, 0, 999999999),
                                                  std::clamp<qint64>(build, 0, 999999999));
        m_strUpdateNotice = QLatin1String(c_NoticeHead) + QStringLiteral("<b>") +
                            tr("Eine neue Version ist verfügbar").toHtmlEscaped() + QStringLiteral("</b>") +
                            QStringLiteral("<br/>") + (product + version).toHtmlEscaped() + QStringLiteral("<br/><br/>") +
                            tr("Zum Download bitte den Link anklicken").toHtmlEscaped() + QStringLiteral("</font><br/>") +
                            QStringLiteral("<font size=\"5\" color=\"#1f0000\">");
        // The address is escaped both inside the attribute and as visible text, because a query
        // with "&" or a quote would otherwise disturb the markup. Without a usable link the notice
        // still names the new version.
        if (!download.isEmpty())
            m_strUpdateNotice += QStringLiteral("<a href=\"") + download.toHtmlEscaped() + QStringLiteral("\">") +
                                 download.toHtmlEscaped() + QStringLiteral("</a>");
        m_strUpdateNotice += QStringLiteral("</font><br/></p></center>");
    }

    // The notice has to be complete before these two calls. showForcedNews() returns when a notice
    // exists, so at most one of the two boxes appears here, and the icon is set after it has
    // closed.
    showUpdateInformation(false);
    showForcedNews();
    if (logoButton != nullptr)
        logoButton->setIcon(QIcon::fromTheme(m_strNewsText.isEmpty() ? QStringLiteral("NeutralLogo")
                                                                     : QStringLiteral("NeutralLogoNews"),
                                             QIcon()));
}

void HDRMainWindow::showUpdateInformation(bool reportCurrent)
{
    const bool large = IsLargeNewsScreen();
    if (!m_strUpdateNotice.isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Update-Information"), QString(), QString(), tr("Ok"));
        // Rich text is needed for the markup and the link; this relies on the received parts
        // having been escaped when the notice was built.
        box.setTextFormat(Qt::RichText);
        box.setText(m_strUpdateNotice);
        box.setStyleSheet(large ? QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; "
                                                 "min-height: 30px}")
                                : QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:50px; "
                                                 "min-height: 20px}"));
        box.exec();
    } else if (reportCurrent) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Update-Information"), QString(), QString(), tr("Ok"));
        box.setTextFormat(Qt::RichText);
        box.setText(QLatin1String(c_NoticeHead) + tr("Sie benutze die aktuelle Version").toHtmlEscaped() +
                    QStringLiteral("</font></center>"));
        box.setStyleSheet(large ? QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:110px; "
                                                 "min-height: 30px}")
                                : QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:80px; "
                                                 "min-height: 20px}"));
        box.exec();
    }
}

void HDRMainWindow::showForcedNews()
{
    const QString timerFile = m_strUserDataPath + QStringLiteral("newstimer.ini");
    // Without a stored time this is 0, so the elapsed time below counts from 1970 and exceeds the
    // usual 24 hours.
    const quint32 last = Helper::CSettingsFile(timerFile).value(QStringLiteral("Time"), 0).toUInt();
    // An update notice takes precedence, and leaving here does not touch the stored time, so the
    // forced news stay due for a later start.
    if (!m_strUpdateNotice.isEmpty() || m_strForcedNewsText.isEmpty())
        return;
    // Zero hours skips the waiting time; 24 hours means 86400 seconds. With -1 the product wraps
    // to 4294963696 seconds, about 136 years, which keeps the news from showing. The subtraction
    // is unsigned too: if the stored time lies 10 seconds ahead of the clock, the difference is
    // 4294967286 and the news appear under the 24-hour wait.
    if (m_iForcedNewsHours != 0 && quint32(NewsUtcNow() - last) < quint32(qint64(m_iForcedNewsHours) * 3600))
        return;
    HDRMessageBox box(this, QMessageBox::Information, tr("Forced News Title"), QString(), QString(),
                      tr("Fenster schliessen"));
    box.setTextFormat(Qt::PlainText);
    box.setText(m_strForcedNewsText);
    box.setStyleSheet(IsLargeNewsScreen()
                          ? QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:900px; "
                                           "min-height: 32px}")
                          : QStringLiteral("QMessageBox { background-color: #5f5f5f; } QPushButton {min-width:450px; "
                                           "min-height: 20px}"));
    box.exec();
    Helper::CSettingsFile timer(timerFile);
    // Written after the box has closed, so the waiting time starts with the closing, and a run
    // that ends while the box is open leaves the old time in place.
    timer.setValue(QStringLiteral("Time"), NewsUtcNow());
    timer.save();
}
