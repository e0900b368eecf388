#pragma once
// The centre of the painter window: a stack of the image view (page 0), the
// texture selector (page 1) and the colour wheel (page 2). Escape, enabled
// only while a chooser is shown, and each chooser's close signal return to
// the image.

#include "gui/widgets/gui_frames.h"

#include <QColor>

class CSelectivePainter;
class CSePa_ColorWheel;
class CSePa_Image;
class CSePa_Selector;
class QShortcut;
class QStackedWidget;

class CSePa_CentralControls : public GUI::CLocalSectionFrame
{
    Q_OBJECT

public:
    enum EPage { ePAGE_IMAGE = 0, ePAGE_SELECTOR = 1, ePAGE_COLORWHEEL = 2 };

    explicit CSePa_CentralControls(CSelectivePainter* owner, QWidget* parent = nullptr);
    ~CSePa_CentralControls() override;

    // A new image in the window: page 0, Escape off, the view without its
    // display image and reset.
    void Reset();
    int CurrentPage() const;

    CSePa_Image* Image() const { return m_pImage; }
    CSePa_Selector* Selector() const { return m_pSelector; }
    CSePa_ColorWheel* ColorWheel() const { return m_pColorWheel; }
    QStackedWidget* Stack() const { return m_pStack; }
    QShortcut* EscShortcut() const { return m_pEscShortcut; }

signals:
    void SigStopPainting();
    void SigUpdate(quint32 flags);
    void SigZoomMin();

public slots:
    void OnOpenSelector(int iSelectedTextureIdx);
    void OnResetSelector();
    void OnOpenColorWheel(int iColorId, QColor colCurrent);
    void OnCloseCentralControls();

private:
    void CreateImagePage();
    void ShowChooser(int page);

    CSelectivePainter* m_pOwner = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QWidget* m_pImagePage = nullptr;
    CSePa_Selector* m_pSelector = nullptr;
    CSePa_ColorWheel* m_pColorWheel = nullptr;
    CSePa_Image* m_pImage = nullptr;
    QShortcut* m_pEscShortcut = nullptr;
};
