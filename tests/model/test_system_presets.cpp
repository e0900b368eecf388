// The presets shipped with the program: made from the embedded catalogue,
// every operator built and effective, written by the preset writer and read
// back unchanged, one per file, in the dock's categories.

#include "model/system_presets.h"

#include "model/operator_catalogue.h"
#include "model/postprocessing.h"
#include "model/postprocessing_dock.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The embedded catalogue as the dock that Load asks about kernels.
struct SystemPresetCatalogueDock : IPostProcessingDock
{
    QStringList kernels;
    bool isKernelInCatalogue(const QString& kernel) const override { return kernels.contains(kernel); }
};

class SystemPresets : public ::testing::Test
{
protected:
    // The dock gets a copy of the kernel list, so the catalogue has to be read first; otherwise
    // the dock would know no kernel.
    void SetUp() override
    {
        m_Catalogue.ReadEmbedded();
        m_Dock.kernels = m_Catalogue.Kernels();
        PostProcessingServices::SetDock(&m_Dock);
    }
    // The services were given a pointer to a member of this fixture, which is destroyed after the
    // test, so the pointer is cleared here.
    void TearDown() override { PostProcessingServices::SetDock(nullptr); }

    COperatorCatalogue m_Catalogue;
    SystemPresetCatalogueDock m_Dock;
};

TEST_F(SystemPresets, EveryOperatorIsBuiltEffectiveAndLaidOutAsTheCatalogueSays)
{
    std::vector<SSystemPreset> presets;
    QString error;
    ASSERT_TRUE(MakeSystemPresets(m_Catalogue, &presets, &error)) << error.toStdString();
    ASSERT_GE(presets.size(), 5u);
    const QSet<QString> keys = {"natural", "color", "monochrome", "3d", "landscape", "glow", "contrast", "spotlight"};
    // Sets drop duplicates, so a size equal to the preset count at the end proves that file names
    // and display names are unique.
    QSet<QString> files, names, categories;
    for (const SSystemPreset& preset : presets) {
        const CPostProcessing& s = *preset.pSetting;
        SCOPED_TRACE(preset.strFileName.toStdString());
        EXPECT_TRUE(preset.strFileName.startsWith("tarvopp_v3_") && preset.strFileName.endsWith(".ini"));
        EXPECT_TRUE(keys.contains(s.GetCategory())) << s.GetCategory().toStdString();
        EXPECT_FALSE(s.GetSearchTag().isEmpty());
        files << preset.strFileName;
        names << s.m_strDisplayName;
        categories << s.GetCategory();
        ASSERT_FALSE(s.m_vecOperators.empty());
        for (const SPostProcessingOperator& op : s.m_vecOperators) {
            SCOPED_TRACE(op.strKernel.toStdString());
            // The same index is used for Kernels() and Operators(), so the two lists must run in
            // the same order. An unknown kernel gives -1 and stops the test before the lookup.
            const int index = m_Catalogue.Kernels().indexOf(op.strKernel);
            ASSERT_GE(index, 0);
            EXPECT_EQ(op.uiKernelHash, COperatorCatalogue::KernelHash(op.strKernel));
            EXPECT_TRUE(op.bActive);
            // Changes the image with these values.
            EXPECT_TRUE(CPostProcessing::IsOperatorEffective(op));
            // One row per catalogue element: sliders, then combos, then shapes.
            int sliders = 0, combos = 0, shapes = 0;
            // Counts the kinds whatever order the catalogue lists them in; a parameter that is
            // neither slider nor combo counts as a shape.
            for (const SCatalogueParameter& p : m_Catalogue.Operators()[index].vecParameters)
                (p.eType == eSLIDER ? sliders : p.eType == eCOMBO ? combos : shapes) += 1;
            ASSERT_EQ(int(op.vecParameters.size()), sliders + combos + shapes);
            for (int r = 0; r < int(op.vecParameters.size()); ++r) {
                const SParameterBlock& row = op.vecParameters[size_t(r)];
                // With two sliders and one combo, rows 0 and 1 must be sliders, row 2 the combo
                // and any later row a shape.
                const int kind = r < sliders ? eSLIDER : r < sliders + combos ? eCOMBO : eGEO;
                EXPECT_EQ(row.eType, kind) << r;
                if (kind == eSLIDER) {
                    EXPECT_GE(row.pfValues[0], 0.0f);
                    EXPECT_LE(row.pfValues[0], 1.0f);
                } else if (kind == eCOMBO) {
                    EXPECT_EQ(row.pfValues[1], 100.0f);
                }
            }
        }
    }
    EXPECT_EQ(files.size(), int(presets.size()));
    EXPECT_EQ(names.size(), int(presets.size()));
    EXPECT_GE(categories.size(), 5);
}

TEST_F(SystemPresets, WrittenFilesReadBackAsMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This folder does not exist yet, so the writer has to create it.
    const QString folder = dir.filePath("settings");
    QStringList written;
    QString error;
    ASSERT_TRUE(WriteSystemPresets(folder, &written, &error)) << error.toStdString();
    std::vector<SSystemPreset> made;
    // The writer takes no catalogue and hands back only paths, so this second set serves as the
    // reference. The two are compared by position, which needs both runs to give the same presets
    // in the same order.
    ASSERT_TRUE(MakeSystemPresets(m_Catalogue, &made, &error));
    ASSERT_EQ(written.size(), int(made.size()));
    // The dock's name filter finds exactly these.
    EXPECT_EQ(QDir(folder).entryList({"tarvopp_v3_*.ini"}, QDir::Files, QDir::Name).size(), written.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(written[int(i)].toStdString());
        EXPECT_EQ(QFileInfo(written[int(i)]).fileName(), made[i].strFileName);
        CPostProcessing read;
        read.SetFileName(written[int(i)]);
        // Standard output is captured around Load to look for messages about clamping. The capture
        // ends before the assertion, so that a failure is still printed.
        testing::internal::CaptureStdout();
        const bool loaded = read.Load();
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << read.m_strLoadError.toStdString();
        // Shipped values lie inside their controls' ranges.
        EXPECT_EQ(log.find("clamped"), std::string::npos) << log;
        const CPostProcessing& s = *made[i].pSetting;
        EXPECT_EQ(read.m_strDisplayName, s.m_strDisplayName);
        EXPECT_EQ(read.GetCategory(), s.GetCategory());
        EXPECT_EQ(read.GetSearchTag(), s.GetSearchTag());
        // Sizes are asserted before each loop, since one counter indexes both presets.
        ASSERT_EQ(read.m_vecOperators.size(), s.m_vecOperators.size());
        for (size_t k = 0; k < s.m_vecOperators.size(); ++k) {
            const SPostProcessingOperator& a = read.m_vecOperators[k];
            const SPostProcessingOperator& b = s.m_vecOperators[k];
            EXPECT_EQ(a.strKernel, b.strKernel);
            EXPECT_EQ(a.bActive, b.bActive);
            ASSERT_EQ(a.vecParameters.size(), b.vecParameters.size());
            for (size_t r = 0; r < b.vecParameters.size(); ++r) {
                EXPECT_EQ(a.vecParameters[r].eType, b.vecParameters[r].eType);
                // All 256 values of a row are compared. The tolerance absorbs rounding in the
                // file: 0.3337 read back as 0.334 passes, 0.335 does not.
                for (int v = 0; v < 256; ++v)
                    EXPECT_NEAR(a.vecParameters[r].pfValues[v], b.vecParameters[r].pfValues[v], 0.0011f);
            }
        }
    }
}

TEST_F(SystemPresets, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file stands where the parent folder would have to be, so creating the folder fails
    // whatever rights the user has.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList written;
    QString error;
    EXPECT_FALSE(WriteSystemPresets(dir.filePath("file/settings"), &written, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(written.isEmpty());
}

} // namespace
