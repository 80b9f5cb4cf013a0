// Frame accessors of views, stretched images and the search-hit highlight.
#include "TestHome.h"
#include "foundation/HightLight.h"
#include "foundation/idle/ImageStretch.h"
#include "foundation/idle/ViewGeometry.h"

// Slots ending in _data fill the table for the slot of the same name, which then runs once per row
// and reads its columns with QFETCH. The column names and types in both must match, or the fetch
// fails at run time.
class TestExtensions : public QObject
{
    Q_OBJECT
private slots:
    void geometryReaders();
    void geometrySetters_data();
    void geometrySetters();
    void threePart_data();
    void threePart();
    void threePartAllZero();
    void ninePart();
    void highlight_data();
    void highlight();
    void rangesOfSubString();
};

// The widget has a parent, so its geometry is relative to that parent and needs no shown window.
// Bottom and right are origin plus size, 20 + 40 = 60 and 10 + 30 = 40, and not the inclusive
// edges of QRect, which would be 59 and 39.
void TestExtensions::geometryReaders()
{
    QWidget parent;
    QWidget v(&parent);
    v.setGeometry(10, 20, 30, 40);
    QCOMPARE(ViewGeometry::origin(&v), QPointF(10, 20));
    QCOMPARE(ViewGeometry::size(&v), QSizeF(30, 40));
    QCOMPARE(ViewGeometry::width(&v), 30.0);
    QCOMPARE(ViewGeometry::height(&v), 40.0);
    QCOMPARE(ViewGeometry::top(&v), 20.0);
    QCOMPARE(ViewGeometry::left(&v), 10.0);
    QCOMPARE(ViewGeometry::bottom(&v), 60.0);
    QCOMPARE(ViewGeometry::right(&v), 40.0);
}

// Each row starts from the frame (10, 20, 30, 40). Setting an edge moves the view and keeps its
// size: bottom 100 gives y = 100 - 40 = 60, and right 100 gives x = 100 - 30 = 70. Setting the
// width keeps the origin.
void TestExtensions::geometrySetters_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("value");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("setBottom") << "bottom" << 100.0 << QRect(10, 60, 30, 40);
    QTest::newRow("setRight") << "right" << 100.0 << QRect(70, 20, 30, 40);
    QTest::newRow("setTop") << "top" << 5.0 << QRect(10, 5, 30, 40);
    QTest::newRow("setLeft") << "left" << 7.0 << QRect(7, 20, 30, 40);
    QTest::newRow("setWidth") << "width" << 55.0 << QRect(10, 20, 55, 40);
    QTest::newRow("setOrigin") << "origin" << 3.0 << QRect(3, 3, 30, 40);
    QTest::newRow("setSize") << "size" << 12.0 << QRect(10, 20, 12, 12);
}

void TestExtensions::geometrySetters()
{
    QFETCH(QString, op);
    QFETCH(double, value);
    QFETCH(QRect, frame);
    QWidget parent;
    QWidget v(&parent);
    v.setGeometry(10, 20, 30, 40);
    // "origin" and "size" use the one value for both coordinates. A name not handled here would
    // leave the frame as it was, and since the expected frames all differ from the starting one,
    // such a row would fail.
    if (op == "bottom")
        ViewGeometry::setBottom(&v, value);
    else if (op == "right")
        ViewGeometry::setRight(&v, value);
    else if (op == "top")
        ViewGeometry::setTop(&v, value);
    else if (op == "left")
        ViewGeometry::setLeft(&v, value);
    else if (op == "width")
        ViewGeometry::setWidth(&v, value);
    else if (op == "origin")
        ViewGeometry::setOrigin(&v, QPointF(value, value));
    else if (op == "size")
        ViewGeometry::setSize(&v, QSizeF(value, value));
    QCOMPARE(v.geometry(), frame);
}

namespace {
// Ten columns, each its own colour, four rows high.
QImage columns()
{
    // Red and green depend on the column and blue on the row, so a pixel tells where it came from.
    // The colours are opaque, so the premultiplied format stores them unchanged and pixels can be
    // compared exactly.
    QImage img(10, 4, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            img.setPixel(x, y, qRgb(20 * x, 255 - 20 * x, y * 10));
    return img;
}
} // namespace

// The caps are taken from the ten-column source and the middle is what lies between them: caps of
// 3 and 2 leave source columns 3 to 7. The rows stretch these five to 12, shrink them to 2 or drop
// them. Without a left cap, the middle starts at column 0.
void TestExtensions::threePart_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("middle");
    QTest::addColumn<float>("right");
    QTest::newRow("wider middle") << 3.f << 12.f << 2.f;
    QTest::newRow("narrower middle") << 3.f << 2.f << 2.f;
    QTest::newRow("no middle") << 3.f << 0.f << 2.f;
    QTest::newRow("no left cap") << 0.f << 6.f << 4.f;
}

void TestExtensions::threePart()
{
    QFETCH(float, left);
    QFETCH(float, middle);
    QFETCH(float, right);
    const QImage src = columns();
    const QImage out = ImageStretch::stretchableImageWithLeftCapWidth(src, left, middle, right);
    // The rows hold whole numbers, so the conversion loses nothing and the three widths add up to
    // the output width.
    const int L = int(left), M = int(middle), R = int(right);
    QCOMPARE(out.size(), QSize(L + M + R, 4));
    QCOMPARE(src.width(), 10); // the receiver is not changed
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < L; ++x)
            QCOMPARE(out.pixel(x, y), src.pixel(x, y));
        // The right cap is counted from the source's right edge. With R = 2, source columns 8 and
        // 9 must land at L + M and L + M + 1, unscaled.
        for (int x = 0; x < R; ++x)
            QCOMPARE(out.pixel(L + M + x, y), src.pixel(10 - R + x, y));
        // The middle shows only columns from between the caps.
        for (int x = 0; x < M; ++x) {
            // Which middle column appears is left open, but it must be an exact copy. Smooth
            // scaling would fail here: columns 3 and 4 blended evenly give a red of 70, which no
            // source column has.
            const QRgb px = out.pixel(L + x, y);
            bool fromMiddle = false;
            for (int sx = L; sx < 10 - R; ++sx)
                fromMiddle = fromMiddle || src.pixel(sx, y) == px;
            QVERIFY2(fromMiddle, qPrintable(QStringLiteral("column %1").arg(L + x)));
        }
    }
}

// With nothing to draw, the result is a null image.
void TestExtensions::threePartAllZero()
{
    QVERIFY(ImageStretch::stretchableImageWithLeftCapWidth(columns(), 0, 0, 0).isNull());
}

void TestExtensions::ninePart()
{
    // 9 x 9, each 3 x 3 part in its own colour.
    QImage src(9, 9, QImage::Format_ARGB32_Premultiplied);
    // Integer division picks the part: x from 0 to 8 gives 0, 0, 0, 1, 1, 1, 2, 2, 2, so red is 0,
    // 80 or 160, and green does the same for y.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            src.setPixel(x, y, qRgb(80 * (x / 3), 80 * (y / 3), 200));
    // Margins of 3 leave a centre of 14 by 9 in the 20 by 15 result, at x 3 to 16 and y 3 to 11.
    // The far corner starts at 17, 12 in the result and at 6, 6 in the source.
    const QImage out = ImageStretch::stretchableImageWithSize(src, QSizeF(20, 15), QMarginsF(3, 3, 3, 3));
    QCOMPARE(out.size(), QSize(20, 15));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            QCOMPARE(out.pixel(x, y), src.pixel(x, y));                   // top-left corner
            QCOMPARE(out.pixel(17 + x, 12 + y), src.pixel(6 + x, 6 + y)); // bottom-right corner
        }
    for (int x = 3; x < 17; ++x)
        for (int y = 3; y < 12; ++y)
            QCOMPARE(out.pixel(x, y), src.pixel(4, 4)); // the centre fills its part
    QCOMPARE(out.pixel(10, 0), src.pixel(4, 0));        // the top edge
    QCOMPARE(out.pixel(0, 7), src.pixel(0, 4));         // the left edge
}

// The mask has one character per character of the upper-cased text, not of the input, so its
// length must equal that of `text`.
void TestExtensions::highlight_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("coloured"); // 'x' under every accent-coloured character
    QTest::newRow("two hits") << "Sym <em>No</em>. 5 <em>in</em> C"
                              << "SYM NO. 5 IN C"
                              << "    xx    xx  ";
    QTest::newRow("no markup") << "plain name"
                               << "PLAIN NAME"
                               << "          ";
    // A hit without its closing tag runs to the end of the text.
    QTest::newRow("unclosed") << "ab<em>cd"
                              << "ABCD"
                              << "  xx";
    QTest::newRow("lone close") << "ab</em>cd"
                                << "ABCD"
                                << "    ";
    // A tag opened inside an open one yields no colour at all, though the tags are still removed.
    QTest::newRow("nested") << "x<em>a<em>b</em>"
                            << "XAB"
                            << "   ";
    // The hit word is coloured wherever it occurs, even untagged inside another word: "ab" is
    // found again at 4 in "ab cab".
    QTest::newRow("every occurrence") << "<em>ab</em> cab"
                                      << "AB CAB"
                                      << "xx  xx";
    // Both words end up as "AB", yet only the one that matched "Ab" in the original case is
    // coloured.
    QTest::newRow("case-sensitive before upper-casing") << "x <em>Ab</em> ab"
                                                        << "X AB AB"
                                                        << "  xx   ";
    QTest::newRow("empty pair") << "a<em></em>b"
                                << "AB"
                                << "  ";
    // Upper-casing lengthens "ß" to "SS": the colour stays on the hit word.
    QTest::newRow("sharp s before the hit") << "straße <em>ab</em>"
                                            << "STRASSE AB"
                                            << "        xx";
    // The four characters of the hit become five, so the coloured range has to grow with them.
    QTest::newRow("sharp s in the hit") << "<em>groß</em> x"
                                        << "GROSS X"
                                        << "xxxxx  ";
    QTest::newRow("sharp s at the end") << "a <em>ß</em>"
                                        << "A SS"
                                        << "  xx";
}

void TestExtensions::highlight()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, coloured);
    const TQAttributedString s = HightLight::getAttrStringFromText(input);
    QCOMPARE(s.string(), text);
    QString got;
    // Rebuilds the mask from the result, one character at a time. A character has either no colour
    // set or exactly the accent colour, so a wrong colour fails here and not as a confusing mask.
    for (int i = 0; i < s.length(); ++i) {
        const QColor c = s.foregroundAt(i);
        QVERIFY(!c.isValid() || c == QColor(215, 171, 114));
        got += c.isValid() ? QLatin1Char('x') : QLatin1Char(' ');
    }
    QCOMPARE(got, coloured);
    // Ranges must fit the upper-cased text. Ones measured on the input could be off where "ß" has
    // become two letters.
    for (const auto &a : s.attributes())
        QVERIFY(a.range.start >= 0 && a.range.start + a.range.length <= s.length());
}

// Matches may overlap: "aa" is found in "aaab" at 0 and again at 1, so the search moves on by one
// character and not by the length of the match. It is case-sensitive, and a needle that is null or
// longer than the text gives an empty list.
void TestExtensions::rangesOfSubString()
{
    using R = TQAttributedString::Range;
    QCOMPARE(HightLight::rangeOfSubString(QStringLiteral("aa"), QStringLiteral("aaab")), (QList<R>{{0, 2}, {1, 2}}));
    QCOMPARE(HightLight::rangeOfSubString(QStringLiteral("b"), QStringLiteral("abcb")), (QList<R>{{1, 1}, {3, 1}}));
    QVERIFY(HightLight::rangeOfSubString(QStringLiteral("B"), QStringLiteral("abc")).isEmpty());
    QVERIFY(HightLight::rangeOfSubString(QStringLiteral("abcd"), QStringLiteral("abc")).isEmpty());
    QVERIFY(HightLight::rangeOfSubString(QString(), QStringLiteral("abc")).isEmpty());
}

CW_TEST_MAIN(TestExtensions)
#include "tst_extensions.moc"
