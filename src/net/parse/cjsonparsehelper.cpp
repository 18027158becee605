#include "cjsonparsehelper.h"

#include "cprotocolDefine.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

bool getJsonObject(const sCmdPack& pack, QJsonObject& object, std::string* fault)
{
    // QByteArray takes an int length, and a negative one means "up to the
    // first NUL": a body that does not fit is refused, never cut or over-read.
    if (pack.bufLen > size_t(std::numeric_limits<int>::max())) {
        qDebug() << "json error! body of" << quint64(pack.bufLen) << "bytes";
        if (fault)
            *fault = "the body is too large to read";
        return false;
    }
    // Read in place: the frame outlives the parse, and the document keeps
    // nothing of these bytes (a copy of a signal list of several MB costs
    // the socket thread time while replies behind it wait).
    const QByteArray body = (pack.pBuf && pack.bufLen > 0)
        ? QByteArray::fromRawData(pack.pBuf, int(pack.bufLen))
        : QByteArray();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "json error!" << error.errorString();
        if (fault)
            *fault = body.isEmpty() ? "the body is empty"
                                    : "the body is not JSON (" + error.errorString().toStdString() + ")";
        return false;
    }
    if (document.isNull() || !document.isObject()) {
        if (fault)
            *fault = document.isArray() ? "the body is a JSON array, not an object" : "the body is not a JSON object";
        return false;
    }
    object = document.object();
    return true;
}
