#pragma once

#include <QToolButton>

// A large ribbon button for an action: icon above a caption broken over two
// lines, as long captions need on a ribbon page. The action keeps its own text.
class RibbonButton : public QToolButton
{
    Q_OBJECT

public:
    enum Style { IconAndCaption, IconOnly };
    explicit RibbonButton(QAction *action, Style style = IconAndCaption, QWidget *parent = nullptr);

    // A caption of its own instead of the action's text.
    void setCaption(const QString &caption);

    static QString wrapCaption(const QString &text);

protected:
    void actionEvent(QActionEvent *event) override;

private:
    void applyCaption();

    Style m_style;
    QString m_caption;
};
