// The presets dock's preset browser and HTML gallery in the real main window
// on a real fused series: every visible preset is applied in turn, its result
// handed to the variant browser or written as a real JPEG file by the result
// writer, and the gallery page opened through the desktop services (caught
// here). Boxes and the folder dialog are answered by a script.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/shell/modal_script.h"

#include "engine/runtime/mp_settings.h"
#include "gui/docks/hdr_exposure_label.h"
#include "gui/docks/hdr_preset_gallery.h"
#include "gui/windows/variant_browser.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

// Takes the system viewer's place for file addresses.
class CGalleryUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt finds the handler by its name, so open must stay a slot that can be called through the
    // meta-object system. The registration is global for the file scheme and keeps a plain pointer
    // to this object, so the destructor has to remove it.
    CGalleryUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~CGalleryUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Addresses in the order they were opened. A size of 1 proves that a page was opened exactly
    // once.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

using TestSupport::CCalcWindowTest;
using TestSupport::CModalScript;

// What the variant browser held when it was shown.
struct SBrowserSeen
{
    // Counts up over several browser runs on the same record, as images does. The other numbers
    // are overwritten by each run.
    int runs = 0;
    int count = 0;
    // Starts at a value that differs from -1, which the tests expect for no reference, so a
    // browser that was never recorded stands out.
    int reference = -99;
    int images = 0;
    QStringList names;
    bool previewMode = false;
    // Stays true once a difference was found, so a second run on the same record does not test it
    // again.
    bool firstDiffersFromFusion = false;
};

class PresetBrowserGallery : public CCalcWindowTest
{
protected:
    void SetUp() override
    {
        // The base goes first because dock() reaches through the main window. The tiles already in
        // the dock are then hidden and their flags kept, so that a test renders just the tiles it
        // adds itself.
        CCalcWindowTest::SetUp();
        HDRPresetsDockWidget& d = dock();
        for (HDRPresetGroupBox* tile : d.m_vPresetGroupBoxes) {
            m_vOthers.append({tile, tile->m_bVisible});
            tile->m_bVisible = false;
            tile->setHighlighted(false);
        }
        // The lambda captures the fixture while the dock is the context object, so the connection
        // would not end with the fixture. It is kept for TearDown to cut.
        m_Applied = QObject::connect(
            &d, qOverload<CPostProcessing*, HDRPresetGroupBox*>(&HDRPresetsDockWidget::updatePostProcessing), &d,
            [this](CPostProcessing*, HDRPresetGroupBox* tile) {
                m_vApplied.append(tile);
                // The comparison is for equality, so the request is raised once per count and not
                // again for later presets. With m_iCancelAt = 2 it comes while the second preset
                // is being applied; 0 switches it off.
                if (m_iCancelAt > 0 && m_vApplied.size() == m_iCancelAt)
                    MP_UI_SetCancelRequest(1);
            });
        window().m_pAlgorithmBrowser->setReference(0);
    }
    void TearDown() override
    {
        // From here on nothing may be recorded any more, since the fixture is about to go away.
        QObject::disconnect(m_Applied);
        HDRPresetsDockWidget& d = dock();
        // The running preview and the two pointers to the current post-processing have to go
        // before the tiles are deleted. After a run they refer to the m_pPostProcessing of one of
        // those tiles.
        d.stopPreviewCalculation();
        window().m_pCurrentPostProcessing = nullptr;
        window().m_pPostProcessingDockWidget->setPostProcessing(nullptr);
        for (HDRPresetGroupBox* tile : m_vAdded) {
            // Taken out of the dock's list before the delete, so the list never holds a dangling
            // pointer.
            d.m_vPresetGroupBoxes.removeOne(tile);
            delete tile;
        }
        for (const auto& [tile, visible] : m_vOthers)
            tile->m_bVisible = visible;
        // Puts back the state with just the first filter button checked. Tests that leave the
        // buttons alone rely on it when they expect a page named Alle.
        for (_QPushButton* button : d.m_vFilterButtons)
            button->setChecked(button == d.m_vFilterButtons[0]);
        // Cancel request, browser mode and the option below are state outside the fixture, so a
        // test that ends early must not hand them on to the next one.
        MP_UI_SetCancelRequest(0);
        MP_UI_SetBrowserMode(0);
        window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
        CCalcWindowTest::TearDown();
    }
    static HDRPresetsDockWidget& dock() { return *window().m_pPresetsDockWidget; }
    // A visible tile whose preset brightens by its own amount.
    HDRPresetGroupBox* AddGalleryTile(const QString& name)
    {
        HDRPresetGroupBox* tile = dock().addPresetGroupBox(QString(), true);
        SPostProcessingOperator op = TestSupport::BrightenOperator();
        // The size is read before the tile is appended, so the first tile gets 0.55, the fourth
        // 0.61 and the tenth 0.73. The eleventh starts again at 0.55, so amounts are distinct only
        // within ten neighbours.
        op.vecParameters[0].pfValues[0] = 0.55f + 0.02f * float(m_vAdded.size() % 10);
        tile->m_pPostProcessing->m_vecOperators.push_back(op);
        tile->m_pPostProcessing->SetDisplayName(name);
        // With an empty category the gallery tests can expect file names made of the number and
        // the preset name alone, such as 001_Warm.jpg.
        tile->m_pPostProcessing->SetCategory(QString());
        tile->m_bVisible = true;
        // TearDown deletes what is in this list. Callers get the tile only to change it and must
        // not delete it.
        m_vAdded.append(tile);
        return tile;
    }
    void AddGalleryTiles(int n)
    {
        // Names count from 0 while gallery files give 000 to the fusion, so P0 ends up as
        // 001_P0.jpg.
        for (int i = 0; i < n; ++i)
            AddGalleryTile(QStringLiteral("P%1").arg(i));
    }
    // A fused series shown in the presets view.
    void MakeGallerySeries()
    {
        MakeSeries(3);
        // Switches the window to the presets view, which the hidden exposure dock confirms. A
        // failed ASSERT leaves only this helper; the calling test runs on and still ends as
        // failed.
        window().updateDockWidgets(3);
        ASSERT_FALSE(window().m_pExposureSeriesDock->isVisible());
    }
    // Records what the browser shows, then does what act says.
    void WatchBrowser(CModalScript& script, SBrowserSeen* seen, bool abort)
    {
        // The callback keeps the bare pointer, so the record must be alive whenever a dialog can
        // open. It runs while the browser is open, which is the only time the images and the
        // temporary preview mode can be seen.
        script.OnDialog([seen, abort](QDialog* dialog) {
            auto* browser = qobject_cast<HDRAlgorithmBrowser*>(dialog);
            // Message boxes and folder dialogs come through here as well and are not counted as
            // browser runs.
            if (!browser)
                return;
            ++seen->runs;
            seen->count = browser->variantCount();
            seen->reference = browser->reference();
            // Goes over all possible slots and not just variantCount(), so an image left in a slot
            // beyond the count would raise the number and fail the test.
            for (int i = 0; i < c_iVariantBrowserMax; ++i)
                seen->images += browser->variantImage(i) ? 1 : 0;
            seen->previewMode = g_Options.m_bPreviewMode;
            int w = 0, h = 0;
            const unsigned short* fusion = g_pMainWindow->getFusionResult(&w, &h);
            const unsigned char* first = browser->variantImage(0);
            // The fusion has 16 bits per channel and the variant 8, so the high byte is compared:
            // 0x8040 becomes 0x80. Both are read with the fusion's size and three channels per
            // pixel, so the variant must have been rendered at that same size.
            if (fusion && first)
                for (int i = 0; i < w * h * 3 && !seen->firstDiffersFromFusion; ++i)
                    seen->firstDiffersFromFusion = first[i] != (fusion[i] >> 8);
            if (abort)
                browser->abort();
        });
    }
    static QString GalleryFolderIn(const QString& chosen)
    {
        const QStringList made = QDir(chosen).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Exactly one new folder counts as success; none or several give an empty string, which
        // the callers assert against. The path ends in a slash so that names can be appended
        // directly.
        return made.size() == 1 ? chosen + QStringLiteral("/") + made[0] + QStringLiteral("/") : QString();
    }
    static QString ReadGalleryText(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty text. A check that something is absent would
        // then pass, so it needs a check for present text beside it.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QVector<HDRPresetGroupBox*> m_vAdded;
    QVector<HDRPresetGroupBox*> m_vApplied;
    QVector<QPair<HDRPresetGroupBox*, bool>> m_vOthers;
    QMetaObject::Connection m_Applied;
    // Counted from 1 in applied presets; 0 means no cancel. Set it before the button slot is
    // called.
    int m_iCancelAt = 0;
};

// ---- preset browser ----

TEST_F(PresetBrowserGallery, BrowserClosedWithoutAChoiceReappliesTheHighlightedPreset)
{
    MakeGallerySeries();
    AddGalleryTiles(3);
    HDRPresetGroupBox* highlighted = m_vAdded[1];
    highlighted->setHighlighted(true);
    g_Options.m_bPreviewMode = false;
    // A stale value that fits none of the three variants. The run has to replace it with 1, the
    // place of the highlighted tile among the rendered ones.
    window().m_pAlgorithmBrowser->setReference(7);
    CModalScript script;
    SBrowserSeen seen;
    WatchBrowser(script, &seen, false);
    dock().presetBrowserButtonClicked();

    ASSERT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.count, 3);
    EXPECT_EQ(seen.images, 3);
    EXPECT_EQ(seen.reference, 1);
    EXPECT_TRUE(seen.previewMode);   // rendered at preview size
    EXPECT_TRUE(seen.firstDiffersFromFusion);
    // the three in tile order, then the highlighted one again
    ASSERT_EQ(m_vApplied.size(), 4);
    EXPECT_EQ(m_vApplied.mid(0, 3), m_vAdded);
    EXPECT_EQ(m_vApplied[3], highlighted);
    EXPECT_EQ(window().m_pCurrentPostProcessing, highlighted->m_pPostProcessing);
    EXPECT_EQ(dock().getHighlightedPreset(), highlighted);
    EXPECT_FALSE(g_Options.m_bPreviewMode);   // back as before
    EXPECT_EQ(MP_GetBrowserMode(), 0);
    // the previews no longer point into freed buffers
    EXPECT_EQ(window().m_pAlgorithmBrowser->variantImage(0), nullptr);
}

// Unlike closing without a choice, aborting restores nothing: there is no fourth application, the
// highlight has moved from the first tile to the last rendered one, and preview mode stays on
// although it was off before.
TEST_F(PresetBrowserGallery, AbortedBrowserLeavesTheLastRenderedPresetApplied)
{
    MakeGallerySeries();
    AddGalleryTiles(3);
    m_vAdded[0]->setHighlighted(true);
    g_Options.m_bPreviewMode = false;
    CModalScript script;
    SBrowserSeen seen;
    WatchBrowser(script, &seen, true);
    dock().presetBrowserButtonClicked();

    ASSERT_EQ(seen.runs, 1);
    EXPECT_EQ(window().m_pAlgorithmBrowser->variantResult(), -2);
    ASSERT_EQ(m_vApplied.size(), 3);
    EXPECT_EQ(window().m_pCurrentPostProcessing, m_vAdded[2]->m_pPostProcessing);
    EXPECT_EQ(dock().getHighlightedPreset(), m_vAdded[2]);
    EXPECT_TRUE(g_Options.m_bPreviewMode);   // stays as it is now
}

TEST_F(PresetBrowserGallery, ReferenceOnlyWhenTheHighlightedPresetWasRendered)
{
    MakeGallerySeries();
    AddGalleryTiles(2);
    HDRPresetGroupBox* hidden = AddGalleryTile(QStringLiteral("hidden"));
    hidden->m_bVisible = false;
    hidden->setHighlighted(true);
    // 1 would be a valid index for two variants, so a leftover would look plausible. The expected
    // -1 shows that it was really reset.
    window().m_pAlgorithmBrowser->setReference(1);
    CModalScript script;
    SBrowserSeen seen;
    WatchBrowser(script, &seen, false);
    dock().presetBrowserButtonClicked();
    ASSERT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.count, 2);
    EXPECT_EQ(seen.reference, -1);   // nothing left from before
    // closed without a choice: the hidden highlighted preset is applied again
    EXPECT_EQ(m_vApplied.last(), hidden);

    // without any highlighted preset nothing is applied after the browser
    m_vApplied.clear();
    hidden->setHighlighted(false);
    // Applying a preset also moves the highlight to it, so every added tile is cleared and not
    // just the hidden one.
    for (HDRPresetGroupBox* tile : m_vAdded)
        tile->setHighlighted(false);
    dock().presetBrowserButtonClicked();
    EXPECT_EQ(seen.runs, 2);
    EXPECT_EQ(seen.reference, -1);
    // Just the two visible presets rendered for the browser; a third entry would be a preset
    // applied after closing.
    EXPECT_EQ(m_vApplied.size(), 2);
}

TEST_F(PresetBrowserGallery, BrowserRendersAtMost512Presets)
{
    // About 5000 pixels per preview keeps more than 500 renderings short.
    MP_UI_SetPreviewMegapixels(0.005f);
    MakeGallerySeries();
    // One more than the limit. The tile at index 511 must be the last one rendered and the one at
    // 512 is left out.
    AddGalleryTiles(513);
    CModalScript script;
    SBrowserSeen seen;
    // Aborting avoids a further application after the browser, so the list of applied presets
    // holds the renderings alone.
    WatchBrowser(script, &seen, true);
    dock().presetBrowserButtonClicked();
    ASSERT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.count, 512);
    EXPECT_EQ(seen.images, 512);
    EXPECT_EQ(m_vApplied.size(), 512);
    EXPECT_EQ(m_vApplied.last(), m_vAdded[511]);
}

// Pins the limit from both sides: 100 visible presets open the browser at once, 101 ask first, and
// 101 with the option off do not ask.
TEST_F(PresetBrowserGallery, ManyPresetsAskFirstWhileSafetyQuestionsAreOn)
{
    const QString question = QStringLiteral(
        "Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?");
    MP_UI_SetPreviewMegapixels(0.005f);
    MakeGallerySeries();
    AddGalleryTiles(100);
    window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    {
        CModalScript script;
        SBrowserSeen seen;
        WatchBrowser(script, &seen, true);
        dock().presetBrowserButtonClicked();
        EXPECT_FALSE(script.m_lstSeen.contains(question));
        EXPECT_EQ(seen.runs, 1);
    }
    AddGalleryTile(QStringLiteral("one more"));
    // Drops the 100 applications of the first run, so that an empty list below proves that nothing
    // was rendered after the answer no.
    m_vApplied.clear();
    {
        CModalScript script;
        script.Answer(question, QStringLiteral("Nein"));
        SBrowserSeen seen;
        WatchBrowser(script, &seen, true);
        dock().presetBrowserButtonClicked();
        EXPECT_EQ(script.m_lstSeen, QStringList{question});
        EXPECT_EQ(seen.runs, 0);
        EXPECT_TRUE(m_vApplied.isEmpty());
    }
    // the same number with the option off: no question
    window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    {
        CModalScript script;
        SBrowserSeen seen;
        WatchBrowser(script, &seen, true);
        dock().presetBrowserButtonClicked();
        EXPECT_FALSE(script.m_lstSeen.contains(question));
        EXPECT_EQ(seen.count, 101);
    }
}

TEST_F(PresetBrowserGallery, BrowserAndGalleryWithoutSeriesOrPresetSaySoAndStop)
{
    CGalleryUrlCatcher catcher;
    // Visible presets are present, so the absent series is the only reason left for the message.
    AddGalleryTiles(2);
    // Both slots have the same signature and must stop in the same way, so they run through one
    // loop with a fresh script each.
    for (auto slot : {&HDRPresetsDockWidget::presetBrowserButtonClicked, &HDRPresetsDockWidget::galleryButtonClicked}) {
        CModalScript script;
        (dock().*slot)();
        // ASSERT and not EXPECT, because the next line reads the first entry.
        ASSERT_EQ(script.m_lstSeen.size(), 1);
        EXPECT_TRUE(script.m_lstSeen[0].startsWith(QStringLiteral("Es ist keine berechnete Belichtungsreihe")));
    }
    MakeGallerySeries();
    for (HDRPresetGroupBox* tile : m_vAdded)
        tile->m_bVisible = false;
    for (auto slot : {&HDRPresetsDockWidget::presetBrowserButtonClicked, &HDRPresetsDockWidget::galleryButtonClicked}) {
        CModalScript script;
        (dock().*slot)();
        EXPECT_EQ(script.m_lstSeen, QStringList{QStringLiteral("Aktuell sind keine Voreinstellungen ausgewählt")});
    }
    EXPECT_TRUE(m_vApplied.isEmpty());
    EXPECT_TRUE(catcher.urls.isEmpty());
}

// ---- gallery ----

TEST_F(PresetBrowserGallery, GalleryWritesJpegFilesAndAnEscapedPageAndOpensIt)
{
    MakeGallerySeries();
    AddGalleryTile(QStringLiteral("Warm"));
    // Holds characters that matter both in a file name and in HTML. In the file name <, > and /
    // turn into underscores and the two dots together into one, so the part >../x ends as ___x.
    HDRPresetGroupBox* hostile = AddGalleryTile(QStringLiteral("<script>alert(1)</script>../x"));
    AddGalleryTile(QStringLiteral("Kühl"));
    m_vAdded[0]->setHighlighted(true);
    // With no filter button checked there is no caption to use, and page and image folder are
    // called gallery.
    for (_QPushButton* button : dock().m_vFilterButtons)
        button->setChecked(false);
    QTemporaryDir target;
    CGalleryUrlCatcher catcher;
    CModalScript script;
    script.FileDialog(target.path());
    // Taken before the run. Only the day is compared below, since the time of day in the folder
    // name cannot be foreseen.
    const QDateTime before = QDateTime::currentDateTime();
    dock().galleryButtonClicked();

    EXPECT_EQ(script.m_lstSeen, QStringList{QStringLiteral("<file dialog>")});
    const QString folder = GalleryFolderIn(target.path());
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.contains(QStringLiteral(" Gallery ") + before.toString(QStringLiteral("yyyyMMdd_"))));
    const QString images = folder + QStringLiteral("images/gallery/");
    // Number 000 is the plain fusion, the presets follow from 001 in tile order. The padded number
    // makes sorting by name give that same order.
    const QStringList expected = {QStringLiteral("000_Tarvo Fusion.jpg"), QStringLiteral("001_Warm.jpg"),
                                  PresetGalleryImageName(2, hostile->m_pPostProcessing->GetCategoryDisplayName()),
                                  QStringLiteral("003_Kühl.jpg")};
    EXPECT_EQ(expected[2], QStringLiteral("002__script_alert(1)__script___x.jpg"));
    EXPECT_EQ(QDir(images).entryList(QDir::Files, QDir::Name), expected);
    // FreeImage looks at the file's content here, so a file that merely ends in .jpg would not
    // pass. encodeName is needed because the function takes a narrow path and one name has an
    // umlaut.
    for (const QString& name : expected)
        EXPECT_EQ(FreeImage_GetFileType(QFile::encodeName(images + name).constData(), 0), FIF_JPEG)
            << name.toStdString();
    const QString page = folder + QStringLiteral("gallery.html");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(page));
    const QString text = ReadGalleryText(page);
    EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_FALSE(text.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(text.contains(QStringLiteral(" 'gallery'</h1>")));
    // The link carries the umlaut percent-encoded as its UTF-8 bytes C3 BC, while the visible
    // caption keeps it as a letter.
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"images/gallery/003_K%C3%BChl.jpg\"")));
    EXPECT_TRUE(text.contains(QStringLiteral(">Kühl</a>")));
    // One cell for the fusion and one for each of the three presets.
    EXPECT_EQ(text.count(QStringLiteral("<td align=\"center\">")), 4);
    // the preset highlighted before is applied again
    ASSERT_EQ(m_vApplied.size(), 4);
    // Three renderings and then the restored preset. The fusion image is no preset and does not
    // show up in the list.
    EXPECT_EQ(m_vApplied.last(), m_vAdded[0]);
    EXPECT_EQ(window().m_pCurrentPostProcessing, m_vAdded[0]->m_pPostProcessing);
    EXPECT_EQ(MP_GetBrowserMode(), 0);
}

TEST_F(PresetBrowserGallery, GalleryOfTheFirstCategoryIsNamedByItsCaption)
{
    MakeGallerySeries();
    AddGalleryTiles(1);
    for (_QPushButton* button : dock().m_vFilterButtons)
        button->setChecked(button == dock().m_vFilterButtons[0]);
    QTemporaryDir target;
    CGalleryUrlCatcher catcher;
    CModalScript script;
    script.FileDialog(target.path());
    dock().galleryButtonClicked();
    const QString folder = GalleryFolderIn(target.path());
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Alle.html")));
    // The fusion and the single preset.
    EXPECT_EQ(QDir(folder + QStringLiteral("images/Alle/")).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(folder + QStringLiteral("Alle.html")));
}

TEST_F(PresetBrowserGallery, CancelDuringTheGalleryWritesThePageWithTheImagesSoFar)
{
    MakeGallerySeries();
    AddGalleryTiles(4);
    // Highlights the tile that the cancelled run never reaches, so its entry at the end can only
    // come from restoring it.
    m_vAdded[3]->setHighlighted(true);
    // The request arrives while P1 is applied. P1 is still written and P2 is not, which leaves the
    // fusion and two presets, three files and three cells in all.
    m_iCancelAt = 2;
    QTemporaryDir target;
    CGalleryUrlCatcher catcher;
    CModalScript script;
    const QString question = QStringLiteral("Soll die Berechnung der Galerie wirklich abgebrochen werden?");
    script.Answer(question, QStringLiteral("Ja"));
    script.FileDialog(target.path());
    dock().galleryButtonClicked();

    // The order matters: the folder is chosen before the calculation starts, and the question
    // comes out of the running calculation.
    EXPECT_EQ(script.m_lstSeen, (QStringList{QStringLiteral("<file dialog>"), question}));
    const QString folder = GalleryFolderIn(target.path());
    ASSERT_FALSE(folder.isEmpty());
    const QStringList files = QDir(folder + QStringLiteral("images/Alle/")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"000_Tarvo Fusion.jpg", "001_P0.jpg", "002_P1.jpg"}));
    const QString text = ReadGalleryText(folder + QStringLiteral("Alle.html"));
    EXPECT_EQ(text.count(QStringLiteral("<td align=\"center\">")), 3);
    EXPECT_FALSE(text.contains(QStringLiteral("003_")));
    ASSERT_EQ(m_vApplied.size(), 3);
    EXPECT_EQ(m_vApplied.last(), m_vAdded[3]);
    EXPECT_EQ(catcher.urls.size(), 1);
}

TEST_F(PresetBrowserGallery, CancelAnsweredNoGoesOnWithEveryPreset)
{
    MakeGallerySeries();
    AddGalleryTiles(3);
    // Raised at the very first preset, so nearly the whole gallery still has to follow after the
    // answer no.
    m_iCancelAt = 1;
    QTemporaryDir target;
    CGalleryUrlCatcher catcher;
    CModalScript script;
    script.Answer(QStringLiteral("Soll die Berechnung der Galerie wirklich abgebrochen werden?"), QStringLiteral("Nein"));
    script.FileDialog(target.path());
    dock().galleryButtonClicked();
    const QString folder = GalleryFolderIn(target.path());
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QDir(folder + QStringLiteral("images/Alle/")).entryList(QDir::Files).size(), 4);
    // The refused request must be withdrawn, or it would still be pending for whatever is
    // calculated next.
    EXPECT_EQ(MP_GetCancelRequest(), 0);
}

TEST_F(PresetBrowserGallery, PreviewSizeQuestionOnlyOutsidePreviewMode)
{
    const QString question = QStringLiteral("Soll die Gallerie in der Vorschaugröße erzeugt werden?");
    MakeGallerySeries();
    AddGalleryTiles(1);
    window().m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    CGalleryUrlCatcher catcher;
    {
        // preview mode on: nothing asked
        g_Options.m_bPreviewMode = true;
        CModalScript script;
        // An empty path stands for a cancelled folder dialog, so the run ends before any preset is
        // applied.
        script.FileDialog(QString());
        dock().galleryButtonClicked();
        EXPECT_EQ(script.m_lstSeen, QStringList{QStringLiteral("<file dialog>")});
        EXPECT_TRUE(g_Options.m_bPreviewMode);
    }
    {
        // off: asked; yes switches it on, the cancelled folder dialog back off
        g_Options.m_bPreviewMode = false;
        CModalScript script;
        script.Answer(question, QStringLiteral("Ja"));
        script.FileDialog(QString());
        bool modeDuringDialog = false;
        // The slot blocks in the dialog's own event loop, and the timer fires inside that loop. It
        // reads the mode only while a file dialog is the active modal window, as the mode is
        // already back to off once the slot returns.
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&modeDuringDialog]() {
            if (qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                modeDuringDialog = g_Options.m_bPreviewMode;
        });
        probe.start(1);
        dock().galleryButtonClicked();
        // The question about the size comes before the folder dialog.
        EXPECT_EQ(script.m_lstSeen, (QStringList{question, QStringLiteral("<file dialog>")}));
        EXPECT_TRUE(modeDuringDialog);
        EXPECT_FALSE(g_Options.m_bPreviewMode);
    }
    EXPECT_TRUE(m_vApplied.isEmpty());
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST_F(PresetBrowserGallery, PageThatCannotBeWrittenIsReportedAndNotOpened)
{
    MakeGallerySeries();
    AddGalleryTiles(1);
    QTemporaryDir target;
    // a folder where the page would go, for every second the run may start in
    const QString product = QCoreApplication::translate("Program", "VERSION_NAME_NEUTRAL TARVO");
    const QDateTime now = QDateTime::currentDateTime();
    // A directory at the page's path makes opening that path as a file fail. The folder name
    // depends on the start time, so 30 consecutive seconds are prepared to allow for a slow start.
    for (int s = 0; s < 30; ++s)
        ASSERT_TRUE(QDir().mkpath(target.path() + QStringLiteral("/") +
                                  SafeGalleryFileName(PresetGalleryTitle(product, now.addSecs(s))) +
                                  QStringLiteral("/Alle.html")));
    CGalleryUrlCatcher catcher;
    CModalScript script;
    script.FileDialog(target.path());
    dock().galleryButtonClicked();
    // The folder dialog first, then the message. Only the start of its text is compared.
    ASSERT_EQ(script.m_lstSeen.size(), 2);
    EXPECT_TRUE(script.m_lstSeen[1].startsWith(QStringLiteral("Die Seite der Galerie konnte nicht geschrieben werden")));
    EXPECT_TRUE(catcher.urls.isEmpty());
}

} // namespace

#include "test_presets_browser_gallery.moc"
