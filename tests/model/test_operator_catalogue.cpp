// The catalogue reader on small catalogues written for each case, add-ons in
// a temporary user folder.
#include "model/operator_catalogue.h"

#include "foundation/file_guard.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Entries are wrapped in one root element because XML allows only one. A slip in a test's own XML
// is reported here and not mistaken for a refusal by the catalogue.
QDomDocument Doc(const QString& body)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(QStringLiteral("<operators>") + body + QStringLiteral("</operators>")));
    return doc;
}

// Builds an entry that passes the visible and version checks. extra is put in as further
// attributes and children as nested elements; nothing is escaped, so callers must pass valid XML
// text. The arg call with several strings fills all places in one pass, so a percent sign in a
// value does no harm.
QString Entry(const QString& kernel, const QString& name, const QString& type, const QString& extra = {},
              const QString& children = {})
{
    return QStringLiteral("<operator kernel=\"%1\" name=\"%2\" type=\"%3\" visible=\"1\" version=\"0\" %4>%5</operator>")
        .arg(kernel, name, type, extra, children);
}

// Turns a list of indices, as ListOrder returns it, into names, so the tests can compare an order
// in readable form.
QStringList OperatorCatalogueNames(const COperatorCatalogue& c, const QList<int>& order)
{
    QStringList names;
    for (int i : order)
        names << c.Operators()[i].record.strName;
    return names;
}

// Standard output of fn, line by line.
QStringList CaptureStdout(const std::function<void()>& fn)
{
    // Only one capture of standard output can be active at a time, so fn must not call this
    // function again. Blank lines are dropped from the result.
    testing::internal::CaptureStdout();
    fn();
    const std::string out = testing::internal::GetCapturedStdout();
    return QString::fromStdString(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// name goes into the path unchecked, so a test can also place a file outside Addons/xml with
// "../". The assertion leaves only this function; the calling test goes on.
void WriteAddon(const QTemporaryDir& home, const QString& name, const QByteArray& bytes)
{
    QDir(home.path()).mkpath(QStringLiteral("Addons/xml"));
    QFile f(home.filePath(QStringLiteral("Addons/xml/") + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// An entry is taken when visible is exactly the text "1", with no spaces and no "true", and its
// version is a number below 4.
TEST(OperatorCatalogue, VersionAndVisibleDecideAcceptance)
{
    struct Case
    {
        const char* visible;
        const char* version;
        bool accepted;
    };
    // Version 14 stands beside 4 because a check of the first digit alone would take it for a 1.
    const Case cases[] = {
        {"1", "0", true},  {"1", "3", true},  {"1", "4", false},  {"1", "14", false},
        {"1", "x", true},  // not a number reads as 0
        {"true", "0", false}, {" 1", "0", false}, {"0", "0", false},
    };
    for (const Case& c : cases)
    {
        // A new catalogue for each row, since all rows use the same kernel and a known kernel is
        // not added twice.
        COperatorCatalogue cat;
        const QString xml = QStringLiteral("<operator kernel=\"MP_calcPixelA\" name=\"A\" type=\"color\" visible=\"%1\" "
                                           "version=\"%2\"/>")
                                .arg(QLatin1String(c.visible), QLatin1String(c.version));
        const SCatalogueReadStats stats = cat.AddDocument(Doc(xml));
        // A refused entry still counts as seen; it only stays out of the operators and the kernel
        // list.
        EXPECT_EQ(stats.iSeen, 1);
        EXPECT_EQ(cat.Operators().size(), c.accepted ? 1 : 0) << c.visible << " / " << c.version;
        EXPECT_EQ(cat.Kernels().size(), c.accepted ? 1 : 0);
    }
}

TEST(OperatorCatalogue, RecordAndParameterReadings)
{
    COperatorCatalogue cat;
    // The elements are deliberately not in page order, and several attributes hold unusual text,
    // to show what the reader makes of them.
    const QString children = QStringLiteral(
        "<slider visible=\"1\" version=\"0\" name=\"Radius\" low=\"klein\" high=\"groß\" unit=\"px\" min=\"1\" max=\"500\" "
        "default=\"0.5\" isradius=\"1\" hastexture=\"true\" style=\" \" grating=\"5\" tooltip=\"tooltip TM Radius\"/>"
        "<spline visible=\"1\" version=\"4\" name=\"Maskierung\" category=\"1\" default=\"2\" color=\"x\"/>"
        "<color visible=\"1\" version=\"0\" name=\"Farbe\" r=\"0.25\" g=\"1,5\" b=\"1.0\"/>"
        "<geometry visible=\"0\" version=\"0\" tooltip=\"tooltip Geometry\"/>"
        "<combo visible=\"1\" version=\"0\" tooltip=\"tooltip LayerEffekt Combo\"/>"
        "<position visible=\"1\" version=\"0\" name=\"P\" type=\"3\" x=\"0.1\" y=\"0.9\"/>"
        "<line visible=\"1\" version=\"0\" name=\"L\" x1=\"0.1\" y1=\"0.5\" x2=\"0.9\" y2=\"0.5\"/>");
    cat.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixelTMfattal"), QStringLiteral("Tonemapping Fattal"),
                              QStringLiteral("tonemapping"),
                              QStringLiteral("pano=\"1\" precalcSmooth=\"95\" readBWpoint=\"1\" calcBW=\"yes\" "
                                             "calcGradation=\"1\""),
                              children)));
    ASSERT_EQ(cat.Operators().size(), 1);
    const SCatalogueOperator& op = cat.Operators()[0];
    EXPECT_EQ(op.record.strKernel, QStringLiteral("MP_calcPixelTMfattal"));
    // Seed 0 keeps the hash the same in every run, unlike Qt's random seed per process. The cast
    // cuts the result to the 32 bits that the record stores.
    EXPECT_EQ(op.record.uiKernelHash, uint32_t(qHash(QStringLiteral("MP_calcPixelTMfattal"), 0)));
    EXPECT_EQ(op.record.strName, QStringLiteral("Tonemapping Fattal"));
    EXPECT_EQ(op.record.eType, 0);
    EXPECT_TRUE(op.record.bActive);
    EXPECT_TRUE(op.bPano);
    EXPECT_EQ(op.record.iprecalcSmooth, 95);
    EXPECT_TRUE(op.record.bReadBWPoint);
    // Switches are true only for "1"; "yes" here and "true" for hastexture further down both read
    // as false.
    EXPECT_FALSE(op.record.bCalcBW);
    EXPECT_TRUE(op.record.bCalcGradation);
    // The parameters read from the XML sit in the catalogue's own entry, while the list inside the
    // record stays empty.
    EXPECT_TRUE(op.record.vecParameters.empty());

    // Page order: combo, geometry, slider, line, position, spline, color.
    ASSERT_EQ(op.vecParameters.size(), 7);
    // Rows are grouped by type and not by their place in the document: the slider comes first in
    // the XML but third here, behind combo and geometry.
    const EParameterType order[] = {eCOMBO, eGEO, eSLIDER, eLINE, ePOS, eSPLINE, eCOLOR};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(op.vecParameters[i].eType, order[i]) << i;
    const SCatalogueParameter& combo = op.vecParameters[0];
    EXPECT_TRUE(combo.bShown);
    EXPECT_EQ(combo.strTooltip, QStringLiteral("tooltip LayerEffekt Combo"));
    // A hidden element keeps its row and is only marked as not shown, so the positions of the
    // other rows do not depend on visibility.
    EXPECT_FALSE(op.vecParameters[1].bShown);
    const SCatalogueParameter& s = op.vecParameters[2];
    EXPECT_EQ(s.strName, QStringLiteral("Radius"));
    EXPECT_EQ(s.strLow, QStringLiteral("klein"));
    EXPECT_EQ(s.strHigh, QStringLiteral("groß"));
    EXPECT_EQ(s.strUnit, QStringLiteral("px"));
    EXPECT_EQ(s.iMin, 1);
    EXPECT_EQ(s.iMax, 500);
    EXPECT_DOUBLE_EQ(s.dDefault, 0.5);
    EXPECT_TRUE(s.bIsRadius);
    EXPECT_FALSE(s.bHasTexture);
    // A style of one space is kept as it is, not trimmed to nothing.
    EXPECT_EQ(s.strStyle, QStringLiteral(" "));
    EXPECT_EQ(s.iGrating, 5);
    const SCatalogueParameter& line = op.vecParameters[3];
    EXPECT_DOUBLE_EQ(line.dX1, 0.1);
    EXPECT_DOUBLE_EQ(line.dY2, 0.5);
    EXPECT_DOUBLE_EQ(line.dX2, 0.9);
    const SCatalogueParameter& pos = op.vecParameters[4];
    // The type attribute of a position element goes into the marker type and does not affect the
    // kind of parameter, which is still ePOS.
    EXPECT_EQ(pos.uiMarkerType, 3u);
    EXPECT_DOUBLE_EQ(pos.dY, 0.9);
    const SCatalogueParameter& spline = op.vecParameters[5];
    EXPECT_FALSE(spline.bShown);  // version 4: row kept, control hidden
    EXPECT_EQ(spline.uiCategory, 1u);
    EXPECT_EQ(spline.uiDefaultPreset, 2u);
    // The text "x" is not a number and reads as 0, like the version "x" in the test above.
    EXPECT_EQ(spline.uiColor, 0u);
    const SCatalogueParameter& color = op.vecParameters[6];
    EXPECT_DOUBLE_EQ(color.dRed, 0.25);
    EXPECT_DOUBLE_EQ(color.dGreen, 0.0);  // "1,5" is no C-locale number
    EXPECT_DOUBLE_EQ(color.dBlue, 1.0);
}

TEST(OperatorCatalogue, NestedEntriesAndElementsCount)
{
    // Entries and their elements are found at every depth: the operator lies inside a group and
    // one slider inside a page. Elements of the same type keep their document order, so "deep"
    // comes before "flat", and the unknown element adds no row.
    COperatorCatalogue cat;
    const SCatalogueReadStats stats = cat.AddDocument(Doc(
        QStringLiteral("<group>") +
        Entry(QStringLiteral("MP_calcPixelA"), QStringLiteral("A"), QStringLiteral("color"), {},
              QStringLiteral("<page><slider visible=\"1\" version=\"0\" name=\"deep\"/></page>"
                             "<slider visible=\"1\" version=\"0\" name=\"flat\"/><other/>")) +
        QStringLiteral("</group>")));
    EXPECT_EQ(stats.iAccepted, 1);
    EXPECT_EQ(stats.aiElements[eSLIDER], 2);
    ASSERT_EQ(cat.Operators().size(), 1);
    ASSERT_EQ(cat.Operators()[0].vecParameters.size(), 2);
    EXPECT_EQ(cat.Operators()[0].vecParameters[0].strName, QStringLiteral("deep"));
    EXPECT_EQ(cat.Operators()[0].vecParameters[1].strName, QStringLiteral("flat"));
}

// More rows than MP_Params holds would be copied past its end: refused.
TEST(OperatorCatalogue, EntryWithMoreThanElevenElementsIsRejected)
{
    // Eleven is the last number that fits and twelve the first that does not.
    for (int n : {11, 12})
    {
        QString children;
        // With n = 11 this adds 9 sliders, and the combo and the geometry make 11. Those two are
        // hidden and one of them is nested, so the limit counts every row, shown or not and at
        // whatever depth.
        for (int i = 0; i < n - 2; ++i)
            children += QStringLiteral("<slider visible=\"1\" version=\"0\"/>");
        children += QStringLiteral("<combo visible=\"0\" version=\"0\"/><page><geometry visible=\"0\" version=\"0\"/></page>");
        COperatorCatalogue cat;
        cat.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixelA"), QStringLiteral("A"), QStringLiteral("color"), {},
                                  children)));
        // The whole entry is refused, not cut down to eleven rows, and its kernel does not get
        // into the list either.
        EXPECT_EQ(cat.Operators().size(), n <= 11 ? 1 : 0) << n;
        EXPECT_EQ(cat.Kernels().size(), n <= 11 ? 1 : 0) << n;
    }
}

TEST(OperatorCatalogue, UnknownTypeKeepsPreviousCategoryInItsOwnLastBlock)
{
    COperatorCatalogue cat;
    // "Smooth" with a capital is not a known keyword, because types are compared with their case.
    // It follows a "smooth" entry so that there is a previous category to keep.
    cat.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixelB"), QStringLiteral("b"), QStringLiteral("smooth")) +
                        Entry(QStringLiteral("MP_calcPixelX"), QStringLiteral("x"), QStringLiteral("Smooth")) +
                        Entry(QStringLiteral("MP_calcPixelA"), QStringLiteral("A"), QStringLiteral("color")) +
                        Entry(QStringLiteral("MP_calcPixelC"), QStringLiteral("c"), QStringLiteral("smooth")) +
                        Entry(QStringLiteral("MP_calcPixelT"), QStringLiteral("T"), QStringLiteral("tonemapping"))));
    ASSERT_EQ(cat.Operators().size(), 5);
    EXPECT_EQ(cat.Operators()[1].record.eType, 5);  // "Smooth" keeps smooth's number and colour
    EXPECT_EQ(g_categoryColors[cat.Operators()[1].record.eType], QColor(187, 57, 255, 28));
    // Types are listed by their first appearance, and an unknown keyword gets an entry of its own
    // there.
    EXPECT_EQ(cat.Types(), (QStringList{"smooth", "Smooth", "color", "tonemapping"}));
    // The blocks come in the order of Types(): b and c from "smooth", then x from "Smooth", then
    // A. The tonemapping entry is left out here and appears only in the list asked for with true.
    EXPECT_EQ(OperatorCatalogueNames(cat, cat.ListOrder(false)), (QStringList{"b", "c", "x", "A"}));
    EXPECT_EQ(OperatorCatalogueNames(cat, cat.ListOrder(true)), (QStringList{"T"}));

    // The first entry of a document with an unknown keyword gets category 0.
    COperatorCatalogue first;
    first.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixelQ"), QStringLiteral("q"), QStringLiteral("odd"))));
    ASSERT_EQ(first.Operators().size(), 1);
    EXPECT_EQ(first.Operators()[0].record.eType, 0);
}

TEST(OperatorCatalogue, BlocksSortByLowerCasedNameAndKeepDuplicates)
{
    COperatorCatalogue cat;
    cat.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixel1"), QStringLiteral("beta"), QStringLiteral("color")) +
                        Entry(QStringLiteral("MP_calcPixel2"), QStringLiteral("Alpha"), QStringLiteral("color")) +
                        Entry(QStringLiteral("MP_calcPixel3"), QStringLiteral("Zeta"), QStringLiteral("mask")) +
                        Entry(QStringLiteral("MP_calcPixel4"), QStringLiteral("alpha"), QStringLiteral("color")) +
                        Entry(QStringLiteral("MP_calcPixel5"), QStringLiteral("Ärger"), QStringLiteral("color"))));
    const QStringList names = OperatorCatalogueNames(cat, cat.ListOrder(false));
    ASSERT_EQ(names.size(), 5);
    // "Alpha" and "alpha" are equal once lower-cased. Which of them comes first is left open, so
    // only the lower-cased pair is compared.
    EXPECT_EQ(names.mid(0, 2).join(QLatin1Char(',')).toLower(), QStringLiteral("alpha,alpha"));
    EXPECT_EQ(names.mid(2), (QStringList{"beta", "Ärger", "Zeta"}));  // UTF-16 order: 'ä' after 'b'
    // The result is an index into Operators(), which keeps the reading order, and not a position
    // in the sorted list. Zeta was read third and so has index 2, though it is shown last.
    EXPECT_EQ(cat.FindOperatorIndex(COperatorCatalogue::KernelHash(QStringLiteral("MP_calcPixel3"))), 2);
    // An unknown hash gives 0, which is also the index of the first operator; the result alone
    // does not tell the two apart.
    EXPECT_EQ(cat.FindOperatorIndex(12345u), 0);
    // Read again: every kernel is known, nothing is added.
    const SCatalogueReadStats again =
        cat.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixel1"), QStringLiteral("new"), QStringLiteral("smooth"))));
    // The kernel alone decides: a new name and a new type do not make a known kernel a new entry.
    EXPECT_EQ(again.iAccepted, 0);
    EXPECT_EQ(cat.Operators().size(), 5);
}

TEST(OperatorCatalogue, AddonsRepeatBrokenAndRefusedNames)
{
    QTemporaryDir home;
    // ReadAddon gets the user folder with its closing slash, and the path in the log lines is
    // built from it in the same way.
    const QString user = home.path() + QLatin1Char('/');
    COperatorCatalogue cat;
    // The second entry is refused for its version, so its kernel does not count as taken and an
    // add-on may still supply it.
    cat.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixelTaken"), QStringLiteral("Embedded"), QStringLiteral("color")) +
                        QStringLiteral("<operator kernel=\"MP_calcPixelSkipped\" name=\"Old\" type=\"color\" "
                                       "visible=\"1\" version=\"14\"/>")));
    ASSERT_EQ(cat.Operators().size(), 1);

    // Repeats one kernel that is taken and one that is still free; only the second may come in.
    WriteAddon(home, QStringLiteral("a.xml"),
               ("<operators>" + Entry(QStringLiteral("MP_calcPixelTaken"), QStringLiteral("Other"), QStringLiteral("mask")) +
                Entry(QStringLiteral("MP_calcPixelSkipped"), QStringLiteral("Addon"), QStringLiteral("color")) +
                "</operators>").toUtf8());
    WriteAddon(home, QStringLiteral("broken.xml"),
               "<operators><operator kernel=\"MP_calcPixelBroken\" visible=\"1\" version=\"0\"></operators>");
    WriteAddon(home, QStringLiteral("c.xml"),
               ("<operators>" + Entry(QStringLiteral("MP_calcPixelQc"), QStringLiteral("C"), QStringLiteral("color")) +
                "</operators>").toUtf8());
    // The file is valid and lies in the right folder, so only its name, which starts with two
    // dots, can keep it out.
    WriteAddon(home, QStringLiteral("..dots.xml"),
               ("<operators>" + Entry(QStringLiteral("MP_calcPixelDots"), QStringLiteral("D"), QStringLiteral("color")) +
                "</operators>").toUtf8());
    QDir(home.path()).mkpath(QStringLiteral("Addons/evil"));
    // The file really exists at that place. If its kernel is missing later, the name was refused
    // and not merely not found.
    WriteAddon(home, QStringLiteral("../evil/x.xml"),
               ("<operators>" + Entry(QStringLiteral("MP_calcPixelEvil"), QStringLiteral("E"), QStringLiteral("color")) +
                "</operators>").toUtf8());

    const QStringList lines = CaptureStdout([&] {
        // c.xml comes last to show that reading goes on after a broken file, a missing one and the
        // refused names.
        for (const QString& name : {QStringLiteral("a.xml"), QStringLiteral("broken.xml"), QStringLiteral("missing.xml"),
                                    QStringLiteral("../evil/x.xml"), QStringLiteral("..\\x.xml"),
                                    QStringLiteral("sub/x.xml"), QStringLiteral("..dots.xml"),
                                    QStringLiteral("c.xml")})
            cat.ReadAddon(user, name);
    });

    // In reading order: the embedded entry, then one each from a.xml and c.xml.
    const QStringList kernels{"MP_calcPixelTaken", "MP_calcPixelSkipped", "MP_calcPixelQc"};
    EXPECT_EQ(cat.Kernels(), kernels);
    ASSERT_EQ(cat.Operators().size(), 3);
    EXPECT_EQ(cat.Operators()[0].record.strName, QStringLiteral("Embedded"));
    EXPECT_EQ(cat.Operators()[1].record.strName, QStringLiteral("Addon"));
    EXPECT_EQ(cat.TypeItems().value(QStringLiteral("color")), (QList<int>{0, 1, 2}));
    // The entry of type "mask" was dropped because its kernel was known, and a dropped entry must
    // not leave an empty type behind.
    EXPECT_FALSE(cat.TypeItems().contains(QStringLiteral("mask")));

    const QString brokenPath = user + QStringLiteral("Addons/xml/broken.xml");
    const QStringList errors = lines.filter(QStringLiteral("ERROR in "));
    // Only the broken file gives an error line. The refused names and the missing file produce
    // none.
    ASSERT_EQ(errors.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ERROR in ") + brokenPath + QStringLiteral(": ")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" at line ")));
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" column ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Addon XML ") + user + QStringLiteral("Addons/xml/a.xml successful")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Addon XML ") + user + QStringLiteral("Addons/xml/c.xml successful")));
    // An add-on that is listed but no longer on disk is passed over without a word.
    EXPECT_TRUE(lines.filter(QStringLiteral("missing.xml")).isEmpty());
}

// Hostile add-ons: each is refused with one error line naming it, adds
// nothing and ends within seconds; a catalogue nested as deep as allowed
// still reads.
TEST(OperatorCatalogue, HostileAddonsAreRefusedQuickly)
{
    QTemporaryDir home;
    const QString user = home.path() + QLatin1Char('/');
    const QString folder = home.filePath(QStringLiteral("Addons/xml/"));
    // levels counts the root element and the operator as well, so only levels - 2 groups are added
    // between them. With 5 levels there are three groups.
    auto nested = [](int levels, const QString& kernel) {
        QByteArray open, close;
        for (int i = 0; i < levels - 2; ++i) {
            open += "<g>";
            close.prepend("</g>");
        }
        return "<operators>" + open + Entry(kernel, QStringLiteral("N"), QStringLiteral("color")).toUtf8() + close +
               "</operators>";
    };
    // The first file is exactly as deep as allowed and must be read; the second is one level
    // deeper and must not be.
    WriteAddon(home, QStringLiteral("deepest.xml"), nested(COperatorCatalogue::kMaxNesting, "MP_calcPixelDeepest"));
    WriteAddon(home, QStringLiteral("deeper.xml"), nested(COperatorCatalogue::kMaxNesting + 1, "MP_calcPixelDeeper"));
    // A depth like this can use up the stack of code that walks the tree by recursion, so it has
    // to be refused before such a walk.
    WriteAddon(home, QStringLiteral("nest100000.xml"), nested(100000, "MP_calcPixelNest"));
    WriteAddon(home, QStringLiteral("huge.xml"), QByteArray());
    {
        QFile f(folder + QStringLiteral("huge.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // One byte over the limit. resize sets the size without writing the content, so the test
        // stays quick.
        ASSERT_TRUE(f.resize(Helper::ReadLimit::Catalogue + 1));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("pipe.xml")).constData(), 0600), 0);
    // The device never reaches an end, and it reports no useful size, so a size limit checked
    // before reading would not stop it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("zero.xml")));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("folder.xml")));
    // The two links point at each other and never lead to a file. The first may be made before its
    // target exists.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("loop-b.xml"), folder + QStringLiteral("loop-a.xml")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("loop-a.xml"), folder + QStringLiteral("loop-b.xml")));

    struct SCase
    {
        const char* name;
        const char* reason;   // part of the error line, or null when read
    };
    const SCase cases[] = {
        {"deepest.xml", nullptr},        {"deeper.xml", "nested deeper"},  {"nest100000.xml", "nested deeper"},
        {"huge.xml", "größer"},          {"pipe.xml", "Pipe"},             {"zero.xml", "Gerät"},
        {"folder.xml", "Ordner"},        {"loop-a.xml", "geöffnet"},
    };
    // One catalogue serves all cases, so the kernel list at the end shows that none of the refused
    // files added anything.
    COperatorCatalogue cat;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QLatin1String(c.name);
        QElapsedTimer clock;
        // The limit of five seconds below is meant for a reader that waits on the pipe or keeps
        // reading the device; a normal refusal is far quicker.
        clock.start();
        SCatalogueReadStats stats;
        const QStringList lines = CaptureStdout([&] { stats = cat.ReadAddon(user, QLatin1String(c.name)); });
        EXPECT_LT(clock.elapsed(), 5000);
        const QStringList errors = lines.filter(QStringLiteral("ERROR in "));
        if (c.reason == nullptr) {
            EXPECT_TRUE(errors.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(stats.iAccepted, 1);
        } else {
            // Exactly one line is required before errors[0] is used, so a file is not reported
            // twice either.
            ASSERT_EQ(errors.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ERROR in ") + path + QStringLiteral(": ")))
                << errors[0].toStdString();
            // The reasons contain umlauts, so they have to be decoded as UTF-8; Latin-1 would
            // never match "größer" or "Gerät".
            EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.reason))) << errors[0].toStdString();
            EXPECT_EQ(stats.iAccepted, 0);
        }
    }
    EXPECT_EQ(cat.Kernels(), QStringList{QStringLiteral("MP_calcPixelDeepest")});
    // the embedded reader shares the depth check
    QDomDocument doc;
    // Parse gets the bytes directly, without a file. It must fail and leave the document null, and
    // the capture keeps its error line out of the test output.
    CaptureStdout([&] { EXPECT_FALSE(COperatorCatalogue::Parse(nested(100000, "MP_calcPixelNest"), "x", &doc)); });
    EXPECT_TRUE(doc.isNull());
}

// The dispatcher matches kernel names by prefix: an add-on entry whose name
// only starts other kernels' names ("MP_calcPixelStructure" would run every
// structure driver) is logged and skipped; exact names, names that match
// nothing and the program's own catalogue stay.
TEST(OperatorCatalogue, AddonKernelsThatOnlyStartOtherNamesAreSkipped)
{
    QTemporaryDir home;
    const QString user = home.path() + QLatin1Char('/');
    struct SCase
    {
        const char* kernel;
        bool accepted;
    };
    // "MP_calcPixelNeonLigh" is one letter short of the full name below it: the shorter one is
    // skipped, the full one is accepted. The last row matches no kernel at all, so it cannot start
    // another by mistake and is kept.
    const SCase cases[] = {
        {"MP_calcPixelStructure", false},     {"MP_calcPixel", false},
        {"MP_calcPixelNeonLigh", false},      {"MP_calcPixelStructureSpot", true},
        {"MP_calcPixelNeonLight", true},      {"MP_calcPixelNoSuchKernelAtAll", true},
    };
    QByteArray body = "<operators>";
    for (const SCase& c : cases)
        body += Entry(QLatin1String(c.kernel), QLatin1String(c.kernel), QStringLiteral("artwork")).toUtf8();
    body += "</operators>";
    WriteAddon(home, QStringLiteral("light.xml"), body);

    COperatorCatalogue cat;
    SCatalogueReadStats stats;
    const QStringList lines = CaptureStdout([&] { stats = cat.ReadAddon(user, QStringLiteral("light.xml")); });
    QStringList accepted;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kernel);
        // The closing word matters to the filter below. Without it, the text for "MP_calcPixel"
        // would also be found in the lines for the longer skipped names, and the count would be
        // wrong.
        const QString line = QStringLiteral("Addon operator %1 skipped").arg(QLatin1String(c.kernel));
        EXPECT_EQ(cat.Kernels().contains(QLatin1String(c.kernel)), c.accepted);
        EXPECT_EQ(lines.filter(line).size(), c.accepted ? 0 : 1) << lines.join(QLatin1Char('\n')).toStdString();
        if (c.accepted)
            accepted << QLatin1String(c.kernel);
    }
    // The accepted kernels must stand in the order of the file, which is the order of the table.
    EXPECT_EQ(cat.Kernels(), accepted);
    EXPECT_EQ(stats.iAccepted, 3);

    // The program's own documents keep their names as they are.
    COperatorCatalogue own;
    // AddDocument takes the same short name that ReadAddon has just skipped, so the prefix rule
    // belongs to the add-on path alone.
    own.AddDocument(Doc(Entry(QStringLiteral("MP_calcPixelStructure"), QStringLiteral("s"), QStringLiteral("artwork"))));
    EXPECT_EQ(own.Kernels(), QStringList{QStringLiteral("MP_calcPixelStructure")});
}
