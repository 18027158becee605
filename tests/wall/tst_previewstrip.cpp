// The preview strip under the workspace and the empty page, on a private
// Xvfb (the tiles draw with OpenGL): how many tiles fit, paging, the order of
// cropped copies, signal groups; the empty page's button.
#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "core/previewstriporder.h"
#include "dialog/customUI/csignalrenderwidget.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnemptywidget.h"
#include "dialog/signalList/csignalwidget.h"
#include "fakemanagerprocess.h"
#include "job/csignallistwidgetjob.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/cobservercontainer.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/cimagebutton.h"
#include "ui/ctoolbutton.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kGroup = 361;
// The strip keeps 264 px of its width for other things than tiles, so 1100 - 264 = 836. Tests that
// count on five tiles a page, such as 11 inputs giving 5, 5 and 1, depend on this width.
constexpr int kFivePerPageWidth = 1100; // room 836: five tiles

// A nonzero source turns the entry into a cropped copy: sourceID names the signal it is cut from
// and clipEnable becomes true. With the default 0 it is a plain input.
QJsonObject signal(qint64 id, const QString& name, qint64 source = 0)
{
    return QJsonObject{{"signalID", id},  {"sourceID", source}, {"signalName", name}, {"signalType", 0},
                       {"status", 2},     {"streamUrl", ""},    {"sourceWidth", 1920}, {"sourceHeight", 1080},
                       {"clipEnable", source != 0}, {"x", 0}, {"y", 0}, {"w", 0}, {"h", 0}, {"audioType", 0}, {"volume", 50}};
}

// Inputs named s01 … sNN (ids 501 …), listed in reverse so that the strip's
// name order shows; a cropped copy of s01 named to sort last; a group of four.
QJsonObject installation(int inputs, bool withCrop)
{
    QJsonArray signalList;
    // The two-digit padding makes text order equal to number order, so s02 sorts before s10.
    // Inputs must stay below 99, since id 599 belongs to the cropped copy.
    for (int i = inputs; i >= 1; --i)
        signalList.append(signal(500 + i, QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'))));
    if (withCrop)
        signalList.append(signal(599, QStringLiteral("zz-crop"), 501));
    // The group lists its members as 504, 502, 503, 501, neither in name order nor reversed, so a
    // test can tell sorting from plain copying. All four exist only when at least four inputs are
    // loaded.
    return QJsonObject{
        {"signals", signalList},
        {"signalGroups", QJsonArray{QJsonObject{{"groupID", kGroup}, {"groupName", "four"},
                                                {"signalID", QJsonArray{504, 502, 503, 501}}}}},
        {"cameras", QJsonArray{}}};
}

} // namespace

// The store, the configuration and the link to the manager process are shared by the whole run,
// while the strip is built anew inside each test that needs one. A slot ending in _data supplies
// the rows for the slot of the same name.
class tst_PreviewStrip : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void tilesPerWidth_data();
    void tilesPerWidth();
    void paging_data();
    void paging();
    void cropFollowsItsSource();
    void tileOrder_data();
    void tileOrder();
    void groupChoice();
    void widthChangeReflows();
    void tileTitleClearOfPlaceholder_data();
    void tileTitleClearOfPlaceholder();
    void tileRepaintsForItsNewSignal_data();
    void tileRepaintsForItsNewSignal();
    // Qt Test runs the slots in the order declared here, so the login rights this test puts into
    // CConfig come after all the strip and tile tests.
    void emptyPage();

private:
    void load(int inputs, bool withCrop = false);
    QList<qint64> shownIds() const;

    FakeManagerProcess m_manager;
    // Null outside the tests that build a strip; shownIds() dereferences it unchecked and so may
    // be called only after that.
    std::unique_ptr<CPreviewListWidget> m_strip;
};

void tst_PreviewStrip::initTestCase()
{
    // Comes before the first use of CConfig, so that standard paths looked up from here on point
    // to Qt's test locations and not to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    CConfig::getInstance()->setScrnPreviewOpen(false);
    // The manager has to be running first, because the link in the next step needs the port it
    // listens on.
    QVERIFY2(m_manager.start(), qPrintable(m_manager.errorString()));
    QVERIFY(connectBareLink(CSender::getInstance(), m_manager.tcpPort()));
    CObserverContainer::getInstance().addObserver(CCommonObserver::getInstanceObject());
    CObserverContainer::getInstance().addObserver(CIpcSignalSrcObserver::getInstanceObject());
}

void tst_PreviewStrip::cleanup()
{
    // Qt Test calls this after every test and every data row, also after one that failed half way,
    // so no strip is alive when the next load() replaces the store's content.
    m_strip.reset();
}

void tst_PreviewStrip::cleanupTestCase()
{
    // The observers registered in initTestCase() are taken out while the manager still runs; only
    // then is it stopped and the shutdown carried out.
    CObserverContainer::getInstance().removeObserver(CCommonObserver::getInstanceObject());
    CObserverContainer::getInstance().removeObserver(CIpcSignalSrcObserver::getInstanceObject());
    m_manager.stop();
    takeShutdownRoad();
}

// A fresh strip of the given width over a store holding `inputs` inputs.
void tst_PreviewStrip::load(int inputs, bool withCrop)
{
    // Only the store is filled here; each caller builds and sizes m_strip itself afterwards, so
    // the strip starts with the signals already present.
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(inputs, withCrop)}}));
    QVERIFY(CSignalListWidgetJob().getSigSrcAndIpc());
    QTRY_VERIFY_WITH_TIMEOUT(CSignalSource::getInstance()->IsSignalID(500 + inputs), kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(CSignalSource::getInstance()->getAllGroup().size()), 1, kStateWaitMs);
    // Waits in both directions: for the copy 599 to arrive when it is wanted, and for one left by
    // an earlier test to disappear when it is not.
    QTRY_COMPARE_WITH_TIMEOUT(CSignalSource::getInstance()->IsClipSignal(599), withCrop, kStateWaitMs);
}

QList<qint64> tst_PreviewStrip::shownIds() const
{
    // Gives the ids from left to right, skipping hidden tiles. A child widget counts as visible
    // only while its window is shown, so before show() this list is empty.
    QList<qint64> ids;
    for (CSignalWidget* tile : m_strip->tiles()) {
        if (tile->isVisible())
            ids << tile->getSignalID();
    }
    return ids;
}

void tst_PreviewStrip::tilesPerWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("gap");
    QTest::newRow("1000") << 1000 << 4 << 85;
    // 1920 - 264 leaves 1656 px, enough for nine tiles, but eight is the most a page may hold.
    QTest::newRow("1920, nine capped at eight") << 1920 << 8 << 76;
    // From a layout at 1000 px (4 tiles, gap 85):
    QTest::newRow("400") << 400 << 1 << 85;       // one tile: the gap stays
    QTest::newRow("too narrow") << 200 << 4 << 85; // below 264 px nothing changes
}

void tst_PreviewStrip::tilesPerWidth()
{
    QFETCH(int, width);
    QFETCH(int, tiles);
    QFETCH(int, gap);
    load(11);
    m_strip = std::make_unique<CPreviewListWidget>();
    // Every row starts from this same layout of 4 tiles with gap 85. The rows for 400 and 200 px
    // need it, since they expect values carried over from it.
    m_strip->resize(1000, 126);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
    m_strip->updateLayout();
    m_strip->resize(width, 126);
    // The resize of a top-level window goes through the X server, so the new width is awaited
    // before the layout is computed from it.
    QTRY_COMPARE_WITH_TIMEOUT(m_strip->width(), width, kStateWaitMs);
    m_strip->updateLayout();
    QCOMPARE(m_strip->countPerPage(), tiles);
    QCOMPARE(m_strip->space(), gap);
    // Checks the tiles that exist, and the next line those that are visible. Going from 1000 to
    // 400 px must therefore drop three of the four tiles, not merely hide them.
    QCOMPARE(m_strip->tiles().size(), tiles);
    QCOMPARE(shownIds().size(), tiles);
    // At 200 px the strip keeps its 1000 px layout, which reaches past the window's edge, so the
    // position checks make sense only from 264 px up.
    if (width >= 264) {
        // The row fits between the paging buttons (a tile is 2 px wider than its picture).
        QTRY_VERIFY_WITH_TIMEOUT(m_strip->nextButton()->geometry().right() < width - 12 + 1, kStateWaitMs);
        QVERIFY(m_strip->tiles().last()->geometry().right() < m_strip->nextButton()->geometry().left());
    }
}

void tst_PreviewStrip::paging_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<QList<int>>("perPage");
    QTest::newRow("11 inputs") << 11 << QList<int>{5, 5, 1};
    // An exact multiple must not add an empty third page: 10 inputs at 5 a page give 2 pages.
    QTest::newRow("10 inputs: the last page is full") << 10 << QList<int>{5, 5};
}

void tst_PreviewStrip::paging()
{
    QFETCH(int, inputs);
    QFETCH(QList<int>, perPage);
    load(inputs);
    m_strip = std::make_unique<CPreviewListWidget>();
    m_strip->resize(kFivePerPageWidth, 126);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
    m_strip->updateLayout();
    QCOMPARE(m_strip->pageCount(), perPage.size());
    QList<int> seen;
    QList<qint64> ids;
    for (int page = 1; page <= perPage.size(); ++page) {
        QCOMPARE(m_strip->curPage(), page);
        QCOMPARE(m_strip->preButton()->isEnabled(), page != 1);
        QCOMPARE(m_strip->nextButton()->isEnabled(), page != perPage.size());
        seen << shownIds().size();
        ids << shownIds();
        // Clicked once per page, the last one included. There the button is disabled and ignores
        // the click, which is what the curPage() check after the loop relies on.
        QTest::mouseClick(m_strip->nextButton(), Qt::LeftButton);
    }
    QCOMPARE(seen, perPage);
    QCOMPARE(m_strip->curPage(), perPage.size()); // next on the last page stays
    // The store lists the highest id first, so an unsorted strip would begin with 511 or 510.
    QCOMPARE(ids.first(), qint64(501));           // name order, not store order
    QCOMPARE(ids.last(), qint64(500 + inputs));
    QTest::mouseClick(m_strip->preButton(), Qt::LeftButton);
    QCOMPARE(m_strip->curPage(), perPage.size() - 1);
}

void tst_PreviewStrip::cropFollowsItsSource()
{
    load(3, true);
    m_strip = std::make_unique<CPreviewListWidget>();
    m_strip->resize(kFivePerPageWidth, 126);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
    m_strip->updateLayout();
    // By name alone zz-crop would come last; it has to stand directly behind 501, the input it is
    // cut from.
    QCOMPARE(shownIds(), (QList<qint64>{501, 599, 502, 503}));
}

// The strip's order over listed entries, each "id:name" with an optional
// ":h" (hidden) or ":cN" (a cropped copy of N), in listing order.
void tst_PreviewStrip::tileOrder_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QList<qint64>>("expected");
    using Ids = QList<qint64>;
    QTest::newRow("one sorted run") << QStringList{"1:a", "2:b", "3:c"} << Ids{1, 2, 3};
    QTest::newRow("unsorted") << QStringList{"1:c", "2:a", "3:b", "4:a0"} << Ids{2, 4, 3, 1};
    // The two listings are merged by name into one row: a, b, c, d, e gives 1, 10, 2, 11, 3.
    QTest::newRow("signals then cameras") << QStringList{"1:a", "2:c", "3:e", "10:b", "11:d"} << Ids{1, 10, 2, 11, 3};
    QTest::newRow("equal names keep listing order") << QStringList{"2:m", "1:m", "3:a", "4:m"} << Ids{3, 2, 1, 4};
    QTest::newRow("hidden left out") << QStringList{"1:a", "2:b:h", "3:c"} << Ids{1, 3};
    QTest::newRow("copy after its source, whatever its name")
        << QStringList{"1:b", "2:a", "9:zz:c1"} << Ids{2, 1, 9};
    // Being hidden removes a source but not a copy; what decides for a copy is whether its source
    // is shown, as the next row checks.
    QTest::newRow("hidden copy shown") << QStringList{"1:a", "9:zz:h:c1", "2:b"} << Ids{1, 9, 2};
    QTest::newRow("copy of a hidden source left out") << QStringList{"1:a:h", "9:zz:c1", "2:b"} << Ids{2};
    // Each copy goes directly behind its source, pushing earlier copies back: 1, 8 becomes 1, 9,
    // 8.
    QTest::newRow("later copy first") << QStringList{"1:a", "8:x:c1", "9:y:c1", "2:b"} << Ids{1, 9, 8, 2};
    QTest::newRow("copy listed before its source") << QStringList{"9:x:c2", "1:a", "2:b"} << Ids{1, 2, 9};
    QTest::newRow("copy of a copy placed before it") << QStringList{"1:a", "8:x:c1", "9:y:c8"} << Ids{1, 8, 9};
    // Copies are placed in listing order. When 9 has its turn, its source 8 is not in the row yet,
    // so 9 is dropped; in the row before, 8 was already there.
    QTest::newRow("copy of a copy placed after it") << QStringList{"1:a", "9:y:c8", "8:x:c1"} << Ids{1, 8};
    QTest::newRow("copy listed twice") << QStringList{"1:a", "9:x:c1", "9:x:c1", "2:b"} << Ids{1, 9, 2};
    // A source listed twice appears twice, but the copy is attached only to the first of them.
    QTest::newRow("source listed twice") << QStringList{"1:a", "1:a", "9:x:c1"} << Ids{1, 9, 1};
    QTest::newRow("only copies") << QStringList{"9:x:c1"} << Ids{};
    QTest::newRow("nothing") << QStringList{} << Ids{};
}

void tst_PreviewStrip::tileOrder()
{
    QFETCH(QStringList, listed);
    QFETCH(QList<qint64>, expected);
    std::vector<std::string> names;
    // Each entry keeps the address of its name. If the vector grew beyond its capacity, the
    // strings would move and the earlier addresses would dangle.
    names.reserve(size_t(listed.size())); // entries point into it
    std::vector<previewstrip::Entry> entries;
    for (const QString& entryText : listed) {
        const QStringList parts = entryText.split(QLatin1Char(':'));
        names.push_back(parts.at(1).toStdString());
        previewstrip::Entry entry;
        entry.id = parts.at(0).toLongLong();
        entry.name = &names.back();
        entry.right = e_all_right;
        // Everything after id and name is a flag, in any order: "9:zz:h:c1" gives h and c1, a
        // hidden copy of signal 1.
        for (const QString& flag : parts.mid(2)) {
            if (flag == QLatin1String("h"))
                entry.right = e_hide;
            else if (flag.startsWith(QLatin1Char('c'))) {
                entry.clip = true;
                entry.sourceID = flag.mid(1).toLongLong();
            }
        }
        entries.push_back(entry);
    }
    QList<qint64> ids;
    // order() returns positions in entries, not ids, so the same id listed twice remains two
    // separate results.
    for (int at : previewstrip::order(entries))
        ids << entries[size_t(at)].id;
    QCOMPARE(ids, expected);
}

void tst_PreviewStrip::groupChoice()
{
    load(11);
    m_strip = std::make_unique<CPreviewListWidget>();
    m_strip->resize(kFivePerPageWidth, 126);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
    m_strip->updateLayout();
    // Moves to page 3 first, so that the group choice has a page to reset; the group's four
    // signals fill only one.
    m_strip->onClickNextPage();
    m_strip->onClickNextPage();
    QCOMPARE(m_strip->curPage(), 3);

    m_strip->signalPreviewGroupChanged(kGroup);
    QCOMPARE(m_strip->curPage(), 1);
    QCOMPARE(m_strip->pageCount(), 1);
    // Name order applies inside a group too, whatever order the group lists its members in.
    QCOMPARE(shownIds(), (QList<qint64>{501, 502, 503, 504}));
    QVERIFY(!m_strip->preButton()->isEnabled());
    QVERIFY(!m_strip->nextButton()->isEnabled());

    // A group that no longer exists shows the empty state; all inputs come back on 0.
    m_strip->signalPreviewGroupChanged(kGroup + 1);
    QVERIFY(m_strip->isEmptyShown());
    QVERIFY(!m_strip->nextButton()->isVisible());
    QVERIFY(m_strip->findChildren<QLabel*>().size() > 0);
    m_strip->signalPreviewGroupChanged(0);
    QVERIFY(!m_strip->isEmptyShown());
    QCOMPARE(m_strip->pageCount(), 3);
}

// The strip fills the width it gets, also when that width arrives without
// the window's end-of-resize notice (first show, maximising without a window
// manager): from 1358 px (6 tiles) to 1912 px the row grows to 8 tiles that
// reach the next-page button.
void tst_PreviewStrip::widthChangeReflows()
{
    load(11);
    m_strip = std::make_unique<CPreviewListWidget>();
    m_strip->resize(1358, 126);
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
    m_strip->updateLayout(); // as the wall page does when it is shown
    QTRY_COMPARE_WITH_TIMEOUT(m_strip->countPerPage(), 6, kStateWaitMs);

    // No updateLayout() follows this resize: the strip has to notice the new width by itself, and
    // the checks below poll until it has.
    m_strip->resize(1912, 126);
    QTRY_COMPARE_WITH_TIMEOUT(m_strip->tiles().size(), 8, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownIds().size(), 8, kStateWaitMs);
    const int gapToButton = m_strip->nextButton()->geometry().left() - m_strip->tiles().last()->geometry().right();
    // right() is the last pixel inside a rectangle, so a difference of 1 means touching and 0 or
    // less means overlapping. The upper limit fails a row that stops short of the button, as one
    // still laid out for 1358 px would.
    QVERIFY2(gapToButton > 0 && gapToButton <= m_strip->space() + 12 + 8, qPrintable(QString::number(gapToButton)));
}

void tst_PreviewStrip::tileTitleClearOfPlaceholder_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("offline") << false;
    QTest::newRow("online, no picture yet") << true;
}

// The placeholder picture of a tile stays below the tile's title band (the
// name and type icon are drawn over the picture's top).
void tst_PreviewStrip::tileTitleClearOfPlaceholder()
{
    QFETCH(bool, online);
    CSignalWidget tile(CPreviewListWidget::S_signalW, 1);
    tile.renderWidget()->changeSignal(9901); // no frames ever
    tile.renderWidget()->setSignalState(online);
    const QImage picture = tile.renderWidget()->composePicture();
    // Converts the title's lower edge from tile to picture coordinates. A title of 20 px over a
    // picture starting at y = 1 would give 20 - 1 + 1 = 20.
    const int band = CSignalWidget::kTitleHeightPx - tile.renderWidget()->y() + 1;
    // Counts the rows from top up to, but not including, bottom that hold at least one pixel
    // brighter than grey 40. Two pixels at each side are skipped, and the callers leave out two
    // rows at top and bottom, so the picture's edge does not count as content.
    auto drawnRows = [&picture](int top, int bottom) {
        int rows = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 2; x < picture.width() - 2; ++x) {
                if (qGray(picture.pixel(x, y)) > 40) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    QCOMPARE(drawnRows(2, band), 0);                         // nothing under the title
    QVERIFY(drawnRows(band, picture.height() - 2) > 0);       // the placeholder is there
}

void tst_PreviewStrip::tileRepaintsForItsNewSignal_data()
{
    QTest::addColumn<bool>("otherSignal");
    QTest::addColumn<bool>("online");
    QTest::newRow("another signal, offline") << true << false;
    QTest::newRow("the same signal goes offline") << false << false;
    QTest::newRow("another signal, online") << true << true;
}

// Paging gives a tile another signal. Nothing else repaints its picture when
// the new signal sends no frames (offline), so the tile must repaint itself:
// it showed the previous signal's last picture under the new name.
void tst_PreviewStrip::tileRepaintsForItsNewSignal()
{
    QFETCH(bool, otherSignal);
    QFETCH(bool, online);
    CSignalWidget tile(CPreviewListWidget::S_signalW, 1);
    CSignalRenderWidget* picture = tile.renderWidget();
    // Puts the tile into a known state, signal 9901 online and on screen, so that each row then
    // changes only what its name says.
    picture->changeSignal(9901);
    picture->setSignalState(true);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            // Returning false lets the paint event go on to the widget; the filter only counts.
            return false;
        }
    } counter;
    // Handles paints still pending from show() before the filter is installed; otherwise one of
    // them could be counted and the test would pass without a repaint of its own.
    QCoreApplication::processEvents();
    picture->installEventFilter(&counter);
    picture->changeSignal(otherSignal ? 9902 : 9901);
    picture->setSignalState(online);
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, kStateWaitMs);
}

void tst_PreviewStrip::emptyPage()
{
    KorvaneRights rights;
    rights.scrnCtrlRights = e_hide;
    sManagerLoginInfo login;
    login.role = 3;
    login.moduleRights = rights;
    // The rights are stored before each page is constructed, and a second page is built for the
    // second set of rights, so each button is judged under the rights in force when its page was
    // made.
    CConfig::getInstance()->setLoginInfo(login);
    CScrnEmptyWidget hidden;
    QVERIFY(!hidden.gotoButton()->isEnabled());

    // Read-only access is already enough to enable the button; only hidden rights disable it.
    rights.scrnCtrlRights = e_read_only;
    login.moduleRights = rights;
    CConfig::getInstance()->setLoginInfo(login);
    CScrnEmptyWidget page;
    QVERIFY(page.gotoButton()->isEnabled());
    QStringList texts;
    for (QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("当前未配置屏组")));
    QVERIFY(texts.contains(QStringLiteral("请前往\"屏组管理\"界面进行配置")));
    page.resize(800, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy go(&page, &CScrnEmptyWidget::sigGotoSpliceSet);
    QTest::mouseClick(page.gotoButton(), Qt::LeftButton);
    QCOMPARE(go.size(), 1);
    // The click after this must leave the spy's count at 1, which shows that a disabled button
    // emits nothing.
    page.setBtnEnabled(false);
    QTest::mouseClick(page.gotoButton(), Qt::LeftButton);
    QCOMPARE(go.size(), 1);
}

KORVANE_XVFB_TEST_MAIN(tst_PreviewStrip)

#include "tst_previewstrip.moc"
