// Widget gallery: shows the widget kit with sample data.
//   gallery                 interactive, English texts
//   gallery --cn            Chinese texts
//   gallery --screenshot D  writes one picture per section (and per dialog) into D and quits;
//                           without a display it draws them offscreen
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QTranslator>

#include "gallery.h"

namespace {
// Turns a title into a lower-case file name part: "Layout and output test" becomes
// "layout_and_output_test". The test is by Unicode class, so letters outside ASCII stay as they
// are.
QString fileSafe(QString title)
{
    for (QChar& c : title) {
        if (!c.isLetterOrNumber()) {
            c = QLatin1Char('_');
        }
    }
    return title.toLower();
}

// Walks the list row by row so that the window itself shows each section before it is grabbed. Row
// i must belong to sections[i], which main() ensures by filling the list from the same sorted
// sections.
void saveShots(const QList<Gallery::Section>& sections, QListWidget* list, QWidget* window, const QString& dir)
{
    QDir().mkpath(dir);
    for (int i = 0; i < sections.size(); ++i) {
        list->setCurrentRow(i);
        // Lets the page switch, layout and painting take place before the grab.
        QApplication::processEvents();
        // The number is the position plus one, padded to two digits: "Message boxes" at index 0
        // gives D/01_message_boxes.png, and its dialogs 01_message_boxes_1.png,
        // 01_message_boxes_2.png and so on.
        const QString base = QStringLiteral("%1/%2_%3").arg(dir).arg(i + 1, 2, 10, QLatin1Char('0')).arg(fileSafe(sections[i].title));
        window->grab().save(base + QStringLiteral(".png"));
        if (!sections[i].buildShots) {
            continue;
        }
        const QList<QWidget*> shots = sections[i].buildShots();
        int n = 0;
        for (QWidget* shot : shots) {
            shot->show();
            QApplication::processEvents();
            shot->grab().save(QStringLiteral("%1_%2.png").arg(base).arg(++n));
            shot->hide();
            // The shots function gives its widgets away, so they are released here, after the
            // picture is written.
            shot->deleteLater();
        }
        QApplication::processEvents();
    }
}

// Screenshots need no screen: without a display they are drawn offscreen
// instead of aborting for want of one.
void preferOffscreenForScreenshots(int argc, char* argv[])
{
    bool screenshot = false;
    for (int i = 1; i < argc; ++i)
        screenshot = screenshot || qstrcmp(argv[i], "--screenshot") == 0;
    if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication is constructed, because the constructor picks the platform
    // plugin from QT_QPA_PLATFORM.
    preferOffscreenForScreenshots(argc, argv);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    QFile styleSheet(QStringLiteral(":/res/res/stylesheet/stylesheet.qss"));
    if (styleSheet.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    }
    QFont font(QStringLiteral("MicroSoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    QTranslator translator;
    // Installed before the pages are built, so texts translated in widget constructors already
    // come out in English. With --cn the source texts stay untranslated.
    if (!args.contains(QStringLiteral("--cn")) && translator.load(QStringLiteral(":/res/res/systrans/english_en.qm"))) {
        app.installTranslator(&translator);
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Widget gallery"));
    window.setObjectName(QStringLiteral("galleryWindow"));
    window.setStyleSheet(QStringLiteral(
        "#galleryWindow, #galleryWindow QScrollArea, #galleryPage { background: rgb(33, 35, 38); }"
        "#galleryWindow QListWidget { background: rgb(43, 45, 50); color: #C8CDD6; border: none; }"
        "#galleryWindow QListWidget::item { height: 28px; padding-left: 8px; }"
        "#galleryWindow QListWidget::item:selected { background: rgb(71, 77, 89); color: white; }"));
    auto* list = new QListWidget(&window);
    list->setFixedWidth(190);
    auto* stack = new QStackedWidget(&window);
    const QList<Gallery::Section> sections = Gallery::sections();
    // Each pass adds one list row and one stack page, so row i and page i match; the connection
    // below passes the row straight on as the page index. Every section needs a buildPage, since
    // calling an empty std::function throws.
    for (const Gallery::Section& section : sections) {
        list->addItem(section.title);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        QWidget* page = section.buildPage();
        // Ties the page to the #galleryPage background rule in the window's style sheet.
        page->setObjectName(QStringLiteral("galleryPage"));
        scroll->setWidget(page);
        stack->addWidget(scroll);
    }
    QObject::connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    list->setCurrentRow(0);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(stack, 1);
    window.resize(1180, 760);
    window.show();

    const int shotAt = args.indexOf(QStringLiteral("--screenshot"));
    // Without a directory after --screenshot no pictures are taken and the window stays open.
    if (shotAt >= 0 && shotAt + 1 < args.size()) {
        const QString dir = args.at(shotAt + 1);
        // The delay counts down once app.exec() runs, giving the window time to appear. Capturing
        // sections and window by reference works because both are locals of main() and outlive the
        // event loop.
        QTimer::singleShot(300, &window, [&sections, list, &window, dir] {
            saveShots(sections, list, &window, dir);
            QApplication::quit();
        });
    }
    return app.exec();
}
