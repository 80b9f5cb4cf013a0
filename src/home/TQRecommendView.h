#pragma once
// The home page's view: its rows sit in one scrolling table.
#include "foundation/TQBaseView.h"

class QScrollArea;

class TQRecommendView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQRecommendView(QWidget *parent = nullptr);
    QScrollArea *recommendView() const { return m_table; }
    // Scrolls the table one point further down (after each change of the main page).
    void tableViewMove();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *m_table = nullptr;
};
