/*
 * Keeps one colour in step across a swatch, an HTML field and spin boxes for HSV and RGB. An edit
 * in one group enters through rgbEd, hsvEd or htmlEd, which recomputes the colour, rewrites the
 * other groups and emits newCol. Callers set colours through setRgb and setHsv, which refresh
 * every group and have no newCol of their own. Each path ends in updateQColor, which emits
 * currentColorChanged if the colour with alpha differs from the last one.
 */
#include "ccolorshower.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include "dialog/systemsetting/ui/ColorDialog/ccolorshowlabel.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolspinbox.h"

CColorShower::CColorShower(QWidget* parent)
    : QWidget(parent)
    , colorDialog(parent)
{
    gl = new QVBoxLayout(this);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(8);

    lab = new CColorShowLabel(this);
    lab->setFixedSize(80, 66);
    htEd = new QLineEdit(this);
    htEd->setFixedSize(72, 24);
    htEd->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    htEd->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("#([A-Fa-f0-9]{6}|[A-Fa-f0-9]{3})")), htEd));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(16);
    top->addWidget(lab);
    auto* htmlColumn = new QVBoxLayout;
    htmlColumn->setContentsMargins(0, 36, 0, 0);
    htmlColumn->setSpacing(0);
    htmlColumn->addWidget(htEd);
    htmlColumn->addStretch();
    top->addLayout(htmlColumn);
    top->addStretch();
    gl->addLayout(top);

    // The reference parameters let the lambda fill the member pointers. Rows appear in the order
    // of the calls, since each is appended to gl.
    auto addRow = [this](QLabel*& label, CColSpinBox*& box) {
        label = new QLabel(this);
        label->setFixedWidth(9);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box = new CColSpinBox(this);
        box->setFixedHeight(24);
        label->setBuddy(box);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(label);
        row->addWidget(box);
        row->addStretch();
        gl->addLayout(row);
    };
    addRow(lblHue, hEd);
    hEd->setRange(0, 359);
    addRow(lblSat, sEd);
    addRow(lblVal, vEd);
    gl->addSpacing(8);
    addRow(lblRed, rEd);
    addRow(lblGreen, gEd);
    addRow(lblBlue, bEd);

    // Needed even while hidden: rgbEd, htmlEd and updateQColor read the alpha from this box.
    alphaEd = new CColSpinBox(this);
    alphaEd->setFixedHeight(21);
    alphaEd->hide();
    alphaLab = new QLabel(this);
    alphaLab->hide();

    for (CColSpinBox* box : {hEd, sEd, vEd}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &CColorShower::hsvEd);
    }
    for (CColSpinBox* box : {rEd, gEd, bEd, alphaEd}) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &CColorShower::rgbEd);
    }
    connect(htEd, &QLineEdit::textEdited, this, &CColorShower::htmlEd);
    // Slots run in the order they were connected, so newCol goes out for a dropped colour before
    // setRgb has stored it here.
    connect(lab, &CColorShowLabel::colorDropped, this, &CColorShower::newCol);
    connect(lab, &CColorShowLabel::colorDropped, this, &CColorShower::setRgb);

    retranslateStrings();
    // Must come last, as it writes to the boxes, the HTML field and the swatch.
    setHsv(100, 100, 100);
}

CColSpinBox* CColorShower::spinBox(int index) const
{
    CColSpinBox* const boxes[] = {hEd, sEd, vEd, rEd, gEd, bEd};
    return (index >= 0 && index < 6) ? boxes[index] : nullptr;
}

int CColorShower::currentAlpha() const
{
    return alphaEd->value();
}

void CColorShower::setBeforeCol(const QColor& color)
{
    lab->setBeforeColor(color);
}

void CColorShower::showAlpha(bool show)
{
    alphaLab->setVisible(show);
    alphaEd->setVisible(show);
}

void CColorShower::retranslateStrings()
{
    lblHue->setText(QStringLiteral("H"));
    lblSat->setText(QStringLiteral("S"));
    lblVal->setText(QStringLiteral("V"));
    lblRed->setText(QStringLiteral("R"));
    lblGreen->setText(QStringLiteral("G"));
    lblBlue->setText(QStringLiteral("B"));
}

void CColorShower::setHsvBoxes()
{
    hEd->setValue(hue);
    sEd->setValue(sat);
    vEd->setValue(val);
}

void CColorShower::setRgbBoxes()
{
    rEd->setValue(qRed(curCol));
    gEd->setValue(qGreen(curCol));
    bEd->setValue(qBlue(curCol));
}

void CColorShower::setRgb(QRgb rgb)
{
    rgbOriginal = true;
    curCol = rgb;
    // For greys getHsv returns hue -1, which lies below the hue box's range of 0 to 359.
    QColor(rgb).getHsv(&hue, &sat, &val);
    setHsvBoxes();
    setRgbBoxes();
    htEd->setText(QColor(rgb).name());
    showCurrentColor();
    updateQColor();
}

void CColorShower::setHsv(int h, int s, int v)
{
    // Hue -1 is let through as Qt's mark for a colour without hue; callers keep h at 359 or below.
    // The cast turns a negative s or v into a huge number, so one comparison covers both ends.
    // Rejected input changes nothing.
    if (h < -1 || uint(s) > 255 || uint(v) > 255) {
        return;
    }
    rgbOriginal = false;
    hue = h;
    sat = s;
    val = v;
    curCol = QColor::fromHsv(hue, sat, val).rgb();
    setHsvBoxes();
    setRgbBoxes();
    htEd->setText(QColor(curCol).name());
    showCurrentColor();
    updateQColor();
}

void CColorShower::rgbEd()
{
    rgbOriginal = true;
    curCol = qRgba(rEd->value(), gEd->value(), bEd->value(), alphaEd->value());
    QColor(curCol).getHsv(&hue, &sat, &val);
    setHsvBoxes();
    htEd->setText(QColor(curCol).name());
    showCurrentColor();
    emit newCol(curCol);
    updateQColor();
}

// The HSV boxes are not rewritten from the RGB result, since that would lose input: H 200 with V 0
// is black, and converting black back gives hue -1.
void CColorShower::hsvEd()
{
    rgbOriginal = false;
    hue = hEd->value();
    sat = sEd->value();
    val = vEd->value();
    curCol = QColor::fromHsv(hue, sat, val).rgb();
    setRgbBoxes();
    htEd->setText(QColor(curCol).name());
    showCurrentColor();
    emit newCol(curCol);
    updateQColor();
}

// Runs on each user edit, complete or not. Typing #123456 passes through #123, which is valid and
// applied as #112233; the next two digits make invalid names and are skipped until the sixth
// completes the colour. The field itself is not rewritten, so typing isn't disturbed.
void CColorShower::htmlEd()
{
    const QColor c(htEd->text());
    if (!c.isValid()) {
        return;
    }
    curCol = qRgba(c.red(), c.green(), c.blue(), alphaEd->value());
    rgbOriginal = true;
    QColor(curCol).getHsv(&hue, &sat, &val);
    setHsvBoxes();
    setRgbBoxes();
    showCurrentColor();
    emit newCol(curCol);
    updateQColor();
}

void CColorShower::showCurrentColor()
{
    lab->setColor(QColor(curCol));
    lab->repaint();
}

void CColorShower::updateQColor()
{
    const QColor previous = curQColor;
    // Alpha comes from the box, not from curCol, which setHsv always makes opaque.
    curQColor = QColor(qRed(curCol), qGreen(curCol), qBlue(curCol), alphaEd->value());
    if (curQColor != previous) {
        emit currentColorChanged(curQColor);
    }
}
