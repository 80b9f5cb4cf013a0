#pragma once
// The comment composer at the head of every comment list: a text area of at most 150 UTF-16
// units, its counter and "发表评论". It posts through the album-comment request under the id
// its host gives it (album, chart or song-list id), and keeps the text until the service has
// taken the comment.
#include "home/TQCollectionItem.h"

#include <QString>

class QPlainTextEdit;
class QScrollArea;
class TQTapTextFeild;

class TQAlbumPostCommentItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumPostCommentItemIdentity";
    static constexpr int kLimit = 150;
    static constexpr int kHeight = 160;

    explicit TQAlbumPostCommentItem(QWidget *parent = nullptr);

    void setAlbumId(const QString &albumId) { m_albumId = albumId; }
    QString albumId() const { return m_albumId; }

    // The head of `text` within `limit` UTF-16 units, never splitting a character: a surrogate
    // pair or combined sequence that straddles the limit goes whole.
    static QString truncated(const QString &text, int limit = kLimit);

    // After every edit: cuts the text to the limit and updates the counter.
    void textDidChange();
    // Posts the text; see the class comment. Does nothing while a post is under way.
    void postPress();
    bool isPosting() const { return m_posting; }

    QPlainTextEdit *postContents() const { return m_postContents; }
    TQTapTextFeild *postWords() const { return m_postWords; }
    TQTapTextFeild *postButton() const { return m_postButton; }

signals:
    // A post ended: `posted` when the service took it; `message` is the toast shown.
    void postFinished(bool posted, const QString &message);

private:
    void finishPost(bool posted, const QString &message);

    QString m_albumId;
    QWidget *m_panel = nullptr;
    QPlainTextEdit *m_postContents = nullptr;
    TQTapTextFeild *m_postWords = nullptr;
    TQTapTextFeild *m_postButton = nullptr;
    bool m_posting = false;
    bool m_cutting = false;
};
