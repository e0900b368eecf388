/*
 * Keeps named usage counters in memory, mirrors them in "statistic.ini" in the user folder and
 * renders them as an HTML report. Two constant tables do most of the work: one ties each counter
 * name to its field for loading, saving and lookup, the other lists the pieces of the report in
 * page order. The constructor loads the file and writes it back; after that count changes a
 * counter and saves at once. m_Mutex guards the counters, and readers work on a copy taken under
 * it. The mutex is not recursive, so code that already holds it must call saveLocked and not save.
 */
#include "gui/windows/hdr_statistic.h"

#include "foundation/file_guard.h"
#include "foundation/safe_save.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>

namespace {

// The four version values are only written to the file. load does not look at them, so a file from
// another version is read by the same rules.
constexpr int c_iStatisticVersion = 300;
constexpr int c_iStatisticVersionMajor = 6;
constexpr int c_iStatisticVersionMinor = 13;
// The report shows the same build as "V6.13.04017" in a text of its own, so both places change
// together. The leading zero is dropped here because C++ would read 04017 as an octal number.
constexpr int c_iStatisticVersionBuild = 4017;

} // namespace

// Holds the tables as compile-time data, apart from the class that uses them. They contain
// pointers to members rather than to values, so one table serves the live counters as well as any
// copy.
class HDRStatisticTables
{
public:
    using SCountersOf = HDRStatistic::SCounters;
    // The counter table in file order; also the order in which count looks up names.
    struct HDRStatisticCounterEntry
    {
        // This is the key in the ini file and the name callers pass to count and value. Renaming a
        // field therefore also renames its key, and the number stored under the old key is no
        // longer picked up.
        const char* name;
        // Applied to a concrete set of counters with the .* operator, which lets load, saveLocked
        // and counterOf loop over the fields.
        int SCountersOf::*member;
    };
// Makes the text and the member from one identifier, so they cannot drift apart: C(m_iUndoSaved)
// gives the name "m_iUndoSaved" and the address of that member. The macro is undefined after the
// table to keep its short name from leaking.
#define C(x) HDRStatisticCounterEntry{#x, &SCountersOf::x}
    // A field that is not listed here is neither loaded nor saved, and counterOf does not find it.
    // A new counter therefore needs a line here besides its field, and a line in the report table
    // if it is to be shown.
    static constexpr HDRStatisticCounterEntry c_Counters[] = {
        C(m_iProgramStarted), C(m_iSCPImports),
        C(m_iSCPImagesLoaded), C(m_iSCPLogFilesSaved),
        C(m_iSCPZoom100), C(m_iSCPZoom200),
        C(m_iSCPZoom300), C(m_iSCPZoom400),
        C(m_iSCPZoom500), C(m_iSCPZoom600),
        C(m_iSCPZoom700), C(m_iSCPZoom800),
        C(m_iSCPZoom900), C(m_iSCPZoom1000),
        C(m_iSCPQuality1), C(m_iSCPQuality2),
        C(m_iSCPQuality3), C(m_iSCPQuality4),
        C(m_iSCPQuality5), C(m_iSCPQuality6),
        C(m_iSCPQuality7), C(m_iImagesSaved),
        C(m_iExposureSeriesLoaded), C(m_iSingleImagesLoaded),
        C(m_iVideosLoaded), C(m_iLIFImports),
        C(m_iLIFImagesLoaded), C(m_iProjectsLoaded),
        C(m_iProjectsSaved), C(m_iUndoLoaded),
        C(m_iUndoSaved), C(m_iImagesExported),
        C(m_iExposureSeriesExported), C(m_iPanoramaViewerOpened),
        C(m_iHDRPainterOpened), C(m_iImageBrowserOpened),
        C(m_iBatchProcessingOpened), C(m_iDragDropLoadProject),
        C(m_iDragDropLoadImage), C(m_iDragDropLoadVideo),
        C(m_iDragDropLoadSeries), C(m_iDragDropLoadFolder),
        C(m_iImagesFromPlugin), C(m_iBenchmarkOpened),
        C(m_iHomepageOpened), C(m_iHelpOpened),
        C(m_iAboutOpened), C(m_iOptionsOpened),
        C(m_iWindowsResetted), C(m_iHMirrorClicked),
        C(m_iVMirrorClicked), C(m_iRotateLeftClicked),
        C(m_iRotateRightClicked), C(m_iAlignScrollClicked),
        C(m_iAlignRotateClicked), C(m_iAlignZoomClicked),
        C(m_iAlignDetailClicked), C(m_iAlignMikroDetailClicked),
        C(m_iPresetCombinerOpened), C(m_iPresetGalleryCreated),
        C(m_iPresetCreated), C(m_iPresetDeleted),
        C(m_iPresetsImported), C(m_iPresetsExported),
        C(m_iAddonImported), C(m_iAddonDeleted),
        C(m_iExifViewed), C(m_iHistogramViewed),
        C(m_iCompareWindowViewed), C(m_iBorderPixelViewed),
        C(m_iLuminanceMapViewed), C(m_iLargestImageLoaded),
        C(m_iExposureSeriesImagesLoaded), C(m_iSeriesHighestImageAmount),
        C(m_iAnimModeUsed), C(m_iHDRDynamicHighUsed),
        C(m_iHDRDynamicOptimalUsed), C(m_iHDRDynamicCompressedUsed),
        C(m_iHighestPPCalcTime), C(m_iPresetRenamed),
        C(m_iPresetResorted), C(m_iRawDevMotiv0),
        C(m_iRawDevMotiv1), C(m_iRawDevMotiv2),
        C(m_iRawDevMotiv3), C(m_iRawDevMotiv4),
        C(m_iRawDevMotiv5), C(m_iRawDevMotiv6),
        C(m_iRawDevMotiv7), C(m_iRawDevMotiv8),
        C(m_iRawDevMotiv9), C(m_iWebAnimCreated),
        C(m_iVideoCreated), C(m_iVrmlCreated),
        C(m_iRawWindowOpened), C(m_iStencilWindowOpened),
        C(m_iSelectivePaintWindowOpened), C(m_iColorModuleOpened),
        C(m_iHistoryBrowserOpened), C(m_iOriginalImageCropOpened),
        C(m_iSequencePlayerOpened), C(m_iAnalyseExposureSeries),
        C(m_iHDRstyleConfig), C(m_iHDRstyleSaved),
    };
#undef C

    // Tells createStatisticHtml how to render a piece. Rows print the counter named in the piece;
    // the average, megapixel and seconds kinds read fixed counters in the switch there, as they
    // need a calculation.
    enum EPiece
    {
        eROW,
        eBREAK,
        eSECTION,
        eAVERAGE,
        eMEGAPIXEL,
        eSECONDS
    };
    // Which fields must be set depends on the kind: a row needs both label and member, a break
    // needs neither, and the others need a label only. The renderer does not check this, so a row
    // with a null member would crash.
    struct SPiece
    {
        EPiece kind;
        const char* label;
        int SCountersOf::*member;
    };
    // The order here is the order on the page. The German labels are the translation keys in the
    // context "Statistic"; QT_TRANSLATE_NOOP only marks them for the translation tools, and the
    // lookup happens when the report is built.
    static constexpr SPiece c_Report[] = {
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Programmstarts"), &SCountersOf::m_iProgramStarted},
        {eBREAK, nullptr, nullptr},
        {eSECTION, QT_TRANSLATE_NOOP("Statistic", "Laden & Speichern"), nullptr},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihen eingeladen"), &SCountersOf::m_iExposureSeriesLoaded},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Ergebnisbilder gespeichert"), &SCountersOf::m_iImagesSaved},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Bestehende Projekte eingeladen"), &SCountersOf::m_iProjectsLoaded},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Neue Projekte angelegt"), &SCountersOf::m_iProjectsSaved},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "In Belichtungsreihen geladene Bilddateien"), &SCountersOf::m_iExposureSeriesImagesLoaded},
        {eAVERAGE, QT_TRANSLATE_NOOP("Statistic", "Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe"), nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Höchste Anzahl von Bilddateien in einer Belichtungsreihe"), &SCountersOf::m_iSeriesHighestImageAmount},
        {eMEGAPIXEL, QT_TRANSLATE_NOOP("Statistic", "Größte geladene Bilddatei (in Megapixel)"), nullptr},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "An Externe Programme übertragene Bilddateien"), &SCountersOf::m_iImagesExported},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "An Externe Programme übertragene Belichtungsreihen"), &SCountersOf::m_iExposureSeriesExported},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Vom Plugin importierte Bilddateien"), &SCountersOf::m_iImagesFromPlugin},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Gesicherte Wiederherstellungspunkte"), &SCountersOf::m_iUndoSaved},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Geladene Wiederherstellungspunkte"), &SCountersOf::m_iUndoLoaded},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Einzelbilder per Drag & Drop geladen"), &SCountersOf::m_iDragDropLoadImage},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihen per Drag & Drop geladen"), &SCountersOf::m_iDragDropLoadSeries},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Projekte per Drag & Drop geladen"), &SCountersOf::m_iDragDropLoadProject},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Ordner per Drag & Drop geladen"), &SCountersOf::m_iDragDropLoadFolder},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Addons importiert"), &SCountersOf::m_iAddonImported},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Addons entfernt"), &SCountersOf::m_iAddonDeleted},
        {eBREAK, nullptr, nullptr},
        {eBREAK, nullptr, nullptr},
        {eSECTION, QT_TRANSLATE_NOOP("Statistic", "Post-Processing & Voreinstellungen"), nullptr},
        {eBREAK, nullptr, nullptr},
        {eSECONDS, QT_TRANSLATE_NOOP("Statistic", "Aufwendigste Berechnung (in Sekunden)"), nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Echtzeit Animationsmodus"), &SCountersOf::m_iAnimModeUsed},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen erzeugt"), &SCountersOf::m_iPresetCreated},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen gelöscht"), &SCountersOf::m_iPresetDeleted},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen importiert"), &SCountersOf::m_iPresetsImported},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen exportiert"), &SCountersOf::m_iPresetsExported},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen umbenannt"), &SCountersOf::m_iPresetRenamed},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Preset-Combiner"), &SCountersOf::m_iPresetCombinerOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Preset-Gallery erstellt"), &SCountersOf::m_iPresetGalleryCreated},
        {eBREAK, nullptr, nullptr},
        {eBREAK, nullptr, nullptr},
        {eSECTION, QT_TRANSLATE_NOOP("Statistic", "Modulnutzung"), nullptr},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Bilddaten-Browser geöffnet"), &SCountersOf::m_iImageBrowserOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Stapelverarbeitung geöffnet"), &SCountersOf::m_iBatchProcessingOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "HDR-Painter aktiviert"), &SCountersOf::m_iHDRPainterOpened},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Bildsequenzplayer geöffnet"), &SCountersOf::m_iSequencePlayerOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "EXIF-Informationen geöffnet"), &SCountersOf::m_iExifViewed},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Histogramm geöffnet"), &SCountersOf::m_iHistogramViewed},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Vergleichsfenster geöffnet"), &SCountersOf::m_iCompareWindowViewed},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "RAW-Entwicklung geöffnet"), &SCountersOf::m_iRawWindowOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Kratzer & Sensorfehlerkorrektur geöffnet"), &SCountersOf::m_iStencilWindowOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "lokale Anpassungen geöffnet"), &SCountersOf::m_iSelectivePaintWindowOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Farbmodul geöffnet"), &SCountersOf::m_iColorModuleOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Verlaufs-Browser geöffnet"), &SCountersOf::m_iHistoryBrowserOpened},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "HDR Dynamik Automatik 'Hochkontrast'"), &SCountersOf::m_iHDRDynamicHighUsed},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "HDR Dynamik Automatik 'Optimal'"), &SCountersOf::m_iHDRDynamicOptimalUsed},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "HDR Dynamik Automatik 'Komprimiert'"), &SCountersOf::m_iHDRDynamicCompressedUsed},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Grenzpixelanzeige angesehen"), &SCountersOf::m_iBorderPixelViewed},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Tiefekarte angesehen"), &SCountersOf::m_iLuminanceMapViewed},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Web-Präsentationen erzeugt"), &SCountersOf::m_iWebAnimCreated},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Videos erzeugt"), &SCountersOf::m_iVideoCreated},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "3D-Objekte nach VRML exportiert"), &SCountersOf::m_iVrmlCreated},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Einstellungen geöffnet"), &SCountersOf::m_iOptionsOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Hilfe geöffnet"), &SCountersOf::m_iHelpOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Homepage aufgerufen"), &SCountersOf::m_iHomepageOpened},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "About Fenster angezeigt"), &SCountersOf::m_iAboutOpened},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Fenster zurückgesetzt"), &SCountersOf::m_iWindowsResetted},
        {eBREAK, nullptr, nullptr},
        {eBREAK, nullptr, nullptr},
        {eSECTION, QT_TRANSLATE_NOOP("Statistic", "Zusatzfunktionen"), nullptr},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Eingangsbilddaten zugeschnitten"), &SCountersOf::m_iOriginalImageCropOpened},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe horizontal gespiegelt"), &SCountersOf::m_iHMirrorClicked},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe vertikal gespiegelt"), &SCountersOf::m_iVMirrorClicked},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach links rotiert"), &SCountersOf::m_iRotateLeftClicked},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach rechts rotiert"), &SCountersOf::m_iRotateRightClicked},
        {eBREAK, nullptr, nullptr},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Verschiebungen nachträglich ausgerichtet"), &SCountersOf::m_iAlignScrollClicked},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Rotation nachträglich ausgerichtet"), &SCountersOf::m_iAlignRotateClicked},
        {eROW, QT_TRANSLATE_NOOP("Statistic", "Zoom nachträglich ausgerichtet"), &SCountersOf::m_iAlignZoomClicked},
    };
};

// Loading has to come before saving, or the stored numbers would be overwritten with zeros. Saving
// right away brings the file up to date with the present version values and adds keys for counters
// it did not have yet.
HDRStatistic::HDRStatistic(const QString& userFolder)
    : m_strUserFolder(userFolder)
{
    load();
    save();
}

// No last save is needed here, because count writes the file after each change.
HDRStatistic::~HDRStatistic() = default;

// Gives the names in table order, which is also the order in which they are written.
QStringList HDRStatistic::counterNames()
{
    QStringList names;
    for (const auto& entry : HDRStatisticTables::c_Counters)
        names << QString::fromLatin1(entry.name);
    return names;
}

// Looks for an exact, case-sensitive match and returns a pointer into the counters passed in, or
// null for an unknown name. It takes no lock: the caller either holds the mutex or passes a
// private copy, and the pointer is valid only as long as that object.
int* HDRStatistic::counterOf(SCounters& counters, const QString& name)
{
    for (const auto& entry : HDRStatisticTables::c_Counters)
        if (name == QLatin1String(entry.name))
            return &(counters.*entry.member);
    return nullptr;
}

void HDRStatistic::load()
{
    // The folder must end with a separator, since none is inserted; saveLocked builds the path in
    // the same way.
    const QString path = m_strUserFolder + QStringLiteral("statistic.ini");
    // A pipe, a device or an oversized file leaves the counters at zero.
    QString error;
    // The check for existence comes first, so a missing file, as on a first start, leaves the
    // error text empty and causes no message. Only a file that is present and refused is reported.
    if (!QFileInfo::exists(path) || !Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error)) {
        if (!error.isEmpty())
            std::fprintf(stderr, "%s: the counters start at zero\n", qPrintable(error));
        return;
    }
    // Opened only after the check above has passed, so a refused file is not parsed at all.
    Helper::CSettingsFile file(path);
    // Taken after the file checks, which do not touch the counters. It is released on return,
    // before the constructor calls save, which locks the same mutex again.
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const auto& entry : HDRStatisticTables::c_Counters)
    {
        const QString key = QString::fromLatin1(entry.name);
        // A counter without a key keeps the value it has, which is what happens when the file was
        // written before that counter existed.
        if (!file.contains(key))
            continue;
        // Text, or a number outside 32 bits, reads as 0.
        bool ok = false;
        // Read as 64 bits so that a too large number can be recognized instead of being cut to 32
        // bits. "12" gives 12, "abc" fails the conversion and gives 0, and "3000000000" is above
        // 2147483647 and gives 0 as well.
        const qlonglong v = file.value(key).toLongLong(&ok);
        m_Counters.*entry.member = (ok && v >= INT_MIN && v <= INT_MAX) ? int(v) : 0;
    }
}

// The entry point for callers that do not hold the mutex; the writing itself is in saveLocked.
void HDRStatistic::save()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    saveLocked();
}

// The caller must hold m_Mutex. It stays locked during the file access, so other threads that
// count or read wait until the write has ended, and the file shows one consistent state.
void HDRStatistic::saveLocked()
{
    const QString path = m_strUserFolder + QStringLiteral("statistic.ini");
    QString error;
    const bool written = Helper::SaveSettingsSafely(
        path,
        [this](QSettings& file) {
            // The lambda reads the counters without locking, because the caller's lock is still in
            // force while it runs. The title and version entries are no counters, so load passes
            // over them.
            file.setValue(QStringLiteral("Title"), QStringLiteral("This values are generated for support and debug purposes."));
            file.setValue(QStringLiteral("VERSION_FAMILY"), QStringLiteral("Tarvo Korrel"));
            file.setValue(QStringLiteral("VERSION"), c_iStatisticVersion);
            file.setValue(QStringLiteral("VERSION_MAJOR"), c_iStatisticVersionMajor);
            file.setValue(QStringLiteral("VERSION_MINOR"), c_iStatisticVersionMinor);
            file.setValue(QStringLiteral("VERSION_BUILD"), c_iStatisticVersionBuild);
            // Counters at zero are written too, so the file lists the whole table.
            for (const auto& entry : HDRStatisticTables::c_Counters)
                file.setValue(QString::fromLatin1(entry.name), m_Counters.*entry.member);
        },
        true, &error);
    // The counters stay in memory and the next save tries again; say so once.
    if (!written && !m_bWriteFailureLogged)
    {
        // Nothing here resets the flag, so a folder that stays unwritable gives one warning and
        // not one for each counted event.
        m_bWriteFailureLogged = true;
        // noquote prints the message as plain text; by default a QString is put in quotes with its
        // special characters escaped.
        qWarning().noquote() << "Usage statistics not written:" << error;
    }
}

// Three counters keep the largest value seen, and the rest add up. The lock covers the change and
// the save together, so two threads cannot lose an increment or write the file at the same time.
void HDRStatistic::count(const QString& name, int value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    int* maximum = nullptr;
    // These names are tested before the table lookup. They are in the table as well, and would
    // otherwise be found there and summed.
    if (name == QLatin1String("m_iLargestImageLoaded"))
        maximum = &m_Counters.m_iLargestImageLoaded;
    else if (name == QLatin1String("m_iSeriesHighestImageAmount"))
        maximum = &m_Counters.m_iSeriesHighestImageAmount;
    else if (name == QLatin1String("m_iHighestPPCalcTime"))
        maximum = &m_Counters.m_iHighestPPCalcTime;
    if (maximum != nullptr)
    {
        // With 12000000 stored, 24000000 replaces it, while 8000000 or an equal value returns at
        // once and saves a needless write of the file.
        if (*maximum >= value)
            return;
        *maximum = value;
    }
    else if (int* sum = counterOf(m_Counters, name))
    {
        // Added in 64 bits because an overflow of int is undefined. 2147483000 + 1000 gives
        // 2147484000, which is stored as 2147483647, so a full counter stays at its limit and does
        // not turn negative.
        const qint64 total = qint64(*sum) + qint64(value);
        *sum = int(std::clamp<qint64>(total, INT_MIN, INT_MAX));
    }
    // Reached after a new maximum or a sum, and also for an unknown name, in which case the file
    // is written with unchanged numbers.
    saveLocked();
}

// Returns 0 for an unknown name, so a misspelt name looks the same as a counter that was never
// raised.
int HDRStatistic::value(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // counterOf wants a non-const reference, which this const method cannot give for the member
    // itself. The copy also keeps the lookup from handing out a pointer to the live counters.
    SCounters copy = m_Counters;
    const int* counter = counterOf(copy, name);
    return counter != nullptr ? *counter : 0;
}

// Renders a snapshot of the counters piece by piece. The result is a reference to a member whose
// text is replaced by the next call, so a caller that wants to keep a report has to copy it.
QString& HDRStatistic::createStatisticHtml()
{
    SCounters c;
    {
        // The inner braces release the mutex after the copy. Counting can go on while the text is
        // built, the numbers on the page belong to one moment, and the mutex can be locked again
        // at the end.
        std::lock_guard<std::mutex> lock(m_Mutex);
        c = m_Counters;
    }
    // Uses the same context as the marks in the table; with another one the labels would not be
    // found and would appear in German.
    const auto page = [](const char* key) { return QCoreApplication::translate("Statistic", key); };
    QString html = QStringLiteral("<center><font size=\"5\">");
    html += QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO") + QStringLiteral(" ") +
            QCoreApplication::translate("Program", "TARVO VERSION_PRO") + QStringLiteral(" - ") +
            QStringLiteral("V6.13.04017") + QStringLiteral(" - ") + QCoreApplication::translate("Statistic", "Statistik") +
            QStringLiteral("<br/><br/>");
    html += QStringLiteral("</font><font size=\"4\">");
    for (const auto& piece : HDRStatisticTables::c_Report)
    {
        // There is no default branch, so a compiler can warn when a new kind is added to the
        // enumeration without being handled here.
        switch (piece.kind)
        {
        case HDRStatisticTables::eROW:
            // arg() is applied to ": %1" before the label is joined on, so a percent sign in a
            // translated label is not taken for a placeholder.
            html += page(piece.label) + QStringLiteral(": %1").arg(c.*piece.member) + QStringLiteral("<br/>");
            break;
        case HDRStatisticTables::eBREAK:
            html += QStringLiteral("<br/>");
            break;
        case HDRStatisticTables::eSECTION:
            html += QStringLiteral("<b>") + page(piece.label) + QStringLiteral("</b><br/>");
            break;
        case HDRStatisticTables::eAVERAGE:
            // Left out until a series was counted: nothing to divide by.
            if (c.m_iExposureSeriesLoaded > 0)
            {
                // Converted before dividing, as an integer division would drop the fraction: 37
                // files in 5 series give 7.40 and not 7.
                const float average = float(c.m_iExposureSeriesImagesLoaded) / float(c.m_iExposureSeriesLoaded);
                html += page(piece.label) + QString::asprintf("%6.2f", double(average)) + QStringLiteral("<br/>");
            }
            break;
        case HDRStatisticTables::eMEGAPIXEL:
        {
            // The counter holds single pixels, so 24160000 is shown as 24.16. Being a maximum, it
            // stands for one image and not for a sum.
            const float megapixel = float(c.m_iLargestImageLoaded) / 1000000.0f;
            html += page(piece.label) + QString::asprintf(": %6.2f", double(megapixel)) + QStringLiteral("<br/>");
            break;
        }
        case HDRStatisticTables::eSECONDS:
        {
            // The counter is in milliseconds; 1500 is shown as 1.50.
            const float seconds = float(c.m_iHighestPPCalcTime) / 1000.0f;
            html += page(piece.label) + QString::asprintf(": %.2f", double(seconds)) + QStringLiteral("<br/>");
            break;
        }
        }
    }
    html += QStringLiteral("</font></center>");
    // Locked a second time only to store the finished text, as m_strStatisticHtml is a shared
    // member too.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_strStatisticHtml = html;
    return m_strStatisticHtml;
}
