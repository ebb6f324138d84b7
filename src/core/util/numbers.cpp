/*
 * Stateless rounding helpers and locale-aware text for numbers and dates.
 */
#include "numbers.h"

#include <cmath>

namespace Numbers {

int nearest(double v)
{
    return static_cast<int>(std::nearbyint(v));  // default rounding mode: half to even
}

QString shortest(double v, const QLocale &locale)
{
    // The round trip through 15 significant digits drops binary noise, so 0.1 + 0.2 prints as 0.3.
    const double rounded = QString::number(v, 'g', 15).toDouble();
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = loc.toString(rounded, 'f', QLocale::FloatingPointShortest);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString shortDateFormat4(const QLocale &locale)
{
    QString fmt = locale.dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". A format that already holds "yyyy" is left alone, so it
    // never grows longer.
    if (!fmt.contains(QLatin1String("yyyy")))
        fmt.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return fmt;
}

}  // namespace Numbers
