#pragma once
// What a web view is created with: the profile its page uses and its user content controller.
#include <QObject>
#include <QPointer>

#include <QWebEngineProfile>
class YUserContentController;

class YWebViewConfiguration : public QObject
{
    Q_OBJECT
public:
    explicit YWebViewConfiguration(QObject *parent = nullptr);

    // May be null: the view then makes one and sets it here.
    YUserContentController *userContentController() const { return m_controller; }
    void setUserContentController(YUserContentController *controller);

    // The default profile unless set.
    QWebEngineProfile *profile() const;
    void setProfile(QWebEngineProfile *profile) { m_profile = profile; }

private:
    QPointer<YUserContentController> m_controller;
    QPointer<QWebEngineProfile> m_profile;
};
