// The interface a reader of English or German can read: every source text the
// program passes through the translator has an English translation, key-like
// source texts have German ones, no control shows an object name, a key or a
// placeholder, the file dialogs' filters read in English, every tool-bar entry
// has an icon and a tool tip, and the main window is photographed in both
// languages under Xvfb.

#include "tests/gui/shell/interface_text_checks.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/shell/xvfb_run.h"

#include "engine/runtime/mp_settings.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_image_preview.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_shortcut_window.h"
#include "gui/windows/hdr_about_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QSet>
#include <QTabBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolTip>
#include <QTranslator>
#include <QWidgetAction>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TestSupport;

namespace {

// One message element of a Qt .ts file. Context, source and comment together are the key that
// Translated() looks up in a compiled catalogue; translation and finished are used by the checks
// that read translation_en.ts directly.
struct STsMessage
{
    QString context, source, comment, translation;
    // Set when the translation element carries no type attribute, so an entry marked "unfinished"
    // leaves it false even if it already holds a draft text.
    bool finished = false;
    // The message has plural forms, so a look-up needs a count and the translation field holds the
    // forms joined into one string.
    bool numerus = false;
};

// Streams through the file and adds a record when its translation element is reached, so a message
// without that element is not returned. A file that can't be opened gives an empty list and a
// malformed one gives the records read up to the error; neither is reported here, which is why the
// tests put lower bounds on what they counted.
std::vector<STsMessage> ReadTs(const QString& path)
{
    std::vector<STsMessage> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    // Carried from one message to the next: a .ts file names a context once and then lists its
    // messages, so the name holds until the next name element.
    QString context;
    STsMessage m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Start from an empty record, or a message without a comment element would inherit the
            // comment of the one before and be looked up under the wrong key.
            m = STsMessage();
            m.context = context;
            m.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            m.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            m.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Entries of these two types belong to texts that are no longer in the sources. They
            // stay in the file for reuse and need no translation, so they are left out.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            m.finished = type.isEmpty();
            // Plural messages keep their text in numerusform child elements. The default mode of
            // readElementText treats a child element as an error, which would end the loop at the
            // first plural message.
            m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            out.push_back(m);
        }
    }
    return out;
}

QString SourceDir()
{
    return QStringLiteral(TARVO_SOURCE_DIR);
}

// Builds the path of a compiled catalogue from its language code: "en" gives translation_en.qm and
// "de_DE" gives translation_de_DE.qm in the build's catalogue folder.
QString QmPath(const char* code)
{
    return QStringLiteral(TARVO_QM_DIR) + QStringLiteral("/translation_") + QLatin1String(code) + QStringLiteral(".qm");
}

// The source texts as the build's extractor finds them in the program now
// (lupdate over the source folders into a fresh file), so a text added to
// the code without a translation is caught even before the files are refreshed.
std::vector<STsMessage> ExtractedSources()
{
    // The extractor scans the whole source tree, so it runs once per process, on the first call.
    // Later calls copy the stored list.
    static const std::vector<STsMessage> extracted = [] {
        const QString lupdate = QStringLiteral(TARVO_LUPDATE);
        // Without an extractor the entries of the English file stand in for the extraction, so the
        // tests then see the source texts that file lists.
        if (lupdate.isEmpty() || !QFile::exists(lupdate))
            return ReadTs(SourceDir() + QStringLiteral("/resources/translations/translation_en.ts"));
        // Must outlive the ReadTs call below, because the folder and the extracted file in it are
        // deleted when this object goes out of scope. The file starts out new, so its entries have
        // no translations and just the key fields are of use to callers.
        QTemporaryDir dir;
        const QString ts = dir.path() + QStringLiteral("/extracted.ts");
        // The source texts are written in German, hence the source language. Line locations are
        // switched off because ReadTs does not use them.
        QStringList args{ QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                          QStringLiteral("-I"), SourceDir(), QStringLiteral("-source-language"), QStringLiteral("de_DE") };
        // The folders whose texts belong to the program. The tests folder is not in the list, so
        // literals in tests are not demanded in the catalogues; a new top-level source folder has
        // to be added here to be covered.
        for (const char* d : { "app", "engine", "foundation", "gui", "model", "pipeline" })
            args << SourceDir() + QLatin1Char('/') + QLatin1String(d);
        args << QStringLiteral("-ts") << ts;
        QProcess run;
        run.setWorkingDirectory(SourceDir());
        run.start(lupdate, args);
        // Waits up to two minutes. If no file was written, ReadTs returns an empty list and the
        // size check in the first test fails.
        run.waitForFinished(120000);
        return ReadTs(ts);
    }();
    return extracted;
}

using TextChecks::KeyPattern;

// Looks a message up as the running program would and returns an empty string when the catalogue
// has no entry for it. The byte arrays are named locals because translate() takes raw pointers
// into them.
QString Translated(const QTranslator& translator, const STsMessage& m)
{
    const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8(), comment = m.comment.toUtf8();
    // A null comment means the text has no disambiguation. The count 2 selects the plural form of
    // a plural message, while -1 tells the translator that there is no count.
    return translator.translate(context.constData(), source.constData(),
                                m.comment.isEmpty() ? nullptr : comment.constData(), m.numerus ? 2 : -1);
}

// Label for failure messages, such as "CExposureSeries: Warnung", with the comment added in square
// brackets when there is one.
QString Describe(const STsMessage& m)
{
    return m.context + QStringLiteral(": ") + m.source + (m.comment.isEmpty() ? QString() : QStringLiteral(" [") + m.comment + QLatin1Char(']'));
}

} // namespace

// ---- translation files ----------------------------------------------------------------

TEST(TranslationFiles, EveryExtractedSourceTextHasAFinishedEnglishTranslation)
{
    const std::vector<STsMessage> extracted = ExtractedSources();
    ASSERT_GT(extracted.size(), 1000u);   // the extractor ran over the whole program
    QTranslator english;
    ASSERT_TRUE(english.load(QmPath("en")));
    QStringList missing;
    // Looks every extracted text up in the compiled catalogue, which shows whether a reader of
    // English would get a translation at run time.
    for (const STsMessage& m : extracted)
        if (Translated(english, m).isEmpty())
            missing << Describe(m);
    // The second pass reads the .ts file itself, because an entry marked unfinished can hold a
    // draft text and so pass the look-up above.
    for (const STsMessage& m : ReadTs(SourceDir() + QStringLiteral("/resources/translations/translation_en.ts")))
        if (!m.finished || m.translation.isEmpty())
            missing << QStringLiteral("unfinished: ") + Describe(m);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " without English:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(TranslationFiles, KeyLikeSourceTextsReadAsGermanInTheGermanFile)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QmPath("de_DE")));
    QStringList keys;
    int checked = 0;
    for (const STsMessage& m : ExtractedSources()) {
        // Ordinary source texts are German already and read well without an entry in the German
        // file. Those that match the key pattern would show the bare key, so they are the ones
        // that need a German text.
        if (!KeyPattern().match(m.source).hasMatch())
            continue;
        ++checked;
        const QString text = Translated(german, m);
        // A translation that still matches the key pattern counts as a fault too, since copying
        // the key into the German file would not help the reader.
        if (text.isEmpty() || KeyPattern().match(text).hasMatch())
            keys << Describe(m) + QStringLiteral(" -> ") + text;
    }
    // A lower bound, so that an empty extraction or a pattern that matches nothing can't pass by
    // checking nothing.
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(keys.isEmpty()) << keys.size() << " shown as keys to German readers:\n"
                                << keys.join(QLatin1Char('\n')).toStdString();
}

// A text handed to a helper that translates it at run time reaches the
// translator only where the extractor saw it in the helper's context: every
// literal given to such a helper (a function, a lambda, a constructor, a list
// of button texts or a helper calling another one, as translated_literals.py
// finds them) is extracted in that context and has an English translation.
TEST(TranslationFiles, TextsGivenToTranslatingHelpersHaveEnglish)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    QProcess scan;
    scan.start(python, { SourceDir() + QStringLiteral("/tests/gui/shell/translated_literals.py"), SourceDir() });
    ASSERT_TRUE(scan.waitForFinished(120000));
    ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    QTranslator english;
    ASSERT_TRUE(english.load(QmPath("en")));
    // Keyed by context and source without the comment, because the script's output lines carry no
    // comment to compare.
    QSet<QString> extracted;
    for (const STsMessage& m : ExtractedSources())
        extracted.insert(m.context + QLatin1Char(':') + m.source);
    QStringList missing;
    QSet<QString> found;
    // Each output line has three fields separated by tabs: the context, the source text and the
    // place that is put in front of a failure message.
    for (const QString& line : QString::fromUtf8(scan.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        STsMessage m;
        m.context = parts[0];
        // A line break inside a text arrives as a backslash and an "n", so that one text stays on
        // one output line. It is turned back here, or the text would match neither the extracted
        // set nor the catalogue.
        m.source = QString(parts[1]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        const QString key = m.context + QLatin1Char(':') + m.source;
        found.insert(key);
        // The two failures need different repairs, so they are told apart: a text the extractor
        // did not see in this context has no entry to translate, while the other kind has an entry
        // that lacks its English.
        if (!extracted.contains(key))
            missing << parts[2] + QStringLiteral(": not extracted: ") + Describe(m);
        else if (Translated(english, m).isEmpty())
            missing << parts[2] + QStringLiteral(": ") + Describe(m);
    }
    // Counts distinct pairs of context and text, as found is a set; the same literal given to a
    // helper twice adds one.
    EXPECT_GT(found.size(), 150);
    // Texts from each kind of helper: a function, a lambda of one and of
    // several parameters, a constructor and its list of buttons.
    for (const char* text : { "FileGuard:ist ein Ordner", "CExposureSeries:Warnung",
                              "CExposureSeries:Welches Verfahren soll verwendet werden?",
                              "CExposureSeries:Bildformat wählen", "CExposureSeries:Jedes Bild" })
        EXPECT_TRUE(found.contains(QString::fromUtf8(text))) << text << " not found in the sources";
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " German in English:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

// The operator catalogues' names and control texts reach the screen through
// the translator in each catalogue's own context.
TEST(TranslationFiles, CatalogueTextsHaveEnglishAndGermanTexts)
{
    struct SCatalogue
    {
        // Path below the source folder. The context beside it is the bare file name, which takes
        // the place of a class name in look-ups for catalogue texts.
        const char* file;
        const char* context;
    };
    const SCatalogue catalogues[] = { { "/gui/docks/operators/HDROperators.xml", "HDROperators.xml" },
                                      { "/resources/operators/PPOperators.xml", "PPOperators.xml" } };
    QTranslator english, german;
    ASSERT_TRUE(english.load(QmPath("en")));
    ASSERT_TRUE(german.load(QmPath("de_DE")));
    for (const SCatalogue& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.context);
        QFile file(SourceDir() + QLatin1String(catalogue.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Operators show their name; every control its name, end labels and tip.
        QSet<QString> texts;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() == QLatin1String("operators"))
                continue;
            // The root element is skipped above, so whatever is not an operator element counts as
            // a control of one.
            const bool control = xml.name() != QLatin1String("operator");
            // An operator contributes its name alone, while a control contributes all four
            // attributes. An operator with name "A" and tooltip "B" adds just "A"; a control with
            // the same attributes adds both. Blank attributes are ignored, and the set drops
            // repeated texts.
            for (const char* key : { "name", "low", "high", "tooltip" })
                if (control || qstrcmp(key, "name") == 0)
                    if (const QString t = xml.attributes().value(QLatin1String(key)).toString(); !t.trimmed().isEmpty())
                        texts.insert(t);
        }
        // The reader also stops at a syntax error, so without this check a broken catalogue would
        // pass with the texts read up to that point.
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        ASSERT_GT(texts.size(), 20);
        QStringList faults;
        for (const QString& t : texts) {
            const QByteArray key = t.toUtf8();
            const QString en = english.translate(catalogue.context, key.constData());
            const QString de = german.translate(catalogue.context, key.constData());
            // English is required for every text, since the sources are German or keys. The German
            // check below applies to key-like texts alone, because a German source can be shown as
            // it stands.
            if (en.isEmpty() || KeyPattern().match(en).hasMatch())
                faults << t + QStringLiteral(" -> English \"") + en + QLatin1Char('"');
            if (KeyPattern().match(t).hasMatch() && (de.isEmpty() || KeyPattern().match(de).hasMatch()))
                faults << t + QStringLiteral(" -> German \"") + de + QLatin1Char('"');
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// ---- the main window's visible texts ----------------------------------------------------

namespace {

// Builds the main window with one language installed.
class CTranslatedWindow
{
public:
    // The order matters. The application folder and the translator are in place before the window
    // is built, because texts set during construction are translated at that moment. EXPECT is
    // used since gtest's ASSERT macros contain a return statement that a constructor can't hold.
    explicit CTranslatedWindow(const char* code)
    {
        MP_InitSettings(1, 1920, 1080);
        // The build folder holds "settings/shortcuts.ini" and "translations/".
        Helper::SetAppFolderOverride(QFileInfo(QStringLiteral(TARVO_QM_DIR)).path());
        EXPECT_TRUE(m_Translator.load(QmPath(code)));
        QCoreApplication::installTranslator(&m_Translator);
        m_pWindow = BuildQuietWindow();
    }
    // The window goes first, while its translator is still installed, so it doesn't have to react
    // to the language change that removing a translator sends out. Undoing the translator and the
    // folder override lets the next test start clean of both.
    ~CTranslatedWindow()
    {
        m_pWindow.reset();
        QCoreApplication::removeTranslator(&m_Translator);
        Helper::SetAppFolderOverride(QString());
    }
    HDRMainWindow* window() const { return m_pWindow.get(); }

private:
    // Declared first, so it exists before the constructor body builds the window and is destroyed
    // after the other two members.
    CMainWindowHome m_Home;
    QTranslator m_Translator;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

using TextChecks::Plain;

// A text as the user would see it, with the place it was found. Faults() uses both together to
// drop repeats and to name the control in its message.
struct SShownText
{
    QString where, text;
};

// Adds the texts an action can show. Separators are skipped because they have none to read. Empty
// texts may be added; Faults() ignores them.
void AddAction(std::vector<SShownText>& out, const QString& where, const QAction* a)
{
    if (a->isSeparator())
        return;
    out.push_back({ where + QStringLiteral(" action"), Plain(a->text()) });
    out.push_back({ where + QStringLiteral(" action tip"), Plain(a->toolTip()) });
    if (a->menu())
        out.push_back({ where + QStringLiteral(" menu"), Plain(a->menu()->title()) });
}

// Every text a control of the program shows, tool tips included.
std::vector<SShownText> ShownTexts()
{
    // Walks all live widgets, including hidden ones, so dialogs and option pages are covered
    // without being opened. The window under test must exist while this runs.
    std::vector<SShownText> out;
    for (QWidget* w : QApplication::allWidgets()) {
        QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        // The nearest named ancestor tells where an unnamed control sits.
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
                where += QStringLiteral(" in ") + p->objectName();
                break;
            }
        // Other widgets may have a window title set as well, but it isn't displayed, so it isn't
        // collected.
        if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            out.push_back({ where + QStringLiteral(" title"), Plain(w->windowTitle()) });
        out.push_back({ where + QStringLiteral(" tip"), Plain(w->toolTip()) });
        if (auto* l = qobject_cast<QLabel*>(w))
            out.push_back({ where, Plain(l->text()) });
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out.push_back({ where, Plain(b->text()) });
        if (auto* g = qobject_cast<QGroupBox*>(w))
            out.push_back({ where, Plain(g->title()) });
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out.push_back({ where + QStringLiteral(" placeholder"), Plain(e->placeholderText()) });
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out.push_back({ where + QStringLiteral(" item"), Plain(c->itemText(i)) });
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i)
                out.push_back({ where + QStringLiteral(" tab"), Plain(t->tabText(i)) });
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                out.push_back({ where + QStringLiteral(" item"), Plain(list->item(i)->text()) });
        if (auto* m = qobject_cast<QMenu*>(w))
            out.push_back({ where + QStringLiteral(" menu"), Plain(m->title()) });
        // The first loop covers actions added to the widget, the second those it owns as direct
        // children. An action in both lists is recorded twice with the same place, and Faults()
        // drops the repeat.
        for (const QAction* a : w->actions())
            AddAction(out, where, a);
        for (const QAction* a : w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            AddAction(out, where, a);
    }
    return out;
}

// Collects the names of all widgets and of the objects below them, including actions and layouts.
// A caption equal to any of them is reported, even when the name belongs to a different object.
QSet<QString> ObjectNames()
{
    QSet<QString> names;
    for (QWidget* w : QApplication::allWidgets()) {
        names.insert(w->objectName());
        for (const QObject* o : w->findChildren<QObject*>())
            names.insert(o->objectName());
    }
    names.remove(QString());
    return names;
}

// Returns one line per faulty text. The hash maps a German source to its English. With "Ebene"
// mapped to "Layer", a control showing "Ebene" is reported as left in German, provided it is
// neither an object name nor a key and no source has "Ebene" as its English. An empty hash turns
// this last check off.
QStringList Faults(const std::vector<SShownText>& texts, const QHash<QString, QString>& untranslated)
{
    const QSet<QString> names = ObjectNames();
    // A shown text that is the English of some source is no German left over,
    // even when a key elsewhere has the same spelling ("Program").
    const QStringList englishList = untranslated.values();
    const QSet<QString> english(englishList.begin(), englishList.end());
    QStringList faults;
    QSet<QString> seen;
    for (const SShownText& t : texts) {
        if (t.text.isEmpty() || seen.contains(t.where + t.text))
            continue;
        seen.insert(t.where + t.text);
        // Holds the first reason that applies, in the order object name, key, left in German, so a
        // text is reported once per place.
        QString why;
        if (names.contains(t.text))
            why = QStringLiteral("object name");
        // "-> " starts a file-name preview, whose "_" joins the name's parts.
        else if (KeyPattern().match(t.text).hasMatch() && !t.text.contains(QLatin1Char('/')) &&
                 !t.text.startsWith(QLatin1String("-> ")))
            why = QStringLiteral("key");
        else if (untranslated.contains(t.text) && !english.contains(t.text) &&
                 t.text.compare(untranslated.value(t.text), Qt::CaseInsensitive) != 0)  // an English word as a key
            why = QStringLiteral("left in German, English: ") + untranslated.value(t.text);
        if (!why.isEmpty())
            faults << t.where + QStringLiteral(": \"") + t.text + QStringLiteral("\" (") + why + QLatin1Char(')');
    }
    return faults;
}

} // namespace

TEST(InterfaceTexts, NoControlShowsAnObjectNameOrAKeyInEnglish)
{
    // German source texts whose English differs: shown as they are, they were not translated.
    QHash<QString, QString> german;
    // Plural entries are left out because their joined forms match no displayed text. Sources of
    // up to three characters are skipped, so "Rot" is not checked but "Blau" is. A source found in
    // several contexts keeps the English of its last entry.
    for (const STsMessage& m : ReadTs(SourceDir() + QStringLiteral("/resources/translations/translation_en.ts")))
        if (!m.numerus && m.finished && m.translation != m.source && m.source.size() > 3)
            german.insert(m.source, m.translation);
    // Has to stay alive until Faults() has returned, since both the text walk and the collection
    // of object names look at live widgets.
    CTranslatedWindow english("en");
    const std::vector<SShownText> texts = ShownTexts();
    // Guards against a walk that found next to nothing and would therefore report no faults.
    ASSERT_GT(texts.size(), 500u);
    const QStringList faults = Faults(texts, german);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(InterfaceTexts, NoControlShowsAnObjectNameOrAKeyInGerman)
{
    CTranslatedWindow german("de_DE");
    const std::vector<SShownText> texts = ShownTexts();
    ASSERT_GT(texts.size(), 500u);
    // German texts are what this window should show, so no map is passed and just object names and
    // keys count as faults.
    const QStringList faults = Faults(texts, {});
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}


// Texts a reader of English met in the windows: both quality sliders say
// "Quality", the about window's version line ends without a separator, the
// shortcut overview names Ctrl+N as the menu does, and the preview size box
// of the options is as wide as its text.
TEST(InterfaceTexts, EnglishOptionsAboutAndShortcutTextsRead)
{
    CTranslatedWindow english("en");
    HDRMainWindow* w = english.window();
    HDROptionsWindow* options = w->m_pOptionsWindow;
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->m_pFFjpgQualitySlider->title(), QStringLiteral("Quality"));
    EXPECT_EQ(options->m_pFFwebpQualitySlider->title(), QStringLiteral("Quality"));

    ASSERT_NE(w->m_pAboutWindow, nullptr);
    const QList<QTextBrowser*> views = w->m_pAboutWindow->findChildren<QTextBrowser*>();
    ASSERT_FALSE(views.isEmpty());
    const QString heading = views.first()->document()->firstBlock().text();
    // The version is pinned as the end of the heading, so any trailing separator fails. Changing
    // the version shown in the about window means changing it here too.
    EXPECT_TRUE(heading.endsWith(QStringLiteral("V6.13.04017"))) << heading.toStdString();

    ASSERT_NE(w->m_pShortcutWindow, nullptr);
    // The menu text is pinned once and then searched for in the shortcut page, so the two can't
    // drift apart unnoticed.
    const QString menuText = w->newProjectAct->text();
    EXPECT_EQ(menuText, QStringLiteral("Start page"));
    const QString& page = w->m_pShortcutWindow->m_strHtml;
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=5>") + menuText + QStringLiteral("</font>")));
    EXPECT_FALSE(page.contains(QStringLiteral("New project")));

    // The width is settled once the window has been shown, styled and laid out. Comparing it
    // before the events are processed would measure a size the user does not see.
    options->show();
    options->ensurePolished();
    QDoubleSpinBox* preview = options->m_pPreviewMegapixelSpinBox;
    preview->ensurePolished();
    QApplication::processEvents();
    EXPECT_GE(preview->width(), preview->sizeHint().width());
    options->hide();
}

TEST(FileDialogs, EnglishFiltersOfferImageTypesAndNameTheBitDepth)
{
    CTranslatedWindow english("en");
    // Qt separates the entries of a file dialog filter with two semicolons.
    const QStringList images = english.window()->m_strImageFileFilter.split(QStringLiteral(";;"));
    ASSERT_GT(images.size(), 5);
    EXPECT_TRUE(images.at(0).startsWith(QStringLiteral("All supported images (*.jpeg"))) << images.at(0).toStdString();
    EXPECT_EQ(images.at(1), QStringLiteral("All files (*.*)"));
    for (const char* type : { "TIFF (", "JPEG (", "PNG (", "Camera RAW (" })
        EXPECT_EQ(images.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(type)))).size(), 1)
            << type;
    const QStringList saves = english.window()->m_strSaveFileFilter.split(QStringLiteral(";;"));
    ASSERT_EQ(saves.size(), 11);
    for (const QString& entry : saves)
        EXPECT_TRUE(entry.contains(QRegularExpression(QStringLiteral("(8|16|32)-bit( float)? \\(\\*\\.")))) << entry.toStdString();
    EXPECT_EQ(saves.at(0), QStringLiteral("TIFF 8-bit (*.tif)"));
    EXPECT_EQ(saves.at(3), QStringLiteral("TIFF 16-bit (*.tiff)"));
    // Each of the eleven format numbers, 0 to 10, must yield a text that is literally among the
    // offered entries. The order is not compared.
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(saves.contains(HDRMainWindow::saveFormatFilter(i))) << i;
}

// ---- tool bars ----------------------------------------------------------------------

namespace {

// Checks the entries of one tool bar; set is the label used in failure messages. Plain actions are
// judged by their own tip and icon, widget actions by those of the button they put in the bar.
void ExpectToolBarReadable(QToolBar* bar, const char* set)
{
    int entries = 0;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            continue;
        // Counted before the skip below, so combo boxes and sliders add to the minimum tested at
        // the end.
        ++entries;
        if (auto* wa = qobject_cast<QWidgetAction*>(a); wa && bar->widgetForAction(a) &&
                                                     !qobject_cast<QAbstractButton*>(bar->widgetForAction(a)))
            continue;   // a combo box or slider: checked by the text walk
        QWidget* shown = bar->widgetForAction(a);
        const QString tip = qobject_cast<QWidgetAction*>(a) && shown ? shown->toolTip() : a->toolTip();
        // The cast needs no check because widget actions with something other than a button in the
        // bar were skipped above.
        const QIcon icon = qobject_cast<QWidgetAction*>(a) && shown ? static_cast<QAbstractButton*>(shown)->icon() : a->icon();
        EXPECT_FALSE(Plain(tip).isEmpty()) << set << ": " << a->text().toStdString();
        EXPECT_FALSE(icon.isNull()) << set << ": " << a->text().toStdString();
        // The icon fills its button, not a small dot in it, and has a picture that large.
        auto* button = qobject_cast<QWidgetAction*>(a) && shown ? static_cast<QAbstractButton*>(shown) : nullptr;
        // For a plain action both values come from the bar's icon size, so the first size check
        // has an effect on embedded buttons alone.
        const QSize drawn = button ? button->iconSize() : bar->iconSize();
        const int room = button ? button->height() : bar->iconSize().height();
        const QString what = QLatin1String(set) + QStringLiteral(": ") + Plain(tip);
        // The icon must take at least half the button's height: a button 30 pixels high needs 15.
        EXPECT_GE(drawn.height() * 2, room) << what.toStdString();
        // The picture itself must reach three quarters of the drawn size, because actualSize()
        // returns a smaller size when the icon has no picture that large. At 24 pixels a picture
        // of 18 just passes, as 18 * 4 equals 24 * 3.
        EXPECT_GE(icon.actualSize(drawn).height() * 4, drawn.height() * 3) << what.toStdString();
        if (!a->shortcut().isEmpty()) {
            EXPECT_TRUE(tip.contains(a->shortcut().toString(QKeySequence::NativeText)))
                << set << ": " << tip.toStdString();
        }
    }
    EXPECT_GT(entries, 3) << set;
}

} // namespace

TEST(ToolBars, EveryEntryHasAnIconAndATipWithItsShortcut)
{
    CTranslatedWindow english("en");
    HDRMainWindow* w = english.window();
    ExpectToolBarReadable(w->toolBar, "start set");
    ExpectToolBarReadable(w->toolBarImage, "image functions");
    // The same bar is filled anew for an open project, so it is checked a second time with its
    // other set of entries.
    w->rebuildToolBar(true);
    ExpectToolBarReadable(w->toolBar, "project set");
    // The tip reads "text (shortcut)".
    ASSERT_FALSE(w->saveResultImageAct->shortcut().isEmpty());
    EXPECT_EQ(w->saveResultImageAct->toolTip(),
              QStringLiteral("Save result image (") +
                  w->saveResultImageAct->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
}

TEST(ToolBars, ZoomControlsNameTheirShortcuts)
{
    CTranslatedWindow english("en");
    HDRMainWindow* w = english.window();
    // The expected keys are read from the live shortcuts, not written down here, so the test holds
    // for whichever keys are configured. These are separate QShortcut objects, which the action
    // shortcut check in ExpectToolBarReadable does not see.
    const auto keys = [](const QShortcut* s) { return s->key().toString(QKeySequence::NativeText); };
    for (const QShortcut* s : { w->zoomActualSizeShortcut, w->zoomFitToScreenShortcut, w->zoomInShortcut, w->zoomOutShortcut }) {
        ASSERT_NE(s, nullptr);
        ASSERT_FALSE(keys(s).isEmpty());
    }
    // Returns the tip of the first button whose tip begins with the text. If none does, the empty
    // result fails the comparison.
    const auto buttonTip = [&](const QString& text) {
        for (QAction* a : w->toolBarImage->actions())
            if (auto* b = qobject_cast<QAbstractButton*>(w->toolBarImage->widgetForAction(a)))
                if (Plain(b->toolTip()).startsWith(text))
                    return Plain(b->toolTip());
        return QString();
    };
    EXPECT_EQ(buttonTip(QStringLiteral("Actual size")),
              QStringLiteral("Actual size (") + keys(w->zoomActualSizeShortcut) + QLatin1Char(')'));
    EXPECT_EQ(buttonTip(QStringLiteral("Fit to")),
              QStringLiteral("Fit to window (") + keys(w->zoomFitToScreenShortcut) + QLatin1Char(')'));
    // One slider serves both directions, so its tip has to name the keys for zooming in and out.
    const QString slider = Plain(w->m_pImagePreview->zoomSlider()->toolTip());
    EXPECT_TRUE(slider.contains(keys(w->zoomInShortcut)) && slider.contains(keys(w->zoomOutShortcut))) << slider.toStdString();
}

TEST(ToolBars, TipsShowOnlyWhileToolTipsAreSwitchedOn)
{
    CTranslatedWindow english("en");
    HDRMainWindow* w = english.window();
    w->rebuildToolBar(true);
    w->show();
    QWidget* button = w->toolBar->widgetForAction(w->historyShowAct);
    ASSERT_NE(button, nullptr);
    // Sends the help event straight to the button and reads the result right after, without moving
    // the mouse. Gives the tip's text, or an empty string if none came up. The old tip has to be
    // gone first, or it would be taken for a new one.
    const auto hover = [&] {
        // A hidden tip stays up for a moment before it closes.
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setChecked(true);
    EXPECT_EQ(hover(), w->historyShowAct->toolTip());
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setChecked(false);
    EXPECT_EQ(hover(), QString());
    // Switches the tips back on, so that the state left behind is the one the test began its
    // checks with.
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setChecked(true);
    QToolTip::hideText();
}

// Every icon a control asks the theme for by name has its picture: the names
// given to the theme look-up, to a parameter named for an icon, held in the
// icon field of a table or a column of an array, or formatted with a number
// ("Farbtonung%1" over its loop), as theme_names.py finds them in the sources.
TEST(Icons, EveryThemeNameInTheSourcesHasAPicture)
{
    CTranslatedWindow english("en");   // the window's libraries bring their pictures
    QSet<QString> pictures;
    // Gathers the base names of the PNG files in both resource folders and their subfolders, so
    // "saveProject.png" in any of them provides "saveProject". The comparison below is
    // case-sensitive.
    for (const QString& root : { QStringLiteral(":/icons/silk"), QStringLiteral(":/widgets/icons") })
        for (QDirIterator it(root, { QStringLiteral("*.png") }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            pictures.insert(QFileInfo(it.next()).completeBaseName());
    ASSERT_GT(pictures.size(), 500);

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 draws the icons and lists their names";
    QProcess scan;
    scan.start(python, { SourceDir() + QStringLiteral("/tests/gui/shell/theme_names.py"), SourceDir() });
    ASSERT_TRUE(scan.waitForFinished(120000));
    ASSERT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    QStringList missing;
    QSet<QString> names;
    for (const QString& line : QString::fromUtf8(scan.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line holds the name, a tab and the place it is used, which is put in front of a
        // missing name in the report.
        const QString name = line.section(QLatin1Char('\t'), 0, 0), file = line.section(QLatin1Char('\t'), 1);
        names.insert(name);
        if (!pictures.contains(name))
            missing << file + QStringLiteral(": ") + name;
    }
    EXPECT_GT(names.size(), 700);
    // Names from each kind of place: a look-up, an icon parameter, a struct
    // table, an array column, a formatted number and a choice of two.
    for (const char* name : { "saveProject", "FarbfilterToDefault", "FilterList_Importance3", "VD_mat08_document",
                              "Farbtonung8", "GrainMask4", "Gradient88", "RenameExternalEditorNo", "CM_CloseLayer",
                              "StackImages" })
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " not found in the sources";
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " without a picture:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

// ---- screenshots --------------------------------------------------------------------

namespace {

// Tells the nested run on a real X server from the ordinary run. The two screenshot tests use it
// in opposite ways, so one of them skips on either platform.
bool ScreenshotsOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

TEST(InterfaceScreenshots, RunUnderXvfb)
{
    if (ScreenshotsOnX11())
        GTEST_SKIP() << "this is the run under Xvfb";
    // The expected text counts one passed test. A skipped test does not count as passed, and a
    // second test in that suite would alter the number, so this line has to change with it.
    RunUnderXvfb(QStringLiteral("1920x1080x24"), QStringLiteral("InterfaceScreenshotsX11.*"),
                 QStringLiteral("[  PASSED  ] 1 test"), 180000);
    for (const char* code : { "en", "de_DE" }) {
        const QImage shot(QStringLiteral(TARVO_ARTIFACT_DIR) + QStringLiteral("/mainwindow_") + QLatin1String(code) +
                          QStringLiteral(".png"));
        // Also fails when the file is missing or unreadable, because a null image has the size 0
        // by 0. The size has to agree with the screen requested above.
        EXPECT_EQ(shot.size(), QSize(1920, 1080)) << code;
    }
}

TEST(InterfaceScreenshotsX11, MainWindowInEnglishAndGerman)
{
    if (!ScreenshotsOnX11())
        GTEST_SKIP() << "runs under Xvfb only";
    QDir().mkpath(QStringLiteral(TARVO_ARTIFACT_DIR));
    for (const char* code : { "en", "de_DE" }) {
        // Lives for one pass of the loop, so the English window and its translator are gone before
        // the German ones are set up.
        CTranslatedWindow shown(code);
        HDRMainWindow* w = shown.window();
        w->setGeometry(0, 0, 1920, 1080);
        w->show();
        // An exposed window may still have layout and painting pending; the short wait after it
        // lets the event loop finish them before the picture is taken.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTest::qWait(300);
        // Window id 0 grabs the whole screen, which the window was sized to fill.
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        // RunUnderXvfb builds the same path to open the picture, so the folder and name must be
        // changed in both places.
        const QString path = QStringLiteral(TARVO_ARTIFACT_DIR) + QStringLiteral("/mainwindow_") + QLatin1String(code) +
                             QStringLiteral(".png");
        ASSERT_TRUE(shot.save(path)) << path.toStdString();
    }
}
