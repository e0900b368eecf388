#pragma once
// Stacked widget holding interchangeable controls of one kind; it shows at most
// one of them, or an empty page of the same size, so that switching controls
// never changes the layout around it.

#include "gui/widgets/gui_slider.h"
#include "gui/widgets/gui_support.h"

#include <QList>
#include <QPushButton>
#include <QStackedWidget>

namespace GUI {

template <class T>
class CHideCapsuleBase : public QStackedWidget
{
public:
    explicit CHideCapsuleBase(QWidget* parent = nullptr)
        : QStackedWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    ~CHideCapsuleBase() override = default;

    virtual void SetObjectEnabled(int index, bool enabled) = 0;
    virtual bool IsObjectEnabled(int index) = 0;

    // Object i becomes page i + 1; page 0 is the empty page. The first object
    // fixes the size policy and limits of the capsule and of the empty page.
    int AddObject(T* object)
    {
        if (object == nullptr)
            return -1;
        if (!m_Objects.contains(object)) {
            const QSizePolicy policy = object->sizePolicy();
            const QSize minimum = object->minimumSize();
            const QSize maximum = object->maximumSize();
            if (count() == 0) {
                setSizePolicy(policy);
                setMinimumSize(minimum);
                setMaximumSize(maximum);
                auto* empty = new QWidget(this);
                empty->setAttribute(Qt::WA_NoSystemBackground);
                empty->setAttribute(Qt::WA_TranslucentBackground);
                empty->setSizePolicy(policy);
                empty->setMinimumSize(minimum);
                empty->setMaximumSize(maximum);
                empty->setVisible(true);
                addWidget(empty);
            }
            m_Objects.append(object);
            object->setVisible(true);
            addWidget(object);
        }
        return int(m_Objects.indexOf(object));
    }

    T* GetObject(int index) const
    {
        if (index < 0 || index >= m_Objects.size()) {
            LogLine(QStringLiteral("GUI::CHideCapsuleBase::GetObject() -> Index out of range!"));
            return nullptr;
        }
        return m_Objects[index];
    }

    int GetObjectCount() const { return int(m_Objects.size()); }

    // Enables only the chosen object and shows it; any other index shows the
    // empty page with every object disabled.
    void ShowObject(int index)
    {
        for (int i = 0; i < m_Objects.size(); ++i)
            if (IsObjectEnabled(i) != (i == index))
                SetObjectEnabled(i, i == index);
        const int page = (index >= 0 && index < m_Objects.size()) ? index + 1 : 0;
        if (page != currentIndex() && page >= 0 && page < count())
            setCurrentIndex(page);
    }

protected:
    QList<T*> m_Objects;
};

class CSliderHideCapsule : public CHideCapsuleBase<CSlider>
{
    Q_OBJECT

public:
    explicit CSliderHideCapsule(QWidget* parent = nullptr);

    void SetObjectEnabled(int index, bool enabled) override;
    bool IsObjectEnabled(int index) override;
};

class CPushButtonHideCapsule : public CHideCapsuleBase<QPushButton>
{
    Q_OBJECT

public:
    explicit CPushButtonHideCapsule(QWidget* parent = nullptr);

    void SetObjectEnabled(int index, bool enabled) override;
    bool IsObjectEnabled(int index) override;
};

} // namespace GUI
