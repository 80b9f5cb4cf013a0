#pragma once
#include "platform/NSLineBreakMode.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;
class TQBaseTextField;
class TQLineTextField;

// Helpers used all over the user interface. UI operations belong to the main thread; the spinner
// and toast operations may be called from any thread and are carried out there.
class QScrollArea;

class TQTool
{
public:
    // --- Factories ---
    // The label of the whole system: no border, not editable, clear background.
    static TQBaseTextField *unBorderEditTextField(QWidget *parent = nullptr);
    static TQLineTextField *unBorderEditLineTextField(QWidget *parent = nullptr);
    // An empty view that paints its own background; the caller colours and sizes it.
    static QWidget *splitLine(QWidget *parent = nullptr);
    // A frameless scroll area on the page's dark ground, scrolled by wheel and trackpad with no
    // scroller in sight; its content keeps the size the caller gives it.
    static QScrollArea *hiddenScrollerArea(QWidget *parent);

    // --- Text ---
    // The application face ("NotoSansCJK-Regular", the installed Noto Sans CJK) at `size` points
    // (one point = one logical pixel, as on the platform the layouts were drawn for).
    static QFont FontSize(qreal size);
    // False when the face is not installed; FontSize() then falls back to the default face.
    static bool applicationFontAvailable();
    // The installed family that stands for "NotoSansCJK-Regular" (empty when none).
    static QString applicationFontFamily();

    // Size the text needs in `font`, wrapped within `maxSize`; zero for no text. The mode is
    // accepted and not applied.
    static QSizeF sizeOfStr(const QString &str, const QFont &font, const QSizeF &maxSize,
                            NSLineBreakMode mode = NSLineBreakMode::ByWordWrapping);

    // Gives the button a coloured, aligned title (in `font` when one is given, else the button's
    // own). Nothing happens for a null text.
    static void ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                                 Qt::Alignment align, const std::optional<QFont> &font);
    static void ButtonTitleColor(QAbstractButton *btn, const QString &btnString, const QColor &color,
                                 Qt::Alignment align);

    // --- Time, device, session, cache ---
    // Whole seconds since 1970 (UTC) as decimal text.
    static QString GetCurrentTime();
    // This machine's device id in platform UUID form; computed once per process.
    static QString getHardwareUUID();
    // True when the stored user has a non-empty coraWaveId.
    static bool isLoginedByUserId();
    // Empties the stream cache folder (the folder itself stays) but for the tracks in use,
    // through the cache cleaner. False, with nothing removed and a "PathError" in the log, when
    // the folder is missing or is no folder. Entries that cannot be removed are skipped: they go
    // to `failed` and to the log, and the result is still true.
    static bool removeFile(QStringList *failed = nullptr);
    static bool removeFolderContents(const QString &folder, QStringList *failed = nullptr);

    // --- Alerts (modal) ---
    static void showAlertWithMsg(const QString &msg);                                    // "好的"
    static void showAlertWithMsg(const QString &msg, const std::function<void()> &success); // "确定" "取消"
    static void showDeviceFullAlertWithMsg(const QString &msg, const std::function<void()> &success); // "取消" "登陆"

    // --- Toasts and the network spinner, over the content area ---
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
