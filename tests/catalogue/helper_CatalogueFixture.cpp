#include "helper_CatalogueFixture.h"

#include "controls/TQPageRoutes.h"
#include "foundation/TQAppConfig.h"
#include "foundation/TQWindowMetrics.h"
#include "platform/NSAttributedTitle.h"
#include "platform/NSUserDefaults.h"

#include <QDir>
#include <QTest>

bool cataloguefixture::startService(LocalService &service)
{
    if (!QDir().mkpath(TQAppConfig::streamCachePath()) || !service.start(0))
        return false;
    // The address is read only after start() has succeeded.
    NSUserDefaults::standardUserDefaults()->setObject(service.baseUrl(), QStringLiteral("APIBaseURL"));
    return true;
}

std::unique_ptr<QWidget> cataloguefixture::mainWindowOfWidth(int width)
{
    auto w = std::make_unique<QWidget>();
    w->resize(width, 800);
    // Only a raw pointer is registered here; the returned unique_ptr is what keeps the window
    // alive.
    TQWindowMetrics::setMainWindow(w.get());
    return w;
}

void cataloguefixture::Routes::install()
{
    // The route captures this Routes object, so it must outlive the route's use.
    TQPageRoutes::shared().albumPage = [this](qint64 id) {
        albums << id;
        return std::make_shared<NSViewController>();
    };
}

bool cataloguefixture::waitForRequests(LocalService &service, const QString &endpoint, int count, int ms)
{
    return QTest::qWaitFor([&] { return service.requests(endpoint).size() >= count; }, ms);
}

QString cataloguefixture::titleOf(const QAbstractButton *button)
{
    if (const auto t = NSAttributedTitleSupport::attributedTitle(button))
        return t->text;
    return button->text();
}
