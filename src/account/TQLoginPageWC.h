#pragma once
// A service login page in a window: after every finished navigation the page is read for a
// login (the result element, then the hidden values). The first user taken from a page of the
// service's own origin is stored and announced with "LoginSuccess", and the window closes; pages
// of any other origin, and results naming nobody, are ignored.
#include "account/TQWebPageWC.h"

#include <QVariantMap>
#include <optional>

class TQLoginPageWC : public TQWebPageWC
{
    Q_OBJECT
public:
    // A user has been taken from a page of this window; every later result is ignored.
    bool bHasLogin() const { return m_bHasLogin; }

signals:
    // Both reads of a finished navigation are done; `took` when one of them logged a user in.
    void pageRead(const QUrl &url, bool took);

protected:
    explicit TQLoginPageWC(const QString &windowNibName, QObject *parent = nullptr);
    ~TQLoginPageWC() override;
    void windowDidLoad() override;

private:
    void webViewDidFinishNavigation();
    bool take(const std::optional<QVariantMap> &user);

    bool m_bHasLogin = false;
    bool m_gone = false;    // being destroyed: the page may still answer while its view goes
    quint64 m_document = 0; // counts documents, so a read that arrives late is not taken for a newer one
};
