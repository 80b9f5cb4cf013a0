// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A page controller that hosts a batch bar, is its delegate and passes its messages on.
#include "controls/batch/TQBatchView.h"
#include "foundation/TQViewController.h"

class TQBatchVC : public TQViewController, public TQBatchViewDelegate
{
    Q_OBJECT
public:
    explicit TQBatchVC(QObject *parent = nullptr);

    TQBatchView *batchView() const { return m_batchView; }
    void setDelegate(TQBatchDelegate *delegate) { m_delegate = delegate; }
    TQBatchDelegate *delegate() const { return m_delegate; }

    void hideBatchView() override;
    void addBatchPlayList() override;
    void addBatchSongMenu(QWidget *view) override;
    void nextBatchSongMenu(QWidget *view) override;
    void wholeSelect() override;
    void deleteSelect() override;
    void exitBatchView() override;

protected:
    void viewDidLoad() override;

private:
    TQBatchView *m_batchView = nullptr;
    TQBatchDelegate *m_delegate = nullptr;
};
