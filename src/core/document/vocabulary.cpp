/*
 * Fills the two word tables once, in the constructor, and answers lookups from them. markWord
 * scans the "name=value" entries, monthName indexes the month list, and withGenderEnding completes
 * the two stems that the mark table yields.
 */
#include "vocabulary.h"

Vocabulary::Vocabulary()
{
    // Abbreviated forms, with and without a trailing dot, map to the same stems, so looking up
    // "зв." or "ЗВ" gives the same word as "звільн".
    m_markWords = {
        QStringLiteral("1=один"),
        QStringLiteral("2=два"),
        QStringLiteral("3=три"),
        QStringLiteral("4=чотири"),
        QStringLiteral("5=п'ять"),
        QStringLiteral("6=шість"),
        QStringLiteral("7=сім"),
        QStringLiteral("8=вісім"),
        QStringLiteral("9=дев'ять"),
        QStringLiteral("10=десять"),
        QStringLiteral("11=одинадцять"),
        QStringLiteral("12=дванадцять"),
        QStringLiteral("на=не атестован"),
        QStringLiteral("зв=звільнен"),
        QStringLiteral("зар=зараховано"),
        QStringLiteral("зв.=звільнен"),
        QStringLiteral("зар.=зараховано"),
        QStringLiteral("зарах=зараховано"),
        QStringLiteral("зарах.=зараховано"),
        QStringLiteral("звільн=звільнен"),
        QStringLiteral("звільн.=звільнен"),
    };
    // Entry 0 fills the first slot so that month numbers 1 to 12 index the list directly.
    m_monthNames = {
        QStringLiteral(" "),      QStringLiteral("січня"),   QStringLiteral("лютого"), QStringLiteral("березня"),
        QStringLiteral("квітня"), QStringLiteral("травня"),  QStringLiteral("червня"), QStringLiteral("липня"),
        QStringLiteral("серпня"), QStringLiteral("вересня"), QStringLiteral("жовтня"), QStringLiteral("листопада"),
        QStringLiteral("грудня"),
    };
}

QString Vocabulary::markWord(const QString &key) const
{
    for (const QString &entry : m_markWords) {
        // The name is everything before the first '=', so a value could itself contain '='.
        const int eq = entry.indexOf(QLatin1Char('='));
        if (entry.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1);
    }
    return QString();
}

QString Vocabulary::monthName(int month) const
{
    // Numbers out of range, such as a negative one or 13, give the empty text.
    return month >= 0 && month < m_monthNames.size() ? m_monthNames.at(month) : QString();
}

QString Vocabulary::withGenderEnding(const QString &text, bool female)
{
    // For example, "звільнен" becomes "звільнена" when female is true and "звільнений" otherwise.
    if (text == QStringLiteral("звільнен") || text == QStringLiteral("не атестован"))
        return text + (female ? QStringLiteral("а") : QStringLiteral("ий"));
    return text;
}
