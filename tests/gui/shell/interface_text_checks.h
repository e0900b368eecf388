#pragma once
// What a reader must never see on a control: a translation key, markup shown
// as text, a text cut off by its control, a German text in the English
// interface; and an icon-only button without icon or tip. One window at a
// time, every shown control of it, each fault named by window and control.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace TextChecks {

// Source texts that are keys rather than words: named after a control or a
// member, or a tool tip's key.
inline const QRegularExpression& KeyPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "^(tooltip|Tooltip) |(^|\\s)m_p[A-Z]|[a-z](Button|Window|Groupbox|GroupBox|ComboBox|Combobox|Slider)\\b"
        "|\\s(Button|Window|Groupbox|GroupBox|Slider|Combobox|Checkbox)$|^RAWPreset |^eSpl|^HDR WeightPreset |"
        "^DeGhostGradient |^VD (Preset|Type)|^Colorspace |_"));
    return re;
}

// Markup a control shows as it is (buttons, lists, menus, titles never render it).
inline const QRegularExpression& MarkupPattern()
{
    static const QRegularExpression re(QStringLiteral("<\\s*/?\\s*(h[1-6]|p|b|i|u|br|font|span|div|html|body|center|a|img)\\b[^>]*>|&nbsp;|&lt;|&gt;"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Words and letters only German has (names of files or people aside).
inline const QRegularExpression& GermanPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "[äöüÄÖÜß]|\\b(und|oder|nicht|wird|werden|wurde|der|die|das|ist|mit|für|kein|keine|bitte|Bitte|Bild|Bilder|"
        "Datei|Dateien|Einstellungen|Einstellung|laden|speichern|Speichern|Laden|berechne|Berechne|erzeuge|Erzeuge|"
        "Belichtung|Belichtungsreihe|Ergebnis|Ergebnisbild|Fenster|Abbrechen|Schließen|Voreinstellung|Voreinstellungen|"
        "Zurücksetzen|Ausrichtung|Helligkeit|Schärfe|Farbe|Farben|Qualität|schnell|groß|klein|hoch|Auswahl|aktiv|Aktiv)\\b"));
    return re;
}

// A rich text as the reader sees it; mnemonic marks dropped.
inline QString Plain(const QString& text)
{
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    plain.remove(QLatin1Char('&'));
    return plain.trimmed();
}

// German source texts whose English differs, from a translation source file.
inline QHash<QString, QString> GermanSources(const QString& tsPath)
{
    QHash<QString, QString> out;
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (type.isEmpty() && !text.isEmpty() && text != source && source.size() > 3)
                out.insert(Plain(source), text);
        }
    }
    return out;
}

struct SFault
{
    QString window, widget, text, why;
    QString Describe() const
    {
        return window + QStringLiteral(" / ") + widget + QStringLiteral(": \"") + text + QStringLiteral("\" (") + why +
               QLatin1Char(')');
    }
};

class CWindowWalk
{
public:
    explicit CWindowWalk(QHash<QString, QString> german) : m_German(std::move(german))
    {
        // An English text that happens to be a German source ("Name") is no left-over.
        for (const QString& english : std::as_const(m_German))
            m_English.insert(Plain(english));
    }

    // Every shown control of the window; the faults found are added to Faults().
    int Walk(const QString& windowName, QWidget* window)
    {
        m_strWindow = windowName;
        int checked = 0;
        QList<QWidget*> all = window->findChildren<QWidget*>();
        all.prepend(window);
        for (QWidget* w : all) {
            if (!w->isVisible() || IsQtInternal(w))
                continue;
            ++checked;
            const QString where = Name(w);
            if (w->isWindow() || qobject_cast<QDockWidget*>(w))
                Words(where + QStringLiteral(" title"), w->windowTitle(), true);
            Words(where + QStringLiteral(" tip"), Plain(w->toolTip()), false);
            if (auto* l = qobject_cast<QLabel*>(w))
                Label(where, l);
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                Button(where, b);
            if (auto* g = qobject_cast<QGroupBox*>(w))
                Words(where + QStringLiteral(" title"), g->title(), true);
            if (auto* e = qobject_cast<QLineEdit*>(w))
                Words(where + QStringLiteral(" placeholder"), e->placeholderText(), true);
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < c->count(); ++i)
                    Words(where + QStringLiteral(" item"), c->itemText(i), true);
                // A folder's path is as long as the folder lies deep.
                if (!c->isEditable() && !c->currentText().startsWith(QLatin1Char('/')))
                    Fits(where, c->currentText(), c->fontMetrics(), c->width() - 18, c->height());
            }
            if (auto* t = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i)
                    Words(where + QStringLiteral(" tab"), t->tabText(i), true);
            if (auto* list = qobject_cast<QListWidget*>(w))
                for (int i = 0; i < list->count(); ++i)
                    Words(where + QStringLiteral(" item"), list->item(i)->text(), true);
            if (auto* bar = qobject_cast<QMenuBar*>(w))
                for (QAction* a : bar->actions())
                    Menu(where, a);
            if (auto* bar = qobject_cast<QToolBar*>(w))
                for (QAction* a : bar->actions())
                    Words(where + QStringLiteral(" action"), a->text(), true);
        }
        return checked;
    }

    // One text the reader met outside the controls walked (a progress
    // window's title), checked as a control's text is.
    void Text(const QString& windowName, const QString& where, const QString& text)
    {
        m_strWindow = windowName;
        Words(where, text, true);
    }

    const QList<SFault>& Faults() const { return m_Faults; }

private:
    static bool IsQtInternal(const QWidget* w)
    {
        for (const QWidget* p = w; p; p = p->parentWidget()) {
            // A scroll area's viewport and a tab widget's page stack hold the program's controls.
            if (p->objectName().startsWith(QLatin1String("qt_")) && (p == w || !IsContentHolder(p)))
                return true;
            if (p != w && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QTabBar*>(p)))
                return true;   // the combo box's view, the tab bar's scroll buttons
        }
        return false;
    }

    static bool IsContentHolder(const QWidget* w)
    {
        return w->objectName() == QLatin1String("qt_scrollarea_viewport") ||
               w->objectName() == QLatin1String("qt_tabwidget_stackedwidget");
    }

    static QString Name(const QWidget* w)
    {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += QLatin1Char(' ') + w->objectName();
        // The nearest named ancestor tells where an unnamed control sits.
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
                name += QStringLiteral(" in ") + p->objectName();
                break;
            }
        return name;
    }

    void Add(const QString& where, const QString& text, const QString& why) { m_Faults.append({ m_strWindow, where, text, why }); }

    // A text as the control shows it: raw says whether markup stays visible.
    void Words(const QString& where, const QString& shown, bool raw)
    {
        const QString text = raw ? shown.trimmed() : shown;
        if (text.isEmpty())
            return;
        if (raw && MarkupPattern().match(text).hasMatch()) {
            Add(where, text, QStringLiteral("markup"));
            return;
        }
        const QString plain = raw ? Plain(text) : text;
        // "-> " starts a file-name preview, whose "_" joins the name's parts; paths keep theirs.
        if (KeyPattern().match(plain).hasMatch() && !plain.contains(QLatin1Char('/')) && !plain.contains(QLatin1Char('.')) &&
            !plain.startsWith(QLatin1String("-> ")))
            Add(where, plain, QStringLiteral("key"));
        else if (m_German.contains(plain) && !m_English.contains(plain) &&
                 plain.compare(m_German.value(plain), Qt::CaseInsensitive) != 0)
            Add(where, plain, QStringLiteral("German, English: ") + m_German.value(plain));
        else if (GermanPattern().match(plain).hasMatch() && !m_English.contains(plain))
            Add(where, plain, QStringLiteral("German"));
    }

    // A one-line text that needs more room than its control gives it.
    void Fits(const QString& where, const QString& text, const QFontMetrics& fm, int width, int height)
    {
        if (text.trimmed().isEmpty() || text.contains(QLatin1Char('\n')) || text.endsWith(QChar(0x2026)))
            return;
        if (fm.horizontalAdvance(text) > width + 1)
            Add(where, text, QStringLiteral("clipped: needs %1 px, has %2").arg(fm.horizontalAdvance(text)).arg(width));
        else if (fm.ascent() + fm.descent() > height + 2)
            Add(where, text, QStringLiteral("clipped: %1 px high, has %2").arg(fm.ascent() + fm.descent()).arg(height));
    }

    void Label(const QString& where, QLabel* l)
    {
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        Words(where, rich ? Plain(l->text()) : l->text(), !rich);
        if (!rich && !l->wordWrap() && l->pixmap().isNull())
            Fits(where, l->text().remove(QLatin1Char('&')), l->fontMetrics(),
                 l->contentsRect().width() - 2 * std::max(l->margin(), 0) - std::max(l->indent(), 0),
                 l->contentsRect().height());
    }

    void Button(const QString& where, QAbstractButton* b)
    {
        Words(where, b->text(), true);
        const QString text = b->text().remove(QLatin1Char('&'));
        const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        if (!text.isEmpty()) {
            int room = b->width();
            if (indicator)
                room -= b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) + 4;
            else if (!b->icon().isNull())
                room -= b->iconSize().width() + 4;
            auto* tool = qobject_cast<QToolButton*>(b);
            if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                Fits(where, text, b->fontMetrics(), room, b->height());
            return;
        }
        if (indicator)
            return;
        // A button without words shows an icon and says in its tip what it does.
        QString tip = b->toolTip();
        if (auto* tool = qobject_cast<QToolButton*>(b); tool && tool->defaultAction())
            tip = tool->defaultAction()->toolTip();
        if (b->icon().isNull())
            Add(where, Plain(tip), QStringLiteral("button without icon"));
        if (Plain(tip).isEmpty())
            Add(where, QString(), QStringLiteral("button without tip"));
    }

    void Menu(const QString& where, QAction* a)
    {
        if (a->isSeparator() || !a->isVisible())
            return;
        Words(where + QStringLiteral(" menu entry"), a->text(), true);
        if (QMenu* menu = a->menu())
            for (QAction* sub : menu->actions())
                Menu(where, sub);
    }

    QHash<QString, QString> m_German;
    QSet<QString> m_English;
    QString m_strWindow;
    QList<SFault> m_Faults;
};

} // namespace TextChecks
