#include "dialog/customUI/claterefusaltip.h"

#include "crequesttable.h"
#include "dialog/customUI/toastdialog.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A request left to a dialog, with what the toast says of its answer once
// the dialog is closed.
struct LeftToDialog
{
    quint64 serial = 0;
    QPointer<QWidget> dialog;
    QString doneText;
    QString unsureText;
};

// At most one per save left unanswered in a dialog, so a few at a time: a
// request whose answer never comes (given up with its connection) is not
// kept past the most recent ones.
constexpr size_t kLeftKept = 16;

std::vector<LeftToDialog>& leftToDialogs()
{
    static std::vector<LeftToDialog> left;
    return left;
}

// Takes the request out: what was left of it (none when it was not left to
// a dialog), and whether its dialog is shown and tells it. A dialog closed
// (or gone) leaves the telling to the toast.
std::optional<LeftToDialog> takeLeft(quint64 serial, bool& shown)
{
    shown = false;
    if (serial == 0)
        return std::nullopt;
    auto& left = leftToDialogs();
    const auto it = std::find_if(left.begin(), left.end(),
                                 [serial](const LeftToDialog& entry) { return entry.serial == serial; });
    if (it == left.end())
        return std::nullopt;
    LeftToDialog taken = *it;
    left.erase(it);
    shown = taken.dialog && taken.dialog->isVisible();
    return taken;
}

} // namespace

QString CLateRefusalTip::textFor(int requestCode)
{
    // The texts are the request table's, translated in this class's context.
    const char* text = CRequestTable::lateRefusalText(requestCode);
    return text ? tr(text) : QString();
}

void CLateRefusalTip::show(int requestCode, quint64 serial)
{
    bool shown = false;
    (void)takeLeft(serial, shown);
    if (shown || CRequestTable::isTold(requestCode))
        return;
    const QString text = textFor(requestCode);
    if (!text.isEmpty())
        ToastDialog::popUp(text, e_erro);
}

void CLateRefusalTip::showAnswered(quint64 serial, bool unreadable)
{
    bool shown = false;
    const std::optional<LeftToDialog> left = takeLeft(serial, shown);
    if (!left || shown)
        return;
    if (unreadable)
        ToastDialog::popUp(left->unsureText, e_tip);
    else
        ToastDialog::popUp(left->doneText, e_suc);
}

void CLateRefusalTip::leaveTo(quint64 serial, QWidget* dialog, const QString& doneText, const QString& unsureText)
{
    if (serial == 0 || !dialog)
        return;
    auto& left = leftToDialogs();
    left.push_back(LeftToDialog{serial, dialog, doneText, unsureText});
    if (left.size() > kLeftKept)
        left.erase(left.begin());
}
