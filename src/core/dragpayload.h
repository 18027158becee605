#pragma once
// The private drag-and-drop formats of the program, byte by byte. Producers
// write and consumers read them only through these helpers.
//
// Drop data can come from any process that offers the format name, so every
// reader checks the length and converts with a checked conversion; anything
// else is refused (false) and leaves the output untouched. No payload is the
// memory image of a record that holds pointers.
//
// - "signalDrag", text form: the decimal text of the signal's or camera's
//   64-bit id ("-" for a negative id, no leading zeros, no terminator).
//   Written with "sizeDrag" by the signal trees and the preview tiles.
// - "signalDrag", record form: 136 bytes, the id as signed 64-bit
//   little-endian followed by 128 zero bytes (the size of the row record the
//   input-group lists once sent). Written by CSignalListMode.
// - "sizeDrag": the decimal text of the dragged row's or tile's width in
//   pixels.
// - "nodeDrag": the 24 bytes of sDragInfo (id, then the four parts of the
//   IPv4 address), written by CNodeMode.
// - "audioBind": the decimal text of an audio encoder's 64-bit id, written
//   and read only by the audio/video-binding page.

#include <QByteArray>
#include <QString>

#include "cprotocoldata.h"

class QMimeData;

namespace DragPayload {

extern const QString kSignalDrag; // "signalDrag"
extern const QString kSizeDrag;   // "sizeDrag"
extern const QString kNodeDrag;   // "nodeDrag"
extern const QString kAudioBind;  // "audioBind"

constexpr int kSignalRecordSizeBytes = 136;

// Payload bytes.
QByteArray signalText(qint64 id);
QByteArray signalRecord(qint64 id);
QByteArray sizeText(int widthPx);
// The node record of a list row: its id and its IP text split at every ".";
// parts that are missing or not decimal numbers are 0, parts after the
// fourth are ignored.
sDragInfo nodeInfo(const sListInfo& row);

bool parseSignalText(const QByteArray& bytes, qint64& id);
bool parseSignalRecord(const QByteArray& bytes, qint64& id);
bool parseSizeText(const QByteArray& bytes, int& widthPx); // refuses a negative width
bool parseNodeInfo(const QByteArray& bytes, sDragInfo& info);

// The same on drag data: the writers set one format, the readers are false
// when the format is absent or its payload is refused.
void setSignalText(QMimeData& mime, qint64 id);
void setSignalRecord(QMimeData& mime, qint64 id);
void setSize(QMimeData& mime, int widthPx);
void setNodeInfo(QMimeData& mime, const sDragInfo& info);
void setAudioBind(QMimeData& mime, qint64 audioEncoderID);

bool readSignalText(const QMimeData& mime, qint64& id);
bool readSignalRecord(const QMimeData& mime, qint64& id);
bool readSize(const QMimeData& mime, int& widthPx);
bool readNodeInfo(const QMimeData& mime, sDragInfo& info);
// Only the node id of a "nodeDrag" payload: its first 8 bytes (the seat grid
// reads no more); false when the format is absent or shorter than that.
bool readNodeId(const QMimeData& mime, qint64& id);
bool readAudioBind(const QMimeData& mime, qint64& audioEncoderID);

} // namespace DragPayload
