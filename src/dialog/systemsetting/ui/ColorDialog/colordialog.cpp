/*
 * Runs a modal colour chooser in which a hue and saturation field, a value bar, an editor column
 * and a grid of presets are kept in step. A change in the field goes to the value bar, which adds
 * the value and passes the full colour to the editor; an edit there goes back to the field and the
 * bar. A preset sets all three directly. The editor holds the current colour, and getColor() and
 * the OK handler read it from there.
 */
#include "colordialog.h"

#include <QHBoxLayout>
#include <QVariant>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/systemsetting/ui/ColorDialog/ccolorluminancepicker.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorpicker.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorshower.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorwellarray.h"
#include "dialog/systemsetting/ui/ColorDialog/ctitlebar.h"

const std::vector<QRgb> g_LocalColor = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x60, 0x63, 0x68), qRgb(0xff, 0xff, 0xff), qRgb(0xe8, 0x3c, 0x34),
    qRgb(0xe3, 0x82, 0x2d), qRgb(0xee, 0xbe, 0x29), qRgb(0xdc, 0xe2, 0x4f), qRgb(0x89, 0xf0, 0xac),
    qRgb(0x1d, 0xcf, 0x69), qRgb(0x2f, 0xbc, 0x9e), qRgb(0x6d, 0xe5, 0xb9), qRgb(0x56, 0xcc, 0xf2),
    qRgb(0x11, 0xa1, 0xf2), qRgb(0x1c, 0x1d, 0xfa), qRgb(0xaa, 0x43, 0xff), qRgb(0xdc, 0x88, 0xf5),
    qRgb(0xf0, 0x68, 0x9c), qRgb(0xd4, 0xc5, 0x95), qRgb(0xf8, 0xd2, 0x8b), qRgb(0xc5, 0x2f, 0x65),
};

// Shared by every instance and written by the button handlers: invalid until a colour is
// confirmed, and again after Cancel.
QColor ColorDialog::m_selectedColor;

QColor ColorDialog::getColor(const QColor& initial, QWidget* parent)
{
    // On the stack, so the colour has to be read from its editor before this function returns.
    ColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return QColor();
    }
    // The editor column carries the hidden alpha box's 0: the result is opaque.
    QColor result = dialog.m_pColorShower->currentQColor();
    if (result.isValid()) {
        result.setAlpha(255);
    }
    return result;
}

ColorDialog::ColorDialog(QColor color, QWidget* parent)
    : CFramelessDialog(parent)
{
    setProperty("isColorEditDialog", true);
    setWindowTitle(tr("颜色编辑器"));
    setWindowTitleAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setMinButtonVisible(false);
    setMaxButtonVisible(false);
    titleBar()->SetIconVisible(false);
    setCloseButtonVisible(false);
    setDialogResizable(false);
    setDialogMovable(false);
    // initUI() builds its own OK and Cancel beside the preset grid, in place of the base's bottom
    // bar.
    setBottomBarVisible(false);
    titleBar()->setFixedHeight(50);
    setFixedSize(570, 420);

    // The order counts: initConnect() links the widgets that initUI() creates, and setInitColor()
    // writes to them.
    initData();
    initUI();
    initConnect();
    setInitColor(color);
    setApplyButtonVisible(true);
}

void ColorDialog::initData()
{
    const QRgb empty = QColor(33, 35, 38).rgb();
    for (int k = 0; k < kWellRows * kWellColumns; ++k) {
        // k runs from 0 to 21; 20 and 21 lie past the presets and get the empty colour.
        customRgb[k] = k < int(g_LocalColor.size()) ? g_LocalColor[k] : empty;
    }
}

void ColorDialog::initUI()
{
    m_pColorPicker = new CColorPicker(this);
    m_pColorLuminancePicker = new CColorLuminancePicker(this);
    m_pColorShower = new CColorShower(this);
    // The grid keeps this pointer, so a later change to customRgb shows up once the cell is
    // repainted.
    m_pCustomColorWellArrray = new CColorWellArray(this, kWellRows, kWellColumns, customRgb);
    m_pCustomColorWellArrray->setFixedSize(270, 50);

    auto* outer = new QVBoxLayout;
    outer->setSpacing(10);
    outer->setContentsMargins(15, 0, 15, 15);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->setContentsMargins(14, 0, 14, 0);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->setSpacing(0);
    fieldColumn->setContentsMargins(0, 2, 0, 2);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(13);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->addWidget(m_pColorPicker);
    fieldColumn->addLayout(fieldRow);
    auto* barColumn = new QVBoxLayout;
    barColumn->setSpacing(0);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->addWidget(m_pColorLuminancePicker);
    auto* editColumn = new QVBoxLayout;
    editColumn->setSpacing(0);
    editColumn->setContentsMargins(0, 10, 0, 0);
    editColumn->addWidget(m_pColorShower);
    editColumn->addStretch();
    top->addLayout(fieldColumn);
    top->addLayout(barColumn);
    top->addLayout(editColumn);

    m_pBtnCancel = new QPushButton(tr("取消"), this);
    m_pBtnCancel->setFixedSize(72, 28);
    m_pBtnCancel->setProperty("class", QStringLiteral("NoActive"));
    m_pBtnCancel->setObjectName(QStringLiteral("greyButton"));
    m_pBtnOk = new QPushButton(tr("确定"), this);
    m_pBtnOk->setFixedSize(72, 28);
    m_pBtnOk->setProperty("class", QStringLiteral("Active"));
    m_pBtnOk->setObjectName(QStringLiteral("blueButton"));

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(14, 0, 14, 0);
    bottom->addWidget(m_pCustomColorWellArrray);
    bottom->addStretch();
    bottom->addWidget(m_pBtnCancel);
    bottom->addSpacing(12);
    bottom->addWidget(m_pBtnOk);

    outer->addLayout(top);
    outer->addLayout(bottom);
    setLayout(outer);

    // Done before initConnect(), so clearing the cell does not reach onWellCurrentChanged().
    m_pCustomColorWellArrray->setCurrent(-1, -1);
    m_pCustomColorWellArrray->setSelected(-1, -1);
}

void ColorDialog::initConnect()
{
    // setCol() also has a three-argument form, so the overload is named.
    connect(m_pColorPicker, &CColorPicker::newCol, m_pColorLuminancePicker,
            QOverload<int, int>::of(&CColorLuminancePicker::setCol));
    connect(m_pColorLuminancePicker, &CColorLuminancePicker::newHsv, this, [this](int h, int s, int v) {
        m_pColorShower->setRgb(QColor::fromHsv(h, s, v).rgb());
    });
    connect(m_pColorShower, &CColorShower::newCol, this, [this](QRgb rgb) {
        const QColor c(rgb);
        m_pColorPicker->setCol(c.hue(), c.saturation());
        m_pColorLuminancePicker->setCol(c.hue(), c.saturation(), c.value());
    });
    connect(m_pCustomColorWellArrray, &CWellArray::currentChanged, this, &ColorDialog::onWellCurrentChanged);
    connect(m_pBtnOk, &QPushButton::clicked, this, [this] {
        // exec() goes on only after this handler has ended, so m_selectedColor is set by the time
        // its caller resumes.
        accept();
        m_selectedColor = m_pColorShower->currentQColor();
    });
    connect(m_pBtnCancel, &QPushButton::clicked, this, [this] {
        reject();
        m_selectedColor = QColor();
    });
    if (QAbstractButton* close = titleBar()->TitleButton(CTitleBar::e_close)) {
        connect(close, &QAbstractButton::clicked, this, [] { m_selectedColor = QColor(); });
    }
    connect(applyButton(), &QPushButton::clicked, this, &ColorDialog::onApply);
}

void ColorDialog::onWellCurrentChanged(int row, int col)
{
    // Column by column: row 1 of column 9 gives 1 + 18 = 19, the last preset, and row 0 of column
    // 10 gives 20, which is ignored.
    const int index = row + col * kWellRows;
    // Negative cells and the two cells without a preset pick nothing.
    if (row < 0 || col < 0 || index >= kPresetCount) {
        return;
    }
    const QColor c(customRgb[index]);
    m_pColorPicker->setCol(c.hue(), c.saturation());
    m_pColorLuminancePicker->setCol(c.hue(), c.saturation(), c.value());
    m_pColorShower->setRgb(c.rgb());
}

void ColorDialog::onApply()
{
    int row = m_pCustomColorWellArrray->selectedRow();
    int col = m_pCustomColorWellArrray->selectedColumn();
    // With no cell selected, the first one is overwritten.
    if (row < 0 || col < 0) {
        row = 0;
        col = 0;
    }
    const int index = row + col * kWellRows;
    if (index < kPresetCount) {
        // Changes this dialog's copy; g_LocalColor stays as it is, so a new dialog starts from the
        // presets again.
        customRgb[index] = m_pColorShower->currentColor();
        m_pCustomColorWellArrray->updateCell(row, col);
    }
    // Both are passed by reference: after (0, 3) the next call writes to (1, 3), and the one after
    // that to (0, 4).
    moveNextPos(row, col);
    m_pCustomColorWellArrray->setSelected(row, col);
}

void ColorDialog::moveNextPos(int& row, int& col) const
{
    ++row;
    if (row >= kWellRows) {
        row = 0;
        ++col;
        if (col > 7) {
            col = 0;
        }
    }
}

void ColorDialog::setInitColor(const QColor& color)
{
    m_pColorPicker->setCol(color.hue(), color.saturation());
    m_pColorLuminancePicker->setCol(color.hue(), color.saturation(), color.value());
    // rgb() drops the caller's alpha, whereas the initial colour below is passed on as given.
    m_pColorShower->setRgb(color.rgb());
    m_pColorShower->setBeforeCol(color);
}
