#pragma once
// The home page: asks the service once for its layout and shows the rows it lays out.
#include "foundation/TQMainBaseController.h"
#include "home/TQRecommendView.h"

#include <QPointer>

class TQProgressHUD;

class TQRecommendController : public TQMainBaseController
{
    Q_OBJECT
public:
    TQRecommendController();
    TQRecommendView *recommendView() const { return m_recommendView; }
    // Builds the page from a home reply (the request's success path).
    void showReply(const QJsonObject &reply);

signals:
    // The home reply was handled (ok false: the request failed).
    void homeDataHandled(bool ok);

protected:
    void viewDidLoad() override;

private:
    void setUI();
    void request_HomeData();
    void hideHUD();

    QPointer<TQRecommendView> m_recommendView;
    QPointer<TQProgressHUD> m_hud;
};
