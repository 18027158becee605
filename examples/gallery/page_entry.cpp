// Sections: the IP address editor, the 200-byte text editor and the combo
// box that fits its text.
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialog/customUI/ipaddressedit.h"
#include "dialog/customUI/textedit.h"
#include "dialog/systemsetting/rightmanage/autofittextcombobox.h"
#include "gallery.h"

namespace {

// Shows three kinds of entry fields, each under its caption, with sample values already filled in.
QWidget* buildEntryPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("IPAddressEdit: digits move on by themselves, '.' jumps, values clamp")));
    auto* ip = new IPAddressEdit(page);
    ip->SetFixedSize(200, 28);
    ip->SetText(QStringLiteral("192.168.1.20"));
    // Read back after SetText(), so the label shows the address from the start; later changes
    // arrive through the signal.
    auto* ipText = new QLabel(ip->GetText(), page);
    QObject::connect(ip, &IPAddressEdit::SigEditFinished, ipText, &QLabel::setText);
    auto* ipRow = new QHBoxLayout;
    ipRow->addWidget(ip);
    ipRow->addWidget(ipText);
    auto* readOnly = new IPAddressEdit(page);
    readOnly->SetFixedSize(200, 28);
    readOnly->SetText(QStringLiteral("10.0.0.1"));
    // Given its address first and then disabled, which shows the look of a field that cannot be
    // edited.
    readOnly->setEnabled(false);
    ipRow->addWidget(readOnly);
    ipRow->addStretch();
    layout->addLayout(ipRow);

    layout->addWidget(Gallery::caption(QStringLiteral("TextEdit: counts bytes up to 200")));
    auto* text = new TextEdit(page);
    text->setFixedSize(360, 120);
    // 27 of the 200 bytes, which leaves room to try the limit.
    text->setCurText(QStringLiteral("Welcome to the control room"));
    layout->addWidget(text);

    layout->addWidget(Gallery::caption(QStringLiteral("AutofitTextComboBox: width follows the text, badge colour the role")));
    auto* row = new QHBoxLayout;
    const QList<QPair<QString, int>> roles = {{QStringLiteral("Administrator"), 1},
                                              {QStringLiteral("Operator"), 2},
                                              {QStringLiteral("Guest"), 3}};
    // Makes one box per role, each offering the three roles with a different one selected, so the
    // widths and badge colours stand side by side. In the second pass, selected is 1 and the box
    // shows "Operator".
    for (int selected = 0; selected < roles.size(); ++selected) {
        auto* combo = new AutofitTextComboBox(page);
        combo->SetViewHeight(24);
        for (const auto& role : roles) {
            // The number goes along as the item's user data, apart from the visible text.
            combo->addItem(role.first, role.second);
        }
        combo->setCurrentIndex(selected);
        row->addWidget(combo);
    }
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// With order 500 it follows the sections numbered 20 to 100 and comes just before the command list
// at 510.
const bool registered = Gallery::addSection({500, QStringLiteral("Address and text entry"), &buildEntryPage, nullptr});
} // namespace
