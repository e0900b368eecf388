// The default network name: the patch size, channels, step and every feature
// of the network as short parts.

#include "gui/docks/hdr_nn_name.h"

#include "engine/nn/mp_nn_network.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the key.
QString NNNameTr(const char* text)
{
    return QCoreApplication::translate("HDRPostProcessingDockWidget", text);
}

} // namespace

// Copies the engine's values at the time of the call, so BuildNNDefaultName depends on nothing but
// the struct and the language.
SNNNameParams CurrentNNNameParams()
{
    SNNNameParams p;
    p.iSX = MP_NN_GetSX();
    p.iSY = MP_NN_GetSY();
    p.iSourceChannel = MP_NN_GetSourceChannel();
    p.iDestChannel = MP_NN_GetDestChannel();
    p.iStep = MP_NN_GetStep();
    p.iGridsize = MP_NN_GetGridsize();
    p.iFourier = MP_NN_GetFourier();
    p.iPosition = MP_NN_GetPosition();
    p.iPermutation = MP_NN_GetPermutation();
    p.iContrast = MP_NN_GetContrast();
    p.iExtended = MP_NN_GetExtended();
    p.iAverages = MP_NN_GetAverages();
    p.iDX = MP_NN_GetDX();
    p.uConvolutionBlur = MP_NN_GetConvolutionBlur();
    p.iConvolutionBlurChannel = MP_NN_GetConvolutionBlurChannel();
    return p;
}

// An unset first bit starts the number at 0, which adds no leading digit: bits 1 and 2 give 0,
// then 2, then 23. count must stay at 9 or below, since a tenth bit would need two digits.
std::uint64_t NNBitNumber(std::uint64_t bits, int first, int count)
{
    std::uint64_t number = (bits >> first) & 1u;
    for (int j = 1; j < count; ++j)
        if ((bits >> (first + j)) & 1u)
            number = number * 10 + std::uint64_t(j + 1);
    return number;
}

// Parts are appended in a fixed order, and a feature that is off mostly adds nothing, so equal
// parameters give equal names within one language.
QString BuildNNDefaultName(const SNNNameParams& p)
{
    QString name = NNNameTr(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "NN name"));
    name += QStringLiteral("_%1x%2").arg(p.iSX).arg(p.iSY);
    name += p.iSourceChannel == 3 ? QStringLiteral("C") : QStringLiteral("L");
    name += p.iDestChannel == 3 ? QStringLiteral("C") : QStringLiteral("L");
    // Divides by the root of two and rounds by adding a half before the cast cuts the fraction: a
    // step of 8 gives 5.66 + 0.5 and so "_6".
    const float step = float(p.iStep) / std::sqrt(2.0f) + 0.5f;
    name += QStringLiteral("_%1").arg(static_cast<long long>(step));
    if (p.iGridsize > 0)
        name += QStringLiteral("_G%1").arg(p.iGridsize);
    if (p.iFourier > 0)
        name += QStringLiteral("_F%1").arg(p.iFourier);
    if (p.iPosition > 0)
        name += QStringLiteral("_Pos");
    if (p.iPermutation > 0)
        name += QStringLiteral("_Perm");
    if (p.iContrast > 0)
        name += QStringLiteral("_Con");
    // The suffixes read the same in every language.
    static const char* const kExtended[] = {"_LF+",
                                            "_LF",
                                            "_L-",
                                            "_T2",
                                            "_T",
                                            "_L",
                                            "_E",
                                            "_E2",
                                            "_E3"};
    // The offset maps -5 to "_LF+", 0 to "_L" and 3 to "_E3". So 0 has a suffix too, while values
    // outside the range add none.
    if (p.iExtended >= -5 && p.iExtended <= 3)
        name += QLatin1String(kExtended[p.iExtended + 5]);
    if (p.iAverages != 0) {
        static const char kLetters[] = "LRGBYPC";
        name += QLatin1Char('_');
        // Bit n selects letter n: a value of 11 has bits 0, 1 and 3 set and gives "_LRB".
        for (int bit = 0; bit < 7; ++bit)
            if (p.iAverages & (1 << bit))
                name += QLatin1Char(kLetters[bit]);
    }
    if (p.iDX == 2)
        name += QLatin1String("_A");
    else if (p.iDX == 3)
        name += QLatin1String("_A+");
    const std::uint64_t blur = p.uConvolutionBlur;
    // The low nine bits form the first group: 0x5 gives "_C13". The channel mark is added just
    // when this part is present.
    if (blur & 0x1FFu) {
        name += QStringLiteral("_C%1").arg(NNBitNumber(blur, 0, 9));
        if (p.iConvolutionBlurChannel == 3)
            name += QLatin1Char('c');
    }
    // The remaining groups are four bits each, from bits 12, 20, 32 and 40. The last two lie above
    // bit 31, so the value must stay 64 bits wide. 0x3000 gives "_T12".
    if ((blur >> 12) & 0xFu)
        name += QStringLiteral("_T%1").arg(NNBitNumber(blur, 12, 4));
    if ((blur >> 20) & 0xFu)
        name += QStringLiteral("_G%1").arg(NNBitNumber(blur, 20, 4));
    if ((blur >> 32) & 0xFu)
        name += QStringLiteral("_P%1").arg(NNBitNumber(blur, 32, 4));
    if ((blur >> 40) & 0xFu)
        name += QStringLiteral("_PS%1").arg(NNBitNumber(blur, 40, 4));
    return name;
}
