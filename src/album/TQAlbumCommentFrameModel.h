#pragma once
// One comment with the height its text needs in a comment item of a given column width. The
// height is measured once, with the font and width the item's text label really has.
#include "album/TQAlbumCommentModel.h"

#include <QFont>

class TQAlbumCommentFrameModel;
using TQAlbumCommentFrameModelPtr = std::shared_ptr<TQAlbumCommentFrameModel>;

class TQAlbumCommentFrameModel
{
public:
    // The item's text label starts this far in from the item's left edge (avatar and gap).
    static constexpr int kTextInset = 55;
    // The item's height beyond its text: avatar, name and time lines above the text.
    static constexpr int kChrome = 80;

    static QList<TQAlbumCommentFrameModelPtr> albumCommentModelsWithModels(const QList<TQAlbumCommentModelPtr> &models,
                                                                           int columnWidth);
    static TQAlbumCommentFrameModelPtr AlbumCommentFrameModel(const TQAlbumCommentModelPtr &model, int columnWidth);

    // Stores the comment and measures its text for an item `columnWidth` wide.
    void setCommentModel(const TQAlbumCommentModelPtr &model, int columnWidth);
    TQAlbumCommentModelPtr commentModel() const { return m_commentModel; }
    double cellH() const { return m_cellH; }
    // The width the text was measured at.
    int columnWidth() const { return m_columnWidth; }
    // cellH + the item's chrome: what a host sizes the comment item to.
    int itemHeight() const;

    // The font of the item's text, and the height of `text` wrapped in an item that wide.
    static QFont textFont();
    static double textHeight(const QString &text, int columnWidth);

private:
    TQAlbumCommentModelPtr m_commentModel;
    double m_cellH = 0;
    int m_columnWidth = 0;
};
