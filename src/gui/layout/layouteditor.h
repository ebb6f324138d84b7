#pragma once

#include "core/layout/blanklayout.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>

class LayoutDialog;
class LayoutLineItem;
class PreviewMapping;
class QUndoStack;
class ViewState;
struct Document;

// Calibrating the layout on the preview: the line items over the preview
// panel, the active line, dragging with the mouse, nudging with the arrow
// keys, undo, and the commands that save, open and restore layouts.
//
// An edit flows one way: an item reports where the user put it, the editor
// writes the document's layout (and marks it modified), then the items and
// the layout dialog show the layout again. The editor is the only writer of
// the document's layout.
class LayoutEditor : public QObject
{
    Q_OBJECT

public:
    // The items are created on `panel`, placed by `mapping`; both must
    // outlive the editor's use of them.
    LayoutEditor(Document *document, ViewState *view, QWidget *panel, const PreviewMapping *mapping,
                 QObject *parent = nullptr);
    ~LayoutEditor() override;

    // The layout dialog edits the same layout; binding one starts the undo
    // history afresh.
    void setDialog(LayoutDialog *dialog);
    LayoutDialog *dialog() const;

    // The layout file in use; empty for the built-in layout.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    LayoutLineItem *line(LineId id) const { return m_lines[size_t(id)]; }
    const QList<LayoutLineItem *> &spreadLines() const { return m_spreadLines; }
    const QList<LayoutLineItem *> &backLines() const { return m_backLines; }
    LayoutLineItem *activeLine() const { return m_activeLine; }
    // The line under the pointer while the left button drags it.
    LayoutLineItem *draggedLine() const { return m_draggedLine; }

    QUndoStack *undoStack() const { return m_undoStack; }
    // Whether going back to the default layout would change anything.
    bool canRestoreDefaults() const { return m_canRestoreDefaults; }

    // The active line's place as the status bar shows it; empty without one.
    QString statusText() const;
    static QString activeLineStatus(int x, double y, const QLocale &locale = QLocale());

    // Asks whether unsaved layout changes are to be saved; returns whether
    // the window may close.
    bool maybeClose();

public slots:
    // The layout of a start: from the remembered file when it still exists,
    // else from the dialog's fields. The name stays either way, so the next
    // save creates the file again.
    void loadStartLayout(const QString &fileName);
    // A layout file dropped on the window or named on the command line.
    void openFile(const QString &path);
    void selectLine(LayoutLineItem *line);
    void clearSelection() { selectLine(nullptr); }
    // The items follow the preview's scale.
    void rescale();
    // Front lines only while the spread is shown, back lines only while the
    // back side is, and either only with the blank imitation on.
    void showLines();

    void undo();
    // Whether the layout went into a file.
    bool save();
    void restoreDefaults();
    void open();
    void showDialog();

signals:
    void statusTextChanged(const QString &text);
    // The pointer went down on a line.
    void linePressed();
    // The user moved a line (one drag or one key press), before it is placed.
    void lineMoved();
    // Lines were placed anew by a move, an undo or the defaults: the preview
    // is rebuilt and redrawn.
    void linesPlaced();
    // Another layout was opened or applied: the preview and the captions follow.
    void layoutReplaced();
    void fileNameChanged(const QString &fileName);
    void canRestoreDefaultsChanged(bool can);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MoveLineCommand;

    void createLines();
    void beginDrag(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos);
    void drag(LayoutLineItem *line, const QPoint &pos);
    void endDrag(LayoutLineItem *line);
    void moveByKey(int key, Qt::KeyboardModifiers modifiers);
    void commitMove(LayoutLineItem *line, const LinePos &from);
    // Puts a line at a place and brings the lines linked to it level: the
    // one place where a move reaches the document.
    void placeLine(LineId id, int x, double y);
    void loadLayout(const QString &path);
    void applyFields();
    // The document takes the layout; items, dialog and status show it.
    void writeLayout(const BlankLayout &layout);
    LayoutFields fields() const;
    void showFields(const LayoutFields &fields);
    void setCanRestoreDefaults(bool can);
    void afterOpened();
    void updateStatus();

    Document *m_document;
    ViewState *m_view;
    QWidget *m_panel;
    const PreviewMapping *m_mapping;
    QPointer<LayoutDialog> m_dialog;
    QUndoStack *m_undoStack;
    QString m_fileName;
    bool m_canRestoreDefaults = false;

    std::array<LayoutLineItem *, LineCount> m_lines {};
    QList<LayoutLineItem *> m_spreadLines;
    QList<LayoutLineItem *> m_backLines;
    LayoutLineItem *m_activeLine = nullptr;

    // The line being dragged, the pressed point within it and where it stood.
    LayoutLineItem *m_draggedLine = nullptr;
    QPoint m_dragPress;
    LinePos m_dragFrom;
    // The arrow key last pressed and the modifiers held at that moment.
    int m_arrowDown = 0;
    Qt::KeyboardModifiers m_arrowDownModifiers;
};
