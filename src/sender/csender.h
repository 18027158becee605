#pragma once

#include "cprotocoldata.h"
#include "coutcome.h"
#include "net/ctcpsocket.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTcpclient;
class FileClient;
class COtherCtrlDataGen;
class CScrnCtrlDataGen;
class CDeviceCtrlDataGen;
class CMatrixCtrlDataGen;
class CUserCtrlDataGen;
class CSeatCtrlDataGen;
class OnvifIpcDataGen;
class CenterCtrlDataGen;

// The one object through which the client talks to the manager: one
// operation per request. An operation builds its frame, hands it to the TCP
// link and, when it needs the outcome, waits for the reply on the calling
// thread. Waiting operations run on the GUI thread only.
class CSender
{
public:
    // The first call must come from the GUI thread at start-up: the link's
    // lost-link event (9000) is delivered on that thread.
    static CSender& getInstance();

    // The sender if it was created, else null; the shutdown road
    // (CShutdown::run) uses it so that it never creates one.
    static CSender* existingInstance();
    // The sender's part of the shutdown road (CShutdown::run): the timers
    // that send stop; the link is marked as stopping (no reconnection starts,
    // an attempt under way is dropped, a waiting request ends with -1); the
    // link thread and the picture-channel thread stop and are joined.
    // Afterwards every request fails with -1. Safe to call twice.
    void stopSending();
    bool isShutDown() const { return m_shutDown; }

    // Timers that send requests on their own (the pollers) register here so
    // that the shutdown road stops them first. GUI thread.
    void addSendTimer(QTimer* timer);
    void removeSendTimer(QTimer* timer);

    // 3001: connects to `ip`:`port` (another address than the current one
    // moves the link there), waits for the link (2000 ms), sends the login
    // and waits for 13001. 0 when the manager accepted it, its result code,
    // or -1 (no link, no reply in time). After a login left unanswered the
    // next one goes out on a new connection: the old one's answer, should it
    // come, is then nobody's, and never taken for the new login's.
    int managerLogin(const sUserInfo& userInfo, const QString& ip, int port);

    // ---- Request operations -------------------------------------------
    // Each builds its frame with its domain's body builder and hands it to
    // the link. Operations marked "waits" (or "waits if sync" with sync true)
    // then wait for the reply (request + 10000) and return its COutcome:
    // Done (0), Refused with the manager's EResultState code (-1 for an
    // answer that cannot be read), Unanswered when no reply came in time
    // (2000 ms unless stated; the manager may still carry the request out),
    // or NotSent (no link, the shutdown, a read held back). A "waits if
    // sync" operation called without the wait returns Unanswered once the
    // frame is handed over (its answer is not waited for), else NotSent.
    // The others return 0 once the frame was handed over, or -1 (no link).

    // Screen groups, layouts, outputs.
    COutcome getScrnList(int64_t userID, bool sync);                     // 1501, waits if sync
    COutcome getScrnBasicList(int64_t userID, bool sync);                // 1554, waits if sync
    COutcome getOneScrn(int64_t userID, int64_t scrnID, bool sync);      // 1502, waits if sync
    int getScrnLayout(int64_t userID);                                   // 1532
    int getAllScrnLayoutInfo();                                          // 1532
    int getOneScrnDecoderInfo(int64_t scrnID);                           // 1533
    int getSingleScrnDecoderInfo(int64_t scrnID);                        // 1533
    int getSingleScrnOutputInfo(int64_t scrnID);                         // 1536
    COutcome createSaveScrn(const sScrnLayoutInfo& scrnLayoutInfo);      // 1513, waits
    COutcome deleteScrn(int64_t userID, int64_t scrnID);                 // 1514, waits
    COutcome clearScrn(int64_t scrnID);                                  // 1515, waits
    COutcome outputMark(int64_t scrnID, bool isStart);                   // 1549, waits
    COutcome outputTest(int64_t scrnID, bool isStart, int color);        // 1548, waits
    // 1027, not waited for: true when the frame was handed to the link.
    bool SetBlackoutParam(int64_t devID, int blackout);

    // Presets, preset groups, loops.
    int getScrnSceneList(int64_t scrnID);                                // 1503
    COutcome getScrnLoop(int64_t scrnID, bool sync);                     // 1504, waits if sync
    COutcome setScrnLoop(int64_t scrnID, const std::vector<sSceneLoop>& vLoop);    // 1534, waits
    int setScrnGroupLoop(int64_t scrnID, const std::vector<sSceneLoop>& vSceneLoop); // 1534
    // 1546, not waited for: its answer, or none within the reply time-out,
    // is told by COpenRequests' signals; `requestSerial` receives the serial
    // they name (0 when it was not sent).
    int setStartOpenLoop(int64_t scrnID, int64_t loopID, bool open, quint64* requestSerial = nullptr);
    COutcome createScrnGroup(int64_t scrnID, int64_t sceneID, const std::string& groupName); // 1531, waits
    COutcome addSceneToGroup(int64_t sceneID, int64_t groupID);          // 1507, waits
    COutcome removeScenefromGroup(int64_t sceneID, int64_t groupID);     // 1545, waits
    COutcome openScene(int64_t scrnID, int64_t sceneID);                 // 1505, waits
    COutcome saveScene(int64_t scrnID, const sScrnScene& scrnScene);     // 1506, waits
    COutcome deleteScene(int64_t sceneID);                               // 1508, waits
    int deleteSceneLoop(int64_t loopID);                                 // 1509
    COutcome deleteSceneGroup(int64_t groupID);                          // 1510, waits
    COutcome renameScene(int64_t sceneID, std::string name);             // 1511, waits
    COutcome renameSceneGroup(int64_t groupID, std::string name);        // 1512, waits

    // OSD captions and background pictures.
    COutcome deleteScrnOSD(int64_t scrnID, int64_t osdID);               // 1516, waits
    COutcome applayScrnOSD(int64_t scrnID, int64_t osdID);               // 1518, waits 3000 ms
    int setScrnOSD(const sOSDParam* scrnOSD);                            // 1517 (any thread); never null
    int getScrnCurOSDEnableId(int64_t scrnID);                           // 1542
    COutcome getScrnOSD(int64_t osdID);                                  // 1521, waits
    // 1521 again, not waited for: its answer reaches the observer, which
    // tells the request it answers; `requestSerial` receives its serial.
    int askScrnOSD(int64_t osdID, quint64* requestSerial);
    COutcome getScrnOSDList(int64_t scrnID);                             // 1535, waits
    int getScrnOSDListInfo(int64_t scrnID);                              // 1535
    COutcome setScrnOSDEnable(int64_t scrnID, bool enable);              // 1537, waits
    // 1527; `requestSerial`, when given, receives its serial in COpenRequests
    // (0 when it was not sent), which names its answer (answeredRequest).
    int uploadScrnBackPicture(int64_t scrnID, const sPicInfo& picInfo, quint64* requestSerial = nullptr);
    // 1528, waits. Done: the manager answered, and `repeated` says whether
    // it holds that picture already (false in every other case).
    COutcome querySameScrnBackPicture(const sQuerySameScrnPicInfo& queryInfo, bool& repeated);
    COutcome deleteScrnBackPicture(const std::string& fileName, const std::string& md5); // 1529, waits
    int getScrnBackPicture(int64_t scrnID);                              // 1538
    int getScrnCurBackPic(int64_t scrnID);                               // 1544
    int getScrnBackPicEnable(int64_t scrnID);                            // 1543
    // 1539; `requestSerial` as for uploadScrnBackPicture.
    int setScrnCurBackPic(int64_t scrnID, const std::string& fileName, const std::string& md5,
                          quint64* requestSerial = nullptr);
    COutcome setScrnBackPicEnable(int64_t scrnID, bool enable);          // 1541, waits
    COutcome setScrnBackPicShowType(int64_t scrnID, const std::vector<sBackPicShowType>& vBkPicShowType); // 1540, waits

    // Windows and split lines.
    COutcome createScrnWnd(int64_t scrnID, const sScrnWndInfo& scrnWndInfo); // 1522, waits
    // `requestSerial`, when given, receives its serial in COpenRequests (0:
    // not sent), by which the reads after it are judged (readShowsChange).
    int deleteScrnWnd(const sDeleteWndInfo& deleteWndInfo, quint64* requestSerial = nullptr); // 1523
    int moveScrnWnd(const sMoveWndInfo& moveWndInfo, quint64* requestSerial = nullptr); // 1524 (no reply exists)
    int replaceSignal(int64_t scrnID, int64_t wndID, int64_t signalID, quint64* requestSerial = nullptr); // 1550
    int setScrnWndLayer(int64_t scrnID, const std::vector<sWndLayer>& wndLayer,
                        quint64* requestSerial = nullptr); // 1525 (no reply exists)
    int setScrnWndLock(int64_t wndID, bool bLock, quint64* requestSerial = nullptr); // 1526
    int SetScrnWndWHRatioLock(int64_t scrnID, int64_t wndID, bool bWHRatioLock,
                              quint64* requestSerial = nullptr); // 1551
    int SetAudioOutput(int64_t scrnID, int64_t wndID);                   // 3048
    int SetVideoSvep(int64_t scrnID, int64_t wndID, bool isVideoSvep, bool contrastLine); // 1555
    int setScrnSplitLine(const sSplitLineInfo& splitLineInfo, quint64* requestSerial = nullptr); // 1530

    // Signals, groups, lists, crop copies, signal OSD, cameras, bindings.
    COutcome getSignalGroupInfo(int64_t userID, bool sync);              // 3002, waits if sync
    int getIPCList(int64_t userID);                                      // 1003
    COutcome creatSignalGroup(int64_t groupID, const std::string& name); // 3004, waits
    COutcome setSignalGroup(const sSignalGroupInfo& signalGroupInfo);    // 3005, waits
    COutcome deleteSignalGroup(int64_t groupID);                         // 3006, waits
    COutcome renameSignalGroup(int64_t groupID, const std::string& name); // 3026, waits
    COutcome DeleteAddClipSignal(int64_t signalID);                      // 3027, waits
    int openSignalClipStream(int64_t signalID);                          // 3008
    int closeSignalClipStream(int64_t signalID);                         // 3009
    COutcome setSignalClip(const SignalClipInfo& signalClipInfo);        // 3007, waits
    int renameSignal(int64_t signalID, const std::string& name);         // 3011
    COutcome getSignalOSD(int64_t signalID);                             // 3012, waits
    // 3012 again, not waited for, as askScrnOSD.
    int askSignalOSD(int64_t signalID, quint64* requestSerial);
    int setSignalOSD(const sOSDParam* signalOSD);                        // 3013 (any thread); never null
    int deleteSignalBackPicture(int64_t signalID);                       // 3016
    int setSignalOSDEnable(int64_t signalID, bool enable);               // 3025
    int setSignalInfo(const sSignalInfo& signalInfo);                    // 3017
    int setSignalVolume(int64_t signalID, int vulume);                   // 3028
    COutcome videoAudioBind(const sBindInfo& bindInfo);                  // 3018, waits
    COutcome videoAudioUnbind(int64_t videoEncoderID);                   // 3029, waits
    int getUsedAndUnusedNodeInfo(bool isSeatType);                       // 3019
    COutcome createIpcSignal(const sIPCInfo& ipcInfo);                   // 3020, waits
    COutcome setIpcSignal(const sIPCInfo& ipcInfo);                      // 3035, waits
    COutcome deleteIpcSignal(int64_t signalID);                          // 3021, waits
    int getAudioVideoBindInfo();                                         // 3022
    COutcome resetVideoAudioBind();                                      // 3023, waits
    int getKvmBindList();                                                // 3030
    COutcome createKvmBind(const sKvmInfo& kvmInfo);                     // 3031, waits
    COutcome saveKvmBind(const sKvmInfo& kvmInfo);                       // 3032, waits
    COutcome deleteKvmBind(int64_t kvmID);                               // 3033, waits
    COutcome renameKvmBind(int64_t kvmID, std::string rename);           // 3034, waits

    // Device lists.
    int getDecoderInfo();                                                // 1001
    int getEncoderInfo();                                                // 1002
    COutcome getDeviceNodeInfo(bool sync);                               // 1010, waits if sync

    // Matrix.
    COutcome videoMatrixSwitch(const sVideoMatrixInfo& videoMatrixSwitch); // 2501, waits
    int audioMatrixSwitch(const sAudioMatrixInfo& audioMatrixSwitch);    // 2502
    COutcome setVideoMatrixScene(int64_t sceneID, const std::string& sceneName,
                            const std::vector<sVideoMatrixInfo>& videoMatrixSwitchList); // 2503, waits
    int setAudioMatrixScene(int64_t sceneID, const std::string& sceneName,
                            const std::vector<sAudioMatrixInfo>& audioMatrixSwitchList); // 2504
    int getVideoMatrixNodeInfo();                                        // 2513
    int getVideoMatrixScene();                                           // 2505
    int getAudioMatrixScene();                                           // 2506
    COutcome applyVideoMatrixScene(int64_t sceneID);                     // 2507, waits
    COutcome clearVedioMatrixOutput();                                   // 2511, waits
    COutcome UnbindSingleVideoOutput(int64_t decoderID);                 // 2514, waits
    int applyAudioMatrixScene(int64_t sceneID);                          // 2508
    COutcome deleteMatrixScene(int64_t sceneID);                         // 2509, waits
    COutcome renameMatrixScene(int64_t sceneID, const std::string& name); // 2510, waits

    // Seats.
    int getAllSeat();                                                    // 2006
    COutcome creatSeat(int64_t seatID, int rowCount, int colCount, const std::string& seatName); // 2018, waits
    COutcome clearSeat(int64_t seatID);                                  // 2027, waits
    COutcome deleteSeat(int64_t userID, int64_t seatID);                 // 2019, waits
    COutcome saveSeat(const sSeatAllInfo& seatInfo);                     // 2020, waits

    // Users and rights.
    int getAllUserInfo();                                                // 501
    int getSingleUserInfo(int64_t userID);                               // 527
    COutcome GetRightsInfo();                                            // 505, waits
    COutcome DeleteUser(int64_t operatorID, std::vector<int64_t> vUserID); // 506, waits
    COutcome ResetUser(int64_t operateID, std::vector<int64_t> vUserID); // 508, waits
    COutcome SetUserAndRightsInfo(int64_t operateID, const sUserAllProfile& userInfo); // 507, waits
    COutcome SetUserInfo(int64_t operateID, const sUserInfo& userInfo);  // 509, waits

    // ONVIF cameras through the manager.
    int ScanOnvifIpc(const QString& startIP, const QString& netmask, int netSegmentNum); // 2801
    // 2802-2805 wait unless `sync` is false (the camera page reads no
    // result: a stop must leave at once, not behind the start's wait).
    COutcome InputAccountPsw(const sAccountPsw& accountPsw, bool sync = true); // 2802, waits if sync
    COutcome SetPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync = true); // 2803, waits if sync
    COutcome SetKeepPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync = true); // 2804, waits if sync
    COutcome RestoreMotionStep(const sAccountPsw& accountPsw, bool sync = true); // 2805, waits if sync

    // Central control.
    int GetCmdGroupList();                                               // 5606
    int GetCmdFromGroupID(int64_t goupID);                               // 5607
    COutcome SetCenterCtrlCmd(const CenterCtrlCmd& cmd);                 // 5601, waits
    COutcome DeleteCenterCtrlCmd(const std::vector<int64_t>& cmdIDArray); // 5602, waits
    COutcome SendCenterCtrlCmd(const std::vector<int64_t>& cmdIDArray);  // 5608, waits
    COutcome CreateCmdGroup(const CenterCtrlCmdGroup& group);            // 5603, waits
    COutcome DeleteCtrlCmdGroup(int64_t groupID);                        // 5604, waits
    COutcome RenameCmdGroup(const CenterCtrlCmdGroup& group);            // 5605, waits

    // 201 over UDP to the manager; never waits. Returns 1.
    int PicSned(const PicPackInfo& picPackInfo, bool unused = false);

    // Heartbeat listener of the manager discovery.
    void InitListenReciveProxy(int udpPort);
    void CloseListenReciveProxy();
    int DetectProxy();

    // Timings (tests shorten them).
    void setLinkTimings(const sLinkTimings& timings);
    void setLoginLinkWaitMs(int waitMs);
    // Longest wait for a reply of a waiting request operation (default
    // kReplyTimeoutMs); the OSD apply keeps its own kOsdApplyTimeoutMs.
    void setReplyTimeoutMs(int timeoutMs);
    int replyTimeoutMs() const;
    CTcpclient* tcpClient() const { return m_pTcp; }

    // Bodies carrying passwords are never written to the log.
    static bool bodyMayBeLogged(int requestCode);

    static constexpr int kReplyTimeoutMs = 2000;
    static constexpr int kLoginLinkWaitMs = 2000;
    static constexpr int kOsdApplyTimeoutMs = 3000;

    CSender(const CSender&) = delete;
    CSender& operator=(const CSender&) = delete;

private:
    CSender();
    ~CSender();

    // e_told: not waited for; its answer, or none within the time-out, is
    // told by COpenRequests' signals.
    enum EWait { e_no_wait, e_wait, e_told };

    // The common procedure of every request. It is first asked of the book
    // of open requests (COpenRequests), which lets one request of a code be
    // in flight per connection: `frame` goes to the link now when none of its
    // code is in flight, else it waits in the book in the order asked, and
    // the book hands it over once the one before it is answered (or its
    // connection ended). A read asked again while the same read waits rides
    // on it. Every request stays open in the book until its answer comes or
    // its connection ends; only a command's late answer and passed wait are
    // told (a read's are not: CRequestTable::isRead, or `readOfWall`).
    // Without a wait (e_no_wait, e_told) it returns 0 once asked, handed over
    // now or waiting its turn, and -1 after the shutdown, when the book takes
    // no more of its code (too many wait) or when the link refused the frame
    // (the request is then withdrawn from the book and the read watch). With
    // e_told its answer, or none within `timeoutMs`, is told by
    // COpenRequests' signals, for the wall the body names. With e_wait the
    // caller waits on CAutoSync, armed before anything is handed over so that
    // a fast reply is not missed, up to `timeoutMs` from the ask, written or
    // not: it returns the reply's result, -1 (not handed over, an answer that
    // cannot be read, the shutdown) or CAutoSync::kNoAnswer; the request
    // stays open after that, goes out in its turn, and its late answer goes
    // to the book's late-answer handler. A command that waits its turn
    // behind one of its code whose wait has passed already returns
    // kNoAnswer at once, without blocking (COpenRequests::behindPassedWait).
    // `readOfWall`, when set, marks a read that fills what a page shows: the
    // read watch (CReadWatch) follows it until answered, for that wall (0:
    // none), and the book keeps the wall with it, so that the watch learns
    // which wall's read a reply answers (CReadWatch::answeredWall).
    // `requestSerial`, when given, receives its serial in the book (not for
    // e_wait: CAutoSync::lastSerial). `handedOver`, when given, is set true
    // once the frame went to the link or waits its turn in the book.
    int sendRequest(int requestCode, const QByteArray& frame, EWait wait, int timeoutMs = kReplyTimeoutMs,
                    std::optional<qint64> readOfWall = std::nullopt, quint64* requestSerial = nullptr,
                    bool* handedOver = nullptr);
    // A waited request with its outcome: not sent unless the frame was
    // handed over (a -1 after that is an answer that cannot be read).
    // `result`, when given, receives the wait's raw result.
    // `readOfWall` as for sendRequest.
    COutcome sendWaited(int requestCode, const QByteArray& frame, int timeoutMs, int* result = nullptr,
                        std::optional<qint64> readOfWall = std::nullopt);
    // A "waits if sync" operation without its wait: its answer is not
    // awaited, so it is Unanswered once handed over (0), else NotSent.
    static COutcome unwaited(int handOverResult);
    // The wall a request body names under "scrnID" (0: none), kept with its
    // wait so that a late answer says which wall to read again.
    static qint64 wallNamedIn(const QByteArray& frame);

    // One request operation: `member` of `builder` turns `args` into the
    // frame, then the common procedure with the reply time-out in force.
    template <typename Builder, typename Member, typename... Args>
    int request(int requestCode, EWait wait, const Builder& builder, Member member, Args&&... args)
    {
        QByteArray frame;
        (builder.*member)(std::forward<Args>(args)..., frame);
        return sendRequest(requestCode, frame, wait, m_replyTimeoutMs.load());
    }
    // The same for a command not waited for, whose serial in COpenRequests
    // the caller keeps (`requestSerial`, when given; 0: not sent).
    template <typename Builder, typename Member, typename... Args>
    int unwaitedCommand(int requestCode, quint64* requestSerial, const Builder& builder, Member member, Args&&... args)
    {
        QByteArray frame;
        (builder.*member)(std::forward<Args>(args)..., frame);
        return sendRequest(requestCode, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
    }

    // The same for a waited request, with its outcome.
    template <typename Builder, typename Member, typename... Args>
    COutcome waited(int requestCode, const Builder& builder, Member member, Args&&... args)
    {
        QByteArray frame;
        (builder.*member)(std::forward<Args>(args)..., frame);
        return sendWaited(requestCode, frame, m_replyTimeoutMs.load());
    }

    // A request that waits if `sync`.
    template <typename Builder, typename Member, typename... Args>
    COutcome waitedIf(bool sync, int requestCode, const Builder& builder, Member member, Args&&... args)
    {
        QByteArray frame;
        (builder.*member)(std::forward<Args>(args)..., frame);
        if (sync)
            return sendWaited(requestCode, frame, m_replyTimeoutMs.load());
        return unwaited(sendRequest(requestCode, frame, e_no_wait, m_replyTimeoutMs.load()));
    }

    // The same for a read whose reply fills what a page shows, watched for
    // an answer; `scrnID` is the wall it reads (0 for none).
    template <typename Builder, typename Member, typename... Args>
    int read(int requestCode, qint64 scrnID, EWait wait, const Builder& builder, Member member, Args&&... args)
    {
        QByteArray frame;
        (builder.*member)(std::forward<Args>(args)..., frame);
        return sendRequest(requestCode, frame, wait, m_replyTimeoutMs.load(), scrnID);
    }

    // A watched read that waits if `sync`.
    template <typename Builder, typename Member, typename... Args>
    COutcome readIf(bool sync, int requestCode, qint64 scrnID, const Builder& builder, Member member, Args&&... args)
    {
        QByteArray frame;
        (builder.*member)(std::forward<Args>(args)..., frame);
        if (sync)
            return sendWaited(requestCode, frame, m_replyTimeoutMs.load(), nullptr, scrnID);
        return unwaited(sendRequest(requestCode, frame, e_no_wait, m_replyTimeoutMs.load(), scrnID));
    }

    CTcpclient* m_pTcp = nullptr;
    FileClient* _fileClient = nullptr;
    CScrnCtrlDataGen* m_pScrnCtrlDataGen = nullptr;
    CDeviceCtrlDataGen* m_pDeviceCtrlDataGen = nullptr;
    CMatrixCtrlDataGen* m_pMatrixDataGen = nullptr;
    CUserCtrlDataGen* m_pUserCtrlDataGen = nullptr;
    COtherCtrlDataGen* m_pOtherCtrlDataGen = nullptr;
    CSeatCtrlDataGen* m_pSeatCtrlDataGen = nullptr;
    OnvifIpcDataGen* m_pOnvifIpcDataGen = nullptr;
    CenterCtrlDataGen* _centerCtrlDataGen = nullptr;
    std::atomic<bool> m_shutDown{false};
    std::mutex m_timerMutex; // guards m_sendTimers
    QList<QPointer<QTimer>> m_sendTimers;
    std::atomic<int> m_loginLinkWaitMs{kLoginLinkWaitMs};
    std::atomic<bool> m_loginUnanswered{false}; // the last login had no answer within its wait
    std::atomic<int> m_replyTimeoutMs{kReplyTimeoutMs};
};
