#pragma once

#include <QMenu>

// The main menu carries the product name on a coloured band along its left
// edge, as the program's menus always have.
class ExtraLineMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ExtraLineMenu(const QString &extraLine, QWidget *parent = nullptr);
    QString extraLine() const { return m_extraLine; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_extraLine;
};
