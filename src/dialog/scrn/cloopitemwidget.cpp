#include "dialog/scrn/cloopitemwidget.h"

#include "ui/ctoolbutton.h"
#include "ui/releaserelay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
const char* const kStartIcon = ":/res/res/image/signal/start.svg";
const char* const kStopIcon = ":/res/res/image/signal/stop.svg";
} // namespace

CLoopItemWidget::CLoopItemWidget(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(10);
    m_pName = new QLabel(this);
    // Loop names come from operators and other clients: never markup.
    m_pName->setTextFormat(Qt::PlainText);
    m_pName->setText(name);
    m_pName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_pName, 0, Qt::AlignLeft);
    layout->addStretch();
    _imageBtn = new CToolButton(this);
    _imageBtn->setFixedSize(28, 28);
    _imageBtn->setIconPath(QString::fromLatin1(kStartIcon));
    layout->addWidget(_imageBtn, 0, Qt::AlignRight);
    layout->addSpacing(12);

    connect(_imageBtn, &CToolButton::clicked, this, &CLoopItemWidget::loopStateChanged);
    // A disabled button takes no click; its press still reaches this filter.
    _imageBtn->installEventFilter(this);
    // The row's parent is the list's viewport: the release travels on to the page.
    connect(_imageBtn, &CToolButton::pressed, this, [this] { postMouseRelease(parentWidget()); });
}

void CLoopItemWidget::setStart(bool start)
{
    if (_isStart == start)
        return;
    _isStart = start;
    _imageBtn->setIconPath(QString::fromLatin1(start ? kStopIcon : kStartIcon));
}

bool CLoopItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _imageBtn && !_imageBtn->isEnabled() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit loopStateChanged();
        return true; // taken here, as an enabled button would: the row is not selected
    }
    return QWidget::eventFilter(watched, event);
}

QString CLoopItemWidget::name() const
{
    return m_pName->text();
}
