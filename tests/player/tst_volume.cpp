/*
 * Drives the player's volume controls with synthetic presses, slider moves and mute toggles, then
 * checks what they leave behind. Results are read from the shared user manager, the bar's fill
 * height, the button image and the posted notifications. Since the user manager outlives each
 * test, every test starts again from full volume, unmuted.
 */
#include "TestHome.h"
#include "controls/TQButton.h"
#include "foundation/TQUserManager.h"
#include "platform/NSNotificationCenter.h"
#include "player/bar/TQVolumnVC.h"
#include "player/bar/TQVolumnView.h"
#include "player/idle/TQSliderVC.h"

#include <QSlider>

#include <QMouseEvent>
#include <QTest>

namespace {
void pressAtHeight(QWidget *bar, double above)
{
    // Widget y grows downwards, so the wanted height is taken from the bar's own: with 128 pixels,
    // 32 above the bottom becomes y = 96.
    const QPointF p(3, bar->height() - above);
    QMouseEvent ev(QEvent::MouseButtonPress, p, bar->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &ev);
}
} // namespace

class TestVolume : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs init before every test function and every data row, so a volume stored by
        // one row cannot leak into the next.
        TQUserManager::shared()->saveVolumn(1.0f);
        TQUserManager::shared()->saveMute(false);
    }

    void layout()
    {
        TQVolumnVC vc;
        QWidget *v = vc.view();
        QCOMPARE(v->size(), QSize(32, 184));
        // The bar ends at 20 + 128 = 148, which leaves 4 pixels before the button at 152.
        QCOMPARE(vc.volumnView()->geometry(), QRect(12, 20, 7, 128));
        QCOMPARE(vc.volumnView()->fillHeight(), 128);
        QCOMPARE(vc.volumn()->geometry(), QRect(1, 152, 30, 30));
        QCOMPARE(vc.volumn()->shownImageName(), QStringLiteral("icn_player_volume_on_normal"));
    }

    void storedAboveOneIsCorrected()
    {
        // Building the view alone has to limit the fill and write the corrected 1.0 back.
        TQUserManager::shared()->saveVolumn(1.5f);
        TQVolumnView bar;
        QCOMPARE(bar.fillHeight(), 128);
        QCOMPARE(TQUserManager::shared()->getVolumn(), 1.0f);
    }

    void clickStoresBeforePosting_data()
    {
        QTest::addColumn<double>("above");
        QTest::addColumn<float>("volume");
        QTest::newRow("bottom") << 0.0 << 0.0f;
        // The expected volume is the height over the bar's 128 pixels, here 32 / 128 = 0.25.
        QTest::newRow("32 above") << 32.0 << 0.25f;
        QTest::newRow("middle") << 64.0 << 0.5f;
        QTest::newRow("top") << 128.0 << 1.0f;
    }
    void clickStoresBeforePosting()
    {
        QFETCH(double, above);
        QFETCH(float, volume);
        TQVolumnVC vc;
        vc.view();
        QObject observer;
        QList<float> storedAtPost, posted;
        NSNotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("ChangeVolume"),
                                                           [&](const NSNotification &n) {
                                                               // Read inside the callback: a notification delivered
                                                               // ahead of the store would record the 1.0 from init
                                                               // and fail below, except in the top row, which
                                                               // expects 1.0 anyway.
                                                               storedAtPost << TQUserManager::shared()->getVolumn();
                                                               posted << n.userInfo.value("object").toFloat();
                                                           });
        pressAtHeight(vc.volumnView(), above);
        QTRY_COMPARE(posted.size(), 1);
        QCOMPARE(posted.first(), volume);
        QCOMPARE(storedAtPost.first(), volume);
        QCOMPARE(TQUserManager::shared()->getVolumn(), volume);
        QCOMPARE(vc.volumnView()->fillHeight(), int(above));
    }

    void muteToggles()
    {
        TQVolumnVC vc;
        vc.view();
        QObject observer;
        QList<bool> storedAtPost;
        NSNotificationCenter::defaultCenter()->addObserver(&observer, QStringLiteral("SetPlayerMute"),
                                                           [&](const NSNotification &) {
                                                               storedAtPost << TQUserManager::shared()->getMuted();
                                                           });
        vc.mutePlayer();
        QCOMPARE(vc.volumn()->shownImageName(), QStringLiteral("icn_player_volume_off_normal"));
        vc.mutePlayer();
        QCOMPARE(vc.volumn()->shownImageName(), QStringLiteral("icn_player_volume_on_normal"));
        QTRY_COMPARE(storedAtPost.size(), 2);
        // The flag is sampled at each delivery, so the order matters: muted first, then unmuted.
        QCOMPARE(storedAtPost, (QList<bool>{true, false}));
        QCOMPARE(TQUserManager::shared()->getMuted(), false);
        // A volume chosen while muted is stored, mute stays.
        vc.mutePlayer();
        pressAtHeight(vc.volumnView(), 32);
        QCOMPARE(TQUserManager::shared()->getVolumn(), 0.25f);
        QVERIFY(TQUserManager::shared()->getMuted());
    }

    void sliderVCReportsValue()
    {
        // Declared ahead of the controller, so it is destroyed after it and the delegate pointer
        // stays valid for the controller's whole life.
        struct Rec : TQVolumnChangeDelegate
        {
            QList<double> values;
            void changeVolumn(double v) override { values << v; }
        } rec;
        TQSliderVC vc;
        vc.view();
        vc.setDelegate(&rec);
        QCOMPARE(vc.slider()->geometry(), QRect(0, 0, 50, 90));
        vc.slider()->setValue(TQSliderVC::kSteps / 2);
        QCOMPARE(rec.values, (QList<double>{0.5}));
        QCOMPARE(TQUserManager::shared()->getVolumn(), 1.0f); // it stores nothing
    }
};

CW_TEST_MAIN(TestVolume)
#include "tst_volume.moc"
