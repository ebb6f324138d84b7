#pragma once

#include <QFont>
#include <QString>
#include <memory>

// Role numbers of the six field fonts; the fonts menu carries them as tags.
enum FontRole {
    RoleSeriaNumb = 1,
    RoleFIO = 2,
    RoleSchool = 3,
    RoleSubjMark = 4,
    RoleBackSide = 5,
    RoleProfession = 6,
};
// The tag of the menu item that restores all six defaults.
constexpr int RoleRestoreDefaults = -1;

// Base of the field fonts: Times New Roman, bold, black. Only face, size,
// bold and italic are ever changed or stored.
class TDtkFont : public QFont
{
public:
    TDtkFont();
};

class TFontSeriaNumb : public TDtkFont
{
public:
    TFontSeriaNumb();
};
class TFontFIO : public TDtkFont
{
public:
    TFontFIO();
};
class TFontSchool : public TDtkFont
{
public:
    TFontSchool();
};
class TFontSubjMark : public TDtkFont
{
public:
    TFontSubjMark();
};
class TFontBackSide : public TDtkFont
{
public:
    TFontBackSide();
};
class TFontProfession : public TDtkFont
{
public:
    TFontProfession();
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
    static bool isRole(int role) { return role >= RoleSeriaNumb && role <= RoleProfession; }

    QFont &font(int role);
    const QFont &font(int role) const;
    void setFont(int role, const QFont &font);

    // Replaces every font by a fresh instance of its class.
    void restoreDefaults();

    static std::unique_ptr<TDtkFont> createDefault(int role);
    // Section of the settings store that holds the font of the role.
    static QString sectionName(int role);
    // Caption of the role's item in the fonts menu.
    static QString menuCaption(int role);

private:
    std::unique_ptr<TDtkFont> m_fonts[Count];
};
