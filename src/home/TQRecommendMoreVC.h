#pragma once
// The more-albums page: up to 99 latest releases or recommended albums in a scrolling grid of
// album tiles under a title; a click opens the album page.
#include "foundation/TQBaseView.h"
#include "foundation/TQViewController.h"
#include "models/TQLatesReleaseAlbumModel.h"

#include <QPointer>

class QScrollArea;
class TQBaseTextField;
class TQCollectionGrid;

class TQRecommendMoreView : public TQBaseView
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 99;
    TQRecommendMoreView(bool isRecommend, const QString &title, QWidget *parent = nullptr);

    bool isRecommend() const { return m_isRecommend; }
    const QList<TQLatesReleaseAlbumModelPtr> &musicArray() const { return m_musicArray; }
    TQCollectionGrid *cateCollectionView() const { return m_grid; }
    TQBaseTextField *titleField() const { return m_title; }
    QScrollArea *scrollView() const { return m_scroll; }
    void clickTile(int index);

signals:
    void albumsArrived();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUI();
    void setData();
    void layoutGrid();

    bool m_isRecommend = false;
    QString m_titleName;
    qint64 m_pageNo = 0;
    QList<TQLatesReleaseAlbumModelPtr> m_musicArray;
    TQBaseView *m_titleBar = nullptr;
    TQBaseTextField *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    TQCollectionGrid *m_grid = nullptr;
};

class TQRecommendMoreVC : public TQViewController
{
    Q_OBJECT
public:
    TQRecommendMoreVC();
    // Comes first: the view that setIsRecommend makes takes it.
    void setTitleName(const QString &title) { m_titleName = title; }
    QString titleName() const { return m_titleName; }
    void setIsRecommend(bool isRecommend);
    TQRecommendMoreView *recommendMoreView() const { return m_recommendMoreView; }

private:
    QString m_titleName;
    QPointer<TQRecommendMoreView> m_recommendMoreView;
};
