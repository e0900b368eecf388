#pragma once
// The exposure list and timeline docks, the history and panorama viewers and
// the texture selector as far as the main window builds and connects them
// (the EXIF and histogram docks have their own files). Their contents come
// with the preview and information docks; until then each is an empty dock
// or dialog with its signals.

#include "foundation/shortcuts.h"
#include "gui/docks/hdr_exif_dock.h"
#include "gui/docks/hdr_histogram_dock.h"
#include "gui/widgets/hdr_dockwidget.h"
#include "gui/docks/hdr_texture_selector.h"

#include <QByteArray>
#include <QDialog>
#include <QDockWidget>
#include <QPixmap>
#include <QString>
#include <QVector>

class CExposure;
class CExposureSeries;
class QLabel;

class HDRExposureDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRExposureDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    void infoText(QString& text) override { text.clear(); }

    // The exposure boxes come with the dock; until then these keep only what
    // the main window can read back.
    void updateExposureList(CExposureSeries* series, bool refreshOnly);
    void ClearAllSelectedExposureDockStates(CExposureSeries*) { ++m_iSelectionClears; }
    void resetLabelHighlights() { ++m_iHighlightResets; }
    // The exposure carrying weight colour 0 red, 1 green or 2 blue, or null.
    CExposure* getWeightColorExposure(int colour) const;
    void setWeightColorExposure(int colour, CExposure* exposure);
    // Green on the active exposure nearest to the master (the master when
    // active), red on the nearest active one before it, blue after it.
    void assignDefaultWeightColors(const CExposureSeries* series);
    void clearWeightColors();
    int listRefreshCount() const { return m_iListRefreshes; }
    int selectionClearCount() const { return m_iSelectionClears; }
    int highlightResetCount() const { return m_iHighlightResets; }
    // The weight-preset combo box's entry, chosen without signals.
    void ResetPresetToIndex(int index) { m_iWeightPreset = index; }
    int weightPresetIndex() const { return m_iWeightPreset; }
    // Thresholds of the exposure-series analysis; each pointer may be null.
    void GetAnalyseExposureValues(float* sharpness, float* shadow, float* light) const
    {
        if (sharpness) *sharpness = 0.25f;
        if (shadow) *shadow = 0.02f;
        if (light) *light = 0.9f;
    }

signals:
    void weightColorSelected();
    void activateExposure(CExposure* exposure, bool active);
    void globalWeightChanged(CExposure* exposure, float weight);
    void synExposureValueChanged(CExposure* exposure, float value);

private:
    CExposure* m_apWeightColor[3] = {};
    int m_iWeightPreset = 0;
    int m_iListRefreshes = 0;
    int m_iSelectionClears = 0;
    int m_iHighlightResets = 0;
};

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    HDRTimelineDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // The list comes with the dock; until then the undo writer's count of
    // entries stands in for it.
    int getEntryCount() const { return m_iEntryCount; }
    void setEntryCount(int count) { m_iEntryCount = count < 0 ? 0 : count; }
    // How many undo points must go: the entries beyond maxPoints - 1 once the
    // maximum is reached; -1 when nothing needs cleaning. Free disk space is
    // not measured until the entries have sizes.
    int countUndoPointsToClean(int maxPoints, double minFreeSpace) const;
    void cleanUndoPoints(int maxPoints, double minFreeSpace, int count);
    // Removes the entries' highlights; the entries come with the dock, until
    // then only the calls are counted.
    void clearHighlights() { ++m_iHighlightClears; }
    int highlightClearCount() const { return m_iHighlightClears; }
    // The entries as the project reader restores them: until the list comes
    // with the dock, each entry keeps its number, caption and thumbnail bytes
    // (160 x 120 RGB48).
    struct SEntry
    {
        int iIndex = 0;
        QString strCaption;
        QByteArray thumbnail;
    };
    static constexpr int c_iThumbnailBytes = 160 * 120 * 3 * 2;
    void clearEntries()
    {
        m_vEntries.clear();
        m_iEntryCount = 0;
    }
    void addEntry(const unsigned short* thumbnail, int index, const QString& caption, bool /*last*/)
    {
        m_vEntries.append({ index, caption,
                            QByteArray(reinterpret_cast<const char*>(thumbnail), c_iThumbnailBytes) });
        m_iEntryCount = int(m_vEntries.size());
    }
    const QVector<SEntry>& entries() const { return m_vEntries; }

signals:
    void SigClosed();

private:
    int m_iEntryCount = 0;
    int m_iHighlightClears = 0;
    QVector<SEntry> m_vEntries;
};

class HDRHistoryView : public QDialog
{
    Q_OBJECT

public:
    explicit HDRHistoryView(QWidget* parent = nullptr);
    // Takes its group of the shortcut file; its keys come with the viewer.
    void setShortcuts(CShortcutManager* manager)
    {
        if (manager != nullptr)
            manager->SetGroup(QStringLiteral("HistoryViewer"));
    }
    // Empty until the viewer lets the user choose an entry.
    QString getSelectedPath() const { return m_strSelectedPath; }
    // The remembered position of project (true) or image entries back to -1:
    // the viewer opens at the newest entry of that kind.
    void resetViewPosition(bool project) { (project ? m_iProjectPosition : m_iImagePosition) = -1; }
    int viewPosition(bool project) const { return project ? m_iProjectPosition : m_iImagePosition; }
    void setViewPosition(bool project, int position) { (project ? m_iProjectPosition : m_iImagePosition) = position; }

private:
    QString m_strSelectedPath;
    int m_iProjectPosition = -1;
    int m_iImagePosition = -1;
};

class HDRPanoramaView : public QDialog
{
public:
    using QDialog::QDialog;
};

