// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A banner item of the small-banner strip laid out on its own; no row uses it.
#include <QWidget>

class TQThreeBannerItem : public QWidget
{
    Q_OBJECT
public:
    explicit TQThreeBannerItem(QWidget *parent = nullptr);
    QWidget *bannerItem() const { return m_bannerItem; }

private:
    QWidget *m_bannerItem = nullptr;
};
