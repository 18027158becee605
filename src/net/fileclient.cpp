/*
 * Passes picture packets and close requests by signal to a UDP socket object that lives on its own
 * thread, so the caller does not wait for the write.
 */
#include "fileclient.h"

#include "net/cmanagerdetect.h"

FileClient::FileClient(QObject* parent)
    : QObject(parent)
{
    _udpSocket.moveToThread(&_thread);
    connect(this, &FileClient::SigCloseUdpLink, &_udpSocket, &UdpSocket::CloseUdpLink);
    connect(this, &FileClient::SigSendFileData, &_udpSocket, &UdpSocket::SendFileData);
    _thread.setObjectName(QStringLiteral("picture channel"));
    _thread.start(QThread::HighPriority);
}

FileClient::~FileClient()
{
    stop();
}

void FileClient::stop()
{
    // A repeated call, such as the destructor's after an explicit stop(), must end here: a
    // blocking call into a finished thread would never return.
    if (!_thread.isRunning())
        return;
    // The socket is released on its own thread before that thread ends.
    QMetaObject::invokeMethod(&_udpSocket, &UdpSocket::release, Qt::BlockingQueuedConnection);
    _thread.quit();
    _thread.wait();
}

int FileClient::SendFileData(const QByteArray& fileData)
{
    emit SigSendFileData(fileData, CManagerDetect::getInstance()->getproxyIP(), UDP_PORT);
    return 0;
}

void FileClient::CloseUdpLink()
{
    emit SigCloseUdpLink();
}
