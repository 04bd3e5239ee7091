#include "hxglobaldata.h"

hxGlobalData::hxGlobalData(QObject *parent)
    : QObject(parent)
{
}
