#pragma once
// The selective painter's mask control column: the mask type buttons, the
// row that picks and switches the current mask (sub-type), its intensity and
// layer effect, the mask tool buttons and one page of controls per mask type
// (Standard smart mode, 3D lights, Colorize colour). The user orders and
// renames the sub-types of Composite, Texture and Colorize; the column keeps
// those lists in the project's "SubTypes" group.

#include "foundation/pixel_layouts.h"
#include "gui/tools/selectivepainter/sepa_control_base.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"
#include "gui/tools/selectivepainter/sepa_scroll_area.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <array>
#include <functional>

class CGradientDialog;
class CSePa_MaskContainer;
class CSePa_Thumbnail;
class QBoxLayout;
class CSePa_Painter;
class CSePa_Thumbnail;
class CSePa_TypeControlStack;
class CShortcutManager;
class QGroupBox;
class QLabel;
class QSettings;
class QStackedLayout;
class QVBoxLayout;
struct SSePa_MaskBufferParam;
struct SSePa_MaskEffectParam;

namespace GUI {
class CButtonGroup;
class CCheckBox;
class CColorElement;
class CComboBox;
class CPushButton;
class CSlider;
} // namespace GUI

class CSePa_MaskControls : public CSePa_ControlBase<CSePa_ScrollArea>
{
    Q_OBJECT

public:
    // Standard page's smart-mode box and defaults button.
    class CNestedControlWidget : public QWidget
    {
    public:
        explicit CNestedControlWidget(QWidget* parent);
        ~CNestedControlWidget() override;
    };
    // The light page of the 3D page.
    class Nested3DControlWidget : public QWidget
    {
    public:
        explicit Nested3DControlWidget(QWidget* parent);
        ~Nested3DControlWidget() override;
    };

    enum E3DSections
    {
        e3D_SECTION_LIGHT = 0,
        e3D_SECTION_FOCAL = 1,
        e3D_SECTION_ANAGLYPH = 2,
        e3D_SECTION_COUNT = 3,
    };
    enum EDefaultsSlot
    {
        eDEFAULTS_STANDARD = 0,
        eDEFAULTS_COMPOSITE = 1,
        eDEFAULTS_TEXTURE = 2,
        eDEFAULTS_COLORIZE = 3,
        eDEFAULTS_COUNT = 4,
    };
    static constexpr int kTypeCount = CSePa_MaskDescription::kTypeCount;
    static constexpr int kLights = 10;
    static constexpr int kOperationButtons = 6;
    static constexpr int kAmbientSliders = 4;
    static constexpr int kLightSliders = 5;
    static constexpr int kColorizeSliders = 3;

    explicit CSePa_MaskControls(CSelectivePainter* owner, QWidget* parent = nullptr);
    ~CSePa_MaskControls() override;

    // "Standard" .. "Colorize" for 0..5, "___UNKNOWN___" otherwise.
    static QString TypeName(int type);
    // Composite, Texture and Colorize.
    static bool HasEditableSubTypes(int type);
    // The sub-type shown at a position of the type's selector order; -1
    // (all bits set) for a type or position outside the lists.
    unsigned int SubTypeAt(int type, int position) const;
    // The display name of a sub-type index; "___UNKNOWN___" for a type
    // outside 0..5, empty for an index outside the type's names.
    QString SubTypeName(int type, unsigned int subType) const;
    const QList<unsigned int>& SubTypeOrder(int type) const;
    const QStringList& SubTypeNames(int type) const;
    // Composite, Texture and Colorize back to their default order and names.
    void ResetTypes();
    // Moves a sub-type of an editable type to another selector position;
    // false, nothing changed, for a position outside the list.
    bool MoveSubType(int type, int from, int to);
    // Renames a sub-type of an editable type; false for an empty name or an
    // unknown sub-type.
    bool RenameSubType(int type, int subType, const QString& name);

    // Context-menu steps on the user order of a type (positions of the
    // order): swap with a neighbour (direction +1 / -1), move to another
    // position, ask for a new name.
    void ShiftSubTypeItem(int type, int position, int direction);
    void SetSubTypeItemPos(int type, int source, int destination);
    void RenameSubItem(int type, int position);
    // Switch the type's masks: only the one at the position, or each one
    // that is occupied; the Can* tell whether that would change anything.
    void ActivateThisOnly(int type, int position);
    void ActivateAll(int type, int position);
    bool CanActivateThisOnly(int type, int position) const;
    bool CanActivateAll(int type, int position) const;

    // Ids of the context menu's actions.
    enum ESubTypeMenuAction
    {
        eMENU_FIRST = 0,
        eMENU_UP = 1,
        eMENU_DOWN = 2,
        eMENU_LAST = 3,
        eMENU_RENAME = 4,
        eMENU_ACTIVATE_THIS = 5,
        eMENU_ACTIVATE_ALL = 6,
    };
    // The menu for an entry of the selector, built but not run; null where
    // no menu opens (3D, an invalid type or entry).
    QMenu* CreateSubTypeMenu(int iCBIdx);
    // Runs one action of the menu on an entry and selects the type anew.
    void RunSubTypeMenuAction(int id, int iCBIdx);

    // Questions the panel asks; tests set them to answer without a dialog.
    // Rename: the new name, a null string for cancel. Remove: yes or no.
    std::function<QString(const QString& current)> m_fnAskName;
    std::function<bool()> m_fnAskRemove;

    // The "SubTypes" group. A stored order replaces the current one only
    // when it is a permutation of the type's sub-type indices, names only
    // when as many as the type's and of sensible length; a damaged entry
    // brings back the type's default order and names.
    void tSave(QSettings* settings) const;
    void tLoad(QSettings* settings);

    void SetupShortcuts(CShortcutManager* manager);
    // A showing's offered types: each type with an enabled sub-type whose
    // bit (Standard 1, Colorfilter 2, Composite 4, Texture 8, Colorize 16,
    // 3D 32) the mode holds. Counts on from the offered count and first
    // index the window set before; the buttons show only for two or more.
    void InitTypeButtons(int mode);
    // Selects the open mask's type, else the first offered one.
    void InitTypeSelector();
    // Types with at least one enabled sub-type.
    int m_iAvailableTypes = 0;
    int m_iFirstAvailableType = -1;
    int m_iOfferedTypes = 0;
    int m_iFirstOfferedType = -1;
    // The mask to select when the panel is shown next; cleared by showing.
    CSePa_MaskDescription m_OpenMask;
    GUI::CPushButton* TypeButton(int type) const;
    // Refreshes every control from the selected mask (flag 16: a new type).
    void Update(quint32 flags);
    // The enabled states and values of the controls for the selected mask.
    void UpdatePanels();
    void UpdateStandardControls(const SSePa_MaskEffectParam& param);
    // Forgets the composite picture and the texture the thumbnails show.
    void ResetThumbnails();
    // The 3D page for the selected mask's record, signals blocked.
    void Update3DControls(bool enabled, const SSePa_MaskEffectParam& param);
    // The type whose page the stack shows; -1 before the first choice.
    int CurrentType() const;
    // Whether the Standard page shows its smart-mode box for a sub-type.
    bool HasSmartMode(int subType) const { return m_SmartModeSubTypes.contains(unsigned(subType)); }

    // Controls, for the window's wiring and for tests.
    CSePa_TypeControlStack* TypeStack() const { return m_pTypeStack; }
    CGradientDialog* GradientDialog() const { return m_pGradientDialog; }
    QGroupBox* GroupBox() const { return m_pGroupBox; }
    GUI::CButtonGroup* TypeButtons() const { return m_pTypeButtons; }
    GUI::CComboBox* SubTypeSelector() const { return m_pSubTypeSelector; }
    GUI::CPushButton* ActivateButton() const { return m_pActivateButton; }
    GUI::CPushButton* RemoveButton() const { return m_pRemoveButton; }
    GUI::CSlider* IntensitySlider() const { return m_pIntensitySlider; }
    GUI::CComboBox* LayerFXSelector() const { return m_pLayerFXSelector; }
    GUI::CPushButton* DepthmapButton() const { return m_pDepthmapButton; }
    GUI::CPushButton* UndoButton() const { return m_pUndoButton; }
    GUI::CPushButton* RedoButton() const { return m_pRedoButton; }
    GUI::CPushButton* SmoothButton(int level) const;
    GUI::CPushButton* InvertButton() const { return m_pInvertButton; }
    GUI::CPushButton* ClearButton() const { return m_pClearButton; }
    GUI::CPushButton* OperationButton(int position) const;
    GUI::CPushButton* CopyButton() const { return m_pCopyButton; }
    // Mode 0 the plain paste button, 1..3 the combined ones.
    GUI::CPushButton* PasteButton(int mode) const;
    GUI::CPushButton* AddGradientButton() const { return m_pAddGradientButton; }
    GUI::CPushButton* SaveButton() const { return m_pSaveButton; }
    GUI::CPushButton* LoadButton() const { return m_pLoadButton; }
    GUI::CPushButton* DefaultsButton(int slot) const;
    QWidget* StandardWidget() const { return m_pStandardWidget; }
    GUI::CCheckBox* SmartModeBox() const { return m_pSmartModeBox; }
    GUI::CButtonGroup* SectionButtons() const { return m_p3DSectionButtons; }
    QStackedLayout* SectionPages() const { return m_p3DSectionPages; }
    GUI::CPushButton* PickAmbientColorButton() const { return m_pPickAmbientColor; }
    GUI::CColorElement* AmbientColorElement() const { return m_pAmbientColor; }
    GUI::CPushButton* ResetAmbientColorButton() const { return m_pResetAmbientColor; }
    // 0 intensity, 1 softness, 2 protect bright, 3 protect dark.
    GUI::CSlider* AmbientSlider(int k) const;
    GUI::CPushButton* ActivateLightButton() const { return m_pActivateLight; }
    GUI::CComboBox* LightSelector() const { return m_pLightSelector; }
    GUI::CPushButton* RemoveLightButton() const { return m_pRemoveLight; }
    GUI::CPushButton* PickLightColorButton() const { return m_pPickLightColor; }
    GUI::CColorElement* LightColorElement() const { return m_pLightColor; }
    GUI::CPushButton* ResetLightColorButton() const { return m_pResetLightColor; }
    // 0 intensity, 1 radius, 2 specular, 3 glow, 4 depth.
    GUI::CSlider* LightSlider(int k) const;
    GUI::CPushButton* DepthAdaptiveButton() const { return m_pDepthAdaptive; }
    GUI::CComboBox* ShadowTypeSelector() const { return m_pShadowType; }
    GUI::CPushButton* Defaults3DButton() const { return m_p3DDefaults; }
    GUI::CPushButton* PickDstColorButton() const { return m_pPickDstColor; }
    GUI::CColorElement* DstColorElement() const { return m_pDstColor; }
    GUI::CPushButton* ResetDstColorButton() const { return m_pResetDstColor; }
    // 0 opacity, 1 brightness, 2 contrast.
    GUI::CSlider* ColorizeSlider(int k) const;

    // The light the 3D controls show and change.
    int m_iSelectedLight = 0;

signals:
    void SigSelected(const CSePa_MaskDescription& description);
    void SigSelectTexture(int iIdx);
    void SigOpenColorWheel(int iId, QColor color);
    void SigStopPainting();
    void SigUpdate(quint32 flags);
    void SigHighlightLight(int iIdx);

public slots:
    void OnTypeSelected(int iTypeIdx, bool bForce);
    void OnTypeSelected(int iTypeIdx);
    void OnSubTypeSelected(int iCBIdx);
    void OnSubTypeContextMenu(int iCBIdx, QPoint GlobalPos);
    void OnImageEntered();
    void OnLayerFXSelected(int iCBIdx);
    void OnActivate();
    void OnIntensity();
    void OnRemove();
    void OnUndo();
    void OnRedo();
    void OnOperation(int iOperation);
    void OnInvert();
    void OnClear();
    void OnSmoothLight();
    void OnSmoothStrong();
    void OnSmoothVeryStrong();
    void OnCopy();
    void OnPaste(int iMode);
    void OnAddGradient();
    void OnSave();
    void OnLoad();
    void OnGetDepthmap();
    void STD_OnSmartMode();
    void On3DSectioneChanged(int iSection);
    void LGT_OnPickAmbientColor();
    void LGT_OnAmbientColorChanged();
    void LGT_OnResetAmbientColor();
    void LGT_OnAmbientIntensity();
    void LGT_OnUVSmoothing();
    void LGT_OnProtectWhiteIntensity();
    void LGT_OnProtectBlackIntensity();
    void LGT_OnActivate();
    void LGT_OnSelectorHighlighted(int iIdx);
    void LGT_OnSelectorClosed();
    void LGT_OnSelect(int iIdx);
    void LGT_OnRemove();
    void LGT_OnPickColor();
    void LGT_OnColorChanged();
    void LGT_OnResetColor();
    void LGT_OnIntensity();
    void LGT_OnRadius();
    void LGT_OnSpecularity();
    void LGT_OnGlowIntensity();
    void LGT_OnDepth();
    void LGT_OnDepthAdaptive();
    void LGT_OnShadowTypeChanged(int iCBIdx);
    void LGT_OnDefaults();
    void LGT_OnColorPicked(int iId, QColor color);
    void SetSectionDefaults(int section);
    void COLORIZE_OnPickDstColor();
    void COLORIZE_OnDstColorChanged();
    void COLORIZE_OnResetDstColor();
    void COLORIZE_OnDstColorPicked(int iId, QColor color);
    void COLORIZE_OnLuminanceChanged();
    void COLORIZE_OnBrightnessChanged();
    void COLORIZE_OnContrastChanged();
    void Common_OnDefaults();

protected:
    void showEvent(QShowEvent* event) override;
    void AddTypeSelector(QVBoxLayout* layout);
    void AddMaskSelectorRow(QGroupBox* groupBox);
    void AddIntensityControls(QGroupBox* groupBox);
    void AddMaskToolButtons(QGroupBox* groupBox);
    void AddTypeControlStack(QGroupBox* groupBox);
    void AddDefaultsButton(QVBoxLayout* layout, GUI::CPushButton** slot);
    void AddStandardControls(QVBoxLayout* layout);
    void Add3DControls(QVBoxLayout* layout);
    void Add3DLightControls(QVBoxLayout* layout);
    void AddColorizeControls(QVBoxLayout* layout);
    void InitSubTypeSelector();
    void InitTypeControls();
    // Composite: the selected mask's picture becomes the checkerboard.
    void RemoveImage();

private:
    CSePa_MaskContainer* Masks() const;
    CSePa_Painter* Painter() const;
    // The selected mask and its effect record; null without a container or
    // a valid selection.
    SSePa_MaskEffectParam* SelectedEffect() const;
    // Recalculates the whole image and asks for a redraw of the result.
    void Recalculate();
    // Stores an undo point, runs the tool, then recalculates on success and
    // only repaints on failure.
    void RunMaskTool(const char* name, bool withUndo, bool (CSePa_MaskContainer::*tool)());
    // Undo point, one shrink / grow / gamma step, recalculation when the
    // mask changed.
    void PerformOperation(int operation, int strength);
    // The record of {type, id of the sub-type index}; null outside.
    SSePa_MaskBufferParam* SubTypeRecord(int type, int index) const;
    void FinishTool(bool success);
    bool ValidLight() const { return m_iSelectedLight >= 0 && m_iSelectedLight < kLights; }
    GUI::CPushButton* MakeToolButton(const char* icon, const char* disabledSuffix, const char* toolTip);
    GUI::CSlider* MakeSlider(const char* title, const char* left, const char* right, const char* gradient,
                             float defaultRel, const char* toolTip);
    GUI::CColorElement* MakeColorElement(const char* toolTip);

    std::array<QList<unsigned int>, kTypeCount> m_SubTypeOrder;
    std::array<QStringList, kTypeCount> m_SubTypeNames;
    QList<unsigned int> m_SmartModeSubTypes;
    QIcon m_IconActive;
    QIcon m_IconInactive;
    CGradientDialog* m_pGradientDialog = nullptr;
    std::array<GUI::CPushButton*, eDEFAULTS_COUNT> m_apDefaultsButtons{};
    QList<GUI::CPushButton*> m_PasteButtons;
    QList<GUI::CPushButton*> m_CombinedPasteButtons;

    QGroupBox* m_pGroupBox = nullptr;
    CSePa_TypeControlStack* m_pTypeStack = nullptr;
    GUI::CButtonGroup* m_pTypeButtons = nullptr;
    std::array<GUI::CPushButton*, kTypeCount> m_apTypeButtons{};
    GUI::CComboBox* m_pSubTypeSelector = nullptr;
    GUI::CPushButton* m_pActivateButton = nullptr;
    GUI::CPushButton* m_pRemoveButton = nullptr;
    GUI::CSlider* m_pIntensitySlider = nullptr;
    GUI::CComboBox* m_pLayerFXSelector = nullptr;
    GUI::CPushButton* m_pDepthmapButton = nullptr;
    GUI::CPushButton* m_pUndoButton = nullptr;
    GUI::CPushButton* m_pRedoButton = nullptr;
    std::array<GUI::CPushButton*, 3> m_apSmoothButtons{};
    GUI::CPushButton* m_pInvertButton = nullptr;
    GUI::CPushButton* m_pClearButton = nullptr;
    std::array<GUI::CPushButton*, kOperationButtons> m_apOperationButtons{};
    GUI::CPushButton* m_pCopyButton = nullptr;
    GUI::CPushButton* m_pAddGradientButton = nullptr;
    GUI::CPushButton* m_pSaveButton = nullptr;
    GUI::CPushButton* m_pLoadButton = nullptr;
    QWidget* m_pStandardWidget = nullptr;
    GUI::CCheckBox* m_pSmartModeBox = nullptr;
    GUI::CButtonGroup* m_p3DSectionButtons = nullptr;
    QStackedLayout* m_p3DSectionPages = nullptr;
    GUI::CPushButton* m_pPickAmbientColor = nullptr;
    GUI::CColorElement* m_pAmbientColor = nullptr;
    GUI::CPushButton* m_pResetAmbientColor = nullptr;
    std::array<GUI::CSlider*, kAmbientSliders> m_apAmbientSliders{};
    GUI::CPushButton* m_pActivateLight = nullptr;
    GUI::CComboBox* m_pLightSelector = nullptr;
    GUI::CPushButton* m_pRemoveLight = nullptr;
    GUI::CPushButton* m_pPickLightColor = nullptr;
    GUI::CColorElement* m_pLightColor = nullptr;
    GUI::CPushButton* m_pResetLightColor = nullptr;
    std::array<GUI::CSlider*, kLightSliders> m_apLightSliders{};
    GUI::CPushButton* m_pDepthAdaptive = nullptr;
    GUI::CComboBox* m_pShadowType = nullptr;
    GUI::CPushButton* m_p3DDefaults = nullptr;
    GUI::CPushButton* m_pPickDstColor = nullptr;
    GUI::CColorElement* m_pDstColor = nullptr;
    GUI::CPushButton* m_pResetDstColor = nullptr;
    std::array<GUI::CSlider*, kColorizeSliders> m_apColorizeSliders{};

    // ---- Composite and Texture pages ----
public:
    static constexpr int kCompositeSliders = 15;
    static constexpr int kTextureSliders = 15;
    enum ECompositeButton
    {
        eCOM_BUTTON_TILING = 0,
        eCOM_BUTTON_AUTO_ASPECT = 1,
        eCOM_BUTTON_FLIP_X = 2,
        eCOM_BUTTON_FLIP_Y = 3,
        eCOM_BUTTON_SAVE = 4,
        eCOM_BUTTON_COUNT = 5,
    };
    // Asks for a picture file (starting in the folder given as path; with
    // rememberFolder and no path in the image folder, which then keeps the
    // chosen file's folder) and reads it into the selected Composite mask's
    // picture at the painter's size. True when a picture was loaded.
    bool LoadImage(QString path, bool rememberFolder);
    CSePa_Thumbnail* CompositeThumbnail() const { return m_pCOM_Thumbnail; }
    GUI::CPushButton* CompositeButton(int button) const;
    // Record order: Zoom, Scroll H/V, Distort H/V, Luminance, Contrast,
    // Saturation, Temperatur, Cyan/Rot, Magenta/Gruen, Gelb/Blau,
    // Spitzlichter, Schatten, Aspect.
    GUI::CSlider* CompositeSlider(int k) const;
    CSePa_Thumbnail* TextureThumbnail() const { return m_pTXT_Thumbnail; }
    // Scale, ScaleH, ScaleV, OffsetH, OffsetV, Specularity, Luminance,
    // Contrast, GammaR, GammaG, GammaB, Image structure, Distortion H/V,
    // Color source.
    GUI::CSlider* TextureSlider(int k) const;

public slots:
    void COM_OnAspect();
    void COM_OnZoom();
    void COM_OnScrollH();
    void COM_OnScrollV();
    void COM_OnDistortH();
    void COM_OnDistortV();
    void COM_OnLuminance();
    void COM_OnContrast();
    void COM_OnSaturation();
    void COM_OnTemperatur();
    void COM_OnBalanceLight();
    void COM_OnBalanceShadow();
    void COM_OnBalanceRed();
    void COM_OnBalanceGrn();
    void COM_OnBalanceBlu();
    void COM_OnTiling();
    void COM_OnAutoAspect();
    void COM_OnImageClicked();
    void COM_OnImageFlipX();
    void COM_OnImageFlipY();
    void COM_OnImageSave();
    void TXT_OnTextureClicked();
    void TXT_OnSelect(int iTextureIdx);
    void TXT_OnScale();
    void TXT_OnScaleH();
    void TXT_OnScaleV();
    void TXT_OnOffsetH();
    void TXT_OnOffsetV();
    void TXT_OnSpecularity();
    void TXT_OnLuminance();
    void TXT_OnContrast();
    void TXT_OnGammaR();
    void TXT_OnGammaG();
    void TXT_OnGammaB();
    void TXT_OnImageStructure();
    void TXT_OnDistortH();
    void TXT_OnDistortV();
    void TXT_OnColorSource();

protected:
    void CompositePanelBuilder(QBoxLayout* layout);
    void TexturePanelBuilder(QBoxLayout* layout);

private:
    // The Composite and Texture pages for the selected mask (16: take the
    // composite picture anew).
    void UpdateImagePanels(quint32 flags);
    void UpdateImageParam();
    // The selected mask's position among the Composite sub-types; -1 when
    // no Composite mask is selected.
    int SelectedCompositePosition() const;
    // The selected mask's record, or the container's spare record.
    SSePa_MaskEffectParam* EffectForWrite();
    void StoreCompositeValue(int k);
    void StoreTextureValue(int k);
    void RecalculateWith(quint32 flags);
    void MirrorComposite(bool flipX);

    CSePa_Thumbnail* m_pCOM_Thumbnail = nullptr;
    std::array<GUI::CPushButton*, eCOM_BUTTON_COUNT> m_apCOM_Buttons{};
    std::array<GUI::CSlider*, kCompositeSliders> m_apCOM_Sliders{};
    const unsigned short* m_pCOM_Source = nullptr;
    QSize m_COM_SourceSize;
    bool m_bCOM_SourceShown = false;
    CSePa_Thumbnail* m_pTXT_Thumbnail = nullptr;
    std::array<GUI::CSlider*, kTextureSliders> m_apTXT_Sliders{};
    int m_iTXT_ShownTexture = -1;
};
