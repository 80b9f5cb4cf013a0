/*
 * Takes a typed comment, holds it to the length limit and posts it under the id set by the host.
 * Each edit goes through textDidChange, which cuts the text and refreshes the counter, and a press
 * on the button goes through postPress. An attempt ends in finishPost, which shows the toast and
 * emits postFinished. Two flags guard this: m_cutting stops the cut from re-entering itself, and
 * m_posting turns away a second press until the reply or error has come.
 */
#include "album/TQAlbumPostCommentItem.h"
#include "album/AlbumLog.h"
#include "net/TQReplyCode.h"

#include "controls/TQPageRoutes.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"

#include <QDebug>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextCursor>

namespace {
const QColor kPanel(59, 59, 59);

QString counterText(qsizetype n)
{
    return QStringLiteral("%1/%2").arg(n).arg(TQAlbumPostCommentItem::kLimit);
}

// The service's own words for a refusal when it gives any.
QString refusalMessage(const QJsonObject &reply)
{
    const QJsonObject content = reply.value(QStringLiteral("content")).toObject();
    // The first key with text wins, in this order. A value that is not a string reads as empty and
    // is passed over, as is one of only whitespace.
    for (const char *key : {"error", "msg", "message"}) {
        const QString text = content.value(QLatin1String(key)).toString().trimmed();
        if (!text.isEmpty())
            return QStringLiteral("发表失败：%1").arg(text);
    }
    return QStringLiteral("发表失败");
}
} // namespace

TQAlbumPostCommentItem::TQAlbumPostCommentItem(QWidget *parent) : TQCollectionItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));

    m_panel = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_panel, kPanel);
    m_panel->setGeometry(0, 32, 890, 80);

    m_postContents = new QPlainTextEdit(m_panel);
    m_postContents->setGeometry(10, 10, 880, 60);
    m_postContents->setFrameShape(QFrame::NoFrame);
    m_postContents->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(59,59,59); color: white; }"));
    connect(m_postContents, &QPlainTextEdit::textChanged, this, &TQAlbumPostCommentItem::textDidChange);

    m_postButton = TQTapTextFeild::TapTextFeildNormalColor(kPanel, kPanel, QColor(171, 171, 171), Qt::white);
    m_postButton->setParent(this);
    m_postButton->setTapFont(TQTool::FontSize(14));
    m_postButton->setStringValue(QStringLiteral("发表评论"));
    m_postButton->setGeometry(790, 128, 100, 35);
    QPointer<TQAlbumPostCommentItem> self(this);
    m_postButton->setTapDown([self](TQTapTextFeild *) {
        if (self)
            self->postPress();
    });

    m_postWords = TQTapTextFeild::TapTextFeildNormalColor(QColor(40, 40, 40), QColor(40, 40, 40), QColor(171, 171, 171),
                                                          Qt::white);
    m_postWords->setParent(this);
    m_postWords->setTapFont(TQTool::FontSize(14));
    m_postWords->setStringValue(counterText(0));
    m_postWords->setGeometry(710, 128, 80, 35);
}

QString TQAlbumPostCommentItem::truncated(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // The limit may fall inside a character. With a surrogate pair at units 149 and 150, position
    // 150 is no boundary, so the cut moves back to 149 and the pair goes whole.
    graphemes.setPosition(limit);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    // When the first character sequence alone is longer than the limit, the step back lands on 0;
    // cutting at the limit then keeps the result from being empty.
    const qsizetype cut = graphemes.position() > 0 ? graphemes.position() : limit;
    return text.left(cut);
}

void TQAlbumPostCommentItem::textDidChange()
{
    if (m_cutting)
        return;
    const QString text = m_postContents->toPlainText();
    const QString kept = truncated(text);
    // Comparing sizes is enough, because truncated returns either the same text or a shorter head
    // of it.
    if (kept.size() != text.size()) {
        // Replacing the text is the program's edit, not the user's: no second round.
        m_cutting = true;
        // setPlainText moves the cursor to the start, so its place is read first and put back,
        // capped at the new length: 160 becomes 150 when 150 units are kept.
        const int cursor = m_postContents->textCursor().position();
        m_postContents->setPlainText(kept);
        QTextCursor c = m_postContents->textCursor();
        c.setPosition(qMin<int>(cursor, int(kept.size())));
        m_postContents->setTextCursor(c);
        m_cutting = false;
    }
    // Counts UTF-16 units as the limit does, so one emoji can raise the counter by two or more.
    m_postWords->setStringValue(counterText(kept.size()));
}

void TQAlbumPostCommentItem::postPress()
{
    if (m_posting)
        return;
    const QString text = m_postContents->toPlainText();
    if (!TQTool::isLoginedByUserId()) {
        finishPost(false, QStringLiteral("请登录"));
        return;
    }
    // Trimming serves only this test; the text is posted with its whitespace as typed.
    if (text.trimmed().isEmpty()) {
        finishPost(false, QStringLiteral("评论内容不能为空"));
        return;
    }
    if (m_albumId.isEmpty()) {
        qCWarning(cwAlbum) << "comment composer has no id to post under";
        finishPost(false, QStringLiteral("发表失败"));
        return;
    }
    // Set before the request goes out, so another press returns at the top. Both handlers reset it
    // before finishPost, which lets a slot on postFinished start a new post.
    m_posting = true;
    TQHttpTool::request_Save_AlbumId(
        m_albumId, QStringLiteral(""), text,
        [this, text](const QJsonObject &reply) {
            m_posting = false;
            if (!TQReplyCode::isAccepted(reply)) {
                finishPost(false, refusalMessage(reply));
                return;
            }
            // Only the posted text goes: what the user typed since stays.
            if (m_postContents->toPlainText() == text) {
                m_postContents->clear();
                m_postWords->setStringValue(counterText(0));
            }
            finishPost(true, QStringLiteral("发表成功"));
        },
        [this](const HTTPError &) {
            m_posting = false;
            finishPost(false, QStringLiteral("发表失败，请检查网络"));
        },
        this);
}

void TQAlbumPostCommentItem::finishPost(bool posted, const QString &message)
{
    TQTool::showTextOnlyProgressHUD(message);
    emit postFinished(posted, message);
}
