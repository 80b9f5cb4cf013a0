#pragma once
// The action bar of multi-select mode: select-all toggle, count label, three actions and the
// exit button. It keeps no selection and does no work: every click goes to the delegate.
#include "controls/batch/TQBatchViewDelegate.h"
#include "foundation/TQBaseView.h"

class TQBaseTextField;
class TQButton;
class TQTapTextFeild;

class TQBatchView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQBatchView(QWidget *parent = nullptr);

    void setDelegate(TQBatchViewDelegate *delegate) { m_delegate = delegate; }
    TQBatchViewDelegate *delegate() const { return m_delegate; }

    TQTapTextFeild *selectAllBtn() const { return m_selectAllBtn; }
    TQBaseTextField *sumSelect() const { return m_sumSelect; }
    TQTapTextFeild *nextplay() const { return m_nextplay; }
    // Shows "添加到播放列表" (the names cross over; text and message match).
    TQTapTextFeild *addSongMenu() const { return m_addSongMenu; }
    // Shows "添加到歌单".
    TQTapTextFeild *addPlaylist() const { return m_addPlaylist; }
    TQButton *exit() const { return m_exit; }

    // The exit button's action.
    void exitMulti();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();

    TQBatchViewDelegate *m_delegate = nullptr;
    TQTapTextFeild *m_selectAllBtn = nullptr;
    TQBaseTextField *m_sumSelect = nullptr;
    TQTapTextFeild *m_nextplay = nullptr;
    TQTapTextFeild *m_addSongMenu = nullptr;
    TQTapTextFeild *m_addPlaylist = nullptr;
    TQButton *m_exit = nullptr;
};
