// The importance groups of the post-processing dock's two catalogue lists,
// over the embedded catalogue and an add-on catalogue in the user folder:
// exclusive buttons, the classes each choice shows, and the importance
// filter applied after the search text and the category buttons.

#include "gui/docks/hdr_postprocessing_dock.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_lineedit.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_collapsible.h"
#include "model/postprocessing_dock.h"
#include "pipeline/mp_kernel_traits.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <memory>

using TestSupport::BuildQuietWindow;
using TestSupport::CMainWindowHome;

namespace {

using Dock = HDRPostProcessingDockWidget;

// Two tone-mapping add-ons whose kernels stand in the importance table,
// three tone-mapping add-ons and one colour add-on whose kernels stand in no
// row (class 3).
const char* const kAddonXml =
    "<ops>"
    "<operator visible=\"1\" version=\"0\" name=\"Zz Retinex\" kernel=\"MP_calcPixelRetinex\" type=\"tonemapping\">"
    "<slider visible=\"1\" name=\"s\" min=\"0\" max=\"10\" default=\"0.5\"/></operator>"
    "<operator visible=\"1\" version=\"0\" name=\"Zz Netz U3\" kernel=\"MP_calcPixelTMiterAIU03\" type=\"tonemapping\">"
    "<slider visible=\"1\" name=\"s\" min=\"0\" max=\"10\" default=\"0.5\"/></operator>"
    "<operator visible=\"1\" version=\"0\" name=\"Zz Unbekannt TM\" kernel=\"MP_calcPixelZzUnknownTM\" "
    "type=\"tonemapping\"><slider visible=\"1\" name=\"s\" min=\"0\" max=\"10\" default=\"0.5\"/></operator>"
    "<operator visible=\"1\" version=\"0\" name=\"Zz Unbekannt TM 2\" kernel=\"MP_calcPixelZzUnknownTM2\" "
    "type=\"tonemapping\"><slider visible=\"1\" name=\"s\" min=\"0\" max=\"10\" default=\"0.5\"/></operator>"
    "<operator visible=\"1\" version=\"0\" name=\"Zz Unbekannt TM 3\" kernel=\"MP_calcPixelZzUnknownTM3\" "
    "type=\"tonemapping\"><slider visible=\"1\" name=\"s\" min=\"0\" max=\"10\" default=\"0.5\"/></operator>"
    "<operator visible=\"1\" version=\"0\" name=\"Zz Unbekannt Farbe\" kernel=\"MP_calcPixelZzUnknown\" type=\"color\">"
    "<slider visible=\"1\" name=\"s\" min=\"0\" max=\"10\" default=\"0.5\"/></operator>"
    "</ops>";

class PostProcessingImportance : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_InitSettings(1, 1920, 1080);
        s_pHome = new CMainWindowHome();
        const QString folder = s_pHome->userFolder() + QStringLiteral("Addons/xml/");
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("importance.xml"));
        if (f.open(QIODevice::WriteOnly))
            f.write(kAddonXml);
        f.close();
        s_pWindow = BuildQuietWindow().release();
        // The add-ons are installed after start: a dock of their own reads them.
        s_pWindow->m_aAddons[5].strPPXml = QStringLiteral("importance.xml");
        s_pWindow->m_aAddons[5].bActive = true;
        testing::internal::CaptureStdout();
        s_pDock = new Dock(QStringLiteral("importance"), s_pWindow);
        testing::internal::GetCapturedStdout();
    }
    static void TearDownTestSuite()
    {
        delete s_pDock;
        s_pDock = nullptr;
        g_pPostProcessingDock = s_pWindow->m_pPostProcessingDockWidget;
        PostProcessingServices::SetDock(s_pWindow->m_pPostProcessingDockWidget);
        delete s_pWindow;
        s_pWindow = nullptr;
        delete s_pHome;
        s_pHome = nullptr;
        MP_InitSettings(1, 1920, 1080);
    }
    void TearDown() override
    {
        d().m_pFilterSearchLineEdit->clear();
        d().m_pFilterAllButton->click();
        d().m_pFilterListImportanceAllButton->click();
        d().m_pFilterListTMImportanceAllButton->click();
    }
    static Dock& d() { return *s_pDock; }

    // The group of a list, all classes first, found by the buttons' names.
    static std::array<GUI::CPushButton*, 4> group(bool tonemapping)
    {
        const QString prefix = tonemapping ? QStringLiteral("FilterListTM_Importance") : QStringLiteral("FilterList_Importance");
        std::array<GUI::CPushButton*, 4> out{};
        const char* const suffix[4] = {"All", "1", "2", "3"};
        for (int k = 0; k < 4; ++k)
            out[size_t(k)] = d().findChild<GUI::CPushButton*>(prefix + QLatin1String(suffix[k]));
        return out;
    }
    static QListWidget* list(bool tonemapping)
    {
        return tonemapping ? static_cast<QListWidget*>(d().m_pTonemappingList) : d().m_pPostProcessList;
    }
    static QString kernel(const QListWidgetItem* item)
    {
        const int i = d().findOperatorIndex(item->data(Qt::UserRole).toUInt());
        return i >= 0 ? d().m_vecCatalogue[i].strKernel : QString();
    }
    static int importance(const QListWidgetItem* item)
    {
        return MP_GetKernelImportance(kernel(item).toLatin1().constData());
    }
    // Whether the list holds the kernel and shows it; -1 when it holds none.
    static int shown(bool tonemapping, const char* name)
    {
        QListWidget* l = list(tonemapping);
        for (int r = 0; r < l->count(); ++r)
            if (kernel(l->item(r)) == QLatin1String(name))
                return l->item(r)->isHidden() ? 0 : 1;
        return -1;
    }

    static inline CMainWindowHome* s_pHome = nullptr;
    static inline HDRMainWindow* s_pWindow = nullptr;
    static inline Dock* s_pDock = nullptr;
};

TEST_F(PostProcessingImportance, ButtonsAreNamedAndTheListsStartOnClassThreeAndOnEveryClass)
{
    for (const bool tm : {false, true}) {
        const std::array<GUI::CPushButton*, 4> g = group(tm);
        for (int k = 0; k < 4; ++k) {
            ASSERT_NE(g[size_t(k)], nullptr) << tm << " " << k;
            EXPECT_TRUE(g[size_t(k)]->isCheckable());
            // Tone mapping starts on class 3, the other list on all classes.
            EXPECT_EQ(g[size_t(k)]->isChecked(), k == (tm ? 3 : 0)) << tm << " " << k;
        }
    }
    for (int r = 0; r < list(false)->count(); ++r)
        EXPECT_FALSE(list(false)->item(r)->isHidden()) << r;
    // The first test of the suite sees the build state: tone-mapping
    // operators of classes 1 and 2 are hidden.
    for (int r = 0; r < list(true)->count(); ++r)
        EXPECT_EQ(list(true)->item(r)->isHidden(), importance(list(true)->item(r)) != 3) << r;
    EXPECT_EQ(group(false)[0], d().m_pFilterListImportanceAllButton);
    EXPECT_EQ(group(true)[3], d().m_pFilterListTMImportance3Button);
}

TEST_F(PostProcessingImportance, CollapsingTheEffectsGroupRemovesTheButtonRowsMargins)
{
    QLayout* main = d().m_pPostProcessCollapsible->layout();
    ASSERT_NE(main, nullptr);
    QLayout* row = nullptr;
    for (int i = 0; i < main->count() && !row; ++i)
        if (QLayout* l = main->itemAt(i)->layout(); l && l->indexOf(d().m_pFilterListImportanceAllButton) >= 0)
            row = l;
    ASSERT_NE(row, nullptr);
    for (int k = 1; k < 4; ++k)
        EXPECT_GE(row->indexOf(group(false)[size_t(k)]), 0) << k;
    row->setSpacing(6);
    row->setContentsMargins(3, 3, 3, 3);
    emit d().m_pPostProcessCollapsible->collapse();
    EXPECT_EQ(row->spacing(), 0);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST_F(PostProcessingImportance, EachChoiceShowsExactlyItsClassInBothLists)
{
    // The tone-mapping list starts on class 3; every class shown, as after the other cases.
    d().m_pFilterListTMImportanceAllButton->click();
    struct SCase
    {
        int button;  // 0 all, else the class
        int retinex, aiu03, unknownTM, unknown;  // expected shown
    };
    const SCase cases[] = {
        {0, 1, 1, 1, 1},
        {1, 1, 0, 0, 0},
        {2, 0, 0, 0, 0},
        {3, 0, 1, 1, 1},
    };
    for (const bool tm : {false, true}) {
        for (const SCase& c : cases) {
            const std::array<GUI::CPushButton*, 4> g = group(tm);
            g[size_t(c.button)]->click();
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(g[size_t(k)]->isChecked(), k == c.button) << tm << " " << c.button << " " << k;
            QListWidget* l = list(tm);
            int visible = 0;
            for (int r = 0; r < l->count(); ++r) {
                const bool want = c.button == 0 || importance(l->item(r)) == c.button;
                EXPECT_EQ(!l->item(r)->isHidden(), want) << tm << " " << c.button << " " << kernel(l->item(r)).toStdString();
                visible += l->item(r)->isHidden() ? 0 : 1;
            }
            if (c.button == 0)
                EXPECT_EQ(visible, l->count());
            // The other list keeps its own choice: every entry shown.
            for (int r = 0; r < list(!tm)->count(); ++r)
                EXPECT_FALSE(list(!tm)->item(r)->isHidden()) << tm << " " << c.button;
            if (tm) {
                EXPECT_EQ(shown(true, "MP_calcPixelRetinex"), c.retinex) << c.button;
                EXPECT_EQ(shown(true, "MP_calcPixelTMiterAIU03"), c.aiu03) << c.button;
                EXPECT_EQ(shown(true, "MP_calcPixelZzUnknownTM"), c.unknownTM) << c.button;
                // Fattal is the catalogue's class-2 tone mapper.
                EXPECT_EQ(shown(true, "MP_calcPixelTMfattal"), c.button == 0 || c.button == 2 ? 1 : 0) << c.button;
            } else {
                EXPECT_EQ(shown(false, "MP_calcPixelZzUnknown"), c.unknown) << c.button;
            }
        }
        group(tm)[0]->click();
    }
    // The effects list holds operators of all three classes.
    std::array<int, 4> perClass{};
    for (int r = 0; r < list(false)->count(); ++r)
        ++perClass[size_t(importance(list(false)->item(r)))];
    EXPECT_GT(perClass[1], 0);
    EXPECT_GT(perClass[2], 0);
    EXPECT_GT(perClass[3], 0);
}

TEST_F(PostProcessingImportance, TheToneMappingListIsAsHighAsItsVisibleRows)
{
    // Six tone mappers: Fattal (2), Retinex (1), the network U3 (3) and
    // three unknown kernels (3).
    ASSERT_EQ(list(true)->count(), 6);
    const struct
    {
        int width, height;
        int all, class1, class3;  // heights
    } screens[] = {
        {1920, 1080, 6 * 18 - 2, 70, 4 * 18 - 2},    // rows of 18, at least 70
        {2560, 1440, 6 * 23 - 2, 90, 4 * 23 - 2},    // rows of 23, at least 90
        {3840, 2160, 6 * 28 - 2, 110, 4 * 28 - 2},   // rows of 28, at least 110
    };
    for (const auto& sc : screens) {
        MP_InitSettings(1, sc.width, sc.height);
        const std::array<GUI::CPushButton*, 4> g = group(true);
        g[0]->click();
        EXPECT_EQ(list(true)->height(), sc.all) << sc.width;
        g[1]->click();
        EXPECT_EQ(list(true)->height(), sc.class1) << sc.width;
        g[3]->click();
        EXPECT_EQ(list(true)->height(), sc.class3) << sc.width;
    }
    MP_InitSettings(1, 1920, 1080);
}

TEST_F(PostProcessingImportance, ClickingTheCheckedButtonKeepsItChecked)
{
    for (const bool tm : {false, true}) {
        const std::array<GUI::CPushButton*, 4> g = group(tm);
        for (const int k : {2, 0}) {
            g[size_t(k)]->click();
            g[size_t(k)]->click();
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(g[size_t(j)]->isChecked(), j == k) << tm << " " << k << " " << j;
        }
        int visible = 0;
        for (int r = 0; r < list(tm)->count(); ++r)
            visible += list(tm)->item(r)->isHidden() ? 0 : 1;
        EXPECT_EQ(visible, list(tm)->count()) << tm;
    }
}

TEST_F(PostProcessingImportance, SearchCategoryAndImportanceAllApply)
{
    // The tone-mapping list starts on class 3; every class shown, as after the other cases.
    d().m_pFilterListTMImportanceAllButton->click();
    QListWidget* l = list(false);
    // Colour filters off, the search text "a", class 1.
    d().filterCategoryButtons()[4]->click();
    ASSERT_FALSE(d().filterCategoryButtons()[4]->isChecked());
    d().m_pFilterSearchLineEdit->setText(QStringLiteral("A"));
    group(false)[1]->click();
    int visible = 0, hiddenByImportanceOnly = 0, hiddenByOthersOnly = 0;
    for (int r = 0; r < l->count(); ++r) {
        QListWidgetItem* item = l->item(r);
        const int i = d().findOperatorIndex(item->data(Qt::UserRole).toUInt());
        const bool search = d().m_vecCatalogue[i].strName.contains(QLatin1String("a"), Qt::CaseInsensitive);
        const bool category = item->background().color() != g_categoryColors[4];
        const bool cls = importance(item) == 1;
        EXPECT_EQ(!item->isHidden(), search && category && cls) << kernel(item).toStdString();
        visible += item->isHidden() ? 0 : 1;
        hiddenByImportanceOnly += search && category && !cls ? 1 : 0;
        hiddenByOthersOnly += cls && !(search && category) ? 1 : 0;
    }
    // Each filter hides something the others would show.
    EXPECT_GT(visible, 0);
    EXPECT_GT(hiddenByImportanceOnly, 0);
    EXPECT_GT(hiddenByOthersOnly, 0);
    // The tone-mapping list has no search and no category filter.
    for (int r = 0; r < list(true)->count(); ++r)
        EXPECT_FALSE(list(true)->item(r)->isHidden()) << r;
    // Back to all classes: search and category still hold.
    group(false)[0]->click();
    for (int r = 0; r < l->count(); ++r) {
        QListWidgetItem* item = l->item(r);
        const int i = d().findOperatorIndex(item->data(Qt::UserRole).toUInt());
        EXPECT_EQ(!item->isHidden(), d().m_vecCatalogue[i].strName.contains(QLatin1String("a"), Qt::CaseInsensitive) &&
                                         item->background().color() != g_categoryColors[4]);
    }
}

}  // namespace
