// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A tab container for the album's detail panels: the panel of the chosen tab comes to the
// front. Its panels are given from outside; without them it feeds nothing.
#include "album/TQAlbumCommentFrameModel.h"
#include "controls/TQOptionalView.h"
#include "models/TQStreamingAlbumDetailModel.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class TQAlbumDetailCommentView;
class TQAlbumDetailIntroView;
class TQAlbumDetailOtherView;
class TQAlbumDetailSingleView;

class TQAlbumDetailBottom : public QWidget, public TQSwitchDelegate
{
    Q_OBJECT
public:
    static TQAlbumDetailBottom *AlbumDetailBottom(const QStringList &columns);

    QStringList columns() const { return m_columns; }
    void setViews(const QList<QWidget *> &views) { m_views = views; }
    QList<QWidget *> views() const { return m_views; }
    // Panels found among `views` by kind.
    void setPanels(TQAlbumDetailSingleView *single, TQAlbumDetailIntroView *intro, TQAlbumDetailOtherView *other,
                   TQAlbumDetailCommentView *comment);

    // Brings the panel of that tab to the front; an index without a panel changes nothing.
    void switchOptionalIndex(qint64 index) override;
    void setAlbumModel(const TQStreamingAlbumDetailModelPtr &album);
    void setCommentFrameModels(const QList<TQAlbumCommentFrameModelPtr> &models);

private:
    explicit TQAlbumDetailBottom(QWidget *parent = nullptr) : QWidget(parent) {}

    QStringList m_columns;
    QList<QWidget *> m_views;
    QPointer<TQAlbumDetailSingleView> m_singleView;
    QPointer<TQAlbumDetailIntroView> m_introView;
    QPointer<TQAlbumDetailOtherView> m_otherView;
    QPointer<TQAlbumDetailCommentView> m_commentView;
};

// An empty disc information item.
class NSDiscInfoItem : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void leftName(const QVariant &) {}
};
