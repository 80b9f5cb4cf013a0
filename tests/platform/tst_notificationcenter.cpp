/*
 * Exercises the shared notification centre: which observers a post reaches, how registrations end,
 * and on which thread handlers run. The default centre outlives each case while the handlers
 * capture the case's locals by reference, so observers still alive at the end are removed
 * explicitly. A post from the main thread can be checked as soon as it returns; one from a worker
 * is seen only after the main thread's event loop has run.
 */
#include "TestHome.h"

#include "platform/NSNotificationCenter.h"

#include <QApplication>
#include <QThread>

class NotificationCenterTest : public QObject
{
    Q_OBJECT
private slots:
    void deliversNameObjectAndUserInfoOnlyToMatchingObservers()
    {
        QObject observer;
        QObject sender;
        QList<NSNotification> got;
        int other = 0;
        auto *center = NSNotificationCenter::defaultCenter();
        // Keeps a copy of each notification, so its fields can be checked after the post has
        // returned.
        center->addObserver(&observer, "LoginSuccess", [&](const NSNotification &n) { got.append(n); });
        center->addObserver(&observer, "LogoutSuccess", [&](const NSNotification &) { ++other; });

        center->postNotificationName("LoginSuccess", &sender, {{"code", 1}});
        // Posting on the main thread delivers before returning.
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].name, QString("LoginSuccess"));
        QCOMPARE(got[0].object.data(), &sender);
        QCOMPARE(got[0].userInfo.value("code").toInt(), 1);
        QCOMPARE(other, 0);
        center->removeObserver(&observer);
    }

    void destroyedObserverIsForgotten()
    {
        auto *center = NSNotificationCenter::defaultCenter();
        int calls = 0;
        {
            QObject observer;
            center->addObserver(&observer, "PayResult", [&](const NSNotification &) { ++calls; });
            // The count of 1 here proves that the later 0 comes from the observer's destruction
            // and not from a registration that never took place.
            QCOMPARE(center->observerCount("PayResult"), 1);
        }
        QCOMPARE(center->observerCount("PayResult"), 0);
        center->postNotificationName("PayResult");
        QCOMPARE(calls, 0);
    }

    void removeObserverByNameKeepsTheOthers()
    {
        auto *center = NSNotificationCenter::defaultCenter();
        QObject observer;
        int a = 0, b = 0;
        center->addObserver(&observer, "A", [&](const NSNotification &) { ++a; });
        center->addObserver(&observer, "B", [&](const NSNotification &) { ++b; });
        // Given a name, removal ends that registration alone: the posts below leave a at 0 and
        // raise b to 1. Without a name it ends the rest, so the last post leaves b at 1.
        center->removeObserver(&observer, "A");
        center->postNotificationName("A");
        center->postNotificationName("B");
        QCOMPARE(a, 0);
        QCOMPARE(b, 1);
        center->removeObserver(&observer);
        center->postNotificationName("B");
        QCOMPARE(b, 1);
    }

    void handlerMayDestroyAnotherObserverDuringDelivery()
    {
        auto *center = NSNotificationCenter::defaultCenter();
        QObject first;
        auto *second = new QObject;
        int secondCalls = 0;
        // This handler runs first and deletes an observer of the very post being delivered. The
        // centre must therefore notice, before calling each handler, that its observer has gone.
        center->addObserver(&first, "TableViewMove", [&](const NSNotification &) { delete second; });
        center->addObserver(second, "TableViewMove", [&](const NSNotification &) { ++secondCalls; });
        center->postNotificationName("TableViewMove");
        QCOMPARE(secondCalls, 0);
        center->removeObserver(&first);
    }

    void postFromWorkerThreadIsDeliveredOnMainThread()
    {
        auto *center = NSNotificationCenter::defaultCenter();
        QObject observer;
        QThread *deliveredOn = nullptr;
        QVariantMap info;
        center->addObserver(&observer, "ChangeVolume", [&](const NSNotification &n) {
            deliveredOn = QThread::currentThread();
            info = n.userInfo;
        });
        QThread *worker = QThread::create([center] {
            center->postNotificationName("ChangeVolume", nullptr, {{"volume", 0.5}});
        });
        worker->start();
        // Waiting blocks the main thread without running its event loop, so the delivery stays
        // queued until QTRY_VERIFY spins the loop. The handler then writes the locals on this same
        // thread, and they need no lock.
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_VERIFY(deliveredOn != nullptr);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QCOMPARE(info.value("volume").toDouble(), 0.5);
        center->removeObserver(&observer);
    }

    void objectGoneBeforeQueuedDeliveryArrivesAsNull()
    {
        auto *center = NSNotificationCenter::defaultCenter();
        QObject observer;
        bool delivered = false;
        bool objectNull = false;
        center->addObserver(&observer, "Gone", [&](const NSNotification &n) {
            delivered = true;
            objectNull = n.object.isNull();
        });
        auto *sender = new QObject;
        QThread *worker = QThread::create([center, sender] { center->postNotificationName("Gone", sender); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        // The post has been made but not yet delivered, because the event loop has not run since.
        // Deleting the sender in this gap is what makes the handler see a null object.
        delete sender;
        QTRY_VERIFY(delivered);
        QVERIFY(objectNull);
        center->removeObserver(&observer);
    }
};

CW_TEST_MAIN(NotificationCenterTest)
#include "tst_notificationcenter.moc"
