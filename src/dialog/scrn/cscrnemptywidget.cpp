/*
 * Shows a centred picture beside a two-line hint and a button, for the case that no screen group
 * is configured; the button only emits sigGotoSpliceSet and leaves it to the owner where that
 * leads.
 */
#include "dialog/scrn/cscrnemptywidget.h"

#include "core/cconfig.h"
#include "ui/cimagebutton.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CScrnEmptyWidget::CScrnEmptyWidget(QWidget* parent)
    : QWidget(parent)
{
    fillWindow(this, QColor(9, 10, 11));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/res/res/image/title/no_scrn_right.svg")));
    picture->setScaledContents(true);
    layout->addWidget(picture);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font14 = font();
    // Sized in pixels, not points, so the text does not grow with the screen's DPI setting.
    font14.setPixelSize(14);
    auto* title = new QLabel(tr("当前未配置屏组"), this);
    title->setFont(font14);
    auto* hint = new QLabel(tr("请前往\"屏组管理\"界面进行配置"), this);
    hint->setFont(font14);
    column->addWidget(title);
    column->addSpacing(10);
    column->addWidget(hint);
    column->addSpacing(30);
    m_pGotoSpliceBtn = new CImageButton(this);
    m_pGotoSpliceBtn->setMargin(16)->setSpace(20);
    m_pGotoSpliceBtn->setFixedHeight(32);
    m_pGotoSpliceBtn->SetBlueStyle();
    m_pGotoSpliceBtn->setPathAndText(QStringLiteral(":/res/res/image/title/arrow.svg"), tr("屏组管理"));
    column->addWidget(m_pGotoSpliceBtn, 0, Qt::AlignLeft);
    layout->addLayout(column);

    // Only the starting state: any right other than e_hide enables the button, until the first
    // setBtnEnabled call replaces it.
    m_pGotoSpliceBtn->setEnabled(CConfig::getInstance()->getModuleRights().scrnCtrlRights != e_hide);
    connect(m_pGotoSpliceBtn, &CImageButton::clicked, this, &CScrnEmptyWidget::sigGotoSpliceSet);
}

// Called by the page's setEnableCtl, and only while this page is the one shown.
void CScrnEmptyWidget::setBtnEnabled(bool enable)
{
    m_pGotoSpliceBtn->setEnabled(enable);
}
