/*
 * Runs modal alerts without a user: a test hook receives the alert and presses a key or clicks a
 * button, and runModal then returns the index of the chosen button, or -1 for Escape. The hook has
 * to be set before runModal, which would otherwise wait for input.
 */
#include "TestHome.h"

#include "platform/TQAlertPresenter.h"

#include <QPushButton>

class AlertPresenterTest : public QObject
{
    Q_OBJECT
private slots:
    // The hook is shared by all alerts and may hold references to a finished test's locals, so it
    // is dropped after each test.
    void cleanup() { TQAlertPresenter::setTestHook({}); }

    void buttonsStandRightToLeftAndFirstIsDefault()
    {
        QList<int> xs;
        bool firstIsDefault = false;
        QString message;
        TQAlertPresenter::setTestHook([&](TQAlertPresenter *alert) {
            message = alert->messageText();
            for (QPushButton *b : alert->buttons())
                xs.append(b->mapTo(alert, QPoint(0, 0)).x());
            firstIsDefault = alert->buttons().first()->isDefault();
            // Return goes to the alert rather than to a button, so the result 0 below shows that
            // the default button answers it.
            QTest::keyClick(alert, Qt::Key_Return);
        });
        TQAlertPresenter alert;
        alert.setMessageText("删除?");
        alert.addButtonWithTitle("A");
        alert.addButtonWithTitle("B");
        alert.addButtonWithTitle("C");
        QCOMPARE(alert.runModal(), 0);
        QCOMPARE(message, QString("删除?"));
        QCOMPARE(xs.size(), 3);
        QVERIFY(xs[0] > xs[1]);
        QVERIFY(xs[1] > xs[2]);
        QVERIFY(firstIsDefault);
    }

    void clickedButtonIsAnswered()
    {
        TQAlertPresenter::setTestHook([](TQAlertPresenter *alert) { alert->buttons().at(1)->click(); });
        TQAlertPresenter alert;
        alert.addButtonWithTitle("first");
        alert.addButtonWithTitle("second");
        QCOMPARE(alert.runModal(), 1);
    }

    void escapeAnswersNoButton()
    {
        TQAlertPresenter::setTestHook([](TQAlertPresenter *alert) { QTest::keyClick(alert, Qt::Key_Escape); });
        TQAlertPresenter alert;
        alert.addButtonWithTitle("only");
        QCOMPARE(alert.runModal(), -1);
    }
};

CW_TEST_MAIN(AlertPresenterTest)
#include "tst_alertpresenter.moc"
