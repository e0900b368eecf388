// The tab "Speicherformate" of the options window: how written JPEG, TIFF,
// PNG and WebP files are encoded. The image writer reads the controls each
// time it writes a file.

#include "gui/windows/hdr_options_window.h"

#include "engine/runtime/mp_settings.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_support.h"
#include "gui/widgets/hdr_slider.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool FormatsTabLargeScreen()
{
    return MP_GetScreenWidth() >= 3264 || MP_GetScreenHeight() >= 1836;
}

int FormatsSliderWidth()
{
    int base = 80;
    if (FormatsTabLargeScreen())
        base = 250;
    else if (MP_GetScreenWidth() >= 2176 || MP_GetScreenHeight() >= 1224)
        base = 150;
    return 250 + base / 3;
}

QString FormatsTip(const char* key)
{
    return GUI::RichToolTip(HDROptionsWindow::tr(key));
}

// A group with one left- and top-aligned row.
QHBoxLayout* NewFormatsGroup(QWidget* page, const QString& title, QVBoxLayout* pageLayout)
{
    const bool large = FormatsTabLargeScreen();
    auto* group = new QGroupBox(title, page);
    group->setFixedWidth(large ? 877 : 689);
    auto* column = new QVBoxLayout(group);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (large) {
        group->setStyleSheet(QStringLiteral("QGroupBox { font: 20px; }"));
        column->addSpacing(12);
    }
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addLayout(row);
    pageLayout->addWidget(group);
    return row;
}

HDRSlider* NewQualitySlider(QWidget* page, const QString& title, int minimum, int defaultValue, const char* tip)
{
    auto* slider = new HDRSlider(page, title, HDROptionsWindow::tr("kleine Datei"), HDROptionsWindow::tr("hoch"),
                                 QStringLiteral("%"), minimum, 100, 1, 1, true,
                                 QStringLiteral("stop:0 #bf3f3f, stop:1 #3fbf3f"), false, 1);
    slider->setDefaultValue(defaultValue);
    slider->resetToDefault();
    slider->setFixedWidth(FormatsSliderWidth());
    slider->setToolTip(FormatsTip(tip));
    return slider;
}

GUI::CComboBox* NewCompressionCombo(QWidget* page, const QStringList& items, const char* tip)
{
    auto* combo = new GUI::CComboBox(page);
    combo->addItems(items);
    combo->setFixedWidth(200);
    if (FormatsTabLargeScreen())
        combo->setFixedHeight(32);
    combo->setToolTip(FormatsTip(tip));
    return combo;
}

QLabel* NewCompressionLabel(QWidget* page)
{
    auto* label = new QLabel(HDROptionsWindow::tr("Kompression"), page);
    label->setFixedWidth(120);
    return label;
}

bool FormatsStoredFloat(const QSettings& settings, const QString& key, float& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const double v = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v < -1.0 ? -1.0f : v > 2.0 ? 2.0f : static_cast<float>(v);
    return true;
}

bool FormatsStoredInt(const QSettings& settings, const QString& key, int& value)
{
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const int v = settings.value(key).toInt(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

const QString c_FFJpgQuality = QStringLiteral("fileformat/m_pFFjpgQualitySlider");
const QString c_FFJpgProgressive = QStringLiteral("fileformat/m_pFFjpgProgressiveCheckBox");
const QString c_FFJpgOptimize = QStringLiteral("fileformat/m_pFFjpgOptimizeCheckBox");
const QString c_FFTifCompression = QStringLiteral("fileformat/m_pFFtifCompressionComboBox");
const QString c_FFPngCompression = QStringLiteral("fileformat/m_pFFpngCompressionComboBox");
const QString c_FFPngInterlace = QStringLiteral("fileformat/m_pFFpngInterlaceCheckBox");
const QString c_FFWebpQuality = QStringLiteral("fileformat/m_pFFwebpQualitySlider");
const QString c_FFWebpLossless = QStringLiteral("fileformat/m_pFFwebpLosslessCheckBox");

} // namespace

void HDROptionsWindow::buildStorageFormatsPage(QVBoxLayout* page)
{
    QWidget* p = m_pStorageFormatsPage;

    QHBoxLayout* row = NewFormatsGroup(p, tr("Jpeg"), page);
    m_pFFjpgQualitySlider = NewQualitySlider(p, tr("Qualität"), 10, 95,
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip jpg qualität"));
    row->addWidget(m_pFFjpgQualitySlider);
    row->addSpacing(20);
    m_pFFjpgOptimizeCheckBox = new QCheckBox(tr("Optimiertes Jpeg"), p);
    m_pFFjpgOptimizeCheckBox->setToolTip(FormatsTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Jpeg optimize")));
    row->addWidget(m_pFFjpgOptimizeCheckBox);
    row->addStretch();
    m_pFFjpgProgressiveCheckBox = new QCheckBox(tr("Progressive Jpeg speichern"), p);
    m_pFFjpgProgressiveCheckBox->setToolTip(FormatsTip(
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Jpeg progressive")));
    row->addWidget(m_pFFjpgProgressiveCheckBox);
    row->addStretch();

    row = NewFormatsGroup(p, tr("Tiff"), page);
    m_pFFtifCompressionLabel = NewCompressionLabel(p);
    row->addWidget(m_pFFtifCompressionLabel);
    m_pFFtifCompressionComboBox =
        NewCompressionCombo(p, { tr("nicht komprimiert"), tr("Packbits"), tr("Deflate"), tr("LZW") },
                            QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Fileformat Tif Compression Type"));
    row->addWidget(m_pFFtifCompressionComboBox);

    row = NewFormatsGroup(p, tr("Png"), page);
    m_pFFpngCompressionLabel = NewCompressionLabel(p);
    row->addWidget(m_pFFpngCompressionLabel);
    m_pFFpngCompressionComboBox = NewCompressionCombo(
        p, { tr("nicht komprimiert"), tr("png compress schnell"), tr("png compress normal"), tr("png compress maximal") },
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Fileformat Png Compression Type"));
    row->addWidget(m_pFFpngCompressionComboBox);
    row->addSpacing(20);
    m_pFFpngInterlaceCheckBox = new QCheckBox(tr("Interlaced"), p);
    m_pFFpngInterlaceCheckBox->setToolTip(FormatsTip(QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip png interlace")));
    row->addWidget(m_pFFpngInterlaceCheckBox);
    row->addStretch();

    row = NewFormatsGroup(p, tr("Webp"), page);
    m_pFFwebpQualitySlider = NewQualitySlider(p, tr("Qualität"), 1, 75,
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip webp qualitaet"));
    row->addWidget(m_pFFwebpQualitySlider);
    row->addSpacing(20);
    m_pFFwebpLosslessCheckBox = new QCheckBox(tr("Verlustfreies Webp"), p);
    m_pFFwebpLosslessCheckBox->setToolTip(FormatsTip(
        QT_TRANSLATE_NOOP("HDROptionsWindow", "Tooltip Verlustfreies Webp")));
    row->addWidget(m_pFFwebpLosslessCheckBox);
    row->addStretch();

    for (HDRSlider* s : { m_pFFjpgQualitySlider, m_pFFwebpQualitySlider })
        connect(s, &HDRSlider::valueUpdated, this, &HDROptionsWindow::anythingChanged);
    for (QCheckBox* box : { m_pFFjpgOptimizeCheckBox, m_pFFjpgProgressiveCheckBox, m_pFFpngInterlaceCheckBox,
                            m_pFFwebpLosslessCheckBox })
        connect(box, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    for (GUI::CComboBox* combo : { m_pFFtifCompressionComboBox, m_pFFpngCompressionComboBox })
        connect(combo, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
}

void HDROptionsWindow::setStorageFormatsDefaults()
{
    m_pFFjpgQualitySlider->resetToDefault();
    m_pFFwebpQualitySlider->resetToDefault();
    for (QCheckBox* box : { m_pFFjpgOptimizeCheckBox, m_pFFjpgProgressiveCheckBox, m_pFFpngInterlaceCheckBox,
                            m_pFFwebpLosslessCheckBox })
        box->setChecked(false);
    m_pFFtifCompressionComboBox->setCurrentIndex(0);
    m_pFFpngCompressionComboBox->setCurrentIndex(2);
}

void HDROptionsWindow::readStorageFormatKeys(QSettings& settings)
{
    float number = 0.0f;
    int index = 0;
    if (FormatsStoredFloat(settings, c_FFJpgQuality, number))
        m_pFFjpgQualitySlider->setValueRel(number);
    if (settings.contains(c_FFJpgProgressive))
        m_pFFjpgProgressiveCheckBox->setChecked(settings.value(c_FFJpgProgressive).toBool());
    if (settings.contains(c_FFJpgOptimize))
        m_pFFjpgOptimizeCheckBox->setChecked(settings.value(c_FFJpgOptimize).toBool());
    if (FormatsStoredInt(settings, c_FFTifCompression, index))
        m_pFFtifCompressionComboBox->setCurrentIndex(index);
    if (FormatsStoredInt(settings, c_FFPngCompression, index))
        m_pFFpngCompressionComboBox->setCurrentIndex(index);
    if (settings.contains(c_FFPngInterlace))
        m_pFFpngInterlaceCheckBox->setChecked(settings.value(c_FFPngInterlace).toBool());
    if (FormatsStoredFloat(settings, c_FFWebpQuality, number))
        m_pFFwebpQualitySlider->setValueRel(number);
    if (settings.contains(c_FFWebpLossless))
        m_pFFwebpLosslessCheckBox->setChecked(settings.value(c_FFWebpLossless).toBool());
}

void HDROptionsWindow::writeStorageFormatKeys(QSettings& settings)
{
    settings.setValue(c_FFJpgQuality, m_pFFjpgQualitySlider->valueRel());
    settings.setValue(c_FFJpgProgressive, m_pFFjpgProgressiveCheckBox->isChecked());
    settings.setValue(c_FFJpgOptimize, m_pFFjpgOptimizeCheckBox->isChecked());
    settings.setValue(c_FFTifCompression, m_pFFtifCompressionComboBox->currentIndex());
    settings.setValue(c_FFPngCompression, m_pFFpngCompressionComboBox->currentIndex());
    settings.setValue(c_FFPngInterlace, m_pFFpngInterlaceCheckBox->isChecked());
    settings.setValue(c_FFWebpQuality, m_pFFwebpQualitySlider->valueRel());
    settings.setValue(c_FFWebpLossless, m_pFFwebpLosslessCheckBox->isChecked());
}
