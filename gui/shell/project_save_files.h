#pragma once
// The names a project save works with and the settling of a save cut short.
//
// A save of P (data folder D) runs under the lock ".<P's name>.lock" beside P,
// whose note names the save's new id, the mark of the data folder it replaces
// and the id of the project file it replaces. Then (1) D.new is made with the
// pending mark "tarvodata.id.new" holding the new id, the save's files are
// written into it, its INI moved out to P.new, and the pending mark renamed
// to the mark "tarvodata.id"; (2) D -> D.old; (3) D.new -> D; (4) P.new -> P,
// the commit; then D.old is removed and the lock file goes once every
// removal has reached the disk. Each rename is flushed before the next step.
// A data folder is removed by renaming its mark to the removal mark
// "tarvodata.id.gone" first: from then on it is no whole data, and its id
// still names it. A failed save removes P.new before D.new.
//
// Settling is planned from what stands at the five names (Plan) and then
// carried out. It forms a whole pair (an INI and a data folder holding what
// the INI names, by the series' check of the side files, and of one id or
// none) by renames, and with a note it completes or rolls back that one save
// and removes only what that save put at a name: before its commit P.new and
// D.new by its id, after it the old data at D.old by the old mark. Without a
// note nothing is removed. All else stays and is named.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ProjectFiles {

struct SNames
{
    QString folder;
    QString ini;       // P
    QString data;      // D
    QString newIni;    // P.new
    QString newData;   // D.new
    QString oldData;   // D.old
    QString lock;      // .<P's name>.lock
    QString iniInData; // the INI as written inside D.new, before it becomes P.new
    static SNames Of(const QString& projectPath);
};

// What stands at a path, links not followed (a link, pipe, socket or device
// is eOTHER; a file with further hard links too).
enum EEntry
{
    eMISSING,
    eFOLDER,
    eFILE,
    eOTHER
};
EEntry EntryAt(const QString& path);

extern const char* const c_szDataIdKey;   // the INI's key of the save's id
extern const char* const c_szMarkName;    // the data folder's file holding it
extern const char* const c_szPendingName; // the mark while the folder is being written
extern const char* const c_szRemovingName; // the mark while the folder is being removed

QString NewId();
// The id an INI names, empty for none (links followed, as the check reads).
QString IdOf(const QString& ini);
// The id a data folder's mark holds, empty for none.
QString MarkOf(const QString& folder);
// A pair judged by the series' check of its side files.
bool PairPassesCheck(const QString& ini, const QString& data);

// What stood at a name when a save started.
struct SWas
{
    enum EKind
    {
        eNONE,     // nothing (or, for data, no folder)
        eUNMARKED, // a project file without id, a data folder without mark
        eMARKED
    };
    EKind kind = eNONE;
    QString id;
    static SWas None() { return {}; }
    static SWas Unmarked() { return { eUNMARKED, QString() }; }
    static SWas Marked(const QString& id) { return { eMARKED, id }; }
    // A present entry by its id or mark (empty: without).
    static SWas Of(const QString& id) { return id.isEmpty() ? Unmarked() : Marked(id); }
};

// The lock's note: what a save is about to write and what it replaces.
// A note of the version before ("legacy") holds no project file and says
// "-" both for no data folder and for one without mark.
struct SJournal
{
    bool bPresent = false;
    bool bLegacy = false;
    QString strNew;
    SWas oldData;
    SWas oldIni;
};
QByteArray JournalNote(const QString& newId, const SWas& oldData, const SWas& oldIni);
SJournal ReadJournal(const QByteArray& note);
// Whether a lock file's content is a save's note, whole or cut short in its
// writing, or empty: anything else there is a file of the user's.
bool IsSaveNote(const QByteArray& note);

// Renames, then flushes the folder. Move never replaces; Replace replaces a
// file at the target.
bool Move(const QString& from, const QString& to);
bool Replace(const QString& from, const QString& to);
// Writes the pending mark of a data folder being written, flushed with the
// folder.
bool WritePending(const QString& folder, const QString& id, QString* reason);
// Removes a save's part without following links. A folder's mark (or pending
// mark) first becomes its removal mark, flushed; then its other entries go,
// flushed, then the removal mark and the folder; the parent is flushed last.
// A folder cut short in its removal is no whole data and still carries its id.
bool RemovePart(const QString& path);

// ---- The plan -------------------------------------------------------------

enum ESlot
{
    eP,  // the project file
    ePN, // P.new
    eD,  // the data folder
    eDN, // D.new
    eDO, // D.old
    eSLOTS
};

struct SSlot
{
    EEntry at = eMISSING; // as it stands, links not followed
    bool bPresent = false; // a file (INI slots) or folder (data slots), for P and D links followed
    QString strId;         // an INI's id, a data folder's mark
    QString strPending;    // a data folder's pending mark
    QString strRemoving;   // a data folder's removal mark
    bool bRemoving = false; // anything at the removal mark's name
    bool bBare = false;    // a data folder holding nothing but pending or removal marks (whole or cut short)
    int iToken = -1;       // the entry's identity, followed through a plan's steps
};

struct SState
{
    SSlot slot[eSLOTS];
    // passes[i][d]: the series' check passes the INI at slot i with the
    // data at slot eD + d (asked of every data folder that can be whole).
    bool passes[2][3] = {};
};

// Whether an INI slot and a data slot form a whole pair: side files that
// pass the series' check, and one id or ids that do not differ; a folder
// still being written or being removed never does.
bool Whole(const SState& state, ESlot ini, ESlot data);

struct SStep
{
    enum EKind
    {
        eMOVE,    // to is free
        eREPLACE, // the project file at to goes
        eREMOVE
    };
    EKind kind;
    ESlot from;
    ESlot to; // eSLOTS for eREMOVE
};

struct SPlan
{
    std::vector<SStep> steps;
    SState result;  // the state after the steps
    bool bWhole = false;
};
// What settling does with a state and a note.
SPlan Plan(const SState& state, const SJournal& journal);
// The state the steps leave (a step that does not fit is left out).
void Apply(SState* state, const SStep& step);

// Reads what stands at the names (the check asked where it decides).
SState Observe(const SNames& names);

struct SSettled
{
    bool bWhole = false;     // a whole pair stands at P and D
    bool bChanged = false;   // something was renamed or removed
    bool bKeepNote = false;  // the note still proves a leftover: keep the lock file
    QStringList kept;        // the leftover names still there
};
// With the lock held: settles what a cut save left at names.
SSettled Settle(const SNames& names, const SJournal& journal);
// Whether any of P.new, D.new, D.old, the lock file or its holder file (or
// a temporary or gate of one) is there.
bool AnyLeftover(const SNames& names);
// The leftover names there (P.new, D.new, D.old).
QStringList Leftovers(const SNames& names);

} // namespace ProjectFiles
