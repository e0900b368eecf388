/*
 * Shows one exposure series as a group box of thumbnails with a larger result preview, and runs
 * that series through loading, fusion and post-processing. The row owns its series, and thumbnail
 * label i stands for exposure i, so the label searches turn a mouse target into an index. A run
 * works from the path list that updateImageList stores beforehand: loadSeriesForRun replaces the
 * series with a newly loaded one, then either post-processing or the 32-bit merge follows. Hover
 * popup, cut image and preset choice are file-level globals shared between rows. Edits that
 * concern more than this row leave as signals.
 */
#include "gui/windows/hdr_batch_series_row.h"
#include "gui/windows/hdr_batch_run.h"

#include "engine/fusion/mp_hdr32.h"
#include "engine/fusion/mp_stack_merge.h"
#include "foundation/app_state.h"
#include "foundation/progress.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_operator_dock.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_support.h"
#include "gui/windows/hdr_options_window.h"
#include "gui/windows/hdr_batch_filters.h"
#include "model/exposure.h"
#include "model/postprocessing.h"

#include <FreeImage.h>

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Read by updateTitle: the file extension can be appended to a row title only while this is 0.
int g_iBatchMatchMode = 0;
// Index of the preset tile whose processing chain postProcess applies, the same for all rows.
int g_iBatchPresetIndex = 0;
QLabel* g_pBatchHoverPopup = nullptr;
// The label whose picture the popup shows. Null while the popup is hidden; labelLeft compares
// against it, so keep it in step with the popup.
QLabel* g_pBatchHoverSource = nullptr;
// True while a row's context menu is open; the hover slots then do nothing, so the popup cannot
// come up over the menu.
bool g_bBatchContextMenuOpen = false;
// Row and label of a cut image waiting for a paste. Set and clear both together, because the paste
// check needs both.
HDRBatchExposureWidget* g_pBatchCutRow = nullptr;
HDRExposureLabel* g_pBatchCutLabel = nullptr;

namespace {

QString BatchRowTip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

struct SBatchRowAction
{
    const char* icon;
    const char* text;
};

// Indexed by the eACT_ values, so the order here must follow the enum. The texts are only marked
// for translation here; the constructor passes them to tr().
const SBatchRowAction c_BatchRowActions[HDRBatchExposureWidget::eACT_COUNT] = {
    { "BatchSeriesLoad", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Als Projekt öffnen") },
    { "BatchSeriesDeactivate", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Belichtungsreihe deaktivieren") },
    { "BatchSeriesDelete", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Belichtungsreihe entfernen") },
    { "BatchSeriesNew", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Bild in neue Reihe verschieben") },
    { "BatchImageCut", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Bild ausschneiden") },
    { "BatchImagePaste", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Bild einfügen") },
    { "BatchImageDelete", QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Bild entfernen") },
};

// Restores the application's preview flag when a run step leaves.
struct SBatchFullSizeScope
{
    // Must exist before the series is loaded, since the load as well as the later steps should see
    // the full-size flag.
    SBatchFullSizeScope() { CAppState::Instance()->m_bPreviewMode = false; }
    // Sets the flag to true whatever it was before, so an inner scope would end full-size mode for
    // an outer one. Do not nest these.
    ~SBatchFullSizeScope() { CAppState::Instance()->m_bPreviewMode = true; }
};

} // namespace

// ---- labels ---------------------------------------------------------------------------------

_HDRExposureLabel::_HDRExposureLabel(QWidget* parent)
    : HDRExposureLabel(parent)
{
}

// Draws the picture centred, with its proportions kept, at least one pixel from the edge. A 500 x
// 200 pixmap in a 27 x 22 label gets a 25 x 20 box, is scaled to 25 x 10 and is drawn at (1, 6).
// The base paintEvent is not called, so scaledContents does not stretch the picture.
void _HDRExposureLabel::paintEvent(QPaintEvent*)
{
    const QPixmap pm = pixmap();
    if (pm.isNull())
        return;
    const QPixmap scaled =
        pm.scaled(width() - 2, height() - 2, Qt::KeepAspectRatio, Qt::FastTransformation);
    QPainter painter(this);
    painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

HDRPreviewLabel::HDRPreviewLabel(QWidget* parent)
    : _HDRExposureLabel(parent)
{
}

void HDRPreviewLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit SigDoubleClicked();
    HDRExposureLabel::mouseDoubleClickEvent(event);
}

// ---- row ------------------------------------------------------------------------------------

HDRBatchExposureWidget::HDRBatchExposureWidget(int browserMode)
    : QGroupBox(nullptr)
    , m_iBrowserMode(browserMode)
{
    // Only batch rows (mode 0) have the check box that activates or deactivates them; browser rows
    // do not.
    setCheckable(browserMode == 0);
    setChecked(true);
    setToolTip(BatchRowTip(browserMode ? tr("gefundene Belichtungsreihe tarvo Browser")
                                       : tr("gefundene Belichtungsreihe tarvo")));

    auto* outer = new QHBoxLayout(this);
    if (GUI::IsLargeScreen())
        outer->setContentsMargins(4, 10, 4, 4);
    else
        outer->setContentsMargins(4, 2, 4, 4);
    auto* rows = new QVBoxLayout();
    rows->setSpacing(0);
    outer->addLayout(rows);

    m_vLabels.reserve(c_iLabelCount);
    constexpr int perRow = 25;
    // Lines of 25 labels. The integer division drops a remainder, so c_iLabelCount has to be a
    // multiple of 25 for the vector to reach that size.
    for (int r = 0; r < c_iLabelCount / perRow; ++r) {
        auto* line = new QHBoxLayout();
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->setSpacing(0);
        rows->addLayout(line);
        for (int k = 0; k < perRow; ++k) {
            auto* label = new _HDRExposureLabel(this);
            label->setScaledContents(true);
            label->setFixedSize(27, 22);
            label->setLineWidth(0);
            label->m_bHighlightEnabled = false;
            // The vector's size is still this label's own index here, because the append comes
            // later. Only the first line starts visible; updateThumbnails shows further labels
            // when images need them.
            label->setVisible(m_vLabels.size() < perRow);
            connect(label, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered,
                    Qt::DirectConnection);
            connect(label, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft,
                    Qt::DirectConnection);
            line->addWidget(label);
            m_vLabels.append(label);
        }
    }

    outer->addSpacing(1);
    m_pPreviewLabel = new HDRPreviewLabel(this);
    m_pPreviewLabel->setScaledContents(true);
    m_pPreviewLabel->setFixedSize(84, 68);
    m_pPreviewLabel->m_bHighlightEnabled = false;
    m_pPreviewLabel->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral(
        "QLabel { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: "
        "#STYLE_BACKGROUND; } QLabel:hover { border-color: #STYLE_MAINCOLOR+1; background: #STYLE_MAINCOLOR-2; }")));
    connect(m_pPreviewLabel, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered);
    connect(m_pPreviewLabel, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft);
    connect(m_pPreviewLabel, &HDRPreviewLabel::SigDoubleClicked, this,
            &HDRBatchExposureWidget::OnPreviewDoubleClicked);
    outer->addWidget(m_pPreviewLabel);

    // The actions are created once as children of the row and reused by each menu. They share one
    // slot, which tells them apart by sender().
    for (int i = 0; i < eACT_COUNT; ++i) {
        m_apActions[i] = new QAction(QIcon::fromTheme(QString::fromLatin1(c_BatchRowActions[i].icon), QIcon()),
                                     tr(c_BatchRowActions[i].text), this);
        connect(m_apActions[i], &QAction::triggered, this, &HDRBatchExposureWidget::contextMenuClicked);
    }

    m_pSeries = new CExposureSeries();
}

HDRBatchExposureWidget::~HDRBatchExposureWidget()
{
    // The globals outlive the row, so pointers into it are dropped here. The thumbnails are child
    // widgets and still exist at this point, which makes the parent() test below valid.
    if (g_pBatchCutRow == this) {
        g_pBatchCutRow = nullptr;
        g_pBatchCutLabel = nullptr;
    }
    if (g_pBatchHoverSource && g_pBatchHoverSource->parent() == this)
        g_pBatchHoverSource = nullptr;
    delete m_pSeries;
    m_pSeries = nullptr;
}

HDRExposureLabel* HDRBatchExposureWidget::thumbnailLabel(int index) const
{
    return index >= 0 && index < m_vLabels.size() ? m_vLabels[index] : nullptr;
}

// Success is read from the exposure count before and after the append; an unchanged count means
// that the series did not take the image, and the row is left as it was.
bool HDRBatchExposureWidget::addExposure(CExposure* exposure)
{
    if (!m_pSeries || !exposure)
        return false;
    const int before = int(m_pSeries->m_vExposures.size());
    m_pSeries->AppendExposure(exposure);
    if (int(m_pSeries->m_vExposures.size()) == before)
        return false;
    updateThumbnails(false);
    return true;
}

// Removes the exposure behind a thumbnail. With deleteIt the result is null even on success, since
// the pointer must not be used any more; null therefore does not tell a deletion from an unknown
// label.
CExposure* HDRBatchExposureWidget::takeExposure(HDRExposureLabel* label, bool deleteIt)
{
    if (!m_pSeries || !label)
        return nullptr;
    const int n = exposureCount();
    int index = -1;
    for (int i = 0; i < n && i < m_vLabels.size(); ++i)
        if (m_vLabels[i] == label) {
            index = i;
            break;
        }
    if (index < 0)
        return nullptr;
    CExposure* exposure = m_pSeries->m_vExposures[index];
    m_pSeries->RemoveExposure(exposure, deleteIt, true);
    updateThumbnails(false);
    return deleteIt ? nullptr : exposure;
}

float HDRBatchExposureWidget::matchScore(CExposure* candidate)
{
    return m_pSeries ? m_pSeries->GetSimilarity(candidate) : 0.0f;
}

// Redraws the thumbnails when forced, or when the image count is a multiple of the step, which
// saves work while many images are added. With a step of 5, 12 images skip the redraw (12 % 5 = 2)
// and 15 cause it. An emptied row is redrawn as well, because 0 leaves no remainder.
// BatchThumbnailStep must not return 0.
void HDRBatchExposureWidget::updateThumbnails(bool force)
{
    const int n = exposureCount();
    if (force || n % BatchThumbnailStep(n) == 0) {
        ++m_iThumbnailRedraws;
        // Every label is reset first, so that those beyond the new count lose their old picture.
        // The first c_iPlaceholders stay visible even when empty. The reset also clears the
        // highlight, and with it the user's image selection.
        for (int i = 0; i < m_vLabels.size(); ++i) {
            _HDRExposureLabel* label = m_vLabels[i];
            label->setStyleSheet(QString());
            label->clear();
            label->setLineWidth(0);
            label->setVisible(i < c_iPlaceholders);
            label->m_bHighlightEnabled = false;
            label->m_bHighlighted = false;
        }
        const QString sheet = GUI::ResolveStyleSheet(
            QStringLiteral("QLabel { border: 2px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; "
                           "background: rgb(%1, %2, %3); } QLabel:hover { border-color: #STYLE_MAINCOLOR+1;  "
                           "background: #STYLE_MAINCOLOR-2; } QLabel:disabled { border-color: "
                           "#STYLE_BORDERCOLOR+3; }")
                .arg(46)
                .arg(46)
                .arg(46));
        QPixmap last;
        for (int k = 0; k < n && k < m_vLabels.size(); ++k) {
            CExposure* e = m_pSeries->m_vExposures[k];
            const QPixmap pm = e->GetPixmap(e->m_iPreviewWidth, e->m_iPreviewHeight);
            _HDRExposureLabel* label = m_vLabels[k];
            label->setStyleSheet(sheet);
            label->setPixmap(pm);
            label->setLineWidth(2);
            label->setVisible(true);
            if (m_iBrowserMode) {
                label->m_bHighlightEnabled = true;
                label->m_bHighlighted = false;
            }
            last = pm;
        }
        if (n > 0 && !last.isNull())
            m_pPreviewLabel->setPixmap(last);
    }
    // The title is brought up to date even when the thumbnail redraw was skipped.
    if (n > 0)
        updateTitle();
}

// Builds the title from the series' result name and, if the option is set in match mode 0, the
// extension of the first image: "IMG_1.CR2" adds "_CR2". The series needs at least one exposure;
// otherwise the old title stays.
void HDRBatchExposureWidget::updateTitle()
{
    if (!m_pSeries || m_pSeries->m_vExposures.isEmpty())
        return;
    const QString name = m_pSeries->m_vExposures.first()->GetFileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    QString title = m_pSeries->GetResultFileName(30, false);
    if (g_iBatchMatchMode == 0 && g_pOptionsWindow &&
        g_pOptionsWindow->m_pBatchAutoAddExtensionCheckBox->isChecked())
        title += QLatin1Char('_') + extension;
    setTitle(title);
}

// The selection has no storage of its own: it is the label's highlight flag, which
// updateThumbnails enables in browser mode only.
bool HDRBatchExposureWidget::isImageSelected(int index) const
{
    if (index < 0 || index >= m_vLabels.size())
        return false;
    return m_vLabels[index]->m_bHighlighted;
}

// Does not fuse anything: it copies the operator name and parameters chosen in the dock into the
// series. Call it before the step that fuses. Without a dock the series keeps what it has.
void HDRBatchExposureWidget::calculateFusion(CExposureSeries* series)
{
    if (!g_pOperatorDock)
        return;
    series->m_strFusionOperator = g_pOperatorDock->getSelectedOperatorName();
    g_pOperatorDock->getOperatorParameters(series->m_fParams);
}

// Runs the selected preset's chain on the series' preview or full-size buffer. The chain belongs
// to the preset tile and is used by other rows too, so it is pointed at this series first, then
// the source image is set, then it runs. The result is not returned; callers fetch it through the
// post-processing image functions.
void HDRBatchExposureWidget::postProcess(CExposureSeries* series, bool preview)
{
    if (!g_pPresetsDock)
        return;
    HDRPresetGroupBox* tile = g_pPresetsDock->getPresetGroupBox(g_iBatchPresetIndex);
    if (!tile || !tile->m_pPostProcessing)
        return;
    CPostProcessing* chain = tile->m_pPostProcessing;
    chain->SetExposureSeries(series);
    const uint16_t* source = preview ? series->m_pPreview : series->m_pImage;
    const int w = preview ? series->m_iPreviewWidth : series->m_iWidth;
    const int h = preview ? series->m_iPreviewHeight : series->m_iHeight;
    if (!source || w <= 0 || h <= 0)
        return;
    if (!SetPostProcessingImage(source, w, h, w, h, preview))
        return;
    chain->Process(w, h, preview);
}

// Refreshes the large preview picture. Hidden rows are skipped to save the work. With
// recalculateFusion false, only the post-processing is repeated on the existing fusion result,
// which is enough after a preset change.
void HDRBatchExposureWidget::calculatePreview(bool recalculateFusion)
{
    if (!m_pSeries || m_pSeries->m_vExposures.isEmpty() || !isVisible())
        return;
    if (recalculateFusion && g_pOperatorDock) {
        calculateFusion(m_pSeries);
        m_pSeries->CalcHDR(false, true);
    }
    const bool preview = CAppState::Instance()->m_bPreviewMode;
    postProcess(m_pSeries, preview);
    const QPixmap pm = CreatePostProcessingPixmap(false, preview);
    if (!pm.isNull())
        m_pPreviewLabel->setPixmap(pm);
}

// Replaces the row's series by one loaded from m_vImageList, so updateImageList must have run
// while the old series was still there. Pointers to the old series are invalid afterwards. The
// operator is set before the images are loaded. The row keeps ownership of the result; on failure
// it holds an empty series and null is returned.
CExposureSeries* HDRBatchExposureWidget::loadSeriesForRun()
{
    delete m_pSeries;
    m_pSeries = new CExposureSeries();
    calculateFusion(m_pSeries);
    AddProgressText(11, tr("Focus Berechnung") + QStringLiteral(": ") + title(), 0);
    // A copy, so that the stored list stays as it is for another run.
    VecSExp list = m_vImageList;
    m_pSeries->LoadImages(list);
    if (m_pSeries->m_vExposures.isEmpty()) {
        AddProgressText(11, tr("Belichtungsreihe konnte nicht geladen werden."), 1);
        return nullptr;
    }
    return m_pSeries;
}

// The 16-bit path of a run: load, post-process at full size, return the post-processing buffer.
// Null when no image could be loaded.
uint16_t* HDRBatchExposureWidget::processSeries()
{
    SBatchFullSizeScope fullSize;
    CExposureSeries* series = loadSeriesForRun();
    if (!series)
        return nullptr;
    AddProgressText(11, tr("Post Processing") + QStringLiteral(": ") + title(), 0);
    postProcess(series, false);
    return GetPostProcessingImage();
}

CExposure* HDRBatchExposureWidget::HDR32Reference(const QVector<CExposure*>& exposures)
{
    return BatchRunHDR32Reference(exposures);
}

// The 32-bit path: the loaded exposures are merged directly, without the preset chain.
FIBITMAP* HDRBatchExposureWidget::createHDR32Image()
{
    SBatchFullSizeScope fullSize;
    CExposureSeries* series = loadSeriesForRun();
    return series ? BatchRunHDR32Bitmap(series) : nullptr;
}

// Stores the paths of the current exposures for a later run. Without a series the list ends up
// empty, so call this before releaseSeries.
void HDRBatchExposureWidget::updateImageList()
{
    m_vImageList.clear();
    if (!m_pSeries)
        return;
    QStringList paths;
    for (const CExposure* e : m_pSeries->m_vExposures)
        paths.append(e->GetFilePath());
    // Plain character order by full path: "IMG_10.jpg" comes before "IMG_2.jpg", and upper case
    // before lower case.
    paths.sort(Qt::CaseSensitive);
    for (const QString& p : paths) {
        SExp entry;
        entry.strFilePath = p;
        m_vImageList.append(entry);
    }
}

// Frees the loaded images but leaves m_vImageList alone, so loadSeriesForRun can build the series
// again.
void HDRBatchExposureWidget::releaseSeries()
{
    delete m_pSeries;
    m_pSeries = nullptr;
}

// Maps a signal's sender to an index: 0 and up for thumbnails that hold an image, c_iLabelCount
// for the large preview, -1 for anything else. Empty placeholders give -1 and so open no popup.
int HDRBatchExposureWidget::findLabel(QObject* object) const
{
    if (!object)
        return -1;
    const int n = std::min(exposureCount(), int(m_vLabels.size()));
    for (int i = 0; i < n; ++i)
        if (m_vLabels[i] == object)
            return i;
    if (object == m_pPreviewLabel)
        return c_iLabelCount;
    return -1;
}

void HDRBatchExposureWidget::labelEntered()
{
    if (!m_bConnected || g_bBatchContextMenuOpen || !g_pBatchHoverPopup)
        return;
    const int index = findLabel(sender());
    if (index < 0)
        return;
    auto* label = qobject_cast<QLabel*>(sender());
    if (!label || label == g_pBatchHoverSource)
        return;
    const QPixmap pm = label->pixmap();
    if (pm.isNull())
        return;
    g_pBatchHoverPopup->setPixmap(pm);
    // The size is set before the move, because the position is computed from the popup's width and
    // height.
    g_pBatchHoverPopup->setFixedSize(pm.size());
    g_pBatchHoverPopup->show();
    // label->pos() is relative to the row, since the labels are its direct children; hence the
    // row's own mapToGlobal. The popup is centred above the label with a gap of 10 pixels: a 27
    // wide label at (200, 500) and a 300 x 200 popup give (63, 290).
    const QPoint g = mapToGlobal(label->pos());
    g_pBatchHoverPopup->move(g.x() + label->width() / 2 - g_pBatchHoverPopup->width() / 2,
                             g.y() - g_pBatchHoverPopup->height() - 10);
    g_pBatchHoverSource = label;
}

void HDRBatchExposureWidget::labelLeft()
{
    if (!m_bConnected || g_bBatchContextMenuOpen || !g_pBatchHoverPopup)
        return;
    if (findLabel(sender()) < 0)
        return;
    // Only the label that the popup belongs to may close it. If another label has already taken it
    // over, a late leave signal from the first one changes nothing.
    if (sender() == g_pBatchHoverSource) {
        g_pBatchHoverPopup->clear();
        g_pBatchHoverPopup->hide();
        g_pBatchHoverSource = nullptr;
    }
}

void HDRBatchExposureWidget::OnPreviewDoubleClicked()
{
    if (m_bConnected)
        emit openSeriesAsProject();
}

// Returns the menu entries in order, with null standing for a separator, and remembers the label
// for contextMenuClicked. A row that is not connected offers just the deactivation, or nothing in
// browser mode.
QList<QAction*> HDRBatchExposureWidget::contextMenuActions(HDRExposureLabel* contextLabel)
{
    QList<QAction*> list;
    m_pContextLabel = contextLabel;
    const bool batch = m_iBrowserMode == 0;
    if (!m_bConnected) {
        if (batch) {
            m_apActions[eACT_DEACTIVATE]->setEnabled(true);
            list << m_apActions[eACT_DEACTIVATE];
        }
        return list;
    }
    const int n = exposureCount();
    for (QAction* a : m_apActions)
        a->setEnabled(true);
    // Splitting off an image needs a second one to stay behind, otherwise this row would be left
    // empty.
    m_apActions[eACT_NEW_SERIES]->setEnabled(contextLabel && n > 1);
    m_apActions[eACT_CUT]->setEnabled(contextLabel != nullptr);
    // Pasting needs an image cut from a different row, room for one more exposure here, and two
    // series with equal width and height.
    const bool pasteOk = g_pBatchCutRow && g_pBatchCutLabel && g_pBatchCutRow != this && m_pSeries &&
                         n < kSeriesMaxExposures && g_pBatchCutRow->series() &&
                         g_pBatchCutRow->series()->m_iWidth == m_pSeries->m_iWidth &&
                         g_pBatchCutRow->series()->m_iHeight == m_pSeries->m_iHeight;
    m_apActions[eACT_PASTE]->setEnabled(pasteOk);
    m_apActions[eACT_REMOVE_IMAGE]->setEnabled(contextLabel != nullptr);
    list << m_apActions[eACT_OPEN] << nullptr;
    if (batch)
        list << m_apActions[eACT_DEACTIVATE] << m_apActions[eACT_REMOVE_SERIES];
    list << nullptr << m_apActions[eACT_NEW_SERIES] << nullptr << m_apActions[eACT_CUT] << m_apActions[eACT_PASTE]
         << m_apActions[eACT_REMOVE_IMAGE];
    return list;
}

void HDRBatchExposureWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (g_pBatchHoverPopup) {
        g_pBatchHoverPopup->clear();
        g_pBatchHoverPopup->hide();
    }
    g_pBatchHoverSource = nullptr;
    g_bBatchContextMenuOpen = true;
    // A right click activates a batch row again, so the deactivate entry starts from a checked
    // row.
    if (isCheckable())
        setChecked(true);

    HDRExposureLabel* underMouse = nullptr;
    if (m_bConnected) {
        const int n = std::min(exposureCount(), int(m_vLabels.size()));
        for (int i = 0; i < n; ++i)
            if (m_vLabels[i]->testAttribute(Qt::WA_UnderMouse)) {
                underMouse = m_vLabels[i];
                break;
            }
    }
    QMenu menu(this);
    // The menu does not own the row's actions, so they survive when it is destroyed at the end of
    // this function.
    for (QAction* a : contextMenuActions(underMouse)) {
        if (a)
            menu.addAction(a);
        else
            menu.addSeparator();
    }
    // exec blocks until the menu closes, and a chosen action reaches contextMenuClicked meanwhile.
    // The open flag must therefore be cleared after it.
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
    g_bBatchContextMenuOpen = false;
    QWidget::contextMenuEvent(event);
}

// Only the deactivation is carried out here; the other entries are passed on as signals. Those
// carrying m_pContextLabel were disabled by contextMenuActions when it was null.
void HDRBatchExposureWidget::contextMenuClicked()
{
    QObject* s = sender();
    if (s == m_apActions[eACT_OPEN])
        emit openSeriesAsProject();
    else if (s == m_apActions[eACT_DEACTIVATE])
        setChecked(false);
    else if (s == m_apActions[eACT_REMOVE_SERIES])
        emit removeSeries();
    else if (s == m_apActions[eACT_NEW_SERIES])
        emit createNewSeries(m_pContextLabel);
    else if (s == m_apActions[eACT_CUT])
        emit cutExposure(m_pContextLabel);
    else if (s == m_apActions[eACT_PASTE])
        emit pasteExposure();
    else if (s == m_apActions[eACT_REMOVE_IMAGE])
        emit removeExposure(m_pContextLabel);
}
