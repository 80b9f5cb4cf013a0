#pragma once
// What the catalogue tests share: the local service pointed at by the app, a stand-in main
// window whose width decides the wide layout, and the album page route recorded.
#include "LocalService.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <memory>

namespace cataloguefixture {

bool startService(LocalService &service);
std::unique_ptr<QWidget> mainWindowOfWidth(int width);

// Records album pages asked for instead of opening real ones; `songLists` feeds the menus.
struct Routes
{
    QList<qint64> albums;
    void install();
};

// Waits until the service has logged `count` requests of the endpoint.
// The title a button shows (its attributed title, else its plain text).
QString titleOf(const QAbstractButton *button);

bool waitForRequests(LocalService &service, const QString &endpoint, int count, int ms = 5000);

} // namespace cataloguefixture
