/*
 * Measures how high a comment's text becomes in a column and keeps the result with the comment.
 * The factory functions lead to setCommentModel(), which measures; itemHeight() then only adds the
 * fixed part.
 */
#include "album/TQAlbumCommentFrameModel.h"

#include "foundation/TQTool.h"

#include <cfloat>
#include <cmath>

QList<TQAlbumCommentFrameModelPtr> TQAlbumCommentFrameModel::albumCommentModelsWithModels(
    const QList<TQAlbumCommentModelPtr> &models, int columnWidth)
{
    QList<TQAlbumCommentFrameModelPtr> out;
    out.reserve(models.size());
    for (const auto &m : models)
        out.append(AlbumCommentFrameModel(m, columnWidth));
    return out;
}

TQAlbumCommentFrameModelPtr TQAlbumCommentFrameModel::AlbumCommentFrameModel(const TQAlbumCommentModelPtr &model,
                                                                             int columnWidth)
{
    auto frame = std::make_shared<TQAlbumCommentFrameModel>();
    frame->setCommentModel(model, columnWidth);
    return frame;
}

void TQAlbumCommentFrameModel::setCommentModel(const TQAlbumCommentModelPtr &model, int columnWidth)
{
    m_commentModel = model;
    m_columnWidth = columnWidth;
    // A null comment counts as no text, so its item is just kChrome high.
    m_cellH = model ? textHeight(model->content, columnWidth) : 0;
}

int TQAlbumCommentFrameModel::itemHeight() const
{
    // Rounded up so that the last line keeps its full height: 33.2 gives 34 + 80 = 114.
    return int(std::ceil(m_cellH)) + kChrome;
}

QFont TQAlbumCommentFrameModel::textFont()
{
    return TQTool::FontSize(14);
}

double TQAlbumCommentFrameModel::textHeight(const QString &text, int columnWidth)
{
    // A 300-wide column wraps its text at 245; one of 55 or less is measured at 1.
    const double width = qMax(1, columnWidth - kTextInset);
    return TQTool::sizeOfStr(text, textFont(), QSizeF(width, double(FLT_MAX)), NSLineBreakMode::ByCharWrapping)
        .height();
}
