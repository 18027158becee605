/*
 * Forwards the shell's calls to whichever functions were bound for a page, and skips the unbound
 * ones. The bound functions arrive together in the constructor, except the re-read, push and
 * item-name functions, which have setters of their own and can be replaced later.
 */
#include "cshellpage.h"

#include <QWidget>

#include <utility>

CShellPage::CShellPage(QWidget* widget, Calls calls)
    : QObject(widget)
    , m_widget(widget)
    , m_calls(std::move(calls))
{
}

QWidget* CShellPage::widget() const
{
    return m_widget.data();
}

void CShellPage::enter()
{
    // Calling an empty std::function throws, so each forwarder tests its slot first.
    if (m_calls.enter) {
        m_calls.enter();
    }
}

void CShellPage::setEnableCtl(bool enable)
{
    if (m_calls.setEnableCtl) {
        m_calls.setEnableCtl(enable);
    }
}

void CShellPage::SetModuleRights()
{
    if (m_calls.setModuleRights) {
        m_calls.setModuleRights();
    }
}

void CShellPage::syncCmdReceive()
{
    if (m_calls.syncCmdReceive) {
        m_calls.syncCmdReceive();
    }
}

void CShellPage::scrnSyncDlg()
{
    if (m_calls.scrnSyncDlg) {
        m_calls.scrnSyncDlg();
    }
}

void CShellPage::setReadAgain(std::function<void()> readAgain)
{
    m_readAgain = std::move(readAgain);
}

bool CShellPage::readAgain()
{
    // A function set here replaces syncCmdReceive; the two do not both run. The result tells the
    // caller, such as CSystemSetWidget::linkRenewed, whether it must enter the page itself.
    if (m_readAgain) {
        m_readAgain();
        return true;
    }
    if (m_calls.syncCmdReceive) {
        m_calls.syncCmdReceive();
        return true;
    }
    return false;
}

void CShellPage::setReadPushed(std::function<void()> readPushed)
{
    m_readPushed = std::move(readPushed);
}

void CShellPage::readPushed()
{
    if (m_readPushed) {
        m_readPushed();
    }
}

QString CShellPage::nameOfItem(int requestCode, qint64 scrnID, const QJsonObject& asked) const
{
    return m_nameOfItem ? m_nameOfItem(requestCode, scrnID, asked) : QString();
}

void CShellPage::setNameOfItem(NameOfItem nameOfItem)
{
    m_nameOfItem = std::move(nameOfItem);
}
