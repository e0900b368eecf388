// Fusion profiles of the operator dock inside the real main window: the file
// format and its version test, the reader's defaults and guards, the profile
// list with save, delete, import and export driven through the real dialogs,
// and the dock's part of a project. The post-processing dock's profile list
// is a plain combo box filled the way that dock fills its copy.

#include "gui/docks/hdr_operator_dock.h"

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/raw/hdr_raw_development_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/hdr_slider.h"
#include "gui/windows/hdr_options_window.h"
#include "model/project.h"
#include "tests/gui/shell/mainwindow_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using TestSupport::CSharedMainWindowSuite;

namespace {

using Controls = QMap<QString, QVariant>;

// Works on one main window shared by the suite, so each test begins with an empty profile folder,
// freshly filled lists and reset operators. SetState, Snapshot and ExpectSame belong together for
// round trips: set a known state, record it, disturb it, load, compare. The Answer helpers queue a
// reply and must be called before the click that opens the dialog, as the dialog blocks until it
// is answered. The mirror stands beside the dock's list and has to follow its selection.
class OperatorDockProfiles : public CSharedMainWindowSuite
{
protected:
    void SetUp() override
    {
        // The folder is emptied before the lists are filled below, so no profile of an earlier
        // test appears in them.
        QDir(HDROperatorDockWidget::fusionProfileFolder()).removeRecursively();
        m_pMirror = std::make_unique<QComboBox>();
        QComboBox* mirror = m_pMirror.get();
        // The first callback hands out the combo box, the second fills it again. Both hold a plain
        // pointer to a widget the fixture owns, which is why TearDown has to take them back.
        HDROperatorDockWidget::setProfileListMirror(
            {[mirror] { return mirror; },
             [this, mirror] {
                 // Counts just the refills the dock asks for. Refill() writes to the mirror
                 // directly and leaves the counter alone.
                 ++m_iMirrorRefills;
                 mirror->clear();
                 mirror->addItem(QStringLiteral("Profil auswählen"));
                 mirror->insertSeparator(1);
                 // Rows 0 and 1 are the placeholder and the separator; the profiles start at row
                 // 2, and the same row means the same profile in both lists.
                 for (int i = 2; i < dock().m_pFusionProfileComboBox->count(); ++i)
                     mirror->addItem(dock().m_pFusionProfileComboBox->itemText(i));
             }});
        // With this option on, deleting a profile opens a question, and a test without a prepared
        // answer would wait for it.
        w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        m_Events.clear();
        HDRMainWindow::setUsageEventSink([this](const QString& key) { m_Events << key; });
        Refill();
        dock().resetOperators();
    }
    void TearDown() override
    {
        // The sink and the mirror callbacks refer to this fixture object, which ends with the
        // test, while the window lives on. A later event or refill would otherwise reach a
        // destroyed object.
        HDRMainWindow::setUsageEventSink(nullptr);
        HDROperatorDockWidget::setProfileListMirror({});
        QDir(HDROperatorDockWidget::fusionProfileFolder()).removeRecursively();
        // Comes after the folder is removed, so that the list no longer names the deleted files.
        dock().updateFusionProfileComboBox();
    }
    HDROperatorDockWidget& dock() { return *w().m_pHDROperatorDock; }
    QComboBox& mirror() { return *m_pMirror; }
    void Refill()
    {
        // The dock's list is rebuilt from the folder first, since the mirror copies its rows.
        // Adding the first entry to a cleared combo box makes row 0 current, so the mirror ends on
        // the placeholder.
        dock().updateFusionProfileComboBox();
        m_pMirror->clear();
        m_pMirror->addItem(QStringLiteral("Profil auswählen"));
        m_pMirror->insertSeparator(1);
        for (int i = 2; i < dock().m_pFusionProfileComboBox->count(); ++i)
            m_pMirror->addItem(dock().m_pFusionProfileComboBox->itemText(i));
    }
    QString folder() const { return HDROperatorDockWidget::fusionProfileFolder(); }
    QStringList ProfileNames()
    {
        // Starts behind the placeholder and the separator, so an empty folder gives an empty list.
        QStringList names;
        for (int i = 2; i < dock().m_pFusionProfileComboBox->count(); ++i)
            names << dock().m_pFusionProfileComboBox->itemText(i);
        return names;
    }
    static void WriteIni(const QString& path, const QMap<QString, QVariant>& keys)
    {
        QSettings settings(path, QSettings::IniFormat);
        // Cleared first, because a test may write the same path several times and must then find
        // just the keys of the last call. The file is written when the QSettings object is
        // destroyed, so it is complete once the function returns.
        settings.clear();
        for (auto it = keys.begin(); it != keys.end(); ++it)
            settings.setValue(it.key(), it.value());
    }

    // Every control the profile table covers, read from the controls themselves.
    Controls Snapshot()
    {
        // Sliders are recorded by their integer position, which can be compared exactly and shows
        // a profile that comes back one step off. Parameter slots without a slider are null and
        // leave no entry, so the set of keys also describes which sliders exist.
        HDROperatorDockWidget& d = dock();
        Controls c;
        c[QStringLiteral("Preset")] = d.m_pHDRPresetComboBox->currentIndex();
        c[QStringLiteral("Operator")] = d.m_pOperatorListWidget->currentRow();
        for (unsigned row = 0; row < d.m_iOperatorCount; ++row)
            for (int slot = 0; slot < HDROperatorDockWidget::c_iSlots; ++slot)
                if (const HDRSlider* s = d.m_ppParameterSliders[row][slot])
                    c[QStringLiteral("P%1/%2").arg(row).arg(slot)] = s->innerSlider()->value();
        const std::pair<const char*, HDRSlider*> sliders[] = {
            {"Sigmoid", d.m_pSigmoidSlider},
            {"DepthSmooth", d.m_pDepthMapSmoothSlider},
            {"DepthErode", d.m_pDepthMapErodeSlider},
            {"Blend", d.m_pDeGhostBlendSlider},
            {"Sharpness", d.m_pDeGhostSlider},
            {"GradientSize", d.m_pDeGhostGradientSlider},
            {"GradientMinimum", d.m_pDeGhostGradientMinimumSlider}};
        for (const auto& [name, s] : sliders)
            c[QLatin1String(name)] = s->innerSlider()->value();
        const std::pair<const char*, QAbstractButton*> buttons[] = {
            {"DepthInverted", d.m_pDepthMapInvertButton}, {"BWMode", d.m_pBWCheckBox},
            {"Sum1", d.m_pHDRFusionSumButton1},           {"Sum2", d.m_pHDRFusionSumButton2},
            {"Sum3", d.m_pHDRFusionSumButton3},           {"Sharpen", d.m_pHDRFusionSumButtonSharpen},
            {"Local", d.m_pDeGhostLocalCheckBox},         {"Panorama", d.m_pDeGhostPanoramaCheckBox},
            {"G1", d.m_pDeGhostGradientButton1},          {"G2", d.m_pDeGhostGradientButton2},
            {"G3", d.m_pDeGhostGradientButton3},          {"G4", d.m_pDeGhostGradientButton4},
            {"G5", d.m_pDeGhostGradientButton5},          {"G6", d.m_pDeGhostGradientButton6},
            {"G7", d.m_pDeGhostGradientButton7},          {"G8", d.m_pDeGhostGradientButton8}};
        for (const auto& [name, b] : buttons)
            c[QLatin1String(name)] = b->isChecked();
        // QGroupBox is no QAbstractButton, so the group can't stand in the table above.
        c[QStringLiteral("DeGhost")] = d.m_pDeGhostGroupBox->isChecked();
        c[QStringLiteral("LocalMethod")] = d.m_pDeGhostLocalComboBox->currentIndex();
        c[QStringLiteral("GradientList")] = d.m_pDeGhostGradientComboBox->currentIndex();
        return c;
    }
    // A state unlike the start state (variant 0) or unlike both (variant 1).
    void SetState(int variant)
    {
        HDROperatorDockWidget& d = dock();
        // This blocks the signals the dock itself emits, such as operatorUpdated; the controls
        // inside it still signal, which is why the lists below are set silently one by one.
        const bool blocked = d.blockSignals(true);
        // t moves on from slider to slider, so neighbours get different positions and a mix-up of
        // two keys shows. Variant 1 gives 0.83, 0.861, 0.892, 0.923 and then, being above 0.9,
        // starts again at 0.05.
        float t = variant ? 0.83f : 0.17f;
        for (unsigned row = 0; row < d.m_iOperatorCount; ++row)
            for (int slot = 0; slot < HDROperatorDockWidget::c_iSlots; ++slot)
                if (HDRSlider* s = d.m_ppParameterSliders[row][slot]) {
                    s->setValueRel(t);
                    t = t > 0.9f ? 0.05f : t + 0.031f;
                }
        d.m_pOperatorListWidget->setCurrentRow(variant ? 7 : 3);
        // Set without a signal: a preset that is really chosen selects its own operator row and
        // would undo the row set just before.
        GUI::SetCurrentIndex(d.m_pHDRPresetComboBox, 0, true);
        for (HDRSlider* s : {d.m_pSigmoidSlider, d.m_pDepthMapSmoothSlider, d.m_pDepthMapErodeSlider,
                             d.m_pDeGhostBlendSlider, d.m_pDeGhostSlider, d.m_pDeGhostGradientSlider,
                             d.m_pDeGhostGradientMinimumSlider}) {
            s->setValueRel(t);
            t = t > 0.9f ? 0.05f : t + 0.13f;
        }
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 d.m_pDepthMapInvertButton, d.m_pBWCheckBox, d.m_pHDRFusionSumButton1, d.m_pHDRFusionSumButton2,
                 d.m_pHDRFusionSumButton3, d.m_pHDRFusionSumButtonSharpen, d.m_pDeGhostLocalCheckBox,
                 d.m_pDeGhostPanoramaCheckBox, d.m_pDeGhostGradientButton1, d.m_pDeGhostGradientButton2,
                 d.m_pDeGhostGradientButton3, d.m_pDeGhostGradientButton4, d.m_pDeGhostGradientButton5,
                 d.m_pDeGhostGradientButton6, d.m_pDeGhostGradientButton7, d.m_pDeGhostGradientButton8}) {
            b->setChecked(variant != 0);
        }
        // Set against the others: variant 1 has every button of the list on except this one,
        // variant 0 has this one alone on. A reader that gave all buttons one value would be
        // noticed in both variants.
        d.m_pHDRFusionSumButton2->setChecked(variant == 0);
        d.m_pDeGhostGroupBox->setChecked(variant != 0);
        // The preset list is set silently because its slot would overwrite the gradient buttons
        // and sliders that were just set. Row 25 is the last of its 26 rows, so the upper end of
        // the range is covered too.
        GUI::SetCurrentIndex(d.m_pDeGhostLocalComboBox, variant ? 3 : 0, true);
        GUI::SetCurrentIndex(d.m_pDeGhostGradientComboBox, variant ? 25 : 4, true);
        // Restores the earlier blocking state instead of simply switching it off, so a caller that
        // had blocked the dock keeps its block.
        d.blockSignals(blocked);
    }
    static void ExpectSame(const Controls& expected, const Controls& actual)
    {
        // The key sets are compared first and end the function on a difference, because value()
        // would return an invalid variant for a missing key. After that each differing control is
        // reported by its own name.
        ASSERT_EQ(expected.keys(), actual.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(it.value(), actual.value(it.key())) << it.key().toStdString();
    }
    // Answers the next input dialog with text (accepted or not); returns its proposed text.
    void AnswerName(const QString& text, bool accept, QString* proposed = nullptr)
    {
        // The lambda runs after this function has returned, hence the captures by value. What
        // proposed points to has to live until the dialog has been answered.
        TestSupport::AnswerNextModal([=](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Read before the new text is set, or it would return the test's own text in place of
            // the dock's proposal.
            if (proposed)
                *proposed = dialog->textValue();
            dialog->setTextValue(text);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    }
    // Answers the next file dialog with the files of dir; the message box
    // that may follow is closed and its text kept.
    void AnswerFiles(const QString& dir, const QStringList& names, QString* message = nullptr)
    {
        // Without message no box is expected to follow, and none is answered.
        TestSupport::AnswerNextModal([=](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // A native dialog would not be driven through the QFileDialog widget, so the dock has
            // to open Qt's own.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            // The next answer is queued while the file dialog is still open. The import shows its
            // message right after the dialog is accepted, so there would be no later chance.
            if (message)
                TestSupport::AnswerNextModal([message](QWidget* next) {
                    auto* box = qobject_cast<QMessageBox*>(next);
                    ASSERT_NE(box, nullptr);
                    *message = box->text();
                    box->done(0);
                });
            dialog->setDirectory(dir);
            QString typed;
            // Several names go into the name field in quotes and parted by blanks, as in
            // "good.pfp" "foreign.pfp"; that is the form QFileDialog splits into a selection. A
            // single name is passed as it is.
            for (const QString& n : names)
                typed += QLatin1Char('"') + n + QStringLiteral("\" ");
            dialog->selectFile(names.size() == 1 ? names[0] : typed.trimmed());
            // QFileDialog::accept() is protected, but as a slot it can still be called by its
            // name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }
    void SaveAs(const QString& text)
    {
        // The answer comes first, since click() returns only after the name dialog has closed.
        AnswerName(text, true);
        dock().m_pFusionProfileSaveButton->click();
    }

    // Owned here and destroyed with the fixture; the dock knows it just through the callbacks.
    std::unique_ptr<QComboBox> m_pMirror;
    int m_iMirrorRefills = 0;
    // Usage event keys in the order they arrive; a test clears the list to look at a single
    // action.
    QStringList m_Events;
};

TEST_F(OperatorDockProfiles, VersionTestUsesSixtyFourBitsAndTestsFamilyThenFormatThenVersion)
{
    QTemporaryDir dir;
    struct SCase
    {
        QVariant family, format, major, minor, build;
        int expected;
    };
    const QVariant none;
    // The results: 1 is readable, -1 a wrong or missing family, -2 a wrong or missing format, -3 a
    // version above 6.13.4017. Version parts weigh from left to right: 6.14.0 is newer in spite of
    // its small build, and 6.12.99999 is older in spite of its large one. A file without the three
    // version parts doesn't count as newer.
    const SCase cases[] = {
        {3, 300, 6, 13, 4017, 1},
        {2, 300, 6, 13, 4017, -1},
        {none, 300, 6, 13, 4017, -1},
        {3, 299, 6, 13, 4017, -2},
        {3, none, 6, 13, 4017, -2},
        {3, 300, 6, 14, 0, -3},
        {3, 300, 6, 13, 4018, -3},
        {3, 300, 6, 12, 99999, 1},
        {3, 300, 5, 99, 99999, 1},
        {3, 300, 30, 13, 4017, -3},   // wraps round in 32 bits
        {3, 300, 43, 0, 0, -3},
        {3, 300, none, none, none, 1},
    };
    int k = 0;
    for (const SCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("v%1.pfp").arg(k++));
        QMap<QString, QVariant> keys;
        const std::pair<const char*, QVariant> values[] = {{"VersionFamily", c.family}, {"VersionVersion", c.format},
                                                           {"VersionMajor", c.major},   {"VersionMinor", c.minor},
                                                           {"VersionBuild", c.build}};
        for (const auto& [key, value] : values)
            if (value.isValid())
                keys[QLatin1String(key)] = value;
        WriteIni(path, keys);
        EXPECT_EQ(dock().checkFusionProfileVersion(path), c.expected) << k - 1;
    }
    // A file that doesn't exist has no family key either and so gives the same -1 as a foreign
    // one.
    EXPECT_EQ(dock().checkFusionProfileVersion(dir.filePath(QStringLiteral("missing.pfp"))), -1);
    // a pipe, a folder or a device in a profile's place: refused at once,
    // reading it changes nothing
    const QString pipe = dir.filePath(QStringLiteral("pipe.pfp"));
    // Opening a pipe for reading waits for a writer, and /dev/zero has no end, so the kind of file
    // has to be known before anything is read. The last one is a link, so what counts is its
    // target. The reader answers a refusal with the row that is already selected.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pfp")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.pfp"))));
    for (const char* name : {"pipe.pfp", "folder.pfp", "zero.pfp"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(dock().checkFusionProfileVersion(path), -4);
        const int row = dock().m_pOperatorListWidget->currentRow();
        EXPECT_EQ(dock().readFusionProfile(path), row);
        EXPECT_LT(clock.elapsed(), 5000);
    }
    // Ties writer and test together: a raised format or family in the writer alone would make the
    // dock refuse its own profiles.
    dock().writeFusionProfile(dir.filePath(QStringLiteral("written.pfp")));
    EXPECT_EQ(dock().checkFusionProfileVersion(dir.filePath(QStringLiteral("written.pfp"))), 1);
}

TEST_F(OperatorDockProfiles, ProfileRoundTripsEveryControlAndTheReaderResetsScenarioAndFusionMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.pfp"));
    SetState(1);
    // Taken from the controls after SetState, so positions already rounded by the sliders are what
    // the profile has to bring back.
    const Controls saved = Snapshot();
    dock().writeFusionProfile(path);
    {
        const QSettings file(path, QSettings::IniFormat);
        // Parameter keys are counted apart because their number depends on the sliders that exist;
        // only the remaining keys have a fixed count.
        int parameters = 0;
        for (const QString& key : file.allKeys())
            parameters += key.contains(QStringLiteral("/Parameter"));
        EXPECT_EQ(file.allKeys().size() - parameters, 33);   // the table's keys 1-7 and 9-34
        EXPECT_EQ(file.value(QStringLiteral("OperatorDock/Operator")).toInt(), 7);
        // Row and slot are written with four digits each; another width would leave parameters of
        // existing files unread.
        EXPECT_TRUE(file.contains(QStringLiteral("OperatorDock/Operator0003/Parameter0000")));
        EXPECT_EQ(file.value(QStringLiteral("OperatorDock/m_pDeGhostGradientComboBox")).toInt(), 25);
    }
    SetState(0);
    // The profile doesn't hold these two. They are moved off row 0 so that the reset by the reader
    // shows, and the mode buttons are brought in line with the list first, so that the reader has
    // to update them as well.
    dock().m_pHDRMetricComboBox->setCurrentIndex(3);
    dock().m_pHDRFusionComboBox->setCurrentIndex(1);
    dock().updateHdrModeButtons();
    QSignalSpy updated(&dock(), &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(&dock(), &HDROperatorDockWidget::operatorUpdatedForced);
    HDRRAWDevelopmentWindow* raw = w().m_pRAWDevelopmentWindow.get();
    // Reading changes many de-ghosting controls, but the RAW window is to be updated once, after
    // all of them are set.
    const int copies = raw->deGhostSyncCount();
    EXPECT_EQ(dock().readFusionProfile(path), 7);
    ExpectSame(saved, Snapshot());
    // The reader stays silent and returns the row; starting the computation is left to the caller.
    // Choosing a profile in the list emits operatorUpdatedForced once for that reason.
    EXPECT_EQ(updated.count() + forced.count(), 0);
    EXPECT_EQ(dock().m_pHDRMetricComboBox->currentIndex(), 0);
    EXPECT_EQ(dock().m_pHDRFusionComboBox->currentIndex(), 0);
    EXPECT_TRUE(dock().m_pHDRMode1Button->isChecked());
    EXPECT_EQ(raw->deGhostSyncCount(), copies + 1);
    EXPECT_TRUE(raw->isDeGhost());
    EXPECT_FLOAT_EQ(raw->getDeGhostGradientSlider(), dock().m_pDeGhostGradientSlider->valueRel());
    // Variant 1 has both the group and the local box on, and the list depends on the two.
    EXPECT_TRUE(dock().m_pDeGhostLocalComboBox->isEnabled());

    // every de-ghosting control and the dock emit again
    for (QWidget* c : std::initializer_list<QWidget*>{&dock(), dock().m_pDeGhostGradientComboBox,
                                                      dock().m_pDeGhostLocalComboBox, dock().m_pDeGhostBlendSlider,
                                                      dock().m_pDeGhostGradientButton8})
        EXPECT_FALSE(c->signalsBlocked());
    QSignalSpy gradient(dock().m_pDeGhostGradientComboBox, &QComboBox::currentIndexChanged);
    // Moves the list silently to a known row, so that the next line is a real change and must
    // arrive as exactly one signal.
    GUI::SetCurrentIndex(dock().m_pDeGhostGradientComboBox, 1, true);
    dock().m_pDeGhostGradientComboBox->setCurrentIndex(0);
    EXPECT_EQ(gradient.count(), 1);
}

TEST_F(OperatorDockProfiles, MissingKeysGiveDefaultsOrKeepTheControlAsTheTableSays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.pfp"));
    // The file carries no version keys and is read all the same: readFusionProfile does not ask
    // for the version, which is tested separately.
    WriteIni(path, {{QStringLiteral("OperatorDock/Operator"), 2}, {QStringLiteral("OperatorDock/Preset"), 1}});
    HDROperatorDockWidget& d = dock();
    // Run with both states, since a single one couldn't tell an unchanged box from a default that
    // happens to be the same.
    for (const bool bw : {false, true}) {
        // Moves the controls away from their defaults before each read, so a default found
        // afterwards was set by the reader.
        SetState(1);
        d.m_pBWCheckBox->setChecked(bw);
        d.readFusionProfile(path);
        EXPECT_EQ(d.m_pBWCheckBox->isChecked(), bw);   // no "BWMode": unchanged
        EXPECT_EQ(d.m_pSigmoidSlider->innerSlider()->value(), d.m_pSigmoidSlider->defaultValue());
        EXPECT_EQ(d.m_pDepthMapSmoothSlider->innerSlider()->value(), d.m_pDepthMapSmoothSlider->defaultValue());
        EXPECT_FALSE(d.m_pDepthMapInvertButton->isChecked());
        // no de-ghosting keys: off with the defaults, panorama unchanged
        EXPECT_FALSE(d.m_pDeGhostGroupBox->isChecked());
        EXPECT_TRUE(d.m_pDeGhostLocalCheckBox->isChecked());
        // The local box is on by default, but with the group off the method list stays disabled.
        EXPECT_FALSE(d.m_pDeGhostLocalComboBox->isEnabled());
        EXPECT_EQ(d.m_pDeGhostLocalComboBox->currentIndex(), 2);
        EXPECT_EQ(d.m_pDeGhostGradientComboBox->currentIndex(), 1);
        EXPECT_TRUE(d.m_pDeGhostPanoramaCheckBox->isChecked());
        for (HDRSlider* s : {d.m_pDeGhostBlendSlider, d.m_pDeGhostSlider, d.m_pDeGhostGradientSlider,
                             d.m_pDeGhostGradientMinimumSlider})
            EXPECT_EQ(s->innerSlider()->value(), s->defaultValue());
        EXPECT_FALSE(d.m_pDeGhostGradientButton1->isChecked());
        EXPECT_TRUE(d.m_pHDRFusionSumButton3->isChecked());   // sums without keys stay
        // parameters without keys at their minimum; row and preset as stored
        EXPECT_EQ(d.m_pOperatorListWidget->currentRow(), 0);   // preset 1 selects its own row
        // Parameters without a key go to the lower end, unlike the sliders above, which return to
        // their defaultValue().
        EXPECT_FLOAT_EQ(d.m_ppParameterSliders[2][0]->valueRel(), 0.0f);
    }
}

TEST_F(OperatorDockProfiles, IndicesOutsideTheListsAndNonNumbersChangeNothing)
{
    QTemporaryDir dir;
    HDROperatorDockWidget& d = dock();
    // One index just past the lists, one below zero and one far outside, all used for each of the
    // four lists at once.
    for (const QVariant& bad : {QVariant(99), QVariant(-1), QVariant(100000)}) {
        const QString path = dir.filePath(QStringLiteral("bad.pfp"));
        WriteIni(path, {{QStringLiteral("OperatorDock/Operator"), bad},
                        {QStringLiteral("OperatorDock/Preset"), bad},
                        {QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox"), bad},
                        {QStringLiteral("OperatorDock/m_pDeGhostGradientComboBox"), bad},
                        {QStringLiteral("OperatorDock/Sigmoid"), QStringLiteral("nan")},
                        {QStringLiteral("OperatorDock/m_pDeGhostSlider"), QStringLiteral("x")}});
        SetState(1);
        d.m_pHDRPresetComboBox->setCurrentIndex(5);
        // Read after the preset is chosen, because a preset may select another operator row.
        const int row = d.m_pOperatorListWidget->currentRow();
        EXPECT_EQ(d.readFusionProfile(path), row);
        // QListWidget drops its current item when given a row it doesn't have, so an unchecked
        // index would leave the dock without an operator.
        EXPECT_NE(d.m_pOperatorListWidget->currentItem(), nullptr);
        EXPECT_EQ(d.m_pHDRPresetComboBox->currentIndex(), 5);
        // These two fall back to their defaults, rows 2 and 1, whereas operator and preset keep
        // the row they had. SetState(1) put them on 3 and 25, so the change is visible.
        EXPECT_EQ(d.m_pDeGhostLocalComboBox->currentIndex(), 2);
        EXPECT_EQ(d.m_pDeGhostGradientComboBox->currentIndex(), 1);
        EXPECT_FLOAT_EQ(d.m_pSigmoidSlider->valueRel(), 0.0f);
        EXPECT_FLOAT_EQ(d.m_pDeGhostSlider->valueRel(), 0.0f);
    }
    // a missing file reads as empty: row 0, preset 0, parameters at minimum
    SetState(1);
    // An empty settings object and a file without keys behave alike; the pipe above, in contrast,
    // is refused and leaves the row as it was.
    EXPECT_EQ(d.readFusionProfile(dir.filePath(QStringLiteral("none.pfp"))), 0);
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentIndex(), 0);
    EXPECT_FLOAT_EQ(d.m_ppParameterSliders[1][0]->valueRel(), 0.0f);
}

TEST_F(OperatorDockProfiles, SavingCleansTheNameSelectsTheEntryAndReadsNothingBack)
{
    HDROperatorDockWidget& d = dock();
    QString proposed;
    // The slash would otherwise make "a" a folder. It and the "ü" each become "_", while blank,
    // "#", brackets and digits stay, which gives "a_b _#(1)".
    AnswerName(QStringLiteral("a/b ü#(1)"), true, &proposed);
    d.m_pHDRMetricComboBox->setCurrentIndex(4);   // a read would reset it
    m_Events.clear();
    d.m_pFusionProfileSaveButton->click();
    EXPECT_EQ(proposed, QStringLiteral("Neues Profil"));
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("a_b _#(1).pfp")));
    EXPECT_EQ(ProfileNames(), QStringList({QStringLiteral("a_b _#(1)")}));
    // The new entry is selected in both lists, on row 2 as the first profile. Selecting it must
    // not run the slot that reads a profile: the metric keeps row 4, and no event for a changed
    // profile is logged.
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 2);
    EXPECT_EQ(mirror().currentIndex(), 2);
    EXPECT_EQ(mirror().itemText(2), QStringLiteral("a_b _#(1)"));
    EXPECT_EQ(d.m_pHDRMetricComboBox->currentIndex(), 4);
    EXPECT_EQ(m_Events, QStringList({QStringLiteral("0308_FusionProfileSaved")}));

    // the chosen profile's name is proposed; outside characters become "_"
    AnswerName(QStringLiteral("äöü"), true, &proposed);
    d.m_pFusionProfileSaveButton->click();
    EXPECT_EQ(proposed, QStringLiteral("a_b _#(1)"));
    // Each of the three letters becomes one "_". The new entry sorts before "a_b _#(1)", so the
    // selection has to follow the name and can't rely on the last row.
    EXPECT_EQ(ProfileNames(), QStringList({QStringLiteral("___"), QStringLiteral("a_b _#(1)")}));
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentText(), QStringLiteral("___"));
    EXPECT_EQ(mirror().currentIndex(), d.m_pFusionProfileComboBox->currentIndex());

    // cancelled or empty: nothing written, no event
    m_Events.clear();
    // Two different ways out: a rejected dialog, and an accepted one with an empty name. Both must
    // leave the two files from above as they are.
    AnswerName(QStringLiteral("cancelled"), false);
    d.m_pFusionProfileSaveButton->click();
    AnswerName(QString(), true);
    d.m_pFusionProfileSaveButton->click();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(m_Events.isEmpty());
    // The window is shared, so the scenario is put back for the tests that follow.
    d.m_pHDRMetricComboBox->setCurrentIndex(0);
}

TEST_F(OperatorDockProfiles, ChoosingAProfileReadsItAndTheListTakesOnlyTheSuffixOff)
{
    HDROperatorDockWidget& d = dock();
    QDir().mkpath(folder());
    SetState(1);
    const Controls wanted = Snapshot();
    // Stripping every ".pfp" would turn this name into "x_old" and read the other file. The two
    // hold different states, so the comparison after choosing shows which file was read.
    d.writeFusionProfile(folder() + QStringLiteral("x.pfp_old.pfp"));
    SetState(0);
    d.writeFusionProfile(folder() + QStringLiteral("x_old.pfp"));
    // The suffix is matched with its case, so this file stays out of the list, and so does the
    // folder created below.
    d.writeFusionProfile(folder() + QStringLiteral("A.PFP"));
    d.writeFusionProfile(folder() + QStringLiteral("back\\slash.pfp"));
    QDir().mkpath(folder() + QStringLiteral("dir.pfp"));
    Refill();
    EXPECT_EQ(ProfileNames(), QStringList({QStringLiteral("back\\slash"), QStringLiteral("x.pfp_old"),
                                           QStringLiteral("x_old")}));
    QSignalSpy forced(&d, &HDROperatorDockWidget::operatorUpdatedForced);
    // Row 3 is the second profile, "x.pfp_old", because the names start at row 2. It holds the
    // state of variant 1, while the controls are at variant 0.
    d.m_pFusionProfileComboBox->setCurrentIndex(3);
    ExpectSame(wanted, Snapshot());
    EXPECT_EQ(forced.count(), 1);
    EXPECT_EQ(mirror().currentIndex(), 3);
    EXPECT_EQ(m_Events, QStringList({QStringLiteral("0311_FusionProfileChanged")}));
    // the project reset's entry goes back to entry 0 with the mirror
    d.resetFusionProfile();
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 0);
    EXPECT_EQ(mirror().currentIndex(), 0);
    EXPECT_EQ(forced.count(), 1);
}

TEST_F(OperatorDockProfiles, ImportReportsBothPartsAndNeverReplacesOrClaimsAFailedCopy)
{
    HDROperatorDockWidget& d = dock();
    QTemporaryDir source;
    d.writeFusionProfile(source.filePath(QStringLiteral("good.pfp")));
    // A file name that is also markup: the message is rich text, so it has to appear there as
    // &lt;b&gt;.
    d.writeFusionProfile(source.filePath(QStringLiteral("<b>.pfp")));
    // Format and version are missing here as well, but the family is tested first and decides the
    // code: -1, not -2.
    WriteIni(source.filePath(QStringLiteral("foreign.pfp")), {{QStringLiteral("VersionFamily"), 2}});
    WriteIni(source.filePath(QStringLiteral("newer.pfp")), {{QStringLiteral("VersionFamily"), 3},
                                                            {QStringLiteral("VersionVersion"), 300},
                                                            {QStringLiteral("VersionMajor"), 7}});
    // Taken before the import, to show that the mirror is refilled once for the whole import and
    // not once for each file.
    const int refills = m_iMirrorRefills;
    QString message;
    d.m_pFusionProfileComboBox->setCurrentIndex(0);
    AnswerFiles(source.path(), {QStringLiteral("good.pfp"), QStringLiteral("foreign.pfp")}, &message);
    // Refusals are also printed; capturing keeps them out of the test output and lets the line be
    // checked.
    testing::internal::CaptureStdout();
    d.m_pFusionProfileImportButton->click();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message, QStringLiteral("<u>Importierte Profile</u><br/>- good.pfp<br/>"
                                      "<br/><u>Nicht importierte Profile</u><br/>- foreign.pfp (Fehlercode: -1)<br/>"));
    EXPECT_NE(out.find("foreign.pfp -> -1"), std::string::npos);
    EXPECT_EQ(ProfileNames(), QStringList({QStringLiteral("good")}));
    // An import doesn't select what it brought in. The mirror's three rows are placeholder,
    // separator and the one new profile.
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 0);
    EXPECT_EQ(mirror().currentIndex(), 0);
    EXPECT_EQ(mirror().count(), 3);
    EXPECT_EQ(m_iMirrorRefills, refills + 1);

    // only foreign files: only the second part, starting with a line break
    AnswerFiles(source.path(), {QStringLiteral("newer.pfp")}, &message);
    testing::internal::CaptureStdout();
    d.m_pFusionProfileImportButton->click();
    testing::internal::GetCapturedStdout();
    // The line break belongs to the heading of the second part, so it is there even if the first
    // part is missing.
    EXPECT_EQ(message, QStringLiteral("<br/><u>Nicht importierte Profile</u><br/>- newer.pfp (Fehlercode: -3)<br/>"));

    // an existing name keeps the old file and is listed as not imported; names are escaped
    QFile::remove(source.filePath(QStringLiteral("good.pfp")));
    // A valid profile under a name that is already taken, with row 9 as its mark: if the import
    // replaced the old file, that row would turn up in the folder.
    WriteIni(source.filePath(QStringLiteral("good.pfp")),
             {{QStringLiteral("VersionFamily"), 3}, {QStringLiteral("VersionVersion"), 300},
              {QStringLiteral("OperatorDock/Operator"), 9}});
    AnswerFiles(source.path(), {QStringLiteral("good.pfp"), QStringLiteral("<b>.pfp")}, &message);
    testing::internal::CaptureStdout();
    d.m_pFusionProfileImportButton->click();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(message.startsWith(QStringLiteral("<u>Importierte Profile</u><br/>- &lt;b&gt;.pfp<br/>")))
        << message.toStdString();
    // The text is compared up to the bracket, leaving the code for a taken name open.
    EXPECT_TRUE(message.contains(QStringLiteral("<br/><u>Nicht importierte Profile</u><br/>- good.pfp (")));
    const QSettings kept(folder() + QStringLiteral("good.pfp"), QSettings::IniFormat);
    EXPECT_NE(kept.value(QStringLiteral("OperatorDock/Operator")).toInt(), 9);
}

TEST_F(OperatorDockProfiles, DeleteAndExportNeedAProfileAndDeleteAsksOnlyWhenTheOptionIsOn)
{
    HDROperatorDockWidget& d = dock();
    QString text;
    // Both lists stand on the placeholder here, so the buttons have nothing to work on and answer
    // with a message.
    for (const auto& [action, expected] :
         {std::pair<std::function<void()>, const char*>{[&] { d.m_pFusionProfileDeleteButton->click(); },
                                                        "Es ist kein Profil zum Löschen aktiviert."},
          std::pair<std::function<void()>, const char*>{[&] { d.m_pFusionProfileExportButton->click(); },
                                                        "Es ist kein Profil zum Export aktiviert."}}) {
        TestSupport::AnswerNextModal([&text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->done(0);
        });
        action();
        EXPECT_EQ(text, QString::fromUtf8(expected));
    }

    // The second name is saved last and therefore selected; the deletion below works on that
    // selection.
    SaveAs(QStringLiteral("one"));
    SaveAs(QStringLiteral("two"));
    ASSERT_EQ(d.m_pFusionProfileComboBox->currentText(), QStringLiteral("two"));
    // export: the dialog adds the suffix; the file holds the current controls
    QTemporaryDir target;
    // Changed after saving, so the row 4 found in the file shows that the export writes the
    // present controls and doesn't copy the stored profile.
    d.m_pOperatorListWidget->setCurrentRow(4);
    AnswerFiles(target.path(), {QStringLiteral("exported")});
    d.m_pFusionProfileExportButton->click();
    const QSettings exported(target.filePath(QStringLiteral("exported.pfp")), QSettings::IniFormat);
    EXPECT_EQ(exported.value(QStringLiteral("OperatorDock/Operator")).toInt(), 4);
    EXPECT_EQ(d.checkFusionProfileVersion(target.filePath(QStringLiteral("exported.pfp"))), 1);

    // the question refused keeps the file; with the option off it goes at once
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    TestSupport::AnswerNextModal([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->done(0);
    });
    d.m_pFusionProfileDeleteButton->click();
    EXPECT_EQ(text, QStringLiteral("Wollen Sie das Profil 'two' löschen?"));
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("two.pfp")));
    w().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    m_Events.clear();
    d.m_pFusionProfileDeleteButton->click();
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("two.pfp")));
    EXPECT_EQ(ProfileNames(), QStringList({QStringLiteral("one")}));
    // With its entry gone, the selection returns to the placeholder in both lists instead of
    // moving to the neighbour "one".
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 0);
    EXPECT_EQ(mirror().currentIndex(), 0);
    EXPECT_EQ(mirror().count(), 3);
    EXPECT_EQ(m_Events, QStringList({QStringLiteral("0309_FusionProfileDeleted")}));
}

TEST_F(OperatorDockProfiles, ProjectKeepsEveryControlAndTheProfileNameWithoutTheVersionStamp)
{
    HDROperatorDockWidget& d = dock();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tarvoProject"));
    SetState(1);
    const Controls saved = Snapshot();
    {
        // The inner blocks matter: each QSettings object writes its file when it is destroyed, so
        // the next one reads what is really on disk.
        QSettings project(path, QSettings::IniFormat);
        ASSERT_TRUE(IProject::SaveAll(&project, dir.path()));
    }
    {
        const QSettings project(path, QSettings::IniFormat);
        // With no profile chosen, the placeholder's text is stored as the name. It leads back to
        // row 0 on loading.
        EXPECT_EQ(project.value(QStringLiteral("OperatorDock/FusionProfileName")).toString(),
                  QStringLiteral("Profil auswählen"));
        EXPECT_FALSE(project.contains(QStringLiteral("VersionMajor")));
        EXPECT_FALSE(project.contains(QStringLiteral("VersionFamily")));
    }
    SetState(0);
    {
        QSettings project(path, QSettings::IniFormat);
        IProject::LoadAll(&project, dir.path());
    }
    ExpectSame(saved, Snapshot());
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 0);

    // a profile name: found again; gone: entry 0 with the project's own settings
    SaveAs(QStringLiteral("kept"));
    // Saving twice leaves "gone" selected, and that name goes into the project. Saving reads
    // nothing back, so the controls are still those of the snapshot.
    SaveAs(QStringLiteral("gone"));
    QSettings project(path, QSettings::IniFormat);
    d.SaveProject(&project, dir.path());
    // Blocked so that leaving the profile isn't taken for a choice by the user; the load must then
    // find the name by itself.
    d.m_pFusionProfileComboBox->blockSignals(true);
    d.m_pFusionProfileComboBox->setCurrentIndex(0);
    d.m_pFusionProfileComboBox->blockSignals(false);
    d.LoadProject(&project, dir.path());
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentText(), QStringLiteral("gone"));
    // The list is refilled after the file is removed, so the stored name has no entry left. The
    // controls are moved to variant 0 first, and the project's own values must bring back the
    // snapshot without the profile.
    QFile::remove(folder() + QStringLiteral("gone.pfp"));
    Refill();
    SetState(0);
    d.LoadProject(&project, dir.path());
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 0);
    ExpectSame(saved, Snapshot());

    // no name key: the list stays; no keys at all: minimum sliders, row 0, preset 0, de-ghosting off
    QSettings empty(dir.filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
    // Selected silently, so the mirror stays on row 0. A load without a name key must leave both
    // lists where they are, here on different rows.
    GUI::SetCurrentIndex(d.m_pFusionProfileComboBox, 2, true);
    SetState(1);
    // Even with no keys at all the RAW window is updated once, since the de-ghosting has been
    // switched off.
    const int copies = w().m_pRAWDevelopmentWindow->deGhostSyncCount();
    d.LoadProject(&empty, dir.path());
    EXPECT_EQ(d.m_pFusionProfileComboBox->currentIndex(), 2);
    EXPECT_EQ(mirror().currentIndex(), 0);
    EXPECT_EQ(d.m_pOperatorListWidget->currentRow(), 0);
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentIndex(), 0);
    EXPECT_FALSE(d.m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(w().m_pRAWDevelopmentWindow->deGhostSyncCount(), copies + 1);
    // Walks over all rows, not just the selected operator, because every slider was moved by
    // SetState(1).
    for (unsigned row = 0; row < d.m_iOperatorCount; ++row)
        for (int slot = 0; slot < HDROperatorDockWidget::c_iSlots; ++slot)
            if (const HDRSlider* s = d.m_ppParameterSliders[row][slot])
                EXPECT_FLOAT_EQ(s->valueRel(), 0.0f);
}

TEST_F(OperatorDockProfiles, ProjectResetEntriesSetTheirControls)
{
    HDROperatorDockWidget& d = dock();
    SetState(1);
    // SetState(1) switches this box on, so it has to go off again for the reset to show an effect.
    d.m_pBWCheckBox->setChecked(false);
    d.resetWeightedBlackWhitePoint();
    EXPECT_TRUE(d.m_pBWCheckBox->isChecked());
    d.ResetPreset();
    // The reset chooses row 2, not row 0, which is where a missing preset key leads when a project
    // is loaded.
    EXPECT_EQ(d.m_pHDRPresetComboBox->currentIndex(), 2);
    d.resetDepthMapControls();
    EXPECT_FALSE(d.m_pDepthMapInvertButton->isChecked());
    // Compared with each slider's own default, so the test holds if a default changes.
    for (HDRSlider* s : {d.m_pDepthMapSmoothSlider, d.m_pDepthMapErodeSlider})
        EXPECT_EQ(s->innerSlider()->value(), s->defaultValue());
}

} // namespace
