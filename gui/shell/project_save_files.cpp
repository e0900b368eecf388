#include "gui/shell/project_save_files.h"

#include "foundation/file_guard.h"
#include "foundation/file_helpers.h"
#include "foundation/safe_save.h"
#include "model/exposure_series.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProjectFiles {

const char* const c_szDataIdKey = "DataId";
const char* const c_szMarkName = "tarvodata.id";
const char* const c_szPendingName = "tarvodata.id.new";
const char* const c_szRemovingName = "tarvodata.id.gone";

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

namespace {

QByteArray WasText(const SWas& was)
{
    return was.kind == SWas::eMARKED ? was.id.toLatin1() : was.kind == SWas::eUNMARKED ? QByteArray("-")
                                                                                       : QByteArray("none");
}

bool ReadWas(const QByteArray& text, SWas* was)
{
    const QString value = QString::fromLatin1(text);
    if (value == QLatin1String("none"))
        *was = SWas::None();
    else if (value == QLatin1String("-"))
        *was = SWas::Unmarked();
    else if (IsId(value))
        *was = SWas::Marked(value);
    else
        return false;
    return true;
}

// The id a pending or removal mark holds, empty when there is none or it is
// cut short.
QString IdIn(const QString& folder, const char* name)
{
    bool ok = false;
    const QByteArray mark = Helper::ReadCheckedFile(folder + QLatin1Char('/') + QLatin1String(name), kMarkBytes, &ok);
    const QString id = ok ? QString::fromLatin1(mark).trimmed() : QString();
    return IsId(id) ? id : QString();
}

// Whether a folder holds nothing but pending and removal marks (of any
// content).
bool HoldsOnlyMarks(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr)
        return false;
    bool only = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (std::strcmp(entry->d_name, c_szPendingName) != 0 && std::strcmp(entry->d_name, c_szRemovingName) != 0) {
            only = false;
            break;
        }
    }
    ::closedir(dir);
    return only;
}

bool IsIniSlot(int slot)
{
    return slot == eP || slot == ePN;
}

} // namespace

QByteArray JournalNote(const QString& newId, const SWas& oldData, const SWas& oldIni)
{
    return c_JournalHead + "\nnew " + newId.toLatin1() + "\nold " + WasText(oldData) + "\nini " + WasText(oldIni) +
           '\n';
}

SJournal ReadJournal(const QByteArray& note)
{
    SJournal j;
    const QList<QByteArray> lines = note.split('\n');
    if (lines.size() < 3 || lines[0] != c_JournalHead || !lines[1].startsWith("new ") || !lines[2].startsWith("old "))
        return j;
    const QString newId = QString::fromLatin1(lines[1].mid(4));
    if (!IsId(newId))
        return j;
    SJournal read;
    read.strNew = newId;
    // A note of the version before ends after its "old" line, whose "-"
    // stands for a folder without mark and for none; one cut short in its
    // writing is none.
    read.bLegacy = lines.size() == 4 && lines[3].isEmpty();
    if (!read.bLegacy && (lines.size() != 5 || !lines[3].startsWith("ini ") || !lines[4].isEmpty()))
        return j;
    if (read.bLegacy) {
        if (lines[2].mid(4) == "none" || !ReadWas(lines[2].mid(4), &read.oldData))
            return j;
    } else if (!ReadWas(lines[2].mid(4), &read.oldData) || !ReadWas(lines[3].mid(4), &read.oldIni)) {
        return j;
    }
    read.bPresent = true;
    return read;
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

bool WritePending(const QString& folder, const QString& id, QString* reason)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(c_szPendingName);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0644);
    const auto fail = [reason](int code) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(code));
        return false;
    };
    if (fd < 0)
        return fail(errno);
    const QByteArray text = id.toLatin1() + '\n';
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            ::close(fd);
            return fail(code);
        }
        done += n;
    }
    const bool synced = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    if (!synced)
        return fail(code);
    if (!Helper::SyncFolder(folder) || !Helper::SyncFolder(ParentOf(folder)))
        return fail(errno);
    return true;
}

bool RemovePart(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) {
        const bool ok = ::unlink(native.constData()) == 0 || errno == ENOENT;
        Helper::SyncFolder(ParentOf(path));
        return ok;
    }
    // The folder is no whole data from the first step on: its mark becomes
    // the removal mark, which keeps its id, before anything else goes.
    const QString removing = path + QLatin1Char('/') + QLatin1String(c_szRemovingName);
    if (EntryAt(removing) == eMISSING) {
        for (const char* mark : { c_szMarkName, c_szPendingName }) {
            const QString from = path + QLatin1Char('/') + QLatin1String(mark);
            if (EntryAt(from) == eMISSING)
                continue;
            if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                            QFile::encodeName(removing).constData(), RENAME_NOREPLACE) != 0 ||
                !Helper::SyncFolder(path))
                return false;
            break;
        }
    }
    DIR* dir = ::opendir(native.constData());
    if (dir == nullptr)
        return false;
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..") && name != QLatin1String(c_szRemovingName))
            names << name;
    }
    ::closedir(dir);
    bool ok = true;
    for (const QString& name : std::as_const(names))
        ok = Helper::RemoveTree(path + QLatin1Char('/') + name) && ok;
    // The removal mark goes only once the rest is gone on the disk.
    ok = ok && Helper::SyncFolder(path);
    if (!ok)
        return false;
    if (::unlink(QFile::encodeName(removing).constData()) != 0 && errno != ENOENT)
        return false;
    if (::rmdir(native.constData()) != 0)
        return false;
    Helper::SyncFolder(ParentOf(path));
    return true;
}

// ---- The plan -------------------------------------------------------------

bool Whole(const SState& s, ESlot ini, ESlot data)
{
    const SSlot& a = s.slot[ini];
    const SSlot& b = s.slot[data];
    if (!a.bPresent || !b.bPresent || b.bBare || b.bRemoving || (b.strId.isEmpty() && !b.strPending.isEmpty()))
        return false;
    // Whole by content: the data holds what its project file names.
    if (!s.passes[ini - eP][data - eD])
        return false;
    if (!a.strId.isEmpty() && a.strId == b.strId)
        return true;
    // The present pair as the open judges it: ids that do not differ.
    // Elsewhere an INI with an id pairs by ids alone.
    if (ini == eP && data == eD)
        return a.strId.isEmpty() || b.strId.isEmpty();
    return a.strId.isEmpty() && b.strId.isEmpty();
}

void Apply(SState* s, const SStep& step)
{
    const ESlot from = step.from;
    const bool ini = IsIniSlot(from);
    if (step.kind == SStep::eREMOVE) {
        s->slot[from] = SSlot();
    } else {
        const ESlot to = step.to;
        if (IsIniSlot(to) != ini || (step.kind == SStep::eMOVE && s->slot[to].at != eMISSING))
            return;
        // Only files and folders themselves move: the entry is what it was.
        s->slot[to] = s->slot[from];
        s->slot[from] = SSlot();
        for (int k = 0; k < (ini ? 3 : 2); ++k) {
            bool& target = ini ? s->passes[to - eP][k] : s->passes[k][to - eD];
            bool& source = ini ? s->passes[from - eP][k] : s->passes[k][from - eD];
            target = source;
            source = false;
        }
        return;
    }
    for (int k = 0; k < (ini ? 3 : 2); ++k)
        (ini ? s->passes[from - eP][k] : s->passes[k][from - eD]) = false;
}

namespace {

class CPlanner
{
public:
    CPlanner(const SState& state, const SJournal& journal)
        : m(state)
        , j(journal)
    {
    }

    SPlan run()
    {
        // Each round may free a name the next one needs; the plan ends
        // where a round changes nothing, so settling again changes nothing.
        for (int round = 0; round < 8; ++round) {
            const size_t before = m_Plan.steps.size();
            place();
            if (j.bPresent)
                removeParts();
            if (m_Plan.steps.size() == before)
                break;
        }
        m_Plan.result = m;
        m_Plan.bWhole = Whole(m, eP, eD);
        return m_Plan;
    }

private:
    SState m;
    const SJournal& j;
    SPlan m_Plan;

    void step(SStep::EKind kind, ESlot from, ESlot to = eSLOTS)
    {
        const SStep s{ kind, from, to };
        m_Plan.steps.push_back(s);
        Apply(&m, s);
    }
    bool missing(ESlot s) const { return m.slot[s].at == eMISSING; }
    bool folder(ESlot s) const { return m.slot[s].at == eFOLDER; }

    // The data at x can take D's place: D is free, or a folder that steps
    // aside to the other of D.new and D.old, which is free.
    bool canPlaceData(ESlot x) const
    {
        if (x == eD || missing(eD))
            return true;
        return folder(eD) && missing(x == eDN ? eDO : eDN);
    }
    void placeData(ESlot x)
    {
        if (x == eD)
            return;
        if (!missing(eD))
            step(SStep::eMOVE, eD, x == eDN ? eDO : eDN);
        step(SStep::eMOVE, x, eD);
    }
    // The project file at P is the one the noted save replaces (or none).
    bool iniReplaceable() const
    {
        const SSlot& p = m.slot[eP];
        if (missing(eP))
            return true;
        if (!j.bPresent || !p.bPresent || p.at == eFOLDER)
            return false;
        if (!j.bLegacy)
            return j.oldIni.kind == SWas::eMARKED ? p.strId == j.oldIni.id
                                                  : j.oldIni.kind == SWas::eUNMARKED && p.strId.isEmpty();
        // The version before named only the data replaced: the project
        // file of that data, or one without id where it had no mark.
        if (p.strId.isEmpty())
            return j.oldData.kind == SWas::eUNMARKED;
        return (j.oldData.kind == SWas::eMARKED && j.oldData.id == p.strId) ||
               (folder(eDO) && m.slot[eDO].strId == p.strId);
    }

    void place()
    {
        // The noted save's new pair, whole where the save puts it: completed.
        // A save never puts its new data at D.old.
        if (j.bPresent) {
            for (const ESlot y : { eP, ePN })
                for (const ESlot x : { eD, eDN }) {
                    if (m.slot[y].strId != j.strNew || m.slot[x].strId != j.strNew || !Whole(m, y, x))
                        continue;
                    if (y == eP && x == eD)
                        return;
                    if (!canPlaceData(x) || (y == ePN && !iniReplaceable()))
                        continue;
                    placeData(x);
                    if (y == ePN)
                        step(missing(eP) ? SStep::eMOVE : SStep::eREPLACE, ePN, eP);
                    return;
                }
        }
        if (Whole(m, eP, eD))
            return;
        // The project file's own data put back (the old data first).
        for (const ESlot x : { eDO, eDN })
            if (Whole(m, eP, x) && canPlaceData(x)) {
                placeData(x);
                return;
            }
        // A pair at P.new where no project file stands.
        if (missing(eP))
            for (const ESlot x : { eD, eDN, eDO })
                if (Whole(m, ePN, x) && canPlaceData(x)) {
                    placeData(x);
                    step(SStep::eMOVE, ePN, eP);
                    return;
                }
    }

    bool anyPair() const
    {
        for (const ESlot i : { eP, ePN })
            for (const ESlot d : { eD, eDN, eDO })
                if (Whole(m, i, d))
                    return true;
        return false;
    }
    // Whether the entry at e forms a whole pair with another one that is
    // no half of the pair standing at P and D.
    bool paired(ESlot e, bool standing) const
    {
        const bool ini = IsIniSlot(e);
        for (int other = 0; other < eSLOTS; ++other) {
            const ESlot f = ESlot(other);
            if (f == e || IsIniSlot(f) == ini || (standing && (f == eP || f == eD)))
                continue;
            if (ini ? Whole(m, e, f) : Whole(m, f, e))
                return true;
        }
        return false;
    }

    // Only the noted save's own parts go, and only where they are no half
    // of a whole pair: while no whole pair stands, nothing goes if one
    // stands anywhere.
    void removeParts()
    {
        const bool standing = Whole(m, eP, eD);
        if (!standing && anyPair())
            return;
        const bool committed = standing && m.slot[eP].strId == j.strNew;
        std::vector<ESlot> parts;
        // Before the commit: its INI at P.new and its data at D.new, by its
        // id, its pending mark or its removal mark; a folder holding nothing
        // but marks (made, its pending mark not yet whole, or emptied) holds
        // nothing to lose.
        const SSlot& pn = m.slot[ePN];
        if (!committed && pn.at == eFILE && pn.strId == j.strNew)
            parts.push_back(ePN);
        const SSlot& dn = m.slot[eDN];
        if (!committed && folder(eDN) &&
            (dn.bBare || dn.strId == j.strNew ||
             (dn.strId.isEmpty() && (dn.strPending == j.strNew || dn.strRemoving == j.strNew))))
            parts.push_back(eDN);
        if (committed && folder(eDO)) {
            // After it: the data it replaced, by the mark the note names,
            // whole or being removed. An unmarked folder only where the note
            // says the data had no mark: the version before said so also for
            // no data at all.
            const SSlot& s = m.slot[eDO];
            const bool marked = j.oldData.kind == SWas::eMARKED &&
                                (s.strId == j.oldData.id || (s.strId.isEmpty() && s.strRemoving == j.oldData.id));
            const bool unmarked = j.oldData.kind == SWas::eUNMARKED && !j.bLegacy && s.strId.isEmpty() &&
                                  !s.bRemoving;
            if (s.bBare || (s.strPending.isEmpty() && (marked || unmarked)))
                parts.push_back(eDO);
        }
        std::vector<ESlot> free;
        for (const ESlot e : parts)
            if (!paired(e, standing))
                free.push_back(e);
        for (const ESlot e : free)
            step(SStep::eREMOVE, e);
    }
};

} // namespace

SPlan Plan(const SState& state, const SJournal& journal)
{
    return CPlanner(state, journal).run();
}

SState Observe(const SNames& n)
{
    SState s;
    const QString* paths[eSLOTS] = { &n.ini, &n.newIni, &n.data, &n.newData, &n.oldData };
    for (int k = 0; k < eSLOTS; ++k) {
        SSlot& slot = s.slot[k];
        slot.iToken = k;
        slot.at = EntryAt(*paths[k]);
        const bool ini = IsIniSlot(k);
        // The present pair as the check reads it (links followed); the
        // writer's names only as its own kinds of entry.
        if (k == eP)
            slot.bPresent = QFileInfo(*paths[k]).isFile();
        else if (k == eD)
            slot.bPresent = QFileInfo(*paths[k]).isDir();
        else
            slot.bPresent = slot.at == (ini ? eFILE : eFOLDER);
        if (!slot.bPresent)
            continue;
        if (ini) {
            slot.strId = IdOf(*paths[k]);
        } else {
            slot.strId = MarkOf(*paths[k]);
            slot.strPending = IdIn(*paths[k], c_szPendingName);
            slot.strRemoving = IdIn(*paths[k], c_szRemovingName);
            slot.bRemoving = EntryAt(*paths[k] + QLatin1Char('/') + QLatin1String(c_szRemovingName)) != eMISSING;
            slot.bBare = slot.strId.isEmpty() && HoldsOnlyMarks(*paths[k]);
        }
    }
    for (const ESlot i : { eP, ePN })
        for (const ESlot d : { eD, eDN, eDO }) {
            const SSlot& a = s.slot[i];
            const SSlot& b = s.slot[d];
            // Asked of every pair that its marks leave possible.
            if (a.bPresent && b.bPresent && !b.bBare && !b.bRemoving &&
                (b.strPending.isEmpty() || !b.strId.isEmpty()) &&
                (a.strId.isEmpty() || b.strId.isEmpty() || a.strId == b.strId))
                s.passes[i - eP][d - eD] = PairPassesCheck(*paths[i], *paths[d]);
        }
    return s;
}

bool AnyLeftover(const SNames& n)
{
    if (!Leftovers(n).isEmpty() || EntryAt(n.lock) != eMISSING)
        return true;
    // A holder file, or a temporary or gate of one, left by a program that
    // may run no more: taking the lock settles it.
    const QString holder = QFileInfo(n.lock).fileName() + QStringLiteral(".holder");
    return !QDir(n.folder)
                .entryList({ holder, holder + QStringLiteral(".*") },
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

QStringList Leftovers(const SNames& n)
{
    QStringList names;
    for (const QString* name : { &n.newIni, &n.newData, &n.oldData })
        if (EntryAt(*name) != eMISSING)
            names << *name;
    return names;
}

SSettled Settle(const SNames& n, const SJournal& j)
{
    SSettled r;
    const SPlan plan = Plan(Observe(n), j);
    const QString* paths[eSLOTS] = { &n.ini, &n.newIni, &n.data, &n.newData, &n.oldData };
    bool done = true;
    for (const SStep& s : plan.steps) {
        bool ok = false;
        switch (s.kind) {
        case SStep::eMOVE:
            ok = Move(*paths[s.from], *paths[s.to]);
            break;
        case SStep::eREPLACE:
            ok = Replace(*paths[s.from], *paths[s.to]);
            break;
        case SStep::eREMOVE:
            ok = RemovePart(*paths[s.from]);
            break;
        }
        r.bChanged = r.bChanged || ok;
        if (!ok) {
            done = false;
            break;
        }
    }
    // Read again only where a step failed.
    r.bWhole = done ? plan.bWhole : Whole(Observe(n), eP, eD);
    r.kept = Leftovers(n);
    r.bKeepNote = j.bPresent && !r.kept.isEmpty();
    return r;
}

} // namespace ProjectFiles
