// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A panel of the album's facts as label and value rows (900 × 40).
#include "album/idle/TQAlbumDetailBaseView.h"

#include <QStringList>

class QScrollArea;
class TQAlbumInfoCell;

class TQAlbumDetailOtherView : public TQAlbumDetailBaseView
{
    Q_OBJECT
public:
    explicit TQAlbumDetailOtherView(QWidget *parent = nullptr);
    QStringList leftNames() const { return m_leftNames; }
    // One value per label; values past the fifth get no label.
    void setRightNames(const QStringList &names);
    QStringList rightNames() const { return m_rightNames; }
    TQAlbumInfoCell *rowAt(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList m_leftNames;
    QStringList m_rightNames;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_musicInfo = nullptr;
    QList<TQAlbumInfoCell *> m_rows;
};
