/*
 * Draws the title row of the camera table and keeps it in line with the rows below by taking its
 * column widths from the same ColumnFit source as CIpcTableDelegate. setRowWidth recomputes those
 * widths whenever the row width changes. The select-all box works in two directions: a click goes
 * out as sigStateChanged, while AllSelectStateChange sets the box from outside without sending
 * that signal. UpdateSelectCount shows the number of marked rows and reports whether there are
 * any.
 */
#include "dialog/systemsetting/ipcmanege/cipcheaderview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <iterator>

#include "dialog/systemsetting/ipcmanege/cipctabledelegate.h"

CIpcHeaderView::CIpcHeaderView(QWidget* parent)
    : QWidget(parent)
    , m_fit(CIpcTableDelegate::columnFit())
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
    _allSelect->setFixedWidth(m_fit.width(CIpcTableDelegate::e_numberColumn));
    // Uses clicked and not toggled, so setting the box to follow the rows does not come back as a
    // request to mark or clear them all.
    connect(_allSelect, &QCheckBox::clicked, this, &CIpcHeaderView::sigStateChanged);

    // A width of 0 leaves the label at its natural size; the last column uses this.
    auto makeLabel = [this](const QString& text, int width) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (width > 0) {
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            label->setFixedWidth(width);
        }
        return label;
    };
    _name = makeLabel(tr("名称"), m_fit.width(CIpcTableDelegate::e_nameColumn));
    _ipAddr = makeLabel(tr("IP"), m_fit.width(CIpcTableDelegate::e_ipColumn));
    _protoType = makeLabel(tr("协议"), m_fit.width(CIpcTableDelegate::e_protocolColumn));
    _manufactor = makeLabel(tr("厂家"), m_fit.width(CIpcTableDelegate::e_manufacturerColumn));
    _model = makeLabel(tr("型号"), m_fit.width(CIpcTableDelegate::e_modelColumn));
    _operate = makeLabel(tr("操作"), 0);

    // The titles follow the rows' width; they never hold the page wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    m_layout = layout;
    layout->setContentsMargins(MARGIN_L, 0, _marginR, 0);
    layout->setSpacing(SPACE);
    layout->setAlignment(Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(_allSelect), static_cast<QWidget*>(_name),
                       static_cast<QWidget*>(_ipAddr), static_cast<QWidget*>(_protoType),
                       static_cast<QWidget*>(_manufactor), static_cast<QWidget*>(_model),
                       static_cast<QWidget*>(_operate)})
        layout->addWidget(w);
    // Takes up the space left over, so the titles stay packed to the left.
    layout->addStretch();
}

// m_fit must get the new width first, because the column widths and the gap read below are derived
// from it.
void CIpcHeaderView::setRowWidth(int widthPx)
{
    m_fit.setRowWidth(widthPx);
    // The position in this array is passed to m_fit as the column number, so the order must match
    // the column values in CIpcTableDelegate. The operate title is left out because it has no
    // fixed width.
    QWidget* columns[] = {_allSelect, _name, _ipAddr, _protoType, _manufactor, _model};
    for (int i = 0; i < int(std::size(columns)); ++i)
        columns[i]->setFixedWidth(m_fit.width(i));
    m_layout->setSpacing(m_fit.gap());
}

void CIpcHeaderView::UpdateSelectCount(int count)
{
    // Built from the bare title each time, so an old count never stays in the text. A count of 0
    // shows (0) and emits false.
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
    // The last pixel row of the widget is height() - 1; a line drawn at height() would fall
    // outside it.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
