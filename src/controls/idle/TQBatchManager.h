// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// Lays one batch bar over the content area and turns its messages into callbacks.
#include "controls/batch/TQBatchViewDelegate.h"

#include <QObject>
#include <functional>
#include <memory>

class TQBatchVC;

class TQBatchManager : public QObject, public TQBatchDelegate
{
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static TQBatchManager *shared();

    TQBatchVC *batchVC() const { return m_batchVC.get(); }

    void showBatch();
    void hideBatch();

    void hideBatchView() override;
    void addBatchPlayList() override;
    void addBatchSongMenu() override;
    void wholeSelect() override;
    void deleteSelect() override;

    Callback addSongMenu, addPlayList, wholeSel, deleteSel, hideSel;

    static constexpr int kBarHeight = 96;

private:
    TQBatchManager();
    std::shared_ptr<TQBatchVC> m_batchVC;
};
