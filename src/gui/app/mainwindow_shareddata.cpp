// The panels of the data common to a group: what takes effect at once, what
// only on confirmation, and what a cancel brings back.
#include "gui/app/helptexts.h"
#include "gui/app/mainwindow.h"
#include "gui/app/messagebox.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

void TMainF::createSharedDataPanels()
{
    SharedDataPanel = new TSharedDataPanel(this);
    BackSharedDataPanel = new TBackSharedDataPanel(this);


    // The dates, the qualification and the two names are the data themselves.
    auto follow = [this](QDateEdit *picker, QDate SharedData::*field) {
        connect(picker, &QDateEdit::dateChanged, this, [this, field](const QDate &d) {
            m_model.shared.*field = d;
            Redraw();
        });
    };
    follow(SharedDataPanel->dtpBeginDate, &SharedData::BeginDate);
    follow(SharedDataPanel->dtpEndDate, &SharedData::EndDate);
    follow(SharedDataPanel->dtpComissiaDate, &SharedData::ComissiaDate);
    follow(SharedDataPanel->dtpDate, &SharedData::IssueDate);
    connect(BackSharedDataPanel->mmQualification, &QPlainTextEdit::textChanged, this, [this] {
        m_model.shared.Qualification = BackSharedDataPanel->qualificationLines();
        Redraw();
    });
    connect(BackSharedDataPanel->edGolova, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_model.shared.Golova = t;
        Redraw();
    });
    connect(BackSharedDataPanel->edDirector, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_model.shared.Director = t;
        Redraw();
    });

    connect(acSharedData, &QAction::triggered, this, [this] { runGuarded([this] { acSharedDataExecute(); }); });
    connect(SharedDataPanel->btnCancel, &QPushButton::clicked, acSharedData, &QAction::trigger);
    connect(SharedDataPanel->btnOK, &QPushButton::clicked, this, [this] { runGuarded([this] { btnOKClick(); }); });
    connect(SharedDataPanel->btnBackSharedData, &QPushButton::clicked, this,
            [this] { BackSharedDataPanel->setVisible(!BackSharedDataPanel->isVisible()); });
}

void TMainF::setSharedFields()
{
    const SharedData &s = m_model.shared;
    SharedDataPanel->dtpBeginDate->setDate(s.BeginDate);
    SharedDataPanel->dtpEndDate->setDate(s.EndDate);
    SharedDataPanel->dtpComissiaDate->setDate(s.ComissiaDate);
    SharedDataPanel->dtpDate->setDate(s.IssueDate);
    SharedDataPanel->edSchool1->setText(s.SchoolName1);
    SharedDataPanel->edSchool2->setText(s.SchoolName2);
    SharedDataPanel->edProfession1->setText(s.Profession1);
    SharedDataPanel->edProfession2->setText(s.Profession2);
    SharedDataPanel->edProfession3->setText(s.Profession3);
    BackSharedDataPanel->setQualificationLines(s.Qualification);
    BackSharedDataPanel->edGolova->setText(s.Golova);
    BackSharedDataPanel->edDirector->setText(s.Director);
}

void TMainF::acSharedDataExecute()
{
    if (acSharedData->isChecked()) {
        SharedDataPanel->show();
        SharedDataPanel->raise();
        placeFloatingPanels();
        return;
    }
    // Cancel: the school lines go back to what the store holds; everything
    // else keeps what was typed.
    SharedDataPanel->hide();
    BackSharedDataPanel->hide();
    eraseSchoolLines();
    LoadStore(StoreScope::SchoolLinesOnly);
}

void TMainF::btnOKClick()
{
    const QString school1 = SharedDataPanel->edSchool1->text();
    if (!school1.isEmpty() && school1 == SharedDataPanel->edSchool2->text()) {
        SharedDataPanel->edSchool1->setFocus();
        MessageBox::error(this, QStringLiteral("Два рядки назви навчального закладу НЕ повинні дублюватися!\r"
                                               "Вони потрібні для розділення назви на дві частини"));
        return;
    }
    SharedData &s = m_model.shared;
    s.SchoolName1 = school1;
    s.SchoolName2 = SharedDataPanel->edSchool2->text();
    s.Profession1 = SharedDataPanel->edProfession1->text();
    s.Profession2 = SharedDataPanel->edProfession2->text();
    s.Profession3 = SharedDataPanel->edProfession3->text();
    SaveStore();
    ShowHelp(lbPupils->count() > 0 ? HelpTexts::HelpGraduates() : HelpTexts::HelpStart());
    Redraw();
    BackSharedDataPanel->hide();
    SharedDataPanel->hide();
    acSharedData->setChecked(false);
}
