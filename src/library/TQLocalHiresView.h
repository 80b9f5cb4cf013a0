#pragma once
// The local music page: the albums, artists and songs tabs, play all, and the sync-folder
// panel. The library is read off the main thread and handed to the tabs in one go; the many
// reloads a sync asks for are folded into a few.
#include "controls/TQOptionalView.h"
#include "foundation/TQBaseView.h"
#include "library/TQFilePathView.h"
#include "library/TQLocalLibrarySnapshot.h"

#include <QList>
#include <QTimer>

class TQButton;
class TQLocalAlbumView;
class TQLocalArtistView;
class TQLocalSingleView;

class TQLocalHiresView : public TQBaseView, public TQSwitchDelegate, public TQReloadLocalHiresDelegate
{
    Q_OBJECT
public:
    explicit TQLocalHiresView(QWidget *parent = nullptr);

    // Reads the library now and hands it out (waits for the database).
    void setData();
    // Hands a library already read to the tabs and the folder panel.
    void apply(const TQLocalLibrarySnapshot &snapshot);

    void sycn();
    void playAll();
    void switchOptionalIndex(qint64 index) override;
    // Asks for a fresh read; reads asked for within kReloadDelayMs (three times the last read's
    // time, when that is longer), or while one runs, are one.
    void reloadHires() override;
    void removeHires() override;

    TQOptionalView *optionalView() const { return m_optionalView; }
    TQFilePathView *pathView() const { return m_pathView; }
    TQLocalAlbumView *localAlbumView() const { return m_localAlbumView; }
    TQLocalArtistView *localArtistView() const { return m_localArtistView; }
    TQLocalSingleView *localSingleView() const { return m_localSingleView; }
    TQButton *playAllBtn() const { return m_playAllBtn; }
    qint64 currentIndex() const { return m_currentIndex; }
    // The tab view in front.
    QWidget *frontView() const;
    // Reads done since the page was built (tests).
    int readCount() const { return m_readCount; }
    // A read runs, or one is asked for (tests).
    bool readPending() const { return m_reading || m_readAgain || m_reloadTimer.isActive(); }

    static constexpr int kReloadDelayMs = 250;

signals:
    // A read of the library has reached the tabs.
    void dataApplied();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void startRead();
    void layoutPanel();

    TQOptionalView *m_optionalView = nullptr;
    TQFilePathView *m_pathView = nullptr;
    TQLocalAlbumView *m_localAlbumView = nullptr;
    TQLocalArtistView *m_localArtistView = nullptr;
    QList<QWidget *> m_views;
    qint64 m_currentIndex = 0;
    TQButton *m_playAllBtn = nullptr;
    TQLocalSingleView *m_localSingleView = nullptr;
    QWidget *m_tabArea = nullptr;

    QTimer m_reloadTimer;
    bool m_reading = false;
    bool m_readAgain = false;
    int m_readCount = 0;
    bool m_coversChanged = false;
    QList<TQLocalMusicModelPtr> m_all; // the tracks shown, in table order
};
