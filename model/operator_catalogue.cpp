/*
 * Turns catalogue XML into an in-memory list of operator records with their parameter elements. A
 * read goes from raw bytes through a nesting check and the DOM parser to AddDocument, which
 * filters the entries and appends the rest. The lists grow across reads and the first taker of a
 * kernel name keeps it, so the order of the reads decides which catalogue wins. Operators are
 * referred to by their index in the operator vector; ListOrder sorts such indices for display and
 * leaves the records where they are.
 */
#include "model/operator_catalogue.h"

#include "foundation/file_guard.h"
#include "pipeline/mp_kernel_table.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitCatalogueResource()
{
    // Registers the compiled-in resource by hand, since a linker may drop the automatic
    // registration when the resource sits in a static library; ReadEmbedded therefore calls this
    // before it opens the path.
    Q_INIT_RESOURCE(ppoperators);
}


namespace {

// True when no kernel record has exactly this name but the dispatcher, which
// matches by prefix, would run every record the name starts.
bool KernelPrefixOnly(const QString& kernel)
{
    const QByteArray name = kernel.toLatin1();
    // An exact record settles the question even when longer names share the prefix. A name that
    // starts no record at all also ends as false, so AddDocument does not skip it on this ground.
    if (name.isEmpty() || MP_FindKernelRecord(name.constData()))
        return false;
    for (int i = 0; i < MP_KERNEL_DISPATCH_COUNT; ++i)
        if (MP_KernelNameMatches(name.constData(), int(name.size()), g_MP_KernelTable[i].name))
            return true;
    return false;
}

// The index is the category number that CategoryOf returns and the colour table is read by:
// "exposure" is 3, "ai" is 8. Reordering the words renumbers the categories.
const char* const kCategoryKeywords[9] = {"tonemapping", "enhance", "geometry", "exposure", "color",
                                          "smooth",      "artwork", "mask",     "ai"};

// Element names in page order, with the row kind each becomes.
struct KindName
{
    const char* name;
    EParameterType type;
};
const KindName kPageKinds[7] = {{"combo", eCOMBO},   {"geometry", eGEO}, {"slider", eSLIDER}, {"line", eLINE},
                                {"position", ePOS}, {"spline", eSPLINE}, {"color", eCOLOR}};

// Only the exact text "1" counts as set; an absent attribute or "true" reads as false.
bool Flag(const QDomElement& e, const char* attr)
{
    return e.attribute(QLatin1String(attr)) == QLatin1String("1");
}

int Integer(const QDomElement& e, const char* attr)
{
    return e.attribute(QLatin1String(attr)).toInt();  // 0 when absent or not a number
}

// Like Integer, this gives 0 for absent or unreadable text, and also for a negative number.
uint32_t Unsigned(const QDomElement& e, const char* attr)
{
    return e.attribute(QLatin1String(attr)).toUInt();
}

double Real(const QDomElement& e, const char* attr)
{
    return e.attribute(QLatin1String(attr)).toDouble();  // C locale, "." separator
}

// The attribute text itself is the lookup key, so a changed wording in the XML loses its
// translation and shows up as written.
QString Translated(const QDomElement& e, const char* attr)
{
    const QString text = e.attribute(QLatin1String(attr));
    if (text.isEmpty())
        return text;
    return QCoreApplication::translate(CATALOGUE_TR_CONTEXT, text.toUtf8().constData());
}

// An absent version reads as 0 and passes, while an absent "visible" hides the element. Version 3
// is shown, version 4 is not.
bool Shown(const QDomElement& e)
{
    return Flag(e, "visible") && Integer(e, "version") <= COperatorCatalogue::kMaxVersion;
}

// Reads the common attributes and then those of the given kind. A hidden parameter is still
// returned with bShown false, so it keeps its place among the rows.
SCatalogueParameter ReadParameter(const QDomElement& e, EParameterType type)
{
    SCatalogueParameter p;
    p.eType = type;
    p.bVisible = Flag(e, "visible");
    p.iVersion = Integer(e, "version");
    p.bShown = Shown(e);
    p.strTooltip = Translated(e, "tooltip");
    // A combo carries no name in the catalogue, so its strName stays empty.
    if (type != eCOMBO)
        p.strName = Translated(e, "name");
    switch (type)
    {
    case eCOMBO:
        break;
    case eGEO:
        break;
    case eSLIDER:
        p.bIsRadius = Flag(e, "isradius");
        p.bHasTexture = Flag(e, "hastexture");
        p.strStyle = Translated(e, "style");
        p.strLow = Translated(e, "low");
        p.strHigh = Translated(e, "high");
        p.strUnit = e.attribute(QStringLiteral("unit"));
        p.iMin = Integer(e, "min");
        p.iMax = Integer(e, "max");
        p.dDefault = Real(e, "default");
        p.iGrating = Integer(e, "grating");
        break;
    case eLINE:
        p.dX1 = Real(e, "x1");
        p.dY1 = Real(e, "y1");
        p.dX2 = Real(e, "x2");
        p.dY2 = Real(e, "y2");
        break;
    case ePOS:
        p.uiMarkerType = Unsigned(e, "type");
        p.dX = Real(e, "x");
        p.dY = Real(e, "y");
        break;
    case eSPLINE:
        p.uiCategory = Unsigned(e, "category");
        p.uiDefaultPreset = Unsigned(e, "default");
        p.uiColor = Unsigned(e, "color");
        break;
    case eCOLOR:
        p.dRed = Real(e, "r");
        p.dGreen = Real(e, "g");
        p.dBlue = Real(e, "b");
        break;
    }
    return p;
}

void Log(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

}  // namespace

// The fixed seed 0 keeps the hash independent of the per-process seed that Qt's hash containers
// use, so equal names give equal values from run to run.
uint32_t COperatorCatalogue::KernelHash(const QString& kernel)
{
    return uint32_t(qHash(kernel, 0));
}

// An unknown keyword inherits the category of the entry before it: after an "exposure" entry, an
// unlisted word also yields 3.
int COperatorCatalogue::CategoryOf(const QString& type, int previous)
{
    for (int i = 0; i < 9; ++i)
        if (type == QLatin1String(kCategoryKeywords[i]))
            return i;
    return previous;
}

// Each entry passes four filters in turn: shown, parameter count, exact kernel name, and kernel
// not yet taken. Only then is any member changed, so a rejected entry leaves no trace except in
// iSeen.
SCatalogueReadStats COperatorCatalogue::AddDocument(const QDomDocument& doc, bool exactKernels)
{
    SCatalogueReadStats stats;
    const QDomNodeList entries = doc.documentElement().elementsByTagName(QStringLiteral("operator"));
    int category = 0;  // for an unknown keyword before any known one
    for (int i = 0; i < entries.size(); ++i)
    {
        const QDomElement e = entries.at(i).toElement();
        ++stats.iSeen;
        if (!Shown(e))
            continue;

        // Parameter elements at any depth, kind by kind in page order.
        QVector<QDomElement> elements[7];
        // Counts hidden parameters too, since they are also appended as rows: 11 elements pass, 12
        // reject the entry.
        int count = 0;
        for (int k = 0; k < 7; ++k)
        {
            const QDomNodeList list = e.elementsByTagName(QLatin1String(kPageKinds[k].name));
            for (int j = 0; j < list.size(); ++j)
                elements[k].append(list.at(j).toElement());
            count += int(list.size());
        }
        const QString kernel = e.attribute(QStringLiteral("kernel"));
        // The run copies at most kMaxParameters rows into MP_Params.
        if (count > kMaxParameters)
        {
            Log(QStringLiteral("Operator %1 skipped: %2 parameters, at most %3").arg(kernel).arg(count).arg(kMaxParameters));
            continue;
        }
        if (exactKernels && KernelPrefixOnly(kernel))
        {
            Log(QStringLiteral("Addon operator %1 skipped: the name only starts other kernels' names").arg(kernel));
            continue;
        }
        if (m_lstKernels.contains(kernel))
            continue;
        // Registered only after the filters, so a rejected entry does not block a later one with
        // the same kernel. Each pass that gets here also appends one operator, which keeps
        // m_lstKernels and m_vecOperators index for index in step.
        m_lstKernels.append(kernel);

        SCatalogueOperator op;
        op.strType = e.attribute(QStringLiteral("type"));
        // Only accepted entries move the running category; a skipped one has no influence on an
        // unknown keyword that follows.
        category = CategoryOf(op.strType, category);
        op.bPano = Flag(e, "pano");
        SPostProcessingOperator& r = op.record;
        r.strKernel = kernel;
        r.uiKernelHash = KernelHash(kernel);
        r.strName = Translated(e, "name");
        r.eType = category;
        r.bActive = true;
        r.iprecalcSmooth = Integer(e, "precalcSmooth");
        r.bReadBWPoint = Flag(e, "readBWpoint");
        r.bCalcBW = Flag(e, "calcBW");
        r.bCalcGradation = Flag(e, "calcGradation");
        for (int k = 0; k < 7; ++k)
            for (const QDomElement& pe : elements[k])
            {
                op.vecParameters.append(ReadParameter(pe, kPageKinds[k].type));
                // The enumerator is the array index, so every kind in kPageKinds needs a value
                // from 0 to 6.
                ++stats.aiElements[kPageKinds[k].type];
            }

        if (!m_mapTypeItems.contains(op.strType))
        {
            m_lstTypes.append(op.strType);
            m_mapTypeItems.insert(op.strType, {});
        }
        // The size before the append is the index the new operator is about to get, so this line
        // has to come before the append.
        m_mapTypeItems[op.strType].append(int(m_vecOperators.size()));
        m_vecOperators.append(op);
        ++stats.iAccepted;
    }
    return stats;
}

// Runs two passes over the same bytes: a streaming one that only measures depth, then the DOM
// build.
bool COperatorCatalogue::Parse(const QByteArray& bytes, const QString& label, QDomDocument* doc)
{
    QString message;
    int line = 0;
    int column = 0;
    // A streaming pass first: it stops at the first element too deep, where
    // the document builder would take minutes on a hostile nesting.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        // The root counts as depth 1, so 16 nested elements pass and the 17th is refused.
        // Malformed XML merely ends this loop; setContent below then fails and supplies the
        // message.
        if (reader.readNext() == QXmlStreamReader::StartElement && ++depth > kMaxNesting) {
            *doc = QDomDocument();
            Log(QStringLiteral("ERROR in %1: elements nested deeper than %2 at line %3 column %4")
                    .arg(label)
                    .arg(kMaxNesting)
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber()));
            return false;
        }
        if (reader.isEndElement())
            --depth;
    }
    if (doc->setContent(bytes, &message, &line, &column))
        return true;
    *doc = QDomDocument();
    Log(QStringLiteral("ERROR in %1: %2 at line %3 column %4").arg(label, message).arg(line).arg(column));
    return false;
}

SCatalogueReadStats COperatorCatalogue::ReadEmbedded()
{
    InitCatalogueResource();
    QDomDocument doc;
    QFile file(QStringLiteral(CATALOGUE_EMBEDDED_PATH));
    if (file.open(QIODevice::ReadOnly))
        Parse(file.readAll(), QStringLiteral("PPOperators.xml"), &doc);
    // After a failed open or parse the document has no root element, so AddDocument finds no
    // entries and returns zero counts.
    return AddDocument(doc);
}

bool COperatorCatalogue::AddonNameRefused(const QString& addonName)
{
    // The name becomes part of a path: nothing that leaves the add-on folder.
    if (!addonName.contains(QLatin1Char('/')) && !addonName.contains(QLatin1Char('\\')) &&
        !addonName.contains(QLatin1String("..")))
        return false;
    Log(QStringLiteral("Addon XML name refused: %1").arg(addonName));
    return true;
}

SCatalogueReadStats COperatorCatalogue::ReadAddon(const QString& userDataPath, const QString& addonName)
{
    if (addonName.isEmpty() || AddonNameRefused(addonName))
        return {};
    const QString path = userDataPath + QStringLiteral(CATALOGUE_ADDON_FOLDER) + addonName;
    // exists() follows links and is false for a dangling one. The second test lets such a link
    // through to the checked read, which can report it, while a plainly missing file is passed
    // over silently.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return {};
    bool read = false;
    QString error;
    const QByteArray bytes = Helper::ReadCheckedFile(path, Helper::ReadLimit::Catalogue, &read, &error);
    if (!read) {
        Log(QStringLiteral("ERROR in %1: %2").arg(path, error));
        return {};
    }
    QDomDocument doc;
    if (Parse(bytes, path, &doc))
        Log(QStringLiteral("Addon XML %1 successful").arg(path));
    // Also reached after a failed parse, where the empty document adds nothing.
    return AddDocument(doc, true);
}

QList<int> COperatorCatalogue::ListOrder(bool tonemappingList) const
{
    QList<int> order;
    for (const QString& type : m_lstTypes)
    {
        // Blocks go by keyword, not by category number, so an unknown type forms a block of its
        // own in the effects list.
        if ((type == QLatin1String("tonemapping")) != tonemappingList)
            continue;
        QList<int> block = m_mapTypeItems.value(type);
        // Names are compared in their translated form, so the order may change with the language.
        // The stable sort leaves equal names in reading order.
        std::stable_sort(block.begin(), block.end(), [this](int a, int b) {
            return m_vecOperators[a].record.strName.toLower() < m_vecOperators[b].record.strName.toLower();
        });
        order += block;
    }
    return order;
}

// Returns the first match in reading order. Since 0 is also the first entry's index, the result
// alone does not tell a miss from a hit, and with no operators loaded it is not a valid index.
int COperatorCatalogue::FindOperatorIndex(uint32_t hash) const
{
    for (int i = 0; i < m_vecOperators.size(); ++i)
        if (m_vecOperators[i].record.uiKernelHash == hash)
            return i;
    return 0;
}
