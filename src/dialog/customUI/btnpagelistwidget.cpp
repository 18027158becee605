/*
 * Shows a row of page buttons between two arrows, with an optional box for the page size.
 * UpdatePageBtns rebuilds the whole row from the totals and _curPage; the arrow slots afterwards
 * only move the check mark or rewrite the labels of existing buttons. The arrows take the current
 * page from the checked button's text, so the check mark, the labels and _curPage must agree after
 * each step. A page change is announced through SigClickPageBtn, and a new page size through
 * SigSelectPrePageCount.
 */
#include "dialog/customUI/btnpagelistwidget.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/cbanwheelcombobox.h"
#include "ui/cimagebutton.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

} // namespace

BtnPageListWidget::BtnPageListWidget(QWidget* parent, bool showPrePageBox)
    : QWidget(parent)
{
    // The buttons have a layout of their own, so that UpdatePageBtns can empty it without touching
    // the page-size box.
    _pHLayout = new QHBoxLayout;
    _pHLayout->setContentsMargins(0, 0, 0, 0);
    _pHLayout->setSpacing(8);
    _pHLayout->setAlignment(Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addStretch();
    layout->addLayout(_pHLayout, 132);
    if (showPrePageBox) {
        _pageComboBox = new CBanWheelComboBox(this);
        _pageComboBox->setComboboxObjectName(QStringLiteral("btnListComboBox"));
        _pageComboBox->SetShowDirectionUp(true);
        for (int count : {20, 30, 50}) {
            _pageComboBox->addItem(QStringLiteral("%1 /").arg(count), count);
        }
        // 65 px or what the style needs around the widest item in this font.
        _pageComboBox->setFixedSize(qMax(65, _pageComboBox->sizeHint().width()), 30);
        // Connected after the items are added; otherwise the first addItem, which moves the index
        // from -1 to 0, would already run this.
        connect(_pageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
            const int count = _pageComboBox->itemData(index, Qt::UserRole).toInt();
            UpdatePageBtns(_totalCount, count);
            emit SigSelectPrePageCount(count);
        });
        layout->addWidget(_pageComboBox);
    }
    layout->addStretch();
}

void BtnPageListWidget::setMinCountPrePage(int minCount)
{
    // With a floor of 1, a page size that passes the test in UpdatePageBtns cannot be 0 when it is
    // used as divisor.
    _minCountPrePage = qMax(1, minCount);
}

QPushButton* BtnPageListWidget::createPageButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("pageBtn"));
    button->setCheckable(true);
    button->setFixedSize(30, 30);
    button->setIconSize(QSize(30, 30));
    connect(button, &QPushButton::clicked, this, &BtnPageListWidget::OnClickPageBtn);
    return button;
}

void BtnPageListWidget::UpdatePageBtns(int totalCount, int countPrePage)
{
    // A page size below the minimum leaves the present row and totals untouched.
    if (countPrePage < _minCountPrePage) {
        return;
    }
    // takeAt hands over the layout item but deletes nothing, so widget and item are both deleted
    // here. The lists and arrow pointers are cleared next because they still point at the deleted
    // buttons.
    while (QLayoutItem* item = _pHLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _btnList.clear();
    _preBtn = nullptr;
    _nextBtn = nullptr;
    if (totalCount <= 0) {
        if (_pageComboBox) {
            _pageComboBox->hide();
        }
        return;
    }
    if (_pageComboBox) {
        _pageComboBox->show();
    }
    _totalCount = totalCount;
    _prePageCount = countPrePage;

    auto* pre = new CImageButton(this);
    pre->setMargin(0);
    pre->SetPreNextStyle();
    pre->setFixedHeight(30);
    pre->setPathAndText(QStringLiteral(":/res/res/image/signal/prePage_matrix.svg"), QString());
    connect(pre, &QPushButton::clicked, this, &BtnPageListWidget::OnClickPrePage);
    auto* next = new CImageButton(this);
    next->setMargin(0);
    next->SetPreNextStyle();
    next->setFixedHeight(30);
    next->setPathAndText(QStringLiteral(":/res/res/image/signal/nextPage_matrix.svg"), QString());
    connect(next, &QPushButton::clicked, this, &BtnPageListWidget::OnClickNextPage);
    _preBtn = pre;
    _nextBtn = next;

    // Rounds up: 41 items at 20 a page give 60 / 20 = 3 pages, 40 items give 59 / 20 = 2.
    _pageCount = qMax(1, (totalCount + countPrePage - 1) / countPrePage);
    if (_pageCount < _curPage) {
        _curPage = 1;
    }

    // The numbered buttons are laid around the current page, so that the
    // checked button always shows it: pages 1-5 and the last, or a run of
    // five from the current page and the last, or the last seven.
    QStringList labels;
    int checked = 0;
    // With 20 pages and seven buttons, page 3 gives 1 2 [3] 4 5 ... 20, page 8 gives [8] 9 10 11
    // 12 ... 20, and page 18 gives 14 15 16 17 [18] 19 20.
    if (_pageCount <= BTN_COUNT) {
        for (int page = 1; page <= _pageCount; ++page) {
            labels << QString::number(page);
        }
        checked = _curPage - 1;
    } else if (_curPage <= BTN_COUNT - 2) {
        for (int page = 1; page <= BTN_COUNT - 2; ++page) {
            labels << QString::number(page);
        }
        labels << kEllipsis << QString::number(_pageCount);
        checked = _curPage - 1;
    } else if (_pageCount - _curPage >= BTN_COUNT) {
        for (int page = _curPage; page < _curPage + BTN_COUNT - 2; ++page) {
            labels << QString::number(page);
        }
        labels << kEllipsis << QString::number(_pageCount);
        checked = 0;
    } else {
        const int first = _pageCount - BTN_COUNT + 1;
        for (int page = first; page <= _pageCount; ++page) {
            labels << QString::number(page);
        }
        checked = _curPage - first;
    }

    _pHLayout->addWidget(pre);
    for (const QString& label : qAsConst(labels)) {
        QPushButton* button = createPageButton(label);
        _btnList << button;
        _pHLayout->addWidget(button);
    }
    _pHLayout->addWidget(next);
    _btnList.at(qBound(0, checked, _btnList.size() - 1))->setChecked(true);
}

int BtnPageListWidget::buttonNumber(const QPushButton* button)
{
    // The ellipsis is not a number, so toInt gives 0 for it, as for a null button.
    return button ? button->text().toInt() : 0;
}

int BtnPageListWidget::checkedIndex() const
{
    for (int i = 0; i < _btnList.size(); ++i) {
        if (_btnList.at(i)->isChecked()) {
            return i;
        }
    }
    return -1;
}

void BtnPageListWidget::checkOnly(int index)
{
    for (int i = 0; i < _btnList.size(); ++i) {
        // setChecked does not emit clicked, so this cannot re-enter OnClickPageBtn.
        _btnList.at(i)->setChecked(i == index);
    }
}

void BtnPageListWidget::OnClickPageBtn()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button) {
        return;
    }
    // A checkable button toggles before clicked is emitted, so unchecked here means it was checked
    // until now.
    if (!button->isChecked()) {
        // The current page was clicked again.
        button->setChecked(true);
        return;
    }
    if (button->text() == kEllipsis) {
        // Undoes the toggle; the current page's button has kept its own check mark, as the buttons
        // are not exclusive.
        button->setChecked(false);
        return;
    }
    // The labels stay as they are: clicking 20 in 1 2 3 4 5 ... 20 only moves the check mark, a
    // state OnClickPrePage has to handle.
    checkOnly(_btnList.indexOf(button));
    _curPage = buttonNumber(button);
    emit SigClickPageBtn(_curPage);
}

void BtnPageListWidget::OnClickPrePage()
{
    if (_btnList.isEmpty()) {
        return;
    }
    const int index = checkedIndex();
    const int cur = index >= 0 ? buttonNumber(_btnList.at(index)) : 1;
    const int first = buttonNumber(_btnList.first());
    const int pages = _pageCount;
    const int n = BTN_COUNT;
    if (cur <= 1) {
        return;
    }
    _curPage = cur - 1;
    emit SigClickPageBtn(_curPage);
    // From the last page the row turns into the closing run: 1 2 3 4 5 ... [20] becomes 14 15 16
    // 17 18 [19] 20.
    if (cur == pages && pages > n) {
        checkOnly(_btnList.size() - 2);
        for (int i = 0; i < n - 1; ++i) {
            _btnList.at(i)->setText(QString::number(pages - 6 + i));
        }
    } else if (first == 1 || (pages - first < n && cur != first)) {
        // The previous page already has a button to the left, either in the opening run or inside
        // the closing one.
        checkOnly(index - 1);
    } else {
        // The numbers shift down while the check mark stays on its button, which then shows the
        // page before: [14] 15 16 17 18 19 20 becomes [13] 14 15 16 17 ... 20.
        for (int i = 0; i < n - 2; ++i) {
            _btnList.at(i)->setText(QString::number(first - 1 + i));
        }
        _btnList.at(_btnList.size() - 2)->setText(kEllipsis);
    }
}

void BtnPageListWidget::OnClickNextPage()
{
    if (_btnList.isEmpty()) {
        return;
    }
    const int pages = _pageCount;
    const int index = checkedIndex();
    // With no button checked, the last page is assumed and the click does nothing; OnClickPrePage
    // assumes page 1 to the same end.
    const int cur = index >= 0 ? buttonNumber(_btnList.at(index)) : pages;
    const int first = buttonNumber(_btnList.first());
    const int n = BTN_COUNT;
    if (cur >= pages) {
        return;
    }
    _curPage = cur + 1;
    emit SigClickPageBtn(_curPage);
    // The row already runs to the last page without a gap, so the check mark can move right.
    if (pages - first < n) {
        checkOnly(index + 1);
    } else {
        // Otherwise the numbers shift up under a fixed check mark: 1 2 3 4 [5] ... 20 becomes 2 3
        // 4 5 [6] ... 20.
        for (int i = 0; i < n - 2; ++i) {
            _btnList.at(i)->setText(QString::number(first + 1 + i));
        }
        // The gap closes when the shifted row reaches the end: from 13 14 15 16 17 ... 20 the
        // ellipsis becomes 19, giving 14 to 20.
        if (pages - first == n) {
            _btnList.at(_btnList.size() - 2)->setText(QString::number(pages - 1));
        }
    }
}

QString BtnPageListWidget::buttonsText() const
{
    QStringList parts;
    for (const QPushButton* button : _btnList) {
        // Brackets mark the checked button, as in "1 [2] 3".
        parts << (button->isChecked() ? QStringLiteral("[%1]").arg(button->text()) : button->text());
    }
    return parts.join(QLatin1Char(' '));
}
