#pragma once

#include <QJsonArray>
#include <QJsonObject>

struct sCmdPack;

// Common base of the reply parsers: envelope readers and the fan-out to the
// observers. Each parser adds a non-virtual parseData(const sCmdPack&).
class CParseBase
{
public:
    // Registered observers (only when pVoid is not null), then the sync observer.
    void responseData(int cmd, void* pVoid, int res);

    // The result under "res": a whole number in the 32-bit range is taken as
    // it is; any other value counts as failure (-1), never as success.
    static int readResult(const QJsonValue& value);

protected:
    // Envelope {"res": n, "data": {...}}. False when the body is not a JSON
    // object or has no usable "res"; then nobody is to be notified.
    bool getObject(const sCmdPack& pack, QJsonObject& object, int& res);
    // Envelope {"res": n, "data": [...]}.
    bool getArray(const sCmdPack& pack, QJsonArray& array, int& res);

private:
    bool readEnvelope(const sCmdPack& pack, QJsonValue& data, int& res);
};
