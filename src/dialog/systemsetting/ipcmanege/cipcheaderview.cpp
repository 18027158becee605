#include "dialog/systemsetting/ipcmanege/cipcheaderview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

CIpcHeaderView::CIpcHeaderView(QWidget* parent)
    : QWidget(parent)
{
    QFont headerFont = font();
    headerFont.setBold(true);
    headerFont.setPixelSize(13);
    setFont(headerFont);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);

    _allSelect = new QCheckBox(tr("序号"), this);
    _allSelect->setObjectName(QStringLiteral("ipcHeaderAllSelect"));
    _allSelect->setFixedWidth(LONG_150);
    connect(_allSelect, &QCheckBox::clicked, this, &CIpcHeaderView::sigStateChanged);

    auto makeLabel = [this](const QString& text, int width) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (width > 0) {
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            label->setFixedWidth(width);
        }
        return label;
    };
    _name = makeLabel(tr("名称"), LONG_220);
    _ipAddr = makeLabel(tr("IP"), LONG_220);
    _protoType = makeLabel(tr("协议"), LONG_150);
    _manufactor = makeLabel(tr("厂家"), LONG_220);
    _model = makeLabel(tr("型号"), LONG_150);
    _operate = makeLabel(tr("操作"), 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(MARGIN_L, 0, _marginR, 0);
    layout->setSpacing(SPACE);
    layout->setAlignment(Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(_allSelect), static_cast<QWidget*>(_name),
                       static_cast<QWidget*>(_ipAddr), static_cast<QWidget*>(_protoType),
                       static_cast<QWidget*>(_manufactor), static_cast<QWidget*>(_model),
                       static_cast<QWidget*>(_operate)})
        layout->addWidget(w);
    layout->addStretch();
}

void CIpcHeaderView::UpdateSelectCount(int count)
{
    _allSelect->setText(tr("序号") + QStringLiteral(" (%1)").arg(count));
    emit SigHasIpcSelect(count >= 1);
}

void CIpcHeaderView::AllSelectStateChange(bool state)
{
    _allSelect->setChecked(state); // setChecked never emits clicked
}

void CIpcHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(44, 46, 51));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
