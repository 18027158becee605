// The preset tree, the background-picture list and the observers that keep
// the OSD and background picture of the workspace's screens.
#include "core/cscenemode.h"
#include "core/cscrnbkpicdata.h"
#include "core/cscrnwidgetdata.h"
#include "core/itemroles.h"
#include "observer/cscrnbgpicobserver.h"
#include "observer/cscrnosdobserver.h"
#include "core/cosdsetdlgdata.h"
#include "observer/cscrnosdsetwidgetobserver.h"
#include "statewait.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Fixtures belong to this screen; kScrn + 1, that is 4, plays the other screen whose data must be
// ignored.
constexpr qint64 kScrn = 3;

sScrnScene scene(qint64 id, const std::string& name)
{
    sScrnScene s;
    s.sceneID = id;
    s.name = name;
    return s;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each builds its own data object and passes
// replies straight to responseData, so no link is needed and no test relies on what another one
// left behind.
class tst_WorkspacePictures : public QObject
{
    Q_OBJECT
private slots:
    void presetTree();
    void backgroundPictureList();
    void backgroundPictureFollowsItsScreen();
    void osdInUse();
    void osdDialogHearsOnlyItsItem();
};

void tst_WorkspacePictures::presetTree()
{
    CScrnWidgetData data;
    data.setCurScrnID(kScrn);
    // Built while the data holds no presets or groups. The filled case below makes a new model
    // instead of reusing this one, so the test assumes nothing about a model following later
    // changes.
    CSceneMode empty(&data);
    QVERIFY(!empty.sceneCanAddGroup(1)); // no groups
    data.setScrnScene(kScrn, scene(1, "P1"));
    data.setScrnScene(kScrn, scene(2, "P2"));
    sSceneGroup group;
    group.groupID = 50;
    group.groupName = "早班";
    // Preset 2 exists on the screen and 404 does not, so the folder covers both a resolvable and a
    // dangling id.
    group.vSceneID = {2, 404};
    data.setSceneGroup(kScrn, group);

    CSceneMode tree(&data);
    // Row 0 holds all presets of the screen; the single group follows as row 1.
    QCOMPARE(tree.rowCount(), 2);
    const QModelIndex all = tree.index(0, 0);
    QCOMPARE(tree.rowCount(all), 2);
    QCOMPARE(tree.index(1, 0, all).data().toString(), QString("P2"));
    QCOMPARE(tree.index(1, 0, all).data(ItemIdRole).toLongLong(), 2LL);
    QCOMPARE(tree.index(1, 0, all).data(ItemKindRole).toInt(), int(E_SCENE));
    const QModelIndex folder = tree.index(1, 0);
    QCOMPARE(folder.data().toString(), QStringLiteral("早班"));
    QCOMPARE(folder.data(ItemIdRole).toLongLong(), 50LL);
    // The dangling id still takes a row: ids 2 and 404 give two children, the second with an empty
    // name and id 0 instead of 404.
    QCOMPARE(tree.rowCount(folder), 2);
    QVERIFY(tree.index(1, 0, folder).data().toString().isEmpty()); // an id the screen lacks
    QCOMPARE(tree.index(1, 0, folder).data(ItemIdRole).toLongLong(), 0LL);
    // Preset 1 is in no group, so group 50 can still take it. Preset 2 is already in the only
    // group there is, which leaves it nowhere to go.
    QVERIFY(tree.sceneCanAddGroup(1));
    QVERIFY(!tree.sceneCanAddGroup(2));
}

void tst_WorkspacePictures::backgroundPictureList()
{
    CScrnBkPicData pictures(kScrn);
    sScrnBkPic other;
    // A list for screen 4 offered to the object built for screen 3 must leave it empty, even
    // though it carries two entries.
    other.scrnID = kScrn + 1;
    other.vPicData.resize(2);
    pictures.setPicData(other);
    QVERIFY(pictures.getScrnPicData()->empty());
    sScrnBkPicData entry;
    entry.picInfo.md5 = "aa";
    pictures.addPicData(entry);
    // An md5 not in the list reads as full display, not as an error.
    QCOMPARE(pictures.getPicShowType("zz"), int(e_show_full));
    pictures.setPicShowType("aa", e_show_tile);
    QCOMPARE(pictures.getPicShowType("aa"), int(e_show_tile));
    QVERIFY(pictures.deletePicInfo("aa"));
    // The first delete removed the entry, so the repeat finds nothing and returns false.
    QVERIFY(!pictures.deletePicInfo("aa"));
}

void tst_WorkspacePictures::backgroundPictureFollowsItsScreen()
{
    CScrnWidgetData data;
    sScrnBasicInfo info;
    info.scrnID = kScrn;
    data.addScrn(info);
    data.setCurScrnID(kScrn);
    CScrnBgpicObserver observer(&data);
    QSignalSpy picture(&observer, &CScrnBgpicObserver::scrnCurbgpicDataBack);
    sPicInfo pic;
    pic.fileName = "sky";
    pic.md5 = "m";
    observer.responseData(server_send2host_get_curscrn_curbgpic, &pic, 0); // no enable report yet
    QCOMPARE(picture.count(), 0);
    // An enable report for screen 4 must not open the way for a picture: the picture reply names
    // no screen here, so only a report for the current screen lets it through.
    sScrnCurBgpicEnable otherScreen{kScrn + 1, true};
    observer.responseData(server_send2host_get_curscrn_curbgpic_enable, &otherScreen, 0);
    observer.responseData(server_send2host_get_curscrn_curbgpic, &pic, 0);
    QCOMPARE(picture.count(), 0);
    sScrnCurBgpicEnable mine{kScrn, true};
    observer.responseData(server_send2host_get_curscrn_curbgpic_enable, &mine, 0);
    QVERIFY(data.isScrnBgpicEnable(kScrn));
    // The same picture, ignored twice above, is now signalled and stored; the only difference is
    // the enable report for screen 3.
    observer.responseData(server_send2host_get_curscrn_curbgpic, &pic, 0);
    QCOMPARE(picture.count(), 1);
    QVERIFY(data.isCurScrnBgpic("sky", "m"));
}

void tst_WorkspacePictures::osdInUse()
{
    CScrnWidgetData data;
    sScrnBasicInfo info;
    info.scrnID = kScrn;
    data.addScrn(info);
    CScrnOsdObserver observer(&data);
    QSignalSpy osdBack(&observer, &CScrnOsdObserver::scrnOsdDataBack);
    sScrnOSDWithPic osd;
    osd.scrnOSD.scrnID = kScrn;
    osd.scrnOSD.osdID = 9;
    osd.backPic = "QUJD";
    observer.responseData(server_send2host_get_screenosd, &osd, 0);
    QCOMPARE(osdBack.count(), 1);
    // No current screen is set in this test: the OSD is filed under the screen id in the reply,
    // while the back picture is read without one.
    QCOMPARE(data.getCurScrnOSDInfo(kScrn)->osdID, qint64(9));
    QCOMPARE(data.getCurScrnOSDBack(), std::string("QUJD"));
    // Whether the OSD is in use comes in a separate reply, naming the same OSD id 9.
    sScrnCurOSDInfo used{kScrn, 9, true};
    observer.responseData(server_send2host_get_curscrn_osd_usedInfo, &used, 0);
    QVERIFY(data.isScrnOSDEnable(kScrn));
    QCOMPARE(data.getCurScrnOSDID(kScrn), qint64(9));
}

// The OSD dialog's observer hands on, on the GUI thread after the call
// returned, only what may be its dialog's: its signal's OSD and an answer
// naming no signal ("no logo"), each with the read it answers (none here:
// no read is open). Another signal's OSD and a screen OSD reach nobody, and
// the dialog's data is the dialog's to change.
void tst_WorkspacePictures::osdDialogHearsOnlyItsItem()
{
    // Done before the spies exist, so they can hold the OSD argument in a QVariant and the test
    // can read it back with value().
    qRegisterMetaType<sScrnOSDWithPic>();
    COSDSetDlgData data;
    CScrnOSDSetWidgetObserver observer(&data);
    QSignalSpy back(&observer, &CScrnOSDSetWidgetObserver::SigOSDInfoBack);
    QSignalSpy absent(&observer, &CScrnOSDSetWidgetObserver::SigSignalOSDAbsent);
    // The dialog is set to signal 12; signal 13 below is the one to be filtered out.
    observer.SetTarget(0, 12);
    sScrnOSDWithPic otherSignal;
    otherSignal.scrnOSD.signalID = 13;
    otherSignal.scrnOSD.osdName = "other";
    observer.responseData(server_send2host_signalosd, &otherSignal, 0);
    // This OSD names no signal, just like the no-logo answer further down; the message code is
    // what sets the two apart.
    sScrnOSDWithPic screenOsd;
    screenOsd.scrnOSD.osdName = "screen";
    observer.responseData(server_send2host_get_screenosd, &screenOsd, 0);
    sScrnOSDWithPic signalOsd;
    signalOsd.scrnOSD.signalID = 12;
    signalOsd.scrnOSD.osdName = "signal";
    observer.responseData(server_send2host_signalosd, &signalOsd, 0);
    sScrnOSDWithPic noLogo;
    observer.responseData(server_send2host_signalosd, &noLogo, 0);
    // Nothing may have been counted yet: the event loop has not run since the replies, so a count
    // here would mean a direct emission.
    QCOMPARE(back.count() + absent.count(), 0);
    // The no-logo reply went in last, so waiting for it gives the earlier ones their turn. The
    // single OSD counted next then shows that the other two were dropped, not merely late.
    QTRY_COMPARE_WITH_TIMEOUT(absent.count(), 1, kStateWaitMs);
    QCOMPARE(back.count(), 1);
    QCOMPARE(back.first().at(0).value<quint64>(), quint64(0));
    QCOMPARE(back.first().at(1).value<sScrnOSDWithPic>().scrnOSD.osdName, std::string("signal"));
    QCOMPARE(absent.first().at(0).value<quint64>(), quint64(0));
    QVERIFY(data.GetOSDParamData()->osdName.empty());
}

// Supplies main() with the application object that queued signals need. The moc file is included
// after it because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(tst_WorkspacePictures)
#include "tst_workspacepictures.moc"
