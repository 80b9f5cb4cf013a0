#pragma once
// The toasts as the user reads them. The program shows its toasts on the content area.
#include "foundation/TQBaseTextField.h"
#include "foundation/TQMainViewController.h"
#include "platform/TQProgressHUD.h"

#include <QStringList>

namespace cwtest {

inline QStringList toastTexts(QWidget *view = TQMainViewController::shared()->view())
{
    QStringList out;
    for (TQProgressHUD *h : TQProgressHUD::HUDsForView(view))
        if (auto *label = qobject_cast<TQBaseTextField *>(h->customView()))
            out << label->stringValue();
    return out;
}

inline void clearToasts(QWidget *view = TQMainViewController::shared()->view())
{
    for (TQProgressHUD *h : TQProgressHUD::HUDsForView(view))
        delete h;
}

} // namespace cwtest
