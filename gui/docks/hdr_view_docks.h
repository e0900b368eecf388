#pragma once
// The exposure list dock (one box per image, hdr_exposure_dock.cpp); the
// timeline dock, the EXIF and histogram docks, the history and panorama
// viewers and the texture selector have their own files.

#include "foundation/shortcuts.h"
#include "gui/docks/hdr_exif_dock.h"
#include "gui/docks/hdr_histogram_dock.h"
#include "gui/docks/hdr_history_view.h"
#include "gui/docks/hdr_panorama_view.h"
#include "gui/docks/hdr_texture_selector.h"
#include "gui/docks/hdr_timeline_dock.h"
#include "gui/widgets/hdr_dockwidget.h"
#include "model/project.h"

#include <QByteArray>
#include <QDialog>
#include <QDockWidget>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <span>

class CExposure;
class CExposureSeries;
class HDRExposureGroupBox;
class QLabel;
class QSettings;

namespace GUI {
class CComboBox;
} // namespace GUI

typedef float f32;

class HDRExposureDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT

public:
    static constexpr int kGroupBoxCount = 2000;

    // The parent must be the main window: the boxes report to its slots.
    HDRExposureDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRExposureDockWidget() override;
    void infoText(QString& text) override;
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    // Fills the boxes from the series (refreshOnly: redraws their pictures).
    void updateExposureList(CExposureSeries* series, bool refreshOnly);
    void ClearAllSelectedExposureDockStates(CExposureSeries* series);
    // The image of the lowest box carrying weight colour 0 red, 1 green or
    // 2 blue, or null.
    CExposure* getWeightColorExposure(int colour) const;
    // Puts the colour on the box showing the exposure (taking it from any
    // other box); null only takes it away.
    void setWeightColorExposure(int colour, CExposure* exposure);
    // Green on the active image nearest to the master (the master when
    // active), red on the nearest active one before it, blue after it.
    void assignDefaultWeightColors();
    void assignDefaultWeightColors(const CExposureSeries*) { assignDefaultWeightColors(); }
    void clearWeightColors();
    // Index 0..1999 of the box, -1 for anything else.
    int indexOfGroupBox(QObject* box) const;
    void scrollToTop();
    int weightPresetIndex() const;
    // The box, made on first use (with every box before it); null outside 0..1999.
    HDRExposureGroupBox* groupBox(int index) const;
    GUI::CComboBox* weightPresetComboBox() const { return m_pWeightPresetComboBox; }
    int shownGroupBoxes() const { return m_iShownGroupBoxes; }

signals:
    void weightColorSelected();

public slots:
    void resetLabelHighlights();
    void invertOrder();
    void removeUnused();
    void removeUnusedClear();
    void skipImagesNone();
    void skipImagesSecond();
    void skipImagesThird();
    void resetAnalyseExposureSeries();
    void analyseExposureSeries();
    void selectWeightColor();
    void comboBoxIndexChanged(int index);
    void weightPresetButtonClicked() {}
    void masterModeButtonClicked() {}
    // Chooses the preset without applying it.
    void ResetPresetToIndex(int idx);
    // Thresholds of the exposure-series analysis; each pointer may be null.
    void GetAnalyseExposureValues(f32* sharpness, f32* shadow, f32* light);
    void SetWeightPresetButtonByComboBoxIndex() {}

private:
    // The weight-colour refresh of the main window while weight maps are edited.
    void refreshWeightColorsWhileEditing();
    CExposureSeries* series() const;

    // Moves the boxes below count into the content widget (in order) and
    // connects them.
    void attachGroupBoxes(int count);
    void connectGroupBox(HDRExposureGroupBox* box);

    // The boxes made so far, 0 .. m_iCreatedGroupBoxes - 1.
    std::span<HDRExposureGroupBox* const> createdGroupBoxes() const
    {
        return { m_pExposureGroupBoxes, size_t(m_iCreatedGroupBoxes) };
    }

    // Boxes are made when a list first needs them: most series use a few of
    // the 2000, and making them all costs more than the rest of the window.
    mutable HDRExposureGroupBox* m_pExposureGroupBoxes[kGroupBoxCount] = {};
    mutable int m_iCreatedGroupBoxes = 0;
    bool m_bListUpdated = false;
    QString m_sGroupBoxTip;
    int m_iShownGroupBoxes = 0;
    // Boxes 0 .. m_iAttachedGroupBoxes - 1 are in the content widget, the
    // others wait outside the window.
    int m_iAttachedGroupBoxes = 0;
    QWidget* m_pListEnd = nullptr;
    GUI::CComboBox* m_pWeightPresetComboBox = nullptr;
};
