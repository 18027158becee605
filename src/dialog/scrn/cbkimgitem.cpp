/*
 * Draws a picture tile whose border shows its state: transparent at rest, grey under the pointer,
 * blue while chosen. A press or a click on the delete button is only reported by signal; the tile
 * changes to chosen when its owner calls onPressDown(), which lets the owner clear the others.
 */
#include "dialog/scrn/cbkimgitem.h"

#include "ui/ctoolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

CBkImgItem::CBkImgItem(QPixmap* pPixmap, QString strName, const std::string& md5, QWidget* parent)
    : QFrame(parent)
    , m_strName(std::move(strName))
    , m_MD5(md5)
{
    setObjectName(QStringLiteral("bkImgItem"));
    setBorder("transparent");

    auto* picture = new QLabel(this);
    picture->setFixedSize(156, 90);
    picture->setScaledContents(true);
    if (pPixmap)
        picture->setPixmap(*pPixmap);
    auto* name = new QLabel(this);
    name->setFixedHeight(16);
    name->setAlignment(Qt::AlignCenter);
    // The name is cut to 150 pixels to stay inside the 156 pixel picture; the tooltip keeps it
    // whole.
    name->setText(name->fontMetrics().elidedText(m_strName, Qt::ElideRight, 150));
    name->setToolTip(m_strName);

    m_pDelete = new CToolButton(picture);
    m_pDelete->setFixedSize(26, 20);
    m_pDelete->setIconPath(QStringLiteral(":/res/res/image/scrntool/bk_del_normal.svg"));
    m_pDelete->setDeleteStyle();
    auto* corner = new QHBoxLayout(picture);
    corner->setContentsMargins(0, 0, 0, 0);
    corner->setSpacing(0);
    corner->addWidget(m_pDelete, 0, Qt::AlignRight | Qt::AlignTop);
    m_pDelete->hide();
    connect(m_pDelete, &CToolButton::clicked, this, [this] { emit deleteItem(this); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(picture);
    layout->addWidget(name);
}

CBkImgItem::~CBkImgItem() = default;

void CBkImgItem::setBorder(const char* colour)
{
    // The selector names this frame, so the labels and the button inside get no border. The width
    // stays 2px in all states, so a colour change moves nothing.
    setStyleSheet(QStringLiteral("#bkImgItem{border: 2px solid %1;}").arg(QLatin1String(colour)));
}

void CBkImgItem::onPressDown(bool pressed)
{
    if (pressed == m_bPressd)
        return;
    m_bPressd = pressed;
    if (pressed) {
        setBorder("#83B4FF");
    } else {
        setBorder("transparent");
        // Losing the choice also hides the button, even with the pointer still over the tile.
        m_pDelete->hide();
    }
}

void CBkImgItem::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressDown(this);
}

void CBkImgItem::enterEvent(QEvent*)
{
    m_pDelete->show();
    if (!m_bPressd)
        setBorder("#4E5260");
}

void CBkImgItem::leaveEvent(QEvent*)
{
    m_pDelete->hide();
    if (!m_bPressd)
        setBorder("transparent");
}
