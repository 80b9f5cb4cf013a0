// The comment records, item and composer every detail page shares: mapping, measured heights,
// the 150-unit cut, and posting through the local service (taken, refused, failed, refused
// before sending).
#include "NetworkWatch.h"
#include "TestHome.h"
#include "helper_AlbumFixture.h"

#include "album/TQAlbumCommentFrameModel.h"
#include "album/TQAlbumCommentItem.h"
#include "album/TQAlbumCommentList.h"
#include "album/TQAlbumPostCommentItem.h"
#include "controls/TQTapTextFeild.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>

using namespace albumfixture;
// QTest keeps table cells by metatype, so this lets the refusal table have a ServiceFault column.
// The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ServiceFault)

namespace {
const char *kUser = "u-album";
// The id is past 32 bits on purpose of the type: cut to 32 bits, 5000000001 would become 705032705
// and the id comparisons would fail.
const qint64 kGoldberg = 5000000001;

// Builds a reply in the shape the mapping reads: the status under result.code, the records under
// content.item.
QJsonObject commentsReply(const QJsonArray &items)
{
    return QJsonObject{{"result", QJsonObject{{"code", "1"}}}, {"content", QJsonObject{{"item", items}}}};
}

// Types into the composer as the user would: at the cursor, one edit.
void type(TQAlbumPostCommentItem &composer, const QString &text)
{
    // textCursor() gives a copy. The insert reaches the document through it, but the widget's own
    // cursor is set only by handing the copy back.
    QTextCursor c = composer.postContents()->textCursor();
    c.insertText(text);
    composer.postContents()->setTextCursor(c);
}
} // namespace

// The tests go from plain records to the whole composer: mapping a reply, measuring heights,
// sizing the list, cutting text, and then posting through one service that runs for the whole
// class. The posting tests read both ends, the composer's postFinished signal and text on one side
// and the service's request log on the other, so they rely on init() emptying that log first.
class TestAlbumComments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void itemShowsComment_data();
    void itemShowsComment();
    void listOfReply_data();
    void listOfReply();
    void heightsFollowTheTextLabel();
    void listSizesItems_data();
    void listSizesItems();

    void truncation_data();
    void truncation();
    void counterFollowsEdits();

    void postTaken();
    void postNotTaken_data();
    void postNotTaken();
    void postRefusedBeforeSending_data();
    void postRefusedBeforeSending();
    void secondPressWhilePostingSendsNothing();

private:
    // Started once and shared by the tests, so what one test posts or sets as a fault stays until
    // init() clears it.
    LocalService service;
};

void TestAlbumComments::initTestCase()
{
    // When this fails, QtTest skips the test functions, so none of them runs without a service.
    QVERIFY(startService(service));
}

void TestAlbumComments::init()
{
    // A test may leave the user logged out, a comment stored or a fault set, even when it stops
    // halfway. Putting this back before a test, not after it, covers that case, and the exact
    // request counts below need the log empty.
    logIn(QString::fromLatin1(kUser));
    service.resetState();
    service.clearRequests();
    service.clearFaults();
}

void TestAlbumComments::itemShowsComment_data()
{
    QTest::addColumn<QJsonObject>("comment");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("praise");
    QTest::newRow("full") << QJsonObject{{"nickName", "甲"}, {"thumbUpCount", 37}, {"content", "好"}} << "甲"
                          << "赞(37)";
    // A name that is empty, missing or null reads "未知" alike, and a missing count reads as 0.
    QTest::newRow("empty name, no likes") << QJsonObject{{"nickName", ""}, {"thumbUpCount", 0}} << "未知"
                                          << "赞(0)";
    QTest::newRow("no name, no count") << QJsonObject{{"content", "x"}} << "未知"
                                       << "赞(0)";
    QTest::newRow("null name") << QJsonObject{{"nickName", QJsonValue::Null}} << "未知"
                               << "赞(0)";
}

void TestAlbumComments::itemShowsComment()
{
    QFETCH(QJsonObject, comment);
    QFETCH(QString, name);
    QFETCH(QString, praise);
    TQAlbumCommentItem item;
    // The placeholder of a fresh item differs from the "未知" of a nameless comment, so the later
    // check proves that setCommentModel wrote the text.
    QCOMPARE(item.name()->stringValue(), QStringLiteral("没名字"));
    item.setCommentModel(TQAlbumCommentModel::albumCommentModelWithDict(comment));
    QCOMPARE(item.name()->stringValue(), name);
    QCOMPARE(item.praiseNum()->stringValue(), praise);
    // Heights are measured with textFont(). A label drawn in another font would wrap at other
    // places and could be cut off.
    QCOMPARE(item.postContent()->font(), TQAlbumCommentFrameModel::textFont());
}

void TestAlbumComments::listOfReply_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("contents");
    const QJsonArray two{QJsonObject{{"content", "first"}}, QJsonObject{{"content", "second"}}};
    // The records must keep the order of the reply, since the list shows them by index.
    QTest::newRow("in reply order") << commentsReply(two) << QStringList{"first", "second"};
    QTest::newRow("empty item") << commentsReply({}) << QStringList{};
    // A reply without the list, or without any content, gives an empty list and not a failure.
    QTest::newRow("no item") << QJsonObject{{"content", QJsonObject{}}} << QStringList{};
    QTest::newRow("no content") << QJsonObject{} << QStringList{};
    // Elements that are not objects are passed over and do not become blank comments: [1, {kept},
    // "x"] gives one record.
    QTest::newRow("non-object element skipped")
        << commentsReply(QJsonArray{1, QJsonObject{{"content", "kept"}}, "x"}) << QStringList{"kept"};
}

void TestAlbumComments::listOfReply()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, contents);
    QStringList got;
    for (const auto &c : TQAlbumCommentModel::commentsOfReply(reply))
        got << c->content;
    QCOMPARE(got, contents);
}

void TestAlbumComments::heightsFollowTheTextLabel()
{
    // Measured with the label's font at the label's width, the item shows the whole text.
    const QString text = QString(600, QChar(0x597D));
    auto comment = TQAlbumCommentModel::albumCommentModelWithDict(QJsonObject{{"content", text}});
    // The narrow and the wide comment column.
    for (int column : {888, 1495}) {
        auto frame = TQAlbumCommentFrameModel::AlbumCommentFrameModel(comment, column);
        TQAlbumCommentItem item;
        item.resize(column, frame->itemHeight());
        item.setCommentModel(comment);
        QLabel *label = item.postContent();
        // The item is sized by the frame model, the label by the item's own layout. The one unit
        // of slack allows for a real-valued text height ending up in a whole-number item height.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height() + 1,
                 qPrintable(QStringLiteral("%1: text needs %2, has %3")
                                .arg(column)
                                .arg(label->heightForWidth(label->width()))
                                .arg(label->height())));
        QCOMPARE(frame->cellH(), TQAlbumCommentFrameModel::textHeight(text, column));
    }
    // The same text needs more lines in the narrower column, so a height that ignored the width
    // would fail here.
    QVERIFY(TQAlbumCommentFrameModel::textHeight(text, 888) > TQAlbumCommentFrameModel::textHeight(text, 1495));
    auto empty = TQAlbumCommentFrameModel::AlbumCommentFrameModel(TQAlbumCommentModel::albumCommentModelWithDict(
                                                                      QJsonObject{}),
                                                                  888);
    // An empty text measures 0 and not one line, which leaves the 80 units an item needs besides
    // its text.
    QCOMPARE(empty->cellH(), 0.0);
    QCOMPARE(empty->itemHeight(), 80);
}

void TestAlbumComments::listSizesItems_data()
{
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("width");
    // These are the values columnWidthFor() has to give for false and true.
    QTest::newRow("normal") << false << 888;
    QTest::newRow("wide") << true << 1495;
}

void TestAlbumComments::listSizesItems()
{
    QFETCH(bool, wide);
    QFETCH(int, width);
    TQAlbumCommentList list;
    list.setColumnWidth(TQAlbumCommentList::columnWidthFor(wide));
    // The composer is item 0 and is there without any comments. The comments follow from index 1.
    QCOMPARE(list.itemCount(), 1);
    QCOMPARE(list.sizeOfItem(0), QSize(width, 160));
    const QString longText = QString(400, QLatin1Char('w')) + QStringLiteral(" end");
    // The first comment is long enough to wrap, the second has no text at all, so one item is
    // measured and the other stays at the bare 80.
    list.setCommentsReply(
        commentsReply(QJsonArray{QJsonObject{{"content", longText}}, QJsonObject{{"nickName", "b"}}}));
    QCOMPARE(list.itemCount(), 3);
    QCOMPARE(list.sizeOfItem(2), QSize(width, 80));
    const int h = list.sizeOfItem(1).height();
    QCOMPARE(h, list.commentFrameModels().first()->itemHeight());
    // Composer, long comment, empty comment: with h = 300 the content would be 160 + 300 + 80 =
    // 540 high.
    QCOMPARE(list.contentHeight(), 160 + h + 80);
    QCOMPARE(list.itemAt(1)->geometry(), QRect(0, 160, width, h));
    // Another column width measures again.
    list.setColumnWidth(TQAlbumCommentList::columnWidthFor(!wide));
    QVERIFY(list.sizeOfItem(1).height() != h);
    QCOMPARE(static_cast<TQAlbumCommentItem *>(list.itemAt(2))->name()->stringValue(), QStringLiteral("b"));
}

void TestAlbumComments::truncation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");
    // Written as UTF-8 bytes, the character is one code point but a surrogate pair in a QString,
    // so its size() is 2.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB5"); // two units
    QTest::newRow("150 stays") << QString(150, QLatin1Char('a')) << 150;
    QTest::newRow("151st unit goes") << QString(151, QLatin1Char('a')) << 150;
    QTest::newRow("300 pasted") << QString(300, QChar(0x4E2D)) << 150;
    // 148 + 2 is exactly 150, so the pair still fits. With a second one the text is 152 units, and
    // the cut at 150 falls between the two.
    QTest::newRow("emoji counts two") << QString(148, QLatin1Char('a')) + emoji << 150;
    QTest::newRow("emoji over the limit goes") << QString(148, QLatin1Char('a')) + emoji + emoji << 150;
    // The text has 151 units and a plain cut at 150 would leave half a pair, so the cut moves back
    // to 149.
    QTest::newRow("emoji straddling goes whole") << QString(149, QLatin1Char('a')) + emoji << 149;
    // The letter is unit 150 and its accent unit 151. Cutting between them would turn the accented
    // letter into a plain one, so both go.
    QTest::newRow("combining mark straddling") << QString(149, QLatin1Char('a')) + QStringLiteral("e\u0301") << 149;
    QTest::newRow("empty") << QString() << 0;
}

void TestAlbumComments::truncation()
{
    QFETCH(QString, text);
    QFETCH(int, kept);
    const QString cut = TQAlbumPostCommentItem::truncated(text);
    QCOMPARE(cut.size(), qsizetype(kept));
    // The size alone would not show which part was kept. It must be the head of the text,
    // unaltered.
    QVERIFY(text.startsWith(cut));
}

void TestAlbumComments::counterFollowsEdits()
{
    TQAlbumPostCommentItem composer;
    QCOMPARE(composer.postWords()->stringValue(), QStringLiteral("0/150"));
    type(composer, QString(145, QLatin1Char('a')));
    QCOMPARE(composer.postWords()->stringValue(), QStringLiteral("145/150"));
    // A paste into the middle keeps the head of the whole text.
    QTextCursor c = composer.postContents()->textCursor();
    // The cursor goes to the middle so that the next insert cannot be handled as an append.
    c.setPosition(10);
    composer.postContents()->setTextCursor(c);
    type(composer, QString(10, QLatin1Char('b')));
    const QString text = composer.postContents()->toPlainText();
    QCOMPARE(text.size(), 150);
    // 145 + 10 is 155, five too many, and the five come off the end and not out of the paste: 10
    // a, 10 b and 130 of the 135 a that followed.
    QCOMPARE(text, QString(10, QLatin1Char('a')) + QString(10, QLatin1Char('b')) + QString(130, QLatin1Char('a')));
    QCOMPARE(composer.postWords()->stringValue(), QStringLiteral("150/150"));
    // At the limit a further letter changes nothing. A z let in before the end would push the last
    // a out, and the comparison would fail.
    type(composer, QStringLiteral("z"));
    QCOMPARE(composer.postContents()->toPlainText(), text);
    QCOMPARE(composer.postWords()->stringValue(), QStringLiteral("150/150"));
}

void TestAlbumComments::postTaken()
{
    TQAlbumPostCommentItem composer;
    composer.setAlbumId(QString::number(kGoldberg));
    type(composer, QStringLiteral("  第三条评论 "));
    // The spy is made before the press, because postFinished can also come from within
    // postPress(), as it does for a refused text.
    QSignalSpy done(&composer, &TQAlbumPostCommentItem::postFinished);
    composer.postPress();
    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().at(0).toBool(), true);
    QCOMPARE(done.first().at(1).toString(), QStringLiteral("发表成功"));
    // A taken comment empties the composer, and the counter follows the text back to zero.
    QCOMPARE(composer.postContents()->toPlainText(), QString());
    QCOMPARE(composer.postWords()->stringValue(), QStringLiteral("0/150"));
    const QJsonObject sent = service.requests("streaming/comment/save_for_album").last().content();
    QCOMPARE(sent.value("albumId").toString(), QString::number(kGoldberg));
    QCOMPARE(sent.value("title").toString(), QString());
    // toString() gives an empty string for a missing key too, so this check is what proves that
    // the title is sent, as an empty string.
    QVERIFY(sent.value("title").isString());
    QCOMPARE(sent.value("content").toString(), QStringLiteral("  第三条评论 ")); // unchanged
    // The service lists it with the record's keys.
    bool listed = false;
    // The state is read inside the callback and the verdict carried out in a bool: a QVERIFY in
    // the lambda would only leave the lambda, and the test would go on.
    service.withContext([&](ServiceContext &ctx) {
        const auto comments = TQAlbumCommentModel::albumCommentModelsWithDict(
            ctx.state.albumComments(kGoldberg, ctx.catalogue));
        // The new comment has to come first in the album's list, with a name for the item to show.
        listed = !comments.isEmpty() && comments.first()->content == QStringLiteral("  第三条评论 ")
                 && !comments.first()->nickName.isEmpty();
    });
    QVERIFY(listed);
}

void TestAlbumComments::postNotTaken_data()
{
    QTest::addColumn<ServiceFault>("fault");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::newRow("refusal code") << ServiceFault::code("0") << QString::number(kGoldberg) << "发表失败";
    QTest::newRow("refusal as number text") << ServiceFault::code("1301") << QString::number(kGoldberg) << "发表失败";
    QTest::newRow("server error") << ServiceFault::status(500) << QString::number(kGoldberg) << "发表失败，请检查网络";
    QTest::newRow("connection dropped") << ServiceFault::dropConnection() << QString::number(kGoldberg)
                                        << "发表失败，请检查网络";
    // The reply arrives but is not the expected JSON, so it must count as a failed post.
    QTest::newRow("html page") << ServiceFault::html() << QString::number(kGoldberg) << "发表失败";
}

void TestAlbumComments::postNotTaken()
{
    QFETCH(ServiceFault, fault);
    QFETCH(QString, id);
    QFETCH(QString, message);
    service.setFault("streaming/comment/save_for_album", fault);
    TQAlbumPostCommentItem composer;
    composer.setAlbumId(id);
    type(composer, QStringLiteral("留着我"));
    QSignalSpy done(&composer, &TQAlbumPostCommentItem::postFinished);
    composer.postPress();
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().at(0).toBool(), false);
    // Compared by its start, so text following the expected message does not matter.
    QVERIFY2(done.first().at(1).toString().startsWith(message), qPrintable(done.first().at(1).toString()));
    // The text stays after a failure so that the user can press again without typing it anew.
    QCOMPARE(composer.postContents()->toPlainText(), QStringLiteral("留着我"));
    QCOMPARE(composer.postWords()->stringValue(), QStringLiteral("3/150"));
    // A press while isPosting() holds is ignored, so a flag left set after a failure would block
    // the composer for good.
    QVERIFY(!composer.isPosting());
    // (The transport may try a dropped connection once more by itself.)
    if (!fault.closeConnection)
        QCOMPARE(service.requests("streaming/comment/save_for_album").size(), 1);
}

void TestAlbumComments::postRefusedBeforeSending_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString::fromLatin1(kUser) << QString() << "评论内容不能为空";
    // Blank text is refused although spaces around real text are sent as typed, so the check looks
    // at the text trimmed while the request does not.
    QTest::newRow("blank") << QString::fromLatin1(kUser) << QStringLiteral(" \n ") << "评论内容不能为空";
    QTest::newRow("logged out") << QString() << QStringLiteral("hello") << "请登录";
}

void TestAlbumComments::postRefusedBeforeSending()
{
    QFETCH(QString, user);
    QFETCH(QString, text);
    QFETCH(QString, message);
    logIn(user);
    TQAlbumPostCommentItem composer;
    composer.setAlbumId(QString::number(kGoldberg));
    type(composer, text);
    QSignalSpy done(&composer, &TQAlbumPostCommentItem::postFinished);
    // Counts requests as they leave, so it must exist before the press. The service's log would
    // show a request only after it landed.
    cwtest::NetworkWatch net;
    composer.postPress();
    // No event loop runs between the press and this line, so the refusal has to be signalled from
    // within postPress().
    QCOMPARE(done.size(), 1);
    QCOMPARE(net.sent("streaming/comment/save_for_album"), 0);
    QCOMPARE(done.first().at(0).toBool(), false);
    QCOMPARE(done.first().at(1).toString(), message);
    QCOMPARE(composer.postContents()->toPlainText(), text);
    // A later post is the first the service sees.
    logIn(QString::fromLatin1(kUser));
    composer.postContents()->setPlainText(QStringLiteral("later"));
    composer.postPress();
    QVERIFY(done.wait(5000));
    // Had the refused press sent something late, the log would hold two requests by now.
    QCOMPARE(service.requests("streaming/comment/save_for_album").size(), 1);
    QCOMPARE(service.requests("streaming/comment/save_for_album").first().content().value("content").toString(),
             QStringLiteral("later"));
}

void TestAlbumComments::secondPressWhilePostingSendsNothing()
{
    // The delay keeps the first post under way while the other presses are made.
    service.setFault("streaming/comment/save_for_album", ServiceFault::delay(300));
    TQAlbumPostCommentItem composer;
    composer.setAlbumId(QString::number(kGoldberg));
    type(composer, QStringLiteral("一次"));
    QSignalSpy done(&composer, &TQAlbumPostCommentItem::postFinished);
    cwtest::NetworkWatch net;
    composer.postPress();
    QVERIFY(composer.isPosting());
    composer.postPress();
    composer.postPress();
    QCOMPARE(net.sent("streaming/comment/save_for_album"), 1);
    QVERIFY(net.waitDelivered("streaming/comment/save_for_album"));
    // The ignored presses do not report back either: three presses, one request, one postFinished.
    QCOMPARE(done.size(), 1);
    QCOMPARE(service.requests("streaming/comment/save_for_album").size(), 1);
}

CW_TEST_MAIN(TestAlbumComments)
#include "tst_albumcomments.moc"
