// The main window at its least size, on a 1280 x 720 screen without a window
// manager (the least size is then 1280 x 720): another program cannot make it
// smaller, and at exactly that size every page lays out whole: no layout
// asks for more room than the window has, the tables keep each title over its
// column and the edit and delete icons inside the rows, the tool buttons and
// page-size boxes show their texts whole in either language, and the wall's
// tool bar keeps its controls apart. Logged in as the demo's administrator
// against the fake manager's demo installation.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

#include "core/cconfig.h"
#include "cuttexts.h"
#include "dialog/ckvmclient.h"
#include "dialog/cmaintitlebar.h"
#include "dialog/csystemsetwidget.h"
#include "dialog/customUI/customlistview.h"
#include "dialog/customUI/listcontentdelegate.h"
#include "dialog/customUI/listcontentview.h"
#include "dialog/customUI/listheaderview.h"
#include "dialog/environmentalCtrl/centerctrlwidget.h"
#include "dialog/environmentalCtrl/environmentalctrlwidget.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrntoolwidget.h"
#include "statewait.h"
#include "ui/cbanwheelcombobox.h"
#include "dialog/systemsetting/ipcmanege/cipcheaderview.h"
#include "dialog/systemsetting/ipcmanege/cipcsignalsrcwidget.h"
#include "dialog/systemsetting/ipcmanege/cipcsigsrclistwidget.h"
#include "dialog/systemsetting/ipcmanege/cipctabledelegate.h"
#include "dialog/systemsetting/ipcmanege/cipctableview.h"
#include "dialog/systemsetting/rightmanage/rightheaderview.h"
#include "dialog/systemsetting/rightmanage/rightmaintableview.h"
#include "dialog/systemsetting/rightmanage/rightmanagewidget.h"
#include "dialog/systemsetting/rightmanage/righttabledelegate.h"
#include "observer/cmanagerloginobserver.h"
#include "pagetestfixture.h"
#include "sender/csender.h"
#include "xvfbdisplay.h"

namespace {

const QSize kLeastSize(1280, 720);

// x of a widget's left edge in the coordinates of a table's rows.
int xInRows(QWidget* widget, QAbstractScrollArea* table)
{
    return table->viewport()->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))).x();
}

// Each title starts where its column starts in the rows; the last icon ends
// inside the rows.
void checkTable(const char* name, QAbstractScrollArea* table, const QList<QWidget*>& titles,
                const QList<int>& columnLefts, const QRect& lastIcon)
{
    QVERIFY2(table->isVisible(), name);
    QCOMPARE(titles.size(), columnLefts.size());
    // The list's frame (if any) moves its rows by its width against the header.
    const int frame = table->frameWidth();
    for (int i = 0; i < titles.size(); ++i) {
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(xInRows(titles[i], table) + frame - columnLefts[i]) <= frame,
                                  qPrintable(QStringLiteral("%1: title %2 at %3, its column at %4")
                                                 .arg(QLatin1String(name))
                                                 .arg(i)
                                                 .arg(xInRows(titles[i], table))
                                                 .arg(columnLefts[i])),
                                  kStateWaitMs);
    }
    QVERIFY2(lastIcon.right() < table->viewport()->width(),
             qPrintable(QStringLiteral("%1: icon ends at %2 in rows %3 px wide")
                            .arg(QLatin1String(name)).arg(lastIcon.right()).arg(table->viewport()->width())));
}

// The header's titles in their order on screen.
QList<QWidget*> titlesOf(QWidget* header)
{
    QList<QWidget*> titles;
    for (QWidget* child : header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child))
            titles << child;
    }
    std::sort(titles.begin(), titles.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return titles;
}

// The chain of widgets down to the one whose layout asks for the most width.
QString widestChain(QWidget* top)
{
    QStringList chain;
    for (QWidget* widget = top; widget;) {
        chain << QStringLiteral("%1(%2) %3").arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                     .arg(widget->minimumSizeHint().width());
        QWidget* widest = nullptr;
        for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && (!widest || child->minimumSizeHint().width() > widest->minimumSizeHint().width()))
                widest = child;
        }
        widget = widest;
    }
    return chain.join(QStringLiteral(" > "));
}

} // namespace

class TestMinimumWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qunsetenv("XDG_CONFIG_HOME");
        PageTestFixture::Options options;
        options.loginUserId = 0;
        options.observers = {&m_loginObserver};
        QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
        sUserInfo user;
        user.username = "admin";
        user.password = "admin123";
        QCOMPARE(CSender::getInstance().managerLogin(user, QStringLiteral("127.0.0.1"), m_fixture.manager().tcpPort()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(CConfig::getInstance()->getUserID() > 0, kStateWaitMs);
    }

    void cleanupTestCase() { m_fixture.cleanup(); }

    void refusesToShrink()
    {
        MainWindow window;
        QCOMPARE(window.minimumSize(), kLeastSize);
        window.resize(kLeastSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // What another program's configure request does: the window system
        // resizes the native window, bypassing the widget's own limits.
        window.windowHandle()->resize(1100, 600);
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), kLeastSize, kStateWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.windowHandle()->size(), kLeastSize, kStateWaitMs);
    }

    void pagesLayOutWhole_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("Chinese") << QString();
        QTest::newRow("English") << QStringLiteral(":/res/res/systrans/english_en.qm");
    }

    void pagesLayOutWhole()
    {
        QFETCH(QString, catalogue);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue));
            QCoreApplication::installTranslator(&translator);
        }
        auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        MainWindow window;
        window.showInitWidget();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), kLeastSize, kStateWaitMs);

        // No page's layout needs more than the window gives (the module and
        // settings stacks ask for the most any of their pages needs).
        const QSize need = window.centralWidget()->minimumSizeHint();
        const QSize have = window.centralWidget()->size();
        QVERIFY2(need.width() <= have.width() && need.height() <= have.height(),
                 qPrintable(QStringLiteral("pages need %1 x %2, the window gives %3 x %4: %5")
                                .arg(need.width()).arg(need.height()).arg(have.width()).arg(have.height())
                                .arg(widestChain(window.centralWidget()))));

        // The wall's tool bar: every control apart and inside the bar.
        auto* toolBar = window.findChild<CScrnToolWidget*>();
        QVERIFY(toolBar);
        QTRY_VERIFY_WITH_TIMEOUT(toolBar->isVisible(), kStateWaitMs);
        QList<QWidget*> controls;
        for (QWidget* child : toolBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->isWindow())
                controls << child;
        }
        for (QWidget* a : controls) {
            QVERIFY2(toolBar->rect().contains(a->geometry()), qPrintable(a->metaObject()->className()));
            for (QWidget* b : controls) {
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(QStringLiteral("%1 and %2 overlap")
                                        .arg(QLatin1String(a->metaObject()->className()),
                                             QLatin1String(b->metaObject()->className()))));
            }
        }
        QVERIFY(toolBar->signalCombo()->geometry().right() < toolBar->clearButton()->geometry().left());

        // Users.
        window.titleBar()->onPushButtonSystemCtrl();
        CSystemSetWidget* settings = window.kvmClient()->systemSetWidget();
        settings->switch2RightManage();
        auto* users = window.findChild<RightManageWidget*>();
        QVERIFY(users);
        QTRY_VERIFY_WITH_TIMEOUT(users->tableView()->model() && users->tableView()->model()->rowCount() > 0,
                                 kStateWaitMs);
        {
            RightMainTableView* table = users->tableView();
            const ColumnFit& fit = table->delegate()->fit();
            QTRY_COMPARE_WITH_TIMEOUT(fit.rowWidth(), table->viewport()->width(), kStateWaitMs);
            QList<int> lefts;
            for (int i = 0; i < fit.count(); ++i)
                lefts << fit.left(i);
            checkTable("users", table, titlesOf(users->headerView()), lefts, table->delegate()->GetDeleteRect());
        }
        QVERIFY2(cutTexts(users).isEmpty(), qPrintable(cutTexts(users).join(QStringLiteral("; "))));

        // Cameras.
        settings->switch2IpcManage();
        auto* cameras = window.findChild<CIpcSignalSrcWidget*>();
        QVERIFY(cameras);
        CIpcTableView* cameraTable = cameras->listWidget()->tableView();
        QTRY_VERIFY_WITH_TIMEOUT(cameraTable->model() && cameraTable->model()->rowCount() > 0, kStateWaitMs);
        {
            const ColumnFit& fit = cameraTable->delegate()->fit();
            QTRY_COMPARE_WITH_TIMEOUT(fit.rowWidth(), cameraTable->viewport()->width(), kStateWaitMs);
            QList<int> lefts;
            for (int i = 0; i < fit.count(); ++i)
                lefts << fit.left(i);
            checkTable("cameras", cameraTable, titlesOf(cameras->listWidget()->headerView()), lefts,
                       cameraTable->delegate()->GetDeleteRect());
        }
        QVERIFY2(cutTexts(cameras).isEmpty(), qPrintable(cutTexts(cameras).join(QStringLiteral("; "))));

        // Central-control commands.
        window.kvmClient()->Switch2EnvCtrl();
        auto* control = window.findChild<EnvironmentalCtrlWidget*>();
        QVERIFY(control);
        CustomListView* commands = control->centerCtrlWidget()->commandTable();
        QTRY_VERIFY_WITH_TIMEOUT(commands->isVisible(), kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(commands->contentView()->model() && commands->contentView()->model()->rowCount() > 0,
                                 kStateWaitMs);
        {
            ListContentView* table = commands->contentView();
            const QList<QWidget*> titles = titlesOf(commands->headerView());
            QList<int> lefts;
            for (int n = 1; n <= titles.size(); ++n)
                lefts << table->contentDelegate()->columnLeft(n);
            checkTable("commands", table, titles, lefts,
                       table->contentDelegate()->clickedRect(E_DELETE, table->fontMetrics(), 1));
        }
        QVERIFY2(cutTexts(control->centerCtrlWidget()).isEmpty(),
                 qPrintable(cutTexts(control->centerCtrlWidget()).join(QStringLiteral("; "))));
    }

private:
    PageTestFixture m_fixture;
    CManagerLoginObserver m_loginObserver;
};

// The program's look: its style sheet and its 12-px application font.
static void applyProgramLook()
{
    QFile sheet(QStringLiteral(":/res/res/stylesheet/stylesheet.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    QFont::insertSubstitution(QStringLiteral("MicroSoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"));
    QFont font(QStringLiteral("MicroSoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

KORVANE_XVFB_TEST_MAIN_WITH(TestMinimumWindow, "1280x720x24", applyProgramLook)

#include "tst_minimumwindow.moc"
