// The presets dock inside the real main window reads the add-on presets: the
// files in "Addons/settings/" that start with an active add-on's preset
// prefix become editable tiles, between the program's and the user's presets.

#include "gui/docks/hdr_presets_dock.h"

#include "engine/runtime/mp_settings.h"
#include "model/postprocessing.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::CMainWindowHome;

class PresetsDockAddons : public ::testing::Test
{
protected:
    void SetUp() override { MP_InitSettings(1, 1920, 1080); }
    void TearDown() override
    {
        m_pWindow.reset();
        MP_InitSettings(1, 1920, 1080);
    }
    void WriteAddonPreset(const QString& name)
    {
        const QString folder = m_Home.userFolder() + QStringLiteral("Addons/settings/");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[General]\nTimeStamp=1\nDisplayName=\"%1\"\nCategory=natural\n").arg(name).toUtf8());
    }

    CMainWindowHome m_Home;
    std::unique_ptr<HDRMainWindow> m_pWindow;
};

TEST_F(PresetsDockAddons, ActiveAddonsListTheirPresetsByPrefix)
{
    // Written after the start: its cleanup deletes add-on files no installed file list names.
    m_pWindow = TestSupport::BuildQuietWindow();
    for (const char* name : {"lookpack_warm.ini", "lookpack_cold.ini", "lookpack_notes.txt", "other_x.ini",
                             "off_y.ini", "nameless_z.ini", "tarvopp_vu_000001.ini"})
        WriteAddonPreset(QLatin1String(name));
    HDRPresetsDockWidget* const own = g_pPresetsDock;
    SAddonInfo* addons = m_pWindow->m_aAddons;
    struct SSlot
    {
        int slot;
        const char* prefix;
        bool accepted;
        int state;
    };
    const SSlot slots_[] = {
        {2, "lookpack_", true, 0},
        {4, "off_", false, 0},        // not accepted
        {5, "other_", false, 1},      // refused at start
        {7, "", true, 0},             // no prefix: nothing listed
        {9, "lookpack_", true, 0},    // a second add-on with the same prefix lists no file twice
    };
    for (const SSlot& s : slots_) {
        addons[s.slot].strPPXml = QStringLiteral("addon%1.xml").arg(s.slot);
        addons[s.slot].strPresets = QLatin1String(s.prefix);
        addons[s.slot].bActive = s.accepted;
        addons[s.slot].iState = EAddonState(s.state);
    }
    EXPECT_EQ(m_pWindow->getAddonPresetPrefix(2), QStringLiteral("lookpack_"));
    EXPECT_EQ(m_pWindow->getAddonPresetPrefix(-1), QString());
    EXPECT_EQ(m_pWindow->getAddonPresetPrefix(HDRMainWindow::c_iAddonCount), QString());

    testing::internal::CaptureStdout();
    auto dock = std::make_unique<HDRPresetsDockWidget>(QStringLiteral("second"), m_pWindow.get());
    testing::internal::GetCapturedStdout();
    const QString folder = m_Home.userFolder() + QStringLiteral("Addons/settings/");
    QStringList listed;
    for (int i = 0; i < dock->presetCount(); ++i) {
        const HDRPresetGroupBox* t = dock->getPresetGroupBox(i);
        const QString file = t->m_pPostProcessing->GetFileName();
        if (!file.startsWith(folder))
            continue;
        listed << file.mid(folder.size());
        EXPECT_TRUE(t->m_bEditable) << file.toStdString();
        EXPECT_FALSE(t->m_bUserPreset) << file.toStdString();
        EXPECT_FALSE(t->m_bLoadFailed) << file.toStdString();
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("lookpack_cold.ini"), QStringLiteral("lookpack_warm.ini")}));
    dock.reset();
    g_pPresetsDock = own;
}

} // namespace
