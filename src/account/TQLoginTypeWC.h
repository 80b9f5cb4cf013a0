#pragma once
// The login type window: phone login, register, and the service's external login platforms,
// each opening a service page in a web window of its own. It closes when any login succeeds.
#include "foundation/TQTableView.h"
#include "foundation/TQWindowController.h"

#include <QJsonValue>
#include <QList>
#include <QVariantMap>
#include <memory>

class TQWebWindow;

class TQLoginTypeWC : public TQWindowController, public TQTableViewDataSource
{
    Q_OBJECT
public:
    // The name of the window's layout (kept for the callers' form; one layout exists).
    explicit TQLoginTypeWC(const QString &windowNibName = QStringLiteral("TQLoginTypeWC"));
    ~TQLoginTypeWC() override;
    // Makes the window key and brings it to the front.
    void makeKeyAndOrderFront();

    QList<QVariantMap> arr() const { return m_arr; }
    // The web windows (from the web window module; null until opened).
    TQWebWindow *loginWebWC() const { return m_loginWebWC.get(); }
    TQWebWindow *registerVC() const { return m_registerVC.get(); }
    TQTableView *listView() const { return m_listView; }

    void requestInfo();
    QWidget *tableHeader();
    void setUpUI();
    void loginWithPhone();
    void registerUser();
    void loginSuccess();
    void loginBtnPressed() {}

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *, int) override { return 60; }
    QWidget *viewForRow(TQTableView *table, int row) override;
    bool shouldSelectRow(TQTableView *table, int row) override;

    // The platforms as shown: the service's order with the first "wechat" moved to the top (and
    // records equal to it dropped). Anything but an array gives none.
    static QList<QVariantMap> orderedPlatforms(const QJsonValue &loginPlatforms);
    // The login page of a platform under the API base URL; other names go into the path encoded.
    static QString pageUrlForPlatform(const QString &name);

signals:
    // The platform list was replaced (also with an empty one after a failure).
    void listReloaded();

protected:
    NSWindow *loadWindow() override;
    void windowDidLoad() override;

private:
    void openLoginPage(const QString &url);

    QList<QVariantMap> m_arr;
    std::shared_ptr<TQWebWindow> m_loginWebWC;
    std::shared_ptr<TQWebWindow> m_registerVC;
    TQTableView *m_listView = nullptr;
    QWidget *m_header = nullptr;
};
