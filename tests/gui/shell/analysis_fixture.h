#pragma once
// Generated frames for the series tools (one noise texture, sharp, blurred or
// rescaled in brightness) and a scripted answerer for their message boxes.

#include "tests/gui/shell/calc_fixture.h"
#include "tests/gui/widgets/modal_helpers.h"

#include <FreeImage.h>
#include <QAbstractButton>
#include <QMessageBox>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace TestSupport {

// Grey 8000 with a noise texture of +-4000 in the rectangle [tx0, tx1) x
// [ty0, ty1); blur: 3 x 3 box blurs applied; scale: brightness factor.
inline std::vector<uint16_t> TexturedPlane(int w, int h, int tx0, int ty0, int tx1, int ty1, int blur)
{
    std::vector<uint16_t> plane(size_t(w) * h, 8000);
    std::mt19937 rng(7);
    for (int y = ty0; y < ty1; ++y)
        for (int x = tx0; x < tx1; ++x)
            plane[size_t(y) * w + x] = uint16_t(4000 + rng() % 8001);
    for (int pass = 0; pass < blur; ++pass) {
        std::vector<uint16_t> out(plane);
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += plane[size_t(y + dy) * w + x + dx];
                out[size_t(y) * w + x] = uint16_t(sum / 9);
            }
        plane.swap(out);
    }
    return plane;
}

inline FIBITMAP* PlaneBitmap(const std::vector<uint16_t>& plane, int w, int h, float scale)
{
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, w, h);
    if (!b)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, y));
        for (int x = 0; x < w; ++x) {
            const uint16_t v = uint16_t(std::min(65535.0f, float(plane[size_t(y) * w + x]) * scale));
            row[x].red = row[x].green = row[x].blue = v;
        }
    }
    return b;
}

// What a scripted message box showed.
struct SBoxSeen
{
    QString text, informative;
    QStringList buttons;   // sorted
};

// Answers the next message boxes in turn by clicking the button with the
// given text (an empty text closes the box without a button).
class CBoxScript
{
public:
    explicit CBoxScript(QStringList answers) : m_Answers(std::move(answers)) { Arm(); }
    ~CBoxScript() { *m_pAlive = false; }
    CBoxScript(const CBoxScript&) = delete;
    CBoxScript& operator=(const CBoxScript&) = delete;
    const std::vector<SBoxSeen>& seen() const { return m_Seen; }

private:
    void Arm()
    {
        if (m_Answers.isEmpty())
            return;
        // Slow builds (sanitizers) show the progress window first: wait past
        // it, and for longer than the default.
        AnswerNextModal([this, alive = m_pAlive](QWidget* modal) {
            if (!*alive)
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                QTimer::singleShot(20, qApp, [this, alive]() {
                    if (*alive)
                        Arm();
                });
                return;
            }
            SBoxSeen seen{box->text(), box->informativeText(), {}};
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text();
            // the layout orders the buttons by role: compare them sorted
            seen.buttons.sort();
            m_Seen.push_back(seen);
            const QString answer = m_Answers.takeFirst();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer)
                    target = b;
            if (target)
                target->click();
            else
                box->done(-1);
            Arm();
        }, 120000);
    }
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    QStringList m_Answers;
    std::vector<SBoxSeen> m_Seen;
};

} // namespace TestSupport
