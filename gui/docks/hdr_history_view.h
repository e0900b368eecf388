#pragma once
// The history viewer: the entries of the main window's history store as an
// animated strip of thumbnails with a time line, filtered by age and by a
// search text; a double click on a thumbnail chooses that entry.

#include "gui/docks/hdr_viewer_frame.h"
#include "gui/widgets/hdr_infodialog.h"

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <QHash>

#include <array>
#include <vector>

class CShortcutManager;
class QPainter;
class QPushButton;
class QShortcut;
class QTimer;

namespace GUI {
class CComboBox;
class CLineEdit;
} // namespace GUI

// The picture area: turns mouse input into the viewer's signals.
class historyviewQScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit historyviewQScrollArea(QWidget* parent = nullptr);
    QPoint currentMousePos() const { return m_ptCurrent; }

signals:
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void mousePressed(qint32 iPosX, qint32 iPosY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_ptCurrent;
    QPoint m_ptPrevious;
    bool m_bPressed = false;
};

// Shows each rendered frame stretched over its whole rectangle.
class historyviewQLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
    float m_fRenderTime = 1000.0f;   // milliseconds of the last frame

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRHistoryView : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int c_iThumbnailSlots = 500;
    static constexpr int c_iAllDays = 134217727;

    // One thumbnail or reflection of a frame: the image scaled to w x h
    // (nearest neighbour) over the frame at (left, top), mixed in at
    // alpha / 256.
    struct SThumbnailBlit
    {
        const QImage* image;
        int left, top, w, h;
        quint32 alpha;
    };

    explicit HDRHistoryView(QWidget* parent = nullptr);
    ~HDRHistoryView() override;

    // The six stepping shortcuts of the group "HistoryViewer"; nothing without
    // a manager, no shortcut for an action without a key.
    void createShortcuts(CShortcutManager* manager);
    // The next filtering places the project (true) or image list on its
    // newest entry.
    void resetListPosition(bool project);
    QString getSelectedEntry() const { return m_strSelectedEntry; }

    // Thumbnail cache: the slot holding the path, loading it into a free or
    // the next recycled slot when it is not there; findThumbnail only looks.
    int getThumbnail(const QString& path);
    int findThumbnail(const QString& path) const;
    void clearThumbnailCache();

    // The thumbnail beside an entry file: "hist" -> "image" and ".ini" ->
    // ".png" in the file name only, never in the folders above it.
    static QString thumbnailPathOf(const QString& entryPath);
    // The frame period chosen for a measured period (1.5 x mean render time).
    static float chooseSyncTime(float measuredMs);
    // The age limit in days of a combo box index.
    static int daysBackLimit(int index);

    // Active list (image list while its button is checked).
    bool imageListActive() const;
    const QStringList& activeEntries() const;
    float& activePos();
    float& activeTarget();
    float activeMax() const;

public slots:
    void calcView();
    void imageButtonClicked();
    void projectButtonClicked();
    void daysBackIndexChanged();
    void clearClicked();
    void exitClicked();
    void previousPage();
    void nextPage();
    void toStart();
    void toEnd();
    void toPrev();
    void toNext();
    void doubleClick();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void mousePressed(qint32 iPosX, qint32 iPosY);
    void done(int r) override;

private slots:
    void filterEntryLists();

protected:
    void showEvent(QShowEvent* event) override;

public:
    historyviewQScrollArea* m_pScrollArea = nullptr;
    historyviewQLabel* m_pViewLabel = nullptr;
    GUI::CLineEdit* m_pSearchLineEdit = nullptr;
    QPushButton* m_pImageButton = nullptr;
    QPushButton* m_pProjectButton = nullptr;
    GUI::CComboBox* m_pDaysBackComboBox = nullptr;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    QPushButton* m_pExitButton = nullptr;
    QStringList m_lstImageEntries;
    QStringList m_lstProjectEntries;
    QStringList m_lstAllImageEntries;
    QStringList m_lstAllProjectEntries;
    std::array<QImage, c_iThumbnailSlots> m_aThumbnails;
    std::array<QImage, c_iThumbnailSlots> m_aMirroredThumbnails;   // upside down, for the reflections
    std::array<QString, c_iThumbnailSlots> m_aThumbnailPaths;
    int m_iNextThumbnailSlot = 0;
    QString m_strHoveredEntry;
    QString m_strSelectedEntry;
    QString m_strCaption;
    float m_fCaptionOpacity = 0.0f;
    float m_fAutoPhase = 0.0f;
    QTimer* m_pRefreshTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fImagePos = -1.0f;
    float m_fProjectPos = -1.0f;
    float m_fImageMax = -1.0f;
    float m_fProjectMax = -1.0f;
    float m_fImageTarget = 0.0f;
    float m_fProjectTarget = 0.0f;
    int m_iTimelineLeft = 2147483647;
    int m_iTimelineTop = 2147483647;
    int m_iTimelineRight = 0;
    int m_iTimelineBottom = 0;
    float m_fSyncTime = 1.0f;
    QShortcut* m_pShortcuts[6] = {};

private:
    // What the caption block shows of a hovered entry, read once per entry
    // and show.
    struct SHoverInfo
    {
        QString strEntry;
        QString strCaption;
        int iImages = 0;
        int iWidth = -1;
        int iHeight = -1;
        QString strCamera;
        QString strDateTime;
    };
    // What the filter needs of an entry, read once per show.
    struct SFilterInfo
    {
        int iDayNumber = 0;
        QStringList lstImagePaths;
    };
    const SFilterInfo& filterInfo(const QString& entry);
    const SHoverInfo& hoverInfo(const QString& entry);
    void clampTargets();
    void stepTarget(float offset);
    // Places the thumbnails around position g (and finds the hovered one)
    // as the blits of the next frame.
    void layoutThumbnails(float g, const QStringList& list, int* hovered);
    void drawCaption(QPainter& painter, int hovered, int count);

    QHash<QString, SHoverInfo> m_HoverInfo;
    QHash<QString, SFilterInfo> m_FilterInfo;
    QRgb m_aBackground[2] = {};   // style colours of the background, resolved per show
    bool m_bBackgroundResolved = false;
    GUI::CViewerFrames m_Frames;
    std::vector<SThumbnailBlit> m_vBlits;
};
