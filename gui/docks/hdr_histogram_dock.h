#pragma once
// The histogram of the shown image: five switches for the curves and the
// picture, which the main window draws. Toggling a switch asks for a redraw,
// a press on the picture for the large histogram in the preview.

#include "gui/widgets/hdr_dockwidget.h"

#include <QPixmap>
#include <QString>

class QCheckBox;
class QLabel;
class _QLabel;

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    void infoText(QString& text) override { text.clear(); }

    void setHistogramPixmap(const QPixmap& pixmap);
    QPixmap histogramPixmap() const;
    // The switches in their order: luminance, red, green, blue, cumulative.
    bool displaySwitch(int index) const;
    // The label the histogram is drawn for.
    QLabel* pictureLabel() const;

    QCheckBox* m_pLuminanceCheckBox = nullptr;
    QCheckBox* m_pRedCheckBox = nullptr;
    QCheckBox* m_pGreenCheckBox = nullptr;
    QCheckBox* m_pBlueCheckBox = nullptr;
    QCheckBox* m_pCumulativeCheckBox = nullptr;
    _QLabel* m_pHistogramLabel = nullptr;

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void checkBoxToggled();
    void labelClicked();
};
