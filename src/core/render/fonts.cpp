/*
 * Builds the six field fonts. Each is a class derived from TDtkFont, which starts as bold Times
 * New Roman; each class then sets its own point size and italic. FieldFonts owns one heap instance
 * per role, in an array indexed by role minus one. Copying rebuilds every entry from its role's
 * class before copying the QFont part, so each slot keeps its own class. Roles also map to
 * settings section names and menu captions.
 */
#include "fonts.h"

#include <QtGlobal>

TDtkFont::TDtkFont()
    : QFont(QStringLiteral("Times New Roman"))
{
    setBold(true);
    setItalic(false);
}

namespace {
void setSizeAndStyle(QFont &f, int points, bool italic)
{
    // The TDtkFont constructor has already set bold; setting it again here makes each derived font
    // state its size, weight and slant together.
    f.setPointSize(points);
    f.setBold(true);
    f.setItalic(italic);
}
} // namespace

TFontSeriaNumb::TFontSeriaNumb() { setSizeAndStyle(*this, 11, false); }
TFontFIO::TFontFIO() { setSizeAndStyle(*this, 13, true); }
TFontSchool::TFontSchool() { setSizeAndStyle(*this, 12, false); }
TFontSubjMark::TFontSubjMark() { setSizeAndStyle(*this, 12, true); }
TFontBackSide::TFontBackSide() { setSizeAndStyle(*this, 12, true); }
TFontProfession::TFontProfession() { setSizeAndStyle(*this, 12, false); }

FieldFonts::FieldFonts()
{
    restoreDefaults();
}

FieldFonts::FieldFonts(const FieldFonts &other)
{
    *this = other;
}

FieldFonts &FieldFonts::operator=(const FieldFonts &other)
{
    // Each slot gets a fresh object of the role's class, and only its QFont part is overwritten.
    // Self-assignment works, because other.font(role) is read before that slot is replaced.
    for (int role = RoleSeriaNumb; role <= RoleProfession; ++role) {
        auto copy = createDefault(role);
        static_cast<QFont &>(*copy) = other.font(role);
        // Roles start at 1, so role 1 fills slot 0 and role 6 fills slot 5.
        m_fonts[role - 1] = std::move(copy);
    }
    return *this;
}

std::unique_ptr<TDtkFont> FieldFonts::createDefault(int role)
{
    switch (role) {
    case RoleSeriaNumb:
        return std::make_unique<TFontSeriaNumb>();
    case RoleFIO:
        return std::make_unique<TFontFIO>();
    case RoleSchool:
        return std::make_unique<TFontSchool>();
    case RoleSubjMark:
        return std::make_unique<TFontSubjMark>();
    case RoleBackSide:
        return std::make_unique<TFontBackSide>();
    case RoleProfession:
        return std::make_unique<TFontProfession>();
    default:
        // Any other number, RoleRestoreDefaults included, yields null.
        return nullptr;
    }
}

void FieldFonts::restoreDefaults()
{
    for (int role = RoleSeriaNumb; role <= RoleProfession; ++role)
        m_fonts[role - 1] = createDefault(role);
}

QFont &FieldFonts::font(int role)
{
    // Callers must pass a role from 1 to 6; the assertion checks this in debug builds only.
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
    // An unknown role is ignored here. Only the QFont part is assigned, so the slot keeps its
    // class.
    if (isRole(role))
        static_cast<QFont &>(*m_fonts[role - 1]) = font;
}

QString FieldFonts::sectionName(int role)
{
    switch (role) {
    case RoleSeriaNumb:
        return QStringLiteral("FontSeriaNumb");
    case RoleFIO:
        return QStringLiteral("FontFIO");
    case RoleSchool:
        return QStringLiteral("FontSchool");
    case RoleSubjMark:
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
    case RoleSeriaNumb:
        return QStringLiteral("Серія та номер документа...");
    case RoleFIO:
        return QStringLiteral("Прізвище, ім'я та по батькові...");
    case RoleSchool:
        return QStringLiteral("Назва навчального закладу...");
    case RoleSubjMark:
        return QStringLiteral("Предмети та оцінки...");
    case RoleBackSide:
        return QStringLiteral("Задня сторінка...");
    case RoleProfession:
        return QStringLiteral("Професія...");
    default:
        return QString();
    }
}
