#pragma once

#include "tst_replyparsers_recorder.h"

#include "net/cdataanswer.h"

#include <QObject>
#include <QtTest>

#include <functional>
#include <set>

enum class Expect {
    Record,      // observers and waiter get the record, result 0 (or as given)
    Failure,     // only the waiter hears, without a record
    Placeholder, // observers and waiter get the result-only placeholder
    Nothing,     // nobody is notified
};
using RecordCheck = std::function<void(const Notification&)>;
Q_DECLARE_METATYPE(Expect)
Q_DECLARE_METATYPE(RecordCheck)

// One row of a reply table: a frame and what must reach the observers.
void addReplyColumns();
void addReply(const char* name, int code, const QByteArray& body, Expect expect, int res = 0,
              RecordCheck check = RecordCheck());

class TestReplyParsers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void valueRules_data();
    void valueRules();
    void envelope_data();
    void envelope();
    void ignoredCodes_data();
    void ignoredCodes();

    void screenReplies_data();
    void screenReplies();
    void presetReplies_data();
    void presetReplies();
    void osdAndPictureReplies_data();
    void osdAndPictureReplies();
    void seatReplies_data();
    void seatReplies();
    void signalListReplies_data();
    void signalListReplies();
    void signalOsdAndBindingReplies_data();
    void signalOsdAndBindingReplies();
    void userReplies_data();
    void userReplies();
    void matrixReplies_data();
    void matrixReplies();
    void deviceAndCenterReplies_data();
    void deviceAndCenterReplies();
    void onvifReplies_data();
    void onvifReplies();
    void loginSyncAndLocalReplies_data();
    void loginSyncAndLocalReplies();

    void listRules_data();
    void listRules();
    void badListIsLoggedOnce();
    void misshapenLists_data();
    void misshapenLists();
    void everyListReplyIsWalked();

    void bodyLengthBeyondIntIsRefused();
    void createIpcSignalReachesEveryoneOnce();
    void pictureEnableRemembersScreen();
    void longListsAreCut();
    void nestedListsShareOneFrameBudget();
    void recordOfRefusesOtherTypes();
    void everyDecodedCodeIsCovered(); // keep last: reads what the tables covered

private:
    void feed(int code, const QByteArray& body);
    void runReplyCase();

    CDataAnswer m_answer;
    RecordingObserver m_observer;
    RecordingObserver m_waiter;
    std::set<int> m_coveredCodes;
};
