/*
 * Provides two floating frames for the data shared by a whole group: one for study and issue
 * dates, the school name lines and the profession lines, and one for the back page's
 * qualification, commission head and director. Each user edit is reported at once through a signal
 * per field. setGroupData fills the widgets with signals blocked, so loading is not reported as
 * editing, and applyTo copies the front panel's widgets back into a GroupData. The back panel can
 * also load and save its three values through BackDataFile, and setValues reports loaded values as
 * edits. Both panels start hidden at a fixed width under one stylesheet.
 */
#include "shareddatapanels.h"

#include "core/document/document.h"
#include "gui/dialogs/filedialog.h"
#include "gui/dialogs/messagebox.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    // Starts at today's date until setGroupData supplies the stored one.
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    // Day, month and year in digits, as the blank and its users write dates,
    // whatever language the system speaks.
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Wide enough for a sample one character longer than the display format, plus 40 pixels.
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    return d;
}

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void styleAsFloatingPanel(QFrame *panel)
{
    panel->setFrameShape(QFrame::StyledPanel);
    // autoFillBackground paints the palette background, so the panel is opaque over the widgets
    // beneath it.
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("TSharedDataPanel, TBackSharedDataPanel { background: #f4f7fb; "
                                        "border: 1px solid #5b7fb5; }"));
}

void setDateQuietly(QDateEdit *picker, const QDate &date)
{
    // QSignalBlocker unblocks when it goes out of scope, so only this setDate is silent.
    QSignalBlocker block(picker);
    picker->setDate(date);
}

void setTextQuietly(QLineEdit *edit, const QString &text)
{
    QSignalBlocker block(edit);
    edit->setText(text);
}

}  // namespace

SharedDataPanel::SharedDataPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SharedDataPanel"));
    styleAsFloatingPanel(this);

    m_studyStart = datePicker("dtpBeginDate", this);
    m_studyEnd = datePicker("dtpEndDate", this);
    m_commissionDecisionDate = datePicker("dtpComissiaDate", this);
    m_issueDate = datePicker("dtpDate", this);
    // Each date signal fires on every change, including each step while the user is editing.
    connect(m_studyStart, &QDateEdit::dateChanged, this, &SharedDataPanel::studyStartEdited);
    connect(m_studyEnd, &QDateEdit::dateChanged, this, &SharedDataPanel::studyEndEdited);
    connect(m_commissionDecisionDate, &QDateEdit::dateChanged, this, &SharedDataPanel::commissionDecisionDateEdited);
    connect(m_issueDate, &QDateEdit::dateChanged, this, &SharedDataPanel::issueDateEdited);

    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Навчався:"), this), 0, 0);
    auto *study = new QHBoxLayout;
    study->addWidget(new QLabel(QStringLiteral("з"), this));
    study->addWidget(m_studyStart);
    study->addWidget(new QLabel(QStringLiteral("по"), this));
    study->addWidget(m_studyEnd);
    study->addStretch();
    dates->addLayout(study, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Дата рішення держ. квал. комісії:"), this), 1, 0);
    dates->addWidget(m_commissionDecisionDate, 1, 1, Qt::AlignLeft);
    dates->addWidget(new QLabel(QStringLiteral("Дата видачі документу:"), this), 2, 0);
    dates->addWidget(m_issueDate, 2, 1, Qt::AlignLeft);

    auto *school = new QGroupBox(QStringLiteral("Назва навчального закладу (навчався у чому?..)"), this);
    school->setObjectName(QStringLiteral("gbSchool"));
    school->setToolTip(QStringLiteral("Назва навчального закладу <b>в місцевому</b> відмінку<br>(навчався "
                                      "<b>у чому?</b>)<p><p>Ці рядки <b>не "
                                      "повинні дублюватися</b>!<br>Вони потрібні для розділення назви на дві "
                                      "частини<br>(в будь-якому місці, "
                                      "де є пробіл)"));
    m_schoolLine1 = edit("edSchool1", school);
    m_schoolLine2 = edit("edSchool2", school);
    // Both lines share one signal; the first argument, 1 or 2, tells which line changed.
    connect(m_schoolLine1, &QLineEdit::textChanged, this, [this](const QString &t) { emit schoolLineEdited(1, t); });
    connect(m_schoolLine2, &QLineEdit::textChanged, this, [this](const QString &t) { emit schoolLineEdited(2, t); });
    // Filtered only to report focus-in; see eventFilter.
    m_schoolLine1->installEventFilter(this);
    m_schoolLine2->installEventFilter(this);
    auto *schoolLayout = new QVBoxLayout(school);
    schoolLayout->addWidget(new QLabel(QStringLiteral("Перший рядок назви навчального закладу"), school));
    schoolLayout->addWidget(m_schoolLine1);
    schoolLayout->addWidget(new QLabel(QStringLiteral("Другий рядок назви навчального закладу"), school));
    schoolLayout->addWidget(m_schoolLine2);

    m_professionLine1 = edit("edProfession1", this);
    m_professionLine2 = edit("edProfession2", this);
    m_professionLine3 = edit("edProfession3", this);
    auto *profession = new QGridLayout;
    profession->addWidget(new QLabel(QStringLiteral("За професією"), this), 0, 0);
    profession->addWidget(m_professionLine1, 0, 1);
    profession->addWidget(m_professionLine2, 1, 1);
    profession->addWidget(m_professionLine3, 2, 1);

    auto *backData = button("btnBackSharedData", QStringLiteral("Спільні дані задної сторінки..."), this);
    auto *ok = button("btnOK", QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = button("btnCancel", QStringLiteral("Скасувати"), this);
    // OK goes through accept, which may refuse; Cancel emits rejected directly, with no check.
    connect(backData, &QPushButton::clicked, this, &SharedDataPanel::backPanelToggled);
    connect(ok, &QPushButton::clicked, this, &SharedDataPanel::accept);
    connect(cancel, &QPushButton::clicked, this, &SharedDataPanel::rejected);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backData);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(school);
    layout->addLayout(profession);
    layout->addLayout(buttons);
    // Width fixed, height taken from the layout; the panel stays hidden until its owner shows it.
    setFixedWidth(580);
    adjustSize();
    hide();
}

// Every setter blocks signals, so loading a group emits none of the edit signals.
void SharedDataPanel::setGroupData(const GroupData &group)
{
    setDateQuietly(m_studyStart, group.studyStart);
    setDateQuietly(m_studyEnd, group.studyEnd);
    setDateQuietly(m_commissionDecisionDate, group.commissionDecisionDate);
    setDateQuietly(m_issueDate, group.issueDate);
    setTextQuietly(m_schoolLine1, group.schoolLine1);
    setTextQuietly(m_schoolLine2, group.schoolLine2);
    setTextQuietly(m_professionLine1, group.professionLine1);
    setTextQuietly(m_professionLine2, group.professionLine2);
    setTextQuietly(m_professionLine3, group.professionLine3);
}

void SharedDataPanel::setSchoolLines(const QString &line1, const QString &line2)
{
    m_schoolLine1->setText(line1);
    m_schoolLine2->setText(line2);
}

// Reads the widgets as they stand; the duplicate-line check of accept is not applied here.
void SharedDataPanel::applyTo(GroupData &group) const
{
    group.studyStart = m_studyStart->date();
    group.studyEnd = m_studyEnd->date();
    group.commissionDecisionDate = m_commissionDecisionDate->date();
    group.issueDate = m_issueDate->date();
    group.schoolLine1 = m_schoolLine1->text();
    group.schoolLine2 = m_schoolLine2->text();
    group.professionLine1 = m_professionLine1->text();
    group.professionLine2 = m_professionLine2->text();
    group.professionLine3 = m_professionLine3->text();
}

bool SharedDataPanel::eventFilter(QObject *watched, QEvent *event)
{
    // On focus-in the line's current text is reported; the event is passed on, not consumed.
    if ((watched == m_schoolLine1 || watched == m_schoolLine2) && event->type() == QEvent::FocusIn)
        emit schoolLineFocused(static_cast<QLineEdit *>(watched)->text());
    return QFrame::eventFilter(watched, event);
}

void SharedDataPanel::accept()
{
    // The name is split between the two lines; the same text twice would print it twice.
    const QString line1 = m_schoolLine1->text();
    if (!line1.isEmpty() && line1 == m_schoolLine2->text()) {
        m_schoolLine1->setFocus();
        MessageBox::error(window(),
                          QStringLiteral("Два рядки назви навчального закладу НЕ повинні дублюватися!\r"
                                         "Вони потрібні для розділення назви на дві частини"));
        return;
    }
    emit accepted();
}

BackSharedDataPanel::BackSharedDataPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("BackSharedDataPanel"));
    styleAsFloatingPanel(this);

    m_qualification = new QPlainTextEdit(this);
    m_qualification->setObjectName(QStringLiteral("mmQualification"));
    // Long text wraps at the box's width as it is typed; each typed paragraph
    // stays one stored line, and the blank's lines are filled when it is drawn.
    m_qualification->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Fixed height of 110 pixels, so long text scrolls inside the box instead of growing the
    // panel.
    m_qualification->setFixedHeight(110);
    m_commissionHead = edit("edGolova", this);
    m_director = edit("edDirector", this);
    // Every keystroke emits the whole list of lines, not only the changed paragraph.
    connect(m_qualification, &QPlainTextEdit::textChanged, this,
            [this] { emit qualificationLinesEdited(qualificationLines()); });
    connect(m_commissionHead, &QLineEdit::textChanged, this, &BackSharedDataPanel::commissionHeadEdited);
    connect(m_director, &QLineEdit::textChanged, this, &BackSharedDataPanel::directorEdited);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Присвоєно кваліфікацію:"), this));
    layout->addWidget(m_qualification);
    layout->addWidget(new QLabel(QStringLiteral("Голова державної кваліфікаційної комісії"), this));
    layout->addWidget(m_commissionHead);
    layout->addWidget(new QLabel(QStringLiteral("Директор"), this));
    layout->addWidget(m_director);
    setFixedWidth(400);
    adjustSize();
    hide();
}

QStringList BackSharedDataPanel::qualificationLines() const
{
    QStringList lines;
    const QTextDocument *doc = m_qualification->document();
    // An empty document gives an empty list instead of one empty line; "a\nb" gives ["a","b"], and
    // "a\n" gives ["a",""].
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

QString BackSharedDataPanel::commissionHead() const
{
    return m_commissionHead->text();
}

QString BackSharedDataPanel::director() const
{
    return m_director->text();
}

BackPageData BackSharedDataPanel::values() const
{
    // Fields are given in the order qualification lines, commission head, director.
    return {qualificationLines(), commissionHead(), director()};
}

void BackSharedDataPanel::setGroupData(const GroupData &group)
{
    {
        // Blocked in its own scope, so signals resume before the line edits are set quietly.
        QSignalBlocker block(m_qualification);
        m_qualification->setPlainText(group.qualificationLines.join(QLatin1Char('\n')));
    }
    setTextQuietly(m_commissionHead, group.commissionHead);
    setTextQuietly(m_director, group.director);
}

// Unlike setGroupData, this emits all three edit signals after filling, once each even when a
// value did not change, so listeners take loaded values as edits.
void BackSharedDataPanel::setValues(const BackPageData &values)
{
    {
        QSignalBlocker block(m_qualification);
        m_qualification->setPlainText(values.qualificationLines.join(QLatin1Char('\n')));
    }
    setTextQuietly(m_commissionHead, values.commissionHead);
    setTextQuietly(m_director, values.director);
    emit commissionHeadEdited(values.commissionHead);
    emit directorEdited(values.director);
    emit qualificationLinesEdited(values.qualificationLines);
}

void BackSharedDataPanel::openFile()
{
    // An empty path means the open dialog was cancelled.
    const QString path = FileDialog::getOpenFileName(window(), BackDataFile::filter());
    if (!path.isEmpty())
        openPath(path);
}

void BackSharedDataPanel::openPath(const QString &path)
{
    BackPageData values;
    QString error;
    // On a failed read the error is shown and the panel keeps its current values.
    if (!BackDataFile::read(path, values, &error)) {
        MessageBox::error(window(), error);
        return;
    }
    setValues(values);
}

void BackSharedDataPanel::saveFile()
{
    const QString path = FileDialog::getSaveFileName(window(), BackDataFile::filter(), QStringLiteral("bdf"));
    // An empty path means the save dialog was cancelled and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!BackDataFile::write(path, values(), &error))
        MessageBox::error(window(), error);
}
