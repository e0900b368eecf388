// The preset combination window on a presets dock built from real preset
// files: the offered presets, the combined file written on every selection,
// the files left behind after closing and after confirming, and the refusal
// when nothing can be combined.

#include "tests/gui/docks/presets_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_preset_combine_window.h"
#include "gui/widgets/gui_combobox.h"
#include "model/postprocessing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>
#include <QSettings>

#include <QImage>

#include <memory>

// Q_INIT_RESOURCE must be used at global namespace scope.
static void InitCombineIconTheme()
{
    // The macro declares an external init function, so inside a namespace it would refer to a
    // namespaced symbol that does not exist.
    Q_INIT_RESOURCE(silk);
}

namespace {

// Holds one combination window per test, built on the dock of the base fixture and created on the
// first ShowCombine().
class PresetCombineWindow : public TestSupport::CPresetsDockTest
{
protected:
    // The window was built with a pointer to the dock, so it is destroyed before the base class
    // tears its own state down.
    void TearDown() override
    {
        m_pCombine.reset();
        CPresetsDockTest::TearDown();
    }
    // Writes a small preset with one operator group per kernel, in list order, and returns the
    // path. An empty kernel list gives a preset without operators.
    static QString WriteCombinePreset(const QString& path, const QString& name, const QString& category,
                                      const QStringList& kernels, uint32_t stamp = 5)
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("TimeStamp"), stamp);
        s.setValue(QStringLiteral("DisplayName"), name);
        s.setValue(QStringLiteral("Category"), category);
        s.setValue(QStringLiteral("SearchTag"), QStringLiteral("Etikett"));
        for (int i = 0; i < kernels.size(); ++i) {
            // Six digits, zero-padded: the second kernel (i = 1) goes to the group
            // "Operator_000001".
            s.beginGroup(QString::asprintf("Operator_%06i", i));
            s.setValue(QStringLiteral("Kernel"), kernels[i]);
            s.setValue(QStringLiteral("bActive"), true);
            s.endGroup();
        }
        // QSettings may hold writes back until its destructor; syncing here puts the file on disk
        // first, so that status() covers the write as well.
        s.sync();
        EXPECT_EQ(s.status(), QSettings::NoError);
        return path;
    }
    // Reads the file back through the program's own loader, so a comparison checks both that the
    // file loads and the order of its operators.
    static QStringList CombinedKernels(const QString& path)
    {
        CPostProcessing p;
        p.SetFileName(path);
        p.Load();
        QStringList kernels;
        for (const SPostProcessingOperator& op : p.m_vecOperators)
            kernels << op.strKernel;
        return kernels;
    }
    // Creates the window once and only shows it again afterwards, so a reference from an earlier
    // call stays valid until TearDown().
    HDRPresetCombineWindow& ShowCombine()
    {
        if (!m_pCombine)
            m_pCombine = std::make_unique<HDRPresetCombineWindow>(nullptr, &dock());
        m_pCombine->show();
        return *m_pCombine;
    }
    QString TempA() const { return UserFolder() + QStringLiteral("_tempA.ini"); }
    QString TempB() const { return UserFolder() + QStringLiteral("_tempB.ini"); }
    QStringList CombineUserFiles() const
    {
        return QDir(UserFolder()).entryList(QDir::Files, QDir::Name);
    }
    std::unique_ptr<HDRPresetCombineWindow> m_pCombine;
};

// With a single preset both boxes can only select that one, so the two kernels One, Two come out
// as One, Two, One, Two.
TEST_F(PresetCombineWindow, APresetWithItselfGivesItsOperatorsTwiceAndClosingLeavesNoFile)
{
    WriteCombinePreset(SystemFolder() + QStringLiteral("tarvopp_v3_x.ini"), QStringLiteral("X"),
                       QStringLiteral("natural"), {QStringLiteral("MP_calcPixelOne"), QStringLiteral("MP_calcPixelTwo")});
    MakeDock();
    HDRPresetCombineWindow& w = ShowCombine();
    EXPECT_EQ(w.m_pComboA->count(), 1);
    EXPECT_EQ(w.m_pComboB->count(), 1);
    EXPECT_EQ(w.m_pComboA->itemText(0), tile(0)->title());
    EXPECT_TRUE(w.m_pConfirmButton->isEnabled());
    const QString result = w.resultFilePath();
    // The user folder holds no preset yet, so numbering starts at 0.
    EXPECT_EQ(result, UserFolder() + QStringLiteral("tarvopp_vu_000000.ini"));
    ASSERT_TRUE(QFileInfo::exists(result));
    // Both intermediate files stay on disk while the window is open; closing has to remove them
    // together with the result.
    EXPECT_TRUE(QFileInfo::exists(TempA()));
    EXPECT_TRUE(QFileInfo::exists(TempB()));
    EXPECT_EQ(CombinedKernels(result),
              (QStringList{QStringLiteral("MP_calcPixelOne"), QStringLiteral("MP_calcPixelTwo"),
                           QStringLiteral("MP_calcPixelOne"), QStringLiteral("MP_calcPixelTwo")}));
    EXPECT_EQ(w.m_pPresetResult->m_pPostProcessing->GetDisplayName(), QStringLiteral("X + X"));
    EXPECT_FALSE(w.m_pPresetResult->m_bLoadFailed);
    EXPECT_FALSE(w.m_pPresetResult->m_pCopyButton->isVisible());

    w.close();   // the window's close button
    EXPECT_FALSE(w.isConfirmed());
    EXPECT_FALSE(QFileInfo::exists(result));
    EXPECT_FALSE(QFileInfo::exists(TempA()));
    EXPECT_FALSE(QFileInfo::exists(TempB()));
    EXPECT_TRUE(CombineUserFiles().isEmpty()) << CombineUserFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dock().presetCount(), 1);
}

TEST_F(PresetCombineWindow, ConfirmingWritesTheCombinationAsANewUserPreset)
{
    WriteCombinePreset(SystemFolder() + QStringLiteral("tarvopp_v3_a.ini"), QStringLiteral("Alpha"),
                       QStringLiteral("natural"), {QStringLiteral("MP_calcPixelA1"), QStringLiteral("MP_calcPixelA2")});
    WriteCombinePreset(SystemFolder() + QStringLiteral("tarvopp_v3_b.ini"), QStringLiteral("Beta"),
                       QStringLiteral("color"), {QStringLiteral("MP_calcPixelB1")});
    WriteCombinePreset(UserFolder() + QStringLiteral("tarvopp_vu_000003.ini"), QStringLiteral("Eigen"),
                       QStringLiteral("user"), {QStringLiteral("MP_calcPixelU")});
    MakeDock();
    // a changed, unsaved preset A enters the combination as it is in memory
    CPostProcessing* alpha = tile(0)->m_pPostProcessing;
    // Copying an existing operator gives a complete one; only its kernel name is then changed. The
    // file on disk keeps two operators while the preset in memory has three.
    alpha->m_vecOperators.push_back(alpha->m_vecOperators.front());
    alpha->m_vecOperators.back().strKernel = QStringLiteral("MP_calcPixelUnsaved");
    // Must happen before the window is shown, since the highlighted tile decides the initial
    // choice in box A.
    tile(1)->setHighlighted(true);   // starts as preset A
    HDRPresetCombineWindow& w = ShowCombine();
    ASSERT_EQ(w.m_pComboA->count(), 3);
    EXPECT_EQ(w.m_pComboA->currentIndex(), 1);
    EXPECT_EQ(w.m_pComboB->currentIndex(), 0);
    w.m_pComboA->setCurrentIndex(0);
    w.m_pComboB->setCurrentIndex(1);
    const QString result = w.resultFilePath();
    // The number is one above the highest in use, not the first free one: with only 000003 present
    // the result is 000004, although 000000 is free.
    EXPECT_EQ(result, UserFolder() + QStringLiteral("tarvopp_vu_000004.ini"));
    EXPECT_EQ(w.m_pPresetResult->m_pPostProcessing->GetDisplayName(), QStringLiteral("Alpha + Beta"));

    QString proposed;
    // Empties the record so that the last call checked below can only come from the confirmation.
    calls().clear();
    // Has to be set up before the click, because the name dialog is answered while click() is
    // still running. The handler writes to a local by reference, so that local must outlive it.
    auto log = TestSupport::AnswerPresetModals({[&proposed](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(input, nullptr);
        proposed = input->textValue();
        input->setTextValue(QStringLiteral("Mein Mix"));
        input->accept();
    }});
    w.m_pConfirmButton->click();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_EQ(proposed, QStringLiteral("Alpha + Beta"));
    EXPECT_TRUE(w.isConfirmed());
    EXPECT_FALSE(w.isVisible());

    ASSERT_TRUE(QFileInfo::exists(result));
    EXPECT_FALSE(QFileInfo::exists(TempA()));
    EXPECT_FALSE(QFileInfo::exists(TempB()));
    // Two saved operators of Alpha, its unsaved third, then the one of Beta: A comes completely
    // before B.
    EXPECT_EQ(CombinedKernels(result),
              (QStringList{QStringLiteral("MP_calcPixelA1"), QStringLiteral("MP_calcPixelA2"),
                           QStringLiteral("MP_calcPixelUnsaved"), QStringLiteral("MP_calcPixelB1")}));
    // Read as raw keys, bypassing the loader. The sources had the categories natural and color,
    // the tag "Etikett" and time stamp 5; none of these carries over.
    const QSettings s(result, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Mein Mix"));
    EXPECT_EQ(s.value(QStringLiteral("Category")).toString(), QStringLiteral("user"));
    EXPECT_EQ(s.value(QStringLiteral("SearchTag")).toString(), QString());
    // Compared as text because a missing key would also read as 0 when converted to a number.
    EXPECT_EQ(s.value(QStringLiteral("TimeStamp")).toString(), QStringLiteral("0"));
    // the dock shows and applies it
    ASSERT_EQ(dock().presetCount(), 4);
    EXPECT_EQ(tile(3)->m_pPostProcessing->GetFileName(), result);
    EXPECT_TRUE(tile(3)->m_pPreviewLabel->m_bHighlighted);
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back().tile, tile(3));

    // the next showing is a new run with a new result file
    ShowCombine();
    // The same window object is shown again, so the confirmed state of the previous run must have
    // been reset.
    EXPECT_FALSE(w.isConfirmed());
    EXPECT_EQ(w.resultFilePath(), UserFolder() + QStringLiteral("tarvopp_vu_000005.ini"));
    EXPECT_EQ(w.m_pComboA->count(), 4);
    w.reject();
    // Rejecting removes only the file of the current run, 000005; the preset confirmed earlier,
    // 000004, stays.
    EXPECT_TRUE(QFileInfo::exists(result));
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("tarvopp_vu_000005.ini")));
}

TEST_F(PresetCombineWindow, ACancelledNameKeepsTheWindowOpen)
{
    WriteCombinePreset(SystemFolder() + QStringLiteral("tarvopp_v3_x.ini"), QStringLiteral("X"),
                       QStringLiteral("natural"), {QStringLiteral("MP_calcPixelOne")});
    MakeDock();
    HDRPresetCombineWindow& w = ShowCombine();
    auto log = TestSupport::AnswerPresetModals(
        {[](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }});
    // Returns only after the handler has rejected the name dialog. That ends the naming but not
    // the window, which the cancel button closes below.
    w.confirmClicked();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isConfirmed());
    w.m_pCancelButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(CombineUserFiles().isEmpty());
}

TEST_F(PresetCombineWindow, TheIconThemeHoldsTheWindowIcons)
{
    // Registers the icons first; without it the paths below may not resolve. An image that fails
    // to load has size 0x0, so the size check also catches a missing icon.
    InitCombineIconTheme();
    for (const char* name : {"PresetCombine", "PresetCombineAdd"})
        EXPECT_EQ(QImage(QStringLiteral(":/icons/silk/16x16/%1.png").arg(QLatin1String(name))).size(), QSize(16, 16))
            << name;
}

TEST_F(PresetCombineWindow, WithNoLoadablePresetTheCombinationIsRefused)
{
    // The explicit length keeps the zero bytes: 10 characters of "[General]\n" plus 3 zeros make
    // 13. Without it the array would end at the first zero.
    WriteBytes(SystemFolder() + QStringLiteral("tarvopp_v3_broken.ini"), QByteArray("[General]\n\0\0\0", 13));
    MakeDock();
    // A preset that fails to load still gets a tile in the dock, but the window offers it in
    // neither box.
    ASSERT_EQ(dock().presetCount(), 1);
    ASSERT_TRUE(tile(0)->m_bLoadFailed);
    HDRPresetCombineWindow& w = ShowCombine();
    EXPECT_EQ(w.m_pComboA->count(), 0);
    EXPECT_EQ(w.m_pComboB->count(), 0);
    EXPECT_FALSE(w.m_pConfirmButton->isEnabled());
    EXPECT_TRUE(w.m_pNothingLabel->isVisible());
    QString message;
    auto log = TestSupport::AnswerPresetModals({TestSupport::ReadPresetMessage(&message)});
    // Called directly because click() does nothing on a disabled button; this reaches the refusal
    // message itself.
    w.confirmClicked();
    EXPECT_EQ(log->iAnswered, 1);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(w.isConfirmed());
    EXPECT_TRUE(w.isVisible());
    // Checked while the window is still open: with nothing to combine, neither a result nor an
    // intermediate file is left in the user folder.
    EXPECT_TRUE(CombineUserFiles().isEmpty()) << CombineUserFiles().join(QLatin1Char(' ')).toStdString();
    w.close();
    EXPECT_EQ(dock().presetCount(), 1);
    EXPECT_TRUE(CombineUserFiles().isEmpty());
}

} // namespace
