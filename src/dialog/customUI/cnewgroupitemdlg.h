#pragma once
// Asks for the name of a new item (proposing base + the first free
// three-digit counter) or a new name for an existing one. A name in use is
// refused; renaming without a change counts as Cancel.

#include <QStringList>

#include "dialog/customUI/ccustomdialog.h"

class LineEdit;

class CNewGroupItemDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CNewGroupItemDlg(QString title, QString subTitle, QWidget* parent = nullptr);

    void setNameList(QStringList names) { m_nameList = names; }
    void setDefaultName(QString base);
    void setCurName(QString name);
    QString getNewName() const;
    LineEdit* lineEdit() const { return m_pLineEdit; }

    void onOK() override;
    void onCancel() override;

private slots:
    void onEditChanged(QString text);

private:
    LineEdit* m_pLineEdit = nullptr;
    QStringList m_nameList;
    QString m_curText;
    QString m_defaultName;
    bool _isRename = false;
};
