#include "foundation/raw_module_statics.h"
#include "model/raw_module_descriptors.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>

namespace {

using D = SRawModuleData;

// Answers every text of one context (or of every context when the context
// is null) with "<tr>" in front, and nothing else.
class CContextTranslator : public QTranslator
{
public:
    explicit CContextTranslator(const char* pContext) : m_pContext(pContext) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (m_pContext && std::strcmp(context, m_pContext) != 0)
            return QString();
        return QStringLiteral("<tr>") + QString::fromUtf8(sourceText);
    }

private:
    const char* m_pContext;
};

// Installs a translator for the lifetime of the guard.
class CTranslatorGuard
{
public:
    explicit CTranslatorGuard(const char* pContext) : m_Translator(pContext)
    {
        QCoreApplication::installTranslator(&m_Translator);
    }
    ~CTranslatorGuard() { QCoreApplication::removeTranslator(&m_Translator); }

private:
    CContextTranslator m_Translator;
};

// Saves and empties the registry's lists, and puts them back afterwards.
class CRegistryGuard
{
public:
    CRegistryGuard()
    {
        for (size_t i = 0; i < m_Lists.size(); ++i) {
            m_Saved[i] = *m_Lists[i];
            m_Lists[i]->clear();
        }
    }
    ~CRegistryGuard()
    {
        for (size_t i = 0; i < m_Lists.size(); ++i)
            *m_Lists[i] = m_Saved[i];
    }

private:
    std::array<QList<int>*, 8> m_Lists = {&g_vecAvailableItems,      &g_vecActiveItems,
                                          &g_vecAvailableFloatValues, &g_vecActiveFloatValues,
                                          &g_vecAvailableBoolValues,  &g_vecActiveBoolValues,
                                          &g_vecAvailableGroups,      &g_vecActiveGroups};
    std::array<QList<int>, 8> m_Saved;
};

// ---------------------------------------------------------------- mapping rule

TEST(RawModuleValueMapping, DisplayToStoredAndBack)
{
    const struct
    {
        int iMin, iMax, iDisplay;
        float fStored;
    } toStored[] = {
        {0, 100, 50, 0.5f},     {0, 100, 150, 1.0f},   {0, 100, -5, 0.0f},    {0, 100, 0, 0.0f},
        {0, 100, 100, 1.0f},    {5, 5, 5, 0.0f},       {5, 5, 7, 0.0f},       {7, 3, 5, 0.0f},
        {-10, 10, 0, 0.5f},     {50, 100, 100, 1.0f},  {-100, 300, 0, 0.25f}, {0, 255, 255, 1.0f},
        {1000, 14500, 5700, 4700.0f / 13500.0f},        {1, 10, 3, 2.0f / 9.0f},
    };
    for (const auto& c : toStored)
        EXPECT_EQ(RawModuleDisplayToStored(c.iMin, c.iMax, c.iDisplay), c.fStored)
            << c.iMin << ".." << c.iMax << " shows " << c.iDisplay;

    const struct
    {
        int iMin, iMax;
        float fStored;
        int iDisplay;
    } toDisplay[] = {
        {0, 1, 0.5f, 1},        {-1, 0, 0.5f, -1},      {0, 255, 0.5f, 128},    {0, 100, 0.5f, 50},
        {0, 100, 0.504f, 50},   {0, 100, 0.506f, 51},   {0, 100, 1.5f, 100},    {0, 100, -0.2f, 0},
        {-10, 10, 0.0f, -10},   {-10, 10, 1.0f, 10},    {1000, 14500, 4700.0f / 13500.0f, 5700},
        {5, 5, 0.7f, 5},
    };
    for (const auto& c : toDisplay)
        EXPECT_EQ(RawModuleStoredToDisplay(c.iMin, c.iMax, c.fStored), c.iDisplay)
            << c.iMin << ".." << c.iMax << " stores " << c.fStored;

    // The descriptor uses the same rule.
    SRawModuleValueFloatDesc desc({24, -1, D::eEXPOSE_EV}, -10, 10, 0);
    EXPECT_EQ(desc.ToStored(0), 0.5f);
    EXPECT_EQ(desc.ToDisplay(0.75f), 5);
}

// ---------------------------------------------------------------- container

TEST(RawModuleDescContainer, OutOfRangeGivesTheDefaultDescriptor)
{
    auto c = std::make_unique<CRawModuleDescContainer<SRawModuleSliderDesc>>();
    c->Append(SRawModuleSliderDesc({3, 10, D::eEXPOSE_EV}, -10, 10, 2, "t", "l", "r", "u", "g", "tip"));
    ASSERT_EQ(c->Count(), 1);
    EXPECT_EQ(c->At(0).iItem, 3);
    EXPECT_EQ(c->At(0).strGradient, "g");
    EXPECT_EQ(c->At(0).strUnit, "u");
    for (int i : {-1, c->Count(), 256}) {
        const SRawModuleSliderDesc& d = c->At(i);
        EXPECT_EQ(d.iItem, -1) << i;
        EXPECT_EQ(d.iMinImageSize, -1);
        EXPECT_EQ(int(d.eValue), -1);
        EXPECT_EQ(d.iMin, 0);
        EXPECT_EQ(d.iMax, 0);
        EXPECT_EQ(d.iDefault, 0);
        EXPECT_TRUE(d.strTitle.isEmpty() && d.strLeft.isEmpty() && d.strRight.isEmpty() && d.strUnit.isEmpty() &&
                    d.strGradient.isEmpty() && d.strToolTip.isEmpty());
    }
    // The default descriptor selects no cell: writing through it changes nothing.
    D data;
    const D before = data;
    data.SetValue(c->At(-1).eValue, 0.3f);
    EXPECT_EQ(std::memcmp(&before, &data, sizeof(SRawModuleValueBlock)), 0);
}

TEST(RawModuleDescContainer, KeepsManyDescriptorsInOrder)
{
    auto c = std::make_unique<CRawModuleDescContainer<SRawModuleCheckBoxDesc>>();
    for (int i = 0; i < 600; ++i) {
        c->Append(SRawModuleCheckBoxDesc({i, i % 7, D::EValueBool(i % 2)}, i % 3 == 0,
                                         QString::number(i), QStringLiteral("tip %1").arg(i)));
        if (i == 255) {
            EXPECT_TRUE(c->IsInPlace());
        }
        if (i == 256) {
            EXPECT_FALSE(c->IsInPlace());
        }
    }
    ASSERT_EQ(c->Count(), 600);
    for (int i = 0; i < 600; ++i) {
        const SRawModuleCheckBoxDesc& d = c->At(i);
        ASSERT_EQ(d.iItem, i);
        EXPECT_EQ(d.iMinImageSize, i % 7);
        EXPECT_EQ(int(d.eValue), i % 2);
        EXPECT_EQ(d.bDefault, i % 3 == 0);
        EXPECT_EQ(d.strText, QString::number(i));
        EXPECT_EQ(d.strToolTip, QStringLiteral("tip %1").arg(i));
    }
    EXPECT_EQ(c->At(600).iItem, -1);
}

TEST(RawModuleDescContainer, LowerIndexWinsForOneItemId)
{
    auto c = std::make_unique<CRawModuleDescContainer<SRawModuleSpinBoxDesc>>();
    c->Append(SRawModuleSpinBoxDesc({1, -1, D::eWHITEBALANCE_RED}, 0, 255, 255, "a", "first"));
    c->Append(SRawModuleSpinBoxDesc({2, -1, D::eWHITEBALANCE_GREEN}, 0, 255, 255, "b", "other"));
    c->Append(SRawModuleSpinBoxDesc({1, -1, D::eWHITEBALANCE_BLUE}, 0, 255, 0, "c", "second"));
    ASSERT_NE(c->FindItem(1), nullptr);
    EXPECT_EQ(c->FindItem(1)->strToolTip, "first");
    EXPECT_EQ(c->FindItem(1), &c->At(0));
    EXPECT_EQ(c->FindItem(2)->strToolTip, "other");
    EXPECT_EQ(c->FindItem(3), nullptr);
    EXPECT_EQ(c->FindItem(-1), nullptr);   // the default descriptor is never found
}

// ---------------------------------------------------------------- registry entries

TEST(RawModuleDescActivation, EachKindFillsItsOwnActiveList)
{
    CRegistryGuard guard;
    SRawModuleSliderDesc slider({24, -1, D::eEXPOSE_EV}, -10, 10, 0, "", "", "", "", "", "");
    SRawModuleSpinBoxDesc spin({2, -1, D::eWHITEBALANCE_GREEN}, 0, 255, 255, "", "");
    SRawModuleCheckBoxDesc check({101, -1, D::ePANORAMA_MODE}, false, "", "");
    SRawModuleHeadlineDesc headline;
    SRawModuleSeperatorDesc separator;
    SRawModuleCustomControlDesc custom(4, -1);
    EXPECT_EQ(headline.iItem, eITEM_HEADLINE);
    EXPECT_EQ(separator.iItem, eITEM_SEPERATOR);
    EXPECT_EQ(int(eITEM_SEPERATOR), 129);
    EXPECT_EQ(int(eITEM_HEADLINE), 130);

    // Through the base, as the activation calls it.
    for (SRawModuleValueDescBase* d : std::initializer_list<SRawModuleValueDescBase*>{&headline, &separator, &custom})
        d->ActivateValue();
    EXPECT_TRUE(g_vecActiveFloatValues.isEmpty());
    EXPECT_TRUE(g_vecActiveBoolValues.isEmpty());

    for (SRawModuleValueDescBase* d : std::initializer_list<SRawModuleValueDescBase*>{&slider, &spin, &slider})
        d->ActivateValue();
    EXPECT_EQ(g_vecActiveFloatValues, (QList<int>{D::eEXPOSE_EV, D::eWHITEBALANCE_GREEN}));
    EXPECT_TRUE(g_vecActiveBoolValues.isEmpty());

    static_cast<SRawModuleValueDescBase&>(check).ActivateValue();
    check.ActivateValue();
    EXPECT_EQ(g_vecActiveBoolValues, QList<int>{D::ePANORAMA_MODE});
    EXPECT_EQ(g_vecActiveFloatValues.size(), 2);
    EXPECT_TRUE(g_vecActiveItems.isEmpty());
    EXPECT_TRUE(g_vecAvailableFloatValues.isEmpty());
}

TEST(RawModuleDescActivation, MinimumImageSizeDecidesWhetherOffered)
{
    const struct
    {
        int iMinImageSize, iWidth, iHeight;
        bool bOffered;
    } cases[] = {
        {500, 4000, 400, false}, {500, 4000, 500, true}, {500, 500, 4000, true}, {500, 499, 4000, false},
        {500, -1, -1, false},    {-1, -1, -1, true},     {0, -1, -1, true},      {10, 10, 10, true},
    };
    for (const auto& c : cases) {
        SRawModuleCustomControlDesc d(9, c.iMinImageSize);
        EXPECT_EQ(d.IsOfferedFor(c.iWidth, c.iHeight), c.bOffered)
            << c.iMinImageSize << " for " << c.iWidth << "x" << c.iHeight;
    }
}

// ---------------------------------------------------------------- the tables

TEST(RawModuleDescTables, RowsKeepTheirInvariants)
{
    auto values = std::make_unique<CRawModuleValueContainer>();
    const auto& sliders = values->m_SliderDescs;
    const auto& spins = values->m_SpinBoxDescs;
    const auto& checks = values->m_CheckBoxDescs;
    EXPECT_EQ(sliders.Count(), 114);
    EXPECT_EQ(spins.Count(), 3);
    EXPECT_EQ(checks.Count(), 2);
    EXPECT_TRUE(sliders.IsInPlace());

    std::set<int> items, sliderValues, spinValues, checkValues;
    auto checkItem = [&](const SRawModuleValueDescBase& d) {
        EXPECT_GE(d.iItem, 0);
        EXPECT_LT(d.iItem, kRawModuleItemCount);
        EXPECT_TRUE(items.insert(d.iItem).second) << "item " << d.iItem << " twice";
    };
    auto checkRange = [](const SRawModuleValueFloatDesc& d) {
        SCOPED_TRACE(d.iItem);
        EXPECT_LT(d.iMin, d.iMax);
        EXPECT_LE(d.iMin, d.iDefault);
        EXPECT_LE(d.iDefault, d.iMax);
        EXPECT_GE(int(d.eValue), 0);
        EXPECT_LT(int(d.eValue), D::kFloatValueCount);
        // Every display value survives the trip through the stored value.
        for (int v = d.iMin; v <= d.iMax; ++v)
            ASSERT_EQ(d.ToDisplay(d.ToStored(v)), v);
    };
    for (int i = 0; i < sliders.Count(); ++i) {
        const SRawModuleSliderDesc& d = sliders.At(i);
        checkItem(d);
        checkRange(d);
        EXPECT_TRUE(sliderValues.insert(int(d.eValue)).second) << "value " << int(d.eValue) << " twice";
        EXPECT_TRUE(d.strGradient.startsWith("stop:0")) << d.iItem;
        EXPECT_FALSE(d.strTitle.isEmpty()) << d.iItem;
        EXPECT_TRUE(d.strToolTip.startsWith("tooltip Raw Adjust Window ")) << d.iItem;
    }
    for (int i = 0; i < spins.Count(); ++i) {
        const SRawModuleSpinBoxDesc& d = spins.At(i);
        checkItem(d);
        checkRange(d);
        EXPECT_TRUE(spinValues.insert(int(d.eValue)).second);
    }
    for (int i = 0; i < checks.Count(); ++i) {
        const SRawModuleCheckBoxDesc& d = checks.At(i);
        checkItem(d);
        EXPECT_TRUE(checkValues.insert(int(d.eValue)).second);
        EXPECT_FALSE(d.strText.isEmpty());
    }

    // Sliders edit every float value but the white-balance components (spin
    // boxes) and the six values without a control.
    std::set<int> expectedSliderValues;
    for (int v = 0; v < D::kFloatValueCount; ++v)
        if (!(v >= 1 && v <= 3) && !(v >= 117 && v <= 122))
            expectedSliderValues.insert(v);
    EXPECT_EQ(sliderValues, expectedSliderValues);
    EXPECT_EQ(spinValues, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(checkValues, (std::set<int>{D::eDISTORTION_AUTOFIT, D::ePANORAMA_MODE}));
}

TEST(RawModuleDescTables, NamedRows)
{
    CRawModuleValueContainer values;
    const SRawModuleSliderDesc* ev = values.m_SliderDescs.FindItem(24);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->eValue, D::eEXPOSE_EV);
    EXPECT_EQ(ev->iMin, -10);
    EXPECT_EQ(ev->iMax, 10);
    EXPECT_EQ(ev->ToStored(ev->iDefault), 0.5f);

    const SRawModuleSliderDesc& temperature = values.m_SliderDescs.At(0);
    EXPECT_EQ(temperature.iItem, 0);
    EXPECT_EQ(temperature.ToStored(temperature.iDefault), 4700.0f / 13500.0f);
    EXPECT_EQ(temperature.strToolTip, QString::fromUtf8("tooltip Raw Adjust Window Weißabgleich Temperatur"));
    EXPECT_EQ(temperature.strLeft, "kalt");
    EXPECT_EQ(temperature.strRight, "warm");
    EXPECT_EQ(temperature.strUnit, "K");

    const SRawModuleSliderDesc* quality = values.m_SliderDescs.FindItem(5);
    ASSERT_NE(quality, nullptr);
    EXPECT_TRUE(quality->strUnit.isEmpty());
    EXPECT_EQ(values.m_SliderDescs.FindItem(9)->iMinImageSize, 500);
    EXPECT_EQ(values.m_SliderDescs.FindItem(36)->ToStored(values.m_SliderDescs.FindItem(36)->iDefault), 1.0f);
    EXPECT_EQ(values.m_SliderDescs.FindItem(85)->strRight, "rechts ");
    EXPECT_EQ(values.m_SliderDescs.FindItem(6)->strUnit, QString::fromUtf8("‰"));
    EXPECT_EQ(values.m_SliderDescs.FindItem(6)->strUnit.size(), 1);

    EXPECT_EQ(values.m_SpinBoxDescs.At(1).strStyleSheet,
              "QSpinBox { border-style: solid; border-width: 2px; border-color: #1f6f1f; }");
    EXPECT_EQ(values.m_SpinBoxDescs.At(0).strStyleSheet,
              "QSpinBox { border-style: solid; border-width: 2px; border-color: #bf2f2f; }");
    EXPECT_EQ(values.m_SpinBoxDescs.At(2).ToDisplay(0.5f), 128);
    EXPECT_EQ(values.m_CheckBoxDescs.At(0).iItem, 87);
    EXPECT_TRUE(values.m_CheckBoxDescs.At(0).bDefault);
    EXPECT_EQ(values.m_CheckBoxDescs.At(1).iItem, 101);
    EXPECT_FALSE(values.m_CheckBoxDescs.At(1).bDefault);
}

TEST(RawModuleDescTables, EachContainerTranslatesInItsOwnContext)
{
    const QString key = QString::fromUtf8("tooltip Raw Adjust Window Weißabgleich Temperatur");
    {
        CTranslatorGuard tr("CRawModuleSliderDescContainer");
        auto values = std::make_unique<CRawModuleValueContainer>();
        const SRawModuleSliderDesc& t = values->m_SliderDescs.At(0);
        EXPECT_EQ(t.strToolTip, "<tr>" + key);
        EXPECT_EQ(t.strTitle, "<tr>Temperatur");
        EXPECT_EQ(t.strLeft, "<tr>kalt");
        EXPECT_EQ(t.strRight, "<tr>warm");
        // Units and gradients are not translated.
        EXPECT_EQ(t.strUnit, "K");
        EXPECT_TRUE(t.strGradient.startsWith("stop:0 #a0d0f0"));
        EXPECT_EQ(values->m_SpinBoxDescs.At(0).strToolTip,
                  QString::fromUtf8("tooltip Raw Adjust Window Weißabgleich Farbe"));
        EXPECT_EQ(values->m_CheckBoxDescs.At(0).strText, "Automatisch einpassen");
    }
    {
        CTranslatorGuard tr("CRawModuleSpinBoxDescContainer");
        CRawModuleSpinBoxDescContainer spins;
        EXPECT_EQ(spins.At(2).strToolTip, QString::fromUtf8("<tr>tooltip Raw Adjust Window Weißabgleich Farbe"));
        EXPECT_TRUE(spins.At(2).strStyleSheet.startsWith("QSpinBox"));
        CRawModuleSliderDescContainer sliders;
        EXPECT_EQ(sliders.At(0).strToolTip, key);
    }
    {
        CTranslatorGuard tr("CRawModuleCheckBoxDescContainer");
        CRawModuleCheckBoxDescContainer checks;
        EXPECT_EQ(checks.At(1).strText, "<tr>360-Grad Panorama-Modus");
        EXPECT_EQ(checks.At(1).strToolTip, "<tr>tooltip Raw Adjust Window PanoramaMode");
    }
}

// ---------------------------------------------------------------- default record

TEST(RawModuleDefaultRecord, FollowsFromTheDescriptors)
{
    auto values = std::make_unique<CRawModuleValueContainer>();
    const D data = RawModuleDefaultData(*values);

    EXPECT_TRUE(data.GetFlag(D::eDISTORTION_AUTOFIT));
    EXPECT_FALSE(data.GetFlag(D::ePANORAMA_MODE));
    EXPECT_EQ(*data.GetFlagCell(D::eDISTORTION_AUTOFIT), 1);
    EXPECT_EQ(*data.GetFlagCell(D::ePANORAMA_MODE), 0);
    EXPECT_EQ(data.iProtectMaskPreset, 0);
    EXPECT_EQ(data.iShowProtectMask, 0);
    EXPECT_EQ(data.fProtectMaskSoftness, 0.05f);

    std::set<int> named;
    for (int i = 0; i < values->m_SliderDescs.Count(); ++i) {
        const SRawModuleSliderDesc& d = values->m_SliderDescs.At(i);
        named.insert(int(d.eValue));
        EXPECT_EQ(data.GetValue(d.eValue), d.ToStored(d.iDefault)) << d.iItem;
        EXPECT_EQ(d.ToDisplay(data.GetValue(d.eValue)), d.iDefault) << d.iItem;
    }
    for (int i = 0; i < values->m_SpinBoxDescs.Count(); ++i) {
        const SRawModuleSpinBoxDesc& d = values->m_SpinBoxDescs.At(i);
        named.insert(int(d.eValue));
        EXPECT_EQ(data.GetValue(d.eValue), 1.0f) << d.iItem;
    }
    for (int v = 0; v < D::kFloatValueCount; ++v) {
        if (!named.count(v)) {
            EXPECT_EQ(*data.GetFloatCell(D::EValueFloat(v)), 0.0f) << v;
        }
    }
    EXPECT_EQ(named.size(), 117u);

    EXPECT_EQ(data.GetValue(D::eWHITEBALANCE_TEMPERATURE), 4700.0f / 13500.0f);
    EXPECT_EQ(data.GetValue(D::eDENOISE_QUALITY), 2.0f / 9.0f);
    EXPECT_EQ(data.GetValue(D::eEXPOSE_EV), 0.5f);
    EXPECT_EQ(data.GetValue(D::eDETAIL_CLARITY), 0.25f);
    EXPECT_EQ(data.GetValue(D::eEXPOSE_WHITEPOINT), 1.0f);
    EXPECT_EQ(data.GetValue(D::eDENOISE_NOISE), 0.0f);

    // Not a reset record, and a second computation agrees bit for bit.
    EXPECT_FALSE(data.IsEqual(D()));
    const D again = RawModuleDefaultData(*values);
    EXPECT_EQ(std::memcmp(&data, &again, sizeof(SRawModuleValueBlock)), 0);
}

TEST(RawModuleDefaultRecord, EmptyRangesAndMissingValuesAreHarmless)
{
    auto sliders = std::make_unique<CRawModuleDescContainer<SRawModuleSliderDesc>>();
    auto spins = std::make_unique<CRawModuleDescContainer<SRawModuleSpinBoxDesc>>();
    auto checks = std::make_unique<CRawModuleDescContainer<SRawModuleCheckBoxDesc>>();
    sliders->Append(SRawModuleSliderDesc({24, -1, D::eEXPOSE_EV}, 7, 7, 7, "", "", "", "", "", ""));
    sliders->Append(SRawModuleSliderDesc({25, -1, D::eFX_FOG}, 0, 10, 4, "", "", "", "", "", ""));
    // No value, and an id past the record: nothing is stored.
    sliders->Append(SRawModuleSliderDesc({26, -1, D::EValueFloat(-1)}, 0, 10, 10, "", "", "", "", "", ""));
    sliders->Append(SRawModuleSliderDesc({27, -1, D::EValueFloat(123)}, 0, 10, 10, "", "", "", "", "", ""));
    spins->Append(SRawModuleSpinBoxDesc({1, -1, D::eWHITEBALANCE_RED}, 0, 255, 51, "", ""));
    checks->Append(SRawModuleCheckBoxDesc({101, -1, D::ePANORAMA_MODE}, true, "", ""));
    checks->Append(SRawModuleCheckBoxDesc({102, -1, D::EValueBool(2)}, true, "", ""));

    const D data = RawModuleDefaultData(*sliders, *spins, *checks);
    EXPECT_EQ(data.GetValue(D::eEXPOSE_EV), 0.0f);
    EXPECT_EQ(data.GetValue(D::eFX_FOG), 0.4f);
    EXPECT_EQ(data.GetValue(D::eWHITEBALANCE_RED), 0.2f);
    EXPECT_TRUE(data.GetFlag(D::ePANORAMA_MODE));
    EXPECT_FALSE(data.GetFlag(D::eDISTORTION_AUTOFIT));
    D expected;
    expected.SetValue(D::eFX_FOG, 0.4f);
    expected.SetValue(D::eWHITEBALANCE_RED, 0.2f);
    expected.SetFlag(D::ePANORAMA_MODE, true);
    EXPECT_EQ(std::memcmp(&data, &expected, sizeof(SRawModuleValueBlock)), 0);
}

} // namespace
