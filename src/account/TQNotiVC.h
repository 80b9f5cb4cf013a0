#pragma once
// The message centre: a panel along the right edge of the content area, over the pages. The main
// window makes one and shows or hides it from the title bar's message button.
#include "account/TQNotiView.h"
#include "foundation/TQOffMainThread.h"
#include "foundation/TQViewController.h"

class TQNotiVC : public TQViewController, public TQNotiDelegate
{
    Q_OBJECT
public:
    TQNotiVC();

    TQNotiView *notiView() const { return m_notiView; }
    bool isHidden() const { return m_isHidden; }
    void setIsHidden(bool hidden) { m_isHidden = hidden; }
    // Unhides the panel and fetches the messages again.
    void showNotiView();
    void hideNotiView() override;
    // Requests the list; its reply replaces the rows (a failed one changes nothing).
    void setData();

protected:
    void viewDidLoad() override;

private:
    TQNotiView *m_notiView = nullptr;
    bool m_isHidden = true;
    // The messages are read, and their rows measured, off the main thread.
    TQOffMainThread::Latest<QList<TQNotiFrameModelPtr>> m_reads{this};
};
