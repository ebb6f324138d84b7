#pragma once

// Helpers shared by core and GUI tests: fixtures, PDF inspection with
// poppler's tools, and running the program itself.

#include "core/document/document.h"
#include "core/document/graduate.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>
#include <QtTest>

// Folder of the committed test fixtures, handed in by CTest.
inline QString testDataPath(const QString &name = QString())
{
    const QString dir = qEnvironmentVariable("BLANKAR_TESTDATA");
    return name.isEmpty() ? dir : QDir(dir).filePath(name);
}

#define QCOMPARE_MM(actual, expected, tolerance)                                                                       \
    QVERIFY2(qAbs((actual) - (expected)) <= (tolerance),                                                               \
             qPrintable(QStringLiteral("%1 mm, expected %2 mm").arg(actual).arg(expected)))

// A word as pdftotext finds it, in millimetres from the sheet's top-left corner.
struct PdfWord
{
    QString text;
    double left, top, right, bottom;
    int page = 1;
    double centre() const { return (left + right) / 2; }
};

inline QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of one page, or of every page when `page` is 0. pdftotext gives
// points; yMax is the bottom of the text cell, xMin its left edge.
inline QVector<PdfWord> pdfWords(const QString &pdf, int page = 1)
{
    QStringList args {QStringLiteral("-bbox")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), args));
    const double mm = 25.4 / 72;
    QVector<PdfWord> out;
    int pageNumber = page > 0 ? page - 1 : 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            ++pageNumber;
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord word {QString(),
                          a.value(QLatin1String("xMin")).toDouble() * mm,
                          a.value(QLatin1String("yMin")).toDouble() * mm,
                          a.value(QLatin1String("xMax")).toDouble() * mm,
                          a.value(QLatin1String("yMax")).toDouble() * mm,
                          pageNumber};
            word.text = xml.readElementText();
            out.append(word);
        }
    }
    return out;
}

inline QStringList wordTexts(const QVector<PdfWord> &words)
{
    QStringList out;
    for (const PdfWord &w : words)
        out << w.text;
    return out;
}

// The first word with the text, on the page given or, with 0, on any page.
inline const PdfWord *findWord(const QVector<PdfWord> &words, const QString &text, int page = 0)
{
    for (const PdfWord &w : words) {
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    }
    return nullptr;
}

struct PdfInfo
{
    int pages = 0;
    QSizeF sizeMm;  // of the first page, as shown (width × height)
    QString title;
};

inline PdfInfo pdfInfo(const QString &pdf)
{
    PdfInfo info;
    const QString out = runTool(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"), QRegularExpression::MultilineOption);
    static const QRegularExpression size(QStringLiteral(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression title(QStringLiteral(R"(^Title:\s+(.*)$)"), QRegularExpression::MultilineOption);
    info.pages = pages.match(out).captured(1).toInt();
    const auto m = size.match(out);
    info.sizeMm = QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
    info.title = title.match(out).captured(1).trimmed();
    return info;
}

// What the program printed and how it ended when run as a command.
struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The environment of a test run with the offscreen platform asked for.
inline QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// An environment without any display and without a platform asked for: the
// program must choose the headless platform itself.
inline QProcessEnvironment displaylessEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Runs the built program with the given arguments.
inline ProgramRun runBlankar(const QStringList &args, const QProcessEnvironment &env = offscreenEnvironment(),
                             int timeoutMsec = 60000)
{
    ProgramRun run;
    QProcess blankar;
    blankar.setProcessEnvironment(env);
    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), args);
    run.finished = blankar.waitForFinished(timeoutMsec) && blankar.exitStatus() == QProcess::NormalExit;
    run.exitCode = blankar.exitCode();
    run.out = blankar.readAllStandardOutput();
    run.err = blankar.readAllStandardError();
    return run;
}

// A graduate of two subjects and one attestation result.
inline Graduate sampleGraduate(const QString &fullName = QStringLiteral("Іваненко Петро Іванович"),
                               const QString &gender = QStringLiteral("ч"),
                               const QString &number = QStringLiteral("10000001"),
                               const QString &registrationNumber = QStringLiteral("1"))
{
    Graduate g;
    g.fullName = fullName;
    g.gender = gender;
    g.series = QStringLiteral("КР");
    g.number = number;
    g.registrationNumber = registrationNumber;
    g.marks = {QStringLiteral("12"), QStringLiteral("10")};
    g.subjectCount = 2;
    g.attestationResults = {QStringLiteral("11")};
    return g;
}

// Group data the check of the group finds nothing wrong with.
inline void completeGroupData(GroupData &g)
{
    g.studyStart = QDate(2021, 9, 1);
    g.studyEnd = QDate(2024, 6, 30);
    g.commissionDecisionDate = QDate(2024, 6, 25);
    g.issueDate = QDate(2024, 6, 30);
    g.schoolLine1 = QStringLiteral("Училищі № 1");
    g.professionLine1 = QStringLiteral("Слюсар-ремонтник");
    g.qualificationLines = {QStringLiteral("слюсаря")};
    g.commissionHead = QStringLiteral("Коваль");
    g.director = QStringLiteral("Мельник");
}
