// The panels of the data common to a group: what takes effect at once, what
// only on confirmation, and what a cancel brings back.
#include "gui/app/helptexts.h"
#include "gui/app/mainwindow.h"
#include "gui/preview/previewview.h"
#include "gui/app/messagebox.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

void MainWindow::createSharedDataPanels()
{
    // Both panels are parented to the window.
    m_sharedDataPanel = new SharedDataPanel(this);
    m_backSharedDataPanel = new BackSharedDataPanel(this);


    // The dates, the qualification and the two names are the data themselves.
    auto follow = [this](QDateEdit *picker, QDate GroupData::*field) {
        // Each picker writes straight into its GroupData member through the pointer-to-member and
        // redraws, so dates take effect without OK; follow(dtpEndDate, &GroupData::studyEnd) makes
        // that picker set m_model.groupData.studyEnd.
        connect(picker, &QDateEdit::dateChanged, this, [this, field](const QDate &d) {
            m_model.groupData.*field = d;
            m_preview->redraw();
        });
    };
    follow(m_sharedDataPanel->dtpBeginDate, &GroupData::studyStart);
    follow(m_sharedDataPanel->dtpEndDate, &GroupData::studyEnd);
    follow(m_sharedDataPanel->dtpComissiaDate, &GroupData::commissionDecisionDate);
    follow(m_sharedDataPanel->dtpDate, &GroupData::issueDate);
    // The whole list of lines is read again on every edit.
    connect(m_backSharedDataPanel->mmQualification, &QPlainTextEdit::textChanged, this, [this] {
        m_model.groupData.qualificationLines = m_backSharedDataPanel->qualificationLines();
        m_preview->redraw();
    });
    connect(m_backSharedDataPanel->edGolova, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_model.groupData.commissionHead = t;
        m_preview->redraw();
    });
    connect(m_backSharedDataPanel->edDirector, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_model.groupData.director = t;
        m_preview->redraw();
    });

    connect(acSharedData, &QAction::triggered, this, [this] { runGuarded([this] { acSharedDataExecute(); }); });
    // Triggering a checkable action flips its checked state, so with the panel open this unchecks
    // acSharedData and runs the cancel branch of acSharedDataExecute.
    connect(m_sharedDataPanel->btnCancel, &QPushButton::clicked, acSharedData, &QAction::trigger);
    connect(m_sharedDataPanel->btnOK, &QPushButton::clicked, this, [this] { runGuarded([this] { btnOKClick(); }); });
    connect(m_sharedDataPanel->btnBackSharedData, &QPushButton::clicked, this,
            [this] { m_backSharedDataPanel->setVisible(!m_backSharedDataPanel->isVisible()); });
}

// Setting the dates and the two names emits the follow connections above, which write the same
// values back and redraw; the school and profession lines reach the model only through btnOKClick.
void MainWindow::setSharedFields()
{
    const GroupData &s = m_model.groupData;
    m_sharedDataPanel->dtpBeginDate->setDate(s.studyStart);
    m_sharedDataPanel->dtpEndDate->setDate(s.studyEnd);
    m_sharedDataPanel->dtpComissiaDate->setDate(s.commissionDecisionDate);
    m_sharedDataPanel->dtpDate->setDate(s.issueDate);
    m_sharedDataPanel->edSchool1->setText(s.schoolLine1);
    m_sharedDataPanel->edSchool2->setText(s.schoolLine2);
    m_sharedDataPanel->edProfession1->setText(s.professionLine1);
    m_sharedDataPanel->edProfession2->setText(s.professionLine2);
    m_sharedDataPanel->edProfession3->setText(s.professionLine3);
    m_backSharedDataPanel->setQualificationLines(s.qualificationLines);
    m_backSharedDataPanel->edGolova->setText(s.commissionHead);
    m_backSharedDataPanel->edDirector->setText(s.director);
}

void MainWindow::acSharedDataExecute()
{
    // Runs after the toggle, so checked means the panel is being opened.
    if (acSharedData->isChecked()) {
        m_sharedDataPanel->show();
        m_sharedDataPanel->raise();
        placeFloatingPanels();
        return;
    }
    // Cancel: the school lines go back to what the store holds; everything
    // else keeps what was typed.
    m_sharedDataPanel->hide();
    m_backSharedDataPanel->hide();
    m_preview->eraseSchoolLines();
    LoadStore(StoreScope::SchoolLinesOnly);
}

void MainWindow::btnOKClick()
{
    const QString school1 = m_sharedDataPanel->edSchool1->text();
    // The check applies only when the first line is non-empty, so two empty lines pass; on a
    // duplicate the panel stays open with focus on the first line.
    if (!school1.isEmpty() && school1 == m_sharedDataPanel->edSchool2->text()) {
        m_sharedDataPanel->edSchool1->setFocus();
        MessageBox::error(this, QStringLiteral("Два рядки назви навчального закладу НЕ повинні дублюватися!\r"
                                               "Вони потрібні для розділення назви на дві частини"));
        return;
    }
    // Only these five lines are copied here; the dates, qualification and names are already in the
    // model through the connections.
    GroupData &s = m_model.groupData;
    s.schoolLine1 = school1;
    s.schoolLine2 = m_sharedDataPanel->edSchool2->text();
    s.professionLine1 = m_sharedDataPanel->edProfession1->text();
    s.professionLine2 = m_sharedDataPanel->edProfession2->text();
    s.professionLine3 = m_sharedDataPanel->edProfession3->text();
    // A failed save shows its message, but the panel still closes below.
    SaveStore();
    ShowHelp(lbPupils->count() > 0 ? HelpTexts::HelpGraduates() : HelpTexts::HelpStart());
    m_preview->redraw();
    m_backSharedDataPanel->hide();
    m_sharedDataPanel->hide();
    // setChecked emits toggled but not triggered, so the cancel branch of acSharedDataExecute does
    // not run.
    acSharedData->setChecked(false);
}
