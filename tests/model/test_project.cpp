/*
 * Checks a global registry of project participants: objects derived from IProject enter
 * g_vecProjectParts when constructed and drop out when destroyed, and IProject::SaveAll and
 * LoadAll walk that list. The test participant writes each visit to a log owned by the test, which
 * then compares order, folder and loading flag. The registry and the flag are process-wide, so a
 * participant left over from one test would upset the counts and indexes in the next.
 */
#include "model/project.h"

#include "foundation/static_tables.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

// Records every visit in a shared log, with the loading flag seen then.
struct SVisit
{
    // Serves only as an identity for comparison and is never dereferenced.
    const void* part;
    bool save;
    bool loadingFlag;
    QString folder;
};

// Contains no registration code of its own; its entry comes and goes with the IProject base.
class CPart : public IProject
{
public:
    explicit CPart(std::vector<SVisit>* log) : m_pLog(log) {}
    void SaveProject(QSettings* settings, const QString& folder) override
    {
        m_pLog->push_back({this, true, g_bProjectLoading, folder});
        settings->setValue(QStringLiteral("Part/Saved"), true);
        // The visit is logged before the hook runs, so it stays recorded even when the hook
        // changes the registry.
        if (m_fnOnVisit)
            m_fnOnVisit();
    }
    void LoadProject(QSettings*, const QString& folder) override
    {
        m_pLog->push_back({this, false, g_bProjectLoading, folder});
        if (m_fnOnVisit)
            m_fnOnVisit();
    }
    // Not owned: the log must outlive the part, so the tests declare it first.
    std::vector<SVisit>* m_pLog;
    std::function<void()> m_fnOnVisit;
};

TEST(ProjectRegistry, ParticipantsRegisterInOrderAndLeaveOnDestruction)
{
    ASSERT_TRUE(g_vecProjectParts.isEmpty());
    std::vector<SVisit> log;
    {
        CPart a(&log);
        auto b = std::make_unique<CPart>(&log);
        CPart c(&log);
        ASSERT_EQ(g_vecProjectParts.size(), 3);
        EXPECT_EQ(g_vecProjectParts[0], &a);
        EXPECT_EQ(g_vecProjectParts[1], b.get());
        EXPECT_EQ(g_vecProjectParts[2], &c);
        b.reset();
        ASSERT_EQ(g_vecProjectParts.size(), 2);
        EXPECT_EQ(g_vecProjectParts[0], &a);
        EXPECT_EQ(g_vecProjectParts[1], &c);
    }
    EXPECT_TRUE(g_vecProjectParts.isEmpty());
}

TEST(ProjectRegistry, AnObjectAlreadyRegisteredKeepsOneEntry)
{
    std::vector<SVisit> log;
    alignas(CPart) unsigned char storage[sizeof(CPart)];
    CPart* part = reinterpret_cast<CPart*>(storage);
    // The address is listed before an object exists there, so the constructor run by the placement
    // new finds itself already registered and must not add a second entry.
    g_vecProjectParts.append(static_cast<IProject*>(part));
    new (storage) CPart(&log);
    EXPECT_EQ(g_vecProjectParts.size(), 1);
    // Raw storage gets no automatic destructor call; without this one the registry would keep a
    // dangling pointer.
    part->~CPart();
    EXPECT_TRUE(g_vecProjectParts.isEmpty());
}

TEST(ProjectRegistry, WalksVisitEveryPartInOrderAndFlagOnlyInsideLoadAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    std::vector<SVisit> log;

    // Empty registry: nothing happens, the flag stays false.
    IProject::SaveAll(&settings, dir.path());
    IProject::LoadAll(&settings, dir.path());
    EXPECT_FALSE(g_bProjectLoading);
    EXPECT_TRUE(log.empty());

    CPart a(&log);
    // Still empty here: the place in the registry follows construction of the part, not
    // declaration of the pointer, so it comes after b.
    std::unique_ptr<CPart> late;
    CPart b(&log);
    // b registers a new participant during the walk: it is visited as well.
    b.m_fnOnVisit = [&] {
        // The hook runs again in LoadAll; without this guard it would replace the part registered
        // during SaveAll.
        if (!late)
            late = std::make_unique<CPart>(&log);
    };
    IProject::SaveAll(&settings, dir.path());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].part, &a);
    EXPECT_EQ(log[1].part, &b);
    EXPECT_EQ(log[2].part, late.get());
    for (const SVisit& v : log) {
        EXPECT_TRUE(v.save);
        EXPECT_FALSE(v.loadingFlag);
        EXPECT_EQ(v.folder, dir.path());
    }
    EXPECT_TRUE(settings.value(QStringLiteral("Part/Saved")).toBool());

    log.clear();
    EXPECT_FALSE(g_bProjectLoading);
    IProject::LoadAll(&settings, dir.path());
    EXPECT_FALSE(g_bProjectLoading);
    ASSERT_EQ(log.size(), 3u);
    for (const SVisit& v : log) {
        EXPECT_FALSE(v.save);
        // Sampled inside the visit, because the flag is already false again once LoadAll returns.
        EXPECT_TRUE(v.loadingFlag);
    }
}

TEST(ProjectRegistry, ReplacedParticipantIsNoLongerVisitedAndTheNewOneIsLast)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tarvo-test"));
    std::vector<SVisit> log;
    CPart dock(&log);
    auto series = std::make_unique<CPart>(&log);
    // The new part is built before the old one is destroyed: the list goes from dock, old to dock,
    // old, new, then to dock, new.
    series = std::make_unique<CPart>(&log);
    IProject::LoadAll(&settings, QString());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].part, &dock);
    EXPECT_EQ(log[1].part, series.get());
}

TEST(ProjectRegistry, ParticipantRemovedDuringAWalkIsNotTouched)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tarvo-test"));
    std::vector<SVisit> log;
    CPart a(&log);
    auto b = std::make_unique<CPart>(&log);
    // Destroys b while the walk is still at a; a walk over a plain copy of the list would go on to
    // call a dead object.
    a.m_fnOnVisit = [&] { b.reset(); };
    IProject::LoadAll(&settings, QString());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].part, &a);
    EXPECT_FALSE(g_bProjectLoading);
}

}  // namespace
