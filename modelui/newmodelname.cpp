/*
 * Tests the name rule before looking for a duplicate, so the operator reads one reason.
 */
#include "newmodelname.h"

#include "modelnames.h"

QString NewModelName::refusal(const QString &name, const QStringList &taken)
{
    if (!isValidModelName(name))
        return tr("型号名不能为空、不能是 . 或 ..，也不能含 / \\ 或控制字符");
    if (taken.contains(name))
        return tr("型号库中已包含该型号，请重新设置型号名！");
    return QString();
}
