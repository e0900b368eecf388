#pragma once
// Camera and user profiles of the RAW adjust window: one stored adjustment
// record per file ("<camera name>.prf" or "UserProfileN.prf" below the home
// folder's "ProjectData"), and the profile bar that lists, applies, saves,
// renames, deletes and adds them.

#include "gui/widgets/gui_frames.h"
#include "model/raw_module_data.h"

#include <QMetaType>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QVarLengthArray>

class QLabel;
class QSettings;

namespace GUI {
class CPushButton;
class CComboBox;
} // namespace GUI

// One stored record; a plain value, copies are independent.
class CRawModuleProfile
{
public:
    // The key of a profile in the list, the combo and the automatic choice.
    struct SDesc
    {
        QString strKey;
        qint32 iType = 0;
        bool operator==(const SDesc& other) const { return iType == other.iType && strKey == other.strKey; }
        bool operator!=(const SDesc& other) const { return !(*this == other); }
        // Empty key and type 0 for a variant holding anything else.
        static SDesc FromVariant(const QVariant& value);
    };

    // Largest profile file read; a record with every key is a few kilobytes.
    static constexpr qint64 kMaxFileSize = 256 * 1024;
    // User profile numbers run from 0 to kUserProfileCount - 1.
    static constexpr int kUserProfileCount = 250;

    CRawModuleProfile() = default;

    QString GetKey() const { return MakeKey(m_strBaseName); }
    SDesc GetDesc() const { return SDesc{GetKey(), m_Data.iType}; }
    QString GetFileName() const { return m_strBaseName + QStringLiteral(".prf"); }
    QString GetFolder() const;
    QString GetName() const { return m_Data.strName; }
    // The base name is the file name without ".prf" (a leading dot stays).
    void SetFromFileName(const QString& strFileName);
    // Writes the record into its file, replacing all of the file's keys.
    // False, with a line on standard output, when the base name is empty, the
    // path is a link or no plain file, or the write fails.
    bool Save() const;

    static QString MakeKey(const QString& strText);
    static QString UserProfileFileName(int n);
    static QString GetBaseFolder();
    static QString GetCameraProfileFolder();
    static QString GetUserProfileFolder();
    // Null unless path names a plain file (links refused) of at most
    // kMaxFileSize bytes; the reason otherwise.
    static QString RefusalOfFile(const QString& strPath);

    QString m_strBaseName;
    SRawModuleData m_Data;
};

Q_DECLARE_METATYPE(CRawModuleProfile::SDesc)

class CRawModuleProfileControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CRawModuleProfileControls(QWidget* pParent);
    ~CRawModuleProfileControls() override;

    // Rebuilds the list from both folders, creates the camera profile of the
    // current series when it has none, refills the combo and shows the bar.
    void LoadProfiles();
    void FillProfileComboBox();
    void AddComboItem(const QPair<QString, QString>& nameAndKey, int iType);
    static int FindComboIndex(GUI::CComboBox* pCombo, const CRawModuleProfile::SDesc& desc);
    int FindProfile(const CRawModuleProfile::SDesc& desc) const;
    static QString CalcProfileHash(const QString& strFileName);
    // The working values into the current profile and its file; false (and
    // the user told) when the file could not be written, nothing changed.
    bool StoreCurrentProfile();
    void QuerySaveProfile();
    void UpdateButtonStates();
    void RenameProfile(int iCBIdx);
    void DeleteProfile(int iCBIdx);
    void AddUserProfile(bool bFromCurrentValues);
    // The file-safe camera name of the current series, "Unknown" without one.
    static QString CurrentCameraName();

    int m_iAutoProfileIdx = -1;
    QString m_strFreeUserProfileFile;
    QLabel* m_pCountLabel = nullptr;
    GUI::CPushButton* m_pAutoProfileButton = nullptr;
    GUI::CPushButton* m_pResetToDefaultsButton = nullptr;
    GUI::CPushButton* m_pResetToProfileButton = nullptr;
    GUI::CPushButton* m_pSaveProfileButton = nullptr;
    GUI::CPushButton* m_pAddUserProfileButton = nullptr;
    GUI::CPushButton* m_pAddUserProfileExtButton = nullptr;
    GUI::CComboBox* m_pProfileComboBox = nullptr;
    CRawModuleProfile m_CurrentProfile;
    QVarLengthArray<CRawModuleProfile, 256> m_Profiles;

signals:
    void SigProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages);
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnSetAutoProfile();

private slots:
    void OnProfileSelected(int iCBIdx);
    void OnResetToProfile();
    void OnSaveProfile();
    void OnProfileContextMenu(int iCBIdx, QPoint GlobalPos);
    void OnAddUserProfile();
    void OnAddUserProfileExt();

private:
    // Selects the row of desc with the combo's signals blocked, so the
    // working values and the current profile stay as they are.
    void RestoreCurrentRow(const CRawModuleProfile::SDesc& desc);
    void TellWriteFailed(const QString& strFileName);
};
