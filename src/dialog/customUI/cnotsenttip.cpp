/*
 * Turns a request code and its body into one sentence for an error toast. The item's name comes
 * from the caller or, failing that, from the body; a code with its own wording then gets a phrase
 * with that name. Without a name or such wording the request table's text is used, and a generic
 * phrase comes last.
 */
#include "dialog/customUI/cnotsenttip.h"

#include "cprotocolDefine.h"
#include "crequesttable.h"
#include "dialog/customUI/toastdialog.h"

#include <QJsonArray>

// Each code keeps the name under a different key. A missing key or another code gives an empty
// string, which sends textFor() to the table text.
QString CNotSentTip::nameInBody(int requestCode, const QJsonObject& asked)
{
    switch (requestCode) {
    case host_save_scrn_scene:
        return asked.value(QLatin1String("name")).toString();
    case host_set_videomatrix_scene:
        return asked.value(QLatin1String("sceneName")).toString();
    case host_set_scrnLoop: {
        // A save of the whole list names no one loop.
        const QJsonArray loops = asked.value(QLatin1String("sceneLoop")).toArray();
        return loops.size() == 1 ? loops.at(0).toObject().value(QLatin1String("name")).toString() : QString();
    }
    default:
        return QString();
    }
}

QString CNotSentTip::textFor(int requestCode, const QJsonObject& asked, const QString& itemName)
{
    const QString name = itemName.isEmpty() ? nameInBody(requestCode, asked) : itemName;
    QString what;
    if (!name.isEmpty()) {
        switch (requestCode) {
        case host_apply_scrn_scene:
            what = tr("调取场景“%1”").arg(name);
            break;
        case host_save_scrn_scene:
            what = tr("保存场景“%1”").arg(name);
            break;
        case host_delete_scene:
            what = tr("删除场景“%1”").arg(name);
            break;
        case host_set_scrnLoop:
            what = tr("保存轮巡“%1”").arg(name);
            break;
        // One code both starts and stops a loop, so the wording follows the "open" flag; a body
        // without it reads as stop.
        case host_start_close_loop:
            what = asked.value(QLatin1String("open")).toBool() ? tr("启动轮巡“%1”").arg(name)
                                                               : tr("停止轮巡“%1”").arg(name);
            break;
        case host_apply_videomatrix_scene:
            what = tr("调取矩阵预案“%1”").arg(name);
            break;
        case host_set_videomatrix_scene:
            what = tr("保存矩阵预案“%1”").arg(name);
            break;
        case host_delete_videomatrix_scene:
            what = tr("删除矩阵预案“%1”").arg(name);
            break;
        default:
            break;
        }
    }
    // Also reached with a code that has its own phrase when no name was found, such as a save of
    // two loops without itemName.
    if (what.isEmpty()) {
        // The texts are the request table's, translated in this class's context.
        const char* text = CRequestTable::whatText(requestCode);
        what = text ? tr(text) : tr("此命令");
    }
    // The name is already inside the phrase, so a "%1" within it is not replaced again.
    return tr("未发送：%1。管理设备尚未应答上一条同类命令").arg(what);
}

void CNotSentTip::show(int requestCode, const QJsonObject& asked, const QString& itemName)
{
    ToastDialog::popUp(textFor(requestCode, asked, itemName), e_erro);
}
