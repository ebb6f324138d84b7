/*
 * Builds the six field fonts and keeps them in a fixed array indexed by role minus one. Each role
 * has its own FieldFont subclass, whose constructor sets the default size, bold and italic on top
 * of the bold Times New Roman base. createDefault maps a role number to that subclass. Copying and
 * restoring go through createDefault, so each slot keeps its subclass and only the QFont part is
 * overwritten. The static tables give each role its settings-store section and menu caption, and
 * return an empty string for any other number.
 */
#include "fonts.h"

#include <QtGlobal>

FieldFont::FieldFont() : QFont(QStringLiteral("Times New Roman"))
{
    setBold(true);
    setItalic(false);
}

namespace {
// All six defaults are bold, and only size and italic differ: FullNameFont is 13-point italic,
// while SeriesNumberFont is 11-point upright.
void setSizeAndStyle(QFont &f, int points, bool italic)
{
    f.setPointSize(points);
    f.setBold(true);
    f.setItalic(italic);
}
}  // namespace

SeriesNumberFont::SeriesNumberFont()
{
    setSizeAndStyle(*this, 11, false);
}
FullNameFont::FullNameFont()
{
    setSizeAndStyle(*this, 13, true);
}
SchoolFont::SchoolFont()
{
    setSizeAndStyle(*this, 12, false);
}
SubjectMarkFont::SubjectMarkFont()
{
    setSizeAndStyle(*this, 12, true);
}
BackSideFont::BackSideFont()
{
    setSizeAndStyle(*this, 12, true);
}
ProfessionFont::ProfessionFont()
{
    setSizeAndStyle(*this, 12, false);
}

FieldFonts::FieldFonts()
{
    restoreDefaults();
}

// The unique_ptr slots start null, and operator= fills every one of them.
FieldFonts::FieldFonts(const FieldFonts &other)
{
    *this = other;
}

FieldFonts &FieldFonts::operator=(const FieldFonts &other)
{
    // Each slot gets a fresh instance of its own subclass, and only its QFont base is assigned
    // from other. The slot's dynamic type therefore never depends on other.
    for (int role = RoleSeriesNumber; role <= RoleProfession; ++role) {
        auto copy = createDefault(role);
        static_cast<QFont &>(*copy) = other.font(role);
        // role - 1 maps roles 1 to 6 onto slots 0 to 5.
        m_fonts[role - 1] = std::move(copy);
    }
    return *this;
}

std::unique_ptr<FieldFont> FieldFonts::createDefault(int role)
{
    switch (role) {
    case RoleSeriesNumber:
        return std::make_unique<SeriesNumberFont>();
    case RoleFullName:
        return std::make_unique<FullNameFont>();
    case RoleSchool:
        return std::make_unique<SchoolFont>();
    case RoleSubjectMark:
        return std::make_unique<SubjectMarkFont>();
    case RoleBackSide:
        return std::make_unique<BackSideFont>();
    case RoleProfession:
        return std::make_unique<ProfessionFont>();
    default:
        // Any number outside the enum gives null. The loops in this class pass only 1 to 6.
        return nullptr;
    }
}

void FieldFonts::restoreDefaults()
{
    for (int role = RoleSeriesNumber; role <= RoleProfession; ++role)
        m_fonts[role - 1] = createDefault(role);
}

QFont &FieldFonts::font(int role)
{
    // The role must be 1 to 6, and only debug builds check it.
    Q_ASSERT(isRole(role));
    return *m_fonts[role - 1];
}

const QFont &FieldFonts::font(int role) const
{
    Q_ASSERT(isRole(role));
    return *m_fonts[role - 1];
}

void FieldFonts::setFont(int role, const QFont &font)
{
    // Unknown roles are ignored here. The assignment touches only the QFont part, so the slot
    // keeps its subclass.
    if (isRole(role))
        static_cast<QFont &>(*m_fonts[role - 1]) = font;
}

QString FieldFonts::sectionName(int role)
{
    switch (role) {
    case RoleSeriesNumber:
        return QStringLiteral("FontSeriaNumb");
    case RoleFullName:
        return QStringLiteral("FontFIO");
    case RoleSchool:
        return QStringLiteral("FontSchool");
    case RoleSubjectMark:
        return QStringLiteral("FontSubjMark");
    case RoleBackSide:
        return QStringLiteral("FontBackSide");
    case RoleProfession:
        return QStringLiteral("FontProfession");
    default:
        return QString();
    }
}

QString FieldFonts::menuCaption(int role)
{
    switch (role) {
    case RoleSeriesNumber:
        return QStringLiteral("Серія та номер документа...");
    case RoleFullName:
        return QStringLiteral("Прізвище, ім'я та по батькові...");
    case RoleSchool:
        return QStringLiteral("Назва навчального закладу...");
    case RoleSubjectMark:
        return QStringLiteral("Предмети та оцінки...");
    case RoleBackSide:
        return QStringLiteral("Задня сторінка...");
    case RoleProfession:
        return QStringLiteral("Професія...");
    default:
        return QString();
    }
}
