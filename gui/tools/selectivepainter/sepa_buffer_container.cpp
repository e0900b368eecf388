/*
 * Backs the container template with its log output, byte formatting and the check whether a size
 * and its byte count fit in memory.
 */
#include "gui/tools/selectivepainter/sepa_buffer_container.h"

#include "foundation/helper_text.h"
#include "engine/runtime/mp_memory.h"
#include "gui/widgets/gui_support.h"

#include <cstdint>

namespace SePa {

void LogContainerLine(const QString& line)
{
    GUI::LogLine(line);
}

QString FormatContainerBytes(unsigned long long bytes)
{
    return Helper::FormatMemorySize(bytes);
}

bool ContainerMemoryFits(const QSize& size, unsigned long long needed, const char* caller)
{
    std::uint64_t total = 0, available = 0;
    // A failed memory query lets the request pass, so just a zero pixel count or a known shortage
    // is refused; needed equal to available still fits.
    if (MP_PixelCount(size.width(), size.height()) != 0 &&
        !(MP_ReadSystemMemoryBytes(&total, &available) && needed > available))
        return true;
    GUI::LogLine(QStringLiteral("%1 -> Not enough memory for %2 x %3 (%4 needed).")
                     .arg(QLatin1String(caller))
                     .arg(size.width())
                     .arg(size.height())
                     .arg(FormatContainerBytes(needed)));
    return false;
}

} // namespace SePa
