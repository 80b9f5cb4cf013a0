#pragma once
// Han characters to Latin (pinyin) without tone marks, through ICU; one transliterator per
// thread, since an ICU transliterator must not be shared between threads.
#include <QString>

namespace TQPinyinInitial {

// The text transliterated to Latin, combining marks removed.
QString latin(const QString &text);

} // namespace TQPinyinInitial
