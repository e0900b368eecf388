#pragma once
// The colour wheel of an open colour layer. For now a fixed square that
// keeps the state the layer and the list use (initialised, grey picture
// valid) and passes its updates on; the wheel picture and its handles
// come with the wheel view itself.

#include <QWidget>

namespace ColorModule {

class CColorImage : public QWidget
{
    Q_OBJECT

public:
    explicit CColorImage(QWidget* parent);
    ~CColorImage() override;

    void Init();
    void DeInit();
    bool IsInitialised() const { return m_bInitialised; }

    // The shared grey picture holds this wheel's disabled look.
    bool m_bGreyValid = false;

signals:
    void SigUpdate(unsigned int uiUpdateFlags);

private:
    bool m_bInitialised = false;
};

} // namespace ColorModule
