#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One graduate: everything one supplement needs about him or her.
struct TPupil
{
    QString FIO;     // surname, given name, patronymic separated by spaces
    QString Gender;  // at most one character; "ж" in either case means female
    QString Seria;
    QString Number;
    QString RegNum;
    QStringList Marks;  // paired by index with the subject names
    qint32 SubjCount = 0;  // non-empty entries of Marks as imported
    QStringList DPA;    // attestation results, paired with the attestation names
};

using TPupils = QVector<TPupil>;

// The two printed name lines: the surname (underscores shown as spaces, so a
// surname of several words can be written with underscores) and the rest.
struct FioLines
{
    QString line1;
    QString line2;
};
FioLines splitFio(const QString &fio);

bool isFemale(const QString &gender);

// The words of the blank that depend on the graduate's gender.
QString topGenderEnding(bool female);    // after "навча"
QString lowerGenderEnding(bool female);  // after "і одержа"
