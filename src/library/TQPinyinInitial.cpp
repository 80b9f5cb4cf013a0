/*
 * Turns text into unaccented Latin letters with an ICU transliterator that each thread builds on
 * its first call and keeps.
 */
#include "library/TQPinyinInitial.h"

#include "library/LibraryLog.h"

#include <QDebug>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

std::unique_ptr<icu::Transliterator> makeTransliterator()
{
    // The steps run in order: Han to Latin, NFD to split letters from their marks, removal of the
    // marks, NFC to recompose. So "é" ends as "e".
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Han-Latin; NFD; [:Nonspacing Mark:] Remove; NFC"), UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        qCWarning(cwLibrary).noquote() << "library: no Han-Latin transliterator:" << u_errorName(status);
        return nullptr;
    }
    return t;
}

} // namespace

QString TQPinyinInitial::latin(const QString &text)
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator = makeTransliterator();
    // A failed creation is kept as null too: the thread warns once and returns its texts
    // unchanged.
    if (!transliterator)
        return text;
    icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(s);
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}
