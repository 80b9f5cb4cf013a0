// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A plain track row (title and artist) of the local library's table views, reused under its
// identifier. No page shows it today.
#include "models/TQLocalMusicModel.h"

#include <QWidget>

class TQBaseTextField;
class TQTableView;

class TQSingleMusicViewCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentifier = "TQSingleMusicViewCell";

    explicit TQSingleMusicViewCell(QWidget *parent = nullptr);
    // A pooled row of the table, else a new one.
    static TQSingleMusicViewCell *cellWithTableView(TQTableView *table);

    void setMusicModel(const TQLocalMusicModelPtr &model);
    TQLocalMusicModelPtr musicModel() const { return m_musicModel; }

    TQBaseTextField *tagView() const { return m_tagView; }
    TQBaseTextField *title() const { return m_title; }
    TQBaseTextField *artist() const { return m_artist; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQLocalMusicModelPtr m_musicModel;
    TQBaseTextField *m_tagView = nullptr;
    TQBaseTextField *m_title = nullptr;
    TQBaseTextField *m_artist = nullptr;
};
