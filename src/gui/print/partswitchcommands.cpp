/*
 * Returns one shared table of the eight partial-print switches in the blank's order. Each entry
 * pairs a command's name, caption and rich-text hint with a pointer to the PartSwitches member it
 * governs. The panel draws its separator before index 5 and matches boxes to entries by position,
 * so the order here decides the panel's.
 */
#include "partswitchcommands.h"

const QVector<PartSwitchCommand> &partSwitchCommands()
{
    // A function-local static: built on the first call, with initialisation thread-safe by the
    // language, after which every caller gets the same vector. Each hint is a bold title, a line
    // break and an optional detail; the first four have no detail.
    static const QVector<PartSwitchCommand> commands = {
        {QStringLiteral("acPrintSeriaNumb"), QStringLiteral("Серію та № диплома"),
         QStringLiteral("<b>Друкувати серію та № диплома</b><br>"), &PartSwitches::seriesAndNumber},
        {QStringLiteral("acPrintFIO"), QStringLiteral("П.І.Б."),
         QStringLiteral("<b>Друкувати прізвище, ім'я та по батькові випускника</b><br>"), &PartSwitches::fullName},
        {QStringLiteral("acPrintSchoolName"), QStringLiteral("Назву навч. закладу та дати навчання"),
         QStringLiteral("<b>Друкувати назву навчального закладу та дати навчання</b><br>"), &PartSwitches::school},
        {QStringLiteral("acPrintProfession"), QStringLiteral("Професію"),
         QStringLiteral("<b>Друкувати професію, за якою навчався</b><br>"), &PartSwitches::profession},
        {QStringLiteral("acPrintMarks"), QStringLiteral("Оцінки"),
         QStringLiteral("<b>Друкувати оцінки</b><br>Друкувати підсумкові оцінки та оцінки за ДКА"),
         &PartSwitches::marks},
        {QStringLiteral("acPrintQual"), QStringLiteral("Кваліфікацію"),
         QStringLiteral("<b>Друкувати кваліфікацію</b><br>Друкувати отриману кваліфікацію та дату її отримання"),
         &PartSwitches::qualification},
        {QStringLiteral("acPrintChiefs"), QStringLiteral("Прізвища директора та голови комісії"),
         QStringLiteral("<b>Друкувати прізвища директора та голови комісії</b><br>Друкувати прізвища та "
                        "ініціали директора та голови комісії"),
         &PartSwitches::signatories},
        {QStringLiteral("acPrintDateRegNum"), QStringLiteral("Реєстр. № та дату видачі"),
         QStringLiteral("<b>Друкувати реєстр. № та дату видачі</b><br>Друкувати реєстраційний номер та дату "
                        "видачі документа"),
         &PartSwitches::issueDateAndRegistration},
    };
    return commands;
}
