#pragma once
// List of device-node rows painted as a table; tells the page when its
// vertical scroll bar appears or goes, so the header can keep its columns.

#include <QListView>

class CNodeTableDelegate;

class CNodeTableView : public QListView
{
    Q_OBJECT
public:
    explicit CNodeTableView(QWidget* parent = nullptr);

    void setCurGroupId(qint64 deviceID);
    void setLayoutParam(int margin, int space, int numWidth, int stateWidth);
    CNodeTableDelegate* tableDelegate() const { return m_pListDelegate; }

signals:
    void sigShowScrollBar(bool bShowScrollBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CNodeTableDelegate* m_pListDelegate = nullptr;
};
