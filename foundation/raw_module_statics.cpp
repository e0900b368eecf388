#include "foundation/raw_module_statics.h"

namespace RawModule {

const QString g_strEmpty = QStringLiteral("");

QList<int> g_AvailableItems;
QList<int> g_ActiveItems;
QList<int> g_AvailableFloatValues;
QList<int> g_ActiveFloatValues;
QList<int> g_AvailableBoolValues;
QList<int> g_ActiveBoolValues;
QList<int> g_AvailableGroups;
QList<int> g_ActiveGroups;

Helper::CGrowingBuffer<unsigned int> g_LabelBuffer32;
Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16A;
Helper::CGrowingBuffer<unsigned short int> g_LabelBuffer16B;

} // namespace RawModule
