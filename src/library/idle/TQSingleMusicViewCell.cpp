/*
 * Shows one track as a row of three borderless text fields, two of them filled from the model, and
 * places them by hand on every resize. A row taken from the table's pool isn't cleared here, so
 * setMusicModel has to follow cellWithTableView.
 */
#include "library/idle/TQSingleMusicViewCell.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTableView.h"
#include "foundation/TQTool.h"

TQSingleMusicViewCell::TQSingleMusicViewCell(QWidget *parent) : QWidget(parent)
{
    m_tagView = TQTool::unBorderEditTextField(this);
    m_title = TQTool::unBorderEditTextField(this);
    m_artist = TQTool::unBorderEditTextField(this);
}

TQSingleMusicViewCell *TQSingleMusicViewCell::cellWithTableView(TQTableView *table)
{
    const QString id = QLatin1String(kIdentifier);
    // A null table skips the pool, and the cast rejects a pooled widget of another class; both end
    // in a new row.
    if (QWidget *pooled = table ? table->makeViewWithIdentifier(id) : nullptr)
        if (auto *cell = qobject_cast<TQSingleMusicViewCell *>(pooled))
            return cell;
    auto *cell = new TQSingleMusicViewCell;
    TQTableView::setIdentifier(cell, id);
    return cell;
}

void TQSingleMusicViewCell::setMusicModel(const TQLocalMusicModelPtr &model)
{
    m_musicModel = model;
    m_title->setStringValue(model ? model->title : QString());
    m_artist->setStringValue(model ? model->artist : QString());
}

void TQSingleMusicViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int mid = height() / 2;
    m_tagView->setGeometry(50, mid - 15, 30, 30);
    m_title->setGeometry(50, mid - 15, 200, 30);
    // QRect::right() is left + width - 1, here 249, so the + 1 gives the true edge and the artist
    // starts at 270.
    m_artist->setGeometry(m_title->geometry().right() + 1 + 20, mid - 15, 80, 30);
}
