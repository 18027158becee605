// Section: the screen-group settings' small dialogs (wall type, blank-out
// value) and the output timing check.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialog/systemsetting/scrnmanage/cscrntypedlg.h"
#include "dialog/systemsetting/scrnmanage/setblankoutparamdlg.h"
#include "dialog/systemsetting/scrnmanage/vosynccal.h"
#include "gallery.h"

namespace {

// Returns the button so that the caller can connect it in the same expression.
QPushButton* addButton(QHBoxLayout* row, QWidget* page, const QString& text)
{
    auto* button = new QPushButton(text, page);
    button->setFixedSize(160, 28);
    row->addWidget(button);
    return button;
}

// Another gallery page defines functions with the same names; the unnamed namespace keeps the two
// sets apart at link time.
QWidget* buildWallDialogsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CScrnTypeDlg and SetBlankoutParamDlg")));
    auto* row = new QHBoxLayout;
    auto* result = new QLabel(page);
    QObject::connect(addButton(row, page, QStringLiteral("New screen group")), &QPushButton::clicked, page, [result] {
        // The dialog lives on the stack, so its choice must be read before the lambda returns.
        // Cancelling leaves the previous text in the label.
        CScrnTypeDlg dialog(nullptr);
        dialog.setFixedSize(480, 234);
        if (dialog.exec() == 1) {
            // Type 0 is the LED wall, and any other value is shown as an LCD splice.
            result->setText(dialog.getSelectType() == 0 ? QStringLiteral("LED wall") : QStringLiteral("LCD splice"));
        }
    });
    QObject::connect(addButton(row, page, QStringLiteral("Blank-out value")), &QPushButton::clicked, page, [result] {
        SetBlankoutParamDlg dialog(nullptr);
        if (dialog.exec() == 1) {
            result->setText(QStringLiteral("Blank-out %1").arg(dialog.GetParamValue()));
        }
    });
    row->addWidget(result);
    row->addStretch();
    layout->addLayout(row);

    layout->addWidget(Gallery::caption(QStringLiteral("GetVoTimingIsOver: channel size and frame rate")));
    auto* timingRow = new QHBoxLayout;
    auto* width = new QSpinBox(page);
    auto* height = new QSpinBox(page);
    auto* rate = new QSpinBox(page);
    // The ranges have to be set before the values: a new QSpinBox ends at 99 and would cut 1280
    // down to that. Width and height start at 1, while the rate may be 0.
    width->setRange(1, 40960);
    height->setRange(1, 40960);
    rate->setRange(0, 60);
    width->setValue(1280);
    height->setValue(720);
    rate->setValue(24);
    auto* verdict = new QLabel(page);
    // The lambda holds copies of the pointers, so it stays usable after this function returns.
    // Both the verdict and the clock figure are computed from the same three values.
    auto update = [width, height, rate, verdict] {
        const bool tooSlow = GetVoTimingIsOver(width->value(), height->value(), float(rate->value()));
        verdict->setText(QStringLiteral("%1 kHz: %2")
                             .arg(VoTimingClockKHz(width->value(), height->value(), float(rate->value())))
                             .arg(tooSlow ? QStringLiteral("too slow for an output node") : QStringLiteral("fits")));
    };
    for (QSpinBox* box : {width, height, rate}) {
        // QOverload picks the int version, as Qt 5 also has a valueChanged signal that carries
        // text.
        QObject::connect(box, QOverload<int>::of(&QSpinBox::valueChanged), page, update);
        timingRow->addWidget(box);
    }
    timingRow->addWidget(verdict);
    timingRow->addStretch();
    // The starting values were set before the connections existed, so no signal has filled the
    // label yet.
    update();
    layout->addLayout(timingRow);
    layout->addStretch();
    return page;
}

// The type dialog gets the same fixed size as when it is opened from its button, so the picture
// matches the live dialog.
QList<QWidget*> wallDialogShots()
{
    auto* type = new CScrnTypeDlg(nullptr);
    type->setFixedSize(480, 234);
    return {type, new SetBlankoutParamDlg(nullptr)};
}

const bool registered = Gallery::addSection({600, QStringLiteral("Screen-group dialogs"), &buildWallDialogsPage, &wallDialogShots});
} // namespace
