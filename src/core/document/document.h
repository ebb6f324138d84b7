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
struct SharedData
{
    QDate BeginDate = QDate::currentDate();
    QDate EndDate = QDate::currentDate();
    QDate ComissiaDate = QDate::currentDate();
    QDate IssueDate = QDate::currentDate();
    QString SchoolName1;
    QString SchoolName2;
    QString Profession1;
    QString Profession2;
    QString Profession3;
    QStringList Qualification;
    QString Golova;
    QString Director;
};

// Which groups of data are drawn, on the preview and on paper alike.
struct PartSwitches
{
    bool SeriaNumb = true;
    bool FIO = true;
    bool SchoolName = true;
    bool Profession = true;
    bool Marks = true;
    bool Qual = true;
    bool Chiefs = true;
    bool DateRegNum = true;

    bool allOn() const
    {
        return SeriaNumb && FIO && SchoolName && Profession && Marks && Qual && Chiefs && DateRegNum;
    }
};

// Options of the table of subjects (the preview's context menu).
struct TableOptions
{
    bool AllowDopBottomRow = false;
    bool AllowDopTopRow = false;
    bool DpaAfterSubjects = false;
};

// What the last drawing of the table left for the attestation results.
enum class AttestationEntry {
    NotApplicable,  // drawn as a structured row from the sheet
    Empty,          // to be typed as free lines, none has text
    Filled,         // free lines were drawn
};

// Everything the drawing of a supplement reads. The window keeps it in step
// with its controls, so a drawing without a window sees the same values.
struct BlankModel
{
    TPupils Pupils;
    QStringList SubjectNames;
    QStringList DpaNames;
    int current = -1;  // index of the selected graduate, -1 when none

    Vocabulary vocabulary;
    FieldFonts fonts;
    SharedData shared;
    PartSwitches parts;
    TableOptions options;

    // Where every field goes on the paper, and how the preview maps it.
    BlankLayout layout = BlankLayout::firstStart();
    PreviewMapping preview;

    bool backSide = false;  // the outer side (pages 1 and 4) is shown
    AttestationEntry attestation = AttestationEntry::NotApplicable;
    QString previewHint;

    const TPupil *currentPupil() const
    {
        return current >= 0 && current < Pupils.size() ? &Pupils.at(current) : nullptr;
    }
    TPupil *currentPupil()
    {
        return current >= 0 && current < Pupils.size() ? &Pupils[current] : nullptr;
    }
};
