#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One graduate: everything one supplement needs about him or her.
struct Graduate
{
    QString fullName;  // surname, given name, patronymic separated by spaces
    QString gender;    // at most one character; "ж" in either case means female
    QString series;
    QString number;
    QString registrationNumber;
    QStringList marks;               // paired by index with the subject names
    qint32 subjectCount = 0;         // non-empty entries of Marks as imported
    QStringList attestationResults;  // attestation results, paired with the attestation names
};

using GraduateList = QVector<Graduate>;

// The two printed name lines: the surname (underscores shown as spaces, so a
// surname of several words can be written with underscores) and the rest.
struct NameLines
{
    QString line1;
    QString line2;
};
NameLines splitFullName(const QString &fio);

bool isFemale(const QString &gender);

// The words of the blank that depend on the graduate's gender.
QString topGenderEnding(bool female);    // after "навча"
QString lowerGenderEnding(bool female);  // after "і одержа"
