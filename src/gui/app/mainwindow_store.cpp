// The settings store as the window uses it: what a load sets and what a save collects.
#include "gui/app/mainwindow.h"
#include "gui/app/messagebox.h"
#include "core/document/settingsstore.h"
#include "gui/shareddata/shareddatapanels.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

StoreOptions TMainF::storeOptions() const
{
    StoreOptions options;
    options.LastFileName = m_lastFileName;
    options.AutoNext = cbAutoNext->isChecked();
    options.AutoCheckUpdate = cbAutoCheckUpdate->isChecked();
    options.DpaAfterSubjects = mDpaAfterSubjects->isChecked();
    return options;
}

void TMainF::LoadStore(StoreScope scope)
{
    StoreOptions options = storeOptions();
    if (scope == StoreScope::SchoolLinesOnly) {
        SettingsStore::load(SettingsStore::Scope::SchoolLinesOnly, m_model.shared, m_model.fonts, options);
        SharedDataPanel->edSchool1->setText(m_model.shared.SchoolName1);
        SharedDataPanel->edSchool2->setText(m_model.shared.SchoolName2);
        return;
    }
    SettingsStore::load(SettingsStore::Scope::Full, m_model.shared, m_model.fonts, options);
    m_storeLoaded = true;
    m_lastFileName = options.LastFileName;
    mDpaAfterSubjects->setChecked(options.DpaAfterSubjects);
    cbAutoNext->setChecked(options.AutoNext);
    cbAutoCheckUpdate->setChecked(options.AutoCheckUpdate);
    setSharedFields();
    LoadStartLayout();
}

bool TMainF::saveStoreQuietly(QString *error)
{
    return SettingsStore::save(m_model.shared, m_model.fonts, storeOptions(), error);
}

void TMainF::SaveStore()
{
    QString error;
    if (!saveStoreQuietly(&error))
        MessageBox::error(this, error);
}
