#pragma once
// A set of checkable buttons that behaves as one choice and reports the chosen
// button by an integer id, plus layout factories and the shared button helper.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace GUI {

class CButtonGroup : public QObject
{
    Q_OBJECT

public:
    // With allowNone a click on the checked button leaves no button checked.
    explicit CButtonGroup(bool allowNone, QObject* parent = nullptr);
    ~CButtonGroup() override;

    // Ignores null buttons, negative ids, and buttons or ids already present.
    // The group does not own the button.
    void AddButton(QAbstractButton* button, int id);

    // Checks the button with the id (none when unknown); emits the id unless silent.
    void SelectButton(int id, bool silent);
    // Checks the member at index and emits its id unless silent; an invalid
    // index does nothing.
    void SelectIndex(int index, bool silent);

    int GetSelectedIndex() const;
    int GetSelectedId() const;
    int Count() const { return int(m_Members.size()); }

    void SetEnabled(bool enabled);
    void SetVisible(bool visible);

    int IndexOfButton(const QObject* button) const;
    int IndexOfId(int id) const;
    // Unchecks every member, then checks the member at index when it is valid;
    // signals blocked.
    void UpdateCheckStates(int index);

signals:
    void SigButtonPressed(int iButtonId);

private slots:
    void OnButtonClicked();

private:
    bool m_bAllowNone;
    // A member whose button was destroyed keeps its place and id but is skipped.
    QList<QPair<QPointer<QAbstractButton>, int>> m_Members;
};

// Layouts without margins or spacing; no parent.
QVBoxLayout* CreateVBoxLayout();
QHBoxLayout* CreateHBoxLayout();
QGridLayout* CreateGridLayout();

// Sets the check state with the button's signals blocked when asked; the
// signals are unblocked afterwards in any case.
void SetChecked(QAbstractButton* button, bool checked, bool blockSignals);

} // namespace GUI
