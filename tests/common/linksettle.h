#pragma once
// Test helper: waits until the requests the client handed to its link so far
// have reached the fake manager, the manager's answers to them have been
// decoded, and what the observers queued for the GUI thread on them has run.
//
// A page hands a request to the link's socket thread and goes on; the manager
// records it, and its answer comes back, some time later. A test that stops
// looking once the step it checks is done leaves the rest in flight: the
// re-read a save or a selection asked for lands in the next test, after that
// test cleared the manager's record. settle() closes that gap without a
// fixed wait: it sends a marker request after everything handed over before,
// the manager answers it (after the answers to those, on the same link) with
// a sync push of a type nobody handles, and settle() returns once that push
// has come through the observers to the GUI thread.
//
// Then the read watch and the open requests are cleared: the failed reads,
// the reads held back, the next attempts and the requests left unanswered by
// the test are not the next test's (an answer would be paired with them).
//
// Not covered: answers the manager delays or holds by a rule of their own, and requests that the
// handled answers make a live page send (settle again, or destroy the page
// first).

#include "cprotocolDefine.h"
#include "fakemanagerprocess.h"
#include "net/ctcpclient.h"
#include "net/parse/replyrecord.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "sender/csender.h"
#include "statewait.h"

#include <QJsonObject>
#include <QObject>
#include <QTest>

#include <atomic>

class LinkSettle : public IObserver
{
public:
    // A request code no part of the client or the manager knows.
    static constexpr int kMarkerCode = 8999;
    // A sync type no handler reacts to (sync types are request codes).
    static constexpr int kMarkerSyncType = kMarkerCode;

    explicit LinkSettle(FakeManagerProcess& manager)
        : m_manager(manager)
    {
    }
    ~LinkSettle() override { stop(); }
    LinkSettle(const LinkSettle&) = delete;
    LinkSettle& operator=(const LinkSettle&) = delete;

    // Registered on first use; stop() before the observers go.
    void stop()
    {
        if (m_registered.exchange(false))
            CObserverContainer::getInstance().removeObserver(this);
    }

    // What settle() does with the requests still open when the marker has
    // come back: forgotten, with the read watch's (between tests), or kept,
    // as a live page still awaits their answers (within a test, which then
    // judges what those answers bring).
    enum class Open { Forgotten, Kept };

    // False when the marker could not be sent or its push did not come back
    // (a link that is down, a manager that is paused).
    bool settle(int timeoutMs = kStateWaitMs, Open open = Open::Forgotten)
    {
        if (!m_registered.exchange(true))
            CObserverContainer::getInstance().addObserver(this);
        const qint64 serial = ++m_asked;
        const QJsonObject push{{QStringLiteral("res"), 0},
                               {QStringLiteral("data"), QJsonObject{{QStringLiteral("syncType"), kMarkerSyncType},
                                                                    {QStringLiteral("scrnID"), double(serial)}}}};
        if (!m_manager.queueReply(kMarkerCode, QJsonObject{{QStringLiteral("code"), int(server_send2host_syncCommand)},
                                                            {QStringLiteral("reply"), push}}))
            return false;
        // Through the same hand-over as every request, so it goes out after them.
        const QByteArray marker = FrameHeader::build(kMarkerCode, 0, QByteArrayLiteral("{}"));
        if (CSender::getInstance().tcpClient()->SendData(marker.constData(), marker.size()) != e_send_successed)
            return false;
        if (!QTest::qWaitFor([this, serial] { return m_handled >= serial; }, timeoutMs))
            return false;
        if (open == Open::Kept)
            return true;
        // Every read handed over before was answered: what the read watch
        // still holds (failed reads waiting for their next attempt, reads
        // held back) belongs to the test that made them, and goes with it.
        CReadWatch::getInstance()->replied(host_disconnect_state, nullptr, 0);
        // The commands written stay: a change the test made is still
        // settled by the reads written after it.
        COpenRequests::getInstance().forgetOpen();
        return true;
    }

    // Socket thread.
    void responseData(int cmd, void* pData, int res) override
    {
        Q_UNUSED(res);
        const auto* push = recordOf<server_send2host_syncCommand>(cmd, pData);
        if (!push || push->syncType != kMarkerSyncType)
            return;
        // Queued behind what the observers queued for the answers before it.
        const qint64 serial = push->scrnID;
        QMetaObject::invokeMethod(
            &m_context, [this, serial] { m_handled = qMax(m_handled, serial); }, Qt::QueuedConnection);
    }

private:
    FakeManagerProcess& m_manager;
    QObject m_context; // lives on the GUI thread
    std::atomic<bool> m_registered{false};
    qint64 m_asked = 0;
    qint64 m_handled = 0; // GUI thread
};
