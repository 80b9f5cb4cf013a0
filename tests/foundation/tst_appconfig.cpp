/*
 * Checks the addresses and folders that TQAppConfig reports. Values stored in NSUserDefaults take
 * the place of the built-in addresses, and the folders follow the test home. cleanup() removes the
 * stored values after each test, so the built-in ones apply again.
 */
#include "TestHome.h"

#include "foundation/TQAppConfig.h"
#include "platform/NSUserDefaults.h"

class AppConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Left in place, an override would still apply when a later test asks for the built-in
        // address.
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
        QTest::newRow("with slash") << "http://127.0.0.1:4000/api/"
                                    << "http://127.0.0.1:4000/api/";
        // A stored address without a final slash gets one: ".../api" is reported as ".../api/",
        // while ".../api/" does not get a second.
        QTest::newRow("without slash") << "http://127.0.0.1:4000/api"
                                       << "http://127.0.0.1:4000/api/";
    }
    void userDefaultsOverride()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        NSUserDefaults::standardUserDefaults()->setObject(stored, "APIBaseURL");
        // These two are the same in each row and already end with a slash; they must come back
        // unchanged.
        NSUserDefaults::standardUserDefaults()->setObject("http://127.0.0.1:4000/site/", "WebSiteURL");
        NSUserDefaults::standardUserDefaults()->setObject("http://127.0.0.1:4000/shop/", "ShopURL");
        QCOMPARE(TQAppConfig::apiBaseURL(), expected);
        QCOMPARE(TQAppConfig::webSiteURL(), QString("http://127.0.0.1:4000/site/"));
        QCOMPARE(TQAppConfig::shopURL(), QString("http://127.0.0.1:4000/shop/"));
    }

    // The test home sets XDG_DATA_HOME and XDG_CACHE_HOME to the usual places under it.
    void dataAndCachesFollowTheXdgFolders()
    {
        const QString home = cwtest::testHome();
        // The folder text and CW_BUNDLE_IDENTIFIER are joined by the compiler, so the macro has to
        // be a string literal.
        QCOMPARE(TQAppConfig::dataPath(), home + "/.local/share/" CW_BUNDLE_IDENTIFIER);
        QCOMPARE(TQAppConfig::cachePath(), home + "/.cache/" CW_BUNDLE_IDENTIFIER);
        // The stream cache lies inside the cache folder, so clearing that folder as a whole takes
        // the streams too.
        QCOMPARE(TQAppConfig::streamCachePath(), home + "/.cache/" CW_BUNDLE_IDENTIFIER "/.Music");
        // This path hangs on the home folder directly and lies in neither XDG folder.
        QCOMPARE(TQAppConfig::earlierContainerPath(), home + "/Library/Containers/" CW_BUNDLE_IDENTIFIER);
    }
};

CW_TEST_MAIN(AppConfigTest)
#include "tst_appconfig.moc"
