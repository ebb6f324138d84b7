// The main window's part in the layout: building the line controls, loading
// the layout in use, the active line, and the notification of the dialog.
#include "mainwindow.h"

#include "gui/layout/layoutdialog.h"
#include "gui/layout/layoutlineitem.h"
#include "gui/preview/previewview.h"

#include <QAction>
#include <QFileInfo>

// Through the dialog when it exists, so its fields show what was loaded;
// a window without the dialog (tests, tools) applies the same rules.
void MainWindow::loadLayoutSettings(const QString &path)
{
    // When no dialog exists, fields from LayoutFields::factory() are loaded from the file into
    // m_model.layout, and then every line item is moved to the new values.
    if (LayoutDialog *form = settingsForm()) {
        form->LoadSettings(path);
        return;
    }
    LayoutFields fields = LayoutFields::factory();
    LayoutRules::loadSettings(path, m_model.layout, fields);
    SyncLayoutLines();
}

void MainWindow::applyLayoutSettings()
{
    if (LayoutDialog *form = settingsForm()) {
        form->ApplySettings();
        return;
    }
    // This is the dialog-less path of applyLayoutSettings: the factory fields are written into
    // m_model.layout, then the line items follow.
    LayoutRules::applySettings(LayoutFields::factory(), m_model.layout);
    SyncLayoutLines();
}

// qobject_cast gives null both when no dialog is held and when the held object is no LayoutDialog,
// so both callers fall back to the dialog-less path.
LayoutDialog *MainWindow::settingsForm() const
{
    return qobject_cast<LayoutDialog *>(m_settingsDialog.data());
}

void MainWindow::LoadStartLayout()
{
    // The line items are built before any settings load, so the SyncLayoutLines at the end of the
    // dialog-less paths has items to move.
    CreateLayoutLines();
    if (!m_lastFileName.isEmpty() && QFileInfo(m_lastFileName).isFile()) {
        loadLayoutSettings(m_lastFileName);
        // The restore command is enabled only when a saved layout file was actually loaded.
        acRestoreDefaultBlank->setEnabled(true);
    } else {
        // The remembered name stays, also for a file deleted since: the next
        // save creates it again.
        applyLayoutSettings();
        acRestoreDefaultBlank->setEnabled(false);
    }
    ShowLayoutLines();
    UpdateCaption();
}

void MainWindow::CreateLayoutLines()
{
    // A set m_lines[0] means the items were already built; a second call returns here, so no item
    // or connection is made twice.
    if (m_lines[0])
        return;
    LayoutDialog *form = settingsForm();
    // Without the dialog, every field lookup yields null, and the items are built with no edit
    // controls linked to them.
    auto edit = [form](const char *name) { return form ? form->field(QLatin1String(name)) : nullptr; };
    for (const LineSpec &spec : lineSpecs()) {
        const QString name = QLatin1String(spec.name);
        // The item receives the address of the model's entry for its id, not a copy of it.
        LinePos *values = &m_model.layout[spec.id];
        LayoutLineItem *line = nullptr;
        switch (spec.kind) {
        case LineKind::Plain:
            line = new LayoutLineItem(name, spec.backSide, edit(spec.xField), edit(spec.yField), spec.length,
                                values, &m_preview->mapping(), m_preview->panel());
            break;
        // A linked line takes the line named by spec.assoc in place of one edit field, and keeps
        // an edit only for its other coordinate.
        case LineKind::XLinked:
            line = new XLinkedLineItem(name, spec.backSide, layoutLine(spec.assoc), edit(spec.yField),
                                    spec.length, values, &m_preview->mapping(), m_preview->panel());
            break;
        case LineKind::YLinked:
            line = new YLinkedLineItem(name, spec.backSide, layoutLine(spec.assoc), edit(spec.xField),
                                    spec.length, values, &m_preview->mapping(), m_preview->panel());
            break;
        }
        m_lines[size_t(spec.id)] = line;
        (line->IsBackSide() ? m_backLines : m_spreadLines) << line;
        connect(line, &LayoutLineItem::mouseDown, this, &MainWindow::ImgLineMouseDown);
        connect(line, &LayoutLineItem::mouseMove, this, &MainWindow::ImgLineMouseMove);
        connect(line, &LayoutLineItem::mouseUp, this, &MainWindow::ImgLineMouseUp);
    }
    // The keys that move the active line reach the panel that holds the lines.
    m_preview->panel()->setFocusPolicy(Qt::ClickFocus);
    connect(acSideSwitch, &QAction::toggled, this, &MainWindow::ShowLayoutLines);
    connect(acBlankAppearance, &QAction::toggled, this, &MainWindow::ShowLayoutLines);
}

void MainWindow::LoadLayoutFile(const QString &path)
{
    loadLayoutSettings(path);
    // The name is stored only after the load returns, so a load that throws leaves the previous
    // name in place.
    m_lastFileName = path;
    AfterLayoutOpened();
}

void MainWindow::AfterLayoutOpened()
{
    acRestoreDefaultBlank->setEnabled(true);
    UpdateCaption();
    m_preview->rebuildBlank();
    m_preview->redraw();
}

// Every line is greyed first and only the chosen one is made black, so at most one line is black;
// a null line clears the selection and leaves the focus where it is.
void MainWindow::SelectLine(LayoutLineItem *line)
{
    for (LayoutLineItem *l : std::as_const(m_spreadLines))
        l->SetGrey();
    for (LayoutLineItem *l : std::as_const(m_backLines))
        l->SetGrey();
    m_activeLine = line;
    if (line) {
        m_preview->panel()->setFocus();
        line->SetBlack();
    }
    ActionList32Update();
}

void MainWindow::RescaleLines()
{
    for (LayoutLineItem *l : std::as_const(m_spreadLines))
        l->ReScale();
    for (LayoutLineItem *l : std::as_const(m_backLines))
        l->ReScale();
}

// Moves each item to its model values, then ActionList32Update runs once for all of them.
void MainWindow::SyncLayoutLines()
{
    for (LayoutLineItem *l : std::as_const(m_spreadLines))
        l->syncToValues();
    for (LayoutLineItem *l : std::as_const(m_backLines))
        l->syncToValues();
    ActionList32Update();
}

void MainWindow::ShowLayoutLines()
{
    // Spread lines show only while the blank is shown on the front, back lines only while it is
    // shown on the back; with the blank hidden, none shows.
    const bool blank = m_view->blankShown();
    const bool back = m_view->backSide();
    for (LayoutLineItem *l : std::as_const(m_spreadLines))
        l->setVisible(blank && !back);
    for (LayoutLineItem *l : std::as_const(m_backLines))
        l->setVisible(blank && back);
}

void MainWindow::postLayoutApplied()
{
    // The queued call makes LayoutApplied run from the event loop after the current caller has
    // returned, not inside it.
    QMetaObject::invokeMethod(
        this, [this] { LayoutApplied(); }, Qt::QueuedConnection);
}

void MainWindow::LayoutApplied()
{
    m_preview->rebuildBlank();
    m_preview->redraw();
    UpdateCaption();
}
