// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A plain view holding one track list panel of the album body, filling itself; the chart page
// does not place it (its tracks are its own rows).
#include <QWidget>

class TQAlbumDetailSingleView;

class TQRankDetailBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit TQRankDetailBottomView(QWidget *parent = nullptr);
    TQAlbumDetailSingleView *singleView() const { return m_singleView; }

private:
    TQAlbumDetailSingleView *m_singleView = nullptr;
};
