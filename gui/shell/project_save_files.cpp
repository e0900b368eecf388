#include "gui/shell/project_save_files.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "model/exposure_series.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace ProjectFiles {

const char* const c_szDataIdKey = "DataId";
const char* const c_szMarkName = "tarvodata.id";

namespace {

constexpr qint64 kMarkBytes = 256;
const QByteArray c_JournalHead = QByteArrayLiteral("tarvo project save");

bool IsId(const QString& text)
{
    static const QRegularExpression c_Id(QStringLiteral("^[0-9a-f]{32}$"));
    return c_Id.match(text).hasMatch();
}

QString ParentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

SNames SNames::Of(const QString& projectPath)
{
    SNames n;
    n.ini = projectPath;
    n.folder = ParentOf(projectPath);
    const QString name = projectPath.mid(projectPath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    n.data = n.folder + QLatin1Char('/') + (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".tarvodata");
    n.newIni = projectPath + QStringLiteral(".new");
    n.newData = n.data + QStringLiteral(".new");
    n.oldData = n.data + QStringLiteral(".old");
    n.lock = n.folder + QStringLiteral("/.") + name + QStringLiteral(".lock");
    n.iniInData = n.newData + QStringLiteral("/.tarvoProject.new");
    return n;
}

EEntry EntryAt(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? eMISSING : eOTHER;
    if (S_ISDIR(st.st_mode))
        return eFOLDER;
    return S_ISREG(st.st_mode) && st.st_nlink == 1 ? eFILE : eOTHER;
}

QString NewId()
{
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return QString::asprintf("%016llx%016llx", static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
}

QString IdOf(const QString& ini)
{
    if (!QFileInfo(ini).isFile())
        return QString();
    return Helper::CSettingsFile(ini).value(QLatin1String(c_szDataIdKey)).toString().trimmed();
}

QString MarkOf(const QString& folder)
{
    bool ok = false;
    const QByteArray mark =
        Helper::ReadCheckedFile(folder + QLatin1Char('/') + QLatin1String(c_szMarkName), kMarkBytes, &ok);
    return ok ? QString::fromLatin1(mark).trimmed() : QString();
}

bool PairPassesCheck(const QString& ini, const QString& data)
{
    if (!QFileInfo(ini).isFile() || !QFileInfo(data).isDir())
        return false;
    const Helper::CSettingsFile settings(ini);
    return settings.status() == QSettings::NoError && !settings.allKeys().isEmpty() &&
           CExposureSeries::CheckProjectFiles(&settings, data, nullptr);
}

QByteArray JournalNote(const QString& newId, const QString& oldId)
{
    return c_JournalHead + "\nnew " + newId.toLatin1() + "\nold " +
           (oldId.isEmpty() ? QByteArray("-") : oldId.toLatin1()) + '\n';
}

SJournal ReadJournal(const QByteArray& note)
{
    SJournal j;
    const QList<QByteArray> lines = note.split('\n');
    if (lines.size() < 3 || lines[0] != c_JournalHead || !lines[1].startsWith("new ") || !lines[2].startsWith("old "))
        return j;
    const QString newId = QString::fromLatin1(lines[1].mid(4));
    const QString oldId = QString::fromLatin1(lines[2].mid(4));
    if (!IsId(newId) || (oldId != QLatin1String("-") && !IsId(oldId)))
        return j;
    j.bPresent = true;
    j.strNew = newId;
    j.strOld = oldId == QLatin1String("-") ? QString() : oldId;
    return j;
}

bool IsSaveNote(const QByteArray& note)
{
    return note.startsWith(c_JournalHead) || c_JournalHead.startsWith(note);
}

bool Move(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE) != 0)
        return false;
    Helper::SyncFolder(ParentOf(to));
    if (ParentOf(from) != ParentOf(to))
        Helper::SyncFolder(ParentOf(from));
    return true;
}

bool Replace(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    Helper::SyncFolder(ParentOf(to));
    return true;
}

bool AnyLeftover(const SNames& n)
{
    for (const QString* name : { &n.newIni, &n.newData, &n.oldData, &n.lock })
        if (EntryAt(*name) != eMISSING)
            return true;
    return false;
}

SSettled Settle(const SNames& n, const SJournal& j)
{
    SSettled r;
    // The present pair as the check reads it (links followed).
    const bool hasP = QFileInfo(n.ini).isFile();
    const bool hasD = QFileInfo(n.data).isDir();
    const QString x = hasP ? IdOf(n.ini) : QString();
    const QString mD = hasD ? MarkOf(n.data) : QString();
    // The writer's names count only as its own kinds of entry.
    const bool hasPn = EntryAt(n.newIni) == eFILE;
    const QString y = hasPn ? IdOf(n.newIni) : QString();
    const bool hasDn = EntryAt(n.newData) == eFOLDER;
    const QString mDn = hasDn ? MarkOf(n.newData) : QString();
    const bool hasDo = EntryAt(n.oldData) == eFOLDER;
    const QString mDo = hasDo ? MarkOf(n.oldData) : QString();

    // The data folder at D may step aside to D.old when it is provably the
    // old half of the save that the pair of id `id` completes.
    const auto dataFree = [&](const QString& id) {
        const EEntry at = EntryAt(n.data);
        if (at == eMISSING)
            return true;
        if (at != eFOLDER || EntryAt(n.oldData) != eMISSING)
            return false;
        const bool old = (!mD.isEmpty() && mD != id) || (j.bPresent && j.strNew == id && mD == j.strOld);
        if (!old || !Move(n.data, n.oldData))
            return false;
        r.bChanged = true;
        return true;
    };
    const auto move = [&](const QString& from, const QString& to) {
        const bool ok = Move(from, to);
        r.bChanged = r.bChanged || ok;
        return ok;
    };
    const auto replace = [&](const QString& from, const QString& to) {
        const bool ok = Replace(from, to);
        r.bChanged = r.bChanged || ok;
        return ok;
    };

    // The present INI may be replaced by a cut save's new one only when it
    // is the INI that save replaces: its data aside at D.old, or named by the
    // note, or there is none.
    const bool iniReplaceable =
        !hasP || (hasDo && mDo == x) || (j.bPresent && j.strNew == y && j.strOld == x);

    QString z;                // the id of the pair standing at the end
    bool oldHalfWhole = false; // D.old is the old half of a save completed here without ids
    if (hasP && hasD && !x.isEmpty() && x == mD) {
        r.bWhole = true;
        z = x;
    } else if (hasP && hasD && hasPn && hasDo && x.isEmpty() && mD.isEmpty() && y.isEmpty() && mDo.isEmpty() &&
               PairPassesCheck(n.newIni, n.data) && PairPassesCheck(n.ini, n.oldData)) {
        // A save without ids cut after its new data took D's place.
        r.bWhole = replace(n.newIni, n.ini);
        oldHalfWhole = r.bWhole;
    } else if (hasP && hasD && x.isEmpty() && mD.isEmpty() && PairPassesCheck(n.ini, n.data)) {
        r.bWhole = true;
    } else if (hasP && !x.isEmpty() && hasDn && mDn == x) {
        // The new INI reached the disk, its data did not take D's place.
        r.bWhole = dataFree(x) && move(n.newData, n.data);
        z = x;
    } else if (hasPn && !y.isEmpty() && hasDn && mDn == y && iniReplaceable) {
        // A whole new pair not yet in place: forward.
        r.bWhole = dataFree(y) && move(n.newData, n.data) && replace(n.newIni, n.ini);
        z = y;
    } else if (hasPn && !y.isEmpty() && hasD && mD == y && iniReplaceable) {
        // Its data in place, the commit cut short.
        r.bWhole = replace(n.newIni, n.ini);
        z = y;
    } else if (hasP && !x.isEmpty() && hasDo && mDo == x) {
        // Back: the old data belongs to the present INI. What is at D must
        // be the new data of the cut save to step aside.
        const EEntry at = EntryAt(n.data);
        bool free = at == eMISSING;
        if (!free && at == eFOLDER && EntryAt(n.newData) == eMISSING && !mD.isEmpty() &&
            ((j.bPresent && mD == j.strNew) || (hasPn && mD == y)))
            free = move(n.data, n.newData);
        r.bWhole = free && move(n.oldData, n.data);
        z = x;
    } else if (hasP && x.isEmpty() && EntryAt(n.data) == eMISSING && hasDo && mDo.isEmpty() &&
               PairPassesCheck(n.ini, n.oldData)) {
        // Back, without ids.
        r.bWhole = move(n.oldData, n.data);
    }

    if (r.bWhole) {
        // What is left of the cut save, each only when it is provably its part.
        const EEntry atPn = EntryAt(n.newIni);
        const QString pnId = atPn == eFILE ? IdOf(n.newIni) : QString();
        const bool dnFolder = EntryAt(n.newData) == eFOLDER;
        const QString dnMark = dnFolder ? MarkOf(n.newData) : QString();
        if (atPn == eFILE && !pnId.isEmpty() && pnId != z &&
            ((j.bPresent && pnId == j.strNew) || (dnFolder && dnMark == pnId)))
            r.bChanged = Helper::RemoveTree(n.newIni) || r.bChanged;
        if (dnFolder &&
            ((!dnMark.isEmpty() && dnMark != z && (dnMark == pnId || (j.bPresent && dnMark == j.strNew))) ||
             (dnMark.isEmpty() && j.bPresent && j.strNew != z)))
            r.bChanged = Helper::RemoveTree(n.newData) || r.bChanged;
        if (EntryAt(n.oldData) == eFOLDER) {
            const QString doMark = MarkOf(n.oldData);
            if (oldHalfWhole || (j.bPresent && j.strNew == z && doMark == j.strOld) ||
                (!z.isEmpty() && !doMark.isEmpty() && doMark != z))
                r.bChanged = Helper::RemoveTree(n.oldData) || r.bChanged;
        }
    } else if (j.bPresent) {
        // No whole pair: of the noted save only what can never become whole
        // goes (its INI while no folder holds its mark, its data without one).
        const bool complete = (EntryAt(n.newData) == eFOLDER && MarkOf(n.newData) == j.strNew) ||
                              (QFileInfo(n.data).isDir() && MarkOf(n.data) == j.strNew);
        if (!complete && EntryAt(n.newIni) == eFILE && IdOf(n.newIni) == j.strNew)
            r.bChanged = Helper::RemoveTree(n.newIni) || r.bChanged;
        if (EntryAt(n.newData) == eFOLDER && MarkOf(n.newData).isEmpty())
            r.bChanged = Helper::RemoveTree(n.newData) || r.bChanged;
    }
    for (const QString* name : { &n.newIni, &n.newData, &n.oldData })
        if (EntryAt(*name) != eMISSING)
            r.kept << *name;
    r.bKeepNote = j.bPresent && !r.kept.isEmpty();
    return r;
}

} // namespace ProjectFiles
