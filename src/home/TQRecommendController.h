#pragma once
// The home page: the rows the service lays out.
#include "foundation/TQMainBaseController.h"
#include "home/TQRecommendView.h"

#include <QPointer>

class TQRecommendController : public TQMainBaseController
{
    Q_OBJECT
public:
    TQRecommendController();
    TQRecommendView *recommendView() const { return m_recommendView; }

protected:
    void viewDidLoad() override;

private:
    void requestData();
    QPointer<TQRecommendView> m_recommendView;
};
