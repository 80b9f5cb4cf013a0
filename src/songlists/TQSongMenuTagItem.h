#pragma once
// One category tag of the category popover: its name, white while the pointer is over it.
#include "home/TQCollectionItem.h"
#include "models/TQSongCateModel.h"

class TQBaseTextField;

class TQSongMenuTagItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSongMenuTagItemIdentity";
    explicit TQSongMenuTagItem(QWidget *parent = nullptr);

    void setSongMoteModel(const TQSongCateModelPtr &model);
    TQSongCateModelPtr songMoteModel() const { return m_songMoteModel; }
    TQBaseTextField *tagName() const { return m_tagName; }
    void setHovered(bool inside);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_tagName = nullptr;
    TQSongCateModelPtr m_songMoteModel;
};
