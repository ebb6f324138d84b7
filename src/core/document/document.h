#pragma once

#include "core/document/fonts.h"
#include "core/document/graduate.h"
#include "core/document/vocabulary.h"
#include "core/layout/blanklayout.h"
#include "core/util/filestamp.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Data common to a whole group of graduates. The dates, the qualification
// lines and the two names take effect as they are typed; the school and
// profession lines only when the user confirms them.
struct GroupData
{
    QDate studyStart = QDate::currentDate();
    QDate studyEnd = QDate::currentDate();
    QDate commissionDecisionDate = QDate::currentDate();
    QDate issueDate = QDate::currentDate();
    QString schoolLine1;
    QString schoolLine2;
    QString professionLine1;
    QString professionLine2;
    QString professionLine3;
    QStringList qualificationLines;
    QString commissionHead;
    QString director;
};

// The data of a group's supplements: what is printed, and where. What the
// user is looking at (the graduate selected, the side shown, the part switches)
// is view state and lives apart from it.
struct Document
{
    GraduateList graduates;
    QStringList subjectNames;
    QStringList attestationNames;
    // The assessment sheet the graduates were imported from, as it was read.
    FileStamp sheetSource;

    Vocabulary vocabulary;
    FieldFonts fonts;
    GroupData groupData;

    // Where every field goes on the paper.
    BlankLayout layout = BlankLayout::firstStart();

    // The graduate at the index, or none when the index is out of the list.
    const Graduate *graduate(int index) const
    {
        return index >= 0 && index < graduates.size() ? &graduates.at(index) : nullptr;
    }
    Graduate *graduate(int index) { return index >= 0 && index < graduates.size() ? &graduates[index] : nullptr; }
};
