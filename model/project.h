#pragma once
// Project participants: every object whose state belongs in a project
// derives from IProject. Construction enters it into g_vecProjectParts,
// destruction takes it out again; the project writer and reader walk the
// registry with SaveAll and LoadAll.

#include <QString>

class QSettings;

// True while IProject::LoadAll runs.
extern bool g_bProjectLoading;

class IProject
{
public:
    IProject();
    virtual ~IProject();
    IProject(const IProject&) = delete;
    IProject& operator=(const IProject&) = delete;

    virtual void SaveProject(QSettings* settings, const QString& dataFolder) = 0;
    virtual void LoadProject(QSettings* settings, const QString& dataFolder) = 0;

    // Visit every registered participant in registration order; one that
    // registers during the walk is visited too.
    // SaveAll is false when a participant reported a failed write.
    static bool SaveAll(QSettings* settings, const QString& dataFolder);
    static void LoadAll(QSettings* settings, const QString& dataFolder);
    // Called by a participant whose part could not be written completely.
    static void ReportSaveFailure();
};
