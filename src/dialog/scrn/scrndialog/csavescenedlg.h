#pragma once
// Asks for the name of a new preset of the current screen group, proposing
// the base word followed by the first free three-digit counter. Sends
// nothing: the caller reads the id, name and flags after acceptance. The
// keep-OSD and keep-picture flags are never offered and always false. Enter
// in the name field does what OK does.

#include <QStringList>

#include "dialog/customUI/ccustomdialog.h"

class LineEdit;

class CSaveSceneDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit CSaveSceneDlg(QWidget* parent = nullptr);

    void setNameList(QStringList names);
    void setDefaultName(QString base);
    void setCurSceneName(QString name);
    void GetSceneParamData(QString& name, bool& isSaveOsd, bool& isSavePic) const;
    int64_t GetSceneID() const;

    LineEdit* nameEdit() const { return m_pSceneNameEdit; }

    void onOK() override;
    void onCancel() override;

private slots:
    void onEditChanged(QString text);

private:
    LineEdit* m_pSceneNameEdit = nullptr;
    QStringList m_nameList;
    QString m_curText;
    QString m_defaultName;
};
