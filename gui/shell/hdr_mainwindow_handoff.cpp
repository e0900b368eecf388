// The host hand-off file (".lif"): a small XML file written by a host
// application's plug-in that names the images to load and where the result
// goes back. Its content is untrusted: a file that cannot be read in full as
// XML, or holds a byte not valid in the encoding its byte-order mark or
// declaration names (UTF-8 without either), is refused with a box and
// changes nothing.

#include "gui/shell/hdr_mainwindow.h"

#include "gui/shell/handoff_text.h"

#include "gui/raw/hdr_raw_development_window.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_options_window.h"

#include "foundation/file_guard.h"

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

using GUI::LogLine;

namespace {

// Larger files are no hand-off file of any host.
constexpr qint64 c_iMaxHandOffBytes = 16 * 1024 * 1024;

const QString c_HandOffDashLine(63, QLatin1Char('-'));

struct SHandOff
{
    QString strSourceApplication, strImportPath, strExportPath, strPluginType, strExportImage, strSourcePath;
    int iImageCount = 2000;
    QStringList lstImageNames;
};

// The index of an element named as "Image%04d" formats it, or -1.
qint64 ImageElementIndex(QStringView name)
{
    static const QRegularExpression c_Image(QStringLiteral("^Image(\\d{4,})$"));
    const QRegularExpressionMatch match = c_Image.match(name.toString());
    if (!match.hasMatch())
        return -1;
    const QStringView digits = match.capturedView(1);
    // "Image%04d" pads to four digits and never writes a longer leading zero.
    if (digits.size() > 4 && digits.front() == QLatin1Char('0'))
        return -1;
    bool ok = false;
    const qint64 index = digits.toLongLong(&ok);
    return ok ? index : -1;
}

// False (reason set) when the text is not one whole XML document. The text
// is decoded already: the reader leaves the declared encoding be.
bool ParseHandOff(const QString& text, SHandOff* handOff, QString* reason)
{
    QXmlStreamReader reader(text);
    // Paths and names exactly as the host wrote them: the XML escapes decoded
    // once, blanks kept. The count and the plug-in type are words, read without
    // the blanks around them.
    const auto value = [&reader] { return reader.readElementText(); };
    const auto word = [&reader] { return reader.readElementText().trimmed(); };
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (name == QLatin1String("SourceApplication")) {
            handOff->strSourceApplication = word();
        } else if (name == QLatin1String("ImageCount")) {
            handOff->iImageCount = word().toInt();
        } else if (name == QLatin1String("ImportPath")) {
            handOff->strImportPath = value();
        } else if (name == QLatin1String("ExportPath")) {
            handOff->strExportPath = value();
        } else if (name == QLatin1String("PluginType")) {
            handOff->strPluginType = word();
        } else if (name == QLatin1String("ExportImage")) {
            handOff->strExportImage = value();
        } else if (name == QLatin1String("SourcePath")) {
            const QString path = value();
            handOff->strSourcePath = path == QLatin1String("NA") || path.isEmpty() ? QString() : path + QLatin1Char('/');
        } else if (const qint64 index = ImageElementIndex(name); index >= 0 && index < handOff->iImageCount) {
            handOff->lstImageNames << value();
        }
    }
    if (reader.hasError()) {
        *reason = HDRMainWindow::tr("Zeile %1, Spalte %2: %3")
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber())
                      .arg(reader.errorString());
        return false;
    }
    return true;
}

} // namespace

void HDRMainWindow::showHandOffRefused(const QString& path, const QString& reason)
{
    showLoadRefused(tr("Die Übergabedatei %1 wurde abgelehnt.").arg(QDir::toNativeSeparators(path)) +
                    QStringLiteral("\n\n") + reason);
}

bool HDRMainWindow::readHandOffFile(const QString& path, bool bStartup)
{
    LogLine(c_HandOffDashLine);
    LogLine(QStringLiteral("Open .lif File: ") + path);
    const bool preparationShown =
        m_pOptionsWindow && m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->isChecked();
    if (!preparationShown && m_pRAWDevelopmentWindow)
        m_pRAWDevelopmentWindow->restoreGroupStates();

    bool read = false;
    QString refusal;
    const QByteArray bytes = Helper::ReadCheckedFile(path, c_iMaxHandOffBytes, &read, &refusal);
    if (!read) {
        LogLine(QStringLiteral("Hand-off file refused: ") + refusal);
        showHandOffRefused(path, refusal);
        return false;
    }
    SHandOff handOff;
    QString text, reason;
    if (!HandOffText::Decode(bytes, &text, &reason) || !ParseHandOff(text, &handOff, &reason)) {
        LogLine(QStringLiteral("Invalid token found"));
        LogLine(QStringLiteral("Hand-off file refused: ") + path + QStringLiteral(": ") + reason);
        showHandOffRefused(path, reason);
        return false;
    }

    QStringList images;
    for (const QString& name : std::as_const(handOff.lstImageNames))
        images << localPathFromOutside(handOff.strImportPath + QLatin1Char('/') + name);
    LogLine(QStringLiteral("SourceApplication: ") + handOff.strSourceApplication);
    LogLine(QStringLiteral("ImageCount: ") + QString::number(handOff.iImageCount));
    LogLine(QStringLiteral("ImportPath: ") + handOff.strImportPath);
    LogLine(QStringLiteral("ExportPath: ") + handOff.strExportPath);
    LogLine(QStringLiteral("SourcePath: ") + handOff.strSourcePath);
    LogLine(QStringLiteral("PluginType: ") + handOff.strPluginType);
    LogLine(QStringLiteral("ExportFile: ") + handOff.strExportImage);
    for (qsizetype i = 0; i < images.size(); ++i)
        LogLine(QStringLiteral("Path of Image %1: ").arg(i) + images[i]);
    LogLine(c_HandOffDashLine);

    activateWindow();
    raise();
    if (handOff.strPluginType == QLatin1String("FILTER") && !bStartup) {
        showFilterPluginRestriction(4);
        return false;
    }
    m_bWelcomeShown = true;
    countStatistic(QStringLiteral("m_iLIFImports"), 1);
    countStatistic(QStringLiteral("m_iLIFImagesLoaded"), int(images.size()));
    m_strPluginType = handOff.strPluginType;
    loadExposureLatitude(images, true);
    // The reset before the load empties the hand-off state.
    m_strPluginType = handOff.strPluginType;
    m_strPluginSourcePath = handOff.strSourcePath;
    m_strPluginExportImage = handOff.strExportImage;
    m_strPluginImportPath = handOff.strImportPath;
    m_strPluginExportPath = handOff.strExportPath;
    setImportApplication(handOff.strSourceApplication, handOff.strPluginType);
    refreshWindowTitle();
    return true;
}
