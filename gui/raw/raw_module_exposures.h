#pragma once
// The exposure strip of the RAW adjust window: one box per image of the
// series with its adjusted thumbnail, computed only while visible. A click
// makes a box's image the one the large preview computes.

#include "gui/raw/raw_module_label.h"
#include "gui/widgets/gui_scrollarea.h"

#include <QGroupBox>
#include <QVarLengthArray>

class CRawModuleExposure;
class QLabel;
class QSignalMapper;
class QVBoxLayout;

// Extra size of the module's fixed widgets by screen class: 250 from 3264
// wide or 1836 high, 150 from 2176 wide or 1224 high, else 80.
int RawModuleScreenExtra();

class CRawModuleExposureLabel : public CRawModuleLabel
{
    Q_OBJECT

public:
    explicit CRawModuleExposureLabel(CRawModuleExposure* pBox);
    ~CRawModuleExposureLabel() override;

    void Update(bool bRecalculate, const SRawModuleData& data);
    void Clear();

    Helper::CGrowingBuffer<unsigned short int>& GetResultBuffer() override;
    void OnImageShown(const Helper::SImageDataRef&) override {}

    CRawModuleExposure* m_pExposure;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CRawModuleExposure : public QGroupBox
{
    Q_OBJECT

public:
    explicit CRawModuleExposure(QWidget* pStrip);
    ~CRawModuleExposure() override;

    void Clear();
    void UpdateTitle();

    QWidget* m_pStrip;
    bool m_bSelected = false;
    bool m_bMaster = false;
    int m_iIndex = -1;
    CRawModuleExposureLabel* m_pLabel = nullptr;
    QLabel* m_pMasterLabel = nullptr;

signals:
    void SigClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

class CRawModuleExposureSeries : public GUI::CScrollArea
{
    Q_OBJECT

public:
    explicit CRawModuleExposureSeries(QWidget* pParent);
    ~CRawModuleExposureSeries() override;

    // One box per listed image of the series (not dark, flat or synthetic);
    // the master's box, else the first, selected; hidden below two boxes.
    void Fill();
    void Clear();
    // Strip position of the first selected box, -1 when none.
    int GetSelected() const;
    // Nothing while hidden; else each thumbnail's update in strip order.
    void Update(bool bRecalculate, const SRawModuleData& data);

    QVBoxLayout* m_pLayout = nullptr;
    QSignalMapper* m_pSignalMapper = nullptr;
    QVarLengthArray<CRawModuleExposure*, 256> m_Exposures;

signals:
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnExposureClicked(int iIdx);
    void OnSliderValueChanged(int iValue);

protected:
    void showEvent(QShowEvent* event) override;
};
