#pragma once
// The presets dock: every post-processing preset of the program folder, the
// add-ons and the user folder as a tile with a live preview, filtered by
// category, favourites and search tags, applied through the main window's
// two updatePostProcessing slots. Also the preset windows the main window
// builds (combination window and pickers).

#include "gui/docks/hdr_gradient_window.h"
#include "gui/docks/hdr_grain_default_window.h"
#include "gui/widgets/hdr_dockwidget.h"
#include "model/project.h"

#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVarLengthArray>
#include <QVector>

#include <functional>

class CPostProcessing;
class HDRExposureLabel;
class QGridLayout;
class QScrollArea;
namespace GUI {
class CComboBox;
class CLineEdit;
class CPushButton;
} // namespace GUI

// Base size of a tile's preview on the current screen class: 250, 150 or 80.
int PresetPreviewBaseSize();

// One preset as a tile: its name as title, a preview of the current image
// processed with it, and a column of small buttons. Owns its preset record.
class HDRPresetGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    // editable: builds the save, rename, delete and search-tag buttons too.
    HDRPresetGroupBox(QWidget* parent, bool editable);
    ~HDRPresetGroupBox() override;

    // Binds the tile to a preset file and loads it. A link, folder, binary or
    // oversized file is not read and marks the tile load failed.
    void setPresetFile(const QString& path);
    void setHighlighted(bool on);
    void clearPreview();
    void setResetEnabled(bool on);
    void updateFavouriteIcon();
    void hideButtons();
    // Renders the preset onto the preview working image at the label's size
    // and shows it. Nothing without a series or its preview image. When
    // cancelled is set on return the result is discarded; false then or when
    // nothing was rendered.
    bool calculatePreview(const bool* cancelled = nullptr);
    // Shows the preview-size result the caller has just computed.
    void updatePreviewImage();

    // "favourites.ini" in the user folder: one preset path per line.
    static QString favouritesFilePath();
    static bool isFavourite(const QString& path);
    // Adds (no second line for the same path) or removes every line of the
    // path; the file is replaced as a whole, so a failed write keeps it.
    static bool updateFavourites(bool add, const QString& path);
    // The one comparison of preset paths (exact: Linux paths are case-sensitive).
    static bool samePresetPath(const QString& a, const QString& b);

    HDRExposureLabel* m_pPreviewLabel = nullptr;
    QPushButton* m_pFavouriteButton = nullptr;
    QPushButton* m_pRenameButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pSearchTagButton = nullptr;
    QPushButton* m_pCopyButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    CPostProcessing* m_pPostProcessing = nullptr;
    bool m_bUserPreset = false;
    bool m_bCalculated = false;
    bool m_bPreviewDone = false;
    bool m_bVisible = true;
    bool m_bEditable = false;
    bool m_bLoadFailed = false;

signals:
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName);
    void favouritePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox);

public slots:
    void labelClicked();
    void tagClicked();
    void renameClicked();
    void reloadButtonClicked();
    void reloadClicked(bool bForceUpdate, bool askforreload);
    void saveClicked();
    void favouriteClicked();
    void copyClicked();
    void deleteClicked();
    void moveUpClicked();
    void moveDownClicked();

private:
    QPushButton* addButton(const char* icon, const char* tooltip, bool searchTagSize);
    void countUsage(const char* key) const;
    bool askQuestion(const QString& title, const QString& text);
    QString inputText(const QString& title, const QString& label, const QString& text);
};

// A category filter button: its category key and its shown label.
class _QPushButton : public QPushButton
{
    Q_OBJECT

public:
    _QPushButton(QWidget* parent, const QString& label, const QString& key);
    ~_QPushButton() override;

    QString m_strKey;
    QString m_strLabel;
};

// What the import check found for one file; the report section in brackets.
enum EPresetImportResult : int
{
    eIMPORT_OK = 0,             // may be imported (imported)
    eIMPORT_NO_TIMESTAMP = 1,   // no usable "TimeStamp" (faulty)
    eIMPORT_NO_DISPLAYNAME = 2, // no usable "DisplayName" (faulty)
    eIMPORT_NO_CATEGORY = 3,    // no usable "Category" (faulty)
    eIMPORT_INCOMPATIBLE = 4,   // another preset family or a later version (incompatible)
    eIMPORT_EXISTS = 5,         // an installed preset has the same stamp, name and category (already present)
    eIMPORT_ADDON = 6,          // belongs to an add-on (add-on)
    eIMPORT_DAMAGED = 7,        // no readable preset: refused file or non-numeric version (faulty)
};

class HDRPresetsDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT

public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;
    void infoText(QString& text) override;

    // Selected tile, scroll positions, filter buttons, and a copy of every
    // changed preset in the project's data folder.
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    QString getCheckedFilterLabel() const;
    HDRPresetGroupBox* addPresetGroupBox(const QString& path, bool editable);
    void EnableFilterButtons();
    void FillFilterTagComboBoxFromPresets();
    void arrangePresetGroupBoxes();
    void activateFirstVisiblePreset();
    void ensureHighlightedPresetVisible();
    void clearSearchFilter();
    void scrollToEnd();
    // A filter button pressed: only it stays checked. Null: only recompute.
    void filterButtonClicked(QPushButton* button);

    // The first highlighted tile, or null; the tile at index, or null.
    HDRPresetGroupBox* getHighlightedPreset() const;
    HDRPresetGroupBox* getPresetGroupBox(int index) const;
    int presetCount() const { return int(m_vPresetGroupBoxes.size()); }

    // Stops the preview timer. Reached from inside a running preview it
    // cancels that preview (its result is dropped) and returns at once.
    void stopPreviewCalculation();
    // Highlights the calculated tiles, clears every preview, previews and
    // applies the target tile and restarts the preview timer.
    void refreshPresetPreviews(bool all);
    void setGreyScaleOnAllPresets(float colour, float intensity);
    void setFilmTypeOnAllPresets(int filmType);
    void setStructureDetectionOnAllPresets(int type, float smoothing, float region1, float region2, float region3,
                                           float region4, int show, int colour1, int colour2, int colour3,
                                           int colour4);
    void ClearAllPreviews();
    void ResetAllPresets();

    // Inspection for the main window's refresh hold and for tests.
    QTimer* previewTimer() { return &m_PreviewTimer; }
    int previewStopCount() const { return m_iPreviewStops; }
    int previewRefreshCount() const { return m_iPreviewRefreshes; }
    int runningPreviewCount() const { return m_iRunningPreviews; }
    // Called at every stop, before the stop takes effect.
    void setPreviewStopObserver(std::function<void()> observer) { m_fnPreviewStopObserver = std::move(observer); }

    QWidget* m_pFilterWidget = nullptr;
    QVarLengthArray<_QPushButton*, 256> m_vFilterButtons;
    QStringList m_lstCategoryLabels;
    GUI::CComboBox* m_pFilterTagComboBox = nullptr;
    GUI::CLineEdit* m_pSearchLineEdit = nullptr;
    QStringList m_lstSearchTags;
    GUI::CPushButton* m_pGalleryButton = nullptr;
    GUI::CPushButton* m_pPresetBrowserButton = nullptr;
    GUI::CPushButton* m_pCombineButton = nullptr;
    QScrollArea* m_pPresetScrollArea = nullptr;
    QGridLayout* m_pPresetGridLayout = nullptr;
    QVector<HDRPresetGroupBox*> m_vPresetGroupBoxes;
    int m_iPendingScrollVer = -1;
    int m_iPendingScrollHor = -1;
    QString m_strInfoText;
    bool m_bActivateOnFilter = true;
    int m_iFavouritesIndex = -1;

signals:
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
    void combineClicked();

public slots:
    void resetLabelHighlights();
    void resetCalculatedStates();
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void favouritePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void combineButtonClicked();
    void shopButtonClicked();
    void setAllVisibleStates();
    void filterButtonClicked();
    void updateSearchFilterList();
    void filterTagComboBoxIndexChanged(int index);
    // Every visible preset (at most 512) applied in turn and compared in the
    // main window's variant browser; the chosen one is applied.
    void presetBrowserButtonClicked();
    // Every visible preset applied in turn and written as a JPEG file of an
    // HTML gallery in a chosen folder, whose page is then opened.
    void galleryButtonClicked();
    // Preset management, import and export.
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName);
    void deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox);
    // The next free user preset file: one above the highest number in use;
    // empty (with a message) when the user folder cannot take a new file.
    QString createNewPresetFilePath();
    void createNewPresetFromFilePath(QString FilePath);
    void importButtonClicked();
    void exportButtonClicked();
    // An EPresetImportResult; reads the file only.
    int checkPresetForImport(QString path);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void createOnePreview();

private:
    // Preset browser and gallery (hdr_presets_dock_browser.cpp).
    void showPresetNotice(const QString& title, const QString& text);
    bool askPresetQuestion(const QString& title, const QString& text);
    void applyPresetForCapture(HDRPresetGroupBox* tile);
    int lastHighlightedPresetIndex() const;
    bool checkPresetRunPossible(int visible);

    QWidget* createFilterWidget();
    _QPushButton* addFilterButton(QWidget* parent, const QString& label, const QString& key, int heightParameter);
    void updateFilterButtonTexts();
    bool isFilterChecked(int index) const;
    int countForButton(int index) const;
    // Shows a new user preset tile: user filter, applied by its reload, scrolled to.
    void showNewUserPreset(HDRPresetGroupBox* tile);
    bool movePreset(HDRPresetGroupBox* tile, int direction);
    void showPresetMessage(QMessageBox::Icon icon, const QString& title, const QString& text);
    QString presetDialogFolder() const;

    QTimer m_PreviewTimer;
    int m_iRunningPreviews = 0;
    std::function<void()> m_fnPreviewStopObserver;
    // Set by a stop reached from inside the running preview.
    bool m_bPreviewCancelled = false;
    bool m_bFirstVisibleRun = true;
    int m_iPreviewStops = 0;
    int m_iPreviewRefreshes = 0;
};

extern HDRPresetsDockWidget* g_pPresetsDock;

#include "gui/docks/hdr_preset_combine_window.h"
