/*
 * Small helpers that turn a graduate's raw fields into printed text: splitting the full name into
 * two lines and choosing gendered word endings.
 */
#include "graduate.h"

NameLines splitFullName(const QString &fio)
{
    NameLines lines;
    // The name is split at the first space only, so "A_B C D" gives "A B" and "C D".
    const int space = fio.indexOf(QLatin1Char(' '));
    if (space < 0) {
        lines.line1 = fio;
    } else {
        lines.line1 = fio.left(space);
        lines.line2 = fio.mid(space + 1);
    }
    lines.line1.replace(QLatin1Char('_'), QLatin1Char(' '));
    return lines;
}

bool isFemale(const QString &gender)
{
    return gender.compare(QStringLiteral("ж"), Qt::CaseInsensitive) == 0;
}

QString topGenderEnding(bool female)
{
    return female ? QStringLiteral("лась") : QStringLiteral("вся");
}

QString lowerGenderEnding(bool female)
{
    return female ? QStringLiteral("ла") : QStringLiteral("в");
}
