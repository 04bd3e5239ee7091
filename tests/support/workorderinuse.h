#pragma once

#include "qworkmgrctrl.h"
#include "workitem.h"

#include <QStringList>

#include <gtest/gtest.h>

// Stores a work order listing these models in the application directory and puts it in use,
// as the work-order page leaves it. Header-only: tests link the settings library in either of
// the station's two forms.
inline void writeWorkOrderInUse(const QStringList &models)
{
    QWorkMgrCtrl store(nullptr);
    WorkItem order;
    order.key = QStringLiteral("早班");
    order.DefectList = models;
    ASSERT_TRUE(store.addWork(order.key, order));
    store.setCurrentWork(order.key);
    ASSERT_TRUE(store.saveWorkOrders());
}
