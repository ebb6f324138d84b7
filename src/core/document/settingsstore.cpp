/*
 * Keeps the program's settings in an encrypted INI store in the data directory. load first copies
 * an old store into place when none exists yet, then decrypts the store into a plain working copy,
 * parses it with IniFile and hands the values to read. save runs write into a fresh IniFile, saves
 * it as the working copy and encrypts that over the store. PlainCopy removes the working copy
 * before and after each of these. A store that fails to decrypt is kept aside as a damaged copy,
 * and read still runs, with no working copy present.
 */
#include "settingsstore.h"

#include "core/document/filecrypt.h"
#include "core/util/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kCommon = QStringLiteral("CommonData");
const QString kBlank = QStringLiteral("BlankSettings");
const QString kSettings = QStringLiteral("Settings");

// Font sizes a blank's lines can take.
constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 72;

// Quotation marks in school names are stored as circumflexes.
QString toStored(QString s)
{
    // The string is taken by value so that replace works on the copy; for example, a name
    // containing "X" is stored with ^X^.
    return s.replace(QLatin1Char('"'), QLatin1Char('^'));
}

QString fromStored(QString s)
{
    return s.replace(QLatin1Char('^'), QLatin1Char('"'));
}

// Removes the working copy whatever way the load or save ends.
class PlainCopy
{
public:
    // The constructor removes any working copy left behind by an earlier run. Without this, a
    // stale plain file could be parsed in place of one that failed to decrypt.
    PlainCopy() : m_path(SettingsStore::plainCopyPath()) { QFile::remove(m_path); }
    ~PlainCopy() { QFile::remove(m_path); }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace

namespace SettingsStore {

QString storePath()
{
    return Paths::dataDir() + QStringLiteral("common.dat");
}

QString plainCopyPath()
{
    return Paths::dataDir() + QStringLiteral("common.ini");
}

QString damagedCopyPath()
{
    return Paths::dataDir() + QStringLiteral("common.dat.bad");
}

namespace {

bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // Sizes are compared first. Equal sizes mean both files reach their end together while 64 KiB
    // blocks are read in step.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        if (fa.read(65536) != fb.read(65536))
            return false;
    }
    return true;
}

// The first free name of common.dat.bad, .bad.1, .bad.2, ...; a copy of the
// same damaged store already kept is not kept again.
QString keepDamagedCopy(const QString &store)
{
    // At most 10000 names are tried. The result is empty if every name holds other contents or if
    // a copy fails.
    for (int i = 0; i < 10000; ++i) {
        const QString name = i == 0 ? damagedCopyPath() : damagedCopyPath() + QStringLiteral(".%1").arg(i);
        // The first free name ends the search, and a failed copy there returns an empty path.
        if (!QFileInfo::exists(name))
            return QFile::copy(store, name) ? name : QString();
        // An existing copy with identical bytes is returned as it is, so loading the same damaged
        // store again does not pile up copies.
        if (sameContents(store, name))
            return name;
    }
    return QString();
}

}  // namespace

QStringList migrationCandidates()
{
    QStringList candidates;
#ifdef Q_OS_WIN
    // Older versions wrote beside the program in Program Files; Windows redirected such writes here.
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    const QString programFiles = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
    // programFiles.mid(2) drops the drive letter and colon, so "C:/Program Files" becomes
    // "/Program Files" under VirtualStore.
    if (!local.isEmpty() && programFiles.size() > 2)
        candidates << local + QStringLiteral("/VirtualStore") + programFiles.mid(2) +
                QStringLiteral("/Бланкар/common.dat");
#endif
    // load tries the candidates in this order.
    candidates << Paths::programDir() + QStringLiteral("common.dat");
    return candidates;
}

void read(const IniFile &ini, Scope scope, GroupData &shared, FieldFonts &fonts, StoreOptions &options,
          QStringList *replaced)
{
    shared.schoolLine1 = fromStored(ini.readString(kCommon, QStringLiteral("School1")));
    shared.schoolLine2 = fromStored(ini.readString(kCommon, QStringLiteral("School2")));
    // With SchoolLinesOnly, only the two school lines are read, and everything else in shared,
    // fonts and options stays as the caller had it.
    if (scope == Scope::SchoolLinesOnly)
        return;

    // Today is the default passed for each of the four dates.
    const QDate today = QDate::currentDate();
    shared.issueDate = ini.readDate(kCommon, QStringLiteral("IssueDate"), today);
    shared.studyStart = ini.readDate(kCommon, QStringLiteral("BeginDate"), today);
    shared.studyEnd = ini.readDate(kCommon, QStringLiteral("EndDate"), today);
    shared.commissionDecisionDate = ini.readDate(kCommon, QStringLiteral("ComissiaDate"), today);
    shared.professionLine1 = ini.readString(kCommon, QStringLiteral("Profession1"));
    shared.professionLine2 = ini.readString(kCommon, QStringLiteral("Profession2"));
    shared.professionLine3 = ini.readString(kCommon, QStringLiteral("Profession3"));
    // Empty qualification lines are skipped, so a blank line between two filled ones closes the
    // gap. The lines are appended to whatever the list already holds.
    for (int i = 1; i <= 5; ++i) {
        const QString line = ini.readString(kCommon, QStringLiteral("mmQual%1").arg(i));
        if (!line.isEmpty())
            shared.qualificationLines << line;
    }
    shared.commissionHead = ini.readString(kCommon, QStringLiteral("edGolova"));
    shared.director = ini.readString(kCommon, QStringLiteral("edDirector"));
    options.layoutFileName = ini.readString(kBlank, QStringLiteral("LastFileName"));

    for (int role = RoleSeriesNumber; role <= RoleProfession; ++role) {
        const QString section = FieldFonts::sectionName(role);
        // A fresh default of the role supplies the fallback family, size and italic, and f starts
        // as a copy of it.
        const auto defaults = FieldFonts::createDefault(role);
        QFont f = *defaults;
        const QString name = ini.readString(section, QStringLiteral("Name"), defaults->family());
        // An empty stored name also falls back to the default family.
        f.setFamily(name.isEmpty() ? defaults->family() : name);
        // Sizes no blank can hold (and that overflow the drawing's sums)
        // count as unreadable.
        const int size = ini.readInt(section, QStringLiteral("Size"), defaults->pointSize());
        // For example, a stored size of 200 or 0 under FontFIO is replaced by FullNameFont's
        // default of 13 and reported as "[FontFIO] Size".
        const bool sane = size >= MinFontSize && size <= MaxFontSize;
        if (!sane && replaced)
            replaced->append(QStringLiteral("[%1] Size").arg(section));
        f.setPointSize(sane ? size : defaults->pointSize());
        // Bold defaults to true for every role, as in the FieldFont base.
        f.setBold(ini.readBool(section, QStringLiteral("Bold"), true));
        f.setItalic(ini.readBool(section, QStringLiteral("Italic"), defaults->italic()));
        fonts.setFont(role, f);
    }

    options.attestationAfterSubjects = ini.readBool(kSettings, QStringLiteral("DpaAfterSubjects"), false);
    options.autoNext = ini.readBool(kSettings, QStringLiteral("AutoNext"), true);
    options.autoCheckUpdate = ini.readBool(kSettings, QStringLiteral("AutoCheckUpdate"), true);
    options.fitLongTexts = ini.readBool(kSettings, QStringLiteral("FitLongTexts"), true);
}

void write(IniFile &ini, const GroupData &shared, const FieldFonts &fonts, const StoreOptions &options)
{
    ini.writeString(kCommon, QStringLiteral("School1"), toStored(shared.schoolLine1));
    ini.writeString(kCommon, QStringLiteral("School2"), toStored(shared.schoolLine2));
    ini.writeDate(kCommon, QStringLiteral("IssueDate"), shared.issueDate);
    ini.writeDate(kCommon, QStringLiteral("BeginDate"), shared.studyStart);
    ini.writeDate(kCommon, QStringLiteral("EndDate"), shared.studyEnd);
    ini.writeDate(kCommon, QStringLiteral("ComissiaDate"), shared.commissionDecisionDate);
    ini.writeString(kCommon, QStringLiteral("Profession1"), shared.professionLine1);
    ini.writeString(kCommon, QStringLiteral("Profession2"), shared.professionLine2);
    ini.writeString(kCommon, QStringLiteral("Profession3"), shared.professionLine3);
    // Only as many mmQual keys as there are lines are written. Because save always builds a new
    // IniFile, no higher-numbered key from a longer earlier list survives.
    for (int i = 0; i < shared.qualificationLines.size(); ++i)
        ini.writeString(kCommon, QStringLiteral("mmQual%1").arg(i + 1), shared.qualificationLines.at(i));
    ini.writeString(kCommon, QStringLiteral("edGolova"), shared.commissionHead);
    ini.writeString(kCommon, QStringLiteral("edDirector"), shared.director);
    ini.writeString(kBlank, QStringLiteral("LastFileName"), options.layoutFileName);
    for (int role = RoleSeriesNumber; role <= RoleProfession; ++role) {
        const QString section = FieldFonts::sectionName(role);
        const QFont &f = fonts.font(role);
        ini.writeString(section, QStringLiteral("Name"), f.family());
        ini.writeInt(section, QStringLiteral("Size"), f.pointSize());
        ini.writeBool(section, QStringLiteral("Bold"), f.bold());
        ini.writeBool(section, QStringLiteral("Italic"), f.italic());
    }
    ini.writeBool(kSettings, QStringLiteral("AutoNext"), options.autoNext);
    ini.writeBool(kSettings, QStringLiteral("AutoCheckUpdate"), options.autoCheckUpdate);
    ini.writeBool(kSettings, QStringLiteral("DpaAfterSubjects"), options.attestationAfterSubjects);
    ini.writeBool(kSettings, QStringLiteral("FitLongTexts"), options.fitLongTexts);
}

LoadResult load(Scope scope, GroupData &shared, FieldFonts &fonts, StoreOptions &options, const QStringList &candidates)
{
    LoadResult result;
    // The key is derived from the same fixed text on every load and save, so both sides always
    // agree.
    const StoreKey key = StoreKey::fromText(StoreKeyText);
    // Migration happens only when no store exists, so an existing store, even a damaged one, is
    // never overwritten by an old copy.
    if (!QFileInfo::exists(storePath())) {
        for (const QString &old : candidates) {
            if (QFileInfo::exists(old)) {
                // QFile::copy does not overwrite an existing file, so anything at the store path
                // is removed first.
                QFile::remove(storePath());
                if (QFile::copy(old, storePath()))
                    result.migratedFrom = old;
                // Only the first existing candidate is used. If copying it fails, migratedFrom
                // stays empty and no later candidate is tried.
                break;
            }
        }
    }
    // found is taken after migration, so a migrated store counts as found.
    result.found = QFileInfo::exists(storePath());

    PlainCopy plain;
    // A missing store is not treated as damage: decryption is skipped and only the working copy's
    // absence affects what read sees.
    if (result.found && !decryptFile(storePath(), plain.path(), key)) {
        // Never let the next save silently destroy a store that could not be
        // read, nor one damage the copy of an earlier one.
        result.damaged = true;
        // damagedCopy stays empty when no copy could be kept.
        result.damagedCopy = keepDamagedCopy(storePath());
    }
    IniFile ini;
    // The load result is not checked, so read runs whether or not a working copy exists.
    ini.load(plain.path());
    // Out-of-range font sizes come back to the caller through result.replacedKeys.
    read(ini, scope, shared, fonts, options, &result.replacedKeys);
    return result;
}

bool save(const GroupData &shared, const FieldFonts &fonts, const StoreOptions &options, QString *error)
{
    const StoreKey key = StoreKey::fromText(StoreKeyText);
    PlainCopy plain;
    IniFile ini;
    write(ini, shared, fonts, options);
    QString why;
    // The working copy must be on disk before encryption, because encryptFile reads its source
    // from a file. The store is replaced atomically, so a failed save leaves the previous store
    // intact.
    if (!ini.save(plain.path(), &why) || !encryptFile(plain.path(), storePath(), key)) {
        if (error)
            *error = QStringLiteral("Не вдалося зберегти налаштування у \"%1\". %2")
                         .arg(QDir::toNativeSeparators(storePath()), why);
        return false;
    }
    return true;
}

}  // namespace SettingsStore
