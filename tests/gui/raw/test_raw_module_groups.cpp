// The RAW adjust module's group data: the layout of the twelve groups, the
// built-in presets against the default record, the preset setters, the menu
// entry type in variants and the translated names.

#include "raw_module_fixture.h"

#include "foundation/raw_module_statics.h"
#include "gui/raw/raw_module_groups.h"
#include "model/raw_module_descriptors.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using D = SRawModuleData;
using G = CRawModuleGroupData;

// Answers the texts of one context (every context when null) with "<tr>" in
// front; with a key set, only that source text, with the answer given.
class CGroupDataTranslator : public QTranslator
{
public:
    // The context is kept as a bare pointer, not copied, so it has to outlive the translator; the
    // tests pass string literals or null. Leaving out the key selects the prefixing mode.
    CGroupDataTranslator(const char* pContext, QString key = {}, QString answer = {})
        : m_pContext(pContext), m_Key(std::move(key)), m_Answer(std::move(answer))
    {
    }
    // No translation file is loaded here, and the base class would then report itself as empty. Qt
    // treats an empty translator as having nothing to offer when it is installed, so this one says
    // it has content.
    bool isEmpty() const override { return false; }
    // A null QString means "no answer" to Qt, which then asks the next translator and finally
    // falls back to the source text. The disambiguation and the plural count play no part in the
    // answer.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // The null test has to come first: strcmp may not be given a null pointer, and null stands
        // for matching any context.
        if (m_pContext && std::strcmp(context, m_pContext) != 0)
            return QString();
        // Source texts arrive as UTF-8 bytes, so they are decoded as such; names with umlauts
        // would otherwise not equal a key made with fromUtf8.
        const QString source = QString::fromUtf8(sourceText);
        // With a key set, the other texts of the context stay untranslated instead of getting the
        // prefix. That lets a test show that exactly one entry was matched.
        if (!m_Key.isEmpty())
            return source == m_Key ? m_Answer : QString();
        // The prefix makes a translated text recognisable and keeps its source readable:
        // "Defaults" becomes "<tr>Defaults".
        return QStringLiteral("<tr>") + source;
    }

private:
    // Borrowed, not owned; null matches all contexts.
    const char* m_pContext;
    QString m_Key;
    QString m_Answer;
};

// Installs a translator for its lifetime.
class CGroupDataTranslatorGuard
{
public:
    // Forwards its arguments to the translator's constructor, so a guard is created with the same
    // one to three arguments. The member is fully built before the body runs, which is what allows
    // installing it there.
    template <typename... A>
    explicit CGroupDataTranslatorGuard(A&&... args) : m_Translator(std::forward<A>(args)...)
    {
        // Qt asks the most recently installed translator first, so this one takes precedence over
        // translators installed earlier.
        QCoreApplication::installTranslator(&m_Translator);
    }
    // The body of a destructor runs before the members are destroyed, so the application lets go
    // of the translator while it still exists.
    ~CGroupDataTranslatorGuard() { QCoreApplication::removeTranslator(&m_Translator); }

private:
    CGroupDataTranslator m_Translator;
};

// Saves and empties the content registry's group lists, and puts them back.
class CGroupDataRegistryGuard
{
public:
    // The copies are taken in the initialiser list, before the body clears the globals. The guard
    // must be created ahead of the first group data object in a test, because building one
    // registers its groups in the global list.
    CGroupDataRegistryGuard() : m_Available(g_vecAvailableGroups), m_Active(g_vecActiveGroups)
    {
        // Starting from an empty list lets a test expect exactly the ids 0 to 11, whatever ran
        // before it.
        g_vecAvailableGroups.clear();
        g_vecActiveGroups.clear();
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT macro, so
    // later tests see the lists as they were.
    ~CGroupDataRegistryGuard()
    {
        g_vecAvailableGroups = m_Available;
        g_vecActiveGroups = m_Active;
    }

private:
    QList<int> m_Available;
    QList<int> m_Active;
};

// Collects standard output for its lifetime.
class CGroupDataCoutCapture
{
public:
    // Swaps the buffer behind std::cout for the one in m_Text and remembers the old one. m_Text is
    // declared before m_pSaved and is therefore already built when its buffer is handed over.
    CGroupDataCoutCapture() : m_pSaved(std::cout.rdbuf(m_Text.rdbuf())) {}
    // The old buffer has to go back before m_Text is destroyed, or std::cout would keep writing
    // into a buffer that no longer exists.
    ~CGroupDataCoutCapture() { std::cout.rdbuf(m_pSaved); }
    std::string Text() const { return m_Text.str(); }

private:
    // Must stay declared ahead of m_pSaved, because the initialiser of m_pSaved already uses this
    // stream's buffer.
    std::ostringstream m_Text;
    // The buffer std::cout had before; it is not owned here, just put back.
    std::streambuf* m_pSaved;
};

// Counts occurrences that do not overlap, anywhere in the text and not just at the start of a
// line. The searched string must not be empty, since the search position would then never move on.
int CountGroupDataLines(const std::string& text, const std::string& line)
{
    int count = 0;
    // Each search resumes behind the previous hit: looking for "aa" in "aaaa" hits at 0 and 2 and
    // gives 2.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

// Compares the plain value part of two records bit by bit, which is stricter than comparing
// floats: 0.0 and -0.0 count as different. Members of the record outside the base block, such as
// its name, need checks of their own.
bool SameValueBlock(const D& a, const D& b)
{
    // The casts pick the base part of each record. Running memcmp over the whole derived record
    // would also take in the QString, whose internal pointer may differ for equal texts.
    return std::memcmp(static_cast<const SRawModuleValueBlock*>(&a), static_cast<const SRawModuleValueBlock*>(&b),
                       sizeof(SRawModuleValueBlock)) == 0;
}

// The slider, else spin-box descriptor that edits a float value.
const SRawModuleValueFloatDesc* GroupDataDescOfValue(const CRawModuleValueContainer& values, int iValue)
{
    // Sliders are searched first, so a value described by both kinds would be answered with its
    // slider. The result points into the container and is valid no longer than the container
    // itself.
    for (int i = 0; i < values.m_SliderDescs.Count(); ++i)
        if (int(values.m_SliderDescs.At(i).eValue) == iValue)
            return &values.m_SliderDescs.At(i);
    for (int i = 0; i < values.m_SpinBoxDescs.Count(); ++i)
        if (int(values.m_SpinBoxDescs.At(i).eValue) == iValue)
            return &values.m_SpinBoxDescs.At(i);
    // No descriptor edits this value; callers have to test for null before converting with it.
    return nullptr;
}

// ---------------------------------------------------------------- group names

TEST(RawModuleGroupNames, NamesByIdWithAndWithoutTranslation)
{
    // A few known ids, two of them with non-ASCII names, then the first id past the end, a
    // negative one and a far too large one.
    const struct
    {
        int iGroup;
        const char* pName;   // null: no name
    } cases[] = {{0, "Weißabgleich"}, {1, "Entrauschen / Schärfen"}, {3, "Belichtung"}, {10, "AI"},
                 {11, "Allgemein"},   {12, nullptr},                  {-1, nullptr},      {1000, nullptr}};

    for (const auto& c : cases) {
        // Adds the group id to the message of any failure inside this pass, as all cases share the
        // same checks.
        SCOPED_TRACE(c.iGroup);
        // An id without a name is answered with this fixed marker, not with an empty string.
        const QString plain = c.pName ? QString::fromUtf8(c.pName) : QStringLiteral("___UNKNOWN___");
        EXPECT_EQ(G::GetGroupName(c.iGroup), plain);
        {
            // The group names' own context; the UTF-8 key has to match.
            CGroupDataTranslatorGuard tr("CRawModuleGroupData");
            // The marker for an unknown id is expected without the prefix, so it must not be sent
            // through translation.
            EXPECT_EQ(G::GetGroupName(c.iGroup), c.pName ? "<tr>" + plain : plain);
        }
        {
            // A translator for a different context must have no effect; this fails if the names
            // were looked up under that context.
            CGroupDataTranslatorGuard tr("CRawModuleSliderDescContainer");
            EXPECT_EQ(G::GetGroupName(c.iGroup), plain);
        }
        {
            // This translator answers for any context, so an unprefixed marker here shows that it
            // was not looked up under some other context either.
            CGroupDataTranslatorGuard tr(nullptr);
            EXPECT_EQ(G::GetGroupName(c.iGroup), c.pName ? "<tr>" + plain : plain);
        }
    }
    EXPECT_EQ(G::eGRP_GENERAL, 11);
    EXPECT_EQ(G::GetDefaultsName(), "Defaults");
    EXPECT_EQ(G::GetUserName(), "User");
    // Stays installed until the end of the test, so the untranslated names have to be checked
    // above it.
    CGroupDataTranslatorGuard tr("CRawModuleGroupData");
    EXPECT_EQ(G::GetDefaultsName(), "<tr>Defaults");
    EXPECT_EQ(G::GetUserName(), "<tr>User");
}

// ---------------------------------------------------------------- layout

TEST(RawModuleGroupLayout, EntriesKindsAndCountsPerGroup)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    const G data(values);

    // Entries per group, with separators and headlines included. They add up to 186, the total
    // that is checked again further down by kind.
    const int expectedSizes[G::kGroupCount] = {5, 15, 17, 23, 17, 9, 24, 10, 25, 19, 21, 1};
    int controls = 0, separators = 0, headlines = 0;
    // Item id to the group that lists it; filled during the walk, it serves both to detect
    // duplicates and to look up placements afterwards.
    std::map<int, int> groupOfItem;
    for (int g = 0; g < G::kGroupCount; ++g) {
        SCOPED_TRACE(g);
        const QVector<SRawModuleLayoutItem>& layout = data.GetLayout(g);
        EXPECT_EQ(layout.size(), expectedSizes[g]);
        for (const SRawModuleLayoutItem& item : layout) {
            SCOPED_TRACE(item.iItem);
            // Separators are sorted out first because their id is a marker and not a control, so
            // the range and descriptor checks below do not apply to them.
            if (item.iItem == eITEM_SEPERATOR) {
                ++separators;
                // Four heights are in use, in pixels. Separators carry no text; headlines are
                // entries of their own.
                EXPECT_TRUE(item.iHeight == 0 || item.iHeight == 10 || item.iHeight == 15 || item.iHeight == 30);
                EXPECT_TRUE(item.strText.isEmpty());
                continue;
            }
            // From here on the entry is a headline or a control. Neither sets a height or a line,
            // so both must still have the default values of a new layout item.
            EXPECT_EQ(item.iHeight, -1);
            EXPECT_FALSE(item.bLine);
            if (item.iItem == eITEM_HEADLINE) {
                ++headlines;
                EXPECT_FALSE(item.strText.isEmpty());
                continue;
            }
            ++controls;
            EXPECT_TRUE(item.strText.isEmpty());
            // These two end the test on failure, as the remaining checks treat the id as that of a
            // real control.
            ASSERT_GE(item.iItem, 0);
            ASSERT_LT(item.iItem, kRawModuleItemCount);
            // emplace refuses a key that is already present, so its flag turns false when an item
            // occurs twice, be it in one group or in two.
            EXPECT_TRUE(groupOfItem.emplace(item.iItem, g).second) << "item listed twice";
            // A control normally gets its kind from having a descriptor in one of the three
            // containers.
            const bool described = values.m_SliderDescs.FindItem(item.iItem) ||
                                   values.m_SpinBoxDescs.FindItem(item.iItem) ||
                                   values.m_CheckBoxDescs.FindItem(item.iItem);
            // Three entries are controls without a descriptor. The comparison below works as an
            // exclusive or: these three must have none, and the other ids must have at least one.
            const bool custom = item.iItem == 4 || item.iItem == 72 || item.iItem == 76;
            EXPECT_TRUE(described != custom);
        }
        // Every group but the last opens with a 0-pixel separator with line.
        ASSERT_FALSE(layout.isEmpty());
        // The last group is left out because its single entry is a control.
        if (g < G::eGRP_GENERAL) {
            EXPECT_EQ(layout.front().iItem, eITEM_SEPERATOR);
            EXPECT_EQ(layout.front().iHeight, 0);
            EXPECT_TRUE(layout.front().bLine);
        }
    }
    // The three kinds together give the same 186 as the sizes per group: 118 + 39 + 29.
    EXPECT_EQ(controls + separators + headlines, 186);
    EXPECT_EQ(controls, 118);
    EXPECT_EQ(separators, 39);
    EXPECT_EQ(headlines, 29);

    // The custom controls place 1, 2, 3 and 75 themselves.
    for (int item : {1, 2, 3, 75})
        EXPECT_EQ(groupOfItem.count(item), 0u) << item;
    // Every other slider and both check boxes have their place.
    for (int i = 0; i < values.m_SliderDescs.Count(); ++i) {
        // Walks the descriptors instead of the layout, so a slider that was described but never
        // placed in a group is noticed.
        const int item = values.m_SliderDescs.At(i).iItem;
        // Item 75 has a slider descriptor but no layout entry of its own, as checked above, so it
        // is the one exception.
        if (item != 75) {
            EXPECT_EQ(groupOfItem.count(item), 1u) << item;
        }
    }
    // One sample from each special kind: the two check boxes 87 and 101, and the three custom
    // controls.
    EXPECT_EQ(groupOfItem[87], int(G::eGRP_DISTORTION));
    EXPECT_EQ(groupOfItem[101], int(G::eGRP_GENERAL));
    EXPECT_EQ(groupOfItem[4], int(G::eGRP_WHITEBALANCE));
    EXPECT_EQ(groupOfItem[72], int(G::eGRP_DISTORTION));
    EXPECT_EQ(groupOfItem[76], int(G::eGRP_DISTORTION));

    // Display order where the ids are not ascending, and the ends of groups 8 and 11.
    auto itemsOf = [&](int g) {
        // Returns the control ids of a group in display order. The filter drops separators and
        // headlines, which works because their marker ids are not below kRawModuleItemCount.
        std::vector<int> items;
        for (const SRawModuleLayoutItem& item : data.GetLayout(g))
            if (item.iItem < kRawModuleItemCount)
                items.push_back(item.iItem);
        return items;
    };
    // Of the 21 entries in this group, 12 are controls. The vector comparison checks their order
    // as well as their presence.
    EXPECT_EQ(itemsOf(G::eGRP_AI), (std::vector<int>{117, 120, 112, 111, 113, 116, 110, 119, 118, 121, 115, 114}));
    // The group ends with a 30-pixel gap without a line, followed by check box 87.
    const QVector<SRawModuleLayoutItem>& distortion = data.GetLayout(G::eGRP_DISTORTION);
    EXPECT_EQ(distortion.back().iItem, 87);
    EXPECT_EQ(distortion[distortion.size() - 2].iHeight, 30);
    EXPECT_FALSE(distortion[distortion.size() - 2].bLine);
    EXPECT_EQ(data.GetLayout(G::eGRP_GENERAL).front().iItem, 101);
    // Index 1 because index 0 is the opening separator. The expected text is decoded from UTF-8,
    // so a headline stored with the wrong encoding would not match.
    EXPECT_EQ(data.GetLayout(G::eGRP_DENOISE)[1].strText, QString::fromUtf8("Präzision"));
}

// Building group data fills the global list of available groups as a side effect. The test builds
// two objects in turn to show that registering is not repeated.
TEST(RawModuleGroupLayout, GroupsBecomeAvailableInOrderOnce)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    {
        // The inner scope destroys the first object before the second is built. The ids have to
        // stay in the registry after that, otherwise the second check would say nothing about
        // duplicates.
        const G data(values);
        EXPECT_EQ(g_vecAvailableGroups, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        // Building makes groups available but activates none of them.
        EXPECT_TRUE(g_vecActiveGroups.isEmpty());
    }
    const G again(values);
    // Still 12 and not 24: the second object has to recognise ids that are already listed.
    EXPECT_EQ(g_vecAvailableGroups.size(), 12);
}

// Headline texts are translated once, while the constructor fills the layout, and kept as plain
// strings. After a change of language an existing object therefore keeps the old texts.
TEST(RawModuleGroupLayout, HeadlinesAreTranslatedWhenTheTableRuns)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    // Held by pointer so that the object can be built inside the translator's scope and still be
    // there after it.
    std::unique_ptr<G> data;
    {
        CGroupDataTranslatorGuard tr("CRawModuleGroupData");
        data = std::make_unique<G>(values);
    }
    // Stored at build time: removing the translator changes nothing.
    EXPECT_EQ(data->GetLayout(G::eGRP_EXPOSE)[1].strText, "<tr>EV-Wert");
    {
        // The control panel's context is the wrong one for headlines, so the source text has to
        // come through unchanged.
        CGroupDataTranslatorGuard tr("CRawModuleControls");
        const G other(values);
        EXPECT_EQ(other.GetLayout(G::eGRP_EXPOSE)[1].strText, "EV-Wert");
    }
}

// Adding to a group id outside 0 to 11 must be dropped silently, and asking for such a group must
// give an empty layout.
TEST(RawModuleGroupLayout, IdsOutsideTheGroupsAreIgnored)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    G data(values);
    SRawModuleLayoutItem item;
    // The defaults of a new layout item: no control, no height, no line and no text. The layout
    // checks rely on them for entries that leave these fields unset.
    EXPECT_EQ(item.iItem, -1);
    EXPECT_EQ(item.iHeight, -1);
    EXPECT_FALSE(item.bLine);
    EXPECT_TRUE(item.strText.isEmpty());
    item.iItem = 7;
    for (int g : {-1, 12, 1000}) {
        data.AddLayoutItem(g, item);
        EXPECT_TRUE(data.GetLayout(g).isEmpty()) << g;
    }
    // Counting all groups again shows that the three refused entries did not end up in some valid
    // group instead.
    int total = 0;
    for (int g = 0; g < G::kGroupCount; ++g)
        total += int(data.GetLayout(g).size());
    EXPECT_EQ(total, 186);
    // A valid id still works: group 11 goes from one entry to two, with the new one at the end.
    data.AddLayoutItem(11, item);
    EXPECT_EQ(data.GetLayout(11).size(), 2);
    EXPECT_EQ(data.GetLayout(11).back().iItem, 7);
}

// ---------------------------------------------------------------- presets

struct SGroupPresetExpect
{
    // Index of the group, 0 to 10 in the table, as the last group has no presets.
    int iGroup;
    // Position in the group's list, with separators counted. Moving a preset or a separator
    // therefore shifts the rows behind it.
    int iPos;
    const char* pKey;   // null: separator
    // The numbers are in the units the control shows, not the stored 0 to 1 values; the test
    // converts them through the descriptor. A value missing here has to equal the default.
    std::vector<std::pair<D::EValueFloat, int>> values;   // value id, display value
};

// The presets as (value id, display value) pairs: what each one sets on
// top of the default record.
const std::vector<SGroupPresetExpect>& ExpectedGroupPresets()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows run by group and then by position, separators included, and their number has to
    // match the total the test checks.
    static const std::vector<SGroupPresetExpect> rows = {
        // eGRP_WHITEBALANCE
        {0, 0, "RAWPreset eGRP_WHITEBALANCE warm", {{D::eWHITEBALANCE_TEMPERATURE, 8000}}},
        {0, 1, "RAWPreset eGRP_WHITEBALANCE sehr warm", {{D::eWHITEBALANCE_TEMPERATURE, 13000}}},
        {0, 2, "RAWPreset eGRP_WHITEBALANCE kühl", {{D::eWHITEBALANCE_TEMPERATURE, 4000}}},
        {0, 3, "RAWPreset eGRP_WHITEBALANCE sehr kühl", {{D::eWHITEBALANCE_TEMPERATURE, 2000}}},
        {0, 4, nullptr, {}},
        {0, 5, "RAWPreset eGRP_WHITEBALANCE Rotstich korrigieren", {{D::eWHITEBALANCE_GREEN, 247}, {D::eWHITEBALANCE_BLUE, 247}}},
        {0, 6, "RAWPreset eGRP_WHITEBALANCE Orangestich korrigieren", {{D::eWHITEBALANCE_GREEN, 247}, {D::eWHITEBALANCE_BLUE, 240}}},
        {0, 7, "RAWPreset eGRP_WHITEBALANCE gelbstich korrigieren", {{D::eWHITEBALANCE_BLUE, 240}}},
        {0, 8, "RAWPreset eGRP_WHITEBALANCE Grünstich korrigieren", {{D::eWHITEBALANCE_RED, 247}, {D::eWHITEBALANCE_BLUE, 247}}},
        {0, 9, "RAWPreset eGRP_WHITEBALANCE Türkisstich korrigieren", {{D::eWHITEBALANCE_RED, 240}}},
        {0, 10, "RAWPreset eGRP_WHITEBALANCE Blaustich korrigieren", {{D::eWHITEBALANCE_RED, 247}, {D::eWHITEBALANCE_GREEN, 247}}},
        // eGRP_DENOISE
        {1, 0, "RAWPreset eGRP_DENOISE sehr leicht entrauschen", {{D::eDENOISE_NOISE, 60}, {D::eDENOISE_COLOR, 10}, {D::eDENOISE_COLORCLOUDS, 5}}},
        {1, 1, "RAWPreset eGRP_DENOISE leicht entrauschen", {{D::eDENOISE_NOISE, 110}, {D::eDENOISE_COLOR, 15}, {D::eDENOISE_COLORCLOUDS, 10}}},
        {1, 2, "RAWPreset eGRP_DENOISE stark entrauschen", {{D::eDENOISE_QUALITY, 4}, {D::eDENOISE_NOISE, 155}, {D::eDENOISE_COLOR, 25}, {D::eDENOISE_COLORCLOUDS, 20}}},
        {1, 3, "RAWPreset eGRP_DENOISE stärker entrauschen", {{D::eDENOISE_QUALITY, 5}, {D::eDENOISE_NOISE, 230}, {D::eDENOISE_COLOR, 35}, {D::eDENOISE_COLORCLOUDS, 30}}},
        {1, 4, "RAWPreset eGRP_DENOISE sehr stark entrauschen", {{D::eDENOISE_QUALITY, 6}, {D::eDENOISE_NOISE, 310}, {D::eDENOISE_COLOR, 50}, {D::eDENOISE_COLORCLOUDS, 40}}},
        {1, 5, nullptr, {}},
        {1, 6, "RAWPreset eGRP_DENOISE nur Farbe entrauschen", {{D::eDENOISE_COLOR, 85}, {D::eDENOISE_COLORCLOUDS, 70}}},
        {1, 7, "RAWPreset eGRP_DENOISE Hotpixel reduzieren", {{D::eDENOISE_HOTPIXEL, 550}}},
        {1, 8, nullptr, {}},
        {1, 9, "RAWPreset eGRP_DENOISE leicht schärfen", {{D::eDENOISE_SHARPEN, 300}}},
        {1, 10, "RAWPreset eGRP_DENOISE stark schärfen", {{D::eDENOISE_QUALITY, 5}, {D::eDENOISE_SHARPEN, 550}}},
        {1, 11, "RAWPreset eGRP_DENOISE intensiv schärfen", {{D::eDENOISE_QUALITY, 8}, {D::eDENOISE_SHARPEN, 800}}},
        {1, 12, nullptr, {}},
        {1, 13, "RAWPreset eGRP_DENOISE leicht glätten", {{D::eDENOISE_SMOOTH, 200}}},
        {1, 14, "RAWPreset eGRP_DENOISE stark glätten", {{D::eDENOISE_SMOOTH, 500}}},
        {1, 15, "RAWPreset eGRP_DENOISE intensiv glätten", {{D::eDENOISE_SMOOTH, 850}}},
        // eGRP_COLORBALANCE
        {2, 0, "RAWPreset eGRP_COLORBALANCE roter Farbton", {{D::eCOLORBALANCE_CR, 20}, {D::eCOLORBALANCE_MG, -5}, {D::eCOLORBALANCE_YB, -10}}},
        {2, 1, "RAWPreset eGRP_COLORBALANCE grüner Farbton", {{D::eCOLORBALANCE_CR, -10}, {D::eCOLORBALANCE_MG, 20}, {D::eCOLORBALANCE_YB, -5}}},
        {2, 2, "RAWPreset eGRP_COLORBALANCE blauer Farbton", {{D::eCOLORBALANCE_CR, -10}, {D::eCOLORBALANCE_MG, -5}, {D::eCOLORBALANCE_YB, 20}}},
        {2, 3, nullptr, {}},
        {2, 4, "RAWPreset eGRP_COLORBALANCE cross color 1", {{D::eCOLORBALANCE_WHITE, -10}, {D::eCOLORBALANCE_WHITE_CR, -80}, {D::eCOLORBALANCE_WHITE_MG, -10}, {D::eCOLORBALANCE_BLACK, 20}, {D::eCOLORBALANCE_BLACK_CR, 80}, {D::eCOLORBALANCE_BLACK_MG, 10}}},
        {2, 5, "RAWPreset eGRP_COLORBALANCE cross color 2", {{D::eCOLORBALANCE_WHITE_CR, -10}, {D::eCOLORBALANCE_WHITE_MG, -90}, {D::eCOLORBALANCE_BLACK, 20}, {D::eCOLORBALANCE_BLACK_MG, 75}}},
        {2, 6, "RAWPreset eGRP_COLORBALANCE cross color 3", {{D::eCOLORBALANCE_WHITE, -10}, {D::eCOLORBALANCE_WHITE_YB, -70}, {D::eCOLORBALANCE_BLACK, 20}, {D::eCOLORBALANCE_BLACK_YB, 95}}},
        {2, 7, nullptr, {}},
        {2, 8, "RAWPreset eGRP_COLORBALANCE komprimiert", {{D::eCOLORBALANCE_WHITE, -25}, {D::eCOLORBALANCE_BLACK, 20}}},
        {2, 9, "RAWPreset eGRP_COLORBALANCE stark komprimiert", {{D::eCOLORBALANCE_WHITE, -60}, {D::eCOLORBALANCE_BLACK, 45}}},
        {2, 10, "RAWPreset eGRP_COLORBALANCE kontrast", {{D::eCOLORBALANCE_WHITE, 25}, {D::eCOLORBALANCE_BLACK, -20}}},
        {2, 11, "RAWPreset eGRP_COLORBALANCE hoher kontrast", {{D::eCOLORBALANCE_WHITE, 60}, {D::eCOLORBALANCE_BLACK, -45}}},
        // eGRP_EXPOSE
        {3, 0, "RAWPreset eGRP_EXPOSE brillant", {{D::eEXPOSE_BRILLIANCE, 35}, {D::eEXPOSE_GAMMA, -10}}},
        {3, 1, "RAWPreset eGRP_EXPOSE dramatisch", {{D::eEXPOSE_BRILLIANCE, 45}, {D::eEXPOSE_DYN_BRIGHTNESS, 65}, {D::eEXPOSE_SOFTCONTRAST, 50}}},
        {3, 2, nullptr, {}},
        {3, 3, "RAWPreset eGRP_EXPOSE hell", {{D::eEXPOSE_EV_FINE, 20}, {D::eEXPOSE_DYN_BRIGHTNESS, 50}}},
        {3, 4, "RAWPreset eGRP_EXPOSE sehr hell", {{D::eEXPOSE_EV_FINE, 35}, {D::eEXPOSE_DYN_BRIGHTNESS, 80}}},
        {3, 5, "RAWPreset eGRP_EXPOSE dunkel", {{D::eEXPOSE_GAMMA, -10}, {D::eEXPOSE_DYN_BRIGHTNESS, -80}}},
        {3, 6, "RAWPreset eGRP_EXPOSE sehr dunkel", {{D::eEXPOSE_GAMMA, -25}, {D::eEXPOSE_DYN_BRIGHTNESS, -95}}},
        {3, 7, nullptr, {}},
        {3, 8, "RAWPreset eGRP_EXPOSE Spitzlichter reduzieren", {{D::eEXPOSE_DYN_BRIGHTNESS, 10}, {D::eEXPOSE_LIGHTS, -35}, {D::eEXPOSE_BALANCE_LIGHTS, 30}}},
        {3, 9, "RAWPreset eGRP_EXPOSE Spitzlichter stark reduzieren", {{D::eEXPOSE_DYN_BRIGHTNESS, 25}, {D::eEXPOSE_LIGHTS, -80}, {D::eEXPOSE_BALANCE_LIGHTS, 50}}},
        {3, 10, "RAWPreset eGRP_EXPOSE Schatten aufhellen", {{D::eEXPOSE_SHADOWS, 25}, {D::eEXPOSE_BALANCE_SHADOWS, 30}}},
        {3, 11, "RAWPreset eGRP_EXPOSE Schatten stark aufhellen", {{D::eEXPOSE_SHADOWS, 60}, {D::eEXPOSE_BALANCE_SHADOWS, 50}}},
        {3, 12, nullptr, {}},
        {3, 13, "RAWPreset eGRP_EXPOSE bleichen", {{D::eEXPOSE_GAMMA, 20}, {D::eEXPOSE_SHADOWS, -90}, {D::eEXPOSE_LIGHTS, 40}}},
        {3, 14, "RAWPreset eGRP_EXPOSE normalisieren", {{D::eEXPOSE_BALANCE_SHADOWS, 40}, {D::eEXPOSE_BALANCE_LIGHTS, 40}}},
        {3, 15, "RAWPreset eGRP_EXPOSE stark normalisieren", {{D::eEXPOSE_BALANCE_SHADOWS, 95}, {D::eEXPOSE_BALANCE_LIGHTS, 95}}},
        // eGRP_DETAIL
        {4, 0, "RAWPreset eGRP_DETAIL Details erhöhen", {{D::eDETAIL_CLARITY, 85}}},
        {4, 1, "RAWPreset eGRP_DETAIL Details stark erhöhen", {{D::eDETAIL_CLARITY, 170}, {D::eDETAIL_MICRODETAIL, 50}}},
        {4, 2, "RAWPreset eGRP_DETAIL Details reduzieren", {{D::eDETAIL_CLARITY, -60}}},
        {4, 3, "RAWPreset eGRP_DETAIL Details stark reduzieren", {{D::eDETAIL_CLARITY, -95}, {D::eDETAIL_MICRODETAIL, -100}}},
        {4, 4, nullptr, {}},
        {4, 5, "RAWPreset eGRP_DETAIL Mikrodetails verstärken", {{D::eDETAIL_MICRODETAIL, 160}}},
        {4, 6, "RAWPreset eGRP_DETAIL intensive Mikrodetails", {{D::eDETAIL_CLARITY, 20}, {D::eDETAIL_MICRODETAIL, 210}}},
        {4, 7, "RAWPreset eGRP_DETAIL Mikrodetails reduzieren", {{D::eDETAIL_MICRODETAIL, -60}}},
        {4, 8, "RAWPreset eGRP_DETAIL Mikrodetails stark reduzieren", {{D::eDETAIL_CLARITY, -10}, {D::eDETAIL_MICRODETAIL, -95}}},
        {4, 9, nullptr, {}},
        {4, 10, "RAWPreset eGRP_DETAIL weiche Details", {{D::eDETAIL_SOFTDETAIL, 50}}},
        // eGRP_COLORFILTER
        {5, 0, "RAWPreset eGRP_COLORFILTER Rotfilter (gering)", {{D::eCOLORFILTER_RED, 35}}},
        {5, 1, "RAWPreset eGRP_COLORFILTER Rotfilter (stark)", {{D::eCOLORFILTER_RED, 75}}},
        {5, 2, "RAWPreset eGRP_COLORFILTER Orangefilter", {{D::eCOLORFILTER_ORANGE, 60}}},
        {5, 3, "RAWPreset eGRP_COLORFILTER Orange-Gelbfilter", {{D::eCOLORFILTER_ORANGE, 30}, {D::eCOLORFILTER_YELLOW, 30}}},
        {5, 4, "RAWPreset eGRP_COLORFILTER Gelbfilter", {{D::eCOLORFILTER_YELLOW, 60}}},
        {5, 5, "RAWPreset eGRP_COLORFILTER Gelb-Grünfilter (leicht)", {{D::eCOLORFILTER_YELLOGREEN, 30}}},
        {5, 6, "RAWPreset eGRP_COLORFILTER Gelb-Grünfilter (stark)", {{D::eCOLORFILTER_YELLOGREEN, 70}}},
        {5, 7, "RAWPreset eGRP_COLORFILTER Grünfilter", {{D::eCOLORFILTER_GREEN, 60}}},
        {5, 8, "RAWPreset eGRP_COLORFILTER Türkisfilter", {{D::eCOLORFILTER_CYAN, 60}}},
        {5, 9, "RAWPreset eGRP_COLORFILTER Blaufilter (leicht)", {{D::eCOLORFILTER_BLUE, 40}}},
        {5, 10, "RAWPreset eGRP_COLORFILTER Blaufilter (stark)", {{D::eCOLORFILTER_BLUE, 75}}},
        {5, 11, "RAWPreset eGRP_COLORFILTER Violettfilter", {{D::eCOLORFILTER_PURPLE, 60}}},
        // eGRP_COLOR
        {6, 0, "RAWPreset eGRP_COLOR Farbe etwas verstärken", {{D::eCOLOR_DYNAMIC, 25}, {D::eCOLOR_INTENSITY, 105}}},
        {6, 1, "RAWPreset eGRP_COLOR Farbe deutlich verstärken", {{D::eCOLOR_DYNAMIC, 75}, {D::eCOLOR_INTENSITY, 110}}},
        {6, 2, nullptr, {}},
        {6, 3, "RAWPreset eGRP_COLOR Farbe etwas reduzieren", {{D::eCOLOR_DYNAMIC, -45}, {D::eCOLOR_INTENSITY, 95}}},
        {6, 4, "RAWPreset eGRP_COLOR Farbe deutlich reduzieren", {{D::eCOLOR_DYNAMIC, -75}, {D::eCOLOR_INTENSITY, 90}}},
        {6, 5, nullptr, {}},
        {6, 6, "RAWPreset eGRP_COLOR Sommerlich", {{D::eCOLOR_GAMMA_RED, 80}, {D::eCOLOR_GAMMA_GREEN, 40}}},
        {6, 7, "RAWPreset eGRP_COLOR Winterlich", {{D::eCOLOR_DYNAMIC, -40}, {D::eCOLOR_BLEACHBYPASS, 10}, {D::eCOLOR_GAMMA_GREEN, 40}, {D::eCOLOR_GAMMA_BLUE, 80}}},
        {6, 8, "RAWPreset eGRP_COLOR Pastell", {{D::eCOLOR_PASTELL, 50}, {D::eCOLOR_BLEACHBYPASS, 25}}},
        {6, 9, nullptr, {}},
        {6, 10, "RAWPreset eGRP_COLOR CA leicht reduzieren", {{D::eCOLOR_ABERRATION, 25}}},
        {6, 11, "RAWPreset eGRP_COLOR CA stark reduzieren", {{D::eCOLOR_ABERRATION, 60}}},
        {6, 12, nullptr, {}},
        {6, 13, "RAWPreset eGRP_COLOR Beugung Magenta-Grün", {{D::eCOLOR_CA_GREEN, 340}, {D::eCOLOR_ABERRATION, 10}}},
        {6, 14, "RAWPreset eGRP_COLOR Beugung Gelb-Blau", {{D::eCOLOR_CA_BLUE, 340}, {D::eCOLOR_ABERRATION, 10}}},
        {6, 15, "RAWPreset eGRP_COLOR Beugung Cyan-Red", {{D::eCOLOR_CA_RED, 340}, {D::eCOLOR_ABERRATION, 10}}},
        // eGRP_PALETTE
        {7, 0, "RAWPreset eGRP_PALETTE Organisch", {{D::ePALETTE_RED, 5}, {D::ePALETTE_ORANGE, 15}, {D::ePALETTE_YELLOW, 35}, {D::ePALETTE_GREEN, 45}}},
        {7, 1, "RAWPreset eGRP_PALETTE intensives Grün", {{D::ePALETTE_YELLOW, 30}, {D::ePALETTE_GREEN, 95}}},
        {7, 2, "RAWPreset eGRP_PALETTE intensives Himmelblau", {{D::ePALETTE_CYAN, 35}, {D::ePALETTE_BLUE, 75}, {D::ePALETTE_PURPLE, 5}}},
        {7, 3, "RAWPreset eGRP_PALETTE tiefes Rot", {{D::ePALETTE_RED, 80}, {D::ePALETTE_ORANGE, 65}, {D::ePALETTE_YELLOW, 25}, {D::ePALETTE_MAGENTA, 20}}},
        {7, 4, "RAWPreset eGRP_PALETTE warme Farbtöne", {{D::ePALETTE_RED, 75}, {D::ePALETTE_ORANGE, 60}, {D::ePALETTE_YELLOW, 35}, {D::ePALETTE_GREEN, 5}, {D::ePALETTE_CYAN, -5}, {D::ePALETTE_BLUE, -15}, {D::ePALETTE_PURPLE, -10}, {D::ePALETTE_MAGENTA, 15}}},
        {7, 5, "RAWPreset eGRP_PALETTE frische Farbtöne", {{D::ePALETTE_RED, -40}, {D::ePALETTE_ORANGE, -35}, {D::ePALETTE_YELLOW, -25}, {D::ePALETTE_GREEN, -10}, {D::ePALETTE_CYAN, 25}, {D::ePALETTE_BLUE, 45}, {D::ePALETTE_PURPLE, 10}, {D::ePALETTE_MAGENTA, -25}}},
        // eGRP_DISTORTION
        {8, 0, "RAWPreset eGRP_DISTORTION Randlicht aufhellen", {{D::eDISTORTION_VIGNETTE, 400}}},
        {8, 1, "RAWPreset eGRP_DISTORTION Randlicht stark aufhellen", {{D::eDISTORTION_VIGNETTE, 750}}},
        {8, 2, "RAWPreset eGRP_DISTORTION Randlicht abdunkeln", {{D::eDISTORTION_VIGNETTE, -400}}},
        {8, 3, "RAWPreset eGRP_DISTORTION Randlicht stark abdunkeln", {{D::eDISTORTION_VIGNETTE, -750}}},
        {8, 4, nullptr, {}},
        {8, 5, "RAWPreset eGRP_DISTORTION leichte Tonnenverzeichnung ausgleichen", {{D::eDISTORTION_LENS, -200}}},
        {8, 6, "RAWPreset eGRP_DISTORTION starke Tonnenverzeichnung ausgleichen", {{D::eDISTORTION_LENS, -450}}},
        {8, 7, "RAWPreset eGRP_DISTORTION leichte Kissenverzeichnung ausgleichen", {{D::eDISTORTION_LENS, 200}}},
        {8, 8, "RAWPreset eGRP_DISTORTION starke Kissenverzeichnung ausgleichen", {{D::eDISTORTION_LENS, 450}}},
        {8, 9, nullptr, {}},
        {8, 10, "RAWPreset eGRP_DISTORTION Bildbereich um 10% verkleinern", {{D::eDISTORTION_ZOOM, 900}}},
        {8, 11, "RAWPreset eGRP_DISTORTION Bildbereich um 20% verkleinern", {{D::eDISTORTION_ZOOM, 800}}},
        {8, 12, nullptr, {}},
        {8, 13, "RAWPreset eGRP_DISTORTION 10% breiter", {{D::eDISTORTION_ASPECT, 100}}},
        {8, 14, "RAWPreset eGRP_DISTORTION 10% schmaler", {{D::eDISTORTION_ASPECT, -100}}},
        {8, 15, nullptr, {}},
        {8, 16, "RAWPreset eGRP_DISTORTION nach hinten kippen", {{D::eDISTORTION_TRAPEZH, 200}}},
        {8, 17, "RAWPreset eGRP_DISTORTION nach vorne kippen", {{D::eDISTORTION_TRAPEZH, -200}}},
        {8, 18, "RAWPreset eGRP_DISTORTION nach links kippen", {{D::eDISTORTION_TRAPEZV, 200}}},
        {8, 19, "RAWPreset eGRP_DISTORTION nach rechts kippen", {{D::eDISTORTION_TRAPEZV, -200}}},
        // eGRP_FX
        {9, 0, "RAWPreset eGRP_FX Dunst leicht reduzieren", {{D::eFX_FOG, 15}, {D::eFX_HIGHLIGHTS, 5}}},
        {9, 1, "RAWPreset eGRP_FX Dunst stark reduzieren", {{D::eFX_FOG, 45}, {D::eFX_HIGHLIGHTS, 10}}},
        {9, 2, "RAWPreset eGRP_FX Dunst intensiv reduzieren", {{D::eFX_FOG, 75}, {D::eFX_HIGHLIGHTS, 20}}},
        {9, 3, nullptr, {}},
        {9, 4, "RAWPreset eGRP_FX schwacher Polfilter", {{D::eFX_POLFILTER, 25}}},
        {9, 5, "RAWPreset eGRP_FX starker Polfilter", {{D::eFX_POLFILTER, 55}}},
        {9, 6, nullptr, {}},
        {9, 7, "RAWPreset eGRP_FX Altes Foto", {{D::eFX_SEPIA, 15}, {D::eFX_GRAIN, 5}, {D::eFX_FRACTALGRAIN, 30}}},
        {9, 8, "RAWPreset eGRP_FX sehr altes Foto", {{D::eFX_SEPIA, 40}, {D::eFX_GRAIN, 25}, {D::eFX_FRACTALGRAIN, 60}, {D::eFX_ND_TOP, 10}, {D::eFX_ND_BOTTOM, 10}, {D::eFX_ND_LEFT, 10}, {D::eFX_ND_RIGHT, 10}}},
        {9, 9, nullptr, {}},
        {9, 10, "RAWPreset eGRP_FX leuchtend", {{D::eFX_VEILINGGLARE, 30}, {D::eFX_AURA, 50}}},
        {9, 11, "RAWPreset eGRP_FX intensiv leuchtend", {{D::eFX_VEILINGGLARE, 65}, {D::eFX_AURA, 80}}},
        {9, 12, "RAWPreset eGRP_FX weich", {{D::eFX_VEILINGGLARE, 20}, {D::eFX_GAUSS_BLUR, 25}}},
        {9, 13, "RAWPreset eGRP_FX sehr weich", {{D::eFX_VEILINGGLARE, 50}, {D::eFX_GAUSS_BLUR, 45}}},
        {9, 14, nullptr, {}},
        {9, 15, "RAWPreset eGRP_FX schwacher ND Verlaufsfilter", {{D::eFX_ND_TOP, -15}}},
        {9, 16, "RAWPreset eGRP_FX starker ND Verlaufsfilter", {{D::eFX_ND_TOP, -35}}},
        // eGRP_AI
        {10, 0, "RAWPreset eGRP_AI Jpg Reparieren", {{D::eAI_COLORBALANCE, 20}, {D::eAI_JPGARTIFACTS, 50}, {D::eAI_DETAILS, 30}}},
        {10, 1, "RAWPreset eGRP_AI Jpg intensiv Reparieren", {{D::eAI_COLORBALANCE, 35}, {D::eAI_JPGARTIFACTS, 90}, {D::eAI_DETAILS, 60}}},
        {10, 2, nullptr, {}},
        {10, 3, "RAWPreset eGRP_AI Details", {{D::eAI_MICRODETAILS, 25}, {D::eAI_DETAILS, 40}}},
        {10, 4, "RAWPreset eGRP_AI Intensive Details", {{D::eAI_MICRODETAILS, 50}, {D::eAI_DETAILS, 80}}},
        {10, 5, "RAWPreset eGRP_AI Optimieren", {{D::eAI_DENOISE, 25}, {D::eAI_OPTIMIZE, 90}, {D::eAI_SHARPEN, 25}}},
        {10, 6, nullptr, {}},
        {10, 7, "RAWPreset eGRP_AI Ausgeblichene Farben", {{D::eAI_COLORBALANCE, 25}, {D::eAI_COLORAGE, 80}}},
        {10, 8, "RAWPreset eGRP_AI Glamour Look", {{D::eAI_DENOISE, 50}, {D::eAI_OPTIMIZE, 25}, {D::eAI_GLAMOUR, 75}}},
        {10, 9, nullptr, {}},
        {10, 10, "RAWPreset eGRP_AI Mondnacht", {{D::eAI_DENOISE, 25}, {D::eAI_OPTIMIZE, 40}, {D::eAI_DAYTONIGHT, 95}}},
        {10, 11, "RAWPreset eGRP_AI Sonnenlicht", {{D::eAI_OPTIMIZE, 25}, {D::eAI_GLAMOUR, 15}, {D::eAI_SUNLIGHT, 95}}},
    };
    return rows;
}

TEST(RawModuleGroupPresets, EachPresetDiffersFromTheDefaultsInExactlyItsValues)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    // Reference for the values a preset does not list, made from the same descriptors as the
    // presets themselves.
    const D defaults = RawModuleDefaultData(values);
    G data(values);
    data.InitializePresets();
    // Filling the lists moves the current group along and leaves it at 10, the last group that
    // gets presets.
    EXPECT_EQ(data.m_iCurrentGroup, 10);

    // List lengths with separators counted; they add up to 149, the number of rows in the
    // expectation table.
    const int expectedSizes[G::kGroupCount] = {11, 16, 12, 16, 11, 12, 16, 6, 20, 17, 12, 0};
    for (int g = 0; g < G::kGroupCount; ++g)
        EXPECT_EQ(data.GetPresets(g).size(), expectedSizes[g]) << g;
    // In these two groups the presets follow each other without a divider.
    for (int g : {int(G::eGRP_COLORFILTER), int(G::eGRP_PALETTE)})
        for (const SRawModuleGroupPreset& preset : data.GetPresets(g))
            EXPECT_FALSE(preset.bSeparator) << g;

    // Counts the rows really visited, so rows dropped from the table cannot go unnoticed.
    int checked = 0;
    for (const SGroupPresetExpect& row : ExpectedGroupPresets()) {
        SCOPED_TRACE(testing::Message() << "group " << row.iGroup << " position " << row.iPos);
        const QVector<SRawModuleGroupPreset>& list = data.GetPresets(row.iGroup);
        // Ends the test on a list that is too short, before the next line would read beyond its
        // end.
        ASSERT_LT(row.iPos, list.size());
        const SRawModuleGroupPreset& preset = list[row.iPos];
        ++checked;
        // A separator is an ordinary list entry with a flag set. It keeps the name "Unnamed" and a
        // freshly constructed record, not the default record that real presets start from.
        if (!row.pKey) {
            EXPECT_TRUE(preset.bSeparator);
            EXPECT_EQ(preset.strName, "Unnamed");
            EXPECT_TRUE(SameValueBlock(preset.sData, D()));
            continue;
        }
        EXPECT_FALSE(preset.bSeparator);
        EXPECT_EQ(preset.strName, QString::fromUtf8(row.pKey));

        // Turned into a map by value id, so that the loop below can tell for each value whether
        // the preset is meant to change it.
        std::map<int, int> listed;
        for (const auto& [value, display] : row.values)
            listed[int(value)] = display;
        const QVector<SRawModuleLayoutItem>& layout = data.GetLayout(row.iGroup);
        // Goes through all float values and not just the listed ones; a preset that changes
        // something extra fails here.
        for (int id = 0; id < D::kFloatValueCount; ++id) {
            SCOPED_TRACE(D::GetValueName(D::EValueFloat(id)).toStdString());
            const float* const got = preset.sData.GetFloatCell(D::EValueFloat(id));
            const float* const def = defaults.GetFloatCell(D::EValueFloat(id));
            const auto it = listed.find(id);
            if (it == listed.end()) {
                // Compared bit by bit, because an untouched value has to be the default itself and
                // not one that was converted back and forth.
                EXPECT_EQ(std::memcmp(got, def, sizeof(float)), 0) << *got << " instead of " << *def;
                continue;
            }
            const SRawModuleValueFloatDesc* const desc = GroupDataDescOfValue(values, id);
            // Without a descriptor the display number cannot be converted, so the test stops
            // before using the pointer.
            ASSERT_NE(desc, nullptr);
            // Exact equality is intended: the preset has to hold precisely what the descriptor's
            // own conversion gives for the displayed number.
            EXPECT_EQ(*got, desc->ToStored(it->second));
            // A listed value that equals the default would be a pointless entry in the table. This
            // is why the hot-pixel row does not mention the quality.
            EXPECT_NE(*got, *def);
            // A preset sets values of its own group only.
            const int control = desc->iItem >= 1 && desc->iItem <= 3 ? 4 : desc->iItem == 75 ? 76 : desc->iItem;
            // Items 1 to 3 are placed by custom control 4, and item 75 by control 76, so the
            // containing control is searched for instead. Green, item 2, is looked up as 4, which
            // group 0 lists.
            EXPECT_TRUE(std::any_of(layout.begin(), layout.end(),
                                    [&](const SRawModuleLayoutItem& item) { return item.iItem == control; }));
        }
        // No preset touches a flag, so both have to match the defaults in each of them.
        for (D::EValueBool flag : {D::eDISTORTION_AUTOFIT, D::ePANORAMA_MODE})
            EXPECT_EQ(*preset.sData.GetFlagCell(flag), *defaults.GetFlagCell(flag));
        // The mask settings are separate members of the record, compared one by one here; presets
        // leave them at their defaults.
        EXPECT_EQ(preset.sData.iProtectMaskPreset, defaults.iProtectMaskPreset);
        EXPECT_EQ(preset.sData.iShowProtectMask, defaults.iShowProtectMask);
        EXPECT_EQ(preset.sData.fProtectMaskSoftness, defaults.fProtectMaskSoftness);
        // The display name belongs to the preset entry, and the name inside its record stays
        // empty.
        EXPECT_TRUE(preset.sData.strName.isEmpty());
    }
    // Equal to the sum of the list lengths above, so together with the position checks each entry
    // of each list has been compared.
    EXPECT_EQ(checked, 149);

    // Positions count separators; the hot-pixel preset keeps the quality.
    EXPECT_EQ(data.GetPresets(G::eGRP_DENOISE)[6].strName, "RAWPreset eGRP_DENOISE nur Farbe entrauschen");
    // Position 7, since the separator at 5 takes a place of its own.
    const SRawModuleGroupPreset& hotPixel = data.GetPresets(G::eGRP_DENOISE)[7];
    // Item 5 is the slider for the quality. Converting back from the stored value gives 3, the
    // default, although the neighbouring denoise presets raise it to 4, 5 or 6.
    EXPECT_EQ(values.m_SliderDescs.FindItem(5)->ToDisplay(hotPixel.sData.GetValue(D::eDENOISE_QUALITY)), 3);
    // White balance ends at position 10.
    EXPECT_EQ(data.GetPresets(G::eGRP_WHITEBALANCE).back().strName,
              QString::fromUtf8("RAWPreset eGRP_WHITEBALANCE Blaustich korrigieren"));
}

TEST(RawModuleGroupPresets, ControlUnitsBecomeStoredValues)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    G data(values);
    data.InitializePresets();

    // Expected values are written as fractions so that the conversion, (shown - minimum) /
    // (maximum - minimum), stays visible. For 13000 on 1000 to 14500 it is 12000 / 13500.
    const struct
    {
        int iGroup, iPos;
        D::EValueFloat eValue;
        // Stored values run from 0 to 1 over the range of the control. Clarity at -95 gives 5 /
        // 400, so that range starts at -100 and spans 400 units.
        float fStored;
    } cases[] = {
        {0, 1, D::eWHITEBALANCE_TEMPERATURE, 12000.0f / 13500.0f},   // 13000 K on 1000..14500
        {0, 0, D::eWHITEBALANCE_TEMPERATURE, 7000.0f / 13500.0f},
        {8, 10, D::eDISTORTION_ZOOM, 0.4f},                          // 900 on 500..1500
        {8, 11, D::eDISTORTION_ZOOM, 0.3f},
        {0, 5, D::eWHITEBALANCE_GREEN, 247.0f / 255.0f},
        {0, 5, D::eWHITEBALANCE_BLUE, 247.0f / 255.0f},
        {0, 5, D::eWHITEBALANCE_RED, 1.0f},
        {4, 3, D::eDETAIL_MICRODETAIL, 0.0f},                        // its minimum -100
        {4, 3, D::eDETAIL_CLARITY, 5.0f / 400.0f},
    };
    // Compared without tolerance. The red value of preset 0/5 is not set by that preset, so its
    // 1.0 is the default, 255 of 255.
    for (const auto& c : cases)
        EXPECT_EQ(data.GetPresets(c.iGroup)[c.iPos].sData.GetValue(c.eValue), c.fStored)
            << c.iGroup << "/" << c.iPos << " " << D::GetValueName(c.eValue).toStdString();

    // Beyond either end of the control: 0 or 1.
    const struct
    {
        // Pairs just outside a limit, such as 999 and 14501, stand next to extreme ones such as
        // 2000000000, which must be limited without overflowing. The last row is the maximum
        // itself.
        int iItem, iDisplay;
        D::EValueFloat eValue;
        float fStored;
    } ends[] = {
        {0, 999, D::eWHITEBALANCE_TEMPERATURE, 0.0f},   {0, -50000, D::eWHITEBALANCE_TEMPERATURE, 0.0f},
        {0, 14501, D::eWHITEBALANCE_TEMPERATURE, 1.0f}, {0, 2000000000, D::eWHITEBALANCE_TEMPERATURE, 1.0f},
        {2, 256, D::eWHITEBALANCE_GREEN, 1.0f},         {2, -1, D::eWHITEBALANCE_GREEN, 0.0f},
        {79, 499, D::eDISTORTION_ZOOM, 0.0f},           {79, 1500, D::eDISTORTION_ZOOM, 1.0f},
    };
    for (const auto& c : ends) {
        D record;
        // Starting in the middle makes a result of 0 as well as of 1 a visible change, so a setter
        // that did nothing would fail.
        record.SetValue(c.eValue, 0.5f);
        // A number out of range is limited and still counts as success; false is kept for items
        // the setter cannot handle.
        EXPECT_TRUE(G::SetPresetValue(values, record, c.iItem, c.iDisplay));
        EXPECT_EQ(*record.GetFloatCell(c.eValue), c.fStored) << c.iItem << " shows " << c.iDisplay;
    }
}

// The setters are static and work on any record, so no group data object is built and the registry
// needs no guard.
TEST(RawModuleGroupPresets, SettersRefuseTheOtherKindAndUnknownItems)
{
    const CRawModuleValueContainer values;
    const D start = RawModuleDefaultData(values);

    // A check box's item for a value, a slider's or spin box's for a flag, no item at all.
    const struct
    {
        // Chooses the setter under test: true for the flag setter, false for the value setter.
        bool bFlag;
        int iItem;
    } refused[] = {{false, 87}, {false, 101}, {false, 4},  {false, 72}, {false, 76}, {false, 122}, {false, -1},
                   {false, 129}, {true, 0},   {true, 2},   {true, 75},  {true, 4},   {true, 200}};
    for (const auto& c : refused) {
        // Each case starts from a fresh copy, so a wrong write in one case cannot spill into the
        // next.
        D record = start;
        const bool ok = c.bFlag ? G::SetPresetFlag(values, record, c.iItem, false)
                                : G::SetPresetValue(values, record, c.iItem, 0);
        EXPECT_FALSE(ok) << c.iItem;
        // A refusal must leave the record as it was, bit for bit, besides returning false.
        EXPECT_TRUE(SameValueBlock(record, start)) << c.iItem;
    }

    D record = start;
    // The flag has to be on at the start; otherwise switching it off below would prove nothing.
    ASSERT_TRUE(record.GetFlag(D::eDISTORTION_AUTOFIT));
    EXPECT_TRUE(G::SetPresetFlag(values, record, 87, false));
    EXPECT_FALSE(record.GetFlag(D::eDISTORTION_AUTOFIT));
    EXPECT_TRUE(G::SetPresetFlag(values, record, 101, true));
    // Reads the stored cell directly, to make sure that "on" is kept as exactly 1.
    EXPECT_EQ(*record.GetFlagCell(D::ePANORAMA_MODE), 1);
    // The rotation slider, placed by its picker, is still a slider.
    EXPECT_TRUE(G::SetPresetValue(values, record, 75, 0));
    // Zero lands on 0.5, the middle of the stored range, because this control reaches equally far
    // in both directions.
    EXPECT_EQ(record.GetValue(D::eDISTORTION_ROTATE), 0.5f);
    // Restating a default keeps the stored value bit for bit.
    D restated = start;
    // 5700, 255 and 1000 are what these controls show by default. For 5700 the conversion gives
    // 4700 / 13500, which has to round to the very float the default record holds.
    EXPECT_TRUE(G::SetPresetValue(values, restated, 0, 5700));
    EXPECT_TRUE(G::SetPresetValue(values, restated, 1, 255));
    EXPECT_TRUE(G::SetPresetValue(values, restated, 79, 1000));
    EXPECT_TRUE(SameValueBlock(restated, start));
}

// Preset names are translated while InitializePresets runs. Each block therefore builds a new
// object under its own translator.
TEST(RawModuleGroupPresets, NamesGoThroughTheGroupDataTranslation)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    {
        G data(values);
        data.InitializePresets();
        // Position 12 because the separators at 3, 6 and 9 count as well.
        EXPECT_EQ(data.GetPresets(G::eGRP_FX)[12].strName, "RAWPreset eGRP_FX weich");
    }
    {
        CGroupDataTranslatorGuard tr("CRawModuleGroupData");
        G data(values);
        data.InitializePresets();
        EXPECT_EQ(data.GetPresets(G::eGRP_FX)[12].strName, "<tr>RAWPreset eGRP_FX weich");
    }
    {
        CGroupDataTranslatorGuard tr("CRawModuleControls");
        G data(values);
        data.InitializePresets();
        EXPECT_EQ(data.GetPresets(G::eGRP_FX)[12].strName, "RAWPreset eGRP_FX weich");
    }
    {
        // The keys are UTF-8: a translation file's key with the umlaut matches.
        CGroupDataTranslatorGuard tr("CRawModuleGroupData", QString::fromUtf8("RAWPreset eGRP_WHITEBALANCE kühl"),
                                     QStringLiteral("cool"));
        G data(values);
        data.InitializePresets();
        // The exact key matches and gives the answer set for it. The neighbouring preset gets no
        // answer from the translator and keeps its source text, without a prefix.
        EXPECT_EQ(data.GetPresets(G::eGRP_WHITEBALANCE)[2].strName, "cool");
        EXPECT_EQ(data.GetPresets(G::eGRP_WHITEBALANCE)[0].strName, "RAWPreset eGRP_WHITEBALANCE warm");
    }
}

// ---------------------------------------------------------------- lists and ids

TEST(RawModuleGroupData, CurrentGroupAndPresetLists)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    G data(values);
    const D defaults = RawModuleDefaultData(values);

    // No group current yet: nothing is added anywhere.
    EXPECT_EQ(data.m_iCurrentGroup, -1);
    // With the current group at -1 both calls have nowhere to put their entry and must drop it
    // instead of reaching outside the lists.
    data.AddPreset(data.CreatePreset(QStringLiteral("lost")));
    data.AddPresetSeparator();
    for (int g = 0; g < G::kGroupCount; ++g)
        EXPECT_TRUE(data.GetPresets(g).isEmpty()) << g;

    // An empty name is replaced, so an entry has a text to show.
    EXPECT_EQ(data.CreatePreset(QString()).strName, "Unnamed");
    // CreatePreset just makes an entry, filled with the default record; it enters a list through
    // AddPreset and nowhere else in this test.
    const SRawModuleGroupPreset named = data.CreatePreset(QStringLiteral("mein"));
    EXPECT_EQ(named.strName, "mein");
    EXPECT_FALSE(named.bSeparator);
    EXPECT_TRUE(SameValueBlock(named.sData, defaults));
    EXPECT_EQ(SRawModuleGroupPreset(defaults).strName, "Unnamed");

    EXPECT_TRUE(data.SetCurrentGroup(3));
    // A refused id must not disturb the choice made before: the current group is still 3
    // afterwards.
    EXPECT_FALSE(data.SetCurrentGroup(12));
    EXPECT_FALSE(data.SetCurrentGroup(-1));
    EXPECT_EQ(data.m_iCurrentGroup, 3);
    for (int i = 0; i < 3; ++i)
        data.AddPreset(data.CreatePreset(QStringLiteral("p%1").arg(i)));
    // Takes position 3 behind p0 to p2, so the entry added next gets position 4.
    data.AddPresetSeparator();
    data.AddPreset(data.CreatePreset(QStringLiteral("next")));
    const QVector<SRawModuleGroupPreset>& list = data.GetPresets(3);
    ASSERT_EQ(list.size(), 5);
    EXPECT_TRUE(list[3].bSeparator);
    EXPECT_EQ(list[3].strName, "Unnamed");
    EXPECT_EQ(list[4].strName, "next");
    // Ids are equal to list positions, with separators counted, so the preset behind the separator
    // has id 4 and not 3.
    EXPECT_EQ(data.GetPresetIds()[4], 4);

    // Out-of-range groups answer an empty list, whatever a caller did to it.
    for (int g : {12, -1}) {
        // Appends through the returned list on purpose. Nothing of it may show up in the next
        // answer, neither for the same id nor for the other invalid one.
        data.GetPresets(g).append(data.CreatePreset(QStringLiteral("dazu")));
        EXPECT_TRUE(data.GetPresets(12).isEmpty());
        EXPECT_TRUE(data.GetPresets(-1).isEmpty());
    }

    // 32 ids: entries beyond the 32nd have none.
    const QVector<int>& ids = data.GetPresetIds();
    // Stops here if the length is wrong, before the loop compares the entries.
    ASSERT_EQ(ids.size(), 32);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], i);
    EXPECT_EQ(G::kPresetIdCount, 32);
    // The two special entries take the numbers right behind the preset ids 0 to 31, so they cannot
    // be mistaken for a list position.
    EXPECT_EQ(int(G::ePRESET_DEFAULTS), 32);
    EXPECT_EQ(int(G::ePRESET_USER), 33);
}

TEST(RawModuleGroupData, PresetEntriesTravelInVariantsOfTheirOwnType)
{
    // 5 is a list position cast to the enum; the named entries checked in these tests start at 32.
    const QVariant five = G::PresetToVariant(G::EGroupPreset(5));
    // The type is known to Qt under its qualified name, and looking it up by that name has to lead
    // to the same type.
    EXPECT_STREQ(five.metaType().name(), "CRawModuleGroupData::EGroupPreset");
    EXPECT_EQ(int(G::PresetFromVariant(five)), 5);
    EXPECT_EQ(G::PresetFromVariant(G::PresetToVariant(G::ePRESET_USER)), G::ePRESET_USER);
    EXPECT_EQ(QMetaType::fromName("CRawModuleGroupData::EGroupPreset"), QMetaType::fromType<G::EGroupPreset>());

    // Plain numbers and texts are refused even when their value would fit: 33u equals ePRESET_USER
    // as a number, but the variant holds an unsigned int. All of them are answered with 0.
    const QVariant others[] = {QVariant(5), QVariant(QStringLiteral("5")), QVariant(33u), QVariant(), QVariant(5.0)};
    for (size_t i = 0; i < std::size(others); ++i)
        EXPECT_EQ(int(G::PresetFromVariant(others[i])), 0) << i;
}

TEST(RawModuleGroupData, DestroyingWritesItsLineOnce)
{
    CGroupDataRegistryGuard registry;
    const CRawModuleValueContainer values;
    // Held by pointer, so that the moment of destruction can be chosen after the capture has
    // begun.
    auto data = std::make_unique<G>(values);
    data->InitializePresets();
    // Starts after the object is built, so output from building it is not collected.
    CGroupDataCoutCapture capture;
    data.reset();
    // The line break is part of the searched text, so the message has to end right there. Exactly
    // one hit also rules out a second destructor message.
    EXPECT_EQ(CountGroupDataLines(capture.Text(), "CRawModuleGroupData::~CRawModuleGroupData\n"), 1);
}

// ---------------------------------------------------------------- inside the window

using RawModuleTest::CRawModuleTest;

TEST_F(CRawModuleTest, GroupDataOfTheWindowBuildsItsPresetsFromTheWindowsDefaults)
{
    // Has to come before Dialog(), because building the window registers the groups; clearing the
    // list afterwards would leave it empty and break the count of 12.
    CGroupDataRegistryGuard registry;
    // This reference is valid until the window is reset below and must not be used after that.
    CRawModule& d = Dialog();
    ASSERT_NE(d.m_pGroupData, nullptr);
    // As a QObject child the group data is deleted together with its window, which the end of this
    // test depends on.
    EXPECT_EQ(d.m_pGroupData->parent(), &d);
    EXPECT_EQ(d.m_pGroupData->m_pRawModule, &d);
    EXPECT_EQ(g_vecAvailableGroups.size(), 12);
    // The controls panel has built the lists.
    EXPECT_EQ(d.m_pGroupData->m_iCurrentGroup, 10);
    // Spot checks of one length and one converted value; the full comparison is made by the preset
    // tests above.
    EXPECT_EQ(d.m_pGroupData->GetPresets(G::eGRP_DISTORTION).size(), 20);
    EXPECT_EQ(d.m_pGroupData->GetPresets(G::eGRP_WHITEBALANCE)[1].sData.GetValue(D::eWHITEBALANCE_TEMPERATURE),
              12000.0f / 13500.0f);
    // A copy held by the test, so it can still be used once the window is gone.
    SRawModuleGroupPreset preset = d.m_pGroupData->CreatePreset(QString());
    // Entries start from the default record of the window itself, not from one built separately.
    EXPECT_TRUE(SameValueBlock(preset.sData, d.m_DefaultData));

    // The setters read the window's descriptors.
    EXPECT_TRUE(G::SetPresetValue(preset.sData, 79, 900));
    // 900 on the range 500 to 1500 gives 400 / 1000. This overload takes no container and finds
    // the descriptors through the open window.
    EXPECT_EQ(preset.sData.GetValue(D::eDISTORTION_ZOOM), 0.4f);
    EXPECT_TRUE(G::SetPresetFlag(preset.sData, 87, false));
    // Both kinds are refused here as well: item 79 is a slider and has no flag, and item 87 is a
    // check box and has no float value.
    EXPECT_FALSE(G::SetPresetFlag(preset.sData, 79, false));
    EXPECT_FALSE(G::SetPresetValue(preset.sData, 87, 1));

    // Begins just before the window is destroyed, so the text holds what is written on the way
    // down.
    CGroupDataCoutCapture capture;
    // Destroys the window and with it the group data. The checks that follow use local copies and
    // static functions, not the window.
    m_pDialog.reset();
    // One line means the object was destroyed once, through its parent.
    EXPECT_EQ(CountGroupDataLines(capture.Text(), "CRawModuleGroupData::~CRawModuleGroupData\n"), 1);
    // Without the window there are no descriptors to read.
    D record = preset.sData;
    // The same item was accepted while the window existed. Now the setters have to return false
    // and leave the record alone, not follow a pointer to the destroyed window.
    EXPECT_FALSE(G::SetPresetValue(record, 79, 500));
    EXPECT_FALSE(G::SetPresetFlag(record, 87, true));
    EXPECT_TRUE(SameValueBlock(record, preset.sData));
}

} // namespace
