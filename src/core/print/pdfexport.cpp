#include "pdfexport.h"

#include "core/print/printpage.h"
#include "core/document/document.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

bool PdfExport::write(const Document &document, const QString &path, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Written to the side first: a failed or stopped export never leaves a
    // half-written file in place of a good one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Не вдалося записати файл \"%1\". %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));

    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Бланкар"));
    writer.setTitle(QStringLiteral("Бланкар"));
    writer.setResolution(resolution);
    writer.setPageLayout(blankPageLayout(document.layout.pageWidth, document.layout.pageHeight));
    const PrinterMetrics metrics =
        printerMetrics(writer.pageLayout(), writer.resolution(), writer.resolution());

    QVector<int> who = graduates;
    if (who.isEmpty())
        who << -1;
    QVector<bool> sides;
    if (side != ExportSide::Back)
        sides << false;
    if (side != ExportSide::Front)
        sides << true;

    QPainter painter;
    if (!painter.begin(&writer))
        return fail(
            QStringLiteral("Не вдалося почати документ PDF \"%1\".").arg(QDir::toNativeSeparators(path)));
    bool firstPage = true;
    for (int n = 0; n < who.size(); ++n) {
        if (progress && !progress(n, who.size())) {
            painter.end();
            file.cancelWriting();
            return fail(QStringLiteral("Збереження у PDF зупинено."));
        }
        RenderRequest request;
        request.graduate = who.at(n);
        request.parts = parts;
        request.options = options;
        for (const bool back : sides) {
            if (!firstPage)
                writer.newPage();
            firstPage = false;
            request.backSide = back;
            drawBlankSide(painter, metrics, document, request);
        }
    }
    if (!painter.end()) {
        file.cancelWriting();
        return fail(QStringLiteral("Не вдалося записати файл \"%1\".").arg(QDir::toNativeSeparators(path)));
    }
    if (progress)
        progress(who.size(), who.size());
    if (!file.commit())
        return fail(QStringLiteral("Не вдалося записати файл \"%1\". %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}
