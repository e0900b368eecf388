#include "model/project.h"

#include "foundation/static_tables.h"

bool g_bProjectLoading = false;

namespace {
bool s_bSaveFailed = false;
}

IProject::IProject()
{
    if (!g_vecProjectParts.contains(this))
        g_vecProjectParts.append(this);
}

IProject::~IProject()
{
    const qsizetype i = g_vecProjectParts.indexOf(this);
    if (i >= 0)
        g_vecProjectParts.remove(i);
}

namespace {

// Walks by position, reading the length before every step. A participant
// that removes another during the walk shifts the rest down one place; the
// walk then skips one entry but never reads past the end.
template <typename F>
void Walk(F call)
{
    for (qsizetype i = 0; i < g_vecProjectParts.size(); ++i) {
        IProject* part = g_vecProjectParts[i];
        if (part)
            call(part);
    }
}

}  // namespace

bool IProject::SaveAll(QSettings* settings, const QString& dataFolder)
{
    s_bSaveFailed = false;
    Walk([&](IProject* p) { p->SaveProject(settings, dataFolder); });
    return !s_bSaveFailed;
}

void IProject::ReportSaveFailure()
{
    s_bSaveFailed = true;
}

void IProject::LoadAll(QSettings* settings, const QString& dataFolder)
{
    struct SLoadingFlag
    {
        SLoadingFlag() { g_bProjectLoading = true; }
        ~SLoadingFlag() { g_bProjectLoading = false; }
    } flag;
    Walk([&](IProject* p) { p->LoadProject(settings, dataFolder); });
}
