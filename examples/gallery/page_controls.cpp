// Sections: buttons, labels, edits, combo boxes.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QVBoxLayout>

#include "gallery.h"
#include "ui/bubblelabel.h"
#include "ui/cautofittextbutton.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/cborderbutton.h"
#include "ui/ccolorbutton.h"
#include "ui/ceyepasswordedit.h"
#include "ui/cfontcolorbutton.h"
#include "ui/cfontsizecombox.h"
#include "ui/cfontstylecombox.h"
#include "ui/cfoldopenbutton.h"
#include "ui/chorispacewidget.h"
#include "ui/cimagebutton.h"
#include "ui/clineedit.h"
#include "ui/cmainbutton.h"
#include "ui/cresearchedit.h"
#include "ui/ctabbutton.h"
#include "ui/ctoolbutton.h"
#include "ui/cvertspacewidget.h"
#include "ui/gradienttextlabel.h"
#include "ui/imagelabel.h"
#include "ui/lineedit.h"
#include "ui/multiiconwidget.h"
#include "ui/scrolltext.h"

namespace {
// Starts a new block on a page: a caption, then an empty row under it, which is returned for the
// caller to fill. The layout takes ownership of the row. Callers close each row with addStretch(),
// which keeps the widgets at the left instead of spreading them over the page width.
QHBoxLayout* addRow(QVBoxLayout* layout, const QString& title)
{
    layout->addWidget(Gallery::caption(title));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    layout->addLayout(row);
    return row;
}

// Fills the page from top to bottom, one addRow() block per button family. The variable row is
// pointed at a new layout for each block, so everything meant for a block must be added before the
// next addRow() call; the earlier rows stay with the page layout.
QWidget* buildButtonsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* row = addRow(layout, QStringLiteral("CToolButton: close, gray, image and delete styles; icon with text"));
    // Shared by the close, delete and disabled buttons, so what differs between those three is the
    // style and the enabled state, not the picture.
    const QString close = QStringLiteral(":/res/res/image/common/delete_little.svg");
    auto* closeButton = new CToolButton(page);
    closeButton->setFixedSize(28, 28);
    closeButton->setCloseStyle();
    closeButton->setIconPath(close);
    auto* gray = new CToolButton(page);
    gray->setFixedSize(28, 28);
    gray->setGrayStyle();
    gray->setIconPath(QStringLiteral(":/res/res/image/common/add_normal.svg"));
    auto* image = new CToolButton(page);
    image->setFixedSize(28, 28);
    image->setImageStyle();
    image->setIconPath(QStringLiteral(":/res/res/image/scale/zoom_in.svg"));
    auto* remove = new CToolButton(page);
    remove->setFixedSize(28, 28);
    remove->setDeleteStyle();
    remove->setIconPath(close);
    // Gets a fixed height but no fixed width, unlike the icon buttons of 28 by 28, because it also
    // has to hold a text.
    auto* text = new CToolButton(page);
    text->setFixedHeight(28);
    text->setGrayStyle();
    text->setBtnAutoTextPath(QStringLiteral("Add signal"), QStringLiteral(":/res/res/image/common/add_normal.svg"));
    auto* disabled = new CToolButton(page);
    disabled->setFixedSize(28, 28);
    disabled->setGrayStyle();
    disabled->setIconPath(close);
    disabled->setEnabled(false);
    // The casts make the braced list a list of QWidget pointers, so a button of another class can
    // join it if it is cast as well. The order here is the order on the page, left to right.
    for (QWidget* w : {static_cast<QWidget*>(closeButton), static_cast<QWidget*>(gray), static_cast<QWidget*>(image),
                       static_cast<QWidget*>(remove), static_cast<QWidget*>(text), static_cast<QWidget*>(disabled)}) {
        row->addWidget(w);
    }
    row->addStretch();

    row = addRow(layout, QStringLiteral("CImageButton: blue, previous/next and text styles"));
    auto* blue = new CImageButton(page);
    blue->setFixedHeight(28);
    // setMargin() can be chained: its result gives access to setSpace(). The other two buttons
    // have just an icon or just a text, so they set no space between the two.
    blue->setMargin(12)->setSpace(6);
    blue->SetBlueStyle();
    blue->setPathAndText(QStringLiteral(":/res/res/image/title/arrow.svg"), QStringLiteral("Screen group"));
    auto* pre = new CImageButton(page);
    pre->setFixedHeight(28);
    pre->setMargin(6);
    pre->SetPreNextStyle();
    // Icon without text; the third button is the opposite case, a text with an empty icon path.
    // Together with the first one, which has both, the row covers the three combinations.
    pre->setPathAndText(QStringLiteral(":/res/res/image/signal/prePage_matrix.svg"), QString());
    auto* plain = new CImageButton(page);
    plain->setFixedHeight(28);
    plain->setMargin(8);
    plain->SetTextStyle();
    plain->setPathAndText(QString(), QStringLiteral("More"));
    row->addWidget(blue);
    row->addWidget(pre);
    row->addWidget(plain);
    row->addStretch();

    row = addRow(layout, QStringLiteral("CMainButton: module buttons of the title bar"));
    auto* wall = new CMainButton(page);
    wall->setFixedSize(130, 48);
    wall->setBtnText(QStringLiteral("Video wall"));
    // Two pictures are handed over, the normal one first and the checked one second.
    wall->setIconPath(QStringLiteral(":/res/res/image/title/scrnBtn_normal.svg"),
                      QStringLiteral(":/res/res/image/title/scrnBtn_checked.svg"));
    // The pair starts with exactly one button checked, the state that the two connections below
    // carry on from.
    wall->setChecked(true);
    auto* matrix = new CMainButton(page);
    matrix->setFixedSize(130, 48);
    matrix->setBtnText(QStringLiteral("Video matrix"));
    matrix->setIconPath(QStringLiteral(":/res/res/image/title/matrixBtn_normal.svg"),
                        QStringLiteral(":/res/res/image/title/matrixBtn_checked.svg"));
    // The two buttons exclude each other by hand, without a QButtonGroup: a click on one unchecks
    // the other. setChecked() does not emit clicked, so the two connections cannot set each other
    // off. A third button would need a connection to and from each of the others.
    QObject::connect(wall, &QPushButton::clicked, matrix, [matrix] { matrix->setChecked(false); });
    QObject::connect(matrix, &QPushButton::clicked, wall, [wall] { wall->setChecked(false); });
    row->addWidget(wall);
    row->addWidget(matrix);
    row->addStretch();

    row = addRow(layout, QStringLiteral("CTabButton (three checked looks) and CAutoFitTextButton"));
    const QList<QPair<CTabButton::EBtnType, QString>> tabs = {{CTabButton::e_listTitle, QStringLiteral("Signals")},
                                                              {CTabButton::e_blackBack, QStringLiteral("Cameras")},
                                                              {CTabButton::e_blueBorder, QStringLiteral("Presets")}};
    // One button per type, each of them checked, because the types are compared here by their
    // checked look.
    for (const auto& tab : tabs) {
        auto* button = new CTabButton(page);
        button->setFixedHeight(32);
        button->setBtn14PxText(tab.second);
        button->setBtnType(tab.first);
        button->setChecked(true);
        row->addWidget(button);
    }
    // The two fitting buttons are set up alike except for the checked state and the text, 4
    // characters against 48, so the effect of the length can be seen side by side. Neither gets a
    // fixed width, which would defeat the fitting.
    auto* fitShort = new CAutoFitTextButton(page, true);
    fitShort->setFixedHeight(28);
    fitShort->setText(QStringLiteral("Hall"));
    fitShort->setChecked(true);
    auto* fitLong = new CAutoFitTextButton(page, true);
    fitLong->setFixedHeight(28);
    fitLong->setText(QStringLiteral("Control room main wall, north side, second floor"));
    row->addWidget(fitShort);
    row->addWidget(fitLong);
    row->addStretch();

    row = addRow(layout, QStringLiteral("CFoldOpenButton, CBorderButton, CFontColorButton, CColorButton"));
    auto* fold = new CFoldOpenButton(page);
    fold->setFixedSize(48, 16);
    row->addWidget(fold);
    // These icon paths stop at an underscore and name no complete file, in contrast to the .svg
    // paths given to the buttons above. CBorderButton therefore expects a prefix here.
    const QList<QPair<QString, QString>> borders = {{QStringLiteral(":/res/res/image/syssetting/add_"), QStringLiteral("Add")},
                                                    {QStringLiteral(":/res/res/image/syssetting/import_"), QStringLiteral("Import")},
                                                    {QStringLiteral(":/res/res/image/syssetting/export_"), QStringLiteral("Export")},
                                                    {QStringLiteral(":/res/res/image/syssetting/deleteIpc_"), QStringLiteral("Delete")}};
    // The style goes by position: index 0 (Add) is blue, index 3 (Delete) is red, and 1 and 2
    // (Import, Export) are white. Reordering the list or inserting an entry moves the colours to
    // other buttons, so the indexes must be changed with it.
    for (int i = 0; i < borders.size(); ++i) {
        auto* border = new CBorderButton(page);
        border->setFixedSize(96, 28);
        border->setIconPath(borders[i].first);
        border->setBtnText(borders[i].second);
        if (i == 0) {
            border->setBlueStyle();
        } else if (i == 3) {
            border->setRedStyle();
        } else {
            border->setWhiteStyle();
        }
        row->addWidget(border);
    }
    // Set up outside the loop because it gets no style call and is disabled; it shows what the
    // button looks like in that state.
    auto* disabledBorder = new CBorderButton(page);
    disabledBorder->setFixedSize(96, 28);
    disabledBorder->setIconPath(QStringLiteral(":/res/res/image/syssetting/resetting_"));
    disabledBorder->setBtnText(QStringLiteral("Reset"));
    disabledBorder->setEnabled(false);
    row->addWidget(disabledBorder);
    auto* fontColour = new CFontColorButton(page);
    fontColour->setFixedSize(32, 32);
    fontColour->setFontClr(QColor(255, 200, 0));
    row->addWidget(fontColour);
    auto* swatch = new CColorButton(page);
    swatch->setFixedSize(48, 24);
    swatch->setColor(QColor(9, 119, 229));
    row->addWidget(swatch);
    row->addStretch();
    // Takes up the height left over, so the rows stay together at the top of the page.
    layout->addStretch();
    return page;
}

// Shows the widgets that display something without taking input: labels, a scrolling name, rows of
// a menu and the separator lines.
QWidget* buildLabelsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = addRow(layout, QStringLiteral("ImageLabel, GradientTextLabel, BubbleLabel"));
    auto* icon = new ImageLabel(page);
    icon->setFixedSize(32, 32);
    icon->SetIconPath(QStringLiteral(":/res/res/image/dialog/suc_dlg.svg"));
    auto* gradient = new GradientTextLabel(page);
    gradient->setText(QStringLiteral("Korvane"));
    // font() returns a copy, so the changes take effect only when it is given back with setFont().
    QFont big = gradient->font();
    big.setPixelSize(20);
    big.setBold(true);
    gradient->setFont(big);
    gradient->setFixedSize(140, 32);
    // Runs straight down from y = 0 to y = 32, the fixed height of the label. If the height
    // changes, the end point should change too, or the blend no longer spans the label. The
    // gradient carries no colours of its own; the two are passed in the next call.
    gradient->SetLinearGradient(QLinearGradient(0, 0, 0, 32));
    gradient->SetLinearColor(QColor(219, 237, 255), QColor(101, 169, 236));
    auto* bubble = new BubbleLabel(page);
    bubble->setFixedSize(40, 20);
    bubble->setText(QStringLiteral("75"));
    row->addWidget(icon);
    row->addWidget(gradient);
    row->addWidget(bubble);
    row->addStretch();

    row = addRow(layout, QStringLiteral("ScrollText: hover the long name to scroll it"));
    // Both names get the same 120 and 20, but one text has 8 characters and the other 41, so the
    // short one can be compared with one too long for its space.
    auto* shortName = new ScrollText(120, 20, page, QStringLiteral("Camera 3"), false);
    auto* longName = new ScrollText(120, 20, page, QStringLiteral("Entrance hall camera, north door, level 2"), false);
    longName->setStyleSheet(QStringLiteral("background: rgb(44, 46, 51);"));
    row->addWidget(shortName);
    row->addWidget(longName);
    row->addStretch();

    layout->addWidget(Gallery::caption(QStringLiteral("MultiIconWidget rows of a context menu, separators")));
    // Stands in for a context menu as an ordinary child widget, so it stays visible on the page
    // and is included in the page's screenshot.
    auto* menu = new QWidget(page);
    menu->setFixedWidth(220);
    menu->setStyleSheet(QStringLiteral("background: rgb(43, 45, 50);"));
    auto* menuLayout = new QVBoxLayout(menu);
    // No side margins and no spacing, so the rows touch each other and reach both edges of the 220
    // pixel wide box, as they would in a menu.
    menuLayout->setContentsMargins(0, 4, 0, 4);
    menuLayout->setSpacing(0);
    // The rows are created without a parent; adding them to the layout makes them children of
    // menu, which then deletes them. The three rows cover one icon, two icons and none.
    menuLayout->addWidget(new MultiIconWidget(QStringLiteral("Lock"), QStringLiteral(":/res/res/image/menu/menu_lock.svg"), QString()));
    menuLayout->addWidget(new MultiIconWidget(QStringLiteral("Layer"), QStringLiteral(":/res/res/image/menu/menu_top.svg"),
                                              QStringLiteral(":/res/res/image/common/breadcrumbs.svg")));
    menuLayout->addWidget(new CHoriSpaceWidget(menu));
    menuLayout->addWidget(new MultiIconWidget(QStringLiteral("Close"), QString(), QString()));
    layout->addWidget(menu);
    auto* vertical = new CVertSpaceWidget(page);
    vertical->setFixedHeight(40);
    // The alignment keeps the line at the left at its own width; without it the layout would offer
    // the widget the whole width of the column.
    layout->addWidget(vertical, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// Lays the edits out in a grid: the name in column 0, the edit in column 1 and, for the number, an
// echo of its value in column 2.
QWidget* buildEditsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    auto* name = new LineEdit(page);
    name->setFixedSize(300, 32);
    // Takes 9 of the 16 bytes named in the label beside it.
    name->setCurText(QStringLiteral("Preset001"));
    auto* number = new CLineEdit(page);
    number->setFixedSize(120, 28);
    number->setRange(1, 100);
    number->setDefaultValue(1);
    number->setKeyEnabled(true);
    // Three characters are just enough for 100, the upper end of the range.
    number->setCharLen(3);
    number->setText(QStringLiteral("42"));
    auto* numberEcho = new QLabel(page);
    // Connected after the text was set to 42, so the echo starts out empty and is filled by later
    // edits.
    QObject::connect(number, &CLineEdit::sigTextEdited, numberEcho,
                     [numberEcho](const QString& value) { numberEcho->setText(QStringLiteral("value %1").arg(value)); });
    auto* password = new CEyePasswordEdit(page);
    password->setFixedSize(300, 32);
    password->SetPlaceholderText(QStringLiteral("Password"));
    password->setText(QStringLiteral("secret42"));
    auto* passwordError = new CEyePasswordEdit(page);
    passwordError->setFixedSize(300, 32);
    passwordError->setText(QStringLiteral("wrong"));
    // The error look is switched on directly. No password is checked on this page, so typing
    // another one brings no verdict from here.
    passwordError->SetCurBkgType(true, false);
    auto* search = new CResearchEdit(page);
    search->setFixedSize(300, 32);
    search->setPlaceholderText(QStringLiteral("Search"));
    grid->addWidget(new QLabel(QStringLiteral("LineEdit (16 bytes)"), page), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("CLineEdit 1..100, Up/Down"), page), 1, 0);
    grid->addWidget(number, 1, 1);
    grid->addWidget(numberEcho, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("CEyePasswordEdit"), page), 2, 0);
    grid->addWidget(password, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("... with the error look"), page), 3, 0);
    grid->addWidget(passwordError, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("CResearchEdit"), page), 4, 0);
    grid->addWidget(search, 4, 1);
    // Column 3 holds no widget and takes the spare width, so the edits stay next to their labels.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

// Puts the same combo box class in the row three times with different settings, followed by the
// two font boxes.
QWidget* buildCombosPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = addRow(layout, QStringLiteral("CBanWheelComboBox (plain, settings, page size), CFontSizeCombox, CFontStyleCombox"));
    auto* plain = new CBanWheelComboBox(page);
    plain->setFixedSize(160, 32);
    plain->addItems({QStringLiteral("admin"), QStringLiteral("operator"), QStringLiteral("guest")});
    auto* settings = new CBanWheelComboBox(page);
    settings->setFixedSize(160, 32);
    // The settings and page-size boxes are told apart by the name given here; the plain box is
    // left without one. A changed name must match whatever refers to it, or the box loses its
    // special treatment.
    settings->setComboboxObjectName(QStringLiteral("settingWidgetBox"));
    settings->addItems({QStringLiteral("RS232"), QStringLiteral("RS485"), QStringLiteral("LAN")});
    auto* pageSize = new CBanWheelComboBox(page);
    pageSize->setFixedSize(100, 28);
    pageSize->setComboboxObjectName(QStringLiteral("btnListComboBox"));
    // Set before the items are added, and for this box alone, the one modelled on a pager's
    // rows-per-page choice.
    pageSize->SetShowDirectionUp(true);
    pageSize->addItems({QStringLiteral("10/page"), QStringLiteral("20/page"), QStringLiteral("50/page")});
    // No items are added to the two font boxes here, so whatever they offer comes from their own
    // classes.
    auto* fontSize = new CFontSizeCombox(page);
    fontSize->setFixedSize(100, 32);
    auto* fontStyle = new CFontStyleCombox(page);
    fontStyle->setFixedSize(180, 32);
    row->addWidget(plain);
    row->addWidget(settings);
    row->addWidget(pageSize);
    row->addWidget(fontSize);
    row->addWidget(fontStyle);
    row->addStretch();
    layout->addStretch();
    return page;
}

// Runs before main(), which is how the pages get into the list without being named there. The
// chain goes on only while addSection() returns true; a false would leave out the sections after
// it. The steps of ten leave room for a section in between.
const bool registered = Gallery::addSection({70, QStringLiteral("Buttons"), &buildButtonsPage, nullptr})
    && Gallery::addSection({80, QStringLiteral("Labels"), &buildLabelsPage, nullptr})
    && Gallery::addSection({90, QStringLiteral("Edits"), &buildEditsPage, nullptr})
    && Gallery::addSection({100, QStringLiteral("Combo boxes"), &buildCombosPage, nullptr});
} // namespace
