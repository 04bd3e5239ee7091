/*
 * Holds one process-wide slot for the operator dialogs and falls back to a station object, built
 * on the first request, while the slot is empty; installing swaps the slot's owner and returns the
 * old one.
 */
#include "operatordialogs.h"

#include "hxoperatordialogs.h"

IOperatorDialogs &OperatorDialogs::instance()
{
    static hxOperatorDialogs stationDialogs;
    if (const std::unique_ptr<IOperatorDialogs> &dialogs = installed())
        return *dialogs;
    return stationDialogs;
}

std::unique_ptr<IOperatorDialogs> OperatorDialogs::install(std::unique_ptr<IOperatorDialogs> dialogs)
{
    std::unique_ptr<IOperatorDialogs> previous = std::move(installed());
    installed() = std::move(dialogs);
    return previous;
}

std::unique_ptr<IOperatorDialogs> &OperatorDialogs::installed()
{
    static std::unique_ptr<IOperatorDialogs> dialogs;
    return dialogs;
}
