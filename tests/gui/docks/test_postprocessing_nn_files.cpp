// The network panel's files: export and import of the current network with
// its training pair, a stored network into a model slot, the import and
// export buttons, and choosing a network from the list.

#include "tests/gui/docks/postprocessing_dock_fixture.h"
#include "tests/gui/docks/presets_dock_modal.h"

#include "engine/nn/mp_nn_network.h"
#include "engine/nn/mp_nn_store.h"
#include "foundation/app_paths.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "model/network_file.h"
#include "tests/gui/shell/mainwindow_fixture.h"

#include <QDir>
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

// A trained-looking network (2 x 2 source, 1 x 1 target) with a 5 x 2 pair.
void NNFilesMakeNetwork(float seed)
{
    MP_NN_CreateNetwork(2, 2, 1, 1, 56, 3, 3, 3, 1, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 65535);
    float* const w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < counts[k]; ++i)
            w[k][i] = std::sin(seed + float(i * 3 + k)) * 0.7f + 1e-7f * float(i);
    MP_NN_SetTrainingState(0.0123f, 0.25f, 0.5f, 0.75f, 0.3125f, 12.5f, 33);
    MP_NN_AllocTrainingImages(5, 2);
    for (int i = 0; i < 30; ++i) {
        MP_NN_GetTrainingSourceImage()[i] = (unsigned short)(i * 2000 + 7);
        MP_NN_GetTrainingTargetImage()[i] = (unsigned short)(65535 - i * 1999);
    }
}

std::vector<float> NNFilesWeights(int k)
{
    const float* const w[4] = {MP_NN_GetWeights1(), MP_NN_GetWeights2(), MP_NN_GetWeights3(), MP_NN_GetWeights4()};
    const int counts[4] = {MP_NN_GetWeights1Count(), MP_NN_GetWeights2Count(), MP_NN_GetWeights3Count(),
                           MP_NN_GetWeights4Count()};
    return w[k] ? std::vector<float>(w[k], w[k] + counts[k]) : std::vector<float>();
}

class PostProcessingNNFiles : public TestSupport::CBoundPostProcessingDockTest
{
protected:
    void SetUp() override
    {
        CBoundPostProcessingDockTest::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        MP_NN_ReleaseTrainingImages();
        dock().ResetNN();
        m_strLastDialog = window().readLastSetting(QStringLiteral("lastDialogPath"));
        mark();
    }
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
        const QSignalBlocker block(list);
        list->clear();
        list->addItem(QStringLiteral("none"));
        list->insertSeparator(1);
        for (const auto& e : entries)
            list->addItem(QString::fromUtf8(e.first), e.second);
    }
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
    NNFilesMakeNetwork(0.5f);
    const std::vector<float> w1 = NNFilesWeights(0), w4 = NNFilesWeights(3);
    const std::vector<unsigned short> source(MP_NN_GetTrainingSourceImage(), MP_NN_GetTrainingSourceImage() + 30);
    const QString file = path(QStringLiteral("net.xai"));
    ASSERT_TRUE(d.ExportNNToPath(file));

    // The data file: the pair (2 * 5 * 2 * 6 bytes), then W1 little-endian.
    QFile dat(path(QStringLiteral("net.dat")));
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QByteArray bytes = dat.readAll();
    ASSERT_GT(bytes.size(), 124);
    EXPECT_EQ(quint8(bytes[0]) | (quint8(bytes[1]) << 8), source[0]);
    float first = 0.0f;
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
        QSettings s(file, QSettings::IniFormat);
        QStringList stored = s.allKeys();
        QStringList expected = keys;
        stored.sort();
        expected.sort();
        EXPECT_EQ(stored, expected);
    }
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("\nconvolutionblur=0\n")) << text.constData();

    // Back in after a release, with the panel's subdivide box.
    d.ResetNN();
    MP_NN_ReleaseTrainingImages();
    d.m_pNNSubdivideSpinBox->setValue(9);
    ASSERT_TRUE(d.ImportNNFromPath(file, true));
    EXPECT_EQ(NNFilesWeights(0), w1);
    EXPECT_EQ(NNFilesWeights(3), w4);
    EXPECT_EQ(MP_NN_GetIter(), 33);
    EXPECT_EQ(MP_NN_GetError(), 0.0123f);
    EXPECT_EQ(MP_NN_GetEta(), 0.3125f);
    EXPECT_EQ(MP_NN_GetSubdivide(), 3);
    EXPECT_EQ(int(d.m_pNNSubdivideSpinBox->value()), 3);
    ASSERT_NE(MP_NN_GetTrainingSourceImage(), nullptr);
    EXPECT_EQ(std::vector<unsigned short>(MP_NN_GetTrainingSourceImage(), MP_NN_GetTrainingSourceImage() + 30),
              source);
    EXPECT_EQ(recomputes(), 0);
}

TEST_F(PostProcessingNNFiles, ExportNeedsANetworkOrAPairAndImportFallsBackToTheAiTwin)
{
    FilesDock& d = dock();
    EXPECT_FALSE(d.ExportNNToPath(path(QStringLiteral("none.xai"))));
    EXPECT_TRUE(QDir(m_Dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(d.ExportNNToPath(QString()));

    // A pair alone: sx .. dy 0 and the two images.
    MP_NN_AllocTrainingImages(4, 3);
    MP_NN_GetTrainingTargetImage()[5] = 4242;
    ASSERT_TRUE(d.ExportNNToPath(path(QStringLiteral("pair.xai"))));
    {
        QSettings s(path(QStringLiteral("pair.xai")), QSettings::IniFormat);
        for (const char* key : {"sx", "sy", "dx", "dy"})
            EXPECT_EQ(s.value(QLatin1String(key)).toInt(), 0) << key;
    }
    EXPECT_EQ(QFileInfo(path(QStringLiteral("pair.dat"))).size(), 2 * 4 * 3 * 6);
    MP_NN_ReleaseTrainingImages();
    ASSERT_TRUE(d.ImportNNFromPath(path(QStringLiteral("pair.xai")), true));
    EXPECT_FALSE(MP_NN_HasWeights());
    ASSERT_NE(MP_NN_GetTrainingTargetImage(), nullptr);
    EXPECT_EQ(MP_NN_GetTrainingTargetImage()[5], 4242);

    // "twin.xai" is missing: "twin.ai" with "twin.dat" is read.
    NNFilesMakeNetwork(1.5f);
    const std::vector<float> w2 = NNFilesWeights(1);
    ASSERT_TRUE(d.ExportNNToPath(path(QStringLiteral("twin.ai"))));
    d.ResetNN();
    ASSERT_TRUE(d.ImportNNFromPath(path(QStringLiteral("twin.xai")), false));
    EXPECT_EQ(NNFilesWeights(1), w2);
    // A refused file keeps the current network.
    QFile(path(QStringLiteral("twin.dat"))).resize(100);
    EXPECT_FALSE(d.ImportNNFromPath(path(QStringLiteral("twin.ai")), true));
    EXPECT_EQ(NNFilesWeights(1), w2);
}

TEST_F(PostProcessingNNFiles, ModelSlotsReadTheAiTwinAndRefuseOutOfRange)
{
    FilesDock& d = dock();
    NNFilesMakeNetwork(2.5f);
    const std::vector<float> w3 = NNFilesWeights(2);
    ASSERT_TRUE(d.ExportNNToPath(path(QStringLiteral("m.ai"))));
    d.ResetNN();
    MP_NN_FreeAIBuffer(3);
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("m.aix")), 3);
    ASSERT_EQ(MP_NN_IsAIBufferDefined(3), 1);
    ASSERT_EQ(MP_NN_GetAIBufferWeightCount(3, 3), std::int64_t(w3.size()));
    EXPECT_EQ(std::vector<float>(MP_NN_GetAIBufferWeights3(3), MP_NN_GetAIBufferWeights3(3) + w3.size()), w3);
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("m.aix")), 256);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(255), 0);
    // dx 0: the slot is defined, no weights are read.
    {
        QSettings s(path(QStringLiteral("m.ai")), QSettings::IniFormat);
        s.setValue(QStringLiteral("dx"), 0);
    }
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("m.ai")), 3);
    ASSERT_EQ(MP_NN_IsAIBufferDefined(3), 1);
    EXPECT_EQ(MP_NN_GetAIBufferDX(3), 0);
    EXPECT_EQ(MP_NN_GetAIBufferWeights3(3)[0], 0.0f);
    // Nothing for a missing file.
    d.ImportNNFromPathToAIBuffer(path(QStringLiteral("gone.aix")), 4);
    EXPECT_EQ(MP_NN_IsAIBufferDefined(4), 0);
}

TEST_F(PostProcessingNNFiles, TheButtonsChooseTheFileAndReportFailures)
{
    FilesDock& d = dock();
    NNFilesMakeNetwork(3.5f);
    const std::vector<float> w1 = NNFilesWeights(0);
    QString caption;
    {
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
    listOf({{"x", 0}});
    choose(2);
    mark();
    {
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("saved.xai"), &caption)});
        d.ImportNNButtonClicked();
        EXPECT_EQ(log->iAnswered, 1);
    }
    EXPECT_EQ(caption, FilesDock::tr("NN Netzwerk einladen"));
    EXPECT_EQ(NNFilesWeights(0), w1);
    EXPECT_EQ(d.m_pNNComboBox->currentIndex(), 0);
    EXPECT_EQ(recomputes(), 1);
    EXPECT_EQ(QDir(window().readLastSetting(QStringLiteral("lastDialogPath"))).canonicalPath(),
              QDir(m_Dir.path()).canonicalPath());

    // A damaged file: a message, the network kept, no recompute.
    QFile(path(QStringLiteral("saved.dat"))).resize(7);
    mark();
    QString message;
    {
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("saved.xai")),
             TestSupport::ReadPresetMessage(&message)});
        d.ImportNNButtonClicked();
        EXPECT_EQ(log->iAnswered, 2);
    }
    EXPECT_EQ(message, FilesDock::tr("NN message Netzwerk konnte nicht eingeladen werden"));
    EXPECT_EQ(NNFilesWeights(0), w1);
    EXPECT_EQ(recomputes(), 0);

    // Nothing to export: a message, no file.
    d.ResetNN();
    MP_NN_ReleaseTrainingImages();
    message.clear();
    {
        auto log = TestSupport::AnswerPresetModals(
            {TestSupport::ChoosePresetFiles(m_Dir.path(), QStringLiteral("empty.xai")),
             TestSupport::ReadPresetMessage(&message)});
        d.ExportNNButtonClicked();
        EXPECT_EQ(log->iAnswered, 2);
    }
    EXPECT_EQ(message, FilesDock::tr("NN message Netzwerk konnte nicht gespeichert werden"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("empty.xai"))));
}

TEST_F(PostProcessingNNFiles, AListEntryLoadsItsNetworkFromItsFolder)
{
    FilesDock& d = dock();
    const QString before = d.userDataPath();
    d.setUserDataPath(m_Dir.path() + QLatin1Char('/'));
    const QString app = path(QStringLiteral("app"));
    const QString builtIn = app + QStringLiteral("/ai/ai/");
    const QString database = path(QStringLiteral("db/"));
    ASSERT_TRUE(QDir().mkpath(builtIn));
    ASSERT_TRUE(QDir().mkpath(database));
    d.setNNDatabasePath(database);
    Helper::SetAppFolderOverride(app);

    NNFilesMakeNetwork(4.5f);
    const std::vector<float> builtInWeights = NNFilesWeights(0);
    ASSERT_TRUE(d.ExportNNToPath(builtIn + QStringLiteral("same.xai")));
    NNFilesMakeNetwork(5.5f);
    const std::vector<float> databaseWeights = NNFilesWeights(0);
    ASSERT_TRUE(d.ExportNNToPath(database + QStringLiteral("same.ai")));
    d.ResetNN();
    MP_NN_ReleaseTrainingImages();
    listOf({{"same", 1}, {"same", 0}, {"gone", 0}});

    // The no-selection entry and the separator do nothing.
    NNFilesMakeNetwork(6.5f);
    const std::vector<float> kept = NNFilesWeights(0);
    mark();
    for (int index : {0, 1}) {
        choose(index);
        d.NNComboBoxChanged(index);
    }
    EXPECT_EQ(NNFilesWeights(0), kept);
    EXPECT_EQ(runs() + stops() + refreshes(), 0);

    const struct
    {
        int index;
        const std::vector<float>* weights;  // null: no network afterwards
    } entries[] = {{2, &builtInWeights}, {3, &databaseWeights}, {4, nullptr}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.index);
        mark();
        choose(e.index);
        d.NNComboBoxChanged(e.index);
        if (e.weights)
            EXPECT_EQ(NNFilesWeights(0), *e.weights);
        else
            EXPECT_FALSE(MP_NN_HasWeights());
        EXPECT_EQ(runs(), 1);
        EXPECT_EQ(stops(), 1);
        EXPECT_EQ(refreshes(), 1);
    }
    // Without the previews.
    mark();
    choose(2);
    d.NNHandleComboBoxIndex(false);
    EXPECT_EQ(NNFilesWeights(0), builtInWeights);
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(stops() + refreshes(), 0);
    d.setUserDataPath(before);
}

} // namespace
