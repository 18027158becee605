#include "cjsonparsehelper.h"

#include "cprotocolDefine.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

bool getJsonObject(const sCmdPack& pack, QJsonObject& object)
{
    // QByteArray takes an int length, and a negative one means "up to the
    // first NUL": a body that does not fit is refused, never cut or over-read.
    if (pack.bufLen > size_t(std::numeric_limits<int>::max())) {
        qDebug() << "json error! body of" << quint64(pack.bufLen) << "bytes";
        return false;
    }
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
