// The picture file dialog of the basemap and OSD editors, with the
// application style sheet: it opens in the user's pictures folder (never the
// working folder), then where a picture was last chosen; its filter speaks
// the interface's language; its header is dark with light titles, its side
// bar, date column and buttons have the room their texts need (on a
// 1280 x 720 screen, the least the main window is made for).
#include "dialog/scrn/scrndialog/picturefiledialog.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The dates, sizes and types the dialog shows cut or outside its list.
QStringList cutTexts(QFileDialog* dialog)
{
    QStringList cut;
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QHeaderView* columns = tree->header();
    for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
        for (int column = 1; column < columns->count(); ++column) {
            const QString text = tree->model()->index(row, column, tree->rootIndex()).data().toString();
            const int shown = columns->sectionSize(column);
            const int right = columns->sectionViewportPosition(column) + shown;
            if (tree->fontMetrics().horizontalAdvance(text) > shown || right > tree->viewport()->width())
                cut << QStringLiteral("%1 (%2 px in %3, ends at %4 of %5)")
                           .arg(text)
                           .arg(tree->fontMetrics().horizontalAdvance(text))
                           .arg(shown)
                           .arg(right)
                           .arg(tree->viewport()->width());
        }
    }
    return cut;
}

bool listsWhole(QFileDialog* dialog)
{
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    return tree && tree->model()->rowCount(tree->rootIndex()) > 0 && cutTexts(dialog).isEmpty();
}

// Runs `look` on the next picture file dialog once it lists the files of its
// folder whole (or after 60 s), then answers it with `file` (empty: cancel).
// Answers the dialog: cancels it, or picks `file`. The name is typed into
// the name field (selectFile leaves the field alone while it has the focus,
// which the dialog gets when its window is activated, at no fixed time).
void answer(QFileDialog* dialog, const QString& file)
{
    if (file.isEmpty()) {
        dialog->reject();
        return;
    }
    const QFileInfo info(file);
    if (QDir(dialog->directory()).absolutePath() != info.absolutePath())
        dialog->setDirectory(info.absolutePath());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(info.fileName());
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

// Looks at the next file dialog once its folder is listed, then answers it,
// again at every tick until it closes: an answer can be refused while the
// dialog still settles.
void inspectNextDialog(std::function<void(QFileDialog*)> look, const QString& file = QString())
{
    struct State
    {
        QElapsedTimer clock;
        QPointer<QFileDialog> dialog;
        bool found = false;
    };
    auto state = std::make_shared<State>();
    state->clock.start();
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, look, file] {
        if (state->found) {
            if (!state->dialog || !state->dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                return;
            }
            answer(state->dialog, file);
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            if (!listsWhole(dialog) && state->clock.elapsed() < 60000)
                return;
            state->found = true;
            state->dialog = dialog;
            look(dialog);
            answer(dialog, file);
            return;
        }
    });
    timer->start();
}

bool isDark(const QColor& c)
{
    return qGray(c.rgb()) < 90;
}

} // namespace

class tst_PictureFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void readableAtItsSize();
    void filterInTheInterfaceLanguage_data();
    void filterInTheInterfaceLanguage();
    void startFolder();

private:
    QString pictures() const { return m_home.path() + QStringLiteral("/Pictures"); }

    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QTranslator m_translator;
};

void tst_PictureFileDialog::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_PICTURES_DIR");
    QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Pictures/holiday")));
    for (const QString& name : {QStringLiteral("Pictures/a.png"), QStringLiteral("Pictures/holiday/b.png")}) {
        QFile file(m_home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("png");
    }
    // The working folder holds pictures too: the dialog must not open there.
    QFile stray(m_work.filePath(QStringLiteral("stray.png")));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    QVERIFY(QDir::setCurrent(m_work.path()));
    QFile sheet(QStringLiteral(":/res/res/stylesheet/stylesheet.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void tst_PictureFileDialog::cleanup()
{
    QCoreApplication::removeTranslator(&m_translator);
}

void tst_PictureFileDialog::readableAtItsSize()
{
    QString folder;
    QList<QSize> buttons;
    int sideBarWidth = 0;
    int sideBarNeeds = 0;
    QImage header;
    QRect title;
    QStringList cutDates;
    inspectNextDialog([&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        for (QPushButton* button : dialog->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) {
            if (button->isVisible())
                buttons << button->size();
        }
        auto* sideBar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        sideBarWidth = sideBar->viewport()->width();
        sideBarNeeds = sideBar->sizeHintForColumn(0);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QHeaderView* columns = tree->header();
        header = columns->grab().toImage();
        title = QRect(columns->sectionViewportPosition(0), 0, columns->sectionSize(0), columns->height());
        cutDates = cutTexts(dialog);
    });
    bool accepted = true;
    choosePictureFile(QString(), &accepted);
    QVERIFY(!accepted);

    QCOMPARE(QDir(folder).canonicalPath(), QDir(pictures()).canonicalPath());
    QCOMPARE(buttons.size(), 2);
    for (const QSize& size : buttons)
        QVERIFY2(size.width() >= 80 && size.height() >= 28, qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY2(sideBarWidth >= sideBarNeeds, qPrintable(QStringLiteral("%1 < %2").arg(sideBarWidth).arg(sideBarNeeds)));
    QVERIFY2(cutDates.isEmpty(), qPrintable(cutDates.join(QLatin1Char(','))));
    // A dark header, its titles in a light colour.
    QVERIFY(!header.isNull());
    QVERIFY(isDark(header.pixelColor(title.left() + 2, 2)));
    int light = 0;
    for (int y = 0; y < header.height(); ++y) {
        for (int x = title.left(); x < title.right() && x < header.width(); ++x)
            light += qGray(header.pixel(x, y)) > 150 ? 1 : 0;
    }
    QVERIFY(light > 0);
}

void tst_PictureFileDialog::filterInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("filter");
    QTest::newRow("Chinese") << QString() << QStringLiteral("图片文件 (*.png *.jpg *.bmp)");
    QTest::newRow("English") << QStringLiteral(":/res/res/systrans/english_en.qm")
                             << QStringLiteral("Image Files (*.png *.jpg *.bmp)");
}

void tst_PictureFileDialog::filterInTheInterfaceLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, filter);
    if (!catalogue.isEmpty()) {
        QVERIFY(m_translator.load(catalogue));
        QCoreApplication::installTranslator(&m_translator);
    }
    QStringList filters;
    inspectNextDialog([&](QFileDialog* dialog) { filters = dialog->nameFilters(); });
    choosePictureFile(QString());
    QCOMPARE(filters, QStringList{filter});
}

// The pictures folder first; then the folder of the last chosen picture (for
// either editor); a folder the caller gives wins.
void tst_PictureFileDialog::startFolder()
{
    QCOMPARE(pictureStartFolder(QString()), QDir(pictures()).absolutePath());
    const QString holiday = pictures() + QStringLiteral("/holiday");
    inspectNextDialog([](QFileDialog*) {}, holiday + QStringLiteral("/b.png"));
    bool accepted = false;
    QCOMPARE(choosePictureFile(QString(), &accepted), holiday + QStringLiteral("/b.png"));
    QVERIFY(accepted);
    QCOMPARE(pictureStartFolder(QString()), holiday);
    QString folder;
    inspectNextDialog([&](QFileDialog* dialog) { folder = dialog->directory().absolutePath(); });
    choosePictureFile(QString());
    QCOMPARE(folder, holiday);
    QCOMPARE(pictureStartFolder(pictures()), QDir(pictures()).absolutePath());
    QCOMPARE(pictureStartFolder(QStringLiteral("/no/such/folder")), holiday);
}

KORVANE_XVFB_TEST_MAIN_WITH(tst_PictureFileDialog, "1280x720x24", [] {})

#include "tst_picturefiledialog.moc"
