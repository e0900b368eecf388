#pragma once
// One row of the batch window's series list: a strip of up to 2000 small
// thumbnails, the post-processed preview of the series, the series' result
// name as title, a check box that makes the series part of the batch run and
// a context menu for the series and its single images. The row owns its
// series and the file list the run works on.

#include "gui/docks/hdr_exposure_label.h"
#include "model/exposure_series.h"

#include <QGroupBox>
#include <QVarLengthArray>

#include <cstdint>

class CExposure;
class QAction;
struct FIBITMAP;

// A thumbnail: draws its pixmap fitted inside a one-pixel margin, nothing else.
class _HDRExposureLabel : public HDRExposureLabel
{
public:
    explicit _HDRExposureLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The series preview: a thumbnail that also reports double clicks as SigDoubleClicked().
class HDRPreviewLabel : public _HDRExposureLabel
{
    Q_OBJECT

public:
    explicit HDRPreviewLabel(QWidget* parent = nullptr);

signals:
    void SigDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class HDRBatchExposureWidget;

// State shared by every row of the batch window.
extern int g_iBatchMatchMode;
extern int g_iBatchPresetIndex;
extern QLabel* g_pBatchHoverPopup;
extern QLabel* g_pBatchHoverSource;
extern bool g_bBatchContextMenuOpen;
extern HDRBatchExposureWidget* g_pBatchCutRow;
extern HDRExposureLabel* g_pBatchCutLabel;

class HDRBatchExposureWidget : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int c_iLabelCount = kSeriesMaxExposures;
    static constexpr int c_iPlaceholders = 75;

    // browserMode 1: the image-sequence browser (not checkable, thumbnails
    // selectable); 0: batch processing.
    explicit HDRBatchExposureWidget(int browserMode);
    ~HDRBatchExposureWidget() override;

    // Appends the image; true when the series took it (redraws by the step).
    bool addExposure(CExposure* exposure);
    // Takes the image shown by the label out of the series (deleting it with
    // deleteIt). The image, or null when deleted or not found.
    CExposure* takeExposure(HDRExposureLabel* label, bool deleteIt);
    float matchScore(CExposure* candidate);
    void updateThumbnails(bool force);
    void updateTitle();
    bool isImageSelected(int index) const;
    // Fusion (when asked) and the chosen post-processing preset on the
    // preview-size series; the result into the preview label.
    void calculatePreview(bool recalculateFusion);
    // Run steps at full size (called by the batch process thread): the
    // post-processed 16-bit result, or a 32-bit float HDR bitmap the caller
    // unloads. Null on failure.
    uint16_t* processSeries();
    FIBITMAP* createHDR32Image();
    void updateImageList();
    VecSExp getImageList() const { return m_vImageList; }
    void releaseSeries();

    CExposureSeries* series() const { return m_pSeries; }
    int exposureCount() const { return m_pSeries ? int(m_pSeries->m_vExposures.size()) : 0; }
    HDRExposureLabel* thumbnailLabel(int index) const;
    HDRPreviewLabel* previewLabel() const { return m_pPreviewLabel; }
    bool isConnected() const { return m_bConnected; }
    void setConnected(bool connected) { m_bConnected = connected; }
    int browserMode() const { return m_iBrowserMode; }
    // Number of thumbnail redraws so far.
    int thumbnailRedraws() const { return m_iThumbnailRedraws; }

    // The context menu as it would open now for the given context label (which
    // the entries then act on):
    // the row's actions in menu order, separators as null. For tests and the
    // menu itself.
    QList<QAction*> contextMenuActions(HDRExposureLabel* contextLabel);
    QAction* action(int index) const { return m_apActions[index]; }
    enum EAction
    {
        eACT_OPEN = 0,
        eACT_DEACTIVATE,
        eACT_REMOVE_SERIES,
        eACT_NEW_SERIES,
        eACT_CUT,
        eACT_PASTE,
        eACT_REMOVE_IMAGE,
        eACT_COUNT
    };

    // Reference exposure of a 32-bit run: the master among the active ones,
    // else the last active one darker than 0.5 average luminance, else the
    // middle active one; null without an active exposure.
    static CExposure* HDR32Reference(const QVector<CExposure*>& exposures);

signals:
    void openSeriesAsProject();
    void removeSeries();
    void createNewSeries(HDRExposureLabel* label);
    void cutExposure(HDRExposureLabel* label);
    void pasteExposure();
    void removeExposure(HDRExposureLabel* label);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void contextMenuClicked();
    void labelEntered();
    void labelLeft();
    void OnPreviewDoubleClicked();

private:
    // Thumbnail index of the label, c_iLabelCount for the preview label, -1 otherwise.
    int findLabel(QObject* label) const;
    void calculateFusion(CExposureSeries* series);
    void postProcess(CExposureSeries* series, bool preview);
    // Steps 1 to 5 of both run steps: a new series loaded at full size from
    // the image list; null (with the progress text) when nothing loaded.
    CExposureSeries* loadSeriesForRun();

    QVarLengthArray<_HDRExposureLabel*, 256> m_vLabels;
    HDRPreviewLabel* m_pPreviewLabel = nullptr;
    CExposureSeries* m_pSeries = nullptr;
    VecSExp m_vImageList;
    QAction* m_apActions[eACT_COUNT] = {};
    bool m_bConnected = false;
    HDRExposureLabel* m_pContextLabel = nullptr;
    int m_iBrowserMode = 0;
    int m_iThumbnailRedraws = 0;
};
