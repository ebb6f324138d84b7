#pragma once

#include <QFont>
#include <QString>
#include <memory>

// Role numbers of the six field fonts; the fonts menu carries them as tags.
enum FontRole {
    RoleSeriesNumber = 1,
    RoleFullName = 2,
    RoleSchool = 3,
    RoleSubjectMark = 4,
    RoleBackSide = 5,
    RoleProfession = 6,
};
// The tag of the menu item that restores all six defaults.
constexpr int RoleRestoreDefaults = -1;

// Base of the field fonts: Times New Roman, bold, black. Only face, size,
// bold and italic are ever changed or stored.
class FieldFont : public QFont
{
public:
    FieldFont();
};

class SeriesNumberFont : public FieldFont
{
public:
    SeriesNumberFont();
};
class FullNameFont : public FieldFont
{
public:
    FullNameFont();
};
class SchoolFont : public FieldFont
{
public:
    SchoolFont();
};
class SubjectMarkFont : public FieldFont
{
public:
    SubjectMarkFont();
};
class BackSideFont : public FieldFont
{
public:
    BackSideFont();
};
class ProfessionFont : public FieldFont
{
public:
    ProfessionFont();
};

// The six field fonts by role, each an instance of its own class.
class FieldFonts
{
public:
    FieldFonts();
    // A copy keeps each font an instance of its own class.
    FieldFonts(const FieldFonts &other);
    FieldFonts &operator=(const FieldFonts &other);

    static constexpr int Count = 6;
    static bool isRole(int role) { return role >= RoleSeriesNumber && role <= RoleProfession; }

    QFont &font(int role);
    const QFont &font(int role) const;
    void setFont(int role, const QFont &font);

    // Replaces every font by a fresh instance of its class.
    void restoreDefaults();

    static std::unique_ptr<FieldFont> createDefault(int role);
    // Section of the settings store that holds the font of the role.
    static QString sectionName(int role);
    // Caption of the role's item in the fonts menu.
    static QString menuCaption(int role);

private:
    std::unique_ptr<FieldFont> m_fonts[Count];
};
