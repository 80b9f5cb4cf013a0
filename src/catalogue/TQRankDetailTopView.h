#pragma once
// The header of the chart detail page: the "排行" badge and the chart's title, play all and
// multi-select, and the tabs of tracks and comments.
#include "controls/TQOptionalView.h"

#include <QWidget>

class TQBaseTextField;
class TQTapTextFeild;

class TQRankDetailTopViewDelegate
{
public:
    virtual ~TQRankDetailTopViewDelegate() = default;
    virtual void tabbarSwitch(qint64 index) = 0;
    virtual void TQRankDetailTopViewPlayAll() = 0;
    virtual void multPress() = 0;
    // Whether the chart's tracks have come (multi-select has nothing to pick from before).
    virtual bool hasTracks() const = 0;
};

class TQRankDetailTopView : public QWidget, public TQSwitchDelegate
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQRankDetailTopViewIdentity";
    explicit TQRankDetailTopView(QWidget *parent = nullptr);

    void setDelegate(TQRankDetailTopViewDelegate *delegate) { m_delegate = delegate; }
    void setTitle(const QString &title);
    void switchOptionalIndex(qint64 index) override;
    // The two tiles' click, by tag: 0 play all, 1 multi-select.
    void tapAction(TQTapTextFeild *tile);

    TQBaseTextField *rankName() const { return m_rankName; }
    TQOptionalView *optionView() const { return m_optionView; }
    TQTapTextFeild *playAllTile() const { return m_playAll; }
    TQTapTextFeild *multTile() const { return m_mult; }

private:
    TQRankDetailTopViewDelegate *m_delegate = nullptr;
    TQOptionalView *m_optionView = nullptr;
    TQBaseTextField *m_rankName = nullptr;
    TQTapTextFeild *m_playAll = nullptr;
    TQTapTextFeild *m_mult = nullptr;
    QWidget *m_separator = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
