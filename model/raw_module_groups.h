#pragma once
// The twelve groups of the RAW adjust module's controls and their names.

#include <QObject>
#include <QString>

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

    using QObject::QObject;

    // The translated display name; "___UNKNOWN___", untranslated, for an id
    // outside 0..11.
    static QString GetGroupName(int iGroup);
};
