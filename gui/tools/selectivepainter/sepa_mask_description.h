#pragma once
// Names one mask slot of the selective painter: its mask type and the
// sub-type id of its position. The static lookups map positions to ids and
// back over the catalogue of types (15 Standard, 12 Composite, 16 Texture,
// one 3D, 10 Colorfilter and 8 Colorize positions).

#include <QMetaType>

class CSePa_MaskDescription
{
public:
    enum EType
    {
        eNONE = -1,
        eSTANDARD = 0,
        eCOMPOSITE = 1,
        eTEXTURE = 2,
        e3D = 3,
        eCOLORFILTER = 4,
        eCOLORIZE = 5,
    };
    static constexpr int kTypeCount = 6;

    CSePa_MaskDescription() = default;
    CSePa_MaskDescription(EType type, int subType) : m_eType(type), m_iSubType(subType) {}

    bool isValid() const { return m_eType >= eSTANDARD && m_eType <= eCOLORIZE && m_iSubType >= 0; }
    bool operator==(const CSePa_MaskDescription& other) const
    {
        return m_eType == other.m_eType && m_iSubType == other.m_iSubType;
    }
    bool operator!=(const CSePa_MaskDescription& other) const { return !(*this == other); }

    EType m_eType = eNONE;
    int m_iSubType = -1;

    // Positions of a type; 0 for a value outside the six types.
    static int sSubTypeCount(int type);
    // The enabled sub-type lists of the six types, built on the first call.
    static void sInitEnabledSubTypes();
    // Those lists and the combined list of all enabled ids.
    static void sInitAllEnabledSubTypes();
    // Length of a type's enabled list; 0 for an unknown type.
    static int sEnabledSubTypeCount(int type);
    // The id at a position (Standard: the position itself for 0..14), -1
    // for a position or type outside the catalogue.
    static int sSubTypeAt(int type, int position);
    // The position of an id (Standard: the id itself for 0..14), -1 when absent.
    static int sIndexOfSubType(int type, int id);
    // Whether the painter offers the id of the type.
    static bool sIsEnabled(int type, int id);
    // "Standard", "Composite", "Texture", "3D", "Colorfilter", "Colorize"; empty otherwise.
    static const char* sTypeName(int type);
    // Registers the description for queued signals as "CSePa_MaskDescription".
    static void sRegisterMetaType();
    // The enabled lists of every type and the combined list.
    static void sInitEnabledMasks() { sInitAllEnabledSubTypes(); }
    // Type and sub-type set and the sub-type's position within its type.
    static bool IsValid(const CSePa_MaskDescription& description)
    {
        if (description.m_eType == eNONE || description.m_iSubType == -1)
            return false;
        const int position = sIndexOfSubType(description.m_eType, description.m_iSubType);
        return position >= 0 && position < sSubTypeCount(description.m_eType);
    }
};

// One mask value, as queued signals carry it.
using TSePa_MaskBuffer_Pixel = unsigned short;

Q_DECLARE_METATYPE(CSePa_MaskDescription)
