#pragma once
// The colour module's layer list: up to ten colour layers in list order,
// their layer files, the picking protocol between the layers and the image,
// a one-record clipboard and the module's layer shortcuts; and the section
// with the close button.

#include "gui/tools/colormodule/cm_control_base.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_layer_settings.h"
#include "gui/widgets/gui_scrollarea.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <vector>

class CShortcutManager;
namespace GUI {
class CPushButton;
}
class QSettings;
class QVBoxLayout;

namespace ColorModule {

class CColorControls;

// The scrolling column of the layer list.
class CScrollArea : public GUI::CScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent = nullptr);

    // Scrolls back to m_iScrollPos when one is stored and it lies within
    // the bar's range; the stored value is kept.
    void RestoreScrollPos();

    // Vertical scroll value to restore; -1 when none.
    int m_iScrollPos = -1;

public slots:
    // A change of the scrollable range forgets the stored position.
    void VerticalRangeChanged(int iMin, int iMax);
};

class CColorControls : public CControlBase<CScrollArea>
{
    Q_OBJECT

public:
    static constexpr int kMaxLayers = 10;

    CColorControls(CColorModule* owner, QWidget* parent);
    ~CColorControls() override;

    // Appends a layer; false at ten layers.
    bool AddLayer();
    // Removes the layer at a position; false for a position past the end.
    bool RemoveLayer(int i);
    // Swaps two positions; false unless both are valid.
    bool SwapLayers(int a, int b);
    bool MoveLayerUp(int i);
    bool MoveLayerDown(int i);
    // Puts the layer widgets into the layout in list order.
    void RelayoutLayers();
    void Clear();
    int LayerCount() const { return int(m_vecLayers.size()); }
    CColorLayer* Layer(int i) const;
    // The records in list order.
    std::vector<SColorLayerSettings> GetLayerSettings() const;
    // The record of one layer; a default record for a position outside.
    SColorLayerSettings GetLayerSettings(int iIdx) const;
    bool IsPickingSrcColor() const;
    bool IsPickingDstColor() const;
    // The first open layer is active and shows its modified mask.
    bool IsModifiedMaskShown() const;
    // The first open layer, or null.
    CColorLayer* OpenLayer() const;
    void StopPicking();
    void UpdateControls(unsigned flags);
    void CleanUpColorImages();
    void InitShortcuts(CShortcutManager* manager);

    // "Layer" and the layers' groups.
    void tSave(QSettings& settings) const;
    // Replaces the layers by those of the settings: "Layer" clamped to
    // 0..10, each record checked as it is read. The number of values that
    // had to be replaced or clamped.
    int tLoad(QSettings& settings);

    // Checks a layer file or project part as a whole before anything is
    // read: a regular file of sane size, complete, parsing. False with the
    // reason otherwise.
    static bool CheckSettingsFile(const QString& path, QString* error);

    // Tests answer the file dialogs with this (an empty name cancels).
    static std::function<QString(bool save)>& FileNameHook();

    std::vector<CColorLayer*> m_vecLayers;
    SColorLayerSettings m_sClipboard;
    bool m_bClipboardValid = false;

    GUI::CPushButton* m_pAddLayerButton = nullptr;
    GUI::CPushButton* m_pSaveLayersButton = nullptr;
    GUI::CPushButton* m_pLoadLayersButton = nullptr;

public slots:
    void OnUpdate(unsigned int uiUpdateFlags);
    void OnAddLayer();
    void OnRemoveLayer(int iIdx);
    void OnMoveLayerUp(int iIdx);
    void OnMoveLayerDown(int iIdx);
    void OnSaveLayerSettings();
    void OnLoadLayerSettings();
    void OnSetSrcColor(const QColor& color, const QPointF& pos);
    void OnSetDstColor(const QColor& color, const QPointF& pos);
    void OnSCOpenLayer(int iIdx);
    void OnSCNewLayer();
    void OnSCDeleteLayer();
    void OnSCPickSourceColor();
    void OnSCPickDestinationColor();
    void OnSCInvertSelection();
    void OnSCCopy();
    void OnSCPaste();
    void OnSCShowMask();
    void OnSCSaveMask();
    void OnSCResetLayer();
    void OnSCMoveLayerUp();
    void OnSCMoveLayerDown();

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Saves or loads a layer file; false with the reason on failure.
    bool SaveLayerFile(const QString& path, QString* error);
    bool LoadLayerFile(const QString& path, QString* error);

    void Renumber();
    // After a move the pointer goes one pixel down, after the next one up,
    // so that the hover state follows the moved rows.
    void NudgePointerAfterMove();
    // The open layer when it is active, else null.
    CColorLayer* ActiveOpenLayer() const;

    QWidget* m_pContent = nullptr;
    QVBoxLayout* m_pLayerLayout = nullptr;
};

// Logs a refused or repaired file and tells the user.
void ReportFileProblem(QWidget* parent, const QString& title, const QString& text);

} // namespace ColorModule
