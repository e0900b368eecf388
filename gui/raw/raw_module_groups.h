#pragma once
// The twelve groups of the RAW adjust module's controls: their names, the
// layout of each group's section (controls, separators and headlines in
// display order) and the built-in presets of groups 0 to 10. Built once while
// the window is constructed, read only afterwards.

#include "model/raw_module_data.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

class CRawModule;
class CRawModuleValueContainer;

// One entry of a group's preset menu list: a complete record, or a separator.
struct SRawModuleGroupPreset
{
    SRawModuleData sData;
    QString strName = QStringLiteral("Unnamed");
    bool bSeparator = false;

    SRawModuleGroupPreset() = default;
    explicit SRawModuleGroupPreset(const SRawModuleData& data) : sData(data) {}
};

// One entry of a group's layout: a control by item id, a separator
// (eITEM_SEPERATOR, with height and line) or a headline (eITEM_HEADLINE).
struct SRawModuleLayoutItem
{
    int iItem = -1;
    int iHeight = -1;
    bool bLine = false;
    QString strText;
};

class CRawModuleGroupData : public QObject
{
    Q_OBJECT

public:
    enum EGroup : int
    {
        eGRP_WHITEBALANCE,
        eGRP_DENOISE,
        eGRP_COLORBALANCE,
        eGRP_EXPOSE,
        eGRP_DETAIL,
        eGRP_COLORFILTER,
        eGRP_COLOR,
        eGRP_PALETTE,
        eGRP_DISTORTION,
        eGRP_FX,
        eGRP_AI,
        eGRP_GENERAL
    };
    static constexpr int kGroupCount = 12;

    // An entry of a group's preset menu: 0..31 a position of its preset list
    // (separators count), or one of the two fixed entries.
    enum EGroupPreset : int
    {
        ePRESET_DEFAULTS = 32,
        ePRESET_USER = 33
    };
    static constexpr int kPresetIdCount = 32;

    // Presets start from the owner's default record; SetPresetValue and
    // SetPresetFlag read the descriptors of the one RAW adjust window.
    explicit CRawModuleGroupData(CRawModule* pRawModule);
    // Without a window: presets start from the default record of these
    // descriptors and read them. The container must outlive the group data.
    explicit CRawModuleGroupData(const CRawModuleValueContainer& values, QObject* pParent = nullptr);
    ~CRawModuleGroupData() override;

    // The translated display name; "___UNKNOWN___", untranslated, for an id
    // outside 0..11.
    static QString GetGroupName(int iGroup);
    // Texts of the two fixed menu entries, translated.
    static QString GetDefaultsName();
    static QString GetUserName();

    // Makes 0..11 the group AddPreset and AddPresetSeparator append to; false
    // and no change for any other id.
    bool SetCurrentGroup(int iGroup);
    // A copy of the default record named strName ("Unnamed" when empty).
    SRawModuleGroupPreset CreatePreset(const QString& strName) const;
    // Append to the current group; nothing while no group is current.
    void AddPreset(const SRawModuleGroupPreset& preset);
    void AddPresetSeparator();
    // Appends to group 0..11; other ids are ignored.
    void AddLayoutItem(int iGroup, const SRawModuleLayoutItem& item);
    void InitializeLayouts();
    void InitializePresets();

    // The layout of group 0..11; an empty list for any other id.
    const QVector<SRawModuleLayoutItem>& GetLayout(int iGroup) const;
    // The preset list of group 0..11; for any other id an empty list.
    QVector<SRawModuleGroupPreset>& GetPresets(int iGroup);
    const QVector<int>& GetPresetIds() const { return m_vecPresetIds; }

    // Sets the float value of the slider (first) or spin box with item id
    // iItem from a value in the control's display units, clamped to 0..1
    // when stored. False, with sData unchanged, when no such descriptor exists.
    static bool SetPresetValue(SRawModuleData& sData, int iItem, int iValue);
    static bool SetPresetValue(const CRawModuleValueContainer& values, SRawModuleData& sData, int iItem, int iValue);
    // Sets the flag of the check box with item id iItem; false when none.
    static bool SetPresetFlag(SRawModuleData& sData, int iItem, bool bValue);
    static bool SetPresetFlag(const CRawModuleValueContainer& values, SRawModuleData& sData, int iItem, bool bValue);

    // Menu item data: a variant of the registered type, and back; a variant
    // of any other type (a plain int too) gives 0.
    static QVariant PresetToVariant(EGroupPreset ePreset);
    static EGroupPreset PresetFromVariant(const QVariant& value);

    int m_iCurrentGroup = -1;
    CRawModule* m_pRawModule = nullptr;
    QVector<QVector<SRawModuleLayoutItem>> m_vecLayouts;
    QVector<int> m_vecPresetIds;
    QVector<SRawModuleGroupPreset> m_vecPresets[kGroupCount];
    QVector<SRawModuleGroupPreset> m_vecNoPresets;

private:
    void Build();
    const CRawModuleValueContainer* Values() const;

    // Set only by the constructor without a window.
    const CRawModuleValueContainer* m_pValues = nullptr;
    SRawModuleData m_OwnDefaults;
};

Q_DECLARE_METATYPE(CRawModuleGroupData::EGroupPreset)
