/*
 * Holds a tag's model together with the field that shows its keyword, and paints its own
 * background. setTagsModel updates both, so the word read on a click is the one on screen.
 */
#pragma once
// A hot search word as a rounded tag in the search popover.
#include "home/TQCollectionItem.h"
#include "search/TQTagsModel.h"

class TQBaseTextField;

class TQSearchHotItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSearchHotItemIdentity";
    explicit TQSearchHotItem(QWidget *parent = nullptr);
    void setTagsModel(const TQTagsModelPtr &model);
    TQTagsModelPtr tagsModel() const { return m_tagsModel; }
    TQBaseTextField *tagName() const { return m_tagName; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_tagName = nullptr;
    TQTagsModelPtr m_tagsModel;
};
