#pragma once
// The quality selector of the album header: a hi-res badge and a dark box with the current
// quality text and a dropdown arrow. A click opens the list of qualities; a pick goes into the box.
// The pick is kept here: nobody is told.
#include "foundation/TQBaseView.h"

#include <QStringList>

class QLabel;
class TQButton;
class TQCornerView;
class TQTapTextFeild;

class TQBitRateView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQBitRateView(QWidget *parent = nullptr);

    // Shows entry 0, then stores the list.
    void setBitrates(const QStringList &bitrates);
    QStringList bitrates() const { return m_bitrates; }
    // false moves the box to the left edge and hides the badge; true brings the badge back.
    void setIsHires(bool hires);
    bool isHires() const { return m_isHires; }

    // Opens the list below the box.
    void bubble(QObject *sender = nullptr);

    QLabel *songTypeImg() const { return m_songTypeImg; }
    TQCornerView *songTypeView() const { return m_songTypeView; }
    TQTapTextFeild *songTypeLabel() const { return m_songTypeLabel; }
    TQButton *songTypeBtn() const { return m_songTypeBtn; }
    qint64 currentFilterIndex() const { return m_currentFilterIndex; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    QStringList m_bitrates;
    bool m_isHires = true;
    QLabel *m_songTypeImg = nullptr;
    TQCornerView *m_songTypeView = nullptr;
    TQTapTextFeild *m_songTypeLabel = nullptr;
    TQButton *m_songTypeBtn = nullptr;
    qint64 m_currentFilterIndex = 0;
    QSize m_badgeSize{24, 24};
    int m_boxGap = 12;
};
