#pragma once

#include "net/udpsocket.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

// The picture channel: picture packets go to the manager as single UDP
// datagrams, written on a thread of their own so producers never wait.
class FileClient : public QObject
{
    Q_OBJECT
public:
    explicit FileClient(QObject* parent = nullptr);
    ~FileClient() override;

    // Any thread. Sends to the manager address known at the moment of the
    // call; returns 0 at once.
    int SendFileData(const QByteArray& fileData);
    void CloseUdpLink();
    // Part of the shutdown road: releases the socket on its thread and joins
    // the thread; later packets are dropped. Safe to call twice.
    void stop();

    static constexpr int UDP_PORT = 17799;

signals:
    void SigSendFileData(QByteArray fileData, QString ip, int port);
    void SigCloseUdpLink();

private:
    QThread _thread;
    UdpSocket _udpSocket;
};
