#pragma once
// The colour module's layer list: up to ten colour layers in list order,
// their layer files, and the picking state the window asks for. The layer
// rows' own controls come later; a layer here is its record and its state.

#include "gui/tools/colormodule/cm_control_base.h"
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
};

class CColorLayer : public QFrame
{
    Q_OBJECT

public:
    CColorLayer(int index, QWidget* parent);

    // "Layer%1" with the index; empty for a negative index.
    QString GetGroupName() const;
    // Reads the record from the layer's group; the number of values that
    // had to be replaced or clamped.
    int LoadSettings(QSettings& settings);
    void StopPicking();
    // Expands the layer (the list closes the others) and asks for the
    // result, display and histogram, with the mask when it shows it.
    void Open();

    CColorControls* m_pOwner = nullptr;
    int m_iIdx;
    SColorLayerSettings m_sSettings;
    bool m_bOpen = false;
    bool m_bPickSrc = false;
    bool m_bPickDst = false;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);
    void SigRemoveLayer(int iIdx);
    void SigMoveUp(int iIdx);
    void SigMoveDown(int iIdx);
};

class CColorControls : public CControlBase<CScrollArea>
{
    Q_OBJECT

public:
    static constexpr int kMaxLayers = 10;

    CColorControls(CColorModule* owner, QWidget* parent);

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
    bool IsPickingSrcColor() const;
    bool IsPickingDstColor() const;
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
    void OnAddLayer();
    void OnRemoveLayer(int iIdx);
    void OnMoveLayerUp(int iIdx);
    void OnMoveLayerDown(int iIdx);
    void OnSaveLayerSettings();
    void OnLoadLayerSettings();
    void OnSetSrcColor(const QColor& color, const QPointF& pos);
    void OnSetDstColor(const QColor& color, const QPointF& pos);

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

private:
    // Saves or loads a layer file; false with the reason on failure.
    bool SaveLayerFile(const QString& path, QString* error);
    bool LoadLayerFile(const QString& path, QString* error);

    void Renumber();

    QWidget* m_pContent = nullptr;
    QVBoxLayout* m_pLayerLayout = nullptr;
};

// Logs a refused or repaired file and tells the user.
void ReportFileProblem(QWidget* parent, const QString& title, const QString& text);

} // namespace ColorModule
