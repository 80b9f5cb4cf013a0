#pragma once
// The head of one disc in the album's track list: the column titles, then a band with the disc
// label and the disc's composer and work.
#include "models/TQCDListModel.h"

#include <QWidget>

class TQBaseTextField;

class TQDiscHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQDiscHeaderViewIdentity";
    static constexpr int kHeight = 100;

    explicit TQDiscHeaderView(QWidget *parent = nullptr);

    // Lays the views out and labels the disc: section 0 is "DISC 1", section n "DISC n+1".
    void setSection(qint64 section);
    qint64 section() const { return m_section; }
    void setDiscModel(const TQCDListModelPtr &disc);

    TQBaseTextField *disc() const { return m_disc; }
    TQBaseTextField *artist() const { return m_artist; }
    TQBaseTextField *albums() const { return m_albums; }
    TQBaseTextField *singleIntroName() const { return m_singleIntroName; }
    TQBaseTextField *artistIntroName() const { return m_artistIntroName; }

    // "作曲家：" + the first track's composer, "作品集：" + the work; "未知" for what is missing.
    static QString composerLine(const TQCDListModelPtr &disc);
    static QString workLine(const TQCDListModelPtr &disc);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QWidget *m_introView = nullptr;
    TQBaseTextField *m_singleIntroName = nullptr;
    TQBaseTextField *m_artistIntroName = nullptr;
    QWidget *m_sepView = nullptr;
    QWidget *m_topView = nullptr;
    QWidget *m_discback = nullptr;
    TQBaseTextField *m_disc = nullptr;
    TQBaseTextField *m_artist = nullptr;
    TQBaseTextField *m_albums = nullptr;
    TQCDListModelPtr m_discModel;
    qint64 m_section = 0;
};
