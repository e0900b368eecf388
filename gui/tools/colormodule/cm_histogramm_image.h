#pragma once
// The histogram of the colour module's result image, rebuilt on request and
// drawn scaled into the view.

#include "foundation/helper_buffers.h"
#include "gui/widgets/gui_labels.h"

#include <QImage>

namespace ColorModule {

class CHistogrammControls;

class CHistogrammImage : public GUI::CBaseLabel
{
    Q_OBJECT

public:
    CHistogrammImage(CHistogrammControls* controls, QWidget* parent);
    ~CHistogrammImage() override;

    // Draws the result's histogram at the view's size; false when there is no
    // result, no area or the drawing failed (the previous picture stays).
    bool UpdateImage();
    void CleanUp();

    CHistogrammControls* m_pHistogrammControls = nullptr;
    Helper::CARGB32Buffer m_bufImage;
    QImage m_Image;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ColorModule
