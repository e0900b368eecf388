/*
 * Keeps the camera and user profiles of the RAW adjust window as settings files and offers them in
 * a bar with a combo box and buttons. LoadProfiles reads both folders into m_Profiles, and
 * FillProfileComboBox turns that list into rows that carry a descriptor rather than a list index.
 * A change of the current row runs OnProfileSelected, which copies the stored profile into
 * m_CurrentProfile and signals it onwards, while edited values live in g_pRawModule->m_WorkingData
 * until they are saved. Code that refills the combo box blocks its signals, because an accidental
 * selection would replace the current profile. An empty base name in m_CurrentProfile means that
 * no profile is chosen.
 */
#include "gui/raw/raw_module_profiles.h"

#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_label.h"
#include "gui/shell/hdr_mainwindow.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_messagebox.h"
#include "model/exposure_series.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace {

// Appended to a file name before hashing; the same text at creation and check.
const char kHashSalt[] = "TkRawPrf";
// sizeof also counts the terminating zero, hence 9. Changing the text would give every existing
// profile a hash different from the one stored in its file.
static_assert(sizeof(kHashSalt) == 9, "the hash text has 8 characters");

// Used for the folder filter, for file names and for the hashed text. StripExtension relies on its
// length of 4.
const QString kExtension = QStringLiteral(".prf");

// The module's default values, or an empty record while no module exists, so callers need no null
// check. The result is a reference into the module and must not be kept beyond its life.
const SRawModuleData& DefaultRecord()
{
    static const SRawModuleData empty;
    return g_pRawModule ? g_pRawModule->m_DefaultData : empty;
}

// The base name rule of SetFromFileName: drop ".prf" (4 characters from the
// last dot, when that dot is not the first character).
QString StripExtension(const QString& fileName)
{
    // "UserProfile7.prf" has its last dot at 12 and becomes "UserProfile7"; "a.b.prf" becomes
    // "a.b". A name that starts with its only dot, such as ".prf", stays whole, so a non-empty
    // name never turns empty.
    QString name = fileName;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.remove(dot, 4);
    return name;
}

// The constant exists only so that the registration runs during static initialization, before a
// bar is built.
const int kRegisterDesc = qRegisterMetaType<CRawModuleProfile::SDesc>("CRawModuleProfile::SDesc");

} // namespace

// ---- Profile record -------------------------------------------------------------------------

CRawModuleProfile::SDesc CRawModuleProfile::SDesc::FromVariant(const QVariant& value)
{
    // The exact type is compared first, so a separator row or foreign data gives a default
    // descriptor instead of an attempted conversion.
    if (value.metaType() != QMetaType::fromType<SDesc>())
        return SDesc();
    return value.value<SDesc>();
}

// Type 1 is a user profile and every other value counts as a camera profile. m_Data.iType must
// therefore be set before Save or a delete builds a path.
QString CRawModuleProfile::GetFolder() const
{
    return m_Data.iType == 1 ? GetUserProfileFolder() : GetCameraProfileFolder();
}

void CRawModuleProfile::SetFromFileName(const QString& strFileName)
{
    // Cleared first, so an empty file name leaves the record marked as "no profile" instead of
    // keeping an older name.
    m_strBaseName.clear();
    if (strFileName.isEmpty())
        return;
    const QString name = StripExtension(strFileName);
    if (!name.isEmpty())
        m_strBaseName = name;
}

// Writes the record to its folder and returns false when nothing usable was stored. Callers change
// their lists only after a true result, so memory and disk stay in step.
bool CRawModuleProfile::Save() const
{
    if (m_strBaseName.isEmpty())
        return false;
    const QString path = GetFolder() + QLatin1Char('/') + GetFileName();
    const QFileInfo info(path);
    // exists() follows a link and is false for a dangling one, so isSymLink() is asked as well. A
    // path that holds nothing yet skips the check, which would otherwise refuse it as "missing".
    if (info.isSymLink() || info.exists()) {
        const QString refusal = RefusalOfFile(path);
        if (!refusal.isNull()) {
            std::cout << "CRawModuleProfile::Save() -> Refused: " << path.toLatin1().constData() << " - "
                      << refusal.toLatin1().constData() << std::endl;
            return false;
        }
    }
    Helper::CSettingsFile settings(path);
    // Keys of values that are inactive now must not survive from an older file.
    settings.clear();
    m_Data.Store(&settings);
    // Both the result of the write and the status are checked, since either can report the
    // failure.
    if (!settings.save() || settings.status() != QSettings::NoError) {
        std::cout << "CRawModuleProfile::Save() -> Write failed: " << path.toLatin1().constData() << std::endl;
        return false;
    }
    return true;
}

// Turns a name into the form used in descriptors: "My Camera" becomes "My_Camera". Lookups by
// camera name must go through it to match.
QString CRawModuleProfile::MakeKey(const QString& strText)
{
    QString key = strText;
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    return key;
}

QString CRawModuleProfile::UserProfileFileName(int n)
{
    return QStringLiteral("UserProfile%1").arg(n) + kExtension;
}

// The folder above both profile folders. The main window's home path comes first, then the
// environment variable, then the system's home folder; each is asked only when the one before gave
// nothing.
QString CRawModuleProfile::GetBaseFolder()
{
    QString home;
    if (g_pMainWindow)
        home = g_pMainWindow->getHomePath();
    if (home.isEmpty())
        home = qEnvironmentVariable("HOME_FOR_TESTS");
    if (home.isEmpty())
        home = QDir::homePath();
    return home + QStringLiteral("/ProjectData");
}

QString CRawModuleProfile::GetCameraProfileFolder()
{
    return GetBaseFolder() + QStringLiteral("/Camera Profiles");
}

QString CRawModuleProfile::GetUserProfileFolder()
{
    return GetBaseFolder() + QStringLiteral("/User Camera Profiles");
}

// Gives the reason a file must not be used, or a null string when it is acceptable. Callers test
// isNull(), so a new reason must never be a null string.
QString CRawModuleProfile::RefusalOfFile(const QString& strPath)
{
    const QFileInfo info(strPath);
    // Must come first, because the later questions follow a link and would describe its target.
    if (info.isSymLink())
        return QStringLiteral("a link");
    if (!info.exists())
        return QStringLiteral("missing");
    if (!info.isFile())
        return QStringLiteral("no plain file");
    // A file of exactly kMaxFileSize bytes is still accepted.
    if (info.size() > kMaxFileSize)
        return QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
    return QString();
}

// ---- Profile bar ----------------------------------------------------------------------------

CRawModuleProfileControls::CRawModuleProfileControls(QWidget* pParent)
    : GUI::CGlobalSectionFrame(pParent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // The edge length of the square buttons; the gaps between the groups are multiples of it, so
    // the bar scales as a whole.
    const int u = GUI::ScaleToScreen(26, 1.0f);
    auto* const column = new QVBoxLayout(this);
    auto* const row = new QHBoxLayout();
    column->addLayout(row);

    // The buttons get the bar as parent, which also deletes them.
    auto makeButton = [this, u](const char* icon, const QString& toolTip) {
        auto* const button = new GUI::CPushButton(this, false);
        button->setFixedSize(u, u);
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        button->setToolTip(GUI::RichToolTip(toolTip));
        return button;
    };

    // This expanding spacer and its twin at the end of the row share the spare width and so keep
    // the controls centred.
    row->addItem(new QSpacerItem(10, u + 10, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    m_pAddUserProfileButton = makeButton("RawProfileNew", tr("tooltip Raw Adjust Window Add User Profile"));
    row->addWidget(m_pAddUserProfileButton);
    m_pAddUserProfileExtButton =
        makeButton("RawProfileNewExt", tr("tooltip Raw Adjust Window Add User Profile Extended"));
    row->addWidget(m_pAddUserProfileExtButton);
    row->addSpacing(2 * u);
    m_pCountLabel = new QLabel(this);
    row->addWidget(m_pCountLabel);
    row->addSpacing(u / 2);
    m_pResetToDefaultsButton = makeButton("RAWunbearbeitet", tr("tooltip Raw Adjust Window Reset To Defaults"));
    row->addWidget(m_pResetToDefaultsButton);
    m_pResetToProfileButton = makeButton("RAWreset", tr("tooltip Raw Adjust Window Reset To Profile"));
    row->addWidget(m_pResetToProfileButton);
    m_pProfileComboBox = new GUI::CComboBox(this, true);
    m_pProfileComboBox->setToolTip(GUI::RichToolTip(tr("tooltip Raw Adjust Window List Of Profiles")));
    m_pProfileComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pProfileComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pProfileComboBox->setMaxVisibleItems(30);
    row->addWidget(m_pProfileComboBox);
    m_pSaveProfileButton = makeButton("RAWsave", tr("tooltip Raw Adjust Window Save Profile"));
    row->addWidget(m_pSaveProfileButton);
    row->addSpacing(2 * u);
    m_pAutoProfileButton = makeButton("AutoProfile", tr("tooltip Raw Adjust Window Set Auto Profile"));
    row->addWidget(m_pAutoProfileButton);
    row->addItem(new QSpacerItem(10, u + 10, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));

    connect(m_pAddUserProfileButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnAddUserProfile);
    connect(m_pAddUserProfileExtButton, &QPushButton::clicked, this,
            &CRawModuleProfileControls::OnAddUserProfileExt);
    // The module itself handles this button, so it must exist before the bar is built; otherwise
    // the button stays unconnected.
    if (g_pRawModule)
        connect(m_pResetToDefaultsButton, &QPushButton::clicked, g_pRawModule, &CRawModule::OnResetToDefaults);
    connect(m_pResetToProfileButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnResetToProfile);
    connect(m_pSaveProfileButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSaveProfile);
    connect(m_pAutoProfileButton, &QPushButton::clicked, this, &CRawModuleProfileControls::OnSetAutoProfile);
    // Fires for changes made by code as well as by the user. Each place that must not trigger a
    // selection needs a QSignalBlocker.
    connect(m_pProfileComboBox, &QComboBox::currentIndexChanged, this,
            &CRawModuleProfileControls::OnProfileSelected);
    connect(m_pProfileComboBox, &GUI::CComboBox::SigContextMenu, this,
            &CRawModuleProfileControls::OnProfileContextMenu);
}

CRawModuleProfileControls::~CRawModuleProfileControls()
{
    m_Profiles.clear();
    m_CurrentProfile = CRawModuleProfile();
}

// Ties a profile to its file name: for "UserProfile0.prf" the MD5 of "UserProfile0.prfTkRawPrf" as
// 32 hex digits. The displayed name is not part of it, so RenameProfile can leave the hash alone,
// whereas a file renamed on disk no longer matches.
QString CRawModuleProfileControls::CalcProfileHash(const QString& strFileName)
{
    const QByteArray text = (strFileName + QLatin1String(kHashSalt)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// Without a series the name is "Unknown", and the automatic profile is then looked up or created
// under that name.
QString CRawModuleProfileControls::CurrentCameraName()
{
    const CExposureSeries* const series = RawModuleSeries();
    return series ? series->GetCameraName(true) : QStringLiteral("Unknown");
}

// Index of the first profile with this descriptor, or -1. Indices shift when a profile is removed,
// so they are looked up afresh and not stored.
int CRawModuleProfileControls::FindProfile(const CRawModuleProfile::SDesc& desc) const
{
    for (int i = 0; i < m_Profiles.size(); ++i)
        if (m_Profiles[i].GetDesc() == desc)
            return i;
    return -1;
}

// Rebuilds the list from disk, makes sure the current camera has a profile, and fills the combo
// box. It leaves no row selected and emits no SigProfileDataSet, so choosing a profile is a
// separate step, for example OnSetAutoProfile.
void CRawModuleProfileControls::LoadProfiles()
{
    m_CurrentProfile = CRawModuleProfile();
    m_Profiles.clear();

    // The type belongs to the folder and is handed to IsValid together with the hash, so a file is
    // judged by where it lies.
    const struct
    {
        QString folder;
        int type;
    } folders[] = {{CRawModuleProfile::GetUserProfileFolder(), 1}, {CRawModuleProfile::GetCameraProfileFolder(), 0}};
    for (const auto& f : folders) {
        // Sorted by name: the file system's own order differs between runs and machines.
        const QStringList names =
            QDir(f.folder).entryList(QStringList{QStringLiteral("*") + kExtension},
                                     QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        // The filter also lists folders, devices and dangling links, so that they are refused with
        // a log line instead of being passed over silently.
        for (const QString& name : names) {
            const QString path = f.folder + QLatin1Char('/') + name;
            // Links, folders, devices and oversized files are never opened.
            const QString refusal = CRawModuleProfile::RefusalOfFile(path);
            if (!refusal.isNull()) {
                std::cout << "CRawModuleProfileControls::LoadProfiles() -> Refused: " << name.toLatin1().constData()
                          << " - " << refusal.toLatin1().constData() << std::endl;
                std::cout << "Profile isn't valid: " << name.toLatin1().constData() << std::endl;
                continue;
            }
            Helper::CSettingsFile settings(path);
            SRawModuleData data;
            data.Load(&settings, DefaultRecord());
            // The hash is computed from the name found on disk, not from anything the file says
            // about itself.
            if (!data.IsValid(CalcProfileHash(name), f.type)) {
                std::cout << "Profile isn't valid: " << name.toLatin1().constData() << std::endl;
                continue;
            }
            CRawModuleProfile profile;
            profile.m_Data = data;
            profile.SetFromFileName(name);
            m_Profiles.append(profile);
        }
    }

    const QString camera = CurrentCameraName();
    const CRawModuleProfile::SDesc autoDesc{CRawModuleProfile::MakeKey(camera), 0};
    // Checked after both folders are read, so an existing camera profile is reused and not
    // overwritten.
    if (FindProfile(autoDesc) < 0) {
        CRawModuleProfile profile;
        profile.m_strBaseName = StripExtension(camera);
        profile.m_Data = DefaultRecord();
        profile.m_Data.strName = camera;
        // Built from the base name plus extension, the form in which the next LoadProfiles finds
        // the file in the folder.
        profile.m_Data.strHash = CalcProfileHash(profile.m_strBaseName + kExtension);
        profile.m_Data.iType = 0;
        // A profile that could not be written is not listed, since it would be gone at the next
        // load.
        if (profile.Save())
            m_Profiles.append(profile);
        else
            TellWriteFailed(profile.GetFileName());
    }

    FillProfileComboBox();
    setVisible(true);
}

// Rebuilds the rows, the free user file name and the index of the automatic profile from
// m_Profiles. The current row is -1 afterwards; callers that want to keep a selection must restore
// it.
void CRawModuleProfileControls::FillProfileComboBox()
{
    m_iAutoProfileIdx = -1;
    m_strFreeUserProfileFile.clear();

    using Row = QPair<QString, QString>;
    // Kept apart so that user profiles come first and each group is sorted on its own.
    QList<Row> userRows, cameraRows;
    QStringList taken;
    for (const CRawModuleProfile& p : m_Profiles) {
        if (p.m_Data.iType == 1) {
            taken << p.GetFileName();
            userRows << Row(p.GetName(), p.GetKey());
        } else {
            cameraRows << Row(p.GetName(), p.GetKey());
        }
    }
    // Code order of the lower-case names: no locale, umlauts after "z".
    auto byName = [](const Row& a, const Row& b) { return a.first.toLower() < b.first.toLower(); };
    // Stable, so profiles with equal names keep their order in m_Profiles.
    std::stable_sort(userRows.begin(), userRows.end(), byName);
    std::stable_sort(cameraRows.begin(), cameraRows.end(), byName);

    // A number is free only when no listed profile and no file (valid or
    // not) holds it, so nothing is ever written into a stranger's file.
    const QString userFolder = CRawModuleProfile::GetUserProfileFolder();
    // Takes the lowest free number: with 0 and 1 listed and an invalid file at 2, the result is
    // "UserProfile3.prf". If all are taken the name stays empty, and AddUserProfile then declines.
    for (int n = 0; n < CRawModuleProfile::kUserProfileCount; ++n) {
        const QString name = CRawModuleProfile::UserProfileFileName(n);
        if (taken.contains(name, Qt::CaseSensitive))
            continue;
        const QFileInfo info(userFolder + QLatin1Char('/') + name);
        if (info.exists() || info.isSymLink())
            continue;
        m_strFreeUserProfileFile = name;
        break;
    }

    {
        // Clearing the box and adding the first row both change the current index. Unblocked, that
        // would run OnProfileSelected and replace m_CurrentProfile in the middle of the refill.
        const QSignalBlocker block(m_pProfileComboBox);
        m_pProfileComboBox->clear();
        for (const Row& r : userRows)
            AddComboItem(r, 1);
        // The separator occupies a row of its own: after two user profiles it has index 2 and the
        // first camera profile index 3.
        if (!userRows.isEmpty() && !cameraRows.isEmpty())
            m_pProfileComboBox->insertSeparator(m_pProfileComboBox->count());
        for (const Row& r : cameraRows)
            AddComboItem(r, 0);
        // Adding the first row selected it. Going back to -1 makes a later choice of row 0 a real
        // change that is signalled.
        m_pProfileComboBox->setCurrentIndex(-1);
    }
    m_pProfileComboBox->UpdateItemColors();

    // Only possible once all rows are in, as sorting and the separator decide the index.
    m_iAutoProfileIdx =
        FindComboIndex(m_pProfileComboBox, {CRawModuleProfile::MakeKey(CurrentCameraName()), 0});
    m_pCountLabel->setText(tr("Profile (%1):").arg(m_Profiles.size()));
}

void CRawModuleProfileControls::AddComboItem(const QPair<QString, QString>& nameAndKey, int iType)
{
    // The row stores key and type instead of a position in m_Profiles, so removing a profile
    // cannot make it point to another one.
    const CRawModuleProfile::SDesc desc{nameAndKey.second, iType};
    if (FindProfile(desc) < 0)
        return;
    m_pProfileComboBox->addItem(QIcon(), nameAndKey.first, QVariant::fromValue(desc));
}

int CRawModuleProfileControls::FindComboIndex(GUI::CComboBox* pCombo, const CRawModuleProfile::SDesc& desc)
{
    if (!pCombo)
        return -1;
    for (int i = 0; i < pCombo->count(); ++i) {
        const QVariant data = pCombo->itemData(i, Qt::UserRole);
        // A separator carries no descriptor. Without this skip it would be read as a default one
        // and could match a search for that.
        if (!data.isValid())
            continue;
        if (CRawModuleProfile::SDesc::FromVariant(data) == desc)
            return i;
    }
    return -1;
}

// Makes a stored profile the current one. Index -1 or an unknown descriptor gives the default
// values with an empty base name, and the signal is sent in that case too.
void CRawModuleProfileControls::OnProfileSelected(int iCBIdx)
{
    std::cout << "GCRawModuleProfileControls::OnProfileSelected() -> Index: " << iCBIdx << std::endl;
    m_CurrentProfile = CRawModuleProfile();
    m_CurrentProfile.m_Data = DefaultRecord();
    if (iCBIdx >= 0 && iCBIdx < m_pProfileComboBox->count()) {
        const int i = FindProfile(CRawModuleProfile::SDesc::FromVariant(m_pProfileComboBox->itemData(iCBIdx)));
        if (i >= 0) {
            m_CurrentProfile.m_strBaseName = m_Profiles[i].m_strBaseName;
            // A copy, so m_CurrentProfile keeps the stored values against which QuerySaveProfile
            // and UpdateButtonStates compare the working ones.
            m_CurrentProfile.m_Data = m_Profiles[i].m_Data;
        }
    }
    emit SigProfileDataSet(true, true);
}

// Only moves the current row; the loading follows through OnProfileSelected.
void CRawModuleProfileControls::OnSetAutoProfile()
{
    if (m_iAutoProfileIdx < 0 || m_iAutoProfileIdx >= m_pProfileComboBox->count())
        return;
    if (m_pProfileComboBox->currentIndex() != m_iAutoProfileIdx)
        m_pProfileComboBox->setCurrentIndex(m_iAutoProfileIdx);
}

void CRawModuleProfileControls::OnResetToProfile()
{
    if (!GUI::SecurityQuery(this, tr("Einstellungen zurücksetzen"),
                            tr("Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    // Nothing is copied here: m_CurrentProfile still holds the stored values, and the same signal
    // as after a selection announces them again.
    emit SigProfileDataSet(true, true);
}

void CRawModuleProfileControls::OnSaveProfile()
{
    if (!GUI::SecurityQuery(this, tr("Einstellungen speichern"), tr("Sollen die Einstellungen gespeichert werden?"),
                            tr("Ja"), tr("Nein"), true, true))
        return;
    // A failed write keeps the working values: applying the profile now
    // would drop them.
    if (StoreCurrentProfile())
        emit SigProfileDataSet(false, false);
}

// Writes the working values into the chosen profile. It works on a copy, so after a failed write
// m_CurrentProfile and the list still show what was stored before.
bool CRawModuleProfileControls::StoreCurrentProfile()
{
    CRawModuleProfile updated = m_CurrentProfile;
    if (g_pRawModule)
        updated.m_Data = g_pRawModule->m_WorkingData;
    // With no profile chosen nothing is written, and the call still returns true.
    if (!updated.m_strBaseName.isEmpty() && !updated.Save()) {
        TellWriteFailed(updated.GetFileName());
        return false;
    }
    m_CurrentProfile = updated;
    // The list entry is updated as well, otherwise selecting this profile again would bring back
    // its old values.
    const int i = FindProfile(m_CurrentProfile.GetDesc());
    if (i >= 0 && !m_CurrentProfile.m_strBaseName.isEmpty())
        m_Profiles[i] = m_CurrentProfile;
    return true;
}

void CRawModuleProfileControls::QuerySaveProfile()
{
    // Asks only when a profile is chosen and its values were changed. A failed write is reported
    // by StoreCurrentProfile and the result is not passed on.
    if (m_CurrentProfile.m_strBaseName.isEmpty() || !g_pRawModule ||
        g_pRawModule->m_WorkingData.IsEqual(m_CurrentProfile.m_Data))
        return;
    if (GUI::SecurityQuery(this, tr("Profil speichern"), tr("Soll das Profil gespeichert werden?"), tr("Ja"),
                           tr("Nein"), true, true))
        StoreCurrentProfile();
}

void CRawModuleProfileControls::UpdateButtonStates()
{
    // Without a current row or a module these stay false, and only the plain add button remains
    // enabled.
    bool a = false, b = false, c = false;
    const int current = m_pProfileComboBox->currentIndex();
    if (current >= 0 && current < m_pProfileComboBox->count() && g_pRawModule) {
        // Also governs the extended add button: with working values equal to the defaults it would
        // create the same profile as the plain one.
        a = !g_pRawModule->m_WorkingData.IsEqual(g_pRawModule->m_DefaultData);
        b = !g_pRawModule->m_WorkingData.IsEqual(m_CurrentProfile.m_Data);
        // Off when the automatic profile is already the current row.
        c = m_iAutoProfileIdx >= 0 && m_iAutoProfileIdx < m_pProfileComboBox->count() &&
            m_iAutoProfileIdx != current;
    }
    m_pResetToDefaultsButton->setEnabled(a);
    m_pAddUserProfileExtButton->setEnabled(a);
    m_pResetToProfileButton->setEnabled(b);
    m_pSaveProfileButton->setEnabled(b);
    m_pAutoProfileButton->setEnabled(c);
    m_pAddUserProfileButton->setEnabled(true);
}

void CRawModuleProfileControls::OnProfileContextMenu(int iCBIdx, QPoint GlobalPos)
{
    if (iCBIdx < 0 || iCBIdx >= m_pProfileComboBox->count())
        return;
    // The current row can be renamed but neither selected again nor deleted, so the profile in use
    // keeps its file.
    const bool other = iCBIdx != m_pProfileComboBox->currentIndex();
    QMenu menu(this);
    const struct
    {
        int data;
        QString text;
        const char* icon;
        bool enabled;
    } entries[] = {{0, tr("Auswählen"), "RAWProfileActivate", other},
                   {1, tr("Umbennen"), "RAWProfileRename", true},
                   {2, tr("Löschen"), "RAWProfileDelete", other}};
    for (const auto& e : entries) {
        QAction* const action = menu.addAction(QIcon::fromTheme(QLatin1String(e.icon), QIcon()), e.text);
        action->setData(e.data);
        action->setEnabled(e.enabled);
    }
    // Gives the menu its final height, which the next line needs to open it above the click: at y
    // 500 with a height of 80 it starts at 420.
    menu.adjustSize();
    QAction* const chosen = menu.exec(QPoint(GlobalPos.x(), GlobalPos.y() - menu.height()));
    if (!chosen)
        return;
    // Closes the list before a rename or delete opens its dialog.
    m_pProfileComboBox->hidePopup();
    switch (chosen->data().toInt()) {
    case 0:
        m_pProfileComboBox->setCurrentIndex(iCBIdx);
        break;
    case 1:
        RenameProfile(iCBIdx);
        break;
    case 2:
        DeleteProfile(iCBIdx);
        break;
    default:
        break;
    }
}

// Selects a row again after a refill without running OnProfileSelected, which would signal the
// stored values over unsaved ones. Does nothing when the profile is no longer listed.
void CRawModuleProfileControls::RestoreCurrentRow(const CRawModuleProfile::SDesc& desc)
{
    const int row = FindComboIndex(m_pProfileComboBox, desc);
    if (row < 0)
        return;
    {
        const QSignalBlocker block(m_pProfileComboBox);
        m_pProfileComboBox->setCurrentIndex(row);
    }
    m_pProfileComboBox->UpdateItemColors();
}

void CRawModuleProfileControls::TellWriteFailed(const QString& strFileName)
{
    GUI::Warning(this, tr("Profil speichern"), tr("Das Profil \"%1\" konnte nicht gespeichert werden.").arg(strFileName),
                 tr("Ok"), true);
}

// Changes the displayed name only; file name, key and hash belong to the file and stay as they
// are.
void CRawModuleProfileControls::RenameProfile(int iCBIdx)
{
    if (iCBIdx < 0 || iCBIdx >= m_pProfileComboBox->count())
        return;
    const CRawModuleProfile::SDesc desc = CRawModuleProfile::SDesc::FromVariant(m_pProfileComboBox->itemData(iCBIdx));
    const int i = FindProfile(desc);
    if (i < 0)
        return;
    // The copy holds the stored values, so saving it writes the new name without any unsaved
    // edits. The list entry is replaced only after the write has succeeded.
    CRawModuleProfile copy = m_Profiles[i];
    const QString text = GUI::InputText(this, tr("Profil umbennen"), tr("Vergeben sie einen Namen:"), copy.GetName(),
                                        tr("OK"), tr("Abbrechen"));
    if (text.isEmpty())
        return;
    // The new name can change the sort order, so the current row is remembered by descriptor and
    // not by its number.
    const int current = m_pProfileComboBox->currentIndex();
    const bool hadCurrent = current >= 0 && current < m_pProfileComboBox->count();
    const CRawModuleProfile::SDesc currentDesc =
        hadCurrent ? CRawModuleProfile::SDesc::FromVariant(m_pProfileComboBox->itemData(current))
                   : CRawModuleProfile::SDesc();
    copy.m_Data.strName = text;
    if (!copy.Save()) {
        TellWriteFailed(copy.GetFileName());
        return;
    }
    m_Profiles[i] = copy;
    // The chosen profile keeps its unsaved values; only its name follows.
    if (!m_CurrentProfile.m_strBaseName.isEmpty() && m_CurrentProfile.GetDesc() == desc) {
        m_CurrentProfile.m_Data.strName = text;
        // StoreCurrentProfile writes the working record, so without this the next save would bring
        // the old name back.
        if (g_pRawModule)
            g_pRawModule->m_WorkingData.strName = text;
    }
    FillProfileComboBox();
    if (hadCurrent)
        RestoreCurrentRow(currentDesc);
}

void CRawModuleProfileControls::DeleteProfile(int iCBIdx)
{
    if (iCBIdx < 0 || iCBIdx >= m_pProfileComboBox->count())
        return;
    if (!GUI::SecurityQuery(this, tr("Profil löschen"), tr("Soll das Profil wirklich gelöscht werden?"), tr("Ja"),
                            tr("Nein"), true, true))
        return;
    const int i = FindProfile(CRawModuleProfile::SDesc::FromVariant(m_pProfileComboBox->itemData(iCBIdx)));
    if (i >= 0 && !m_Profiles[i].m_strBaseName.isEmpty()) {
        const QString path = m_Profiles[i].GetFolder() + QLatin1Char('/') + m_Profiles[i].GetFileName();
        // A link is removed itself, never its target.
        QFile file(path);
        // The file goes first and the list entry after it, so a failed removal leaves the profile
        // listed and usable.
        if (!file.remove()) {
            std::cout << "CRawModuleProfileControls::DeleteProfile() -> Remove failed: "
                      << path.toLatin1().constData() << std::endl;
            GUI::Warning(this, tr("Profil löschen"),
                         tr("Das Profil \"%1\" konnte nicht gelöscht werden.").arg(m_Profiles[i].GetFileName()),
                         tr("Ok"), true);
            return;
        }
        m_Profiles.remove(i);
    }
    // Also makes the deleted number available again for a new user profile.
    FillProfileComboBox();
    if (!m_CurrentProfile.m_strBaseName.isEmpty())
        RestoreCurrentRow(m_CurrentProfile.GetDesc());
}

// Creates a user profile in the free file found by the last FillProfileComboBox, from the working
// values or from the defaults, and selects it.
void CRawModuleProfileControls::AddUserProfile(bool bFromCurrentValues)
{
    if (m_strFreeUserProfileFile.isEmpty()) {
        GUI::Information(this, tr("Information"), tr("Es können keine weiteren User Profile hinzugefügt werden."),
                         tr("Ok"), true, true);
        return;
    }
    const QString text = GUI::InputText(this, tr("User Profil hinzufügen"), tr("Vergeben sie einen Namen:"),
                                        tr("Mein Profil"), tr("OK"), tr("Abbrechen"));
    if (text.isEmpty())
        return;
    CRawModuleProfile profile;
    profile.SetFromFileName(m_strFreeUserProfileFile);
    if (g_pRawModule)
        profile.m_Data = bFromCurrentValues ? g_pRawModule->m_WorkingData : g_pRawModule->m_DefaultData;
    // Name, hash and type are set after the data was copied, because the source record brings its
    // own. Working values of a camera profile carry type 0, and Save would then write into the
    // camera folder.
    profile.m_Data.strName = text;
    profile.m_Data.strHash = CalcProfileHash(profile.m_strBaseName + kExtension);
    profile.m_Data.iType = 1;
    if (!profile.Save()) {
        TellWriteFailed(profile.GetFileName());
        return;
    }
    m_Profiles.append(profile);
    FillProfileComboBox();
    const int row = FindComboIndex(m_pProfileComboBox, profile.GetDesc());
    if (row >= 0) {
        // Not blocked on purpose: the refill left the index at -1, so this is a change and
        // OnProfileSelected makes the new profile current.
        m_pProfileComboBox->setCurrentIndex(row);
    } else if (!m_CurrentProfile.m_strBaseName.isEmpty()) {
        // If the new row is not found, the selection goes back to the profile that was current
        // before the refill.
        const int currentRow = FindComboIndex(m_pProfileComboBox, m_CurrentProfile.GetDesc());
        if (currentRow >= 0)
            m_pProfileComboBox->setCurrentIndex(currentRow);
    }
    emit SigUpdate(4);
}

void CRawModuleProfileControls::OnAddUserProfile()
{
    std::cout << "CRawModuleProfileControls::OnAddUserProfile()" << std::endl;
    AddUserProfile(false);
}

void CRawModuleProfileControls::OnAddUserProfileExt()
{
    std::cout << "CRawModuleProfileControls::OnAddUserProfileExt()" << std::endl;
    AddUserProfile(true);
}
