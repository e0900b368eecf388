#pragma once
// Descriptors of the RAW adjust module's controls: which item a control is,
// from which image size on it is offered, which value it edits and how that
// value is shown. The slider, spin-box and check-box descriptors are built
// once into three containers held by one value container.

#include "model/raw_module_data.h"

#include <QObject>
#include <QString>

#include <memory>
#include <new>
#include <type_traits>

// Item ids 0..127 name controls; these two name layout entries.
enum ERawModuleItem : int
{
    eITEM_SEPERATOR = 129,
    eITEM_HEADLINE = 130
};
constexpr int kRawModuleItemCount = 128;

struct SRawModuleValueDescBase
{
    int iItem = -1;
    int iMinImageSize = -1;   // shorter image side in pixels; 0 or less: always offered

    SRawModuleValueDescBase() = default;
    SRawModuleValueDescBase(int item, int minImageSize) : iItem(item), iMinImageSize(minImageSize) {}

    // Enters the edited value into the registry's active values.
    virtual void ActivateValue() {}

    // Whether the control is offered for an image of this size (-1 sides
    // while the series has no image).
    bool IsOfferedFor(int iImageWidth, int iImageHeight) const;
};

struct SRawModuleHeadlineDesc : SRawModuleValueDescBase
{
    QString strText;

    SRawModuleHeadlineDesc() : SRawModuleValueDescBase(eITEM_HEADLINE, -1) {}
    void ActivateValue() override {}
};

struct SRawModuleSeperatorDesc : SRawModuleValueDescBase
{
    int iHeight = 0;
    bool bLine = false;

    SRawModuleSeperatorDesc() : SRawModuleValueDescBase(eITEM_SEPERATOR, -1) {}
    void ActivateValue() override {}
};

// A custom control keeps its values itself.
struct SRawModuleCustomControlDesc : SRawModuleValueDescBase
{
    using SRawModuleValueDescBase::SRawModuleValueDescBase;
    void ActivateValue() override {}
};

template <typename E>
struct SRawModuleValueDesc : SRawModuleValueDescBase
{
    static_assert(std::is_same_v<E, SRawModuleData::EValueFloat> || std::is_same_v<E, SRawModuleData::EValueBool>);

    E eValue = E(-1);   // -1: no value

    SRawModuleValueDesc() = default;
    SRawModuleValueDesc(int item, int minImageSize, E value) : SRawModuleValueDescBase(item, minImageSize), eValue(value) {}

    void ActivateValue() override;
};

extern template struct SRawModuleValueDesc<SRawModuleData::EValueFloat>;
extern template struct SRawModuleValueDesc<SRawModuleData::EValueBool>;

// Range and default in display units (Kelvin, per cent, per mille, degrees ...).
struct SRawModuleValueFloatDesc : SRawModuleValueDesc<SRawModuleData::EValueFloat>
{
    int iMin = 0;
    int iMax = 0;
    int iDefault = 0;

    SRawModuleValueFloatDesc() = default;
    SRawModuleValueFloatDesc(const SRawModuleValueDesc<SRawModuleData::EValueFloat>& value, int min, int max, int def)
        : SRawModuleValueDesc(value), iMin(min), iMax(max), iDefault(def)
    {
    }

    // Display value to the stored 0..1 value and back.
    float ToStored(int iDisplay) const;
    int ToDisplay(float fStored) const;
};

struct SRawModuleSliderDesc final : SRawModuleValueFloatDesc
{
    QString strGradient;   // groove colour stops
    QString strTitle;
    QString strLeft;       // empty: the minimum number is shown
    QString strRight;      // empty: the maximum number is shown
    QString strUnit;
    QString strToolTip;

    SRawModuleSliderDesc() = default;
    // The gradient comes after the unit here although it is the first text.
    SRawModuleSliderDesc(const SRawModuleValueDesc<SRawModuleData::EValueFloat>& value, int min, int max, int def,
                         const QString& title, const QString& left, const QString& right, const QString& unit,
                         const QString& gradient, const QString& toolTip)
        : SRawModuleValueFloatDesc(value, min, max, def), strGradient(gradient), strTitle(title), strLeft(left),
          strRight(right), strUnit(unit), strToolTip(toolTip)
    {
    }
};

struct SRawModuleSpinBoxDesc final : SRawModuleValueFloatDesc
{
    QString strStyleSheet;
    QString strToolTip;

    SRawModuleSpinBoxDesc() = default;
    SRawModuleSpinBoxDesc(const SRawModuleValueDesc<SRawModuleData::EValueFloat>& value, int min, int max, int def,
                          const QString& styleSheet, const QString& toolTip)
        : SRawModuleValueFloatDesc(value, min, max, def), strStyleSheet(styleSheet), strToolTip(toolTip)
    {
    }
};

struct SRawModuleValueBoolDesc : SRawModuleValueDesc<SRawModuleData::EValueBool>
{
    bool bDefault = false;

    SRawModuleValueBoolDesc() = default;
    SRawModuleValueBoolDesc(const SRawModuleValueDesc<SRawModuleData::EValueBool>& value, bool def)
        : SRawModuleValueDesc(value), bDefault(def)
    {
    }
};

struct SRawModuleCheckBoxDesc final : SRawModuleValueBoolDesc
{
    QString strText;
    QString strToolTip;

    SRawModuleCheckBoxDesc() = default;
    SRawModuleCheckBoxDesc(const SRawModuleValueDesc<SRawModuleData::EValueBool>& value, bool def,
                           const QString& text, const QString& toolTip)
        : SRawModuleValueBoolDesc(value, def), strText(text), strToolTip(toolTip)
    {
    }
};

// The display-to-stored rule shared by defaults, presets and control moves:
// (d - min) / (max - min) in single precision, clamped to 0..1; 0 for an
// empty range.
float RawModuleDisplayToStored(int iMin, int iMax, int iDisplay);
// Back for showing: min + (max - min) * v rounded half away from zero,
// clamped to min..max.
int RawModuleStoredToDisplay(int iMin, int iMax, float fStored);

// An ordered list of descriptors with room for 256 in place; At() answers a
// default descriptor for an index out of range.
template <typename T>
class CRawModuleDescContainer : public QObject
{
public:
    static constexpr int kInPlace = 256;

    CRawModuleDescContainer() = default;
    ~CRawModuleDescContainer() override { Destroy(); }
    CRawModuleDescContainer(const CRawModuleDescContainer&) = delete;
    CRawModuleDescContainer& operator=(const CRawModuleDescContainer&) = delete;

    int Count() const { return m_iCount; }
    const T& At(int i) const { return (i >= 0 && i < m_iCount) ? Data()[i] : m_Default; }
    void Append(const T& desc)
    {
        if (m_iCount == m_iCapacity)
            Grow();
        new (Data() + m_iCount) T(desc);
        ++m_iCount;
    }
    // First descriptor of the item in index order, null when none.
    const T* FindItem(int iItem) const
    {
        for (int i = 0; i < m_iCount; ++i)
            if (Data()[i].iItem == iItem)
                return Data() + i;
        return nullptr;
    }
    // Whether the descriptors live in the container itself.
    bool IsInPlace() const { return m_pHeap == nullptr; }

private:
    T* Data() { return m_pHeap ? m_pHeap : reinterpret_cast<T*>(m_InPlace); }
    const T* Data() const { return m_pHeap ? m_pHeap : reinterpret_cast<const T*>(m_InPlace); }

    void Grow()
    {
        const int capacity = m_iCapacity * 2;
        T* heap = static_cast<T*>(::operator new(sizeof(T) * size_t(capacity), std::align_val_t(alignof(T))));
        T* old = Data();
        for (int i = 0; i < m_iCount; ++i) {
            new (heap + i) T(std::move(old[i]));
            old[i].~T();
        }
        ReleaseHeap();
        m_pHeap = heap;
        m_iCapacity = capacity;
    }
    void ReleaseHeap()
    {
        if (m_pHeap)
            ::operator delete(m_pHeap, std::align_val_t(alignof(T)));
        m_pHeap = nullptr;
    }
    void Destroy()
    {
        T* data = Data();
        for (int i = m_iCount - 1; i >= 0; --i)
            data[i].~T();
        m_iCount = 0;
        ReleaseHeap();
    }

    T m_Default;
    alignas(T) unsigned char m_InPlace[sizeof(T) * kInPlace];
    T* m_pHeap = nullptr;
    int m_iCount = 0;
    int m_iCapacity = kInPlace;
};

class CRawModuleSliderDescContainer : public CRawModuleDescContainer<SRawModuleSliderDesc>
{
    Q_OBJECT
public:
    CRawModuleSliderDescContainer();
};

class CRawModuleSpinBoxDescContainer : public CRawModuleDescContainer<SRawModuleSpinBoxDesc>
{
    Q_OBJECT
public:
    CRawModuleSpinBoxDescContainer();
};

class CRawModuleCheckBoxDescContainer : public CRawModuleDescContainer<SRawModuleCheckBoxDesc>
{
    Q_OBJECT
public:
    CRawModuleCheckBoxDescContainer();
};

// The three descriptor tables of the module, built in this order.
class CRawModuleValueContainer : public QObject
{
    Q_OBJECT
public:
    explicit CRawModuleValueContainer(QObject* pParent = nullptr);

    CRawModuleSliderDescContainer m_SliderDescs;
    CRawModuleSpinBoxDescContainer m_SpinBoxDescs;
    CRawModuleCheckBoxDescContainer m_CheckBoxDescs;
};

// The module's default record: every slider and spin-box default through the
// display-to-stored rule, every check-box default as its flag; values no
// descriptor names and the protect cells keep their reset state.
SRawModuleData RawModuleDefaultData(const CRawModuleValueContainer& values);
SRawModuleData RawModuleDefaultData(const CRawModuleDescContainer<SRawModuleSliderDesc>& sliders,
                                    const CRawModuleDescContainer<SRawModuleSpinBoxDesc>& spinBoxes,
                                    const CRawModuleDescContainer<SRawModuleCheckBoxDesc>& checkBoxes);
