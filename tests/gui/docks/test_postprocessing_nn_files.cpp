// The network panel's files: export and import of the current network with
// its training pair, a stored network into a model slot, the import and
// export buttons, and choosing a network from the list.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/nn_test_network.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_store.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_nn_name.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "model/network_file.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using FilesDock = HDRPostProcessingDockWidget;

// Gives each test an empty network, no training pair and a temporary folder. The dock, the window
// and the MP_NN state live outside the fixture object, so whatever a test changes there has to be
// undone in TearDown or it leaks into the next test.
class PostProcessingNNFiles : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    // The base class comes first, because the reset calls below already use the dock it binds.
    void SetUp() override
    {
        CBoundPostProcessingDockTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        m_strLastDialog = window().readLastSetting(QStringLiteral("lastDialogPath"));
        // Marked last, so that nothing the reset above may trigger is counted as an effect of the
        // test body.
        mark();
    }
    // Undoes SetUp and the test body while the dock is still bound, so the base class comes last.
    // The app folder override is cleared before the list is refilled, otherwise the list would
    // still show networks from the temporary folder. Slot 3 is the one the model slot test fills.
    void TearDown() override
    {
        window().writeLastSetting(m_strLastDialog, QStringLiteral("lastDialogPath"), false);
        Helper::SetAppFolderOverride(QString());
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        dock().fillNNComboBox();
        MP_NN_FreeAIBuffer(3);
        CBoundPostProcessingDockTest::TearDown();
    }
    // The dock and preview counters are running totals that are not reset between tests. This
    // stores their present values, and the four helpers below return the growth since then, so
    // call it right before the action to be measured.
    void mark()
    {
        m_iRecomputes = dock().nnRecomputeCount();
        m_iRuns = dock().runRequestCount();
        m_iStops = presets().previewStopCount();
        m_iRefreshes = presets().previewRefreshCount();
    }
    int recomputes() const { return dock().nnRecomputeCount() - m_iRecomputes; }
    int runs() const { return dock().runRequestCount() - m_iRuns; }
    int stops() const { return presets().previewStopCount() - m_iStops; }
    int refreshes() const { return presets().previewRefreshCount() - m_iRefreshes; }
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // A list of no-selection entry, separator and the given entries.
    static void listOf(std::initializer_list<std::pair<const char*, int>> entries)
    {
        GUI::CComboBox* list = dock().m_pNNComboBox;
        // Clearing and filling a combo box changes its current index; with signals blocked the
        // dock does not take that for a choice by the user and load something.
        const QSignalBlocker block(list);
        list->clear();
        list->addItem(QStringLiteral("none"));
        // The separator takes an index of its own, so the first given entry is at index 2. The
        // number stored with an entry tells its folder: 1 for the built-in networks, 0 for the
        // user's database.
        list->insertSeparator(1);
        for (const auto& e : entries)
            list->addItem(QString::fromUtf8(e.first), e.second);
    }
    // Changes the index silently. The tests then call the handler themselves, so it runs once and
    // the counters stay predictable.
    static void choose(int index)
    {
        const QSignalBlocker block(dock().m_pNNComboBox);
        dock().m_pNNComboBox->setCurrentIndex(index);
    }

    QTemporaryDir m_Dir;
    QString m_strLastDialog;
    int m_iRecomputes = 0, m_iRuns = 0, m_iStops = 0, m_iRefreshes = 0;
};

TEST_F(PostProcessingNNFiles, ANetworkWithItsPairReturnsBitExact)
{
    FilesDock& d = dock();
    TestSupport::MakeTestNetwork(0.5f);
    const std::vector<float> w1 = TestSupport::TestNetworkWeights(0), w4 = TestSupport::TestNetworkWeights(3);
    // Copies, since the originals are released before the import. The test image has 5 x 2 pixels
    // of three 16-bit channels, which makes 30 values or 60 bytes, and 120 bytes for the pair.
    const std::vector<unsigned short> source(MP_NN_GetTrainingSourceImage(), MP_NN_GetTrainingSourceImage() + 30);
    const QString file = path(QStringLiteral("net.xai"));
    ASSERT_TRUE(d.ExportNNToPath(file));

    // The data file: the pair (2 * 5 * 2 * 6 bytes), then W1 little-endian.
    QFile dat(path(QStringLiteral("net.dat")));
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QByteArray bytes = dat.readAll();
    // Room for the pair and at least one weight, 120 + 4 bytes, so that the copy from offset 120
    // below stays inside the array.
    ASSERT_GT(bytes.size(), 124);
    // The low byte comes first. Without the quint8 casts a byte of 0x80 or more could be
    // sign-extended and spoil the sum.
    EXPECT_EQ(quint8(bytes[0]) | (quint8(bytes[1]) << 8), source[0]);
    float first = 0.0f;
    // Copied bytewise, because a float pointer into a char array would break the aliasing rules.
    std::memcpy(&first, bytes.constData() + 120, 4);
    EXPECT_EQ(first, w1[0]);

    // The settings hold exactly the keys of the format.
    const QStringList keys = {"sx", "sy", "dx", "dy", "sp", "s1", "s2", "s3", "s4", "se", "sourcechannel",
                              "destchannel", "error", "error_overfit", "error_overfit_last", "error_overfit_last2",
                              "time", "iter", "step", "subdivide", "eta", "position", "gridsize", "fourier",
                              "averages", "extended", "permutation", "contrast", "convolutionblur",
                              "convolutionblurchannel", "imagewidth", "imageheight", "traingridsizew",
                              "traingridsizeh"};
    {
        // The inner scope ends the settings object before the same file is read as raw text.
        QSettings s(file, QSettings::IniFormat);
        QStringList stored = s.allKeys();
        QStringList expected = keys;
        // Sorting both lists leaves the order of keys out of the comparison, while a missing key
        // and an additional one both still fail it.
        stored.sort();
        expected.sort();
        EXPECT_EQ(stored, expected);
    }
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The raw text is checked because QSettings converts values on reading and would hide how the
    // zero was spelled.
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("\nconvolutionblur=0\n")) << text.constData();

    // Back in after a release, with the panel's subdivide box.
    d.ResetNN();
    MP_NN_ReleaseTrainingImages();
    // Set to a value other than the stored 3, so the box can show 3 below just because the import
    // put it there.
    d.m_pNNSubdivideSpinBox->setValue(9);
    ASSERT_TRUE(d.ImportNNFromPath(file, true));
    EXPECT_EQ(TestSupport::TestNetworkWeights(0), w1);
    EXPECT_EQ(TestSupport::TestNetworkWeights(3), w4);
    EXPECT_EQ(MP_NN_GetIter(), 33);
    // Error and eta pass through the text of the settings file, and the exact comparison demands
    // that no digit that matters is lost on the way.
    EXPECT_EQ(MP_NN_GetError(), 0.0123f);
    EXPECT_EQ(MP_NN_GetEta(), 0.3125f);
    EXPECT_EQ(MP_NN_GetSubdivide(), 3);
    EXPECT_EQ(int(d.m_pNNSubdivideSpinBox->value()), 3);
    ASSERT_NE(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(std::vector<unsigned short>(MP_NN_GetTrainingSourceImage(), MP_NN_GetTrainingSourceImage() + 30),
              source);
    // Loading by path asks for no recompute; that is left to the caller, as the import button's
    // test shows with its count of 1.
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNFiles, ExportNeedsANetworkOrAPairAndImportFallsBackToTheAiTwin)
{
    FilesDock& d = dock();
    EXPECT_FALSE(d.ExportNNToPath(path(QStringLiteral("none.xai"))));
    // A refused export must not leave an empty settings or data file behind.
    EXPECT_TRUE(QDir(m_Dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(d.ExportNNToPath(QString()));

    // A pair alone: sx .. dy 0 and the two images.
    MP_NN_AllocTrainingImages(4, 3);
    // One marked value in the otherwise untouched target image is enough to recognise it after the
    // round trip.
    MP_NN_GetTrainingTargetImage()[5] = 4242;
    ASSERT_TRUE(d.ExportNNToPath(path(QStringLiteral("pair.xai"))));
    {
        QSettings s(path(QStringLiteral("pair.xai")), QSettings::IniFormat);
        for (const char* key : {"sx", "sy", "dx", "dy"})
            EXPECT_EQ(s.value(QLatin1String(key)).toInt(), 0) << key;
    }
    // Two images of 4 x 3 pixels with 6 bytes each give 144 bytes. The exact size also proves that
    // no weights follow the pair.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("pair.dat"))).size(), 2 * 4 * 3 * 6);
    MP_NN_ReleaseTrainingImages();
    ASSERT_TRUE(d.ImportNNFromPath(path(QStringLiteral("pair.xai")), true));
    // The import reports success although there is no network: a file with just a pair is valid.
    EXPECT_FALSE(MP_NN_HasWeights());
    ASSERT_NE(MP_NN_GetTrainingTargetImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingTargetImage()[5], 4242);

    // "twin.xai" is missing: "twin.ai" with "twin.dat" is read.
    TestSupport::MakeTestNetwork(1.5f);
    const std::vector<float> w2 = TestSupport::TestNetworkWeights(1);
    ASSERT_TRUE(d.ExportNNToPath(path(QStringLiteral("twin.ai"))));
    d.ResetNN();
    ASSERT_TRUE(d.ImportNNFromPath(path(QStringLiteral("twin.xai")), false));
    EXPECT_EQ(TestSupport::TestNetworkWeights(1), w2);
    // A refused file keeps the current network.
    QFile(path(QStringLiteral("twin.dat"))).resize(100);
    // The data file now has 100 bytes, which is not even enough for the image pair. The import
    // must notice this before it replaces anything, since the weights are compared again right
    // after.
    EXPECT_FALSE(d.ImportNNFromPath(path(QStringLiteral("twin.ai")), true));
    EXPECT_EQ(TestSupport::TestNetworkWeights(1), w2);
}

TEST_F(PostProcessingNNFiles, ModelSlotsReadTheAiTwinAndRefuseOutOfRange)
{
    FilesDock& d = dock();
    TestSupport::MakeTestNetwork(2.5f);
    const std::vector<float> w3 = TestSupport::TestNetworkWeights(2);
    ASSERT_TRUE(d.ExportNNToPath(path(QStringLiteral("m.ai"))));
    // The current network and the slot are both emptied, so weights found in slot 3 afterwards
    // must have come from the file.
    d.ResetNN();
    MP_NN_FreeAIBuffer(3);
    // There is no m.aix in the folder, just m.ai with its data file, so this load depends on the
    // fallback to the other suffix.
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("m.aix")), 3);
    ASSERT_EQ(MP_NN_IsAIBufferDefined(3), 1);
    // Checked as a fatal assertion, because the next line reads w3.size() floats from the slot's
    // buffer and would run past a shorter one.
    ASSERT_EQ(MP_NN_GetAIBufferWeightCount(3, 3), std::int64_t(w3.size()));
    EXPECT_EQ(std::vector<float>(MP_NN_GetAIBufferWeights3(3), MP_NN_GetAIBufferWeights3(3) + w3.size()), w3);
    // Slot 256 is out of range. Looking at 255 afterwards makes sure the number was refused and
    // not clamped to the last slot.
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("m.aix")), 256);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(255), 0);
    // dx 0: the slot is defined, no weights are read.
    {
        QSettings s(path(QStringLiteral("m.ai")), QSettings::IniFormat);
        // The changed value reaches the disk when the settings object is destroyed at the end of
        // this block, before the import reads the file.
        s.setValue(QStringLiteral("dx"), 0);
    }
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("m.ai")), 3);
    ASSERT_EQ(MP_NN_IsAIBufferDefined(3), 1);
    EXPECT_EQ(MP_NN_GetAIBufferDX(3), 0);
    // The slot held w3 from the import above, so this also checks that the old weights do not
    // survive when the slot is defined anew.
    EXPECT_EQ(MP_NN_GetAIBufferWeights3(3)[0], 0.0f);
    // Nothing for a missing file.
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("gone.aix")), 4);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(4), 0);
}

TEST_F(PostProcessingNNFiles, TheButtonsChooseTheFileAndReportFailures)
{
    FilesDock& d = dock();
    TestSupport::MakeTestNetwork(3.5f);
    const std::vector<float> w1 = TestSupport::TestNetworkWeights(0);
    QString caption;
    {
        // The answers are queued before the button handler is called, because the handler does not
        // return until its dialogs are closed. Each action serves one dialog in turn, and
        // iAnswered tells how many really appeared.
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("saved.xai"), &caption)});
        d.ExportNNButtonClicked();
        EXPECT_EQ(log->iAnswered, 1);
    }
    EXPECT_EQ(caption, FilesDock::tr("NN Netzwerk speichern"));
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("saved.xai"))));
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("saved.dat"))));
    EXPECT_EQ(recomputes(), 0);

    // Import: the network, the list on its first entry, one recompute.
    d.ResetNN();
    // A single entry sits at index 2 and is chosen, so the index 0 expected after the import is a
    // real change.
    listOf({{"x", 0}});
    choose(2);
    // Resetting and refilling the list belong to the preparation, so counting starts after them.
    mark();
    {
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("saved.xai"), &caption)});
        d.ImportNNButtonClicked();
        EXPECT_EQ(log->iAnswered, 1);
    }
    EXPECT_EQ(caption, FilesDock::tr("NN Netzwerk einladen"));
    EXPECT_EQ(TestSupport::TestNetworkWeights(0), w1);
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);
    EXPECT_EQ(recomputes(), 1);
    // Both sides are made canonical, because the temporary folder may be reached through a
    // symbolic link or be stored with a trailing slash.
    EXPECT_EQ(QDir(window().readLastSetting(QStringLiteral("lastDialogPath"))).canonicalPath(),
              QDir(m_Dir.path()).canonicalPath());

    // A damaged, empty, foreign or non-finite file: a message naming it, the
    // network kept, no recompute.
    const QByteArray good = [&] {
        // The intact settings are kept in memory, both to write them back after a case and as the
        // base for the case with the bad eta.
        QFile f(path(QStringLiteral("saved.xai")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A resize of 0 or more cuts the file to that length, for example 7 bytes of data or an empty
    // settings file; -1 means that bytes replaces the whole content.
    struct SSpoil
    {
        const char* what;
        const char* file;
        QByteArray bytes;  // the settings' new content; empty with resize
        qint64 resize;
    };
    // The last case turns a line eta=V into eta=nan followed by old_eta=V, so the file remains
    // readable settings and just the one number is not finite.
    const SSpoil spoils[] = {
        {"short data", "saved.dat", {}, 7},
        {"empty settings", "saved.xai", {}, 0},
        {"foreign settings", "saved.xai", "[General]\nfoo=bar\n", -1},
        {"garbage settings", "saved.xai", QByteArray("\xff\xfe\x01 x \x80\n", 9), -1},
        {"eta nan", "saved.xai", QByteArray(good).replace("eta=", "eta=nan\nold_eta="), -1},
    };
    for (const SSpoil& spoil : spoils) {
        SCOPED_TRACE(spoil.what);
        QFile target(path(QLatin1String(spoil.file)));
        if (spoil.resize >= 0) {
            ASSERT_TRUE(target.resize(spoil.resize));
        } else {
            ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
            target.write(spoil.bytes);
            target.close();
        }
        // Marked again for each case, so a recompute is charged to the case that caused it.
        mark();
        QString message;
        {
            auto log = TestSupport::AnswerPresetModals(
                {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("saved.xai")),
                 TestSupport::ReadPresetMessage(&message)});
            d.ImportNNButtonClicked();
            // Two dialogs are expected: the file choice and then the failure message.
            EXPECT_EQ(log->iAnswered, 2);
        }
        EXPECT_TRUE(message.startsWith(FilesDock::tr("NN message Netzwerk konnte nicht eingeladen werden")));
        EXPECT_TRUE(message.contains(QStringLiteral("saved.xai"))) << message.toStdString();
        EXPECT_EQ(TestSupport::TestNetworkWeights(0), w1);
        EXPECT_EQ(recomputes(), 0);
        // Back to the good settings for the next case.
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("saved.xai"))));
        QFile restore(path(QStringLiteral("saved.xai")));
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        // The destructor flushes and closes this file at the end of the loop turn, before it is
        // read again.
        restore.write(good);
    }

    // Nothing to export: a message, no file.
    d.ResetNN();
    MP_NN_ReleaseTrainingImages();
    QString message;
    {
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("empty.xai")),
             TestSupport::ReadPresetMessage(&message)});
        d.ExportNNButtonClicked();
        // The file dialog still comes first; that there is nothing to save is reported after a
        // file was chosen.
        EXPECT_EQ(log->iAnswered, 2);
    }
    EXPECT_EQ(message, FilesDock::tr("NN message Netzwerk konnte nicht gespeichert werden"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("empty.xai"))));
}

TEST_F(PostProcessingNNFiles, AListEntryLoadsItsNetworkFromItsFolder)
{
    FilesDock& d = dock();
    // The dock outlives this test, so its user data path is kept here and put back on the last
    // line. The app folder is reset by TearDown.
    const QString before = d.userDataPath();
    d.setUserDataPath(m_Dir.path() + QLatin1Char('/'));
    const QString app = path(QStringLiteral("app"));
    // The trailing slash matters, since file names are simply appended to the folder below.
    const QString builtIn = app + QStringLiteral("/ai/ai/");
    const QString database = path(QStringLiteral("db/"));
    ASSERT_TRUE(QDir().mkpath(builtIn));
    ASSERT_TRUE(QDir().mkpath(database));
    d.setNNDatabasePath(database);
    Helper::SetAppFolderOverride(app);

    TestSupport::MakeTestNetwork(4.5f);
    const std::vector<float> builtInWeights = TestSupport::TestNetworkWeights(0);
    ASSERT_TRUE(d.ExportNNToPath(builtIn + QStringLiteral("same.xai")));
    TestSupport::MakeTestNetwork(5.5f);
    // Both folders get a network called "same" but with different weights, so the weights in use
    // afterwards reveal the folder that was read. The database copy exists just as .ai.
    const std::vector<float> databaseWeights = TestSupport::TestNetworkWeights(0);
    ASSERT_TRUE(d.ExportNNToPath(database + QStringLiteral("same.ai")));
    d.ResetNN();
    MP_NN_ReleaseTrainingImages();
    // Index 2 is the built-in "same", 3 the database's, and 4 names a network without a file.
    listOf({{"same", 1}, {"same", 0}, {"gone", 0}});

    // The no-selection entry and the separator do nothing.
    TestSupport::MakeTestNetwork(6.5f);
    // A third set of weights, different from both files, shows whether one of them was loaded by
    // mistake.
    const std::vector<float> kept = TestSupport::TestNetworkWeights(0);
    mark();
    for (int index : {0, 1}) {
        choose(index);
        d.NNComboBoxChanged(index);
    }
    EXPECT_EQ(TestSupport::TestNetworkWeights(0), kept);
    // The sum is zero only if none of the three counters moved, as they do not decrease.
    EXPECT_EQ(runs() + stops() + refreshes(), 0);

    const struct
    {
        // The index in the list, where the first entry and the separator take 0 and 1.
        int index;
        const std::vector<float>* weights;  // null: no network afterwards
    } entries[] = {{2, &builtInWeights}, {3, &databaseWeights}, {4, nullptr}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.index);
        mark();
        choose(e.index);
        d.NNComboBoxChanged(e.index);
        if (e.weights)
            EXPECT_EQ(TestSupport::TestNetworkWeights(0), *e.weights);
        else
            EXPECT_FALSE(MP_NN_HasWeights());
        // These counts hold for the missing file too: losing the network is a change that has to
        // be run and shown like any other.
        EXPECT_EQ(runs(), 1);
        EXPECT_EQ(stops(), 1);
        EXPECT_EQ(refreshes(), 1);
    }
    // Without the previews.
    mark();
    choose(2);
    // With false the network is loaded and a run requested as before, but the previews are neither
    // stopped nor refreshed.
    d.NNHandleComboBoxIndex(false);
    EXPECT_EQ(TestSupport::TestNetworkWeights(0), builtInWeights);
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(stops() + refreshes(), 0);
    d.setUserDataPath(before);
}

// ---- the database buttons ----

// Answers an input dialog with text (keeping the proposed one) or clicks the
// message box button of that text (keeping the box's title).
TestSupport::PresetModalAction NNDbAnswer(const QString& text, QStringList* seen)
{
    // The text is captured by value, so a temporary argument is fine. The seen pointer is copied
    // as a pointer: it may be null, and otherwise its list has to outlive the queued answers.
    return [=](QWidget* modal) {
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            // Recorded before it is overwritten, so the tests can check the name the dock
            // proposed.
            if (seen)
                *seen << input->textValue();
            input->setTextValue(text);
            input->accept();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (seen)
                *seen << box->windowTitle();
            // The button is matched by its exact visible text, so an answer that depends on the
            // translation has to be passed in translated.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == text) {
                    b->click();
                    return;
                }
        }
        // Reached by any other dialog and by a message box without the wanted button. Rejecting it
        // keeps the test from hanging in an unexpected dialog, and the checks afterwards can fail
        // normally.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

// Adds real folders to the fixture: user data, app folder and database all lie in the temporary
// folder, so saving and deleting can be checked on disk without touching the user's networks.
class PostProcessingNNDatabase : public PostProcessingNNFiles
{
protected:
    // The base SetUp has to run first, since it checks the temporary folder that every path here
    // is built from. The folders are created before the database path is handed to the dock.
    void SetUp() override
    {
        PostProcessingNNFiles::SetUp();
        m_strUser = dock().userDataPath();
        dock().setUserDataPath(m_Dir.path() + QLatin1Char('/'));
        Helper::SetAppFolderOverride(path(QStringLiteral("app")));
        ASSERT_TRUE(QDir().mkpath(builtIn()));
        ASSERT_TRUE(QDir().mkpath(database()));
        dock().setNNDatabasePath(database());
        // These two options decide which dialogs appear, the question before deleting and the
        // confirmation of a new folder, and so how many answers a test must queue. They belong to
        // the shared window, so their state is kept for TearDown.
        m_pSafety = window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox;
        m_pInfo = window().m_pOptionsWindow->m_pAutoInfoBoxCheckBox;
        m_bSafety = m_pSafety->isChecked();
        m_bInfo = m_pInfo->isChecked();
    }
    // Reverses SetUp: the options and the user data path first, then the base class, which refills
    // the list.
    void TearDown() override
    {
        m_pSafety->setChecked(m_bSafety);
        m_pInfo->setChecked(m_bInfo);
        dock().setUserDataPath(m_strUser);
        PostProcessingNNFiles::TearDown();
    }
    QString builtIn() const { return path(QStringLiteral("app/ai/ai/")); }
    QString database() const { return path(QStringLiteral("db/")); }
    // Separators are included and show up as empty strings, so positions in the result equal the
    // combo box indices.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < dock().m_pNNComboBox->count(); ++i)
            out << dock().m_pNNComboBox->itemText(i);
        return out;
    }
    // One byte is enough where the tests deal with names and do not load the network. The
    // assertion returns from this helper alone, not from the calling test.
    static void touch(const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    QString m_strUser;
    QCheckBox* m_pSafety = nullptr;
    QCheckBox* m_pInfo = nullptr;
    bool m_bSafety = false, m_bInfo = false;
};

TEST_F(PostProcessingNNDatabase, SavingProposesTheBuiltNameWritesTheUserFolderAndSelectsWithoutReload)
{
    FilesDock& d = dock();
    // 4 x 4 colour to grey, step 28, grid 2, scheme 0.
    MP_NN_CreateNetwork(4, 4, 1, 1, 28, 1, 3, 1, 1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    ASSERT_GT(MP_NN_GetNeuronCount(), 0);
    d.fillNNComboBox();
    QStringList seen;
    {
        const auto answers = TestSupport::AnswerPresetModals({NNDbAnswer(QStringLiteral("Mine"), &seen)});
        // A click on a disabled button does nothing in Qt, so the button is enabled by hand to
        // test the connected slot.
        d.m_pNNAddDatabaseButton->setEnabled(true);
        d.m_pNNAddDatabaseButton->click();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    ASSERT_EQ(seen.size(), 1);
    // Compares with the name builder, while the next check pins the literal ending; a mistake
    // shared by the dock and the builder would pass here but fail there. The beginning is
    // translated and therefore not spelled out.
    EXPECT_EQ(seen[0], BuildNNDefaultName(CurrentNNNameParams()));
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral("_4x4CL_20_G2_L"))) << seen[0].toStdString();
    EXPECT_TRUE(QFileInfo(database() + QStringLiteral("Mine.xai")).isFile());
    EXPECT_EQ(d.m_pNNComboBox->currentText(), QStringLiteral("Mine"));
    // Selected with signals blocked: nothing reloaded, no run.
    EXPECT_EQ(runs(), 0);

    // A system network chosen: the notice, then its name offered and the copy
    // written to the user folder and selected.
    ASSERT_TRUE(d.ExportNNToPath(builtIn() + QStringLiteral("Sys.xai")));
    d.fillNNComboBox();
    // System networks come first, between two separators, and the user's follow. This puts "Sys"
    // at index 2.
    ASSERT_EQ(entries().mid(0, 4), (QStringList{QStringLiteral("NN none selected"), QString(), QStringLiteral("Sys"),
                                                QString()}));
    choose(2);
    seen.clear();
    {
        const auto answers = TestSupport::AnswerPresetModals(
            {NNDbAnswer(QStringLiteral("Ok"), &seen), NNDbAnswer(QStringLiteral("Sys"), &seen)});
        d.NNAddDatabaseButtonClicked();
        EXPECT_EQ(answers->iAnswered, 2);
    }
    EXPECT_EQ(seen, (QStringList{QCoreApplication::translate("HDRPostProcessingDockWidget",
                                                             "NN Ueberschreiben nicht moeglich"),
                                 QStringLiteral("Sys")}));
    EXPECT_TRUE(QFileInfo(database() + QStringLiteral("Sys.xai")).isFile());
    // One entry for each folder, both with the same text.
    EXPECT_EQ(entries().count(QStringLiteral("Sys")), 2);
    EXPECT_EQ(d.m_pNNComboBox->currentText(), QStringLiteral("Sys"));
    // The text cannot tell the two entries apart, but the stored 0 says that the copy in the
    // user's folder is selected.
    EXPECT_EQ(d.m_pNNComboBox->itemData(d.m_pNNComboBox->currentIndex()).toInt(), 0);

    // The same name again asks first; "Nein" keeps the file as it was.
    const QDateTime stamp = QFileInfo(database() + QStringLiteral("Mine.xai")).lastModified();
    // A save that went ahead in spite of "Nein" would create this data file again. That is visible
    // even where the time stamp is too coarse to show a quick rewrite.
    QFile::remove(database() + QStringLiteral("Mine.dat"));
    seen.clear();
    {
        const auto answers = TestSupport::AnswerPresetModals(
            {NNDbAnswer(QStringLiteral("Mine"), &seen), NNDbAnswer(QStringLiteral("Nein"), &seen)});
        d.NNAddDatabaseButtonClicked();
        EXPECT_EQ(answers->iAnswered, 2);
    }
    EXPECT_EQ(seen.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(database() + QStringLiteral("Mine.dat")));
    EXPECT_EQ(QFileInfo(database() + QStringLiteral("Mine.xai")).lastModified(), stamp);
}

TEST_F(PostProcessingNNDatabase, HostileNamesAndFailedWritesAreReportedAndTouchNothing)
{
    FilesDock& d = dock();
    TestSupport::MakeTestNetwork(1.5f);
    d.fillNNComboBox();
    // The empty name, path separators of both kinds, a step to the parent folder, a leading dot
    // and a control character each have to be refused.
    const QString names[] = {QString(), QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                             QStringLiteral(".hidden"), QStringLiteral("a\x01z")};
    for (const QString& name : names) {
        QStringList seen;
        // The first answer enters the name, the second closes the message that refuses it.
        const auto answers = TestSupport::AnswerPresetModals({NNDbAnswer(name, &seen), NNDbAnswer(QStringLiteral("Ok"), &seen)});
        d.NNAddDatabaseButtonClicked();
        EXPECT_EQ(answers->iAnswered, 2) << name.toStdString();
        EXPECT_EQ(seen.size(), 2) << name.toStdString();
    }
    // Hidden entries are listed as well, or a file made from ".hidden" would go unnoticed.
    EXPECT_TRUE(QDir(database()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // From the database folder "../x" would end up here, one level higher. The ending "ai" covers
    // both .ai and .xai.
    for (const QString& n : QDir(m_Dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(n.endsWith(QLatin1String("ai"), Qt::CaseInsensitive)) << n.toStdString();

    // A file that cannot be written: asked to replace, then told.
    ASSERT_TRUE(QDir().mkpath(database() + QStringLiteral("Busy.xai")));
    QStringList seen;
    // A directory bears the name of the file to be written: it counts as existing, which brings
    // the question to replace it, and it cannot be opened for writing, which brings the failure
    // message.
    const auto answers = TestSupport::AnswerPresetModals({NNDbAnswer(QStringLiteral("Busy"), &seen),
                                                          NNDbAnswer(QStringLiteral("Ja"), &seen),
                                                          NNDbAnswer(QStringLiteral("Ok"), &seen)});
    d.NNAddDatabaseButtonClicked();
    EXPECT_EQ(answers->iAnswered, 3);
    EXPECT_EQ(seen.size(), 3);
    EXPECT_TRUE(QFileInfo(database() + QStringLiteral("Busy.xai")).isDir());
}

TEST_F(PostProcessingNNDatabase, DeletingRemovesTheThreeFilesOfTheRealNameOnly)
{
    FilesDock& d = dock();
    // Net.png and Netz.xai merely resemble the files of "Net" and have to survive. X.XAI and x.xai
    // are two separate files just on a case-sensitive file system, which the expectations below
    // rely on.
    for (const char* name : {"Net.ai", "Net.xai", "Net.dat", "Net.png", "Netz.xai", "X.XAI", "X.DAT", "x.xai"})
        touch(database() + QLatin1String(name));
    touch(builtIn() + QStringLiteral("Sys.xai"));
    TestSupport::MakeTestNetwork(2.5f);
    const std::vector<float> weights = TestSupport::TestNetworkWeights(0);
    d.fillNNComboBox();
    const QStringList listed = entries();
    // With the safety question off, the deletions below run without a dialog until it is switched
    // on again.
    m_pSafety->setChecked(false);

    // The first entry and a system network delete nothing.
    choose(0);
    {
        // No answers are queued, and the count of 0 confirms that no dialog appeared.
        const auto none = TestSupport::AnswerPresetModals({});
        d.m_pNNDelDatabaseButton->setEnabled(true);
        d.m_pNNDelDatabaseButton->click();
        EXPECT_EQ(none->iAnswered, 0);
    }
    choose(2);
    QStringList seen;
    {
        const auto answers = TestSupport::AnswerPresetModals({NNDbAnswer(QStringLiteral("Ok"), &seen)});
        d.NNDelDatabaseButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(seen, QStringList{QCoreApplication::translate("HDRPostProcessingDockWidget", "NN Loeschen nicht moeglich")});
    EXPECT_TRUE(QFileInfo::exists(builtIn() + QStringLiteral("Sys.xai")));
    EXPECT_EQ(entries(), listed);

    // "Net" twice (".ai" and ".xai"): either entry removes all three files.
    d.selectNNComboBoxItem(QStringLiteral("Net"));
    // The entry belongs to the user's folder, so there is no notice, and the option is off, so
    // there is no question.
    d.NNDelDatabaseButtonClicked();
    const QStringList left = QDir(database()).entryList(QDir::Files, QDir::Name);
    // Sorting by name is case-sensitive here, with capitals before small letters, which is why
    // x.xai stands last.
    EXPECT_EQ(left, (QStringList{QStringLiteral("Net.png"), QStringLiteral("Netz.xai"), QStringLiteral("X.DAT"),
                                 QStringLiteral("X.XAI"), QStringLiteral("x.xai")}));
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);
    EXPECT_EQ(entries().count(QStringLiteral("Net")), 0);
    // The network in use stays.
    EXPECT_EQ(TestSupport::TestNetworkWeights(0), weights);

    // "X" stands for X.XAI: its own files go, x.xai stays.
    for (int i = 0; i < d.m_pNNComboBox->count(); ++i)
        if (d.m_pNNComboBox->itemData(i, c_iNNFileNameRole).toString() == QStringLiteral("X.XAI"))
            choose(i);
    // The visible text lacks the suffix, so the entry was picked by the file name stored with it.
    // That name keeps its case, which is how X.DAT is matched and x.xai is left alone.
    d.NNDelDatabaseButtonClicked();
    EXPECT_EQ(QDir(database()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Net.png"), QStringLiteral("Netz.xai"), QStringLiteral("x.xai")}));

    // With the safety question on, "Nein" keeps it.
    m_pSafety->setChecked(true);
    // Once X.XAI is gone, x.xai is the one file left that this text can stand for.
    d.selectNNComboBoxItem(QStringLiteral("x"));
    const auto answers = TestSupport::AnswerPresetModals({NNDbAnswer(QStringLiteral("Nein"), nullptr)});
    d.NNDelDatabaseButtonClicked();
    EXPECT_EQ(answers->iAnswered, 1);
    EXPECT_TRUE(QFileInfo::exists(database() + QStringLiteral("x.xai")));
}

TEST_F(PostProcessingNNDatabase, TheFolderChoiceStoresTheDefaultOrTheChosenFolder)
{
    FilesDock& d = dock();
    // Each folder holds one network of its own, so the entries listed later show which folder the
    // list was read from.
    touch(database() + QStringLiteral("Here.xai"));
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    touch(other + QStringLiteral("/There.xai"));
    // With this option on, a successful choice ends with a confirmation box, which makes three
    // dialogs below.
    m_pInfo->setChecked(true);
    QStringList seen;
    QString caption;
    // Not the default: the box first; "Ordner festlegen", then the dialog.
    {
        const auto answers = TestSupport::AnswerPresetModals(
            {NNDbAnswer(QCoreApplication::translate("CExposureSeries", "Ordner festlegen"), &seen),
             [&](QWidget* modal) {
                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                 // A failed assertion leaves just this lambda, so the null pointer is not used
                 // below.
                 ASSERT_NE(dialog, nullptr);
                 caption = dialog->windowTitle();
                 dialog->selectFile(other);
                 // QFileDialog::accept is protected, so it is called through the meta-object
                 // system; the direct connection runs it at once, inside this answer.
                 QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
             },
             NNDbAnswer(QStringLiteral("Ok"), &seen)});
        d.m_pNNSetDatabaseFolderButton->click();
        EXPECT_EQ(answers->iAnswered, 3);
    }
    EXPECT_EQ(caption, QCoreApplication::translate("HDRPostProcessingDockWidget", "NN Datenbank-Pfad auswählen"));
    // Two answers write to seen: the first box at index 0 and the confirmation at index 1, as the
    // file dialog's answer adds nothing. Unlike an index, value() yields an empty string if the
    // entry is missing.
    EXPECT_EQ(seen.value(1), QCoreApplication::translate("HDRPostProcessingDockWidget", "Pfad gesetzt"));
    // The dialog gives the folder without a closing slash, and the dock adds it, as file names are
    // appended directly.
    EXPECT_EQ(d.getNNDatabasePath(), other + QLatin1Char('/'));
    EXPECT_TRUE(entries().contains(QStringLiteral("There")));
    EXPECT_FALSE(entries().contains(QStringLiteral("Here")));
    // Read from the file itself, to prove that the choice is stored in the user data folder and
    // not merely held by the dock.
    EXPECT_EQ(QSettings(path(QStringLiteral("nndatabasepath.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("NNDatabasePath"))
                  .toString(),
              other + QLatin1Char('/'));

    // "Abbrechen" ends it; "Standardordner" stores the default.
    {
        const auto answers = TestSupport::AnswerPresetModals(
            {NNDbAnswer(QCoreApplication::translate("CExposureSeries", "Abbrechen"), nullptr)});
        d.NNSetDatabaseFolderButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(d.getNNDatabasePath(), other + QLatin1Char('/'));
    // Without the confirmation box, choosing the default folder takes a single answer.
    m_pInfo->setChecked(false);
    {
        const auto answers = TestSupport::AnswerPresetModals(
            {NNDbAnswer(QCoreApplication::translate("CExposureSeries", "Standardordner"), nullptr)});
        d.NNSetDatabaseFolderButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(d.getNNDatabasePath(), d.getDefaultNNDatabasePath());

    // At the default the dialog comes at once; cancelling changes nothing.
    {
        // The dialog is rejected, and the count of 1 shows that neither the box with the folder
        // buttons nor a confirmation came with it.
        const auto answers = TestSupport::AnswerPresetModals({[&](QWidget* modal) {
            caption = modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }});
        d.NNSetDatabaseFolderButtonClicked();
        EXPECT_EQ(answers->iAnswered, 1);
    }
    EXPECT_EQ(caption, QCoreApplication::translate("HDRPostProcessingDockWidget", "NN Datenbank-Pfad auswählen"));
    EXPECT_EQ(d.getNNDatabasePath(), d.getDefaultNNDatabasePath());
}

} // namespace
