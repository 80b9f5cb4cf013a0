// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A table of comments on the white detail-panel background: a composer layout at row 0 (150
// high, no action of its own) and one row per comment (its text height + 40).
#include "album/TQAlbumCommentFrameModel.h"
#include "album/idle/TQAlbumDetailBaseView.h"

#include <QList>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class TQBaseTextField;
class TQTapTextFeild;

// The row of one comment: picture, name, time and wrapped text. It can be filled again with
// another comment, since setCommentModel() overwrites all four.
class TQAlbumCommentCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumCommentCell";
    explicit TQAlbumCommentCell(QWidget *parent = nullptr);
    void setCommentModel(const TQAlbumCommentModelPtr &model);

    TQBaseTextField *name() const { return m_name; }
    TQBaseTextField *postTime() const { return m_postTime; }
    TQBaseTextField *postContent() const { return m_postContent; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    TQBaseTextField *m_name = nullptr;
    TQBaseTextField *m_postTime = nullptr;
    TQBaseTextField *m_postContent = nullptr;
};

// The composer row: a text box, a word label and a button. It only arranges them and offers no
// access to what was typed.
class TQAlbumPostCommentCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumPostCommentCell";
    explicit TQAlbumPostCommentCell(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPlainTextEdit *m_contentView = nullptr;
    TQBaseTextField *m_wordView = nullptr;
    TQTapTextFeild *m_postBtn = nullptr;
};

// Owns the row arithmetic of the table. Callers set the list and may query rows; layout happens
// inside, on each new list and each resize.
class TQAlbumDetailCommentView : public TQAlbumDetailBaseView
{
    Q_OBJECT
public:
    explicit TQAlbumDetailCommentView(QWidget *parent = nullptr);

    void setCommentFrameModels(const QList<TQAlbumCommentFrameModelPtr> &models);
    QList<TQAlbumCommentFrameModelPtr> commentFrameModels() const { return m_commentFrameModels; }

    // At least 1, because the composer row is there without any comments.
    int numberOfRows() const { return int(m_commentFrameModels.size()) + 1; }
    int heightOfRow(int row) const;
    // Null for a row out of range. The table keeps ownership of the returned widget.
    QWidget *viewForRow(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadData();

    // Comment i is shown in row i + 1. Entries may be null; their rows get height 0.
    QList<TQAlbumCommentFrameModelPtr> m_commentFrameModels;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_commentTableView = nullptr;
    TQAlbumPostCommentCell *m_postCell = nullptr;
    // Never shorter than the comment list after a reload, but possibly longer: the extra cells are
    // hidden spares.
    QList<TQAlbumCommentCell *> m_cells;
};
