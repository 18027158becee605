#pragma once
// The program's modal message box on the dialog frame: type icon, title, one
// message and one button. Tip and success boxes close themselves after three
// seconds, counting down on the button. A second form lists the failed rows
// of a camera import.

#include <vector>

#include "cprotocoldata.h"
#include "dialog/customUI/ccustomdialog.h"

class QTimer;

class CMessageDialog : public CCustomDialog
{
    Q_OBJECT
public:
    CMessageDialog(QString content, QWidget* parent = nullptr, EDialogType type = e_tip);
    CMessageDialog(const std::vector<importInfo>& results, QWidget* parent = nullptr);
    // Shows text in a modal box and returns when it closes.
    static void showModal(const QString& content, EDialogType type, QWidget* parent = nullptr);

    void SetTitle(QString title);
    // Length of one countdown step (1000 ms); tests shorten it.
    void setTickIntervalMs(int intervalMs);

    void onOK() override;
    void onCancel() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void timeoutAction();

private:
    bool countsDown() const;
    void showCountdown();

    int _countdown = 3;
    QTimer* m_pHiddenTimer = nullptr;
    EDialogType m_type = e_tip;
};
