#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class CBanWheelComboBox;

// Paging bar under the paged lists: previous arrow, up to seven numbered
// page buttons ("..." standing for hidden pages), next arrow and, when
// asked for, a rows-per-page box (20, 30, 50). Pages are counted from 1.
class BtnPageListWidget : public QWidget
{
    Q_OBJECT
public:
    static const int kDefaultMinCountPrePage = 6;

    BtnPageListWidget(QWidget* parent = nullptr, bool showPrePageBox = false);

    int GetCurPage() const { return _curPage; }
    int pageCount() const { return _pageCount; }
    // Page sizes below this are ignored by UpdatePageBtns (6 unless a list
    // with very few rows per page lowers it; at least 1).
    void setMinCountPrePage(int minCount);
    CBanWheelComboBox* prePageBox() const { return _pageComboBox; }
    // Texts of the numbered buttons in order, the checked one in brackets.
    QString buttonsText() const;
    QList<QPushButton*> pageButtons() const { return _btnList; }
    QPushButton* preButton() const { return _preBtn; }
    QPushButton* nextButton() const { return _nextBtn; }

signals:
    void SigClickPageBtn(int index);
    void SigSelectPrePageCount(int count);

public slots:
    void UpdatePageBtns(int totalCount, int countPrePage);

private slots:
    void OnClickPageBtn();
    void OnClickPrePage();
    void OnClickNextPage();

private:
    QPushButton* createPageButton(const QString& text);
    int checkedIndex() const;
    static int buttonNumber(const QPushButton* button);
    void checkOnly(int index);

    QList<QPushButton*> _btnList;
    QHBoxLayout* _pHLayout;
    int _curPage = 1;
    int _pageCount = 1;
    int _totalCount = 0;
    int _prePageCount = 6;
    const int BTN_COUNT = 7;
    CBanWheelComboBox* _pageComboBox = nullptr;
    int _minCountPrePage = kDefaultMinCountPrePage;
    QPushButton* _preBtn = nullptr;
    QPushButton* _nextBtn = nullptr;
};
