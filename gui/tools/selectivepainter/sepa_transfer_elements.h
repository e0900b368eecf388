#pragma once
// Pieces of the transfer window that brings a picture or a grey mask into
// the painter: one element per target (its picture, an optional second
// picture shown on hover, and its paste buttons), the source row with the
// type buttons, and the paste of a source into a painter mask.

#include "foundation/helper_buffers.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/widgets/gui_frames.h"

#include <QLabel>
#include <QSize>
#include <QStackedWidget>
#include <QWidget>

class QButtonGroup;

namespace GUI {
class CPushButton;
} // namespace GUI

namespace SelectivePainterTransfer {

// Pastes a 16-bit RGB source, averaged to grey ((R + G + B) / 3), into a grey
// mask with copy mode 0 copy, 1 maximum, 2 minimum, 3 absolute difference.
// The source must have the mask's size: another size (which would be read
// past its end) or a mask or source without pixels is refused and the mask
// stays unchanged. 0 on success, -7 no positive size, -2 no pixels, -3 sizes
// differ, else the engine's code.
int PasteSourceIntoMask(int copyMode, const unsigned short* sourceRgb, const QSize& sourceSize,
                        unsigned short* mask, const QSize& maskSize);

class CElementImage : public QLabel
{
    Q_OBJECT

public:
    explicit CElementImage(QWidget* parent = nullptr);

    void SetShown(const QPixmap& pixmap, const QSize& size);
    void SetEmpty();
    bool HasContent() const { return m_bHasContent; }
    QSize ImageSize() const { return QSize(m_iImageWidth, m_iImageHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iImageWidth = -1;
    int m_iImageHeight = -1;
    bool m_bHasContent = false;
};

class CElement : public QWidget
{
    Q_OBJECT

public:
    enum EKind { eKIND_NONE = 0, eKIND_IMAGE = 1, eKIND_MASK = 2 };

    // The image stack: hovering it shows the second picture.
    class CNestedStackedWidget : public QStackedWidget
    {
    public:
        explicit CNestedStackedWidget(CElement* element);

    protected:
        void enterEvent(QEnterEvent* event) override;
        void leaveEvent(QEvent* event) override;

    private:
        CElement* m_pElement;
    };

    CElement(QWidget* parent, CSePa_MaskDescription::EType type, int index, bool withTitle);
    ~CElement() override;

    // Shows the pictures (16-bit RGB of the given size) and the buttons of
    // the kind; false, changing nothing, without a first picture, a usable
    // label or a positive size.
    bool SetImages(const unsigned short* first, const unsigned short* second, const QSize& size, int kind,
                   bool openPainter);
    void SetTitle(const QString& text);
    void UpdateButtons();
    void ShowImage(int page);

    int Kind() const { return m_iKind; }
    int CurrentPage() const { return m_pImageStack->currentIndex(); }
    CElementImage* Image(int page) const { return page == 0 ? m_pFirstImage : page == 1 ? m_pSecondImage : nullptr; }
    CNestedStackedWidget* ImageStack() const { return m_pImageStack; }
    QLabel* TitleLabel() const { return m_pTitle; }
    QWidget* ButtonColumn() const { return m_pButtonColumn; }
    GUI::CPushButton* PasteButton() const { return m_pPaste; }
    GUI::CPushButton* PasteMaxButton() const { return m_pPasteMax; }
    GUI::CPushButton* PasteMinButton() const { return m_pPasteMin; }
    GUI::CPushButton* PasteMaxSubMinButton() const { return m_pPasteMaxSubMin; }
    GUI::CPushButton* OpenPainterButton() const { return m_pOpenPainter; }

signals:
    void SigOpenPainter(CSePa_MaskDescription::EType eType, int iIdx);
    void SigPaste(CSePa_MaskDescription::EType eType, int iIdx);
    void SigPasteMax(CSePa_MaskDescription::EType eType, int iIdx);
    void SigPasteMin(CSePa_MaskDescription::EType eType, int iIdx);
    void SigPasteMaxSubMin(CSePa_MaskDescription::EType eType, int iIdx);

public slots:
    void OnPaste();
    void OnPasteMax();
    void OnPasteMin();
    void OnPasteMaxSubMin();
    void OnOpenPainter();

protected:
    void showEvent(QShowEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool ShowOn(CElementImage* label, const unsigned short* image, const QSize& size);

    CSePa_MaskDescription::EType m_eType;
    int m_iIndex;
    bool m_bOpenPainter = false;
    int m_iKind = eKIND_NONE;
    CNestedStackedWidget* m_pImageStack = nullptr;
    CElementImage* m_pFirstImage = nullptr;
    CElementImage* m_pSecondImage = nullptr;
    QWidget* m_pButtonColumn = nullptr;
    GUI::CPushButton* m_pPaste = nullptr;
    GUI::CPushButton* m_pPasteMax = nullptr;
    GUI::CPushButton* m_pPasteMin = nullptr;
    GUI::CPushButton* m_pPasteMaxSubMin = nullptr;
    GUI::CPushButton* m_pOpenPainter = nullptr;
    Helper::CRGB48Buffer m_bufDisplay;
    Helper::CARGB32Buffer m_bufDisplayImage;
    QLabel* m_pTitle = nullptr;
    int m_iDisplayWidth = -1;
    int m_iDisplayHeight = -1;
};

// The source row: the source element without buttons and the six type
// buttons that show or hide each type's section.
class CTopControls : public GUI::CGlobalSectionFrame
{
    Q_OBJECT

public:
    explicit CTopControls(QWidget* parent = nullptr);
    ~CTopControls() override;

    // Transfer mode 1 picture, 2 mask. False when the source cannot be shown.
    bool Init(int transferMode, const unsigned short* source, const QSize& size);
    void Update();

    CElement* SourceElement() const { return m_pSourceElement; }
    GUI::CPushButton* TypeButton(int type) const
    {
        return type >= 0 && type < CSePa_MaskDescription::kTypeCount ? m_apTypeButtons[type] : nullptr;
    }
    bool IsTypeChecked(int type) const
    {
        return type >= 0 && type < CSePa_MaskDescription::kTypeCount && m_abChecked[type];
    }

signals:
    // A type's section was switched on or off.
    void SigTypesChanged();

public slots:
    void OnToggleEnable(int iIdx);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddTypeButtons();

    CElement* m_pSourceElement = nullptr;
    GUI::CPushButton* m_apTypeButtons[CSePa_MaskDescription::kTypeCount] = {};
    bool m_abChecked[CSePa_MaskDescription::kTypeCount] = {};
};

} // namespace SelectivePainterTransfer
