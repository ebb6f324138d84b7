/*
 * Fills a Document for work without a window: group data, fonts and options from a given settings
 * file or the user's store, then a layout, then the graduates of an imported sheet. run then
 * writes every graduate to a PDF. Settings load before the layout because the layout may come from
 * the file they name. Values that fell back to defaults are reported on stderr rather than
 * stopping the run.
 */
#include "exportcommand.h"

#include "core/document/document.h"
#include "core/document/settingsstore.h"
#include "core/import/sheetimport.h"
#include "core/import/workbookreader.h"
#include "core/util/ini.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// A directory or an unreadable path fails here, so it is reported before any parsing is tried.
bool readableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Values that took their defaults are worth a word: the pages come out, but
// not as the file said.
void warnReplaced(const QString &file, const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    const QString message = replacedKeysMessage(file, keys);
    // The message goes to stderr as UTF-8, followed by a newline.
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

// Exact, case-sensitive match; on false, side is left unchanged.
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

HeadlessSources::Failure HeadlessSources::load(Document &model, StoreOptions &options, QVector<int> *sheetRows,
                                               QString *error) const
{
    // An explicit settings file must be readable and must parse, else loading stops with
    // Failure::Settings. The user's store is read without any such failure.
    if (!settingsPath.isEmpty()) {
        IniFile ini;
        QString why;
        if (!readableFile(settingsPath) || !ini.load(settingsPath, &why)) {
            *error = QStringLiteral("Не вдалося прочитати файл налаштувань \"%1\". %2").arg(native(settingsPath), why);
            return Failure::Settings;
        }
        QStringList replaced;
        SettingsStore::read(ini, SettingsStore::Scope::Full, model.groupData, model.fonts, options, &replaced);
        warnReplaced(native(settingsPath), replaced);
    } else {
        const auto loaded = SettingsStore::load(SettingsStore::Scope::Full, model.groupData, model.fonts, options);
        warnReplaced(native(SettingsStore::storePath()), loaded.replacedKeys);
    }

    // Layout precedence is an explicit path, which must be a readable file, then the file the
    // settings name, skipped silently when it is not a file, and otherwise the first-start layout.
    if (!layoutPath.isEmpty()) {
        if (!readableFile(layoutPath)) {
            *error = QStringLiteral("Не вдалося прочитати файл макету \"%1\".").arg(native(layoutPath));
            return Failure::Layout;
        }
        QStringList replaced;
        model.layout = BlankLayout::fromFile(layoutPath, &replaced);
        warnReplaced(native(layoutPath), replaced);
    } else if (!options.layoutFileName.isEmpty() && QFileInfo(options.layoutFileName).isFile()) {
        QStringList replaced;
        model.layout = BlankLayout::fromFile(options.layoutFileName, &replaced);
        warnReplaced(native(options.layoutFileName), replaced);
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
        return Failure::Sheet;
    }
    model.subjectNames = result.sheet.subjectNames;
    model.attestationNames = result.sheet.attestationNames;
    model.graduates = result.sheet.graduates;
    model.sheetSource = result.sheet.source;
    // sheetRows is optional; when null, the rows are dropped.
    if (sheetRows)
        *sheetRows = result.sheet.rows;
    return Failure::None;
}

int ExportCommand::run(QString *error) const
{
    Document model;
    StoreOptions options;
    if (load(model, options, nullptr, error) != Failure::None)
        return 1;
    // A sheet without graduates ends with 1 instead of producing a PDF.
    if (model.graduates.isEmpty()) {
        *error = QStringLiteral("В оціночній відомості \"%1\" немає жодного випускника.").arg(native(sheetPath));
        return 1;
    }

    PdfExport exporter;
    exporter.side = side;
    exporter.options.attestationAfterSubjects = options.attestationAfterSubjects;
    exporter.options.fitLongTexts = options.fitLongTexts;
    // Every graduate, by its index in sheet order.
    for (int i = 0; i < model.graduates.size(); ++i)
        exporter.graduates << i;
    return exporter.write(model, outputPath, error) ? 0 : 1;
}
