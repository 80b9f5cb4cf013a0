#pragma once
// Every view of the player bar along the bottom of the window; it draws the controller's bar
// state and sends the controls' presses to the controller.
#include "player/bar/TQSongSlider.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class TQButton;
class TQBaseTextField;
class TQLineTextField;
class TQPlayerVC;

class TQPlayerBarView : public QWidget, public TQSongSliderDelegate
{
    Q_OBJECT
public:
    static constexpr int kHeight = 96;
    static constexpr int kLeftWidth = 240;
    static constexpr int kRightWidth = 375;

    // `windowWidth` is the width of the last window when the bar is built (title width W - 708).
    explicit TQPlayerBarView(TQPlayerVC *controller, int windowWidth, QWidget *parent = nullptr);

    void sliderMoved() override;
    double landingSeconds(double fraction) const override;
    // Draws the controller's bar state; counted for tests.
    void refresh();
    int refreshCount() const { return m_refreshCount; }
    // "InfoNotification": the title gets a fixed width by the last window's width.
    void InfoNotificationAction(int lastWindowWidth);

    // The heart's images from its selected state, shown at once.
    void handleFavouriteBtnImage();
    // The greyed heart of a local file.
    void changeFavouriteBtnToUnable();
    void changeInfoBtnEnable(bool enabled);

    QWidget *leftBG() const { return m_leftBG; }
    QWidget *midBG() const { return m_midBG; }
    QWidget *rightBG() const { return m_rightBG; }
    TQButton *playModeBtn() const { return m_playModeBtn; }
    TQButton *preBtn() const { return m_preBtn; }
    TQButton *playBtn() const { return m_playBtn; }
    TQButton *nextBtn() const { return m_nextBtn; }
    TQButton *favouriteBtn() const { return m_favouriteBtn; }
    QLabel *songTypeImg() const { return m_songTypeImg; }
    QWidget *songTypeView() const { return m_songTypeView; }
    TQBaseTextField *songTypeLabel() const { return m_songTypeLabel; }
    TQButton *songTypeBtn() const { return m_songTypeBtn; }
    TQButton *volumBtn() const { return m_volumBtn; }
    TQButton *playListBtn() const { return m_playListBtn; }
    TQButton *infoBtn() const { return m_infoBtn; }
    QLabel *albumIconBtn() const { return m_albumIconBtn; }
    TQLineTextField *songNameTF() const { return m_songNameTF; }
    TQBaseTextField *songArtistTF() const { return m_songArtistTF; }
    TQBaseTextField *songCurrentTimeTF() const { return m_songCurrentTimeTF; }
    TQBaseTextField *songDurationTF() const { return m_songDurationTF; }
    TQSongSlider *songSlider() const { return m_songSlider; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUI();
    void layoutMid();
    // The cover of the bar state: loaded from its URL, or made from its bytes off this thread.
    void showCover();
    TQButton *barButton(const QString &normal, const QString &hover, void (TQPlayerVC::*action)());
    static void setImages(TQButton *button, const QString &normal, const QString &hover);

    QPointer<TQPlayerVC> m_controller;
    int m_titleWidth = 0;
    int m_refreshCount = 0;
    quint64 m_coverShown = 0; // the bar state's cover generation now shown
    QWidget *m_leftBG = nullptr, *m_midBG = nullptr, *m_rightBG = nullptr;
    TQButton *m_playModeBtn = nullptr, *m_preBtn = nullptr, *m_playBtn = nullptr, *m_nextBtn = nullptr,
             *m_favouriteBtn = nullptr;
    QLabel *m_songTypeImg = nullptr;
    QWidget *m_songTypeView = nullptr;
    TQBaseTextField *m_songTypeLabel = nullptr;
    TQButton *m_songTypeBtn = nullptr, *m_volumBtn = nullptr, *m_playListBtn = nullptr, *m_infoBtn = nullptr;
    QLabel *m_albumIconBtn = nullptr;
    TQLineTextField *m_songNameTF = nullptr;
    TQBaseTextField *m_songArtistTF = nullptr, *m_songCurrentTimeTF = nullptr, *m_songDurationTF = nullptr;
    TQSongSlider *m_songSlider = nullptr;
};
