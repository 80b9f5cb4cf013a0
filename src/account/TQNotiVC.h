#pragma once
// The message centre panel over the content area.
#include "foundation/TQViewController.h"

class TQNotiVC : public TQViewController
{
    Q_OBJECT
public:
    TQNotiVC();

    bool isHidden() const { return m_isHidden; }
    void setIsHidden(bool hidden) { m_isHidden = hidden; }
    // Unhides the panel and fetches the messages again.
    void showNotiView();
    void hideNotiView();

protected:
    void viewDidLoad() override;

private:
    void requestMessages();
    bool m_isHidden = true;
};
