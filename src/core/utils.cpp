/*
 * Helpers for name order, model labels, icon paths, IPv4 text, picture loading and text length in
 * local bytes. CompareByname converts UTF-8 and leaves the ordering to CompareNamesAsText, which
 * classes characters with SetCharLevel and asks CConfig for the reading of a Chinese one. The
 * base64 functions go through PictureFile. Measuring and cutting text share encodedLength, so both
 * count by the same codec. The state kept here is the two icon caches, the address pattern and the
 * codec pointer, each set up at first use.
 */
#include "utils.h"

#include "core/nameorder.h"
#include "core/picturefile.h"

#include <QByteArray>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextCodec>

#include <algorithm>

#include "core/cconfig.h"

// The order of the enum values matters: where a non-letter is involved, CompareNamesAsText puts
// the higher class first. QChar::isDigit takes decimal digits of other scripts too; accented
// letters end up as E_NON_NORMAL.
CHARTYPE SetCharLevel(const QChar& ch)
{
    if (ch.isDigit()) {
        return E_NUMBER;
    }
    const ushort code = ch.unicode();
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
        return E_ENGLISH;
    }
    if (code >= 0x4E00 && code <= 0x9FA5) {
        return E_CHINESE;
    }
    return E_NON_NORMAL;
}

static bool isLetterClass(CHARTYPE level)
{
    return level == E_ENGLISH || level == E_CHINESE;
}

bool CompareByname(const std::string& s1, const std::string& s2)
{
    if (s1 == s2) {
        return false;
    }
    return CompareNamesAsText(QString::fromUtf8(s1.data(), static_cast<int>(s1.size())),
                              QString::fromUtf8(s2.data(), static_cast<int>(s2.size())));
}

// The first pair of characters that differs in rank decides. Digits go one by one, not as numbers,
// so USER10 stands before USER2. Names such as ab and aB rank equal, false both ways, and a stable
// sort leaves them in the order it found them.
bool CompareNamesAsText(const QString& t1, const QString& t2)
{
    const int common = std::min(t1.size(), t2.size());
    for (int i = 0; i < common; ++i) {
        QChar c1 = t1.at(i);
        QChar c2 = t2.at(i);
        if (c1 == c2) {
            continue;
        }
        const CHARTYPE l1 = SetCharLevel(c1);
        const CHARTYPE l2 = SetCharLevel(c2);
        if (!isLetterClass(l1) || !isLetterClass(l2)) {
            if (l1 != l2) {
                return l1 > l2;
            }
            return c1.unicode() < c2.unicode();
        }
        // A Chinese character stands for the first letter of its reading.
        if (l1 == E_CHINESE) {
            c1 = CConfig::getInstance()->GetPinYinFirstLetter(QString(c1)).at(0);
        }
        if (l2 == E_CHINESE) {
            c2 = CConfig::getInstance()->GetPinYinFirstLetter(QString(c2)).at(0);
        }
        c1 = c1.toLower();
        c2 = c2.toLower();
        if (c1 != c2) {
            return c1.unicode() < c2.unicode();
        }
        if (l1 != l2) {
            return l1 > l2; // the Latin letter first
        }
    }
    // All shared characters rank equal: the shorter name goes first, cam before cam1.
    return t1.size() < t2.size();
}

// Some editions give models 10 to 12 a name of their own; a case that does not match the edition
// breaks out and falls to the table below, which joins the edition's prefix to a designation. A
// model not in the table gives (--) whatever the edition.
QString GetNodeModelName(int model)
{
    const int edition = CConfig::getInstance()->GetVersionType();
    switch (model) {
    case 10:
        if (edition == E_D_Ver) {
            return QStringLiteral("(Lumex9P)");
        }
        break;
    case 11:
        if (edition == E_C_Ver || edition == E_D_Ver) {
            return QStringLiteral("(Lumex9P)");
        }
        break;
    case 12:
        if (edition == E_B_Ver) {
            return QStringLiteral("(Tessa7R)");
        }
        if (edition == E_H_Ver) {
            return QStringLiteral("(Tessa7)");
        }
        break;
    default:
        break;
    }

    const char* designation = nullptr;
    switch (model) {
    case 10: designation = "N1"; break;
    case 11: designation = "N2"; break;
    case 12: designation = "N3"; break;
    case 20: designation = "N1L"; break;
    case 21: designation = "N1M"; break;
    case 40: designation = "N3L"; break;
    case 41: designation = "N3M"; break;
    case 60: designation = "R8"; break;
    case 61: designation = "R6"; break;
    case 62: designation = "R4"; break;
    case 80: designation = "T8"; break;
    case 81: designation = "T6"; break;
    case 82: designation = "T4"; break;
    case 83: designation = "T2"; break;
    default: return QStringLiteral("(--)");
    }
    QString prefix = QStringLiteral("Korv");
    if (edition == E_Neutral_Ver) {
        prefix = QStringLiteral("K");
    } else if (edition == E_G_Ver) {
        prefix = QStringLiteral("QVKD");
    }
    return QStringLiteral("(") + prefix + QLatin1String(designation) + QStringLiteral(")");
}

static const char* const kSignalImageDir = ":/res/res/image/signal/";

QString getSignalImageURL(const sSignalInfo& signal)
{
    if (signal.signalType < 0 || signal.signalType > 2) {
        return QString();
    }
    return getSignalImageURL(signal.signalType, signal.status);
}

QString getSignalImageURL(const int& signalType, const int& status)
{
    const char* kind = nullptr;
    switch (signalType) {
    case 0: kind = "hdmi"; break;
    case 1: kind = "dp"; break;
    case 2: kind = "dvi"; break;
    case 3: return getIPCSignalImageURL(status);
    default: return QString();
    }
    // A status that is neither online nor offline shows as powered off here; the camera icons have
    // no such state and show it as offline.
    const char* state = status == e_online ? "_online.svg" : status == e_offline ? "_offline.svg" : "_poweroff.svg";
    return QLatin1String(kSignalImageDir) + QLatin1String(kind) + QLatin1String(state);
}

QString getIPCSignalImageURL(const sIPCInfo& signal)
{
    return QLatin1String(kSignalImageDir)
        + (signal.isOnline ? QStringLiteral("ipc_online.svg") : QStringLiteral("ipc_offline.svg"));
}

QString getIPCSignalImageURL(const int& status)
{
    return QLatin1String(kSignalImageDir)
        + (status == e_online ? QStringLiteral("ipc_online.svg") : QStringLiteral("ipc_offline.svg"));
}

// The whole text must be the address. Each part is 0 to 255, and leading zeros pass, as in 010.
bool IsValidIP(const QString& ipStr)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "\\b(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\b")));
    return pattern.match(ipStr).hasMatch();
}

uint32_t IpToInt(const std::string& ipStr)
{
    const QStringList parts = QString::fromStdString(ipStr).split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return 0;
    }
    uint32_t value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint piece = part.toUInt(&ok, 10);
        if (!ok || piece > 255) {
            return 0;
        }
        value = value * 256u + piece;
    }
    return value;
}

bool CheckSubnetMask(const std::string& subnetMask)
{
    const uint32_t mask = IpToInt(subnetMask);
    if (mask == 0 || mask == 0xFFFFFFFFu) {
        return false;
    }
    bool seenZero = false;
    for (int bit = 31; bit >= 0; --bit) {
        const bool one = (mask >> bit) & 1u;
        if (one && seenZero) {
            return false;
        }
        seenZero = seenZero || !one;
    }
    return true;
}

QPixmap getSvgPixmap(QString path)
{
    QSvgRenderer renderer(path);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        return QPixmap();
    }
    QPixmap pixmap(size);
    // A new pixmap's content is undefined; without this, the parts the SVG leaves open would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    return pixmap;
}

// A path is rendered once and kept until the program ends, a failed one as an empty icon. The
// cache has no lock, and pixmaps belong to the GUI thread.
QIcon svgPixmapIcon(const QString& path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(path);
    if (it == icons.constEnd())
        it = icons.insert(path, QIcon(getSvgPixmap(path)));
    return *it;
}

// Has a cache apart from the one above: here the icon is made from the path, so Qt's icon engine
// does the drawing instead of one pixmap of fixed size.
QIcon svgFileIcon(const QString& path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(path);
    if (it == icons.constEnd())
        it = icons.insert(path, QIcon(path));
    return *it;
}

QImage base64ToImage(const std::string& str)
{
    // Pictures from the manager: the header is checked before decoding.
    return PictureFile::decodeBase64(str);
}

QPixmap base64ToPixmap(const std::string& str)
{
    return QPixmap::fromImage(base64ToImage(str));
}

sPosition rect2Pos(const QRect& rc)
{
    sPosition pos;
    pos.x = rc.left();
    pos.y = rc.top();
    pos.w = rc.width();
    pos.h = rc.height();
    return pos;
}

sPosition rectF2Pos(const QRectF& rcf)
{
    return rect2Pos(rcf.toRect());
}

// Looked up once; null when Qt has no GBK codec, and encodedLength then falls back on the system's
// encoding.
static QTextCodec* localCodec()
{
    static QTextCodec* const codec = QTextCodec::codecForName("GBK");
    return codec;
}

static int encodedLength(const QChar* text, int length)
{
    QTextCodec* codec = localCodec();
    if (codec == nullptr) {
        return QString(text, length).toLocal8Bit().size();
    }
    return codec->fromUnicode(text, length).size();
}

int localByteLength(const QString& text)
{
    return encodedLength(text.constData(), text.size());
}

// Adds whole characters while they fit. In GBK a Latin letter takes 1 byte and a common Chinese
// character 2, so with maxBytes 3 two letters and a Chinese character (1 + 1 + 2 = 4) are cut to
// the two letters.
QString cutToLocalBytes(const QString& text, int maxBytes)
{
    if (maxBytes <= 0) {
        return QString();
    }
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        // A surrogate pair is one character and is kept or dropped whole.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const int bytes = encodedLength(text.constData() + end, units);
        if (used + bytes > maxBytes) {
            break;
        }
        used += bytes;
        end += units;
    }
    return text.left(end);
}
