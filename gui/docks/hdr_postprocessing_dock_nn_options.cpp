// The network panel's behaviour: the network description its option rows
// give, the slots that keep the rows consistent and react to changes, the
// reset, the refresh with the training-image previews, the network list and
// the network database folder.

#include "gui/docks/hdr_postprocessing_dock.h"
#include "gui/docks/hdr_nn_name.h"

#include "engine/display/mp_render.h"
#include "engine/imaging/mp_resample.h"
#include "engine/nn/mp_nn_network.h"
#include "foundation/app_paths.h"
#include "foundation/file_guard.h"
#include "foundation/safe_save.h"
#include "foundation/screen.h"
#include "gui/docks/hdr_presets_dock.h"
#include "gui/widgets/gui_combobox.h"
#include "gui/widgets/gui_pushbutton.h"
#include "gui/widgets/gui_spinbox.h"
#include "gui/widgets/hdr_slider.h"
#include "model/threadsafe_pixmap.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

namespace {

using NNOptionsDock = HDRPostProcessingDockWidget;

bool NNOn(const QAbstractButton* b)
{
    return b && b->isChecked();
}

void NNSetOn(QAbstractButton* b, bool on)
{
    if (b)
        b->setChecked(on);
}

void NNShow(std::initializer_list<QWidget*> widgets, bool visible)
{
    for (QWidget* w : widgets)
        if (w)
            w->setVisible(visible);
}

// The precision step of a button number: sqrt(2) times it in single
// precision, truncated.
int NNStepOf(int number)
{
    return int(1.41421356f * float(number));
}

const char* const kNNDatabaseIni = "nndatabasepath.ini";
const char* const kNNDatabaseKey = "NNDatabasePath";

} // namespace

// ---- the network description ----

bool HDRPostProcessingDockWidget::isNNActive() const
{
    return NNOn(m_pNNActiveButton);
}

float HDRPostProcessingDockWidget::getNNIntensity() const
{
    return m_pNNIntensitySlider ? m_pNNIntensitySlider->valueRel() : 1.0f;
}

int HDRPostProcessingDockWidget::nnProtectPreset() const
{
    return protectMaskId(m_pNNProtectComboBox);
}

int HDRPostProcessingDockWidget::getNNSourceSize() const
{
    const std::pair<const GUI::CPushButton*, int> sizes[] = {
        {m_pNNSize2Button, 2},   {m_pNNSize3Button, 3},   {m_pNNSize4Button, 4},   {m_pNNSize5Button, 5},
        {m_pNNSize6Button, 6},   {m_pNNSize7Button, 7},   {m_pNNSize8Button, 8},   {m_pNNSize9Button, 9},
        {m_pNNSize10Button, 10}, {m_pNNSize11Button, 11}, {m_pNNSize13Button, 13}, {m_pNNSize15Button, 15},
        {m_pNNSize17Button, 17}, {m_pNNSize19Button, 19}};
    int size = 4;
    for (const auto& s : sizes)
        if (NNOn(s.first))
            size = s.second;
    return size;
}

int HDRPostProcessingDockWidget::getNNDestSize() const
{
    if (NNOn(m_pNNDestSize3Button))
        return 3;
    if (NNOn(m_pNNDestSize2Button))
        return 2;
    return 1;
}

int HDRPostProcessingDockWidget::getNNStep() const
{
    const std::pair<const GUI::CPushButton*, int> steps[] = {
        {m_pNNPrecision20Button, 20},   {m_pNNPrecision40Button, 40},   {m_pNNPrecision80Button, 80},
        {m_pNNPrecision160Button, 160}, {m_pNNPrecision320Button, 320}, {m_pNNPrecisionMaxButton, 9999}};
    int step = 56;
    for (const auto& s : steps)
        if (NNOn(s.first))
            step = NNStepOf(s.second);
    return step;
}

int HDRPostProcessingDockWidget::getNNGridsize() const
{
    const std::pair<const GUI::CPushButton*, int> grids[] = {{m_pNNGrid2Button, 2}, {m_pNNGrid4Button, 4},
                                                             {m_pNNGrid6Button, 6}, {m_pNNGrid8Button, 8},
                                                             {m_pNNGrid10Button, 10}, {m_pNNGrid12Button, 12}};
    int grid = 0;
    for (const auto& g : grids)
        if (NNOn(g.first))
            grid = g.second;
    return grid;
}

int HDRPostProcessingDockWidget::getNNFourier() const
{
    const GUI::CPushButton* const row[] = {m_pNNFourier1Button, m_pNNFourier2Button, m_pNNFourier3Button,
                                           m_pNNFourier4Button, m_pNNFourier5Button, m_pNNFourier6Button};
    int fourier = 0;
    for (int i = 0; i < 6; ++i)
        if (NNOn(row[i]))
            fourier = i + 1;
    return fourier;
}

int HDRPostProcessingDockWidget::getNNAverages() const
{
    const GUI::CPushButton* const row[] = {m_pNNAveragesLButton,  m_pNNAveragesRButton,  m_pNNAveragesGButton,
                                           m_pNNAveragesBButton,  m_pNNAveragesRGButton, m_pNNAveragesRBButton,
                                           m_pNNAveragesGBButton};
    int bits = 0;
    for (int i = 0; i < 7; ++i)
        if (NNOn(row[i]))
            bits |= 1 << i;
    return bits;
}

int HDRPostProcessingDockWidget::getNNExtended() const
{
    const std::pair<const GUI::CPushButton*, int> schemes[] = {
        {m_pNNExtendedLayer7Button, -5}, {m_pNNExtendedLayer6Button, -4}, {m_pNNExtendedLayer0Button, -2},
        {m_pNNExtendedLayer1Button, -1}, {m_pNNExtendedLayer1aButton, -3}, {m_pNNExtendedLayer2Button, 0},
        {m_pNNExtendedLayer3Button, 1},  {m_pNNExtendedLayer4Button, 2},  {m_pNNExtendedLayer5Button, 3}};
    int scheme = 0;
    for (const auto& s : schemes)
        if (NNOn(s.first))
            scheme = s.second;
    return scheme;
}

uint64_t HDRPostProcessingDockWidget::getNNConvolutionBlur() const
{
    const std::pair<const GUI::CPushButton*, int> bits[] = {
        {m_pNNConvolutionBlur1Button, 0},           {m_pNNConvolutionBlur2Button, 1},
        {m_pNNConvolutionBlur3Button, 2},           {m_pNNConvolutionBlur4Button, 3},
        {m_pNNConvolutionFX1Button, 4},             {m_pNNConvolutionFX2Button, 5},
        {m_pNNConvolutionFX3Button, 6},             {m_pNNConvolutionFX4Button, 7},
        {m_pNNConvolutionFX5Button, 8},             {m_pNNConvolutionTexture1Button, 12},
        {m_pNNConvolutionTexture2Button, 13},       {m_pNNConvolutionTexture3Button, 14},
        {m_pNNConvolutionTexture4Button, 15},       {m_pNNConvolutionGradient1Button, 20},
        {m_pNNConvolutionGradient2Button, 21},      {m_pNNConvolutionGradient3Button, 22},
        {m_pNNConvolutionGradient4Button, 23},      {m_pNNConvolutionPoolingContour1Button, 32},
        {m_pNNConvolutionPoolingContour2Button, 33}, {m_pNNConvolutionPoolingContour3Button, 34},
        {m_pNNConvolutionPoolingContour4Button, 35}, {m_pNNConvolutionPoolingScale1Button, 40},
        {m_pNNConvolutionPoolingScale2Button, 41},  {m_pNNConvolutionPoolingScale3Button, 42},
        {m_pNNConvolutionPoolingScale4Button, 43}};
    uint64_t word = 0;
    for (const auto& b : bits)
        if (NNOn(b.first))
            word |= uint64_t(1) << b.second;
    return word;
}

int HDRPostProcessingDockWidget::getNNConvolutionBlurChannel() const
{
    return NNOn(m_pNNConvolutionBlurChannelsButton) ? 3 : 1;
}

void HDRPostProcessingDockWidget::selectNNComboBoxItem(const QString& text)
{
    if (!m_pNNComboBox)
        return;
    for (int i = 0; i < m_pNNComboBox->count(); ++i)
        if (m_pNNComboBox->itemText(i) == text)
            GUI::SetCurrentIndex(m_pNNComboBox, i, true);
}

// ---- rows and slots ----

bool HDRPostProcessingDockWidget::nnExclusiveClick(std::initializer_list<GUI::CPushButton*> row)
{
    QObject* s = sender();
    bool changed = false;
    for (GUI::CPushButton* b : row)
        if (b && b == s && b->isChecked())
            changed = true;
    for (GUI::CPushButton* b : row)
        NNSetOn(b, b == s);
    return changed;
}

void HDRPostProcessingDockWidget::nnAtMostOneClick(std::initializer_list<GUI::CPushButton*> row)
{
    QObject* s = sender();
    for (GUI::CPushButton* b : row)
        if (b != s)
            NNSetOn(b, false);
}

void HDRPostProcessingDockWidget::nnRecompute()
{
    ++m_iNNRecomputes;
    requestPostProcessingWithPresets();
}

void HDRPostProcessingDockWidget::nnNetworkChanged()
{
    MP_NN_ReleaseNetwork();
    updateNNArea();
    nnRecompute();
}

void HDRPostProcessingDockWidget::nnApplicationChanged()
{
    updateNNArea();
    nnRecompute();
}

void HDRPostProcessingDockWidget::NNSizeButtonClicked()
{
    if (nnExclusiveClick({m_pNNSize2Button, m_pNNSize3Button, m_pNNSize4Button, m_pNNSize5Button, m_pNNSize6Button,
                          m_pNNSize7Button, m_pNNSize8Button, m_pNNSize9Button, m_pNNSize10Button, m_pNNSize11Button,
                          m_pNNSize13Button, m_pNNSize15Button, m_pNNSize17Button, m_pNNSize19Button}))
        nnNetworkChanged();
}

void HDRPostProcessingDockWidget::NNPrecisionButtonClicked()
{
    if (nnExclusiveClick({m_pNNPrecision20Button, m_pNNPrecision40Button, m_pNNPrecision80Button,
                          m_pNNPrecision160Button, m_pNNPrecision320Button, m_pNNPrecisionMaxButton}))
        nnNetworkChanged();
}

void HDRPostProcessingDockWidget::NNDestSizeButtonClicked()
{
    if (nnExclusiveClick({m_pNNDestSize1Button, m_pNNDestSize2Button, m_pNNDestSize3Button}))
        nnNetworkChanged();
}

void HDRPostProcessingDockWidget::NNSizeChannelButtonClicked()
{
    nnNetworkChanged();
}

void HDRPostProcessingDockWidget::NNDestChannelButtonClicked()
{
    nnNetworkChanged();
}

void HDRPostProcessingDockWidget::NNExtendedLayerButtonClicked()
{
    nnExclusiveClick({m_pNNExtendedLayer7Button, m_pNNExtendedLayer6Button, m_pNNExtendedLayer0Button,
                      m_pNNExtendedLayer1Button, m_pNNExtendedLayer1aButton, m_pNNExtendedLayer2Button,
                      m_pNNExtendedLayer3Button, m_pNNExtendedLayer4Button, m_pNNExtendedLayer5Button});
}

void HDRPostProcessingDockWidget::NNSubdivideModeButtonClicked()
{
    nnExclusiveClick(
        {m_pNNSubdivideMode1Button, m_pNNSubdivideMode2Button, m_pNNSubdivideMode3Button, m_pNNSubdivideMode4Button});
}

void HDRPostProcessingDockWidget::NNGridButtonClicked()
{
    nnAtMostOneClick({m_pNNGrid2Button, m_pNNGrid4Button, m_pNNGrid6Button, m_pNNGrid8Button, m_pNNGrid10Button,
                      m_pNNGrid12Button});
}

void HDRPostProcessingDockWidget::NNFourierButtonClicked()
{
    nnAtMostOneClick({m_pNNFourier1Button, m_pNNFourier2Button, m_pNNFourier3Button, m_pNNFourier4Button,
                      m_pNNFourier5Button, m_pNNFourier6Button});
}

void HDRPostProcessingDockWidget::NNIterButtonClicked()
{
    const std::pair<const QObject*, int> counts[] = {{m_pNNIter1Button, 1},   {m_pNNIter5Button, 5},
                                                     {m_pNNIter10Button, 10}, {m_pNNIter25Button, 25},
                                                     {m_pNNIter50Button, 50}, {m_pNNIter100Button, 100},
                                                     {m_pNNIter500Button, 500}};
    for (const auto& c : counts)
        if (c.first == sender())
            GUI::SetSpinBoxValue(m_pNNIterSpinBox, c.second, false);
}

void HDRPostProcessingDockWidget::NNUpdateAutoButtonClicked()
{
    if (sender() == m_pNNAutoSaveImageButton && NNOn(m_pNNAutoSaveImageButton))
        NNSetOn(m_pNNAutoUpdateImageButton, true);
    if (sender() == m_pNNAutoUpdateImageButton && !NNOn(m_pNNAutoUpdateImageButton))
        NNSetOn(m_pNNAutoSaveImageButton, false);
}

void HDRPostProcessingDockWidget::NNIntensitySliderChanged()
{
    nnApplicationChanged();
}

void HDRPostProcessingDockWidget::NNProtectComboBoxChanged(int)
{
    nnApplicationChanged();
}

void HDRPostProcessingDockWidget::ActiveNNButtonClicked()
{
    nnApplicationChanged();
}

void HDRPostProcessingDockWidget::ResetNNButtonClicked()
{
    ResetNN();
    if (m_pNNComboBox)
        GUI::SetCurrentIndex(m_pNNComboBox, 0, true);
    updateNNArea();
    nnRecompute();
}

void HDRPostProcessingDockWidget::ResetNN()
{
    MP_NN_ReleaseNetwork();
    NNSetOn(m_pNNAutoUpdateUIButton, true);
    NNSetOn(m_pNNAutoUpdateImageButton, false);
    NNSetOn(m_pNNAutoSaveImageButton, false);
    NNSetOn(m_pNNCheckImprovementButton, true);
    NNSetOn(m_pNNCheckOverfittingButton, true);
    if (m_pNNIntensitySlider)
        m_pNNIntensitySlider->resetToDefault();
    if (m_pNNProtectComboBox)
        GUI::SetCurrentIndex(m_pNNProtectComboBox, 0, true);

    // Buttons on after a reset; every other button of these rows goes off.
    const std::initializer_list<GUI::CPushButton*> on = {
        m_pNNSizeChannelButton,    m_pNNSize2Button,           m_pNNSubdivideMode1Button, m_pNNDestChannelButton,
        m_pNNDestSize1Button,      m_pNNPrecision40Button,     m_pNNSpecialPositionButton,
        m_pNNExtendedLayer1Button};
    const std::initializer_list<GUI::CPushButton*> rows = {
        m_pNNSizeChannelButton, m_pNNSize2Button, m_pNNSize3Button, m_pNNSize4Button, m_pNNSize5Button,
        m_pNNSize6Button, m_pNNSize7Button, m_pNNSize8Button, m_pNNSize9Button, m_pNNSize10Button, m_pNNSize11Button,
        m_pNNSize13Button, m_pNNSize15Button, m_pNNSize17Button, m_pNNSize19Button, m_pNNSubdivideMode1Button,
        m_pNNSubdivideMode2Button, m_pNNSubdivideMode3Button, m_pNNSubdivideMode4Button, m_pNNDestChannelButton,
        m_pNNDestSize1Button, m_pNNDestSize2Button, m_pNNDestSize3Button, m_pNNPrecision20Button,
        m_pNNPrecision40Button, m_pNNPrecision80Button, m_pNNPrecision160Button, m_pNNPrecision320Button,
        m_pNNPrecisionMaxButton, m_pNNGrid2Button, m_pNNGrid4Button, m_pNNGrid6Button, m_pNNGrid8Button,
        m_pNNGrid10Button, m_pNNGrid12Button, m_pNNFourier1Button, m_pNNFourier2Button, m_pNNFourier3Button,
        m_pNNFourier4Button, m_pNNFourier5Button, m_pNNFourier6Button, m_pNNAveragesLButton, m_pNNAveragesRButton,
        m_pNNAveragesGButton, m_pNNAveragesBButton, m_pNNAveragesRGButton, m_pNNAveragesRBButton,
        m_pNNAveragesGBButton, m_pNNConvolutionBlurChannelsButton, m_pNNConvolutionBlur1Button,
        m_pNNConvolutionBlur2Button, m_pNNConvolutionBlur3Button, m_pNNConvolutionBlur4Button,
        m_pNNConvolutionFX1Button, m_pNNConvolutionFX2Button, m_pNNConvolutionFX3Button, m_pNNConvolutionFX4Button,
        m_pNNConvolutionFX5Button, m_pNNConvolutionTexture1Button, m_pNNConvolutionTexture2Button,
        m_pNNConvolutionTexture3Button, m_pNNConvolutionTexture4Button, m_pNNConvolutionGradient1Button,
        m_pNNConvolutionGradient2Button, m_pNNConvolutionGradient3Button, m_pNNConvolutionGradient4Button,
        m_pNNConvolutionPoolingContour1Button, m_pNNConvolutionPoolingContour2Button,
        m_pNNConvolutionPoolingContour3Button, m_pNNConvolutionPoolingContour4Button,
        m_pNNConvolutionPoolingScale1Button, m_pNNConvolutionPoolingScale2Button,
        m_pNNConvolutionPoolingScale3Button, m_pNNConvolutionPoolingScale4Button, m_pNNSpecialPositionButton,
        m_pNNSpecialPermutationButton, m_pNNSpecialContrastButton, m_pNNExtendedLayer7Button,
        m_pNNExtendedLayer6Button, m_pNNExtendedLayer0Button, m_pNNExtendedLayer1Button, m_pNNExtendedLayer1aButton,
        m_pNNExtendedLayer2Button, m_pNNExtendedLayer3Button, m_pNNExtendedLayer4Button, m_pNNExtendedLayer5Button,
        m_pNNIter1Button, m_pNNIter5Button, m_pNNIter10Button, m_pNNIter25Button, m_pNNIter50Button,
        m_pNNIter100Button, m_pNNIter500Button};
    for (GUI::CPushButton* b : rows)
        NNSetOn(b, std::find(on.begin(), on.end(), b) != on.end());

    GUI::SetSpinBoxValue(m_pNNIterSpinBox, 10, false);
    GUI::SetSpinBoxValue(m_pNNSubdivideSpinBox, 1, false);
    GUI::SetSpinBoxValue(m_pNNRndSpinBox, 65535, false);
    GUI::SetSpinBoxValue(m_pNNEtaMulSpinBox, 0.95, false);
    GUI::SetSpinBoxValue(m_pNNSAmpSpinBox, 0.05, false);
    GUI::SetSpinBoxValue(m_pNNSLenSpinBox, 20, false);
    updateNNArea();
}

// ---- the network list ----

QString HDRPostProcessingDockWidget::builtInNNFolder()
{
    return Helper::GetAppDataSubfolder(QStringLiteral("ai")) + QStringLiteral("ai/");
}

void HDRPostProcessingDockWidget::fillNNComboBox()
{
    m_iNNNetworkCount = 0;
    if (!m_pNNComboBox)
        return;
    const QSignalBlocker block(m_pNNComboBox);
    m_pNNComboBox->clear();
    m_pNNComboBox->addItem(tr("NN none selected"));
    m_pNNComboBox->insertSeparator(m_pNNComboBox->count());
    // Networks by name in character-code order; the text drops the extension,
    // the real file name stays with the item for loading.
    const auto add = [this](const QString& folder, int system) {
        QDir dir(folder);
        dir.setNameFilters({QStringLiteral("*.xai"), QStringLiteral("*.ai")});
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        QStringList names = folder.isEmpty() ? QStringList() : dir.entryList();
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            QString text = name;
            if (text.contains(QLatin1String(".xai"), Qt::CaseInsensitive))
                text.remove(QStringLiteral(".xai"), Qt::CaseInsensitive);
            else
                text.remove(QStringLiteral(".ai"), Qt::CaseInsensitive);
            m_pNNComboBox->addItem(text, system);
            m_pNNComboBox->setItemData(m_pNNComboBox->count() - 1, name, c_iNNFileNameRole);
            ++m_iNNNetworkCount;
        }
        return int(names.size());
    };
    if (add(builtInNNFolder(), 1) > 0)
        m_pNNComboBox->insertSeparator(m_pNNComboBox->count());
    add(getNNDatabasePath(), 0);
}

// ---- the database folder ----

QString HDRPostProcessingDockWidget::getDefaultNNDatabasePath() const
{
    return QDir::homePath() + QStringLiteral("/ProjectData/AI/");
}

QString HDRPostProcessingDockWidget::getNNDatabasePath() const
{
    const QString fallback = getDefaultNNDatabasePath();
    const QString path = userFolder() + QLatin1String(kNNDatabaseIni);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return fallback;
    if (info.isSymLink() || !info.isFile()) {
        std::fprintf(stderr, "%s is not a plain file: the default network folder is used\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return fallback;
    }
    QString error;
    if (!Helper::CheckSettingsFile(path, Helper::ReadLimit::Settings, &error)) {
        std::fprintf(stderr, "%s: the default network folder is used\n", qPrintable(error));
        return fallback;
    }
    const Helper::CSettingsFile settings(path);
    const QString key = QLatin1String(kNNDatabaseKey);
    if (!settings.contains(key))
        return fallback;
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString) {
        std::fprintf(stderr, "%s: %s is not a folder name: the default network folder is used\n",
                     qPrintable(QDir::toNativeSeparators(path)), kNNDatabaseKey);
        return fallback;
    }
    // Only an absolute folder counts: an empty or relative setting, or one
    // that names a file, gives the default folder.
    QString folder = value.toString();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QFileInfo chosen(folder);
    if (folder.isEmpty() || !chosen.isAbsolute() || (chosen.exists() && !chosen.isDir()))
        return fallback;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void HDRPostProcessingDockWidget::setNNDatabasePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QString error;
    if (!Helper::SaveSettingsSafely(
            userFolder() + QLatin1String(kNNDatabaseIni),
            [&path](QSettings& settings) { settings.setValue(QLatin1String(kNNDatabaseKey), path); }, true, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
}

// ---- refresh ----

int HDRPostProcessingDockWidget::nnPreviewTargetHeight()
{
    return GUI::ScreenBaseSize() * 5 / 8 + 120;
}

QSize HDRPostProcessingDockWidget::nnPreviewSize(int width, int height)
{
    const double w = std::max(1, width);
    const double h = std::max(1, height);
    const double t = nnPreviewTargetHeight();
    double pw = w * t / h;
    double ph = t;
    if (pw > c_iNNPreviewMaxWidth) {
        ph = h * c_iNNPreviewMaxWidth / w;
        pw = c_iNNPreviewMaxWidth;
    }
    return QSize(std::max(1, int(pw)), std::max(1, int(ph)));
}

void HDRPostProcessingDockWidget::renderNNPreview(const unsigned short* image, int width, int height, QLabel* label)
{
    if (!image || !label || width < 1 || height < 1)
        return;
    const QSize size = nnPreviewSize(width, height);
    const int pw = size.width();
    const int ph = size.height();
    const std::size_t pixels = std::size_t(pw) * std::size_t(ph);
    std::unique_ptr<unsigned short[]> rgb(new (std::nothrow) unsigned short[pixels * 3]);
    std::unique_ptr<unsigned int[]> argb(new (std::nothrow) unsigned int[pixels]);
    if (!rgb || !argb)
        return;
    if (MP_ResampleRegion(float(pw), float(ph), float(pw), float(width), float(height), 0.0f, 0.0f, float(width),
                          float(height), image, rgb.get()) != 0)
        return;
    MP_MT_ConvertRGB48ToARGB32(pw, ph, rgb.get(), argb.get());
    const QImage wrapped(reinterpret_cast<const uchar*>(argb.get()), pw, ph, qsizetype(pw) * 4, QImage::Format_ARGB32);
    label->setPixmap(CreatePixmapThreadSafe(&wrapped).m_Pixmap);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->adjustSize();
}

void HDRPostProcessingDockWidget::updateNNArea()
{
    if (!m_pNNGroupBox || !m_pNNTrainButton)
        return;
    NNShow({m_pNNInfoOriginalImageButton, m_pNNGetOriginalImageButton, m_pNNLoadOriginalImageButton,
            m_pNNInfoDestinationImageButton, m_pNNGetDestinationImageButton, m_pNNLoadDestinationImageButton,
            m_pNNTrainImageGridSizeLabel, m_pNNInfoTrainImageGridSizeButton, m_pNNTrainImageGridSizeWidthLabel,
            m_pNNTrainImageGridSizeWidthSpinBox, m_pNNTrainImageGridSizeHeightLabel,
            m_pNNTrainImageGridSizeHeightSpinBox},
           false);

    const int width = MP_NN_GetTrainingImageWidth();
    const int height = MP_NN_GetTrainingImageHeight();
    if (width >= 1 && height >= 1) {
        renderNNPreview(MP_NN_GetTrainingSourceImage(), width, height, m_pNNOriginalImageLabel);
        renderNNPreview(MP_NN_GetTrainingTargetImage(), width, height, m_pNNDestinationImageLabel);
    }
    NNShow({m_pNNOriginalImageLabel, m_pNNDestinationImageLabel, m_pNNExchangeImagesButton,
            m_pNNSaveOriginalImageButton, m_pNNSaveDestinationImageButton, m_pNNCompareTrainImagesButton,
            m_pNNCheckLabel, m_pNNInfoCheckButton, m_pNNCheckImprovementButton, m_pNNCheckOverfittingButton},
           false);
    NNShow({m_pNNTrainButton, m_pNNAddDatabaseButton, m_pNNDelDatabaseButton, m_pNNExportButton, m_pNNImportButton},
           false);

    const bool network = MP_NN_GetNeuronCount() > 0;
    m_pNNResetButton->setEnabled(network);
    m_pNNActiveButton->setEnabled(network);
    NNShow({m_pNNIntensitySlider, m_pNNProtectLabel, m_pNNProtectComboBox}, network);
    m_pNNAddDatabaseButton->setEnabled(network);

    if (m_pNNComboBox)
        m_pNNSetDatabaseFolderButton->setVisible(m_pNNComboBox->currentIndex() < 1);
    m_pNNSetDatabaseFolderButton->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip m_pNNSetDatabaseFolderButton") +
                                             QStringLiteral("<br/><br/>") + getNNDatabasePath() +
                                             QStringLiteral("</p></H4><p></p>"));

    NNShow({m_pNNAutoUpdateUIButton, m_pNNAutoUpdateImageButton, m_pNNAutoSaveImageButton, m_pNNSizeLabel,
            m_pNNInfoSizeButton, m_pNNSizeChannelButton, m_pNNSize2Button, m_pNNSize3Button, m_pNNSize4Button,
            m_pNNSize5Button, m_pNNSize6Button, m_pNNSize7Button, m_pNNSize8Button, m_pNNSize9Button,
            m_pNNSize10Button, m_pNNSize11Button, m_pNNSize13Button, m_pNNSize15Button, m_pNNSize17Button,
            m_pNNSize19Button, m_pNNSubdivideModeLabel, m_pNNInfoSubdivideModeButton, m_pNNSubdivideMode1Button,
            m_pNNSubdivideMode2Button, m_pNNSubdivideMode3Button, m_pNNSubdivideMode4Button, m_pNNDestSizeLabel,
            m_pNNInfoDestSizeButton, m_pNNDestChannelButton, m_pNNDestSize1Button, m_pNNDestSize2Button,
            m_pNNDestSize3Button, m_pNNPrecisionLabel, m_pNNInfoPrecisionButton, m_pNNPrecision20Button,
            m_pNNPrecision40Button, m_pNNPrecision80Button, m_pNNPrecision160Button, m_pNNPrecision320Button,
            m_pNNPrecisionMaxButton},
           false);

    const int side = std::max(width, height);
    const std::pair<GUI::CPushButton*, int> precisions[] = {{m_pNNPrecision20Button, 20},
                                                            {m_pNNPrecision40Button, 40},
                                                            {m_pNNPrecision80Button, 80},
                                                            {m_pNNPrecision160Button, 160},
                                                            {m_pNNPrecision320Button, 320}};
    for (const auto& p : precisions)
        p.first->setEnabled(side > NNStepOf(p.second));

    NNShow({m_pNNGridLabel, m_pNNInfoGridButton, m_pNNGrid2Button, m_pNNGrid4Button, m_pNNGrid6Button,
            m_pNNGrid8Button, m_pNNGrid10Button, m_pNNGrid12Button, m_pNNFourierLabel, m_pNNInfoFourierButton,
            m_pNNFourier1Button, m_pNNFourier2Button, m_pNNFourier3Button, m_pNNFourier4Button, m_pNNFourier5Button,
            m_pNNFourier6Button, m_pNNAveragesLabel, m_pNNInfoAveragesButton, m_pNNAveragesLButton,
            m_pNNAveragesRButton, m_pNNAveragesGButton, m_pNNAveragesBButton, m_pNNAveragesRGButton,
            m_pNNAveragesRBButton, m_pNNAveragesGBButton, m_pNNConvolutionLabel, m_pNNInfoConvolutionButton,
            m_pNNConvolutionBlurChannelsButton, m_pNNConvolutionBlur1Button, m_pNNConvolutionBlur2Button,
            m_pNNConvolutionBlur3Button, m_pNNConvolutionBlur4Button, m_pNNConvolutionFX1Button,
            m_pNNConvolutionFX2Button, m_pNNConvolutionFX3Button, m_pNNConvolutionFX4Button,
            m_pNNConvolutionFX5Button, m_pNNConvolutionTextureLabel, m_pNNInfoConvolutionTextureButton,
            m_pNNConvolutionTexture1Button, m_pNNConvolutionTexture2Button, m_pNNConvolutionTexture3Button,
            m_pNNConvolutionTexture4Button, m_pNNConvolutionGradientLabel, m_pNNInfoConvolutionGradientButton,
            m_pNNConvolutionGradient1Button, m_pNNConvolutionGradient2Button, m_pNNConvolutionGradient3Button,
            m_pNNConvolutionGradient4Button, m_pNNConvolutionPoolingContourLabel,
            m_pNNInfoConvolutionPoolingContourButton, m_pNNConvolutionPoolingContour1Button,
            m_pNNConvolutionPoolingContour2Button, m_pNNConvolutionPoolingContour3Button,
            m_pNNConvolutionPoolingContour4Button, m_pNNConvolutionPoolingScaleLabel,
            m_pNNInfoConvolutionPoolingScaleButton, m_pNNConvolutionPoolingScale1Button,
            m_pNNConvolutionPoolingScale2Button, m_pNNConvolutionPoolingScale3Button,
            m_pNNConvolutionPoolingScale4Button, m_pNNSpecialLabel, m_pNNInfoSpecialButton,
            m_pNNSpecialPositionButton, m_pNNSpecialPermutationButton, m_pNNSpecialContrastButton,
            m_pNNExtendedLayerLabel, m_pNNInfoExtendedLayerButton, m_pNNExtendedLayer7Button,
            m_pNNExtendedLayer6Button, m_pNNExtendedLayer0Button, m_pNNExtendedLayer1Button,
            m_pNNExtendedLayer1aButton, m_pNNExtendedLayer2Button, m_pNNExtendedLayer3Button,
            m_pNNExtendedLayer4Button, m_pNNExtendedLayer5Button, m_pNNSubdivideSpinBox, m_pNNRndSpinBox,
            m_pNNEtaMulSpinBox, m_pNNSAmpSpinBox, m_pNNSLenSpinBox, m_pNNIterLabel, m_pNNInfoIterButton,
            m_pNNIter1Button, m_pNNIter5Button, m_pNNIter10Button, m_pNNIter25Button, m_pNNIter50Button,
            m_pNNIter100Button, m_pNNIter500Button, m_pNNIterSpinBox, m_pNNTextBrowser},
           false);
    m_pNNExportButton->setEnabled(MP_NN_GetIter() >= 1);
}
