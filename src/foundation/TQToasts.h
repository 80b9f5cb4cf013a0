#pragma once
// Toasts and the network spinner, over the content area. They may be called from any thread and
// are carried out on the main thread.
#include <QString>

class QWidget;

class TQToasts
{
public:
    // A three-second text toast.
    static void showTextOnlyProgressHUD(const QString &text);
    static void showTextOnlyProgressHUD(const QString &text, QWidget *view);
    // Shows one spinner and answers its token; hidePregressHUD(token) takes down only that one.
    static quint64 showProgressHUD();
    static void hidePregressHUD(quint64 token);
    // Takes down every panel on the content area, spinners and toasts alike.
    static void hidePregressHUD();
    // Spinners currently up (main thread).
    static int visibleSpinnerCount();

    static constexpr int kToastMs = 3000;
};
