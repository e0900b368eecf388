/*
 * Converts the line-based operator table into the catalogue XML in two passes. The first reads
 * every line into groups of entries, attaching each parameter line to the latest operator. The
 * second checks each entry and writes it straight away, so a table that cannot be read leaves the
 * output untouched, while an entry that fails its check leaves a partly written document behind.
 * The output is therefore usable only when the function returns true.
 */
#include "model/operator_catalogue_table.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace {

// Copied unchanged into every generated document. The generator does not consult these
// declarations; its own checks are CheckEntry, kTypes and the attribute comparison.
const char* const kDtd =
    "<!DOCTYPE operators [\n"
    "<!ELEMENT operators (operator*)>\n"
    "<!ELEMENT operator (slider*, position*, color*, spline*, combo*)>\n"
    "<!ELEMENT slider EMPTY>\n"
    "<!ELEMENT position EMPTY>\n"
    "<!ELEMENT color EMPTY>\n"
    "<!ELEMENT spline EMPTY>\n"
    "<!ELEMENT combo EMPTY>\n"
    "<!ATTLIST operator visible CDATA #IMPLIED version CDATA #IMPLIED pano CDATA #IMPLIED name CDATA #IMPLIED\n"
    "  kernel CDATA #IMPLIED type (tonemapping|enhance|geometry|exposure|color|smooth|artwork) #IMPLIED\n"
    "  precalcSmooth CDATA #IMPLIED readBWpoint CDATA #IMPLIED calcBW CDATA #IMPLIED calcGradation CDATA #IMPLIED>\n"
    "<!ATTLIST slider visible CDATA #IMPLIED version CDATA #IMPLIED isradius CDATA #IMPLIED hastexture CDATA #IMPLIED\n"
    "  style CDATA #IMPLIED tooltip CDATA #IMPLIED name CDATA #IMPLIED low CDATA #IMPLIED high CDATA #IMPLIED\n"
    "  unit CDATA #IMPLIED min CDATA #IMPLIED max CDATA #IMPLIED default CDATA #IMPLIED grating CDATA #IMPLIED>\n"
    "<!ATTLIST position visible CDATA #IMPLIED version CDATA #IMPLIED tooltip CDATA #IMPLIED name CDATA #IMPLIED\n"
    "  type CDATA #IMPLIED x CDATA #IMPLIED y CDATA #IMPLIED>\n"
    "<!ATTLIST color visible CDATA #IMPLIED version CDATA #IMPLIED tooltip CDATA #IMPLIED name CDATA #IMPLIED\n"
    "  r CDATA #IMPLIED g CDATA #IMPLIED b CDATA #IMPLIED>\n"
    "<!ATTLIST spline visible CDATA #IMPLIED version CDATA #IMPLIED tooltip CDATA #IMPLIED name CDATA #IMPLIED\n"
    "  category CDATA #IMPLIED default CDATA #IMPLIED color CDATA #IMPLIED>\n"
    "<!ATTLIST line visible CDATA #IMPLIED version CDATA #IMPLIED tooltip CDATA #IMPLIED name CDATA #IMPLIED\n"
    "  x1 CDATA #IMPLIED y1 CDATA #IMPLIED x2 CDATA #IMPLIED y2 CDATA #IMPLIED>\n"
    "<!ATTLIST combo visible CDATA #IMPLIED version CDATA #IMPLIED tooltip CDATA #IMPLIED>\n"
    "<!ATTLIST geometry visible CDATA #IMPLIED version CDATA #IMPLIED tooltip CDATA #IMPLIED name CDATA #IMPLIED>\n"
    "]>\n";

// Operator attributes in the order they are written, with their defaults;
// every entry writes all ten.
const char* const kOperatorAttrs[10][2] = {
    {"visible", "1"}, {"version", "0"},       {"pano", "0"},   {"name", nullptr},   {"kernel", nullptr},
    {"type", nullptr}, {"precalcSmooth", "0"}, {"readBWpoint", "0"}, {"calcBW", "0"}, {"calcGradation", "0"},
};

// Words that may start a parameter line; "group" and "operator" are handled before this list is
// looked at.
const QStringList kKinds = {"slider", "position", "line", "spline", "color", "combo", "geometry"};
// Accepted values of an operator's type. A type missing here stops the generation with "unknown
// type".
const QStringList kTypes = {"tonemapping", "ai", "mask", "enhance", "geometry", "exposure", "color", "smooth", "artwork"};
// Equals COperatorCatalogue::kMaxParameters and includes the closing combo and geometry, which
// leaves room for nine others. With a larger value the generator would write entries that the
// reader skips.
constexpr int kMaxElements = 11;

// The ampersand has to be replaced first: done later, it would turn the "&lt;" made from "<" into
// "&amp;lt;". Table values are plain text, so an entity typed there is escaped again and appears
// literally.
QString Escape(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

using Attrs = QVector<QPair<QString, QString>>;

// The first attribute of that name wins. found separates an absent attribute from one given as an
// empty string, as both return an empty value.
QString Value(const Attrs& attrs, const QString& key, bool* found = nullptr)
{
    for (const auto& a : attrs)
        if (a.first == key)
        {
            if (found)
                *found = true;
            return a.second;
        }
    if (found)
        *found = false;
    return {};
}

// One operator line with the parameter lines that follow it, in table order. line is the 1-based
// table line, kept so that problems found in the second pass can still name it.
struct Entry
{
    Attrs attrs;
    QVector<QPair<QString, Attrs>> elements;
    int line = 0;
};

// Returns an empty string for a good entry, otherwise the first problem found. The kernel set is
// shared by all groups, so a repeated name is caught across them as well.
QString CheckEntry(const Entry& e, QSet<QString>* kernels)
{
    const QString kernel = Value(e.attrs, QStringLiteral("kernel"));
    if (!kernel.startsWith(QLatin1String("MP_calcPixel")))
        return QStringLiteral("kernel name must begin with MP_calcPixel");
    if (kernels->contains(kernel))
        return QStringLiteral("kernel %1 listed twice").arg(kernel);
    // Inserted before the remaining checks, which does no harm because any later problem ends the
    // whole generation.
    kernels->insert(kernel);
    for (const char* key : {"name", "type"})
    {
        bool found = false;
        Value(e.attrs, QLatin1String(key), &found);
        if (!found)
            return QStringLiteral("%1 without %2").arg(kernel, QLatin1String(key));
    }
    // Two is the least possible, for the closing combo and geometry; it also keeps the n - 2 index
    // below from going negative.
    const int n = int(e.elements.size());
    if (n < 2 || n > kMaxElements)
        return QStringLiteral("%1 has %2 parameter elements").arg(kernel).arg(n);
    if (e.elements[n - 2].first != QLatin1String("combo") || e.elements[n - 1].first != QLatin1String("geometry"))
        return QStringLiteral("%1 must end with one combo and one geometry").arg(kernel);
    // Looks at everything before the closing pair. With slider, color, slider, combo, geometry, n
    // is 5 and i runs from 0 to 2; at i = 2 a slider follows a color and the entry is refused. The
    // other kinds may come in any order among themselves.
    for (int i = 0; i < n - 2; ++i)
    {
        const QString& kind = e.elements[i].first;
        if (kind == QLatin1String("combo") || kind == QLatin1String("geometry"))
            return QStringLiteral("%1 has more than one %2").arg(kernel, kind);
        if (i > 0 && kind == QLatin1String("slider") && e.elements[i - 1].first != QLatin1String("slider"))
            return QStringLiteral("%1: sliders come first").arg(kernel);
    }
    return {};
}

// Writes the leading attributes first and in their given order, then those of attrs whose names
// are not among them, so a leading value replaces one from the table. With close false the tag
// stays open and the caller writes the end tag.
void WriteElement(QByteArray* xml, const QString& indent, const QString& kind, const Attrs& attrs,
                  const QList<QPair<QString, QString>>& leading, bool close)
{
    QString line = indent + QLatin1Char('<') + kind;
    for (const auto& a : leading)
        line += QStringLiteral(" %1=\"%2\"").arg(a.first, Escape(a.second));
    for (const auto& a : attrs)
    {
        bool lead = false;
        for (const auto& l : leading)
            lead = lead || l.first == a.first;
        if (!lead)
            line += QStringLiteral(" %1=\"%2\"").arg(a.first, Escape(a.second));
    }
    line += close ? QStringLiteral("/>\n") : QStringLiteral(">\n");
    xml->append(line.toUtf8());
}

}  // namespace

bool MakeOperatorCatalogueXml(const QString& table, QByteArray* xml, QString* error)
{
    // A value runs to the next double quote, so it cannot contain one itself. The expression is
    // static and is built only once.
    static const QRegularExpression attrRe(QStringLiteral("([A-Za-z0-9]+)=\"([^\"]*)\""));
    QVector<QPair<QString, QVector<Entry>>> groups;
    const QStringList lines = table.split(QLatin1Char('\n'));
    // Always returns false, so each caller can report and leave in one statement; error may be
    // null.
    auto fail = [&](int line, const QString& message) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(message);
        return false;
    };
    for (int i = 0; i < lines.size(); ++i)
    {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("group"))
        {
            groups.append({rest, {}});
            continue;
        }
        Attrs attrs;
        // Each recognised attribute is cut out of this copy, and whatever remains is text that
        // could not be read. For min="0" max=5 the unquoted max=5 remains and the line is refused
        // instead of losing a value silently.
        QString leftover = rest;
        for (auto it = attrRe.globalMatch(rest); it.hasNext();)
        {
            const auto m = it.next();
            attrs.append({m.captured(1), m.captured(2)});
            leftover.replace(m.captured(0), QString());
        }
        if (!leftover.trimmed().isEmpty())
            return fail(i + 1, QStringLiteral("cannot read \"%1\"").arg(leftover.trimmed()));
        if (kind == QLatin1String("operator"))
        {
            if (groups.isEmpty())
                return fail(i + 1, QStringLiteral("operator before the first group"));
            Entry e;
            e.attrs = attrs;
            e.line = i + 1;
            groups.last().second.append(e);
        }
        else if (kKinds.contains(kind))
        {
            // Starting a new group also closes the previous operator: a parameter line directly
            // after a group line has no entry to join and is refused.
            if (groups.isEmpty() || groups.last().second.isEmpty())
                return fail(i + 1, QStringLiteral("%1 outside an operator").arg(kind));
            groups.last().second.last().elements.append({kind, attrs});
        }
        else
            return fail(i + 1, QStringLiteral("unknown line kind %1").arg(kind));
    }

    // Cleared only once the whole table has been read, so errors up to this point keep the
    // caller's previous contents.
    xml->clear();
    xml->append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    xml->append(kDtd);
    xml->append("<operators>\n");
    QSet<QString> kernels;
    for (const auto& group : groups)
    {
        xml->append(QStringLiteral("  <!-- %1 -->\n").arg(group.first).toUtf8());
        for (const Entry& e : group.second)
        {
            const QString problem = CheckEntry(e, &kernels);
            if (!problem.isEmpty())
                return fail(e.line, problem);
            // CheckEntry has already made sure that a type is present, so this judges only its
            // value.
            if (!kTypes.contains(Value(e.attrs, QStringLiteral("type"))))
                return fail(e.line, QStringLiteral("unknown type"));
            QList<QPair<QString, QString>> ops;
            for (const auto& a : kOperatorAttrs)
            {
                bool found = false;
                const QString v = Value(e.attrs, QLatin1String(a[0]), &found);
                // A value from the table wins even when empty; otherwise the default applies. The
                // three attributes without a default are the ones CheckEntry insists on, so ops
                // always ends up with all ten.
                if (found || a[1])
                    ops.append({QLatin1String(a[0]), found ? v : QLatin1String(a[1])});
            }
            // As ops holds all ten known names, any other name here is a misspelling or
            // unsupported and stops the generation. Attributes of parameter elements are not
            // compared this way and are written as given.
            for (const auto& a : e.attrs)
            {
                bool known = false;
                for (const auto& o : ops)
                    known = known || o.first == a.first;
                if (!known)
                    return fail(e.line, QStringLiteral("unknown operator attribute %1").arg(a.first));
            }
            // ops already carries every attribute, so the table's own list is passed as empty.
            WriteElement(xml, QStringLiteral("  "), QStringLiteral("operator"), {}, ops, false);
            for (const auto& el : e.elements)
            {
                bool found = false;
                const QString visible = Value(el.second, QStringLiteral("visible"), &found);
                // version is always written as 0, whatever the table says, which keeps the element
                // within the reader's version limit. visible falls back to "1", so a parameter is
                // hidden only on request.
                WriteElement(xml, QStringLiteral("    "), el.first, el.second,
                             {{QStringLiteral("visible"), found ? visible : QStringLiteral("1")},
                              {QStringLiteral("version"), QStringLiteral("0")}},
                             true);
            }
            xml->append("  </operator>\n");
        }
    }
    xml->append("</operators>\n");
    return true;
}
