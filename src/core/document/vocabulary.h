#pragma once

#include <QString>
#include <QStringList>

// Marks written as words and month names in the genitive, as the blank
// states them. Built once and never changed.
class Vocabulary
{
public:
    Vocabulary();

    // Entries "name=value", in table order.
    const QStringList &markWords() const { return m_markWords; }
    // Index = month number; entry 0 is a single space that is never printed.
    const QStringList &monthNames() const { return m_monthNames; }

    // The value of the first entry whose name equals key without regard to
    // letter case; the empty text when none does. The key is used as given.
    QString markWord(const QString &key) const;
    QString monthName(int month) const;

    // "звільнен" and "не атестован" are stems; the printed word gets the
    // ending of the graduate's gender. Other texts come back unchanged.
    static QString withGenderEnding(const QString &text, bool female);

private:
    QStringList m_markWords;
    QStringList m_monthNames;
};
