/*
 * Declares a self-selecting entry whose owner supplies the action. It marks itself on a press, but
 * clearing the mark when something else is chosen is left to the owner.
 */
#pragma once
// The "发现音乐" entry above the sidebar's table.
#include "foundation/TQBaseView.h"

#include <functional>

class TQBaseTextField;

class TQFindMusicView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQFindMusicView(QWidget *parent = nullptr);
    // Changes the looks and the flag only; the callback is not run.
    void setIsSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Runs on a press of any mouse button; an empty function is allowed and skipped.
    void setFindMusic(std::function<void()> fn) { m_findMusic = std::move(fn); }
    QWidget *tishi() const { return m_tishi; }
    TQBaseTextField *name() const { return m_name; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_name = nullptr;
    QWidget *m_tishi = nullptr;
    bool m_selected = false;
    std::function<void()> m_findMusic;
};
