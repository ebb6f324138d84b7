#include "exportcommand.h"

#include "core/document/document.h"
#include "core/document/settingsstore.h"
#include "core/import/sheetimport.h"
#include "core/import/workbookreader.h"
#include "core/util/ini.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool readableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

bool ExportCommand::parseSide(const QString &text, ExportSide *side)
{
    if (text == QLatin1String("front"))
        *side = ExportSide::Front;
    else if (text == QLatin1String("back"))
        *side = ExportSide::Back;
    else if (text == QLatin1String("both"))
        *side = ExportSide::Both;
    else
        return false;
    return true;
}

int ExportCommand::run(QString *error) const
{
    Document model;
    StoreOptions options;
    if (!settingsPath.isEmpty()) {
        IniFile ini;
        QString why;
        if (!readableFile(settingsPath) || !ini.load(settingsPath, &why)) {
            *error = QStringLiteral("Не вдалося прочитати файл налаштувань \"%1\". %2").arg(native(settingsPath), why);
            return 1;
        }
        SettingsStore::read(ini, SettingsStore::Scope::Full, model.groupData, model.fonts, options);
    } else {
        SettingsStore::load(SettingsStore::Scope::Full, model.groupData, model.fonts, options);
    }

    if (!layoutPath.isEmpty()) {
        if (!readableFile(layoutPath)) {
            *error = QStringLiteral("Не вдалося прочитати файл макету \"%1\".").arg(native(layoutPath));
            return 1;
        }
        model.layout = BlankLayout::fromFile(layoutPath);
    } else if (!options.layoutFileName.isEmpty() && QFileInfo(options.layoutFileName).isFile()) {
        model.layout = BlankLayout::fromFile(options.layoutFileName);
    } else {
        model.layout = BlankLayout::firstStart();
    }

    WorkbookReader reader;
    SheetImport sheetImport;
    const SheetImport::Result result = sheetImport.run(reader, sheetPath);
    if (result.outcome != SheetImport::Outcome::Imported) {
        *error = result.message.isEmpty()
            ? QStringLiteral("Не вдалося прочитати оціночну відомість \"%1\".").arg(native(sheetPath))
            : result.message;
        return 1;
    }
    if (result.sheet.graduates.isEmpty()) {
        *error = QStringLiteral("В оціночній відомості \"%1\" немає жодного випускника.").arg(native(sheetPath));
        return 1;
    }
    model.subjectNames = result.sheet.subjectNames;
    model.attestationNames = result.sheet.attestationNames;
    model.graduates = result.sheet.graduates;

    PdfExport exporter;
    exporter.side = side;
    exporter.options.attestationAfterSubjects = options.attestationAfterSubjects;
    exporter.options.fitLongTexts = options.fitLongTexts;
    for (int i = 0; i < model.graduates.size(); ++i)
        exporter.graduates << i;
    return exporter.write(model, outputPath, error) ? 0 : 1;
}
