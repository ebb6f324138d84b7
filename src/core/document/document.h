#pragma once

#include "core/document/graduate.h"
#include "core/document/vocabulary.h"
#include "core/layout/blanklayout.h"
#include "core/render/devicemapping.h"
#include "core/render/fonts.h"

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

// Which groups of data are drawn, on the preview and on paper alike.
struct PartSwitches
{
    bool seriesAndNumber = true;
    bool fullName = true;
    bool school = true;
    bool profession = true;
    bool marks = true;
    bool qualification = true;
    bool signatories = true;
    bool issueDateAndRegistration = true;

    bool allOn() const
    {
        return seriesAndNumber && fullName && school && profession && marks && qualification && signatories && issueDateAndRegistration;
    }
};

// Options of the table of subjects (the preview's context menu).
struct TableOptions
{
    bool useExtraBottomRow = false;
    bool useExtraTopRow = false;
    bool attestationAfterSubjects = false;
};

// What the last drawing of the table left for the attestation results.
enum class AttestationEntry {
    NotApplicable,  // drawn as a structured row from the sheet
    Empty,          // to be typed as free lines, none has text
    Filled,         // free lines were drawn
};

// Everything the drawing of a supplement reads. The window keeps it in step
// with its controls, so a drawing without a window sees the same values.
struct Document
{
    GraduateList graduates;
    QStringList subjectNames;
    QStringList attestationNames;
    int current = -1;  // index of the selected graduate, -1 when none

    Vocabulary vocabulary;
    FieldFonts fonts;
    GroupData groupData;
    PartSwitches parts;
    TableOptions options;

    // Where every field goes on the paper, and how the preview maps it.
    BlankLayout layout = BlankLayout::firstStart();
    PreviewMapping preview;

    bool backSide = false;  // the outer side (pages 1 and 4) is shown
    AttestationEntry attestation = AttestationEntry::NotApplicable;
    QString previewHint;

    const Graduate *currentPupil() const
    {
        return current >= 0 && current < graduates.size() ? &graduates.at(current) : nullptr;
    }
    Graduate *currentPupil()
    {
        return current >= 0 && current < graduates.size() ? &graduates[current] : nullptr;
    }
};
