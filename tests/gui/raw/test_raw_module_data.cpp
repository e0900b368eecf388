#include "model/raw_module_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using D = SRawModuleData;

// Byte offset of a cell inside the value block, divided into cells.
int CellOf(const D& d, const void* cell)
{
    return int((static_cast<const char*>(cell) - reinterpret_cast<const char*>(&d)) / 4);
}

TEST(RawModuleData, CellsLieWhereTheEngineReadsThem)
{
    D d;
    const struct
    {
        int id, cell;
    } cells[] = {{0, 3},   {51, 54},  {62, 55},  {52, 56},  {61, 65},  {63, 66},  {97, 74},  {104, 81}, {71, 82},
                 {83, 94}, {84, 96},  {87, 99},  {90, 100}, {92, 102}, {88, 103}, {89, 104}, {93, 105}, {96, 108},
                 {105, 109}, {107, 110}, {109, 111}, {110, 112}, {106, 113}, {108, 114}, {111, 115}, {122, 126}};
    for (const auto& c : cells)
        EXPECT_EQ(CellOf(d, d.GetFloatCell(D::EValueFloat(c.id))), c.cell) << c.id;
    EXPECT_EQ(CellOf(d, d.GetFlagCell(D::eDISTORTION_AUTOFIT)), 95);
    EXPECT_EQ(CellOf(d, d.GetFlagCell(D::ePANORAMA_MODE)), 127);
    EXPECT_EQ(CellOf(d, &d.iProtectMaskPreset), 0);
    EXPECT_EQ(CellOf(d, &d.iShowProtectMask), 1);
    EXPECT_EQ(CellOf(d, &d.fProtectMaskSoftness), 2);

    // Every cell 3..127 is used once.
    bool used[128] = {};
    for (int id = 0; id < D::kFloatValueCount; ++id)
        used[CellOf(d, d.GetFloatCell(D::EValueFloat(id)))] = true;
    used[95] = used[127] = true;
    for (int c = 3; c < 128; ++c)
        EXPECT_TRUE(used[c]) << c;
}

TEST(RawModuleData, IdsWithoutACellAreHarmless)
{
    D d;
    for (int id : {-1, 123}) {
        EXPECT_EQ(d.GetFloatCell(D::EValueFloat(id)), nullptr);
        EXPECT_EQ(d.GetValue(D::EValueFloat(id)), 0.0f);
        const D before = d;
        d.SetValue(D::EValueFloat(id), 0.7f);
        EXPECT_EQ(std::memcmp(&before, &d, sizeof(SRawModuleValueBlock)), 0);
    }
    EXPECT_EQ(d.GetFlagCell(D::EValueBool(2)), nullptr);
    EXPECT_FALSE(d.GetFlag(D::EValueBool(2)));
    EXPECT_EQ(D::GetValueName(D::EValueFloat(60)), "___UNKNOWN___");
    EXPECT_EQ(D::GetValueName(D::EValueFloat(123)), "___UNKNOWN___");
    EXPECT_EQ(D::GetValueName(D::EValueBool(2)), "___UNKNOWN___");
    EXPECT_EQ(D::GetValueName(D::EValueFloat(61)), "eCOLOR_RYBHUE");
    EXPECT_EQ(D::GetValueName(D::eDISTORTION_ZOOM), "eDISTORTION_ZOOM");
    EXPECT_EQ(D::GetValueName(D::eAI_LANDSCAPE_WINTER), "eAI_LANDSCAPE_WINTER");
    EXPECT_EQ(D::GetValueName(D::ePANORAMA_MODE), "ePANORAMA_MODE");
}

TEST(RawModuleData, ValuesAreClampedOnReadAndStore)
{
    D d;
    *d.GetFloatCell(D::eEXPOSE_EV) = 1.5f;
    *d.GetFloatCell(D::eEXPOSE_GAMMA) = -0.2f;
    EXPECT_EQ(d.GetValue(D::eEXPOSE_EV), 1.0f);
    EXPECT_EQ(d.GetValue(D::eEXPOSE_GAMMA), 0.0f);
    d.SetValue(D::eFX_FOG, 2.0f);
    EXPECT_EQ(*d.GetFloatCell(D::eFX_FOG), 1.0f);
    d.SetValue(D::eFX_FOG, -1.0f);
    EXPECT_EQ(*d.GetFloatCell(D::eFX_FOG), 0.0f);
    *d.GetFlagCell(D::ePANORAMA_MODE) = 2;
    EXPECT_TRUE(d.GetFlag(D::ePANORAMA_MODE));
}

TEST(RawModuleData, ResetClearsValuesFlagsAndHeader)
{
    D d;
    for (int id = 0; id < D::kFloatValueCount; ++id)
        d.SetValue(D::EValueFloat(id), 0.4f);
    d.SetFlag(D::eDISTORTION_AUTOFIT, true);
    d.SetFlag(D::ePANORAMA_MODE, true);
    d.iProtectMaskPreset = 3;
    d.iShowProtectMask = 1;
    d.fProtectMaskSoftness = 0.9f;
    d.strName = "Profile";
    d.strHash = "abc";
    d.iType = 1;
    d.iVersionMajor = 4;
    d.iVersionMinor = 2;
    d.Reset();
    for (int id = 0; id < D::kFloatValueCount; ++id)
        EXPECT_EQ(d.GetValue(D::EValueFloat(id)), 0.0f) << id;
    EXPECT_FALSE(d.GetFlag(D::eDISTORTION_AUTOFIT));
    EXPECT_FALSE(d.GetFlag(D::ePANORAMA_MODE));
    EXPECT_EQ(d.iProtectMaskPreset, 0);
    EXPECT_EQ(d.iShowProtectMask, 0);
    EXPECT_EQ(d.fProtectMaskSoftness, 0.05f);
    EXPECT_TRUE(d.strName.isEmpty());
    EXPECT_TRUE(d.strHash.isEmpty());
    EXPECT_EQ(d.iType, 0);
    EXPECT_EQ(d.iVersionMajor, 1);
    EXPECT_EQ(d.iVersionMinor, 0);
}

TEST(RawModuleData, EqualityComparesValuesAndFlagsOnly)
{
    D a;
    a.SetValue(D::eDETAIL_CLARITY, 0.25f);
    struct Case
    {
        const char* what;
        void (*change)(D&);
        bool equal;
    };
    const Case cases[] = {
        {"1e-6 apart", [](D& d) { d.SetValue(D::eDETAIL_CLARITY, 0.25f + 1.0e-6f); }, true},
        {"2e-6 apart", [](D& d) { d.SetValue(D::eDETAIL_CLARITY, 0.25f + 2.0e-6f); }, false},
        {"last id", [](D& d) { d.SetValue(D::eAI_LANDSCAPE_WINTER, 0.5f); }, false},
        {"above the range against 0", [](D& d) { *d.GetFloatCell(D::eFX_FOG) = 1.5f; }, false},
        {"name", [](D& d) { d.strName = "other"; }, true},
        {"type", [](D& d) { d.iType = 1; }, true},
        {"protect cell", [](D& d) { d.iProtectMaskPreset = 4; }, true},
        {"flag 2 against 1", [](D& d) { *d.GetFlagCell(D::ePANORAMA_MODE) = 2; }, false},
        {"auto-fit", [](D& d) { d.SetFlag(D::eDISTORTION_AUTOFIT, true); }, false},
    };
    for (const Case& c : cases) {
        D b = a;
        c.change(b);
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.what;
        EXPECT_EQ(b.IsEqual(a), c.equal) << c.what;
    }
    // Set flags of different cell values are equal; out-of-range cells are
    // compared after clamping.
    D b = a, c = a;
    *b.GetFlagCell(D::ePANORAMA_MODE) = 2;
    *c.GetFlagCell(D::ePANORAMA_MODE) = 1;
    *b.GetFlagCell(D::eDISTORTION_AUTOFIT) = 0;
    *b.GetFloatCell(D::eFX_FOG) = 1.5f;
    *c.GetFloatCell(D::eFX_FOG) = 1.0f;
    EXPECT_TRUE(b.IsEqual(c));
}

TEST(RawModuleData, CopiesTakeTheWholeBlockAndHeader)
{
    D b;
    b.SetValue(D::eDISTORTION_LENS, 0.3f);
    b.SetFlag(D::eDISTORTION_AUTOFIT, true);
    b.iProtectMaskPreset = 2;
    b.fProtectMaskSoftness = 0.4f;
    b.strHash = "hash";
    b.strName = "name";
    b.iType = 1;
    b.iVersionMinor = 3;
    D a;
    a = b;
    const D c(b);
    for (const D* d : {static_cast<const D*>(&a), &c}) {
        EXPECT_EQ(std::memcmp(d, &b, sizeof(SRawModuleValueBlock)), 0);
        EXPECT_EQ(d->strHash, "hash");
        EXPECT_EQ(d->strName, "name");
        EXPECT_EQ(d->iType, 1);
        EXPECT_EQ(d->iVersionMinor, 3);
    }
    // The value block alone is what the series receives.
    const SRawModuleValueBlock block = b;
    EXPECT_EQ(block.GetValue(D::eDISTORTION_LENS), 0.3f);
    EXPECT_EQ(block.iProtectMaskPreset, 2);
}

} // namespace
