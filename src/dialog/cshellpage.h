#pragma once
// What the shell needs of one module page or settings tab: the widget and the
// five calls the shell makes on it, plus the one request a page makes of the
// shell (open the screen-group settings). Pages keep their own classes and
// bases; the factory that registers a page (cpageregistry.cpp) binds its
// methods to these calls. A call the page does not bind does nothing, so an
// empty slot and a half-built page both accept every call.

#include <QObject>
#include <QPointer>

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

signals:
    // The page asks for the settings module at its screen-group tab.
    void sigGotoSpliceSet();

private:
    QPointer<QWidget> m_widget;
    Calls m_calls;
};
