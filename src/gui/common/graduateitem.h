#pragma once

#include <QListWidgetItem>
#include <QString>
#include <QStringList>

// A graduate's row in the list carries notes from more than one source (what
// the check found, what the journal says was printed); its tooltip shows them all.
namespace GraduateItem {

enum NoteRole {
    FindingsNoteRole = Qt::UserRole + 60,
    PrintedNoteRole,
};

inline void setNote(QListWidgetItem *item, NoteRole role, const QString &html)
{
    item->setData(role, html);
    QStringList notes;
    for (NoteRole r : {PrintedNoteRole, FindingsNoteRole}) {
        const QString note = item->data(r).toString();
        if (!note.isEmpty())
            notes << note;
    }
    item->setToolTip(notes.join(QStringLiteral("<br>")));
}

}  // namespace GraduateItem
