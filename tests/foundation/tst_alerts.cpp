/*
 * Checks the alerts that TQTool shows: their buttons, default button, text and style, and whether
 * the callback runs. answerWith() installs a hook in TQAlertPresenter that notes what the alert
 * looks like and then presses a key or a button. It has to be called before the alert is shown,
 * and the Seen object it fills must live until the hook is removed.
 */
#include "TestHome.h"

#include "foundation/TQTool.h"
#include "platform/TQAlertPresenter.h"

#include <QPushButton>

namespace {
struct Seen
{
    QStringList titlesRightToLeft;
    QString defaultTitle;
    QString message;
    // Starts as a style that no test expects, so a hook that never ran cannot pass the style
    // check.
    TQAlertPresenter::Style style = TQAlertPresenter::Warning;
};

// Records the alert as shown, then answers it with `answer` ("Return" or a button title).
void answerWith(const QString &answer, Seen *seen)
{
    // The answer is copied into the hook, but seen is only pointed to.
    TQAlertPresenter::setTestHook([answer, seen](TQAlertPresenter *alert) {
        QList<QPushButton *> buttons = alert->buttons();
        // Positions are mapped to the alert, so they can be compared even if the buttons have
        // different parents. A larger x comes first.
        std::sort(buttons.begin(), buttons.end(), [alert](QPushButton *l, QPushButton *r) {
            return l->mapTo(alert, QPoint()).x() > r->mapTo(alert, QPoint()).x();
        });
        for (QPushButton *b : buttons) {
            seen->titlesRightToLeft << b->text();
            if (b->isDefault())
                seen->defaultTitle = b->text();
        }
        seen->message = alert->messageText();
        seen->style = alert->alertStyle();
        if (answer == "Return") {
            // The key goes to the alert itself, not to a button, so the alert has to pick its
            // default answer.
            QTest::keyClick(alert, Qt::Key_Return);
            return;
        }
        for (QPushButton *b : buttons) {
            if (b->text() == answer)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
}
} // namespace

class AlertsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and data row, as the hook still points at a local Seen.
    void cleanup() { TQAlertPresenter::setTestHook({}); }

    void notice()
    {
        Seen seen;
        answerWith("Return", &seen);
        TQTool::showAlertWithMsg("网络错误");
        QCOMPARE(seen.titlesRightToLeft, QStringList{"好的"});
        QCOMPARE(seen.defaultTitle, QString("好的"));
        QCOMPARE(seen.message, QString("网络错误"));
        QCOMPARE(seen.style, TQAlertPresenter::Informational);
    }

    void questions_data()
    {
        QTest::addColumn<bool>("deviceForm");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("callbackRuns");
        QTest::newRow("question 确定") << false << "确定" << true;
        QTest::newRow("question 取消") << false << "取消" << false;
        QTest::newRow("question Return") << false << "Return" << true;
        QTest::newRow("device 登陆") << true << "登陆" << true;
        QTest::newRow("device 取消") << true << "取消" << false;
        // Return picks 取消 here, so the callback must not run; in the plain question it picks 确定
        // and the callback runs.
        QTest::newRow("device Return") << true << "Return" << false;
    }
    void questions()
    {
        QFETCH(bool, deviceForm);
        QFETCH(QString, answer);
        QFETCH(bool, callbackRuns);
        Seen seen;
        answerWith(answer, &seen);
        bool ran = false;
        bool alertStillUp = false;
        auto callback = [&] {
            ran = true;
            // Noted inside the callback, because the alert is gone in either case once the call
            // has returned.
            alertStillUp = TQAlertPresenter::current() != nullptr;
        };
        if (deviceForm)
            TQTool::showDeviceFullAlertWithMsg("目前只支持三台设备终端同时在线，请确保您目前在线的设备数量。",
                                               callback);
        else
            TQTool::showAlertWithMsg("确定要删除吗？", callback);
        QCOMPARE(ran, callbackRuns);
        QVERIFY(!alertStillUp); // runs after the alert has closed
        QCOMPARE(seen.style, TQAlertPresenter::Critical);
        const QStringList expected = deviceForm ? QStringList{"取消", "登陆"} : QStringList{"确定", "取消"};
        QCOMPARE(seen.titlesRightToLeft, expected);
        // In both forms the rightmost button is the default one.
        QCOMPARE(seen.defaultTitle, expected.first());
    }
};

CW_TEST_MAIN(AlertsTest)
#include "tst_alerts.moc"
