#pragma once
// Shared helpers (the name order has its own unit, core/cnameorder.h): device
// model names, signal icons, IPv4 checks, picture and rectangle conversions, and
// the byte limit of names in the local 8-bit code page.

#include <QChar>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "commonDefine.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

// Display name of a device model code, in parentheses, for this edition.
QString GetNodeModelName(int model);

// Icon resources of input signals and cameras by kind and state.
QString getSignalImageURL(const sSignalInfo& signal);
QString getSignalImageURL(const int& signalType, const int& status);
QString getIPCSignalImageURL(const sIPCInfo& signal);
QString getIPCSignalImageURL(const int& status);

// IPv4 dotted quad: four parts 0-255 of one to three digits.
bool IsValidIP(const QString& ipStr);
// Dotted quad to a number; callers pass only text IsValidIP accepted.
uint32_t IpToInt(const std::string& ipStr);
// Contiguous leading ones, neither all zero nor all one.
bool CheckSubnetMask(const std::string& subnetMask);

// SVG resource rendered at its own size on a transparent pixmap.
QPixmap getSvgPixmap(QString path);
// Icons of SVG resources, one per resource for the whole run (GUI thread
// only): svgPixmapIcon holds getSvgPixmap's picture, svgFileIcon renders the
// file at each size it is drawn at. Item models refilled at every sync push
// take them from here: a new icon per row and refill drew the same picture
// again under a new key into the pixmap cache each time, which filled up
// with pictures never asked for again, and rendering the SVG per row made
// trees of thousands of rows slow to fill.
QIcon svgPixmapIcon(const QString& path);
QIcon svgFileIcon(const QString& path);
QImage base64ToImage(const std::string& str);
QPixmap base64ToPixmap(const std::string& str);

sPosition rect2Pos(const QRect& rc);
sPosition rectF2Pos(const QRectF& rcf);

// A signal (first) or a camera by id in one shape; false, basicInfo
// untouched, when neither store knows the id.
bool getIPCSignalBasicInfo(qint64 sigID, sISBasicInfo& basicInfo);
// A stored signal in that shape.
void getSignalBasicInfo(const sSignalInfo& signal, sISBasicInfo& basicInfo);
// Ids of every input signal, clips included, in store order. Always true.
bool GetSignalIdList(std::vector<qint64>& vID);
// Ids of every IP camera in store order. Always true.
bool GetIPCIdList(std::vector<qint64>& vID);
// Ids of every input signal (clips left out when pushChilpSignal is set),
// then of every IP camera, in store order. Always true.
bool getIPCSignalIdList(std::vector<qint64>& vID, bool pushChilpSignal);

// Names are limited in bytes of the local 8-bit code page of the target
// systems, the Chinese legacy code page GBK (two bytes per Chinese
// character). These two helpers are the only place that counts them.
int localByteLength(const QString& text);
// The longest start of text whose encoding fits in maxBytes; never cuts a
// character in half.
QString cutToLocalBytes(const QString& text, int maxBytes);
