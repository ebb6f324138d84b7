#include "aboutbox.h"

#include "core/update/version.h"
#include "core/util/desktop.h"
#include "core/util/site.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace {

// A web-style link: blue and underlined, blue bold without the underline
// under the mouse; a click hands its address to the desktop and whatever
// the desktop answers is left unsaid.
class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString &text, const QUrl &target, QWidget *parent) : QLabel(text, parent), m_target(target)
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignCenter);
        // Room for the bold form, so that hovering does not resize the box.
        QFont bold = font();
        bold.setBold(true);
        setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + 4);
        setHovered(false);
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        setHovered(true);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setHovered(false);
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Desktop::openUrl(m_target);
        QLabel::mouseReleaseEvent(event);
    }

private:
    void setHovered(bool hovered)
    {
        QFont f = font();
        f.setBold(hovered);
        f.setUnderline(!hovered);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        setPalette(p);
    }

    QUrl m_target;
};

}  // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setFixedSize(57, 57);
    ProgramIcon->setPixmap(QIcon(QStringLiteral(":/icons/blankar.svg")).pixmap(57, 57));
    ProgramIcon->setScaledContents(true);

    ProductName = new QLabel(QStringLiteral("Бланкар"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont nameFont = ProductName->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(24);
    ProductName->setFont(nameFont);

    lblVersion = new QLabel(QStringLiteral("Версія ") + Version::program(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    const QString comments = QStringLiteral("Швидке заповнення додатків до\r\nдипломів кваліфікованого робітника");
    Comments = new QLabel(QString(comments).replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setAlignment(Qt::AlignCenter);
    Comments->setWordWrap(true);

    const QString site = Site::base().toString();
    m_siteLink = new LinkLabel(site, Site::base(), this);
    m_siteLink->setObjectName(QStringLiteral("lblSiteLink"));
    m_siteLink->setToolTip(QStringLiteral("Сайт програми<br>") + site);

    const QString mailbox = Site::supportMailbox();
    m_supportLink = new LinkLabel(mailbox, Site::supportMailUrl(), this);
    m_supportLink->setObjectName(QStringLiteral("lblSupportLink"));
    m_supportLink->setToolTip(QStringLiteral("Технічна підтримка<br>mailto:") + mailbox);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *header = new QHBoxLayout;
    header->addWidget(ProgramIcon);
    auto *titles = new QVBoxLayout;
    titles->addWidget(ProductName);
    titles->addWidget(lblVersion);
    header->addLayout(titles);
    header->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addWidget(Comments);
    layout->addSpacing(8);
    layout->addWidget(m_siteLink, 0, Qt::AlignHCenter);
    layout->addWidget(m_supportLink, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}
