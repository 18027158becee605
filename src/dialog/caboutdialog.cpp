/*
 * Shows the program's name, version, company and web link in a frameless window that can be
 * dragged by its surface. The constructor builds the widgets empty; showEvent centres the window
 * and calls InitShowData to fill them from CConfig, so changed values appear at the next show. A
 * click on the link runs from the label's linkActivated to openUrl, which checks the address and
 * passes it to the opener that setUrlOpener can replace. The three mouse handlers share
 * m_isLeftPressDown and m_movePosition.
 */
#include "caboutdialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "dialog/cshellgeometry.h"
#include "ui/mainwindowlookup.h"
#include "ui/ctoolbutton.h"

namespace {

// One opener for all dialogs, built at first use, so setUrlOpener works before any dialog exists.
CAboutDialog::UrlOpener& urlOpener()
{
    static CAboutDialog::UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

QLabel* textLabel(QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setFixedHeight(21);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent)
    : QDialog(parent ? parent : findMainWindow())
{
    // What lies outside the rounded corners has to let the desktop show through, which takes a
    // translucent window without a frame.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("aboutDialog"));
    setStyleSheet(QStringLiteral(
        "#aboutDialog{ border-radius:8px; border: 1px solid rgb(87,92,102); background-color: transparent;}"));

    m_pCloseButton = new CToolButton(this);
    m_pCloseButton->setFixedSize(32, 32);
    m_pCloseButton->setCloseStyle();
    m_pCloseButton->setFrameButton();
    m_pCloseButton->setIconPath(QStringLiteral(":/res/res/image/wndtitle/close.svg"));
    m_pTitle = new QLabel(tr("关于"), this);
    m_pTitle->setFixedHeight(24);
    QFont titleFont = m_pTitle->font();
    titleFont.setPixelSize(16);
    m_pTitle->setFont(titleFont);
    m_pTitle->setAlignment(Qt::AlignVCenter);
    m_pImage = new QLabel(this);
    m_pImage->setFixedSize(100, 100);
    m_pImage->setObjectName(QStringLiteral("aboutImage"));
    m_pSoftName = textLabel(this, Qt::AlignVCenter);
    m_pSoftCode = textLabel(this, Qt::AlignVCenter);
    m_pCompanyName = textLabel(this, Qt::AlignCenter);
    m_pUrlLabel = textLabel(this, Qt::AlignCenter);
    // The link goes through openUrl, which admits web addresses only.
    m_pUrlLabel->setOpenExternalLinks(false);
    // InitShowData sets an anchor tag as the text, so it must be read as rich text; the mouse flag
    // is what lets a click raise linkActivated.
    m_pUrlLabel->setTextFormat(Qt::RichText);
    m_pUrlLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    // The bar and the lower half each round only their outer corners, so stacked without spacing
    // they look like one panel.
    auto* top = new QWidget(this);
    top->setFixedHeight(40);
    top->setObjectName(QStringLiteral("aboutDialogTop"));
    top->setStyleSheet(QStringLiteral(
        "#aboutDialogTop{  margin:1px; margin-bottom:0px; border-top-left-radius:8px; "
        "border-top-right-radius:8px;border: none; background-color: rgb(28, 30, 33);}"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(16, 0, 12, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(m_pTitle);
    topLayout->addStretch();
    topLayout->addWidget(m_pCloseButton);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("aboutDialogBottom"));
    bottom->setStyleSheet(QStringLiteral(
        "#aboutDialogBottom{ margin:1px; margin-top:0px;border-bottom-left-radius:8px; "
        "border-bottom-right-radius:8px;border: none; background-color: rgb(23, 23, 23);}"));
    auto* picture = new QVBoxLayout();
    picture->setSpacing(6);
    picture->setContentsMargins(48, 20, 24, 40);
    picture->addWidget(m_pImage);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(6);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addSpacing(10);
    texts->addWidget(m_pSoftName, 0, Qt::AlignLeft);
    texts->addSpacing(6);
    texts->addWidget(m_pSoftCode, 0, Qt::AlignLeft);
    texts->addSpacing(6);
    texts->addWidget(m_pCompanyName, 0, Qt::AlignLeft);
    texts->addSpacing(6);
    texts->addWidget(m_pUrlLabel, 0, Qt::AlignLeft);
    texts->addSpacing(32);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addLayout(picture);
    bottomLayout->addLayout(texts);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(bottom);

    connect(m_pCloseButton, &QPushButton::clicked, this, &CAboutDialog::onReject);
    connect(m_pUrlLabel, &QLabel::linkActivated, this, &CAboutDialog::openUrl);
}

// An empty opener brings the desktop's own back. The change reaches open dialogs too, as openUrl
// asks for the opener at each click.
void CAboutDialog::setUrlOpener(UrlOpener opener)
{
    urlOpener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// Relative text, an address without a host and schemes such as file or mailto are refused.
bool CAboutDialog::isOpenableUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool CAboutDialog::openUrl(const QString& url)
{
    // StrictMode makes malformed text an invalid URL instead of having Qt mend it.
    const QUrl target(url, QUrl::StrictMode);
    if (!isOpenableUrl(target)) {
        return false;
    }
    return urlOpener()(target);
}

void CAboutDialog::onAccept()
{
    accept();
}

void CAboutDialog::onReject()
{
    reject();
}

void CAboutDialog::InitShowData()
{
    CConfig* config = CConfig::getInstance();
    m_pSoftCode->setText(config->GetVersionName());
    m_pSoftName->setText(config->GetSoftName());
    m_pImage->setStyleSheet(QStringLiteral("QLabel#aboutImage{ background-color: transparent; image: url(%1); "
                                           "border-radius: 16px; border: none;}")
                                .arg(config->GetSoftLogoImgPath()));
    const QString company = config->GetCompanyName();
    m_pCompanyName->setHidden(company.isEmpty());
    m_pCompanyName->setText(company);
    // "address> text to show"
    const QString link = config->GetCompanyUrl();
    m_pUrlLabel->setHidden(link.isEmpty());
    if (!link.isEmpty()) {
        // Splits at the first separator: "x> Home" gives the address x and the text Home, the 2
        // skipping the bracket and the space. Without a separator the whole link serves as both.
        const int split = link.indexOf(QLatin1String("> "));
        const QString address = split < 0 ? link : link.left(split);
        const QString shown = split < 0 ? link : link.mid(split + 2);
        // Both parts are escaped, since a quote or angle bracket would end the attribute or the
        // tag. One arg call with both replaces %1 and %2 in a single pass, so a %2 inside the
        // address stays text.
        m_pUrlLabel->setText(QStringLiteral("<a style='color: rgb(9,119,229);' href=\"%1\">%2</a>")
                                 .arg(address.toHtmlEscaped(), shown.toHtmlEscaped()));
    }
}

void CAboutDialog::showEvent(QShowEvent* event)
{
    // The screen that holds the middle of the window is used; when none does, the first one, and
    // with no screen at all the window stays where it is.
    const QPoint centre = frameGeometry().center();
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* target = screens.isEmpty() ? nullptr : screens.first();
    for (QScreen* screen : screens) {
        if (screen->geometry().contains(centre)) {
            target = screen;
            break;
        }
    }
    if (target) {
        move(CShellGeometry::centredOn(target->geometry(), size()));
    }
    InitShowData();
    QDialog::showEvent(event);
}

void CAboutDialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // This override replaces the base class's painting, so the style is asked here to draw what
    // the style sheet sets for the dialog.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CAboutDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_isLeftPressDown = true;
        // The pointer's offset from the window corner: pointer (500, 300) and corner (400, 250)
        // give (100, 50). A move to (520, 310) then puts the corner at (420, 260), and the grabbed
        // point stays under the pointer.
        m_movePosition = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CAboutDialog::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button() of its own, so buttons() tells what is held now. Testing it
    // beside the flag stops a drag whose release never arrived here.
    if (m_isLeftPressDown && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_movePosition);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void CAboutDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the drag.
    m_isLeftPressDown = false;
    QDialog::mouseReleaseEvent(event);
}
