// The options' controls for the file formats of written images.

#include "gui/windows/hdr_options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QVBoxLayout>

void HDROptionsWindow::createFileFormatControls(QVBoxLayout* column)
{
    m_pTiffCompressionComboBox = new QComboBox(this);
    m_pTiffCompressionComboBox->addItems({ tr("nicht komprimiert"), tr("Packbits"), tr("Deflate"), tr("LZW") });
    m_pTiffCompressionComboBox->setCurrentIndex(3);
    m_pPngCompressionComboBox = new QComboBox(this);
    m_pPngCompressionComboBox->addItems({ tr("nicht komprimiert"), tr("png compress schnell"),
                                          tr("png compress normal"), tr("png compress maximal") });
    m_pPngCompressionComboBox->setCurrentIndex(2);
    m_pPngInterlacedCheckBox = new QCheckBox(tr("Interlaced"), this);
    m_pJpegQualitySlider = new QSlider(Qt::Horizontal, this);
    m_pJpegQualitySlider->setRange(0, 90);
    m_pJpegQualitySlider->setValue(85);
    m_pJpegQualitySlider->setToolTip(tr("Qualität"));
    m_pJpegOptimizeCheckBox = new QCheckBox(tr("Optimiertes Jpeg"), this);
    m_pJpegOptimizeCheckBox->setChecked(true);
    m_pJpegProgressiveCheckBox = new QCheckBox(tr("Progressive Jpeg speichern"), this);
    m_pWebpQualitySlider = new QSlider(Qt::Horizontal, this);
    m_pWebpQualitySlider->setRange(0, 99);
    m_pWebpQualitySlider->setValue(89);
    m_pWebpQualitySlider->setToolTip(tr("Qualitaet"));
    m_pWebpLosslessCheckBox = new QCheckBox(tr("Verlustfreies Webp"), this);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_pTiffCompressionComboBox, m_pPngCompressionComboBox, m_pPngInterlacedCheckBox, m_pJpegQualitySlider,
             m_pJpegOptimizeCheckBox, m_pJpegProgressiveCheckBox, m_pWebpQualitySlider, m_pWebpLosslessCheckBox })
        column->addWidget(control);
}

float HDROptionsWindow::sliderRel(const QSlider* slider)
{
    if (!slider || slider->maximum() <= slider->minimum())
        return 0.0f;
    return float(slider->value() - slider->minimum()) / float(slider->maximum() - slider->minimum());
}
