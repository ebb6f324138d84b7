#include "shareddatapanels.h"


#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    // Day, month and year in digits, as the blank and its users write dates,
    // whatever language the system speaks.
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    return d;
}

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

void styleAsFloatingPanel(QFrame *panel)
{
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("TSharedDataPanel, TBackSharedDataPanel { background: #f4f7fb; "
                                        "border: 1px solid #5b7fb5; }"));
}

} // namespace

SharedDataPanel::SharedDataPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("SharedDataPanel"));
    styleAsFloatingPanel(this);

    dtpBeginDate = datePicker("dtpBeginDate", this);
    dtpEndDate = datePicker("dtpEndDate", this);
    dtpComissiaDate = datePicker("dtpComissiaDate", this);
    dtpDate = datePicker("dtpDate", this);

    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Навчався:"), this), 0, 0);
    auto *study = new QHBoxLayout;
    study->addWidget(new QLabel(QStringLiteral("з"), this));
    study->addWidget(dtpBeginDate);
    study->addWidget(new QLabel(QStringLiteral("по"), this));
    study->addWidget(dtpEndDate);
    study->addStretch();
    dates->addLayout(study, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Дата рішення держ. квал. комісії:"), this), 1, 0);
    dates->addWidget(dtpComissiaDate, 1, 1, Qt::AlignLeft);
    dates->addWidget(new QLabel(QStringLiteral("Дата видачі документу:"), this), 2, 0);
    dates->addWidget(dtpDate, 2, 1, Qt::AlignLeft);

    auto *school = new QGroupBox(QStringLiteral("Назва навчального закладу (навчався у чому?..)"), this);
    school->setObjectName(QStringLiteral("gbSchool"));
    school->setToolTip(QStringLiteral(
        "Назва навчального закладу <b>в місцевому</b> відмінку<br>(навчався <b>у чому?</b>)<p><p>Ці рядки <b>не "
        "повинні дублюватися</b>!<br>Вони потрібні для розділення назви на дві частини<br>(в будь-якому місці, "
        "де є пробіл)"));
    edSchool1 = edit("edSchool1", school);
    edSchool2 = edit("edSchool2", school);
    auto *schoolLayout = new QVBoxLayout(school);
    schoolLayout->addWidget(new QLabel(QStringLiteral("Перший рядок назви навчального закладу"), school));
    schoolLayout->addWidget(edSchool1);
    schoolLayout->addWidget(new QLabel(QStringLiteral("Другий рядок назви навчального закладу"), school));
    schoolLayout->addWidget(edSchool2);

    edProfession1 = edit("edProfession1", this);
    edProfession2 = edit("edProfession2", this);
    edProfession3 = edit("edProfession3", this);
    auto *profession = new QGridLayout;
    profession->addWidget(new QLabel(QStringLiteral("За професією"), this), 0, 0);
    profession->addWidget(edProfession1, 0, 1);
    profession->addWidget(edProfession2, 1, 1);
    profession->addWidget(edProfession3, 2, 1);

    btnBackSharedData = new QPushButton(QStringLiteral("Спільні дані задної сторінки..."), this);
    btnBackSharedData->setObjectName(QStringLiteral("btnBackSharedData"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Скасувати"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBackSharedData);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(school);
    layout->addLayout(profession);
    layout->addLayout(buttons);
    setFixedWidth(580);
    adjustSize();
    hide();
}

BackSharedDataPanel::BackSharedDataPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("BackSharedDataPanel"));
    styleAsFloatingPanel(this);

    mmQualification = new QPlainTextEdit(this);
    mmQualification->setObjectName(QStringLiteral("mmQualification"));
    mmQualification->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmQualification->setFixedHeight(110);
    edGolova = edit("edGolova", this);
    edDirector = edit("edDirector", this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Присвоєно кваліфікацію:"), this));
    layout->addWidget(mmQualification);
    layout->addWidget(new QLabel(QStringLiteral("Голова державної кваліфікаційної комісії"), this));
    layout->addWidget(edGolova);
    layout->addWidget(new QLabel(QStringLiteral("Директор"), this));
    layout->addWidget(edDirector);
    setFixedWidth(400);
    adjustSize();
    hide();
}

QStringList BackSharedDataPanel::qualificationLines() const
{
    QStringList lines;
    const QTextDocument *doc = mmQualification->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void BackSharedDataPanel::setQualificationLines(const QStringList &lines)
{
    mmQualification->setPlainText(lines.join(QLatin1Char('\n')));
}
