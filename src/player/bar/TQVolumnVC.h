#pragma once
// Content of the volume popover: the volume bar and the mute toggle, 32 x 184.
#include "foundation/TQViewController.h"

class TQButton;
class TQVolumnView;

class TQVolumnVC : public TQViewController
{
    Q_OBJECT
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 184;

    explicit TQVolumnVC(QObject *parent = nullptr);
    TQButton *volumn() const { return m_volumn; }
    TQVolumnView *volumnView() const { return m_volumnView; }
    void mutePlayer();

protected:
    void viewDidLoad() override;

private:
    TQButton *m_volumn = nullptr;
    TQVolumnView *m_volumnView = nullptr;
};
