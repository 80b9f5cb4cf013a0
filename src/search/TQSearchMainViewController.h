#pragma once
// The search result page for one word, with its four tabs.
#include "foundation/TQMainBaseController.h"

class TQSearchMainViewController : public TQMainBaseController
{
    Q_OBJECT
public:
    explicit TQSearchMainViewController(const QString &searchWord);
    QString searchWord() const { return m_word; }

protected:
    void viewDidLoad() override;

private:
    QString m_word;
};
