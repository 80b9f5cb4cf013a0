// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// Two home views no page makes: a "歌曲" row with a play button, and a 100 × 100 song cell.
#include "home/TQRecommendBaseCell.h"

class QLabel;
class TQBaseTextField;
class TQButton;

class TQMusicListCell : public TQRecommendBaseCell
{
    Q_OBJECT
public:
    explicit TQMusicListCell(const QRect &frame);
    static TQMusicListCell *cellWithTableView(TQTableView *table);
    void initUI() override;
};

class TQSongCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQSongCell(const QRect &frame, QWidget *parent = nullptr);
    static TQSongCell *cellWithTableView(TQTableView *table);
    void setMusicCover(const QString &imageName, const QString &musicName);
    TQBaseTextField *musicName() const { return m_name; }

private:
    QLabel *m_cover = nullptr;
    TQBaseTextField *m_name = nullptr;
};
