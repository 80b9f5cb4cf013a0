// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// Base of the album's detail panels: a view with a white background of its own.
#include <QWidget>

class TQAlbumDetailBaseView : public QWidget
{
    Q_OBJECT
public:
    explicit TQAlbumDetailBaseView(QWidget *parent = nullptr);
};

class TQAlbumDetailImageView : public TQAlbumDetailBaseView
{
    Q_OBJECT
public:
    using TQAlbumDetailBaseView::TQAlbumDetailBaseView;
};

class TQAlbumDetailVedioView : public TQAlbumDetailBaseView
{
    Q_OBJECT
public:
    using TQAlbumDetailBaseView::TQAlbumDetailBaseView;
};
