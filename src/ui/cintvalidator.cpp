/*
 * Empty text is Intermediate so that a field can be cleared, text that is no int is Invalid, and
 * with bounds 8 to 256 an input of 300 is rewritten to 256 and accepted.
 */
#include "ui/cintvalidator.h"

CIntValidator::CIntValidator(QObject* parent)
    : QIntValidator(parent)
{
}

CIntValidator::CIntValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent)
{
}

QValidator::State CIntValidator::validate(QString& input, int&) const
{
    if (input.isEmpty()) {
        return Intermediate;
    }
    bool ok = false;
    const int value = input.toInt(&ok);
    if (!ok) {
        return Invalid;
    }
    if (value < bottom()) {
        input = QString::number(bottom());
    } else if (value > top()) {
        input = QString::number(top());
    }
    return Acceptable;
}
