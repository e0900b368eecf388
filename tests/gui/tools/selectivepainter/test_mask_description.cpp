/*
 * Checks how mask types and positions map to sub-type ids and back, and which of those ids count
 * as enabled. The init calls fill global lists in SelectivePainter, which outlive a single test,
 * so the checks depend on repeated calls adding nothing. Further tests send a description through
 * QMetaType and QVariant, compare the type names, and read the log line of the copy mode
 * translation from captured stdout.
 */
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"

#include "foundation/selective_painter_statics.h"

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QVariant>

#include <string>

namespace {

using D = CSePa_MaskDescription;

TEST(SePaMaskDescription, LookupsFollowTheCatalogue)
{
    struct SCase
    {
        int type;
        int positions, enabled;
        // sSubTypeAt for a position, and sIndexOfSubType for an id
        int position, idAt;
        int id, indexOf;
    };
    // Lookups cover disabled entries too: standard id 6 is found at index 6 although it is not
    // enabled. Composite ids start at 100, so position 11 gives 111 and id 105 gives index 5,
    // while 112 is one past the end and gives -1. Texture counts 16 positions, yet the tried
    // lookups give -1. Unknown types 6 and -1 count 0.
    const SCase cases[] = {
        {D::eSTANDARD, 15, 11, 6, 6, 6, 6},
        {D::eSTANDARD, 15, 11, 14, 14, 15, -1},
        {D::eSTANDARD, 15, 11, 15, -1, -1, -1},
        {D::eCOMPOSITE, 12, 12, 11, 111, 105, 5},
        {D::eCOMPOSITE, 12, 12, 12, -1, 112, -1},
        {D::eCOMPOSITE, 12, 12, -1, -1, 99, -1},
        {D::eTEXTURE, 16, 0, 0, -1, 200, -1},
        {D::eTEXTURE, 16, 0, 15, -1, 0, -1},
        {D::e3D, 1, 1, 0, 300, 300, 0},
        {D::e3D, 1, 1, 1, -1, 301, -1},
        {D::eCOLORFILTER, 10, 10, 9, 409, 400, 0},
        {D::eCOLORIZE, 8, 8, 7, 507, 503, 3},
        {D::eCOLORIZE, 8, 8, 8, -1, 508, -1},
        {6, 0, 0, 0, -1, 0, -1},
        {-1, 0, 0, 0, -1, 300, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " position " << c.position << " id " << c.id);
        EXPECT_EQ(D::sSubTypeCount(c.type), c.positions);
        EXPECT_EQ(D::sEnabledSubTypeCount(c.type), c.enabled);
        EXPECT_EQ(D::sSubTypeAt(c.type, c.position), c.idAt);
        EXPECT_EQ(D::sIndexOfSubType(c.type, c.id), c.indexOf);
    }
}

TEST(SePaMaskDescription, EnabledSubTypesAndTheCombinedList)
{
    struct SCase
    {
        int type, id;
        bool enabled;
    };
    const SCase cases[] = {
        {D::eSTANDARD, 6, false}, {D::eSTANDARD, 12, true},  {D::eSTANDARD, 5, false},  {D::eSTANDARD, 7, false},
        {D::eSTANDARD, 14, false}, {D::eSTANDARD, 0, true},  {D::eSTANDARD, 13, true},  {D::eCOMPOSITE, 111, true},
        {D::eTEXTURE, 200, false}, {D::e3D, 300, true},       {D::eCOLORFILTER, 409, true},
        {D::eCOLORIZE, 508, false}, {6, 0, false},           {-1, 300, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(D::sIsEnabled(c.type, c.id), c.enabled) << c.type << " / " << c.id;

    D::sInitAllEnabledSubTypes();
    // A reference, not a copy, so the size check after the later init calls sees anything they
    // would append.
    const QList<int>& all = SelectivePainter::g_AllEnabledSubTypes;
    // 11 standard, 12 composite, 0 texture, 1 3D, 10 colorfilter and 8 colorize ids make 42. The
    // blocks therefore start at 0, 11, 23, 24 and 34. ASSERT stops here on a short list, before
    // at() is given an index out of range.
    ASSERT_EQ(all.size(), 42);
    EXPECT_EQ(all.mid(0, 11), (QList<int>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(all.at(11), 100);
    EXPECT_EQ(all.at(22), 111);
    EXPECT_EQ(all.at(23), 300);
    EXPECT_EQ(all.at(24), 400);
    EXPECT_EQ(all.at(34), 500);
    EXPECT_EQ(all.last(), 507);
    EXPECT_TRUE(SelectivePainter::g_EnabledSubTypes[D::eTEXTURE].isEmpty());
    // later calls build nothing twice
    D::sInitEnabledSubTypes();
    D::sInitAllEnabledSubTypes();
    EXPECT_EQ(all.size(), 42);
    EXPECT_EQ(SelectivePainter::g_EnabledSubTypes[D::eSTANDARD].size(), 11);
}

TEST(SePaMaskDescription, ADescriptionTravelsAsItsMetaType)
{
    const D none;
    EXPECT_EQ(none.m_eType, D::eNONE);
    EXPECT_EQ(none.m_iSubType, -1);
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(D(D::e3D, 300).isValid());
    EXPECT_FALSE(D(D::eSTANDARD, -1).isValid());
    // Must come before fromName, which finds a type by name once that name is registered.
    D::sRegisterMetaType();
    const QMetaType type = QMetaType::fromName("CSePa_MaskDescription");
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type, QMetaType::fromType<D>());
    const QVariant value = QVariant::fromValue(D(D::eCOLORIZE, 503));
    EXPECT_EQ(value.value<D>(), D(D::eCOLORIZE, 503));
    EXPECT_EQ(QVariant(type).value<D>(), none) << "the default value is {-1, -1}";
}

TEST(SePaMaskDescription, TypeNamesAndEditableSubTypes)
{
    const char* names[] = {"Standard", "Composite", "Texture", "3D", "Colorfilter", "Colorize"};
    const bool editable[] = {false, true, true, false, false, true};
    for (int t = 0; t < 6; ++t) {
        EXPECT_STREQ(D::sTypeName(t), names[t]);
        EXPECT_EQ(CSePa_MaskControls::HasEditableSubTypes(t), editable[t]) << t;
    }
    // An unknown type yields an empty string rather than null, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(D::sTypeName(6), "");
    EXPECT_FALSE(CSePa_MaskControls::HasEditableSubTypes(-1));
    EXPECT_FALSE(CSePa_MaskControls::HasEditableSubTypes(6));
}

TEST(SePaMaskDescription, CopyModesTranslateAndAreLogged)
{
    // Each pair is the given mode and the expected result; 4 and -1 lie outside 0 to 3 and fall
    // back to 0.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(CSePa_MaskContainer::TranslateCopyMode(c[0]), c[1]) << c[0];
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string line = "CSePa_MaskContainer::TranslateCopyMode() -> Enum: " + std::to_string(c[0]) +
                                 "   Int: " + std::to_string(c[1]) + "\n";
        // The whole output is compared, so one extra character printed by the call fails the test.
        // Mode 4 must log "Enum: 4   Int: 0".
        EXPECT_EQ(out, line);
    }
}

} // namespace
