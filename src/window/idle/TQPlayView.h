// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A white strip with a play button and a progress slider (0 to 1) that report to a delegate.
#include "foundation/TQView.h"
#include "player/idle/AVQueuePlayer.h"

#include <QPointer>

class PlayerDelegate;
class QSlider;
class TQButton;

class TQPlayView : public TQView
{
    Q_OBJECT
public:
    explicit TQPlayView(const QRect &frame, QWidget *parent = nullptr);

    TQButton *playButton() const { return m_playButton; }
    QSlider *slider() const { return m_slider; }
    void setDelegate(PlayerDelegate *delegate) { m_delegate = delegate; }
    // Kept for the owner (the strip holds it); the strip itself never uses it.
    void setPlayer(AVQueuePlayer *player);
    AVQueuePlayer *player() const { return m_player; }

    void play();
    // Shows a position without telling the delegate.
    void progressMove(float value);
    void sliderAction();
    float sliderValue() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQButton *m_playButton = nullptr;
    QSlider *m_slider = nullptr;
    QPointer<AVQueuePlayer> m_player;
    PlayerDelegate *m_delegate = nullptr;
};
