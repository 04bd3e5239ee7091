#include "wholenumbervalidator.h"

namespace {

// One alternative per range of equal length and leading digits, up to 65535.
const char kWholeNumber[] = "0|[1-9]\\d{0,3}|[1-5]\\d{4}|6[0-4]\\d{3}|65[0-4]\\d{2}|655[0-2]\\d|6553[0-5]";

} // namespace

WholeNumberValidator::WholeNumberValidator(QObject *parent)
    : QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kWholeNumber)), parent)
{
}
