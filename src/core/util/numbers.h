#pragma once

#include <QLocale>
#include <QString>

namespace Numbers {

// Round half to even, as every device coordinate of the blank is rounded.
int nearest(double v);

// Shortest decimal form of v after rounding to 15 significant digits, with
// the locale's decimal separator and no group separator: 10, 10,5, 12345.
QString shortest(double v, const QLocale &locale = QLocale());

// The locale's short date format with the year always written in four digits.
QString shortDateFormat4(const QLocale &locale = QLocale());

}  // namespace Numbers
