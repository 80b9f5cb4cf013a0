// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A row of text tiles from a list of titles that acts as a tab row: one selected at a time,
// the first at the start, the delegate told the tag of each clicked tile.
#include "foundation/TQBaseView.h"

#include <QList>
#include <QStringList>

class TQTapTextFeild;

class TQTapSwitchDelegate
{
public:
    virtual ~TQTapSwitchDelegate() = default;
    virtual void tapSwitch(qint64 tag) = 0;
};

class TQTapView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQTapView(QWidget *parent = nullptr);
    static TQTapView *TapView(const QStringList &taps);

    void setTaps(const QStringList &taps);
    QStringList taps() const { return m_taps; }
    QList<TQTapTextFeild *> tiles() const { return m_tiles; }

    void setDelegate(TQTapSwitchDelegate *delegate) { m_delegate = delegate; }
    TQTapSwitchDelegate *delegate() const { return m_delegate; }

    static constexpr int kTileHeight = 35;
    static constexpr int kSpacing = 15;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tapped(TQTapTextFeild *tile);
    void layoutTiles();

    QStringList m_taps;
    QList<TQTapTextFeild *> m_tiles;
    TQTapSwitchDelegate *m_delegate = nullptr;
};
