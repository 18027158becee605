// Sections: the command list and the paging bar.
#include <QEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "dialog/customUI/customlistview.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "gallery.h"

namespace {

// Builds the list and the pager with fixed data. Their signals write into labels below them, so a
// click can be checked on the page itself.
QWidget* buildCommandListPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CustomListView: check boxes, send, edit and delete per row")));
    auto* list = new CustomListView(page);
    list->setMinimumSize(640, 260);
    list->SetHeaderBkGColor(QColor(44, 46, 51));
    list->SetShowSendBtn(true);
    list->SetHeaderLayout({{"No.", 90}, {"Name", 140}, {"Type", 90}, {"Content", 150}, {"Operation", 90}});
    // Owned by the list, so it lives as long as the view that shows it.
    auto* model = new QStandardItemModel(list);
    // The three arrays run in parallel and are indexed by the same row; a new row needs an entry
    // in each of them and a higher loop limit.
    const char* names[] = {"Projector on", "Projector off", "Lights 50%", "Curtain down"};
    const char* kinds[] = {"RS232", "RS232", "LAN", "Relay"};
    const char* contents[] = {"AA 01 FF", "AA 00 FF", "", "channel 3"};
    for (int row = 0; row < 4; ++row) {
        auto* item = new QStandardItem;
        // The fields of a row travel as item data under consecutive user roles. Row 1, for
        // example, carries id 1001, true, "Projector off", "RS232" and "AA 00 FF" in roles +1 to
        // +5.
        item->setData(qlonglong(1000 + row), Qt::UserRole + 1);
        item->setData(row == 1, Qt::UserRole + 2);
        item->setData(QString::fromUtf8(names[row]), Qt::UserRole + 3);
        item->setData(QString::fromUtf8(kinds[row]), Qt::UserRole + 4);
        item->setData(QString::fromUtf8(contents[row]), Qt::UserRole + 5);
        model->appendRow(item);
    }
    auto* clicked = new QLabel(QStringLiteral("Click a row's icons"), page);
    // The label is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted label.
    QObject::connect(list, &CustomListView::SigListItemClicked, clicked, [clicked](ClickType type, int64_t id) {
        clicked->setText(QStringLiteral("Click kind %1 on command %2").arg(int(type)).arg(id));
    });
    layout->addWidget(list);
    layout->addWidget(clicked);

    layout->addWidget(Gallery::caption(QStringLiteral("BtnPageListWidget: 200 rows at 20 a page, and the rows-per-page box")));
    auto* pager = new BtnPageListWidget(page, true);
    // 200 rows at 20 a page make 10 pages.
    pager->UpdatePageBtns(200, 20);
    auto* pageText = new QLabel(QStringLiteral("Page 1"), page);
    QObject::connect(pager, &BtnPageListWidget::SigClickPageBtn, pageText,
                     [pageText](int index) { pageText->setText(QStringLiteral("Page %1").arg(index)); });
    layout->addWidget(pager);
    layout->addWidget(pageText);
    layout->addStretch();

    // Fed once the page is on screen, as a page feeds it after showing.
    struct Feeder : QObject
    {
        // Plain pointers without ownership. Both must be set before the filter is installed,
        // because the first Show event uses them.
        CustomListView* list;
        QStandardItemModel* model;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Fires again whenever the list is shown again, for instance on returning to this
            // section, and then hands over the same model once more.
            if (event->type() == QEvent::Show) {
                list->UpdateListModel(model);
            }
            // False lets the event go on to the list, which still needs it.
            return false;
        }
    };
    auto* feeder = new Feeder;
    // The list owns its filter, so the two go away together.
    feeder->setParent(list);
    feeder->list = list;
    feeder->model = model;
    list->installEventFilter(feeder);
    return page;
}

const bool registered =
    Gallery::addSection({510, QStringLiteral("Command list and pager"), &buildCommandListPage, nullptr});
} // namespace
