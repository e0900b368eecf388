// The settling's plan over every state the five names of a save can hold,
// with no note and with each note: a pair whole under some names before
// stands whole at the project's names after, or nothing is removed; without
// a note nothing is removed; only what the note names goes; settling again
// changes nothing. Then every state a cut save leaves, found by cutting the
// steps of each writer this program has had, settles to its old or its new
// whole project, and for this writer leaves nothing in the way of the next
// save.

#include "gui/shell/project_save_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace settle_plan_test {

using namespace ProjectFiles;

// An entry of the model: its id or mark, its pending mark, and its content
// (what the series' check compares: an INI and a data folder of one content
// pass it). Tokens tell entries apart.
struct SItem
{
    bool present = false;
    QString id;
    QString pending;
    bool bare = false;
    char content = 0;
    int token = -1;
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
        out << (i.id.isEmpty() ? "" : i.id.left(1).toStdString()) << (i.pending.isEmpty() ? "" : "p" + i.pending.left(1).toStdString())
            << (i.bare ? "bare" : "") << '(' << (i.content ? i.content : '0') << ") ";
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

// Whether the plan removed (or replaced) an item the note does not name.
bool NamedByNote(const SItem& i, bool ini, const SJournal& j)
{
    if (ini)
        return i.id == j.strNew || (j.oldIni.kind == SWas::eMARKED && i.id == j.oldIni.id) ||
               (j.oldIni.kind == SWas::eUNMARKED && i.id.isEmpty()) ||
               (j.bLegacy && j.oldData.kind == SWas::eMARKED && i.id == j.oldData.id) || j.bLegacy;
    // A folder holding nothing but a pending mark holds nothing to lose.
    if (i.id == j.strNew || i.pending == j.strNew || i.bare)
        return true;
    if (j.oldData.kind == SWas::eMARKED && i.id == j.oldData.id)
        return true;
    return i.id.isEmpty() && i.pending.isEmpty() && (j.oldData.kind == SWas::eUNMARKED || j.bLegacy);
}

bool AnyWhole(const SState& s)
{
    for (const ESlot i : { eP, ePN })
        for (const ESlot d : { eD, eDN, eDO })
            if (Whole(s, i, d))
                return true;
    return false;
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
    const SModel after = After(m, plan);
    std::set<int> kept;
    for (const SItem& i : after.item)
        if (i.present)
            kept.insert(i.token);
    bool removed = false;
    bool named = true;
    for (int k = 0; k < eSLOTS; ++k) {
        const SItem& i = m.item[k];
        if (!i.present || kept.count(i.token))
            continue;
        removed = true;
        named = named && j.bPresent && NamedByNote(i, k == eP || k == ePN, j);
    }
    const bool whole = Whole(plan.result, eP, eD);
    EXPECT_EQ(whole, plan.bWhole);
    // A pair whole before loses a half only where its project file was the
    // one a completed save replaced, or where a half of it stands whole.
    std::set<int> replaced;
    SState replay = state;
    for (const SStep& step : plan.steps) {
        if (step.kind == SStep::eREPLACE)
            replaced.insert(replay.slot[step.to].iToken);
        Apply(&replay, step);
    }
    bool pairsKept = true;
    for (const ESlot i : { eP, ePN })
        for (const ESlot d : { eD, eDN, eDO })
            if (Whole(state, i, d) && !replaced.count(m.item[i].token) &&
                !(whole && (after.item[eP].token == m.item[i].token || after.item[eD].token == m.item[d].token)) &&
                (!kept.count(m.item[i].token) || !kept.count(m.item[d].token)))
                pairsKept = false;
    const SJournal again = LeftoverIn(plan.result) ? j : SJournal();
    const SPlan second = Plan(plan.result, again);
    const bool ok = (j.bPresent || !removed) && (!removed || !AnyWhole(state) || whole) && named && pairsKept &&
                    second.steps.empty();
    if (!ok && ++*failures <= 20)
        ADD_FAILURE() << Describe(m, j) << "\n  settled to " << Describe(after, j) << (removed ? " (removed)" : "")
                      << (named ? "" : " (removed what the note does not name)")
                      << (pairsKept ? "" : " (a whole pair lost a half)")
                      << (second.steps.empty() ? "" : " (settling again changes it)");
}

TEST(ProjectSettlePlan, EveryStateOfTheFiveNamesWithEveryNote)
{
    // INIs: none, ids a b c, none with a content the check passes with one data folder.
    std::vector<SItem> inis(5);
    inis[1] = { true, c_A, {}, false, 'a' };
    inis[2] = { true, c_B, {}, false, 'b' };
    inis[3] = { true, c_C, {}, false, 'c' };
    inis[4] = { true, {}, {}, false, 'l' };
    // Data: none, marked a b c, a's without mark, without mark passing and
    // failing the check with the INI without id, still being written by
    // a's save and by b's, and one holding nothing but its pending mark.
    std::vector<SItem> datas(10);
    datas[1] = { true, c_A, {}, false, 'a' };
    datas[2] = { true, c_B, {}, false, 'b' };
    datas[3] = { true, c_C, {}, false, 'c' };
    datas[4] = { true, {}, {}, false, 'a' };
    datas[5] = { true, {}, {}, false, 'l' };
    datas[6] = { true, {}, {}, false, 'x' };
    datas[7] = { true, {}, c_A, false, 'p' };
    datas[8] = { true, {}, c_B, false, 'q' };
    datas[9] = { true, {}, {}, true, 0 };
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

// One writer's save as steps on the model; the note is part of the state.
struct SCut
{
    SModel model;
    SJournal note;
};

enum EWriter
{
    eWRITER_THIS,     // pending mark, a note naming the data and the project file replaced
    eWRITER_NOTE,     // the version before: a note naming the data replaced, the mark written last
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

// Every state a save of writer over start leaves when it is cut after each
// of its steps (the first: before any).
std::vector<SCut> Cuts(EWriter writer, EStart start)
{
    const bool ids = writer != eWRITER_NO_IDS;
    SModel m;
    int token = 0;
    const auto item = [&](const QString& id, char content) {
        SItem i{ true, id, {}, false, content, token++ };
        return i;
    };
    switch (start) {
    case eSTART_FIRST:
        break;
    case eSTART_OLDER:
        m.item[eP] = item(ids ? c_X : QString(), 'o');
        m.item[eD] = item(ids ? c_X : QString(), 'o');
        break;
    case eSTART_WITHOUT_IDS:
        m.item[eP] = item({}, 'o');
        m.item[eD] = item({}, 'o');
        break;
    case eSTART_NO_DATA:
        m.item[eP] = item(ids ? c_X : QString(), 'o');
        break;
    case eSTART_OTHER_DATA:
        m.item[eP] = item(ids ? c_X : QString(), 'o');
        m.item[eD] = item(ids ? c_B : QString(), 'b');
        break;
    }
    const QString newId = ids ? c_N : QString();
    std::vector<SCut> cuts;
    SJournal note;
    const auto cut = [&] { cuts.push_back({ m, note }); };
    const auto was = [&](ESlot s) {
        const SItem& i = m.item[s];
        return i.present ? SWas::Of(i.id) : SWas::None();
    };
    cut();
    if (writer == eWRITER_THIS)
        note = Note(c_N, was(eD), was(eP));
    else if (writer == eWRITER_NOTE)
        note = LegacyNote(c_N, SWas::Of(m.item[eD].present ? m.item[eD].id : QString()));
    if (note.bPresent)
        cut();
    // The new data folder: made, its pending mark, its files one by one.
    SItem data = item({}, 0);
    data.bare = true;
    m.item[eDN] = data;
    cut();
    if (writer == eWRITER_THIS) {
        m.item[eDN].pending = c_N;
        cut();
    }
    m.item[eDN].bare = false;
    m.item[eDN].content = 'p';
    cut();
    // Its INI moved out, then the mark (the writers without ids are whole
    // with their last file).
    m.item[ePN] = item(newId, 'n');
    cut();
    m.item[eDN].content = 'n';
    if (ids) {
        m.item[eDN].id = c_N;
        m.item[eDN].pending.clear();
    }
    cut();
    const bool hadData = m.item[eD].present;
    if (hadData) {
        m.item[eDO] = m.item[eD];
        m.item[eD] = SItem();
        cut();
    }
    m.item[eD] = m.item[eDN];
    m.item[eDN] = SItem();
    cut();
    m.item[eP] = m.item[ePN];
    m.item[ePN] = SItem();
    cut();
    if (hadData) {
        // The old data's files go; this writer takes its mark last, the
        // ones before among the others.
        m.item[eDO].content = 'r';
        cut();
        m.item[eDO].id.clear();
        if (writer == eWRITER_THIS) {
            // Its marks gone last: an empty folder.
            m.item[eDO].bare = true;
            m.item[eDO].content = 0;
        }
        cut();
        m.item[eDO] = SItem();
        cut();
    }
    note = SJournal();
    cut();
    return cuts;
}

TEST(ProjectSettlePlan, EveryCutOfEveryWriterSettlesToTheOldOrTheNewWholeProject)
{
    const char* const writers[] = { "this writer", "the writer before the ids in the note", "the writer without note",
                                    "the writer without ids" };
    const char* const starts[] = { "a first save", "over an older project", "over a project without ids",
                                   "over a project file without its data folder",
                                   "over a project file beside another save's data" };
    for (int w = eWRITER_THIS; w <= eWRITER_NO_IDS; ++w)
        for (int s = eSTART_FIRST; s <= eSTART_OTHER_DATA; ++s) {
            const std::vector<SCut> cuts = Cuts(EWriter(w), EStart(s));
            // The old whole project, if there was one.
            const SModel& first = cuts.front().model;
            const bool oldWhole = Whole(first.State(), eP, eD);
            for (size_t k = 0; k < cuts.size(); ++k) {
                SCOPED_TRACE(std::string(writers[w]) + ", " + starts[s] + ", cut " + std::to_string(k) + ": " +
                             Describe(cuts[k].model, cuts[k].note));
                const SPlan plan = Plan(cuts[k].model.State(), cuts[k].note);
                const SModel after = After(cuts[k].model, plan);
                const char content = after.item[eP].present ? after.item[eP].content : 0;
                if (plan.bWhole) {
                    EXPECT_TRUE(content == 'n' || (oldWhole && content == 'o'));
                    EXPECT_EQ(after.item[eD].content, content);
                } else {
                    // Only where nothing whole stood before, and the new
                    // project was not yet whole.
                    EXPECT_FALSE(oldWhole);
                    EXPECT_TRUE(k + 1 < cuts.size());
                }
                // Completed once the new pair is whole and this writer's
                // note names what it replaces.
                if (w == eWRITER_THIS && Whole(cuts[k].model.State(), ePN, eDN))
                    EXPECT_EQ(content, 'n');
                // This writer's cut leaves nothing in the way of the next
                // save, nor does the one before where its note names what
                // the save replaces.
                if (w == eWRITER_THIS ||
                    (w == eWRITER_NOTE && (s == eSTART_FIRST || s == eSTART_OLDER || s == eSTART_WITHOUT_IDS)))
                    EXPECT_FALSE(LeftoverIn(plan.result));
                EXPECT_TRUE(Plan(plan.result, LeftoverIn(plan.result) ? cuts[k].note : SJournal()).steps.empty());
            }
        }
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
