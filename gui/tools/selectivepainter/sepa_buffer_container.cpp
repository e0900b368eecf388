#include "gui/tools/selectivepainter/sepa_buffer_container.h"

#include "foundation/helper_text.h"
#include "gui/widgets/gui_support.h"

namespace SePa {

void LogContainerLine(const QString& line)
{
    GUI::LogLine(line);
}

QString FormatContainerBytes(unsigned long long bytes)
{
    return Helper::FormatMemorySize(bytes);
}

} // namespace SePa
