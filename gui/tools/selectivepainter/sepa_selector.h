#pragma once
// The selective painter's texture selector: the 64 user texture slots
// (800..863) as an 8 x 8 grid of texture thumbnails, the texture database
// controls that unfold the load, save and reset buttons for a moment, and
// the close button. GUI thread only.

#include <QList>
#include <QWidget>

class CSePa_TextureDatabaseControls;
class CSePa_TextureGeneralControls;
class CSePa_TextureThumbnail;
class QPushButton;
class QTimer;

namespace GUI {
class CPushButton;
class CPushButtonHideCapsule;
} // namespace GUI

class CSePa_Selector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFirstSlot = 800;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 8;
    static constexpr int kThumbnails = kColumns * kRows;
    static constexpr int kDimTimerMs = 25;

    explicit CSePa_Selector(QWidget* parent = nullptr);
    ~CSePa_Selector() override;

    // Slot of the texture in use when the selector was opened; -1 none.
    void SetCurrentSelection(int slot) { m_iCurrentSelection = slot; }
    int GetCurrentSelection() const { return m_iCurrentSelection; }
    bool HasTextures() const { return m_bHasTextures; }
    // Thumbnail p shows slot 800 + p: filled, selected, enabled; then the
    // database controls follow the has-textures flag.
    void Refresh();
    void RefreshThumbnails() { Refresh(); }
    // Hides every overlay button of every thumbnail.
    void ResetHighlights();
    // Squares of min(width / 8, (height - 2 x S(34)) / 8) - 5 pixels.
    void UpdateThumbnailSizes();

    CSePa_TextureThumbnail* Thumbnail(int position) const
    {
        return position >= 0 && position < m_lstThumbnails.size() ? m_lstThumbnails[position] : nullptr;
    }
    CSePa_TextureDatabaseControls* DatabaseControls() const { return m_pDatabaseControls; }
    CSePa_TextureGeneralControls* GeneralControls() const { return m_pGeneralControls; }
    float DimLevel() const { return m_fDimLevel; }

signals:
    void SigTextureSelect(int iSlot);
    void SigClose();

public slots:
    void OnTextureSelect(int iIdx);
    void OnTextureLoad(int iIdx);
    void OnTextureSave(int iIdx);
    void OnTextureDelete(int iIdx);
    void OnLoadSet();
    void OnSaveSet();
    void OnResetSet();
    void OnDimTimeot();
    void OnClose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool IsValidPosition(int position) const { return position >= 0 && position < m_lstThumbnails.size(); }
    int SlotAt(int position) const { return kFirstSlot + position; }

    int m_iColumns = kColumns;
    int m_iRows = kRows;
    int m_iCurrentSelection = -1;
    bool m_bHasTextures = false;
    QList<CSePa_TextureThumbnail*> m_lstThumbnails;
    QWidget* m_pGrid = nullptr;
    CSePa_TextureDatabaseControls* m_pDatabaseControls = nullptr;
    CSePa_TextureGeneralControls* m_pGeneralControls = nullptr;
    QTimer* m_pDimTimer = nullptr;
    float m_fDimLevel = 1.0f;
    float m_fDimTarget = 1.0f;
};

class CSePa_TextureDatabaseControls : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHideDelayMs = 500;

    explicit CSePa_TextureDatabaseControls(QWidget* selector);
    ~CSePa_TextureDatabaseControls() override;

    void AddSetControls();
    // Database button while folded; load, save and reset while unfolded,
    // save and reset only when the selector has textures.
    void UpdateSetControls();

    bool SetControlsShown() const { return m_bSetControlsShown; }
    GUI::CPushButton* DatabaseButton() const { return m_pDatabaseButton; }
    GUI::CPushButtonHideCapsule* LoadCapsule() const { return m_pLoadCapsule; }
    GUI::CPushButtonHideCapsule* SaveCapsule() const { return m_pSaveCapsule; }
    GUI::CPushButtonHideCapsule* ResetCapsule() const { return m_pResetCapsule; }
    QTimer* HideTimer() const { return m_pHideTimer; }

public slots:
    void OnShowSetControls();
    void OnHideSetControls();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CSePa_Selector* m_pSelector;
    bool m_bSetControlsShown = false;
    GUI::CPushButton* m_pDatabaseButton = nullptr;
    GUI::CPushButtonHideCapsule* m_pLoadCapsule = nullptr;
    GUI::CPushButtonHideCapsule* m_pSaveCapsule = nullptr;
    GUI::CPushButtonHideCapsule* m_pResetCapsule = nullptr;
    QTimer* m_pHideTimer = nullptr;
};

class CSePa_TextureGeneralControls : public QWidget
{
    Q_OBJECT

public:
    explicit CSePa_TextureGeneralControls(QWidget* selector);
    ~CSePa_TextureGeneralControls() override;

    void AddCloseButton();
    QPushButton* CloseButton() const { return m_pCloseButton; }

private:
    CSePa_Selector* m_pSelector;
    QPushButton* m_pCloseButton = nullptr;
};
