#pragma once
// What the home tests share: the local service pointed at by the app, a stand-in main window
// whose width decides the large layout, and the routes the home rows reach.
#include "LocalService.h"
#include "controls/TQPageRoutes.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <memory>

namespace homefixture {

// Starts the service on a free port and points the app at it; its requests show their spinner
// and login alert as in the program.
bool startService(LocalService &service);
// A plain window registered as the main window, `width` wide (1800: the large layout).
std::unique_ptr<QWidget> mainWindowOfWidth(int width);

// Records the pages the rows ask for instead of opening real ones.
struct Routes
{
    QList<qint64> albums;
    QList<qint64> songMenus;
    QList<qint64> tabs;
    QList<TQSongMenuModelPtr> songLists;
    void install();
    void clear();
};

// A home reply with the given content (`content` absent: none).
QJsonObject reply(const QJsonObject &content);
QJsonObject reply();
QJsonObject items(const QJsonArray &items, const QJsonObject &more = {});

} // namespace homefixture
