/*
 * Checks the global registry of available and active ids for items, float values, bool values and
 * groups. The fixture empties the eight lists before a case and puts their contents back after it.
 * A table ties each list to its add function and, where one exists, its query, so a single loop
 * can run the same checks on list after list. The remaining cases fill the lists, clear the active
 * ones and compare the text report with literal lines.
 */
#include "foundation/raw_module_statics.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The registry is global: every case starts from empty lists and leaves the
// lists as it found them.
class RawModuleRegistry : public ::testing::Test
{
protected:
    // Copies a list before clearing it. Slot i of m_Saved belongs to slot i of kLists, and
    // TearDown writes back by the same index.
    void SetUp() override
    {
        for (size_t i = 0; i < kLists.size(); ++i) {
            m_Saved[i] = *kLists[i];
            kLists[i]->clear();
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < kLists.size(); ++i)
            *kLists[i] = m_Saved[i];
    }

    // SetUp dereferences every slot, so the array size has to match the number of entries: a slot
    // without an initializer would be a null pointer. A list absent from here would carry its ids
    // from one case into the next.
    static inline const std::array<QList<int>*, 8> kLists = {
        &g_vecAvailableItems,  &g_vecActiveItems,     &g_vecAvailableFloatValues, &g_vecActiveFloatValues,
        &g_vecAvailableBoolValues, &g_vecActiveBoolValues, &g_vecAvailableGroups,      &g_vecActiveGroups};
    std::array<QList<int>, 8> m_Saved;
};

struct SRegistryList
{
    const char* pName;
    void (*add)(int);
    bool (*is)(int);   // null where the registry has no query for the list
    QList<int>* pList;
};

// Each row must name the list that its own functions work on, since the loops compare pList
// pointers to tell the list under test from the others.
const SRegistryList kRegistryLists[] = {
    {"available items", AddAvailableItem, IsAvailableItem, &g_vecAvailableItems},
    {"active items", AddActiveItem, IsActiveItem, &g_vecActiveItems},
    {"available float values", AddAvailableFloatValue, nullptr, &g_vecAvailableFloatValues},
    {"active float values", AddActiveFloatValue, IsActiveFloatValue, &g_vecActiveFloatValues},
    {"available bool values", AddAvailableBoolValue, nullptr, &g_vecAvailableBoolValues},
    {"active bool values", AddActiveBoolValue, IsActiveBoolValue, &g_vecActiveBoolValues},
    {"available groups", AddAvailableGroup, IsAvailableGroup, &g_vecAvailableGroups},
    {"active groups", AddActiveGroup, IsActiveGroup, &g_vecActiveGroups},
};

TEST_F(RawModuleRegistry, AnIdAddedTwiceStaysOnceAtItsFirstPosition)
{
    for (const SRegistryList& l : kRegistryLists) {
        SCOPED_TRACE(l.pName);
        // The second 5 and the second 0 are dropped and move nothing, so six calls leave 5, 0, 7,
        // 9. Id 0 counts as an ordinary id.
        for (int id : {5, 0, 7, 5, 0, 9})
            l.add(id);
        EXPECT_EQ(*l.pList, (QList<int>{5, 0, 7, 9}));
        // Only this list changed.
        for (const SRegistryList& other : kRegistryLists) {
            if (other.pList != l.pList) {
                EXPECT_TRUE(other.pList->isEmpty()) << other.pName;
            }
        }
        if (l.is) {
            for (int id : {5, 0, 7, 9})
                EXPECT_TRUE(l.is(id)) << id;
            // 1 and 6 lie next to ids that were added, so a query comparing by range would fail
            // here.
            for (int id : {-1, 1, 6, 127})
                EXPECT_FALSE(l.is(id)) << id;
        }
        // Without this the next row would find ids in a list that it expects to be empty.
        l.pList->clear();
    }
}

TEST_F(RawModuleRegistry, ClearingEmptiesOnlyTheActiveLists)
{
    for (const SRegistryList& l : kRegistryLists)
        l.add(3);
    // At this point all eight lists hold 3, so an empty active list can only come from this call.
    ClearActiveContent();
    EXPECT_EQ(g_vecAvailableItems, QList<int>{3});
    EXPECT_EQ(g_vecAvailableFloatValues, QList<int>{3});
    EXPECT_EQ(g_vecAvailableBoolValues, QList<int>{3});
    EXPECT_EQ(g_vecAvailableGroups, QList<int>{3});
    EXPECT_TRUE(g_vecActiveItems.isEmpty());
    EXPECT_TRUE(g_vecActiveFloatValues.isEmpty());
    EXPECT_TRUE(g_vecActiveBoolValues.isEmpty());
    EXPECT_TRUE(g_vecActiveGroups.isEmpty());
    EXPECT_FALSE(IsActiveItem(3));
    EXPECT_TRUE(IsAvailableItem(3));
}

TEST_F(RawModuleRegistry, ReportComparesActiveWithAvailable)
{
    // Distinct counts per list, so a line reading the wrong list shows.
    for (int id = 0; id < 10; ++id)
        AddAvailableItem(id);
    for (int id = 0; id < 4; ++id)
        AddActiveItem(id);
    for (int id = 0; id < 7; ++id)
        AddAvailableFloatValue(id);
    for (int id = 0; id < 3; ++id)
        AddActiveFloatValue(id);
    AddAvailableBoolValue(0);
    AddAvailableBoolValue(1);
    AddActiveBoolValue(1);
    for (int id = 0; id < 5; ++id)
        AddAvailableGroup(id);
    for (int id = 0; id < 2; ++id)
        AddActiveGroup(id);

    // An active line sets the active count against the available count: 4 of 10 items, 3 of 7
    // float values. The available lines end in a number that does not follow from the ids added
    // here.
    const QStringList expected = {
        "CRawModuleContentManagement() -> Available items: 10/128",
        "CRawModuleContentManagement() -> Active items: 4/10",
        "CRawModuleContentManagement() -> Available float-values: 7/123",
        "CRawModuleContentManagement() -> Active float-values: 3/7",
        "CRawModuleContentManagement() -> Available bool-values: 2/2",
        "CRawModuleContentManagement() -> Active bool-values: 1/2",
        "CRawModuleContentManagement() -> Available groups: 5/12",
        "CRawModuleContentManagement() -> Active groups: 2/5",
    };
    EXPECT_EQ(RawModuleContentReport(), expected);

    // Emptying the active lists leaves the available counts as they were.
    ClearActiveContent();
    const QStringList after = RawModuleContentReport();
    // Stops the case before the index accesses below could run past the end.
    ASSERT_EQ(after.size(), 8);
    for (int i : {0, 2, 4, 6})
        EXPECT_EQ(after[i], expected[i]);
    // The second number still comes from the seven available float values, so 3/7 turns into 0/7.
    EXPECT_EQ(after[3], "CRawModuleContentManagement() -> Active float-values: 0/7");
}

} // namespace
