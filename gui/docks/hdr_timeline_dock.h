#pragma once
// The undo timeline: one entry per undo point of the user folder, oldest on
// the left. Entry N belongs to the folder "tempN": its 160 x 120 thumbnail, a
// caption (date and time or the user's note) and buttons to restore the
// point, edit the note and delete the point. The title tells how many points
// there are, their size on disk and the free space of that disk. The folders
// are restored, written and deleted through the main window; without one only
// the entries change.

#include <QDockWidget>
#include <QString>
#include <QVector>

class HDRExposureLabel;
class QGroupBox;
class QHBoxLayout;
class QScrollArea;

namespace GUI {
class CPushButton;
} // namespace GUI

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr int c_iThumbnailWidth = 160;
    static constexpr int c_iThumbnailHeight = 120;
    // RGB, three 16-bit values a pixel, rows top to bottom.
    static constexpr int c_iThumbnailBytes = c_iThumbnailWidth * c_iThumbnailHeight * 3 * 2;

    HDRTimelineDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Appends the entry of undo point undoIndex (the thumbnail may be null)
    // and highlights it.
    void addEntry(const unsigned short* thumbnail, int undoIndex, const QString& caption, bool bUpdateTitle);
    int getEntryCount() const { return int(m_vecLabels.size()); }
    // Deletes every entry unless m_bKeepEntries is set; always clears that flag.
    void clearEntries();
    void clearHighlights();
    void highlightEntry(int index);
    void updateTitle();
    // Deletes undo folder index, moves the later folders down by one and
    // removes the entry; the main window's undo level drops by one. When a
    // folder step fails, the entries are built again from the folders on disk.
    void removeEntry(int index);
    // How many of the oldest entries exceed the maximum count or the minimum
    // free space (GB); -1 when nothing is to go or the disk cannot be asked.
    int countEntriesToTrim(int maxCount, double minFreeSpace) const;
    // Removes the oldest entries while a limit is exceeded, never the last one.
    void trimEntries(int maxCount, double minFreeSpace, int expectedCount);
    void adjustSizeIfFloating(bool adjust);
    // Bytes below undo folders 0 .. m_iMaxUndoIndex in GB, counted from -1 byte.
    double getUndoDataSize() const;
    QString buildToolTip(int index, const QString& caption) const;
    void updateToolTips();
    // The entries again from undo folders 0, 1, ... as long as each holds an
    // undo project; the main window's undo level follows.
    void rebuildFromFolders();

    // The caption as a group-box title: whole up to 25 characters, else the
    // first 22 and "...".
    static QString shortCaption(const QString& caption);
    // The user folder's "temp%d/" of the undo point.
    static QString undoFolder(int index);
    // Thumbnail ("undo.dat", zeros where the file is short or missing) and
    // caption ("datetime" of "datetime.ini") of an undo folder ending in "/".
    static QString readUndoFolder(const QString& folder, unsigned short* thumbnail);
    // Free space of the user folder's disk in GB, -1 when the query fails.
    static double freeDiskSpace();

    QString m_strTitle;
    int m_iMaxUndoIndex = -1;
    bool m_bKeepEntries = false;
    QHBoxLayout* m_pEntriesLayout = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pEntriesWidget = nullptr;
    QVector<HDRExposureLabel*> m_vecLabels;
    QVector<QString> m_vecTexts;
    QVector<GUI::CPushButton*> m_vecLoadButtons;
    QVector<GUI::CPushButton*> m_vecNoteButtons;
    QVector<GUI::CPushButton*> m_vecDeleteButtons;
    QVector<QGroupBox*> m_vecGroupBoxes;
    QVector<QString> m_vecToolTips;

signals:
    void SigClosed();

public slots:
    void labelEntered();
    void labelLeft();
    void loadButtonClicked();
    void noteButtonClicked();
    void deleteButtonClicked();
    void labelClicked();
    void labelDoubleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Restores entry index, first writing the current state as a new point
    // when the change counter is above protectAbove.
    void restoreEntry(int index, int protectAbove);
    void deleteEntryWidgets(int index);
    // Every entry and list element, whatever m_bKeepEntries says.
    void dropAllEntries();
    // Position of the sender in the list, -1 when it is not there.
    template <class T>
    int senderIndex(const QVector<T*>& list) const;
};
