#pragma once
// The home layout (streaming/home/get, one of the pages under "homePages") and the cover images
// it names, served as real PNG files under "img/".
#include "ServiceContext.h"
#include "ServiceRouter.h"

#include <QByteArray>
#include <QString>

namespace HomeEndpoints {
void install(ServiceRouter &router, ServiceContext &ctx);
// A square PNG of `side` pixels whose colours follow the name, so each cover looks its own.
QByteArray coverPng(const QString &name, int side = 300);
}
