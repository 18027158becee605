#pragma once
// What the shell needs of one module page or settings tab: the widget and the
// five calls the shell makes on it (and two more, readAgain and readPushed, set
// apart), plus
// the one request a page makes of the shell (open the screen-group settings). Pages keep their own classes and
// bases; the factory that registers a page (cpageregistry.cpp) binds its
// methods to these calls. A call the page does not bind does nothing, so an
// empty slot and a half-built page both accept every call.

#include <QObject>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

class CShellPage : public QObject
{
    Q_OBJECT
public:
    struct Calls
    {
        std::function<void()> enter;            // the page became current: fetch fresh data
        std::function<void(bool)> setEnableCtl; // editing allowed (right 0) or not
        std::function<void()> setModuleRights;  // the page applies the user's rights itself
        std::function<void()> syncCmdReceive;   // another client changed this page's data
        std::function<void()> scrnSyncDlg;      // the screen-group list was re-read after a push
    };

    // The adapter becomes a child of widget and dies with it.
    CShellPage(QWidget* widget, Calls calls);

    QWidget* widget() const;

    void enter();
    void setEnableCtl(bool enable);
    void SetModuleRights();
    void syncCmdReceive();
    void scrnSyncDlg();
    // The link was made anew: the page reads again, in place, what it shows
    // (the call set here; unset: its syncCmdReceive, which re-reads as after
    // a change). False when it has neither (the shell then enters it again).
    bool readAgain();
    void setReadAgain(std::function<void()> readAgain);
    // Another client changed the list of walls or a wall's windows (a
    // push): the page reads at once what it shows of them, beside the list
    // the shell reads, so that the change shows with the first answer
    // (the call set here; unset: nothing).
    void readPushed();
    void setReadPushed(std::function<void()> readPushed);
    // The name of the item (a preset, a loop) that a command of this page
    // named, from its body `asked`, for the operator's notice that it was
    // not sent; empty when the page does not know it (unset: always).
    QString nameOfItem(int requestCode, qint64 scrnID, const QJsonObject& asked) const;
    using NameOfItem = std::function<QString(int requestCode, qint64 scrnID, const QJsonObject& asked)>;
    void setNameOfItem(NameOfItem nameOfItem);

signals:
    // The page asks for the settings module at its screen-group tab.
    void sigGotoSpliceSet();

private:
    QPointer<QWidget> m_widget;
    Calls m_calls;
    std::function<void()> m_readAgain;
    std::function<void()> m_readPushed;
    NameOfItem m_nameOfItem;
};
