// The service marks hits with "<em>" in names: the search tiles and rows show such names as
// text with the hit words coloured, and nothing in a name is ever taken as markup.
#include "TestHome.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQLineTextField.h"
#include "home/TQAlbumItem.h"
#include "home/TQSingleSongItem.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

// Feeds names holding marks, tags and entities to an album tile and a single-song row, and
// compares what their labels would show with an expected text and colour mask. Qt Test runs the
// check once for each row of the data function. seenIn() lays a label's content out in a
// QTextDocument and reduces it to a Seen, so the comparisons work on displayed characters instead
// of on the label's own markup. Both widgets have to meet the same expectation for each name.
class TestSearchHighlight : public QObject
{
    Q_OBJECT

private slots:
    void hostileNamesShowAsText_data();
    void hostileNamesShowAsText();
};

namespace {
// What a person sees in the label: its text, and an "x" under every accent-coloured character.
struct Seen
{
    QString text;
    QString coloured;
    bool hasImage = false;
    bool hasLink = false;
};

// Rich text is parsed as HTML and any other format is taken literally. Fragments carry no
// paragraph separators, so a name split over several blocks would come back joined.
Seen seenIn(const TQBaseTextField *label)
{
    Seen seen;
    QTextDocument doc;
    if (label->textFormat() == Qt::RichText)
        doc.setHtml(label->QLabel::text());
    else
        doc.setPlainText(label->QLabel::text());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            seen.hasImage = seen.hasImage || fmt.isImageFormat();
            seen.hasLink = seen.hasLink || fmt.isAnchor();
            // Only a foreground set on the fragment itself counts, and it must match the accent
            // exactly; text in the default colour or in a colour from a name's own style gets a
            // blank.
            const bool accent = fmt.hasProperty(QTextFormat::ForegroundBrush)
                                && fmt.foreground().color() == QColor(215, 171, 114);
            seen.text += f.text();
            // One mask character per UTF-16 unit keeps both strings equally long, so index n of
            // the mask speaks of index n of the text: "BLUE TRAIN" with its first word marked
            // gives four x and six spaces.
            seen.coloured += QString(f.text().size(), accent ? QLatin1Char('x') : QLatin1Char(' '));
        }
    }
    return seen;
}
} // namespace

// The labels show names in upper case, so the expected text is upper case too and the mask is laid
// over that text, not over the name as sent.
void TestSearchHighlight::hostileNamesShowAsText_data()
{
    QTest::addColumn<QString>("namelight");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coloured");
    QTest::newRow("plain hit") << QStringLiteral("<em>Blue</em> Train") << QStringLiteral("BLUE TRAIN")
                               << QStringLiteral("xxxx      ");
    QTest::newRow("bold tag stays text") << QStringLiteral("<b>x</b> <em>y</em>") << QStringLiteral("<B>X</B> Y")
                                         << QStringLiteral("         x");
    // Only the last "a" is marked, yet the mask has two x: index 29 is the A of "A.PNG" and index
    // 36 the marked A. A hit word is coloured wherever it occurs in the name.
    QTest::newRow("image tag stays text") << QStringLiteral("<img src=\"http://127.0.0.1:1/a.png\"><em>a</em>")
                                          << QStringLiteral("<IMG SRC=\"HTTP://127.0.0.1:1/A.PNG\">A")
                                          << QStringLiteral("                             x      x");
    QTest::newRow("link and script") << QStringLiteral("<a href=\"http://x\">k</a><script>1</script>")
                                     << QStringLiteral("<A HREF=\"HTTP://X\">K</A><SCRIPT>1</SCRIPT>")
                                     << QStringLiteral("                                          ");
    // The same rule colours both "&AMP;", at 10 to 14 and at 16 to 20, though only the second is
    // marked.
    QTest::newRow("entities stay as typed")
        << QStringLiteral("&lt;em&gt;&amp; <em>&amp;</em>") << QStringLiteral("&LT;EM&GT;&AMP; &AMP;")
        << QStringLiteral("          xxxxx xxxxx");
    QTest::newRow("unclosed mark") << QStringLiteral("<em>open") << QStringLiteral("OPEN") << QStringLiteral("xxxx");
    QTest::newRow("close before open") << QStringLiteral("</em>a<em>b") << QStringLiteral("AB") << QStringLiteral(" x");
    // The expected mask is blank: a letter inside doubled marks loses the marks but gets no
    // colour.
    QTest::newRow("nested marks") << QStringLiteral("<em><em>n</em></em>") << QStringLiteral("N")
                                  << QStringLiteral(" ");
    QTest::newRow("style in a hit") << QStringLiteral("<em><span style=\"color:red\">r</span></em>")
                                    << QStringLiteral("<SPAN STYLE=\"COLOR:RED\">R</SPAN>")
                                    << QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    // HTML folds runs of white space into one space, so this row fails if the label lets the tab
    // or the double space collapse.
    QTest::newRow("tab and spaces") << QStringLiteral("a\t<em>b</em>  c") << QStringLiteral("A\tB  C")
                                    << QStringLiteral("  x   ");
    // "ß" becomes "SS", which moves the hit from index 1 to index 2; a position taken before
    // upper-casing would colour the wrong letters.
    QTest::newRow("upper-casing lengthens")
        << QStringLiteral("ß<em>ok</em>") << QStringLiteral("SSOK") << QStringLiteral("  xx");
}

void TestSearchHighlight::hostileNamesShowAsText()
{
    QFETCH(QString, namelight);
    QFETCH(QString, text);
    QFETCH(QString, coloured);

    TQAlbumItem tile;
    auto album = std::make_shared<TQAlbumSModel>();
    album->namelight = namelight;
    album->artist = QStringLiteral("<b>artist</b>");
    tile.setSearchAlbumModel(album);

    TQSingleSongItem row;
    auto song = std::make_shared<TQSingleModel>();
    song->namelight = namelight;
    song->artist = QStringLiteral("<i>artist</i>");
    row.setSearchSingleSongModel(song);

    const QList<const TQBaseTextField *> labels{tile.name(), row.name()};
    for (const TQBaseTextField *label : labels) {
        const Seen seen = seenIn(label);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.coloured, coloured);
        QVERIFY(!seen.hasImage);
        QVERIFY(!seen.hasLink);
        // stringValue() has to give the displayed text, free of the label's own markup.
        QCOMPARE(label->stringValue(), text);
    }
    // The second lines are plain text.
    QCOMPARE(seenIn(tile.author()).text, QStringLiteral("<b>artist</b>"));
    QCOMPARE(seenIn(row.albumName()).text, QStringLiteral("<i>artist</i>"));
}

CW_TEST_MAIN(TestSearchHighlight)
#include "tst_searchhighlight.moc"
