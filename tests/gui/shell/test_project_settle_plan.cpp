// The settling's plan over every state the five names of a save can hold,
// with no note and with each note, judged by what the entries hold (a data
// folder is whole data for an INI only when it holds what the INI names): a
// pair whole under some names before stands whole at the project's names
// after, or nothing is removed; without a note nothing is removed; a note
// removes only what its save puts at that name; what stands at the project's
// names is whole exactly when the plan says so; settling again changes
// nothing. Then every state a cut save leaves, found by running the steps of
// each writer this program has had (its swap failing at each rename, its
// clean-up and removals included) and cutting after each step, settles to
// its old or its new whole project, a failed save's clean-up to the old one.

#include "gui/shell/project_save_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace settle_plan_test {

using namespace ProjectFiles;

// An entry of the model: its id or mark, its pending and removal marks, and
// its content (what the series' check compares: an INI and a data folder of
// one content pass it). Tokens tell entries apart.
struct SItem
{
    bool present = false;
    QString id;
    QString pending;
    bool bare = false;
    char content = 0;
    int token = -1;
    QString removing;          // the removal mark's id
    bool beingRemoved = false; // a removal mark there
};

const QString c_A = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString c_B = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
const QString c_C = QStringLiteral("cccccccccccccccccccccccccccccccc");
const QString c_N = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString c_X = QStringLiteral("fedcba9876543210fedcba9876543210");

struct SModel
{
    SItem item[eSLOTS];

    SState State() const
    {
        SState s;
        for (int k = 0; k < eSLOTS; ++k) {
            const SItem& i = item[k];
            SSlot& slot = s.slot[k];
            if (!i.present)
                continue;
            slot.at = k == eP || k == ePN ? eFILE : eFOLDER;
            slot.bPresent = true;
            slot.strId = i.id;
            slot.strPending = i.pending;
            slot.strRemoving = i.removing;
            slot.bRemoving = i.beingRemoved;
            slot.bBare = i.bare;
            slot.iToken = i.token;
        }
        for (int a = 0; a < 2; ++a)
            for (int d = 0; d < 3; ++d) {
                const SItem& ini = item[eP + a];
                const SItem& data = item[eD + d];
                s.passes[a][d] = ini.present && data.present && ini.content != 0 && ini.content == data.content;
            }
        return s;
    }
};

// Whether the INI and the data at two slots are a whole pair: the data holds
// what the INI names and is neither being written nor being removed, and
// their ids agree (at the project's names an id missing on one side is
// judged by the content alone, elsewhere only where both miss it).
bool ModelWhole(const SModel& m, ESlot ini, ESlot data)
{
    const SItem& a = m.item[ini];
    const SItem& b = m.item[data];
    if (!a.present || !b.present || b.bare || b.beingRemoved || (b.id.isEmpty() && !b.pending.isEmpty()))
        return false;
    if (a.content == 0 || a.content != b.content)
        return false;
    if (!a.id.isEmpty() && a.id == b.id)
        return true;
    if (ini == eP && data == eD)
        return a.id.isEmpty() || b.id.isEmpty();
    return a.id.isEmpty() && b.id.isEmpty();
}

bool AnyModelWhole(const SModel& m)
{
    for (const ESlot i : { eP, ePN })
        for (const ESlot d : { eD, eDN, eDO })
            if (ModelWhole(m, i, d))
                return true;
    return false;
}

// The model after a plan: each slot holds the item whose token the plan
// moved there.
SModel After(const SModel& before, const SPlan& plan)
{
    SModel m;
    for (int k = 0; k < eSLOTS; ++k) {
        const int token = plan.result.slot[k].iToken;
        if (plan.result.slot[k].at == eMISSING)
            continue;
        for (const SItem& i : before.item)
            if (i.present && i.token == token)
                m.item[k] = i;
    }
    return m;
}

void ApplyToModel(SModel* m, const SStep& step)
{
    if (step.kind != SStep::eREMOVE)
        m->item[step.to] = m->item[step.from];
    m->item[step.from] = SItem();
}

std::string Describe(const SModel& m, const SJournal& j)
{
    static const char* const names[eSLOTS] = { "P", "P.new", "D", "D.new", "D.old" };
    std::ostringstream out;
    for (int k = 0; k < eSLOTS; ++k) {
        const SItem& i = m.item[k];
        out << names[k] << '=';
        if (!i.present) {
            out << "- ";
            continue;
        }
        out << (i.id.isEmpty() ? "" : i.id.left(1).toStdString())
            << (i.pending.isEmpty() ? "" : "p" + i.pending.left(1).toStdString())
            << (i.beingRemoved ? "r" + i.removing.left(1).toStdString() : "") << (i.bare ? "bare" : "") << '('
            << (i.content ? i.content : '0') << ") ";
    }
    const auto was = [](const SWas& w) {
        return w.kind == SWas::eNONE ? std::string("none") : w.kind == SWas::eUNMARKED ? std::string("-") : w.id.left(1).toStdString();
    };
    if (!j.bPresent)
        out << "no note";
    else
        out << "note new " << j.strNew.left(1).toStdString() << " old " << was(j.oldData)
            << (j.bLegacy ? " (legacy)" : " ini " + was(j.oldIni));
    return out.str();
}

SJournal Note(const QString& newId, const SWas& oldData, const SWas& oldIni)
{
    SJournal j;
    j.bPresent = true;
    j.strNew = newId;
    j.oldData = oldData;
    j.oldIni = oldIni;
    return j;
}

SJournal LegacyNote(const QString& newId, const SWas& oldData)
{
    SJournal j = Note(newId, oldData, SWas::None());
    j.bLegacy = true;
    return j;
}

// Whether the noted save put the item at the slot it is removed from: before
// its commit its INI at P.new and its data at D.new (by its id, its pending
// mark or its removal mark), after its commit the data it replaced at D.old
// (by the mark the note names; unmarked only where this version's note says
// the data had no mark). A folder holding nothing holds nothing to lose.
bool SavePutThere(const SItem& i, ESlot slot, bool committed, const SJournal& j)
{
    switch (slot) {
    case ePN:
        return !committed && i.id == j.strNew;
    case eDN:
        return !committed && (i.bare || i.id == j.strNew ||
                              (i.id.isEmpty() && (i.pending == j.strNew || i.removing == j.strNew)));
    case eDO: {
        if (!committed)
            return false;
        const bool marked =
            j.oldData.kind == SWas::eMARKED && (i.id == j.oldData.id || (i.id.isEmpty() && i.removing == j.oldData.id));
        const bool unmarked = j.oldData.kind == SWas::eUNMARKED && !j.bLegacy && i.id.isEmpty() && !i.beingRemoved;
        return i.bare || (i.pending.isEmpty() && (marked || unmarked));
    }
    default:
        return false;
    }
}

// Whether the INI at P is the one the noted save replaces.
bool ReplacedByNote(const SModel& m, const SJournal& j)
{
    const SItem& p = m.item[eP];
    if (!j.bLegacy)
        return j.oldIni.kind == SWas::eMARKED ? p.id == j.oldIni.id : j.oldIni.kind == SWas::eUNMARKED && p.id.isEmpty();
    // The version before named the data replaced only.
    if (p.id.isEmpty())
        return j.oldData.kind == SWas::eUNMARKED;
    return (j.oldData.kind == SWas::eMARKED && j.oldData.id == p.id) ||
           (m.item[eDO].present && m.item[eDO].id == p.id);
}

bool LeftoverIn(const SState& s)
{
    return s.slot[ePN].at != eMISSING || s.slot[eDN].at != eMISSING || s.slot[eDO].at != eMISSING;
}

// Settles twice as the program does: the note stays only while leftovers do.
void ExpectSettles(const SModel& m, const SJournal& j, int* failures)
{
    const SState state = m.State();
    const SPlan plan = Plan(state, j);
    // Each step judged on the state it meets.
    SModel now = m;
    bool removed = false;
    bool named = true;
    std::set<int> replaced;
    for (const SStep& step : plan.steps) {
        const bool committed = ModelWhole(now, eP, eD) && now.item[eP].id == j.strNew;
        if (step.kind == SStep::eREMOVE) {
            removed = true;
            named = named && j.bPresent && SavePutThere(now.item[step.from], step.from, committed, j);
        } else if (step.kind == SStep::eREPLACE) {
            // A completed save replaces the INI it names, with its data from
            // where it puts it (never from D.old).
            removed = true;
            replaced.insert(now.item[step.to].token);
            named = named && j.bPresent && now.item[step.from].id == j.strNew && ReplacedByNote(now, j) &&
                    now.item[eD].token != m.item[eDO].token;
        }
        ApplyToModel(&now, step);
    }
    const SModel after = After(m, plan);
    bool sameAfter = true;
    for (int k = 0; k < eSLOTS; ++k)
        sameAfter = sameAfter && after.item[k].present == now.item[k].present &&
                    (!now.item[k].present || after.item[k].token == now.item[k].token);
    std::set<int> kept;
    for (const SItem& i : after.item)
        if (i.present)
            kept.insert(i.token);
    const bool whole = ModelWhole(after, eP, eD);
    // A pair whole before loses a half only where its project file was the
    // one a completed save replaced, or where a half of it stands whole.
    bool pairsKept = true;
    for (const ESlot i : { eP, ePN })
        for (const ESlot d : { eD, eDN, eDO })
            if (ModelWhole(m, i, d) && !replaced.count(m.item[i].token) &&
                !(whole && (after.item[eP].token == m.item[i].token || after.item[eD].token == m.item[d].token)) &&
                (!kept.count(m.item[i].token) || !kept.count(m.item[d].token)))
                pairsKept = false;
    const SJournal again = LeftoverIn(plan.result) ? j : SJournal();
    const SPlan second = Plan(plan.result, again);
    const bool ok = sameAfter && plan.bWhole == whole && (j.bPresent || !removed) &&
                    (!removed || !AnyModelWhole(m) || whole) && named && pairsKept && second.steps.empty();
    if (!ok && ++*failures <= 20)
        ADD_FAILURE() << Describe(m, j) << "\n  settled to " << Describe(after, j) << (removed ? " (removed)" : "")
                      << (plan.bWhole == whole ? "" : " (judged whole against its content)")
                      << (named ? "" : " (removed what the save did not put there)")
                      << (pairsKept ? "" : " (a whole pair lost a half)")
                      << (second.steps.empty() ? "" : " (settling again changes it)");
}

TEST(ProjectSettlePlan, EveryStateOfTheFiveNamesWithEveryNote)
{
    // INIs: none, ids a b c, none with a content the check passes with one data folder.
    std::vector<SItem> inis(5);
    inis[1] = { true, c_A, {}, false, 'a', -1, {}, false };
    inis[2] = { true, c_B, {}, false, 'b', -1, {}, false };
    inis[3] = { true, c_C, {}, false, 'c', -1, {}, false };
    inis[4] = { true, {}, {}, false, 'l', -1, {}, false };
    // Data: none, marked a b c, a's without mark, without mark passing and
    // failing the check with the INI without id, still being written by
    // a's save and by b's, one holding nothing but its pending mark; a's
    // and b's emptied with their marks (a mark alone, or a part of the
    // files: the check fails), and a's and b's being removed (a's with all
    // its files still there, b's emptied).
    std::vector<SItem> datas(14);
    datas[1] = { true, c_A, {}, false, 'a', -1, {}, false };
    datas[2] = { true, c_B, {}, false, 'b', -1, {}, false };
    datas[3] = { true, c_C, {}, false, 'c', -1, {}, false };
    datas[4] = { true, {}, {}, false, 'a', -1, {}, false };
    datas[5] = { true, {}, {}, false, 'l', -1, {}, false };
    datas[6] = { true, {}, {}, false, 'x', -1, {}, false };
    datas[7] = { true, {}, c_A, false, 'p', -1, {}, false };
    datas[8] = { true, {}, c_B, false, 'q', -1, {}, false };
    datas[9] = { true, {}, {}, true, 0, -1, {}, false };
    datas[10] = { true, c_A, {}, false, 'e', -1, {}, false };
    datas[11] = { true, c_B, {}, false, 'f', -1, {}, false };
    datas[12] = { true, {}, {}, false, 'a', -1, c_A, true };
    datas[13] = { true, {}, {}, false, 'g', -1, c_B, true };
    // Notes: the ids are symmetric, so the new id is a's. Every note of this
    // version and of the version before, and none.
    std::vector<SJournal> notes{ SJournal() };
    const std::vector<SWas> olds{ SWas::Marked(c_A), SWas::Marked(c_B), SWas::Unmarked(), SWas::None() };
    const std::vector<SWas> iniWas{ SWas::Marked(c_A), SWas::Marked(c_B), SWas::Marked(c_C), SWas::Unmarked(),
                                    SWas::None() };
    for (const SWas& old : olds) {
        for (const SWas& ini : iniWas)
            notes.push_back(Note(c_A, old, ini));
        if (old.kind != SWas::eNONE)
            notes.push_back(LegacyNote(c_A, old));
    }
    int failures = 0;
    int states = 0;
    for (size_t p = 0; p < inis.size(); ++p)
        for (size_t pn = 0; pn < inis.size(); ++pn)
            for (size_t d = 0; d < datas.size(); ++d)
                for (size_t dn = 0; dn < datas.size(); ++dn)
                    for (size_t dold = 0; dold < datas.size(); ++dold) {
                        SModel m;
                        m.item[eP] = inis[p];
                        m.item[ePN] = inis[pn];
                        m.item[eD] = datas[d];
                        m.item[eDN] = datas[dn];
                        m.item[eDO] = datas[dold];
                        for (int k = 0; k < eSLOTS; ++k)
                            m.item[k].token = k;
                        for (const SJournal& j : notes)
                            ExpectSettles(m, j, &failures);
                        ++states;
                    }
    EXPECT_EQ(failures, 0) << "of " << states << " states, each with " << notes.size() << " notes";
}

// ---- Every cut of every writer ---------------------------------------------

// A state a writer's save leaves when cut; the note is part of it.
struct SCut
{
    SModel model;
    SJournal note;
    bool cleanup = false; // cut in a failed save's clean-up, after its first step
};

enum EWriter
{
    eWRITER_THIS,     // pending mark, a note naming the data and the project file replaced; a removal
                      // renames the mark first, a failed save removes its INI first
    eWRITER_BEFORE,   // the same save, a removal taking the mark last, a failed save's data removed first
    eWRITER_NOTE,     // a note naming the data replaced, the mark written last, removed among the files
    eWRITER_IDS,      // ids and marks, no note
    eWRITER_NO_IDS    // neither
};

enum EStart
{
    eSTART_FIRST,         // nothing there
    eSTART_OLDER,         // a whole pair of this writer (without ids for eWRITER_NO_IDS)
    eSTART_WITHOUT_IDS,   // a whole pair written before ids
    eSTART_NO_DATA,       // a project file whose data folder is missing
    eSTART_OTHER_DATA     // a project file beside another save's data
};

// Where the swap fails (a rename that gives an error), the rollback and the
// clean-up following it.
enum EFail
{
    eFAIL_NONE,
    eFAIL_ASIDE,  // D -> D.old
    eFAIL_IN,     // D.new -> D
    eFAIL_COMMIT  // P.new -> P
};

// One save of a writer, run step by step on the model; every state between
// two steps is a cut (a kill, or a power cut: each step reaches the disk
// before the next).
class CWriterRun
{
public:
    CWriterRun(EWriter writer, EStart start, EFail fail)
        : m_Writer(writer)
    {
        const bool ids = writer != eWRITER_NO_IDS;
        switch (start) {
        case eSTART_FIRST:
            break;
        case eSTART_OLDER:
            m.item[eP] = Item(ids ? c_X : QString(), 'o');
            m.item[eD] = Item(ids ? c_X : QString(), 'o');
            break;
        case eSTART_WITHOUT_IDS:
            m.item[eP] = Item({}, 'o');
            m.item[eD] = Item({}, 'o');
            break;
        case eSTART_NO_DATA:
            m.item[eP] = Item(ids ? c_X : QString(), 'o');
            break;
        case eSTART_OTHER_DATA:
            m.item[eP] = Item(ids ? c_X : QString(), 'o');
            m.item[eD] = Item(ids ? c_B : QString(), 'b');
            break;
        }
        Save(ids, fail);
    }
    std::vector<SCut> cuts;
    bool applies = true; // false where the failing rename is never made

private:
    const EWriter m_Writer;
    SModel m;
    SJournal m_Note;
    bool m_bCleanup = false;
    int m_iToken = 0;

    SItem Item(const QString& id, char content)
    {
        SItem i;
        i.present = true;
        i.id = id;
        i.content = content;
        i.token = m_iToken++;
        return i;
    }
    void Cut() { cuts.push_back({ m, m_Note, m_bCleanup }); }
    void Rename(ESlot from, ESlot to)
    {
        m.item[to] = m.item[from];
        m.item[from] = SItem();
        Cut();
    }
    void RemoveFile(ESlot slot)
    {
        if (!m.item[slot].present)
            return;
        m.item[slot] = SItem();
        Cut();
    }
    // A folder's removal as each writer did it.
    void RemoveFolder(ESlot slot)
    {
        SItem& i = m.item[slot];
        if (!i.present)
            return;
        switch (m_Writer) {
        case eWRITER_THIS:
            // The mark (or pending mark) becomes the removal mark first.
            if (!i.id.isEmpty() || !i.pending.isEmpty()) {
                i.removing = i.id.isEmpty() ? i.pending : i.id;
                i.id.clear();
                i.pending.clear();
                i.beingRemoved = true;
                Cut();
            }
            i.content = 'r';
            Cut();
            i.content = 0;
            i.bare = true;
            Cut();
            if (i.beingRemoved) {
                i.removing.clear();
                i.beingRemoved = false;
                Cut();
            }
            break;
        case eWRITER_BEFORE:
            // The files, then the marks.
            i.content = 'r';
            Cut();
            i.content = 0;
            Cut();
            if (!i.pending.isEmpty()) {
                i.pending.clear();
                Cut();
            }
            i.id.clear();
            i.bare = true;
            Cut();
            break;
        default:
            // The mark among the files.
            i.content = 'r';
            Cut();
            if (!i.id.isEmpty()) {
                i.id.clear();
                Cut();
            }
            i.content = 0;
            i.bare = true;
            Cut();
            break;
        }
        m.item[slot] = SItem();
        Cut();
    }
    SWas Was(ESlot s) const
    {
        const SItem& i = m.item[s];
        return i.present ? SWas::Of(i.id) : SWas::None();
    }

    void Save(bool ids, EFail fail)
    {
        const bool pending = m_Writer == eWRITER_THIS || m_Writer == eWRITER_BEFORE;
        Cut();
        if (pending)
            m_Note = Note(c_N, Was(eD), Was(eP));
        else if (m_Writer == eWRITER_NOTE)
            m_Note = LegacyNote(c_N, SWas::Of(m.item[eD].present ? m.item[eD].id : QString()));
        if (m_Note.bPresent)
            Cut();
        // The new data folder: made, its pending mark, its files one by one.
        m.item[eDN] = Item({}, 0);
        m.item[eDN].bare = true;
        Cut();
        if (pending) {
            m.item[eDN].pending = c_N;
            Cut();
        }
        m.item[eDN].bare = false;
        m.item[eDN].content = 'p';
        Cut();
        // Its INI moved out, then the mark (the writers without ids are whole
        // with their last file).
        m.item[ePN] = Item(ids ? c_N : QString(), 'n');
        Cut();
        m.item[eDN].content = 'n';
        if (ids) {
            m.item[eDN].id = c_N;
            m.item[eDN].pending.clear();
        }
        Cut();
        // The swap; a failed rename changes nothing, the rollback puts the
        // old data back, then the clean-up.
        const bool hadData = m.item[eD].present;
        applies = fail != eFAIL_ASIDE || hadData;
        if (hadData) {
            if (fail == eFAIL_ASIDE)
                return Failed();
            Rename(eD, eDO);
        }
        if (fail == eFAIL_IN) {
            if (hadData)
                Rename(eDO, eD);
            return Failed();
        }
        Rename(eDN, eD);
        if (fail == eFAIL_COMMIT) {
            Rename(eD, eDN);
            if (hadData)
                Rename(eDO, eD);
            return Failed();
        }
        Rename(ePN, eP);
        if (hadData)
            RemoveFolder(eDO);
        m_Note = SJournal();
        Cut();
    }
    void Failed()
    {
        // From the clean-up's first step on.
        const size_t first = cuts.size();
        if (m_Writer == eWRITER_THIS) {
            RemoveFile(ePN);
            RemoveFolder(eDN);
        } else {
            RemoveFolder(eDN);
            RemoveFile(ePN);
        }
        m_Note = SJournal();
        Cut();
        for (size_t k = first; k < cuts.size(); ++k)
            cuts[k].cleanup = true;
    }
};

TEST(ProjectSettlePlan, EveryCutOfEveryWriterSettlesToTheOldOrTheNewWholeProject)
{
    const char* const writers[] = { "this writer", "the writer before the removal mark",
                                    "the writer before the ids in the note", "the writer without note",
                                    "the writer without ids" };
    const char* const starts[] = { "a first save", "over an older project", "over a project without ids",
                                   "over a project file without its data folder",
                                   "over a project file beside another save's data" };
    const char* const fails[] = { "", ", D -> D.old failing", ", D.new -> D failing", ", the commit failing" };
    int runs = 0;
    int cleanups = 0;
    for (int w = eWRITER_THIS; w <= eWRITER_NO_IDS; ++w)
        for (int s = eSTART_FIRST; s <= eSTART_OTHER_DATA; ++s)
            for (int f = eFAIL_NONE; f <= eFAIL_COMMIT; ++f) {
                const CWriterRun run{ EWriter(w), EStart(s), EFail(f) };
                if (!run.applies)
                    continue;
                ++runs;
                const std::vector<SCut>& cuts = run.cuts;
                // The old whole project, if there was one.
                const bool oldWhole = ModelWhole(cuts.front().model, eP, eD);
                for (size_t k = 0; k < cuts.size(); ++k) {
                    SCOPED_TRACE(std::string(writers[w]) + ", " + starts[s] + fails[f] + ", cut " + std::to_string(k) +
                                 ": " + Describe(cuts[k].model, cuts[k].note));
                    const SPlan plan = Plan(cuts[k].model.State(), cuts[k].note);
                    const SModel after = After(cuts[k].model, plan);
                    const char content = after.item[eP].present ? after.item[eP].content : 0;
                    EXPECT_EQ(plan.bWhole, ModelWhole(after, eP, eD));
                    if (plan.bWhole) {
                        EXPECT_TRUE(content == 'n' || (oldWhole && content == 'o'));
                        EXPECT_EQ(after.item[eD].content, content);
                    } else {
                        // Only where nothing whole stood before, and the new
                        // project was not yet whole or its save failed.
                        EXPECT_FALSE(oldWhole);
                        EXPECT_TRUE(k + 1 < cuts.size() || f != eFAIL_NONE);
                    }
                    // A failed save, once its clean-up began, never stands as
                    // saved: the old whole project stands.
                    if (cuts[k].cleanup) {
                        ++cleanups;
                        EXPECT_NE(content, 'n');
                        if (oldWhole)
                            EXPECT_EQ(content, 'o');
                    }
                    // Completed once the new pair is whole and the note names
                    // what it replaces.
                    if ((w == eWRITER_THIS || w == eWRITER_BEFORE) && ModelWhole(cuts[k].model, ePN, eDN))
                        EXPECT_EQ(content, 'n');
                    // The cuts of the writers with pending marks leave nothing
                    // in the way of the next save. The note of the version
                    // before proves only what its ids name: where a part lost
                    // its mark (or never had one yet), it stays.
                    if (w == eWRITER_THIS || w == eWRITER_BEFORE)
                        EXPECT_FALSE(LeftoverIn(plan.result));
                    if (w == eWRITER_NOTE && (s == eSTART_FIRST || s == eSTART_OLDER || s == eSTART_WITHOUT_IDS))
                        for (const ESlot x : { ePN, eDN, eDO }) {
                            const SItem& left = after.item[x];
                            EXPECT_TRUE(!left.present || (x != ePN && left.id.isEmpty() && !left.bare))
                                << "left at slot " << x;
                        }
                    EXPECT_TRUE(Plan(plan.result, LeftoverIn(plan.result) ? cuts[k].note : SJournal()).steps.empty());
                }
            }
    EXPECT_EQ(runs, 5 * 5 * 4 - 5 * 2);
    EXPECT_GT(cleanups, 0);
}

TEST(ProjectSettlePlan, TheNoteReadsAsWrittenAndTheVersionBeforeAsLegacy)
{
    const SJournal j =
        ReadJournal(JournalNote(c_N, SWas::Marked(c_X), SWas::Unmarked()));
    ASSERT_TRUE(j.bPresent);
    EXPECT_FALSE(j.bLegacy);
    EXPECT_EQ(j.strNew, c_N);
    EXPECT_EQ(j.oldData.kind, SWas::eMARKED);
    EXPECT_EQ(j.oldData.id, c_X);
    EXPECT_EQ(j.oldIni.kind, SWas::eUNMARKED);
    const SJournal none = ReadJournal(JournalNote(c_N, SWas::None(), SWas::None()));
    ASSERT_TRUE(none.bPresent);
    EXPECT_EQ(none.oldData.kind, SWas::eNONE);
    EXPECT_EQ(none.oldIni.kind, SWas::eNONE);

    const QByteArray before = "tarvo project save\nnew " + c_N.toLatin1() + "\nold -\n";
    const SJournal legacy = ReadJournal(before);
    ASSERT_TRUE(legacy.bPresent);
    EXPECT_TRUE(legacy.bLegacy);
    EXPECT_EQ(legacy.oldData.kind, SWas::eUNMARKED);
    // Cut short in its writing, or holding anything else: no note.
    for (const QByteArray& text : { QByteArray("tarvo project save\nnew 0123"),
                                    "tarvo project save\nnew " + c_N.toLatin1() + "\nold zz\nini -\n",
                                    "tarvo project save\nnew " + c_N.toLatin1() + "\nold " + c_X.toLatin1() +
                                        "\nini nothing\n",
                                    QByteArray("my own notes\n") })
        EXPECT_FALSE(ReadJournal(text).bPresent) << text.toStdString();
}

} // namespace settle_plan_test
