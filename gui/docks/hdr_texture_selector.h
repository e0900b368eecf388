#pragma once
// The modal grid of the engine's numbered image and texture slots through
// which a texture-number slider of an operator page is set: at most 5 rows of
// 10 picture buttons, the slider's slot framed; a click returns its slot.

#include "foundation/helper_buffers.h"

#include <QDialog>

class QAbstractSlider;
class QButtonGroup;
class QRect;
namespace GUI {
class CPushButton;
}

struct STextureSelectorLayout
{
    int iColumns = 0;
    int iRows = 0;
    int iIconSize = 0;
    int iPadding = 0;
};

class CTextureSelector : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kLayouts = 17;
    static constexpr int kRows = 5;
    static constexpr int kColumns = 10;

    explicit CTextureSelector(QWidget* parent = nullptr);
    ~CTextureSelector() override;

    // Runs the dialog over the slider's range; the clicked slot, else the
    // slider's value (also when no dialog can be shown).
    int SelectTexture(QAbstractSlider* slider);

    // The grid area (70 % of the screen) and the 17 layouts it allows.
    void SetArea(const QRect& screen);
    void CalcLayouts();
    // The range and value of a selection and the layout they choose.
    void SetRange(int first, int last, int selected);
    const STextureSelectorLayout& GetLayout(int index) const { return m_aLayouts[index]; }
    int GetLayoutIndex() const { return m_iLayout; }
    int GetSelectedTexture() const { return m_iSelectedTexture; }
    GUI::CPushButton* GetButton(int row, int column) const { return m_apButtons[row][column]; }
    void FillButtons();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnTextureSelected(int iTextureIdx);

private:
    void ResetButtons();
    void CreateButtons();
    void DrawSelectionFrame(QImage* image, int size) const;

    int m_iLayout = 0;
    int m_iAreaWidth = 0;
    int m_iAreaHeight = 0;
    int m_iSelectedTexture = -1;
    int m_iFirstTexture = -1;
    int m_iLastTexture = -1;
    int m_iTextureCount = 0;
    Helper::CGrowingBuffer<unsigned int> m_IconBuffer;
    STextureSelectorLayout m_aLayouts[kLayouts];
    GUI::CPushButton* m_apButtons[kRows][kColumns] = {};
    QButtonGroup* m_pButtonGroup = nullptr;
};
