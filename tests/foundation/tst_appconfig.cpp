#include "TestHome.h"

#include "foundation/TQAppConfig.h"
#include "platform/NSUserDefaults.h"

class AppConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("APIBaseURL");
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("WebSiteURL");
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("ShopURL");
    }

    void builtInAddresses()
    {
        QCOMPARE(TQAppConfig::apiBaseURL(), QString(CW_API_BASE_URL));
        QVERIFY(TQAppConfig::apiBaseURL().endsWith('/'));
        QCOMPARE(TQAppConfig::webSiteURL(), QString(CW_WEBSITE_URL));
        QCOMPARE(TQAppConfig::shopURL(), QString(CW_SHOP_URL));
    }

    void userDefaultsOverride_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with slash") << "http://127.0.0.1:4000/api/" << "http://127.0.0.1:4000/api/";
        QTest::newRow("without slash") << "http://127.0.0.1:4000/api" << "http://127.0.0.1:4000/api/";
    }
    void userDefaultsOverride()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        NSUserDefaults::standardUserDefaults()->setObject(stored, "APIBaseURL");
        NSUserDefaults::standardUserDefaults()->setObject("http://127.0.0.1:4000/site/", "WebSiteURL");
        NSUserDefaults::standardUserDefaults()->setObject("http://127.0.0.1:4000/shop/", "ShopURL");
        QCOMPARE(TQAppConfig::apiBaseURL(), expected);
        QCOMPARE(TQAppConfig::webSiteURL(), QString("http://127.0.0.1:4000/site/"));
        QCOMPARE(TQAppConfig::shopURL(), QString("http://127.0.0.1:4000/shop/"));
    }

    void dataLivesInTheContainer()
    {
        const QString expected = cwtest::testHome() + "/Library/Containers/" + CW_BUNDLE_IDENTIFIER;
        QCOMPARE(TQAppConfig::containerPath(), expected);
        QCOMPARE(TQAppConfig::streamCachePath(), expected + "/.Music");
    }
};

CW_TEST_MAIN(AppConfigTest)
#include "tst_appconfig.moc"
