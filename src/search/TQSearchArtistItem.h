#pragma once
// One artist of the artists tab: a head image over the artist's name.
#include "home/TQCollectionItem.h"
#include "models/TQArtistSModel.h"

class QLabel;
class TQBaseTextField;

class TQSearchArtistItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSearchArtistItem";
    explicit TQSearchArtistItem(QWidget *parent = nullptr);
    // Shows the plain name; keeps nothing.
    void setArtistModel(const TQArtistSModelPtr &model);
    QLabel *headImg() const { return m_headImg; }
    TQBaseTextField *nameLb() const { return m_nameLb; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_headImg = nullptr;
    TQBaseTextField *m_nameLb = nullptr;
};
