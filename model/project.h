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
    // Called by a participant whose part could not be written completely;
    // it shows nothing itself: the writer of the project cleans up and tells
    // the user once. reason (the file and what went wrong) is kept for that
    // message when it is the first of the save.
    static void ReportSaveFailure(const QString& reason = QString());
    // The first reason reported since SaveAll began; empty when none was given.
    static QString SaveFailureReason();
};

// Strict readers of a project file's values. A missing key passes and leaves
// *out as it is; a value of any other form than the writer's is damage:
// false, *out unchanged. The writer stores bools as "true" / "false", whole
// numbers in decimal and other numbers as decimal reals ("nan" and "inf"
// included: callers judge finiteness).
namespace ProjectValue {

bool ReadBool(const QSettings& settings, const QString& key, bool* out);
bool ReadInt(const QSettings& settings, const QString& key, int* out);
bool ReadUInt(const QSettings& settings, const QString& key, unsigned* out);
bool ReadReal(const QSettings& settings, const QString& key, double* out);

}  // namespace ProjectValue
