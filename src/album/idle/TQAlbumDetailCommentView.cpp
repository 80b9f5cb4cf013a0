/*
 * Builds a scrolling comment table by hand from plain widgets. setCommentFrameModels() stores the
 * comments and reloadData() makes missing cells, fills them and stacks them downwards. Row 0 is
 * the composer cell, so comment i is in row i + 1 while its cell is m_cells[i]. Cells are never
 * deleted on a reload: surplus ones are hidden and used again when the list grows.
 */
#include "album/idle/TQAlbumDetailCommentView.h"

#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>

TQAlbumCommentCell::TQAlbumCommentCell(QWidget *parent) : QWidget(parent)
{
    m_icon = new QLabel(this);
    m_icon->setScaledContents(true);
    m_name = TQTool::unBorderEditTextField(this);
    m_postTime = TQTool::unBorderEditTextField(this);
    m_postContent = TQTool::unBorderEditTextField(this);
    m_postContent->setFont(QFont(QString(), 13));
    m_postContent->setWordWrap(true);
    m_postContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// A null model leaves the cell's former content in place.
void TQAlbumCommentCell::setCommentModel(const TQAlbumCommentModelPtr &model)
{
    if (!model)
        return;
    const QUrl url(model->icon, QUrl::StrictMode);
    // An address that does not parse strictly is replaced by an empty QUrl, so the loader is still
    // called for this label.
    ImageLoader::shared()->setImage(m_icon, url.isValid() ? url : QUrl());
    m_name->setStringValue(model->nickName);
    m_postTime->setStringValue(model->createTime);
    m_postContent->setStringValue(model->content);
}

void TQAlbumCommentCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The texts start at 60, right of the 45-wide picture and its margins. The clamps keep sizes
    // from going negative in a very narrow or low cell.
    const int left = 5 + 45 + 10;
    const int w = qMax(0, width() - left);
    m_icon->setGeometry(5, 5, 45, 45);
    m_name->setGeometry(left, 10, w, 20);
    m_postTime->setGeometry(left, 33, w, 20);
    m_postContent->setGeometry(left, 63, w, qMax(0, height() - 63));
}

TQAlbumPostCommentCell::TQAlbumPostCommentCell(QWidget *parent) : QWidget(parent)
{
    m_contentView = new QPlainTextEdit(this);
    m_wordView = TQTool::unBorderEditTextField(this);
    m_postBtn = TQTapTextFeild::TapTextFeildNormalColor(QColor(59, 59, 59), QColor(100, 100, 100),
                                                        QColor(171, 171, 171), Qt::white);
    // The factory call takes no parent, so the button is attached here; that also hands its
    // ownership to the cell.
    m_postBtn->setParent(this);
}

// The word label and the button are placed from the right edge. At the table's width of 500 the
// label spans 280 to 360 and the button 368 to 468, ending level with the text box.
void TQAlbumPostCommentCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_contentView->setGeometry(32, 32, qMax(0, w - 64), 60);
    m_wordView->setGeometry(w - 140 - 80, 20, 80, 18);
    m_postBtn->setGeometry(w - 32 - 100, 20, 100, 32);
}

TQAlbumDetailCommentView::TQAlbumDetailCommentView(QWidget *parent) : TQAlbumDetailBaseView(parent)
{
    m_scroll = TQTool::hiddenScrollerArea(this);
    m_commentTableView = new QWidget;
    // The scroll area takes ownership of the table widget, and the cells are children of that
    // widget.
    m_scroll->setWidget(m_commentTableView);
    m_postCell = new TQAlbumPostCommentCell(m_commentTableView);
    // Places the composer row even while there are no comments.
    reloadData();
}

void TQAlbumDetailCommentView::setCommentFrameModels(const QList<TQAlbumCommentFrameModelPtr> &models)
{
    m_commentFrameModels = models;
    reloadData();
}

// Returns 0 for a row out of range or a null model, so such a row takes no space. A cellH() of 60
// gives a row of 100.
int TQAlbumDetailCommentView::heightOfRow(int row) const
{
    if (row == 0)
        return 150;
    if (row < 1 || row >= numberOfRows() || !m_commentFrameModels.at(row - 1))
        return 0;
    return int(m_commentFrameModels.at(row - 1)->cellH()) + 40;
}

QWidget *TQAlbumDetailCommentView::viewForRow(int row) const
{
    if (row == 0)
        return m_postCell;
    return row >= 1 && row < numberOfRows() ? m_cells.at(row - 1) : nullptr;
}

void TQAlbumDetailCommentView::resizeEvent(QResizeEvent *event)
{
    TQAlbumDetailBaseView::resizeEvent(event);
    m_scroll->setGeometry(32, 0, qMax(0, width() - 32), height());
    reloadData();
}

void TQAlbumDetailCommentView::reloadData()
{
    // Must run before the loop below, because viewForRow() indexes m_cells for each comment.
    while (m_cells.size() < m_commentFrameModels.size())
        m_cells.append(new TQAlbumCommentCell(m_commentTableView));
    const int w = 500;
    int y = 0;
    for (int row = 0; row < numberOfRows(); ++row) {
        QWidget *cell = viewForRow(row);
        if (row > 0 && m_commentFrameModels.at(row - 1))
            m_cells.at(row - 1)->setCommentModel(m_commentFrameModels.at(row - 1)->commentModel());
        cell->setGeometry(0, y, w, heightOfRow(row));
        // Needed for cells added after the table became visible, and for spares hidden by an
        // earlier, shorter list.
        cell->show();
        // The running sum is the next row's top: the first comment starts at 150, and if it is 100
        // high the second starts at 250. The final sum becomes the height to scroll over.
        y += heightOfRow(row);
    }
    for (qsizetype i = m_commentFrameModels.size(); i < m_cells.size(); ++i)
        m_cells.at(i)->hide();
    m_commentTableView->resize(w, y);
}
