#pragma once
// The names a project save works with and the settling of a save cut short.
//
// A save of P (data folder D) runs under the lock ".<P's name>.lock" beside P,
// whose note names the save's new id and the old data's id; then (1) D.new
// is written, its INI renamed out to P.new, the mark "tarvodata.id" last; (2)
// D -> D.old; (3) D.new -> D; (4) P.new -> P, the commit; D.old is removed and
// the lock file with it. Each rename is flushed before the next step.
//
// Settling forms a whole pair (INI and data folder of one id; for files
// written before ids, a pair the series' own check passes) from what a cut
// save left, and removes only what is provably that save's part: an entry
// whose id the lock's note or the other half of its own pair names. All else
// stays as it is.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

QString NewId();
// The id an INI names, empty for none (links followed, as the check reads).
QString IdOf(const QString& ini);
// The id a data folder's mark holds, empty for none.
QString MarkOf(const QString& folder);
// A pair without ids judged by the series' check of its side files.
bool PairPassesCheck(const QString& ini, const QString& data);

// The lock's note: what a save is about to write.
struct SJournal
{
    bool bPresent = false;
    QString strNew;
    QString strOld; // empty: the data replaced had no id (or there was none)
};
QByteArray JournalNote(const QString& newId, const QString& oldId);
SJournal ReadJournal(const QByteArray& note);
// Whether a lock file's content is a save's note, whole or cut short in its
// writing, or empty: anything else there is a file of the user's.
bool IsSaveNote(const QByteArray& note);

// Renames, then flushes the folder. Move never replaces; Replace replaces a
// file at the target.
bool Move(const QString& from, const QString& to);
bool Replace(const QString& from, const QString& to);

struct SSettled
{
    bool bWhole = false;     // a whole pair stands at P and D
    bool bChanged = false;   // something was renamed or removed
    bool bKeepNote = false;  // the note still proves a leftover: keep the lock file
    QStringList kept;        // the leftover names still there
};
// With the lock held: settles what a cut save left at names.
SSettled Settle(const SNames& names, const SJournal& journal);
// Whether any of P.new, D.new, D.old or the lock file is there.
bool AnyLeftover(const SNames& names);

} // namespace ProjectFiles
