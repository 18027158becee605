#pragma once
// The login dialog as start-up needs it: frameless, remembered accounts in a
// box. The application shell gives it its login flow; until then closing it
// is the only way out (result 0).

#include <QDialog>

class QComboBox;

class CLoginDlg : public QDialog
{
    Q_OBJECT
public:
    CLoginDlg();

    // Fills the account box from the remembered accounts, most recent first.
    void InitData();

private:
    QComboBox* m_pUserName = nullptr;
};
