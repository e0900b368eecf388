#pragma once
// The interface style selection window: a colour field to pick the colour of
// the program's own style from, a light or dark variant of the field and the
// rounded look. It only chooses; the main window reads the committed values
// after the modal run.

#include "gui/widgets/hdr_infodialog.h"

#include <QLabel>
#include <QSize>

class QCheckBox;
class QMouseEvent;
class QPushButton;

// A label that reports where it is pressed or dragged over, as fractions of
// its size clamped to 0.001 .. 0.999.
class HDRStyleColorLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void valueSelected(float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void reportPosition(const QMouseEvent* event);
};

class HDRStyleSelectWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRStyleSelectWindow(QWidget* parent = nullptr);
    ~HDRStyleSelectWindow() override;

    // The committed and the working colour and rounded flag.
    void setCurrentStyle(int color, bool border);
    // Redraws the field with the marker at (x, y) and the preview square; the
    // colour under the marker becomes the working colour.
    void updateColorLabels(float x, float y);

    // Field, preview square, start-position search grid and button sizes by
    // screen class.
    static QSize fieldSize();
    static QSize previewSize();
    static QSize searchGridSize();
    static QSize buttonSize();

    int m_iStyleColor = 0;
    bool m_bStyleBorder = false;
    int m_iSelectedColor = 0;
    bool m_bSelectedBorder = false;
    float m_fSelectedX = 0.5f;
    float m_fSelectedY = 0.5f;
    HDRStyleColorLabel* m_pColorSelectLabel = nullptr;
    HDRStyleColorLabel* m_pColorLabel = nullptr;
    QCheckBox* m_pBorderCheckBox = nullptr;
    QCheckBox* m_pBrightCheckBox = nullptr;
    QPushButton* m_pDiscardButton = nullptr;
    QPushButton* m_pConfirmButton = nullptr;

public slots:
    void styleColorSelected(float x, float y);
    void brightCheckBoxClicked();
    void borderCheckBoxClicked();
    void discardClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the preview square with the working colour.
    void drawPreview();
};
