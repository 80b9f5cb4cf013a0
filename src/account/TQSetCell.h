#pragma once
// The settings page's rows, 60 high: a title label at the left, the row's controls 100 to the
// right of it. Row 0 the stream cache, row 1 the update check, rows 2 to 4 the service's pages.
#include "account/TQCellReuse.h"

#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QWidget>
#include <optional>

class TQBaseTextField;
class TQButton;
class TQTapTextFeild;

class TQSetCell : public QWidget
{
    Q_OBJECT
public:
    TQBaseTextField *title() const { return m_title; }

protected:
    TQSetCell(const QString &title, QWidget *parent = nullptr);
    // Where the row's controls begin.
    static constexpr int kControlsX = 200;
    void resizeEvent(QResizeEvent *event) override;
    // Rows lay out against a height of 60.
    static int centredTop(int height) { return (60 - height) / 2; }


private:
    TQBaseTextField *m_title = nullptr;
};

// "缓存设置": the 5G / 10G / 20G choice (shown only, it changes nothing) and "清空缓存".
class TQSetOneCell : public TQSetCell
{
    Q_OBJECT
public:
    TQSetOneCell();
    static TQSetOneCell *cellWithTableView(TQTableView *table);

    QList<TQButton *> squares() const { return m_squares; }
    TQTapTextFeild *cleanTile() const { return m_clean; }
    void squarePress(TQButton *square);
    // Empties the stream cache, but for the folders of the track playing and the one prefetched.
    void cleanCache();

private:
    QList<TQButton *> m_squares;
    TQTapTextFeild *m_clean = nullptr;
};

// "更新": the update check and the build's version.
class TQSetTwoCell : public TQSetCell
{
    Q_OBJECT
public:
    TQSetTwoCell();
    static TQSetTwoCell *cellWithTableView(TQTableView *table);

    TQTapTextFeild *checkTile() const { return m_check; }
    TQBaseTextField *versionLabel() const { return m_version; }
    void checkVersion();

    // The build's version.
    static QString bundleVersion();
    // Versions as dotted whole numbers, missing parts 0: <0, 0 or >0; none when either is not one.
    static std::optional<int> compareVersions(const QString &a, const QString &b);

    struct Offer
    {
        enum Kind { Nothing, NewVersion, UpToDate } kind = Nothing;
        QString message; // the alert's text
        QUrl url;        // opened on "确定"; may be invalid (then nothing opens)
    };
    // What a reply of the update check offers against the version `current`. Only a higher
    // version number is an update; a reply without a readable version offers nothing.
    static Offer offerFor(const QString &current, const QJsonObject &reply);

signals:
    // The check's reply came and was acted on (tests wait on it).
    void versionChecked(int kind);

private:
    TQTapTextFeild *m_check = nullptr;
    TQBaseTextField *m_version = nullptr;
};

// Rows 2 to 4: "查看详情" opens the row's page under the API base URL in the default browser.
class TQSetLinkCell : public TQSetCell
{
    Q_OBJECT
public:
    QString page() const { return m_page; }
    TQButton *detailButton() const { return m_button; }
    void rightPress();

protected:
    TQSetLinkCell(const QString &title, const QString &page);

private:
    QString m_page;
    TQButton *m_button = nullptr;
};

class TQSetThreeCell : public TQSetLinkCell
{
    Q_OBJECT
public:
    TQSetThreeCell() : TQSetLinkCell(QStringLiteral("关于我们"), QStringLiteral("settings/aboutUs.html")) {}
    static TQSetThreeCell *cellWithTableView(TQTableView *table)
    {
        return TQReuseCell<TQSetThreeCell>(table, QStringLiteral("TQSetThreeCell"));
    }
};

class TQSetFourCell : public TQSetLinkCell
{
    Q_OBJECT
public:
    TQSetFourCell() : TQSetLinkCell(QStringLiteral("帮助"), QStringLiteral("settings/help.html")) {}
    static TQSetFourCell *cellWithTableView(TQTableView *table)
    {
        return TQReuseCell<TQSetFourCell>(table, QStringLiteral("TQSetFourCell"));
    }
};

class TQSetFiveCell : public TQSetLinkCell
{
    Q_OBJECT
public:
    TQSetFiveCell() : TQSetLinkCell(QStringLiteral("法律条款"), QStringLiteral("settings/law.html")) {}
    static TQSetFiveCell *cellWithTableView(TQTableView *table)
    {
        return TQReuseCell<TQSetFiveCell>(table, QStringLiteral("TQSetFiveCell"));
    }
};
