/*
 * Gives the host-facing base class its parentless constructor and its destructor.
 */
#include "imainwidget.h"

IMainWidget::IMainWidget()
    : QObject(nullptr)
{
}

IMainWidget::~IMainWidget() = default;
