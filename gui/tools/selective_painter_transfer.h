#pragma once
// The selective painter's transfer window: it shows a source (an RGB48
// picture or a grey16 mask from the post-processing dock) above one element
// per painter target, pastes the source into a chosen composite picture or
// mask, or ends with the mask the caller should open the painter on.

#include "foundation/helper_buffers.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/tools/selectivepainter/sepa_scroll_area.h"
#include "gui/tools/selectivepainter/sepa_transfer_elements.h"
#include "gui/widgets/gui_dialog.h"
#include "gui/widgets/gui_frames.h"

#include <QSize>

#include <array>

class CSelectivePainter;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace SelectivePainterTransfer {

class CTransfer;

// The targets, one section per type (Standard, Colorfilter, Colorize,
// Composite, Texture) with rows of up to four elements. A section is a
// spacer (shown only after a shown section), a title and the elements.
class CMainControls : public CSePa_ScrollArea
{
    Q_OBJECT

public:
    static constexpr int kTypes = CSePa_MaskDescription::kTypeCount;
    static constexpr int kPositions = 32;

    explicit CMainControls(CTransfer* owner);

    // Shows or hides one element; nothing outside the grid or for an empty place.
    void SetElementVisible(int type, int position, bool visible);
    // Takes the transfer kind (1 picture, 2 mask), the painter's open mode
    // and whether elements offer to open the painter; hides everything and
    // runs Update.
    bool Init(int transferMode, int painterMode, bool openPainter);
    // Shows the sections the transfer kind, the open mode and the type
    // toggles offer, each target with its current content. False when an
    // element could not show its picture (the later ones keep theirs).
    bool Update();

    CElement* Element(int type, int position) const
    {
        return type >= 0 && type < kTypes && position >= 0 && position < kPositions
                   ? m_aElements[size_t(type)][size_t(position)]
                   : nullptr;
    }
    // The container of a type's elements; null for 3D.
    QWidget* Section(int type) const { return type >= 0 && type < kTypes ? m_apSections[size_t(type)] : nullptr; }
    QWidget* SectionSpacer(int type) const { return type >= 0 && type < kTypes ? m_apSpacers[size_t(type)] : nullptr; }
    QLabel* SectionTitle(int type) const { return type >= 0 && type < kTypes ? m_apTitles[size_t(type)] : nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddSection(QVBoxLayout* column, QWidget* contents, int type);
    bool ShowMaskElement(int type, int position, bool visible);
    bool ShowImageElement(int position);
    QString ElementTitle(int type, int slot, int position) const;

    CTransfer* m_pOwner;
    int m_iTransferMode = 0;
    int m_iPainterMode = 0;
    bool m_bOpenPainter = false;
    std::array<std::array<CElement*, kPositions>, kTypes> m_aElements{};
    std::array<QWidget*, kTypes> m_apSpacers{};
    std::array<QLabel*, kTypes> m_apTitles{};
    std::array<QWidget*, kTypes> m_apSections{};
    Helper::CRGB48Buffer m_WorkImage;
};

// The close button.
class CPageControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CPageControls(CTransfer* owner);
    QPushButton* CloseButton() const { return m_pClose; }

private:
    QPushButton* m_pClose = nullptr;
};

class CTransfer : public GUI::CDialog
{
    Q_OBJECT

public:
    enum EKind { eIMAGE = 1, eMASK = 2 };

    CTransfer(QWidget* parent, CSelectivePainter* owner);
    ~CTransfer() override;

    // Opens the painter in painterMode and, when it is accepted, this window
    // for the source (mode 1 RGB48, 2 grey16 of the given size). The chosen
    // mask, or (-1, -1) when the window closed without one. A source without
    // pixels or of no positive size opens nothing and says so.
    CSePa_MaskDescription Show(int transferMode, const unsigned short* source, const QSize& size, int painterMode,
                               bool openPainter);
    // Fills the window for a source; false (with the reason shown) when the
    // source cannot be shown.
    bool Init(int transferMode, int painterMode, const unsigned short* source, const QSize& size, bool openPainter);

    CSelectivePainter* Owner() const { return m_pOwner; }
    CTopControls* TopControls() const { return m_pTopControls; }
    CMainControls* MainControls() const { return m_pMainControls; }
    CPageControls* PageControls() const { return m_pPageControls; }
    const CSePa_MaskDescription& Choice() const { return m_Choice; }
    int TransferMode() const { return m_iTransferMode; }
    int PainterMode() const { return m_iPainterMode; }
    bool OpenPainterShown() const { return m_bOpenPainter; }
    // The source as RGB48 (a mask's grey in all three channels); null outside a transfer.
    const unsigned short* Source() const { return m_pSource; }
    QSize SourceSize() const { return m_SourceSize; }
    // The selector position an element stands for (the painter's order of
    // the type), -1 when there is none or its sub-type is not enabled.
    int SlotOfElement(int type, int position) const;

public slots:
    void OnClose();
    void OnOpenPainter(CSePa_MaskDescription::EType eType, int iIdx);
    void OnPaste(CSePa_MaskDescription::EType eType, int iIdx);
    void OnPasteMax(CSePa_MaskDescription::EType eType, int iIdx);
    void OnPasteMin(CSePa_MaskDescription::EType eType, int iIdx);
    void OnPasteMaxSubMin(CSePa_MaskDescription::EType eType, int iIdx);

private:
    void Paste(int copyMode, CSePa_MaskDescription::EType eType, int iIdx);
    bool PasteImage(int slot);
    bool PasteMask(int copyMode, int type, int slot);
    void Refuse(const QString& text);
    void ReleaseSource();

    CSePa_MaskDescription m_Choice;
    int m_iTransferMode = 0;
    int m_iPainterMode = 0;
    bool m_bOpenPainter = false;
    CSelectivePainter* m_pOwner;
    CTopControls* m_pTopControls = nullptr;
    CMainControls* m_pMainControls = nullptr;
    CPageControls* m_pPageControls = nullptr;
    Helper::CRGB48Buffer m_SourceBuffer;
    QSize m_SourceSize;
    const unsigned short* m_pSource = nullptr;
};

} // namespace SelectivePainterTransfer
