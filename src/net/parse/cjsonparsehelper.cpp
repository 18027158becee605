#include "cjsonparsehelper.h"

#include "cprotocolDefine.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

bool getJsonObject(const sCmdPack& pack, QJsonObject& object)
{
    const QByteArray body = (pack.pBuf && pack.bufLen > 0)
        ? QByteArray(pack.pBuf, int(pack.bufLen))
        : QByteArray();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "json error!" << error.errorString();
        return false;
    }
    if (document.isNull() || !document.isObject())
        return false;
    object = document.object();
    return true;
}
