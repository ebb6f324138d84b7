// The back-page data file: sets of qualification, commission head and
// director kept in small files, to switch between groups quickly.
#include "gui/app/filedialog.h"
#include "gui/app/mainwindow.h"
#include "gui/preview/previewview.h"
#include "gui/app/messagebox.h"
#include "gui/shareddata/shareddatapanels.h"
#include "core/util/error.h"
#include "core/util/ini.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>

namespace {
const QString kBackDataFilter = QStringLiteral("Файли даних задньої сторінки (*.bdf)|*.bdf");
const QString kQualSection = QStringLiteral("mmQualification");
const QString kFieldsSection = QStringLiteral("Fields");
// A missing file reads as empty; one that exists but cannot be read ends the command.
IniFile readBackDataFile(const QString &path)
{
    IniFile ini;
    QString error;
    if (!ini.load(path, &error))
        throw BlankarError(QStringLiteral("Не вдалося відкрити файл \"%1\". %2").arg(QDir::toNativeSeparators(path), error));
    return ini;
}

} // namespace

void MainWindow::acOpenBackDataExecute()
{
    const QString path = FileDialog::getOpenFileName(this, kBackDataFilter);
    if (path.isEmpty())
        return;
    const IniFile ini = readBackDataFile(path);
    QStringList lines;
    for (int i = 1; i <= 5; ++i)
        lines << ini.readString(kQualSection, QStringLiteral("Line%1").arg(i));
    m_backSharedDataPanel->setQualificationLines(lines);
    m_backSharedDataPanel->edGolova->setText(ini.readString(kFieldsSection, QStringLiteral("edGolova")));
    m_backSharedDataPanel->edDirector->setText(ini.readString(kFieldsSection, QStringLiteral("edDirector")));
    m_model.groupData.qualificationLines = lines;
    m_preview->redraw();
}

void MainWindow::acSaveBackDataExecute()
{
    const QString path = FileDialog::getSaveFileName(this, kBackDataFilter, QStringLiteral("bdf"));
    if (path.isEmpty())
        return;
    // The file is written anew: lines kept from an earlier, longer set would
    // come back at the next open and print another group's qualification.
    IniFile ini;
    const QStringList lines = m_backSharedDataPanel->qualificationLines();
    for (int i = 0; i < lines.size(); ++i)
        ini.writeString(kQualSection, QStringLiteral("Line%1").arg(i + 1), lines.at(i));
    ini.writeString(kFieldsSection, QStringLiteral("edGolova"), m_backSharedDataPanel->edGolova->text());
    ini.writeString(kFieldsSection, QStringLiteral("edDirector"), m_backSharedDataPanel->edDirector->text());
    QString error;
    if (!ini.save(path, &error))
        throw BlankarError(QStringLiteral("Не вдалося зберегти файл \"%1\". %2").arg(QDir::toNativeSeparators(path), error));
}
