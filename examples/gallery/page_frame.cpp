// Sections: the dialog frame and the colour wells.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/customUI/ccustomdialog.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorwellarray.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolspinbox.h"
#include "gallery.h"

namespace {
// A plain frame with one line of content, as a page dialog would build it.
class SampleFrameDialog : public CCustomDialog
{
public:
    // The base constructor gets a null parent and the type. m_pTitle and m_pCustomWidget must
    // exist once it returns, because this body uses both without a null check.
    SampleFrameDialog(EDialogType type, const QString& title)
        : CCustomDialog(nullptr, type)
    {
        // An empty title leaves the base's own title for that type in place. The page passes a
        // text for e_null alone.
        if (!title.isEmpty()) {
            m_pTitle->setText(title);
        }
        // Giving the layout its parent here installs it on m_pCustomWidget, so that widget must
        // not have a layout already.
        auto* layout = new QVBoxLayout(m_pCustomWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QStringLiteral("Content area of the frame. Subclasses fill it."), m_pCustomWidget);
        text->setStyleSheet(QStringLiteral("color: rgb(196, 196, 196);"));
        layout->addWidget(text);
        setFixedWidth(480);
        SetTipsText(QStringLiteral("A tips line"));
        SetTipsVisible(true);
    }
    // The sample has no settings to store, so both hooks do nothing.
    void onOK() override {}
    void onCancel() override {}
};

QWidget* buildFramePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CCustomDialog: press to open (Escape does not close it)")));
    auto* row = new QHBoxLayout;
    const QList<QPair<EDialogType, QString>> types = {
        {e_null, QStringLiteral("Untyped")}, {e_tip, QStringLiteral("Tip")}, {e_suc, QStringLiteral("Success")},
        {e_erro, QStringLiteral("Error")},   {e_inquiry, QStringLiteral("Inquiry")}, {e_warning, QStringLiteral("Warning")}};
    for (const auto& type : types) {
        auto* button = new QPushButton(type.second, page);
        // The type is captured by copy because the lambda runs long after the loop variable is
        // gone. With the page as context, the connection ends when the page is destroyed.
        QObject::connect(button, &QPushButton::clicked, page, [type] {
            // The dialog lives on the stack: exec() blocks until it closes, and each click starts
            // with a fresh one.
            SampleFrameDialog dialog(type.first, type.first == e_null ? QStringLiteral("Untyped dialog") : QString());
            dialog.exec();
        });
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QList<QWidget*> frameShots()
{
    // These dialogs have no parent, so the caller takes over their ownership with the list.
    return {new SampleFrameDialog(e_null, QStringLiteral("Untyped dialog")), new SampleFrameDialog(e_inquiry, QString())};
}

// Static storage keeps the pointer given to CColorWellArray valid for the whole run. The size must
// match the 2 rows and 11 columns passed there.
QRgb g_wellColours[2 * 11];

QWidget* buildWellsPage()
{
    for (int i = 0; i < 22; ++i) {
        // The modulo keeps the hue within 0 to 359: cell 10 gets 330, and cell 11 gets 363 % 360 =
        // 3. The 22 hues all differ.
        g_wellColours[i] = QColor::fromHsv((i * 33) % 360, 200, 230).rgb();
    }
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CColorWellArray: 2 rows x 11 columns, 16-px cells, 8-px gaps")));
    auto* wells = new CColorWellArray(page, 2, 11, g_wellColours);
    // The size fits the grid exactly: 11 * 16 + 10 * 8 = 256 wide and 2 * 16 + 8 = 40 high.
    wells->setFixedSize(256, 40);
    layout->addWidget(wells);
    auto* selection = new QLabel(QStringLiteral("Click a cell"), page);
    QObject::connect(wells, &CWellArray::selected, selection, [selection](int row, int col) {
        selection->setText(QStringLiteral("Selected row %1, column %2").arg(row).arg(col));
    });
    layout->addWidget(selection);
    layout->addWidget(Gallery::caption(QStringLiteral("CColSpinBox (0 to 255)")));
    auto* spin = new CColSpinBox(page);
    spin->setValue(128);
    spin->setFixedWidth(80);
    layout->addWidget(spin);
    layout->addStretch();
    return page;
}

// Registration happens as a side effect of initialising this constant, before main() uses the
// gallery. The second call runs only if the first returns true.
const bool registered = Gallery::addSection({10, QStringLiteral("Dialog frame"), &buildFramePage, &frameShots})
    && Gallery::addSection({900, QStringLiteral("Colour wells"), &buildWellsPage, nullptr});
} // namespace
