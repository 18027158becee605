#include "dialog/customUI/claterefusaltip.h"

#include "crequesttable.h"
#include "dialog/customUI/toastdialog.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The requests left to a dialog: at most one per save left unanswered in a
// dialog, so a few at a time. Taken out when the refusal comes, or once the
// dialog is gone (a success or a give-up never reaches show()).
std::vector<std::pair<quint64, QPointer<QWidget>>>& leftToDialogs()
{
    static std::vector<std::pair<quint64, QPointer<QWidget>>> left;
    return left;
}

// Takes the request out; true when its dialog is shown and tells it.
bool takeLeftToShownDialog(quint64 serial)
{
    auto& left = leftToDialogs();
    const bool shown = serial != 0 && std::any_of(left.begin(), left.end(), [serial](const auto& entry) {
        return entry.first == serial && entry.second && entry.second->isVisible();
    });
    left.erase(std::remove_if(left.begin(), left.end(),
                              [serial](const auto& entry) { return !entry.second || entry.first == serial; }),
               left.end());
    return shown;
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
    if (takeLeftToShownDialog(serial) || CRequestTable::isTold(requestCode))
        return;
    const QString text = textFor(requestCode);
    if (!text.isEmpty())
        ToastDialog::popUp(text, e_erro);
}

void CLateRefusalTip::leaveTo(quint64 serial, QWidget* dialog)
{
    if (serial == 0 || !dialog)
        return;
    auto& left = leftToDialogs();
    left.erase(std::remove_if(left.begin(), left.end(), [](const auto& entry) { return !entry.second; }), left.end());
    left.emplace_back(serial, dialog);
}
