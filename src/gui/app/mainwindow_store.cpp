// The settings store as the window uses it: what a load sets and what a save collects.
#include "gui/app/mainwindow.h"
#include "gui/app/messagebox.h"
#include "gui/layout/layouteditor.h"
#include "core/document/settingsstore.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

// Also gives LoadStore the starting values that the load may overwrite.
StoreOptions MainWindow::storeOptions() const
{
    StoreOptions options;
    options.LastFileName = m_layoutEditor->fileName();
    options.AutoNext = cbAutoNext->isChecked();
    options.AutoCheckUpdate = cbAutoCheckUpdate->isChecked();
    options.attestationAfterSubjects = m_view->tableOptions().attestationAfterSubjects;
    return options;
}

void MainWindow::LoadStore(StoreScope scope)
{
    StoreOptions options = storeOptions();
    // Only the two school lines reach the widgets here; m_storeLoaded and the other options are
    // left untouched.
    if (scope == StoreScope::SchoolLinesOnly) {
        SettingsStore::load(SettingsStore::Scope::SchoolLinesOnly, m_model.groupData, m_model.fonts, options);
        m_sharedDataPanel->edSchool1->setText(m_model.groupData.schoolLine1);
        m_sharedDataPanel->edSchool2->setText(m_model.groupData.schoolLine2);
        return;
    }
    SettingsStore::load(SettingsStore::Scope::Full, m_model.groupData, m_model.fonts, options);
    // Set only by a full load.
    m_storeLoaded = true;
    mDpaAfterSubjects->setChecked(options.attestationAfterSubjects);
    cbAutoNext->setChecked(options.AutoNext);
    cbAutoCheckUpdate->setChecked(options.AutoCheckUpdate);
    setSharedFields();
    m_layoutEditor->loadStartLayout(options.LastFileName);
}

bool MainWindow::saveStoreQuietly(QString *error)
{
    // Shows nothing; the caller decides what to do with the error text.
    return SettingsStore::save(m_model.groupData, m_model.fonts, storeOptions(), error);
}

void MainWindow::SaveStore()
{
    QString error;
    if (!saveStoreQuietly(&error))
        MessageBox::error(this, error);
}
